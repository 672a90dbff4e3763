// Button objects: the groups and their getters, the hit test of a group's buttons and children,
// and the result codes and sounds of the button-object choice input.
#include "objects/btn_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "objects/obj_test_fixture.h"
#include "support/key_frames.h"

namespace {

// Plays button-object choices one frame at a time and checks which button is hit, which result
// code comes back and which system sounds are asked for. The wrapper below notes each sound number
// in PlayedSe before passing the call on, so a test clears the list before the frame it measures.
// Input places the cursor, plants the keys and then runs the choice once; the outcome stays in
// LiveBtnObjGroup, where Hit and the getters read it. Groups, settings and keys are global, so a
// press planted in one frame still counts in the next, and the fixture puts settings and keys back
// afterwards.
std::vector<int> PlayedSe;

}  // namespace

extern "C" {
// These names follow the GNU linker's --wrap option: calls to sf::PlaySystemSe(int) from other
// object files land in the __wrap_ function, and __real_ reaches the real one. The mangled name is
// spelled out, so a change of the function's namespace, name or parameter types must be repeated
// here. The extern "C" keeps the compiler from mangling it a second time.
int __real__ZN2sf12PlaySystemSeEi(int n);
int __wrap__ZN2sf12PlaySystemSeEi(int n) {
  PlayedSe.push_back(n);
  return __real__ZN2sf12PlaySystemSeEi(n);
}
}

namespace sf {
namespace {

using test::KeyFrame;

class BtnObjTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    PlayedSe.clear();
    test::PlantKeys({});
    for (int set = 0; set < 3; ++set) {
      for (int k = 0; k < kBtnObjSoundCount; ++k) {
        // The number encodes both set and place: set 1 holds 11, 12, 13 and so on, so a played
        // sound shows which set it was taken from.
        Gameexe.init.btnObjSe[set].sound[k] = set * 10 + k + 1;
      }
    }
  }
  void TearDown() override {
    for (auto& sounds : Gameexe.init.btnObjSe) sounds = BtnObjSe{};
    for (auto& settings : Gameexe.tables.objectSettings) settings = ObjectSettings{};
    test::PlantKeys({});
    PlaceGameCursor(0, 0);
    ObjTest::TearDown();
  }

  // A shown image button of the group over the rectangle, with button number `number`.
  static void Button(ObjectRecord& record, int32_t (&hit)[4], DisplayParams& disp, int group,
                     int number, int x1, int y1, int x2, int y2) {
    record.type = kObjImage;
    // The whole button record is assigned, so calling this again also undoes a changed group or
    // action. Button 10 gets 1 in the second field and button 11 gets 2; tests that depend on the
    // sound set assign button.se themselves.
    record.button = {0, number % 3, group, number, 0, 0};
    hit[0] = x1;
    hit[1] = y1;
    hit[2] = x2;
    hit[3] = y2;
    disp.show = 1;
  }
  static void ObjButtonAt(int object, int group, int number, int x1, int y1, int x2, int y2) {
    Button(Rec(object), Work(object).hitRect, Work(object).disp, group, number, x1, y1, x2, y2);
    Gameexe.tables.objectSettings[object].dispSort = 1;
  }
  // Parent `object` with n children, none a button yet.
  static ObjChildRecord* Parent(int object, int n) {
    Rec(object).type = kObjParent;
    Work(object).disp.show = 1;
    Gameexe.tables.objectSettings[object].dispSort = 1;
    SetObjChildCount(object, 0, n);
    return ObjChildren(Work(object).children);
  }
  static void ChildButtonAt(ObjChildRecord& child, int group, int number, int x1, int y1, int x2,
                            int y2) {
    // A child carries its hit rectangle and display state in its own record, while a top-level
    // object has them in Work; Button takes references so that it can serve both.
    Button(child.record, child.hitRect, child.disp, group, number, x1, y1, x2, y2);
  }
  // One frame of the choice: the mouse at (x, y), the keys as planted.
  static int Input(int x, int y, const std::vector<test::KeyPlant>& keys, int group = 0,
                   int decisionAllowed = 1, int cancelAllowed = 1) {
    // Cursor and keys must be in place before the call, since the choice reads them for this one
    // frame.
    PlaceGameCursor(x, y);
    test::PlantKeys(keys);
    return BtnObjSelInput(group, decisionAllowed, cancelAllowed);
  }
  static BtnObjPair Hit(int group = 0) { return LiveBtnObjGroup.groups[group].hit; }
};

TEST_F(BtnObjTest, GroupResetsAndGetters) {
  const auto fill = [] {
    for (int g = 0; g < kBtnObjGroupCount; ++g) {
      BtnObjGroupEntry& e = LiveBtnObjGroup.groups[g];
      e.cancelSe = 20 + g;
      // Odd groups name object 1 and even ones object 0, so no pair is empty before the reset.
      // Group 3 therefore gives button 41 in the getter checks at the end.
      e.hit = e.pushed = e.decided = e.pushedRight = e.decidedRight = {g % 2, -1};
      e.flag = 1;
    }
  };
  ObjButtonAt(0, 0, 40, 0, 0, 9, 9);
  ObjButtonAt(1, 0, 41, 0, 0, 9, 9);
  const auto emptied = [](int g) {
    const BtnObjGroupEntry& e = LiveBtnObjGroup.groups[g];
    return e.hit.object == -1 && e.pushed.object == -1 && e.decided.object == -1 &&
           e.pushedRight.object == -1 && e.decidedRight.object == -1 && e.flag == 0;
  };
  struct Case {
    const char* what;
    int current;
    void (*reset)();
    std::vector<int> emptiedGroups;
  };
  const Case cases[] = {
      {"no current group: the current reset changes nothing", -1, ResetCurBtnObjGroup, {}},
      {"the current group", 3, ResetCurBtnObjGroup, {3}},
      {"group 12 is ignored", 3, [] { ResetBtnObjGroup(12); }, {}},
      {"group 5", -1, [] { ResetBtnObjGroup(5); }, {5}},
      {"all groups", 7, ResetBtnObjGroups, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilled for each case, or groups emptied by an earlier case would look emptied by this one.
    fill();
    LiveBtnObjGroup.current = c.current;
    c.reset();
    EXPECT_EQ(LiveBtnObjGroup.current, c.current);
    for (int g = 0; g < kBtnObjGroupCount; ++g) {
      const bool listed =
          std::find(c.emptiedGroups.begin(), c.emptiedGroups.end(), g) != c.emptiedGroups.end();
      EXPECT_EQ(emptied(g), listed) << "group " << g;
      // The cancel sound is a setting of the group, not part of the choice in progress, so a reset
      // must leave it.
      EXPECT_EQ(LiveBtnObjGroup.groups[g].cancelSe, 20 + g);
    }
  }
  LiveBtnObjGroup.current = -1;
  EXPECT_EQ(GetBtnObjPushNo(), -1);
  EXPECT_EQ(GetBtnObjDecideNo(), -1);
  EXPECT_EQ(GetBtnObjGroupFlag(), -1);
  fill();
  LiveBtnObjGroup.current = 3;  // its pairs name object 1
  EXPECT_EQ(GetBtnObjPushNo(), 41);
  EXPECT_EQ(GetBtnObjDecideNo(), 41);
  EXPECT_EQ(GetBtnObjGroupFlag(), 1);
}

TEST_F(BtnObjTest, TheTopmostButtonIsHit) {
  struct Case {
    const char* what;
    void (*raise)(int object);  // lifts object 0 above object 1, which is drawn later
  };
  const Case cases[] = {
      {"level", [](int o) { Gameexe.tables.objectSettings[o].level = 1; }},
      {"order", [](int o) { Rec(o).params.order = 1; }},
      {"layer", [](int o) { Rec(o).params.layer = 1; }},
      {"depth", [](int o) { Rec(o).params.depth = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the raise of the previous case. The settings live in Gameexe, so they are cleared
    // separately on the next line.
    InitObjSide(0);
    Gameexe.tables.objectSettings[0] = Gameexe.tables.objectSettings[1] = ObjectSettings{};
    ObjButtonAt(0, 0, 10, 0, 0, 20, 20);
    ObjButtonAt(1, 0, 11, 10, 10, 30, 30);
    // The rectangles 0..20 and 10..30 overlap at (15, 15). The hit is emptied so that what is read
    // afterwards comes from this case.
    LiveBtnObjGroup.groups[0].hit = {-1, -1};
    Input(15, 15, {});
    EXPECT_EQ(Hit().object, 1);
    c.raise(0);
    Input(15, 15, {});
    EXPECT_EQ(Hit().object, 0);
  }
}

TEST_F(BtnObjTest, AChildButtonOverAnotherObject) {
  ObjButtonAt(0, 0, 10, 0, 0, 40, 40);
  ObjChildRecord* children = Parent(3, 2);
  ASSERT_NE(children, nullptr);
  // Lifts the parent, and its children with it, above object 0, which lies under the whole area.
  Gameexe.tables.objectSettings[3].level = 1;
  ChildButtonAt(children[0], 0, 30, 5, 5, 15, 15);
  ChildButtonAt(children[1], 0, 31, 10, 10, 20, 20);
  Input(12, 12, {});
  EXPECT_EQ(Hit().object, 3);
  EXPECT_EQ(Hit().child, 1);  // the later child is drawn over the earlier one
  children[0].record.params.order = 1;
  Gameexe.tables.objectSettings[3].dispSort = 1;
  Input(12, 12, {});
  EXPECT_EQ(Hit().child, 0);
  // Outside both children but still inside object 0, so the hit falls through to it and the child
  // part returns to -1.
  Input(30, 30, {});
  EXPECT_EQ(Hit().object, 0);
  EXPECT_EQ(Hit().child, -1);
}

TEST_F(BtnObjTest, ButtonsThatCannotBeHitArePassedOver) {
  ObjButtonAt(0, 0, 10, 0, 0, 40, 40);  // under all the others
  struct Case {
    const char* what;
    void (*spoil)();
  };
  const Case cases[] = {
      {"hidden", [] { Work(1).disp.show = 0; }},
      {"of another group", [] { Rec(1).button.gpNo = 1; }},
      {"with an empty rectangle", [] { std::swap(Work(1).hitRect[0], Work(1).hitRect[2]); }},
      {"an action past the table", [] { Rec(1).button.act = 256; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets up button 1 afresh, which repairs whatever the previous case spoiled.
    ObjButtonAt(1, 0, 11, 10, 10, 30, 30);
    Input(20, 20, {});
    // Proves that button 1 is hit before it is spoiled; otherwise a hit on object 0 would say
    // nothing about the change.
    ASSERT_EQ(Hit().object, 1);
    c.spoil();
    Input(20, 20, {});
    EXPECT_EQ(Hit().object, 0);
  }
}

TEST_F(BtnObjTest, WhileAPressIsHeldOnlyThePressedButtonIsHit) {
  ObjButtonAt(0, 0, 10, 0, 0, 9, 9);
  ObjButtonAt(1, 0, 11, 20, 0, 29, 9);
  EXPECT_EQ(Input(5, 5, {{kKeyDecide, KeyFrame::kPressed}}), 6);
  // The press began on object 0, so object 1 under the cursor does not count and nothing is hit.
  // Moving back restores the hit on object 0.
  EXPECT_EQ(Input(25, 5, {{kKeyDecide, KeyFrame::kHeld}}), 4);
  EXPECT_EQ(Hit().object, -1);
  EXPECT_EQ(Input(5, 5, {{kKeyDecide, KeyFrame::kHeld}}), 4);
  EXPECT_EQ(Hit().object, 0);
}

// Object 0 is button 10 of sound set 1 (hit 11, push 12, decide 13); group 0 cancels with 7.
TEST_F(BtnObjTest, ResultCodesAndSounds) {
  struct Step {
    int x, y;
    std::vector<test::KeyPlant> keys;
    int decisionAllowed, cancelAllowed;
    int result;
    std::vector<int> sounds;
    int decided;  // the button number the decide getter gives after the step
  };
  const auto down = [](int record) { return test::KeyPlant{record, KeyFrame::kPressed}; };
  const auto held = [](int record) { return test::KeyPlant{record, KeyFrame::kHeld}; };
  const auto up = [](int record) { return test::KeyPlant{record, KeyFrame::kReleased}; };
  // The codes in these scripts: 3 for a button newly under the cursor, 6 for a press on it, 4
  // while held, 1 for a release that decides, 5 for one that does not, 2 for a cancel and 0 for
  // nothing. The right button adds 100, and its decision leaves the decide getter at -1. A cancel
  // needs both permissions: with the decision still disallowed it gives 0 even though cancelling
  // is allowed.
  const struct {
    const char* what;
    std::vector<Step> steps;
  } scripts[] = {
      {"press, hold, release on it",
       {{5, 5, {}, 1, 1, 3, {11}, -1},
        {5, 5, {down(kKeyDecide)}, 1, 1, 6, {12}, -1},
        {6, 6, {held(kKeyDecide)}, 1, 1, 4, {}, -1},
        {6, 6, {up(kKeyDecide)}, 1, 1, 1, {13}, 10}}},
      {"released off",
       {{5, 5, {down(kKeyDecide)}, 1, 1, 6, {12}, -1},
        {50, 50, {up(kKeyDecide)}, 1, 1, 5, {}, -1},
        {5, 5, {}, 1, 1, 3, {11}, -1}}},
      {"released before the decision delay",
       {{5, 5, {down(kKeyDecide)}, 0, 1, 6, {12}, -1}, {5, 5, {up(kKeyDecide)}, 0, 1, 5, {}, -1}}},
      {"the right button",
       {{5, 5, {down(kKeyRightButton), down(kKeyCancel)}, 1, 1, 106, {12}, -1},
        {5, 5, {held(kKeyRightButton), held(kKeyCancel)}, 1, 1, 104, {}, -1},
        {5, 5, {up(kKeyRightButton), up(kKeyCancel)}, 1, 1, 101, {13}, -1},
        {5, 5, {down(kKeyRightButton), down(kKeyCancel)}, 1, 1, 106, {12}, -1},
        {50, 5, {up(kKeyRightButton), up(kKeyCancel)}, 1, 1, 105, {}, -1}}},
      {"cancel allowed",
       {{5, 5, {down(kKeyDecide)}, 1, 1, 6, {12}, -1},
        {5, 5, {up(kKeyDecide)}, 1, 1, 1, {13}, 10},
        {50, 50, {down(kKeyCancel)}, 1, 1, 2, {7}, -1}}},
      {"cancel not allowed",
       {{50, 50, {down(kKeyCancel)}, 1, 0, 0, {}, -1},
        {50, 50, {down(kKeyCancel)}, 0, 1, 0, {}, -1}}},
  };
  ObjButtonAt(0, 0, 10, 0, 0, 9, 9);
  Rec(0).button.se = 1;
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.what);
    InitBtnObjGroups();
    // The decide getter reads the current group, so without this it would answer -1 at every step.
    LiveBtnObjGroup.current = 0;
    LiveBtnObjGroup.groups[0].cancelSe = 7;
    test::PlantKeys({});
    for (size_t i = 0; i < script.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& s = script.steps[i];
      PlayedSe.clear();
      EXPECT_EQ(Input(s.x, s.y, s.keys, 0, s.decisionAllowed, s.cancelAllowed), s.result);
      EXPECT_EQ(PlayedSe, s.sounds);
      EXPECT_EQ(GetBtnObjDecideNo(), s.decided);
    }
  }
  // A cancel empties the group and marks it, so that a polled decide query answers -1.
  EXPECT_EQ(GetBtnObjGroupFlag(), 0);
  // The last script's cancels were both refused, which is why the flag was still 0; here the
  // defaults allow decision and cancel.
  Input(50, 50, {{kKeyCancel, KeyFrame::kPressed}});
  EXPECT_EQ(GetBtnObjGroupFlag(), 1);
}

TEST_F(BtnObjTest, ASoundSetOutsideTheTablePlaysNothing) {
  ObjButtonAt(0, 0, 10, 0, 0, 9, 9);
  for (int set : {-1, 256, 100000}) {
    Rec(0).button.se = set;
    LiveBtnObjGroup.groups[0].hit = {-1, -1};
    PlayedSe.clear();
    // The press itself must still be reported as 6; only the sound is dropped.
    EXPECT_EQ(Input(5, 5, {{kKeyDecide, KeyFrame::kPressed}}), 6);
    EXPECT_TRUE(PlayedSe.empty()) << set;
  }
}

}  // namespace
}  // namespace sf
