// Runs a test on the headless back end with a fresh, shown main window; everything the session
// changed in the back end is forgotten when it ends.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace sf::platform {
// Lets test failures show events readably.
void PrintTo(const Event& event, std::ostream* out);
}  // namespace sf::platform

namespace sf::test {

// Schedules the events of an input script (the format of platform/headless/headless.h); a bad
// script fails the test.
void ScheduleInputScript(std::string_view text);

class HeadlessSession {
 public:
  explicit HeadlessSession(int width = 640, int height = 480,
                           std::string_view titleSjis = "Sunfable test");
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Schedules the events of an input script (ScheduleInputScript).
  void Script(std::string_view text);

  // Runs one poll and returns the events it delivered, in order.
  std::vector<platform::Event> NextPoll();

  // The player's dialog steps (ParseDialogSteps) on the tool window windowId, done in the next
  // poll, which runs; false when one was refused (a greyed control) or found no window.
  bool WindowSteps(int windowId, std::string_view steps);
};

}  // namespace sf::test
