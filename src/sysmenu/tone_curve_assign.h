// The scenario's tone-curve assignments: the five drawing targets and each object, kept in the
// save state block.
#pragma once

namespace sf {

// Every global assignment becomes {0, -1} and the objects 0 to "#OBJECT_MAX=" - 1 lose theirs
// (set flag 0, value -1); the objects beyond keep what they hold. Run at every game start and
// when a special call begins.
void ToneCurveResetAssignments();

}  // namespace sf
