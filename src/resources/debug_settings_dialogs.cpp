/*
 * Lays out a form of four path edits (306) and a list of message switches (304) as constant data,
 * and exposes both through one span that FindDialogTemplate searches. The fixed labels share the
 * id 65535 where the scene dialogs use -1; ids are plain ints, so a test for one value does not
 * catch the other. Captions mix raw ASCII with hex escapes, and such an escape takes in all hex
 * digits that follow it. A hex digit right behind one must therefore be escaped as well, which is
 * why DEBUG appears as \x44\x45\x42UG.
 */
#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;
// The shared style of the four path fields in 306; a bit added here reaches all four. Control and
// template styles are separate sets that reuse the same values: 0x8 is kControlAcceptsDrop on a
// control but kTemplateMenu on a dialog. Both end up in a std::uint32_t, so the compiler does not
// notice when one is used in place of the other.
constexpr std::uint32_t kPathEdit = kControlAcceptsDrop;

// 306: the four paths, each beside its label, the two hint lines and OK.
constexpr DialogTemplateControl kDebugSettings[] = {
    // "ＯＲＧフォルダ ："
    {65535, Kind::kStatic, "\x82n\x82q\x82\x66\x83t\x83H\x83\x8b\x83_ \x81\x46", 8, 10, 150, 20, 0},
    {20225, Kind::kEdit, nullptr, 160, 8, 392, 22, kPathEdit},
    // "起動するエディタ ："
    {65535, Kind::kStatic, "\x8bN\x93\xae\x82\xb7\x82\xe9\x83G\x83\x66\x83\x42\x83^ \x81\x46", 8,
     40, 150, 20, 0},
    {20232, Kind::kEdit, nullptr, 160, 38, 392, 22, kPathEdit},
    // "圧縮前の声フォルダ ："
    {65535, Kind::kStatic, "\x88\xb3\x8fk\x91O\x82\xcc\x90\xba\x83t\x83H\x83\x8b\x83_ \x81\x46", 8,
     70, 150, 20, 0},
    {20233, Kind::kEdit, nullptr, 160, 68, 392, 22, kPathEdit},
    // "起動するツール ："
    {65535, Kind::kStatic, "\x8bN\x93\xae\x82\xb7\x82\xe9\x83\x63\x81[\x83\x8b \x81\x46", 8, 100,
     150, 20, 0},
    {20234, Kind::kEdit, nullptr, 160, 98, 392, 22, kPathEdit},
    // "●実行中のＯＲＧファイルを「Ｏ」キーで開く事が出来ます。"
    // "●現在の声のＷＡＶファイルを「 Ｉ 」キーで開く事が出来ます。"
    {65535, Kind::kStatic,
     "\x81\x9c\x8e\xc0\x8ds\x92\x86\x82\xcc\x82n\x82q\x82\x66\x83t\x83@\x83\x43\x83\x8b\x82\xf0"
     "\x81u\x82n\x81v\x83L\x81[\x82\xc5\x8aJ\x82\xad\x8e\x96\x82\xaa\x8fo\x97\x88\x82\xdc\x82\xb7"
     "\x81\x42\n"
     "\x81\x9c\x8c\xbb\x8d\xdd\x82\xcc\x90\xba\x82\xcc\x82v\x82`\x82u\x83t\x83@\x83\x43\x83\x8b"
     "\x82\xf0\x81u \x82h \x81v\x83L\x81[\x82\xc5\x8aJ\x82\xad\x8e\x96\x82\xaa\x8fo\x97\x88\x82"
     "\xdc\x82\xb7\x81\x42",
     8, 132, 460, 40, 0},
    {20303, Kind::kPushButton, "OK", 472, 176, 80, 24, 0},
    {50000, Kind::kStatusGrip, nullptr, 0, 206, 560, 20, 0},
};

// 304: the heading, the eight kinds of message, the errors-only switch and OK.
constexpr DialogTemplateControl kDebugMsgFilter[] = {
    // "≪表示するメッセージ≫"
    {65535, Kind::kStatic,
     "\x81\xe1\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x83\x81\x83\x62\x83Z\x81[\x83W\x81\xe2", 8, 8, 300,
     18, 0},
    // "文章の 「セーブポイント」 メッセージ ( PRINT / R / PP 含む )"
    {20078, Kind::kCheck,
     "\x95\xb6\x8f\xcd\x82\xcc \x81u\x83Z\x81[\x83u\x83|\x83\x43\x83\x93\x83g\x81v \x83\x81\x83"
     "\x62\x83Z\x81[\x83W ( PRINT / R / PP \x8a\xdc\x82\xde )",
     16, 30, 440, 20, 0},
    // "SEL 命令などの 「選択肢」 メッセージ"
    {20086, Kind::kCheck,
     "SEL \x96\xbd\x97\xdf\x82\xc8\x82\xc7\x82\xcc \x81u\x91I\x91\xf0\x8e\x88\x81v \x83\x81\x83"
     "\x62\x83Z\x81[\x83W",
     16, 54, 440, 20, 0},
    // "ＢＧ 命令などの 「グラフィックスタック初期化」 メッセージ"
    {20092, Kind::kCheck,
     "\x82\x61\x82\x66 \x96\xbd\x97\xdf\x82\xc8\x82\xc7\x82\xcc \x81u\x83O\x83\x89\x83t\x83\x42"
     "\x83\x62\x83N\x83X\x83^\x83\x62\x83N\x8f\x89\x8a\xfa\x89\xbb\x81v \x83\x81\x83\x62\x83Z\x81["
     "\x83W",
     16, 78, 440, 20, 0},
    // "ＢＧ 命令などの 「ＣＧ見た／見てない」 メッセージ"
    {20101, Kind::kCheck,
     "\x82\x61\x82\x66 \x96\xbd\x97\xdf\x82\xc8\x82\xc7\x82\xcc \x81u\x82\x62\x82\x66\x8c\xa9\x82"
     "\xbd\x81^\x8c\xa9\x82\xc4\x82\xc8\x82\xa2\x81v \x83\x81\x83\x62\x83Z\x81[\x83W",
     16, 102, 440, 20, 0},
    // "「ｷｬﾝｾﾙｺｰﾙ / ﾎﾞﾀﾝｺｰﾙ」 時のメッセージ"
    {20107, Kind::kCheck,
     "\x81u\xb7\xac\xdd\xbe\xd9\xba\xb0\xd9 / \xce\xde\xc0\xdd\xba\xb0\xd9\x81v \x8e\x9e\x82\xcc"
     "\x83\x81\x83\x62\x83Z\x81[\x83W",
     16, 126, 440, 20, 0},
    // "「ｷｬﾝｾﾙｺｰﾙ / ﾎﾞﾀﾝｺｰﾙ」 中のメッセージ"
    {20114, Kind::kCheck,
     "\x81u\xb7\xac\xdd\xbe\xd9\xba\xb0\xd9 / \xce\xde\xc0\xdd\xba\xb0\xd9\x81v \x92\x86\x82\xcc"
     "\x83\x81\x83\x62\x83Z\x81[\x83W",
     16, 150, 440, 20, 0},
    // "「FARCALL / FARRETURN」 メッセージ"
    {20124, Kind::kCheck, "\x81uFARCALL / FARRETURN\x81v \x83\x81\x83\x62\x83Z\x81[\x83W", 16, 174,
     440, 20, 0},
    {20388, Kind::kStatic, nullptr, 8, 200, 448, 2, 0},
    // "※DEBUG_MESSAGE_NONE_ 関連の命令で、" and "　出力しないようにしているメッセージも出力する。"
    {20117, Kind::kCheck,
     "\x81\xa6\x44\x45\x42UG_MESSAGE_NONE_ \x8a\xd6\x98\x41\x82\xcc\x96\xbd\x97\xdf\x82\xc5\x81"
     "\x41\n"
     "\x81@\x8fo\x97\xcd\x82\xb5\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xc9\x82\xb5\x82\xc4\x82\xa2"
     "\x82\xe9\x83\x81\x83\x62\x83Z\x81[\x83W\x82\xe0\x8fo\x97\xcd\x82\xb7\x82\xe9\x81\x42",
     8, 208, 448, 36, 0},
    {20389, Kind::kStatic, nullptr, 8, 248, 448, 2, 0},
    // "エラーと警告のみ表示する。"
    {20133, Kind::kCheck,
     "\x83G\x83\x89\x81[\x82\xc6\x8cx\x8d\x90\x82\xcc\x82\xdd\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x81"
     "\x42",
     8, 256, 448, 20, 0},
    {20303, Kind::kPushButton, "OK", 376, 284, 80, 24, 0},
};

// The sizes have to agree with the rectangles above. In 306 the grip spans the full width of 560
// and ends at 206 + 20 = 226, exactly the client height, so changing either number means moving
// the grip. In 304 OK ends at 284 + 24 = 308, 8 pixels above the bottom. 304 sets no style bit at
// all, while 306 can be sized but does not ask for a close box.
constexpr DialogTemplate kTemplates[] = {
    // "デバッグ設定"
    {306, "\x83\x66\x83o\x83\x62\x83O\x90\xdd\x92\xe8", 560, 226, kTemplateSizable, kDebugSettings},
    // "デバッグメッセージの出力設定"
    {304,
     "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W\x82\xcc\x8fo\x97\xcd\x90\xdd\x92"
     "\xe8",
     464, 316, 0, kDebugMsgFilter},
};

}  // namespace

// The view refers to static data, so it may be kept for the whole run. FindDialogTemplate asks
// this set sixth, after the status dialogs.
std::span<const DialogTemplate> DebugSettingsDialogTemplates() { return kTemplates; }

}  // namespace sf
