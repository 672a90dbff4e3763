/*
 * Checks how file sets are loaded, found by name, and asked for the file that a script variable or
 * a setting selects. Load puts the bytes of a set file into the game folder and loads them; Picked
 * reads back the chosen name. The engine hooks, the configured file name and the debug flag are
 * globals, so SetUp and TearDown put them into a known state around a test.
 */
#include "graphics/file_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/file_set_writer.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

using test::FileSetSpec;

// Variable A[i] for the selectors; bank A holds 2000 values.
std::map<int, int> VarA;
int Setting2 = 0;

class FileSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.UseAsDataFolder();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    VarA.clear();
    FileSetEngine.readIntVar = [](int bank, int index, int* value) {
      *value = bank == 0 && index >= 0 && index < 2000 ? VarA[index] : 0;
      return bank == 0 && index >= 0 && index < 2000;
    };
    // Other setting numbers give -7, which would select the first file as other negative values
    // do, so the expected a1 proves that setting 2 was asked for.
    FileSetEngine.generalSetting = [](int which) { return which == 2 ? Setting2 : -7; };
  }
  void TearDown() override {
    FileSetFree();
    ResetFileSetHooks();
    Gameexe.program.fileSetFileName[0] = '\0';
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
  }

  void Load(const std::vector<uint8_t>& file) {
    folder_.AddFile("DAT/sets.dat", file);
    StrCopy(Gameexe.program.fileSetFileName, "sets.dat", kDataFileNameSize);
    FileSetLoad();
  }

  static std::string Picked(int set) {
    char name[64] = "";
    return FileSetGetFileName(set, name, sizeof name) ? name : "(none)";
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

// A set's position here is the number the lookups return. The last entry equals the first once
// names are upper-cased, which makes it the duplicate.
const std::vector<FileSetSpec> kSets = {
    {"BG_ROOM", kFileSetBackground, 0, 5, {"room_day", "room_eve", "room_night"}},
    {"ch_a", kFileSetObject, -2, 0, {"a0", "a1"}},
    {"FAR", kFileSetObject, 0, 2000, {"far0", "far1"}},
    {"EMPTY", kFileSetObject, 0, 1, {}},
    {"bg_room", kFileSetObject, 0, 1, {"second"}},
};

TEST_F(FileSetTest, NamesFindTheirSetAndTheSelectorPicksTheFile) {
  Load(test::FileSetFile(kSets));
  EXPECT_EQ(FileSetFind("bg_room.g00", kFileSetBackground), 0);
  EXPECT_EQ(FileSetFind("Ch_A", kFileSetObject), 1) << "names are upper-cased when loaded";
  // Selector values are held to the file list: with three files, -4 gives index 0 and 9 gives
  // index 2.
  for (const auto& [value, file] : std::vector<std::pair<int, std::string>>{
           {-4, "room_day"}, {1, "room_eve"}, {9, "room_night"}}) {
    VarA[5] = value;
    EXPECT_EQ(Picked(0), file) << value;
  }
  Setting2 = 1;
  EXPECT_EQ(Picked(1), "a1");
  Setting2 = 0;
  EXPECT_EQ(Picked(1), "a0");
  // The map does hold a 1 at 2000, but the hook refuses that index; without its range check far1
  // would be picked.
  VarA[2000] = 1;
  EXPECT_EQ(Picked(2), "far0") << "an index outside the bank reads 0";
  int index = -5;
  EXPECT_EQ(FileSetSelectIndex(3, &index), 0) << "a set without files picks nothing";
  EXPECT_EQ(Picked(3), "(none)");
  EXPECT_EQ(FileSetSelectIndex(5, &index), 0);
  char small[5];
  VarA[5] = 0;
  EXPECT_EQ(FileSetGetFileName(0, small, sizeof small), 1);
  EXPECT_STREQ(small, "room");
}

TEST_F(FileSetTest, TheFirstSetOfANameWinsAndAWrongLoadTypeIsShownOnlyInDebugMode) {
  Load(test::FileSetFile(kSets));
  // The search ends at set 0, whose load type is background, so the object set of the same name at
  // position 4 is not tried.
  EXPECT_EQ(FileSetFind("bg_room", kFileSetObject), -1) << "the later BG_ROOM is never found";
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  DebugModeFlag = 1;
  EXPECT_EQ(FileSetFind("bg_room.png", kFileSetObject), -1);
  EXPECT_EQ(FileSetFind("bg\\bg_room", kFileSetBackground), -1) << "the folder part stays";
  const auto& boxes = platform::headless::MessageBoxes();
  // One box for the two lookups in debug mode: the wrong load type reports itself, the unknown
  // name does not.
  ASSERT_EQ(boxes.size(), 1u);
  const std::string text = boxes[0].textSjis;
  EXPECT_NE(text.find("\x81@BG_ROOM\n\n\x94w\x8Ci\x97p"), std::string::npos) << text;
  EXPECT_NE(text.find("\x81\x41\x83I\x83u\x83W\x83\x46\x83N\x83g\x82\xC9"), std::string::npos);
}

TEST_F(FileSetTest, BadFilesGiveNoSetsAndAMissingFileShowsItsBoxOutsideDebugMode) {
  std::vector<uint8_t> wrongMagic = test::FileSetFile(kSets);
  wrongMagic[3] = 'x';
  std::vector<uint8_t> tooMany = test::FileSetFile(kSets);
  tooMany[20] = 200;
  std::vector<uint8_t> cut = test::FileSetFile(kSets);
  cut.resize(cut.size() - 10);
  for (const auto& file : {wrongMagic, tooMany, cut}) {
    FileSetFree();
    Load(file);
    EXPECT_EQ(FileSetFind("BG_ROOM", kFileSetBackground), -1);
  }

  StrCopy(Gameexe.program.fileSetFileName, "gone.dat", kDataFileNameSize);
  FileSetLoad();
  DebugModeFlag = 1;
  FileSetLoad();
  // The load outside debug mode accounts for the one box; repeating it in debug mode adds none.
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
  char name[kPathSize] = "";
  EXPECT_EQ(FileSetCheckFile(name), 0);
  EXPECT_STREQ(name, "gone.dat");
}

}  // namespace
}  // namespace sf
