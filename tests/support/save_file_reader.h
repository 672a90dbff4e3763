// Reads a game save file "saveNNN.sav" the way a tool outside the engine would: the 2024-byte
// header at its fixed offsets, the thumbnail and the body unpacked by a bounded LZSS decoder of
// its own. Tests use it to check what a run of the program wrote without trusting the engine's
// own reading code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf::test {

struct SaveFileContents {
  std::vector<uint8_t> header;      // the 2024 header bytes
  std::vector<uint32_t> thumbnail;  // width * height pixels, empty without a thumbnail
  std::vector<uint8_t> body;        // the saved state block, 2,570,640 bytes

  int32_t HeaderInt(size_t offset) const;
  // Integer variable `index` of local bank A to F (0 to 5) as the body holds it.
  int32_t IntVar(int bank, int index) const;
};

// Reads and checks the whole file: header size and version, the caption, every offset and size
// against the file, both packed blocks decoded to exactly their stated sizes. Returns "" and
// fills *out when the file is whole, else says what is wrong.
std::string ReadSaveFile(const std::string& path, const std::string& caption,
                         SaveFileContents* out);

// Rewrites the body of the whole save file at path after patch has changed its unpacked bytes,
// packed again by the engine's encoder, as a damaged or edited file would hold it. Returns "" or
// what is wrong with the file.
std::string PatchSaveFileBody(const std::string& path, const std::string& caption,
                              const std::function<void(std::vector<uint8_t>& body)>& patch);

}  // namespace sf::test
