/*
 * Turns tune text into samples in a single pass: each line is split into words, and a setting
 * changes the state for later lines while a note or rest is appended at once to the one sample
 * buffer. Because notes are rendered as they are read, the order of lines matters. The first bad
 * line ends the pass and discards everything made so far.
 */
#include "support/tone_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

namespace sf::test {
namespace {

constexpr int kRampMs = 6;

// The whole text must be the number: "12x" stops before the end and is refused, as are an empty
// text and a value too large for int.
std::optional<int> ParseNumber(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

// "A4", "C#5", "Bb3": the note's frequency in Hz.
std::optional<double> NoteFrequency(const std::string& name) {
  constexpr std::string_view kLetters = "CDEFGAB";
  constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
  if (name.size() < 2 || name.size() > 3 || kLetters.find(name[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  // The two tables share their order, so a letter's position gives its semitones above C.
  int semitone = kSemitones[kLetters.find(name[0])];
  size_t at = 1;
  if (name.size() == 3) {
    if (name[1] != '#' && name[1] != 'b') return std::nullopt;
    semitone += name[1] == '#' ? 1 : -1;
    at = 2;
  }
  const std::optional<int> octave = ParseNumber(name.substr(at), 0, 8);
  if (!octave) return std::nullopt;
  // Semitones away from A4.
  const int fromA4 = (*octave - 4) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// A soft tone: the note and a quieter octave above, ramped in and out.
void AppendNote(std::vector<int16_t>& samples, double frequency, int volume, int count, int rate) {
  // Half the note at most, so that the two ramps never overlap: 6 ms at 22050 Hz is 132 samples,
  // but a note of 100 samples gets 50.
  const int ramp = std::min(rate * kRampMs / 1000, count / 2);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The two weights add up to 1, so the wave stays within the volume and even 32767 fits 16
    // bits.
    const double wave = 0.8 * std::sin(2 * std::numbers::pi * frequency * t) +
                        0.2 * std::sin(4 * std::numbers::pi * frequency * t);
    double envelope = 1.0;
    if (i < ramp) envelope = static_cast<double>(i) / ramp;
    if (count - i < ramp) envelope = static_cast<double>(count - i) / ramp;
    samples.push_back(static_cast<int16_t>(std::lround(volume * envelope * wave)));
  }
}

}  // namespace

ToneSourceResult CompileToneSource(std::string_view source) {
  ToneSourceResult result;
  int volume = 8000;
  bool noteSeen = false;
  auto fail = [&result](int line, std::string error) {
    // Clears the notes already made, so an error never comes with part of a tune.
    result = {};
    result.errorLine = line;
    result.error = std::move(error);
    return result;
  };
  std::istringstream lines{std::string(source)};
  std::string text;
  for (int line = 1; std::getline(lines, text); ++line) {
    // A word that starts with "#" starts a comment (a sharp's "#" is inside its word).
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word && word[0] != '#';) words.push_back(word);
    if (words.empty()) continue;
    const std::string& word = words[0];
    if (words.size() != 2) return fail(line, word + " takes one value");
    const std::string& value = words[1];
    if (word == "rate") {
      const std::optional<int> rate = ParseNumber(value, 8000, 48000);
      if (!rate) return fail(line, "not a rate 8000 to 48000: " + value);
      if (noteSeen) return fail(line, "the rate comes before the first note");
      result.rate = *rate;
    } else if (word == "volume") {
      const std::optional<int> peak = ParseNumber(value, 0, 32767);
      if (!peak) return fail(line, "not a volume 0 to 32767: " + value);
      volume = *peak;
    } else {
      const std::optional<int> ms = ParseNumber(value, 1, 60000);
      if (!ms) return fail(line, "not a length 1 to 60000 ms: " + value);
      const std::optional<double> frequency =
          word == "rest" ? std::optional(0.0) : NoteFrequency(word);
      if (!frequency) return fail(line, "not a note or rest: " + word);
      // The product needs 64 bits: 60000 ms at 48000 Hz is 2,880,000,000 before the division. A
      // rest takes the same path at volume 0.
      AppendNote(result.samples, *frequency, word == "rest" ? 0 : volume,
                 static_cast<int>(int64_t{*ms} * result.rate / 1000), result.rate);
      noteSeen = true;
    }
  }
  if (result.samples.empty()) return fail(0, "no note");
  return result;
}

}  // namespace sf::test
