// Reading integers from INI text ("[Section]" headers and "key=value" lines).
#pragma once

#include <string_view>

namespace sf {

// The integer value of key in section of the INI text. Section and key names are matched
// ignoring the case of ASCII letters and the blanks around them; lines starting with ";" are
// comments; the first matching key counts. A value that does not begin with a number reads as 0;
// a missing section or key gives fallback.
int ReadIniInt(std::string_view text, std::string_view section, std::string_view key, int fallback);

}  // namespace sf
