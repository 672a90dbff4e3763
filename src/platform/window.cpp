/*
 * Gives the game free functions for its one main window, most of them handing the call straight to
 * the active VideoBackend. What the back end isn't asked for is kept in file-level variables: the
 * cursor count, the frame flag, the game cursors by id and the confinement rectangle.
 * CreateMainWindow resets the state that belongs to one window, while the game cursors stay until
 * DestroyGameCursor. Nothing here locks that state.
 */
#include "platform/window.h"

#include <array>
#include <map>

#include "platform/text_encoding.h"
#include "platform/video_backend.h"

namespace sf::platform {
namespace {

int cursorCount = 0;
bool frameShown = false;

constexpr int kCursorPixels = kGameCursorSize * kGameCursorSize;

struct GameCursor {
  std::array<std::uint32_t, kCursorPixels> pixels{};
  int hotX = 0;
  int hotY = 0;
  void* handle = nullptr;
};
// Each entry holds a back end handle that DestroyGameCursor must free before erasing it. Ids count
// up and are not handed out again, so an old id can't name a newer cursor.
std::map<int, GameCursor> gameCursors;
int nextCursorId = 1;
int currentCursor = 0;
bool confined = false;
Rect confinement;

int MakeCursor(GameCursor cursor) {
  cursor.handle = ActiveVideo().CreateCursor(cursor.pixels.data(), cursor.hotX, cursor.hotY);
  // A refused cursor uses up no id and leaves no entry; the 0 goes back to the caller.
  if (cursor.handle == nullptr) return 0;
  const int id = nextCursorId++;
  gameCursors.emplace(id, cursor);
  return id;
}

}  // namespace

bool CreateMainWindow(int width, int height, std::string_view titleSjis) {
  VideoBackend& video = ActiveVideo();
  // An existing window stops the test before CreateWindow, and either failure returns before the
  // state below is touched.
  if (video.WindowExists() || !video.CreateWindow(width, height, titleSjis)) return false;
  cursorCount = 0;
  frameShown = false;
  currentCursor = 0;
  confined = false;
  ResetInputState();
  video.SetCursorVisible(true);
  return true;
}

void DestroyMainWindow() { ActiveVideo().DestroyWindow(); }

bool MainWindowExists() { return ActiveVideo().WindowExists(); }

bool MainWindowShowedFrame() { return frameShown; }

void NoteFrameShown() { frameShown = true; }

void ShowMainWindow(bool show) { ActiveVideo().ShowWindow(show); }

void SetMainWindowTitle(std::string_view titleSjis) { ActiveVideo().SetTitle(titleSjis); }

void SetFullScreen(bool on) { ActiveVideo().SetFullScreen(on); }

bool IsFullScreen() { return ActiveVideo().IsFullScreen(); }

void SetClientSize(int width, int height) {
  if (width > 0 && height > 0) ActiveVideo().SetClientSize(width, height);
}

void MinimiseMainWindow() { ActiveVideo().Minimise(); }

std::vector<DisplayMode> GetDisplayModes() { return ActiveVideo().DisplayModes(); }

DisplayMode GetCurrentDisplayMode() { return ActiveVideo().CurrentDisplayMode(); }

bool RequestDisplayMode(int width, int height) {
  // 0 x 0 must get through, as it asks for the display's own mode; negative sizes stop here.
  if (width < 0 || height < 0) return false;
  return ActiveVideo().RequestDisplayMode(width, height);
}

WindowSize GetClientSize() { return ActiveVideo().ClientSize(); }

WindowSize GetShownClientSize() { return ActiveVideo().ShownClientSize(); }

WindowSize GetDesktopSize() { return ActiveVideo().DesktopSize(); }

ScreenArea GetUsableDisplayArea() { return ActiveVideo().UsableDisplayArea(); }

bool SetClipboardTextSjis(std::string_view textSjis) {
  return ActiveVideo().SetClipboardText(SjisToUtf8(textSjis));
}

bool IsMainWindowFocused() { return ActiveVideo().IsFocused(); }

void FocusMainWindow() { ActiveVideo().Focus(); }

bool IsMainWindowMinimised() { return ActiveVideo().IsMinimised(); }

Point GetMainWindowPosition() { return ActiveVideo().WindowPosition(); }

void MoveMainWindow(int x, int y) { ActiveVideo().MoveWindow(x, y); }

int ShowCursor(bool show) {
  // The count has no limits, so calls must pair up: from 0, two hides give -2, and one show gives
  // -1, still hidden.
  cursorCount += show ? 1 : -1;
  ActiveVideo().SetCursorVisible(cursorCount >= 0);
  return cursorCount;
}

bool IsCursorVisible() { return cursorCount >= 0; }

int CreateGameCursor(std::span<const std::uint32_t> pixels, int hotX, int hotY) {
  // Exactly 32 * 32 = 1024 pixels are needed, or the copy below would overrun the array or leave
  // it part filled.
  if (pixels.size() != kCursorPixels) return 0;
  GameCursor cursor;
  std::copy(pixels.begin(), pixels.end(), cursor.pixels.begin());
  cursor.hotX = hotX;
  cursor.hotY = hotY;
  return MakeCursor(cursor);
}

int CreateGameCursorFromMasks(std::span<const std::uint8_t> andMask,
                              std::span<const std::uint8_t> monoMask, int hotX, int hotY) {
  constexpr size_t kMaskBytes = kCursorPixels / 8;
  if (andMask.size() != kMaskBytes || monoMask.size() != kMaskBytes) return 0;
  GameCursor cursor;
  for (int i = 0; i < kCursorPixels; ++i) {
    // Pixel 37 is row 1, column 5: byte 37 / 8 = 4 starts row 1, and 0x80 >> 5 = 0x04 picks its
    // sixth bit from the left.
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (i & 7));
    // A skipped pixel keeps its initial 0, which is alpha 0, whatever its monochrome bit says.
    if ((andMask[i / 8] & bit) != 0) continue;
    cursor.pixels[i] = (monoMask[i / 8] & bit) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  cursor.hotX = hotX;
  cursor.hotY = hotY;
  return MakeCursor(cursor);
}

void DestroyGameCursor(int id) {
  const auto it = gameCursors.find(id);
  if (it == gameCursors.end()) return;
  // The cursor in use is swapped for the system arrow before its handle is freed. SetGameCursor
  // doesn't change the map, so the iterator stays valid.
  if (currentCursor == id) SetGameCursor(0);
  ActiveVideo().FreeCursor(it->second.handle);
  gameCursors.erase(it);
}

void SetGameCursor(int id) {
  const auto it = gameCursors.find(id);
  currentCursor = it == gameCursors.end() ? 0 : id;
  ActiveVideo().SetCursor(it == gameCursors.end() ? nullptr : it->second.handle);
}

int CurrentGameCursor() { return currentCursor; }

bool GetGameCursorImage(int id, std::vector<std::uint32_t>* pixels, int* hotX, int* hotY) {
  const auto it = gameCursors.find(id);
  if (it == gameCursors.end()) return false;
  pixels->assign(it->second.pixels.begin(), it->second.pixels.end());
  *hotX = it->second.hotX;
  *hotY = it->second.hotY;
  return true;
}

bool ConfineCursor(const Rect& client) {
  // On refusal the record keeps the earlier confinement.
  if (client.Empty() || !ActiveVideo().ConfineCursor(&client)) return false;
  confined = true;
  confinement = client;
  return true;
}

void ReleaseCursorConfinement() {
  if (confined) ActiveVideo().ConfineCursor(nullptr);
  confined = false;
}

bool GetCursorConfinement(Rect* client) {
  // Without a confinement the caller's rectangle is left as it was.
  if (confined) *client = confinement;
  return confined;
}

}  // namespace sf::platform
