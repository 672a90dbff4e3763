// Scripted answers of dialogs: each step is heard by the dialog's handler as the player's action.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "platform/window.h"

namespace sf::platform::headless {

enum class DialogStepKind {
  kSet,      // id value
  kType,     // id text (UTF-8, typed as the keyboard would)
  kPress,    // id: a button, check box, radio or push-like check box
  kKeyDown,  // id value: the virtual key on that control
  kKeyUp,
  kWait,            // value ms: the clock moves and the handler ticks
  kEnd,             // end: OK or Cancel (a close, which a dialog that is not closable ignores)
  kSelectRow,       // id row, with modifier
  kClickRow,        // id row
  kDoubleClickRow,  // id row
  kRightClickRow,   // id row
  kToggleRowCheck,  // id row
  kDrop,            // id text: a path dropped on an edit
  kScroll,          // id value (scroll code) x (position)
  kChooseTab,       // id value
  kImagePress,      // id x y
  kImageMove,
  kImageRelease,
  kImageDoubleClick,
  kImageRightPress,
  kWheel,        // id value (120 per notch)
  kMoveWindow,   // rect: a window of the debug window host dragged there
  kSizeWindow,   // rect, value the sizing edge: a window of the host or a resizable dialog
  kColumnWidth,  // id x (column) value (width): the player drags a list view's column edge
  kListTop,      // id row: the player scrolls a list view so that row is on top
};
enum class RowModifier { kNone, kShift, kCtrl };

struct DialogStep {
  DialogStepKind kind = DialogStepKind::kEnd;
  int id = 0;
  int value = 0;
  int row = 0;
  int x = 0;
  int y = 0;
  RowModifier modifier = RowModifier::kNone;
  std::string textUtf8;
  DialogEnd end = DialogEnd::kCancel;
  Rect rect;
};

// Reads the next word as a number of the input script: decimal, or hexadecimal after 0x.
bool ReadScriptNumber(std::istringstream& in, int* value);

// Reads steps separated by ';':
//   set ID V | type ID TEXT | press ID | keydown ID VK | keyup ID VK | wait MS
//   end ok | end cancel | end ID (presses button ID)
//   select ID ROW [shift|ctrl] | click ID ROW | dblclick ID ROW | rclick ID ROW | check ID ROW
//   drop ID PATH | scroll ID CODE POS | tab ID INDEX | wheel ID DELTA
//   ipress ID X Y | imove ID X Y | irelease ID X Y | idblclick ID X Y | irpress ID X Y
//   move ID X Y W H | size ID X Y W H EDGE (a window of the host or the dialog; ID is not read)
//   colwidth ID COLUMN WIDTH | top ID ROW (a list view)
// keydown of Back Space (0x08) on an edit takes its last character.
// False on a step it cannot read.
bool ParseDialogSteps(std::string_view text, std::vector<DialogStep>* steps);

// Applies one step to the dialog as the player's action (a window's move or size is the
// host's: ApplyWindowStep). A step naming a control the dialog does
// not show, or a row, item or position it does not have, changes nothing: false, the reason in
// *error.
bool ApplyDialogStep(DialogSpec& dialog, const DialogChange& onChange, const DialogStep& step,
                     std::string* error);

// A window of the host (or a dialog over the main window, host then its client size) dragged or
// sized to the step's rectangle: the handler hears the proposal
// (kMoving, kSizing with the edge) and may change dialog.rect; the rectangle is then kept so that
// its caption stays inside the host.
void ApplyWindowStep(DialogSpec& dialog, const DialogChange& onChange, const DialogStep& step,
                     WindowSize host);
// The caption height of a window in the recorded host.
constexpr int kToolCaptionPixels = 20;

// A copy of the dialog as drawn: list views with sources get their rows and states written out.
DialogSpec RecordedDialog(const DialogSpec& dialog);

}  // namespace sf::platform::headless
