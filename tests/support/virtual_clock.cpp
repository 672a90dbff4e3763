/*
 * Saves the clock's state on construction and restores it on destruction, so instances must end in
 * reverse order when nested.
 */
#include "support/virtual_clock.h"

namespace sf::test {

VirtualClock::VirtualClock(uint32_t startMs, const platform::LocalTime& startLocalTime)
    : savedSource_(platform::GetClockSource()),
      savedTime_(platform::VirtualTime()),
      savedLocalTime_(platform::VirtualLocalTime()) {
  platform::SetClockSource(platform::ClockSource::kVirtual);
  platform::SetVirtualTime(startMs);
  platform::SetVirtualLocalTime(startLocalTime);
}

VirtualClock::~VirtualClock() {
  // The step is not among the saved values; it goes back to 0.
  platform::SetVirtualTimeStepPerRead(0);
  platform::SetVirtualTime(savedTime_);
  platform::SetVirtualLocalTime(savedLocalTime_);
  platform::SetClockSource(savedSource_);
}

}  // namespace sf::test
