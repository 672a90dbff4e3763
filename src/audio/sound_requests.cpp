/*
 * Starts, stops, pauses and replays sounds on numbered buffers and keeps requests from which a
 * sound can be started again. A start writes the request, frees the buffer, opens the file, sets
 * the volume layers and only then plays. Files go to the output channels and mp3 streams to the
 * movie channels; isStream says which of the two a request means. Of a request's entries, current
 * is emptied by a stop, replay keeps the last start, and paused holds a copy with its position.
 * The repair functions bring stored values back into range.
 */
#include "audio/sound_requests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/koe_player.h"
#include "audio/movie.h"
#include "audio/pcm_channels.h"
#include "audio/pcm_events.h"
#include "audio/pcm_stream.h"
#include "audio/sound_locks.h"
#include "audio/sound_system.h"
#include "base/file_access.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/maths.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sf {

namespace {

constexpr int kMaxPackSlot = 31;

// An empty file name is what marks an entry as unused for ResumeSound and ReplaySound. The other
// fields stay, so isStream and playCount still describe the last sound after a clear.
void EmptyEntry(SoundRequestEntry& entry) {
  entry.name[0] = '\0';
  entry.file[0] = '\0';
  entry.packSlot = -1;
}

// Taking the array by reference gives its real size. A text that fills the array loses its last
// byte, a shorter one is unchanged.
template <size_t N>
void Terminate(char (&text)[N]) {
  text[N - 1] = '\0';
}

// NaN and both infinities become -1; a finite value passes, negative or not.
void RepairStreamPosition(double& value) {
  if (!std::isfinite(value)) value = -1.0;
}

void RepairEntry(SoundRequestEntry& entry) {
  Terminate(entry.name);
  Terminate(entry.file);
  // A bad pack slot costs only itself and becomes -1, whereas a bad folder slot below empties the
  // entry, because the file can no longer be placed.
  if (entry.packSlot < -1 || entry.packSlot > kMaxPackSlot) entry.packSlot = -1;
  if (entry.baseSlot < 0 || entry.baseSlot >= kBaseFolderSlots || entry.kindSlot < 0 ||
      entry.kindSlot >= kKindFolderSlots) {
    EmptyEntry(entry);
    entry.baseSlot = 0;
    entry.kindSlot = 0;
  }
  RepairStreamPosition(entry.streamStart);
  RepairStreamPosition(entry.streamLoop);
  RepairStreamPosition(entry.streamEnd);
  RepairStreamPosition(entry.savedStreamPosition);
}

// A request keeps at most 35 bytes of its name and file, cut on a character boundary.
constexpr int kRequestTextBytes = 36;
// The file name a start looks for, before its extension.
constexpr int kSoundFileBytes = 510;
constexpr int kSoundErrorBoxLimit = 2;
// The system command whose configured state allows the music's lowering under a voice.
constexpr int kSysComBgmKoeFade = 10;

// "サウンドエラー"
constexpr char kSoundErrorCaption[] = "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x47\x83\x89\x81\x5b";
// "%s \nバッファ番号が異常です。"
constexpr char kBadBufferText[] =
    "%s \n\x83\x6f\x83\x62\x83\x74\x83\x40\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82"
    "\xb7\x81\x42";
// "%s \nサウンドデータが異常です。"
constexpr char kBadDataText[] =
    "%s \n\x83\x54\x83\x45\x83\x93\x83\x68\x83\x66\x81\x5b\x83\x5e\x82\xaa\x88\xd9\x8f\xed\x82"
    "\xc5\x82\xb7\x81\x42";
// The player here has no sound driver of its own to check, so the device text points to the
// system's sound settings: "%s \nサウンドデバイスを開けませんでした。\nシステムのサウンド設定を
// 確認して下さい。"
constexpr char kNoDeviceText[] =
    "%s \n\x83\x54\x83\x45\x83\x93\x83\x68\x83\x66\x83\x6f\x83\x43\x83\x58\x82\xf0\x8a\x4a\x82"
    "\xaf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42\n\x83\x56\x83\x58\x83\x65\x83"
    "\x80\x82\xcc\x83\x54\x83\x45\x83\x93\x83\x68\x90\xdd\x92\xe8\x82\xf0\x8a\x6d\x94\x46\x82\xb5"
    "\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42";
// "%s.nwa ( wav ) が見つかりません。"
constexpr char kSoundNotFoundText[] =
    "%s.nwa ( wav ) \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "%s.nwa ( wav ) ( mp3 ) が見つかりません。"
constexpr char kStreamNotFoundText[] =
    "%s.nwa ( wav ) ( mp3 ) "
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";

// Fills what sounds and streams have in common. The positions and isStream are left to the two
// callers, which must set them afterwards.
void FillEntry(SoundRequestEntry& entry, const char* name, const char* file, int packSlot,
               int baseSlot, int kindSlot, int playCount, int kindTag, int callerTag) {
  StrCopyBounded(name, entry.name, kRequestTextBytes);
  StrCopyBounded(file, entry.file, kRequestTextBytes);
  entry.packSlot = packSlot;
  entry.baseSlot = baseSlot;
  entry.kindSlot = kindSlot;
  entry.playCount = playCount;
  entry.kindTag = kindTag;
  entry.callerTag = callerTag;
}

// The file-error report of a sound that was not found, with the name as asked for.
void ReportSoundNotFound(const char* format, const char* file) {
  // The extension is changed on a copy, because file belongs to the caller and may be the text
  // held in a request.
  char bare[kPathSize];
  StrCopy(bare, file, kPathSize);
  SetPathExt(bare, nullptr);
  std::snprintf(SharedTextBuffer, sizeof SharedTextBuffer, format, bare);
  ReportFileError();
}

// The texts of the boxes waiting for the main window's first frame.
std::vector<std::string> heldSoundErrorTexts;

void ShowSoundErrorBox(const char* text) {
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kSoundErrorCaption,
                           platform::MessageBoxKind::kOk);
}

// The open's error, shown to the player while the run has shown fewer than two such boxes.
void ReportSoundOpenError(int code, const char* file) {
  const char* format = code == -4   ? kBadBufferText
                       : code == -3 ? kNoDeviceText
                       : code == -2 ? kBadDataText
                                    : nullptr;
  // Codes other than -2, -3 and -4 have no text and show nothing, so they do not use up one of the
  // two boxes either.
  if (format == nullptr || SoundErrorBoxCount >= kSoundErrorBoxLimit) return;
  ++SoundErrorBoxCount;
  char text[kSharedTextBufferSize];
  std::snprintf(text, sizeof text, format, file);
  // The first music of a machine without sound fails before the first frame is shown.
  if (platform::MainWindowExists() && !platform::MainWindowShowedFrame()) {
    // The text is copied into the list because the local buffer ends with this call;
    // ShowHeldSoundErrorBoxes shows it later. It has already been counted, so held boxes fall
    // under the same limit.
    heldSoundErrorTexts.emplace_back(text);
    return;
  }
  ShowSoundErrorBox(text);
}

// Looks for file as nwa, ogg and wav in the folder, then in the pack, and opens the first found
// on the buffer. 1 with the open's result in *result when one was found.
int OpenSoundFile(int buffer, int baseSlot, int kindSlot, int packSlot, const char* file,
                  int* result) {
  struct Extension {
    const char* text;
    int kind;
  };
  // The order is the preference: with both x.nwa and x.wav in the folder, the nwa is opened. The
  // kind passed to the open follows from the extension alone.
  static constexpr Extension kExtensions[] = {{"nwa", kPcmNwa}, {"ogg", kPcmOgg}, {"wav", kPcmRaw}};
  char name[kPathSize];
  StrCopy(name, file, kSoundFileBytes + 1);
  char path[kPathSize];
  // A loose file is opened from offset 0 with length -1, to its end. A file that exists but cannot
  // be opened still ends the search, with its error in result.
  for (const Extension& e : kExtensions) {
    if (SetPathExt(name, e.text) == 0) break;
    if (FileExists(name, baseSlot, kindSlot) != 1) continue;
    if (BuildPath(path, baseSlot, kindSlot, name) == 0) continue;
    *result = OpenDsChannelFile(buffer, path, 0, -1, e.kind, -1);
    return 1;
  }
  // In the pack the sound is a byte range of a larger file, so the open gets the entry's offset
  // and size as well as the path.
  for (const Extension& e : kExtensions) {
    if (SetPathExt(name, e.text) == 0) break;
    int size = 0;
    uint32_t offset = 0;
    if (PackLocateEntry(name, packSlot, baseSlot, path, &size, &offset) == 0) continue;
    *result = OpenDsChannelFile(buffer, path, offset, size, e.kind, size);
    return 1;
  }
  return 0;
}

int KindVolume(int which) { return SystemSave.soundVolumes[which]; }

// The player's volumes and the request's volume on the layers of the buffer about to start (the
// music's lowering only while the player allows it).
void ApplyStartVolumes(int buffer, const SoundRequest* request, int characterVolume) {
  constexpr int kBgm = 0, kKoe = 1, kPcm = 2, kSe = 3;
  const auto set = [](int b, int layer, int value) { SetDsChannelLayer(b, layer, value, 0); };
  // Music, voice and system effects set the layers of their whole group of channels, not just the
  // one that starts, so the group stays at one level. A null request leaves the request layer as
  // it was.
  if (buffer == kDsBgmChannel || buffer == kDsBgmChannel + 1) {
    const bool lowering =
        Gameexe.tables.sysComItem[kSysComBgmKoeFade].state == 1 && SystemSave.bgmKoeFadeUse != 0;
    // PlayStreamFile comes here with the same buffer numbers, so the music levels go to the output
    // channels and the movie channels alike. Only the movie side gets its value clamped here.
    for (int b = kDsBgmChannel; b <= kDsBgmChannel + 1; ++b) {
      const auto both = [b](int layer, int value) {
        SetDsChannelLayer(b, layer, value, 0);
        SetDshowChannelLayer(b, layer, std::clamp(value, 0, 255));
      };
      if (request != nullptr) both(kLayerRequest, request->volume);
      both(kLayerKind, KindVolume(kBgm));
      // 255 is the neutral level: with the lowering switched off, a level left in BgmLoweringLevel
      // has no effect on the music.
      both(kLayerBgmKoeFade, lowering ? BgmLoweringLevel : 255);
    }
  } else if (buffer == kDsKoeChannel || buffer == kDsKoeChannel + 1) {
    for (int b = kDsKoeChannel; b <= kDsKoeChannel + 1; ++b) {
      if (request != nullptr) set(b, kLayerRequest, request->volume);
      set(b, kLayerKind, KindVolume(kKoe));
      set(b, kLayerCharacter, characterVolume);
    }
  } else if (buffer >= kDsSystemSeChannel && buffer < kDsSystemSeChannel + 16) {
    for (int b = kDsSystemSeChannel; b < kDsSystemSeChannel + 16; ++b) {
      if (request != nullptr) set(b, kLayerRequest, request->volume);
      set(b, kLayerKind, KindVolume(kSe));
    }
  } else {
    if (request != nullptr) set(buffer, kLayerRequest, request->volume);
    // Only the numbered PCM channels have a configured volume group; the remaining buffers use the
    // PCM volume. The group is clamped to the four volumes, so 7 reads entry 3 and -1 reads entry
    // 0.
    const bool numbered = buffer >= kDsPcmChannel && buffer < kDsPcmChannel + kPcmChannelCount;
    const int group = numbered ? Gameexe.tables.pcmVolumeGroup[buffer - kDsPcmChannel] : kPcm;
    set(buffer, kLayerKind, KindVolume(std::clamp(group, 0, 3)));
  }
}

// A fade-in has to begin at silence; without one the sound starts at the full level, since no fade
// would raise it.
int StartFadeLevel(int fadeIn) { return fadeIn > 0 ? 0 : 255; }

// Plays entry again on the buffer from start (a stream from streamStart); play 0 only registers
// it. The entry is a copy: the request's entries are rewritten on the way.
void Reissue(const SoundRequestEntry entry, int play, SoundRequest& request, int buffer, int start,
             double streamStart) {
  // The stored isStream picks the back end, so a sound returns to the one it was started on.
  // Either way the request is written anew, which makes this sound both current and replay.
  if (entry.isStream != 0) {
    if (play != 0) {
      PlayStreamFile(entry.kindTag, &request, buffer, entry.name, entry.packSlot, entry.file,
                     entry.baseSlot, entry.kindSlot, entry.playCount, 0, entry.callerTag,
                     streamStart, entry.streamLoop, entry.streamEnd);
    } else {
      SetStreamSoundRequest(entry.name, entry.file, request, entry.packSlot, entry.baseSlot,
                            entry.kindSlot, entry.playCount, streamStart, entry.streamLoop,
                            entry.streamEnd, entry.kindTag, entry.callerTag);
    }
  } else if (play != 0) {
    // The null source means the sound is looked up by its file name, even if it was first played
    // from memory. It comes back without a fade-in and with the character volume at 255.
    PlaySoundFile(entry.baseSlot, nullptr, &request, buffer, entry.name, entry.packSlot, entry.file,
                  entry.kindSlot, entry.playCount, 0, start, entry.loopStart, entry.end,
                  entry.kindTag, entry.callerTag, 255);
  } else {
    SetSoundRequest(entry.name, entry.file, request, entry.packSlot, entry.baseSlot, entry.kindSlot,
                    entry.playCount, start, entry.loopStart, entry.end, entry.kindTag,
                    entry.callerTag);
  }
}

}  // namespace

int SoundErrorBoxCount = 0;

void ShowHeldSoundErrorBoxes() {
  if (heldSoundErrorTexts.empty()) return;
  // The list is emptied before the first box is shown. If showing a box leads back here or holds
  // another text, no box appears twice and the loop's own list does not change.
  std::vector<std::string> texts;
  texts.swap(heldSoundErrorTexts);
  for (const std::string& text : texts) ShowSoundErrorBox(text.c_str());
}

// Unlike ClearSoundRequest this also forgets the replay and paused entries and puts the volume
// back to full.
void ResetSoundRequest(SoundRequest& request) {
  EmptyEntry(request.current);
  EmptyEntry(request.replay);
  EmptyEntry(request.paused);
  request.volume = 255;
}

void ResetPcmSoundRequests() {
  for (SoundRequest& request : PcmSoundRequests) ResetSoundRequest(request);
}

// Only current is emptied. ReplaySound and ResumeSound can therefore still start the sound after a
// stop.
void ClearSoundRequest(SoundRequest& request) { EmptyEntry(request.current); }

void SetSoundRequest(const char* name, const char* file, SoundRequest& request, int packSlot,
                     int baseSlot, int kindSlot, int playCount, int start, int loopStart, int end,
                     int kindTag, int callerTag) {
  SoundRequestEntry& entry = request.current;
  FillEntry(entry, name, file, packSlot, baseSlot, kindSlot, playCount, kindTag, callerTag);
  entry.start = start;
  entry.loopStart = loopStart;
  entry.end = end;
  entry.isStream = 0;
  // Copied last, when the entry is complete. The copy outlives a stop, which empties current only.
  request.replay = entry;
}

void SetStreamSoundRequest(const char* name, const char* file, SoundRequest& request, int packSlot,
                           int baseSlot, int kindSlot, int playCount, double streamStart,
                           double streamLoop, double streamEnd, int kindTag, int callerTag) {
  SoundRequestEntry& entry = request.current;
  FillEntry(entry, name, file, packSlot, baseSlot, kindSlot, playCount, kindTag, callerTag);
  entry.streamStart = streamStart;
  entry.streamLoop = streamLoop;
  entry.streamEnd = streamEnd;
  // The sample positions keep what an earlier sound left in them, so readers must look at isStream
  // before using either set of positions.
  entry.isStream = 1;
  request.replay = entry;
}

int PlaySoundFile(int baseSlot, const PcmStream* memory, SoundRequest* request, int buffer,
                  const char* name, int packSlot, const char* file, int kindSlot, int playCount,
                  int fadeIn, int start, int loopStart, int end, int kindTag, int callerTag,
                  int characterVolume) {
  // The request is written before the file is looked for, so a start that fails is still
  // registered and can be tried again by a replay.
  if (request != nullptr) {
    SetSoundRequest(name, file, *request, packSlot, baseSlot, kindSlot, playCount, start, loopStart,
                    end, kindTag, callerTag);
  }
  // The old sound goes before the new one is opened, and stays gone if that open fails. A number
  // outside the channels skips the free.
  if (buffer >= 0 && buffer < kDsChannelCount) FreeDsChannelLocked(buffer);
  int result = 0;
  if (memory != nullptr) {
    result = AttachDsChannelSource(buffer, *memory);
  } else {
    // With neither a memory source nor a file, the call has only registered the request and freed
    // the buffer.
    if (file == nullptr) return 0;
    if (OpenSoundFile(buffer, baseSlot, kindSlot, packSlot, file, &result) == 0) {
      ReportSoundNotFound(kSoundNotFoundText, file);
      return -1;
    }
  }
  // A file that was not found has already returned -1 above with its own report; here the file was
  // found, or the source was in memory, but the open or attach failed.
  if (result < 0) {
    ReportSoundOpenError(result, file != nullptr ? file : "");
    return result;
  }
  // From here on the channel is the one the open returned, not buffer. Its layers are set before
  // it plays, so that the first samples already have the right volume.
  ApplyStartVolumes(result, request, characterVolume);
  PlayDsChannel(result, start, loopStart, end, playCount, std::max(fadeIn, 0),
                StartFadeLevel(fadeIn));
  return result;
}

// Streams are looked for only as a loose mp3 in the folder. The pack slot is merely kept in the
// request, for later reissues.
int PlayStreamFile(int kindTag, SoundRequest* request, int buffer, const char* name, int packSlot,
                   const char* file, int baseSlot, int kindSlot, int playCount, int fadeIn,
                   int callerTag, double streamStart, double streamLoop, double streamEnd) {
  if (request != nullptr) {
    SetStreamSoundRequest(name, file, *request, packSlot, baseSlot, kindSlot, playCount,
                          streamStart, streamLoop, streamEnd, kindTag, callerTag);
  }
  // Stopped at once, before the search, so the old stream ends even when the new file is missing.
  StopDshowChannel(buffer, 0);
  if (file == nullptr) return 0;
  char mp3[kPathSize];
  StrCopy(mp3, file, kSoundFileBytes + 1);
  char path[kPathSize];
  if (SetPathExt(mp3, "mp3") == 0 || FileExists(mp3, baseSlot, kindSlot) != 1 ||
      BuildPath(path, baseSlot, kindSlot, mp3) == 0) {
    ReportSoundNotFound(kStreamNotFoundText, file);
    return -1;
  }
  // Streams have no character volume of their own, so 255 stands in for it.
  ApplyStartVolumes(buffer, request, 255);
  return PlayDshowChannel(buffer, path, playCount, std::max(fadeIn, 0), StartFadeLevel(fadeIn),
                          streamStart, streamLoop, streamEnd);
}

// Both back ends are stopped because the buffer number alone does not tell which of them plays.
// The request is cleared straight away, even when ms is not 0.
void StopSoundBuffer(int ms, int buffer, SoundRequest* request) {
  StopDsChannel(buffer, ms);
  StopDshowChannel(buffer, ms);
  if (request != nullptr) ClearSoundRequest(*request);
}

void PauseSound(SoundRequest& request, int buffer) {
  // The copy has to come before the stop, which empties current. If nothing was current, paused
  // becomes empty too, and a later resume only stops the buffer.
  request.paused = request.current;
  if (request.current.isStream != 0) {
    request.paused.savedStreamPosition = GetDshowChannelPos(buffer);
    StopSoundBuffer(0, buffer, &request);
    return;
  }
  // The position must be read before the free below, while the channel still has the sound.
  request.paused.savedPosition = GetDsChannelPosBytes(buffer);
  FreeDsChannelLocked(buffer);
  StopDshowChannel(buffer, 0);
  ClearSoundRequest(request);
}

// Starts the paused entry at its saved position. The entry is not used up: it stays in paused
// until the next pause or reset overwrites it.
void ResumeSound(int play, SoundRequest& request, int buffer) {
  const SoundRequestEntry& paused = request.paused;
  if (paused.file[0] == '\0') {
    StopSoundBuffer(0, buffer, &request);
    return;
  }
  Reissue(paused, play, request, buffer, paused.savedPosition, paused.savedStreamPosition);
}

// Starts the last registered sound from its beginning, whether or not it was stopped since. With
// play 0 it only becomes current again, without a sound.
void ReplaySound(int buffer, int play, SoundRequest& request) {
  const SoundRequestEntry& replay = request.replay;
  if (replay.file[0] == '\0') {
    StopSoundBuffer(0, buffer, &request);
    return;
  }
  Reissue(replay, play, request, buffer, replay.start, replay.streamStart);
}

void SetSoundVolume(int ms, int buffer, int volume, SoundRequest* request) {
  volume = std::clamp(volume, 0, 255);
  if (ms != 0) {
    // A negative time counts by its size: -500 fades over 500 ms. Both back ends get the fade, as
    // in StopSoundBuffer.
    StartDsChannelFadeLocked(buffer, kLayerRequest, -1, volume, SaturatingAbs(ms));
    // The fader thread steps the movie channels' fades under FadeLock, so starting one here takes
    // the same lock.
    std::lock_guard fading(FadeLock);
    StartDshowChannelFade(buffer, kLayerRequest, -1, volume, SaturatingAbs(ms));
  } else if (buffer >= 0) {
    SetDsChannelLayer(buffer, kLayerRequest, volume, 1);
    SetDshowChannelLayer(buffer, kLayerRequest, volume);
  }
  // Stored even when buffer is negative and no channel was touched, because ApplyStartVolumes puts
  // this value on the request layer at the next start.
  if (request != nullptr) request->volume = volume;
}

void SetSoundPlayCount(int buffer, SoundRequest& request, int count) {
  if (request.current.isStream != 0) {
    SetDshowChannelPlayCount(buffer, count);
  } else {
    SetDsChannelLoopsLeft(buffer, count);
  }
  // The request counts plays as PlayBgm and a replay after a load read them (0 endless, else the
  // plays): an endless sound is 0 there, one that ends after this pass 1, as the CD path stores.
  const int plays = count < 0 ? 0 : count + 1;
  // The back ends count further passes, the request counts plays: -1 becomes 0, 0 becomes 1 and 2
  // becomes 3. Both entries change, so a replay repeats the sound as often as it was last told to.
  request.current.playCount = plays;
  request.replay.playCount = plays;
}

int PollSoundForWait(int buffer, SoundRequest& request) {
  const int playing = IsSoundBufferPlaying(buffer, request);
  // Waiting for an endless sound would never finish, so its remaining loops are cut and it ends
  // with the current pass. That stores a play count of 1, so later polls leave the sound alone.
  if (playing != 0 && request.current.playCount == 0) SetSoundPlayCount(buffer, request, 0);
  return playing;
}

int IsSoundBufferPlaying(int buffer, const SoundRequest& request) {
  return request.current.isStream != 0 ? IsDshowChannelPlaying(buffer) : IsDsChannelActive(buffer);
}

int IsSoundFading(int buffer, int isStream) {
  return isStream != 0 ? IsDshowChannelFading(buffer) : IsDsChannelFading(buffer);
}

// Moves nothing itself: the fades advance in SoundFaderStep, and the wait only asks whether one
// still runs.
int StepSoundFadeWait(int buffer, int isStream) { return IsSoundFading(buffer, isStream); }

// Takes the codes of FindSoundFile: the last digit is the format, and 10 or more means the pack,
// so 12 is an ogg in the pack. It gives -1 when the file cannot be located, and a positive size
// when the sound is too large to load.
int LoadSoundToMemory(int sizeLimit, PcmStream& stream, const char* name, int where) {
  const int kind = where % 10 == 1 ? kPcmNwa : where % 10 == 2 ? kPcmOgg : kPcmRaw;
  char path[kPathSize];
  int64_t size = 0;
  uint32_t offset = 0;
  if (where < 10) {
    if (BuildPath(path, kBaseSlotData, kKindSlotWav, name) == 0) return -1;
    size = WavFileSize(name);
    if (size <= 0) return -1;
  } else {
    int entrySize = 0;
    if (PackLocateEntry(name, KindPackSlot[kFoldNameWav], kBaseSlotData, path, &entrySize,
                        &offset) == 0) {
      return -1;
    }
    size = entrySize;
  }
  // A size equal to the limit already counts as too large, and a limit of 0 or less turns the
  // check off. The answer is capped at 1 << 30 so that a huge file still gives a positive int.
  if (sizeLimit > 0 && size >= sizeLimit) return static_cast<int>(std::min<int64_t>(size, 1 << 30));
  const int length = where < 10 ? -1 : static_cast<int>(size);
  PcmStreamOpen(stream, path, offset, 1, kind, length, length);
  return 0;
}

void StopAllSound() {
  StopAllPcmEvents(0);
  ClearMoviePlayCheckFile();
  {
    // The lock covers only the movie calls and is released before the music, effects and voices
    // are stopped.
    const std::lock_guard hold(MovieLock);
    StopMovie();
    CloseMovie();
  }
  SavedMovieState = {};
  FadeOutBgm(0);
  StopPcm(0, -3);
  StopKoe(1, 1);
  for (int b = kDsKoeChannel; b <= kDsKoeChannel + 1; ++b) {
    FreeDsChannelLocked(b);
    StopDshowChannelNow(b);
  }
  for (PcmStream& stream : KoeStreams) {
    // Detaching comes first: freeing releases the stream's blocks and clears its record, which a
    // channel still reading from it would go on using.
    DetachDsChannelsReading(stream);
    PcmStreamFree(stream);
  }
}

// Each entry is judged by itself, so a damaged current does not cost a usable replay.
void RepairSoundRequest(SoundRequest& request) {
  RepairEntry(request.current);
  RepairEntry(request.replay);
  RepairEntry(request.paused);
}

void RepairPcmEventSlot(PcmEventSlot& slot) {
  for (PcmEventEntry& entry : slot.entries) Terminate(entry.file);
  // Current may be -1 or an index below count, so with a count of 0 only -1 passes. One value out
  // of range discards the whole slot, since the rest could not be relied on to match it.
  if (slot.channel < -1 || slot.channel >= kPcmChannelCount || slot.mode < 0 || slot.mode > 3 ||
      slot.count < 0 || slot.count > kPcmEventEntryCount || slot.current < -1 ||
      slot.current >= slot.count) {
    std::memset(&slot, 0, sizeof slot);
    // Zero would name the first channel and the first entry, so after the clearing both are set to
    // -1, for none.
    slot.channel = -1;
    slot.current = -1;
  }
}

void RepairMovieState(MovieState& movie) { Terminate(movie.name); }

}  // namespace sf
