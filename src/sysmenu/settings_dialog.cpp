/*
 * Builds and runs the frame the settings dialogs have in common. A caller takes an empty dialog
 * from SettingsDialog, appends its own controls, adds the bottom buttons last and passes the
 * result to RunSettingsDialog, which returns when the dialog has ended. The controls live in the
 * caller's DialogSpec throughout, so their final values can be read there afterwards.
 */
#include "sysmenu/settings_dialog.h"

#include <algorithm>

#include "config/gameexe_config.h"

namespace sf {

platform::DialogControl SettingsControl(int id, platform::DialogControlKind kind, const char* text,
                                        bool sameLine) {
  platform::DialogControl control;
  control.id = id;
  control.kind = kind;
  control.textSjis = text;
  control.sameLine = sameLine;
  return control;
}

platform::DialogControl SettingsSlider(int id, int minimum, int maximum, int tick, int value,
                                       bool sameLine) {
  platform::DialogControl control =
      SettingsControl(id, platform::DialogControlKind::kSlider, "", sameLine);
  control.minimum = minimum;
  control.maximum = maximum;
  control.tickStep = tick;
  // std::clamp needs minimum not above maximum; 300 in a range of 0 to 255 becomes 255.
  control.value = std::clamp(value, minimum, maximum);
  return control;
}

platform::DialogSpec SettingsDialog(int command) {
  platform::DialogSpec dialog;
  // The command is used as an index as it comes, so it must be one of the table's.
  dialog.captionSjis = Gameexe.tables.sysComItem[command].caption;
  dialog.closable = false;
  dialog.defaultButton = kSettingsOkId;
  dialog.focusId = kSettingsOkId;
  return dialog;
}

void AddSettingsOk(platform::DialogSpec& dialog, bool sameLine) {
  dialog.controls.push_back(SettingsControl(kSettingsOkId, platform::DialogControlKind::kButton,
                                            kSettingsOkCaption, sameLine));
}

void AddSettingsButtons(platform::DialogSpec& dialog) {
  dialog.controls.push_back(SettingsControl(
      kSettingsDefaultsId, platform::DialogControlKind::kPushButton, kSettingsDefaultsCaption));
  AddSettingsOk(dialog, true);
}

platform::DialogControl& SettingsFind(platform::DialogSpec& dialog, int id) {
  // The result is dereferenced untested: where the id may be absent, call FindDialogControl and
  // check for null instead.
  return *platform::FindDialogControl(dialog, id);
}

bool RunSettingsDialog(platform::DialogSpec& dialog, const platform::DialogChange& handler) {
  const platform::DialogEnd end = platform::RunModalDialog(
      &dialog, [&](platform::DialogSpec& d, const platform::DialogEvent& event) {
        if (event.kind == platform::DialogEventKind::kPressed && event.id == kSettingsOkId) {
          platform::EndDialog(d, kSettingsOkId);
          return;
        }
        handler(d, event);
      });
  return end == platform::DialogEnd::kOk;
}

}  // namespace sf
