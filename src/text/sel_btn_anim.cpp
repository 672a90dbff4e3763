// The buttons' animations: the open and close (a fade, slides from the screen's edges, a gather
// from the first button, a stepwise reveal), started when the record's request changes or the
// windows close and reopen around a call and stepped while the interpreter waits in
// MESSWIND_ANM; and the answer to a decision, in which the other buttons fade, move toward the
// chosen one or vanish, stepped in BTNSELDESIDE_ANM.
#include <cstdint>

#include "base/clocks.h"
#include "base/maths.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

namespace {

constexpr int kClosing = 1000;
constexpr int kLastType = 8;
constexpr int kAngleEnd = 89;

// The open and close types.
enum OpenCloseType : int {
  kFade = 1,
  kFromAbove = 2,
  kFromBelow = 3,
  kFromLeft = 4,
  kFromRight = 5,
  kFromBothSides = 6,
  kGather = 7,
  kStepwise = 8,
};

// The decision types.
enum DecideType : int { kDecideFade = 1, kDecideMove = 2, kDecideHide = 3 };

bool Instant() {
  return MsgWinEngine.instantAnimations() != 0 || MsgWinAnmSuppressFlags[0] != 0 ||
         MsgWinAnmSuppressFlags[1] != 0;
}

// A negative time runs for its magnitude, in the durations and in the delays alike.
int Magnitude(int ms) { return ms == INT32_MIN ? INT32_MAX : ms < 0 ? -ms : ms; }

bool Ended(const AnimValue& value) { return value.elapsed >= value.duration; }

void AnimateLinear(AnimValue& value, int from, int to, int ms) {
  AnimValueSet(value, from, to, kAnimOnAnimClock, ms, 0, kAnimLinear);
}

void StartAngles(SelBtnButton& button, int ms) {
  AnimateLinear(button.angleX, 0, kAngleEnd, ms);
  AnimateLinear(button.angleY, 0, kAngleEnd, ms);
}

// The alpha and both angles stepped; the offset follows the angles along a sine.
void StepMove(SelBtnButton& button) {
  AnimValueStep(button.alphaAnim);
  AnimValueStep(button.angleX);
  AnimValueStep(button.angleY);
  button.alpha = button.alphaAnim.current;
  button.dx = StepTowardBySine(button.angleX.current, button.startX, button.targetX);
  button.dy = StepTowardBySine(button.angleY.current, button.startY, button.targetY);
}

// The direction each type slides a slot in: 2 up, 3 down, 4 left, 5 right; both-sides slides
// even slots from the left and odd ones from the right.
int SlideDirection(int type, int slot) {
  if (type == kFromBothSides) return slot % 2 == 0 ? kFromLeft : kFromRight;
  return type;
}

// The step between two delays, and whether they are given from the last slot backwards.
void DelayOrder(int type, int opening, int ms, int* step, bool* backwards) {
  *step = type == kFromAbove || type == kFromBelow  ? ms / 4
          : type == kFromLeft || type == kFromRight ? ms / 5
                                                    : ms / 8;
  *backwards = (type == kFromAbove && opening != 0) || (type == kFromBelow && opening == 0);
}

// Slides and the stepwise reveal: each present button waits for its delay.
void StartDelayed(SelBtnRecord& record, int opening, int type, int ms) {
  int step = 0;
  bool backwards = false;
  DelayOrder(type, opening, ms, &step, &backwards);
  int delay = 0;
  for (int i = 0; i < kSelBtnSlots; ++i) {
    const int slot = backwards ? kSelBtnSlots - 1 - i : i;
    SelBtnButton& button = record.buttons[slot];
    if (button.number == -1) continue;
    button.delay = delay;
    delay += step;
    button.started = 0;
    if (type == kStepwise) {
      if (opening != 0) button.present = 0;
      continue;
    }
    button.duration = ms;
    if (opening != 0) button.alpha = 0;
    int dx = 0, dy = 0;
    GetSelBtnSlideOffset(button, SlideDirection(type, slot), &dx, &dy);
    SetSelBtnSlideOffset(button, dx, dy, opening);
  }
}

void StartOpenCloseOf(SelBtnRecord& record, int opening, int type, int ms) {
  const SelBtnButton& first = record.buttons[0];
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1) continue;
    if (type == kFade || type == kGather) {
      if (opening != 0) button.alpha = 0;
      AnimateLinear(button.alphaAnim, button.alpha, opening != 0 ? 255 : 0, ms);
    }
    if (type == kGather) {
      StartAngles(button, ms);
      const int dx = first.x - button.x, dy = first.y - button.y;
      SetSelBtnSlideOffset(button, dx, dy, opening);
    }
  }
  if (type != kFade && type != kGather) StartDelayed(record, opening, type, ms);
}

// One present button of a slide or the gather: 1 when its part has ended.
bool StepMoving(SelBtnButton& button, int opening, std::uint32_t elapsed) {
  if (button.started != 0) {
    StepMove(button);
    return Ended(button.alphaAnim);
  }
  if (static_cast<std::int64_t>(button.delay) > elapsed) return false;
  // Begun as if exactly at its delay.
  const int ms = Magnitude(button.duration);
  AnimateLinear(button.alphaAnim, button.alpha, opening != 0 ? 255 : 0, ms);
  StartAngles(button, ms);
  const std::int32_t stamp = AnimClock - static_cast<std::int32_t>(elapsed - button.delay);
  button.alphaAnim.stamp = button.angleX.stamp = button.angleY.stamp = stamp;
  button.started = 1;
  return false;
}

// One step of a running open or close; 1 while it runs.
int StepTypes(SelBtnRecord& record, int type, int opening) {
  const std::uint32_t elapsed = static_cast<std::uint32_t>(AnimClock - record.animStart);
  bool done = true;
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1) continue;
    if (type == kFade) {
      AnimValueStep(button.alphaAnim);
      button.alpha = button.alphaAnim.current;
      if (!Ended(button.alphaAnim)) done = false;
    } else if (type == kStepwise) {
      if (button.started != 0) continue;
      done = false;
      if (static_cast<std::int64_t>(button.delay) <= elapsed) {
        button.started = 1;
        button.present = opening;
      }
    } else if (!StepMoving(button, opening, elapsed)) {
      done = false;
    }
  }
  return done ? 0 : 1;
}

// Every button as an open or a close leaves it.
void FinishOpenClose(SelBtnRecord& record, int opening) {
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1) continue;
    button.present = opening;
    button.alpha = 255;
    button.dx = button.dy = button.startX = button.startY = button.targetX = button.targetY = 0;
  }
  record.animType = -1;
  if (record.freeAfterClose != 0) {
    FreeSelBtnRecord(record);
    HideSelCursor();
  }
}

// Every button with a number shown whole and begun, the empty slots not shown.
void BeginAnimation(SelBtnRecord& record, int type) {
  record.animStart = AnimClock;
  record.animType = type;
  for (SelBtnButton& button : record.buttons) {
    button.present = button.number != -1 ? 1 : 0;
    if (button.number == -1) continue;
    button.alpha = 255;
    button.started = 1;
  }
}

// The decided button's slot, else slot 0.
const SelBtnButton& DecidedButton(const SelBtnRecord& record) {
  const int slot = FindSelBtnSlot(record.decidedNumber);
  return record.buttons[slot >= 0 ? slot : 0];
}

}  // namespace

void GetSelBtnSlideOffset(const SelBtnButton& button, int type, int* dx, int* dy) {
  const int screenW = Gameexe.early.screenWidth, screenH = Gameexe.early.screenHeight;
  const int* r = button.rect;
  *dx = *dy = 0;
  switch (type) {
    case kFromAbove:
      *dy = -r[3];
      break;
    case kFromBelow:
      *dy = r[1] >= screenH ? 0 : screenH - r[1];
      break;
    case kFromLeft:
      *dx = -r[2];
      break;
    case kFromRight:
      *dx = r[0] >= screenW ? 0 : screenW - r[0];
      break;
    default:
      break;
  }
}

void SetSelBtnSlideOffset(SelBtnButton& button, int dx, int dy, int opening) {
  if (opening != 0) {
    button.dx = button.startX = dx;
    button.dy = button.startY = dy;
    button.targetX = button.targetY = 0;
    return;
  }
  button.startX = button.dx;
  button.startY = button.dy;
  button.targetX = dx;
  button.targetY = dy;
}

int UpdateSelBtnOpenClose() {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || record.openRequested == record.openShown) return 0;
  int type = -1, ms = 0;
  if (!Instant()) {
    const SelBtnAnim& anim =
        Gameexe.choices.selBtn[record.set]
            .anims[record.openRequested != 0 ? kSelBtnOpenAnm : kSelBtnCloseAnm];
    type = anim.values[0];
    ms = anim.values[1];
  }
  StartSelBtnOpenCloseAnime(ms, record.openRequested, type);
  record.openShown = record.openRequested;
  return 1;
}

void StartSelBtnOpenCloseAnime(int ms, int opening, int type) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return;
  opening = opening != 0 ? 1 : 0;
  // After a decision the buttons only fade out, or go at once.
  if (record.decided != 0) type = type == 0 || type == kStepwise || type == -1 ? -1 : kFade;
  BeginAnimation(record, type);
  if (MsgWinEngine.textSkip() != 0 || type < 1 || type > kLastType) {
    record.animType = opening != 0 ? 0 : kClosing;
    return;
  }
  StartOpenCloseOf(record, opening, type, Magnitude(ms));
  if (opening == 0) record.animType += kClosing;
}

int StepSelBtnOpenCloseAnime(int finish) {
  SelBtnRecord& record = SelBtnLive;
  const int opening = record.animType < kClosing ? 1 : 0;
  const int type = opening != 0 ? record.animType : record.animType - kClosing;
  if (finish != 0) {
    RequestFullRedraw();
  } else if (type >= 1 && type <= kLastType && StepTypes(record, type, opening) != 0) {
    return 1;
  }
  FinishOpenClose(record, opening);
  return 0;
}

int CloseSelBtnWithWindows(int ms, int kind) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || record.openShown == 0) return 0;
  StartSelBtnOpenCloseAnime(ms, 0, kind);
  record.openRequested = record.openShown = 0;
  return 1;
}

int ReopenSelBtnWithWindows(int ms, int kind) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return 0;
  StartSelBtnOpenCloseAnime(ms, 1, kind);
  record.openRequested = record.openShown = 1;
  return 1;
}

int SelBtnHasDecideAnime() {
  const int set = SelBtnLive.set;
  return set >= 0 && Gameexe.choices.selBtn[set].anims[kSelBtnSelectAnm].values[0] != 0 ? 1 : 0;
}

void StartSelBtnDecideAnime(int type, int ms) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || type == 0) return;
  record.decided = 1;
  BeginAnimation(record, type);
  if (MsgWinEngine.textSkip() != 0) {
    record.animType = 0;
    return;
  }
  ms = Magnitude(ms);
  const SelBtnButton& decided = DecidedButton(record);
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1 || button.number == record.decidedNumber) continue;
    if (type == kDecideFade || type == kDecideMove) {
      AnimateLinear(button.alphaAnim, button.alpha, 0, ms);
    }
    if (type == kDecideMove) {
      button.startX = button.dx;
      button.startY = button.dy;
      button.targetX = decided.x - button.x;
      button.targetY = decided.y - button.y;
      StartAngles(button, ms);
    } else if (type == kDecideHide) {
      button.visible = 0;
    } else if (type != kDecideFade) {
      record.animType = 0;
    }
  }
}

int StepSelBtnDecideAnime(int finish) {
  SelBtnRecord& record = SelBtnLive;
  bool running = false;
  if (finish != 0) {
    RequestFullRedraw();
  } else if (record.animType == kDecideFade || record.animType == kDecideMove) {
    for (SelBtnButton& button : record.buttons) {
      if (button.number == -1 || button.number == record.decidedNumber) continue;
      if (record.animType == kDecideMove) {
        StepMove(button);
      } else {
        AnimValueStep(button.alphaAnim);
        button.alpha = button.alphaAnim.current;
      }
      if (Ended(button.alphaAnim)) {
        button.visible = 0;
      } else {
        running = true;
      }
    }
  }
  if (running) return 1;
  record.animType = -1;
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1 || button.number == record.decidedNumber) continue;
    button.visible = 0;
    button.alpha = 255;
    button.dx = button.dy = button.startX = button.startY = button.targetX = button.targetY = 0;
  }
  return 0;
}

}  // namespace sf
