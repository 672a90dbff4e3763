// The full-screen quake: one quake record that moves the whole presented picture, or pulses it
// with a zoom about a point that combines with the screen zoom, and command module 1:13 that
// drives it. The record lies in the save state block; its work, the special-call copy and the
// time of the last evaluation are the module's own.
#pragma once

#include <cstdint>

#include "scene_effects/quakes/quake_record.h"
#include "scene_effects/quakes/quake_records.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

struct FullQuakeModuleRecord {
  QuakeWork work;
  // What an EX call's push sets aside, brought back at its return.
  QuakeRecord excallRecord;
  QuakeWork excallWork;
  int32_t previousTime;  // AnimClock at the last evaluation
};
extern FullQuakeModuleRecord FullQuakeModule;

// Set-ups: a running quake ends first. The amplitudes are full swings; the zoom quake's amplitude
// is a zoom level 1..255 about the centre.
void FullQuakeSetWave(int type, int ampX, int periodX, int ampY, int periodY, int count, int fade);
void FullQuakeSetPattern(int pattern, int count, int fade);
void FullQuakeSetZoom(int amp, int period, int count, int fade, int centreX, int centreY);
// Fades the quake out over time ms (0: at once).
void FullQuakeStop(int time);
// Whether the quake is timed (it runs with a count or a fade); ending clears a timed one at once.
int FullQuakeIsTimed();
void FullQuakeEndTimed();
// Enters FULLQUAKEWAIT when the quake is timed; key lets a press end it.
void FullQuakeWait(int key);
// Each frame: the quake stepped and, unless the shake state drives them, the presented shake and
// zoom rewritten from the screen zoom and the quake.
void FullQuakeStep();

// The game system's start and release.
void ScreenQuakeInit();
void ScreenQuakeClear();
void QuakeClearExcallCopy();
// An EX call's push sets the quake aside and clears it; its return brings it back, and only an
// endless quake goes on.
void QuakeSaveForExcall();
void QuakeRestoreAfterExcall();
// After a load: the record repaired, and only an endless quake goes on.
void FullQuakeRestoreAfterLoad();

// Command module 1:13.
void ExecFullQuakeCommand(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
