/*
 * Tests gan animation from raw bytes up to the values an object shows. The parse tests build gan
 * files word by word and check the sets and frames that come out, damaged input included. The
 * GanFsTest cases load gan and g00 files from a temporary game folder into the slot tables, start
 * an animation on a target made of the fixture's own fields, then step it by hand and read those
 * fields back. No clock runs: one step call stands for one elapsed wait, and the wait it leaves
 * behind is checked as a value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/maths.h"
#include "base/pack_archive.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/pattern_anime.h"
#include "support/game_folder.h"
#include "support/gan_writer.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using test::GanBuilder;
using namespace std::string_view_literals;

// Parses the bytes into a fresh GanData; the caller frees it.
GanData Parse(const std::vector<uint8_t>& file) {
  GanData data{};
  // The parser returns 1 for damaged and empty files too, so the damage shows only in the set and
  // frame counts, which the callers check.
  EXPECT_EQ(GanParseFile(&data, file), 1);
  return data;
}

// Indexes both block levels without a range check, so assert the set count before calling it. The
// reference points into the blocks of data and ends with GanFreeData.
const GanFrame& FrameOf(const GanData& data, int set, int frame) {
  return data.sets.As<const GanAnimSet>()[set].frames.As<const GanFrame>()[frame];
}

TEST(GanParse, FramesTakeTheirTagsAndTheDefaults) {
  GanData data = Parse(
      GanBuilder()
          .Header("face", 2)
          .Set(3)
          .Frame({{30100, 5}})
          .Frame({{30100, 3}, {30101, -4}, {30102, 6}, {30103, 120}, {30104, 0x1FF}, {30105, 9}})
          .Frame({{30103, -1}})      // a negative wait steps at once
          .Words({12345, 30000, 1})  // words before 30000 are passed over
          .Words({30100, 3, 12345, 30101, 7, 999999})
          .Build());
  EXPECT_STREQ(data.g00Name, "face");
  // An assertion that stops the test, because FrameOf would otherwise index a set that is not
  // there.
  ASSERT_EQ(data.setCount, 2);
  // This frame carries only 30100, so the values below it are the defaults: no offset, a wait of
  // 80 and full alpha.
  const GanFrame& plain = FrameOf(data, 0, 0);
  EXPECT_EQ(plain.pattern, 5);
  EXPECT_EQ(plain.x, 0);
  EXPECT_EQ(plain.y, 0);
  EXPECT_EQ(plain.wait, 80);
  EXPECT_EQ(plain.alpha, 255);
  EXPECT_EQ(plain.extra, 0);
  const GanFrame& full = FrameOf(data, 0, 1);
  EXPECT_EQ(full.x, -4);
  EXPECT_EQ(full.wait, 120);
  EXPECT_EQ(full.alpha, 255);  // the low byte of 0x1FF
  EXPECT_EQ(full.extra, 9);
  EXPECT_EQ(FrameOf(data, 0, 2).wait, 0);
  // An unknown tag inside a frame takes no value word.
  EXPECT_EQ(FrameOf(data, 1, 0).pattern, 3);
  // Had 12345 taken a value word, it would have swallowed 30101 and x would have stayed 0.
  EXPECT_EQ(FrameOf(data, 1, 0).x, 7);
  GanFreeData(&data);
}

TEST(GanParse, TheNameIsReadWithinItsLengthAndTheNextTagFollowsUnaligned) {
  // 10100 at offset 8 with a length of 7: the next tag (20000) starts at byte 23.
  const std::vector<uint8_t> file = GanBuilder()
                                        .Words({10000, 10000, 10100, 7})
                                        .Bytes("abcdef\0"sv)
                                        .Words({20000, 1, 30000, 1, 30100, 4, 999999})
                                        .Build();
  EXPECT_EQ(file[23], 0x20);  // 20000 = 0x4E20, little-endian
  GanData data = Parse(file);
  EXPECT_STREQ(data.g00Name, "abcdef");
  ASSERT_EQ(data.setCount, 1);
  EXPECT_EQ(FrameOf(data, 0, 0).pattern, 4);
  GanFreeData(&data);

  // A name longer than the field is cut to 35 bytes on a character boundary; all L bytes are
  // passed over. "\x82\xA0" is one two-byte character that would straddle byte 35.
  const std::string longName = std::string(34, 'n') + "\x82\xA0" + "tail";
  data = Parse(GanBuilder()
                   .Words({10000, 10000, 10100, static_cast<uint32_t>(longName.size())})
                   .Bytes(longName)
                   .Words({20000, 1, 30000, 1, 30100, 2, 999999})
                   .Build());
  // Byte 35 would be the lead byte 0x82 without its second half, so the cut falls back to the 34
  // letters before it.
  EXPECT_EQ(std::string(data.g00Name), std::string(34, 'n'));
  // Shows that all 40 bytes of the name were skipped: a parser that went on after the 35 it may
  // keep would look for tag 20000 inside "tail".
  ASSERT_EQ(data.setCount, 1);
  EXPECT_EQ(FrameOf(data, 0, 0).pattern, 2);
  GanFreeData(&data);
}

// Each count is limited to the bytes left divided by the smallest record. In the two billion case
// 12 bytes follow the set count, and 12 / 8 gives 1 set. In the frame count case 12 bytes follow
// the count, and 12 / 4 gives 3 frames, although only one is written out.
TEST(GanParse, CountsAreCappedByTheBytesLeftAndBadFilesGiveNoSets) {
  // A set needs at least 8 bytes, a frame 4: the counts are held to what the bytes left allow.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int sets;
    // Compared only when sets is above 0, since without a set there is no record to read it from.
    int framesOfSet0;
  };
  const std::vector<Case> cases = {
      {"no magic", GanBuilder().Words({1, 2, 20000, 1, 30000, 1, 999999}).Build(), 0, 0},
      {"set count 0", GanBuilder().Header("g", 0).Build(), 0, 0},
      {"frame count 0", GanBuilder().Header("g", 1).Set(0).Build(), 1, 0},
      {"a set count of two billion", GanBuilder().Header("g", 0x7FFFFFF0u).Set(1).Frame({}).Build(),
       1, 1},
      {"a frame count beyond the file",
       GanBuilder().Header("g", 1).Words({30000, 1000000}).Frame({{30100, 1}}).Build(), 1, 3},
      {"a name length beyond the file", GanBuilder().Words({10000, 10000, 10100, 999}).Build(), 0,
       0},
      {"truncated inside a frame", GanBuilder().Header("g", 1).Words({30000, 1, 30100}).Build(), 1,
       1},
      {"empty", {}, 0, 0},
  };
  for (const Case& c : cases) {
    GanData data = Parse(c.file);
    EXPECT_EQ(data.setCount, c.sets) << c.what;
    if (c.sets > 0) {
      EXPECT_EQ(data.sets.As<GanAnimSet>()[0].frameCount, c.framesOfSet0) << c.what;
    }
    // Also called on results without any set, so freeing has to accept a GanData that holds no
    // blocks.
    GanFreeData(&data);
  }
}

// A game folder with gan files and a three-pattern g00, the tables cleared.
class GanFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.UseAsDataFolder();
    PackCloseAll();
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    Gameexe.early.screenWidth = 640;
    G00FsInit();
    GanFsInit();
    ResetPatAnimHooks();
    state_ = {};
    // -1 means that no animation is saved. The restore flag of a start depends on this, see
    // OneShotEndsReleaseOrRestoreTheObject.
    state_.savedGanMode = -1;
    patNo_ = 0;
    std::fill(std::begin(repTr_), std::end(repTr_), 255);
  }
  void TearDown() override {
    GanFsFreeAll();
    G00FsFreeAll();
    PackCloseAll();
    // The hooks are global and some tests install lambdas, so they are reset here as well as in
    // SetUp.
    ResetPatAnimHooks();
  }

  // Bundles pointers to the fixture's fields, so each start and step writes straight into them and
  // one target serves a whole test. The last member is the owner, which the restore hook receives
  // as its argument.
  ObjAnimeTarget Target() {
    return {&state_, &patNo_, repX_, repY_, repTr_, &ganX_, &ganY_, &ganTr_, &ganExtra_, this};
  }

  // A type-2 g00 of n patterns, each a one-pixel part.
  int LoadPatterns(int n) {
    std::vector<test::Bytes> parts;
    std::vector<G00Region> regions;
    for (int i = 0; i < n; ++i) {
      parts.push_back(test::ChipPartBytes({{0, 0, 0, 1, 1, {0xFF000000u}}}));
      regions.push_back({i, 0, i, 0, 0, 0});
    }
    // The pattern count is part of the name, so that files with different counts never share a
    // name in the folder.
    const std::string name = "pat" + std::to_string(n);
    folder_.AddFile("G00/" + name + ".g00",
                    test::G00Type2File(n, 1, regions, test::OffsetTableBytes(parts)));
    return G00FsLoad(name.c_str(), -1, 0, 1, 0, 0, 0);
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  ObjAnimeState state_{};
  int32_t patNo_ = 0;
  // Values per repeat position, written when an animation runs on a part (0 to 7) instead of the
  // whole object.
  int32_t repX_[8] = {};
  int32_t repY_[8] = {};
  uint8_t repTr_[8] = {};
  // Values for the object as a whole, written when the part is -1.
  int32_t ganX_ = 0, ganY_ = 0, ganExtra_ = 0;
  uint8_t ganTr_ = 255;
};

TEST_F(GanFsTest, NamesShareASlotWhateverTheirCase) {
  folder_.AddFile("GAN/walk.gan", GanBuilder().Header("walk", 1).Set(1).Frame({}).Build());
  // A writable array, so that the check after the load can tell whether the name was changed in
  // place while cases were folded.
  char name[] = "walk";
  const int slot = GanFsLoad(name);
  ASSERT_GE(slot, 0);
  EXPECT_STREQ(name, "walk");
  EXPECT_EQ(GanFsLoad("WALK"), slot);
  EXPECT_EQ(GanFsTable[slot].refCount, 2);
  EXPECT_EQ(GanFsLoad("missing"), -1);
  // The failed load of "missing" has taken no slot.
  EXPECT_EQ(GanFsCountUsed(), 1);
  // Two loads need two releases. Only when the count reaches 0 is the slot free and its set block
  // gone.
  GanFsRelease(slot);
  GanFsRelease(slot);
  EXPECT_EQ(GanFsCountUsed(), 0);
  EXPECT_EQ(GanFsTable[slot].data.sets.handle, 0u);
}

TEST_F(GanFsTest, APatternOneShotEndsInOwnerControlOnItsLastPattern) {
  const int slot = LoadPatterns(3);
  ASSERT_GE(slot, 0);
  const ObjAnimeTarget t = Target();
  G00PatAnimStart(t, 1, slot, kAnimeOneShot, 100);
  EXPECT_EQ(state_.restartRequest, 1);
  // The start leaves a restart request behind, and the test calls the rewind itself before
  // stepping.
  G00PatAnimRewind(t, kAnimeOneShot);
  std::vector<int> shown = {patNo_};
  for (int i = 0; i < 3; ++i) {
    G00PatAnimStep(t, slot);
    shown.push_back(patNo_);
    EXPECT_EQ(state_.waitTime, 100);
  }
  // Steps one and two move on to patterns 1 and 2. The third has no pattern left, so it keeps 2
  // instead of wrapping to 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(state_.animeMode, kAnimeOwnerControl);

  // Nothing starts on an object that is not an image.
  state_.animeMode = kAnimeNone;
  // The second argument is the object's kind: 1 is an image, 2 is not. The mode was cleared above
  // so that a start that went through would show.
  G00PatAnimStart(t, 2, slot, kAnimeLoop, 100);
  EXPECT_EQ(state_.animeMode, kAnimeNone);
}

// With a single pattern the first is also the last, so each step has to wrap to 0. Moving to 1
// would name a pattern the g00 lacks.
TEST_F(GanFsTest, ALoopOverOnePatternStaysOnIt) {
  const int slot = LoadPatterns(1);
  const ObjAnimeTarget t = Target();
  G00PatAnimStart(t, 1, slot, kAnimeLoop, 50);
  G00PatAnimRewind(t, kAnimeLoop);
  for (int i = 0; i < 3; ++i) {
    G00PatAnimStep(t, slot);
    EXPECT_EQ(patNo_, 0);
  }
}

TEST_F(GanFsTest, AnEyeBlinkClosesAndOpensWithShortHoldsAtTheTurns) {
  const int slot = LoadPatterns(3);
  const ObjAnimeTarget t = Target();
  // Makes the random waits repeatable. The checks use only the range 500 to 4999, so they do not
  // depend on this seed.
  SeedCrtRandom(7);
  G00PatAnimStart(t, 1, slot, kAnimeEyeBlink, 50);
  EXPECT_EQ(patNo_, 0);
  EXPECT_GE(state_.waitTime, 500);
  EXPECT_LE(state_.waitTime, 4999);
  EXPECT_EQ(state_.lastBlinkWait, state_.waitTime);
  // Pattern and wait after each step. A turn takes two steps on the same pattern: 2 is first held
  // for 10 and then for the normal 50 before the eye goes back through 1. At 0 the short hold of
  // 10 is followed by a new random wait.
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 6; ++i) {
    G00PatAnimStep(t, slot);
    seen.push_back({patNo_, state_.waitTime});
  }
  EXPECT_EQ(seen[0], std::make_pair(1, 50));
  EXPECT_EQ(seen[1], std::make_pair(2, 10));
  EXPECT_EQ(seen[2], std::make_pair(2, 50));
  EXPECT_EQ(seen[3], std::make_pair(1, 50));
  EXPECT_EQ(seen[4], std::make_pair(0, 10));
  EXPECT_EQ(seen[5].first, 0);
  EXPECT_GE(seen[5].second, 500);  // a new random wait
  EXPECT_EQ(state_.blinkOpening, 0);
}

TEST_F(GanFsTest, AMouthFlapWithoutAVoiceRestsOnZero) {
  const int slot = LoadPatterns(3);
  const ObjAnimeTarget t = Target();
  // No mouth hook is installed yet, so the object rests on pattern 0 and polls with a wait of 80
  // rather than the 30 given here.
  G00PatAnimStart(t, 1, slot, kAnimeMouthFlap, 30);
  for (int i = 0; i < 3; ++i) {
    G00PatAnimStep(t, slot);
    EXPECT_EQ(patNo_, 0);
    EXPECT_EQ(state_.waitTime, 80);
  }
  // With the mouth open it opens to a drawn pattern, holding 10 ms there.
  PatAnimEngine.koeSyncMouth = [] { return 1; };
  G00PatAnimStep(t, slot);
  EXPECT_GE(state_.mouthState, 2);
  EXPECT_EQ(patNo_, 1);
}

TEST_F(GanFsTest, GanFramesSetPatternPositionAlphaAndExtra) {
  folder_.AddFile("GAN/face.gan", GanBuilder()
                                      .Header("face", 1)
                                      .Set(5)
                                      .Frame({{30100, -1}})
                                      .Frame({{30100, 1}, {30101, 3}, {30104, 128}, {30105, 4}})
                                      .Frame({{30100, 2}})
                                      .Frame({{30100, 3}})
                                      .Frame({{30100, 4}})
                                      .Build());
  const int gan = GanFsLoad("face");
  ASSERT_GE(gan, 0);
  const ObjAnimeTarget t = Target();
  // The base pattern 10 is added to the frame's own: frame 1 has pattern 1, which shows as 11.
  // Part -1 sends the other values to the whole object.
  GanAnimStart(t, 1, gan, 10, kAnimeLoop, 0, 0, -1, 0, 0);
  EXPECT_EQ(patNo_, -1);  // pattern -1 whatever the base
  GanAnimStep(t, 1, gan, 10);
  EXPECT_EQ(patNo_, 11);
  EXPECT_EQ(ganX_, 3);
  EXPECT_EQ(ganTr_, 128);
  EXPECT_EQ(ganExtra_, 4);

  // A part slot moves one repeat position and leaves the whole object's values alone.
  GanAnimStart(t, 1, gan, 0, kAnimeLoop, 0, 0, 2, 0, 1);
  EXPECT_EQ(repX_[2], 3);
  EXPECT_EQ(repTr_[2], 128);
  // The step above left 3 and 128 here, so a start on a part also puts the object's own values
  // back to 0 and 255.
  EXPECT_EQ(ganX_, 0);
  EXPECT_EQ(ganTr_, 255);

  // A first frame beyond the set starts at 0.
  GanAnimStart(t, 1, gan, 0, kAnimeLoop, 0, 0, -1, 0, 7);
  EXPECT_EQ(state_.ganPattern, 0);

  // A queued start makes the running loop a one shot; its end starts the queued animation.
  GanAnimStart(t, 1, gan, 0, kAnimeLoop, 0, 1, 2, 0, 3);
  EXPECT_EQ(state_.animeMode, kAnimeOneShot);
  EXPECT_EQ(state_.queuedGanMode, kAnimeLoop);
  // Four steps go from frame 0 to 4, the last of five. The fifth finds the end and starts the
  // queued loop with its own first frame 3 and part 2.
  for (int i = 0; i < 4; ++i) GanAnimStep(t, 1, gan, 0);
  EXPECT_EQ(state_.ganPattern, 4);
  GanAnimStep(t, 1, gan, 0);
  EXPECT_EQ(state_.animeMode, kAnimeLoop);
  EXPECT_EQ(state_.ganPattern, 3);
  EXPECT_EQ(state_.ganPart, 2);
  // -1 marks the queue as empty again, so the restarted loop is not cut short.
  EXPECT_EQ(state_.queuedGanMode, -1);

  // A set the gan lacks puts the animation under owner control.
  state_.ganSet = 4;
  GanAnimStep(t, 1, gan, 0);
  EXPECT_EQ(state_.animeMode, kAnimeOwnerControl);
}

TEST_F(GanFsTest, OneShotEndsReleaseOrRestoreTheObject) {
  folder_.AddFile("GAN/two.gan",
                  GanBuilder().Header("two", 1).Set(2).Frame({}).Frame({{30100, 1}}).Build());
  const int gan = GanFsLoad("two");
  const ObjAnimeTarget t = Target();
  GanAnimStart(t, 1, gan, 0, kAnimeOneShotRelease, 0, 0, -1, 0, 0);
  GanAnimStep(t, 1, gan, 0);
  // Reaching the last frame is not yet the end. That frame keeps its turn, and the delete request
  // comes with the step after it.
  EXPECT_EQ(state_.deleteRequest, 0);
  GanAnimStep(t, 1, gan, 0);
  EXPECT_EQ(state_.deleteRequest, 1);
  EXPECT_EQ(state_.animeMode, kAnimeOneShotRelease);

  // The restore flag holds only while the object keeps a saved animation.
  static void* restored = nullptr;
  // The static's initialiser runs once per process, so it is cleared here for when the test is
  // repeated.
  restored = nullptr;
  PatAnimEngine.restoreGanAnime = [](void* object) { restored = object; };
  GanAnimStart(t, 1, gan, 0, kAnimeOneShot, 0, 0, -1, 1, 1);
  EXPECT_EQ(state_.ganRestoreSaved, 0);
  state_.savedGanMode = kAnimeLoop;
  GanAnimStart(t, 1, gan, 0, kAnimeOneShot, 0, 0, -1, 1, 1);
  // The animation started on frame 1, the last of two, so one step reaches the end and calls the
  // hook with the target's owner.
  GanAnimStep(t, 1, gan, 0);
  EXPECT_EQ(restored, this);
}

}  // namespace
}  // namespace sf
