#include "debugger/source/source_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/system_save_record.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// The four-line fixture: a TAB at column 3, at column 4 and after two double-byte characters.
constexpr char kFixture[] =
    "abc\tX\r\n"
    "abcd\tX\r\n"
    "\x82\xa0\x82\xa2\tX\r\n"  // あい
    "end\r\n";

constexpr int kFontSize = 12;
constexpr int kLineHeight = kFontSize + 2;

platform::DialogControl testView;
platform::DialogControl testBar;
SourceViewControls TestControls() { return {&testView, &testBar}; }

class SourceViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_ = SystemSave;
    std::memset(SystemSave.debugPaths[0], 0, kDebugPathSize);
    FormatString(SystemSave.debugPaths[0], kDebugPathSize, "%s", org_.Path().c_str());
    testView = {};
    testView.kind = platform::DialogControlKind::kImage;
    testBar = {};
    testBar.kind = platform::DialogControlKind::kScrollBar;
    SetSourceViewControlsFinder(TestControls);
    SetSourceViewFont(kFontSize);
    ResetSourceView();
    ClearSourceFileCache();
  }
  void TearDown() override {
    ReleaseSourceViewBitmap();
    ReleaseSourceViewFont();
    FreeSourceFileCache();
    SetSourceViewControlsFinder(nullptr);
    SystemSave = kept_;
  }

  void Source(int scene, const std::string& text) {
    char name[32];
    FormatString(name, "Seen%04d.org", scene);
    org_.AddFile(name, text);
  }
  static void Size(int width, int lines) { testView.rect = {0, 0, width, lines * kLineHeight}; }
  static void Follow(int scene, int line) {
    DrawSourceView(scene, line, 0, {}, {}, 1, {scene, line});
  }
  static std::vector<std::uint32_t> Row(int y) {
    return {testView.image.begin() + y * testView.imageWidth,
            testView.image.begin() + (y + 1) * testView.imageWidth};
  }

  test::HeadlessSession session_;
  test::GameFolder org_;
  SystemSaveRecord kept_;
};

TEST(SourceLineStartsTest, LineBreaksAndLeadBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::int32_t> starts;
  };
  const Case cases[] = {
      {"empty", "", {0, 0}},
      {"a LF b", "a\nb", {0, 2, 3}},
      {"a LF", "a\n", {0, 2}},
      {"a lone CR", "a\rb", {0, 3}},
      {"CR LF", "a\r\nb\r\n", {0, 3, 6}},
      {"a double-byte character holding an LF byte",
       "\x82\x0a"
       "b",
       {0, 3}},
      {"a lead byte as the last byte", "ab\x82", {0, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SourceLineStarts(c.text.c_str(), static_cast<int>(c.text.size())), c.starts)
        << c.name;
  }
}

TEST_F(SourceViewTest, PaintsTheMarkedLinesTheMissingSourceAndTheRowsAroundTheText) {
  Source(1, kFixture);
  struct Case {
    const char* golden;
    int tab;
    int line;
    SourcePosition selected;
    SourcePosition exit;
    int follow;
  };
  // Line 2 is the current line in every picture; the view is 12 lines tall.
  const Case cases[] = {
      {"source_view_current_line", 0, 2, {}, {}, 1},
      {"source_view_selection_over_current", 0, -4, {1, 2}, {}, 0},
      {"source_view_history_exit_mark", 1, -1, {1, 4}, {1, 3}, 0},
      {"source_view_missing_source", 0, 2, {}, {}, 1},
  };
  Size(160, 12);
  for (const Case& c : cases) {
    const int scene = std::string(c.golden) == "source_view_missing_source" ? 7 : 1;
    ResetSourceView();
    DrawSourceView(scene, c.line, c.tab, c.selected, c.exit, c.follow, {1, 2});
    EXPECT_TRUE(test::MatchesGoldenPicture(c.golden, testView.image.data(), testView.imageWidth,
                                           testView.imageHeight))
        << c.golden;
  }
}

TEST_F(SourceViewTest, ALineBeyondTheSourceAndALeadByteAtTheEndShowOnlyTheirRows) {
  Source(1, kFixture);
  Source(2, "ab\x82");
  Size(160, 12);
  Follow(1, 100);
  // Beside the gutter every pixel is the light grey of the rows after the last line.
  for (int y = 0; y < testView.imageHeight; ++y) {
    const std::vector<std::uint32_t> row = Row(y);
    for (int x = kLineHeight; x < testView.imageWidth; ++x) {
      ASSERT_EQ(row[x] & 0xFFFFFFu, 0xF0F0F0u) << x << "," << y;
    }
  }
  // The lead byte stands alone: one line, read and painted within the text.
  Follow(2, 1);
  EXPECT_EQ(GetSourceFile(2).offsetCount, 2);
  EXPECT_EQ(SourceView.lastScene, 2);
}

TEST_F(SourceViewTest, FollowingScrollsByTheMarginAndCentresANewSceneOrASmallView) {
  std::string forty;
  for (int line = 1; line <= 40; ++line) forty += "line " + std::to_string(line) + "\n";
  Source(1, forty);
  Source(2, forty);
  struct Step {
    int visible;
    int scene;
    int line;
    int top;
  };
  const Step steps[] = {
      {20, 1, 10, 0},   // the first line centred
      {20, 1, 11, 0},   // 8 lines remain below
      {20, 1, 12, 1},   // then one line per step
      {20, 1, 13, 2},   //
      {20, 1, 5, -3},   // upwards by the margin as well
      {20, 2, 30, 20},  // another scene is centred
      {7, 2, 31, 28},   // fewer than 8 visible lines: centred every time
      {7, 2, 32, 29},   //
  };
  for (const Step& step : steps) {
    Size(200, step.visible);
    Follow(step.scene, step.line);
    EXPECT_EQ(SourceView.lastTop, step.top) << step.scene << ":" << step.line;
    EXPECT_EQ(testBar.value, step.top);
  }
  EXPECT_EQ(testBar.minimum, -3);
  EXPECT_EQ(testBar.maximum, 41 + 3 - 1);
  EXPECT_EQ(testBar.page, 7);
}

TEST_F(SourceViewTest, AOneLineScrollMovesTheKeptLinesAndPaintsOnlyTheExposedBand) {
  std::string forty;
  for (int line = 1; line <= 40; ++line) forty += "line " + std::to_string(line) + "\n";
  Source(1, forty);
  Size(200, 20);
  DrawSourceView(1, 5, 0, {}, {}, 0, {});
  const std::vector<std::uint32_t> before = testView.image;
  DrawSourceView(1, 6, 0, {}, {}, 0, {});
  const int height = testView.imageHeight, width = testView.imageWidth;
  EXPECT_GE(SourceView.paintedRows.top, height - kLineHeight - 1);
  EXPECT_EQ(SourceView.paintedRows.bottom, height);
  for (int y = 0; y + kLineHeight < height - kLineHeight; ++y) {
    for (int x = kLineHeight; x < width; ++x) {
      ASSERT_EQ(testView.image[y * width + x], before[(y + kLineHeight) * width + x])
          << x << "," << y;
    }
  }
  // The same top again paints nothing.
  DrawSourceView(1, 6, 0, {}, {}, 0, {});
  EXPECT_EQ(SourceView.paintedRows.bottom, 0);
}

// A source of several steps' size: finding it reads one step, a line far down shows grey until the
// frames' steps have indexed it and then shows its text, each step reading no more than its bytes
// and the drawing no more than its stretch. A lead byte whose partner (a line feed) begins the
// next step ends no line, nor does the CR of a CR LF split between steps lose its line.
TEST_F(SourceViewTest, ALargeSourceIsIndexedAStepAFrameAndShowsALineOnceItIsKnown) {
  constexpr int kSteps = 5;
  std::string text;
  int lines = 0;
  while (text.size() < static_cast<std::size_t>(kSteps) * kSourceIndexBytesPerStep) {
    const std::size_t boundary = (text.size() / kSourceIndexBytesPerStep + 1) *
                                 static_cast<std::size_t>(kSourceIndexBytesPerStep);
    std::string line = "line " + std::to_string(++lines);
    if (boundary - text.size() == line.size() + 1 && boundary / kSourceIndexBytesPerStep == 1) {
      line += "\x82";  // its partner, the line feed, the next step's first byte
      text += line + "\n";
      text += "\r\n";  // ends that same line
      continue;
    }
    if (boundary - text.size() == line.size() + 1 && boundary / kSourceIndexBytesPerStep == 2) {
      text += line + "\r\n";  // the CR the last byte of the step
      continue;
    }
    text += line + "\r\n";
  }
  Source(1, text);
  Size(200, 20);
  SourceFileCacheEntry& entry = GetSourceFile(1);
  EXPECT_EQ(entry.indexed, kSourceIndexBytesPerStep);
  EXPECT_FALSE(entry.complete);

  const int wanted = lines - 3;
  Follow(1, wanted);
  EXPECT_EQ(SourceView.greyShown, 1);
  int steps = 0;
  std::int64_t before = entry.indexed;
  while (StepSourceFiles() == 0) {
    ASSERT_LE(entry.indexed - before, kSourceIndexBytesPerStep);
    before = entry.indexed;
    ASSERT_LT(++steps, kSteps + 2);
  }
  EXPECT_TRUE(entry.complete);
  EXPECT_EQ(entry.offsetCount, lines + 1);
  EXPECT_EQ(SourceView.paintedCurrent, (SourcePosition{1, wanted}));
  EXPECT_EQ(testBar.maximum, lines + 1 + 10 - 1);
  // The drawing's stretch holds the wanted line and no more than its bytes.
  ASSERT_GE(wanted, entry.firstLine);
  ASSERT_LT(wanted, entry.firstLine + entry.textLines);
  const auto* starts = entry.lineStarts.As<const std::int32_t>();
  EXPECT_LE(starts[entry.textLines], kSourceWindowBytes);
  const int at = wanted - entry.firstLine;
  EXPECT_EQ(std::string(entry.text.As<const char>() + starts[at],
                        entry.text.As<const char>() + starts[at + 1]),
            "line " + std::to_string(wanted) + "\r\n");
  EXPECT_EQ(StepSourceFiles(), 0);
}

TEST_F(SourceViewTest, AFullCacheReplacesTheLeastUsedEntryTheFirstOnTies) {
  for (int scene = 0; scene <= kSourceCacheEntries; ++scene) Source(scene, "x\n");
  for (int scene = 0; scene < kSourceCacheEntries; ++scene) {
    SourceFileCacheEntry& entry = GetSourceFile(scene);
    ASSERT_NE(entry.text.data, nullptr);
    entry.useCount = scene == 3 || scene == 9 ? 0 : 5;
  }
  SourceFileCacheEntry& replaced = GetSourceFile(kSourceCacheEntries);
  EXPECT_EQ(&replaced, &SourceFileCache[3]);
  EXPECT_EQ(replaced.scene, kSourceCacheEntries);
  EXPECT_EQ(SourceFileCache[9].scene, 9);
  // A scene without a source keeps no entry, and is looked for again once it exists.
  EXPECT_EQ(GetSourceFile(9000).text.data, nullptr);
  Source(9000, "late\n");
  EXPECT_NE(GetSourceFile(9000).text.data, nullptr);
}

}  // namespace
}  // namespace sf
