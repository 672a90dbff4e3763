#include "shell/game_system.h"

#include <cstdint>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_buf.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/screen_zoom.h"
#include "interpreter/alloc_banks.h"
#include "interpreter/call_stack.h"
#include "interpreter/choice_waits.h"
#include "interpreter/far_call.h"
#include "interpreter/global_vars.h"
#include "interpreter/local_vars.h"
#include "interpreter/proc_state.h"
#include "interpreter/read_flags.h"
#include "interpreter/save_points.h"
#include "interpreter/save_state_block.h"
#include "interpreter/scene_files.h"
#include "interpreter/special_call_commands.h"
#include "interpreter/thumbnails.h"
#include "interpreter/waits.h"
#include "render/screen_filter.h"
#include "shell/devices.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "text/msg_windows.h"

namespace sf {

int SeenPackReloadFlag = 1;

namespace {

constexpr char kInitReport[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x8F\x89\x8A\xFA\x89\xBB";
constexpr char kReleaseReport[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x8AJ\x95\xFA";

struct GameSystemArgs {
  int workBank;             // create (init) or free (release) bank 0
  int keepCursorAndReason;  // init only
};

struct GameSystemStep {
  const char* name;
  void (*run)(const GameSystemArgs&);
};

void InitDrawingTarget(const GameSystemArgs&) {
  DrawSurface = {reinterpret_cast<uint32_t*>(FrameBuffer.Pixels()), Display.screenWidth,
                 Display.screenHeight};
  FrameClocks.clockAdvanceValid = 0;
}

void InitSceneLocations(const GameSystemArgs&) {
  CheckSeenPack();
  BuildSeenLocationTable();
  if (SeenPackReloadFlag != 0) {
    LoadSeenPackIndex();
    SeenPackReloadFlag = 0;
  }
}

// The interpreter starts in EVENT with an empty PROC stack.
void InitProcStates(const GameSystemArgs&) {
  LiveStateBlock.procState = {};
  LiveStateBlock.procState.state = kProcEvent;
  LiveStateBlock.procStack = {};
}

void InitInterpreterPosition(const GameSystemArgs&) {
  InitInterpContext();
  InitSavePoints();
  InterruptErrorShown = 0;
}

void InitReadFlags(const GameSystemArgs&) {
  AllocReadFlags();
  ReadReadFlagFile();
  CountReadFlags();
}

void InitNames(const GameSystemArgs&) { InitGlobalNames(); }

// The global save overrides the configured initial values.
void InitGlobals(const GameSystemArgs&) {
  InitGlobalVars();
  ReadGlobalSave();
}

void RunResetGameState(const GameSystemArgs& args) { ResetGameState(args.keepCursorAndReason); }

void InitSubtitle(const GameSystemArgs&) {
  LiveStateBlock.gameSubtitle[0] = '\0';
  UpdateWindowTitle();
}

void InitLocalBanks(const GameSystemArgs&) {
  InitLocalVars();
  ResetAllocFlagBanks();
  std::memset(LiveStateBlock.bankL, 0, sizeof LiveStateBlock.bankL);
  std::memset(LiveStateBlock.bankK, 0, sizeof LiveStateBlock.bankK);
  SpecialCallActive = 0;
}

void ResetTimers(const GameSystemArgs&) { ResetTimersAndCounters(); }

void InitBanks(const GameSystemArgs& args) { BankInit(args.workBank); }

void InitGrpStack(const GameSystemArgs&) { GrpStackInit(0); }

void InitScreenFilter(const GameSystemArgs&) { ScreenFilterInit(); }

void InitChoices(const GameSystemArgs&) { InitSelLists(); }

void InitImageCaches(const GameSystemArgs&) {
  G00FsInit();
  GanFsInit();
  G00BufInit();
}

void InitCallCommands(const GameSystemArgs&) { InitSpecialCallCommands(); }

void ReportInit(const GameSystemArgs&) {
  if (DebugModeFlag == 0) return;
  DebugMsgReport(kInitReport, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  ReportSeparatorLine(0);
}

constexpr GameSystemStep kInitSteps[] = {
    {"DrawingTarget", InitDrawingTarget},
    {"SceneLocations", InitSceneLocations},
    {"ProcStates", InitProcStates},
    {"InterpContext", InitInterpreterPosition},
    {"ReadFlags", InitReadFlags},
    {"GlobalNames", InitNames},
    {"GlobalVars", InitGlobals},
    {"ResetGameState", RunResetGameState},
    {"Subtitle", InitSubtitle},
    {"LocalBanks", InitLocalBanks},
    {"TimersAndCounters", ResetTimers},
    {"BankInit", InitBanks},
    {"GrpStackInit", InitGrpStack},
    {"ScreenFilterInit", InitScreenFilter},
    {"SelLists", InitChoices},
    {"ImageCaches", InitImageCaches},
    {"CallCommands", InitCallCommands},
    {"InitReport", ReportInit},
};

void ReleaseSeenPackIndex(const GameSystemArgs&) {
  if (SeenPackReloadFlag != 0) FreeSeenPackIndex();
}

void ReleaseScene(const GameSystemArgs&) {
  ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
  ReleaseThumbnailCapture();
  ResetSavePointInfo();
}

void ReleaseVarBlocks(const GameSystemArgs&) {
  WriteGlobalSave();
  FreeMStrVars();
  WriteReadFlagFile();
  FreeReadFlags();
  FreeSStrVars();
  FreeAllocFlagBanks();
}

// The preload slots go last: their references are to slots the file system has freed already.
void ReleaseImageCaches(const GameSystemArgs&) {
  G00FsFreeAll();
  GanFsFreeAll();
  G00BufFreeAll();
}

void ReleaseBanks(const GameSystemArgs& args) {
  BankFreeAll(args.workBank);
  BankFreeSavedCopies();
}

void ReportRelease(const GameSystemArgs&) {
  if (DebugModeFlag != 0) {
    DebugMsgReport(kReleaseReport, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  }
}

constexpr GameSystemStep kReleaseSteps[] = {
    {"SeenPackIndex", ReleaseSeenPackIndex},
    {"SceneData", ReleaseScene},
    {"VarBlocks", ReleaseVarBlocks},
    {"ImageCaches", ReleaseImageCaches},
    {"BankFreeAll", ReleaseBanks},
    {"TimersAndCounters", ResetTimers},
    {"SelLists", InitChoices},
    {"ReleaseReport", ReportRelease},
};

void RunSteps(const auto& steps, const GameSystemArgs& args) {
  for (const GameSystemStep& step : steps) {
    ReportShellStep(step.name);
    step.run(args);
  }
}

// One int of the system-settings area at its byte offset in the block.
void SetStateInt(int offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&LiveStateBlock) + offset, &value, sizeof value);
}

void SetStateInts(int firstOffset, int count, int32_t value) {
  for (int i = 0; i < count; ++i) SetStateInt(firstOffset + 4 * i, value);
}

void ResetSystemSettingsArea(int keepCursorAndReason) {
  const GameexeProgramConfig& program = Gameexe.program;
  const GameexeChoiceConfig& choices = Gameexe.choices;
  SetStateInt(992, program.cancelCallMod);
  for (int i = 0; i < kMouseActionAreas; ++i) {
    SetStateInt(996 + 4 * i, program.mouseActionAreas[i].mode);
  }
  SetStateInt(1032, 1);
  SetStateInt(1036, program.initSelPointUse);
  SetStateInt(1040, 0);
  SetStateInt(1044, program.graphicDispMode);
  SetStateInts(1132, 12, -1);
  SetStateInt(1180, program.koeFileMod);
  SetStateInt(1184, -1);
  SetStateInts(1200, 6, 0);
  SetStateInt(1224, 1);
  SetStateInts(1228, 2, 0);
  SetStateInt(1236, 70);
  SetStateInt(1240, 300);
  SetStateInt(1244, 0);
  SetStateInt(1256, Gameexe.tables.sysComUse);
  for (int i = 0; i < kSysComCount; ++i) {
    SetStateInt(1260 + 4 * i, Gameexe.tables.sysComItem[i].state);
  }
  SetStateInts(1388, 7, 1);
  SetStateInt(1480, choices.selWindowClose);
  SetStateInt(1484, choices.selWindowClear);
  SetStateInt(1488, choices.selMouseSet);
  SetStateInt(1492, choices.selFlushUse);
  SetStateInt(1496, choices.selWaitUse);
  SetStateInt(1500, program.mouseMove);
  SetStateInt(1504, program.mouseDisp);
  if (keepCursorAndReason == 0) SetStateInt(1508, program.mouseCursor);
  SetStateInts(1512, 4, -1);
  SetStateInt(1528, program.returnCursorDisp);
  SetStateInt(1532, program.keyWaitRCursor);
  SetStateInt(1536, program.keyWaitPCursor);
  SetStateInt(1540, choices.selCursor);
  SetStateInt(1544, program.ctrlUse);
  SetStateInt(1548, 1);
  SetStateInt(1552, program.messageKeyWaitUse);
  SetStateInt(1556, program.messageKeyWaitTime);
  SetStateInt(1560, program.waipWindowClose);
  SetStateInt(1564, program.grpComWindowClose);
  SetStateInt(1568, choices.msgBkBackup[0]);
  SetStateInts(1572, 2, 1);
  reinterpret_cast<uint8_t*>(&LiveStateBlock)[1580] = 0;
  SetStateInt(1616, -1);
  reinterpret_cast<uint8_t*>(&LiveStateBlock)[1620] = 0;
  SetStateInt(1656, -1);
  SetStateInts(1660, 2, 0);
  SetStateInts(5804, 2, 0);
  SetStateInt(5812, 1);
  SetStateInts(5816, 2, 0);
  SetStateInt(5824, 9999);
  SetStateInts(5828, 2, 0);
  SetStateInts(5836, 3, 1);
  SetStateInt(2209600, -1);
  SetStateInts(2570624, 3, 0);
}

}  // namespace

void InitGameSystem(int createWorkBank, int keepCursorAndReason) {
  RunSteps(kInitSteps, {createWorkBank, keepCursorAndReason});
}

void ReleaseGameSystem(int freeWorkBank) { RunSteps(kReleaseSteps, {freeWorkBank, 0}); }

void ResetGameState(int keepCursorAndReason) {
  MsgKeyPhase = 0;
  AutoTimerRestart = 0;
  SpecialCallPending = 0;
  SpecialCallDeferred = 0;
  InterruptCallActive = 0;
  InterruptedWaitKind = 0;
  ResetSystemSettingsArea(keepCursorAndReason);
  ScreenZoomReset();
  ReleaseCursorClip();
}

}  // namespace sf
