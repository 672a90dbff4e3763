#include "resources/dialog_templates.h"

namespace sf {

namespace {

using Kind = platform::DialogControlKind;

// The source debugger: the ten tabs over the page (the view, its scroll bars), the buttons below
// in two rows, each wide enough for its caption in the dialogs' font (Break's longer one too), the
// check boxes at the right edge that their anchors keep them to, and the status grip.
constexpr DialogTemplateControl kSourceDebugger[] = {
    {20451, Kind::kTabBar, nullptr, 0, 0, 600, 22, 0},
    {20449, Kind::kImage, nullptr, 0, 22, 584, 318, 0},
    {20452, Kind::kScrollBar, nullptr, 584, 22, 16, 318, 0},
    {20450, Kind::kScrollBar, nullptr, 0, 340, 584, 16, 0},
    // "次へ進む ( ! 1 ぬ)"
    {20437, Kind::kPushButton, "\x8e\x9f\x82\xd6\x90i\x82\xde ( ! 1 \x82\xca)", 4, 362, 172, 24, 0},
    // "ブレーク (F3)"
    {20051, Kind::kPushCheck, "\x83u\x83\x8c\x81[\x83N (F3)", 296, 362, 148, 24, 0},
    // "オート トレース"
    {20495, Kind::kPushCheck, "\x83I\x81[\x83g \x83g\x83\x8c\x81[\x83X", 448, 362, 148, 24, 0},
    // "ｹﾞｰﾑ画面ｸﾘｯｸでも進む"
    {20273, Kind::kPushCheck,
     "\xb9\xde\xb0\xd1\x89\xe6\x96\xca\xb8\xd8\xaf\xb8\x82\xc5\x82\xe0\x90i\x82\xde", 404, 390, 192,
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
