// The message window information window (slot 48, template 349): one row per message window
// with whether it is used and shown and, in five views, its characters, position, background
// and frame as configured and as the scenario set them now. Rewritten cell by cell each frame.
#pragma once

#include <cstdint>

#include "debugger/host/debug_window.h"

namespace sf {

constexpr int kMsgWinInfoColumnDefCount = 28;
constexpr int kMsgWinInfoViews = 5;
constexpr int kMsgWinInfoShowUnusedId = 20519;

// A column: its caption, default width and view (-1 every view).
struct MsgWinInfoColumnDef {
  const char* caption;
  int width;
  int view;
};
extern const MsgWinInfoColumnDef MsgWinInfoColumnDefs[kMsgWinInfoColumnDefCount];

// Per window the row it was last written at and the last values of its cells.
constexpr int kMsgWinInfoCacheInts = 44;
extern std::int32_t MsgWinInfoCache[64][kMsgWinInfoCacheInts];

int MsgWinInfoWindowProc(int slot, const DebugWindowEvent& event);
void RefreshMsgWinInfo(int full);
// The rows of the windows shown (used ones, or all 64 with showUnused), empty.
void BuildMsgWinInfoRows(int slot, int showUnused);
// The view's columns with the widths kept in the slot's placement.
void SetMsgWinInfoColumns(int slot, int view);
// The shown columns' widths into the placement, at their definitions' places.
void SaveMsgWinInfoColumnWidths(int slot, int view);
// The radio buttons and the check box: the rows keep their selection and top row.
void SetMsgWinInfoView(int view);
void SetMsgWinInfoShowUnused(int flag);

}  // namespace sf
