/*
 * Opens debugger windows as lists of text cells and refreshes four of them: three preload buffer
 * windows and the call variables. An Init function opens the list with its labels in column 0 and
 * resets the record of what was shown; the matching Refresh function then rewrites the rows that
 * changed. The preload windows notice changes by comparing counters, the call variables by
 * comparing a byte copy of the live banks.
 */
#include "debugger/host/list_windows.h"

#include <algorithm>
#include <cstring>

#include "audio/pcm_buffers.h"
#include "base/format.h"
#include "debugger/host/debug_host.h"
#include "debugger/source/source_debugger.h"
#include "graphics/g00_buf.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/backgrounds/backgrounds.h"

namespace sf {

std::vector<DebugListCellWrite>* DebugListCellRecorder = nullptr;

namespace {

constexpr std::uint8_t kFillByte = 0xA5;
// These must match the positions in DebugWindowSlot: the refresh functions receive only the full
// flag and find their window by these numbers.
constexpr int kSlotPrefetchImage = 43;
constexpr int kSlotPrefetchHaikei = 22;
constexpr int kSlotPrefetchPcm = 44;
constexpr int kSlotCallVars = 32;

constexpr char kUnused[] = "\x96\xa2\x8e\x67\x97\x70";  // 未使用

constexpr const char* kPrefetchTitles[] = {"Buf", "Filename", "Cnt", "Size"};
constexpr int kPrefetchWidths[] = {35, 70, 35, 70};
constexpr const char* kCallVarTitles[] = {"Flag", "Status"};
constexpr int kCallVarWidths[] = {68, 100};

// live views the counters themselves, while shown is a copy kept here. Both need the same length,
// since RefreshTracked compares them over live's byte count.
DebugListChangeTracker prefetchImage{1, G00BufChangeCounter,
                                     std::vector<std::uint32_t>(kG00BufSlotCount)};
DebugListChangeTracker prefetchHaikei{1, HaikeiBufChanges,
                                      std::vector<std::uint32_t>(kHaikeiBufCount)};
DebugListChangeTracker prefetchPcm{1, PcmBufferChangeCounts,
                                   std::vector<std::uint32_t>(kPcmBufferCount)};

// What the call variable window shows now.
struct CallVarShown {
  char k[kBankKSize][kBankKCellSize];
  std::int32_t l[kBankLSize];
};
CallVarShown callVarShown;

void FillShown(CallVarShown& shown) { std::memset(&shown, kFillByte, sizeof shown); }

// A name field of a saved record, shown within its field.
template <std::size_t N>
void ShowName(int slot, int row, const char (&field)[N]) {
  // Copying N - 1 bytes and adding a terminator keeps a field with no zero in it from being read
  // past its end; the field's last byte is not shown.
  char name[N];
  std::memcpy(name, field, N - 1);
  name[N - 1] = '\0';
  SetDebugListCell(slot, row, 1, name[0] != '\0' ? name : kUnused);
}

// The change-counter refresh of a preload window; write fills a due row's cells.
template <typename Write>
void RefreshTracked(int slot, DebugListChangeTracker& tracker, int full, Write write) {
  // A closed window leaves the tracker as it is, even when full is 1; the Init function requests
  // the full redraw on opening.
  if (DebugWindowTable[slot] == 0) return;
  if (full == 1) SetDebugListFullRedraw(tracker);
  // At rest nothing changed: one comparison of the counters.
  if (tracker.full == 0 &&
      std::memcmp(tracker.live.data(), tracker.shown.data(), tracker.live.size_bytes()) == 0) {
    return;
  }
  const int rows = static_cast<int>(tracker.shown.size());
  for (int n = 0; n < rows; ++n) {
    if (TakeDebugListRowChange(tracker, n)) write(n);
  }
  // Cleared only after the loop: a full redraw starts with live and shown equal, so this flag
  // alone lets the rows through.
  tracker.full = 0;
}

void WriteHaikeiRow(int n) {
  const HaikeiBufRecord& record = LiveStateBlock.haikeiBufs[n];
  ShowName(kSlotPrefetchHaikei, n, record.name);
  // Both texts start empty so that a row whose name is gone also loses its old count and size.
  char count[16] = "";
  char size[16] = "";
  if (record.name[0] != '\0') {
    int images = 0, bytes = 0;
    HaikeiBufImageTotals(n, &images, &bytes);
    FormatString(count, "%d", images);
    // Whole kilobytes, rounded down: 2047 bytes show as 1KB.
    FormatString(size, "%dKB", bytes / 1024);
  }
  SetDebugListCell(kSlotPrefetchHaikei, n, 2, count);
  SetDebugListCell(kSlotPrefetchHaikei, n, 3, size);
}

}  // namespace

// Overwrites the live counters as well as the copy, so counting goes on from the fill pattern. The
// trackers test counters only for equality, so the value itself does not matter here.
void SetDebugListFullRedraw(DebugListChangeTracker& tracker) {
  std::memset(tracker.live.data(), kFillByte, tracker.live.size_bytes());
  std::memset(tracker.shown.data(), kFillByte, tracker.shown.size() * sizeof(std::uint32_t));
  tracker.full = 1;
}

// Answers whether row n is due and marks it as shown in the same step, so the caller must write
// the row on true. Without full, a second call answers false until the counter moves. n is not
// range-checked.
bool TakeDebugListRowChange(DebugListChangeTracker& tracker, int n) {
  const auto live = static_cast<std::uint32_t>(tracker.live[static_cast<std::size_t>(n)]);
  std::uint32_t& shown = tracker.shown[static_cast<std::size_t>(n)];
  if (tracker.full == 0 && live == shown) return false;
  shown = live;
  return true;
}

void OpenDebugListWindowRows(int slot, int columns, const char* const* titles, const int* widths,
                             const std::vector<std::string>& labels) {
  OpenDebugListWindowTitled(slot, DebugWindowSlot[slot].title, columns, titles, widths, labels);
}

// Takes its own caption because a slot's title in the table can be null, as for 45 and 47. Rows,
// labels and selection states are replaced as a whole.
void OpenDebugListWindowTitled(int slot, const char* caption, int columns,
                               const char* const* titles, const int* widths,
                               const std::vector<std::string>& labels) {
  RegisterDebugWindow(caption, slot, DebugWindowTable[slot]);
  SetUpDebugWindowList(slot, columns, titles, widths, 1);
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  const std::size_t cells = static_cast<std::size_t>(std::max(columns, 1));
  list->rows.assign(labels.size(), std::vector<std::string>(cells));
  for (std::size_t row = 0; row < labels.size(); ++row) list->rows[row][0] = labels[row];
  list->rowCount = static_cast<int>(labels.size());
  list->rowStates.assign(labels.size(), 0);
}

void AppendDebugListLabels(std::vector<std::string>& labels, const char* format, int count) {
  char label[64];
  for (int n = 0; n < count; ++n) {
    FormatString(label, format, n);
    labels.emplace_back(label);
  }
}

void OpenDebugListWindow(int slot, int columns, const char* const* titles, const int* widths,
                         int rows, const char* labelFormat) {
  std::vector<std::string> labels;
  AppendDebugListLabels(labels, labelFormat, rows);
  OpenDebugListWindowRows(slot, columns, titles, widths, labels);
}

// Without a list, or with a row out of range or a negative column, the write is dropped and not
// recorded. A column past the row's end widens that row.
void SetDebugListCell(int slot, int row, int column, const char* text) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr || row < 0 || row >= static_cast<int>(list->rows.size()) || column < 0) {
    return;
  }
  std::vector<std::string>& cells = list->rows[static_cast<std::size_t>(row)];
  if (column >= static_cast<int>(cells.size())) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = text;
  if (DebugListCellRecorder != nullptr) DebugListCellRecorder->push_back({slot, row, column, text});
}

// Leaves exactly one row selected and focused. With 10 rows fitting, row 20 gives 20 + 3 - 10 = 13
// as the scroll target, while row 5 gives -2, raised to 0. If rowsThatFit is 0, the target is the
// row itself.
void SelectDebugListRow(int slot, int row) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  const int rows = list != nullptr ? platform::ListRowCount(*list) : 0;
  if (row < 0 || row >= rows || list->rowStateSource) return;
  list->rowStates.assign(static_cast<std::size_t>(rows), 0);
  list->rowStates[static_cast<std::size_t>(row)] = platform::kRowSelected | platform::kRowFocused;
  list->focused = row;
  // The third visible row from the bottom, as far as the list lets it.
  list->scrollToRow = list->rowsThatFit > 0 ? std::max(0, row + 3 - list->rowsThatFit) : row;
}

void FormatDebugVolume(char (&out)[16], int volume) {
  if (volume == 0) {
    FormatString(out, "min");
  } else if (volume == 255) {
    FormatString(out, "MAX");
  } else {
    FormatString(out, "%03d", volume);
  }
}

void InitPrefetchImageInfo(int slot) {
  OpenDebugListWindow(slot, 2, kPrefetchTitles, kPrefetchWidths, kG00BufSlotCount, "%03d");
  // Opening has just blanked the name cells, so the tracker must forget its earlier state;
  // otherwise buffers unchanged since then would stay blank.
  SetDebugListFullRedraw(prefetchImage);
  RestoreDebugListPosition(slot);
}

void InitPrefetchHaikeiInfo(int slot) {
  OpenDebugListWindow(slot, 4, kPrefetchTitles, kPrefetchWidths, kHaikeiBufCount, "%03d");
  SetDebugListFullRedraw(prefetchHaikei);
  RestoreDebugListPosition(slot);
}

void InitPrefetchPcmInfo(int slot) {
  OpenDebugListWindow(slot, 2, kPrefetchTitles, kPrefetchWidths, kPcmBufferCount, "%03d");
  SetDebugListFullRedraw(prefetchPcm);
  RestoreDebugListPosition(slot);
}

void InitCallVarInfo(int slot) {
  std::vector<std::string> labels;
  // K rows come first, then L: RefreshCallVarInfo relies on this order when it writes L values
  // from row kBankKSize on.
  AppendDebugListLabels(labels, "K[%d]", kBankKSize);
  AppendDebugListLabels(labels, "L[%02d]", kBankLSize);
  OpenDebugListWindowRows(slot, 2, kCallVarTitles, kCallVarWidths, labels);
  FillShown(callVarShown);
  RestoreDebugListPosition(slot);
}

void RefreshPrefetchImageInfo(int full) {
  RefreshTracked(kSlotPrefetchImage, prefetchImage, full,
                 [](int n) { ShowName(kSlotPrefetchImage, n, G00BufSlots[n].name); });
}

void RefreshPrefetchHaikeiInfo(int full) {
  RefreshTracked(kSlotPrefetchHaikei, prefetchHaikei, full, WriteHaikeiRow);
}

void RefreshPrefetchPcmInfo(int full) {
  RefreshTracked(kSlotPrefetchPcm, prefetchPcm, full,
                 [](int n) { ShowName(kSlotPrefetchPcm, n, PcmBufferNames[n]); });
}

void RefreshCallVarInfo(int full) {
  if (DebugWindowTable[kSlotCallVars] == 0) return;
  // Replaces the copy with the fill pattern, so live bytes that differ from it count as changed
  // below.
  if (full == 1) FillShown(callVarShown);
  for (int k = 0; k < kBankKSize; ++k) {
    const char* live = LiveStateBlock.bankK[k];
    if (std::memcmp(callVarShown.k[k], live, kBankKCellSize) == 0) continue;
    std::memcpy(callVarShown.k[k], live, kBankKCellSize);
    // One byte longer than the cell, so a cell filled to its end still gets a terminator.
    char text[kBankKCellSize + 1];
    std::memcpy(text, live, kBankKCellSize);
    text[kBankKCellSize] = '\0';
    SetDebugListCell(kSlotCallVars, k, 1, text);
  }
  for (int l = 0; l < kBankLSize; ++l) {
    const std::int32_t live = LiveStateBlock.bankL[l];
    if (callVarShown.l[l] == live) continue;
    callVarShown.l[l] = live;
    char text[16];
    FormatString(text, "%$d", live);
    SetDebugListCell(kSlotCallVars, kBankKSize + l, 1, text);
  }
}

}  // namespace sf
