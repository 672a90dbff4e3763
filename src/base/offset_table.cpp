/*
 * Builds and reads a block holding a count, an entry array and packed items. Appending takes the
 * first free entry, grows the block and writes the bytes behind the last item. Lookup needs only a
 * pointer and a size, and returns a pointer into the block itself, so a later append that resizes
 * the block can leave it dangling.
 */
#include "base/offset_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/byte_ops.h"

namespace sf {

namespace {

constexpr int64_t kEntryBytes = 8;

void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int32_t OffsetTableAppend(MemBlock& table, int32_t count, const char* tag, const void* item,
                          int32_t size) {
  if (size < 0 || !item) size = 0;
  int64_t used = 0;
  int32_t entry = 0;
  if (table.handle == 0) {
    if (count <= 0) return 0;
    used = 4 + kEntryBytes * count;
    // One byte beyond the contents, as every table block has.
    MemAlloc(table, static_cast<int>(used + size + 1), tag);
    if (table.handle == 0) return 0;
    // Only the count is written, because the zero fill from MemAlloc already marks every entry as
    // empty.
    WriteU32(table.As<uint8_t>(), static_cast<uint32_t>(count));
  } else {
    const uint8_t* p = table.As<uint8_t>();
    const int64_t n = static_cast<int32_t>(ReadU32(p));
    if (n <= 0) return 0;
    used = 4 + kEntryBytes * n;
    // With 3 entries and one 10-byte item, used goes from 28 to 38, where the next item starts. A
    // zero-size item still stores a nonzero offset, so its entry counts as taken.
    while (entry < n && ReadU32(p + 4 + kEntryBytes * entry) != 0) {
      const int32_t itemSize = static_cast<int32_t>(ReadU32(p + 8 + kEntryBytes * entry));
      if (itemSize > 0) used += itemSize;
      ++entry;
    }
    if (entry == n) return 0;
    if (used + size + 1 > INT32_MAX) return 0;
    if (size != 0 && !MemRealloc(table, static_cast<int>(used + size + 1))) return 0;
  }
  // Fetched again because MemRealloc may have moved the data.
  uint8_t* p = table.As<uint8_t>();
  WriteU32(p + 4 + kEntryBytes * entry, static_cast<uint32_t>(used));
  WriteU32(p + 8 + kEntryBytes * entry, static_cast<uint32_t>(size));
  if (size != 0) std::memcpy(p + used, item, static_cast<size_t>(size));
  return static_cast<int32_t>(used + size);
}

const uint8_t* OffsetTableGet(const void* table, int64_t tableSize, int32_t index,
                              int32_t* itemSize) {
  if (itemSize) *itemSize = 0;
  if (!table || tableSize < 4 || index < 0) return nullptr;
  const uint8_t* p = static_cast<const uint8_t*>(table);
  const int64_t n = ReadU32(p);
  if (index >= n || 4 + kEntryBytes * (index + 1) > tableSize) return nullptr;
  const int64_t offset = ReadU32(p + 4 + kEntryBytes * index);
  // A negative size marks an item shared with an earlier entry; its bytes are those of that item.
  const int64_t size =
      std::abs(static_cast<int64_t>(static_cast<int32_t>(ReadU32(p + 8 + kEntryBytes * index))));
  // The sum is 64-bit, so a huge stored offset fails here instead of wrapping.
  if (offset == 0 || size == 0 || offset + size > tableSize) return nullptr;
  if (itemSize) *itemSize = static_cast<int32_t>(size);
  return p + offset;
}

}  // namespace sf
