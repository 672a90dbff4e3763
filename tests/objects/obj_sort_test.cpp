#include "objects/obj_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "objects/obj_test_fixture.h"

namespace sf {
namespace {

class ObjSortTest : public test::ObjTest {
 protected:
  void TearDown() override {
    for (auto& settings : Gameexe.tables.objectSettings) settings = ObjectSettings{};
    Gameexe.program.quarterViewSize = {120, 40};
    ObjTest::TearDown();
  }

  // A shown object with its sort settings and keys.
  static void Shown(int object, int level, int dispSort, int order = 0, int qView = 0, int x = 0,
                    int y = 0) {
    Rec(object).type = kObjFilter;
    Rec(object).params.order = order;
    Rec(object).params.qView = qView;
    Work(object).disp.show = 1;
    Work(object).disp.alpha = 255;
    Work(object).baseX = x;
    Work(object).baseY = y;
    Gameexe.tables.objectSettings[object].level = level;
    Gameexe.tables.objectSettings[object].dispSort = dispSort;
  }

  static std::vector<int> Order(int side = 0) {
    BuildObjDispOrder(side);
    const ObjDispOrderList& list = ObjDispOrder[side];
    return std::vector<int>(list.order, list.order + list.shownCount);
  }
};

TEST_F(ObjSortTest, LevelThenSortedKeysThenNumbers) {
  Shown(1, 0, 0);
  Shown(2, 0, 1, 5);
  Shown(3, 0, 0);
  Shown(4, 0, 1, 1);
  Shown(0, 1, 0);  // a higher Level is drawn after everything of level 0
  Shown(6, 0, 1, 5);
  EXPECT_EQ(Order(), (std::vector<int>{4, 2, 6, 1, 3, 0}));
  // Alpha 0 counts as used but is not drawn.
  Work(3).disp.alpha = 0;
  EXPECT_EQ(Order(), (std::vector<int>{4, 2, 6, 1, 0}));
  EXPECT_EQ(ObjDispOrder[0].usedCount, 6);
  EXPECT_EQ(ObjDispOrder[0].shownCount, 5);
}

// Without quarter-view sorting the order is one total order: the quarter-view flag only splits
// the lists, and their merge must give what one stable sort of every shown object gives.
TEST_F(ObjSortTest, FlatAndQuarterListsMergeIntoOneSortedOrder) {
  Gameexe.tables.objectMax = kObjMaxCount;
  InitObjSide(0);
  std::mt19937 random(11);
  for (int i = 0; i < kObjMaxCount; ++i) {
    if (random() % 5 == 0) continue;
    Shown(i, static_cast<int>(random() % 3), static_cast<int>(random() % 2),
          static_cast<int>(random() % 4), random() % 4 == 0 ? 1 : 0);
    Rec(i).params.layer = static_cast<int>(random() % 3);
    Rec(i).params.depth = static_cast<int>(random() % 3);
  }
  std::vector<int> expected;
  for (int i = 0; i < kObjMaxCount; ++i) {
    if (Rec(i).type != kObjNone) expected.push_back(i);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](int p, int q) { return CompareObjDispSort(0, q, p) != 0; });
  EXPECT_EQ(Order(), expected);
}

TEST_F(ObjSortTest, QuarterViewDrawsTheLowerObjectLater) {
  Gameexe.program.quarterViewSize = {120, 40};
  Shown(1, 0, 2, 0, 0, 0, 300);
  Shown(2, 0, 2, 0, 0, 0, 100);
  EXPECT_EQ(Order(), (std::vector<int>{2, 1}));
  // A flat object between two quarter-view ones keeps its place among the flat objects.
  Shown(3, 0, 2, 0, 1, 0, 200);
  Shown(4, 0, 2, 0, 1, 0, 0);
  const std::vector<int> order = Order();
  ASSERT_EQ(order.size(), 4u);
  const auto at = [&](int object) { return std::find(order.begin(), order.end(), object); };
  EXPECT_LT(at(2), at(1));
  EXPECT_LT(at(4), at(3));
  EXPECT_EQ(IsQuarterViewBehind(10, 120, 40, 20, 0, 100), 1);  // 40 x 100 >= 120 x 10
  EXPECT_EQ(IsQuarterViewBehind(10, 120, 40, 20, 0, 20), 0);
}

// A build after a change sees it, whichever key changed; the previous build's order is taken
// again only for the same keys.
TEST_F(ObjSortTest, ARebuildSeesEachChangedKey) {
  struct Case {
    const char* change;
    void (*apply)();
    std::vector<int> order;
  };
  const Case cases[] = {
      {"order", [] { Rec(1).params.order = 5; }, {2, 3, 1}},
      {"layer", [] { Rec(1).params.layer = 1; }, {2, 3, 1}},
      {"depth", [] { Rec(1).params.depth = 1; }, {2, 3, 1}},
      {"level", [] { Gameexe.tables.objectSettings[1].level = 1; }, {2, 3, 1}},
      {"sorting", [] { Gameexe.tables.objectSettings[2].dispSort = 0; }, {1, 3, 2}},
      {"position", [] { Work(1).baseY = 50; }, {2, 3, 1}},
      {"hidden", [] { Work(2).disp.alpha = 0; }, {1, 3}},
      {"emptied", [] { Rec(2).type = kObjNone; }, {1, 3}},
      {"added", [] { Shown(0, 0, 2, 0, 0, 0, 10); }, {1, 2, 3, 0}},
      {"quarter view",
       [] {
         Rec(3).params.qView = 1;
         Work(3).baseX = 100;
         Work(3).baseY = -20;
       },
       {3, 1, 2}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < kCount; ++i) InitObjRecordAndWork(&Rec(i), &Work(i));
    // Sorted by place on the screen, every key equal: by number.
    for (int i = 1; i <= 3; ++i) Shown(i, 0, 2);
    ASSERT_EQ(Order(), (std::vector<int>{1, 2, 3})) << c.change;
    c.apply();
    EXPECT_EQ(Order(), c.order) << c.change;
  }
}

TEST_F(ObjSortTest, ChildrenFollowTheParentsDispSort) {
  ObjChildTable table{};
  MemAlloc(table.block, 3 * sizeof(ObjChildRecord), "CHILD");
  table.count = 3;
  ObjChildRecord* c = ObjChildren(table);
  const int orders[3] = {9, 1, 5};
  for (int i = 0; i < 3; ++i) {
    c[i].record.type = kObjFilter;
    c[i].record.params.order = orders[i];
    c[i].disp.show = 1;
    c[i].disp.alpha = 255;
  }
  ObjectSettings parent{};
  parent.dispSort = 1;
  BuildObjChildDispOrder(table, parent);
  ASSERT_EQ(ObjChildDispOrder.count, 3);
  EXPECT_EQ(ObjChildDispOrder.order[0], 1);
  EXPECT_EQ(ObjChildDispOrder.order[1], 2);
  EXPECT_EQ(ObjChildDispOrder.order[2], 0);
  parent.dispSort = 0;  // by index, whatever the children's keys
  BuildObjChildDispOrder(table, parent);
  EXPECT_EQ(ObjChildDispOrder.order[0], 0);
  EXPECT_EQ(ObjChildDispOrder.order[2], 2);
  MemFree(table.block);
}

}  // namespace
}  // namespace sf
