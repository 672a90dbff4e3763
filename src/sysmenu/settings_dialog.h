// What the settings dialogs share: their controls, their OK and defaults buttons, and a dialog
// titled with its system command's caption, centred, that only its OK button ends.
#pragma once

#include <functional>

#include "platform/ui.h"

namespace sf {

constexpr int kSettingsDefaultsId = 20264;
constexpr int kSettingsOkId = 20303;

// 使用, 不使用, 速い, 遅い
inline constexpr char kSettingsUseCaption[] = "\x8Eg\x97p";
inline constexpr char kSettingsNotUseCaption[] = "\x95s\x8Eg\x97p";
inline constexpr char kSettingsFastLabel[] = "\x91\xAC\x82\xA2";
inline constexpr char kSettingsSlowLabel[] = "\x92x\x82\xA2";
// ＯＫ, 確認, 取消, Direct3D設定
inline constexpr char kSettingsOkCaption[] = "\x82n\x82j";
inline constexpr char kSettingsConfirmCaption[] =
    "\x8Am\x94"
    "F";
inline constexpr char kSettingsCancelCaption[] = "\x8E\xE6\x8F\xC1";
inline constexpr char kD3dSettingsCaption[] = "Direct3D\x90\xDD\x92\xE8";
// 初期設定に戻す
inline constexpr char kSettingsDefaultsCaption[] =
    "\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF\x82\xB7";

platform::DialogControl SettingsControl(int id, platform::DialogControlKind kind, const char* text,
                                        bool sameLine = false);
// A slider showing value at the nearest end of its range when it lies outside.
platform::DialogControl SettingsSlider(int id, int minimum, int maximum, int tick, int value,
                                       bool sameLine);
platform::DialogSpec SettingsDialog(int command);
// The OK button, and the defaults and OK buttons, at the dialog's bottom.
void AddSettingsOk(platform::DialogSpec& dialog, bool sameLine);
void AddSettingsButtons(platform::DialogSpec& dialog);
// The control of that id, which the dialog has.
platform::DialogControl& SettingsFind(platform::DialogSpec& dialog, int id);
// Runs the dialog, handing every event but OK's press to the handler; true when OK ended it
// (false when it could not be shown).
bool RunSettingsDialog(platform::DialogSpec& dialog, const platform::DialogChange& handler);

}  // namespace sf
