// hik background animations: the file's layers, patterns and cells, stepped and laid out each
// frame. Not built yet: the record holds only the size that a background slot also uses for a
// g00 image, and every function here is a stand-in that finds no usable hik.
#pragma once

#include <cstdint>

namespace sf {

struct HikData {
  std::int32_t width;
  std::int32_t height;
  std::int32_t usable;  // 1 once a file parsed into a usable animation
};

// Parses the file's bytes into the record; usable stays 0 when the file is not a usable hik.
void HikParse(const std::uint8_t* data, int size, HikData* hik);
void HikPrepareSteps(HikData* hik);
void HikStart(HikData* hik, int targetStep);
void HikLoadCells(HikData* hik, int tone, int targetStep);
// The per-frame animation step, the layout of its layers at the slot's position and the release
// of cells no step will show again.
void HikAnimStep(HikData* hik, int clock);
void HikResetLayerRects(HikData* hik);
void HikLayoutLayers(HikData* hik, int x, int y, int screenWidth, int screenHeight);
void HikReleasePassedCells(HikData* hik);
// The animation clock restarts at the clock (no time passes for it).
void HikRestampClock(HikData* hik, int clock);
// Every cell image released, the layers freed.
void HikReleaseAllCells(HikData* hik);
void HikFreeLayers(HikData* hik);
// A deep copy of the layers, and one more reference on every cell image the record names.
void HikCopyLayers(const HikData* from, HikData* to);
void HikAddCellRefs(HikData* hik);
// Marks the layers' changed screen areas; draws the layers onto the draw surface.
void HikInvalidate(HikData* hik);
void HikDrawLayers(HikData* hik);
// The first cell file the thumbnail table knows, in layer, pattern and cell order; null when none.
const char* HikFindThumbnailCell(const HikData* hik);

}  // namespace sf
