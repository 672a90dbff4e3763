/*
 * Forwards the interpreter's requests to the shell through one shared table of function pointers.
 * Each wrapper tests its own pointer at the moment of the call, so a missing hook turns a command
 * into no action and a query into a fixed answer. The frame copy alone does further work, moving
 * the pixels a hook hands out into an image bank.
 */
#include "interpreter/flow/shell_hooks.h"

#include <cstring>

#include "graphics/image_banks.h"

namespace sf {

// The empty braces make every pointer null, which the wrappers' tests rely on until hooks are
// installed.
InterpreterShellHooks InterpreterShell = {};

void RequestKeyResetFromInterpreter() {
  if (InterpreterShell.requestKeyReset != nullptr) InterpreterShell.requestKeyReset();
}

void UpdateWindowTitleFromInterpreter() {
  if (InterpreterShell.updateWindowTitle != nullptr) InterpreterShell.updateWindowTitle();
}

void RequestFrameWaitFromInterpreter(int ms) {
  if (InterpreterShell.requestFrameWait != nullptr) InterpreterShell.requestFrameWait(ms);
}

int SetMousePosFromInterpreter(int x, int y) {
  return InterpreterShell.setMousePos != nullptr ? InterpreterShell.setMousePos(x, y) : 1;
}

int CheckMouseActionAreasFromInterpreter() {
  // Without the hook the answer is the same as when no area's call was requested.
  return InterpreterShell.checkMouseActionAreas != nullptr
             ? InterpreterShell.checkMouseActionAreas()
             : 0;
}

void SetCursorVisibleFromInterpreter(int visible) {
  if (InterpreterShell.setCursorVisible != nullptr) InterpreterShell.setCursorVisible(visible);
}

void SelectMouseCursorFromInterpreter(int n, int force) {
  if (InterpreterShell.selectMouseCursor != nullptr) InterpreterShell.selectMouseCursor(n, force);
}

void SetCursorClipRectFromInterpreter(int x1, int y1, int x2, int y2) {
  if (InterpreterShell.setCursorClipRect != nullptr) {
    InterpreterShell.setCursorClipRect(x1, y1, x2, y2);
  }
}

void ClearCursorClipRectFromInterpreter() {
  if (InterpreterShell.clearCursorClipRect != nullptr) InterpreterShell.clearCursorClipRect();
}

int WheelDirectionFromInterpreter() {
  return InterpreterShell.wheelDirection != nullptr ? InterpreterShell.wheelDirection() : 0;
}

int WheelCountFromInterpreter() {
  return InterpreterShell.wheelCount != nullptr ? InterpreterShell.wheelCount() : 0;
}

bool CopyFrameBufferToBank(int bank) {
  if (InterpreterShell.frameBuffer == nullptr) return false;
  int width = 0, height = 0;
  const uint32_t* pixels = InterpreterShell.frameBuffer(&width, &height);
  // Tested before the bank is resized, so a failure here leaves its old image alone.
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  BankEnsureSize(bank, width, height);
  // A zero handle means there is no block to copy into.
  if (ImageBank[bank].block.handle == 0) return false;
  // One copy suits rows without padding; 640 x 480 takes 1,228,800 bytes. The cast makes the
  // product size_t rather than int.
  std::memcpy(ImageBank[bank].Pixels(), pixels, static_cast<size_t>(width) * height * 4);
  return true;
}

}  // namespace sf
