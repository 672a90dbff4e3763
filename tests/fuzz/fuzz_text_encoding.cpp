// Feeds arbitrary bytes to the Shift-JIS <-> UTF-8 conversions at the platform boundary: any
// input converts without reading or writing outside, and a second round trip changes nothing
// (what one round lost is lost once).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The same bytes read as Shift-JIS and as UTF-8.
  const std::string utf8 = sf::platform::SjisToUtf8(bytes);
  const std::string sjis = sf::platform::Utf8ToSjis(utf8);
  Check(sf::platform::Utf8ToSjis(sf::platform::SjisToUtf8(sjis)) == sjis);
  const std::string fromUtf8 = sf::platform::Utf8ToSjis(bytes);
  const std::string back = sf::platform::SjisToUtf8(fromUtf8);
  Check(sf::platform::SjisToUtf8(sf::platform::Utf8ToSjis(back)) == back);
  return 0;
}
