/*
 * Plays one piece of background music at a time from sound buffers, an mp3 stream or CD audio.
 * PlayBgm looks the name up in the configured tables, silences what sounded before, and records
 * the new piece in the shared request even when nothing can be heard. It also sets
 * BgmExtraState.source, which most of the other functions read first to choose between CD audio
 * and the buffers. Two buffers take turns through BgmState.toggle, so a cross-fade can let the old
 * one fade while the new one starts. Volume changes and full stops therefore go to both.
 */
#include "audio/bgm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "audio/cd_audio.h"
#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_locks.h"
#include "audio/sound_requests.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"

namespace sf {

namespace {

constexpr int kKindTagBgm = 3;
constexpr int kNameBytes = 36;
// CD volume is kept in layers: this one takes the volume carried by the request, the next the
// setting in soundVolumes[0]. FadeBgmKoeVolume uses a further one.
constexpr int kCdLayerRequest = 3;
constexpr int kCdLayerKind = 6;

// "名前が無いので無視しました。"
constexpr char kNullNameText[] =
    "\x96\xbc\x91O\x82\xaa\x96\xb3\x82\xa2\x82\xcc\x82\xc5\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82"
    "\xb5\x82\xbd\x81\x42";
// "すでに再生されている曲なので再生しませんでした。"
constexpr char kAlreadyPlayingText[] =
    "\x82\xb7\x82\xc5\x82\xc9\x8d\xc4\x90\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x8b\xc8\x82"
    "\xc8\x82\xcc\x82\xc5\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81\x42";
// "すでに再生されている曲なので変更しませんでした。"
constexpr char kAlreadyChangedText[] =
    "\x82\xb7\x82\xc5\x82\xc9\x8d\xc4\x90\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x8b\xc8\x82"
    "\xc8\x82\xcc\x82\xc5\x95\xcf\x8dX\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "\x42";
// "■FileErr：MPLAY(%s)" and "■FileErr：MCHANGE(%s)"
constexpr char kPlayFileErr[] = "\x81\xa1\x46ileErr\x81\x46MPLAY(%s)";
constexpr char kChangeFileErr[] = "\x81\xa1\x46ileErr\x81\x46MCHANGE(%s)";
// "ＢＧＭの設定に登録名が見つかりませんでした。"
constexpr char kNotRegisteredText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x93o\x98^\x96\xbc\x82\xaa\x8c\xa9\x82"
    "\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "%s ファイルが見つかりませんでした。"
constexpr char kFileNotFoundText[] =
    "%s \x83t\x83@\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82"
    "\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "セットアップの必要性があるデータがＣＤＤＡ用のドライブにあるので、ＣＤＤＡを再生しません。"
constexpr char kCdNotUsableText[] =
    "\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xcc\x95K\x97v\x90\xab\x82\xaa\x82\xa0\x82\xe9\x83"
    "\x66\x81[\x83^\x82\xaa\x82\x62\x82\x63\x82\x63\x82`\x97p\x82\xcc\x83h\x83\x89\x83\x43\x83u\x82"
    "\xc9\x82\xa0\x82\xe9\x82\xcc\x82\xc5\x81\x41\x82\x62\x82\x63\x82\x63\x82`\x82\xf0\x8d\xc4\x90"
    "\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "■ＥＲＲ：ＣＤＤＡでは再生中の曲を変更できません。"
constexpr char kCdChangeText[] =
    "\x81\xa1\x82\x64\x82q\x82q\x81\x46\x82\x62\x82\x63\x82\x63\x82`\x82\xc5\x82\xcd\x8d\xc4\x90"
    "\xb6\x92\x86\x82\xcc\x8b\xc8\x82\xf0\x95\xcf\x8dX\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "\x42";
// "■ＥＲＲ：ＭＰ３では再生中の曲を変更できません。"
constexpr char kMp3ChangeText[] =
    "\x81\xa1\x82\x64\x82q\x82q\x81\x46\x82l\x82o\x82R\x82\xc5\x82\xcd\x8d\xc4\x90\xb6\x92\x86\x82"
    "\xcc\x8b\xc8\x82\xf0\x95\xcf\x8dX\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "■ＥＲＲ：ＢＧＭが再生されていないか、サンプル数が違うＢＧＭです。"
constexpr char kChangeFailedText[] =
    "\x81\xa1\x82\x64\x82q\x82q\x81\x46\x82\x61\x82\x66\x82l\x82\xaa\x8d\xc4\x90\xb6\x82\xb3\x82"
    "\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x82\xa9\x81\x41\x83T\x83\x93\x83v\x83\x8b\x90\x94\x82\xaa"
    "\x88\xe1\x82\xa4\x82\x61\x82\x66\x82l\x82\xc5\x82\xb7\x81\x42";
// "■FileErr" and "%s.nwa ( wav ) が見つかりません。"
constexpr char kFileErrHeadline[] = "\x81\xa1\x46ileErr";
constexpr char kChangeFileMissingText[] =
    "%s.nwa ( wav ) \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";

SoundRequest& Request() { return BgmSoundRequest; }
bool FromCd() { return BgmExtraState.source == 1; }
int BgmPackSlot() { return KindPackSlot[kFoldNameBgm]; }
// Made exactly 0 or 1. While it is 0, pieces are still written to the request but no sound is
// started.
int BgmOn() { return SystemSave.soundOn[0] != 0 ? 1 : 0; }

// format must hold one %s, which arg fills; text beyond the buffer is cut by snprintf.
void Report(const char* format, const char* arg, const char* comment, int kind) {
  char message[kSharedTextBufferSize];
  std::snprintf(message, sizeof message, format, arg);
  DebugMsgReport(message, comment, kind, kDebugMsgNoCategory);
}

// The comment "%s ファイルが見つかりませんでした。" of a missing file.
void ReportMissingFile(const char* headline, const char* name, const char* file, int kind) {
  // The comment names the file and the headline the registered name, as the track table keeps the
  // two apart.
  char comment[kSharedTextBufferSize];
  std::snprintf(comment, sizeof comment, kFileNotFoundText, file);
  Report(headline, name, comment, kind);
}

// The name compared with a table's upper-cased names: the ASCII letters of a copy upper-cased.
void UpperName(const char* name, char (&out)[kPathSize]) {
  StrCopy(out, name, kPathSize);
  StrChangeCase(out, true);
}

// Both buffers are stopped because a cross-fade may have left the other one sounding, and each on
// both kinds of channel because a piece may be playing on either. With clearRequest false the
// request survives and ReplayBgm can still use it.
void StopBuffersNow(bool clearRequest) {
  for (int b = kDsBgmChannel; b <= kDsBgmChannel + 1; ++b) {
    FreeDsChannelLocked(b);
    StopDshowChannelNow(b);
  }
  if (clearRequest) ClearSoundRequest(Request());
}

// The track chosen by the player's source: the CD table first (files accepting missing ones) when
// CD audio comes first, else the files without missing ones, then the CD table.
struct TrackChoice {
  bool cd;
  // Row in the CD table or in the file table, as cd says; -1 when no row was found.
  int index;
};
// When the name is in neither table, cd still tells which way PlayBgm goes: {true, -1} ends in
// PlayCdBgm clearing the request, {false, -1} leads to a second search that accepts missing files.
TrackChoice ChooseTrack(const char* name) {
  if (SystemSave.bgmFromCd == 1) {
    const int cd = FindCdTrack(name);
    if (cd >= 0) return {true, cd};
    const int ds = FindDsTrack(name, 1);
    return ds >= 0 ? TrackChoice{false, ds} : TrackChoice{true, -1};
  }
  const int ds = FindDsTrack(name, 0);
  if (ds >= 0) return {false, ds};
  const int cd = FindCdTrack(name);
  return cd >= 0 ? TrackChoice{true, cd} : TrackChoice{false, -1};
}

// Writes the request without opening a sound. BgmState.mp3 must be set before the call, as it
// picks the kind of request: a stream gets -1.0 for all three positions, a buffer the table's
// start, loop start and end.
void RegisterOnly(const DsTrackEntry& entry, const char* name, int playCount) {
  if (BgmState.mp3 != 0) {
    SetStreamSoundRequest(name, entry.fileName, Request(), BgmPackSlot(), kBaseSlotBgm,
                          kKindSlotBgm, playCount, -1.0, -1.0, -1.0, kKindTagBgm, 0);
  } else {
    SetSoundRequest(name, entry.fileName, Request(), BgmPackSlot(), kBaseSlotBgm, kKindSlotBgm,
                    playCount, entry.position[0], entry.position[1], entry.position[2], kKindTagBgm,
                    0);
  }
}

void CloseCdAudioLocked() {
  CdLock.acquire();
  CloseCdAudio();
  CdLock.release();
}

// Stops with a fade time of 0. Once a cross-fade has flipped toggle this means the new buffer, so
// the old one can go on fading.
void StopCurrentBuffer() { StopSoundBuffer(0, BgmState.toggle, &Request()); }

// A play count of 0 means looping. A piece with a finite count, or one that has already stopped,
// does not qualify and so may be started again. Names are compared as given, upper and lower case
// being different.
bool AlreadyLooping(const char* name) {
  const SoundRequestEntry& current = Request().current;
  return current.playCount == 0 && std::strcmp(name, current.name) == 0 && IsBgmPlaying() != 0;
}

// The old name and count are saved before they are overwritten. PlayBgm calls this only after its
// check for a repeat, so an ignored request leaves the previous piece as it was.
void TakeName(const char* name, int playCount) {
  std::memcpy(BgmState.previousName, BgmState.name, sizeof BgmState.name);
  BgmState.previousPlayCount = BgmState.playCount;
  StrCopy(BgmState.name, name, kNameBytes);
  BgmState.playCount = playCount;
  NoteDebugBgm(name);
}

}  // namespace

// The level FadeBgmKoeVolume last asked for, 0 to 255; each PlayBgm that gets past its early
// checks puts it back to 255.
int BgmLoweringLevel = 255;
BgmStateRecord BgmState;
BgmCdAvailability BgmCd;

// Resets the records only: no sound is stopped, and the request and the source stay as they are.
void InitBgm() {
  BgmState = {};
  BgmLoweringLevel = 255;
}

// Gives the first matching row, or -1 for none or a null name. Rows marked as missing are passed
// over unless acceptMissing is 1. If rows 0 and 1 share a name and row 0 is missing, the result is
// 1 with acceptMissing 0 and 0 with acceptMissing 1.
int FindDsTrack(const char* name, int acceptMissing) {
  if (name == nullptr) return -1;
  char wanted[kPathSize];
  UpperName(name, wanted);
  const GameexeTableConfig& tables = Gameexe.tables;
  // The configured count is held within limits before it bounds the walk; a negative one makes the
  // table empty.
  const int count = std::clamp(tables.dsTrackCount, 0, kTrackCountLimit);
  for (int i = 0; i < count; ++i) {
    const DsTrackEntry& entry = tables.dsTrackTable[i];
    if (entry.fileMissing != 0 && acceptMissing != 1) continue;
    if (std::strcmp(entry.name, wanted) == 0) return i;
  }
  return -1;
}

int FindCdTrack(const char* name) {
  if (name == nullptr) return -1;
  char wanted[kPathSize];
  UpperName(name, wanted);
  const GameexeTableConfig& tables = Gameexe.tables;
  const int count = std::clamp(tables.cdTrackCount, 0, kTrackCountLimit);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(tables.cdTrackTable[i].name, wanted) == 0) return i;
  }
  return -1;
}

// playCount 0 loops; -1 for both startMs and startSamples keeps the table's own start. The order
// matters: choose the track, silence the old sound, look for the file, then either only register
// the piece or play it.
void PlayBgm(const char* name, int playCount, int fadeIn, int crossFade, int startMs,
             int startSamples) {
  if (name == nullptr) {
    DebugMsgReport("MPLAY(null)", kNullNameText, kDebugMsgNote, kDebugMsgNoCategory);
    return;
  }
  // Only a repeated request to loop is ignored; asking for the same piece with a finite count
  // starts it anew.
  if (playCount == 0 && AlreadyLooping(name)) {
    Report("MPLAY(%s)", name, kAlreadyPlayingText, kDebugMsgNote);
    return;
  }
  BgmState.mp3 = 0;
  TakeName(name, playCount);
  BgmLoweringLevel = 255;
  TrackChoice track = ChooseTrack(name);
  const bool crossFading = crossFade != 0 && BgmCd.bgmFolderOnCd == 0;
  if (track.cd) {
    BgmExtraState.source = 1;
    if (crossFading) {
      StopSoundBuffer(crossFade, BgmState.toggle, &Request());
      // From here the fading buffer is the other one, so later calls on the current buffer do not
      // cut the fade short.
      BgmState.toggle ^= 1;
    } else {
      StopBuffersNow(true);
    }
    PlayCdBgm(name, playCount, fadeIn, 0, track.index);
    if (track.index == -1) Report(kPlayFileErr, name, kNotRegisteredText, kDebugMsgError);
    return;
  }
  BgmExtraState.source = 0;
  if (crossFading) {
    // The CD gets the same fade time as the buffer, so whichever source was playing fades out
    // under the new piece.
    StopCdAudio(crossFade);
  } else {
    CloseCdAudioLocked();
  }
  // A cross-fade would read the BGM folder twice at once; from a CD drive that is not done.
  if (crossFading) {
    StopSoundBuffer(crossFade, BgmState.toggle, &Request());
    BgmState.toggle ^= 1;
  } else {
    // Only the other buffer is freed here. The current one is handled further down, by
    // StopCurrentBuffer on the paths that stay silent or by the play call that reuses it.
    const int other = BgmState.toggle ^ 1;
    FreeDsChannelLocked(other);
    StopDshowChannelNow(other);
  }
  // ChooseTrack may have passed over a row because its file was missing. Finding it now lets the
  // piece be registered and reported by file name; a second -1 means the name is not in the table
  // at all.
  if (track.index == -1) track.index = FindDsTrack(name, 1);
  if (track.index == -1) {
    StopCurrentBuffer();
    Report(kPlayFileErr, name, kNotRegisteredText, kDebugMsgError);
    return;
  }
  const DsTrackEntry& entry = Gameexe.tables.dsTrackTable[track.index];
  int kind = kPcmRaw;
  const int where = FindBgmFile(entry.fileName, 1, &kind);
  BgmState.mp3 = where == 2 ? 1 : 0;
  if (where == 0) {
    StopCurrentBuffer();
    RegisterOnly(entry, name, playCount);
    ReportMissingFile(kPlayFileErr, name, entry.fileName, kDebugMsgNote);
    return;
  }
  // The request is written even with music off, so that ReplayBgm has a piece to work from later.
  if (BgmOn() == 0) {
    StopCurrentBuffer();
    RegisterOnly(entry, name, playCount);
    return;
  }
  // The start arguments and the table's positions do not apply to an mp3, which gets -1.0 for
  // each.
  if (BgmState.mp3 != 0) {
    PlayStreamFile(kKindTagBgm, &Request(), BgmState.toggle, name, BgmPackSlot(), entry.fileName,
                   kBaseSlotBgm, kKindSlotBgm, playCount, fadeIn, 1, -1.0, -1.0, -1.0);
    return;
  }
  int start = entry.position[0];
  if (startMs != -1 || startSamples != -1) {
    const int offset =
        GetBgmStartOffset(entry.fileName, kind, where == 3 ? 1 : 0, startMs, startSamples);
    // A failed reading of the format gives -1, and the table's start then stands.
    if (offset >= 0) start = offset;
  }
  PlaySoundFile(kBaseSlotBgm, nullptr, &Request(), BgmState.toggle, name, BgmPackSlot(),
                entry.fileName, kKindSlotBgm, playCount, fadeIn, start, entry.position[1],
                entry.position[2], kKindTagBgm, 0, 255);
}

// index is a row of the CD table, -1 for none, or -2 to have the name looked up here, as ReplayBgm
// and ResumeBgm do. resume 1 starts at the saved pause position in place of the table's start. The
// old CD sound is closed in every case, even when no new one follows.
void PlayCdBgm(const char* name, int playCount, int fadeIn, int resume, int index) {
  CdLock.acquire();
  SetCdAudioLoop(0);
  CloseCdAudio();
  CdLock.release();
  if (index == -2) index = FindCdTrack(name);
  if (index < 0 || index >= kTrackTableSize) {
    ClearSoundRequest(Request());
    return;
  }
  SoundRequestEntry& current = Request().current;
  StrCopyBounded(name, current.name, kNameBytes);
  current.file[0] = '\0';
  current.packSlot = BgmPackSlot();
  current.baseSlot = kBaseSlotBgm;
  current.kindSlot = kKindSlotBgm;
  current.playCount = playCount;
  current.start = current.loopStart = current.end = -1;
  current.kindTag = kKindTagBgm;
  current.callerTag = 0;
  current.isStream = 0;
  // Both copies are filled before the checks on the disc and the music switch, so a piece that
  // cannot sound now can still be replayed.
  Request().replay = current;
  if (BgmCd.usable == 0) {
    Report("MPLAY(%s)", name != nullptr ? name : "", kCdNotUsableText, kDebugMsgNote);
    return;
  }
  if (BgmCd.present == 0 || BgmOn() == 0) return;
  // The volume layers are set before the start, so that the piece does not begin at the levels of
  // an earlier one.
  SetCdLayer(kCdLayerRequest, std::clamp(Request().volume, 0, 255));
  SetCdLayer(kCdLayerKind, std::clamp(SystemSave.soundVolumes[0], 0, 255));
  const CdTrackEntry& entry = Gameexe.tables.cdTrackTable[index];
  // The table row holds twelve numbers, four each for start, loop point and end, in the order
  // track, minutes, seconds, frames.
  int from[4], loop[4], to[4];
  std::memcpy(from, entry.position, sizeof from);
  std::memcpy(loop, entry.position + 4, sizeof loop);
  std::memcpy(to, entry.position + 8, sizeof to);
  if (resume == 1) {
    const CdPauseRecord& pause = BgmExtraState.cdPause;
    from[0] = pause.track;
    from[1] = pause.minutes;
    from[2] = pause.seconds;
    from[3] = pause.frames;
  }
  // CD audio either loops or plays once: playCount 0 passes 1 for looping, while 1 and 3 both pass
  // 0. A negative fadeIn counts as no fade.
  PlayCdAudio(from, loop, to, playCount == 0 ? 1 : 0, std::max(fadeIn, 0), fadeIn > 0 ? 0 : 255);
}

// Swaps the file under the playing buffer and keeps its play count and loop positions. CD audio,
// mp3 and a failed swap fall back to PlayBgm, which starts the new piece from its beginning,
// looping.
void ChangeBgm(const char* name) {
  if (name == nullptr) return;
  if (AlreadyLooping(name)) {
    Report("MCHANGE(%s)", name, kAlreadyChangedText, kDebugMsgNote);
    return;
  }
  BgmState.mp3 = 0;
  std::memcpy(BgmState.previousName, BgmState.name, sizeof BgmState.name);
  StrCopy(BgmState.name, name, kNameBytes);
  TrackChoice track = ChooseTrack(name);
  if (track.cd && (track.index >= 0 || SystemSave.bgmFromCd == 1)) {
    PlayBgm(name, 0, 0, 0, -1, -1);
    Report("MCHANGE(%s)", name, kCdChangeText, kDebugMsgError);
    return;
  }
  if (track.index == -1) track.index = FindDsTrack(name, 1);
  if (track.index == -1) {
    StopBuffersNow(true);
    Report(kChangeFileErr, name, kNotRegisteredText, kDebugMsgError);
    return;
  }
  const DsTrackEntry& entry = Gameexe.tables.dsTrackTable[track.index];
  // Read before StopCurrentBuffer, which is handed the same request.
  const int playCount = Request().current.playCount;
  int kind = kPcmRaw;
  // Packs are not searched here, so the result is 0, 1 or 2, and a piece held only in a pack
  // counts as missing.
  const int where = FindBgmFile(entry.fileName, 0, &kind);
  if (where == 0 || BgmOn() == 0) {
    StopCurrentBuffer();
    RegisterOnly(entry, name, playCount);
    if (where == 0) ReportMissingFile(kChangeFileErr, name, entry.fileName, kDebugMsgError);
    return;
  }
  if (where == 2) {
    BgmState.mp3 = 1;
    PlayBgm(name, 0, 0, 0, -1, -1);
    Report("MCHANGE(%s)", name, kMp3ChangeText, kDebugMsgError);
    return;
  }
  if (ChangeBgmFile(entry.fileName, BgmState.toggle, name, BgmPackSlot()) == 0) {
    PlayBgm(name, 0, 0, 0, -1, -1);
    Report("MCHANGE(%s)", name, kChangeFailedText, kDebugMsgError);
  }
}

int ChangeBgmFile(const char* file, int buffer, const char* name, int packSlot) {
  // A copy, because SetSoundRequest writes to the very record these values come from.
  const SoundRequestEntry old = Request().current;
  SetSoundRequest(name, file, Request(), packSlot, old.baseSlot, old.kindSlot, old.playCount,
                  old.start, old.loopStart, old.end, old.kindTag, old.callerTag);
  int kind = kPcmRaw;
  char path[kPathSize];
  char found[kPathSize];
  StrCopy(found, file, kPathSize);
  // Only 1 will do: a loose nwa, ogg or wav file. On failure the request already carries the new
  // name.
  if (FindBgmFile(file, 0, &kind) != 1) {
    char bare[kPathSize];
    StrCopy(bare, file, kPathSize);
    SetPathExt(bare, nullptr);
    std::snprintf(SharedTextBuffer, sizeof SharedTextBuffer, kChangeFileMissingText, bare);
    DebugMsgReport(kFileErrHeadline, SharedTextBuffer, kDebugMsgError, kDebugMsgNoCategory);
    ShowFileErrorBox();
    return 0;
  }
  // FindBgmFile tells the kind but not the name it found, so the extension is put back from the
  // kind.
  SetPathExt(found, kind == kPcmNwa ? "nwa" : kind == kPcmOgg ? "ogg" : "wav");
  if (BuildPath(path, kBaseSlotBgm, kKindSlotBgm, found) == 0) return 0;
  return ReopenDsChannelSource(buffer, path, kind);
}

// Keeps the request, unlike FadeOutBgm(0), which clears it.
void StopBgm() {
  CloseCdAudioLocked();
  StopBuffersNow(false);
}

void FadeOutBgm(int ms) {
  if (ms != 0) {
    if (FromCd()) {
      StopCdAudio(ms);
      // StopCdAudio is not given the request, so it is cleared here, at the start of the fade.
      ClearSoundRequest(Request());
    } else {
      StopSoundBuffer(ms, BgmState.toggle, &Request());
    }
    return;
  }
  // Without a fade both sources are stopped, whichever is in use.
  CloseCdAudioLocked();
  StopBuffersNow(true);
}

int IsBgmPlaying() {
  if (FromCd()) return CdAudioIsOpen() && IsCdAudioPlaying() != 0 ? 1 : 0;
  return IsSoundBufferPlaying(BgmState.toggle, Request());
}

int IsBgmFading() {
  if (FromCd()) return IsCdFading();
  return IsSoundFading(BgmState.toggle, Request().current.isStream);
}

int GetBgmPosition() {
  if (FromCd()) {
    int track = 0, minutes = 0, seconds = 0, frames = 0;
    if (GetCdPosition(&track, &minutes, &seconds, &frames) == 0) return 0;
    return (minutes * 60 + seconds) * 1000 + frames;
  }
  if (Request().current.isStream != 0) {
    // The stream's position is in seconds: 12.5 becomes 12500.
    return static_cast<int>(GetDshowChannelPos(BgmState.toggle) * 1000.0);
  }
  return GetDsChannelPosMs(BgmState.toggle);
}

void SetBgmLoop(int count) {
  if (FromCd()) {
    // The argument and the stored count differ in meaning: -1 asks for looping, which the request
    // stores as 0. Any other count, such as 3, is stored as 1 and lets the CD piece end after this
    // pass.
    const int loop = count == -1 ? 1 : 0;
    SetCdAudioLoop(loop);
    Request().current.playCount = loop != 0 ? 0 : 1;
    Request().replay.playCount = Request().current.playCount;
    return;
  }
  SetSoundPlayCount(BgmState.toggle, Request(), count);
}

void SetBgmVolume(int volume, int ms) {
  volume = std::clamp(volume, 0, 255);
  if (ms != 0) {
    // The lock covers only the CD fade and is released before the SetSoundVolume calls.
    std::lock_guard fading(FadeLock);
    StartCdFade(-1, ms, kCdLayerRequest, volume);
  } else {
    SetCdLayer(kCdLayerRequest, volume);
    // The layer is stored either way; it is applied at once only while the CD is sounding.
    if (IsCdAudioPlaying() != 0) ApplyCdVolume(1);
  }
  SetSoundVolume(ms, kDsBgmChannel, volume, &Request());
  SetSoundVolume(ms, kDsBgmChannel + 1, volume, &Request());
}

void ReplayBgm() {
  if (FromCd()) {
    const SoundRequestEntry& replay = Request().replay;
    if (replay.name[0] != '\0') {
      // PlayCdBgm overwrites the replay record, so it must not be given a pointer into it.
      char name[kNameBytes];
      StrCopy(name, replay.name, kNameBytes);
      PlayCdBgm(name, replay.playCount, 0, 0, -2);
    }
    return;
  }
  ReplaySound(BgmState.toggle, BgmOn(), Request());
}

// For CD audio a pause is a stop with the place noted. Position, name and count are saved first,
// because closing the CD and clearing the request would lose them.
void PauseBgm() {
  if (FromCd()) {
    CdPauseRecord& pause = BgmExtraState.cdPause;
    int track = 0, minutes = 0, seconds = 0, frames = 0;
    if (GetCdPosition(&track, &minutes, &seconds, &frames) != 0) {
      StrCopy(pause.name, Request().current.name, kNameBytes);
      pause.playCount = Request().current.playCount;
      pause.track = track;
      pause.minutes = minutes;
      pause.seconds = seconds;
      pause.frames = frames;
    }
    CloseCdAudioLocked();
    ClearSoundRequest(Request());
    return;
  }
  PauseSound(Request(), BgmState.toggle);
}

void ResumeBgm() {
  if (FromCd()) {
    const CdPauseRecord& pause = BgmExtraState.cdPause;
    if (pause.name[0] != '\0') {
      char name[kNameBytes];
      StrCopy(name, pause.name, kNameBytes);
      // A piece paused in track 4 at 1 minute, 30 seconds, 12 frames starts again from {4, 1, 30,
      // 12}; its loop point and end still come from the table. The pause record is not cleared by
      // this.
      PlayCdBgm(name, pause.playCount, 0, 1, -2);
    }
    return;
  }
  ResumeSound(BgmOn(), Request(), BgmState.toggle);
}

// Works on a volume layer of its own, so going back to 255 brings back the music volume without
// having to remember it.
void FadeBgmKoeVolume(int ms, int level) {
  level = std::clamp(level, 0, 255);
  BgmLoweringLevel = level;
  if (ms != 0) {
    for (int b = kDsBgmChannel; b <= kDsBgmChannel + 1; ++b) {
      if (IsDsChannelActive(b) != 0) {
        StartDsChannelFadeLocked(b, kLayerBgmKoeFade, -1, level, std::abs(ms));
      }
      std::lock_guard fading(FadeLock);
      StartDshowChannelFade(b, kLayerBgmKoeFade, -1, level, std::abs(ms));
    }
    std::lock_guard fading(FadeLock);
    StartCdFade(-1, ms, kLayerBgmKoeFade, level);
    return;
  }
  for (int b = kDsBgmChannel; b <= kDsBgmChannel + 1; ++b) {
    SetDsChannelLayer(b, kLayerBgmKoeFade, level, 1);
    SetDshowChannelLayer(b, kLayerBgmKoeFade, level);
  }
  SetCdLayer(kLayerBgmKoeFade, level);
  if (IsCdAudioPlaying() != 0) ApplyCdVolume(1);
}

// Returns 1 for a loose nwa, ogg or wav, 2 for a loose mp3, 3 for a pack entry and 0 for nothing.
// Loose files come first: a loose wav or mp3 is taken even if a pack holds the nwa. kind is
// written only for 1 and 3, so callers give it a value beforehand.
int FindBgmFile(const char* file, int searchPack, int* kind) {
  struct Extension {
    const char* text;
    int kind;
  };
  static constexpr Extension kExtensions[] = {{"nwa", kPcmNwa}, {"ogg", kPcmOgg}, {"wav", kPcmRaw}};
  char name[kPathSize];
  StrCopy(name, file, kPathSize);
  for (const Extension& e : kExtensions) {
    if (SetPathExt(name, e.text) != 0 && FileExists(name, kBaseSlotBgm, kKindSlotBgm) == 1) {
      *kind = e.kind;
      return 1;
    }
  }
  if (SetPathExt(name, "mp3") != 0 && FileExists(name, kBaseSlotBgm, kKindSlotBgm) == 1) return 2;
  if (searchPack == 0) return 0;
  for (const Extension& e : kExtensions) {
    char path[kPathSize];
    int size = 0;
    uint32_t offset = 0;
    if (SetPathExt(name, e.text) != 0 &&
        PackLocateEntry(name, BgmPackSlot(), kBaseSlotBgm, path, &size, &offset) != 0) {
      *kind = e.kind;
      return 3;
    }
  }
  return 0;
}

// Opens the file on a channel only to read its format. kind and inPack must be what FindBgmFile
// found, since they decide the extension and the place to look. Returns 1 when the format was
// read, else 0.
int ReadBgmFileFormat(int channel, const char* file, int kind, int inPack,
                      DsChannelFormat* format) {
  char name[kPathSize];
  StrCopy(name, file, kPathSize);
  SetPathExt(name, kind == kPcmNwa ? "nwa" : kind == kPcmOgg ? "ogg" : "wav");
  char path[kPathSize];
  int opened = -1;
  if (inPack != 0) {
    int size = 0;
    uint32_t offset = 0;
    if (PackLocateEntry(name, BgmPackSlot(), kBaseSlotBgm, path, &size, &offset) == 0) return 0;
    opened = OpenDsChannelFile(channel, path, offset, size, kind, size);
  } else {
    if (BuildPath(path, kBaseSlotBgm, kKindSlotBgm, name) == 0) return 0;
    // A loose file is read from offset 0 with -1 for its size, where a pack entry needs its own
    // offset and length.
    opened = OpenDsChannelFile(channel, path, 0, -1, kind, -1);
  }
  if (opened < 0) return 0;
  const bool known = GetDsChannelFormat(opened, format);
  // Freed whether or not the format could be read, so no channel stays open.
  FreeDsChannelLocked(opened);
  return known ? 1 : 0;
}

// Gives the start as a byte offset into the sound data, or -1 when the format cannot be read.
// startMs wins when both starts are given.
int GetBgmStartOffset(const char* file, int kind, int inPack, int startMs, int startSamples) {
  DsChannelFormat format;
  if (ReadBgmFileFormat(-5, file, kind, inPack, &format) == 0) return -1;
  // Bytes of one sample across all channels: 16-bit stereo gives 4.
  const int64_t frameBytes = static_cast<int64_t>(format.channels) * (format.bits == 16 ? 2 : 1);
  if (frameBytes <= 0) return -1;
  int64_t offset = 0;
  if (startMs != -1) {
    // Time counts in whole steps of 10 ms. For 16-bit mono at 22050 this is 4410, so 1234 ms gives
    // 123 * 4410 / 10 = 54243, an odd count that the rounding below brings to 54242.
    const int64_t perTenMs = frameBytes * format.rate / 10;
    offset = static_cast<int64_t>(startMs / 10) * perTenMs / 10;
  } else {
    offset = static_cast<int64_t>(startSamples) * frameBytes;
  }
  // The steps by tenths leave odd byte counts at some rates: a start inside a frame would swap
  // the channels or split a sample.
  offset -= offset % frameBytes;
  // A negative start becomes 0. The upper bound is the largest whole frame an int can hold,
  // 2147483644 for 4-byte frames, so the clamp cannot undo the rounding.
  return static_cast<int>(std::clamp<int64_t>(offset, 0, INT32_MAX - INT32_MAX % frameBytes));
}

// A looping piece would never end by itself, so for CD audio the first call switches the looping
// off and returns 1.
int StepBgmPlayWait() {
  if (FromCd()) {
    if (CdAudioIsOpen() && IsCdAudioPlaying() != 0 && CdAudioLooping() != 0) {
      SetCdAudioLoop(0);
      return 1;
    }
    return 0;
  }
  return PollSoundForWait(BgmState.toggle, Request());
}

int StepBgmFadeWait() {
  if (FromCd()) return IsCdFading();
  return StepSoundFadeWait(BgmState.toggle, Request().current.isStream);
}

void ReplayLoopingBgm() {
  SoundRequestEntry& current = Request().current;
  if (current.name[0] == '\0' || current.playCount != 0) return;
  char name[kNameBytes];
  StrCopy(name, current.name, kNameBytes);
  // With its name gone the piece no longer matches in AlreadyLooping, so PlayBgm starts it again
  // and does not ignore the request. The name is copied beforehand for that reason.
  current.name[0] = '\0';
  PlayBgm(name, 0, 0, 0, -1, -1);
}

}  // namespace sf
