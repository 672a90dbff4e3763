/*
 * Chooses at start-up between CD audio and sound files for the music, and writes the reasons to
 * the debug messages. The steps hand their results on through BgmStartUp and through marks in the
 * track tables. Comparing names, looking for a disc, checking which folders lie on its drive and
 * resolving the files must all come before DecideBgmCdPlay, which weighs them and may ask the
 * player. SettleBgmSource then turns that into the saved source, and ReportBgmErrors reads the
 * saved source, so it belongs after it.
 */
#include "shell/bgm_tracks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/bgm.h"
#include "audio/cd_audio.h"
#include "audio/ds_channels.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/ui.h"
#include "shell/setup_info.h"

namespace sf {

namespace {

// Positions from here up are not sample frames and stay as they are.
constexpr int kFramePositionLimit = 90000000;
// Index of the system command with which the player switches the music source; its state decides
// whether a saved choice can count.
constexpr int kSysComBgmSource = 11;

// "ＢＧＭはＣＤ-ＤＡです。"
constexpr char kCdaText[] =
    "\x82\x61\x82\x66\x82l\x82\xcd\x82\x62\x82\x63-\x82\x63\x82`\x82\xc5\x82\xb7\x81\x42";
// "ＣＤＤＡの登録しかありません。"
constexpr char kCdOnlyComment[] =
    "\x82\x62\x82\x63\x82\x63\x82`\x82\xcc\x93o\x98^\x82\xb5\x82\xa9\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
// "ＢＧＭはＤｉｒｅｃｔＳｏｕｎｄが自動選択されました。"
constexpr char kDsAutoText[] =
    "\x82\x61\x82\x66\x82l\x82\xcd\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82r\x82"
    "\x8f\x82\x95\x82\x8e\x82\x84\x82\xaa\x8e\xa9\x93\xae\x91I\x91\xf0\x82\xb3\x82\xea\x82"
    "\xdc\x82\xb5\x82\xbd\x81\x42";
// "セーブされていたＢＧＭのユーザー選択はＣＤＤＡでしたが、ＣＤに音楽トラックが見つからないので
// DirectSound に切り替えました。"
constexpr char kDsAutoComment[] =
    "\x83Z\x81[\x83u\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xbd\x82\x61\x82\x66\x82l\x82\xcc\x83"
    "\x86\x81[\x83U\x81[\x91I\x91\xf0\x82\xcd\x82\x62\x82\x63\x82\x63\x82`\x82\xc5\x82\xb5"
    "\x82\xbd\x82\xaa\x81\x41\x82\x62\x82\x63\x82\xc9\x89\xb9\x8ay\x83g\x83\x89\x83\x62\x83N"
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe7\x82\xc8\x82\xa2\x82\xcc\x82\xc5 DirectSound "
    "\x82\xc9\x90\xd8\x82\xe8\x91\xd6\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// "ＢＧＭはＤｉｒｅｃｔＳｏｕｎｄです。"
constexpr char kDsText[] =
    "\x82\x61\x82\x66\x82l\x82\xcd\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82r\x82"
    "\x8f\x82\x95\x82\x8e\x82\x84\x82\xc5\x82\xb7\x81\x42";
// "DirectSoundの登録しかありません。"
constexpr char kDsOnlyComment[] =
    "DirectSound\x82\xcc\x93o\x98^\x82\xb5\x82\xa9\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
    "\x81\x42";
// "　　ＢＧＭのユーザー選択はできません。"
constexpr char kNoChoiceNote[] =
    "\x81@\x81@\x82\x61\x82\x66\x82l\x82\xcc\x83\x86\x81[\x83U\x81[\x91I\x91\xf0\x82\xcd\x82"
    "\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "ＢＧＭはＣＤ-ＤＡが自動選択されました。"
constexpr char kCdAutoText[] =
    "\x82\x61\x82\x66\x82l\x82\xcd\x82\x62\x82\x63-\x82\x63\x82`\x82\xaa\x8e\xa9\x93\xae\x91I"
    "\x91\xf0\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// "ＢＧＭの設定で登録された DirectSound
// のファイルが１つ以上見つからず、ＣＤに音楽トラックが見つかったので、ＣＤＤＡに切り替えました。"
constexpr char kCdAutoComment[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x90\xdd\x92\xe8\x82\xc5\x93o\x98^\x82\xb3\x82\xea\x82\xbd "
    "DirectSound \x82\xcc\x83t\x83@\x83\x43\x83\x8b\x82\xaa\x82P\x82\xc2\x88\xc8\x8f\xe3\x8c"
    "\xa9\x82\xc2\x82\xa9\x82\xe7\x82\xb8\x81\x41\x82\x62\x82\x63\x82\xc9\x89\xb9\x8ay\x83g"
    "\x83\x89\x83\x62\x83N\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xc1\x82\xbd\x82\xcc\x82\xc5"
    "\x81\x41\x82\x62\x82\x63\x82\x63\x82`\x82\xc9\x90\xd8\x82\xe8\x91\xd6\x82\xa6\x82\xdc"
    "\x82\xb5\x82\xbd\x81\x42";
// "同じ登録名があるにも関わらず、ＢＧＭのユーザー選択がない、またはできないので、Gameexe.ini の
// #BGM_MODE の設定に戻しました。"
constexpr char kModeComment[] =
    "\x93\xaf\x82\xb6\x93o\x98^\x96\xbc\x82\xaa\x82\xa0\x82\xe9\x82\xc9\x82\xe0\x8a\xd6\x82"
    "\xed\x82\xe7\x82\xb8\x81\x41\x82\x61\x82\x66\x82l\x82\xcc\x83\x86\x81[\x83U\x81[\x91I"
    "\x91\xf0\x82\xaa\x82\xc8\x82\xa2\x81\x41\x82\xdc\x82\xbd\x82\xcd\x82\xc5\x82\xab\x82\xc8"
    "\x82\xa2\x82\xcc\x82\xc5\x81\x41Gameexe.ini \x82\xcc #BGM_MODE \x82\xcc\x90\xdd\x92\xe8"
    "\x82\xc9\x96\xdf\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// "セーブされていたユーザーの選択は、ＣＤ-ＤＡでした。"
constexpr char kSavedCdComment[] =
    "\x83Z\x81[\x83u\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xbd\x83\x86\x81[\x83U\x81[\x82\xcc"
    "\x91I\x91\xf0\x82\xcd\x81\x41\x82\x62\x82\x63-\x82\x63\x82`\x82\xc5\x82\xb5\x82\xbd\x81"
    "\x42";
// "セーブされていたユーザーの選択は、DirectSoundでした。"
constexpr char kSavedDsComment[] =
    "\x83Z\x81[\x83u\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xbd\x83\x86\x81[\x83U\x81[\x82\xcc"
    "\x91I\x91\xf0\x82\xcd\x81\x41\x44irectSound\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "ＢＧＭをＣＤ-ＤＡで再生しますか？"
constexpr char kAskText[] =
    "\x82\x61\x82\x66\x82l\x82\xf0\x82\x62\x82\x63-\x82\x63\x82`\x82\xc5\x8d\xc4\x90\xb6\x82"
    "\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// "%s ＢＧＭの選択"
constexpr char kAskCaption[] = "%s \x82\x61\x82\x66\x82l\x82\xcc\x91I\x91\xf0";

// "ＣＤＤＡ用のドライブは %c : です。"
constexpr char kCdDriveText[] =
    "\x82\x62\x82\x63\x82\x63\x82`\x97p\x82\xcc\x83h\x83\x89\x83\x43\x83u\x82\xcd %c : \x82"
    "\xc5\x82\xb7\x81\x42";
// "音楽トラックが%!dトラックあります。"
constexpr char kCdTracksComment[] =
    "\x89\xb9\x8ay\x83g\x83\x89\x83\x62\x83N\x82\xaa%!d\x83g\x83\x89\x83\x62\x83N\x82\xa0\x82"
    "\xe8\x82\xdc\x82\xb7\x81\x42";
// "ＣＤＤＡ用のドライブが見つかりませんでした。"
constexpr char kNoCdDriveText[] =
    "\x82\x62\x82\x63\x82\x63\x82`\x97p\x82\xcc\x83h\x83\x89\x83\x43\x83u\x82\xaa\x8c\xa9\x82"
    "\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "※ＣＤＤＡは再生できません。"
constexpr char kNoCdDriveComment[] =
    "\x81\xa6\x82\x62\x82\x63\x82\x63\x82`\x82\xcd\x8d\xc4\x90\xb6\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
// "ＢＧＭのDirectSound登録が%!d個あります。"
constexpr char kDsCountText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x44irectSound\x93o\x98^\x82\xaa%!d\x8c\xc2\x82\xa0\x82\xe8"
    "\x82\xdc\x82\xb7\x81\x42";
// "ＢＧＭのDirectSound登録がありません。"
constexpr char kNoDsText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x44irectSound\x93o\x98^\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
// "ＢＧＭのDirectSoundの登録ファイルが１つ以上見つかりませんでした。"
constexpr char kDsMissingText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x44irectSound\x82\xcc\x93o\x98^\x83t\x83@\x83\x43\x83\x8b"
    "\x82\xaa\x82P\x82\xc2\x88\xc8\x8f\xe3\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// "ＢＧＭのＣＤＤＡ登録が%!d個あります。"
constexpr char kCdCountText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x82\x62\x82\x63\x82\x63\x82`\x93o\x98^\x82\xaa%!d\x8c\xc2"
    "\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
// "ＢＧＭのＣＤＤＡ登録がありません。"
constexpr char kNoCdText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x82\x62\x82\x63\x82\x63\x82`\x93o\x98^\x82\xaa\x82\xa0\x82"
    "\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "　　すべて同じ登録名です。"
constexpr char kAllSharedText[] =
    "\x81@\x81@\x82\xb7\x82\xd7\x82\xc4\x93\xaf\x82\xb6\x93o\x98^\x96\xbc\x82\xc5\x82\xb7\x81"
    "\x42";
// "　　ＣＤＤＡのみの登録が１つ以上あります。"
constexpr char kCdOnlyText[] =
    "\x81@\x81@\x82\x62\x82\x63\x82\x63\x82`\x82\xcc\x82\xdd\x82\xcc\x93o\x98^\x82\xaa\x82P"
    "\x82\xc2\x88\xc8\x8f\xe3\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
// "※ＣＤＤＡを使用するゲームと認識しました。"
constexpr char kCdGameComment[] =
    "\x81\xa6\x82\x62\x82\x63\x82\x63\x82`\x82\xf0\x8eg\x97p\x82\xb7\x82\xe9\x83Q\x81[\x83"
    "\x80\x82\xc6\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// "　　DirectSoundのみの登録が１つ以上あります。"
constexpr char kDsOnlyText[] =
    "\x81@\x81@DirectSound\x82\xcc\x82\xdd\x82\xcc\x93o\x98^\x82\xaa\x82P\x82\xc2\x88\xc8\x8f"
    "\xe3\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
// "　　すべて違う登録名です。"
constexpr char kNoneSharedText[] =
    "\x81@\x81@\x82\xb7\x82\xd7\x82\xc4\x88\xe1\x82\xa4\x93o\x98^\x96\xbc\x82\xc5\x82\xb7\x81"
    "\x42";
// "「セットアップが必要」とされているデータの中で、セットアップされていないものがあります。"
constexpr char kSetupMissingText[] =
    "\x81u\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xaa\x95K\x97v\x81v\x82\xc6\x82\xb3\x82"
    "\xea\x82\xc4\x82\xa2\x82\xe9\x83\x66\x81[\x83^\x82\xcc\x92\x86\x82\xc5\x81\x41\x83Z\x83"
    "\x62\x83g\x83\x41\x83\x62\x83v\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x82\xe0"
    "\x82\xcc\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
// "「セットアップが必要」とされているデータは、すべてセットアップされている。もしくは、ＨＤＤから起動している。"
constexpr char kSetupDoneText[] =
    "\x81u\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xaa\x95K\x97v\x81v\x82\xc6\x82\xb3\x82"
    "\xea\x82\xc4\x82\xa2\x82\xe9\x83\x66\x81[\x83^\x82\xcd\x81\x41\x82\xb7\x82\xd7\x82\xc4"
    "\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x81\x42"
    "\x82\xe0\x82\xb5\x82\xad\x82\xcd\x81\x41\x82g\x82\x63\x82\x63\x82\xa9\x82\xe7\x8bN\x93"
    "\xae\x82\xb5\x82\xc4\x82\xa2\x82\xe9\x81\x42";
// "Gameexe.ini ■セットアップの必要性の有無"
constexpr char kSetupComment[] =
    "Gameexe.ini \x81\xa1\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xcc\x95K\x97v\x90\xab"
    "\x82\xcc\x97L\x96\xb3";
// "同じ登録名があるにも関わらず、システムコマンドメニューの「ＢＧＭ設定」は使用不可（または、選択不可）となっています。"
constexpr char kSourceItemOffText[] =
    "\x93\xaf\x82\xb6\x93o\x98^\x96\xbc\x82\xaa\x82\xa0\x82\xe9\x82\xc9\x82\xe0\x8a\xd6\x82"
    "\xed\x82\xe7\x82\xb8\x81\x41\x83V\x83X\x83\x65\x83\x80\x83R\x83}\x83\x93\x83h\x83\x81"
    "\x83j\x83\x85\x81[\x82\xcc\x81u\x82\x61\x82\x66\x82l\x90\xdd\x92\xe8\x81v\x82\xcd\x8eg"
    "\x97p\x95s\x89\xc2\x81i\x82\xdc\x82\xbd\x82\xcd\x81\x41\x91I\x91\xf0\x95s\x89\xc2\x81j"
    "\x82\xc6\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42";
// "システムコマンドメニューの「ＢＧＭ設定」は使用可にも関わらず、同じ登録名が１つもありません。"
constexpr char kSourceItemUselessText[] =
    "\x83V\x83X\x83\x65\x83\x80\x83R\x83}\x83\x93\x83h\x83\x81\x83j\x83\x85\x81[\x82\xcc\x81u"
    "\x82\x61\x82\x66\x82l\x90\xdd\x92\xe8\x81v\x82\xcd\x8eg\x97p\x89\xc2\x82\xc9\x82\xe0\x8a"
    "\xd6\x82\xed\x82\xe7\x82\xb8\x81\x41\x93\xaf\x82\xb6\x93o\x98^\x96\xbc\x82\xaa\x82P\x82"
    "\xc2\x82\xe0\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "ＢＧＭのユーザー選択が可能です。"
constexpr char kChoiceText[] =
    "\x82\x61\x82\x66\x82l\x82\xcc\x83\x86\x81[\x83U\x81[\x91I\x91\xf0\x82\xaa\x89\xc2\x94"
    "\x5c\x82\xc5\x82\xb7\x81\x42";
// "システムコマンドメニューに「ＢＧＭ設定」項目が追加されました。"
constexpr char kChoiceComment[] =
    "\x83V\x83X\x83\x65\x83\x80\x83R\x83}\x83\x93\x83h\x83\x81\x83j\x83\x85\x81[\x82\xc9\x81u"
    "\x82\x61\x82\x66\x82l\x90\xdd\x92\xe8\x81v\x8d\x80\x96\xda\x82\xaa\x92\xc7\x89\xc1\x82"
    "\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// "■ＥＲＲ：セットアップの必要性があるデータがＣＤＤＡ用のドライブにあります。"
constexpr char kDataOnCdText[] =
    "\x81\xa1\x82\x64\x82q\x82q\x81\x46\x83Z\x83\x62\x83g\x83\x41\x83\x62\x83v\x82\xcc\x95K"
    "\x97v\x90\xab\x82\xaa\x82\xa0\x82\xe9\x83\x66\x81[\x83^\x82\xaa\x82\x62\x82\x63\x82\x63"
    "\x82`\x97p\x82\xcc\x83h\x83\x89\x83\x43\x83u\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "\x42";
// "※ＢＧＭはＣＤＤＡです。再生中にデータアクセスした場合、音飛びするのでＣＤＤＡは再生しません"
constexpr char kDataOnCdFromCdComment[] =
    "\x81\xa6\x82\x61\x82\x66\x82l\x82\xcd\x82\x62\x82\x63\x82\x63\x82`\x82\xc5\x82\xb7\x81"
    "\x42\x8d\xc4\x90\xb6\x92\x86\x82\xc9\x83\x66\x81[\x83^\x83\x41\x83N\x83Z\x83X\x82\xb5"
    "\x82\xbd\x8f\xea\x8d\x87\x81\x41\x89\xb9\x94\xf2\x82\xd1\x82\xb7\x82\xe9\x82\xcc\x82\xc5"
    "\x82\x62\x82\x63\x82\x63\x82`\x82\xcd\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1";
// "※ＣＤＤＡにしか登録されていないＢＧＭがあります。再生中にデータアクセスした場合、音飛びするのでＣＤＤＡは再生しません。"
constexpr char kDataOnCdCdOnlyComment[] =
    "\x81\xa6\x82\x62\x82\x63\x82\x63\x82`\x82\xc9\x82\xb5\x82\xa9\x93o\x98^\x82\xb3\x82\xea"
    "\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x82\x61\x82\x66\x82l\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb7\x81\x42\x8d\xc4\x90\xb6\x92\x86\x82\xc9\x83\x66\x81[\x83^\x83\x41\x83N\x83Z\x83"
    "X\x82\xb5\x82\xbd\x8f\xea\x8d\x87\x81\x41\x89\xb9\x94\xf2\x82\xd1\x82\xb7\x82\xe9\x82"
    "\xcc\x82\xc5\x82\x62\x82\x63\x82\x63\x82`\x82\xcd\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82"
    "\xb9\x82\xf1\x81\x42";

// Sends an ordinary note; the comment may be null. Real errors bypass this and call DebugMsgReport
// with the error kind, as ReportBgmErrors does.
void Report(const char* message, const char* comment) {
  DebugMsgReport(message, comment, kDebugMsgNote, kDebugMsgNoCategory);
}

// A negative count becomes 0 and one above the limit is cut to it. The loops over the tables and
// the tests for an empty table go through these two functions, so they agree on the same range.
int DsCount() { return std::clamp(Gameexe.tables.dsTrackCount, 0, kTrackCountLimit); }
int CdCount() { return std::clamp(Gameexe.tables.cdTrackCount, 0, kTrackCountLimit); }

// Exactly 1 counts as usable; a state of 0 or of any other value does not.
bool SourceCommandUsable() { return Gameexe.tables.sysComItem[kSysComBgmSource].state == 1; }

// What the music code needs of the results: CD audio may be used only when no data it would
// compete with lies on the drive and the player did not turn it down.
void PublishCdAvailability() {
  // An answer of 0 means no only if the question was put; without a question it is ignored. So
  // data on the drive or a refusal gives 0, while no question and free data give 1. Whether a disc
  // was found is not part of this, and is published separately as present.
  BgmCd.usable =
      BgmStartUp.cdDataFree != 0 && !(BgmStartUp.cdAsked != 0 && BgmStartUp.cdAnswer == 0) ? 1 : 0;
  BgmCd.present = BgmStartUp.cdAudioFound;
  BgmCd.bgmFolderOnCd = SetupInfo.folderOnCdDrive[kSetupBgm];
}

}  // namespace

// Each result field is written by one step and only read by the others, so a wrong value can be
// traced to a single function.
BgmStartUpRecord BgmStartUp;

// Compares both tables by name and marks the entries without a partner. With CD tracks A and B and
// file tracks A and C, A sets trackNameShared, B gets cdOnly and C gets dsOnly, and all three
// summary flags end up 1.
void CheckBgmTrackNames() {
  BgmStartUpRecord& r = BgmStartUp;
  r.trackNameShared = r.cdOnlyExists = r.dsOnlyExists = 0;
  // With one table empty there is nothing to compare: the flags stay 0 and no entry is marked. A
  // game with CD tracks alone thus has cdOnlyExists 0, and later steps must test the counts as
  // well.
  if (DsCount() == 0 || CdCount() == 0) return;
  GameexeTableConfig& tables = Gameexe.tables;
  for (int c = 0; c < CdCount(); ++c) {
    bool matched = false;
    for (int d = 0; d < DsCount(); ++d) {
      if (StrCompare(tables.cdTrackTable[c].name, tables.dsTrackTable[d].name) == 0) matched = true;
    }
    if (matched) {
      r.trackNameShared = 1;
    } else {
      tables.cdTrackTable[c].cdOnly = 1;
      r.cdOnlyExists = 1;
    }
  }
  // The first pass can't see file tracks that no CD track names, so the tables are walked again
  // the other way round. A shared name was already noted there, so only the unmatched ones matter
  // now.
  for (int d = 0; d < DsCount(); ++d) {
    bool matched = false;
    for (int c = 0; c < CdCount(); ++c) {
      if (StrCompare(tables.dsTrackTable[d].name, tables.cdTrackTable[c].name) == 0) matched = true;
    }
    if (!matched) {
      tables.dsTrackTable[d].dsOnly = 1;
      r.dsOnlyExists = 1;
    }
  }
}

void DetectCdAudio() {
  BgmStartUpRecord& r = BgmStartUp;
  r.cdAudioFound = 0;
  // A game without CD registrations leaves the drives alone altogether.
  if (CdCount() == 0) return;
  // Only a drive already chosen keeps the search off; with none chosen, the drives are searched,
  // or a disc could never be found outside debug mode.
  int drive = -1;
  SetCdNoSearch(CdAudioDriveIndex() >= 0 ? 1 : 0);
  r.cdAudioTrackCount = GetCdAudioTrackCount(&drive);
  // Both are needed: a drive whose disc has no music tracks does not count as found.
  if (drive >= 0 && r.cdAudioTrackCount > 0) {
    r.cdAudioFound = 1;
  } else if (DebugModeFlag != 0) {
    // Debug mode gets a second try with the search switched on, even if a drive had been chosen,
    // so a disc in another drive can still turn up.
    SetCdNoSearch(0);
    r.cdAudioTrackCount = GetCdAudioTrackCount(&drive);
    if (drive >= 0 && r.cdAudioTrackCount > 0) r.cdAudioFound = 1;
  }
  // Comes after both tries, whether or not a disc was found, so that it can't get in the way of
  // the search above.
  SetCdDriveFixed(1);
}

// Flags the set-up folders that lie on the CD audio drive, then works out whether the disc is free
// to play music. Without a drive the first part is skipped and the flags stay as they were.
void MarkFoldersOnCdDrive() {
  const int drive = CdAudioDriveIndex();
  if (drive >= 0) {
    // Drive 0 is A, so drive 3 gives the letter D.
    const char letter = static_cast<char>('A' + drive);
    for (int f = 0; f < kSetupFolderCount; ++f) {
      // The base folder table must list these folders from the save slot on in the same order as
      // the set-up folder indexes, or a flag would land on the wrong folder.
      const char* path = BaseFolderTable[kBaseSlotSave + f];
      // Adding 32 gives the lower-case letter in ASCII, so both D: and d: match. A relative or
      // network path has no drive letter in front and never matches.
      if (SetupInfo.setupFolderPresent[f] != 0 && (path[0] == letter || path[0] == letter + 32) &&
          path[1] == ':') {
        SetupInfo.folderOnCdDrive[f] = 1;
      }
    }
  }
  const GameexeProgramConfig& p = Gameexe.program;
  // Indexed like folderOnCdDrive, so the order must follow the folder indexes. The first entry is
  // 0 and the loop below starts at kSetupDat: the save folder has no say.
  const int need[kSetupFolderCount] = {0, p.cddaDatSetupNeed, p.cddaBgmSetupNeed,
                                       p.cddaKoeSetupNeed, p.cddaMovSetupNeed};
  // Reading data from a disc while it plays makes the music skip. One folder that needs setting up
  // but still lies on the CD drive is therefore enough to clear this; a folder there without that
  // need does no harm.
  BgmStartUp.cdDataFree = 1;
  for (int f = kSetupDat; f < kSetupFolderCount; ++f) {
    if (need[f] != 0 && SetupInfo.folderOnCdDrive[f] != 0) BgmStartUp.cdDataFree = 0;
  }
}

// Looks up every registered file and turns its positions from sample frames into bytes, in place.
// It must run once per loaded table, since a second run would multiply the positions again, and
// after CheckBgmTrackNames, whose dsOnly marks the last loop reads.
void ResolveDsTrackFiles() {
  BgmStartUpRecord& r = BgmStartUp;
  r.fileMissing = 0;
  for (int d = 0; d < DsCount(); ++d) {
    DsTrackEntry& entry = Gameexe.tables.dsTrackTable[d];
    int kind = kPcmRaw;
    const int where = FindBgmFile(entry.fileName, 1, &kind);
    if (where == 2) continue;  // an mp3 is positioned in seconds by the media player
    if (where == 0) {
      // Marked on the entry and in the summary: the last loop needs to know which track is
      // missing, DecideBgmCdPlay only that one is.
      entry.fileMissing = 1;
      r.fileMissing = 1;
      continue;
    }
    DsChannelFormat format;
    // If the format can't be read, the positions are left in frames and the file is not counted as
    // missing.
    if (ReadBgmFileFormat(0, entry.fileName, kind, where == 3 ? 1 : 0, &format) == 0) continue;
    // Bytes per sample frame: 2 channels of 16 bits make 4, so position 44100 becomes 176400.
    const int block = format.channels * (format.bits / 8);
    // A block of 0, from no channels or fewer than 8 bits, would wipe out every position.
    if (block == 0) continue;
    for (int32_t& position : entry.position) {
      // Values below the limit still fit 32 bits after the multiplication for blocks of up to 23
      // bytes; at 4 bytes the largest is 359999996.
      if (position < kFramePositionLimit) position *= block;
    }
  }
  r.dsOnlyMissing = 0;
  // Singles out missing files that have no CD track of the same name to stand in for them.
  for (int d = 0; d < DsCount(); ++d) {
    const DsTrackEntry& entry = Gameexe.tables.dsTrackTable[d];
    if (entry.fileMissing != 0 && entry.dsOnly != 0) r.dsOnlyMissing = 1;
  }
}

// Grades how far CD audio can serve, from 0 to 3, and asks the player when both sources would do.
// It needs the results of all the earlier steps and publishes the outcome for the music code.
void DecideBgmCdPlay() {
  BgmStartUpRecord& r = BgmStartUp;
  r.cdChoice = 0;
  // CD audio has to be present and undisturbed, and must share a name with the files or be the
  // only kind registered. Otherwise the grade stays 0. From there, 1 means that a registered file
  // is missing, 2 that none is, and 3 that the player can also switch the source by command.
  if (r.cdAudioFound != 0 && r.cdDataFree != 0 && (r.trackNameShared != 0 || DsCount() == 0)) {
    r.cdChoice = 1;
    if (r.fileMissing == 0) {
      r.cdChoice = 2;
      if (SourceCommandUsable()) r.cdChoice = 3;
    }
  }
  r.cdAsked = r.cdAnswer = 0;
  // Asked only when names are shared and no file is missing, so a game with CD tracks alone gets
  // no question. These conditions imply a grade of 2 or 3.
  if (r.cdAudioFound != 0 && r.cdDataFree != 0 && r.trackNameShared != 0 && r.fileMissing == 0) {
    r.cdAsked = 1;
    // The format adds a space and six two-byte characters, 13 bytes, to the program's caption; the
    // 32 spare bytes hold them and the terminator.
    char caption[sizeof Gameexe.program.caption + 32];
    std::snprintf(caption, sizeof caption, kAskCaption, Gameexe.program.caption);
    if (platform::ShowMessageBox(platform::MessageBoxOwner::kNone, kAskText, caption,
                                 platform::MessageBoxKind::kYesNo) ==
        platform::MessageBoxAnswer::kYes) {
      // Yes goes into the configuration and the save at once. No changes neither here;
      // SettleBgmSource then writes the 0 into the save.
      r.cdAnswer = 1;
      Gameexe.init.bgmMode = 1;
      SystemSave.bgmFromCd = 1;
    }
  }
  // Must follow the question, as a refusal makes CD audio unusable.
  PublishCdAvailability();
}

// Writes the final source into the system save, 1 for CD audio and 0 for files, and reports how it
// came about. The branches go from cases with no choice to those where the player or the settings
// decide.
void SettleBgmSource() {
  const BgmStartUpRecord& r = BgmStartUp;
  int32_t& fromCd = SystemSave.bgmFromCd;
  if (r.cdChoice == 3) Report(kChoiceText, kChoiceComment);
  if (r.cdChoice == 0) {
    // With no file tracks to fall back on, the source stays CD audio even though the grade is 0.
    if (DsCount() == 0 && CdCount() != 0) {
      fromCd = 1;
      Report(kCdaText, kCdOnlyComment);
    } else {
      // The old saved value picks the message, so it has to be read before it is overwritten with
      // 0 below. A saved 1 is reported as an automatic switch, anything else as plain file
      // playback.
      if (fromCd == 1) {
        Report(kDsAutoText, kDsAutoComment);
      } else if (CdCount() == 0) {
        Report(kDsText, kDsOnlyComment);
      } else {
        Report(kDsText, nullptr);
      }
      fromCd = 0;
    }
    Report(kNoChoiceNote, nullptr);
  } else if (r.cdChoice == 1) {
    // A file is missing but the disc can play, so CD audio wins over whatever was saved.
    fromCd = 1;
    if (DsCount() == 0) {
      Report(kCdaText, kCdOnlyComment);
    } else {
      Report(kCdAutoText, kCdAutoComment);
    }
    Report(kNoChoiceNote, nullptr);
  } else if (r.cdAsked != 0) {
    // The answer just given outranks the saved source and the configured mode. This test has to
    // stand before the one for grade 2, because a question is asked at grade 2 as well as 3.
    fromCd = r.cdAnswer;
    Report(fromCd == 1 ? kCdaText : kDsText, nullptr);
  } else if (r.cdChoice == 2) {
    fromCd = Gameexe.init.bgmMode;
    Report(fromCd == 1 ? kCdaText : kDsText, kModeComment);
  } else {
    Report(fromCd == 1 ? kCdaText : kDsText, fromCd == 1 ? kSavedCdComment : kSavedDsComment);
  }
  PublishCdAvailability();
}

// Lists what the earlier steps found and changes nothing. After most findings that rule out a
// choice of source it adds the note that the player can't choose, so that note may appear several
// times in one run.
void ReportBgmRegistration() {
  const BgmStartUpRecord& r = BgmStartUp;
  char line[256];
  if (CdCount() != 0) {
    if (r.cdAudioFound != 0) {
      char comment[128];
      FormatString(line, kCdDriveText, 'A' + CdAudioDriveIndex());
      FormatString(comment, kCdTracksComment, r.cdAudioTrackCount);
      Report(line, comment);
    } else {
      Report(kNoCdDriveText, kNoCdDriveComment);
      Report(kNoChoiceNote, nullptr);
    }
  }
  if (DsCount() != 0) {
    FormatString(line, kDsCountText, DsCount());
    Report(line, nullptr);
  } else {
    Report(kNoDsText, nullptr);
    Report(kNoChoiceNote, nullptr);
  }
  if (r.fileMissing != 0) {
    Report(kDsMissingText, nullptr);
    Report(kNoChoiceNote, nullptr);
  }
  if (CdCount() != 0) {
    FormatString(line, kCdCountText, CdCount());
    Report(line, nullptr);
  } else {
    Report(kNoCdText, nullptr);
    Report(kNoChoiceNote, nullptr);
  }
  // Both tables must have entries. With one empty, CheckBgmTrackNames leaves the only-flags at 0,
  // and the next test would report that all names are shared.
  if (DsCount() != 0 && CdCount() != 0) {
    if (r.cdOnlyExists == 0 && r.dsOnlyExists == 0) {
      Report(kAllSharedText, nullptr);
    } else if (r.trackNameShared != 0) {
      // Two separate tests, since both can hold: CD tracks A and B with file tracks A and C give
      // both notes.
      if (r.cdOnlyExists != 0) Report(kCdOnlyText, kCdGameComment);
      if (r.dsOnlyExists != 0) Report(kDsOnlyText, nullptr);
    } else {
      Report(kNoneSharedText, kCdGameComment);
    }
  }
  if (r.cdDataFree == 0) {
    Report(kSetupMissingText, kSetupComment);
    Report(kNoChoiceNote, nullptr);
  } else {
    Report(kSetupDoneText, kSetupComment);
  }
  // Compares the names with the menu and reports the two mismatches: shared names without a usable
  // switch command, and a usable command with nothing to switch between. When they agree, nothing
  // is said.
  if (r.trackNameShared != 0 && !SourceCommandUsable()) {
    Report(kSourceItemOffText, nullptr);
    Report(kNoChoiceNote, nullptr);
  } else if (r.trackNameShared == 0 && SourceCommandUsable()) {
    Report(kSourceItemUselessText, nullptr);
    Report(kNoChoiceNote, nullptr);
  }
}

// Reports a missing disc as a note, and data in the way on the CD drive as an error. Run it after
// SettleBgmSource, or the saved source may still be the one from the last session.
void ReportBgmErrors() {
  const BgmStartUpRecord& r = BgmStartUp;
  if (CdCount() != 0 && r.cdAudioFound == 0) Report(kNoCdDriveText, kNoCdDriveComment);
  if (r.cdDataFree != 0) return;
  // Data on the drive gives grade 0, so after SettleBgmSource a 1 here means that only CD tracks
  // are registered. In that case cdOnlyExists is 0, as the names were never compared, and the
  // second test alone would miss it.
  if (SystemSave.bgmFromCd == 1) {
    DebugMsgReport(kDataOnCdText, kDataOnCdFromCdComment, kDebugMsgError, kDebugMsgNoCategory);
  } else if (r.cdOnlyExists != 0) {
    DebugMsgReport(kDataOnCdText, kDataOnCdCdOnlyComment, kDebugMsgError, kDebugMsgNoCategory);
  }
}

}  // namespace sf
