// The two mode icons ("#HINT."): icon 0 shows while auto mode is on, icon 1 while read text is
// being skipped. Each is an image, optionally animated by a gan or its own patterns, that opens
// and closes with a slide or a reveal through a growing clip, optionally fading; its look is
// composed from an object's parameters, as an object without motions and effects.
#pragma once

#include <cstdint>

#include "config/gameexe_init_values.h"
#include "graphics/display_params.h"
#include "objects/obj_record.h"

namespace sf {

// An open or close animation: mode (0 none, 1 slide, 2 reveal downward, 3 upward, 4 rightward,
// 5 leftward), time in ms, offset x and y of the slide, fade flag.
enum ModeIconAnime : int {
  kIconAnimeMode,
  kIconAnimeTime,
  kIconAnimeX,
  kIconAnimeY,
  kIconAnimeFade
};

struct ModeIcon {
  int g00Slot = -1;
  int ganSlot = -1;
  int openAnime[5] = {};
  int closeAnime[5] = {};
  std::uint8_t open = 0, opening = 0, closing = 0;
  std::int32_t start = 0;  // WaitClock at the start of the running open or close
  int changeCount = 0;
  // Its parameter block, gan values and animation state; params.disp is the icon's visible flag.
  ObjectRecord object = {};
  DisplayParams disp = {};
  DisplayParams dispPrevious = {};
};
extern ModeIcon ModeIcons[kModeIconCount];

// The icon's files loaded again from the configuration (the old references dropped).
void LoadModeIconFiles(int icon);
// Position, hidden, the two animations and the speed (at least 1 ms) from the configuration.
void ApplyModeIconConfig(int icon);
// Icon 0: auto mode is on; icon 1: read text is being skipped.
int IsModeIconOn(int icon);

}  // namespace sf
