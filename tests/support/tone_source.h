// Compiles a tone source, a short tune written as notes one a line, into 16-bit mono samples, so
// that the demo's music and sound effects are made for this project and can be changed as text.
// tools/tones_nwa.cpp writes the samples as an NWA file.
//
// One statement a line; a word that starts with "#" starts a comment, blank lines are skipped.
//   rate HZ          the sample rate, 8000 to 48000 (22050 unless given), before the first note
//   volume N         the peak of the notes after it, 0 to 32767 (8000 unless given)
//   NOTE MS          a note of MS milliseconds (1 to 60000): a letter C D E F G A B, then "#" or
//                    "b" if sharp or flat, then the octave 0 to 8 (A4 is 440 Hz); "rest MS" is
//                    silence
// Each note starts and ends with a short ramp, so that notes join without a click.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

struct ToneSourceResult {
  std::vector<int16_t> samples;  // empty on an error
  int rate = 22050;
  int errorLine = 0;  // the source line of the first error (0: the whole source)
  std::string error;  // "" when compiled
};

ToneSourceResult CompileToneSource(std::string_view source);

}  // namespace sf::test
