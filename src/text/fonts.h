// Fonts and the glyph cache: the font every text drawer selects, glyphs rendered at 1x, 2x or 4x
// and reduced to levels, the caches of font handles and of rendered glyphs, the drawing of a
// glyph with its shadow or outline into 32-bit pixel planes, the installed font lists and the
// font dialog.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf::platform {
struct FontFace;
}

namespace sf {

constexpr int kFontNameSize = 32;  // 31 bytes of a face name and the NUL

// The font selected now; written by SelectFont.
struct CurrentFontRecord {
  int size = -1;  // the requested character size; -1 before the first selection
  int shadow = 1;
  int antialias = 2;
  int bold = 1;
  char face[kFontNameSize] = {};
  platform::FontFace* handle = nullptr;
  int cacheIndex = -1;  // its FontCacheEntry, -1 none
  int descent = 0;
};
extern CurrentFontRecord CurrentFont;

// Set by the font dialog when the player changed the font; the frame driver turns it into a
// redraw of all message text and clears it.
extern int FontChangedFlag;

// The cache of font handles: the creation height, width 0 and weight 400 with the face are the
// key; a lookup of another face empties it of the first.
struct FontCacheEntry {
  int height = 0;
  int width = 0;
  int weight = 0;
  char face[kFontNameSize] = {};
  platform::FontFace* handle = nullptr;  // null: a free entry
  int useCount = 0;                      // +1 on each hit and each confirmation of the font
  int age = 0;                           // lookups since the last hit
};
constexpr int kFontCacheSize = 32;
extern FontCacheEntry FontCache[kFontCacheSize];
// The index of the entry of face and height, or -1.
int FindCachedFont(const char* face, int height);
// Takes a free entry, else the oldest of age 2 or more, else the least used; its index.
int AddCachedFont(const char* face, int height, platform::FontFace* handle);

// The installed family that draws a face: the settings' default faces have their stand-ins.
const char* InstalledFamily(const char* face);

// Window creation: the default settings, the work buffers, both caches empty, no current font.
void InitFonts();
// Shutdown: frees the work buffers, the glyph cache and every cached font.
void ReleaseFonts();

// Makes the font of the settings' face current: a size of 0 or less is 16, sizes are clamped to
// 8..256, a negative bold, shadow or antialias takes the settings' value. A face that cannot be
// made runs the font dialog until one can or none is offered (the previous font then stays).
void SetTextFont(int bold, int size, int shadow, int antialias, int scaled);
// 0 when the font is current, 1 when the face is not installed.
int SelectFont(const char* face, int size, int shadow, int antialias, int bold, int scaled);

// The glyph cache keeps the reduced bitmaps of fonts of size 16 to 48: ASCII and the Shift-JIS
// rows 0x81 to 0x83 each in its own slot, and of every other code (kanji above all) the most
// recently drawn, up to this many: several pages of the largest windows in both antialiasing
// halves.
constexpr int kGlyphCacheOtherLimit = 2048;

// Draws one character (a byte, or lead byte x 256 + trail byte) of the current font with its cell
// top-left at (x, y) into two planes of 32-bit BGRA pixels (either may be null). The colours are
// three bytes R, G, B each, null for a part not drawn. With split set, plane1 takes only the
// text and plane2 only the shadow or outline. Returns 0.
int DrawGlyph(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth, int planeHeight,
              int code, int x, int y, const std::uint8_t* textColour1,
              const std::uint8_t* shadowColour1, const std::uint8_t* textColour2,
              const std::uint8_t* shadowColour2, int split);
// DrawGlyph over planes whatever they held: every pixel of both planes is written as DrawGlyph
// draws into planes of zero, so a fresh glyph record needs no clearing first.
int DrawGlyphOverPlanes(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth,
                        int planeHeight, int code, int x, int y, const std::uint8_t* textColour1,
                        const std::uint8_t* shadowColour1, const std::uint8_t* textColour2,
                        const std::uint8_t* shadowColour2, int split);

// The installed faces of a kind: 0 outline fonts for Japanese, 1 vertical faces, 2 faces with a
// vertical twin, 99 every face. Names are Shift-JIS, each in its own block.
struct FontListRecord {
  MemBlock array;  // count MemBlock entries, one per name
  MemBlock* names = nullptr;
  int count = 0;
};
void BuildFontList(int kind, FontListRecord* list);
void FreeFontList(FontListRecord* list);
// 1 when the face is among the kind's, 0 when not, -1 when the kind has none.
int FontExists(int kind, const char* face);

// Runs the font dialog over the faces of a kind: 1 when it ran, 0 when there was no face.
int RunFontSelectDialog(int kind);
// The player's font change (menu and settings): the dialog until a font of the current size can
// be made.
void ChangeFontByDialog();

}  // namespace sf
