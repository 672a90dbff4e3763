/*
 * Runs the capture window and writes the images. The dialog's controls edit a settings record
 * inside SystemSave; the start button checks it and sets up CaptureState. From then on
 * CaptureFrame compares the animation clock with the next due time and writes an image when that
 * is reached. The clock override in LiveStateBlock follows the run: -1 from the start to the first
 * captured frame, the threshold after that, 0 once stopped. The button, the end of the numbers and
 * the closing of the window all stop a run through ShowStopped.
 */
#include "debugger/pictures/debug_capture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/dialog_utils.h"
#include "base/file_access.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/modal_box.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "graphics/image_scale.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"
#include "render/render_frame.h"

namespace sf {

namespace {

constexpr int kSlot = kDebugWindowSlotCapture;
constexpr int kPrefixId = 20053;
constexpr int kFramesId = 20055;
constexpr int kFramesSpinId = 20056;
constexpr int kGameTimeId = 20057;
constexpr int kDefaultThresholdId = 20058;
constexpr int kThresholdId = 20059;
constexpr int kThresholdTextId = 20060;
constexpr int kCursorId = 20061;
constexpr int kRealTimeId = 20062;
constexpr int kCountDownId = 20063;
constexpr int kFolderId = 20064;
constexpr int kStartId = 20065;
constexpr int kStartSpinId = 20066;
constexpr int kStartStopId = 20067;
constexpr int kNumberId = 20054;
constexpr int kHelpId = 20281;
// These controls are disabled while a capture runs; the start/stop button and the help button are
// left out and stay usable.
constexpr int kSettingIds[] = {kFolderId,           kPrefixId,    kStartId,  kFramesId,
                               kDefaultThresholdId, kThresholdId, kCursorId, kCountDownId,
                               kStartSpinId,        kFramesSpinId};
constexpr int kAnchoredIds[] = {kFolderId, kPrefixId, kThresholdId};
constexpr int kDefaultThreshold = 4;
// Compared with a strnlen result, so this counts bytes: a two-byte Shift-JIS character uses up two
// of the 16.
constexpr int kLargestPrefix = 16;
constexpr int kMostFramesPerSecond = 100;
constexpr int kLargestThreshold = 32;

// The texts here are Shift-JIS bytes. A hex escape takes in all hex digits that follow it, so a
// literal is split wherever the next plain character is a digit or a letter from A to F; joining
// the pieces would change the bytes.
constexpr char kCaption[] = "\x83L\x83\x83\x83v\x83`\x83\x83";  // キャプチャ
constexpr char kStartText[] = "\x81\x9c \x8aJ\x8en";            // ● 開始
constexpr char kStopText[] = "\x81\xa1 \x92\xe2\x8e~";          // ■ 停止
// ファイルを %05d から逆順に作成する
constexpr char kCountDownFormat[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0 %05d \x82\xa9\x82\xe7\x8bt\x8f\x87\x82\xc9\x8d\xec\x90"
    "\xac\x82\xb7\x82\xe9";
// 出力フォルダが見つかりません。
constexpr char kNoFolderText[] =
    "\x8fo\x97\xcd\x83t\x83H\x83\x8b\x83_\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\x81"
    "B";
// ファイル頭名は１文字以上１６文字以下にして下さい。
constexpr char kPrefixText[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x93\xaa\x96\xbc\x82\xcd\x82P\x95\xb6\x8e\x9a\x88\xc8\x8f\xe3\x82P"
    "\x82U\x95\xb6\x8e\x9a\x88\xc8\x89\xba\x82\xc9\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";
// 開始ファイル番号は０以上２９９９９以下にして下さい。
constexpr char kStartNumberText[] =
    "\x8aJ\x8en\x83t\x83@\x83"
    "C\x83\x8b\x94\xd4\x8d\x86\x82\xcd\x82O\x88\xc8\x8f\xe3\x82Q\x82X"
    "\x82X\x82X\x82X\x88\xc8\x89\xba\x82\xc9\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";
// 秒間フレーム数は１以上１００以下にして下さい。
constexpr char kFramesText[] =
    "\x95"
    "b\x8a\xd4\x83t\x83\x8c\x81[\x83\x80\x90\x94\x82\xcd\x82P\x88\xc8\x8f\xe3\x82P\x82O\x82"
    "O\x88\xc8\x89\xba\x82\xc9\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";
// ファイル番号が２９９９９を超えました。\nキャプチャー処理を停止します。
constexpr char kNumbersUsedText[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x94\xd4\x8d\x86\x82\xaa\x82Q\x82X\x82X\x82X\x82X\x82\xf0\x92\xb4"
    "\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n\x83L\x83\x83\x83v\x83`\x83\x83\x81[\x8f\x88\x97"
    "\x9d\x82\xf0\x92\xe2\x8e~\x82\xb5\x82\xdc\x82\xb7\x81"
    "B";
//  %!d 分 %!02d 秒
constexpr char kTimeFormat[] =
    " %!d \x95\xaa %!02d \x95"
    "b";
//  %!d フレーム
constexpr char kNumberFormat[] = " %!d \x83t\x83\x8c\x81[\x83\x80";
// ■キャプチャ
constexpr char kFailHeadline[] = "\x81\xa1\x83L\x83\x83\x83v\x83`\x83\x83";
// %s を書き込めませんでした。以降の失敗は報告しません。
constexpr char kFailDetail[] =
    "%s \x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81"
    "B\x88\xc8\x8d~\x82\xcc\x8e\xb8\x94s\x82\xcd\x95\xf1\x8d\x90\x82\xb5\x82\xdc\x82\xb9"
    "\x82\xf1\x81"
    "B";
// One character in this text has the backslash as its second byte, hence the doubled backslash
// before the next escape. With a single one, that escape would turn into plain text.
constexpr char kHelpText[] =
    // ◆設定
    "\x81\x9f\x90\xdd\x92\xe8\n"
    // 　出力フォルダ ： キャプチャしたＢＭＰファイルを出力するフォルダ
    "\x81@\x8fo\x97\xcd\x83t\x83H\x83\x8b\x83_ \x81"
    "F \x83L\x83\x83\x83v\x83`\x83\x83\x82\xb5\x82\xbd\x82"
    "a\x82l\x82o\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8fo\x97\xcd\x82\xb7\x82\xe9\x83t\x83H\x83\x8b\x83_\n"
    // 　ファイル頭名 ： 出力するＢＭＰファイルの頭文字
    "\x81@\x83t\x83@\x83"
    "C\x83\x8b\x93\xaa\x96\xbc \x81"
    "F \x8fo\x97\xcd\x82\xb7\x82\xe9\x82"
    "a\x82l\x82o\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x93\xaa\x95\xb6\x8e\x9a\n"
    // 　開始ファイル番号 ： 出力するＢＭＰファイルの開始番号
    "\x81@\x8aJ\x8en\x83t\x83@\x83"
    "C\x83\x8b\x94\xd4\x8d\x86 \x81"
    "F \x8fo\x97\xcd\x82\xb7\x82\xe9\x82"
    "a\x82l\x82o\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x8aJ\x8en\x94\xd4\x8d\x86\n"
    // 　秒間フレーム数 ： １秒間あたりのキャプチャ回数
    "\x81@\x95"
    "b\x8a\xd4\x83t\x83\x8c\x81[\x83\x80\x90\x94 \x81"
    "F \x82P\x95"
    "b\x8a\xd4\x82\xa0\x82\xbd\x82\xe8\x82\xcc\x83L\x83\x83\x83v\x83`\x83\x83\x89\xf1\x90\x94\n"
    "\n"
    // 　しきい値 ： キャプチャー制度
    "\x81@\x82\xb5\x82\xab\x82\xa2\x92l \x81"
    "F \x83L\x83\x83\x83v\x83`\x83\x83\x81[\x90\xa7\x93x\n"
    // 　　　小さいほど精度が高いですが、キャプチャーに時間がかかります。
    "\x81@\x81@\x81@"
    "\x8f\xac\x82\xb3\x82\xa2\x82\xd9\x82\xc7\x90\xb8\x93x\x82\xaa\x8d\x82\x82\xa2\x82\xc5\x82\xb7"
    "\x82\xaa\x81"
    "A\x83L\x83\x83\x83v\x83`\x83\x83\x81["
    "\x82\xc9\x8e\x9e\x8a\xd4\x82\xaa\x82\xa9\x82\xa9\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n"
    // 　　　通常はデフォルト値の４を推奨します。
    "\x81@\x81@\x81@\x92\xca\x8f\xed\x82\xcd\x83"
    "f\x83t\x83H\x83\x8b\x83g\x92l\x82\xcc\x82S\x82\xf0\x90\x84\x8f\xa7\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n"
    // 　　　スクリプトの処理の仕方によっては、キャプチャーした画像が早回しされたように
    "\x81@\x81@\x81@\x83X\x83N\x83\x8a\x83v\x83g\x82\xcc\x8f\x88\x97\x9d\x82\xcc\x8e"
    "d\x95\xfb\x82\xc9\x82\xe6\x82\xc1\x82\xc4\x82\xcd\x81"
    "A\x83L\x83\x83\x83v\x83`\x83\x83\x81["
    "\x82\xb5\x82\xbd\x89\xe6\x91\x9c\x82\xaa\x91\x81\x89\xf1\x82\xb5\x82\xb3\x82\xea\x82\xbd\x82"
    "\xe6\x82\xa4\x82\xc9\n"
    // 　　　なる事があります。そのような場合に限り、この値を１２以上にして下さい。
    "\x81@\x81@\x81@\x82\xc8\x82\xe9\x8e\x96\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\x82\xbb\x82\xcc\x82\xe6\x82\xa4\x82\xc8\x8f\xea\x8d\x87\x82\xc9\x8c\xc0\x82\xe8\x81"
    "A\x82\xb1\x82\xcc\x92l\x82\xf0\x82P\x82Q\x88\xc8\x8f\xe3\x82\xc9\x82\xb5\x82\xc4\x89\xba\x82"
    "\xb3\x82\xa2\x81"
    "B\n"
    // 　　　適正値は１６程度なので、むやみに上げすぎないで下さい。
    "\x81@\x81@\x81@\x93K\x90\xb3\x92l\x82\xcd\x82P\x82U\x92\xf6\x93x\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x82\xde\x82\xe2\x82\xdd\x82\xc9\x8f\xe3\x82\xb0\x82\xb7\x82\xac\x82\xc8\x82\xa2\x82\xc5\x89"
    "\xba\x82\xb3\x82\xa2\x81"
    "B\n"
    "\n"
    // ◆説明
    "\x81\x9f\x90\xe0\x96\xbe\n"
    // 　開始ボタンを押すとキャプチャを開始します。
    "\x81@\x8aJ\x8en\x83{\x83^\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x83L\x83\x83\x83v\x83`"
    "\x83\x83\x82\xf0\x8aJ\x8en\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n"
    // 　※開始ボタンを押した際に１度だけキー待ち処理(R/PP)を抜けます。
    "\x81@\x81\xa6\x8aJ\x8en\x83{\x83^"
    "\x83\x93\x82\xf0\x89\x9f\x82\xb5\x82\xbd\x8d\xdb\x82\xc9\x82P\x93x\x82\xbe\x82\xaf\x83L\x81["
    "\x91\xd2\x82\xbf\x8f\x88\x97\x9d(R/PP)\x82\xf0\x94\xb2\x82\xaf\x82\xdc\x82\xb7\x81"
    "B\n"
    "\n"
    // ◆補足
    "\x81\x9f\x95\xe2\x91\xab\n"
    // 　どんなに遅いマシンでも正確にキャプチャできますが、推奨は２Ｇ以上のマシンです。
    "\x81@\x82\xc7\x82\xf1\x82\xc8\x82\xc9\x92x\x82\xa2\x83}"
    "\x83V\x83\x93\x82\xc5\x82\xe0\x90\xb3\x8am\x82\xc9\x83L\x83\x83\x83v\x83`"
    "\x83\x83\x82\xc5\x82\xab\x82\xdc\x82\xb7\x82\xaa\x81"
    "A\x90\x84\x8f\xa7\x82\xcd\x82Q\x82"
    "f\x88\xc8\x8f\xe3\x82\xcc\x83}\x83V\x83\x93\x82\xc5\x82\xb7\x81"
    "B\n"
    // 　画面のキャプチャのみです。ＢＧＭや音声を録音する機能はありません。
    "\x81@\x89\xe6\x96\xca\x82\xcc\x83L\x83\x83\x83v\x83`"
    "\x83\x83\x82\xcc\x82\xdd\x82\xc5\x82\xb7\x81"
    "B\x82"
    "a\x82"
    "f\x82l\x82\xe2\x89\xb9\x90\xba\x82\xf0\x98^\x89\xb9\x82\xb7\x82\xe9\x8b@"
    "\x94\\\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n"
    // 　ムービーにするにはキャプチャした画像をアフターエフェクトやプレミアで編集して下さい。
    "\x81@\x83\x80\x81[\x83r\x81[\x82\xc9\x82\xb7\x82\xe9\x82\xc9\x82\xcd\x83L\x83\x83\x83v\x83`"
    "\x83\x83\x82\xb5\x82\xbd\x89\xe6\x91\x9c\x82\xf0\x83"
    "A\x83t\x83^\x81[\x83G\x83t\x83"
    "F\x83N\x83g\x82\xe2\x83v\x83\x8c\x83~\x83"
    "A\x82\xc5\x95\xd2\x8fW\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B\n";

// A reference into the system save record: an edit takes effect there at once, and there is no
// separate copy to commit.
CaptureSettings& Settings() { return SystemSave.captureSettings; }

// Null when the slot has no spec or the spec has no such control. The helpers below test for it,
// so the stop path also runs without a dialog.
platform::DialogControl* Control(int id) {
  platform::DialogSpec* spec = DebugWindowSpec(kSlot);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

void SetText(int id, const char* text) {
  if (platform::DialogControl* control = Control(id)) control->textSjis = text;
}

// Shows the number as ReadUnsigned will read it: -1 becomes 4294967295, which reads back as -1.
std::string UnsignedText(int value) { return std::to_string(static_cast<std::uint32_t>(value)); }

// An edit's number as the dialog reads it unsigned: 0 when the text is no number.
int ReadUnsigned(int id) {
  const platform::DialogControl* control = Control(id);
  if (control == nullptr) return 0;
  const std::string& text = control->textSjis;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::uint64_t value = 0;
  const std::size_t first = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Tested after each digit, so the 64-bit value stays far from overflowing however long the
    // text is.
    if (value > 0xFFFFFFFFu) return 0;
  }
  // Leading blanks are allowed, but at least one digit must follow and nothing after the digits:
  // an empty text, "-5" and "12a" all give 0.
  if (i == first || i != text.size()) return 0;
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

// The number shown is the one WriteImage gives the first file when counting down: a start number
// of 100 gives 29899.
void ShowCountDownText() {
  char text[128];
  FormatString(text, kCountDownFormat, kCaptureLastNumber - Settings().startNumber);
  SetText(kCountDownId, text);
}

void EnableSettings(bool enable) {
  for (int id : kSettingIds) {
    if (platform::DialogControl* control = Control(id)) control->enabled = enable;
  }
}

// Puts the clocks, the run flag and the dialog into the stopped state together. It does not ask
// whether a capture was running, so the opening of the window uses it too.
void ShowStopped() {
  LiveStateBlock.clockState.clockOverride = 0;
  CaptureState.running = 0;
  SetText(kStartStopId, kStartText);
  EnableSettings(true);
  RequestFullRedraw();
}

void Box(const char* text) { ShowModalBox(text, kCaption, platform::MessageBoxKind::kOk); }

// Keeps the setting, the bar and the number beside it equal; a change of the threshold should go
// through here.
void SetThreshold(int threshold) {
  Settings().threshold = threshold;
  if (platform::DialogControl* bar = Control(kThresholdId)) bar->value = threshold;
  SetText(kThresholdTextId, std::to_string(threshold).c_str());
}

void SetSpin(int id, int minimum, int maximum, int value) {
  if (platform::DialogControl* spin = Control(id)) {
    spin->minimum = minimum;
    spin->maximum = maximum;
    // Only the spin is clamped. A stored rate of 0 puts the spin at 1 while the edit still shows
    // 0, which CheckSettings then refuses.
    spin->value = std::clamp(value, minimum, maximum);
  }
}

// Parallel to kAnchoredIds: filled when the window opens and applied at each change of its size.
ControlAnchor anchors[std::size(kAnchoredIds)];

void InitCaptureWindow(int slot) {
  CaptureStateRecord& state = CaptureState;
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  // While this is 0, OnNumberChange ignores the edits, so filling them below cannot write back
  // into the settings.
  state.initialised = 0;
  ShowStopped();
  DialogModel* model = DebugWindowModel(slot);
  for (std::size_t i = 0; i < std::size(kAnchoredIds); ++i) {
    ControlAnchorInit(model, &anchors[i], kAnchoredIds[i], 1, 3);
  }
  CaptureSettings& settings = Settings();
  // With no stored placement for the window, the settings start from defaults: name cap, 30 images
  // a second, threshold 4. The zeroed rest means no folder, start number 0, no cursor and counting
  // up.
  if (DebugPlacementOf(slot).notStored != 0) {
    std::memset(&settings, 0, sizeof settings);
    std::strcpy(settings.name, "cap");
    settings.framesPerSecond = 30;
    settings.threshold = kDefaultThreshold;
  }
  SetText(kRealTimeId, "");
  SetText(kGameTimeId, "");
  SetText(kNumberId, "");
  SetText(kFolderId, settings.folder);
  SetText(kPrefixId, settings.name);
  SetText(kStartId, UnsignedText(settings.startNumber).c_str());
  SetText(kFramesId, UnsignedText(settings.framesPerSecond).c_str());
  if (platform::DialogControl* box = Control(kCursorId)) box->value = settings.captureCursor != 0;
  if (platform::DialogControl* box = Control(kCountDownId)) box->value = settings.countDown != 0;
  ShowCountDownText();
  SetSpin(kStartSpinId, 0, kCaptureLastNumber, settings.startNumber);
  SetSpin(kFramesSpinId, 1, kMostFramesPerSecond, settings.framesPerSecond);
  // The bar gets its range first; SetThreshold below then gives it a value within that range.
  if (platform::DialogControl* bar = Control(kThresholdId)) {
    bar->minimum = 1;
    bar->maximum = kLargestThreshold;
    bar->tickStep = 1;
  }
  SetThreshold(settings.threshold);
  state.initialised = 1;
}

// A text setting from its edit: at most 519 bytes; a longer text is cut and written back.
void TakeText(int id, char (&field)[kDebugPathSize]) {
  platform::DialogControl* edit = Control(id);
  if (edit == nullptr) return;
  const std::size_t length = std::min(edit->textSjis.size(), sizeof field - 1);
  std::memcpy(field, edit->textSjis.data(), length);
  field[length] = '\0';
  // Writing the stored text back keeps the edit equal to the setting that the capture will use.
  if (edit->textSjis.size() >= sizeof field - 1) edit->textSjis = field;
}

// Text that is no number is stored as 0. For the start number that is a valid setting; for the
// frame rate it is refused at the start of a capture.
void OnNumberChange(int id) {
  if (CaptureState.initialised == 0) return;
  if (id == kFramesId) Settings().framesPerSecond = ReadUnsigned(kFramesId);
  if (id == kStartId) {
    Settings().startNumber = ReadUnsigned(kStartId);
    ShowCountDownText();
  }
}

// A spin moves its edit's number.
void OnSpin(int spinId, int editId) {
  const platform::DialogControl* spin = Control(spinId);
  if (spin == nullptr) return;
  SetText(editId, std::to_string(spin->value).c_str());
  // SetText only assigns the control's text, so this call carries the number on into the setting.
  OnNumberChange(editId);
}

// Only the first setting that fails is reported, in the order folder, prefix, start number, frame
// rate. StartOrStop relies on the last test, since it divides by the frame rate.
bool CheckSettings() {
  const CaptureSettings& settings = Settings();
  const char* refusal = nullptr;
  const std::size_t prefix = strnlen(settings.name, kDebugPathSize);
  // Only the result 2 is accepted as an output folder; OnDrop applies the same test to a dropped
  // path.
  if (FileExists(settings.folder, -1, -1) != 2) {
    refusal = kNoFolderText;
  } else if (prefix < 1 || prefix > kLargestPrefix) {
    refusal = kPrefixText;
  } else if (static_cast<std::uint32_t>(settings.startNumber) > kCaptureLastNumber) {
    refusal = kStartNumberText;
  } else if (settings.framesPerSecond < 1 || settings.framesPerSecond > kMostFramesPerSecond) {
    refusal = kFramesText;
  }
  if (refusal == nullptr) return true;
  Box(refusal);
  return false;
}

void StartOrStop() {
  CaptureStateRecord& state = CaptureState;
  if (state.running != 0) {
    ShowStopped();
    return;
  }
  if (!CheckSettings()) return;
  const CaptureSettings& settings = Settings();
  // The state is reset in full, so a new run does not carry on the numbers, due time or reported
  // failure of the one before.
  state.nextNumber = settings.startNumber;
  state.dueTime = 0;
  state.remainder = 0;
  // The length of an image in whole milliseconds and what the division leaves over: 30 images a
  // second give 33 and 10. AdvanceDueTime spreads the leftover over the images.
  state.step = 1000 / settings.framesPerSecond;
  state.stepRemainder = 1000 % settings.framesPerSecond;
  state.writeFailed = 0;
  state.running = 1;
  // With the default settings this is 4 + 33 + 2 = 39.
  MinTimeWait = settings.threshold + state.step + 2;
  state.startTime = platform::TimeGetTime();
  // Set only if the game is in the message key wait at this moment; CaptureFrame clears it again,
  // so one start releases one wait.
  MsgKeyWaitRelease = CurrentProcState() == kProcMsgKeyWait ? 1 : 0;
  // Due times count from this reading of the animation clock. The real time taken above serves
  // only for display.
  state.startClock = AnimClock;
  // The clocks stand still until the first captured frame.
  LiveStateBlock.clockState.clockOverride = -1;
  SetText(kStartStopId, kStopText);
  EnableSettings(false);
}

void OnDrop(const DebugWindowEvent& event) {
  if (event.control != kFolderId || FileExists(event.text.c_str(), -1, -1) != 2) return;
  char resolved[kShortcutPathSize] = {};
  ResolveShortcut(event.text.c_str(), resolved);
  CaptureSettings& settings = Settings();
  // The field is zeroed and at most its size less one is copied, so the text stays terminated
  // however long the resolved path is.
  std::memset(settings.folder, 0, sizeof settings.folder);
  std::memcpy(settings.folder, resolved, strnlen(resolved, sizeof settings.folder - 1));
  SetText(kFolderId, settings.folder);
}

// The edits react to a change of their text only; the buttons, boxes and spins act on whatever
// code comes with the event.
void OnCommand(const DebugWindowEvent& event) {
  CaptureSettings& settings = Settings();
  switch (event.control) {
    case kPrefixId:
      if (event.code == kEnChange) TakeText(kPrefixId, settings.name);
      break;
    case kFolderId:
      if (event.code == kEnChange) TakeText(kFolderId, settings.folder);
      break;
    case kFramesId:
    case kStartId:
      if (event.code == kEnChange) OnNumberChange(event.control);
      break;
    case kStartSpinId:
      OnSpin(kStartSpinId, kStartId);
      break;
    case kFramesSpinId:
      OnSpin(kFramesSpinId, kFramesId);
      break;
    case kDefaultThresholdId:
      SetThreshold(kDefaultThreshold);
      break;
    case kCursorId:
    case kCountDownId:
      // Only bit 0 of the box's value is kept, so the stored setting is 0 or 1.
      if (const platform::DialogControl* box = Control(event.control)) {
        (event.control == kCursorId ? settings.captureCursor : settings.countDown) = box->value & 1;
      }
      break;
    case kStartStopId:
      StartOrStop();
      break;
    case kHelpId:
      Box(kHelpText);
      break;
    default:
      break;
  }
}

// Real time since the start or game time captured, in whole minutes and seconds.
void ShowTime(int id, std::uint32_t ms) {
  char text[64];
  const std::uint32_t seconds = ms / 1000;
  FormatString(text, kTimeFormat, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  SetText(id, text);
}

// Adds one image's length to the due time without drift. At 30 images a second the remainder goes
// 10, 20, 30; the third reaches the rate, drops to 0 and adds one millisecond more. The steps are
// thus 33, 33 and 34, the due times 0, 33, 66 and 100, and 30 images make exactly 1000 ms.
void AdvanceDueTime() {
  CaptureStateRecord& state = CaptureState;
  // This has to be the rate that step and stepRemainder were worked out from at the start; the
  // frame rate's controls are disabled during the run.
  const int fps = Settings().framesPerSecond;
  state.remainder += state.stepRemainder;
  if (state.remainder >= fps) {
    state.remainder -= fps;
    state.dueTime += state.step + 1;
  } else {
    state.dueTime += state.step;
  }
}

void WriteImage() {
  CaptureStateRecord& state = CaptureState;
  const CaptureSettings& settings = Settings();
  const int width = FrameBuffer.width, height = FrameBuffer.height;
  const std::uint32_t* pixels = reinterpret_cast<const std::uint32_t*>(
      PresentedBuffer != nullptr ? PresentedBuffer : FrameBuffer.Pixels());
  MemBlock view;
  const PresentedShakeZoomRecord& presented = PresentedShakeZoom;
  // With zoom or shake the picture on the screen differs from the buffer, so it is drawn into a
  // temporary block first. If that block cannot be had, the plain buffer is written instead.
  if ((presented.zoom != 0 || presented.shakeX != 0 || presented.shakeY != 0) && width > 0 &&
      height > 0) {
    MemAlloc(view, width * height * 4, "CaptureMagTmp");
    if (view.handle != 0) {
      DrawPresentedView(view.As<std::uint32_t>());
      pixels = view.As<const std::uint32_t>();
    }
  }
  // Room for both text fields at full size, plus the separator, the number and the extension.
  char path[kDebugPathSize * 2 + 32];
  // Counting down mirrors the number at the last one: with nextNumber at 100, then 101, the files
  // are numbered 29899, then 29898.
  const int number =
      settings.countDown != 0 ? kCaptureLastNumber - state.nextNumber : state.nextNumber;
  FormatString(path, "%s\\%s%05d.bmp", settings.folder, settings.name, number);
  // Only the first failure of a run is reported; without the flag a full disk would bring a
  // message for each image.
  if (SaveBmp24(path, pixels, width, height) == 0 && state.writeFailed == 0) {
    state.writeFailed = 1;
    char detail[sizeof path + 128];
    FormatString(detail, kFailDetail, path);
    DebugMsgReport(kFailHeadline, detail, kDebugMsgWarning, kDebugMsgNoCategory);
  }
  // The number moves on after a failed write too, so that image leaves a gap and the later ones
  // keep their numbers.
  ++state.nextNumber;
  // Freed only after the save, because pixels may point into this block.
  if (view.handle != 0) MemFree(view);
}

}  // namespace

int DebugCaptureShowsCursor() {
  return DebugModeFlag != 0 && CaptureState.running != 0 && Settings().captureCursor != 0 ? 1 : 0;
}

void CaptureFrame() {
  CaptureStateRecord& state = CaptureState;
  if (DebugModeFlag == 0 || DebugWindowTable[kSlot] == 0 || state.running == 0) return;
  // Cleared before the frame flag is tested, so the release ends at the first call after the
  // start, whether or not that frame is captured.
  MsgKeyWaitRelease = 0;
  if (DebugCaptureFrameFlag == 0) return;
  // The last number, 29999, is still written; the run ends at the next captured frame after it.
  // Stopping comes before the box, so a frame rendered while the box is up would find no capture
  // running.
  if (state.nextNumber > kCaptureLastNumber) {
    StopCapture();
    Box(kNumbersUsedText);
    return;
  }
  // Ends the standstill set at the start: from here on each frame moves the clocks by the
  // threshold.
  LiveStateBlock.clockState.clockOverride = Settings().threshold;
  // The first image is due at once, as dueTime starts at 0. With threshold 4 and the next image
  // due at 33, a frame at 32 is passed over and the one at 36 is written.
  if (AnimClock - state.startClock < state.dueTime) return;
  // The next due time follows from the last due time, not from the clock, so an image taken at 36
  // instead of 33 still leaves the next one due at 66.
  AdvanceDueTime();
  WriteImage();
  ShowTime(kRealTimeId, platform::TimeGetTime() - state.startTime);
  // The due time has already moved on, so it equals the game time that the images so far cover:
  // 1000 ms after 30 images at 30 a second.
  ShowTime(kGameTimeId, static_cast<std::uint32_t>(state.dueTime));
  char text[64];
  FormatString(text, kNumberFormat, state.nextNumber);
  SetText(kNumberId, text);
}

void StopCapture() { ShowStopped(); }

int CaptureWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitCaptureWindow(slot);
      return 0;
    case DebugWindowMsg::kSize:
      // The anchors work out the new places for the event's size; the call after the loop then
      // applies the model to the window.
      for (const ControlAnchor& anchor : anchors) {
        ControlAnchorApply(anchor, event.width, event.height);
      }
      ApplyDebugWindowModel(slot);
      return 0;
    case DebugWindowMsg::kHScroll:
      if (event.control == kThresholdId) {
        if (const platform::DialogControl* bar = Control(kThresholdId)) SetThreshold(bar->value);
      }
      return 0;
    case DebugWindowMsg::kCommand:
      OnCommand(event);
      return 0;
    case DebugWindowMsg::kDropFile:
      OnDrop(event);
      return 0;
    default:
      // Messages not handled above get the common treatment of debug windows.
      return DebugWindowMessage(slot, event);
  }
}

void CloseCaptureWindow(int) { StopCapture(); }

}  // namespace sf
