// The message settings dialogs driven headless: the auto-mode waits and their texts, the text
// speed with its preview bar on the virtual clock, and the window background's sample.
#include "sysmenu/message_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/sys_com.h"
#include "text/text_resources.h"

namespace sf {
namespace {

namespace headless = platform::headless;
using platform::DialogSpec;

// Compared with whole pixels, so the top byte has to match as well as the colour.
constexpr std::uint32_t kBlue = 0xFF000080;

// Answer() has to run before the dialog's Show call, because that call plays the queued steps and
// returns after the dialog has ended. Dialogs().back() then holds the dialog as it opened and
// EndedDialogs().back() as the steps left it, so tests pick the log by the moment they check.
// Results are read from the globals SystemSave, MessageSpeed and MessageSpeedMode, which the
// dialogs write and the fixture resets around the tests.
class MessageSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    test::EnsureBlendTables();
    headless::Reset();
    platform::SetVirtualTime(10000);
    ASSERT_TRUE(platform::CreateMainWindow(640, 480, "Lantern Road"));
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.init);
    GameexeRebuild(Gameexe.choices);
    ClearSaveStateBlock(LiveStateBlock);
    // Puts the time-shortened voices in the menu, without which the auto-mode dialog hides their
    // check box.
    LiveStateBlock.sysComState[kSysComTimeShort] = 1;
    SystemSave = {};
    SystemSave.autoModeCharTime = kStartAutoModeCharTime;
    SystemSave.autoModeBaseTime = kStartAutoModeBaseTime;
    // The speed is the milliseconds per block of the preview bar: at 50, a wait of 500 gives 10
    // blocks.
    MessageSpeed = 50;
    MessageSpeedMode = 0;
  }
  void TearDown() override {
    // The sample is global and would outlive its test, while the grey ramp test needs to start
    // without one.
    WindowBackSampleFree();
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.init);
    GameexeRebuild(Gameexe.choices);
    ClearSaveStateBlock(LiveStateBlock);
    SystemSave = {};
    headless::Reset();
  }

  static void Answer(const std::string& steps) { test::AnswerDialog(steps); }
  static std::string Text(const DialogSpec& dialog, int id) {
    return platform::FindDialogControl(dialog, id)->textSjis;
  }
  static const platform::DialogControl& Picture(const DialogSpec& dialog, int id) {
    return *platform::FindDialogControl(dialog, id);
  }
  // The sample inside its border.
  static std::vector<std::uint32_t> SampleShown(const DialogSpec& dialog) {
    // The border is one pixel wide, so the sample's first pixel lies at image[imageWidth + 1].
    // Rows are stepped by imageWidth, which includes the border, not by the sample's width.
    const platform::DialogControl& picture = Picture(dialog, kWindowBackSampleId);
    std::vector<std::uint32_t> inside;
    for (int y = 1; y <= kWindowBackSampleHeight; ++y) {
      for (int x = 1; x <= kWindowBackSampleWidth; ++x) {
        inside.push_back(picture.image[static_cast<std::size_t>(y * picture.imageWidth + x)]);
      }
    }
    return inside;
  }
};

TEST_F(MessageSettingsTest, TheAutoModeDialogShowsAndStoresItsWaits) {
  Answer("");
  MsgSettingsDlgShow();
  // Refers into the log of opened dialogs, so it is read before the next dialog is shown.
  const DialogSpec& shown = headless::Dialogs().back();
  EXPECT_EQ(shown.captionSjis, Gameexe.tables.sysComItem[kSysComAutoModeSettings].caption);
  EXPECT_FALSE(shown.closable);
  // １．００ 秒 for ten characters at 70 and 300 ms.
  EXPECT_EQ(Text(shown, kAutoModeTenTextId), "\x82P\x81\x44\x82O\x82O \x95\x62");
  EXPECT_EQ(SystemSave.autoModeCharTime, 70);
  EXPECT_EQ(SystemSave.autoModeBaseTime, 300);

  // The sliders count in steps of 10 ms per character and 100 ms for the base time, so 12 and 25
  // become 120 and 2500. Ten characters then take 10 * 120 + 2500 = 3700 ms. The two presses turn
  // on auto mode and the shortened voices.
  Answer("set 20398 12; set 20399 25; press 20330; press 20267");
  MsgSettingsDlgShow();
  const DialogSpec& ended = headless::EndedDialogs().back();
  EXPECT_EQ(Text(ended, kAutoModeCharTextId), "\x82O\x81\x44\x82P\x82Q \x95\x62");  // ０．１２ 秒
  EXPECT_EQ(Text(ended, kAutoModeMinTextId), "\x82Q\x81\x44\x82T \x95\x62");        // ２．５ 秒
  EXPECT_EQ(Text(ended, kAutoModeTenTextId), "\x82R\x81\x44\x82V\x82O \x95\x62");  // ３．７０ 秒
  EXPECT_EQ(SystemSave.autoMode, 1);
  EXPECT_EQ(SystemSave.autoModeCharTime, 120);
  EXPECT_EQ(SystemSave.autoModeBaseTime, 2500);
  EXPECT_EQ(SystemSave.voiceSpeedUp[1], 1);

  // The defaults, and a stored time between steps coming back cut to its step.
  SystemSave.autoModeCharTime = 75;
  // The base time of 2500 from the run before shows that the button resets: cutting 75 to its step
  // would give 70 as well.
  Answer("press 20264");
  MsgSettingsDlgShow();
  EXPECT_EQ(SystemSave.autoMode, 0);
  EXPECT_EQ(SystemSave.autoModeCharTime, 70);
  EXPECT_EQ(SystemSave.autoModeBaseTime, 300);
  SystemSave.autoModeCharTime = 75;
  Answer("");
  MsgSettingsDlgShow();
  // 75 / 10 leaves 7 whole steps, so merely opening and ending the dialog rewrites the stored time
  // as 70.
  EXPECT_EQ(SystemSave.autoModeCharTime, 70);

  // Without the time-shortened voices in the menu the box is hidden and the switch kept.
  LiveStateBlock.sysComState[kSysComTimeShort] = 0;
  // The switch is still 1 from the first run, so a press that got through to the hidden box would
  // clear it.
  Answer("press 20267");
  MsgSettingsDlgShow();
  EXPECT_FALSE(Picture(headless::Dialogs().back(), kAutoModeKoeId).visible);
  EXPECT_EQ(SystemSave.voiceSpeedUp[1], 1);
}

TEST_F(MessageSettingsTest, ThePreviewBarFillsAtTheChosenSpeedAndStartsAgain) {
  struct Case {
    const char* steps;
    int blocks;
  };
  // At 50 ms a block, the 20 blocks fill in 1000 ms and stay for 300 ms, which makes a cycle of
  // 1300 ms. After 1400 ms the new cycle is 100 ms old and shows 100 / 50 = 2 blocks. After the
  // change to 20 the earlier 300 ms no longer count: 100 / 20 = 5.
  const Case cases[] = {
      {"wait 0", 0},
      {"wait 500", 10},
      {"wait 1000", 20},
      {"wait 1000; wait 299", 20},            // held full
      {"wait 1000; wait 300", 0},             // a new cycle
      {"wait 1000; wait 300; wait 100", 2},   //
      {"wait 300; set 20397 20; wait 0", 0},  // a new speed restarts from an empty bar
      {"wait 300; set 20397 20; wait 100", 5},
      {"press 20302; wait 1", 20},  // no wait: the full bar at once
  };
  for (const Case& c : cases) {
    // The dialog stores what its steps chose, so without this reset the speed 20 or the mode
    // without waiting would carry over into the next run.
    MessageSpeed = 50;
    MessageSpeedMode = 0;
    Answer(c.steps);
    TextSpeedDlgShow();
    EXPECT_EQ(TextSpeedPreview.blocks, c.blocks) << c.steps;
  }
  MessageSpeed = 50;
  MessageSpeedMode = 0;
  // What the bar shows: ten blocks reach its middle, a new cycle clears them.
  Answer("wait 500");
  TextSpeedDlgShow();
  const platform::DialogControl& half = Picture(headless::EndedDialogs().back(), kTextSpeedBarId);
  // Both points lie on row 8: column 55 falls in the first ten blocks, column 175 in the ten still
  // empty.
  EXPECT_EQ(half.image[static_cast<std::size_t>(8 * half.imageWidth + 55)], kBlue);
  EXPECT_NE(half.image[static_cast<std::size_t>(8 * half.imageWidth + 175)], kBlue);
  Answer("wait 1000; wait 300");
  TextSpeedDlgShow();
  const platform::DialogControl& cleared =
      Picture(headless::EndedDialogs().back(), kTextSpeedBarId);
  EXPECT_EQ(std::count(cleared.image.begin(), cleared.image.end(), kBlue), 0);
}

TEST_F(MessageSettingsTest, TheTextSpeedDialogStoresTheModeAndSpeed) {
  struct Case {
    int page;
    int storedMode;
    const char* steps;
    int mode;
  };
  // Mode 0 waits per character, 1 does not wait and 2 works by page. 20302 switches the waiting
  // off or on and 20307 adds by page, so pressing 20302 from mode 2 goes back to 0. With page 0
  // the by-page box is hidden, and a stored 2 comes back as 1.
  const Case cases[] = {
      {1, 0, "", 0},
      {1, 0, "press 20302", 1},
      {1, 0, "press 20302; press 20307", 2},
      {1, 2, "press 20302", 0},
      {0, 0, "press 20302; press 20307", 1},  // by page is not offered
      {0, 2, "", 1},
  };
  for (const Case& c : cases) {
    Gameexe.tables.sysComPage = c.page;
    MessageSpeedMode = c.storedMode;
    Answer(c.steps);
    TextSpeedDlgShow();
    EXPECT_EQ(MessageSpeedMode, c.mode) << c.page << " " << c.steps;
    EXPECT_EQ(Picture(headless::Dialogs().back(), kTextSpeedByPageId).visible, c.page != 0);
  }
  // The last case left mode 1, so this also shows that the speed is stored while the text does not
  // wait.
  Answer("set 20397 40");
  TextSpeedDlgShow();
  EXPECT_EQ(MessageSpeed, 40);
  Gameexe.init.initMessageSpeed = 30;
  Gameexe.init.initMessageSpeedMod = 1;
  Answer("press 20264");
  TextSpeedDlgShow();
  EXPECT_EQ(MessageSpeed, 30);
  EXPECT_EQ(MessageSpeedMode, 1);
}

TEST_F(MessageSettingsTest, TheWindowBackgroundSampleShowsTheBackgroundOverThePicture) {
  // A picture larger than the sample shows its middle.
  std::vector<std::uint32_t> picture(400 * 200);
  // The unsigned product wraps and the shift leaves 24 bits below the opaque top byte.
  // Neighbouring pixels therefore differ, and a sample cut from the wrong place would not match.
  for (int i = 0; i < 400 * 200; ++i) picture[i] = 0xFF000000u | (i * 2654435761u >> 8);
  WindowBackSampleMake(picture.data(), 400, 200);
  ASSERT_EQ(WindowBackSample.width, kWindowBackSampleWidth);
  const std::uint32_t* sample = WindowBackSample.block.As<std::uint32_t>();
  // Centring leaves a margin of 50 pixels on every side: (400 - 300) / 2 columns and (200 - 100) /
  // 2 rows.
  EXPECT_EQ(sample[0], picture[50 * 400 + 50]);
  const std::vector<std::uint32_t> base(sample, sample + kWindowBackSampleWidth * 100);

  // A full colour in filter mode and no alpha in either mode leave the picture as it is.
  struct Case {
    // Red, green and blue or their like come first as three colour parts, then the alpha at index
    // 3 and the mode at index 4, where 0 is the filter.
    std::int32_t attr[5];
    bool unchanged;
  };
  const Case cases[] = {
      {{255, 255, 255, 0, 0}, true},   {{255, 255, 255, 128, 0}, true},
      {{255, 255, 255, 255, 0}, true}, {{40, 90, 200, 0, 0}, true},
      {{40, 90, 200, 0, 1}, true},     {{40, 90, 200, 128, 0}, false},
      {{40, 90, 200, 128, 1}, false},
  };
  for (const Case& c : cases) {
    std::memcpy(SystemSave.windowAttr, c.attr, sizeof c.attr);
    Answer("");
    WindowBackDlgShow();
    EXPECT_EQ(SampleShown(headless::Dialogs().back()) == base, c.unchanged)
        << c.attr[0] << " " << c.attr[3] << " " << c.attr[4];
  }

  // Every change reaches the windows at once; the defaults are the configuration's.
  SystemSave.windowAttr[4] = 0;
  // The run starts from the last case with alpha 128 and the mode set back to 0, so both steps
  // change a stored value.
  Answer("set 20401 77; press 20142");
  WindowBackDlgShow();
  EXPECT_EQ(SystemSave.windowAttr[3], 77);
  EXPECT_EQ(SystemSave.windowAttr[4], 1);
  // The opened and the ended picture differ, so the sample was redrawn while the dialog was still
  // running.
  EXPECT_NE(SampleShown(headless::EndedDialogs().back()), SampleShown(headless::Dialogs().back()));
  Answer("press 20264");
  WindowBackDlgShow();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SystemSave.windowAttr[i], Gameexe.choices.windowAttr[i]);

  // Nothing to sample: no sample.
  WindowBackSampleMake(nullptr, 400, 200);
  EXPECT_EQ(WindowBackSample.width, 0);
  WindowBackSampleMake(picture.data(), 0, 200);
  EXPECT_EQ(WindowBackSample.block.handle, 0);
}

TEST_F(MessageSettingsTest, WithoutAScreenTheSampleIsAGreyRamp) {
  for (const int mode : {0, 1}) {
    const std::int32_t attr[5] = {200, 120, 40, 160, mode};
    std::memcpy(SystemSave.windowAttr, attr, sizeof attr);
    // Done once, because without alpha the mode makes no difference to the picture.
    if (mode == 0) {
      // Under no background the ramp shows as it is: black, then nearly white.
      SystemSave.windowAttr[3] = 0;
      Answer("");
      WindowBackDlgShow();
      const std::vector<std::uint32_t> ramp = SampleShown(headless::Dialogs().back());
      EXPECT_EQ(ramp[0] & 0xFFFFFF, 0u);
      // Index width - 1 is the right end of the top row. The bound leaves room for a last step
      // just short of 0xFF.
      EXPECT_GE(ramp[kWindowBackSampleWidth - 1] & 0xFF, 0xFCu);
      SystemSave.windowAttr[3] = 160;
    }
    Answer("");
    WindowBackDlgShow();
    const platform::DialogControl& shown = Picture(headless::Dialogs().back(), kWindowBackSampleId);
    // Compares the whole control picture, border included, with one stored picture per mode.
    EXPECT_TRUE(test::MatchesGoldenPicture("sysmenu/window_back_mode" + std::to_string(mode),
                                           shown.image.data(), shown.imageWidth,
                                           shown.imageHeight));
  }
}

}  // namespace
}  // namespace sf
