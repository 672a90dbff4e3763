/*
 * Takes a voice from its number to the sound output and keeps the record of which voice belongs to
 * the current line. PlayMessageKoe notes the voice for the text and the save, applies the player's
 * settings and calls PlayKoe, which finds, decodes and starts it; ReplayKoe calls PlayKoe without
 * touching that record. KoePlayer.buffer names the voice buffer in use and changes with each voice
 * found, so stops, waits and queries follow the newest voice.
 */
#include "audio/koe_player.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "audio/bgm.h"
#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "audio/sound_system.h"
#include "audio/voice_search.h"
#include "audio/voice_speed.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "text/koe_sync.h"

namespace sf {

KoePlayerState KoePlayer;
PcmStream KoeStreams[2];
unsigned char VoiceOnlyLine = 0;
int KoeOnlyMark = 0;
int KoeHoldFlag = 0;

namespace {

constexpr int kKoeFadeOutMs = 100;
constexpr int kBgmLoweringMs = 200;
constexpr int kSysComBgmKoeFade = 10;
constexpr int kSysComCharKoe = 15;
constexpr int kKoeModeVoiceOnly = 2;
constexpr int kKoeSpeakers = 64;

// "%03d-%04d 声が見つかりませんでした。" and its wider forms, by layout.
#define SF_KOE_NOT_FOUND                                                                      \
  " \x90\xba\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5" \
  "\x82\xbd\x81\x42"
constexpr const char* kKoeNotFoundTexts[3] = {
    "%03d-%04d" SF_KOE_NOT_FOUND, "%03d-%05d" SF_KOE_NOT_FOUND, "%04d-%05d" SF_KOE_NOT_FOUND};
#undef SF_KOE_NOT_FOUND
// "■FileErr：KOE,NWK,OVK"
constexpr char kKoeNotFoundHeadline[] =
    "\x81\xa1"
    "FileErr\x81\x46"
    "KOE,NWK,OVK";

int Skipping() { return SoundEngine.skipThisFrame(); }

// The player's speed for the situation, 0 for none: a rate of 100 plays at normal speed.
int KoeSpeedFor(int context) {
  const SystemSaveRecord& s = SystemSave;
  int on = 0;
  if (context == 0) {
    // Message lines have one speed switch for auto mode and another for normal reading; replays
    // have their own.
    on = s.autoMode != 0 ? s.voiceSpeedUp[1] : s.voiceSpeedUp[0];
  } else if (context == 1 || context == 99) {
    on = s.voiceSpeedUp[2];
  }
  if (on == 0) return 0;
  const int rate = std::clamp(s.voiceSpeed, 100, 300);
  // A setting of 80 is raised to 100 and returned as 0, so PlayKoe leaves the stream unchanged;
  // 250 is returned as it is.
  return rate == 100 ? 0 : rate;
}

// The speaker's character switches, when the player may switch voices per character: any switch
// that is off silences the speaker.
bool SpeakerSwitchedOff(int speaker) {
  if (SoundEngine.sysComState(kSysComCharKoe) != 1) return false;
  // A speaker outside 0 to 63, such as the -1 of a voice without one, has no switches and is not
  // silenced.
  if (speaker < 0 || speaker >= kKoeSpeakers) return false;
  const KoeOnOffIndex& index = Gameexe.derived.koeOnOffIndex[speaker];
  for (int i = 0; i < index.count; ++i) {
    const int entry = index.entries[i];
    if (entry >= 0 && entry < kKoeCharacters && SystemSave.koeOnOff[entry] == 0) return true;
  }
  return false;
}

bool BgmPlays() {
  return IsDsChannelActive(kDsBgmChannel) != 0 || IsDsChannelActive(kDsBgmChannel + 1) != 0 ||
         IsDshowChannelPlaying(kDsBgmChannel) != 0 || IsDshowChannelPlaying(kDsBgmChannel + 1) != 0;
}

// KoeHoldFlag is left set, because the wait it arms goes on after the voice has ended.
void ClearVoiceFlags() {
  KoePlayer.started = 0;
  VoiceOnlyLine = 0;
  KoeOnlyMark = 0;
}

// Fades the voice buffer out over 100 ms on both back ends (a second stop while it fades is
// ignored).
void FadeOutKoeBuffer(int buffer) {
  StopDsChannel(buffer, kKoeFadeOutMs);
  StopDshowChannel(buffer, kKoeFadeOutMs);
}

// The voice started: the system step's two waits after it are armed.
void NoteKoeStarted(int played) {
  // Only a result of 2 counts: a voice that was found but skipped arms no waits.
  if (played != 2) return;
  KoePlayer.started = 1;
  KoeHoldFlag = 1;
  KoeEndWaits.keyWaitPhase = 0;
}

}  // namespace

void PlayMessageKoe(int voiceNo, int speaker, int layout, int applySwitches) {
  KoePlayerState& p = KoePlayer;
  p.previous = p.current;
  p.current = {voiceNo, speaker, layout};
  // Recorded before the mode and switches are looked at, so a silenced voice can still be replayed
  // from the text and is still saved.
  for (KoeVoice& copy : p.textCopies) copy = p.current;
  SavedKoe = {voiceNo, speaker, layout, applySwitches};
  ClearVoiceFlags();
  if (applySwitches != 0) {
    if (SystemSave.koeMode == kKoeModeTextOnly) return;
    if (SpeakerSwitchedOff(speaker)) return;
  }
  const int characterVolume = speaker >= 0 && speaker < kKoeSpeakers
                                  ? std::clamp(SystemSave.koeVolume[speaker], 0, 255)
                                  : 255;
  const int r = PlayKoe(voiceNo, layout, 0, 0, characterVolume);
  // A voice that was not found gives 0 and the text stays visible. A skipped one still hides the
  // text but does not set KoeOnlyMark.
  if (r != 0 && SystemSave.koeMode == kKoeModeVoiceOnly) {
    VoiceOnlyLine = 1;
    if (r == 2) KoeOnlyMark = 1;
  }
  NoteKoeStarted(r);
  int rate = 0;
  // PlayKoe has changed p.buffer by now, so the rate read is that of the new voice.
  if (r == 2 && GetDsChannelRate(p.buffer, &rate) != 0) StartKoeSync(voiceNo, rate);
}

// The voice is looked up before the old one is touched, so a missing voice leaves the previous one
// playing. A voice that is found replaces it even when skipping keeps the new one silent.
int PlayKoe(int voiceNo, int layout, int context, int force, int characterVolume) {
  const bool play = force != 0 || Skipping() == 0;
  const int speed = KoeSpeedFor(context);
  const KoeSplit split = SplitKoeNumber(voiceNo, layout);
  // Archive 12 and entry 34 read 012-0034 in layout 0, 012-00034 in layout 1 and 0012-00034 in the
  // others.
  const int form = layout == 0 ? 0 : layout == 1 ? 1 : 2;
  std::snprintf(SharedTextBuffer, sizeof SharedTextBuffer, kKoeNotFoundTexts[form], split.archive,
                split.entry);
  KoeLocation where;
  VoicePcm pcm;
  bool found = FindKoeVoice(voiceNo, layout, where) != 0;
  // While skipping, the decoding is left out, except in debug mode, where a voice that cannot be
  // loaded is still reported.
  if (found && (play || DebugModeFlag != 0)) found = LoadKoeVoice(where, pcm) != 0;
  if (!found) {
    // A missing voice is the developer's business: the line reads on without it, no beep.
    DebugMsgReport(kKoeNotFoundHeadline, SharedTextBuffer, kDebugMsgWarning, kDebugMsgNoCategory);
    return 0;
  }
  KoePlayerState& p = KoePlayer;
  FadeOutKoeBuffer(p.buffer);
  // With a voice on buffer 2, that one fades while 3 is emptied for the new one. A third voice
  // within the 100 ms cuts the first one's fade short. The buffer is emptied before its entry in
  // KoeStreams is refilled below.
  p.buffer = p.buffer == kDsKoeChannel ? kDsKoeChannel + 1 : kDsKoeChannel;
  FreeDsChannelLocked(p.buffer);
  StopDshowChannel(p.buffer, 0);
  if (!play) {
    // In debug mode the voice was decoded although it will not play, so its memory is given back
    // here.
    MemFree(pcm.block);
    return 1;
  }
  if (Gameexe.tables.sysComItem[kSysComBgmKoeFade].state == 1 && SystemSave.bgmKoeFadeUse != 0 &&
      BgmPlays()) {
    FadeBgmKoeVolume(kBgmLoweringMs, SystemSave.bgmKoeFadeVolume);
    KoeEndWaits.volumePhase = 0;
  }
  PcmStream& stream = KoeStreams[p.buffer - kDsKoeChannel];
  PcmStreamFree(stream);
  PcmStreamFromMemory(stream, pcm.block, pcm.bytes, pcm.channels, pcm.bits, pcm.rate);
  if (speed != 0) ChangeVoiceSpeedStream(stream, speed);
  NoteDebugKoe(voiceNo, layout);
  PlaySoundFile(-1, &stream, &KoeSoundRequest, p.buffer, nullptr, KindPackSlot[kFoldNameKoe],
                nullptr, -1, 1, 0, -1, -1, -1, 4, 0, characterVolume);
  return 2;
}

// SavedKoe and the text copies stay as they are, so a load speaks the message line's voice and not
// the replayed one. The voice plays at full character volume, even while skipping.
void ReplayKoe(int voiceNo, int layout, int context) {
  KoePlayerState& p = KoePlayer;
  p.previous = p.current;
  p.current = {voiceNo, -1, layout};
  ClearVoiceFlags();
  NoteKoeStarted(PlayKoe(voiceNo, layout, context, 1, 255));
}

void StopKoe(int forget, int force) {
  ClearVoiceFlags();
  // Even when the voice is kept, the flags above are cleared and forget still takes effect.
  const bool keep = force == 0 && SystemSave.keepVoiceOnRead != 0 && Skipping() == 0;
  if (!keep) {
    FadeOutKoeBuffer(KoePlayer.buffer);
    ClearSoundRequest(KoeSoundRequest);
    ClearKoeSync();
  }
  if (forget != 0) ForgetKoe();
}

void ForgetKoe() {
  // The number alone marks an absent voice; speaker and layout keep old values that must not be
  // read after this.
  for (KoeVoice& copy : KoePlayer.textCopies) copy.number = -1;
  SavedKoe.number = -1;
}

// The voice's end is tested first, so a key in the same frame reports the end. A key goes before
// skipping, and with keyFlag 0 skipping does not end the wait either.
int StepKoePlayWait(int keyFlag, int keyPressed) {
  if (PollSoundForWait(KoePlayer.buffer, KoeSoundRequest) == 0) {
    StopKoe(1, 1);
    return kKoeWaitVoiceEnded;
  }
  if (keyFlag == 0) return kKoeWaitGoesOn;
  if (keyPressed == 0 && Skipping() == 0) return kKoeWaitGoesOn;
  StopKoe(1, 1);
  return keyPressed != 0 ? kKoeWaitKey : kKoeWaitSkipped;
}

int IsKoePlaying() { return IsSoundBufferPlaying(KoePlayer.buffer, KoeSoundRequest); }

// Both buffers are set, since the next voice plays on the other one.
void SetKoeVolume(int volume, int ms) {
  SetSoundVolume(ms, kDsKoeChannel, volume, &KoeSoundRequest);
  SetSoundVolume(ms, kDsKoeChannel + 1, volume, &KoeSoundRequest);
}

int CurrentKoeNumber() { return SavedKoe.number; }

int TakeKoeTextCopy(int copy, int* layout) {
  KoeVoice& voice = KoePlayer.textCopies[copy];
  if (voice.number == -1) return -1;
  const int number = voice.number;
  // Used up before the check, so a voice that does not exist is not tried again for the next
  // character. *layout is written only on success.
  voice.number = -1;
  if (IsKoeAvailable(number, voice.layout) == 0) return -1;
  *layout = voice.layout;
  return number;
}

// Goes through the message path, so the voice mode and switches in force now decide, and the voice
// is attached to the next text again.
void RestartMessageKoe() {
  const SavedKoeRecord saved = SavedKoe;
  if (saved.number == -1) return;
  PlayMessageKoe(saved.number, saved.speaker, saved.layout, saved.applySwitches);
}

}  // namespace sf
