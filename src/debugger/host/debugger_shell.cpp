#include "debugger/host/debugger_shell.h"

namespace sf {

namespace {

// The neutral answers, kept while no shell is installed (tests, and the time before start-up):
// nothing restarts, nothing is kept or moved, every question answers 0.
void NoRestart(const char*, int, int, const char*) {}
int NoKeptPoint(int*, int*) { return 0; }
void KeepNothing(int, int, int) {}
int No() { return 0; }
WinRect NoRect() { return {}; }
void NoMove(const WinRect&) {}
void NoSet(int) {}
void Nothing() {}
void NoSetupReport(DebugSetupReport* out) { *out = {}; }
void NoD3dState(DebugD3dState* out) { *out = {}; }
void NoMouseButtons(DebugMouseButtons* out) { *out = {}; }

constexpr DebuggerShellHooks kNeutralHooks = {NoRestart,   NoKeptPoint,
                                              KeepNothing, No,
                                              No,          No,
                                              NoRect,      NoMove,
                                              No,          NoSet,
                                              No,          NoSet,
                                              Nothing,     NoSetupReport,
                                              NoD3dState,  NoMouseButtons,
                                              NoSet};

}  // namespace

DebuggerShellHooks DebuggerShell = kNeutralHooks;

void ResetDebuggerShellHooks() { DebuggerShell = kNeutralHooks; }

}  // namespace sf
