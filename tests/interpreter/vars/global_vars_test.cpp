/*
 * Checks the global variables that outlive a single game: banks G and Z, the names and the M
 * strings, and the save file that carries them. The fixture gives each test its own save folder,
 * sets a few configured start values and initialises the live variables from them. ReleaseAndInit
 * then plays a whole cycle of write, release, initialise and read. Since initialising brings back
 * the configured values, anything else found afterwards must have come from the file.
 */
#include "interpreter/vars/global_vars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class GlobalSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    GameexeRebuild(Gameexe.init);
    Gameexe.init.initVarValues[6][10] = 5;     // G[10]
    Gameexe.init.initVarValues[7][1999] = -3;  // Z[1999]
    StrDupToBlock(Gameexe.init.initStrValues[kInitStrBankM][4], "first text", "INI_M");
    std::memset(&LiveGlobalVars, 0, sizeof LiveGlobalVars);
    SaveEnabledFlag = 1;
    // Comes last because it copies the configured values set above into the live variables.
    InitGlobalVars();
  }
  void TearDown() override {
    FreeMStrVars();
    for (MemBlock& block : Gameexe.init.initStrValues[kInitStrBankM]) MemFree(block);
    GameexeRebuild(Gameexe.init);
    SaveEnabledFlag = 0;
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }
  Bytes File() const {
    std::ifstream in(game_.SavePath("save999.sav"), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A string without a handle was never set and reads as an empty text.
  static std::string M(int index) {
    return MStrVars[index].handle != 0 ? MStrVars[index].As<const char>() : "";
  }
  // A release and the initialisation after it, as every load and restart makes them.
  static void ReleaseAndInit() {
    // The order matters: the file must be written while the M strings still exist, and the start
    // values must be in place before the read, so that a refused file leaves them standing.
    WriteGlobalSave();
    FreeMStrVars();
    InitGlobalVars();
    ReadGlobalSave();
  }

  test::GameFolder game_;
  test::VirtualClock clock_;
};

TEST_F(GlobalSave, StartsFromTheConfiguredValues) {
  EXPECT_EQ(LiveGlobalVars.bankG[10], 5);
  EXPECT_EQ(LiveGlobalVars.bankZ[1999], -3);
  EXPECT_EQ(M(4), "first text");
  EXPECT_EQ(MStrVars[3].handle, 0u);
}

TEST_F(GlobalSave, RoundTripKeepsGZNamesAndMAcrossALoad) {
  LiveGlobalVars.bankG[10] = 77;
  LiveGlobalVars.bankZ[0] = 123456;
  std::strcpy(LiveGlobalVars.names[701], "Name");
  WriteStrVar(4, "changed", kVarBankM);
  WriteStrVar(1999, "last", kVarBankM);
  ReleaseAndInit();
  EXPECT_EQ(LiveGlobalVars.bankG[10], 77);
  EXPECT_EQ(LiveGlobalVars.bankZ[0], 123456);
  EXPECT_STREQ(LiveGlobalVars.names[701], "Name");
  EXPECT_EQ(M(4), "changed");
  EXPECT_EQ(M(1999), "last");

  const Bytes file = File();
  ASSERT_GT(file.size(), 164u);
  int32_t ints[3];
  // The three ints at 152 end at byte 164, where the header ends. They are the offset of the body,
  // its unpacked size and its packed size, which is the rest of the file.
  std::memcpy(ints, file.data() + 152, sizeof ints);
  EXPECT_EQ(ints[0], 164);
  EXPECT_EQ(ints[1], 51296);
  EXPECT_EQ(static_cast<size_t>(ints[2]), file.size() - 164);
  int32_t head[2];
  std::memcpy(head, file.data(), sizeof head);
  EXPECT_EQ(head[0], 164);
  EXPECT_EQ(head[1], 10002);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 24)), "VYK_GLOBAL_SAVE");
}

TEST_F(GlobalSave, ForeignOrDamagedFilesAreIgnored) {
  LiveGlobalVars.bankG[10] = 77;
  WriteGlobalSave();
  const Bytes good = File();
  struct Case {
    const char* what;
    size_t offset;
    Bytes bytes;
  };
  // Each case overwrites bytes of a good file. Numbers are stored low byte first, so 0x13 turns
  // version 10002 (0x2712) into 10003, and 0x61 turns the raw size 51296 (0xC860) into 51297.
  for (const Case& c :
       {Case{"tag", 24, {'X'}}, Case{"header size", 0, {165}}, Case{"raw size", 156, {0x61}},
        Case{"version", 4, {0x13}}, Case{"body offset", 152, {0xFF, 0xFF, 0, 0}},
        Case{"packed body", 168, {0x00, 0x01}}}) {
    Bytes file = good;
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.offset));
    game_.AddFile("SAVEDATA/save999.sav", file);
    // Brings G[10] back to 5, so the 77 of the file would show if the damaged copy were accepted.
    InitGlobalVars();
    ReadGlobalSave();
    EXPECT_EQ(LiveGlobalVars.bankG[10], 5) << c.what;
  }
  // Ten bytes fewer leave the body shorter than the packed size in the header says.
  game_.AddFile("SAVEDATA/save999.sav", Bytes(good.begin(), good.end() - 10));
  InitGlobalVars();
  ReadGlobalSave();
  EXPECT_EQ(LiveGlobalVars.bankG[10], 5);
}

TEST_F(GlobalSave, MStringsStopBeforeTheOneThatReachesTheLimit) {
  const std::string text(99, 'm');  // 100 bytes with its NUL
  for (int i = 0; i < 101; ++i) WriteStrVar(i, text.c_str(), kVarBankM);
  ReleaseAndInit();
  // Strings 0 to 98 take 99 * 100 = 9,900 bytes. The next would fill exactly 10,000 and is already
  // left out.
  EXPECT_EQ(M(98), text);
  EXPECT_EQ(M(99), "");  // its NUL would be byte 10,000
  EXPECT_EQ(M(100), "");
}

TEST_F(GlobalSave, NothingIsWrittenOrReadWhileSavingIsDisabled) {
  LiveGlobalVars.bankG[10] = 77;
  WriteGlobalSave();
  SaveEnabledFlag = 0;
  LiveGlobalVars.bankG[10] = 88;
  // With saving disabled the 88 is not written and the file is not read, so the configured 5
  // remains. The 77 read at the end shows that the file was left as it was.
  ReleaseAndInit();
  EXPECT_EQ(LiveGlobalVars.bankG[10], 5);
  SaveEnabledFlag = 1;
  ReadGlobalSave();
  EXPECT_EQ(LiveGlobalVars.bankG[10], 77);
}

}  // namespace
}  // namespace sf
