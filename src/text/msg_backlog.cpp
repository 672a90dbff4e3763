/*
 * Keeps past pages of the message windows in rings, one per window and allocated on first need,
 * which share a single write position and count. MsgBkStoreAll packs the windows' current pages
 * into one block each at that position and moves on if any was stored; MsgBkPositionAt turns a
 * distance back into a position, and GetMsgBkEntry reads the block there through bounds checks. A
 * block lies either in a work area with one slot per position or in an allocation of its own, and
 * its handle tells which. Separate flags carry the wish to reopen the backlog across a call.
 */
#include "text/msg_backlog.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf {

MsgBkWorkRecord MsgBkWork;
MsgBkRingBackupRecord MsgBkRingBackup;

namespace {

constexpr int kFaceRecordSize = static_cast<int>(sizeof(MsgWinFaceState));
// What a named face keeps after its name: the load mode, the reserved int and the five values.
constexpr int kFaceTailSize = kFaceRecordSize - kFaceNameSize;
// Seven values of 4 bytes; a change to MsgWinFaceState that alters the packed form stops the build
// here.
static_assert(kFaceTailSize == 28);

// "■ＥＲＲ：メッセージ読み返しの記録に失敗しました。"
constexpr char kEntryNotStored[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x93\xc7\x82"
    "\xdd\x95\xd4\x82\xb5\x82\xcc\x8b\x4c\x98\x5e\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42";

// The page the backlog shows, for the debugger.
int ShownScene = 0;
int ShownLine = 0;

// The backlog was open when the EX call began; it opens again after the call.
int OpenAtCall = 0;
int ReopenPending = 0;

// Bit w set while window w has a ring; only AllocRing, InitMsgBk and FreeMsgBk change the rings.
std::uint64_t RingWindows = 0;

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }
bool ValidPosition(int position) { return position >= 0 && position < kMsgBkRingSize; }

MsgBkSlot* Ring(int window) {
  if (!ValidWindow(window)) return nullptr;
  return MsgBkWork.rings[window].As<MsgBkSlot>();
}

std::uint8_t* SlotFlags() { return MsgBkWork.slotFlags.As<std::uint8_t>(); }

// The packed size of a window's face records: 0 without them or when every name is empty.
std::int64_t PackedFacesSize(const MsgWinFaceState* faces) {
  if (faces == nullptr) return 0;
  std::int64_t size = 0;
  bool any = false;
  for (int face = 0; face < kMsgWinFaceCount; ++face) {
    // A face named with three bytes takes 3 + 1 + 28 = 32 bytes, an unnamed one a single byte.
    // PackFaces writes by the same rule without checking any room, so the two must change
    // together.
    const std::size_t length = strnlen(faces[face].name, kFaceNameSize - 1);
    any = any || length > 0;
    size += static_cast<std::int64_t>(length) + 1 + (length > 0 ? kFaceTailSize : 0);
  }
  return any ? size : 0;
}

void PackFaces(const MsgWinFaceState* faces, std::uint8_t* out) {
  for (int face = 0; face < kMsgWinFaceCount; ++face) {
    const std::size_t length = strnlen(faces[face].name, kFaceNameSize - 1);
    std::memcpy(out, faces[face].name, length);
    out[length] = 0;
    out += length + 1;
    // An unnamed face is just its zero byte, which keeps the later faces at their index for
    // whoever unpacks them.
    if (length == 0) continue;
    // Copying from kFaceNameSize onward relies on the name being the first member of
    // MsgWinFaceState.
    std::memcpy(out, reinterpret_cast<const std::uint8_t*>(&faces[face]) + kFaceNameSize,
                kFaceTailSize);
    out += kFaceTailSize;
  }
}

bool AllocRing(int window) {
  MemBlock& ring = MsgBkWork.rings[window];
  if (ring.data != nullptr) return true;
  char tag[32];
  FormatString(tag, "WIN%03d_MSGBK_HANDLE_BUF", window);
  MemAlloc(ring, kMsgBkRingSize * static_cast<int>(sizeof(MsgBkSlot)), tag);
  // From now on MsgBkStoreAll visits this window even when it holds no text, so that its old
  // entries are cleared as the position comes round.
  if (ring.data != nullptr) RingWindows |= std::uint64_t{1} << window;
  return ring.data != nullptr;
}

// The window's page can go to the backlog: its layout was taken, or it is used and not being
// cleared.
bool MayStoreWin(const MsgWinWork& win) {
  return win.msgStore.snapshot.open != 0 || (win.used != 0 && win.clearState == 0);
}

// Whether a marked window's page can go to the backlog; one found unused and without an open store
// is unmarked.
bool MayHoldText(int window) {
  const MsgWinWork& win = MsgWinWorks[window];
  if (win.used == 0 && win.msgStore.snapshot.open == 0) {
    MsgWinMayHoldText &= ~(std::uint64_t{1} << window);
  }
  return MayStoreWin(win);
}

void ReportEntryNotStored() {
  if (DebugModeFlag != 0) {
    DebugMsgReport(kEntryNotStored, nullptr, kDebugMsgError, kDebugMsgNoCategory);
  }
}

}  // namespace

void InitMsgBk() {
  MsgBkWork.position = 0;
  MsgBkWork.count = 0;
  // The blocks are only forgotten here, not freed, so after earlier use FreeMsgBk has to run
  // first.
  for (MemBlock& ring : MsgBkWork.rings) ring = {};
  RingWindows = 0;
  MsgBkWork.work = {};
  MsgBkWork.slotFlags = {};
  MsgBkCounts.entries = 0;
  MsgBkCounts.fsMode = Gameexe.choices.msgBkBackup[1] != 0 ? 1 : 0;
  ShownScene = ShownLine = 0;
  OpenAtCall = ReopenPending = 0;
}

void FreeMsgBk() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (MsgBkWork.rings[window].data == nullptr) continue;
    // Entries go before their ring, which holds the only record of their blocks, and before the
    // slot flags, which MsgBkEntryFree still writes to.
    for (int position = 0; position < kMsgBkRingSize; ++position) {
      MsgBkEntryFree(window, position);
    }
    MemFree(MsgBkWork.rings[window]);
  }
  RingWindows = 0;
  MemFree(MsgBkWork.work);
  MemFree(MsgBkWork.slotFlags);
  MsgBkWork.position = 0;
  MsgBkWork.count = 0;
  MsgBkCounts.entries = 0;
}

void MsgBkEntryFree(int window, int position) {
  MsgBkSlot* ring = Ring(window);
  if (ring == nullptr || !ValidPosition(position)) return;
  MsgBkSlot& slot = ring[position];
  // A handle marks a block of the entry's own. Data without a handle points into the work area,
  // where clearing the position's flag gives the slot back.
  if (slot.block.handle != 0) {
    MemFree(slot.block);
  } else if (slot.block.data != nullptr) {
    if (SlotFlags() != nullptr) SlotFlags()[position] = 0;
  }
  // Emptied, so that freeing the same entry again does nothing.
  slot = {};
}

void* MsgBkEntryAlloc(int window, int position, int size) {
  MsgBkSlot* ring = Ring(window);
  if (ring == nullptr || !ValidPosition(position) || size <= 0) return nullptr;
  // The old entry goes first, which may free the very work slot tested below. If the allocation
  // then fails, the position is left empty.
  MsgBkEntryFree(window, position);
  MsgBkSlot& slot = ring[position];
  std::uint8_t* flags = SlotFlags();
  // All windows share the one work slot of a position: the first to store a small enough page gets
  // it, the others allocate.
  if (MsgBkWork.work.data != nullptr && flags != nullptr && flags[position] == 0 &&
      size <= kMsgBkWorkSlotSize) {
    flags[position] = 1;
    slot.block.data = MsgBkWork.work.As<std::uint8_t>() + position * kMsgBkWorkSlotSize;
  } else {
    MemAlloc(slot.block, size, "MSGBK_ONE");
    if (slot.block.data == nullptr) return nullptr;
  }
  slot.size = size;
  return slot.block.data;
}

int MsgBkStoreWin(int force, MsgBkWorkRecord& work, int window, int position) {
  if (!ValidWindow(window) || !ValidPosition(position)) return 0;
  const MsgWinWork& win = MsgWinWorks[window];
  // Recorded before any check, so the priority is kept even for a window that stores no page.
  work.priority[position][window] = static_cast<std::uint8_t>(MsgWinStates[window].priority);
  // Also freed ahead of the checks: a window with nothing to store must not show a page from the
  // ring's last round at this position.
  MsgBkEntryFree(window, position);
  const MsgStore& store = win.msgStore;
  if (!MayStoreWin(win)) return 0;
  // These conditions apply to ordinary storing only; force skips them, but not the test that the
  // window has a page.
  if (force == 0 && (MsgWinEngine.msgBkCollect() == 0 || MsgWinEngine.specialCallActive() != 0 ||
                     Gameexe.windows.msgWin[window].msgBkBackup == 0)) {
    return 0;
  }
  const int count = store.records.data != nullptr ? std::max(store.count, 0) : 0;
  const char* name = store.name.As<const char>();
  const std::int64_t nameSize = name != nullptr ? static_cast<std::int64_t>(strlen(name)) + 1 : 0;
  const auto* faces = store.faces.As<const MsgWinFaceState>();
  const std::int64_t facesSize = PackedFacesSize(faces);
  // Added up in 64 bits, because the slot and the allocator take an int; a larger page is reported
  // and not stored.
  const std::int64_t size = std::int64_t{sizeof(MsgBkEntry)} +
                            std::int64_t{count} * std::int64_t{sizeof(MsgStoreRecord)} + nameSize +
                            facesSize;
  if (size > INT32_MAX || !AllocRing(window)) {
    ReportEntryNotStored();
    return 0;
  }
  auto* bytes =
      static_cast<std::uint8_t*>(MsgBkEntryAlloc(window, position, static_cast<int>(size)));
  if (bytes == nullptr) {
    ReportEntryNotStored();
    return 0;
  }
  MsgBkEntry entry = {};
  entry.count = count;
  entry.nameFlag = store.nameShown;
  entry.snapshot = store.snapshot;
  // Set in the copy alone: a page taken from a window in use, whose own store was not open, still
  // reads as an open one.
  entry.snapshot.open = 1;
  std::uint32_t at = sizeof(MsgBkEntry);
  // The parts follow the header in the order records, name with its zero, faces. A part that is
  // absent keeps offset 0, which GetMsgBkEntry tells from a real one because those start at
  // sizeof(MsgBkEntry).
  if (count > 0) {
    entry.recordsOffset = at;
    std::memcpy(bytes + at, store.records.data, std::size_t{sizeof(MsgStoreRecord)} * count);
    at += static_cast<std::uint32_t>(sizeof(MsgStoreRecord) * count);
  }
  if (nameSize > 0) {
    entry.nameOffset = at;
    std::memcpy(bytes + at, name, static_cast<std::size_t>(nameSize));
    at += static_cast<std::uint32_t>(nameSize);
  }
  if (facesSize > 0) {
    entry.facesOffset = at;
    PackFaces(faces, bytes + at);
  }
  // Written last, once the offsets of all parts are known.
  std::memcpy(bytes, &entry, sizeof entry);
  return 1;
}

void MsgBkStoreAll(int force) {
  if (MsgBkCounts.fsMode != 0 && DebugModeFlag == 0) return;
  // Allocated at the first store and kept. If either allocation fails, MsgBkEntryAlloc falls back
  // to a block per entry.
  if (MsgBkWork.work.data == nullptr) {
    MemAlloc(MsgBkWork.work, kMsgBkRingSize * kMsgBkWorkSlotSize, "MSGBK_WORK_MEMORY");
  }
  if (MsgBkWork.slotFlags.data == nullptr) {
    MemAlloc(MsgBkWork.slotFlags, kMsgBkRingSize, "MSGBK_WORK_MEMORY_FLAG");
  }
  if (!ValidPosition(MsgBkWork.position)) MsgBkWork.position = 0;
  int stored = 0;
  const int position = MsgBkWork.position;
  std::uint8_t* priorities = MsgBkWork.priority[position];
#pragma GCC unroll 8
  for (int window = 0; window < kMsgWinCount; ++window) {
    priorities[window] = static_cast<std::uint8_t>(MsgWinStates[window].priority);
  }
  // Most windows hold nothing and never held anything: their priority is all they record. The
  // others, in window order (the first to store takes the position's work slot), are those with
  // a ring and those marked as maybe holding text.
  std::uint64_t candidates = MsgWinMayHoldText | RingWindows;
  // Each round clears the lowest set bit: with bits 2 and 4 set, window 2 is handled first, then
  // window 4.
  for (; candidates != 0; candidates &= candidates - 1) {
    const int window = std::countr_zero(candidates);
    // A window with a ring skips the MayHoldText test, since MsgBkStoreWin has to free its old
    // entry at this position in any case.
    if (MsgBkWork.rings[window].data == nullptr && !MayHoldText(window)) continue;
    stored += MsgBkStoreWin(force, MsgBkWork, window, position);
  }
  // Entering the backlog stores the current page where the next page will go: distance 0.
  if (force != 0 || stored == 0) return;
  // The count stops at the ring's size while the position wraps to 0, so a full ring overwrites
  // its oldest page.
  MsgBkWork.count = std::min(MsgBkWork.count + 1, kMsgBkRingSize);
  MsgBkWork.position = (MsgBkWork.position + 1) % kMsgBkRingSize;
  MsgBkCounts.entries = MsgBkWork.count;
}

// Position and count stay as they are, so the page stored here is replaced by the next ordinary
// store.
void PrepareMsgBkWork() { MsgBkStoreAll(1); }

int MsgBkPositionAt(int distance) {
  // A distance equal to the count is the oldest page. One equal to the ring's size is refused even
  // when the ring is full, because it would wrap round to the slot of distance 0.
  if (distance < 0 || distance > MsgBkWork.count || distance >= kMsgBkRingSize) return -1;
  // The remainder can be negative, hence the added size: position 2 and distance 5 give -3, which
  // becomes kMsgBkRingSize - 3.
  return ((MsgBkWork.position - distance) % kMsgBkRingSize + kMsgBkRingSize) % kMsgBkRingSize;
}

int GetMsgBkEntry(int window, int position, MsgBkEntryView* view) {
  const MsgBkSlot* ring = Ring(window);
  if (ring == nullptr || !ValidPosition(position) || view == nullptr) return 0;
  const MsgBkSlot& slot = ring[position];
  const std::int64_t size = slot.size;
  if (slot.block.data == nullptr || size < std::int64_t{sizeof(MsgBkEntry)}) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(slot.block.data);
  const auto* entry = static_cast<const MsgBkEntry*>(slot.block.data);
  *view = {};
  // The view points into the block and copies nothing, so it holds only until the entry is freed
  // or stored over.
  view->snapshot = &entry->snapshot;
  view->nameFlag = entry->nameFlag;
  // Every part must lie inside the block it came with.
  const std::int64_t records = entry->recordsOffset;
  const std::int64_t count = entry->count;
  // A part that fails its check is left empty in the view, and the call still succeeds with the
  // others.
  if (records >= std::int64_t{sizeof(MsgBkEntry)} && count > 0 &&
      records + count * std::int64_t{sizeof(MsgStoreRecord)} <= size) {
    view->records = reinterpret_cast<const MsgStoreRecord*>(bytes + records);
    view->count = static_cast<int>(count);
  }
  const std::int64_t name = entry->nameOffset;
  // The terminating zero must lie inside the block too, or reading the name would run past its
  // end.
  if (name >= std::int64_t{sizeof(MsgBkEntry)} && name < size &&
      std::memchr(bytes + name, 0, static_cast<std::size_t>(size - name)) != nullptr) {
    view->name = reinterpret_cast<const char*>(bytes + name);
  }
  const std::int64_t faces = entry->facesOffset;
  if (faces >= std::int64_t{sizeof(MsgBkEntry)} && faces < size) {
    view->faces = bytes + faces;
    // The faces come last, so their size is simply the rest of the block; their inner layout is
    // not checked here.
    view->facesSize = static_cast<int>(size - faces);
  }
  return 1;
}

int MsgBkEntryKoeLayout(int /*position*/, int* layout) {
  // The position plays no part: the answer comes from the windows as they stand now, so they must
  // already show the page asked about. The order is rebuilt and walked from its end, and the first
  // open window with a voice decides. Without one, layout is not written.
  BuildMsgWinOrder();
  for (int i = kMsgWinCount - 1; i >= 0; --i) {
    const int window = MsgWinOrder[i];
    if (MsgWinIsOpen(window) == 0 || MsgWinKoeNumber(window) == -1) continue;
    if (layout != nullptr) *layout = MsgWinKoeLayout(window);
    return MsgWinKoeNumber(window);
  }
  return -1;
}

int MsgBkEntryKoe(int position) { return MsgBkEntryKoeLayout(position, nullptr); }

void BackupMsgBkRing() {
  MsgBkRingBackup.position = MsgBkWork.position;
  MsgBkRingBackup.count = MsgBkWork.count;
  // Only position, count and priorities are saved. The entries are not, so pages stored or freed
  // before the restore stay that way.
  std::memcpy(MsgBkRingBackup.priority, MsgBkWork.priority, sizeof MsgBkWork.priority);
}

void RestoreMsgBkRing() {
  MsgBkWork.position = MsgBkRingBackup.position;
  MsgBkWork.count = MsgBkRingBackup.count;
  std::memcpy(MsgBkWork.priority, MsgBkRingBackup.priority, sizeof MsgBkWork.priority);
  // The count is mirrored in MsgBkCounts, which has to follow it whenever it changes.
  MsgBkCounts.entries = MsgBkWork.count;
}

void SetMsgBkShownPosition(int scene, int line) {
  ShownScene = scene;
  ShownLine = line;
}

void MsgBkShownPosition(int* scene, int* line) {
  // With neither backlog showing, both outputs keep the caller's values.
  if (MsgWinEngine.msgBkState() == 0 && MsgWinEngine.fullScreenBacklogShown() == 0) return;
  if (scene != nullptr) *scene = ShownScene;
  if (line != nullptr) *line = ShownLine;
}

void KeepMsgBkOpenAtCall(int open) { OpenAtCall = open != 0 ? 1 : 0; }

// True through both stages: the open state kept at the call, and the pending request that
// RequestBacklogReopen turns it into.
int BacklogReopenWanted() { return OpenAtCall != 0 || ReopenPending != 0 ? 1 : 0; }

void RequestBacklogReopen() {
  ReopenPending = 1;
  OpenAtCall = 0;
}

int TakeBacklogReopen() {
  const int pending = ReopenPending;
  // Cleared on reading, so one request reopens the backlog only once.
  ReopenPending = 0;
  return pending;
}

}  // namespace sf
