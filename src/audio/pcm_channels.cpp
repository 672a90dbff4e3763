/*
 * Starts, stops and queries the game's PCM sounds by turning a channel number into an output
 * buffer plus, for numbered channels, that channel's entry in PcmSoundRequests. PlayPcm does the
 * main work: it notes the name for the debugger, looks for the sound in memory and then on disk,
 * checks the player's switch, and hands over to PlaySoundFile. Sounds that cannot start are still
 * registered in the request, which is what ReplayLoopingPcm later reads. The small query and
 * setter functions check the channel range first, so a bad number from a script never indexes the
 * tables.
 */
#include "audio/pcm_channels.h"

#include <cstdio>
#include <cstring>

#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/pcm_buffers.h"
#include "audio/sound_files.h"
#include "audio/sound_requests.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"

namespace sf {

namespace {

constexpr int kPcmFileErrorBoxLimit = 5;
constexpr int kKindTagPcm = 2;

// "ＰＣＭファイルエラー"
#define SF_PCM_FILE_ERROR "\x82o\x82\x62\x82l\x83t\x83@\x83\x43\x83\x8b\x83G\x83\x89\x81["
constexpr char kPcmFileErrorCaption[] = SF_PCM_FILE_ERROR;
// "ＰＣＭファイルエラー\n\n%s.wav ( nwa ) ( ogg ) が見つかりません。"
constexpr char kPcmFileErrorText[] = SF_PCM_FILE_ERROR
    "\n\n%s.wav ( nwa ) ( ogg ) \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
    "\x81\x42";
#undef SF_PCM_FILE_ERROR
// "■FileErr：PCMPLAY"
constexpr char kPlayHeadline[] = "\x81\xa1\x46ileErr\x81\x46PCMPLAY";
// "%s ファイルが見つかりませんでした。"
constexpr char kNotFoundText[] =
    "%s \x83t\x83@\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82"
    "\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "名前が無いので無視しました。"
constexpr char kNullNameText[] =
    "\x96\xbc\x91O\x82\xaa\x96\xb3\x82\xa2\x82\xcc\x82\xc5\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82"
    "\xb5\x82\xbd\x81\x42";

bool Numbered(int channel) { return channel >= 0 && channel < kPcmChannelCount; }

int WavPackSlot() { return KindPackSlot[kFoldNameWav]; }

// Shifts the last name and count into the previous pair before overwriting them, so the copy has
// to come first. Two records, "a" then "b", leave name "b" and previousName "a".
void Record(PcmChannelHistory& history, const char* name, int playCount) {
  std::memcpy(history.previousName, history.name, sizeof history.name);
  history.previousPlayCount = history.playCount;
  StrCopy(history.name, name, kPcmNameBytes);
  history.playCount = playCount;
}

// Writes the request without starting a sound. Automatic channels pass a null request and nothing
// is kept for them.
void RegisterOnly(SoundRequest* request, const char* name, int playCount, int callerTag) {
  if (request == nullptr) return;
  SetSoundRequest(nullptr, name, *request, WavPackSlot(), kBaseSlotData, kKindSlotWav, playCount,
                  -1, -1, -1, kKindTagPcm, callerTag);
}

// Acts in debug mode alone. Each missing sound gets a log entry, but the modal box stops after
// kPcmFileErrorBoxLimit showings, so a scene that repeats a bad name does not block the game again
// and again.
void ReportMissing(const char* name) {
  if (DebugModeFlag == 0) return;
  char text[kSharedTextBufferSize];
  std::snprintf(text, sizeof text, kNotFoundText, name);
  DebugMsgReport(kPlayHeadline, text, kDebugMsgError, kDebugMsgNoCategory);
  if (PcmFileErrorBoxCount >= kPcmFileErrorBoxLimit) return;
  ++PcmFileErrorBoxCount;
  std::snprintf(text, sizeof text, kPcmFileErrorText, name);
  ShowModalOkBox(text, kPcmFileErrorCaption);
}

}  // namespace

PcmChannelHistory PcmNumberedHistory[16] = {};
PcmChannelHistory PcmAutoHistory[kPcmAutoChannelCount] = {};
int PcmFileErrorBoxCount = 0;

void PlayPcm(const char* name, int channel, int playCount, int fadeIn, int callerTag) {
  if (name == nullptr) {
    DebugMsgReport("PCMPLAY(null)", kNullNameText, kDebugMsgNote, kDebugMsgNoCategory);
    return;
  }
  // The switch is read here but acted on after the file search, so a missing file is reported even
  // while its kind is switched off.
  const int on = IsPcmChannelSwitchOn(channel);
  SoundRequest* request = nullptr;
  int buffer = 0;
  if (channel == -1) {
    buffer = -4;
  } else if (Numbered(channel)) {
    // A numbered channel is recorded before the search, so the debugger also shows names that turn
    // out to be missing. Channel 3, for instance, uses buffer kDsPcmChannel + 3 = 35.
    Record(PcmNumberedHistory[channel], name, playCount);
    NoteDebugPcm(channel, name, playCount);
    request = &PcmSoundRequests[channel];
    buffer = kDsPcmChannel + channel;
  } else {
    return;
  }
  const PcmStream* memory = FindPcmBuffer(name);
  if (memory == nullptr) {
    // The search works on a copy; name itself is still needed unchanged for the report, the
    // request and the playback.
    char file[kPathSize];
    StrCopy(file, name, kPathSize);
    if (FindSoundFile(file) < 0) {
      // The stop must come before RegisterOnly: stopping clears the channel's request, so the
      // other order would wipe the entry just written.
      if (request != nullptr) StopPcm(0, channel);
      ReportMissing(name);
      RegisterOnly(request, name, playCount, callerTag);
      return;
    }
  }
  if (on == 0) {
    if (request != nullptr) StopPcm(0, channel);
    RegisterOnly(request, name, playCount, callerTag);
    return;
  }
  const int played =
      PlaySoundFile(kBaseSlotData, memory, request, buffer, nullptr, WavPackSlot(), name,
                    kKindSlotWav, playCount, fadeIn, -1, -1, -1, kKindTagPcm, callerTag, 255);
  // The returned buffer tells which automatic channel took the sound, so its history can be
  // written only now. With the first automatic buffer at 48, a result of 50 goes to entry 2;
  // results outside the range leave the history alone.
  if (channel == -1 && played >= kDsAutoPcmChannel &&
      played < kDsAutoPcmChannel + kPcmAutoChannelCount) {
    Record(PcmAutoHistory[played - kDsAutoPcmChannel], name, playCount);
    NoteDebugSe(played - kDsAutoPcmChannel, name);
  }
}

void StopPcm(int ms, int channel) {
  if (Numbered(channel)) {
    StopSoundBuffer(ms, kDsPcmChannel + channel, &PcmSoundRequests[channel]);
    return;
  }
  // -3 passes through both this block and the test below it, which is how it stops both groups.
  // Other out-of-range numbers match neither and do nothing.
  if (channel == -2 || channel == -3) {
    for (int c = 0; c < kPcmChannelCount; ++c) {
      StopSoundBuffer(ms, kDsPcmChannel + c, &PcmSoundRequests[c]);
    }
  }
  if (channel == -1 || channel == -3) StopAutoPcmChannels(ms);
}

int IsPcmPlaying(int channel) {
  if (!Numbered(channel)) return 0;
  return IsSoundBufferPlaying(kDsPcmChannel + channel, PcmSoundRequests[channel]);
}

int IsPcmFading(int channel) {
  if (!Numbered(channel)) return 0;
  return IsSoundFading(kDsPcmChannel + channel, PcmSoundRequests[channel].current.isStream);
}

void SetPcmLoop(int channel, int count) {
  if (Numbered(channel))
    SetSoundPlayCount(kDsPcmChannel + channel, PcmSoundRequests[channel], count);
}

void SetPcmVolume(int channel, int volume, int ms) {
  if (Numbered(channel)) {
    SetSoundVolume(ms, kDsPcmChannel + channel, volume, &PcmSoundRequests[channel]);
  }
}

int IsPcmChannelSwitchOn(int channel) {
  const SystemSaveRecord& s = SystemSave;
  // Automatic channels have no row in the table, so they take group 2. That group and any unlisted
  // value in the table end in the default case.
  const int group = Numbered(channel) ? Gameexe.tables.pcmVolumeGroup[channel] : 2;
  switch (group) {
    case 0:
      return s.soundOn[0] != 0 ? 1 : 0;
    case 1:
      return s.koeMode != kKoeModeTextOnly ? 1 : 0;
    case 3:
      return s.soundOn[2] != 0 ? 1 : 0;
    default:
      return s.soundOn[1] != 0 ? 1 : 0;
  }
}

int StepPcmPlayWait(int channel) {
  // Answering 0 for a bad channel ends the script's wait instead of leaving it waiting on a sound
  // that does not exist.
  if (!Numbered(channel)) return 0;
  return PollSoundForWait(kDsPcmChannel + channel, PcmSoundRequests[channel]);
}

int StepPcmFadeWait(int channel) {
  if (!Numbered(channel)) return 0;
  return StepSoundFadeWait(kDsPcmChannel + channel, PcmSoundRequests[channel].current.isStream);
}

void ReplayLoopingPcm() {
  for (int c = 0; c < kPcmChannelCount; ++c) {
    SoundRequestEntry& entry = PcmSoundRequests[c].current;
    // An empty name means nothing is registered, and a nonzero playCount means the sound was not
    // looping; both are passed over.
    if (entry.file[0] == '\0' || entry.playCount != 0) continue;
    // The name is copied out because the entry is blanked on the next step and written again
    // inside PlayPcm; passing entry.file directly would hand over an empty name.
    char file[sizeof entry.file];
    std::memcpy(file, entry.file, sizeof file);
    entry.file[0] = '\0';
    // Going through PlayPcm applies the current switches again: a channel switched off is
    // registered once more and stays silent, still available to a later replay.
    PlayPcm(file, c, 0, 0, entry.callerTag);
  }
}

}  // namespace sf
