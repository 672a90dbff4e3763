#include "platform/memory_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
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

// The bits of a page's entry in /proc/self/pagemap that tell where the page is.
constexpr std::uint64_t kPageInMemory = std::uint64_t{1} << 63;
constexpr std::uint64_t kPageSwapped = std::uint64_t{1} << 62;
constexpr std::size_t kEntriesPerRead = 512;

bool BytesAreZero(const unsigned char* from, std::size_t size) {
  return size == 0 || (from[0] == 0 && std::memcmp(from, from + 1, size - 1) == 0);
}

// Whether the mapping is private and has no file behind it: the heap, the stack, the anonymous
// mappings (no name, or a name given to anonymous memory) and the zero-initialised storage.
bool IsPrivateAnonymous(std::string_view perms, unsigned long long inode, std::string_view name) {
  return perms.size() == 4 && perms[3] == 'p' && inode == 0 &&
         (name.empty() || name == "[heap]" || name == "[stack]" || name.starts_with("[anon:"));
}

// Takes one line of the mapping list: false when the line leaves a gap before *covered's
// address or is a mapping other than private anonymous memory that reaches past it.
bool CoverWith(const char* line, Address* covered) {
  std::uintptr_t from = 0, to = 0;
  char perms[5] = {};
  unsigned long long inode = 0;
  int nameAt = 0;
  if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s %*x %*x:%*x %llu%n", &from, &to, perms,
                  &inode, &nameAt) != 4) {
    return false;
  }
  if (to <= *covered) return true;
  std::string_view name(line + nameAt);
  name.remove_prefix(std::min(name.size(), name.find_first_not_of(' ')));
  if (from > *covered || !IsPrivateAnonymous(perms, inode, name)) return false;
  *covered = to;
  return true;
}

// Whether the pages from first to last lie wholly in private anonymous mappings, by the
// system's list of the process's mappings, which runs in address order.
bool InPrivateAnonymousMemory(Address first, Address last) {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return false;
  char text[8192];  // a line holds at most a path and the fields before it
  std::size_t held = 0;
  Address covered = first;
  bool fits = true;
  while (fits && covered < last && held < sizeof text) {
    const ssize_t got = read(maps, text + held, sizeof text - held);
    if (got <= 0) break;
    held += static_cast<std::size_t>(got);
    std::size_t at = 0;
    while (fits && covered < last) {
      char* end = static_cast<char*>(std::memchr(text + at, '\n', held - at));
      if (end == nullptr) break;
      *end = '\0';
      fits = CoverWith(text + at, &covered);
      at = static_cast<std::size_t>(end - text) + 1;
    }
    std::memmove(text, text + at, held - at);
    held -= at;
  }
  close(maps);
  return fits && covered >= last;
}

}  // namespace

bool ReadsAsZero(const void* data, std::size_t size) {
  if (size == 0) return true;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return false;
  const auto page = static_cast<Address>(pageSize);
  const Address begin = reinterpret_cast<Address>(data);
  const Address end = begin + size;
  const Address first = AlignDown(begin, page);
  const Address last = AlignUp(end, page);
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (pagemap < 0) return false;
  std::uint64_t entries[kEntriesPerRead];
  // A list that does not show this stack page, just written, in memory tells nothing.
  entries[0] = 0;
  const auto stackPage = reinterpret_cast<Address>(entries) / page;
  bool zero = pread(pagemap, entries, sizeof entries[0],
                    static_cast<off_t>(stackPage * sizeof entries[0])) ==
                  static_cast<ssize_t>(sizeof entries[0]) &&
              (entries[0] & kPageInMemory) != 0;
  bool notInMemory = false;
  for (Address at = first; zero && at < last;) {
    const std::size_t count = std::min<std::size_t>(kEntriesPerRead, (last - at) / page);
    const auto bytes = static_cast<ssize_t>(count * sizeof entries[0]);
    if (pread(pagemap, entries, static_cast<size_t>(bytes),
              static_cast<off_t>(at / page * sizeof entries[0])) != bytes) {
      zero = false;
      break;
    }
    for (std::size_t i = 0; zero && i < count; ++i, at += page) {
      if ((entries[i] & kPageInMemory) != 0) {
        const Address from = std::max(begin, at), to = std::min(end, at + page);
        zero = BytesAreZero(reinterpret_cast<const unsigned char*>(from), to - from);
      } else if ((entries[i] & kPageSwapped) != 0) {
        zero = false;
      } else {
        notInMemory = true;
      }
    }
  }
  close(pagemap);
  return zero && (!notInMemory || InPrivateAnonymousMemory(first, last));
}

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
