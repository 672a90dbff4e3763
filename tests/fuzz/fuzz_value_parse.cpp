// Feeds arbitrary bytes to the value parsers: no input may read outside the text, write outside
// the destination or leave the destination unterminated.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/value_parse.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool EndInside(const char* end, const std::vector<char>& text) {
  return end >= text.data() && end < text.data() + text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the quoted-value capacity; the rest is the text.
  const int capacity = data[0] % 16;
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');

  int value = 0;
  const char* end = nullptr;
  if (sf::ParseIntToken(text.data(), &value, &end) == 0) {
    Check(EndInside(end, text));
  } else {
    Check(value == 0);
  }

  static std::array<int, sf::kIntListCapacity> values;
  int count = 0;
  end = nullptr;
  if (sf::ParseIntList(values, &count, text.data(), &end) == 0) {
    Check(count > 0 && count <= sf::kIntListCapacity && EndInside(end, text));
  } else {
    Check(count == 0);
  }

  // Sized exactly, so AddressSanitizer sees any write past the capacity.
  std::vector<char> destination(capacity == 0 ? 1 : capacity, 'X');
  end = nullptr;
  const int result = sf::ParseQuotedString(text.data(), destination.data(), capacity, &end);
  if (capacity > 0) {
    Check(std::memchr(destination.data(), '\0', destination.size()) != nullptr);
  }
  if (result == 0) Check(EndInside(end, text) && end[-1] == '"');
  return 0;
}
