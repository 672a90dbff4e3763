// The debug mode's menu bar and host windows as a developer works them in a real window: the bar
// by mouse and keyboard beside the debug window host, and the keys it takes kept from the game.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "real_window/demo_window.h"
#include "real_window/x_session.h"

namespace sf::test {
namespace {

// Window coordinates of the bar's ｳｨﾝﾄﾞｳ label and of its popup's first item, "ウィンドウを閉じる
// ( F9 )" (the popup is too tall to drop below the bar: it stands at the window's top).
constexpr int kWindowMenuX = 170;
constexpr int kFirstItemY = 18;

class DebugMenuBar : public DemoWindow {
 protected:
  // The demo in debug mode at its first page, the window grown by the bar.
  void StartDebugDemo() {
    StartDemo({}, "/DEBUGON");
    ASSERT_TRUE(XSession::WaitFor(
        [&] { return FindWindow("Sunfable demo", &window_, " - debug") && window_.height > 480; },
        30000))
        << "no menu bar";
    bar_ = window_.height - 480;
    ASSERT_TRUE(Settle());
  }

  // The start of the message window's first line, which the next page replaces (left of where the
  // bar's tallest popup reaches).
  XPicture FirstTextLine() { return x_.Grab(window_.x + 20, window_.y + bar_ + 380, 110, 24); }
  // The picture's top left, where the bar's popups drop.
  XPicture UnderBar() { return x_.Grab(window_.x, window_.y + bar_, 300, 200); }
  bool HostShown(XWindowInfo* host) { return FindWindow(" - debug", host); }
  // A click on the ｳｨﾝﾄﾞｳ label, with the pointer at rest there first; whether its popup drops
  // over the picture as it stood before.
  bool ClickOpensWindowMenu(const XPicture& closed) {
    MoveTo(kWindowMenuX, 8);
    XSession::Sleep(300);
    x_.Click(1, 60);
    return XSession::WaitFor([&] { return UnderBar().DifferingPixels(closed) > 3000; }, 30000);
  }
  // Opens a debug window with its key and waits for the host, the game's window moved aside.
  void OpenHostWith(unsigned long key, XWindowInfo* host) {
    x_.Key(key, {}, 60);
    ASSERT_TRUE(XSession::WaitFor([&] { return HostShown(host); }, 30000)) << "no debug window";
    XSession::Sleep(1500);
    ASSERT_TRUE(HostShown(host));
    ASSERT_TRUE(FindWindow("Sunfable demo", &window_, " - debug"));
  }

  // The flag status (F5) in the host, the dialog centred there. Its first row, the one flag.ini
  // lists, is at kFlagRowY.
  void OpenFlagStatus(XWindowInfo* host) {
    x_.Key(XK_F5, {}, 60);
    ASSERT_TRUE(XSession::WaitFor([&] { return HostShown(host); }, 30000)) << "no flag status";
    XSession::Sleep(1500);
  }
  // Opens the cell editor on the first row's value.
  void OpenValueEditor(const XWindowInfo& host) {
    x_.MoveTo(host.x + 250, host.y + kFlagRowY);
    x_.Click(1, 60);
    XSession::Sleep(800);
  }
  void PressFlagStatusOk(XWindowInfo* host) {
    x_.MoveTo(host->x + 605, host->y + 704);
    x_.Click(1, 60);
    ASSERT_TRUE(XSession::WaitFor([&] { return !HostShown(host); }, 30000)) << "OK left it open";
  }
  // The demo in debug mode with this "flag.ini", the flag status open and the cell editor on its
  // first row's value.
  void EditFirstFlag(const std::string& flagIni, XWindowInfo* host) {
    std::ofstream(game_.PathOf("flag.ini")) << flagIni;
    StartDebugDemo();
    OpenFlagStatus(host);
    OpenValueEditor(*host);
  }
  // OK, then whether the first row's value reads as its comment when the dialog opens again
  // (closed again with OK).
  bool OkKeepsValueAsComment(XWindowInfo* host) {
    PressFlagStatusOk(host);
    OpenFlagStatus(host);
    const bool matches = ValueMatchesComment(*host);
    PressFlagStatusOk(host);
    return matches;
  }
  // Whether the first row's value cell reads as its comment (inside the columns' borders).
  bool ValueMatchesComment(const XWindowInfo& host) {
    return x_.Grab(host.x + 328, host.y + kFlagRowY - 6, 90, 14)
               .DifferingPixels(x_.Grab(host.x + 437, host.y + kFlagRowY - 6, 90, 14)) == 0;
  }

  static constexpr int kFlagRowY = 330;
  int bar_ = 0;
};

// A click on a label opens its popup and a second click on an item chooses it: ウィンドウを閉じる
// hides the graphics bank window and the popup closes.
TEST_F(DebugMenuBar, AClickOpensAPopupAndAnotherChoosesAnItem) {
  StartDebugDemo();
  XWindowInfo host;
  OpenHostWith(XK_F7, &host);
  const XPicture closed = UnderBar();
  ASSERT_TRUE(ClickOpensWindowMenu(closed)) << "no popup after the click";
  XSession::Sleep(1000);
  EXPECT_GT(UnderBar().DifferingPixels(closed), 3000) << "the popup closed after the release";
  MoveTo(kWindowMenuX + 30, kFirstItemY);
  XSession::Sleep(300);
  x_.Click(1, 60);
  EXPECT_TRUE(XSession::WaitFor([&] { return !HostShown(&host); }, 30000))
      << "the bank window stayed";
  EXPECT_TRUE(XSession::WaitFor([&] { return UnderBar().DifferingPixels(closed) < 300; }, 30000))
      << "the popup stayed";
  Finish();
}

// Under a window manager, which frames the window (and leaves SDL's idea of its place off by the
// frame's), a click on a label opens its popup.
TEST_F(DebugMenuBar, UnderAWindowManagerAClickOpensAPopup) {
  ASSERT_TRUE(x_.StartWindowManager()) << x_.ManagerOutput();
  StartDebugDemo();
  EXPECT_TRUE(ClickOpensWindowMenu(UnderBar())) << "no popup after the click";
  Finish();
}

// F9 in the game hides the debug windows and shows them again: the host that opened with the
// graphics bank window left the game the keyboard.
TEST_F(DebugMenuBar, F9HidesTheBankWindowAndShowsItAgain) {
  StartDebugDemo();
  XWindowInfo host;
  OpenHostWith(XK_F7, &host);
  x_.Key(XK_F9, {}, 60);
  EXPECT_TRUE(XSession::WaitFor([&] { return !HostShown(&host); }, 30000)) << "F9 hid nothing";
  x_.Key(XK_F9, {}, 60);
  EXPECT_TRUE(XSession::WaitFor([&] { return HostShown(&host); }, 30000)) << "F9 showed nothing";
  Finish();
}

// F10, Right, Right highlights the ｳｨﾝﾄﾞｳ label, Return opens its popup and Return again chooses
// its highlighted first item, after which the popup is gone. None of the keys moves the game on
// from its page.
TEST_F(DebugMenuBar, TheKeyboardWorksTheBarWithoutTheGameHearingIt) {
  StartDebugDemo();
  MoveTo(600, 200);
  const XPicture page = FirstTextLine();
  const XPicture closed = UnderBar();
  for (const unsigned long key : {XK_F10, XK_Right, XK_Right, XK_Return}) {
    x_.Key(key, {}, 60);
    XSession::Sleep(400);
  }
  ASSERT_TRUE(XSession::WaitFor([&] { return UnderBar().DifferingPixels(closed) > 3000; }, 30000))
      << "Return on the highlighted label opened no popup";
  XSession::Sleep(500);
  EXPECT_LT(FirstTextLine().DifferingPixels(page), 50) << "the game went on under the popup";
  x_.Key(XK_Return, {}, 60);
  EXPECT_TRUE(XSession::WaitFor([&] { return UnderBar().DifferingPixels(closed) < 300; }, 30000))
      << "Return chose no item";
  XSession::Sleep(1000);
  EXPECT_LT(FirstTextLine().DifferingPixels(page), 50) << "the game went on to its next page";
  Finish();
}

class DebugMenuBarAtAChoice : public DebugMenuBar {
 protected:
  void SetUp() override {
    StartDebugDemo();
    MoveTo(300, 120);
    const XPicture page = FirstTextLine();
    x_.Key(XK_Return, {}, 60);
    ASSERT_TRUE(
        XSession::WaitFor([&] { return FirstTextLine().DifferingPixels(page) > 300; }, 30000))
        << "no choice";
    ASSERT_TRUE(Settle());
  }
  // The left of the answers, which the bar's tallest popup leaves uncovered.
  XPicture Answers() { return x_.Grab(window_.x + 20, window_.y + bar_ + 370, 100, 70); }
};

// F10, Right, Right, Down opens the ｳｨﾝﾄﾞｳ popup and leaves the game's answer where it was.
TEST_F(DebugMenuBarAtAChoice, ArrowsOnTheBarDoNotMoveTheAnswer) {
  const XPicture before = Answers();
  for (const unsigned long key : {XK_F10, XK_Right, XK_Right, XK_Down}) {
    x_.Key(key, {}, 60);
    XSession::Sleep(400);
  }
  XSession::Sleep(1000);
  EXPECT_LT(Answers().DifferingPixels(before), 50) << "Down on the bar moved the game's answer";
  Finish();
}

// The flag status dialog (F5) in the host takes typed digits: A[1], the one row of flag window 0
// in this copy's "flag.ini", set to 593 and read back when the dialog opens again, where its
// value is drawn as its comment "593" is.
TEST_F(DebugMenuBar, TheFlagStatusTakesATypedValue) {
  XWindowInfo host;
  EditFirstFlag("A[1]:0:593\n", &host);
  x_.Key(XK_End, {}, 40);
  for (int i = 0; i < 4; ++i) x_.Key(XK_BackSpace, {}, 40);
  x_.Type("593");
  XSession::Sleep(500);
  EXPECT_TRUE(OkKeepsValueAsComment(&host)) << "A[1] is not 593";
  Finish();
}

// The up arrow beside the cell editor counts the value up in the editor, and so do Up and Down
// in the editor, which stays open for OK: 0, 1 by the arrow, 3 by Up twice, 2 by Down.
TEST_F(DebugMenuBar, TheFlagStatusCountsWithItsArrowAndTheArrowKeys) {
  XWindowInfo host;
  EditFirstFlag("A[2]:0:2\n", &host);
  x_.MoveTo(host.x + 430, host.y + kFlagRowY - 2);
  x_.Click(1, 60);
  XSession::Sleep(500);
  for (unsigned long key : {XK_Up, XK_Up, XK_Down}) {
    x_.Key(key, {}, 40);
    XSession::Sleep(300);
  }
  EXPECT_TRUE(OkKeepsValueAsComment(&host)) << "A[2] is not 2";
  Finish();
}

}  // namespace
}  // namespace sf::test
