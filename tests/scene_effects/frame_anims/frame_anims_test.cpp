#include "scene_effects/frame_anims/frame_anims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"
#include "scene_effects/frame_anims/frame_anim_fixture.h"
#include "scene_effects/recording_fakes.h"
#include "support/image_writers.h"
#include "support/pack_archive_writer.h"
#include "support/save_file_reader.h"

namespace sf {
namespace {

using Frames = std::vector<std::pair<const char*, int>>;
constexpr int kDone = -9;  // a finished side in the tables
const int32_t kNoRect[4] = {0, 0, 0, 0};

using test::FreeFrameAnims;
using test::InitFrameAnims;

class FrameAnimsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    std::uint32_t seed = 1;
    for (const char* name : {"a", "b", "c"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(8, 6, test::Picture(8, 6, seed++)));
    }
    folder_.AddFile("G00/wide.g00", test::G00Type0File(100, 2, test::Picture(100, 2, 9)));
    StartScreen(32, 24);
    InitFrameAnims(0, 0);
    test::SceneEffectsFakes.recording = true;
  }
  void TearDown() override {
    FreeFrameAnims();
    PackCloseAll();
    Gameexe.program.animeHispeedMode = 1;
    Gameexe.tables.serialPdt = {};
    SystemSave.shownSwitches[kShownWeather] = 1;
    SkipActive = 0;
    InterpreterShell = {};
    EffectsScreenTest::TearDown();
  }

  static SerialPdtSide& Side(int c, int s) { return SerialPdtSideOf(c, s); }
  static void Create(int c, int s, int mode, int keep, const Frames& frames, int paused = 0,
                     int standby = 0) {
    for (size_t i = 0; i < frames.size(); ++i) {
      SerialPdtLoadFrame(c, s, static_cast<int>(i), keep, frames[i].second, frames[i].first);
    }
    SerialPdtStartSide(c, s, mode, paused, standby, standby == 0 ? 1 : 0, kNoRect, kNoRect,
                       static_cast<int>(frames.size()), 0);
  }
  static void CreateScroll(int c, int s, int mode, int time) {
    SerialPdtLoadFrame(c, s, 0, kSerialPdtKeepExpanded, time, "wide");
    const int32_t dest[4] = {0, 0, 9, 1};
    const int32_t line[4] = {0, 0, 150, 0};  // the end is clamped to the image
    SerialPdtStartSide(c, s, mode, 0, 0, 1, dest, line, 1, time);
  }
  // The command module's start: the frame's wait restarts, a scroll resumes its phase.
  static void Resume(int c, int s) {
    Side(c, s).paused = 0;
    Side(c, s).timeBase = AnimClock - Side(c, s).phase;
  }
  // A frame: the sides step, then the render draws them.
  static void Step(int ms) {
    AnimClock += ms;
    SerialPdtStepAll();
    for (int c = 0; c < kSerialPdtChannelCount; ++c) {
      for (int s = 0; s < kSerialPdtSideCount; ++s) SerialPdtDrawSide(c, s, 0, s);
    }
  }
  static int Shown(int c, int s) {
    return Side(c, s).mode == kSerialPdtEmpty ? kDone : Side(c, s).current;
  }
  static int Refs(int slot) { return LiveStateBlock.serialPdtFrameSlots[slot].refCount; }
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const std::string& call : test::SceneEffectsFakes.calls) {
      if (call.rfind("SerialPdt", 0) == 0) out.push_back(call);
    }
    return out;
  }
};

// Two channels playing one file with one keep mode share its slot; the other keep mode takes a
// slot of its own; names match whatever their case.
TEST_F(FrameAnimsTest, SlotsAreSharedByNameAndKeepMode) {
  Create(0, 0, kSerialPdtPlainLoop, kSerialPdtKeepCompressed, {{"a", 10}});
  Create(1, 1, kSerialPdtPlainLoop, kSerialPdtKeepCompressed, {{"A", 10}});
  const int slot = Side(0, 0).frames[0].slot;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(Side(1, 1).frames[0].slot, slot);
  EXPECT_EQ(Refs(slot), 2);
  EXPECT_EQ(SerialPdtGetSlotImage(slot, nullptr, nullptr, nullptr, nullptr), 2);

  SerialPdtClearSide(0, 0);
  EXPECT_EQ(Refs(slot), 1);
  EXPECT_NE(SerialPdtImages[slot].block.handle, 0u);

  Create(2, 0, kSerialPdtPlainOnce, kSerialPdtKeepExpanded, {{"a", 10}});
  const int expanded = Side(2, 0).frames[0].slot;
  EXPECT_NE(expanded, slot);
  const uint8_t* pixels = nullptr;
  int w = 0, h = 0, kind = -1;
  EXPECT_EQ(SerialPdtGetSlotImage(expanded, &pixels, &w, &h, &kind), 1);
  EXPECT_EQ(w * 100 + h, 806);
  EXPECT_EQ(kind, kSerialPdtKindOpaque);
  EXPECT_EQ(std::memcmp(pixels, test::Picture(8, 6, 1).data(), 4), 0);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 2);
  EXPECT_EQ(SerialPdtCountUsedSides(), 2);

  SerialPdtClearSide(1, 1);
  SerialPdtClearSide(2, 0);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
  EXPECT_EQ(SerialPdtImages[slot].block.handle, 0u);
}

// With every slot in use a frame gets no slot and no report; a missing file is reported once,
// its frame draws nothing and the timing goes on; a g00 only in the archive is unreadable.
TEST_F(FrameAnimsTest, FullTableMissingFilesAndArchivedG00) {
  DebugModeFlag = 1;
  for (SerialPdtFrameSlot& s : LiveStateBlock.serialPdtFrameSlots) s.refCount = 1;
  SerialPdtLoadFrame(0, 0, 0, kSerialPdtKeepExpanded, 10, "a");
  EXPECT_EQ(Side(0, 0).frames[0].slot, -1);
  EXPECT_STREQ(Side(0, 0).frames[0].name, "a");
  EXPECT_EQ(DebugMsgRing.count, 0);
  for (SerialPdtFrameSlot& s : LiveStateBlock.serialPdtFrameSlots) s.refCount = 0;

  Create(1, 0, kSerialPdtPlainOnce, kSerialPdtKeepExpanded, {{"a", 50}, {"gone", 50}, {"b", 50}});
  EXPECT_EQ(Side(1, 0).frames[1].slot, -1);
  ASSERT_EQ(DebugMsgRing.count, 1);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].comment.Text()).rfind("gone.g00 ( pdt ) ", 0), 0u);
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    Step(50);
    shown.push_back(Shown(1, 0));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, kDone, kDone}));

  const int reported = DebugMsgRing.count;  // each draw of the missing frame reports it again
  folder_.AddFile("G00.PAK",
                  test::PackArchiveWriter()
                      .Add("packed.g00", test::G00Type0File(8, 6, test::Picture(8, 6, 3)))
                      .Build());
  PackOpen(KindPackSlot[kFoldNameG00], "G00.PAK");
  SerialPdtLoadFrame(2, 0, 0, kSerialPdtKeepCompressed, 10, "packed");
  EXPECT_EQ(Side(2, 0).frames[0].slot, -1);
  ASSERT_EQ(DebugMsgRing.count, reported + 1);
  EXPECT_EQ(
      std::string(DebugMsgRing.entries[reported].comment.Text()).rfind("packed.g00 \x82\xaa", 0),
      0u);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
}

// Each case: the set-up, then the frame steps with what they do in between, and the frame shown
// (or kDone) after each.
struct TimingCase {
  const char* what;
  std::function<void()> setUp;
  std::vector<int> steps;  // ms; a negative value runs the case's action instead
  std::function<void()> action;
  std::vector<int> shown;
};

TEST_F(FrameAnimsTest, FramesAndScrollsStepOnTheClock) {
  const std::vector<TimingCase> cases = {
      {"one-shot: each frame its wait, finished after the last",
       [] {
         Create(0, 0, kSerialPdtPlainOnce, 0, {{"a", 100}, {"b", 50}, {"c", 80}});
       },
       {10, 99, 1, 49, 1, 79, 1},
       nullptr,
       {0, 0, 1, 1, 2, 2, kDone}},
      {"a wait of 0 lasts one step",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 0}, {"b", 0}, {"c", 0}});
       },
       {16, 16, 16, 16, 16},
       nullptr,
       {0, 1, 2, 0, 1}},
      {"a late step advances one frame, the next step the carried rest",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 10}, {"b", 10}, {"c", 10}});
       },
       {16, 1000, 0, 0},
       nullptr,
       {0, 1, 2, 2}},
      {"a loop ended at frame 3 finishes there",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 1,
                {{"a", 10}, {"b", 10}, {"c", 10}, {"a", 10}, {"b", 10}});
       },
       {16, 10, -1, 10, 10, 10},
       [] { SerialPdtEndAtFrame(0, 0, 3); },
       {0, 1, 1, 2, 3, kDone}},
      {"pausing restarts the frame's wait",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 100}, {"b", 100}});
       },
       {16, 60, -1, 500, -2, 60, 40},
       [] {
         if (Side(0, 0).paused == 0) {
           Side(0, 0).paused = 1;
         } else {
           Resume(0, 0);
         }
       },
       {0, 0, 0, 0, 0, 0, 1}},
      {"a frame count of 0: a loop holds, a one-shot finishes at its first step",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 0, {});
         Create(0, 1, kSerialPdtStretchOnce, 0, {});
       },
       {16, 16, 16},
       nullptr,
       {-1, -1, -1}},
      {"fast mode: a one-shot jumps to its end",
       [] {
         Create(0, 0, kSerialPdtPlainOnce, 0, {{"a", 100}, {"b", 100}, {"c", 100}});
       },
       {16, -1, 16},
       [] {
         Gameexe.program.animeHispeedMode = 0;
         SkipActive = 1;
       },
       {0, 0, kDone}},
      {"fast mode by the environment switch: a drawn loop holds its frame",
       [] {
         Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 100}, {"b", 100}});
       },
       {16, 16, -1, 500, 500, -2, 99, 1},
       [] {
         Gameexe.tables.serialPdt[0].value[0] = 1;
         SystemSave.shownSwitches[kShownWeather] ^= 1;
       },
       {0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.what);
    SystemSave.shownSwitches[kShownWeather] = 1;
    c.setUp();
    std::vector<int> shown;
    for (int ms : c.steps) {
      if (ms < 0) {
        c.action();
      } else {
        Step(ms);
      }
      shown.push_back(Shown(0, 0));
    }
    EXPECT_EQ(shown, c.shown);
    if (std::string(c.what).find("count of 0") != std::string::npos) {
      EXPECT_EQ(Side(0, 1).mode, kSerialPdtEmpty);
    }
    FreeFrameAnims();
    InitFrameAnims(0, 0);
    Gameexe.program.animeHispeedMode = 1;
    Gameexe.tables.serialPdt = {};
    SkipActive = 0;
  }
}

// A finish pushes the side's graphics-stack entry, draws its last frame and only then clears it.
TEST_F(FrameAnimsTest, AFinishPushesDrawsThenClears) {
  Create(3, 1, kSerialPdtPlainOnce, 0, {{"a", 20}, {"b", 20}});
  Step(16);
  test::SceneEffectsFakes.calls.clear();
  Step(20);
  Step(20);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SerialPdtDrawSide 3 1 0 1 frame=1",
                                               "SerialPdtPushGrpStack 3 1 mode=1 drawn=1",
                                               "SerialPdtDrawSide 3 1 1 1 frame=1"}));
  EXPECT_EQ(Side(3, 1).mode, kSerialPdtEmpty);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
}

// A scroll walks its line by the phase; a paused one resumes at its phase, a loop keeps its
// phase over several cycles, a one-shot ends at its end point; a time of 0 ends a one-shot at
// once and holds a loop at its start.
TEST_F(FrameAnimsTest, ScrollsFollowTheirPhase) {
  CreateScroll(0, 0, kSerialPdtScrollLoop, 1000);
  EXPECT_EQ(Side(0, 0).scrollLine[2], 99);
  EXPECT_EQ(Side(0, 0).lineExtent[0], 100);
  Step(16);
  Step(300);
  EXPECT_EQ(Side(0, 0).scrollPos[0], 30);
  Side(0, 0).paused = 1;
  Step(5000);
  Resume(0, 0);
  Step(100);
  EXPECT_EQ(Side(0, 0).scrollPos[0], 40);
  Step(2350);
  EXPECT_EQ(Side(0, 0).phase, 750);
  EXPECT_EQ(Side(0, 0).scrollPos[0], 75);
  Step(300);
  EXPECT_EQ(Side(0, 0).phase, 50);

  CreateScroll(1, 0, kSerialPdtScrollOnce, 200);
  CreateScroll(2, 0, kSerialPdtScrollOnce, 0);
  CreateScroll(3, 0, kSerialPdtScrollLoop, 0);
  Step(16);
  Step(100);
  EXPECT_EQ(Side(1, 0).scrollPos[0], 50);
  EXPECT_EQ(Side(2, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Side(3, 0).scrollPos[0], 0);
  test::SceneEffectsFakes.calls.clear();
  Step(100);
  EXPECT_EQ(Side(1, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Calls()[0], "SerialPdtPushGrpStack 1 0 mode=5 drawn=0 at=99");
}

// Only unpaused one-shots hold the wait; a channel above 7 ends it at once; the state's step
// pops when the awaited side finishes.
TEST_F(FrameAnimsTest, TheWaitEndsWhenNoOneShotPlays) {
  Create(2, 1, kSerialPdtPlainOnce, 0, {{"a", 30}});
  Create(3, 0, kSerialPdtPlainLoop, 0, {{"b", 30}});
  Create(4, 0, kSerialPdtStretchOnce, 0, {{"c", 30}}, 1);
  struct Case {
    int channel, side;
    bool ends;
  };
  for (const Case& c : std::vector<Case>{{-1, -1, false},
                                         {-1, 0, true},
                                         {-1, 1, false},
                                         {2, -1, false},
                                         {2, 0, true},
                                         {2, 1, false},
                                         {8, 1, true}}) {
    EXPECT_EQ(SerialPdtWaitStep(c.channel, c.side), c.ends) << c.channel << " " << c.side;
  }
  SetProcState2(-1, -1, kProcSerialPdtAnmWait);
  EXPECT_EQ(Frame(16), kProcSerialPdtAnmWait);
  Step(30);
  Step(30);
  EXPECT_EQ(Side(2, 1).mode, kSerialPdtEmpty);
  EXPECT_EQ(Frame(16), kProcEvent);
}

// Screen changes and the transition's end: a full-screen picture takes the playing front away, a
// smaller one keeps it unless detached, a back loop becomes the front one, standby stays put.
TEST_F(FrameAnimsTest, TransitionsCommitTheSides) {
  Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 30}});
  Create(1, 0, kSerialPdtPlainLoop, 0, {{"a", 30}});
  Create(2, 0, kSerialPdtPlainLoop, 0, {{"b", 30}});
  Create(2, 1, kSerialPdtStretchLoop, 1, {{"c", 30}, {"a", 30}});
  Create(3, 0, kSerialPdtPlainLoop, 0, {{"b", 30}}, 1, 1);
  Create(3, 1, kSerialPdtPlainLoop, 0, {{"c", 30}}, 1, 1);
  Step(16);
  Step(30);
  EXPECT_EQ(SerialPdtAnyLive(), 1);

  SerialPdtNoteScreenChange(0);
  SerialPdtCommitAfterWipe();
  EXPECT_EQ(Side(0, 0).mode, kSerialPdtPlainLoop);
  EXPECT_EQ(SerialPdtWork[0][0].redraw, 1);  // it drew before
  EXPECT_EQ(Side(2, 0).mode, kSerialPdtStretchLoop);
  EXPECT_EQ(Side(2, 0).current, 1);  // from where it was
  EXPECT_EQ(Side(2, 1).mode, kSerialPdtEmpty);
  EXPECT_EQ(Side(3, 0).standby + Side(3, 1).standby, 2);

  SerialPdtDetachFront(1);
  SerialPdtNoteScreenChange(0);
  SerialPdtCommitAfterWipe();
  EXPECT_EQ(Side(0, 0).mode, kSerialPdtPlainLoop);
  EXPECT_EQ(Side(1, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Refs(Side(0, 0).frames[0].slot), 1);

  SerialPdtNoteScreenChange(1);
  SerialPdtCommitAfterWipe();
  EXPECT_EQ(Side(0, 0).mode + Side(2, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Side(3, 0).mode + Side(3, 1).mode, 2 * kSerialPdtPlainLoop);
  EXPECT_EQ(Side(3, 0).survives, 1);
  EXPECT_EQ(SerialPdtAnyLive(), 0);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 2);
}

// More than 256 frames are cut to 256, reported with the error beep in debug mode only; an
// entry index outside 0..255 stores nothing.
TEST_F(FrameAnimsTest, FrameCountsAreCutTo256) {
  SerialPdtSetFrameCount(0, 0, 300);
  EXPECT_EQ(Side(0, 0).frameCount, 256);
  EXPECT_EQ(DebugMsgRing.count, 0);
  DebugModeFlag = 1;
  SerialPdtStartSide(1, 0, kSerialPdtPlainLoop, 0, 0, 1, kNoRect, kNoRect, 257, 0);
  EXPECT_EQ(Side(1, 0).last, 255);
  ASSERT_EQ(DebugMsgRing.count, 1);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()).find("256"), 38u);
  SerialPdtSetFrameCount(1, 0, -4);
  EXPECT_EQ(Side(1, 0).last, -1);
  for (int index : {-1, 256}) SerialPdtLoadFrame(2, 0, index, kSerialPdtKeepExpanded, 5, "a");
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
}

// The system step's idle test sees a channel play; nothing steps while an EX call switches.
TEST_F(FrameAnimsTest, RunningChannelsAndTheExcallSwitch) {
  Create(5, 1, kSerialPdtPlainLoop, 0, {{"a", 10}, {"b", 10}});
  Create(6, 0, kSerialPdtPlainLoop, 0, {{"a", 10}}, 1);
  EXPECT_EQ(SerialPdtChannelRunning(5), 1);
  EXPECT_EQ(SerialPdtChannelRunning(6), 0);
  Step(16);
  LiveStateBlock.exCallInProgress = 1;
  Step(50);
  EXPECT_EQ(Side(5, 1).current, 0);
  LiveStateBlock.exCallInProgress = 0;
  Step(10);
  EXPECT_EQ(Side(5, 1).current, 1);
}

// An EX call's scene starts with empty channels and slots; its return frees what it made and
// brings back the parked animations, a frame's wait restarted and a scroll at its phase.
TEST_F(FrameAnimsTest, AnExcallParksTheAnimations) {
  Create(0, 0, kSerialPdtPlainLoop, kSerialPdtKeepCompressed, {{"a", 100}, {"b", 100}});
  CreateScroll(1, 1, kSerialPdtScrollLoop, 1000);
  Step(16);
  Step(100);
  Step(50);
  const int live = MemReadStats().liveCount;

  SerialPdtSlotsExcallPush();
  SerialPdtChannelsExcallPush();
  EXPECT_EQ(SerialPdtCountUsedSlots() + SerialPdtCountUsedSides(), 0);
  Create(0, 0, kSerialPdtPlainOnce, 0, {{"c", 10}});
  Create(2, 0, kSerialPdtPlainOnce, 1, {{"a", 10}});
  EXPECT_EQ(MemReadStats().liveCount, live + 2);
  AnimClock += 5000;
  SerialPdtChannelsExcallPop();
  SerialPdtSlotsExcallPop();
  SerialPdtRebaseTimes();
  EXPECT_EQ(MemReadStats().liveCount, live);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 3);
  EXPECT_EQ(Side(2, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Side(0, 0).current, 1);
  EXPECT_EQ(Side(1, 1).phase, 150);
  Step(99);
  EXPECT_EQ(Side(0, 0).current, 1);
  EXPECT_EQ(Side(1, 1).scrollPos[0], 24);
  Step(1);
  EXPECT_EQ(Side(0, 0).current, 0);
  MemBlock decoded;  // a compressed frame keeps its file's size over the call
  int w = 0, h = 0, kind = 0;
  EXPECT_EQ(SerialPdtDecodeSlotTemp(Side(0, 0).frames[0].slot, decoded, &w, &h, &kind), 8 * 6 * 4);
  MemFree(decoded);

  // A second call frees the images the first one parked.
  SerialPdtSlotsExcallPush();
  SerialPdtSlotsExcallPush();
  EXPECT_EQ(MemReadStats().liveCount, live - 3);
  SerialPdtSlotsExcallPop();
}

// A save file keeps the slots and channels; a load reloads the images, marks the fronts that
// had drawn, and the animations play on.
TEST_F(FrameAnimsTest, SaveAndLoadThroughAFile) {
  folder_.UseAsSaveFolder();
  ClearSaveHeaderCache();
  InterpreterShell.releaseGameSystem = [](int) { FreeFrameAnims(); };
  InterpreterShell.initGameSystem = InitFrameAnims;
  Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 40}, {"b", 40}, {"a", 40}});
  Create(0, 1, kSerialPdtPlainLoop, 1, {{"c", 40}});
  Step(16);
  Step(40);
  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  char file[16];
  SaveFileName(file, 1);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(folder_.SavePath(file), Gameexe.program.caption, &saved), "");
  SerialPdtSide onDisk;
  std::memcpy(&onDisk,
              saved.body.data() + offsetof(SaveStateBlock, serialPdtChannels) +
                  offsetof(SerialPdtChannel, sides),
              sizeof onDisk);
  EXPECT_EQ(onDisk.frameCount, 3);
  EXPECT_EQ(onDisk.current, 1);
  EXPECT_STREQ(onDisk.frames[1].name, "b");

  FreeFrameAnims();
  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(Side(0, 0).current, 1);
  EXPECT_EQ(Refs(Side(0, 0).frames[0].slot), 2);
  EXPECT_EQ(SerialPdtGetSlotImage(Side(0, 1).frames[0].slot, nullptr, nullptr, nullptr, nullptr),
            2);
  EXPECT_EQ(SerialPdtWork[0][0].redraw, 1);
  EXPECT_EQ(SerialPdtWork[0][1].redraw, 0);
  Step(16);
  Step(40);
  EXPECT_EQ(Side(0, 0).current, 2);
  SavePointExists = 0;
  ClearSaveHeaderCache();
}

// A damaged save is repaired before the slots are reloaded: no image freed under a side that
// shows it, none kept for ever, no index past the tables.
TEST_F(FrameAnimsTest, AHostileSaveIsRepaired) {
  Create(0, 0, kSerialPdtPlainLoop, 0, {{"a", 10}, {"b", 10}});
  Create(1, 0, kSerialPdtPlainLoop, 0, {{"a", 10}});
  const int a = Side(0, 0).frames[0].slot;
  const int b = Side(0, 0).frames[1].slot;
  SerialPdtFrameSlot* slots = LiveStateBlock.serialPdtFrameSlots;
  slots[a].refCount = 7;
  slots[a].expanded = 5;
  std::memset(slots[b].name, 'B', sizeof slots[b].name);
  slots[900] = slots[a];  // named by no entry
  Side(2, 0).mode = 9;
  Side(2, 0).frames[0].slot = a;
  Side(1, 0).frameCount = 300;
  Side(1, 0).current = 299;
  Side(1, 0).lastDrawn = -5;
  Side(1, 0).frames[1].slot = 5000;
  std::strcpy(Side(1, 0).frames[1].name, "c");
  std::memset(Side(1, 0).frames[2].name, 'x', sizeof Side(1, 0).frames[2].name);
  Side(3, 1).mode = kSerialPdtPlainOnce;
  Side(3, 1).frameCount = 1;
  Side(3, 1).frames[0].slot = 600;  // a free slot

  SerialPdtReloadAfterLoad();
  SerialPdtMarkRedrawAfterLoad();
  EXPECT_EQ(Refs(a), 2);
  EXPECT_EQ(Refs(900), 0);
  EXPECT_EQ(slots[a].expanded, 1);
  EXPECT_EQ(SerialPdtGetSlotImage(a, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(Refs(b), 0) << "a name no file has is emptied after its report";
  EXPECT_EQ(Side(0, 0).frames[1].slot, -1);  // the slot may be taken by another file
  EXPECT_STREQ(Side(0, 0).frames[1].name, "b");
  EXPECT_EQ(Side(2, 0).mode, kSerialPdtEmpty);
  EXPECT_EQ(Side(1, 0).frameCount, 256);
  EXPECT_EQ(Side(1, 0).current, 255);
  EXPECT_EQ(Side(1, 0).lastDrawn, -1);
  EXPECT_EQ(Side(1, 0).frames[1].slot, -1);
  EXPECT_EQ(Side(3, 1).frames[0].slot, -1);
  for (int i = 0; i < 300; ++i) Step(16);
  SerialPdtFinishAllSides(0);
  SerialPdtFinishAllSides(1);
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
}

// Damaged frame files are reported (or dropped after the size check's own report) and their
// frames get no slot; a truncated pdt keeps what its decoder read; nothing reads past a file.
TEST_F(FrameAnimsTest, HostileFrameFiles) {
  const std::vector<uint32_t> pixels = test::Picture(4, 3, 5);
  test::Bytes damagedG00 = test::G00Type0File(4, 3, pixels);
  damagedG00[5] ^= 0x40;
  const test::Bytes pdt = test::Pdt10File(4, 3, test::Pdt10PixelStream(pixels));
  test::Bytes badMagic = pdt;
  badMagic[1] = 'Q';
  test::Bytes truncated = pdt;
  truncated.resize(truncated.size() - 6);
  struct Case {
    const char* file;
    test::Bytes bytes;
    bool slot;
  };
  const std::vector<Case> cases = {
      {"G00/tiny.g00", {0, 4, 0}, false},
      {"G00/damaged.g00", damagedG00, false},
      {"PDT/magic.pdt", badMagic, false},
      {"PDT/short.pdt", truncated, true},
  };
  for (const Case& c : cases) folder_.AddFile(c.file, c.bytes);
  DebugModeFlag = 1;
  for (int keep : {kSerialPdtKeepExpanded, kSerialPdtKeepCompressed}) {
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].file);
      std::string name = cases[i].file + 4;
      name.resize(name.size() - 4);
      const int before = DebugMsgRing.count;
      SerialPdtLoadFrame(keep, 0, static_cast<int>(i), keep, 10, name.c_str());
      EXPECT_EQ(Side(keep, 0).frames[i].slot >= 0, cases[i].slot);
      EXPECT_EQ(DebugMsgRing.count > before, !cases[i].slot);
    }
    SerialPdtStartSide(keep, 0, kSerialPdtPlainLoop, 0, 0, 1, kNoRect, kNoRect, 4, 0);
  }
  const int shortSlot = Side(1, 0).frames[3].slot;
  MemBlock block;
  int w = 0, h = 0, kind = -1;
  ASSERT_EQ(SerialPdtDecodeSlotTemp(shortSlot, block, &w, &h, &kind), 4 * 3 * 4);
  EXPECT_EQ(w * 10 + h, 43);
  EXPECT_EQ(block.As<uint32_t>()[0] & 0xFFFFFF, pixels[0] & 0xFFFFFF);
  MemFree(block);
  EXPECT_EQ(SerialPdtDecodeSlotTemp(Side(0, 0).frames[3].slot, block, &w, &h, &kind), 0);
  for (int i = 0; i < 10; ++i) Step(10);
}

}  // namespace
}  // namespace sf
