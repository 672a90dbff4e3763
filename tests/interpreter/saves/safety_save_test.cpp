/*
 * Tests writing a save file through a temporary copy that is read back before it takes the final
 * name, the single retry after a failure, and the growing buffer that collects save bytes. A hook
 * called once the temporary file is written lets a test damage it. The hook and SaveBuilder are
 * global, so TearDown removes the one and frees the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/folders.h"
#include "interpreter/saves/save_files.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

int writtenHookCalls = 0;
int failingHookCalls = 0;

// Damages the temporary file after it was written, as a disk returning other bytes would.
void CorruptTmpFile(const char* tmpPath) {
  // The call is counted before the comparison, so the first failingHookCalls writes are damaged:
  // with 1, the first copy is spoiled and the retry is left alone.
  ++writtenHookCalls;
  if (writtenHookCalls > failingHookCalls) return;
  // Opening with in keeps the existing bytes. The X then replaces the first of them, so the length
  // stays right and only comparing contents finds the damage.
  std::ofstream out(platform::ResolvePath(tmpPath), std::ios::binary | std::ios::in);
  out.put('X');
}

class SafetySave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    writtenHookCalls = 0;
    failingHookCalls = 0;
  }
  void TearDown() override {
    SetSafetySaveWrittenHook(nullptr);
    FreeSaveBytes();
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }
  std::string Contents(std::string_view name) const {
    std::ifstream in(game_.SavePath(name), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(std::string_view name) const { return fs::exists(game_.SavePath(name)); }

  test::GameFolder game_;
  test::VirtualClock clock_;
};

TEST_F(SafetySave, WritesThroughATemporaryFileThatIsGoneAfterwards) {
  struct Case {
    const char* name;
    const char* tmp;
  };
  // The _tmp goes before the last dot, as in a.b_tmp.dat, or at the end of a name without one. A
  // stale file under that name must neither block the save nor survive it.
  for (const Case& c : {Case{"save001.sav", "save001_tmp.sav"}, Case{"read.sav", "read_tmp.sav"},
                        Case{"a.b.dat", "a.b_tmp.dat"}, Case{"noext", "noext_tmp"}}) {
    game_.AddFile(std::string("SAVEDATA/") + c.tmp, "stale");
    EXPECT_TRUE(SafetySaveFile(c.name, "fresh bytes", 11)) << c.name;
    EXPECT_EQ(Contents(c.name), "fresh bytes") << c.name;
    EXPECT_FALSE(Exists(c.tmp)) << c.name;
  }
}

TEST_F(SafetySave, ReplacesAnExistingFileWhole) {
  game_.AddFile("SAVEDATA/save002.sav", std::string(5000, 'o'));
  EXPECT_TRUE(SafetySaveFile("save002.sav", "new", 3));
  EXPECT_EQ(Contents("save002.sav"), "new");
}

TEST_F(SafetySave, AReadBackThatDiffersKeepsTheOldFile) {
  game_.AddFile("SAVEDATA/save003.sav", "old save");
  failingHookCalls = 1;
  SetSafetySaveWrittenHook(CorruptTmpFile);
  EXPECT_FALSE(SafetySaveFile("save003.sav", "new save", 8));
  EXPECT_EQ(Contents("save003.sav"), "old save");
}

TEST_F(SafetySave, AFullDiskKeepsTheOldFile) {
  game_.AddFile("SAVEDATA/save004.sav", "old save");
  const std::string big(64 * 1024, 'n');
  {
    // The data exceeds 1024 bytes on both attempts. The limit ends with this scope, before the old
    // file is read.
    test::FileSizeLimit limit(1024);
    EXPECT_FALSE(SafetySaveFileRetry("save004.sav", big.data(), static_cast<int>(big.size())));
  }
  EXPECT_EQ(Contents("save004.sav"), "old save");
}

TEST_F(SafetySave, RetriesOnceAfterHalfASecond) {
  SetSafetySaveWrittenHook(CorruptTmpFile);
  failingHookCalls = 1;
  // One spoiled write gives two hook calls, 500 ms apart on the virtual clock. With two spoiled
  // writes there is no third attempt, and the earlier data stays.
  const uint32_t start = clock_.Now();
  EXPECT_TRUE(SafetySaveFileRetry("save005.sav", "data", 4));
  EXPECT_EQ(writtenHookCalls, 2);
  EXPECT_EQ(clock_.Now() - start, 500u);
  EXPECT_EQ(Contents("save005.sav"), "data");

  writtenHookCalls = 0;
  failingHookCalls = 2;
  EXPECT_FALSE(SafetySaveFileRetry("save005.sav", "more", 4));
  EXPECT_EQ(writtenHookCalls, 2);
  EXPECT_EQ(Contents("save005.sav"), "data");
}

TEST_F(SafetySave, RefusesMissingNameOrData) {
  EXPECT_FALSE(SafetySaveFile(nullptr, "x", 1));
  EXPECT_FALSE(SafetySaveFile("save006.sav", nullptr, 1));
  EXPECT_FALSE(SafetySaveFile("save006.sav", "x", -1));
  EXPECT_FALSE(Exists("save006.sav"));
}

TEST_F(SafetySave, BuilderGrowsByTheAppendAndOneMegabyte) {
  constexpr int kStep = 1024 * 1024;
  // Having nothing to append counts as success and allocates no block.
  EXPECT_TRUE(AppendSaveBytes(nullptr, 10));
  EXPECT_TRUE(AppendSaveBytes("abc", 0));
  EXPECT_EQ(SaveBuilder.block.handle, 0u);

  const std::string first(100, 'a');
  ASSERT_TRUE(AppendSaveBytes(first.data(), 100));
  EXPECT_EQ(SaveBuilder.capacity, 100 + kStep);
  const std::string fill(kStep - 1, 'b');
  // This brings the used size to 1048675, one below the capacity of 1048676. The next byte would
  // make them equal, and at that point the capacity grows by 1 + 1048576.
  ASSERT_TRUE(AppendSaveBytes(fill.data(), static_cast<int>(fill.size())));
  EXPECT_EQ(SaveBuilder.capacity, 100 + kStep);
  ASSERT_TRUE(AppendSaveBytes("c", 1));  // the block would be exactly full: it grows
  EXPECT_EQ(SaveBuilder.capacity, 100 + kStep + 1 + kStep);
  EXPECT_EQ(SaveBuilder.used, kStep + 100);
  // The two b were written before the growth and the c after it, so the old contents were carried
  // over.
  EXPECT_EQ(std::string(SaveBuilder.block.As<char>() + kStep + 97, 3), "bbc");
  EXPECT_EQ(SaveBuilder.block.As<char>()[0], 'a');

  FreeSaveBytes();
  EXPECT_EQ(SaveBuilder.used, 0);
  EXPECT_EQ(SaveBuilder.block.handle, 0u);
}

}  // namespace
}  // namespace sf
