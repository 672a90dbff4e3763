// Transitions (wipes) and the background and serial-image animations the interpreter waits for.
// Not built yet: every function here is a stand-in.
#pragma once

namespace sf {

// The screen-update request of the graphics commands; the system step clears it each frame.
extern int ScreenUpdateRequest;
// The transitions' work blocks (mask zoom, effect buffers) freed at the game's release; the
// background and transition work fields cleared at its start.
void FreeTransitionWorkBlocks();
void ClearTransitionWorkFields();

// The running transition asks for no set-up step.
extern int WipeNoStepFlag;

void WipeSetupByType();
void WipeStep();
// The per-frame step of WAIP.
void WipeFrameStep();
// After the render of a WAIP frame; with early the debugger's capture ends it at once. 1 when
// the transition ended.
int WipeEndStep(int early);
// The step of SERIALPDTANMWAIT.
void StepSerialPdtAnmWait(int channel, int keyEnds);
// 1 while background slot holds a hik animation that the scenario waits for.
int HikIsAnimWaiting(int slot);

// Shows an image as the background through a copy of transition entry 0 with the given time, as
// an ordinary background show does.
void HaikeiShow(const char* name, int effectTimeMs);

// The transitions that close the two halves of an EX call.
void WipeStartInstant();
void WipeStartEffectNo(int effect);
// What an EX call keeps aside at its start: masks, animation frames and slots, backgrounds and
// their buffers, layer shakes and quakes.
void MaskBankSaveForExcall();
void AnimFramesSaveForExcall();
void AnimSlotsSaveForExcall();
void HaikeiSaveForExcall();
void HaikeiBufSaveForExcall();
void LayerShakeSaveForExcall();
void QuakeSaveForExcall();
// What an EX call kept aside comes back: animation slots (their clocks re-based), animation
// frames, masks, background buffers and backgrounds, layer shakes and quakes.
void RestoreAnimSlotsAfterExcall();
void ReleaseAnimFramesAfterExcall();
void MaskBankRestoreAfterExcall();
void HaikeiBufRestoreAfterExcall();
void HaikeiRestoreAfterExcall();
void RebaseAnimSlots();
// The two background slots' animation clocks restart at the AnimClock.
void RebaseHaikeiAnimClocks();
void LayerShakeRestoreAfterExcall();
void QuakeRestoreAfterExcall();

}  // namespace sf
