// The system commands and the system command menu: states, dispatch, menu ids, the popup's
// structure and the slot captions.
#include "sysmenu/sys_com.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/process.h"
#include "support/game_folder.h"
#include "sysmenu/slot_header.h"
#include "sysmenu/sys_com_menu.h"
#include "sysmenu/sysmenu_hooks.h"

namespace sf {
namespace {

namespace headless = platform::headless;

struct ShellCalls {
  int keyResets = 0;
  int prevSel = 0;
  int menu = 0;
  int quit = 0;
  std::vector<int> windowModes;
};
// The hooks set in SetUp are lambdas without captures, so they reach their counters through this
// object. SetUp empties it for each test.
ShellCalls Calls;

class SysComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    headless::Reset();
    platform::SetVirtualTime(10000);
    ClearSaveStateBlock(LiveStateBlock);
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.init);
    // The commands' states are read from the live block, so the configured ones are copied there.
    // This has to follow both the clearing of the block and the rebuilding of the tables, or the
    // copy would be lost or out of date.
    for (int n = 0; n < kSysComCount; ++n) {
      LiveStateBlock.sysComState[n] = Gameexe.tables.sysComItem[n].state;
    }
    LiveStateBlock.skipAllowed = 1;
    LiveStateBlock.windowMenuSwitch[0] = LiveStateBlock.windowMenuSwitch[1] = 1;
    SystemSave = {};
    SkipSwitches = {};
    SavePointExists = ChoicePointExists = 0;
    SpecialCallActive = 0;
    PendingSpecialCall = -1;
    Calls = {};
    InterpreterShell.requestKeyReset = [] { ++Calls.keyResets; };
    InterpreterShell.returnToPrevSel = [](int, const char*) { ++Calls.prevSel; };
    InterpreterShell.returnToMenu = [](const char*, int, int) { ++Calls.menu; };
    InterpreterShell.quitGame = [] { return ++Calls.quit; };
    // The mode passes through unchanged, so the tests see in Calls.windowModes exactly the number
    // the command produced.
    InterpreterShell.normalizeWindowModeCode = [](int mode) { return mode; };
    InterpreterShell.getWindowModeCode = [] { return 1; };
    InterpreterShell.setWindowMode = [](int mode, int) { Calls.windowModes.push_back(mode); };
    // With no hooks set there is no answer about a CD for the BGM; the state test relies on this
    // before it sets one.
    SysMenuShell = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    // The caption also serves as the game id in the headers WriteSave makes, so those saves count
    // as belonging to this game.
    std::strcpy(Gameexe.program.caption, "Lantern Road");
    ClearSaveHeaderCache();
  }
  void TearDown() override {
    // The hooks are removed so that a later test in the same program does not call into this one's
    // counters.
    InterpreterShell = {};
    SysMenuShell = {};
    SavePointExists = ChoicePointExists = 0;
    PendingSpecialCall = -1;
    SkipSwitches = {};
    ClearSaveHeaderCache();
    ClearSaveStateBlock(LiveStateBlock);
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.init);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    headless::Reset();
  }

  // The popup as the player saw it; the popup answers id.
  static platform::Menu ShownPopup(int answer = 0) {
    // The answer must be queued before the popup opens, because the headless popup takes it at
    // once instead of waiting for a player. 0 stands for closing it without a choice.
    headless::QueueMenuAnswer(answer);
    SysComShowPopup(0);
    const auto& menus = headless::Menus();
    return menus.empty() ? platform::Menu{} : menus.back().menu;
  }
  // The search goes depth first through the submenus and returns the first match, or null. The
  // pointer leads into the menu passed in, so the caller has to keep that menu alive; the tests
  // hold it in a local.
  static const platform::MenuItem* Find(const platform::Menu& menu, const char* caption) {
    for (const auto& item : menu) {
      if (item.captionSjis == caption) return &item;
      if (const auto* found = Find(item.children, caption)) return found;
    }
    return nullptr;
  }
  static std::string Caption(int n) { return Gameexe.tables.sysComItem[n].caption; }
  // A save header of this game written into a slot's file.
  void WriteSave(int slot, const char* subtitle, int subtitleBytes) {
    test::WriteSlotHeader(game_, slot, Gameexe.program.caption, subtitle, subtitleBytes);
  }

  test::GameFolder game_;
};

// State 0 means the command is off, 1 that it can be used and 2 that it is greyed.
TEST_F(SysComTest, StatesFollowTheGame) {
  // Save without a save point is greyed, and off with "#SAVE_USE=0".
  EXPECT_EQ(SysComGetState(kSysComSave), 2);
  SavePointExists = 1;
  EXPECT_EQ(SysComGetState(kSysComSave), 1);
  Gameexe.program.saveUse = 0;
  EXPECT_EQ(SysComGetState(kSysComSave), 0);
  EXPECT_EQ(SysComGetState(kSysComLoad), 0);
  Gameexe.program.saveUse = 1;

  struct Case {
    int rule;
    int readState;
    int skipUnread;
    int forbidden;
    int want;
  };
  // Rule 1 wants read text (state 2) and ignores the unread setting; rule 2 also accepts unread
  // text once the player allows skipping it; rule 0 does not look at the text. The last row shows
  // that the scenario's ban greys the command even for read text under rule 0.
  const Case cases[] = {
      {1, 2, 0, 0, 1}, {1, 1, 1, 0, 2}, {2, 1, 1, 0, 1},
      {2, 1, 0, 0, 2}, {0, 0, 0, 0, 1}, {0, 2, 0, 1, 2},
  };
  for (const Case& c : cases) {
    Gameexe.program.readJumpSystemUse = c.rule;
    LiveStateBlock.readTextState = c.readState;
    SystemSave.skipUnread = c.skipUnread;
    LiveStateBlock.readSkipForbidden = c.forbidden;
    EXPECT_EQ(SysComGetState(kSysComReadSkip), c.want)
        << "rule " << c.rule << " read " << c.readState << " unread " << c.skipUnread;
  }
  // During an EX call the state kept at its start answers, though skipping was forbidden since.
  SpecialCallActive = 1;
  // The last case left read skip forbidden, so the live state alone would give 2. The 1 expected
  // below therefore proves that the kept value is used.
  SpecialCallKept.readJumpMode = 1;
  EXPECT_EQ(SysComGetState(kSysComReadSkip), 1);
  SpecialCallActive = 0;

  EXPECT_EQ(SysComGetState(kSysComHideWindows), 2);  // nothing to hide
  // A state of 1 in the block is not enough for the BGM source: the command stays off until the
  // hook reports a choice.
  LiveStateBlock.sysComState[kSysComBgmSource] = 1;
  EXPECT_EQ(SysComGetState(kSysComBgmSource), 0);
  SysMenuShell.bgmCdChoice = [] { return 3; };
  EXPECT_EQ(SysComGetState(kSysComBgmSource), 1);
  // Numbers outside the command range get fixed answers: 0 as the state and -1 as the value.
  EXPECT_EQ(SysComGetState(-1), 0);
  EXPECT_EQ(SysComGetValue(32), -1);
}

TEST_F(SysComTest, SwitchesAndConfirmations) {
  // Automatic skip while read skip is locked leaves read skip off; switching it off clears both.
  LiveStateBlock.readSkipForbidden = 1;
  // Each dispatch with value 0 flips the switch, so the same call turns it on here and off below.
  SysComDispatch(kSysComAutoSkip, 0);
  EXPECT_EQ(SystemSave.autoReadSkip, 1);
  EXPECT_EQ(SkipSwitches.readSkipMode, 0);
  // Read skip is set by hand because the lock kept it off above; otherwise the check that
  // switching off clears it would prove nothing.
  SkipSwitches.readSkipMode = 1;
  SysComDispatch(kSysComAutoSkip, 0);
  EXPECT_EQ(SystemSave.autoReadSkip, 0);
  EXPECT_EQ(SkipSwitches.readSkipMode, 0);

  // Command 17's value 0 means on, stored as 1.
  SysComDispatch(kSysComWeather, 0);
  EXPECT_EQ(SystemSave.shownSwitches[0], 1);
  EXPECT_EQ(SysComGetValue(kSysComWeather), 0);

  // The BGM source is stored only when it changes.
  SysComDispatch(kSysComBgmSource, 0);
  EXPECT_EQ(SystemSave.bgmFromCd, 0);
  // The stored source was 0, so the dispatch above left it alone, and only this one changes it.
  SysComDispatch(kSysComBgmSource, 1);
  EXPECT_EQ(SystemSave.bgmFromCd, 1);

  // Without boxes sub-item 0 goes on with the game; 1 acts.
  Gameexe.tables.sysComMod2 = 0;
  for (int n : {kSysComPrevSel, kSysComReturnToMenu, kSysComQuit}) SysComDispatch(n, 0);
  EXPECT_EQ(Calls.prevSel + Calls.menu + Calls.quit, 0);
  SysComDispatch(kSysComReturnToMenu, 1);
  EXPECT_EQ(Calls.menu, 1);
  // With boxes the answer decides, under the caption "確認".
  Gameexe.tables.sysComMod2 = 1;
  // The answer is queued first because the box opens and closes inside the dispatch.
  headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  SysComDispatch(kSysComQuit, 0);
  EXPECT_EQ(Calls.quit, 0);
  ASSERT_FALSE(headless::MessageBoxes().empty());
  EXPECT_EQ(headless::MessageBoxes().back().captionSjis, "\x8A\x6D\x94\x46");

  // The scenario's entry leaves the menu's own commands alone.
  SavePointExists = ChoicePointExists = 1;
  // Both restore points exist, so a command that does nothing here is held back by the scenario's
  // entry and not by a missing point.
  for (int n : {0, 1, 14, 24, 25, 26, 27, 28, 29, 30, 31}) SysComExecute(n, 1, 1);
  // The total of 1 is the return to the menu made earlier in this test; the loop added nothing.
  EXPECT_EQ(Calls.prevSel + Calls.menu + Calls.quit, 1);
  EXPECT_EQ(SkipSwitches.readSkipMode, 0);
  EXPECT_EQ(SystemSave.autoMode, 0);
  EXPECT_EQ(SysComHideWinRequest, 0);
}

// The previous choice and the debugger's history entry load as a slot does: the screen fades
// out first and the load fades in.
TEST_F(SysComTest, TheRestorePointsLoadWithTheFade) {
  ChoicePointExists = 1;
  SaveHistoryLoadReady = 1;
  for (int slot : {kRestorePointChoice, kRestorePointHistory}) {
    // Each pass starts again from the event state with an empty stack. The first load leaves an
    // entry behind, and the check for exactly one entry would fail on the second pass.
    LiveStateBlock.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
    LiveStateBlock.procStack.count = 0;
    SaveSlotLoadFromMenu(slot);
    EXPECT_EQ(CurrentProcState(), kProcFadeOut) << slot;
    ASSERT_EQ(LiveStateBlock.procStack.count, 1) << slot;
    // The load waits on the stack beneath the fade-out. Its first parameter is the restore point
    // and its second, 1, asks for the fade-in.
    EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcLoad) << slot;
    EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], slot);
    EXPECT_EQ(LiveStateBlock.procStack.params[0].words[1], 1) << slot;
  }
  // TearDown does not reset this flag, so it is cleared here to keep later tests from finding a
  // history entry ready.
  SaveHistoryLoadReady = 0;
}

TEST_F(SysComTest, TheManualOpensAsADocumentInsideTheGame) {
  // In this mode launches are noted down and no program is started. Taking the records once right
  // after discards what earlier tests may have left.
  platform::SetLaunchMode(platform::LaunchMode::kRecord);
  platform::TakeLaunchRecords();
  SysComDispatch(kSysComManual, 0);  // no path
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  std::strcpy(Gameexe.program.manualPath, "manual.html");
  SysComDispatch(kSysComManual, 0);  // missing
  ASSERT_EQ(headless::MessageBoxes().size(), 2u);
  EXPECT_NE(headless::MessageBoxes().back().textSjis.find("manual.html"), std::string::npos);
  // Leaving the game's folders is refused like a missing file: one more box, and nothing launched.
  std::strcpy(Gameexe.program.manualPath, "..\\manual.html");
  SysComDispatch(kSysComManual, 0);  // outside the game's folders
  EXPECT_EQ(headless::MessageBoxes().size(), 3u);
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());

  test::GameFolder data;
  data.AddFile("manual.html", "<html></html>");
  StrCopy(BaseFolderTable[kBaseSlotData], data.Path().c_str(), kPathSize);
  std::strcpy(Gameexe.program.manualPath, "manual.html");
  // Reporting full screen makes the command switch to window mode 1 before it opens the document,
  // which is the single entry checked in Calls.windowModes.
  InterpreterShell.getWindowModeCode = [] { return 0; };  // full screen
  SysComDispatch(kSysComManual, 0);
  const auto launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].argv.back().find("manual.html"), std::string::npos);
  EXPECT_EQ(Calls.windowModes, std::vector<int>{1});
  platform::SetLaunchMode(platform::LaunchMode::kFollowBackend);
}

TEST_F(SysComTest, MenuIdsDecode) {
  EXPECT_EQ(SysComOnMenuId(20105), kSysComScreenMode);
  EXPECT_EQ(Calls.windowModes, std::vector<int>{4});
  EXPECT_EQ(SysComOnMenuId(20001), kSysComSave);  // the list dialog, cancelled
  // An id for a special call also answers -1, although it has had an effect: the call is left
  // pending. So -1 means that no system command was run, not that nothing happened.
  EXPECT_EQ(SysComOnMenuId(23001), -1);
  EXPECT_EQ(PendingSpecialCall, 1);
  EXPECT_EQ(SysComOnMenuId(21300), -1);
  EXPECT_EQ(SysComOnMenuId(22300), -1);
  EXPECT_EQ(SysComOnMenuId(0), -1);
}

TEST_F(SysComTest, PopupStructure) {
  // A settings group whose commands are all hidden leaves no stray separator.
  for (int n : {kSysComWindowBack, kSysComWindowFrame}) LiveStateBlock.sysComState[n] = 0;
  const platform::Menu menu = ShownPopup();
  ASSERT_FALSE(menu.empty());
  EXPECT_FALSE(menu.front().separator);
  EXPECT_FALSE(menu.back().separator);
  // Starting at 1 lets each item be compared with the one before it, so two separators in a row
  // are caught wherever a whole group has vanished.
  for (size_t i = 1; i < menu.size(); ++i) {
    EXPECT_FALSE(menu[i].separator && menu[i - 1].separator) << "at " << i;
  }
  // Without a save point save is a greyed item; a greyed command with sub-items is plain.
  const auto* save = Find(menu, Caption(kSysComSave).c_str());
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->enabled);
  EXPECT_TRUE(save->children.empty());
  // State 2 greys the voice command, which normally opens a submenu. The popup must then show it
  // as a single disabled item without children.
  LiveStateBlock.sysComState[kSysComKoeMode] = 2;
  const platform::Menu greyed = ShownPopup();
  const auto* koe = Find(greyed, Caption(kSysComKoeMode).c_str());
  ASSERT_NE(koe, nullptr);
  EXPECT_FALSE(koe->enabled);
  EXPECT_TRUE(koe->children.empty());
  // The popup restarts the auto timer, resets the keys and holds the next frame's clocks.
  EXPECT_GE(Calls.keyResets, 2);
  EXPECT_EQ(LiveStateBlock.clockState.clockOverride, -1);
}

TEST_F(SysComTest, SlotCaptionsAndLists) {
  struct Case {
    int count;
    int slot;
    const char* want;
  };
  // The number is padded to the digits of the slot count: one for 9 slots, two for 10, three for
  // 100. Slots are numbered from 0, and the last argument of 1 is what puts the number in front.
  const Case cases[] = {{9, 8, "[8] "}, {10, 9, "[09] "}, {100, 99, "[099] "}};
  for (const Case& c : cases) {
    Gameexe.program.saveCnt = c.count;
    char caption[160];
    SaveSlotCaption(nullptr, c.slot, caption, sizeof caption, 1);
    EXPECT_EQ(std::string(caption), std::string(c.want) + Gameexe.program.saveNoData);
  }
  Gameexe.program.saveFormat = 2;
  char caption[160];
  SaveSlotCaption(nullptr, 3, caption, sizeof caption, 0);
  EXPECT_STREQ(caption, Gameexe.program.saveNoData);

  // A subtitle that fills its field without a terminator stays inside it.
  Gameexe.program.saveCnt = 4;
  Gameexe.program.saveFormat = 3;
  const std::string full(128, 'A');
  // All 128 bytes of the field are filled, so no terminator follows the subtitle. The whole
  // caption is 4 + 18 + 128 = 150 characters and fits the buffer of 160, so nothing else can have
  // cut it.
  WriteSave(2, full.c_str(), 128);
  const SaveHeader* header = GetSaveHeader(2);
  ASSERT_NE(header, nullptr);
  SaveSlotCaption(header, 2, caption, sizeof caption, 1);
  // The header's time lists the weekday between month and day, so {2026, 12, 3, 16, 9, 5} reads as
  // 16 December, 09:05.
  EXPECT_EQ(std::string(caption), "[2] 2026/12/16(09:05) " + full);
  // A short buffer cuts the caption: eleven characters and the terminator fill the twelve bytes.
  char small[12];
  SaveSlotCaption(header, 2, small, sizeof small, 1);
  EXPECT_EQ(std::strlen(small), 11u);

  // Loading greys the empty slots and checks the newest; saving enables every slot.
  headless::QueueMenuAnswer(0);
  EXPECT_EQ(SaveSlotPopup(1), -1);
  platform::Menu shown = headless::Menus().back().menu;
  // Four slots are configured, and the popup has one entry more than that.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_FALSE(shown[0].enabled);
  EXPECT_TRUE(shown[2].enabled);
  EXPECT_TRUE(shown[2].checked);
  // Menu ids are one above the slot number because 0 means cancelled, so answer 2 returns slot 1.
  headless::QueueMenuAnswer(2);
  EXPECT_EQ(SaveSlotPopup(0), 1);
  shown = headless::Menus().back().menu;
  EXPECT_TRUE(shown[0].enabled);
}

TEST_F(SysComTest, ReadSkipFromThePopupWaitsForEnter) {
  // Commands with values own 20 ids each, counted from the base, so this is value 0 of read skip.
  const int readSkipId = kSysComMenuIdValued + 20 * kSysComReadSkip;
  // The first pass releases Enter at poll 52; in the second, 0 means it is not released at all.
  for (int releasePoll : {52, 0}) {
    headless::Reset();
    platform::SetVirtualTime(10000);
    headless::ScheduleEvent(1, platform::KeyEvent(true, platform::kVkReturn));
    if (releasePoll != 0) {
      headless::ScheduleEvent(releasePoll, platform::KeyEvent(false, platform::kVkReturn));
    }
    platform::PumpEvents();
    platform::Event event;
    // The key press is taken out of the queue here, while the key itself still counts as held
    // down.
    while (platform::PollEvent(&event)) {
    }
    ASSERT_TRUE(platform::IsKeyDown(platform::kVkReturn));
    const uint32_t start = platform::TimeGetTime();
    SkipSwitches.readSkipMode = 0;
    Gameexe.program.readJumpSystemUse = 0;
    ShownPopup(readSkipId);
    EXPECT_EQ(SkipSwitches.readSkipMode, 1);
    const uint32_t waited = platform::TimeGetTime() - start;
    if (releasePoll != 0) {
      // The press came with poll 1, which leaves 51 polls up to the release; at 10 ms each that
      // makes 510 ms.
      EXPECT_EQ(waited, 510u);
    } else {
      // With Enter held down the wait gives up after three seconds, and read skip is on all the
      // same. The upper bound leaves room for the last step of the wait.
      EXPECT_GE(waited, 3000u);
      EXPECT_LT(waited, 3020u);
    }
  }
}

}  // namespace
}  // namespace sf
