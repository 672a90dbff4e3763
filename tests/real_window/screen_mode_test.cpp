// Full screen and back from the keyboard, as a player switches: Alt+Enter in a game that switches
// at once and in the demo, whose full screen goes through the resolution dialog; and full screen
// on an X server without a window manager, which cannot be had.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "real_window/demo_window.h"
#include "real_window/x_session.h"

namespace sf::test {
namespace {

constexpr char kRefused[] = "full screen is not available";

class ScreenMode : public DemoWindow {
 protected:
  void AltEnter(int holdMs = 80) { x_.Key(XK_Return, {XK_Alt_L}, holdMs); }

  // The first page's pale yellow text in the message window at the picture's foot: none of it
  // shows where the window holds only the upper left part of a full-screen picture.
  int PageText() {
    return x_.Grab(window_.x + 20, window_.y + 360, 600, 60).CountColour(0xFFFFC8, 24);
  }

  int Told() {
    const std::string output = x_.ProgramOutput();
    int count = 0;
    for (std::size_t at = output.find(kRefused); at != std::string::npos;
         at = output.find(kRefused, at + 1)) {
      ++count;
    }
    return count;
  }
};

// A game whose full screen needs no choice of resolution: Alt+Enter covers the screen, and
// Alt+Enter again brings the window back.
TEST_F(ScreenMode, AltEnterTwiceGoesToFullScreenAndBack) {
  ASSERT_TRUE(x_.StartWindowManager()) << x_.ManagerOutput();
  StartDemo({}, "/DEBUGOFF", "#D3D_ENABLE=0");
  ASSERT_TRUE(Settle());
  AltEnter();
  ASSERT_TRUE(WindowSized(kScreenWidth, kScreenHeight)) << "not full screen";
  AltEnter();
  EXPECT_TRUE(WindowSized(640, 480)) << "the window did not come back";
  EXPECT_EQ(Told(), 0) << x_.ProgramOutput();
  Finish();
}

// In the demo the first Alt+Enter opens the resolution dialog, which takes the focus; the next
// switches to full screen and the one after back to the window. Their Enter never reaches the
// dialog, whose default button would ask to change the resolution (a modal question that holds
// the game in full screen), nor turns the game's page.
TEST_F(ScreenMode, AltEnterInTheDemoOpensTheDialogThenSwitchesThereAndBack) {
  ASSERT_TRUE(x_.StartWindowManager()) << x_.ManagerOutput();
  StartDemo();
  ASSERT_TRUE(Settle());
  // Held until Enter repeats, as a slow hand does.
  AltEnter(1500);
  ASSERT_TRUE(XSession::WaitFor([&] { return DialogTitle() > 3000; }, 30000))
      << "no resolution dialog";
  ASSERT_TRUE(WindowSized(640, 480)) << "the first Alt+Enter switched";
  AltEnter();
  ASSERT_TRUE(WindowSized(kScreenWidth, kScreenHeight)) << "not full screen";
  AltEnter();
  ASSERT_TRUE(WindowSized(640, 480)) << "the window did not come back";
  // No pair turned the page, and the keys are up for the game again: a click on the picture
  // beside the dialog goes on to the choice (seen in the window's left strip).
  const XPicture page = x_.Grab(window_.x + 20, window_.y + 350, 56, 110);
  x_.ClickAt(window_.x + 30, window_.y + 200, 1);
  EXPECT_TRUE(XSession::WaitFor(
      [&] { return x_.Grab(window_.x + 20, window_.y + 350, 56, 110).DifferingPixels(page) > 100; },
      30000))
      << "the click did not go on";
  Finish();
}

// Without a window manager a full-screen window keeps its size, showing only the picture's upper
// left part. A game set to start in full screen goes back to its whole window, says so once, and
// keeps the window as its mode: the next start opens in the window without a word.
TEST_F(ScreenMode, FullScreenWithoutAWindowManagerStaysInTheWindow) {
  StartDemo({}, "/DEBUGOFF", "#INIT_SCREENMODE=0\n#D3D_ENABLE=0");
  ASSERT_TRUE(XSession::WaitFor([&] { return Told() > 0; }, 60000)) << x_.ProgramOutput();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_));
  EXPECT_EQ(window_.width, 640);
  EXPECT_EQ(window_.height, 480);
  EXPECT_GT(PageText(), 300) << "the picture is not whole";
  EXPECT_EQ(Told(), 1) << x_.ProgramOutput();
  Finish();

  ASSERT_TRUE(x_.StartProgram(game_, {"/DEBUGOFF"}));
  ASSERT_TRUE(x_.WaitForWindow("Sunfable demo", 60000, &window_)) << x_.ProgramOutput();
  ASSERT_TRUE(Settle());
  EXPECT_GT(PageText(), 300) << "the picture is not whole";
  EXPECT_EQ(Told(), 0) << x_.ProgramOutput();
  Finish();
}

}  // namespace
}  // namespace sf::test
