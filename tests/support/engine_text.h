// Expected texts of reports, written in UTF-8 in a test and formatted as the engine formats them.
#pragma once

#include <string>

namespace sf::test {

// utf8Format in Shift-JIS, formatted with the engine's printf: "%!d" gives full-width digits.
std::string EngineText(const char* utf8Format, int first = 0, int second = 0);

}  // namespace sf::test
