/*
 * Runs the commands that clear, copy, reset and flag existing objects, and checks which records
 * they touch. The module chooses the side: 61 works on the front, 62 on the back, and 60 on both
 * for clears. Opcodes from 100 up repeat the lower ones for all objects, and overload 1 of the low
 * ones takes a range. Every test starts with all objects loaded on both sides, so a clear shows as
 * a gap and a copy as a changed name or position.
 */
#include "object_commands/obj_mgmt_cmd.h"

#include <gtest/gtest.h>

#include "interpreter/flow/dispatch.h"
#include "interpreter/vars/str_var_banks.h"
#include "obj_cmd_fixture.h"
#include "objects/obj_loading.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::ChildCalls;
using test::Lit;
using test::Var;

class ObjMgmtCmdTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    AddImage("a");
    AddImage("b");
    for (int object = 0; object < kCount; ++object) {
      // The front holds "a" and the back "b", so after a copy the file name tells which side it
      // came from.
      LoadObjFile(object, 0, 0, "a", -1, nullptr, nullptr, 0);
      LoadObjFile(object, 1, 0, "b", -1, nullptr, nullptr, 0);
    }
  }
  void TearDown() override {
    // A test may have set the count by hand with no child records behind it, so it returns to 0
    // before the base fixture clears up.
    for (int object = 0; object < kCount; ++object) Work(object).children.count = 0;
    MemFree(SStrVars[3]);
    ObjCmdTest::TearDown();
  }
  // Which objects of a side still hold a file.
  static std::string Loaded(int side) {
    // One digit per object, number 0 first: "11100000" means that objects 0 to 2 are loaded and 3
    // to 7 are empty.
    std::string s;
    for (int object = 0; object < kCount; ++object) s += Rec(object, side).type != 0 ? '1' : '0';
    return s;
  }
};

TEST_F(ObjMgmtCmdTest, ModulesThatServeNothingKeepTheReaderInStep) {
  Exec(Command(1, 63, 0, {Lit(2)}));
  Exec(Command(1, 64, 11, {Lit(2), Lit(4)}, 1));
  Exec(Command(1, 61, 1, {Lit(2)}));     // keep mode: module 60 only
  Exec(Command(1, 60, 4, {Lit(2)}));     // WaipCopy: modules 61 and 62 only
  Exec(Command(1, 60, 0, {Lit(2)}, 2));  // an overload of neither form
  EXPECT_EQ(UnhandledCommandFlag, 0);
  EXPECT_EQ(Loaded(0), "11111111");
  EXPECT_EQ(Loaded(1), "11111111");
  EXPECT_EQ(ObjKeepMode[2], 0);
  EXPECT_EQ(Rec(2).waipCopy, 0);

  for (int opcode : {8, 9, 14, 17, 99, 103, 109, 114}) {
    UnhandledCommandFlag = 0;
    Exec(Command(1, 63, opcode, {Lit(2)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  // For children these modules are unhandled even with opcode 0, whereas type 1 reads past the
  // same opcode on module 63 without a flag.
  for (int module : {60, 63, 64}) {
    UnhandledCommandFlag = 0;
    Exec(Command(2, module, 0, {Lit(2), Lit(0)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << module;
  }
}

TEST_F(ObjMgmtCmdTest, ClearsByOneOrRange) {
  // The bounds may come in either order: 7 and 3 clear objects 3 to 7.
  Exec(Command(1, 60, 0, {Lit(7), Lit(3)}, 1));
  EXPECT_EQ(Loaded(0), "11100000");
  EXPECT_EQ(Loaded(1), "11100000");
  // A range with one end outside the objects is dropped whole, not cut to fit, so objects 0 to 2
  // survive both commands.
  Exec(Command(1, 60, 0, {Lit(0), Lit(kCount)}, 1));
  Exec(Command(1, 60, 0, {Lit(-1), Lit(1)}, 1));
  EXPECT_EQ(Loaded(0), "11100000");
  Exec(Command(1, 62, 11, {Lit(1)}));
  EXPECT_EQ(Loaded(0), "11100000");
  EXPECT_EQ(Loaded(1), "10100000");
  Exec(Command(1, 61, 100, {}));
  EXPECT_EQ(Loaded(0), "00000000");
  EXPECT_EQ(Loaded(1), "10100000");
  Exec(Command(1, 60, 111, {}));
  EXPECT_EQ(Loaded(1), "00000000");
}

// Module 61 copies from the front and 62 from the back, while opcode 2 writes to the front and 3
// to the back. On module 60, opcode 2 takes a single number and copies that object's front to its
// own back.
TEST_F(ObjMgmtCmdTest, CopiesGoWhereTheModuleAndOpcodeSay) {
  Rec(5, 0).params.posX = 50;
  Rec(5, 1).params.posX = 51;
  Exec(Command(1, 61, 2, {Lit(5), Lit(6)}));
  EXPECT_EQ(Rec(6, 0).params.posX, 50);
  Exec(Command(1, 62, 2, {Lit(5), Lit(7)}));
  EXPECT_EQ(Rec(7, 0).params.posX, 51);
  EXPECT_STREQ(Rec(7, 0).fileName, "b");
  Exec(Command(1, 61, 3, {Lit(5), Lit(4)}));
  EXPECT_EQ(Rec(4, 1).params.posX, 50);
  EXPECT_STREQ(Rec(4, 1).fileName, "a");
  Exec(Command(1, 60, 2, {Lit(5)}));
  EXPECT_EQ(Rec(5, 1).params.posX, 50);
}

TEST_F(ObjMgmtCmdTest, KeepModeAndFlags) {
  // Raised first to show that setting the keep mode also drops this flag.
  Rec(4).waipCopy = 1;
  Exec(Command(1, 60, 1, {Lit(4)}));
  EXPECT_EQ(ObjKeepMode[4], 1);
  EXPECT_EQ(Rec(4).waipCopy, 0);
  Exec(Command(1, 60, 13, {Lit(6), Lit(5)}, 1));
  EXPECT_EQ(ObjKeepMode[5], 2);
  EXPECT_EQ(ObjKeepMode[6], 2);
  Exec(Command(1, 60, 113, {}));
  EXPECT_EQ(ObjKeepMode[0], 2);
  Exec(Command(1, 60, 101, {}));
  EXPECT_EQ(ObjKeepMode[7], 1);

  Exec(Command(1, 62, 4, {Lit(1), Lit(2)}, 1));
  EXPECT_EQ(Rec(1, 1).waipCopy, 1);
  EXPECT_EQ(Rec(2, 1).waipCopy, 1);
  EXPECT_EQ(Rec(1, 0).waipCopy, 0);
  Exec(Command(1, 62, 5, {Lit(1)}));
  EXPECT_EQ(Rec(1, 1).waipCopy, 0);
  Exec(Command(1, 61, 6, {Lit(3)}));
  EXPECT_EQ(Rec(3, 0).saveChild, 1);
  Exec(Command(1, 61, 7, {Lit(3)}));
  EXPECT_EQ(Rec(3, 0).saveChild, 0);
}

// Opcode 12 resets only the rep arrays, where the neutral value is 0 for a position but 255 for
// repTr, and leaves posX at 9. Opcode 10 resets posX as well and still keeps the loaded image.
TEST_F(ObjMgmtCmdTest, ResetsKeepTheImages) {
  Rec(2).params.posX = 9;
  Rec(2).params.repPosX[3] = 4;
  Rec(2).params.repTr[1] = 10;
  Exec(Command(1, 61, 12, {Lit(2)}));
  EXPECT_EQ(Rec(2).params.repPosX[3], 0);
  EXPECT_EQ(Rec(2).params.repTr[1], 255);
  EXPECT_EQ(Rec(2).params.posX, 9);
  Exec(Command(1, 61, 10, {Lit(2)}));
  EXPECT_EQ(Rec(2).params.posX, 0);
  EXPECT_EQ(Rec(2).type, kObjImage);
}

TEST_F(ObjMgmtCmdTest, FileNamesIntoStringVariables) {
  Exec(Command(1, 62, 15, {Lit(3), Var(test::kBankS, Lit(3))}));
  EXPECT_STREQ(SStrVars[3].As<const char>(), "b");
  // With the front record cleared there is no name to give, and the variable is emptied instead of
  // keeping the "b" from before.
  ClearObj(3, 0, 1);
  Exec(Command(1, 61, 15, {Lit(3), Var(test::kBankS, Lit(3))}));
  EXPECT_EQ(SStrVars[3].data, nullptr);
  // Filled again so that the null below shows that a number just past the last object empties the
  // variable too.
  WriteStrVar(3, "x", test::kBankS);
  Exec(Command(1, 61, 16, {Lit(kCount), Var(test::kBankS, Lit(3))}));
  EXPECT_EQ(SStrVars[3].data, nullptr);
}

TEST_F(ObjMgmtCmdTest, ChildRangesActOnlyInsideTheChildren) {
  // Four children make 0 to 3 the valid numbers. The range 3 to 1 is sorted and clears 1, 2 and 3,
  // the range 1 to 4 is dropped whole, and object 3 has no children to clear. A single number is
  // passed on unchecked, hence the line for child 9. The last digit is 0 for opcode 0 and 1 for
  // opcode 11.
  Work(2).children.count = 4;
  Exec(Command(2, 61, 0, {Lit(2), Lit(3), Lit(1)}, 1));
  Exec(Command(2, 62, 11, {Lit(2), Lit(9)}));  // a bad child: the clear reports it
  Exec(Command(2, 61, 0, {Lit(2), Lit(1), Lit(4)}, 1));
  Exec(Command(2, 61, 0, {Lit(3), Lit(0), Lit(0)}, 1));
  Exec(Command(2, 61, 0, {Lit(2), Lit(0), Lit(0)}, 2));
  EXPECT_EQ(ChildCalls, (std::vector<std::string>{"clear 2 0 1 0", "clear 2 0 2 0", "clear 2 0 3 0",
                                                  "clear 2 1 9 1"}));
  for (int opcode : {1, 2, 13, 17, 101}) {
    UnhandledCommandFlag = 0;
    Exec(Command(2, 61, opcode, {Lit(2), Lit(0)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
}

}  // namespace
}  // namespace sf
