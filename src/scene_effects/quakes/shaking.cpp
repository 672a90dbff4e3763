/*
 * Manages a grid of quakes indexed by channel, side and target, and leaves the stepping of each to
 * the shared quake functions. The records lie in LiveStateBlock and their work at the same indices
 * in LayerQuakeModule, so the two have to be cleared and copied together. LayerQuakeStepAll
 * advances both sides every frame and adds the channels into sums, which LayerQuakeOffsets hands
 * out. A transition copies carried front sides to the back at its start and moves the back to the
 * front at its commit, while a special call saves and restores the whole grid.
 */
#include "scene_effects/quakes/shaking.h"

#include "base/clocks.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_hooks.h"

namespace sf {

LayerQuakeModuleRecord LayerQuakeModule;

namespace {

constexpr int kFront = 0;
constexpr int kBack = 1;
constexpr int kAllChannels = -1;

bool ValidChannel(int channel) { return channel >= 0 && channel < kLayerQuakeChannels; }

// Neither this nor Side and WorkOf checks a range: callers pass a valid channel and a side already
// reduced to 0 or 1.
LayerQuakeChannel& Channel(int channel) { return LiveStateBlock.layerQuakeChannels[channel]; }
LayerQuakeSide& Side(int channel, int side) { return Channel(channel).side[side]; }
QuakeWork (&WorkOf(int channel, int side))[kLayerQuakeTargets] {
  return LayerQuakeModule.work[channel][side];
}

// Calls f on channel, or on every channel for -1; nothing for another channel.
template <typename F>
void ForChannels(int channel, F f) {
  if (channel == kAllChannels) {
    for (int c = 0; c < kLayerQuakeChannels; ++c) f(c);
  } else if (ValidChannel(channel)) {
    f(channel);
  }
}

// Uses QuakeClear rather than a plain reset, so the previous outputs survive and the next step can
// still notice the change to 0.
void ClearSide(int channel, int side) {
  LayerQuakeSide& s = Side(channel, side);
  s.carry = 0;
  for (int t = 0; t < kLayerQuakeTargets; ++t) QuakeClear(s.target[t], WorkOf(channel, side)[t]);
}

// The carry flag goes along, and so do phases and step positions, so the copy goes on from the
// same point of its swing.
void CopySide(int channel, int from, int to) {
  Side(channel, to) = Side(channel, from);
  for (int t = 0; t < kLayerQuakeTargets; ++t) WorkOf(channel, to)[t] = WorkOf(channel, from)[t];
}

bool SideRuns(int channel, int side) {
  for (const QuakeRecord& r : Side(channel, side).target) {
    if (r.state != kQuakeOff) return true;
  }
  return false;
}

// Stops the side at once and stores the carry; the flagged targets' records come back cleared.
bool PrepareSetup(int channel, int side, int carry, const int (&targets)[4]) {
  if (!ValidChannel(channel)) return false;
  // Stops every target of the side, flagged or not, so a set-up replaces whatever ran there.
  LayerQuakeStopSide(channel, side, 0);
  LayerQuakeSide& s = Side(channel, side & 1);
  s.carry = carry;
  for (int t = 0; t < kLayerQuakeTargets; ++t) {
    // QuakeStop returns early for a record that is off; this clears the flagged ones whatever
    // their state.
    if (targets[t] != 0) QuakeClear(s.target[t], WorkOf(channel, side & 1)[t]);
  }
  return true;
}

void StartFlaggedFadeIns(int channel, int side, const int (&targets)[4], int fadeIn) {
  for (int t = 0; t < kLayerQuakeTargets; ++t) {
    // A target whose pattern was rejected is still off and gets no fade-in.
    if (targets[t] != 0 && Side(channel, side).target[t].state != kQuakeOff) {
      QuakeStartFadeIn(WorkOf(channel, side)[t], fadeIn);
    }
  }
}

// Every record with its work, as f(record, work).
template <typename F>
void ForEveryRecord(LayerQuakeChannel (&channels)[kLayerQuakeChannels],
                    QuakeWork (&work)[kLayerQuakeChannels][kLayerQuakeSides][kLayerQuakeTargets],
                    F f) {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    for (int s = 0; s < kLayerQuakeSides; ++s) {
      for (int t = 0; t < kLayerQuakeTargets; ++t) f(channels[c].side[s].target[t], work[c][s][t]);
    }
  }
}

void ClearExcallCopies() {
  for (LayerQuakeChannel& c : LayerQuakeModule.excallChannels) c = {};
  for (auto& channel : LayerQuakeModule.excallWork) {
    for (auto& side : channel) {
      for (QuakeWork& w : side) w = {};
    }
  }
}

}  // namespace

void LayerQuakeSetWave(int channel, int side, int carry, int count, int fade, int type, int ampX,
                       int periodX, int ampY, int periodY, const int (&targets)[4]) {
  side &= 1;
  if (!PrepareSetup(channel, side, carry, targets)) return;
  int fadeIn = 0;
  for (int t = 0; t < kLayerQuakeTargets; ++t) {
    if (targets[t] == 0) continue;
    // Amplitudes come before periods here, unlike in this function's own parameters. The result
    // depends on the arguments alone, so it is the same for each flagged target and keeping the
    // last one is enough.
    fadeIn = QuakeSetupWave(Side(channel, side).target[t], ampX, ampY, periodX, periodY, count,
                            fade, type);
  }
  StartFlaggedFadeIns(channel, side, targets, fadeIn);
}

// An unknown or empty pattern still stops the side and stores the carry, as PrepareSetup runs
// before the pattern is checked.
void LayerQuakeSetPattern(int channel, int side, int carry, int pattern, int count, int fade,
                          const int (&targets)[4]) {
  side &= 1;
  if (!PrepareSetup(channel, side, carry, targets)) return;
  int fadeIn = 0;
  for (int t = 0; t < kLayerQuakeTargets; ++t) {
    if (targets[t] != 0)
      fadeIn = QuakeSetupPattern(Side(channel, side).target[t], pattern, count, fade);
  }
  StartFlaggedFadeIns(channel, side, targets, fadeIn);
}

// A second timed stop while the side is still fading ends its quakes at once, through QuakeStop.
void LayerQuakeStopSide(int channel, int side, int time) {
  if (!ValidChannel(channel)) return;
  side &= 1;
  for (int t = 0; t < kLayerQuakeTargets; ++t) {
    QuakeStop(Side(channel, side).target[t], WorkOf(channel, side)[t], time);
  }
}

void LayerQuakeStopAll(int time) {
  for (int c = 0; c < kLayerQuakeChannels; ++c) LayerQuakeStopSide(c, kFront, time);
}

void LayerQuakeCopyFrontToBack(int channel) {
  ForChannels(channel, [](int c) {
    ClearSide(c, kBack);
    CopySide(c, kFront, kBack);
  });
}

// Running quakes go on; they are just no longer copied to the back side when a transition starts.
void LayerQuakeClearCarry(int channel) {
  ForChannels(channel, [](int c) { Side(c, kFront).carry = 0; });
}

int LayerQuakeIsTimed(int channel) {
  if (!ValidChannel(channel)) return 0;
  for (const QuakeRecord& r : Side(channel, kFront).target) {
    if (QuakeIsTimed(r)) return 1;
  }
  return 0;
}

int LayerQuakeAnyTimed() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    if (LayerQuakeIsTimed(c) != 0) return 1;
  }
  return 0;
}

void LayerQuakeEndTimed(int channel) {
  ForChannels(channel, [](int c) {
    if (LayerQuakeIsTimed(c) != 0) LayerQuakeStopSide(c, kFront, 0);
  });
}

void LayerQuakeWaitChannel(int key, int channel) {
  // An endless quake or an invalid channel enters no wait.
  if (LayerQuakeIsTimed(channel) == 0) return;
  if (key != 0) RequestKeyResetFromInterpreter();
  SetProcState2(channel, key, kProcQuakeWait);
}

void LayerQuakeWaitAll(int key) {
  if (LayerQuakeAnyTimed() == 0) return;
  if (key != 0) RequestKeyResetFromInterpreter();
  SetProcState2(kAllChannels, key, kProcQuakeWait);
}

void LayerQuakeCarryIntoTransition() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    if (Side(c, kFront).carry == 0) continue;
    if (!SideRuns(c, kFront)) {
      // Nothing is left to carry, so the flag is dropped and a quake set up later has to ask for
      // the carry itself.
      Side(c, kFront).carry = 0;
    } else if (!SideRuns(c, kBack)) {
      // A quake already running on the back side takes precedence over the carried one. The copy
      // keeps its carry flag, so after the commit it can be carried again.
      CopySide(c, kFront, kBack);
    }
  }
}

// The back side is cleared last, once it has been copied; otherwise the same quakes would run on
// both sides. A front quake that was not carried ends here, even an endless one.
void LayerQuakeCommitTransition() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    ClearSide(c, kFront);
    CopySide(c, kBack, kFront);
    ClearSide(c, kBack);
  }
}

void LayerQuakeClearAll() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    for (int s = 0; s < kLayerQuakeSides; ++s) ClearSide(c, s);
  }
}

void LayerQuakeStepAll() {
  // One delta serves both sides, so a quake copied to the back stays in step with its front
  // original.
  const int delta = QuakeFrameDelta(LayerQuakeModule.previousTime);
  for (int s = 0; s < kLayerQuakeSides; ++s) {
    int32_t(&sums)[kLayerQuakeTargets * 2] = LayerQuakeModule.sums[s];
    for (int32_t& v : sums) v = 0;
    for (int c = 0; c < kLayerQuakeChannels; ++c) {
      const bool hold = CallSwitches.shake[c] != 0;
      for (int t = 0; t < kLayerQuakeTargets; ++t) {
        QuakeWork& w = WorkOf(c, s)[t];
        // A changed output requests the full redraw for the background target alone.
        QuakeStep(Side(c, s).target[t], w, delta, t == kLayerQuakeBackground, hold);
        // Channels add up: outputs of 5 and -3 give 2. The background, target 2, uses entries 4
        // and 5.
        sums[t * 2] += w.x.output;
        sums[t * 2 + 1] += w.y.output;
      }
    }
    QuakeOffsets.x[s] = sums[kLayerQuakeBackground * 2];
    QuakeOffsets.y[s] = sums[kLayerQuakeBackground * 2 + 1];
  }
  LayerQuakeModule.previousTime = AnimClock;
}

void LayerQuakeOffsets(int side, int target, int* x, int* y) {
  if (side < 0 || side >= kLayerQuakeSides || target < 0 || target >= kLayerQuakeTargets) {
    *x = *y = 0;
    return;
  }
  *x = LayerQuakeModule.sums[side][target * 2];
  *y = LayerQuakeModule.sums[side][target * 2 + 1];
}

void LayerShakeInitAll() {
  LayerQuakeClearAll();
  for (auto& sums : LayerQuakeModule.sums) {
    for (int32_t& v : sums) v = 0;
  }
  // The first frame's delta then counts from now instead of from an older time.
  LayerQuakeModule.previousTime = AnimClock;
}

void LayerShakeInitExcallCopies() { ClearExcallCopies(); }
void LayerShakeFreeAll() { LayerQuakeClearAll(); }
void LayerShakeFreeExcallCopies() { ClearExcallCopies(); }

void LayerShakeSaveForExcall() {
  ClearExcallCopies();
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    LayerQuakeModule.excallChannels[c] = Channel(c);
    for (int s = 0; s < kLayerQuakeSides; ++s) {
      for (int t = 0; t < kLayerQuakeTargets; ++t) {
        LayerQuakeModule.excallWork[c][s][t] = LayerQuakeModule.work[c][s][t];
      }
    }
  }
}

// Needs LayerShakeSaveForExcall first: otherwise the copies are cleared ones, and bringing them in
// would turn the layer quakes off. They are emptied again afterwards, so one save serves one
// return.
void LayerShakeRestoreAfterExcall() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    Channel(c) = LayerQuakeModule.excallChannels[c];
    for (int s = 0; s < kLayerQuakeSides; ++s) {
      for (int t = 0; t < kLayerQuakeTargets; ++t) {
        LayerQuakeModule.work[c][s][t] = LayerQuakeModule.excallWork[c][s][t];
      }
    }
  }
  ClearExcallCopies();
  ForEveryRecord(LiveStateBlock.layerQuakeChannels, LayerQuakeModule.work, QuakeRestoreCheck);
}

void LayerQuakeRestoreAfterLoad() {
  // The work belongs to the game before the load; a step index kept from it could lie past the
  // loaded pattern's steps.
  ForEveryRecord(LiveStateBlock.layerQuakeChannels, LayerQuakeModule.work,
                 [](QuakeRecord& record, QuakeWork& work) {
                   // The repair comes first because the restore check decides by the state, count
                   // and fade. With the work emptied the fade-in duration is 0, so an endless
                   // circle saved during its fade-in resumes at full amplitude.
                   RepairLoadedQuakeRecord(record);
                   work = {};
                   QuakeRestoreCheck(record, work);
                 });
  LayerQuakeModule.previousTime = AnimClock;
}

// Endless quakes count here, unlike in LayerQuakeAnyTimed; quakes on the back sides do not.
int IsAnyShakeRunning() {
  for (int c = 0; c < kLayerQuakeChannels; ++c) {
    if (SideRuns(c, kFront)) return 1;
  }
  return LiveStateBlock.screenQuakeRecord.state != kQuakeOff ? 1 : 0;
}

}  // namespace sf
