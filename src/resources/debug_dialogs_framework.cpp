#include <iterator>

#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;
constexpr std::uint32_t kDebugWindowStyle =
    kTemplateToolWindow | kTemplateSizable | kTemplateCloseBox;

// The list every generic debug window shows.
constexpr DialogTemplateControl kListOnly[] = {
    {20274, Kind::kListView, nullptr, 0, 0, 400, 240, 0},
};

// The debug message window: the list and the output settings button below it ("出力設定").
constexpr DialogTemplateControl kMessageWindow[] = {
    {20274, Kind::kListView, nullptr, 0, 0, 700, 216, 0},
    {20203, Kind::kPushButton, "\x8f\x6f\x97\xcd\x90\xdd\x92\xe8", 604, 220, 92, 20, 0},
};

// The message window information window: the five views and "show unused" above the list.
constexpr DialogTemplateControl kMsgWinInfo[] = {
    {20181, Kind::kRadio,
     "\x8a\xee\x96\x7b\x8f\xee\x95\xf1 \x81\x69\x8c\xbb\x8d\xdd\x82\xcc\x8f\xf3\x91\xd4\x81\x6a", 4,
     4, 150, 20, 0},  // 基本情報 （現在の状態）
    {20182, Kind::kRadio, "\x95\xb6\x8e\x9a\x8f\xda\x8d\xd7", 158, 4, 80, 20, 0},  // 文字詳細
    {20183, Kind::kRadio, "\x8d\xc0\x95\x57\x8f\xda\x8d\xd7", 242, 4, 80, 20, 0},  // 座標詳細
    {20184, Kind::kRadio, "\x94\x77\x8c\x69\x90\x46\x8f\xda\x8d\xd7", 326, 4, 90, 20,
     0},                                                                   // 背景色詳細
    {20185, Kind::kRadio, "\x98\x67\x8f\xda\x8d\xd7", 420, 4, 70, 20, 0},  // 枠詳細
    {20519, Kind::kCheck, "\x96\xa2\x8e\x67\x97\x70\x82\xe0\x95\x5c\x8e\xa6", 560, 4, 136, 20,
     0},  // 未使用も表示
    {20274, Kind::kListView, nullptr, 0, 28, 700, 232, 0},
};

// The quick save/load window: per slot its save switch, save and load buttons and the time of its
// file, then the five jumps.
constexpr DialogTemplateControl kQuickSave[] = {
    {20320, Kind::kCheck, nullptr, 8, 8, 16, 20, 0},
    {20315, Kind::kPushButton, "\x83\x5a\x81\x5b\x83\x75 00", 28, 8, 72, 20, 0},   // セーブ 00
    {20310, Kind::kPushButton, "\x83\x8d\x81\x5b\x83\x68 00", 104, 8, 72, 20, 0},  // ロード 00
    {20441, Kind::kStatic, " \x81\x9a 00:00", 180, 10, 96, 18, 0},                 // ★ 00:00
    {20321, Kind::kCheck, nullptr, 8, 32, 16, 20, 0},
    {20316, Kind::kPushButton, "\x83\x5a\x81\x5b\x83\x75 01", 28, 32, 72, 20, 0},
    {20311, Kind::kPushButton, "\x83\x8d\x81\x5b\x83\x68 01", 104, 32, 72, 20, 0},
    {20442, Kind::kStatic, "     00:00", 180, 34, 96, 18, 0},
    {20322, Kind::kCheck, nullptr, 8, 56, 16, 20, 0},
    {20317, Kind::kPushButton, "\x83\x5a\x81\x5b\x83\x75 02", 28, 56, 72, 20, 0},
    {20312, Kind::kPushButton, "\x83\x8d\x81\x5b\x83\x68 02", 104, 56, 72, 20, 0},
    {20443, Kind::kStatic, "     00:00", 180, 58, 96, 18, 0},
    {20323, Kind::kCheck, nullptr, 8, 80, 16, 20, 0},
    {20318, Kind::kPushButton, "\x83\x5a\x81\x5b\x83\x75 03", 28, 80, 72, 20, 0},
    {20313, Kind::kPushButton, "\x83\x8d\x81\x5b\x83\x68 03", 104, 80, 72, 20, 0},
    {20444, Kind::kStatic, "     00:00", 180, 82, 96, 18, 0},
    {20324, Kind::kCheck, nullptr, 8, 104, 16, 20, 0},
    {20319, Kind::kPushButton, "\x83\x5a\x81\x5b\x83\x75 04", 28, 104, 72, 20, 0},
    {20314, Kind::kPushButton, "\x83\x8d\x81\x5b\x83\x68 04", 104, 104, 72, 20, 0},
    {20445, Kind::kStatic, "     00:00", 180, 106, 96, 18, 0},
    {20365, Kind::kPushButton, "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7", 8, 136, 80, 20, 0},  // 最初から
    {20367, Kind::kPushButton, "\x83\x81\x83\x6a\x83\x85\x81\x5b\x82\xc9\x96\xdf\x82\xe9", 92, 136,
     100, 20, 0},  // メニューに戻る
    {20384, Kind::kPushButton, "\x91\x49\x91\xf0\x82\xa9\x82\xe7", 196, 136, 80, 20,
     0},  // 選択から
    {20372, Kind::kPushButton, "\x83\x56\x81\x5b\x83\x93\x91\x49\x91\xf0", 8, 160, 80, 20,
     0},  // シーン選択
    {20272, Kind::kPushButton, "\x91\x4f\x82\xcc\x91\x49\x91\xf0\x8e\x88\x82\xc9\x96\xdf\x82\xe9",
     92, 160, 184, 20, 0},  // 前の選択肢に戻る
};

// The read-flag information window: the scenes and the flags of the selected one side by side,
// the total line, and below it the auto-follow box, the read position and the searches.
constexpr DialogTemplateControl kReadFlagInfo[] = {
    {20274, Kind::kListView, nullptr, 0, 0, 240, 236, 0},
    {20275, Kind::kListView, nullptr, 244, 0, 176, 236, 0},
    {20493, Kind::kStatic, "\x83\x67\x81\x5b\x83\x5e\x83\x8b\x90\x94", 4, 240, 412, 18,
     0},  // トータル数
    {20439, Kind::kCheck,
     "\x8c\xbb\x8d\xdd\x82\xcc\x8a\xf9\x93\xc7\x88\xca\x92\x75\x82\xd6\x8e\xa9\x93\xae\x8d"
     "\x58\x90\x56\x82\xb7\x82\xe9",
     4, 264, 196, 20, 0},  // 現在の既読位置へ自動更新する
    {20438, Kind::kPushButton, "\x8c\xbb\x8d\xdd\x82\xcc\x8a\xf9\x93\xc7\x88\xca\x92\x75", 204, 264,
     100, 20, 0},  // 現在の既読位置
    {20371, Kind::kPushButton, "\x8f\xe3\x82\xc9\x8c\x9f\x8d\xf5", 308, 264, 54, 20,
     0},  // 上に検索
    {20370, Kind::kPushButton, "\x89\xba\x82\xc9\x8c\x9f\x8d\xf5", 366, 264, 54, 20,
     0},  // 下に検索
};

// The save message window: the message inside its frame, both following the window's size.
constexpr DialogTemplateControl kSaveMessage[] = {
    {20572, Kind::kStatic, "\x98\x67", 4, 4, 392, 112, 0},                           // 枠
    {20440, Kind::kStatic, "\x83\x65\x83\x4c\x83\x58\x83\x67", 12, 20, 376, 88, 0},  // テキスト
};

constexpr DialogTemplate kTemplates[] = {
    // "汎用デバッグウィンドウ"
    {316,
     "\x94\xc4\x97\x70\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45",
     400, 240, kDebugWindowStyle, kListOnly},
    // "デバッグメッセージ"
    {318, "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57", 700, 244,
     kDebugWindowStyle, kMessageWindow},
    // "フラグ"
    {319, "\x83\x74\x83\x89\x83\x4f", 400, 240, kDebugWindowStyle, kListOnly},
    // "クイック 「セーブ／ロード」 ウィンドウ"
    {323,
     "\x83\x4e\x83\x43\x83\x62\x83\x4e \x81\x75\x83\x5a\x81\x5b\x83\x75\x81\x5e\x83\x8d\x81"
     "\x5b\x83\x68\x81\x76 \x83\x45\x83\x42\x83\x93\x83\x68\x83\x45",
     284, 188, kDebugWindowStyle, kQuickSave},
    // "既読フラグ情報"
    {324, "\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1", 420, 288, kDebugWindowStyle,
     kReadFlagInfo},
    {349,
     "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f\xee\x95"
     "\xf1",
     700, 260, kDebugWindowStyle, kMsgWinInfo},  // メッセージウィンドウ情報
    {354, "\x83\x5a\x81\x5b\x83\x75\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x8f\xee\x95\xf1", 400,
     120, kDebugWindowStyle, kSaveMessage},  // セーブメッセージ情報
};

}  // namespace

std::span<const DialogTemplate> FrameworkDialogTemplates() { return kTemplates; }

}  // namespace sf
