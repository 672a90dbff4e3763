/*
 * Checks the file layer on real files in a temporary game folder: name lookup through folder
 * slots, reads into memory blocks, writes, and the save folder's moves and swaps. The fixture
 * points the data and save slots at that folder, a test creates files there, calls a function with
 * a Windows-style name, and then reads the disk back through host paths. Yield, move and exchange
 * functions can be replaced to count reads or to imitate failures and killed processes. These
 * replacements, the folder table and the read counters are global, so the fixture sets or restores
 * them around a test.
 */
#include "base/file_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "support/file_size_limit.h"
#include "support/game_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Takes exactly size bytes, so zero bytes inside or after the text stay visible to a comparison.
std::string BlockText(const MemBlock& block, int size) {
  return std::string(block.As<const char>(), size);
}

// Size of the block that fn allocates, seen in the memory manager's total.
template <typename Fn>
int64_t BlockSizeAllocatedBy(Fn fn) {
  const int64_t before = MemReadStats().currentTotal;
  fn();
  return MemReadStats().currentTotal - before;
}

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is cleared first, then the kind folders get their defaults, and the two base slots
    // are filled last so that neither step wipes them.
    std::memset(BaseFolderTable, 0, sizeof(BaseFolderTable));
    LoadKindFolderDefaults();
    std::strcpy(BaseFolderTable[kBaseSlotData], game_.Path().c_str());
    const std::string save = game_.Path() + "\\Save";
    std::strcpy(BaseFolderTable[kBaseSlotSave], save.c_str());
    game_.AddFolder("Save/SaveData");
    // Reads of earlier tests count towards the next yield, so the yield tests would see shifted
    // numbers without this reset.
    FileReadYield.bytes = 0;
    FileReadYield.reads = 0;
  }
  void TearDown() override {
    // Many tests end with block_ already freed or never filled, so this call also runs on an empty
    // block.
    MemFree(block_);
    // Null puts the normal behaviour back; a replacement left in place would act on the next
    // test's files.
    SetFileReadYieldFunction(nullptr);
    SetSaveFolderMoveFunction(nullptr);
    SetSaveFolderExchangeFunction(nullptr);
    std::memset(BaseFolderTable, 0, sizeof(BaseFolderTable));
  }
  // Gives the host path of a save file, so a result can be checked on disk without going through
  // the save slots.
  std::string SaveFile(const char* name) const {
    return game_.PathOf(std::string("Save/SaveData/") + name);
  }
  // Slots of -1 take the path as it is. A missing file gives a marker text and an empty file gives
  // "", so the two cannot be confused. The read goes through the same layer and therefore also
  // counts towards the next yield.
  std::string Contents(const std::string& path) const {
    MemBlock block;
    const int size = ReadWholeFile(path.c_str(), block, -1, -1, "TEST");
    std::string text = size > 0 ? BlockText(block, size) : "";
    MemFree(block);
    return size < 0 ? "<missing>" : text;
  }

  test::GameFolder game_;
  MemBlock block_;
};

// The result is 1 for a file, 2 for a folder and 0 for a missing or null name. Kind slot 13 leads
// to the G00 folder here, so names are given relative to it.
TEST_F(FileAccess, NamesAreFoundIgnoringCaseInNestedFolders) {
  game_.AddFile("G00/Event/BgMixed.G00", "image");
  EXPECT_EQ(FileExists("event\\bgmixed.g00", kBaseSlotData, 13), 1);
  EXPECT_EQ(FileExists("EVENT", kBaseSlotData, 13), 2);
  EXPECT_EQ(FileExists("event\\other.g00", kBaseSlotData, 13), 0);
  EXPECT_EQ(FileExists(nullptr, kBaseSlotData, 13), 0);
  EXPECT_EQ(ReadWholeFile("EVENT\\bgmixed.g00", block_, kBaseSlotData, 13, "G00"), 5);
  EXPECT_EQ(BlockText(block_, 5), "image");
  // Shift-JIS names: 背景\表.txt, whose 表 ends in a byte that looks like a backslash.
  game_.AddFile("背景/表.txt", "hyou");
  // The name on disk is UTF-8 while the call passes Shift-JIS bytes, so the lookup has to convert
  // as well as ignore case. Splitting at each 5C byte would cut the last character in two.
  EXPECT_EQ(FileExists("\x94\x77\x8C\x69\\\x95\x5C.TXT", kBaseSlotData, -1), 1);
}

// The returned size leaves out the 15 extra bytes: 6 bytes of text make a block of 21. An empty
// file returns 0 and keeps no block, a missing one returns -1, and a null name returns 0.
TEST_F(FileAccess, WholeFileReadsAllocateFifteenZeroBytesMoreAndHandleEdges) {
  game_.AddFile("text.txt", "abcdef");
  game_.AddFile("empty.txt", "");
  int got = 0;
  EXPECT_EQ(BlockSizeAllocatedBy(
                [&] { got = ReadWholeFile("text.txt", block_, kBaseSlotData, -1, "TXT"); }),
            6 + 15);
  EXPECT_EQ(got, 6);
  EXPECT_EQ(std::string(block_.As<const char>(), 21), std::string("abcdef") + std::string(15, 0));
  char tag[16];
  MemGetTag(block_.handle, tag, sizeof(tag));
  EXPECT_STREQ(tag, "TXT");
  MemFree(block_);

  EXPECT_EQ(ReadWholeFile("empty.txt", block_, kBaseSlotData, -1, "TXT"), 0);
  EXPECT_EQ(block_.handle, 0u);
  EXPECT_EQ(ReadWholeFile("missing.txt", block_, kBaseSlotData, -1, "TXT"), -1);
  EXPECT_EQ(ReadWholeFile(nullptr, block_, kBaseSlotData, -1, "TXT"), 0);
  EXPECT_EQ(block_.handle, 0u);
}

// A block that is already held is filled rather than replaced, and the last argument limits the
// read: 100 bytes into a size of 4 gives 4, and a range of 50 into a size of 3 gives 3. The
// unchanged handle shows that nothing was allocated anew.
TEST_F(FileAccess, ReadsIntoAHeldBlockNeverPassItsSize) {
  game_.AddFile("big.dat", std::string(100, 'x'));
  MemAlloc(block_, 4, "SMALL");
  const MemHandle held = block_.handle;
  EXPECT_EQ(ReadWholeFile("big.dat", block_, kBaseSlotData, -1, "BIG", 4), 4);
  EXPECT_EQ(block_.handle, held);
  EXPECT_EQ(BlockText(block_, 4), "xxxx");
  EXPECT_EQ(ReadFileRange("big.dat", block_, 10, 50, kBaseSlotData, -1, "BIG", 3), 3);
  // A held block without a size takes nothing.
  EXPECT_EQ(ReadWholeFile("big.dat", block_, kBaseSlotData, -1, "BIG"), 0);
  EXPECT_EQ(block_.handle, held);
}

// The block is sized by the request, not by what was read: 5 bytes asked for at offset 8 of 10
// return 2 but allocate 5 + 15. With -1 the request is the whole file, so offset 4 returns 6 bytes
// in a block of 10 + 15.
TEST_F(FileAccess, RangeReadsTakeOffsetsAndSizes) {
  game_.AddFile("pack.dat", "0123456789");
  struct Case {
    int64_t offset;
    int size;
    int result;
    const char* text;
    int64_t blockSize;
  };
  const Case cases[] = {
      {2, 3, 3, "234", 3 + 15},
      {4, -1, 6, "456789", 10 + 15},  // -1: the file's whole size, read to its end
      {8, 5, 2, "89", 5 + 15},
      {0, 0, 0, "", 0},
      {20, 5, 0, "", 0},  // nothing read: no block kept
  };
  for (const Case& c : cases) {
    // No case expects -2, so a result that was never assigned cannot pass.
    int got = -2;
    const int64_t blockSize = BlockSizeAllocatedBy([&] {
      got = ReadFileRange("pack.dat", block_, c.offset, c.size, kBaseSlotData, -1, "PACK");
    });
    EXPECT_EQ(got, c.result) << c.offset << "," << c.size;
    EXPECT_EQ(blockSize, c.blockSize) << c.offset << "," << c.size;
    // Without any bytes there is no block to look into.
    if (got > 0) {
      EXPECT_EQ(BlockText(block_, got), c.text);
    }
    // The next case needs an empty block_, since a held one without a size takes nothing.
    MemFree(block_);
  }
  EXPECT_EQ(ReadFileRange("nothing.dat", block_, 0, 4, kBaseSlotData, -1, "PACK"), -1);
}

// A null or closed file gives -1. The last argument is an offset from the start of the file: -1
// bytes from offset 6 of the 9 reads the final 3, and the next read at offset 0 returns the first
// 6, so neither the earlier position nor an earlier end of file matters.
TEST_F(FileAccess, ReadFromHandleUsesTheCallersFileAndLeavesItOpen) {
  game_.AddFile("voice.dat", "headerPCM");
  EXPECT_EQ(ReadFromHandle(nullptr, 3, block_, "PCM", 0), -1);
  platform::File closed;
  EXPECT_EQ(ReadFromHandle(&closed, 3, block_, "PCM", 0), -1);
  EXPECT_FALSE(OpenFileRead(nullptr).IsOpen());

  platform::File file = OpenFileRead(game_.PathOf("VOICE.DAT").c_str());
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(ReadFromHandle(&file, -1, block_, "PCM", 6), 3);
  EXPECT_EQ(BlockText(block_, 3), "PCM");
  MemFree(block_);
  EXPECT_EQ(ReadFromHandle(&file, 6, block_, "PCM", 0), 6);
  EXPECT_EQ(BlockText(block_, 6), "header");
}

std::vector<int> yieldsSeen;
// Notes the read count at the moment of the yield, before the counters start again.
void RecordYield() { yieldsSeen.push_back(FileReadYield.reads.load()); }

// The 5 MB file is read as 2 + 2 + 1 MB. The counters carry over from call to call: the first read
// leaves 1 MB and one read counted, which is why the same file yields three times instead of two
// on the second pass. The block is freed in between because a held one without a size would take
// nothing.
TEST_F(FileAccess, LongReadsGoInTwoMegabytePiecesThatYield) {
  game_.AddFile("movie.dat", std::string(5 * 1024 * 1024, 'm'));
  yieldsSeen.clear();
  SetFileReadYieldFunction(RecordYield);
  EXPECT_EQ(ReadWholeFile("movie.dat", block_, kBaseSlotData, -1, "MOV"), 5 * 1024 * 1024);
  // Two 2 MB pieces yield once each; the last 1 MB is one read that does not reach 2 MB.
  EXPECT_EQ(yieldsSeen.size(), 2u);
  EXPECT_EQ(FileReadYield.bytes.load(), 1024 * 1024);
  EXPECT_EQ(FileReadYield.reads.load(), 1);

  // With bytes counted already, each piece yields before it is read, and the last read passes
  // 2 MB counted.
  MemFree(block_);
  yieldsSeen.clear();
  EXPECT_EQ(ReadWholeFile("movie.dat", block_, kBaseSlotData, -1, "MOV"), 5 * 1024 * 1024);
  EXPECT_EQ(yieldsSeen.size(), 3u);
}

// The yield sees 50 reads counted, and afterwards the counters hold just the fiftieth read: one
// read of 3 bytes. The total of 150 bytes is far below 2 MB, so here the number of reads alone
// causes the yield.
TEST_F(FileAccess, FiftySmallReadsYieldOnceBeforeTheFiftieth) {
  game_.AddFile("small.dat", "abc");
  yieldsSeen.clear();
  SetFileReadYieldFunction(RecordYield);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(ReadWholeFile("small.dat", block_, kBaseSlotData, -1, "S"), 3);
    MemFree(block_);
  }
  EXPECT_EQ(yieldsSeen, std::vector<int>{50});
  EXPECT_EQ(FileReadYield.reads.load(), 1);
  EXPECT_EQ(FileReadYield.bytes.load(), 3);
}

TEST_F(FileAccess, WritesReportFailureAndShortWrites) {
  EXPECT_EQ(WriteWholeFile("out.bin", kBaseSlotData, -1, "data", 4), 1);
  EXPECT_EQ(Contents(game_.PathOf("out.bin")), "data");
  // Null data still creates or empties the file and counts as success, whatever size is passed.
  EXPECT_EQ(WriteWholeFile("out.bin", kBaseSlotData, -1, nullptr, 4), 1);
  EXPECT_EQ(Contents(game_.PathOf("out.bin")), "");
  EXPECT_EQ(WriteWholeFile(nullptr, kBaseSlotData, -1, "data", 4), 0);
  // Missing folders on the way are not created, so this write fails.
  EXPECT_EQ(WriteWholeFile("no\\such\\folder.bin", kBaseSlotData, -1, "data", 4), 0);
  // Files may not grow past 10 bytes while this object lives, which cuts the write of 100 bytes
  // short.
  test::FileSizeLimit limit(10);
  EXPECT_EQ(WriteWholeFile("out.bin", kBaseSlotData, -1, std::string(100, 'x').c_str(), 100), 0);
}

// The header replaces the start of the file and the rest stays: 3000 bytes less the 976 that
// remain are the 2024 of the header. Opening the file in a way that empties it would lose those
// 976 bytes.
TEST_F(FileAccess, SaveHeaderIsWrittenInPlace) {
  game_.AddFile("Save/SaveData/save001.sav", std::string(3000, 'x'));
  const std::string header(kSaveHeaderBytes, 'h');
  EXPECT_EQ(SaveFolderWriteHeader("SAVE001.SAV", header.c_str()), 1);
  EXPECT_EQ(Contents(SaveFile("save001.sav")), header + std::string(976, 'x'));

  // A null header creates the missing file but writes nothing into it.
  EXPECT_EQ(SaveFolderWriteHeader("new.sav", nullptr), 1);
  EXPECT_EQ(Contents(SaveFile("new.sav")), "");
  EXPECT_EQ(SaveFolderWriteHeader("other.sav", header.c_str()), 1);
  EXPECT_EQ(Contents(SaveFile("other.sav")), header);
  EXPECT_EQ(SaveFolderWriteHeader(nullptr, header.c_str()), 0);

  // The limit of 100 bytes is below the header's size, so the header cannot be written whole and
  // the call reports 0.
  test::FileSizeLimit limit(100);
  EXPECT_EQ(SaveFolderWriteHeader("short.sav", header.c_str()), 0);
}

// Text sent to a log that is not open is dropped, so "lost" does not show up at the end. Opening
// keeps the old text and adds after it; empty and null text add nothing.
TEST_F(FileAccess, DebugLogFileAppends) {
  game_.AddFile("log.txt", "old;");
  platform::File log;
  EXPECT_FALSE(OpenDebugLogFile(log, nullptr));
  AppendToDebugLogFile(log, "lost");
  ASSERT_TRUE(OpenDebugLogFile(log, game_.PathOf("log.txt").c_str()));
  AppendToDebugLogFile(log, "one;");
  AppendToDebugLogFile(log, "");
  AppendToDebugLogFile(log, nullptr);
  AppendToDebugLogFile(log, "two");
  log.Close();
  EXPECT_EQ(Contents(game_.PathOf("log.txt")), "old;one;two");
}

// Fails the rename numbered failingMove (from 0) and carries out the others.
int failingMove = 0;
// Counts the calls of the replacement functions below, failed ones included. A test must set it to
// 0 before the calls it wants numbered.
int movesMade = 0;
// The count goes up before the comparison decides, so with failingMove 1 call 0 moves, call 1
// fails and call 2 moves again. That lets the renames that undo a swap succeed.
bool MoveThatFailsOnce(std::string_view from, std::string_view to) {
  return movesMade++ != failingMove && platform::MovePath(from, to);
}
// A file system that cannot exchange two names in one step.
bool NoExchange(std::string_view, std::string_view) { return false; }
// A process killed after the first rename of a swap: nothing moves after it.
bool MoveThenDie(std::string_view from, std::string_view to) {
  // Later calls fail too, so the swap cannot put the first file back, just as a dead process could
  // not.
  return movesMade++ == 0 && platform::MovePath(from, to);
}

// An existing destination, a missing source, a null name and a failed rename each give 0. The
// final move finds A.SAV as a.sav, which shows that the failed attempt left the source in place.
TEST_F(FileAccess, MoveNeedsASourceAndNoDestination) {
  game_.AddFile("Save/SaveData/a.sav", "A");
  game_.AddFile("Save/SaveData/b.sav", "B");
  EXPECT_EQ(SaveFolderMoveFile("a.sav", "b.sav"), 0);
  EXPECT_EQ(SaveFolderMoveFile("x.sav", "c.sav"), 0);
  EXPECT_EQ(SaveFolderMoveFile(nullptr, "c.sav"), 0);
  failingMove = 0;
  movesMade = 0;
  SetSaveFolderMoveFunction(MoveThatFailsOnce);
  EXPECT_EQ(SaveFolderMoveFile("a.sav", "c.sav"), 0);
  SetSaveFolderMoveFunction(nullptr);
  EXPECT_EQ(SaveFolderMoveFile("A.SAV", "c.sav"), 1);
  EXPECT_EQ(Contents(SaveFile("c.sav")), "A");
  EXPECT_EQ(Contents(SaveFile("a.sav")), "<missing>");
}

TEST_F(FileAccess, SwapExchangesInOneStepAndNothingIsLeftBeside) {
  game_.AddFile("Save/SaveData/a.sav", "A");
  game_.AddFile("Save/SaveData/b.sav", "B");
  SetSaveFolderMoveFunction(MoveThatFailsOnce);  // any rename would fail: none is made
  failingMove = 0;
  movesMade = 0;
  EXPECT_EQ(SaveFolderSwapFiles("a.sav", "b.sav"), 1);
  EXPECT_EQ(Contents(SaveFile("a.sav")), "B");
  EXPECT_EQ(Contents(SaveFile("b.sav")), "A");
  // No rename was even tried, so the exchange alone did the work and there was no moment with one
  // slot empty.
  EXPECT_EQ(movesMade, 0);
}

TEST_F(FileAccess, ASwapCutOffAfterItsFirstRenameIsRepairedAtTheNextStart) {
  game_.AddFile("Save/SaveData/a.sav", "A");
  game_.AddFile("Save/SaveData/b.sav", "B");
  game_.AddFile("Save/SaveData/c.sav", "C");
  game_.AddFile("Save/SaveData/c.sav_swap", "stale");  // its slot is there: left alone
  // Without the one-step exchange the swap falls back to renames, the path that can be cut off
  // halfway.
  SetSaveFolderExchangeFunction(NoExchange);
  SetSaveFolderMoveFunction(MoveThenDie);
  movesMade = 0;
  EXPECT_EQ(SaveFolderSwapFiles("a.sav", "b.sav"), 0);
  // The first rename took a.sav away and nothing could bring it back; its content now sits under a
  // temporary name.
  EXPECT_EQ(Contents(SaveFile("a.sav")), "<missing>");
  // The repair runs with the normal rename again, as a newly started process would.
  SetSaveFolderMoveFunction(nullptr);

  const std::string folder = fs::path(SaveFile("a.sav")).parent_path().string();
  EXPECT_EQ(RepairSaveFolderSwaps(folder.c_str()), 1);
  EXPECT_EQ(Contents(SaveFile("a.sav")), "A");
  EXPECT_EQ(Contents(SaveFile("b.sav")), "B");
  EXPECT_EQ(Contents(SaveFile("c.sav")), "C");
  EXPECT_EQ(Contents(SaveFile("c.sav_swap")), "stale");
}

// A process killed after any of the three renames of a swap: the next start finishes or undoes
// it, and both slots hold one of the two saves each.
bool MoveThenDieAfter(std::string_view from, std::string_view to) {
  // The comparison includes failingMove itself: with 1, calls 0 and 1 move and call 2 fails.
  return movesMade++ <= failingMove && platform::MovePath(from, to);
}

// The three rounds stop after one, two and three renames. After three the swap is already
// complete, so the repair must not undo or damage it.
TEST_F(FileAccess, ASwapCutOffAfterAnyRenameLosesNoSlot) {
  const std::string folder = fs::path(SaveFile("a.sav")).parent_path().string();
  for (int killedAfter = 0; killedAfter < 3; ++killedAfter) {
    SCOPED_TRACE(killedAfter);
    game_.AddFile("Save/SaveData/a.sav", "A");
    game_.AddFile("Save/SaveData/b.sav", "B");
    SetSaveFolderExchangeFunction(NoExchange);
    SetSaveFolderMoveFunction(MoveThenDieAfter);
    failingMove = killedAfter;
    movesMade = 0;
    SaveFolderSwapFiles("a.sav", "b.sav");
    SetSaveFolderMoveFunction(nullptr);

    RepairSaveFolderSwaps(folder.c_str());
    // The set leaves open whether the swap was finished or undone. It has two members only if both
    // slots hold different saves, so a lost or doubled save fails the check.
    const std::set<std::string> saves = {Contents(SaveFile("a.sav")), Contents(SaveFile("b.sav"))};
    EXPECT_EQ(saves, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(Contents(SaveFile("a.sav_swap_b.sav")), "<missing>");
  }
}

TEST_F(FileAccess, SwapExchangesMovesAndRefusesSameNames) {
  SetSaveFolderExchangeFunction(NoExchange);
  game_.AddFile("Save/SaveData/a.sav", "A");
  game_.AddFile("Save/SaveData/b.sav", "B");
  game_.AddFile("Save/SaveData/a.sav_swap_b.sav", "stale");
  // A leftover temporary file is made read-only as well, so the swap has to get past both its
  // presence and its mark.
  fs::permissions(SaveFile("a.sav_swap_b.sav"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(SaveFolderSwapFiles("a.sav", "b.sav"), 1);
  EXPECT_EQ(Contents(SaveFile("a.sav")), "B");
  EXPECT_EQ(Contents(SaveFile("b.sav")), "A");
  EXPECT_EQ(Contents(SaveFile("a.sav_swap_b.sav")), "<missing>");

  // Names that differ in case alone mean the same file, so there is nothing to swap and the result
  // is 0.
  EXPECT_EQ(SaveFolderSwapFiles("a.sav", "A.SAV"), 0);
  EXPECT_EQ(SaveFolderSwapFiles("a.sav", nullptr), 0);
  EXPECT_EQ(Contents(SaveFile("a.sav")), "B");

  // With one file missing the swap amounts to a move, and with both missing it still reports
  // success.
  EXPECT_EQ(SaveFolderSwapFiles("b.sav", "c.sav"), 1);
  EXPECT_EQ(Contents(SaveFile("c.sav")), "A");
  EXPECT_EQ(Contents(SaveFile("b.sav")), "<missing>");
  EXPECT_EQ(SaveFolderSwapFiles("x.sav", "y.sav"), 1);
}

TEST_F(FileAccess, AFailedSwapLeavesBothFilesAsTheyWere) {
  game_.AddFile("Save/SaveData/a.sav", "A");
  game_.AddFile("Save/SaveData/b.sav", "B");
  SetSaveFolderExchangeFunction(NoExchange);
  SetSaveFolderMoveFunction(MoveThatFailsOnce);
  // The first, second or third rename fails; the renames that put things back succeed.
  for (int failing = 0; failing < 3; ++failing) {
    // For 2, renames 0 and 1 are made and 2 fails; the renames that follow have higher numbers and
    // go through.
    failingMove = failing;
    movesMade = 0;
    EXPECT_EQ(SaveFolderSwapFiles("a.sav", "b.sav"), 0);
    EXPECT_EQ(Contents(SaveFile("a.sav")), "A") << failing;
    EXPECT_EQ(Contents(SaveFile("b.sav")), "B") << failing;
    EXPECT_EQ(FileExists("a.sav_swap", kBaseSlotSave, kKindSlotSaveData), 0) << failing;
  }
}

// A last part such as file.txt is taken as a file name and not created, while a dot in an earlier
// part, c.d, still makes a folder. A path that exists in another case counts as success, and a
// plain file in the way gives 0.
TEST_F(FileAccess, CreateFolderPathStopsAtAFileName) {
  const std::string base = game_.Path() + "\\made";
  EXPECT_EQ(CreateFolderPath((base + "\\a\\b\\file.txt").c_str()), 1);
  EXPECT_TRUE(fs::is_directory(game_.PathOf("made/a/b")));
  EXPECT_FALSE(fs::exists(game_.PathOf("made/a/b/file.txt")));

  EXPECT_EQ(CreateFolderPath((base + "\\c.d\\e").c_str()), 1);
  EXPECT_TRUE(fs::is_directory(game_.PathOf("made/c.d/e")));
  EXPECT_EQ(CreateFolderPath((base + "\\C.D\\E").c_str()), 1);

  game_.AddFile("plain", "");
  EXPECT_EQ(CreateFolderPath((game_.Path() + "\\plain\\sub").c_str()), 0);
  EXPECT_EQ(CreateFolderPath(nullptr), 0);
}

// The folder call returns how many marks it cleared: 2 for the .sav files in either case, leaving
// out the text file and the folder named 4.sav. A second call finds none left and returns 0, as
// does clearing a single file twice.
TEST_F(FileAccess, ReadOnlyMarksAreCleared) {
  game_.AddFile("Save/SaveData/1.sav", "");
  game_.AddFile("Save/SaveData/2.SAV", "");
  game_.AddFile("Save/SaveData/3.txt", "");
  game_.AddFolder("Save/SaveData/4.sav");
  for (const char* name : {"1.sav", "2.SAV", "3.txt"}) {
    // Taking away the owner's write permission is what makes a file read-only here.
    fs::permissions(SaveFile(name), fs::perms::owner_write, fs::perm_options::remove);
  }
  const std::string folder = game_.Path() + "\\save\\savedata";
  EXPECT_EQ(ClearReadOnlyInFolder(folder.c_str()), 2);
  EXPECT_EQ(ClearReadOnlyInFolder(folder.c_str()), 0);
  EXPECT_EQ(ClearReadOnly("3.TXT", kBaseSlotSave, kKindSlotSaveData), 1);
  EXPECT_EQ(ClearReadOnly("3.TXT", kBaseSlotSave, kKindSlotSaveData), 0);
  EXPECT_TRUE((fs::status(SaveFile("3.txt")).permissions() & fs::perms::owner_write) !=
              fs::perms::none);
  EXPECT_EQ(ClearReadOnly(nullptr, kBaseSlotSave, kKindSlotSaveData), 0);
  EXPECT_EQ(DeleteFileInSlots("3.TXT", kBaseSlotSave, kKindSlotSaveData), 1);
  EXPECT_EQ(FileExists("3.txt", kBaseSlotSave, kKindSlotSaveData), 0);
}

TEST_F(FileAccess, FileTimesAreSetAndRead) {
  game_.AddFile("Save/SaveData/t.sav", "t");
  // The two times differ, so a mix-up of access and write time would show.
  const platform::FileTime access = 133000000000000000ull;
  const platform::FileTime write = 133100000000000000ull;
  EXPECT_EQ(SaveFolderSetFileTimes("T.SAV", nullptr, &access, &write), 1);
  EXPECT_EQ(SaveFolderSetFileTimes("none.sav", nullptr, &access, &write), 0);
  platform::FileTime gotAccess = 1;
  platform::FileTime gotWrite = 1;
  EXPECT_EQ(GetFileTimes("t.sav", kBaseSlotSave, kKindSlotSaveData, nullptr, &gotAccess, &gotWrite),
            1);
  EXPECT_EQ(gotAccess, access);
  EXPECT_EQ(gotWrite, write);
  platform::LocalTime local{};
  EXPECT_EQ(GetFileLocalTime("t.sav", kBaseSlotSave, kKindSlotSaveData, &local), 1);
  EXPECT_EQ(local.year, platform::FileTimeToLocalTime(write).year);

  EXPECT_EQ(
      GetFileTimes("none.sav", kBaseSlotSave, kKindSlotSaveData, nullptr, &gotAccess, &gotWrite),
      0);
  // A missing file sets the outputs to 0, overwriting the times read before. A null name returns
  // earlier and leaves them untouched, as the 7 below shows.
  EXPECT_EQ(gotAccess, 0u);
  EXPECT_EQ(gotWrite, 0u);
  gotWrite = 7;
  EXPECT_EQ(GetFileTimes(nullptr, kBaseSlotSave, kKindSlotSaveData, nullptr, nullptr, &gotWrite),
            0);
  EXPECT_EQ(gotWrite, 7u);
}

// A missing file and a null name both give 0, so the result alone does not tell them from an empty
// file.
TEST_F(FileAccess, WavFileSizeLooksInTheWavFolder) {
  game_.AddFile("Wav/Beep.wav", std::string(44, 'w'));
  EXPECT_EQ(WavFileSize("beep.WAV"), 44);
  EXPECT_EQ(WavFileSize("none.wav"), 0);
  EXPECT_EQ(WavFileSize(nullptr), 0);
}

// Three of the six entries count. The folder, the name with two digits instead of four after DB,
// and notes.txt are left out, and upper or lower case in the name makes no difference. Sorting by
// the lower-case form puts db1214 between DB1213 and DB1215, where a plain byte comparison would
// put it last.
TEST_F(FileAccess, DebugLogListIsSortedByLowerCaseName) {
  game_.AddFile("Log/db1214_101010.txt", "");
  game_.AddFile("Log/DB1213_090909.TXT", "");
  game_.AddFile("Log/DB1215_000000.txt", "");
  game_.AddFolder("Log/DB1216_000000.txt");
  game_.AddFile("Log/DB12_000000.txt", "");
  game_.AddFile("Log/notes.txt", "");
  FileList list;
  const std::string folder = game_.Path() + "\\log";
  ASSERT_EQ(FileListDebugLogs(list, folder.c_str()), 3);
  ASSERT_EQ(list.count, 3);
  // This pointer looks into the list's own block, so use it before the list is filled again.
  const FileListItem* items = list.items.As<const FileListItem>();
  EXPECT_STREQ(items[0].name, "DB1213_090909.TXT");
  EXPECT_STREQ(items[0].lower, "db1213_090909.txt");
  EXPECT_STREQ(items[1].upper, "DB1214_101010.TXT");
  EXPECT_STREQ(items[2].name, "DB1215_000000.txt");
  // The name has 17 characters and its terminating zero makes 18; the lower-case form follows
  // directly after it in the same memory.
  EXPECT_EQ(items[0].size, 18);
  EXPECT_EQ(items[0].lower, items[0].name + 18);

  game_.AddFolder("Empty");
  const std::string empty = game_.Path() + "\\empty";
  // Refilling the list with no matches leaves it empty: both handles are 0, so nothing from the
  // first listing remains.
  EXPECT_EQ(FileListDebugLogs(list, empty.c_str()), 0);
  EXPECT_EQ(list.items.handle, 0u);
  EXPECT_EQ(list.names.handle, 0u);
  EXPECT_EQ(list.count, 0);
}

}  // namespace
}  // namespace sf
