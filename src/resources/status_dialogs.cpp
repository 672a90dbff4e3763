#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;
constexpr std::uint32_t kStatusStyle = kTemplateSizable | kTemplateCloseBox;

// 309: the views, their ranges and the values with the cell editor over them, OK and UNDO.
constexpr DialogTemplateControl kFlagStatus[] = {
    {20274, Kind::kList, nullptr, 4, 4, 120, 380, 0},
    {20275, Kind::kList, nullptr, 128, 4, 110, 380, 0},
    {20276, Kind::kListView, nullptr, 242, 4, 414, 380, 0},
    {20214, Kind::kEdit, nullptr, 0, 0, 100, 22, kControlHidden},
    {20412, Kind::kUpDown, nullptr, 0, 0, 16, 22, kControlHidden},
    {20303, Kind::kPushButton, "\x82n\x82j", 576, 390, 80, 24, 0},  // ＯＫ
    {20505, Kind::kPushButton, "UNDO", 490, 390, 80, 24, 0},
    {50000, Kind::kStatusGrip, nullptr, 0, 420, 660, 20, 0},
};

// 355: the CG table with its seen flags, the set and clear buttons, OK and UNDO.
constexpr DialogTemplateControl kCgStatus[] = {
    {20274, Kind::kListView, nullptr, 4, 4, 552, 350, 0},
    {20304, Kind::kPushButton,
     "\x91S\x83N\x83\x8a\x83"
     "A",
     4, 360, 80, 24, 0},  // 全クリア
    {20305, Kind::kPushButton,
     "\x91S\x83Z\x83"
     "b\x83g",
     88, 360, 80, 24, 0},  // 全セット
    {20306, Kind::kPushButton,
     "\x83N\x83\x8a\x83"
     "A",
     172, 360, 80, 24, 0},  // クリア
    {20390, Kind::kPushButton,
     "\x83Z\x83"
     "b\x83g",
     256, 360, 80, 24, 0},  // セット
    {20505, Kind::kPushButton,
     "\x82t\x82m\x82"
     "c\x82n",
     390, 360, 80, 24, 0},                                          // ＵＮＤＯ
    {20303, Kind::kPushButton, "\x82n\x82j", 476, 360, 80, 24, 0},  // ＯＫ
    {50000, Kind::kStatusGrip, nullptr, 0, 390, 560, 20, 0},
};

// 308: the file sets with the check's result, the check and "終了".
constexpr DialogTemplateControl kFileSetCheck[] = {
    {20274, Kind::kListView, nullptr, 4, 4, 652, 350, 0},
    // "ファイルチェック開始"
    {20077, Kind::kPushButton,
     "\x83t\x83@\x83"
     "C\x83\x8b\x83`\x83"
     "F\x83"
     "b\x83N\x8aJ\x8en",
     436, 360, 130, 24, 0},
    {20245, Kind::kPushButton, "\x8fI\x97\xb9", 576, 360, 80, 24, 0},  // 終了
    {50000, Kind::kStatusGrip, nullptr, 0, 390, 660, 20, 0},
};

// 310: the images held with their counts, the total below.
constexpr DialogTemplateControl kG00List[] = {
    {20274, Kind::kListView, nullptr, 4, 4, 252, 300, 0},
    {20493, Kind::kStatic, "\x83g\x81[\x83^\x83\x8b\x90\x94", 4, 310, 160, 20, 0},  // トータル数
    {20303, Kind::kPushButton, "\x82n\x82j", 176, 310, 80, 24, 0},                  // ＯＫ
    {50000, Kind::kStatusGrip, nullptr, 0, 340, 260, 20, 0},
};

// 312: the registered and declared names.
constexpr DialogTemplateControl kNameRegistry[] = {
    {20274, Kind::kListView, nullptr, 4, 4, 512, 330, 0},
    {20303, Kind::kPushButton, "\x82n\x82j", 436, 340, 80, 24, 0},  // ＯＫ
    {50000, Kind::kStatusGrip, nullptr, 0, 370, 520, 20, 0},
};

// 307: a list and a slider that show nothing.
constexpr DialogTemplateControl kBgmStatus[] = {
    {20274, Kind::kList, nullptr, 4, 4, 200, 200, 0},
    {20397, Kind::kSlider, nullptr, 4, 210, 200, 24, 0},
    {20303, Kind::kPushButton, "\x82n\x82j", 124, 240, 80, 24, 0},  // ＯＫ
    {50000, Kind::kStatusGrip, nullptr, 0, 270, 208, 20, 0},
};

// 313: the scenes with read flags and the flags of the selected one with their check boxes, the
// total line, the set, clear and undo of whole scenes, the searches, opening the source and OK.
constexpr DialogTemplateControl kReadFlagStatus[] = {
    {20274, Kind::kListView, nullptr, 8, 8, 260, 264, 0},
    {20275, Kind::kListView, nullptr, 276, 8, 236, 264, 0},
    {20493, Kind::kStatic, "\x83\x67\x81\x5b\x83\x5e\x83\x8b\x90\x94", 8, 276, 504, 18,
     0},                                                                          // トータル数
    {20390, Kind::kPushButton, "\x83\x5a\x83\x62\x83\x67", 8, 300, 120, 22, 0},   // セット
    {20518, Kind::kPushButton, "\x83\x4e\x83\x8a\x83\x41", 136, 300, 80, 22, 0},  // クリア
    {20505, Kind::kPushButton, "\x82\x74\x82\x6d\x82\x63\x82\x6e", 224, 300, 80, 22,
     0},  // ＵＮＤＯ
    {20371, Kind::kPushButton, "\x8f\xe3\x82\xc9\x8c\x9f\x8d\xf5", 312, 300, 96, 22,
     0},  // 上に検索
    {20370, Kind::kPushButton, "\x89\xba\x82\xc9\x8c\x9f\x8d\xf5", 416, 300, 96, 22,
     0},  // 下に検索
    {20304, Kind::kPushButton, "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xad", 312, 328,
     112, 22, 0},                                                         // ファイルを開く
    {20303, Kind::kPushButton, "\x82\x6e\x82\x6a", 432, 328, 80, 22, 0},  // ＯＫ
};

constexpr DialogTemplate kTemplates[] = {
    // "ＢＧＭステータス"
    {307,
     "\x82"
     "a\x82"
     "f\x82l\x83X\x83"
     "e\x81[\x83^\x83X",
     208, 290, kStatusStyle, kBgmStatus},
    // "ファイルセットのファイルチェック"
    {308,
     "\x83t\x83@\x83"
     "C\x83\x8b\x83Z\x83"
     "b\x83g\x82\xcc\x83t\x83@\x83"
     "C\x83\x8b\x83`\x83"
     "F\x83"
     "b\x83N",
     660, 410, kStatusStyle, kFileSetCheck},
    // "Ｇ００／ＰＤＴ ファイルリスト"
    {310,
     "\x82"
     "f\x82O\x82O\x81^\x82o\x82"
     "c\x82s \x83t\x83@\x83"
     "C\x83\x8b\x83\x8a\x83X\x83g",
     260, 360, kStatusStyle, kG00List},
    // "名前登録"
    {312, "\x96\xbc\x91O\x93o\x98^", 520, 390, kStatusStyle, kNameRegistry},
    // "フラグステータス"
    {309,
     "\x83t\x83\x89\x83O\x83X\x83"
     "e\x81[\x83^\x83X",
     660, 440, kStatusStyle, kFlagStatus},
    // "ＣＧテーブルステータス"
    {355,
     "\x82"
     "b\x82"
     "f\x83"
     "e\x81[\x83u\x83\x8b\x83X\x83"
     "e\x81[\x83^\x83X",
     560, 410, kStatusStyle, kCgStatus},
    // "既読フラグステータス"
    {313, "\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f\x83\x58\x83\x65\x81\x5b\x83\x5e\x83\x58", 520,
     360, kStatusStyle, kReadFlagStatus},
};

}  // namespace

std::span<const DialogTemplate> StatusDialogTemplates() { return kTemplates; }

}  // namespace sf
