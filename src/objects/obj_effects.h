// The timed motions and effect channels of an object record: their per-frame evaluation into the
// draw descriptor, their arming by the commands, and the busy and finish queries a script waits
// on. Everything works on a record (an object's, a child's or a mode icon's), so that each owner
// calls the same code.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "objects/obj_record.h"

namespace sf {

// The sums of the running motions' offsets this frame.
struct ObjMotionDeltas {
  int32_t x, y;
  int32_t height;
  int32_t scaleX, scaleY;
  int32_t rotate;
  int32_t palR, palG, palB;
  int32_t colR, colG, colB, colRate;
  int32_t tr;
  int32_t mono;
  int32_t reverse;
  int32_t bright;
  int32_t repTr[kObjRepSlots];
  int32_t dispArea[4];
  int32_t dispRect[4];
  int32_t centerRepX, centerRepY;
  int32_t centerPosX, centerPosY;
};
static_assert(sizeof(ObjMotionDeltas) == 37 * 4);

// Advances every motion and sums their current offsets; a motion at its end frees its slot.
void SumObjMotionDeltas(ObjMotion* motions, ObjMotionDeltas* deltas);
// The same for a caller that only reads the sums: a shared record of zeros while no motion runs,
// else the sums written into scratch.
const ObjMotionDeltas& StepObjMotions(ObjMotion* motions, ObjMotionDeltas* scratch);
// The effective alpha 0..255 (also stored in out): Tr plus its offset, times every RepTr (plus
// its offset when offsets are given), GanTr and the saved GAN alpha.
int CalcObjTotalTr(uint8_t* out, const ObjectRecord& record, const int32_t* repTrOffsets,
                   int trOffset);
// The product of the eight RepTr factors.
int CalcObjRepTrTotal(const ObjParamBlock& block, uint8_t* out);

// The evaluators; the position ones add into the effect offsets x and y.
void EvalObjDispEffect(DispEffect* effect, DisplayParams* d, int disp, int* offsetX, int* offsetY);
void EvalObjWaveEffects(ObjEffects* effects, DisplayParams* d, int* offsetX, int* offsetY);
void EvalObjFlashEffects(ObjEffects* effects, DisplayParams* d);
void EvalObjColWaveEffects(ObjEffects* effects, DisplayParams* d);
void EvalObjCycleEffects(ObjEffects* effects, DisplayParams* d, int* offsetX, int* offsetY);
void EvalObjTrBlinkEffect(ObjEffects* effects, DisplayParams* d);
// 1 unless the player's switches hide an object of these settings.
int IsObjSwitchedOn(int objOnOff, int weatherOnOff);

// Arming. A length of 0 or less switches the channel off; a negative delay starts part-way.
// Channel numbers outside their group do nothing.
void SetDispEffect(DispEffect* effect, int instant, int duration, int delay, int fade,
                   int slideMode, int slideX, int slideY, int spinEasing, int spinTurns,
                   int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY, int circleMode,
                   int circleRadius, int circleTurns);
void SetWaveChannel(ObjEffects* effects, int channel, int period, int delay, int amplitudeX,
                    int amplitudeY, int repeatCount, int waveType, int waveShape);
void SetFlashChannel(ObjEffects* effects, int channel, int halfPeriod, int delay, int r, int g,
                     int b, int pulseCount, int fadeOut, int randomMode);
void SetColWaveChannel(ObjEffects* effects, int channel, int period, int delay, int r, int g, int b,
                       int repeatCount);
void SetCycleChannel(ObjEffects* effects, int channel, int period, int delay, int startX,
                     int startY, int endX, int endY, int repeatCount);
void SetTrBlink(ObjEffects* effects, int delay, int startShown, int phaseA, int phaseB, int phaseC,
                int phaseD, int phaseE, int repeatCount);
void SetFlashCount(ObjEffects* effects, int channel, int pulseCount, int fadeOut);
// Stopping: the channel's count becomes at least 1, so that it ends with its running cycle; a
// wave also takes the wave type unless it is -1.
void StopWaveChannel(ObjEffects* effects, int channel, int count, int waveType);
void StopColWaveChannel(ObjEffects* effects, int channel, int count);
void StopCycleChannel(ObjEffects* effects, int channel, int count);
void StopTrBlink(ObjEffects* effects, int count);

// Busy: a channel runs with a finite count (an endless one is never busy).
int IsWaveChannelBusy(const ObjEffects* effects, int channel);
int IsFlashChannelBusy(const ObjEffects* effects, int channel);
int IsColWaveChannelBusy(const ObjEffects* effects, int channel);
int IsCycleChannelBusy(const ObjEffects* effects, int channel);
int IsTrBlinkBusy(const ObjEffects* effects, int channel);
// Finish: an endless channel ends after its running cycle; speed 0 or less ends it now, else it
// plays on that many times faster (at most 255).
void FinishWaveChannel(ObjEffects* effects, int channel, int speed);
void FinishFlashChannel(ObjEffects* effects, int channel, int speed);
void FinishColWaveChannel(ObjEffects* effects, int channel, int speed);
void FinishCycleChannel(ObjEffects* effects, int channel, int speed);
void FinishTrBlink(ObjEffects* effects, int channel, int speed);

// Busy codes: 0 the show/hide effect, 1..17 the channels in group order, 255 everything with the
// motions, any other code the motions of that id and sub-index.
enum ObjBusyCode : int {
  kBusyDisp = 0,
  kBusyWaveFirst = 1,
  kBusyFlashFirst = 6,
  kBusyColWaveFirst = 10,
  kBusyCycleFirst = 14,
  kBusyTrBlink = 17,
  kBusyAll = 255,
};
int CheckObjRecEvent(const ObjectRecord* record, int code, int sub);
void FinishObjRecEvent(ObjectRecord* record, int code, int sub, int speed);
int IsObjMotionBusy(const ObjMotion* motions, int code, int sub);
void FinishObjMotions(ObjMotion* motions, int code, int sub, int speed);

// Object level; nothing for numbers outside 0..N-1, ranges in either order inside 0..N-1.
void ObjSetWave(int object, int side, int channel, int period, int delay, int amplitudeX,
                int amplitudeY, int repeatCount, int waveType, int waveShape);
void ObjSetWaveRange(int object1, int object2, int side, int channel, int period, int delay,
                     int amplitudeX, int amplitudeY, int repeatCount, int waveType, int waveShape);
void ObjSetFlash(int object, int side, int channel, int halfPeriod, int delay, int r, int g, int b,
                 int pulseCount, int fadeOut, int randomMode);
void ObjSetFlashRange(int object1, int object2, int side, int channel, int halfPeriod, int delay,
                      int r, int g, int b, int pulseCount, int fadeOut, int randomMode);
void ObjSetColWave(int object, int side, int channel, int period, int delay, int r, int g, int b,
                   int repeatCount);
void ObjSetColWaveRange(int object1, int object2, int side, int channel, int period, int delay,
                        int r, int g, int b, int repeatCount);
void ObjSetCycle(int object, int side, int channel, int period, int delay, int startX, int startY,
                 int endX, int endY, int repeatCount);
void ObjSetCycleRange(int object1, int object2, int side, int channel, int period, int delay,
                      int startX, int startY, int endX, int endY, int repeatCount);
void ObjSetTrBlink(int object, int side, int delay, int startShown, int phaseA, int phaseB,
                   int phaseC, int phaseD, int phaseE, int repeatCount);
void ObjSetTrBlinkRange(int object1, int object2, int side, int delay, int startShown, int phaseA,
                        int phaseB, int phaseC, int phaseD, int phaseE, int repeatCount);
void ObjStopWave(int object, int side, int channel, int count, int waveType);
void ObjStopWaveRange(int object1, int object2, int side, int channel, int count, int waveType);
void ObjStopFlash(int object, int side, int channel, int count, int fadeOut);
void ObjStopFlashRange(int object1, int object2, int side, int channel, int count, int fadeOut);
void ObjStopColWave(int object, int side, int channel, int count);
void ObjStopColWaveRange(int object1, int object2, int side, int channel, int count);
void ObjStopCycle(int object, int side, int channel, int count);
void ObjStopCycleRange(int object1, int object2, int side, int channel, int count);
void ObjStopTrBlink(int object, int side, int count);
void ObjStopTrBlinkRange(int object1, int object2, int side, int count);

// A parent asks and finishes its children first.
int ObjCheckEvent(int object, int side, int code, int sub);
int ObjCheckEventRange(int object1, int object2, int side, int code, int sub);
int ObjCheckEventAll(int side, int code, int sub);
void ObjFinishEvent(int object, int side, int code, int sub, int speed);
void ObjFinishEventRange(int object1, int object2, int side, int code, int sub, int speed);
void ObjFinishEventAll(int side, int code, int sub, int speed);

}  // namespace sf
