/*
 * Shows the state of the serial PDT channels in two ways, both of which number the channel sides
 * as consecutive list rows. The information window is polled: a refresh compares each side's
 * change counter with the value last shown and rewrites only the rows that differ, unless a full
 * rewrite was asked for. The status dialog is filled once when it opens and does not follow later
 * changes; only its frame list is refilled, when a side is selected. Both read the live records
 * directly and keep no copy of them beyond the cell texts.
 */
#include "debugger/pictures/serial_pdt_views.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/list_windows.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/frame_anims/frame_anims.h"

namespace sf {

namespace {

constexpr int kSlot = kDebugWindowSlotSerialPdt;
constexpr int kRows = kSerialPdtChannelCount * kSerialPdtSideCount;
constexpr int kStatusDialog = 315;
constexpr int kSideListId = 20274;
constexpr int kFileListId = 20275;
constexpr int kFrameListId = 20276;
constexpr int kOkId = 20303;
constexpr int kLargestTracking = 32767;
// Stored into a side's counter and into its shown copy together, so the two agree after a full
// refresh until the counter next changes.
constexpr std::uint32_t kFillWord = 0xA5A5A5A5u;

constexpr char kPreparing[] = "\x8f\x80\x94\xf5\x92\x86";  // 準備中
constexpr char kStandby[] = "\x91\xd2\x8b@\x92\x86";       // 待機中
constexpr char kPaused[] = "\x83|\x81[\x83Y";              // ポーズ
constexpr char kPlaying[] = "\x8d\xc4\x90\xb6\x92\x86";    // 再生中
constexpr char kWeather[] = "\x8a\xc2\x8b\xab";            // 環境
constexpr char kTimeVariable[] = "\x89\xc2\x95\xcf";       // 可変
constexpr char kTimeNormal[] = "\x92\xca\x8f\xed";         // 通常
constexpr char kExpanded[] = "\x89\xf0\x93\x80";           // 解凍
constexpr char kCompressed[] = "\x88\xb3\x8fk";            // 圧縮

constexpr const char* kInfoTitles[] = {"Buf", "Mod", "Status", "Cnt"};
constexpr int kInfoWidths[] = {60, 120, 50, 30};

// What the information window last showed of each side's counter.
struct InfoTracking {
  // Nonzero makes the next refresh write every row whatever the counters say. It starts at 1
  // because the zeros in shown could match counters that are still zero.
  int full = 1;
  std::uint32_t shown[kRows] = {};
};
InfoTracking tracking;

// Rows run channel by channel: with the two sides that SideLabels names, row 5 is channel 5 / 2 =
// 2 and side 5 % 2 = 1, that channel's back.
SerialPdtSideWork& WorkOf(int row) {
  return SerialPdtWork[row / kSerialPdtSideCount][row % kSerialPdtSideCount];
}
const SerialPdtSide& SideOfRow(int row) {
  return SerialPdtSideOf(row / kSerialPdtSideCount, row % kSerialPdtSideCount);
}

// A side's frame count within the entries it holds, whatever a damaged record says.
int FrameCountOf(const SerialPdtSide& side) {
  // Only the walk over the frames needs this limit; the count cells print the field as it stands.
  return std::clamp(side.frameCount, 0, kSerialPdtFrameLimit);
}

std::string NameOf(const char (&field)[kSerialPdtNameSize]) {
  // A name may fill its field with no terminating zero, so the length search stops at the field's
  // end.
  return std::string(field, strnlen(field, kSerialPdtNameSize));
}

std::string Number(int value) {
  char text[16];
  FormatString(text, "%d", value);
  return text;
}

// Standby is tested first, so a side that is both standing by and paused reads as standing by. The
// caller supplies the standby word because the two views use different ones.
const char* StateText(const SerialPdtSide& side, const char* standby) {
  if (side.standby != 0) return standby;
  return side.paused != 0 ? kPaused : kPlaying;
}

// Rewrites cells 1 to 3 of one side; cell 0 holds the label given when the window was opened and
// is left alone.
void WriteInfoRow(int row) {
  const SerialPdtSide& side = SideOfRow(row);
  // A mode outside this range leaves the old text in cell 1, while the status and count below are
  // still written.
  if (side.mode >= kSerialPdtEmpty && side.mode <= kSerialPdtScrollLoop) {
    SetDebugListCell(kSlot, row, 1, SerialPdtModeText(side.mode));
  }
  // An empty side has no status or count, so the texts of the animation it held before must be
  // blanked.
  if (side.mode == kSerialPdtEmpty) {
    SetDebugListCell(kSlot, row, 2, "");
    SetDebugListCell(kSlot, row, 3, "");
    return;
  }
  SetDebugListCell(kSlot, row, 2, StateText(side, kPreparing));
  SetDebugListCell(kSlot, row, 3, Number(side.frameCount).c_str());
}

// The order must match the row numbering of SideOfRow: front, then back, for each channel in turn.
// The information window passes a back format without a number, so there only the front rows show
// the channel.
std::vector<std::string> SideLabels(const char* backFormat) {
  std::vector<std::string> labels;
  char label[32];
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    FormatString(label, "%03d Front", channel);
    labels.emplace_back(label);
    FormatString(label, backFormat, channel);
    labels.emplace_back(label);
  }
  return labels;
}

platform::ListViewData* ListOf(platform::DialogSpec& dialog, int id) {
  platform::DialogControl* control = platform::FindDialogControl(dialog, id);
  return control != nullptr ? &control->listView : nullptr;
}

// Keeps the row count and the state array in step with the rows. The states restart at 0, so no
// selection carries over to the new contents.
void SetRows(platform::ListViewData& list, std::vector<std::vector<std::string>> rows) {
  list.rows = std::move(rows);
  list.rowCount = static_cast<int>(list.rows.size());
  list.rowStates.assign(list.rows.size(), 0);
}

std::vector<std::vector<std::string>> SideRows() {
  const std::vector<std::string> labels = SideLabels("%03d Back");
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < kRows; ++row) {
    const SerialPdtSide& side = SideOfRow(row);
    // The settings belong to the channel, so its front and back rows show the same second and
    // third cells.
    const SerialPdtSetting& setting = Gameexe.tables.serialPdt[row / kSerialPdtSideCount];
    std::vector<std::string> cells = {labels[static_cast<std::size_t>(row)],
                                      setting.value[0] != 0 ? kWeather : "",
                                      setting.value[1] != 0 ? kTimeVariable : kTimeNormal,
                                      SerialPdtModeText(side.mode),
                                      "",
                                      ""};
    if (side.mode != kSerialPdtEmpty) {
      cells[4] = StateText(side, kStandby);
      // Modes outside this range show a status but no frame count.
      if (side.mode >= kSerialPdtPlainOnce && side.mode <= kSerialPdtStretchLoop) {
        cells[5] = Number(side.frameCount);
      }
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::vector<std::vector<std::string>> FileRows() {
  std::vector<std::vector<std::string>> rows;
  for (const SerialPdtFrameSlot& slot : LiveStateBlock.serialPdtFrameSlots) {
    // Unused slots are left out, so a row's number in this list is not its slot number.
    if (slot.refCount == 0) continue;
    rows.push_back(
        {NameOf(slot.name), slot.expanded != 0 ? kExpanded : kCompressed, Number(slot.refCount)});
  }
  return rows;
}

// An out-of-range row or an empty side gives no rows, which clears the frame list when the result
// goes through SetRows.
std::vector<std::vector<std::string>> FrameRows(int row) {
  std::vector<std::vector<std::string>> rows;
  if (row < 0 || row >= kRows) return rows;
  const SerialPdtSide& side = SideOfRow(row);
  if (side.mode == kSerialPdtEmpty) return rows;
  for (int n = 0; n < FrameCountOf(side); ++n) {
    const SerialPdtFrameEntry& frame = side.frames[n];
    rows.push_back({NameOf(frame.name), Number(frame.wait)});
  }
  return rows;
}

struct StatusDialogState {
  int minWidth = 0;
  int minHeight = 0;
};
StatusDialogState status;

void SetColumns(platform::DialogSpec& dialog, int id, std::vector<platform::ListColumn> columns) {
  if (platform::ListViewData* list = ListOf(dialog, id)) list->columns = std::move(columns);
}

void OpenStatusDialog(platform::DialogSpec& dialog) {
  // The size the dialog opens with becomes its smallest size. It is kept in status because the
  // sizing message needs it later.
  status.minWidth = dialog.rect.width;
  status.minHeight = dialog.rect.height;
  dialog.minWidth = status.minWidth;
  dialog.minHeight = status.minHeight;
  SetColumns(dialog, kSideListId,
             {{"Buf", 60},
              {"WeatherAttach", 20},
              {"TimeMod", 20},
              {"Mod", 90},
              {"Status", 50},
              {"Cnt", 30}});
  SetColumns(dialog, kFrameListId, {{"FileName", 100}, {"Wait", 50}});
  SetColumns(dialog, kFileListId, {{"FileName", 80}, {"Mod", 40}, {"Cnt", 30}});
  if (platform::ListViewData* list = ListOf(dialog, kSideListId)) SetRows(*list, SideRows());
  if (platform::ListViewData* list = ListOf(dialog, kFileListId)) SetRows(*list, FileRows());
  // No side is selected yet, so the frame list starts empty.
  if (platform::ListViewData* list = ListOf(dialog, kFrameListId)) SetRows(*list, {});
  dialog.rect.x = dialog.rect.y = 0;  // centred
}

int SerialPdtStatusProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      OpenStatusDialog(dialog);
      return 1;
    case DebugWindowMsg::kNotify:
      // A moving selection also reports the row that loses it. Testing the new state for the
      // selected bit refills the list only for the row that gains it.
      if (event.control == kSideListId && event.code == kLvnItemChanged &&
          (event.newState & platform::kRowSelected) != 0) {
        if (platform::ListViewData* list = ListOf(dialog, kFrameListId)) {
          SetRows(*list, FrameRows(event.row));
        }
      }
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.control == kOkId && event.code == kBnClicked) {
        platform::EndDialog(dialog, platform::kIdOk);
      }
      return 0;
    case DebugWindowMsg::kSizing:
      // The rectangle is limited in place, with the event's code passed along as the edge being
      // dragged; there is no practical upper limit on the size.
      if (event.rect != nullptr) {
        ClampSizingRect(event.rect, status.minWidth, kLargestTracking, event.code, status.minHeight,
                        kLargestTracking);
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void InitSerialPdtInfo(int slot) {
  OpenDebugListWindowRows(slot, 4, kInfoTitles, kInfoWidths, SideLabels("    (Back)"));
  // The rows have just been created with labels only. Without this, sides whose counters still
  // match those of an earlier opening would stay blank.
  tracking.full = 1;
  RestoreDebugListPosition(slot);
}

// With the window closed this returns before touching SerialPdtDebugRefresh, so a reset's request
// waits until the window is open.
void RefreshSerialPdtInfo(int full) {
  if (DebugWindowTable[kSlot] == 0) return;
  if (full != 0) {
    for (int row = 0; row < kRows; ++row) {
      WorkOf(row).changes = static_cast<std::int32_t>(kFillWord);
      tracking.shown[row] = kFillWord;
    }
    tracking.full = 1;
  }
  // The channels' reset asks for every row.
  if (SerialPdtDebugRefresh != 0) tracking.full = 1;
  for (int row = 0; row < kRows; ++row) {
    const auto live = static_cast<std::uint32_t>(WorkOf(row).changes);
    // The test is for a difference, not for growth, so a counter that wraps or is set back is
    // noticed too. A side shown at 7 is skipped while it stays 7 and rewritten at 8.
    if (tracking.full == 0 && live == tracking.shown[row]) continue;
    tracking.shown[row] = live;
    WriteInfoRow(row);
  }
  // Both requests are dropped only after the loop has served them.
  tracking.full = 0;
  SerialPdtDebugRefresh = 0;
}

void OpenSerialPdtStatus() { RunDebugDialog(kStatusDialog, SerialPdtStatusProc); }

}  // namespace sf
