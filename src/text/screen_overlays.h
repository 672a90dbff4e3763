// What the frame compositor asks of the message windows, the button choices, the mode icons and
// the backlog windows: their per-frame update, the marking and commit of their display records,
// and their drawing into the DrawSurface inside the DrawClip.
#pragma once

namespace sf {

// Message windows: UpdateMsgWins takes the layer quake into them.
void UpdateMsgWins();
int IsAnyMsgWinVisible();
void MarkMsgWinRedraw();
void DrawMsgWins();
// The windows' texts again above the level-8 objects, when some object is configured at
// level 8 (nothing otherwise).
void DrawMsgWinTextsLate();
void CommitMsgWinRedraw();
// The voice-replay icons of the windows: their part count reset before the windows are marked,
// which lists the icons they show; then marked, and committed after the windows.
void ResetVoiceReplayParts();
void MarkVoiceReplayIcons();
void CommitVoiceReplayIcons();
// Steps the animated key-wait cursor and choice cursor patterns.
void StepMsgCursorAnims();
// Clears the message printer's per-frame flag (MsgTextChanged) at the end of a rendered frame.
void EndMsgPrinterFrame();

// Button choices (text/sel_btn.h); IsSelBtnLive tells whether one is on the screen.
void UpdateSelBtn();
void MarkSelBtnRedraw();
void DrawSelBtn();
void CommitSelBtnRedraw();

// The two mode icons (auto mode and skip).
void UpdateModeIcons();
int IsAnyModeIconShown();
void MarkModeIconsRedraw();
void DrawModeIcons();
void CommitModeIcons();

// The backlog window and the full-screen backlog.
void MarkMsgBkWindowRedraw();
void DrawMsgBkWindow();
void CommitMsgBkWindow();
void MarkFsMsgBkRedraw();
void DrawFsMsgBk();
void CommitFsMsgBkRedraw();

}  // namespace sf
