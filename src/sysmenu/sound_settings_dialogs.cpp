/*
 * Lets the player change the sound settings held in SystemSave through four modal dialogs. Each
 * Show function builds its dialog from the saved values, runs it with a handler of its own and
 * writes the result back only after OK. Three of them keep the state being edited in a file-level
 * record (Volumes, Lowering, TimeShort), which is reset first and updated by the handler. Slider
 * positions run opposite to the stored numbers, so values are reversed on the way in and out. A
 * moved flag keeps OK alone from rewriting a saved number the slider cannot show exactly.
 */
#include "sysmenu/sound_settings_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/sound_settings.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "sysmenu/settings_dialog.h"
#include "sysmenu/sys_com.h"
#include "text_commands/speaker_names.h"

namespace sf {
namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;

// 再生; BGM, 音声, 効果音, システム音
constexpr char kPlayCaption[] = "\x8D\xC4\x90\xB6";
constexpr const char* kVolumeLabels[4] = {"BGM", "\x89\xB9\x90\xBA", "\x8C\xF8\x89\xCA\x89\xB9",
                                          "\x83V\x83X\x83\x65\x83\x80\x89\xB9"};
// 下げ率
constexpr char kRateLabel[] = "\x89\xBA\x82\xB0\x97\xA6";
// 音声を再生した時に、ＢＧＭの音量を下げる機能です。
constexpr char kBgmFadeNote[] =
    "\x89\xB9\x90\xBA\x82\xF0\x8D\xC4\x90\xB6\x82\xB5\x82\xBD\x8E\x9E\x82\xC9\x81"
    "A\x82"
    "a\x82"
    "f\x82l\x82\xCC\x89\xB9\x97\xCA\x82\xF0\x89\xBA\x82\xB0\x82\xE9\x8B\x40\x94\\\x82\xC5\x82\xB7"
    "\x81"
    "B";
// 全てＯＮ, 全てＯＦＦ, 再生する音声にチェックをつけて下さい。
constexpr char kAllOnCaption[] = "\x91S\x82\xC4\x82n\x82m";
constexpr char kAllOffCaption[] =
    "\x91S\x82\xC4\x82n\x82"
    "e\x82"
    "e";
constexpr char kKoeCharNote[] =
    "\x8D\xC4\x90\xB6\x82\xB7\x82\xE9\x89\xB9\x90\xBA\x82\xC9\x83\x60\x83"
    "F\x83"
    "b\x83N\x82\xF0\x82\xC2\x82\xAF\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
// 普通に読み進めている時の声再生, オートモード中の声再生, 文章の巻き戻し中の声再生
constexpr char kReadCaption[] =
    "\x95\x81\x92\xCA\x82\xC9\x93\xC7\x82\xDD\x90i\x82\xDF\x82\xC4\x82\xA2\x82\xE9\x8E\x9E\x82\xCC"
    "\x90\xBA\x8D\xC4\x90\xB6";
constexpr char kAutoCaption[] =
    "\x83I\x81[\x83g\x83\x82\x81[\x83h\x92\x86\x82\xCC\x90\xBA\x8D\xC4\x90\xB6";
constexpr char kReplayCaption[] =
    "\x95\xB6\x8F\xCD\x82\xCC\x8A\xAA\x82\xAB\x96\xDF\x82\xB5\x92\x86\x82\xCC\x90\xBA\x8D\xC4\x90"
    "\xB6";
// 速度を変更したい状況にチェックをつけて下さい。
constexpr char kTimeShortNote[] =
    "\x91\xAC\x93x\x82\xF0\x95\xCF\x8DX\x82\xB5\x82\xBD\x82\xA2\x8F\xF3\x8B\xB5\x82\xC9\x83\x60\x83"
    "F\x83"
    "b\x83N\x82\xF0\x82\xC2\x82\xAF\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
// 等速, %!d．%!d%!d 倍速, %!d．%!d 倍速, %!d 倍速
constexpr char kSameSpeed[] = "\x93\x99\x91\xAC";
constexpr char kSpeedThreeDigits[] =
    "%!d\x81"
    "D%!d%!d \x94{\x91\xAC";
constexpr char kSpeedTwoDigits[] =
    "%!d\x81"
    "D%!d \x94{\x91\xAC";
constexpr char kSpeedOneDigit[] = "%!d \x94{\x91\xAC";

// A row number is at once the index into soundVolumes, kVolumeLabels and kVolumePlayIds, the
// offset from the first slider and label ids, and the group passed to SoundSetGroupVolume, so the
// row order has to agree in all of them.
constexpr int kRows = 4;
// A caption's name references may each give a name of up to 32 bytes.
constexpr int kKoeCharNameSize = 160;
// Rates are percentages of normal speed. The span of 200 in steps of 25 makes the slider's nine
// positions, 0 to 8, so changing one of these means changing TimeShortDialog's range and
// RatePosition too.
constexpr int kRateSlowest = 100;
constexpr int kRateFastest = 300;
constexpr int kRateStep = 25;

DialogControl& Find(DialogSpec& dialog, int id) { return SettingsFind(dialog, id); }
DialogControl Control(int id, DialogControlKind kind, const char* text, bool sameLine = false) {
  return SettingsControl(id, kind, text, sameLine);
}
DialogControl Radio(int id, const char* text, bool sameLine) {
  DialogControl radio = Control(id, DialogControlKind::kRadio, text, sameLine);
  radio.group = 1;
  return radio;
}

// ---- Dialog 342: volumes

struct VolumeWork {
  // Positions are reversed volumes: 0 stands for volume 255 and 255 for volume 0.
  int position[kRows] = {};
  bool moved[kRows] = {};
};
VolumeWork Volumes;

int32_t& RowVolume(int row) { return SystemSave.soundVolumes[row]; }

void VolumeDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  // Other controls' events arrive here too; their ids give a row outside 0 to 3 and are dropped.
  // Id 20400 gives row 2.
  const int row = event.id - kVolumeFirstSliderId;
  if (event.kind != DialogEventKind::kChanged || row < 0 || row >= kRows) return;
  Volumes.position[row] = Find(dialog, event.id).value;
  Volumes.moved[row] = true;
  SoundSetGroupVolume(row, 255 - Volumes.position[row]);
}

DialogSpec VolumeDialog() {
  DialogSpec dialog = SettingsDialog(kSysComVolume);
  const GameexeTableConfig& t = Gameexe.tables;
  const bool shown[kRows] = {t.sysComBgm != 0, t.sysComKoe != 0, t.sysComPcm != 0, t.sysComSe != 0};
  // The voice row has no entry in soundOn, so rows 2 and 3 read entries 1 and 2, and row 1 takes
  // its switch from koeMode instead.
  const bool on[kRows] = {SystemSave.soundOn[0] != 0, SystemSave.koeMode != kKoeModeTextOnly,
                          SystemSave.soundOn[1] != 0, SystemSave.soundOn[2] != 0};
  // The rows shown stand side by side: the sliders, then their boxes, then their labels.
  bool first = true;
  for (int row = 0; row < kRows; ++row) {
    Volumes.position[row] = 255 - std::clamp(RowVolume(row), 0, 255);
    DialogControl slider =
        SettingsSlider(kVolumeFirstSliderId + row, 0, 255, 16, Volumes.position[row], !first);
    slider.vertical = true;
    // A row that is not shown still gets its controls, since VolumeDlgStore looks up the play box
    // of each row and SettingsFind needs it to exist.
    slider.visible = shown[row];
    dialog.controls.push_back(slider);
    // Only a shown row clears the flag: if row 0 is hidden, row 1 has to start the new line itself
    // and not join whatever came before.
    if (shown[row]) first = false;
  }
  first = true;
  for (int row = 0; row < kRows; ++row) {
    DialogControl play =
        Control(kVolumePlayIds[row], DialogControlKind::kCheck, kPlayCaption, !first);
    play.value = on[row];
    play.visible = shown[row];
    dialog.controls.push_back(play);
    if (shown[row]) first = false;
  }
  first = true;
  for (int row = 0; row < kRows; ++row) {
    DialogControl label =
        Control(kVolumeFirstLabelId + row, DialogControlKind::kStatic, kVolumeLabels[row], !first);
    label.visible = shown[row];
    dialog.controls.push_back(label);
    if (shown[row]) first = false;
  }
  AddSettingsOk(dialog, false);
  return dialog;
}

void VolumeDlgStore(DialogSpec& dialog) {
  auto checked = [&](int row) { return Find(dialog, kVolumePlayIds[row]).value != 0; };
  SystemSave.soundOn[0] = checked(0);
  // Unticked, the voice becomes text only. Ticked, a text-only mode turns into 0, but any other
  // koeMode is left alone, because the box cannot tell those modes apart.
  if (!checked(1)) {
    SystemSave.koeMode = kKoeModeTextOnly;
  } else if (SystemSave.koeMode == kKoeModeTextOnly) {
    SystemSave.koeMode = 0;
  }
  SystemSave.soundOn[1] = checked(2);
  SystemSave.soundOn[2] = checked(3);
  for (int row = 0; row < kRows; ++row) {
    // A volume the player did not move is stored back as it was.
    if (Volumes.moved[row]) RowVolume(row) = std::clamp(255 - Volumes.position[row], 0, 255);
    // Each group is set again from SystemSave, so what is heard matches what was stored even for
    // rows the handler did not touch.
    SoundSetGroupVolume(row, RowVolume(row));
  }
  // These take no arguments, so the new switches have to be in SystemSave before the calls.
  BgmApplySwitch();
  PcmApplySwitches();
}

// ---- Dialog 328: the music lowered while a voice plays

struct BgmFadeWork {
  int use = 0;
  // How far the music is lowered, the reverse of the saved level: a rate of 55 means level 200.
  int rate = 0;
  bool moved = false;
};
BgmFadeWork Lowering;

// With lowering off the level is 255 whatever the rate says; the rate itself is kept for when it
// is switched on again.
void BgmFadePreview() { SetBgmLoweringLevel(Lowering.use != 0 ? 255 - Lowering.rate : 255); }

// Copies the work record into the controls, once before the dialog opens and again after the
// defaults button has replaced the record.
void BgmFadeShow(DialogSpec& dialog) {
  platform::SetDialogValue(dialog, Lowering.use != 0 ? kBgmFadeUseId : kBgmFadeNotUseId, 1);
  Find(dialog, kBgmFadeSliderId).value = Lowering.rate;
  BgmFadePreview();
}

void BgmFadeDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  switch (event.id) {
    case kBgmFadeUseId:
    case kBgmFadeNotUseId:
      Lowering.use = Find(dialog, kBgmFadeUseId).value;
      BgmFadePreview();
      break;
    case kBgmFadeSliderId:
      Lowering.rate = Find(dialog, kBgmFadeSliderId).value;
      Lowering.moved = true;
      BgmFadePreview();
      break;
    case kSettingsDefaultsId:
      if (event.kind != DialogEventKind::kPressed) break;
      Lowering.use = Gameexe.program.bgmKoeFadeUse;
      // The configured value is a level like the saved one, so it is clamped and reversed the same
      // way: 155 gives a rate of 100.
      Lowering.rate = 255 - std::clamp(Gameexe.program.bgmKoeFadeVol, 0, 255);
      // The defaults count as a move, or OK would not store the new level.
      Lowering.moved = true;
      BgmFadeShow(dialog);
      break;
    default:
      break;
  }
}

DialogSpec BgmFadeDialog() {
  DialogSpec dialog = SettingsDialog(kSysComBgmFade);
  auto& c = dialog.controls;
  c.push_back(Control(0, DialogControlKind::kStatic, kBgmFadeNote));
  c.push_back(Radio(kBgmFadeUseId, kSettingsUseCaption, false));
  c.push_back(Radio(kBgmFadeNotUseId, kSettingsNotUseCaption, true));
  c.push_back(Control(0, DialogControlKind::kStatic, kRateLabel));
  DialogControl slider = SettingsSlider(kBgmFadeSliderId, 0, 255, 16, 0, false);
  slider.vertical = true;
  c.push_back(slider);
  AddSettingsButtons(dialog);
  return dialog;
}

// ---- Dialog 333: the characters' voices

std::vector<int> ListedCharacters() {
  // The result holds indexes into koeOnOff, with unnamed entries skipped: names in entries 0, 2
  // and 5 give 0, 2, 5, so the second box stands for entry 2.
  std::vector<int> listed;
  for (int i = 0; i < kKoeOnOffEntries; ++i) {
    if (Gameexe.program.koeOnOff[i].name[0] != '\0') listed.push_back(i);
  }
  return listed;
}

void KoeCharDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  if (event.kind != DialogEventKind::kPressed) return;
  if (event.id != kKoeCharAllOnId && event.id != kKoeCharAllOffId) return;
  for (int id : kKoeCharBoxIds) Find(dialog, id).value = event.id == kKoeCharAllOnId;
}

DialogSpec KoeCharDialog(const std::vector<int>& listed) {
  DialogSpec dialog = SettingsDialog(kSysComCharKoe);
  auto& c = dialog.controls;
  c.push_back(Control(0, DialogControlKind::kStatic, kKoeCharNote));
  // All 32 boxes are created and those without a character hidden, because KoeCharDlgProc looks
  // each id up. Characters past the 32nd get no box.
  for (int k = 0; k < kKoeCharBoxes; ++k) {
    DialogControl box = Control(kKoeCharBoxIds[k], DialogControlKind::kCheck, "", k % 2 == 1);
    if (k < static_cast<int>(listed.size())) {
      const int index = listed[static_cast<std::size_t>(k)];
      char name[kKoeCharNameSize];
      ExpandNameRefs(Gameexe.program.koeOnOff[index].name, name, sizeof name);
      box.textSjis = name;
      box.value = SystemSave.koeOnOff[index] & 1;
    } else {
      box.visible = false;
    }
    c.push_back(box);
  }
  c.push_back(Control(kKoeCharAllOnId, DialogControlKind::kPushButton, kAllOnCaption));
  c.push_back(Control(kKoeCharAllOffId, DialogControlKind::kPushButton, kAllOffCaption, true));
  AddSettingsOk(dialog, true);
  return dialog;
}

// ---- Dialog 334: time-shortened voices

struct TimeShortWork {
  int read = 0;
  int autoMode = 0;
  int replay = 0;
  int rate = 0;
  bool moved = false;
};
TimeShortWork TimeShort;

int RatePosition(int rate) {
  // The slider runs from fast to slow, so the fastest rate is position 0: 300 gives 8 - 200 / 25 =
  // 0 and 100 gives 8. The division drops the remainder, so 130 gives 8 - 1 = 7, the position of
  // 125.
  return 8 - (std::clamp(rate, kRateSlowest, kRateFastest) - kRateSlowest) / kRateStep;
}

void SpeedText(DialogSpec& dialog) {
  const int r = TimeShort.rate;
  // The rate is split into its decimal digits: 125 gives 1, 2, 5 and reads 1.25, 150 gives 1, 5, 0
  // and reads 1.5, 200 reads just 2.
  const int a = r / 100, b = (r % 100) / 10, c = r % 10;
  char text[64];
  if (r == kRateSlowest) {
    StrCopy(text, kSameSpeed, sizeof text);
  } else if (b != 0 && c != 0) {
    FormatString(text, kSpeedThreeDigits, a, b, c);
  } else if (b != 0) {
    FormatString(text, kSpeedTwoDigits, a, b);
  } else if (c != 0) {
    // The zero in the middle has to be written, or 205 would read as 2.5 and not as 2.05.
    FormatString(text, kSpeedThreeDigits, a, 0, c);
  } else {
    FormatString(text, kSpeedOneDigit, a);
  }
  Find(dialog, kTimeShortSpeedTextId).textSjis = text;
}

void TimeShortShow(DialogSpec& dialog) {
  Find(dialog, kTimeShortReadId).value = TimeShort.read != 0;
  Find(dialog, kTimeShortAutoId).value = TimeShort.autoMode != 0;
  Find(dialog, kTimeShortReplayId).value = TimeShort.replay != 0;
  platform::SetDialogValue(dialog, TimeShort.read != 0 ? kTimeShortUseId : kTimeShortNotUseId, 1);
  Find(dialog, kTimeShortSliderId).value = RatePosition(TimeShort.rate);
  SpeedText(dialog);
}

void TimeShortDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  const DialogControl* control = platform::FindDialogControl(dialog, event.id);
  const int value = control != nullptr ? control->value : 0;
  switch (event.id) {
    case kTimeShortReadId:
      TimeShort.read = value;
      break;
    case kTimeShortAutoId:
      TimeShort.autoMode = value;
      break;
    case kTimeShortReplayId:
      TimeShort.replay = value;
      break;
    case kTimeShortUseId:
    case kTimeShortNotUseId:
      TimeShort.read = Find(dialog, kTimeShortUseId).value;
      break;
    case kTimeShortSliderId:
      // The inverse of RatePosition: position 4 gives 300 - 100 = 200.
      TimeShort.rate = kRateFastest - kRateStep * value;
      TimeShort.moved = true;
      SpeedText(dialog);
      break;
    case kSettingsDefaultsId:
      if (event.kind != DialogEventKind::kPressed) break;
      // The defaults are fixed here and not read from Gameexe: no flag set, rate 200, and moved
      // set so that OK stores the rate.
      TimeShort = {0, 0, 0, 200, true};
      TimeShortShow(dialog);
      break;
    default:
      break;
  }
}

DialogSpec TimeShortDialog() {
  DialogSpec dialog = SettingsDialog(kSysComTimeShort);
  const bool autoRow = SysComGetState(kSysComAutoModeSettings) != 0;
  const bool replayRow = Gameexe.tables.sysComMsgBk != 0;
  // With neither auto mode nor rewinding on offer, reading is the only case left, and a pair of
  // radios for it replaces the three boxes and their note.
  const bool boxes = autoRow || replayRow;
  auto& c = dialog.controls;
  DialogControl note = Control(kTimeShortNoteId, DialogControlKind::kStatic, kTimeShortNote);
  note.visible = boxes;
  c.push_back(note);
  const struct {
    int id;
    const char* caption;
    bool shown;
  } rows[] = {{kTimeShortReadId, kReadCaption, boxes},
              {kTimeShortAutoId, kAutoCaption, autoRow},
              {kTimeShortReplayId, kReplayCaption, replayRow}};
  for (const auto& row : rows) {
    DialogControl box = Control(row.id, DialogControlKind::kCheck, row.caption);
    box.visible = row.shown;
    c.push_back(box);
  }
  DialogControl use = Radio(kTimeShortUseId, kSettingsUseCaption, false);
  DialogControl notUse = Radio(kTimeShortNotUseId, kSettingsNotUseCaption, true);
  use.visible = notUse.visible = !boxes;
  c.push_back(use);
  c.push_back(notUse);
  c.push_back(Control(0, DialogControlKind::kStatic, kSettingsFastLabel));
  c.push_back(SettingsSlider(kTimeShortSliderId, 0, 8, 1, 0, true));
  c.push_back(Control(0, DialogControlKind::kStatic, kSettingsSlowLabel, true));
  c.push_back(Control(kTimeShortSpeedTextId, DialogControlKind::kStatic, ""));
  AddSettingsButtons(dialog);
  return dialog;
}

}  // namespace

void VolumeDlgShow() {
  Volumes = {};
  DialogSpec dialog = VolumeDialog();
  if (RunSettingsDialog(dialog, VolumeDlgProc)) VolumeDlgStore(dialog);
}

void BgmFadeDlgShow() {
  Lowering = {};
  Lowering.use = SystemSave.bgmKoeFadeUse;
  Lowering.rate = 255 - std::clamp(SystemSave.bgmKoeFadeVolume, 0, 255);
  DialogSpec dialog = BgmFadeDialog();
  BgmFadeShow(dialog);
  if (!RunSettingsDialog(dialog, BgmFadeDlgProc)) return;
  if (Lowering.moved) SetBgmKoeFadeLevel(255 - Lowering.rate);
  SystemSave.bgmKoeFadeUse = Lowering.use != 0 ? 1 : 0;
  FadeBgmKoeVolume(5000, 255);
}

void KoeCharDlgShow() {
  const std::vector<int> listed = ListedCharacters();
  if (listed.empty()) return;
  DialogSpec dialog = KoeCharDialog(listed);
  if (!RunSettingsDialog(dialog, KoeCharDlgProc)) return;
  const int shown = std::min(static_cast<int>(listed.size()), kKoeCharBoxes);
  for (int k = 0; k < shown; ++k) {
    SystemSave.koeOnOff[listed[static_cast<std::size_t>(k)]] =
        static_cast<uint8_t>(Find(dialog, kKoeCharBoxIds[k]).value & 1);
  }
}

void TimeShortDlgShow() {
  TimeShort = {SystemSave.voiceSpeedUp[0], SystemSave.voiceSpeedUp[1], SystemSave.voiceSpeedUp[2],
               SystemSave.voiceSpeed, false};
  DialogSpec dialog = TimeShortDialog();
  TimeShortShow(dialog);
  if (!RunSettingsDialog(dialog, TimeShortDlgProc)) return;
  SystemSave.voiceSpeedUp[0] = TimeShort.read;
  SystemSave.voiceSpeedUp[1] = TimeShort.autoMode;
  SystemSave.voiceSpeedUp[2] = TimeShort.replay;
  // Without a move, a saved rate between two steps survives OK: 130 is shown at the position of
  // 125 but stays 130.
  if (TimeShort.moved) SystemSave.voiceSpeed = TimeShort.rate;
}

// Builds the whole text in a string and cuts it only at the end, so capacity limits the expanded
// text and not the source. A null destination or a capacity of 0 or less writes nothing; source
// must not be null.
void ExpandNameRefs(const char* source, char* destination, int capacity) {
  if (destination == nullptr || capacity <= 0) return;
  std::string out;
  const char* end = source + std::strlen(source);
  for (const char* pos = source; pos < end;) {
    NameVarRef ref;
    // A reference is tried first at each position; otherwise one whole character is copied, so a
    // trail byte is not mistaken for the start of a reference.
    if (ParseNameVarRef(pos, end, &ref) != 0) {
      out += NameVarText(ref);
      pos += ref.bytes;
      continue;
    }
    // A lead byte before the terminator ends the text.
    if (IsStrLeadByte(static_cast<unsigned char>(*pos)) && pos + 1 >= end) break;
    const int bytes = StrCharBytes(pos);
    out.append(pos, static_cast<std::size_t>(bytes));
    pos += bytes;
  }
  StrCopy(destination, out.c_str(), capacity);
}

}  // namespace sf
