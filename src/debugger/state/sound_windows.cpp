/*
 * Feeds two debugger list windows, one for sounds and one for voice characters, by comparing live
 * values with a copy of what the cells show. An Init function opens the rows and fills that copy
 * with a byte pattern, so the following refresh finds every value changed and writes it. The sound
 * refresh has two gates in front of the cells: SourcesChanged compares the raw records and numbers
 * and keeps them, then TakeLive turns that kept snapshot into comparable values, so it has to run
 * second. The voice refresh has no such gate and compares its values character by character.
 */
#include "debugger/state/sound_windows.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/debug_sound_records.h"
#include "audio/pcm_channels.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/list_windows.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

namespace {

constexpr int kSlotSound = 16;
constexpr int kSlotCharVoice = 49;
// Repeated over an int this gives 0xA5A5A5A5, that is -1515870811, which differs from the numbers
// a cell normally holds, so a filled copy reads as changed.
constexpr std::uint8_t kFillByte = 0xA5;

// Both PCM kinds share one run of rows, the numbered channels first. Rows 0 and 1 belong to the
// music and the voice, so with 24 PCM rows the system sounds start at row 26.
constexpr int kPcmRows = kDebugPcmChannels + kDebugSeChannels;
constexpr int kFirstPcmRow = 2;
constexpr int kFirstSeRow = kFirstPcmRow + kPcmRows;

// Titles and widths pair up by index, and the index is also the column number passed to
// SetDebugListCell.
constexpr const char* kSoundTitles[] = {"Column", "NowPlay", "LastPlay", "Volume", "VolMod"};
constexpr int kSoundWidths[] = {80, 100, 80, 40, 40};
constexpr const char* kVoiceTitles[] = {"No", "Switch", "OnOff", "Volume"};
constexpr int kVoiceWidths[] = {40, 60, 60, 60};

// The music's forms by source (CD audio, media stream, buffer) and by loop or one shot.
constexpr const char* kBgmForms[3][2] = {
    {"\x83\x8b\x81\x5b\x83\x76 \x81\x46 %s ( CD-DA )",
     "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( CD-DA )"},
    {"\x83\x8b\x81\x5b\x83\x76 \x81\x46 %s ( MP3 )",
     "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( MP3 )"},
    {"\x83\x8b\x81\x5b\x83\x76 \x81\x46 %s ( DirectSound )",
     "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( DirectSound )"},
};
// Indexed by NowPlaying::oneShot, so that field must be 0 or 1: 0 picks the loop form, 1 the
// one-shot form.
constexpr const char* kPcmForms[2] = {"\x83\x8b\x81\x5b\x83\x76 \x81\x46 %s",
                                      "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s"};
// Indexed by Volume::group; the range check in RefreshSoundInfo has to match the four entries.
constexpr const char* kVolumeGroups[] = {"BGM", "\x90\xba", "pcm", "SE"};  // 声 for the voice

// What a "now" cell shows: the name and how it plays.
struct NowPlaying {
  // Zero padded by TakeName, because the whole struct is compared with memcmp.
  char name[kDebugSoundNameSize];
  std::int32_t oneShot;
  std::int32_t source;  // 0 CD audio, 1 media stream, 2 buffer (the music only)
};
struct LastPlayed {
  char name[kDebugSoundNameSize];
  // Not shown itself. A new stamp beside the same name still makes the struct differ, so the cell
  // is written again.
  std::uint32_t stamp;
};
struct Volume {
  std::int32_t volume;
  // Index into kVolumeGroups; other values leave the group cell empty.
  std::int32_t group;
};
// The values behind the cells, taken live each frame and kept as shown.
struct SoundValues {
  NowPlaying bgmNow;
  LastPlayed bgmLast;
  std::int32_t bgmVolume;
  std::int32_t koeNow;
  std::int32_t koeLast;
  std::int32_t koeVolume;
  NowPlaying pcmNow[kPcmRows];
  LastPlayed pcmLast[kPcmRows];
  Volume pcmVolume[kDebugPcmChannels];
  std::int32_t seNow[kDebugSysSeChannels];
  std::int32_t seLast[kDebugSysSeChannels];
  std::int32_t seVolume;
};
SoundValues soundShown;
// Has static storage, so bytes that TakeLive does not assign stay the same from one comparison to
// the next.
SoundValues soundLive;

// The window's sources as the last refresh read them: the notes of the sound code byte for byte,
// and the numbers read beside them. While both stay so, no cell can have changed, and the names
// need not be taken again.
struct SoundNumbers {
  // Each member here is a 32-bit integer or made of them, so there is no padding and memcmp sees
  // values only. A member of another size could bring in stray bytes from the uninitialised local
  // in SourcesChanged.
  std::int32_t bgmOneShot;
  std::int32_t bgmSource;
  std::int32_t bgmVolume;
  std::int32_t koeVolume;
  std::int32_t autoPlayCount[kDebugSeChannels];
  Volume pcmVolume[kDebugPcmChannels];
  std::int32_t seVolume;
};
DebugSoundRecordsState recordsSeen;
SoundNumbers numbersSeen;
// While false, SourcesChanged reports a change whatever the two snapshots hold.
bool sourcesSeen = false;

struct CharVoiceShown {
  std::int32_t on[kKoeCharacters];
  std::int32_t volume[kKoeCharacters];
};
CharVoiceShown voiceShown;

// T is deduced from the reference, so for an array sizeof covers all of it. Suits plain data only,
// since the bytes are overwritten directly.
template <typename T>
void Fill(T& shown) {
  std::memset(&shown, kFillByte, sizeof shown);
}

// A name up to its end, the rest of the field zeroed, so that equal names compare equal.
void TakeName(char (&out)[kDebugSoundNameSize], const char* name) {
  // At most size - 1 bytes are taken, so the memset below writes at least one zero and the copy is
  // terminated even when the source fills its field.
  const std::size_t n = strnlen(name, kDebugSoundNameSize - 1);
  std::memcpy(out, name, n);
  std::memset(out + n, 0, kDebugSoundNameSize - n);
}

void TakeNumbers(SoundNumbers& n) {
  const SaveStateBlock& block = LiveStateBlock;
  n.bgmOneShot = BgmState.playCount != 0 ? 1 : 0;
  // CD audio is tested first, so the mp3 flag matters only when the source is not 1.
  n.bgmSource = block.bgmExtras.source == 1 ? 0 : BgmState.mp3 != 0 ? 1 : 2;
  n.bgmVolume = block.bgmSoundRequest.volume;
  n.koeVolume = block.voiceSoundRequest.volume;
  for (int i = 0; i < kDebugSeChannels; ++i) n.autoPlayCount[i] = PcmAutoHistory[i].playCount;
  for (int i = 0; i < kDebugPcmChannels; ++i) {
    // The volume comes from the save state and the group from the configuration; kept together, a
    // change of either rewrites both cells.
    n.pcmVolume[i] = {block.pcmSoundRequests[i].volume, Gameexe.tables.pcmVolumeGroup[i]};
  }
  n.seVolume = block.seSoundRequest.volume;
}

// False when the sources are as the last refresh read them; else keeps them as read now.
bool SourcesChanged() {
  SoundNumbers numbers;
  TakeNumbers(numbers);
  // The flag and the small struct are tested first, so the larger record block is compared only
  // when they match.
  if (sourcesSeen && std::memcmp(&numbers, &numbersSeen, sizeof numbers) == 0 &&
      std::memcmp(&DebugSoundRecords, &recordsSeen, sizeof recordsSeen) == 0) {
    return false;
  }
  // Both snapshots are replaced together, as TakeLive reads from them and not from the live state.
  numbersSeen = numbers;
  recordsSeen = DebugSoundRecords;
  sourcesSeen = true;
  return true;
}

// Valid only after SourcesChanged has returned true, which leaves the current state in recordsSeen
// and numbersSeen.
void TakeLive(SoundValues& v) {
  const DebugSoundRecordsState& r = recordsSeen;
  const SoundNumbers& n = numbersSeen;
  TakeName(v.bgmNow.name, r.pendingBgm);
  v.bgmNow.oneShot = n.bgmOneShot;
  v.bgmNow.source = n.bgmSource;
  TakeName(v.bgmLast.name, r.lastBgm);
  v.bgmLast.stamp = r.lastBgmStamp;
  v.bgmVolume = n.bgmVolume;
  v.koeNow = r.pendingKoe;
  v.koeLast = r.lastKoe;
  v.koeVolume = n.koeVolume;
  for (int i = 0; i < kPcmRows; ++i) {
    const bool numbered = i < kDebugPcmChannels;
    // Negative for the numbered channels; it is used as an index only on the other side of the
    // conditionals. With 16 numbered channels, for example, i = 18 would give 2.
    const int auto_ = i - kDebugPcmChannels;
    TakeName(v.pcmNow[i].name, numbered ? r.pendingPcm[i] : r.pendingSe[auto_]);
    const int playCount = numbered ? r.pendingPcmValue[i] : n.autoPlayCount[auto_];
    v.pcmNow[i].oneShot = playCount != 0 ? 1 : 0;
    // Constant, since the PCM forms name no source; it only keeps the struct comparison steady.
    v.pcmNow[i].source = 2;
    TakeName(v.pcmLast[i].name, numbered ? r.lastPcm[i] : r.lastSe[auto_]);
    // No stamp is kept for PCM, so playing the same name again leaves this cell alone.
    v.pcmLast[i].stamp = 0;
  }
  std::memcpy(v.pcmVolume, n.pcmVolume, sizeof v.pcmVolume);
  std::memcpy(v.seNow, r.pendingSysSe, sizeof v.seNow);
  std::memcpy(v.seLast, r.lastSysSe, sizeof v.seLast);
  v.seVolume = n.seVolume;
}

// The shown copy no longer matches the cells: the next refresh writes every cell.
void ForgetSoundShown() {
  Fill(soundShown);
  // Needed along with the fill: with unchanged sources the refresh would otherwise return before
  // it compared any cell.
  sourcesSeen = false;
}

// Takes the live value into the shown copy; true when it changed.
template <typename T>
bool Changed(T& shown, const T& live) {
  if (std::memcmp(&shown, &live, sizeof shown) == 0) return false;
  std::memcpy(&shown, &live, sizeof shown);
  return true;
}

// The caller picks the pair of forms and oneShot picks within it. An empty name clears the cell.
// The 48 spare bytes cover the longest form, which adds 26 bytes to the name.
void WriteNow(int row, const NowPlaying& now, const char* const* forms) {
  char text[kDebugSoundNameSize + 48] = "";
  if (now.name[0] != '\0') FormatString(text, forms[now.oneShot], now.name);
  SetDebugListCell(kSlotSound, row, 1, text);
}

void WriteVolume(int row, std::int32_t volume) {
  char text[16];
  FormatDebugVolume(text, volume);
  SetDebugListCell(kSlotSound, row, 3, text);
}

// Splits the voice number into two parts by the configured file mode; -1 clears the cell. In mode
// 0, 1230045 becomes "123 0045"; 12300045 becomes "123 00045" in mode 1 and "0123 00045" in other
// modes.
void WriteVoice(int column, std::int32_t voice) {
  char text[32] = "";
  const int mode = Gameexe.program.koeFileMod;
  const auto n = static_cast<std::uint32_t>(voice);
  if (voice != -1 && mode == 0) {
    FormatString(text, "%03d %04d", n / 10000, n % 10000);
  } else if (voice != -1) {
    FormatString(text, mode == 1 ? "%03d %05d" : "%04d %05d", n / 100000, n % 100000);
  }
  SetDebugListCell(kSlotSound, 1, column, text);
}

// A system sound's name by its number; other numbers show nothing.
const char* SystemSeName(std::int32_t n) {
  return n >= 0 && n < kSystemSeCount ? Gameexe.tables.systemSe[n].name : "";
}

// One cleared switch is enough to turn the character off. Entries outside the table are skipped,
// and a character without entries counts as on.
bool CharacterOn(int character) {
  const KoeOnOffIndex& index = Gameexe.derived.koeOnOffIndex[character];
  for (int i = 0; i < index.count; ++i) {
    const int entry = index.entries[i];
    if (entry >= 0 && entry < kKoeCharacters && SystemSave.koeOnOff[entry] == 0) return false;
  }
  return true;
}

}  // namespace

void InitSoundInfo(int slot) {
  // ＢＧＭ, ＫＯＥ
  std::vector<std::string> labels = {"\x82\x61\x82\x66\x82\x6c", "\x82\x6a\x82\x6e\x82\x64"};
  // The order of the labels fixes the row numbers and must agree with kFirstPcmRow and
  // kFirstSeRow.
  AppendDebugListLabels(labels, "PCM %03d", kDebugPcmChannels);
  AppendDebugListLabels(labels, "\x94\xc4\x97\x70PCM %03d", kDebugSeChannels);  // 汎用PCM
  AppendDebugListLabels(labels, "SE %03d", kDebugSysSeChannels);
  OpenDebugListWindowRows(slot, 5, kSoundTitles, kSoundWidths, labels);
  ForgetSoundShown();
  RestoreDebugListPosition(slot);
}

// The switch column is written only here, as it comes from the configuration; entries 3 and 7 give
// "3, 7, ". The refresh handles the other two columns.
void InitCharVoiceInfo(int slot) {
  OpenDebugListWindow(slot, 4, kVoiceTitles, kVoiceWidths, kKoeCharacters, "%03d");
  for (int character = 0; character < kKoeCharacters; ++character) {
    const KoeOnOffIndex& index = Gameexe.derived.koeOnOffIndex[character];
    std::string switches;
    char number[16];
    for (int i = 0; i < index.count; ++i) {
      FormatString(number, "%d, ", index.entries[i]);
      switches += number;
    }
    SetDebugListCell(slot, character, 1, switches.c_str());
  }
  Fill(voiceShown);
  RestoreDebugListPosition(slot);
}

void RefreshSoundInfo(int full) {
  if (DebugWindowTable[kSlotSound] == 0) return;
  if (full == 1) ForgetSoundShown();
  if (!SourcesChanged()) return;
  TakeLive(soundLive);
  // The raw records can differ where the values do not, for instance in bytes behind the end of a
  // name, so the values are compared once more.
  if (std::memcmp(&soundShown, &soundLive, sizeof soundLive) == 0) return;
  SoundValues& shown = soundShown;
  const SoundValues& live = soundLive;
  if (Changed(shown.bgmNow, live.bgmNow)) WriteNow(0, live.bgmNow, kBgmForms[live.bgmNow.source]);
  if (Changed(shown.bgmLast, live.bgmLast)) SetDebugListCell(kSlotSound, 0, 2, live.bgmLast.name);
  if (Changed(shown.bgmVolume, live.bgmVolume)) WriteVolume(0, live.bgmVolume);
  if (Changed(shown.koeNow, live.koeNow)) WriteVoice(1, live.koeNow);
  if (Changed(shown.koeLast, live.koeLast)) WriteVoice(2, live.koeLast);
  if (Changed(shown.koeVolume, live.koeVolume)) WriteVolume(1, live.koeVolume);
  for (int i = 0; i < kPcmRows; ++i) {
    const int row = kFirstPcmRow + i;
    if (Changed(shown.pcmNow[i], live.pcmNow[i])) WriteNow(row, live.pcmNow[i], kPcmForms);
    if (Changed(shown.pcmLast[i], live.pcmLast[i])) {
      SetDebugListCell(kSlotSound, row, 2, live.pcmLast[i].name);
    }
    // The bound has to be tested before Changed, because pcmVolume has entries for the numbered
    // channels only. The other PCM rows have no volume or group cell.
    if (i >= kDebugPcmChannels || !Changed(shown.pcmVolume[i], live.pcmVolume[i])) continue;
    WriteVolume(row, live.pcmVolume[i].volume);
    const std::int32_t group = live.pcmVolume[i].group;
    SetDebugListCell(kSlotSound, row, 4, group >= 0 && group < 4 ? kVolumeGroups[group] : "");
  }
  for (int i = 0; i < kDebugSysSeChannels; ++i) {
    const int row = kFirstSeRow + i;
    if (Changed(shown.seNow[i], live.seNow[i])) {
      SetDebugListCell(kSlotSound, row, 1, SystemSeName(live.seNow[i]));
    }
    if (Changed(shown.seLast[i], live.seLast[i])) {
      SetDebugListCell(kSlotSound, row, 2, SystemSeName(live.seLast[i]));
    }
  }
  // The system sounds share one volume, shown in the first of their rows.
  if (Changed(shown.seVolume, live.seVolume)) WriteVolume(kFirstSeRow, live.seVolume);
}

void RefreshCharVoiceInfo(int full) {
  if (DebugWindowTable[kSlotCharVoice] == 0) return;
  if (full == 1) Fill(voiceShown);
  char text[16];
  for (int character = 0; character < kKoeCharacters; ++character) {
    // Brought to 0 or 1 first, so it compares directly with the kept int.
    const std::int32_t on = CharacterOn(character) ? 1 : 0;
    if (Changed(voiceShown.on[character], on)) {
      SetDebugListCell(kSlotCharVoice, character, 2, on != 0 ? "ON" : "off");
    }
    if (Changed(voiceShown.volume[character], SystemSave.koeVolume[character])) {
      FormatDebugVolume(text, SystemSave.koeVolume[character]);
      SetDebugListCell(kSlotCharVoice, character, 3, text);
    }
  }
}

}  // namespace sf
