/*
 * Drives popup menus, the menu bar, modal dialogs and modeless dialogs on the headless platform,
 * where queued answers and script lines take the player's part. A test opens a HeadlessSession
 * first, supplies the input, calls the platform and then reads back the recorded menus, dialogs,
 * modeless log and script errors. A queued answer is taken inside the modal call that it is meant
 * for, so it must be in place beforehand. Script lines instead take effect as NextPoll advances,
 * so the number of polls before a check matters. Dialog handlers work on the live spec, which is
 * how one step's change can be seen by the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "support/dialog_fixtures.h"
#include "support/headless_session.h"
#include "support/virtual_clock.h"

namespace sf::platform {
namespace {

// Captions are given in UTF-8 and stored in Shift-JIS. Parents of a sub-menu are built with id 0,
// which is also what ShowPopupMenu returns for no choice.
MenuItem Item(int id, const char* captionUtf8) {
  MenuItem item;
  item.id = id;
  item.captionSjis = Utf8ToSjis(captionUtf8);
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.separator = true;
  return item;
}

// A menu with a sub-menu, a separator, a checked and a greyed item.
Menu SampleMenu() {
  MenuItem checked = Item(11, "ウィンドウ");
  checked.checked = true;
  MenuItem greyed = Item(12, "終了");
  greyed.enabled = false;
  // The ids that can be chosen sit in the children, so an answer of 22 is found only by looking a
  // level down.
  MenuItem sub = Item(0, "設定");
  sub.children = {Item(21, "音量"), Item(22, "文字速度")};
  return {checked, Separator(), sub, greyed};
}

// A menu nested levels deep, one item per level.
Menu NestedMenu(int levels) {
  // Built from the inside out: the deepest item gets the id levels, and each pass puts the menu so
  // far under a new parent. NestedMenu(3) starts with item 3 and wraps it twice, for three levels.
  Menu menu = {Item(levels, "x")};
  for (int level = levels - 1; level > 0; --level) {
    MenuItem parent = Item(0, "sub");
    // The move leaves menu without a known content; the assignment below gives it a new one before
    // the next pass or the return reads it.
    parent.children = std::move(menu);
    menu = {parent};
  }
  return menu;
}

TEST(PopupMenu, IsRecordedAsBuiltAndAnsweredByTheQueueOrDismissed) {
  test::HeadlessSession session;
  const Menu menu = SampleMenu();
  headless::QueueMenuAnswer(22);
  EXPECT_EQ(ShowPopupMenu(menu, {30, 40}), 22);
  EXPECT_EQ(ShowPopupMenu(menu, {0, 0}), 0);  // no answer: dismissed
  // A greyed item cannot be chosen, not even by a script.
  headless::QueueMenuAnswer(12);
  EXPECT_EQ(ShowPopupMenu(menu, {0, 0}), 0);
  // The one error is the refused 12. The dismissal for want of an answer before it is not an
  // error.
  EXPECT_EQ(headless::UiScriptErrors().size(), 1u);

  // Dismissed and refused menus are recorded too, so all three calls count.
  ASSERT_EQ(headless::Menus().size(), 3u);
  const headless::RecordedMenu& first = headless::Menus()[0];
  EXPECT_EQ(first.position.x, 30);
  EXPECT_EQ(first.position.y, 40);
  ASSERT_EQ(first.menu.size(), 4u);
  EXPECT_TRUE(first.menu[0].checked);
  EXPECT_TRUE(first.menu[1].separator);
  EXPECT_EQ(first.menu[2].children.size(), 2u);
  EXPECT_FALSE(first.menu[3].enabled);
  // The top level counts as one, so a single layer of sub-menus makes a depth of two.
  EXPECT_EQ(MenuDepth(menu), 2);
}

TEST(PopupMenu, TenLevelsShowAnEleventhIsRefused) {
  test::HeadlessSession session;
  // The deepest item of NestedMenu(10) has the id 10, so getting 10 back shows that the tenth
  // level can be reached.
  headless::QueueMenuAnswer(10);
  EXPECT_EQ(ShowPopupMenu(NestedMenu(10), {0, 0}), 10);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowPopupMenu(NestedMenu(11), {0, 0}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("deeper"), std::string::npos);
  // Only the ten-level menu is here: one that is too deep is turned away before it is recorded,
  // unlike a menu that is merely dismissed.
  EXPECT_EQ(headless::Menus().size(), 1u);
}

TEST(MenuBar, AScriptedChoiceIsHeardAsInitMenuThenTheCommand) {
  test::HeadlessSession session;
  EXPECT_EQ(MenuBarHeight(), 0);
  MenuItem file = Item(0, "ファイル");
  file.children = {Item(10030, "メッセージ"), Item(10031, "フラグ")};
  SetMenuBar({file});
  EXPECT_EQ(MenuBarHeight(), headless::kMenuBarPixels);
  // Hiding gives up the bar's height but keeps its items, so 10031 can still be chosen once the
  // bar is shown again.
  ShowMenuBar(false);
  EXPECT_EQ(MenuBarHeight(), 0);
  ShowMenuBar(true);

  // The leading number is the poll at which a line takes effect: the first NextPoll brings
  // nothing, the second the choice of 10031, the third the unknown 999.
  session.Script("2 bar 10031\n3 bar 999\n");
  EXPECT_TRUE(session.NextPoll().empty());
  std::vector<Event> events = session.NextPoll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, EventType::kInitMenu);
  EXPECT_EQ(events[1].type, EventType::kMenuCommand);
  EXPECT_EQ(events[1].command, 10031);
  // An id the bar does not hold is refused: the opening is heard, the command is not.
  events = session.NextPoll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::kInitMenu);
  EXPECT_EQ(headless::UiScriptErrors().size(), 1u);

  RemoveMenuBar();
  EXPECT_EQ(MenuBarHeight(), 0);
}

// The last argument fills both value and row, so one helper serves steps that read either:
// Step(kSet, 10, 15) sets control 10 to 15, and Step(kClickRow, 60, 1) clicks row 1 of list 60.
// For kWait it is milliseconds, for kKeyDown a key code.
headless::DialogStep Step(headless::DialogStepKind kind, int id, int value = 0) {
  headless::DialogStep step;
  step.kind = kind;
  step.id = id;
  step.value = value;
  step.row = value;
  return step;
}

TEST(DialogSteps, ReachTheHandlerInOrderAndItsChangesStand) {
  test::HeadlessSession session;
  // With a virtual clock the scripted wait moves TimeGetTime by exactly 1000 ms, so the elapsed
  // time can be compared for equality.
  test::VirtualClock clock(5000);
  DialogSpec dialog;
  DialogControl slider = test::DialogControlOf(10, DialogControlKind::kSlider);
  slider.maximum = 20;
  dialog.controls = {slider, test::DialogControlOf(20, DialogControlKind::kStatic, "0"),
                     test::DialogControlOf(30, DialogControlKind::kPushButton, "適用"),
                     test::DialogControlOf(kIdOk, DialogControlKind::kButton, "OK")};
  std::vector<DialogEventKind> kinds;
  std::uint32_t ticked = 0;
  const DialogChange handler = [&](DialogSpec& d, const DialogEvent& event) {
    kinds.push_back(event.kind);
    // The text is copied from the slider at the press, so it reads 15 only if the kSet step had
    // already changed the dialog when the handler heard kPressed.
    if (event.kind == DialogEventKind::kPressed && event.id == 30) {
      FindDialogControl(d, 20)->textSjis = std::to_string(FindDialogControl(d, 10)->value);
    }
    if (event.kind == DialogEventKind::kTick) ticked += event.elapsedMs;
  };
  using K = headless::DialogStepKind;
  // The answer names kCancel as its end, but the press of the OK button closes the dialog first,
  // so the call returns kOk.
  headless::QueueDialogAnswer({DialogEnd::kCancel,
                               {},
                               {Step(K::kSet, 10, 15), Step(K::kPress, 30), Step(K::kWait, 0, 1000),
                                Step(K::kPress, kIdOk)}});
  const std::uint32_t start = TimeGetTime();
  EXPECT_EQ(RunModalDialog(&dialog, handler), DialogEnd::kOk);
  EXPECT_EQ(dialog.result, kIdOk);
  EXPECT_EQ(FindDialogControl(dialog, 20)->textSjis, "15");
  EXPECT_EQ(ticked, 1000u);
  EXPECT_EQ(TimeGetTime() - start, 1000u);
  // The whole wait arrives as one tick, and the press that closes the dialog is still heard by the
  // handler.
  EXPECT_EQ(kinds,
            (std::vector<DialogEventKind>{DialogEventKind::kChanged, DialogEventKind::kPressed,
                                          DialogEventKind::kTick, DialogEventKind::kPressed}));
}

TEST(DialogSteps, ADialogThatIsNotClosableEndsOnlyByItsButtons) {
  test::HeadlessSession session;
  DialogSpec dialog;
  dialog.closable = false;
  dialog.defaultButton = 40;
  dialog.controls = {test::DialogControlOf(40, DialogControlKind::kButton, "決定")};
  test::HeardDialogEvents heard;
  const DialogChange handler = [&](DialogSpec& d, const DialogEvent& event) {
    heard.events.push_back(event);
    // EndDialog puts 7 in the result where the button's own id, 40, would otherwise be expected;
    // the call still returns kOk.
    if (event.kind == DialogEventKind::kPressed) EndDialog(d, 7);
  };
  using K = headless::DialogStepKind;
  // Neither the scripted close nor Escape ends this dialog or reaches the handler. The press of
  // button 40 is the single event heard.
  headless::DialogStep close;
  close.kind = K::kEnd;
  close.end = DialogEnd::kCancel;
  headless::QueueDialogAnswer(
      {DialogEnd::kCancel, {}, {close, Step(K::kKeyDown, 40, kVkEscape), Step(K::kPress, 40)}});
  EXPECT_EQ(RunModalDialog(&dialog, handler), DialogEnd::kOk);
  EXPECT_EQ(dialog.result, 7);
  ASSERT_EQ(heard.events.size(), 1u);

  // Without an answer it ends as its default button would; a closable one ends as cancelled.
  heard.events.clear();
  EXPECT_EQ(RunModalDialog(&dialog, handler), DialogEnd::kOk);
  EXPECT_EQ(dialog.result, 7);
  EXPECT_EQ(heard.events.size(), 1u);
  // Once closable, the same call without an answer no longer goes through the default button: the
  // result becomes kIdCancel and not the handler's 7.
  dialog.closable = true;
  EXPECT_EQ(RunModalDialog(&dialog, handler), DialogEnd::kCancel);
  EXPECT_EQ(dialog.result, kIdCancel);
}

// Enter presses the button that has the focus, and the default button from any other control.
TEST(DialogSteps, EnterPressesTheFocusedButtonElseTheDefaultOne) {
  test::HeadlessSession session;
  struct Case {
    int focused;
    DialogEnd end;
  };
  // There is no handler, so the pressed button's id alone decides the end: kIdCancel gives kCancel
  // and kIdOk gives kOk. Control 20 is a list, which Enter does not press, so that case falls to
  // the default button.
  for (const Case& c : {Case{kIdCancel, DialogEnd::kCancel}, Case{20, DialogEnd::kOk}}) {
    SCOPED_TRACE(c.focused);
    DialogSpec dialog;
    dialog.defaultButton = kIdOk;
    dialog.controls = {test::DialogControlOf(20, DialogControlKind::kList),
                       test::DialogControlOf(kIdOk, DialogControlKind::kButton, "OK"),
                       test::DialogControlOf(kIdCancel, DialogControlKind::kButton, "取消")};
    using K = headless::DialogStepKind;
    headless::QueueDialogAnswer(
        {DialogEnd::kCancel, {}, {Step(K::kKeyDown, c.focused, kVkReturn)}});
    EXPECT_EQ(RunModalDialog(&dialog, nullptr), c.end);
  }
}

TEST(DialogSteps, TypingLeavesOutWhatShiftJisCannotHoldOrTheLimitRefuses) {
  test::HeadlessSession session;
  // The limit counts Shift-JIS bytes, not characters, and 0 means no limit. In "aあいb" with limit
  // 4, a and あ take three bytes, い would make five and is dropped, and b brings it to four.
  struct Case {
    const char* typed;
    int limit;
    bool numbers;
    const char* kept;
  } cases[] = {
      {"ab한cd", 0, false, "abcd"},  // Hangul has no Shift-JIS form
      {"ab😀", 0, false, "ab"},       // nor has an emoji
      {"abcあい", 4, false, "abc"},  // あ would need bytes 4 and 5
      {"aあいb", 4, false, "aあb"},  // the limit refuses い whole, b still fits
      {"1a2３4", 0, true, "124"},    // numbers only: ASCII digits
      {"ｱｲｳ", 2, false, "ｱｲ"},       // half-width kana take one byte
  };
  for (const Case& c : cases) {
    DialogSpec dialog;
    DialogControl edit = test::DialogControlOf(10, DialogControlKind::kEdit);
    edit.limit = c.limit;
    edit.numbersOnly = c.numbers;
    dialog.controls = {edit};
    headless::DialogStep type = Step(headless::DialogStepKind::kType, 10);
    type.textUtf8 = c.typed;
    int changes = 0;
    headless::QueueDialogAnswer({DialogEnd::kOk, {}, {type}});
    // Every event the handler hears is counted, so a refused character that still raised a change
    // would show up as a surplus.
    RunModalDialog(&dialog, [&](DialogSpec&, const DialogEvent&) { ++changes; });
    EXPECT_EQ(FindDialogControl(dialog, 10)->textSjis, Utf8ToSjis(c.kept)) << c.typed;
    // Each character taken is one keystroke's change.
    int characters = 0;
    // UTF-8 continuation bytes have 10 as their top two bits and are skipped, which leaves one
    // count per character: "aあb" is five bytes but three characters, so three changes are due.
    for (unsigned char ch : std::string(c.kept)) characters += (ch & 0xC0) != 0x80;
    EXPECT_EQ(changes, characters) << c.typed;
  }
}

// A list view of 1,000 rows that draws its cells from a source.
DialogControl SourcedList(int id, int* asked) {
  // The source keeps the pointer asked, and copies of the list share it, so the counter must
  // outlive every dialog that holds one.
  DialogControl list = test::DialogControlOf(id, DialogControlKind::kListView);
  list.listView.columns = {{Utf8ToSjis("番号"), 60}, {Utf8ToSjis("内容"), 200}};
  list.listView.rowCount = 1000;
  list.listView.cellSource = [asked](int row, int column) {
    ++*asked;
    return std::to_string(row) + (column == 0 ? "" : "x");
  };
  return list;
}

TEST(DialogSteps, AListViewIsRecordedWholeAndItsRowsAreChecked) {
  test::HeadlessSession session;
  int asked = 0;
  DialogSpec dialog;
  dialog.controls = {SourcedList(50, &asked)};
  test::HeardDialogEvents heard;
  using K = headless::DialogStepKind;
  // Rows run from 0 to 999, so 5 is a valid row and 1000 is the first one past the end.
  headless::QueueDialogAnswer(
      {DialogEnd::kOk, {}, {Step(K::kDoubleClickRow, 50, 5), Step(K::kClickRow, 50, 1000)}});
  EXPECT_EQ(RunModalDialog(&dialog, heard.Handler()), DialogEnd::kOk);

  const DialogSpec& recorded = headless::Dialogs().back();
  const ListViewData& rows = recorded.controls[0].listView;
  ASSERT_EQ(rows.rows.size(), 1000u);
  EXPECT_EQ(rows.rows[999], (std::vector<std::string>{"999", "999x"}));
  // 1,000 rows by two columns is 2,000 cells: recording asks the source once for each cell, and
  // the clicks ask for none.
  EXPECT_EQ(asked, 2000);

  int doubleClicks = 0, selected = 0;
  for (const DialogEvent& event : heard.events) {
    if (event.kind == DialogEventKind::kDoubleClick && event.row == 5) ++doubleClicks;
    if (event.kind == DialogEventKind::kItemChanged && (event.newState & kRowSelected)) ++selected;
  }
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(heard.events.size(), 2u);  // the selection, then the double click; row 1,000 refused
  // A list view's value holds the selected row, and the refused click on row 1000 leaves it at 5.
  EXPECT_EQ(FindDialogControl(dialog, 50)->value, 5);
  ASSERT_EQ(headless::UiScriptErrors().size(), 1u);
  EXPECT_NE(headless::UiScriptErrors()[0].find("row 1000"), std::string::npos);
}

TEST(DialogSteps, ShiftAndCtrlExtendTheSelectionAndCheckBoxesToggle) {
  test::HeadlessSession session;
  DialogSpec dialog;
  DialogControl list = test::DialogControlOf(60, DialogControlKind::kListView);
  list.listView.columns = {{"a", 40}};
  list.listView.rows = {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}};
  list.listView.multiSelect = true;
  list.listView.checkBoxes = true;
  dialog.controls = {list};
  using K = headless::DialogStepKind;
  // The click selects row 1, Shift on row 3 extends that to rows 1 to 3, and Ctrl on row 2 takes
  // it out again, leaving 1 and 3. The toggle checks row 4 without selecting it.
  headless::DialogStep shift = Step(K::kSelectRow, 60, 3);
  shift.modifier = headless::RowModifier::kShift;
  headless::DialogStep ctrl = Step(K::kSelectRow, 60, 2);
  ctrl.modifier = headless::RowModifier::kCtrl;
  headless::QueueDialogAnswer(
      {DialogEnd::kOk,
       {},
       {Step(K::kClickRow, 60, 1), shift, ctrl, Step(K::kToggleRowCheck, 60, 4)}});
  RunModalDialog(&dialog, nullptr);
  std::vector<bool> selected;
  for (std::uint32_t state : FindDialogControl(dialog, 60)->listView.rowStates) {
    selected.push_back((state & kRowSelected) != 0);
  }
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false}));
  // The check shares the state word with the selection bit, so it is masked out before it is
  // compared.
  EXPECT_EQ(FindDialogControl(dialog, 60)->listView.rowStates[4] & kRowCheckMask, kRowChecked);
}

TEST(ModelessDialog, IsRecordedAndTakesWhatLandsOnIt) {
  test::HeadlessSession session(640, 480);
  DialogSpec spec;
  spec.captionSjis = Utf8ToSjis("状態");
  // The dialog spans x from 400 to 600 and y from 0 to 100, so the point 450, 50 lies on it and
  // 100, 50 lies on the game.
  spec.rect = {400, 0, 200, 100};
  spec.controls = {test::DialogControlOf(10, DialogControlKind::kCheck, "表示")};
  test::HeardDialogEvents heard;
  const ModelessHandle handle = OpenModelessDialog(spec, heard.Handler());
  ASSERT_NE(handle, 0);
  ShowModelessDialog(handle, false);
  EXPECT_FALSE(IsPointOverModelessDialog({450, 50}));
  ShowModelessDialog(handle, true);
  EXPECT_TRUE(IsPointOverModelessDialog({450, 50}));
  session.Script("2 modeless press 10\n3 click left 450 50\n4 click left 100 50\n");
  // The step on the check box is due at poll 2, hence two polls before its value is read.
  session.NextPoll();
  session.NextPoll();
  EXPECT_EQ(ModelessDialogSpec(handle)->controls[0].value, 1);
  ASSERT_EQ(heard.events.size(), 1u);

  // A click over the dialog is the dialog's: the game hears only its move there.
  std::vector<Event> events = session.NextPoll();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ModelessDialogHasFocus());
  events = session.NextPoll();
  // A click beside the dialog takes the focus from it and reaches the game in full, with the
  // button's press as the second event.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].type, EventType::kButtonDown);
  EXPECT_FALSE(ModelessDialogHasFocus());
  CloseModelessDialog(handle);
  EXPECT_EQ(ModelessDialogSpec(handle), nullptr);

  using A = headless::ModelessAction;
  // The log outlasts the dialog. The scripted press is one kStepped entry, while the two mouse
  // clicks add none.
  std::vector<A> actions;
  for (const headless::ModelessRecord& record : headless::ModelessLog()) {
    EXPECT_EQ(record.handle, handle);
    actions.push_back(record.action);
  }
  EXPECT_EQ(actions, (std::vector<A>{A::kOpened, A::kHidden, A::kShown, A::kStepped, A::kClosed}));
  EXPECT_EQ(headless::ModelessLog()[3].poll, 2);
}

TEST(ModelessDialog, KeysGoToItWhileItHasTheFocusAndACentredOneSitsMidWindow) {
  test::HeadlessSession session(640, 480);
  DialogSpec spec;
  // The spec gives no rectangle, so the dialog gets the default size and is centred in the 640 by
  // 480 window, where the click at 320, 240 lands on it.
  const ModelessHandle handle = OpenModelessDialog(spec, nullptr);
  const Rect rect = ModelessDialogRect(handle);
  EXPECT_EQ(rect.x, (640 - headless::kModelessWidth) / 2);
  EXPECT_EQ(rect.y, (480 - headless::kModelessHeight) / 2);
  session.Script("1 click left 320 240\n2 key 65\n3 click left 5 5\n4 key 65\n");
  session.NextPoll();
  EXPECT_TRUE(session.NextPoll().empty());
  // 65 is the code of 'A'. While the dialog has the focus, the key neither raises an event nor
  // changes the key state the game reads.
  EXPECT_FALSE(IsKeyDown('A'));
  session.NextPoll();
  std::vector<Event> events = session.NextPoll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], KeyEvent(true, 'A'));
}

TEST(InputScript, MenuBarDialogAndModelessLinesAreScheduled) {
  test::HeadlessSession session;
  std::vector<headless::ScriptedEvent> lines;
  std::string error;
  ASSERT_TRUE(
      headless::ParseInputScript("2 menu 21\n3 bar 10030\n4 dialog set 10 1; type 20 ab c; end ok\n"
                                 "5 modeless select 30 2 ctrl; scroll 40 5 12; ipress 50 1 2\n",
                                 &lines, &error))
      << error;
  // Four lines make five entries because the bar line gives two, the menu's opening and then the
  // command, which puts 10030 at index 2.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].kind, headless::ScriptedKind::kMenu);
  EXPECT_EQ(lines[0].menuId, 21);
  EXPECT_EQ(lines[2].event.command, 10030);
  ASSERT_EQ(lines[3].steps.size(), 3u);
  // The typed text runs up to the semicolon, so the space inside it is kept.
  EXPECT_EQ(lines[3].steps[1].textUtf8, "ab c");
  EXPECT_EQ(lines[3].steps[2].end, DialogEnd::kOk);
  ASSERT_EQ(lines[4].steps.size(), 3u);
  EXPECT_EQ(lines[4].steps[0].modifier, headless::RowModifier::kCtrl);
  EXPECT_EQ(lines[4].steps[1].x, 12);

  // The menu line answers the first menu shown at or after its poll, not one before it.
  session.Script("2 menu 21\n");
  // After one poll the line for poll 2 is not yet due, so the first menu is dismissed; after the
  // second poll the next menu gets 21.
  session.NextPoll();
  EXPECT_EQ(ShowPopupMenu(SampleMenu(), {0, 0}), 0);
  session.NextPoll();
  EXPECT_EQ(ShowPopupMenu(SampleMenu(), {0, 0}), 21);

  for (const char* bad : {"1 menu", "1 bar 0", "1 dialog", "1 dialog jump 3", "1 dialog set 1",
                          "1 modeless end maybe", "1 dialog select 1 2 alt"}) {
    std::vector<headless::ScriptedEvent> parsed;
    EXPECT_FALSE(headless::ParseInputScript(std::string("1 close\n") + bad, &parsed, &error))
        << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sf::platform
