// Puts a test on the virtual clock from a known start and gives the clock back as it was.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace sf::test {

class VirtualClock {
 public:
  explicit VirtualClock(uint32_t startMs = 0, const platform::LocalTime& startLocalTime =
                                                  platform::kVirtualStartLocalTime);
  ~VirtualClock();
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Set(uint32_t ms) { platform::SetVirtualTime(ms); }
  void Advance(uint32_t ms) { platform::AdvanceVirtualTime(ms); }
  uint32_t Now() const { return platform::VirtualTime(); }
  void StepPerRead(uint32_t ms) { platform::SetVirtualTimeStepPerRead(ms); }
  void SetLocalTime(const platform::LocalTime& time) { platform::SetVirtualLocalTime(time); }

 private:
  platform::ClockSource savedSource_;
  uint32_t savedTime_;
  platform::LocalTime savedLocalTime_;
};

}  // namespace sf::test
