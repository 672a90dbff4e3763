#include "interpreter/waits/choice_waits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"
#include "support/key_frames.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

// The key records a test sets for one frame; the pointer is the input state's game position.
struct FakeInput {
  int held[6];
  int pressed[6];
  int released[6];
};
FakeInput input;

// Gives the key records the frame's held keys and edges.
void ApplyKeys() {
  std::vector<test::KeyPlant> plants;
  for (int record = 0; record < 6; ++record) {
    test::KeyFrame frame = test::KeyFrame::kUp;
    if (input.held[record] != 0) {
      frame = input.pressed[record] != 0 ? test::KeyFrame::kPressed : test::KeyFrame::kHeld;
    } else if (input.pressed[record] != 0) {
      frame = test::KeyFrame::kClicked;
    } else if (input.released[record] != 0) {
      frame = test::KeyFrame::kReleased;
    }
    plants.push_back({record, frame});
  }
  test::PlantKeys(plants);
}

int PlaceMouse(int x, int y) {
  PlaceGameCursor(x, y);
  return 0;
}

// Items 20 pixels high, one under the other from y = 100; x from 10 to 200.
constexpr int kItemTop = 100;
constexpr int kItemHeight = 20;

int ItemCentreY(int item) { return kItemTop + item * kItemHeight + 5; }
// Where the choice puts the pointer on an item: x1 and y1 each plus half the item's height.
constexpr int kPlacedOffset = (kItemHeight - 1) / 2;

class ChoiceWaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    ClearSaveStateBlock(LiveStateBlock);
    InitSelLists();
    input = {};
    ResetInput();
    InterpreterShell.setMousePos = PlaceMouse;
    AnimClock = 1000;
    WaitClock = 1000;
  }
  void TearDown() override {
    InitSelLists();
    InterpreterShell = {};
    test::InterpreterFakes = {};
    ResetInput();
    GameexeRebuild(Gameexe.choices);
    ClearSaveStateBlock(LiveStateBlock);
    MemReportLeaks();
  }

  // A text choice in no window whose items have these states; item i has the value 10 + i.
  void MakeList(std::initializer_list<int> states, int cancelAllowed = 1) {
    SelList& list = CurrentSelList;
    list.count = static_cast<int>(states.size());
    MemAlloc(list.items, list.count * static_cast<int>(sizeof(SelItem)), "TEST_SEL");
    int i = 0;
    for (int state : states) {
      SelItem& item = list.Items()[i];
      const int top = kItemTop + i * kItemHeight;
      item = {{10, top, 200, top + kItemHeight - 1}, 0, state, 0, 10 + i, {}, 0};
      const std::string text = "item" + std::to_string(i);
      MemAlloc(item.text, static_cast<int>(text.size()) + 1, "TEST_SEL_STR");
      std::memcpy(item.text.data, text.c_str(), text.size() + 1);
      ++i;
    }
    ResetSelInput(cancelAllowed);
    LiveStateBlock.procState.state = kProcSel;
  }

  // One frame of SEL input with the pointer at (x, y) and these edges of the decide record.
  int Frame(int pressDecide = 0, int releaseDecide = 0, int holdDecide = 0) {
    input.pressed[kKeyDecide] = pressDecide;
    input.released[kKeyDecide] = releaseDecide;
    input.held[kKeyDecide] = holdDecide;
    ApplyKeys();
    int value = 0;
    const int result = SelTextInput(&value);
    input = {};
    WaitClock += 16;
    AnimClock += 16;
    return result;
  }

  // Points at the item, presses the decide button and runs the SEL step on its release.
  void ClickAndStep(int item) {
    PlaceGameCursor(50, ItemCentreY(item));
    Frame();
    Frame(1, 0, 1);
    input.released[kKeyDecide] = 1;
    ApplyKeys();
    StepSel();
  }

  int Key(int record) {
    input.pressed[record] = 1;
    input.held[record] = 1;
    return Frame(0, 0, 0);
  }
};

TEST_F(ChoiceWaitsTest, KeysWrapAndSkipItemsThatCannotBeChosen) {
  struct Case {
    int from, record, expected;
  } cases[] = {
      {-1, kKeyDown, 0}, {0, kKeyDown, 2}, {3, kKeyDown, 0},
      {-1, kKeyUp, 3},   {2, kKeyUp, 0},   {0, kKeyUp, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << c.record);
    MakeList({0, 1, 0, 0});
    PlaceGameCursor(500, 500);  // over no item
    Frame();
    if (c.from >= 0) {
      PlaceGameCursor(50, ItemCentreY(c.from));
      Frame();
      ASSERT_EQ(CurrentSelList.highlight, c.from);
    }
    Key(c.record);
    EXPECT_EQ(CurrentSelList.highlight, c.expected);
    EXPECT_EQ(Input.gameMouseX, 10 + kPlacedOffset);
    EXPECT_EQ(Input.gameMouseY, kItemTop + c.expected * kItemHeight + kPlacedOffset);
    EXPECT_EQ(SelInput.inputHappened, 1);
    InitSelLists();
  }
}

TEST_F(ChoiceWaitsTest, KeySearchOverAListWithoutSelectableItemsEnds) {
  MakeList({1, 2, 1});
  PlaceGameCursor(500, 500);
  Frame();
  EXPECT_EQ(Key(kKeyDown), kSelNothing);
  EXPECT_EQ(Key(kKeyUp), kSelNothing);
  EXPECT_EQ(CurrentSelList.highlight, -1);
  EXPECT_EQ(Input.gameMouseX, 500);  // the pointer stays
}

TEST_F(ChoiceWaitsTest, FirstFramePlacesThePointerOnTheFirstSelectableItemWhenSwitchedOn) {
  for (int placement : {0, 1}) {
    SCOPED_TRACE(placement);
    WriteBlockInt(LiveStateBlock, 1488, placement);
    MakeList({1, 0, 0});
    PlaceGameCursor(500, 500);
    Frame();
    EXPECT_EQ(CurrentSelList.highlight, placement != 0 ? 1 : -1);
    EXPECT_EQ(Input.gameMouseY, placement != 0 ? kItemTop + kItemHeight + kPlacedOffset : 500);
    // A placed pointer that stays where it was put is not input.
    Frame();
    EXPECT_EQ(SelInput.inputHappened, 0);
    InitSelLists();
  }
}

TEST_F(ChoiceWaitsTest, DecisionDelayIgnoresClicksUntilItRunsOutOrThePointerMoves) {
  WriteBlockInt(LiveStateBlock, 1496, 1);
  Gameexe.choices.selWait = 500;

  // A click with the pointer still: pressing outside the delay is noted as outside a press.
  MakeList({0, 0});
  PlaceGameCursor(50, ItemCentreY(0));
  Frame();
  EXPECT_EQ(Frame(1, 0, 1), kSelNothing);
  EXPECT_EQ(CurrentSelList.pressed, -2);
  EXPECT_EQ(Frame(0, 1, 0), kSelNothing);

  // Once the delay has run out the same click decides.
  AnimClock += 500;
  EXPECT_EQ(Frame(1, 0, 1), kSelPressHeld);
  EXPECT_EQ(Frame(0, 1, 0), kSelDecided);
  InitSelLists();

  // Moving the pointer lifts the delay at once.
  MakeList({0, 0});
  PlaceGameCursor(50, ItemCentreY(0));
  Frame();
  PlaceGameCursor(60, Input.gameMouseY);
  Frame();
  EXPECT_EQ(Frame(1, 0, 1), kSelPressHeld);
  EXPECT_EQ(Frame(0, 1, 0), kSelDecided);
}

TEST_F(ChoiceWaitsTest, PressOnOneItemAndReleaseOnAnotherDecidesNothing) {
  MakeList({0, 0});
  PlaceGameCursor(50, ItemCentreY(0));
  Frame();
  EXPECT_EQ(Frame(1, 0, 1), kSelPressHeld);
  PlaceGameCursor(Input.gameMouseX, ItemCentreY(1));
  EXPECT_EQ(Frame(0, 0, 1), kSelPressHeld);
  EXPECT_EQ(CurrentSelList.highlight, -1);  // only the pressed item may light up
  EXPECT_EQ(Frame(0, 1, 0), kSelReleasedOff);
  EXPECT_EQ(CurrentSelList.pressed, -1);
  EXPECT_EQ(CurrentSelList.count, 2);
}

TEST_F(ChoiceWaitsTest, CancelOnlyWhereTheChoiceAllowsIt) {
  for (int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    MakeList({0, 0}, allowed);
    LiveLocalVars().storeRegister = 99;
    PlaceGameCursor(50, ItemCentreY(0));
    Frame();
    input.pressed[kKeyCancel] = 1;
    ApplyKeys();
    StepSel();
    EXPECT_EQ(LiveLocalVars().storeRegister, allowed != 0 ? -1 : 99);
    EXPECT_EQ(CurrentSelList.count, allowed != 0 ? 0 : 2);
    InitSelLists();
  }
}

TEST_F(ChoiceWaitsTest, DecisionStoresTheValueKeepsTheChoicePointAndMovesTheList) {
  // The choice command's save point waits for the decision to become the choice point.
  SavePointExists = 1;
  ChoicePointPending = 1;
  LiveStateBlock.autoChoicePointSwitch = 1;
  SavePointImage.savePointKind = 2;
  MakeList({0, 0, 0});
  ClickAndStep(2);
  EXPECT_EQ(LiveLocalVars().storeRegister, 12);
  EXPECT_EQ(ChoicePointExists, 1);
  EXPECT_EQ(ChoicePointImage.savePointKind, 2);
  SavePointExists = 0;
  ChoicePointExists = 0;
  ClearSaveStateBlock(SavePointImage);
  ClearSaveStateBlock(ChoicePointImage);
  EXPECT_EQ(CurrentSelList.count, 0);
  EXPECT_EQ(CurrentSelList.items.data, nullptr);
  ASSERT_EQ(LastSelList.count, 3);
  EXPECT_EQ(LastSelList.highlight, 2);
  EXPECT_STREQ(LastSelList.Items()[2].text.As<const char>(), "item2");

  // Freeing the last list keeps the chosen item's rectangle.
  FreeSelList(&LastSelList);
  EXPECT_EQ(LastSelList.chosenRectKept, 1);
  EXPECT_EQ(LastSelList.chosenRect[1], kItemTop + 2 * kItemHeight);
}

// A button choice: the hovered button gives the mouse its set's cursor (hover kind 5 with the
// set), and the decision writes the item's number into the button record and asks the buttons to
// close and be freed.
TEST_F(ChoiceWaitsTest, AButtonChoiceHoversWithItsSetAndClosesItsButtonsAtTheDecision) {
  SelCmdKind = kSelCmdButton;
  SelBtnLive.set = 4;
  SelBtnLive.openRequested = SelBtnLive.openShown = 1;
  MakeList({0, 0});
  PlaceGameCursor(50, ItemCentreY(1));
  Hover = {};
  Frame();
  EXPECT_EQ(Hover.kind, kHoverBtnObj);
  EXPECT_EQ(Hover.id, 4);
  Hover = {};
  PlaceGameCursor(5, 5);
  Frame();
  EXPECT_EQ(Hover.kind, kHoverNone);
  ClickAndStep(1);
  EXPECT_EQ(LiveLocalVars().storeRegister, 11);
  EXPECT_EQ(SelBtnLive.decidedNumber, 11);
  EXPECT_EQ(SelBtnLive.openRequested, 0);
  EXPECT_EQ(SelBtnLive.freeAfterClose, 1);
  ResetSelBtnRecord(SelBtnLive);
  Hover = {};
}

// With a SELECT_ANM the interpreter waits in BTNSELDESIDE_ANM while the other buttons fade and
// only then ends the choice, which closes the buttons.
TEST_F(ChoiceWaitsTest, AButtonChoiceEndsWhenItsDecisionAnimationHasRun) {
  SelCmdKind = kSelCmdButton;
  SelBtnLive.set = 0;
  SelBtnLive.openRequested = SelBtnLive.openShown = 1;
  for (int slot = 0; slot < 2; ++slot) {
    SelBtnLive.buttons[slot].number = 10 + slot;
    SelBtnLive.buttons[slot].present = 1;
  }
  Gameexe.choices.selBtn[0].anims[kSelBtnSelectAnm].values[0] = 1;
  Gameexe.choices.selBtn[0].anims[kSelBtnSelectAnm].values[1] = 100;
  LiveStateBlock.procState.state = kProcEvent;
  PushCurrentProcState();
  MakeList({0, 0});
  ClickAndStep(1);
  EXPECT_EQ(LiveLocalVars().storeRegister, 11);
  ASSERT_EQ(CurrentProcState(), kProcBtnSelDesideAnm);
  // The next frames begin with the keys reset, as the decision asked.
  input = {};
  ApplyKeys();
  EXPECT_EQ(SelBtnLive.animType, 1);
  const int start = AnimClock;
  for (int at : {50, 99}) {
    AnimClock = start + at;
    StepSelDecideAnime();
    EXPECT_EQ(CurrentProcState(), kProcBtnSelDesideAnm) << at;
    EXPECT_EQ(SelBtnLive.openRequested, 1);
  }
  AnimClock = start + 100;
  StepSelDecideAnime();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(SelBtnLive.buttons[0].visible, 0);
  EXPECT_EQ(SelBtnLive.openRequested, 0);
  EXPECT_EQ(SelBtnLive.freeAfterClose, 1);
  ResetSelBtnRecord(SelBtnLive);
}

TEST_F(ChoiceWaitsTest, AButtonObjectChoiceIsNotDecidedByTheRightButton) {
  SelCmdKind = kSelCmdBtnObj;
  LiveStateBlock.btnObjGroup.current = 0;
  LiveStateBlock.procState.state = kProcSelBtnObj;
  LiveLocalVars().storeRegister = 7;

  test::InterpreterFakes.btnObjSelInput = kSelRightDecided;
  StepSelBtnObj();
  EXPECT_EQ(CurrentProcState(), kProcSelBtnObj);
  EXPECT_EQ(CurrentBtnObjGroup(), 0);
  EXPECT_EQ(LiveLocalVars().storeRegister, 7);

  test::InterpreterFakes.btnObjSelInput = kSelDecided;
  StepSelBtnObj();
  EXPECT_NE(CurrentProcState(), kProcSelBtnObj);
  EXPECT_EQ(CurrentBtnObjGroup(), -1);
  EXPECT_NE(LiveLocalVars().storeRegister, 7);
}

TEST_F(ChoiceWaitsTest, ChoicesSetAsideForACallComeBackAsTheyWere) {
  MakeList({0, 0});
  SetAsideChoices();
  // The call's scene makes a choice of its own; a second setting aside keeps the first copy.
  FreeSelList(&CurrentSelList);
  MakeList({0, 0, 0});
  SetAsideChoices();
  PutBackChoices(1);
  ASSERT_EQ(CurrentSelList.count, 2);
  EXPECT_STREQ(CurrentSelList.Items()[1].text.As<const char>(), "item1");
  EXPECT_EQ(LastSelList.count, 0);
  // Nothing is set aside any more: putting back again changes nothing.
  FreeSelList(&CurrentSelList);
  PutBackChoices(1);
  EXPECT_EQ(CurrentSelList.count, 0);
}

TEST_F(ChoiceWaitsTest, EmptyListEndsWithZero) {
  LiveLocalVars().storeRegister = 7;
  ResetSelInput(1);
  StepSel();
  EXPECT_EQ(LiveLocalVars().storeRegister, 0);
}

TEST_F(ChoiceWaitsTest, FlashBlinksTheChosenItemFiftyMillisecondsPerHalfStep) {
  WriteBlockInt(LiveStateBlock, 1492, 1);
  Gameexe.choices.selFlushCnt = 2;  // 2 x 2 + 1 = 5 half-steps: 250 ms
  MakeList({0, 0});
  ClickAndStep(1);
  EXPECT_EQ(LiveLocalVars().storeRegister, 11);
  ASSERT_EQ(CurrentProcState(), kProcSelFlush);
  const int start = AnimClock;

  const int expected[] = {1, -1, 1, -1};
  for (int step = 1; step <= 4; ++step) {
    AnimClock = start + 50 * step;
    StepSelFlush();
    EXPECT_EQ(CurrentSelList.highlight, expected[step - 1]) << step;
  }
  AnimClock = start + 249;
  StepSelFlush();
  EXPECT_EQ(CurrentSelList.count, 2);
  AnimClock = start + 250;
  StepSelFlush();
  EXPECT_EQ(CurrentSelList.count, 0);
  EXPECT_EQ(LastSelList.highlight, 1);
}

TEST_F(ChoiceWaitsTest, CopyDuplicatesItemsAndTexts) {
  MakeList({0, 1});
  SelList copy = {{}, 0, -1, 0, 0, 0, -1, -1, -1, 0, {}};
  CopySelList(&copy, &CurrentSelList);
  ASSERT_EQ(copy.count, 2);
  EXPECT_NE(copy.items.data, CurrentSelList.items.data);
  EXPECT_NE(copy.Items()[1].text.data, CurrentSelList.Items()[1].text.data);
  EXPECT_STREQ(copy.Items()[1].text.As<const char>(), "item1");
  EXPECT_EQ(copy.Items()[1].state, 1);
  char tag[32];
  MemGetTag(copy.items.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "VYK_SEL_BACKUP");
  MemGetTag(copy.Items()[0].text.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "VYK_SEL_BACKUP_STR");
  FreeSelList(&copy);
}

}  // namespace
}  // namespace sf
