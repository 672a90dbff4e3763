// The developer's settings dialogs: 306 the four paths of the debug settings, 304 the switches of
// the debug message output filter. Neither has a cancel: 306 stores as it closes, 304 at each
// click.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/dialog_utils.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"

namespace sf {

namespace {

constexpr int kOkId = 20303;

// ---- 306, the debug settings

constexpr int kSettingsDialog = 306;
// The order is that of SystemSave.debugPaths: the edit at index i shows and stores path i, so
// 20232 stands for path 1. Reordering one without the other would swap the stored paths.
constexpr int kPathEdits[kDebugPathCount] = {20225, 20232, 20233, 20234};
// "ドロップされたパスには Shift-JIS で表せない文字があるため、取り込みません。"
constexpr char kPathNotHeld[] =
    "\x83h\x83\x8d\x83\x62\x83v\x82\xb3\x82\xea\x82\xbd\x83p\x83X\x82\xc9\x82\xcd Shift-JIS "
    "\x82\xc5\x95\x5c\x82\xb9\x82\xc8\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe9\x82\xbd\x82"
    "\xdf\x81\x41\x8e\xe6\x82\xe8\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x81\x42";

// Kept outside the procedure because the state spans its calls: open is set before the dialog
// runs, dialog and layout are filled at kInitDialog, and all of it is reset once the dialog has
// ended.
struct SettingsDlgState {
  bool open = false;
  platform::DialogSpec* dialog = nullptr;
  DebugDialogLayout layout;
};
SettingsDlgState settings;

platform::DialogControl* Control(platform::DialogSpec& dialog, int id) {
  return platform::FindDialogControl(dialog, id);
}

// Gives -1 for a control that is no path edit, so a file dropped on the OK button is ignored;
// 20233 gives 2.
int PathIndexOf(int control) {
  for (int i = 0; i < kDebugPathCount; ++i) {
    if (kPathEdits[i] == control) return i;
  }
  return -1;
}

// A dropped file or folder replaces the edit's text; a link gives its target.
void TakeDroppedPath(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  platform::DialogControl* edit = Control(dialog, event.control);
  if (edit == nullptr) return;
  if (event.textLost) {
    // The path could never be opened again from the settings, so it is not taken.
    if (DebugModeFlag != 0) {
      DebugMsgReport(kPathNotHeld, event.text.c_str(), kDebugMsgWarning, kDebugMsgNoCategory);
    }
    return;
  }
  // The resolved path goes through a buffer of kShortcutPathSize and may be longer than a settings
  // field; StoreSettings does the cutting when it copies the text.
  char target[kShortcutPathSize];
  ResolveShortcut(event.text.c_str(), target);
  edit->textSjis = target;
}

// The four texts into the settings, each cut to its field on a character boundary.
void StoreSettings(platform::DialogSpec& dialog) {
  for (int i = 0; i < kDebugPathCount; ++i) {
    // An edit the template lacks leaves its stored path as it was instead of emptying it.
    if (const platform::DialogControl* edit = Control(dialog, kPathEdits[i])) {
      StrCopy(SystemSave.debugPaths[i], edit->textSjis.c_str(), kDebugPathSize);
    }
  }
}

constexpr char kGameSourcesFolder[] = "org";

int SettingsProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog: {
      settings.dialog = &dialog;
      for (int i = 0; i < kDebugPathCount; ++i) {
        platform::DialogControl* edit = Control(dialog, kPathEdits[i]);
        if (edit == nullptr) continue;
        const char* path = SystemSave.debugPaths[i];
        // The length is bounded because the field comes from the saved record: even without a
        // terminator, no more than kDebugPathSize - 1 bytes are read.
        edit->textSjis.assign(path, strnlen(path, kDebugPathSize - 1));
        // One byte less than the field, which leaves room for the terminator StoreSettings needs.
        edit->limit = kDebugPathSize - 1;
      }
      if (const DialogTemplate* layout = FindDialogTemplate(kSettingsDialog)) {
        dialog.minWidth = layout->width;
        // The template's height leaves out the caption, while the dialog's minimum includes it;
        // the layout below is given the height without it.
        dialog.minHeight = layout->height + kDebugCaptionPixels;
        // OK keeps to the bottom right corner, the edits widen with the dialog.
        const DebugDialogAnchor anchored[] = {{kOkId, 0},
                                              {kPathEdits[0], 3},
                                              {kPathEdits[1], 3},
                                              {kPathEdits[2], 3},
                                              {kPathEdits[3], 3}};
        InitDebugDialogLayout(settings.layout, dialog, layout->width, layout->height, anchored);
      }
      dialog.focusId = kOkId;
      return 1;
    }
    case DebugWindowMsg::kDropFile:
      if (PathIndexOf(event.control) >= 0) TakeDroppedPath(dialog, event);
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.control == kOkId && event.code == kBnClicked) {
        StoreSettings(dialog);
        platform::EndDialog(dialog, platform::kIdOk);
      }
      return 0;
    case DebugWindowMsg::kClose:
      // Closing by the close box does not pass through the OK branch, so the texts have to be
      // copied here as well or the edits would be lost.
      StoreSettings(dialog);
      return 0;
    default:
      // Messages without a case of their own end up here, and the controls are fitted again to the
      // dialog's current size by the layout set up at kInitDialog.
      FollowDebugDialogSize(settings.layout, dialog);
      return 0;
  }
}

// ---- 304, the debug message output filter

constexpr int kFilterDialog = 304;
// Box i shows and sets DebugMsgFilter[i], so 20092 is switch 2. The errors-only switch has to stay
// last, since EnableFilterBoxes greys the boxes with an index below it.
constexpr int kFilterBoxes[kDebugMsgFilterSwitches] = {20078, 20086, 20092, 20101, 20107,
                                                       20114, 20117, 20124, 20133};

struct FilterDlgState {
  bool open = false;
  platform::DialogSpec* dialog = nullptr;
};
FilterDlgState filter;

// The errors-only switch greys the other eight, which keep their states.
void EnableFilterBoxes(platform::DialogSpec& dialog) {
  // Reads the stored switch and not the box, so a click on the errors-only box must be written to
  // DebugMsgFilter before this is called.
  const bool enabled = DebugMsgFilter[kDebugMsgErrorsOnly] == 0;
  for (int i = 0; i < kDebugMsgErrorsOnly; ++i) {
    if (platform::DialogControl* box = Control(dialog, kFilterBoxes[i])) box->enabled = enabled;
  }
}

int FilterProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      filter.dialog = &dialog;
      for (int i = 0; i < kDebugMsgFilterSwitches; ++i) {
        if (platform::DialogControl* box = Control(dialog, kFilterBoxes[i])) {
          box->value = DebugMsgFilter[i] != 0 ? 1 : 0;
        }
      }
      EnableFilterBoxes(dialog);
      return 1;
    case DebugWindowMsg::kCommand: {
      if (event.code != kBnClicked) return 0;
      if (event.control == kOkId) {
        platform::EndDialog(dialog, platform::kIdOk);
        return 0;
      }
      // The position in the table is the switch number: 20101 is found at index 3 and sets
      // DebugMsgFilter[3]. A click on some other control finds the end of the table and changes
      // nothing.
      const int* box = std::find(std::begin(kFilterBoxes), std::end(kFilterBoxes), event.control);
      if (box == std::end(kFilterBoxes)) return 0;
      const platform::DialogControl* control = Control(dialog, event.control);
      DebugMsgFilter[box - kFilterBoxes] = control != nullptr && control->value != 0 ? 1 : 0;
      if (event.control == kFilterBoxes[kDebugMsgErrorsOnly]) EnableFilterBoxes(dialog);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

// Never gives null: the result is the settings field itself, the static buffer with the game's
// folder, or that buffer as an empty string. The next call may overwrite the buffer, so a caller
// that keeps the path must copy it.
const char* SceneSourcesFolder() {
  const char* org = SystemSave.debugPaths[kDebugPathOrg];
  if (org[0] != '\0') return org;
  static char folder[kPathSize];
  // FileExists answers 2 for a folder, so a plain file named "org" does not count. A path that
  // could not be built is treated like a missing folder.
  if (BuildPath(folder, 0, -1, kGameSourcesFolder) == 0 || FileExists(folder, -1, -1) != 2) {
    folder[0] = '\0';
  }
  return folder;
}

int DebugSettingsDlgShow() {
  if (settings.open) {
    // The pointer is still null between setting open and the arrival of kInitDialog; a request in
    // that gap has nothing to bring forward.
    if (settings.dialog != nullptr) settings.dialog->tool.bringToFront = true;
    return 0;
  }
  settings.open = true;
  RunDebugDialog(kSettingsDialog, SettingsProc);
  // Clears the open mark so that the dialog can be opened again, and drops the pointer to the
  // dialog that has just ended.
  settings = {};
  return 1;
}

int DebugMsgFilterDlgShow() {
  if (filter.open) {
    if (filter.dialog != nullptr) filter.dialog->tool.bringToFront = true;
    return 1;
  }
  filter.open = true;
  // The dialog's own result is handed on, unlike 306, which answers 1 whatever way it ended.
  const int result = RunDebugDialog(kFilterDialog, FilterProc);
  filter = {};
  return result;
}

}  // namespace sf
