// hik background animations: a file of layers, each playing patterns of cells that name g00
// images. The parser reads the file into the records below, the cells' images are registered in
// the G00 file system and shared by reference, and the records are released and deep-copied for
// the background slots and their EX-call copies. The animation (hik_anim.cpp) moves each layer
// through its patterns toward a target step; the layout (hik_layers.cpp) places, scrolls, clips
// and draws the layers.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

constexpr int kHikNameSize = 30;        // names of layers and cells, the NUL included
constexpr int kHikRandomTimeInts = 31;  // random on, then 10 x (bound A, bound B, weight)
constexpr int kHikRandomTimeRanges = 10;
// The largest size a file gives the background or a stretched layer: far beyond any screen, and
// small enough that a tile's far edge and the placement's sums stay in range.
constexpr int kHikMaxExtent = 1 << 24;

// An inclusive rectangle of the layout; -1 in every field means none.
struct HikRect {
  std::int32_t x1, y1, x2, y2;
};

struct HikCell {
  char name[kHikNameSize];  // the g00 file; empty draws nothing
  std::int32_t pattern;     // pattern in that g00, -1 = pattern 0
  std::int32_t time;        // fixed display time in ms
  std::int32_t randomTime[kHikRandomTimeInts];
  std::uint8_t alpha;
  std::int32_t offsetX, offsetY;
  std::int32_t image;  // G00 file-system slot holding one reference, -1 none
};

struct HikPattern {
  std::int32_t kind;     // 0 still, 1 animated, 2 cell chosen by offset
  std::int32_t subKind;  // kind 1: 0 loop, 1 random-group member, 2 play once, 3 chain
  std::int32_t weight;   // of a random-group member
  std::int32_t value;
  // Filled when the steps are numbered.
  std::int32_t step;
  std::int32_t groupStart, groupSize;
  std::int32_t chainFollows;
  MemBlock cells;  // HikCell[cellCount], tag "HAIKEI_VAL"
  std::int32_t cellCount;
};

struct HikLayer {
  // From the file.
  std::int32_t value;
  char name[kHikNameSize];
  std::int32_t offsetX, offsetY;
  std::int32_t autoScroll;
  std::int32_t extentXMode, extentX, extentYMode, extentY;
  std::int32_t scrollXDir, scrollXPeriod, scrollYDir, scrollYPeriod, scrollRandomPhase;
  std::int32_t scrollHalfPixel;
  std::int32_t stretch;
  std::int32_t stretchXMode, stretchX, stretchYMode, stretchY;
  std::int32_t path;
  std::int32_t pathX1, pathY1, pathX2, pathY2;
  std::int32_t pathPeriod, pathRandomPhase;
  std::int32_t pathHalfPixel;
  HikRect clip;  // relative to the background's screen position
  std::int32_t clipOn;
  // The animation's state.
  std::int32_t step;
  std::int32_t pattern;  // -1 none
  std::int32_t timeInCell;
  std::int32_t cell;
  std::int32_t lastStep;
  std::int32_t lastStepFirst;  // the first pattern of the last step
  std::int32_t pastEnd, started, resetTime, hold;
  std::int32_t waitCached, cachedWait;
  std::int32_t redrawCount;
  // The layout of the current frame and what the frame before drew.
  std::int32_t drawX, drawY;
  HikRect drawn;
  HikRect screenClip;
  std::int32_t scrollPhaseX, scrollPhaseY;
  std::int32_t scrollOffsetX, scrollOffsetY;
  std::int32_t drawScrollX, drawScrollY;
  std::int32_t stretchW, stretchH;
  std::int32_t pathPhase;
  std::int32_t pathX, pathY;
  HikRect visibleRect;
  std::uint8_t drawAlpha;
  std::int32_t visible;
  HikRect prevVisibleRect;
  std::uint8_t prevDrawAlpha;
  std::int32_t prevVisible;
  std::int32_t prevRedrawCount;
  MemBlock patterns;  // HikPattern[patternCount], tag "HAIKEI_DATA"
  std::int32_t patternCount;
};

struct HikData {
  std::int32_t state;       // 1 loaded or being loaded, 0 empty
  std::int32_t imageCount;  // distinct images and their decoded bytes (debug mode)
  std::int32_t imageBytes;
  // The animation's state.
  std::int32_t maxLastStep;
  std::int32_t clock;  // AnimClock of the last step
  std::int32_t elapsed;
  std::int32_t targetStep;
  std::int32_t restart;
  std::int32_t redrawAll;
  // From the file's header.
  std::int32_t headerValue;
  std::int32_t envEffect;  // counts as an environment effect
  std::int32_t catchUp;    // several cells may pass in one frame
  std::int32_t width;      // a g00 background's size is kept here too
  std::int32_t height;
  MemBlock layers;  // HikLayer[layerCount], tag "HAIKEI_LAYER"
  std::int32_t layerCount;
};

// The arrays of a record; each is null when its count is 0.
inline HikLayer* HikLayersOf(const HikData* data) { return data->layers.As<HikLayer>(); }
inline HikPattern* HikPatternsOf(const HikLayer* layer) { return layer->patterns.As<HikPattern>(); }
inline HikCell* HikCellsOf(const HikPattern* pattern) { return pattern->cells.As<HikCell>(); }

// An empty record (state 0, the header's defaults, the screen's size); owns no arrays after it,
// so the caller frees any first.
void HikClearRecord(HikData* data);
void HikInitLayer(HikLayer* layer);
void HikInitCell(HikCell* cell);

// Parses the file's bytes into the record, whose state the caller sets to 1 first and tests
// after: a damaged file (a count or name the bytes cannot hold, an end inside a section) leaves
// state 0 and no layers, reported under the file's name in debug mode. A file without the magic
// leaves the record as it was.
void HikParse(const std::uint8_t* bytes, int size, HikData* data, const char* fileName);

// Registers every named cell's image in the G00 file system (one reference each). Images are
// decoded now when targetStep is -1 or the cell's step can still be shown without hurrying;
// the others on first use. markSeen lets the loader mark the images as seen CGs.
void HikLoadCells(HikData* data, int targetStep, int tone, int markSeen);
// The debug statistics recounted over the distinct images the cells hold.
void HikCountImages(HikData* data);
// Drop the references of every cell image, or of one pattern's cells, and forget the indices.
void HikReleaseAllCells(HikData* data);
void HikReleasePatternCells(HikPattern* pattern);
// One more reference on every cell image (a copy now holds them too).
void HikAddCellRefs(HikData* data);
// Frees the arrays without dropping image references (callers release first); the state, the
// statistics and the restart flag become 0.
void HikFreeLayers(HikData* data);
void HikFreeLayer(HikLayer* layer);
void HikFreePatternCells(HikPattern* pattern);
// Deep copies of the arrays into dst, whose array fields are taken as not its own (a record
// assigned from src holds src's handles); image indices are copied without new references.
void HikCopyLayers(HikData* dst, const HikData* src);
void HikCopyPatterns(HikLayer* dst, const HikLayer* src);
void HikCopyCells(HikPattern* dst, const HikPattern* src);
// The thumbnail table's name for the first cell file it knows, in layer, pattern and cell order;
// null when none.
const char* HikFindThumbnailCell(const HikData* data);

// The animation (its steps, the per-frame step, the release of passed cells).
// A hik is skipping while message skipping hurries it or it is an environment effect the player
// switched off: its time counts as 0 and waiting patterns complete at once.
int HikIsSkipping(const HikData* data);
// Numbers the steps of every layer's patterns; the clock starts at AnimClock.
void HikPrepareSteps(HikData* data);
// Starts every layer at the target step (a negative one counts as 0).
void HikStart(HikData* data, int targetStep);
// The per-frame step at the clock now.
void HikAnimStep(HikData* data, int now);
// Drops the images of patterns and cells the animation can no longer show.
void HikReleasePassedCells(HikData* data);
// The animation clock restarts at the clock (no time passes for it).
void HikRestampClock(HikData* data, int clock);
// 1 while a layer plays a play-once or chained pattern that has not reached its hold.
int HikIsAnimWaiting(const HikData* data);
// dst takes src's animation state (both the same hik: the same background shown again).
void HikCopyAnimState(const HikData* src, HikData* dst);

// The layout and drawing of the layers.
void HikRandomPhase(HikLayer* layer);
void HikResetLayerRects(HikData* data);
// Lays out the layers with the background's top-left at (x, y) on the screen.
void HikLayoutLayers(HikData* data, int x, int y, int screenWidth, int screenHeight);
// Marks the changed layers' old and new visible rectangles for redraw.
void HikInvalidate(HikData* data);
// Draws the layers onto the draw surface within its clip, layer 0 on top.
void HikDrawLayers(HikData* data);
// After the frame: this frame's rectangles become the previous ones.
void HikEndFrameRects(HikData* data);

}  // namespace sf
