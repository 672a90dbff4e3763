#include "interpreter/system_commands/sys_cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/timers.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "support/scene_builder.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

using test::Counter;
using test::Lit;
using test::Sr;
using test::State;
using test::Sys;
using test::Timer;
using test::TimeWaitTimer;

std::string L(int value) { return Lit(value); }

using SysCmdTest = test::CommandTest;

TEST_F(SysCmdTest, EachHundredHasItsHandlerAndTheGapsHaveNone) {
  struct Route {
    int opcode;
    CommandHandler handler;
  };
  const Route routes[] = {
      {0, ExecSysCmd0},       {99, ExecSysCmd0},      {100, ExecSysCmd100},
      {199, ExecSysCmd100},   {512, ExecSysCmd500},   {630, ExecSysCmd600},
      {899, ExecSysCmd800},   {900, nullptr},         {999, nullptr},
      {1000, ExecSysCmd1000}, {1899, ExecSysCmd1800}, {1900, nullptr},
      {1999, nullptr},        {2000, ExecSysCmd2000}, {2999, ExecSysCmd2000},
      {3000, ExecSysCmd3000}, {3999, ExecSysCmd3000},
  };
  for (const Route& route : routes) {
    EXPECT_EQ(FindSysCmdHandler(route.opcode), route.handler) << route.opcode;
  }

  // Through the dispatch: a gap and a hundred not built yet are unhandled, 4000 up is ignored,
  // and an opcode of a built hundred that it does not list is unhandled.
  for (int opcode : {950, 1950, 1750, 449, 199, 4000, 65535}) {
    UnhandledCommandFlag = 0;
    Exec(Sys(opcode));
    EXPECT_EQ(UnhandledCommandFlag, opcode < 4000 ? 1 : 0) << opcode;
  }
}

TEST_F(SysCmdTest, NopYieldsOnlyOutsideAnInterruptCallAndDispAlways) {
  for (int interrupt : {0, 1}) {
    for (int state : {kProcNop, kProcDisp, kProcNopStartTime}) {
      BackToEvent();
      InterruptCallActive = interrupt;
      YieldSysCmdFrame(state);
      const bool yields = interrupt == 0 || state == kProcDisp;
      EXPECT_EQ(State(), yields ? state : kProcEvent) << interrupt << " " << state;
      EXPECT_EQ(LiveStateBlock.procStack.count, yields ? 1 : 0);
      if (yields) {
        EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcEvent);
        PopProcState();
        EXPECT_EQ(State(), kProcEvent);
      }
    }
  }
}

TEST_F(SysCmdTest, TimedWaitsEnterTheirStateOnWaitTimerZero) {
  struct Case {
    int opcode;
    int ms;
    int state;
    int keyResets;
    int32_t target;
  };
  const Case cases[] = {
      {100, 0, kProcTimeWait, 0, 1},
      {100, -5, kProcTimeWait, 0, 1},
      {100, 250, kProcTimeWait, 0, 250},
      {101, 40, kProcTimeWaitKey, 1, 40},
      {102, 40, kProcTimeWaitKey, 0, 40},
      {103, 40, kProcDontJumpTimeWait, 0, 40},
      {104, 40, kProcDontJumpTimeWaitKey, 1, 40},
      {105, 40, kProcDontJumpTimeWaitKey, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    BackToEvent();
    keyResets = 0;
    ActiveWaitTimers = {};
    WaitClock = 2000 + c.opcode;
    Exec(Sys(c.opcode, {L(c.ms)}));
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(keyResets, c.keyResets);
    EXPECT_EQ(TimeWaitTimer().lastClock, WaitClock);
    EXPECT_EQ(TimeWaitTimer().target, c.target);
    EXPECT_EQ(TimeWaitTimer().elapsed, 0);
    EXPECT_EQ(LiveStateBlock.procStack.count, 1);  // the wait's end returns to EVENT
  }

  // 106 and 107 wait for a key without a time limit.
  for (int opcode : {106, 107}) {
    BackToEvent();
    keyResets = 0;
    Exec(Sys(opcode));
    EXPECT_EQ(State(), kProcDontJumpTimeWaitKey);
    EXPECT_EQ(TimeWaitTimer().target, 0);
    EXPECT_EQ(keyResets, opcode == 106 ? 1 : 0);
  }
}

TEST_F(SysCmdTest, SkippingDropsTheJumpableWaitsAndKeepsTheOthers) {
  SkipTimeWaits = 1;
  for (int opcode : {100, 101, 102, 103, 104, 105, 180, 181, 182, 183, 184, 185}) {
    SCOPED_TRACE(opcode);
    BackToEvent();
    LiveStateBlock.localVars.storeRegister = 77;
    MsgPageCharCount = 4;
    Exec(opcode < 180 ? Sys(opcode, {L(300)}) : Sys(opcode));
    const int unit = opcode % 10;
    const bool skipped = unit <= 2;
    EXPECT_EQ(State() == kProcEvent, skipped);
    // The key forms answer "no key" when they do not wait.
    EXPECT_EQ(Sr(), skipped && unit != 0 ? 0 : 77);
    // A skipped text wait still forgets the text it would have waited for.
    if (opcode >= 180) {
      EXPECT_EQ(MsgPageCharCount, 0);
    }
  }
}

TEST_F(SysCmdTest, TextWaitEndsExtraTimeAfterTheTextWouldHaveBeenRead) {
  struct Case {
    int printed;
    int32_t sinceText;
    int32_t expectedStart;  // relative to the text's start
    int32_t expectedTarget;
  };
  // 3 characters count as 7: the text is read at 490 ms, the wait ends 300 ms later.
  const Case cases[] = {
      {3, 100, 0, 7 * 70 + 300},  // ends 790 ms after the first character
      {3, 600, 600, 300},         // already read: 300 ms from now
      {0, 50, 50, 300},           // nothing printed: the extra time alone
      {10, 500, 0, 10 * 70 + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed * 10000 + c.sinceText);
    BackToEvent();
    MsgTextStartTime = 4000;
    WaitClock = 4000 + c.sinceText;
    MsgPageCharCount = c.printed;
    Exec(Sys(183));
    EXPECT_EQ(State(), kProcDontJumpTimeWait);
    EXPECT_EQ(TimeWaitTimer().lastClock, 4000 + c.expectedStart);
    EXPECT_EQ(TimeWaitTimer().target, c.expectedTarget);
    EXPECT_EQ(MsgPageCharCount, 0);
  }
}

TEST_F(SysCmdTest, TextWaitSettingsAreQuantisedAndReadBack) {
  EXPECT_EQ(LiveStateBlock.textWaitCharTime, 70);  // the game-state reset's start values
  EXPECT_EQ(LiveStateBlock.textWaitExtraTime, 300);

  struct Case {
    int opcode;
    int value;
    int32_t stored;
  };
  const Case cases[] = {{191, 75, 70}, {191, 9999, 500}, {191, 505, 500}, {191, -5, 0},
                        {191, -15, 0}, {192, -1, 0},     {192, 150, 100}, {192, 10099, 10000},
                        {190, 5, 1},   {190, 0, 0},      {190, -3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode * 100000 + c.value);
    Exec(Sys(c.opcode, {L(c.value)}));
    Exec(Sys(c.opcode + 5));  // 195, 196, 197 read the setting back
    EXPECT_EQ(Sr(), c.stored);
  }
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(SysCmdTest, SubtitleIsCutOnACharacterBoundaryAndReadBack) {
  const std::string ascii(200, 'a');
  // Byte 126 begins a pair whose second byte would be byte 127: the pair is left out whole.
  const std::string split = std::string(126, 'b') + "\x82\xa0" + std::string(20, 'c');
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {{ascii, ascii.substr(0, 127)}, {split, split.substr(0, 126)}, {"", ""}};
  for (const Case& c : cases) {
    titleUpdates = 0;
    Exec(Sys(0, {test::Quoted(c.text)}));
    EXPECT_EQ(std::string(LiveStateBlock.gameSubtitle), c.kept);
    EXPECT_EQ(titleUpdates, 1);
  }

  Exec(Sys(0, {test::Quoted("\x83\x5e\x83\x43\x83\x67\x83\x8b")}));
  Exec(Sys(2, {test::Var(test::kBankS, L(3))}));
  ASSERT_NE(SStrVars[3].handle, 0u);
  EXPECT_STREQ(SStrVars[3].As<const char>(), "\x83\x5e\x83\x43\x83\x67\x83\x8b");

  Exec(Sys(1));
  EXPECT_EQ(frameWaits, std::vector<int>{5});
}

TEST_F(SysCmdTest, TimerRestartWaitsForAFrameBoundaryUnlessSynchronised) {
  Timer(0, 7) = {900, 1234};
  Exec(Sys(110, {L(7)}));
  EXPECT_EQ(State(), kProcNopStartTime);
  EXPECT_EQ(TimerChangeFlags[0][7], kTimerRestart);
  EXPECT_EQ(Timer(0, 7).value, 1234);  // the next frame step restarts it

  // After the NOP_STARTTIME frame the restarts take effect at once, without a further yield.
  BackToEvent();
  TimerChangeFlags[0][7] = kTimerNoChange;
  TimerStartSyncFlag = 1;
  Timer(1, 0) = {900, 55};
  Exec(Sys(120, {}, 1));  // overload 1: timer 0 of set B
  Exec(Sys(110, {L(7)}));
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(Timer(1, 0).stamp, AnimClock);
  EXPECT_EQ(Timer(1, 0).value, 0);
  EXPECT_EQ(Timer(0, 7).stamp, WaitClock);
  EXPECT_EQ(Timer(0, 7).value, 0);
  EXPECT_EQ(TimerChangeFlags[0][7], kTimerNoChange);

  // An interrupt call acts at once too; a timer out of range does nothing.
  TimerStartSyncFlag = 0;
  InterruptCallActive = 1;
  Timer(0, 8) = {900, 55};
  Exec(Sys(110, {L(8)}));
  EXPECT_EQ(Timer(0, 8).value, 0);
  InterruptCallActive = 0;
  for (int n : {256, -1}) {
    Exec(Sys(110, {L(n)}));
    EXPECT_EQ(State(), kProcEvent);
  }
}

TEST_F(SysCmdTest, TimerReadsAndComparesUnsigned) {
  Timer(0, 0) = {0, 0};
  Timer(0, 3) = {0, 250};
  Timer(1, 3) = {0, -1};  // 0xFFFFFFFF: above every target
  struct Case {
    int opcode;
    int overload;
    std::vector<int> params;
    int32_t sr;
  };
  const std::vector<Case> cases = {
      {114, 0, {3}, 250},    {124, 0, {3}, -1},     {114, 0, {256}, 0},       {114, 0, {-1}, 0},
      {115, 1, {249, 3}, 1}, {115, 1, {250, 3}, 0}, {125, 1, {100000, 3}, 1}, {115, 0, {-5}, 0},
      {115, 1, {-5, 3}, 1},  {115, 1, {0, 300}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode * 1000 + static_cast<int>(&c - cases.data()));
    LiveStateBlock.localVars.storeRegister = 77;
    if (c.params.size() == 1) {
      Exec(Sys(c.opcode, {L(c.params[0])}, c.overload));
    } else {
      Exec(Sys(c.opcode, {L(c.params[0]), L(c.params[1])}, c.overload));
    }
    EXPECT_EQ(Sr(), c.sr);
  }
  // ms = -5 compares against 0: any time above 0 passes.
  Timer(0, 0).value = 1;
  Exec(Sys(115, {L(-5)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(SysCmdTest, TimerSetActsOnlyInDebugModeAndKeepsAZeroApart) {
  Timer(0, 2) = {900, 40};
  Exec(Sys(116, {L(500), L(2)}, 1));
  EXPECT_EQ(Timer(0, 2).value, 40);
  EXPECT_EQ(State(), kProcEvent);

  DebugModeFlag = 1;
  Exec(Sys(116, {L(0), L(2)}, 1));
  EXPECT_EQ(Timer(0, 2).value, 1);  // the frame step restamps it and keeps the value
  EXPECT_EQ(TimerChangeFlags[0][2], kTimerKeepValue);
  EXPECT_EQ(State(), kProcNopStartTime);

  BackToEvent();
  TimerStartSyncFlag = 1;
  Exec(Sys(126, {L(0)}));
  EXPECT_EQ(Timer(1, 0).value, 0);
  EXPECT_EQ(Timer(1, 0).stamp, AnimClock);
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(SysCmdTest, CountWaitsTakeTheirTimerAndTarget) {
  Exec(Sys(111, {L(-30)}));
  EXPECT_EQ(State(), kProcCountTimeWait);
  EXPECT_EQ(CountWait.timer[0], 0);
  EXPECT_EQ(CountWait.target[0], 0);

  BackToEvent();
  Exec(Sys(122, {L(800), L(9)}, 1));
  EXPECT_EQ(State(), kProcExCountTimeWaitKey);
  EXPECT_EQ(CountWait.timer[1], 9);
  EXPECT_EQ(CountWait.target[1], 800);
  EXPECT_EQ(keyResets, 1);

  BackToEvent();
  Exec(Sys(113, {L(5), L(300)}, 1));  // timer out of range: no wait
  EXPECT_EQ(State(), kProcEvent);
  Exec(Sys(113, {L(5), L(255)}, 1));
  EXPECT_EQ(State(), kProcCountTimeWaitKey);
  EXPECT_EQ(keyResets, 1);
}

TEST_F(SysCmdTest, CountersStartStepAndStop) {
  TimerStartSyncFlag = 1;
  Exec(Sys(500, {L(4), L(0), L(100), L(-1000)}));
  EXPECT_EQ(State(), kProcEvent);
  const AnimValue& c4 = Counter(0, 4);
  EXPECT_EQ(c4.type, kAnimLinear);
  EXPECT_EQ(c4.duration, 1000u);  // the sign is dropped
  EXPECT_EQ(c4.clock, kAnimOnWaitClock);
  EXPECT_EQ(c4.stamp, WaitClock);

  WaitClock += 250;
  Exec(Sys(510, {L(4)}));
  EXPECT_EQ(Sr(), 25);
  Exec(Sys(512));
  EXPECT_EQ(Sr(), 1);

  // A loop whose ends are equal runs once, and reads its value at once.
  Exec(Sys(521, {L(0), L(10), L(10), L(500)}));
  EXPECT_EQ(Counter(1, 0).type, kAnimLinear);
  EXPECT_EQ(Counter(1, 0).clock, kAnimOnAnimClock);
  Exec(Sys(530, {L(0)}));
  EXPECT_EQ(Sr(), 10);

  // Stopped at a value: every field follows it.
  Exec(Sys(513, {L(4), L(-7)}, 1));
  EXPECT_EQ(c4.type, kAnimStopped);
  EXPECT_EQ(c4.current, -7);
  EXPECT_EQ(c4.end, -7);
  EXPECT_EQ(c4.duration, 0u);
  Exec(Sys(512));
  EXPECT_EQ(Sr(), 0);  // every counter stopped or finished

  // Out of range: nothing.
  const AnimValue before = Counter(0, 255);
  Exec(Sys(513, {L(256), L(3)}, 1));
  Exec(Sys(500, {L(-1), L(0), L(1), L(10)}));
  EXPECT_EQ(std::memcmp(&before, &Counter(0, 255), sizeof before), 0);
  EXPECT_EQ(State(), kProcEvent);

  Exec(Sys(534, {}, 1));
  for (int c : {0, 128, 255}) {
    EXPECT_EQ(Counter(1, c).type, kAnimStopped);
    EXPECT_EQ(Counter(1, c).current, 0);
  }
}

TEST_F(SysCmdTest, CounterStartOutsideSyncMarksItAndYieldsOncePerCommand) {
  Exec(Sys(503, {L(2), L(0), L(100), L(400)}));
  EXPECT_EQ(CounterChangeFlags[0][2], kTimerRestart);
  EXPECT_EQ(State(), kProcNopStartTime);
  EXPECT_EQ(LiveStateBlock.procStack.count, 1);

  BackToEvent();
  const std::string group1 = L(5) + L(0) + L(10) + L(100);
  const std::string group2 = L(300) + L(0) + L(10) + L(100);  // out of range: skipped
  const std::string group3 = L(6) + L(1) + L(2) + L(100);
  Exec(test::Cmd8(1, 4, 601, 3, 0) + "(" + group1 + "," + group2 + "," + group3 + ")");
  EXPECT_EQ(Counter(0, 5).type, kAnimLoop);
  EXPECT_EQ(Counter(0, 6).type, kAnimLoop);
  EXPECT_EQ(CounterChangeFlags[0][5], kTimerRestart);
  EXPECT_EQ(CounterChangeFlags[0][6], kTimerRestart);
  EXPECT_EQ(State(), kProcNopStartTime);
  EXPECT_EQ(LiveStateBlock.procStack.count, 1);
}

TEST_F(SysCmdTest, GroupFormsStepTheListedCountersAndWriteTheirValues) {
  TimerStartSyncFlag = 1;
  Exec(Sys(500, {L(1), L(0), L(100), L(100)}));
  Exec(Sys(501, {L(2), L(0), L(100), L(100)}));  // a loop: never counts as moving
  WaitClock += 40;
  const std::string a0 = test::Var(test::kBankA, L(0));
  const std::string a1 = test::Var(test::kBankA, L(1));
  Exec(test::Cmd8(1, 4, 610, 2, 0) + "(" + L(1) + a0 + "," + L(2) + a1 + ")");
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 40);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][1], 40);
  EXPECT_EQ(Sr(), 1);

  Exec(test::Cmd8(1, 4, 511, 1, 0) + "(" + L(2) + ")");
  EXPECT_EQ(Sr(), 0);
  WaitClock += 100;
  Exec(test::Cmd8(1, 4, 511, 2, 0) + "(" + L(2) + "," + L(1) + ")");
  EXPECT_EQ(Sr(), 0);  // counter 1 has arrived
}

}  // namespace
}  // namespace sf
