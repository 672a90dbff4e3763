#include "kernels/column_picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "support/blit_reference.h"

namespace sf {
namespace {

using ColumnPicksTest = test::VectorLevelTest;

constexpr int kRows = 70;
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// How the strips lie: moving and done or to come by rows of their own; done or still to come on
// every row, mostly runs side by side; or moving over a picture beneath as wide as theirs.
enum class Layout { kMoving, kSteady, kBeneathAsWide };

// A picture and the rows of its columns, each column shifted by rows of its own and, where the
// picture is narrower than the columns, read from a column of its own.
struct Part {
  int width, height;
  std::vector<std::uint32_t> pixels;
  std::vector<std::int32_t> top, bottom, at;

  Part(int w, int h, int columns, std::mt19937& rng, int stripWidth) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(w) * h);
    for (std::uint32_t& p : pixels) p = static_cast<std::uint32_t>(rng());
    for (int i = 0; i < columns; ++i) {
      if (i % stripWidth != 0) {  // a strip's columns move together
        top.push_back(top.back());
        bottom.push_back(bottom.back());
        at.push_back(at.back() + (w >= columns ? 1 : 0));
        continue;
      }
      const int shift = static_cast<int>(rng() % (h / 2));
      const int first = static_cast<int>(rng() % kRows) - kRows / 4;
      const int last = std::min(first + static_cast<int>(rng() % (h - shift)), kRows + 5);
      top.push_back(std::max(first, 0));
      bottom.push_back(std::max(last, 0) > h - 1 - shift ? h - 1 - shift : last);
      at.push_back(shift * w + (w >= columns ? i : static_cast<int>(rng() % w)));
    }
  }
  ColumnSource Source() const {
    return {pixels.data(), static_cast<std::int64_t>(pixels.size()),
            width,         top.data(),
            bottom.data(), at.data()};
  }
};

// Draws the columns of sources into a frame of kRows rows and checks each pixel against the plain
// per-pixel pick: from the first source that holds its row, else left alone.
void ExpectThePlainPick(ColumnPicks& picks, const std::vector<ColumnSource>& sources, int columns,
                        int firstRow = 0) {
  std::vector<std::uint32_t> frame(static_cast<size_t>(kRows) * columns, kUntouched);
  StartColumnPicks(picks, sources.data(), static_cast<int>(sources.size()), columns);
  DrawColumnPicks(picks, firstRow, kRows - 1, frame.data() + firstRow * columns, columns);
  for (int y = firstRow; y < kRows; ++y) {
    for (int i = 0; i < columns; ++i) {
      std::uint32_t expected = kUntouched;
      for (const ColumnSource& s : sources) {
        if (s.pixels != nullptr && s.top[i] <= y && y <= s.bottom[i]) {
          expected = s.pixels[static_cast<std::int64_t>(y) * s.stride + s.at[i]];
          break;
        }
      }
      ASSERT_EQ(frame[static_cast<size_t>(y) * columns + i], expected) << i << " " << y;
    }
  }
}

// Strips of every width from one pixel, over a picture beneath that fills every row, against the
// plain per-pixel pick: each pixel from the first part that holds its row, else left alone. Over a
// picture beneath as wide as the strips', groups that mix the two read eight columns at a time
// from rows far apart, and go a row at a time across the block.
TEST_P(ColumnPicksTest, MatchThePlainPickOfTheFirstPartHoldingTheRow) {
  std::mt19937 rng(7), steadyRng(11);
  ColumnPicks picks;
  for (int stripWidth : {1, 2, 3, 8, 9, 16}) {
    for (int columns : {37, 64}) {
      for (Layout layout : {Layout::kMoving, Layout::kSteady, Layout::kBeneathAsWide}) {
        SCOPED_TRACE(testing::Message()
                     << stripWidth << " " << columns << " " << static_cast<int>(layout));
        const bool steady = layout == Layout::kSteady;
        std::mt19937& r = steady ? steadyRng : rng;
        Part strips(columns, 2 * kRows, columns, r, stripWidth);
        Part narrow(5, kRows, columns, r, stripWidth);
        if (steady) {
          for (int i = 0; i < columns; ++i) {
            const bool done = i / stripWidth % 3 == 0;
            strips.top[i] = done ? 0 : 1;
            strips.bottom[i] = done ? kRows - 1 : 0;
            narrow.top[i] = 1;
            narrow.bottom[i] = 0;
          }
        }
        Part beneath(columns + (layout == Layout::kBeneathAsWide ? 0 : 3), kRows, columns, r, 1);
        for (int i = 0; i < columns; ++i) {
          beneath.top[i] = i < columns - 9 ? 0 : 10;  // the last columns: rows above left alone
          beneath.bottom[i] = kRows - 1;
          beneath.at[i] = i;
        }
        const std::vector<ColumnSource> sources = {
            strips.Source(), narrow.Source(), {}, beneath.Source()};
        ExpectThePlainPick(picks, sources, columns);
      }
    }
  }
}

// Strips eight pixels wide of two pictures taking turns, each group its own short span, go a row
// at a time across the block: groups that change there are placed again at their row, one that
// then reads columns apart (strip 1, from row 45) or that is cut short (the last of 61 columns)
// or reads nothing on the first rows (strip 6) walked down the block apart from the others.
TEST_P(ColumnPicksTest, TwoPicturesTakingTurnsInStripsOfEightMatchThePlainPick) {
  std::mt19937 rng(3);
  ColumnPicks picks;
  for (int columns : {64, 61}) {
    SCOPED_TRACE(columns);
    Part strips(columns, 2 * kRows, columns, rng, 8);
    Part narrow(5, kRows, columns, rng, 1);
    Part beneath(columns, kRows, columns, rng, 1);
    for (int i = 0; i < columns; ++i) {
      const int strip = i / 8;
      // Done on every row, still to come, or moving: done down to a row, or from one.
      const int doneFrom[] = {0, 0, kRows, 0, 20, kRows, kRows, kRows};
      const int doneTo[] = {kRows, 45, 0, 50, kRows, 0, 0, 0};
      strips.top[i] = doneFrom[strip];
      strips.bottom[i] = doneTo[strip] - 1;
      narrow.top[i] = strip == 1 ? 45 : 1;
      narrow.bottom[i] = strip == 1 ? kRows - 1 : 0;
      narrow.at[i] = i % 5;
      beneath.top[i] = strip == 6 ? 10 : 0;
      beneath.bottom[i] = kRows - 1;
      beneath.at[i] = i;
    }
    ExpectThePlainPick(picks, {strips.Source(), narrow.Source(), beneath.Source()}, columns);
  }
}

// Frames drawn in turn on one picks: a group whose columns read as they did the frame before is
// placed as it was then, so each odd frame moves a few strips and the next draws them again; the
// fourth frame starts at row 5 and the fifth at row 0, where a placement at row 5 does not hold.
TEST_P(ColumnPicksTest, FramesInTurnMatchThePlainPickAsStripsMove) {
  std::mt19937 rng(13);
  ColumnPicks picks;
  constexpr int kColumns = 64;
  for (int stripWidth : {1, 8}) {
    SCOPED_TRACE(stripWidth);
    Part strips(kColumns, 2 * kRows, kColumns, rng, stripWidth);
    Part beneath(kColumns, kRows, kColumns, rng, 1);
    for (int i = 0; i < kColumns; ++i) {
      beneath.top[i] = 0;
      beneath.bottom[i] = kRows - 1;
      beneath.at[i] = i;
    }
    for (int frame = 0; frame < 6; ++frame) {
      SCOPED_TRACE(frame);
      for (int i = 8 * frame; frame % 2 == 1 && i < 8 * frame + 12; ++i) {
        strips.top[i] = frame;
        strips.bottom[i] = std::max(strips.bottom[i] / 2, frame + 8);
      }
      ExpectThePlainPick(picks, {strips.Source(), beneath.Source()}, kColumns, frame == 3 ? 5 : 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ColumnPicksTest, testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

}  // namespace
}  // namespace sf
