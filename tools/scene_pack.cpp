// scene_pack SOURCE PACK: compiles a scene source (the line format of tests/support/scene_source.h)
// into the scene pack PACK. The build makes the demo's "Seen.txt" with it from demo/scenes.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/scene_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE PACK\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const sf::test::SceneSourceResult result = sf::test::CompileSceneSource(source);
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], result.errorLine, result.error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.pack.data()),
            static_cast<std::streamsize>(result.pack.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
