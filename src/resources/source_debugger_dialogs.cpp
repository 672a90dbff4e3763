#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;

// The source debugger: the ten tabs over the page (the view, its scroll bars), the buttons below
// and the status grip.
constexpr DialogTemplateControl kSourceDebugger[] = {
    {20451, Kind::kTabBar, nullptr, 0, 0, 600, 22, 0},
    {20449, Kind::kImage, nullptr, 0, 22, 584, 346, 0},
    {20452, Kind::kScrollBar, nullptr, 584, 22, 16, 346, 0},
    {20450, Kind::kScrollBar, nullptr, 0, 368, 584, 16, 0},
    // "次へ進む ( ! 1 ぬ)"
    {20437, Kind::kPushButton, "\x8e\x9f\x82\xd6\x90i\x82\xde ( ! 1 \x82\xca)", 4, 390, 150, 24, 0},
    // "ブレーク (F3)"
    {20051, Kind::kPushCheck, "\x83u\x83\x8c\x81[\x83N (F3)", 220, 390, 126, 24, 0},
    // "オート トレース"
    {20495, Kind::kPushCheck, "\x83I\x81[\x83g \x83g\x83\x8c\x81[\x83X", 350, 390, 100, 24, 0},
    // "ｹﾞｰﾑ画面ｸﾘｯｸでも進む"
    {20273, Kind::kPushCheck,
     "\xb9\xde\xb0\xd1\x89\xe6\x96\xca\xb8\xd8\xaf\xb8\x82\xc5\x82\xe0\x90i\x82\xde", 454, 390, 142,
     24, 0},
    {50000, Kind::kStatusGrip, nullptr, 0, 420, 600, 20, 0},
};

constexpr DialogTemplate kTemplates[] = {
    // "ソースデバッガ"
    {325,
     "\x83\x5c\x81[\x83X\x83"
     "f\x83o\x83"
     "b\x83K",
     600, 440, kTemplateToolWindow | kTemplateSizable | kTemplateCloseBox | kTemplateMenu,
     kSourceDebugger},
};

}  // namespace

std::span<const DialogTemplate> SourceDebuggerDialogTemplates() { return kTemplates; }

}  // namespace sf
