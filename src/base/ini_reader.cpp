/*
 * Looks up one integer setting by scanning INI text line by line, keeping no state between calls.
 * Each trimmed line is skipped as blank or comment, switches the section, or is tested as a
 * key=value pair.
 */
#include "base/ini_reader.h"

#include <string>

#include "base/value_parse.h"

namespace sf {

namespace {

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The value as a number: an optional sign and decimal digits; anything else reads as 0.
int ValueAsInt(std::string_view value) {
  // The copy supplies the terminating NUL that a view into the text lacks.
  const std::string text(value.substr(0, value.find('\0')));
  const bool startsWithNumber =
      !text.empty() &&
      ((text[0] >= '0' && text[0] <= '9') ||
       ((text[0] == '-' || text[0] == '+') && text.size() > 1 && text[1] >= '0' && text[1] <= '9'));
  int number = 0;
  if (!startsWithNumber || ParseIntToken(text.c_str(), &number) != 0) return 0;
  return number;
}

}  // namespace

int ReadIniInt(std::string_view text, std::string_view section, std::string_view key,
               int fallback) {
  bool inSection = false;
  while (!text.empty()) {
    const size_t lineEnd = text.find('\n');
    const std::string_view line = Trim(text.substr(0, lineEnd));
    // For a last line without a newline, npos + 1 would wrap to 0 and scan the same text forever.
    text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // A header without ']' also ends the current section. As line[0] is '[', close is at least 1
      // and close - 1 cannot wrap.
      inSection = close != std::string_view::npos &&
                  EqualIgnoringCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (EqualIgnoringCase(Trim(line.substr(0, equals)), key)) {
      // The first match wins; an empty or non-numeric value gives 0, not fallback.
      return ValueAsInt(Trim(line.substr(equals + 1)));
    }
  }
  return fallback;
}

}  // namespace sf
