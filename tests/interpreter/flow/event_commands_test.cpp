/*
 * Runs commands of module 0:4 one at a time from small scene files and checks their effect on the
 * live state block, its save-point and choice-point images, the image banks and the recorded
 * message boxes. A test writes a scene, loads it, places the context at its start and dispatches
 * from there; the shortest way does all of this for scene 1. Nearly all the state is global, so it
 * is reset before and after each test, and what owns memory is released before the closing leak
 * report. Nothing runs a main loop here: states that take several frames are stepped by hand.
 */
#include "interpreter/flow/event_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/headless_session.h"
#include "support/msg_win_frames.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

using test::Cmd8;
using test::kBankA;
using test::Lit;
using test::ParamList;
using test::Quoted;
using test::Var;

// Padding behind the bytecode of each scene, so the commands under test are not its last bytes.
const std::string kTail = std::string(48, 'z');

// A command of module 0:4 with its parameter list (none when empty).
std::string Cmd(int opcode, int overload, std::initializer_list<std::string_view> params = {}) {
  // Without parameters no parentheses are written at all, and the argument count in the command is
  // 0.
  const std::string list = params.size() == 0 ? "" : ParamList(params);
  return Cmd8(0, 4, opcode, static_cast<int>(params.size()), overload) + list;
}

class SpecialCallCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    // The images are cleared too, since the tests compare single bytes in them with 0.
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
    InitSpecialCallCommands();
    // Earlier tests of the program may leave pages waiting for the frame step to clear them.
    for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
    // A cleared block would name scene 0 as the current and loaded one; -1 stands for none.
    Ctx().scene = -1;
    Ctx().loadedScene = -1;
  }
  void TearDown() override {
    // This has to come while the context still describes the loaded scene, so before the block is
    // cleared below.
    ReleaseSceneData(Ctx(), rec_);
    SpecialCallActive = 0;
    SpecialCallCode = 0;
    PendingSpecialCall = -1;
    SavePointExists = 0;
    ChoicePointExists = 0;
    ExcallFreezeFlag = 0;
    InitSpecialCallCommands();
    FreeSStrVars();
    BankFreeAll(1);
    BankFreeSavedCopies();
    // Not every test draws, so the list may have no block to free.
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    FreeFsMsgBk();     // the full-screen backlog's page collected
    FreeAllMsgWins();  // text printed by the scenes stays in the windows
    GameexeRebuild(Gameexe.program);
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
    MemReportLeaks();
  }

  static InterpContext& Ctx() { return LiveStateBlock.interpContext; }
  static int32_t Store() { return LiveLocalVars().storeRegister; }

  void Scene(int n, const std::string& bytes) {
    test::SeenFileBuilder builder;
    builder.Bytecode(bytes + kTail);
    // Entry 0 is offset 0, the entry and the position that Start uses.
    builder.Entry(0, 0);
    scenes_.WriteData(n, builder.Build());
  }

  void Start(int n) {
    // The scene files were written just before, so the table is built again to find them.
    BuildSeenLocationTable();
    ASSERT_EQ(LoadSeen(Ctx(), rec_, n, 0), 1);
    // Loading fills the record but does not set the position; the context must name scene and
    // offset before SetScenePosition uses them.
    Ctx().scene = n;
    Ctx().offset = 0;
    ASSERT_EQ(SetScenePosition(rec_, Ctx()), 1);
    CopyPosMarker(rec_.bytecode, rec_.size, 0, Ctx().marker);
  }

  void Step() {
    DispatchCommand(Ctx(), rec_);
    // String parameters own memory blocks, which would otherwise show up in the leak report.
    FreeCommandParams(kCommandParamCount, CommandParams);
  }

  // Runs one command as scene 1.
  void Run(const std::string& command) {
    // A test may call this several times, so the scene loaded last is released before the record
    // is used again.
    ReleaseSceneData(Ctx(), rec_);
    Scene(1, command);
    Start(1);
    Step();
  }

  test::SceneFolder scenes_;
  // Scenes are loaded into this record, not into LiveSceneRecord.
  SceneRecord rec_;
};

TEST_F(SpecialCallCommandsTest, InterruptCallIsSetEnabledAndQueried) {
  const int32_t* interrupt = LiveStateBlock.interpreterSwitches;
  // Slot 0 is the switch, and slots 1 to 3 take the values in the order given: 30, 4, 9.
  Run(Cmd(120, 2, {Lit(30), Lit(4), Lit(9)}));
  EXPECT_EQ(interrupt[0], 1);
  EXPECT_EQ(interrupt[1], 30);
  EXPECT_EQ(interrupt[2], 4);
  EXPECT_EQ(interrupt[3], 9);

  // The one-value form leaves entry and third value 0.
  Run(Cmd(120, 1, {Lit(31)}));
  EXPECT_EQ(interrupt[1], 31);
  EXPECT_EQ(interrupt[2], 0);
  EXPECT_EQ(interrupt[3], 0);

  Run(Cmd(121, 0));
  EXPECT_EQ(interrupt[0], 0);
  Run(Cmd(122, 0, {Lit(40), Lit(2)}));
  EXPECT_EQ(interrupt[0], 0);  // the values change, the switch does not
  EXPECT_EQ(interrupt[1], 40);
  EXPECT_EQ(interrupt[2], 2);

  // The query answers in two places: the switch goes to the store register, here 0 since opcode
  // 121, and the three values go to the variables named.
  Run(Cmd(123, 0, {Var(kBankA, Lit(5)), Var(kBankA, Lit(6)), Var(kBankA, Lit(7))}));
  EXPECT_EQ(Store(), 0);
  EXPECT_EQ(LiveLocalVars().intBanks[0][5], 40);
  EXPECT_EQ(LiveLocalVars().intBanks[0][6], 2);
  EXPECT_EQ(LiveLocalVars().intBanks[0][7], 0);
}

TEST_F(SpecialCallCommandsTest, EachFarReturnAnswersItsOwnCallType) {
  struct Case {
    int opcode, callType;
  } cases[] = {{300, kFarCallWindowButton}, {301, kFarCallCancel},    {302, kFarCallSystem},
               {303, kFarCallInterrupt},    {304, kFarCallAfterLoad}, {305, kFarCallMouseAction},
               {306, kFarCallExAfter}};
  for (const Case& c : cases) {
    for (bool matching : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.opcode << (matching ? " matching" : " other type"));
      ReleaseSceneData(Ctx(), rec_);
      // The round with the other type leaves a frame on the stack and the record stopped, so both
      // are reset before the next one.
      Ctx().depth = 0;
      rec_.stop = 0;
      // Scene 1 only serves as the caller to return to; its bytes are not run.
      Scene(1, std::string(16, 'x'));
      Scene(2, Cmd(c.opcode, 0));
      Start(1);
      // The scenario type is none of the seven in the table, so it is a mismatch for each opcode.
      const int type = matching ? c.callType : kFarCallScenario;
      ASSERT_EQ(FarCall(Ctx(), rec_, 2, 0, 0, type), 1);
      Step();
      // A matching return pops the frame and goes back to scene 1. Otherwise the frame stays and
      // scene 2 is stopped.
      EXPECT_EQ(Ctx().depth, matching ? 0 : 1);
      EXPECT_EQ(Ctx().scene, matching ? 1 : 2);
      EXPECT_EQ(rec_.stop, matching ? 0 : 1);
      SpecialCallActive = 0;
    }
  }
}

TEST_F(SpecialCallCommandsTest, LiveMouseActionChangeIsUndoneByTheReturnButAWriteThroughStays) {
  SavePointExists = 1;
  Gameexe.program.systemCallSystem = {2, 0};
  Scene(1, std::string(16, 'x'));
  // The three commands lie back to back, one for each Step below: a live change to area 1, a
  // written-through change to area 2, and the return from a system call.
  Scene(2, Cmd(212, 0, {Lit(1)}) + Cmd(2030, 0, {Lit(2)}) + Cmd(302, 0));
  Start(1);
  // Pending call 3 starts the system call, which the configuration above puts at scene 2, entry 0.
  PendingSpecialCall = 3;
  StartCancelOrSystemCall(Ctx(), rec_);
  ASSERT_EQ(SpecialCallActive, 1);
  Step();
  Step();
  EXPECT_EQ(LiveStateBlock.mouseActionAreaEnabled[1], 1);
  EXPECT_EQ(LiveStateBlock.mouseActionAreaEnabled[2], 1);
  Step();
  EXPECT_EQ(SpecialCallActive, 0);
  EXPECT_EQ(Ctx().scene, 1);
  // The return puts back the settings from before the call, so area 1 drops to 0 again. Area 2
  // keeps its 1, which the save-point image holds as well.
  EXPECT_EQ(LiveStateBlock.mouseActionAreaEnabled[1], 0);
  EXPECT_EQ(LiveStateBlock.mouseActionAreaEnabled[2], 1);
  EXPECT_EQ(SavePointImage.mouseActionAreaEnabled[2], 1);
  EXPECT_EQ(SavePointImage.mouseActionAreaEnabled[1], 0);
}

TEST_F(SpecialCallCommandsTest, ScopesReachTheirImages) {
  SavePointExists = 1;
  ChoicePointExists = 1;
  struct Case {
    int opcode;
    bool savePoint, choicePoint;
  } cases[] = {{2010, true, true}, {2012, false, false}, {2014, true, false}};
  // Opcode 2010 reaches both images, 2012 neither, and 2014 the save point alone. The live block
  // and the call's backup are written by all three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    // Clearing the images each time keeps a 1 written by the previous opcode from passing for this
    // one's.
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
    Run(Cmd(c.opcode, 0, {Lit(3)}));
    const auto byteAt = [](const SaveStateBlock& block) {
      // The block is read as raw bytes: with the argument 3 the command sets the byte at 1421 + 3
      // = 1424.
      return reinterpret_cast<const uint8_t*>(&block)[1421 + 3];
    };
    EXPECT_EQ(byteAt(LiveStateBlock), 1);
    // The backup holds just the settings part of the block, so the offset where that part begins
    // is taken off.
    EXPECT_EQ(SpecialCallBackupSettings()[1421 + 3 - kSystemSettingsOffset], 1);
    EXPECT_EQ(byteAt(SavePointImage), c.savePoint ? 1 : 0);
    EXPECT_EQ(byteAt(ChoicePointImage), c.choicePoint ? 1 : 0);
  }
  // Byte values outside 0 to 7 write nothing.
  Run(Cmd(2020, 0, {Lit(2), Lit(8)}));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&LiveStateBlock)[1453 + 2], 0);
  Run(Cmd(2020, 0, {Lit(2), Lit(7)}));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&LiveStateBlock)[1453 + 2], 7);
}

TEST_F(SpecialCallCommandsTest, SkipRequestsOnlyDuringACallWithReadJumpOn) {
  // With no special call active the request is ignored.
  Run(Cmd(1100, 0));
  EXPECT_EQ(SpecialCallRequests.skipSwitch, 0);
  SpecialCallActive = 1;
  SpecialCallKept.readJumpMode = 1;
  Run(Cmd(1101, 0));
  // A request of 2 turns the skip switch off once the call is over.
  EXPECT_EQ(SpecialCallRequests.skipSwitch, 2);
  // Mode 2 is kept when read skip could not run as the call began; the new request is then ignored
  // and the earlier 2 stays.
  SpecialCallKept.readJumpMode = 2;
  Run(Cmd(1100, 0));
  EXPECT_EQ(SpecialCallRequests.skipSwitch, 2);
}

TEST_F(SpecialCallCommandsTest, MessageBoxesGiveTheAnswersAsNumbers) {
  using platform::MessageBoxAnswer;
  using platform::MessageBoxKind;
  test::HeadlessSession session;
  // Answers are numbered by the button's place in its box, so Cancel is 1 beside OK but 2 after
  // Yes and No.
  struct Case {
    int opcode;
    MessageBoxAnswer answer;
    int32_t stored;
    MessageBoxKind kind;
  } cases[] = {{401, MessageBoxAnswer::kOk, 0, MessageBoxKind::kOkCancel},
               {401, MessageBoxAnswer::kCancel, 1, MessageBoxKind::kOkCancel},
               {402, MessageBoxAnswer::kNo, 1, MessageBoxKind::kYesNo},
               {403, MessageBoxAnswer::kCancel, 2, MessageBoxKind::kYesNoCancel},
               {403, MessageBoxAnswer::kYes, 0, MessageBoxKind::kYesNoCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    // 99 is none of the answers, so a command that stores nothing would be noticed.
    LiveLocalVars().storeRegister = 99;
    // The box is answered while the command runs, so the answer has to be queued first.
    platform::headless::QueueMessageBoxAnswer(c.answer);
    Run(Cmd(c.opcode, 1, {Quoted("Title"), Quoted("a\\nb")}));
    EXPECT_EQ(Store(), c.stored);
    ASSERT_FALSE(platform::headless::MessageBoxes().empty());
    const auto& box = platform::headless::MessageBoxes().back();
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.captionSjis, "Title");
    // The parameter reader leaves \n as two characters; the command turns them into a line break
    // for the box.
    EXPECT_EQ(box.textSjis, "a\nb");
  }
  // The number form shows the number; OK alone leaves the register.
  LiveLocalVars().storeRegister = 99;
  Run(Cmd(400, 0, {Quoted("N"), Lit(1234)}));
  EXPECT_EQ(platform::headless::MessageBoxes().back().textSjis, "1234");
  EXPECT_EQ(Store(), 99);
}

TEST_F(SpecialCallCommandsTest, ExCallEmptiesTheBanksUntilItsPopBringsThemBack) {
  test::EnsureBlendTables();  // the call's instant transition copies bank 1 to the screen
  BankEnsureSize(3, 8, 8);
  ASSERT_NE(ImageBank[3].block.handle, 0u);
  // A recognisable pixel tells the bank brought back at the end from a freshly made one.
  ImageBank[3].Pixels()[0] = 0x12345678;
  // The interrupt call is on beforehand, so the test can see the call switch it off and the pop
  // switch it on again.
  LiveStateBlock.interpreterSwitches[0] = 1;
  LiveStateBlock.procState.state = kProcEvent;

  Run(Cmd(100, 0, {Lit(1)}));
  EXPECT_EQ(ExCallMark, 1);
  EXPECT_EQ(ExcallFreezeFlag, 0);  // the scenario's push is not the freezing kind
  EXPECT_EQ(SpecialCallActive, 1);
  EXPECT_EQ(LiveStateBlock.interpreterSwitches[0], 0);
  EXPECT_EQ(LiveStateBlock.exCallInProgress, 1);
  EXPECT_EQ(ImageBank[3].block.handle, 0u);
  const int pushSteps[] = {kProcExCallPushStep1, kProcExCallPushStep2, kProcExCallPushStep3};
  // The command only enters the first push state. Each step must lead to the next one in this
  // order, and the third back to EVENT.
  for (int state : pushSteps) {
    ASSERT_EQ(CurrentProcState(), state);
    StepProcState();
  }
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(LiveStateBlock.exCallInProgress, 0);
  // The finished push leaves the bank empty; its pixels come back only with the pop.
  EXPECT_EQ(ImageBank[3].block.handle, 0u);
  // The call starts on cleared pages; the frame step clears them before the call's scene goes on.
  test::FinishMsgWinOpenClose();

  // The pop command comes from a new scene 1, which replaces the loaded scene, while the pushed
  // state waits elsewhere.
  Run(Cmd(101, 0, {Lit(0), Lit(5)}));
  const int popSteps[] = {kProcExCallPopStep1, kProcExCallPopStep2, kProcExCallPopStep3};
  for (int state : popSteps) {
    ASSERT_EQ(CurrentProcState(), state);
    StepProcState();
  }
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  ASSERT_NE(ImageBank[3].block.handle, 0u);
  EXPECT_EQ(ImageBank[3].Pixels()[0], 0x12345678u);
  EXPECT_EQ(ExCallMark, 0);
  EXPECT_EQ(SpecialCallActive, 0);
  EXPECT_EQ(LiveStateBlock.interpreterSwitches[0], 1);  // the call's settings are put back
}

// A freezing EX call holds the animation time from its push through the called scene until the
// last step of its return.
TEST_F(SpecialCallCommandsTest, FreezingExCallHoldsUntilItsReturnEnds) {
  test::EnsureBlendTables();
  LiveStateBlock.procState.state = kProcEvent;
  // The push is called directly, because opcode 100 makes one that does not freeze.
  ExCallPush(0, 1);
  EXPECT_EQ(ExcallFreezeFlag, 1);
  while (CurrentProcState() != kProcEvent) StepProcState();
  EXPECT_EQ(ExcallFreezeFlag, 1);  // the called scene runs frozen
  test::FinishMsgWinOpenClose();

  Run(Cmd(101, 0, {Lit(0), Lit(0)}));
  const int popSteps[] = {kProcExCallPopStep1, kProcExCallPopStep2, kProcExCallPopStep3};
  for (int state : popSteps) {
    ASSERT_EQ(CurrentProcState(), state);
    // Checked before each step, the flag is still up when the third pop step begins; that step
    // takes it down.
    EXPECT_EQ(ExcallFreezeFlag, 1);
    StepProcState();
  }
  EXPECT_EQ(ExcallFreezeFlag, 0);
}

TEST_F(SpecialCallCommandsTest, UnknownOpcodeIsUnhandled) {
  // The flag is global, so it is cleared first to make sure that a 1 comes from this command, and
  // cleared again for later tests.
  UnhandledCommandFlag = 0;
  Run(Cmd(999, 0));
  EXPECT_EQ(UnhandledCommandFlag, 1);
  UnhandledCommandFlag = 0;
}

}  // namespace
}  // namespace sf
