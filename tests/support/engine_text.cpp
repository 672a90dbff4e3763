/*
 * Converts the format to Shift-JIS first, then fills in the numbers in a buffer of the engine's
 * shared text size.
 */
#include "support/engine_text.h"

#include "base/format.h"
#include "platform/text_encoding.h"

namespace sf::test {

std::string EngineText(const char* utf8Format, int first, int second) {
  char text[kSharedTextBufferSize];
  FormatString(text, platform::Utf8ToSjis(utf8Format).c_str(), first, second);
  return text;
}

}  // namespace sf::test
