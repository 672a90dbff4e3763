/*
 * Runs one screen transition at a time, from its parameters to its finish. WipeStart fills
 * WipeParams, and WipeBegin either finishes at once or pushes the current interpreter state and
 * enters the waiting one. WipeSetupByType then picks a row of a compile-time table by display
 * number, and that row's functions prepare the values and draw the frames. WipeAnimStep moves the
 * values, WipeDraw shows them, and WipeEndStep chooses between a second phase, a last frame and
 * WipeFinish. The stages share WipeParams, WipeWork, WipeAnim and WipeHalf, so the set-up must
 * come before steps and drawing, and WipeFinish resets flags the next start relies on.
 */
#include "scene_effects/wipes/wipe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/clip_geometry.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/full_blit_over_base.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_wipe.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe_cells.h"
#include "scene_effects/wipes/wipe_fades.h"
#include "scene_effects/wipes/wipe_intervals.h"
#include "scene_effects/wipes/wipe_mask_files.h"
#include "scene_effects/wipes/wipe_rotations.h"
#include "scene_effects/wipes/wipe_slides.h"
#include "scene_effects/wipes/wipe_waves.h"
#include "scene_effects/wipes/wipe_zooms.h"

namespace sf {

int ScreenUpdateRequest = 0;
WipeAnimValue WipeAnim[kWipeAnimCount];
WipeHalfRecord WipeHalf[kWipeHalfCount];
WipeWorkRecord WipeWork;

namespace {

// Banks 26 and 27 are brought to screen size by WipeSetupByType and freed, with bank 31, by
// WipeFinish, so nothing kept in them outlives a transition.
constexpr int kBankWipeOld = 26;
constexpr int kBankWipeNew = 27;
constexpr int kBankWipeSaved = 31;  // the screen an EX call's return starts from
constexpr int kWipeInstant = 1;
constexpr int kWipeFade = 50;
constexpr int kWipeTypeLast = 910;
// Pixels; a rectangle with either side below this ends at once with the new picture.
constexpr int kMinWipeSize = 8;
constexpr int kLevelMin = -1;
constexpr int kLevelMax = 11;

WipeParamsRecord& P() { return WipeParams; }

// Display numbers 1 and 2 only show a picture: they animate nothing.
void SetupNone() {}
// 0 and 3, and the numbers without a style, are the fade under another number.
void SetupAsFade() {
  // The number itself is rewritten, so later lookups by WipeDraw and WipeEndStep use row 50 and no
  // longer see the number that was asked for.
  P().type = kWipeFade;
  WipeSetupFade();
}
void DrawOld(int x1, int y1, int x2, int y2) { WipeDrawOld(x1, y1, x2, y2); }
void DrawBlend(int x1, int y1, int x2, int y2) { WipeDrawBlend(x1, y1, x2, y2); }

using WipeSetup = void (*)();
using WipeDrawer = void (*)(int x1, int y1, int x2, int y2);

// One display number: whether it names a style, its set-up, its frame drawer and the set-up of
// its second phase (none for most).
struct WipeTypeRow {
  // The defaults describe a number without a style: it still has a working set-up and drawer, so
  // callers can use both without a null test. Only secondPhase may be null and has to be checked.
  bool defined = false;
  WipeSetup setup = SetupAsFade;
  WipeDrawer draw = DrawBlend;
  WipeSetup secondPhase = nullptr;
};

// The display numbers that name a style.
constexpr std::pair<int, int> kDefinedTypes[] = {
    {0, 5},     {10, 10},   {15, 18},   {20, 21},   {25, 25},   {27, 27},   {30, 31},
    {34, 40},   {45, 45},   {50, 50},   {54, 54},   {61, 65},   {100, 102}, {110, 120},
    {130, 130}, {140, 140}, {150, 150}, {160, 166}, {170, 171}, {180, 181}, {185, 187},
    {190, 191}, {194, 197}, {200, 204}, {220, 224}, {230, 234}, {240, 244}, {260, 270},
    {280, 285}, {290, 295}, {300, 303}, {900, 903}, {910, 910},
};

// Builds the table in layers: every listed number first becomes a plain fade, then the families
// overwrite their rows. Later assignments win, so their order matters. A number missing from
// kDefinedTypes stays undefined unless a family below assigns its whole row.
constexpr std::array<WipeTypeRow, kWipeTypeLast + 1> BuildWipeTypeTable() {
  std::array<WipeTypeRow, kWipeTypeLast + 1> table{};
  for (const auto& [first, last] : kDefinedTypes) {
    for (int n = first; n <= last; ++n) table[n] = {true, WipeSetupFade, DrawBlend, nullptr};
  }
  // Replacing the set-up alone keeps DrawBlend: these styles differ from the fade in the mask they
  // prepare, not in how a frame is drawn.
  for (int n : kWipeMaskShapeTypes) table[n].setup = WipeSetupMaskShape;
  table[54].setup = WipeSetupImageMask;
  for (int n : {15, 16, 17, 18, 20, 21}) table[n] = {true, WipeSetupSlide, WipeDrawSlide, nullptr};
  for (int n : {34, 36, 38}) table[n] = {true, WipeSetupStripSlide, WipeDrawStripsIn, nullptr};
  for (int n : {35, 37, 39}) table[n] = {true, WipeSetupStripSlide, WipeDrawStripsOut, nullptr};
  for (int n = 112; n <= 119; ++n) table[n] = {true, WipeSetupSplit, WipeDrawSplit, nullptr};
  for (int n = 160; n <= 166; ++n) table[n] = {true, WipeSetupRectZoom, WipeDrawRectZoom, nullptr};
  // Must follow the loop above, whose whole-row assignment would put the second phase of 162 back
  // to null.
  table[162].secondPhase = WipeSetupRectZoomSecond;
  for (int n = 185; n <= 187; ++n) {
    table[n] = {true, WipeSetupPerspectiveZoom, WipeDrawPerspectiveZoom, nullptr};
  }
  table[187].secondPhase = WipeSetupPerspectiveZoomSecond;
  for (int n = 300; n <= 303; ++n) {
    table[n] = {true, WipeSetupDoubleZoom, WipeDrawDoubleZoom, nullptr};
  }
  for (int n : {260, 263, 265, 267, 269}) {
    table[n] = {true, WipeSetupRotation, WipeDrawRotationIn, nullptr};
  }
  for (int n : {261, 264, 266, 268, 270}) {
    table[n] = {true, WipeSetupRotation, WipeDrawRotationOut, nullptr};
  }
  table[262] = {true, WipeSetupRotation, WipeDrawRotationThrough, WipeSetupRotationSecond};
  for (int n : {170, 171}) table[n] = {true, WipeSetupWave, WipeDrawWave, WipeSetupWaveSecond};
  for (int n = 194; n <= 197; ++n) table[n] = {true, WipeSetupWave, WipeDrawWave, nullptr};
  for (int n : {190, 191}) table[n] = {true, WipeSetupBlocks, WipeDrawBlocks, nullptr};
  // Each base covers five numbers, so 220 gives 220 to 224; 210 to 214 are not touched here.
  for (int tens : {200, 220, 230, 240}) {
    for (int n = tens; n <= tens + 4; ++n) {
      table[n] = {true, WipeSetupStrips, WipeDrawIntervals, nullptr};
    }
  }
  for (int n = 280; n <= 285; ++n) table[n] = {true, WipeSetupCells, WipeDrawCellsIn, nullptr};
  for (int n = 290; n <= 295; ++n) table[n] = {true, WipeSetupCells, WipeDrawCellsOut, nullptr};
  for (int n = 900; n <= 903; ++n) table[n].setup = WipeSetupMaskFile;
  table[910].setup = WipeSetupMaskFileZoom;
  // 0 and 3 lie in the defined range 0 to 5, so they run as a fade without being reported as bad
  // numbers.
  table[0].setup = SetupAsFade;
  table[3].setup = SetupAsFade;
  table[1].setup = SetupNone;
  // The old picture stays up for the whole time; the new one appears when the end sets the done
  // flag.
  table[2] = {true, SetupNone, DrawOld, nullptr};
  return table;
}
// Evaluated at compile time, so a number above 910 in one of the lists would stop the build
// instead of writing past the array.
constexpr std::array<WipeTypeRow, kWipeTypeLast + 1> kWipeTypes = BuildWipeTypeTable();

// Takes any number: one outside 0 to 910 gets the default row, which runs as a fade, and the
// reference stays valid because both sources are static.
const WipeTypeRow& RowOf(int type) {
  static constexpr WipeTypeRow kUndefined{};
  return type >= 0 && type <= kWipeTypeLast ? kWipeTypes[type] : kUndefined;
}

void StartValue(WipeAnimValue& v, int type) {
  AnimValueSet(v.anim, v.start, v.end, kAnimOnAnimClock, v.duration, 0, type);
}

bool BankHasPixels(int bank) { return ImageBank[bank].block.data != nullptr; }

// The note of a transition skipped because its background is already shown.
void NoteRepeatedBackground() {
  if (DebugModeFlag == 0) return;
  char text[160];
  // A negative tone number means the background is shown without a tone curve, so the name stands
  // alone.
  if (GrpShownBgTone >= 0) {
    char label[32];
    ToneCurveFormatLabel(GrpShownBgTone, label, sizeof label);
    std::snprintf(text, sizeof text, "BG ( %s (%s) )", GrpShownBgName, label);
  } else {
    std::snprintf(text, sizeof text, "BG ( %s )", GrpShownBgName);
  }
  DebugMsgReport(text,
                 "\x82\xb7\x82\xc5\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9"
                 " BG \x82\xc8\x82\xcc\x82\xc5\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
                 "\x42",
                 kDebugMsgNote, kDebugMsgNoCategory);
}

// Resetting the record after the free matters because WipeDrawBlend takes a non-null data pointer
// as the sign that a mask exists.
void FreeBlock(MemBlock& block) {
  MemFree(block);
  block = MemBlock{};
}

}  // namespace

int WipeTypeDefined(int type) { return RowOf(type).defined ? 1 : 0; }

void WipeStart(int sx1, int sy1, int sx2, int sy2, int dx, int dy, int sourceBank,
               int destinationBank, int time, int type, int e1, int e2, int e3, int e4, int e5,
               int e6, int level, int sameBackground, int noCommit, int notify) {
  // Each axis is ordered on its own, so two opposite corners in either order give the same
  // rectangle, and dx, dy is the place of its upper left corner.
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  WipeParamsRecord& p = P();
  p.type = type;
  p.effect[0] = e1;
  p.effect[1] = e2;
  p.effect[2] = e3;
  p.effect[3] = e4;
  p.effect[4] = e5;
  p.effect[5] = e6;
  p.srcX1 = sx1;
  p.srcY1 = sy1;
  p.srcX2 = sx2;
  p.srcY2 = sy2;
  p.dstX = dx;
  p.dstY = dy;
  p.srcBank = sourceBank;
  p.dstBank = destinationBank;
  p.width = sx2 - sx1 + 1;
  p.height = sy2 - sy1 + 1;
  // Corners are inclusive, and both rectangles begin at the destination. A source from 0 to 99 has
  // width 100; with dx 50 it covers 50 to 149.
  p.newX1 = p.oldX1 = dx;
  p.newY1 = p.oldY1 = dy;
  p.newX2 = p.oldX2 = dx + p.width - 1;
  p.newY2 = p.oldY2 = dy + p.height - 1;
  // The set-ups halve and divide the time; a negative one would read as a huge unsigned value.
  p.time = std::max(time, 0);
  p.level = std::clamp(level, kLevelMin, kLevelMax);
  if (noCommit != 0) {
    // The flag is written only when set. The other branch leaves it as it stands and relies on
    // WipeFinish having put it back to 0.
    p.noCommit = noCommit;
    p.sameBackground = 0;
  } else {
    // A picture of the graphics commands is never taken for a repeated background.
    if (sameBackground == 0) GrpForgetShownBg();
    p.sameBackground = sameBackground;
  }
  if (notify != 0) {
    // These must come before WipeBegin, because display number 1 finishes inside that call and
    // commits the objects and layer quakes there.
    PrepareObjWaipCopy();
    LayerQuakeCarryIntoTransition();
  }
  WipeBegin();
}

// With display number 1 the copy and the commits are done before this returns.
void WipeStartInstant() {
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  GrpForgetShownBg();
  WipeStart(0, 0, w - 1, h - 1, 0, 0, kBankScreenCopy, kBankScreen, 0, kWipeInstant, 0, 0, 0, 0, 0,
            0, kLevelMax, 0, 0, 0);
}

void WipeStartEffectNo(int n) {
  // WipeFinish frees bank 31, so a second call does nothing until the bank is filled again.
  if (!BankHasPixels(kBankWipeSaved)) return;
  WipeEffectEntry e{};
  GetWipeEffectEntry(n, &e);
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  WipeStart(0, 0, w - 1, h - 1, 0, 0, kBankScreen, kBankWipeSaved, e.time, e.displayNo, e.effect[0],
            e.effect[1], e.effect[2], e.effect[3], e.effect[4], e.effect[5], 0, 0, 1, 0);
}

void WipeBegin() {
  // For display number 1 the finish runs before the state changes. Otherwise the current state is
  // pushed first, so that the pop in WipeEndStep has it to return to.
  const ProcParams cleared{};
  if (P().type == kWipeInstant) {
    WipeFinish();
    if (LiveStateBlock.displayUpdateMode != 0) {
      PushCurrentProcState();
      SetProcState(kProcDisp, &cleared);
    }
    return;
  }
  PushCurrentProcState();
  SetProcState(kProcWaipReady, &cleared);
}

// Puts the shared fields into a known state, handles the cases that end at once, then lets the
// style's row override the defaults. The banks are sized before those early exits, since even an
// ended transition still draws the new picture from bank 27.
void WipeSetupByType() {
  WipeParamsRecord& p = P();
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  BankEnsureSize(kBankWipeOld, w, h);
  BankEnsureSize(kBankWipeNew, w, h);
  RequestFullRedraw();
  // WipeFreeWork leaves these fields alone, so they are cleared here; a leftover secondPhase of 1
  // would make a two-phase style end after its first.
  WipeWork.secondPhase = 0;
  WipeWork.softShift = WipeWork.maskInvert = 0;
  WipeWork.maskMode = kWipeMaskTile;
  if (GrpTransitionSkipFlag != 0) {
    p.done = 1;
    NoteRepeatedBackground();
    // The request is used up here, so it skips one transition and not the following ones.
    GrpTransitionSkipFlag = 0;
    return;
  }
  // Without its two pictures the transition draws nothing of its own: it ends showing the new
  // picture.
  if (p.width < kMinWipeSize || p.height < kMinWipeSize || SkipTransitions != 0 ||
      !BankHasPixels(kBankWipeOld) || !BankHasPixels(kBankWipeNew)) {
    // With done set, WipeDraw shows the new picture and the next WipeEndStep call that is not
    // checkOnly finishes. A rectangle 7 pixels wide comes here; an 8 by 8 one does not for its
    // size.
    p.done = 1;
    return;
  }
  p.done = 0;
  // Defaults go in before the style's set-up so that it can replace them. Progress counts from 0
  // to the time over that same time; alpha 255 and offset 0 hold still.
  WipeAnimSetSlot(kWipeAnimProgress, 0, p.time, p.time);
  WipeAnimSetSlot(kWipeAnimAlpha, 255, 255, 0);
  WipeAnimSetSlot(kWipeAnimMaskOffset, 0, 0, 0);
  const WipeTypeRow& row = RowOf(p.type);
  // The report comes before the set-up because SetupAsFade overwrites the number with 50.
  if (!row.defined) WipeReportBadType(p.type);
  row.setup();
  WipeStartAnims();
}

void WipeAnimStart(int slot, int type) {
  WipeAnimValue& v = WipeAnim[slot];
  if ((type == kAnimLoop || type == kAnimBackAndForth) && v.end == 0) type = kAnimLinear;
  StartValue(v, type);
}

// Builds every slot anew from its stored start, end and duration, so a repeated call restarts the
// motion. Slots the current style does not use are started too, with whatever values they hold.
void WipeStartAnims() {
  for (WipeHalfRecord& half : WipeHalf) StartValue(half.offset, kAnimLinear);
  for (int slot = 0; slot < kWipeAnimCount; ++slot) {
    WipeAnimValue& v = WipeAnim[slot];
    if (slot == kWipeAnimMaskZoom) {
      WipeAnimStart(slot, WipeWork.zoomMaskEasing);
    } else {
      // A wave phase with an end other than 0 repeats for as long as the transition runs; the
      // remaining slots go once from start to end.
      StartValue(v, slot == kWipeAnimWavePhase && v.end != 0 ? kAnimLoop : kAnimLinear);
    }
  }
}

void WipeAnimStep() {
  WipeParamsRecord& p = P();
  if (SkipTransitions != 0 || ClickSkipTransition != 0 || p.type == kWipeInstant) {
    // Skipping works in mid-transition: the values stop where they are, and the done flag replaces
    // them with the whole new picture.
    p.done = 1;
    return;
  }
  if (p.done != 0) return;
  for (WipeHalfRecord& half : WipeHalf) AnimValueStep(half.offset.anim);
  for (WipeAnimValue& v : WipeAnim) AnimValueStep(v.anim);
}

// An ordinary transition passes through here twice after its progress ends: the first call sets
// done and returns 1, the next one finishes, pops the state and returns 1 again. A checkOnly call
// changes nothing.
int WipeEndStep(int checkOnly) {
  WipeParamsRecord& p = P();
  if (p.done == 0 && p.type != kWipeInstant) {
    const AnimValue& progress = WipeAnim[kWipeAnimProgress].anim;
    if (progress.current != progress.end) return 0;
    const WipeSetup secondPhase = RowOf(p.type).secondPhase;
    if (secondPhase != nullptr && WipeWork.secondPhase == 0) {
      // Progress has ended but the second phase is still to come, so the answer is not yet; a mere
      // question must not start that phase.
      if (checkOnly != 0) return 0;
      // Marks the phase as used, so the next end of progress leads to the finish. The slots are
      // not started here after the second set-up, unlike in WipeSetupByType.
      WipeWork.secondPhase = 1;
      secondPhase();
      return 0;
    }
  }
  if (checkOnly != 0) return 1;
  // The frame after the end is drawn as the whole new picture before the finish.
  if (p.done == 0) {
    p.done = 1;
    return 1;
  }
  WipeFinish();
  PopProcStateEx();
  return 1;
}

void WipeFreeWork() {
  for (MaskSlotRecord* mask : {&WipeWork.mask, &WipeWork.zoomMask}) {
    FreeBlock(mask->block);
    mask->width = mask->height = 0;
  }
  FreeBlock(WipeWork.stripDelays);
  WipeWork.stripDelayCount = 0;
  FreeBlock(WipeWork.thirdTable);
  WipeWork.thirdCount = 0;
  FreeBlock(WipeWork.cells);
  WipeWork.cellCount = 0;
}

void ClearTransitionWorkFields() {
  // Must come first: the assignments below wipe the block records, and memory still held by them
  // could no longer be freed.
  WipeFreeWork();
  WipeParams = {};
  WipeWork = {};
  for (WipeAnimValue& v : WipeAnim) v = {};
  for (WipeHalfRecord& half : WipeHalf) half = {};
}

// Frees the working pictures first, then copies from the caller's source bank, not from bank 27.
// Freeing bank 31 this early does not disturb WipeStartEffectNo, which has it as destination but
// sets noCommit and so skips the copy.
void WipeFinish() {
  WipeParamsRecord& p = P();
  BankFree(kBankWipeOld);
  BankFree(kBankWipeNew);
  BankFree(kBankWipeSaved);
  WipeFreeWork();
  if (p.noCommit == 0) {
    // A negative source bank means there is no picture to copy; the commits below still run, as
    // they do for background shows.
    if (p.sameBackground == 0 && p.srcBank >= 0) {
      GrpCopy(p.srcX1, p.srcY1, p.srcX2, p.srcY2, p.srcBank, p.oldX1, p.oldY1, p.dstBank, -1, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0, 255);
    }
    HaikeiCommitNext();
    FlipObjSides();
    SerialPdtCommitAfterWipe();
    LayerQuakeCommitTransition();
  }
  // Both flags go back to 0 for the next WipeStart, which does not clear noCommit itself.
  p.sameBackground = 0;
  p.noCommit = 0;
  // The frame after the finish adds no time, so animations started at the end start from it.
  LiveStateBlock.clockState.clockAdvanceValid = 0;
  GrpTransitionSkipFlag = 0;
  RequestFullRedraw();
}

void WipePrepareFrame() { WipePrepareMaskZoom(); }

int WipeDraw() {
  const WipeParamsRecord& p = P();
  // Local copies keep DrawClip unchanged. The call below takes the transition rectangle as its x
  // pair then its y pair, but the clip corner by corner.
  int x1 = DrawClip.x1, y1 = DrawClip.y1, x2 = DrawClip.x2, y2 = DrawClip.y2;
  if (ClipRectToRect(p.oldX1, p.oldX2, p.oldY1, p.oldY2, x1, y1, x2, y2) == 0) return 0;
  if (p.done != 0) {
    WipeDrawNew(x1, y1, x2, y2);
  } else {
    RowOf(p.type).draw(x1, y1, x2, y2);
  }
  return 1;
}

// All origins are 0 because bank 26 holds a whole screen: the pixel at (100, 50) goes to (100,
// 50).
void WipeDrawOld(int x1, int y1, int x2, int y2) {
  const ImageBankRecord& old = ImageBank[kBankWipeOld];
  SimpleBlit(0, {DrawSurface.pixels, DrawSurface.width, DrawSurface.height, old.Pixels(), old.width,
                 old.height, 0, 0, 0, 0, x1, y1, x2, y2, 255});
}

// Reads from the new rectangle's corner and writes at the old one's. WipeStart makes the two
// equal, and as long as they stay so each pixel keeps its screen position.
void WipeDrawNew(int x1, int y1, int x2, int y2) {
  const WipeParamsRecord& p = P();
  const ImageBankRecord& next = ImageBank[kBankWipeNew];
  SimpleBlit(p.oldX1, {DrawSurface.pixels, DrawSurface.width, DrawSurface.height, next.Pixels(),
                       next.width, next.height, p.newX1, p.newY1, 0, p.oldY1, x1, y1, x2, y2, 255});
}

// Without a mask block the mask stays empty and the alpha slot alone sets the strength. With one,
// the mode decides which image, offset and shift apply; a zoom mode whose zoom image is empty
// falls back to the plain mask with its reveal offset.
void WipeDrawBlend(int x1, int y1, int x2, int y2) {
  const WipeParamsRecord& p = P();
  int alpha = std::clamp(WipeAnim[kWipeAnimAlpha].anim.current, 0, 255);
  int blendMode = kBlendNormal;
  TileMask mask{};
  const MaskSlotRecord& image = WipeWork.mask;
  if (image.block.data != nullptr) {
    mask = {image.block.As<const std::uint8_t>(),
            WipeWork.softShift,
            WipeAnim[kWipeAnimMaskOffset].anim.current,
            image.width,
            image.height,
            WipeWork.maskOriginX,
            WipeWork.maskOriginY,
            WipeWork.maskInvert};
    if (WipeWork.maskMode == kWipeMaskPattern) {
      mask.offset = mask.shift = 0;
      blendMode = kBlendRawOrRipple;
    } else if (WipeWork.maskMode == kWipeMaskZoom && WipeWork.zoomMask.block.data != nullptr) {
      const MaskSlotRecord& zoom = WipeWork.zoomMask;
      mask.pixels = zoom.block.As<const std::uint8_t>();
      mask.width = zoom.width;
      mask.height = zoom.height;
      mask.offset = mask.shift = 0;
      // The zoomed mask alone sets the strength here, so the alpha slot is put out of play.
      alpha = 255;
    }
  }
  const ImageBankRecord& next = ImageBank[kBankWipeNew];
  FullBlitRecord blit{};
  blit.dstPixels = DrawSurface.pixels;
  blit.dstWidth = DrawSurface.width;
  blit.dstHeight = DrawSurface.height;
  blit.srcPixels = next.Pixels();
  blit.srcWidth = next.width;
  blit.srcHeight = next.height;
  blit.originX = p.newX1;
  blit.originY = p.newY1;
  blit.destY = p.oldY1;
  blit.clipX1 = x1;
  blit.clipY1 = y1;
  blit.clipX2 = x2;
  blit.clipY2 = y2;
  blit.mask = mask;
  blit.alpha = alpha;
  blit.blendMode = blendMode;
  // The old picture and the new one over it in one pass where the blend allows; else the old
  // picture is laid down first.
  const ImageBankRecord& old = ImageBank[kBankWipeOld];
  if (FullBlitOverBase(p.oldX1, blit, old.Pixels(), old.width, old.height)) return;
  WipeDrawOld(x1, y1, x2, y2);
  FullBlit(p.oldX1, blit);
}

// Writes the inputs only; the running value does not change until WipeStartAnims or WipeAnimStart
// builds it from them.
void WipeAnimSetSlot(int slot, int start, int end, int duration) {
  WipeAnim[slot].start = start;
  WipeAnim[slot].end = end;
  WipeAnim[slot].duration = duration;
}

void WipeMaskZoomAlloc(MaskSlotRecord& image, int width, int height) {
  MaskImageAlloc(image, width, height, "VYK_MASKZOOM");
}

// Replaces the constant 255 that WipeSetupByType stored; at half the time alpha is about 127.
void WipeSetupFade() { WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, P().time); }

void WipeSetMaskReveal(int softness, int duration) {
  WipeWork.softShift = 8 - std::clamp(softness, 0, 8);
  // The start is the negative of the largest mask byte after the shift. Softness 8 gives shift 0
  // and a run from -255 to 255; softness 0 gives shift 8 and a run from -65280 to 255, which makes
  // the edge much harder.
  WipeAnimSetSlot(kWipeAnimMaskOffset, -255 * (1 << WipeWork.softShift), 255, duration);
}

void WipeReportBadType(int type) {
  char text[96];
  // "ERR: undefined display number."
  std::snprintf(text, sizeof text,
                "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x95\x5c"
                "\x8e\xa6\x94\xd4\x8d\x86\x82\xc5\x82\xb7\x81\x42(%d)",
                type);
  DebugMsgReport(text, nullptr, kDebugMsgError, kDebugMsgNoCategory);
}

}  // namespace sf
