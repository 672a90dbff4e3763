/*
 * Holds the layouts of two debug dialogs, 303 and 314, as constant data and hands them out as one
 * span for FindDialogTemplate to search. The control arrays feed kTemplates, and kTemplates feeds
 * the accessor at the end. In 314 the fixed labels share the id -1, so a lookup by id cannot tell
 * them apart, while the value statics beside them carry ids of their own and no caption. Control
 * ids need to be unique only inside one dialog: 20303 is the OK button of both.
 */
#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;

// 303: the scenes and the entry points of the selected one, OK and "取消".
constexpr DialogTemplateControl kSceneSelect[] = {
    {20274, Kind::kList, nullptr, 8, 8, 120, 256, 0},
    {20275, Kind::kList, nullptr, 136, 8, 96, 256, 0},
    {20303, Kind::kPushButton, "\x82\x6E\x82\x6A", 8, 272, 80, 24, 0},
    {20052, Kind::kPushButton, "\x8E\xE6\x8F\xC1", 96, 272, 80, 24, 0},
};

// 314: the set-up information, a row each: its label, then its value statics.
constexpr DialogTemplateControl kRegistryStatus[] = {
    {-1, Kind::kStatic, "\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x96\xBC", 8, 8, 160, 20,
     0},  // "レジストリ名"
    {20363, Kind::kStatic, nullptr, 176, 8, 456, 20, 0},
    {-1, Kind::kStatic,
     "\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x8F\xEE\x95\xF1\x82\xCC\x97\x4C\x96\xB3", 8, 32, 160,
     20, 0},  // "レジストリ情報の有無"
    {20265, Kind::kStatic, nullptr, 176, 32, 456, 20, 0},
    {-1, Kind::kStatic, "\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6", 8, 56, 160, 20,
     0},  // "セットアップ先"
    {20392, Kind::kStatic, nullptr, 176, 56, 456, 20, 0},
    {-1, Kind::kStatic, "\x8B\x4E\x93\xAE\x8F\xEA\x8F\x8A", 8, 80, 160, 20, 0},  // "起動場所"
    {20249, Kind::kStatic, nullptr, 176, 80, 456, 20, 0},
    {-1, Kind::kStatic, "\x83\x5A\x81\x5B\x83\x75\x83\x74\x83\x48\x83\x8B\x83\x5F", 8, 104, 160, 20,
     0},  // "セーブフォルダ"
    {20369, Kind::kStatic, nullptr, 176, 104, 456, 20, 0},
    {-1, Kind::kStatic, "\x81\x69\x8E\xC0\x8D\x73\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x6A", 8, 128,
     160, 20, 0},  // "（実行フォルダ）"
    {20368, Kind::kStatic, nullptr, 176, 128, 456, 20, 0},
    {-1, Kind::kStatic,
     "\x83\x66\x81\x5B\x83\x5E\x82\xCC\x83\x78\x81\x5B\x83\x58\x83\x74\x83\x48\x83\x8B\x83\x5F", 8,
     152, 160, 20, 0},  // "データのベースフォルダ"
    {20200, Kind::kStatic, nullptr, 176, 152, 392, 20, 0},
    {20198, Kind::kStatic, nullptr, 576, 152, 24, 20, 0},
    {20197, Kind::kStatic, nullptr, 608, 152, 24, 20, 0},
    {-1, Kind::kStatic, "\x81\x69\x8E\xC0\x8D\x73\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x6A", 8, 176,
     160, 20, 0},  // "（実行フォルダ）"
    {20199, Kind::kStatic, nullptr, 176, 176, 456, 20, 0},
    {-1, Kind::kStatic, "\x42\x47\x4D\x20\x83\x74\x83\x48\x83\x8B\x83\x5F", 8, 200, 160, 20,
     0},  // "BGM フォルダ"
    {20047, Kind::kStatic, nullptr, 176, 200, 392, 20, 0},
    {20045, Kind::kStatic, nullptr, 576, 200, 24, 20, 0},
    {20044, Kind::kStatic, nullptr, 608, 200, 24, 20, 0},
    {-1, Kind::kStatic, "\x81\x69\x8E\xC0\x8D\x73\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x6A", 8, 224,
     160, 20, 0},  // "（実行フォルダ）"
    {20046, Kind::kStatic, nullptr, 176, 224, 456, 20, 0},
    {-1, Kind::kStatic, "\x4B\x4F\x45\x20\x83\x74\x83\x48\x83\x8B\x83\x5F", 8, 248, 160, 20,
     0},  // "KOE フォルダ"
    {20271, Kind::kStatic, nullptr, 176, 248, 392, 20, 0},
    {20269, Kind::kStatic, nullptr, 576, 248, 24, 20, 0},
    {20268, Kind::kStatic, nullptr, 608, 248, 24, 20, 0},
    {-1, Kind::kStatic, "\x81\x69\x8E\xC0\x8D\x73\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x6A", 8, 272,
     160, 20, 0},  // "（実行フォルダ）"
    {20270, Kind::kStatic, nullptr, 176, 272, 456, 20, 0},
    {-1, Kind::kStatic, "\x4D\x4F\x56\x20\x83\x74\x83\x48\x83\x8B\x83\x5F", 8, 296, 160, 20,
     0},  // "MOV フォルダ"
    {20300, Kind::kStatic, nullptr, 176, 296, 392, 20, 0},
    {20298, Kind::kStatic, nullptr, 576, 296, 24, 20, 0},
    {20297, Kind::kStatic, nullptr, 608, 296, 24, 20, 0},
    {-1, Kind::kStatic, "\x81\x69\x8E\xC0\x8D\x73\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x6A", 8, 320,
     160, 20, 0},  // "（実行フォルダ）"
    {20299, Kind::kStatic, nullptr, 176, 320, 456, 20, 0},
    {-1, Kind::kStatic,
     "\x82\x62\x82\x63\x82\x63\x82\x60\x97\x70\x82\xCC\x83\x68\x83\x89\x83\x43\x83\x75", 8, 344,
     160, 20, 0},  // "ＣＤＤＡ用のドライブ"
    {20068, Kind::kStatic, nullptr, 176, 344, 200, 20, 0},
    {20069, Kind::kStatic, nullptr, 384, 344, 248, 20, 0},
    {-1, Kind::kStatic,
     "\x82\x62\x82\x63\x2D\x82\x63\x82\x60\x83\x74\x83\x46\x81\x5B\x83\x68\x83\x41\x83\x45\x83\x67",
     8, 368, 160, 20, 0},  // "ＣＤ-ＤＡフェードアウト"
    {20073, Kind::kStatic, nullptr, 176, 368, 200, 20, 0},
    {20074, Kind::kStatic, nullptr, 384, 368, 248, 20, 0},
    {-1, Kind::kStatic,
     "\x82\x62\x82\x63\x2D\x82\x63\x82\x60\x90\xDA\x91\xB1\x83\x5E\x83\x43\x83\x76", 8, 392, 160,
     20, 0},  // "ＣＤ-ＤＡ接続タイプ"
    {20070, Kind::kStatic, nullptr, 176, 392, 200, 20, 0},
    {20071, Kind::kStatic, nullptr, 384, 392, 248, 20, 0},
    {-1, Kind::kStatic, "\x83\x80\x81\x5B\x83\x72\x81\x5B\x8D\xC4\x90\xB6\x83\x5E\x83\x43\x83\x76",
     8, 416, 160, 20, 0},  // "ムービー再生タイプ"
    {20294, Kind::kStatic, nullptr, 176, 416, 200, 20, 0},
    {20295, Kind::kStatic, nullptr, 384, 416, 248, 20, 0},
    {-1, Kind::kStatic, "\x4D\x4D\x58\x90\xDD\x92\xE8", 8, 440, 160, 20, 0},  // "MMX設定"
    {20284, Kind::kStatic, nullptr, 176, 440, 200, 20, 0},
    {20285, Kind::kStatic, nullptr, 384, 440, 248, 20, 0},
    {-1, Kind::kStatic, "\x82\x63\x82\x52\x82\x63\x82\xCC\x90\xDD\x92\xE8", 8, 464, 160, 20,
     0},  // "Ｄ３Ｄの設定"
    {20195, Kind::kStatic, nullptr, 176, 464, 200, 20, 0},
    {20196, Kind::kStatic, nullptr, 384, 464, 248, 20, 0},
    {-1, Kind::kStatic, "\x82\x62\x82\x63\x20\x83\x68\x83\x89\x83\x43\x83\x75", 8, 488, 160, 20,
     0},  // "ＣＤ ドライブ"
    {20072, Kind::kStatic, nullptr, 176, 488, 456, 20, 0},
    {20303, Kind::kPushButton, "\x82\x6E\x82\x6A", 8, 516, 80, 24, 0},
};

// Each entry ends in a span made from the named array, so the control count follows the array, but
// the client size is written by hand. In 314 the rows lie 24 pixels apart: the first at y 8, the
// twenty-first at 8 + 20 * 24 = 488. One more row would start at 512 and run into OK at 516, so OK
// and the height of 560 would have to move too. Rows with one value (176 + 456), two (384 + 248)
// or three (608 + 24) all end at x 632, 8 pixels short of the width.
constexpr DialogTemplate kTemplates[] = {
    // "シーン選択"
    {303, "\x83\x56\x81\x5B\x83\x93\x91\x49\x91\xF0", 240, 320,
     kTemplateSizable | kTemplateCloseBox, kSceneSelect},
    // "レジストリステータス"
    {314, "\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x83\x58\x83\x65\x81\x5B\x83\x5E\x83\x58", 640,
     560, kTemplateSizable | kTemplateCloseBox, kRegistryStatus},
};

}  // namespace

// The span views kTemplates, which has static storage, so the templates, their control spans and
// their captions stay valid for the whole run and callers must not free them. Its length comes
// from the array, so a further entry is picked up without a change here. That entry needs an id no
// other set uses: FindDialogTemplate asks this set fourth and stops at the first match, so a 316
// added here would stay hidden behind the framework's 316.
std::span<const DialogTemplate> DebugSceneDialogTemplates() { return kTemplates; }

}  // namespace sf
