// Module 1:4's player settings: the stored values with their clamps and fallbacks, the switches
// that apply themselves to the sound, the window mode through the shell, the voice switches'
// two forms and the configured start values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "base/system_save_record.h"
#include "base/text_refresh.h"
#include "config/gameexe_config.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "support/scene_builder.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;
using test::Sys;

std::vector<std::string> shellCalls;
int priority = 1;

class SysSettingsTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    saved_ = SystemSave;
    savedFont_ = FontSettings;
    savedSpeed_ = MessageSpeed;
    savedSpeedMode_ = MessageSpeedMode;
    savedProgram_ = Gameexe.program;
    savedFormat_ = SoundOutputFormat;
    shellCalls.clear();
    test::InterpreterFakes.calls.clear();
    // Taking a request also clears it, so one left over from earlier cannot count in this test.
    TakeTextRefreshRequest();
    priority = 1;
    InterpreterShell.processPriority = [] { return priority; };
    InterpreterShell.chooseProcessPriority = [](int p) { priority = p; };
  }
  void TearDown() override {
    SystemSave = saved_;
    FontSettings = savedFont_;
    MessageSpeed = savedSpeed_;
    MessageSpeedMode = savedSpeedMode_;
    Gameexe.program = savedProgram_;
    SetSoundOutputFormat(savedFormat_);
    TakeTextRefreshRequest();
    CommandTest::TearDown();
  }
  static int Get(int opcode, std::initializer_list<std::string_view> params = {},
                 int overload = 0) {
    Exec(Sys(opcode, params, overload));
    return Sr();
  }

  SystemSaveRecord saved_{};
  FontSettingsRecord savedFont_{};
  int savedSpeed_ = 0;
  int savedSpeedMode_ = 0;
  int savedFormat_ = 0;
  GameexeProgramConfig savedProgram_{};
};

// Each row sets a value and reads it back through its get opcode.
TEST_F(SysSettingsTest, ValuesAreClampedOrKeptAsTheirRowsSay) {
  SystemSave.koeMode = 0;
  // Some rows round down as well as clamp: 2251 goes by tens, so 75 reads 70, and 2252 by
  // hundreds, so 1250 reads 1200. Opcodes 2225 and 2241 write one shared value under different
  // numbers: 2241 with 1 reads as 2 through 2325, with 0 as 1 and with 5 as 0.
  const struct {
    int set, value, get, expected;
  } cases[] = {
      {2223, 5, 2323, 10},      {2223, 500, 2323, 100}, {2223, 42, 2323, 42},
      {2224, 2, 2324, 2},       {2224, 3, 2324, 2},     {2225, 2, 2325, 2},
      {2225, 3, 2325, 2},       {2241, 1, 2325, 2},     {2241, 0, 2325, 1},
      {2241, 0, 2341, 0},       {2241, 5, 2325, 0},     {2255, 1, 2355, 1},
      {2255, 7, 2355, 2},       {2256, -1, 2356, 1},    {2256, 0, 2356, 0},
      {2257, 3, 2357, 1},       {2257, 2, 2357, 2},     {2284, 50, 2384, 100},
      {2284, 301, 2384, 300},   {2251, 75, 2351, 70},   {2251, 900, 2351, 500},
      {2252, 1250, 2352, 1200}, {2226, 300, 2326, 255}, {2226, -4, 2326, 0},
      {2221, -7, 2321, -7},     {2222, 9, 2322, 9},     {2232, 999, 2332, 255},
      {2233, -1, 2333, 0},      {2262, 256, 2362, 255}, {2264, 9, 2364, 1},
      {2055, 7, 2005, 1},       {2280, 3, 2380, 1},     {2272, 0, 2372, 0},
  };
  for (const auto& c : cases) {
    Exec(Sys(c.set, {Lit(c.value)}));
    EXPECT_EQ(Get(c.get), c.expected) << c.set << " " << c.value;
  }
  EXPECT_EQ(SystemSave.autoReadSkip, 1);
  EXPECT_EQ(SystemSave.shownSwitches[kShownWeather], 0);
  EXPECT_EQ(UnhandledCommandFlag, 0);
}

TEST_F(SysSettingsTest, CharacterVoiceVolumesAndSwitches) {
  Exec(Sys(2239, {Lit(3), Lit(400)}));
  // Character 64 is one past the last, so this write is dropped; reading 64 or -1 answers 255, and
  // 63 still holds its own 12.
  Exec(Sys(2239, {Lit(64), Lit(1)}));
  EXPECT_EQ(Get(2339, {Lit(3)}), 255);
  Exec(Sys(2239, {Lit(63), Lit(12)}));
  EXPECT_EQ(Get(2339, {Lit(63)}), 12);
  EXPECT_EQ(Get(2339, {Lit(64)}), 255);
  EXPECT_EQ(Get(2339, {Lit(-1)}), 255);

  // Per character: overload 1 sets byte c, overload 0 does nothing.
  Gameexe.program.koeOnOffMenuMod = 0;
  SystemSave.koeOnOff[0] = SystemSave.koeOnOff[5] = SystemSave.koeOnOff[6] = 1;
  Exec(Sys(2274, {Lit(5), Lit(0)}, 1));
  Exec(Sys(2274, {Lit(0)}));
  // The get numbers its forms the other way round: 2374 names the character in overload 0, where
  // 2274 does so in overload 1.
  EXPECT_EQ(Get(2374, {Lit(5)}), 0);
  EXPECT_EQ(Get(2374, {Lit(0)}), 1);
  EXPECT_EQ(Get(2374, {Lit(64)}), 0);
  EXPECT_EQ(Get(2374, {}, 1), 0);
  // One switch: overload 0 sets byte 0, overload 1 does nothing.
  Gameexe.program.koeOnOffMenuMod = 1;
  Exec(Sys(2274, {Lit(0)}));
  Exec(Sys(2274, {Lit(6), Lit(0)}, 1));
  EXPECT_EQ(Get(2374, {}, 1), 0);
  EXPECT_EQ(SystemSave.koeOnOff[6], 1);
  EXPECT_EQ(Get(2374, {Lit(0)}), 0);
  Gameexe.program.koeOnOff[0].on = 1;
  EXPECT_EQ(Get(2628, {}, 1), 1);
  // The entry is on, yet the per-character form answers 0 while one switch serves all characters.
  EXPECT_EQ(Get(2628, {Lit(0)}), 0);
}

TEST_F(SysSettingsTest, YieldingIsTheNegatedPriorityAndFormatsGoByTheirNumbers) {
  // Yielding 1 means priority 0, and 2002 turns the priority back: 0 reads as 1.
  Exec(Sys(2052, {Lit(1)}));
  EXPECT_EQ(priority, 0);
  EXPECT_EQ(Get(2002), 1);
  Exec(Sys(2052, {Lit(0)}));
  EXPECT_EQ(priority, 1);
  EXPECT_EQ(Get(2002), 0);

  Exec(Sys(2059, {Lit(6)}));
  EXPECT_EQ(SoundOutputFormat, 1000002);
  EXPECT_EQ(Get(2009), 6);
  Exec(Sys(2059, {Lit(8)}));
  EXPECT_EQ(Get(2009), 6);
  // Written directly, past the command, to check the way back from a stored format to its number:
  // 44100 gives 5.
  SoundOutputFormat = 44100;
  EXPECT_EQ(Get(2009), 5);

  Exec(Sys(2054, {Lit(1)}));
  EXPECT_EQ(DsKeepPrimary.load(), 1);
  Exec(Sys(2054, {Lit(0)}));
  EXPECT_EQ(DsKeepPrimary.load(), 0);
}

TEST_F(SysSettingsTest, SoundSwitchesAndVolumesApplyThemselves) {
  Exec(Sys(2240, {Lit(0)}));
  Exec(Sys(2243, {Lit(1)}));
  Exec(Sys(2231, {Lit(300)}));
  Exec(Sys(2241, {Lit(1)}));
  EXPECT_EQ(SystemSave.soundOn[0], 0);
  // Order counts here. The first two commands make the first three calls; the volume of 300 is
  // clamped to 255 before it reaches the sound, and the last call comes from 2241.
  EXPECT_EQ(test::InterpreterFakes.calls,
            (std::vector<std::string>{"BgmApplySwitch", "PcmApplySwitches", "PcmApplySwitches",
                                      "SoundSetGroupVolume 1 255", "PcmApplySwitches"}));
}

TEST_F(SysSettingsTest, FontChangesAskForOneTextRefresh) {
  // With 2 already set, the 9 falls back to 2 and changes nothing, so no refresh is asked for.
  FontSettings.quality = 2;
  Exec(Sys(2255, {Lit(9)}));
  EXPECT_EQ(TakeTextRefreshRequest(), 0);
  Exec(Sys(2255, {Lit(0)}));
  Exec(Sys(2257, {Lit(0)}));
  EXPECT_EQ(TakeTextRefreshRequest(), 1);
  EXPECT_EQ(TakeTextRefreshRequest(), 0);
}

TEST_F(SysSettingsTest, WindowAttributeGroupsAndTheirVariables) {
  // -2 and 300 are clamped to 0 and 255. The fifth value is a switch, so its 5 is stored as 1, and
  // 2366 does not read it.
  Exec(Sys(2267, {Lit(1), Lit(-2), Lit(300), Lit(4), Lit(5)}));
  Exec(Sys(2366, {test::Var(0, Lit(0)), test::Var(0, Lit(1)), test::Var(0, Lit(2)),
                  test::Var(0, Lit(3))}));
  EXPECT_EQ(test::BankA(0), 1);
  EXPECT_EQ(test::BankA(1), 0);
  EXPECT_EQ(test::BankA(2), 255);
  EXPECT_EQ(test::BankA(3), 4);
  EXPECT_EQ(SystemSave.windowAttr[4], 1);
  // Sets only the first three attributes, so the fourth keeps the 4 from above.
  Exec(Sys(2265, {Lit(7), Lit(8), Lit(9)}));
  EXPECT_EQ(Get(2363), 4);
  EXPECT_EQ(Get(2360), 7);
}

TEST_F(SysSettingsTest, WindowModeGoesThroughTheShellAndResetsTheKeys) {
  // Codes other than 0 and 2 to 5 become 1, which is why the 7 below reaches the shell as 1.
  InterpreterShell.normalizeWindowModeCode = [](int mode) {
    return mode == 0 || (mode >= 2 && mode <= 5) ? mode : 1;
  };
  InterpreterShell.setWindowMode = [](int mode, int allow) {
    shellCalls.push_back("SetWindowMode " + std::to_string(mode) + " " + std::to_string(allow));
  };
  InterpreterShell.getWindowModeCode = [] { return 3; };
  // A desktop that holds 150 % but not 200 %.
  InterpreterShell.fitWindowScale = [](int wanted) { return wanted >= 3 ? 4 : wanted + 1; };
  Exec(Sys(2275, {Lit(7)}));
  Exec(Sys(2275, {Lit(4)}));
  EXPECT_EQ(shellCalls, (std::vector<std::string>{"SetWindowMode 1 1", "SetWindowMode 4 1"}));
  EXPECT_EQ(keyResets, 2);
  EXPECT_EQ(Get(2375), 3);
  // On this desktop 4 fits and 5 does not; 9 answers like 1, the code it normalises to.
  const int fits[][2] = {{0, 0}, {1, 1}, {9, 1}, {4, 1}, {5, 0}, {2, 1}};
  for (const auto& f : fits) EXPECT_EQ(Get(2700, {Lit(f[0])}), f[1]) << f[0];
}

TEST_F(SysSettingsTest, EffectSwitchesStartValuesAndUnlistedForms) {
  // 2402 and 2404 switch an effect on, 2500 and 2504 switch one off, the last digit being the
  // index. Effect 4 ends up off because the later command wins.
  Exec(Sys(2500));
  Exec(Sys(2404));
  Exec(Sys(2504));
  Exec(Sys(2402));
  EXPECT_EQ(LiveStateBlock.settingEffect[0], 0);
  EXPECT_EQ(LiveStateBlock.settingEffect[2], 1);
  EXPECT_EQ(LiveStateBlock.settingEffect[4], 0);

  Gameexe.program.soundDefault = 3;
  Gameexe.program.initWeatherOnOffMod = 0;
  Gameexe.program.initObject1OnOffMod = 1;
  const int starts[][2] = {
      {2605, 70}, {2606, 300}, {2630, 255}, {2637, 1}, {2643, 200},
      {2666, 3},  {2624, 1},   {2622, 0},   {2671, 0}, {2602, Gameexe.program.bgmKoeFadeVol}};
  for (const auto& s : starts) EXPECT_EQ(Get(s[0]), s[1]) << s[0];
  EXPECT_EQ(Get(2639, {Lit(3)}), 255);
  // The 3 above was passed through as it is; 12 is out of range and falls back to 5.
  Gameexe.program.soundDefault = 12;
  EXPECT_EQ(Get(2666), 5);

  // The first two opcodes are unhandled in their plain form; 2223 and 2374 are handled above, but
  // not in these overloads. The flag is cleared before each so that one cannot answer for another.
  for (const std::string& command : {Sys(2669), Sys(2008), Sys(2223, {}, 1), Sys(2374, {}, 2)}) {
    UnhandledCommandFlag = 0;
    Exec(command);
    EXPECT_EQ(UnhandledCommandFlag, 1);
  }
  UnhandledCommandFlag = 0;
}

}  // namespace
}  // namespace sf
