// The demo played in a real window: the SDL back end under an X server of the test's own, the
// player's input through XTest, what the player sees read back from the server's pixels and
// what is heard from SDL's disk audio driver.
#include "real_window/demo_window.h"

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
namespace {

// The loudest sample of the last ms milliseconds of what the disk audio driver wrote (16-bit
// stereo at 44.1 kHz).
int RecentPeak(const std::string& path, int ms) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  const std::streamoff span = std::min<std::streamoff>(size, 44100 * 4 * ms / 1000);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(span / 2));
  in.seekg(size - span);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The volume sliders stand with full volume at the top: the music's slider dragged to the bottom
// silences it, to the top makes it loud again.
TEST_F(DemoWindow, TheMusicSliderIsLoudAtTheTopAndSilentAtTheBottom) {
  const std::string audio = game_.PathOf("run/audio.raw");
  StartDemo({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio});
  ASSERT_TRUE(Settle());
  OpenMenu();
  ChooseMenuRow(kMenuVolume);
  // The music's slider is the leftmost of the dialog's.
  Box grab;
  ASSERT_TRUE(XSession::WaitFor(
      [&] {
        grab = FindColour(Picture(), kSliderGrab, 16);
        return !grab.Empty();
      },
      30000))
      << "no volume dialog";
  const Box music = FindColour(Picture(), kSliderGrab, 16, grab.left, grab.left + 24);
  const int top = music.top;
  // The toolkit reads the pointer once a frame, and a loaded machine's sanitised frames are long:
  // the hand holds the grab until it lights, moves, and lets go once the grab has followed.
  // The check box under the slider is drawn in the held grab's colour: the search stops above it.
  const int trackEnd = FindColour(Picture(), kSliderGrabHeld, 8, music.left, music.right + 1).top;
  auto grabAt = [&](std::uint32_t colour) {
    XPicture track = Picture();
    track.height = std::min(track.height, trackEnd);
    return FindColour(track, colour, 8, music.left, music.right + 1);
  };
  auto drag = [&](int toY) {
    const Box now = grabAt(kSliderGrab);
    MoveTo(now.CentreX(), now.CentreY());
    XSession::Sleep(100);
    x_.Press(1);
    ASSERT_TRUE(XSession::WaitFor([&] { return !grabAt(kSliderGrabHeld).Empty(); }, 30000))
        << "the grab did not take the press";
    for (int step = 1; step <= 8; ++step) {
      MoveTo(now.CentreX(), now.CentreY() + (toY - now.CentreY()) * step / 8);
      XSession::Sleep(30);
    }
    EXPECT_TRUE(XSession::WaitFor(
        [&] {
          const Box held = grabAt(kSliderGrabHeld);
          return !held.Empty() && std::abs(held.CentreY() - now.CentreY()) > 20;
        },
        30000))
        << "the grab did not follow";
    x_.Release(1);
    EXPECT_TRUE(XSession::WaitFor([&] { return grabAt(kSliderGrabHeld).Empty(); }, 30000));
  };
  // A loaded machine's sanitised build takes a while to mix what a drag changed: wait for it.
  auto heard = [&](bool loud) {
    return XSession::WaitFor(
        [&] { return loud ? RecentPeak(audio, 500) > 1000 : RecentPeak(audio, 500) < 64; }, 30000);
  };
  drag(top + 400);
  EXPECT_TRUE(heard(false)) << "the bottom is silent";
  drag(top - 100);
  EXPECT_TRUE(heard(true)) << "the top is loud";
  const XPicture dialog = Picture();
  x_.Key(XK_Return, {}, 300);
  EXPECT_TRUE(WaitForChange(dialog, 2000)) << "the dialog closed";
  EXPECT_TRUE(heard(true)) << "kept after OK";
  Finish();
}

// The demo's name box takes typed letters, ASCII and Japanese (committed text, as an input
// method hands it over): its picture shows them.
TEST_F(DemoWindow, TheNameBoxShowsWhatIsTyped) {
  StartDemo();
  // Clicks on the first answer take the demo through its pages to the name box.
  const Box field{200, 200, 439, 227};
  auto letters = [&] {
    const XPicture picture = Picture();
    int count = 0;
    for (int y = field.top + 2; y < field.bottom - 2; ++y) {
      for (int x = field.left + 4; x < field.right - 4; ++x) {
        count += (picture.At(x, y) & 0xFF) > 0xC0 && ((picture.At(x, y) >> 16) & 0xFF) > 0xC0;
      }
    }
    return count;
  };
  auto boxShown = [&] {
    return Picture().CountColour(kNameBoxBack, 8) > field.Width() * field.Height() / 2;
  };
  ASSERT_TRUE(XSession::WaitFor(
      [&] {
        if (boxShown()) return true;
        MoveTo(100, 372);
        x_.Click(1, 30);
        XSession::Sleep(600);
        return false;
      },
      60000))
      << "the name box did not come";
  XSession::Sleep(500);
  const int caretOnly = letters();
  x_.Type("Aki");
  EXPECT_TRUE(XSession::WaitFor([&] { return letters() > caretOnly + 60; }, 30000));
  // Once the letters show, let the caret's blink settle into them.
  XSession::Sleep(500);
  const int ascii = letters();
  x_.Type("秋");
  EXPECT_TRUE(XSession::WaitFor([&] { return letters() > ascii + 40; }, 30000));
  Finish();
}

// Full screen from the system menu opens the resolution dialog beside the game; Enter applies its
// selected mode, which asks first in a modal dialog of its own. The game runs on behind them and
// ends cleanly.
TEST_F(DemoWindow, FullScreenFromTheMenuAsksBeforeItChangesTheDisplay) {
  StartDemo();
  ASSERT_TRUE(Settle());
  OpenMenu();
  // Along the row to its sub-menu, as a hand moves, and onto フルスクリーン.
  for (int x = 60; x <= 320; x += 20) MoveTo(x, 18 + kMenuScreenMode);
  XSession::Sleep(300);
  XPicture before = x_.Grab(0, 0, kScreenWidth, kScreenHeight);
  x_.Click(1, 150);
  ASSERT_TRUE(XSession::WaitFor(
      [&] { return x_.Grab(0, 0, kScreenWidth, kScreenHeight).DifferingPixels(before) > 20000; },
      30000))
      << "no resolution dialog";
  ASSERT_TRUE(Settle(10000));
  before = x_.Grab(0, 0, kScreenWidth, kScreenHeight);
  x_.Key(XK_Return, {}, 300);
  EXPECT_TRUE(XSession::WaitFor(
      [&] {
        return !x_.ProgramRunning() ||
               x_.Grab(0, 0, kScreenWidth, kScreenHeight).DifferingPixels(before) > 2000;
      },
      30000));
  ASSERT_TRUE(x_.ProgramRunning()) << x_.ProgramOutput();
  x_.Key(XK_Escape);
  XSession::Sleep(1000);
  Finish();
}

// Full screen and back as a player goes, with a window manager as a desktop has: the menu's
// full-screen item makes the window cover the screen, and the resolution dialog opens over the
// game (this display offers no other mode); the menu's window item brings the 640x480 window
// back with the dialog whole inside it, and full screen comes again, from a right click on the game
// made as the pointer leaves the dialog.
TEST_F(DemoWindow, FullScreenOnAndOffAndOnAgainKeepsTheDialogInReach) {
  ASSERT_TRUE(x_.StartWindowManager()) << x_.ManagerOutput();
  StartDemo();
  ASSERT_TRUE(Settle());
  // A right click on the game: Escape would go to the dialog, which has the focus.
  auto screenMode = [&](int subRow, bool fromDialog = false) {
    if (fromDialog) {
      // The pointer rests on the dialog for some frames and then goes to the game and presses
      // before the next frame: the press is the game's, not the dialog's.
      MoveTo(400, 300);
      XSession::Sleep(500);
      x_.ClickAt(window_.x + 20, window_.y + 18, 3);
    } else {
      MoveTo(20, 18);
      x_.Click(3, 80);
    }
    ASSERT_TRUE(XSession::WaitFor([&] { return MenuShown(); }, 30000)) << "no menu";
    for (int x = 60; x <= 320; x += 20) MoveTo(x, 18 + kMenuScreenMode);
    MoveTo(320, 18 + kMenuScreenMode + subRow);
    XSession::Sleep(300);
    x_.Click(1, 150);
  };

  screenMode(0);
  ASSERT_TRUE(WindowSized(kScreenWidth, kScreenHeight)) << "not full screen";
  int title = 0;
  ASSERT_TRUE(XSession::WaitFor(
      [&] {
        title = DialogTitle();
        return title > 3000;
      },
      30000))
      << "no resolution dialog";
  // The game's picture reaches the screen's left edge, beside the dialog, black only above and
  // below it.
  EXPECT_LT(x_.Grab(0, 0, 300, kScreenHeight).CountColour(0x000000, 8), 300 * 100);

  screenMode(22);
  ASSERT_TRUE(WindowSized(640, 480)) << "the window did not come back";
  EXPECT_TRUE(XSession::WaitFor([&] { return DialogTitle() >= title * 9 / 10; }, 30000))
      << "the dialog's title bar is cut to " << DialogTitle() << " of " << title << " pixels";

  screenMode(0, true);
  EXPECT_TRUE(WindowSized(kScreenWidth, kScreenHeight)) << "not full screen again";
  Finish();
}

// Saving at a choice through the slot menu leaves the game's picture as it was: the menu goes
// with its choice although the choice itself draws nothing new. The demo saves through its list
// dialog; the slot menus come back without it.
TEST_F(DemoWindow, SavingAtAChoiceLeavesNoMenuOverTheGame) {
  StartDemo({}, "/DEBUGOFF", "#SAVELOADDLG_USE=0");
  ASSERT_TRUE(Settle());
  const XPicture firstPage = Picture();
  MoveTo(320, 100);
  x_.Click(1, 150);
  ASSERT_TRUE(WaitForChange(firstPage, 2000, 10000));
  ASSERT_TRUE(Settle());
  const XPicture choice = Picture();
  OpenMenu();
  for (int x = 60; x <= 320; x += 20) MoveTo(x, 18 + kMenuSave);
  XSession::Sleep(300);
  x_.Click(1, 150);
  EXPECT_TRUE(XSession::WaitFor(
      [&] { return std::filesystem::exists(game_.PathOf("SAVEDATA/save000.sav")); }, 30000));
  EXPECT_TRUE(XSession::WaitFor([&] { return Picture().DifferingPixels(choice) < 500; }, 30000));
  Finish();
}

// Right clicks of 80 ms and Escape taps of 30 ms, shorter than a frame of the sanitised program,
// each open the system menu, at every moment the player may press: as the first picture fades in,
// while the first page comes, at its key wait and at the choice. Escape closes each menu again.
TEST_F(DemoWindow, EveryRightClickAndEscapeOpensTheMenu) {
  enum Moment { kAtStart, kAtKeyWait, kAtChoice };
  struct Press {
    Moment moment;
    int pauseMs;  // after the last menu closed
  };
  // Ten presses of each kind, the pauses varied so that they fall on different frames.
  const Press presses[] = {{kAtStart, 0},     {kAtStart, 0},     {kAtKeyWait, 0}, {kAtKeyWait, 90},
                           {kAtKeyWait, 250}, {kAtKeyWait, 400}, {kAtChoice, 0},  {kAtChoice, 70},
                           {kAtChoice, 180},  {kAtChoice, 330}};
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "right click");
    x_.StopProgram();
    StartDemo();
    // The first picture: the dawn fading in.
    ASSERT_TRUE(
        XSession::WaitFor([&] { return Picture().CountColour(0, 8) < 640 * 480 / 2; }, 60000));
    Moment reached = kAtStart;
    int number = 0;
    for (const Press& press : presses) {
      SCOPED_TRACE(++number);
      if (press.moment != reached) {
        if (press.moment == kAtChoice) {
          const XPicture page = Picture();
          MoveTo(320, 100);
          x_.Click(1, 80);
          ASSERT_TRUE(WaitForChange(page, 2000));
        }
        ASSERT_TRUE(Settle());
        reached = press.moment;
      }
      XSession::Sleep(press.pauseMs);
      MoveTo(20, 18);
      if (escape) {
        x_.Key(XK_Escape, {}, 30);
      } else {
        x_.Click(3, 80);
      }
      ASSERT_TRUE(XSession::WaitFor([&] { return MenuShown(); }, 30000)) << "no menu";
      x_.Key(XK_Escape, {}, 300);
      ASSERT_TRUE(XSession::WaitFor([&] { return !MenuShown(); }, 30000)) << "the menu stayed";
    }
  }
  Finish();
}

// Each item of the system menu that opens a dialog opens it over the game, and Enter closes it
// and gives the game's picture back: the font dialog's Enter presses キャンセル, where its focus
// starts. Escape closes a dialog that has a cancel, as that button does (the save and load lists
// are closed by Escape alone, where Enter would save or load); the settings dialogs have none and
// stay until OK.
TEST_F(DemoWindow, EachMenuItemOpensItsDialogAndEnterClosesIt) {
  struct Item {
    const char* name;
    int row;
    bool enterCloses;
    bool escapeCloses;
  };
  const Item items[] = {
      {"save list", kMenuSave, false, true},   {"load list", kMenuLoad, false, true},
      {"volume", kMenuVolume, true, false},    {"music fade", kMenuVolume + 22, true, false},
      {"window background", 245, true, false}, {"font", 267, true, true},
      {"text speed", 289, true, false},        {"auto mode", 311, true, false},
      {"other settings", 333, true, false}};
  StartDemo();
  ASSERT_TRUE(Settle());
  auto screen = [&] { return x_.Grab(0, 0, kScreenWidth, kScreenHeight); };
  const XPicture game = screen();
  auto gameBack = [&](int ms) {
    return XSession::WaitFor([&] { return screen().DifferingPixels(game) < 600; }, ms);
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    for (const unsigned long key : {XK_Return, XK_Escape}) {
      if (key == XK_Return && !item.enterCloses) continue;
      SCOPED_TRACE(key == XK_Return ? "Enter" : "Escape");
      OpenMenu();
      ChooseMenuRow(item.row);
      ASSERT_TRUE(XSession::WaitFor(
          [&] { return !MenuShown() && screen().DifferingPixels(game) > 5000; }, 30000))
          << "no dialog";
      x_.Key(key, {}, 100);
      if (key == XK_Escape && !item.escapeCloses) {
        EXPECT_FALSE(gameBack(3000)) << "Escape closed a dialog without a cancel";
        x_.Key(XK_Return, {}, 100);
      }
      ASSERT_TRUE(gameBack(30000)) << "the dialog stayed";
    }
  }
  Finish();
}

// The window's menu bar from the keyboard, as debug mode shows it: F10 and Alt alone each open its
// first menu under the bar, and Escape closes it again.
TEST_F(DemoWindow, F10AndAltAloneOpenTheMenuBarForTheKeyboard) {
  StartDemo({}, "/DEBUGON");
  ASSERT_TRUE(XSession::WaitFor(
      [&] { return FindWindow("Sunfable demo", &window_) && window_.height > 480; }, 30000))
      << "no menu bar";
  const int bar = window_.height - 480;
  ASSERT_TRUE(Settle());
  MoveTo(600, 400);
  // The first menu drops from the bar's left end over the picture's top left corner.
  auto underBar = [&] { return x_.Grab(window_.x, window_.y + bar, 200, 120); };
  const XPicture closed = underBar();
  for (const unsigned long key : {XK_F10, XK_Alt_L}) {
    SCOPED_TRACE(key == XK_F10 ? "F10" : "Alt");
    x_.Key(key, {}, 100);
    ASSERT_TRUE(XSession::WaitFor([&] { return underBar().DifferingPixels(closed) > 1500; }, 30000))
        << "no menu under the bar";
    x_.Key(XK_Escape, {}, 100);
    ASSERT_TRUE(XSession::WaitFor([&] { return underBar().DifferingPixels(closed) < 300; }, 30000))
        << "the menu stayed";
  }
  Finish();
}

// Debug mode as a developer meets it: the menu bar sits above the picture, the window growing by
// it, so that the picture is the one the game shows without debug mode; F3 opens the host beside
// the game, not over it, and the source debugger in it repaints as the game runs on.
TEST_F(DemoWindow, DebugModeLeavesThePictureWholeAndItsHostRepaintsBesideTheGame) {
  StartDemo();
  ASSERT_TRUE(Settle());
  const XPicture plain = Picture();
  Finish();

  StartDemo({}, "/DEBUGON");
  ASSERT_TRUE(XSession::WaitFor(
      [&] { return FindWindow("Sunfable demo", &window_) && window_.height > 480; }, 30000))
      << "the window did not grow by the menu bar";
  const int bar = window_.height - 480;
  EXPECT_EQ(window_.width, 640);
  EXPECT_LE(bar, 40);
  ASSERT_TRUE(Settle());
  const XPicture below = x_.Grab(window_.x, window_.y + bar, 640, 480);
  EXPECT_LT(below.DifferingPixels(plain), 1000) << "the picture under the menu bar";

  x_.Key(XK_F3, {}, 300);
  XWindowInfo host;
  ASSERT_TRUE(XSession::WaitFor([&] { return FindWindow(" - debug", &host); }, 30000))
      << "no debug window host";
  ASSERT_TRUE(FindWindow("Sunfable demo", &window_, " - debug"));
  EXPECT_TRUE(host.x >= window_.x + window_.width || host.x + host.width <= window_.x)
      << "host at " << host.x << " width " << host.width << ", game at " << window_.x;
  // The source debugger has drawn its first line; a click lets the game run to its next one.
  XSession::Sleep(2000);
  XPicture shown = x_.GrabWindow(host);
  ASSERT_TRUE(XSession::WaitFor(
      [&] {
        XPicture now = x_.GrabWindow(host);
        const bool still = now.DifferingPixels(shown) == 0;
        shown = std::move(now);
        return still;
      },
      30000));
  MoveTo(320, 100);
  x_.Click(1, 150);
  EXPECT_TRUE(
      XSession::WaitFor([&] { return x_.GrabWindow(host).DifferingPixels(shown) > 100; }, 30000))
      << "the host did not repaint as the game ran";
  Finish();
}

}  // namespace
}  // namespace sf::test
