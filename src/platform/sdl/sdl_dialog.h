// The dialog toolkit of the SDL back end: one Dear ImGui layer over the main window for the run,
// which draws the menu bar and the modeless dialogs at every present and runs the modal dialogs
// and popup menus in loops of their own; and the debug window host, a second window with a
// Dear ImGui context of its own that shares the font atlas.
#pragma once

#include <SDL.h>

#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace sf::platform {

struct DialogUiState;
struct ImGuiSurface;

// A key pressed or released on a dialog's focused control.
struct DialogKey {
  int vk = 0;
  bool down = true;
  bool repeat = false;
};

class SdlUiLayer {
 public:
  SdlUiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~SdlUiLayer();
  SdlUiLayer(const SdlUiLayer&) = delete;
  SdlUiLayer& operator=(const SdlUiLayer&) = delete;

  // Starts Dear ImGui over the main window on first use; false with the reason otherwise.
  bool Start(std::string* error);
  // Whether there is anything over the game: the menu bar or a shown modeless dialog.
  bool HasOverlay() const;
  // Whether the layer draws over the picture: a dialog, a text field, a popup of the bar, or the
  // bar itself when it lies over the picture.
  bool CoversPicture(bool barOverPicture) const;
  // Whether the main window's layer needs frames of its own while the game presents none: a
  // dialog or a text field is up, or the player is acting on the menu bar.
  bool WantsFrames() const;
  // Hears an event of the main window; true when it landed on the layer, so that the game does
  // not hear it. Opening the menu bar adds kInitMenu to *events.
  bool TakeEvent(const SDL_Event& sdl, std::deque<Event>* events);
  // Draws the text fields, the menu bar and the modeless dialogs over the picture the renderer
  // holds; a choice from the bar adds kMenuCommand to *events. Then draws the host, when it is
  // open. surfaceKept: the window's surface still holds what the last drawing left, so that a
  // bar at rest, alone, is left as it stands.
  void DrawOverlay(std::deque<Event>* events, bool surfaceKept);
  // Runs a modal dialog (over drawPicture, or in the host) or a popup menu until it ends.
  std::optional<DialogEnd> RunModal(const std::function<void()>& drawPicture, DialogSpec* dialog,
                                    const DialogChange& onChange, std::string* error);
  std::optional<int> RunPopup(const std::function<void()>& drawPicture, const Menu& menu,
                              Point position, std::string* error);
  // Forgets what the layer kept for a closed modeless dialog.
  void ForgetModeless(ModelessHandle handle);
  // The menu bar's first popup opens at the next drawing, for the keyboard.
  void OpenMenuBarByKeyboard() { barKeyboardOpen_ = true; }
  static int MenuBarPixels();
  // The window's rows above the client area (the menu bar's in a window): the game's client
  // coordinates of text fields and menus lie below them.
  void SetClientTop(int rows) { clientTop_ = rows; }

  // The debug window host.
  bool OpenHost(const Rect& place, const std::string& titleUtf8, std::string* error);
  void CloseHost();
  void SetHostTitle(const std::string& titleUtf8);
  bool HostOpen() const { return host_ != nullptr; }
  Rect HostRect() const;
  bool HostFocused() const { return host_ != nullptr && hostFocused_; }
  Point HostCursor() const { return hostCursor_; }
  // Takes an event of the host's window (true), so that the main window never hears it; a close
  // request of the host adds kToolHostClose to *events.
  bool TakeHostEvent(const SDL_Event& sdl, std::deque<Event>* events);
  // Draws and presents the host's windows when they have something new (tool_ui.h).
  void DrawHost();
  // Whether the host is shown and has something new to draw.
  bool HostWantsFrame() const;

 private:
  // A key for the focused dialog or the bar's open menu.
  void TakeOverlayKey(const SDL_Event& sdl);
  // Whether the overlay takes a press or release (placed by the event's own point).
  bool ButtonOverOverlay(const SDL_MouseButtonEvent& button) const;
  // Draws the modeless dialogs of the main window or the host; what the player did waits for
  // RunModelessActions, after the frame has ended, since it may run a modal dialog's frames.
  void DrawModelessDialogs(bool inHost, bool disabled);
  void RunModelessActions();
  void DrawTextFields(bool disabled);
  // An event for a text field: whether it is taken; nothing when it is not a field's.
  std::optional<bool> TakeFieldEvent(const SDL_Event& sdl);
  // Whether the menu bar has the keyboard: from F10 or Alt until it lets go, while one of its
  // popups is open or the keyboard highlights one of its labels.
  bool BarHasKeyboard() const { return barKeyboardOpen_ || barPopupOpen_ || barNavigated_; }
  // A key while the bar has the keyboard: its presses are the bar's, and so are their releases
  // even after it let go; the release of a key the game saw pressed is still the game's. Nothing
  // when the bar has no say in it.
  std::optional<bool> TakeBarKey(bool down, int vk);
  // The desktop's text input runs while a dialog may be typed into or a field has the focus with
  // the input method open, its composition placed at that field.
  void SyncTextInput(bool modal);
  void DrawMenuBar(bool disabled, std::deque<Event>* events);
  std::optional<DialogEnd> RunModalInHost(DialogSpec* dialog, const DialogChange& onChange,
                                          std::string* error);

  std::unique_ptr<ImGuiSurface> main_;
  std::unique_ptr<ImGuiSurface> host_;
  bool hostFocused_ = false;
  Point hostCursor_;
  int overlayOwedFrames_ = 0;  // frames still to draw after an event reached the layer
  std::uint32_t lastTick_ = 0;
  std::uint32_t lastHostTick_ = 0;
  int clientTop_ = 0;
  bool barPopupOpen_ = false;
  bool barKeyboardOpen_ = false;
  bool barNavigated_ = false;       // the keyboard highlights a label of the bar
  std::uint32_t barDrawn_ = 0;      // the bar's changes as last drawn
  std::bitset<kKeyCount> barKeys_;  // keys whose press the bar took
  std::map<ModelessHandle, std::unique_ptr<DialogUiState>> modelessStates_;
  int activeField_ = 0;                 // the text field whose edit Dear ImGui holds active
  std::deque<DialogKey> overlayKeys_;   // keys for the focused modeless dialog
  std::deque<DialogKey> hostKeys_;      // keys for the host's focused window
  std::vector<std::string> hostDrops_;  // paths dropped on the host
  std::vector<std::pair<ModelessHandle, std::vector<std::function<void()>>>> modelessActions_;
};

}  // namespace sf::platform
