/*
 * Copies one background slot's hik animation state to another, ignoring calls with a slot out of
 * range.
 */
#include "scene_effects/backgrounds/frame_layers.h"

#include "scene_effects/backgrounds/backgrounds.h"

namespace sf {

void HikCopyAnimState(int from, int to) {
  if (from < 0 || from >= kHaikeiSlotCount || to < 0 || to >= kHaikeiSlotCount) return;
  HikCopyAnimState(&HaikeiWork[from].hik, &HaikeiWork[to].hik);
}

}  // namespace sf
