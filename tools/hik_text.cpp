// hik_text SOURCE HIK: turns the text form of a hik background (tests/support/hik_writer.h) into
// a hik file with the tests' hik writer. The build makes the demo's hik backgrounds with it from
// demo/pictures/*.hik.txt.
#include <cstdio>

#include "support/hik_writer.h"
#include "support/tool_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE HIK\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!sf::test::ReadToolSource(argv[1], &source)) return 1;
  const sf::test::HikTextResult hik = sf::test::CompileHikText(source);
  if (!hik.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], hik.errorLine, hik.error.c_str());
    return 1;
  }
  return sf::test::WriteToolOutput(argv[2], hik.file) ? 0 : 1;
}
