// A whole headless run in debug mode: F5 opens the flag status dialog over the waiting game, and a
// value typed there is in the variable once OK closed it.
#include <gtest/gtest.h>

#include <cstring>

#include "interpreter/vars/int_var_banks.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

// F5 (VK 0x74); in the dialog A[0000], its row 7 edited to 123.
constexpr char kScript[] =
    "20 key 0x74\n"
    "20 dialog set 20274 21; select 20276 7; click 20276 7; type 20214 123; select 20276 4; "
    "end ok\n";

int seenValue = 0;
bool scheduled = false;

void Observe(const char* step) {
  if (!scheduled) {
    test::ScheduleInputScript(kScript);
    scheduled = true;
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0) seenValue = LiveLocalVars().intBanks[0][7];
}

TEST(FlagStatusRun, F5OpensTheDialogAndAnEditIsInTheVariableAfterOk) {
  test::GameFolder game({"#CAPTION=\"FLAGS\"", "#SEEN_START=1"});
  test::AddWaitingScene(game);
  seenValue = 0;
  scheduled = false;
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 60, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();
  EXPECT_EQ(seenValue, 123);
}

}  // namespace
}  // namespace sf
