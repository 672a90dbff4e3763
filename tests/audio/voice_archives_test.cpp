/*
 * Builds small voice archives of three kinds, koe, nwk and ovk, and checks that voices are found
 * by number and decoded to the expected 16-bit samples. The loaders keep archive indexes between
 * calls, so the fixture empties these caches before and after each test. A successful load leaves
 * its samples in pcm.block, which the test frees before it loads again or leaves to TearDown.
 * Archives that are cut short or claim more than they hold must load nothing.
 */
#include "audio/voice_archives.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

std::vector<int16_t> Samples(const VoicePcm& pcm) {
  return test::PcmSamples(pcm.block.As<uint8_t>(), static_cast<size_t>(pcm.bytes / 2));
}

class VoiceArchiveTest : public testing::Test {
 protected:
  void SetUp() override { FreeVoiceArchiveCaches(); }
  void TearDown() override {
    MemFree(pcm.block);
    FreeVoiceArchiveCaches();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    folder.AddFile(name, bytes);
    return folder.PathOf(name);
  }

  test::GameFolder folder;
  VoicePcm pcm;
};

TEST_F(VoiceArchiveTest, KoeTablesFollowTheirRules) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(KoeStep(i), test::KoeStepRule(i)) << i;
    EXPECT_EQ(KoeSample(i), test::KoeSampleRule(i)) << i;
  }
  // Fixed values besides the rule, so that a mistake shared by the table and the rule would still
  // show.
  EXPECT_EQ(KoeSample(255), 32767);
  EXPECT_EQ(KoeSample(0), -32768);
  EXPECT_EQ(KoeSample(254), 31751);
  EXPECT_EQ(KoeSample(1), -32257);
  EXPECT_EQ(KoeStep(1), 255);
  EXPECT_EQ(KoeStep(255), 128);
}

TEST_F(VoiceArchiveTest, KoeBlocksDecodeAsCoded) {
  std::vector<int16_t> decoded;
  const std::vector<std::vector<uint8_t>> coded =
      test::EncodeKoeBlocks(test::TestTone(2048, 1, 22050), decoded);
  ASSERT_EQ(coded.size(), 2u);
  std::vector<uint8_t> raw(1024);
  // 7 and 256 share no factor, so the 1024 bytes run through all 256 values four times.
  for (int i = 0; i < 1024; ++i) raw[i] = static_cast<uint8_t>(i * 7);
  // Code 15 then 3 and 8 select index 0x83; the codes then run out and the value holds.
  const std::vector<uint8_t> escape = {0x3F, 0x08};
  // Voice 7 has five blocks: coded, empty for silence, coded, 1024 raw bytes, and one whose codes
  // end early.
  const std::string path =
      Write("Z001.koe", test::BuildKoeArchive({{7, {coded[0], {}, coded[1], raw, escape}}}, 0));

  ASSERT_EQ(KoeLoadVoice(path.c_str(), 0, 7, pcm), 1);
  EXPECT_EQ(pcm.rate, 22050);  // a rate of 0 in the header
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.bits, 16);
  ASSERT_EQ(pcm.bytes, 5 * 2048);
  std::vector<int16_t> expected(decoded.begin(), decoded.begin() + 1024);
  expected.insert(expected.end(), 1024, 0);  // a silent block; the next starts again at 0
  expected.insert(expected.end(), decoded.begin() + 1024, decoded.end());
  for (uint8_t b : raw) expected.push_back(KoeSample(b));
  // The low half of a byte is read first, so 0x3F and 0x08 give 15, 3 and 8, and the last two form
  // the index 0x83. Its step is taken from 0, the value a block starts at, and the result wraps
  // within a byte before the lookup.
  const int16_t escaped = KoeSample((0 - KoeStep(0x83)) & 0xFF);
  EXPECT_EQ(escaped, -7687);
  expected.insert(expected.end(), 1024, escaped);
  EXPECT_EQ(Samples(pcm), expected);
}

TEST_F(VoiceArchiveTest, EntriesAndCaches) {
  std::vector<int16_t> decoded;
  const auto blocks = test::EncodeKoeBlocks(test::TestTone(1024, 1, 22050), decoded);
  const std::string koe =
      Write("z002.koe", test::BuildKoeArchive({{5, blocks}, {5, {{}}}, {0xFFFF, blocks}}, 16000));
  // The first of two entries with one number wins; 16-bit numbers never match 65536 and above.
  ASSERT_EQ(KoeLoadVoice(koe.c_str(), 0, 5, pcm), 1);
  EXPECT_EQ(pcm.rate, 16000);
  EXPECT_EQ(Samples(pcm), decoded);
  MemFree(pcm.block);
  EXPECT_EQ(KoeHasVoice(koe.c_str(), 0, 0xFFFF), 1);
  // The low 16 bits of 0x1FFFF are 0xFFFF, so a number cut to 16 bits would wrongly match.
  EXPECT_EQ(KoeHasVoice(koe.c_str(), 0, 0x1FFFF), 0);
  EXPECT_EQ(KoeHasVoice(koe.c_str(), 0, 6), 0);

  // The index stays cached for the same path in any letter case, not for another base offset.
  std::string upper = koe;
  for (size_t i = upper.rfind('/') + 1; i < upper.size(); ++i)
    upper[i] = static_cast<char>(toupper(upper[i]));
  // With the file gone, only the cached index can answer. The base offset 4 does not match that
  // index, so the second lookup finds nothing.
  std::remove(koe.c_str());
  EXPECT_EQ(KoeHasVoice(upper.c_str(), 0, 5), 1);
  EXPECT_EQ(KoeHasVoice(koe.c_str(), 4, 5), 0);

  test::NwaSpec spec;
  const test::NwaFixture nwa = test::EncodeNwa(spec, test::TestTone(3000, 1, 22050));
  // The second entry's three bytes are no sound, so a successful load shows that the first was
  // taken.
  const std::string nwk =
      Write("z003.nwk", test::BuildNwkArchive({{70000, nwa.file}, {70000, {1, 2, 3}}}));
  ASSERT_EQ(NwkLoadVoice(nwk.c_str(), 0, 70000, pcm), 1);
  EXPECT_EQ(Samples(pcm), nwa.decoded);
  EXPECT_EQ(pcm.rate, 22050);
  MemFree(pcm.block);
  EXPECT_EQ(NwkHasVoice(nwk.c_str(), 0, 70001), 0);

  const std::vector<int16_t> tone = test::TestTone(4000, 1, 22050);
  const std::vector<uint8_t> ogg = test::EncodeOgg(1, 22050, tone);
  const std::string ovk =
      Write("z004.ovk",
            test::BuildOvkArchive({{1, ogg, 4000}, {2, ogg, 0}, {3, {}, 4000}, {4, ogg, 100}}));
  ASSERT_EQ(OvkLoadVoice(ovk.c_str(), 0, 1, pcm), 1);
  EXPECT_EQ(pcm.bytes, 8000);
  EXPECT_EQ(pcm.channels, 1);
  MemFree(pcm.block);
  EXPECT_EQ(OvkHasVoice(ovk.c_str(), 0, 2), 1);  // found, but no samples to load
  EXPECT_EQ(OvkLoadVoice(ovk.c_str(), 0, 2, pcm), 0);
  EXPECT_EQ(OvkLoadVoice(ovk.c_str(), 0, 3, pcm), 0);
  ASSERT_EQ(OvkLoadVoice(ovk.c_str(), 0, 4, pcm), 1);  // sized from the entry's count
  EXPECT_EQ(pcm.bytes, 200);
  EXPECT_EQ(pcm.block.handle != 0, true);
}

TEST_F(VoiceArchiveTest, ArchivesThatDoNotHoldLoadNothing) {
  std::vector<int16_t> decoded;
  const auto blocks = test::EncodeKoeBlocks(test::TestTone(3000, 1, 22050), decoded);
  std::vector<uint8_t> koe = test::BuildKoeArchive({{1, blocks}}, 22050);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> countPastFile = koe;
  countPastFile[16] = 0xFF;
  countPastFile[17] = 0xFF;
  std::vector<uint8_t> offsetPastFile = koe;
  offsetPastFile[36 + 2] = 0x7F;
  // The first case loses just the last 10 bytes of its voice data, and it must fail too, not give
  // a shortened voice.
  const Case cases[] = {
      {"a truncated block", std::vector<uint8_t>(koe.begin(), koe.end() - 10)},
      {"a table past the file", countPastFile},
      {"sizes past the file", offsetPastFile},
      {"a header only", std::vector<uint8_t>(koe.begin(), koe.begin() + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one path, so an index cached from the case before could answer for this
    // file.
    FreeVoiceArchiveCaches();
    const std::string path = Write("bad.koe", c.file);
    EXPECT_EQ(KoeLoadVoice(path.c_str(), 0, 1, pcm), 0);
    EXPECT_EQ(pcm.block.handle, 0u);
  }

  const std::vector<uint8_t> nwk = test::BuildNwkArchive({{1, {9, 9, 9, 9}}});
  std::vector<uint8_t> nwkPast = nwk;
  nwkPast[4 + 4] = 0xF0;  // the entry's offset past the file
  // In turn: an entry whose four bytes are no sound, an offset past the end, and a count of
  // 268435455 with no table after it.
  for (const auto& file : {nwk, nwkPast, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x0F}}) {
    FreeVoiceArchiveCaches();
    EXPECT_EQ(NwkLoadVoice(Write("bad.nwk", file).c_str(), 0, 1, pcm), 0);
  }

  // An ovk archive whose index failed stays refused until another archive is opened.
  const std::string ovk = Write("bad.ovk", {0xFF, 0xFF, 0, 0});
  EXPECT_EQ(OvkHasVoice(ovk.c_str(), 0, 1), 0);
  const std::vector<uint8_t> ogg = test::EncodeOgg(1, 22050, test::TestTone(500, 1, 22050));
  // The file at this path is good now, yet the next call still refuses it, because the failure is
  // remembered. Opening good.ovk replaces that memory, and bad.ovk is then read afresh.
  folder.AddFile("bad.ovk", test::BuildOvkArchive({{1, ogg, 500}}));
  EXPECT_EQ(OvkHasVoice(ovk.c_str(), 0, 1), 0);
  EXPECT_EQ(OvkHasVoice(Write("good.ovk", test::BuildOvkArchive({{1, ogg, 500}})).c_str(), 0, 1),
            1);
  EXPECT_EQ(OvkHasVoice(ovk.c_str(), 0, 1), 1);
}

}  // namespace
}  // namespace sf
