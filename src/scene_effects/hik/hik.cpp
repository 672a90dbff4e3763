/*
 * Reads a hik background animation from tagged little-endian integers into nested layer, pattern
 * and cell arrays, and manages the memory and cell images they hold. HikParse walks header,
 * layers, patterns and cells in file order through one HikReader; once the magic matches, a
 * failure at any depth frees the layers and clears the record. Parsing stores only image names,
 * which HikLoadCells later turns into G00Fs references kept in the cells. Memory and references
 * are handled separately: images must be released before the layers are freed, and a copy made by
 * HikCopyLayers needs HikAddCellRefs before both copies release theirs.
 */
#include "scene_effects/hik/hik.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/byte_ops.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "interpreter/saves/thumbnails.h"

namespace sf {

namespace {

constexpr std::int32_t kMagic = 10000;
constexpr std::int32_t kHeaderEnd = 20000;
constexpr std::int32_t kLayerEnd = 30000;
constexpr std::int32_t kPatternEnd = 40000;
constexpr std::int32_t kCellEnd = 40100;

// The fewest bytes a file spends on one record: a layer's end tag and pattern count, a pattern's
// end tag and cell count, a cell's closing tag with its name length, pattern and time.
constexpr int kLayerMinBytes = 8;
constexpr int kPatternMinBytes = 8;
constexpr int kCellMinBytes = 16;

// "■FileErr："
constexpr char kFileErrHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F";

// Reads the file's little-endian integers without passing its end. A failed read leaves the
// position where the record that could not be read starts.
struct HikReader {
  const std::uint8_t* bytes;
  int size;
  int pos;
  // Tells a failed allocation from bad file contents, so that HikParse does not report the file as
  // damaged when memory ran out.
  bool outOfMemory;

  int Remaining() const { return size - pos; }
  bool Read(std::int32_t* value) {
    if (Remaining() < 4) return false;
    *value = static_cast<std::int32_t>(ReadU32(bytes + pos));
    pos += 4;
    return true;
  }
  template <typename... T>
  bool ReadAll(T*... values) {
    // The fold reads left to right and stops at the first failure; values read before it stay
    // stored in the record.
    return (Read(values) && ...);
  }
  // A name of n bytes into its zero-filled field; n must leave room for the NUL.
  bool ReadName(char (&name)[kHikNameSize]) {
    std::int32_t n = 0;
    if (!Read(&n)) return false;
    // A length of 0 is accepted and gives an empty name, which HikLoadCells treats as a cell
    // without an image. On a refused length the position steps back onto the length itself.
    if (n < 0 || n >= kHikNameSize || n > Remaining()) {
      pos -= 4;
      return false;
    }
    std::memset(name, 0, sizeof name);
    std::memcpy(name, bytes + pos, static_cast<std::size_t>(n));
    pos += n;
    return true;
  }
  // A count and its array of records, each taking at least minBytes of the file; a count of 0
  // or less gives none. False when the bytes left cannot hold the count or the block cannot be
  // had.
  template <typename T>
  bool ReadArray(int minBytes, const char* tag, MemBlock* block, std::int32_t* stored) {
    *stored = 0;
    std::int32_t count = 0;
    if (!Read(&count)) return false;
    if (count <= 0) return true;
    const std::int64_t bytesNeeded = std::int64_t{count} * sizeof(T);
    // Checked before allocating, so a damaged count cannot ask for a huge block: with 100 bytes
    // left and 16 per cell, 100 / 16 = 6, and a count of 7 is refused. The second test keeps the
    // byte size within the int that MemAlloc is given.
    if (count > Remaining() / minBytes || bytesNeeded > INT32_MAX) return false;
    MemAlloc(*block, static_cast<int>(bytesNeeded), tag);
    if (block->data == nullptr) {
      outOfMemory = true;
      return false;
    }
    *stored = count;
    return true;
  }
};

int ScreenW() { return Gameexe.early.screenWidth; }
int ScreenH() { return Gameexe.early.screenHeight; }

// A counted array whose records parseOne reads in turn.
template <typename T, typename Parse>
bool ParseRecords(HikReader& r, int minBytes, const char* tag, MemBlock* block, std::int32_t* count,
                  Parse parseOne) {
  // The count is stored before the records are parsed. When parseOne fails midway, the block and
  // its full count stay in the parent, where HikFreeLayers finds them.
  if (!r.ReadArray<T>(minBytes, tag, block, count)) return false;
  for (int i = 0; i < *count; ++i) {
    if (!parseOne(&block->As<T>()[i])) return false;
  }
  return true;
}

// A copy of a counted array in a block of its own, taken as not yet owning one. A block that
// cannot be had leaves the copy without records (the memory manager reports it).
template <typename T>
void CopyArray(MemBlock* dst, std::int32_t* dstCount, const MemBlock& src, std::int32_t srcCount,
               const char* tag) {
  *dst = MemBlock{};
  *dstCount = 0;
  // The destination was emptied above, before this return, because a nested block field may still
  // hold the source's handle from the memcpy of its parent record. For the same reason the
  // destination must not be the source itself.
  if (srcCount <= 0 || src.data == nullptr) return;
  const int bytes = srcCount * static_cast<int>(sizeof(T));
  MemAlloc(*dst, bytes, tag);
  if (dst->data == nullptr) return;
  // A flat copy: block handles inside the records still name the source's arrays until the caller
  // copies the next level down.
  std::memcpy(dst->data, src.data, static_cast<std::size_t>(bytes));
  *dstCount = srcCount;
}

// Calls fn on every cell of the record.
template <typename Fn>
void ForEachCell(const HikData* data, Fn fn) {
  // Goes in layer, pattern and cell order and has no early exit. The record is taken as const, yet
  // fn gets patterns and cells it may change, which is how images are loaded and dropped.
  for (int l = 0; l < data->layerCount; ++l) {
    const HikLayer& layer = HikLayersOf(data)[l];
    for (int p = 0; p < layer.patternCount; ++p) {
      HikPattern& pattern = HikPatternsOf(&layer)[p];
      for (int c = 0; c < pattern.cellCount; ++c) fn(layer, pattern, HikCellsOf(&pattern)[c]);
    }
  }
}

// Reads tag by tag until the header's end tag. An unknown tag takes only its own four bytes, so
// integers that follow it are read as tags in turn; the cell, pattern and layer loops work the
// same way.
bool ParseHeader(HikReader& r, HikData* data) {
  for (;;) {
    std::int32_t tag = 0;
    if (!r.Read(&tag)) return false;
    switch (tag) {
      case kHeaderEnd:
        return true;
      case 10100:
        if (!r.Read(&data->headerValue)) return false;
        break;
      case 10101:
        if (!r.Read(&data->envEffect)) return false;
        break;
      case 10102:
        if (!r.Read(&data->catchUp)) return false;
        break;
      case 10103:
        if (!r.ReadAll(&data->width, &data->height)) return false;
        // The placement subtracts the screen from the size and adds positions to it.
        data->width = std::clamp(data->width, -kHikMaxExtent, kHikMaxExtent);
        // Negative sizes are let through down to -kHikMaxExtent; only the magnitude is limited.
        data->height = std::clamp(data->height, -kHikMaxExtent, kHikMaxExtent);
        break;
      default:  // a bare integer
        break;
    }
  }
}

// Reads tags up to the closing tag, whose name, pattern and time close the cell.
bool HikParseCell(HikReader& r, HikCell* cell) {
  for (;;) {
    std::int32_t tag = 0;
    if (!r.Read(&tag)) return false;
    switch (tag) {
      case kCellEnd:
        // The only successful way out. With an empty name this takes 4 + 4 + 0 + 4 + 4 = 16 bytes,
        // the kCellMinBytes that the count check relies on.
        return r.ReadName(cell->name) && r.ReadAll(&cell->pattern, &cell->time);
      case 40101:
        for (std::int32_t& v : cell->randomTime) {
          if (!r.Read(&v)) return false;
        }
        break;
      case 40102: {
        std::int32_t alpha = 0;
        if (!r.Read(&alpha)) return false;
        // Keeps the low eight bits: 255 stays 255, 256 becomes 0 and -1 becomes 255.
        cell->alpha = static_cast<std::uint8_t>(alpha);
        break;
      }
      case 40103:
        if (!r.ReadAll(&cell->offsetX, &cell->offsetY)) return false;
        break;
      default:
        break;
    }
  }
}

bool HikParsePattern(HikReader& r, HikPattern* pattern) {
  for (;;) {
    std::int32_t tag = 0;
    if (!r.Read(&tag)) return false;
    if (tag == kPatternEnd) break;
    // Picks the field a tag fills; null means an unknown tag, which has no value to read here.
    std::int32_t* field = tag == 30001   ? &pattern->value
                          : tag == 30100 ? &pattern->kind
                          : tag == 30101 ? &pattern->subKind
                          : tag == 30102 ? &pattern->weight
                                         : nullptr;
    if (field != nullptr && !r.Read(field)) return false;
  }
  // The cell count comes directly after the pattern's end tag, so it can be read only once the
  // loop has consumed that tag.
  return ParseRecords<HikCell>(r, kCellMinBytes, "HAIKEI_VAL", &pattern->cells, &pattern->cellCount,
                               [&r](HikCell* cell) {
                                 // Defaults go in first because the tags are optional;
                                 // initialising after the parse would wipe what was read.
                                 HikInitCell(cell);
                                 return HikParseCell(r, cell);
                               });
}

bool ParseLayerTags(HikReader& r, HikLayer* layer) {
  for (;;) {
    std::int32_t tag = 0;
    if (!r.Read(&tag)) return false;
    // Stays true for unknown tags, so the single check below the switch fails only on a value that
    // could not be read.
    bool read = true;
    switch (tag) {
      case kLayerEnd:
        return true;
      case 20001:
        read = r.Read(&layer->value);
        break;
      case 20100:
        read = r.ReadName(layer->name);
        break;
      case 20101:
        read = r.ReadAll(&layer->offsetX, &layer->offsetY);
        break;
      case 21000:
        read = r.Read(&layer->autoScroll);
        break;
      case 21001:
        read =
            r.ReadAll(&layer->extentXMode, &layer->extentX, &layer->extentYMode, &layer->extentY);
        break;
      case 21002:
        read = r.ReadAll(&layer->scrollXDir, &layer->scrollXPeriod, &layer->scrollYDir,
                         &layer->scrollYPeriod, &layer->scrollRandomPhase);
        break;
      case 21003:
        read = r.Read(&layer->scrollHalfPixel);
        break;
      case 21100:
        read = r.Read(&layer->stretch);
        break;
      case 21101:
        read = r.ReadAll(&layer->stretchXMode, &layer->stretchX, &layer->stretchYMode,
                         &layer->stretchY);
        break;
      case 21200:
        read = r.Read(&layer->path);
        break;
      case 21201:
        read = r.ReadAll(&layer->pathX1, &layer->pathY1, &layer->pathX2, &layer->pathY2);
        break;
      case 21202:
        read = r.ReadAll(&layer->pathPeriod, &layer->pathRandomPhase);
        break;
      case 21203:
        read = r.Read(&layer->pathHalfPixel);
        break;
      case 21300:
        read = r.ReadAll(&layer->clip.x1, &layer->clip.y1, &layer->clip.x2, &layer->clip.y2);
        break;
      case 21301:
        read = r.Read(&layer->clipOn);
        break;
      default:
        break;
    }
    if (!read) return false;
  }
}

bool HikParseLayer(HikReader& r, HikLayer* layer) {
  if (!ParseLayerTags(r, layer)) return false;
  return ParseRecords<HikPattern>(r, kPatternMinBytes, "HAIKEI_DATA", &layer->patterns,
                                  &layer->patternCount, [&r](HikPattern* pattern) {
                                    // The one pattern default set here, kept unless tag 30102
                                    // replaces it.
                                    pattern->weight = 100;
                                    return HikParsePattern(r, pattern);
                                  });
}

bool ParseBody(HikReader& r, HikData* data) {
  if (!ParseHeader(r, data)) return false;
  return ParseRecords<HikLayer>(r, kLayerMinBytes, "HAIKEI_LAYER", &data->layers, &data->layerCount,
                                [&r](HikLayer* layer) {
                                  // Resets the whole layer, including its pattern block, so it
                                  // must run before the layer's patterns are read.
                                  HikInitLayer(layer);
                                  return HikParseLayer(r, layer);
                                });
}

void ReportDamagedFile(const char* fileName, int offset) {
  char headline[96];
  char detail[64];
  FormatString(headline, sizeof headline, "%s%s", kFileErrHeadline,
               fileName != nullptr ? fileName : "");
  FormatString(detail, sizeof detail, "hik damaged at byte %d", offset);
  DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
}

void DropImage(HikCell& cell) {
  // Setting -1 after the release makes a second call harmless: one reference is given back once.
  if (cell.image >= 0) G00FsRelease(cell.image);
  cell.image = -1;
}

// Whether a cell's image is decoded at load: the steps the animation will still play through
// at its own pace need it at once, those it hurries past or has passed can wait for first use.
bool DecodeAtLoad(const HikData* data, const HikLayer& layer, const HikPattern& pattern,
                  int targetStep) {
  if (targetStep == -1) return true;
  // The second test covers a layer that ends before the target. With targetStep 9 and lastStep 4,
  // the pattern at step 4 is decoded at once, while the one at step 3 waits.
  const bool stepAhead = pattern.step >= targetStep || pattern.step == layer.lastStep;
  return stepAhead && HikIsSkipping(data) == 0;
}

}  // namespace

// Counts distinct images, not cells: two cells sharing one image add 1 to imageCount and its size
// once. The marks sit in the shared G00FsTable and stay set after a count, so a first pass must
// clear them.
void HikCountImages(HikData* data) {
  ForEachCell(data, [](const HikLayer&, const HikPattern&, const HikCell& cell) {
    if (cell.image >= 0) G00FsTable[cell.image].debugCountMark = 0;
  });
  data->imageCount = 0;
  data->imageBytes = 0;
  ForEachCell(data, [data](const HikLayer&, const HikPattern&, const HikCell& cell) {
    if (cell.image < 0 || G00FsTable[cell.image].debugCountMark != 0) return;
    G00FsTable[cell.image].debugCountMark = 1;
    ++data->imageCount;
    data->imageBytes += G00FsTable[cell.image].dataSize;
  });
}

// Overwrites the layer block handle without freeing it, so layers must be freed beforehand, as
// HikParse does.
void HikClearRecord(HikData* data) {
  *data = HikData{};
  data->headerValue = 1;
  data->width = ScreenW();
  data->height = ScreenH();
}

void HikInitLayer(HikLayer* layer) {
  *layer = HikLayer{};
  layer->extentX = ScreenW();
  layer->extentY = ScreenH();
  layer->scrollXDir = 1;
  layer->scrollXPeriod = 1000;
  layer->scrollYDir = 1;
  layer->scrollYPeriod = 1000;
  layer->scrollRandomPhase = 1;
  layer->stretchX = ScreenW();
  layer->stretchY = ScreenH();
  layer->pathX2 = 639;
  layer->pathPeriod = 1000;
  layer->pathRandomPhase = 1;
  // The clip and pathX2 defaults are fixed numbers, while the extent and stretch defaults follow
  // the configured screen size.
  layer->clip = HikRect{0, 0, 639, 479};
  layer->pattern = -1;
}

void HikInitCell(HikCell* cell) {
  *cell = HikCell{};
  cell->pattern = -1;
  cell->time = 100;
  // Entry 0 stands alone and groups of three follow. For i = 0, entries 1, 2 and 3 become 100,
  // 1000 and 100; for i = 1, entries 4, 5 and 6 would become 100, 1000 and 0.
  for (int i = 0; i < kHikRandomTimeRanges; ++i) {
    cell->randomTime[1 + i * 3] = 100;
    cell->randomTime[2 + i * 3] = 1000;
    cell->randomTime[3 + i * 3] = i == 0 ? 100 : 0;
  }
  cell->alpha = 255;
  cell->image = -1;
}

// Without the magic the record is left untouched and nothing is reported. A null pointer counts as
// size 0 and ends the same way.
void HikParse(const std::uint8_t* bytes, int size, HikData* data, const char* fileName) {
  HikReader r{bytes, bytes != nullptr ? size : 0, 0, false};
  std::int32_t magic[2] = {};
  // A file too short for the magic does not begin with it either.
  if (!r.ReadAll(&magic[0], &magic[1]) || magic[0] != kMagic || magic[1] != kMagic) return;
  data->headerValue = 1;
  data->envEffect = 0;
  data->catchUp = 0;
  data->width = ScreenW();
  data->height = ScreenH();
  if (ParseBody(r, data)) return;
  // No images need releasing here, since parsing leaves cell images at -1. Freeing comes before
  // clearing, which would lose the block handles.
  HikFreeLayers(data);
  HikClearRecord(data);
  if (!r.outOfMemory) ReportDamagedFile(fileName, r.pos);
}

// Replaces each cell's image index without releasing the old one, so images already loaded must be
// released first. Unless targetStep is -1, the patterns' step and the layers' lastStep must be set
// beforehand; parsing sets neither.
void HikLoadCells(HikData* data, int targetStep, int tone, int markSeen) {
  ForEachCell(data, [&](const HikLayer& layer, const HikPattern& pattern, HikCell& cell) {
    if (cell.name[0] == '\0') {
      cell.image = -1;
      return;
    }
    const int decodeNow = DecodeAtLoad(data, layer, pattern, targetStep) ? 1 : 0;
    cell.image = G00FsLoad(cell.name, tone, 1, decodeNow, 1, markSeen, 0);
  });
  if (DebugModeFlag != 0) HikCountImages(data);
}

void HikReleaseAllCells(HikData* data) {
  ForEachCell(data, [](const HikLayer&, const HikPattern&, HikCell& cell) { DropImage(cell); });
}

// Drops the images but keeps the cells and their names, so they can be loaded again.
void HikReleasePatternCells(HikPattern* pattern) {
  for (int c = 0; c < pattern->cellCount; ++c) DropImage(HikCellsOf(pattern)[c]);
}

// Copied cells carry the same image indices as their source. Without these extra references,
// releasing both copies would give back each reference twice.
void HikAddCellRefs(HikData* data) {
  ForEachCell(data, [](const HikLayer&, const HikPattern&, const HikCell& cell) {
    if (cell.image >= 0) G00FsAddRef(cell.image);
  });
}

void HikFreePatternCells(HikPattern* pattern) {
  // Forgets the indices without releasing them; a reference still held here would be lost.
  for (int c = 0; c < pattern->cellCount; ++c) HikCellsOf(pattern)[c].image = -1;
  MemFree(pattern->cells);
  pattern->cellCount = 0;
}

void HikFreeLayer(HikLayer* layer) {
  // The cell blocks go first because their handles are stored inside the pattern block freed next.
  for (int p = 0; p < layer->patternCount; ++p) HikFreePatternCells(&HikPatternsOf(layer)[p]);
  MemFree(layer->patterns);
  layer->patternCount = 0;
}

// Leaves the size and the header values as they are; only the layers, the counters, state and
// restart are reset.
void HikFreeLayers(HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) HikFreeLayer(&HikLayersOf(data)[l]);
  MemFree(data->layers);
  data->layerCount = 0;
  data->state = 0;
  data->imageCount = 0;
  data->imageBytes = 0;
  data->restart = 0;
}

void HikCopyCells(HikPattern* dst, const HikPattern* src) {
  CopyArray<HikCell>(&dst->cells, &dst->cellCount, src->cells, src->cellCount, "HAIKEI_VAL");
}

void HikCopyPatterns(HikLayer* dst, const HikLayer* src) {
  CopyArray<HikPattern>(&dst->patterns, &dst->patternCount, src->patterns, src->patternCount,
                        "HAIKEI_DATA");
  for (int p = 0; p < dst->patternCount; ++p) {
    HikCopyCells(&HikPatternsOf(dst)[p], &HikPatternsOf(src)[p]);
  }
}

// Copies the layers and their count only; the other fields of the destination are left to the
// caller. If a nested block cannot be had, that layer or pattern ends up empty and the rest is
// still copied.
void HikCopyLayers(HikData* dst, const HikData* src) {
  CopyArray<HikLayer>(&dst->layers, &dst->layerCount, src->layers, src->layerCount, "HAIKEI_LAYER");
  for (int l = 0; l < dst->layerCount; ++l)
    HikCopyPatterns(&HikLayersOf(dst)[l], &HikLayersOf(src)[l]);
}

const char* HikFindThumbnailCell(const HikData* data) {
  const char* found = nullptr;
  ForEachCell(data, [&found](const HikLayer&, const HikPattern&, const HikCell& cell) {
    // Since the walk cannot stop early, the null test keeps the first match and spares further
    // lookups. The result is the pointer from the lookup, not the cell's own name.
    if (found == nullptr && cell.name[0] != '\0') found = LookupThumbnailName(cell.name, true);
  });
  return found;
}

}  // namespace sf
