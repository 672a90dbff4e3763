// Layer shakes and the screen quake. Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

void StopAllLayerShakes();
// The layer-shake records and their copies kept across special calls reset at the game's start,
// released at its end.
void LayerShakeInitAll();
void LayerShakeInitExcallCopies();
void LayerShakeFreeAll();
void LayerShakeFreeExcallCopies();
// The screen-quake record reset and stamped with the clock; its special-call copy cleared.
void ScreenQuakeInit();
void QuakeClearExcallCopy();
// 1 while any of the 16 layer shakes or the full-screen shake runs.
int IsAnyShakeRunning();
// A transition's start carries the layer quakes' front side to the back side; its finish makes
// the back side the front.
void LayerQuakeCarryIntoTransition();
void LayerQuakeCommitTransition();
// Stops the screen quake.
void ScreenQuakeClear();
// The waits' questions and stops. A timed quake runs with a count or a fade (an endless one is
// not timed). Layer channels 0 to 3: whether the channel, or any channel, has a timed quake; end
// timed stops every front quake of a channel that has one at once (-1: every channel).
int LayerQuakeIsTimed(int channel);
int LayerQuakeAnyTimed();
void LayerQuakeEndTimed(int channel);
// The same for the full-screen quake: ending clears a timed one at once.
int FullQuakeIsTimed();
void FullQuakeEndTimed();
// The shake offsets of one quake target (0, 1 message windows, 2 background, 3 objects) on a
// side (0 front, 1 back) this frame.
void LayerQuakeOffsets(int side, int target, int* x, int* y);

}  // namespace sf
