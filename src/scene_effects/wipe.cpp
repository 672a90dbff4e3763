#include "scene_effects/wipe.h"

namespace sf {

int WipeNoStepFlag = 0;
int ScreenUpdateRequest = 0;

void FreeTransitionWorkBlocks() {}   // Stand-in: transitions
void ClearTransitionWorkFields() {}  // Stand-in: backgrounds and transitions

void WipeSetupByType() {}                // Stand-in: transitions
void WipeStep() {}                       // Stand-in: transitions
void WipeFrameStep() {}                  // Stand-in: transitions
int WipeEndStep(int) { return 1; }       // Stand-in: transitions
void StepSerialPdtAnmWait(int, int) {}   // Stand-in: serial image animations
int HikIsAnimWaiting(int) { return 0; }  // Stand-in: hik background animations

void HaikeiShow(const char*, int) {}  // Stand-in: backgrounds

void WipeStartInstant() {}              // Stand-in: transitions
void WipeStartEffectNo(int) {}          // Stand-in: transitions
void MaskBankSaveForExcall() {}         // Stand-in: masks
void AnimFramesSaveForExcall() {}       // Stand-in: frame animations
void AnimSlotsSaveForExcall() {}        // Stand-in: frame animations
void HaikeiSaveForExcall() {}           // Stand-in: backgrounds
void HaikeiBufSaveForExcall() {}        // Stand-in: backgrounds
void LayerShakeSaveForExcall() {}       // Stand-in: shakes
void QuakeSaveForExcall() {}            // Stand-in: quakes
void RestoreAnimSlotsAfterExcall() {}   // Stand-in: frame animations
void ReleaseAnimFramesAfterExcall() {}  // Stand-in: frame animations
void MaskBankRestoreAfterExcall() {}    // Stand-in: masks
void HaikeiBufRestoreAfterExcall() {}   // Stand-in: backgrounds
void HaikeiRestoreAfterExcall() {}      // Stand-in: backgrounds
void RebaseAnimSlots() {}               // Stand-in: frame animations
void RebaseHaikeiAnimClocks() {}        // Stand-in: backgrounds
void LayerShakeRestoreAfterExcall() {}  // Stand-in: shakes
void QuakeRestoreAfterExcall() {}       // Stand-in: quakes

}  // namespace sf
