// The scenario's text input boxes over recorded headless fields: the fit into the screen and the
// scaling to the picture, Tab, Enter and the focus markers, the input method, and the boxes kept
// through a save point and a load and through a change of the picture's size.
#include "sysmenu/edit_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "platform/video_backend.h"
#include "support/headless_session.h"
#include "sysmenu/sysmenu_hooks.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {
namespace {

// Where the test puts the picture in the client area.
platform::Rect picture;

void PictureOfTest(int* x, int* y, int* width, int* height) {
  *x = picture.x;
  *y = picture.y;
  *width = picture.width;
  *height = picture.height;
}

const platform::TextFieldRecord* Field(int box) {
  for (const auto& field : platform::TextFields()) {
    if (field.id == kEditBoxControlBase + box) return &field;
  }
  return nullptr;
}

void Create(int box, int x, int y, int width, int height, int font = 16) {
  EditBoxCreate(box, x, y, width, height, font, 0, 0, 0, 255, 255, 255);
}

class EditBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    picture = {0, 0, 640, 480};
    SysMenuShell.pictureRect = PictureOfTest;
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    platform::ResetInputState();
    EditBoxInitAll();
  }
  void TearDown() override {
    EditBoxDestroyAll();
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    SysMenuShell.pictureRect = nullptr;
    Gameexe.early = {};
    platform::ResetInputState();
  }

  void Key(int vk, bool repeat = false) {
    platform::headless::PushEvent(platform::KeyEvent(true, vk, repeat));
    session_.NextPoll();
  }

  test::HeadlessSession session_;
};

TEST_F(EditBoxTest, TheRectangleIsFittedIntoTheScreenAndScaledToThePicture) {
  struct Case {
    const char* what;
    int x, y, width, height, font;
    platform::Rect picture;
    platform::Rect expected;
    int fontHeight;
  };
  const Case cases[] = {
      {"left of the screen", -10, 5, 100, 20, 16, {0, 0, 640, 480}, {0, 5, 100, 20}, 16},
      {"past the right edge", 600, 5, 100, 20, 16, {0, 0, 640, 480}, {540, 5, 100, 20}, 16},
      {"past the bottom", 0, 470, 50, 20, 16, {0, 0, 640, 480}, {0, 460, 50, 20}, 16},
      {"font above height - 2", 0, 0, 100, 20, 30, {0, 0, 640, 480}, {0, 0, 100, 20}, 18},
      {"3 high on a half-size window", 10, 10, 100, 3, 1, {0, 0, 320, 240}, {5, 5, 50, 6}, 4},
      {"letterboxed", 100, 40, 200, 40, 20, {80, 60, 480, 360}, {155, 90, 150, 30}, 15},
      {"near the int limit", 2147483000, 0, 1000, 20, 16, {0, 0, 640, 480}, {0, 0, 640, 20}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture = c.picture;
    Create(0, c.x, c.y, c.width, c.height, c.font);
    const platform::TextFieldRecord* field = Field(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->spec.rect, c.expected);
    EXPECT_EQ(EditBoxWindows[0].fontHeight, c.fontHeight);
    // The record keeps what the scenario gave.
    EXPECT_EQ(LiveStateBlock.editBoxSettings[0].x, c.x);
    EXPECT_EQ(LiveStateBlock.editBoxSettings[0].fontSize, c.font);
  }
  // Below 8 the drawn font is 8; a negative size makes no box, and the old one is gone.
  EXPECT_EQ(Field(0)->spec.fontPixels, 16);
  Create(0, 0, 0, 100, 3);
  EXPECT_EQ(Field(0)->spec.fontPixels, 8);
  Create(0, 0, 0, -1, 20);
  EXPECT_EQ(Field(0), nullptr);
  EXPECT_EQ(IsAnyEditBoxOpen(), 0);
  EXPECT_FALSE(platform::InputMethodOpen());
}

TEST_F(EditBoxTest, TabCyclesOverTheBoxesInUseAndEnterIsMarkedOncePerPress) {
  Create(0, 0, 0, 100, 20);
  Key(platform::kVkTab);  // nothing has the focus: the game's key
  EditBoxSetFocus(0);
  EXPECT_EQ(EditBoxHasFocus(), 1);
  EXPECT_TRUE(platform::InputMethodOpen());
  // Tab on the only box keeps the focus there.
  Key(platform::kVkTab);
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase);

  Create(1, 0, 30, 100, 20);
  Create(3, 0, 60, 100, 20);
  ResetEditBoxEventMarkers();
  Key(platform::kVkTab);
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 1);
  EXPECT_EQ(EditBoxMarkers.focusLost, 0);
  EXPECT_EQ(EditBoxMarkers.focusGained, 1);
  Key(platform::kVkTab);  // box 2 is not in use
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 3);
  Key(platform::kVkTab);
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase);
  platform::headless::PushEvent(platform::KeyEvent(true, platform::kVkShift));
  Key(platform::kVkTab);
  platform::headless::PushEvent(platform::KeyEvent(false, platform::kVkShift));
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 3);
  EXPECT_EQ(EditBoxMarkers.focusLost, 0);
  EXPECT_EQ(EditBoxMarkers.focusGained, 3);
  // Focus moving between boxes keeps the input method open.
  EXPECT_TRUE(platform::InputMethodOpen());

  Key(platform::kVkReturn);
  EXPECT_EQ(EditBoxMarkers.enter, 3);
  ResetEditBoxEventMarkers();
  Key(platform::kVkReturn, true);
  Key(platform::kVkEscape, true);
  EXPECT_EQ(EditBoxMarkers.enter, -1);
  EXPECT_EQ(EditBoxMarkers.escape, -1);
  Key(platform::kVkEscape);
  EXPECT_EQ(EditBoxMarkers.escape, 3);

  // A right-button press gives a box the focus.
  session_.Script("1 click right 10 35\n");
  session_.NextPoll();
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 1);
  // Destroying the last boxes closes the input method.
  EditBoxDestroy(1, 1);
  EXPECT_TRUE(platform::InputMethodOpen());
  EditBoxDestroyAll();
  EXPECT_FALSE(platform::InputMethodOpen());
  EXPECT_EQ(EditBoxHasFocus(), 0);
}

TEST_F(EditBoxTest, TextsAreBoundedAndReadOnCharacterBoundaries) {
  Create(2, 0, 0, 100, 20);
  const std::string long300(300, 'x');
  EditBoxSetText(2, long300.c_str());
  char text[kEditBoxTextSize] = "old";
  EditBoxGetText(2, text, sizeof text);
  EXPECT_EQ(std::strlen(text), 256u);
  // "テスト" into 6 bytes: two characters, never a lone lead byte.
  EditBoxSetText(2, platform::Utf8ToSjis("テスト").c_str());
  char small[6];
  EditBoxGetText(2, small, sizeof small);
  EXPECT_EQ(std::string(small), platform::Utf8ToSjis("テス"));
  EditBoxSetText(2, nullptr);
  EditBoxGetText(2, text, sizeof text);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "old");
  EditBoxGetText(5, text, sizeof text);  // not in use
  EXPECT_STREQ(text, "");
}

TEST_F(EditBoxTest, ASavePointAndALoadBringBackTheTextsAndTheFocus) {
  Create(0, 0, 0, 100, 20);
  Create(2, 0, 40, 100, 20);
  EditBoxSetText(0, "first");
  EditBoxSetText(2, "second");
  EditBoxSetFocus(2);
  EditBoxStoreTexts();
  EXPECT_EQ(LiveStateBlock.focusedEditBox, 2);
  EditBoxSettings saved[kEditBoxCount];
  std::memcpy(saved, LiveStateBlock.editBoxSettings, sizeof saved);
  const int savedFocus = LiveStateBlock.focusedEditBox;

  // Typed after the save point: lost by the load.
  EditBoxSetText(2, "changed");
  EditBoxDestroyAll();
  EXPECT_TRUE(platform::TextFields().empty());
  std::memcpy(LiveStateBlock.editBoxSettings, saved, sizeof saved);
  LiveStateBlock.focusedEditBox = savedFocus;
  EditBoxRecreateAll();
  ASSERT_NE(Field(2), nullptr);
  EXPECT_EQ(Field(0)->textSjis, "first");
  EXPECT_EQ(Field(2)->textSjis, "second");
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 2);

  // A damaged block: the focus outside the boxes, a text without its terminator, a negative
  // width.
  std::memset(saved[0].text, 'y', kEditBoxTextSize);
  saved[2].width = -5;
  EditBoxDestroyAll();
  std::memcpy(LiveStateBlock.editBoxSettings, saved, sizeof saved);
  LiveStateBlock.focusedEditBox = 99;
  EditBoxRecreateAll();
  ASSERT_NE(Field(0), nullptr);
  EXPECT_EQ(Field(0)->textSjis, std::string(256, 'y'));
  EXPECT_EQ(Field(2), nullptr);
  EXPECT_EQ(LiveStateBlock.editBoxSettings[2].inUse, 0);
  EXPECT_EQ(platform::FocusedTextField(), 0);
}

TEST_F(EditBoxTest, APictureSizeChangeKeepsEveryTextAndTheFocus) {
  Create(0, 0, 0, 100, 20);
  Create(1, 320, 240, 100, 20);
  EditBoxSetText(0, "zero");
  EditBoxSetText(1, "one");
  EditBoxSetFocus(1);
  picture = {0, 0, 1280, 960};
  EditBoxRecreateKeepText();
  ASSERT_NE(Field(1), nullptr);
  EXPECT_EQ(Field(1)->spec.rect, (platform::Rect{640, 480, 200, 40}));
  EXPECT_EQ(Field(0)->textSjis, "zero");
  EXPECT_EQ(Field(1)->textSjis, "one");
  EXPECT_EQ(platform::FocusedTextField(), kEditBoxControlBase + 1);
  // The edges of a box count as over it.
  session_.Script("1 move 839 519\n2 move 840 519\n");
  session_.NextPoll();
  EXPECT_EQ(EditBoxIsCursorOver(), 1);
  session_.NextPoll();
  EXPECT_EQ(EditBoxIsCursorOver(), 0);
}

}  // namespace
}  // namespace sf
