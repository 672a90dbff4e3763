#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/headless/headless.h"
#include "platform/text_encoding.h"

namespace sf::platform {

struct FontFace {
  FT_Face face = nullptr;
  int descent = 0;
  int em64 = 0;
};

namespace {

constexpr std::size_t kMaxFamilyBytes = 31;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}

struct FontFile {
  std::string path;
  int index = 0;
};

// fontconfig's family names of a pattern; a face has one per language it names itself in.
std::vector<std::string> Families(FcPattern* pattern) {
  std::vector<std::string> names;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    names.emplace_back(reinterpret_cast<const char*>(name));
  }
  return names;
}

// fontconfig keeps its configuration and caches for the process; they are given back at exit so
// that the leak check sees only our own blocks.
void StartFontconfig() {
  static const bool started = [] {
    const bool ok = FcInit() != FcFalse;
    std::atexit(FcFini);
    return ok;
  }();
  (void)started;
}

// The file of an installed family. fontconfig's match always gives some font, so the match only
// counts when one of its family names is the one asked for. Lookups are kept for the run.
bool FindFontFile(const std::string& familyUtf8, FontFile* file) {
  static std::map<std::string, std::optional<FontFile>> known;
  auto [it, added] = known.try_emplace(familyUtf8);
  if (added) {
    StartFontconfig();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match != nullptr) {
      FcChar8* path = nullptr;
      int index = 0;
      bool same = false;
      for (const std::string& name : Families(match)) {
        if (CompareIgnoringAsciiCase(name, familyUtf8) == 0) same = true;
      }
      if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        it->second = FontFile{reinterpret_cast<const char*>(path), index};
      }
      FcPatternDestroy(match);
    }
  }
  if (!it->second) return false;
  *file = *it->second;
  return true;
}

// The Unicode character of a code, 0 for none; the code page table is read once per code.
char32_t CodePoint(int code) {
  static std::unique_ptr<char32_t[]> table = [] {
    auto made = std::make_unique<char32_t[]>(0x10000);
    std::fill_n(made.get(), 0x10000, ~char32_t{0});
    return made;
  }();
  if (code < 0 || code > 0xFFFF) return 0;
  char32_t& known = table[code];
  if (known != ~char32_t{0}) return known;
  std::string sjis;
  if (code < 0x100) {
    sjis.push_back(static_cast<char>(code));
  } else {
    const int lead = code >> 8;
    // A lead byte in the one-byte katakana range is no character of two bytes.
    if (lead >= 0xA1 && lead <= 0xDF) return known = 0;
    sjis.push_back(static_cast<char>(lead));
    sjis.push_back(static_cast<char>(code & 0xFF));
  }
  const std::string utf8 = SjisToUtf8(sjis);
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  char32_t cp = 0;
  if (utf8.size() == 1) {
    cp = u[0];
  } else if (utf8.size() == 2) {
    cp = (u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu);
  } else if (utf8.size() == 3) {
    cp = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
  }
  if (cp == 0xFFFD) cp = 0;
  return known = cp;
}

// Eight pixels of one bit each as eight bytes 0 or 1, first pixel in the lowest byte (the first
// in memory on this little-endian machine).
static_assert(std::endian::native == std::endian::little);
const std::array<std::uint64_t, 256> kBitsToBytes = [] {
  std::array<std::uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int i = 0; i < 8; ++i) {
      if ((bits >> (7 - i)) & 1) table[bits] |= std::uint64_t{1} << (8 * i);
    }
  }
  return table;
}();

void UnpackRow(const unsigned char* row, int width, std::uint8_t* out) {
  int x = 0;
  for (; x + 8 <= width; x += 8) std::memcpy(out + x, &kBitsToBytes[row[x >> 3]], 8);
  for (; x < width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// A scripted glyph in either form: a byte or a bit per pixel.
GlyphResult ScriptedGlyphBox(const headless::GlyphScript& script, int code, bool packed,
                             std::uint8_t* pixels, std::size_t capacity, GlyphBox* box) {
  *box = {};
  if (script.failure != GlyphResult::kOk) return script.failure;
  auto it = script.glyphs.find(code);
  if (it == script.glyphs.end()) return GlyphResult::kOk;
  const headless::ScriptedGlyph& glyph = it->second;
  const std::size_t size = static_cast<std::size_t>(glyph.width) * glyph.height;
  const std::size_t pitch = (static_cast<std::size_t>(glyph.width) + 7) / 8;
  if ((packed ? pitch * glyph.height : size) > capacity || glyph.pixels.size() < size) {
    return GlyphResult::kDataFailed;
  }
  if (packed) {
    std::fill_n(pixels, pitch * glyph.height, 0);
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t y = i / glyph.width, x = i % glyph.width;
      if (glyph.pixels[i] != 0) pixels[y * pitch + x / 8] |= 0x80 >> (x % 8);
    }
  } else {
    std::copy_n(glyph.pixels.begin(), size, pixels);
  }
  *box = {glyph.width, glyph.height, glyph.originX, glyph.originY};
  return GlyphResult::kOk;
}

// Loads and renders a code's glyph in black and white; null with the result when there is no
// bitmap to copy (an empty box is kOk).
const FT_Bitmap* RenderMono(FontFace* face, int code, GlyphResult* result) {
  *result = GlyphResult::kOk;
  if (face == nullptr) {
    *result = GlyphResult::kSizeFailed;
    return nullptr;
  }
  const char32_t cp = CodePoint(code);
  if (cp == 0) return nullptr;
  const FT_UInt index = FT_Get_Char_Index(face->face, cp);
  if (index == 0) return nullptr;
  if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
      face->face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    *result = GlyphResult::kSizeFailed;
    return nullptr;
  }
  const FT_Bitmap& bitmap = face->face->glyph->bitmap;
  return bitmap.width == 0 || bitmap.rows == 0 ? nullptr : &bitmap;
}

GlyphBox BoxOf(const FontFace* face, const FT_Bitmap& bitmap) {
  return {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
          face->face->glyph->bitmap_left, face->face->glyph->bitmap_top};
}

}  // namespace

FontFace* OpenFontFace(std::string_view familySjis, int height) {
  FontFile file;
  if (height <= 0 || Library() == nullptr || !FindFontFile(SjisToUtf8(familySjis), &file)) {
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  int ascent = 0, descent = 0;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    descent = -face->descender;
  }
  const int cell = ascent + descent;
  if (cell <= 0 || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  const std::int64_t em64 = (std::int64_t{height} * face->units_per_EM * 64 + cell / 2) / cell;
  if (em64 <= 0 || FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em64), 72, 72) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto made = std::make_unique<FontFace>();
  made->face = face;
  made->em64 = static_cast<int>(em64);
  made->descent = static_cast<int>(std::lround(static_cast<double>(descent) * height / cell));
  return made.release();
}

void CloseFontFace(FontFace* face) {
  if (face == nullptr) return;
  const std::unique_ptr<FontFace> owned(face);
  FT_Done_Face(owned->face);
}

int FontFaceDescent(const FontFace* face) {
  if (const headless::GlyphScript* script = headless::ActiveGlyphScript()) return script->descent;
  return face != nullptr ? face->descent : 0;
}

int FontFaceEm64(const FontFace* face) { return face != nullptr ? face->em64 : 0; }

namespace {

// Either form of the black box: a byte per pixel, or packed a bit per pixel.
GlyphResult RenderBlackBox(FontFace* face, int code, bool packed, std::uint8_t* out,
                           std::size_t capacity, GlyphBox* box) {
  if (const headless::GlyphScript* script = headless::ActiveGlyphScript()) {
    return ScriptedGlyphBox(*script, code, packed, out, capacity, box);
  }
  *box = {};
  GlyphResult result;
  const FT_Bitmap* bitmap = RenderMono(face, code, &result);
  if (bitmap == nullptr) return result;
  const GlyphBox found = BoxOf(face, *bitmap);
  const std::size_t pitch = packed ? (static_cast<std::size_t>(found.width) + 7) / 8
                                   : static_cast<std::size_t>(found.width);
  if (pitch * found.height > capacity) return GlyphResult::kDataFailed;
  const auto tail =
      static_cast<std::uint8_t>(found.width % 8 == 0 ? 0xFF : 0xFF00 >> (found.width % 8));
  for (int y = 0; y < found.height; ++y) {
    const unsigned char* row = bitmap->buffer + static_cast<std::ptrdiff_t>(y) * bitmap->pitch;
    std::uint8_t* target = out + static_cast<std::size_t>(y) * pitch;
    if (packed) {
      std::memcpy(target, row, pitch);
      target[pitch - 1] &= tail;
    } else {
      UnpackRow(row, found.width, target);
    }
  }
  *box = found;
  return GlyphResult::kOk;
}

}  // namespace

GlyphResult RenderGlyphBox(FontFace* face, int code, std::uint8_t* pixels, std::size_t capacity,
                           GlyphBox* box) {
  return RenderBlackBox(face, code, false, pixels, capacity, box);
}

GlyphResult RenderGlyphBits(FontFace* face, int code, std::uint8_t* bits, std::size_t capacity,
                            GlyphBox* box) {
  return RenderBlackBox(face, code, true, bits, capacity, box);
}

bool FontFamilyInstalled(std::string_view familySjis) {
  FontFile file;
  return FindFontFile(SjisToUtf8(familySjis), &file);
}

std::string FontFamilyFile(std::string_view familySjis) {
  FontFile file;
  return FindFontFile(SjisToUtf8(familySjis), &file) ? file.path : std::string();
}

namespace {

std::vector<std::string> EnumerateFontFamilies(int kind) {
  StartFontconfig();
  FcPattern* pattern = FcPatternCreate();
  if (kind == 0) {
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::set<std::string> names;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    for (const std::string& utf8 : Families(fonts->fonts[i])) {
      // A name that Shift-JIS cannot spell, or too long for a face name, cannot be asked for.
      const std::string sjis = Utf8ToSjis(utf8);
      if (sjis.empty() || sjis.size() > kMaxFamilyBytes || SjisToUtf8(sjis) != utf8) continue;
      names.insert(sjis);
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  return {names.begin(), names.end()};
}

}  // namespace

// Enumerated once a kind: the engine asks whether a face exists each time it makes a font.
std::vector<std::string> ListFontFamilies(int kind) {
  if (kind != 0 && kind != 99) return {};
  static std::map<int, std::vector<std::string>> families;
  auto found = families.find(kind);
  if (found == families.end()) found = families.emplace(kind, EnumerateFontFamilies(kind)).first;
  return found->second;
}

}  // namespace sf::platform
