// The graphics stack window (slot 14): one list row per recorded graphics command with its name
// and its parameters in readable form, written by the stack's own operations as they push, pop
// and cut, and rewritten whole at opening, after an EX call's return and at a full refresh.
#pragma once

#include <string>

#include "graphics/grp_stack.h"

namespace sf {

// The name of each opcode the stack can hold; the BOX opcodes' RECT twins (1000 higher) are
// looked up through GrpStackOpcodeName.
struct GrpStackOpcodeNameEntry {
  int opcode;
  const char* name;
};
extern const GrpStackOpcodeNameEntry GrpStackOpcodeNames[88];
// The name of an opcode, twins included; false for an opcode outside the table.
bool GrpStackOpcodeName(int opcode, std::string* name);

// Columns 1 to 7 of an entry's row; false (and nothing filled) for an opcode outside the table.
bool FormatGrpStackRow(const GrpStackEntry& entry, std::string (&cells)[7]);

// 1 while the graphics-stack window is open.
int IsGrpStackWindowOpen();
// Writes one entry as a list row and selects it.
void SetGrpStackRow(const GrpStackEntry& entry, int row);
// Blanks the row of a popped entry and selects the row before it.
void BlankGrpStackRow(int row);
// Blanks rows n to 127 and selects row n - 1 (row 0 for n 0).
void ClearGrpStackRowsFrom(int n);
// Rewrites the whole window from the stack and selects the last entry's row.
void RefreshGrpStackWindow();
void InitGrpStackWindow(int slot);
// The slot table's refresh: only the full refresh rewrites the window.
void RefreshGrpStackWindowSlot(int slot, int full);

}  // namespace sf
