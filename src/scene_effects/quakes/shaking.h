// The layer quakes: four channels that shake the message windows, the background and the objects
// apart, each with a front side (the page on screen) and a back side (the page the next
// transition brings), and command module 1:12 that drives them. Their records lie in the save
// state block; their work, the special-call copies and the frame's sums are the module's own.
#pragma once

#include <cstdint>

#include "scene_effects/quakes/quake_record.h"
#include "scene_effects/quakes/quake_records.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// The targets of a side.
enum LayerQuakeTarget {
  kLayerQuakeWindows = 0,     // the windows' box, name and buttons
  kLayerQuakeWindowText = 1,  // the windows' text
  kLayerQuakeBackground = 2,
  kLayerQuakeObjects = 3,
};

struct LayerQuakeModuleRecord {
  QuakeWork work[kLayerQuakeChannels][kLayerQuakeSides][kLayerQuakeTargets];
  // What an EX call's push sets aside, brought back at its return.
  LayerQuakeChannel excallChannels[kLayerQuakeChannels];
  QuakeWork excallWork[kLayerQuakeChannels][kLayerQuakeSides][kLayerQuakeTargets];
  int32_t previousTime;  // AnimClock at the last evaluation
  // The frame's offsets per side: x and y of targets 0..3, summed over the channels.
  int32_t sums[kLayerQuakeSides][kLayerQuakeTargets * 2];
};
extern LayerQuakeModuleRecord LayerQuakeModule;

// Set-ups of a channel's side (nothing for a channel outside 0..3): the side's quakes stop at
// once, carry is stored, and every target whose flag is not 0 gets the quake. The amplitudes
// are full swings.
void LayerQuakeSetWave(int channel, int side, int carry, int count, int fade, int type, int ampX,
                       int periodX, int ampY, int periodY, const int (&targets)[4]);
void LayerQuakeSetPattern(int channel, int side, int carry, int pattern, int count, int fade,
                          const int (&targets)[4]);
// Stops the side's quakes, fading over time ms (0: at once); stop all does so on every front.
void LayerQuakeStopSide(int channel, int side, int time);
void LayerQuakeStopAll(int time);
// The channel's front quakes, with their work, replace its back side (-1: every channel).
void LayerQuakeCopyFrontToBack(int channel);
// The front carry flag of the channel cleared (-1: every channel).
void LayerQuakeClearCarry(int channel);
// The waits' questions and stops. A timed quake runs with a count or a fade (an endless one is
// not timed). Channels 0 to 3: whether the channel, or any channel, has a timed front quake; end
// timed stops every front quake of a channel that has one at once (-1: every channel).
int LayerQuakeIsTimed(int channel);
int LayerQuakeAnyTimed();
void LayerQuakeEndTimed(int channel);
// Enters QUAKEWAIT for the channel (or all) when it has a timed quake; key lets a press end it.
void LayerQuakeWaitChannel(int key, int channel);
void LayerQuakeWaitAll(int key);
// A transition's start carries the channels whose carry flag is set into the back side; its
// commit makes the back side the front.
void LayerQuakeCarryIntoTransition();
void LayerQuakeCommitTransition();
// Every record of every channel and side off, the carry flags too.
void LayerQuakeClearAll();
// Each frame: every quake stepped, the sums rebuilt and the render layer's QuakeOffsets written.
void LayerQuakeStepAll();
// The shake offsets of one target on a side this frame; 0, 0 outside sides 0..1 and targets 0..3.
void LayerQuakeOffsets(int side, int target, int* x, int* y);

// The game system's start and release.
void LayerShakeInitAll();
void LayerShakeInitExcallCopies();
void LayerShakeFreeAll();
void LayerShakeFreeExcallCopies();
// An EX call's push keeps the channels aside (the live ones go on, held at 0 while it runs); its
// return brings them back, and only endless quakes go on.
void LayerShakeSaveForExcall();
void LayerShakeRestoreAfterExcall();
// After a load: the records repaired, and only endless quakes go on.
void LayerQuakeRestoreAfterLoad();

// 1 while any of the 16 front layer quakes or the full-screen quake runs.
int IsAnyShakeRunning();

// Command module 1:12.
void ExecQuakeCommand(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
