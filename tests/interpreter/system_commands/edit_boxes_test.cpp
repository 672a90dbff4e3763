// Module 1:4's text input boxes through recording fakes of the boxes: what is made, destroyed,
// focused and read, and the event markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/scene_builder.h"
#include "sysmenu/edit_box.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;
using test::Sys;
using test::Var;

using Calls = std::vector<std::string>;

// Sends the edit-box commands 1700 to 1715 through the dispatch and compares the calls the fake
// boxes record, the texts read back and the event markers with what is expected. The recorded
// calls are emptied before each test, so an expected list covers that test alone. The planted text
// and the markers are globals, so both are reset afterwards.
class SysEditBoxTest : public test::CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    test::InterpreterFakes.calls.clear();
  }
  void TearDown() override {
    test::InterpreterFakes.editBoxText.clear();
    ResetEditBoxEventMarkers();
    CommandTest::TearDown();
  }
  static std::string Create(int box, int width, int height, int red) {
    return Sys(1700, {Lit(box), Lit(10), Lit(20), Lit(width), Lit(height), Lit(16), Lit(red),
                      Lit(-5), Lit(7), Lit(0), Lit(255), Lit(256)});
  }
};

TEST_F(SysEditBoxTest, CreatingDestroysTheOldBoxClampsColoursAndMakesNothingOfNegativeSizes) {
  // Values other than -1 are planted so that the reset made by the create command shows.
  EditBoxMarkers = {1, 2, 3, 4};
  Exec(Create(3, 100, 24, 300));
  EXPECT_EQ(EditBoxMarkers.enter, -1);
  EXPECT_EQ(EditBoxMarkers.focusLost, -1);
  // A negative size still destroys the old box: each of these two commands leaves one
  // "EditBoxDestroy 3 1" and no create call.
  Exec(Create(3, -1, 24, 0));
  Exec(Create(3, 100, -1, 0));
  Exec(Create(16, 100, 24, 0));  // no such box
  EXPECT_EQ(test::InterpreterFakes.calls,
            (Calls{"EditBoxDestroy 3 1", "EditBoxCreate 3 10 20 100 24 16 255 0 7 0 255 255",
                   "EditBoxDestroy 3 1", "EditBoxDestroy 3 1"}));
}

TEST_F(SysEditBoxTest, BoxCommandsReachTheirBoxesOnlyInRange) {
  // -1 and 16 lie just outside the boxes 0 to 15, so the three recorded calls must come from box
  // 2.
  for (const int box : {-1, 16, 2}) {
    Exec(Sys(1701, {Lit(box)}));
    Exec(Sys(1703, {Lit(box)}));
    Exec(Sys(1710, {Lit(box), test::Quoted("Aki")}));
  }
  EXPECT_EQ(test::InterpreterFakes.calls,
            (Calls{"EditBoxDestroy 2 1", "EditBoxSetFocus 2", "EditBoxSetText 2 Aki"}));
}

TEST_F(SysEditBoxTest, ATextIsReadUpToWhatTheVariableKeeps) {
  test::InterpreterFakes.editBoxText = std::string(300, 'x');
  const auto read = [](int bank) {
    Exec(Sys(1711, {Lit(1), Var(bank, Lit(0))}));
    MemBlock text;
    ReadStrVar(0, &text, bank);
    const size_t length = std::string(text.As<const char>()).size();
    MemFree(text);
    return length;
  };
  // One more character is requested than the variable keeps, for the terminating zero: 64 gives
  // 63, and 257 gives 256.
  EXPECT_EQ(read(test::kBankK), 63u);
  EXPECT_EQ(read(test::kBankS), 256u);
  EXPECT_EQ(test::InterpreterFakes.calls, (Calls{"EditBoxGetText 1 64", "EditBoxGetText 1 257"}));
}

TEST_F(SysEditBoxTest, MarkersAreGivenAndAFramePasses) {
  EditBoxMarkers = {4, 5, 6, 7};
  for (int i = 0; i < 4; ++i) {
    // Each of these commands leaves the state at kProcNop, so it is put back before the next one.
    BackToEvent();
    Exec(Sys(1712 + i));
    EXPECT_EQ(Sr(), 4 + i) << 1712 + i;
    EXPECT_EQ(test::State(), kProcNop) << 1712 + i;
  }
  ResetEditBoxEventMarkers();
  BackToEvent();
  Exec(Sys(1712));
  EXPECT_EQ(Sr(), -1);
}

}  // namespace
}  // namespace sf
