// The source debugger (debug window slot 31): the running scene's source followed line by line,
// the interpreter held before each line while Break is on and let go one line at a time, a
// history of the scenes shown in ten tabs, and a double click into the developer's editor.
#pragma once

#include "base/system_save_record.h"
#include "debugger/host/debug_window.h"
#include "debugger/source/source_view.h"
#include "interpreter/flow/debugger_hooks.h"

namespace sf {

constexpr int kSourceTabs = 10;

struct SourceTabRecord {
  int scene = -1;
  int top = -1;             // the first line shown
  SourcePosition selected;  // the line the developer clicked
  SourcePosition exit;      // a history tab's last line executed before execution left it
  int captionScene = -1;    // what the tab's caption shows
};

struct SourceDebuggerStateRecord {
  int pageOpen = 0;
  int selectedTab = 0;   // 0 follows execution, 1 to 9 the history
  SourcePosition shown;  // the current position last shown
  SourceTabRecord tabs[kSourceTabs];
};
extern SourceDebuggerStateRecord SourceDebuggerState;

// Break asked for (the Break box, F3); a show asked for by Auto trace. The hold, which the game
// reads, is SourceDebuggerHold beside the debugger's hooks.
extern int SourceDebuggerBreakRequested;
extern int SourceDebuggerForceShow;

// Shows the current line when Break or Auto trace asks for it and tab 0 is selected; called with
// 0 by the per-line hook, which alone can hold, and with 1 where only the view is brought up to
// date. 1 when a line was shown.
int ShowSourceDebuggerLine(int fromUserInterface);
// F3: opens the window when it is closed and toggles Break.
void ToggleSourceDebuggerBreak();
// The window's clean-up: fonts, the picture and the cache released.
void CloseSourceDebugger(int slot);
// Each frame in debug mode: with the window open its sources are indexed a step further, and a
// drawing that waited for its lines is made.
void StepSourceDebugger();
int SourceDebuggerProc(int slot, const DebugWindowEvent& event);
// Font size 8 to 24: line height and character cell size + 2; redraw 1 repaints the tab.
void SetSourceDebuggerFontSize(int size, int redraw);
// The options as read from the system save: values out of range take their defaults.
void SanitizeSourceDebuggerOptions(SourceDebuggerOptions& options);

void RefreshCallVarInfo(int mode);

}  // namespace sf
