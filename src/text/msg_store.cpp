#include "text/msg_store.h"

#include <cstring>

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

}  // namespace sf
