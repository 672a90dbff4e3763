// The source debugger and the flag windows as the bytecode loop sees them. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

// The per-line hook: shows the line and holds the interpreter at a break. Not 0 when waiting
// window messages should be dispatched.
int ShowSourceDebuggerLine(int fromUserInterface);
// The source debugger's state as the frame sees it: the hold (the game step is skipped while it is
// 1) and the setting that a click or Enter on the game window advances.
struct SourceDebuggerStateRecord {
  int hold;
  int clickAdvances;
};
extern SourceDebuggerStateRecord SourceDebuggerState;
// 1 while the source debugger holds the interpreter.
int SourceDebuggerHolds();
// Opens the source debugger window when it is closed and toggles its break, which sets or clears
// the hold. Not built yet: the stand-in only ends a hold.
void ToggleSourceDebuggerBreak();
// Refreshes the open flag windows.
void RefreshFlagWindows();
void RefreshCallVarInfo(int mode);

}  // namespace sf
