// The SDL2 back end of the main window, its events, presentation and message boxes.
#include <SDL.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/memory_pages.h"
#include "platform/process.h"
#include "platform/sdl/sdl_dialog.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "platform/tool_ui.h"
#include "platform/ui.h"
#include "platform/video_backend.h"

namespace sf::platform {
namespace {

// How often the toolkit's layer is drawn while the game presents nothing (about 30 a second).
constexpr std::uint32_t kOverlayFrameMs = 33;

class Video final : public VideoBackend {
 public:
  bool CreateWindow(int width, int height, std::string_view titleSjis) override {
    if (!StartSdlVideo()) {
      std::fprintf(stderr, "sunfable: cannot start video: %s\n", SDL_GetError());
      return false;
    }
    window_ = SDL_CreateWindow(SjisToUtf8(titleSjis).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = CreateSdlRenderer(window_, SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    softwareRenderer_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (renderer_ == nullptr) {
      std::fprintf(stderr, "sunfable: cannot create the window: %s\n", SDL_GetError());
      DestroyWindow();
      return false;
    }
    SyncToggles();
    ui_ = std::make_unique<SdlUiLayer>(window_, renderer_);
    originKnown_ = false;
    SDL_AddEventWatch(ForgetOrigin, this);
    return true;
  }

  void DestroyWindow() override {
    GpuFree();
    ui_.reset();
    pending_.clear();
    FreeTexture();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) {
      SDL_DelEventWatch(ForgetOrigin, this);
      SDL_DestroyWindow(window_);
    }
    StopSdlVideo();
    renderer_ = nullptr;
    window_ = nullptr;
    lastDisplayMode_ = {};
    displayChanged_ = false;
    barRows_ = 0;
    shown_ = {};
  }

  bool WindowExists() const override { return window_ != nullptr; }

  void ShowWindow(bool show) override {
    if (window_ == nullptr) return;
    if (show) {
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
    } else {
      SDL_HideWindow(window_);
    }
  }

  void SetTitle(std::string_view titleSjis) override {
    if (window_ == nullptr) return;
    const std::string title = SjisToUtf8(titleSjis);
    SDL_SetWindowTitle(window_, title.c_str());
    if (ui_ != nullptr) ui_->SetHostTitle(title + kToolHostTitleMark);
  }

  // A window already full screen at a display mode of its own keeps it; otherwise it covers
  // the display at the display's mode.
  void SetFullScreen(bool on) override {
    if (window_ == nullptr) return;
    if (!on) {
      SDL_SetWindowFullscreen(window_, 0);
    } else if (!HasDisplayModeOfItsOwn()) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  }

  bool IsFullScreen() const override { return HasFlag(SDL_WINDOW_FULLSCREEN); }

  void SetClientSize(int width, int height) override {
    if (window_ == nullptr) return;
    SDL_SetWindowFullscreen(window_, 0);
    if (HasFlag(SDL_WINDOW_MINIMIZED)) SDL_RestoreWindow(window_);
    SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
    barRows_ = WantedBarRows();
    if (ui_ != nullptr) ui_->SetClientTop(barRows_);
    SDL_SetWindowSize(window_, width, height + barRows_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  void Minimise() override {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
  }

  std::vector<DisplayMode> DisplayModes() const override {
    std::vector<DisplayMode> modes;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return modes;
    const int display = DisplayIndex();
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) == 0)
        modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))});
    }
    return modes;
  }

  DisplayMode CurrentDisplayMode() const override {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) != 0)
      return {};
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
  }

  // The display changes its mode only for a window that takes it in full screen: the window
  // is given the mode and made full screen at it; leaving that gives the display its own back.
  bool RequestDisplayMode(int width, int height) override {
    if (window_ == nullptr) return false;
    if (width == 0 && height == 0) {
      return !HasDisplayModeOfItsOwn() || SDL_SetWindowFullscreen(window_, 0) == 0;
    }
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(DisplayIndex(), &wanted, &closest) == nullptr ||
        closest.w != width || closest.h != height) {
      return false;
    }
    return SDL_SetWindowDisplayMode(window_, &closest) == 0 &&
           SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
  }

  WindowSize ClientSize() const override {
    WindowSize size;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &size.width, &size.height);
    size.height = std::max(0, size.height - ClientTop());
    return size;
  }

  WindowSize ShownClientSize() const override {
    const WindowSize reported = ClientSize();
    const std::optional<WindowSize> shown = XServerWindowSize(window_);
    if (!shown) return reported;
    return {shown->width, std::max(0, shown->height - ClientTop())};
  }

  WindowSize DesktopSize() const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return {};
    return {mode.w, mode.h};
  }

  ScreenArea UsableDisplayArea() const override {
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_Rect rect;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &rect) != 0) return {};
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
  }

  bool SetClipboardText(const std::string& utf8) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
  }

  bool IsFocused() const override { return HasFlag(SDL_WINDOW_INPUT_FOCUS); }
  void Focus() override {
    if (window_ != nullptr) SDL_RaiseWindow(window_);
  }
  bool IsMinimised() const override { return HasFlag(SDL_WINDOW_MINIMIZED); }
  Point WindowPosition() const override { return Origin(); }

  void MoveWindow(int x, int y) override {
    if (window_ != nullptr) SDL_SetWindowPosition(window_, x, y);
    originKnown_ = false;
  }

  void SetCursorVisible(bool visible) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  // Over the window, the position its own events brought (the desktop-wide one may still be the
  // one before a warp until the next device event); outside it, the desktop-wide one, so that a
  // pointer that left is seen outside.
  Point CursorPosition() const override {
    Point point;
    if (window_ == nullptr) return point;
    if (SDL_GetMouseFocus() == window_) {
      SDL_GetMouseState(&point.x, &point.y);
      return {point.x, point.y - ClientTop()};
    }
    SDL_GetGlobalMouseState(&point.x, &point.y);
    const Point origin = Origin();
    return {point.x - origin.x, point.y - origin.y - ClientTop()};
  }

  bool WarpCursor(int x, int y) override {
    if (window_ == nullptr) return false;
    SDL_WarpMouseInWindow(window_, x, y + ClientTop());
    return true;
  }

  void* CreateCursor(const std::uint32_t* pixels, int hotX, int hotY) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    [[maybe_unused]] SdlLeakCheckPause pause;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), kGameCursorSize, kGameCursorSize, 32,
        kGameCursorSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor;
  }

  void SetCursor(void* cursor) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetCursor(cursor != nullptr ? static_cast<SDL_Cursor*>(cursor) : SDL_GetDefaultCursor());
  }

  // Cursors die with the video subsystem; one freed after it would be freed twice.
  void FreeCursor(void* cursor) override {
    if (cursor != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    }
  }

  bool ConfineCursor(const Rect* client) override {
    if (window_ == nullptr) return false;
    if (client == nullptr) return SDL_SetWindowMouseRect(window_, nullptr) == 0;
    const SDL_Rect rect{client->x, client->y + ClientTop(), client->width, client->height};
    return SDL_SetWindowMouseRect(window_, &rect) == 0;
  }

  void PumpEvents() override {
    [[maybe_unused]] SdlLeakCheckPause pause;
    SDL_PumpEvents();
    NoteDisplayMode();
  }

  void WaitForEvents(uint32_t ms) override {
    [[maybe_unused]] SdlLeakCheckPause pause;
    // The toolkit's layer and the host draw at the polls: while they have frames to draw, a rest
    // ends by the next one's time.
    if (ui_ != nullptr && (ui_->WantsFrames() || ui_->HostWantsFrame())) {
      const std::uint32_t since = TimeGetTime() - lastRender_;
      ms = std::min<std::uint32_t>(ms, since >= kOverlayFrameMs ? 0 : kOverlayFrameMs - since);
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }

  bool PollEvent(Event* event) override {
    [[maybe_unused]] SdlLeakCheckPause pause;  // SDL_PollEvent pumps too
    if (displayChanged_) {
      displayChanged_ = false;
      *event = Event{};
      event->type = EventType::kDisplayChange;
      return true;
    }
    FollowMenuBar();
    SDL_Event sdl;
    while (pending_.empty() && SDL_PollEvent(&sdl) != 0) {
      // What lands on the menu bar or a modeless dialog is theirs, not the game's.
      if (ui_ != nullptr &&
          (ui_->TakeHostEvent(sdl, &pending_) || ui_->TakeEvent(sdl, &pending_))) {
        continue;
      }
      if (Translate(sdl, event)) return true;
    }
    // A game that stands still presents nothing, yet a text field, a dialog or the debug windows
    // must still take input and repaint: the layer over the game as long as it wants frames, the
    // host whenever it has something new.
    if (pending_.empty() && ui_ != nullptr && TimeGetTime() - lastRender_ >= kOverlayFrameMs) {
      if (ui_->WantsFrames()) {
        constexpr std::span<const Rect> kPictureUnchanged;
        Render(&kPictureUnchanged);
      } else {
        lastRender_ = TimeGetTime();
        ui_->DrawHost();
      }
    }
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
  }

  bool Present(const FrameView& frame, std::span<const Rect> dirty, const Rect& source,
               const Rect& target) override {
    bool madeWhole = true;
    if (texture_ != nullptr && textureWidth_ == frame.width && textureHeight_ == frame.height) {
      UploadDirty(texture_, frame, dirty);
      madeWhole = false;
    } else if (ReadsAsZero(frame.pixels, FrameBytes(frame))) {
      // A black picture needs no texture: Draw clears the window to black, which is what a
      // zero picture drawn over it shows. A start's first picture is often one nobody has
      // drawn into yet, whose pages are then neither read nor copied.
      FreeTexture();
    } else {
      if (!MakeTexture(&texture_, frame.width, frame.height)) {
        textureWidth_ = textureHeight_ = 0;
        return false;
      }
      textureWidth_ = frame.width;
      textureHeight_ = frame.height;
      Upload(texture_, frame, {0, 0, frame.width, frame.height});
    }
    const bool textureKept = texture_ != nullptr && !madeWhole;
    source_ = source;
    target_ = target;
    gpuShown_ = false;
    Render(textureKept ? &dirty : nullptr);
    return true;
  }

  bool GpuCreate(int width, int height, std::string* error) override {
    GpuFree();
    if (renderer_ == nullptr || !MakeTexture(&gpu_.texture, width, height)) {
      *error = renderer_ == nullptr ? "the window has no renderer" : SDL_GetError();
      return false;
    }
    gpu_.width = width;
    gpu_.height = height;
    gpu_.lost = false;
    gpu_.filled = false;
    return true;
  }

  int GpuDraw(const GpuDrawRecord& record, GpuFilter filter) override {
    if (gpu_.width == 0) return kGpuOk;
    int result = kGpuOk;
    if (gpu_.lost) {
      // A reset device loses its textures: the texture is made again and taken whole.
      if (!MakeTexture(&gpu_.texture, gpu_.width, gpu_.height)) return kGpuOk;
      gpu_.lost = false;
      gpu_.filled = false;
      result = kGpuDeviceRestored;
    }
    const FrameView& frame = record.frame;
    if (frame.width != gpu_.width || frame.height != gpu_.height) return result;
    if (record.wholeFrame || !gpu_.filled) {
      Upload(gpu_.texture, frame, {0, 0, frame.width, frame.height});
      gpu_.filled = true;
    } else {
      UploadDirty(gpu_.texture, frame, record.dirty);
    }
    SDL_SetTextureScaleMode(
        gpu_.texture, filter == GpuFilter::kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    gpu_.source = record.source;
    gpu_.target = record.target;
    return result;
  }

  int GpuPresent() override {
    if (gpu_.width == 0) return kGpuOk;
    if (gpu_.lost) return kGpuDeviceLost;
    gpuShown_ = true;
    Render();
    return kGpuOk;
  }

  void GpuFree() override {
    if (gpu_.texture != nullptr) SDL_DestroyTexture(gpu_.texture);
    gpu_ = {};
    gpuShown_ = false;
  }

  bool ReadBackClient(std::vector<std::uint8_t>* pixels, int* width, int* height) override {
    if (renderer_ == nullptr) return false;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (outputWidth <= 0 || outputHeight <= 0) return false;
    // The client area only: the menu bar's rows above it are not the picture.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const int top = windowHeight > 0 ? ClientTop() * outputHeight / windowHeight : 0;
    const SDL_Rect client{0, top, outputWidth, outputHeight - top};
    if (client.h <= 0) return false;
    pixels->resize(static_cast<size_t>(client.w) * client.h * 4);
    // The back buffer is undefined after a present, so the picture is drawn again to be read.
    Draw();
    if (SDL_RenderReadPixels(renderer_, &client, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                             client.w * 4) != 0) {
      return false;
    }
    *width = client.w;
    *height = client.h;
    return true;
  }

  std::optional<MessageBoxAnswer> MessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                             std::string_view captionSjis, MessageBoxKind kind,
                                             std::string* error) override {
    auto box = std::make_shared<ShownBox>();
    box->text = SjisToUtf8(textSjis);
    box->caption = SjisToUtf8(captionSjis);
    switch (kind) {
      case MessageBoxKind::kYesNo:
        box->buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYesId, "Yes"},
                        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNoId, "No"}};
        break;
      case MessageBoxKind::kOkCancel:
        box->buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kOkId, "OK"},
                        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelId, "Cancel"}};
        break;
      case MessageBoxKind::kYesNoCancel:
        box->buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYesId, "Yes"},
                        {0, kNoId, "No"},
                        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelId, "Cancel"}};
        break;
      default:
        box->buttons = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
             kOkId, "OK"}};
        break;
    }
    SDL_MessageBoxData& data = box->data;
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = owner == MessageBoxOwner::kMainWindow ? window_ : nullptr;
    data.title = box->caption.c_str();
    data.message = box->text.c_str();
    data.numbuttons = static_cast<int>(box->buttons.size());
    data.buttons = box->buttons.data();
    if (!ShowUntilAnsweredOrEnded(box)) return SafeMessageBoxAnswer(kind);
    if (box->result != 0) {
      *error = box->error;
      return std::nullopt;
    }
    const int pressed = box->pressed;
    switch (kind) {
      case MessageBoxKind::kOk:
        return MessageBoxAnswer::kOk;
      case MessageBoxKind::kYesNo:
        return pressed == kYesId ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
      default:
        // A box closed without a choice counts as Cancel.
        return pressed == kOkId    ? MessageBoxAnswer::kOk
               : pressed == kYesId ? MessageBoxAnswer::kYes
               : pressed == kNoId  ? MessageBoxAnswer::kNo
                                   : MessageBoxAnswer::kCancel;
    }
  }

 private:
  static constexpr int kOkId = 1;
  static constexpr int kYesId = 2;
  static constexpr int kNoId = 3;
  static constexpr int kCancelId = 4;

  // A message box shown by a thread of its own, so that an end request of the process is heard
  // while it waits (the box's own loop hears nothing).
  struct ShownBox {
    std::string text;
    std::string caption;
    std::vector<SDL_MessageBoxButtonData> buttons;
    SDL_MessageBoxData data{};
    std::atomic<bool> done{false};
    std::atomic<pid_t> thread{0};
    int result = 0;
    int pressed = -1;
    std::string error;
  };

  // Ends the processes the box's thread started: the desktop's box runs in a child process of
  // its own on some back ends, a copy of this one that would only note a gentler signal.
  static void EndBoxProcesses(pid_t thread) {
    if (thread == 0) return;
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
  }

  // False when the process was asked to end first: the box is taken down without an answer.
  static bool ShowUntilAnsweredOrEnded(const std::shared_ptr<ShownBox>& box) {
    std::thread shower([box] {
      box->thread = static_cast<pid_t>(syscall(SYS_gettid));
      box->result = SDL_ShowMessageBox(&box->data, &box->pressed);
      if (box->result != 0) box->error = SDL_GetError();
      // SDL keeps per-thread records (its error text among them) that only its own threads free.
      SDL_TLSCleanup();
      box->done = true;
    });
    constexpr auto kPoll = std::chrono::milliseconds(10);
    while (!box->done && !EndSignalPending()) std::this_thread::sleep_for(kPoll);
    if (box->done) {
      shower.join();
      return true;
    }
    // A box that will not go within a second is left to the end of the process.
    for (int i = 0; i < 100 && !box->done; ++i) {
      EndBoxProcesses(box->thread);
      std::this_thread::sleep_for(kPoll);
    }
    if (box->done) {
      shower.join();
    } else {
      shower.detach();
    }
    return false;
  }

  int DisplayIndex() const {
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    return display < 0 ? 0 : display;
  }

  bool HasDisplayModeOfItsOwn() const {
    return window_ != nullptr &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
  }

  // SDL has no event for a display whose mode changed: the mode is compared at every pump.
  void NoteDisplayMode() {
    const DisplayMode now = CurrentDisplayMode();
    if (now.width == 0) return;
    if (lastDisplayMode_.width != 0 && !(now == lastDisplayMode_)) displayChanged_ = true;
    lastDisplayMode_ = now;
  }

  bool HasFlag(Uint32 flag) const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & flag) == flag;
  }

  // A window with a menu bar grows by the bar, its client area below it staying the game's size;
  // full screen draws the bar over the picture, which the shell then places under it.
  int WantedBarRows() const { return MenuBarShownNow() ? SdlUiLayer::MenuBarPixels() : 0; }
  int ClientTop() const { return HasFlag(SDL_WINDOW_FULLSCREEN) ? 0 : barRows_; }

  // The window takes or gives back the bar's rows when the bar came or went.
  void FollowMenuBar() {
    if (window_ == nullptr || HasFlag(SDL_WINDOW_FULLSCREEN)) return;
    const int wanted = WantedBarRows();
    if (wanted == barRows_) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int client = height - barRows_;
    barRows_ = wanted;
    if (ui_ != nullptr) ui_->SetClientTop(barRows_);
    SDL_SetWindowSize(window_, width, client + barRows_);
  }

  // The lock keys as the system has them, for when they changed while the window was away.
  void SyncToggles() {
    SDL_Keymod mod = SDL_GetModState();
    SetKeyToggled(kVkNumLock, (mod & KMOD_NUM) != 0);
    SetKeyToggled(kVkCapital, (mod & KMOD_CAPS) != 0);
    SetKeyToggled(kVkScroll, (mod & KMOD_SCROLL) != 0);
  }

  // Makes *texture a streaming texture of width x height, replacing the one it held.
  bool MakeTexture(SDL_Texture** texture, int width, int height) {
    if (*texture != nullptr) SDL_DestroyTexture(*texture);
    *texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (*texture == nullptr) {
      std::fprintf(stderr, "sunfable: cannot make a %dx%d texture: %s\n", width, height,
                   SDL_GetError());
      return false;
    }
    return true;
  }

  std::optional<DialogEnd> RunDialog(DialogSpec* dialog, const DialogChange& onChange,
                                     std::string* error) override {
    if (ui_ == nullptr) {
      *error = "there is no main window";
      return std::nullopt;
    }
    const std::optional<DialogEnd> end = ui_->RunModal([this] { Draw(); }, dialog, onChange, error);
    RepaintLater();
    return end;
  }

  std::optional<int> PopupMenu(const Menu& menu, Point position, std::string* error) override {
    if (ui_ == nullptr) {
      *error = "there is no main window";
      return std::nullopt;
    }
    const std::optional<int> chosen = ui_->RunPopup([this] { Draw(); }, menu, position, error);
    RepaintLater();
    return chosen;
  }

  // What a menu or dialog covered is shown again at the next poll, as an uncovered window is:
  // a game standing still (at a choice, say) presents nothing that would paint over it.
  void RepaintLater() {
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&exposed);
  }

  int MenuBarPixels() const override { return SdlUiLayer::MenuBarPixels(); }

  void OpenMenuBarByKeyboard() override {
    if (ui_ == nullptr) return;
    ui_->OpenMenuBarByKeyboard();
    Event open;
    open.type = EventType::kInitMenu;
    pending_.push_back(open);
  }

  bool OpenToolHost(std::string* error) override {
    if (ui_ == nullptr) {
      *error = "there is no main window";
      return false;
    }
    const Point origin = Origin();
    Rect game{origin.x, origin.y, 0, 0};
    SDL_GetWindowSize(window_, &game.width, &game.height);
    const int oldX = game.x;
    const Rect place = ToolHostPlacement(UsableDisplayArea(), &game);
    if (game.x != oldX) MoveWindow(game.x, game.y);
    const std::string title = std::string(SDL_GetWindowTitle(window_)) + kToolHostTitleMark;
    // The debug windows open beside the game without taking its keyboard (F9 and the other
    // debug keys are the game window's), and the next click on the game is the game's, not one
    // that focuses it.
    const bool focused = IsFocused();
    const bool opened = ui_->OpenHost(place, title, error);
    if (opened && focused) SDL_SetWindowInputFocus(window_);
    return opened;
  }
  void CloseToolHost() override {
    if (ui_ != nullptr) ui_->CloseHost();
  }
  bool ToolHostOpen() const override { return ui_ != nullptr && ui_->HostOpen(); }
  Rect ToolHostScreenRect() const override { return ui_ != nullptr ? ui_->HostRect() : Rect{}; }
  bool ToolHostFocused() const override { return ui_ != nullptr && ui_->HostFocused(); }
  Point ToolHostCursor() const override { return ui_ != nullptr ? ui_->HostCursor() : Point{}; }

  bool NoteModeless(ModelessDialog& dialog, ModelessChange change, std::string* error) override {
    switch (change) {
      case ModelessChange::kOpened:
        if (ui_ == nullptr) {
          *error = "there is no main window";
          return false;
        }
        return ui_->Start(error);
      case ModelessChange::kCentred:
        dialog.centre = true;
        break;
      case ModelessChange::kClosed:
        if (ui_ != nullptr) ui_->ForgetModeless(dialog.handle);
        break;
      default:
        break;
    }
    return true;
  }

  static void Upload(SDL_Texture* texture, const FrameView& frame, const Rect& rect) {
    SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    const std::uint8_t* first =
        frame.pixels + static_cast<size_t>(rect.y) * frame.pitch + static_cast<size_t>(rect.x) * 4;
    SDL_UpdateTexture(texture, &area, first, frame.pitch);
  }

  static void UploadDirty(SDL_Texture* texture, const FrameView& frame,
                          std::span<const Rect> dirty) {
    for (const Rect& rect : dirty) {
      Rect clipped = ClipToFrame(rect, frame.width, frame.height);
      if (!clipped.Empty()) Upload(texture, frame, clipped);
    }
  }

  // A reset device has lost the content of every texture: the plain picture is made again
  // whole at its next present, the GPU presenter's at its next draw.
  void NoteDeviceReset() {
    FreeTexture();
    if (gpu_.width != 0) gpu_.lost = true;
  }

  void FreeTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
  }

  // The bytes from the frame's first pixel to its last.
  static std::size_t FrameBytes(const FrameView& frame) {
    return static_cast<std::size_t>(frame.pitch) * static_cast<std::size_t>(frame.height - 1) +
           static_cast<std::size_t>(frame.width) * 4;
  }

  // The picture, then the menu bar and the modeless dialogs over it; the host draws its own.
  // Given the parts of the plain picture that changed since the last present, only those are
  // drawn where the window's surface still holds the rest.
  void Render(const std::span<const Rect>* changed = nullptr) {
    lastRender_ = TimeGetTime();
    FollowMenuBar();
    const bool kept = changed != nullptr && SurfaceHoldsPicture();
    if (kept) {
      DrawChanged(*changed);
    } else {
      Draw();
    }
    if (ui_ != nullptr) ui_->DrawOverlay(&pending_, kept);
    SDL_RenderPresent(renderer_);
    // The software renderer draws into the window's own surface, which keeps what was drawn
    // until the next present; a GL's back buffer is undefined after one. A menu bar above the
    // picture leaves it whole.
    shown_.holdsPicture = softwareRenderer_ && !gpuShown_ &&
                          (ui_ == nullptr || !ui_->CoversPicture(ClientTop() == 0));
    shown_.source = source_;
    shown_.target = target_;
    shown_.top = ClientTop();
    SDL_GetWindowSize(window_, &shown_.windowWidth, &shown_.windowHeight);
  }

  // Whether the window's surface holds the plain picture and nothing over it, as the last
  // present drew it, placed pixel for pixel where it goes now: a scaled copy of a part may
  // round otherwise than the same part of a whole copy.
  bool SurfaceHoldsPicture() const {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    return shown_.holdsPicture && !gpuShown_ && texture_ != nullptr && shown_.source == source_ &&
           shown_.target == target_ && shown_.top == ClientTop() &&
           shown_.windowWidth == windowWidth && shown_.windowHeight == windowHeight &&
           outputWidth == windowWidth && outputHeight == windowHeight &&
           source_.width == target_.width && source_.height == target_.height;
  }

  // Draws the changed parts of the plain picture as Draw draws them, each over black.
  void DrawChanged(std::span<const Rect> changed) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const Rect& rect : changed) {
      const Rect part =
          ClipToFrame({rect.x - source_.x, rect.y - source_.y, rect.width, rect.height},
                      source_.width, source_.height);
      if (part.Empty()) continue;
      const SDL_Rect from{source_.x + part.x, source_.y + part.y, part.width, part.height};
      const SDL_Rect to{target_.x + part.x, target_.y + ClientTop() + part.y, part.width,
                        part.height};
      SDL_RenderFillRect(renderer_, &to);
      SDL_RenderCopy(renderer_, texture_, &from, &to);
    }
  }

  // Draws the source part of the shown picture (the GPU presenter's while it presents, else the
  // plain one) over the target on black, as the last present placed it. The target is in window
  // coordinates, which a high-density display renders at a larger output size.
  void Draw() {
    shown_.holdsPicture = false;
    SDL_Texture* texture = gpuShown_ ? gpu_.texture : texture_;
    const Rect& source = gpuShown_ ? gpu_.source : source_;
    const Rect& target = gpuShown_ ? gpu_.target : target_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture != nullptr && !source.Empty() && !target.Empty()) {
      int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
      SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
      SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      const double scaleX = windowWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
      const double scaleY =
          windowHeight > 0 ? static_cast<double>(outputHeight) / windowHeight : 1.0;
      const SDL_Rect from{source.x, source.y, source.width, source.height};
      const int top = target.y + ClientTop();
      const SDL_Rect to{static_cast<int>(target.x * scaleX), static_cast<int>(top * scaleY),
                        static_cast<int>(target.width * scaleX),
                        static_cast<int>(target.height * scaleY)};
      SDL_RenderCopy(renderer_, texture, &from, &to);
    }
  }

  bool Translate(const SDL_Event& sdl, Event* event) {
    *event = Event{};
    switch (sdl.type) {
      case SDL_QUIT:
        event->type = EventType::kClose;
        return true;
      case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdl.window, event);
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        NoteDeviceReset();
        return false;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int vk = VirtualKeyFromSdl(sdl.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
        if (vk == 0) return false;
        *event = KeyEvent(sdl.type == SDL_KEYDOWN, vk, sdl.key.repeat != 0);
        return true;
      }
      case SDL_MOUSEMOTION:
        // The bar's rows are not the client area's.
        if (sdl.motion.y < ClientTop()) return false;
        event->type = EventType::kMouseMove;
        event->x = sdl.motion.x;
        event->y = sdl.motion.y - ClientTop();
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (sdl.button.y < ClientTop()) return false;
        if (sdl.button.button == SDL_BUTTON_LEFT) {
          event->button = MouseButton::kLeft;
        } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
          event->button = MouseButton::kRight;
        } else if (sdl.button.button == SDL_BUTTON_MIDDLE) {
          event->button = MouseButton::kMiddle;
        } else {
          return false;
        }
        event->type =
            sdl.type == SDL_MOUSEBUTTONDOWN ? EventType::kButtonDown : EventType::kButtonUp;
        event->x = sdl.button.x;
        event->y = sdl.button.y - ClientTop();
        return true;
      case SDL_MOUSEWHEEL: {
        int notches = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        if (notches == 0) return false;
        event->type = EventType::kWheel;
        event->wheelDelta = notches * 120;
        return true;
      }
      default:
        return false;
    }
  }

  bool TranslateWindowEvent(const SDL_WindowEvent& window, Event* event) {
    switch (window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        event->type = EventType::kClose;
        return true;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        SyncToggles();
        event->type = EventType::kFocusGained;
        return true;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        event->type = EventType::kFocusLost;
        return true;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Render();
        event->type = EventType::kSize;
        event->x = window.data1;
        event->y = std::max(0, window.data2 - ClientTop());
        return true;
      case SDL_WINDOWEVENT_MINIMIZED:
        event->type = EventType::kMinimised;
        return true;
      case SDL_WINDOWEVENT_RESTORED:
        event->type = EventType::kRestored;
        return true;
      case SDL_WINDOWEVENT_EXPOSED:
        Render();
        return false;
      default:
        return false;
    }
  }

  // The window's place on the screen, asked of the X server once after each window event: the
  // cursor outside the window is placed by it every frame, and the question is a round trip.
  Point Origin() const {
    if (!originKnown_.exchange(true)) origin_ = WindowOrigin(window_);
    return origin_;
  }
  static int ForgetOrigin(void* video, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) static_cast<Video*>(video)->originKnown_ = false;
    return 0;
  }

  SDL_Window* window_ = nullptr;
  mutable Point origin_;
  // Cleared by the event watch, which may run on the thread that queues an event.
  mutable std::atomic<bool> originKnown_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  Rect source_;  // the placement of the last present
  Rect target_;
  // The GPU presenter's texture, its frame size (0 while there is none) and placement.
  struct GpuTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool lost = false;    // the device was reset since the last draw
    bool filled = false;  // the texture holds a whole frame
    Rect source;
    Rect target;
  };
  GpuTexture gpu_;
  bool gpuShown_ = false;  // the last picture shown was the GPU presenter's
  bool softwareRenderer_ = false;
  // What the window's surface holds since the last present, and where it was placed then.
  struct ShownPicture {
    bool holdsPicture = false;  // the plain picture and nothing over it
    Rect source;
    Rect target;
    int top = 0;
    int windowWidth = 0;
    int windowHeight = 0;
  };
  ShownPicture shown_;
  DisplayMode lastDisplayMode_;
  bool displayChanged_ = false;
  std::unique_ptr<SdlUiLayer> ui_;
  std::deque<Event> pending_;  // events of the menu bar, delivered before the window's own
  std::uint32_t lastRender_ = 0;
  int barRows_ = 0;  // the menu bar's rows the window's height holds above its client area
};

}  // namespace

VideoBackend& SdlVideo() {
  static Video video;
  return video;
}

}  // namespace sf::platform
