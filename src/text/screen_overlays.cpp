/*
 * Passes the message-window calls of a frame on to the window code and advances the two cursor
 * animations.
 */
#include "text/screen_overlays.h"

#include "config/gameexe_config.h"
#include "text/msg_win_draw.h"
#include "text/msg_windows.h"

namespace sf {

void UpdateMsgWins() { ApplyQuakeToMsgWins(); }
void MarkMsgWinRedraw() { UpdateAllMsgWins(); }
void DrawMsgWins() { DrawAllMsgWins(); }
void DrawMsgWinTextsLate() {
  if (Gameexe.derived.objectLevel8 != 0) DrawAllMsgWinTexts();
}
void CommitMsgWinRedraw() { CommitAllMsgWins(); }
void StepMsgCursorAnims() {
  AnimValueStep(KeyWaitCursor.frame);
  // Copied after the step, so the display record carries the new frame.
  KeyWaitCursor.disp.pattern = KeyWaitCursor.frame.current;
  AnimValueStep(SelCursor.frame);
  SelCursor.disp.pattern = SelCursor.frame.current;
}

}  // namespace sf
