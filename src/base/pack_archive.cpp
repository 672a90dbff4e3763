#include "base/pack_archive.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/byte_ops.h"
#include "base/file_access.h"
#include "base/sjis_string.h"
#include "platform/files.h"

namespace sf {

PackSlotRecord PackSlot[kPackSlots];
int KindPackSlot[kFoldNameKinds + 1] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

namespace {

constexpr char kPackIndexTag[] = "P_A_C_K";
constexpr int kArchiveBase = 0;

const PackEntry* Entries(const PackSlotRecord& slot) {
  return reinterpret_cast<const PackEntry*>(slot.index.As<uint8_t>() + kPackIndexHeaderBytes);
}

// Checks an index of `length` bytes read from a file of `fileSize` bytes and makes its data
// offsets absolute. The entry count, the names' bytes and every entry's data must lie within
// the index and the file; returns the count, or -1 when the index is refused.
int AcceptIndex(uint8_t* index, uint32_t length, int64_t fileSize) {
  if (length < kPackIndexHeaderBytes) return -1;
  const uint64_t count = ReadU32(index + kPackIndexCountAt);
  if (count * sizeof(PackEntry) + kPackIndexHeaderBytes > length) return -1;
  auto* entries = reinterpret_cast<PackEntry*>(index + kPackIndexHeaderBytes);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t start = static_cast<uint64_t>(entries[i].offset) + length;
    if (entries[i].size > static_cast<uint32_t>(std::numeric_limits<int>::max()) ||
        start + entries[i].size > static_cast<uint64_t>(fileSize) ||
        start > std::numeric_limits<uint32_t>::max()) {
      return -1;
    }
  }
  for (uint64_t i = 0; i < count; ++i) entries[i].offset += length;
  return static_cast<int>(count);
}

// Reads and checks the index of the open archive into the slot.
void ReadIndex(platform::File& file, PackSlotRecord& slot) {
  uint8_t lengthBytes[4];
  if (file.ReadAt(0, lengthBytes, sizeof(lengthBytes)) != sizeof(lengthBytes)) return;
  const uint32_t length = ReadU32(lengthBytes);
  const int64_t fileSize = file.Size();
  if (length < kPackIndexHeaderBytes || length > fileSize - 4) return;
  MemAlloc(slot.index, static_cast<int>(length), kPackIndexTag);
  if (slot.index.handle == 0) return;
  const int count = file.ReadAt(4, slot.index.data, length) == static_cast<int64_t>(length)
                        ? AcceptIndex(slot.index.As<uint8_t>(), length, fileSize)
                        : -1;
  if (count < 0) {
    MemFree(slot.index);
    return;
  }
  slot.count = count;
}

void CloseSlot(PackSlotRecord& slot) {
  MemFree(slot.index);
  slot.count = 0;
  slot.name[0] = '\0';
}

// StrCompare of the key with an entry name that need not be terminated within its 40 bytes.
int CompareWithEntry(const char* key, const PackEntry& entry) {
  char name[sizeof(entry.name) + 2] = {};
  std::memcpy(name, entry.name, sizeof(entry.name));
  return StrCompare(key, name);
}

// The entry, then min(n, its size) bytes of it (the whole entry for n of 0 or less), read from
// the archive file its index came from.
int LoadPackEntry(const char* name, MemBlock& block, int packSlot, int n, int blockSize) {
  if (packSlot == -1) return 0;
  char archive[kPathSize];
  const PackEntry* entry = PackFindEntry(name, archive, packSlot);
  if (entry == nullptr) return 0;
  const int size = n > 0 ? std::min(n, static_cast<int>(entry->size)) : entry->size;
  const int read =
      ReadFileRange(archive, block, entry->offset, size, kArchiveBase, -1, name, blockSize);
  return std::max(read, 0);
}

}  // namespace

void PackOpen(int slot, const char* archiveName) {
  if (slot < 0 || slot >= kPackSlots) return;
  PackSlotRecord& record = PackSlot[slot];
  CloseSlot(record);
  if (archiveName == nullptr) return;
  StrCopy(record.name, archiveName, kPathSize);
  char path[kPathSize];
  if (BuildPath(path, kArchiveBase, -1, record.name) == 0) return;
  platform::File file(path, platform::OpenMode::kRead);
  if (file.IsOpen()) ReadIndex(file, record);
}

void PackCloseAll() {
  for (PackSlotRecord& slot : PackSlot) CloseSlot(slot);
}

const PackEntry* PackFindEntry(const char* name, char* archiveName, int slot) {
  if (name == nullptr || slot < 0 || slot >= kPackSlots) return nullptr;
  const PackSlotRecord& record = PackSlot[slot];
  if (record.index.handle == 0 || record.count == 0) return nullptr;
  char key[kPathSize];
  if (GetStrSize(name) > kPathSize) return nullptr;
  StrCopy(key, name, kPathSize);
  StrChangeCase(key, true);

  // The probe moves halfway towards the bound on the key's side; the search fails when it
  // stops moving or leaves the entries.
  const PackEntry* entries = Entries(record);
  int lo = 0, hi = record.count, probe = record.count / 2;
  for (;;) {
    const int order = CompareWithEntry(key, entries[probe]);
    if (order == 0) break;
    int next;
    if (order < 0) {
      hi = probe;
      next = (probe + lo) / 2;
    } else {
      lo = probe;
      next = (probe + hi) / 2;
    }
    if (next == probe || next >= record.count) return nullptr;
    probe = next;
  }
  if (archiveName != nullptr) StrCopy(archiveName, record.name, kPathSize);
  return &entries[probe];
}

int PackEntryExists(const char* name, int slot) {
  return slot != -1 && PackFindEntry(name, nullptr, slot) != nullptr ? 1 : 0;
}

int FileOrPackEntryExists(const char* name, int baseSlot, int kindSlot, int packSlot) {
  if (FileExists(name, baseSlot, kindSlot) == 1) return 1;
  return packSlot != -1 && PackEntryExists(name, packSlot) ? 2 : 0;
}

int PackLocateEntry(const char* name, int slot, int baseSlot, char* path, int* size,
                    uint32_t* offset) {
  if (slot == -1) return 0;
  char archive[kPathSize];
  const PackEntry* entry = PackFindEntry(name, archive, slot);
  if (entry == nullptr) return 0;
  if (path != nullptr) BuildPath(path, baseSlot, -1, archive);
  if (size != nullptr) *size = static_cast<int>(entry->size);
  if (offset != nullptr) *offset = entry->offset;
  return 1;
}

int LoadFileOrPackEntry(const char* name, MemBlock& block, int kindSlot, int packSlot,
                        int blockSize) {
  if (name == nullptr) return 0;
  const int loose = ReadWholeFile(name, block, kBaseSlotData, kindSlot, name, blockSize);
  if (loose >= 0) return loose;
  return LoadPackEntry(name, block, packSlot, 0, blockSize);
}

int LoadFileOrPackEntryHead(const char* name, MemBlock& block, int kindSlot, int packSlot, int n,
                            int blockSize) {
  if (name == nullptr) return 0;
  const int loose =
      ReadFileRange(name, block, 0, n > 0 ? n : -1, kBaseSlotData, kindSlot, name, blockSize);
  if (loose >= 0) return loose;
  return LoadPackEntry(name, block, packSlot, n, blockSize);
}

}  // namespace sf
