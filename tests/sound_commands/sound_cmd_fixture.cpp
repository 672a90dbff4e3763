/*
 * Gives each sound command test a known starting state and puts the saved settings back
 * afterwards. A test builds the bytes of a command with Command, runs them with Exec, moves the
 * sound forward with Run, and reads the result through State, Word and Register, which look into
 * the live state block. AddPcm and AddMusic write tones into the temporary folder, so they have to
 * come before the commands that name those sounds. The C functions at the end stand in for the
 * movie calls and add one line each to MovieCalls.
 */
#include "sound_cmd_fixture.h"

#include <algorithm>
#include <cstddef>

#include "audio/bgm.h"
#include "audio/koe_player.h"
#include "audio/pcm_buffers.h"
#include "audio/pcm_events.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "audio/voice_archives.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/waits/waits.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"

namespace sf::test {

std::vector<std::string> MovieCalls;

namespace {

constexpr int kVoiceRate = 22050;

void Record(std::string line, std::initializer_list<int> values) {
  for (int v : values) line += " " + std::to_string(v);
  MovieCalls.push_back(line);
}

}  // namespace

void SoundCmdTest::SetUp() {
  // Copied before MemStartUp and the assignments below change them; TearDown writes the copies
  // back last.
  savedSystem_ = SystemSave;
  savedTables_ = Gameexe.tables;
  savedProgram_ = Gameexe.program;
  MemStartUp();
  ClearSaveStateBlock(LiveStateBlock);
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
  // The state in which commands run. A wait pushed by a command pops back to it, and that is how
  // the tests see that a wait has ended.
  LiveStateBlock.procState.state = kProcEvent;
  UnhandledCommandFlag = 0;
  SkipSoundWaits = 0;
  DebugModeFlag = 0;
  MovieCalls.clear();

  StartHeadlessSound();
  SystemSave.koeMode = 0;
  SystemSave.keepVoiceOnRead = 0;
  // Everything is switched on at full volume, so silence in a test comes from its commands and not
  // from the player's settings.
  std::fill(std::begin(SystemSave.soundOn), std::end(SystemSave.soundOn), 1);
  std::fill(std::begin(SystemSave.soundVolumes), std::end(SystemSave.soundVolumes), 255);
  std::fill(std::begin(SystemSave.voiceSpeedUp), std::end(SystemSave.voiceSpeedUp), 0);
  SystemSave.bgmFromCd = 0;
  folder_.UseAsDataFolder();
  StrCopy(BaseFolderTable[kBaseSlotBgm], folder_.Path().c_str(), kPathSize);
  StrCopy(BaseFolderTable[7], folder_.Path().c_str(), kPathSize);
  Gameexe.tables.dsTrackCount = 0;
  Gameexe.tables.cdTrackCount = 0;
  // Reads the global at each call, so a test can switch skipping on and off in the middle of a
  // run.
  SoundEngine.skipThisFrame = [] { return SkipSoundWaits; };
  ResetSoundRequest(BgmSoundRequest);
  ResetPcmSoundRequests();
  ResetSoundRequest(SeSoundRequest);
  ResetSoundRequest(KoeSoundRequest);
  InitBgm();
  InitPcmBuffers();
  InitPcmEvents();
  KoePlayer = {};
  SavedKoe = {-1, -1, 0, 0};
  FreeVoiceArchiveCaches();
  std::vector<int16_t> decoded;
  // The only voice: entry 5 of archive 1, which is number 10005. It has 11025 samples at 22050 Hz
  // and lasts 500 ms.
  folder_.AddFile(
      "KOE/Z001.koe",
      BuildKoeArchive({{5, EncodeKoeBlocks(TestTone(kVoiceRate / 2, 1, kVoiceRate), decoded)}},
                      kVoiceRate));
}

// The device is stopped before the voice streams are freed, so no mixing can still read from them.
void SoundCmdTest::TearDown() {
  FreeAllPcmBuffers();
  StopHeadlessSound();
  for (PcmStream& stream : KoeStreams) PcmStreamFree(stream);
  FreeVoiceArchiveCaches();
  ResetSoundHooks();
  ReleaseSceneImage();
  ClearSaveStateBlock(LiveStateBlock);
  InitPcmEvents();
  InitBgm();
  UnhandledCommandFlag = 0;
  SkipSoundWaits = 0;
  DebugModeFlag = 0;
  SystemSave = savedSystem_;
  Gameexe.tables = savedTables_;
  Gameexe.program = savedProgram_;
}

// The argument count comes from the list itself. With no parameters the list is left out
// altogether, brackets included.
std::string SoundCmdTest::Command(int module, int opcode,
                                  std::initializer_list<std::string_view> params, int overload) {
  return Cmd8(1, module, opcode, static_cast<int>(params.size()), overload) +
         (params.size() == 0 ? std::string() : ParamList(params));
}

void SoundCmdTest::Exec(const std::string& bytes, bool readsAll) {
  DispatchCommandImage(bytes, readsAll);
}

void SoundCmdTest::AddPcm(const std::string& name, int frames) {
  folder_.AddFile(std::string(KindFolderTable[kKindSlotWav]) + "/" + name + ".wav",
                  MakeWav(2, 16, kRate, PcmBytes(TestTone(frames, 2, kRate))));
}

void SoundCmdTest::AddMusic(const std::string& name, int frames) {
  folder_.AddFile(std::string(KindFolderTable[kKindSlotBgm]) + "/" + name + ".wav",
                  MakeWav(2, 16, kRate, PcmBytes(TestTone(frames, 2, kRate))));
  // Takes the next free entry and raises the count in one step; SetUp starts the count at 0.
  DsTrackEntry& entry = Gameexe.tables.dsTrackTable[Gameexe.tables.dsTrackCount++];
  entry = {};
  entry.position[2] = -1;
  StrCopy(entry.fileName, name.c_str(), sizeof entry.fileName);
  StrCopy(entry.name, name.c_str(), sizeof entry.name);
  // Only name changes its case; fileName keeps the spelling under which the file was written.
  StrChangeCase(entry.name, true);
}

// Multiplies before dividing, so no fraction of the rate is lost: 1200 ms gives 52920 frames. The
// product has to fit an int, which limits ms to about 48,000.
void SoundCmdTest::Run(int ms) { RunSoundPasses(clock_, kRate * ms / 1000, kRate); }

int SoundCmdTest::State() { return LiveStateBlock.procState.state; }
int SoundCmdTest::Word(int i) { return LiveStateBlock.procState.params.words[i]; }
int SoundCmdTest::Register() { return LiveStateBlock.localVars.storeRegister; }

}  // namespace sf::test

// The wrapped movie calls.
extern "C" {
// With the linker's wrap option, calls to a symbol go to the function of that name with __wrap_ in
// front. The rest is the mangled C++ name, which also spells out the parameters (PKc and five i),
// so a changed signature of PlayMovie needs a changed name here. The extern "C" block keeps these
// names from being mangled again.
void __wrap__ZN2sf9PlayMovieEPKciiiii(const char* name, int x1, int y1, int x2, int y2, int loop) {
  sf::test::Record(std::string("play ") + name, {x1, y1, x2, y2, loop});
}
void __wrap__ZN2sf9StopMovieEv() { sf::test::Record("stop", {}); }
void __wrap__ZN2sf23ClearMoviePlayCheckFileEv() { sf::test::Record("clear marker", {}); }
void __wrap__ZN2sf8EndMovieEi(int close) { sf::test::Record("end", {close}); }
void __wrap__ZN2sf12SetWmpVolumeEi(int volume) { sf::test::Record("volume", {volume}); }
}
