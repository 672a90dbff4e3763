#include "text/msg_store.h"

#include <cstring>

#include "base/debug_log.h"

namespace sf {

MsgTextLogRecord MsgTextLog = {{}, 1};
char DebugSpeakerName[kDebugSpeakerNameSize] = {};

namespace {

void DuplicateBlock(MemBlock& destination, const MemBlock& source, int size, const char* tag) {
  if (source.data == nullptr || size <= 0) return;
  MemAlloc(destination, size, tag);
  if (destination.data != nullptr) std::memcpy(destination.data, source.data, size);
}

constexpr int kFaceCopySize = 512;
constexpr int kMsgStoreStep = 256;

}  // namespace

void FreeMsgStoreKeepName(MsgStore& store) {
  MemFree(store.records);
  MemFree(store.faces);
  store.count = 0;
  store.capacity = 0;
}

void FreeMsgStore(MsgStore& store) {
  FreeMsgStoreKeepName(store);
  MemFree(store.name);
  store.nameShown = 0;
}

void CopyMsgStore(MsgStore& destination, const MsgStore& source) {
  FreeMsgStore(destination);
  destination.count = source.count;
  destination.capacity = source.capacity;
  destination.nameShown = source.nameShown;
  destination.snapshot = source.snapshot;
  DuplicateBlock(destination.records, source.records,
                 source.capacity * static_cast<int>(sizeof(MsgStoreRecord)), "MSGST_MESS_COPY");
  if (destination.records.data == nullptr) destination.count = destination.capacity = 0;
  if (source.name.data != nullptr) {
    const int size = static_cast<int>(std::strlen(source.name.As<const char>())) + 1;
    DuplicateBlock(destination.name, source.name, size, "MSGST_NAME_COPY");
  }
  DuplicateBlock(destination.faces, source.faces, kFaceCopySize, "MSGST_FACE_COPY");
}

int AppendMsgStore(MsgStore& store, int kind, int x, int y, int size, int code, int picto,
                   int colour, int shadow, int group, int dim) {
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
  if (store.count == 0 && DebugMsgEngine.currentPosition != nullptr) {
    DebugMsgEngine.currentPosition(&store.snapshot.scene, &store.snapshot.line);
  }
  MsgStoreRecord& record = store.records.As<MsgStoreRecord>()[store.count];
  record = {};
  record.x = static_cast<std::int16_t>(x);
  record.y = static_cast<std::int16_t>(y);
  record.kind = static_cast<std::uint8_t>(kind);
  record.size = static_cast<std::uint8_t>(size);
  record.code = static_cast<std::uint16_t>(code);
  record.picto = static_cast<std::uint8_t>(picto);
  record.colour = static_cast<std::int16_t>(colour);
  record.shadow = static_cast<std::int16_t>(shadow);
  record.group = group;
  record.dim = dim;
  record.voice = -1;
  return ++store.count;
}

void SetMsgStoreName(MsgStore& store, const char* name, int colour, int shadow, int flag) {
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
  for (int face = 0; face < 8; ++face) any = any || bytes[face * kFaceRecordSize] != 0;
  if (!any) {
    MemFree(store.faces);
    return;
  }
  if (store.faces.data == nullptr) MemAlloc(store.faces, kFaceCopySize, "MSGST_FACE");
  if (store.faces.data != nullptr) std::memcpy(store.faces.data, faces, kFaceCopySize);
}

void AppendTextLogNewline() {
  MsgTextLogRecord& log = MsgTextLog;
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

void TextLogPut(char byte) {
  MsgTextLog.text[MsgTextLog.length - 1] = byte;
  ++MsgTextLog.length;
}

}  // namespace

void AppendTextLogChar(int code) {
  if (MsgTextLog.length < 1) MsgTextLog.length = 1;
  if (code > 0xFF) {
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
    const bool wide = *p >= 0x80 && *p <= 0xFD && p[1] != 0;
    const int code = wide ? (p[0] << 8 | p[1]) : p[0];
    const int before = MsgTextLog.length;
    AppendTextLogChar(code);
    if (MsgTextLog.length == before) return;
    p += wide ? 2 : 1;
  }
}

}  // namespace sf
