// The choice waits and the choice list. Not built yet: the steps here are stand-ins.
#pragma once

namespace sf {

void StepSel();
void StepSelBtnObj();
void StepSelFlush();
void StepSelDecideAnime();
// The current list's chosen, hovered and pressed entries become -1 (return from an EX call).
void ResetSelListCursor();

// Puts back the choices and windows set aside by a call (release: free the set-aside copies).
void PutBackChoices(int release);
// Applies the skip switch the call left behind.
void ApplySkipSwitchAfterCall();

}  // namespace sf
