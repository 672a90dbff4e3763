// Debug mode's host in a real window: where the game window and the host open, what the host's
// windows show, and what the first click after the host opened does.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "real_window/demo_window.h"

namespace sf::test {
namespace {

// The body colour of the host's windows, which nothing under them tints.
constexpr std::uint32_t kHostWindowBody = 0x0F0F0F;

// A screen as wide as a developer's, where the host has room beside the centred game.
constexpr int kWideWidth = 1920;
constexpr int kWideHeight = 1080;
class WideDemoWindow : public DemoWindow {
 protected:
  WideDemoWindow() : DemoWindow(kWideWidth, kWideHeight) {}
};

// A debug start after a normal one stands centred as the normal start did, the window grown by
// the menu bar; F3 opens the host beside it without moving it; the host's windows are opaque and
// its title follows the running line as the game's does.
TEST_F(WideDemoWindow, TheHostOpensBesideTheCentredGameWithoutMovingItAndFollowsItsLine) {
  StartDemo();
  ASSERT_TRUE(Settle());
  Finish();
  StartDemo({}, "/DEBUGON");
  ASSERT_TRUE(XSession::WaitFor(
      [&] { return FindWindow("Sunfable demo", &window_) && window_.height > 480; }, 30000));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_));
  EXPECT_EQ(window_.x, (kWideWidth - window_.width) / 2);
  EXPECT_EQ(window_.y, (kWideHeight - window_.height) / 2);
  const XWindowInfo before = window_;

  x_.Key(XK_F3, {}, 300);
  XWindowInfo host;
  ASSERT_TRUE(XSession::WaitFor([&] { return FindWindow(" - debug", &host); }, 30000));
  XSession::Sleep(2000);
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_, " - debug"));
  EXPECT_EQ(window_.x, before.x);
  EXPECT_EQ(window_.y, before.y);
  ASSERT_TRUE(FindWindow(" - debug", &host));
  EXPECT_TRUE(host.x >= window_.x + window_.width || host.x + host.width <= window_.x)
      << "host at " << host.x << " width " << host.width << ", game at " << window_.x;
  EXPECT_GT(x_.GrabWindow(host).CountColour(kHostWindowBody, 0), 20000)
      << "the source debugger's body is not opaque";

  // F3 breaks at the next line: the game's title and the host's name it, and a click on the game
  // moves both on.
  EXPECT_EQ(host.title, window_.title + " - debug");
  const std::string held = window_.title;
  ASSERT_NE(held.find("Seen0001("), std::string::npos) << held;
  x_.Key(XK_F3, {}, 300);
  MoveTo(320, 100);
  x_.Click(1, 150);
  ASSERT_TRUE(XSession::WaitFor(
      [&] { return FindWindow("Sunfable demo", &window_, " - debug") && window_.title != held; },
      30000))
      << "the game did not move on";
  EXPECT_TRUE(XSession::WaitFor(
      [&] { return FindWindow(" - debug", &host) && host.title == window_.title + " - debug"; },
      30000))
      << host.title << " against " << window_.title;
  Finish();
}

// The host opened at a choice (F8, the debug messages) leaves the game the focus: the first click
// on an answer chooses it.
TEST_F(DemoWindow, TheFirstClickOnAChoiceAfterTheHostOpenedChoosesIt) {
  StartDemo({}, "/DEBUGON");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_));
  const XPicture firstPage = Picture();
  MoveTo(320, 100);
  x_.Click(1, 150);
  ASSERT_TRUE(WaitForChange(firstPage, 2000, 10000));
  ASSERT_TRUE(Settle());
  x_.Key(XK_F8, {}, 300);
  XWindowInfo host;
  ASSERT_TRUE(XSession::WaitFor([&] { return FindWindow(" - debug", &host); }, 30000));
  XSession::Sleep(2000);
  // On this screen the game moved aside for the host.
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_, " - debug"));
  const XPicture choice = Picture();
  // "Into the town.", the second answer.
  MoveTo(100, 420);
  MoveTo(102, 428);
  XSession::Sleep(500);
  x_.Click(1, 150);
  EXPECT_TRUE(WaitForChange(choice, 5000, 15000)) << "the click did not choose";
  Finish();
}

}  // namespace
}  // namespace sf::test
