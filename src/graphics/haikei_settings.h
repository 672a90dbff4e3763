// The saved settings of the two background slots (0 shown, 1 next). The record is part of the
// save format; the backgrounds of the scene effects write it, and the objects read whether a slot
// is in use and where it is scrolled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace sf {

constexpr int kHaikeiSlotCount = 2;
constexpr int kHaikeiNameSize = 36;
constexpr int kHaikeiBufCount = 32;

// A hik preload buffer as saved: the hik's name without its tone option (empty: not in use) and
// its tone curve. The backgrounds of the scene effects write it.
struct HaikeiBufRecord {
  char name[kHaikeiNameSize];
  std::int32_t tone;  // -1 none
};
static_assert(std::is_standard_layout_v<HaikeiBufRecord>);
static_assert(sizeof(HaikeiBufRecord) == 40);
static_assert(offsetof(HaikeiBufRecord, name) == 0);
static_assert(offsetof(HaikeiBufRecord, tone) == 36);

// Pending scroll kinds: none, prepared for the next background, carried over from slot 0.
enum HaikeiPendingScroll : std::uint8_t {
  kHaikeiScrollNone = 0,
  kHaikeiScrollPrepared = 1,
  kHaikeiScrollCarried = 2,
};

struct HaikeiSlotSettings {
  std::int32_t inUse;                 // 1 once set (also for an empty background)
  char name[kHaikeiNameSize];         // the file actually loaded
  char fileSetName[kHaikeiNameSize];  // the file set it came from, empty when none
  std::int32_t tone;                  // -1 none
  std::int32_t x, y;                  // scroll position
  std::int32_t baseX, baseY;          // base position
  std::int32_t targetStep;            // the hik animation's target step
  std::int32_t scrollFromX, scrollToX, scrollFromY, scrollToY;
  std::uint8_t scrollEasing;  // 0 linear, 3 accelerating, 4 decelerating
  std::uint8_t pad117[3];
  std::int32_t scrollStamp;     // AnimClock at the last scroll step
  std::int32_t scrollDuration;  // ms; 0 = no scroll
  std::int32_t scrollElapsed;   // ms
  std::uint8_t pendingScroll;   // HaikeiPendingScroll
  std::uint8_t pad133[3];
};
static_assert(sizeof(HaikeiSlotSettings) == 136);
static_assert(offsetof(HaikeiSlotSettings, name) == 4 &&
              offsetof(HaikeiSlotSettings, fileSetName) == 40 &&
              offsetof(HaikeiSlotSettings, tone) == 76 && offsetof(HaikeiSlotSettings, x) == 80 &&
              offsetof(HaikeiSlotSettings, baseY) == 92 &&
              offsetof(HaikeiSlotSettings, targetStep) == 96 &&
              offsetof(HaikeiSlotSettings, scrollFromX) == 100 &&
              offsetof(HaikeiSlotSettings, scrollToY) == 112 &&
              offsetof(HaikeiSlotSettings, scrollEasing) == 116 &&
              offsetof(HaikeiSlotSettings, scrollStamp) == 120 &&
              offsetof(HaikeiSlotSettings, scrollDuration) == 124 &&
              offsetof(HaikeiSlotSettings, scrollElapsed) == 128 &&
              offsetof(HaikeiSlotSettings, pendingScroll) == 132);

}  // namespace sf
