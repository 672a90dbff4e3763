#include "interpreter/flow/jump_commands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/btn_objects.h"
#include "shell/engine_hooks.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf {
namespace {

using test::Cmd8;
using test::Lit;
using test::Quoted;
using test::Target;

std::vector<int> beeps;
int RecordBeep(int number) {
  beeps.push_back(number);
  return 0;
}

// The byte that the scene ends with, far enough behind every position for a marker to fit.
const std::string kTail = std::string(48, 'z');

const DebugMsgEntry& Newest() {
  return DebugMsgRing
      .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
}

class JumpCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    beeps.clear();
    DebugMsgEngine.beep = RecordBeep;
    ClearSaveStateBlock(LiveStateBlock);
    Ctx().scene = -1;
    Ctx().loadedScene = -1;
  }
  void TearDown() override {
    ReleaseSceneData(Ctx(), rec_);
    FreeSeenPackIndex();
    FreeMsgBk();  // a backlog opened after a call stored its page
    GameexeRebuild(Gameexe.program);
    ClearSaveStateBlock(LiveStateBlock);
    ResetDebugMsgHooks();
    DebugMsgRingFree();
    DebugModeFlag = 0;
    MemReportLeaks();
  }

  static InterpContext& Ctx() { return LiveStateBlock.interpContext; }

  // Scene n with this bytecode (then kTail) and entry points {entry, offset}.
  void Scene(int n, const std::string& bytes, std::vector<std::pair<int, int>> entries = {}) {
    test::SeenFileBuilder builder;
    builder.Bytecode(bytes + kTail);
    for (const auto& [entry, offset] : entries) builder.Entry(entry, offset);
    scenes_.WriteData(n, builder.Build());
  }

  // Makes scene n current at offset.
  void Start(int n, int offset = 0) {
    BuildSeenLocationTable();
    ASSERT_EQ(LoadSeen(Ctx(), rec_, n, 0), 1);
    Ctx().scene = n;
    Ctx().offset = offset;
    ASSERT_EQ(SetScenePosition(rec_, Ctx()), 1);
    CopyPosMarker(rec_.bytecode, rec_.size, offset, Ctx().marker);
  }

  // Runs the command at the position, as the main loop does.
  void Step() {
    DispatchCommand(Ctx(), rec_);
    FreeCommandParams(kCommandParamCount, CommandParams);
  }

  int Offset() const { return static_cast<int>(rec_.cur - rec_.bytecode); }

  test::SceneFolder scenes_;
  SceneRecord rec_;
};

TEST_F(JumpCommandsTest, IndexJumpTakesItsEntryOrContinuesAfterTheTable) {
  for (int index : {-1, 0, 2, 3}) {
    SCOPED_TRACE(index);
    const std::string code = Cmd8(0, 6, 3, 3, 0) + "(" + Lit(index) + "){" + Target(100) +
                             Target(110) + Target(120) + "}";
    Scene(1, code + std::string(130, 'x'));
    Start(1);
    Step();
    const int expected = index == 0 ? 100 : index == 2 ? 120 : static_cast<int>(code.size());
    EXPECT_EQ(Offset(), expected);
    EXPECT_EQ(rec_.stop, 0);
    ReleaseSceneData(Ctx(), rec_);
  }
}

TEST_F(JumpCommandsTest, CaseJumpTakesTheFirstMatchElseTheDefault) {
  auto caseEntry = [](int value, int target) { return "(" + Lit(value) + ")" + Target(target); };
  struct Case {
    int argc, value, expected;
  } cases[] = {{3, 5, 100}, {3, 6, 130}, {3, 7, 110}, {1, 5, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.argc << " " << c.value);
    std::string table = c.argc == 3 ? caseEntry(5, 100) + caseEntry(7, 110) : "";
    // A later entry matching as well is not taken.
    if (c.argc == 3 && c.value == 5) table = caseEntry(5, 100) + caseEntry(5, 110);
    Scene(1, Cmd8(0, 6, 4, c.argc, 0) + "(" + Lit(c.value) + "){" + table + "()" + Target(130) +
                 "}" + std::string(140, 'x'));
    Start(1);
    Step();
    EXPECT_EQ(Offset(), c.expected);
    ReleaseSceneData(Ctx(), rec_);
  }
}

TEST_F(JumpCommandsTest, IndexGosubReturnsAfterTheWholeTableWithTheValueInTheRegister) {
  const std::string call = Cmd8(0, 6, 8, 2, 0) + "(" + Lit(1) + "){" + Target(0) + Target(0) + "}";
  const int sub = static_cast<int>(call.size()) + 10;
  const std::string head =
      Cmd8(0, 6, 8, 2, 0) + "(" + Lit(1) + "){" + Target(0) + Target(sub) + "}";
  struct Case {
    std::string ret;
    int32_t value;
  } cases[] = {{Cmd8(0, 6, 10, 0, 0), 0},
               {Cmd8(0, 6, 17, 1, 0) + "(" + Lit(42) + ")", 42},
               {Cmd8(0, 6, 17, 0, 1), 0}};
  for (const Case& c : cases) {
    Scene(1, head + std::string(10, 'x') + c.ret);
    Start(1);
    LiveStateBlock.localVars.storeRegister = 99;
    Step();
    EXPECT_EQ(Offset(), sub);
    EXPECT_EQ(Ctx().depth, 1);
    Step();
    EXPECT_EQ(Offset(), static_cast<int>(head.size()));
    EXPECT_EQ(Ctx().depth, 0);
    EXPECT_EQ(LiveStateBlock.localVars.storeRegister, c.value);
    ReleaseSceneData(Ctx(), rec_);
  }
}

TEST_F(JumpCommandsTest, GosubArgumentsFillTheCalleesLocalsAndTheCallersComeBack) {
  const std::string args = std::string("(") + "?" + '\0' + Lit(7) + ",?" + '\0' + Lit(8) + ",?" +
                           '\x01' + Quoted("first") + ",?" + '\0' + Lit(9) + ",?" + '\x01' +
                           Quoted("second") + ")";
  const std::string call = Cmd8(0, 6, 16, 5, 0) + args;
  const int sub = static_cast<int>(call.size()) + 4 + 6;
  Scene(1, call + Target(sub) + std::string(6, 'x') + Cmd8(0, 6, 10, 0, 0));
  Start(1);
  LiveStateBlock.bankL[0] = 11;
  LiveStateBlock.bankL[3] = 12;
  std::strcpy(LiveStateBlock.bankK[0], "kept");
  Step();
  ASSERT_EQ(Offset(), sub);
  EXPECT_EQ(LiveStateBlock.bankL[0], 7);
  EXPECT_EQ(LiveStateBlock.bankL[1], 8);
  EXPECT_EQ(LiveStateBlock.bankL[2], 9);
  EXPECT_EQ(LiveStateBlock.bankL[3], 0);
  EXPECT_STREQ(LiveStateBlock.bankK[0], "first");
  EXPECT_STREQ(LiveStateBlock.bankK[1], "second");
  Step();
  EXPECT_EQ(LiveStateBlock.bankL[0], 11);
  EXPECT_EQ(LiveStateBlock.bankL[3], 12);
  EXPECT_STREQ(LiveStateBlock.bankK[0], "kept");
  EXPECT_STREQ(LiveStateBlock.bankK[1], "");
}

TEST_F(JumpCommandsTest, JumpInsideAGosubKeepsTheFrameAndReturnGoesBackToItsScene) {
  const std::string call = Cmd8(0, 6, 5, 0, 0);
  const int sub = static_cast<int>(call.size()) + 4 + 2;
  Scene(1, call + Target(sub) + "xx" + Cmd8(0, 6, 11, 1, 0) + "(" + Lit(2) + ")");
  Scene(2, Cmd8(0, 6, 10, 0, 0));
  Start(1);
  Step();  // GOSUB
  Step();  // JUMP to scene 2
  EXPECT_EQ(Ctx().scene, 2);
  EXPECT_EQ(Ctx().depth, 1);
  EXPECT_EQ(Ctx().callKind, kCallGosub);
  Step();  // RETURN
  EXPECT_EQ(Ctx().scene, 1);
  EXPECT_EQ(Ctx().loadedScene, 1);
  EXPECT_EQ(Offset(), static_cast<int>(call.size()) + 4);
  EXPECT_EQ(rec_.stop, 0);
}

TEST_F(JumpCommandsTest, TargetsOutsideTheSceneStopItWithoutMoving) {
  DebugModeFlag = 1;
  for (int opcode : {1, 5}) {
    SCOPED_TRACE(opcode);
    Scene(1, Cmd8(0, 6, opcode, 0, 0) + Target(5000));
    Start(1);
    Step();
    EXPECT_EQ(rec_.stop, 1);
    EXPECT_EQ(Ctx().depth, 0);
    EXPECT_EQ(Offset(), 8);  // at the command's operands
    ReleaseSceneData(Ctx(), rec_);
  }
  EXPECT_EQ(beeps.size(), 2u);
}

TEST_F(JumpCommandsTest, FarCallAndFarReturnWithArgumentsAndValue) {
  // FARCALL with arguments to scene 2 entry 3, which hands L[5] back and returns 7.
  const std::string call =
      Cmd8(0, 6, 18, 1, 0) + "(" + Lit(2) + "," + Lit(3) + "(?" + '\0' + Lit(21) + ")";
  Scene(1, call);
  const std::string setL = Cmd8(0, 6, 100, 2, 0) + "(" + Lit(5) + "," + Lit(66) + ")";
  Scene(2, "pad" + setL + Cmd8(0, 6, 19, 1, 0) + "(" + Lit(7) + ")", {{3, 3}});
  Start(1);
  Step();
  EXPECT_EQ(Ctx().scene, 2);
  EXPECT_EQ(Ctx().entry, 3);
  EXPECT_EQ(Ctx().callKind, kCallFar);
  EXPECT_EQ(Offset(), 3);
  EXPECT_EQ(LiveStateBlock.bankL[0], 21);
  Step();  // RETURN_L_FLAG_SET
  EXPECT_EQ(Ctx().frames[0].savedL[5], 66);
  Step();  // FARRETURN 7
  EXPECT_EQ(Ctx().scene, 1);
  EXPECT_EQ(Offset(), static_cast<int>(call.size()));
  EXPECT_EQ(LiveStateBlock.bankL[5], 66);
  EXPECT_EQ(LiveStateBlock.localVars.storeRegister, 7);
}

class FarCallTest : public JumpCommandsTest {
 protected:
  void SetUp() override {
    JumpCommandsTest::SetUp();
    DebugModeFlag = 1;
    Scene(1, "caller");
    Scene(2, "0123456789", {{-1, 4}, {0, 6}});
    Start(1, 2);
  }
  std::string Message() const { return Newest().message.Text(); }
  std::string Comment() const { return Newest().comment.Text(); }
};

TEST_F(FarCallTest, RefusedReturnsNameTheCallThatMustBeAnswered) {
  // FARRETURN without a call.
  EXPECT_EQ(FarReturn(kFarCallScenario, Ctx(), rec_), 0);
  EXPECT_EQ(Message(),
            "\x81\xA1\x82"
            "d\x82q\x82q\x81"
            "FFARRETURN");
  EXPECT_EQ(Comment(),
            "\x88\xEA\x93x\x82\xE0 FARCALL \x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82"
            "\xB9\x82\xF1\x81"
            "B");
  EXPECT_EQ(rec_.stop, 1);
  // A window-button call answered by FARRETURN.
  rec_.stop = 0;
  ASSERT_EQ(FarCall(Ctx(), rec_, 2, 0, 0, kFarCallWindowButton), 1);
  EXPECT_EQ(FarReturn(kFarCallScenario, Ctx(), rec_), 0);
  EXPECT_EQ(Message(),
            "\x81\xA1\x82"
            "d\x82q\x82q\x81"
            "FFARRETURN");
  EXPECT_EQ(Comment(),
            "FARCALL (\xCE\xDE\xC0\xDD\xBA\xB0\xD9) \x82\xCD WBCALL_FARRETURN (\xCE\xDE"
            "\xC0\xDD\xBA\xB0\xD9) \x82\xC5\x96\xDF\x82\xC1\x82\xC4\x89\xBA\x82\xB3\x82"
            "\xA2\x81"
            "B");
  EXPECT_EQ(Ctx().depth, 1);
  // RETURN inside the far call, after a FARCALL.
  ASSERT_EQ(FarReturn(kFarCallWindowButton, Ctx(), rec_), 1);
  ASSERT_EQ(FarCall(Ctx(), rec_, 2, 0, 0, kFarCallScenario), 1);
  EXPECT_EQ(ReturnFromCall(kCallGosub, 0, Ctx(), rec_), 0);
  EXPECT_EQ(Message(),
            "\x81\xA1\x82"
            "d\x82q\x82q\x81"
            "FRETURN");
  EXPECT_EQ(Comment(),
            "FARCALL \x82\xCD FARRETURN \x82\xC5\x96\xDF\x82\xC1\x82\xC4\x89\xBA\x82\xB3"
            "\x82\xA2\x81"
            "B");
  EXPECT_EQ(Ctx().depth, 1);
}

TEST_F(FarCallTest, ADummyFrameIsPoppedByAnyReturn) {
  ASSERT_EQ(PushDummyFrames(Ctx(), 1), 1);
  EXPECT_EQ(FarReturn(kFarCallSystem, Ctx(), rec_), 1);
  EXPECT_EQ(Ctx().depth, 0);
  EXPECT_EQ(Ctx().scene, 1);
  EXPECT_EQ(Offset(), 2);
  ASSERT_EQ(PushDummyFrames(Ctx(), 1), 1);
  EXPECT_EQ(ReturnFromCall(kCallGosub, 0, Ctx(), rec_), 1);
  EXPECT_EQ(Ctx().depth, 0);
  EXPECT_EQ(rec_.stop, 0);
}

TEST_F(FarCallTest, RefusedCallsLeaveTheCallerCurrentAndTheStackAsItWas) {
  const MemHandle caller = rec_.block.handle;
  // A scene that does not exist.
  EXPECT_EQ(FarCall(Ctx(), rec_, 3, 0, 0, kFarCallScenario), 0);
  EXPECT_EQ(rec_.stop, 1);
  EXPECT_EQ(Ctx().depth, 0);
  EXPECT_EQ(Ctx().loadedScene, 1);
  EXPECT_EQ(Offset(), 2);
  // A full stack: refused before the caller is cached.
  rec_.stop = 0;
  ASSERT_EQ(PushDummyFrames(Ctx(), kCallStackSize), 1);
  ASSERT_EQ(Ctx().depth, kCallStackSize);
  EXPECT_EQ(FarCall(Ctx(), rec_, 2, 0, 0, kFarCallScenario), 0);
  EXPECT_EQ(rec_.stop, 1);
  EXPECT_EQ(rec_.block.handle, caller);
  EXPECT_EQ(SceneCache[0].block.handle, 0u);
  char depth[16];
  FormatString(depth, "%!d", kCallStackSize);  // the depth as the message prints it
  EXPECT_NE(Message().find(depth), std::string::npos);
  // An entry offset outside the callee.
  ClearCallStack(Ctx());
  Scene(4, "short", {{0, 900}});
  BuildSeenLocationTable();
  rec_.stop = 0;
  EXPECT_EQ(FarCall(Ctx(), rec_, 4, 0, 0, kFarCallScenario), 0);
  EXPECT_EQ(Ctx().depth, 0);
  EXPECT_EQ(Ctx().loadedScene, 1);
  EXPECT_EQ(rec_.stop, 1);
}

TEST_F(FarCallTest, EntryMinusOneIsTheSpecialEntryInDebugModeToo) {
  ASSERT_EQ(FarCall(Ctx(), rec_, 2, -1, 0, kFarCallScenario), 1);
  EXPECT_EQ(Ctx().entry, -1);
  EXPECT_EQ(Offset(), 4);
  EXPECT_EQ(std::string(Newest().comment.Text()), "Seen0001 \x81\xA8 Seen0002");
  ASSERT_EQ(FarReturn(kFarCallScenario, Ctx(), rec_), 1);
  EXPECT_EQ(Offset(), 2);
  EXPECT_EQ(std::string(Newest().comment.Text()), "Seen0001 \x81\xA9 Seen0002");
}

TEST_F(FarCallTest, CallerLocalsAreWrittenIntoTheTopFrame) {
  SetCallerLocalInt(Ctx(), 0, 5, true);  // depth 0: nothing to write
  ASSERT_EQ(FarCall(Ctx(), rec_, 2, 0, 0, kFarCallScenario), 1);
  SetCallerLocalInt(Ctx(), 39, 5, true);
  SetCallerLocalStr(Ctx(), 15, std::string(70, 'k').c_str(), true);
  EXPECT_EQ(Ctx().frames[0].savedL[39], 5);
  EXPECT_EQ(std::string(Ctx().frames[0].savedK[15]), std::string(63, 'k'));
  beeps.clear();
  SetCallerLocalInt(Ctx(), 40, 5, true);
  EXPECT_EQ(Message(),
            "\x81\xA1\x82"
            "d\x82q\x82q\x81"
            "FRETURN_L_FLAG_SET");
  SetCallerLocalStr(Ctx(), 16, "x", true);
  EXPECT_EQ(Message(),
            "\x81\xA1\x82"
            "d\x82q\x82q\x81"
            "FRETURN_K_FLAG_SET");
  EXPECT_EQ(beeps.size(), 2u);
  ASSERT_EQ(FarReturn(kFarCallScenario, Ctx(), rec_), 1);
  EXPECT_EQ(LiveStateBlock.bankL[39], 5);
}

class SpecialCallTest : public FarCallTest {
 protected:
  // A special call resets the tone-curve assignments through the system menu.
  void SetUp() override {
    FarCallTest::SetUp();
    InstallInterpreterSysMenuHooks();
  }
  void TearDown() override {
    InterpreterSysMenu = {};
    if (SpecialCallActive != 0) LeaveSpecialCall();
    PendingSpecialCall = -1;
    SpecialCallCode = 0;
    ExAfterReason = -1;
    FarCallTest::TearDown();
  }

  // The regions a special call sets aside, as bytes.
  static std::vector<uint8_t> SetAsideRegions() {
    const auto* block = reinterpret_cast<const uint8_t*>(&LiveStateBlock);
    std::vector<uint8_t> bytes(block + kSystemSettingsOffset,
                               block + offsetof(SaveStateBlock, bankL) +
                                   sizeof(LiveStateBlock.bankL) + sizeof(LiveStateBlock.bankK));
    const auto append = [&](const void* from, size_t size) {
      const auto* p = static_cast<const uint8_t*>(from);
      bytes.insert(bytes.end(), p, p + size);
    };
    append(&LiveStateBlock.procState, sizeof LiveStateBlock.procState);
    append(&LiveStateBlock.procStack, sizeof LiveStateBlock.procStack);
    append(&LiveStateBlock.btnObjGroup, sizeof LiveStateBlock.btnObjGroup);
    append(&LiveStateBlock.specialCallMenuValues, sizeof LiveStateBlock.specialCallMenuValues);
    return bytes;
  }
  // Writes a pattern over the same regions (packed S strings left alone: they are a format).
  static void Scribble(uint8_t seed) {
    auto* block = reinterpret_cast<uint8_t*>(&LiveStateBlock);
    for (int i = kSystemSettingsOffset; i < kSystemSettingsOffset + kSystemSettingsSize; ++i) {
      block[i] = static_cast<uint8_t>(i * 13 + seed);
    }
    for (int i = 0; i < 2000; ++i) LiveStateBlock.localVars.intBanks[i % 6][i] = i + seed;
    LiveStateBlock.localVars.storeRegister = seed;
    for (int i = 0; i < kBankLSize; ++i) LiveStateBlock.bankL[i] = i * seed;
    std::memset(LiveStateBlock.bankK[3], 'a' + seed % 20, 10);
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.procState.subStep = seed;
    LiveStateBlock.procStack.count = 2;
    LiveStateBlock.procStack.states[1] = seed;
    std::memset(&LiveStateBlock.btnObjGroup, seed, sizeof LiveStateBlock.btnObjGroup);
    LiveStateBlock.specialCallMenuValues.msgWin[1] = seed;
    LiveStateBlock.specialCallMenuValues.sysBtn.commandFade.progress = seed;
  }
};

TEST_F(SpecialCallTest, ASystemCallPutsBackEverythingItsSceneChanged) {
  Gameexe.program.systemCallLoad = {2, 0};
  Scribble(3);
  const std::vector<uint8_t> before = SetAsideRegions();
  PendingSpecialCall = 1;
  StartCancelOrSystemCall(Ctx(), rec_);
  ASSERT_EQ(Ctx().scene, 2);
  EXPECT_EQ(SpecialCallActive, 1);
  EXPECT_EQ(SpecialCallCode, 3);
  EXPECT_EQ(LiveStateBlock.savePointsEnabled, 0);  // the call runs on start-of-game settings
  EXPECT_EQ(LiveStateBlock.mouseCursorShown, 1);
  EXPECT_EQ(LiveStateBlock.toneCurveAssign[0][1], -1);  // no tone curve applies in the call
  EXPECT_EQ(LiveStateBlock.objToneCurve[0], -1);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
  Scribble(9);
  ReturnFromSpecialCall(kFarCallSystem, Ctx(), rec_);
  EXPECT_EQ(SpecialCallActive, 0);
  EXPECT_EQ(SpecialCallCode, 0);
  EXPECT_EQ(PendingSpecialCall, -1);
  EXPECT_EQ(Ctx().scene, 1);
  EXPECT_EQ(Offset(), 2);
  EXPECT_TRUE(SetAsideRegions() == before);
}

TEST_F(SpecialCallTest, TheCurrentButtonObjectGroupComesBackEmptied) {
  Gameexe.program.systemCallLoad = {2, 0};
  InitBtnObjGroups();
  BtnObjGroup& groups = LiveStateBlock.btnObjGroup;
  groups.current = 2;
  groups.groups[2] = {5, {1, -1}, {1, -1}, {1, 0}, {1, -1}, {1, -1}, 1};
  groups.groups[4].hit = {3, -1};
  PendingSpecialCall = 1;
  StartCancelOrSystemCall(Ctx(), rec_);
  ASSERT_EQ(SpecialCallActive, 1);
  const auto emptied = [&] {
    const BtnObjGroupEntry& g = groups.groups[2];
    return g.hit.object == -1 && g.pushed.object == -1 && g.decided.object == -1 &&
           g.pushedRight.object == -1 && g.decidedRight.object == -1 && g.flag == 0 &&
           g.cancelSe == 5 && groups.groups[4].hit.object == 3;
  };
  EXPECT_EQ(groups.current, -1);
  EXPECT_TRUE(emptied());
  // The call's scene runs a choice of its own.
  groups.current = 6;
  groups.groups[2].hit = {0, -1};
  ReturnFromSpecialCall(kFarCallSystem, Ctx(), rec_);
  EXPECT_EQ(groups.current, 2);
  EXPECT_TRUE(emptied());
}

TEST_F(SpecialCallTest, SpecialCallsDoNotNest) {
  Gameexe.program.windowButtonCall.scene[4] = 2;
  StartWindowButtonCall(4, Ctx(), rec_);
  ASSERT_EQ(SpecialCallActive, 1);
  ASSERT_EQ(Ctx().depth, 1);
  PendingSpecialCall = 0;
  StartCancelOrSystemCall(Ctx(), rec_);
  EXPECT_EQ(rec_.stop, 1);
  EXPECT_EQ(Ctx().depth, 1);
  EXPECT_EQ(std::string(Newest().comment.Text()),
            "\x81\xA6\x83V\x83X\x83"
            "e\x83\x80\x83o\x83O\x82\xCC\x89\xC2\x94\\\x90\xAB\x82\xAA\x82"
            "\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
            "B");
}

TEST_F(SpecialCallTest, TheCallAfterASpecialCallFollowsItsReturn) {
  Scene(3, "after");
  BuildSeenLocationTable();
  Gameexe.program.cancelCall = {2, 0};
  Gameexe.program.exAfterCall = {3, 0};
  Gameexe.program.exAfterCallMod = 1;
  PendingSpecialCall = 0;
  StartCancelOrSystemCall(Ctx(), rec_);
  ReturnFromSpecialCall(kFarCallCancel, Ctx(), rec_);
  EXPECT_EQ(ExAfterReason, 0);
  EXPECT_EQ(Ctx().scene, 3);
  EXPECT_EQ(Ctx().farCallType, kFarCallExAfter);
  EXPECT_EQ(LiveStateBlock.procStack.count, 1);
  ReturnFromExAfterCall(Ctx(), rec_);
  EXPECT_EQ(ExAfterReason, -1);
  EXPECT_EQ(Ctx().scene, 1);
  EXPECT_EQ(Ctx().depth, 0);
  EXPECT_EQ(Offset(), 2);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
}

std::vector<std::string> callSteps;
void RecordCallStep(const char* step) { callSteps.emplace_back(step); }

TEST_F(SpecialCallTest, EnteringAndLeavingRunTheirStepsInOrder) {
  Gameexe.program.windowButtonCall.scene[4] = 2;
  SetSpecialCallStepObserver(RecordCallStep);
  StartWindowButtonCall(4, Ctx(), rec_);
  EXPECT_EQ(callSteps,
            (std::vector<std::string>{"HideMsgWins", "SystemState", "MsgWinWork", "LocalVars",
                                      "ProcState", "TimersAndAreas", "MenuValues", "Choices"}));
  callSteps.clear();
  ReturnFromSpecialCall(kFarCallWindowButton, Ctx(), rec_);
  SetSpecialCallStepObserver(nullptr);
  EXPECT_EQ(callSteps, (std::vector<std::string>{
                           "SystemState", "MsgWinWork", "LocalVars", "ProcState", "TimersAndAreas",
                           "MenuValues", "Choices", "AfterCallRequests", "SkipSwitch", "Refresh"}));
  callSteps.clear();
}

TEST_F(SpecialCallTest, TheCallsRequestsAreCarriedOutAfterItsReturn) {
  Gameexe.program.windowButtonCall.scene[4] = 2;
  // The player's skip switch: a request of the call wins, else the kept one comes back; one kept
  // as "toggle" turns the switch over.
  const struct {
    int before, during, keptOverride, request, after;
  } cases[] = {{1, 0, -1, 0, 1},
               {1, 0, -1, 2, 0},
               {0, 0, -1, 1, 1},
               {1, 1, kSkipSwitchToggle, 0, 0},
               {0, 0, kSkipSwitchToggle, 0, 1}};
  for (const auto& c : cases) {
    SkipSwitches.readSkipMode = c.before;
    StartWindowButtonCall(4, Ctx(), rec_);
    SkipSwitches.readSkipMode = c.during;
    if (c.keptOverride >= 0) SpecialCallKept.skipSwitch = c.keptOverride;
    SpecialCallRequests.skipSwitch = c.request;
    ReturnFromSpecialCall(kFarCallWindowButton, Ctx(), rec_);
    EXPECT_EQ(SkipSwitches.readSkipMode, c.after) << c.before << " " << c.request;
  }
  SkipSwitches = {};

  // A window erase asked for during the call starts once the game's state is back, above it.
  LiveStateBlock.procState.state = kProcTimeWait;
  StartWindowButtonCall(4, Ctx(), rec_);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  SpecialCallRequests.eraseWindows = 1;
  ReturnFromSpecialCall(kFarCallWindowButton, Ctx(), rec_);
  EXPECT_EQ(CurrentProcState(), kProcMessWindErase);
  EXPECT_EQ(SpecialCallRequests.eraseWindows, 0);
  PopProcState();
  EXPECT_EQ(CurrentProcState(), kProcTimeWait);
  MsgWinsHidden = 0;
  MsgWinUiMode = 0;

  // The backlog asked for opens in its configured form, the window backlog here.
  StartWindowButtonCall(4, Ctx(), rec_);
  SpecialCallRequests.openBacklog = 1;
  ReturnFromSpecialCall(kFarCallWindowButton, Ctx(), rec_);
  EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBk);
  EXPECT_EQ(MsgBkBrowse.position, 1);
  EXPECT_EQ(SpecialCallRequests.openBacklog, 0);
  PopProcState();
  MsgBkBrowse = {};
  MsgWinUiMode = 0;

  // A call that starts with nothing on the screen to hide keeps the window-erase mode as 2,
  // and the voice the game had for its replays.
  LiveStateBlock.sysComState[kSysComWindowErase] = 1;
  SavedKoe = {321, 4, 1, 1};
  StartWindowButtonCall(4, Ctx(), rec_);
  EXPECT_EQ(SpecialCallKept.windowEraseMode, 2);
  EXPECT_EQ(SpecialCallKept.koeNumber, 321);
  EXPECT_EQ(IsKoeReplayable(), 1);
  ReturnFromSpecialCall(kFarCallWindowButton, Ctx(), rec_);
  EXPECT_EQ(SavedKoe.number, 321);
}

}  // namespace
}  // namespace sf
