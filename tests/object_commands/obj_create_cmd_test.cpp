/*
 * Runs the object creation commands and checks the record each one leaves behind. Module 71
 * creates on side 0, the front, and module 72 on side 1, the back; type 2 commands create a child,
 * which shows only as a recorded call. The opcode picks the kind of object and the overload says
 * how many optional parameters follow the names. Most tests preset or reuse a record, run one
 * command and compare the fields that it should set, reset or keep.
 */
#include "object_commands/obj_create_cmd.h"

#include <gtest/gtest.h>

#include "interpreter/flow/dispatch.h"
#include "interpreter/saves/save_state_block.h"
#include "obj_cmd_fixture.h"
#include "objects/obj_loading.h"
#include "support/gan_writer.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::ChildCalls;
using test::Lit;
using test::Quoted;

class ObjCreateCmdTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    AddImage("a");
    folder_.AddFile("GAN/g.gan", test::GanBuilder().Header("a", 1).Set(1).Frame({}).Build());
  }
  // Values the creation must either overwrite or keep.
  static void Preset(int object, int side = 0) {
    // The values are non-zero, so a 0 afterwards shows a reset, and the positions and scroll rates
    // differ from one another, so a mixed-up pair shows too.
    ObjectRecord& r = Rec(object, side);
    r.params.disp = 1;
    r.params.posX = 7;
    r.params.posY = 8;
    r.params.scrollRateX = 5;
    r.params.scrollRateY = 6;
    r.params.patNo = 3;
  }
};

// The same command runs under two InitMod settings. Under the fixture's setting the fields that
// the overload leaves out go back to 0, and under 0 they keep their values.
TEST_F(ObjCreateCmdTest, InitModDecidesWhatAnOverloadLeavesOut) {
  Preset(2);
  Exec(Command(1, 71, 1000, {Lit(2), Quoted("a")}));
  EXPECT_EQ(Rec(2).type, kObjImage);
  EXPECT_EQ(Rec(2).params.disp, 0);
  EXPECT_EQ(Rec(2).params.posX, 0);
  EXPECT_EQ(Rec(2).params.posY, 0);
  EXPECT_EQ(Rec(2).params.scrollRateX, 0);
  EXPECT_EQ(Rec(2).params.patNo, 0);

  Gameexe.tables.objectSettings[2].initMod = 0;
  Preset(2);
  Exec(Command(1, 71, 1000, {Lit(2), Quoted("a")}));
  EXPECT_EQ(Rec(2).params.disp, 1);
  EXPECT_EQ(Rec(2).params.posX, 7);
  EXPECT_EQ(Rec(2).params.posY, 8);
  EXPECT_EQ(Rec(2).params.scrollRateX, 5);
  EXPECT_EQ(Rec(2).params.scrollRateY, 6);
  // The pattern number is the exception: it returns to 0 even where InitMod keeps the other preset
  // fields.
  EXPECT_EQ(Rec(2).params.patNo, 0);

  // What the overload gives is written whatever InitMod says; a Disp other than 0 is 1.
  Exec(Command(1, 71, 1000,
               {Lit(2), Quoted("a"), Lit(5), Lit(10), Lit(20), Lit(4), Lit(30), Lit(40)}, 4));
  // Overload 4 reads, after the number and the name, Disp, X, Y, pattern and the scroll pair, here
  // 5, 10, 20, 4, 30 and 40.
  EXPECT_EQ(Rec(2).params.disp, 1);
  EXPECT_EQ(Rec(2).params.posX, 10);
  EXPECT_EQ(Rec(2).params.posY, 20);
  EXPECT_EQ(Rec(2).params.patNo, 4);
  EXPECT_EQ(Rec(2).params.scrollRateX, 30);
  EXPECT_EQ(Rec(2).params.scrollRateY, 40);
}

// Overload 1 adds only Disp. The front record of the same number must stay empty.
TEST_F(ObjCreateCmdTest, CreatingOnTheBackLeavesTheFront) {
  Exec(Command(1, 72, 1000, {Lit(4), Quoted("a"), Lit(1)}, 1));
  EXPECT_EQ(Rec(4, 1).type, kObjImage);
  EXPECT_EQ(Rec(4, 1).params.disp, 1);
  EXPECT_EQ(Rec(4, 0).type, kObjNone);
}

TEST_F(ObjCreateCmdTest, CopyingFormsGiveTheBackTheFrontRecordBeforeTheOptions) {
  // The preset goes on the back, the side the command does not name, so the zeros found there at
  // the end can only come from the copy.
  Preset(3, 1);
  Exec(Command(1, 71, 1002, {Lit(3), Quoted("a"), Lit(1), Lit(100), Lit(50)}, 2));
  EXPECT_EQ(Rec(3, 0).type, kObjImage);
  EXPECT_EQ(Rec(3, 0).params.disp, 1);
  EXPECT_EQ(Rec(3, 0).params.posX, 100);
  EXPECT_EQ(Rec(3, 0).params.posY, 50);
  // The back took the front's parameters as they were loaded, without the options.
  EXPECT_EQ(Rec(3, 1).params.disp, 0);
  EXPECT_EQ(Rec(3, 1).params.posX, 0);
  EXPECT_EQ(Rec(3, 1).params.scrollRateX, 0);
}

// A tone curve number may follow a "?" in the image name or in the GAN name. A bare "?" gives no
// number, so "a?" with "g?5" yields 5, and with no number at all the object's own assignment, 7,
// applies. An "m" before the number adds 0x10000, so "?m2" is stored as 65538.
TEST_F(ObjCreateCmdTest, ToneCurvesComeFromTheNamesOrTheDefaults) {
  LiveStateBlock.objToneCurveSet[1] = 1;
  LiveStateBlock.objToneCurve[1] = 7;
  const struct {
    std::string command;
    int32_t tone;
  } cases[] = {
      {Command(1, 71, 1003, {Lit(1), Quoted("a?3"), Quoted("g")}), 3},
      {Command(1, 71, 1003, {Lit(1), Quoted("a"), Quoted("g?5")}), 5},
      {Command(1, 71, 1003, {Lit(1), Quoted("a?"), Quoted("g?5")}), 5},
      {Command(1, 71, 1003, {Lit(1), Quoted("a"), Quoted("g")}), 7},
      {Command(1, 71, 1000, {Lit(1), Quoted("a")}), 7},
      {Command(1, 71, 1000, {Lit(1), Quoted("a?m2")}), 2 + 0x10000},
  };
  for (const auto& c : cases) {
    Exec(c.command);
    EXPECT_EQ(Rec(1).type, kObjImage) << c.tone;
    EXPECT_EQ(Rec(1).toneCurve, c.tone);
    // The suffix is cut off before the name is stored.
    EXPECT_STREQ(Rec(1).fileName, "a");
  }
  // Without the object's own assignment the general one, then none.
  LiveStateBlock.objToneCurveSet[1] = 0;
  // The first value of the pair switches the general assignment on and the second is the curve.
  // Once both switches are 0 the record holds -1.
  LiveStateBlock.toneCurveAssign[4][0] = 1;
  LiveStateBlock.toneCurveAssign[4][1] = 9;
  Exec(Command(1, 71, 1000, {Lit(1), Quoted("a")}));
  EXPECT_EQ(Rec(1).toneCurve, 9);
  LiveStateBlock.toneCurveAssign[4][0] = 0;
  Exec(Command(1, 71, 1000, {Lit(1), Quoted("a")}));
  EXPECT_EQ(Rec(1).toneCurve, -1);
}

// The rectangle is stored as left, top, right and bottom with the last pixel included, which is
// why the form without coordinates gives 639 and 479 on a 640 x 480 screen.
TEST_F(ObjCreateCmdTest, FilterRectangles) {
  Exec(Command(1, 71, 1100, {Lit(5)}));
  EXPECT_EQ(Rec(5).type, kObjFilter);
  EXPECT_EQ(Rec(5).filterRect[0], 0);
  EXPECT_EQ(Rec(5).filterRect[1], 0);
  EXPECT_EQ(Rec(5).filterRect[2], 639);
  EXPECT_EQ(Rec(5).filterRect[3], 479);

  // 1101 takes a position and a size where 1100 takes two corners: 10 + 100 - 1 = 109 and 20 + 50
  // - 1 = 69.
  Exec(Command(1, 71, 1101, {Lit(5), Lit(10), Lit(20), Lit(100), Lit(50), Lit(1)}, 2));
  EXPECT_EQ(Rec(5).type, kObjFilter);
  EXPECT_EQ(Rec(5).filterRect[0], 10);
  EXPECT_EQ(Rec(5).filterRect[1], 20);
  EXPECT_EQ(Rec(5).filterRect[2], 109);
  EXPECT_EQ(Rec(5).filterRect[3], 69);
  EXPECT_EQ(Rec(5).params.disp, 1);

  // Corners in any order, with the scroll pair of the last overload.
  Exec(Command(1, 71, 1100,
               {Lit(6), Lit(30), Lit(40), Lit(3), Lit(4), Lit(1), Lit(2), Lit(3), Lit(50), Lit(60)},
               4));
  // The corners (30, 40) and (3, 4) are sorted on each axis, so left becomes 3 and bottom 40.
  EXPECT_EQ(Rec(6).filterRect[0], 3);
  EXPECT_EQ(Rec(6).filterRect[3], 40);
  EXPECT_EQ(Rec(6).params.posX, 2);
  EXPECT_EQ(Rec(6).params.scrollRateX, 50);
  EXPECT_EQ(Rec(6).params.scrollRateY, 60);
}

TEST_F(ObjCreateCmdTest, TextWeatherNumberAndParentObjects) {
  Exec(Command(1, 71, 1200, {Lit(1), Quoted("hello"), Lit(1), Lit(3), Lit(4)}, 2));
  EXPECT_EQ(Rec(1).type, kObjText);
  EXPECT_STREQ(Work(1).text.text.As<const char>(), "hello");
  EXPECT_EQ(Rec(1).params.posX, 3);

  // The weather form's last overload reads one integer after the scroll pair and leaves it.
  Exec(Command(1, 71, 1300,
               {Lit(2), Quoted("a"), Lit(1), Lit(3), Lit(4), Lit(11), Lit(12), Lit(99)}, 3));
  EXPECT_EQ(Rec(2).type, kObjWeather);
  EXPECT_EQ(Rec(2).params.scrollRateX, 11);
  EXPECT_EQ(Rec(2).params.scrollRateY, 12);

  Exec(Command(1, 71, 1400, {Lit(3), Quoted("a")}));
  EXPECT_EQ(Rec(3).type, kObjNumber);

  // The child count is held between 1 and 1000: 0 is raised to 1, 5000 is lowered to 1000 and 12
  // passes unchanged.
  Exec(Command(1, 71, 1500, {Lit(4), Lit(0), Quoted("a"), Quoted("?")}));
  Exec(Command(1, 71, 1500, {Lit(4), Lit(5000), Quoted("a"), Quoted("?")}));
  Exec(Command(1, 72, 1500, {Lit(4), Lit(12), Quoted("a"), Quoted("?")}));
  EXPECT_EQ(Rec(4).type, kObjParent);
  EXPECT_EQ(ChildCalls,
            (std::vector<std::string>{"count 4 0 1", "count 4 0 1000", "count 4 1 12"}));
}

TEST_F(ObjCreateCmdTest, UnlistedOverloadsAndOpcodes) {
  // Overloads the command does not list read nothing, change nothing and keep the reader in
  // step.
  Exec(Command(1, 71, 1000,
               {Lit(1), Quoted("a"), Lit(1), Lit(2), Lit(3), Lit(4), Lit(5), Lit(6), Lit(7)}, 5));
  Exec(Command(1, 71, 1200, {Lit(1), Quoted("a"), Lit(1), Lit(2), Lit(3), Lit(4), Lit(5), Lit(6)},
               4));
  EXPECT_EQ(Rec(1).type, kObjNone);
  EXPECT_EQ(UnhandledCommandFlag, 0);

  // Besides opcodes outside the list, the parent, copying and weather forms are refused for
  // children, although type 1 accepts them.
  for (const auto& command :
       {Command(1, 71, 999, {Lit(1)}), Command(1, 72, 1600, {Lit(1)}),
        Command(2, 71, 1500, {Lit(1), Lit(0), Lit(2), Quoted("a"), Quoted("g")}),
        Command(2, 72, 1002, {Lit(1), Lit(0), Quoted("a")}),
        Command(2, 71, 1300, {Lit(1), Lit(0), Quoted("a")})}) {
    UnhandledCommandFlag = 0;
    Exec(command, false);
    EXPECT_EQ(UnhandledCommandFlag, 1);
  }
}

// A recorded line reads parent, side, child, type, tone, image name and GAN name. A name with
// nothing before its "?" is passed as null, and without an image the tone is -1, even with "?4"
// given and a default of 6 set.
TEST_F(ObjCreateCmdTest, ChildNamesGivenAsNone) {
  // The assignment is looked up by the parent's number, 2, and not by the child's: child 0,
  // created by 1400 without a suffix, gets 6.
  LiveStateBlock.objToneCurveSet[2] = 1;
  LiveStateBlock.objToneCurve[2] = 6;
  Exec(Command(2, 71, 1000, {Lit(2), Lit(1), Quoted("?4")}));
  Exec(Command(2, 72, 1000, {Lit(2), Lit(1), Quoted("a?4")}));
  Exec(Command(2, 71, 1400, {Lit(2), Lit(0), Quoted("a")}));
  Exec(Command(2, 71, 1003, {Lit(2), Lit(3), Quoted("?"), Quoted("?1")}));
  Exec(Command(2, 71, 1003, {Lit(2), Lit(3), Quoted("a?3"), Quoted("g")}));
  EXPECT_EQ(ChildCalls,
            (std::vector<std::string>{"load 2 0 1 0 -1 (none) (none)", "load 2 1 1 0 4 a (none)",
                                      "load 2 0 0 6 6 a (none)", "load 2 0 3 0 -1 (none) (none)",
                                      "load 2 0 3 0 3 a g"}));
}

}  // namespace
}  // namespace sf
