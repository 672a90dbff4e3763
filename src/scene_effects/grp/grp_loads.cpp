// PDTEXPAND and KANJI: an image file or a text drawn into a bank without a transition.
#include <cstring>

#include "base/sjis_string.h"
#include "graphics/bank_images.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {
namespace {

constexpr int kUserBankLast = 15;
constexpr int kKanjiOpcode = 30;
// A KANJI text is recorded in pieces that fit the entry's two text fields.
constexpr int kKanjiPieceSize = 74;  // 73 bytes and the NUL
// Both parts together must hold a whole piece: even when the first stops one byte short, 36 + 37
// bytes still take all 73.
constexpr int kKanjiPartSize = 38;   // 37 bytes and the NUL

int Value(int i) { return CommandParams[i].value; }

}  // namespace

// Overloads 0 and 1 take the rectangle and place from the image file, 2 and 3 from the parameters;
// 1 and 3 add an alpha. The picture is drawn first, then pushed on the graphics stack with the
// values it was drawn with.
void ExecGrpPdtExpandCmd(InterpContext&, SceneRecord& rec) {
  static constexpr const char* kSignatures[] = {"S$", "S$$", "S$$$$$$$", "S$$$$$$$$"};
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 3) {
    // Another overload would work on an all-zero parameter set: no file, nothing to draw.
    SkipGrpCommandParams(rec);
    return;
  }
  ReadGrpCommandParams(rec, kSignatures[overload]);
  const int opcode = CommandHeader.opcode;
  const int base = opcode >= 1000 ? opcode - 1000 : opcode;
  // The size forms count too: opcode 1051 has base 51.
  const bool withImageAlpha = base == 51 || base == 71;
  GrpStackEntry entry = GrpStackEntryFor(opcode);
  StrCopy(entry.text1, CommandParams[0].Text(), kGrpFileNameSize);
  SplitToneCurveSuffix(entry.text1, &entry.tone, kToneCurveExpand, -1);
  // This points into the entry itself, so the load and the record use one text, the one left by
  // the tone split.
  const char* name = entry.text1;
  const int bank = Value(1);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, dx = 0, dy = 0;
  int alpha = 255;
  if (overload <= 1) {
    GrpRectOfImageFile(name, x1, y1, x2, y2, &dx, &dy);
    if (overload == 1) alpha = Value(2);
  } else {
    x1 = Value(2);
    y1 = Value(3);
    x2 = Value(4);
    y2 = Value(5);
    GrpRectFromSize(x1, y1, x2, y2);
    dx = Value(6);
    dy = Value(7);
    if (overload == 3) alpha = Value(8);
  }
  // Overload 1 counts as whole with alpha 0 or 255 but not with 128; overloads 2 and 3 never do,
  // whatever their rectangle.
  entry.wholeFlag = overload == 0 || (overload == 1 && (alpha <= 0 || alpha >= 255)) ? 1 : 0;
  // The parameters are already read here, so a bank outside 0..15 drops the load and its record
  // while the script goes on behind the command.
  if (bank < 0 || bank > kUserBankLast) return;
  // The image-alpha forms take the rectangle path even for a whole picture, since BankLoadImage is
  // given no such choice.
  if (!withImageAlpha && entry.wholeFlag != 0) {
    BankLoadImage(bank, name, entry.tone);
  } else {
    BankLoadImageRect(name, bank, x1, y1, x2, y2, dx, dy, alpha, withImageAlpha ? 1 : 0,
                      entry.tone);
  }
  entry.dstBank = bank;
  entry.srcX1 = x1;
  entry.srcY1 = y1;
  entry.srcX2 = x2;
  entry.srcY2 = y2;
  entry.dstX = dx;
  entry.dstY = dy;
  entry.alpha = alpha;
  GrpStackPush(entry);
}

// Draws the text piece by piece and records each piece as an entry of its own; x and y carry the
// place from one piece to the next.
void ExecGrpKanjiCmd(InterpContext&, SceneRecord& rec) {
  static constexpr const char* kSignatures[] = {"S$$$$$$$", "S$$$$$$$$$$", "S$$$$$$$$$$$"};
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 2) {
    // Another overload would work on an all-zero parameter set: no text to draw.
    SkipGrpCommandParams(rec);
    return;
  }
  ReadGrpCommandParams(rec, kSignatures[overload]);
  const char* text = CommandParams[0].Text();
  int x = Value(1), y = Value(2);
  const int bank = Value(3), fontSize = Value(4);
  const int red = Value(5), green = Value(6), blue = Value(7);
  int shadowR = -1, shadowG = -1, shadowB = -1, shadowMode = 0;
  if (overload >= 1) {
    shadowR = Value(8);
    shadowG = Value(9);
    shadowB = Value(10);
    shadowMode = 1;
  }
  // A mode outside 0..2 falls back to 0, so 3 gives 0 and not the 1 of overload 1.
  if (overload == 2) shadowMode = Value(11) >= 0 && Value(11) <= 2 ? Value(11) : 0;
  if (bank < 0 || bank > kUserBankLast || text[0] == '\0') return;
  while (*text != '\0') {
    char piece[kKanjiPieceSize];
    const int pieceBytes = StrCopyBounded(text, piece, kKanjiPieceSize) - 1;
    GrpStackEntry entry = GrpStackEntryFor(kKanjiOpcode);
    const int firstBytes = StrCopy(entry.text1, piece, kKanjiPartSize) - 1;
    // firstBytes leaves out the NUL, so text2 goes on exactly where text1 stopped.
    StrCopy(entry.text2, piece + firstBytes, kKanjiPartSize);
    entry.dstBank = bank;
    // Recorded before GrpDrawText gets the addresses of x and y and can move them, so the entry
    // keeps the start of its own piece.
    entry.dstX = x;
    entry.dstY = y;
    entry.fontSize = fontSize;
    entry.colourR = red;
    entry.colourG = green;
    entry.colourB = blue;
    entry.shadowR = shadowR;
    entry.shadowG = shadowG;
    entry.shadowB = shadowB;
    entry.shadowAlpha = 255;
    entry.shadowFlag = shadowMode;
    GrpStackPush(entry);
    GrpDrawText(piece, bank, &x, &y, fontSize, red, green, blue, 255, shadowR, shadowG, shadowB,
                255, shadowMode);
    // A text of 100 single-byte characters is taken as 73 and then 27.
    text += pieceBytes;
  }
}

}  // namespace sf
