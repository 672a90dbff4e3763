/*
 * Tests how paths are joined from a base folder, a kind folder and a name, how roots are told from
 * other paths, and how extensions are compared and replaced. The path building tests share global
 * folder tables, so their fixture rebuilds the tables before each test and clears the base table
 * afterwards. The remaining tests work on plain strings and need no tables.
 */
#include "base/folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sf {
namespace {

class FolderTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kind defaults are loaded again for each test because one test overwrites slot 14. Base
    // slot 5 is the only base folder that is filled.
    std::memset(BaseFolderTable, 0, sizeof(BaseFolderTable));
    LoadKindFolderDefaults();
    std::strcpy(BaseFolderTable[5], "/games/demo");
  }
  void TearDown() override { std::memset(BaseFolderTable, 0, sizeof(BaseFolderTable)); }
};

TEST_F(FolderTables, KindDefaultsAndFoldNameSlots) {
  EXPECT_STREQ(KindFolderTable[0], "");
  EXPECT_STREQ(KindFolderTable[13], "G00");
  EXPECT_STREQ(KindFolderTable[30], "SAVEDATA");
  EXPECT_STREQ(KindFolderTable[35], "IMG");
  // The ARD kind lives in the slot whose default name is "ADR".
  EXPECT_STREQ(KindFolderTable[FoldNameKindSlot[3]], "ADR");
  EXPECT_STREQ(KindFolderTable[FoldNameKindSlot[13]], "MOV");
}

TEST_F(FolderTables, BuildPathJoinsThePartsThatArePresent) {
  struct Case {
    int base;
    int kind;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {5, 13, "a.g00", "/games/demo\\G00\\a.g00"},
      {5, -1, "a.g00", "/games/demo\\a.g00"},
      {-1, 13, "a.g00", "G00\\a.g00"},
      {-1, -1, "a.g00", "a.g00"},
      {5, 13, nullptr, "/games/demo\\G00"},
      {5, -1, nullptr, "/games/demo"},
      {-1, 13, nullptr, "G00"},
      {-1, -1, nullptr, "unchanged"},
      // An empty kind folder still takes its place.
      {5, 0, "a", "/games/demo\\\\a"},
      // Slots outside the tables count as absent.
      {12, 36, "a", "a"},
  };
  for (const Case& c : cases) {
    // The old text shows that a call with no parts returns 1 and leaves the buffer as it was.
    char path[kPathSize] = "unchanged";
    EXPECT_EQ(BuildPath(path, c.base, c.kind, c.name), 1);
    EXPECT_STREQ(path, c.expected) << c.base << " " << c.kind;
  }
}

TEST_F(FolderTables, BuildPathRefusesNamesThatLeaveTheGameFolder) {
  std::strcpy(KindFolderTable[14], "..\\outside");  // a FOLDNAME reaching out
  // Only an element of exactly two dots is refused, after either kind of separator, so "..." and
  // "a..b" pass. Slot 14 is refused for the folder text itself, although the name "a" is harmless.
  const struct {
    int kind;
    const char* name;
    int built;
  } cases[] = {
      {13, "..\\..\\outside\\PIC", 0},
      {13, "bg/../../x", 0},
      {13, "..", 0},
      {14, "a", 0},
      {13, "...\\a..b", 1},
      {13, "a.\\..b", 1},
  };
  for (const auto& c : cases) {
    char path[kPathSize] = "unchanged";
    EXPECT_EQ(BuildPath(path, 5, c.kind, c.name), c.built) << c.name;
    if (c.built == 0) {
      EXPECT_STREQ(path, "") << c.name;
    }
  }
  // A whole path given without slots is the caller's own.
  char path[kPathSize];
  EXPECT_EQ(BuildPath(path, -1, -1, "/games/demo/../other"), 1);
}

TEST_F(FolderTables, BuildPathRefusesAPathThatDoesNotFitAndAcceptsItsOwnBuffer) {
  char path[kPathSize] = "old";
  // The prefix takes 16 characters, so this name brings the path to kPathSize characters and
  // leaves no room for the terminator. Skipping its first character below gives kPathSize - 1, the
  // longest path that fits.
  const std::string longName(kPathSize - std::strlen("/games/demo\\G00\\"), 'x');
  EXPECT_EQ(BuildPath(path, 5, 13, longName.c_str()), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(BuildPath(path, 5, 13, longName.c_str() + 1), 1);
  EXPECT_EQ(std::strlen(path), static_cast<size_t>(kPathSize - 1));

  char small[10] = "x.txt";
  // Source and destination are the same buffer, so the name must survive the folder being written
  // in front of it. The result has 9 characters and a terminator, exactly the 10 bytes available.
  EXPECT_EQ(BuildPath(small, -1, 13, small, sizeof(small)), 1);
  EXPECT_STREQ(small, "G00\\x.txt");
}

TEST(PathIsRoot, DrivesSharesAndRelativePaths) {
  struct Case {
    const char* path;
    int expected;
  };
  // 1 is a root, 0 a path below a root, and 2 a path without one, which includes empty and null. A
  // server name counts as a root with or without its share.
  const Case cases[] = {
      {"C:", 1},
      {"c:\\", 1},
      {"C:\\a", 0},
      {"C:\\\\", 0},
      {"\\\\srv", 1},
      {"\\\\srv\\", 1},
      {"\\\\srv\\sh", 1},
      {"\\\\srv\\sh\\", 1},
      {"\\\\srv\\sh\\a", 0},
      {"\\\\", 2},
      {"/", 1},
      {"/tmp", 0},
      {"a\\b", 2},
      {"1:", 2},
      {"", 2},
      {nullptr, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathIsRoot(c.path), c.expected) << (c.path ? c.path : "(null)");
  }
}

TEST(PathExtension, CompareLooksAtTheLastElementOnly) {
  // 3 means no path, 2 no extension in the last element, 0 a match and 1 a difference, and letter
  // case counts as a difference.
  EXPECT_EQ(ComparePathExt(nullptr, "ogg"), 3);
  EXPECT_EQ(ComparePathExt("a.b\\file", "b"), 2);
  EXPECT_EQ(ComparePathExt("a\\x.tar.ogg", "ogg"), 0);
  EXPECT_EQ(ComparePathExt("a\\x.OGG", "ogg"), 1);
  // 0x95 0x5C is one character whose trail byte looks like a backslash.
  EXPECT_EQ(ComparePathExt("dir.x\\\x95\\", "x"), 2);
  EXPECT_EQ(ComparePathExt("\x95\\.ab", "ab"), 0);
}

TEST(PathExtension, SetReplacesAppendsAndRemoves) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // A null extension removes just the last one, so "file.x.pdt" becomes "file.x". Dots in folder
  // names stay untouched.
  const Case cases[] = {
      {"a.b\\file", "g00", "a.b\\file.g00"},       {"a.b\\file.pdt", "g00", "a.b\\file.g00"},
      {"a.b\\file.x.pdt", nullptr, "a.b\\file.x"}, {"a.b\\file", nullptr, "a.b\\file"},
      {"/x.y/file", "bmp", "/x.y/file.bmp"},       {"\x95\\", "txt", "\x95\\.txt"},
  };
  for (const Case& c : cases) {
    char path[kPathSize];
    std::strcpy(path, c.path);
    EXPECT_EQ(SetPathExt(path, c.extension), 1);
    EXPECT_STREQ(path, c.expected);
  }
  EXPECT_EQ(SetPathExt(nullptr, "x"), 1);

  char small[8] = "ab.c";
  // "ab.toolong" needs 11 bytes and the buffer has 8. Unlike BuildPath, a failure here keeps the
  // old text. "ab.defg" with its terminator then fills the buffer exactly.
  EXPECT_EQ(SetPathExt(small, "toolong", sizeof(small)), 0);
  EXPECT_STREQ(small, "ab.c");
  EXPECT_EQ(SetPathExt(small, "defg", sizeof(small)), 1);
  EXPECT_STREQ(small, "ab.defg");
}

}  // namespace
}  // namespace sf
