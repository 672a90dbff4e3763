// The file steps of the repository's tools (tools/*.cpp): a source read whole and a made file
// written whole. Each says on stderr what failed and answers false.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sf::test {

bool ReadToolSource(const char* path, std::string* text);
bool WriteToolOutput(const char* path, std::span<const uint8_t> bytes);

}  // namespace sf::test
