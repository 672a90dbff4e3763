/*
 * Checks the calls that move the game as a whole: restarting at a scene, returning to the menu or
 * the last choice, and quitting, with the placing of the picture at the end. The fixture writes
 * small scene files, and the cases then look at the globals these calls leave behind, chiefly
 * LiveStateBlock, LiveSceneRecord and SavePointImage. Returning and quitting do not finish within
 * the call: they set or stack process states, or post a message, which the cases inspect or
 * dispatch themselves. A scene file has to be followed by a rebuilt location table before a
 * restart can use it.
 */
#include "shell/game_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/input.h"
#include "render/render_frame.h"
#include "shell/devices.h"
#include "shell/game_system.h"
#include "shell/presentation.h"
#include "shell/window_proc.h"
#include "shell_fixture.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/seen_files.h"

namespace sf {
namespace {

// A menu scene 9 and a scene 5 whose entries lie at known offsets.
constexpr int kMenuScene = 9;
constexpr int kScene = 5;

class GameControlTest : public test::ShellTest {
 protected:
  // The memory manager starts before anything that may allocate. The menu number is set after
  // GameexeRebuild, which would otherwise put the configuration back over it. kProcEvent is the
  // state the refused calls are later expected to leave in place.
  GameControlTest() {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    InitSavePoints();
    GameexeRebuild(Gameexe.program);
    Gameexe.program.seenMenu = kMenuScene;
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.interpContext.loadedScene = -1;
    // The menu scene's bytes are filler and are not run here. The file has to exist because
    // ReturnToMenu gives up when the menu scene does not load.
    scenes_.WriteData(kMenuScene, test::SeenFileBuilder().Bytecode(std::string(32, 'M')).Build());
    BuildSeenLocationTable();
  }
  ~GameControlTest() override {
    // The scene data is released while the context still describes it, so this has to come before
    // LiveStateBlock is cleared.
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
    ReleaseGameSystem(1);
    FreeSeenPackIndex();
    ResetSavePointInfo();
    SavePointExists = ChoicePointExists = 0;
    QuitRequestFlag = 0;
    GameexeRebuild(Gameexe.program);
    ClearSaveStateBlock(LiveStateBlock);
    DebugModeFlag = 0;
    DebugMsgRingFree();
  }

  // Calling this again replaces scene 5, which lets a case change the header's save point switch.
  // The three entries lie at different offsets, so the offset a restart ends at tells which entry
  // it used.
  void WriteScene(int sceneTopSwitch) {
    scenes_.WriteData(kScene, test::SeenFileBuilder()
                                  .Bytecode(std::string(400, 'x'))
                                  .Entry(-1, 100)
                                  .Entry(-2, 200)
                                  .Entry(5, 300)
                                  .SceneTopSavePoint(sceneTopSwitch)
                                  .Build());
    BuildSeenLocationTable();
  }
  static std::string NewestMessage() {
    if (DebugMsgRing.count == 0) return "(none)";
    // writePosition is one past the newest message. Adding the ring size before taking 1 away
    // keeps the index from going negative: at position 0 it gives the last slot.
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    return DebugMsgRing.entries[newest].message.Text();
  }

  test::SceneFolder scenes_;
};

TEST_F(GameControlTest, RestartStartsAtTheEntryTheHeaderGives) {
  WriteScene(0);
  // The header lists neither entry 0 nor entry 100, and both start the scene at offset 0.
  const struct {
    int entry;
    int offset;
  } cases[] = {{-1, 100}, {-2, 200}, {5, 300}, {0, 0}, {100, 0}};
  for (const auto& c : cases) {
    RestartFromSeen(nullptr, kScene, c.entry, nullptr);
    const InterpContext& ctx = LiveStateBlock.interpContext;
    EXPECT_EQ(ctx.scene, kScene) << c.entry;
    EXPECT_EQ(ctx.offset, c.offset) << c.entry;
    ASSERT_NE(LiveSceneRecord.cur, nullptr) << c.entry;
    EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode, c.offset) << c.entry;
  }
  // A scene that cannot be loaded does not run.
  RestartFromSeen(nullptr, 44, 5, nullptr);
  // Scene 44 was never written. A null cur is the sign that there is nothing to run.
  EXPECT_EQ(LiveSceneRecord.cur, nullptr);
  EXPECT_EQ(LiveStateBlock.interpContext.offset, 0);
}

TEST_F(GameControlTest, RestartTakesTheSceneTopSavePointTheSwitchesAllow) {
  // Header value 1 takes the save point whatever the configuration says, 2 refuses it, and 0
  // leaves the choice to the configuration.
  const struct {
    int configured;  // "#SAVEPOINT_SEENTOP="
    int header;
    bool taken;
  } cases[] = {
      {0, 1, true}, {0, 0, false}, {0, 2, false}, {1, 0, true}, {1, 1, true}, {1, 2, false},
  };
  for (const auto& c : cases) {
    // SavePointExists is not reset between the cases, so the 0 expected in the second one also
    // needs the save point of the first to be dropped on the way.
    WriteScene(c.header);
    Gameexe.program.savePointSeenTop = c.configured;
    RestartFromSeen(nullptr, kScene, -1, nullptr);
    EXPECT_EQ(SavePointExists, c.taken ? 1 : 0) << c.configured << " " << c.header;
    if (c.taken) {
      EXPECT_EQ(SavePointImage.savePointKind, static_cast<int>(SavePointKind::kSceneChange));
      // Offset 100 is where entry -1 lies, so the image must be taken after the restart has set
      // the position.
      EXPECT_EQ(SavePointImage.interpContext.offset, 100);
    }
  }
}

TEST_F(GameControlTest, ReturnToMenuFadesOutFirstOrStartsTheMenuNextFrame) {
  PresentedShakeZoom.shakeX = 4;
  ReturnToMenu("RETURNMENU", 1, 0);
  EXPECT_EQ(CurrentProcState(), kProcFadeOut);
  // The fade is the current state and the menu's start lies below it on the stack, to be reached
  // once the fade is popped.
  ASSERT_EQ(LiveStateBlock.procStack.count, 1);
  EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcSeenStart);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], kMenuScene);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[1], 1);
  EXPECT_EQ(PresentedShakeZoom.shakeX, 0);

  // The first return left a stacked state behind. The block is cleared so that the empty stack
  // expected below belongs to the second call alone.
  ClearSaveStateBlock(LiveStateBlock);
  LiveStateBlock.procState.state = kProcEvent;
  ReturnToMenu("RETURNMENU", 0, 1);
  EXPECT_EQ(CurrentProcState(), kProcSeenStart);
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], kMenuScene);
  EXPECT_EQ(LiveStateBlock.procState.params.words[1], 0);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
}

TEST_F(GameControlTest, AMenuSceneThatDoesNotLoadChangesNothing) {
  DebugModeFlag = 1;
  // No scene 44 exists. The process state, the stack and the shake all keep their values, so the
  // scene has to be tried before any of them is touched. Debug mode is on so that the report can
  // be read from the message ring.
  Gameexe.program.seenMenu = 44;
  PresentedShakeZoom.shakeX = 4;
  ReturnToMenu("RETURNMENU", 1, 1);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
  EXPECT_EQ(PresentedShakeZoom.shakeX, 4);
  EXPECT_NE(NewestMessage().find("RETURNMENU"), std::string::npos);
  EXPECT_NE(NewestMessage().find("Seen0044"), std::string::npos);
}

TEST_F(GameControlTest, ReturnToThePreviousChoiceLoadsItOrOnlyReports) {
  DebugModeFlag = 1;
  // There is no choice point yet, so the call leaves a message naming the command and nothing
  // else. Once ChoicePointExists is set, the load is stacked below a fade in the same way as the
  // menu's start.
  ReturnToPrevSel(1, "RETURNSELPOINT");
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
  EXPECT_NE(NewestMessage().find("RETURNSELPOINT"), std::string::npos);

  ChoicePointExists = 1;
  ReturnToPrevSel(0, "RETURNSELPOINT");
  EXPECT_EQ(CurrentProcState(), kProcFadeOut);
  ASSERT_EQ(LiveStateBlock.procStack.count, 1);
  EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcLoad);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], kRestorePointChoice);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[1], 1);
}

// Gives QuitGame the signature of a command handler, so that a script command can trigger it.
void QuitCommand(InterpContext&, SceneRecord&, int) { QuitGame(); }

// The game's start reads every scene's read-flag information only for an open information
// window in debug mode.
TEST_F(GameControlTest, TheStartLoadsReadFlagInfoForTheOpenInfoWindowInDebugMode) {
  Gameexe.program.foldNameTable[0].mode = 2;  // loose scenes beside a pack that is not there
  WriteScene(0);
  // Scene 7 has three read flags and a block of information bytes, while scene 8 has a flag count
  // alone. This separates information that was not asked for from information the file does not
  // hold.
  scenes_.WriteData(7, test::SeenFileBuilder()
                           .Bytecode(std::string(16, 'y'))
                           .ReadFlags(3, {0x11, 0x22, 0x33, 0x44})
                           .Build());
  scenes_.WriteData(8, test::SeenFileBuilder().Bytecode(std::string(16, 'z')).ReadFlags(2).Build());
  BuildSeenLocationTable();
  const struct {
    int debug, windowOpen;
    bool loaded;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.debug << " " << c.windowOpen);
    DebugModeFlag = c.debug;
    DebugWindowTable[kDebugWindowSlotReadFlagInfo] = c.windowOpen;
    RestartFromSeen(nullptr, kScene, 0, nullptr);
    // The count is known in all three cases and only the information depends on debug mode and the
    // window. The loaded case comes first, so the later ones also need its block to be gone again.
    EXPECT_EQ(ReadFlags[7].count, 3);
    ASSERT_EQ(ReadFlags[7].info.handle != 0, c.loaded);
    if (c.loaded) {
      const uint8_t* info = ReadFlags[7].info.As<const uint8_t>();
      EXPECT_EQ(std::vector<uint8_t>(info, info + 4),
                (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
    }
    EXPECT_EQ(ReadFlags[8].info.handle, 0u);  // no information block in the file
  }
  // The last case left the window marked as open in a global table, which the fixture's destructor
  // does not reset.
  DebugWindowTable[kDebugWindowSlotReadFlagInfo] = 0;
}

TEST_F(GameControlTest, QuitStopsTheInterpreterBeforeTheNextCommand) {
  // A command that quits, then an assignment on the same line.
  const std::string scene = test::Cmd8(1, 33, 0, 0, 0) + test::SetA(0, 1);
  test::InstallSceneImage(1, scene);
  CommandHandler& slot = CommandHandlerSlot(1, 33);
  // The handler table is global, so the old handler is kept and put back straight after the run,
  // before any check.
  const CommandHandler saved = slot;
  slot = QuitCommand;
  // A value other than 0, so that the 0 found later shows that quitting emptied the state's
  // parameters.
  LiveStateBlock.procState.params.words[0] = 7;
  RunScript(LiveStateBlock.interpContext, LiveSceneRecord);
  slot = saved;
  EXPECT_EQ(QuitRequestFlag, 1);
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], 0);
  // The assignment after the quitting command would have stored 1 here.
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 0);
  test::ReleaseSceneImage();
  // The end of the program waits in the message queue until the frame has finished.
  EXPECT_EQ(AppStart.shutdownDone, 0);
  DispatchPostedMessages();
  EXPECT_EQ(AppStart.shutdownDone, 1);
}

TEST_F(GameControlTest, ANewFrameBufferIsPresentedNeitherShakenNorZoomed) {
  // Nonzero values throughout, so that a field the new frame buffer failed to reset would show.
  PresentedShakeZoom = {1, 2, 3, 4, 5};
  CreateFrameBuffer();
  EXPECT_EQ(PresentedShakeZoom.shakeX, 0);
  EXPECT_EQ(PresentedShakeZoom.zoom, 0);
  EXPECT_EQ(PresentedShakeZoom.zoomCentreY, 0);
  ReleaseFrameBuffer();
}

TEST_F(GameControlTest, TheCursorIsOutsideOnlyBeyondThePictureEdges) {
  // The 640 x 480 picture at 1:1 in the middle of an 840 x 680 client area.
  TakeClientSize(840, 680);
  TakeWindowLayout(1, 0);
  ChoosePictureFit(0, 100, 100, 0, 0);
  PlacePicture();
  // The picture starts at (840 - 640) / 2 = 100 and (680 - 480) / 2 = 100, and its last pixel is
  // (739, 579). The first two points are those corners, which still count as inside. The last four
  // lie one pixel beyond the left, right, top and bottom edges.
  const struct {
    int x, y, outside;
  } cases[] = {{100, 100, 0}, {739, 579, 0}, {400, 300, 0}, {99, 300, 1},
               {740, 300, 1}, {400, 99, 1},  {400, 580, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::SetCursorPosition(c.x, c.y));
    EXPECT_EQ(IsCursorOutsidePicture(), c.outside) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace sf
