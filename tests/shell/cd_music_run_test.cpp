// Whole headless runs of a game whose music is registered for an audio CD: it plays from a disc
// in a fake drive; without a drive it is silent unless the same name is registered for a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cd_audio.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/scene_source.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kCdLevel = 7000;
constexpr int kFileLevel = 3000;

bool insertDisc = false;
bool inserted = false;
test::MixedSound heard;

// The run's headless reset removes fake drives, so the disc goes in at the run's first step.
void Observe(const char* step) {
  if (insertDisc && !inserted) {
    platform::FakeCdInsert(0, {platform::FakeCdTrack{false, 300, {}},
                               platform::FakeCdTrack{true, 20 * 75, {kCdLevel, kCdLevel}}});
    inserted = true;
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0) heard = test::TakeMixedSound();
}

int Loudest(const test::MixedSound& sound) {
  int loudest = 0;
  for (int16_t s : sound.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

TEST(CdMusicRun, CdMusicPlaysFromTheDiscOrFromItsFileOrNotAtAll) {
  struct Case {
    const char* name;
    bool disc;
    bool file;
    int low, high;  // the loudest sample heard
  };
  const Case cases[] = {
      {"from the disc", true, false, kCdLevel - 100, kCdLevel + 100},
      {"no drive", false, false, 0, 0},
      {"no drive, a file", false, true, kFileLevel - 300, kFileLevel + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::GameFolder game;
    constexpr char kCaption[] = "#CAPTION=\"CD\"";
    constexpr char kStart[] = "#SEEN_START=1";
    constexpr char kCdTrack[] = "#CDTRACK=2:0:0:0-0:0:0:0-0:0:0:0=\"tune\"";
    if (c.file) {
      game.WriteGameexe({kCaption, kStart, kCdTrack, "#DSTRACK=0-99999999-0=\"tune\"=\"tune\""});
      game.AddFile(
          "BGM/tune.wav",
          test::MakeWav(1, 16, 22050, test::PcmBytes(test::TestTone(22050, 1, 22050, kFileLevel))));
    } else {
      game.WriteGameexe({kCaption, kStart, kCdTrack});
    }
    const test::SceneSourceResult scene = test::CompileSceneSource(R"(
scene 1
  cmd 1:20:2 "tune"
  wait 3000
  keywait
)");
    ASSERT_EQ(scene.error, "");
    game.AddFile("SEEN.TXT", scene.pack);
    insertDisc = c.disc;
    inserted = false;
    heard = {};
    {
      test::VirtualClock clock;
      clock.StepPerRead(5);
      EXPECT_EQ(test::RunWholeProgram(game, 600, Observe), 0);
      clock.StepPerRead(0);
    }
    test::EndWholeRuns();
    const int loudest = Loudest(heard);
    EXPECT_GE(loudest, c.low);
    EXPECT_LE(loudest, c.high);
  }
}

}  // namespace
}  // namespace sf
