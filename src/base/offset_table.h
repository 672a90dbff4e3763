// A block that packs a fixed number of variable-sized items: a u32 entry count, then per entry a
// u32 offset of the item from the block's start (0 = empty) and a u32 size, then the items in the
// order they were appended. Decoded image parts, image conversions and cursor data use it.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// Appends an item to the table in `table`, making the table with `count` entries under `tag`
// when the block is empty. Returns the table's new content size in bytes, or 0 when every entry
// is used or the count is 0 or less. An item of size 0 (or a null item) takes an entry without
// bytes.
int32_t OffsetTableAppend(MemBlock& table, int32_t count, const char* tag, const void* item,
                          int32_t size);

// The item `index` of a table of `tableSize` bytes, or null when the index is outside the table,
// the entry is empty or has size 0, or the entry or its item does not lie inside the block (the
// tables come from image files). `itemSize`, when given, receives the item's byte count.
const uint8_t* OffsetTableGet(const void* table, int64_t tableSize, int32_t index,
                              int32_t* itemSize = nullptr);

}  // namespace sf
