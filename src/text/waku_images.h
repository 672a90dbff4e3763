// The window frames: the images of each configured frame (64 sets x 8 frames) loaded, cut into
// the parts the windows are drawn from and freed; the existence checks of the start-up report
// (2 no name configured, 1 found, 0 missing with the configured name copied to nameOut when
// given); and the start-up check that the frames of a fixed-size set share one size.
#pragma once

#include <array>
#include <cstddef>

#include "config/gameexe_windows.h"
#include "graphics/g00_image.h"

namespace sf {

constexpr int kWakuPartMax = 32;
constexpr int kWakuImageCount = kWakuSetCount * kWakuFrameCount;
// The set type of a fixed-size frame, drawn whole at one size; types 0 to 4 are cut into parts.
constexpr int kWakuTypeFixed = 5;
constexpr int kWakuCutParts = 12;
// The images of one frame: the window button, the named buttons and the extra buttons.
constexpr int kWakuExtraButtonSlots = kWindowButtonExtraCount * kExtraButtonImageCount;
constexpr int kWakuButtonSlots = 1 + kButtonImageCount + kWakuExtraButtonSlots;

// The part sizes of a frame or background image: part count, whether it is a nine-part image,
// and each part's width and height (1 while nothing was cut).
struct WakuPartSizes {
  int count = 0;
  int nineCut = 0;
  int widths[kWakuPartMax] = {};
  int heights[kWakuPartMax] = {};
};

// The part sizes of an image not cut yet: the twelve parts of a cut 1 x 1.
constexpr WakuPartSizes UncutWakuParts() {
  WakuPartSizes parts;
  for (int i = 0; i < kWakuCutParts; ++i) parts.widths[i] = parts.heights[i] = 1;
  return parts;
}

template <std::size_t N>
constexpr std::array<int, N> NoWakuSlots() {
  std::array<int, N> slots{};
  slots.fill(-1);
  return slots;
}

// One frame's images. A button image is a reference held on a g00 cache slot (-1 none); frames
// naming the same file share the slot. The defaults are what a reset leaves, so the table's
// first reset at start-up finds nothing to write.
struct WakuImageRecord {
  int errorReported = 0;  // a file was missing: nothing more is loaded until the frame is freed
  int loaded = 0;
  G00Image frame;
  G00Image back;
  int btnSlot = -1;
  std::array<int, kButtonImageCount> namedBtnSlots = NoWakuSlots<kButtonImageCount>();
  std::array<int, kWakuExtraButtonSlots> exBtnSlots = NoWakuSlots<kWakuExtraButtonSlots>();
  WakuPartSizes frameParts = UncutWakuParts();
  WakuPartSizes backParts = UncutWakuParts();
};
// Index set x 8 + frame.
extern WakuImageRecord WakuImage[kWakuImageCount];
// The record of a set and frame; null outside the table.
WakuImageRecord* WakuImageOf(int set, int frame);

// The 12 part rectangles of each variable set type: x, y, width, height, origin x, origin y, in
// the order top row, left column, right column, bottom row (three each, left to right or top to
// bottom). The middle part of each row and column is the one repeated when the frame stretches.
extern const std::int32_t WakuCutTable[kWakuTypeFixed][kWakuCutParts][6];
// The smallest frame image each variable type accepts: width, height.
extern const int WakuMinSize[kWakuTypeFixed][2];
// The common image size of each fixed-size set (type 5): width, height; -1 while unknown.
extern std::array<std::array<int, 2>, kWakuSetCount> WakuFixedSize;

// Game-system start: every record emptied; then the fixed-size sets measured.
void InitWakuImages();
void CheckFixedWakuSizes();
// Empties one record: flags and images cleared, every slot -1 and the first parts of the set
// type 1 x 1 (the part counts and nine-cut flags keep their values).
void ResetWakuImage(int frame, int set);
// Loads what the frame has not loaded yet; returns at once when it is loaded or a file of it was
// reported missing. A missing file is reported once and loading goes on with the next image.
void LoadWakuImage(int set, int frame);
// Frees a loaded frame's images and drops its slot references; a later load reports again.
void FreeWakuImage(int set, int frame);
void FreeAllWakuImages();
// The frame or background image of a loaded record made ready for drawing: a fixed-size image
// becomes one part, a variable one is cut by its type's table (CutWakuImage).
void PrepareWakuFrameImage(int set, int frame);
void PrepareWakuBackImage(int set, int frame);
void CutWakuImage(G00Image* image, WakuPartSizes* parts, int type, const char* name);

// Start-up report checks: the frame image and background (g00, else pdt), the window-button
// image, named button `button` (0 to 9, in the key order) and image m of extra button n (g00).
int CheckWakuNameFile(int set, int frame, char* nameOut);
int CheckWakuBackFile(int set, int frame, char* nameOut);
int CheckWakuBtnFile(int set, int frame, char* nameOut);
int CheckWakuNamedBtnFile(int set, int frame, int button, char* nameOut);
int CheckWakuExBtnFile(int set, int frame, int n, int m, char* nameOut);

}  // namespace sf
