/*
 * Moves whole files in binary mode, so that bytes pass unchanged; a source that cannot be opened
 * leaves the caller's text as it was.
 */
#include "support/tool_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace sf::test {

bool ReadToolSource(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path);
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteToolOutput(const char* path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The flush brings out errors still hidden by buffering, and a failed open or write also shows
  // here.
  if (!out.flush()) {
    std::fprintf(stderr, "%s: cannot write\n", path);
    return false;
  }
  return true;
}

}  // namespace sf::test
