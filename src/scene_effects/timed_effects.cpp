/*
 * Holds the program-wide state records of the timed graphics effects; fade and flash share one
 * record type, shift and slide another.
 */
#include "scene_effects/timed_effects.h"

namespace sf {

GrpStretchMoveStateRecord GrpStretchMoveState;
GrpFadeStateRecord GrpFadeState;
GrpFadeStateRecord GrpFlashState;
GrpFlashRepeatStateRecord GrpFlashRepeatState;
GrpScrollStateRecord GrpScrollState;
GrpShiftStateRecord GrpShiftState;
GrpShiftStateRecord GrpSlideState;
GrpShakeStateRecord GrpShakeState;

}  // namespace sf
