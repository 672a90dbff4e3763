// The full-screen backlog's collection: the page the printer feeds, its backup across a
// multi-message, and the ring of stored pages.
#include "text/fs_msg_backlog.h"

#include <algorithm>
#include <cstring>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf {

// Characters and a speaker name gather in one growing page, and a commit packs that page into the
// ring slot at the write position. Calls made through a window check that window's setting and the
// global conditions first, and the commit checks the global conditions again. Readers get pointers
// into the slot's block, which hold only until the slot is stored to again or freed. The ring's
// count is mirrored in MsgBkCounts, so the two change together. Backup and restore rewind the page
// and the ring's place as one.
FsMsgBkPageRecord FsMsgBkPage;
FsMsgBkRingRecord FsMsgBkRing;

namespace {

constexpr int kLineBreakKind = 3;

// The page kept aside while a multi-message feeds its page again, with the ring's place.
struct FsMsgBkBackupRecord {
  FsMsgBkPageRecord page;
  int position = 0;
  int oldest = 0;
  int count = 0;
};
FsMsgBkBackupRecord FsMsgBkBackup;

bool ValidPosition(int position) { return position >= 0 && position < kFsMsgBkRingSize; }

// Pages are collected in full-screen mode, or in debug mode for the developer.
bool Collecting() {
  // Either the setting or debug mode is enough here; the engine's own two conditions below must
  // hold as well.
  if (Gameexe.choices.msgBkBackup[1] == 0 && DebugModeFlag == 0) return false;
  return MsgWinEngine.msgBkCollect() != 0 && MsgWinEngine.specialCallActive() == 0;
}

bool CollectingOfWin(int window) {
  if (window < 0 || window >= kMsgWinCount) return false;
  return Gameexe.windows.msgWin[window].msgBkBackup != 0 && Collecting();
}

void FreePage(FsMsgBkPageRecord& page) {
  MemFree(page.chars);
  MemFree(page.name);
  page = {};
}

// The destination's blocks freed, then a deep copy under the destination's tags.
void CopyPage(FsMsgBkPageRecord& to, const FsMsgBkPageRecord& from, const char* charsTag,
              const char* nameTag) {
  FreePage(to);
  to.count = from.count;
  to.nameSize = from.nameSize;
  to.nameShown = from.nameShown;
  to.scene = from.scene;
  to.line = from.line;
  if (from.chars.data != nullptr && from.capacity > 0) {
    const int bytes = from.capacity * static_cast<int>(sizeof(FsMsgBkChar));
    MemAlloc(to.chars, bytes, charsTag);
    if (to.chars.data != nullptr) {
      std::memcpy(to.chars.data, from.chars.data, bytes);
      to.capacity = from.capacity;
    } else {
      to.count = 0;
    }
  } else {
    to.count = 0;
  }
  const char* name = from.name.As<const char>();
  if (name != nullptr) {
    const int bytes = static_cast<int>(std::strlen(name)) + 1;
    MemAlloc(to.name, bytes, nameTag);
    if (to.name.data != nullptr) std::memcpy(to.name.data, name, bytes);
  }
}

// Makes room for one more record, growing by 256 at a time: the 257th character takes the block
// from 5,120 to 10,240 bytes. The capacity changes only after the allocation succeeded; on false
// the caller must not write.
bool GrowPage(FsMsgBkPageRecord& page) {
  if (page.count < page.capacity) return true;
  const int capacity = page.capacity + kFsMsgBkPageStep;
  const int bytes = capacity * static_cast<int>(sizeof(FsMsgBkChar));
  if (page.chars.data == nullptr) {
    MemAlloc(page.chars, bytes, "FSCMSGBK_MOJI_TMP");
    if (page.chars.data == nullptr) return false;
  } else if (!MemRealloc(page.chars, bytes)) {
    return false;
  }
  page.capacity = capacity;
  return true;
}

// The measured size stays with the entry, so that it renders again when it comes into view.
void FreeEntryGlyphs(FsMsgBkSlot& slot) {
  if (slot.glyphs.data != nullptr) MemFree(slot.glyphs);
}

void FreeEntry(int position) {
  FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
  if (slot == nullptr) return;
  FreeEntryGlyphs(*slot);
  // An entry in the work block has handle 0 and only points into it, so only an own block is freed
  // here.
  if (slot->block.handle != 0) MemFree(slot->block);
  *slot = {};
}

// Room for size bytes at position: its work slot when the work block exists and the entry fits,
// else an own block. Null without memory.
void* AllocEntry(int position, int size) {
  FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
  if (slot == nullptr || size <= 0) return nullptr;
  // The old entry goes first, with its glyphs, since its slot is about to be reused; it is gone
  // even when the allocation below fails.
  FreeEntry(position);
  // With a header of 84 bytes and 20 per character, 149 characters without a name take 3,064 bytes
  // and fit the 3,072 of a work slot; 150 take 3,084 and get an own block.
  if (FsMsgBkRing.work.data != nullptr && size <= kFsMsgBkWorkSlotSize) {
    slot->block.data = FsMsgBkRing.work.As<std::uint8_t>() + position * kFsMsgBkWorkSlotSize;
  } else {
    MemAlloc(slot->block, size, "FSC_MSGBK_ONE");
    if (slot->block.data == nullptr) return nullptr;
  }
  slot->size = size;
  return slot->block.data;
}

}  // namespace

FsMsgBkSlot* FsMsgBkSlotAt(int position) {
  if (!ValidPosition(position) || FsMsgBkRing.slots.data == nullptr) return nullptr;
  return FsMsgBkRing.slots.As<FsMsgBkSlot>() + position;
}

// Resets the records without a MemFree call, so it belongs before collecting starts; FreeFsMsgBk
// is the one that releases blocks.
void InitFsMsgBk() {
  FsMsgBkPage = {};
  FsMsgBkBackup = {};
  FsMsgBkRing = {};
  MsgBkCounts.fsEntries = 0;
}

void FreeFsMsgBk() {
  FreePage(FsMsgBkPage);
  FreePage(FsMsgBkBackup.page);
  FsMsgBkBackup = {};
  if (FsMsgBkRing.slots.data != nullptr) {
    // Entries are found through the slot array, so they must be freed before it.
    for (int position = 0; position < kFsMsgBkRingSize; ++position) FreeEntry(position);
    MemFree(FsMsgBkRing.slots);
  }
  MemFree(FsMsgBkRing.work);
  FsMsgBkRing = {};
  MsgBkCounts.fsEntries = 0;
}

// The checked way in: FsMsgBkAppendChar itself does not ask whether collecting is on. The two take
// their arguments in a different order.
void FsMsgBkAppendCharOfWin(int window, int size, int code, int kind, int picto) {
  if (!CollectingOfWin(window)) return;
  FsMsgBkAppendChar(kind, size, code, picto);
}

void FsMsgBkAppendChar(int kind, int size, int code, int picto) {
  FsMsgBkPageRecord& page = FsMsgBkPage;
  if (!GrowPage(page)) return;
  FsMsgBkChar c = {};
  c.kind = static_cast<std::uint8_t>(kind);
  c.size = size & 0xFF;
  c.code = static_cast<std::uint16_t>(code);
  c.picto = static_cast<std::uint8_t>(picto);
  c.voice = -1;
  // A line break leaves the voice for the character after it.
  if (kind != kLineBreakKind) {
    int layout = 0;
    c.voice = TakeKoeTextCopy(kKoeFsMsgBkCopy, &layout);
    c.voiceLayout = static_cast<std::uint8_t>(layout);
  }
  // The first character fixes the scene and line, so an entry refers to where its page began.
  if (page.count == 0) DebugMsgEngine.currentPosition(&page.scene, &page.line);
  page.chars.As<FsMsgBkChar>()[page.count++] = c;
}

void FsMsgBkSetNameOfWin(int window, const char* name) {
  if (!CollectingOfWin(window) || name == nullptr) return;
  FsMsgBkPageRecord& page = FsMsgBkPage;
  MemFree(page.name);
  const int bytes = static_cast<int>(std::strlen(name)) + 1;
  MemAlloc(page.name, bytes, "FSCMSGBK_NAME_TMP");
  if (page.name.data != nullptr) std::memcpy(page.name.data, name, bytes);
  const MsgWinSettings& config = Gameexe.windows.msgWin[window];
  page.nameSize = config.nameMod != 0 ? config.nameMojiSize : MsgWinStates[window].mojiSize;
  // Shown with nameMod 0, or with nameMod 1 and a wakuSetNo other than -1. The name is kept even
  // when this is 0.
  page.nameShown = config.nameMod == 0 || (config.nameMod == 1 && config.wakuSetNo != -1) ? 1 : 0;
}

// Packs header, characters and name into one block and leaves the page as it is. Two characters
// and a name of 5 bytes with its NUL take 84 + 40 + 5 = 129 bytes, with the characters at 84 and
// the name at 124.
int FsMsgBkStoreEntry(int position) {
  const FsMsgBkPageRecord& page = FsMsgBkPage;
  const int count = page.chars.data != nullptr ? std::max(page.count, 0) : 0;
  const char* name = page.name.As<const char>();
  // The size is summed in 64 bits so that a huge count is refused below instead of wrapping.
  const std::int64_t nameBytes = name != nullptr ? static_cast<std::int64_t>(strlen(name)) + 1 : 0;
  const std::int64_t size = std::int64_t{sizeof(FsMsgBkEntry)} +
                            std::int64_t{count} * std::int64_t{sizeof(FsMsgBkChar)} + nameBytes;
  if (size > INT32_MAX) return 0;
  auto* bytes = static_cast<std::uint8_t*>(AllocEntry(position, static_cast<int>(size)));
  if (bytes == nullptr) return 0;
  FsMsgBkEntry entry = {};
  entry.count = count;
  entry.nameSize = page.nameSize;
  entry.nameShown = page.nameShown;
  entry.scene = page.scene;
  entry.line = page.line;
  entry.voice = -1;
  entry.iconShown = -1;
  std::uint32_t at = sizeof(FsMsgBkEntry);
  if (count > 0) {
    entry.charsOffset = at;
    std::memcpy(bytes + at, page.chars.data, std::size_t{sizeof(FsMsgBkChar)} * count);
    at += static_cast<std::uint32_t>(sizeof(FsMsgBkChar) * count);
  }
  if (nameBytes > 0) {
    entry.nameOffset = at;
    std::memcpy(bytes + at, name, static_cast<std::size_t>(nameBytes));
  }
  // The header is written last because its offsets are filled in as the parts are placed.
  std::memcpy(bytes, &entry, sizeof entry);
  return 1;
}

int GetFsMsgBkEntry(int position, FsMsgBkEntryView* view) {
  FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
  if (slot == nullptr || view == nullptr || slot->block.data == nullptr) return 0;
  const std::int64_t size = slot->size;
  if (size < std::int64_t{sizeof(FsMsgBkEntry)}) return 0;
  auto* bytes = slot->block.As<std::uint8_t>();
  *view = {};
  view->entry = slot->block.As<FsMsgBkEntry>();
  const std::int64_t chars = view->entry->charsOffset;
  const std::int64_t count = view->entry->count;
  // Offset 0 means no characters and fails the first test, as does any offset inside the header.
  // The view then keeps null and 0, and the call still returns 1.
  if (chars >= std::int64_t{sizeof(FsMsgBkEntry)} && count > 0 &&
      chars + count * std::int64_t{sizeof(FsMsgBkChar)} <= size) {
    view->chars = reinterpret_cast<const FsMsgBkChar*>(bytes + chars);
    view->count = static_cast<int>(count);
  }
  const std::int64_t name = view->entry->nameOffset;
  // The name counts only if its NUL lies inside the block, so callers can read it as a plain
  // string.
  if (name >= std::int64_t{sizeof(FsMsgBkEntry)} && name < size &&
      std::memchr(bytes + name, 0, static_cast<std::size_t>(size - name)) != nullptr) {
    view->name = reinterpret_cast<const char*>(bytes + name);
  }
  return 1;
}

// With storeOnly set, position and count stay, so the next store overwrites the same slot with the
// fuller page. Otherwise the page is emptied, and the ring advances only if an entry was stored.
void CommitFsMsgBkPage(int storeOnly) {
  if (!Collecting()) return;
  FsMsgBkRingRecord& ring = FsMsgBkRing;
  if (ring.slots.data == nullptr) {
    MemAlloc(ring.slots, kFsMsgBkRingSize * static_cast<int>(sizeof(FsMsgBkSlot)),
             "FULLSCREEN_MSGBK_HANDLE_BUF");
    if (ring.slots.data == nullptr) return;
  }
  if (ring.work.data == nullptr) {
    // A failure here is not fatal: AllocEntry then gives each entry an own block.
    MemAlloc(ring.work, kFsMsgBkRingSize * kFsMsgBkWorkSlotSize, "FULLSCREEN_MSGBK_WORK_MEMORY");
  }
  if (!ValidPosition(ring.position)) ring.position = 0;
  int stored = 0;
  if (FsMsgBkPage.count > 0) {
    stored = FsMsgBkStoreEntry(ring.position);
    // In a full ring the store replaces the oldest entry: with position and oldest both 0, oldest
    // becomes 1. A repeated store at 0 no longer matches and leaves it at 1.
    if (ring.count >= kFsMsgBkRingSize && ring.oldest == ring.position) {
      ring.oldest = (ring.oldest + 1) % kFsMsgBkRingSize;
    }
  }
  // Entering the view stores the page shown now as its newest entry and keeps collecting it.
  if (storeOnly != 0) return;
  FreePage(FsMsgBkPage);
  if (stored == 0) return;
  ring.count = std::min(ring.count + 1, kFsMsgBkRingSize);
  ring.position = (ring.position + 1) % kFsMsgBkRingSize;
  MsgBkCounts.fsEntries = ring.count;
}

// Only the page and the ring's place are copied, not the stored entries.
void BackupFsMsgBkPage() {
  CopyPage(FsMsgBkBackup.page, FsMsgBkPage, "FSCMSGBK_MOJI_TMP_BACKUP", "FSCMSGBK_NAME_TMP_BACKUP");
  FsMsgBkBackup.position = FsMsgBkRing.position;
  FsMsgBkBackup.oldest = FsMsgBkRing.oldest;
  FsMsgBkBackup.count = FsMsgBkRing.count;
}

// A deep copy again, so the backup stays intact and can be restored more than once. With the
// position rewound, later commits reuse the slots filled since the backup.
void RestoreFsMsgBkPage() {
  CopyPage(FsMsgBkPage, FsMsgBkBackup.page, "FSCMSGBK_MOJI_TMP", "FSCMSGBK_NAME_TMP");
  FsMsgBkRing.position = FsMsgBkBackup.position;
  FsMsgBkRing.oldest = FsMsgBkBackup.oldest;
  FsMsgBkRing.count = FsMsgBkBackup.count;
  MsgBkCounts.fsEntries = FsMsgBkRing.count;
}

void FreeAllFsMsgBkGlyphs() {
  // Without the slot array FsMsgBkSlotAt returns null, which the loop would dereference.
  if (FsMsgBkRing.slots.data == nullptr) return;
  for (int position = 0; position < kFsMsgBkRingSize; ++position) {
    FreeEntryGlyphs(*FsMsgBkSlotAt(position));
  }
}

FsMsgBkGlyph* FsMsgBkGlyphs(int position, int* count) {
  FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
  FsMsgBkEntryView view;
  // The glyph block is tested first because glyphCount stays in the entry after the glyphs are
  // freed.
  if (slot == nullptr || slot->glyphs.data == nullptr || GetFsMsgBkEntry(position, &view) == 0) {
    *count = 0;
    return nullptr;
  }
  *count = view.entry->glyphCount;
  return slot->glyphs.As<FsMsgBkGlyph>();
}

}  // namespace sf
