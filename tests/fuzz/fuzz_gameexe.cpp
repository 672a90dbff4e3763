// Feeds arbitrary files to the configuration reader: cleaning, the early read and the full walk
// over every key family. No input may read outside the file or the cleaned text, and a cleaned
// text is never longer than the file and always ends at its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"
#include "shell/startup_init.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1 << 20)) return 0;
  // The first byte chooses debug mode; the rest is the file, copied so that it is not followed
  // by a NUL the reader could lean on.
  sf::DebugModeFlag = data[0] & 1;
  const std::vector<char> file(data + 1, data + size);

  sf::MemBlock text;
  int textSize = -1;
  if (!sf::GameexeCleanText(file.data(), static_cast<int>(file.size()), &text, &textSize)) {
    Check(text.handle == 0 && textSize == 0);
    return 0;
  }
  const char* cleaned = text.As<const char>();
  Check(textSize >= 1 && textSize <= static_cast<int>(file.size()) + 1);
  Check(std::strlen(cleaned) + 1 == static_cast<std::size_t>(textSize));

  int width = 0, height = 0;
  sf::GameexeReadEarlyKeys(cleaned, &width, &height);
  const int result = sf::GameexeParseLines(cleaned, sf::platform::MessageBoxOwner::kNone);
  Check(result == 0 || result == 1);
  sf::MemFree(text);
  return 0;
}
