#include "shell/key_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/clocks.h"
#include "platform/input.h"
#include "shell/shell_records.h"
#include "shell/window_proc.h"
#include "support/headless_session.h"
#include "support/key_frames.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kEnterKey = kKeyVirtual + platform::kVkReturn;

// Scripted input through the window procedure, one input update per frame; WaitClock moves by
// the frame time before each update.
class KeyInputTest : public ::testing::Test {
 protected:
  KeyInputTest() : clock_(1000) { Restart(); }
  ~KeyInputTest() override {
    test::ResetShellRecords();
    WaitClock = 0;
  }

  // A fresh window and input state, for each case of a table.
  void Restart() {
    session_.reset();
    session_.emplace();
    test::ResetShellRecords();
    MouseButtons[0] = MouseButtons[1] = MouseButtonRecord{};
    Wheel = WheelRecord{};
    BuildKeyIndexMap();
    WaitClock = 0;
    // Nothing was held at start: the release latches are armed.
    const int latchKeys[5] = {platform::kVkReturn, 'X', platform::kVkEscape, platform::kVkBack,
                              'Z'};
    bool nothingDown[platform::kKeyCount] = {};
    ApplyKeyReleaseLatches(latchKeys, nothingDown);
    // Records start ignored until seen up once; one update with nothing held arms them.
    UpdateKeyInput(0);
  }

  // Runs frame number `frame` of the script: its events, then the input update.
  void Frame(int xZKeyMod = 0, int ms = 16) {
    for (const platform::Event& event : session_->NextPoll()) {
      if (event.type == platform::EventType::kMouseMove ||
          event.type == platform::EventType::kButtonDown) {
        PlaceGameCursor(event.x, event.y);
      }
      MainWndProc(event);
    }
    clock_.Advance(static_cast<uint32_t>(ms));
    WaitClock += ms;
    UpdateKeyInput(xZKeyMod);
  }

  test::VirtualClock clock_;
  std::optional<test::HeadlessSession> session_;
};

TEST_F(KeyInputTest, ATapBetweenFramesGivesThePressThenTheRelease) {
  session_->Script("1 key 13\n");
  Frame();
  EXPECT_EQ(KeyState[kKeyDecide].pressedEdge, 1);
  EXPECT_EQ(KeyState[kKeyDecide].releasedEdge, 0);
  EXPECT_EQ(KeyState[kEnterKey].pressedEdge, 1);
  EXPECT_EQ(GetKeyInput(kKeyDecide, 0), 1);
  Frame();
  EXPECT_EQ(KeyState[kKeyDecide].pressedEdge, 0);
  EXPECT_EQ(KeyState[kKeyDecide].releasedEdge, 1);
  EXPECT_EQ(GetKeyInput(kKeyDecide, 0), 2);
  Frame();
  EXPECT_EQ(KeyState[kKeyDecide].releasedEdge, 0);
  EXPECT_EQ(GetKeyInput(kKeyDecide, 0), 2);  // latched until cleared

  ClearKeyInput(kKeyDecide);
  Frame();
  EXPECT_EQ(GetKeyInput(kKeyDecide, 0), 0);
}

TEST_F(KeyInputTest, AHeldKeyPressesOnceAndRepeatsAfter150Ms) {
  session_->Script("1 keydown 0x26\n");
  Frame(0, 10);
  EXPECT_EQ(KeyState[kKeyUp].pressedEdge, 1);
  EXPECT_EQ(KeyState[kKeyUp].phase, 2);
  int presses = 1;
  // 140 ms after the press it is still in its first phase; at 150 ms the repeat starts.
  for (int t = 10; t < 150; t += 10) {
    Frame(0, 10);
    presses += KeyState[kKeyUp].pressedEdge;
    EXPECT_EQ(KeyState[kKeyUp].phase, 2) << t;
  }
  Frame(0, 10);
  EXPECT_EQ(KeyState[kKeyUp].phase, 3);
  EXPECT_EQ(KeyState[kKeyUp].heldTime, 0);
  Frame(0, 40);
  EXPECT_EQ(KeyState[kKeyUp].heldTime, 40);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(GetKeyInput(kKeyUp, 1), 1);
}

TEST_F(KeyInputTest, ADoubleClickNeedsTheSamePlaceWithin350Ms) {
  struct Case {
    const char* script;
    int gapMs;
    int latched;
  };
  const Case cases[] = {
      {"1 click left 100 100\n6 click left 100 100\n", 60, 1},
      {"1 click left 100 100\n6 click left 101 100\n", 60, 0},  // moved between the clicks
      {"1 click left 100 100\n6 click left 100 100\n", 90, 0},  // too slow
  };
  for (const Case& c : cases) {
    Restart();
    session_->Script(c.script);
    int latched = 0;
    for (int frame = 1; frame <= 10; ++frame) {
      Frame(0, c.gapMs);
      latched |= KeyState[kKeyLeftButton].doubleClickLatch;
    }
    EXPECT_EQ(latched, c.latched) << c.script << " every " << c.gapMs << " ms";
  }
}

TEST_F(KeyInputTest, TheZxKeyModeChoosesTheDecideAndCancelLetters) {
  struct Case {
    int mode;
    int vk;
    int decide;
    int cancel;
  };
  for (const Case& c : {Case{0, 'X', 1, 0}, Case{0, 'Z', 0, 1}, Case{1, 'Z', 1, 0},
                        Case{1, 'X', 0, 1}, Case{2, 'Z', 0, 0}, Case{2, 'X', 0, 0}}) {
    Restart();
    session_->Script("1 keydown " + std::to_string(c.vk) + "\n");
    Frame(c.mode);
    EXPECT_EQ(KeyState[kKeyDecide].held, c.decide) << c.mode << " " << char(c.vk);
    EXPECT_EQ(KeyState[kKeyCancel].held, c.cancel) << c.mode << " " << char(c.vk);
    EXPECT_EQ(KeyState[kKeyVirtual + c.vk].held, 1);
  }
}

TEST_F(KeyInputTest, AClickBesideThePictureNeitherHoldsNorReleasesDecide) {
  StepCursorOutside(0);  // the cursor left the client area a frame ago
  StepCursorOutside(0);
  session_->Script("1 click left 5 5\n");
  for (int frame = 0; frame < 6; ++frame) {
    Frame(0, 20);
    EXPECT_EQ(KeyState[kKeyDecide].held, 0) << frame;
    EXPECT_EQ(KeyState[kKeyDecide].releasedEdge, 0) << frame;
  }
  EXPECT_EQ(GetKeyInput(kKeyDecide, 0), 0);
  // The button's own record still sees the click.
  EXPECT_EQ(KeyState[kKeyLeftButton].releasedLatch, 1);
}

TEST_F(KeyInputTest, AKeyHeldThroughAResetGivesNoPressUntilReleased) {
  session_->Script("1 keydown 32\n3 keyup 32\n4 keydown 32\n");
  Frame();
  EXPECT_EQ(KeyState[kKeySpace].pressedEdge, 1);
  RequestKeyReset();
  Frame();
  EXPECT_EQ(KeyState[kKeySpace].held, 1);
  EXPECT_EQ(KeyState[kKeySpace].phase, 0);
  EXPECT_EQ(GetKeyInput(kKeyVirtual + platform::kVkSpace, 0), 0);
  Frame();  // released: no release edge after a reset
  EXPECT_EQ(KeyState[kKeySpace].releasedEdge, 0);
  Frame();
  EXPECT_EQ(KeyState[kKeySpace].pressedEdge, 1);
}

// A reset is asked for by a frame's steps, after that frame's update: what the window hears
// before the next update came after it, so a tap or a quick click then is a press of its own.
TEST_F(KeyInputTest, ATapOrClickAfterAResetStillCountsOnce) {
  for (const char* tap : {"2 key 27\n", "2 click right 20 18\n"}) {
    Restart();
    session_->Script(tap);
    Frame();
    RequestKeyReset();
    int presses = 0;
    int releases = 0;
    for (int frame = 0; frame < 8; ++frame) {
      Frame();
      presses += KeyState[kKeyCancel].pressedEdge;
      releases += KeyState[kKeyCancel].releasedEdge;
    }
    EXPECT_EQ(presses, 1) << tap;
    EXPECT_EQ(releases, 1) << tap;
  }
}

TEST_F(KeyInputTest, KeyNumbersNameOnlyTheScenarioKeys) {
  for (int key : {0, 5, kKeyVirtual + 1, kKeyVirtual + 'A', kKeyVirtual + 226}) {
    EXPECT_EQ(KeyIndexMap[key], key) << key;
  }
  for (int key : {6, 10, 31, kKeyVirtual + 0, kKeyVirtual + 3, kKeyVirtual + 108, 299}) {
    EXPECT_EQ(KeyIndexMap[key], kNoKeyRecord) << key;
  }
  test::PlantKeys({{kKeySpace, test::KeyFrame::kPressed}});
  EXPECT_EQ(GetKeyInput(kKeySpace, 0), 0);  // Space has no key number of its own
  EXPECT_EQ(GetKeyInput(300, 0), 0);
  EXPECT_EQ(GetKeyInput(-1, 1), 0);
}

}  // namespace
}  // namespace sf
