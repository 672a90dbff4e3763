/*
 * Tests slot files from saving to deletion: the 2024-byte header, the packed body behind it,
 * header edits, copies, swaps and the listing by time. SaveToSlot writes SavePointImage, not the
 * live state, so SetUp fills that image and sets SavePointExists. GetSaveHeader serves headers
 * from SaveHeaderCache, so a test that changes a file directly has to drop the cached entry first,
 * as HeaderFromFile does. Times come from the virtual clock, which makes file contents
 * predictable.
 */
#include "interpreter/saves/save_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/headless/headless.h"
#include "support/file_size_limit.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

int safetyWrites = 0;
void CountSafetyWrite(const char*) { ++safetyWrites; }

constexpr platform::LocalTime kTime{2024, 5, 5, 17, 9, 30, 15, 250};  // a Friday

// Copies bytes because the offset need not be aligned. The four bytes from offset must lie inside
// the vector, as nothing is checked here.
void PutInt(Bytes& bytes, size_t offset, int32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    std::strcpy(Gameexe.program.caption, "Lantern Road");
    ClearSaveHeaderCache();
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(LiveStateBlock);
    // Marks spread over the whole block let the comparison after unpacking notice losses far from
    // the texts. The texts are copied in afterwards, or a mark could land inside them.
    for (size_t i = 0; i < sizeof SavePointImage; i += 4093) {
      reinterpret_cast<uint8_t*>(&SavePointImage)[i] = static_cast<uint8_t>(i / 4093 + 1);
    }
    std::strcpy(SavePointImage.gameSubtitle, "Chapter 2");
    std::strcpy(SavePointImage.savePointInfo.title, "The bridge");
    SavePointExists = 1;
    clock_.SetLocalTime(kTime);
    platform::headless::Reset();
    safetyWrites = 0;
  }
  void TearDown() override {
    SetSafetySaveWrittenHook(nullptr);
    SystemSave.confirmSaveLoad = 0;
    SavePointExists = 0;
    ClearSaveHeaderCache();
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }
  Bytes File(int slot) const {
    char name[16];
    SaveFileName(name, slot);
    std::ifstream in(game_.SavePath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void PutFile(int slot, const Bytes& bytes) {
    char name[16];
    SaveFileName(name, slot);
    game_.AddFile(std::string("SAVEDATA/") + name, bytes);
  }
  // The header as read from the file, the cache forgotten first.
  const SaveHeader* HeaderFromFile(int slot) {
    SaveHeaderCache[slot].loaded = 0;
    return GetSaveHeader(slot);
  }
  int32_t Var(int index) const {
    int32_t value = 0;
    ReadIntVar(LiveStateBlock.localVars, index, kVarBankA, &value);
    return value;
  }

  test::GameFolder game_;
  test::VirtualClock clock_;
};

TEST_F(SaveFiles, SavedHeaderHasItsLayoutAndTheBodyReadsBack) {
  ASSERT_EQ(SaveToSlot(3, false, false), 1);
  const Bytes file = File(3);
  ASSERT_GT(file.size(), 2024u);

  // Starts as zeros, so header bytes that are not set below must be zero in the file as well.
  Bytes expected(2024, 0);
  PutInt(expected, 0, 2024);
  PutInt(expected, 4, 10002);
  std::memcpy(expected.data() + 8, &kTime, 16);
  std::memcpy(expected.data() + 28, "Lantern Road", 12);
  std::memcpy(expected.data() + 156, "Chapter 2", 9);
  std::memcpy(expected.data() + 1056, &SavePointImage.savePointInfo, 808);
  PutInt(expected, 1992, 2024);
  PutInt(expected, 2012, 2024);
  PutInt(expected, 2016, 2570640);
  int32_t packed = 0;
  // The body opens with its own packed size, which has to equal both the rest of the file and the
  // header's copy at 2020. It is taken from the file because it depends on how well the data
  // packs.
  std::memcpy(&packed, file.data() + 2024, 4);
  EXPECT_EQ(static_cast<size_t>(packed), file.size() - 2024);
  PutInt(expected, 2020, packed);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 2024), expected);

  std::vector<uint8_t> body(sizeof(SaveStateBlock));
  ASSERT_TRUE(LoadSaveBody(body.data(), 3));
  EXPECT_EQ(std::memcmp(body.data(), &SavePointImage, body.size()), 0);
  const SaveHeader* header = HeaderFromFile(3);
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->savePointInfo.title, "The bridge");
  EXPECT_EQ(CheckSaveHeader(static_cast<int>(file.size()), file.data()), 1);
}

TEST_F(SaveFiles, HeadersAreAcceptedByCaptionSizesAndVersion) {
  ASSERT_EQ(SaveToSlot(0, false, false), 1);
  const Bytes good = File(0);
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    bool accepted;
  };
  // Each case changes one header field of a good file. Versions 10102 and 2 pass although saving
  // writes 10002, while 10003 is refused, and both header readers have to agree.
  for (const Case& c : {Case{"version 10102", 4, 10102, true}, Case{"version 2", 4, 2, true},
                        Case{"version 10003", 4, 10003, false}, Case{"header size", 0, 2020, false},
                        Case{"body size", 2016, 2570636, false}}) {
    Bytes file = good;
    PutInt(file, c.offset, c.value);
    PutFile(1, file);
    EXPECT_EQ(HeaderFromFile(1) != nullptr, c.accepted) << c.what;
    EXPECT_EQ(CheckSaveHeader(static_cast<int>(file.size()), file.data()), c.accepted ? 1 : 0)
        << c.what;
  }
  std::strcpy(Gameexe.program.caption, "Lantern Road 2");
  EXPECT_EQ(HeaderFromFile(0), nullptr);
  // A refused header must not count as loaded, or a later call could hand out the header of
  // another game.
  EXPECT_EQ(SaveHeaderCache[0].loaded, 0);
  EXPECT_EQ(GetSaveHeader(257), nullptr);
  EXPECT_EQ(GetSaveHeader(-1), nullptr);
}

TEST_F(SaveFiles, DamagedFilesAreFoundAndNeverUnpacked) {
  ASSERT_EQ(SaveToSlot(2, false, false), 1);
  const Bytes good = File(2);
  const int size = static_cast<int>(good.size());
  // CheckSaveHeader gives 2 for a header that is recognised but does not fit its file, and 0 for
  // one that is not accepted at all. Offset 2012 holds where the body starts, so the file size
  // there leaves no room for a body, and -5 lies before the file.
  Bytes longer = good;
  longer.push_back(0);
  Bytes bodyOutside = good;
  PutInt(bodyOutside, 2012, size);
  Bytes thumbnailOverBody = good;
  // A thumbnail length of 100 would claim bytes that the body, starting right behind the header at
  // 2024, already occupies.
  PutInt(thumbnailOverBody, 2008, 100);
  Bytes negativeBody = good;
  PutInt(negativeBody, 2012, -5);
  Bytes packedSizeLies = good;  // header and length agree, the packed data does not
  PutInt(packedSizeLies, 2024 + 4, 1000);

  // The first fill byte must still be 0xEE at the end: a refused body may not overwrite the
  // caller's buffer.
  std::vector<uint8_t> body(sizeof(SaveStateBlock), 0xEE);
  for (const Bytes& file : {Bytes(good.begin(), good.end() - 1), longer, bodyOutside,
                            thumbnailOverBody, negativeBody}) {
    EXPECT_EQ(CheckSaveHeader(static_cast<int>(file.size()), file.data()), 2);
    PutFile(2, file);
    EXPECT_FALSE(LoadSaveBody(body.data(), 2));
  }
  PutFile(2, packedSizeLies);
  EXPECT_FALSE(LoadSaveBody(body.data(), 2));
  PutFile(2, Bytes(good.begin(), good.begin() + 2000));
  EXPECT_EQ(HeaderFromFile(2), nullptr);
  // 2000 bytes cannot hold the 2024-byte header, so the result is 0 and not the 2 of a damaged
  // file.
  EXPECT_EQ(CheckSaveHeader(2000, good.data()), 0);
  EXPECT_EQ(body[0], 0xEE);
}

TEST_F(SaveFiles, NothingIsSavedWithoutASavePointOrWhenDeclined) {
  SavePointExists = 0;
  EXPECT_EQ(SaveToSlot(4, false, false), 0);
  EXPECT_FALSE(fs::exists(game_.SavePath("save004.sav")));

  SavePointExists = 1;
  ASSERT_EQ(SaveToSlot(4, false, true), 1);  // no confirmation option: no box
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  const Bytes first = File(4);
  // The box needs both this option and the third argument. The clock is moved below so that an
  // unwanted save would change the file's bytes.
  SystemSave.confirmSaveLoad = 1;
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  clock_.SetLocalTime({2025, 1, 0, 1, 0, 0, 0, 0});
  EXPECT_EQ(SaveToSlot(4, false, true), 0);
  EXPECT_EQ(File(4), first);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  const auto& box = platform::headless::MessageBoxes()[0];
  EXPECT_EQ(box.kind, platform::MessageBoxKind::kYesNo);
  EXPECT_EQ(box.captionSjis, Gameexe.init.texts.saveTitle);
  EXPECT_EQ(box.textSjis,
            std::string(Gameexe.init.texts.saveMess) + "\n\n" + Gameexe.init.texts.saveMess2);
  EXPECT_EQ(SaveToSlot(4, false, true), 1);  // answered yes
  EXPECT_NE(File(4), first);
}

TEST_F(SaveFiles, AFailedWriteKeepsTheOldSaveInFileAndCache) {
  ASSERT_EQ(SaveToSlot(5, false, false), 1);
  const Bytes first = File(5);
  clock_.SetLocalTime({2030, 1, 0, 1, 0, 0, 0, 0});
  DebugModeFlag = 1;
  DebugMsgRingInit();
  {
    // 1000 bytes do not even hold the header, so the write fails part-way. The year 2030 may then
    // appear neither in the file nor in the cached header.
    test::FileSizeLimit limit(1000);
    EXPECT_EQ(SaveToSlot(5, false, false), 0);
  }
  // The part-written copy is gone, and the log says that nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(game_.SavePath("save005_tmp.sav")));
  // The newest entry lies just before the write position. Adding the ring size before taking 1
  // away gives the last entry when the position is 0.
  const DebugMsgEntry& newest =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  EXPECT_STREQ(newest.message.Text(),
               "\x81\xA1\x82"
               "d\x82q\x82q\x81"
               "F\x83\x5A\x81\x5B\x83\x75");
  EXPECT_STREQ(newest.comment.Text(), "save005.sav");
  DebugMsgRingFree();
  DebugModeFlag = 0;
  EXPECT_EQ(File(5), first);
  ASSERT_NE(GetSaveHeader(5), nullptr);
  EXPECT_EQ(GetSaveHeader(5)->time.year, kTime.year);
}

TEST_F(SaveFiles, LinksInTheSaveFolderAreNeverWrittenThroughNorMadeWritable) {
  // Two read-only files outside the save folder, reached by a link at the safety write's
  // temporary name and by one named like a save.
  namespace fs = std::filesystem;
  const std::string outside = game_.PathOf("outside");
  fs::create_directories(outside);
  const Bytes secret = {'k', 'e', 'e', 'p'};
  std::string targets[2];
  for (int i = 0; i < 2; ++i) {
    targets[i] = outside + "/file" + std::to_string(i);
    std::ofstream(targets[i], std::ios::binary)
        .write(reinterpret_cast<const char*>(secret.data()),
               static_cast<std::streamsize>(secret.size()));
    // Read-only targets make both effects visible: changed contents and changed permissions.
    fs::permissions(targets[i], fs::perms::owner_read);
  }
  fs::create_symlink(targets[0], game_.SavePath("save001_tmp.sav"));
  fs::create_symlink(targets[1], game_.SavePath("save200.sav"));

  EXPECT_EQ(ClearReadOnlyInFolder(fs::path(game_.SavePath("x")).parent_path().c_str()), 0);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  for (const std::string& target : targets) {
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), secret) << target;
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read) << target;
  }
  // symlink_status looks at the entry itself. A link moved into place as the save would go
  // unnoticed with status, which follows it.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game_.SavePath("save001.sav"))));
  EXPECT_EQ(HeaderFromFile(1)->time.year, kTime.year);
  for (const std::string& target : targets) fs::permissions(target, fs::perms::owner_all);
}

TEST_F(SaveFiles, HeaderEditsWriteOnlyChangesAndKeepTheFileTimes) {
  ASSERT_EQ(SaveToSlot(6, false, false), 1);
  const platform::FileTime old = 130000000000000000ull;  // a date in 2012
  // With an old time on the file, a rewrite that failed to put the times back would show.
  ASSERT_EQ(SaveFolderSetFileTimes("save006.sav", nullptr, &old, &old), 1);
  const auto modified = fs::last_write_time(game_.SavePath("save006.sav"));
  SetSafetySaveWrittenHook(CountSafetyWrite);

  EXPECT_TRUE(SetSaveTitle2(6, "Second"));
  EXPECT_EQ(safetyWrites, 1);
  EXPECT_TRUE(SetSaveTitle2(6, "Second"));
  EXPECT_TRUE(SetSaveTitle1(6, nullptr));  // null is empty, as stored
  EXPECT_EQ(safetyWrites, 1);
  EXPECT_EQ(fs::last_write_time(game_.SavePath("save006.sav")), modified);

  const int values[3] = {7, -1, 9};
  // Storing the same values twice costs one write, so the count goes from 1 to 2. Null later
  // clears the stored values, which is a change and makes the third write.
  EXPECT_TRUE(SetSaveUserValues(values, 3, 6));
  EXPECT_TRUE(SetSaveUserValues(values, 3, 6));
  EXPECT_EQ(safetyWrites, 2);
  const SaveHeader* header = HeaderFromFile(6);
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->titles[1], "Second");
  int read[40] = {};
  EXPECT_TRUE(GetSaveUserValues(read, 40, 6));
  EXPECT_EQ(read[0], 7);
  EXPECT_EQ(read[2], 9);
  EXPECT_EQ(read[32], 0);
  EXPECT_TRUE(SetSaveUserValues(nullptr, 100, 6));
  EXPECT_TRUE(GetSaveUserValues(read, 2, 6));
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(safetyWrites, 3);
  // An edit rewrites the file, so the body behind the header has to survive it.
  std::vector<uint8_t> body(sizeof(SaveStateBlock));
  EXPECT_TRUE(LoadSaveBody(body.data(), 6));

  EXPECT_FALSE(SetSaveTitle3(7, "none"));
  EXPECT_FALSE(GetSaveUserValues(read, 0, 6));
}

TEST_F(SaveFiles, CopySwapAndDeleteKeepTheCacheWithTheFiles) {
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  const Bytes original = File(1);
  // The copy's counter is one above its source's, in the cache and in the file, while the source
  // keeps 0. It later decides the order of two saves with equal times.
  CopySaveSlot(1, 2);
  ASSERT_NE(GetSaveHeader(2), nullptr);
  EXPECT_EQ(GetSaveHeader(2)->copyCounter, 1);
  EXPECT_EQ(HeaderFromFile(2)->copyCounter, 1);
  EXPECT_EQ(GetSaveHeader(1)->copyCounter, 0);

  CopySaveSlot(9, 2);  // no source: the target stays
  EXPECT_NE(HeaderFromFile(2), nullptr);

  // Slot 8 is empty, so the swap works as a move: slot 2 loses its file, and the counter stays 1
  // because a swap is not a copy.
  SwapSaveSlots(2, 8);
  EXPECT_EQ(GetSaveHeader(2), nullptr);
  EXPECT_FALSE(fs::exists(game_.SavePath("save002.sav")));
  ASSERT_NE(GetSaveHeader(8), nullptr);
  EXPECT_EQ(GetSaveHeader(8)->copyCounter, 1);

  SwapSaveSlots(1, 8);
  EXPECT_EQ(GetSaveHeader(1)->copyCounter, 1);
  EXPECT_EQ(HeaderFromFile(1)->copyCounter, 1);
  EXPECT_EQ(File(8), original);

  DeleteSaveSlot(8);
  EXPECT_EQ(GetSaveHeader(8), nullptr);
  EXPECT_FALSE(fs::exists(game_.SavePath("save008.sav")));
}

TEST_F(SaveFiles, SaveTimesCompareFieldByFieldThenByCopyCounter) {
  const platform::LocalTime base{2024, 5, 1, 10, 12, 0, 0, 0};
  struct Case {
    platform::LocalTime candidate;
    int bestCounter;
    int candidateCounter;
    int newer;
  };
  // April 30 at 23:00 is older than May 10 at 12:00 because the month decides before day and hour.
  // With equal times the smaller copy counter is newer, so 1 beats 2, and equal counters give 0.
  for (const Case& c : {
           Case{{2025, 1, 1, 1, 0, 0, 0, 0}, 0, 0, 1},
           Case{{2024, 4, 1, 30, 23, 0, 0, 0}, 0, 0, 0},
           Case{{2024, 5, 6, 10, 12, 0, 0, 0}, 0, 0, 0},  // day of the week is not compared
           Case{{2024, 5, 1, 10, 12, 0, 0, 1}, 0, 0, 1},
           Case{{2024, 5, 1, 10, 12, 0, 0, 0}, 2, 1, 1},
           Case{{2024, 5, 1, 10, 12, 0, 0, 0}, 1, 1, 0},
           Case{{2024, 5, 1, 10, 12, 0, 0, 0}, 0, 1, 0},
       }) {
    EXPECT_EQ(CompareSaveTime(base, c.bestCounter, c.candidate, c.candidateCounter), c.newer)
        << c.candidate.day << " " << c.candidate.milliseconds << " " << c.candidateCounter;
  }
}

TEST_F(SaveFiles, SlotsAreListedNewestFirst) {
  // The value 77 shows which variables a listing leaves alone: asked for 3 when there are no
  // saves, it writes -1 to 100 through 102 and stops before 103.
  for (int i = 0; i < 20; ++i) WriteIntVar(LiveStateBlock.localVars, 77, 100 + i, kVarBankA);
  EXPECT_EQ(FindNewestSaveSlot(true), -1);
  EXPECT_EQ(ListSaveSlotsByTime(kVarBankA, 100, 3, true), 0);
  EXPECT_EQ(Var(100), -1);
  EXPECT_EQ(Var(102), -1);
  EXPECT_EQ(Var(103), 77);

  // Slot 10, the quick-save slot, takes part only when the flag is true. The order is then 10, 7,
  // 1, 4: slot 1 has the same time as 7 but a copy counter of 1. Asked for 6, the listing returns
  // 4 and fills the remaining two variables with -1.
  Gameexe.program.saveCnt = 10;
  Gameexe.program.quickSaveSlot = 10;
  clock_.SetLocalTime({2024, 1, 1, 1, 0, 0, 0, 0});
  ASSERT_EQ(SaveToSlot(4, false, false), 1);
  clock_.SetLocalTime({2024, 1, 1, 2, 0, 0, 0, 0});
  ASSERT_EQ(SaveToSlot(7, false, false), 1);
  clock_.SetLocalTime({2024, 1, 1, 3, 0, 0, 0, 0});
  ASSERT_EQ(SaveToSlot(10, false, false), 1);  // the quick-save slot
  CopySaveSlot(7, 1);                          // same time, a higher copy counter: older

  EXPECT_EQ(FindNewestSaveSlot(false), 7);
  EXPECT_EQ(FindNewestSaveSlot(true), 10);
  EXPECT_EQ(ListSaveSlotsByTime(kVarBankA, 100, 6, true), 4);
  const int expected[6] = {10, 7, 1, 4, -1, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Var(100 + i), expected[i]) << i;
  EXPECT_EQ(ListSaveSlotsByTime(kVarBankA, 100, 2, false), 2);
  EXPECT_EQ(Var(100), 7);
  EXPECT_EQ(Var(101), 1);
  EXPECT_EQ(Var(102), 1);  // beyond count: untouched
}

}  // namespace
}  // namespace sf
