// The demo in a real window, as the real-window tests share it: the program started on a copy of
// the demo under an X server of the test's own, and what the tests look for in its pictures.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "real_window/x_session.h"
#include "support/game_folder.h"

namespace sf::test {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Rows of the demo's system menu, from the menu's top (the pointer where it opened).
constexpr int kMenuSave = 86;
constexpr int kMenuLoad = 108;
constexpr int kMenuScreenMode = 156;
constexpr int kMenuVolume = 178;

// The slider grab of the dialogs' colours, and the edit box's background in the demo.
constexpr std::uint32_t kSliderGrab = 0x3D85E0;
constexpr std::uint32_t kSliderGrabHeld = 0x4296FA;
constexpr std::uint32_t kNameBoxBack = 0x182870;
constexpr std::uint32_t kMenuEdge = 0x42424A;

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: none
  bool Empty() const { return right < left; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The bounding box of a colour's pixels in a column band of the picture.
inline Box FindColour(const XPicture& picture, std::uint32_t rgb, int tolerance, int fromX = 0,
                      int toX = -1) {
  Box box{picture.width, picture.height, -1, -1};
  if (toX < 0) toX = picture.width;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = fromX; x < toX; ++x) {
      const std::uint32_t p = picture.At(x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) {
        near &= std::abs(static_cast<int>((p >> shift) & 0xFF) -
                         static_cast<int>((rgb >> shift) & 0xFF)) <= tolerance;
      }
      if (!near) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class DemoWindow : public testing::Test {
 protected:
  explicit DemoWindow(int screenWidth = kScreenWidth, int screenHeight = kScreenHeight)
      : x_(screenWidth, screenHeight) {}

  // ownKeys: lines added to the end of the copy's Gameexe.ini, where they take over the demo's.
  void StartDemo(const std::vector<std::string>& environment = {},
                 const std::string& debugSwitch = "/DEBUGOFF", const std::string& ownKeys = "") {
    ASSERT_TRUE(x_.Ok()) << x_.ServerOutput();
    std::filesystem::copy(SUNFABLE_DEMO_DIR, game_.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    if (!ownKeys.empty()) {
      std::ofstream(game_.PathOf("Gameexe.ini"), std::ios::app) << "\n" << ownKeys << "\n";
    }
    ASSERT_TRUE(x_.StartProgram(game_, {debugSwitch}, environment));
    ASSERT_TRUE(x_.WaitForWindow("Sunfable demo", 60000, &window_)) << x_.ProgramOutput();
    // There is no window manager to give the focus.
    x_.Focus(window_);
    MoveTo(320, 200);
  }

  XPicture Picture() { return x_.GrabWindow(window_); }
  // The top-level window whose title holds the text (and not the text to avoid), as it stands
  // now; false when there is none.
  bool FindWindow(const std::string& titlePart, XWindowInfo* found, const std::string& avoid = "") {
    for (const XWindowInfo& window : x_.Windows()) {
      if (window.title.find(titlePart) == std::string::npos ||
          (!avoid.empty() && window.title.find(avoid) != std::string::npos)) {
        continue;
      }
      *found = window;
      return true;
    }
    return false;
  }
  // Window coordinates.
  void MoveTo(int x, int y) { x_.MoveTo(window_.x + x, window_.y + y); }

  // Waits for the game's window at this size, held in place for a fifth of a second: a window
  // manager may place the window again after its size has changed, and the next click must land
  // where it stays.
  bool WindowSized(int width, int height) {
    XWindowInfo last;
    int still = 0;
    return XSession::WaitFor(
        [&] {
          if (!FindWindow("Sunfable demo", &window_) || window_.width != width ||
              window_.height != height) {
            still = 0;
            return false;
          }
          still = still > 0 && window_.x == last.x && window_.y == last.y ? still + 1 : 1;
          last = window_;
          return still >= 8;
        },
        30000);
  }

  // The resolution dialog's title bar, lit while it has the focus.
  int DialogTitle() { return Picture().CountColour(0x294A7A, 4); }

  // Waits until the picture holds still but for the key-wait cursor's cell.
  bool Settle(int ms = 30000) {
    XPicture last = Picture();
    int still = 0;
    return XSession::WaitFor(
        [&] {
          XSession::Sleep(200);
          XPicture now = Picture();
          still = now.DifferingPixels(last) < 400 ? still + 1 : 0;
          last = std::move(now);
          return still >= 3;
        },
        ms);
  }

  // Waits for the picture to change against before by more than pixels. The waits end as soon as
  // what they wait for is seen; their limits are long because the sanitised program's frames on a
  // loaded machine can take a second or more.
  bool WaitForChange(const XPicture& before, int pixels, int ms = 30000) {
    return XSession::WaitFor([&] { return Picture().DifferingPixels(before) > pixels; }, ms);
  }

  // Opens the system menu with an Escape tap, the pointer near the window's top left so that it
  // fits.
  void OpenMenu() {
    MoveTo(20, 18);
    x_.Key(XK_Escape, {}, 30);
    ASSERT_TRUE(XSession::WaitFor([&] { return MenuShown(); }, 30000)) << "no menu";
  }

  // The system menu opened at the pointer (20, 18): its frame's grey edge runs down from there.
  bool MenuShown() {
    return x_.Grab(window_.x + 18, window_.y + 20, 9, 400).CountColour(kMenuEdge, 6) > 300;
  }

  void ChooseMenuRow(int row) {
    MoveTo(60, 18 + row);
    MoveTo(62, 18 + row);
    x_.Click(1, 150);
  }

  void Finish() {
    EXPECT_TRUE(x_.ProgramRunning()) << x_.ProgramOutput();
    EXPECT_EQ(x_.StopProgram(), 0) << x_.ProgramOutput();
  }

  XSession x_;
  GameFolder game_;
  XWindowInfo window_;
};

}  // namespace sf::test
