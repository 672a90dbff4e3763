// The windows' open and close animations: a window whose requested state differs from the one it
// reached is opened or closed by a fade, a slide from a screen edge or a zoom, while the
// interpreter waits in MESSWIND_ANM.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/anim_value.h"
#include "base/maths.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

namespace {

// Added to the kind while a window closes, so anmKind 1003 is a close of kind 3. The remainder by
// 1000 gives the kind back, and -1 stands for no animation.
constexpr int kClosing = 1000;
constexpr int kLastKind = 16;
constexpr int kCallAnimMs = 150;

// The zoom start of an open (and end of a close) of kinds 9 to 16: x, y.
constexpr int kZoomTable[8][2] = {{384, 384},   {64, -128}, {384, 0}, {-128, 64},
                                  {-128, -128}, {-128, 0},  {0, 384}, {0, -128}};

// The animation wait was entered by a close-all, a saved close or a reopen: it also waits for the
// system buttons' fade.
int AnmWaitsForSysBtns = 0;
// Tells whether StepMsgWinOpenClose started the current wait. DrawMsgWinGlyphs reads it through
// MsgWinAnmFromFrameStep to hold back the text of windows without a frame set.
int AnmFromFrameStep = 0;

// Kinds 2 to 5 name their edge, and 6 to 8 let ComputeSlideOffset choose one. Kind 1 is neither
// slide nor zoom and only fades.
bool SlideKind(int kind) { return kind >= 2 && kind <= 8; }
bool ZoomKind(int kind) { return kind >= 9 && kind <= kLastKind; }

bool Ended(const AnimValue& value) { return value.elapsed >= value.duration; }

// Clears AnmFromFrameStep, so a caller that wants it set must do so after this call.
void EnterAnmState(int opened, int waitsForSysBtns) {
  AnmWaitsForSysBtns = waitsForSysBtns;
  AnmFromFrameStep = 0;
  MsgWinEngine.enterAnmState(opened, waitsForSysBtns);
}

// Puts a window in its end state. The direction is read from anmKind before that is reset. The
// alpha returns to 255 even after a close, since show alone then keeps the window hidden.
void FinishAnim(MsgWinWork& work) {
  const bool closing = work.anmKind >= kClosing;
  work.wakuDisp.show = closing ? 0 : 1;
  for (AnimValue& value : work.anmValues) value = {};
  work.slide[0] = work.slide[1] = 0;
  work.anmKind = -1;
  work.wakuDisp.alpha = 255;
  ++work.wakuDisp.changeCount;
  WakeMsgWin(work);
}

// The whole screen is marked because a zoomed window can reach far outside its frame rectangle.
// The corners are inclusive, hence the -1.
void RequestLayerRedraw() {
  RedrawMarkRect(0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1);
}

}  // namespace

// Gives the offset of the off-screen end of a slide. With y 300, height 100 and a screen height of
// 480, up is 399 and down is 180, so kind 6 goes down by 180. On a tie kind 6 goes down and kind 7
// right.
void ComputeSlideOffset(const MsgWinWork& work, int kind, int* dx, int* dy) {
  const MsgWinRectXYWH& r = work.layout.frame.outer;
  const int screenW = Gameexe.early.screenWidth, screenH = Gameexe.early.screenHeight;
  const int up = r.y + r.h - 1, down = r.y >= screenH ? 0 : screenH - r.y;
  const int left = r.x + r.w - 1, right = r.x >= screenW ? 0 : screenW - r.x;
  if (kind == 6) kind = up >= down ? 3 : 2;
  if (kind == 7) kind = left >= right ? 5 : 4;
  if (kind == 8) {
    // The shortest travel: up against down first, then against left and right.
    int best = up <= down ? 2 : 3;
    int travel = std::min(up, down);
    if (left < travel) {
      best = 4;
      travel = left;
    }
    // A tie keeps the earlier choice, and travel needs no update because this is the last
    // comparison.
    if (right < travel) best = 5;
    kind = best;
  }
  *dx = kind == 4 ? -left : kind == 5 ? right : 0;
  *dy = kind == 2 ? -up : kind == 3 ? down : 0;
}

// Sets up an animation without advancing it. Returns 0 when one was started and 255 when the
// window number is out of range or there is nothing to play. The fields shown and requested are
// left to the caller.
int AnimateMsgWinOpenClose(int ms, int window, int open, int kind) {
  if (window < 0 || window >= kMsgWinCount) return 255;
  MsgWinWork& work = MsgWinWorks[window];
  // A negative time runs for its magnitude.
  const std::int32_t duration =
      ms == INT32_MIN ? INT32_MAX : static_cast<std::int32_t>(ms < 0 ? -ms : ms);
  work.anmKind = kind;
  work.wakuDisp.alpha = 255;
  // SetMsgWinZoomMapping reads these two for every kind, so a fade or slide that interrupts a zoom
  // would otherwise be drawn stretched.
  work.anmValues[kMsgWinAnmZoomX] = work.anmValues[kMsgWinAnmZoomY] = {};
  WakeMsgWin(work);
  if (MsgWinEngine.noFadeSkip() != 0 || kind < 1 || kind > kLastKind) {
    // Both values leave remainder 0, which is no playable kind, so the next StepMsgWinAnim
    // finishes the window at once and still knows whether it opens or closes.
    work.anmKind = open != 0 ? 0 : kClosing;
    return 255;
  }
  int slideX = 0, slideY = 0;
  if (SlideKind(kind)) ComputeSlideOffset(work, kind, &slideX, &slideY);
  const int* zoom = ZoomKind(kind) ? kZoomTable[kind - 9] : nullptr;
  if (open != 0) {
    // An opening window has to count as shown from the start to be drawn at all, so it begins
    // fully transparent. A closing one keeps show until FinishAnim.
    work.wakuDisp.show = 1;
    work.wakuDisp.alpha = 0;
    // The fade runs beneath slides and zooms too, and its end is the end of the whole animation.
    AnimValueSet(work.anmTime, 0, 255, kAnimOnAnimClock, duration, 0, kAnimLinear);
    if (SlideKind(kind)) {
      // The angle rises for opens and closes alike; the direction lies in slideFrom and slideTo.
      AnimValueSet(work.anmValues[kMsgWinAnmAngle], 0, 89, kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
      work.slideFrom[0] = slideX;
      work.slideFrom[1] = slideY;
      work.slideTo[0] = work.slideTo[1] = 0;
    }
    if (zoom != nullptr) {
      AnimValueSet(work.anmValues[kMsgWinAnmZoomX], zoom[0], 0, kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
      AnimValueSet(work.anmValues[kMsgWinAnmZoomY], zoom[1], 0, kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
    }
  } else {
    AnimValueSet(work.anmTime, 255, 0, kAnimOnAnimClock, duration, 0, kAnimLinear);
    if (SlideKind(kind)) {
      AnimValueSet(work.anmValues[kMsgWinAnmAngle], 0, 89, kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
      work.slideFrom[0] = work.slideFrom[1] = 0;
      work.slideTo[0] = slideX;
      work.slideTo[1] = slideY;
    }
    if (zoom != nullptr) {
      AnimValueSet(work.anmValues[kMsgWinAnmZoomX], 0, zoom[0], kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
      AnimValueSet(work.anmValues[kMsgWinAnmZoomY], 0, zoom[1], kAnimOnAnimClock, duration, 0,
                   kAnimLinear);
    }
    work.anmKind += kClosing;
  }
  work.slide[0] = work.slideFrom[0];
  work.slide[1] = work.slideFrom[1];
  ++work.wakuDisp.changeCount;
  return 0;
}

// Returns 1 while the animation goes on, and 0 when there was none or it has just ended. A nonzero
// finish jumps straight to the end state.
int StepMsgWinAnim(MsgWinWork& work, int finish) {
  if (work.anmKind == -1) return 0;
  const int kind = work.anmKind % kClosing;
  if (finish != 0 || kind < 1 || kind > kLastKind) {
    if (ZoomKind(kind)) RequestLayerRedraw();
    FinishAnim(work);
    return 0;
  }
  AnimValueStep(work.anmTime);
  work.wakuDisp.alpha = static_cast<std::uint8_t>(std::clamp(work.anmTime.current, 0, 255));
  ++work.wakuDisp.changeCount;
  WakeMsgWin(work);
  bool running = !Ended(work.anmTime);
  if (SlideKind(kind)) {
    AnimValue& angle = work.anmValues[kMsgWinAnmAngle];
    AnimValueStep(angle);
    for (int axis = 0; axis < 2; ++axis) {
      // Both axes use the same angle, so the window travels in a straight line.
      work.slide[axis] = StepTowardBySine(angle.current, work.slideFrom[axis], work.slideTo[axis]);
    }
  }
  if (ZoomKind(kind)) {
    // Kinds 15 and 16 have x 0 in kZoomTable, and kinds 11 and 14 have y 0. Such a value runs from
    // 0 to 0 and needs no step.
    const bool stepX = kind != 15 && kind != 16;
    const bool stepY = kind != 11 && kind != 14;
    if (stepX) AnimValueStep(work.anmValues[kMsgWinAnmZoomX]);
    if (stepY) AnimValueStep(work.anmValues[kMsgWinAnmZoomY]);
    if (!running) RequestLayerRedraw();
  }
  if (running) return 1;
  FinishAnim(work);
  return 0;
}

// Starts the animations of windows whose request changed; StepMsgWinAnimState advances them.
// Returns 1 when the wait was entered or a window is still being cleared.
int StepMsgWinOpenClose() {
  bool changed = false, opened = false;
  const bool instant = MsgWinEngine.instantAnimations() != 0 || MsgWinAnmSuppressFlags[0] != 0 ||
                       MsgWinAnmSuppressFlags[1] != 0;
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinWork& work = MsgWinWorks[window];
    if (work.requested == work.shown) continue;
    const MsgWinState& state = MsgWinStates[window];
    int ms = 0, kind = -1;
    // Without an animation the kind stays -1. The wait is entered all the same, and its first step
    // finishes the window.
    if (state.anmUse != 0 && !instant) {
      ms = work.requested != 0 ? state.openAnmTime : state.closeAnmTime;
      kind = work.requested != 0 ? state.openAnmMod : state.closeAnmMod;
    }
    AnimateMsgWinOpenClose(ms, window, work.requested, kind);
    // Set at the start of the animation, so the next call does not start it again. The note must
    // follow, as it reads the new value.
    work.shown = work.requested;
    NoteMsgWinTransition(work);
    changed = true;
    if (work.requested != 0) opened = true;
  }
  if (UpdateSelBtnOpenClose() != 0) changed = true;
  if (changed) {
    EnterAnmState(opened ? 1 : 0, 0);
    // Must come after EnterAnmState, which clears it.
    AnmFromFrameStep = 1;
    return 1;
  }
  for (const MsgWinWork& work : MsgWinWorks) {
    if (work.clearState != 0) return 1;
  }
  MsgWinAnmSuppressFlags[0] = 0;
  return 0;
}

// One step of the wait. Every animated window is stepped even when an earlier one is still
// running, and the state is left only when windows, selection buttons and, if asked for, system
// buttons are done.
void StepMsgWinAnimState() {
  const int finish = MsgWinEngine.skipKeyHeld();
  bool running = false;
  for (MsgWinWork& work : MsgWinWorks) {
    if (work.anmKind != -1 && StepMsgWinAnim(work, finish) != 0) running = true;
  }
  if (SelBtnLive.animType != -1 && StepSelBtnOpenCloseAnime(finish) != 0) running = true;
  if (running) return;
  if (AnmWaitsForSysBtns != 0 && MsgWinEngine.sysBtnFading() != 0) return;
  AnmWaitsForSysBtns = 0;
  AnmFromFrameStep = 0;
  MsgWinEngine.releaseLastSelList();
  InvalidateUnframedMsgWins();
  // The next character waits one frame more, and its speed schedule starts then.
  MsgWinOpenWait = 1;
  MsgWinEngine.leaveAnmState();
}

int MsgWinAnmFromFrameStep() { return AnmFromFrameStep; }

namespace {

// Bit w set while window w is in transition: the main loop asks at every step, and a scan of the
// 64 records there cost a fifth of the step.
std::uint64_t msgWinsInTransition = 0;
// A window number of 64 or more would shift a 64-bit value by its full width, which is undefined.
static_assert(kMsgWinCount <= 64);

// A running animation alone does not count, because shown already equals requested once it has
// started.
bool InTransition(const MsgWinWork& work) {
  return work.shown != work.requested || work.clearState != 0;
}

}  // namespace

// To be called after each change of shown, requested or clearState. The record must be the element
// of MsgWinWorks itself, since its address gives the window number.
void NoteMsgWinTransition(const MsgWinWork& work) {
  const std::uint64_t bit = std::uint64_t{1} << (&work - MsgWinWorks);
  msgWinsInTransition = InTransition(work) ? msgWinsInTransition | bit : msgWinsInTransition & ~bit;
}

int IsMsgWinAnimating() {
#ifndef NDEBUG
  // A writer that skipped NoteMsgWinTransition would leave the text waiting for ever or printing
  // into a window that is still opening.
  for (const MsgWinWork& work : MsgWinWorks) {
    if (InTransition(work) != ((msgWinsInTransition >> (&work - MsgWinWorks) & 1) != 0)) {
      std::fprintf(stderr, "sunfable: message window %d changed its transition unnoted\n",
                   static_cast<int>(&work - MsgWinWorks));
      std::abort();
    }
  }
#endif
  if (msgWinsInTransition != 0) return 1;
  return IsSelBtnAnimating();
}

void ShowUsedMsgWinsAtOnce() {
  for (MsgWinWork& work : MsgWinWorks) {
    if (work.used == 0 || work.clearState != 0) continue;
    // A window the backlog's page closed, or one still animating, stands open now.
    if (work.wakuDisp.show == 0 || work.anmKind != -1) {
      // A pending close would make FinishAnim hide the window; kind 0 makes it end as an open.
      work.anmKind = 0;
      FinishAnim(work);
    }
    work.shown = work.requested = 1;
    NoteMsgWinTransition(work);
    work.msgStore.snapshot.open = 1;
  }
}

void CloseAllMsgWins(int kind) {
  MsgWinEngine.sysBtnStartOpenClose(0, kind);
  bool started = false;
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinWork& work = MsgWinWorks[window];
    if (work.shown != 1) continue;
    AnimateMsgWinOpenClose(kCallAnimMs, window, 0, kind);
    // Setting both keeps StepMsgWinOpenClose from seeing a difference and starting a second
    // animation.
    work.shown = work.requested = 0;
    NoteMsgWinTransition(work);
    started = true;
  }
  if (CloseSelBtnWithWindows(kCallAnimMs, kind) != 0) started = true;
  if (started) EnterAnmState(0, 1);
}

// Works like CloseAllMsgWins but picks the windows by their call slot, not by whether they are
// shown now.
void CloseSavedMsgWins(int kind) {
  MsgWinEngine.sysBtnStartOpenClose(0, kind);
  bool started = false;
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (MsgWinCallSlotShown(window) == 0) continue;
    MsgWinWork& work = MsgWinWorks[window];
    AnimateMsgWinOpenClose(kCallAnimMs, window, 0, kind);
    work.shown = work.requested = 0;
    NoteMsgWinTransition(work);
    started = true;
  }
  if (CloseSelBtnWithWindows(kCallAnimMs, kind) != 0) started = true;
  if (started) EnterAnmState(0, 1);
}

void ReopenSavedMsgWins(int kind) {
  MsgWinEngine.sysBtnStartOpenClose(1, kind);
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (MsgWinCallSlotShown(window) == 0) continue;
    MsgWinWork& work = MsgWinWorks[window];
    AnimateMsgWinOpenClose(kCallAnimMs, window, 1, kind);
    work.shown = work.requested = 1;
    NoteMsgWinTransition(work);
  }
  ReopenSelBtnWithWindows(kCallAnimMs, kind);
  // Entered even when no window was reopened, so the fade of the system buttons is still waited
  // for.
  EnterAnmState(0, 1);
}

}  // namespace sf
