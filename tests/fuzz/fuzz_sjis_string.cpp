// Feeds arbitrary bytes to the string routines that write buffers or blocks and checks what
// every input must keep: bounded copies stay inside and never split a pair, comparisons are
// antisymmetric, conversions write exactly the size they measured.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/sjis_string.h"
#include "base/width_convert.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool OnCharBoundary(const char* text, int offset) {
  int i = 0;
  while (i < offset && text[i] != '\0') i += sf::StrCharBytes(text + i);
  return i == offset;
}

void CheckConversion(int (*convert)(const char*, sf::MemBlock&), const char* text) {
  sf::MemBlock block;
  const int size = convert(text, block);
  Check(block.handle != 0 && size == sf::GetStrSize(block.As<char>()));
  sf::MemFree(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the copy capacity; the rest holds two strings split at a NUL.
  const int capacity = data[0] % 16;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string a = rest.substr(0, rest.find('\0'));
  const std::string b = rest.size() > a.size() ? rest.substr(a.size() + 1) : std::string();
  const std::string bText = b.substr(0, b.find('\0'));

  const int ab = sf::StrCompare(a.c_str(), bText.c_str());
  Check(ab == -sf::StrCompare(bText.c_str(), a.c_str()));
  Check((ab == 0) == (a == bText));
  Check(sf::StrCompareNoCase(a.c_str(), a.c_str()) == 0);

  // Sized exactly, so AddressSanitizer sees any write past the capacity.
  std::vector<char> destination(capacity == 0 ? 1 : capacity, 'X');
  const int written = sf::StrCopyBounded(a.c_str(), destination.data(), capacity);
  if (capacity > 0) {
    Check(written >= 1 && written <= capacity);
    Check(destination[written - 1] == '\0');
    Check(std::memcmp(destination.data(), a.data(), written - 1) == 0);
    Check(OnCharBoundary(a.c_str(), written - 1));
  }

  const int unescaped = sf::UnescapeToTextBuffer(a.c_str());
  Check(unescaped >= 1 && unescaped <= static_cast<int>(sf::kSharedTextBufferSize));
  Check(sf::GetStrSize(sf::SharedTextBuffer) == unescaped);

  CheckConversion(sf::ConvertHanToZen, a.c_str());
  CheckConversion(sf::ConvertZenToHan, a.c_str());
  return 0;
}
