// The fixture of the sound command tests: a live state block, the headless sound device on the
// virtual clock over a temporary game folder (music registered in the file table, PCM sounds in
// the WAV folder, voices in a koe archive), and one command at a time run through the dispatch
// from a scene image. The movie calls only record what they were asked (the program is linked
// with their names wrapped).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf::test {

// The movie calls the commands and waits made, one line each ("play name 0 0 639 479 1").
extern std::vector<std::string> MovieCalls;

class SoundCmdTest : public testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr int kVoice = 10005;  // layout 0: archive Z001, entry 5

  void SetUp() override;
  void TearDown() override;

  // A command with its parameter list; the argument count is the number of parameters.
  static std::string Command(int module, int opcode, std::initializer_list<std::string_view> params,
                             int overload = 0);
  // Runs the command as the main loop does; the position must end after it unless the command
  // is one that stops the scene as unhandled.
  static void Exec(const std::string& bytes, bool readsAll = true);

  // A stereo WAV of frames frames under the WAV folder, and the same registered as music.
  void AddPcm(const std::string& name, int frames);
  void AddMusic(const std::string& name, int frames);
  // Mixes ms of sound with the stream passes and fader steps.
  void Run(int ms);

  static int State();
  static int Word(int i);
  static int Register();

  SystemSaveRecord savedSystem_;
  GameexeTableConfig savedTables_;
  GameexeProgramConfig savedProgram_;
  VirtualClock clock_;
  GameFolder folder_;
};

}  // namespace sf::test
