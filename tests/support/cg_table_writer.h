// Writes CG-table files for tests and fuzz seeds, as the game's tool would: the records packed
// with the engine's LZSS encoder (or a PACK block for the older kinds) and the body scrambled with
// the engine's own table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf::test {

struct CgTableSpec {
  std::string name;
  int flagNo = 0;
  std::vector<int> codes;  // up to five group codes; "CGTABLE2" files keep them
};

// The records in the kind's size: 60 bytes for "CGTABLE2", 36 (name, flag number) otherwise.
std::vector<std::uint8_t> CgTableRecords(const std::vector<CgTableSpec>& cgs, bool wide);

// A table file of kind "CGTABLE2", "CGTABLE" or any other (PACK) with count in its header.
std::vector<std::uint8_t> CgTableFileBytes(const char* kind, int count,
                                           const std::vector<std::uint8_t>& records);

// The whole file of those entries, with their own count.
std::vector<std::uint8_t> CgTableFileOf(const char* kind, const std::vector<CgTableSpec>& cgs);

}  // namespace sf::test
