/*
 * Runs the modeless dialog for full-screen size, window size and picture fit, and the modal boxes
 * that explain, warn about and confirm a change of resolution. One record, dlg, holds the open
 * dialog, the display modes and the state of a pending close. Settings are not kept here: an event
 * reads them through the SysMenuShell hooks, changes its field and stores them again. Events
 * arrive in ResolutionDlgProc and go on to HandleCommand. A close asked for there hides the
 * dialog, and the next call from outside ends it. List rows match dlg.modes by index, so both are
 * renewed together.
 */
#include "sysmenu/resolution_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/maths.h"
#include "base/modal_box.h"
#include "config/gameexe_config.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "sysmenu/settings_dialog.h"
#include "sysmenu/sysmenu_hooks.h"
#include "sysmenu/system_settings.h"

namespace sf {

namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;

// 解像度設定
constexpr char kResolutionCaption[] = "\x89\xF0\x91\x9C\x93x\x90\xDD\x92\xE8";
// 解像度について
constexpr char kAboutCaption[] = "\x89\xF0\x91\x9C\x93x\x82\xC9\x82\xC2\x82\xA2\x82\xC4";
// 解像度変更の確認
constexpr char kConfirmCaption[] =
    "\x89\xF0\x91\x9C\x93x\x95\xCF\x8DX\x82\xCC\x8Am\x94"
    "F";
// 解像度変更のメッセージ
constexpr char kWarningCaption[] =
    "\x89\xF0\x91\x9C\x93x\x95\xCF\x8DX\x82\xCC\x83\x81\x83"
    "b\x83Z\x81[\x83W";
// フルスクリーン\n\n解像度変更
constexpr char kApplyCaption[] =
    "\x83t\x83\x8B\x83X\x83N\x83\x8A\x81[\x83\x93\n\n\x89\xF0\x91\x9C\x93x\x95\xCF\x8DX";
// 標準ウィンドウ (100%)
constexpr char kStandardWindowCaption[] =
    "\x95W\x8F\x80\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E (100%)";
// 画面表示モード
constexpr char kFitGroupCaption[] = "\x89\xE6\x96\xCA\x95\\\x8E\xA6\x83\x82\x81[\x83h";
// カスタム設定
constexpr char kCustomGroupCaption[] = "\x83J\x83X\x83^\x83\x80\x90\xDD\x92\xE8";
// 上下の拡大率：
constexpr char kVerticalScaleLabel[] =
    "\x8F\xE3\x89\xBA\x82\xCC\x8Ag\x91\xE5\x97\xA6\x81"
    "F ";
// 左右の拡大率：
constexpr char kHorizontalScaleLabel[] =
    "\x8D\xB6\x89"
    "E\x82\xCC\x8Ag\x91\xE5\x97\xA6\x81"
    "F ";
// 拡大率を連動させる
constexpr char kSyncScaleCaption[] =
    "\x8Ag\x91\xE5\x97\xA6\x82\xF0\x98"
    "A\x93\xAE\x82\xB3\x82\xB9\x82\xE9";
// 上下の移動：
constexpr char kVerticalShiftLabel[] =
    "\x8F\xE3\x89\xBA\x82\xCC\x88\xDA\x93\xAE\x81"
    "F ";
// 左右の移動：
constexpr char kHorizontalShiftLabel[] =
    "\x8D\xB6\x89"
    "E\x82\xCC\x88\xDA\x93\xAE\x81"
    "F ";
// 解像度変更のメッセージを表示する。
constexpr char kShowMessageCaption[] =
    "\x89\xF0\x91\x9C\x93x\x95\xCF\x8DX\x82\xCC\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xF0\x95\\\x8E\xA6\x82\xB7\x82\xE9\x81"
    "B";
// 「Alt + Enter」で切り替えたときにこのウィンドウを閉じる
constexpr char kCloseOnAltEnterCaption[] =
    "\x81uAlt + "
    "Enter\x81v\x82\xC5\x90\xD8\x82\xE8\x91\xD6\x82\xA6\x82\xBD\x82\xC6\x82\xAB\x82\xC9\x82\xB1\x82"
    "\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xF0\x95\xC2\x82\xB6\x82\xE9";
// 閉じる
constexpr char kCloseCaption[] = "\x95\xC2\x82\xB6\x82\xE9";
// 次回からこのメッセージを表示しない
constexpr char kDoNotShowCaption[] =
    "\x8E\x9F\x89\xF1\x82\xA9\x82\xE7\x82\xB1\x82\xCC\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xF0\x95\\\x8E\xA6\x82\xB5\x82\xC8\x82\xA2";
// 現在の解像度は %d x %d です。
constexpr char kCurrentSizeFormat[] =
    "\x8C\xBB\x8D\xDD\x82\xCC\x89\xF0\x91\x9C\x93x\x82\xCD %d x %d \x82\xC5\x82\xB7\x81"
    "B";
// %!d秒後に元の設定に戻ります。
constexpr char kCountdownFormat[] =
    "%!d\x95"
    "b\x8C\xE3\x82\xC9\x8C\xB3\x82\xCC\x90\xDD\x92\xE8\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";
// ↑「確認」を選ぶには、このチェックボックスをオンにしてください。
constexpr char kConfirmBoxCaption[] =
    "\x81\xAA\x81u\x8Am\x94"
    "F\x81v\x82\xF0\x91I\x82\xD4\x82\xC9\x82\xCD\x81"
    "A\x82\xB1\x82\xCC\x83`\x83"
    "F\x83"
    "b\x83N\x83{\x83"
    "b\x83N\x83X\x82\xF0\x83I\x83\x93\x82\xC9\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";
// 解像度が変更されました。この設定を使いますか？
constexpr char kConfirmText[] =
    "\x89\xF0\x91\x9C\x93x\x82\xAA\x95\xCF\x8DX\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\x82\xB1\x82\xCC\x90\xDD\x92\xE8\x82\xF0\x8Eg\x82\xA2\x82\xDC\x82\xB7\x82\xA9\x81H";
// 画面の解像度が大きい場合、ゲームの周りは黒く塗られます。\n解像度が小さい場合、ゲームは画面の外にはみ出して表示されます。
constexpr char kFitNote0[] =
    "\x89\xE6\x96\xCA\x82\xCC\x89\xF0\x91\x9C\x93x\x82\xAA\x91\xE5\x82\xAB\x82\xA2\x8F\xEA\x8D\x87"
    "\x81"
    "A\x83Q\x81["
    "\x83\x80\x82\xCC\x8E\xFC\x82\xE8\x82\xCD\x8D\x95\x82\xAD\x93h\x82\xE7\x82\xEA\x82\xDC\x82\xB7"
    "\x81"
    "B\n\x89\xF0\x91\x9C\x93x\x82\xAA\x8F\xAC\x82\xB3\x82\xA2\x8F\xEA\x8D\x87\x81"
    "A\x83Q\x81["
    "\x83\x80\x82\xCD\x89\xE6\x96\xCA\x82\xCC\x8AO\x82\xC9\x82\xCD\x82\xDD\x8Fo\x82\xB5\x82\xC4\x95"
    "\\\x8E\xA6\x82\xB3\x82\xEA\x82\xDC\x82\xB7\x81"
    "B";
// 画面の縦横の比率が違う場合、上下（左右）が黒く塗られます。
constexpr char kFitNote1[] =
    "\x89\xE6\x96\xCA\x82\xCC\x8F"
    "c\x89\xA1\x82\xCC\x94\xE4\x97\xA6\x82\xAA\x88\xE1\x82\xA4\x8F\xEA\x8D\x87\x81"
    "A\x8F\xE3\x89\xBA\x81i\x8D\xB6\x89"
    "E\x81j\x82\xAA\x8D\x95\x82\xAD\x93h\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
    "B";
// 画面の縦横の比率が違う場合、画面は引き伸ばして表示されます。
constexpr char kFitNote2[] =
    "\x89\xE6\x96\xCA\x82\xCC\x8F"
    "c\x89\xA1\x82\xCC\x94\xE4\x97\xA6\x82\xAA\x88\xE1\x82\xA4\x8F\xEA\x8D\x87\x81"
    "A\x89\xE6\x96\xCA\x82\xCD\x88\xF8\x82\xAB\x90L\x82\xCE\x82\xB5\x82\xC4\x95\\\x8E\xA6\x82\xB3"
    "\x82\xEA\x82\xDC\x82\xB7\x81"
    "B";
// 画面の縦横の比率が違う場合、左右だけが画面の外にはみ出して表示されます。\nまたは左右が黒く塗られます。
constexpr char kFitNote3[] =
    "\x89\xE6\x96\xCA\x82\xCC\x8F"
    "c\x89\xA1\x82\xCC\x94\xE4\x97\xA6\x82\xAA\x88\xE1\x82\xA4\x8F\xEA\x8D\x87\x81"
    "A\x8D\xB6\x89"
    "E\x82\xBE\x82\xAF\x82\xAA\x89\xE6\x96\xCA\x82\xCC\x8AO\x82\xC9\x82\xCD\x82\xDD\x8Fo\x82\xB5"
    "\x82\xC4\x95\\\x8E\xA6\x82\xB3\x82\xEA\x82\xDC\x82\xB7\x81"
    "B\n\x82\xDC\x82\xBD\x82\xCD\x8D\xB6\x89"
    "E\x82\xAA\x8D\x95\x82\xAD\x93h\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
    "B";
// カスタム設定を調整してください。
constexpr char kFitNote4[] =
    "\x83J\x83X\x83^"
    "\x83\x80\x90\xDD\x92\xE8\x82\xF0\x92\xB2\x90\xAE\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82"
    "\xA2\x81"
    "B";
// このゲームに最適な画面の大きさは %d x %d です。\n\n◇ %d x %d
// の大きさを選べる場合は、この大きさを選んでください。\n◇ それができない場合は、幅が %d
// の大きさを選んでください。\n◇
// どちらもできない場合は、なるべく近い大きさを選んでください。\n\n\n液晶モニターについて\n\n液晶モニターを使う場合、最適な画面の大きさを選んでも、\n画面がぼやけたり粗く見えたりすることがあります。\nこれはモニターの性能によるものです。ご了承ください。\n\n
constexpr char kAboutFormat[] =
    "\x82\xB1\x82\xCC\x83Q\x81["
    "\x83\x80\x82\xC9\x8D\xC5\x93K\x82\xC8\x89\xE6\x96\xCA\x82\xCC\x91\xE5\x82\xAB\x82\xB3\x82\xCD "
    "%d x %d \x82\xC5\x82\xB7\x81"
    "B\n\n\x81\x9E %d x %d "
    "\x82\xCC\x91\xE5\x82\xAB\x82\xB3\x82\xF0\x91I\x82\xD7\x82\xE9\x8F\xEA\x8D\x87\x82\xCD\x81"
    "A\x82\xB1\x82\xCC\x91\xE5\x82\xAB\x82\xB3\x82\xF0\x91I\x82\xF1\x82\xC5\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2\x81"
    "B\n\x81\x9E "
    "\x82\xBB\x82\xEA\x82\xAA\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x81"
    "A\x95\x9D\x82\xAA %d "
    "\x82\xCC\x91\xE5\x82\xAB\x82\xB3\x82\xF0\x91I\x82\xF1\x82\xC5\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
    "\x81"
    "B\n\x81\x9E "
    "\x82\xC7\x82\xBF\x82\xE7\x82\xE0\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x81"
    "A\x82\xC8\x82\xE9\x82\xD7\x82\xAD\x8B\xDF\x82\xA2\x91\xE5\x82\xAB\x82\xB3\x82\xF0\x91I\x82\xF1"
    "\x82\xC5\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B\n\n\n\x89t\x8F\xBB\x83\x82\x83j\x83^\x81["
    "\x82\xC9\x82\xC2\x82\xA2\x82\xC4\n\n\x89t\x8F\xBB\x83\x82\x83j\x83^\x81["
    "\x82\xF0\x8Eg\x82\xA4\x8F\xEA\x8D\x87\x81"
    "A\x8D\xC5\x93K\x82\xC8\x89\xE6\x96\xCA\x82\xCC\x91\xE5\x82\xAB\x82\xB3\x82\xF0\x91I\x82\xF1"
    "\x82\xC5\x82\xE0\x81"
    "A\n\x89\xE6\x96\xCA\x82\xAA\x82\xDA\x82\xE2\x82\xAF\x82\xBD\x82\xE8\x91"
    "e\x82\xAD\x8C\xA9\x82\xA6\x82\xBD\x82\xE8\x82\xB7\x82\xE9\x82\xB1\x82\xC6\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B\n\x82\xB1\x82\xEA\x82\xCD\x83\x82\x83j\x83^\x81["
    "\x82\xCC\x90\xAB\x94\\\x82\xC9\x82\xE6\x82\xE9\x82\xE0\x82\xCC\x82\xC5\x82\xB7\x81"
    "B\x82\xB2\x97\xB9\x8F\xB3\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B\n\n";
// 解像度を変更します。\n\n正しく表示できない場合、画面が乱れたり、モニターが消えたりすることがあります。\n\n約15秒後に自動で元の解像度に戻ります。\n「Esc」キーでも元の解像度に戻せます。
constexpr char kWarningText[] =
    "\x89\xF0\x91\x9C\x93x\x82\xF0\x95\xCF\x8DX\x82\xB5\x82\xDC\x82\xB7\x81"
    "B\n\n\x90\xB3\x82\xB5\x82\xAD\x95\\\x8E\xA6\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x8F\xEA\x8D\x87"
    "\x81"
    "A\x89\xE6\x96\xCA\x82\xAA\x97\x90\x82\xEA\x82\xBD\x82\xE8\x81"
    "A\x83\x82\x83j\x83^\x81["
    "\x82\xAA\x8F\xC1\x82\xA6\x82\xBD\x82\xE8\x82\xB7\x82\xE9\x82\xB1\x82\xC6\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B\n\n\x96\xF1"
    "15\x95"
    "b\x8C\xE3\x82\xC9\x8E\xA9\x93\xAE\x82\xC5\x8C\xB3\x82\xCC\x89\xF0\x91\x9C\x93x\x82\xC9\x96\xDF"
    "\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\n\x81uEsc\x81v\x83L\x81["
    "\x82\xC5\x82\xE0\x8C\xB3\x82\xCC\x89\xF0\x91\x9C\x93x\x82\xC9\x96\xDF\x82\xB9\x82\xDC\x82\xB7"
    "\x81"
    "B";
// 等倍表示
constexpr char kFitCaption0[] = "\x93\x99\x94{\x95\\\x8E\xA6";
// 画面に合わせる（比率を保つ）
constexpr char kFitCaption1[] =
    "\x89\xE6\x96\xCA\x82\xC9\x8D\x87\x82\xED\x82\xB9\x82\xE9\x81i\x94\xE4\x97\xA6\x82\xF0\x95\xDB"
    "\x82\xC2\x81j";
// 引き伸ばし表示
constexpr char kFitCaption2[] = "\x88\xF8\x82\xAB\x90L\x82\xCE\x82\xB5\x95\\\x8E\xA6";
// 上下を合わせて表示
constexpr char kFitCaption3[] =
    "\x8F\xE3\x89\xBA\x82\xF0\x8D\x87\x82\xED\x82\xB9\x82\xC4\x95\\\x8E\xA6";

// Indexed like kResolutionWindowIds: button n stands for window mode n + 1, so 100% is mode 1 and
// 50%, 75%, 150% and 200% are modes 2 to 5.
constexpr const char* kWindowCaptions[5] = {kStandardWindowCaption, "50%", "75%", "150%", "200%"};
// The index is the fit mode as stored in the settings, and it also picks the radio button and the
// note. Mode 4 is the custom one, so an entry put in before it would shift the meaning of stored
// values.
constexpr const char* kFitCaptions[5] = {kFitCaption0, kFitCaption1, kFitCaption2, kFitCaption3,
                                         kCustomGroupCaption};
constexpr const char* kFitNotes[5] = {kFitNote0, kFitNote1, kFitNote2, kFitNote3, kFitNote4};
constexpr int kScaleMin = 50;
constexpr int kScaleMax = 300;
constexpr int kShiftMin = -50;
constexpr int kShiftMax = 50;
constexpr int kSliderTick = 10;
// The end of the custom section, hidden with it.
constexpr int kCustomGroupEndId = 20195;
constexpr int kConfirmCountFrom = 15;
constexpr std::uint32_t kConfirmTimerMs = 1000;

struct ResolutionDlgState {
  platform::ModelessHandle handle = 0;
  // The display's modes as listed at the opening or the last display change.
  std::vector<platform::DisplayMode> modes;
  // A close asked for inside the dialog's own handler waits until the handler has returned.
  bool closing = false;
  // Whether the dialog is on screen. It can be open but hidden while a modal box runs, and the
  // cursor test has to tell the two apart.
  bool shown = false;
  // How many ResolutionDlgProc calls are running. FinishClose waits for 0; a count rather than a
  // flag stays right if a handler's modal box lets another call in.
  int dispatching = 0;
};
ResolutionDlgState dlg;

// ---- What the shell keeps; an empty hook answers as a display with the game's own mode.

ResolutionDlgSettings ReadSettings() {
  // These values stand where no hook is set, with both scales at 100 and both shifts at 0.
  ResolutionDlgSettings settings{1, {100, 100}, {0, 0}, 1, 0, 0};
  if (SysMenuShell.resolutionSettings != nullptr) SysMenuShell.resolutionSettings(&settings);
  return settings;
}
void StoreSettings(const ResolutionDlgSettings& settings) {
  if (SysMenuShell.storeResolutionSettings != nullptr) {
    SysMenuShell.storeResolutionSettings(settings);
  }
}
platform::DisplayMode CurrentDisplayMode() {
  platform::DisplayMode mode{Gameexe.early.screenWidth, Gameexe.early.screenHeight, 32};
  if (SysMenuShell.currentDisplaySize != nullptr) {
    SysMenuShell.currentDisplaySize(&mode.width, &mode.height);
  }
  return mode;
}
int FitScale(int wantedModeMinus1) {
  // The argument is the wanted window mode less one and the answer is a mode: 3 asks for mode 4
  // (150%), and an answer of 4 means that it fits. Without the hook the answer is 2, which matches
  // neither 4 nor 5, so both larger buttons are disabled.
  return SysMenuShell.fitWindowScale != nullptr ? SysMenuShell.fitWindowScale(wantedModeMinus1) : 2;
}

// ---- Dialog 329's parts

// A dialog the platform no longer has (its toolkit was reset) counts as closed.
bool IsOpen() {
  // A dialog waiting to be closed already counts as closed, so the functions below no longer show
  // or refill it.
  return dlg.handle != 0 && !dlg.closing && platform::ModelessDialogSpec(dlg.handle) != nullptr;
}
DialogSpec* OpenSpec() { return IsOpen() ? platform::ModelessDialogSpec(dlg.handle) : nullptr; }

void FinishClose() {
  // Does nothing unless a close is waiting and no handler is running. Clearing the record
  // afterwards sets handle to 0, so a second call can't close the same dialog again.
  if (dlg.handle == 0 || !dlg.closing || dlg.dispatching != 0) return;
  platform::CloseModelessDialog(dlg.handle);
  dlg = {};
}

// The platform may still read the dialog after its handler returns: the close is finished by the
// next question or command from outside the handler.
void RequestClose() {
  if (dlg.handle == 0) return;
  platform::ShowModelessDialog(dlg.handle, false);
  dlg.shown = false;
  dlg.closing = true;
}

DialogControl Control(int id, DialogControlKind kind, const char* text, bool sameLine = false) {
  return SettingsControl(id, kind, text, sameLine);
}

// The slider's value text: "100 %" for a scale, "+10 %" for a shift.
std::string SliderText(int value, bool signedValue) {
  char text[32];
  FormatString(text, signedValue ? "%$d ^%" : "%d ^%", value);
  // Zero and negative shifts get no plus sign, nor do scales, which come with signedValue false.
  return signedValue && value > 0 ? std::string("+") + text : std::string(text);
}

// row holds four ids in this order: label, slider, value text, reset button.
void ShowSlider(DialogSpec& dialog, const int (&row)[4], int value, bool signedValue) {
  DialogControl& slider = SettingsFind(dialog, row[1]);
  // The text is made from the clamped value, so slider and text agree. A stored scale of 400 would
  // show as 300 while the setting itself stays 400.
  slider.value = std::clamp(value, slider.minimum, slider.maximum);
  SettingsFind(dialog, row[2]).textSjis = SliderText(slider.value, signedValue);
}

void AddSliderRow(DialogSpec& dialog, const int (&row)[4], const char* label, int minimum,
                  int maximum, int value, bool signedValue, const char* resetCaption) {
  dialog.controls.push_back(Control(row[0], DialogControlKind::kStatic, label));
  dialog.controls.push_back(SettingsSlider(row[1], minimum, maximum, kSliderTick, value, true));
  dialog.controls.push_back(Control(row[2], DialogControlKind::kStatic, "", true));
  dialog.controls.push_back(Control(row[3], DialogControlKind::kPushButton, resetCaption, true));
  // The four controls must be in the dialog before this, as ShowSlider looks them up. It also
  // brings a stored value outside the range into it and fills the empty value text.
  ShowSlider(dialog, row, value, signedValue);
}

// The custom section shows and takes input only in fit mode 4; the bottom controls follow it
// up when it is hidden.
void ResolutionDlgEnableCustom(DialogSpec& dialog, int fitMode) {
  const bool custom = fitMode == 4;
  // The section's controls all have to be in this list: the group's two ends, the sync box and the
  // four ids of each slider row. One left out would stay on screen in the other fit modes.
  std::vector<int> ids = {kResolutionCustomGroupId, kCustomGroupEndId, kResolutionSyncId};
  for (const auto* rows : {&kScaleRowIds, &kShiftRowIds}) {
    for (const auto& row : *rows) ids.insert(ids.end(), std::begin(row), std::end(row));
  }
  for (int id : ids) {
    DialogControl& control = SettingsFind(dialog, id);
    control.visible = custom;
    control.enabled = custom;
  }
}

void ShowFitMode(DialogSpec& dialog, int fitMode) {
  // A stored mode outside 0..4 is shown as mode 1, which also keeps the array lookups below in
  // range. The setting itself is not rewritten.
  if (fitMode < 0 || fitMode > 4) fitMode = 1;
  platform::SetDialogValue(dialog, kResolutionFitIds[fitMode], 1);
  SettingsFind(dialog, kResolutionFitNoteId).textSjis = kFitNotes[fitMode];
  ResolutionDlgEnableCustom(dialog, fitMode);
}

// The list's rows: "x" on the display's current mode, then "W x H".
void ResolutionDlgFillList(DialogSpec& dialog) {
  const platform::DisplayMode current = CurrentDisplayMode();
  platform::ListViewData& list = SettingsFind(dialog, kResolutionListId).listView;
  list.rows.clear();
  // The new states are all 0, so a refill drops the selection. Callers follow it with SelectMode
  // and then EnableApply.
  list.rowStates.assign(dlg.modes.size(), 0);
  list.focused = -1;
  for (const platform::DisplayMode& mode : dlg.modes) {
    char size[32];
    FormatString(size, "%d x %d", mode.width, mode.height);
    const bool here = mode.width == current.width && mode.height == current.height;
    list.rows.push_back({here ? "x" : "", size});
  }
}

int SelectedRow(const DialogSpec& dialog) {
  const platform::DialogControl* control = platform::FindDialogControl(dialog, kResolutionListId);
  const platform::ListViewData& list = control->listView;
  for (int row = 0; row < platform::ListRowCount(list); ++row) {
    // The bound on dlg.modes lets ResolutionDlgApply index that vector with the result. The first
    // selected row wins, and -1 means that there is none.
    if ((platform::ListRowState(list, row) & platform::kRowSelected) != 0 &&
        row < static_cast<int>(dlg.modes.size())) {
      return row;
    }
  }
  return -1;
}

void SelectMode(DialogSpec& dialog) {
  // The confirmed size starts at -1, which matches no real mode, so without the hook the search
  // falls through to the display's current size. The wanted size is fetched along with it but not
  // used here.
  int wantedW = 0, wantedH = 0, confirmedW = -1, confirmedH = -1;
  if (SysMenuShell.fullScreenSizes != nullptr) {
    SysMenuShell.fullScreenSizes(&wantedW, &wantedH, &confirmedW, &confirmedH);
  }
  const platform::DisplayMode current = CurrentDisplayMode();
  auto find = [](int width, int height) {
    for (std::size_t row = 0; row < dlg.modes.size(); ++row) {
      if (dlg.modes[row].width == width && dlg.modes[row].height == height) {
        return static_cast<int>(row);
      }
    }
    return -1;
  };
  int row = find(confirmedW, confirmedH);
  if (row < 0) row = find(current.width, current.height);
  if (row < 0) return;
  platform::ListViewData& list = SettingsFind(dialog, kResolutionListId).listView;
  list.rowStates.resize(dlg.modes.size(), 0);
  list.rowStates[static_cast<std::size_t>(row)] |= platform::kRowSelected | platform::kRowFocused;
  list.focused = row;
  // Two rows of margin above the selection where the list allows.
  list.scrollToRow = std::max(row - 2, 0);
}

// Apply is usable just while a row is selected. The button doesn't follow the list by itself, so
// this has to run after a change to the rows or the selection.
void EnableApply(DialogSpec& dialog) {
  SettingsFind(dialog, kResolutionApplyId).enabled = SelectedRow(dialog) >= 0;
}

DialogSpec ResolutionDialog() {
  const ResolutionDlgSettings settings = ReadSettings();
  DialogSpec dialog;
  dialog.captionSjis = kResolutionCaption;
  dialog.focusId = kResolutionApplyId;
  dialog.defaultButton = kResolutionApplyId;

  DialogControl list = Control(kResolutionListId, DialogControlKind::kListView, "");
  list.listView.columns = {{"", 22}, {"X x Y", 100}};
  dialog.controls.push_back(list);
  dialog.controls.push_back(
      Control(kResolutionApplyId, DialogControlKind::kPushButton, kApplyCaption, true));
  DialogControl d3d =
      Control(kResolutionD3dId, DialogControlKind::kPushButton, kD3dSettingsCaption, true);
  d3d.visible = Gameexe.early.d3dEnable != 0;
  dialog.controls.push_back(d3d);
  dialog.controls.push_back(
      Control(kResolutionAboutId, DialogControlKind::kPushButton, kAboutCaption, true));
  for (int n = 0; n < 5; ++n) {
    DialogControl button = Control(kResolutionWindowIds[n], DialogControlKind::kPushButton,
                                   kWindowCaptions[n], n != 0);
    dialog.controls.push_back(button);
  }
  // The larger windows only where the desktop holds them.
  SettingsFind(dialog, kResolutionWindowIds[3]).enabled = FitScale(3) == 4;
  SettingsFind(dialog, kResolutionWindowIds[4]).enabled = FitScale(4) == 5;

  dialog.controls.push_back(
      Control(kResolutionFitGroupId, DialogControlKind::kGroupBox, kFitGroupCaption));
  for (int n = 0; n < 5; ++n) {
    DialogControl radio = Control(kResolutionFitIds[n], DialogControlKind::kRadio, kFitCaptions[n]);
    radio.group = 1;
    dialog.controls.push_back(radio);
  }
  dialog.controls.push_back(Control(kResolutionFitNoteId, DialogControlKind::kStatic, ""));
  // Closes the fit box, so the custom section starts outside it. It needs no id of its own
  // because, unlike the custom section's end, it is not looked up again.
  dialog.controls.push_back(Control(0, DialogControlKind::kGroupEnd, ""));

  dialog.controls.push_back(
      Control(kResolutionCustomGroupId, DialogControlKind::kGroupBox, kCustomGroupCaption));
  const char* scaleLabels[2] = {kVerticalScaleLabel, kHorizontalScaleLabel};
  const char* shiftLabels[2] = {kVerticalShiftLabel, kHorizontalShiftLabel};
  // Index 0 is vertical and 1 horizontal, in the labels, the row ids and the settings arrays
  // alike; TakeScale and TakeShift take the same numbers as their axis.
  for (int n = 0; n < 2; ++n) {
    AddSliderRow(dialog, kScaleRowIds[n], scaleLabels[n], kScaleMin, kScaleMax, settings.scale[n],
                 false, "100");
  }
  DialogControl sync = Control(kResolutionSyncId, DialogControlKind::kCheck, kSyncScaleCaption);
  sync.value = settings.syncScale != 0 ? 1 : 0;
  dialog.controls.push_back(sync);
  for (int n = 0; n < 2; ++n) {
    AddSliderRow(dialog, kShiftRowIds[n], shiftLabels[n], kShiftMin, kShiftMax, settings.shift[n],
                 true, "0");
  }
  dialog.controls.push_back(Control(kCustomGroupEndId, DialogControlKind::kGroupEnd, ""));

  DialogControl message =
      Control(kResolutionShowMessageId, DialogControlKind::kCheck, kShowMessageCaption);
  message.value = settings.showChangeMessage != 0 ? 1 : 0;
  dialog.controls.push_back(message);
  DialogControl altEnter =
      Control(kResolutionCloseOnAltEnterId, DialogControlKind::kCheck, kCloseOnAltEnterCaption);
  altEnter.value = settings.closeOnAltEnter != 0 ? 1 : 0;
  dialog.controls.push_back(altEnter);
  dialog.controls.push_back(
      Control(kResolutionCloseId, DialogControlKind::kPushButton, kCloseCaption));

  // The order matters: ShowFitMode needs its controls present, filling the list clears the row
  // states that SelectMode then sets, and EnableApply reads the resulting selection.
  ShowFitMode(dialog, settings.fitMode);
  ResolutionDlgFillList(dialog);
  SelectMode(dialog);
  EnableApply(dialog);
  return dialog;
}

// Runs a modal dialog of this file with 329 hidden around it.
template <typename Run>
auto WithDialogHidden(Run run) {
  // This runs inside ResolutionDlgProc, where dispatching is above 0, so a close asked for while
  // run is busy stays pending and ResolutionDlgShow then leaves the dialog hidden.
  ResolutionDlgHide();
  auto result = run();
  ResolutionDlgShow();
  return result;
}

void ResolutionAboutDlgShow() {
  const int width = Gameexe.early.screenWidth;
  const int height = Gameexe.early.screenHeight;
  char text[1024];
  // The text takes five numbers: the game's width and height twice, then the width alone. For an
  // 800 x 600 game they are 800, 600, 800, 600 and 800.
  FormatString(text, kAboutFormat, width, height, width, height, width);
  DialogSpec dialog;
  dialog.captionSjis = kAboutCaption;
  dialog.controls.push_back(Control(kResolutionAboutId, DialogControlKind::kStatic, text));
  dialog.controls.push_back(Control(kSettingsOkId, DialogControlKind::kButton, kSettingsOkCaption));
  dialog.focusId = dialog.defaultButton = kSettingsOkId;
  platform::RunModalDialog(&dialog, ResolutionAboutDlgProc);
}

// Apply: the selected row becomes the full-screen size, after the warning when it is asked for.
void ResolutionDlgApply(DialogSpec& dialog) {
  const int row = SelectedRow(dialog);
  if (row < 0) return;
  // A copy, not a reference: a display change while the warning is up can replace dlg.modes.
  const platform::DisplayMode mode = dlg.modes[static_cast<std::size_t>(row)];
  if (ReadSettings().showChangeMessage != 0) {
    ModalBoxFrame.begin();
    const int goOn = ResolutionWarningDlgShow();
    ModalBoxFrame.end();
    // Cancel stops the switch, but a change made to the warning's check box has already been
    // stored.
    if (goOn == 0) return;
  }
  if (SysMenuShell.switchToFullScreen != nullptr) {
    SysMenuShell.switchToFullScreen(mode.width, mode.height);
  }
}

void SetWindowModeFromDialog(int mode) {
  if (SysMenuShell.setWindowMode != nullptr) SysMenuShell.setWindowMode(mode);
}

// A scale slider moved (or reset) to value: with sync the other scale follows.
void TakeScale(DialogSpec& dialog, int axis, int value) {
  ResolutionDlgSettings settings = ReadSettings();
  settings.scale[axis] = value;
  ShowSlider(dialog, kScaleRowIds[axis], value, false);
  // With sync on, moving the vertical scale to 150 sets both to 150; an earlier difference between
  // them is not kept. With sync off the other slider and its setting stay as they are.
  if (settings.syncScale != 0) {
    settings.scale[1 - axis] = value;
    ShowSlider(dialog, kScaleRowIds[1 - axis], value, false);
  }
  StoreSettings(settings);
}

void TakeShift(DialogSpec& dialog, int axis, int value) {
  ResolutionDlgSettings settings = ReadSettings();
  settings.shift[axis] = value;
  ShowSlider(dialog, kShiftRowIds[axis], value, true);
  StoreSettings(settings);
}

// A check box of the dialog stored in its setting.
void TakeSwitch(int ResolutionDlgSettings::*field, int value) {
  // field picks the int member to change, and the rest of the record is written back as read. Fit
  // mode goes through here as well, with values 0..4 rather than 0 or 1.
  ResolutionDlgSettings settings = ReadSettings();
  settings.*field = value;
  StoreSettings(settings);
}

void HandleCommand(DialogSpec& dialog, const DialogEvent& event) {
  const int id = event.id;
  for (int n = 0; n < 5; ++n) {
    if (id != kResolutionWindowIds[n] || event.kind != DialogEventKind::kPressed) continue;
    constexpr int kModes[5] = {1, 2, 3, 4, 5};
    // Modes 1 to 3 go through as they are. For the two larger ones the shell's answer is used,
    // asked anew because the buttons' enabled state dates from the opening: button 3 asks with 3
    // and sets mode 4 if that fits.
    SetWindowModeFromDialog(n < 3 ? kModes[n] : FitScale(kModes[n] - 1));
    return;
  }
  for (int n = 0; n < 5; ++n) {
    // A radio button that is off has value 0 and is passed over, so the mode is taken from the one
    // that is now on.
    if (id != kResolutionFitIds[n] || SettingsFind(dialog, id).value == 0) continue;
    TakeSwitch(&ResolutionDlgSettings::fitMode, n);
    ShowFitMode(dialog, n);
    return;
  }
  for (int axis = 0; axis < 2; ++axis) {
    // Position 1 in a row is the slider and position 3 its reset button. These ids have no case in
    // the switch below, which passes them by.
    if (id == kScaleRowIds[axis][1]) TakeScale(dialog, axis, SettingsFind(dialog, id).value);
    if (id == kScaleRowIds[axis][3]) TakeScale(dialog, axis, 100);
    if (id == kShiftRowIds[axis][1]) TakeShift(dialog, axis, SettingsFind(dialog, id).value);
    if (id == kShiftRowIds[axis][3]) TakeShift(dialog, axis, 0);
  }
  switch (id) {
    case kResolutionSyncId:
      // Turning sync on stores the switch alone; the two scales meet at the next move or reset of
      // either one.
      TakeSwitch(&ResolutionDlgSettings::syncScale, SettingsFind(dialog, id).value);
      break;
    case kResolutionShowMessageId:
      TakeSwitch(&ResolutionDlgSettings::showChangeMessage, SettingsFind(dialog, id).value);
      break;
    case kResolutionCloseOnAltEnterId:
      TakeSwitch(&ResolutionDlgSettings::closeOnAltEnter, SettingsFind(dialog, id).value);
      break;
    case kResolutionAboutId:
      // The lambda returns 0 because WithDialogHidden needs a result to keep.
      WithDialogHidden([] {
        ResolutionAboutDlgShow();
        return 0;
      });
      break;
    case kResolutionD3dId:
      WithDialogHidden(D3dDlgShow);
      break;
    case kResolutionApplyId:
      ResolutionDlgApply(dialog);
      break;
    case kResolutionCloseId:
      RequestClose();
      break;
    case kResolutionListId:
      EnableApply(dialog);
      break;
    default:
      break;
  }
}

}  // namespace

void ResolutionDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  // Counted up before the handling and down after it, so that FinishClose, reached through
  // ResolutionDlgHide and ResolutionDlgShow, can't destroy the dialog whose spec is in use.
  ++dlg.dispatching;
  if (event.kind == DialogEventKind::kClose) {
    RequestClose();
  } else if (event.kind != DialogEventKind::kTick) {
    // Ticks are left out, as nothing in this dialog depends on time.
    HandleCommand(dialog, event);
  }
  --dlg.dispatching;
}

void ResolutionAboutDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  if (event.kind == DialogEventKind::kPressed && event.id == kSettingsOkId) {
    platform::EndDialog(dialog, platform::kIdOk);
  }
}

void ResolutionDlgOpen() {
  // A close still waiting is finished first, so that clearing the record below doesn't lose its
  // handle.
  FinishClose();
  if (IsOpen()) {
    platform::CenterModelessDialog(dlg.handle);
    return;
  }
  if (SysMenuShell.markResolutionDlgOpened != nullptr) SysMenuShell.markResolutionDlgOpened();
  dlg = {};
  // The modes have to be in place before ResolutionDialog runs, as it fills the list from them.
  // They are copied, so later changes to the shell's list reach the dialog through
  // ResolutionDlgOnDisplayChange.
  if (SysMenuShell.listDisplayModes != nullptr) dlg.modes = *SysMenuShell.listDisplayModes();
  dlg.handle = platform::OpenModelessDialog(ResolutionDialog(), ResolutionDlgProc);
  dlg.shown = dlg.handle != 0;
}

void ResolutionDlgOpenIfPending() {
  if (SysMenuShell.resolutionRequestPending != nullptr &&
      SysMenuShell.resolutionRequestPending() != 0) {
    ResolutionDlgOpen();
  }
}

void ResolutionDlgShow() {
  FinishClose();
  // A dialog whose close was requested is not brought back: IsOpen is false for it even while
  // FinishClose has to wait.
  if (!IsOpen()) return;
  platform::ShowModelessDialog(dlg.handle, true);
  dlg.shown = true;
}

void ResolutionDlgHide() {
  FinishClose();
  if (!IsOpen()) return;
  platform::ShowModelessDialog(dlg.handle, false);
  dlg.shown = false;
}

int IsCursorOverResolutionDlg() {
  FinishClose();
  if (!IsOpen() || !dlg.shown) return 0;
  const platform::Rect r = platform::ModelessDialogRect(dlg.handle);
  const platform::Point at = platform::GetCursorPosition();
  // Both edges count as inside: with x at 100 and a width of 50, positions 100 to 150 match.
  return at.x >= r.x && at.x <= r.x + r.width && at.y >= r.y && at.y <= r.y + r.height ? 1 : 0;
}

void ResolutionDlgSelectMode() {
  FinishClose();
  if (DialogSpec* dialog = OpenSpec()) SelectMode(*dialog);
}

void ResolutionDlgEnableApply() {
  FinishClose();
  if (DialogSpec* dialog = OpenSpec()) EnableApply(*dialog);
}

void ResolutionDlgOnDisplayChange() {
  FinishClose();
  DialogSpec* dialog = OpenSpec();
  if (dialog == nullptr) return;
  platform::CenterModelessDialog(dlg.handle);
  // New modes come first, then the rows made from them, then the selection and Apply, in the same
  // order as at the opening. The refill drops a row that was picked but not yet applied.
  if (SysMenuShell.listDisplayModes != nullptr) dlg.modes = *SysMenuShell.listDisplayModes();
  ResolutionDlgFillList(*dialog);
  SelectMode(*dialog);
  EnableApply(*dialog);
}

int ResolutionDlgIsOpen() {
  FinishClose();
  return IsOpen() ? 1 : 0;
}

int ResolutionDlgIsActive() {
  FinishClose();
  return IsOpen() && platform::IsModelessDialogFocused(dlg.handle) ? 1 : 0;
}

void CloseResolutionDialog() {
  // From outside a handler both steps take effect and the dialog is gone on return. Inside one,
  // the second step holds off and the dialog stays hidden until a later call.
  RequestClose();
  FinishClose();
}

// ---- Dialog 332

int ResolutionWarningDlgShow() {
  DialogSpec dialog;
  dialog.captionSjis = kWarningCaption;
  dialog.controls.push_back(Control(0, DialogControlKind::kStatic, kWarningText));
  DialogControl box = Control(kWarningDoNotShowId, DialogControlKind::kCheck, kDoNotShowCaption);
  // The box asks the opposite of the setting: while the message is switched on, it starts
  // unticked.
  box.value = ReadSettings().showChangeMessage != 0 ? 0 : 1;
  dialog.controls.push_back(box);
  dialog.controls.push_back(Control(kSettingsOkId, DialogControlKind::kButton, kSettingsOkCaption));
  dialog.controls.push_back(
      Control(kDialogCancelId, DialogControlKind::kButton, kSettingsCancelCaption, true));
  dialog.focusId = dialog.defaultButton = kSettingsOkId;
  int result = 0;
  platform::RunModalDialog(&dialog, [&](DialogSpec& d, const DialogEvent& event) {
    // This comes before the kPressed test, since the check box's events needn't be of that kind.
    // The setting is stored at once, so it holds even if Cancel follows.
    if (event.id == kWarningDoNotShowId) {
      const int show = SettingsFind(d, kWarningDoNotShowId).value != 0 ? 0 : 1;
      TakeSwitch(&ResolutionDlgSettings::showChangeMessage, show);
      // 329's box follows at once.
      if (DialogSpec* open = OpenSpec()) SettingsFind(*open, kResolutionShowMessageId).value = show;
    }
    if (event.kind != DialogEventKind::kPressed) return;
    if (event.id == kSettingsOkId) {
      result = 1;
      platform::EndDialog(d, platform::kIdOk);
    } else if (event.id == kDialogCancelId) {
      platform::EndDialog(d, platform::kIdCancel);
    }
  });
  return result;
}

// ---- Dialog 331

struct ConfirmState {
  // The number that the next step will show, which is not lowered until it has been shown.
  int counter = kConfirmCountFrom;
  std::uint32_t sinceTick = 0;
  bool cursorPlaced = false;
  int result = 0;
};

void ShowCountdown(DialogSpec& dialog, int counter) {
  char text[128];
  FormatString(text, kCountdownFormat, counter);
  SettingsFind(dialog, kConfirmCountdownId).textSjis = text;
}

// Near the dialog's right edge at a random height, kept inside the main window's client area.
void PlaceConfirmCursor(const DialogSpec& dialog) {
  const platform::WindowSize client = platform::GetClientSize();
  platform::Rect r = dialog.rect;
  // Used when the dialog has no rectangle yet: the middle half of the window, for example 400 x
  // 300 at 200, 150 in an 800 x 600 client area.
  if (r.Empty()) r = {client.width / 4, client.height / 4, client.width / 2, client.height / 2};
  // x starts 32 left of the right edge and gains up to 99; y starts 270 above the bottom edge and
  // gains up to 349. With the right edge at 700, x falls in 668..767 before clamping.
  const int x = r.x + r.width - 32 + static_cast<int>(GetRandom(2) % 100);
  const int y = r.y + r.height - 270 + static_cast<int>(GetRandom(2) % 350);
  // The inner max keeps the upper bound from falling below 0 when the client area is empty;
  // std::clamp requires its bounds in order.
  platform::SetCursorPosition(std::clamp(x, 0, std::max(client.width - 1, 0)),
                              std::clamp(y, 0, std::max(client.height - 1, 0)));
}

void ConfirmEnd(DialogSpec& dialog, ConfirmState& state, int result) {
  state.result = result;
  platform::EndDialog(dialog, result != 0 ? platform::kIdOk : platform::kIdCancel);
}

void ConfirmStep(DialogSpec& dialog, ConfirmState& state, const DialogEvent& event) {
  switch (event.kind) {
    case DialogEventKind::kTick:
      // Waits for the first tick, when the dialog is running, and happens once so that the player
      // can move the cursor afterwards.
      if (!state.cursorPlaced) {
        state.cursorPlaced = true;
        PlaceConfirmCursor(dialog);
      }
      state.sinceTick += event.elapsedMs;
      // One long tick can hold several steps: 2500 ms takes two and leaves 500 for the next tick.
      // dialog.ended stops the loop once ConfirmEnd has run, so the dialog isn't ended twice.
      while (state.sinceTick >= kConfirmTimerMs && !dialog.ended) {
        state.sinceTick -= kConfirmTimerMs;
        // The number is shown and then lowered. The first step shows 15 again, the 15th shows 1
        // and brings counter to 0, and the 16th ends the dialog, so an unanswered question runs
        // out after about 16 seconds.
        if (state.counter > 0) {
          ShowCountdown(dialog, state.counter);
          --state.counter;
        } else {
          // No answer gives the same result as Cancel, which covers a screen on which the player
          // can't see the question.
          ConfirmEnd(dialog, state, 0);
        }
      }
      break;
    case DialogEventKind::kKey:
      // Taken on the key's release, and only when the event carries the id of one of the two
      // buttons. The result is the same as Cancel.
      if (!event.down && event.key == platform::kVkEscape &&
          (event.id == kConfirmOkId || event.id == kConfirmCancelId)) {
        ConfirmEnd(dialog, state, 0);
      }
      break;
    case DialogEventKind::kChanged:
      if (event.id == kConfirmBoxId) {
        // OK is enabled and disabled along with the check box, so a new size can't be accepted
        // with a single stray press.
        SettingsFind(dialog, kConfirmOkId).enabled = SettingsFind(dialog, kConfirmBoxId).value != 0;
      }
      break;
    case DialogEventKind::kPressed:
      if (event.id == kConfirmOkId) ConfirmEnd(dialog, state, 1);
      if (event.id == kConfirmCancelId) ConfirmEnd(dialog, state, 0);
      break;
    default:
      break;
  }
}

// Asks whether to keep the size just set and returns 1 to keep it; 0 covers Cancel, Esc and the
// timeout. Going back to the old size is left to the caller.
int ResolutionConfirmDlgProc() {
  // The differing start values, 0 and -1, make known false when no hook fills them.
  int wantedW = 0, wantedH = 0, confirmedW = -1, confirmedH = -1;
  if (SysMenuShell.fullScreenSizes != nullptr) {
    SysMenuShell.fullScreenSizes(&wantedW, &wantedH, &confirmedW, &confirmedH);
  }
  // For a size confirmed before, OK is enabled and the box ticked from the start. Otherwise the
  // player has to tick the box first.
  const bool known = wantedW == confirmedW && wantedH == confirmedH;
  DialogSpec dialog;
  dialog.captionSjis = kConfirmCaption;
  dialog.hearKeys = true;
  dialog.controls.push_back(Control(0, DialogControlKind::kStatic, kConfirmText));
  DialogControl ok = Control(kConfirmOkId, DialogControlKind::kButton, kSettingsConfirmCaption);
  ok.enabled = known;
  dialog.controls.push_back(ok);
  dialog.controls.push_back(
      Control(kConfirmCancelId, DialogControlKind::kButton, kSettingsCancelCaption, true));
  DialogControl box = Control(kConfirmBoxId, DialogControlKind::kCheck, kConfirmBoxCaption);
  box.value = known ? 1 : 0;
  dialog.controls.push_back(box);
  char size[128];
  FormatString(size, kCurrentSizeFormat, wantedW, wantedH);
  dialog.controls.push_back(Control(kConfirmSizeTextId, DialogControlKind::kStatic, size));
  dialog.controls.push_back(Control(kConfirmCountdownId, DialogControlKind::kStatic, ""));
  ShowCountdown(dialog, kConfirmCountFrom);
  // Cancel has the focus and is the default button, so a careless Enter refuses the new size.
  dialog.focusId = dialog.defaultButton = kConfirmCancelId;
  ConfirmState state;
  platform::RunModalDialog(
      &dialog, [&](DialogSpec& d, const DialogEvent& event) { ConfirmStep(d, state, event); });
  return state.result;
}

}  // namespace sf
