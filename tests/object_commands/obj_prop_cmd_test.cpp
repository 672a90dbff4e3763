/*
 * Runs object property commands, built as encoded script text, through the interpreter and checks
 * what they leave behind: the object record, the store register, the A variables or the words of
 * the wait state. An opcode reads as variant times 1000 plus channel, so 3006 is variant 3 of
 * channel 6. On most channels variants 1 and 2 start or set, 3 asks busy, 4 and 5 wait and 6
 * finishes; the plain channels ignore the variant. The module picks the side, one object or a
 * range, and set, get or add. The state is global, so the fixture saves and restores hooks around
 * each test.
 */
#include "object_commands/obj_prop_cmd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "obj_cmd_fixture.h"
#include "objects/children/obj_children.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_waits.h"
#include "support/scene_builder.h"

// The child count as built, past the recording wrap of the fixture.
extern "C" void __real__ZN2sf16SetObjChildCountEiii(int object, int side, int n);

namespace sf {
namespace {

using test::ChildCalls;
using test::Lit;
using test::Var;

// Counts the key resets asked for through the shell hook. It sits at namespace scope because the
// hook is a lambda without captures, and SetUp zeroes it so that a test sees its own resets alone.
int KeyResets = 0;

// Adds to the command fixture a counting key reset hook and short readers for the places where a
// command leaves its result. The hooks are taken after the base SetUp and put back before the base
// TearDown, so the base class finds them as it left them.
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
    // Gameexe outlives a single test, and the display test fills preset 5, so the whole table goes
    // back to its default values here.
    for (auto& preset : Gameexe.tables.objDispPreset) preset = ObjDispPreset{};
    ObjCmdTest::TearDown();
  }
  // The store register holds the answer of gets with a single result, of busy checks and of ended
  // waits. It keeps its last value when a command writes nothing, which is why many tests put 9 or
  // 77 in it first.
  static int32_t Sr() { return LiveStateBlock.localVars.storeRegister; }
  static int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }
  // Copies the parameter words of the current wait. For an object wait they are busy code,
  // sub-index, first object, last object, side, key flag and 0. A child wait holds busy code,
  // sub-index, parent, side, first child, last child and key flag. An object or child pair of -1,
  // -1 stands for all of them.
  static std::array<int32_t, 7> StateWords() {
    std::array<int32_t, 7> w{};
    for (int i = 0; i < 7; ++i)
      w[static_cast<size_t>(i)] = LiveStateBlock.procState.params.words[i];
    return w;
  }
  // A running motion of that id and slot, as the timed setters queue it.
  static void Moving(int object, int id, int sub, int side = 0) {
    // Entry 0 is overwritten whatever it held, so a second call for the same object replaces the
    // first motion instead of adding one.
    ObjMotion& m = Rec(object, side).motions[0];
    m = ObjMotion{};
    m.length = 500;
    m.speed = 1;
    m.id = static_cast<uint8_t>(id);
    m.subIndex = static_cast<uint8_t>(sub);
    m.delta[0] = 40;
  }

  // Four "%" variables A[0..3] after the leading numbers, read back after the command.
  static std::array<int32_t, 4> Get4(int type, int module, int opcode,
                                     std::initializer_list<std::string_view> lead,
                                     int overload = 0) {
    // The command header needs the final parameter count, so the list is completed before Cmd8 is
    // built. The variables are not cleared beforehand: a command that writes nothing hands back
    // what the last one left in A[0..3].
    std::vector<std::string> params(lead.begin(), lead.end());
    for (int i = 0; i < 4; ++i) params.push_back(Var(test::kBankA, Lit(i)));
    Exec(test::Cmd8(type, module, opcode, static_cast<int>(params.size()), overload) +
         test::ParamList(params));
    return {A(0), A(1), A(2), A(3)};
  }

  InterpreterShellHooks saved_{};
};

// Sets through variants 1 and 2, then sends commands that must have no effect. Those carry values
// that differ from the record, 1 and 2 against 10 and 20, so a stray write would show.
TEST_F(ObjPropCmdTest, OpcodesSplitIntoVariantAndChannel) {
  // A mark for the add command 1003 further down: channel 3 has no add form, so 5 must stay 5 and
  // not become 14.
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
  // Doing nothing still counts as handled: an unserved variant, module or overload of a known
  // channel leaves the flag at 0.
  EXPECT_EQ(UnhandledCommandFlag, 0);

  // 999 is variant 0 of channel 999, which no command serves. In contrast to the commands above it
  // raises the flag, and Exec is told so by its second argument.
  Exec(Command(1, 81, 999, {Lit(3)}), false);
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

// Whether a command is handled depends on its type and channel and not on the module, so modules
// that serve nothing, such as 80, 83 and 92, are looped over as well.
TEST_F(ObjPropCmdTest, UnservedChannelsAreUnhandledOnEveryModule) {
  for (int module = 80; module <= 94; ++module) {
    for (int opcode : {1069, 1075, 1080, 1103, 1110, 1223, 1230, 1999}) {
      for (int type : {1, 2}) {
        // Reset before each command, so that a flag raised by one opcode cannot pass for the
        // result of the next.
        UnhandledCommandFlag = 0;
        Exec(Command(type, module, opcode, {Lit(1)}), false);
        EXPECT_EQ(UnhandledCommandFlag, 1) << type << ":" << module << " " << opcode;
      }
    }
    // These channels exist for objects but have no child form: type 2 raises the flag, type 1 does
    // not.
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
  // Module 82 writes side 1, so the get for side 0 through 84 still answers 0 while 85, the get
  // for side 1, answers 50.
  Exec(Command(1, 82, 1001, {Lit(2), Lit(50)}));
  Exec(Command(1, 84, 1001, {Lit(2)}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 85, 1001, {Lit(2)}));
  EXPECT_EQ(Sr(), 50);

  // The ends of a range may come in either order: 5 and 3 act on objects 3, 4 and 5.
  Exec(Command(1, 90, 1002, {Lit(5), Lit(3), Lit(7)}));
  for (int object = 0; object < kCount; ++object) {
    EXPECT_EQ(Rec(object).params.posY, object >= 3 && object <= 5 ? 7 : 0) << object;
  }
  // A range with one end outside the objects is dropped whole and not cut to fit. Objects 3 and 4
  // lie inside these two ranges and still keep 7 instead of 8.
  Exec(Command(1, 90, 1002, {Lit(-1), Lit(3), Lit(8)}));
  Exec(Command(1, 90, 1002, {Lit(4), Lit(kCount), Lit(8)}));
  EXPECT_EQ(Rec(3).params.posY, 7);
  EXPECT_EQ(Rec(4).params.posY, 7);
  // The timed overload reads its time, delay and easing after the values.
  Exec(Command(1, 91, 1000, {Lit(1), Lit(2), Lit(6), Lit(9), Lit(500), Lit(0), Lit(1)}, 1));
  // The record holds the target as soon as the command has run; the motion supplies only the
  // offset drawn on the way there.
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
  // Slot 9 lies past the last slot. The get still writes both variables, so the 11 and 12 of the
  // call before turn into 0.
  Exec(
      Command(1, 84, 1006, {Lit(5), Lit(9), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 0);
  EXPECT_EQ(A(1), 0);
  // The answer for a bad object number belongs to the channel: 39 gives -1 where 30 and 3 give 0.
  // For a bad slot, channel 7 gives 0.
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
    // 77 is none of the expected results, so a get that leaves the register alone fails even where
    // 0 is expected.
    LiveStateBlock.localVars.storeRegister = 77;
    Exec(c.command);
    EXPECT_EQ(Sr(), c.result);
  }
}

// Variant 5 is a wait on a set module, but on an add module it adds just as variant 1 does.
TEST_F(ObjPropCmdTest, AddFormsIgnoreTheVariant) {
  Rec(3).params.posX = 1;
  Exec(Command(1, 87, 1000, {Lit(3), Lit(10), Lit(-10)}));
  Exec(Command(1, 87, 5000, {Lit(3), Lit(10), Lit(-10)}));
  // Both commands count: 1 + 10 + 10 = 21, and 0 - 10 - 10 = -20.
  EXPECT_EQ(Rec(3).params.posX, 21);
  EXPECT_EQ(Rec(3).params.posY, -20);
  // Module 94 adds over a range on side 1. The ends 4 and 2 reach objects 2 to 4, so object 5
  // keeps 0.
  Exec(Command(1, 94, 3036, {Lit(4), Lit(2), Lit(5)}));
  EXPECT_EQ(Rec(2, 1).params.height, 5);
  EXPECT_EQ(Rec(4, 1).params.height, 5);
  EXPECT_EQ(Rec(5, 1).params.height, 0);
}

// Follows the variants in turn: 3 answers busy at once, 4 and 5 enter the wait state, 5 also
// asking for a key reset, and 6 ends or speeds up a motion. Objects 3 and 4 are given motions by
// hand, so the answers do not depend on the timed setters.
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
  // Without an object number the get modules ask about all objects of their side: the motion of
  // object 3 answers for side 0, and side 1 stays idle.
  Exec(Command(1, 84, 3002, {}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 85, 3002, {}));
  EXPECT_EQ(Sr(), 0);
  // The range starts just above the moving object 3, so its motion must not count.
  Exec(Command(1, 90, 3000, {Lit(4), Lit(7)}));
  EXPECT_EQ(Sr(), 0);

  // For a channel with slots the busy code alone is not enough, the slot must match too: slot 2 is
  // idle while slot 3 moves. Channels 6 and 8 share the code.
  Moving(4, kMotionRepPos, 3);
  Exec(Command(1, 81, 3006, {Lit(4), Lit(2)}));
  EXPECT_EQ(Sr(), 0);
  Exec(Command(1, 81, 3008, {Lit(4), Lit(3)}));
  EXPECT_EQ(Sr(), 1);

  Exec(Command(1, 81, 4001, {Lit(3)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjEveWait);
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kMotionPos, 0, 3, 3, 0, 0, 0}));
  EXPECT_EQ(KeyResets, 0);
  // The one parameter is the slot here and not an object: on a get module the wait covers all
  // objects, hence -1, -1, with slot 6 as sub-index.
  Exec(Command(1, 85, 5007, {Lit(6)}));
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kMotionRepPos, 6, -1, -1, 1, 1, 0}));
  EXPECT_EQ(KeyResets, 1);
  // The wait words keep the range ends as given, 5 and then 2, without sorting them.
  Exec(Command(1, 90, 4004, {Lit(5), Lit(2)}));
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kBusyDisp, 0, 5, 2, 0, 0, 0}));

  // A finish with speed 0 ends the motion at once, which shows as length 0.
  Exec(Command(1, 81, 6002, {Lit(3), Lit(0)}));
  EXPECT_EQ(Rec(3).motions[0].length, 0);
  // With slots the order is object, slot, speed. A speed above 0 keeps the motion and its length
  // and only changes how fast it runs.
  Exec(Command(1, 81, 6006, {Lit(4), Lit(3), Lit(3)}));
  EXPECT_EQ(Rec(4).motions[0].length, 500);
  EXPECT_EQ(Rec(4).motions[0].speed, 3);
}

// The record jumps to 100 at once, and the motion draws the way still to go as a negative offset.
// The expected numbers follow 100 times the fourth power of the time left: after 125 of 500 ms,
// 0.75 to the fourth is 0.316, so -32; after 250 ms, 0.0625, so -6.
TEST_F(ObjPropCmdTest, TimedSetsGlideAndStayBusyUntilTheirEnd) {
  AddImage("a");
  LoadObjFile(3, 0, 0, "a", -1, nullptr, nullptr, 0);
  // 1:81 Pos with overload 1: 100, 0 over 500 ms, no delay, decelerating (easing 1).
  Exec(Command(1, 81, 1000, {Lit(3), Lit(100), Lit(0), Lit(500), Lit(0), Lit(1)}, 1));
  EXPECT_EQ(Rec(3).params.posX, 100);
  // The first frame only starts the motion: its 16 ms are not counted, and the full -100 is drawn.
  // The other three advances add up to exactly 500 ms, where the motion ends and busy falls to 0.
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
  // The clock advance is global and would otherwise carry into whatever runs next.
  AnimClockCompanion = 0;
}

// What the skip key hook answers, kept outside the test because the hook lambda has no captures.
int SkipKey = 0;

TEST_F(ObjPropCmdTest, WaitsEndOnTheirStepAndFinishesSpeedUp) {
  AddImage("a");
  LoadObjFile(3, 0, 0, "a", -1, nullptr, nullptr, 0);
  SkipKey = 0;
  // A whole copy, put back at the end of the test, because the skip key hook is replaced for this
  // test alone.
  const ObjHooks hooks = ObjEngine;
  ObjEngine.waitSkipKey = [] { return SkipKey; };
  // On an idle object the wait ends at its first step with the result register at 0.
  LiveStateBlock.localVars.storeRegister = 9;
  Exec(Command(1, 81, 4000, {Lit(3)}));
  // The wait state is entered even though nothing moves; only a step finds the object idle. The 9
  // set before shows that the step writes its 0.
  EXPECT_EQ(CurrentProcState(), kProcObjEveWait);
  StepProcState();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(Sr(), 0);

  // A key-skippable wait on a moving object: only the skip key ends it, leaving 1 and the
  // motion running.
  Exec(Command(1, 81, 1000, {Lit(3), Lit(100), Lit(0), Lit(600), Lit(0), Lit(0)}, 1));
  Exec(Command(1, 81, 5000, {Lit(3)}));
  EXPECT_EQ(KeyResets, 1);
  // With the key up and the motion running, the step must leave the state as it is.
  StepProcState();
  EXPECT_EQ(CurrentProcState(), kProcObjEveWait);
  SkipKey = 1;
  StepProcState();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(Sr(), 1);
  // The key ended the wait and not the motion, so the object is still busy.
  Exec(Command(1, 81, 3000, {Lit(3)}));
  EXPECT_EQ(Sr(), 1);

  // Finish with speed 3 after 150 of 600 ms: the other 450 ms run in 150.
  ObjMotionDeltas d{};
  // The first sum starts the motion at time 0, whatever the clock says, so this one is made with
  // no advance. The 150 ms after it are then counted in full.
  AnimClockCompanion = 0;
  SumObjMotionDeltas(Rec(3).motions, &d);
  AnimClockCompanion = 150;
  SumObjMotionDeltas(Rec(3).motions, &d);
  Exec(Command(1, 81, 6000, {Lit(3), Lit(3)}));
  // At speed 3, 140 ms run 420 of the remaining 450 ms, so the object is still busy. The next 10
  // ms run the last 30 and end it.
  AnimClockCompanion = 140;
  SumObjMotionDeltas(Rec(3).motions, &d);
  Exec(Command(1, 81, 3000, {Lit(3)}));
  EXPECT_EQ(Sr(), 1);
  AnimClockCompanion = 10;
  SumObjMotionDeltas(Rec(3).motions, &d);
  AnimClockCompanion = 0;
  Exec(Command(1, 81, 3000, {Lit(3)}));
  EXPECT_EQ(Sr(), 0);
  ObjEngine = hooks;
}

// The overload decides where the show effect comes from: 0 has none, 1 takes a numbered preset, 3
// carries the effect values in the command, and 4 is not served.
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
  // The table holds bytes, so -2 is stored as 254 and must come back as -2 in spinTurns.
  preset.v6 = static_cast<uint8_t>(-2);
  preset.v7 = 1;
  preset.v8 = 50;
  Exec(Command(1, 81, 1004, {Lit(3), Lit(1), Lit(300), Lit(0), Lit(5)}, 1));
  EXPECT_EQ(Rec(3).effects.disp.length, 300);
  EXPECT_EQ(Rec(3).effects.disp.fade, 1);
  EXPECT_EQ(Rec(3).effects.disp.spinTurns, -2);
  // The 50 percent of v8 become 500, the effect counting its scale in thousandths.
  EXPECT_EQ(Rec(3).effects.disp.zoomStartX, 500);
  // 256 names no preset: the object is still shown, but without an effect.
  Exec(Command(1, 81, 1004, {Lit(4), Lit(1), Lit(300), Lit(0), Lit(256)}, 1));
  EXPECT_EQ(Rec(4).params.disp, 1);
  EXPECT_EQ(Rec(4).effects.disp.length, 0);

  Exec(Command(1, 90, 1004,
               {Lit(6), Lit(5), Lit(1), Lit(200), Lit(0), Lit(0), Lit(0), Lit(0), Lit(0), Lit(0),
                Lit(0), Lit(0), Lit(1), Lit(50), Lit(1), Lit(50), Lit(0), Lit(0), Lit(0)},
               3));
  // Each 50 in the command is a percentage that ends up as 500. Object 5 is checked for X and
  // object 6 for Y, so both ends of the range 6 to 5 are seen to be served.
  EXPECT_EQ(Rec(5).effects.disp.zoomStartX, 500);
  EXPECT_EQ(Rec(6).effects.disp.zoomStartY, 500);
  EXPECT_EQ(Rec(6).effects.disp.length, 200);

  Exec(Command(1, 81, 1004, {Lit(7), Lit(1), Lit(0), Lit(0), Lit(0)}, 4));
  // An unserved overload does not even set the plain value, so the object stays hidden.
  EXPECT_EQ(Rec(7).params.disp, 0);
}

// The record stores corners with the right and bottom edges included. Channel 34 speaks in width
// and height, 35 and 5 in corners, so the test writes one way and reads back the other.
TEST_F(ObjPropCmdTest, ClipRectanglesByCornersOrSize) {
  AddImage("a");
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  const auto get = [](int opcode, int object) {
    Exec(Command(1, 84, opcode,
                 {Lit(object), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1)),
                  Var(test::kBankA, Lit(2)), Var(test::kBankA, Lit(3))}));
    return std::array<int32_t, 4>{A(0), A(1), A(2), A(3)};
  };
  // The none rectangle is -1 in all four corners. Read as a size it gives -1 - (-1) + 1 = 1 for
  // width and height, and a bad object number answers the same.
  EXPECT_EQ(get(1034, 1), (std::array<int32_t, 4>{-1, -1, 1, 1}));
  EXPECT_EQ(get(1034, -1), (std::array<int32_t, 4>{-1, -1, 1, 1}));
  Exec(Command(1, 81, 1034, {Lit(1), Lit(10), Lit(20), Lit(0), Lit(5)}, 1));
  // Right edge 10 + 0 - 1 = 9, bottom edge 20 + 5 - 1 = 24.
  EXPECT_EQ(Rec(1).params.dispArea[2], 9);
  EXPECT_EQ(Rec(1).params.dispArea[3], 24);
  // A width of 0 does not come back as 0: the right edge 9 lies left of 10, and such a span is
  // counted downward as 9 - 10 - 1 = -2. The height is the usual 24 - 20 + 1 = 5.
  EXPECT_EQ(get(1034, 1), (std::array<int32_t, 4>{10, 20, -2, 5}));
  EXPECT_EQ(get(1035, 1), (std::array<int32_t, 4>{10, 20, 9, 24}));
  EXPECT_EQ(get(1005, 1), (std::array<int32_t, 4>{10, 20, 9, 24}));
  // The width and height of the none value give the none value back.
  Exec(Command(1, 81, 1034, {Lit(1), Lit(-1), Lit(-1), Lit(1), Lit(1)}, 1));
  EXPECT_EQ(get(1035, 1), (std::array<int32_t, 4>{-1, -1, -1, -1}));
  Exec(Command(1, 90, 1035,
               {Lit(2), Lit(3), Lit(1), Lit(2), Lit(3), Lit(4), Lit(0), Lit(0), Lit(0)}, 3));
  EXPECT_EQ(Rec(3).params.dispArea[3], 4);
  // Overload 2 brings timing values but no rectangle, so the object goes back to the none
  // rectangle: its left edge, 1 from the command before, becomes -1.
  Exec(Command(1, 81, 1005, {Lit(3), Lit(100), Lit(0), Lit(0)}, 2));
  EXPECT_EQ(Rec(3).params.dispArea[0], -1);
}

TEST_F(ObjPropCmdTest, PlainChannelsIgnoreTheVariant) {
  for (int opcode : {1030, 2030, 9030}) {
    // The opcode doubles as the value, so each pass leaves its own mark. Even 9030 sets, although
    // variants from 7 up do nothing on the split channels.
    Exec(Command(1, 81, opcode, {Lit(2), Lit(opcode)}));
    EXPECT_EQ(Rec(2).params.scrollRateY, opcode);
  }
  Exec(Command(1, 81, 1038, {Lit(2), Lit(3), Lit(1), Lit(2), Lit(1), Lit(12)}));
  // Opcode 4038 on a get module is still a get and not a wait, as channel 38 is a plain one too.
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

// A child form whose parent has no children reports that parent and writes nothing. A child range
// that runs past an existing count is dropped without a report, so object 4 is missing from the
// expected list.
TEST_F(ObjPropCmdTest, ChildFormsReportBadParents) {
  Exec(
      Command(2, 84, 1000, {Lit(2), Lit(0), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  Exec(Command(2, 90, 1001, {Lit(3), Lit(0), Lit(1), Lit(5)}));
  // Only the count is set, with no children built behind it. It must return to 0 before anything
  // walks the children.
  Work(4).children.count = 2;
  Exec(Command(2, 90, 1001, {Lit(4), Lit(0), Lit(5), Lit(5)}));
  Work(4).children.count = 0;
  EXPECT_EQ(ChildCalls, (std::vector<std::string>{"report 2 0 0", "report 3 0 0"}));
  EXPECT_EQ(A(0), 0);
}

using Words = std::array<int32_t, 4>;

TEST_F(ObjPropCmdTest, ColourTintGlidesAsOneMotion) {
  AddImage("a");
  LoadObjFile(4, 0, 0, "a", -1, nullptr, nullptr, 0);
  Exec(Command(1, 81, 1016, {Lit(4), Lit(255), Lit(0), Lit(0), Lit(128), Lit(1000), Lit(0), Lit(0)},
               1));
  // The get reads the target at once.
  EXPECT_EQ(Get4(1, 84, 1016, {Lit(4)}), (Words{255, 0, 0, 128}));
  // Through the red channel alone: the tint channels share their busy code.
  Exec(Command(1, 81, 3017, {Lit(4)}));
  EXPECT_EQ(Sr(), 1);
  ObjMotionDeltas d{};
  // Starts the motion at time 0, so that the 500 ms after it are exactly half of the 1000.
  AnimClockCompanion = 0;
  SumObjMotionDeltas(Rec(4).motions, &d);
  AnimClockCompanion = 500;
  d = {};
  SumObjMotionDeltas(Rec(4).motions, &d);
  AnimClockCompanion = 0;
  EXPECT_NEAR(d.colR, -128, 1);  // linear: half of the way to 255 is still to go
  // The rate travels in the same motion as the colours: half of 128 is still to go.
  EXPECT_NEAR(d.colRate, -64, 1);
  EXPECT_EQ(d.colG, 0);
  Exec(Command(1, 81, 3013, {Lit(4)}));  // the tone channels are another unit
  EXPECT_EQ(Sr(), 0);

  // No add forms; a bad number reads 0; an unlisted overload reads nothing.
  Rec(4).params.reverse = 7;
  Exec(Command(1, 87, 1010, {Lit(4), Lit(5)}));
  EXPECT_EQ(Rec(4).params.reverse, 7);
  LiveStateBlock.localVars.storeRegister = 9;
  Exec(Command(1, 84, 1011, {Lit(kCount)}));
  EXPECT_EQ(Sr(), 0);
  // Overload 2 is not listed for this channel, so red stays at 255 instead of turning to 1.
  Exec(Command(1, 81, 1016, {Lit(4), Lit(1), Lit(2), Lit(3), Lit(4), Lit(0), Lit(0), Lit(0)}, 2));
  EXPECT_EQ(Rec(4).params.colR, 255);
  // Bytes read back as 0..255.
  Exec(Command(1, 81, 1010, {Lit(4), Lit(-1)}));
  Exec(Command(1, 84, 1010, {Lit(4)}));
  EXPECT_EQ(Sr(), 255);
}

TEST_F(ObjPropCmdTest, FilterRectanglesByCornersOrSize) {
  // The plain channels ignore the variant: 4 is a set here, not a wait.
  Exec(Command(1, 81, 4022, {Lit(7)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
  // Without values the command sets the full 640 by 480 area, stored as corners with both edges
  // included.
  EXPECT_EQ((Words{Rec(7).filterRect[0], Rec(7).filterRect[1], Rec(7).filterRect[2],
                   Rec(7).filterRect[3]}),
            (Words{0, 0, 639, 479}));
  Exec(Command(1, 81, 1022, {Lit(7), Lit(100), Lit(80), Lit(20), Lit(10)}, 1));
  // The corners were given bottom right first and are stored sorted, upper left first.
  EXPECT_EQ(Get4(1, 84, 1022, {Lit(7)}), (Words{20, 10, 100, 80}));
  // Sizes count both edges: 100 - 20 + 1 = 81 and 80 - 10 + 1 = 71. The next command goes the
  // other way, 20 + 81 - 1 = 100.
  EXPECT_EQ(Get4(1, 84, 1023, {Lit(7)}), (Words{20, 10, 81, 71}));
  Exec(Command(1, 90, 1023, {Lit(6), Lit(5), Lit(20), Lit(10), Lit(81), Lit(71)}, 1));
  EXPECT_EQ(Get4(1, 84, 1022, {Lit(5)}), (Words{20, 10, 100, 80}));
  EXPECT_EQ(Get4(1, 84, 1022, {Lit(-1)}), (Words{-1, -1, -1, -1}));
  EXPECT_EQ(Get4(1, 84, 1023, {Lit(-1)}), (Words{-1, -1, 1, 1}));
  Exec(Command(1, 81, 1022, {Lit(7), Lit(1), Lit(2), Lit(3), Lit(4)}, 2));
  EXPECT_EQ(Rec(7).filterRect[2], 100);
}

TEST_F(ObjPropCmdTest, TextAndItsStyle) {
  MemBlock& variable = SStrVars[2];
  WriteStrVar(2, "old", test::kBankS);
  Exec(Command(1, 84, 1024, {Lit(3), Var(test::kBankS, Lit(2))}));
  // Reading an object without text empties the variable: its old storage is gone, and no empty
  // string is left in its place.
  EXPECT_EQ(variable.data, nullptr);
  Exec(Command(1, 90, 1024, {Lit(3), Lit(4), test::Quoted("\x82\xa0xy")}));
  Exec(Command(1, 84, 1024, {Lit(4), Var(test::kBankS, Lit(2))}));
  // An assertion and not an expectation, because the comparison after it would read through a null
  // pointer.
  ASSERT_NE(variable.data, nullptr);
  EXPECT_STREQ(variable.As<const char>(), "\x82\xa0xy");
  MemFree(variable);

  // Overload 0: six words, the shadow mode from the message text; the words are clamped.
  Exec(Command(1, 81, 1025, {Lit(7), Lit(2), Lit(0), Lit(0), Lit(0), Lit(300), Lit(-5)}));
  // A reference to the live record, so the checks further down see what the later commands made of
  // it.
  const ObjTextFormat& f = Rec(7).textFormat;
  // Size 2 is raised to 4, the colour 300 falls back to 0 and the shadow colour -5 to -1. The
  // shadow mode, which overload 0 does not carry, is stored as -1.
  EXPECT_EQ(f.size, 4);
  EXPECT_EQ(f.color, 0);
  EXPECT_EQ(f.shadowColor, -1);
  EXPECT_EQ(f.shadowMode, -1);
  Exec(Command(1, 81, 2025, {Lit(7), Lit(20), Lit(1), Lit(2), Lit(30), Lit(5), Lit(6), Lit(2)}, 1));
  std::vector<std::string> vars = {Lit(7)};
  for (int i = 0; i < 7; ++i) vars.push_back(Var(test::kBankA, Lit(i)));
  // -9 marks the variables, so the get that writes six words can be told from the one that writes
  // seven.
  for (int i = 0; i < 7; ++i) LiveStateBlock.localVars.intBanks[0][i] = -9;
  Exec(test::Cmd8(1, 84, 1025, 7, 0) +
       test::ParamList(std::vector<std::string>(vars.begin(), vars.end() - 1)));
  EXPECT_EQ(A(5), 6);
  EXPECT_EQ(A(6), -9);  // overload 0 writes six words
  Exec(test::Cmd8(1, 84, 1025, 8, 1) + test::ParamList(vars));
  EXPECT_EQ(A(0), 20);
  EXPECT_EQ(A(6), 2);
  // An unlisted overload reads nothing and changes nothing.
  Exec(Command(1, 81, 1025, {Lit(7), Lit(9), Lit(1), Lit(2), Lit(30), Lit(5), Lit(6)}, 2));
  EXPECT_EQ(f.size, 20);
}

TEST_F(ObjPropCmdTest, BlendModeAndSortKeys) {
  AddImage("a");
  LoadObjFile(7, 0, 0, "a", -1, nullptr, nullptr, 0);
  // DispMod waits for any motion or effect of the object, a Pos motion included.
  Exec(Command(1, 81, 3021, {Lit(7)}));
  EXPECT_EQ(Sr(), 0);
  // A position motion has nothing to do with the blend mode, yet it makes this channel busy.
  Moving(7, kMotionPos, 0);
  Exec(Command(1, 81, 3021, {Lit(7)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 81, 2021, {Lit(7), Lit(5)}, 1));  // no motion, whatever the overload
  EXPECT_EQ(Rec(7).params.dispMod, 0);
  Exec(Command(1, 81, 1021, {Lit(7), Lit(2)}));
  EXPECT_EQ(Rec(7).params.dispMod, 2);
  // This channel does split its variants, so 7 sets nothing, while the layer and depth channels
  // around it ignore theirs.
  Exec(Command(1, 81, 7021, {Lit(7), Lit(1)}));
  EXPECT_EQ(Rec(7).params.dispMod, 2);

  // The layer has no add form, so it stays at 0.
  Exec(Command(1, 87, 1026, {Lit(7), Lit(5)}));
  EXPECT_EQ(Rec(7).params.layer, 0);
  // Taken just before the depth command, because the test is that a new depth also moves the
  // change count.
  const int32_t changes = Work(7).disp.changeCount;
  Exec(Command(1, 81, 5027, {Lit(7), Lit(3)}));
  EXPECT_EQ(Rec(7).params.depth, 3);
  EXPECT_NE(Work(7).disp.changeCount, changes);
  Exec(Command(1, 81, 1028, {Lit(7), Lit(40), Lit(60)}));
  Exec(Command(1, 84, 1028, {Lit(7), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 40);
  EXPECT_EQ(A(1), 60);
  Exec(Command(1, 84, 3029, {Lit(7)}));
  // Channel 29 reads the first key of the pair written through 28.
  EXPECT_EQ(Sr(), 40);
}

TEST_F(ObjPropCmdTest, RepeatSlotsScaleAndCentres) {
  AddImage("a");
  LoadObjFile(2, 0, 0, "a", -1, nullptr, nullptr, 0);
  // Scale in percent, stored in thousandths; the other channels read the stored unit.
  Exec(Command(1, 81, 1046, {Lit(2), Lit(150), Lit(50)}));
  // 150 percent is stored as 1500 thousandths; channel 46 divides by ten again on reading, 61
  // hands out the stored number.
  EXPECT_EQ(Rec(2).params.scaleX, 1500);
  EXPECT_EQ(Rec(2).params.scaleY, 500);
  Exec(Command(1, 84, 1046, {Lit(2), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 150);
  EXPECT_EQ(A(1), 50);
  Exec(Command(1, 84, 1061, {Lit(2), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), 1500);
  EXPECT_EQ(A(1), 500);
  Rec(2).params.scaleX = -15;
  Exec(Command(1, 84, 1047, {Lit(2)}));
  EXPECT_EQ(Sr(), -1);  // truncated toward zero

  // X and then Y in time: one motion entry of the scale, taken over by the second.
  Exec(Command(1, 81, 1047, {Lit(2), Lit(200), Lit(500), Lit(0), Lit(0)}, 1));
  Exec(Command(1, 81, 1048, {Lit(2), Lit(300), Lit(500), Lit(0), Lit(0)}, 1));
  int scaleMotions = 0;
  // Counts the running scale entries. Had the Y command queued its own motion, this would give 2.
  for (const ObjMotion& m : Rec(2).motions) scaleMotions += m.length > 0 && m.id == kMotionScale;
  EXPECT_EQ(scaleMotions, 1);
  EXPECT_EQ(Rec(2).params.scaleX, 2000);
  EXPECT_EQ(Rec(2).params.scaleY, 3000);

  // One RepTr slot: its busy forms take the slot as sub-index.
  Exec(Command(1, 81, 1040, {Lit(2), Lit(3), Lit(100)}));
  EXPECT_EQ(Rec(2).params.repTr[3], 100);
  // Slot 8 is one past the last, so the set is ignored and the gets below answer 0 for it, as they
  // do for -1.
  Exec(Command(1, 81, 1040, {Lit(2), Lit(8), Lit(7)}));
  for (int slot : {8, -1}) {
    LiveStateBlock.localVars.storeRegister = 9;
    Exec(Command(1, 84, 1040, {Lit(2), Lit(slot)}));
    EXPECT_EQ(Sr(), 0) << slot;
  }
  // Object and slot are both 2, but the busy command below names only the slot, as it asks about
  // all objects of the side.
  Moving(2, kMotionRepTr, 2);
  Exec(Command(1, 84, 3040, {Lit(2)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 84, 3040, {Lit(3)}));
  EXPECT_EQ(Sr(), 0);

  // The fills write every slot; they have no get.
  Exec(Command(1, 81, 1044, {Lit(2), Lit(300)}));
  // Each slot is a byte, so 300 is stored as 300 - 256 = 44.
  for (uint8_t alpha : Rec(2).params.repTr) EXPECT_EQ(alpha, 44);
  Exec(Command(1, 90, 1041, {Lit(1), Lit(2), Lit(5), Lit(6)}));
  EXPECT_EQ(Rec(1).params.repPosY[7], 6);
  LiveStateBlock.localVars.storeRegister = 9;
  Exec(Command(1, 84, 1044, {Lit(2), Lit(1)}));
  // The fill channel has no get, so the register keeps its 9.
  EXPECT_EQ(Sr(), 9);

  Rec(2).repPatNo = 5;
  Exec(Command(1, 81, 1058, {Lit(2)}));
  EXPECT_EQ(Rec(2).repPatNo, 0);
  Exec(Command(1, 81, 1058, {Lit(2), Lit(4)}, 1));
  EXPECT_EQ(Rec(2).repPatNo, 4);
  Exec(Command(1, 84, 1045, {Lit(-1), Var(test::kBankA, Lit(0)), Var(test::kBankA, Lit(1))}));
  EXPECT_EQ(A(0), -1);
  EXPECT_EQ(A(1), -1);
  Exec(Command(1, 81, 1053, {Lit(2), Lit(3), Lit(4)}));
  Exec(Command(1, 84, 1055, {Lit(2)}));
  EXPECT_EQ(Sr(), 4);
}

TEST_F(ObjPropCmdTest, ButtonWordsByOverload) {
  const auto button = [](int object) {
    const ObjButton& b = Rec(object).button;
    return Words{b.act, b.se, b.gpNo, b.btnNo};
  };
  Exec(Command(1, 81, 1064, {Lit(6)}));
  // Without values the button takes the number of its object, here 6, and zeros for the rest.
  EXPECT_EQ(button(6), (Words{0, 0, 0, 6}));
  Exec(Command(1, 81, 1064, {Lit(6), Lit(3), Lit(4)}, 1));
  EXPECT_EQ(button(6), (Words{3, 4, 0, 6}));
  // Each set has a single value out of range: the group 10, the action 256, the sound -2. One bad
  // value refuses the whole command, so the words from before stay.
  for (const Words& bad : {Words{1, 1, 10, 1}, Words{256, 1, 1, 1}, Words{1, -2, 1, 1}}) {
    Exec(Command(1, 81, 1064, {Lit(6), Lit(bad[0]), Lit(bad[1]), Lit(bad[2]), Lit(bad[3])}, 2));
    EXPECT_EQ(button(6), (Words{3, 4, 0, 6}));
  }
  // A range numbers its buttons upward from its lower end, given either way round.
  for (const auto& ends : {std::array<int, 2>{5, 7}, std::array<int, 2>{7, 5}}) {
    // Number 100 goes to object 5 in both passes, and 101 and 102 to objects 6 and 7, even when
    // the range is given from 7 down to 5.
    Exec(Command(1, 90, 1064, {Lit(ends[0]), Lit(ends[1]), Lit(1), Lit(2), Lit(3), Lit(100)}, 2));
    EXPECT_EQ(button(5), (Words{1, 2, 3, 100}));
    EXPECT_EQ(button(6)[3], 101);
    EXPECT_EQ(button(7)[3], 102);
  }
  Exec(Command(1, 90, 1064, {Lit(3), Lit(4)}));
  // In the form without numbers each button of a range takes its own object number instead of
  // counting up from a start.
  EXPECT_EQ(button(4), (Words{0, 0, 0, 4}));

  EXPECT_EQ(Get4(1, 84, 1064, {Lit(-1)}), (Words{-1, -1, -1, -1}));
  EXPECT_EQ(Get4(1, 84, 1064, {Lit(5)}), (Words{1, 2, 3, 100}));
  Exec(Command(1, 81, 1066, {Lit(5), Lit(2)}));
  Exec(Command(1, 81, 1068, {Lit(5), Lit(9)}));
  EXPECT_EQ(button(5)[0], 9);
  const struct {
    int opcode, object, result;
  } gets[] = {{1066, -1, -1}, {1067, -1, -1}, {1060, -1, 0}, {1066, 5, 2}};
  // Bad object numbers answer -1 on the button channels 66 and 67, but 0 on channel 60.
  for (const auto& g : gets) {
    Exec(Command(1, 84, g.opcode, {Lit(g.object)}));
    EXPECT_EQ(Sr(), g.result) << g.opcode;
  }
  Exec(Command(1, 81, 1065, {Lit(5)}));
  EXPECT_EQ(button(5), (Words{-1, -1, -1, -1}));
  EXPECT_EQ(Rec(5).button.state, 0);

  Exec(Command(1, 81, 1060, {Lit(5), Lit(5)}));
  // The flag is kept as 0 or 1, so the 5 given is stored as 1.
  EXPECT_EQ(Rec(5).winBgColour, 1);
}

TEST_F(ObjPropCmdTest, ShownRectanglesAndFlags) {
  // Marks the other clip rectangle, which the commands below must not touch. The mmx mark shows
  // later that a command without a value really writes 0.
  Rec(2).params.dispArea[0] = 5;
  Rec(2).params.mmx = 1;
  // ch 70 and 72 are one command; the none value is -999999.
  Exec(Command(1, 81, 1070, {Lit(1), Lit(1), Lit(2), Lit(30), Lit(40)}, 1));
  Exec(Command(1, 81, 1072, {Lit(2), Lit(1), Lit(2), Lit(30), Lit(40)}, 1));
  EXPECT_EQ(Get4(1, 84, 1070, {Lit(1)}), (Words{1, 2, 30, 40}));
  EXPECT_EQ(Get4(1, 84, 1072, {Lit(2)}), (Words{1, 2, 30, 40}));
  EXPECT_EQ(Get4(1, 84, 1071, {Lit(2)}), (Words{1, 2, 30, 39}));
  Exec(Command(1, 81, 1071, {Lit(2), Lit(10), Lit(20), Lit(5), Lit(0)}, 1));
  // From the corner 10, 20 and the size 5 by 0: right 10 + 5 - 1 = 14, bottom 20 + 0 - 1 = 19.
  EXPECT_EQ(Get4(1, 84, 1072, {Lit(2)}), (Words{10, 20, 14, 19}));
  Exec(Command(1, 81, 1072, {Lit(2)}));
  EXPECT_EQ(Get4(1, 84, 1070, {Lit(2)}), (Words{-999999, -999999, -999999, -999999}));
  EXPECT_EQ(Get4(1, 84, 1070, {Lit(-1)}), (Words{-999999, -999999, -999999, -999999}));
  EXPECT_EQ(Rec(2).params.dispArea[0], 5);  // the other clip rectangle is left alone

  Exec(Command(1, 81, 1073, {Lit(2)}));
  EXPECT_EQ(Rec(2).params.mmx, 0);
  Exec(Command(1, 81, 1074, {Lit(2)}));
  EXPECT_EQ(Rec(2).params.quake, 0);
  Exec(Command(1, 81, 1074, {Lit(2), Lit(1)}, 1));
  EXPECT_EQ(Rec(2).params.quake, 1);
  Exec(Command(1, 84, 1073, {Lit(2)}));
  EXPECT_EQ(Sr(), 0);
}

TEST_F(ObjPropCmdTest, PatternAndTypeQueries) {
  AddImage("a");
  LoadObjFile(3, 0, 0, "a", -1, nullptr, nullptr, 0);
  const auto pair = [](int opcode, int object, int overload, int pattern) {
    std::vector<std::string> params = {Lit(object), Var(test::kBankA, Lit(0)),
                                       Var(test::kBankA, Lit(1))};
    if (overload == 1) params.push_back(Lit(pattern));
    // Both variables are marked with -9, so an answer of 0, 0 can be told from no answer at all,
    // as with overload 2 below.
    LiveStateBlock.localVars.intBanks[0][0] = LiveStateBlock.localVars.intBanks[0][1] = -9;
    Exec(test::Cmd8(1, 84, opcode, static_cast<int>(params.size()), overload) +
         test::ParamList(params));
    return std::array<int32_t, 2>{A(0), A(1)};
  };
  EXPECT_EQ(pair(1100, 3, 0, 0), (std::array<int32_t, 2>{2, 2}));
  EXPECT_EQ(pair(1100, 3, 1, 0), (std::array<int32_t, 2>{2, 2}));
  EXPECT_EQ(pair(1100, 4, 0, 0), (std::array<int32_t, 2>{0, 0}));  // empty
  EXPECT_EQ(pair(1102, 3, 1, 0), (std::array<int32_t, 2>{0, 0}));  // no parts
  EXPECT_EQ(pair(1100, 3, 2, 0), (std::array<int32_t, 2>{-9, -9}));
  Exec(Command(1, 84, 1101, {Lit(3)}));
  EXPECT_EQ(Sr(), kObjImage);
  Exec(Command(1, 84, 1101, {Lit(4)}));
  EXPECT_EQ(Sr(), 0);
  // The queries answer through the get modules only.
  Exec(Command(1, 81, 1101, {Lit(3)}));
  // The 0 is left over from the empty object asked just before; an answer from the set module
  // would have been kObjImage.
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(UnhandledCommandFlag, 0);

  LiveStateBlock.localVars.storeRegister = 9;
  Exec(Command(2, 84, 1101, {Lit(3), Lit(0)}));
  EXPECT_EQ(Sr(), 0);
  // Object 3 is an image without children, so the child query reports it and answers 0.
  EXPECT_EQ(ChildCalls, (std::vector<std::string>{"report 3 0 0"}));
}

TEST_F(ObjPropCmdTest, EffectStartsConvertAndFixTheirValues) {
  AddImage("a");
  LoadObjFile(2, 0, 0, "a", -1, nullptr, nullptr, 0);
  // Scale amplitudes in percent or in thousandths.
  Exec(Command(1, 81, 1203, {Lit(2), Lit(400), Lit(0), Lit(50), Lit(50), Lit(0), Lit(0), Lit(0)}));
  EXPECT_EQ(Rec(2).effects.wave[3].amplitudeX, 500);
  EXPECT_EQ(Rec(2).effects.wave[3].amplitudeY, 500);
  // Both start forms fill the same wave channel, so it is cleared to let the second one show its
  // own values.
  Rec(2).effects.wave[3] = WaveEffect{};
  Exec(
      Command(1, 81, 2204, {Lit(2), Lit(400), Lit(0), Lit(500), Lit(500), Lit(0), Lit(0), Lit(0)}));
  EXPECT_EQ(Rec(2).effects.wave[3].amplitudeY, 500);
  // The bounce: upward by the height, shape 2 whatever was there.
  Rec(2).effects.wave[0].waveShape = 1;
  Rec(2).effects.wave[0].amplitudeX = 9;
  Exec(Command(1, 81, 1200, {Lit(2), Lit(300), Lit(0), Lit(30), Lit(2), Lit(1)}));
  const WaveEffect& bounce = Rec(2).effects.wave[0];
  EXPECT_EQ(bounce.amplitudeX, 0);
  // The height 30 is stored negative, as upward is the negative y direction.
  EXPECT_EQ(bounce.amplitudeY, -30);
  EXPECT_EQ(bounce.waveShape, 2);
  EXPECT_EQ(bounce.repeatCount, 2);
  EXPECT_EQ(bounce.waveType, 1);
  Exec(Command(1, 81, 3200, {Lit(2)}));
  EXPECT_EQ(Sr(), 1);
  // A duration of 0 switches the channel off.
  Exec(Command(1, 81, 1200, {Lit(2), Lit(0), Lit(0), Lit(30), Lit(2), Lit(1)}));
  EXPECT_EQ(bounce.length, 0);
  Exec(Command(1, 81, 3200, {Lit(2)}));
  EXPECT_EQ(Sr(), 0);

  // The flashes without colour values, the alpha one with its first value only.
  Exec(Command(1, 81, 1209, {Lit(2), Lit(100), Lit(0), Lit(128), Lit(3), Lit(50)}));
  const FlashEffect& flash = Rec(2).effects.flash[3];
  EXPECT_EQ(flash.r, 128);
  EXPECT_EQ(flash.g, 0);
  EXPECT_EQ(flash.pulseCount, 3);
  EXPECT_EQ(flash.fadeOut, 50);
  // Cycles from the rest values, or from the start values given.
  Exec(Command(1, 81, 1216, {Lit(2), Lit(500), Lit(0), Lit(150), Lit(200), Lit(0)}));
  const CycleEffect& scale = Rec(2).effects.cycle[2];
  // Channel 216 gives only the end values, in percent: the start is the rest scale of 1000, the
  // ends 150 and 200 become 1500 and 2000.
  EXPECT_EQ((Words{scale.startX, scale.startY, scale.endX, scale.endY}),
            (Words{1000, 1000, 1500, 2000}));
  Exec(Command(1, 81, 1219, {Lit(2), Lit(500), Lit(0), Lit(10), Lit(20), Lit(0)}));
  const CycleEffect& turn = Rec(2).effects.cycle[1];
  // Channel 219 gives a start and an end for a single value, so the Y words stay 0.
  EXPECT_EQ((Words{turn.startX, turn.startY, turn.endX, turn.endY}), (Words{10, 0, 20, 0}));
}

TEST_F(ObjPropCmdTest, EffectModulesAndRanges) {
  AddImage("a");
  for (int object = 0; object < kCount; ++object) {
    LoadObjFile(object, 0, 0, "a", -1, nullptr, nullptr, 0);
  }
  // A range in either order; one reaching past the objects acts on none.
  Exec(Command(1, 90, 1214, {Lit(5), Lit(3), Lit(400), Lit(0), Lit(8), Lit(9), Lit(1)}));
  for (int object = 0; object < kCount; ++object) {
    EXPECT_EQ(Rec(object).effects.cycle[0].length, object >= 3 && object <= 5 ? 400 : 0) << object;
  }
  Exec(Command(1, 90, 1214, {Lit(6), Lit(kCount), Lit(400), Lit(0), Lit(8), Lit(9), Lit(1)}));
  // Object 6 is a valid number, but the range ends past the last object and is therefore dropped
  // whole.
  EXPECT_EQ(Rec(6).effects.cycle[0].length, 0);

  // The second start form of the cycles has no all-objects form; the first one waits for the
  // same channel on every object.
  Exec(Command(1, 84, 4218, {}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
  Exec(Command(1, 84, 4214, {}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjEveWait);
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kBusyCycleFirst, 0, -1, -1, 0, 0, 0}));
  // The wait is never stepped here, so the state is put back by hand.
  LiveStateBlock.procState.state = kProcEvent;
  Exec(Command(1, 87, 1218, {Lit(3), Lit(1)}));
  EXPECT_EQ(Rec(3).effects.cycle[0].repeatCount, 1);

  // An endless channel is never busy, so a wait on it ends at its first step.
  Exec(Command(1, 81, 1201, {Lit(1), Lit(300), Lit(0), Lit(5), Lit(5), Lit(0), Lit(2), Lit(0)}));
  Exec(Command(1, 81, 4201, {Lit(1)}));
  int result = 9;
  // The wait step is called directly for object 1 on side 0: it returns 1, meaning ended, and the
  // 9 in result must be replaced by 0.
  EXPECT_EQ(StepObjEveWait(1, 1, 0, kBusyWaveFirst + 1, 0, 0, &result), 1);
  EXPECT_EQ(result, 0);
  // The count form: at least 1, the type kept for -1; only variants 1 and 2.
  Exec(Command(1, 87, 3201, {Lit(1), Lit(4), Lit(1)}));
  EXPECT_EQ(Rec(1).effects.wave[1].repeatCount, 0);
  // A count of 0 would mean endless and is raised to 1. The type -1 leaves the 2 from the start
  // command in place.
  Exec(Command(1, 87, 1201, {Lit(1), Lit(0), Lit(-1)}));
  EXPECT_EQ(Rec(1).effects.wave[1].repeatCount, 1);
  EXPECT_EQ(Rec(1).effects.wave[1].waveType, 2);
  // With a finite count the same wave now counts as busy, which it did not while it was endless.
  Exec(Command(1, 81, 3201, {Lit(1)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(1, 93, 2222, {Lit(0), Lit(2), Lit(3)}));
  EXPECT_EQ(UnhandledCommandFlag, 0);

  for (int type : {1, 2}) {
    UnhandledCommandFlag = 0;
    Exec(Command(type, 81, 1223, {Lit(1)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1);
  }
}

TEST_F(ObjPropCmdTest, ChildEffectsTakeTheParentFirst) {
  Rec(1).type = kObjParent;
  // Real children are needed, as the effect is read from a child record below. The count comes
  // first, since it makes the places that the loop then fills.
  __real__ZN2sf16SetObjChildCountEiii(1, 0, 3);
  for (int c = 0; c < 3; ++c) CreateObjChildOfType(1, 0, c, kObjFilter);
  Exec(Command(2, 81, 1220,
               {Lit(1), Lit(2), Lit(500), Lit(0), Lit(100), Lit(100), Lit(200), Lit(200), Lit(1)}));
  // Refers straight into the record of child 2, so it shows later changes and may be read only
  // while the children exist.
  const CycleEffect& scale = ObjChildren(Work(1).children)[2].record.effects.cycle[2];
  EXPECT_EQ((Words{scale.startX, scale.startY, scale.endX, scale.endY}),
            (Words{1000, 1000, 2000, 2000}));
  // Busy through the first start form of the channel, which has the all-children form.
  LiveStateBlock.localVars.storeRegister = 9;
  Exec(Command(2, 84, 3220, {Lit(1)}));
  // The second start form does not serve a question about all children, so the register keeps its
  // 9. Channel 216, the first form of the same cycle, answers 1.
  EXPECT_EQ(Sr(), 9);
  Exec(Command(2, 84, 3216, {Lit(1)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Command(2, 84, 5216, {Lit(1)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjChildEveWait);
  EXPECT_EQ(StateWords(), (std::array<int32_t, 7>{kBusyCycleFirst + 2, 0, 1, 0, -1, -1, 1}));
  EXPECT_EQ(KeyResets, 1);
  LiveStateBlock.procState.state = kProcEvent;
  Exec(Command(2, 84, 6216, {Lit(1), Lit(0)}));
  // The finish names parent 1 and speed 0, and so ends the cycle on all its children at once.
  EXPECT_EQ(scale.length, 0);
  // Comes after the last use of scale, which refers into the children of the object cleared here.
  ClearObj(1, 0, 1);
}

}  // namespace
}  // namespace sf
