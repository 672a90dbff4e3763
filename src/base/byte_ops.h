// Plain byte routines over counted buffers. A count of 0 or less touches nothing.
#pragma once

namespace sf {

// Copies n bytes; returns n.
int CopyBytesCounted(void* destination, const void* source, int n);

void CopyBytes(void* destination, const void* source, int n);

void FillBytes(void* destination, int n, unsigned char byte);

// 0 when the n bytes are equal, 1 otherwise.
int BytesDiffer(const void* a, const void* b, int n);

}  // namespace sf
