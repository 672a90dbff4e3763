// scene_pack SOURCE PACK [SOURCES]: compiles a scene source (the line format of
// tests/support/scene_source.h) into the scene pack PACK. The build makes the demo's "Seen.txt"
// with it from demo/scenes. With SOURCES, each scene's source is written there as the source
// debugger reads it: "Seen%04d.org" in Shift-JIS, the whole file, since the line markers count
// the lines of the whole file.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/text_encoding.h"
#include "support/scene_source.h"
#include "support/tool_files.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SOURCE PACK [SOURCES]\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!sf::test::ReadToolSource(argv[1], &source)) return 1;
  const sf::test::SceneSourceResult result = sf::test::CompileSceneSource(source);
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], result.errorLine, result.error.c_str());
    return 1;
  }
  if (!sf::test::WriteToolOutput(argv[2], result.pack)) return 1;
  if (argc == 3) return 0;
  std::error_code error;
  std::filesystem::create_directories(argv[3], error);
  const std::string sjis = sf::platform::Utf8ToSjis(source);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(sjis.data()), sjis.size());
  for (int scene : result.scenes) {
    char name[32];
    std::snprintf(name, sizeof name, "/Seen%04d.org", scene);
    if (!sf::test::WriteToolOutput((std::string(argv[3]) + name).c_str(), bytes)) return 1;
  }
  return 0;
}
