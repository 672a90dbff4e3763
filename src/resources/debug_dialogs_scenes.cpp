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

constexpr DialogTemplate kTemplates[] = {
    // "シーン選択"
    {303, "\x83\x56\x81\x5B\x83\x93\x91\x49\x91\xF0", 240, 320,
     kTemplateSizable | kTemplateCloseBox, kSceneSelect},
};

}  // namespace

std::span<const DialogTemplate> DebugSceneDialogTemplates() { return kTemplates; }

}  // namespace sf
