// The text fields over the picture on the headless back end: what the script types and presses
// reaches the focused field and its owner, never the game; presses and moves over a field; the
// Shift-JIS rule and the limit on what a field holds.
#include "platform/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/text_encoding.h"
#include "platform/video_backend.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

std::vector<TextFieldEvent> heard;

void Hear(const TextFieldEvent& event) { heard.push_back(event); }

TextFieldSpec Spec(int x, int y, int width, int height, int limit = 0) {
  TextFieldSpec spec;
  spec.rect = {x, y, width, height};
  spec.limit = limit;
  return spec;
}

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    ResetInputState();
    SetTextFieldHandler(Hear);
  }
  void TearDown() override { ResetInputState(); }

  bool GameHeardKey(const std::vector<Event>& events, int vk) {
    for (const Event& e : events) {
      if ((e.type == EventType::kKeyDown || e.type == EventType::kKeyUp) && e.key == vk) {
        return true;
      }
    }
    return false;
  }

  test::HeadlessSession session_;
};

TEST_F(TextFieldTest, TheFocusedFieldTakesTypedTextAndKeysAndItsOwnerHearsTabEnterAndEscape) {
  ASSERT_TRUE(CreateTextField(7, Spec(10, 10, 100, 20)));
  ASSERT_TRUE(CreateTextField(8, Spec(10, 40, 100, 20)));
  // Before any field has the focus the game hears the keys.
  session_.Script("1 key 13");
  EXPECT_TRUE(GameHeardKey(session_.NextPoll(), kVkReturn));
  EXPECT_TRUE(heard.empty());

  session_.Script(
      "2 click left 10 10\n"
      "3 type テスト\n"
      "4 key 0x0D\n"
      "5 keydown 0x10\n"
      "5 key 9\n"
      "5 keyup 0x10\n"
      "6 key 0x1B\n"
      "6 key 8\n");
  session_.NextPoll();
  EXPECT_EQ(FocusedTextField(), 7);
  // The click's move over the field, then its focus.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, TextFieldEventKind::kMouseMove);
  EXPECT_EQ(heard[1].kind, TextFieldEventKind::kFocusGained);
  EXPECT_EQ(heard[1].otherId, 0);
  session_.NextPoll();
  EXPECT_EQ(TextFieldText(7), Utf8ToSjis("テスト"));
  std::vector<Event> game;
  for (int poll = 4; poll <= 6; ++poll) {
    for (const Event& e : session_.NextPoll()) game.push_back(e);
  }
  // Only the modifier reaches the game's key state; the rest is the field's.
  EXPECT_FALSE(GameHeardKey(game, kVkReturn));
  EXPECT_FALSE(GameHeardKey(game, kVkTab));
  EXPECT_FALSE(IsKeyDown(kVkShift));
  std::vector<std::pair<int, bool>> keys;
  for (const TextFieldEvent& e : heard) {
    if (e.kind == TextFieldEventKind::kKeyDown) keys.emplace_back(e.key, e.shift);
  }
  const std::vector<std::pair<int, bool>> expected = {
      {kVkReturn, false}, {kVkTab, true}, {kVkEscape, false}};
  EXPECT_EQ(keys, expected);
  // Back Space took the last two-byte character; Tab and Enter left no character behind.
  EXPECT_EQ(TextFieldText(7), Utf8ToSjis("テス"));
}

TEST_F(TextFieldTest,
       TextIsKeptWithinTheLimitOnCharacterBoundariesAndWithoutUnencodableCharacters) {
  ASSERT_TRUE(CreateTextField(3, Spec(0, 0, 50, 20, 5)));
  FocusTextField(3);
  // The emoji has no Shift-JIS form; "ト" would pass the 5-byte limit after "aテス".
  EXPECT_EQ(TypeIntoFocusedTextField("a😀テスト"), 3);
  EXPECT_EQ(TextFieldText(3), Utf8ToSjis("aテス"));
  SetTextFieldText(3, Utf8ToSjis("abcdテ"));
  EXPECT_EQ(TextFieldText(3), "abcd");
  SetTextFieldText(3, std::string("ab\0cd", 5));
  EXPECT_EQ(TextFieldText(3), "ab");
}

TEST_F(TextFieldTest, PressesOverAFieldAreItsOwnAndMovesAlsoReachTheGame) {
  ASSERT_TRUE(CreateTextField(5, Spec(100, 50, 40, 10)));
  // The edges belong to the field.
  EXPECT_EQ(TextFieldAt({100, 50}), 5);
  EXPECT_EQ(TextFieldAt({139, 59}), 5);
  EXPECT_EQ(TextFieldAt({140, 59}), 0);
  EXPECT_EQ(TextFieldAt({139, 60}), 0);

  session_.Script(
      "1 move 139 59\n"
      "2 down right 120 55\n"
      "3 click left 200 200\n");
  std::vector<Event> first = session_.NextPoll();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, EventType::kMouseMove);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, TextFieldEventKind::kMouseMove);
  heard.clear();
  for (const Event& e : session_.NextPoll()) EXPECT_NE(e.type, EventType::kButtonDown);
  // The right button leaves the focus to the owner.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().kind, TextFieldEventKind::kRightButtonDown);
  EXPECT_EQ(FocusedTextField(), 0);
  // A click outside the field is the game's.
  bool gameClicked = false;
  for (const Event& e : session_.NextPoll()) gameClicked |= e.type == EventType::kButtonDown;
  EXPECT_TRUE(gameClicked);
}

TEST_F(TextFieldTest, FocusMovesAreHeardLossFirstAndADestroyedFieldGivesTheFocusBackSilently) {
  ASSERT_TRUE(CreateTextField(1, Spec(0, 0, 10, 10)));
  ASSERT_TRUE(CreateTextField(2, Spec(0, 20, 10, 10)));
  FocusTextField(1);
  FocusTextField(2);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].kind, TextFieldEventKind::kFocusLost);
  EXPECT_EQ(heard[1].id, 1);
  EXPECT_EQ(heard[1].otherId, 2);
  EXPECT_EQ(heard[2].kind, TextFieldEventKind::kFocusGained);
  EXPECT_EQ(heard[2].otherId, 1);
  DestroyTextField(2);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(FocusedTextField(), 0);
  EXPECT_FALSE(TextFieldExists(2));
  EXPECT_FALSE(CreateTextField(0, Spec(0, 0, 10, 10)));
  EXPECT_FALSE(CreateTextField(4, Spec(0, 0, 0, 10)));
}

TEST_F(TextFieldTest, ATypeLineNeedsItsText) {
  std::vector<headless::ScriptedEvent> events;
  std::string error;
  EXPECT_FALSE(headless::ParseInputScript("3 type   \n", &events, &error));
  EXPECT_TRUE(headless::ParseInputScript("3 type  a b \n", &events, &error)) << error;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, headless::ScriptedKind::kType);
  EXPECT_EQ(events[0].textUtf8, "a b ");
}

}  // namespace
}  // namespace sf::platform
