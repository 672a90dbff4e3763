// The window background dialog as a player uses it on the demo: what its sliders set is the colour
// the message window is drawn in.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "real_window/demo_window.h"
#include "real_window/x_session.h"

namespace sf::test {
namespace {

// The system menu's row of the window background dialog.
constexpr int kMenuWindowBack = 245;

// The mean red of the message window's lower left inside, under the text and beside the dialogs.
int WindowRed(const XPicture& picture) {
  int sum = 0, count = 0;
  for (int y = 440; y < 462; ++y) {
    for (int x = 30; x < 130; ++x) {
      sum += static_cast<int>(picture.At(x, y) >> 16);
      ++count;
    }
  }
  return sum / count;
}

// The grab of the dialog's topmost slider, in colour while held or not: the rows of the topmost
// grab-coloured pixels (the check box below is drawn in the held grab's colour).
Box TopSliderGrab(const XPicture& picture, std::uint32_t colour) {
  const Box all = FindColour(picture, kSliderGrab, 16);
  if (all.Empty()) return all;
  XPicture rows = picture;
  rows.height = std::min(picture.height, all.top + 16);
  return FindColour(rows, colour, 8);
}

// The red slider (the dialog's topmost) dragged far to the right turns the window's inside red
// once the dialog's OK is pressed.
TEST_F(DemoWindow, TheRedSliderOfTheWindowBackgroundTurnsTheWindowRed) {
  StartDemo();
  ASSERT_TRUE(Settle());
  const int before = WindowRed(Picture());
  OpenMenu();
  ChooseMenuRow(kMenuWindowBack);
  Box grab;
  ASSERT_TRUE(XSession::WaitFor(
      [&] {
        grab = TopSliderGrab(Picture(), kSliderGrab);
        return !MenuShown() && !grab.Empty();
      },
      30000))
      << "no window background dialog";
  // The toolkit reads the pointer once a frame: the hand holds the grab until it lights. The
  // dialog opened at the menu may reach past the window's right edge: the hand stops inside.
  MoveTo(grab.CentreX(), grab.CentreY());
  XSession::Sleep(100);
  x_.Press(1);
  ASSERT_TRUE(
      XSession::WaitFor([&] { return !TopSliderGrab(Picture(), kSliderGrabHeld).Empty(); }, 30000))
      << "the grab did not take the press";
  const int end = std::min(grab.CentreX() + 300, window_.width - 4);
  for (int step = 1; step <= 8; ++step) {
    MoveTo(grab.CentreX() + (end - grab.CentreX()) * step / 8, grab.CentreY());
    XSession::Sleep(30);
  }
  XSession::Sleep(300);
  x_.Release(1);
  XSession::Sleep(300);
  x_.Key(XK_Return, {}, 100);
  EXPECT_TRUE(XSession::WaitFor([&] { return WindowRed(Picture()) > before + 80; }, 30000))
      << "the window's red went from " << before << " to " << WindowRed(Picture());
  Finish();
}

}  // namespace
}  // namespace sf::test
