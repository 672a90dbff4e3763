// The message backlog: every finished page of every window packed into one entry per window, in
// a ring of 1000 pages, and read back into the windows while the player pages through it; with
// the small draggable backlog window and its older and newer buttons. Memory only: a load or a
// restart empties it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"
#include "text/msg_store.h"

namespace sf {

constexpr int kMsgBkRingSize = 1000;
constexpr int kMsgBkWorkSlotSize = 3072;

static_assert(sizeof(MsgStoreSnapshot) == 60);

// One window's page: this header, then the records, the name with its NUL and the packed faces
// (per face slot the name with its NUL and, for a named face, the 28 bytes of the face record
// after the name), all in one block. Offsets count from the block's start, 0 for none.
struct MsgBkEntry {
  std::uint32_t recordsOffset;
  std::int32_t count;
  std::uint32_t nameOffset;
  std::uint8_t nameFlag;
  std::uint8_t pad13[3];
  std::uint32_t facesOffset;
  MsgStoreSnapshot snapshot;  // open forced to 1
};
static_assert(sizeof(MsgBkEntry) == 80);
static_assert(offsetof(MsgBkEntry, count) == 4 && offsetof(MsgBkEntry, nameOffset) == 8 &&
              offsetof(MsgBkEntry, nameFlag) == 12 && offsetof(MsgBkEntry, facesOffset) == 16 &&
              offsetof(MsgBkEntry, snapshot) == 20);

// A ring slot: an own block ("MSGBK_ONE", handle set), a work slot (handle 0, data set) or empty.
struct MsgBkSlot {
  MemBlock block;
  std::int32_t size;
};

struct MsgBkWorkRecord {
  int position = 0;  // the next position written
  int count = 0;     // pages written, at most 1000
  // Window n's drawing priority when the page at position p was stored, at [p][n]: a store
  // writes one row.
  std::uint8_t priority[kMsgBkRingSize][64] = {};
  MemBlock rings[64];  // kMsgBkRingSize MsgBkSlots, "WIN%03d_MSGBK_HANDLE_BUF"
  MemBlock work;       // kMsgBkRingSize slots of 3,072 bytes, "MSGBK_WORK_MEMORY"
  MemBlock slotFlags;  // a byte per work slot, 1 in use, "MSGBK_WORK_MEMORY_FLAG"
};
extern MsgBkWorkRecord MsgBkWork;

// The ring's place, kept aside while a multi-message feeds its pages again.
struct MsgBkRingBackupRecord {
  int position = 0;
  int count = 0;
  std::uint8_t priority[kMsgBkRingSize][64] = {};
};
extern MsgBkRingBackupRecord MsgBkRingBackup;
void BackupMsgBkRing();
void RestoreMsgBkRing();

// One window's entry as the replay reads it; every offset and count checked against the block.
struct MsgBkEntryView {
  const MsgStoreSnapshot* snapshot;
  const char* name;  // null none
  int nameFlag;
  const MsgStoreRecord* records;
  int count;
  const std::uint8_t* faces;  // the packed faces, null none
  int facesSize;
};

// Stores window n's page at position p (MsgBkWork.position); 1 when an entry was stored.
int MsgBkStoreWin(int force, MsgBkWorkRecord& work, int window, int position);
// The slot's old entry freed, then room for size bytes: the position's work slot when it is free
// and large enough, else an own block. Null without memory.
void* MsgBkEntryAlloc(int window, int position, int size);
void MsgBkEntryFree(int window, int position);
// The ring position of the page at distance (0 the newest stored page), -1 beyond the count.
int MsgBkPositionAt(int distance);
// Window n's entry at ring position p, 1 when there is one.
int GetMsgBkEntry(int window, int position, MsgBkEntryView* view);

// The voice of the shown backlog page that the voice button replays: the front-most open window's
// first voice, with its layout byte; -1 none.
int MsgBkEntryKoeLayout(int position, int* layout);

// The scene and line of the page the backlog shows, published by its replay.
void SetMsgBkShownPosition(int scene, int line);

// The backlog window.
struct MsgBkWindowRecord {
  G00Image image;  // cut into 8 cells: body, shadow, older and newer buttons in three looks
  int cellWidth = 0;
  int cellHeight = 0;
  DisplayParams disp = {};
  DisplayParams dispPrevious = {};
  DisplayPartList parts = {};
  DisplayPartList partsPrevious = {};
  int x = 0;
  int y = 0;
  int shown = 0;
  int cells[4] = {};  // drawn this frame: shadow, body, older button, newer button
  // Move box hovered, older hovered, newer hovered, older disabled, newer disabled.
  int flags[5] = {};
  int flagsPrevious[5] = {};
  int changeCount = 0;
  int dragStartX = 0;  // the window and the mouse where the drag began
  int dragStartY = 0;
  int dragMouseX = 0;
  int dragMouseY = 0;
};
extern MsgBkWindowRecord MsgBkWindow;

enum MsgBkWindowFlag : int {
  kMsgBkMoveHovered = 0,
  kMsgBkOlderHovered = 1,
  kMsgBkNewerHovered = 2,
  kMsgBkOlderDisabled = 3,
  kMsgBkNewerDisabled = 4,
};

// What the backlog window's input found under the mouse: kind 2 a box of the backlog window (id
// 0 older, 1 newer, 2 move), kind 1 a frame button (id 3, 4 or 15 of window), -1 nothing.
struct MsgBkWindowHit {
  int kind = -1;
  int id = -1;
  int window = -1;
};

// Cuts the image into its 8 cells; an image too small for a cell is released (no window).
void CutMsgBkWindowImage();
// The drag of the backlog window starts at this mouse position.
void StartMsgBkWindowDrag(int mouseX, int mouseY);
// One frame of the backlog window's input; answers what the mouse is on.
MsgBkWindowHit ProcessMsgBkWindowHits();

}  // namespace sf
