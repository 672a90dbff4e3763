/*
 * Cleans a text into a block of its own, walks that block, and frees it before handing back the
 * walk's result.
 */
#include "support/gameexe_text.h"

#include "base/memory.h"
#include "config/gameexe_reader.h"

namespace sf::test {

int ParseGameexeText(std::string_view text, platform::MessageBoxOwner owner) {
  MemBlock cleaned;
  int size = 0;
  if (!GameexeCleanText(text.data(), static_cast<int>(text.size()), &cleaned, &size)) return -1;
  const int result = GameexeParseLines(cleaned.As<char>(), owner);
  MemFree(cleaned);
  return result;
}

}  // namespace sf::test
