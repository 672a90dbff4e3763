// The objects' debug overlays over a composed frame and over a plain surface, and the name of the
// first object image that names a save thumbnail.
#include "objects/obj_debug_overlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/image_banks.h"
#include "objects/obj_loading.h"
#include "objects/obj_test_fixture.h"
#include "render/render_fixture.h"
#include "render/render_frame.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr uint32_t kGround = 0xFF406080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;  // B, G, R, A from the low byte

// The selection the debugger reports.
int SelectedObject = -1;
// These live outside the fixture because the hook installed in SetUp is a lambda without captures
// and can't reach members. A test sets them before the draw that reads them.
int SelectedChild = -1;

// Calls the marking functions straight onto a small surface, with no frame composed. The surface
// starts in one flat colour, so any pixel that differs from kGround was put there by a mark.
class DebugOverlayTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::EnsureBlendTables();
    // Taking the request also clears it, so one left over from earlier drawing can't be counted as
    // this test's.
    TakeDebugObjOverlayRequest();
    surface_.assign(kWidth * kHeight, kGround);
    DrawSurface = {surface_.data(), kWidth, kHeight};
    // The clip's corners are inclusive, hence the minus one; a right edge of kWidth would let a
    // draw run into the next row.
    DrawClip = {0, 0, kWidth - 1, kHeight - 1};
    SelectedObject = SelectedChild = -1;
    ObjEngine.debugSelection = [](int* object, int* child) {
      *object = SelectedObject;
      *child = SelectedChild;
      return 1;
    };
  }
  void TearDown() override {
    // The surface pointer is dropped before the fixture's vector is destroyed, so the global
    // doesn't keep pointing at freed pixels.
    DrawSurface = {};
    TakeDebugObjOverlayRequest();
    ObjTest::TearDown();
  }

  // Both corners belong to the rectangle: 10, 20, 30, 20 is one row of 21 pixels, not an empty
  // area.
  static void SetRect(int32_t (&rect)[4], int x1, int y1, int x2, int y2) {
    rect[0] = x1;
    rect[1] = y1;
    rect[2] = x2;
    rect[3] = y2;
  }
  uint32_t At(int x, int y) const { return surface_[y * kWidth + x]; }
  // The rows of the surface that differ from the ground.
  std::vector<int> ChangedRows() const {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (At(x, y) != kGround) {
          rows.push_back(y);
          // One differing pixel settles the row. Without leaving here, a row would be listed once
          // for each marked pixel and the comparison with {20} would fail.
          break;
        }
      }
    }
    return rows;
  }

  std::vector<uint32_t> surface_;
};

// The objects cleared without dropping references on the slots the test named by hand.
void ClearObjsKeepingSlots() {
  // The tests write slot numbers straight into the work records without loading an image, so no
  // reference was taken for them. Each slot, bust part and child slot is set to -1 before
  // ClearAllObjs, which then finds nothing to release.
  for (int i = 0; i < ObjCount(); ++i) {
    ObjectWork& work = *GetObjWork(i, 0);
    work.imageSlot = -1;
    for (int32_t& part : work.bustPartImages) part = -1;
    ObjChildRecord* children = ObjChildren(work.children);
    for (int c = 0; children && c < work.children.count; ++c) children[c].imageSlot = -1;
  }
  ClearAllObjs(1);
  InitObjSide(0);
}

// Object `object` of the type over image slot `slot`.
void SetImage(int object, ObjType type, int slot) {
  // Only the type and the number are stored; nothing is loaded and no reference is counted. A test
  // that uses this has to clear up through ClearObjsKeepingSlots.
  GetObjRecord(object, 0)->type = type;
  GetObjWork(object, 0)->imageSlot = slot;
}

TEST_F(DebugOverlayTest, AButtonOfOneRowIsMarkedOnThatRowOnly) {
  Rec(2).type = kObjImage;
  // An action of 0 already makes the object a button, so a check for non-zero would miss it.
  Rec(2).button.act = 0;
  SetRect(Work(2).hitRect, 10, 20, 30, 20);
  DrawButtonDebugRects();
  EXPECT_EQ(ChangedRows(), std::vector<int>{20});
  EXPECT_EQ(At(10, 20), kWhite);
  EXPECT_EQ(At(30, 20), kWhite);
  EXPECT_EQ(At(31, 20), kGround);
  EXPECT_EQ(TakeDebugObjOverlayRequest(), 1);
  // The first take consumed the request, so a second one without a draw in between finds none.
  EXPECT_EQ(TakeDebugObjOverlayRequest(), 0);
}

TEST_F(DebugOverlayTest, AnEmptyShownRectangleIsNotFramedWhileTheButtonsHitRectangleIs) {
  Rec(1).type = kObjImage;
  Rec(1).button.act = 3;
  // Only the x corners are swapped; y 10 to 40 is a valid range, so one reversed axis is enough to
  // make the rectangle empty.
  SetRect(Work(1).shownRect, 30, 10, 20, 40);  // x2 < x1
  SetRect(Work(1).hitRect, 10, 10, 40, 40);
  DrawShownDebugRects();
  EXPECT_TRUE(ChangedRows().empty());
  EXPECT_EQ(TakeDebugObjOverlayRequest(), 0);
  DrawButtonDebugRects();
  EXPECT_EQ(At(10, 10), kWhite);
  // Inverting 0xFF406080 gives 0x00BF9F7F, and the OR restores full alpha: 0xFFBF9F7F. The point
  // lies near the middle of 10..40, well away from the white ring.
  EXPECT_EQ(At(25, 25), ~kGround | 0xFF000000u);  // inverted inside the rings
  EXPECT_EQ(TakeDebugObjOverlayRequest(), 1);
}

// Parent 4 with two image children 10 pixels apart; object 0 an image of its own.
TEST_F(DebugOverlayTest, TheSelectionMarksTheChildTheParentOrNothing) {
  Rec(0).type = kObjImage;
  SetRect(Work(0).shownRect, 40, 40, 60, 50);
  Rec(4).type = kObjParent;
  // The child list has to exist before its pointer is fetched below.
  SetObjChildCount(4, 0, 2);
  ObjChildRecord* children = ObjChildren(Work(4).children);
  ASSERT_NE(children, nullptr);
  for (int c = 0; c < 2; ++c) {
    children[c].record.type = kObjImage;
    // Child 0 covers x 2..12 and child 1 covers x 22..32, so the corner probes at (2, 2) and (22,
    // 2) each belong to one child alone.
    SetRect(children[c].shownRect, 2 + c * 20, 2, 12 + c * 20, 12);
  }
  struct Case {
    int object, child;
    bool child0, child1, object0;
  };
  const Case cases[] = {
      {4, 1, false, true, false},    {4, 0, true, false, false},
      {4, 5, true, true, false},   // a child past the count marks all the parent's children
      {0, 7, false, false, true},  // an image object has no children: itself
      {99, -1, false, false, false}, {-1, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.object) + ", " + std::to_string(c.child));
    // The size is the same as in SetUp, so the vector keeps its buffer and DrawSurface still
    // points at it. Repainting removes the marks of the previous case.
    surface_.assign(kWidth * kHeight, kGround);
    SelectedObject = c.object;
    SelectedChild = c.child;
    DrawSelectedObjDebugRect();
    EXPECT_EQ(At(2, 2) == kBlue, c.child0);
    EXPECT_EQ(At(22, 2) == kBlue, c.child1);
    EXPECT_EQ(At(40, 40) == kBlue, c.object0);
    // The conditional binds more loosely than ||, so this reads as (child0 || child1 || object0) ?
    // 1 : 0: a request is expected exactly when something was marked.
    EXPECT_EQ(TakeDebugObjOverlayRequest(), c.child0 || c.child1 || c.object0 ? 1 : 0);
  }
}

TEST_F(DebugOverlayTest, TheFirstObjectImageName) {
  // Static storage lets the captureless lambda use the table, and keeps the returned c_str
  // pointers valid after the lookup returns. EYE and LONE are left out on purpose of the pairs, so
  // looking them up gives null.
  static const std::map<std::string, std::string> table = {{"PIC", "SM_PIC"}, {"KID", "SM_KID"}};
  ObjEngine.lookupThumbnailName = [](const char* name) -> const char* {
    const auto found = table.find(name);
    return found != table.end() ? found->second.c_str() : nullptr;
  };
  const char* names[] = {"PIC", "KID", "EYE", "LONE"};
  // Slots 10 to 13 become PIC, KID, EYE and LONE. Only the name field is filled in, as the cases
  // need no pixels.
  for (int i = 0; i < 4; ++i) std::strcpy(G00FsTable[10 + i].name, names[i]);
  struct Case {
    const char* what;
    void (*build)();
    const char* expected;
  };
  const Case cases[] = {
      {"a text object, then an image",
       [] {
         SetImage(0, kObjText, -1);
         SetImage(1, kObjImage, 10);
       },
       "SM_PIC"},
      {"the first image answers even without a pair",
       [] {
         // Slot 13 is LONE, which has no pair. The search must stop there with null and not go on
         // to PIC in object 1.
         SetImage(0, kObjImage, 13);
         SetImage(1, kObjImage, 10);
       },
       nullptr},
      {"a weather object by its image", [] { SetImage(2, kObjWeather, 10); }, "SM_PIC"},
      {"a bust shot by its first part's own name",
       [] {
         SetImage(0, kObjBustShot, -1);
         // The empty part is skipped and slot 12 comes before slot 10. EYE has no pair, so getting
         // "EYE" back shows that the name didn't go through the lookup.
         Work(0).bustPartImages[0] = -1;
         Work(0).bustPartImages[1] = 12;
         Work(0).bustPartImages[2] = 10;
       },
       "EYE"},
      {"a parent without a listed image: its first image child",
       [] {
         // LONE has no pair, so the search moves on to the children. Child 0 names the listed PIC
         // but is a text and is passed over; child 1, an image with KID, gives SM_KID.
         SetImage(0, kObjParent, 13);
         SetObjChildCount(0, 0, 3);
         ObjChildRecord* children = ObjChildren(Work(0).children);
         children[0].record.type = kObjText;
         children[0].imageSlot = 10;
         children[1].record.type = kObjImage;
         children[1].imageSlot = 11;
       },
       "SM_KID"},
      {"a parent with a listed image", [] { SetImage(0, kObjParent, 10); }, "SM_PIC"},
      {"nothing", [] { SetImage(3, kObjText, 10); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjsKeepingSlots();
    c.build();
    const char* name = GetFirstObjImageName();
    if (c.expected == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, c.expected);
    }
  }
  ClearObjsKeepingSlots();
  // The image table is global, so the invented names are removed for the tests that follow.
  for (int i = 0; i < 4; ++i) G00FsTable[10 + i].name[0] = '\0';
}

// The overlays in a composed frame, each under its switch in debug mode.
class DebugOverlayFrameTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::SetUpEngineFrameScreen(kWidth, kHeight);
    ImageBankRecord& bank0 = ImageBank[0];
    for (int y = 0; y < bank0.height; ++y) {
      for (int x = 0; x < bank0.width; ++x) {
        // Red follows x and green follows y, so a misplaced or stale area shows up. At 80 by 60
        // the largest values are 79 * 3 = 237 and 59 * 4 = 236, which stay within their bytes.
        bank0.Pixels()[y * bank0.width + x] =
            0xFF000000u | static_cast<uint32_t>(x * 3) << 16 | static_cast<uint32_t>(y * 4) << 8;
      }
    }
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 12) << 16 | 0x90u);
      }
    }
    folder_.AddFile("G00/card.g00", test::G00Type0File(20, 16, pixels));
    DebugModeFlag = 1;
    TakeDebugObjOverlayRequest();
  }
  void TearDown() override {
    // The switches and the debug flag are globals and would otherwise mark the frames of later
    // tests.
    SystemSave.debugOverlayFlags[5] = SystemSave.debugOverlayFlags[6] = 0;
    DebugModeFlag = 0;
    TakeDebugObjOverlayRequest();
    test::TearDownEngineFrameScreen();
    ObjTest::TearDown();
  }
  // The picture is 20 by 16, so a card at (6, 8) covers x 6..25, y 8..23, and one at (44, 30)
  // covers x 44..63, y 30..45: apart from each other and inside the screen.
  static void Card(int object, int x, int y) {
    LoadObjFile(object, 0, 0, "card", -1, nullptr, nullptr, 0);
    ObjectRecord& r = Rec(object);
    r.params.posX = x;
    r.params.posY = y;
    r.params.disp = 1;
  }
  static std::vector<uint32_t> Frame() {
    RenderFrame();
    LastPresentedBuffer = PresentedBuffer;
    const auto* p = reinterpret_cast<const uint32_t*>(PresentedBuffer);
    // The pixels are copied out, so a later frame can't alter an earlier result. The pointer pair
    // picks the vector's range constructor, and the rows are taken to follow each other without
    // padding.
    return {p, p + kWidth * kHeight};
  }
};

TEST_F(DebugOverlayFrameTest, ButtonAndShownRectanglesOverTheFrame) {
  Card(0, 6, 8);  // a button
  Rec(0).button.act = 0;
  Card(1, 44, 30);  // an image
  // The first frame has to be drawn whole, as it is the reference for the last comparison.
  FullRedrawFlag = 1;
  const std::vector<uint32_t> plain = Frame();
  ASSERT_GE(Work(0).imageSlot, 0);
  EXPECT_EQ(TakeDebugObjOverlayRequest(), 0);  // switches off: nothing drawn

  SystemSave.debugOverlayFlags[5] = SystemSave.debugOverlayFlags[6] = 1;
  const std::vector<uint32_t> marked = Frame();
  EXPECT_TRUE(test::MatchesGoldenPicture("obj_debug_overlays", marked.data(), kWidth, kHeight));

  // The marks ask for a whole redraw, so the next frame without them is clean again although
  // nothing moved.
  SystemSave.debugOverlayFlags[5] = SystemSave.debugOverlayFlags[6] = 0;
  EXPECT_EQ(Frame(), plain);
}

}  // namespace
}  // namespace sf
