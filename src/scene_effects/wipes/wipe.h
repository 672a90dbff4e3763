// Screen transitions (wipes): the one running transition replaces the picture of a screen
// rectangle by a new one over its time, frame by frame, in the style its display number chooses.
// The interpreter carries it through WAIP_READY, WAIP_DISP, WAIP_START and WAIP; the frame render
// composes the old picture into bank 26 and the new one into bank 27 and asks WipeDraw for the
// frame; the finish copies the new picture into place and commits the back side of the scene.
// Also the background and serial-image animations the interpreter waits for, and what an EX call
// sets aside.
#pragma once

#include <cstdint>

#include "base/anim_value.h"
#include "base/memory.h"
#include "graphics/grp_bank_ops.h"

namespace sf {

// The screen-update request of the graphics commands; the system step clears it each frame.
extern int ScreenUpdateRequest;

// One animated value of the transition: a set-up writes start, end and duration; the start of
// the animations builds the AnimValue from them.
struct WipeAnimValue {
  AnimValue anim;
  std::int32_t start;
  std::int32_t end;
  std::int32_t duration;  // ms; its absolute value counts
};
// The 28 slots; every set-up writes 0 (progress), 2 (alpha) and 7 (mask reveal offset), the
// others keep what an earlier transition left until a family that uses them sets them.
constexpr int kWipeAnimCount = 28;
enum WipeAnimSlot : int {
  kWipeAnimProgress = 0,
  kWipeAnimStripFront = 1,
  kWipeAnimAlpha = 2,
  kWipeAnimWavePhase = 4,
  kWipeAnimMaskOffset = 7,
  kWipeAnimMaskZoom = 8,
  kWipeAnimAngle = 23,
};
extern WipeAnimValue WipeAnim[kWipeAnimCount];

// One half of a split transition: region and source rectangles and the half's offset.
struct WipeHalfRecord {
  std::int32_t region[4];
  std::int32_t source[4];
  WipeAnimValue offset;
};
constexpr int kWipeHalfCount = 4;
extern WipeHalfRecord WipeHalf[kWipeHalfCount];

// How the generic frame uses the mask: as a tile mask with the reveal offset, as a raw pattern
// (blend mode 99), or the zoom mask instead.
enum WipeMaskMode : std::int32_t {
  kWipeMaskTile = 0,
  kWipeMaskPattern = 1,
  kWipeMaskZoom = 2,
};

// The working state of the running transition.
struct WipeWorkRecord {
  MaskSlotRecord mask;  // repeats from the origin, the screen point of its pixel (0, 0)
  std::int32_t maskOriginX;
  std::int32_t maskOriginY;
  MaskSlotRecord zoomMask;  // tag "VYK_MASKZOOM"
  std::int32_t zoomMaskEasing;
  std::int32_t softShift;  // 0..8
  std::int32_t maskInvert;
  std::int32_t maskMode;  // WipeMaskMode
  std::int32_t secondPhase;
  std::int32_t bandSize, bandStep, bandCount;
  std::int32_t blockSize1, blockSize2, blockConst;
  MemBlock stripDelays;  // ints, tag "WAIP_INT_PAR"
  std::int32_t stripDelayCount;
  MemBlock thirdTable;
  std::int32_t thirdCount;
  MemBlock cells;  // 40-byte cell records, tag "WAIP_CELL_PAR"
  std::int32_t cellCount;
};
extern WipeWorkRecord WipeWork;

// Starts a transition of the source rectangle (corners in any order) of the source bank to the
// destination point of the destination bank. The level is clamped to -1..11, a negative time
// taken as 0. With noCommit nothing is copied or committed at the end; otherwise sameBackground
// 0 (graphics commands) forgets the shown background and copies the picture at the finish, 1
// and 2 (background shows) leave both to the background slots. notify lets the objects and the
// layer quakes prepare their back sides.
void WipeStart(int sx1, int sy1, int sx2, int sy2, int dx, int dy, int sourceBank,
               int destinationBank, int time, int type, int e1, int e2, int e3, int e4, int e5,
               int e6, int level, int sameBackground, int noCommit, int notify);
// The instant transition of an EX call's start: bank 1 onto bank 0 over the whole screen.
void WipeStartInstant();
// The transition of an EX call's return, from the screen saved in bank 31 to the restored scene
// with entry n's effect (n outside 0..999: entry 0); nothing while bank 31 is empty.
void WipeStartEffectNo(int n);
// Display number 1 finishes at once (then one DISP frame unless the screen update mode is 0);
// every other number pushes the current state and enters WAIP_READY.
void WipeBegin();

// The wait states' work: the set-up after the first WAIP_READY frame, the start of the animated
// values (again when WAIP_START is entered), their step before each WAIP frame, the end test
// after it (1 when ended; checkOnly only asks), and the finish.
void WipeSetupByType();
void WipeStartAnims();
// Starts one slot with the easing type (1 and 2 become linear when the end is 0; 255 freezes the
// value at its start).
void WipeAnimStart(int slot, int type);
void WipeAnimStep();
int WipeEndStep(int checkOnly);
void WipeFinish();
// The mask images and the tables of the running transition freed.
void WipeFreeWork();
// The transition's fields emptied at the game's start.
void ClearTransitionWorkFields();

// Before a transition frame is composed (only the zoom-mask style acts).
void WipePrepareFrame();
// The transition frame onto the DrawSurface within the DrawClip cut to the transition
// rectangle; 0 when nothing was drawn.
int WipeDraw();
// The drawers the styles share, each within the clip (x1, y1, x2, y2): the old picture, the new
// picture, and the new one blended over the old by the alpha slot and the mask.
void WipeDrawOld(int x1, int y1, int x2, int y2);
void WipeDrawNew(int x1, int y1, int x2, int y2);
void WipeDrawBlend(int x1, int y1, int x2, int y2);
// Sets the start, end and duration of one animated value of the transition.
void WipeAnimSetSlot(int slot, int start, int end, int duration);
// The fade of display number 50: alpha from 0 to 255 over the time.
void WipeSetupFade();
// The mask reveal of the mask styles: shift 8 - clamp(softness, 0, 8), slot 7 from -255 << shift
// to 255 over the duration.
void WipeSetMaskReveal(int softness, int duration);
// Frees the image's block and empties it; for sides above 0 gives it width x height bytes under
// "VYK_MASKZOOM" (left empty when they cannot be had).
void WipeMaskZoomAlloc(MaskSlotRecord& image, int width, int height);
// Reports a display number without a style (debug mode only) before it runs as a fade.
void WipeReportBadType(int type);
// 1 for a display number that has a style of its own (0..910).
int WipeTypeDefined(int type);

}  // namespace sf
