// scene_pack SOURCE PACK: compiles a scene source (the line format of tests/support/scene_source.h)
// into the scene pack PACK. The build makes the demo's "Seen.txt" with it from demo/scenes.
#include <cstdio>

#include "support/scene_source.h"
#include "support/tool_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE PACK\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!sf::test::ReadToolSource(argv[1], &source)) return 1;
  const sf::test::SceneSourceResult result = sf::test::CompileSceneSource(source);
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], result.errorLine, result.error.c_str());
    return 1;
  }
  return sf::test::WriteToolOutput(argv[2], result.pack) ? 0 : 1;
}
