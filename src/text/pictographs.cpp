/*
 * Loads the configured pictograph images, cuts them into cells and stamps single cells, scaled to
 * a text size, onto pixel planes. LoadEmojiImages fills EmojiImages and EmojiSlotCount, which
 * FindEmojiBySize and DrawEmoji then read; before the load, or after FreeEmojiImages, drawing
 * finds empty entries and stamps nothing. DrawEmoji takes the scaled cell into a temporary block,
 * and StampEmoji blends it onto a plane through FullBlit, once for the picture and again for a
 * shadow or outline.
 */
#include "text/pictographs.h"

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/full_blit.h"
#include "graphics/g00_draw.h"
#include "text/text_resources.h"

namespace sf {

EmojiImage EmojiImages[kEmojiCount];
int EmojiSlotCount = 0;

namespace {

// 絵文字のファイルが見つかりません。
constexpr char kEmojiMissingText[] =
    "\x8A\x47\x95\xB6\x8E\x9A\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82"
    "\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n<Gameexe.ini>\n#E_MOJI.%03d=\"%s\"";

bool HasImage(const EmojiImage& entry) {
  const G00Image& image = entry.image;
  return image.block.handle != 0 && image.width > 0 && image.height > 0;
}

// The name is kept, because LoadEmojiImages frees a failed entry first and ReportMissingEmoji then
// prints its name.
void FreeEmojiImage(EmojiImage& entry) {
  MemFree(entry.image.block);
  entry.image = {};
}

void ReportMissingEmoji(int n) {
  // The start-up report lists it in debug mode.
  if (DebugModeFlag != 0) return;
  FormatString(SharedTextBuffer, kEmojiMissingText, n, EmojiImages[n].name);
  ShowFileErrorBox();
}

// A loaded image becomes a strip of square cells; one narrower than its height holds none and is
// given up, so no size is ever divided by.
bool CutIntoEmojiCells(G00Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.width < image.height) return false;
  // The division drops the remainder: a 250 x 24 image gives 10 cells, and its last 10 columns
  // belong to none.
  G00CutIntoCells(&image, 0, image.width / image.height, 0, 0, image.height, image.height, 0, 0, 1);
  return image.block.handle != 0;
}

// One stamp of the block onto a plane: over the plane's own alpha, coloured when a colour is given.
void StampEmoji(std::uint32_t* plane, const EmojiDrawRecord& record, const std::uint32_t* pixels,
                int w, int h, int x, int y, const std::uint8_t* colour) {
  if (plane == nullptr) return;
  FullBlitRecord blit{};
  blit.dstPixels = plane;
  blit.dstWidth = record.planeWidth;
  blit.dstHeight = record.planeHeight;
  blit.srcPixels = pixels;
  blit.srcWidth = w;
  blit.srcHeight = h;
  blit.useSrcAlpha = 1;
  blit.destY = y;
  blit.clipX1 = blit.clipY1 = blit.clipX2 = blit.clipY2 = -1;
  // Without a colour the blit's colour fields keep their defaults and the picture shows its own
  // colours.
  if (colour != nullptr) {
    blit.colourR = colour[0];
    blit.colourG = colour[1];
    blit.colourB = colour[2];
    blit.colourAmount = 255;
  }
  blit.alpha = 255;
  blit.blendMode = 3;
  FullBlit(x, blit);
}

// The outline: the block nine times around the place of the picture, in the colour.
void StampEmojiOutline(std::uint32_t* plane, const EmojiDrawRecord& record,
                       const std::uint32_t* pixels, int w, int h, int x, int y,
                       const std::uint8_t* colour) {
  // Offsets run 0 to 2, so the stamps cover w + 2 by h + 2 pixels; DrawEmoji puts the picture at
  // offset 1, the middle, which leaves a one-pixel border on each side.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) StampEmoji(plane, record, pixels, w, h, x + i, y + j, colour);
  }
}

}  // namespace

int CheckEmojiFile(int n, char* nameOut) {
  if (n < 0 || n >= kEmojiCount) return 2;
  const char* name = Gameexe.program.pictographFileNames[n];
  return ImageFileCheck(name, nameOut);
}

void LoadEmojiImages() {
  FreeEmojiImages();
  for (int n = 0; n < kEmojiCount; ++n) {
    EmojiImage& entry = EmojiImages[n];
    StrCopy(entry.name, Gameexe.program.pictographFileNames[n], kDataFileNameSize);
    if (entry.name[0] == '\0') continue;
    bool loaded = false;
    // The file must exist, load and hold at least one cell; failing any of these, the entry is
    // emptied and reported, and the loop goes on to the next.
    if (CheckEmojiFile(n, nullptr) == 1 && ImageLoadByName(entry.name, &entry.image, nullptr, -1,
                                                           false, true, false, false, false) != 0) {
      loaded = CutIntoEmojiCells(entry.image);
    }
    if (!loaded) {
      FreeEmojiImage(entry);
      ReportMissingEmoji(n);
    }
  }
  EmojiSlotCount = 0;
  for (int n = 0; n < kEmojiCount; ++n) {
    // Gaps count: images in entries 0 and 3 alone give 4, so readers still test each entry with
    // HasImage.
    if (HasImage(EmojiImages[n])) EmojiSlotCount = n + 1;
  }
}

void FreeEmojiImages() {
  for (EmojiImage& entry : EmojiImages) {
    FreeEmojiImage(entry);
    entry.name[0] = '\0';
  }
  EmojiSlotCount = 0;
}

// With cell heights 16, 24 and 32, size 28 picks 24 and size 12 picks 16. The strict comparisons
// keep the lowest entry among equal heights.
int FindEmojiBySize(int size) {
  int below = -1;
  int above = -1;
  for (int n = 0; n < EmojiSlotCount && n < kEmojiCount; ++n) {
    if (!HasImage(EmojiImages[n])) continue;
    const int h = EmojiImages[n].image.height;
    if (h == size) return n;
    if (h < size && (below == -1 || h > EmojiImages[below].image.height)) below = n;
    if (h > size && (above == -1 || h < EmojiImages[above].image.height)) above = n;
  }
  return below != -1 ? below : above;
}

// The record holds pointers only, so the planes and the colour bytes must outlive the DrawEmoji
// call.
EmojiDrawRecord EmojiRecordForPlanes(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth,
                                     int planeHeight, int number, int size,
                                     const std::uint8_t* tint, const std::uint8_t* shadow,
                                     int split, int shadowMode) {
  EmojiDrawRecord record;
  record.plane1 = plane1;
  record.plane2 = plane2;
  record.planeWidth = planeWidth;
  record.planeHeight = planeHeight;
  record.number = number;
  record.size = size;
  record.tintColour1 = record.tintColour2 = tint;
  record.shadowColour1 = record.shadowColour2 = shadow;
  record.split = split;
  record.shadowMode = shadowMode;
  return record;
}

void DrawEmoji(int image, int x, int y, EmojiDrawRecord& record) {
  const int size = record.size;
  record.x1 = x;
  record.y1 = y;
  // Set before the checks, so the caller gets a size-square rectangle even when nothing is drawn;
  // x 100 and size 24 end at 123.
  record.x2 = x + size - 1;
  record.y2 = y + size - 1;
  const int entry = image >= 0 ? image : FindEmojiBySize(size);
  if (entry < 0 || entry >= kEmojiCount || size <= 0 || !HasImage(EmojiImages[entry])) return;
  MemBlock block;
  int w = 0;
  int h = 0;
  if (G00ImageGetPatternScaled(&EmojiImages[entry].image, record.number, size, size, block, &w,
                               &h) == 0) {
    MemFree(block);
    return;
  }
  record.x2 = x + w - 1;
  record.y2 = y + h - 1;
  const auto* pixels = block.As<std::uint32_t>();
  const int mode = record.shadowMode == -1 ? FontSettings.shadow : record.shadowMode;
  if (mode == 2) {
    // The outline goes down first so that the picture covers its middle. With split set, plane1
    // skips the outline and plane2 skips the picture.
    if (record.split == 0 && record.shadowColour1 != nullptr) {
      StampEmojiOutline(record.plane1, record, pixels, w, h, x, y, record.shadowColour1);
    }
    StampEmoji(record.plane1, record, pixels, w, h, x + 1, y + 1, record.tintColour1);
    if (record.shadowColour2 != nullptr) {
      StampEmojiOutline(record.plane2, record, pixels, w, h, x, y, record.shadowColour2);
    }
    if (record.split == 0) {
      StampEmoji(record.plane2, record, pixels, w, h, x + 1, y + 1, record.tintColour2);
    }
  } else {
    // The shadow's shift: 1 pixel up to height 16, 2 pixels from 17.
    const int d = h < 17 ? 1 : 2;
    if (record.split == 0 && record.shadowColour1 != nullptr && mode == 1) {
      StampEmoji(record.plane1, record, pixels, w, h, x + d, y + d, record.shadowColour1);
    }
    StampEmoji(record.plane1, record, pixels, w, h, x, y, record.tintColour1);
    if (record.shadowColour2 != nullptr && mode == 1) {
      StampEmoji(record.plane2, record, pixels, w, h, x + d, y + d, record.shadowColour2);
    }
    if (record.split == 0) {
      StampEmoji(record.plane2, record, pixels, w, h, x, y, record.tintColour2);
    }
  }
  // pixels points into this block, so it is freed only after the last stamp.
  MemFree(block);
}

}  // namespace sf
