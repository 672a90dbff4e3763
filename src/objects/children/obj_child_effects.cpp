/*
 * Passes effect requests for children down to the effect and event routines of objects, which work
 * on the record held inside each child. The functions taking a child record do the forwarding;
 * those taking parent, side and child numbers first find the record, for one child, a range or the
 * whole table. Asking and finishing over a range go through QueryRange, which refuses a bad range
 * quietly, while arming and stopping channels over a range go through ForObjChildRange. The text
 * layout release differs from the rest, as it works on the child's text and disp instead of its
 * effects.
 */
#include "objects/children/obj_child_effects.h"

#include <utility>

#include "objects/children/obj_children.h"
#include "objects/obj_effects.h"
#include "objects/obj_text.h"

namespace sf {
namespace {

// The children of a range in either order; null, without a report, when the range does not lie
// among the children of a parent that has them (a bad parent or none is reported).
ObjChildRecord* QueryRange(int parent, int side, int* child1, int* child2) {
  // The swap is made through the pointers, so the caller's own loop from child1 to child2 also
  // runs upwards afterwards.
  if (*child1 > *child2) std::swap(*child1, *child2);
  ObjChildTable* table = GetObjChildTable(parent, side);
  // With the ends in order, testing the lower one against 0 and the upper one against the count
  // covers the whole range. With 5 children, 4 and 2 become 2..4 and pass, while 3..5 is refused
  // because 5 is not below 5. An empty table refuses whatever range is given.
  if (!table || *child1 < 0 || *child2 >= table->count) return nullptr;
  return ObjChildren(*table);
}

}  // namespace

// The answer of CheckObjRecEvent is handed on unchanged, so a caller at this level sees its value
// and not just 0 or 1.
int CheckChildRecEvent(const ObjChildRecord* child, int code, int sub) {
  return CheckObjRecEvent(&child->record, code, sub);
}
// The counterpart of CheckChildRecEvent: the same code and sub that are asked about there choose
// here what is ended.
void FinishChildRecEvent(ObjChildRecord* child, int code, int sub, int speed) {
  FinishObjRecEvent(&child->record, code, sub, speed);
}
// The channel tests look straight into the record's effects and skip the event codes, for callers
// that already know which group and channel they want.
int IsChildWaveChannelBusy(const ObjChildRecord* child, int channel) {
  return IsWaveChannelBusy(&child->record.effects, channel);
}
int IsChildFlashChannelBusy(const ObjChildRecord* child, int channel) {
  return IsFlashChannelBusy(&child->record.effects, channel);
}
int IsChildColWaveChannelBusy(const ObjChildRecord* child, int channel) {
  return IsColWaveChannelBusy(&child->record.effects, channel);
}
int IsChildCycleChannelBusy(const ObjChildRecord* child, int channel) {
  return IsCycleChannelBusy(&child->record.effects, channel);
}
// The blink has no channel number at child level, so a fixed 0 fills that argument;
// FinishChildTrBlink passes the same 0, and the two must agree.
int IsChildTrBlinkBusy(const ObjChildRecord* child) {
  return IsTrBlinkBusy(&child->record.effects, 0);
}
// Each finishing function takes the same channel number as its busy test above, with speed handed
// on as it came.
void FinishChildWaveChannel(ObjChildRecord* child, int channel, int speed) {
  FinishWaveChannel(&child->record.effects, channel, speed);
}
void FinishChildFlashChannel(ObjChildRecord* child, int channel, int speed) {
  FinishFlashChannel(&child->record.effects, channel, speed);
}
void FinishChildColWaveChannel(ObjChildRecord* child, int channel, int speed) {
  FinishColWaveChannel(&child->record.effects, channel, speed);
}
void FinishChildCycleChannel(ObjChildRecord* child, int channel, int speed) {
  FinishCycleChannel(&child->record.effects, channel, speed);
}
void FinishChildTrBlink(ObjChildRecord* child, int speed) {
  FinishTrBlink(&child->record.effects, 0, speed);
}

// A child that cannot be found counts as not busy, so a script waiting for the end of an effect
// does not hang on a wrong number.
int ObjChildCheckEvent(int parent, int side, int child, int code, int sub) {
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  return c ? CheckChildRecEvent(c, code, sub) : 0;
}

// Stops at the first busy child, so the answer says that something in the range still runs but not
// which child it is.
int ObjChildCheckEventRange(int parent, int side, int child1, int child2, int code, int sub) {
  const ObjChildRecord* children = QueryRange(parent, side, &child1, &child2);
  // A null from QueryRange ends the loop before its first round, and the function then answers 0
  // as if nothing were running.
  for (int i = child1; children && i <= child2; ++i) {
    // Any nonzero answer is turned into a plain 1 here, whereas ObjChildCheckEvent returns the
    // answer itself.
    if (CheckChildRecEvent(&children[i], code, sub)) return 1;
  }
  return 0;
}

// Goes over the table directly instead of through QueryRange, because a parent with an empty table
// is a normal case here: the loop does not run and the answer is 0.
int ObjChildCheckEventAll(int parent, int side, int code, int sub) {
  const ObjChildTable* table = GetObjChildTable(parent, side);
  if (!table) return 0;
  const ObjChildRecord* children = ObjChildren(*table);
  for (int i = 0; i < table->count; ++i) {
    if (CheckChildRecEvent(&children[i], code, sub)) return 1;
  }
  return 0;
}

// The lambda runs the record-level function on the child that ForObjChild finds, so the lookup of
// the child stays in one place.
void ObjChildFinishEvent(int parent, int side, int child, int code, int sub, int speed) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { FinishChildRecEvent(c, code, sub, speed); });
}

void ObjChildFinishEventRange(int parent, int side, int child1, int child2, int code, int sub,
                              int speed) {
  // The same quiet range rule as in ObjChildCheckEventRange, so a range that can be asked about
  // can also be finished, and a refused one changes no child.
  ObjChildRecord* children = QueryRange(parent, side, &child1, &child2);
  for (int i = child1; children && i <= child2; ++i) {
    FinishChildRecEvent(&children[i], code, sub, speed);
  }
}

// No range is checked here, since ForEachObjChild supplies the children itself.
void ObjChildFinishEventAll(int parent, int side, int code, int sub, int speed) {
  ForEachObjChild(parent, side,
                  [&](ObjChildRecord* c) { FinishChildRecEvent(c, code, sub, speed); });
}

// Both text and disp are handed over, because the release concerns the laid-out text and the
// child's display side together. The text style setter of the children calls this too.
void ReleaseChildTextLayout(ObjChildRecord* child) {
  ReleaseTextLayout(&child->text, &child->disp);
}

void ObjChildReleaseTextLayout(int parent, int side, int child) {
  // The record-level function already has the form ForObjChild expects, so it is passed directly
  // without a lambda.
  ForObjChild(parent, side, child, ReleaseChildTextLayout);
}

void ObjChildSetWave(int parent, int side, int child, int channel, int period, int delay,
                     int amplitudeX, int amplitudeY, int repeatCount, int waveType, int waveShape) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetWaveChannel(&c->record.effects, channel, period, delay, amplitudeX, amplitudeY, repeatCount,
                   waveType, waveShape);
  });
}
// The children of the range get identical values, delay included. A wave that travels from child
// to child therefore needs separate ObjChildSetWave calls with growing delays.
void ObjChildSetWaveRange(int parent, int side, int child1, int child2, int channel, int period,
                          int delay, int amplitudeX, int amplitudeY, int repeatCount, int waveType,
                          int waveShape) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetWaveChannel(&c->record.effects, channel, period, delay, amplitudeX, amplitudeY, repeatCount,
                   waveType, waveShape);
  });
}
// The colour and timing go into one flash channel of the child's effects; the other channels are
// not named in the call.
void ObjChildSetFlash(int parent, int side, int child, int channel, int halfPeriod, int delay,
                      int r, int g, int b, int pulseCount, int fadeOut, int randomMode) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetFlashChannel(&c->record.effects, channel, halfPeriod, delay, r, g, b, pulseCount, fadeOut,
                    randomMode);
  });
}
void ObjChildSetFlashRange(int parent, int side, int child1, int child2, int channel,
                           int halfPeriod, int delay, int r, int g, int b, int pulseCount,
                           int fadeOut, int randomMode) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetFlashChannel(&c->record.effects, channel, halfPeriod, delay, r, g, b, pulseCount, fadeOut,
                    randomMode);
  });
}
void ObjChildSetColWave(int parent, int side, int child, int channel, int period, int delay, int r,
                        int g, int b, int repeatCount) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetColWaveChannel(&c->record.effects, channel, period, delay, r, g, b, repeatCount);
  });
}
// As with the wave, period and delay are shared by the whole range and are not shifted from one
// child to the next.
void ObjChildSetColWaveRange(int parent, int side, int child1, int child2, int channel, int period,
                             int delay, int r, int g, int b, int repeatCount) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetColWaveChannel(&c->record.effects, channel, period, delay, r, g, b, repeatCount);
  });
}
// Start and end are two full points, passed as startX, startY, endX, endY. All are plain ints, so
// a mixed-up order still compiles.
void ObjChildSetCycle(int parent, int side, int child, int channel, int period, int delay,
                      int startX, int startY, int endX, int endY, int repeatCount) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetCycleChannel(&c->record.effects, channel, period, delay, startX, startY, endX, endY,
                    repeatCount);
  });
}
void ObjChildSetCycleRange(int parent, int side, int child1, int child2, int channel, int period,
                           int delay, int startX, int startY, int endX, int endY, int repeatCount) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetCycleChannel(&c->record.effects, channel, period, delay, startX, startY, endX, endY,
                    repeatCount);
  });
}
// Takes no channel, in line with the fixed 0 that the blink's busy test and finish use.
void ObjChildSetTrBlink(int parent, int side, int child, int delay, int startShown, int phaseA,
                        int phaseB, int phaseC, int phaseD, int phaseE, int repeatCount) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetTrBlink(&c->record.effects, delay, startShown, phaseA, phaseB, phaseC, phaseD, phaseE,
               repeatCount);
  });
}
void ObjChildSetTrBlinkRange(int parent, int side, int child1, int child2, int delay,
                             int startShown, int phaseA, int phaseB, int phaseC, int phaseD,
                             int phaseE, int repeatCount) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetTrBlink(&c->record.effects, delay, startShown, phaseA, phaseB, phaseC, phaseD, phaseE,
               repeatCount);
  });
}

// Besides the count, the wave type is passed on stopping as well, which the colour wave and cycle
// stops do not need.
void ObjChildStopWave(int parent, int side, int child, int channel, int count, int waveType) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    StopWaveChannel(&c->record.effects, channel, count, waveType);
  });
}
void ObjChildStopWaveRange(int parent, int side, int child1, int child2, int channel, int count,
                           int waveType) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    StopWaveChannel(&c->record.effects, channel, count, waveType);
  });
}
// Stopping a flash goes through SetFlashCount, with the new count and the fadeOut flag, so the
// channel gets a count here and not a bare stop.
void ObjChildStopFlash(int parent, int side, int child, int channel, int count, int fadeOut) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetFlashCount(&c->record.effects, channel, count, fadeOut);
  });
}
void ObjChildStopFlashRange(int parent, int side, int child1, int child2, int channel, int count,
                            int fadeOut) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    SetFlashCount(&c->record.effects, channel, count, fadeOut);
  });
}
void ObjChildStopColWave(int parent, int side, int child, int channel, int count) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { StopColWaveChannel(&c->record.effects, channel, count); });
}
// The count is applied to the same channel number in each child of the range.
void ObjChildStopColWaveRange(int parent, int side, int child1, int child2, int channel,
                              int count) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    StopColWaveChannel(&c->record.effects, channel, count);
  });
}
void ObjChildStopCycle(int parent, int side, int child, int channel, int count) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { StopCycleChannel(&c->record.effects, channel, count); });
}
void ObjChildStopCycleRange(int parent, int side, int child1, int child2, int channel, int count) {
  ForObjChildRange(parent, side, child1, child2, [&](ObjChildRecord* c) {
    StopCycleChannel(&c->record.effects, channel, count);
  });
}
// Only the count is passed on, as there is no channel to choose.
void ObjChildStopTrBlink(int parent, int side, int child, int count) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { StopTrBlink(&c->record.effects, count); });
}
void ObjChildStopTrBlinkRange(int parent, int side, int child1, int child2, int count) {
  ForObjChildRange(parent, side, child1, child2,
                   [&](ObjChildRecord* c) { StopTrBlink(&c->record.effects, count); });
}

}  // namespace sf
