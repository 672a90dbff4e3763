// The objects' part in a screen transition. Not built yet: stand-ins.
#pragma once

namespace sf {

// At a transition's start: every object kept through transitions is copied to its back side,
// so that it survives the flip.
void PrepareObjWaipCopy();
// At a transition's finish: the back side of the objects taking part becomes their front side.
void FlipObjSides();

}  // namespace sf
