// Module 1:4's message-window settings and window-button tables (400-481), and its window-erase,
// backlog and voice-record rows (746-797).
#include "text/msg_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "support/scene_builder.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using test::BankA;
using test::Lit;
using test::Sr;
using test::Sys;

// Checks message-window settings, window buttons, window erase, backlog and voice records by
// running a command and reading the state it changes or the SR it answers. Many tests build on
// their own earlier steps: a refused value must leave what the previous command stored. A second
// fixture extends the first for special calls, where queries answer from values kept at the start
// of the call. Debug notes are observed through the message ring and a counting beep hook, and
// configuration changes are undone after each test.
std::string L(int value) { return Lit(value); }
std::string A(int index) { return test::Var(test::kBankA, Lit(index)); }

// Counts debug beeps. The hook below is a plain function without state of its own, so the count is
// a global that SetUp zeroes.
int beeps = 0;
int CountBeep(int) { return ++beeps; }

class SysMsgWinTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    beeps = 0;
    DebugMsgEngine.beep = CountBeep;
  }
  // Tests here write into the configuration and replace the beep hook, so both go back to their
  // defaults before the base fixture is torn down.
  void TearDown() override {
    SpecialCallActive = 0;
    ResetDebugMsgHooks();
    GameexeSetDefaults();
    CommandTest::TearDown();
  }
  // The headline and comment of the newest debug message.
  static std::string Newest(bool comment = false) {
    if (DebugMsgRing.count == 0) return "(none)";
    // The write position is the next slot to fill, so the newest entry lies one before it. Adding
    // the ring size before taking the remainder keeps the index from going negative: position 0
    // gives the last slot.
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    const DebugMsgEntry& entry = DebugMsgRing.entries[newest];
    return comment ? entry.comment.Text() : entry.message.Text();
  }
  // Plants a known SR, so that a command leaving it alone can be told from one that answers 0.
  static void SrIs(int value) { LiveStateBlock.localVars.storeRegister = value; }
};

TEST_F(SysMsgWinTest, SettersKeepTheirRangesAndGettersTheirOutOfRangeAnswers) {
  MsgWinState& w = MsgWinStates[3];
  const struct {
    const char* what;
    std::string command;
    // Naming the field by a member pointer lets one loop check settings held in different fields.
    int32_t MsgWinState::*field;
    int expected;
  } setters[] = {
      {"open time 50", Sys(465, {L(3), L(50)}), &MsgWinState::openAnmTime, 500},
      {"open time 20000", Sys(465, {L(3), L(20000)}), &MsgWinState::openAnmTime, 500},
      {"open time 100", Sys(465, {L(3), L(100)}), &MsgWinState::openAnmTime, 100},
      {"close time 10000", Sys(469, {L(3), L(10000)}), &MsgWinState::closeAnmTime, 10000},
      {"close mode", Sys(467, {L(3), L(4)}), &MsgWinState::closeAnmMod, 4},
      {"frame 7", Sys(413, {L(3), L(7)}), &MsgWinState::wakuNo, 7},
      {"frame 8 refused", Sys(413, {L(3), L(8)}), &MsgWinState::wakuNo, 7},
      {"frame mode v", Sys(417, {L(3), L(5)}), &MsgWinState::wakuMod, 1},
      {"frame mode 0", Sys(415, {L(3)}), &MsgWinState::wakuMod, 0},
      {"attribute mode 2", Sys(428, {L(3), L(2)}), &MsgWinState::attrMod, 2},
      {"attribute mode -1 refused", Sys(428, {L(3), L(-1)}), &MsgWinState::attrMod, 2},
      {"animation switch", Sys(473, {L(3), L(9)}), &MsgWinState::anmUse, 1},
      {"animation off", Sys(461, {L(3)}), &MsgWinState::anmUse, 0},
  };
  // The rows run in order on the same window, so their order matters. Frame 8 is expected to leave
  // the 7 of the row before it, and attribute mode -1 the earlier 2.
  for (const auto& c : setters) {
    Exec(c.command);
    EXPECT_EQ(w.*c.field, c.expected) << c.what;
  }

  // 423 keeps the low bytes of the first four values and the fifth as it is.
  Exec(Sys(423, {L(3), L(300), L(-1), L(7), L(256), L(1234)}));
  // The low byte of 300 is 300 - 256 = 44; likewise -1 gives 255 and 256 gives 0.
  EXPECT_EQ(w.attr[0], 44);
  EXPECT_EQ(w.attr[1], 255);
  EXPECT_EQ(w.attr[3], 0);
  Exec(Sys(422, {L(3), A(0), A(1), A(2), A(3), A(4)}));
  EXPECT_EQ(BankA(0), 44);
  EXPECT_EQ(BankA(2), 7);
  EXPECT_EQ(BankA(4), 1234);

  // Getters: 412, 462 and 472 answer 0 for a window out of range, 414 and 464 leave SR.
  const struct {
    int opcode, expected;
  } getters[] = {{412, 0}, {462, 0}, {466, 0}, {472, 0}, {414, 77}, {464, 77}, {424, 77}};
  for (const auto& g : getters) {
    // SR is planted before each command, since a getter answering 0 for window 64 would otherwise
    // spoil the check with -1.
    SrIs(77);
    Exec(Sys(g.opcode, {L(64)}));
    EXPECT_EQ(Sr(), g.expected) << g.opcode;
    SrIs(77);
    Exec(Sys(g.opcode, {L(-1)}));
    EXPECT_EQ(Sr(), g.expected) << g.opcode << " with -1";
  }
  Exec(Sys(412, {L(3)}));
  EXPECT_EQ(Sr(), 7);
  Exec(Sys(465, {L(64), L(300)}));  // out of range: nothing, no crash
  // A window out of range is still a known command, so it does not raise the flag that an unlisted
  // overload does.
  EXPECT_EQ(UnhandledCommandFlag, 0);
}

TEST_F(SysMsgWinTest, PositionsRoundTripAndAnimationsReturnToTheirConfiguration) {
  // A right-and-bottom anchored position comes back as it was set.
  Exec(Sys(401, {L(5), L(3), L(20), L(30)}));
  Exec(Sys(400, {L(5), A(0), A(1), A(2)}));
  EXPECT_EQ(BankA(0), 3);
  EXPECT_EQ(BankA(1), 20);
  EXPECT_EQ(BankA(2), 30);
  // 404 sets the base position, which 403 reads back. It differs in all three values from the
  // current position set by 401, so the copy made by 402 below can be seen.
  Exec(Sys(404, {L(5), L(2), L(11), L(12)}));
  Exec(Sys(403, {L(5), A(3), A(4), A(5)}));
  EXPECT_EQ(BankA(3), 2);
  EXPECT_EQ(BankA(4), 11);
  EXPECT_EQ(BankA(5), 12);
  // The current position goes back to the base one.
  Exec(Sys(402, {L(5)}));
  Exec(Sys(400, {L(5), A(0), A(1), A(2)}));
  EXPECT_EQ(BankA(0), 2);
  EXPECT_EQ(BankA(1), 11);
  EXPECT_EQ(BankA(2), 12);

  // These planted configuration values are what 470 has to bring back. The commands in between
  // move window 6 away from them, so old values cannot pass for restored ones.
  Gameexe.windows.msgWin[6].openAnmMod = 3;
  Gameexe.windows.msgWin[6].openAnmTime = 750;
  Exec(Sys(463, {L(6), L(1)}));
  Exec(Sys(465, {L(6), L(2000)}));
  Exec(Sys(460, {}, 1));
  Exec(Sys(461, {L(6)}));
  Exec(Sys(470, {L(6)}));
  // 461 had just switched this window's animation off, so the 1 comes from 470.
  EXPECT_EQ(MsgWinStates[6].anmUse, 1);
  EXPECT_EQ(MsgWinStates[6].openAnmMod, 3);
  EXPECT_EQ(MsgWinStates[6].openAnmTime, 750);
  // The form without a window number switches the animation off for every window.
  Exec(Sys(461, {}, 1));
  for (const MsgWinState& state : MsgWinStates) EXPECT_EQ(state.anmUse, 0);
}

TEST_F(SysMsgWinTest, DisplaySwitchMarksOnlyAChange) {
  // The count is compared with its value at the start, so the test does not depend on earlier
  // changes.
  const int before = MsgWinWorks[2].wakuDisp.changeCount;
  Exec(Sys(481, {L(2)}));
  EXPECT_EQ(MsgWinStates[2].dispSwitch, 0);
  EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 1);
  Exec(Sys(481, {L(2)}));  // already off
  EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 1);
  Exec(Sys(480, {}, 1));
  EXPECT_EQ(MsgWinStates[2].dispSwitch, 1);
  // 480 without a window number reaches window 2 as well and, as a real change from 0 to 1, adds
  // one to the count.
  EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 2);
  UnhandledCommandFlag = 0;
  Exec(Sys(481, {}, 2));
  EXPECT_EQ(UnhandledCommandFlag, 1);
  // The flag is cleared by hand before each try, so the second check cannot pass on what the first
  // one raised.
  UnhandledCommandFlag = 0;
  Exec(Sys(412, {}, 1));  // a row with one form
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(SysMsgWinTest, SystemFrameTypeAndAttribute) {
  // The test writes to this global record, so a copy is taken here and put back at the end.
  const SystemSaveRecord saved = SystemSave;
  SystemSave.windowFrameType = 4;
  Exec(Sys(410));
  EXPECT_EQ(Sr(), 4);
  Exec(Sys(421, {L(1), L(2), L(3), L(4), L(1)}));
  Exec(Sys(420, {A(0), A(1), A(2), A(3), A(4)}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BankA(i), i + 1);
  EXPECT_EQ(BankA(4), 1);
  SystemSave = saved;
}

TEST_F(SysMsgWinTest, ButtonTables) {
  uint8_t* use = LiveStateBlock.windowButtonUse;
  const struct {
    int get, button;
  } singles[] = {{430, kWindowButtonMove},
                 {435, kWindowButtonAutoMode},
                 {440, kWindowButtonClear},
                 {445, kWindowButtonReadJump}};
  // Each group has three opcodes in a row: read, switch on, switch off. For the first button these
  // are 430, 431 and 432.
  for (const auto& s : singles) {
    Exec(Sys(s.get + 2));
    EXPECT_EQ(use[s.button], 0) << s.get;
    Exec(Sys(s.get));
    EXPECT_EQ(Sr(), 0) << s.get;
    Exec(Sys(s.get + 1));
    Exec(Sys(s.get));
    EXPECT_EQ(Sr(), 1) << s.get;
  }
  Exec(Sys(452));
  // The entries are unsigned bytes added as ints, so the sum is 0 exactly when each of the three
  // is 0.
  EXPECT_EQ(use[2] + use[3] + use[4], 0);
  Exec(Sys(450));
  EXPECT_EQ(Sr(), 0);

  // The overload without a button number switches the extra buttons off first, so that button 2
  // reads 1 and button 3 reads 0.
  Exec(Sys(457, {}, 1));
  Exec(Sys(456, {L(2)}));
  Exec(Sys(455, {L(2)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Sys(455, {L(3)}));
  EXPECT_EQ(Sr(), 0);
  // The order builds the expected table: mode 6 for every extra button, then mode 2 for button 1.
  // Mode 8 and button -1 must leave no trace, so the result is 6, 2 and then 6 for the rest.
  Exec(Sys(459, {L(6)}, 1));
  Exec(Sys(459, {L(1), L(2)}));
  Exec(Sys(459, {L(8)}, 1));  // mode 8: nothing
  Exec(Sys(459, {L(-1), L(3)}));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(LiveStateBlock.windowButtonMode[kWindowButtonExtra0 + i], i == 1 ? 2 : 6) << i;
  }
  SrIs(77);
  // Button 8 is one past the last extra button, so the getter leaves the planted 77 in SR.
  Exec(Sys(458, {L(8)}));
  EXPECT_EQ(Sr(), 77);
  // No special call is active here, so the button changes above make no debug beep.
  EXPECT_EQ(beeps, 0);
}

TEST_F(SysMsgWinTest, ExtraButtonChangesInASpecialCallAreNotedInDebugMode) {
  SpecialCallActive = 1;
  DebugModeFlag = 1;
  uint8_t before[32];
  // The whole table is copied, so the comparison after button 8 also finds a write that strayed to
  // another button.
  std::copy(std::begin(LiveStateBlock.windowButtonUse), std::end(LiveStateBlock.windowButtonUse),
            before);
  Exec(Sys(456, {L(8)}));  // out of range: no change, the note all the same
  EXPECT_TRUE(std::equal(before, before + 32, LiveStateBlock.windowButtonUse));
  EXPECT_NE(Newest().find("SET_WINDOW_EXBTN_ON"), std::string::npos);
  EXPECT_NE(Newest(true).find("CCOM_SET_WINDOW_EXBTN_ON"), std::string::npos);
  EXPECT_EQ(beeps, 1);
  Exec(Sys(459, {L(0), L(3)}));
  // The special call does not block the change: the mode is set and the note is added as well.
  EXPECT_EQ(LiveStateBlock.windowButtonMode[kWindowButtonExtra0], 3);
  EXPECT_NE(Newest().find("SET_WINDOW_EXBTN_MOD"), std::string::npos);
  EXPECT_EQ(beeps, 2);
  DebugModeFlag = 0;
  // The special call is still active but debug mode is off, so the beep count stays at 2.
  Exec(Sys(457, {L(0)}));
  EXPECT_EQ(beeps, 2);
}

// The window-erase, backlog and voice-record rows of 700-799.
class SysWindowEraseTest : public SysMsgWinTest {
 protected:
  // The fakes are replaced whole, which also empties their recorded calls, so the voice test can
  // compare the complete list.
  void SetUp() override {
    SysMsgWinTest::SetUp();
    test::InterpreterFakes = {};
    // These tests see whether the commands hide the windows.
    MsgWinsHidden = MsgWinUiMode = 0;
  }
  // Puts back the globals that these tests or their commands may change, then lets the parent
  // fixture end the special call and restore the configuration.
  void TearDown() override {
    SpecialCallKept = {};
    MsgWinsHidden = MsgWinUiMode = 0;
    SkipSwitches = {};
    SystemSave.clickSkipsDim = SystemSave.noDimAnimation = 0;
    MessageSpeedMode = 0;
    SystemSave.skipUnread = 0;
    SysMsgWinTest::TearDown();
  }
  // A special call as its start keeps the game's values.
  static void InSpecialCall() {
    // The values are taken as they stand at this moment. A test therefore sets the game's values
    // before this call, and what it changes afterwards must not show in the answers.
    KeepSpecialCallValues();
    SpecialCallActive = 1;
  }
};

TEST_F(SysWindowEraseTest, ReadJumpQueryFollowsTheItemAndTheConfiguredMode) {
  // The item off answers 0 whatever else holds.
  LiveStateBlock.sysComState[kSysComReadJump] = 0;
  LiveStateBlock.readTextState = 2;
  Exec(Sys(746));
  EXPECT_EQ(Sr(), 0);

  // The item holds 3, so an answer of 3 passes its state on and 2 means that jumping is
  // unavailable. In these rows mode 0 asks for nothing more, mode 1 needs read state 2 even when
  // skipUnread is set, and mode 2 accepts either one.
  const struct {
    int mode, readState, skipUnread, expected;
  } cases[] = {
      {1, 2, 0, 3}, {1, 1, 1, 2}, {2, 1, 1, 3}, {2, 2, 0, 3}, {2, 0, 0, 2}, {0, 0, 0, 3},
  };
  LiveStateBlock.sysComState[kSysComReadJump] = 3;
  for (const auto& c : cases) {
    Gameexe.program.readJumpSystemUse = c.mode;
    LiveStateBlock.readTextState = c.readState;
    SystemSave.skipUnread = c.skipUnread;
    Exec(Sys(746));
    EXPECT_EQ(Sr(), c.expected) << c.mode << " " << c.readState << " " << c.skipUnread;
  }
  // Skipping forbidden: 2 in any mode.
  LiveStateBlock.readSkipForbidden = 1;
  Exec(Sys(746));
  EXPECT_EQ(Sr(), 2);
  // During a special call the value kept at its start.
  LiveStateBlock.readSkipForbidden = 0;
  InSpecialCall();
  LiveStateBlock.readSkipForbidden = 1;
  Exec(Sys(746));
  EXPECT_EQ(Sr(), 3);
}

TEST_F(SysWindowEraseTest, WindowEraseWithNothingOnTheScreen) {
  LiveStateBlock.sysComState[kSysComWindowErase] = 1;
  Exec(Sys(751));
  // The item is on, yet with no window to hide the query answers 2. The erase command still goes
  // ahead: it enters its state and sets MsgWinsHidden.
  EXPECT_EQ(Sr(), 2);
  Exec(Sys(750));
  EXPECT_EQ(test::State(), kProcMessWindErase);
  EXPECT_EQ(MsgWinsHidden, 1);
  // Leaves the erase state, so that finding kProcEvent below shows the next 750 did not enter it
  // again.
  BackToEvent();
  // The item off: no erase.
  LiveStateBlock.sysComState[kSysComWindowErase] = 0;
  Exec(Sys(750));
  EXPECT_EQ(test::State(), kProcEvent);
  Exec(Sys(751));
  EXPECT_EQ(Sr(), 0);
}

TEST_F(SysWindowEraseTest, SpecialCallsKeepTheModesAndRefuseEraseAndBacklog) {
  // A call whose start shows no window keeps the window-erase mode 2.
  LiveStateBlock.sysComState[kSysComWindowErase] = 1;
  InSpecialCall();
  // Outside a special call, switching the item off makes 751 answer 0, so the 2 below has to be
  // the kept value.
  LiveStateBlock.sysComState[kSysComWindowErase] = 0;
  Exec(Sys(751));
  EXPECT_EQ(Sr(), 2);

  LiveStateBlock.sysComState[kSysComWindowErase] = 1;
  LiveStateBlock.msgBkOpen = 1;
  // The pass without debug mode refuses both commands silently. The pass with it adds one note and
  // one beep for each, which gives the counts of 2 below, and the newest note belongs to 755.
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    for (int opcode : {750, 755}) {
      Exec(Sys(opcode));
      EXPECT_EQ(test::State(), kProcEvent) << opcode;
      EXPECT_EQ(MsgWinsHidden, 0) << opcode;
    }
  }
  EXPECT_NE(Newest().find("MSGBK_START"), std::string::npos);
  EXPECT_NE(Newest(true).find("CCOM_MSGBK_START_READY"), std::string::npos);
  EXPECT_EQ(DebugMsgRing.count, 2);
  EXPECT_EQ(beeps, 2);
}

TEST_F(SysWindowEraseTest, RememberedVoicesByKindAndCopy) {
  // The four values are number, value, kind and copy, and -1 as kind and copy addresses all of
  // them. This first command empties every pair before the next one fills them with 500 and 7.
  Exec(Sys(781, {L(-1), L(-1), L(-1), L(-1)}, 2));
  Exec(Sys(781, {L(500), L(7), L(-1), L(-1)}, 2));
  for (const auto& kind : LiveStateBlock.koeCommands.pairs) {
    for (const auto& pair : kind) {
      EXPECT_EQ(pair[0], 500);
      EXPECT_EQ(pair[1], 7);
    }
  }
  // Changes a single pair, kind 2 copy 1; the reads below check that its neighbours still hold 500
  // and 7.
  Exec(Sys(781, {L(600), L(8), L(2), L(1)}, 2));
  Exec(Sys(781, {L(42), L(1), L(9)}, 1));  // kind 9 is kind 0, copy 0
  const struct {
    std::string command;
    int number, value;
  } reads[] = {
      {Sys(780, {A(0), A(1), L(2), L(1)}, 2), 600, 8},
      {Sys(780, {A(0), A(1), L(2), L(5)}, 2), 500, 7},
      {Sys(780, {A(0), A(1), L(1)}, 1), 500, 7},
      {Sys(780, {A(0), A(1)}), 42, 1},
  };
  // Reading copy 5 of kind 2 gives 500 and 7, not the 600 and 8 of copy 1. The shortest form names
  // neither kind nor copy and gets the 42 and 1 stored in kind 0, copy 0.
  for (const auto& r : reads) {
    Exec(r.command);
    EXPECT_EQ(BankA(0), r.number);
    EXPECT_EQ(BankA(1), r.value);
    EXPECT_EQ(Sr(), 1);
  }
  // A number of -1 marks the pair as empty, so the read answers 0 in SR although the value was
  // given as 0.
  Exec(Sys(781, {L(-1), L(0)}));
  Exec(Sys(780, {A(0), A(1)}));
  EXPECT_EQ(Sr(), 0);
}

TEST_F(SysWindowEraseTest, ReplayVoiceAndTheOneKeptByASpecialCall) {
  // A reference to the fakes' own list, so the clear further down empties the real record.
  auto& calls = test::InterpreterFakes.calls;
  // A number of -1 stands for no voice: 796 answers 0, 797 hands out -1 twice and 795 stops the
  // voice instead of replaying one.
  SavedKoe = {-1, -1, 0, 0};
  Exec(Sys(796));
  EXPECT_EQ(Sr(), 0);
  Exec(Sys(797, {A(0), A(1)}));
  EXPECT_EQ(BankA(0), -1);
  EXPECT_EQ(BankA(1), -1);
  Exec(Sys(795));
  EXPECT_EQ(calls, (std::vector<std::string>{"StopKoe 0 1"}));

  // The voice has to be in place before the special call starts, because that is when it is kept.
  SavedKoe = {1234, 5, 2, 1};
  InSpecialCall();
  SavedKoe = {-1, -1, 0, 0};  // the call starts without a voice
  calls.clear();
  Exec(Sys(796));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(IsKoeReplayable(), 1);
  Exec(Sys(797, {A(0), A(1)}));
  EXPECT_EQ(BankA(0), 1234);
  EXPECT_EQ(BankA(1), 5);
  Exec(Sys(795));
  // The replay passes on the first, third and fourth of the kept values; the second, 5, is the one
  // that 797 gives out beside the number.
  EXPECT_EQ(calls, (std::vector<std::string>{"ReplayKoe 1234 2 1"}));
}

}  // namespace
}  // namespace sf
