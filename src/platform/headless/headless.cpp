/*
 * Stands in for a real display: one process-wide State record plays the window, display modes,
 * clipboard, GPU, dialogs and tool host, and tests or a text script drive and inspect it. Time is
 * counted in polls. PumpEvents raises the count and queues the input that has come due; PollEvent
 * then hands the queue out after dialogs, menu bar and text fields have taken their share.
 * Presents by either path copy into one kept picture, which is written as a PNG on the listed
 * polls. Modal dialogs, menus and message boxes take queued or scripted answers, else a default,
 * so answers must be set before the box opens.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/png_file.h"
#include "platform/process.h"
#include "platform/text_fields.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"

namespace sf::platform::headless {
namespace {

// The list includes 1920x1080 at 32 bits, which is also the mode State starts in, so a request for
// the starting size finds a listed mode.
std::vector<DisplayMode> DefaultDisplayModes() {
  std::vector<DisplayMode> modes;
  for (const WindowSize size :
       {WindowSize{640, 480}, WindowSize{800, 600}, WindowSize{1024, 768}, WindowSize{1280, 720},
        WindowSize{1280, 1024}, WindowSize{1920, 1080}}) {
    modes.push_back({size.width, size.height, 32});
  }
  return modes;
}

// Everything a test can change is a field here with its default beside it, because Reset works by
// assigning a fresh State. State kept elsewhere would outlive a Reset unless it is cleared there
// by name.
struct State {
  WindowRecord window;
  int cursorsMade = 0;
  StoredFrame frame;
  // In client coordinates: the place of the last mouse event delivered, or of the last warp.
  Point cursor;
  WindowSize desktop{1920, 1080};           // the display's own mode
  DisplayMode displayMode{1920, 1080, 32};  // the mode in force
  std::vector<DisplayMode> displayModes = DefaultDisplayModes();
  int displayFailures = 0;  // requests still to fail
  // Makes ShownClientSize report the windowed size during full screen, while ClientSize still
  // gives the size of the mode.
  bool fullScreenKeepsSize = false;
  // Counts refused requests as well as granted ones.
  int displayRequests = 0;
  std::optional<ScreenArea> usableArea;  // the whole desktop unless a test sets one
  std::string clipboardUtf8;
  bool clipboardFails = false;
  WindowSize windowedSize;                         // the client size to return to from full screen
  std::vector<ScriptedEvent> scheduled;            // kept in poll order
  std::vector<std::pair<int, std::string>> typed;  // by poll: UTF-8 for the focused field
  // Events waiting for PollEvent, first in first out. Scripts, window calls such as ResizeClient
  // and direct pushes all add to this one queue.
  std::deque<Event> ready;
  // Raised by PumpEvents before it looks for due work, so the first poll is number 1 and 0 means
  // that nothing was pumped yet.
  int pollCount = 0;
  std::uint32_t lastEventWait = 0;  // asked of WaitForEvents
  int eventWaits = 0;
  // The number of full polls to run before a close event; 0 means no such limit.
  int closeAfter = 0;
  bool (*closeWhen)() = nullptr;  // asked at each poll until it holds
  std::string captureDir;
  std::vector<int> capturePolls;
  std::vector<RecordedMessageBox> boxes;
  // An entry without a value makes its message box fail instead of answering.
  std::deque<std::optional<MessageBoxAnswer>> answers;
  void (*unanswered)() = nullptr;  // the next box waits, calling this at each step
  GpuRecord gpu;
  // While this is not empty, GpuCreate fails and reports this text.
  std::string gpuCreateFailure;
  std::optional<GlyphScript> glyphScript;
  std::vector<DialogSpec> dialogs;
  std::vector<DialogSpec> endedDialogs;
  // Used before the scripted answers, whatever the current poll is.
  std::deque<DialogAnswer> dialogAnswers;
  std::vector<std::pair<int, DialogAnswer>> scriptedDialogs;  // by poll, in poll order
  std::vector<RecordedMenu> menus;
  int menuBarKeyboardOpens = 0;
  std::deque<int> menuAnswers;
  std::vector<std::pair<int, int>> scriptedMenus;  // poll, id
  std::vector<std::pair<int, std::vector<DialogStep>>> modelessSteps;
  std::vector<ModelessRecord> modelessLog;
  std::vector<std::string> scriptErrors;
  ToolHostRecord host;
  // In the order scheduled, not by poll. Refused actions stay here with their reason.
  std::vector<ToolAction> toolActions;
  bool hostCloseRequested = false;
};

State state;

void PushSimple(EventType type) {
  Event event;
  event.type = type;
  state.ready.push_back(event);
}

// The record changes at once, before the event is polled, so code that asks for the client size
// right after the call sees the new one. An unchanged size queues nothing.
void ResizeClient(int width, int height) {
  if (state.window.width == width && state.window.height == height) return;
  state.window.width = width;
  state.window.height = height;
  Event event;
  event.type = EventType::kSize;
  event.x = width;
  event.y = height;
  state.ready.push_back(event);
}

// The display takes the mode; a full-screen window takes its size, and the change is heard.
void TakeDisplayMode(const DisplayMode& mode) {
  if (mode == state.displayMode) return;
  state.displayMode = mode;
  // The resize comes first, so a full-screen game hears kSize before kDisplayChange.
  if (state.window.fullScreen) ResizeClient(mode.width, mode.height);
  PushSimple(EventType::kDisplayChange);
}

// Keeps the window record in step with what a real window would have become.
void NoteDelivered(const Event& event) {
  switch (event.type) {
    case EventType::kMouseMove:
    case EventType::kButtonDown:
    case EventType::kButtonUp:
      // A scripted wheel event carries no place of its own; TakenByToolkit uses the cursor kept
      // here to decide what lies under it.
      state.cursor = {event.x, event.y};
      break;
    case EventType::kFocusGained:
    case EventType::kFocusLost:
      state.window.focused = event.type == EventType::kFocusGained;
      break;
    case EventType::kMinimised:
    case EventType::kRestored:
      state.window.minimised = event.type == EventType::kMinimised;
      break;
    case EventType::kSize:
      // Repeats what ResizeClient has already stored, but is needed for size events that a test or
      // script queues directly.
      state.window.width = event.x;
      state.window.height = event.y;
      break;
    default:
      break;
  }
}

// A refused step does not stop the run. The text is kept for UiScriptErrors, so a test can check
// for it at the end.
void NoteScriptError(const std::string& error) {
  std::fprintf(stderr, "sunfable: a scripted step was refused: %s\n", error.c_str());
  state.scriptErrors.push_back(error);
}

// Takes the first answer scheduled at or before the current poll, if any.
template <typename T>
std::optional<T> TakeScripted(std::vector<std::pair<int, T>>* scripted) {
  // The list is in poll order, so the first match is the earliest. An answer whose poll has passed
  // keeps waiting for someone to ask: one scheduled for poll 5 still answers a dialog opened at
  // poll 9.
  for (auto it = scripted->begin(); it != scripted->end(); ++it) {
    if (it->first <= state.pollCount) {
      // Moved out before the erase, which destroys the element.
      T answer = std::move(it->second);
      scripted->erase(it);
      return answer;
    }
  }
  return std::nullopt;
}

void NoteModelessAction(ModelessHandle handle, ModelessAction action) {
  state.modelessLog.push_back({handle, action, state.pollCount});
}

// Runs the steps in order for modal and modeless dialogs alike. A refused step is noted and the
// following ones still run.
void ApplySteps(DialogSpec& dialog, const DialogChange& onChange,
                const std::vector<DialogStep>& steps) {
  for (const DialogStep& step : steps) {
    // Tested before each step because an earlier one may have pressed a button that ends the
    // dialog; the steps left over are dropped without an error.
    if (dialog.ended) break;
    const bool sizing = step.kind == DialogStepKind::kSizeWindow;
    if (sizing || step.kind == DialogStepKind::kMoveWindow) {
      // A modal debug dialog runs in the host and is kept inside it.
      const WindowSize bounds = dialog.tool.inHost
                                    ? WindowSize{state.host.rect.width, state.host.rect.height}
                                    : GetClientSize();
      if (sizing && !dialog.resizable) {
        NoteScriptError("the dialog cannot be resized");
      } else {
        ApplyWindowStep(dialog, onChange, step, bounds);
      }
      continue;
    }
    std::string error;
    if (!ApplyDialogStep(dialog, onChange, step, &error)) NoteScriptError(error);
  }
}

// A dialog that is not closable ends as its default button (else OK) would, so that a run
// without an answer for it never waits.
void EndAsDefault(DialogSpec& dialog, const DialogChange& onChange) {
  const int id = dialog.defaultButton != 0 ? dialog.defaultButton : kIdOk;
  // Pressing the button, rather than ending the dialog directly, lets onChange react as it would
  // to a player's press.
  if (DialogControl* button = FindDialogControl(dialog, id)) {
    PressDialogControl(dialog, *button, onChange);
  }
  // Forces the end, with the same id, when there is no such button or the press left the dialog
  // open. RunDialog relies on the dialog being ended after this.
  if (!dialog.ended) EndDialog(dialog, id);
}

// Delivers steps scheduled for this poll to the last opened modeless dialog.
void StepModelessDialogs() {
  // Uses up all step lists that are due. With no dialog open, a list is dropped with an error,
  // unlike a tool action, which waits for its window.
  while (std::optional<std::vector<DialogStep>> steps = TakeScripted(&state.modelessSteps)) {
    // Asked for again on each pass, since the steps of the pass before can change which dialog is
    // the last one.
    const auto& open = ModelessDialogs();
    if (open.empty()) {
      NoteScriptError("no modeless dialog is open");
      continue;
    }
    ModelessDialog& dialog = *open.back();
    // Logged before the steps run, so that this entry stands ahead of those for any changes the
    // steps cause.
    NoteModelessAction(dialog.handle, ModelessAction::kStepped);
    ApplySteps(dialog.spec, dialog.onChange, *steps);
  }
}

// The shown window of the host that a tool line names, or null.
ModelessDialog* ToolWindow(int windowId) {
  // With the host closed none of its windows is drawn, so the lookup fails and the action that
  // names the window goes on waiting.
  if (!state.host.open) return nullptr;
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->shown && dialog->spec.tool.inHost && dialog->spec.tool.windowId == windowId) {
      return dialog.get();
    }
  }
  return nullptr;
}

// Does the tool actions that are due and whose window the host draws.
void RunToolActions() {
  // The index moves on only past actions that stay, as an erase brings the next one to the same
  // place. With due, later, due: the first is erased, the second is kept and i becomes 1, then the
  // third is erased at 1.
  for (std::size_t i = 0; i < state.toolActions.size();) {
    ToolAction& action = state.toolActions[i];
    ModelessDialog* window = nullptr;
    // Three sorts stay in the list: those not yet due, those refused before, which are not tried
    // again, and those whose window is not shown, which are tried again at the next poll. The
    // assignment runs last, so window is set whenever the code goes on below.
    if (action.poll > state.pollCount || !action.refusal.empty() ||
        (window = ToolWindow(action.windowId)) == nullptr) {
      ++i;
      continue;
    }
    NoteToolHostInput();
    const DialogStepKind kind = action.step.kind;
    if (kind == DialogStepKind::kMoveWindow || kind == DialogStepKind::kSizeWindow) {
      ApplyWindowStep(window->spec, window->onChange, action.step,
                      {state.host.rect.width, state.host.rect.height});
    } else if (std::string error;
               !ApplyDialogStep(window->spec, window->onChange, action.step, &error)) {
      NoteScriptError(error);
      // Marks the action so that later polls skip it, while PendingToolActions still shows it
      // together with the reason.
      action.refusal = error;
      ++i;
      continue;
    }
    state.toolActions.erase(state.toolActions.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. Rectangles that touch
// therefore share no point, and an empty one holds none.
bool PointIn(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Whether the event goes to a modeless dialog or the menu bar instead of the game, as the
// toolkit's layer takes what lands on it. A press over a dialog gives it the focus, one beside
// it takes the focus back to the game.
// A press on a text field is the field's: the left button focuses it, the right one is heard by
// its owner. A move over one is heard too and still reaches the game.
bool TakenByTextField(const Event& event, int x, int y) {
  const int field = TextFieldAt({x, y});
  if (field == 0) return false;
  switch (event.type) {
    case EventType::kMouseMove:
      // Returns false after telling the field, so the game's own hover handling still sees the
      // move.
      NoteTextFieldMouse(field, TextFieldEventKind::kMouseMove);
      return false;
    case EventType::kButtonDown:
      if (event.button == MouseButton::kRight) {
        NoteTextFieldMouse(field, TextFieldEventKind::kRightButtonDown);
      } else {
        FocusTextField(field);
      }
      return true;
    // A release over a field is kept from the game whichever button it is and wherever the press
    // began.
    case EventType::kButtonUp:
      return true;
    default:
      return false;
  }
}

// True means that PollEvent withholds the event from the game. Modeless dialogs and the menu bar
// are asked before text fields, so a field beneath a dialog gets nothing.
bool TakenByToolkit(const Event& event) {
  switch (event.type) {
    case EventType::kMouseMove:
    case EventType::kButtonDown:
    case EventType::kButtonUp:
    case EventType::kWheel: {
      const int x = event.type == EventType::kWheel ? state.cursor.x : event.x;
      const int y = event.type == EventType::kWheel ? state.cursor.y : event.y;
      ModelessDialog* over = nullptr;
      for (const auto& dialog : ModelessDialogs()) {
        // Tool windows in the host are left out because their rectangles are measured in the
        // host's area, not in the game's client area.
        if (dialog->shown && !dialog->spec.tool.inHost && PointIn(dialog->spec.rect, x, y)) {
          // There is no early exit: the last match wins, and as the list ends with the dialog
          // opened last, that one counts as lying on top.
          over = dialog.get();
        }
      }
      if (event.type == EventType::kButtonDown) {
        for (const auto& dialog : ModelessDialogs()) {
          // When the press lands on no dialog, over is null and each dialog outside the host loses
          // the focus. Host windows keep theirs.
          if (!dialog->spec.tool.inHost) dialog->focused = dialog.get() == over;
        }
      }
      // The bar covers client rows 0 to kMenuBarPixels - 1 across the full width; x is not tested.
      const bool overBar = MenuBarShownNow() && y >= 0 && y < kMenuBarPixels;
      if (over == nullptr && !overBar) return TakenByTextField(event, x, y);
      return true;
    }
    case EventType::kKeyDown:
    case EventType::kKeyUp:
      // A modeless dialog with the focus takes the key outright; the text field is asked only when
      // there is none.
      return ModelessDialogHasFocus() || RouteKeyToTextField(event, true);
    case EventType::kInitMenu:
      if (!MenuBarShownNow()) NoteScriptError("there is no menu bar to open");
      // Without a bar the event is withheld, since a player could not have opened one.
      return !MenuBarShownNow();
    case EventType::kMenuCommand: {
      const MenuItem* item = FindMenuItem(CurrentMenuBar(), event.command);
      // The game hears a command only if the bar is showing and the item is enabled. Anything else
      // is noted as a script error and dropped.
      if (MenuBarShownNow() && item != nullptr && item->enabled) return false;
      NoteScriptError("the menu bar shows no item " + std::to_string(event.command) +
                      " that can be chosen");
      return true;
    }
    default:
      return false;
  }
}

// Needs a rectangle already inside the frame and a kept picture of the frame's size; nothing is
// checked here. Kept rows are packed at width * 4 bytes, while the source steps by its pitch. At
// width 640, pixel (2, 1) goes to byte (640 + 2) * 4 = 2568 and comes from byte pitch + 8.
void CopyRect(const FrameView& frame, const Rect& rect) {
  const size_t rowBytes = static_cast<size_t>(rect.width) * 4;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::memcpy(
        state.frame.pixels.data() + (static_cast<size_t>(y) * state.frame.width + rect.x) * 4,
        frame.pixels + static_cast<size_t>(y) * frame.pitch + static_cast<size_t>(rect.x) * 4,
        rowBytes);
  }
}

// Takes the rectangles of the frame into the kept picture; a picture of another size (or
// whole) is taken whole.
void KeepPicture(const FrameView& frame, std::span<const Rect> rects, bool whole) {
  StoredFrame& stored = state.frame;
  if (stored.width != frame.width || stored.height != frame.height) {
    stored.width = frame.width;
    stored.height = frame.height;
    // The buffer must have its new size before any copy, and the partial rectangles alone would
    // leave the rest of a new picture black, so the whole frame is taken.
    stored.pixels.assign(static_cast<size_t>(frame.width) * frame.height * 4, 0);
    whole = true;
  }
  if (whole) {
    CopyRect(frame, {0, 0, frame.width, frame.height});
    return;
  }
  for (const Rect& rect : rects) {
    // Callers may pass rectangles that reach past the frame; CopyRect would then run outside both
    // buffers.
    Rect clipped = ClipToFrame(rect, frame.width, frame.height);
    if (!clipped.Empty()) CopyRect(frame, clipped);
  }
}

// The script's typed texts due by this poll reach the focused field.
void TypeDueTexts() {
  // Typed texts are sorted by poll, so the first later one ends the due range. This runs inside
  // PumpEvents, before PollEvent delivers the clicks of the same poll, so a click that focuses a
  // field must come at an earlier poll: click at 4, type at 5.
  auto due = std::find_if(state.typed.begin(), state.typed.end(),
                          [](const auto& t) { return t.first > state.pollCount; });
  for (auto it = state.typed.begin(); it != due; ++it) {
    if (FocusedTextField() == 0) {
      // The text is dropped with the error, not kept for a field that gets the focus later.
      NoteScriptError("no text field has the focus to type \"" + it->second + "\" into");
    } else {
      TypeIntoFocusedTextField(it->second);
    }
  }
  state.typed.erase(state.typed.begin(), due);
}

// A client x or y as a place in the frame, by the last present's placement.
int ClientToFrame(int v, int targetStart, int targetSize, int sourceStart, int sourceSize) {
  // Sizes are zero until something has been presented; the value then passes through unchanged.
  if (targetSize <= 0 || sourceSize <= 0) return v;
  // Multiplies in 64 bits before dividing, to keep precision without overflow. With a target from
  // 100 and 1280 wide showing a source from 0 and 640 wide, client x 740 gives 640 * 640 / 1280 =
  // 320.
  return sourceStart +
         static_cast<int>(static_cast<std::int64_t>(v - targetStart) * sourceSize / targetSize);
}

// Points outside the picture are skipped, so DrawTextField may pass places beyond its edges. The
// lowest byte of the colour goes first and the fourth is set opaque: 0x112233 is stored as 33 22
// 11 FF.
void PutPixel(std::vector<std::uint8_t>& pixels, int width, int height, int x, int y,
              std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  p[0] = static_cast<std::uint8_t>(rgb);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb >> 16);
  p[3] = 0xFF;
}

// Draws a field as the dialog layer would over the picture: its background, then its text in
// its face from the left edge (half-width characters take half the cell height).
void DrawTextField(std::vector<std::uint8_t>& pixels, int width, int height,
                   const TextFieldRecord& field) {
  const StoredFrame& f = state.frame;
  const Rect& r = field.spec.rect;
  const int left = ClientToFrame(r.x, f.target.x, f.target.width, f.source.x, f.source.width);
  const int top = ClientToFrame(r.y, f.target.y, f.target.height, f.source.y, f.source.height);
  // The far edges are mapped as points instead of scaling the width and height, so fields that
  // touch in the window still touch in the picture, whatever the rounding.
  const int right =
      ClientToFrame(r.x + r.width, f.target.x, f.target.width, f.source.x, f.source.width);
  const int bottom =
      ClientToFrame(r.y + r.height, f.target.y, f.target.height, f.source.y, f.source.height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) PutPixel(pixels, width, height, x, y, field.spec.backColour);
  }
  const int cell = field.spec.fontPixels;
  FontFace* face = OpenFontFace(field.spec.fontFamilySjis, cell);
  // Without a face the field still shows its background, just no text.
  if (face == nullptr) return;
  // Centres the cell between top and bottom, then goes up from the cell's lower edge by the
  // descent. With top 10, bottom 40, cell 20 and descent 3 this is 10 + 5 + 20 - 3 = 32.
  const int baseline = top + (bottom - top - cell) / 2 + cell - FontFaceDescent(face);
  // Read below as one byte per glyph pixel, so it has room for a glyph box twice the cell in both
  // directions. One buffer serves all characters.
  std::vector<std::uint8_t> box(static_cast<std::size_t>(cell) * cell * 4);
  int pen = left + 1;
  const std::string& text = field.textSjis;
  for (std::size_t at = 0; at < text.size() && pen < right;) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // In Shift-JIS a first byte of 0x81 to 0x9F, or from 0xE0 up, starts a two-byte character: 82
    // A0 becomes code 0x82A0 and moves the pen by a whole cell. A first byte with nothing after it
    // is treated as a single one, so the read of the second byte stays within the text.
    const bool wide = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && at + 1 < text.size();
    const int code = wide ? lead * 256 + static_cast<std::uint8_t>(text[at + 1]) : lead;
    GlyphBox glyph;
    // A character that cannot be rendered leaves a gap, since the pen moves on regardless.
    if (RenderGlyphBox(face, code, box.data(), box.size(), &glyph) == GlyphResult::kOk) {
      for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int px = pen + glyph.originX + x;
          // Any coverage draws the full text colour, without blending. The test against right cuts
          // off a glyph that starts inside the field and reaches past it.
          if (box[static_cast<std::size_t>(y) * glyph.width + x] != 0 && px < right) {
            PutPixel(pixels, width, height, px, baseline - glyph.originY + y,
                     field.spec.textColour);
          }
        }
      }
    }
    pen += wide ? cell : cell / 2;
    at += wide ? 2 : 1;
  }
  CloseFontFace(face);
}

// Writes the picture standing at the current poll when the poll is listed. Called by each
// present, and once more as the poll ends, so that a poll without a present of its own still
// shows the picture left by the last one.
void CaptureIfWanted() {
  // Nothing can be written before a first picture has been kept, even on a listed poll.
  if (state.captureDir.empty() || state.frame.pixels.empty()) return;
  if (std::find(state.capturePolls.begin(), state.capturePolls.end(), state.pollCount) ==
      state.capturePolls.end()) {
    return;
  }
  if (TextFields().empty()) {
    // The path depends on the poll alone, so several presents in one poll all name the same file.
    WritePngFile(CapturePath(state.captureDir, state.pollCount), LastFrameView());
    return;
  }
  // Fields are drawn on a copy, so LastFrame goes on showing what the game presented, without
  // them.
  std::vector<std::uint8_t> pixels = state.frame.pixels;
  for (const TextFieldRecord& field : TextFields()) {
    DrawTextField(pixels, state.frame.width, state.frame.height, field);
  }
  WritePngFile(CapturePath(state.captureDir, state.pollCount),
               {pixels.data(), state.frame.width, state.frame.height, state.frame.width * 4});
}

// Has no data members: each call reads or changes the shared State. That is why one static object
// can serve the whole process and why a Reset needs no new backend.
class Video final : public VideoBackend {
 public:
  bool CreateWindow(int width, int height, std::string_view titleSjis) override {
    if (width <= 0 || height <= 0) return false;
    // A fresh record puts position, focus, cursor and full screen back to their defaults. The
    // first size is set without a kSize event.
    state.window = WindowRecord{};
    state.window.exists = true;
    state.window.width = width;
    state.window.height = height;
    state.window.titleSjis = titleSjis;
    state.windowedSize = {width, height};
    return true;
  }
  void DestroyWindow() override {
    // The device goes before its window, and the free is counted as an explicit one would be.
    GpuFree();
    state.window = WindowRecord{};
  }
  bool WindowExists() const override { return state.window.exists; }
  void ShowWindow(bool show) override {
    if (!state.window.exists) return;
    state.window.visible = show;
    // Showing focuses the window and hiding takes the focus away, in the record only; no focus
    // event is queued.
    state.window.focused = show;
  }
  void SetTitle(std::string_view titleSjis) override {
    if (!state.window.exists) return;
    state.window.titleSjis = titleSjis;
    // The host's caption is built from the main title, so it has to follow while the host is open.
    // OpenToolHost builds it the same way.
    if (state.host.open) state.host.titleSjis = state.window.titleSjis + kToolHostTitleMark;
  }
  // An 800x600 window under a 1920x1080 mode saves its size and queues kSize 1920x1080 on the way
  // in, and queues kSize 800x600 on the way out. Asking for the state already in force does
  // nothing.
  void SetFullScreen(bool on) override {
    if (!state.window.exists || state.window.fullScreen == on) return;
    state.window.fullScreen = on;
    state.window.minimised = false;
    if (on) {
      // Must be read before ResizeClient overwrites the window's size, or leaving full screen
      // would come back to the size of the mode.
      state.windowedSize = {state.window.width, state.window.height};
      state.window.x = state.window.y = 0;
      ResizeClient(state.displayMode.width, state.displayMode.height);
    } else {
      ResizeClient(state.windowedSize.width, state.windowedSize.height);
    }
  }
  bool IsFullScreen() const override { return state.window.fullScreen; }
  WindowSize ShownClientSize() const override {
    if (state.fullScreenKeepsSize && state.window.fullScreen) return state.windowedSize;
    return ClientSize();
  }
  // Ends full screen and minimising as well, and becomes the size that a later full-screen spell
  // returns to. The window is centred in the mode in force: 800x600 in 1920x1080 lands at 560,
  // 240.
  void SetClientSize(int width, int height) override {
    if (!state.window.exists) return;
    state.window.fullScreen = false;
    state.window.minimised = false;
    state.windowedSize = {width, height};
    state.window.x = (state.displayMode.width - width) / 2;
    state.window.y = (state.displayMode.height - height) / 2;
    ResizeClient(width, height);
  }
  void Minimise() override {
    // A window that is already minimised queues no second event.
    if (!state.window.exists || state.window.minimised) return;
    state.window.minimised = true;
    PushSimple(EventType::kMinimised);
  }
  std::vector<DisplayMode> DisplayModes() const override { return state.displayModes; }
  DisplayMode CurrentDisplayMode() const override { return state.displayMode; }
  // Passing 0 for both sizes asks for the desktop's own size at the current depth. Any other pair
  // must match a listed mode, and the first match also gives the depth. An unlisted size returns
  // false and leaves the display as it was.
  bool RequestDisplayMode(int width, int height) override {
    ++state.displayRequests;
    // Planned failures are used up before the size is looked at: after FailDisplayChanges(2) the
    // next two requests fail and the third is judged normally.
    if (state.displayFailures > 0) {
      --state.displayFailures;
      return false;
    }
    DisplayMode wanted{state.desktop.width, state.desktop.height, state.displayMode.bitsPerPixel};
    if (width != 0 || height != 0) {
      const auto listed = std::find_if(
          state.displayModes.begin(), state.displayModes.end(),
          [&](const DisplayMode& m) { return m.width == width && m.height == height; });
      if (listed == state.displayModes.end()) return false;
      wanted = *listed;
    }
    TakeDisplayMode(wanted);
    return true;
  }
  WindowSize ClientSize() const override { return {state.window.width, state.window.height}; }
  WindowSize DesktopSize() const override { return state.desktop; }
  ScreenArea UsableDisplayArea() const override {
    if (state.usableArea) return *state.usableArea;
    return {0, 0, state.desktop.width, state.desktop.height};
  }
  bool SetClipboardText(const std::string& utf8) override {
    if (state.clipboardFails) return false;
    state.clipboardUtf8 = utf8;
    return true;
  }
  bool IsFocused() const override { return state.window.exists && state.window.focused; }
  void Focus() override {
    if (!state.window.exists) return;
    state.window.focused = true;
    state.host.focused = false;
  }
  bool IsMinimised() const override { return state.window.minimised; }
  Point WindowPosition() const override { return {state.window.x, state.window.y}; }
  void MoveWindow(int x, int y) override {
    state.window.x = x;
    state.window.y = y;
  }
  void SetCursorVisible(bool visible) override { state.window.cursorVisible = visible; }
  // Handles are numbers of the cursors made; the window records which one shows.
  void* CreateCursor(const std::uint32_t*, int, int) override {
    // Counted up before use, so the first handle is 1 and none is null, the value that stands for
    // no cursor in the window record.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(++state.cursorsMade));
  }
  void SetCursor(void* cursor) override { state.window.cursor = cursor; }
  void FreeCursor(void* cursor) override {
    // A handle is just a number with nothing to release, so only the record of the showing cursor
    // needs clearing.
    if (state.window.cursor == cursor) state.window.cursor = nullptr;
  }
  bool ConfineCursor(const Rect* client) override {
    if (!state.window.exists) return false;
    state.window.confined = client != nullptr;
    // Null lifts the confinement. The area is only recorded; scripted mouse events are not held
    // inside it.
    state.window.confinement = client != nullptr ? *client : Rect{};
    return true;
  }
  Point CursorPosition() const override { return state.cursor; }
  bool WarpCursor(int x, int y) override {
    if (!state.window.exists) return false;
    Event event;
    event.type = EventType::kMouseMove;
    event.x = x;
    event.y = y;
    // Set at once, so CursorPosition is right even before the queued move is polled. The move then
    // passes through PollEvent like any other.
    state.cursor = {x, y};
    state.ready.push_back(event);
    return true;
  }

  // Closes the poll before and opens the next. Due events are only queued here; texts, dialog
  // steps and tool actions take effect during the call, so they come ahead of this poll's queued
  // input.
  void PumpEvents() override {
    PumpAudio();
    // Has to run before the count rises, because it belongs to the poll that is ending.
    CaptureIfWanted();
    ++state.pollCount;
    // The list is sorted by poll, so one cut separates what is due. Events scheduled for a poll
    // already past are included and go out now.
    auto due = std::find_if(state.scheduled.begin(), state.scheduled.end(),
                            [](const ScriptedEvent& e) { return e.poll > state.pollCount; });
    for (auto it = state.scheduled.begin(); it != due; ++it) state.ready.push_back(it->event);
    state.scheduled.erase(state.scheduled.begin(), due);
    TypeDueTexts();
    StepModelessDialogs();
    RunToolActions();
    // Comes after the tool actions, and counts at most one host present for each poll.
    if (state.host.open && ToolHostHasNews()) {
      ++state.host.presents;
      NoteToolHostPresented();
    }
    if (state.hostCloseRequested && state.host.open) {
      Event close;
      close.type = EventType::kToolHostClose;
      state.ready.push_back(close);
    }
    // Cleared whether or not the host was open, so a request made while it is closed does not
    // reach a host opened later.
    state.hostCloseRequested = false;
    // Asked after this poll's steps and tool actions, so the condition can see their effects. Once
    // it holds it is forgotten, which keeps it from closing twice.
    const bool conditionHolds = state.closeWhen != nullptr && state.closeWhen();
    if (conditionHolds) state.closeWhen = nullptr;
    // The close comes one poll after the limit so that the last poll runs in full.
    // CloseAfterPolls(60) queues kClose in pump 61, which has by then made the capture for poll
    // 60. If both reasons hold at once, one event is queued.
    if ((state.closeAfter > 0 && state.pollCount == state.closeAfter + 1) || conditionHolds) {
      Event close;
      close.type = EventType::kClose;
      state.ready.push_back(close);
    }
  }
  // An event that the next poll delivers ends the wait at once, as a real event would.
  void WaitForEvents(uint32_t ms) override {
    state.lastEventWait = ms;
    ++state.eventWaits;
    // Mirrors what the next PumpEvents will do: it raises the count first, hence the + 1 for
    // scheduled events, and its close test against closeAfter + 1 is met when the count now equals
    // closeAfter.
    const bool eventDue =
        !state.ready.empty() ||
        (!state.scheduled.empty() && state.scheduled.front().poll <= state.pollCount + 1) ||
        (state.closeAfter > 0 && state.pollCount == state.closeAfter);
    if (!eventDue) Sleep(ms);
  }
  bool PollEvent(Event* event) override {
    // Goes on past events that the toolkit takes, so false means the queue is empty and not that
    // an event was withheld.
    while (!state.ready.empty()) {
      *event = state.ready.front();
      state.ready.pop_front();
      const bool taken = TakenByToolkit(*event);
      // Done for taken events too, so the cursor follows the mouse across a dialog although the
      // game hears nothing.
      NoteDelivered(*event);
      if (!taken) return true;
    }
    return false;
  }

  bool Present(const FrameView& frame, std::span<const Rect> dirty, const Rect& source,
               const Rect& target) override {
    KeepPicture(frame, dirty, false);
    StoredFrame& stored = state.frame;
    ++stored.presentCount;
    // The placement must be stored before the capture, since DrawTextField maps field positions
    // through it.
    stored.source = source;
    stored.target = target;
    CaptureIfWanted();
    return true;
  }

  bool GpuCreate(int width, int height, std::string* error) override {
    // Attempts are counted even when they are made to fail.
    ++state.gpu.createCount;
    if (!state.gpuCreateFailure.empty()) {
      *error = state.gpuCreateFailure;
      return false;
    }
    state.gpu.created = true;
    state.gpu.lost = false;
    state.gpu.width = width;
    state.gpu.height = height;
    state.gpu.uploads.clear();
    return true;
  }

  // After a loss the first draw uploads the whole frame, whatever its dirty list says, and returns
  // kGpuDeviceRestored; the next one is back to kGpuOk. Without a device the call returns kGpuOk
  // and records nothing.
  int GpuDraw(const GpuDrawRecord& record, GpuFilter filter) override {
    GpuRecord& gpu = state.gpu;
    if (!gpu.created) return kGpuOk;
    ++gpu.drawCount;
    // Read before the flag is cleared further down; the choice of a whole upload needs the old
    // value as well.
    const int result = gpu.lost ? kGpuDeviceRestored : kGpuOk;
    gpu.uploads.clear();
    const FrameView& frame = record.frame;
    if (record.wholeFrame || gpu.lost) {
      gpu.uploads.push_back({0, 0, frame.width, frame.height});
    } else {
      for (const Rect& rect : record.dirty) {
        Rect clipped = ClipToFrame(rect, frame.width, frame.height);
        // A dirty rectangle wholly outside the frame leaves no upload in the record.
        if (!clipped.Empty()) gpu.uploads.push_back(clipped);
      }
    }
    // The picture is kept as a present keeps it, so that captures see what the GPU shows.
    KeepPicture(frame, gpu.uploads, false);
    gpu.lost = false;
    gpu.source = record.source;
    gpu.target = record.target;
    gpu.filter = filter;
    return result;
  }

  // Reports kGpuDeviceLost until a GpuDraw clears the loss. The present is still counted and may
  // be captured.
  int GpuPresent() override {
    if (!state.gpu.created) return kGpuOk;
    ++state.gpu.presentCount;
    CaptureIfWanted();
    return state.gpu.lost ? kGpuDeviceLost : kGpuOk;
  }

  void GpuFree() override {
    // A second free is not counted, so DestroyWindow can call this whether or not a device exists.
    if (!state.gpu.created) return;
    ++state.gpu.freeCount;
    state.gpu.created = false;
  }

  bool ReadBackClient(std::vector<std::uint8_t>*, int*, int*) override { return false; }

  std::optional<MessageBoxAnswer> MessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                             std::string_view captionSjis, MessageBoxKind kind,
                                             std::string* error) override {
    // Recorded before an answer is chosen, so a box that is made to fail appears in the log too.
    state.boxes.push_back({owner, std::string(textSjis), std::string(captionSjis), kind});
    if (state.unanswered != nullptr) return WaitUnanswered(kind);
    if (!state.answers.empty()) {
      // A queued entry without a value returns no answer and sets the error. With nothing queued
      // the default is Yes where the box offers it, else OK.
      std::optional<MessageBoxAnswer> answer = state.answers.front();
      state.answers.pop_front();
      if (!answer) *error = "the box was made to fail";
      return answer;
    }
    const bool yes = kind == MessageBoxKind::kYesNo || kind == MessageBoxKind::kYesNoCancel;
    return yes ? MessageBoxAnswer::kYes : MessageBoxAnswer::kOk;
  }

  // The player never answers: the box waits on the clock, hearing the process's end request
  // as a real one does, and closes with the answer that loses nothing.
  static MessageBoxAnswer WaitUnanswered(MessageBoxKind kind) {
    void (*whileWaiting)() = state.unanswered;
    // Cleared before the wait, so it holds for one box; a box opened from within the callback is
    // answered in the normal way.
    state.unanswered = nullptr;
    constexpr int kLongestWaitMs = 3600 * 1000;
    for (int waited = 0; !EndSignalPending(); waited += kWaitStepMs) {
      // Keeps a run from hanging if no end request comes. The time is counted in steps, so the
      // limit is reached after 3600000 / 100 = 36000 of them.
      if (waited >= kLongestWaitMs) {
        NoteScriptError("an unanswered box waited an hour without an end request");
        break;
      }
      whileWaiting();
      Sleep(kWaitStepMs);
    }
    return SafeMessageBoxAnswer(kind);
  }
  static constexpr int kWaitStepMs = 100;

  // Plays the whole dialog within the call. It is recorded as opened, given its answer if there is
  // one, brought to an end in any case, and recorded again as it ended, so tests can compare both
  // states.
  std::optional<DialogEnd> RunDialog(DialogSpec* dialog, const DialogChange& onChange,
                                     std::string*) override {
    state.dialogs.push_back(RecordedDialog(*dialog));
    std::optional<DialogAnswer> answer;
    if (!state.dialogAnswers.empty()) {
      // Answers queued by a test come before those of the script and are not tied to a poll.
      answer = std::move(state.dialogAnswers.front());
      state.dialogAnswers.pop_front();
    } else {
      answer = TakeScripted(&state.scriptedDialogs);
    }
    if (answer) {
      std::vector<DialogStep> steps;
      // The values become kSet steps ahead of the answer's own steps, so the controls already hold
      // them when a later step presses a button.
      for (const auto& [id, value] : answer->values) {
        DialogStep step;
        step.kind = DialogStepKind::kSet;
        step.id = id;
        step.value = value;
        steps.push_back(step);
      }
      steps.insert(steps.end(), answer->steps.begin(), answer->steps.end());
      ApplySteps(*dialog, onChange, steps);
      // An end reached by the steps themselves stands. A cancel is applied only to a closable
      // dialog; otherwise EndAsDefault below decides.
      if (!dialog->ended && (answer->end == DialogEnd::kOk || dialog->closable)) {
        EndDialog(*dialog, answer->end == DialogEnd::kOk ? kIdOk : kIdCancel);
      }
    } else if (dialog->closable) {
      // With no answer, a closable dialog is cancelled as if the player had closed it.
      EndDialog(*dialog, kIdCancel);
    }
    if (!dialog->ended) EndAsDefault(*dialog, onChange);
    state.endedDialogs.push_back(*dialog);
    // Sources may not outlive the dialog; a list with them keeps only its own data here.
    for (DialogControl& control : state.endedDialogs.back().controls) {
      control.listView.cellSource = nullptr;
      control.listView.rowStateSource = nullptr;
    }
    return EndOfResult(dialog->result);
  }

  // Returns 0 when nothing is chosen: no answer is due, the answer is 0, or the item is missing or
  // disabled, which is also noted as a script error.
  std::optional<int> PopupMenu(const Menu& menu, Point position, std::string*) override {
    state.menus.push_back({menu, position});
    std::optional<int> answer;
    if (!state.menuAnswers.empty()) {
      answer = state.menuAnswers.front();
      state.menuAnswers.pop_front();
    } else {
      answer = TakeScripted(&state.scriptedMenus);
    }
    if (!answer || *answer == 0) return 0;
    const MenuItem* item = FindMenuItem(menu, *answer);
    if (item == nullptr || !item->enabled) {
      NoteScriptError("the menu has no item " + std::to_string(*answer) + " that can be chosen");
      return 0;
    }
    return *answer;
  }

  int MenuBarPixels() const override { return kMenuBarPixels; }

  void OpenMenuBarByKeyboard() override {
    ++state.menuBarKeyboardOpens;
    // Whether the bar is there to open is judged when PollEvent delivers this event, not at the
    // time of the call.
    PushSimple(EventType::kInitMenu);
  }

  bool OpenToolHost(std::string* error) override {
    if (!state.window.exists) {
      *error = "there is no main window";
      return false;
    }
    ToolHostRecord& host = state.host;
    host.open = true;
    ++host.opens;
    // A copy of the window's place is handed to the placement, which may shift it; only its x is
    // taken back into the record.
    Rect game{state.window.x, state.window.y, state.window.width, state.window.height};
    host.rect = ToolHostPlacement(UsableDisplayArea(), &game);
    state.window.x = game.x;
    host.titleSjis = state.window.titleSjis + kToolHostTitleMark;
    host.focused = false;
    return true;
  }
  void CloseToolHost() override {
    // A second close changes nothing, so closes counts real closings.
    if (!state.host.open) return;
    state.host.open = false;
    state.host.focused = false;
    ++state.host.closes;
  }
  bool ToolHostOpen() const override { return state.host.open; }
  Rect ToolHostScreenRect() const override { return state.host.open ? state.host.rect : Rect{}; }
  bool ToolHostFocused() const override { return state.host.open && state.host.focused; }
  Point ToolHostCursor() const override { return state.host.cursor; }

  // Settles where a modeless dialog stands, in the area it belongs to, and logs the change. The
  // rectangle in the dialog's spec is altered in place.
  bool NoteModeless(ModelessDialog& dialog, ModelessChange change, std::string*) override {
    // Indexed by the value of the ModelessChange, so the entries must stay in the order of that
    // enum.
    static constexpr ModelessAction kActions[] = {ModelessAction::kOpened, ModelessAction::kShown,
                                                  ModelessAction::kHidden, ModelessAction::kCentred,
                                                  ModelessAction::kClosed};
    Rect& rect = dialog.spec.rect;
    const bool inHost = dialog.spec.tool.inHost;
    const int width = inHost ? state.host.rect.width : state.window.width;
    const int height = inHost ? state.host.rect.height : state.window.height;
    // A dialog opened with a rectangle of its own keeps it; an empty one gets the standard size
    // and is centred.
    const bool placeNew = change == ModelessChange::kOpened && rect.Empty();
    if (placeNew) {
      rect.width = kModelessWidth;
      rect.height = kModelessHeight;
    }
    if (placeNew || change == ModelessChange::kCentred) {
      rect.x = (width - rect.width) / 2;
      rect.y = (height - rect.height) / 2;
    }
    // Runs on each change of a host window and after any centring, so the final place is the one
    // that is corrected.
    if (inHost) rect = KeepCaptionInside(rect, {width, height}, kToolCaptionPixels);
    if (inHost && change == ModelessChange::kOpened && dialog.spec.tool.takeFocus) {
      // The others lose the focus first, the dialogs outside the host included, so that this
      // window ends up as the single focused one.
      for (const auto& other : ModelessDialogs()) other->focused = false;
      dialog.focused = true;
    }
    NoteModelessAction(dialog.handle, kActions[static_cast<int>(change)]);
    return true;
  }
};

bool ParseButton(std::istringstream& in, MouseButton* button) {
  std::string word;
  if (!(in >> word)) return false;
  if (word == "left") {
    *button = MouseButton::kLeft;
  } else if (word == "right") {
    *button = MouseButton::kRight;
  } else if (word == "middle") {
    *button = MouseButton::kMiddle;
  } else {
    return false;
  }
  return true;
}

Event MouseEvent(EventType type, MouseButton button, int x, int y) {
  Event event;
  event.type = type;
  event.button = button;
  event.x = x;
  event.y = y;
  return event;
}

// Parses the part of a script line after the poll number into one or more events, or an answer.
bool ParseScriptEvent(std::istringstream& in, std::vector<Event>* events, ScriptedEvent* answer) {
  // Input words fill events and leave the answer's kind alone; the other words set a kind and add
  // no events. ParseInputScript tells the two apart by that kind.
  std::string what;
  if (!(in >> what)) return false;
  if (what == "tool") {
    answer->kind = ScriptedKind::kTool;
    int control = 0;
    std::string step;
    if (!ReadScriptNumber(in, &answer->windowId) || !ReadScriptNumber(in, &control) ||
        !(in >> step)) {
      return false;
    }
    std::string rest;
    std::getline(in, rest);
    // A tool line names the window, the control and then the step, while ParseDialogSteps wants
    // the step first: "tool 3 12 STEP rest" gives window 3 and the text "STEP 12 rest". A
    // semicolon is refused because the line may hold just one step.
    return rest.find(';') == std::string::npos &&
           ParseDialogSteps(step + " " + std::to_string(control) + rest, &answer->steps) &&
           answer->steps.size() == 1;
  }
  if (what == "type") {
    answer->kind = ScriptedKind::kType;
    std::getline(in, answer->textUtf8);
    // Only leading spaces are cut; those inside and at the end are typed as written. A text of
    // nothing but spaces is refused.
    const std::size_t first = answer->textUtf8.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    answer->textUtf8.erase(0, first);
    return true;
  }
  if (what == "dialog" || what == "modeless") {
    answer->kind = what == "dialog" ? ScriptedKind::kDialog : ScriptedKind::kModeless;
    std::string steps;
    std::getline(in, steps);
    return ParseDialogSteps(steps, &answer->steps);
  }
  int a = 0, b = 0;
  MouseButton button = MouseButton::kLeft;
  if (what == "key" || what == "keydown" || what == "keyup") {
    if (!ReadScriptNumber(in, &a) || a < 0 || a >= kKeyCount) return false;
    // "key" gives a press and a release in the same poll, "keydown" and "keyup" one half each, so
    // a key can be held over several polls.
    if (what != "keyup") events->push_back(KeyEvent(true, a));
    if (what != "keydown") events->push_back(KeyEvent(false, a));
  } else if (what == "move") {
    if (!ReadScriptNumber(in, &a) || !ReadScriptNumber(in, &b)) return false;
    events->push_back(MouseEvent(EventType::kMouseMove, button, a, b));
  } else if (what == "click" || what == "down" || what == "up") {
    if (!ParseButton(in, &button) || !ReadScriptNumber(in, &a) || !ReadScriptNumber(in, &b))
      return false;
    // The pointer is moved first, as a real mouse would have to be. "click" gives move, down and
    // up; "down" stops before the release, and "up" gives the move and the release.
    events->push_back(MouseEvent(EventType::kMouseMove, button, a, b));
    if (what != "up") events->push_back(MouseEvent(EventType::kButtonDown, button, a, b));
    if (what != "down") events->push_back(MouseEvent(EventType::kButtonUp, button, a, b));
  } else if (what == "wheel") {
    if (!ReadScriptNumber(in, &a)) return false;
    Event event;
    event.type = EventType::kWheel;
    event.wheelDelta = a;
    events->push_back(event);
  } else if (what == "focus") {
    std::string onOff;
    if (!(in >> onOff) || (onOff != "on" && onOff != "off")) return false;
    Event event;
    event.type = onOff == "on" ? EventType::kFocusGained : EventType::kFocusLost;
    events->push_back(event);
  } else if (what == "close") {
    Event event;
    event.type = EventType::kClose;
    events->push_back(event);
  } else if (what == "menu") {
    // 0 is allowed and means that the menu is dismissed without a choice.
    if (!ReadScriptNumber(in, &answer->menuId) || answer->menuId < 0) return false;
    answer->kind = ScriptedKind::kMenu;
  } else if (what == "bar") {
    if (!ReadScriptNumber(in, &a) || a <= 0) return false;
    Event open;
    open.type = EventType::kInitMenu;
    Event command;
    command.type = EventType::kMenuCommand;
    command.command = a;
    // Opening comes before the command, so the game can bring its menu up to date before an item
    // is chosen.
    events->push_back(open);
    events->push_back(command);
  } else {
    return false;
  }
  std::string rest;
  // A word left over makes the line fail, so "move 10 20 30" is refused instead of being read as a
  // move to 10, 20.
  return !(in >> rest);
}

// Parses "1,60,120" into poll numbers of 1 or more.
bool ParsePollList(const char* text, std::vector<int>* polls) {
  // Adds to the polls already in the list and may leave some there when it fails. A text without
  // any number fails too.
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::istringstream number(item);
    int poll = 0;
    if (!ReadScriptNumber(number, &poll) || poll < 1) return false;
    polls->push_back(poll);
  }
  return !polls->empty();
}

bool LoadInputScript(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "sunfable: cannot read SUNFABLE_HEADLESS_INPUT file %s\n", path);
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<ScriptedEvent> events;
  std::string error;
  if (!ParseInputScript(text.str(), &events, &error)) {
    std::fprintf(stderr, "sunfable: %s: %s\n", path, error.c_str());
    return false;
  }
  // Nothing is scheduled until the whole file has been read without error, so a bad line leaves no
  // half of a script behind.
  for (const ScriptedEvent& e : events) ScheduleScripted(e);
  return true;
}

}  // namespace

const WindowRecord& Window() { return state.window; }

const StoredFrame& LastFrame() { return state.frame; }

// Points into the kept picture without copying, so a present of another size or a Reset makes the
// view stale.
FrameView LastFrameView() {
  return {state.frame.pixels.data(), state.frame.width, state.frame.height, state.frame.width * 4};
}

void ScheduleEvent(int poll, const Event& event) {
  // Goes after the events of the same poll, which keeps a press ahead of its release. PumpEvents
  // depends on this sorting to find what is due.
  auto after = std::upper_bound(state.scheduled.begin(), state.scheduled.end(), poll,
                                [](int p, const ScriptedEvent& e) { return p < e.poll; });
  ScriptedEvent scripted;
  scripted.poll = poll;
  scripted.event = event;
  state.scheduled.insert(after, scripted);
}

// Keeps the answers in poll order, those of one poll in the order scheduled.
template <typename T>
void InsertByPoll(std::vector<std::pair<int, T>>* scripted, int poll, T answer) {
  auto after = std::upper_bound(scripted->begin(), scripted->end(), poll,
                                [](int p, const auto& e) { return p < e.first; });
  scripted->insert(after, {poll, std::move(answer)});
}

// Sends each kind to its own list, since the lists are used up at different moments: events, texts
// and tool actions by the pump, menu and dialog answers when a box opens.
void ScheduleScripted(const ScriptedEvent& scripted) {
  switch (scripted.kind) {
    case ScriptedKind::kEvent:
      ScheduleEvent(scripted.poll, scripted.event);
      break;
    case ScriptedKind::kMenu:
      InsertByPoll(&state.scriptedMenus, scripted.poll, scripted.menuId);
      break;
    case ScriptedKind::kDialog: {
      DialogAnswer answer;
      answer.steps = scripted.steps;
      InsertByPoll(&state.scriptedDialogs, scripted.poll, answer);
      break;
    }
    case ScriptedKind::kModeless:
      ScheduleModelessSteps(scripted.poll, scripted.steps);
      break;
    case ScriptedKind::kType:
      InsertByPoll(&state.typed, scripted.poll, scripted.textUtf8);
      break;
    case ScriptedKind::kTool:
      for (const DialogStep& step : scripted.steps) {
        ToolAction action;
        action.poll = scripted.poll;
        action.windowId = scripted.windowId;
        action.step = step;
        ScheduleToolAction(action);
      }
      break;
  }
}

void ScheduleModelessSteps(int poll, const std::vector<DialogStep>& steps) {
  InsertByPoll(&state.modelessSteps, poll, steps);
}

void PushEvent(const Event& event) { state.ready.push_back(event); }

int PollCount() { return state.pollCount; }

std::uint32_t LastEventWait() { return state.lastEventWait; }

int EventWaitCount() { return state.eventWaits; }

// A negative count is taken as 0, which means no limit.
void CloseAfterPolls(int n) { state.closeAfter = std::max(n, 0); }

void CloseWhen(bool (*condition)()) { state.closeWhen = condition; }

bool ParseInputScript(std::string_view text, std::vector<ScriptedEvent>* events,
                      std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    std::istringstream in(line);
    std::string first;
    // Blank lines and those starting with # are skipped but still counted, so the number in an
    // error matches the file.
    if (!(in >> first) || first[0] == '#') continue;
    std::istringstream pollText(first);
    int poll = 0;
    std::vector<Event> parsed;
    ScriptedEvent answer;
    // On failure the events of the earlier lines stay in the output; callers should use it only
    // after a true result.
    if (!ReadScriptNumber(pollText, &poll) || poll < 1 || !ParseScriptEvent(in, &parsed, &answer)) {
      *error = "line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
      return false;
    }
    answer.poll = poll;
    // A line adds either this one answer or its input events, not both.
    if (answer.kind != ScriptedKind::kEvent) events->push_back(std::move(answer));
    for (const Event& event : parsed) {
      ScriptedEvent scripted;
      scripted.poll = poll;
      scripted.event = event;
      events->push_back(scripted);
    }
  }
  return true;
}

void SetCapture(const std::string& dir, const std::vector<int>& polls) {
  state.captureDir = dir;
  state.capturePolls = polls;
}

std::string CapturePath(const std::string& dir, int poll) {
  char name[32];
  // Poll 7 gives frame00007.png, so names sort in poll order up to 99999. Longer numbers take more
  // digits, and the buffer has room for any int.
  std::snprintf(name, sizeof name, "frame%05d.png", poll);
  return dir + "/" + name;
}

const std::vector<RecordedMessageBox>& MessageBoxes() { return state.boxes; }

void QueueMessageBoxAnswer(MessageBoxAnswer answer) { state.answers.push_back(answer); }

// Shares the queue with real answers, so failures and answers come up in the order they were
// queued.
void QueueMessageBoxFailure() { state.answers.push_back(std::nullopt); }

void LeaveNextMessageBoxUnanswered(void (*whileWaiting)()) { state.unanswered = whileWaiting; }

// Changes the desktop and the mode in force silently, keeping the depth; no event is queued and no
// window is resized. ChangeDisplayFromOutside is the call that the game hears.
void SetDesktopSize(int width, int height) {
  state.desktop = {width, height};
  state.displayMode.width = width;
  state.displayMode.height = height;
}

void SetDisplayModes(const std::vector<DisplayMode>& modes) { state.displayModes = modes; }

void FailDisplayChanges(int count) { state.displayFailures = count; }

void KeepSizeInFullScreen(bool keep) { state.fullScreenKeepsSize = keep; }

int DisplayRequestCount() { return state.displayRequests; }

void ChangeDisplayFromOutside(int width, int height) {
  state.desktop = {width, height};
  TakeDisplayMode({width, height, state.displayMode.bitsPerPixel});
}

void SetUsableDisplayArea(const ScreenArea& area) { state.usableArea = area; }

const std::string& ClipboardText() { return state.clipboardUtf8; }

void FailClipboard(bool fail) { state.clipboardFails = fail; }

const GpuRecord& Gpu() { return state.gpu; }

void FailGpuCreate(const std::string& reason) { state.gpuCreateFailure = reason; }

void LoseGpuDevice() {
  // Just an existing device can be lost; the flag shows at the next draw or present.
  if (state.gpu.created) state.gpu.lost = true;
}

const std::vector<DialogSpec>& Dialogs() { return state.dialogs; }
const std::vector<DialogSpec>& EndedDialogs() { return state.endedDialogs; }

void QueueDialogAnswer(const DialogAnswer& answer) { state.dialogAnswers.push_back(answer); }

const std::vector<std::string>& UiScriptErrors() { return state.scriptErrors; }

const std::vector<RecordedMenu>& Menus() { return state.menus; }

int MenuBarKeyboardOpens() { return state.menuBarKeyboardOpens; }

void QueueMenuAnswer(int id) { state.menuAnswers.push_back(id); }

const std::vector<ModelessRecord>& ModelessLog() { return state.modelessLog; }

const ToolHostRecord& ToolHost() { return state.host; }

void SetToolHostFocus(bool focused) { state.host.focused = focused && state.host.open; }

void SetToolHostCursor(Point cursor) { state.host.cursor = cursor; }

void RequestToolHostClose() { state.hostCloseRequested = true; }

// Returns copies and includes hidden windows, which the lookup for tool actions passes over.
std::vector<DialogSpec> ToolWindows() {
  std::vector<DialogSpec> windows;
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->spec.tool.inHost) windows.push_back(RecordedDialog(dialog->spec));
  }
  return windows;
}

void ScheduleToolAction(const ToolAction& action) { state.toolActions.push_back(action); }

const std::vector<ToolAction>& PendingToolActions() { return state.toolActions; }

void SetGlyphScript(const GlyphScript& script) { state.glyphScript = script; }

void ClearGlyphScript() { state.glyphScript.reset(); }

const GlyphScript* ActiveGlyphScript() { return state.glyphScript ? &*state.glyphScript : nullptr; }

// Assigns to the same object, so references handed out by accessors such as Window stay valid and
// show the fresh values. The dialog toolkit, text fields and audio hold state of their own and are
// cleared separately.
void Reset() {
  state = State{};
  ResetDialogToolkit();
  ResetTextFields();
  ResetAudio();
}

// Stops at the first bad value and returns false, leaving the settings read before it in force.
bool ConfigureFromEnvironment() {
  if (const char* frames = std::getenv("SUNFABLE_HEADLESS_FRAMES")) {
    std::istringstream in(frames);
    int n = 0;
    if (!ReadScriptNumber(in, &n) || n < 1) {
      std::fprintf(stderr, "sunfable: SUNFABLE_HEADLESS_FRAMES must be a number of 1 or more\n");
      return false;
    }
    CloseAfterPolls(n);
  }
  if (const char* step = std::getenv("SUNFABLE_HEADLESS_CLOCK_STEP")) {
    std::istringstream in(step);
    int ms = 0;
    if (!ReadScriptNumber(in, &ms) || ms < 0 || ms > 1000) {
      std::fprintf(stderr, "sunfable: SUNFABLE_HEADLESS_CLOCK_STEP must be 0 to 1000 ms\n");
      return false;
    }
    SetVirtualTimeStepPerRead(static_cast<uint32_t>(ms));
  }
  if (const char* input = std::getenv("SUNFABLE_HEADLESS_INPUT")) {
    if (!LoadInputScript(input)) return false;
  }
  // An empty value counts as unset here, as it does for the capture folder below.
  if (const char* wav = std::getenv("SUNFABLE_AUDIO_CAPTURE"); wav != nullptr && *wav != '\0') {
    SetAudioCaptureFile(wav);
  } else {
    KeepAudioCapture(false);
  }
  if (const char* at = std::getenv("SUNFABLE_CAPTURE_AT")) {
    std::vector<int> polls;
    if (!ParsePollList(at, &polls)) {
      std::fprintf(stderr, "sunfable: SUNFABLE_CAPTURE_AT must list poll numbers (1,60,...)\n");
      return false;
    }
    const char* dir = std::getenv("SUNFABLE_CAPTURE");
    // The folder is read only when poll numbers are given; without one, pictures go to the current
    // directory.
    SetCapture(dir != nullptr && dir[0] != '\0' ? dir : ".", polls);
  }
  return true;
}

}  // namespace sf::platform::headless

namespace sf::platform {

VideoBackend& HeadlessVideo() {
  // Built on the first call and shared by all callers.
  static headless::Video video;
  return video;
}

}  // namespace sf::platform
