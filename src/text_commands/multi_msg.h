// Multi-messages: one command prints several short lines at once, each into a given message
// window, written like a text choice's items and optionally led by a list of window numbers:
//   ["(" window { "," window } ")"] "{" item ... "}"
// Each item may start with a speaker name in 【】. The lines of one window go one under the
// other; the speakers of a window with a name box are joined with "・" in it. The characters are
// typed out together, one per item per step, on the printer's schedule.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "interpreter/flow/expressions.h"
#include "text/msg_windows.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

constexpr int kMultiMsgMaxItems = 64;

// How an item's speaker name is shown.
enum MultiMsgNameMode : int {
  kMultiMsgNameInText = 0,
  kMultiMsgNameInBox = 1,
  kMultiMsgNameHidden = 2,
};

struct MultiMsgItem {
  int window;
  int line;        // the item's line within its window
  MemBlock text;   // the text after the speaker name ("MultiMessageMsg")
  int width;       // the text's display width in half-width cells
  MemBlock name;   // the speaker name, empty for none
  int nameMode;    // MultiMsgNameMode
  int namaeIndex;  // the speaker's #NAMAE entry, -1 none
  // Where the item starts, taken from its window when the command was read: the text position
  // (y already moved down by the line), the name indent state and the line start.
  int startX, startY, nameState, lineStartX;
  // While printing: where the item's name ends in the text (name mode 0), where the text goes on.
  int textX;
};

// The joined names of one window's items with a name box: state 0 none, 1 collected, 2 printed.
struct MultiMsgWindowNames {
  int state;
  int count;
  MemBlock names;  // "MultiMessageNamaeWindowStr"
};

struct MultiMsgRecord {
  MemBlock items;  // MultiMsgItem x count, "MultiMessage"
  int count;
  std::uint8_t windowListGiven;
  std::uint8_t namesPrinted;
  MemBlock composedName;  // the first window's joined names, "MultiMessageComposeNamaeStr"
  MultiMsgWindowNames windows[kMsgWinCount];
  // The printing: started, the item that describes the save point, the characters shown of each
  // item, and the page's character count and the text log's length at the start.
  int started;
  int current;
  int shown;
  int pageCharCount;
  int textLogLength;

  MultiMsgItem* Items() const { return items.As<MultiMsgItem>(); }
};

// The record the interpreter prints from, and the one a special call keeps aside.
extern MultiMsgRecord LiveMultiMsg;
extern MultiMsgRecord SavedMultiMsg;

// Reads the command's lines at `at` (the optional window list, then the item block) into record
// (freed first) for defaultWindow; `at` ends after the block. Returns ParseSelList's result
// (SelParseResult); an empty record when no item is selectable.
int BuildMultiMsg(MultiMsgRecord& record, CodeCursor& at, InterpContext& ctx, int defaultWindow);
// The window list at `at`: 128 flag bytes cleared, flags[n] set for each listed window 0..63.
// 1 when a list was present (`at` then ends after its ")").
int ParseMultiMsgWindowList(CodeCursor& at, std::uint8_t* flags);
// Prints the collected names into their windows' name boxes (lineBreak: the NAME_RETURN line
// feed after them); a window without a box keeps the name in its message store.
void PrintMultiMsgNames(MultiMsgRecord& record, int lineBreak);
void FreeMultiMsg(MultiMsgRecord& record);

// 1 while the live record has items to print. Inline: the main loop asks after every command.
inline int IsMultiMsgActive() { return LiveMultiMsg.count > 0 ? 1 : 0; }
// Game-system start and release of the live record and the kept one; a special call keeps the
// live record aside (the old kept one freed, the live one emptied) and puts it back (the call's
// own freed).
void InitMultiMsg();
void InitMultiMsgSaved();
void FreeMultiMsgSaved();
void SetAsideMultiMsg();
void PutBackMultiMsg();

// What the dispatcher runs before the multi-message command, at pos just after its header: the
// windows of the list and the current one made ready for text (kind 7 save point), and the
// speakers' names printed.
void RunMultiMsgCommand(InterpContext& ctx, const std::uint8_t* pos, SceneRecord& rec);
// The command itself (module 0:3, 112): the live record built at rec's position.
void ExecMultiMsgCmd(InterpContext& ctx, SceneRecord& rec);
// One step of the live record's printing: every item's next character. 1 while characters
// remain, 0 when done (the record is then freed by the caller).
int StepMultiMsg(InterpContext& ctx, SceneRecord& rec);

}  // namespace sf
