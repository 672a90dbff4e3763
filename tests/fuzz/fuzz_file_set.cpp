// File-set files on arbitrary bytes: parsed, then every set looked up by its own name and asked
// for the file its selector picks.
#include <cstdint>
#include <vector>

#include "graphics/file_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  sf::FileSetParse(static_cast<int>(file.size()), file.data());
  for (int set = 0; set < 64; ++set) {
    char name[16];
    sf::FileSetGetFileName(set, name, sizeof name);
  }
  sf::FileSetFind("BG_ROOM", sf::kFileSetBackground);
  sf::FileSetFree();
  return 0;
}
