// Fuzz inputs as patches of a block: records of a 4-byte little-endian offset (taken modulo the
// room left), a length byte and that many bytes, written over the block in turn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void ApplyPatchRecords(uint8_t* block, size_t blockSize, const uint8_t* data, size_t size) {
  while (size >= 5) {
    uint32_t offset = 0;
    std::memcpy(&offset, data, 4);
    const size_t length = std::min<size_t>(data[4], size - 5);
    data += 5;
    size -= 5;
    if (length >= blockSize) return;
    offset %= static_cast<uint32_t>(blockSize - length);
    std::memcpy(block + offset, data, length);
    data += length;
    size -= length;
  }
}
