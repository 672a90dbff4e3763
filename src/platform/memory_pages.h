// Clearing large records, and telling memory that reads as zero, without touching the pages
// that already read as zero.
#pragma once

#include <cstddef>

namespace sf::platform {

// Sets size bytes at data to zero. Whole pages of the program's zero-initialised static storage
// that are not in memory (never written since the program started, or swapped out) are handed
// back to the system instead of being written: they read as zero and cost nothing until they
// are next written. The large static records cleared at start-up are mostly such pages, and
// writing each one costs a page fault before the window shows. Everything else is written.
void ZeroFill(void* data, std::size_t size);

// True when the size bytes at data are all zero. Pages in memory are read; the others are not
// touched: a page of private anonymous memory (the heap, zero-initialised static storage) that
// is not in memory and not swapped out was never written since it was mapped, or was handed
// back, and reads as zero. A page swapped out, backed by a file or whose state the system does
// not tell counts as not zero. A picture nobody has drawn into yet is found black at no fault.
bool ReadsAsZero(const void* data, std::size_t size);

}  // namespace sf::platform
