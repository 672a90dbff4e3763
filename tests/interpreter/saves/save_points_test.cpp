/*
 * Exercises the life of a save point: its description is collected, the live block is copied into
 * an image, a choice point is copied from that image, and a restore rebuilds the running game from
 * it. Text and title build up in the image's description, and taking a save point starts that
 * description afresh. Restoring loads the scene again and looks for the saved position by the
 * bytes stored with it, so a scene that has changed can still be resumed. The tests share the
 * program's global blocks, clocks and scene record, which the fixture clears or puts back around
 * them.
 */
#include "interpreter/saves/save_points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "objects/obj_records.h"
#include "support/seen_files.h"

namespace sf {
namespace {

constexpr char kChoiceTitle[] = "\x91I\x91\xf0\x8e\x88";  // "選択肢"
constexpr int kPair = 0x82a0;                             // "あ"

// Filled by an observer that captures nothing, which is why this and the flag below live outside
// the fixture.
std::vector<std::string> restoreSteps;
void RecordRestoreStep(const char* step) { restoreSteps.emplace_back(step); }
bool settledAfterCopy = false;

class SavePointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
    DebugMsgRingInit();
    InitSavePoints();
    // Has to follow the clearing of the live block, which leaves 0 here.
    LiveStateBlock.interpContext.loadedScene = -1;
    restoreSteps.clear();
    sSize_ = VarBankSizes[kVarBankS];
  }
  void TearDown() override {
    // The observer is global and would otherwise still be called by restores in later tests.
    SetRestoreStepObserver(nullptr);
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
    LiveSceneRecord.stop = 0;
    FreeSeenPackIndex();
    ResetSavePointInfo();
    // The strings are freed while the bank still has the size the test used; the old size comes
    // back afterwards.
    FreeSStrVars();
    VarBankSizes[kVarBankS] = sSize_;
    SpecialCallActive = 0;
    ChoicePointExists = 0;
    FaderClock = 0;
    DebugModeFlag = 0;
    DebugMsgRingFree();
  }

  // Size of the S bank before the test, kept because a test may set its own.
  int sSize_ = 0;

  static std::string NewestComment() {
    if (DebugMsgRing.count == 0) return "(none)";
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    return DebugMsgRing.entries[newest].comment.Text();
  }

  // An empty description has a textLength of 1, since the length counts the closing NUL.
  static SavePointInfo EmptyInfo() {
    SavePointInfo info;
    ClearSavePointInfo(&info);
    return info;
  }
};

TEST_F(SavePointsTest, MessageTextStopsAtItsLimits) {
  // Through the per-character hook the length (with the NUL) stays at most 511: pairs stop at
  // 509 + 2, single bytes at 510 + 1.
  struct Case {
    int code;
    int expectedLength;
  };
  // Both kinds end at 511, by different counts: 255 pairs make 510 bytes, and so do 510 single
  // bytes; the NUL is the last one. The remaining calls of the 600 change nothing.
  for (const Case& c : {Case{kPair, 511}, Case{'a', 511}}) {
    SavePointInfo info = EmptyInfo();
    for (int i = 0; i < 600; ++i) AppendSavePointChar(&info, c.code);
    EXPECT_EQ(info.textLength, c.expectedLength) << c.code;
    EXPECT_EQ(std::strlen(info.text) + 1, static_cast<size_t>(info.textLength));
  }
  // A pair no longer fits at 509 bytes held (length 510), a single byte still does.
  SavePointInfo info = EmptyInfo();
  // 509 bytes and the NUL give 510. A pair would make it 512, above the limit of 511, while the
  // single byte lands exactly on it.
  for (int i = 0; i < 509; ++i) AppendSavePointChar(&info, 'a');
  AppendSavePointChar(&info, kPair);
  EXPECT_EQ(info.textLength, 510);
  AppendSavePointChar(&info, 'b');
  EXPECT_EQ(info.textLength, 511);

  // Whole strings stop at the first character that does not fit; at most 511 bytes (length 512).
  SavePointInfo text = EmptyInfo();
  // 510 bytes give a length of 511. The pair would need 513 and ends the call, so the "y" behind
  // it is not tried although it would fit. In the next call "y" brings the length to 512 and "z"
  // is dropped.
  const std::string bytes(510, 'x');
  AppendSavePointText(&text, bytes.c_str());
  AppendSavePointText(&text, "\x82\xa0yz");  // the pair does not fit and stops the string
  EXPECT_EQ(text.textLength, 511);
  AppendSavePointText(&text, "yz");
  EXPECT_EQ(text.textLength, 512);
  EXPECT_EQ(std::string(text.text), bytes + "y");
}

// The first title wins. A message character arriving before any title also closes the title, so
// "Late" is not stored and the title stays empty.
TEST_F(SavePointsTest, TitleIsTakenOnceAndMessageTextMarksItTaken) {
  SetSavePointTitleOnce("First");
  SetSavePointTitleOnce("Second");
  EXPECT_STREQ(SavePointImage.savePointInfo.title, "First");

  ResetSavePointInfo();
  AddSavePointMessageChar('h');
  SetSavePointTitleOnce("Late");
  EXPECT_EQ(SavePointImage.savePointInfo.titleTaken, 1);
  EXPECT_STREQ(SavePointImage.savePointInfo.title, "");
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "h");

  // Inside a special call the save point's description does not change.
  ResetSavePointInfo();
  // Both calls return without a trace: the title can still be taken afterwards, and the length of
  // 1 is just the NUL.
  SpecialCallActive = 1;
  SetSavePointTitleOnce("InCall");
  AddSavePointMessageChar('x');
  EXPECT_EQ(SavePointImage.savePointInfo.titleTaken, 0);
  EXPECT_EQ(SavePointImage.savePointInfo.textLength, 1);
}

// A choice writes its text only if no title is taken, the text is not closed and no text is held.
// Outside a special call it sets both flags even when it writes nothing, so a later choice cannot
// describe the save point either. Inside a special call the flags stay as they were.
TEST_F(SavePointsTest, ChoiceDescribesOnlyASavePointWithNothingTakenYet) {
  struct Case {
    const char* name;
    int titleTaken, textClosed;
    const char* heldText;
    bool inCall;
    bool expected;
    int titleTakenAfter, textClosedAfter;
  };
  const Case cases[] = {
      {"fresh", 0, 0, "", false, true, 1, 1},
      {"in a special call", 0, 0, "", true, false, 0, 0},
      {"title taken", 1, 0, "", false, false, 1, 1},
      {"text closed", 0, 1, "", false, false, 1, 1},
      {"text held", 0, 0, "msg", false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SavePointInfo info = EmptyInfo();
    info.titleTaken = c.titleTaken;
    info.textClosed = c.textClosed;
    // For the cases without held text this appends an empty string, which leaves the length at 1
    // and so still counts as nothing held.
    AppendSavePointText(&info, c.heldText);
    SpecialCallActive = c.inCall ? 1 : 0;
    EXPECT_EQ(SetSavePointChoiceText(&info, "Go north"), c.expected) << c.name;
    EXPECT_EQ(info.titleTaken, c.titleTakenAfter) << c.name;
    EXPECT_EQ(info.textClosed, c.textClosedAfter) << c.name;
    if (c.expected) {
      EXPECT_STREQ(info.title, kChoiceTitle);
      EXPECT_STREQ(info.text, "Go north");
      // textSource records where the text came from: 1 for a choice, 2 for a button-object choice,
      // 3 for a text handed to TakeSavePoint.
      EXPECT_EQ(info.textSource, 1);
    }
  }
  SpecialCallActive = 0;

  // The button-object choice describes itself by its message, without a title.
  SavePointInfo info = EmptyInfo();
  // The message is stored globally first; SetSavePointSelBtnObjText then picks it up, which is why
  // it takes no text itself.
  SetSelBtnObjMessage("Button text");
  EXPECT_TRUE(SetSavePointSelBtnObjText(&info));
  EXPECT_STREQ(info.title, "");
  EXPECT_STREQ(info.text, "Button text");
  EXPECT_EQ(info.textSource, 2);
}

// The line has three forms: empty for an empty description, a mark, title, separator and text for
// a choice, and a title enclosed in marks with the text right behind it for a named one.
TEST_F(SavePointsTest, DescriptionLine) {
  SavePointInfo info = EmptyInfo();
  char out[kSavePointInfoTextSize];
  FormatSavePointInfoText(&info, out);
  EXPECT_STREQ(out, "");

  SetSavePointChoiceText(&info, "Left");
  FormatSavePointInfoText(&info, out);
  EXPECT_EQ(std::string(out), "\x81\x9a" + std::string(kChoiceTitle) + "\x81@Left");

  info = EmptyInfo();
  SetSavePointTitle(&info, "Name");
  // The flag is set by hand to match what taking a title through SetSavePointTitleOnce leaves
  // behind.
  info.titleTaken = 1;
  AppendSavePointText(&info, "Hello");
  FormatSavePointInfoText(&info, out);
  EXPECT_STREQ(out, "\x81yName\x81zHello");
}

TEST_F(SavePointsTest, TakingASavePointCopiesTheBlockWithItsDescriptionAndClocks) {
  InterpContext& ctx = LiveStateBlock.interpContext;
  ctx.offset = 3;
  const char bytecode[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
  // The scene record borrows this local array. It is unhooked right after the save point is taken,
  // so that TearDown does not release memory the record never owned.
  LiveSceneRecord.bytecode = reinterpret_cast<const uint8_t*>(bytecode);
  LiveSceneRecord.size = static_cast<int>(sizeof bytecode - 1);
  FaderClock = 777;
  LiveStateBlock.localVars.intBanks[0][5] = 42;
  // Gives the S bank its full size before a variable in it is written.
  VarBankSizes[kVarBankS] = kStrBankSize;
  WriteStrVar(1, "kept", kVarBankS);
  SavePointImage.savePointInfo.titleTaken = 1;  // the old description goes

  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  LiveSceneRecord.bytecode = nullptr;
  LiveSceneRecord.size = 0;

  EXPECT_EQ(SavePointExists, 1);
  // The marker is the run of bytecode starting at the current offset, here from the "3" on. A
  // restore uses it to find the position again.
  EXPECT_EQ(std::memcmp(ctx.marker, bytecode + 3, kPosMarkerSize), 0);
  EXPECT_EQ(SavePointImage.interpContext.offset, 3);
  EXPECT_EQ(SavePointImage.clockState.faderClock, 777);
  EXPECT_EQ(SavePointImage.savePointKind, 3);
  EXPECT_EQ(SavePointImage.localVars.intBanks[0][5], 42);
  // The packed strings lie one behind another with their NULs. Variable 0 is empty and takes one
  // byte, so variable 1 starts at byte 1.
  EXPECT_STREQ(reinterpret_cast<const char*>(SavePointImage.packedSStrings) + 1, "kept");
  EXPECT_EQ(SavePointImage.savePointInfo.titleTaken, 0);
  EXPECT_EQ(SavePointImage.savePointInfo.textLength, 1);
  // After a load the text at a message save point counts as read; the live state is unchanged.
  EXPECT_EQ(SavePointImage.readTextState, 1);
  EXPECT_EQ(LiveStateBlock.readTextState, 0);
  EXPECT_EQ(ChoicePointPending, 0);

  // A choice save point also sets ChoicePointPending, which a following SetSelPoint(false) uses
  // up. The read state, set in the image by the message save point before, is back to 0 because
  // the whole block is copied anew.
  TakeSavePoint(static_cast<int>(SavePointKind::kChoice), "Why");
  EXPECT_EQ(ChoicePointPending, 1);
  EXPECT_EQ(SavePointImage.readTextState, 0);
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "Why");
  EXPECT_EQ(SavePointImage.savePointInfo.textSource, 3);

  // Inside a special call a text is not stored.
  SpecialCallActive = 1;
  TakeSavePoint(static_cast<int>(SavePointKind::kSavePointCommand), "Ignored");
  EXPECT_EQ(SavePointImage.savePointInfo.textLength, 1);
}

TEST_F(SavePointsTest, SelPointKeepsTheSavePointImageOrRefuses) {
  DebugModeFlag = 1;
  // Debug mode and this filter are both on so that the reason for a refusal can be read from the
  // ring.
  DebugMsgFilter[kDebugMsgChoice] = 1;
  ChoicePointImage.localVars.intBanks[0][0] = 9;  // an older restore point stays on refusal

  // No save point has been taken yet, so even the explicit request has nothing to copy and is
  // refused.
  SetSelPoint(true);
  EXPECT_EQ(ChoicePointExists, 0);
  EXPECT_NE(NewestComment().find("\x83Z\x81[\x83u\x83|\x83"), std::string::npos);

  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  // A save point now exists, so the special call is the one reason left to refuse.
  SpecialCallActive = 1;
  SetSelPoint(true);
  EXPECT_EQ(ChoicePointExists, 0);
  EXPECT_NE(NewestComment().find("\x93\xc1\x8e\xea\x83R\x81[\x83\x8b"), std::string::npos);
  SpecialCallActive = 0;
  EXPECT_EQ(ChoicePointImage.localVars.intBanks[0][0], 9);

  // The implicit one needs a pending choice save point and the automatic switch.
  SetSelPoint(false);
  EXPECT_EQ(ChoicePointExists, 0);
  TakeSavePoint(static_cast<int>(SavePointKind::kChoice), nullptr);
  LiveStateBlock.autoChoicePointSwitch = 0;
  SetSelPoint(false);
  EXPECT_EQ(ChoicePointExists, 0);
  EXPECT_EQ(ChoicePointPending, 0);  // used up even though the switch was off

  // The 5 travels from the live block into the save-point image and from there into the choice
  // point, where it replaces the older 9.
  LiveStateBlock.localVars.intBanks[0][0] = 5;
  TakeSavePoint(static_cast<int>(SavePointKind::kChoice), nullptr);
  LiveStateBlock.autoChoicePointSwitch = 1;
  SetSelPoint(false);
  EXPECT_EQ(ChoicePointExists, 1);
  EXPECT_EQ(ChoicePointImage.localVars.intBanks[0][0], 5);
}

// Adds a folder of scene files and the memory start-up, which restoring needs because it loads the
// scene from disk again.
class RestoreSavePointTest : public SavePointsTest {
 protected:
  void SetUp() override {
    SavePointsTest::SetUp();
    MemStartUp();
  }
  // Writes scene 7 and takes a save point at the offset of "MARK" in it.
  void SaveInScene(const std::string& bytecode) {
    scenes_.WriteData(7, test::SeenFileBuilder().Bytecode(bytecode).Build());
    // Built after the file is written, so that the table knows scene 7 when LoadSeen asks for it.
    BuildSeenLocationTable();
    InterpContext& ctx = LiveStateBlock.interpContext;
    ASSERT_EQ(LoadSeen(ctx, LiveSceneRecord, 7, 0), 1);
    ctx.scene = 7;
    // The offset must be set before the save point is taken, because the marker bytes are read
    // from there.
    ctx.offset = static_cast<int32_t>(bytecode.find("MARK"));
    TakeSavePoint(static_cast<int>(SavePointKind::kSavePointCommand), nullptr);
  }
  test::SceneFolder scenes_;
};

TEST_F(RestoreSavePointTest, RebuildsInOrderAndFindsThePositionInAChangedScene) {
  const std::string tail = "MARK and the rest of the scene that follows it, long enough";
  SaveInScene("0123456789" + tail);
  const int32_t savedOffset = LiveStateBlock.interpContext.offset;
  FaderClock = 5000;  // the fader thread ran on since the save point
  // Set in the live block and in the image alike, so the 0 found after the restore cannot have
  // come from the copy.
  LiveStateBlock.clockState.clockAdvanceValid = 1;
  SavePointImage.clockState.clockAdvanceValid = 1;
  SavePointImage.clockState.animClock = 1234;
  // The scene was recompiled with four bytes more in front of the saved position.
  scenes_.WriteData(7, test::SeenFileBuilder().Bytecode("XXXX0123456789" + tail).Build());
  // Drops the old bytecode, so the restore has to read the changed file.
  ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);

  SetRestoreStepObserver(RecordRestoreStep);
  RestoreSavePoint();

  // The whole sequence is compared, so a step that is moved, added or left out fails the test. The
  // image is copied first, and the clocks are put back last.
  const std::vector<std::string> order = {"CopyImage",
                                          "UnpackSStrings",
                                          "ShellState",
                                          "LoadSeen",
                                          "MsgWins",
                                          "Objects",
                                          "ImagesAndBuffers",
                                          "StopEventsAndShakes",
                                          "CursorArea",
                                          "GrpStackReplay",
                                          "Sound",
                                          "DebugWindows",
                                          "Clocks"};
  EXPECT_EQ(restoreSteps, order);
  EXPECT_EQ(LiveSceneRecord.stop, 0);
  // "MARK" was saved at offset 10 and now lies at 14. The marker finds it there, and the current
  // pointer agrees with the corrected offset.
  EXPECT_EQ(LiveStateBlock.interpContext.offset, savedOffset + 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(LiveSceneRecord.cur), 4), "MARK");
  EXPECT_EQ(AnimClock, 1234);
  EXPECT_EQ(LiveStateBlock.clockState.clockAdvanceValid, 0);
  // Unlike the animation clock, the fader clock is not wound back to its saved value.
  EXPECT_EQ(FaderClock.load(), 5000);
}

// The copy writes the object records as bytes: from then on no record the frames had found
// settled empty is passed by unread.
TEST_F(RestoreSavePointTest, NoCopiedObjectRecordIsPassedByAsSettled) {
  SaveInScene("0123456789MARK and the rest of the scene that follows it, long enough");
  InitObjSide(0);
  ASSERT_TRUE(ObjSettledEmpty(0, 0));
  // Changed in the image alone: the live record still counts as settled empty until the copy
  // overwrites it.
  SavePointImage.objectRecords[0][0].type = kObjParent;
  SetRestoreStepObserver([](const char* step) {
    // Samples the record at the first step reported after the copy, before the objects are rebuilt
    // and change it again.
    if (std::string(step) == "UnpackSStrings") settledAfterCopy = ObjSettledEmpty(0, 0);
  });
  RestoreSavePoint();
  EXPECT_FALSE(settledAfterCopy);
  // The parent's re-creation cleared it and asked for a whole-screen redraw.
  EXPECT_EQ(ObjRecords[0][0].type, kObjNone);
  // The redraw request left an allocated block in the global list. It is freed and the list
  // emptied so that no later test finds a stale handle.
  MemFree(RedrawRectList.block);
  RedrawRectList = {};
}

TEST_F(RestoreSavePointTest, ALostPositionStopsTheInterpreter) {
  SaveInScene("0123456789MARK and the rest of the scene that follows it, long enough");
  // None of the saved marker bytes occur in the new scene, so there is no place to resume. The
  // interpreter is stopped with a message instead of running on from a wrong offset.
  scenes_.WriteData(7, test::SeenFileBuilder().Bytecode(std::string(200, 'z')).Build());
  ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
  DebugModeFlag = 1;

  RestoreSavePoint();

  EXPECT_EQ(LiveSceneRecord.stop, 1);
  EXPECT_NE(NewestComment().find("\x83Z\x81[\x83u\x88\xca\x92u"), std::string::npos);
}

// A position in the scene's last bytes is found again: a save point at its last command, in a
// scene of one command, and after its last command.
TEST_F(RestoreSavePointTest, APositionAtTheScenesEndIsFoundAgain) {
  // In the first two scenes four bytes remain at the saved position, in the third none at all, so
  // the search has to cope with a marker cut short by the scene's end.
  const struct {
    std::string bytecode;
    bool atEnd;
  } cases[] = {{"0123456789 and the rest of the scene that leads to MARK", false},
               {"MARK", false},
               {"0123456789 MARK", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytecode);
    SaveInScene(c.bytecode);
    if (c.atEnd) {
      // The position one past the last byte: 15 for the third scene. The new save point replaces
      // the one SaveInScene took.
      LiveStateBlock.interpContext.offset = static_cast<int32_t>(c.bytecode.size());
      TakeSavePoint(static_cast<int>(SavePointKind::kSavePointCommand), nullptr);
    }
    const int32_t savedOffset = LiveStateBlock.interpContext.offset;
    // Zeroed after the save point is taken, so the offset checked below has to come from the
    // image.
    LiveStateBlock.interpContext.offset = 0;
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);

    RestoreSavePoint();

    EXPECT_EQ(LiveSceneRecord.stop, 0);
    EXPECT_EQ(LiveStateBlock.interpContext.offset, savedOffset);
    // The next scene starts from a running interpreter and a released record.
    LiveSceneRecord.stop = 0;
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
  }
}

}  // namespace
}  // namespace sf
