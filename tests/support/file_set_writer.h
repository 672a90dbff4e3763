// Writes file-set files for tests and fuzz seeds: the records, tables and names packed with the
// engine's LZSS encoder and scrambled with the engine's own table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf::test {

struct FileSetSpec {
  std::string name;
  int loadType = 0;
  int bank = 0;   // 0-25 a variable bank, -1 / -2 a general setting
  int index = 0;  // the variable's index
  std::vector<std::string> files;
};

std::vector<uint8_t> FileSetFile(const std::vector<FileSetSpec>& sets);

}  // namespace sf::test
