/*
 * Holds the layouts of the serial PDT status window, the capture window and the graphic bank
 * window as constant tables, and returns them as one span. Rows give id, kind, caption, left, top,
 * width, height and flags; labels that share the id -1 cannot be told apart by it. Captions are
 * Shift-JIS, and many are split into adjacent literals: a hex escape swallows following hex
 * digits, so \x83 followed directly by b would be read as one oversized escape. Keep those splits
 * when editing a caption.
 */
#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;
// Used by 317 and 320, neither of which has a status grip. Their sizes include the margins: the
// settings of 317 end at 8 + 344 = 352 of 360, and its last line ends at 264 + 20 = 284 of 292.
constexpr std::uint32_t kDebugWindowStyle =
    kTemplateToolWindow | kTemplateSizable | kTemplateCloseBox;
// Differs from the style above by lacking the tool window flag. 315 uses it and carries a status
// grip along its bottom edge, at 388 + 20 = 408, the full template height.
constexpr std::uint32_t kStatusStyle = kTemplateSizable | kTemplateCloseBox;

// 315: the channel sides, the frames of the selected side and every frame file in use, side by
// side, with their labels above them.
constexpr DialogTemplateControl kSerialPdtStatus[] = {
    {-1, Kind::kStatic,
     "\x83o\x83"
     "b\x83t\x83@\x8f\xee\x95\xf1",
     4, 4, 200, 16, 0},  // バッファ情報
    {20274, Kind::kListView, nullptr, 4, 22, 290, 330, 0},
    {-1, Kind::kStatic,
     "\x83"
     "A\x83j\x83\x81\x8f\xee\x95\xf1",
     298, 4, 160, 16, 0},  // アニメ情報
    {20276, Kind::kListView, nullptr, 298, 22, 170, 330, 0},
    {-1, Kind::kStatic,
     "\x91S\x82\xc4\x82\xcc\x83t\x83@\x83"
     "C\x83\x8b\x8f\xee\x95\xf1",
     472, 4, 170, 16, 0},  // 全てのファイル情報
    {20275, Kind::kListView, nullptr, 472, 22, 170, 330, 0},
    {20303, Kind::kPushButton, "\x82n\x82j", 562, 358, 80, 24, 0},  // ＯＫ
    {50000, Kind::kStatusGrip, nullptr, 0, 388, 646, 20, 0},
};

// 317: the capture's settings, its start button, what it has done and the help.
constexpr DialogTemplateControl kCapture[] = {
    {-1, Kind::kStatic,
     "\x8fo\x97\xcd\x83t\x83H\x83\x8b\x83_\x81"
     "F",
     8, 8, 120, 20, 0},  // 出力フォルダ：
    {20064, Kind::kEdit, nullptr, 132, 8, 220, 20, kControlAcceptsDrop},
    {-1, Kind::kStatic,
     "\x83t\x83@\x83"
     "C\x83\x8b\x93\xaa\x96\xbc\x81"
     "F",
     8, 32, 120, 20, 0},  // ファイル頭名：
    {20053, Kind::kEdit, nullptr, 132, 32, 220, 20, 0},
    {-1, Kind::kStatic,
     "\x8aJ\x8en\x83t\x83@\x83"
     "C\x83\x8b\x94\xd4\x8d\x86\x81"
     "F",
     8, 56, 120, 20, 0},  // 開始ファイル番号：
    {20065, Kind::kEdit, nullptr, 132, 56, 80, 20, kControlNumbers},
    {20066, Kind::kUpDown, nullptr, 216, 56, 60, 20, 0},
    {-1, Kind::kStatic,
     "\x95"
     "b\x8a\xd4\x83t\x83\x8c\x81[\x83\x80\x90\x94\x81"
     "F",
     8, 80, 120, 20, 0},  // 秒間フレーム数：
    {20055, Kind::kEdit, nullptr, 132, 80, 80, 20, kControlNumbers},
    {20056, Kind::kUpDown, nullptr, 216, 80, 60, 20, 0},
    {-1, Kind::kStatic,
     "\x82\xb5\x82\xab\x82\xa2\x92l\x81"
     "F",
     8, 104, 120, 20, 0},  // しきい値：
    {20059, Kind::kSlider, nullptr, 132, 104, 160, 20, 0},
    {20060, Kind::kStatic, nullptr, 296, 104, 24, 20, 0},
    {20058, Kind::kPushButton, "4", 324, 104, 28, 20, 0},
    // マウスカーソルもキャプチャする
    {20061, Kind::kCheck,
     "\x83}\x83"
     "E\x83X\x83J\x81[\x83\\\x83\x8b\x82\xe0\x83L\x83\x83\x83v\x83`\x83\x83\x82\xb7"
     "\x82\xe9",
     8, 130, 344, 20, 0},
    // ファイルを 29999 から逆順に作成する
    {20063, Kind::kCheck,
     "\x83t\x83@\x83"
     "C\x83\x8b\x82\xf0 29999 \x82\xa9\x82\xe7\x8bt\x8f\x87\x82\xc9\x8d\xec\x90"
     "\xac\x82\xb7\x82\xe9",
     8, 152, 344, 20, 0},
    {20067, Kind::kPushButton, "\x81\x9c \x8aJ\x8en", 8, 180, 120, 28, 0},  // ● 開始
    {20281, Kind::kPushButton, "\x83w\x83\x8b\x83v", 272, 180, 80, 28, 0},  // ヘルプ
    {-1, Kind::kStatic,
     "\x8f\x88\x97\x9d\x8e\x9e\x8a\xd4\x81"
     "F",
     8, 216, 120, 20, 0},  // 処理時間：
    {20062, Kind::kStatic, nullptr, 132, 216, 220, 20, 0},
    {-1, Kind::kStatic,
     "\x83t\x83\x8c\x81[\x83\x80\x8e\x9e\x8a\xd4\x81"
     "F",
     8, 240, 120, 20, 0},  // フレーム時間：
    {20057, Kind::kStatic, nullptr, 132, 240, 220, 20, 0},
    {-1, Kind::kStatic,
     "\x83t\x83\x8c\x81[\x83\x80\x90\x94\x81"
     "F",
     8, 264, 120, 20, 0},  // フレーム数：
    {20054, Kind::kStatic, nullptr, 132, 264, 220, 20, 0},
};

// 320: the preview with its two scroll bars above the view, size and update buttons.
constexpr DialogTemplateControl kGrpBank[] = {
    {20206, Kind::kImage, nullptr, 4, 4, 412, 312, 0},
    {20261, Kind::kScrollBar, nullptr, 4, 300, 396, 16, kControlHidden},
    {20524, Kind::kScrollBar, nullptr, 400, 4, 16, 296, kControlHidden},
    {20334, Kind::kRadio, "0 - 3", 4, 322, 64, 18, 0},
    {20335, Kind::kRadio, "0", 72, 322, 32, 18, 0},
    {20336, Kind::kRadio, "1", 106, 322, 32, 18, 0},
    {20337, Kind::kRadio, "2", 140, 322, 32, 18, 0},
    {20338, Kind::kRadio, "3", 174, 322, 32, 18, 0},
    {20339, Kind::kRadio, "4 - 7", 4, 342, 64, 18, 0},
    {20340, Kind::kRadio, "4", 72, 342, 32, 18, 0},
    {20341, Kind::kRadio, "5", 106, 342, 32, 18, 0},
    {20342, Kind::kRadio, "6", 140, 342, 32, 18, 0},
    {20343, Kind::kRadio, "7", 174, 342, 32, 18, 0},
    {20344, Kind::kRadio, "8 - 11", 4, 362, 64, 18, 0},
    {20345, Kind::kRadio, "8", 72, 362, 32, 18, 0},
    {20346, Kind::kRadio, "9", 106, 362, 32, 18, 0},
    {20347, Kind::kRadio, "10", 140, 362, 32, 18, 0},
    {20348, Kind::kRadio, "11", 174, 362, 32, 18, 0},
    {20349, Kind::kRadio, "12 - 15", 4, 382, 64, 18, 0},
    {20350, Kind::kRadio, "12", 72, 382, 32, 18, 0},
    {20351, Kind::kRadio, "13", 106, 382, 32, 18, 0},
    {20352, Kind::kRadio, "14", 140, 382, 32, 18, 0},
    {20353, Kind::kRadio, "15", 174, 382, 32, 18, 0},
    {20209, Kind::kRadio, "\x94\xe4\x97\xa6\x8c\xc5\x92\xe8", 212, 322, 84, 18, 0},  // 比率固定
    {20210, Kind::kRadio, "\x95\xcf\x8c`", 212, 342, 84, 18, 0},                     // 変形
    {20211, Kind::kRadio, "\x8c\xb4\x90\xa1", 212, 362, 84, 18, 0},                  // 原寸
    // 自動更新しない, 再描画時更新, 常に更新
    {20359, Kind::kRadio, "\x8e\xa9\x93\xae\x8dX\x90V\x82\xb5\x82\xc8\x82\xa2", 300, 322, 116, 18,
     0},
    {20360, Kind::kRadio, "\x8d\xc4\x95`\x89\xe6\x8e\x9e\x8dX\x90V", 300, 342, 116, 18, 0},
    {20361, Kind::kRadio, "\x8f\xed\x82\xc9\x8dX\x90V", 300, 362, 116, 18, 0},
    {20358, Kind::kPushButton, "\x8dX\x90V", 212, 384, 84, 22, 0},  // 更新
    {20532, Kind::kPushButton, "640 x 480", 300, 384, 116, 22, 0},
};

// In 320 the radio of bank n stands at 72 + 34 * (n % 4), 322 + 20 * (n / 4): bank 6 is at 140,
// 342. Its scroll bars start hidden and lie over the image's right and bottom edges, the
// horizontal one ending at 400 where the vertical one begins, so they leave a 16 by 16 corner. The
// backslash in the mouse cursor caption of 317 is the second byte of a two-byte character, so it
// must stay.
constexpr DialogTemplate kTemplates[] = {
    // "シリアルＰＤＴステータス"
    {315,
     "\x83V\x83\x8a\x83"
     "A\x83\x8b\x82o\x82"
     "c\x82s\x83X\x83"
     "e\x81[\x83^\x83X",
     646, 408, kStatusStyle, kSerialPdtStatus},
    // "キャプチャー操作ウィンドウ"
    {317,
     "\x83L\x83\x83\x83v\x83`\x83\x83\x81[\x91\x80\x8d\xec\x83"
     "E\x83"
     "B\x83\x93\x83h\x83"
     "E",
     360, 292, kDebugWindowStyle, kCapture},
    // "グラフィックバンク"
    {320,
     "\x83O\x83\x89\x83t\x83"
     "B\x83"
     "b\x83N\x83o\x83\x93\x83N",
     420, 410, kDebugWindowStyle, kGrpBank},
};

}  // namespace

// The rows and their captions are static constants, so the span outlives its caller and nothing
// has to be freed. The count follows the array, and a new template needs just its row in
// kTemplates.
std::span<const DialogTemplate> PictureDialogTemplates() { return kTemplates; }

}  // namespace sf
