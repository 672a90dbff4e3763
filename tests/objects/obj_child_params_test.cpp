/*
 * Checks the setters and getters of child objects: positions, colours, buttons, texts, styles and
 * pattern sizes. Object 1 is a parent with five children, 0 to 4, and debug mode is on so that bad
 * child numbers produce message boxes that can be counted. Timed setters are judged by the motions
 * they leave in the child's own queue, and getters by the values they write on success or failure.
 */
#include "objects/children/obj_child_params.h"

#include <gtest/gtest.h>

#include "base/debug_mode.h"
#include "base/str_block.h"
#include "objects/children/obj_children.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "platform/headless/headless.h"

namespace sf {
namespace {

class ObjChildParamsTest : public test::ObjFileTest {
 protected:
  void SetUp() override {
    ObjFileTest::SetUp();
    ObjChildReports = kObjChildReportsAtStart;
    AddImage("a");
    LoadObjFile(1, 0, kObjParent, "a", -1, nullptr, nullptr, 0);
    SetObjChildCount(1, 0, 5);
    DebugModeFlag = 1;
  }
  void TearDown() override {
    ObjChildReports = kObjChildReportsAtStart;
    ObjFileTest::TearDown();
  }
  static ObjChildRecord& Child(int c) { return ObjChildren(Work(1).children)[c]; }
  // A slot counts as queued when its length is not zero.
  static int Queued(const ObjectRecord& r) {
    int n = 0;
    for (const ObjMotion& m : r.motions) n += m.length != 0;
    return n;
  }
  static size_t Boxes() { return platform::headless::MessageBoxes().size(); }
};

TEST_F(ObjChildParamsTest, BadChildrenAreReportedWhereObjectsAreSilent) {
  // Object 2 has no children, so this is reported and nothing lands in the object's own queue. The
  // plain object call below gets a bad number as well, yet the box count stays at 1.
  ObjChildSetPos(2, 0, 0, 10, 20, 500, 0, 0);
  EXPECT_EQ(Boxes(), 1u);
  EXPECT_EQ(Queued(Rec(2)), 0);
  ObjSetPos(99, 0, 10, 20, 500, 0, 0);
  EXPECT_EQ(Boxes(), 1u);
  // Getters write their failure values first.
  int v[4] = {7, 7, 7, 7};
  ObjChildGetScale(1, 0, 5, &v[0], &v[1]);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(Boxes(), 2u);
  ObjChildGetDispRect(1, 0, 9, &v[0], &v[1], &v[2], &v[3]);
  for (int x : v) EXPECT_EQ(x, kDispRectNone);
  // Side 1 of the object has no children. The area getter fails with -1, unlike the rectangle
  // getter, which uses kDispRectNone.
  ObjChildGetDispArea(1, 1, 0, &v[0], &v[1], &v[2], &v[3]);
  for (int x : v) EXPECT_EQ(x, -1);
  int set = 4;
  int pattern = 4;
  // On failure only the pattern is overwritten; the set keeps the caller's 4.
  ObjChildGetGanPat(1, 0, 7, &set, &pattern);
  EXPECT_EQ(pattern, -1);
  EXPECT_EQ(set, 4);
  MemBlock text;
  EXPECT_EQ(ObjChildGetText(1, 0, 7, &text), 0);
  EXPECT_EQ(text.handle, 0u);
  EXPECT_EQ(ObjChildGetType(1, 0, 7), 0);
  EXPECT_EQ(GetObjChildBtnNo(1, 7), -1);
}

TEST_F(ObjChildParamsTest, RangesAreOrderedOrReportedOnce) {
  ObjChildSetPosRange(1, 0, 3, 1, 40, 50, 0, 0, 0);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(Child(c).record.params.posX, c >= 1 && c <= 3 ? 40 : 0) << c;
  }
  // Child 5 is past the last child, so not even child 2 is changed.
  ObjChildSetTrRange(1, 0, 2, 5, 100, 0, 0, 0);
  EXPECT_EQ(Child(2).record.params.tr, 255);
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_EQ(ObjChildReports.errorCount, 1);
  // The range is ordered to 2 to 4 first and numbering then starts at 10 on the lowest child,
  // giving 10, 11 and 12, which is 8 + c.
  ObjChildSetButtonRange(1, 0, 4, 2, 1, -1, 0, 10);
  EXPECT_EQ(Child(1).record.button.btnNo, -1);
  for (int c = 2; c <= 4; ++c) EXPECT_EQ(GetObjChildBtnNo(1, c), 8 + c);
}

TEST_F(ObjChildParamsTest, TimedSetsQueueOnTheChildsOwnQueue) {
  // A RepTr slot outside 0..7 changes nothing and reports nothing.
  ObjChildSetRepTr(1, 0, 0, 8, 10, 100, 0, 0);
  EXPECT_EQ(Queued(Child(0).record), 0);
  EXPECT_EQ(ObjChildReports.errorCount, 0);
  // The stored colour again: no motion.
  ObjChildSetCol(1, 0, 0, 0, 0, 0, 0, 300, 0, 0);
  EXPECT_EQ(Queued(Child(0).record), 0);
  ObjChildSetCol(1, 0, 0, 10, 0, 0, 0, 300, 0, 0);
  EXPECT_EQ(Queued(Child(0).record), 1);
  // PosX replaces an earlier Pos motion, and its y delta goes.
  ObjChildSetPos(1, 0, 1, 100, 100, 500, 0, 0);
  // The parameters hold the target as soon as a timed set is made. Dropping the y delta therefore
  // leaves y at 100 with no movement.
  ObjChildSetPosX(1, 0, 1, 50, 500, 0, 0);
  const ObjectRecord& r = Child(1).record;
  ASSERT_EQ(Queued(r), 1);
  EXPECT_EQ(r.motions[0].id, kMotionPos);
  EXPECT_EQ(r.motions[0].delta[0], 50);
  EXPECT_EQ(r.motions[0].delta[1], 0);
  EXPECT_EQ(r.params.posY, 100);
  EXPECT_EQ(Queued(Rec(1)), 0);  // the parent's queue is not touched
}

TEST_F(ObjChildParamsTest, TextsStylesAndPatternQueries) {
  CreateObjChildOfType(1, 0, 0, kObjText);
  ObjChildSetText(1, 0, 0, "hello");
  MemBlock copy;
  // The caller gets its own block, tagged differently from the stored text, and has to free it.
  ASSERT_EQ(ObjChildGetText(1, 0, 0, &copy), 1);
  EXPECT_STREQ(copy.As<const char>(), "hello");
  char tag[32];
  MemGetTag(copy.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "objmojiget");
  MemFree(copy);
  MemGetTag(Child(0).text.text.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "objmoji09");

  // A changed style lays the text out anew; the same style keeps the layout.
  ObjChildRecord& c = Child(0);
  MemAlloc(c.text.laidOut, 16, "ObjectStrMem");
  // These values equal the style the child already has, so the planted layout survives.
  ObjChildSetTextStyle(1, 0, 0, 16, 0, 0, 0, 0, 255, 0);
  EXPECT_NE(c.text.laidOut.handle, 0u);
  // Out of range values are not all treated alike: 99 is limited to 64, 300 falls back to 0, -5
  // becomes -1 and 7 becomes 0.
  ObjChildSetTextStyle(1, 0, 0, 99, 0, 0, 0, 300, -5, 7);
  EXPECT_EQ(c.text.laidOut.handle, 0u);
  int style[7];
  ObjChildGetTextStyle(1, 0, 0, style);
  EXPECT_EQ(style[0], 64);
  EXPECT_EQ(style[4], 0);
  EXPECT_EQ(style[5], -1);
  EXPECT_EQ(style[6], 0);

  int w = 9;
  int h = 9;
  // A text child has no pattern, so both sizes are overwritten with 0.
  ObjChildGetPatSize(1, 0, 0, -1, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  LoadObjChildFile(1, 0, 1, 0, "a", -1, nullptr, nullptr);
  ObjChildGetPatSize(1, 0, 1, -1, &w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  MemBlock name;
  ObjChildGetFileName(1, 0, 1, &name);
  EXPECT_STREQ(name.As<const char>(), "a");
  MemGetTag(name.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "objchild_get_filename");
  MemFree(name);
  EXPECT_EQ(ObjChildGetType(1, 0, 1), kObjImage);
}

}  // namespace
}  // namespace sf
