/*
 * Exercises the file layer on a real folder that belongs to one test and disappears with it. The
 * fixture fills the folder with mixed-case names. A test then acts on a game path from Game, with
 * backslashes and often another letter case, and checks the outcome through PathOf, which gives
 * the spelling on disk, or through a listing. Exact listings also show stray files and duplicate
 * folders that a check of contents alone would miss. The pattern matcher and the folder helper
 * themselves are tested at the end without the fixture.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/file_size_limit.h"
#include "support/game_folder.h"

namespace sf::platform {
namespace {

const char kHaikeiSjis[] = "\x94\x77\x8c\x69";  // 背景
const char kHyouSjis[] = "\x95\x5c";            // 表: its second byte is a backslash

// The marker keeps a failed read apart from an empty file, so a check against "" also proves that
// the file exists.
std::string Contents(const std::string& path) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, &data)) return "<unreadable>";
  return std::string(data.begin(), data.end());
}

// Keeps the order of the listing, so comparisons with an expected list check the sorting too.
std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) names.push_back(entry.name);
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  // Runs before each test, so changes made by one test never reach another. SaveData starts empty,
  // and the exact listings and the final DeleteFolder rely on that. The contents "bg" give the
  // size of 2 that the file info test expects.
  void SetUp() override {
    game_.AddFile("G00/Bg01.G00", "bg");
    game_.AddFile("Seen.TXT", "seen");
    game_.AddFile("背景/表.txt", "hyou");
    game_.AddFolder("SaveData");
  }
  // A game path below the folder, as the engine builds it.
  std::string Game(std::string_view relative) const {
    // The result mixes the native folder path with backslashes after it, so the resolver has to
    // take both separators in one path.
    return game_.Path() + "\\" + std::string(relative);
  }
  bool Write(const std::string& path, std::string_view bytes) {
    return WriteWholeFile(path, bytes.data(), bytes.size());
  }

  test::GameFolder game_;
};

TEST_F(FilesTest, NamesResolveIgnoringCaseAndAcceptBackslashes) {
  struct Case {
    std::string gamePath;
    std::string onDisk;
    PathKind kind;
  };
  // The names are stored in UTF-8 but asked for in Shift-JIS. In the 背景 case a resolver that split
  // at every 0x5c byte would cut 表 in half. "Nothing\g00\bg01.g00" keeps its lower case although
  // G00 exists higher up, because matching stops at the first missing component.
  const Case cases[] = {
      {"g00\\bg01.g00", "G00/Bg01.G00", PathKind::kFile},
      {"G00/BG01.g00", "G00/Bg01.G00", PathKind::kFile},
      {"G00\\\\Bg01.G00", "G00/Bg01.G00", PathKind::kFile},  // an empty folder slot
      {"seen.txt", "Seen.TXT", PathKind::kFile},
      {"savedata\\", "SaveData", PathKind::kFolder},
      {std::string(kHaikeiSjis) + "\\" + kHyouSjis + ".TXT", "背景/表.txt", PathKind::kFile},
      // From the first missing component on, the rest is kept as given.
      {"g00\\Missing.g00", "G00/Missing.g00", PathKind::kNone},
      {"g00\\NoFolder\\x.G00", "G00/NoFolder/x.G00", PathKind::kNone},
      {"Nothing\\g00\\bg01.g00", "Nothing/g00/bg01.g00", PathKind::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath(Game(c.gamePath)), game_.PathOf(c.onDisk)) << c.onDisk;
    EXPECT_EQ(GetPathKind(Game(c.gamePath)), c.kind) << c.onDisk;
  }
  EXPECT_EQ(ResolvePath(""), "");
  EXPECT_EQ(GetPathKind(""), PathKind::kNone);
}

// Folders that Shift-JIS cannot name exactly, or whose paths are too long, are reached through
// the game root, and never through a look-alike: "café" beside "cafe" opens its own files.
TEST_F(FilesTest, FoldersShiftJisCannotNameAreReachedThroughTheGameRoot) {
  // Writes with the standard library instead of the layer under test, so a path fault there cannot
  // place the file and then find it again in the same wrong spot.
  const auto make = [&](const std::string& relative, const std::string& contents) {
    const std::string folder = game_.PathOf(relative);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Gameexe.ini") << contents;
    return folder;
  };
  const std::string plain = make("cafe", "plain");
  // The two names make 301 bytes below the game folder, while each one alone stays under the usual
  // limit of 255 bytes for a name.
  const std::string longName = make(std::string(200, 'a') + "/" + std::string(100, 'b'), "long");
  // The empty entry stands for the long folder made above; the others are created in the loop.
  // "\xff" can never occur in UTF-8, so that folder has no valid text form at all.
  for (const auto& [relative, contents] :
       {std::pair<std::string, std::string>{"caf\xc3\xa9", "accent"},
        {"smile \xf0\x9f\x98\x80", "emoji"},
        {"bad\xff", "not utf-8"},
        {"", "long"}}) {
    const std::string folder = relative.empty() ? longName : make(relative, contents);
    // The returned root is the same in each pass while the folder differs, so the call must point
    // "//game" at the newest folder. The contents read below would otherwise still be those of the
    // pass before.
    const std::string root = GamePathOfFolder(folder);
    EXPECT_EQ(root, "//game") << contents;
    EXPECT_EQ(Contents(root + "\\GAMEEXE.INI"), contents);
    EXPECT_EQ(GetPathKind(root), PathKind::kFolder);
    EXPECT_EQ(Contents(plain + "/gameexe.ini"), "plain");  // the root names only its folder
  }
  // A folder that Shift-JIS can name keeps its own path and does not go through the root.
  EXPECT_EQ(GamePathOfFolder(plain), plain);
  // "//gamer" starts with the letters of the root, so the root must match as a whole component and
  // not as a prefix.
  EXPECT_EQ(GetPathKind("//gamer\\Gameexe.ini"), PathKind::kNone);
}

TEST_F(FilesTest, ReadsNeverPassTheCallersCapacity) {
  ASSERT_TRUE(Write(Game("data.bin"), "0123456789"));
  File file(Game("DATA.BIN"), OpenMode::kRead);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10);
  // The filler shows which bytes a read touched: after 4 bytes the last four must still be '#'.
  char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 8), "0123####");
  EXPECT_EQ(file.ReadAt(8, buffer, 8), 2);  // only what the file holds
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(file.Read(buffer, 8), 6);  // ReadAt left the position at 4
  EXPECT_EQ(std::string(buffer, 6), "456789");
  // The end of the file gives 0, while a read on a closed file gives -1 below. Callers can tell
  // the two apart.
  EXPECT_EQ(file.Read(buffer, 8), 0);
  // Three back from the end of 10 bytes is position 7, and the next byte read is '7'.
  EXPECT_EQ(file.Seek(-3, SeekFrom::kEnd), 7);
  EXPECT_EQ(file.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '7');
  file.Close();
  EXPECT_EQ(file.Read(buffer, 1), -1);

  EXPECT_FALSE(file.Open(Game("missing.bin"), OpenMode::kRead));
  EXPECT_FALSE(file.Open(Game("SaveData"), OpenMode::kRead));  // a folder is not a file
  // Unlike kOpenAlways, this mode needs an existing file; the check after it proves that the
  // failed open created nothing.
  EXPECT_FALSE(file.Open(Game("missing.bin"), OpenMode::kReadWrite));
  EXPECT_EQ(GetPathKind(Game("missing.bin")), PathKind::kNone);
}

TEST_F(FilesTest, RangeReadsStopAtTheEndOfTheFile) {
  ASSERT_TRUE(Write(Game("range.bin"), "0123456789"));
  struct Case {
    int64_t offset;
    int64_t size;
    int64_t result;
    std::string data;
  };
  // A size of -1 reads to the end, so offset 7 gives 3 bytes. An offset at or past the end is no
  // error and gives 0, but a negative one gives -1. The request for 1LL << 40 bytes must be cut to
  // the 10 the file holds; a buffer sized by the request would ask for a tebibyte.
  const Case cases[] = {
      {2, 3, 3, "234"}, {7, -1, 3, "789"}, {8, 10, 2, "89"}, {0, 0, 0, ""},
      {10, 5, 0, ""},   {20, -1, 0, ""},   {-1, 2, -1, ""},  {0, 1LL << 40, 10, "0123456789"},
  };
  for (const Case& c : cases) {
    // Starts with old bytes, so the call has to replace them, and leave the vector empty when it
    // reads nothing or refuses the offset.
    std::vector<uint8_t> data(3, 'x');
    EXPECT_EQ(ReadFileRange(Game("RANGE.bin"), c.offset, c.size, &data), c.result)
        << c.offset << "," << c.size;
    EXPECT_EQ(std::string(data.begin(), data.end()), c.data) << c.offset << "," << c.size;
  }
  std::vector<uint8_t> data;
  EXPECT_EQ(ReadFileRange(Game("missing.bin"), 0, -1, &data), -1);
  EXPECT_FALSE(ReadWholeFile(Game("missing.bin"), &data));
}

TEST_F(FilesTest, WritesAppendsAndOpenModes) {
  EXPECT_TRUE(Write(Game("log.txt"), "one"));
  EXPECT_TRUE(AppendToFile(Game("LOG.TXT"), "two", 3));
  EXPECT_EQ(Contents(game_.PathOf("log.txt")), "onetwo");
  {
    File file(Game("Log.Txt"), OpenMode::kOpenAlways);  // keeps the contents
    ASSERT_TRUE(file.IsOpen());
    // The position starts at 0, so two bytes overwrite "on" and the rest of "onetwo" stays.
    EXPECT_TRUE(file.Write("ON", 2));
  }
  EXPECT_EQ(Contents(game_.PathOf("log.txt")), "ONetwo");
  // Writing a whole file cuts the old contents: one byte remains of the former six.
  EXPECT_TRUE(Write(Game("log.txt"), "x"));
  EXPECT_EQ(Contents(game_.PathOf("log.txt")), "x");
  EXPECT_TRUE(Write(Game("empty.txt"), ""));
  EXPECT_EQ(Contents(game_.PathOf("empty.txt")), "");
  // A write never creates the folder above the file.
  EXPECT_FALSE(Write(Game("NoFolder\\x.txt"), "x"));
  // The order ignores case, since by byte value "Seen.TXT" would come first. Files in subfolders
  // are not listed.
  EXPECT_EQ(Names(ListFolder(game_.Path(), "*.txt")),
            (std::vector<std::string>{"empty.txt", "log.txt", "Seen.TXT"}));
}

TEST_F(FilesTest, CreateFoldersUsesTheExistingFoldersWhateverTheirCase) {
  EXPECT_TRUE(CreateFolders(Game("savedata\\Sub\\Deep")));
  EXPECT_EQ(GetPathKind(game_.PathOf("SaveData/Sub/Deep")), PathKind::kFolder);
  // On a disk that tells case apart, a careless create would leave "savedata" beside "SaveData",
  // and the listing would show both.
  EXPECT_EQ(Names(ListFolder(game_.Path(), "save*")), std::vector<std::string>{"SaveData"});
  EXPECT_TRUE(CreateFolders(Game("SAVEDATA\\sub")));  // already there
  EXPECT_FALSE(CreateFolders(Game("seen.txt\\below")));
  // CreateFolder makes one level and fails if the folder exists, whereas CreateFolders accepts
  // folders that are already there.
  EXPECT_FALSE(CreateFolder(Game("SaveData")));
  EXPECT_TRUE(CreateFolder(Game("SaveData\\One")));
  EXPECT_FALSE(CreateFolder(Game("Two\\Three")));
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileItFindsAndLeavesNothingElse) {
  ASSERT_TRUE(Write(Game("SaveData\\SAVE001.SAV"), "old"));
  // The new contents go under the old spelling; the listing below must still show "SAVE001.SAV".
  EXPECT_TRUE(WriteFileAtomic(Game("savedata\\save001.sav"), "new", 3));
  EXPECT_TRUE(WriteFileAtomic(Game("savedata\\save002.sav"), "two", 3));
  // A temporary name built by adding more than a few characters to this one would pass the usual
  // limit of 255 bytes and fail the write.
  const std::string kLongName(250, 'x');  // near the longest name a folder takes
  EXPECT_TRUE(WriteFileAtomic(Game("savedata\\" + kLongName), "long", 4));
  EXPECT_EQ(Names(ListFolder(Game("SaveData"), "*")),
            (std::vector<std::string>{"SAVE001.SAV", "save002.sav", kLongName}));
  EXPECT_EQ(Contents(game_.PathOf("SaveData/SAVE001.SAV")), "new");
  EXPECT_EQ(Contents(game_.PathOf("SaveData/save002.sav")), "two");
}

// The probe must not touch what the folder holds, even links a game folder plants under the names
// a probe might use.
TEST_F(FilesTest, WriteProbeLeavesLinksAndTheirTargetsAlone) {
  game_.AddFile("victim.txt", "precious");
  const std::string target = game_.PathOf("victim.txt");
  // A probe that opened one of these names for writing would follow the link and could empty the
  // victim file.
  for (const char* name : {".sunfable-write-test", ".sunfable-write-test-0"}) {
    ASSERT_EQ(symlink(target.c_str(), game_.PathOf(std::string("SaveData/") + name).c_str()), 0);
  }
  EXPECT_TRUE(CanCreateFileIn(Game("savedata")));
  EXPECT_EQ(Contents(target), "precious");
  // The links are still there, and the probe has left no file of its own.
  EXPECT_EQ(Names(ListFolder(Game("SaveData"), "*")),
            (std::vector<std::string>{".sunfable-write-test", ".sunfable-write-test-0"}));
  EXPECT_FALSE(CanCreateFileIn(Game("NoSuchFolder")));
}

TEST_F(FilesTest, AtomicWriteThatFailsLeavesTheOldFile) {
  const std::string kOld(100, 'o');
  ASSERT_TRUE(Write(Game("SaveData\\save.sav"), kOld));
  const std::string kNew(5000, 'n');
  {
    // The 5000 new bytes cannot fit under the limit of 1000, so the write fails with the old file
    // in place. Its 100 bytes must survive, and no partial file may stay in the folder.
    test::FileSizeLimit limit(1000);
    EXPECT_FALSE(WriteFileAtomic(Game("SaveData\\save.sav"), kNew.data(), kNew.size()));
  }
  EXPECT_EQ(Contents(game_.PathOf("SaveData/save.sav")), kOld);
  EXPECT_EQ(Names(ListFolder(Game("SaveData"), "*")), std::vector<std::string>{"save.sav"});

  EXPECT_FALSE(WriteFileAtomic(Game("NoFolder\\save.sav"), "x", 1));
  EXPECT_EQ(GetPathKind(Game("NoFolder")), PathKind::kNone);
  EXPECT_FALSE(WriteFileAtomic(Game("SaveData"), "x", 1));  // a folder is not replaced
  EXPECT_EQ(GetPathKind(Game("SaveData")), PathKind::kFolder);
  // The pattern would also catch a leftover temporary file named after the folder.
  EXPECT_EQ(Names(ListFolder(game_.Path(), "SaveData*")), std::vector<std::string>{"SaveData"});
}

TEST_F(FilesTest, APipeUnderAGameFileNameIsNoFileAndNeverBlocks) {
  // Nothing ever writes to these pipes: an open that waited for a writer would hang the test.
  for (const char* name : {"Gameexe.ini", "SEEN.TXT", "G00/pipe.g00"}) {
    const std::string native = game_.PathOf(name);
    // mkfifo refuses a name that is taken, while remove accepts one that is not there.
    std::filesystem::remove(native);
    ASSERT_EQ(mkfifo(native.c_str(), 0600), 0) << name;
    EXPECT_EQ(GetPathKind(Game(name)), PathKind::kNone) << name;
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kOpenAlways}) {
      File file(Game(name), mode);
      EXPECT_FALSE(file.IsOpen()) << name;
    }
  }
}

TEST_F(FilesTest, ReplaceMoveSwapAndDelete) {
  ASSERT_TRUE(Write(Game("a.txt"), "A"));
  ASSERT_TRUE(Write(Game("b.txt"), "B"));
  // MovePath refuses an existing target; ReplaceFile, further down, is the call that overwrites
  // one.
  EXPECT_FALSE(MovePath(Game("a.txt"), Game("B.TXT")));  // the target exists
  EXPECT_FALSE(MovePath(Game("none.txt"), Game("c.txt")));
  EXPECT_TRUE(MovePath(Game("A.TXT"), Game("SaveData\\c.txt")));
  EXPECT_EQ(Contents(game_.PathOf("SaveData/c.txt")), "A");
  EXPECT_EQ(GetPathKind(Game("a.txt")), PathKind::kNone);

  // Only the contents change places. Both names keep their spelling on disk.
  EXPECT_TRUE(SwapFiles(Game("savedata\\C.TXT"), Game("B.txt")));
  EXPECT_EQ(Contents(game_.PathOf("SaveData/c.txt")), "B");
  EXPECT_EQ(Contents(game_.PathOf("b.txt")), "A");
  // Both spellings resolve to the same file, and the refusal must leave its contents as they were.
  EXPECT_FALSE(SwapFiles(Game("b.txt"), Game("B.TXT")));  // one file under two spellings
  EXPECT_FALSE(SwapFiles(Game("b.txt"), Game("none.txt")));
  EXPECT_EQ(Contents(game_.PathOf("b.txt")), "A");

  ASSERT_TRUE(Write(Game("SaveData\\tmp.txt"), "T"));
  EXPECT_TRUE(ReplaceFile(Game("savedata\\TMP.TXT"), Game("B.TXT")));
  EXPECT_EQ(Contents(game_.PathOf("b.txt")), "T");
  EXPECT_EQ(GetPathKind(Game("SaveData\\tmp.txt")), PathKind::kNone);

  EXPECT_TRUE(DeleteFile(Game("B.TXT")));
  EXPECT_FALSE(DeleteFile(Game("b.txt")));
  EXPECT_FALSE(DeleteFile(Game("SaveData")));
  // SaveData still holds c.txt, so the folder can go only after that file is deleted.
  EXPECT_FALSE(DeleteFolder(Game("savedata")));  // not empty
  EXPECT_TRUE(DeleteFile(Game("SaveData\\C.txt")));
  EXPECT_TRUE(DeleteFolder(Game("savedata")));
  EXPECT_EQ(GetPathKind(Game("SaveData")), PathKind::kNone);
}

TEST_F(FilesTest, ListingMatchesPatternsIgnoringCase) {
  for (const char* name : {"save000.sav", "SAVE001.SAV", "save002.sav.bak", "read.sav",
                           "DB2024_123456.txt", "DB2024_12345.txt", "表.sav"}) {
    game_.AddFile(std::string("List/") + name, "x");
  }
  // A folder whose name fits the pattern is listed like a file; only its kind differs.
  game_.AddFolder("List/old.sav");
  const std::string kHyouSav = std::string(kHyouSjis) + ".sav";
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Each '?' takes exactly one character, so the name with five digits at the end misses the DB
  // pattern. The lead byte 0x95 sorts the Shift-JIS name after the ASCII ones.
  const Case cases[] = {
      {"*.sav", {"old.sav", "read.sav", "save000.sav", "SAVE001.SAV", kHyouSav}},
      {"save00?.SAV", {"save000.sav", "SAVE001.SAV"}},
      {"DB????_??????.txt", {"DB2024_123456.txt"}},
      {"?.sav", {kHyouSav}},  // a double-byte character is one character
      {"*.bak", {"save002.sav.bak"}},
      {"nothing*", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(ListFolder(Game("LIST"), c.pattern)), c.names) << c.pattern;
  }
  std::vector<FolderEntry> entries = ListFolder(Game("list"), "old.*");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, PathKind::kFolder);
  // Seven files and one folder, without entries for the folder itself or its parent.
  EXPECT_EQ(ListFolder(Game("list"), "*").size(), 8u);
  EXPECT_TRUE(ListFolder(Game("missing"), "*").empty());
}

TEST(FilePatterns, StarsAndQuestionMarks) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // "*abd" on "abcabd" needs a second try: the star first stops before "abc", fails at 'c', and
  // must then move on to the later "abd". An empty pattern does not match "a", but a star matches
  // an empty name.
  const Case cases[] = {
      {"abc", "a*c", true},    {"abc", "a*b", false},     {"", "*", true},
      {"a", "", false},        {"aXbXc", "a*b*c", true},  {"ab", "a?b", false},
      {"a.b.c", "*.c", true},  {"abcabd", "*abd", true},  {"ABC", "a?c", true},
      {"\x95\x5c", "?", true}, {"\x95\x5c", "??", false}, {"x\x95\x5cy", "x*y", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

TEST_F(FilesTest, FileInfoAndTimes) {
  FileInfo info;
  ASSERT_TRUE(GetFileInfo(Game("g00\\BG01.g00"), &info));
  EXPECT_EQ(info.kind, PathKind::kFile);
  EXPECT_EQ(info.size, 2u);
  EXPECT_NE(info.lastWrite, 0u);
  EXPECT_NE(info.creation, 0u);
  ASSERT_TRUE(GetFileInfo(Game("savedata"), &info));
  EXPECT_EQ(info.kind, PathKind::kFolder);
  EXPECT_FALSE(GetFileInfo(Game("missing"), &info));

  const FileTime kWrite = 133444736001234560;   // 2023-11-14 with sub-second ticks
  const FileTime kAccess = 125911584000000000;  // 2000-01-01
  // The write time ends in 1234560 ticks of 100 ns, which is 0.123456 s. It must come back
  // exactly, so rounding to whole seconds would fail here.
  ASSERT_TRUE(SetFileTimes(Game("seen.txt"), &kAccess, &kWrite));
  ASSERT_TRUE(GetFileInfo(Game("SEEN.TXT"), &info));
  EXPECT_EQ(info.lastWrite, kWrite);
  EXPECT_EQ(info.lastAccess, kAccess);
  const FileTime kLater = kWrite + 10000000;
  // A null pointer leaves that time alone: the write time moves on by 10000000 ticks, one second,
  // and the access time stays.
  ASSERT_TRUE(SetFileTimes(Game("seen.txt"), nullptr, &kLater));
  ASSERT_TRUE(GetFileInfo(Game("SEEN.TXT"), &info));
  EXPECT_EQ(info.lastWrite, kLater);
  EXPECT_EQ(info.lastAccess, kAccess);
  EXPECT_FALSE(SetFileTimes(Game("missing"), nullptr, &kLater));
}

TEST(Files, CurrentFolderIsAFolder) {
  std::string current = CurrentFolder();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(GetPathKind(current), PathKind::kFolder);
  EXPECT_EQ(ResolvePath(".\\"), ".");
}

TEST(Files, GameFolderWritesShiftJisGameexeAndGoesAway) {
  std::string path;
  {
    // The lines are given in UTF-8, but the file must hold Shift-JIS with CRLF after each line.
    // The path is copied out because the folder goes away with this block.
    test::GameFolder game({"#CAPTION=\"名前\"", "#SCREENSIZE_MOD=1"});
    path = game.Path();
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadWholeFile(path + "\\GAMEEXE.INI", &data));
    EXPECT_EQ(std::string(data.begin(), data.end()),
              "#CAPTION=\"\x96\xbc\x91\x4f\"\r\n#SCREENSIZE_MOD=1\r\n");
  }
  EXPECT_EQ(GetPathKind(path), PathKind::kNone);
}

}  // namespace
}  // namespace sf::platform
