// The choice command module (0:2): text choices laid out in a message window, image-button and
// button-object choices handed on, and the button-object group commands. A choice command is
// followed by its choice block:
//   "{" ["\n" line(2)] { ["(" entries ")"] text "\n" line(2) } "}"
// where an entry is a code digit, optionally after a "(" condition ")" that decides whether it
// applies; codes 0 and 1 (selectable, dark) and 4 (the item's cursor) take an expression. The
// result reaches the script through the StoreRegister: the chosen item's number, -1 when
// cancelled, -2 when the choice could not start.
#pragma once

#include <cstdint>

#include "interpreter/flow/expressions.h"
#include "interpreter/waits/choice_waits.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// The handler of module 0:2.
void ExecSelCmd(InterpContext& ctx, SceneRecord& rec, int side);

// What the dispatcher runs before a choice opcode, at pos just after the command header (rec's
// position still at the command): the window, the button set and position or the button-object
// group read into rec's command slots, and the choice's save point taken at the command, so that
// a game saved during the choice offers it again. Each returns the position after what it read.
// PrepareSelWinCmd: opcodes 0, 10; PrepareSelCurWinCmd: 1, 11; PrepareSelBtnCmd: 2, 3, 12, 13;
// PrepareSelBtnObjCmd: 4, 14.
const uint8_t* PrepareSelWinCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* PrepareSelCurWinCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* PrepareSelBtnCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* PrepareSelBtnObjCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);

// Starts the choice of opcode 0..4 or 10..14 from the block at rec's position.
void StartSelCmd(InterpContext& ctx, SceneRecord& rec, int opcode);

// What ParseSelList found.
enum SelParseResult : int {
  kSelParseBad = -1,  // the block is cut or malformed: nothing allocated
  kSelParseNone = 0,  // no selectable item: nothing allocated, the reader after "}"
  kSelParseBuilt = 1,
};
// Reads the choice block at `at` into list (which must be empty) for window (-1 none), items
// taking defaultColour unless a code gives one; with expand the texts have their print escapes
// and name references expanded. The line numbers go to ctx.line. *hasCursorCodes is set when an
// item carries a cursor code.
int ParseSelList(SelList* list, CodeCursor& at, InterpContext& ctx, int window, int defaultColour,
                 int expand, int* hasCursorCodes);
// The bytes of the "###PRINT(" escape at `at` with its one variable reference and ")".
int SkipSelPrintEscape(CodeCursor at);

// Sets up a text choice in window (kind 0 own window, 1 current window) from the block at rec's
// position; 1 when it is laid out, 0 when it cannot start (the list is then empty).
int StartTextSel(InterpContext& ctx, SceneRecord& rec, int window, int kind, int cursorImage,
                 int cursorSelect, int* hasCursorCodes);
// No item of the choice can be chosen: the window is not shown, the debug notes say so.
void ReportNoSelectable(int window);
// Lays the current list out in window 0..63 and prints its items; indent leaves room for the
// choice cursor, cursorSelect dims the items the cursor is not on.
void LayoutSelItems(SelList& list, int window, int kind, int indent, int cursorSelect);

// The choice's save-point text, the last list freed, and the SEL wait entered; cutCodes takes the
// control codes out of the save-point text.
void EnterSelWait(int cutCodes);
// The button-object choice's wait: one frame shown, then SELBTNOBJ.
void EnterSelBtnObjWait();

// An image-button choice of button set `set` at x, y (-1: the set's place) from the block at
// rec's position; 1 when it runs.
int StartBtnSel(InterpContext& ctx, SceneRecord& rec, int set, int x, int y);
// The live button record built anew from the current list: one slot per laid-out item, laid out,
// and each item with a button given its rectangle; 1 when built.
int BuildSelBtnsFromList(int set, int x, int y);

}  // namespace sf
