/*
 * Checks how the commands of module 1:33 are routed to their group handlers and when they close
 * the message windows. The fixture replaces the window calls with functions that write to a shared
 * event log, and the routing tests also replace the group handlers, so the order of the log shows
 * whether the closing step came before or after the group. Exec builds a scene of one command,
 * dispatches it and checks that its parameters were read to the end. Further tests cover the
 * rectangle and effect-entry helpers, the forgotten background and the layout of the saved state.
 */
#include "scene_effects/grp/grp_commands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "render/render_hooks.h"
#include "scene_effects/grp/grp_groups.h"
#include "shell/engine_hooks.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

using test::Cmd8;
using test::Lit;
using test::ParamList;

// Shared by the recorders and the window hooks, which have no captures; it has to be cleared
// between commands whose events are compared separately.
std::vector<std::string> Events;

// A handler is not told which group it serves, so the number is a template argument and a separate
// function exists for each group. The parameters still have to be skipped, or the position check
// in Exec would fail.
template <int G>
void RecordGroup(InterpContext&, SceneRecord& rec) {
  Events.push_back("group " + std::to_string(G));
  SkipGrpCommandParams(rec);
}

// The fold expression puts RecordGroup<0>, RecordGroup<1> and so on into the slots of the same
// number. They stay until ResetGrpGroupHandlers, which TearDown calls.
template <std::size_t... G>
void InstallRecorders(std::index_sequence<G...>) {
  ((GrpGroupHandlers[G] = RecordGroup<static_cast<int>(G)>), ...);
}

// The tests work on global engine state, so SetUp brings it to a game start in the event state and
// TearDown undoes the hooks. Memory is started first and the leak report comes last, after the
// scene image and the message ring are released.
class GrpCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
    LiveStateBlock.procState.state = kProcEvent;
    UnhandledCommandFlag = 0;
    InterruptCallActive = 0;
    GrpCommandsReset();
    Events.clear();
    // Filled by position: first the new-page call, which logs both its arguments, then the
    // dropping of the show requests.
    GrpWindowEngine = {
        [](int all, int store) {
          Events.push_back("page " + std::to_string(all) + " " + std::to_string(store));
        },
        [] { Events.push_back("requests"); }};
  }
  void TearDown() override {
    ResetGrpWindowCalls();
    ResetGrpGroupHandlers();
    test::ReleaseSceneImage();
    ClearSaveStateBlock(LiveStateBlock);
    UnhandledCommandFlag = 0;
    InterruptCallActive = 0;
    GrpCommandsReset();
    DebugMsgRingFree();
    MemReportLeaks();
  }

  // One module 1:33 command with a string and two integers, run as the main loop does; the
  // position must end after it.
  static void Exec(int opcode, int overload = 0) {
    const std::string bytes =
        Cmd8(1, 33, opcode, 3, overload) + ParamList({test::Quoted("BG01"), Lit(20), Lit(-5)});
    test::InstallSceneImage(1, bytes);
    // Dispatch reads from the current position, so it is set back to the start of the newly
    // installed bytecode.
    LiveSceneRecord.cur = LiveSceneRecord.bytecode;
    DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
    // The parameters are released here because the dispatcher is called directly, outside the main
    // loop.
    FreeCommandParams(kCommandParamCount, CommandParams);
    EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode,
              static_cast<std::ptrdiff_t>(bytes.size()))
        << "opcode " << opcode << " left its parameters unread";
  }
};

// The module's own table, written out from the command list: corner forms with their group,
// their closing step and whether a size form (+ 1000) exists.
struct OpcodeCase {
  int opcode;
  GrpGroup group;
  // kG closes before the group under the GRPCOM switch, kW before it under the WAIP switch,
  // kWAfter after it under the WAIP switch, and kNone does not close.
  GrpClose close;
  bool sizeForm;
};
std::vector<OpcodeCase> ListedOpcodes() {
  std::vector<OpcodeCase> cases;
  // One call describes a family of opcodes that share group, closing step and size form; a group
  // whose opcodes differ in these takes several calls.
  auto add = [&](std::initializer_list<int> opcodes, GrpGroup group, GrpClose close, bool size) {
    for (int op : opcodes) cases.push_back({op, group, close, size});
  };
  using enum GrpClose;
  add({10, 15, 16, 17, 20, 21}, kGrpGroupBank, kNone, false);
  // Opcode 11 belongs to the bank group but starts a transition, and it closes under the WAIP
  // switch, unlike its neighbours.
  add({11}, kGrpGroupBank, kW, false);
  add({30}, kGrpGroupKanji, kG, false);
  add({31, 32, 33, 34, 35}, kGrpGroupBank, kG, false);
  add({50, 51}, kGrpGroupPdtExpand, kG, true);
  add({70, 71}, kGrpGroupPdtExpand, kG, false);
  add({52, 53, 54, 56, 62, 63, 64, 66}, kGrpGroupDisplay, kWAfter, true);
  add({72, 73, 74, 76, 82, 83, 84, 86}, kGrpGroupDisplay, kWAfter, false);
  add({55, 57, 58, 65, 67, 68}, kGrpGroupBgChr, kW, true);
  add({75, 77, 78, 85, 87, 88}, kGrpGroupBgChr, kW, false);
  add({100, 101, 102, 120, 121, 140, 141, 600, 601, 620,
       621, 640, 641, 700, 701, 720, 721, 740, 741, 800},
      kGrpGroupCopy, kG, true);
  add({160, 161, 162, 163, 164, 165}, kGrpGroupRotateCopy, kG, true);
  // Same group as 160 to 165, but without a closing step.
  add({169}, kGrpGroupRotateCopy, kNone, true);
  add({200, 201, 220, 221, 240, 241}, kGrpGroupFill, kG, true);
  add({300, 301, 302, 303, 320, 321, 322, 323, 340, 341, 342, 343}, kGrpGroupFilter, kG, true);
  add({400}, kGrpGroupExchange, kG, true);
  add({401, 409}, kGrpGroupStretch, kG, true);
  add({402}, kGrpGroupStretchMove, kG, true);
  add({403}, kGrpGroupFade, kG, true);
  add({404}, kGrpGroupFlash, kG, true);
  add({405}, kGrpGroupFlashRepeat, kG, true);
  add({406}, kGrpGroupScroll, kG, true);
  add({407}, kGrpGroupShift, kG, true);
  add({408}, kGrpGroupSlide, kG, true);
  add({410, 411}, kGrpGroupNumber, kG, false);
  add({500}, kGrpGroupCopyEasy, kG, true);
  add({501, 502}, kGrpGroupCopyAndOr, kG, true);
  return cases;
}

// With only one of the two switches on, the events of one command: its closing step (a new
// page and the dropped show requests) before or after its group, or none.
std::vector<std::string> ExpectedEvents(const OpcodeCase& c, bool waipSwitch) {
  const std::string group = "group " + std::to_string(c.group);
  // With only the WAIP switch on, opcode 100 (kG) logs just its group, while 75 (kW) logs the page
  // and the requests first. With only GRPCOM on it is the other way round.
  const bool closes =
      c.close == GrpClose::kG ? !waipSwitch : c.close != GrpClose::kNone && waipSwitch;
  if (!closes) return {group};
  if (c.close == GrpClose::kWAfter) return {group, "page 1 0", "requests"};
  return {"page 1 0", "requests", group};
}

TEST_F(GrpCommandTest, EveryListedOpcodeReachesItsGroupWithItsClosingStep) {
  InstallRecorders(std::make_index_sequence<kGrpGroupCount>());
  for (const OpcodeCase& c : ListedOpcodes()) {
    // The second pass adds 1000 where a size form exists: 52 is run as 52 and 1052, but 72 only as
    // 72.
    for (int form = 0; form < (c.sizeForm ? 2 : 1); ++form) {
      const int opcode = c.opcode + form * 1000;
      for (bool waipSwitch : {true, false}) {
        SCOPED_TRACE("opcode " + std::to_string(opcode) + (waipSwitch ? " WAIP" : " GRPCOM"));
        // Exactly one switch is on, so a command that listened to the wrong one would log a
        // closing step in one pass and miss it in the other.
        LiveStateBlock.waipWindowClose = waipSwitch ? 1 : 0;
        LiveStateBlock.grpComWindowClose = waipSwitch ? 0 : 1;
        Events.clear();
        Exec(opcode);
        EXPECT_EQ(Events, ExpectedEvents(c, waipSwitch));
        EXPECT_EQ(UnhandledCommandFlag, 0);
      }
    }
  }
}

TEST_F(GrpCommandTest, OpcodesOutsideTheTableAreUnhandled) {
  InstallRecorders(std::make_index_sequence<kGrpGroupCount>());
  // 60, 61, 80 and 81 are gaps in the list; 1070, 1078, 1410, 1411 and 1010 are listed opcodes
  // plus 1000 that have no size form; 9999 lies beyond them.
  for (int opcode : {60, 61, 80, 81, 1070, 1078, 1410, 1411, 1010, 9999}) {
    SCOPED_TRACE(opcode);
    // Reset for each opcode, since a 1 left by the previous one would hide a command that was
    // accepted.
    UnhandledCommandFlag = 0;
    Events.clear();
    test::InstallSceneImage(1, Cmd8(1, 33, opcode, 0, 0));
    LiveSceneRecord.cur = LiveSceneRecord.bytecode;
    DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
    EXPECT_EQ(UnhandledCommandFlag, 1);
    EXPECT_TRUE(Events.empty());
  }
}

TEST_F(GrpCommandTest, ClosingStepsFollowTheSwitchesTheInterruptCallAndTheSkipFlag) {
  LiveStateBlock.grpComWindowClose = 1;
  // PDTEXPAND into bank 20 is refused, but the windows still close first and nothing is recorded.
  Exec(70, 1);
  EXPECT_EQ(Events, (std::vector<std::string>{"page 1 0", "requests"}));
  EXPECT_EQ(GrpStackCount, 0);

  Events.clear();
  // The GRPCOM switch is still on, so opcode 70 would log its closing step again if the interrupt
  // call did not suppress it.
  InterruptCallActive = 1;
  Exec(70, 1);
  Exec(73, 1);
  EXPECT_TRUE(Events.empty());
  InterruptCallActive = 0;

  // A display command that only repeated the shown background keeps the windows.
  LiveStateBlock.waipWindowClose = 1;
  GrpGroupHandlers[kGrpGroupDisplay] = [](InterpContext&, SceneRecord& rec) {
    GrpTransitionSkipFlag = 1;
    SkipGrpCommandParams(rec);
  };
  Exec(73, 1);
  EXPECT_TRUE(Events.empty());
  GrpTransitionSkipFlag = 0;
  ResetGrpGroupHandlers();
  GrpForgetShownBg();  // the BG shown above would be a repeat
  Exec(73, 1);
  EXPECT_EQ(Events, (std::vector<std::string>{"page 1 0", "requests"}));

  // Windows 0 and 63 both hold a request, so clearing only one of them would leave the sum above
  // 0.
  MsgWinWorks[0].requested = MsgWinWorks[63].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[0]);
  NoteMsgWinTransition(MsgWinWorks[63]);
  ClearAllMsgWinShowRequests();
  EXPECT_EQ(MsgWinWorks[0].requested + MsgWinWorks[63].requested, 0);
}

TEST_F(GrpCommandTest, SizeFormsBecomeCornersAndEffectEntriesFallBackToZero) {
  struct Case {
    int opcode, x, y, w, h, x2, y2;
  };
  // From opcode 1000 on, the second pair is a size and the far corner is start + size - 1: 10,20
  // with 5x3 ends at 14,22, and -4 with width 2 ends at -3. A size of 0 gives the same corner as
  // 1. Below 1000 the values are corners already and stay unchanged.
  for (const Case& c : {Case{1100, 10, 20, 0, 0, 10, 20}, Case{1100, 10, 20, 1, 1, 10, 20},
                        Case{1100, 10, 20, 5, 3, 14, 22}, Case{1100, -4, 0, 2, 0, -3, 0},
                        Case{999, 10, 20, 5, 3, 5, 3}, Case{100, 10, 20, 0, 0, 0, 0}}) {
    // GrpRectFromSize takes the opcode from the command header, not from an argument.
    CommandHeader.opcode = c.opcode;
    int x1 = c.x, y1 = c.y, x2 = c.w, y2 = c.h;
    GrpRectFromSize(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{c.x, c.y, c.x2, c.y2}))
        << c.opcode << " " << c.w << "x" << c.h;
  }

  Gameexe.choices.wipe[0].displayNo = 50;
  Gameexe.choices.wipe[0].time = 321;
  Gameexe.choices.wipe[999].displayNo = 7;
  WipeEffectEntry entry{};
  GetWipeEffectEntry(999, &entry);
  EXPECT_EQ(entry.displayNo, 7);
  // These are the numbers just outside 0..999. The entry still holds displayNo 7 from the call
  // before, so 50 proves that it was overwritten with entry 0.
  for (int n : {1000, -1}) {
    GetWipeEffectEntry(n, &entry);
    EXPECT_EQ(entry.displayNo, 50);
    EXPECT_EQ(entry.time, 321);
  }
  // The table is global and the fixture does not clear it.
  Gameexe.choices.wipe[0] = Gameexe.choices.wipe[999] = WipeEffectEntry{};
}

TEST_F(GrpCommandTest, DefaultRectanglesOfBanksAndScreen) {
  // The 9s show that the call writes all six values. Corners are inclusive, hence width - 1 and
  // height - 1.
  int x1 = 9, y1 = 9, x2 = 9, y2 = 9, dx = 9, dy = 9;
  GrpRectOfBank(40, x1, y1, x2, y2, &dx, &dy);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2, dx, dy}),
            (std::vector<int>{0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1,
                              0, 0}));
}

TEST_F(GrpCommandTest, StackChangesForgetTheShownBackground) {
  // The fixture does not install these hooks; here the push has to reach the code that forgets the
  // background.
  InstallEngineHooks();
  std::strcpy(GrpShownBgName, "BG01");
  GrpShownBgTone = 3;
  GrpStackPush(GrpStackEntryFor(100));
  EXPECT_STREQ(GrpShownBgName, "");
  EXPECT_EQ(GrpShownBgTone, -1);
  GrpStackInit(0);
  // TearDown does not reset these hooks, so the test has to, or they would stay active in later
  // tests.
  ResetGrpStackHooks();
  ResetImageBankHooks();
  ResetDebugMsgHooks();
  ResetRenderHooks();
}

TEST_F(GrpCommandTest, ModuleStateLivesInTheBlockAndLoadedNamesAreTerminated) {
  // The offsets are fixed numbers so that a field added, removed or resized ahead of them fails
  // here. The names take 36 bytes: 1616 - 1580 and 1656 - 1620.
  EXPECT_EQ(offsetof(SaveStateBlock, waipWindowClose), 1560u);
  EXPECT_EQ(offsetof(SaveStateBlock, grpComWindowClose), 1564u);
  EXPECT_EQ(offsetof(SaveStateBlock, lastBgName), 1580u);
  EXPECT_EQ(offsetof(SaveStateBlock, lastBgTone), 1616u);
  EXPECT_EQ(offsetof(SaveStateBlock, lastHaikeiName), 1620u);
  EXPECT_EQ(offsetof(SaveStateBlock, lastHaikeiTone), 1656u);
  EXPECT_EQ(offsetof(SaveStateBlock, grpKeepMark), 2209600u);
  // A game start gives the names empty and the tones and the mark -1.
  EXPECT_EQ(LiveStateBlock.lastBgTone, -1);
  EXPECT_EQ(LiveStateBlock.lastHaikeiTone, -1);
  EXPECT_EQ(LiveStateBlock.grpKeepMark, -1);

  // The whole array is filled, leaving no terminator, so strlen would run past the field without
  // the repair. The repair gives up the last of the 36 bytes for the zero and keeps 35.
  std::memset(LiveStateBlock.lastBgName, 'A', sizeof LiveStateBlock.lastBgName);
  std::memset(LiveStateBlock.lastHaikeiName, 'B', sizeof LiveStateBlock.lastHaikeiName);
  GrpCommandsRepairLoaded(LiveStateBlock);
  EXPECT_EQ(std::strlen(LiveStateBlock.lastBgName), 35u);
  EXPECT_EQ(std::strlen(LiveStateBlock.lastHaikeiName), 35u);
}

}  // namespace
}  // namespace sf
