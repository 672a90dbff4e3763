// The tone source of tones_nwa: notes become samples of their pitch and length, rests silence,
// and the first error names its line.
#include "support/tone_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace sf::test {
namespace {

// Sign changes of the samples: two a period of the note.
int Crossings(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++count;
  }
  return count;
}

TEST(ToneSource, NotesHaveTheirPitchAndLengthAndRestsAreSilent) {
  const ToneSourceResult tune = CompileToneSource(
      "# a comment line\n"
      "rate 8000\n"
      "volume 10000   # the peak\n"
      "A4 500\n"
      "rest 250\n"
      "A5 500\n"
      "C#4 100\n"
      "Db4 100\n");
  ASSERT_EQ(tune.error, "");
  EXPECT_EQ(tune.rate, 8000);
  ASSERT_EQ(tune.samples.size(), 4000u + 2000 + 4000 + 800 + 800);
  // 440 Hz for half a second, then 880 Hz.
  EXPECT_NEAR(Crossings(tune.samples, 0, 4000), 440, 2);
  EXPECT_NEAR(Crossings(tune.samples, 6000, 10000), 880, 2);
  EXPECT_TRUE(std::all_of(tune.samples.begin() + 4000, tune.samples.begin() + 6000,
                          [](int16_t s) { return s == 0; }));
  const auto peak =
      std::abs(*std::max_element(tune.samples.begin(), tune.samples.begin() + 4000,
                                 [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
  EXPECT_LE(peak, 10000);
  EXPECT_GT(peak, 8000);
  // Each note ramps in from silence; a sharp and the flat above it are one note.
  EXPECT_EQ(tune.samples[0], 0);
  EXPECT_TRUE(std::equal(tune.samples.begin() + 10000, tune.samples.begin() + 10800,
                         tune.samples.begin() + 10800));
}

TEST(ToneSource, TheFirstErrorNamesItsLine) {
  struct Case {
    const char* source;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {"# nothing\n", 0, "no note"},
      {"A4 100\nrate 8000", 2, "the rate comes before the first note"},
      {"rate 4000", 1, "not a rate 8000 to 48000: 4000"},
      {"volume 40000", 1, "not a volume 0 to 32767: 40000"},
      {"A4", 1, "A4 takes one value"},
      {"A4 100 200", 1, "A4 takes one value"},
      {"A4 0", 1, "not a length 1 to 60000 ms: 0"},
      {"\nH4 100", 2, "not a note or rest: H4"},
      {"C9 100", 1, "not a note or rest: C9"},
      {"Cx4 100", 1, "not a note or rest: Cx4"},
  };
  for (const Case& c : cases) {
    const ToneSourceResult tune = CompileToneSource(c.source);
    EXPECT_EQ(tune.errorLine, c.line) << c.source;
    EXPECT_EQ(tune.error, c.error) << c.source;
    EXPECT_TRUE(tune.samples.empty()) << c.source;
  }
}

}  // namespace
}  // namespace sf::test
