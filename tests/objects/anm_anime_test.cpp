#include "objects/anm_anime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/draw_surface.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_display.h"
#include "objects/obj_draw.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "objects/obj_update.h"
#include "support/anm_writer.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// The source image: four 4 x 4 squares side by side in red, green, blue and white.
constexpr uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

class AnmTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::EnsureBlendTables();
    AnmInit();
    std::vector<uint32_t> pixels(16 * 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = kColours[x / 4];
    }
    folder_.AddFile("G00/squares.g00", test::G00Type0File(16, 4, pixels));
  }
  void TearDown() override {
    ClearAllObjs(1);
    AnmReleaseAll();
    DrawSurface = {};
    ObjTest::TearDown();
  }

  // Frames 0..3 cut the four squares with wait, drawn dx 5 apart; frame 4 is empty.
  static test::AnmBuilder Squares(int wait) {
    test::AnmBuilder anm;
    anm.Source("squares");
    for (int i = 0; i < 4; ++i) anm.Frame(4 * i, 0, 4 * i + 3, 3, 5 * i, 1, wait);
    anm.Frame(0, 0, 0, 0, 0, 0, 50);
    return anm;
  }
  int Load(const char* name, const std::vector<uint8_t>& file) {
    char path[64];
    std::snprintf(path, sizeof path, "ANM/%s.anm", name);
    folder_.AddFile(path, file);
    return AnmLoad(name);
  }
  // An ANM object 1 playing set 0 of the file in mode.
  static ObjAnimeState& Play(int slot, int mode) {
    ObjectRecord& r = Rec(1);
    r.type = kObjAnm;
    Work(1).imageSlot = slot;
    ++AnmSlots[slot].refCount;
    AnmStart(ObjRecAnimeTarget(&r), slot, 0, kObjAnm, mode);
    return r.anime;
  }
};

TEST_F(AnmTest, TheCacheSharesOneSlotPerNameAndRunsOut) {
  const std::vector<uint8_t> file = Squares(80).Sequence({0, 1}).Set(0, {0}).Build();
  const int slot = Load("walk", file);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(AnmLoad("WALK"), slot);
  EXPECT_EQ(AnmSlots[slot].refCount, 2);
  EXPECT_EQ(AnmFindSlot("wAlK", 1), slot);
  EXPECT_EQ(AnmSlots[slot].refCount, 2);
  // Identical rectangles share a part; an empty frame has none.
  folder_.AddFile("ANM/same.anm", test::AnmBuilder()
                                      .Source("squares")
                                      .Frame(0, 0, 3, 3, 0, 0, 10)
                                      .Frame(0, 0, 3, 3, 9, 0, 10)
                                      .Frame(4, 0, 7, 3, 0, 0, 10)
                                      .Frame(0, 0, 0, 0, 0, 0, 10)
                                      .Frame(0, 0, 40, 3, 0, 0, 10)  // outside the image
                                      .Build());
  const int same = AnmLoad("same");
  ASSERT_GE(same, 0);
  const int parts[5] = {0, 0, 1, -1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AnmSlots[same].frames[i].part, parts[i]) << i;
  int w = 0;
  int h = 0;
  AnmGetFrameSize(same, 3, &w, &h);
  EXPECT_EQ(w, -1);
  AnmGetFrameSize(same, 2, &w, &h);
  EXPECT_EQ(w, 3);  // x2 - x1 of inclusive corners
  AnmRelease(slot, 0);
  EXPECT_EQ(AnmSlots[slot].refCount, 1);
  AnmRelease(slot, 0);
  EXPECT_EQ(AnmCountUsed(), 1);

  // Every slot in use: a new name gets -1.
  for (int i = 0; i < kAnmSlotCount; ++i) {
    if (AnmSlots[i].refCount == 0) {
      AnmSlots[i].refCount = 1;
      std::snprintf(AnmSlots[i].name, sizeof AnmSlots[i].name, "X%d", i);
    }
  }
  EXPECT_EQ(Load("other", file), -1);
  // A restart empties every slot.
  AnmRelease(same, 1);
  AnmInit();
  EXPECT_EQ(AnmCountUsed(), 0);
  for (const AnmSlot& a : AnmSlots) EXPECT_EQ(a.name[0], '\0');
}

TEST_F(AnmTest, BadFilesAreRefusedWithoutASlotLeft) {
  const std::vector<uint8_t> good = Squares(80).Sequence({0, 1}).Set(0, {0}).Build();
  const auto word = [](std::vector<uint8_t> f, size_t at, int32_t v) {
    std::memcpy(f.data() + at, &v, 4);
    return f;
  };
  // Many distinct rectangles that together copy far more than the 16 x 4 source holds.
  const auto manyRects = [] {
    test::AnmBuilder anm;
    anm.Source("squares");
    for (int x1 = 0; x1 < 10; ++x1) {
      for (int x2 = 13; x2 < 16; ++x2) {
        for (int y1 = 0; y1 < 2; ++y1) anm.Frame(x1, y1, x2, 3, 0, 0, 10);
      }
    }
    return anm.Sequence({0}).Set(0, {0}).Build();
  };
  const size_t sequenceAt = sizeof(AnmFileHeader) + 5 * sizeof(AnmFileFrame);
  const size_t setAt = sequenceAt + sizeof(AnmFileSequence);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"wrong magic", word(good, 0, 0x324D4E41)},
      {"not 256", word(good, 8, 255)},
      {"negative count", word(good, 140, -1)},
      {"set table past the end", std::vector<uint8_t>(good.begin(), good.end() - 4)},
      {"huge frame count", word(good, 140, 0x7FFFFFFF)},
      {"frame number past its table", word(good, sequenceAt + 12, 5)},
      {"sequence number past its table", word(good, setAt + 8, 1)},
      {"no source image", test::AnmBuilder().Source("*").Frame(0, 0, 3, 3, 0, 0, 1).Build()},
      {"parts far beyond the image", manyRects()},
  };
  int n = 0;
  for (const auto& c : cases) {
    char name[16];
    std::snprintf(name, sizeof name, "bad%d", n++);
    EXPECT_EQ(Load(name, c.file), -1) << c.what;
    EXPECT_EQ(AnmCountUsed(), 0) << c.what;
  }
  // -1 cuts a list; a set's count above 28 is cut to 28 (the writer leaves unused entries 0).
  const int slot = Load("cut", word(word(good, sequenceAt + 12, -1), setAt + 4, 99));
  ASSERT_GE(slot, 0);
  EXPECT_EQ(AnmSlots[slot].sequences[0].count, 1);
  EXPECT_EQ(AnmSlots[slot].sets[0].count, 28);
  // A negative wait steps as a zero wait instead of waiting about 49 days.
  const int negative = Load("negative", Squares(-5).Sequence({0, 1}).Set(0, {0}).Build());
  ASSERT_GE(negative, 0);
  EXPECT_EQ(AnmSlots[negative].frames[0].wait, 0);
}

TEST_F(AnmTest, ZeroWaitFramesAreDrawnTogetherWithTheShownFrame) {
  folder_.AddFile("ANM/strip.anm", Squares(0).Sequence({0, 1, 2, 3}).Set(0, {0}).Build());
  LoadObjFile(1, 0, 0, "strip", -1, nullptr, nullptr, 0);
  ASSERT_EQ(Rec(1).type, kObjAnm);
  const int slot = Work(1).imageSlot;
  ObjStartAnime(1, 0, kAnimeLoop, 0, 0, 0, 0, 0, 0, 0);
  Rec(1).params.posX = 1;
  AnmLoadWait(slot, &Rec(1).anime);
  EXPECT_EQ(Rec(1).anime.waitTime, 100);
  std::vector<uint32_t> surface(24 * 6, 0xFF000000u);
  DrawSurface = {surface.data(), 24, 6};
  DrawClip = {0, 0, 23, 5};
  UpdateObjSide(0);
  DrawObjByType(1, Rec(1), Work(1));
  EXPECT_TRUE(test::MatchesGoldenPicture("anm_zero_wait_strip", surface.data(), 24, 6));
  DisplayPartList parts{};
  AnmCalcPartRects(slot, &parts, Work(1).disp, Rec(1).anime);
  EXPECT_EQ(parts.count, 4);
  EXPECT_EQ(parts.x1[3], 1 + 15);
  // An empty frame under owner control draws nothing.
  std::fill(surface.begin(), surface.end(), 0xFF000000u);
  ObjSetPatNo(1, 0, 4);
  UpdateObjSide(0);
  DrawObjByType(1, Rec(1), Work(1));
  EXPECT_EQ(std::count(surface.begin(), surface.end(), 0xFF000000u), 24 * 6);
}

TEST_F(AnmTest, ModesStepThroughTheSet) {
  // Set 0 plays sequence 0 (frames 0, 1) then sequence 1 (frames 2, 3), restarting at sequence 1.
  const int slot =
      Load("seq", Squares(40).Sequence({0, 1}).Sequence({2, 3}).Set(1, {0, 1}).Build());
  ASSERT_GE(slot, 0);
  struct Pos {
    int s, f;
  };
  const auto steps = [&](ObjAnimeState& s, int n) {
    std::vector<Pos> out;
    for (int i = 0; i < n; ++i) {
      AnmStep(&s, slot);
      out.push_back({s.anmSeqPos, s.anmFramePos});
    }
    return out;
  };
  ObjAnimeState& s = Play(slot, kAnimeOneShotRepeat);
  const std::vector<Pos> got = steps(s, 6);
  const Pos want[6] = {{0, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(got[i].s, want[i].s) << i;
    EXPECT_EQ(got[i].f, want[i].f) << i;
  }
  EXPECT_EQ(s.animeMode, kAnimeRepeat);

  ObjAnimeState& one = Play(slot, kAnimeOneShot);
  EXPECT_EQ(steps(one, 3).back().f, 1);
  EXPECT_EQ(AnmStep(&one, slot), 1);  // reached the end: stopped on the last frame
  EXPECT_EQ(one.animeMode, kAnimeStopped);
  EXPECT_EQ(one.anmSeqPos, 1);

  // An eye blink starts on its last frame and then waits 500 to 4999 ms.
  ObjAnimeState& blink = Play(slot, kAnimeEyeBlink);
  EXPECT_EQ(blink.anmSeqPos, 1);
  EXPECT_EQ(blink.anmFramePos, 1);
  for (int i = 0; i < 20; ++i) {
    blink.blinkOpening = 0;
    AnmStep(&blink, slot);
    EXPECT_GE(blink.pendingWait, 500);
    EXPECT_LE(blink.pendingWait, 4999);
    EXPECT_EQ(blink.anmFramePos, 1);
  }

  // An end count from a damaged save stops at its top.
  ObjAnimeState& ends = Play(slot, kAnimeLoop);
  ends.endCount = INT32_MAX;
  steps(ends, 4);
  EXPECT_EQ(ends.endCount, INT32_MAX);

  // A position from a damaged save is an error, not a read outside the tables.
  ObjAnimeState& bad = Play(slot, kAnimeLoop);
  bad.anmSeqPos = 40;
  EXPECT_EQ(AnmStep(&bad, slot), 1);
  EXPECT_EQ(bad.animeMode, kAnimeError);
  bad.animeMode = kAnimeLoop;
  bad.anmSeqPos = 0;
  bad.anmSet = 3;
  AnmLoadWait(slot, &bad);
  EXPECT_EQ(bad.animeMode, kAnimeError);
}

}  // namespace
}  // namespace sf
