/*
 * Checks the registry store, a text file named registry.txt in a folder that RegistryFolder
 * reports. The fixture points that folder into a temporary game folder, so its tests write, read
 * back and damage a store of their own. The later tests do without the fixture: they change
 * environment variables to see where the store goes by default, then plant abandoned stores and
 * temporary files to see which ones the cleanup takes. The folder setting outlives a call, so
 * whoever sets it resets it.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/game_folder.h"

namespace sf::platform {
namespace {

const char kKey[] = "Software\\Maker\\Game";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryFolder(folder_.PathOf("config/sunfable")); }
  void TearDown() override { SetRegistryFolder(""); }

  test::GameFolder folder_;
};

TEST_F(RegistryTest, ValuesRoundTripExactly) {
  // The text holds the characters that have a meaning in the store's own lines, such as the equals
  // sign, percent, brackets, semicolon and line ends, so it survives only if they are escaped.
  const std::string kText = "\x95\x5c\x8e\xa6 a=b%c[d]\n;e\r\t";  // 表示 and every special byte
  ASSERT_TRUE(RegistryWriteString(kKey, "Folder", kText));
  ASSERT_TRUE(RegistryWriteString(kKey, "", "default"));
  // Value names need the same escaping as the text, since an equals sign or bracket in a name
  // would otherwise change how its line is read.
  ASSERT_TRUE(RegistryWriteString(kKey, "[=;%\x95\x5c", "odd name"));
  ASSERT_TRUE(RegistryWriteInt(kKey, "Zero", 0));
  ASSERT_TRUE(RegistryWriteInt(kKey, "Max", 0xFFFFFFFFu));
  std::string text;
  // Starts at 1 so that reading back the stored 0 shows the variable was really written.
  uint32_t number = 1;
  // Key paths and value names match whatever the case of their ASCII letters.
  EXPECT_TRUE(RegistryReadString("SOFTWARE\\maker\\GAME", "folder", &text));
  EXPECT_EQ(text, kText);
  EXPECT_TRUE(RegistryReadString(kKey, "", &text));
  EXPECT_EQ(text, "default");
  EXPECT_TRUE(RegistryReadString(kKey, "[=;%\x95\x5c", &text));
  EXPECT_EQ(text, "odd name");
  EXPECT_TRUE(RegistryReadInt(kKey, "ZERO", &number));
  EXPECT_EQ(number, 0u);
  EXPECT_TRUE(RegistryReadInt(kKey, "max", &number));
  EXPECT_EQ(number, 0xFFFFFFFFu);

  // A value keeps one type: writing the other type replaces it.
  EXPECT_FALSE(RegistryReadInt(kKey, "Folder", &number));
  // FOLDER and Folder name the same value, so this number takes the place of the text written
  // above.
  ASSERT_TRUE(RegistryWriteInt(kKey, "FOLDER", 7));
  EXPECT_FALSE(RegistryReadString(kKey, "Folder", &text));
  EXPECT_TRUE(RegistryReadInt(kKey, "Folder", &number));
  EXPECT_EQ(number, 7u);
}

TEST_F(RegistryTest, KeysAndValuesThatAreMissing) {
  std::string text = "kept";
  uint32_t number = 5;
  EXPECT_FALSE(RegistryKeyExists(kKey));
  EXPECT_FALSE(RegistryValueExists(kKey, "Name"));
  EXPECT_FALSE(RegistryReadString(kKey, "Name", &text));
  EXPECT_FALSE(RegistryReadInt(kKey, "Name", &number));
  // A failed read leaves the caller's variable as it was, so callers can preset a default.
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(number, 5u);

  ASSERT_TRUE(RegistryWriteString(kKey, "Name", "x"));
  // Writing a value creates the keys above it too, and leading, doubled or trailing backslashes in
  // a path do not matter.
  for (const char* path :
       {"Software\\Maker\\Game", "software\\maker", "SOFTWARE", "\\Software\\\\Maker\\"}) {
    EXPECT_TRUE(RegistryKeyExists(path)) << path;
  }
  // A part of a key's name is no key, nor is an empty path.
  for (const char* path : {"Software\\Mak", "Software\\Maker\\Game\\Sub", "Other", ""}) {
    EXPECT_FALSE(RegistryKeyExists(path)) << path;
  }
  EXPECT_TRUE(RegistryValueExists(kKey, "NAME"));
  EXPECT_FALSE(RegistryValueExists(kKey, "Other"));
  // A value belongs to its own key and is not found through the parent.
  EXPECT_FALSE(RegistryValueExists("Software\\Maker", "Name"));

  EXPECT_TRUE(RegistryCreateKey("Software\\Maker\\Empty"));
  EXPECT_TRUE(RegistryKeyExists("software\\maker\\empty"));
  // A key that was only created has no default value yet.
  EXPECT_FALSE(RegistryValueExists("Software\\Maker\\Empty", ""));

  // A path without any key name is refused, whether it is empty or only backslashes.
  EXPECT_FALSE(RegistryWriteString("", "Name", "x"));
  EXPECT_FALSE(RegistryWriteInt("\\\\", "Name", 1));
  EXPECT_FALSE(RegistryCreateKey(""));
}

TEST_F(RegistryTest, ShiftJisKeyNamesAreNotSplitAtTheirSecondByte) {
  const std::string kHyou = "Software\\\x95\x5c";  // 表 ends in the byte of a backslash
  ASSERT_TRUE(RegistryWriteInt(kHyou, "Value", 1));
  EXPECT_TRUE(RegistryKeyExists(kHyou));
  // Splitting at every 0x5C byte would have made this key from the first half of the character.
  EXPECT_FALSE(RegistryKeyExists("Software\\\x95"));
  EXPECT_TRUE(RegistryValueExists(kHyou, "value"));
}

TEST_F(RegistryTest, DamagedLinesOfTheStoreAreSkipped) {
  // Numbers are decimal and must fit 32 bits: 4294967296 is one more than the largest. The empty
  // key name ends the section before it, so Lost must not land in Software\Maker\Game.
  const std::string kStore =
      "; sunfable registry\n"
      "Orphan=sz:no key above\n"
      "[Software\\Maker\\Game]\n"
      "Good=sz:%82%A0ok\n"
      "NoEquals\n"
      "BadType=qword:1\n"
      "BadNumber=dword:12x\n"
      "TooBig=dword:4294967296\n"
      "Number=dword:42\n"
      "[]\n"
      "Lost=sz:under an empty key\n";
  ASSERT_TRUE(CreateFolders(RegistryFolder()));
  ASSERT_TRUE(WriteWholeFile(RegistryFolder() + "/registry.txt", kStore.data(), kStore.size()));
  std::string text;
  uint32_t number = 0;
  EXPECT_TRUE(RegistryReadString(kKey, "Good", &text));
  EXPECT_EQ(text, "\x82\xa0ok");
  EXPECT_TRUE(RegistryReadInt(kKey, "Number", &number));
  EXPECT_EQ(number, 42u);
  for (const char* name : {"Orphan", "NoEquals", "BadType", "BadNumber", "TooBig", "Lost"}) {
    EXPECT_FALSE(RegistryValueExists(kKey, name)) << name;
  }
  // A change made to a damaged store must still keep the good lines that were read from it.
  ASSERT_TRUE(RegistryWriteInt(kKey, "Added", 1));
  EXPECT_TRUE(RegistryReadString(kKey, "Good", &text));
  EXPECT_EQ(text, "\x82\xa0ok");
}

// A full disk refuses a change: it is reported, the file stays whole as it was, no temporary file
// is left beside it, and what reads see is the file's, not the change that was not stored.
TEST_F(RegistryTest, AWriteTheDiskRefusesLeavesTheStoreAsItWas) {
  ASSERT_TRUE(RegistryWriteString(kKey, "Name", "old"));
  const std::string file = RegistryFolder() + "/registry.txt";
  const auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = contents();
  {
    // The limit is the file's present size, so a store that grows by even one byte cannot be
    // written. Each of the three changes below makes it longer.
    test::FileSizeLimit limit(before.size());
    EXPECT_FALSE(RegistryWriteString(kKey, "Name", std::string(before.size(), 'n')));
    EXPECT_FALSE(RegistryWriteInt(kKey, "Added", 7));
    EXPECT_FALSE(RegistryCreateKey("Software\\Other"));
  }
  EXPECT_EQ(contents(), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(RegistryFolder())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"registry.lock", "registry.txt"}));
  std::string text;
  EXPECT_TRUE(RegistryReadString(kKey, "Name", &text));
  EXPECT_EQ(text, "old");
  EXPECT_FALSE(RegistryValueExists(kKey, "Added"));
  EXPECT_FALSE(RegistryKeyExists("Software\\Other"));

  // With room again the next change is stored.
  ASSERT_TRUE(RegistryWriteInt(kKey, "Added", 7));
  EXPECT_TRUE(RegistryReadString(kKey, "Name", &text));
  EXPECT_EQ(text, "old");
}

// Sets an environment variable, or removes it when value is null, and puts the earlier state back
// at the end of the scope. An unset variable is remembered apart from an empty one, so it ends up
// unset again.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before the change, because setenv and unsetenv may invalidate the pointer getenv
    // returned.
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive the object; string literals do.
  const char* name_;
  bool had_;
  std::string old_;
};

// The store's place depends on the tests' own switch and the configuration home, never on the
// back end: a headless run on a player's machine keeps its settings like a windowed one.
TEST(RegistryFolder, FollowsTheTestSwitchAndTheConfigurationHome) {
  // Read before the switch is removed below. The folder must exist, and the last part of its path
  // must start with the prefix.
  std::string temporary = RegistryFolder();
  EXPECT_EQ(GetPathKind(temporary), PathKind::kFolder);
  EXPECT_EQ(temporary.find("sunfable-registry-"), temporary.rfind('/') + 1);

  // Stays removed until the test ends, so both back ends are tried without the switch.
  ScopedEnv tests("SUNFABLE_REGISTRY", nullptr);
  for (Backend backend : {Backend::kSdl, Backend::kHeadless}) {
    ForceBackend(backend);
    {
      ScopedEnv config("XDG_CONFIG_HOME", "/config/home");
      EXPECT_EQ(RegistryFolder(), "/config/home/sunfable");
    }
    {
      // Without XDG_CONFIG_HOME the place falls back to .config under HOME.
      ScopedEnv config("XDG_CONFIG_HOME", nullptr);
      ScopedEnv home("HOME", "/home/player");
      EXPECT_EQ(RegistryFolder(), "/home/player/.config/sunfable");
    }
  }
  ForceBackend(Backend::kHeadless);
}

// A store left by a killed process goes at the next start; one whose process still holds its lock,
// or that is younger than a minute, stays.
TEST(RegistryFolder, StaleTemporaryStoresAreRemoved) {
  test::GameFolder temporary;
  // Keeps the cleanup to this test's folder. Declared after it, so TMPDIR is restored before the
  // folder goes.
  ScopedEnv tmpdir("TMPDIR", temporary.Path().c_str());
  namespace fs = std::filesystem;
  const auto make = [&](const std::string& name, bool old) {
    const std::string folder = temporary.PathOf(name);
    fs::create_directory(folder);
    std::ofstream(folder + "/registry.txt") << "; sunfable registry\n";
    std::ofstream(folder + "/registry.lock").put('\n');
    // Must come last, because creating the two files updates the folder's own time. Two minutes is
    // past the one-minute age limit.
    if (old)
      fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    return folder;
  };
  const std::string stale = make("sunfable-registry-aaaaaa", true);
  const std::string fresh = make("sunfable-registry-bbbbbb", false);
  const std::string held = make("sunfable-registry-cccccc", true);
  // Old and unlocked like the stale one, so only its name can save it.
  const std::string other = make("other-registry-dddddd", true);
  // The lock is on the folder itself, not on registry.lock inside it, and lasts until holder is
  // closed.
  const int holder = open(held.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(holder, LOCK_SH), 0);

  // Beside the store: a write's temporary file whose process is gone, and one of this process.
  test::GameFolder storeFolder;
  SetRegistryFolder(storeFolder.Path());
  const std::string orphan = storeFolder.PathOf(".sunfable-999999999-3.tmp");
  // The number after the prefix is the process id, which tells this file from the orphan's.
  const std::string ours = storeFolder.PathOf(".sunfable-" + std::to_string(getpid()) + "-0.tmp");
  std::ofstream(orphan) << "x";
  std::ofstream(ours) << "x";

  // One call cleans both the temporary folder and the current store's folder, so it must run
  // before the store folder is reset.
  RemoveStaleTemporaryStores();
  SetRegistryFolder("");
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_TRUE(fs::exists(ours));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh + "/registry.txt"));
  EXPECT_TRUE(fs::exists(held + "/registry.txt"));
  EXPECT_TRUE(fs::exists(other + "/registry.txt"));
  close(holder);
}

}  // namespace
}  // namespace sf::platform
