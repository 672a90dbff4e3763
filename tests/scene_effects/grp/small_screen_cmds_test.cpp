/*
 * Sends flash, preload and display opcodes through the script runner and checks the globals they
 * leave behind: the screen filter record, the process state, the G00 buffer slots and the request
 * flags. A flash that waits leaves the process in kProcEffectFlush, so a test calls Finish or
 * steps frames until the wait ends before it relies on kProcEvent again. Because all this state is
 * global, the fixture resets it around each test.
 */
#include "scene_effects/grp/small_screen_cmds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/g00_buf.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/saves/save_state_block.h"
#include "render/screen_filter.h"
#include "scene_effects/effects_fixture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

constexpr int kW = 24;
constexpr int kH = 16;

class SmallScreenCmdsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/pic.g00", test::G00Type0File(4, 4, test::Picture(4, 4, 9)));
    StartScreen(kW, kH);
    ScreenFilterInit();
  }
  void TearDown() override {
    G00BufFreeAll();
    ScreenFilterInit();
    NopRequestFlag = 0;
    EffectsScreenTest::TearDown();
  }
  static void Flash(int opcode, int overload, const std::vector<int>& values) {
    RunValues(41, opcode, overload, values);
  }
};

// Each group takes its times, count and rectangle form from the opcode and overload; the last
// digits 0 and 1 wait for the flash.
TEST_F(SmallScreenCmdsTest, FlashOpcodesSetTheFilterAndWait) {
  struct Case {
    int opcode, overload;
    std::vector<int> values;
    std::vector<int> filter;  // x1, y1, x2, y2, red, count, shown, fade
    bool waits;
  };
  // Overload 3 gives a corner and a size: 2, 3, 4, 5 becomes x2 = 2 + 4 - 1 = 5 and y2 = 3 + 5 - 1
  // = 7. Overload 2 gives both corners, kept as they are. Counts of 0 and -2 both end as 1.
  const Case cases[] = {
      {0, 0, {255, 255, 255}, {0, 0, kW - 1, kH - 1, 255, 1, 100, 0}, true},
      {2, 1, {9, 8, 7, 40}, {0, 0, kW - 1, kH - 1, 9, 1, 40, 0}, false},
      {21, 3, {2, 3, 4, 5, 10, 20, 30, 3, 50}, {2, 3, 5, 7, 10, 3, 50, 0}, true},
      {31, 3, {2, 3, 4, 5, 10, 20, 30, 0, 300}, {2, 3, 5, 7, 10, 1, 80, 300}, true},
      {12, 2, {1, 2, 3, 4, -1, 0, 0}, {1, 2, 3, 4, -1, 1, 80, 500}, false},
      {23, 0, {1, 2, 3, -2}, {0, 0, kW - 1, kH - 1, 1, 1, 100, 0}, false},
      {30, 1, {1, 2, 3, 2, 90}, {0, 0, kW - 1, kH - 1, 1, 2, 80, 90}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload));
    Flash(c.opcode, c.overload, c.values);
    const ScreenFilterStateRecord& f = ScreenFilterState;
    EXPECT_EQ(f.on, 1);
    EXPECT_EQ((std::vector<int>{f.x1, f.y1, f.x2, f.y2, f.red, f.count, f.holdTime, f.fadeTime}),
              c.filter);
    EXPECT_EQ(CurrentProcState(), c.waits ? kProcEffectFlush : kProcEvent);
    // Turning the filter off before Finish lets the next case start from on = 0, which the last
    // check below also relies on.
    ScreenFilterInit();
    Finish();
  }
  // An overload that gives no colour flashes nothing.
  Flash(1, 4, {1, 2, 3});
  EXPECT_EQ(ScreenFilterState.on, 0);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

// The wait lasts as long as the flashes: three of 50 ms with 50 ms between them.
TEST_F(SmallScreenCmdsTest, FlashWaitFollowsTheFilter) {
  Flash(0, 0, {255, 255, 255});
  // The hold of 100 ms plus one 10 ms frame in which the wait sees that the flash is over.
  EXPECT_EQ(MsInState(kProcEffectFlush, ScreenFilterRestore, 10), 110);

  Flash(21, 3, {0, 0, 4, 4, 255, 0, 0, 3, 50});
  std::string shown;
  while (CurrentProcState() == kProcEffectFlush && shown.size() < 100) {
    FrameThen(ScreenFilterRestore, 10);
    shown += ScreenFilterState.current.show != 0 ? '#' : '.';
  }
  // The first run is one frame short because 10 ms have passed before the first sample: shown at
  // 10 to 40, hidden from 50, shown again from 100. The flash ends at 250 and the wait at 260,
  // which makes 26 samples.
  EXPECT_EQ(shown, "####.....#####.....#####..");

  Flash(2, 0, {1, 1, 1});
  Flash(102, 0, {});
  EXPECT_EQ(LiveLocalVars().storeRegister, 1);
  Flash(101, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcEffectFlush);
  Flash(100, 0, {});
  Flash(112, 0, {});
  EXPECT_EQ(LiveLocalVars().storeRegister, 0);
  Finish();
  Flash(111, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

TEST_F(SmallScreenCmdsTest, PreloadsDisplaysAndPassEnds) {
  // The part after the question mark becomes the tone; without one the tone is -1.
  Run(14, 1000, 0, {test::Lit(2), test::Quoted("pic?5")});
  EXPECT_STREQ(G00BufSlots[2].name, "pic");
  EXPECT_EQ(G00BufSlots[2].tone, 5);
  Run(14, 1000, 0, {test::Lit(3), test::Quoted("pic")});
  EXPECT_EQ(G00BufSlots[3].tone, -1);
  RunValues(14, 1001, 0, {2});
  EXPECT_STREQ(G00BufSlots[2].name, "");
  RunValues(14, 1002, 0, {});
  EXPECT_STREQ(G00BufSlots[3].name, "");

  RunValues(31, 0, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcDisp);
  Finish();
  // No Finish follows this one, so NopRequestFlag stays 1 until TearDown clears it.
  RunValues(31, 1, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_EQ(NopRequestFlag, 1);
  RunValues(31, 2, 0, {});
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

}  // namespace
}  // namespace sf
