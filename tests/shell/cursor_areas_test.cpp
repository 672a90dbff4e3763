/*
 * Checks the maps that divide the screen into cursor areas, from loading a file to the area found
 * under the mouse. At asks the map directly, while AreaUnderMouse moves the game cursor and runs
 * the frame step, which also obeys the enable switch and the hover state. The tests set
 * LiveStateBlock and Hover between calls, since both ways of asking share that state. A special
 * call puts the game's map aside, so there may be two maps to free at the end.
 */
#include "shell/cursor_areas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "platform/input.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"
#include "support/cursor_area_writer.h"
#include "support/game_folder.h"

namespace sf {
namespace {

// A 640 x 480 screen in 320 x 240 cells: area 7 in the last cell, area 2 in the first, whose
// cursor is 70 (no such cursor), area 7's cursor 5.
test::CursorAreaSpec ScreenMap() {
  // 640 / 320 and 480 / 240 make each cell 2 x 2 pixels: (639, 479) falls in cell (319, 239), the
  // last one, and (1, 1) in the first, while (2, 1) is already in the next cell, area 0.
  test::CursorAreaSpec spec{320, 240, {}, std::vector<uint8_t>(320 * 240, 0)};
  // Areas without a cursor of their own hold 0xFF, and the query hands that value back as it is.
  spec.cursors.assign(256, 0xFF);
  spec.cursors[2] = 70;
  spec.cursors[7] = 5;
  spec.cells.front() = 2;
  spec.cells.back() = 7;
  return spec;
}

class CursorAreasTest : public test::ShellTest {
 protected:
  CursorAreasTest() {
    DebugMsgRingInit();
    game_.UseAsDataFolder();
    game_.AddFile("ADR/screen.ard", test::CursorAreaFile(ScreenMap()));
    game_.AddFile("ADR/packed.ard", test::CursorAreaFile(ScreenMap(), true));
    InitCursorAreas();
    LiveStateBlock.cursorAreaEnabled = 0;
    // The picture at 1:1 filling the client area, the system cursor over it.
    TakeClientSize(640, 480);
    TakeWindowLayout(1, 0);
    ChoosePictureFit(0, 100, 100, 0, 0);
    PlacePicture();
    platform::SetCursorPosition(10, 10);
    Hover = {};
  }
  // Frees the kept map too, so that a test ending between SaveCursorAreaForCall and
  // RestoreCursorAreaAfterCall leaves nothing behind.
  ~CursorAreasTest() override {
    FreeCursorArea();
    FreeKeptCursorArea();
    Hover = {};
    DebugMsgRingFree();
  }

  // Returns the area first and the cursor second. Both are -3 without a map and -1 for a point
  // outside the screen.
  static std::pair<int, int> At(int x, int y) {
    int area = 0;
    int cursor = 0;
    GetCursorAreaAt(x, y, &area, &cursor);
    return {area, cursor};
  }

  // Gives the area after one frame step, or a negative code: -3 for no map, -2 for a map switched
  // off, -1 when the mouse is outside or something else has the hover.
  static int AreaUnderMouse(int x, int y) {
    PlaceGameCursor(x, y);
    UpdateCursorArea();
    return CursorAreaAtMouse;
  }

  test::GameFolder game_;
};

TEST_F(CursorAreasTest, AMapCoversTheScreenInTwoByTwoCells) {
  EXPECT_EQ(At(639, 479), std::make_pair(-3, -3));  // no map
  // The second name shows that an extension in the name does not matter: "packed.txt" loads
  // packed.ard, and the state block still keeps the name as it was given.
  for (const char* name : {"screen", "packed.txt"}) {
    SCOPED_TRACE(name);
    LoadCursorArea(name);
    ASSERT_NE(CursorAreaMap.block.data, nullptr);
    EXPECT_STREQ(LiveStateBlock.cursorAreaMapName, name);
    EXPECT_EQ(LiveStateBlock.cursorAreaEnabled, 1);
    EXPECT_EQ(At(639, 479), std::make_pair(7, 5));
    EXPECT_EQ(At(638, 478), std::make_pair(7, 5));
    // The query returns 70 although no such cursor exists; it does not check the number.
    EXPECT_EQ(At(1, 1), std::make_pair(2, 70));
    EXPECT_EQ(At(2, 1), std::make_pair(0, 0xFF));
    EXPECT_EQ(At(640, 100), std::make_pair(-1, -1));
    EXPECT_EQ(At(-1, 0), std::make_pair(-1, -1));
    FreeCursorArea();
    EXPECT_EQ(LiveStateBlock.cursorAreaMapName[0], '\0');
  }
}

TEST_F(CursorAreasTest, TheFrameStepFollowsTheSwitchAndTheHover) {
  EXPECT_EQ(AreaUnderMouse(639, 479), -3);
  LoadCursorArea("screen");
  EXPECT_EQ(AreaUnderMouse(639, 479), 7);
  EXPECT_EQ(Hover.kind, kHoverCursorArea);
  EXPECT_EQ(CursorAreaMap.cursor, -1);  // cursor 5 is not loaded: the default cursor
  LiveStateBlock.cursorAreaEnabled = 0;
  // The step before left the hover on the cursor area, so it is cleared to start this one afresh.
  Hover = {};
  EXPECT_EQ(AreaUnderMouse(639, 479), -2);
  EXPECT_EQ(At(639, 479).first, 7);  // the query still reads a switched-off map
  LiveStateBlock.cursorAreaEnabled = 1;
  Hover = {kHoverSysBtn, 1, -1};  // a message-window button has the mouse
  EXPECT_EQ(AreaUnderMouse(639, 479), -1);
  Hover = {};
  EXPECT_EQ(AreaUnderMouse(640, 479), -1);
  EXPECT_EQ(Hover.kind, kHoverNone);
}

TEST_F(CursorAreasTest, MissingShortAndEmptyMapsLeaveNoMapButSwitchOn) {
  test::CursorAreaSpec shortMap = ScreenMap();
  std::vector<uint8_t> image = test::CursorAreaImage(shortMap);
  // One byte less than the full image is enough for the map to be refused.
  image.resize(image.size() - 1);
  game_.AddFile("ADR/short.ard", test::PackCursorAreaImage(image, false));
  game_.AddFile("ADR/empty.ard", test::CursorAreaFile({0, 240, {}, {}}));
  DebugModeFlag = 1;
  for (const char* name : {"gone", "short", "empty"}) {
    SCOPED_TRACE(name);
    // Switched off before each load, so that the 1 seen afterwards comes from this load, even
    // though it found no usable map.
    LiveStateBlock.cursorAreaEnabled = 0;
    LoadCursorArea(name);
    EXPECT_EQ(CursorAreaMap.block.handle, 0u);
    EXPECT_EQ(LiveStateBlock.cursorAreaMapName[0], '\0');
    EXPECT_EQ(LiveStateBlock.cursorAreaEnabled, 1);
    EXPECT_EQ(At(0, 0).first, -3);
  }
  DebugModeFlag = 0;
}

TEST_F(CursorAreasTest, ASpecialCallKeepsTheGamesMapAside) {
  // All four cells hold 9, so the area read at (0, 0) does not depend on the size of a cell.
  game_.AddFile("ADR/menu.ard", test::CursorAreaFile({2, 2, {}, {9, 9, 9, 9}}));
  LoadCursorArea("screen");
  LiveStateBlock.cursorAreaEnabled = 0;
  // Besides the map, this puts aside the name and the switch. The switch is 0 here, and loading
  // "menu" turns it on, so the 0 at the end shows that the saved value was put back.
  SaveCursorAreaForCall();
  EXPECT_EQ(At(0, 0).first, -3);
  EXPECT_EQ(LiveStateBlock.cursorAreaMapName[0], '\0');
  LoadCursorArea("menu");  // the call's own map, freed at the return
  EXPECT_EQ(At(0, 0).first, 9);
  RestoreCursorAreaAfterCall();
  EXPECT_EQ(At(0, 0).first, 2);
  EXPECT_STREQ(LiveStateBlock.cursorAreaMapName, "screen");
  EXPECT_EQ(LiveStateBlock.cursorAreaEnabled, 0);
}

}  // namespace
}  // namespace sf
