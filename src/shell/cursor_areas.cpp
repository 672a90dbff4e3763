/*
 * Tells which numbered screen area and cursor belong to the mouse position, and starts or marks
 * the configured mouse-action rectangles. A map file is decoded into a block owned by the live
 * record; its name and switch sit in LiveStateBlock, so loading, freeing and special calls must
 * change both places together. Around a special call the block's ownership moves to the kept copy
 * and back without the cells being copied. Each update then looks up the mouse position and
 * publishes the area in CursorAreaAtMouse.
 */
#include "shell/cursor_areas.h"

#include <cstring>
#include <span>

#include "base/byte_ops.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/key_state.h"
#include "base/lzss.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/filter_rect.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "shell/game_control.h"
#include "shell/mouse_cursor.h"

namespace sf {

CursorAreaMemory CursorAreaMap;
uint8_t MouseActionMarksShown = 0;

namespace {

constexpr int kColumnsAt = 8;
constexpr int kRowsAt = 12;
constexpr int kCursorTableAt = 32;
// The cursor table has one byte for each possible area byte, 256 in all, so the cells start at 32
// + 256 = 288.
constexpr int kCellsAt = 288;
constexpr int kNameSize = 36;
constexpr int kMouseCursorCount = 64;

// The copy kept over a special call: its name record and its memory record.
struct KeptCursorArea {
  char name[kNameSize] = {};
  int32_t enabled = 0;
  CursorAreaMemory memory;
};
KeptCursorArea Kept;

constexpr char kMapRefused[] = "cursor-area map refused: its cells do not fit its file";

// Forgets the map without freeing its block (which another record now holds, or nobody).
void Empty(CursorAreaMemory& memory) { memory = CursorAreaMemory{}; }

// Sets the map's fields when its cells fit the block.
bool SetUpMap(CursorAreaMemory& memory, int size) {
  // The header and the whole cursor table must be present before the sizes are read, which also
  // lets any area byte index the table.
  if (size < kCellsAt) return false;
  const auto* data = memory.block.As<const uint8_t>();
  const int32_t columns = static_cast<int32_t>(ReadU32(data + kColumnsAt));
  const int32_t rows = static_cast<int32_t>(ReadU32(data + kRowsAt));
  // The product is taken in 64 bits because two large counts could overflow 32 and slip past the
  // check. A map of 320 x 240 cells needs 76800 + 288 = 77088 bytes.
  if (columns <= 0 || rows <= 0 || int64_t{columns} * rows > size - kCellsAt) return false;
  memory.columns = columns;
  memory.rows = rows;
  memory.cursorTable = data + kCursorTableAt;
  memory.cells = data + kCellsAt;
  return true;
}

}  // namespace

void LoadCursorArea(const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  char fileName[kPathSize];
  StrCopy(fileName, name, kPathSize);
  SetPathExt(fileName, "ard");
  // Set before the file is looked for, so a failed load also leaves the switch on; a null or empty
  // name has already returned and changes nothing.
  LiveStateBlock.cursorAreaEnabled = 1;
  MemBlock file;
  const int bytes = LoadFileOrPackEntry(fileName, file, kKindSlotArd, KindPackSlot[kFoldNameArd]);
  // On this path the previous map and its name stay live, since they are given up only once a file
  // has been read.
  if (bytes <= 0) {
    if (file.handle != 0) MemFree(file);
    return;
  }
  const std::span<const uint8_t> data(file.As<const uint8_t>(), static_cast<size_t>(bytes));
  if (CursorAreaMap.block.handle != 0) FreeCursorArea();  // a map still held would be overwritten
  const int decoded = DecodeCursorAreaFile(data, CursorAreaMap);
  // The name is stored after FreeCursorArea, which clears it, and only for a map that was set up.
  // It is the caller's name, without the "ard" extension put on fileName.
  if (decoded == 1) StrCopyBounded(name, LiveStateBlock.cursorAreaMapName, kNameSize);
  if (decoded == -1) DebugMsgReport(kMapRefused, fileName, kDebugMsgWarning, kDebugMsgNoCategory);
  MemFree(file);
}

int DecodeCursorAreaFile(std::span<const uint8_t> data, CursorAreaMemory& map) {
  const bool packed = data.size() >= 4 && std::memcmp(data.data(), "PACK", 4) == 0;
  const int size = packed ? DecodePackBlock(data, map.block) : DecodeLzssBytes(data, map.block);
  if (size <= 0) {
    // The block is registered only after a successful decode, so this path uses the untracked free
    // and the refusal below uses MemFree.
    MemFreeUntracked(map.block);
    return 0;
  }
  MemRegister(map.block.handle, size, "VykCursorArea");
  if (SetUpMap(map, size)) return 1;
  MemFree(map.block);
  Empty(map);
  return -1;
}

void ReadCursorAreaCell(const CursorAreaMemory& map, int x, int y, int* area, int* cursor) {
  // A shift rounds down where a division by 2 would round towards zero: x = -1 gives cell -1 and
  // is rejected instead of landing in column 0. With 320 columns, position (5, 3) is column 2 of
  // row 1, cell 322.
  const int cx = x >> 1;
  const int cy = y >> 1;
  if (cx < 0 || cx >= map.columns || cy < 0 || cy >= map.rows) return;
  *area = map.cells[static_cast<int64_t>(cy) * map.columns + cx];
  *cursor = map.cursorTable[*area];
}

void FreeCursorArea() {
  // The block must go first, because emptying the record forgets its handle.
  if (CursorAreaMap.block.handle != 0) MemFree(CursorAreaMap.block);
  std::memset(LiveStateBlock.cursorAreaMapName, 0, kNameSize);
  Empty(CursorAreaMap);
}

void InitCursorAreas() {
  std::memset(LiveStateBlock.cursorAreaMapName, 0, kNameSize);
  Empty(CursorAreaMap);
  Kept = KeptCursorArea{};
  MouseActionMarksShown = 0;
}

void FreeKeptCursorArea() {
  if (Kept.memory.block.handle != 0) MemFree(Kept.memory.block);
  std::memset(Kept.name, 0, kNameSize);
  Empty(Kept.memory);
}

void SaveCursorAreaForCall() {
  // There is room for one kept map only, so a second save before the restore frees the first one.
  FreeKeptCursorArea();
  std::memcpy(Kept.name, LiveStateBlock.cursorAreaMapName, kNameSize);
  Kept.enabled = LiveStateBlock.cursorAreaEnabled;
  Kept.memory = CursorAreaMap;
  std::memset(LiveStateBlock.cursorAreaMapName, 0, kNameSize);
  // Emptied, not freed: Kept now owns the block, and a map loaded during the call must not free
  // it. The enabled switch is left as it was, so the call begins with the game's setting.
  Empty(CursorAreaMap);
}

void RestoreCursorAreaAfterCall() {
  // Releases a map loaded during the call before its handle is overwritten by the kept one.
  FreeCursorArea();
  std::memcpy(LiveStateBlock.cursorAreaMapName, Kept.name, kNameSize);
  LiveStateBlock.cursorAreaEnabled = Kept.enabled;
  CursorAreaMap = Kept.memory;
  std::memset(Kept.name, 0, kNameSize);
  // Drops the second reference to the block, so that a later FreeKeptCursorArea does not free the
  // live map.
  Empty(Kept.memory);
}

void GetCursorAreaAt(int x, int y, int* area, int* cursor) {
  *area = *cursor = -3;
  const CursorAreaMemory& map = CursorAreaMap;
  if (map.block.data == nullptr) return;
  *area = *cursor = -1;
  if (Input.cursorOutside != 0 || IsCursorOutsidePicture() != 0) return;
  // Outside the map the lookup writes nothing, so the -1 set above remains as the answer.
  ReadCursorAreaCell(map, x, y, area, cursor);
}

void UpdateCursorArea() {
  CursorAreaMemory& map = CursorAreaMap;
  // Each condition passed replaces the code with a higher one, so the value left at the end names
  // the step that stopped the lookup: -3 no map, -2 switched off, -1 no area.
  map.area = map.cursor = -3;
  if (map.block.data != nullptr) {
    map.area = map.cursor = -2;
    if (LiveStateBlock.cursorAreaEnabled != 0) {
      map.area = map.cursor = -1;
      // The map takes the hover only when it is free or already marked as the map's own.
      if (Hover.kind == kHoverNone || Hover.kind == kHoverCursorArea) {
        GetCursorAreaAt(Input.gameMouseX, Input.gameMouseY, &map.area, &map.cursor);
        if (map.area != -1) {
          Hover.kind = kHoverCursorArea;
          // The range test comes first, so IsMouseCursorLoaded is asked only about numbers 0 to
          // 63. An area whose table entry is 70 keeps its area number and the hover but reports
          // cursor -1.
          if (map.cursor >= kMouseCursorCount || IsMouseCursorLoaded(map.cursor) == 0) {
            map.cursor = -1;
          }
        }
      }
    }
  }
  CursorAreaAtMouse = map.area;
}

namespace {

constexpr int kMouseActionOverlay = 4;  // the fifth debug overlay switch

// An enabled area whose four corners are all configured.
bool MouseActionAreaLive(int n) {
  const MouseActionArea& a = Gameexe.program.mouseActionAreas[n];
  return LiveStateBlock.mouseActionAreaEnabled[n] != 0 && a.x1 != -1 && a.y1 != -1 && a.x2 != -1 &&
         a.y2 != -1;
}

bool MouseActionMarksWanted() {
  if (DebugModeFlag == 0 || SystemSave.debugOverlayFlags[kMouseActionOverlay] == 0 ||
      SpecialCallActive != 0) {
    return false;
  }
  const int state = CurrentProcState();
  return state == kProcMsgKeyWait || state == kProcSel || state == kProcSelBtnObj;
}

}  // namespace

int CheckMouseActionAreas() {
  const int x = Input.gameMouseX, y = Input.gameMouseY;
  // Without this, a mouse left inside an area would start the same call again as soon as it
  // returned. The first movement clears the position, even while a special call runs, and the
  // areas respond again.
  if (x == MouseActionReturnPos.x && y == MouseActionReturnPos.y) return 0;
  MouseActionReturnPos = {-1, -1};
  if (SpecialCallActive != 0) return 0;
  for (int n = 0; n < kMouseActionAreas; ++n) {
    const MouseActionArea& a = Gameexe.program.mouseActionAreas[n];
    // All four edges belong to the area, so x1 = 10 and x2 = 20 cover 11 columns. Where areas
    // overlap, the lowest number wins.
    if (!MouseActionAreaLive(n) || x < a.x1 || x > a.x2 || y < a.y1 || y > a.y2) continue;
    StartMouseActionCall(n, LiveStateBlock.interpContext, LiveSceneRecord);
    return 1;
  }
  return 0;
}

int UpdateMouseActionAreaMarks() {
  // With debug mode off the flag is returned as it stands, with no redraw requested.
  if (DebugModeFlag == 0) return MouseActionMarksShown;
  bool any = false;
  for (int n = 0; n < kMouseActionAreas; ++n) any = any || MouseActionAreaLive(n);
  const uint8_t wanted = MouseActionMarksWanted() && any ? 1 : 0;
  if (wanted != MouseActionMarksShown) {
    MouseActionMarksShown = wanted;
    FullRedrawFlag = 1;
  }
  return MouseActionMarksShown;
}

void DrawMouseActionAreaMarks() {
  // The conditions are tested afresh here; the drawing does not consult MouseActionMarksShown.
  if (!MouseActionMarksWanted() || DrawSurface.pixels == nullptr) return;
  for (int n = 0; n < kMouseActionAreas; ++n) {
    if (!MouseActionAreaLive(n)) continue;
    const MouseActionArea& a = Gameexe.program.mouseActionAreas[n];
    FilterRectRecord f{};
    f.pixels = DrawSurface.pixels;
    f.width = DrawSurface.width;
    f.height = DrawSurface.height;
    f.x1 = a.x1;
    f.y1 = a.y1;
    f.y2 = a.y2;
    f.clipX1 = DrawClip.x1;
    f.clipY1 = DrawClip.y1;
    f.clipX2 = DrawClip.x2;
    f.clipY2 = DrawClip.y2;
    f.reverse = 255;
    f.alpha = 255;
    // The right edge is passed as an argument of its own, while the other three travel in the
    // record.
    FilterRectInPlace(a.x2, f);
  }
}

}  // namespace sf
