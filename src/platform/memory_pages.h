// Clearing large records without touching the pages that already read as zero.
#pragma once

#include <cstddef>

namespace sf::platform {

// Sets size bytes at data to zero. Whole pages of the program's zero-initialised static storage
// that are not in memory (never written since the program started, or swapped out) are handed
// back to the system instead of being written: they read as zero and cost nothing until they
// are next written. The large static records cleared at start-up are mostly such pages, and
// writing each one costs a page fault before the window shows. Everything else is written.
void ZeroFill(void* data, std::size_t size);

}  // namespace sf::platform
