// The list windows: the mechanics that most debug windows share (the opening, the columns, the
// rows, cells written one by one, the change-counter refresh) and the four simplest windows built
// on them: the preloaded images, hik backgrounds and PCM buffers, and the call variables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "debugger/host/debug_window.h"

namespace sf {

// How a list window learns which rows changed: the owner raises a row's live counter at each
// change of its data (in debug mode); a refresh writes the rows whose shown counter differs.
struct DebugListChangeTracker {
  int full = 1;
  std::span<std::int32_t> live;  // the owner's counters
  std::vector<std::uint32_t> shown;
};
// Both counter arrays filled with 0xA5 bytes and the full flag set: the next refresh writes all.
void SetDebugListFullRedraw(DebugListChangeTracker& tracker);
// Whether row n is due (full flag or a changed counter); a due row's shown counter takes the live.
bool TakeDebugListRowChange(DebugListChangeTracker& tracker, int n);

// The opening of a list window: registration (with the stored rectangle), full-row selection and
// grid lines, the columns, and count rows labelled by labelFormat with the row index.
void OpenDebugListWindow(int slot, int columns, const char* const* titles, const int* widths,
                         int rows, const char* labelFormat);
// The same rows labelled by the caller's texts.
void OpenDebugListWindowRows(int slot, int columns, const char* const* titles, const int* widths,
                             const std::vector<std::string>& labels);
// The same under a caption of the caller's in place of the slot's title.
void OpenDebugListWindowTitled(int slot, const char* caption, int columns,
                               const char* const* titles, const int* widths,
                               const std::vector<std::string>& labels);
// Adds count labels made by format from 0 to count - 1.
void AppendDebugListLabels(std::vector<std::string>& labels, const char* format, int count);
// One cell of list 20274 of the slot's window; nothing when the window or the row is not there.
void SetDebugListCell(int slot, int row, int column, const char* text);
// Selects the row alone and scrolls it to the third visible row from the bottom.
void SelectDebugListRow(int slot, int row);

// The procedure of a list window: kInitDialog runs its opening, the rest is the framework's.
template <void (*Init)(int slot)>
int DebugListWindowProc(int slot, const DebugWindowEvent& event) {
  if (event.message != DebugWindowMsg::kInitDialog) return DebugWindowMessage(slot, event);
  Init(slot);
  return 0;
}

// A window's refresh as the slot table calls it.
template <void (*Refresh)(int full)>
void DebugListRefreshEntry(int, int full) {
  Refresh(full);
}

// A test's view of the cells the list windows write; null (the default) records nothing.
struct DebugListCellWrite {
  int slot;
  int row;
  int column;
  std::string text;
};
extern std::vector<DebugListCellWrite>* DebugListCellRecorder;

// The volume texts of the sound windows: "min", "MAX" or three digits.
void FormatDebugVolume(char (&out)[16], int volume);

// The preload windows (slots 43, 22 and 44) and the call variables (slot 32).
void InitPrefetchImageInfo(int slot);
void InitPrefetchHaikeiInfo(int slot);
void InitPrefetchPcmInfo(int slot);
void InitCallVarInfo(int slot);
void RefreshPrefetchImageInfo(int full);
void RefreshPrefetchHaikeiInfo(int full);
void RefreshPrefetchPcmInfo(int full);
// RefreshCallVarInfo is declared with the interpreter's per-step hooks (source_debugger.h).

}  // namespace sf
