// The configuration as a whole: every default, then the file, then the fix-ups and the values
// derived from what was read; the release of its blocks at shutdown; and a summary of what was
// read for the debug message log.
#pragma once

#include <array>
#include <cstdint>

#include "config/gameexe_program.h"

namespace sf {

// The voice-switch entries that carry one control number, in entry order.
struct KoeOnOffIndex {
  std::array<int, kKoeOnOffEntries> entries{};
  int count = 0;
};
constexpr int kKoeControlNumbers = 64;

// Values worked out from the configuration once the file is read.
struct GameexeDerivedConfig {
  std::array<KoeOnOffIndex, kKoeControlNumbers> koeOnOffIndex{};
  std::uint8_t objectLevel8 = 0;  // 1 when some object is drawn in pass 8
};

// Debug mode from the command line, then every field its default; the message windows and
// transition effects follow the screen size the early read chose. Fields of the early read stay.
void GameexeSetDefaults();

// Reads "gameexe.ini" of the data folder into the configuration (message boxes over the main
// window), then applies the fix-ups whether or not the read succeeded. Returns 1 when the file
// was read and parsed to its end, else 0.
int GameexeLoad();

// Frees the initial texts of the string banks; they are empty afterwards.
void GameexeFreeInitStrings();

// In debug mode, writes what was read (caption, screen, scenes, folders, counts of configured
// windows, objects and tracks) to the debug message log. Needs the log set up.
void GameexeLogSummary();

}  // namespace sf
