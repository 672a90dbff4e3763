#include "text/fonts.h"

namespace sf {

CurrentFontRecord CurrentFont;
int FontChangedFlag = 0;

void InitFonts() {}                                                 // Stand-in: fonts and glyphs
void ReleaseFonts() {}                                              // Stand-in: fonts and glyphs
void SetTextFont(int, int, int, int, int) {}                        // Stand-in: fonts and glyphs
int SelectFont(const char*, int, int, int, int, int) { return 1; }  // Stand-in: fonts and glyphs
// Stand-in: fonts and glyphs
int DrawGlyph(std::uint32_t*, std::uint32_t*, int, int, int, int, int, const std::uint8_t*,
              const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, int) {
  return 0;
}
void BuildFontList(int, FontListRecord* list) { *list = {}; }  // Stand-in: font lists
void FreeFontList(FontListRecord* list) { *list = {}; }        // Stand-in: font lists
int FontExists(int, const char*) { return -1; }                // Stand-in: font lists
int RunFontSelectDialog(int) { return 0; }                     // Stand-in: the font dialog
void ChangeFontByDialog() {}                                   // Stand-in: the font dialog

}  // namespace sf
