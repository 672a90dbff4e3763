#include "text/fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/memory.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "platform/fonts.h"
#include "platform/ui.h"
#include "text/text_resources.h"

namespace sf {

CurrentFontRecord CurrentFont;
int FontChangedFlag = 0;

namespace {

constexpr char kDialogCaption[] = "\x83t\x83H\x83\x93\x83g\x90\xDD\x92\xE8";  // フォント設定
constexpr char kGetFontCaption[] = "get_font";
// フォントの取得に失敗しました。(サイズ取得) / (データ取得)
constexpr char kGetFontSizeFailed[] =
    "\x83t\x83H\x83\x93\x83g\x82\xCC\x8E\xE6\x93\xBE\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B(\x83T\x83"
    "C\x83Y\x8E\xE6\x93\xBE)";
constexpr char kGetFontDataFailed[] =
    "\x83t\x83H\x83\x93\x83g\x82\xCC\x8E\xE6\x93\xBE\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B(\x83"
    "f\x81[\x83^\x8E\xE6\x93\xBE)";
// メモリの確保に失敗しました。
constexpr char kFontListNoMemory[] =
    "\x83\x81\x83\x82\x83\x8A\x82\xCC\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82"
    "\xBD\x81"
    "B";
constexpr char kFontListErrorCaption[] = "FontListFunk_ERR";

// ---- Work buffers ----

// The black box (one byte per pixel, then the levels) behind a 4-byte header of width and
// height, and the supersampled cell of up to 4 x 256 pixels square (see CellRows).
constexpr int kWorkBufferSize = 1056772;
constexpr int kWorkHeader = 4;
MemBlock boxBuffer;   // "FONT_TMP2_BUF"
MemBlock cellBuffer;  // "FONT_TMP3_BUF"
// The window, and with it the buffers, is made before the memory manager tracks blocks; they
// are freed the way they were made.
bool workBuffersTracked = false;

std::uint8_t* WorkPixels(const MemBlock& block) {
  return block.As<std::uint8_t>() != nullptr ? block.As<std::uint8_t>() + kWorkHeader : nullptr;
}

void SetWorkSize(const MemBlock& block, int width, int height) {
  const std::uint16_t size[2] = {static_cast<std::uint16_t>(width),
                                 static_cast<std::uint16_t>(height)};
  std::memcpy(block.data, size, sizeof size);
}

// ---- Font handles ----

constexpr int kFontWeight = 400;
constexpr int kMaxUseCount = 100000;

void ClearFontEntry(FontCacheEntry& entry) {
  platform::CloseFontFace(entry.handle);
  entry = FontCacheEntry{};
}

}  // namespace

FontCacheEntry FontCache[kFontCacheSize];

// Entries of another face go, so the cache holds one face; the entry of the current font stays
// while it is current, since drawing still uses its handle.
int FindCachedFont(const char* face, int height) {
  int hit = -1;
  for (int i = 0; i < kFontCacheSize; ++i) {
    FontCacheEntry& entry = FontCache[i];
    if (entry.handle == nullptr) continue;
    if (StrCompare(entry.face, face) != 0) {
      if (i != CurrentFont.cacheIndex) ClearFontEntry(entry);
      continue;
    }
    if (hit == -1 && entry.height == height && entry.width == 0 && entry.weight == kFontWeight) {
      hit = i;
      ++entry.useCount;
      entry.age = 0;
    }
  }
  for (int i = 0; i < kFontCacheSize; ++i) {
    if (i != hit && FontCache[i].handle != nullptr) ++FontCache[i].age;
  }
  return hit;
}

int AddCachedFont(const char* face, int height, platform::FontFace* handle) {
  int slot = -1;
  for (int i = 0; i < kFontCacheSize && slot == -1; ++i) {
    if (FontCache[i].handle == nullptr) slot = i;
  }
  for (int i = 0; i < kFontCacheSize && slot == -1; ++i) {
    if (FontCache[i].age < 2) continue;
    int oldest = i;
    for (int j = i + 1; j < kFontCacheSize; ++j) {
      if (FontCache[j].age > FontCache[oldest].age) oldest = j;
    }
    slot = oldest;
  }
  if (slot == -1) {
    slot = 0;
    for (int i = 1; i < kFontCacheSize; ++i) {
      if (FontCache[i].useCount < FontCache[slot].useCount) slot = i;
    }
  }
  FontCacheEntry& entry = FontCache[slot];
  ClearFontEntry(entry);
  entry.height = height;
  entry.weight = kFontWeight;
  entry.handle = handle;
  StrCopy(entry.face, face, kFontNameSize);
  return slot;
}

const char* InstalledFamily(const char* face) {
  for (const FontFaceAlias& alias : kFontFaceAliases) {
    if (StrCompare(alias.face, face) == 0) return alias.installedFamily;
  }
  return face;
}

namespace {

// ---- Rendering ----

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int originX = 0;
  int top = 0;  // from the glyph's top row down to the cell bottom
  const std::uint8_t* pixels = nullptr;
};

bool getFontReported = false;

void ReportGetFontFailure(platform::GlyphResult result) {
  if (getFontReported) return;
  getFontReported = true;
  ShowModalOkBox(
      result == platform::GlyphResult::kSizeFailed ? kGetFontSizeFailed : kGetFontDataFailed,
      kGetFontCaption);
}

// The supersampled cell is kept a bit per pixel, rows of kCellWords words (column c in bit
// c % 64 of word c / 64), so the stamps and the block sums work on whole words.
constexpr int kCellWords = 16;  // 4 x 256 columns

std::uint64_t* CellRows() {
  // The block's allocation is suitably aligned; the words start past its 4-byte header, rounded.
  return cellBuffer.data != nullptr
             ? reinterpret_cast<std::uint64_t*>(cellBuffer.As<std::uint8_t>() + 8)
             : nullptr;
}

// A row of the packed black box (first pixel in each byte's high bit, bits past the width 0)
// ORed into the cell line from column start on, 64 pixels at a time.
void PackBitsRow(const std::uint8_t* row, int width, int start, std::uint64_t* line, int words) {
  const int bytes = (width + 7) / 8;
  for (int x = 0; x < width; x += 64) {
    std::uint64_t v = 0;
    std::memcpy(&v, row + x / 8, static_cast<std::size_t>(std::min(8, bytes - x / 8)));
    if (v == 0) continue;
    // Turn each byte's bits around, so that pixel x + i is bit i.
    v = ((v >> 1) & 0x5555555555555555u) | ((v & 0x5555555555555555u) << 1);
    v = ((v >> 2) & 0x3333333333333333u) | ((v & 0x3333333333333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((v & 0x0F0F0F0F0F0F0F0Fu) << 4);
    int column = start + x;
    if (column < 0) {
      if (column <= -64) continue;
      v >>= -column;
      column = 0;
    }
    const int word = column >> 6, shift = column & 63;
    if (word >= words) break;
    line[word] |= v << shift;
    if (shift != 0 && word + 1 < words) line[word + 1] |= v >> (64 - shift);
  }
}

// line |= line moved right by 1 .. by columns (toward higher columns).
void WidenLine(std::uint64_t* line, int words, int by) {
  for (int w = words - 1; w >= 0; --w) {
    std::uint64_t v = line[w];
    const std::uint64_t below = w > 0 ? line[w - 1] : 0;
    for (int s = 1; s <= by; ++s) v |= line[w] << s | below >> (64 - s);
    line[w] = v;
  }
}

// The glyph of a code in the current font, or false when it has none (empty, or a failure).
bool RenderGlyph(int code, GlyphBitmap* out) {
  std::uint8_t* box = WorkPixels(boxBuffer);
  std::uint64_t* cell = CellRows();
  if (CurrentFont.handle == nullptr || box == nullptr || cell == nullptr) return false;
  platform::GlyphBox glyph;
  auto* face = static_cast<platform::FontFace*>(CurrentFont.handle);
  constexpr std::size_t kBoxCapacity = kWorkBufferSize - kWorkHeader;
  // The smoothed modes pack the box into bit rows, so they take it as the rasteriser packs it.
  const bool smooth = CurrentFont.antialias != 0;
  const platform::GlyphResult result =
      smooth ? platform::RenderGlyphBits(face, code, box, kBoxCapacity, &glyph)
             : platform::RenderGlyphBox(face, code, box, kBoxCapacity, &glyph);
  if (result != platform::GlyphResult::kOk) {
    ReportGetFontFailure(result);
    return false;
  }
  if (glyph.width <= 0 || glyph.height <= 0) return false;
  SetWorkSize(boxBuffer, glyph.width, glyph.height);
  const std::size_t pitch = smooth ? (std::size_t(glyph.width) + 7) / 8 : std::size_t(glyph.width);
  if (code == 0x20 || code == 0x8140) std::memset(box, 0, pitch * glyph.height);
  const int size = CurrentFont.size;
  if (!smooth) {
    *out = {glyph.width, glyph.height, glyph.originX,
            std::min(size, CurrentFont.descent + glyph.originY), box};
    return true;
  }
  // Stamp the black box into a cell of scale x size pixels, then sum each scale x scale block
  // into one level of the size x size bitmap.
  const int scale = CurrentFont.antialias == 1 ? 2 : 4;
  const int stamp = CurrentFont.antialias == 1 ? 2 : CurrentFont.bold != 0 ? 4 : 1;
  const int f = scale * size;
  const int top = f - std::min(f, CurrentFont.descent + glyph.originY);
  const int words = (f + 63) / 64;
  const std::uint64_t lastMask =
      f % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (f % 64)) - 1;
  std::memset(cell, 0, std::size_t(f) * kCellWords * sizeof(std::uint64_t));
  // Each box row is widened by the stamp once, then ORed into the stamp's rows of the cell.
  std::uint64_t line[kCellWords];
  for (int y = 0; y < glyph.height; ++y) {
    const int cy = top + y;
    if (cy >= f || cy + stamp <= 0) continue;
    std::fill_n(line, words, 0);
    PackBitsRow(box + y * pitch, glyph.width, glyph.originX, line, words);
    WidenLine(line, words, stamp - 1);
    line[words - 1] &= lastMask;
    for (int dy = std::max(0, -cy); dy < stamp && cy + dy < f; ++dy) {
      std::uint64_t* target = cell + std::size_t(cy + dy) * kCellWords;
      for (int w = 0; w < words; ++w) target[w] |= line[w];
    }
  }
  // The black box is spent: the levels go where it was, each the ink count of its block, counted
  // a word of columns at a time: bit pairs, then nibbles, summed over the block's rows in fields
  // wide enough for the total (even and odd blocks apart).
  constexpr std::uint64_t kPairs = 0x5555555555555555u, kNibbles = 0x3333333333333333u,
                          kBytes = 0x0F0F0F0F0F0F0F0Fu;
  const int perWord = 64 / scale;
  for (int y = 0; y < size; ++y) {
    const std::uint64_t* rows = cell + std::size_t(y) * scale * kCellWords;
    std::uint8_t* level = box + std::size_t(y) * size;
    for (int w = 0; w < words; ++w) {
      std::uint64_t even = 0, odd = 0;
      for (int dy = 0; dy < scale; ++dy) {
        std::uint64_t v = rows[std::size_t(dy) * kCellWords + w];
        v -= (v >> 1) & kPairs;
        if (scale == 2) {
          even += v & kNibbles;
          odd += (v >> 2) & kNibbles;
        } else {
          v = (v & kNibbles) + ((v >> 2) & kNibbles);
          even += v & kBytes;
          odd += (v >> 4) & kBytes;
        }
      }
      const int fieldBits = scale == 2 ? 4 : 8;
      const std::uint64_t fieldMask = (std::uint64_t{1} << fieldBits) - 1;
      for (int i = 0; i < perWord / 2; ++i) {
        const int x = w * perWord + 2 * i;
        if (x < size) level[x] = static_cast<std::uint8_t>((even >> (i * fieldBits)) & fieldMask);
        if (x + 1 < size) {
          level[x + 1] = static_cast<std::uint8_t>((odd >> (i * fieldBits)) & fieldMask);
        }
      }
    }
  }
  SetWorkSize(boxBuffer, size, size);
  *out = {size, size, 0, size, box};
  return true;
}

// ---- The glyph cache ----

struct GlyphCacheEntry {
  MemBlock bitmap;  // "FontKeep"
  int width = 0;
  int height = 0;
  int originX = 0;
  int top = 0;
  int size = 0;
  std::uint8_t antialias = 0;
  std::uint8_t bold = 0;
};
constexpr int kGlyphSlots = 822;
GlyphCacheEntry GlyphCache[kGlyphSlots][2];
// Some entry of GlyphCache may hold a glyph: a cache never filled is not cleared again, so that
// its zero pages stay untouched.
bool glyphCacheFilled = false;
char glyphCacheFace[kFontNameSize] = {};

// Every other code the game draws (kanji above all): the most recently drawn glyphs, the least
// recently drawn going first once kGlyphCacheOtherLimit are kept.
struct OtherGlyph {
  int key;  // the code and the antialiasing half
  GlyphCacheEntry entry;
};
std::list<OtherGlyph> otherGlyphs;  // the most recently drawn first
std::unordered_map<int, std::list<OtherGlyph>::iterator> otherGlyphIndex;

// The slot of a code (ASCII, then the Shift-JIS rows 0x81 to 0x83), -1 for none.
int GlyphSlot(int code) {
  if (code >= 0 && code <= 0x7F) return code;
  if (code >= 0x8140 && code <= 0x83D6) return code - 0x80C0;
  return -1;
}

// The kept entry of another code, now the most recently drawn; with make, an empty one made for
// it (in the place of the least recently drawn when the cache is full).
GlyphCacheEntry* OtherEntryOf(int code, bool make) {
  const int key = code * 2 + (CurrentFont.antialias == 0 ? 0 : 1);
  const auto found = otherGlyphIndex.find(key);
  if (found != otherGlyphIndex.end()) {
    otherGlyphs.splice(otherGlyphs.begin(), otherGlyphs, found->second);
    return &found->second->entry;
  }
  if (!make) return nullptr;
  if (otherGlyphs.size() >= static_cast<std::size_t>(kGlyphCacheOtherLimit)) {
    const auto last = std::prev(otherGlyphs.end());
    MemFreeUntracked(last->entry.bitmap);
    otherGlyphIndex.erase(last->key);
    *last = OtherGlyph{key, GlyphCacheEntry{}};
    otherGlyphs.splice(otherGlyphs.begin(), otherGlyphs, last);
  } else {
    otherGlyphs.push_front(OtherGlyph{key, GlyphCacheEntry{}});
  }
  otherGlyphIndex.emplace(key, otherGlyphs.begin());
  return &otherGlyphs.front().entry;
}

GlyphCacheEntry* CacheEntryOf(int code, bool make) {
  if (CurrentFont.size < 16 || CurrentFont.size > 48) return nullptr;
  const int slot = GlyphSlot(code);
  if (slot < 0) return OtherEntryOf(code, make);
  return &GlyphCache[slot][CurrentFont.antialias == 0 ? 0 : 1];
}

bool SameFont(const GlyphCacheEntry& entry) {
  return entry.size == CurrentFont.size && entry.antialias == CurrentFont.antialias &&
         entry.bold == CurrentFont.bold;
}

bool FindCachedGlyph(int code, GlyphBitmap* out) {
  const GlyphCacheEntry* entry = CacheEntryOf(code, false);
  if (entry == nullptr || entry->bitmap.handle == 0 || !SameFont(*entry)) return false;
  *out = {entry->width, entry->height, entry->originX, entry->top,
          entry->bitmap.As<std::uint8_t>()};
  return true;
}

void StoreCachedGlyph(int code, const GlyphBitmap& glyph) {
  GlyphCacheEntry* entry = CacheEntryOf(code, true);
  if (entry == nullptr || (entry->bitmap.handle != 0 && SameFont(*entry))) return;
  glyphCacheFilled = true;
  MemFreeUntracked(entry->bitmap);
  MemAllocUntracked(entry->bitmap, glyph.width * glyph.height, "FontKeep");
  if (entry->bitmap.handle == 0) return;
  std::memcpy(entry->bitmap.data, glyph.pixels, std::size_t(glyph.width) * glyph.height);
  entry->width = glyph.width;
  entry->height = glyph.height;
  entry->originX = glyph.originX;
  entry->top = glyph.top;
  entry->size = CurrentFont.size;
  entry->antialias = static_cast<std::uint8_t>(CurrentFont.antialias);
  entry->bold = static_cast<std::uint8_t>(CurrentFont.bold);
}

void FreeGlyphCache() {
  if (glyphCacheFilled) {
    for (auto& slot : GlyphCache) {
      for (GlyphCacheEntry& entry : slot) {
        MemFreeUntracked(entry.bitmap);
        entry = GlyphCacheEntry{};
      }
    }
    glyphCacheFilled = false;
  }
  for (OtherGlyph& other : otherGlyphs) MemFreeUntracked(other.entry.bitmap);
  otherGlyphs.clear();
  otherGlyphIndex.clear();
}

// ---- Stamping ----

struct BlendTables {
  int unionAlpha[256][256];  // b + a - a * b / 255
  int dstWeight[256][256];   // b * (255 - a)
  int srcWeight[256][256];   // c * a * 255
  // ceil(2^32 / a): n / a is (n x this) >> 32 for every n below 2^24, far above what the blend
  // divides (under 2^17).
  std::uint64_t reciprocal[256];
};

// The source alpha of each level: 16 per level of the 4 x 4 mode, 64 per level of the 2 x 2
// mode, the full level opaque.
constexpr int kGlyphBlendLevels2[17] = {0,   16,  32,  48,  64,  80,  96,  112, 128,
                                        144, 160, 176, 192, 208, 224, 240, 255};
constexpr int kGlyphBlendLevels1[5] = {0, 64, 128, 192, 255};

const BlendTables& GlyphBlendTables() {
  static const std::unique_ptr<BlendTables> tables = [] {
    auto made = std::make_unique<BlendTables>();
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        made->unionAlpha[a][b] = b + a - (a * b) / 255;
        made->dstWeight[a][b] = b * (255 - a);
        made->srcWeight[a][b] = b * a * 255;
      }
      made->reciprocal[a] = a == 0 ? 0 : ((std::uint64_t{1} << 32) + a - 1) / a;
    }
    return made;
  }();
  return *tables;
}

std::uint32_t Opaque(const std::uint8_t* rgb) {
  return 0xFF000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The rows and columns of the glyph that fall on the plane.
struct Clip {
  int x0, x1, y0, y1;
};
Clip ClipTo(int planeWidth, int planeHeight, const GlyphBitmap& glyph, int x, int y) {
  return {std::max(0, -x), std::min(glyph.width, planeWidth - x), std::max(0, -y),
          std::min(glyph.height, planeHeight - y)};
}

void BlitGlyphMask(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph,
                   int x, int y, const std::uint8_t* rgb);
void BlendGlyphMask(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph,
                    int x, int y, const std::uint8_t* rgb);

void Stamp(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph, int x,
           int y, const std::uint8_t* rgb) {
  if (plane == nullptr || rgb == nullptr) return;
  if (CurrentFont.antialias == 0) {
    BlitGlyphMask(plane, planeWidth, planeHeight, glyph, x, y, rgb);
  } else {
    BlendGlyphMask(plane, planeWidth, planeHeight, glyph, x, y, rgb);
  }
}

// The outline: the glyph nine times around the text's place.
void StampOutline(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph,
                  int x, int y, const std::uint8_t* rgb) {
  if (plane == nullptr || rgb == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) Stamp(plane, planeWidth, planeHeight, glyph, x + i, y + j, rgb);
  }
}

std::vector<std::uint8_t> ruleBlock;  // "keisen_moji", kept for the next rule

void BlitGlyphMask(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph,
                   int x, int y, const std::uint8_t* rgb) {
  const Clip c = ClipTo(planeWidth, planeHeight, glyph, x, y);
  const std::uint32_t colour = Opaque(rgb);
  for (int gy = c.y0; gy < c.y1; ++gy) {
    const std::uint8_t* row = glyph.pixels + std::size_t(gy) * glyph.width;
    std::uint32_t* target = plane + std::size_t(y + gy) * planeWidth + x;
    for (int gx = c.x0; gx < c.x1; ++gx) {
      if (row[gx] != 0) target[gx] = colour;
    }
  }
}

// The colour of one stamp and the scale of its levels.
struct StampColour {
  std::uint32_t colour;  // opaque
  int source[3];         // in the plane's order B, G, R
  int maxLevel;
  int levelShift;     // a level's source alpha is min(level << shift, 255)
  const int* levels;  // the same as a table
};

// One pixel under its level: the union of the two alphas, the colours weighed by them.
void BlendGlyphPixel(int level, std::uint32_t& pixel, const StampColour& k, const BlendTables& t) {
  if (level == 0) return;
  if (level >= k.maxLevel) {
    pixel = k.colour;
    return;
  }
  const int sa = k.levels[level];
  const int da = static_cast<int>(pixel >> 24);
  if (da == 0) {
    pixel = (k.colour & 0x00FFFFFFu) | std::uint32_t(sa) << 24;
    return;
  }
  const auto a = static_cast<std::uint32_t>(t.unionAlpha[sa][da]);
  const auto dw = static_cast<std::uint32_t>(t.dstWeight[sa][da]);
  const std::uint64_t divide = t.reciprocal[a];
  std::uint32_t out = a << 24;
  for (int ch = 0; ch < 3; ++ch) {
    const std::uint32_t dst = (pixel >> (8 * ch)) & 0xFF;
    const std::uint32_t n =
        (dst * dw + static_cast<std::uint32_t>(t.srcWeight[sa][k.source[ch]])) >> 8;
    const auto v = static_cast<std::uint32_t>((n * divide) >> 32);
    out |= std::min<std::uint32_t>(v, 255) << (8 * ch);
  }
  pixel = out;
}

#if defined(__SSE2__)
// Eight pixels at once, each as BlendGlyphPixel gives it, in 16-bit lanes. The weighted sums n
// (under 2^17) are divided by the union alpha a (1 to 255) as (n + 1/2) times 1/a in single
// precision, truncated. That is exact: (n + 1/2) / a lies between 1/(2a) above a whole number and
// 1/(2a) below the next, and the two roundings move it by less than n / a * 2^-23 < 2^-6 / a.
void BlendGlyphEight(const std::uint8_t* levelBytes, std::uint32_t* pixels, const StampColour& k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i maxLevel = _mm_set1_epi16(static_cast<short>(k.maxLevel));
  const __m128i level = _mm_min_epi16(
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(levelBytes)), zero),
      maxLevel);
  auto* p = reinterpret_cast<__m128i*>(pixels);
  const __m128i lo = _mm_loadu_si128(p), hi = _mm_loadu_si128(p + 1);
  const auto pick = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  const __m128i full = _mm_cmpeq_epi16(level, maxLevel);
  const __m128i empty = _mm_cmpeq_epi16(level, zero);
  // Inside a glyph and around it the levels are mostly full or empty: the colour or the pixel.
  if (_mm_movemask_epi8(_mm_or_si128(full, empty)) == 0xFFFF) {
    const __m128i colour = _mm_set1_epi32(static_cast<int>(k.colour));
    _mm_storeu_si128(p, pick(_mm_unpacklo_epi16(full, full), colour, lo));
    _mm_storeu_si128(p + 1, pick(_mm_unpackhi_epi16(full, full), colour, hi));
    return;
  }
  const __m128i sa = _mm_min_epi16(_mm_sll_epi16(level, _mm_cvtsi32_si128(k.levelShift)), k255);
  const auto channel = [&](int shift) {
    const __m128i by = _mm_cvtsi32_si128(shift);
    return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(lo, by), byteMask),
                           _mm_and_si128(_mm_srl_epi32(hi, by), byteMask));
  };
  const __m128i da = channel(24);
  const __m128i d[3] = {channel(0), channel(8), channel(16)};
  // sa * da / 255 as the multiply-high by 0x8081 gives it, exact below 2^16.
  const __m128i overlap = _mm_srli_epi16(
      _mm_mulhi_epu16(_mm_mullo_epi16(sa, da), _mm_set1_epi16(static_cast<short>(0x8081))), 7);
  __m128i a = _mm_sub_epi16(_mm_add_epi16(da, sa), overlap);
  const __m128i dw = _mm_mullo_epi16(da, _mm_sub_epi16(k255, sa));
  // Lanes whose sum is not used may have no alpha; they divide by 1.
  const __m128i divisor = _mm_max_epi16(a, _mm_set1_epi16(1));
  const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  const __m128 inverseLo = _mm_div_ps(one, _mm_cvtepi32_ps(_mm_unpacklo_epi16(divisor, zero)));
  const __m128 inverseHi = _mm_div_ps(one, _mm_cvtepi32_ps(_mm_unpackhi_epi16(divisor, zero)));
  __m128i v[3];
  for (int c = 0; c < 3; ++c) {
    // d * dw + s * sa * 255, in 32-bit lanes.
    const __m128i low = _mm_mullo_epi16(d[c], dw), high = _mm_mulhi_epu16(d[c], dw);
    const __m128i ssa = _mm_mullo_epi16(sa, _mm_set1_epi16(static_cast<short>(k.source[c])));
    const __m128i sLo = _mm_unpacklo_epi16(ssa, zero), sHi = _mm_unpackhi_epi16(ssa, zero);
    const __m128i nLo = _mm_srli_epi32(
        _mm_add_epi32(_mm_unpacklo_epi16(low, high), _mm_sub_epi32(_mm_slli_epi32(sLo, 8), sLo)),
        8);
    const __m128i nHi = _mm_srli_epi32(
        _mm_add_epi32(_mm_unpackhi_epi16(low, high), _mm_sub_epi32(_mm_slli_epi32(sHi, 8), sHi)),
        8);
    const __m128i qLo =
        _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(nLo), half), inverseLo));
    const __m128i qHi =
        _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(nHi), half), inverseHi));
    v[c] = _mm_min_epi16(_mm_packs_epi32(qLo, qHi), k255);
  }
  // Full levels and transparent pixels take the colour; empty levels keep the pixel.
  const __m128i clear = _mm_andnot_si128(full, _mm_cmpeq_epi16(da, zero));
  const __m128i coloured = _mm_or_si128(full, clear);
  a = pick(empty, da, pick(full, k255, pick(clear, sa, a)));
  for (int c = 0; c < 3; ++c) {
    const __m128i source = _mm_set1_epi16(static_cast<short>(k.source[c]));
    v[c] = pick(empty, d[c], pick(coloured, source, v[c]));
  }
  const __m128i blueGreen = _mm_or_si128(v[0], _mm_slli_epi16(v[1], 8));
  const __m128i redAlpha = _mm_or_si128(v[2], _mm_slli_epi16(a, 8));
  _mm_storeu_si128(p, _mm_unpacklo_epi16(blueGreen, redAlpha));
  _mm_storeu_si128(p + 1, _mm_unpackhi_epi16(blueGreen, redAlpha));
}
#endif

void BlendGlyphMask(std::uint32_t* plane, int planeWidth, int planeHeight, const GlyphBitmap& glyph,
                    int x, int y, const std::uint8_t* rgb) {
  const BlendTables& t = GlyphBlendTables();
  const bool fine = CurrentFont.antialias == 2;
  const StampColour k{Opaque(rgb),
                      {rgb[2], rgb[1], rgb[0]},
                      fine ? 16 : 4,
                      fine ? 4 : 6,
                      fine ? kGlyphBlendLevels2 : kGlyphBlendLevels1};
  const Clip c = ClipTo(planeWidth, planeHeight, glyph, x, y);
  for (int gy = c.y0; gy < c.y1; ++gy) {
    const std::uint8_t* row = glyph.pixels + std::size_t(gy) * glyph.width;
    std::uint32_t* target = plane + std::size_t(y + gy) * planeWidth + x;
    int gx = c.x0;
    // Eight levels at a time; most of a cell is empty, and eight empty levels are passed at once.
    for (; gx + 8 <= c.x1; gx += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, row + gx, sizeof eight);
      if (eight == 0) continue;
#if defined(__SSE2__)
      BlendGlyphEight(row + gx, target + gx, k);
#else
      for (int i = 0; i < 8; ++i) BlendGlyphPixel(row[gx + i], target[gx + i], k, t);
#endif
    }
    for (; gx < c.x1; ++gx) BlendGlyphPixel(row[gx], target[gx], k, t);
  }
}

// One stamp onto a plane of zero is each level's pixel alone: the colour under the level's alpha,
// nothing where the level is 0. The whole plane is written, so it need not be cleared first.
void WriteGlyphPlane(std::uint32_t* plane, int planeWidth, int planeHeight,
                     const GlyphBitmap& glyph, int x, int y, const std::uint8_t* rgb) {
  if (plane == nullptr) return;
  const std::size_t width = std::size_t(planeWidth);
  Clip c = ClipTo(planeWidth, planeHeight, glyph, x, y);
  if (rgb == nullptr || c.x0 >= c.x1 || c.y0 >= c.y1) c = {0, 0, 0, 0};
  // The alpha of a level is min(level, maxLevel) << shift, held to 255: the levels' table of the
  // smoothed modes, and any ink of the black box opaque.
  const int mode = CurrentFont.antialias;
  const int maxLevel = mode == 2 ? 16 : mode == 1 ? 4 : 1;
  const int shift = mode == 2 ? 4 : mode == 1 ? 6 : 8;
  const std::uint32_t colour = rgb != nullptr ? Opaque(rgb) & 0x00FFFFFFu : 0;
  const int top = c.y0 < c.y1 ? y + c.y0 : 0, bottom = c.y0 < c.y1 ? y + c.y1 : 0;
  std::memset(plane, 0, std::size_t(top) * width * sizeof(std::uint32_t));
  const int left = x + c.x0, right = x + c.x1;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i maxLevels = _mm_set1_epi16(static_cast<short>(maxLevel));
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i by = _mm_cvtsi32_si128(shift);
  const __m128i colours = _mm_set1_epi32(static_cast<int>(colour));
#endif
  for (int py = top; py < bottom; ++py) {
    const std::uint8_t* row = glyph.pixels + std::size_t(py - y) * glyph.width + (left - x);
    std::uint32_t* target = plane + std::size_t(py) * width;
    std::fill(target, target + left, 0u);
    int px = left;
#if defined(__SSE2__)
    for (; px + 8 <= right; px += 8) {
      const __m128i level = _mm_min_epi16(
          _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (px - left))),
                            zero),
          maxLevels);
      const __m128i alpha = _mm_min_epi16(_mm_sll_epi16(level, by), k255);
      const auto pixels = [&](__m128i a) {
        return _mm_or_si128(_mm_slli_epi32(a, 24),
                            _mm_andnot_si128(_mm_cmpeq_epi32(a, zero), colours));
      };
      auto* out = reinterpret_cast<__m128i*>(target + px);
      _mm_storeu_si128(out, pixels(_mm_unpacklo_epi16(alpha, zero)));
      _mm_storeu_si128(out + 1, pixels(_mm_unpackhi_epi16(alpha, zero)));
    }
#endif
    for (; px < right; ++px) {
      const int alpha = std::min(std::min<int>(row[px - left], maxLevel) << shift, 255);
      target[px] = alpha != 0 ? colour | std::uint32_t(alpha) << 24 : 0;
    }
    std::fill(target + right, target + planeWidth, 0u);
  }
  std::memset(plane + std::size_t(bottom) * width, 0,
              std::size_t(planeHeight - bottom) * width * sizeof(std::uint32_t));
}

}  // namespace

void InitFonts() {
  FontSettings.quality = 2;
  FontSettings.weight = 1;
  FontSettings.shadow = 1;
  FontSettings.shadowSettingMode = 0;
  StrCopy(FontSettings.dialogTitle, kDialogCaption, kFontDialogTitleSize);
  // A window made again (a new run in the same process) starts afresh.
  ReleaseFonts();
  getFontReported = false;
  workBuffersTracked = MemTracking != 0;
  MemAlloc(boxBuffer, kWorkBufferSize, "FONT_TMP2_BUF");
  MemAlloc(cellBuffer, kWorkBufferSize, "FONT_TMP3_BUF");
  glyphCacheFace[0] = '\0';
}

void ReleaseFonts() {
  for (MemBlock* block : {&boxBuffer, &cellBuffer}) {
    if (workBuffersTracked) {
      MemFree(*block);
    } else {
      MemFreeUntracked(*block);
    }
  }
  FreeGlyphCache();
  for (FontCacheEntry& entry : FontCache) ClearFontEntry(entry);
  CurrentFont = CurrentFontRecord{};
  ruleBlock = {};
}

int SelectFont(const char* face, int size, int shadow, int antialias, int bold, int scaled) {
  int height = size;
  if (scaled != 0) {
    height = std::max(size - 2, 8);
    if (antialias == 1) height = 2 * height - 1;
    if (antialias == 2) height = bold != 0 ? 4 * height - 3 : 4 * height;
  }
  int index = FindCachedFont(face, height);
  if (index == -1) {
    const int exists = FontExists(0, face);
    if (exists == 0 || (exists == -1 && FontExists(99, face) != 1)) return 1;
    platform::FontFace* handle = platform::OpenFontFace(InstalledFamily(face), height);
    if (handle == nullptr) return 1;
    index = AddCachedFont(face, height, handle);
  }
  CurrentFont.cacheIndex = index;
  CurrentFont.handle = FontCache[index].handle;
  CurrentFont.size = size;
  CurrentFont.shadow = shadow;
  CurrentFont.antialias = antialias;
  CurrentFont.bold = bold;
  StrCopy(CurrentFont.face, face, kFontNameSize);
  CurrentFont.descent = platform::FontFaceDescent(FontCache[index].handle);
  return 0;
}

namespace {

// Whether the last font dialog ended with OK.
bool dialogChose = false;

// The dialog of kind 0, else of kind 99: true when one ran and the player chose a font.
bool PickFontInDialog() {
  dialogChose = false;
  if (RunFontSelectDialog(0) == 0 && RunFontSelectDialog(99) == 0) return false;
  return dialogChose;
}

// Whether the names are equal. The selected name ends within its field, so a field of equal bytes
// holds the same name: a few word compares answer the usual case without walking the characters.
// Names that differ only after their ends are compared as names.
bool SameFaceName(const char* settings, const char (&current)[kFontNameSize]) {
  static_assert(kFontNameSize % 8 == 0 && kFontFaceSize >= kFontNameSize);
  std::uint64_t differ = 0;
  for (int at = 0; at < kFontNameSize; at += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, settings + at, 8);
    std::memcpy(&b, current + at, 8);
    differ |= a ^ b;
  }
  return differ == 0 || std::strcmp(settings, current) == 0;
}

}  // namespace

void SetTextFont(int bold, int size, int shadow, int antialias, int scaled) {
  if (size <= 0) size = 16;
  if (shadow < 0) shadow = FontSettings.shadow;
  if (antialias < 0) antialias = FontSettings.quality;
  if (bold < 0) bold = FontSettings.weight;
  size = std::clamp(size, 8, 256);
  // Every character asks this.
  if (size == CurrentFont.size && shadow == CurrentFont.shadow &&
      antialias == CurrentFont.antialias && bold == CurrentFont.bold &&
      SameFaceName(FontSettings.face, CurrentFont.face) && CurrentFont.cacheIndex >= 0) {
    int& uses = FontCache[CurrentFont.cacheIndex].useCount;
    uses = std::min(uses + 1, kMaxUseCount);
    return;
  }
  // A face that cannot be made asks the player for another; a player who cancels keeps the
  // previous font rather than being asked again without end.
  while (SelectFont(FontSettings.face, size, shadow, antialias, bold, scaled) != 0) {
    if (!PickFontInDialog()) return;
    bold = FontSettings.weight;
    antialias = FontSettings.quality;
    shadow = FontSettings.shadow;
  }
}

void ChangeFontByDialog() {
  const int size = std::clamp(CurrentFont.size, 8, 256);
  while (PickFontInDialog()) {
    if (SelectFont(FontSettings.face, size, FontSettings.shadow, FontSettings.quality,
                   FontSettings.weight, 1) == 0) {
      return;
    }
  }
}

namespace {

// The glyph a code draws with in the current font, kept in the glyph cache; rules repeat their
// middle column over the whole cell, so that runs of them join. False when it draws nothing.
bool GlyphToDraw(int code, GlyphBitmap* glyph) {
  if (code == 0x815C) code = 0x849F;
  if (StrCompare(CurrentFont.face, glyphCacheFace) != 0) {
    FreeGlyphCache();
    StrCopy(glyphCacheFace, CurrentFont.face, kFontNameSize);
  }
  if (!FindCachedGlyph(code, glyph)) {
    if (!RenderGlyph(code, glyph)) return false;
    StoreCachedGlyph(code, *glyph);
  }
  if (glyph->width <= 0 || glyph->height <= 0) return false;
  if (code == 0x849F || code == 0x84AA) {
    const int size = CurrentFont.size;
    ruleBlock.resize(std::size_t(size) * glyph->height);
    for (int row = 0; row < glyph->height; ++row) {
      std::memset(&ruleBlock[std::size_t(row) * size],
                  glyph->pixels[std::size_t(row) * glyph->width + glyph->width / 2], size);
    }
    glyph->width = size;
    glyph->pixels = ruleBlock.data();
  }
  return true;
}

// The shadow's offset from the text.
int ShadowDistance() { return CurrentFont.size <= 16 ? 1 : 2; }

}  // namespace

int DrawGlyph(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth, int planeHeight,
              int code, int x, int y, const std::uint8_t* textColour1,
              const std::uint8_t* shadowColour1, const std::uint8_t* textColour2,
              const std::uint8_t* shadowColour2, int split) {
  GlyphBitmap glyph;
  if (!GlyphToDraw(code, &glyph)) return 0;
  const int size = CurrentFont.size;
  const int gx = x + glyph.originX;
  const int gy = y + size - glyph.top;
  const int w = planeWidth, h = planeHeight;
  if (CurrentFont.shadow != 2) {
    const int d = ShadowDistance();
    const bool shadow = CurrentFont.shadow == 1;
    if (split == 0 && shadow) Stamp(plane1, w, h, glyph, gx + d, gy - 1 + d, shadowColour1);
    Stamp(plane1, w, h, glyph, gx, gy - 1, textColour1);
    if (shadow) Stamp(plane2, w, h, glyph, gx + d, gy - 1 + d, shadowColour2);
    if (split == 0) Stamp(plane2, w, h, glyph, gx, gy - 1, textColour2);
  } else {
    if (split == 0) StampOutline(plane1, w, h, glyph, gx, gy - 1, shadowColour1);
    Stamp(plane1, w, h, glyph, gx + 1, gy, textColour1);
    StampOutline(plane2, w, h, glyph, gx, gy - 1, shadowColour2);
    if (split == 0) Stamp(plane2, w, h, glyph, gx + 1, gy, textColour2);
  }
  return 0;
}

int DrawGlyphOverPlanes(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth,
                        int planeHeight, int code, int x, int y, const std::uint8_t* textColour1,
                        const std::uint8_t* shadowColour1, const std::uint8_t* textColour2,
                        const std::uint8_t* shadowColour2, int split) {
  const std::size_t planeBytes = std::size_t(planeWidth) * planeHeight * sizeof(std::uint32_t);
  const auto clear = [planeBytes](std::uint32_t* plane) {
    if (plane != nullptr) std::memset(plane, 0, planeBytes);
  };
  // The stamps DrawGlyph makes on each plane: only a plane that takes one at most is written
  // straight, since the outline's and a shared plane's stamps blend over each other.
  const bool shadow = CurrentFont.shadow == 1;
  const std::uint8_t* shadowOn1 = split == 0 && shadow ? shadowColour1 : nullptr;
  const std::uint8_t* shadowOn2 = shadow ? shadowColour2 : nullptr;
  const std::uint8_t* textOn2 = split == 0 ? textColour2 : nullptr;
  const bool shared1 = plane1 != nullptr && shadowOn1 != nullptr && textColour1 != nullptr;
  const bool shared2 = plane2 != nullptr && shadowOn2 != nullptr && textOn2 != nullptr;
  if (CurrentFont.shadow == 2 || shared1 || shared2) {
    clear(plane1);
    clear(plane2);
    return DrawGlyph(plane1, plane2, planeWidth, planeHeight, code, x, y, textColour1,
                     shadowColour1, textColour2, shadowColour2, split);
  }
  GlyphBitmap glyph;
  if (!GlyphToDraw(code, &glyph)) {
    clear(plane1);
    clear(plane2);
    return 0;
  }
  const int gx = x + glyph.originX;
  const int gy = y + CurrentFont.size - glyph.top;
  const int d = ShadowDistance();
  const int tx = gx, ty = gy - 1, sx = gx + d, sy = gy - 1 + d;
  if (shadowOn1 != nullptr) {
    WriteGlyphPlane(plane1, planeWidth, planeHeight, glyph, sx, sy, shadowOn1);
  } else {
    WriteGlyphPlane(plane1, planeWidth, planeHeight, glyph, tx, ty, textColour1);
  }
  if (textOn2 != nullptr) {
    WriteGlyphPlane(plane2, planeWidth, planeHeight, glyph, tx, ty, textOn2);
  } else {
    WriteGlyphPlane(plane2, planeWidth, planeHeight, glyph, sx, sy, shadowOn2);
  }
  return 0;
}

// ---- Font lists ----

void BuildFontList(int kind, FontListRecord* list) {
  FreeFontList(list);
  std::vector<std::string> names = platform::ListFontFamilies(kind);
  // The settings' default faces stand in the list for the families that draw them.
  for (std::string& name : names) {
    for (const FontFaceAlias& alias : kFontFaceAliases) {
      if (name == alias.installedFamily) name = alias.face;
    }
  }
  if (names.empty()) return;
  MemAlloc(list->array, static_cast<int>(names.size() * sizeof(MemBlock)), "FONTLIST");
  if (list->array.handle == 0) {
    ShowModalOkBox(kFontListNoMemory, kFontListErrorCaption);
    return;
  }
  list->names = list->array.As<MemBlock>();
  for (const std::string& name : names) {
    MemBlock& block = list->names[list->count];
    StrDupToBlock(block, name.c_str(), "FontListName");
    if (block.handle == 0) {
      ShowModalOkBox(kFontListNoMemory, kFontListErrorCaption);
      return;
    }
    ++list->count;
  }
}

void FreeFontList(FontListRecord* list) {
  for (int i = 0; i < list->count; ++i) MemFree(list->names[i]);
  MemFree(list->array);
  *list = FontListRecord{};
}

int FontExists(int kind, const char* face) {
  FontListRecord list;
  BuildFontList(kind, &list);
  int found = list.count == 0 ? -1 : 0;
  for (int i = 0; i < list.count && found == 0; ++i) {
    if (StrCompare(list.names[i].As<char>(), face) == 0) found = 1;
  }
  FreeFontList(&list);
  return found;
}

// ---- The font dialog ----

namespace {

enum FontDialogControl {
  kFaceList = 20258,
  kNoShadow = 20354,
  kShadow = 20355,
  kOutline = 20356,
  kShadowCheck = 20393,
  kOutlineCheck = 20394,
  kAntialiasOff = 20325,
  kAntialiasLow = 20326,
  kAntialiasHigh = 20327,
  kBold = 20259,
  kPreview = 20440,
  kOk = 1,
  kCancel = 2,
};
constexpr int kShadowGroup = 1;
constexpr int kAntialiasGroup = 2;
constexpr int kPreviewHeight = 32;
constexpr int kPreviewWidth = 10 * kPreviewHeight;

constexpr char kNoShadowText[] =
    "\x89"
    "e\x82\xC8\x82\xB5";  // 影なし
constexpr char kShadowText[] =
    "\x89"
    "e\x82\xA0\x82\xE8";                                                     // 影あり
constexpr char kOutlineText[] = "\x89\x8F\x8E\xE6\x82\xE8\x82\xA0\x82\xE8";  // 縁取りあり
constexpr char kShadowCheckText[] =
    "\x89"
    "e\x82\xF0\x82\xC2\x82\xAF\x82\xE9";  // 影をつける
constexpr char kOutlineCheckText[] =
    "\x89\x8F\x8E\xE6\x82\xE8\x82\xF0\x82\xC2\x82\xAF\x82\xE9";  // 縁取りをつける
// アンチエイリアスなし, アンチエイリアス（低品質）, アンチエイリアス（高品質）
constexpr char kAntialiasOffText[] =
    "\x83"
    "A\x83\x93\x83`\x83G\x83"
    "C\x83\x8A\x83"
    "A\x83X\x82\xC8\x82\xB5";
constexpr char kAntialiasLowText[] =
    "\x83"
    "A\x83\x93\x83`\x83G\x83"
    "C\x83\x8A\x83"
    "A\x83X\x81i\x92\xE1\x95i\x8E\xBF\x81j";
constexpr char kAntialiasHighText[] =
    "\x83"
    "A\x83\x93\x83`\x83G\x83"
    "C\x83\x8A\x83"
    "A\x83X\x81i\x8D\x82\x95i\x8E\xBF\x81j";
constexpr char kBoldText[] = "\x91\xBE\x8E\x9A";                      // 太字
constexpr char kCancelText[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";  // キャンセル
constexpr char kPreviewText[] =
    "\x82\xA0WWWWWWWWWWWWW\x8A\xBF\x81"
    "B";  // あWWWWWWWWWWWWW漢。

platform::DialogControl Control(int id, platform::DialogControlKind kind, const char* text,
                                int value = 0, int group = 0) {
  platform::DialogControl control;
  control.id = id;
  control.kind = kind;
  control.textSjis = text;
  control.value = value;
  control.group = group;
  return control;
}

int Value(platform::DialogSpec& dialog, int id) {
  const platform::DialogControl* control = platform::FindDialogControl(dialog, id);
  return control != nullptr ? control->value : 0;
}

void SetVisible(platform::DialogSpec& dialog, int id, bool visible) {
  if (platform::DialogControl* control = platform::FindDialogControl(dialog, id)) {
    control->visible = visible;
  }
}

// The preview line in a face, black on white, the face's own cell as tall as the preview.
void DrawPreview(platform::DialogSpec& dialog) {
  platform::DialogControl* preview = platform::FindDialogControl(dialog, kPreview);
  const platform::DialogControl* list = platform::FindDialogControl(dialog, kFaceList);
  if (preview == nullptr || list == nullptr) return;
  preview->imageWidth = kPreviewWidth;
  preview->imageHeight = kPreviewHeight;
  preview->image.assign(std::size_t(kPreviewWidth) * kPreviewHeight, 0xFFFFFFFFu);
  if (list->value < 0 || list->value >= static_cast<int>(list->itemsSjis.size())) return;
  platform::FontFace* face =
      platform::OpenFontFace(InstalledFamily(list->itemsSjis[list->value].c_str()), kPreviewHeight);
  if (face == nullptr) return;
  const int baseline = kPreviewHeight - platform::FontFaceDescent(face);
  std::vector<std::uint8_t> box(std::size_t(kPreviewHeight) * kPreviewHeight * 4);
  int pen = 0;
  for (const char* p = kPreviewText; *p != '\0';) {
    const auto lead = static_cast<std::uint8_t>(*p);
    const bool wide = lead >= 0x80 && lead <= 0xFD && p[1] != '\0';
    const int code = wide ? lead * 256 + static_cast<std::uint8_t>(p[1]) : lead;
    platform::GlyphBox glyph;
    if (platform::RenderGlyphBox(face, code, box.data(), box.size(), &glyph) ==
        platform::GlyphResult::kOk) {
      for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int px = pen + glyph.originX + x, py = baseline - glyph.originY + y;
          if (box[std::size_t(y) * glyph.width + x] != 0 && px >= 0 && px < kPreviewWidth &&
              py >= 0 && py < kPreviewHeight) {
            preview->image[std::size_t(py) * kPreviewWidth + px] = 0xFF000000u;
          }
        }
      }
    }
    pen += wide ? kPreviewHeight : kPreviewHeight / 2;
    p += wide ? 2 : 1;
  }
  platform::CloseFontFace(face);
}

// Keeps the controls agreeing after the player changed one.
void OnFontDialogChange(platform::DialogSpec& dialog, const platform::DialogEvent& event) {
  if (event.kind != platform::DialogEventKind::kChanged) return;
  const int id = event.id;
  switch (id) {
    case kShadowCheck:
    case kOutlineCheck: {
      const int on = Value(dialog, id);
      platform::SetDialogValue(dialog, id == kShadowCheck ? kOutlineCheck : kShadowCheck, 0);
      const int radio = on == 0 ? kNoShadow : id == kShadowCheck ? kShadow : kOutline;
      platform::SetDialogValue(dialog, radio, 1);
      break;
    }
    case kNoShadow:
    case kShadow:
    case kOutline:
      platform::SetDialogValue(dialog, kShadowCheck, Value(dialog, kShadow));
      platform::SetDialogValue(dialog, kOutlineCheck, Value(dialog, kOutline));
      break;
    case kAntialiasOff:
    case kAntialiasLow:
    case kAntialiasHigh:
      platform::FindDialogControl(dialog, kBold)->enabled = Value(dialog, kAntialiasHigh) != 0;
      break;
    case kFaceList:
      DrawPreview(dialog);
      break;
    default:
      break;
  }
}

platform::DialogSpec FontDialog(const FontListRecord& list) {
  using Kind = platform::DialogControlKind;
  const FontSettingsRecord& s = FontSettings;
  platform::DialogSpec dialog;
  dialog.captionSjis = s.dialogTitle[0] != '\0' ? s.dialogTitle : kDialogCaption;
  platform::DialogControl faces = Control(kFaceList, Kind::kList, "");
  // The settings face is found as the list finds a string: the first name that begins with it.
  const std::size_t faceLength = std::strlen(s.face);
  faces.value = 0;
  for (int i = 0; i < list.count; ++i) {
    faces.itemsSjis.emplace_back(list.names[i].As<char>());
  }
  for (int i = 0; i < list.count; ++i) {
    if (StrCompareNoCase(std::string(faces.itemsSjis[i], 0, faceLength).c_str(), s.face) == 0) {
      faces.value = i;
      break;
    }
  }
  dialog.controls = {
      faces,
      Control(kNoShadow, Kind::kRadio, kNoShadowText, s.shadow == 0, kShadowGroup),
      Control(kShadow, Kind::kRadio, kShadowText, s.shadow == 1, kShadowGroup),
      Control(kOutline, Kind::kRadio, kOutlineText, s.shadow == 2, kShadowGroup),
      Control(kShadowCheck, Kind::kCheck, kShadowCheckText, s.shadow == 1),
      Control(kOutlineCheck, Kind::kCheck, kOutlineCheckText, s.shadow == 2),
      Control(kAntialiasOff, Kind::kRadio, kAntialiasOffText, s.quality == 0, kAntialiasGroup),
      Control(kAntialiasLow, Kind::kRadio, kAntialiasLowText, s.quality == 1, kAntialiasGroup),
      Control(kAntialiasHigh, Kind::kRadio, kAntialiasHighText, s.quality == 2, kAntialiasGroup),
      Control(kBold, Kind::kCheck, kBoldText, s.weight != 0),
      Control(kPreview, Kind::kImage, ""),
      Control(kOk, Kind::kButton, "OK"),
      Control(kCancel, Kind::kButton, kCancelText),
  };
  const int layout = s.shadowSettingMode;
  for (int id : {kNoShadow, kShadow, kOutline}) SetVisible(dialog, id, layout == 0);
  SetVisible(dialog, kShadowCheck, layout == 1);
  SetVisible(dialog, kOutlineCheck, layout == 2);
  platform::FindDialogControl(dialog, kBold)->enabled = s.quality == 2;
  dialog.focusId = kCancel;
  DrawPreview(dialog);
  return dialog;
}

// Takes the player's choices into the settings; the flag for a redraw of all text goes up when
// they differ from the current font or from the settings as the dialog opened.
void ApplyFontDialog(platform::DialogSpec& dialog) {
  FontSettingsRecord& s = FontSettings;
  const FontSettingsRecord opened = s;
  const platform::DialogControl* faces = platform::FindDialogControl(dialog, kFaceList);
  if (faces->value >= 0 && faces->value < static_cast<int>(faces->itemsSjis.size())) {
    StrCopy(s.face, faces->itemsSjis[faces->value].c_str(), kFontNameSize);
  }
  switch (s.shadowSettingMode) {
    case 0:
      s.shadow = Value(dialog, kOutline) != 0 ? 2 : Value(dialog, kShadow) != 0 ? 1 : 0;
      break;
    case 1:
      s.shadow = Value(dialog, kShadowCheck) != 0 ? 1 : 0;
      break;
    case 2:
      s.shadow = Value(dialog, kOutlineCheck) != 0 ? 2 : 0;
      break;
    default:
      break;
  }
  s.weight = Value(dialog, kBold) != 0 ? 1 : 0;
  s.quality = Value(dialog, kAntialiasHigh) != 0 ? 2 : Value(dialog, kAntialiasLow) != 0 ? 1 : 0;
  const bool faceChanged = StrCompare(s.face, CurrentFont.face) != 0;
  const bool fromOpening = s.quality != opened.quality || s.shadow != opened.shadow ||
                           s.weight != opened.weight || StrCompare(s.face, opened.face) != 0;
  if (s.quality != CurrentFont.antialias || s.shadow != CurrentFont.shadow || faceChanged ||
      fromOpening) {
    FontChangedFlag = 1;
  }
}

}  // namespace

int RunFontSelectDialog(int kind) {
  FontListRecord list;
  BuildFontList(kind, &list);
  if (list.count == 0) return 0;
  platform::DialogSpec dialog = FontDialog(list);
  FreeFontList(&list);
  ModalBoxFrame.begin();
  const platform::DialogEnd end = platform::RunModalDialog(&dialog, OnFontDialogChange);
  ModalBoxFrame.end();
  dialogChose = end == platform::DialogEnd::kOk;
  if (dialogChose) ApplyFontDialog(dialog);
  return 1;
}

}  // namespace sf
