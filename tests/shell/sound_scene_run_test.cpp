// Whole headless runs of scenes that use the sound command modules, heard through what the
// headless device mixed. A scene plays a looping music, a PCM sound and a voice and waits for
// both, saves, changes the music and loads: the saved music loops again and the saved voice speaks
// in the fade-in. A voice lowers the music while it speaks, and the music comes back after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_requests.h"
#include "interpreter/flow/proc_state.h"
#include "platform/audio_device.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/scene_source.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 22050;
constexpr int kVoice = 100005;  // archive Z0001, entry 5 (the default layout, 2)

// What the run held and mixed when the shutdown began.
struct AtShutdown {
  std::string music;
  int procState = -1;
  bool devicePaused = false;
  test::MixedSound sound;
} seen;

void RecordAtShutdown(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.music = BgmSoundRequest.current.name;
  seen.procState = CurrentProcState();
  seen.devicePaused = platform::AudioIsPaused();
  seen.sound = test::TakeMixedSound();
}

// A mono tone of ms milliseconds as a WAV file.
std::vector<uint8_t> ToneWav(int ms, int amplitude) {
  return test::MakeWav(1, 16, kRate,
                       test::PcmBytes(test::TestTone(kRate * ms / 1000, 1, kRate, amplitude)));
}

// The voice kVoice, a tone of ms milliseconds, in the koe archive of the voice folder.
void AddVoice(test::GameFolder& game, int ms, int amplitude) {
  std::vector<int16_t> decoded;
  const std::vector<int16_t> tone = test::TestTone(kRate * ms / 1000, 1, kRate, amplitude);
  game.AddFile("KOE/Z0001.koe", test::BuildKoeArchive(
                                    {{kVoice % 100, test::EncodeKoeBlocks(tone, decoded)}}, kRate));
}

constexpr char kCaption[] = "#CAPTION=\"SOUND\"";
constexpr char kStart[] = "#SEEN_START=1";
constexpr char kTuneTrack[] = "#DSTRACK=0-99999999-0=\"tune\"=\"tune\"";

int RunScene(test::GameFolder& game, const char* source, int polls) {
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  EXPECT_EQ(scene.error, "");
  game.AddFile("SEEN.TXT", scene.pack);
  seen = {};
  test::VirtualClock clock;
  clock.StepPerRead(5);
  const int result = test::RunWholeProgram(game, polls, RecordAtShutdown);
  clock.StepPerRead(0);
  test::EndWholeRuns();
  return result;
}

// Levels of the sounds, far enough apart that each span's peak tells which are heard: the voice
// alone is louder than any music, the first music louder than the second.
constexpr int kVoiceLevel = 24000;
constexpr int kTuneLevel = 6000;
constexpr int kOtherLevel = 1500;

// G[0], which a load leaves alone, sends the game past the load the second time.
constexpr char kSaveLoadScene[] = R"(
scene 1
  cmd 1:20:2 "tune"      # the music, made endless
  cmd 1:20:15
  wait 1000
  cmd 1:21:1 "blip" 0    # a PCM sound on channel 0, waited for
  cmd 1:23:1 100005      # the voice kVoice, waited for: once it ends it is forgotten
  cmd 1:23:0 100005      # the voice again, speaking while the game is saved
  cmd 1:4:3105 1         # save slot 1 with a save point here
  if G[0] == 1 goto loaded
  set G[0] = 1
  cmd 1:20:2 "other"     # another music
  wait 2000
  cmd 1:4:3109 1         # load slot 1
label loaded
  keywait
)";

TEST(SoundSceneRun, TheLoadBringsBackTheSavedMusicLoopingAndTheSavedVoice) {
  test::GameFolder game;
  game.AddFile("BGM/tune.wav", ToneWav(1000, kTuneLevel));
  game.AddFile("BGM/other.wav", ToneWav(1000, kOtherLevel));
  game.AddFile("WAV/blip.wav", ToneWav(500, kTuneLevel));
  AddVoice(game, 500, kVoiceLevel);
  game.WriteGameexe({kCaption, kStart, kTuneTrack, "#DSTRACK=0-99999999-0=\"other\"=\"other\""});
  EXPECT_EQ(RunScene(game, kSaveLoadScene, 1000), 0);

  // The game ended waiting for the key after the load, with the saved music.
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_STREQ(seen.music.c_str(), "tune");
  const std::vector<int> peaks = seen.sound.Peaks(250);
  ASSERT_GT(peaks.size(), 40u);
  const auto voice = [](int peak) { return peak > kVoiceLevel - 2000; };
  const auto other = [](int peak) { return peak > kOtherLevel / 2 && peak < kTuneLevel / 2; };
  // The voice before the save, the other music, then the voice again in the load's fade-in.
  const auto firstVoice = std::find_if(peaks.begin(), peaks.end(), voice);
  ASSERT_NE(firstVoice, peaks.end()) << "the voice was not heard";
  // The PCM sound over the music, before the voice that waited for it.
  const auto pcm =
      std::find_if(peaks.begin(), firstVoice, [](int peak) { return peak > kTuneLevel * 3 / 2; });
  EXPECT_NE(pcm, firstVoice) << "the PCM sound was not heard before the voice";
  const auto otherMusic = std::find_if(firstVoice, peaks.end(), other);
  ASSERT_NE(otherMusic, peaks.end()) << "the other music was not heard alone";
  const auto secondVoice = std::find_if(otherMusic, peaks.end(), voice);
  ASSERT_NE(secondVoice, peaks.end()) << "the saved voice did not speak after the load";
  // The saved music plays on to the end: the last four seconds, four times its length, so it loops.
  ASSERT_GT(peaks.end() - secondVoice, 40);
  EXPECT_TRUE(
      std::all_of(peaks.end() - 16, peaks.end(), [](int peak) { return peak > kTuneLevel - 500; }));
}

constexpr char kLoweringScene[] = R"(
scene 1
  cmd 1:20:2 "tune"      # the music, made endless
  cmd 1:20:15
  wait 1000
  cmd 1:23:0 100005      # a quiet voice of half a second
  keywait
)";

TEST(SoundSceneRun, AVoiceLowersTheMusicWhichComesBackAfterItsEnd) {
  test::GameFolder game;
  game.AddFile("BGM/tune.wav", ToneWav(1000, kTuneLevel));
  AddVoice(game, 500, 200);
  game.WriteGameexe({kCaption, kStart, kTuneTrack, "#BGM_KOEFADE_USE=1", "#BGM_KOEFADE_VOL=64"});
  EXPECT_EQ(RunScene(game, kLoweringScene, 1200), 0);

  // Times from the music's first sample. The tune's loudest sample comes once in each half of
  // its second, so the peak of each half second after the start follows the music's volume.
  const std::vector<int> tenths = seen.sound.Peaks(100);
  const auto first = std::find_if(tenths.begin(), tenths.end(), [](int peak) { return peak > 0; });
  const size_t offset = static_cast<size_t>(first - tenths.begin()) * 100;
  const std::vector<int> halves = seen.sound.Peaks(500, offset);
  ASSERT_GT(halves.size(), 22u);
  const int full = halves[0];
  const int lowered = halves[3];  // 1.5 to 2 s: the voice has ended
  EXPECT_GT(full, kTuneLevel - 500);
  EXPECT_LT(lowered, full / 4);
  EXPECT_GT(lowered, 0);
  // The voice starts at 1 s (in the frame after the wait) and lowers the music over 200 ms: on
  // the way down between 1.1 and 1.2 s.
  const int down = first[11];
  EXPECT_LT(down, full);
  EXPECT_GT(down, 2 * lowered);
  // It stays down until 1.5 s after the voice's end, then comes back over 5 s: on the way up
  // at 5 s, whole from 8 s.
  for (int half : {4, 5}) EXPECT_NEAR(halves[half], lowered, lowered / 10) << half;
  EXPECT_GT(halves[10], 2 * lowered);
  EXPECT_LT(halves[10], full * 9 / 10);
  for (size_t half = 16; half < 22; ++half) EXPECT_GT(halves[half], full - 100) << half;
}

// The player's keep-the-device switch, set in one run, comes back from the system save at the next
// start: the device stays open through three seconds of silence after a sound.
TEST(SoundSceneRun, TheSavedKeepDeviceSwitchHoldsTheDeviceOpenAtTheNextStart) {
  for (const int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    test::GameFolder game;
    game.AddFile("WAV/blip.wav", ToneWav(200, kTuneLevel));
    game.WriteGameexe({kCaption, kStart});
    const std::string setSwitch = "scene 1\n  cmd 1:4:2054 " + std::to_string(keep) + "\n";
    EXPECT_EQ(RunScene(game, setSwitch.c_str(), 20), 0);
    EXPECT_EQ(RunScene(game, R"(
scene 1
  cmd 1:21:1 "blip" 0    # a short PCM sound, waited for
  wait 3000
  keywait
)",
                       600),
              0);
    EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
    EXPECT_EQ(seen.devicePaused, keep == 0);
  }
}

}  // namespace
}  // namespace sf
