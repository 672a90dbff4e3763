/*
 * Checks how files are found and read either loose from a kind folder or from an archive opened
 * into a numbered slot. The fixture points the base folders at a temporary game folder, writes
 * archives there with a test writer and opens them by bare name, mostly into slot 7. Lookups go
 * through the slot's index, while loads try the loose file first and fall back to the slot. The
 * slots are global, so they are closed after each test.
 */
#include "base/pack_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "support/game_folder.h"
#include "support/pack_archive_writer.h"

namespace sf {
namespace {

using test::PackArchiveWriter;

constexpr int kG00 = 13;  // kind folder "G00"

class PackArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadKindFolderDefaults();
    SetBase(0, data_.Path());
    SetBase(kBaseSlotData, data_.Path());
  }
  void TearDown() override { PackCloseAll(); }

  static void SetBase(int slot, const std::string& path) {
    StrCopy(BaseFolderTable[slot], path.c_str(), kPathSize);
  }

  // Writes the archive into the data folder and opens it into slot 7.
  void Open(const std::vector<uint8_t>& archive) {
    data_.AddFile("G00.PAK", archive);
    PackOpen(7, "G00.PAK");
  }

  // Loads the whole file when head is negative, otherwise through the head variant, where 0 has
  // its own meaning. An empty block becomes "(none)", so a missing file and an empty one look the
  // same here. The bytes are copied into the string before the block is freed.
  std::string Load(const char* name, int packSlot = 7, int head = -1) {
    MemBlock block;
    const int size = head < 0 ? LoadFileOrPackEntry(name, block, kG00, packSlot)
                              : LoadFileOrPackEntryHead(name, block, kG00, packSlot, head);
    std::string bytes = block.handle ? std::string(block.As<char>(), size) : "(none)";
    MemFree(block);
    return bytes;
  }

  test::GameFolder data_;
};

// Entries are named b, d, f and so on, which leaves a free letter before each one. With three
// entries the hits are B, D and F and the misses A, C and E, so every gap is probed. Names are
// added in lower case but stored in upper case, and a lookup ignores the case.
TEST_F(PackArchiveTest, FindsEveryEntryOfEveryIndexSizeAndNothingBetween) {
  for (int count = 1; count <= 9; ++count) {
    SCOPED_TRACE(count);
    PackArchiveWriter writer;
    for (int i = 0; i < count; ++i) writer.Add(std::string(1, 'b' + 2 * i) + ".g00", "x");
    Open(writer.Build());
    for (int i = 0; i < count; ++i) {
      const std::string name(1, 'b' + 2 * i);
      const PackEntry* entry = PackFindEntry((name + ".g00").c_str(), nullptr, 7);
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_STREQ(entry->name, (std::string(1, 'B' + 2 * i) + ".G00").c_str());
      EXPECT_EQ(PackFindEntry((std::string(1, 'a' + 2 * i) + ".G00").c_str(), nullptr, 7), nullptr);
      EXPECT_EQ(PackFindEntry(name.c_str(), nullptr, 7), nullptr);  // a prefix of the entry
    }
    // After the last entry, the probe stops moving at the last one.
    EXPECT_EQ(PackFindEntry("ZZ.G00", nullptr, 7), nullptr);
  }
  // Slot 7 still holds the nine-entry archive of the last round. A miss must leave the caller's
  // archive name alone; only a hit writes it.
  char archive[kPathSize] = "unchanged";
  EXPECT_EQ(PackFindEntry("nothing", archive, 7), nullptr);
  EXPECT_STREQ(archive, "unchanged");
  ASSERT_NE(PackFindEntry("B.g00", archive, 7), nullptr);
  EXPECT_STREQ(archive, "G00.PAK");
  EXPECT_EQ(PackFindEntry("B.G00", nullptr, 8), nullptr);   // an empty slot
  EXPECT_EQ(PackFindEntry("B.G00", nullptr, 32), nullptr);  // no such slot
}

TEST_F(PackArchiveTest, LooseFileWinsEvenWhenEmpty) {
  Open(PackArchiveWriter().Add("bg.g00", "from the archive").Add("cg.g00", "").Build());
  EXPECT_EQ(Load("bg.g00"), "from the archive");
  EXPECT_EQ(Load("BG.G00", -1), "(none)");
  EXPECT_EQ(Load("missing.g00"), "(none)");
  EXPECT_EQ(Load("cg.g00"), "(none)");  // an empty entry reads nothing

  // An empty loose file still hides the packed entry: the result is "(none)", not "from the
  // archive".
  data_.AddFile("G00/bg.g00", "");
  EXPECT_EQ(Load("bg.g00"), "(none)");
  data_.AddFile("G00/bg.g00", "loose");
  EXPECT_EQ(Load("bg.g00"), "loose");
  EXPECT_EQ(Load("BG.G00", -1), "loose");
}

TEST_F(PackArchiveTest, HeadsReadAtMostNBytes) {
  Open(PackArchiveWriter().Add("a.g00", "0123456789").Build());
  EXPECT_EQ(Load("a.g00", 7, 4), "0123");
  EXPECT_EQ(Load("a.g00", 7, 40), "0123456789");
  // A head of 0 means no limit, for packed entries and loose files alike.
  EXPECT_EQ(Load("a.g00", 7, 0), "0123456789");
  data_.AddFile("G00/a.g00", "loose file");
  EXPECT_EQ(Load("a.g00", 7, 5), "loose");
  EXPECT_EQ(Load("a.g00", 7, 0), "loose file");
}

TEST_F(PackArchiveTest, EntryDataComesFromTheFileOfTheIndex) {
  Open(PackArchiveWriter().Add("a.g00", "packed").Build());
  test::GameFolder elsewhere;
  // The archive was opened by a bare name under the old base folder. Changing the base afterwards
  // must not affect loads from the index that is already open.
  SetBase(kBaseSlotData, elsewhere.Path());
  EXPECT_EQ(Load("a.g00"), "packed");
}

TEST_F(PackArchiveTest, ExistenceQueries) {
  Open(PackArchiveWriter().Add("pic.g00", "x").Add("dir.g00", "x").Build());
  data_.AddFile("G00/loose.g00", "y");
  // A folder with the entry's name must not count as a loose file, so the query answers 2 (packed)
  // with a slot and 0 without one. A loose file answers 1.
  data_.AddFolder("G00/dir.g00");
  EXPECT_EQ(FileOrPackEntryExists("loose.g00", 0, kG00, 7), 1);
  EXPECT_EQ(FileOrPackEntryExists("pic.g00", 0, kG00, 7), 2);
  EXPECT_EQ(FileOrPackEntryExists("dir.g00", 0, kG00, 7), 2);
  EXPECT_EQ(FileOrPackEntryExists("dir.g00", 0, kG00, -1), 0);
  EXPECT_EQ(Load("dir.g00"), "x");  // a folder is no loose file
  EXPECT_EQ(FileOrPackEntryExists("none.g00", 0, kG00, 7), 0);
  EXPECT_EQ(PackEntryExists("PIC.G00", 7), 1);
  EXPECT_EQ(PackEntryExists("PIC.G00", -1), 0);
}

TEST_F(PackArchiveTest, LocateGivesThePathSizeAndAbsoluteOffset) {
  const std::vector<uint8_t> archive =
      PackArchiveWriter().Add("one.ogg", "first").Add("two.ogg", "second").Build();
  Open(archive);
  char path[kPathSize];
  int size = 0;
  uint32_t offset = 0;
  // With -1 as the third argument the path is the bare archive name; with 0 it is prefixed with
  // the folder of base slot 0. The offset counts from the start of the archive file, so it can
  // index the raw bytes directly.
  ASSERT_EQ(PackLocateEntry("two.ogg", 7, -1, path, &size, &offset), 1);
  EXPECT_STREQ(path, "G00.PAK");
  EXPECT_EQ(std::string(archive.begin() + offset, archive.begin() + offset + size), "second");
  ASSERT_EQ(PackLocateEntry("one.ogg", 7, 0, path, nullptr, nullptr), 1);
  EXPECT_EQ(std::string(path), data_.Path() + "\\G00.PAK");
  EXPECT_EQ(PackLocateEntry("one.ogg", -1, 0, path, &size, &offset), 0);
  EXPECT_EQ(PackLocateEntry("three.ogg", 7, 0, path, &size, &offset), 0);
}

TEST_F(PackArchiveTest, CorruptIndexesAreRefused) {
  const std::vector<uint8_t> good = PackArchiveWriter().Add("a", "data").Add("b", "more").Build();
  const auto patched = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // The second entry follows the 4-byte length word, the index header and the first entry. Its
  // data, "more", is 4 bytes long, so a size of 5 reaches one byte too far.
  const size_t entry1 = 4 + kPackIndexHeaderBytes + sizeof(PackEntry);
  const struct {
    const char* name;
    std::vector<uint8_t> archive;
  } cases[] = {
      {"shorter than its length word", {1, 0}},
      {"index past the file's end", patched(0, static_cast<uint32_t>(good.size()))},
      {"index too short for its header", patched(0, 8)},
      {"count past the index", patched(4 + kPackIndexCountAt, 3)},
      {"huge count", patched(4 + kPackIndexCountAt, 0x04444445)},
      {"data past the file's end", patched(entry1 + offsetof(PackEntry, size), 5)},
      {"offset past the file's end", patched(entry1 + offsetof(PackEntry, offset), 0xFFFFFFF0)},
      {"size that reads as -1", patched(entry1 + offsetof(PackEntry, size), 0xFFFFFFFF)},
  };
  // A refused archive leaves the slot without an index but with its name set. The cases share slot
  // 7, and the intact archive opened after them shows that no refusal blocks the slot.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.archive);
    EXPECT_EQ(PackFindEntry("A", nullptr, 7), nullptr);
    EXPECT_EQ(PackSlot[7].index.handle, 0u);
    EXPECT_STREQ(PackSlot[7].name, "G00.PAK");
  }
  Open(good);
  EXPECT_EQ(Load("b"), "more");
}

TEST_F(PackArchiveTest, OpeningReplacesAndClosingEmpties) {
  data_.AddFile("ONE.PAK", PackArchiveWriter().Add("a", "1").Build());
  data_.AddFile("TWO.PAK", PackArchiveWriter().Add("b", "2").Build());
  PackOpen(3, "ONE.PAK");
  PackOpen(3, "TWO.PAK");
  EXPECT_EQ(PackEntryExists("a", 3), 0);
  EXPECT_EQ(PackEntryExists("b", 3), 1);
  // Opening a missing file still drops the index that was there and records the new name, whereas
  // a null name empties the slot completely.
  PackOpen(3, "missing.pak");
  EXPECT_EQ(PackEntryExists("b", 3), 0);
  EXPECT_STREQ(PackSlot[3].name, "missing.pak");
  PackOpen(3, nullptr);
  EXPECT_STREQ(PackSlot[3].name, "");
  PackOpen(32, "ONE.PAK");  // ignored
  PackOpen(4, "ONE.PAK");
  PackCloseAll();
  EXPECT_EQ(PackSlot[4].index.handle, 0u);
  EXPECT_STREQ(PackSlot[4].name, "");
}

}  // namespace
}  // namespace sf
