/*
 * Finds an image by name, as a g00 file or else a pdt, and fills a G00Image record with either the
 * decoded block or just the size and type from the file's head. ImageLoadByName drives this: it
 * searches, loads, reports a missing file and applies the tone curve last. For a type-2 file the
 * region table is laid out in place before the rest, because that step may rewrite the width and
 * height in the header; the length check and the decoding follow. G00DecodeToBuffer instead yields
 * a flat picture in a block of the caller's.
 */
#include "graphics/g00_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/byte_ops.h"
#include "base/file_access.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/lzss.h"
#include "base/offset_table.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/tone_curve.h"

namespace sf {

namespace {

// The neutral answer "off" keeps ImageLoadByName from calling the mark function at all until other
// hooks are installed.
bool NoCgAutoMark() { return false; }
void NoCgMark(const char*) {}

// "%s が破損しています。\n（※ファイルサイズエラー）"
constexpr char kFileSizeErrorText[] =
    "%s \x82\xAA\x94j\x91\xB9\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42\n\x81i\x81\xA6\x83t"
    "\x83@\x83\x43\x83\x8B\x83T\x83\x43\x83Y\x83G\x83\x89\x81[\x81j";
// "%s が破損しています。"
constexpr char kDamagedText[] =
    "%s \x82\xAA\x94j\x91\xB9\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";
// "%s.g00 が見つかりません。" and its forms after a hik and a pdt were tried too.
constexpr char kG00MissingText[] =
    "%s.g00 \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
constexpr char kG00HikMissingText[] =
    "%s.g00 ( hik ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
constexpr char kG00PdtMissingText[] =
    "%s.g00 ( pdt ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
constexpr char kG00HikPdtMissingText[] =
    "%s.g00 ( hik ) ( pdt ) "
    "\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";

// A header read is 16 bytes: the 5-byte header, the region count and room to spare.
constexpr int kHeaderReadBytes = 16;

// The message travels through SharedTextBuffer, whose former text is lost; format must hold
// exactly one %s, for the name.
void ReportFileText(const char* format, const char* name) {
  FormatString(SharedTextBuffer, format, name);
  ReportFileError();
}

void SetOut(int* out, int value) {
  if (out) *out = value;
}

// The bytes of a type-2 file's region table (not aligned for G00Region); empty when its count
// does not fit the file.
std::span<uint8_t> RegionTableBytes(std::span<uint8_t> file) {
  // The count is only readable once the file reaches the table's start. The size test below is
  // done in 64 bits, so a huge count cannot wrap round to a small table.
  if (file.size() < static_cast<size_t>(kG00RegionsAt)) return {};
  const uint64_t count = ReadU32(file.data() + kG00RegionCountAt);
  if (kG00RegionsAt + count * sizeof(G00Region) > file.size()) return {};
  return file.subspan(kG00RegionsAt, static_cast<size_t>(count * sizeof(G00Region)));
}

// The farthest a file's part may place its origin or box: far beyond any image, whose sides are
// 16-bit, so that a place plus an origin stays in int wherever a pattern is drawn or placed.
constexpr std::int32_t kPartExtentLimit = 1 << 20;

// Holds the origins, boxes and cells of the decoded parts within that limit.
void BoundPartHeaders(G00Image* image) {
  if (image->block.handle == 0 || image->size < 4) return;
  std::uint8_t* base = image->block.As<std::uint8_t>();
  // Each entry is a u32 offset and a u32 size after the u32 count.
  const std::int64_t entries = std::min<std::int64_t>(ReadU32(base), (image->size - 4) / 8);
  // The stored count is capped by what the block can hold: a block of 100 bytes has room for (100
  // - 4) / 8 = 12 entries, whatever its count says.
  for (std::int64_t i = 0; i < entries; ++i) {
    std::int32_t size = 0;
    const std::uint8_t* item =
        OffsetTableGet(base, image->size, static_cast<std::int32_t>(i), &size);
    if (item == nullptr || size < static_cast<std::int32_t>(sizeof(ChipPartHeader))) continue;
    // The table lookup gives a const pointer, so the same place is reached again through the
    // writable base. The header is copied out and back because a part need not be aligned for it.
    // A part reached through two entries is clamped twice with the same result.
    std::uint8_t* const part = base + (item - base);
    ChipPartHeader header;
    std::memcpy(&header, part, sizeof header);
    for (std::int32_t* value :
         {&header.boxX, &header.boxY, &header.boxWidth, &header.boxHeight, &header.originX,
          &header.originY, &header.cellWidth, &header.cellHeight}) {
      *value = std::clamp(*value, -kPartExtentLimit, kPartExtentLimit);
    }
    std::memcpy(part, &header, sizeof header);
  }
}

// Corners are inclusive, so a single pixel at the origin has the same four zeros and counts as
// empty too.
bool IsEmptyRegion(const G00Region& r) { return r.x1 == 0 && r.y1 == 0 && r.x2 == 0 && r.y2 == 0; }

// The g00 file of the name (with its extension): 1 a loose file, 2 in the G00 archive, 0 none.
int FindG00(const char* name) {
  return FileOrPackEntryExists(name, kBaseSlotData, kKindSlotG00, KindPackSlot[kFoldNameG00]);
}

// Decodes a whole g00 file read into memory into the image; 1 when it holds a block.
int LoadG00File(const char* name, G00Image* image, int* decodedSize, bool accept8Bit) {
  MemBlock file;
  const int bytes = LoadFileOrPackEntry(name, file, kKindSlotG00, KindPackSlot[kFoldNameG00]);
  if (bytes <= 0) return 0;
  const std::span<uint8_t> data(file.As<uint8_t>(), static_cast<size_t>(bytes));
  // Must come before decoding, which takes the header and regions as they then stand. The layout
  // changes bytes in place but not the file's length, so the size check below is unaffected.
  if (data[0] == 2) G00PrepareRegionTable(data);
  if (G00CheckFileSize(data, name)) {
    *decodedSize = G00DecodeToImage(data, accept8Bit, name, image, name);
  }
  MemFree(file);
  return image->block.handle != 0 ? 1 : 0;
}

// Fills the record from the head of a g00 file only.
int LoadG00Header(const char* name, int foundWhere, G00Image* image, bool accept8Bit) {
  MemBlock head;
  const int bytes = G00ReadFileHeader(name, head, foundWhere);
  if (bytes <= 0) return 0;
  const std::span<uint8_t> data(head.As<uint8_t>(), static_cast<size_t>(bytes));
  G00HeaderFields fields;
  // The layout may replace the width and height bytes, so it has to run before the header is read;
  // otherwise the record would hold a different size from the one a full load gives.
  if (data[0] == 2) G00PrepareRegionTable(data);
  const int result = G00ReadHeader(data, &fields);
  if (result) {
    image->width = fields.width;
    image->height = fields.height;
    // Type 1 depends on accept8Bit just as in G00DecodeToImage, so that a header-only record
    // already has the type the decoded image will get.
    image->type =
        fields.type == 1 ? (accept8Bit ? kG00ImagePalettised : kG00ImageOpaque) : fields.type;
  }
  MemFree(head);
  return result;
}

// The pdt of the name (with its extension) from the PDT folder or archive into the image.
int LoadPdtFile(const char* name, G00Image* image, int* decodedSize, bool accept8Bit) {
  MemBlock file;
  const int bytes = LoadFileOrPackEntry(name, file, kKindSlotPdt, KindPackSlot[kFoldNamePdt]);
  if (bytes <= 0) return 0;
  int mask = 0;
  // The block is passed in empty and allocated by the decoder; mask comes back telling which of
  // the three image types the pixels are.
  const int size = DecodePdtImage({file.As<uint8_t>(), static_cast<size_t>(bytes)}, image->block, 0,
                                  &mask, accept8Bit, &image->width, &image->height);
  MemFree(file);
  if (image->block.handle == 0) return 0;
  image->type = mask == 1            ? kG00ImageAlpha
                : mask == kPdt11Mask ? kG00ImagePalettised
                                     : kG00ImageOpaque;
  // A palettised image is its whole block: the palette's count and colours, then the indices, as
  // the palettised drawers and copies take it.
  const int recorded = image->type == kG00ImagePalettised ? size + kPdtIndexedHeaderBytes : size;
  *decodedSize = recorded;
  image->size = recorded;
  return 1;
}

}  // namespace

ImageLoadHooks ImageLoadEngine = {NoCgAutoMark, NoCgMark};

void ResetImageLoadHooks() { ImageLoadEngine = {NoCgAutoMark, NoCgMark}; }

// Returns the index of the first non-empty region, or -1 when the table is not a plain set of
// equal cells that all start at 0,0; the outputs are written only on success and may be null. With
// a 640-wide screen and regions ending at 99,49, cells are 100 x 50 and 6 fit in a row: 8 cells
// give 600 x 100, while 4 cells give 400 x 50.
int G00LayoutRegionGrid(int count, const G00Region* regions, int screenWidth, int* width,
                        int* height) {
  int first = -1;
  int64_t cellWidth = 0;
  int64_t cellHeight = 0;
  int64_t cells = 0;
  for (int i = 0; i < count; ++i) {
    const G00Region& r = regions[i];
    if (IsEmptyRegion(r)) continue;
    if (first < 0) {
      // The first non-empty region sets the cell size for the rest. A start other than 0,0 means
      // the regions already have places, and a cell one pixel wide or high is refused as well.
      if (r.x1 != 0 || r.y1 != 0 || r.x2 == 0 || r.y2 == 0) return -1;
      first = i;
      // Widened before adding 1, so the largest corner value cannot overflow; a negative corner
      // gives a size of zero or less, which is refused after the loop.
      cellWidth = int64_t{r.x2} + 1;
      cellHeight = int64_t{r.y2} + 1;
    } else if (r.x1 != 0 || r.y1 != 0 || r.x2 != regions[first].x2 || r.y2 != regions[first].y2) {
      return -1;
    }
    ++cells;
  }
  if (first < 0 || cellWidth <= 0 || cellHeight <= 0) return -1;
  // A cell wider than the screen still gets one column, so the cells are then stacked in a single
  // one.
  const int64_t cols = std::max<int64_t>(1, screenWidth / cellWidth);
  int64_t w = 0;
  int64_t h = 0;
  if (cells < cols) {
    w = cells % cols * cellWidth;
    h = cellHeight;
  } else {
    w = cols * cellWidth;
    h = (cells / cols + (cells % cols != 0 ? 1 : 0)) * cellHeight;
  }
  // The grid's size goes into the u16 fields of the header.
  if (w > 0xFFFF || h > 0xFFFF) return -1;
  SetOut(width, static_cast<int>(w));
  SetOut(height, static_cast<int>(h));
  return first;
}

// Gives each non-empty region its place in the grid and writes the grid's size into the header,
// all inside the file's bytes. A table the layout refuses is left untouched. Running it again
// changes nothing: a placed second cell no longer starts at 0,0, and a lone cell gets the same
// place.
void G00PrepareRegionTable(std::span<uint8_t> file) {
  if (file.size() < static_cast<size_t>(kG00HeaderBytes) || file[0] != 2) return;
  const std::span<uint8_t> bytes = RegionTableBytes(file);
  // Worked on in an aligned copy, since the table's bytes in the file are not aligned for
  // G00Region.
  std::vector<G00Region> table(bytes.size() / sizeof(G00Region));
  if (table.empty()) return;
  std::memcpy(table.data(), bytes.data(), bytes.size());
  const int screenWidth = Gameexe.early.screenWidth;
  int width = 0;
  int height = 0;
  const int first = G00LayoutRegionGrid(static_cast<int>(table.size()), table.data(), screenWidth,
                                        &width, &height);
  if (first < 0) return;
  // Adding 1 in int cannot overflow here: the layout accepted the grid only with sides of at most
  // 0xFFFF, and a cell is no larger than the grid.
  const int cellWidth = table[first].x2 + 1;
  const int cellHeight = table[first].y2 + 1;
  // Must be the same column count as in G00LayoutRegionGrid, or cells would land outside the size
  // written to the header.
  const int cols = std::max(1, screenWidth / cellWidth);
  // Both sides are stored low byte first: a width of 600 (0x0258) becomes 0x58, 0x02.
  file[1] = static_cast<uint8_t>(width);
  file[2] = static_cast<uint8_t>(width >> 8);
  file[3] = static_cast<uint8_t>(height);
  file[4] = static_cast<uint8_t>(height >> 8);
  int cell = 0;
  for (G00Region& r : table) {
    if (IsEmptyRegion(r)) continue;
    // Cells are numbered without the empty regions. With 6 columns of 100 x 50, cell 7 is in
    // column 1 and row 1 and covers 100,50 to 199,99.
    r.x1 = cell % cols * cellWidth;
    r.y1 = cell / cols * cellHeight;
    r.x2 = r.x1 + cellWidth - 1;
    r.y2 = r.y1 + cellHeight - 1;
    ++cell;
  }
  std::memcpy(bytes.data(), table.data(), bytes.size());
}

// The data block starts with its own length, which counts those 4 bytes and must reach exactly to
// the end of the file: a type-0 file of 1005 bytes with its 5-byte header must store 1000. An
// empty file or unknown type fails without a message, as does a mismatch when name is null.
int G00CheckFileSize(std::span<const uint8_t> file, const char* name) {
  if (file.empty() || file[0] > 2) return 0;
  uint64_t blockAt = kG00HeaderBytes;
  if (file[0] == 2) {
    // In type 2 the block lies behind the region table. A file too short to hold the count gets a
    // start past its end, which makes the test below fail.
    blockAt =
        file.size() >= static_cast<size_t>(kG00RegionsAt)
            ? kG00RegionsAt + uint64_t{ReadU32(file.data() + kG00RegionCountAt)} * sizeof(G00Region)
            : file.size() + 1;
  }
  if (blockAt + 4 <= file.size() && ReadU32(file.data() + blockAt) == file.size() - blockAt) {
    return 1;
  }
  if (name) ReportFileText(kFileSizeErrorText, name);
  return 0;
}

int G00DecodeToImage(std::span<const uint8_t> file, bool accept8Bit, const char* tag,
                     G00Image* image, const char* name) {
  // An image that already holds a block is refused, so its pixels are neither overwritten nor
  // lost.
  if (file.empty() || image->block.handle != 0) return 0;
  G00HeaderFields header;
  int error = 0;
  int size = 0;
  switch (file[0]) {
    case 0:
      size = DecodeG00Type0(file, image->block, 0, tag, &header, &error);
      image->type = kG00ImageOpaque;
      break;
    case 1:
      DecodeG00Type1(file, accept8Bit, image->block, 0, &size, tag, &header, &error);
      image->type = accept8Bit ? kG00ImagePalettised : kG00ImageOpaque;
      break;
    case 2:
      size = DecodeG00Type2(file, image->block, tag, &header, nullptr, nullptr, &error);
      image->type = kG00ImageParts;
      // Set ahead of the common assignment below because BoundPartHeaders uses the size to limit
      // its walk through the table.
      image->size = image->block.handle != 0 ? size : 0;
      BoundPartHeaders(image);
      break;
    default:
      return 0;
  }
  image->size = image->block.handle != 0 ? size : 0;
  image->width = header.width;
  image->height = header.height;
  // A decoding error only raises the message; whatever block the decoder left stays in the image.
  if (error && name) ReportFileText(kDamagedText, name);
  return size;
}

// With a block in target, its size is taken from targetWidth and targetHeight at 4 bytes a pixel;
// without one, a block is allocated to fit the image. For type 2 the return value is the size of
// the decoded parts, not of the composed picture.
int G00DecodeToBuffer(std::span<const uint8_t> file, MemBlock& target, int targetWidth,
                      int targetHeight, int* outWidth, int* outHeight, int* outType,
                      const char* tag, bool accept8Bit, const char* name) {
  if (file.empty()) return 0;
  const size_t capacity = target.handle != 0
                              ? static_cast<size_t>(std::max(0, targetWidth)) *
                                    static_cast<size_t>(std::max(0, targetHeight)) * 4
                              : 0;
  G00HeaderFields header;
  int error = 0;
  int size = 0;
  int type = kG00ImageOpaque;
  switch (file[0]) {
    case 0:
      size = DecodeG00Type0(file, target, capacity, tag, &header, &error);
      break;
    case 1: {
      // Palette indices are kept only in a newly allocated block; a buffer supplied by the caller
      // is sized for 32-bit pixels.
      const bool keep = accept8Bit && target.handle == 0;
      DecodeG00Type1(file, keep, target, capacity, &size, tag, &header, &error);
      if (keep) type = kG00ImagePalettised;
      break;
    }
    case 2: {
      MemBlock parts;
      MemBlock regions;
      int count = 0;
      size = DecodeG00Type2(file, parts, tag, &header, &regions, &count, &error);
      int width = targetWidth;
      int height = targetHeight;
      if (size > 0 && target.handle == 0) {
        width = header.width;
        height = header.height;
        // The header's size is the file's word; no larger image is made than a decoder would.
        const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
        if (bytes > 0 && bytes <= kLzssMaxUnpackedSize) {
          MemAlloc(target, static_cast<int>(bytes), tag);
        }
      }
      // Parts are composed with the dimensions of the target: the caller's for its own buffer, the
      // header's for a new one.
      if (size > 0 && target.handle != 0) {
        ComposeG00Parts({parts.As<uint8_t>(), static_cast<size_t>(size)},
                        {regions.As<G00Region>(), static_cast<size_t>(count)},
                        target.As<uint32_t>(), width, height);
      }
      MemFree(parts);
      MemFree(regions);
      type = kG00ImageAlpha;
      break;
    }
    default:
      return 0;
  }
  SetOut(outWidth, header.width);
  SetOut(outHeight, header.height);
  SetOut(outType, type);
  if (error && name) ReportFileText(kDamagedText, name);
  return size;
}

int G00ReadFileHeader(const char* name, MemBlock& block, int foundWhere) {
  if (foundWhere == 0) return 0;
  const int packSlot = KindPackSlot[kFoldNameG00];
  int bytes = LoadFileOrPackEntryHead(name, block, kKindSlotG00, packSlot, kHeaderReadBytes);
  // Sixteen bytes are enough for the other types, but a type-2 grid can only be laid out from the
  // complete region table. So the count from the first read decides the length of a second one,
  // and the first block is freed before it is replaced.
  if (bytes >= kG00RegionsAt && block.As<uint8_t>()[0] == 2) {
    const uint64_t count = ReadU32(block.As<uint8_t>() + kG00RegionCountAt);
    const uint64_t wanted = count * sizeof(G00Region) + kHeaderReadBytes;
    MemFree(block);
    // A count the file cannot hold reads only what is there; the table check refuses it.
    bytes = LoadFileOrPackEntryHead(name, block, kKindSlotG00, packSlot,
                                    static_cast<int>(std::min<uint64_t>(wanted, 0x7FFFFFFF)));
  }
  return bytes;
}

int ImageLoadByName(const char* name, G00Image* image, int* decodedSize, int tone, bool accept8Bit,
                    bool decodeNow, bool noPdt, bool markCg, bool hikTried) {
  if (!name || !image) return 0;
  // The name is marked before the search, so it counts as seen even if no file is found.
  if (markCg && ImageLoadEngine.cgAutoMarkOn()) ImageLoadEngine.cgMarkSeen(name);
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, "g00");
  int size = 0;
  int result = 0;
  const int found = FindG00(file);
  // A g00 that exists but fails to load is not replaced by a pdt; the pdt is tried only when there
  // is no g00.
  if (found != 0) {
    result = decodeNow ? LoadG00File(file, image, &size, accept8Bit)
                       : LoadG00Header(file, found, image, accept8Bit);
  } else {
    // The message texts add ".g00" themselves, so the name goes in without an extension. hikTried
    // affects nothing but the choice of text.
    char bare[kPathSize];
    StrCopy(bare, name, kPathSize);
    SetPathExt(bare, nullptr);
    if (noPdt) {
      ReportFileText(hikTried ? kG00HikMissingText : kG00MissingText, bare);
    } else {
      SetPathExt(file, "pdt");
      if (FileOrPackEntryExists(file, kBaseSlotData, kKindSlotPdt, KindPackSlot[kFoldNamePdt])) {
        // A pdt is decoded in full even without decodeNow, so the record may hold a block after a
        // header-only request.
        result = LoadPdtFile(file, image, &size, accept8Bit);
      } else {
        ReportFileText(hikTried ? kG00HikPdtMissingText : kG00PdtMissingText, bare);
      }
    }
  }
  SetOut(decodedSize, size);
  // The curve changes the pixels in place and so must run once per decoding. A header-only image
  // has no pixels yet and is left untoned here.
  if (image->block.handle != 0 && tone != kToneNone) ToneCurveApplyToG00(tone, image);
  return result;
}

// Returns 2 for a null or empty name, 1 when a g00 or pdt exists and 0 when neither does. Only in
// the last case is nameOut written, with the name as given; it needs room for kPathSize bytes.
int ImageFileCheck(const char* name, char* nameOut) {
  if (name == nullptr || name[0] == '\0') return 2;
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, "g00");
  if (FindG00(file) != 0) return 1;
  SetPathExt(file, "pdt");
  if (FileOrPackEntryExists(file, kBaseSlotData, kKindSlotPdt, KindPackSlot[kFoldNamePdt]) != 0) {
    return 1;
  }
  if (nameOut != nullptr) StrCopy(nameOut, name, kPathSize);
  return 0;
}

void ToneCurveApplyToG00(int tone, G00Image* image) {
  // Tested before the masks are applied, which would otherwise read the "none" value as an entry
  // with flags.
  if (tone == kToneNone || !image || image->block.handle == 0) return;
  const uint8_t* red = nullptr;
  const uint8_t* green = nullptr;
  const uint8_t* blue = nullptr;
  int saturation = 0;
  ToneCurveGetTables(tone & kToneEntryMask, &red, &green, &blue, &saturation);
  G00ApplyToneCurve(image, red, green, blue, (tone & kToneMonoFlag) ? 255 : 0,
                    (tone & kToneReverseFlag) ? 255 : 0, saturation);
}

void G00ApplyToneCurve(G00Image* image, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, int mono, int reverse, int saturation) {
  if (!image || image->block.handle == 0) return;
  uint8_t* data = image->block.As<uint8_t>();
  const auto apply = [&](uint8_t* pixels, int width, int height) {
    if (width > 0 && height > 0) {
      ApplyTonePixels(pixels, width, height, red, green, blue, mono, reverse, saturation);
    }
  };
  const size_t size = static_cast<size_t>(std::max(0, image->size));
  switch (image->type) {
    case kG00ImageOpaque:
    case kG00ImageAlpha:
      // The sides come from the file's header, so they are checked against the block before
      // toning; an image whose pixels would not fit is left as it is.
      if (static_cast<uint64_t>(image->width) * image->height * 4 <= size) {
        apply(data, image->width, image->height);
      }
      break;
    case kG00ImageParts: {
      const int count = size >= 4 ? static_cast<int>(ReadU32(data)) : 0;
      for (int i = 0; i < count; ++i) {
        // Entries that share an earlier entry's part (negative size) are toned with it.
        if (4 + 8 * (static_cast<size_t>(i) + 1) > size) break;
        // Entry i has its size field at 8 + 8i: entry 2 has it at byte 24 and ends at 28. Without
        // this skip a shared part would go through the curve twice.
        if (static_cast<int32_t>(ReadU32(data + 8 + 8 * static_cast<size_t>(i))) <= 0) continue;
        int32_t itemSize = 0;
        const uint8_t* item = OffsetTableGet(data, static_cast<int64_t>(size), i, &itemSize);
        if (!item) continue;
        uint8_t* part = data + (item - data);  // the same bytes, which the image may change
        ForEachChipChunk(std::span(part, static_cast<size_t>(itemSize)),
                         [&](const ChipChunk<uint8_t>& c) { apply(c.pixels, c.width, c.height); });
      }
      break;
    }
    case kG00ImagePalettised:
      if (size >= 2) {
        // Toning the palette as a one-row picture recolours the image while its indices stay
        // unchanged. The count is capped by the block: 1026 bytes hold at most (1026 - 2) / 4 =
        // 256 colours.
        const int colours = std::min<int>(ReadU16(data), static_cast<int>((size - 2) / 4));
        apply(data + 2, colours, 1);
      }
      break;
    default:
      break;
  }
}

}  // namespace sf
