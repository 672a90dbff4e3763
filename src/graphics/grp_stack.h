// The graphics command stack: every drawing command of the scenario's graphics command modules
// records itself here after it ran. The stack lives in the save state block, so a save holds it;
// after a load the replay runs every recorded command again and so rebuilds the banks. It is also
// set aside over an EX call, tells which file a saved screen came from, and feeds the debugger's
// graphics-stack window.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

constexpr int kGrpStackSize = 128;
constexpr int kGrpTextSize = 38;      // each of the two text fields
constexpr int kGrpFileNameSize = 36;  // a file name with its NUL

// One recorded command; its bytes are part of the save format. A command zero-fills its entry
// before it sets the fields its opcode uses.
struct GrpStackEntry {
  std::int32_t opcode;
  char text1[kGrpTextSize];  // a file name, or the first part of a KANJI text
  char text2[kGrpTextSize];  // the second part of a KANJI text
  std::int32_t number;       // NUMBER
  std::int32_t digitWidth;
  std::int32_t zeroPad;
  std::int32_t signForm;
  std::uint8_t unused96[148];
  std::int32_t srcBank;  // negative: none
  std::int32_t srcX1, srcY1, srcX2, srcY2;
  std::int32_t zoomX, zoomY;  // ROTATECOPY hundredths; NUMBER: cell width and height
  std::uint8_t unused272[8];
  std::int32_t srcCentreX, srcCentreY;  // ROTATECOPY; NUMBER: cell step x and y
  std::int32_t dstBank;                 // PDTEXPANDMASK and MASKBANKCOPY: the mask slot
  std::int32_t dstX, dstY;              // BANKALLOC: width and height
  std::int32_t dstX2, dstY2;
  std::uint8_t unused308[16];
  std::int32_t dstCentreX, dstCentreY;  // ROTATECOPY; NUMBER: destination step x and y
  std::int32_t waipBank;                // WAIP: the bank drawn into bank 1 (negative: none)
  std::int32_t rect2X1, rect2Y1, rect2X2, rect2Y2;  // the image drawn into bank 1; SHIFT area
  std::uint8_t unused352[156];
  std::int32_t colourR, colourG, colourB;
  std::int32_t shadowR, shadowG, shadowB;
  std::int32_t fontSize;
  std::int32_t angle;  // ROTATECOPY tenths of a degree; SHIFT, SCROLL, SLIDE: direction 0 to 3
  std::int32_t blendMode;
  std::int32_t maskSlot;  // -1: none
  std::int32_t maskInvert;
  std::int32_t maskShift;
  std::int32_t maskOriginX, maskOriginY;
  std::int32_t maskOffset;
  std::int32_t grey;
  std::int32_t reverse;
  std::uint8_t unused576[16];
  std::int32_t toneR, toneG, toneB;
  std::uint8_t unused604[4];
  std::int32_t alpha;
  std::int32_t shadowAlpha;
  std::uint8_t unused616[8];
  std::int32_t kind;        // copy type, fill kind, AND/OR, source-alpha flag or filter kind
  std::int32_t repeatFlag;  // a repeated background ("???"), for the debugger only
  std::int32_t wholeFlag;
  std::int32_t tone;  // the tone-curve value of a load, -1 none
  std::int32_t shadowFlag;
  std::uint8_t unused644[80];
};
static_assert(sizeof(GrpStackEntry) == 724);
static_assert(offsetof(GrpStackEntry, text1) == 4 && offsetof(GrpStackEntry, text2) == 42 &&
              offsetof(GrpStackEntry, number) == 80 && offsetof(GrpStackEntry, signForm) == 92);
static_assert(offsetof(GrpStackEntry, srcBank) == 244 && offsetof(GrpStackEntry, srcY2) == 260 &&
              offsetof(GrpStackEntry, zoomY) == 268 && offsetof(GrpStackEntry, srcCentreX) == 280);
static_assert(offsetof(GrpStackEntry, dstBank) == 288 && offsetof(GrpStackEntry, dstY2) == 304 &&
              offsetof(GrpStackEntry, dstCentreX) == 324 &&
              offsetof(GrpStackEntry, waipBank) == 332 && offsetof(GrpStackEntry, rect2Y2) == 348);
static_assert(offsetof(GrpStackEntry, colourR) == 508 && offsetof(GrpStackEntry, shadowR) == 520 &&
              offsetof(GrpStackEntry, fontSize) == 532 &&
              offsetof(GrpStackEntry, blendMode) == 540 &&
              offsetof(GrpStackEntry, maskSlot) == 544 &&
              offsetof(GrpStackEntry, maskOffset) == 564);
static_assert(offsetof(GrpStackEntry, grey) == 568 && offsetof(GrpStackEntry, toneR) == 592 &&
              offsetof(GrpStackEntry, alpha) == 608 &&
              offsetof(GrpStackEntry, shadowAlpha) == 612 && offsetof(GrpStackEntry, kind) == 624 &&
              offsetof(GrpStackEntry, shadowFlag) == 640);

// The stack lives in the save state block, which binds these references to its fields.
extern GrpStackEntry (&GrpStackEntries)[kGrpStackSize];
extern std::int32_t& GrpStackCount;
// The stack count at the last GRPKEEP (bank 32 holds that screen); -1 when no screen is kept.
extern std::int32_t& GrpKeepMark;

// The table of save thumbnails, read by the interpreter from its file: count entries of 128
// bytes, a file name at byte 0 and its thumbnail's name at byte 64. Written by its loader.
struct ThumbnailTableView {
  const std::uint8_t* entries;
  std::int32_t count;
};
extern ThumbnailTableView ThumbnailTable;
constexpr int kThumbnailEntrySize = 128;
constexpr int kThumbnailNameSize = 64;

// What the stack calls: the bank operations of the replay, and what the layers above it own (the
// mask slots' loads, the serial-image replay, the background and save-point marks of the
// graphics commands, the debugger's graphics-stack window). The bank operations are filled in
// as they are; the others do nothing until start-up installs them. Tests replace entries.
struct GrpStackHooks {
  void (*bankCopy)(int source, int destination);
  void (*bankAlloc)(int bank, int width, int height);
  void (*bankFree)(int bank);
  void (*bankBank)(int sourceBank, int x1, int y1, int x2, int y2, int destinationBank, int whole);
  void (*drawText)(const char* text, int bank, int* x, int* y, int fontSize, int red, int green,
                   int blue, int fourth, int shadowR, int shadowG, int shadowB, int shadowFourth,
                   int shadow);
  void (*fill)(int maskSlot, int x1, int y1, int x2, int y2, int bank, int maskInvert,
               int maskOriginX, int maskOriginY, int maskOffset, int kind, int red, int green,
               int blue, int alpha, int maskShift);
  void (*pixelPut)(int bank, int x, int y, int red, int green, int blue, int alpha);
  void (*pixelSet)(int bank, int x, int y, int red, int green, int blue, int alpha);
  void (*loadImage)(int bank, const char* name, int tone);
  void (*loadImageRect)(const char* name, int destinationBank, int sx1, int sy1, int sx2, int sy2,
                        int dx, int dy, int alpha, int copyType, int tone);
  void (*copy)(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
               int destinationBank, int maskSlot, int maskInvert, int maskShift, int maskOriginX,
               int maskOriginY, int maskOffset, int copyType, int colourR, int colourG, int colourB,
               int colourAmount, int alpha);
  void (*rotateCopy)(int sourceBank, int sx1, int sy1, int sx2, int sy2, int sourceCentreX,
                     int sourceCentreY, int destinationBank, int destCentreX, int destCentreY,
                     int clipX1, int clipY1, int clipX2, int clipY2, int angle, int zoomX,
                     int zoomY, int alpha, int blendMode, int* outX1, int* outY1, int* outX2,
                     int* outY2, int computeOnly);
  void (*filter)(int maskSlot, int bank, int x1, int y1, int x2, int y2, int toneR, int toneG,
                 int toneB, int maskInvert, int maskOriginX, int maskOriginY, int maskOffset,
                 int reverse, int grey, int maskShift);
  void (*exchange)(int x1, int y1, int x2, int y2, int bankA, int dx, int dy, int bankB);
  void (*stretch)(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx1, int dy1, int dx2,
                  int dy2, int destinationBank, int alpha, int useSrcAlpha);
  void (*drawNumber)(int number, int width, int zeroPad, int signForm, int sx, int sy,
                     int cellWidth, int cellHeight, int cellStepX, int cellStepY, int sourceBank,
                     int dx, int dy, int stepX, int stepY, int destinationBank, int alpha,
                     int copyType);
  void (*copyColorKey)(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                       int destinationBank, int keyR, int keyG, int keyB, int alpha);
  void (*copyAndOr)(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                    int destinationBank, int operation);
  // The layers above.
  void (*maskBankLoadFile)(const char* name, int slot);
  void (*maskBankCopyFromBank)(int bank, int slot);
  void (*serialPdtReplay)(const char* name, int sx1, int sy1, int sx2, int sy2, int bank, int x,
                          int y, int x2, int y2, int opcode);
  // Forgets the background last shown (a new background command then draws even a repeat).
  void (*clearShownBackground)();
  // The graphics-stack debug window: whether it is open, one row written and selected, one row
  // blanked with the row before it selected, rows n to 127 blanked, everything rewritten.
  int (*stackWindowOpen)();
  void (*setStackRow)(const GrpStackEntry& entry, int row);
  void (*blankStackRow)(int row);
  void (*clearStackRowsFrom)(int row);
  void (*refreshStackWindow)();
};
extern GrpStackHooks GrpStackEngine;
void ResetGrpStackHooks();

// Empties the stack, releases what its commands own (mask slots, work banks, kept screen) and
// lifts the screen commands' save-point blocks; with reportFlag the debug note is one of the
// graphics-stack category.
void GrpStackInit(int reportFlag);
// Appends a copy of the entry; a full stack drops it.
void GrpStackPush(const GrpStackEntry& entry);
// Appends n NOP entries (as many as fit).
void GrpStackPushEmpty(int n);
// Removes the last n entries (as many as there are).
void GrpStackPop(int n);
// Cuts the stack back to n entries (n clamped to 0..count).
void GrpStackTruncate(int n);
// Set the stack aside at an EX call, and put it back at its return.
void GrpStackSave();
void GrpStackRestore();
// 1 when a copy of the source rectangle to (dx, dy) at this alpha covers the screen opaquely.
int GrpCoversWholeScreen(int x1, int y1, int x2, int y2, int alpha, int dx, int dy);
// How the graphics commands record themselves. A command's entry before it sets its own fields:
// zero-filled, no mask slot, mask shift 8, mask offset 0, alpha 255.
GrpStackEntry GrpStackEntryFor(int opcode);
// GRPKEEP: bank 0 kept in bank 32, its entry pushed, the mark set to the new count.
void GrpStackKeep();
// Recalls the kept screen into bank 1 and cuts the stack back to the mark; nothing while no
// screen is kept.
void GrpStackRecallKept();
// Runs every recorded command again, oldest first (after a load).
void GrpStackReplay();
// The thumbnail name paired with the file of the first file-loading entry; null when none.
const char* GrpStackFindThumbnail();

}  // namespace sf
