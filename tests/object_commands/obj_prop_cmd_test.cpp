#include "object_commands/obj_prop_cmd.h"

#include <gtest/gtest.h>

#include <array>

#include "interpreter/dispatch.h"
#include "interpreter/int_var_banks.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "interpreter/shell_hooks.h"
#include "obj_cmd_fixture.h"
#include "objects/obj_effects.h"
#include "objects/obj_loading.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::ChildCalls;
using test::Lit;
using test::Var;

int KeyResets = 0;

class ObjPropCmdTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    KeyResets = 0;
    saved_ = InterpreterShell;
    InterpreterShell.requestKeyReset = [] { ++KeyResets; };
  }
  void TearDown() override {
    InterpreterShell = saved_;
    for (auto& preset : Gameexe.tables.objDispPreset) preset = ObjDispPreset{};
    ObjCmdTest::TearDown();
  }
  static int32_t Sr() { return LiveStateBlock.localVars.storeRegister; }
  static int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }
  static std::array<int32_t, 7> StateWords() {
    std::array<int32_t, 7> w{};
    for (int i = 0; i < 7; ++i)
      w[static_cast<size_t>(i)] = LiveStateBlock.procState.params.words[i];
    return w;
  }
  // A running motion of that id and slot, as the timed setters queue it.
  static void Moving(int object, int id, int sub, int side = 0) {
    ObjMotion& m = Rec(object, side).motions[0];
    m = ObjMotion{};
    m.length = 500;
    m.speed = 1;
    m.id = static_cast<uint8_t>(id);
    m.subIndex = static_cast<uint8_t>(sub);
    m.delta[0] = 40;
  }

  InterpreterShellHooks saved_{};
};

TEST_F(ObjPropCmdTest, OpcodesSplitIntoVariantAndChannel) {
  Rec(3).params.tr = 5;
  Exec(Command(1, 81, 1000, {Lit(3), Lit(100), Lit(200)}));
  EXPECT_EQ(Rec(3).params.posX, 100);
  EXPECT_EQ(Rec(3).params.posY, 200);
  Exec(Command(1, 81, 2000, {Lit(3), Lit(10), Lit(20)}));
  EXPECT_EQ(Rec(3).params.posX, 10);
  // Variants from 7 up and the modules that serve nothing read nothing and change nothing.
  for (const auto& command :
       {Command(1, 81, 7000, {Lit(3), Lit(1), Lit(2)}),
        Command(1, 80, 1000, {Lit(3), Lit(1), Lit(2)}),
        Command(1, 83, 1000, {Lit(3), Lit(1), Lit(2)}), Command(1, 92, 1001, {Lit(3), Lit(1)}),
        Command(1, 87, 1003, {Lit(3), Lit(9)}),
        Command(1, 81, 1000, {Lit(3), Lit(1), Lit(2)}, 2)}) {
    Exec(command);
  }
  EXPECT_EQ(Rec(3).params.posX, 10);
  EXPECT_EQ(Rec(3).params.tr, 5);
  EXPECT_EQ(UnhandledCommandFlag, 0);

  Exec(Command(1, 81, 999, {Lit(3)}), false);
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(ObjPropCmdTest, UnservedChannelsAreUnhandledOnEveryModule) {
  for (int module = 80; module <= 94; ++module) {
    for (int opcode : {1069, 1075, 1080, 1103, 1110, 1223, 1230, 1999}) {
      for (int type : {1, 2}) {
        UnhandledCommandFlag = 0;
        Exec(Command(type, module, opcode, {Lit(1)}), false);
        EXPECT_EQ(UnhandledCommandFlag, 1) << type << ":" << module << " " << opcode;
      }
    }
    for (int opcode : {1031, 1056, 1057, 1059}) {
      UnhandledCommandFlag = 0;
      Exec(Command(2, module, opcode, {Lit(1)}), false);
      EXPECT_EQ(UnhandledCommandFlag, 1) << module << " " << opcode;
      UnhandledCommandFlag = 0;
      Exec(Command(1, module, opcode, {Lit(1)}));
      EXPECT_EQ(UnhandledCommandFlag, 0) << module << " " << opcode;
    }
  }
}

TEST_F(ObjPropCmdTest, SidesAndRanges) {
  Exec(Command(1, 82, 1001, {Lit(2), Lit(50)}));
  Exec(Command(1, 84, 1001, {Lit(2)}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 85, 1001, {Lit(2)}));
  EXPECT_EQ(Sr(), 50);

  Exec(Command(1, 90, 1002, {Lit(5), Lit(3), Lit(7)}));
  for (int object = 0; object < kCount; ++object) {
    EXPECT_EQ(Rec(object).params.posY, object >= 3 && object <= 5 ? 7 : 0) << object;
  }
  Exec(Command(1, 90, 1002, {Lit(-1), Lit(3), Lit(8)}));
  Exec(Command(1, 90, 1002, {Lit(4), Lit(kCount), Lit(8)}));
  EXPECT_EQ(Rec(3).params.posY, 7);
  EXPECT_EQ(Rec(4).params.posY, 7);
  // The timed overload reads its time, delay and easing after the values.
  Exec(Command(1, 91, 1000, {Lit(1), Lit(2), Lit(6), Lit(9), Lit(500), Lit(0), Lit(1)}, 1));
  EXPECT_EQ(Rec(2, 1).params.posX, 6);
  EXPECT_EQ(Rec(2, 1).params.posY, 9);
}

TEST_F(ObjPropCmdTest, GetsReadTheRecord) {
  Rec(5).params.repPosX[2] = 11;
  Rec(5).params.repPosY[2] = 12;
  Rec(5).params.tr = 200;
  Exec(
      Command(1, 84, 1006, {Lit(5), Lit(2), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 11);
  EXPECT_EQ(A(1), 12);
  Exec(
      Command(1, 84, 1006, {Lit(5), Lit(9), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 0);
  EXPECT_EQ(A(1), 0);
  const struct {
    std::string command;
    int32_t result;
  } cases[] = {
      {Command(1, 84, 1003, {Lit(5)}), 200},       {Command(1, 84, 1007, {Lit(5), Lit(2)}), 11},
      {Command(1, 84, 1007, {Lit(5), Lit(9)}), 0}, {Command(1, 84, 1039, {Lit(-1)}), -1},
      {Command(1, 84, 1039, {Lit(5)}), 0},         {Command(1, 84, 1030, {Lit(-1)}), 0},
      {Command(1, 84, 1003, {Lit(kCount)}), 0},
  };
  for (const auto& c : cases) {
    LiveStateBlock.localVars.storeRegister = 77;
    Exec(c.command);
    EXPECT_EQ(Sr(), c.result);
  }
}

TEST_F(ObjPropCmdTest, AddFormsIgnoreTheVariant) {
  Rec(3).params.posX = 1;
  Exec(Command(1, 87, 1000, {Lit(3), Lit(10), Lit(-10)}));
  Exec(Command(1, 87, 5000, {Lit(3), Lit(10), Lit(-10)}));
  EXPECT_EQ(Rec(3).params.posX, 21);
  EXPECT_EQ(Rec(3).params.posY, -20);
  Exec(Command(1, 94, 3036, {Lit(4), Lit(2), Lit(5)}));
  EXPECT_EQ(Rec(2, 1).params.height, 5);
  EXPECT_EQ(Rec(4, 1).params.height, 5);
  EXPECT_EQ(Rec(5, 1).params.height, 0);
}

TEST_F(ObjPropCmdTest, BusyChecksWaitsAndFinishes) {
  AddImage("a");
  for (int object : {3, 4}) LoadObjFile(object, 0, 0, "a", -1, nullptr, nullptr, 0);
  Moving(3, kMotionPos, 0);
  Exec(Command(1, 81, 3000, {Lit(3)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 81, 3001, {Lit(3)}));  // PosX shares the position's busy code
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 81, 3003, {Lit(3)}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 84, 3002, {}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 85, 3002, {}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 90, 3000, {Lit(4), Lit(7)}));
  EXPECT_EQ(Sr(), 0);

  Moving(4, kMotionRepPos, 3);
  Exec(Command(1, 81, 3006, {Lit(4), Lit(2)}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 81, 3008, {Lit(4), Lit(3)}));
  EXPECT_EQ(Sr(), 1);

  Exec(Command(1, 81, 4001, {Lit(3)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjEveWait);
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kMotionPos, 0, 3, 3, 0, 0, 0}));
  EXPECT_EQ(KeyResets, 0);
  Exec(Command(1, 85, 5007, {Lit(6)}));
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kMotionRepPos, 6, -1, -1, 1, 1, 0}));
  EXPECT_EQ(KeyResets, 1);
  Exec(Command(1, 90, 4004, {Lit(5), Lit(2)}));
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kBusyDisp, 0, 5, 2, 0, 0, 0}));

  Exec(Command(1, 81, 6002, {Lit(3), Lit(0)}));
  EXPECT_EQ(Rec(3).motions[0].length, 0);
  Exec(Command(1, 81, 6006, {Lit(4), Lit(3), Lit(3)}));
  EXPECT_EQ(Rec(4).motions[0].length, 500);
  EXPECT_EQ(Rec(4).motions[0].speed, 3);
}

TEST_F(ObjPropCmdTest, TimedSetsGlideAndStayBusyUntilTheirEnd) {
  AddImage("a");
  LoadObjFile(3, 0, 0, "a", -1, nullptr, nullptr, 0);
  // 1:81 Pos with overload 1: 100, 0 over 500 ms, no delay, decelerating (easing 1).
  Exec(Command(1, 81, 1000, {Lit(3), Lit(100), Lit(0), Lit(500), Lit(0), Lit(1)}, 1));
  EXPECT_EQ(Rec(3).params.posX, 100);
  const struct {
    int ms;      // this frame's clock advance
    int offset;  // the x offset drawn on it
    int busy;    // the busy check afterwards
  } frames[] = {{16, -100, 1}, {125, -32, 1}, {125, -6, 1}, {250, 0, 0}};
  for (const auto& f : frames) {
    AnimClockCompanion = f.ms;
    ObjMotionDeltas d{};
    SumObjMotionDeltas(Rec(3).motions, &d);
    EXPECT_EQ(d.x, f.offset) << f.ms;
    Exec(Command(1, 81, 3000, {Lit(3)}));
    EXPECT_EQ(Sr(), f.busy) << f.ms;
  }
  AnimClockCompanion = 0;
}

TEST_F(ObjPropCmdTest, DispTakesItsEffectByOverload) {
  Exec(Command(1, 81, 1004, {Lit(2), Lit(1)}));
  EXPECT_EQ(Rec(2).params.disp, 1);
  EXPECT_EQ(Rec(2).effects.disp.length, 0);

  // Showing a shown object starts nothing.
  Exec(Command(1, 81, 1004, {Lit(2), Lit(1), Lit(300), Lit(0), Lit(5)}, 1));
  EXPECT_EQ(Rec(2).effects.disp.length, 0);

  // A preset: bytes as 0..255, value 7 signed, the scales from percent; 256 is none.
  ObjDispPreset& preset = Gameexe.tables.objDispPreset[5];
  preset.v1 = 1;
  preset.v6 = static_cast<uint8_t>(-2);
  preset.v7 = 1;
  preset.v8 = 50;
  Exec(Command(1, 81, 1004, {Lit(3), Lit(1), Lit(300), Lit(0), Lit(5)}, 1));
  EXPECT_EQ(Rec(3).effects.disp.length, 300);
  EXPECT_EQ(Rec(3).effects.disp.fade, 1);
  EXPECT_EQ(Rec(3).effects.disp.spinTurns, -2);
  EXPECT_EQ(Rec(3).effects.disp.zoomStartX, 500);
  Exec(Command(1, 81, 1004, {Lit(4), Lit(1), Lit(300), Lit(0), Lit(256)}, 1));
  EXPECT_EQ(Rec(4).params.disp, 1);
  EXPECT_EQ(Rec(4).effects.disp.length, 0);

  Exec(Command(1, 90, 1004,
               {Lit(6), Lit(5), Lit(1), Lit(200), Lit(0), Lit(0), Lit(0), Lit(0), Lit(0), Lit(0),
                Lit(0), Lit(0), Lit(1), Lit(50), Lit(1), Lit(50), Lit(0), Lit(0), Lit(0)},
               3));
  EXPECT_EQ(Rec(5).effects.disp.zoomStartX, 500);
  EXPECT_EQ(Rec(6).effects.disp.zoomStartY, 500);
  EXPECT_EQ(Rec(6).effects.disp.length, 200);

  Exec(Command(1, 81, 1004, {Lit(7), Lit(1), Lit(0), Lit(0), Lit(0)}, 4));
  EXPECT_EQ(Rec(7).params.disp, 0);
}

TEST_F(ObjPropCmdTest, ClipRectanglesByCornersOrSize) {
  AddImage("a");
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  const auto get = [](int opcode, int object) {
    Exec(Command(1, 84, opcode,
                 {Lit(object), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1)),
                  Var(test::kBankA, Lit(2)), Var(test::kBankA, Lit(3))}));
    return std::array<int32_t, 4>{A(0), A(1), A(2), A(3)};
  };
  EXPECT_EQ(get(1034, 1), (std::array<int32_t, 4>{-1, -1, 1, 1}));
  EXPECT_EQ(get(1034, -1), (std::array<int32_t, 4>{-1, -1, 1, 1}));
  Exec(Command(1, 81, 1034, {Lit(1), Lit(10), Lit(20), Lit(0), Lit(5)}, 1));
  EXPECT_EQ(Rec(1).params.dispArea[2], 9);
  EXPECT_EQ(Rec(1).params.dispArea[3], 24);
  EXPECT_EQ(get(1034, 1), (std::array<int32_t, 4>{10, 20, -2, 5}));
  EXPECT_EQ(get(1035, 1), (std::array<int32_t, 4>{10, 20, 9, 24}));
  EXPECT_EQ(get(1005, 1), (std::array<int32_t, 4>{10, 20, 9, 24}));
  // The width and height of the none value give the none value back.
  Exec(Command(1, 81, 1034, {Lit(1), Lit(-1), Lit(-1), Lit(1), Lit(1)}, 1));
  EXPECT_EQ(get(1035, 1), (std::array<int32_t, 4>{-1, -1, -1, -1}));
  Exec(Command(1, 90, 1035,
               {Lit(2), Lit(3), Lit(1), Lit(2), Lit(3), Lit(4), Lit(0), Lit(0), Lit(0)}, 3));
  EXPECT_EQ(Rec(3).params.dispArea[3], 4);
  Exec(Command(1, 81, 1005, {Lit(3), Lit(100), Lit(0), Lit(0)}, 2));
  EXPECT_EQ(Rec(3).params.dispArea[0], -1);
}

TEST_F(ObjPropCmdTest, PlainChannelsIgnoreTheVariant) {
  for (int opcode : {1030, 2030, 9030}) {
    Exec(Command(1, 81, opcode, {Lit(2), Lit(opcode)}));
    EXPECT_EQ(Rec(2).params.scrollRateY, opcode);
  }
  Exec(Command(1, 81, 1038, {Lit(2), Lit(3), Lit(1), Lit(2), Lit(1), Lit(12)}));
  Exec(Command(1, 84, 4038,
               {Lit(2), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1)),
                Var(test::kBankA, Lit(2)), Var(test::kBankA, Lit(3)), Var(test::kBankA, Lit(4))}));
  EXPECT_EQ(A(0), 3);
  EXPECT_EQ(A(4), 12);
  Exec(Command(1, 81, 1039, {Lit(2), Lit(4)}));
  EXPECT_EQ(Rec(2).params.patNo, 4);
  Exec(Command(1, 84, 1031, {Lit(2)}));
  Exec(Command(1, 81, 1031, {Lit(2), Lit(1), Lit(2), Lit(3)}));
  EXPECT_EQ(UnhandledCommandFlag, 0);
}

TEST_F(ObjPropCmdTest, ChildFormsReportBadParents) {
  Exec(
      Command(2, 84, 1000, {Lit(2), Lit(0), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  Exec(Command(2, 90, 1001, {Lit(3), Lit(0), Lit(1), Lit(5)}));
  Work(4).children.count = 2;
  Exec(Command(2, 90, 1001, {Lit(4), Lit(0), Lit(5), Lit(5)}));
  Work(4).children.count = 0;
  EXPECT_EQ(ChildCalls, (std::vector<std::string>{"report 2 0 0", "report 3 0 0"}));
  EXPECT_EQ(A(0), 0);
}

}  // namespace
}  // namespace sf
