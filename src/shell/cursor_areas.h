// Cursor-area maps: the game screen divided into numbered areas at a grain of 2 x 2 pixels,
// loaded by name from an ".ard" file (a "PACK" block or a byte LZSS block: columns at 8, rows at
// 12, a cursor number per area at 32, one area byte per cell from 288). The map's name and its
// enabled switch live in the save state block; the decoded map and the area under the mouse do
// not. A special call keeps the game's map aside and gets it back when it returns.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"

namespace sf {

// The decoded map of the live record or of the copy kept over a special call.
struct CursorAreaMemory {
  MemBlock block;  // handle 0 = no map
  int32_t columns = 0;
  int32_t rows = 0;
  const uint8_t* cursorTable = nullptr;  // block + 32: a cursor number per area
  const uint8_t* cells = nullptr;        // block + 288
  int32_t area = -1;                     // the area under the mouse (-3, -2, -1 or 0..255)
  int32_t cursor = -1;                   // that area's cursor number
};
extern CursorAreaMemory CursorAreaMap;

// Loads "<name>.ard" from the ARD folder or archive into the empty live map and switches the map
// on, whether or not it was found. A map too short for its cells, or with no cells, is refused
// (a note in debug mode).
void LoadCursorArea(const char* name);
// Frees the live map and clears its name; the switch stays.
void FreeCursorArea();
// The live map and the kept copy emptied without freeing, the mouse-action marks not shown (the
// game's start).
void InitCursorAreas();
void FreeKeptCursorArea();
// A special call keeps the live map aside (the live map then empty) and puts it back, freeing a
// map the call loaded.
void SaveCursorAreaForCall();
void RestoreCursorAreaAfterCall();

// Decodes a map file into the empty record: 1 with the map set up, 0 when nothing decoded, -1
// when its cells do not fit (or there are none); the record stays empty then.
int DecodeCursorAreaFile(std::span<const uint8_t> data, CursorAreaMemory& map);
// The cell's area and that area's cursor number; both left as they are outside the map.
void ReadCursorAreaCell(const CursorAreaMemory& map, int x, int y, int* area, int* cursor);

// The area and its cursor number at a game-screen position: -3 without a map, -1 outside the map
// or while the cursor is outside the picture. The switch is not consulted.
void GetCursorAreaAt(int x, int y, int* area, int* cursor);
// The frame's step: the area under the mouse into the live record and CursorAreaAtMouse (-2
// while switched off, -1 while another element has the mouse); a hovered area takes the hover.
void UpdateCursorArea();

// Mouse-action areas: the eight rectangles of the game's configuration that start a special call
// of their own when the mouse enters one during a wait for the player.
// Starts the call of the first enabled area under the mouse (1, also for an area of mode 0); 0
// while a special call runs or while the mouse still stands where the last special call returned.
int CheckMouseActionAreas();
// Debug mode: the areas' rectangles shown inverted while a wait for the player runs with the
// overlay switch on. The update answers whether they are shown and asks for a full redraw when
// that changes; the drawing inverts them on the frame being composed.
int UpdateMouseActionAreaMarks();
void DrawMouseActionAreaMarks();
// Whether the marks were shown at the last update (back to 0 with the game's start).
extern uint8_t MouseActionMarksShown;

}  // namespace sf
