// Whole runs of the demo: right clicks and Escape taps, each pressed and released between two
// frames, open the system menu wherever they land once the game runs: while the dawn fades in,
// while the first page types, at its key wait, and at the choice after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

std::string script;

void Observe(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) test::ScheduleInputScript(script);
}

TEST(MenuPressRun, EveryQuickRightClickAndEscapeOpensTheMenu) {
  // A press every 9 polls, started at each of 9 offsets, lands on every poll from the game's
  // first steps (the start's own key resets take the first two) to the choice. The left click
  // at poll 300 goes on to the choice; presses beside it would be a decide held with them.
  constexpr int kGap = 9;
  constexpr int kLastPoll = 420;
  constexpr int kLeftClick = 300;
  for (const char* press : {"click right 20 18", "key 27"}) {
    for (int first = 3; first < 3 + kGap; ++first) {
      SCOPED_TRACE(std::string(press) + " from poll " + std::to_string(first));
      script = std::to_string(kLeftClick) + " click left 320 400\n";
      size_t presses = 0;
      for (int poll = first; poll <= kLastPoll; poll += kGap) {
        if (poll > kLeftClick - kGap && poll < kLeftClick + kGap) continue;
        script += std::to_string(poll) + " " + press + "\n";
        ++presses;
      }
      test::GameFolder game;
      test::CopyDemoGame(game);
      test::VirtualClock clock;
      clock.StepPerRead(5);
      EXPECT_EQ(test::RunWholeProgram(game, kLastPoll + 20, Observe), 0);
      clock.StepPerRead(0);
      // Each menu is dismissed at once, and the next press comes after it.
      EXPECT_EQ(platform::headless::Menus().size(), presses);
      test::EndWholeRuns();
    }
  }
}

}  // namespace
}  // namespace sf
