// A whole headless run in which the music's request goes through a save file: the scenario starts
// a looping music, saves slot 1, stops the music and loads the slot. The saved request reads back
// from the file with the music's name, and after the load the music is heard again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_requests.h"
#include "interpreter/saves/save_state_block.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/save_file_reader.h"
#include "support/scene_source.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// G[0], which a load leaves alone, sends the game past the load the second time.
constexpr char kScene[] = R"(
scene 1
  cmd 0:4:289 "tune"   # plays it looping
  wait 1000
  cmd 1:4:3105 1       # save slot 1 with a save point here
  if G[0] == 1 goto loaded
  set G[0] = 1
  cmd 1:20:5           # the music stops
  wait 1500
  cmd 1:4:3109 1       # load slot 1
label loaded
  keywait
)";

struct AtShutdown {
  std::string music;
  test::MixedSound sound;
} seen;

void RecordAtShutdown(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.music = BgmSoundRequest.current.name;
  seen.sound = test::TakeMixedSound();
}

TEST(MusicSaveRun, TheSavedMusicRequestReadsBackAndPlaysAgainAfterTheLoad) {
  test::GameFolder game;
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "");
  game.AddFile("SEEN.TXT", scene.pack);
  game.AddFile("BGM/tune.wav",
               test::MakeWav(1, 16, 22050, test::PcmBytes(test::TestTone(22050, 1, 22050))));
  game.WriteGameexe(
      {"#CAPTION=\"MUSIC\"", "#SEEN_START=1", "#DSTRACK=0-99999999-0=\"tune\"=\"tune\""});
  seen = {};
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 400, RecordAtShutdown), 0);
  clock.StepPerRead(0);

  // The save point's request, as the file holds it: the looping music.
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save001.sav"), "MUSIC", &saved), "");
  SoundRequest request;
  std::memcpy(&request, saved.body.data() + offsetof(SaveStateBlock, bgmSoundRequest),
              sizeof request);
  EXPECT_STREQ(request.current.name, seen.music.c_str());
  EXPECT_FALSE(seen.music.empty());
  EXPECT_EQ(request.current.playCount, 0);  // loops

  // Heard, then silent for a while after the stop, then heard again to the end.
  const std::vector<int> peaks = seen.sound.Peaks(250);
  ASSERT_GT(peaks.size(), 12u);
  EXPECT_GT(peaks[2], 1000);
  const auto silent = std::find(peaks.begin() + 2, peaks.end(), 0);
  ASSERT_NE(silent, peaks.end()) << "the music never stopped";
  const auto heardAgain = std::find_if(silent, peaks.end(), [](int peak) { return peak > 1000; });
  ASSERT_NE(heardAgain, peaks.end()) << "the music did not come back after the load";
  EXPECT_TRUE(std::all_of(heardAgain + 2, peaks.end(), [](int peak) { return peak > 1000; }));
  test::EndWholeRuns();
}

}  // namespace
}  // namespace sf
