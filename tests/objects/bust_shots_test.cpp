// Bust shots: the table file, the lookup by name, the speaker matrix, and a bust-shot object's
// blink and mouth.
#include "objects/bust_shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/maths.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_display.h"
#include "objects/obj_loading.h"
#include "objects/obj_test_fixture.h"
#include "platform/headless/headless.h"

namespace sf {
namespace {

// A bust-shot table file: ints little-endian, string tags with their length and NUL.
class BustTableFile {
 public:
  // Writes the low byte first: 10000 (0x2710) becomes 10 27 00 00 in hex. The cast to unsigned
  // keeps the shifts well defined for negative values, so -1 becomes four FF bytes. Returning the
  // object lets calls be chained in file order.
  BustTableFile& Int(int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  BustTableFile& Text(int32_t tag, const std::string& text) {
    // The stored length includes the closing NUL, so "BOB" is written with length 4.
    Int(tag).Int(static_cast<int32_t>(text.size() + 1));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
  }
  BustTableFile& Matrix(int rows, int columns, const std::vector<std::pair<int, int>>& set) {
    Int(10100).Int(rows).Int(columns);
    std::vector<uint8_t> cells(static_cast<size_t>(rows) * columns, 0);
    for (auto [s, v] : set) {
      // Cells are stored row by row: {5, 5} in a 64-column matrix is byte 5 * 64 + 5 = 325. A pair
      // outside the matrix is dropped, so one list can be used with a matrix too small for it.
      if (s < rows && v < columns) cells[static_cast<size_t>(s) * columns + v] = 1;
    }
    bytes_.insert(bytes_.end(), cells.begin(), cells.end());
    return *this;
  }
  // A set with its three images and the speaker number.
  BustTableFile& Set(const std::string& name, int speaker = -1) {
    Text(20100, name).Text(20200, name + "_b").Text(20300, name + "_e");
    // The offsets 12 and 7 belong to the eye and differ from the defaults 200 and 80, so a test
    // can tell that they were read from the file.
    Int(20301).Int(12).Int(20302).Int(7);
    Text(20400, name + "_m").Int(20403).Int(speaker);
    // Closes the record; the next name starts a new one.
    return Int(999999);
  }
  std::vector<uint8_t> bytes_;
};

// The file head, a matrix when given, then the sets.
BustTableFile Table(const std::vector<std::string>& names, int speaker = -1) {
  BustTableFile f;
  // The second 10000 is a mark the parser insists on: with 9999 in its place the table stays
  // empty. The number after 20000 is the count of sets that follow.
  f.Int(10000).Int(10000).Int(20000).Int(static_cast<int32_t>(names.size()));
  for (const auto& name : names) f.Set(name, speaker);
  return f;
}

void Parse(const BustTableFile& f) {
  ParseBustShotTable(f.bytes_.data(), static_cast<int>(f.bytes_.size()));
}

class BustShotTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    InitBustShotTable();
    // Clears the matrix size by hand, so that a test whose file has no matrix does not start with
    // the size left by another.
    BustShotTable.rows = BustShotTable.columns = 0;
    // The eye and the mouth images: 3 and 4 patterns.
    for (const char* name : {"ALICE_b", "BOB_b"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00PatternsFile(1, 8, 8, 0xFF0000FFu));
    }
    for (const char* name : {"ALICE_e", "BOB_e"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00PatternsFile(3, 4, 2, 0xFF00FF00u));
    }
    for (const char* name : {"ALICE_m", "BOB_m"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00PatternsFile(4, 4, 2, 0xFFFF0000u));
    }
  }
  void TearDown() override {
    ObjTest::TearDown();
    FreeBustShotTable();
    BustShotTable.rows = BustShotTable.columns = 0;
    // Some tests put their own function into PatAnimEngine; it must not stay active for later
    // tests.
    ResetPatAnimHooks();
    Gameexe.program.bustShotFileName[0] = '\0';
  }
  static void Frame(int32_t now) {
    // The clock is set to an absolute time, not moved on by a step, and one update then runs
    // against it. Two calls with the same time are thus two updates with no time between them.
    AnimClock = now;
    UpdateObjSide(0);
  }
  static const BustShotPartState& Parts(int object = 0) { return Work(object).bustParts; }
};

TEST_F(BustShotTest, TheTableIsReadAndSearchedWhateverTheCase) {
  BustTableFile f;
  // The unknown tag 555 stands before the set count and must be skipped without upsetting what
  // follows.
  f.Int(10000).Int(10000).Int(555).Int(20000).Int(3);
  f.Set("ALICE").Text(20100, "BOB").Int(777).Int(999999);  // only a name; 777 has no payload
  f.Text(20100, std::string(50, 'Z') + "\x82\xA0").Int(999999);
  Parse(f);
  ASSERT_EQ(BustShotTable.count, 3);
  EXPECT_EQ(FindBustShot("alice"), 0);
  EXPECT_EQ(FindBustShot("Bob"), 1);
  EXPECT_EQ(FindBustShot(std::string(35, 'z').c_str()), 2);  // the long name cut to its field
  EXPECT_EQ(FindBustShot("carol"), -1);
  EXPECT_EQ(FindBustShot(""), -1);
  // Part numbers run 0 for the body, 1 for the eye and 2 for the mouth.
  EXPECT_STREQ(BustShotImageName(0, 1), "ALICE_e");
  int x = 0;
  int y = 0;
  BustShotPartOffset(0, 1, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(12, 7));
  BustShotPartOffset(1, 1, &x, &y);  // the defaults
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(200, 80));
  BustShotPartOffset(1, 2, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(200, 160));
  // A record that never gives a speaker gets -1, which counts as a set for every voice.
  EXPECT_EQ(BustShotTable.records[1].speaker, -1);

  // A table out of the compare order may miss a name.
  Parse(Table({"BOB", "CAROL", "ALICE"}));
  // The lookup relies on the names being sorted: ALICE stands last here and is not found although
  // the table holds it, while BOB still is.
  EXPECT_EQ(FindBustShot("alice"), -1);
  EXPECT_EQ(FindBustShot("bob"), 0);
}

TEST_F(BustShotTest, BadFilesLeaveTheTableEmptyOrKeepWholeRecordsOnly) {
  const auto bytes = [](std::initializer_list<int32_t> ints) {
    BustTableFile f;
    for (int32_t v : ints) f.Int(v);
    return f;
  };
  // The string claims 1000 bytes but a single one follows, so reading it by its stated length
  // would run past the buffer.
  BustTableFile longString = bytes({10000, 10000, 20000, 1, 20100, 1000});
  longString.bytes_.push_back('A');
  const struct {
    const char* what;
    BustTableFile file;
    // The number of records expected to survive. In the last case the first record is closed by
    // its end tag and kept, while the second breaks off after a tag and is dropped.
    int count;
  } cases[] = {
      {"wrong mark", bytes({10000, 9999, 20000, 1, 999999}), 0},
      {"no count", bytes({10000, 10000, 20000}), 0},
      {"count 0", bytes({10000, 10000, 20000, 0, 999999}), 0},
      {"negative count", bytes({10000, 10000, 20000, -4}), 0},
      {"count beyond the file", bytes({10000, 10000, 20000, 100000000, 999999}), 0},
      {"negative matrix", bytes({10000, 10000, 10100, -1, 4, 20000, 1, 999999}), 0},
      {"matrix past the end", bytes({10000, 10000, 10100, 64, 64, 20000, 1, 999999}), 0},
      {"string past the end", longString, 0},
      {"second record cut short", bytes({10000, 10000, 20000, 2, 999999, 20301}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Parse(c.file);
    EXPECT_EQ(BustShotTable.count, c.count);
  }
  // A matrix larger than 64 x 64: its first 4096 bytes, the lookups kept inside.
  BustTableFile big;
  // The set cell lies in row 0, where its place is byte 5 whether a row is taken as 100 or 64
  // wide, so it can be checked after the matrix is cut down.
  big.Int(10000).Int(10000).Matrix(100, 100, {{0, 5}}).Int(20000).Int(0);
  Parse(big);
  EXPECT_EQ(BustShotTable.rows, 64);
  EXPECT_EQ(BustShotTable.columns, 64);
  EXPECT_EQ(BustShotTable.matrix[0][5], 1);
}

TEST_F(BustShotTest, TheTableFileComesFromTheDatFolderAndAMissingOneIsReported) {
  FileErrorBoxCount = 0;
  DebugModeFlag = 0;
  LoadBustShotTable();  // no key: nothing, no box
  EXPECT_EQ(BustShotTable.count, 0);
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  char name[kPathSize] = "";
  // The three answers, in the order tested: 2 when no file name is configured, 0 when the named
  // file is missing, 1 when it is there. The name is filled in even when the file is missing.
  EXPECT_EQ(CheckBustShotFile(name), 2);

  StrCopy(Gameexe.program.bustShotFileName, "bust.dat", kDataFileNameSize);
  EXPECT_EQ(CheckBustShotFile(name), 0);
  EXPECT_STREQ(name, "bust.dat");
  LoadBustShotTable();
  // Exactly one box, since the earlier load without a configured name must not have added any.
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_NE(platform::headless::MessageBoxes()[0].textSjis.find("bust.dat"), std::string::npos);

  folder_.AddFile("DAT/bust.dat", Table({"ALICE", "BOB"}).bytes_);
  EXPECT_EQ(CheckBustShotFile(name), 1);
  LoadBustShotTable();
  EXPECT_EQ(FindBustShot("bob"), 1);
}

TEST_F(BustShotTest, TheEyeBlinksThroughItsPatternsAndWaitsAnewAfterEachBlink) {
  Parse(Table({"ALICE"}));
  LoadObjFile(0, 0, 0, "alice", -1, nullptr, nullptr, 0);
  ASSERT_EQ(Rec(0).type, kObjBustShot);
  for (int part = 0; part < 3; ++part) EXPECT_GE(Work(0).bustPartImages[part], 0);
  Frame(1000);  // the parts are put at rest
  Frame(1000);  // the timers start
  // The wait is random, so the later times are computed from the value actually drawn.
  const int wait = Parts().eyeWait;
  EXPECT_GE(wait, 500);
  EXPECT_LE(wait, 4999);
  EXPECT_EQ(Parts().pattern[1], 0);
  // One millisecond before the wait runs out the eye must still be open.
  Frame(1000 + wait - 1);
  EXPECT_EQ(Parts().pattern[1], 0);
  int32_t now = 1000 + wait;
  // Each row gives the pattern shown and the time until the next change. The eye closes through 1
  // to 2, holds, and opens through 1 to 0; the waits add up to 60 + 10 + 60 + 60 + 10 = 200 ms.
  const struct { int pattern, nextWait; } blink[] = {{1, 60}, {2, 10}, {2, 60}, {1, 60}, {0, 10}};
  for (const auto& step : blink) {
    Frame(now);
    EXPECT_EQ(Parts().pattern[1], step.pattern) << now;
    EXPECT_EQ(Parts().eyeWait, step.nextWait) << now;
    now += step.nextWait;
  }
  Frame(now);  // the blink is over: open, and a new random wait
  EXPECT_EQ(Parts().pattern[1], 0);
  EXPECT_GE(Parts().eyeWait, 500);
  EXPECT_EQ(Rec(0).anime.blinkOpening, 0);

  // Ending the animation puts the eye and the mouth at rest, and they stay.
  Frame(now + Parts().eyeWait);
  // The eye has to be in the middle of a blink here, or the return to pattern 0 below would prove
  // nothing.
  ASSERT_EQ(Parts().pattern[1], 1);
  ObjEndAnime(0, 0);
  EXPECT_EQ(Rec(0).anime.ended, 1);
  EXPECT_EQ(Parts().pattern[1], 0);
  EXPECT_EQ(Parts().pattern[2], 0);
  // 20000 ms is longer than the longest wait of 4999, so an animation still running would have
  // started a blink by now.
  Frame(now + 20000);
  EXPECT_EQ(Parts().pattern[1], 0);
}

// The animation clock wraps by design: an eye whose wait runs across the wrap blinks on time.
TEST_F(BustShotTest, TheEyeBlinksAcrossTheClocksWrap) {
  Parse(Table({"ALICE"}));
  LoadObjFile(0, 0, 0, "alice", -1, nullptr, nullptr, 0);
  // The wait is at least 500 ms, so starting 10 below the maximum makes it cross the wrap whatever
  // is drawn.
  const int32_t start = INT32_MAX - 10;
  Frame(start);
  Frame(start);
  const int wait = Parts().eyeWait;
  // Plain signed addition would overflow, which is undefined in C++; WrapAdd wraps instead. With a
  // wait of 500 this time is INT32_MIN + 488.
  Frame(WrapAdd(start, wait - 1));
  EXPECT_EQ(Parts().pattern[1], 0);
  Frame(WrapAdd(start, wait));
  EXPECT_EQ(Parts().pattern[1], 1);
}

TEST_F(BustShotTest, TheMouthOpensAndClosesWhileTheVoiceMouthIsOpen) {
  Parse(Table({"ALICE"}));
  LoadObjFile(0, 0, 0, "ALICE", -1, nullptr, nullptr, 0);
  PatAnimEngine.koeSyncMouth = [] { return 1; };
  int pattern = Parts().pattern[2];
  int top = 0;
  std::vector<int> tops;
  bool falling = false;
  for (int i = 0; i < 400; ++i) {
    // Steps the mouth directly, without moving the clock, so each pass is one pattern step and the
    // waits are only looked at.
    const int next = BustShotStepPart(2, &Rec(0), &Work(0));
    ASSERT_GE(next, 0);
    ASSERT_LE(next, 3);
    ASSERT_LE(std::abs(next - pattern), 1);
    // Notes the height of an opening once, at its first step down: patterns 0, 1, 2, 1, 0 add a
    // single 2. A repeated pattern changes nothing, and falling is cleared only when the mouth
    // rises again.
    if (next < pattern && !falling) {
      tops.push_back(top);
      falling = true;
    }
    if (next > pattern) falling = false;
    top = std::max(top, next);
    // Starts the next opening from nothing; otherwise one full opening would hide all the lower
    // ones after it.
    if (next == 0) top = 0;
    EXPECT_TRUE(Parts().mouthWait == 80 || Parts().mouthWait == 10) << Parts().mouthWait;
    pattern = next;
  }
  // Each opening reaches pattern 1, 2 or 3 (a target of 2, 3 or 4 patterns), all of them over
  // enough openings.
  ASSERT_GT(tops.size(), 20u);
  // The targets are random, so the exact sequence is not checked, only its limits and that the
  // lowest and highest both turn up.
  for (int t : tops) EXPECT_TRUE(t >= 1 && t <= 3) << t;
  EXPECT_NE(std::find(tops.begin(), tops.end(), 3), tops.end());
  EXPECT_NE(std::find(tops.begin(), tops.end(), 1), tops.end());

  // The voice's mouth closed, or no lip sync: the mouth is put at rest.
  PatAnimEngine.koeSyncMouth = [] { return 0; };
  BustShotStepPart(2, &Rec(0), &Work(0));
  EXPECT_EQ(Parts().pattern[2], 0);
  EXPECT_EQ(Parts().mouthWait, 80);
  // The state goes back to -1 as well, so no half-finished opening is left behind.
  EXPECT_EQ(Rec(0).anime.mouthState, -1);
}

TEST_F(BustShotTest, TheSpeakerMatrixSaysWhichVoicesMoveWhichMouths) {
  PatAnimEngine.koeSyncMouth = [] { return 1; };
  // Static because the hook below is a lambda without captures, and such a lambda can still read a
  // static variable.
  static int voice = 5;
  ObjEngine.voiceCharacter = [] { return voice; };
  const struct {
    const char* what;
    int speaker, voice;
    int rows;  // of the file's matrix (64 columns), 0 none
    bool byteSet, moves;
  } cases[] = {
      {"matrix from the file", 5, 5, 6, true, true},
      {"byte not set", 5, 5, 6, false, false},
      {"too few rows", 5, 5, 5, true, false},
      {"no matrix in the file", 5, 5, 0, false, false},
      {"no voice character", 5, -1, 0, false, true},
      {"a set for every voice", -1, 5, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BustTableFile f;
    f.Int(10000).Int(10000);
    if (c.rows > 0)
      f.Matrix(c.rows, 64,
               c.byteSet ? std::vector<std::pair<int, int>>{{5, 5}}
                         : std::vector<std::pair<int, int>>{});
    f.Int(20000).Int(1).Set("ALICE", c.speaker);
    // The previous case's object, records and matrix size must go first; a matrix left over would
    // decide the cases whose file has none.
    ClearAllObjs(1);
    InitBustShotTable();
    BustShotTable.rows = BustShotTable.columns = 0;
    Parse(f);
    voice = c.voice;
    LoadObjFile(0, 0, 0, "alice", -1, nullptr, nullptr, 0);
    // From rest, one step gives pattern 1 if the mouth may move and 0 if it is kept shut. Without
    // a matrix a named speaker stays still for voice 5, yet moves when there is no voice character
    // (-1).
    EXPECT_EQ(BustShotStepPart(2, &Rec(0), &Work(0)), c.moves ? 1 : 0);
  }
}

}  // namespace
}  // namespace sf
