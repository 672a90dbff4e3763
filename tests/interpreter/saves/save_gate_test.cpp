/*
 * Checks the gate that decides whether a save point may be taken: first whether its kind is
 * wanted, then whether the current state refuses it, and finally what SetSavePoint does with both
 * answers. The tests work on the program's global state: the live block, the save-point image, the
 * configuration and the debug message ring. The fixture sets this state up before a test and puts
 * it back afterwards. The scene is a bare record with a made-up handle, so a test changes the
 * scene's switches by writing to the fixture's header.
 */
#include "interpreter/saves/save_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/vars/alloc_banks.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

// Counts calls of the debug message beep; SetUp puts it back to 0, so a test can compare totals.
int beeps = 0;
int CountBeep(int) { return ++beeps; }

class SaveGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
    DebugMsgRingInit();
    InitSavePoints();
    // Tests write fields of Gameexe.program directly, so it is rebuilt both here and in TearDown.
    GameexeRebuild(Gameexe.program);
    LiveStateBlock.savePointsEnabled = 1;
    header_ = {};
    // A loaded scene as the gate sees it: an image and its header.
    rec_.block.handle = 1;
    // The record points at the fixture's header, so a later write to header_ is seen through rec_
    // without setting the pointer again.
    rec_.header = &header_;
    beeps = 0;
    DebugMsgEngine.beep = CountBeep;
  }
  void TearDown() override {
    // The handle 1 was never allocated, so it goes back to 0 before the record is destroyed.
    rec_.block.handle = 0;
    SpecialCallActive = 0;
    FreeAllocFlagBanks();
    ResetSavePointInfo();
    SavePointExists = 0;
    FreeFsMsgBk();  // the full-screen backlog's page collected
    FreeAllMsgWins();
    GameexeRebuild(Gameexe.program);
    DebugModeFlag = 0;
    ResetDebugMsgHooks();
    DebugMsgRingFree();
  }
  static std::string NewestMessage() {
    if (DebugMsgRing.count == 0) return "(none)";
    // The newest entry sits one place before the write position. Adding the ring size before
    // subtracting 1 keeps the index from going negative: at write position 0 it gives the last
    // entry.
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    return DebugMsgRing.entries[newest].message.Text();
  }

  SeenHeader header_{};
  SceneRecord rec_;
};

// The scene's switch has three values: 0 follows the configuration, 1 turns the kind on even when
// the configuration is 0, and 2 turns it off even when the configuration is 1.
TEST_F(SaveGateTest, AutomaticSavePointsFollowTheConfigurationAndTheSceneSwitch) {
  struct Case {
    SavePointKind kind;
    int configured;
    int sceneSwitch;
    bool wanted;
  };
  const Case cases[] = {
      {SavePointKind::kChoice, 1, 0, true},       {SavePointKind::kChoice, 1, 1, true},
      {SavePointKind::kChoice, 1, 2, false},      {SavePointKind::kChoice, 0, 0, false},
      {SavePointKind::kChoice, 0, 1, true},       {SavePointKind::kChoice, 0, 2, false},
      {SavePointKind::kMessage, 1, 2, false},     {SavePointKind::kPrintCommand, 0, 1, true},
      {SavePointKind::kSceneChange, 0, 0, false}, {SavePointKind::kSceneChange, 1, 0, true},
      {SavePointKind::kSceneChange, 0, 1, true},  {SavePointKind::kPageCommand, 1, 0, true},
  };
  for (const Case& c : cases) {
    // Clears the switch the previous case left. The configuration needs no such reset, because a
    // case sets the very field that its kind reads.
    header_ = {};
    switch (c.kind) {
      case SavePointKind::kChoice:
        Gameexe.program.savePointSelCom = c.configured;
        header_.choiceSavePoint = c.sceneSwitch;
        break;
      case SavePointKind::kSceneChange:
        Gameexe.program.savePointSeenTop = c.configured;
        header_.sceneTopSavePoint = c.sceneSwitch;
        break;
      // Message, print command and page command share one configuration value and one scene
      // switch.
      default:
        Gameexe.program.savePointMessage = c.configured;
        header_.messageSavePoint = c.sceneSwitch;
        break;
    }
    EXPECT_EQ(SavePointWanted(static_cast<int>(c.kind), rec_), c.wanted)
        << static_cast<int>(c.kind) << " " << c.configured << " " << c.sceneSwitch;
  }
  // Switched off, or without a scene, only the commands take save points.
  LiveStateBlock.savePointsEnabled = 0;
  EXPECT_FALSE(SavePointWanted(static_cast<int>(SavePointKind::kChoice), rec_));
  EXPECT_TRUE(SavePointWanted(static_cast<int>(SavePointKind::kSavePointCommand), rec_));
  // Enabled again, so that the missing scene alone turns the message kind down.
  LiveStateBlock.savePointsEnabled = 1;
  rec_.block.handle = 0;
  EXPECT_FALSE(SavePointWanted(static_cast<int>(SavePointKind::kMessage), rec_));
  EXPECT_TRUE(SavePointWanted(static_cast<int>(SavePointKind::kDataSaveCommand), rec_));
}

// Three reasons for refusal hold at once at the start. Taking them away one by one uncovers the
// next, which proves the order in which they are checked.
TEST_F(SaveGateTest, RefusalsInTheirOrderReportedOnlyForTheCommands) {
  DebugModeFlag = 1;
  SpecialCallActive = 1;
  AllocFlagBankH(10);
  LiveStateBlock.grpStackCount = 128;
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedSpecialCall);
  SpecialCallActive = 0;
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedAllocBanks);
  FreeAllocFlagBanks();
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedGrpStackFull);

  LiveStateBlock.interpContext.offset = 9;
  SetSavePoint(&LiveStateBlock.interpContext, &rec_, -1, 1, nullptr, nullptr);
  EXPECT_EQ(SavePointExists, 0);
  // The literal is cut after its hex escapes because an escape takes in as many hex digits as
  // follow: joined up, the "d" or the "F" would become part of the number.
  EXPECT_EQ(NewestMessage(),
            "\x81\xa1\x82"
            "d\x82q\x82q\x81"
            "FDATASAVE_SAVEPOINT");
  EXPECT_EQ(beeps, 1);
  SetSavePoint(&LiveStateBlock.interpContext, &rec_, -1, 0, nullptr, nullptr);
  EXPECT_EQ(NewestMessage(),
            "\x81\xa1\x82"
            "d\x82q\x82q\x81"
            "FSAVEPOINT");
  EXPECT_EQ(beeps, 2);
  SetSavePoint(&LiveStateBlock.interpContext, &rec_, -1, 2, nullptr, nullptr);
  EXPECT_EQ(beeps, 2);  // a choice is refused silently
}

TEST_F(SaveGateTest, AWindowHoldingTextRefusesTheSavePoint) {
  // Nothing else stands in the way here, so the text held by window 0 is the reason reported.
  MsgWinMarkHoldsText(0);
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedMsgWinOpen);
  // A choice does not wait for a page that is being cleared; the other kinds do.
  MsgWinWorks[0].clearState = 2;
  // clearState was written directly, so the window's change of state has to be noted by hand
  // before the gate is asked again.
  NoteMsgWinTransition(MsgWinWorks[0]);
  EXPECT_EQ(FindSavePointRefusal(static_cast<int>(SavePointKind::kChoice)), kSavePointAllowed);
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedMsgWinOpen);
}

TEST_F(SaveGateTest, TheCommandTakesASavePointWhereAChoiceInAnOffSceneTakesNone) {
  // Kind 0 is the command, which the switched-off save points do not hold back; its text ends up
  // in the image's description.
  LiveStateBlock.savePointsEnabled = 0;
  LiveStateBlock.interpContext.offset = 0;
  SetSavePoint(&LiveStateBlock.interpContext, &rec_, -1, 0, nullptr, "Here");
  EXPECT_EQ(SavePointExists, 1);
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "Here");

  // Cleared so that the check below shows whether the choice took a save point of its own.
  SavePointExists = 0;
  LiveStateBlock.savePointsEnabled = 1;
  Gameexe.program.savePointSelCom = 1;
  // The scene's 2 wins over the configured 1, so the choice is not wanted, and no pending choice
  // point is left for a later SetSelPoint.
  header_.choiceSavePoint = 2;
  SetSavePoint(&LiveStateBlock.interpContext, &rec_, 0, 2, nullptr, nullptr);
  EXPECT_EQ(SavePointExists, 0);
  EXPECT_EQ(ChoicePointPending, 0);
}

}  // namespace
}  // namespace sf
