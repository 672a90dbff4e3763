/*
 * Builds and runs the dialogs for the system options, MMX, Direct3D and the movie playback method.
 * Each one is described as a DialogSpec filled with controls, run modally, and read back from the
 * values its controls hold afterwards. The system options are stored together and only after OK,
 * while its MMX and movie buttons open further dialogs that store their own choice at once.
 * Settings kept in SystemSave are written here directly; those that belong to the shell go through
 * hooks, and an empty hook is replaced by a fallback when read and ignored when written.
 */
#include "sysmenu/system_settings.h"

#include <algorithm>
#include <string>

#include "audio/ds_channels.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/waits/waits.h"
#include "sysmenu/settings_dialog.h"
#include "sysmenu/sys_com.h"
#include "sysmenu/sysmenu_hooks.h"

namespace sf {
namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;

// 速度を重視して、マウスカーソルを白黒にする。
constexpr char kMonoCursorCaption[] =
    "\x91\xAC\x93x\x82\xF0\x8F"
    "d\x8E\x8B\x82\xB5\x82\xC4\x81"
    "A\x83}\x83"
    "E\x83X\x83J\x81[\x83\\\x83\x8B\x82\xF0\x94\x92\x8D\x95\x82\xC9\x82\xB7\x82\xE9\x81"
    "B";
// このプログラムの動作を控えめにして、他のプログラムを快適に動かす。
constexpr char kShareCpuCaption[] =
    "\x82\xB1\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xCC\x93\xAE\x8D\xEC\x82\xF0\x8DT\x82"
    "\xA6\x82\xDF\x82\xC9\x82\xB5\x82\xC4\x81"
    "A\x91\xBC\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xF0\x89\xF5\x93K\x82\xC9\x93\xAE\x82"
    "\xA9\x82\xB7\x81"
    "B";
// 音声の再生時に雑音が出る場合はチェックしてください。
constexpr char kNoiseFixCaption[] =
    "\x89\xB9\x90\xBA\x82\xCC\x8D\xC4\x90\xB6\x8E\x9E\x82\xC9\x8EG\x89\xB9\x82\xAA\x8Fo\x82\xE9\x8F"
    "\xEA\x8D\x87\x82\xCD\x83`\x83"
    "F\x83"
    "b\x83N\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B";
// マウスホイールを手前に回して読み進める
constexpr char kWheelReadsCaption[] =
    "\x83}\x83"
    "E\x83X\x83z\x83"
    "C\x81["
    "\x83\x8B\x82\xF0\x8E\xE8\x91O\x82\xC9\x89\xF1\x82\xB5\x82\xC4\x93\xC7\x82\xDD\x90i\x82\xDF\x82"
    "\xE9";
// クリックで画面暗転の効果を飛ばす。
constexpr char kClickSkipsDimCaption[] =
    "\x83N\x83\x8A\x83"
    "b\x83N\x82\xC5\x89\xE6\x96\xCA\x88\xC3\x93]"
    "\x82\xCC\x8C\xF8\x89\xCA\x82\xF0\x94\xF2\x82\xCE\x82\xB7\x81"
    "B";
// 読み進めても前の音声を止めない。
constexpr char kKeepVoiceCaption[] =
    "\x93\xC7\x82\xDD\x90i\x82\xDF\x82\xC4\x82\xE0\x91O\x82\xCC\x89\xB9\x90\xBA\x82\xF0\x8E~"
    "\x82\xDF\x82\xC8\x82\xA2\x81"
    "B";
// 未読の文章も早送りできる。
constexpr char kSkipUnreadCaption[] =
    "\x96\xA2\x93\xC7\x82\xCC\x95\xB6\x8F\xCD\x82\xE0\x91\x81\x91\x97\x82\xE8\x82\xC5\x82\xAB\x82"
    "\xE9\x81"
    "B";
// ムービーの再生方法を変更する
constexpr char kMovieButtonCaption[] =
    "\x83\x80\x81[\x83r\x81[\x82\xCC\x8D\xC4\x90\xB6\x95\xFB\x96@"
    "\x82\xF0\x95\xCF\x8DX\x82\xB7\x82\xE9";
// サウンドのサンプリングレート設定
constexpr char kFormatGroupCaption[] =
    "\x83T\x83"
    "E\x83\x93\x83h\x82\xCC\x83T\x83\x93\x83v\x83\x8A\x83\x93\x83O\x83\x8C\x81["
    "\x83g\x90\xDD\x92\xE8";
//  ※ 特定のサンプリングレートを再生できないサウンドカードのための設定です。
constexpr char kFormatNote1[] =
    " \x81\xA6 "
    "\x93\xC1\x92\xE8\x82\xCC\x83T\x83\x93\x83v\x83\x8A\x83\x93\x83O\x83\x8C\x81["
    "\x83g\x82\xF0\x8D\xC4\x90\xB6\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x83T\x83"
    "E\x83\x93\x83h\x83J\x81["
    "\x83h\x82\xCC\x82\xBD\x82\xDF\x82\xCC\x90\xDD\x92\xE8\x82\xC5\x82\xB7\x81"
    "B";
//  ※ 問題がなければ「(推奨)」の付いた設定をお使いください。
constexpr char kFormatNote2[] =
    " \x81\xA6 "
    "\x96\xE2\x91\xE8\x82\xAA\x82\xC8\x82\xAF\x82\xEA\x82\xCE\x81u(\x90\x84\x8F\xA7)"
    "\x81v\x82\xCC\x95t\x82\xA2\x82\xBD\x90\xDD\x92\xE8\x82\xF0\x82\xA8\x8Eg\x82\xA2\x82\xAD\x82"
    "\xBE\x82\xB3\x82\xA2\x81"
    "B";
// %s (推奨)
constexpr char kRecommendedFormat[] = "%s (\x90\x84\x8F\xA7)";
// MMX設定
constexpr char kMmxCaption[] = "MMX\x90\xDD\x92\xE8";
// MMX処理の「有効」「無効」を設定できます。\n\nMMX処理を「有効」にすると、画像の回転や拡大縮小が綺麗に描かれます。\n（※
// 綺麗に描かれない場合もあります）\n\n「無効」にすると、処理が速くなります。\nまた、MMX処理で問題が起きる場合は、「無効」にするとその問題を避けられます。\n\n（※
// MMX処理に対応していないCPUでは、この機能は使われません）
constexpr char kMmxText[] =
    "MMX\x8F\x88\x97\x9D\x82\xCC\x81u\x97L\x8C\xF8\x81v\x81u\x96\xB3\x8C\xF8\x81v\x82\xF0\x90\xDD"
    "\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81"
    "B\n\nMMX\x8F\x88\x97\x9D\x82\xF0\x81u\x97L\x8C\xF8\x81v\x82\xC9\x82\xB7\x82\xE9\x82\xC6\x81"
    "A\x89\xE6\x91\x9C\x82\xCC\x89\xF1\x93]"
    "\x82\xE2\x8Ag\x91\xE5\x8Fk\x8F\xAC\x82\xAA\xE3Y\x97\xED\x82\xC9\x95`"
    "\x82\xA9\x82\xEA\x82\xDC\x82\xB7\x81"
    "B\n\x81i\x81\xA6 "
    "\xE3Y\x97\xED\x82\xC9\x95`"
    "\x82\xA9\x82\xEA\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81j"
    "\n\n\x81u\x96\xB3\x8C\xF8\x81v\x82\xC9\x82\xB7\x82\xE9\x82\xC6\x81"
    "A\x8F\x88\x97\x9D\x82\xAA\x91\xAC\x82\xAD\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\n\x82\xDC\x82\xBD\x81"
    "AMMX\x8F\x88\x97\x9D\x82\xC5\x96\xE2\x91\xE8\x82\xAA\x8BN\x82\xAB\x82\xE9\x8F\xEA\x8D\x87\x82"
    "\xCD\x81"
    "A\x81u\x96\xB3\x8C\xF8\x81v\x82\xC9\x82\xB7\x82\xE9\x82\xC6\x82\xBB\x82\xCC\x96\xE2\x91\xE8"
    "\x82\xF0\x94\xF0\x82\xAF\x82\xE7\x82\xEA\x82\xDC\x82\xB7\x81"
    "B\n\n\x81i\x81\xA6 "
    "MMX\x8F\x88\x97\x9D\x82\xC9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2"
    "CPU\x82\xC5\x82\xCD\x81"
    "A\x82\xB1\x82\xCC\x8B@\x94\\\x82\xCD\x8Eg\x82\xED\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81j";
// Direct3D の処理の 『 有効／無効 』 を設定できます。\n\nDirect3D を 『 有効 』
// にすると、画面モードをフルスクリーンにした際の表示が綺麗になります。\n\nDirect3D
// の処理において問題が発生する場合、『 無効 』
// にする事でその問題を回避できます。\n\nコンピュータ環境が対応していない場合、正常に動かない場合があります。
constexpr char kD3dText[] =
    "Direct3D \x82\xCC\x8F\x88\x97\x9D\x82\xCC \x81w \x97L\x8C\xF8\x81^\x96\xB3\x8C\xF8 \x81x "
    "\x82\xF0\x90\xDD\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81"
    "B\n\nDirect3D \x82\xF0 \x81w \x97L\x8C\xF8 \x81x \x82\xC9\x82\xB7\x82\xE9\x82\xC6\x81"
    "A\x89\xE6\x96\xCA\x83\x82\x81[\x83h\x82\xF0\x83t\x83\x8B\x83X\x83N\x83\x8A\x81["
    "\x83\x93\x82\xC9\x82\xB5\x82\xBD\x8D\xDB\x82\xCC\x95\\\x8E\xA6\x82\xAA\xE3Y\x97\xED\x82\xC9"
    "\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\n\nDirect3D "
    "\x82\xCC\x8F\x88\x97\x9D\x82\xC9\x82\xA8\x82\xA2\x82\xC4\x96\xE2\x91\xE8\x82\xAA\x94\xAD\x90"
    "\xB6\x82\xB7\x82\xE9\x8F\xEA\x8D\x87\x81"
    "A\x81w \x96\xB3\x8C\xF8 \x81x "
    "\x82\xC9\x82\xB7\x82\xE9\x8E\x96\x82\xC5\x82\xBB\x82\xCC\x96\xE2\x91\xE8\x82\xF0\x89\xF1\x94"
    "\xF0\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81"
    "B\n\n\x83R\x83\x93\x83s\x83\x85\x81[\x83^"
    "\x8A\xC2\x8B\xAB\x82\xAA\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x8F\xEA\x8D"
    "\x87\x81"
    "A\x90\xB3\x8F\xED\x82\xC9\x93\xAE\x82\xA9\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B";
// ≪この機能を使用する為の必要条件の目安≫\n　・DirectX 9
// 以上がインストールされている必要があります。\n　・DirectX 9 以上の Direct3D
// に対応している必要があります。\n　・グラフィックメモリが 32MB 以上必要です。
constexpr char kD3dRequirements[] =
    "\x81\xE1\x82\xB1\x82\xCC\x8B@"
    "\x94\\\x82\xF0\x8Eg\x97p\x82\xB7\x82\xE9\x88\xD7\x82\xCC\x95K\x97v\x8F\xF0\x8C\x8F\x82\xCC\x96"
    "\xDA\x88\xC0\x81\xE2\n\x81@\x81"
    "EDirectX 9 \x88\xC8\x8F\xE3\x82\xAA\x83"
    "C\x83\x93\x83X\x83g\x81["
    "\x83\x8B\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xE9\x95K\x97v\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82"
    "\xB7\x81"
    "B\n\x81@\x81"
    "EDirectX 9 \x88\xC8\x8F\xE3\x82\xCC Direct3D "
    "\x82\xC9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xE9\x95K\x97v\x82\xAA\x82\xA0\x82\xE8\x82"
    "\xDC\x82\xB7\x81"
    "B\n\x81@\x81"
    "E\x83O\x83\x89\x83t\x83"
    "B\x83"
    "b\x83N\x83\x81\x83\x82\x83\x8A\x82\xAA 32MB \x88\xC8\x8F\xE3\x95K\x97v\x82\xC5\x82\xB7\x81"
    "B";
// 有効
constexpr char kOnCaption[] = "\x97L\x8C\xF8";
// 無効
constexpr char kOffCaption[] = "\x96\xB3\x8C\xF8";
// ムービー再生方法の設定
constexpr char kMovieMethodCaption[] =
    "\x83\x80\x81[\x83r\x81[\x8D\xC4\x90\xB6\x95\xFB\x96@\x82\xCC\x90\xDD\x92\xE8";
// ＭＣＩ 命令 （通常）
constexpr char kMciCaption[] =
    "\x82l\x82"
    "b\x82h \x96\xBD\x97\xDF \x81i\x92\xCA\x8F\xED\x81j";
// DirectShow
constexpr char kDshowCaption[] = "DirectShow";
// WindowsMediaPlayer
constexpr char kWmpCaption[] = "WindowsMediaPlayer";
// ◆『 DirectShow 』 を利用するには DirectX8.1
// 以上が必要です。\n　※環境によってうまく動作しない場合があります。
constexpr char kDshowNote[] =
    "\x81\x9F\x81w DirectShow \x81x \x82\xF0\x97\x98\x97p\x82\xB7\x82\xE9\x82\xC9\x82\xCD "
    "DirectX8.1 \x88\xC8\x8F\xE3\x82\xAA\x95K\x97v\x82\xC5\x82\xB7\x81"
    "B\n\x81@"
    "\x81\xA6\x8A\xC2\x8B\xAB\x82\xC9\x82\xE6\x82\xC1\x82\xC4\x82\xA4\x82\xDC\x82\xAD\x93\xAE\x8D"
    "\xEC\x82\xB5\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";
// ◆『 WindowsMediaPlayer 』 を利用するには WindowsMediaPlayer の\n　バージョン ９ もしくは
// １０、１１ が必要です。\n　※環境によってうまく動作しない場合があります。
constexpr char kWmpNote[] =
    "\x81\x9F\x81w WindowsMediaPlayer \x81x \x82\xF0\x97\x98\x97p\x82\xB7\x82\xE9\x82\xC9\x82\xCD "
    "WindowsMediaPlayer \x82\xCC\n\x81@\x83o\x81[\x83W\x83\x87\x83\x93 \x82X "
    "\x82\xE0\x82\xB5\x82\xAD\x82\xCD \x82P\x82O\x81"
    "A\x82P\x82P \x82\xAA\x95K\x97v\x82\xC5\x82\xB7\x81"
    "B\n\x81@"
    "\x81\xA6\x8A\xC2\x8B\xAB\x82\xC9\x82\xE6\x82\xC1\x82\xC4\x82\xA4\x82\xDC\x82\xAD\x93\xAE\x8D"
    "\xEC\x82\xB5\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";
// ◆ムービーの再生方式を変更できます。\n　ゲーム中、ムービーがうまく再生されない場合に変更して下さい。\n　※問題ない場合は
// 『 ＭＣＩ 命令 』 にして下さい。
constexpr char kMethodNote[] =
    "\x81\x9F\x83\x80\x81[\x83r\x81["
    "\x82\xCC\x8D\xC4\x90\xB6\x95\xFB\x8E\xAE\x82\xF0\x95\xCF\x8DX\x82\xC5\x82\xAB\x82\xDC\x82\xB7"
    "\x81"
    "B\n\x81@\x83Q\x81[\x83\x80\x92\x86\x81"
    "A\x83\x80\x81[\x83r\x81["
    "\x82\xAA\x82\xA4\x82\xDC\x82\xAD\x8D\xC4\x90\xB6\x82\xB3\x82\xEA\x82\xC8\x82\xA2\x8F\xEA\x8D"
    "\x87\x82\xC9\x95\xCF\x8DX\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B\n\x81@\x81\xA6\x96\xE2\x91\xE8\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD \x81w \x82l\x82"
    "b\x82h \x96\xBD\x97\xDF \x81x \x82\xC9\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
// 再生しない
constexpr char kNoPlayCaption[] = "\x8D\xC4\x90\xB6\x82\xB5\x82\xC8\x82\xA2";
// ムービー再生
constexpr char kMovieFailedCaption[] = "\x83\x80\x81[\x83r\x81[\x8D\xC4\x90\xB6";
// 前回、ムービーがうまく再生できなかった可能性があります。\n再生方式を変更して下さい。
constexpr char kMovieFailedText[] =
    "\x91O\x89\xF1\x81"
    "A\x83\x80\x81[\x83r\x81["
    "\x82\xAA\x82\xA4\x82\xDC\x82\xAD\x8D\xC4\x90\xB6\x82\xC5\x82\xAB\x82\xC8\x82\xA9\x82\xC1\x82"
    "\xBD\x89\xC2\x94\\\x90\xAB\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\n\x8D\xC4\x90\xB6\x95\xFB\x8E\xAE\x82\xF0\x95\xCF\x8DX\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82"
    "\xA2\x81"
    "B";
// 再生方法を変更する
constexpr char kChangeMethodCaption[] =
    "\x8D\xC4\x90\xB6\x95\xFB\x96@\x82\xF0\x95\xCF\x8DX\x82\xB7\x82\xE9";

// The format choice's frame and its two notes.
constexpr int kFormatGroupId = 20446;
// The notes have ids of their own, unlike the texts of the smaller dialogs, which use 0.
constexpr int kFormatNote1Id = 20447;
constexpr int kFormatNote2Id = 20448;

// Indexed by the sound format code, the same number that SoundFormatCode gives and
// SoundFormatOfCode takes, and that is added to kSoundFormatFirstId for the radio's id. Reordering
// the captions alone would make a radio select a format other than the one it names.
constexpr const char* kFormatCaptions[kSoundFormatCount] = {
    "11KHz  8bit", "11KHz 16bit", "22KHz  8bit", "22KHz 16bit",
    "44KHz  8bit", "44KHz 16bit", "48KHz  8bit", "48KHz 16bit"};

// An empty hook answers as the program's start values would.
int AskShell(int (*hook)(), int fallback) { return hook != nullptr ? hook() : fallback; }
// With an empty hook the player's choice is dropped without notice, so the dialogs still work when
// the shell has installed nothing.
void TellShell(void (*hook)(int), int value) {
  if (hook != nullptr) hook(value);
}

// Shortens the shared settings control; unless sameLine is given, a control starts a new line.
DialogControl Control(int id, DialogControlKind kind, const char* text, bool sameLine = false) {
  return SettingsControl(id, kind, text, sameLine);
}
// The group number ties radios together so that one of them is chosen at a time. The checked state
// travels in value, the same field Checked reads after the dialog has ended.
DialogControl Radio(int id, const char* text, int group, bool checked, bool sameLine) {
  DialogControl radio = Control(id, DialogControlKind::kRadio, text, sameLine);
  radio.group = group;
  radio.value = checked ? 1 : 0;
  return radio;
}

// A dialog of this file: centred, not closable, the focus on a button that Enter presses.
DialogSpec ButtonDialog(const char* caption, int focusButton) {
  // Since the dialog cannot be closed by other means, its result comes from one of its buttons,
  // and the callers can compare it with a button id.
  DialogSpec dialog;
  dialog.captionSjis = caption;
  dialog.closable = false;
  dialog.defaultButton = focusButton;
  dialog.focusId = focusButton;
  return dialog;
}

// Runs a dialog that its buttons end, each with its own id as the result; radios and boxes keep
// their values in the dialog.
int RunButtonDialog(DialogSpec& dialog) {
  // The spec is passed by pointer and changed while the dialog runs, so the caller's own object
  // holds the final radio values and the result afterwards.
  platform::RunModalDialog(&dialog, [](DialogSpec& d, const DialogEvent& event) {
    if (event.kind != DialogEventKind::kPressed) return;
    const DialogControl* control = platform::FindDialogControl(d, event.id);
    // Radios and check boxes can report a press as well; ending on those would close the dialog at
    // the player's first change of mind.
    if (control != nullptr && control->kind == DialogControlKind::kButton) {
      platform::EndDialog(d, event.id);
    }
  });
  return dialog.result;
}

// The ids stay the same whatever the second button is called, so callers can word it as cancel or
// as not playing. It stands on the same line as the confirm button.
void AddConfirmCancel(DialogSpec& dialog, const char* cancelCaption) {
  dialog.controls.push_back(
      Control(kDialogConfirmId, DialogControlKind::kButton, kSettingsConfirmCaption));
  dialog.controls.push_back(
      Control(kDialogCancelId, DialogControlKind::kButton, cancelCaption, true));
}

// ---- Dialog 341

bool Checked(DialogSpec& dialog, int id) { return SettingsFind(dialog, id).value != 0; }

// Builds the whole dialog from the current settings without changing any of them. Captions, values
// and the offered flags are three arrays with the order of kSystemOptionIds, so a new option has
// to go into the same place in all four.
DialogSpec SystemSettingsDialog(int formatIndex) {
  DialogSpec dialog = SettingsDialog(kSysComSystemSettings);
  const GameexeSystemTexts& texts = Gameexe.init.texts;
  const char* sysBtnHideCaption = Gameexe.windows.sysBtnHideStr.data();
  const char* captions[kSystemOptionCount] = {
      kMonoCursorCaption, texts.anime,        kShareCpuCaption,      texts.saveLoadMessage,
      kNoiseFixCaption,   kWheelReadsCaption, kClickSkipsDimCaption, kKeepVoiceCaption,
      kSkipUnreadCaption, sysBtnHideCaption};
  // The box means sharing the processor, which is priority 0, so the value is turned round: 0
  // checks the box and 1 clears it. Without the hook the priority counts as 1 and the box starts
  // clear.
  const int processPriority = AskShell(InterpreterShell.processPriority, 1);
  const int values[kSystemOptionCount] = {SystemSave.cursorSet,         SystemSave.noDimAnimation,
                                          processPriority == 0 ? 1 : 0, SystemSave.confirmSaveLoad,
                                          SystemSave.soundNoiseFix,     SystemSave.wheelDownReads,
                                          SystemSave.clickSkipsDim,     SystemSave.keepVoiceOnRead,
                                          SystemSave.skipUnread,        SystemSave.autoHideSysBtn};
  // The rows of what the game does not offer are left out.
  const bool offered[kSystemOptionCount] = {
      true,
      true,
      true,
      Gameexe.program.saveUse != 0 && texts.saveLoadMessage[0] != '\0',
      true,
      true,
      true,
      Gameexe.tables.sysComKoe != 0,
      Gameexe.program.readJumpSystemUse == 2,
      Gameexe.windows.sysBtnHideUse == 1 && sysBtnHideCaption[0] != '\0'};
  // A row that is not offered is hidden but still added with its current value.
  // SystemSettingsStore reads all the rows without asking which were visible, so a hidden option
  // is written back as it was; leaving the control out would break that lookup.
  for (int n = 0; n < kSystemOptionCount; ++n) {
    DialogControl box = Control(kSystemOptionIds[n], DialogControlKind::kCheck, captions[n]);
    // Any non-zero setting becomes 1, the one value that a checked box has.
    box.value = values[n] != 0 ? 1 : 0;
    box.visible = offered[n];
    dialog.controls.push_back(box);
  }

  // The frame holds what follows, up to the kGroupEnd entry after the two notes.
  DialogControl group = Control(kFormatGroupId, DialogControlKind::kGroupBox, kFormatGroupCaption);
  dialog.controls.push_back(group);
  // A recommended format outside 0 to 7 matches no radio, and then none gets the mark.
  const int recommended = Gameexe.program.soundDefault;
  for (int n = 0; n < kSoundFormatCount; ++n) {
    std::string caption = kFormatCaptions[n];
    if (n == recommended) {
      // The longest caption has 11 characters and the mark adds 7 bytes, so 64 leaves ample room.
      char text[64];
      FormatString(text, kRecommendedFormat, kFormatCaptions[n]);
      caption = text;
    }
    // Two rows of four.
    dialog.controls.push_back(
        Radio(kSoundFormatFirstId + n, caption.c_str(), 1, n == formatIndex, n % 4 != 0));
  }
  dialog.controls.push_back(Control(kFormatNote1Id, DialogControlKind::kStatic, kFormatNote1));
  dialog.controls.push_back(Control(kFormatNote2Id, DialogControlKind::kStatic, kFormatNote2));
  // Closes the frame opened above; without it the buttons that follow would fall inside the sound
  // format group.
  dialog.controls.push_back(Control(0, DialogControlKind::kGroupEnd, ""));

  // Without MMX the movie button stands where the MMX button would.
  DialogControl mmx = Control(kSystemMmxButtonId, DialogControlKind::kPushButton, kMmxCaption);
  mmx.visible = Gameexe.program.mmxEnable != 0;
  DialogControl movie = Control(kSystemMovieButtonId, DialogControlKind::kPushButton,
                                kMovieButtonCaption, mmx.visible);
  // Without the hook the answer is 0 and the button stays hidden, as for a game that has no
  // movies.
  movie.visible = AskShell(SysMenuShell.movieFolderExists, 0) != 0;
  dialog.controls.push_back(mmx);
  dialog.controls.push_back(movie);
  AddSettingsOk(dialog, false);
  return dialog;
}

// The format radio checked, or fallback when none is.
int CheckedFormat(DialogSpec& dialog, int fallback) {
  // Radio n stands for format code n, so the loop index is itself the answer.
  for (int n = 0; n < kSoundFormatCount; ++n) {
    if (Checked(dialog, kSoundFormatFirstId + n)) return n;
  }
  return fallback;
}

// Runs after OK only. The values come from the dialog's controls, the hidden ones included, and
// initialIndex is the sound format from before the dialog opened.
void SystemSettingsStore(DialogSpec& dialog, int initialIndex) {
  SystemSave.cursorSet = Checked(dialog, kMonoCursorId);
  SystemSave.noDimAnimation = Checked(dialog, kNoDimAnimationId);
  // The reverse of the mapping used when the box was filled: checked asks for priority 0, clear
  // for priority 1.
  TellShell(InterpreterShell.chooseProcessPriority, Checked(dialog, kShareCpuId) ? 0 : 1);
  SystemSave.confirmSaveLoad = Checked(dialog, kConfirmSaveLoadId);
  SystemSave.soundNoiseFix = Checked(dialog, kNoiseFixId);
  // The sound code reads its own flag and not the saved setting, so both must be set for the
  // change to work in this session and be kept.
  DsKeepPrimary = SystemSave.soundNoiseFix;
  // Entries 5 and 6 of the id table are the wheel option and the click option, the same places
  // they have in the caption and value arrays; moving a row there means changing these two
  // indices.
  SystemSave.wheelDownReads = Checked(dialog, kSystemOptionIds[5]);
  SystemSave.clickSkipsDim = Checked(dialog, kSystemOptionIds[6]);
  SystemSave.keepVoiceOnRead = Checked(dialog, kKeepVoiceId);
  SystemSave.skipUnread = Checked(dialog, kSkipUnreadId);
  // The setting for unread text may just have changed, so the skip inputs are marked as changed.
  // The mark is set even when the player left that box alone.
  SkipInputsChanged = 1;
  SystemSave.autoHideSysBtn = Checked(dialog, kAutoHideSysBtnId);
  // The same format again would reset the device for nothing.
  const int formatIndex = CheckedFormat(dialog, initialIndex);
  // When no radio is checked, CheckedFormat hands back initialIndex, so that case leaves the
  // output as it is too.
  if (formatIndex != initialIndex) SetSoundOutputFormat(SoundFormatOfCode(formatIndex));
}

// ---- Dialogs 350 and 352

// The player's choice between on and off, starting from current (a value other than 0 and 1
// counts as invalidAs); cancel answers -1.
int OnOffDlgRun(const char* caption, const char* text, const char* moreText, int current,
                int invalidAs) {
  // One of the two radios is always checked at the start, even for a damaged setting: a stored 5
  // shows as on when invalidAs is 1 and as off when it is 0.
  const int shown = current == 0 || current == 1 ? current : invalidAs;
  DialogSpec dialog = ButtonDialog(caption, kDialogConfirmId);
  dialog.controls.push_back(Radio(kOnOffOnId, kOnCaption, 1, shown == 1, false));
  dialog.controls.push_back(Radio(kOnOffOffId, kOffCaption, 1, shown == 0, true));
  dialog.controls.push_back(Control(0, DialogControlKind::kStatic, text));
  if (moreText != nullptr)
    dialog.controls.push_back(Control(0, DialogControlKind::kStatic, moreText));
  AddConfirmCancel(dialog, kSettingsCancelCaption);
  // Everything but the confirm button counts as a refusal. The -1 lies outside the two settings,
  // so callers can tell it from a chosen off, which is 0.
  if (RunButtonDialog(dialog) != kDialogConfirmId) return -1;
  return Checked(dialog, kOnOffOnId) ? 1 : 0;
}

}  // namespace

// The sound format is read once, before the dialog opens, and serves twice: to check the matching
// radio and later to tell whether the player picked another one.
void SystemSettingsDlgShow() {
  const int initialIndex = SoundFormatCode(SoundOutputFormat);
  DialogSpec dialog = SystemSettingsDialog(initialIndex);
  const bool ok = RunSettingsDialog(dialog, [](DialogSpec&, const DialogEvent& event) {
    if (event.kind != DialogEventKind::kPressed) return;
    // Both act at once, whatever becomes of this dialog.
    if (event.id == kSystemMmxButtonId) MmxDlgShow();
    // Mode 0, because no movie is waiting to be played here and the second button is a plain
    // cancel.
    if (event.id == kSystemMovieButtonId) MovieMethodDlgShow(0);
  });
  // Without OK the spec is simply dropped, and the options in it leave no trace.
  if (ok) SystemSettingsStore(dialog, initialIndex);
}

// An unreadable or invalid MMX setting counts as on. The return value is 0 in either case, so it
// does not tell a caller whether anything was changed.
int MmxDlgShow() {
  const int use = OnOffDlgRun(kMmxCaption, kMmxText, nullptr, AskShell(SysMenuShell.mmxUse, 1), 1);
  // Cancel gives -1 and skips the store, so the setting is not even rewritten with its old value.
  if (use >= 0) TellShell(SysMenuShell.setMmxUse, use);
  return 0;
}

// Works like the MMX dialog but adds the list of requirements, and an invalid setting shows as off
// here. The fallback of 1 applies only when the hook is empty.
int D3dDlgShow() {
  const int use = OnOffDlgRun(kD3dSettingsCaption, kD3dText, kD3dRequirements,
                              AskShell(SysMenuShell.d3dUse, 1), 0);
  if (use >= 0) TellShell(SysMenuShell.setD3dUse, use);
  return 0;
}

// askMode is non-zero when a movie is about to play: the second button then reads as not playing
// and the answer is 1. With 0 it is a plain cancel and the answer is 0. Confirming stores the
// method and answers 0 in both modes.
int MovieMethodDlgShow(int askMode) {
  int method = AskShell(SysMenuShell.moviePlayType, 0);
  // A method outside 0 to 2 would leave the three radios unchecked, so it is replaced by 0, the
  // MCI entry.
  if (method < 0 || method > 2) method = 0;
  DialogSpec dialog = ButtonDialog(kMovieMethodCaption, kDialogConfirmId);
  // The position is the method number that the hook stores, and it matches kMovieMethodIds; both
  // orders have to change together.
  const char* captions[3] = {kMciCaption, kDshowCaption, kWmpCaption};
  for (int n = 0; n < 3; ++n) {
    dialog.controls.push_back(Radio(kMovieMethodIds[n], captions[n], 1, n == method, false));
  }
  for (const char* note : {kDshowNote, kWmpNote, kMethodNote}) {
    dialog.controls.push_back(Control(0, DialogControlKind::kStatic, note));
  }
  AddConfirmCancel(dialog, askMode != 0 ? kNoPlayCaption : kSettingsCancelCaption);
  const int pressed = RunButtonDialog(dialog);
  if (pressed == kDialogConfirmId) {
    // Should no radio be checked, method keeps the value shown at the start and that one is stored
    // again.
    for (int n = 0; n < 3; ++n) {
      if (Checked(dialog, kMovieMethodIds[n])) method = n;
    }
    // The choice goes to the shell as soon as it is confirmed, before the function returns, so a
    // caller that plays a movie next finds it in place.
    TellShell(SysMenuShell.setMoviePlayType, method);
    return 0;
  }
  return askMode != 0 ? 1 : 0;
}

// Asks whether to change the method or leave the movie out: 0 for changing, 1 for not playing. It
// changes no setting itself, so on 0 the caller has to open the method dialog.
int MovieFailedDlgShow() {
  // The focus is on the button that does not play, so pressing Enter without reading skips the
  // movie.
  DialogSpec dialog = ButtonDialog(kMovieFailedCaption, kDialogCancelId);
  dialog.controls.push_back(Control(0, DialogControlKind::kStatic, kMovieFailedText));
  // The buttons are added by hand because the first has its own caption, while AddConfirmCancel
  // fixes the confirm text. The ids are the usual two, which lets the result be read in the same
  // way.
  dialog.controls.push_back(
      Control(kDialogConfirmId, DialogControlKind::kButton, kChangeMethodCaption));
  dialog.controls.push_back(
      Control(kDialogCancelId, DialogControlKind::kButton, kNoPlayCaption, true));
  return RunButtonDialog(dialog) == kDialogConfirmId ? 0 : 1;
}

}  // namespace sf
