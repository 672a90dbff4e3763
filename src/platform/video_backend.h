// Internal to src/platform: what each back end (SDL, headless) does for the main window, its
// events, presentation and message boxes. window.cpp, events.cpp, present.cpp and ui.cpp route
// every call to the active back end.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/gpu_present.h"
#include "platform/input.h"
#include "platform/present.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sf::platform {

// Marks that the main window presented a frame (window.cpp keeps the mark).
void NoteFrameShown();

// A modeless dialog of ui.h as the toolkit keeps it (ui.cpp owns the table).
struct ModelessDialog {
  ModelessHandle handle = 0;
  DialogSpec spec;
  DialogChange onChange;
  bool shown = true;
  bool focused = false;  // it holds the keyboard focus
  bool centre = false;   // to be centred at its next drawing
};
enum class ModelessChange { kOpened, kShown, kHidden, kCentred, kClosed };
// The open modeless dialogs, in the order they were opened, and the one of a handle (or null).
const std::vector<std::unique_ptr<ModelessDialog>>& ModelessDialogs();
ModelessDialog* FindModeless(ModelessHandle handle);
// Whether the menu bar is set and shown.
bool MenuBarShownNow();
// Counts the changes of the menu bar: its items, or whether it is set or shown.
std::uint32_t MenuBarChanges();
// The end of a dialog that EndDialog ended with result.
DialogEnd EndOfResult(int result);
// Whether an edit whose text is sjisLength bytes long takes one more character; *sjis gets its
// Shift-JIS form.
bool EditTakesCharacter(const DialogControl& edit, std::string_view utf8Character,
                        std::size_t sjisLength, std::string* sjis);
// Hands the event to the handler, when there is one.
void NotifyDialog(DialogSpec& dialog, const DialogChange& onChange, const DialogEvent& event);
// A row of a list view (or an item of a list box) chosen as a click would: only that row, the
// range from the focused row (Shift) or that row toggled (Ctrl); each row whose state changed is
// heard as kItemChanged, a list box's new choice as kChanged. With a row-state source the
// owner keeps the states; otherwise rowStates does.
enum class SelectMode { kOnly, kRange, kToggle };
void SelectListRow(DialogSpec& dialog, DialogControl& list, int row, SelectMode mode,
                   const DialogChange& onChange);
// Flips a list view row's check box, heard as kItemChanged.
void ToggleListRowCheck(DialogSpec& dialog, DialogControl& list, int row,
                        const DialogChange& onChange);
// A button pressed: heard as kPressed; then, unless the handler ended the dialog, buttons 1 and
// 2 end it. A check box or radio pressed changes its value, heard as kChanged.
void PressDialogControl(DialogSpec& dialog, DialogControl& control, const DialogChange& onChange);
// The button Enter presses: the focused control when it is a button (the dialog's starting focus
// while the back end knows of none), else the default button; 0 for none.
int EnterButton(const DialogSpec& dialog, int focusedId);
// The bytes of the UTF-8 character that starts with lead (1 for a stray byte).
std::size_t Utf8CharacterLength(unsigned char lead);
// Tells the failure reporter of ui.h (stderr without one) that a menu, dialog or the host could
// not be shown.
void ReportToolkitFailure(std::string_view captionSjis, const std::string& reason);
// Where the debug window host opens: beside the main window, which stays where it stands, where
// a side of the usable area leaves room for its least width or else kToolHostBesideWidth (the
// wider side); else the main window moves to the area's left edge (*mainWindow changed) and the
// host takes the rest of the area beside it, so that it never covers the game.
Rect ToolHostPlacement(const ScreenArea& usable, Rect* mainWindow);
// Forgets the menu bar and every modeless dialog (a headless reset).
void ResetDialogToolkit();

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;

  virtual bool CreateWindow(int width, int height, std::string_view titleSjis) = 0;
  virtual void DestroyWindow() = 0;
  virtual bool WindowExists() const = 0;
  virtual void ShowWindow(bool show) = 0;
  virtual void SetTitle(std::string_view titleSjis) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual bool IsFullScreen() const = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void Minimise() = 0;
  virtual std::vector<DisplayMode> DisplayModes() const = 0;
  virtual DisplayMode CurrentDisplayMode() const = 0;
  // width x height, or the display's own mode for 0 x 0.
  virtual bool RequestDisplayMode(int width, int height) = 0;
  virtual WindowSize ClientSize() const = 0;
  virtual WindowSize ShownClientSize() const = 0;
  virtual WindowSize DesktopSize() const = 0;
  virtual ScreenArea UsableDisplayArea() const = 0;
  // False when the text could not be stored; the clipboard then keeps what it held.
  virtual bool SetClipboardText(const std::string& utf8) = 0;
  virtual bool IsFocused() const = 0;
  // Raises the window and gives it the keyboard focus (taking it from the debug window host).
  virtual void Focus() = 0;
  virtual bool IsMinimised() const = 0;
  virtual Point WindowPosition() const = 0;
  virtual void MoveWindow(int x, int y) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual Point CursorPosition() const = 0;
  virtual bool WarpCursor(int x, int y) = 0;
  // A cursor from 32 x 32 pixels of 0xAARRGGBB (null when refused), shown (null: the system
  // arrow) and freed.
  virtual void* CreateCursor(const std::uint32_t* pixels, int hotX, int hotY) = 0;
  virtual void SetCursor(void* cursor) = 0;
  virtual void FreeCursor(void* cursor) = 0;
  // Keeps the pointer inside the client rectangle (null: free); false when refused.
  virtual bool ConfineCursor(const Rect* client) = 0;

  virtual void PumpEvents() = 0;
  // Waits up to ms or until an event arrives; without a window system to wait on, it sleeps.
  virtual void WaitForEvents(uint32_t ms);
  virtual bool PollEvent(Event* event) = 0;

  // Takes the dirty rectangles of the frame into the kept picture and shows its source part over
  // target (client coordinates, source within the frame); the rest of the client area is black.
  virtual bool Present(const FrameView& frame, std::span<const Rect> dirty, const Rect& source,
                       const Rect& target) = 0;

  // The GPU presenter of gpu_present.h; the record's source and target arrive cut to the frame.
  virtual bool GpuCreate(int width, int height, std::string* error) = 0;
  virtual int GpuDraw(const GpuDrawRecord& record, GpuFilter filter) = 0;
  virtual int GpuPresent() = 0;
  virtual void GpuFree() = 0;
  virtual bool ReadBackClient(std::vector<std::uint8_t>* pixels, int* width, int* height) = 0;

  // The answer, or nothing when the box could not be shown (*error then says why).
  virtual std::optional<MessageBoxAnswer> MessageBox(MessageBoxOwner owner,
                                                     std::string_view textSjis,
                                                     std::string_view captionSjis,
                                                     MessageBoxKind kind, std::string* error) = 0;
  // How the dialog ended, or nothing when it could not be shown (*error then says why).
  virtual std::optional<DialogEnd> RunDialog(DialogSpec* dialog, const DialogChange& onChange,
                                             std::string* error) = 0;
  // The chosen id (0: dismissed), or nothing when the menu could not be shown.
  virtual std::optional<int> PopupMenu(const Menu& menu, Point clientPosition,
                                       std::string* error) = 0;
  // The height the menu bar takes while it shows.
  virtual int MenuBarPixels() const = 0;
  // Opens the shown menu bar's first popup for the keyboard and queues kInitMenu.
  virtual void OpenMenuBarByKeyboard() = 0;
  // Hears of a modeless dialog opened, shown, hidden, centred or closed; an open that cannot be
  // made returns false with the reason.
  virtual bool NoteModeless(ModelessDialog& dialog, ModelessChange change, std::string* error) = 0;

  // The debug window host of tool_ui.h.
  virtual bool OpenToolHost(std::string* error) = 0;
  virtual void CloseToolHost() = 0;
  virtual bool ToolHostOpen() const = 0;
  virtual Rect ToolHostScreenRect() const = 0;
  virtual bool ToolHostFocused() const = 0;
  virtual Point ToolHostCursor() const = 0;
};

// The back end that ActiveBackend() names.
VideoBackend& ActiveVideo();

// Each back end's single instance.
VideoBackend& SdlVideo();
VideoBackend& HeadlessVideo();

// Keeps the key state of input.h in step with an event taken from a back end.
void NoteInputEvent(const Event& event);
// A key taken by a text field or a dialog: the key state still hears the modifiers both ways and
// every release, so that it stays true for the game.
void NoteKeyTakenElsewhere(const Event& event);
// Sets a lock key's toggle as the system reports it.
void SetKeyToggled(int vk, bool on);
// Forgets all held keys and toggles.
void ResetInputState();

}  // namespace sf::platform
