#include "interpreter/choice_waits.h"

namespace sf {

void StepSel() {}             // Stand-in: SEL
void StepSelBtnObj() {}       // Stand-in: SELBTNOBJ
void StepSelFlush() {}        // Stand-in: SELFLUSH
void StepSelDecideAnime() {}  // Stand-in: BTNSELDESIDE_ANM
void ResetSelListCursor() {}  // Stand-in: the choice list

void PutBackChoices(int) {}         // Stand-in: choices set aside by calls
void ApplySkipSwitchAfterCall() {}  // Stand-in: skip switches after calls

}  // namespace sf
