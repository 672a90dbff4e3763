// The quake record that the layer quakes and the full-screen quake share, and the layer quakes'
// channels. Both lie in the save state block, so their bytes are part of the save format; this
// header includes nothing above base so that the block can include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/record_layout.h"

namespace sf {

enum QuakeState : int32_t {
  kQuakeOff = 0,
  kQuakeWave = 1,
  kQuakeCircle = 2,  // the Y axis follows the cosine, and the quake fades in
  kQuakePattern = 3,
  kQuakeZoom = 4,  // full-screen quake only: X is a zoom level
};

// Which side of 0 an axis swings to.
enum QuakeMode : uint8_t {
  kQuakeBothSides = 0,
  kQuakePositive = 1,
  kQuakeNegative = 2,
};

struct QuakeRecord {
  int32_t state;      // QuakeState
  int32_t alternate;  // 1: flips between two positions (a period under 100 ms)
  int32_t fading;     // 1 while the fade-out after the count runs
  int32_t stopping;   // 1 while a stop with a fade time runs
  int32_t fadeIn;     // 1 for the circle
  int32_t count;      // periods (pattern loops) at full amplitude; 0 with fade 0: endless
  int32_t fade;       // periods (loops) of fade-out after the count
  int32_t period;     // ms: the larger axis period, or the sum of a pattern's step times
  int16_t ampX;
  uint8_t padAmpX[2];
  int32_t periodX;
  uint8_t modeX;  // QuakeMode
  uint8_t padModeX[3];
  int16_t ampY;
  uint8_t padAmpY[2];
  int32_t periodY;
  uint8_t modeY;  // QuakeMode
  uint8_t padModeY[3];
  int32_t pattern;     // "#SHAKE." pattern 0..31; -1 in the alternate mode
  int32_t halfPeriod;  // the alternate mode's step time
  int32_t centreX;     // the zoom quake's centre
  int32_t centreY;
};
SF_REGION(QuakeRecord, state, 0, 4);
SF_REGION(QuakeRecord, alternate, 4, 4);
SF_REGION(QuakeRecord, fading, 8, 4);
SF_REGION(QuakeRecord, stopping, 12, 4);
SF_REGION(QuakeRecord, fadeIn, 16, 4);
SF_REGION(QuakeRecord, count, 20, 4);
SF_REGION(QuakeRecord, fade, 24, 4);
SF_REGION(QuakeRecord, period, 28, 4);
SF_REGION(QuakeRecord, ampX, 32, 2);
SF_REGION(QuakeRecord, padAmpX, 34, 2);
SF_REGION(QuakeRecord, periodX, 36, 4);
SF_REGION(QuakeRecord, modeX, 40, 1);
SF_REGION(QuakeRecord, padModeX, 41, 3);
SF_REGION(QuakeRecord, ampY, 44, 2);
SF_REGION(QuakeRecord, padAmpY, 46, 2);
SF_REGION(QuakeRecord, periodY, 48, 4);
SF_REGION(QuakeRecord, modeY, 52, 1);
SF_REGION(QuakeRecord, padModeY, 53, 3);
SF_REGION(QuakeRecord, pattern, 56, 4);
SF_REGION(QuakeRecord, halfPeriod, 60, 4);
SF_REGION(QuakeRecord, centreX, 64, 4);
SF_REGION(QuakeRecord, centreY, 68, 4);
static_assert(sizeof(QuakeRecord) == 72);
static_assert(std::is_standard_layout_v<QuakeRecord> && std::is_trivially_copyable_v<QuakeRecord>);

// The layer quakes' targets: the message windows' two drawing origins, the background, the
// objects.
constexpr int kLayerQuakeChannels = 4;
constexpr int kLayerQuakeSides = 2;  // 0 front, 1 back (the page a transition brings)
constexpr int kLayerQuakeTargets = 4;

struct LayerQuakeSide {
  int32_t carry;  // 1: the front side's quakes go on through a transition
  QuakeRecord target[kLayerQuakeTargets];
};
struct LayerQuakeChannel {
  LayerQuakeSide side[kLayerQuakeSides];
};
SF_REGION(LayerQuakeSide, carry, 0, 4);
SF_REGION(LayerQuakeSide, target, 4, 288);
static_assert(sizeof(LayerQuakeSide) == 292);
static_assert(sizeof(LayerQuakeChannel) == 584);
static_assert(offsetof(LayerQuakeChannel, side[1].target[3]) == 292 + 220);
static_assert(std::is_standard_layout_v<LayerQuakeChannel>);

}  // namespace sf
