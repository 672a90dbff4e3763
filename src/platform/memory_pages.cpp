#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The program's zero-initialised static storage, as the linker bounds it. Weak, so that a linker
// without them leaves them null and every clear is written.
extern "C" {
extern char __bss_start[] __attribute__((weak));
extern char _end[] __attribute__((weak));
}

namespace sf::platform {

namespace {

using Address = std::uintptr_t;

Address AlignDown(Address address, Address page) { return address & ~(page - 1); }
Address AlignUp(Address address, Address page) { return AlignDown(address + page - 1, page); }

void Write(Address from, Address to) {
  if (to > from) std::memset(reinterpret_cast<void*>(from), 0, to - from);
}

// Clears the whole pages from first to last: resident ones are written, the others dropped. A
// page that is not resident in private anonymous memory holds zero once dropped, whether it was
// never written or was swapped out.
void ClearPages(Address first, Address last, Address page) {
  const size_t count = (last - first) / page;
  std::vector<unsigned char> resident(count);
  if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) {
    Write(first, last);
    return;
  }
  for (size_t i = 0; i < count;) {
    size_t j = i;
    const bool inMemory = (resident[i] & 1) != 0;
    while (j < count && ((resident[j] & 1) != 0) == inMemory) ++j;
    const Address from = first + i * page;
    const Address to = first + j * page;
    if (inMemory || madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) {
      Write(from, to);
    }
    i = j;
  }
}

}  // namespace

void ZeroFill(void* data, std::size_t size) {
  const Address begin = reinterpret_cast<Address>(data);
  const Address end = begin + size;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (__bss_start == nullptr || _end == nullptr || pageSize <= 0) {
    Write(begin, end);
    return;
  }
  const auto page = static_cast<Address>(pageSize);
  // The page the file's data ends in is file-backed: a dropped page of it would read back the
  // file's bytes. The anonymous storage starts at the next page boundary.
  const Address anonymousBegin = AlignUp(reinterpret_cast<Address>(__bss_start), page);
  const Address anonymousEnd = AlignDown(reinterpret_cast<Address>(_end), page);
  const Address first = AlignUp(begin, page);
  const Address last = AlignDown(end, page);
  if (first < anonymousBegin || last > anonymousEnd || last <= first) {
    Write(begin, end);
    return;
  }
  Write(begin, first);
  ClearPages(first, last, page);
  Write(last, end);
}

}  // namespace sf::platform
