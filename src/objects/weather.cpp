/*
 * Simulates and draws the particles of a weather object. CreateWeather validates the parameters
 * into the set and spawns the particles; StepWeather then scrolls the set by the wind, steps or
 * respawns each particle and places its copies on the screen. After a step the order is
 * CalcWeatherRects, MarkWeatherRedraw and DrawWeather, then SaveWeatherDrawState, because each
 * relies on the rectangles that the last one clears. Kind 1 sends particles along rays from a
 * vanishing point with a changing scale; the other kinds move vertically through an area that
 * wraps around, with four copies each.
 */
#include "objects/weather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/clip_geometry.h"
#include "base/clocks.h"
#include "base/maths.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "kernels/blend_tables.h"
#include "objects/wind.h"

namespace sf {

namespace {

// The words by name.
enum : int {
  kWKind = 0,
  kWCount = 1,
  kWShown = 2,
  kWPatMode = 4,
  kWPatFirst = 5,
  kWPatLast = 6,
  kWPatInterval = 7,
  kWWholeWidth = 8,
  kWWholeHeight = 9,
  // Words 10 to 13 hold the area as x1, y1, x2, y2, so the code reaches the other three as
  // kWAreaX1 + 1 to + 3.
  kWAreaX1 = 10,
  // The sign gives the direction: a negative time runs the path from its end to its start.
  kWMoveTime = 14,
  kWSwayPeriod = 15,
  kWSwayDivisor = 16,
  kWWindMode = 17,
  kWWindChannel = 18,
  kWWindDivisor = 19,
  kWAlphaA = 20,
  kWAlphaB = 21,
  kWBlinkTime = 22,
  kWBlinkWait = 23,
  kWBlinkWaitMode = 24,
  kWVanishX = 25,
  kWVanishY = 26,
  kWScaleNear = 27,
  kWScaleFar = 28,
  // A percentage of the ray's length, within which the start of a ray may be shifted.
  kWStartRange = 29,
};

// The spread tables and the jitters by use.
enum : int { kSpreadX = 0, kSpreadY, kSpreadPattern, kSpreadMove, kSpreadSway, kSpreadBlink };
enum : int { kJitterPattern = 0, kJitterMove, kJitterSwayPeriod, kJitterSwayDivisor };

// The order in which a spread table's slots receive rising values, so that neighbouring slots hold
// values far apart.
constexpr int kSpreadOrder[kWeatherSpreadSlots] = {6, 0, 4, 2, 7, 3, 1, 5};
constexpr int32_t kFadeOutTime = 1000;
constexpr int32_t kExitFadeTime = 300;
constexpr int32_t kEndFadeTime = 300;
// The scale of natural size; at exactly this value the rectangle and draw code takes the path
// without zoom.
constexpr int32_t kUnitScale = 1000;

uint32_t Random() { return GetRandom(2); }
// random mod n, skipped (0) when n is 1 or less.
int32_t RandomMod(int32_t n) { return n > 1 ? static_cast<int32_t>(Random() % n) : 0; }
// v plus or minus random mod jitter, the sign at random.
int32_t Jittered(int32_t v, int32_t jitter) {
  if (jitter <= 1) return v;
  const int32_t d = RandomMod(jitter);
  return (Random() & 1) != 0 ? v + d : v - d;
}
// A random slot of a spread table plus random mod its step.
int32_t SpreadPick(const WeatherParticleSet* set, int table) {
  // A slot holds at most 7 steps and the random part stays below one step, so the pick stays below
  // the whole range: with a step of 100, from 0 to 799.
  return set->spread[table][Random() % kWeatherSpreadSlots] + RandomMod(set->spreadStep[table]);
}
// a x b / 255 through the multiply table, both 0..255.
int32_t MulAlpha(int32_t a, int32_t b) {
  return ClrRow(std::clamp(a, 0, 255))[std::clamp(b, 0, 255)];
}
// Wraps negative values upwards, as % alone would keep their sign: -30 in 800 becomes 770. A size
// of 0 or less gives 0 instead of a division by zero.
int32_t PositiveMod(int64_t v, int32_t n) {
  if (n <= 0) return 0;
  const int64_t r = v % n;
  return static_cast<int32_t>(r < 0 ? r + n : r);
}

// Null for an empty set; the loops over count then do not run, so the pointer is not read.
WeatherParticle* Particles(const WeatherParticleSet* set) {
  return set->count > 0 ? set->particles.As<WeatherParticle>() : nullptr;
}

bool KindOne(const WeatherParticleSet* set) { return set->words[kWKind] == 1; }

// Four times -1 stands for no rectangle, which MarkWeatherRedraw skips; zeros would be taken for a
// real one at the corner.
void ClearCopies(WeatherParticleLook* look) {
  for (WeatherCopy& c : look->copies) c = {-1, -1, -1, -1, 0, 0, 0};
}

}  // namespace

// Brings the raw parameters into ranges the later divisions and table lookups rely on, then
// derives the area, the direction and the random tables. It has to run before any particle is
// spawned.
void ValidateWeatherParams(const int32_t* params, WeatherParticleSet* set) {
  int32_t* w = set->words;
  std::copy_n(params, kWeatherParamCount, w);
  w[kWCount] = std::clamp(w[kWCount], 0, kWeatherMaxParticles);
  // An out-of-range shown count means all particles; this needs the count already clamped above.
  if (w[kWShown] < 0 || w[kWShown] >= w[kWCount]) w[kWShown] = w[kWCount];
  if (w[kWPatMode] < 0 || w[kWPatMode] > 3) w[kWPatMode] = 0;
  w[kWPatFirst] = std::max(w[kWPatFirst], 0);
  w[kWPatLast] = std::max(w[kWPatLast], 0);
  // Modes 1 and 2 add an offset to the first pattern, so it has to be the smaller one. Mode 3
  // draws both ends in a fixed order, so its pair is kept as given.
  if ((w[kWPatMode] == 1 || w[kWPatMode] == 2) && w[kWPatFirst] > w[kWPatLast]) {
    std::swap(w[kWPatFirst], w[kWPatLast]);
  }
  w[kWPatInterval] = std::max(w[kWPatInterval], 10);
  if (w[kWAreaX1] > w[kWAreaX1 + 2]) std::swap(w[kWAreaX1], w[kWAreaX1 + 2]);
  if (w[kWAreaX1 + 1] > w[kWAreaX1 + 3]) std::swap(w[kWAreaX1 + 1], w[kWAreaX1 + 3]);
  // Keeps the magnitude at 100 or more without losing the direction: -30 becomes -100, and 0
  // becomes 100.
  if (w[kWMoveTime] > -100 && w[kWMoveTime] < 100) w[kWMoveTime] = w[kWMoveTime] < 0 ? -100 : 100;
  w[kWSwayPeriod] = std::max(w[kWSwayPeriod], 0);
  w[kWSwayDivisor] = std::max(w[kWSwayDivisor], 0);
  w[kWWindMode] = std::clamp(w[kWWindMode], 0, 4);
  w[kWWindChannel] = std::clamp(w[kWWindChannel], 0, kWindChannelCount - 1);
  w[kWWindDivisor] = std::max(w[kWWindDivisor], 100);
  w[kWAlphaA] = std::clamp(w[kWAlphaA], 0, 255);
  w[kWAlphaB] = std::clamp(w[kWAlphaB], 0, 255);
  w[kWBlinkTime] = std::max(w[kWBlinkTime], 0);
  w[kWBlinkWait] = std::max(w[kWBlinkWait], 0);
  w[kWStartRange] = std::clamp(w[kWStartRange], 0, 100);

  const bool wholeWidth = w[kWWholeWidth] != 0;
  const bool wholeHeight = w[kWWholeHeight] != 0;
  // An axis marked as whole takes the screen's extent and ignores the area's words. The bounds are
  // inclusive, hence the + 1 in the sizes below.
  set->x1 = wholeWidth ? 0 : w[kWAreaX1];
  set->x2 = wholeWidth ? Gameexe.early.screenWidth - 1 : w[kWAreaX1 + 2];
  set->y1 = wholeHeight ? 0 : w[kWAreaX1 + 1];
  set->y2 = wholeHeight ? Gameexe.early.screenHeight - 1 : w[kWAreaX1 + 3];
  set->width = ClampCoord(int64_t{set->x2} - set->x1 + 1);
  set->height = ClampCoord(int64_t{set->y2} - set->y1 + 1);
  set->patternCount = std::abs(w[kWPatLast] - w[kWPatFirst]) + 1;
  set->backwards = w[kWMoveTime] < 0 ? 1 : 0;
  set->moveTime = w[kWMoveTime] < 0 ? -w[kWMoveTime] : w[kWMoveTime];

  // One step is an eighth of each range. A range below 8 gives a step of 0, which leaves its slots
  // at 0 and its random part off.
  const int32_t steps[kWeatherSpreadTables] = {set->width / 8,       set->height / 8,
                                               w[kWPatInterval] / 8, set->moveTime / 8,
                                               w[kWSwayPeriod] / 8,  w[kWBlinkWait] / 8};
  for (int t = 0; t < kWeatherSpreadTables; ++t) {
    set->spreadStep[t] = steps[t];
    // Each table gets the multiples 0 to 7 of its step once each, beginning at a random place in
    // the order. With a step of 100 and r a multiple of 8, slots 0 to 7 hold 100, 600, 300, 500,
    // 200, 700, 0, 400.
    const uint32_t r = Random();
    for (int k = 0; k < kWeatherSpreadSlots; ++k) {
      set->spread[t][kSpreadOrder[(r + k) % kWeatherSpreadSlots]] = k * steps[t];
    }
  }
  // The jitter is the exclusive limit of the deviation: a pattern interval of 100 gives 10, so
  // particles get 91 to 109; a move time of 2000 gives 400, so 1601 to 2399.
  set->jitter[kJitterPattern] = w[kWPatInterval] / 10;
  set->jitter[kJitterMove] = set->moveTime / 5;
  set->jitter[kJitterSwayPeriod] = w[kWSwayPeriod] / 5;
  set->jitter[kJitterSwayDivisor] = w[kWSwayDivisor] / 5;
}

// The mode sets how many slots the wait is drawn from: slot 7 alone by default, 5 to 7 in mode 1,
// 2 to 7 in mode 2, and all eight from mode 3 on. If slot 7 holds 400 with a step of 100, the
// default gives waits of 400 to 499.
int32_t PickWeatherBlinkWait(const WeatherParticleSet* set) {
  if (set->words[kWBlinkWait] < 2) return 0;
  const int32_t mode = set->words[kWBlinkWaitMode];
  int b = kWeatherSpreadSlots - 1;
  if (mode == 1) b = 7 - RandomMod(3);
  if (mode == 2) b = 7 - RandomMod(6);
  if (mode >= 3) b = RandomMod(8);
  return set->spread[kSpreadBlink][b] + RandomMod(set->spreadStep[kSpreadBlink]);
}

// Gives a particle a new course. Spawn mode 0 staggers the starts, 1 starts at once and fully
// faded in, and any other value starts at once with a fade-in, as StepWeather does for a dead
// particle. The initial flag lets kind 1 begin partway along its ray.
void SpawnWeatherParticle(WeatherParticleSet* set, WeatherParticle* p, int i, int spawnMode,
                          bool initial) {
  const int32_t* w = set->words;
  const bool kind1 = KindOne(set);
  ClearCopies(&p->look);
  // A respawned particle keeps its previous look, so that the place where it was last drawn still
  // gets redrawn; a new one has no such place.
  if (p->dead == kWeatherNew) ClearCopies(&p->lookPrev);

  p->look.pattern = w[kWPatFirst];
  if (w[kWPatMode] == 2 && set->patternCount > 1) {
    p->look.pattern = w[kWPatFirst] + RandomMod(set->patternCount);
  }
  // The lower limit of 1 keeps this usable as a divisor in StepWeatherParticle; the same goes for
  // the move time.
  p->patInterval = std::max(Jittered(w[kWPatInterval], set->jitter[kJitterPattern]), 1);
  p->patTimer = SpreadPick(set, kSpreadPattern);

  p->moveTime = std::max(Jittered(set->moveTime, set->jitter[kJitterMove]), 1);
  if (!kind1) {
    p->moveTimer = SpreadPick(set, kSpreadMove);
  } else {
    // The first batch is scattered along the rays, nearer to their start for some indices: a
    // random 1200 at index 2 is divided by 3 and gives 400. Later spawns begin at 0.
    p->moveTimer = initial ? RandomMod(p->moveTime) / (i % 4 + 1) : 0;
  }
  p->swayPeriodX = Jittered(w[kWSwayPeriod], set->jitter[kJitterSwayPeriod]);
  p->swayTimerX = SpreadPick(set, kSpreadSway);
  p->swayDivX = Jittered(w[kWSwayDivisor], set->jitter[kJitterSwayDivisor]);
  p->swayPeriodY = p->swayTimerY = p->swayDivY = 0;
  if (kind1) {
    p->swayPeriodY = Jittered(w[kWSwayPeriod], set->jitter[kJitterSwayPeriod]);
    p->swayTimerY = SpreadPick(set, kSpreadSway);
    p->swayDivY = Jittered(w[kWSwayDivisor], set->jitter[kJitterSwayDivisor]);
  }

  p->blinkWait = PickWeatherBlinkWait(set);
  p->blinkCycle = p->blinkWait + w[kWBlinkTime];
  // A random point in the cycle keeps the particles from blinking together.
  p->blinkTimer = p->blinkCycle >= 2 ? RandomMod(p->blinkCycle) : 0;

  p->fadeInTime = kind1 ? 300 : 1000;
  p->fadeInTimer = spawnMode == 1 ? 1000 : 0;
  if (spawnMode == 0) {
    p->startState = kWeatherWaiting;
    p->delayTimer = 0;
    // Particles start in groups of ten, 300 apart: indices 0 to 9 at once, 10 to 19 after 300,
    // index 25 after 600.
    p->startDelay = i / 10 * 300;
  } else {
    p->startDelay = p->delayTimer = 1000;
    p->startState = kWeatherRunning;
  }
  p->fadeOutTime = p->fadeOutTimer = 0;
  if (!kind1) {
    const int32_t e = std::max(p->moveTime, 1000);
    // The life lasts from 3 to just under 7 path times, so the particle runs its path several
    // times: a move time of 2000 gives 6000 to 13999.
    p->lifetime = 3 * e + RandomMod(4 * e);
    p->lifeTimer = 0;
  } else {
    // A kind 1 particle lives for exactly one run of its ray. The life timer starts level with the
    // move timer, so one that begins partway still ends with the path.
    p->lifetime = p->moveTime;
    p->lifeTimer = p->moveTimer;
  }
  // This has to follow the state set above, which it overrides for indices beyond the shown count.
  if (i >= w[kWShown]) {
    p->startState = kWeatherHidden;
    p->fadeInTimer = 0;
  }
  p->dead = kWeatherAlive;
  p->exited = 0;
  p->exitModeX = p->exitModeY = 0;
  p->scaleStart = p->scaleEnd = kUnitScale;
  if (!kind1) {
    // The counter walks the slots in turn, so successive particles land in different eighths of
    // the width. With slots beginning 100, 600 and a step of 100, the first falls at 100 to 199
    // and the next at 600 to 699.
    p->startX = set->spread[kSpreadX][set->spawnCounter % kWeatherSpreadSlots] +
                RandomMod(set->spreadStep[kSpreadX]);
    p->endX = p->startX;
    p->startY = 0;
    p->endY = set->height - 1;
  } else {
    PlanWeatherRay(set, p);
  }
  // The longer axis distance plus 1 counts the points on the path: from row 0 to row 599 it is
  // 600.
  p->pathLength = static_cast<int32_t>(
      std::max(std::llabs(int64_t{p->endX} - p->startX), std::llabs(int64_t{p->endY} - p->startY)) +
      1);
  set->spawnCounter = (set->spawnCounter + 1) % kWeatherSpreadSlots;
}

// Chooses a random ray from the vanishing point, the start and end on it, their scales, and the
// edge where the particle leaves. The vanishing point is relative to the area's top left corner
// and may lie outside the area.
void PlanWeatherRay(WeatherParticleSet* set, WeatherParticle* p) {
  const int32_t* w = set->words;
  const int64_t x1 = set->x1, y1 = set->y1, x2 = set->x2, y2 = set->y2;
  const int64_t vx = x1 + w[kWVanishX], vy = y1 + w[kWVanishY];
  // The area grows by a tenth of its longer side, at least 16, so that particles enter and leave
  // beyond its edges. For 800 by 600 the margin is 80 on each side.
  const int64_t m = std::max(std::max<int64_t>((x2 - x1 + 1) / 10, 16),
                             std::max<int64_t>((y2 - y1 + 1) / 10, 16));
  int64_t ex1 = x1 - m, ex2 = x2 + m, ey1 = y1 - m, ey2 = y2 + m;
  const int64_t half = (ex2 - ex1 + 1) >> 1;
  bool down;
  if (vy <= ey1) {
    down = true;
  } else if (vy >= ey2) {
    down = false;
  } else {
    // With the vanishing point between the top and bottom edges, a random row picks the half, so
    // each half is chosen in proportion to its height. For rows -80 to 679 and a point at 300, the
    // lower half has 380 of 760 rows.
    const int64_t row =
        ey1 + RandomMod(static_cast<int32_t>(std::min<int64_t>(ey2 - ey1 + 1, INT32_MAX)));
    down = row >= vy;
    if (!down) ey2 = vy;
  }
  // a1 and a2 are the corners that bound the angle, n the point for the near distance and f the
  // corner for the far one; they depend on where the vanishing point lies beside the area.
  int64_t a1x, a1y, a2x, a2y, nx, ny, fx, fy;
  if (down) {
    ey1 = std::max(ey1, vy);
    if (vx < ex1) {
      a1x = ex2, a1y = ey1, a2x = ex1, a2y = ey2, nx = ex1, ny = ey1, fx = ex2, fy = ey2;
    } else if (vx > ex2) {
      a1x = ex2, a1y = ey2, a2x = ex1, a2y = ey1, nx = ex2, ny = ey1, fx = ex1, fy = ey2;
    } else {
      a1x = ex2, a1y = ey1, a2x = ex1, a2y = ey1, nx = vx, ny = ey1;
      fx = vx >= half ? ex1 : ex2, fy = ey2;
    }
  } else {
    if (vx < ex1) {
      a1x = ex1, a1y = ey1, a2x = ex2, a2y = ey2, nx = ex1, ny = ey2, fx = ex2, fy = ey1;
    } else if (vx > ex2) {
      a1x = ex1, a1y = ey2, a2x = ex2, a2y = ey1, nx = ex2, ny = ey2, fx = ex1, fy = ey1;
    } else {
      a1x = ex1, a1y = ey2, a2x = ex2, a2y = ey2, nx = vx, ny = ey2;
      fx = vx >= half ? ex1 : ex2, fy = ey1;
    }
  }
  // Whole milliradians let the direction be picked with an integer modulo. Bounds of 0 and 3141
  // give a direction from 0 to 3140.
  const auto milliradians = [&](int64_t x, int64_t y) {
    return static_cast<int64_t>(
        std::atan2(static_cast<double>(y - vy), static_cast<double>(x - vx)) * 1000.0);
  };
  const int64_t a1 = milliradians(a1x, a1y), a2 = milliradians(a2x, a2y);
  const int64_t spread = std::llabs(a2 - a1);
  const int64_t direction =
      a1 + (spread > 1 ? static_cast<int64_t>(Random() % static_cast<uint64_t>(spread)) : 0);
  const auto distance = [&](int64_t x, int64_t y) {
    const double dx = static_cast<double>(x - vx), dy = static_cast<double>(y - vy);
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
  };
  const int64_t n = distance(nx, ny), f = distance(fx, fy);
  // The start range is a percentage of the stretch from near to far; at 0 the ray begins at the
  // near distance with unchanged scales.
  const int64_t length = (f - n) * w[kWStartRange] / 100;
  int64_t scaleStart = w[kWScaleNear], scaleEnd = w[kWScaleFar];
  int64_t startDistance = n, endDistance = f;
  if (length > 0) {
    const int64_t x = static_cast<int64_t>(Random() % static_cast<uint64_t>(length));
    startDistance = n + x;
    endDistance = f + x;
    if (x > 0) {
      // The farther out the ray is shifted, the smaller both scales get, down to 70 percent. With
      // a length of 200, a shift of 50 gives 150/200, and a shift of 100 gives 140/200 rather than
      // 100/200.
      const int64_t factor = std::max(length - x, length * 70 / 100);
      scaleStart = scaleStart * factor / length;
      scaleEnd = scaleEnd * factor / length;
    }
  }
  const double theta = static_cast<double>(direction) / 1000.0;
  const double c = std::cos(theta), s = std::sin(theta);
  const auto along = [&](int64_t d, double unit, int64_t origin) {
    return ClampCoord(origin + static_cast<int64_t>(unit * static_cast<double>(d)));
  };
  p->startX = along(startDistance, c, vx);
  p->startY = along(startDistance, s, vy);
  p->endX = along(endDistance, c, vx);
  p->endY = along(endDistance, s, vy);
  // The words count 100 as natural size, where the unit scale is 1000, hence the factor of 10.
  p->scaleStart = static_cast<int32_t>(std::clamp<int64_t>(scaleStart * 10, INT32_MIN, INT32_MAX));
  p->scaleEnd = static_cast<int32_t>(std::clamp<int64_t>(scaleEnd * 10, INT32_MIN, INT32_MAX));

  // The clipping works on copies, because the particle still travels the full ray; only the point
  // where it leaves the area is taken from the result.
  int32_t cx1 = p->startX, cy1 = p->startY, cx2 = p->endX, cy2 = p->endY;
  const int32_t left = ClampCoord(ex1), top = ClampCoord(ey1), right = ClampCoord(ex2),
                bottom = ClampCoord(ey2);
  // A ray that misses the area gets mode 3 on both axes, which makes StepWeatherParticle end it.
  if (ClipLineToRect(cx1, cy1, cx2, cy2, left, top, right, bottom) == 0) {
    p->exitModeX = p->exitModeY = 3;
    return;
  }
  p->exitX = set->backwards != 0 ? cx1 : cx2;
  p->exitY = set->backwards != 0 ? cy1 : cy2;
  // Mode 1 means leaving past the low edge, 2 past the high edge, and 0 that this axis does not
  // decide the exit.
  p->exitModeX = p->exitX <= left ? 1 : p->exitX < right ? 0 : 2;
  p->exitModeY = p->exitY <= top ? 1 : p->exitY < bottom ? 0 : 2;
}

// Builds the set anew and frees the particles it held before. Start mode 0 lets the particles
// appear in groups; any other value shows them at once.
void CreateWeather(const int32_t* params, WeatherParticleSet* set, int32_t now, int startMode) {
  ValidateWeatherParams(params, set);
  MemFree(set->particles);
  set->count = 0;
  set->spawnCounter = 0;
  set->scrollX = set->scrollY = set->scrollRemainder = 0;
  set->clip[0] = set->clip[1] = set->clip[2] = set->clip[3] = -1;
  const int count = std::min(set->words[kWCount], kWeatherMaxParticles);
  if (count > 0) {
    MemAlloc(set->particles, count * static_cast<int>(sizeof(WeatherParticle)), "weather_sub");
    // The count stays 0 unless the block was obtained, so after a failed allocation the set is
    // empty and the other functions find nothing to do.
    if (set->particles.data != nullptr) set->count = count;
  }
  WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    particles[i] = {};
    particles[i].dead = kWeatherNew;
    SpawnWeatherParticle(set, &particles[i], i, startMode == 0 ? 0 : 1, true);
  }
  set->lastStep = now;
}

// Advances the set by the time since lastStep. Copies are placed only after the scroll and all
// particles have moved, since they depend on both.
void StepWeather(WeatherParticleSet* set, DisplayParams* d) {
  const int32_t t = WeatherElapsed(set->lastStep);
  const int32_t* w = set->words;
  const int32_t divisor = w[kWWindDivisor];
  const int mode = w[kWWindMode];
  if (divisor != 0 && mode != 0) {
    const WindChannel& wind = WindChannels[w[kWWindChannel]];
    const int64_t v = int64_t{t} * 1000;
    int64_t dx = 0, dy = 0;
    if (mode == 1) dx = -int64_t{wind.a.value} * v / 100;
    if (mode == 2) dx = int64_t{wind.a.value} * v / 100;
    if (mode == 3 || mode == 4) dx = int64_t{wind.a.signedValue} * v / 100;
    if (mode == 4) dy = int64_t{wind.b.signedValue} * v / 100;
    // Carries the remainder of the division into the next step, so that a slow wind still moves
    // the set. With a delta of 8000 and a divisor of 3000, the first step moves 2 and keeps 2000,
    // and the next moves 3 and keeps 1000.
    const auto scaled = [&](int64_t delta) {
      const int64_t sum = set->scrollRemainder + delta;
      set->scrollRemainder = static_cast<int32_t>(sum % divisor);
      return sum / divisor;
    };
    const int64_t moveX = scaled(dx);
    const int64_t moveY = mode == 4 ? scaled(dy) : 0;
    // Kept within 0 to width - 1, as the area wraps around and the sum would otherwise grow
    // without end.
    if (moveX != 0) set->scrollX = PositiveMod(int64_t{set->scrollX} + moveX, set->width);
    if (moveY != 0) set->scrollY = PositiveMod(int64_t{set->scrollY} + moveY, set->height);
  }

  const bool wholeWidth = w[kWWholeWidth] != 0, wholeHeight = w[kWWholeHeight] != 0;
  // An area from the parameters moves with the object's position; a whole-screen axis stays in
  // place.
  int32_t cx1 = ClampCoord(int64_t{set->x1} + (wholeWidth ? 0 : d->x));
  int32_t cx2 = ClampCoord(int64_t{set->x2} + (wholeWidth ? 0 : d->x));
  int32_t cy1 = ClampCoord(int64_t{set->y1} + (wholeHeight ? 0 : d->y));
  int32_t cy2 = ClampCoord(int64_t{set->y2} + (wholeHeight ? 0 : d->y));
  // Four times -1 means that the object has no clip. Otherwise the two are intersected, and an
  // empty result makes DrawWeather return early.
  if (!(d->clipX1 == -1 && d->clipY1 == -1 && d->clipX2 == -1 && d->clipY2 == -1)) {
    cx1 = std::max(cx1, d->clipX1);
    cy1 = std::max(cy1, d->clipY1);
    cx2 = std::min(cx2, d->clipX2);
    cy2 = std::min(cy2, d->clipY2);
  }
  set->clip[0] = cx1;
  set->clip[1] = cy1;
  set->clip[2] = cx2;
  set->clip[3] = cy2;

  WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    // A particle that died in the last step is respawned here but not stepped. Its visible flag
    // was cleared when it died, so it is seen again at the earliest one step later.
    if (particles[i].dead != kWeatherAlive) {
      SpawnWeatherParticle(set, &particles[i], i, 2, false);
    } else {
      StepWeatherParticle(set, &particles[i], t, i);
    }
  }
  PlaceWeatherCopies(set, *d);
  set->lastStep = AnimClock;
}

// Advances one particle by t: first its waiting states, then timers, pattern, scale, path, sway
// and opacity, and last its position. Alpha is composed before the position because leaving the
// area can still start a fade for the following steps.
void StepWeatherParticle(WeatherParticleSet* set, WeatherParticle* p, int32_t t, int i) {
  const int32_t* w = set->words;
  const bool kind1 = KindOne(set);
  const int32_t shown = w[kWShown];
  WeatherParticleLook& look = p->look;
  if (p->startState == kWeatherHidden) {
    if (i >= shown) {
      look.visible = 0;
      return;
    }
    p->startState = kWeatherWaiting;
    // When the shown count rises, the hidden particles come in by groups, the highest indices
    // first: with 50 shown, index 45 waits 0 and index 20 waits 900.
    p->startDelay = (shown - i) / 10 * 300;
    p->delayTimer = 0;
  }
  if (p->startState == kWeatherWaiting) {
    p->delayTimer += t;
    if (p->delayTimer >= p->startDelay) {
      p->delayTimer = p->startDelay;
      p->startState = kWeatherRunning;
      p->fadeInTimer = 0;
    }
    look.visible = 0;
    return;
  }

  // Timers read only modulo their period are kept reduced, so that they never overflow.
  p->patTimer += t;
  if (w[kWPatMode] == 1) p->patTimer %= p->patInterval;
  p->moveTimer += t;
  // Kind 1 runs its ray once, so its timer must pass the end instead of wrapping.
  if (!kind1) p->moveTimer %= p->moveTime;
  p->swayTimerX += t;
  if (p->swayPeriodX > 0) p->swayTimerX %= p->swayPeriodX;
  p->swayTimerY += t;
  if (p->swayPeriodY > 0) p->swayTimerY %= p->swayPeriodY;
  p->fadeInTimer = std::min(p->fadeInTimer + t, std::max(p->fadeInTime, 1000));
  if (p->fadeOutTime > 0) p->fadeOutTimer = std::min(p->fadeOutTimer + t, p->fadeOutTime);
  p->lifeTimer = static_cast<int32_t>(std::min<int64_t>(int64_t{p->lifeTimer} + t, INT32_MAX));
  p->blinkTimer += t;
  look.visible = 1;

  const int32_t first = w[kWPatFirst];
  switch (w[kWPatMode]) {
    case 1:
      // The timer is below the interval, so the offset stays below the pattern count: 600 of 1000
      // with 4 patterns gives offset 2.
      look.pattern =
          first + static_cast<int32_t>(int64_t{p->patTimer} * set->patternCount / p->patInterval);
      break;
    case 2:
      if (p->patTimer >= p->patInterval) {
        p->patTimer = 0;
        int32_t next = first + RandomMod(set->patternCount);
        // One more draw makes a repeated pattern rarer but does not rule it out.
        if (next == look.pattern) next = first + RandomMod(set->patternCount);
        look.pattern = next;
      }
      break;
    default:
      look.pattern = first;
      break;
  }

  const int32_t m = p->moveTime, u = p->moveTimer;
  if (kind1) {
    const int64_t span = int64_t{p->scaleEnd} - p->scaleStart;
    int64_t scale;
    if (u < m) {
      // Linear between the two scales, and mirrored when running backwards: from 200 to 1000 at a
      // quarter of the time the scale is 400, or 800 backwards.
      scale = p->scaleStart + span * (set->backwards != 0 ? m - u : u) / m;
    } else {
      scale = set->backwards != 0 ? p->scaleStart : p->scaleEnd;
    }
    look.scale = static_cast<int32_t>(std::clamp<int64_t>(scale, INT32_MIN, INT32_MAX));
  } else {
    look.scale = kUnitScale;
  }
  if (look.scale <= 0) look.visible = 0;

  int32_t pathX = 0, pathY = 0;
  if (!kind1) {
    // The progress is taken in thousandths: 500 of 2000 is 250, which on a path of 600 points is
    // point 150.
    const int64_t fraction = std::min<int64_t>(1000, int64_t{u} * 1000 / m);
    const int32_t n = static_cast<int32_t>(fraction * p->pathLength / 1000);
    if (set->backwards != 0) {
      StepAlongLine(p->endX, p->endY, p->startX, p->startY, n, &pathX, &pathY);
    } else {
      StepAlongLine(p->startX, p->startY, p->endX, p->endY, n, &pathX, &pathY);
    }
  } else {
    // For kind 1 the path is measured as an offset from the start rather than as a position,
    // because it is multiplied by a scale factor further down.
    const int32_t n =
        u < m ? static_cast<int32_t>(int64_t{u} * 1000 / m * p->pathLength / 1000) : p->pathLength;
    const int32_t dx = ClampCoord(int64_t{p->endX} - p->startX);
    const int32_t dy = ClampCoord(int64_t{p->endY} - p->startY);
    if (set->backwards != 0) {
      StepAlongLine(dx, dy, 0, 0, n, &pathX, &pathY);
    } else {
      StepAlongLine(0, 0, dx, dy, n, &pathX, &pathY);
    }
  }
  // One sine wave per period, where a larger divisor gives a smaller swing and a period or divisor
  // of 0 switches it off. A timer of 250 in a period of 1000 gives angle 89.
  const auto sway = [](int32_t timer, int32_t period, int32_t divisor) -> int32_t {
    if (period <= 0 || divisor <= 0) return 0;
    const int32_t angle =
        std::min<int32_t>(359, static_cast<int32_t>(int64_t{timer % period} * 359 / period));
    return SinDeg(angle) / divisor;
  };
  const int32_t swayX = sway(p->swayTimerX, p->swayPeriodX, p->swayDivX);
  const int32_t swayY = kind1 ? sway(p->swayTimerY, p->swayPeriodY, p->swayDivY) : 0;

  int32_t k = 255;
  const int32_t blinkTime = w[kWBlinkTime];
  if (blinkTime > 0) {
    const int32_t a = w[kWAlphaA], b = w[kWAlphaB];
    k = a;
    if (a != b) {
      if (p->blinkTimer >= p->blinkCycle) {
        // The time beyond the cycle is carried over, and a new wait is picked so that the blinks
        // do not become regular.
        p->blinkTimer = p->blinkCycle > 0 ? p->blinkTimer % p->blinkCycle : 0;
        p->blinkWait = PickWeatherBlinkWait(set);
        p->blinkCycle = p->blinkWait + blinkTime;
      }
      if (p->blinkTimer > p->blinkWait) {
        const int64_t span = std::abs(b - a);
        // After the wait the alpha goes from A to B and back within the blink time. From 255 to 55
        // in 400, it is 155 both 100 and 300 after the wait, as d is mirrored once it passes the
        // span of 200.
        int64_t d = int64_t{p->blinkTimer - p->blinkWait} * 2 * span / blinkTime;
        if (d > span) d = 2 * span - d;
        k = static_cast<int32_t>(std::clamp<int64_t>(b < a ? a - d : a + d, 0, 255));
      }
    }
  }

  int32_t f = 255;
  if (p->fadeInTimer < p->fadeInTime) {
    f = p->fadeInTime > 0 ? p->fadeInTimer * 255 / p->fadeInTime : 255;
  } else {
    p->fadeInTimer = p->fadeInTime;
  }

  // When the shown count drops, surplus particles have their life shortened by groups, never
  // lengthened: with 20 shown, index 45 gets at most 600 more. Kind 1 is left to finish its ray;
  // either way the respawn then hides it.
  if (!kind1 && i >= shown) {
    const int32_t cut = (i - shown + 1) / 10 * 300;
    if (int64_t{p->lifetime} - p->lifeTimer > cut) p->lifetime = p->lifeTimer + cut;
  }
  if (p->lifeTimer > p->lifetime && p->fadeOutTime == 0) {
    p->fadeOutTime = kFadeOutTime;
    // Kind 1 starts with the fade already complete and dies in this step, since the end fade below
    // has dimmed it by then. The others fade over the full time.
    p->fadeOutTimer = kind1 ? kFadeOutTime : 0;
  }
  int32_t g = 255;
  if (p->fadeOutTime > 0) {
    if (p->fadeOutTimer >= p->fadeOutTime) {
      p->dead = kWeatherDead;
      g = 0;
    } else {
      g = 255 - p->fadeOutTimer * 255 / p->fadeOutTime;
    }
  }
  int32_t e = 255;
  if (kind1) {
    // Kind 1 fades over the last 300 of its ray: with 150 left, the factor is 127.
    const int32_t remaining = m - u;
    e = remaining >= kEndFadeTime ? 255 : std::max(remaining, 0) * 255 / kEndFadeTime;
  }
  // The value without the blink is kept apart because pattern mode 3 draws its first pattern with
  // it.
  look.alphaNoBlink = MulAlpha(MulAlpha(f, g), e);
  look.alpha = MulAlpha(look.alphaNoBlink, k);

  // This position is not yet wrapped; PlaceWeatherCopies brings it into the area.
  if (!kind1) {
    look.x = ClampCoord(int64_t{set->scrollX} + swayX + pathX);
    look.y = ClampCoord(int64_t{set->scrollY} + pathY);
  } else {
    // The offsets grow with the scale; a particle whose larger end scale is 0 is never seen.
    const int64_t larger = std::max(p->scaleStart, p->scaleEnd);
    int64_t num = 0, den = 1;
    if (larger > 0) {
      if (p->scaleStart > p->scaleEnd) {
        num = int64_t{p->scaleStart} - look.scale;
        den = p->scaleStart;
      } else {
        // With a growing scale the offset is multiplied by the scale over the end scale, so the
        // particle speeds up as it grows: at scale 400 of 1000 an offset of 100 counts as 40, and
        // at the end it counts in full.
        num = look.scale;
        den = p->scaleEnd;
      }
    }
    look.x = ClampCoord(p->startX + (int64_t{pathX} + swayX) * num / den);
    look.y = ClampCoord(p->startY + (int64_t{pathY} + swayY) * num / den);
    if (p->exited == 0 && p->dead == kWeatherAlive) {
      const auto passed = [](int32_t mode, int32_t v, int32_t limit) {
        return mode == 3 || (mode == 1 && v < limit) || (mode == 2 && v > limit);
      };
      if (p->exitModeX == 3 || p->exitModeY == 3) {
        p->dead = kWeatherDead;
      } else if (passed(p->exitModeX, look.x, p->exitX) || passed(p->exitModeY, look.y, p->exitY)) {
        p->exited = 1;
        // A fade that is already running is not restarted, which would brighten the particle
        // again.
        if (p->fadeOutTime == 0) {
          p->fadeOutTime = kExitFadeTime;
          p->fadeOutTimer = 0;
        }
      }
    }
  }
  // Covers each way of dying above, so the particle is not drawn in the step in which it ends.
  if (p->dead != kWeatherAlive) look.visible = 0;
}

// Turns each particle's position into screen positions and its alpha into draw alphas with the
// object's own alpha included. Kind 1 uses one copy; the others use four, so that a pattern
// crossing an edge also appears at the opposite one.
void PlaceWeatherCopies(WeatherParticleSet* set, const DisplayParams& d) {
  const int32_t* w = set->words;
  const bool kind1 = KindOne(set);
  const bool twoPatterns = w[kWPatMode] == 3;
  WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    WeatherParticleLook& look = particles[i].look;
    look.drawAlpha[0] = MulAlpha(look.alpha, d.alpha);
    look.drawAlpha[1] = twoPatterns ? MulAlpha(look.alphaNoBlink, d.alpha) : look.alphaNoBlink;
    // Switched off before the test, so that a particle that became invisible leaves no copy on.
    for (WeatherCopy& c : look.copies) c.on = 0;
    if (look.visible == 0 || look.scale <= 0 || look.drawAlpha[0] == 0) continue;
    if (kind1) {
      look.copies[0].on = 1;
      look.copies[0].screenX = ClampCoord(int64_t{look.x} + d.x);
      look.copies[0].screenY = ClampCoord(int64_t{look.y} + d.y);
      continue;
    }
    // Returns the wrapped position and sets the second one a full size away, on the side beyond
    // the nearer edge: in a width of 800 from 0, 30 gives 830 and 700 gives -100. A whole axis is
    // shifted before wrapping; an area is wrapped first, so that it moves with the object.
    const auto wrapped = [](bool whole, int32_t pos, int32_t origin, int32_t size, int32_t shift,
                            int32_t* second) {
      int32_t v, left;
      if (whole) {
        v = PositiveMod(int64_t{pos} + shift, size);
        left = 0;
      } else {
        left = ClampCoord(int64_t{origin} + shift);
        v = ClampCoord(int64_t{PositiveMod(pos, size)} + left);
      }
      *second = ClampCoord(v - left < size / 2 ? int64_t{v} + size : int64_t{v} - size);
      return v;
    };
    int32_t x2, y2;
    const int32_t x = wrapped(w[kWWholeWidth] != 0, look.x, set->x1, set->width, d.x, &x2);
    const int32_t y = wrapped(w[kWWholeHeight] != 0, look.y, set->y1, set->height, d.y, &y2);
    const int32_t xs[kWeatherCopies] = {x, x, x2, x2};
    const int32_t ys[kWeatherCopies] = {y, y2, y, y2};
    for (int c = 0; c < kWeatherCopies; ++c) {
      look.copies[c].on = 1;
      look.copies[c].screenX = xs[c];
      look.copies[c].screenY = ys[c];
    }
  }
}

void SyncBackWeather(int object) {
  const ObjectRecord* front = GetObjRecord(object, 0);
  const ObjectRecord* back = GetObjRecord(object, 1);
  if (!front || !back) return;
  // The particles carry over only between equal files and parameters, as otherwise their state
  // would not suit the back's set.
  if (std::strncmp(front->fileName, back->fileName, kObjNameSize) != 0 ||
      std::memcmp(front->weatherParams, back->weatherParams, sizeof front->weatherParams) != 0) {
    return;
  }
  const WeatherParticleSet& from = GetObjWork(object, 0)->weather;
  WeatherParticleSet& to = GetObjWork(object, 1)->weather;
  to.scrollX = from.scrollX;
  to.scrollY = from.scrollY;
  // The smaller count is used, because each side has its own block and the copy must fit both.
  const int n = std::min(from.count, to.count);
  if (n > 0) std::memcpy(Particles(&to), Particles(&from), n * sizeof(WeatherParticle));
}

// On the front only the number changes, and StepWeatherParticle lets particles come and go
// gradually. On the back side the surplus ones are hidden at once.
void SetWeatherShownCount(WeatherParticleSet* set, int shown, int backSide) {
  set->words[kWShown] = std::clamp(shown, 0, set->count);
  if (backSide == 0) return;
  WeatherParticle* particles = Particles(set);
  for (int i = set->words[kWShown]; i < set->count; ++i) {
    particles[i].startState = kWeatherHidden;
    particles[i].fadeInTimer = 0;
    particles[i].look.visible = 0;
    for (WeatherCopy& c : particles[i].look.copies) c.on = 0;
  }
}

// Computes the rectangle of each copy that PlaceWeatherCopies switched on; one that is off, or
// whose pattern gives none, keeps -1.
void CalcWeatherRects(WeatherParticleSet* set, int slot, const DisplayParams& d) {
  const int copies = KindOne(set) ? 1 : kWeatherCopies;
  const bool twoPatterns = set->words[kWPatMode] == 3;
  WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    WeatherParticleLook& look = particles[i].look;
    for (int c = 0; c < copies; ++c) {
      WeatherCopy& copy = look.copies[c];
      copy.x1 = copy.y1 = copy.x2 = copy.y2 = -1;
      if (copy.on == 0) continue;
      DisplayParams p = d;
      p.x = copy.screenX;
      p.y = copy.screenY;
      const auto rectOf = [&](int pattern, int32_t* r) {
        p.pattern = pattern;
        if (look.scale == kUnitScale)
          return G00FsGetPatternRect(slot, &p, &r[0], &r[1], &r[2], &r[3]);
        p.zoomX = p.zoomY = look.scale;
        return G00FsCalcRotatedRectOut(slot, &p, &r[0], &r[1], &r[2], &r[3]);
      };
      int32_t r[4] = {-1, -1, -1, -1};
      if (!rectOf(twoPatterns ? set->words[kWPatFirst] : look.pattern, r)) continue;
      if (twoPatterns) {
        // Both patterns are drawn at the same place, so the rectangle has to enclose both: columns
        // 10 to 50 and 20 to 70 give 10 to 70.
        int32_t s[4];
        if (rectOf(set->words[kWPatLast], s)) {
          r[0] = std::min(r[0], s[0]);
          r[1] = std::min(r[1], s[1]);
          r[2] = std::max(r[2], s[2]);
          r[3] = std::max(r[3], s[3]);
        }
      }
      copy.x1 = r[0];
      copy.y1 = r[1];
      copy.x2 = r[2];
      copy.y2 = r[3];
    }
  }
}

void MarkWeatherRedraw(const WeatherParticleSet* set, const DisplayParams& d,
                       const DisplayParams& drawn) {
  // A change in the object's own parameters can alter the picture without changing a particle's
  // look, so then every particle is marked.
  const bool all = !(d == drawn);
  const WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    const WeatherParticle& p = particles[i];
    if (!all && std::memcmp(&p.look, &p.lookPrev, sizeof p.look) == 0) continue;
    for (int c = 0; c < kWeatherCopies; ++c) {
      // The old rectangle is marked as well as the new one, so that the picture left at the old
      // place is replaced.
      for (const WeatherCopy* copy : {&p.lookPrev.copies[c], &p.look.copies[c]}) {
        // A real rectangle can begin at column -1, so it counts as none only when both x values
        // are -1.
        if (copy->x1 != -1 || copy->x2 != -1) {
          RedrawMarkRect(copy->x1, copy->y1, copy->x2, copy->y2);
        }
      }
    }
  }
}

void DrawWeather(const WeatherParticleSet* set, int slot, const DisplayParams& d) {
  if (set->count <= 0 || d.show == 0 || d.alpha == 0 || slot < 0) return;
  G00FsGet(slot, 0);
  const bool kind1 = KindOne(set);
  if (kind1) G00FsMergeChunks(slot);
  // Before the first step the set has no clip of its own, and DrawClip alone applies.
  const bool none =
      set->clip[0] == -1 && set->clip[1] == -1 && set->clip[2] == -1 && set->clip[3] == -1;
  const int32_t cx1 = std::max(none ? DrawClip.x1 : set->clip[0], DrawClip.x1);
  const int32_t cy1 = std::max(none ? DrawClip.y1 : set->clip[1], DrawClip.y1);
  const int32_t cx2 = std::min(none ? DrawClip.x2 : set->clip[2], DrawClip.x2);
  const int32_t cy2 = std::min(none ? DrawClip.y2 : set->clip[3], DrawClip.y2);
  if (cx1 > cx2 || cy1 > cy2) return;
  const bool twoPatterns = set->words[kWPatMode] == 3;
  const int copies = kind1 ? 1 : kWeatherCopies;
  const WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    const WeatherParticleLook& look = particles[i].look;
    if (look.visible == 0 || look.scale <= 0 || look.drawAlpha[0] == 0) continue;
    for (int c = 0; c < copies; ++c) {
      const WeatherCopy& copy = look.copies[c];
      // The bounds are inclusive, so a copy that touches the clip by one pixel is still drawn. The
      // test needs the rectangles of this step from CalcWeatherRects.
      if (copy.on == 0 || copy.x2 < cx1 || copy.x1 > cx2 || copy.y2 < cy1 || copy.y1 > cy2) {
        continue;
      }
      DisplayParams p = d;
      p.x = copy.screenX;
      p.y = copy.screenY;
      p.clipX1 = cx1;
      p.clipY1 = cy1;
      p.clipX2 = cx2;
      p.clipY2 = cy2;
      const auto draw = [&](int pattern, int32_t alpha) {
        p.pattern = pattern;
        p.alpha = static_cast<uint8_t>(alpha);
        if (look.scale == kUnitScale) {
          G00FsDraw(slot, &p);
        } else {
          p.zoomX = p.zoomY = look.scale;
          G00FsDrawRotated(slot, &p);
        }
      };
      // The first pattern is drawn with the steady alpha and the last one over it with the
      // blinking alpha, so the blink shows as the upper one fading in and out.
      if (twoPatterns) {
        draw(set->words[kWPatFirst], look.drawAlpha[1]);
        draw(set->words[kWPatLast], look.drawAlpha[0]);
      } else {
        draw(look.pattern, look.drawAlpha[0]);
      }
    }
  }
}

// Makes the present look the one the next MarkWeatherRedraw compares with. Called before
// DrawWeather, it would leave the copies with cleared rectangles, and a clip starting at 0 or more
// would reject them all.
void SaveWeatherDrawState(WeatherParticleSet* set) {
  WeatherParticle* particles = Particles(set);
  for (int i = 0; i < set->count; ++i) {
    particles[i].lookPrev = particles[i].look;
    for (WeatherCopy& c : particles[i].look.copies) c.x1 = c.y1 = c.x2 = c.y2 = -1;
  }
}

}  // namespace sf
