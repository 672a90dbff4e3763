// The debug windows in the debug window host: each open slot is a modeless dialog of the
// platform's toolkit, built from its template; what the player does to it reaches the slot's
// procedure as the messages of debug_window.h. Modal debug dialogs run in the host as well.
// Scripts name a debug window by its slot (tool.windowId) and a modal debug dialog by its
// template id.
#pragma once

#include <span>
#include <vector>

#include "base/dialog_utils.h"
#include "debugger/host/debug_window.h"
#include "platform/ui.h"
#include "resources/dialog_templates.h"

namespace sf {

// The caption height the host's windows are laid out with.
constexpr int kDebugCaptionPixels = 20;

// The toolkit's dialog of a template: its controls with their rectangles and captions.
platform::DialogSpec BuildDebugDialogSpec(const DialogTemplate& dialog);

// Creates the slot's window from its template (the host opened with the first window) and runs
// its kInitDialog; 0 when the slot has no procedure or template, or the window cannot be made.
DebugWindowHandle CreateDebugWindow(int slot);
// Closes the slot's window; the host closes with its last window.
void DestroyDebugWindow(int slot);
// The open window's dialog record, which its procedure reads and changes; null when closed.
platform::DialogSpec* DebugWindowSpec(int slot);
// The open window's model for the dialog utilities (rectangles in host coordinates, check
// states, list states), brought up to date with the toolkit; null when closed.
DialogModel* DebugWindowModel(int slot);
// Moves the control rectangles the model's anchors changed back into the dialog.
void ApplyDebugWindowModel(int slot);
// The window's rectangle in the host, left top right bottom; empty when closed.
WinRect DebugWindowRect(int slot);
void MoveDebugWindow(int slot, const WinRect& rect);
// A list view of the open window, or null.
platform::ListViewData* DebugWindowList(int slot, int control);
// The list's first selected row, -1 when none is.
int FirstSelectedRow(const platform::ListViewData& list);
// Selects the row alone and asks for the top row, each only when the list has it.
void SetListViewPosition(platform::ListViewData& list, int selected, int top);
// Selects the row alone and scrolls the list view as little as brings it into view with margin
// rows beside it; nothing for a row the list does not have.
void SelectListRowInView(platform::DialogControl& list, int row, int margin);
// Whether the open window is the focused window of the host.
bool IsDebugWindowFocused(int slot);

// Each frame in debug mode: the open windows take the size the player gave them (kSize) and
// their models follow the toolkit.
void DrawDebugWindows();

// Runs the template's dialog modal in the host inside the modal-box frame, the open debug
// windows disabled behind it; the dialog's result, or -1 when it cannot be shown.
int RunDebugDialog(int templateId, DebugDialogProc proc);
// 1 while a modal debug dialog runs.
int DebugDialogRunning();

// A resizable modal debug dialog's controls kept to its edges: the anchors move a model of its
// client area, laid out again whenever the player gave the dialog another size.
struct DebugDialogAnchor {
  int id;
  int type;  // the ControlAnchor type
};
struct DebugDialogLayout {
  DialogModel model;
  std::vector<ControlAnchor> anchors;
  int width = 0;  // the client size laid out last
  int height = 0;
};
// At kInitDialog, with the template's client size; the layout must stay where it is while the
// dialog runs (the anchors point into its model).
void InitDebugDialogLayout(DebugDialogLayout& layout, const platform::DialogSpec& dialog, int width,
                           int height, std::span<const DebugDialogAnchor> anchored);
// The anchored controls follow the dialog's size when it changed.
void FollowDebugDialogSize(DebugDialogLayout& layout, platform::DialogSpec& dialog);
// kSizing of such a dialog: the proposed rectangle (when given) kept between the least size and
// the largest the system tracks, then the controls follow.
void SizeDebugDialog(DebugDialogLayout& layout, platform::DialogSpec& dialog,
                     const DebugWindowEvent& event, int minWidth, int minHeight);

// A modal debug dialog's place in the system save: the stored mark cleared and the rectangle as
// its first four values; given back only when one with a size is stored.
template <int N>
void StoreDebugDialogRect(DebugDialogPlacement<N>& placement, const platform::Rect& rect) {
  placement.notStored = 0;
  placement.values[0] = rect.x;
  placement.values[1] = rect.y;
  placement.values[2] = rect.width;
  placement.values[3] = rect.height;
}
template <int N>
void RestoreDebugDialogRect(const DebugDialogPlacement<N>& placement,
                            platform::DialogSpec& dialog) {
  const int32_t* v = placement.values;
  if (placement.notStored == 0 && v[2] > 0 && v[3] > 0) dialog.rect = {v[0], v[1], v[2], v[3]};
}

}  // namespace sf
