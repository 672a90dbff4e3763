// The effects of children: arming and stopping their effect channels, asking whether their
// show/hide effect, channels and timed motions still run, and ending them early, for one child,
// a range of children or every child of a parent. The busy codes are those of objects
// (ObjBusyCode); a child of type 0 is never busy and is never finished.
#pragma once

#include "objects/obj_records.h"

namespace sf {

// Record level.
int CheckChildRecEvent(const ObjChildRecord* child, int code, int sub);
void FinishChildRecEvent(ObjChildRecord* child, int code, int sub, int speed);
int IsChildWaveChannelBusy(const ObjChildRecord* child, int channel);
int IsChildFlashChannelBusy(const ObjChildRecord* child, int channel);
int IsChildColWaveChannelBusy(const ObjChildRecord* child, int channel);
int IsChildCycleChannelBusy(const ObjChildRecord* child, int channel);
int IsChildTrBlinkBusy(const ObjChildRecord* child);
void FinishChildWaveChannel(ObjChildRecord* child, int channel, int speed);
void FinishChildFlashChannel(ObjChildRecord* child, int channel, int speed);
void FinishChildColWaveChannel(ObjChildRecord* child, int channel, int speed);
void FinishChildCycleChannel(ObjChildRecord* child, int channel, int speed);
void FinishChildTrBlink(ObjChildRecord* child, int speed);

// Bad parents and children are reported and answer 0. A range in either order that does not lie
// among the children answers 0 without a report.
int ObjChildCheckEvent(int parent, int side, int child, int code, int sub);
int ObjChildCheckEventRange(int parent, int side, int child1, int child2, int code, int sub);
int ObjChildCheckEventAll(int parent, int side, int code, int sub);
// speed 0 or less ends at once, else the rest runs that many times faster (at most 255).
void ObjChildFinishEvent(int parent, int side, int child, int code, int sub, int speed);
void ObjChildFinishEventRange(int parent, int side, int child1, int child2, int code, int sub,
                              int speed);
void ObjChildFinishEventAll(int parent, int side, int code, int sub, int speed);

// The child's expanded and laid-out text freed, so that it is laid out again next frame.
void ObjChildReleaseTextLayout(int parent, int side, int child);
void ReleaseChildTextLayout(ObjChildRecord* child);

// The effect channels, as for objects; channel numbers outside a group do nothing.
void ObjChildSetWave(int parent, int side, int child, int channel, int period, int delay,
                     int amplitudeX, int amplitudeY, int repeatCount, int waveType, int waveShape);
void ObjChildSetWaveRange(int parent, int side, int child1, int child2, int channel, int period,
                          int delay, int amplitudeX, int amplitudeY, int repeatCount, int waveType,
                          int waveShape);
void ObjChildSetFlash(int parent, int side, int child, int channel, int halfPeriod, int delay,
                      int r, int g, int b, int pulseCount, int fadeOut, int randomMode);
void ObjChildSetFlashRange(int parent, int side, int child1, int child2, int channel,
                           int halfPeriod, int delay, int r, int g, int b, int pulseCount,
                           int fadeOut, int randomMode);
void ObjChildSetColWave(int parent, int side, int child, int channel, int period, int delay, int r,
                        int g, int b, int repeatCount);
void ObjChildSetColWaveRange(int parent, int side, int child1, int child2, int channel, int period,
                             int delay, int r, int g, int b, int repeatCount);
void ObjChildSetCycle(int parent, int side, int child, int channel, int period, int delay,
                      int startX, int startY, int endX, int endY, int repeatCount);
void ObjChildSetCycleRange(int parent, int side, int child1, int child2, int channel, int period,
                           int delay, int startX, int startY, int endX, int endY, int repeatCount);
void ObjChildSetTrBlink(int parent, int side, int child, int delay, int startShown, int phaseA,
                        int phaseB, int phaseC, int phaseD, int phaseE, int repeatCount);
void ObjChildSetTrBlinkRange(int parent, int side, int child1, int child2, int delay,
                             int startShown, int phaseA, int phaseB, int phaseC, int phaseD,
                             int phaseE, int repeatCount);
void ObjChildStopWave(int parent, int side, int child, int channel, int count, int waveType);
void ObjChildStopWaveRange(int parent, int side, int child1, int child2, int channel, int count,
                           int waveType);
void ObjChildStopFlash(int parent, int side, int child, int channel, int count, int fadeOut);
void ObjChildStopFlashRange(int parent, int side, int child1, int child2, int channel, int count,
                            int fadeOut);
void ObjChildStopColWave(int parent, int side, int child, int channel, int count);
void ObjChildStopColWaveRange(int parent, int side, int child1, int child2, int channel, int count);
void ObjChildStopCycle(int parent, int side, int child, int channel, int count);
void ObjChildStopCycleRange(int parent, int side, int child1, int child2, int channel, int count);
void ObjChildStopTrBlink(int parent, int side, int child, int count);
void ObjChildStopTrBlinkRange(int parent, int side, int child1, int child2, int count);

}  // namespace sf
