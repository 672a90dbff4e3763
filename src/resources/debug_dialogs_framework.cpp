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
};

}  // namespace

std::span<const DialogTemplate> FrameworkDialogTemplates() { return kTemplates; }

}  // namespace sf
