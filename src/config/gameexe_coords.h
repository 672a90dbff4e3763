// The bound of configured places, steps, offsets and boxes, and the key fix that holds them.
#pragma once

#include <span>

#include "config/gameexe_reader.h"

namespace sf {

// Far beyond any screen, and the sums the layouts make of a few such values (over a button group,
// with a window's or panel's place) fit an int.
constexpr int kGameexeCoordLimit = 1 << 20;

// A fix of GameexeListKey for such values.
inline void GameexeCoords(std::span<int> values) {
  GameexeClampValues<-kGameexeCoordLimit, kGameexeCoordLimit>(values);
}

}  // namespace sf
