#include "shell/game_system.h"

#include <cstdint>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "debugger/debug_window.h"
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
#include "interpreter/event_commands.h"
#include "interpreter/far_call.h"
#include "interpreter/global_vars.h"
#include "interpreter/local_vars.h"
#include "interpreter/proc_state.h"
#include "interpreter/read_flags.h"
#include "interpreter/save_points.h"
#include "interpreter/save_state_block.h"
#include "interpreter/scene_files.h"
#include "interpreter/system_settings.h"
#include "interpreter/text_printer.h"
#include "interpreter/thumbnails.h"
#include "interpreter/waits.h"
#include "render/screen_filter.h"
#include "scene_effects/shaking.h"
#include "shell/devices.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"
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

void InitMenuBar(const GameSystemArgs&) { UpdateMainMenuTexts(); }

void ReportInit(const GameSystemArgs&) {
  if (DebugModeFlag == 0) return;
  RefreshDebugWindows(1);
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
    {"MenuBar", InitMenuBar},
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

// The boxes' texts go with the game; the IME closes once no box is left.
void ReleaseEditBoxes(const GameSystemArgs&) {
  for (int box = 0; box < kEditBoxCount; ++box) EditBoxDestroy(box, 0);
  EditBoxImeOffIfUnused();
  FreeMultiMsg();
}

void ReleaseScreenEffects(const GameSystemArgs&) { ScreenQuakeClear(); }

void ReportRelease(const GameSystemArgs&) {
  if (DebugModeFlag != 0) {
    DebugMsgReport(kReleaseReport, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  }
}

constexpr GameSystemStep kReleaseSteps[] = {
    {"SeenPackIndex", ReleaseSeenPackIndex}, {"SceneData", ReleaseScene},
    {"VarBlocks", ReleaseVarBlocks},         {"ImageCaches", ReleaseImageCaches},
    {"BankFreeAll", ReleaseBanks},           {"SelLists", InitChoices},
    {"EditBoxes", ReleaseEditBoxes},         {"TimersAndCounters", ResetTimers},
    {"ScreenEffects", ReleaseScreenEffects}, {"ReleaseReport", ReportRelease},
};

void RunSteps(const auto& steps, const GameSystemArgs& args) {
  for (const GameSystemStep& step : steps) {
    ReportShellStep(step.name);
    step.run(args);
  }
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
  ResetSystemSettings(LiveStateBlock, keepCursorAndReason != 0 ? SettingsReset::kGameLoad
                                                               : SettingsReset::kGameStart);
  // The cursor follows the settings just reset: its confinement is dropped, its visibility is
  // the wanted one and, unless a load keeps it, the configured cursor is selected.
  ReleaseCursorClip();
  SetCursorVisible(ReadBlockInt(LiveStateBlock, 1504));
  if (keepCursorAndReason == 0) SelectMouseCursor(ReadBlockInt(LiveStateBlock, 1508), 1);
  ScreenZoomReset();
}

}  // namespace sf
