// The program run as a player meets it: the SDL back end in an X server of the test's own (Xvfb
// on a display it picks free), driven through the XTest extension, its windows' pixels read back
// from the server.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/game_folder.h"

// Xlib's display, declared here so that its macros stay out of the tests.
struct _XDisplay;

namespace sf::test {

// A top-level window on the display: its place on the screen and its title (UTF-8).
struct XWindowInfo {
  unsigned long id = 0;  // the X window
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
};

// Pixels of a screen area, 0xRRGGBB, row by row.
struct XPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // Pixels that differ from another picture of the same size.
  int DifferingPixels(const XPicture& other) const;
  // Pixels of a colour within tolerance on each channel.
  int CountColour(std::uint32_t rgb, int tolerance) const;
  // Writes the picture as a PPM file, for a person to look at when a test fails.
  void Save(const std::string& path) const;
};

class XSession {
 public:
  // Starts Xvfb with a screen of this size; Ok() says whether it runs.
  XSession(int width, int height);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return display_ != nullptr; }
  // What the X server wrote, for the message of a test it failed.
  std::string ServerOutput() const;
  // Starts a small window manager on the display, for what only a managed window does (full
  // screen); false when it cannot run. The tests run without one otherwise.
  bool StartWindowManager();
  // What the window manager wrote, for the message of a test it failed.
  std::string ManagerOutput() const;
  std::string DisplayName() const { return ":" + std::to_string(number_); }

  // Runs the program on the game folder with the switches; its output goes to the folder's
  // "run/output.txt". More environment entries ("NAME=value") may be given.
  bool StartProgram(const GameFolder& game, const std::vector<std::string>& switches,
                    const std::vector<std::string>& environment = {});
  bool ProgramRunning();
  // Asks the program to end (SIGTERM) and waits: its exit status, or -1 when it was killed by
  // a signal or had to be.
  int StopProgram();
  // The exit status after the program ended by itself within ms, -1 otherwise.
  int WaitForExit(int ms);
  std::string ProgramOutput() const;

  // The mapped top-level windows, in stacking order from the bottom; a window manager's frame
  // stands for the client window inside it.
  std::vector<XWindowInfo> Windows();
  // Waits for a window whose title holds the text; false when none came within ms.
  bool WaitForWindow(const std::string& titlePart, int ms, XWindowInfo* found);

  // Gives the window the keyboard focus, as a window manager does on a click.
  void Focus(const XWindowInfo& window);
  // Asks the window to close, as a window manager does for its close button.
  void Close(const XWindowInfo& window);

  XPicture Grab(int x, int y, int width, int height);
  XPicture GrabWindow(const XWindowInfo& window) {
    return Grab(window.x, window.y, window.width, window.height);
  }

  // The player's hands, at screen coordinates.
  void MoveTo(int x, int y);
  void Click(int button, int holdMs = 80);
  // Moves the pointer to (x, y) and presses there at once, so that the program reads the motion
  // and the press in one go, as after a quick flick of the mouse; then releases after holdMs.
  void ClickAt(int x, int y, int button, int holdMs = 80);
  void Press(int button);
  void Release(int button);
  // A key by its keysym, with modifiers (keysyms) held around it.
  void Key(unsigned long keysym, const std::vector<unsigned long>& held = {}, int holdMs = 40);
  // Types UTF-8 text a character at a time, each as the committed text of a key.
  void Type(const std::string& utf8);

  // Polls the condition every 25 ms for up to ms; true when it held.
  static bool WaitFor(const std::function<bool()>& condition, int ms);
  static void Sleep(int ms);

 private:
  std::vector<XWindowInfo> ListWindows();
  void KeyCode(unsigned keycode, const std::vector<unsigned long>& held, int holdMs);

  pid_t server_ = -1;
  pid_t program_ = -1;
  pid_t manager_ = -1;
  int number_ = -1;
  _XDisplay* display_ = nullptr;
  std::string logFolder_;  // the server's and the window manager's output
  std::string outputPath_;
};

}  // namespace sf::test
