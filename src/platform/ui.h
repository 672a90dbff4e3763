// Message boxes and modal dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf::platform {

enum class MessageBoxKind { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class MessageBoxAnswer { kOk, kYes, kNo, kCancel };
// A box owned by the main window stays in front of it; one with no owner stands alone.
enum class MessageBoxOwner { kNone, kMainWindow };

// Shows a modal box with Shift-JIS text and caption and waits for the answer. A Yes/No box that
// is closed without a choice answers kNo. A box that cannot be shown answers as its default
// (Return) button would, kYes or kOk, so that a close that asks first can still close; the
// failure goes to the reporter below. A box with Cancel closed without a choice answers
// kCancel.
MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind);

// Hears of boxes that could not be shown: their caption (Shift-JIS) and the reason. Start-up
// installs one that writes to the debug log; without one the failure goes to stderr.
using MessageBoxFailureReporter = void (*)(std::string_view captionSjis, std::string_view reason);
void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter);

// A modal dialog: a caption over a column of controls, in the order given. Texts are Shift-JIS.
enum class DialogControlKind {
  kList,    // the entries of items, value the selected index (-1 none)
  kRadio,   // value 1 when chosen; choosing one clears the other radios of its group
  kCheck,   // value 0 or 1
  kImage,   // image (32-bit BGRA, imageWidth x imageHeight) as it stands
  kButton,  // id 1 ends the dialog with OK, id 2 with Cancel
};
struct DialogControl {
  int id = 0;
  DialogControlKind kind = DialogControlKind::kCheck;
  std::string textSjis;
  int value = 0;
  int group = 0;
  bool visible = true;
  bool enabled = true;
  std::vector<std::string> itemsSjis;
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<std::uint32_t> image;
};
struct DialogSpec {
  std::string captionSjis;
  std::vector<DialogControl> controls;
  int focusId = 0;  // the control that has the focus at the start
};
enum class DialogEnd { kOk, kCancel };
// Hears of each change the player made to control id, after its value changed; it may change any
// control's value, visibility, enabling or image.
using DialogChange = std::function<void(DialogSpec& dialog, int id)>;

// Runs the dialog over the main window's last picture until OK or Cancel; closing it is Cancel,
// and a dialog that cannot be shown ends as Cancel (the reason goes to stderr). The controls keep
// their final values.
DialogEnd RunModalDialog(DialogSpec* dialog, const DialogChange& onChange);
// Tests on a real display: a dialog ends as cancelled after drawing this many frames (0, the
// start: no limit).
void LimitDialogFrames(int frames);
// The control of that id, or null.
DialogControl* FindDialogControl(DialogSpec& dialog, int id);
// Sets a control's value as the player would: a chosen radio clears the rest of its group.
void SetDialogValue(DialogSpec& dialog, int id, int value);

}  // namespace sf::platform
