#include "scene_effects/backgrounds/backgrounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/file_set.h"
#include "graphics/fill_rect.h"
#include "graphics/g00_fs.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/effect_waits.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/recording_fakes.h"
#include "support/cg_table_writer.h"
#include "support/file_set_writer.h"
#include "support/golden_picture.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"
#include "support/save_file_reader.h"

namespace sf {
namespace {

constexpr int kW = 64;
constexpr int kH = 48;
// A background larger than the screen, as 800 x 600 is to 640 x 480.
constexpr int kBigW = 80;
constexpr int kBigH = 60;

int Selector = 0;

class BackgroundsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    for (const char* name : {"bg_a", "bg_b"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(kW, kH, test::Picture(kW, kH, name[3] * 5)));
    }
    folder_.AddFile("G00/big.g00",
                    test::G00Type0File(kBigW, kBigH, test::Picture(kBigW, kBigH, 3)));
    // A damaged hik (its layer count runs past the end): the g00 of the same name is loaded.
    folder_.AddFile("HIK/bg_a.hik", test::HikFileBuilder().Magic().Header({}).Int(3).Bytes());
    folder_.AddFile("DAT/sets.dat",
                    test::FileSetFile({{"ROOM", kFileSetBackground, 0, 0, {"bg_a", "bg_b"}}}));
    StrCopy(Gameexe.program.fileSetFileName, "sets.dat", kDataFileNameSize);
    StartScreen(kW, kH);
    Selector = 1;
    FileSetEngine.readIntVar = [](int, int, int* value) {
      *value = Selector;
      return true;
    };
    FileSetLoad();
    WipeEffectEntry& e = Gameexe.choices.wipe[0];
    e = WipeEffectEntry{};
    e.displayNo = 50;
    e.time = 100;
  }
  void TearDown() override {
    FileSetFree();
    ResetFileSetHooks();
    CgTableFree();
    CgAutoMarkSwitch = 0;
    Gameexe.program.fileSetFileName[0] = '\0';
    Gameexe.choices.wipe[0] = WipeEffectEntry{};
    EffectsScreenTest::TearDown();
  }

  static HaikeiSlotSettings& S(int slot) { return LiveStateBlock.haikeiSlotSettings[slot]; }
  static void Show(const char* name, int x = 0, int y = 0, int checkSame = 1, int force = 0) {
    HaikeiShowByEffectNo(0, -1, name, x, y, 0, 0, checkSame, force);
  }
  static int RefsOf(const char* name) {
    const int slot = G00FsFind(name, -1, 0, 1, 0);
    return slot < 0 ? 0 : G00FsTable[slot].refCount;
  }
};

// A slot loads through its file set (or by name when there is none), a hik before a g00 (the
// unusable one falling back), carries a prepared or a running scroll, and marks the CG seen only
// while the switch is on.
TEST_F(BackgroundsTest, SetSlotFileSetsHikFallbackPendingScrollsAndCgMarks) {
  HaikeiSetSlot("room", nullptr, 0, 5, 0, 0, 0, 0, 0);
  EXPECT_STREQ(S(0).name, "bg_b");
  EXPECT_STREQ(S(0).fileSetName, "room");
  EXPECT_EQ(S(0).tone, 5);
  EXPECT_EQ(HaikeiWork[0].kind, kHaikeiG00);
  EXPECT_GE(HaikeiWork[0].fileSet, 0);

  HaikeiSetSlot("bg_a", nullptr, 0, -1, 0, 0, 0, 0, 0);
  EXPECT_STREQ(S(0).name, "bg_a");
  EXPECT_STREQ(S(0).fileSetName, "");
  EXPECT_EQ(HaikeiWork[0].fileSet, -1);
  EXPECT_EQ(HaikeiWork[0].kind, kHaikeiG00);
  EXPECT_EQ(RefsOf("bg_b"), 0);  // the file-set image was released

  HaikeiSetSlot("gone", nullptr, 0, -1, 0, 0, 0, 0, 0);
  EXPECT_EQ(S(0).inUse, 1);
  EXPECT_EQ(HaikeiWork[0].kind, kHaikeiEmpty);
  EXPECT_EQ(HaikeiWork[0].hik.width, kW);
  for (int slot : {2, -1}) HaikeiSetSlot("bg_a", nullptr, slot, -1, 0, 0, 0, 0, 0);

  // A prepared scroll starts when the next background is set; a carried one keeps its timing.
  HaikeiSetSlot("big", nullptr, 0, -1, 0, 0, 0, 0, 0);
  HaikeiPrepareScroll(1, 400, 16, 0, 1, 0, 0);
  EXPECT_EQ(S(1).pendingScroll, kHaikeiScrollPrepared);
  AnimClock += 100;
  HaikeiSetSlot("big", nullptr, 1, -1, 0, 0, 0, 0, 0);
  EXPECT_EQ(S(1).pendingScroll, kHaikeiScrollNone);
  EXPECT_EQ(S(1).scrollDuration, 400);
  EXPECT_EQ(S(1).scrollStamp, AnimClock);
  EXPECT_EQ(S(1).scrollElapsed, 0);
  HaikeiStartScroll(0, 400, 16, 0, 1, 0, 0, 0);
  AnimClock += 150;
  HaikeiStepScroll(0);
  HaikeiCarryScroll();
  EXPECT_EQ(S(1).pendingScroll, kHaikeiScrollCarried);
  AnimClock += 30;
  HaikeiSetSlot("big", nullptr, 1, -1, 0, 0, 0, 0, 0);
  EXPECT_EQ(S(1).scrollElapsed, 150);
  EXPECT_EQ(S(1).scrollDuration, 400);
  EXPECT_EQ(S(1).scrollStamp, AnimClock - 30);

  std::vector<std::uint8_t> table = test::CgTableFileOf("CGTABLE2", {{"BG_A", 10, {}}});
  ASSERT_EQ(CgTableDecode(static_cast<int>(table.size()), table.data()), 1);
  for (int on : {0, 1}) {
    WriteIntVar(LiveLocalVars(), 0, 10, kVarBankZ);  // the flag outlives a test
    CgAutoMarkSwitch = on;
    HaikeiSetSlot("bg_a", nullptr, 0, -1, 0, 0, 0, 0, 0);
    std::int32_t seen = -1;
    ReadIntVar(LiveLocalVars(), 10, kVarBankZ, &seen);
    EXPECT_EQ(seen, on);
  }
}

// A show runs a transition from slot 1 and commits it into slot 0 at its finish; showing the
// same background again is skipped unless forced (then flagged as the same background) or its
// tone differs; positions of -1 keep slot 0's.
TEST_F(BackgroundsTest, ShowRepeatCheckPositionsAndCommit) {
  Show("big", 10, 5);
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_EQ(S(1).inUse, 1);
  EXPECT_EQ(S(0).inUse, 0);
  Finish();
  EXPECT_EQ(S(0).inUse, 1);
  EXPECT_STREQ(S(0).name, "big");
  EXPECT_EQ(S(0).x, 10);
  EXPECT_EQ(S(1).inUse, 0);
  EXPECT_EQ(HaikeiWork[1].kind, kHaikeiEmpty);
  EXPECT_EQ(RefsOf("big"), 1);
  EXPECT_STREQ(LiveStateBlock.lastHaikeiName, "big");

  Show("BIG", 10, 5);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpTransitionSkipFlag, 1);
  EXPECT_EQ(S(1).inUse, 0);
  GrpTransitionSkipFlag = 0;

  Show("big", 10, 5, 1, 1);
  EXPECT_EQ(WipeParams.sameBackground, 2);
  Finish();
  Show("big?3", -1, -1);
  EXPECT_EQ(WipeParams.sameBackground, 1);
  EXPECT_EQ(S(1).x, 10);
  EXPECT_EQ(S(1).y, 5);
  EXPECT_EQ(S(1).tone, 3);
  Finish();
  EXPECT_EQ(RefsOf("big"), 0);  // the tone-3 image replaced it
  Show("big?3", 0, 0);          // another position is a change
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  Finish();

  // A negative time runs as 0; "?" names show no background.
  HaikeiShowByEffectNo(0, -5, "?x", 0, 0, 0, 0, 1, 0);
  WipeEffectEntry effect = Gameexe.choices.wipe[0];
  effect.time = -40;
  HaikeiShow("bg_a", effect, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(WipeParams.time, 0);
  Finish();
}

// A game saved to a file and loaded again shows what its slots held, with a running scroll
// going on, and "???" the last background shown by name; an EX call's return brings back the
// backgrounds of before it with their references.
TEST_F(BackgroundsTest, RestoreAfterLoadAndExcallRoundTrip) {
  folder_.UseAsSaveFolder();
  ClearSaveHeaderCache();
  InterpreterShell.releaseGameSystem = [](int) { HaikeiFreeSlots(); };
  InterpreterShell.initGameSystem = [](int, int) { HaikeiInitSlots(); };
  Show("big", 6, 4);
  Finish();
  HaikeiStartScroll(0, 200, 16, 4, 1, 0, 0, 0);
  AnimClock += 50;
  HaikeiStepScroll(0);
  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  char file[16];
  SaveFileName(file, 1);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(folder_.SavePath(file), Gameexe.program.caption, &saved), "");
  HaikeiSlotSettings onDisk;
  std::memcpy(&onDisk, saved.body.data() + offsetof(SaveStateBlock, haikeiSlotSettings),
              sizeof onDisk);
  EXPECT_STREQ(onDisk.name, "big");
  EXPECT_EQ(onDisk.x, 8);
  EXPECT_EQ(onDisk.scrollDuration, 200);

  Show("bg_b");
  Finish();
  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(HaikeiWork[0].kind, kHaikeiG00);
  EXPECT_EQ(RefsOf("big"), 1);
  EXPECT_EQ(RefsOf("bg_b"), 0);
  EXPECT_EQ(S(0).x, 8);
  EXPECT_EQ(HaikeiIsScrolling(0), 1);
  EXPECT_STREQ(HaikeiShownName, "big");
  AnimClock += 150;
  HaikeiStepScroll(0);
  EXPECT_EQ(S(0).x, 16);
  LiveStateBlock.procState.state = kProcEvent;
  Show("???", 16, 4);
  EXPECT_EQ(GrpTransitionSkipFlag, 1);  // "???" is the background on screen
  GrpTransitionSkipFlag = 0;
  InterpreterShell = {};
  SavePointExists = 0;
  ClearSaveHeaderCache();

  HaikeiSaveForExcall();
  EXPECT_EQ(RefsOf("big"), 2);
  Show("bg_a");
  Finish();
  EXPECT_EQ(RefsOf("big"), 1);
  HaikeiRestoreAfterExcall();
  EXPECT_STREQ(S(0).name, "big");
  EXPECT_EQ(RefsOf("big"), 1);
  EXPECT_EQ(RefsOf("bg_a"), 0);
  EXPECT_EQ(S(0).scrollStamp, AnimClock);
  HaikeiFreeExcallCopies(1);
  EXPECT_EQ(RefsOf("big"), 1);
}

// A hostile record from a save is repaired before anything reads it.
TEST_F(BackgroundsTest, HostileLoadedSettingsAreRepaired) {
  HaikeiSlotSettings& s = S(0);
  std::memset(&s, 'A', sizeof s);
  s.inUse = 1;
  s.pendingScroll = 9;
  s.scrollEasing = 7;
  s.scrollDuration = -3;
  s.scrollElapsed = -8;
  // The second slot's places at the ends of an int: its update places it every frame.
  HaikeiSlotSettings& second = S(1);
  second.inUse = 0;
  second.x = INT_MAX;
  second.y = INT_MIN;
  second.baseX = INT_MIN;
  second.baseY = INT_MAX;
  HaikeiRestoreAfterLoad();
  HaikeiUpdate(1, 0);
  for (int place : {S(1).x, S(1).y, S(1).baseX, S(1).baseY}) {
    EXPECT_LE(std::abs(place), kHikMaxExtent);
  }
  EXPECT_EQ(S(0).name[kHaikeiNameSize - 1], '\0');
  EXPECT_EQ(S(0).pendingScroll, kHaikeiScrollNone);
  EXPECT_EQ(S(0).scrollEasing, 0);
  EXPECT_EQ(S(0).scrollDuration, 0);
  EXPECT_EQ(S(0).scrollElapsed, 0);
  EXPECT_EQ(HaikeiWork[0].kind, kHaikeiEmpty);
}

// The base is clamped into the image first, the scroll relative to it.
TEST_F(BackgroundsTest, PositionsAreClampedIntoTheImage) {
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  HaikeiSlotWork work{};
  work.kind = kHaikeiEmpty;
  HikClearRecord(&work.hik);
  work.hik.width = 800;
  work.hik.height = 600;
  struct Case {
    int x, baseX, wantX, wantBaseX;
  };
  for (const Case& c : {Case{500, 0, 160, 0}, Case{-20, 0, 0, 0}, Case{100, 100, 60, 100},
                        Case{0, 900, 0, 160}, Case{-50, 100, -50, 100}}) {
    HaikeiSlotSettings s{};
    s.x = c.x;
    s.baseX = c.baseX;
    s.y = 999;
    HaikeiClampPos(&s, &work);
    EXPECT_EQ(s.x, c.wantX) << c.x << " " << c.baseX;
    EXPECT_EQ(s.baseX, c.wantBaseX) << c.x << " " << c.baseX;
    EXPECT_EQ(s.y, 120);
  }
}

// Halfway through, a linear scroll is halfway, a decelerating one past it and an accelerating
// one short of it; the slot runs while it scrolls, and the wait for the scroll ends when it does.
TEST_F(BackgroundsTest, ScrollEasingsAndTheScrollWait) {
  HaikeiSetSlot("big", nullptr, 0, -1, 0, 0, 0, 0, 0);
  struct Case {
    int type;
    int easing;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{2, 3}, Case{9, 0}}) {
    HaikeiSetPos(0, 0, 0);
    HaikeiStartScroll(0, 200, 16, 12, 1, 1, c.type, 0);
    EXPECT_EQ(S(0).scrollEasing, c.easing);
    AnimClock += 100;
    HaikeiStepScroll(0);
    const int x = S(0).x;
    EXPECT_EQ(x < 8 ? 3 : x > 8 ? 4 : 0, c.easing) << c.type;
    EXPECT_EQ(HaikeiIsScrolling(0), 1);
    EXPECT_EQ(HaikeiSlotRunning(0), 1);  // a still screen must not sleep through it
    AnimClock += 500;                    // one frame past the end lands on the target
    HaikeiStepScroll(0);
    EXPECT_EQ(S(0).x, 16);
    EXPECT_EQ(S(0).y, 12);
    EXPECT_EQ(HaikeiIsScrolling(0), 0);
    EXPECT_EQ(HaikeiSlotRunning(0), 0);
  }
  HaikeiStartScroll(0, 0, 3, 0, 1, 0, 0, 0);  // no duration: at once
  EXPECT_EQ(S(0).x, 3);
  EXPECT_EQ(S(0).y, 12);

  HaikeiStartScroll(0, 100, 0, 0, 1, 1, 0, 1);
  EXPECT_EQ(CurrentProcState(), kProcHikScroll);
  AnimClock += 60;
  HaikeiStepScroll(0);
  StepHikScroll();
  EXPECT_EQ(CurrentProcState(), kProcHikScroll);
  AnimClock += 60;
  HaikeiStepScroll(0);
  StepHikScroll();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

// Places a scene or a save gives at the ends of an int: shown, added, scrolled to and restored
// without an overflow, each ending inside the image.
TEST_F(BackgroundsTest, PlacesAtTheEndsOfAnIntEndInsideTheImage) {
  HaikeiSetSlot("big", nullptr, 0, -1, 0, 0, 0, INT_MAX, INT_MAX);
  const int right = S(0).baseX, bottom = S(0).baseY;  // the image's far corner
  HaikeiSetSlot("big", nullptr, 0, -1, 0, INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  HaikeiAddPos(0, INT_MAX, INT_MAX);
  HaikeiAddPos(0, INT_MIN, INT_MIN);
  HaikeiStartScroll(0, 200, INT_MIN, INT_MAX, 1, 1, 0, 0);
  AnimClock += 100;
  HaikeiStepScroll(0);
  S(0).scrollFromX = INT_MIN;
  S(0).scrollToX = INT_MAX;
  HaikeiRestoreAfterLoad();
  AnimClock += 50;
  HaikeiStepScroll(0);
  AnimClock += 500;
  HaikeiStepScroll(0);
  for (int place : {S(0).x, S(0).y, S(0).baseX, S(0).baseY}) {
    EXPECT_LE(std::abs(place), std::max(right, bottom));
  }
}

// The bands around a shaken background: none for a picture filling the screen; drawn black.
TEST_F(BackgroundsTest, BorderBandsAndTheirBlackFill) {
  BorderRects bands;
  ComputeBorderRects(&bands, 0, kW, kH, 0);
  EXPECT_EQ(bands.used[0] + bands.used[1] + bands.used[2] + bands.used[3], 0);
  ComputeBorderRects(&bands, 3, kW, kH, -5);
  EXPECT_EQ(std::vector<int>(bands.used, bands.used + 4), std::vector<int>({1, 0, 0, 1}));
  EXPECT_EQ(std::vector<int>({bands.x1[3], bands.y1[3], bands.x2[3], bands.y2[3]}),
            std::vector<int>({kW - 5, 3, kW - 1, kH - 1}));

  HaikeiSetSlot("bg_a", nullptr, 0, -1, 0, 0, 0, 0, 0);
  std::vector<std::uint32_t> surface(kW * kH, 0xFFFFFFFFu);
  DrawSurface = {surface.data(), kW, kH};
  DrawClip = {0, 0, kW - 1, kH - 1};
  test::SceneEffectsFakes.backgroundShakeX = 4;
  test::SceneEffectsFakes.backgroundShakeY = -2;
  HaikeiUpdate(0, 1);
  HaikeiDraw(0);
  const std::vector<std::uint32_t> picture = test::Picture(kW, kH, 'a' * 5);
  EXPECT_EQ(surface[0] & 0xFFFFFF, 0u);                   // left band
  EXPECT_EQ(surface[(kH - 1) * kW + 10] & 0xFFFFFF, 0u);  // bottom band
  EXPECT_EQ(surface[5 * kW + 10], picture[7 * kW + 6]);   // the picture moved by the shake
  DrawSurface = {};
}

// A file-set background whose selector changes is replaced on the next frame's update, keeping
// its tone curve and position.
TEST_F(BackgroundsTest, SelectorChangeReloadsOnTheNextUpdate) {
  HaikeiSetSlot("room", nullptr, 0, 7, 0, 0, 0, 0, 0);
  ASSERT_EQ(HaikeiWork[0].kind, kHaikeiG00);
  const int changes = HaikeiWork[0].display.changeCount;
  HaikeiUpdate(0, 1);
  EXPECT_STREQ(G00FsTable[HaikeiWork[0].g00].name, "BG_B");
  Selector = 0;
  HaikeiUpdate(0, 1);
  EXPECT_STREQ(G00FsTable[HaikeiWork[0].g00].name, "BG_A");
  EXPECT_EQ(G00FsTable[HaikeiWork[0].g00].tone, 7);
  EXPECT_GT(HaikeiWork[0].display.changeCount, changes);
  EXPECT_STREQ(S(0).name, "bg_b");  // the set is looked up again after a load
}

// A slot-0 background scrolled halfway, composed as the base layer of a headless frame.
TEST_F(BackgroundsTest, ScrolledBackgroundMatchesGoldenFrame) {
  Show("big");
  Finish();
  HaikeiStartScroll(0, 200, 16, 12, 1, 1, 0, 0);
  AnimClock += 100;
  FullRedrawFlag = 1;
  RenderFrame();
  EXPECT_EQ(S(0).x, 8);
  // The frame places the slot before its scroll steps: the next one shows the new position.
  LastPresentedBuffer = PresentedBuffer;
  RenderFrame();
  EXPECT_EQ(Shown()[0], test::Picture(kBigW, kBigH, 3)[6 * kBigW + 8]);
  EXPECT_TRUE(test::MatchesGoldenPicture("haikei_scroll_half", Shown(), kW, kH));
}

}  // namespace
}  // namespace sf
