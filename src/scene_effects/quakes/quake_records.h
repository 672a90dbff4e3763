// The quake evaluation that the layer quakes and the full-screen quake share: the set-ups of a
// QuakeRecord, its stop, and its step each frame into an X and Y offset (a sine wave, a flip
// between two positions, or a "#SHAKE." pattern), with fade-in, fade-out after a count, and a
// stop that fades. Times are AnimClock milliseconds.
#pragma once

#include <cstdint>

#include "scene_effects/quakes/quake_record.h"

namespace sf {

struct QuakeAxisWork {
  int32_t output;    // this frame's offset
  int32_t previous;  // the last frame's, for the redraw decision
  int32_t phase;     // ms into the axis period
};

// What a quake's step keeps between frames; not saved.
struct QuakeWork {
  int32_t elapsed;  // ms of the count phase
  int32_t fadeInStart;
  int32_t fadeInDuration;
  int32_t fadeOutStart;
  int32_t fadeOutDuration;
  int32_t stopStart;
  int32_t stopDuration;
  int32_t percent;  // the current amplitude in percent
  QuakeAxisWork x;
  QuakeAxisWork y;
  int32_t stepTime;  // ms spent in the current pattern (or alternate) step
  int32_t stepIndex;
  int32_t loops;  // completed pattern loops
};

// The longest frame a quake's step is given, in ms.
constexpr int32_t kQuakeMaxDelta = 250;

// Off: every field but the period and the zoom centre, and the work's times, outputs, phases and
// steps; the previous outputs stay, so the next step still sees the offset change back to 0.
void QuakeClear(QuakeRecord& record, QuakeWork& work);
// Set-ups of a cleared record. The amplitudes given are full swings, halved here. Wave types 0..11
// and 20 choose the axes and the sides they swing to; the result is the fade-in's duration (the
// circle of type 3 fades in over one period), else 0.
int QuakeSetupWave(QuakeRecord& record, int ampX, int ampY, int periodX, int periodY, int count,
                   int fade, int type);
// A "#SHAKE." pattern 0..31 with steps; any other leaves the record alone. Result 0.
int QuakeSetupPattern(QuakeRecord& record, int pattern, int count, int fade);
// The zoom quake: X pulses the zoom level between 0 and amp (1..255) about the centre. Result 0.
int QuakeSetupZoom(QuakeRecord& record, int amp, int period, int count, int fade, int centreX,
                   int centreY);
// After a set-up: the fade-in of the set-up's result starts now, or full amplitude at once.
void QuakeStartFadeIn(QuakeWork& work, int fadeInDuration);
// Fades the quake out over time ms; time 0 or less, or a second stop, ends it at once.
void QuakeStop(QuakeRecord& record, QuakeWork& work, int time);
// After a load or the return of a special call: a timed or ending quake ends; an endless one goes
// on from its phases with its outputs at 0.
void QuakeRestoreCheck(QuakeRecord& record, QuakeWork& work);
// One frame of delta ms (the caller limits it to kQuakeMaxDelta). The quake shows 0 and ends if
// timed while transitions are skipped, the backlog is open, a special call's push or return steps
// run, or a special call runs and hold is set. With markRedraw set a changed output repaints the
// whole screen.
void QuakeStep(QuakeRecord& record, QuakeWork& work, int delta, bool markRedraw, bool hold);
void QuakeStepWave(QuakeRecord& record, QuakeWork& work, int delta);
void QuakeStepPattern(QuakeRecord& record, QuakeWork& work, int delta);
// One axis of a wave: an offset of amp swinging over period ms on the side of mode, scaled by
// percent; the phase advances by delta.
int QuakeWaveAxis(int amp, int period, int mode, int percent, bool cosine, int delta,
                  int32_t& phase);
// Running, with a count or a fade (an endless quake is not timed).
bool QuakeIsTimed(const QuakeRecord& record);
// A record read from a save file brought into the ranges the steps rely on.
void RepairLoadedQuakeRecord(QuakeRecord& record);
// The frame's delta from the previous evaluation's time: AnimClock taken forward only, at most
// kQuakeMaxDelta, and 0 while a freezing special call runs.
int QuakeFrameDelta(int32_t previousTime);

}  // namespace sf
