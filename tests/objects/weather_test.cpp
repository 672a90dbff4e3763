// Weather objects: the validation of their words, the particles' timing, paths, copies, blink
// and exits on the virtual clock with the random state set, the wind, the back side, and golden
// frames of a falling and a flying field.
#include "objects/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/maths.h"
#include "graphics/image_banks.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "objects/wind.h"
#include "render/render_fixture.h"
#include "render/render_frame.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// The clock step of one frame. Timing tolerances below are given in multiples of it.
constexpr int kFrameMs = 10;

// Puts the engine's random state, the wait clock and the C library's generator at fixed values, so
// that the particles come out the same in each run.
void SeedRandom(uint32_t seed) {
  EngineRandom = RandomState{};
  WaitClock = 1000;
  SeedCrtRandom(seed);
}

// Steps a particle set directly, without an object record. A test edits words_, Create builds set_
// from them, and Run moves the clock and the particles; results are read from set_ or through P.
class WeatherTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::EnsureBlendTables();
    SeedRandom(5);
    AnimClock = 1000;
    // words_ has no initial values of its own, so it must be filled before a test changes single
    // entries.
    ResetWeatherParams(words_);
    DisplayParamsReset(&d_, 1, nullptr);
  }
  void TearDown() override {
    // This block belongs to the fixture's own set and to no object, so clearing objects would not
    // release it.
    MemFree(set_.particles);
    EngineRandom = RandomState{};
    WaitClock = 0;
    ObjTest::TearDown();
  }
  // Change words_ before calling this: Run passes only set_ and d_ to the step.
  void Create(int startMode = 1) { CreateWeather(words_, &set_, AnimClock, startMode); }
  // Steps the set over ms of the clock in frames.
  void Run(int ms) {
    // The clock moves before each step. A span that is no multiple of the frame is rounded up, so
    // 25 ms would run as 30.
    for (int t = 0; t < ms; t += kFrameMs) {
      AnimClock += kFrameMs;
      StepWeather(&set_, &d_);
    }
  }
  WeatherParticle& P(int i) { return set_.particles.As<WeatherParticle>()[i]; }

  int32_t words_[kWeatherParamCount];
  WeatherParticleSet set_{};
  DisplayParams d_{};
};

TEST_F(WeatherTest, Validation) {
  struct Case {
    int word, value;
    int checked, expected;
  };
  // Each row sets one word and gives the value it must hold after creation. Word 14 keeps its sign
  // while its size is raised to at least 100, so 50 becomes 100 and -50 becomes -100; a word 2 of
  // -1 or 200 becomes 128.
  const Case cases[] = {
      {1, 0, 1, 0},       {1, 300, 1, 128},  {2, -1, 2, 128},     {2, 200, 2, 128},
      {2, 40, 2, 40},     {14, 50, 14, 100}, {14, -50, 14, -100}, {17, 9, 17, 4},
      {17, -3, 17, 0},    {18, 9, 18, 5},    {18, -1, 18, 0},     {19, 10, 19, 100},
      {20, 300, 20, 255}, {21, -5, 21, 0},   {29, 150, 29, 100},  {29, -1, 29, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " = " + std::to_string(c.value));
    // Starting again from the defaults keeps one row's bad word out of the next.
    ResetWeatherParams(words_);
    words_[c.word] = c.value;
    Create();
    EXPECT_EQ(set_.words[c.checked], c.expected);
    EXPECT_EQ(set_.count, set_.words[1]);
  }
  // Pattern ends are put in order in modes 1 and 2 only; negatives become 0.
  for (int mode : {0, 1, 2, 3}) {
    ResetWeatherParams(words_);
    words_[4] = mode;
    words_[5] = 5;
    words_[6] = -2;
    Create();
    const bool ordered = mode == 1 || mode == 2;
    EXPECT_EQ(set_.words[5], ordered ? 0 : 5) << mode;
    EXPECT_EQ(set_.words[6], ordered ? 5 : 0) << mode;
    // The count is the larger end plus one, whatever the order: ends 5 and 0 give 6 patterns.
    EXPECT_EQ(set_.patternCount, 6) << mode;
  }
  words_[14] = -50;
  Create();
  // The sign is split off into a flag, which leaves the move time itself positive: -50 gives 100
  // and backwards.
  EXPECT_EQ(set_.backwards, 1);
  EXPECT_EQ(set_.moveTime, 100);
}

TEST_F(WeatherTest, ParticlesBeyondTheShownCountWaitTheirTurn) {
  words_[2] = 40;
  words_[17] = 0;
  Create();
  Run(2000);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(P(i).look.visible != 0, i < 40) << i;
  }
  SetWeatherShownCount(&set_, 60, 0);
  std::vector<int> shownAfter(128, -1);
  for (int ms = 0; ms <= 1000; ms += kFrameMs) {
    Run(kFrameMs);
    for (int i = 40; i < 128; ++i) {
      // Only the first sighting is kept. It is noted as the time before the frame just run, so a
      // particle seen in the first frame gets 0.
      if (shownAfter[i] < 0 && P(i).look.visible != 0) shownAfter[i] = ms;
    }
  }
  for (int i = 40; i < 128; ++i) {
    SCOPED_TRACE(i);
    if (i >= 60) {
      EXPECT_EQ(shownAfter[i], -1);
      continue;
    }
    // The integer division makes groups of ten: particle 40 waits 600 ms, 41 to 50 wait 300 ms,
    // and 51 to 59 do not wait.
    const int delay = (60 - i) / 10 * 300;
    EXPECT_GE(shownAfter[i], delay);
    EXPECT_LE(shownAfter[i], delay + 2 * kFrameMs);
  }
}

TEST_F(WeatherTest, ANegativeMoveTimeRunsTheParticlesUpward) {
  words_[14] = -2000;
  words_[16] = 0;  // no sway
  words_[17] = 0;  // no wind
  Create();
  Run(100);
  std::vector<int32_t> before(128);
  for (int i = 0; i < 128; ++i) before[i] = P(i).look.y;
  Run(50);
  int up = 0;
  for (int i = 0; i < 128; ++i) {
    if (P(i).look.visible == 0) continue;
    const int32_t moved = P(i).look.y - before[i];
    // A particle that leaves at the top comes back at the bottom, which reads as a large move
    // down. In a field 480 high, going from 2 to 477 is a move of 475, above the limit of 240.
    EXPECT_TRUE(moved < 0 || moved > set_.height / 2) << i << " moved " << moved;
    up += moved < 0 ? 1 : 0;
  }
  // Hidden particles are skipped and wrapped ones are accepted above, so this makes sure that most
  // of the 128 really moved up.
  EXPECT_GT(up, 100);
}

TEST_F(WeatherTest, AWholeWidthFieldDrawsEachParticleAgainOneWidthAway) {
  words_[17] = 0;
  Create();
  Run(200);
  int nearLeft = 0;
  for (int i = 0; i < 128; ++i) {
    const WeatherParticleLook& look = P(i).look;
    if (look.copies[0].on == 0) continue;
    const int32_t x = look.copies[0].screenX;
    // The extra copy lies on the side away from the particle's half, so one cut by an edge shows
    // its rest at the other edge. With a width of 640, 30 gives 670 and 600 gives -40.
    const int32_t expected = x < set_.width / 2 ? x + set_.width : x - set_.width;
    EXPECT_EQ(look.copies[2].screenX, expected) << i;
    EXPECT_EQ(look.copies[1].screenX, x) << i;
    nearLeft += x < 40 ? 1 : 0;
  }
  // Without a particle close to the left edge, the case that matters at the seam would go
  // untested.
  EXPECT_GT(nearLeft, 0);
}

TEST_F(WeatherTest, BlinkingParticlesDipToTheSecondAlphaAndBack) {
  words_[17] = 0;
  words_[20] = 255;
  words_[21] = 0;
  words_[22] = 500;
  Create();
  // Each starts at the opposite extreme, so the first sample replaces it.
  std::vector<int> lowest(128, 255), highest(128, 0);
  for (int ms = 0; ms < 500; ms += kFrameMs) {
    Run(kFrameMs);
    for (int i = 0; i < 128; ++i) {
      lowest[i] = std::min(lowest[i], P(i).look.alpha);
      highest[i] = std::max(highest[i], P(i).look.alpha);
    }
  }
  // Sampled every frame, the alpha comes within one frame's change of both ends.
  const int frameChange = 2 * 255 * kFrameMs / 500;
  for (int i = 0; i < 128; ++i) {
    EXPECT_LE(lowest[i], frameChange) << i;
    EXPECT_GE(highest[i], 255 - frameChange) << i;
  }
}

TEST_F(WeatherTest, AFlyingParticleGrowsFromTheVanishingPointAndDiesAtItsExit) {
  words_[0] = 1;
  words_[1] = 1;
  words_[17] = 0;
  words_[25] = 320;
  words_[26] = 240;
  words_[29] = 0;
  Create();
  Run(kFrameMs);
  // A change of this counter marks the respawn. The loop that waits for it is capped at 10000 ms,
  // so a particle that never dies fails the test instead of hanging it.
  const int spawned = set_.spawnCounter;
  int32_t scale = 0;
  int ms = 0;
  // The first flight starts part way; the respawned one starts at the point.
  while (set_.spawnCounter == spawned && ms < 10000) {
    Run(kFrameMs);
    ms += kFrameMs;
  }
  ASSERT_NE(set_.spawnCounter, spawned) << "the particle never died";
  EXPECT_EQ(P(0).startX, 320);
  EXPECT_EQ(P(0).startY, 240);
  EXPECT_EQ(P(0).moveTimer, 0);
  Run(kFrameMs);
  scale = P(0).look.scale;
  EXPECT_LT(scale, 100);  // 0 at the point, 3000 per mille at the far end
  // Follows the new flight for up to 100 frames, stopping at its death or exit; the scale must not
  // shrink on the way.
  for (int step = 0; step < 100 && P(0).dead == kWeatherAlive && P(0).exited == 0; ++step) {
    Run(kFrameMs);
    EXPECT_GE(P(0).look.scale, scale);
    scale = P(0).look.scale;
  }
  // Guards against a flight that ended after a few frames, which would pass the loop with hardly
  // any growth.
  EXPECT_GT(scale, 500);
}

TEST_F(WeatherTest, TheWindScrollsTheFieldAndItsWalksStayInBounds) {
  InitWind();
  words_[17] = 2;
  words_[18] = 5;
  words_[19] = 8000;
  Create();
  Run(1000);
  // 1000 ms is an eighth of the 8000 in word 19, and 125 is an eighth of 1000.
  EXPECT_EQ(set_.scrollX, 125);
  EXPECT_EQ(set_.scrollY, 0);

  // A copy, so the long walk leaves the shared wind channel as it was.
  WindComponent c = WindChannels[2].a;
  bool chosen = false;
  for (int i = 0; i < 20000; ++i) {
    StepWindComponent(&c, 250);
    ASSERT_LE(std::abs(c.strength.state), 4);
    ASSERT_LE(std::abs(c.direction.state), 4);
    if (c.direction.state != 0) chosen = true;
    // The direction may start at 0, but once it has left 0 it must not return.
    if (chosen) {
      ASSERT_NE(c.direction.state, 0) << i;
    }
    ASSERT_GE(c.value, c.low);
    ASSERT_LE(c.value, c.high);
  }
  // If the direction had stayed at 0 throughout, the check inside the loop would never have run.
  EXPECT_TRUE(chosen);
}

TEST_F(WeatherTest, TheBackSideContinuesTheFrontsParticles) {
  for (int side : {0, 1}) {
    Rec(0, side).type = kObjWeather;
    ResetWeatherParams(Rec(0, side).weatherParams);
    CreateWeather(Rec(0, side).weatherParams, &Work(0, side).weather, AnimClock, 1);
  }
  WeatherParticleSet& front = Work(0, 0).weather;
  WeatherParticleSet& back = Work(0, 1).weather;
  AnimClock += 100;
  StepWeather(&front, &d_);
  // Only the front was stepped, so equal particles on the back can come only from this call. It
  // carries them over while both sides have the same words.
  SyncBackWeather(0);
  EXPECT_EQ(back.particles.As<WeatherParticle>()[7].look.x,
            front.particles.As<WeatherParticle>()[7].look.x);
  EXPECT_EQ(back.particles.As<WeatherParticle>()[7].moveTimer,
            front.particles.As<WeatherParticle>()[7].moveTimer);
  // Other words: the back keeps its own.
  Rec(0, 1).weatherParams[15] = 777;
  AnimClock += 100;
  StepWeather(&front, &d_);
  SyncBackWeather(0);
  EXPECT_NE(back.particles.As<WeatherParticle>()[7].moveTimer,
            front.particles.As<WeatherParticle>()[7].moveTimer);

  // With 1 as the last argument the surplus particles are hidden at once, with no step in between.
  SetWeatherShownCount(&back, 10, 1);
  for (int i = 0; i < back.count; ++i) {
    const WeatherParticle& p = back.particles.As<WeatherParticle>()[i];
    EXPECT_EQ(p.startState == kWeatherHidden, i >= 10) << i;
  }
  // The records were filled in by hand and their sets created directly, so both sides are cleared
  // here.
  for (int side : {0, 1}) ClearObj(0, side, 1);
}

// Weather objects in composed frames at fixed times and a fixed random state.
class WeatherFrameTest : public WeatherTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    WeatherTest::SetUp();
    test::SetUpEngineFrameScreen(kWidth, kHeight);
    // The configured screen size has to agree with the small frame buffer; TearDown puts back 640
    // x 480 for other tests.
    Gameexe.early.screenWidth = kWidth;
    Gameexe.early.screenHeight = kHeight;
    ImageBankRecord& bank0 = ImageBank[0];
    for (int i = 0; i < bank0.width * bank0.height; ++i) bank0.Pixels()[i] = 0xFF203040u;
    // Two 6 x 6 flakes: a white disc and a pink square, with soft edges.
    std::vector<test::ChipChunkSpec> cells;
    for (uint32_t colour : {0xFFFFFFu, 0xFFA0C0u}) {
      std::vector<uint32_t> pixels;
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
          // Squared distance from the cell's centre in doubled coordinates, which avoids the half
          // pixel at 2.5. The inner 4 x 4 pixels reach at most 18 and are opaque, edge pixels have
          // 26 or 34 and are half transparent, and the corners have 50 and are clear.
          const int d = (2 * x - 5) * (2 * x - 5) + (2 * y - 5) * (2 * y - 5);
          pixels.push_back((d < 20 ? 0xFF000000u : d < 40 ? 0x80000000u : 0u) | colour);
        }
      }
      cells.push_back({0, 0, 0, 6, 6, pixels});
    }
    folder_.AddFile("G00/flake.g00", test::G00CellsFile(cells));
    InitWind();
  }
  void TearDown() override {
    ClearAllObjs(1);
    test::TearDownEngineFrameScreen();
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    WeatherTest::TearDown();
  }
  // Advances by ms from the current clock, rendering each frame on the way so that the particles
  // move in steps of kFrameMs, and returns a copy of the last picture.
  std::vector<uint32_t> FrameAt(int ms) {
    for (int t = 0; t < ms; t += kFrameMs) {
      AnimClock += kFrameMs;
      AnimClockCompanion = kFrameMs;
      RenderFrame();
      LastPresentedBuffer = PresentedBuffer;
    }
    const auto* p = reinterpret_cast<const uint32_t*>(PresentedBuffer);
    return {p, p + kWidth * kHeight};
  }
  static void Field(const std::vector<std::pair<int, int>>& words) {
    LoadObjFile(0, 0, kObjWeather, "flake", -1, nullptr, nullptr, 0);
    ObjectRecord& r = Rec(0);
    r.params.disp = 1;
    r.weatherParams[1] = 40;
    r.weatherParams[17] = 0;
    // Applied after the two settings above, so a test may override them too.
    for (const auto& [word, value] : words) r.weatherParams[word] = value;
    // Must come last: it starts the field again with the words set here, not those present when
    // the object was loaded.
    ObjRestartWeather(0, 0);
  }
};

TEST_F(WeatherFrameTest, GoldenFallingField) {
  // Pattern mode 2 with the ends 0 and 1 takes in both flake cells. The picture is taken at 3000
  // ms, one and a half times the move time of 2000.
  Field({{4, 2}, {5, 0}, {6, 1}, {14, 2000}, {16, 400}});
  FullRedrawFlag = 1;
  const std::vector<uint32_t> frame = FrameAt(3000);
  EXPECT_TRUE(test::MatchesGoldenPicture("weather_falling", frame.data(), kWidth, kHeight));
}

TEST_F(WeatherFrameTest, GoldenFlyingField) {
  // Word 0 selects the flying field, with its vanishing point at 80, 50 on the 160 x 120 screen.
  Field({{0, 1}, {14, 1500}, {25, 80}, {26, 50}, {27, 20}, {28, 300}});
  FullRedrawFlag = 1;
  const std::vector<uint32_t> frame = FrameAt(1500);
  EXPECT_TRUE(test::MatchesGoldenPicture("weather_flying", frame.data(), kWidth, kHeight));
}

}  // namespace
}  // namespace sf
