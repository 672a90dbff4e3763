/*
 * Shows the debug message ring as a list with the newest message in the last row. Opening the
 * window builds the rows from the ring; after that each message is added by dropping the top row
 * and appending one at the bottom. The list thus keeps the ring's length, and a row number can be
 * turned back into a ring entry as long as ring and list advance together. The window procedure
 * handles the keys and the filter button itself and passes other messages to the shared debug
 * window handler.
 */
#include "debugger/state/debug_msg_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/dialog_utils.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/editor_launch.h"

namespace sf {

namespace {

constexpr int kRows = kDebugMsgRingSize;
constexpr int kFilterButtonId = 20203;
constexpr int kColumns = 3;
constexpr const char* kColumnTitles[kColumns] = {"SeenNo(Line)", "Message", "comment"};
constexpr int kColumnWidths[kColumns] = {100, 300, 300};
// "デバッグメッセージ"
#define SF_DEBUG_MESSAGE "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57"
constexpr char kClipboardHead[] = SF_DEBUG_MESSAGE;
#undef SF_DEBUG_MESSAGE

ControlAnchor buttonAnchor;

platform::ListViewData* MessageList() {
  return DebugWindowList(kDebugWindowSlotMessages, kDebugListId);
}

// The ring entry a row shows: the rows end with the newest entry.
const DebugMsgEntry* EntryOfRow(int row) {
  const DebugMsgRingState& ring = DebugMsgRing;
  // In a full ring row 0 is the oldest entry: with 256 entries and oldest at 10, row 0 shows entry
  // 10 and row 255 wraps round to entry 9, the newest.
  if (ring.count >= kRows) return &ring.entries[(row + ring.oldest) % kRows];
  // A ring that is not full leaves the top rows blank: with 3 of 256 entries, rows 253 to 255 show
  // entries 0 to 2 and row 252 gives -1, so null.
  const int index = row + ring.count - kRows;
  return index >= 0 ? &ring.entries[index] : nullptr;
}

std::vector<std::string> RowOf(const DebugMsgEntry& entry) {
  char head[kDebugMsgHeadSize];
  DebugMsgFormatHead(head, entry.scene, entry.line);
  return {head, entry.message.Text(), entry.comment.Text()};
}

// The newest row selected and in view.
void SelectLastRow(platform::ListViewData& list) {
  list.rowStates.assign(list.rows.size(), 0);
  if (list.rows.empty()) return;
  const int last = static_cast<int>(list.rows.size()) - 1;
  list.rowStates.back() = platform::kRowSelected | platform::kRowFocused;
  list.focused = last;
  // With 256 rows and 20 that fit, row 236 becomes the top one, which puts row 255 at the bottom.
  // A list shorter than the page stays at 0, and when the page size is 0 the last row itself is
  // the target.
  list.scrollToRow = list.rowsThatFit > 0 ? std::max(0, last + 1 - list.rowsThatFit) : last;
}

void FillList() {
  platform::ListViewData* list = MessageList();
  if (list == nullptr) return;
  // Blank rows are created too, so the list has its full length from the start and each added
  // message can push one out.
  list->rows.assign(kRows, std::vector<std::string>(kColumns));
  for (int row = 0; row < kRows; ++row) {
    if (const DebugMsgEntry* entry = EntryOfRow(row)) list->rows[row] = RowOf(*entry);
  }
  list->rowCount = kRows;
  SelectLastRow(*list);
}

// P: the selected row as text; nothing for an empty row.
void CopySelectedRow() {
  const platform::ListViewData* list = MessageList();
  const int row = list != nullptr ? FirstSelectedRow(*list) : -1;
  if (row < 0) return;
  const std::string& head = list->rows[row][0];
  const std::string& message = list->rows[row][1];
  const std::string& comment = list->rows[row][2];
  std::string text = kClipboardHead;
  // A message without a scene has an empty head but is still copied; just a row with all three
  // cells empty leaves the clipboard alone.
  if (!head.empty()) {
    text += " " + head;
  } else if (message.empty() && comment.empty()) {
    return;
  }
  text += "\r\n";
  if (!message.empty()) text += message + "\r\n";
  if (!comment.empty()) text += comment + "\r\n";
  text += "\r\n";
  CopyTextToClipboard(text.c_str());
}

// O: the selected entry's scene source at its line.
void OpenSelectedSource() {
  const platform::ListViewData* list = MessageList();
  const int row = list != nullptr ? FirstSelectedRow(*list) : -1;
  if (row < 0) return;
  const std::vector<std::string>& cells = list->rows[row];
  if (cells[0].empty() && cells[1].empty() && cells[2].empty()) return;
  // The scene and line numbers come from the ring, as the cells hold them merely as formatted
  // text.
  if (const DebugMsgEntry* entry = EntryOfRow(row)) {
    OpenSceneSourceInEditor(entry->scene, entry->line);
  }
}

}  // namespace

void DebugMsgWindowAddRow(const char* head, const char* message, const char* comment) {
  platform::ListViewData* list = MessageList();
  if (list == nullptr) return;
  // Removing one row for each one added keeps the length constant and the rows aligned with
  // EntryOfRow.
  if (!list->rows.empty()) list->rows.erase(list->rows.begin());
  list->rows.push_back({head != nullptr ? head : "", message != nullptr ? message : "",
                        comment != nullptr ? comment : ""});
  list->rowCount = static_cast<int>(list->rows.size());
  SelectLastRow(*list);
}

int DebugMsgWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
      ControlAnchorInit(DebugWindowModel(slot), &buttonAnchor, kFilterButtonId, 1, 0);
      // The columns have to exist before FillList adds its rows.
      SetUpDebugWindowList(slot, kColumns, kColumnTitles, kColumnWidths, 0);
      FillList();
      return 1;
    case DebugWindowMsg::kNotify:
      // Repeats are ignored, so holding P or O down acts once.
      if (event.control == kDebugListId && event.code == kLvnKeyDown && event.down &&
          !event.repeat) {
        if (event.key == 'P') CopySelectedRow();
        if (event.key == 'O') OpenSelectedSource();
      }
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.control == kFilterButtonId && event.code == kBnClicked) DebugMsgFilterDlgShow();
      return 0;
    case DebugWindowMsg::kSize:
      ControlAnchorApply(buttonAnchor, event.width, event.height);
      return DebugWindowMessage(slot, event);
    default:
      return DebugWindowMessage(slot, event);
  }
}

}  // namespace sf
