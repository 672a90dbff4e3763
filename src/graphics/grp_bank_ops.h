// The graphics commands' operations on the image banks: copies between banks with a copy type,
// a mask and an alpha, colour-key and AND/OR copies, exchange, stretch, fill, outline, filter,
// single pixels, sizing and duplicating banks, rotate copies and marking part of the screen.
// Bank numbers are 0 to 32 (anything else does nothing), rectangles are inclusive corners in
// either order, and an empty bank that is drawn into or read from first gets a zero-filled
// screen-size block. A change to bank 0 marks the screen and sets Bank0ChangedFlag; every
// changed bank is noted for the debugger's bank window.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// The four mask slots of the MASK commands: 8-bit images that the masked copies, fills and
// filters use as their tile mask. The scene effects load and free them; a slot without a block
// is no mask.
struct MaskSlotRecord {
  MemBlock block;
  std::int32_t width;
  std::int32_t height;
};
constexpr int kMaskSlotCount = 4;
extern MaskSlotRecord MaskBank[kMaskSlotCount];

// The blend mode and source-alpha switch of the copy types 0 to 6.
struct GrpCopyTypeEntry {
  std::int32_t blendMode;
  std::int32_t useSrcAlpha;
};
constexpr int kGrpCopyTypeCount = 7;
extern const GrpCopyTypeEntry GrpCopyType[kGrpCopyTypeCount];

// The mask shift (0 to 8) and offset (-255 to 255) of the copy commands in the kernel's terms:
// offset -255 hides everything, 255 makes the mask no effect, shift 8 and offset 0 use each mask
// value as it is.
void GrpConvertMaskShift(std::int32_t shift, std::int32_t offset, std::int32_t* kernelShift,
                         std::int32_t* kernelOffset);

// Copies the source rectangle to (dx, dy). A copy within one bank whose rectangles overlap goes
// through scratch bank 29, so it reads the pixels as they were before it began.
void GrpCopy(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
             int destinationBank, int maskSlot, int maskInvert, int maskShift, int maskOriginX,
             int maskOriginY, int maskOffset, int copyType, int colourR, int colourG, int colourB,
             int colourAmount, int alpha);
// Copies skipping the source pixels of the key colour.
void GrpCopyColorKey(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                     int destinationBank, int keyR, int keyG, int keyB, int alpha);
// ANDs (operation 0) or ORs (any other) the source's colour bytes into the destination.
void GrpCopyAndOr(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                  int destinationBank, int operation);
// Exchanges a rectangle of bank a with the pixels at (dx, dy) of bank b; two banks of one size
// exchanged whole at (0, 0) swap their images without copying.
void GrpExchange(int x1, int y1, int x2, int y2, int bankA, int dx, int dy, int bankB);
// Scales the source rectangle onto the destination rectangle.
void GrpStretch(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx1, int dy1, int dx2,
                int dy2, int destinationBank, int alpha, int useSrcAlpha);
// Kind 0 draws the rectangle's outline, kind 1 fills it, any other draws nothing (bank 0 is
// marked whatever the kind). Mask shift and offset go to the kernel as given.
void GrpFill(int maskSlot, int x1, int y1, int x2, int y2, int bank, int maskInvert,
             int maskOriginX, int maskOriginY, int maskOffset, int kind, int red, int green,
             int blue, int alpha, int maskShift);
// Recolours a rectangle in place: tones, reverse and grey through an optional mask.
void GrpFilter(int maskSlot, int bank, int x1, int y1, int x2, int y2, int toneR, int toneG,
               int toneB, int maskInvert, int maskOriginX, int maskOriginY, int maskOffset,
               int reverse, int grey, int maskShift);

// Blends one pixel with a colour at an alpha.
void GrpPixelPut(int bank, int x, int y, int red, int green, int blue, int alpha);
// Stores one pixel's four bytes.
void GrpPixelSet(int bank, int x, int y, int red, int green, int blue, int alpha);
// Reads one pixel; all four 0 outside the bank or for an empty bank (which stays empty).
void GrpPixelGet(int bank, int x, int y, int* red, int* green, int* blue, int* alpha);

// Gives a bank a fresh zero-filled block: sides above 8 screens become the screen's, bank 0 is
// the screen, bank 1 at least the screen; a side of 0 leaves banks 2 to 32 empty.
void GrpBankAlloc(int bank, int width, int height);
// Frees a bank; banks 0 and 1 come back as zero-filled screens.
void GrpBankFree(int bank);
// Re-creates the destination holding the source's pixels from the start point on: the whole
// source (whole non-zero), or from (x1, y1) at the rectangle's size where that lies between one
// and ten screens, else the screen's. A bank duplicated onto itself keeps its pixels.
void GrpBankBank(int sourceBank, int x1, int y1, int x2, int y2, int destinationBank, int whole);

// Rotates and zooms (hundredths) a source rectangle about its centre onto the destination
// centre, inside the clip. Four -1 mean the whole bank for the clip and the source rectangle;
// the centre codes -9990, -9991 and -9992 mean the low edge, the middle and the high edge. The
// covered rectangle goes to the four out-places when all are given (-1 when nothing is drawn).
void GrpRotateCopy(int sourceBank, int sx1, int sy1, int sx2, int sy2, int sourceCentreX,
                   int sourceCentreY, int destinationBank, int destCentreX, int destCentreY,
                   int clipX1, int clipY1, int clipX2, int clipY2, int angle, int zoomX, int zoomY,
                   int alpha, int blendMode, int* outX1, int* outY1, int* outX2, int* outY2,
                   int computeOnly);

// The colour of drawn text: red, green, blue and a fourth byte, each 0 to 255.
struct GlyphColourRecord {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t fourth;
};

// The digit codes of number drawing: 0 to 9 the digits, then the signs and the blank place.
constexpr std::uint8_t kDigitMinus = 10;
constexpr std::uint8_t kDigitPlus = 11;
constexpr std::uint8_t kDigitZeroSign = 12;
constexpr std::uint8_t kDigitBlank = 255;
// Number drawing converts into at most this many places.
constexpr int kGrpNumberPlaces = 20;

// What the bank operations ask of the layers above them: the glyph and digit services of the
// text subsystem and the save thumbnails. Every member has a neutral answer (no font, no glyph,
// no digits, no thumbnail) until start-up installs the engine's own; a test may replace one.
struct GrpBankOpsHooks {
  // Makes the font current that drawGlyph draws with; a negative bold, shadow or antialias is
  // the player's setting.
  void (*setTextFont)(int bold, int size, int shadow, int antialias, int scaled);
  // Draws one character (a byte, or lead byte x 256 + trail byte) with its cell at x, y into one
  // or two 32-bit planes; colours are three bytes R, G, B, null for a part not drawn.
  int (*drawGlyph)(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth, int planeHeight,
                   int code, int x, int y, const std::uint8_t* textColour1,
                   const std::uint8_t* shadowColour1, const std::uint8_t* textColour2,
                   const std::uint8_t* shadowColour2, int split);
  // The places of a number as digit codes; 0 when it does not fit the capacity.
  int (*convertNumberToDigits)(int width, int value, int zeroPad, int signMode, int signBeside,
                               int* count, std::uint8_t* codes, int capacity);
  // The thumbnail of a save slot in a new block of 32-bit pixels that the caller frees; 0 when
  // the save has none.
  int (*loadSaveThumbnail)(int saveSlot, int* width, int* height, MemBlock* pixels);
};
extern GrpBankOpsHooks GrpBankOpsEngine;
void ResetGrpBankOpsHooks();

// Draws a Shift-JIS string into a bank at (x, y) in the font of that size; x moves on past each
// character, by the size for a two-byte character and half of it for a one-byte one. A shadow
// is drawn when the flag is set and no shadow value is -1.
void GrpDrawText(const char* text, int bank, int* x, int* y, int fontSize, int red, int green,
                 int blue, int fourth, int shadowR, int shadowG, int shadowB, int shadowFourth,
                 int shadow);
// Draws a number place by place from the digit cells of the source bank (the cell of code k at
// (sx + k * cellStepX, sy + k * cellStepY)), moving the destination point by (stepX, stepY)
// after every place, blank or not. Sign forms: 1 a sign always, 2 a minus or a blank place,
// 3 and 4 as 1 and 2 with the sign beside the first digit when leading zeros are blank, any
// other a minus only when negative.
void GrpDrawNumber(int number, int width, int zeroPad, int signForm, int sx, int sy, int cellWidth,
                   int cellHeight, int cellStepX, int cellStepY, int sourceBank, int dx, int dy,
                   int stepX, int stepY, int destinationBank, int alpha, int copyType);

// Copies a whole 32-bit image opaque (all four bytes) into a bank's pixels at (x, y), cut to the
// bank; the bank must be 0 to 32.
void BankPutImage(int bank, const std::uint32_t* pixels, int width, int height, int x, int y);

// Draws the thumbnail of a save slot opaque into a bank at (x, y); nothing without a thumbnail.
void BankLoadSaveThumbnail(int saveSlot, int bank, int x, int y);

// Marks a screen rectangle for redraw; with rectForm set, x2 and y2 are a width and a height.
void GrpInvalidateRect(int x1, int y1, int x2, int y2, int rectForm);

}  // namespace sf
