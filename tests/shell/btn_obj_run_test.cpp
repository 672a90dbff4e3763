// A whole headless run of a button-object choice: the scene makes two image objects buttons of
// group 0 and asks twice; a click on the second button answers its number with its decide sound,
// and Escape cancels the second choice with the group's cancel sound and answers -1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/system_se.h"
#include "interpreter/vars/int_var_banks.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// Buttons 10 and 11 of sound set 1 and group 0 at (100, 100) and (300, 100); the choice cancels
// with system sound 7.
constexpr char kScene[] = R"(
scene 1
  cmd 1:71:1000:2 0 "card" 1 100 100
  cmd 1:71:1000:2 1 "card" 1 300 100
  cmd 1:81:1064:2 0 0 1 0 10
  cmd 1:81:1064:2 1 0 1 0 11
  cmd 0:2:14:1 0 7
  set A[0] = RESULT
  cmd 0:2:14:1 0 7
  set A[1] = RESULT
  keywait
)";

int answers[2] = {};
bool played[kSystemSeCount] = {};

void ObserveRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    test::ScheduleInputScript(
        "150 move 310 108\n160 down left 310 108\n170 up left 310 108\n200 key 27\n");
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0) {
    answers[0] = LiveLocalVars().intBanks[0][0];
    answers[1] = LiveLocalVars().intBanks[0][1];
    for (const SystemSeSlotHistory& slot : SystemSeSlots) {
      for (int n : {slot.number, slot.previous}) {
        if (n >= 0 && n < kSystemSeCount) played[n] = true;
      }
    }
  }
}

TEST(BtnObjRun, AClickDecidesTheSecondButtonAndEscapeCancels) {
  test::GameFolder game;
  game.WriteGameexe({"#CAPTION=\"BUTTON OBJECTS\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0",
                     "#INIT_SCREENMODE=1", "#BTNOBJ.SE.001.HIT=8", "#BTNOBJ.SE.001.DECIDE=9"});
  game.AddFile("g00/card.g00",
               test::G00Type0File(20, 16, std::vector<std::uint32_t>(20 * 16, 0xFF80A0C0u)));
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  answers[0] = answers[1] = 0;
  std::memset(played, 0, sizeof played);
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 240, ObserveRun), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  EXPECT_EQ(answers[0], 11);
  EXPECT_EQ(answers[1], -1);
  EXPECT_TRUE(played[9]) << "the decide sound";
  EXPECT_TRUE(played[7]) << "the cancel sound";
}

}  // namespace
}  // namespace sf
