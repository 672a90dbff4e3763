// Reads configuration text in a test as the program reads "gameexe.ini": cleaned, then walked
// through every key family.
#pragma once

#include <string_view>

#include "platform/ui.h"

namespace sf::test {

// The walk's result (1 read to the end, 0 stopped at a bad value), or -1 when the text could not
// be cleaned. The cleaned text is freed before returning.
int ParseGameexeText(std::string_view text,
                     platform::MessageBoxOwner owner = platform::MessageBoxOwner::kNone);

}  // namespace sf::test
