#include "base/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include "base/format.h"
#include "base/sjis_string.h"
#include "platform/ui.h"

namespace sf {

std::atomic<int> MemTracking{1};

namespace {

// Texts are Shift-JIS; each line's comment gives it in plain Japanese.

// %s\n\nメモリの確保に失敗しました。\n\n　確保サイズ：%d\n\n　確保数：%d
constexpr char kAllocFailedText[] =
    "%s\n\n\x83\x81\x83\x82\x83\x8A\x82\xCC\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC"
    "\x82\xB5\x82\xBD\x81"
    "B\n\n\x81@\x8Am\x95\xDB\x83T\x83"
    "C\x83Y\x81"
    "F%d\n\n\x81@\x8Am\x95\xDB\x90\x94\x81"
    "F%d";
// メモリの確保に失敗しました。\n\n　確保サイズ：%d\n\n　確保数：%d
constexpr char kAllocFailedNoTagText[] =
    "\x83\x81\x83\x82\x83\x8A\x82\xCC\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B\n\n\x81@\x8Am\x95\xDB\x83T\x83"
    "C\x83Y\x81"
    "F%d\n\n\x81@\x8Am\x95\xDB\x90\x94\x81"
    "F%d";
// GlobalAlloc版\n\n%s\n\nメモリの確保に失敗しました。\n\n　確保サイズ：%d\n\n　確保数：%d
constexpr char kUntrackedFailedText[] =
    "GlobalAlloc\x94\xC5\n\n%s\n\n\x83\x81\x83\x82\x83\x8A\x82\xCC\x8Am\x95\xDB\x82\xC9\x8E\xB8"
    "\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\n\x81@\x8Am\x95\xDB\x83T\x83"
    "C\x83Y\x81"
    "F%d\n\n\x81@\x8Am\x95\xDB\x90\x94\x81"
    "F%d";
// GlobalAlloc版\n\nメモリの確保に失敗しました。\n\n　確保サイズ：%d\n\n　確保数：%d
constexpr char kUntrackedFailedNoTagText[] =
    "GlobalAlloc\x94\xC5\n\n\x83\x81\x83\x82\x83\x8A\x82\xCC\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s"
    "\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\n\x81@\x8Am\x95\xDB\x83T\x83"
    "C\x83Y\x81"
    "F%d\n\n\x81@\x8Am\x95\xDB\x90\x94\x81"
    "F%d";
// %s\n\n開放されていません。\n\nまたは\n%s\n初期化されていません。
constexpr char kDoubleAllocText[] =
    "%s\n\n\x8AJ\x95\xFA\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\n\n\x82\xDC\x82\xBD\x82\xCD\n%s\n\x8F\x89\x8A\xFA\x89\xBB\x82\xB3\x82\xEA\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// %s\n\n初期化されていません。
constexpr char kNotInitialisedText[] =
    "%s\n\n\x8F\x89\x8A\xFA\x89\xBB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// メモリチェック領域再確保に失敗しました。
constexpr char kGrowFailedText[] =
    "\x83\x81\x83\x82\x83\x8A\x83`\x83"
    "F\x83"
    "b\x83N\x97\xCC\x88\xE6\x8D\xC4\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B";
// 確保されていないメモリを解放しました。\nメモリ破壊の可能性があります。
constexpr char kUnknownFreeText[] =
    "\x8Am\x95\xDB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83\x81\x83\x82\x83\x8A\x82"
    "\xF0\x89\xF0\x95\xFA\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\x83\x81\x83\x82\x83\x8A\x94j\x89\xF3\x82\xCC\x89\xC2\x94\\\x90\xAB\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B";
// 確保されていないメモリを再確保しようとしました。
constexpr char kReallocEmptyText[] =
    "\x8Am\x95\xDB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83\x81\x83\x82\x83\x8A\x82"
    "\xF0\x8D\xC4\x8Am\x95\xDB\x82\xB5\x82\xE6\x82\xA4\x82\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    "\x81"
    "B";
// 確保されていないメモリを再確保しようとしました。\n初期化もされていません。\n
// メモリ破壊の可能性があります。
constexpr char kReallocUnknownText[] =
    "\x8Am\x95\xDB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83\x81\x83\x82\x83\x8A\x82"
    "\xF0\x8D\xC4\x8Am\x95\xDB\x82\xB5\x82\xE6\x82\xA4\x82\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    "\x81"
    "B\n\x8F\x89\x8A\xFA\x89\xBB\x82\xE0\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"
    "\x81"
    "B\n\x83\x81\x83\x82\x83\x8A\x94j\x89\xF3\x82\xCC\x89\xC2\x94\\\x90\xAB\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B";
// メモリの再確保に失敗しました。
constexpr char kReallocFailedText[] =
    "\x83\x81\x83\x82\x83\x8A\x82\xCC\x8D\xC4\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC"
    "\x82\xB5\x82\xBD\x81"
    "B";
// %s\n\n再登録できません。
constexpr char kRenameUnknownText[] =
    "%s\n\n\x8D\xC4\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// %s\n\n開放されていません。
constexpr char kLeakText[] =
    "%s\n\n\x8AJ\x95\xFA\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// [ NoName ]\n\n開放されていません。
constexpr char kLeakNoTagText[] =
    "[ NoName ]\n\n\x8AJ\x95\xFA\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// メモリ警告
constexpr char kLeakCaption[] = "\x83\x81\x83\x82\x83\x8A\x8Cx\x8D\x90";
constexpr char kErrorCaption[] = "MEM_ERR";
constexpr char kGrowFailedCaption[] = "MemCheckReAlloc_ERR";
constexpr char kNoName[] = "NoName";
constexpr char kSerialPdtSwapTag[] = "VYK_BANK_serialpdt_swap";

constexpr int kAllocAttempts = 3;
constexpr int kTableGrowth = 32;

struct MemCheckEntry {
  MemHandle handle;  // 0 marks a free entry
  int size;          // as last allocated or resized
  char* tag;         // the entry's own copy of the tag, or null
};

// Entries in order of first free room; the table only grows, so the leak report lists blocks
// in that order. Two side structures keep lookups from scanning it: a map from handle to entry
// and a min-heap of the free entries, so that registration still takes the first free one.
struct MemCheckTable {
  MemCheckEntry* entries = nullptr;
  int capacity = 0;  // in entries, grown 32 at a time; the error texts show it
  int storage = 0;   // entries allocated, grown geometrically so that growth is not quadratic

  // Open addressing with linear probing; a power-of-two slot count at most half full.
  struct IndexSlot {
    MemHandle handle;  // 0 marks an empty slot
    int entry;
  };
  IndexSlot* index = nullptr;
  size_t indexMask = 0;

  int* freeEntries = nullptr;  // min-heap of free entry numbers
  int freeCount = 0;
};

// Serialises the table, the figures and the error latch: the sound threads allocate too.
std::mutex MemLock;
MemCheckTable table;
MemStats stats;

int errorLatch = 0;
char errorText[kMemErrorTextSize];
char errorCaption[kMemErrorCaptionSize];

std::atomic<int> injectedFailures{0};

bool TakeInjectedFailure() {
  int left = injectedFailures.load();
  while (left > 0) {
    if (injectedFailures.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

// Every block is a malloc block and its handle is its address, so a handle is never 0. A block
// of 0 bytes still gets a distinct address.
void* RawAlloc(int size) {
  if (size < 0 || TakeInjectedFailure()) return nullptr;
  return std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
}

void* RawRealloc(void* data, int size) {
  if (size < 0 || TakeInjectedFailure()) return nullptr;
  return std::realloc(data, size > 0 ? static_cast<size_t>(size) : 1);
}

MemHandle HandleOf(void* data) { return reinterpret_cast<MemHandle>(data); }
void* DataOf(MemHandle handle) { return reinterpret_cast<void*>(handle); }

const char* TagOrNoName(const char* tag) { return tag != nullptr ? tag : kNoName; }

// Keeps the first error until the frame driver has shown it. MemLock held.
template <typename... Args>
void LatchError(const char* caption, const char* format, const Args&... args) {
  if (errorLatch != 0) return;
  FormatString(errorText, format, args...);
  FormatString(errorCaption, "%s", caption);
  errorLatch = 1;
}

size_t IndexSlotOf(MemHandle handle) {
  // Block addresses are aligned: mix the bits so that neighbours spread over the slots.
  return static_cast<size_t>((handle >> 4) * 0x9E3779B97F4A7C15ull >> 17) & table.indexMask;
}

int FindEntry(MemHandle handle) {
  if (handle == 0 || table.index == nullptr) return -1;
  for (size_t i = IndexSlotOf(handle);; i = (i + 1) & table.indexMask) {
    const MemCheckTable::IndexSlot& slot = table.index[i];
    if (slot.handle == handle) return slot.entry;
    if (slot.handle == 0) return -1;
  }
}

// A handle entered twice (a block freed behind the manager's back and handed out again) maps
// to its latest entry.
void IndexInsert(MemHandle handle, int entry) {
  size_t i = IndexSlotOf(handle);
  while (table.index[i].handle != 0 && table.index[i].handle != handle) {
    i = (i + 1) & table.indexMask;
  }
  table.index[i] = {handle, entry};
}

void IndexErase(MemHandle handle) {
  size_t hole = IndexSlotOf(handle);
  while (table.index[hole].handle != handle) {
    if (table.index[hole].handle == 0) return;
    hole = (hole + 1) & table.indexMask;
  }
  // Shift later members of the probe run back so that no lookup stops early at the hole.
  for (size_t i = (hole + 1) & table.indexMask; table.index[i].handle != 0;
       i = (i + 1) & table.indexMask) {
    const size_t home = IndexSlotOf(table.index[i].handle);
    if (((i - home) & table.indexMask) >= ((i - hole) & table.indexMask)) {
      table.index[hole] = table.index[i];
      hole = i;
    }
  }
  table.index[hole] = {};
}

// Makes room in the index for capacity entries; false when memory ran out (nothing changed).
bool ReserveIndex(int capacity) {
  size_t slots = table.indexMask + 1;
  if (table.index != nullptr && slots >= 2 * static_cast<size_t>(capacity)) return true;
  slots = 64;
  while (slots < 2 * static_cast<size_t>(capacity)) slots *= 2;
  auto* grown = static_cast<MemCheckTable::IndexSlot*>(
      RawAlloc(static_cast<int>(slots * sizeof(MemCheckTable::IndexSlot))));
  if (grown == nullptr) return false;
  std::free(table.index);
  table.index = grown;
  table.indexMask = slots - 1;
  for (int i = 0; i < table.capacity; ++i) {
    if (table.entries[i].handle != 0) IndexInsert(table.entries[i].handle, i);
  }
  return true;
}

void PushFreeEntry(int entry) {
  table.freeEntries[table.freeCount++] = entry;
  std::push_heap(table.freeEntries, table.freeEntries + table.freeCount, std::greater<>());
}

int PopFirstFreeEntry() {
  std::pop_heap(table.freeEntries, table.freeEntries + table.freeCount, std::greater<>());
  return table.freeEntries[--table.freeCount];
}

char* CopyTag(const char* tag) {
  const int size = GetStrSize(tag);
  char* copy = static_cast<char*>(RawAlloc(size));
  if (copy != nullptr) StrCopy(copy, tag, size);
  return copy;
}

void UpdatePeaks() {
  if (stats.liveCount > stats.peakCount) stats.peakCount = stats.liveCount;
  if (stats.currentTotal > stats.peakTotal) stats.peakTotal = stats.currentTotal;
}

// Frees the entry's tag copy and returns the entry to the free ones.
void RemoveEntry(int index) {
  MemCheckEntry& entry = table.entries[index];
  IndexErase(entry.handle);
  stats.currentTotal -= entry.size;
  --stats.liveCount;
  std::free(entry.tag);
  entry = {};
  PushFreeEntry(index);
}

// Makes room for count entries in the table and its side structures; false when memory ran out
// (what was already enlarged stays so, the rest is unchanged).
bool ReserveEntries(int count) {
  if (count <= table.storage) return true;
  const int storage = std::max(count, 2 * table.storage);
  void* entries = RawRealloc(table.entries, storage * static_cast<int>(sizeof(MemCheckEntry)));
  if (entries == nullptr) return false;
  table.entries = static_cast<MemCheckEntry*>(entries);
  void* heap = RawRealloc(table.freeEntries, storage * static_cast<int>(sizeof(int)));
  if (heap == nullptr) return false;
  table.freeEntries = static_cast<int*>(heap);
  if (!ReserveIndex(storage)) return false;
  table.storage = storage;
  return true;
}

// Adds 32 entries. On failure the table keeps its size and the error is latched.
bool GrowCheckTable() {
  const int capacity = table.capacity + kTableGrowth;
  if (!ReserveEntries(capacity)) {
    LatchError(kGrowFailedCaption, kGrowFailedText);
    return false;
  }
  for (int i = table.capacity; i < capacity; ++i) {
    table.entries[i] = {};
    PushFreeEntry(i);
  }
  table.capacity = capacity;
  return true;
}

// Releases every tag copy and the table itself; the blocks are the callers'.
void ReleaseTable() {
  for (int i = 0; i < table.capacity; ++i) std::free(table.entries[i].tag);
  std::free(table.entries);
  std::free(table.index);
  std::free(table.freeEntries);
  table = {};
}

void ReportDoubleAlloc(MemHandle handle, const char* newTag) {
  const int index = FindEntry(handle);
  if (index >= 0) {
    LatchError(kErrorCaption, kDoubleAllocText, TagOrNoName(table.entries[index].tag),
               TagOrNoName(newTag));
  } else {
    LatchError(kErrorCaption, kNotInitialisedText, TagOrNoName(newTag));
  }
}

// Leaves an empty pair and latches the text that names the tag (or the one without a tag), the
// size and the table's capacity in entries.
void FailAllocation(MemBlock& block, const char* tag, int size, const char* tagText,
                    const char* noTagText) {
  block = {};
  std::lock_guard guard(MemLock);
  if (tag != nullptr) {
    LatchError(kErrorCaption, tagText, tag, size, table.capacity);
  } else {
    LatchError(kErrorCaption, noTagText, size, table.capacity);
  }
}

// Gives the block a new size; the handle slot and data slot change only on success.
bool ResizeBlock(MemBlock& block, int newSize) {
  void* resized = block.handle != 0 ? RawRealloc(DataOf(block.handle), newSize) : nullptr;
  if (resized == nullptr) {
    LatchError(kErrorCaption, kReallocFailedText);
    return false;
  }
  block.handle = HandleOf(resized);
  block.data = resized;
  return true;
}

}  // namespace

void MemAlloc(MemBlock& block, int size, const char* tag) {
  if (MemTracking != 0 && block.handle != 0) {
    std::lock_guard guard(MemLock);
    ReportDoubleAlloc(block.handle, tag);
  }
  void* data = nullptr;
  for (int attempt = 0; attempt < kAllocAttempts && data == nullptr; ++attempt) {
    data = RawAlloc(size);
  }
  if (data == nullptr) {
    FailAllocation(block, tag, size, kAllocFailedText, kAllocFailedNoTagText);
    return;
  }
  block.handle = HandleOf(data);
  block.data = data;
  MemRegister(block.handle, size, tag);
}

void MemRegister(MemHandle handle, int size, const char* tag) {
  if (MemTracking == 0 || handle == 0) return;
  std::lock_guard guard(MemLock);
  if (table.freeCount == 0 && !GrowCheckTable()) return;
  const int index = PopFirstFreeEntry();
  table.entries[index] = {handle, size, CopyTag(TagOrNoName(tag))};
  IndexInsert(handle, index);
  stats.currentTotal += size;
  ++stats.liveCount;
  UpdatePeaks();
  if (stats.warningState == 0 && stats.warningSize != 0 && stats.peakTotal >= stats.warningSize) {
    stats.warningState = 1;
  }
}

void MemFree(MemBlock& block) {
  if (block.handle == 0) {
    // Written only when set, so that freeing the empty slots of a table never written since the
    // start does not copy its zero pages.
    if (block.data != nullptr) block.data = nullptr;
    return;
  }
  if (MemTracking == 0) {
    std::free(DataOf(block.handle));
    block = {};
    return;
  }
  std::lock_guard guard(MemLock);
  // Another thread may have freed the block meanwhile.
  if (block.handle != 0) {
    const int index = FindEntry(block.handle);
    if (index < 0) {
      LatchError(kErrorCaption, kUnknownFreeText);
      return;
    }
    RemoveEntry(index);
    std::free(DataOf(block.handle));
  }
  block = {};
}

bool MemRealloc(MemBlock& block, int newSize) {
  std::lock_guard guard(MemLock);
  if (MemTracking == 0) return ResizeBlock(block, newSize);
  int index = -1;
  if (block.handle == 0) {
    LatchError(kErrorCaption, kReallocEmptyText);
  } else {
    index = FindEntry(block.handle);
    if (index < 0) LatchError(kErrorCaption, kReallocUnknownText);
  }
  const MemHandle oldHandle = block.handle;
  if (!ResizeBlock(block, newSize)) return false;
  if (index >= 0) {
    MemCheckEntry& entry = table.entries[index];
    IndexErase(oldHandle);
    IndexInsert(block.handle, index);
    entry.handle = block.handle;
    stats.currentTotal += newSize - entry.size;
    entry.size = newSize;
    UpdatePeaks();
  }
  return true;
}

void MemGetTag(MemHandle handle, char* out, int capacity) {
  if (capacity <= 0) return;
  out[0] = '\0';
  if (MemTracking == 0 || handle == 0) return;
  std::lock_guard guard(MemLock);
  const int index = FindEntry(handle);
  if (index >= 0 && table.entries[index].tag != nullptr) {
    StrCopy(out, table.entries[index].tag, capacity);
  }
}

void MemRenameToSerialPdtSwap(MemHandle handle) {
  if (MemTracking == 0) return;
  std::lock_guard guard(MemLock);
  const int index = handle != 0 ? FindEntry(handle) : -1;
  if (index < 0) {
    LatchError(kErrorCaption, kRenameUnknownText, kSerialPdtSwapTag);
    return;
  }
  std::free(table.entries[index].tag);
  table.entries[index].tag = CopyTag(kSerialPdtSwapTag);
}

void MemAllocUntracked(MemBlock& block, int size, const char* tag) {
  void* data = RawAlloc(size);
  if (data == nullptr) {
    FailAllocation(block, tag, size, kUntrackedFailedText, kUntrackedFailedNoTagText);
    return;
  }
  block.handle = HandleOf(data);
  block.data = data;
}

void MemFreeUntracked(MemBlock& block) {
  if (block.handle == 0) return;
  std::free(DataOf(block.handle));
  block = {};
}

MemStats MemReadStats() {
  std::lock_guard guard(MemLock);
  return stats;
}

void MemStartUp() {
  std::lock_guard guard(MemLock);
  ReleaseTable();
  stats = {};
  errorLatch = 0;
  MemTracking = 1;
}

void MemSetWarningSize(int64_t bytes) {
  std::lock_guard guard(MemLock);
  stats.warningSize = bytes;
}

int MemTakeWarning() {
  std::lock_guard guard(MemLock);
  if (stats.warningState != 1) return 0;
  stats.warningState = 2;
  return 1;
}

int MemTakeError(char (&text)[kMemErrorTextSize], char (&caption)[kMemErrorCaptionSize]) {
  std::lock_guard guard(MemLock);
  if (errorLatch == 0) return 0;
  std::memcpy(text, errorText, sizeof errorText);
  std::memcpy(caption, errorCaption, sizeof errorCaption);
  errorLatch = 0;
  return 1;
}

void MemReportLeaks() {
  std::lock_guard guard(MemLock);
  if (MemTracking != 0) {
    char text[kMemErrorTextSize];
    for (int i = 0; i < table.capacity; ++i) {
      MemCheckEntry& entry = table.entries[i];
      if (entry.handle == 0) continue;
      if (entry.tag != nullptr) {
        FormatString(text, kLeakText, entry.tag);
      } else {
        FormatString(text, kLeakNoTagText);
      }
      platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kLeakCaption,
                               platform::MessageBoxKind::kOk);
      RemoveEntry(i);
    }
  }
  ReleaseTable();
}

void MemInjectFailures(int count) { injectedFailures.store(count); }

}  // namespace sf
