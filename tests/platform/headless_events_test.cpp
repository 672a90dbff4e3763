/*
 * Checks the input script parser and the headless back end's events, key state and window. The
 * parser tests turn script text into events tagged with a poll number and need no session. The
 * other tests hold a HeadlessSession, and NextPoll returns the events of one poll, so each call
 * moves the script on by one and the calls must stay in step with the poll numbers in the text.
 * Key, cursor and focus state is read after a poll and reflects the events that poll delivered.
 * Expected events are built by small helpers and compared as whole lists, so a missing, extra or
 * misplaced event fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

Event Mouse(EventType type, int x, int y, MouseButton button = MouseButton::kLeft) {
  Event event;
  event.type = type;
  event.button = button;
  event.x = x;
  event.y = y;
  return event;
}

Event Simple(EventType type) {
  Event event;
  event.type = type;
  return event;
}

// A parse failure is recorded with EXPECT_TRUE, since the ASSERT macros need a function that
// returns void. The caller therefore still gets a list after a failure and has to check its
// contents.
std::vector<headless::ScriptedEvent> Parse(const std::string& text) {
  std::vector<headless::ScriptedEvent> events;
  std::string error;
  EXPECT_TRUE(headless::ParseInputScript(text, &events, &error)) << error;
  return events;
}

// Button lines begin with a move to the same point: "click right 7 8" gives a move to (7, 8), then
// down, then up. A "key" line likewise gives both a press and a release.
TEST(InputScript, EachLineKindGivesItsEvents) {
  Event wheel = Simple(EventType::kWheel);
  wheel.wheelDelta = -240;
  struct Case {
    const char* line;
    std::vector<Event> events;
  } cases[] = {
      {"3 key 13", {KeyEvent(true, kVkReturn), KeyEvent(false, kVkReturn)}},
      {"3 keydown 0x41", {KeyEvent(true, 'A')}},
      {"3 keyup 010", {KeyEvent(false, 10)}},  // a leading 0 is still decimal
      {"3 move 320 -4", {Mouse(EventType::kMouseMove, 320, -4)}},
      {"3 click right 7 8",
       {Mouse(EventType::kMouseMove, 7, 8, MouseButton::kRight),
        Mouse(EventType::kButtonDown, 7, 8, MouseButton::kRight),
        Mouse(EventType::kButtonUp, 7, 8, MouseButton::kRight)}},
      {"3 down middle 1 2",
       {Mouse(EventType::kMouseMove, 1, 2, MouseButton::kMiddle),
        Mouse(EventType::kButtonDown, 1, 2, MouseButton::kMiddle)}},
      {"3 up left 1 2", {Mouse(EventType::kMouseMove, 1, 2), Mouse(EventType::kButtonUp, 1, 2)}},
      {"3 wheel -240", {wheel}},
      {"3 focus off", {Simple(EventType::kFocusLost)}},
      {"3 focus on", {Simple(EventType::kFocusGained)}},
      {"3   close  ", {Simple(EventType::kClose)}},
  };
  for (const Case& c : cases) {
    std::vector<headless::ScriptedEvent> parsed = Parse(c.line);
    std::vector<Event> events;
    for (const auto& e : parsed) {
      EXPECT_EQ(e.poll, 3) << c.line;
      events.push_back(e.event);
    }
    EXPECT_EQ(events, c.events) << c.line;
  }
}

// The carriage return before a newline must count as blank space, because an extra word after
// "close" is an error.
TEST(InputScript, SkipsCommentsAndKeepsPollNumbers) {
  std::vector<headless::ScriptedEvent> parsed = Parse("# start\n\n1 close\r\n  # note\n20 close\n");
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].poll, 1);
  EXPECT_EQ(parsed[1].poll, 20);
}

// Covers poll numbers below 1, a key code past 255, hex without digits, missing or surplus
// arguments, unknown words and a number too large for 32 bits.
TEST(InputScript, RejectsBadLinesNamingTheLine) {
  const char* bad[] = {"0 close",
                       "-1 close",
                       "x close",
                       "1 key 256",
                       "1 key",
                       "1 key 0x",
                       "1 jump",
                       "1 click left 10",
                       "1 click nose 1 2",
                       "1 move 1 2 3",
                       "1 focus maybe",
                       "1 close now",
                       "1 wheel 99999999999"};
  for (const char* line : bad) {
    std::vector<headless::ScriptedEvent> events;
    std::string error;
    std::string text = std::string("1 close\n") + line + "\n";
    EXPECT_FALSE(headless::ParseInputScript(text, &events, &error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(HeadlessEvents, ScriptedEventsArriveAtTheirPollAndCloseFollowsTheLastCountedPoll) {
  test::HeadlessSession session;
  session.Script("2 keydown 0x10\n2 click left 5 6\n4 keyup 0x10\n");
  // Four polls pass normally and the close comes with the fifth: poll 1 is empty, 2 has four
  // events, 3 is empty, 4 has the key release.
  headless::CloseAfterPolls(4);
  EXPECT_TRUE(session.NextPoll().empty());
  EXPECT_EQ(
      session.NextPoll(),
      (std::vector<Event>{KeyEvent(true, kVkShift), Mouse(EventType::kMouseMove, 5, 6),
                          Mouse(EventType::kButtonDown, 5, 6), Mouse(EventType::kButtonUp, 5, 6)}));
  EXPECT_TRUE(IsKeyDown(kVkShift));
  // The script pressed only the generic Shift, 0x10, which also holds down the left one.
  EXPECT_TRUE(IsKeyDown(kVkLShift));
  // The click's press and release both came in poll 2, so the button is already up again.
  EXPECT_FALSE(IsKeyDown(kVkLButton));
  EXPECT_EQ(GetCursorPosition().x, 5);
  EXPECT_EQ(GetCursorPosition().y, 6);
  EXPECT_TRUE(session.NextPoll().empty());
  EXPECT_EQ(session.NextPoll(), std::vector<Event>{KeyEvent(false, kVkShift)});
  EXPECT_FALSE(IsKeyDown(kVkShift));
  EXPECT_EQ(session.NextPoll(), std::vector<Event>{Simple(EventType::kClose)});
  EXPECT_EQ(headless::PollCount(), 5);
}

// The generic Shift stays down while either side is held: 0xA0 is released at poll 2 and 0xA1 at
// poll 3, and only then does it come up.
TEST(HeadlessEvents, KeyStateFollowsSidedModifiersFocusAndLockToggles) {
  test::HeadlessSession session;
  session.Script(
      "1 keydown 0xA0\n1 keydown 0xA1\n"  // both Shift keys
      "2 keyup 0xA0\n"
      "3 keyup 0xA1\n"
      "4 keydown 0x90\n4 keydown 0x41\n4 down right 1 1\n"
      "5 focus off\n"
      "6 keyup 0x90\n6 keydown 0x90\n");
  session.NextPoll();
  EXPECT_TRUE(IsKeyDown(kVkLShift) && IsKeyDown(kVkRShift) && IsKeyDown(kVkShift));
  session.NextPoll();
  EXPECT_TRUE(IsKeyDown(kVkShift)) << "the right Shift still holds it";
  EXPECT_FALSE(IsKeyDown(kVkLShift));
  session.NextPoll();
  EXPECT_FALSE(IsKeyDown(kVkShift));
  session.NextPoll();
  EXPECT_TRUE(IsKeyDown('A') && IsKeyDown(kVkRButton) && IsKeyToggled(kVkNumLock));
  session.NextPoll();
  EXPECT_FALSE(IsMainWindowFocused());
  // Losing the focus releases the held keys and mouse button although the script has no release
  // for them by then.
  EXPECT_FALSE(IsKeyDown('A') || IsKeyDown(kVkRButton) || IsKeyDown(kVkNumLock));
  EXPECT_TRUE(IsKeyToggled(kVkNumLock)) << "a lock stays on without the focus";
  session.NextPoll();
  // The lock flips on a press: on at poll 4, off at the second press in poll 6.
  EXPECT_FALSE(IsKeyToggled(kVkNumLock));
  // Codes outside 0 to kKeyCount - 1 read as neither down nor toggled.
  EXPECT_FALSE(IsKeyDown(-1) || IsKeyDown(kKeyCount) || IsKeyToggled(kKeyCount));
}

// An event carries both names of a modifier: a sided code also gives the generic key, a generic
// code is taken as the left side, and an ordinary key is the same in both.
TEST(HeadlessEvents, KeyEventNamesGenericAndSidedModifiers) {
  EXPECT_EQ(KeyEvent(true, kVkRControl).key, kVkControl);
  EXPECT_EQ(KeyEvent(true, kVkRControl).sidedKey, kVkRControl);
  EXPECT_EQ(KeyEvent(true, kVkMenu).sidedKey, kVkLMenu);
  EXPECT_EQ(KeyEvent(false, 'Z').sidedKey, 'Z');
}

// A size event carries width and height in x and y. Leaving full screen brings back the 640 x 480
// client area held before it.
TEST(HeadlessWindow, FullScreenAndResizesReportTheirSize) {
  test::HeadlessSession session(640, 480);
  headless::SetDesktopSize(1366, 768);
  SetFullScreen(true);
  EXPECT_TRUE(IsFullScreen());
  Event size = Simple(EventType::kSize);
  size.x = 1366;
  size.y = 768;
  EXPECT_EQ(session.NextPoll(), std::vector<Event>{size});
  SetFullScreen(false);
  size.x = 640;
  size.y = 480;
  EXPECT_EQ(session.NextPoll(), std::vector<Event>{size});
  SetFullScreen(true);
  // Setting a client size while in full screen also leaves full screen.
  SetClientSize(960, 720);
  session.NextPoll();
  EXPECT_FALSE(IsFullScreen());
  EXPECT_EQ(GetClientSize().width, 960);
  EXPECT_EQ(GetClientSize().height, 720);
}

TEST(HeadlessWindow, KeepsTheTitleBytesAndRefusesASecondWindow) {
  test::HeadlessSession session(640, 480, "\x83\x65\x83\x58\x83\x67");  // "テスト"
  EXPECT_EQ(headless::Window().titleSjis, "\x83\x65\x83\x58\x83\x67");
  SetMainWindowTitle("Title 2");
  EXPECT_EQ(headless::Window().titleSjis, "Title 2");
  EXPECT_FALSE(CreateMainWindow(320, 240, "again"));
  // The refused 320 x 240 window must leave the first one's size alone.
  EXPECT_EQ(GetClientSize().width, 640);
  ShowMainWindow(false);
  EXPECT_FALSE(headless::Window().visible);
}

// The warp is delivered as an ordinary move event at the next poll, with no script involved.
TEST(HeadlessWindow, WarpingTheCursorMovesItLikeAMouseMove) {
  test::HeadlessSession session;
  EXPECT_TRUE(SetCursorPosition(100, 50));
  EXPECT_EQ(session.NextPoll(), std::vector<Event>{Mouse(EventType::kMouseMove, 100, 50)});
  EXPECT_EQ(GetCursorPosition().x, 100);
  EXPECT_EQ(GetCursorPosition().y, 50);
}

}  // namespace
}  // namespace sf::platform
