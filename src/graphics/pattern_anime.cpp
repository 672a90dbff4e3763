/*
 * Steps an object's picture through the patterns of a G00 image or the frames of a GAN set. Both
 * families have start, rewind, step and finish functions that work through the pointers of
 * ObjAnimeTarget and share one ObjAnimeState, whose animeMode selects the behaviour. A step moves
 * the picture and leaves the delay before the next one in waitTime. One-shot modes end by handing
 * control back, asking for deletion or, for GAN, going on to a restored or queued animation. Blink
 * and mouth modes use random waits or targets and the voice hook.
 */
#include "graphics/pattern_anime.h"

#include "base/maths.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"

namespace sf {

namespace {

constexpr int kImageObject = 1;
constexpr int kHoldWait = 10;         // the eye and the mouth rest this long at their turns
constexpr int kMouthRewindWait = 80;  // a closed mouth looks again after this long

// With no voice hook installed the answer is 2, which the mouth modes treat like 0 and rewind.
int NoVoice() { return 2; }
void NoRestore(void*) {}

// A range test, so it depends on the order of the mode constants. The blink and mouth modes must
// lie outside the range, or the branches for them after this test would not be reached.
bool IsOneShotOrLoop(int mode) { return mode >= kAnimeOneShot && mode <= kAnimeOneShotRelease; }

// Gives 0 to n - 1. n must be above 0, since it is the divisor.
int Random(int n) { return static_cast<int>(GetRandom(2) % static_cast<uint32_t>(n)); }

// The open pattern + 1 the mouth aims at: n with an odd draw, else 2..n.
int DrawMouthTarget(int n) {
  // Needs n of at least 2, or Random would divide by 0. For n = 4, half the draws give 4 at once
  // and the rest spread over 2, 3 and 4, so the widest opening is the most frequent.
  if (GetRandom(2) & 1) return n;
  return Random(n - 1) + 2;
}

// One more frame or pattern; a negative counter starts at 0.
int Next(int value) { return value + 1 < 0 ? 0 : value + 1; }

// The wait is remembered because PickBlinkWait weighs the next one against it.
int NewBlinkWait(ObjAnimeState& s) {
  s.lastBlinkWait = PickBlinkWait(s.lastBlinkWait);
  return s.lastBlinkWait;
}

// The frames of the state's gan set; null when there is none.
const GanFrame* SetFrames(const ObjAnimeState& s, int ganSlot, int* count) {
  return GanFsFrames(ganSlot, s.ganSet, count);
}

}  // namespace

PatAnimHooks PatAnimEngine = {NoVoice, NoRestore};

void ResetPatAnimHooks() { PatAnimEngine = {NoVoice, NoRestore}; }

// Clears what a previous animation left, a queued one included. It leaves waitTime, waitSpeed, the
// pattern number, ganPattern, ganSet and savedGanMode alone, so the start functions set what they
// need of these afterwards.
void ResetAnimeForStart(const ObjAnimeTarget& t, int mode) {
  ObjAnimeState& s = *t.state;
  s.animeMode = mode;
  s.frameHeld = 0;
  s.ended = 0;
  s.deleteRequest = 0;
  s.endCount = 0;
  s.blinkOpening = 0;
  s.mouthState = 0;
  s.ganRestoreSaved = 0;
  s.restartRequest = 1;
  s.lastBlinkWait = -1;
  s.pendingWait = -1;
  s.ganPart = -1;
  s.queuedGanMode = -1;
  *t.ganPosX = 0;
  *t.ganPosY = 0;
  *t.ganExtra = 0;
  *t.ganTr = 255;
}

int PickBlinkWait(int previous) {
  const auto between = [](int low, int high) { return low + Random(high - low + 1); };
  // Nine times in ten the wait is ordinary, from 2000, 2500 or 3000 up to 3999.
  if (Random(10) != 0) {
    static constexpr int kLows[3] = {2000, 2500, 3000};
    return between(kLows[Random(3)], 3999);
  }
  // The rare cases look at the previous wait to avoid runs of the same kind. After a wait of 500,
  // another 500 needs a 1 in 5 draw; after one of 1000 or more it is given straight away. Long
  // waits of 3500 to 4999 come freely after 3000 or less.
  switch (Random(3)) {
    case 0:
      return previous >= 1000 || Random(5) == 0 ? 500 : between(2000, 3999);
    case 1:
      return previous >= 1000 || Random(3) == 0 ? between(1000, 1999) : between(2000, 3999);
    default:
      return previous <= 3000 || Random(3) == 0 ? between(3500, 4999) : between(2000, 3999);
  }
}

// Runs up to the last pattern and back to 0, and returns 1 once that is done. With n = 3 from
// pattern 0 the calls give 1, 2 with a hold, a turn without movement, 1, 0 with a hold, and then
// the return of 1. wait is written just at the two ends, so the caller must set the normal wait
// first.
int BlinkTurnStep(int n, int32_t* pattern, int32_t* opening, int32_t* wait) {
  int32_t& pat = *pattern;
  int over = 0;
  if (*opening == 0) {
    if (pat < n - 1) {
      if (++pat >= n - 1) {
        pat = n - 1;
        *wait = kHoldWait;
      }
    } else {
      pat = n - 1;
      *opening = 1;
    }
  } else if (pat > 0) {
    if (--pat <= 0) {
      pat = 0;
      *wait = kHoldWait;
    }
  } else {
    over = 1;
  }
  // Catches a pattern number left over from an image with more patterns.
  if (pat < 0 || pat >= n) pat = 0;
  return over;
}

// state is -1 when a target must be drawn, 0 while closing, and otherwise the target pattern + 1.
// With target 3 the pattern goes 0, 1, 2 with a hold, spends one call turning, returns through 1
// to 0 with a hold, then spends a call drawing the next target. With fewer than two patterns state
// stays at -1 and nothing moves.
void MouthOpenStep(int n, int32_t* pattern, int32_t* state, int32_t* wait) {
  int32_t& pat = *pattern;
  if (*state == -1 && n >= 2) *state = DrawMouthTarget(n);
  // Read after the draw above, so a fresh target already moves the mouth in this call.
  const int target = *state;
  if (target > 0) {
    if (pat < target - 1) {
      if (++pat >= target - 1) {
        pat = target - 1;
        *wait = kHoldWait;
      }
    } else {
      pat = target - 1;
      *state = n >= 2 ? 0 : -1;
    }
  } else if (target == 0) {
    if (pat > 0) {
      if (--pat <= 0) {
        pat = 0;
        *wait = kHoldWait;
      }
    } else {
      *state = n >= 2 ? DrawMouthTarget(n) : -1;
    }
  }
  if (pat < 0 || pat >= n) pat = 0;
}

void G00PatAnimStart(const ObjAnimeTarget& t, int objType, int g00Slot, int mode, int speed) {
  if (objType != kImageObject) return;
  if (g00Slot >= 0 && g00Slot < kG00FsSlotCount) G00FsGet(g00Slot, 1);
  ResetAnimeForStart(t, mode);
  // For these two modes finishing means rewinding, which shows pattern 0 and sets the first wait.
  // It does not use waitSpeed, so that may be stored afterwards.
  if (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap) G00PatAnimFinish(t, g00Slot);
  t.state->waitSpeed = speed;
}

void G00PatAnimRewind(const ObjAnimeTarget& t, int mode) {
  ObjAnimeState& s = *t.state;
  *t.patNo = 0;
  if (IsOneShotOrLoop(mode)) {
    s.waitTime = s.waitSpeed;
  } else if (mode == kAnimeEyeBlink) {
    s.waitTime = NewBlinkWait(s);
    s.blinkOpening = 0;
  } else if (mode == kAnimeMouthFlap) {
    s.waitTime = kMouthRewindWait;
    s.mouthState = -1;
  }
}

void G00PatAnimStep(const ObjAnimeTarget& t, int g00Slot) {
  ObjAnimeState& s = *t.state;
  int& pat = *t.patNo;
  const int n = G00FsGetPatternCount(g00Slot);
  // Without patterns a one-shot would never reach its end, so it is ended here; other modes stay
  // as they are.
  if (n <= 0) {
    if (s.animeMode == kAnimeOneShot) s.animeMode = kAnimeOwnerControl;
    return;
  }
  switch (s.animeMode) {
    case kAnimeOneShot:
    case kAnimeOneShotRelease:
      // The end is noticed one step after the last pattern appears, so that pattern gets its full
      // wait. With 3 patterns, steps one and two show 1 and 2, and the third ends the run.
      if (pat < n - 1) {
        pat = Next(pat);
        s.waitTime = s.waitSpeed;
      } else {
        pat = n - 1;
        if (s.animeMode == kAnimeOneShot) {
          s.animeMode = kAnimeOwnerControl;
        } else {
          s.deleteRequest = 1;
        }
      }
      break;
    case kAnimeLoop:
    case kAnimeOneShotRepeat:
    case kAnimeRepeat:
      pat = pat < n - 1 ? Next(pat) : 0;
      s.waitTime = s.waitSpeed;
      break;
    case kAnimeEyeBlink:
      if (n < 2) {
        G00PatAnimRewind(t, kAnimeEyeBlink);
        break;
      }
      // The normal wait goes in first because BlinkTurnStep replaces it with the hold at the
      // turns, and a rewind replaces it with a new blink wait.
      s.waitTime = s.waitSpeed;
      if (BlinkTurnStep(n, &pat, &s.blinkOpening, &s.waitTime) != 0) {
        G00PatAnimRewind(t, kAnimeEyeBlink);
      }
      break;
    case kAnimeMouthFlap: {
      s.waitTime = s.waitSpeed;
      const int mouth = PatAnimEngine.koeSyncMouth();
      // 0 and 2 close the mouth at once and 1 moves it; other answers leave the pattern where it
      // is.
      if (mouth == 0 || mouth == 2) {
        G00PatAnimRewind(t, kAnimeMouthFlap);
        break;
      }
      if (mouth == 1) MouthOpenStep(n, &pat, &s.mouthState, &s.waitTime);
      break;
    }
    default:
      break;
  }
  if ((s.animeMode == kAnimeEyeBlink || s.animeMode == kAnimeMouthFlap) && (pat < 0 || pat >= n)) {
    pat = 0;
  }
}

// Jumps to the last pattern but keeps the mode, so the next step carries out the actual ending, or
// wraps to 0 in a looping mode.
void G00PatAnimFinish(const ObjAnimeTarget& t, int g00Slot) {
  ObjAnimeState& s = *t.state;
  if (IsOneShotOrLoop(s.animeMode)) {
    const int n = G00FsGetPatternCount(g00Slot);
    if (n > 0) {
      *t.patNo = n - 1;
      s.waitTime = s.waitSpeed;
    }
  } else if (s.animeMode == kAnimeEyeBlink || s.animeMode == kAnimeMouthFlap) {
    G00PatAnimRewind(t, s.animeMode);
  }
}

void GanAnimStart(const ObjAnimeTarget& t, int objType, int ganSlot, int basePattern, int mode,
                  int set, int queue, int partSlot, int restore, int firstFrame) {
  if (objType != kImageObject) return;
  ObjAnimeState& s = *t.state;
  if (partSlot < 0 || partSlot >= kObjRepSlots) partSlot = -1;
  // Restoring needs a saved animation, and -1 means there is none.
  if (s.savedGanMode == -1) restore = 0;
  int frames = 0;
  GanFsFrames(ganSlot, set, &frames);
  // Queuing turns a running loop into a one-shot, so it plays to its last frame and GanAnimStep
  // then starts the queued set. The current frame is not disturbed.
  if (queue && IsOneShotOrLoop(s.animeMode)) {
    s.animeMode = kAnimeOneShot;
    s.queuedGanMode = mode;
    s.queuedGanSet = set;
    s.queuedGanFrame = firstFrame >= 0 && firstFrame < frames ? firstFrame : 0;
    s.queuedGanPart = partSlot;
    return;
  }
  // -1 carries on from the current frame number, falling back to 0 if the new set is too short. A
  // queued start takes -1 as 0 instead.
  if (firstFrame == -1) firstFrame = s.ganPattern;
  if (firstFrame < 0 || firstFrame >= frames) firstFrame = 0;
  // The reset must precede these assignments because it clears ganPart and ganRestoreSaved.
  ResetAnimeForStart(t, mode);
  s.ganPattern = firstFrame;
  s.ganSet = set;
  s.ganPart = partSlot;
  s.ganRestoreSaved = restore;
  GanAnimApplyFrame(t, ganSlot, basePattern);
  // Blink and mouth modes go back to frame 0 here, whatever firstFrame was.
  if (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap) GanAnimFinish(t, ganSlot, basePattern);
}

void GanAnimApplyFrame(const ObjAnimeTarget& t, int ganSlot, int basePattern) {
  ObjAnimeState& s = *t.state;
  int count = 0;
  const GanFrame* frames = SetFrames(s, ganSlot, &count);
  // A missing set or a frame number outside it leaves the object and its wait unchanged.
  if (!frames || s.ganPattern < 0 || s.ganPattern >= count) return;
  const GanFrame& f = frames[s.ganPattern];
  *t.patNo = f.pattern == -1 ? -1 : basePattern + f.pattern;
  // Position and alpha go to one part's slot when ganPart is valid, otherwise to the object's own
  // fields. The pattern, extra value and wait are shared either way.
  if (s.ganPart < 0 || s.ganPart >= kObjRepSlots) {
    *t.ganPosX = f.x;
    *t.ganPosY = f.y;
    *t.ganTr = f.alpha;
  } else {
    t.repPosX[s.ganPart] = f.x;
    t.repPosY[s.ganPart] = f.y;
    t.repTr[s.ganPart] = f.alpha;
  }
  *t.ganExtra = f.extra;
  s.waitTime = f.wait;
}

void GanAnimRewind(const ObjAnimeTarget& t, int ganSlot, int basePattern) {
  ObjAnimeState& s = *t.state;
  s.ganPattern = 0;
  GanAnimApplyFrame(t, ganSlot, basePattern);
  // Must follow GanAnimApplyFrame, which has just put the frame's own wait into waitTime.
  if (s.animeMode == kAnimeEyeBlink) s.waitTime = NewBlinkWait(s);
}

void GanAnimStep(const ObjAnimeTarget& t, int objType, int ganSlot, int basePattern) {
  ObjAnimeState& s = *t.state;
  int count = 0;
  if (!SetFrames(s, ganSlot, &count) || count <= 0) {
    s.animeMode = kAnimeOwnerControl;
    return;
  }
  const int last = count - 1;
  switch (s.animeMode) {
    case kAnimeOneShot:
      if (s.ganPattern < last) {
        // At the last frame a restore takes precedence over a queued animation, and with neither
        // the object's owner regains control.
        s.ganPattern = Next(s.ganPattern);
      } else if (s.ganRestoreSaved && s.savedGanMode != -1) {
        PatAnimEngine.restoreGanAnime(t.object);
      } else if (s.queuedGanMode == -1) {
        s.ganPattern = last;
        s.animeMode = kAnimeOwnerControl;
      } else {
        // The queued values are passed by value, so the reset inside GanAnimStart can clear the
        // queue without losing them, and the queued start happens once.
        GanAnimStart(t, objType, ganSlot, basePattern, s.queuedGanMode, s.queuedGanSet, 0,
                     s.queuedGanPart, 0, s.queuedGanFrame);
      }
      GanAnimApplyFrame(t, ganSlot, basePattern);
      break;
    case kAnimeLoop:
    case kAnimeOneShotRepeat:
    case kAnimeRepeat:
      s.ganPattern = s.ganPattern < last ? Next(s.ganPattern) : 0;
      GanAnimApplyFrame(t, ganSlot, basePattern);
      break;
    case kAnimeOneShotRelease:
      if (s.ganPattern < last) {
        s.ganPattern = Next(s.ganPattern);
      } else {
        s.ganPattern = last;
        s.deleteRequest = 1;
      }
      GanAnimApplyFrame(t, ganSlot, basePattern);
      break;
    case kAnimeEyeBlink:
      // The frames play forward once and then rewind for a new random wait, whereas the G00 blink
      // runs back through its patterns. A frame number below -1 rewinds too.
      if (s.ganPattern < last && s.ganPattern + 1 >= 0) {
        ++s.ganPattern;
        GanAnimApplyFrame(t, ganSlot, basePattern);
      } else {
        GanAnimRewind(t, ganSlot, basePattern);
      }
      break;
    case kAnimeMouthFlap: {
      const int mouth = PatAnimEngine.koeSyncMouth();
      if (mouth == 1) {
        s.ganPattern = s.ganPattern < last ? Next(s.ganPattern) : 0;
        GanAnimApplyFrame(t, ganSlot, basePattern);
      } else if (mouth == 0 || mouth == 2) {
        GanAnimRewind(t, ganSlot, basePattern);
      }
      break;
    }
    default:
      break;
  }
}

void GanAnimFinish(const ObjAnimeTarget& t, int ganSlot, int basePattern) {
  ObjAnimeState& s = *t.state;
  if (IsOneShotOrLoop(s.animeMode)) {
    int count = 0;
    if (SetFrames(s, ganSlot, &count) && count > 0) {
      s.ganPattern = count - 1;
      GanAnimApplyFrame(t, ganSlot, basePattern);
    }
  } else if (s.animeMode == kAnimeEyeBlink || s.animeMode == kAnimeMouthFlap) {
    s.ganPattern = 0;
    GanAnimApplyFrame(t, ganSlot, basePattern);
    // Replaces the wait taken from frame 0, as in GanAnimRewind.
    if (s.animeMode == kAnimeEyeBlink) s.waitTime = NewBlinkWait(s);
  }
}

}  // namespace sf
