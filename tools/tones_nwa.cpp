// tones_nwa SOURCE NWA: turns a tone source (the note format of tests/support/tone_source.h) into
// a mono NWA file with the tests' NWA writer. The build makes the demo's music and sound effects
// with it from demo/music and demo/sounds.
#include <cstdio>

#include "support/sound_writers.h"
#include "support/tone_source.h"
#include "support/tool_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE NWA\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!sf::test::ReadToolSource(argv[1], &source)) return 1;
  const sf::test::ToneSourceResult tune = sf::test::CompileToneSource(source);
  if (!tune.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], tune.errorLine, tune.error.c_str());
    return 1;
  }
  sf::test::NwaSpec spec;
  spec.rate = tune.rate;
  return sf::test::WriteToolOutput(argv[2], sf::test::EncodeNwa(spec, tune.samples).file) ? 0 : 1;
}
