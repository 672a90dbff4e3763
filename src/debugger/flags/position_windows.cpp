/*
 * Serves three debugger windows: the execution position, the history of save points and the text
 * of the current save point. The first and the last remember what they showed and write only on a
 * change, while the history rewrites its filled rows at each refresh. A double click in the
 * history copies that entry's image aside, marks the entry and requests a load. Opening a window
 * resets what it remembers, so the next refresh fills it.
 */
#include "debugger/flags/position_windows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/list_windows.h"
#include "debugger/state/game_info.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

namespace {

constexpr int kSlotExecPosition = 12;
constexpr int kSlotHistory = 47;
constexpr int kSlotSaveMessage = 50;
constexpr int kFrameId = 20572;
constexpr int kMessageId = 20440;
// An entry's state ages with each load from the history: 2 for the entry loaded last, 1 for the
// one before, then 0 and -1, where it stays.
constexpr int kMarkLast = 2;
constexpr int kMarkBefore = 1;

constexpr const char* kExecTitles[] = {"Column", "Status"};
constexpr int kExecWidths[] = {80, 300};
constexpr const char* kHistoryTitles[] = {"", "Time", "State"};
constexpr int kHistoryWidths[] = {20, 80, 300};

// ---- Execution position ----

struct ExecPositionShown {
  std::int32_t scene, line;
  std::int32_t savePointScene, savePointLine, savePointOffset;
};
ExecPositionShown execShown;

// ---- Save-point history ----

int HistoryRows() { return std::clamp(Gameexe.debug.saveHistoryCnt, 0, 100); }

// The ring's entries, oldest first.
SaveHistoryEntry* HistoryEntry(int row) {
  const SaveHistoryRing& ring = SaveHistory;
  if (row < 0 || row >= ring.filled || ring.capacity <= 0) return nullptr;
  // Row 0 is the oldest entry. With a capacity of 10 and the oldest at 7, row 5 is (7 + 5) % 10 =
  // place 2.
  return SaveHistoryEntryAt((ring.oldest + row) % ring.capacity);
}

// Makes a row for each configured entry, filled or not, and fills the existing ones at once. The
// argument 0 leaves the restored selection where it is.
void InitSaveHistoryWindow(int slot) {
  char caption[160];
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(HistoryRows()) * sizeof(SaveHistoryEntry) + 1023;
  FormatString(caption,
               "\x83\x5a\x81\x5b\x83\x75\x83\x7c\x83\x43\x83\x93\x83\x67\x97\x9a\x97\xf0 "
               "\x8e\x67\x97\x70\x83\x81\x83\x82\x83\x8a [ %dMByte ] "
               "\x81\x69\x81\xa6\x83\x5f\x83\x75\x83\x8b\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xc5"
               "\x83\x8d\x81\x5b\x83\x68\x81\x6a",  // セーブポイント履歴 使用メモリ [ %dMByte ]
                                                    // （※ダブルクリックでロード）
               static_cast<std::uint32_t>(bytes >> 20));
  std::vector<std::string> labels;
  AppendDebugListLabels(labels, "%02d", HistoryRows());
  OpenDebugListWindowRows(slot, 3, kHistoryTitles, kHistoryWidths, labels);
  if (platform::DialogSpec* spec = DebugWindowSpec(slot)) spec->captionSjis = caption;
  RestoreDebugListPosition(slot);
  RefreshSavePointHistory(0);
}

// A full ring moved its entries up by one: the selection follows its entry.
void MoveSelectionUp() {
  const platform::ListViewData* list = DebugWindowList(kSlotHistory, kDebugListId);
  const int selected = list != nullptr ? FirstSelectedRow(*list) : -1;
  if (selected < 0) return;
  // The entry at row 0 has just left the ring, so there is nothing to follow and the selection is
  // cleared. Any other moves up: 5 becomes 4.
  if (selected == 0) {
    if (platform::ListViewData* rows = DebugWindowList(kSlotHistory, kDebugListId)) {
      std::fill(rows->rowStates.begin(), rows->rowStates.end(), 0u);
      rows->focused = -1;
    }
    return;
  }
  SetDebugListPosition(kSlotHistory, selected - 1, -1);
}

// ---- Save message ----

struct SaveMessageShown {
  std::int32_t taken;
  SavePointInfo info;
};
SaveMessageShown messageShown;
// Set up when the save message window opens and applied at each change of its size.
ControlAnchor messageAnchors[2];

void ForgetSaveMessage() {
  std::memset(&messageShown, 0, sizeof messageShown);
  // No save point flag of 0 or 1 equals -1, so the next refresh writes the text even if the info
  // is all zero.
  messageShown.taken = -1;
}

// Does nothing when the window or the control is not there.
void SetStatic(int slot, int id, const char* text) {
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  platform::DialogControl* control =
      spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
  if (control != nullptr) control->textSjis = text;
}

void InitSaveMessageWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  ControlAnchorInit(DebugWindowModel(slot), &messageAnchors[0], kMessageId, 1, 2);
  ControlAnchorInit(DebugWindowModel(slot), &messageAnchors[1], kFrameId, 1, 2);
  // The memory and both texts are cleared together; otherwise a refresh could take the blank field
  // for one already up to date.
  ForgetSaveMessage();
  SetStatic(slot, kMessageId, "");
  SetStatic(slot, kFrameId, "");
}

}  // namespace

void InitExecPosition(int slot) {
  const std::vector<std::string> labels = {
      "\x8e\xc0\x8d\x73\x88\xca\x92\x75",
      "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4"};  // 実行位置 ｾｰﾌﾞﾎﾟｲﾝﾄ
  OpenDebugListWindowRows(slot, 2, kExecTitles, kExecWidths, labels);
  // Fills each field with 0xA5A5A5A5, or -1515870811, which no real scene number matches, so the
  // next refresh writes both rows.
  std::memset(&execShown, 0xA5, sizeof execShown);
  RestoreDebugListPosition(slot);
}

// Checks the two rows separately: the live position in row 0, the save point in row 1.
void RefreshExecPosition(int full) {
  if (DebugWindowTable[kSlotExecPosition] == 0) return;
  if (full == 1) std::memset(&execShown, 0xA5, sizeof execShown);
  const InterpContext& live = LiveStateBlock.interpContext;
  char text[kSavePointInfoTextSize];
  if (live.scene != execShown.scene || live.line != execShown.line) {
    execShown.scene = live.scene;
    execShown.line = live.line;
    FormatString(text, "Seen%04d (%05d)", live.scene, live.line);
    SetDebugListCell(kSlotExecPosition, 0, 1, text);
  }
  const InterpContext& saved = SavePointImage.interpContext;
  // The save point is told apart by scene and offset, so a second one on the same line is still
  // noticed.
  if (saved.scene != execShown.savePointScene || saved.offset != execShown.savePointOffset) {
    execShown.savePointScene = saved.scene;
    execShown.savePointLine = saved.line;
    execShown.savePointOffset = saved.offset;
    FormatSavePointOf(text, sizeof text, SavePointImage);
    SetDebugListCell(kSlotExecPosition, 1, 1, text);
  }
}

// Rewrites the rows from the oldest entry down. With keepSelection 1 and a ring that has wrapped,
// the selection is moved up a row so that it stays on its entry; with 0 it is not touched.
void RefreshSavePointHistory(int keepSelection) {
  if (DebugWindowTable[kSlotHistory] == 0 || SaveHistory.block.handle == 0 ||
      SaveHistory.filled <= 0) {
    return;
  }
  char text[kSavePointInfoTextSize];
  for (int row = 0; row < SaveHistory.filled; ++row) {
    const SaveHistoryEntry* entry = HistoryEntry(row);
    if (entry == nullptr) break;
    if (entry->state == kMarkLast) {
      FormatString(text, "\x81\x9a");  // ★
    } else if (entry->state == kMarkBefore) {
      FormatString(text, "\x81\x99");  // ☆
    } else {
      // An unmarked entry shows its row number, which falls by one when the ring drops its oldest.
      FormatString(text, "%02d", row);
    }
    SetDebugListCell(kSlotHistory, row, 0, text);
    FormatString(text, "%02d\x81\x46%02d ( %02d )", entry->time.hour,
                 entry->time.minute,  // %02d：%02d ( %02d )
                 entry->time.second);
    SetDebugListCell(kSlotHistory, row, 1, text);
    FormatSavePointOf(text, sizeof text, entry->image);
    SetDebugListCell(kSlotHistory, row, 2, text);
  }
  if (keepSelection == 1 && SaveHistory.wrapped != 0) MoveSelectionUp();
}

// Marks the entry, hands its image to the load and asks for that load. A row without an entry does
// nothing.
void LoadFromSavePointHistory(int row) {
  SaveHistoryEntry* chosen = HistoryEntry(row);
  if (chosen == nullptr) return;
  // Every mark drops one step before the chosen entry gets its own: the star turns hollow and the
  // hollow one goes back to a number. Done the other way round, the chosen entry would itself drop
  // to 1.
  for (int n = 0; n < SaveHistory.filled; ++n) {
    SaveHistoryEntry* entry = HistoryEntry(n);
    if (entry != nullptr && entry->state >= 0) --entry->state;
  }
  chosen->state = kMarkLast;
  // The load works from this copy, apart from the ring, whose entries can be overwritten by later
  // save points. It must be complete before the ready flag is set and the load requested.
  std::memcpy(&SaveHistoryLoadImage, &chosen->image, sizeof SaveHistoryLoadImage);
  SaveHistoryLoadReady = 1;
  FormatString(SaveHistoryLoadHeadline,
               "\x83\x5a\x81\x5b\x83\x75\x83\x7c\x83\x43\x83\x93\x83\x67\x97\x9a\x97\xf0\x83\x8d"
               "\x81\x5b\x83\x68");  // セーブポイント履歴ロード
  // The text input boxes go and the sound stops; the load needs no sound and no fade.
  RequestLoad(kRestorePointHistory, 0, -1, false);
  // Shows the changed marks at once; no entry has moved, so the selection stays.
  RefreshSavePointHistory(0);
}

int SaveHistoryWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitSaveHistoryWindow(slot);
      return 0;
    case DebugWindowMsg::kNotify:
      if (event.control == kDebugListId && event.code == kNmDblClk) {
        const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
        const int selected = list != nullptr ? FirstSelectedRow(*list) : -1;
        // A double click with no row selected gives -1 and loads nothing.
        if (selected >= 0) LoadFromSavePointHistory(selected);
      }
      return 0;
    default:
      return DebugWindowMessage(slot, event);
  }
}

int SaveMessageWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitSaveMessageWindow(slot);
      return 0;
    case DebugWindowMsg::kSize:
      // Both controls are fitted to the new size first, then the shared handler gets the same
      // message.
      for (const ControlAnchor& anchor : messageAnchors) {
        ControlAnchorApply(anchor, event.width, event.height);
      }
      return DebugWindowMessage(slot, event);
    default:
      return DebugWindowMessage(slot, event);
  }
}

// Writes the text only when the flag or the info differs from what was shown; full 1 forgets that
// first and so forces the write.
void RefreshSaveMessageInfo(int full) {
  if (DebugWindowTable[kSlotSaveMessage] == 0) return;
  if (full == 1) ForgetSaveMessage();
  const SavePointInfo& info = SavePointImage.savePointInfo;
  if (messageShown.taken == SavePointExists &&
      std::memcmp(&messageShown.info, &info, sizeof info) == 0) {
    return;
  }
  messageShown.taken = SavePointExists;
  // Copied byte by byte, padding included, because the memcmp above compares padding as well.
  std::memcpy(&messageShown.info, &info, sizeof info);
  char text[kSavePointInfoTextSize] = "";
  // Without a save point the text stays empty, which clears the one shown before.
  if (SavePointExists != 0) FormatSavePointInfoText(&info, text);
  SetStatic(kSlotSaveMessage, kMessageId, text);
}

}  // namespace sf
