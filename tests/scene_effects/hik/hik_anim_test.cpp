#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/maths.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "render/render_frame.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/hik/hik.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using test::HikCellSpec;
using test::HikFile;
using test::HikLayerSpec;
using test::HikPatternSpec;
using test::HikTag;
using Bytes = std::vector<std::uint8_t>;

constexpr int kW = 64;
constexpr int kH = 48;

std::vector<HikCellSpec> Cells(int n, int ms, const char* name = "") {
  return std::vector<HikCellSpec>(static_cast<size_t>(n), HikCellSpec{name, -1, ms, {}});
}
HikPatternSpec Still(const char* name = "") { return {{{30100, 0}}, Cells(1, 100, name)}; }
HikPatternSpec Animated(int subKind, std::vector<HikCellSpec> cells, int weight = 100) {
  return {{{30100, 1}, {30101, subKind}, {30102, weight}}, std::move(cells)};
}
HikPatternSpec Loop(int n, int ms = 100) { return Animated(0, Cells(n, ms)); }
HikPatternSpec Once(int n, int ms = 100) { return Animated(2, Cells(n, ms)); }
HikPatternSpec Chain(int n, int ms = 100) { return Animated(3, Cells(n, ms)); }
HikLayerSpec Layer(std::vector<HikPatternSpec> patterns, std::vector<HikTag> tags = {}) {
  return HikLayerSpec{"", std::move(tags), std::move(patterns)};
}

class HikAnimTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    std::uint32_t seed = 1;
    for (const char* name : {"cell_a", "cell_b", "cell_c"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(8, 6, test::Picture(8, 6, seed++)));
    }
    folder_.AddFile("G00/wide.g00", test::G00Type0File(640, 4, test::Picture(640, 4, 9)));
    StartScreen(kW, kH);
    SeedCrtRandom(7);
  }
  void TearDown() override {
    HikReleaseAllCells(&d_);
    HikFreeLayers(&d_);
    SkipActive = 0;
    Gameexe.program.animeHispeedMode = 1;
    SystemSave.shownSwitches[kShownWeather] = 0;
    Gameexe.choices.wipe[0] = WipeEffectEntry{};
    EffectsScreenTest::TearDown();
  }

  // Parses, numbers the steps and starts the animation at the target, as a slot does.
  HikData& Load(const Bytes& file, int target, bool withImages = false) {
    HikReleaseAllCells(&d_);
    HikFreeLayers(&d_);
    HikClearRecord(&d_);
    d_.state = 1;
    HikParse(file.data(), static_cast<int>(file.size()), &d_, "T.hik");
    HikPrepareSteps(&d_);
    HikStart(&d_, target);
    if (withImages) HikLoadCells(&d_, target, -1, 0);
    return d_;
  }
  void Tick(int ms) {
    AnimClock += ms;
    HikAnimStep(&d_, AnimClock);
  }
  void Layout() {
    HikResetLayerRects(&d_);
    HikLayoutLayers(&d_, 0, 0, kW, kH);
  }
  const HikLayer& L(int l = 0) const { return HikLayersOf(&d_)[l]; }
  static int RefsOf(const char* name) {
    const int slot = G00FsFind(name, -1, 1, 1, 0);
    return slot < 0 ? 0 : G00FsTable[slot].refCount;
  }
  static int Marked(int x, int y) {
    return RedrawMap.cells
        .As<const std::uint8_t>()[(y / kRedrawCellSize) * RedrawMap.columns + x / kRedrawCellSize];
  }

  HikData d_{};
};

// A layer moves through its steps toward the target: still patterns pass at once below it, a
// loop restarts at it, a play-once or the end of a chain holds, and a waiting pattern at the last
// step holds even when the target lies beyond it.
TEST_F(HikAnimTest, StepsPatternsAndHolds) {
  struct Act {
    int target, ms, step, pattern, cell, hold;
  };
  struct Case {
    const char* what;
    std::vector<HikPatternSpec> patterns;
    int start;
    std::vector<Act> acts;
  };
  const Case cases[] = {
      {"still, loop, still",
       {Still(), Loop(3), Still()},
       0,
       {{0, 100, 0, 0, 0, 0},
        {1, 0, 1, 1, 0, 0},
        {1, 100, 1, 1, 1, 0},
        {1, 100, 1, 1, 2, 0},
        {1, 100, 1, 1, 0, 0},
        {2, 100, 1, 1, 1, 0},
        {2, 100, 1, 1, 2, 0},
        {2, 100, 2, 2, 0, 0},
        {2, 100, 2, 2, 0, 0}}},
      {"chain",
       {Chain(2), Chain(2)},
       0,
       {{0, 100, 0, 0, 1, 0}, {0, 100, 0, 1, 0, 0}, {0, 100, 0, 1, 1, 0}, {0, 100, 0, 1, 1, 1}}},
      {"play once",
       {Once(3)},
       0,
       {{0, 100, 0, 0, 1, 0}, {0, 100, 0, 0, 2, 0}, {0, 100, 0, 0, 2, 1}}},
      {"raised twice past stills",
       {Still(), Still(), Still(), Loop(2)},
       0,
       {{2, 0, 1, 1, 0, 0}, {2, 0, 2, 2, 0, 0}, {2, 0, 2, 2, 0, 0}, {3, 0, 3, 3, 0, 0}}},
      {"play once at the last step, target beyond",
       {Still(), Once(2)},
       1,
       {{5, 100, 1, 1, 1, 0}, {5, 100, 1, 1, 1, 1}}},
      {"negative start target", {Still(), Loop(2)}, -3, {{0, 100, 0, 0, 0, 0}}},
      {"patterns of no step", {Animated(5, Cells(2, 100))}, 0, {{0, 100, 0, -1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HikData& d = Load(HikFile({}, {Layer(c.patterns)}), c.start);
    int frame = 0;
    for (const Act& a : c.acts) {
      SCOPED_TRACE(frame++);
      d.targetStep = a.target;
      Tick(a.ms);
      EXPECT_EQ(L().step, a.step);
      EXPECT_EQ(L().pattern, a.pattern);
      EXPECT_EQ(L().cell, a.cell);
      EXPECT_EQ(L().hold, a.hold);
      const std::vector<HikTag> none;
      const std::vector<HikTag>& tags = a.pattern >= 0 ? c.patterns[a.pattern].tags : none;
      const bool waiting = tags.size() > 1 && tags[0][1] == 1 && tags[1][1] >= 2 && tags[1][1] <= 3;
      EXPECT_EQ(HikIsAnimWaiting(&d), waiting && a.hold == 0 ? 1 : 0);
    }
  }
}

// Weighted random groups never pick a member of weight 0 (nor of a negative weight), and all
// weights 0 pick the first; random display times stay in their bounds, drawn once per visit.
TEST_F(HikAnimTest, RandomGroupsAndRandomDisplayTimes) {
  struct Case {
    int w0, w1, w2;
    std::set<int> picked;
  };
  const Case cases[] = {{100, 100, 0, {0, 1}}, {0, 0, 0, {0}}, {-100, 100, 0, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w0 << " " << c.w1 << " " << c.w2);
    Load(HikFile({}, {Layer({Animated(1, Cells(1, 100), c.w0), Animated(1, Cells(1, 100), c.w1),
                             Animated(1, Cells(1, 100), c.w2)})}),
         0);
    std::set<int> picked = {L().pattern};
    for (int i = 0; i < 200; ++i) {
      Tick(100);
      picked.insert(L().pattern);
    }
    EXPECT_EQ(picked, c.picked);
  }

  std::vector<std::int32_t> random = {40101, 1, 300, 200, 100};
  for (int i = 1; i < 10; ++i) random.insert(random.end(), {0, -1, 0});
  Load(HikFile({}, {Layer({Animated(
                       0, {HikCellSpec{"", -1, 100, {random}}, HikCellSpec{"", -1, 100, {}}})})}),
       0);
  std::set<int> waits;
  for (int visit = 0; visit < 20; ++visit) {
    int wait = -1;
    while (L().cell == 0) {
      Tick(50);
      if (L().cell != 0) break;
      ASSERT_EQ(L().waitCached, 1);
      if (wait < 0) wait = L().cachedWait;
      EXPECT_EQ(L().cachedWait, wait);  // drawn once per visit
      EXPECT_GE(wait, 200);
      EXPECT_LE(wait, 300);
    }
    if (wait >= 0) waits.insert(wait);
    while (L().cell != 0) Tick(50);
  }
  EXPECT_GT(waits.size(), 1u);

  // The bounds 0 and 0xFFFFFFFF span the whole unsigned range without a division by zero.
  std::vector<std::int32_t> whole = {40101, 1, 0, -1, 100};
  for (int i = 1; i < 10; ++i) whole.insert(whole.end(), {0, 0, 0});
  Load(HikFile({}, {Layer({Animated(0, {HikCellSpec{"", -1, 100, {whole}}})})}), 0);
  Tick(50);
  EXPECT_EQ(L().waitCached, 1);
}

// Catch-up passes as many cells as the lateness covers, without it one a frame; cells of no
// display time end the frame after one loop; skipping completes a play-once in the same frame.
TEST_F(HikAnimTest, CatchUpZeroTimeCellsAndSkipping) {
  for (int catchUp : {0, 1}) {
    Load(HikFile({{10102, catchUp}}, {Layer({Loop(8)})}), 0);
    Tick(20);
    Tick(500);
    EXPECT_EQ(L().cell, catchUp != 0 ? 5 : 1) << catchUp;
    EXPECT_EQ(L().timeInCell, catchUp != 0 ? 20 : 0) << catchUp;
  }
  Load(HikFile({{10102, 1}}, {Layer({Loop(4, 0)})}), 0);
  Tick(20);  // returns: one pass over the four cells
  EXPECT_EQ(L().cell, 0);

  struct Skip {
    int hispeed, skip, envFlag, envSwitch, done;
  };
  for (const Skip& s :
       {Skip{0, 1, 0, 0, 1}, Skip{1, 1, 0, 0, 0}, Skip{1, 0, 1, 0, 1}, Skip{1, 0, 1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << s.hispeed << s.skip << s.envFlag << s.envSwitch);
    Gameexe.program.animeHispeedMode = s.hispeed;
    SkipActive = s.skip;
    SystemSave.shownSwitches[kShownWeather] = s.envSwitch;
    HikData& d = Load(HikFile({{10101, s.envFlag}}, {Layer({Once(3)})}), 0);
    Tick(20);
    EXPECT_EQ(L().cell, s.done != 0 ? 2 : 0);
    EXPECT_EQ(L().hold, s.done);
    EXPECT_EQ(HikIsAnimWaiting(&d), 1 - s.done);
  }
}

// HAIKEIANMWAIT holds the scenario until slot 0's play-once reaches its last cell, also when the
// target step lies beyond the layer's last step.
TEST_F(HikAnimTest, AnimWaitEndsAtThePlayOncesLastCell) {
  folder_.AddFile("HIK/once.hik", HikFile({}, {Layer({Still("cell_a"), Once(3)})}));
  for (int target : {1, 4}) {
    SCOPED_TRACE(target);
    HaikeiSetSlot("once", nullptr, 0, -1, target, 0, 0, 0, 0);
    ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
    const ProcParams cleared{};
    PushCurrentProcState();
    SetProcState(kProcHaikeiAnmWait, &cleared);
    const HikLayer& layer = HikLayersOf(&HaikeiWork[0].hik)[0];
    EXPECT_EQ(HaikeiSlotRunning(0), 1);  // a still wait must not sleep through it
    int frames = 0;
    while (Frame(100) == kProcHaikeiAnmWait && frames < 20) {
      ++frames;
      RenderFrame();
    }
    EXPECT_EQ(CurrentProcState(), kProcEvent);
    EXPECT_EQ(layer.cell, 2);
    EXPECT_EQ(layer.hold, 1);
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
    EXPECT_EQ(HaikeiSlotRunning(0), 0);
  }

  // A freezing EX call holds the animation's time.
  HaikeiSetSlot("once", nullptr, 0, -1, 1, 0, 0, 0, 0);
  const HikLayer& layer = HikLayersOf(&HaikeiWork[0].hik)[0];
  ExcallFreezeFlag = 1;
  AnimClock += 500;
  HaikeiUpdate(0, 1);
  EXPECT_EQ(layer.cell, 0);
  ExcallFreezeFlag = 0;
  AnimClock += 100;
  HaikeiUpdate(0, 1);
  EXPECT_EQ(layer.cell, 1);
}

// Images of passed steps, and the passed cells of a play-once, are released as the layer moves.
TEST_F(HikAnimTest, PassedCellsReleaseTheirImages) {
  HikData& d = Load(HikFile({}, {Layer({Still("cell_a"),
                                        Animated(0, {HikCellSpec{"cell_b", -1, 100, {}},
                                                     HikCellSpec{"cell_b", -1, 100, {}}}),
                                        Still("cell_c")})}),
                    0, true);
  EXPECT_EQ(RefsOf("cell_a"), 1);
  EXPECT_EQ(RefsOf("cell_b"), 2);
  d.targetStep = 2;
  Tick(0);
  HikReleasePassedCells(&d);
  EXPECT_EQ(L().step, 1);
  EXPECT_EQ(RefsOf("cell_a"), 0);
  EXPECT_EQ(RefsOf("cell_b"), 2);
  Tick(100);
  Tick(100);
  HikReleasePassedCells(&d);
  EXPECT_EQ(L().step, 2);
  EXPECT_EQ(RefsOf("cell_b"), 0);
  EXPECT_EQ(RefsOf("cell_c"), 1);

  Load(HikFile({}, {Layer({Animated(
                       2, {HikCellSpec{"cell_a", -1, 100, {}}, HikCellSpec{"cell_b", -1, 100, {}},
                           HikCellSpec{"cell_c", -1, 100, {}}})})}),
       0, true);
  Tick(100);
  HikReleasePassedCells(&d_);
  EXPECT_EQ(RefsOf("cell_a"), 0);
  EXPECT_EQ(RefsOf("cell_b"), 1);
  Tick(100);
  HikReleasePassedCells(&d_);
  EXPECT_EQ(RefsOf("cell_b"), 0);
  EXPECT_EQ(RefsOf("cell_c"), 1);
}

// Auto scroll moves the tile start by span x time / period, negated for direction 1; half-pixel
// kind-2 patterns pick their cell by the offsets' parity; x mode 3 reaches the screen's edge.
TEST_F(HikAnimTest, LayoutScrollsPicksCellsAndExtends) {
  for (int direction : {1, 2}) {
    Load(HikFile({},
                 {Layer({Still("wide")},
                        {{21000, 1}, {21001, 1, 0, 1, 0}, {21002, direction, 1000, 0, 1000, 0}})}),
         0, true);
    for (int k = 1; k <= 3; ++k) {
      Tick(100);
      Layout();
      EXPECT_EQ(L().scrollOffsetX, (direction == 1 ? -64 : 64) * k) << direction;
      EXPECT_EQ(L().drawScrollX, L().scrollOffsetX);
    }
  }

  Load(HikFile({}, {Layer({{{{30100, 2}}, Cells(4, 100, "wide")}},
                          {{21000, 1}, {21002, 2, 1000, 2, 1000, 0}, {21003, 1}})}),
       0, true);
  struct Parity {
    int ms, offX, offY, cell;
  };
  for (const Parity& p :
       {Parity{1, 1, 0, 1}, Parity{124, 160, 1, 2}, Parity{1, 161, 1, 3}, Parity{-1, -1, -1, -1}}) {
    if (p.ms < 0) break;
    Tick(p.ms);
    Layout();
    EXPECT_EQ(L().scrollOffsetX, p.offX);
    EXPECT_EQ(L().scrollOffsetY, p.offY);
    EXPECT_EQ(L().cell, p.cell);
    EXPECT_EQ(L().drawScrollX, p.offX >> 1);
  }

  Load(HikFile({},
               {Layer({Still("cell_a")},
                      {{20101, 10, 4}, {21000, 1}, {21001, 3, 0, 0, 5}, {21002, 0, 0, 0, 0, 0}})}),
       0, true);
  Tick(10);
  Layout();
  EXPECT_EQ(L().drawn.x1, 10);
  EXPECT_EQ(L().drawn.x2, kW - 1);
  EXPECT_EQ(L().drawn.y1, 4);
  EXPECT_EQ(L().drawn.y2, 8);
  EXPECT_EQ(L().visible, 1);
}

// A layer clipped away entirely draws and marks nothing; a layer that did not change marks
// nothing, one that moved marks its old and new visible rectangles.
TEST_F(HikAnimTest, ClipAndRedrawMarks) {
  std::vector<std::uint32_t> before(kW * kH, 0xFF000000u);
  DrawSurface = DrawSurfaceRecord{before.data(), kW, kH};
  DrawClip = DrawClipRect{-1, -1, -1, -1};
  HikData& d = Load(HikFile({}, {Layer({Still("cell_a")}, {{21300, 40, 30, 50, 40}, {21301, 1}}),
                                 Layer({Still("cell_b")}, {{20101, 8, 16}})}),
                    0, true);
  Tick(10);
  Layout();
  EXPECT_EQ(L(0).visible, 0);
  EXPECT_EQ(L(0).drawn.x1, -1);
  EXPECT_EQ(L(1).visible, 1);
  HikInvalidate(&d);
  EXPECT_EQ(Marked(0, 0), 0);
  EXPECT_EQ(Marked(8, 16), 1);
  std::vector<std::uint32_t> drawn = before;
  DrawSurface.pixels = drawn.data();
  HikDrawLayers(&d);
  EXPECT_EQ(drawn[0], 0xFF000000u);                          // the clipped layer 0
  EXPECT_EQ(drawn[16 * kW + 8], test::Picture(8, 6, 2)[0]);  // layer 1
  HikEndFrameRects(&d);

  RedrawClearRect(0, 0, kW - 1, kH - 1);
  Tick(10);
  Layout();
  HikInvalidate(&d);
  EXPECT_EQ(Marked(8, 16), 0);  // nothing changed
  HikLayersOf(&d)[1].offsetX = 40;
  Layout();
  HikInvalidate(&d);
  EXPECT_EQ(Marked(8, 16), 1);
  EXPECT_EQ(Marked(40, 16), 1);
  EXPECT_EQ(Marked(24, 16), 0);
  DrawSurface = DrawSurfaceRecord{};
}

// The same background shown again: slot 1 mirrors slot 0's animation while the transition runs,
// and the committed slot goes on where slot 0 was.
TEST_F(HikAnimTest, SameBackgroundShownAgainMirrorsTheAnimation) {
  WipeEffectEntry& e = Gameexe.choices.wipe[0];
  e = WipeEffectEntry{};
  e.displayNo = 50;
  e.time = 200;
  folder_.AddFile("HIK/loop.hik", HikFile({}, {Layer({Animated(0, Cells(6, 100, "cell_a"))})}));
  HaikeiShowByEffectNo(0, -1, "loop", 0, 0, 0, 0, 1, 0);
  Finish();
  const HikLayer& shown = HikLayersOf(&HaikeiWork[0].hik)[0];
  Frame(150);
  RenderFrame();
  HaikeiShowByEffectNo(0, -1, "loop", 0, 0, 0, 0, 1, 1);
  ASSERT_EQ(HaikeiWork[1].kind, kHaikeiHik);
  int frames = 0;
  while (Frame(70) != kProcEvent && frames < 20) {
    ++frames;
    RenderFrame();
    const HikLayer& next = HikLayersOf(&HaikeiWork[1].hik)[0];
    EXPECT_EQ(next.cell, shown.cell);
    EXPECT_EQ(next.timeInCell, shown.timeInCell);
  }
  const int cell = HikLayersOf(&HaikeiWork[0].hik)[0].cell;
  const int time = HikLayersOf(&HaikeiWork[0].hik)[0].timeInCell;
  RenderFrame();
  const HikLayer& committed = HikLayersOf(&HaikeiWork[0].hik)[0];
  EXPECT_EQ(committed.cell, cell);  // no jump at the commit
  EXPECT_EQ(committed.timeInCell, time);
  Frame(10);
  RenderFrame();
  const bool crossed = time + 10 >= 100;
  EXPECT_EQ(committed.cell, crossed ? (cell + 1) % 6 : cell);
  EXPECT_EQ(committed.timeInCell, crossed ? 0 : time + 10);
}

// Three layers composed on a headless frame: a full-screen still picture, a tiled strip scrolling
// to the left, and a stretched, clipped layer at alpha 128 on top.
TEST_F(HikAnimTest, ThreeLayersMatchGoldenFrames) {
  folder_.AddFile("G00/back.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 40)));
  folder_.AddFile("G00/strip.g00", test::G00Type0File(16, 8, test::Picture(16, 8, 90)));
  folder_.AddFile(
      "HIK/three.hik",
      HikFile({},
              {Layer({{{{30100, 0}}, {HikCellSpec{"cell_c", -1, 100, {{40102, 128}}}}}},
                     {{20101, 6, 6},
                      {21100, 1},
                      {21101, 0, 24, 0, 18},
                      {21300, 0, 0, 20, 40},
                      {21301, 1}}),
               Layer({Still("strip")},
                     {{20101, 0, 16}, {21000, 1}, {21001, 1, 0, 0, 8}, {21002, 1, 1000, 0, 0, 0}}),
               Layer({Still("back")})}));
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SCOPED_TRACE(static_cast<int>(level));
    SetBlendVectorLevel(level);
    HaikeiSetSlot("three", nullptr, 0, -1, 0, 0, 0, 0, 0);
    ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
    for (int ms : {0, 250, 500}) {
      SCOPED_TRACE(ms);
      FullRedrawFlag = 1;
      RenderFrame();
      LastPresentedBuffer = PresentedBuffer;
      EXPECT_TRUE(test::MatchesGoldenPicture("hik_layers_" + std::to_string(ms), Shown(), kW, kH));
      AnimClock += 250;
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

// Random stacks of still, tiled and stretched layers, opaque and translucent, clipped and not,
// under random draw clips: the frame is the one the layers give drawn whole one after another,
// at every vector level. Opaque layers over others leave them undrawn where they cover them.
TEST_F(HikAnimTest, LayersDrawnTogetherMatchEachDrawnAlone) {
  folder_.AddFile("G00/glass.g00", test::TranslucentG00(12, 10, 0x00336699u));
  folder_.AddFile("G00/back.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 40)));
  const char* const names[] = {"cell_a", "cell_b", "wide", "glass", "back"};
  std::mt19937 rng(5);
  const auto pick = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(level) << " round " << round);
      std::vector<HikLayerSpec> specs;
      const int count = pick(2, 9);
      const bool backed = pick(0, 1) == 0;  // a still opaque picture at the bottom
      for (int l = 0; l < count; ++l) {
        if (backed && l == count - 1) {
          specs.push_back(Layer({Still("back")}, {{20101, pick(-8, 8), pick(-6, 6)}}));
          continue;
        }
        std::vector<HikTag> tags = {{20101, pick(-10, kW), pick(-8, kH)}};
        // Still, tiled, stretched (twice as often: over a still opaque layer it is drawn with it
        // in one pass), tiled and stretched.
        constexpr int kKinds[] = {0, 1, 2, 2, 3};
        const int kind = kKinds[pick(0, 4)];
        if (kind == 1 || kind == 3) {
          tags.push_back({21000, 1});
          tags.push_back({21001, pick(0, 3), pick(1, 40), pick(0, 3), pick(1, 30)});
          tags.push_back({21002, pick(0, 2), pick(100, 900), pick(0, 2), pick(100, 900), 0});
        }
        if (kind >= 2) {
          tags.push_back({21100, 1});
          tags.push_back({21101, 0, pick(1, 50), 0, pick(1, 40)});
        }
        if (pick(0, 3) == 0) {
          tags.push_back({21300, pick(-4, kW), pick(-4, kH), pick(-4, kW), pick(-4, kH)});
          tags.push_back({21301, 1});
        }
        std::vector<HikTag> cellTags;
        if (pick(0, kind == 2 ? 0 : 2) == 0) cellTags.push_back({40102, pick(0, 255)});
        specs.push_back(
            Layer({{{{30100, 0}}, {HikCellSpec{names[pick(0, 4)], -1, 100, cellTags}}}}, tags));
      }
      HikData& d = Load(HikFile({}, specs), 0, true);
      Tick(pick(1, 700));
      Layout();
      std::vector<std::uint32_t> together = test::Picture(kW, kH, 77);
      std::vector<std::uint32_t> alone = together;
      DrawClip = pick(0, 2) == 0
                     ? DrawClipRect{-1, -1, -1, -1}
                     : DrawClipRect{pick(-4, kW), pick(-4, kH), pick(-4, kW), pick(-4, kH)};
      DrawSurface = DrawSurfaceRecord{together.data(), kW, kH};
      HikDrawLayers(&d);
      DrawSurface.pixels = alone.data();
      HikLayer* layers = HikLayersOf(&d);
      std::vector<std::int32_t> visible;
      for (int l = 0; l < d.layerCount; ++l) visible.push_back(layers[l].visible);
      for (int l = d.layerCount - 1; l >= 0; --l) {
        for (int k = 0; k < d.layerCount; ++k) layers[k].visible = k == l ? visible[l] : 0;
        HikDrawLayers(&d);
      }
      for (int l = 0; l < d.layerCount; ++l) layers[l].visible = visible[l];
      const auto differ = std::mismatch(together.begin(), together.end(), alone.begin());
      ASSERT_EQ(differ.first, together.end())
          << "first difference at pixel " << (differ.first - together.begin());
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
  DrawSurface = DrawSurfaceRecord{};
}

}  // namespace
}  // namespace sf
