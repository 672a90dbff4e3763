// Golden pictures: a composed frame compared with a PNG under tests/data/golden/, colour bytes
// exact. When they differ (or the PNG is missing) the actual frame is written beside the build
// as <name>.actual.png (a "/" of the name becoming "_"); with SUNFABLE_UPDATE_GOLDEN=1 in the
// environment the golden PNG itself is (re)written from the frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace sf::test {

::testing::AssertionResult MatchesGoldenPicture(const std::string& name,
                                                const std::uint32_t* pixels, int width, int height);

}  // namespace sf::test
