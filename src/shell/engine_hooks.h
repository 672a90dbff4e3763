// The answers the lower layers ask of the engine above them, installed once at start-up.
#pragma once

namespace sf {

// Gives the debug log the interpreter's position and call states, the log settings of the
// configuration, the debug message window and the error beep; gives the lower layers the modal-box
// frame and the interpreter the presented frame buffer; tells the debugger's bank window of every
// bank change; sends message boxes the desktop refused to the debug log.
void InstallEngineHooks();
// Gives the interpreter and the command modules the system menu: its popups and commands, the
// settings and name-entry dialogs, the text input boxes and the system buttons.
void InstallInterpreterSysMenuHooks();
// The debugger's answers to the running game (part of InstallEngineHooks).
void InstallInterpreterDebuggerHooks();

}  // namespace sf
