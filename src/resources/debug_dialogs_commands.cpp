/*
 * Supplies the fixed layouts of the debug input dialogs as constant data: one with many numbers,
 * one with a single number and one with a string. Each template names its dialog number, title,
 * size and control array, and a single accessor hands out the whole set. Captions and edits carry
 * no text here; only the buttons do. In the large dialog the rows are 24 apart, so row 15, counted
 * from 0, lies at 8 + 15 * 24 = 368, and the buttons follow at 392. Its edit numbers skip 20225
 * between the tenth and eleventh rows, so they can't be computed from the row alone, while the
 * caption and up-down numbers run without a gap.
 */
#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;

// 300: sixteen rows of a caption, an edit and its up-down, then OK and "UNDO".
constexpr DialogTemplateControl kNumbers[] = {
    {20459, Kind::kStatic, nullptr, 8, 8, 120, 20, 0},
    {20215, Kind::kEdit, nullptr, 136, 8, 100, 20, 0},
    {20413, Kind::kUpDown, nullptr, 244, 8, 100, 20, 0},
    {20460, Kind::kStatic, nullptr, 8, 32, 120, 20, 0},
    {20216, Kind::kEdit, nullptr, 136, 32, 100, 20, 0},
    {20414, Kind::kUpDown, nullptr, 244, 32, 100, 20, 0},
    {20461, Kind::kStatic, nullptr, 8, 56, 120, 20, 0},
    {20217, Kind::kEdit, nullptr, 136, 56, 100, 20, 0},
    {20415, Kind::kUpDown, nullptr, 244, 56, 100, 20, 0},
    {20462, Kind::kStatic, nullptr, 8, 80, 120, 20, 0},
    {20218, Kind::kEdit, nullptr, 136, 80, 100, 20, 0},
    {20416, Kind::kUpDown, nullptr, 244, 80, 100, 20, 0},
    {20463, Kind::kStatic, nullptr, 8, 104, 120, 20, 0},
    {20219, Kind::kEdit, nullptr, 136, 104, 100, 20, 0},
    {20417, Kind::kUpDown, nullptr, 244, 104, 100, 20, 0},
    {20464, Kind::kStatic, nullptr, 8, 128, 120, 20, 0},
    {20220, Kind::kEdit, nullptr, 136, 128, 100, 20, 0},
    {20418, Kind::kUpDown, nullptr, 244, 128, 100, 20, 0},
    {20465, Kind::kStatic, nullptr, 8, 152, 120, 20, 0},
    {20221, Kind::kEdit, nullptr, 136, 152, 100, 20, 0},
    {20419, Kind::kUpDown, nullptr, 244, 152, 100, 20, 0},
    {20466, Kind::kStatic, nullptr, 8, 176, 120, 20, 0},
    {20222, Kind::kEdit, nullptr, 136, 176, 100, 20, 0},
    {20420, Kind::kUpDown, nullptr, 244, 176, 100, 20, 0},
    {20467, Kind::kStatic, nullptr, 8, 200, 120, 20, 0},
    {20223, Kind::kEdit, nullptr, 136, 200, 100, 20, 0},
    {20421, Kind::kUpDown, nullptr, 244, 200, 100, 20, 0},
    {20468, Kind::kStatic, nullptr, 8, 224, 120, 20, 0},
    {20224, Kind::kEdit, nullptr, 136, 224, 100, 20, 0},
    {20422, Kind::kUpDown, nullptr, 244, 224, 100, 20, 0},
    {20469, Kind::kStatic, nullptr, 8, 248, 120, 20, 0},
    {20226, Kind::kEdit, nullptr, 136, 248, 100, 20, 0},
    {20423, Kind::kUpDown, nullptr, 244, 248, 100, 20, 0},
    {20470, Kind::kStatic, nullptr, 8, 272, 120, 20, 0},
    {20227, Kind::kEdit, nullptr, 136, 272, 100, 20, 0},
    {20424, Kind::kUpDown, nullptr, 244, 272, 100, 20, 0},
    {20471, Kind::kStatic, nullptr, 8, 296, 120, 20, 0},
    {20228, Kind::kEdit, nullptr, 136, 296, 100, 20, 0},
    {20425, Kind::kUpDown, nullptr, 244, 296, 100, 20, 0},
    {20472, Kind::kStatic, nullptr, 8, 320, 120, 20, 0},
    {20229, Kind::kEdit, nullptr, 136, 320, 100, 20, 0},
    {20426, Kind::kUpDown, nullptr, 244, 320, 100, 20, 0},
    {20473, Kind::kStatic, nullptr, 8, 344, 120, 20, 0},
    {20230, Kind::kEdit, nullptr, 136, 344, 100, 20, 0},
    {20427, Kind::kUpDown, nullptr, 244, 344, 100, 20, 0},
    {20474, Kind::kStatic, nullptr, 8, 368, 120, 20, 0},
    {20231, Kind::kEdit, nullptr, 136, 368, 100, 20, 0},
    {20428, Kind::kUpDown, nullptr, 244, 368, 100, 20, 0},
    {20303, Kind::kPushButton, "OK", 8, 392, 80, 24, 0},
    {20505, Kind::kPushButton, "UNDO", 96, 392, 80, 24, 0},
};

// 301 and 302: the prompt, the edit (with an up-down for a number) and OK.
constexpr DialogTemplateControl kNumber[] = {
    {20458, Kind::kStatic, nullptr, 8, 8, 300, 20, 0},
    {20214, Kind::kEdit, nullptr, 8, 36, 150, 20, 0},
    {20412, Kind::kUpDown, nullptr, 166, 36, 140, 20, 0},
    {20303, Kind::kPushButton, "OK", 8, 68, 80, 24, 0},
};
// Uses the same control numbers as kNumber for the prompt, the edit and OK, so code that looks
// them up by number can treat both dialogs alike. Without an up-down the edit takes the full 300
// instead of 150.
constexpr DialogTemplateControl kString[] = {
    {20458, Kind::kStatic, nullptr, 8, 8, 300, 20, 0},
    {20214, Kind::kEdit, nullptr, 8, 36, 300, 20, 0},
    {20303, Kind::kPushButton, "OK", 8, 68, 80, 24, 0},
};

// "デバッグ用数値入力", "デバッグ用文字列入力"
#define SF_NUMBER_INPUT "\x83\x66\x83\x6f\x83\x62\x83\x4f\x97\x70\x90\x94\x92\x6c\x93\xfc\x97\xcd"
// The sizes follow from the controls plus a margin of 8: for 300, 244 + 100 + 8 = 352 wide and 392
// + 24 + 8 = 424 high. Another row of numbers would therefore move the buttons down by 24 and
// raise the height to 448. The number dialogs share one title through the macro, which is
// undefined again right after the table.
constexpr DialogTemplate kTemplates[] = {
    {300, SF_NUMBER_INPUT, 352, 424, 0, kNumbers},
    {301, SF_NUMBER_INPUT, 316, 100, 0, kNumber},
    {302, "\x83\x66\x83\x6f\x83\x62\x83\x4f\x97\x70\x95\xb6\x8e\x9a\x97\xf1\x93\xfc\x97\xcd", 316,
     100, 0, kString},
};
#undef SF_NUMBER_INPUT

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller frees nothing. Its length comes from the array, so a template added there is included
// without a change here.
std::span<const DialogTemplate> DebugCommandDialogTemplates() { return kTemplates; }

}  // namespace sf
