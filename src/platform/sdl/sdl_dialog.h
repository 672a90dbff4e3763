// The dialog toolkit of the SDL back end: one Dear ImGui layer over the main window for the run,
// which draws the menu bar and the modeless dialogs at every present and runs the modal dialogs
// and popup menus in loops of their own.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/ui.h"

struct ImGuiContext;

namespace sf::platform {

struct DialogUiState;
struct ModelessDialog;

class SdlUiLayer {
 public:
  SdlUiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~SdlUiLayer();
  SdlUiLayer(const SdlUiLayer&) = delete;
  SdlUiLayer& operator=(const SdlUiLayer&) = delete;

  // Starts Dear ImGui and builds the font atlas on first use; false with the reason otherwise.
  bool Start(std::string* error);
  // Whether there is anything over the game: the menu bar or a shown modeless dialog.
  bool HasOverlay() const;
  // Hears an event of the main window; true when it landed on the layer, so that the game does
  // not hear it. Opening the menu bar adds kInitMenu to *events.
  bool TakeEvent(const SDL_Event& sdl, std::deque<Event>* events);
  // Draws the menu bar and the modeless dialogs over the picture the renderer holds; a choice
  // from the bar adds kMenuCommand to *events.
  void DrawOverlay(std::deque<Event>* events);
  // Runs a modal dialog or a popup menu over drawPicture until it ends.
  std::optional<DialogEnd> RunModal(const std::function<void()>& drawPicture, DialogSpec* dialog,
                                    const DialogChange& onChange, std::string* error);
  std::optional<int> RunPopup(const std::function<void()>& drawPicture, const Menu& menu,
                              Point position, std::string* error);
  // Forgets what the layer kept for a closed modeless dialog.
  void ForgetModeless(ModelessHandle handle);
  static int MenuBarPixels();

 private:
  void RenderDrawData();
  void DrawModelessDialogs(bool disabled);
  void DrawMenuBar(bool disabled, std::deque<Event>* events);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  ImGuiContext* context_ = nullptr;
  SDL_Texture* atlas_ = nullptr;
  bool platformStarted_ = false;
  std::string startError_;
  std::uint32_t lastTick_ = 0;
  bool barPopupOpen_ = false;
  std::map<ModelessHandle, std::unique_ptr<DialogUiState>> modelessStates_;
  std::deque<std::pair<int, bool>> overlayKeys_;  // keys for the focused modeless dialog
};

}  // namespace sf::platform
