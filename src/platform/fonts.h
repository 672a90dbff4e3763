// Installed fonts: faces opened by family name at a cell height, monochrome glyph black boxes and
// the families of a kind. Family names and character codes are Shift-JIS, as the engine keeps
// them; the conversion to fontconfig's UTF-8 and to Unicode happens here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::platform {

struct FontFace;

// Opens an installed family at creation height h, a cell height as a Windows font takes it: the
// em is h x unitsPerEm / (winAscent + winDescent) pixels. Null when the family is not installed
// (a family fontconfig would only substitute does not count) or h is not positive.
FontFace* OpenFontFace(std::string_view familySjis, int height);
void CloseFontFace(FontFace* face);
// winDescent at the face's scale, rounded.
int FontFaceDescent(const FontFace* face);
// The em in 1/64 pixels.
int FontFaceEm64(const FontFace* face);

// A glyph's black box: width x height pixels, originX from the pen to the first column (may be
// negative), originY from the baseline up to the top row.
struct GlyphBox {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
};
enum class GlyphResult { kOk, kSizeFailed, kDataFailed };

// Renders a character (an ASCII byte, or lead byte x 256 + trail byte of Shift-JIS) in black and
// white, one byte per pixel (1 ink, 0 empty), rows of width bytes, into pixels of capacity bytes.
// An empty box is a valid answer (a space, a code without a character). kSizeFailed when the
// rasteriser fails, kDataFailed when the box does not fit the capacity: nothing is copied then.
GlyphResult RenderGlyphBox(FontFace* face, int code, std::uint8_t* pixels, std::size_t capacity,
                           GlyphBox* box);

// The same black box left as the rasteriser makes it: a bit per pixel, the first pixel in a
// byte's high bit, rows of (width + 7) / 8 bytes, the bits past the width 0. Callers that pack
// the box again into their own bit rows take this instead of the byte form.
GlyphResult RenderGlyphBits(FontFace* face, int code, std::uint8_t* bits, std::size_t capacity,
                            GlyphBox* box);

// Whether a family of this name (Shift-JIS) is installed.
bool FontFamilyInstalled(std::string_view familySjis);
// The file that holds an installed family (UTF-8 path), empty when it is not installed.
std::string FontFamilyFile(std::string_view familySjis);
// The installed families of a kind, Shift-JIS, sorted, each at most 31 bytes: 0 outline fonts
// that cover Japanese, 99 every family; the vertical kinds 1 and 2 ("@" faces) have none here.
// Enumerated once per kind and run.
std::vector<std::string> ListFontFamilies(int kind);

}  // namespace sf::platform
