/*
 * Describes three object information dialogs as constant tables and hands them out as one span. A
 * control row gives an id, a kind, a caption, then left, top, width, height and flags, all inside
 * the size its template row states. Ids identify a control within its own template: 20274 is the
 * list in both 321 and 322, and the group labels of 305 share 65535. Captions are Shift-JIS bytes
 * with the readable text beside them. Nothing runs here; a change to a table changes the window
 * built from it.
 */
#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;
// Shared by 321 and 322, while 305 has style 0 and so none of these flags. The client sizes leave
// little spare room: in 321 the list ends at 230, the control row runs from 234 to 254 in a height
// of 258, and the last button ends at 686 + 30 = 716 of 720. In 322 the list fills the whole 720
// by 200. A control added to the row of 321 therefore needs either a wider template or narrower
// neighbours, and a taller list must push the row and the template height down with it.
constexpr std::uint32_t kDebugWindowStyle =
    kTemplateToolWindow | kTemplateSizable | kTemplateCloseBox;

// 321: the object list, below it the side filter, the switches and the selection on the left and
// the column sets on the right.
constexpr DialogTemplateControl kObjInfoWindow[] = {
    {20274, Kind::kListView, nullptr, 0, 0, 720, 230, 0},
    {20277, Kind::kRadio, "\x91\x4f\x8c\xe3", 4, 234, 44, 20, 0},  // 前後
    {20278, Kind::kRadio, "\x91\x4f", 50, 234, 32, 20, 0},         // 前
    {20279, Kind::kRadio, "\x8c\xe3", 84, 234, 32, 20, 0},         // 後
    {20301, Kind::kCheck, "\x96\xa2\x8e\x67\x97\x70\x95\x5c\x8e\xa6", 122, 234, 90, 20,
     0},  // 未使用表示
    {20179, Kind::kCheck, "\x8e\x71\x8b\x9f\x8f\xee\x95\xf1", 216, 234, 74, 20, 0},  // 子供情報
    {20385, Kind::kCheck, "\x91\x49\x91\xf0\x8b\xe9\x8c\x60", 294, 234, 74, 20, 0},  // 選択矩形
    {20506, Kind::kPushButton, "\x91\x49\x91\xf0\x89\xf0\x8f\x9c", 372, 234, 70, 20,
     0},  // 選択解除
    {20174, Kind::kRadio, "Set1", 456, 234, 44, 20, 0},
    {20175, Kind::kRadio, "Set2", 502, 234, 44, 20, 0},
    {20176, Kind::kRadio, "Set3", 548, 234, 44, 20, 0},
    {20177, Kind::kRadio, "Set4", 594, 234, 44, 20, 0},
    {20178, Kind::kRadio, "Set5", 640, 234, 44, 20, 0},
    {20391, Kind::kPushButton, "\x90\xdd\x92\xe8", 686, 234, 30, 20, 0},  // 設定
};

// 322: the children of the chosen parent.
constexpr DialogTemplateControl kChildInfoWindow[] = {
    {20274, Kind::kListView, nullptr, 0, 0, 720, 200, 0},
};

// 305: the object window's columns in their ten groups, each group with its select and clear
// buttons, then select all, clear all, the five sets, OK and cancel.
constexpr DialogTemplateControl kObjInfoColumns[] = {
    // "基本"
    {65535, Kind::kStatic, "\x8a\xee\x96{", 8, 10, 86, 20, 0},
    {20079, Kind::kPushCheck, "Type", 96, 8, 92, 22, 0},
    {20080, Kind::kPushCheck, "FileName", 190, 8, 92, 22, 0},
    {20081, Kind::kPushCheck, "Status/Anime", 284, 8, 92, 22, 0},
    {20082, Kind::kPushCheck, "Button", 378, 8, 92, 22, 0},
    {20083, Kind::kPushCheck, "WaipCopy", 472, 8, 92, 22, 0},
    {20084, Kind::kPushCheck, "SaveChild", 566, 8, 92, 22, 0},
    {20085, Kind::kPushCheck, "PatNo", 660, 8, 92, 22, 0},
    {20092, Kind::kPushCheck, "Disp", 754, 8, 92, 22, 0},
    {20374, Kind::kPushButton, "\x91I\x91\xf0", 854, 8, 44, 22, 0},     // 選択
    {20508, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 8, 44, 22, 0},  // 解除
    // "順位"
    {65535, Kind::kStatic, "\x8f\x87\x88\xca", 8, 38, 86, 20, 0},
    {20102, Kind::kPushCheck, "Level", 96, 36, 92, 22, 0},
    {20103, Kind::kPushCheck, "Order", 190, 36, 92, 22, 0},
    {20104, Kind::kPushCheck, "Layer", 284, 36, 92, 22, 0},
    {20105, Kind::kPushCheck, "Depth", 378, 36, 92, 22, 0},
    {20106, Kind::kPushCheck, "QuaterView", 472, 36, 92, 22, 0},
    {20377, Kind::kPushButton, "\x91I\x91\xf0", 854, 36, 44, 22, 0},     // 選択
    {20511, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 36, 44, 22, 0},  // 解除
    // "座標"
    {65535, Kind::kStatic, "\x8d\xc0\x95W", 8, 66, 86, 20, 0},
    {20087, Kind::kPushCheck, "TotalPos", 96, 64, 92, 22, 0},
    {20088, Kind::kPushCheck, "Pos", 190, 64, 92, 22, 0},
    {20089, Kind::kPushCheck, "Height", 284, 64, 92, 22, 0},
    {20090, Kind::kPushCheck, "GanPos", 378, 64, 92, 22, 0},
    {20091, Kind::kPushCheck, "RepPos(Total)", 472, 64, 92, 22, 0},
    {20375, Kind::kPushButton, "\x91I\x91\xf0", 854, 64, 44, 22, 0},     // 選択
    {20509, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 64, 44, 22, 0},  // 解除
    // "修正座標"
    {65535, Kind::kStatic, "\x8f\x43\x90\xb3\x8d\xc0\x95W", 8, 94, 86, 20, 0},
    {20093, Kind::kPushCheck, "RepPos0", 96, 92, 92, 22, 0},
    {20094, Kind::kPushCheck, "RepPos1", 190, 92, 92, 22, 0},
    {20095, Kind::kPushCheck, "RepPos2", 284, 92, 92, 22, 0},
    {20096, Kind::kPushCheck, "RepPos3", 378, 92, 92, 22, 0},
    {20097, Kind::kPushCheck, "RepPos4", 472, 92, 92, 22, 0},
    {20098, Kind::kPushCheck, "RepPos5", 566, 92, 92, 22, 0},
    {20099, Kind::kPushCheck, "RepPos6", 660, 92, 92, 22, 0},
    {20100, Kind::kPushCheck, "RepPos7", 754, 92, 92, 22, 0},
    {20376, Kind::kPushButton, "\x91I\x91\xf0", 854, 92, 44, 22, 0},     // 選択
    {20510, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 92, 44, 22, 0},  // 解除
    // "透明度"
    {65535, Kind::kStatic, "\x93\xa7\x96\xbe\x93x", 8, 122, 86, 20, 0},
    {20134, Kind::kPushCheck, "TotalTr", 96, 120, 92, 22, 0},
    {20135, Kind::kPushCheck, "Tr", 190, 120, 92, 22, 0},
    {20136, Kind::kPushCheck, "GanTr", 284, 120, 92, 22, 0},
    {20137, Kind::kPushCheck, "RepTr(Total)", 378, 120, 92, 22, 0},
    {20382, Kind::kPushButton, "\x91I\x91\xf0", 854, 120, 44, 22, 0},     // 選択
    {20516, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 120, 44, 22, 0},  // 解除
    // "修正透明度"
    {65535, Kind::kStatic, "\x8f\x43\x90\xb3\x93\xa7\x96\xbe\x93x", 8, 150, 86, 20, 0},
    {20125, Kind::kPushCheck, "RepTr0", 96, 148, 92, 22, 0},
    {20126, Kind::kPushCheck, "RepTr1", 190, 148, 92, 22, 0},
    {20127, Kind::kPushCheck, "RepTr2", 284, 148, 92, 22, 0},
    {20128, Kind::kPushCheck, "RepTr3", 378, 148, 92, 22, 0},
    {20129, Kind::kPushCheck, "RepTr4", 472, 148, 92, 22, 0},
    {20130, Kind::kPushCheck, "RepTr5", 566, 148, 92, 22, 0},
    {20131, Kind::kPushCheck, "RepTr6", 660, 148, 92, 22, 0},
    {20132, Kind::kPushCheck, "RepTr7", 754, 148, 92, 22, 0},
    {20381, Kind::kPushButton, "\x91I\x91\xf0", 854, 148, 44, 22, 0},     // 選択
    {20515, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 148, 44, 22, 0},  // 解除
    // "状態"
    {65535, Kind::kStatic, "\x8f\xf3\x91\xd4", 8, 178, 86, 20, 0},
    {20108, Kind::kPushCheck, "DispMod", 96, 176, 92, 22, 0},
    {20109, Kind::kPushCheck, "Mono", 190, 176, 92, 22, 0},
    {20110, Kind::kPushCheck, "Reverse", 284, 176, 92, 22, 0},
    {20111, Kind::kPushCheck, "Bright", 378, 176, 92, 22, 0},
    {20112, Kind::kPushCheck, "Pal", 472, 176, 92, 22, 0},
    {20113, Kind::kPushCheck, "Col", 566, 176, 92, 22, 0},
    {20378, Kind::kPushButton, "\x91I\x91\xf0", 854, 176, 44, 22, 0},     // 選択
    {20512, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 176, 44, 22, 0},  // 解除
    // "拡縮回転"
    {65535, Kind::kStatic, "\x8ag\x8fk\x89\xf1\x93]", 8, 206, 86, 20, 0},
    {20138, Kind::kPushCheck, "CenterPos", 96, 204, 92, 22, 0},
    {20139, Kind::kPushCheck, "CenterRep", 190, 204, 92, 22, 0},
    {20140, Kind::kPushCheck, "Scale", 284, 204, 92, 22, 0},
    {20141, Kind::kPushCheck, "Rotate", 378, 204, 92, 22, 0},
    {20383, Kind::kPushButton, "\x91I\x91\xf0", 854, 204, 44, 22, 0},     // 選択
    {20517, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 204, 44, 22, 0},  // 解除
    // "特殊"
    {65535, Kind::kStatic, "\x93\xc1\x8e\xea", 8, 234, 86, 20, 0},
    {20115, Kind::kPushCheck, "ScrollRate", 96, 232, 92, 22, 0},
    {20116, Kind::kPushCheck, "DispArea", 190, 232, 92, 22, 0},
    {20379, Kind::kPushButton, "\x91I\x91\xf0", 854, 232, 44, 22, 0},     // 選択
    {20513, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 232, 44, 22, 0},  // 解除
    // "Gameexe.ini"
    {65535, Kind::kStatic, "Gameexe.ini", 8, 262, 86, 20, 0},
    {20118, Kind::kPushCheck, "SpaceKey", 96, 260, 92, 22, 0},
    {20119, Kind::kPushCheck, "ObjOnOff", 190, 260, 92, 22, 0},
    {20120, Kind::kPushCheck, "TimeMod", 284, 260, 92, 22, 0},
    {20121, Kind::kPushCheck, "DispSort", 378, 260, 92, 22, 0},
    {20122, Kind::kPushCheck, "InitMod", 472, 260, 92, 22, 0},
    {20123, Kind::kPushCheck, "WeatherOnOff", 566, 260, 92, 22, 0},
    {20124, Kind::kPushCheck, "ThumbnailDisp", 660, 260, 92, 22, 0},
    {20380, Kind::kPushButton, "\x91I\x91\xf0", 854, 260, 44, 22, 0},         // 選択
    {20514, Kind::kPushButton, "\x89\xf0\x8f\x9c", 900, 260, 44, 22, 0},      // 解除
    {20373, Kind::kPushButton, "\x91S\x91I\x91\xf0", 8, 296, 80, 24, 0},      // 全選択
    {20507, Kind::kPushButton, "\x91S\x89\xf0\x8f\x9c", 92, 296, 80, 24, 0},  // 全解除
    {20329, Kind::kRadio, "Set 1", 200, 296, 64, 24, 0},
    {20330, Kind::kRadio, "Set 2", 268, 296, 64, 24, 0},
    {20331, Kind::kRadio, "Set 3", 336, 296, 64, 24, 0},
    {20332, Kind::kRadio, "Set 4", 404, 296, 64, 24, 0},
    {20333, Kind::kRadio, "Set 5", 472, 296, 64, 24, 0},
    {20303, Kind::kPushButton, "OK", 776, 296, 80, 24, 0},
    {20052, Kind::kPushButton, "\x8e\xe6\x8f\xc1", 864, 296, 80, 24, 0},  // 取消
};

// The size in a row must hold its control table. In 305 the column buttons start at 96 + 94 * n,
// so the eighth (n = 7) starts at 754 and ends at 846, just before the select button at 854; a
// ninth would run into it. Groups start at 8 + 28 * n, so the tenth is at 260 and an eleventh, at
// 288, would reach the bottom row at 296. In captions a second byte that is a hex digit, such as
// F, is written \x46, because a hex escape takes in all hex digits after it.
constexpr DialogTemplate kTemplates[] = {
    // "オブジェクト情報の項目設定"
    {305,
     "\x83I\x83u\x83W\x83\x46\x83N\x83g\x8f\xee\x95\xf1\x82\xcc\x8d\x80\x96\xda\x90\xdd\x92\xe8",
     952, 328, 0, kObjInfoColumns},
    // "オブジェクト情報"
    {321, "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x8f\xee\x95\xf1", 720, 258,
     kDebugWindowStyle, kObjInfoWindow},
    // "子供オブジェクト情報"; the window names its parent in its caption.
    {322, "\x8e\x71\x8b\x9f\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x8f\xee\x95\xf1", 720,
     200, kDebugWindowStyle, kChildInfoWindow},
};

}  // namespace

// The span covers the constant array above, which has static storage, so it stays valid for the
// whole run and the caller frees nothing. Its length comes from the array type: a row added to
// kTemplates is included without a count to keep up to date, and there is no end marker row. The
// array sits in the unnamed namespace, which lets the other dialog files use the same name
// kTemplates for their own tables; this function is how code outside reaches the rows. The rows
// are const and cannot be changed through the span.
std::span<const DialogTemplate> ObjInfoDialogTemplates() { return kTemplates; }

}  // namespace sf
