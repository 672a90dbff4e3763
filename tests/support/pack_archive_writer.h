// Builds P_A_C_K archive files for fixtures: names are upper-cased and sorted the way the
// engine's lookup expects, and the fields the engine does not read are 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

class PackArchiveWriter {
 public:
  PackArchiveWriter& Add(std::string_view name, std::string_view data);
  PackArchiveWriter& Add(std::string_view name, const std::vector<uint8_t>& data);

  // The whole archive file: index length, index, then the data in index order.
  std::vector<uint8_t> Build() const;

 private:
  struct File {
    std::string name;
    std::vector<uint8_t> data;
  };
  std::vector<File> files_;
};

}  // namespace sf::test
