#include "graphics/redraw_map.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/clip_geometry.h"
#include "config/gameexe_config.h"

namespace sf {

RedrawMapRecord RedrawMap;
RedrawRectListRecord RedrawRectList = {};
int FullRedrawFlag = 0;

namespace {

constexpr char kRedrawRectTag[] = "REDISPRECT";

// Orders the corners and cuts the rectangle to the screen; false when nothing of it is on the
// screen.
bool ClipToScreen(int& x1, int& y1, int& x2, int& y2) {
  return ClipRectToRect(0, RedrawMap.screenWidth - 1, 0, RedrawMap.screenHeight - 1, x1, y1, x2,
                        y2) != 0;
}

std::uint8_t* Cells() { return RedrawMap.cells.As<std::uint8_t>(); }

// Sets n cells from p on to value. Most marks are an object's handful of cells a row, where two
// overlapping stores cost less than a call to memset.
void FillCells(std::uint8_t* p, int n, std::uint8_t value) {
  if (n >= 8 && n <= 16) {
    const std::uint64_t eight = value * 0x0101010101010101u;
    std::memcpy(p, &eight, sizeof eight);
    std::memcpy(p + n - 8, &eight, sizeof eight);
  } else {
    std::memset(p, value, static_cast<std::size_t>(n));
  }
}

// Sets the cells of the pixel rectangle, already on the screen, to value.
void SetCells(int x1, int y1, int x2, int y2, std::uint8_t value) {
  const int cx1 = x1 / kRedrawCellSize, cx2 = x2 / kRedrawCellSize;
  const int cy1 = y1 / kRedrawCellSize, cy2 = y2 / kRedrawCellSize;
  const int columns = RedrawMap.columns;
  if (cx2 - cx1 + 1 == columns) {
    // Whole rows lie one after the other.
    std::memset(Cells() + cy1 * columns, value, static_cast<std::size_t>(cy2 - cy1 + 1) * columns);
    return;
  }
  for (int cy = cy1; cy <= cy2; ++cy) FillCells(Cells() + cy * columns + cx1, cx2 - cx1 + 1, value);
}

// The first set cell of the row at or after from, eight cells at a time through clear ones;
// columns when none is.
int FirstSetCell(const std::uint8_t* row, int from, int columns) {
  int cx = from;
  for (; cx + 8 <= columns; cx += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, row + cx, sizeof eight);
    if (eight != 0) break;
  }
  while (cx < columns && row[cx] == 0) ++cx;
  return cx;
}

}  // namespace

void RedrawMapCreate(int screenWidth, int screenHeight) {
  const int columns = (screenWidth + kRedrawCellSize - 1) / kRedrawCellSize;
  const int rows = (screenHeight + kRedrawCellSize - 1) / kRedrawCellSize;
  MemAlloc(RedrawMap.cells, columns * rows, "VYK_DISP_AREA_MAP");
  RedrawMap.columns = columns;
  RedrawMap.rows = rows;
  RedrawMap.screenWidth = screenWidth;
  RedrawMap.screenHeight = screenHeight;
}

void RedrawMapFree() {
  MemFree(RedrawMap.cells);
  RedrawMap = {};
}

void PushRedrawRect(RedrawRectListRecord& list, int x1, int y1, int x2, int y2) {
  if (list.block.handle == 0 || list.count >= list.capacity) {
    // A new block is filled before the old one goes, so a failed allocation keeps the list.
    MemBlock grown;
    const int capacity = (list.block.handle == 0 ? 0 : list.capacity) + kRedrawRectGrowth;
    MemAlloc(grown, capacity * static_cast<int>(sizeof(RedrawRect)), kRedrawRectTag);
    if (grown.handle == 0) return;
    if (list.block.handle != 0) {
      std::memcpy(grown.data, list.block.data, sizeof(RedrawRect) * list.count);
      MemFree(list.block);
    } else {
      list.count = 0;
    }
    list.block = grown;
    list.capacity = capacity;
  }
  list.block.As<RedrawRect>()[list.count++] = {x1, y1, x2, y2};
}

void RedrawMarkRect(int x1, int y1, int x2, int y2) {
  if (RedrawMap.cells.handle == 0 || !ClipToScreen(x1, y1, x2, y2)) return;
  SetCells(x1, y1, x2, y2, 1);
}

void RedrawClearRect(int x1, int y1, int x2, int y2) {
  if (RedrawMap.cells.handle == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Shrunk by 7 pixels on each side, the rectangle touches exactly the cells it covers whole.
  const std::int64_t inner[4] = {std::int64_t{x1} + 7, std::int64_t{y1} + 7, std::int64_t{x2} - 7,
                                 std::int64_t{y2} - 7};
  if (inner[0] > inner[2] || inner[1] > inner[3]) return;
  int cx1 = static_cast<int>(std::clamp<std::int64_t>(inner[0], -1, RedrawMap.screenWidth));
  int cy1 = static_cast<int>(std::clamp<std::int64_t>(inner[1], -1, RedrawMap.screenHeight));
  int cx2 = static_cast<int>(std::clamp<std::int64_t>(inner[2], -1, RedrawMap.screenWidth));
  int cy2 = static_cast<int>(std::clamp<std::int64_t>(inner[3], -1, RedrawMap.screenHeight));
  if (!ClipToScreen(cx1, cy1, cx2, cy2)) return;
  SetCells(cx1, cy1, cx2, cy2, 0);
}

void RedrawMarkRectList(const RedrawRectListRecord& list) {
  if (list.block.handle == 0) return;
  for (int i = 0; i < list.count; ++i) {
    const RedrawRect& r = list.Items()[i];
    RedrawMarkRect(r.x1, r.y1, r.x2, r.y2);
  }
}

void RedrawBuildRectList() {
  if (RedrawMap.cells.handle == 0) return;
  const int columns = RedrawMap.columns;
  std::uint8_t* cells = Cells();
  for (int cy = 0; cy < RedrawMap.rows; ++cy) {
    std::uint8_t* row = cells + cy * columns;
    for (int cx = FirstSetCell(row, 0, columns); cx < columns;
         cx = FirstSetCell(row, cx, columns)) {
      // The run across this row, then every row below in which all of the run's cells are set.
      const void* gap = std::memchr(row + cx, 0, columns - cx);
      const int n = gap != nullptr
                        ? static_cast<int>(static_cast<const std::uint8_t*>(gap) - row) - cx
                        : columns - cx;
      int m = 1;
      while (cy + m < RedrawMap.rows && std::memchr(row + m * columns + cx, 0, n) == nullptr) ++m;
      if (n == columns) {
        std::memset(row, 0, static_cast<std::size_t>(m) * columns);
      } else {
        for (int k = 0; k < m; ++k) FillCells(row + k * columns + cx, n, 0);
      }
      int x1 = cx * kRedrawCellSize, y1 = cy * kRedrawCellSize;
      int x2 = x1 + n * kRedrawCellSize - 1, y2 = y1 + m * kRedrawCellSize - 1;
      // The last column and row of cells may reach past the screen's edge.
      ClipToScreen(x1, y1, x2, y2);
      PushRedrawRect(RedrawRectList, x1, y1, x2, y2);
      cx += n;
    }
  }
}

void RequestFullRedraw() {
  // A block of the usual size is kept, as a quake asks for this every frame; a list grown past
  // it goes back to that size.
  if (RedrawRectList.block.handle != 0 && RedrawRectList.capacity != kRedrawRectGrowth) {
    MemFree(RedrawRectList.block);
    RedrawRectList = {};
  }
  RedrawRectList.count = 0;
  PushRedrawRect(RedrawRectList, 0, 0, Gameexe.early.screenWidth - 1,
                 Gameexe.early.screenHeight - 1);
  FullRedrawFlag = 1;
}

}  // namespace sf
