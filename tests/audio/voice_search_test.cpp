/*
 * Checks how a voice number becomes an archive name and an entry, and which archive wins when
 * several hold the entry. The archives the fixture builds each hold a loadable voice 5, so the
 * format and base offset found tell which one was chosen. The folder's archives are added from the
 * last choice to the first, with a search after each.
 */
#include "audio/voice_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "support/game_folder.h"
#include "support/pack_archive_writer.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

TEST(VoiceSearch, SplitsTheNumberByLayout) {
  struct Case {
    int voiceNo, layout, archive, entry;
    const char* fileName;
  };
  // Layout 0 splits at 10000, the others here at 100000: 1230045 is 123 * 10000 + 45. Layouts 0
  // and 1 put three digits in the name, 2 and 7 four.
  const Case cases[] = {
      {123456789, 2, 1234, 56789, "Z1234.koe"},
      {1230045, 0, 123, 45, "Z123.koe"},
      {12300045, 1, 123, 45, "Z123.koe"},
      {100005, 7, 1, 5, "Z0001.koe"},
  };
  for (const Case& c : cases) {
    const KoeSplit split = SplitKoeNumber(c.voiceNo, c.layout);
    EXPECT_EQ(split.archive, c.archive) << c.voiceNo;
    EXPECT_EQ(split.entry, c.entry) << c.voiceNo;
    EXPECT_STREQ(split.fileName, c.fileName) << c.voiceNo;
  }
}

class VoiceSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.UseAsDataFolder();
    StrCopy(BaseFolderTable[7], folder.Path().c_str(), kPathSize);
    FreeVoiceArchiveCaches();
    std::vector<int16_t> decoded;
    koe = test::BuildKoeArchive(
        {{5, test::EncodeKoeBlocks(test::TestTone(1024, 1, 22050), decoded)}}, 22050);
    test::NwaSpec spec;
    nwk = test::BuildNwkArchive({{5, test::EncodeNwa(spec, test::TestTone(500, 1, 22050)).file}});
    ovk =
        test::BuildOvkArchive({{5, test::EncodeOgg(1, 22050, test::TestTone(500, 1, 22050)), 500}});
  }
  void TearDown() override {
    PackCloseAll();
    FreeVoiceArchiveCaches();
  }

  // Gives -1 when nothing is found. Otherwise it also loads the voice, so a location that cannot
  // be read fails the test.
  int FoundFormat(int voiceNo, int layout, int64_t* base = nullptr) {
    KoeLocation where;
    if (FindKoeVoice(voiceNo, layout, where) == 0) return -1;
    if (base != nullptr) *base = where.baseOffset;
    VoicePcm pcm;
    EXPECT_EQ(LoadKoeVoice(where, pcm), 1);
    MemFree(pcm.block);
    return where.format;
  }

  test::GameFolder folder;
  std::vector<uint8_t> koe, nwk, ovk;
};

TEST_F(VoiceSearchTest, OvkBeforeNwkBeforeKoeAndTheFolderBeforeThePack) {
  EXPECT_EQ(IsKoeAvailable(10005, 0), 0);
  folder.AddFile("KOE/Z001.koe", koe);
  EXPECT_EQ(FoundFormat(10005, 0), kKoeKoe);
  folder.AddFile("KOE/z001.NWK", nwk);
  EXPECT_EQ(FoundFormat(10005, 0), kKoeNwk);
  folder.AddFile("KOE/Z001.ovk", ovk);
  EXPECT_EQ(FoundFormat(10005, 0), kKoeOvk);
  EXPECT_EQ(IsKoeAvailable(10006, 0), 0);

  // The pack comes after every archive of the folder; an entry the folder lacks is found there.
  folder.AddFile("KOE.PAK",
                 test::PackArchiveWriter().Add("Z0002.OVK", ovk).Add("Z0001.KOE", koe).Build());
  PackOpen(12, "KOE.PAK");
  int64_t base = -1;
  // Layout 2 asks for Z0001, and the folder has only Z001, so the pack answers, with a base offset
  // inside the pack.
  EXPECT_EQ(FoundFormat(100005, 2, &base), kKoeKoe);
  EXPECT_GT(base, 0);
  EXPECT_EQ(FoundFormat(100006, 2), -1);
  EXPECT_EQ(FoundFormat(200005, 2), kKoeOvk);
  // A koe in the folder now beats the ovk in the pack: the place counts before the format.
  folder.AddFile("KOE/Z0002.koe", koe);
  EXPECT_EQ(FoundFormat(200005, 2, &base), kKoeKoe);
  EXPECT_EQ(base, 0);
  EXPECT_EQ(IsKoeAvailable(200005, 2), 1);
  EXPECT_EQ(IsKoeAvailable(-1, 2), 0);
}

}  // namespace
}  // namespace sf
