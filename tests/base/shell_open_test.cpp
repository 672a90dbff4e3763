/*
 * Checks how files, programs and web addresses are turned into process launches. The launch mode
 * is switched to recording, so the tests compare argument vectors and working folders instead of
 * starting anything. Game paths with backslashes and any letter case must resolve to the real
 * paths on disk. The mode and the records are shared by the whole process, so the fixture clears
 * and restores them.
 */
#include "base/shell_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/game_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using platform::LaunchRecord;

class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLaunchMode(platform::LaunchMode::kRecord);
    platform::TakeLaunchRecords();
    game_.AddFile("Manual/Read Me.txt", "doc");
    game_.AddFile("Tools/tool", "");
    // The execute permission is what sets this file apart from a document: it is launched itself,
    // while the text file is handed to xdg-open.
    fs::permissions(Disk("Tools/tool"), fs::perms::owner_exec, fs::perm_options::add);
  }
  void TearDown() override {
    platform::TakeLaunchRecords();
    platform::SetLaunchMode(platform::LaunchMode::kFollowBackend);
  }
  // Gives the resolved path to expect in a record. The file must exist, because canonical throws
  // otherwise.
  std::string Disk(const char* relative) const {
    return fs::canonical(game_.PathOf(relative)).string();
  }
  std::string Game(const char* relative) const { return game_.Path() + "\\" + relative; }

  test::GameFolder game_;
};

TEST_F(ShellOpen, DocumentsGoToTheDesktopOpenerAndProgramsGetAnArgumentVector) {
  EXPECT_EQ(ShellOpenFile(Game("manual").c_str(), "read me.TXT", "ignored"), 1);
  // Quotes group "b c" into one argument and are removed. The semicolon, the dollar sign and the
  // backquotes arrive as plain characters, since no shell reads the line.
  EXPECT_EQ(ShellOpenFile(Game("TOOLS").c_str(), "Tool", "-a \"b c\" d;rm$(x) `y`"), 1);
  const std::vector<LaunchRecord> launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].argv, (std::vector<std::string>{"xdg-open", Disk("Manual/Read Me.txt")}));
  EXPECT_EQ(launches[0].workingFolder, Disk("Manual"));
  EXPECT_EQ(launches[1].argv,
            (std::vector<std::string>{Disk("Tools/tool"), "-a", "b c", "d;rm$(x)", "`y`"}));
  EXPECT_EQ(launches[1].workingFolder, Disk("Tools"));
}

TEST_F(ShellOpen, MissingFilesAndNullArgumentsStartNothing) {
  EXPECT_EQ(ShellOpenFile(Game("manual").c_str(), "none.txt", nullptr), 0);
  EXPECT_EQ(ShellOpenFile(game_.Path().c_str(), "Manual", nullptr), 0);  // a folder
  EXPECT_EQ(ShellOpenFile(nullptr, "x", nullptr), 0);
  EXPECT_EQ(RunProgram(nullptr), 0);
  EXPECT_EQ(RunProgram("no-such-program"), 0);
  EXPECT_EQ(OpenInBrowser(nullptr), 0);
  EXPECT_EQ(OpenInBrowser("ftp://example.org/"), 0);
  EXPECT_EQ(OpenInBrowser("http://"), 0);
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());
}

TEST_F(ShellOpen, RunProgramAndOpenInBrowser) {
  EXPECT_EQ(RunProgram(Game("tools\\TOOL").c_str()), 1);
  // A folder is accepted here and goes to the desktop opener, although ShellOpenFile refuses one.
  EXPECT_EQ(RunProgram(Game("Manual").c_str()), 1);
  EXPECT_EQ(OpenInBrowser("HTTPS://example.org/a b?c=1&d=2"), 1);
  EXPECT_EQ(OpenInBrowser(Game("manual\\read me.txt").c_str()), 1);
  const std::vector<LaunchRecord> launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 4u);
  EXPECT_EQ(launches[0].argv, std::vector<std::string>{Disk("Tools/tool")});
  EXPECT_EQ(launches[1].argv, (std::vector<std::string>{"xdg-open", Disk("Manual")}));
  EXPECT_EQ(launches[2].argv,
            (std::vector<std::string>{"xdg-open", "HTTPS://example.org/a b?c=1&d=2"}));
  EXPECT_EQ(launches[3].argv, (std::vector<std::string>{"xdg-open", Disk("Manual/Read Me.txt")}));
  for (const LaunchRecord& launch : launches) EXPECT_EQ(launch.workingFolder, "");
}

}  // namespace
}  // namespace sf
