/*
 * Puts the tone-curve part of the live save state block back to no assignment.
 */
#include "sysmenu/tone_curve_assign.h"

#include <algorithm>

#include "config/gameexe_config.h"
#include "graphics/tone_curve.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

void ToneCurveResetAssignments() {
  for (auto& assign : LiveStateBlock.toneCurveAssign) {
    assign[0] = 0;
    assign[1] = kToneNone;
  }
  // Caps both fills at kObjectCount entries; a zero or negative maximum resets no object.
  const int count = std::clamp(Gameexe.tables.objectMax, 0, kObjectCount);
  std::fill_n(LiveStateBlock.objToneCurveSet, count, 0);
  std::fill_n(LiveStateBlock.objToneCurve, count, kToneNone);
}

}  // namespace sf
