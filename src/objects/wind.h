// The six wind channels that push weather fields: two components each, whose strength and
// direction wander at random between the channel's preset magnitudes.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kWindChannelCount = 6;

// A random walk over the states -4..4 with its period and how long a state is held.
struct WindWalk {
  int32_t state;
  int32_t period;
  int32_t elapsed;
  int32_t counter;
  int32_t hold;
};

struct WindComponent {
  int32_t value;
  int32_t signedValue;
  int32_t negative;  // the sign flag
  int32_t low, middle, high;
  WindWalk strength;
  int32_t rateDivisor;
  int32_t remainder;
  WindWalk direction;  // never 0 once chosen
};

struct WindChannel {
  WindComponent a, b;
};
extern WindChannel WindChannels[kWindChannelCount];

// The time a weather or wind step covers since its last one: at most 250 ms (also for a clock
// that went back), 0 while object time is frozen.
int32_t WeatherElapsed(int32_t lastStep);

// System initialisation: every component at its middle magnitude with a random sign.
void InitWind();
// Once per frame, after both object sides were updated.
void StepWind();
void StepWindComponent(WindComponent* c, int32_t elapsed);
// The walks' steps at their period; 1 when the state changed.
int WindWalkStrength(WindWalk* walk);
int WindWalkDirection(WindWalk* walk);

}  // namespace sf
