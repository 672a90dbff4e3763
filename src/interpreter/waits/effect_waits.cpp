/*
 * Advances the running screen effect or effect wait by one frame and pops its state once it has
 * ended. The drawn effects share one path: EffectElapsed gives the time, EffectLerp or
 * ShiftFrameAt turns it into positions, and Copy or a bank operation draws into the destination
 * bank. The last frame is drawn before the pop, and a saved picture is freed only after its last
 * copy. The shake draws nothing itself but sets offsets and zoom in PresentedShakeZoom, while the
 * quake, filter and scroll waits just ask whether the thing they wait for still runs.
 */
#include "interpreter/waits/effect_waits.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "audio/movie.h"
#include "audio/sound_system.h"
#include "base/clocks.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/waits/waits.h"
#include "render/screen_filter.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/grp/timed_effects.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"

namespace sf {
namespace {

constexpr int kBankLast = 32;

// A negative duration counts as 0. Over is then true at time 0, so such an effect ends in its
// first step.
std::uint32_t Duration(std::int32_t duration) {
  return static_cast<std::uint32_t>(std::max(duration, 0));
}

bool Over(std::uint32_t t, std::int32_t duration) { return t >= Duration(duration); }

// Products of a long effect over a wide rectangle overflow 32 bits, so they are taken in 64.
std::int64_t Scaled(std::int64_t span, std::uint32_t t, std::int32_t duration) {
  // Divides by the duration, so callers must test Over first; that also rules out a duration of 0.
  // A span of 100 at time 250 of 1000 gives 25, and fractions are cut toward zero.
  return span * static_cast<std::int64_t>(t) / static_cast<std::int64_t>(Duration(duration));
}

// Each edge moves on its own, so a rectangle can travel and change size at the same time.
EffectRect LerpRect(const EffectRect& a, const EffectRect& b, std::uint32_t t, std::int32_t d) {
  return {EffectLerp(a.x1, b.x1, t, d), EffectLerp(a.y1, b.y1, t, d), EffectLerp(a.x2, b.x2, t, d),
          EffectLerp(a.y2, b.y2, t, d)};
}

// A plain copy at alpha 255, with a colour moved toward by an amount.
void Copy(int sx1, int sy1, int sx2, int sy2, int srcBank, int dx, int dy, int dstBank, int red = 0,
          int green = 0, int blue = 0, int amount = 0) {
  // A negative source bank means no picture, so callers may pass one and nothing is drawn.
  if (srcBank < 0) return;
  GrpCopy(sx1, sy1, sx2, sy2, srcBank, dx, dy, dstBank, -1, 0, 0, 0, 0, 0, 0, red, green, blue,
          amount, 255);
}

// The saved picture of a rectangle, held at the origin of its bank, put back.
void CopyBack(const EffectRect& r, int savedBank, int dstBank, int red = 0, int green = 0,
              int blue = 0, int amount = 0) {
  // Corners are inclusive: a rectangle with x from 10 to 19 is read from columns 0 to 9 of the
  // saved bank.
  Copy(0, 0, r.x2 - r.x1, r.y2 - r.y1, savedBank, r.x1, r.y1, dstBank, red, green, blue, amount);
}

// Banks above the last one do not exist and are never freed; negative ones are none.
void FreeEffectBank(int bank) {
  if (bank >= 0 && bank <= kBankLast) BankFree(bank);
}

// Both ends belong to the span and may come in either order: 10 to 19 and 19 to 10 both give 10.
// The difference is taken in 64 bits so that far-apart ends do not overflow.
int Extent(std::int32_t a, std::int32_t b) {
  return static_cast<int>(std::llabs(static_cast<std::int64_t>(b) - a) + 1);
}

// One step for both effects. With pushOld the old picture is moved out ahead of the new one;
// without it the new picture slides over whatever the destination already holds.
void StepShiftOrSlide(GrpShiftStateRecord& s, bool pushOld) {
  const std::uint32_t t = EffectElapsed(s.startTime, s.duration);
  const bool over = Over(t, s.duration);
  const ShiftFrame f = ShiftFrameAt(s, t);
  if (f.showsNew) {
    Copy(f.part.x1, f.part.y1, f.part.x2, f.part.y2, s.newBank, f.partX, f.partY, s.dstBank);
  }
  const int mx = f.enteredX, my = f.enteredY;
  const int dw = Extent(s.dst.x1, s.dst.x2), dh = Extent(s.dst.y1, s.dst.y2);
  const EffectRect& dst = s.dst;
  if (pushOld) {
    // The old picture moves out while some of it is left inside the rectangle.
    const int ow = std::min(mx, dw), oh = std::min(my, dh);
    const bool vertical = s.direction == 0 || s.direction == 1;
    // Until at least one pixel has entered on both axes neither picture is drawn and the
    // destination stays as it is. Once the new picture fills the rectangle along the direction of
    // travel, nothing of the old one is left to copy.
    const bool remains = ow >= 1 && oh >= 1 && (vertical ? oh <= dh - 1 : ow <= dw - 1);
    if (remains) {
      // The old picture gives up as many rows or columns as have entered. With a height of 100 and
      // 30 rows entered, direction 0 copies old rows 0 to 69 to 30 rows below the top, and
      // direction 1 copies rows 30 to 99 to the top.
      switch (s.direction) {
        case 0:
          Copy(0, 0, dw - 1, dh - oh - 1, s.oldBank, dst.x1, dst.y1 + oh, s.dstBank);
          break;
        case 1:
          Copy(0, oh, dw - 1, dh - 1, s.oldBank, dst.x1, dst.y1, s.dstBank);
          break;
        case 2:
          Copy(0, 0, dw - ow - 1, dh - 1, s.oldBank, dst.x1 + ow, dst.y1, s.dstBank);
          break;
        default:
          Copy(ow, 0, dw - 1, dh - 1, s.oldBank, dst.x1, dst.y1, s.dstBank);
          break;
      }
    }
  }
  if (!over) return;
  // Only the shift holds a saved old picture, so the slide must not free a bank here.
  if (pushOld) FreeEffectBank(s.oldBank);
  PopProcStateEx();
}

// The presented offsets and zoom keep their last values until written again, so a shake that ends
// without this would leave the screen displaced.
void ClearShakeOutput() {
  PresentedShakeZoom.shakeX = PresentedShakeZoom.shakeY = 0;
  PresentedShakeZoom.zoom = PresentedShakeZoom.zoomCentreX = PresentedShakeZoom.zoomCentreY = 0;
}

// Moves the shake to its next step once the current step's time has passed (one step a frame at
// most). Returns the step to show, or -1 when the pattern is done.
template <typename Pattern>
int NextShakeStep(const Pattern& pattern) {
  GrpShakeStateRecord& s = GrpShakeState;
  const int count = std::clamp(pattern.count, 0, kShakeStepCount);
  if (s.step < 0 || s.step >= count) return -1;
  const std::uint32_t inStep = static_cast<std::uint32_t>(AnimClock - s.stepStart);
  // The step changes only when more than its time has passed: a time of 50 is still shown at 50
  // and left at 51. The next step is timed from this frame, so a late frame delays the pattern
  // instead of shortening the steps that follow.
  if (static_cast<std::uint32_t>(pattern.step[s.step].time) < inStep) {
    s.stepStart = AnimClock;
    ++s.step;
  }
  return s.step < count ? s.step : -1;
}

}  // namespace

std::uint32_t EffectElapsed(std::int32_t start, std::int32_t duration) {
  // The returned time equals the duration, so Over holds at once and the caller draws its final
  // frame and cleans up through its usual path.
  if (SkipTransitions != 0) return Duration(duration);
  return static_cast<std::uint32_t>(AnimClock - start);
}

std::int32_t EffectLerp(std::int32_t a, std::int32_t b, std::uint32_t t, std::int32_t duration) {
  // Returning b here gives the exact end value and keeps a zero duration away from the division.
  // From 100 to 0, time 250 of 1000 gives 75.
  if (Over(t, duration)) return b;
  const std::int64_t span = static_cast<std::int64_t>(b) - a;
  return static_cast<std::int32_t>(a + Scaled(span, t, duration));
}

ShiftFrame ShiftFrameAt(const GrpShiftStateRecord& s, std::uint32_t t) {
  const bool over = Over(t, s.duration);
  const int sw = Extent(s.src.x1, s.src.x2), sh = Extent(s.src.y1, s.src.y2);
  const int dw = Extent(s.dst.x1, s.dst.x2), dh = Extent(s.dst.y1, s.dst.y2);
  ShiftFrame f{};
  f.enteredX = over ? sw : static_cast<int>(std::min<std::int64_t>(Scaled(sw, t, s.duration), sw));
  f.enteredY = over ? sh : static_cast<int>(std::min<std::int64_t>(Scaled(sh, t, s.duration), sh));
  const int mx = f.enteredX, my = f.enteredY;
  // The visible part is limited by what has entered, by the destination and by the source, so a
  // source larger than the destination passes through it like a film.
  const int nw = std::min({mx, dw, sw}), nh = std::min({my, dh, sh});
  f.showsNew = nw > 0 && nh > 0;
  const EffectRect& src = s.src;
  const EffectRect& dst = s.dst;
  switch (s.direction) {
    case 0:
      // The new picture comes in from the top, its bottom rows first. With source rows 0 to 199, a
      // destination 100 high and 150 rows entered, rows 50 to 149 are shown; at the end it is rows
      // 0 to 99.
      f.part = {src.x1, src.y2 - my + 1, src.x1 + dw - 1, src.y2 - my + nh};
      f.partX = dst.x1;
      f.partY = dst.y1;
      break;
    case 1:
      // Entry from the bottom, top rows first, with the part held against the lower edge. With 30
      // rows entered into a height of 100, source rows 0 to 29 land 70 rows below the top.
      f.part = {src.x1, src.y1 + my - nh, src.x1 + dw - 1, src.y1 + my - 1};
      f.partX = dst.x1;
      f.partY = dst.y1 + dh - nh;
      break;
    case 2:
      // Entry from the left, starting with the source's right-hand columns.
      f.part = {src.x2 - mx + 1, src.y1, src.x2 - mx + nw, src.y1 + dh - 1};
      f.partX = dst.x1;
      f.partY = dst.y1;
      break;
    default:
      // Entry from the right, starting with the source's left-hand columns, held against the right
      // edge.
      f.part = {src.x1 + mx - nw, src.y1, src.x1 + mx - 1, src.y1 + dh - 1};
      f.partX = dst.x1 + dw - nw;
      f.partY = dst.y1;
      break;
  }
  return f;
}

void StepGrpStretchMove() {
  const GrpStretchMoveStateRecord& s = GrpStretchMoveState;
  const std::uint32_t t = EffectElapsed(s.startTime, s.duration);
  const EffectRect src = LerpRect(s.srcStart, s.srcEnd, t, s.duration);
  const EffectRect dst = LerpRect(s.dstStart, s.dstEnd, t, s.duration);
  // Without a source bank nothing is drawn, but the time still runs and the state still ends.
  if (s.srcBank >= 0) {
    GrpStretch(src.x1, src.y1, src.x2, src.y2, s.srcBank, dst.x1, dst.y1, dst.x2, dst.y2, s.dstBank,
               255, 0);
  }
  if (Over(t, s.duration)) PopProcStateEx();
}

// Each frame starts again from the untouched saved picture, so the colour does not build up from
// frame to frame. Time 500 of 1000 gives level 127, and the last frame uses 255.
void StepGrpFade() {
  const GrpFadeStateRecord& s = GrpFadeState;
  const std::uint32_t t = EffectElapsed(s.startTime, s.duration);
  const bool over = Over(t, s.duration);
  const int level =
      over ? 255 : static_cast<int>(std::min<std::int64_t>(Scaled(255, t, s.duration), 255));
  CopyBack(s.rect, s.srcBank, s.dstBank, s.red, s.green, s.blue, level);
  if (!over) return;
  FreeEffectBank(s.srcBank);
  PopProcStateEx();
}

void StepGrpFlushOld() {
  const GrpFadeStateRecord& s = GrpFlashState;
  // Nothing is drawn while the time runs; the saved picture is put back once, at the end.
  if (!Over(EffectElapsed(s.startTime, s.duration), s.duration)) return;
  CopyBack(s.rect, s.srcBank, s.dstBank);
  FreeEffectBank(s.srcBank);
  PopProcStateEx();
}

void StepGrpBlinkOld() {
  GrpFlashRepeatStateRecord& s = GrpFlashRepeatState;
  if (SkipTransitions != 0) {
    // The picture comes back at once and the blink ends.
    s.nextPhase = kGrpBlinkRestore;
    // The decrement below takes this to -1, which is not above 0, so the restore goes straight to
    // the end.
    s.count = 0;
  } else if (!Over(static_cast<std::uint32_t>(AnimClock - s.phaseStart), s.phaseDuration)) {
    return;
  }
  if (s.nextPhase == kGrpBlinkFill) {
    if (s.dstBank >= 0) {
      GrpFill(-1, s.rect.x1, s.rect.y1, s.rect.x2, s.rect.y2, s.dstBank, 0, 0, 0, 0, 1, s.red,
              s.green, s.blue, 255, 0);
    }
    s.phaseStart = AnimClock;
    s.nextPhase = kGrpBlinkRestore;
    return;
  }
  CopyBack(s.rect, s.savedBank, s.dstBank);
  // One blink is a fill and a restore, counted at the restore. A count of 2 gives fill, restore,
  // fill, restore, and the second restore leaves 0 and ends the effect.
  --s.count;
  if (s.count > 0) {
    s.phaseStart = AnimClock;
    s.nextPhase = kGrpBlinkFill;
    return;
  }
  FreeEffectBank(s.savedBank);
  PopProcStateEx();
  // The record outlives the state, so the phase is set back for the next blink to begin with a
  // fill.
  s.nextPhase = kGrpBlinkFill;
}

void StepGrpScroll() {
  const GrpScrollStateRecord& s = GrpScrollState;
  const std::uint32_t t = EffectElapsed(s.startTime, s.duration);
  const EffectRect src = LerpRect(s.srcStart, s.srcEnd, t, s.duration);
  // The copy is unscaled, so the destination needs only its moving top left corner.
  Copy(src.x1, src.y1, src.x2, src.y2, s.srcBank, EffectLerp(s.dstStartX, s.dstEndX, t, s.duration),
       EffectLerp(s.dstStartY, s.dstEndY, t, s.duration), s.dstBank);
  if (Over(t, s.duration)) PopProcStateEx();
}

void StepGrpShift() { StepShiftOrSlide(GrpShiftState, true); }

void StepGrpSlide() { StepShiftOrSlide(GrpSlideState, false); }

void StepGrpShake() {
  GrpShakeStateRecord& s = GrpShakeState;
  // The pattern number indexes the configured tables below, so an unknown one ends the shake
  // before they are read.
  const bool known = s.pattern >= 0 && s.pattern < kShakePatternCount;
  if (SkipTransitions != 0 || !known) {
    ClearShakeOutput();
    PopProcStateEx();
    return;
  }
  if (s.kind == kGrpShakeZoom) {
    const ShakeZoomPattern& pattern = Gameexe.tables.shakeZoomPattern[s.pattern];
    const int step = NextShakeStep(pattern);
    if (step >= 0) {
      // The zoom is centred on the middle of the screen, and the centre is written with every step
      // because ClearShakeOutput zeroes it.
      PresentedShakeZoom.zoomCentreX = Gameexe.early.screenWidth >> 1;
      PresentedShakeZoom.zoomCentreY = Gameexe.early.screenHeight >> 1;
      PresentedShakeZoom.zoom = pattern.step[step].zoom;
      return;
    }
  } else {
    const ShakePattern& pattern = Gameexe.tables.shakePattern[s.pattern];
    const int step = NextShakeStep(pattern);
    if (step >= 0) {
      PresentedShakeZoom.shakeX = pattern.step[step].x;
      PresentedShakeZoom.shakeY = pattern.step[step].y;
      return;
    }
  }
  ClearShakeOutput();
  PopProcStateEx();
}

void StepEffectFlush() {
  if (ScreenFilterState.on == 0) PopProcStateEx();
}

// No key ends the wait: the scenario goes on when the shown background has reached its place.
void StepHikScroll() {
  if (HaikeiIsScrolling(0) == 0) PopProcStateEx();
}

void StepQuakeWait(int channel, int keyEnds) {
  if (keyEnds != 0 && KeyState[kKeyDecide].releasedLatch != 0) {
    // The quake is stopped before the pop, so it does not run on after the scenario continues.
    LayerQuakeEndTimed(channel);
    PopProcStateEx();
    return;
  }
  const int waiting = channel == -1 ? LayerQuakeAnyTimed() : LayerQuakeIsTimed(channel);
  if (waiting == 0) PopProcStateEx();
}

void StepFullQuakeWait(int keyEnds) {
  if (keyEnds != 0 && KeyState[kKeyDecide].releasedLatch != 0) {
    FullQuakeEndTimed();
    PopProcStateEx();
    return;
  }
  if (FullQuakeIsTimed() == 0) PopProcStateEx();
}

// A device of -1 means no movie is open. The lock covers just the closing call, and the record is
// reset last because it is what marks the movie as open.
void CloseEndedMovie() {
  if (MovieRunState.deviceId == -1 || MovieRunState.playing != 0) return;
  ClearMoviePlayCheckFile();
  {
    const std::lock_guard<std::mutex> hold(MovieLock);
    CloseMovie();
  }
  MovieRunState = {};
}

}  // namespace sf
