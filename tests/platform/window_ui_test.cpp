/*
 * Checks the cursor's show count and the message boxes of the headless platform. ShowCursor moves
 * a counter and returns its new value, which decides whether the cursor is seen. Message boxes
 * take queued answers in order, fall back on a default for their kind, and are recorded.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

TEST(CursorCount, CursorShowsWhileTheCountIsZeroOrMore) {
  test::HeadlessSession session;
  EXPECT_TRUE(IsCursorVisible());
  // The count is the value after the step. Two hides need two shows: from -2 the first show gives
  // -1, still hidden, and the second gives 0.
  struct Step {
    bool show;
    int count;
    bool visible;
  } steps[] = {{false, -1, false}, {false, -2, false}, {true, -1, false},
               {true, 0, true},    {true, 1, true},    {false, 0, true}};
  for (const Step& step : steps) {
    EXPECT_EQ(ShowCursor(step.show), step.count);
    EXPECT_EQ(IsCursorVisible(), step.visible) << step.count;
    EXPECT_EQ(headless::Window().cursorVisible, step.visible) << step.count;
  }
}

TEST(CursorCount, ANewWindowStartsAtZero) {
  {
    // This session ends with the count at -1. Had it carried over, the show below would give 0 and
    // not 1.
    test::HeadlessSession session;
    ShowCursor(false);
  }
  test::HeadlessSession session;
  EXPECT_EQ(ShowCursor(true), 1);
}

TEST(HeadlessMessageBox, RecordsEachBoxAndGivesTheScriptedAnswers) {
  test::HeadlessSession session;
  // Both answers are used up by the first two boxes, so the later ones get the defaults.
  headless::QueueMessageBoxAnswer(MessageBoxAnswer::kNo);
  headless::QueueMessageBoxAnswer(MessageBoxAnswer::kYes);
  // "終了しますか？" in Shift-JIS; the bytes are kept as given.
  const char kText[] = "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
  EXPECT_EQ(ShowMessageBox(MessageBoxOwner::kMainWindow, kText, "Sunfable", MessageBoxKind::kYesNo),
            MessageBoxAnswer::kNo);
  EXPECT_EQ(ShowMessageBox(MessageBoxOwner::kNone, "b", "c", MessageBoxKind::kYesNo),
            MessageBoxAnswer::kYes);
  // Without scripted answers: Yes for a question, OK for a notice.
  EXPECT_EQ(ShowMessageBox(MessageBoxOwner::kNone, "d", "e", MessageBoxKind::kYesNo),
            MessageBoxAnswer::kYes);
  EXPECT_EQ(ShowMessageBox(MessageBoxOwner::kNone, "f", "g", MessageBoxKind::kOk),
            MessageBoxAnswer::kOk);
  const auto& boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].owner, MessageBoxOwner::kMainWindow);
  EXPECT_EQ(boxes[0].textSjis, kText);
  EXPECT_EQ(boxes[0].captionSjis, "Sunfable");
  EXPECT_EQ(boxes[0].kind, MessageBoxKind::kYesNo);
  EXPECT_EQ(boxes[3].owner, MessageBoxOwner::kNone);
  EXPECT_EQ(boxes[3].kind, MessageBoxKind::kOk);
}

}  // namespace
}  // namespace sf::platform
