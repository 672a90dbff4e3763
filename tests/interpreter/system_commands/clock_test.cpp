// Module 1:4's tone-curve assignments (700-713) and its clock, scene and substitute-name queries
// (1100-1133).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/scene_builder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using test::BankA;
using test::Lit;
using test::Quoted;
using test::Sr;
using test::Sys;

std::string L(int value) { return Lit(value); }
std::string A(int index) { return test::Var(test::kBankA, Lit(index)); }

class SysToneCurveTest : public test::CommandTest {
 protected:
  void TearDown() override {
    // One test lowers the object maximum, so the defaults are restored before the base class
    // cleans up.
    GameexeSetDefaults();
    CommandTest::TearDown();
  }
  // The name carries no curve suffix of its own, so the value returned is the one assigned to the
  // kind or the object. The array is local and writable because the call takes it as a mutable
  // buffer.
  static int32_t Curve(int kind, int object = 0) {
    char name[] = "IMAGE";
    int32_t value = 0;
    SplitToneCurveSuffix(name, &value, kind, object);
    return value;
  }
};

TEST_F(SysToneCurveTest, AssignmentsTakeANumberATextOrTheFlagAlone) {
  Exec(Sys(700, {L(12)}));
  EXPECT_EQ(Curve(kToneCurveBackground), 12);
  Exec(Sys(701));
  EXPECT_EQ(Curve(kToneCurveBackground), -1);
  // The flag alone brings the old curve back.
  Exec(Sys(700, {}, 2));
  EXPECT_EQ(Curve(kToneCurveBackground), 12);
  Exec(Sys(712, {Quoted("m5")}, 1));
  // A letter in front of the number becomes a flag added to it, so "m5" reads as 5 plus
  // kToneCurveMFlag.
  EXPECT_EQ(Curve(kToneCurveFace), 5 + kToneCurveMFlag);
  Exec(Sys(706, {L(30)}));
  EXPECT_EQ(Curve(kToneCurveObject, 600), 30);
  UnhandledCommandFlag = 0;
  // Opcode 702 with overload 3 is no command, which the flag cleared just above makes visible.
  Exec(Sys(702, {}, 3));
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(SysToneCurveTest, ObjectRangesNeedBothEndsAmongTheObjects) {
  // With a maximum of 8 the valid objects are 0 to 7, which makes 8 the first number out of range
  // in the calls below.
  Gameexe.tables.objectMax = 8;
  // The ends may come in either order: 5 and 2 mark objects 2 to 5 and no others.
  Exec(Sys(710, {L(5), L(2), L(40)}, 1));
  for (int o = 0; o < 8; ++o) {
    EXPECT_EQ(LiveStateBlock.objToneCurveSet[o], o >= 2 && o <= 5 ? 1 : 0) << o;
  }
  EXPECT_EQ(Curve(kToneCurveObject, 3), 40);
  Exec(Sys(711, {L(3), L(8)}));  // 8 is past the objects: nothing
  EXPECT_EQ(LiveStateBlock.objToneCurveSet[3], 1);
  // One end outside the range cancels the whole call, so object 7 is not set even though it lies
  // between 1 and 8.
  Exec(Sys(708, {L(8), L(1)}, 1));
  EXPECT_EQ(LiveStateBlock.objToneCurveSet[7], 0);
  Exec(Sys(709, {L(3)}));
  EXPECT_EQ(LiveStateBlock.objToneCurveSet[3], 0);
  // A letter without a number counts as 1000, giving 1000 plus kToneCurveRFlag.
  Exec(Sys(708, {L(7), Quoted("R")}, 2));
  EXPECT_EQ(Curve(kToneCurveObject, 7), 1000 + kToneCurveRFlag);
}

using SysClockTest = test::CommandTest;

TEST_F(SysClockTest, LocalTimeFieldsInTheirOrder) {
  // 2026-03-01 was a Sunday.
  test::VirtualClock clock;
  // The clock takes the weekday before the day, while the commands give the day first. The 0 and 1
  // here therefore come back as 1 and 0 in the expected list.
  clock.SetLocalTime({2026, 3, 0, 1, 13, 45, 30, 250});
  const int expected[] = {2026, 3, 1, 0, 13, 45, 30, 250};
  for (int i = 0; i < 8; ++i) {
    Exec(Sys(1100 + i));
    EXPECT_EQ(Sr(), expected[i]) << 1100 + i;
  }
  Exec(Sys(1112, {A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7)}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BankA(i), expected[i]) << i;
  // This form stores the time part alone: hour, minute, second and millisecond, here 13, 45, 30
  // and 250.
  Exec(Sys(1111, {A(10), A(11), A(12), A(13)}));
  EXPECT_EQ(BankA(10), 13);
  EXPECT_EQ(BankA(13), 250);
}

TEST_F(SysClockTest, SubstituteNamesKeepThirtyFiveBytesWithoutSplittingACharacter) {
  const std::string plain(40, 'a');
  Exec(Sys(1131, {Quoted(plain)}));
  EXPECT_EQ(std::strlen(LiveStateBlock.lastBgName), 35u);
  // A double-byte character over bytes 34 and 35 stays out whole.
  const std::string wide = std::string(34, 'b') + "\x82\xa0" + "cc";
  // Thirty-four single bytes leave room for one more, but the next character needs two. The text
  // ends there, and the "cc" behind it does not move up into the free byte.
  Exec(Sys(1133, {Quoted(wide)}));
  EXPECT_EQ(std::string(LiveStateBlock.lastHaikeiName), std::string(34, 'b'));
  // Reading the name back through a string variable gives the 35 bytes kept by opcode 1131, not
  // the 40 passed in.
  Exec(Sys(1130, {test::Var(test::kBankS, Lit(0))}));
  MemBlock text;
  ReadStrVar(0, &text, test::kBankS);
  EXPECT_EQ(std::string(text.As<const char>()), std::string(35, 'a'));
  MemFree(text);
}

}  // namespace
}  // namespace sf
