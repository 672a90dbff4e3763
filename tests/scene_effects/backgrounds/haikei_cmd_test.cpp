// Module 1:40 run as the scenario runs it: shows, character objects, hik steps, positions,
// scrolls and the preload buffers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/hik/hik.h"
#include "support/golden_picture.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"
#include "support/save_file_reader.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;
using test::Var;

constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kModule = 40;
constexpr int kObj = 8;

int WindowCloses = 0;

// A character entry of opcodes 100 and 101: a byte stepped over, the kind and its parameter list.
std::string Entry(int kind, const std::vector<std::string>& params) {
  return "a" + std::string(1, static_cast<char>(kind)) + test::ParamList(params);
}

class HaikeiCmdTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/bg_a.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 20)));
    folder_.AddFile("G00/big.g00", test::G00Type0File(80, 60, test::Picture(80, 60, 3)));
    for (int seed : {1, 2, 3}) {
      folder_.AddFile("G00/obj" + std::to_string(seed) + ".g00",
                      test::G00Type0File(kObj, kObj, test::Picture(kObj, kObj, seed * 90)));
    }
    const test::HikCellSpec a{"obj1", -1, 100, {}}, b{"obj2", -1, 100, {}};
    const test::HikPatternSpec still{{{30100, 0}}, {a}};
    const test::HikPatternSpec once{{{30100, 1}, {30101, 2}, {30102, 100}}, {a, b, a}};
    folder_.AddFile("HIK/anim.hik", test::HikFile({}, {test::HikLayerSpec{"", {}, {still, once}}}));
    StartScreen(kW, kH);
    HaikeiBufInitAll();
    HaikeiBufInitExcallCopies();
    WindowCloses = 0;
    GrpWindowEngine = {[](int, int) { ++WindowCloses; }, [] {}};
    for (int n : {0, 5}) {
      WipeEffectEntry& e = Gameexe.choices.wipe[n];
      e = WipeEffectEntry{};
      e.displayNo = 50;
      e.time = n == 0 ? 100 : 300;
      e.last = 11;
    }
  }
  void TearDown() override {
    ClearAllObjs(1);
    HaikeiBufFreeAll();
    HaikeiBufFreeExcallCopies(1);
    Gameexe.choices.wipe[0] = Gameexe.choices.wipe[5] = WipeEffectEntry{};
    Gameexe.tables.haikeiChrParam[0][0] = Gameexe.tables.haikeiChrParam[0][1] = 0;
    InterpreterShell = {};
    EffectsScreenTest::TearDown();
  }

  static HaikeiSlotSettings& S(int slot) { return LiveStateBlock.haikeiSlotSettings[slot]; }
  static int Result() { return LiveStateBlock.localVars.storeRegister; }
  static int VarA(int index) {
    int32_t value = 0;
    ReadIntVar(LiveLocalVars(), index, test::kBankA, &value);
    return value;
  }
  static int RefsOf(const char* name, int tone = -1) {
    const int slot = G00FsFind(name, tone, 1, 1, 0);
    return slot < 0 ? 0 : G00FsTable[slot].refCount;
  }
  static void StepScroll() { HaikeiStepScroll(0); }
};

// Queries answer slot 0's fields, into the result register or two variables; every setter stops
// a running scroll and clamps what it sets.
TEST_F(HaikeiCmdTest, QueriesAndSettersOfSlot0) {
  HaikeiSetSlot("big", nullptr, 0, -1, 0, 2, 3, 4, 5);
  struct Query {
    int opcode;
    int x, y;
  };
  for (const Query& q : {Query{1100, 2, 3}, Query{1130, 4, 5}, Query{1140, 0, 0}, Query{1150, 4, 5},
                         Query{1160, 80, 60}}) {
    SCOPED_TRACE(q.opcode);
    WriteIntVar(LiveLocalVars(), -7, 0, test::kBankA);
    WriteIntVar(LiveLocalVars(), -7, 1, test::kBankA);
    Run(kModule, q.opcode, 0, {Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))});
    EXPECT_EQ(VarA(0), q.x);
    EXPECT_EQ(VarA(1), q.y);
    RunValues(kModule, q.opcode + 1, 0, {});
    EXPECT_EQ(Result(), q.x);
    RunValues(kModule, q.opcode + 2, 0, {});
    EXPECT_EQ(Result(), q.y);
  }

  struct Setter {
    int opcode;
    std::vector<int> values;
    int x, y;
  };
  for (const Setter& s :
       {Setter{1103, {6, 7}, 6, 7}, Setter{1104, {9}, 9, 3}, Setter{1105, {1}, 2, 1},
        Setter{1106, {1, -1}, 3, 2}, Setter{1107, {-5}, -3, 3}, Setter{1108, {100}, 2, 7}}) {
    SCOPED_TRACE(s.opcode);
    HaikeiSetPos(0, 2, 3);
    HaikeiStartScroll(0, 500, 10, 10, 1, 1, 0, 0);
    RunValues(kModule, s.opcode, 0, s.values);
    EXPECT_EQ(S(0).x, s.x);
    EXPECT_EQ(S(0).y, s.y);
    EXPECT_EQ(HaikeiIsScrolling(0), 0);
  }

  RunValues(kModule, 1109, 0, {});
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

// The shows: by an effect entry, with a time, with a record of their own; a repeat is skipped by
// 10 and shown again by 11; the windows close after a show, not after a skipped one.
TEST_F(HaikeiCmdTest, ShowsByEntryTimeAndRecord) {
  LiveStateBlock.waipWindowClose = 1;
  RunValues(kModule, 10, 0, {5});  // an empty background through entry 5
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_EQ(WipeParams.time, 300);
  EXPECT_EQ(S(1).inUse, 1);
  EXPECT_EQ(HaikeiWork[1].kind, kHaikeiEmpty);
  EXPECT_EQ(WindowCloses, 1);
  Finish();

  Run(kModule, 10, 2, Named("big", {0, 10, 5}));
  EXPECT_EQ(S(1).x, 10);
  Finish();
  Run(kModule, 10, 1, Named("big", {0}));  // omitted positions are 0, not slot 0's
  EXPECT_EQ(S(1).x, 0);
  EXPECT_EQ(S(1).y, 0);
  Finish();

  WindowCloses = 0;
  Run(kModule, 10, 1, Named("big", {0}));
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpTransitionSkipFlag, 0);  // cleared after the skipped show
  EXPECT_EQ(WindowCloses, 0);
  Run(kModule, 11, 1, Named("big", {0}));
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_EQ(WindowCloses, 1);
  Finish();

  Run(kModule, 20, 1, Named("bg_a", {5, -1}));
  EXPECT_EQ(WipeParams.time, 300);
  Finish();
  Run(kModule, 21, 1, Named("bg_a", {5, 0}));
  EXPECT_EQ(WipeParams.time, 0);
  // The transition ends on its second WAIP frame.
  std::vector<int> states;
  while (CurrentProcState() != kProcEvent && states.size() < 20) states.push_back(Frame());
  EXPECT_EQ(states,
            std::vector<int>({kProcWaipDisp, kProcWaipStart, kProcWaip, kProcWaip, kProcEvent}));

  Run(kModule, 30, 0, Named("big", {1, 2, 3, 4, 250, 50, 11, 12, 13, 14, 15, 16, 128, 7}));
  EXPECT_EQ(WipeParams.time, 250);
  EXPECT_EQ(WipeParams.type, 50);
  EXPECT_EQ(WipeParams.effect[0], 11);
  EXPECT_EQ(WipeParams.effect[5], 16);
  EXPECT_EQ(WipeParams.level, 7);
  EXPECT_EQ(S(1).x, 1);
  EXPECT_EQ(S(1).baseY, 4);
  Finish();

  // An overload the table does not list steps over its parameters and shows an empty
  // background through entry 0.
  Run(kModule, 20, 4, Named("big", {5, 700}));
  EXPECT_EQ(WipeParams.time, 100);
  EXPECT_EQ(HaikeiWork[1].kind, kHaikeiEmpty);
  Finish();
  RunValues(kModule, 12, 0, {});
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

// Character objects: loaded onto the back side at the configured layers and positions (or the
// front side's for position -2), they come onto the screen with the background.
TEST_F(HaikeiCmdTest, CharacterObjectsComeInWithTheBackground) {
  Gameexe.tables.haikeiChrParam[0][0] = 8;
  Gameexe.tables.haikeiChrParam[0][1] = 16;
  LoadObjFile(11, 0, 0, "obj1", -1, nullptr, nullptr, 0);
  GetObjRecord(11, 0)->params.posX = 40;
  GetObjRecord(11, 0)->params.posY = 30;
  const std::string entries = Entry(0, {Quoted("obj1")}) + "," +
                              Entry(2, {Quoted("obj2"), Lit(-2)}) + "," +
                              Entry(5, {Lit(30), Quoted("obj3"), Lit(20), Lit(24)});
  RunBytes(test::Cmd8(1, kModule, 100, 3, 1) + "(" + Quoted("bg_a") + "," + Lit(0) + "," + entries +
           ")");
  struct Expect {
    int object, x, y, layer;
  };
  for (const Expect& e :
       {Expect{10, 8, 16, -1000}, Expect{11, 40, 30, -990}, Expect{30, 20, 24, -980}}) {
    SCOPED_TRACE(e.object);
    const ObjectRecord& back = *GetObjRecord(e.object, 1);
    EXPECT_EQ(back.type, kObjImage);
    EXPECT_EQ(back.params.disp, 1);
    EXPECT_EQ(back.params.posX, e.x);
    EXPECT_EQ(back.params.posY, e.y);
    EXPECT_EQ(back.params.layer, e.layer);
  }
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  Finish();
  for (int object : {10, 11, 30}) EXPECT_EQ(GetObjRecord(object, 0)->params.disp, 1) << object;
  FullRedrawFlag = 1;
  RenderFrame();
  EXPECT_TRUE(test::MatchesGoldenPicture("haikei_chr_objects", Shown(), kW, kH));
}

// A kind above 5 reads nothing and loads nothing; entries past the 20th are read and dropped;
// with an argument count of 0 the background alone is read.
TEST_F(HaikeiCmdTest, CharacterEntriesBeyondTheirKindsAndCount) {
  RunBytes(test::Cmd8(1, kModule, 101, 2, 0) + "(" + Lit(0) + "," + Lit(50) + "," + "a\x09" +
           Entry(0, {Quoted("obj2")}) + ")");
  EXPECT_EQ(GetObjRecord(10, 1)->type, kObjNone);
  EXPECT_EQ(GetObjRecord(11, 1)->type, kObjImage);
  EXPECT_EQ(WipeParams.time, 50);
  Finish();

  std::string entries;
  for (int i = 0; i < 21; ++i) entries += Entry(4, {Quoted("obj1"), Lit(i), Lit(0)});
  RunBytes(test::Cmd8(1, kModule, 100, 21, 0) + "(" + Lit(0) + "," + entries + ")");
  EXPECT_EQ(GetObjRecord(29, 1)->type, kObjImage);
  EXPECT_EQ(GetObjRecord(29, 1)->params.posX, 19);
  EXPECT_EQ(GetObjRecord(30, 1)->type, kObjNone);
  Finish();

  RunBytes(test::Cmd8(1, kModule, 100, 0, 1) + test::ParamList({Quoted("bg_a"), Lit(0)}));
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_STREQ(S(1).name, "bg_a");
  Finish();
}

// 1000 raises the target step in the settings and the running hik; 1001 holds the scene until
// the play-once reaches its last cell, as 1002 tells.
TEST_F(HaikeiCmdTest, HikStepsAndTheirWait) {
  HaikeiSetSlot("anim", nullptr, 0, -1, 0, 0, 0, 0, 0);
  ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
  RunValues(kModule, 1002, 0, {});
  EXPECT_EQ(Result(), 0);
  RunValues(kModule, 1000, 0, {});
  EXPECT_EQ(S(0).targetStep, 1);
  EXPECT_EQ(HaikeiWork[0].hik.targetStep, 1);
  RenderFrame();
  RunValues(kModule, 1002, 0, {});
  EXPECT_EQ(Result(), 1);
  RunValues(kModule, 1001, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcHaikeiAnmWait);
  int frames = 0;
  while (Frame(100) == kProcHaikeiAnmWait && frames < 20) {
    ++frames;
    RenderFrame();
  }
  EXPECT_EQ(HikLayersOf(&HaikeiWork[0].hik)[0].cell, 2);
  EXPECT_GE(frames, 2);
  RunValues(kModule, 1002, 0, {});
  EXPECT_EQ(Result(), 0);
  RunValues(kModule, 1000, 0, {});
  RunValues(kModule, 1000, 0, {});
  EXPECT_EQ(S(0).targetStep, 3);
  EXPECT_EQ(HaikeiWork[0].hik.targetStep, 3);
}

// 2000 stores the name without its option and the option's tone; a background of the hik reuses
// the buffer's images; a saved game reloads the buffer; 2001 and 2002 clear.
TEST_F(HaikeiCmdTest, PreloadBuffersThroughCommandsAndASaveFile) {
  folder_.UseAsSaveFolder();
  ClearSaveHeaderCache();
  InterpreterShell.releaseGameSystem = [](int) { HaikeiFreeSlots(); };
  InterpreterShell.initGameSystem = [](int, int) { HaikeiInitSlots(); };
  Run(kModule, 2000, 0, {Lit(3), Quoted("anim?5")});
  Run(kModule, 2000, 0, {Lit(32), Quoted("anim")});
  EXPECT_STREQ(LiveStateBlock.haikeiBufs[3].name, "anim");
  EXPECT_EQ(LiveStateBlock.haikeiBufs[3].tone, 5);
  EXPECT_EQ(HaikeiBufCount(), 1);
  EXPECT_EQ(RefsOf("obj1", 5), 3);
  HaikeiSetSlot("anim", nullptr, 0, 5, 0, 0, 0, 0, 0);
  EXPECT_EQ(RefsOf("obj1", 5), 6);  // the background found the buffer's slots

  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  char file[16];
  SaveFileName(file, 1);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(folder_.SavePath(file), Gameexe.program.caption, &saved), "");
  HaikeiBufRecord onDisk;
  std::memcpy(&onDisk, saved.body.data() + offsetof(SaveStateBlock, haikeiBufs) + 3 * sizeof onDisk,
              sizeof onDisk);
  EXPECT_STREQ(onDisk.name, "anim");
  EXPECT_EQ(onDisk.tone, 5);

  RunValues(kModule, 2002, 0, {});
  EXPECT_EQ(HaikeiBufCount(), 0);
  EXPECT_EQ(RefsOf("obj1", 5), 3);
  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_STREQ(LiveStateBlock.haikeiBufs[3].name, "anim");
  EXPECT_EQ(LiveStateBlock.haikeiBufs[3].tone, 5);
  EXPECT_EQ(RefsOf("obj1", 5), 6);
  LiveStateBlock.procState.state = kProcEvent;
  RunValues(kModule, 2001, 0, {3});
  EXPECT_EQ(HaikeiBufCount(), 0);
  EXPECT_EQ(RefsOf("obj1", 5), 3);
  SavePointExists = 0;
  ClearSaveHeaderCache();
}

// The scrolls: 3000 holds the scene until the scroll ends and closes the windows; 3003 runs
// without holding; 3006 prepares the next background's scroll and 3009 carries the running one;
// 3100 waits only while there is a way to go; overloads above 1 do nothing.
TEST_F(HaikeiCmdTest, ScrollsAndTheirWaits) {
  LiveStateBlock.grpComWindowClose = 1;
  HaikeiSetSlot("big", nullptr, 0, -1, 0, 0, 0, 0, 0);
  RunValues(kModule, 3000, 0, {16, 12, 100});
  EXPECT_EQ(CurrentProcState(), kProcHikScroll);
  EXPECT_EQ(WindowCloses, 1);
  const int ms = MsInState(kProcHikScroll, StepScroll);
  EXPECT_GE(ms, 100);
  EXPECT_LE(ms, 140);
  EXPECT_EQ(S(0).x, 16);
  EXPECT_EQ(S(0).y, 12);

  RunValues(kModule, 3000, 2, {0, 0, 100, 0});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(HaikeiIsScrolling(0), 0);

  RunValues(kModule, 3004, 1, {4, 200, 1});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(WindowCloses, 1);
  EXPECT_EQ(S(0).scrollToX, 4);
  EXPECT_EQ(S(0).scrollToY, 12);
  EXPECT_EQ(S(0).scrollEasing, 4);
  RunValues(kModule, 3101, 0, {});
  EXPECT_EQ(Result(), 1);
  RunValues(kModule, 3100, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcHikScroll);
  MsInState(kProcHikScroll, StepScroll);
  RunValues(kModule, 3100, 0, {});  // at the target: no wait
  EXPECT_EQ(CurrentProcState(), kProcEvent);

  RunValues(kModule, 3005, 0, {0, 400});
  RunValues(kModule, 3009, 0, {});
  EXPECT_EQ(S(1).pendingScroll, kHaikeiScrollCarried);
  Run(kModule, 11, 1, Named("big", {0}));
  Finish();
  EXPECT_EQ(S(0).scrollDuration, 400);
  EXPECT_EQ(S(0).scrollToY, 0);
  RunValues(kModule, 3102, 0, {});
  EXPECT_EQ(HaikeiIsScrolling(0), 0);

  RunValues(kModule, 3006, 1, {8, 4, 200, 2});
  EXPECT_EQ(S(1).pendingScroll, kHaikeiScrollPrepared);
  EXPECT_EQ(S(1).scrollEasing, 3);
  Run(kModule, 11, 1, Named("big", {0}));
  Finish();
  EXPECT_EQ(HaikeiIsScrolling(0), 1);
  EXPECT_EQ(S(0).scrollToX, 8);
  EXPECT_EQ(S(0).scrollToY, 4);
}

}  // namespace
}  // namespace sf
