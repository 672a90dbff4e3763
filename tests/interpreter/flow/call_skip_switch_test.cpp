// The player's skip switch and the read-jump mode around a special call.
#include <gtest/gtest.h>

#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/waits.h"
#include "text/text_resources.h"

namespace sf {
namespace {

class SpecialCallSkipTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    ClearSaveStateBlock(LiveStateBlock);
    SkipSwitches = {};
    SpecialCallKept = {};
    SpecialCallRequests = {};
    SystemSave.clickSkipsDim = SystemSave.noDimAnimation = 0;
    MessageSpeedMode = 0;
    SystemSave.skipUnread = SystemSave.autoMode = SystemSave.wheelDownReads = 0;
    SystemSave.autoReadSkip = 0;
    GameexeSetDefaults();
  }
};

TEST_F(SpecialCallSkipTest, ARequestWinsElseTheKeptSwitchComesBack) {
  struct Case {
    int request, kept, before, after;
  };
  const Case cases[] = {
      {1, 0, 0, 1},
      {2, 1, 1, 0},
      {0, 1, 0, 1},
      {0, 0, 1, 0},
      {0, kSkipSwitchToggle, 1, 0},
      {0, kSkipSwitchToggle, 0, 1},
  };
  for (const Case& c : cases) {
    SpecialCallRequests.skipSwitch = c.request;
    SpecialCallKept.skipSwitch = c.kept;
    SkipSwitches.readSkipMode = c.before;
    SystemSave.autoReadSkip = 1;
    ApplySkipSwitchAfterCall();
    EXPECT_EQ(SkipSwitches.readSkipMode, c.after) << c.request << " " << c.kept << " " << c.before;
    // Turning it off forgets the automatic read skip too.
    EXPECT_EQ(SystemSave.autoReadSkip, c.after) << c.request << " " << c.kept;
  }
}

// The requests of the call itself are cleared by the call's system-state step, after this.
TEST_F(SpecialCallSkipTest, TheCallKeepsThePlayersSwitch) {
  SkipSwitches.readSkipMode = 1;
  KeepSpecialCallValues();
  EXPECT_EQ(SpecialCallKept.skipSwitch, 1);
}

TEST_F(SpecialCallSkipTest, ReadJumpModeStaysOnlyWhileReadSkipCouldRun) {
  struct Case {
    int mode, allowed, forbidden, rule, readState, skipUnread, kept;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 0, 0, 0},  // 0 stays 0
      {1, 1, 0, 0, 0, 0, 1},  // no rule: always
      {1, 0, 0, 0, 0, 0, 2},  // skip not allowed
      {1, 1, 1, 0, 0, 0, 2},  // read skip forbidden
      {3, 1, 0, 1, 2, 0, 3},  // rule 1: text already read
      {1, 1, 0, 1, 1, 1, 2},  // rule 1: unread text
      {1, 1, 0, 2, 1, 1, 1},  // rule 2: the player skips unread text
      {1, 1, 0, 2, 1, 0, 2},
  };
  for (const Case& c : cases) {
    LiveStateBlock.skipAllowed = c.allowed;
    LiveStateBlock.readSkipForbidden = c.forbidden;
    Gameexe.program.readJumpSystemUse = c.rule;
    LiveStateBlock.readTextState = c.readState;
    SystemSave.skipUnread = c.skipUnread;
    LiveStateBlock.sysComState[kSysComReadJump] = c.mode;
    KeepSpecialCallValues();
    EXPECT_EQ(SpecialCallKept.readJumpMode, c.kept)
        << c.mode << c.allowed << c.forbidden << c.rule << c.readState << c.skipUnread;
  }
}

}  // namespace
}  // namespace sf
