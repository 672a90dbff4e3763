// Key waits over whole frames: scripted keys reach the window procedure, the frame's input update
// turns them into edges and latches, and the wait state of a running scene reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "shell/frame_driver.h"
#include "shell/window_proc.h"
#include "shell_fixture.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/scene_source.h"
#include "support/virtual_clock.h"
#include "text/msg_windows.h"
#include "whole_run.h"

namespace sf {
namespace {

using test::Lit;

int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

class KeyWaitFramesTest : public test::ShellTest {
 protected:
  KeyWaitFramesTest() {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    ResetInput();
  }
  ~KeyWaitFramesTest() override {
    test::ReleaseSceneImage();
    ResetInput();
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
  }

  // One 16 ms frame after the events of the next poll.
  void Frame() {
    for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
    clock_.Advance(15);  // the frame's 1 ms yield makes the rest
    RunFrame();
  }

  // One frame as the message loop runs it: the frame's own rest is its only time.
  void LoopFrame() {
    for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
    RunFrame();
  }

  // Runs loop frames until the state leaves `state` (at most 10); the frames run.
  int FramesWhile(int state) {
    int frames = 0;
    while (CurrentProcState() == state && frames < 10) {
      LoopFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(KeyWaitFramesTest, AnEnterTapEndsAKeyWaitWithDecideAndHidesTheCursor) {
  // A key wait without a time limit (module 1:4 opcode 107), then A[0] = its result, A[1] = 1.
  const std::string scene = test::Cmd8(1, 4, 107, 0, 0) +
                            test::Assign(test::Var(test::kBankA, Lit(0)), test::op::kSet,
                                         test::Var(test::kBankRegister)) +
                            test::SetA(1, 1);
  test::InstallSceneImage(1, scene);
  session_.Script("40 key 13\n");
  for (int frame = 1; frame < 40; ++frame) Frame();
  EXPECT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);
  EXPECT_EQ(A(1), 0);

  Frame();  // the tap's press
  EXPECT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);
  Frame();  // its release ends the wait
  Frame();  // the scene goes on
  EXPECT_EQ(A(0), 1);
  EXPECT_EQ(A(1), 1);
  EXPECT_EQ(Input.cursorHideMark, 1);
}

// A still second's wait asks to sleep to its end and is over after that one rest; a key tapped
// during a ten-second key wait ends the rest at once and the wait with it.
TEST_F(KeyWaitFramesTest, AStillWaitSleepsToItsEndAndAKeyWakesAKeyWait) {
  KoeEndWaits = {2, 0, 2, 0};  // no voice ended lately
  test::InstallSceneImage(1, test::Cmd8(1, 4, 100, 1, 0) + "(" + Lit(1000) + ")" +
                                 test::SetA(1, 1) + test::Cmd8(1, 4, 102, 1, 0) + "(" + Lit(10000) +
                                 ")" + test::SetA(2, 1));
  uint32_t start = clock_.Now();
  LoopFrame();
  ASSERT_EQ(CurrentProcState(), kProcTimeWait);
  LoopFrame();
  EXPECT_GE(platform::headless::LastEventWait(), 990u);
  EXPECT_LE(FramesWhile(kProcTimeWait), 2);
  LoopFrame();  // the scene goes on
  EXPECT_EQ(A(1), 1);
  EXPECT_GE(clock_.Now() - start, 1000u);
  EXPECT_LT(clock_.Now() - start, 1100u);

  // The key wait began in the frame that ended the first wait; it has rested only a moment.
  ASSERT_EQ(CurrentProcState(), kProcTimeWaitKey);
  session_.Script(std::to_string(platform::headless::PollCount() + 2) + " key 13\n");
  start = clock_.Now();
  LoopFrame();
  EXPECT_GT(platform::headless::LastEventWait(), 9000u);
  EXPECT_LE(FramesWhile(kProcTimeWaitKey), 3);
  LoopFrame();
  EXPECT_EQ(A(2), 1);
  EXPECT_LT(clock_.Now() - start, 100u);
  KoeEndWaits = {};
}

// A page's key wait where only the key-wait cursor moves (the demo's: eight cells, 100 ms each),
// seen poll by poll in a whole run on the virtual clock that frames spend no time on: each rest
// lasts to the cursor's next cell, so every frame shows a new cell and presents it once, with
// no frame between cells; a key arriving during a rest ends the rest at once and the wait in the
// frames its press and release take.
namespace keyrest {

struct PollSeen {
  int poll;
  std::uint32_t now;
  int state;
  int cursorShown;
  int cell;
  int presents;
  std::uint32_t restAsked;  // the rest the last frame asked for
};
std::vector<PollSeen> polls;
test::VirtualClock* clock = nullptr;
int keyPoll = 0;       // the poll the key arrives in, once scheduled
int restingPolls = 0;  // polls seen resting in the key wait before the key

bool SeePoll() {
  const int poll = platform::headless::PollCount();
  polls.push_back({poll, clock->Now(), CurrentProcState(), KeyWaitCursor.shown,
                   KeyWaitCursor.frame.current, platform::headless::LastFrame().presentCount,
                   platform::headless::LastEventWait()});
  if (keyPoll == 0 && CurrentProcState() == kProcMsgKeyWait && KeyWaitCursor.shown != 0 &&
      ++restingPolls == 100) {
    keyPoll = poll + 1;
    test::ScheduleInputScript(std::to_string(keyPoll) + " key 13\n");
  }
  // Closes a few frames after the wait ended (or after a wait that never came).
  return (keyPoll != 0 && poll > keyPoll + 10) || poll > 2000;
}

void ObserveRun(const char* step) {
  if (std::string(step) == "CreateFrameBuffer") platform::headless::CloseWhen(SeePoll);
}

}  // namespace keyrest

// Debug mode rests the same: nothing in it changes by itself.
class KeyWaitRest : public testing::TestWithParam<const char*> {};

TEST_P(KeyWaitRest, ARestLastsToTheCursorsNextCellAndAKeyEndsItAtOnce) {
  // The demo's key-wait cursor: eight cells once round in 800 ms.
  constexpr int kCells = 8;
  constexpr std::uint32_t kCellMs = 100;
  test::GameFolder game;
  test::CopyDemoGame(game);
  const test::SceneSourceResult scene = test::CompileSceneSource(
      "scene 1\nentry 0\n  text \"Good morning.\"\n  pause\n  set A[5] = 1\n  wait 600000\n");
  ASSERT_EQ(scene.error, "");
  game.AddFile("Seen.txt", scene.pack);
  keyrest::polls.clear();
  keyrest::keyPoll = keyrest::restingPolls = 0;
  test::VirtualClock clock;
  keyrest::clock = &clock;
  EXPECT_EQ(test::RunWholeProgram(game, 0, keyrest::ObserveRun, GetParam()), 0);
  const int keyPoll = keyrest::keyPoll;
  test::EndWholeRuns();
  keyrest::clock = nullptr;
  ASSERT_NE(keyPoll, 0) << "the key wait with its cursor never came";

  // The last 40 polls before the key, after the wait's first moments and the full redraws that
  // settle the start's display change (1 s and 3 s after it): the frame that wakes at a cell's
  // time draws with the time its rest ended at, so each frame shows the next cell, presents it
  // once and rests to the one after, with no frame between cells.
  const std::vector<keyrest::PollSeen>& seen = keyrest::polls;
  size_t key = 0;
  while (seen[key].poll != keyPoll) ++key;
  ASSERT_GT(key, 42u);
  for (size_t at = key - 40; at + 1 < key; ++at) {
    const keyrest::PollSeen &woken = seen[at], &next = seen[at + 1];
    SCOPED_TRACE(testing::Message() << "poll " << next.poll);
    ASSERT_EQ(next.state, kProcMsgKeyWait);
    EXPECT_EQ(next.restAsked, kCellMs);
    EXPECT_EQ(next.now - woken.now, kCellMs);
    EXPECT_EQ(next.cell, (woken.cell + 1) % kCells);
    EXPECT_EQ(next.presents, woken.presents + 1);
  }
  // The key's poll came without a rest; the press and the release end the wait within frames
  // that rest a display frame at most.
  EXPECT_EQ(seen[key].now, seen[key - 1].now);
  size_t end = key;
  while (end < seen.size() && seen[end].state == kProcMsgKeyWait) ++end;
  ASSERT_LT(end, seen.size()) << "the key did not end the wait";
  EXPECT_LE(end - key, 3u);
  EXPECT_LE(seen[end].now - seen[key].now, 40u);
}

INSTANTIATE_TEST_SUITE_P(DebugModeOffAndOn, KeyWaitRest, testing::Values("", "/DEBUGON"));

}  // namespace
}  // namespace sf
