// The message printer: one character of scenario text per call into the interpreter's current
// window, from the window's pending name, the scene's expanded text or the bytecode. It opens the
// window before its first character, breaks lines, overflows into a key wait and a new page, and
// keeps to the text-speed schedule by setting wait states; it never blocks.
#pragma once

#include "text/text_codes.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// How PrintMessageText reads its character.
enum PrintMode : int {
  kPrintByFirstByte = -1,  // a two-byte character when the first byte leads one, else one byte
  kPrintTwoByte = 0,       // a two-byte character, or a pictograph reference
  kPrintOneByte = 1,
  kPrintEscaped = 2,  // the position is at a backslash; the byte after it is printed
};

// A character of text: its code, how many bytes it takes, and a pictograph's reference.
struct PrintChar {
  int code = 0;
  int mode = kPrintOneByte;
  int bytes = 1;
  int isPicto = 0;
  PictoEscape picto = {};
};
// The character at pos (before end) read by the mode; nothing (code 0) at the end.
PrintChar DecodeMsgChar(const char* pos, const char* end, int mode);

// The steps every printed character shares, which the multi-message runs per window too: the
// held-back voice replayed; the window's key-waited mark and last finished choice dropped and a
// resized window laid out again; the open wait (1 when the printer must wait: the window opens
// first, and the text-speed schedule starts after it); the character taken (the voice-only mark
// cleared, counted, the window used and brought to the front); a message's first character
// starting the clocks the waits after it measure from.
void PlayPendingVoiceReplay();
void PrepareMsgWinForText(int window);
int RunMsgOpenWait(int window);
void MarkMsgWinCharTaken(int window);
void StampMessageStart();

// The window's next character goes out; noWait 1 keeps it off the text-speed schedule (names).
void PrintMessageText(InterpContext& ctx, SceneRecord& rec, int mode, int noWait);
// A message character of the bytecode: with prepared, the character before went
// out through this call, which returned true, and what ran since left the printer as it was (the
// debug build prepares again and stops the program if anything changed). true when this one went
// out and the printer needs no preparation before the window's next character.
bool PrintMessageChar(InterpContext& ctx, SceneRecord& rec, int mode, bool prepared);

// Enters the message key wait for the current window: the page-end cursor (page 1) or the line-end
// one, the key wait's time-out armed; autoWait 1 when the printer entered it on an overflow.
void EnterMsgKeyWait(InterpContext& ctx, int page, int autoWait);

// The line's voice was held back while skipping: the next printed character plays it again.
extern int PendingVoiceReplay;
// While voice-only text is hidden: the bracket depth, and set once the quote closed (the next
// character shows the text again).
extern int VoiceOnlyBracketDepth;
extern int VoiceOnlyBracketClosed;
// Whether the last key wait came from an overflow.
extern int MsgKeyWaitAuto;

// A one-off wait of the printer: the state is pushed over the current one, whose pop returns to
// the text.
void EnterPrinterWait(int state);

}  // namespace sf
