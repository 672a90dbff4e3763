// The system menu's records inside the save state block: the text input boxes' settings and the
// system buttons' game state. They are part of the saved bytes, so they live beside the block;
// the system menu above reads and writes them there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/record_layout.h"

namespace sf {

constexpr int kEditBoxCount = 16;
// The longest text a box keeps, with its terminator.
constexpr int kEditBoxTextSize = 257;

// A box's settings as the scenario gave them (before the fit into the screen) and its text at
// the last save point; one of the block's 16 records.
struct EditBoxSettings {
  int32_t inUse;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t textRed;
  int32_t textGreen;
  int32_t textBlue;
  int32_t backRed;
  int32_t backGreen;
  int32_t backBlue;
  int32_t fontSize;  // game pixels
  char text[kEditBoxTextSize];
  uint8_t padding[3];
};
static_assert(sizeof(EditBoxSettings) == 308);
SF_REGION(EditBoxSettings, fontSize, 44, 4);
SF_REGION(EditBoxSettings, text, 48, 257);

// One fade of the system buttons' panel: direction 1 opening (or open), 0 closing (or closed);
// progress runs 0..duration ms on the animation clock, whose value at the last step is kept.
struct SysBtnFade {
  int32_t direction;
  int32_t duration;
  int32_t clock;
  int32_t progress;
};
static_assert(sizeof(SysBtnFade) == 16);

// What the game state keeps of the system buttons (saved with the game, and set aside over a
// special call): the copies of "SYSBTN_PAT_MOD=" and "SYSBTN_PAT_NO=" taken at each game start,
// and the scenario's fade.
struct SysBtnGameState {
  int32_t patMod;
  int32_t patNo;
  SysBtnFade commandFade;
};
static_assert(sizeof(SysBtnGameState) == 24);
static_assert(offsetof(SysBtnGameState, patNo) == 4 && offsetof(SysBtnGameState, commandFade) == 8);

}  // namespace sf
