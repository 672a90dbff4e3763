// Module 1:5: opening files of the game's folders, local pages, the file tests and the machine
// identifier, with launches and message boxes recorded rather than made.
#include "interpreter/system_commands/shell_cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/process.h"
#include "support/game_folder.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::Lit;
using test::Quoted;
using test::Sr;

// The overload number picks which parameter list of an opcode is meant. Opcode 0 takes one string
// as overload 0 and a second one as overload 1, while opcode 105 has no overload 1 and goes
// unhandled.
std::string Shell(int opcode, std::initializer_list<std::string_view> params = {},
                  int overload = 0) {
  return test::Command(1, 5, opcode, params, overload);
}

// "ローカルＨＴＭＬオープンエラー" and "シェルオープンエラー"
const std::string kHtmlCaption =
    "\x83\x8d\x81\x5b\x83\x4a\x83\x8b\x82\x67\x82\x73\x82\x6c\x82\x6b\x83\x49\x81\x5b\x83\x76"
    "\x83\x93\x83\x47\x83\x89\x81\x5b";
const std::string kShellCaption =
    "\x83\x56\x83\x46\x83\x8B\x83\x49\x81\x5B\x83\x76\x83\x93\x83\x47\x83\x89\x81\x5B";

// Both modal hooks add one, so a box that enters and leaves the frame counts 2. It stands outside
// the fixture because the hook lambdas capture nothing.
int frames = 0;

// The folder tree is laid out so that a result tells which folder was searched: only0.txt lies in
// the game folder alone, only5.txt in Data5 alone, and both.txt in each.
class ShellCmdTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    platform::SetLaunchMode(platform::LaunchMode::kRecord);
    // Taking the records and dropping them keeps launches left by an earlier test out of this
    // one's counts.
    platform::TakeLaunchRecords();
    game_.AddFile("only0.txt", "a");
    game_.AddFile("both.txt", "a");
    game_.AddFile("Data5/both.txt", "b");
    game_.AddFile("Data5/only5.txt", "b");
    game_.AddFile("Data5/page.html", "<p>");
    game_.AddFolder("Sub");
    game_.AddFile("Setup/BGM/theme.nwa", "m");
    game_.AddFile("Setup/KOE/v1.ovk", "v");
    game_.AddFile("Setup/MOV/op.mpg", "o");
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    LoadKindFolderDefaults();
    const std::string setup = game_.Path() + "\\Setup";
    // These paths are copied after the defaults are loaded, so they stand whatever the defaults
    // put in the table.
    StrCopy(BaseFolderTable[0], game_.Path().c_str(), kPathSize);
    StrCopy(BaseFolderTable[5], (game_.Path() + "\\Data5").c_str(), kPathSize);
    // The three slots hold only the parent folder. BGM, KOE and MOV have to be added by the
    // lookup, which is why theme.nwa is found by 101 and not by 103.
    for (int slot : {6, 7, 8}) StrCopy(BaseFolderTable[slot], setup.c_str(), kPathSize);
    // The recorded box list is never emptied here, so its length now marks where this test's own
    // boxes begin.
    boxesBefore_ = platform::headless::MessageBoxes().size();
    savedFrame_ = ModalBoxFrame;
    frames = 0;
    ModalBoxFrame = {[] { ++frames; }, [] { ++frames; }};
  }
  // The hooks, launch mode and folder table are global, so each is put back before the base
  // fixture takes itself down.
  void TearDown() override {
    ModalBoxFrame = savedFrame_;
    platform::TakeLaunchRecords();
    platform::SetLaunchMode(platform::LaunchMode::kFollowBackend);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    CommandTest::TearDown();
  }
  // canonical throws when the file does not exist, so a misspelt name fails here rather than
  // giving a wrong expected path.
  std::string Disk(const char* relative) const {
    return fs::canonical(game_.PathOf(relative)).string();
  }
  // Copies the tail of the list from boxesBefore_ on, so the result stays valid when later
  // commands add boxes.
  std::vector<platform::headless::RecordedMessageBox> NewBoxes() const {
    const auto& all = platform::headless::MessageBoxes();
    return {all.begin() + static_cast<std::ptrdiff_t>(boxesBefore_), all.end()};
  }
  // The name is joined to the game path exactly as the command gave it, neither resolved nor
  // cleaned up: "..\\x" is shown as the game path followed by "\\..\\x".
  std::string NotFound(const std::string& name) const {
    return "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82"
           "\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\n\n" +
           game_.Path() + "\\" + name;
  }

  test::GameFolder game_;
  size_t boxesBefore_ = 0;
  ModalBoxHooks savedFrame_{};
};

TEST_F(ShellCmdTest, OpeningLooksInTheGameFolderThenTheDataFolder) {
  Exec(Shell(0, {Quoted("")}));
  Exec(Shell(0, {Quoted("both.txt")}));
  // The second string has no place in the expected arguments: xdg-open gets the document's path
  // and nothing else.
  Exec(Shell(0, {Quoted("only5.txt"), Quoted("-x")}, 1));
  Exec(Shell(20, {Quoted("page.html")}));
  const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
  // Four commands give three launches, because the empty name opens nothing and shows no box
  // either.
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].argv, (std::vector<std::string>{"xdg-open", Disk("both.txt")}));
  EXPECT_EQ(launches[1].argv, (std::vector<std::string>{"xdg-open", Disk("Data5/only5.txt")}));
  // The working folder is the one the file was found in, not the game folder.
  EXPECT_EQ(launches[1].workingFolder, Disk("Data5"));
  EXPECT_EQ(launches[2].argv, (std::vector<std::string>{"xdg-open", Disk("Data5/page.html")}));
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(frames, 0);
}

// Sub exists but is a folder, so it counts as missing. "../only0.txt" would reach a real file when
// joined to Data5, so its box shows that climbing is refused as such and not merely that nothing
// was found.
TEST_F(ShellCmdTest, MissingOrClimbingNamesShowTheNotFoundBoxWithTheGamePath) {
  const struct {
    int opcode;
    const char* name;
    const std::string& caption;
  } cases[] = {{20, "missing.html", kHtmlCaption},
               {20, "Sub", kHtmlCaption},
               {0, "..\\x", kShellCaption},
               {0, "../only0.txt", kShellCaption},
               {20, "/etc/hostname", kHtmlCaption}};
  for (const auto& c : cases) {
    // The mark moves forward for each case, so that one box is expected every time instead of a
    // growing number.
    boxesBefore_ = platform::headless::MessageBoxes().size();
    frames = 0;
    Exec(Shell(c.opcode, {Quoted(c.name)}));
    const auto boxes = NewBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].captionSjis, c.caption) << c.name;
    EXPECT_EQ(boxes[0].textSjis, NotFound(c.name)) << c.name;
    EXPECT_EQ(boxes[0].owner, platform::MessageBoxOwner::kMainWindow);
    EXPECT_EQ(frames, 2) << "the box runs inside the modal frame";
  }
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());
}

// Opcode 105 looks in the game folder and 100 in Data5, neither falling back on the other, unlike
// the opening commands. Letter case is ignored. "Sub\\..\\both.txt" never leaves the game folder
// and names an existing file, yet answers 0: a climbing part is refused wherever it leads.
TEST_F(ShellCmdTest, FileTestsFindFilesOnlyInTheirFolders) {
  const struct {
    int opcode;
    const char* name;
    int found;
  } cases[] = {{105, "only0.txt", 1},
               {105, "ONLY0.TXT", 1},
               {105, "only5.txt", 0},
               {105, "Sub", 0},
               {105, "Sub\\..\\both.txt", 0},
               {105, "", 0},
               {100, "only5.txt", 1},
               {100, "only0.txt", 0},
               {100, "..\\both.txt", 0},
               {101, "theme.nwa", 1},
               {101, "v1.ovk", 0},
               {102, "v1.ovk", 1},
               {103, "op.mpg", 1},
               {103, "theme.nwa", 0},
               {105, "/etc/hostname", 0}};
  for (const auto& c : cases) {
    Exec(Shell(c.opcode, {Quoted(c.name)}));
    EXPECT_EQ(Sr(), c.found) << c.opcode << " " << c.name;
  }
}

TEST_F(ShellCmdTest, ProgramsRunFromTheGameFolderAndClimbingNamesRunNothing) {
  game_.AddFile("tool", "");
  // With the execute bit set the file can be run itself, and the expected arguments are its bare
  // path with no xdg-open before it.
  fs::permissions(game_.PathOf("tool"), fs::perms::owner_exec, fs::perm_options::add);
  for (const char* name : {"", "..\\tool", "/bin/sh", "missing"}) Exec(Shell(10, {Quoted(name)}));
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());
  Exec(Shell(10, {Quoted("tool")}));
  // A web address skips the folder lookup and reaches xdg-open unchanged.
  Exec(Shell(10, {Quoted("https://example.org/")}));
  const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].argv, std::vector<std::string>{Disk("tool")});
  EXPECT_EQ(launches[1].argv, (std::vector<std::string>{"xdg-open", "https://example.org/"}));
  // The four refused names showed no box: opcode 10 fails silently, where 0 and 20 report a
  // missing file.
  EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ShellCmdTest, MachineIdAcceptedAndUnhandledOpcodes) {
  // A fixed answer makes the store register predictable on whatever machine runs the test.
  InterpreterShell.computeMachineId = [] { return 0x1234abcd; };
  Exec(Shell(120));
  EXPECT_EQ(Sr(), 0x1234abcd);
  Exec(Shell(1000));
  EXPECT_EQ(UnhandledCommandFlag, 0);
  for (const std::string& command :
       {Shell(104, {Quoted("x")}), Shell(30), Shell(105, {Quoted("x")}, 1)}) {
    // Cleared before each command, so a 1 left by the previous one cannot pass for this one's
    // result.
    UnhandledCommandFlag = 0;
    test::InstallSceneImage(1, command);
    // Dispatch reads from the cursor, which therefore has to point at the start of the newly
    // installed image.
    LiveSceneRecord.cur = LiveSceneRecord.bytecode;
    DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
    EXPECT_EQ(UnhandledCommandFlag, 1);
  }
  UnhandledCommandFlag = 0;
}

}  // namespace
}  // namespace sf
