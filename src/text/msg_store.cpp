/*
 * Collects what a window prints as records with name and faces, and beside them two plain text
 * buffers for debugging. A store owns its blocks, and a copy gets blocks of its own, so either can
 * be freed or extended alone. The text buffers are fixed global arrays whose lengths differ in
 * meaning: the log's counts the NUL, the current text's does not, so each has its own put
 * function. When memory or room runs out, the new piece is dropped and what is already held stays.
 */
#include "text/msg_store.h"

#include <cstring>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/format.h"
#include "base/untouched_pages.h"
#include "text/msg_backlog.h"
#include "text/msg_windows.h"

namespace sf {

MsgTextLogRecord MsgTextLog = {{}, 1};
CurrentMsgTextRecord CurrentMsgText = {{}, 0};
char DebugSpeakerName[kDebugSpeakerNameSize] = {};

namespace {

// Leaves the destination as it is when the source is empty, so the caller must have freed it
// first, as CopyMsgStore does.
void DuplicateBlock(MemBlock& destination, const MemBlock& source, int size, const char* tag) {
  if (source.data == nullptr || size <= 0) return;
  MemAlloc(destination, size, tag);
  if (destination.data != nullptr) std::memcpy(destination.data, source.data, size);
}

constexpr int kFaceCopySize = kMsgStoreFacesSize;
constexpr int kMsgStoreStep = 256;
constexpr int kLineBreakKind = 3;
constexpr int kLogNameSize = 1280;

}  // namespace

// The backlog's ring goes with the stores, so that a multi-message's steps leave it as it was.
void CopyAllMsgStoresToCopies() {
  // The copies live in each window's nameStore. They are deep, so CopyAllMsgStoresFromCopies can
  // restore from them more than once.
  for (MsgWinWork& work : MsgWinWorks) CopyMsgStore(work.nameStore, work.msgStore);
  BackupMsgBkRing();
}

void CopyAllMsgStoresFromCopies() {
  for (MsgWinWork& work : MsgWinWorks) CopyMsgStore(work.msgStore, work.nameStore);
  RestoreMsgBkRing();
}

// The capacity must fall with the block: AppendMsgStore allocates only when the count reaches it,
// and would otherwise write through a null pointer. The snapshot is left alone.
void FreeMsgStoreKeepName(MsgStore& store) {
  MemFree(store.records);
  MemFree(store.faces);
  SetIfChanged(store.count, 0);
  SetIfChanged(store.capacity, 0);
}

void FreeMsgStore(MsgStore& store) {
  FreeMsgStoreKeepName(store);
  MemFree(store.name);
  SetIfChanged(store.nameShown, std::uint8_t{0});
}

// Source and destination must be different stores, since the destination is freed before anything
// is read.
void CopyMsgStore(MsgStore& destination, const MsgStore& source) {
  FreeMsgStore(destination);
  destination.count = source.count;
  destination.capacity = source.capacity;
  destination.nameShown = source.nameShown;
  destination.snapshot = source.snapshot;
  // Sized by capacity, not count, so the copy can take further records before it grows: 300
  // records in a capacity of 512 copy 16,384 bytes.
  DuplicateBlock(destination.records, source.records,
                 source.capacity * static_cast<int>(sizeof(MsgStoreRecord)), "MSGST_MESS_COPY");
  // Without a block the counts go to 0, so that nothing is read from it and the next append
  // allocates.
  if (destination.records.data == nullptr) destination.count = destination.capacity = 0;
  if (source.name.data != nullptr) {
    const int size = static_cast<int>(std::strlen(source.name.As<const char>())) + 1;
    DuplicateBlock(destination.name, source.name, size, "MSGST_NAME_COPY");
  }
  DuplicateBlock(destination.faces, source.faces, kFaceCopySize, "MSGST_FACE_COPY");
}

int AppendMsgStore(MsgStore& store, int kind, int x, int y, int size, int code, int picto,
                   int colour, int shadow, int group, int dim) {
  // With 256 of 256 records used, the capacity becomes 512 and the block 16,384 bytes. The new
  // capacity is stored only once the memory is there; a failure returns 0 with the count
  // unchanged.
  if (store.count >= store.capacity) {
    const int capacity = store.capacity + kMsgStoreStep;
    const int bytes = capacity * static_cast<int>(sizeof(MsgStoreRecord));
    if (store.records.data == nullptr) {
      MemAlloc(store.records, bytes, "MSGST_MESS");
      if (store.records.data == nullptr) return 0;
    } else if (!MemRealloc(store.records, bytes)) {
      return 0;
    }
    store.capacity = capacity;
  }
  // Without the interpreter's hook the snapshot keeps the scene and line it had.
  if (store.count == 0 && DebugMsgEngine.currentPosition != nullptr) {
    DebugMsgEngine.currentPosition(&store.snapshot.scene, &store.snapshot.line);
  }
  MsgStoreRecord& record = store.records.As<MsgStoreRecord>()[store.count];
  // Clears the pad bytes as well, and the voice layout, which a line break does not set below.
  record = {};
  record.x = static_cast<std::int16_t>(x);
  record.y = static_cast<std::int16_t>(y);
  record.kind = static_cast<std::uint8_t>(kind);
  record.size = static_cast<std::uint16_t>(size);
  record.code = static_cast<std::uint16_t>(code);
  record.picto = static_cast<std::uint8_t>(picto);
  record.colour = static_cast<std::int16_t>(colour);
  record.shadow = static_cast<std::int16_t>(shadow);
  record.group = group;
  record.dim = dim;
  record.voice = -1;
  // The voice goes with the first character after it, never with a line break.
  if (kind != kLineBreakKind) {
    int layout = 0;
    record.voice = TakeKoeTextCopy(kKoeStoreCopy, &layout);
    record.voiceLayout = static_cast<std::uint8_t>(layout);
  }
  return ++store.count;
}

void SetMsgStoreName(MsgStore& store, const char* name, int colour, int shadow, int flag) {
  // The old name is freed before the new one is copied, so name must not point into this store.
  // The flag stays 0 until the copy is in place, so a failed allocation leaves no name shown.
  MemFree(store.name);
  store.nameShown = 0;
  if (name == nullptr || name[0] == 0) return;
  const int size = static_cast<int>(std::strlen(name)) + 1;
  MemAlloc(store.name, size, "MSGST_NAME");
  if (store.name.data == nullptr) return;
  std::memcpy(store.name.data, name, size);
  store.snapshot.nameColour = static_cast<std::int16_t>(colour);
  store.snapshot.nameShadow = static_cast<std::int16_t>(shadow);
  store.nameShown = static_cast<std::uint8_t>(flag);
}

void UpdateMsgStoreFaces(MsgStore& store, const void* faces) {
  // Each face record begins with its NUL-terminated name.
  constexpr int kFaceRecordSize = kFaceCopySize / 8;
  const auto* bytes = static_cast<const std::uint8_t*>(faces);
  bool any = false;
  // A record is 512 / 8 = 64 bytes, so the names start at 0, 64 and so on up to 448; a first byte
  // of 0 means an empty name.
  for (int face = 0; face < 8; ++face) any = any || bytes[face * kFaceRecordSize] != 0;
  if (!any) {
    MemFree(store.faces);
    return;
  }
  // The size never changes, so an existing block is reused.
  if (store.faces.data == nullptr) MemAlloc(store.faces, kFaceCopySize, "MSGST_FACE");
  if (store.faces.data != nullptr) std::memcpy(store.faces.data, faces, kFaceCopySize);
}

void ClearMsgTextLog() {
  MsgTextLog.text[0] = '\0';
  MsgTextLog.length = 1;
}

void AppendTextLogNewline() {
  MsgTextLogRecord& log = MsgTextLog;
  // The index of the NUL, which the CR replaces. For "AB" the length is 3: CR goes to 2, LF to 3,
  // the new NUL to 4, and the length becomes 5.
  const int end = log.length > 0 ? log.length - 1 : 0;
  if (end + 3 > kMsgTextLogSize) return;
  log.text[end] = '\r';
  log.text[end + 1] = '\n';
  log.text[end + 2] = 0;
  log.length = end + 3;
}

namespace {

// A character of n bytes fits while the length (which counts the NUL) leaves room for it and
// the NUL.
bool TextLogHasRoom(int bytes) { return MsgTextLog.length < kMsgTextLogSize - 1 - bytes; }

// Overwrites the NUL and writes no new one; AppendTextLogChar does that after the last byte.
void TextLogPut(char byte) {
  MsgTextLog.text[MsgTextLog.length - 1] = byte;
  ++MsgTextLog.length;
}

}  // namespace

void AppendTextLogChar(int code) {
  // A length below 1 would put the byte before the start of the text.
  if (MsgTextLog.length < 1) MsgTextLog.length = 1;
  if (code > 0xFF) {
    // Room is tested for both bytes at once, so a two-byte character is never cut in half.
    if (!TextLogHasRoom(2)) return;
    TextLogPut(static_cast<char>(code >> 8));
    TextLogPut(static_cast<char>(code & 0xFF));
  } else {
    if (!TextLogHasRoom(1)) return;
    TextLogPut(static_cast<char>(code));
  }
  MsgTextLog.text[MsgTextLog.length - 1] = '\0';
}

void AppendTextLogString(const char* text) {
  if (text == nullptr) return;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    // A lead byte right before the NUL goes out alone; taken as a pair, it would carry the loop
    // past the end of the string.
    const bool wide = *p >= 0x80 && *p <= 0xFD && p[1] != 0;
    const int code = wide ? (p[0] << 8 | p[1]) : p[0];
    const int before = MsgTextLog.length;
    AppendTextLogChar(code);
    // An unchanged length means the log is full. Going on could still fit a single byte after a
    // dropped pair and leave a gap in the text.
    if (MsgTextLog.length == before) return;
    p += wide ? 2 : 1;
  }
}

void AppendTextLogName(const char* name) {
  char line[kLogNameSize];
  FormatString(line, "\x81\x79%s\x81\x7a", name != nullptr ? name : "");  // 【%s】
  AppendTextLogString(line);
  // Added by its own call, so a name cut at the line buffer's end is still followed by a line end.
  AppendTextLogNewline();
}

namespace {

// The current text holds length bytes and a NUL after them; a piece fits while length stays
// below limit.
bool CurrentTextPut(const char* bytes, int count, int limit) {
  CurrentMsgTextRecord& t = CurrentMsgText;
  // The limit has to leave room for the piece and its NUL. Two bytes with limit 102,397 start at
  // 102,396 at the latest, which puts the NUL at 102,398, inside the array.
  if (t.length < 0 || t.length >= limit) return false;
  std::memcpy(t.text + t.length, bytes, count);
  t.length += count;
  t.text[t.length] = '\0';
  return true;
}

}  // namespace

void ClearCurrentMsgText() {
  CurrentMsgText.length = 0;
  CurrentMsgText.text[0] = '\0';
}

void AppendCurrentText(int kind, int picto, int code) {
  switch (kind) {
    case 0: {
      const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      if (code > 0xFF) {
        CurrentTextPut(pair, 2, kMsgTextLogSize - 3);
      } else {
        // For a single byte only the second half of the pair is used, as the first is 0.
        CurrentTextPut(pair + 1, 1, kMsgTextLogSize - 2);
      }
      break;
    }
    case 1:
    case 2: {
      char text[16];
      // "＃Ａ" or "＃Ｂ" and the number in full-width digits.
      FormatString(text, kind == 1 ? "\x81\x94\x82\x60%!02d" : "\x81\x94\x82\x61%!02d", picto);
      // Four full-width characters of two bytes each: picto 7 gives the mark, the letter, 0 and 7.
      CurrentTextPut(text, 8, kMsgTextLogSize - 9);
      break;
    }
    default:
      AppendCurrentTextNewline();
      break;
  }
}

void AppendCurrentTextName(const char* name) {
  char line[kLogNameSize];
  FormatString(line, "\x81\x79%s\x81\x7a\r\n", name != nullptr ? name : "");
  const int size = static_cast<int>(std::strlen(line));
  // The limit follows the line's length, so the line goes in whole or not at all: a name of 6
  // bytes makes 12 and a limit of 102,387.
  CurrentTextPut(line, size, kMsgTextLogSize - 1 - size);
}

void AppendCurrentTextNewline() { CurrentTextPut("\r\n", 2, kMsgTextLogSize - 3); }

}  // namespace sf
