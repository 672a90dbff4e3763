/*
 * Wraps the C memory routines for signed counts, testing the sign before the count is widened to
 * size_t.
 */
#include "base/byte_ops.h"

#include <cstring>

namespace sf {

int CopyBytesCounted(void* destination, const void* source, int n) {
  CopyBytes(destination, source, n);
  return n;
}

// The two buffers must not overlap, as memcpy requires.
void CopyBytes(void* destination, const void* source, int n) {
  if (n > 0) std::memcpy(destination, source, static_cast<std::size_t>(n));
}

void FillBytes(void* destination, int n, unsigned char byte) {
  if (n > 0) std::memset(destination, byte, static_cast<std::size_t>(n));
}

int BytesDiffer(const void* a, const void* b, int n) {
  return n > 0 && std::memcmp(a, b, static_cast<std::size_t>(n)) != 0 ? 1 : 0;
}

}  // namespace sf
