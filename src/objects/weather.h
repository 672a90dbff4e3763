// Weather objects: up to 128 copies of an image's patterns that fall through an area and wrap
// around its edges (kind 0) or fly out from a vanishing point toward the viewer and grow
// (kind 1), each with its own path, timing, sway, pattern animation, fade and blink, the field
// pushed by one of the six wind channels (objects/wind.h).
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "objects/obj_records.h"

namespace sf {

constexpr int kWeatherMaxParticles = 128;
constexpr int kWeatherCopies = 4;

// Where a particle is drawn: one of up to four wrapped copies.
struct WeatherCopy {
  int32_t x1, y1, x2, y2;  // the screen rectangle, -1 none
  int32_t on;
  int32_t screenX, screenY;
};

// What a particle shows this frame; the previous frame's copy decides its redraw.
struct WeatherParticleLook {
  int32_t x, y;  // area coordinates
  int32_t alpha;
  int32_t alphaNoBlink;
  int32_t scale;  // per mille
  int32_t visible;
  int32_t pattern;
  WeatherCopy copies[kWeatherCopies];
  int32_t drawAlpha[2];
};

// Particle states: dead, and the start state.
enum : int32_t {
  kWeatherAlive = 0,
  kWeatherDead = 1,  // respawned at the next step
  kWeatherNew = 2,
  kWeatherRunning = 0,
  kWeatherWaiting = 1,
  kWeatherHidden = -1,  // beyond DispCnt
};

struct WeatherParticle {
  int32_t startX, startY, endX, endY;  // area coordinates
  int32_t patInterval, moveTime, swayPeriodX, swayPeriodY, fadeInTime, fadeOutTime, lifetime,
      startDelay, blinkCycle, blinkWait;
  int32_t patTimer, moveTimer, swayTimerX, swayTimerY, fadeInTimer, fadeOutTimer, lifeTimer,
      delayTimer, blinkTimer;
  int32_t swayDivX, swayDivY, pathLength;
  int32_t dead, startState;
  // Kind 1: the scales at the start and the end (per mille), the exit limits and modes (0 none,
  // 1 leaves below the limit, 2 above it, 3 at once) and whether it has left.
  int32_t scaleStart, scaleEnd, exitX, exitY, exitModeX, exitModeY, exited;
  WeatherParticleLook look;
  WeatherParticleLook lookPrev;
};

// The words after validation into the set, with the area, the spread tables and the jitters.
void ValidateWeatherParams(const int32_t* params, WeatherParticleSet* set);
// A blink wait from the set's blink-wait table by its wait mode.
int32_t PickWeatherBlinkWait(const WeatherParticleSet* set);
// Particle i born again: spawn mode 0 staggered by its number, 1 at once, 2 a respawn; initial
// for the set's first spawn.
void SpawnWeatherParticle(WeatherParticleSet* set, WeatherParticle* p, int i, int spawnMode,
                          bool initial);
// A kind-1 particle's path from the vanishing point out of the area, its scales and exits.
void PlanWeatherRay(WeatherParticleSet* set, WeatherParticle* p);

// The set rebuilt from the words: min(Cnt, 128) particles, start mode 0 staggered, 1 at once.
void CreateWeather(const int32_t* params, WeatherParticleSet* set, int32_t now, int startMode);
// Once per frame per weather object: the wind scroll, the clip, every particle, their copies.
void StepWeather(WeatherParticleSet* set, DisplayParams* d);
void StepWeatherParticle(WeatherParticleSet* set, WeatherParticle* p, int32_t elapsed, int i);
void PlaceWeatherCopies(WeatherParticleSet* set, const DisplayParams& d);
// The back side continues the front's particles when its file and words are the same.
void SyncBackWeather(int object);
// The particles shown from now on; on the back side those from that count on go at once.
void SetWeatherShownCount(WeatherParticleSet* set, int shown, int backSide);

// The drawing: each copy's rectangle, the redraw marks of the particles that changed (all of
// them when the descriptor differs from the one last drawn), the particles drawn with the
// object's image, and their drawn state kept after the frame.
void CalcWeatherRects(WeatherParticleSet* set, int slot, const DisplayParams& d);
void MarkWeatherRedraw(const WeatherParticleSet* set, const DisplayParams& d,
                       const DisplayParams& drawn);
void DrawWeather(const WeatherParticleSet* set, int slot, const DisplayParams& d);
void SaveWeatherDrawState(WeatherParticleSet* set);

}  // namespace sf
