// Shift-JIS (code page 932) <-> UTF-8. The engine keeps text as Shift-JIS bytes; the platform
// layer converts where text meets the outside (file names, window titles, dialogs, fonts).
#pragma once

#include <string>
#include <string_view>

namespace sf::platform {

// Never fails: a byte or pair that does not convert becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Never fails: a character without a code-page-932 form, or a malformed UTF-8 byte, becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);

// Whether the UTF-8 text comes back unchanged through Shift-JIS, so that a path in it still
// names the same file.
bool SjisHoldsExactly(std::string_view utf8);

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Orders UTF-8 texts byte by byte with ASCII letters folded to lower case (<0, 0, >0). Not for
// Shift-JIS: a trail byte there can look like a letter.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace sf::platform
