// Plain byte routines over counted buffers. A count of 0 or less touches nothing.
#pragma once

#include <cstdint>

namespace sf {

// Copies n bytes; returns n.
int CopyBytesCounted(void* destination, const void* source, int n);

void CopyBytes(void* destination, const void* source, int n);

void FillBytes(void* destination, int n, unsigned char byte);

// 0 when the n bytes are equal, 1 otherwise.
int BytesDiffer(const void* a, const void* b, int n);

// The little-endian 16-bit value at p (file data need not be aligned).
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The little-endian 32-bit value at p (file data need not be aligned).
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace sf
