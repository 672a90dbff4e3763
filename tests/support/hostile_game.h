// A small game that reaches in a few seconds what hostile configurations, hik files and saves
// meet: a hik background, the system-button panel, a looping movie, a text object (front object
// 5), a face in the message window, a speaker name and a line longer than its window, a page wait
// with the key-wait cursor that times out, a save of slot 1 and its load, a second line and a
// button choice (scene 3: a choice in a window of its own). The whole-run tests and the fuzz
// targets that run the program share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/hik_writer.h"

namespace sf::test {

inline constexpr char kHostileGameCaption[] = "HOSTILE";

// The hik background: one layer of the full-screen "bg" after the header's tags.
std::vector<std::uint8_t> HostileGameHik(const std::vector<HikTag>& header = {});

// Writes the game: its Gameexe.ini (the extra key lines, CR LF ended, come last and win), the
// pictures, the hik, the movie and the scenes. Scene 1 plays the game through, scene 2 only loads
// slot 1, scene 3 plays it through to the window choice. False when a file could not be made.
bool WriteHostileGame(GameFolder& game, const std::string& extraKeys,
                      const std::vector<std::uint8_t>& hik, int startScene = 1);

// Replaces Gameexe.ini only, with the extra key lines and the start scene.
void WriteHostileGameexe(GameFolder& game, const std::string& extraKeys, int startScene = 1);

}  // namespace sf::test
