/*
 * Builds and tears down a running game through two tables of named steps, run strictly from top to
 * bottom. A restart runs the release table and then the init table; what must survive, such as
 * global variables and read flags, is written to files by the first and read back by the second.
 * The steps share one small argument record, and SeenPackReloadFlag links the two runs by deciding
 * whether the scene pack index is freed and read again. ResetGameState is a step of the init table
 * that can also be called alone.
 */
#include "shell/game_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio/bgm.h"
#include "audio/ds_channels.h"
#include "audio/movie.h"
#include "audio/pcm_buffers.h"
#include "audio/pcm_events.h"
#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "config/gameexe_tables.h"
#include "debugger/host/debug_window.h"
#include "debugger/source/source_debugger.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_buf.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/plugins.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/anm_anime.h"
#include "objects/btn_objects.h"
#include "objects/obj_records.h"
#include "objects/obj_wipe.h"
#include "objects/wind.h"
#include "render/screen_filter.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/screen_commands.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "shell/cursor_areas.h"
#include "shell/devices.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/sys_btns.h"
#include "sysmenu/tone_curve_assign.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"
#include "text/text_images.h"
#include "text/text_resources.h"
#include "text/waku_images.h"
#include "text_commands/msg_cmd.h"
#include "text_commands/multi_msg.h"

namespace sf {

// Starts at 1 so that the first InitGameSystem reads the index. That run clears it, and later runs
// keep the index in memory until a caller sets the flag again.
int SeenPackReloadFlag = 1;

namespace {

constexpr char kInitReport[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x8F\x89\x8A\xFA\x89\xBB";
constexpr char kReleaseReport[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x8AJ\x95\xFA";

// One record serves both tables, so all steps have the same signature, and most of them ignore it.
struct GameSystemArgs {
  int workBank;             // create (init) or free (release) bank 0
  int keepCursorAndReason;  // init only
};

// The name is reported just before the step runs, so the last name reported belongs to the step in
// progress.
struct GameSystemStep {
  const char* name;
  void (*run)(const GameSystemArgs&);
};

// 1. The frame buffer becomes the drawing surface; the clocks do not advance until the next
// paced frame.
void InitDrawingTarget(const GameSystemArgs&) {
  // The surface only points into the frame buffer's pixels. The buffer must therefore exist before
  // this step, and the surface must be set again if the pixels move.
  DrawSurface = {reinterpret_cast<uint32_t*>(FrameBuffer.Pixels()), Display.screenWidth,
                 Display.screenHeight};
  FrameClocks.clockAdvanceValid = 0;
  ClearMsgTextLog();
}

void InitSceneLocations(const GameSystemArgs&) {
  CheckSeenPack();
  BuildSeenLocationTable();
  if (SeenPackReloadFlag != 0) {
    LoadSeenPackIndex();
    // Clearing the flag also protects the index: ReleaseSeenPackIndex tests the same flag and
    // would otherwise free it at the next release, even for a load.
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
}

void InitReadFlags(const GameSystemArgs&) {
  // The table must exist before the file is read into it, and the count is right only after the
  // read. The file is the one ReleaseVarBlocks wrote, so read marks carry over from game to game.
  AllocReadFlags();
  ReadReadFlagFile();
  CountReadFlags();
  if (DebugModeFlag != 0 && IsReadFlagInfoWindowOpen() != 0) LoadAllReadFlagInfo();
}

void InitNames(const GameSystemArgs&) { InitGlobalNames(); }

// The global save overrides the configured initial values.
void InitGlobals(const GameSystemArgs&) {
  InitGlobalVars();
  ReadGlobalSave();
}

// A script error box and a failed interrupt call are shown once per game.
void ClearErrorLatches(const GameSystemArgs&) {
  FatalErrorShown = 0;
  InterruptErrorShown = 0;
  SourceDebuggerHold = 0;
  SourceDebuggerForceShow = 0;
}

// Adapts ResetGameState, which takes a plain int because it is also called from outside the table.
void RunResetGameState(const GameSystemArgs& args) { ResetGameState(args.keepCursorAndReason); }

void InitSubtitle(const GameSystemArgs&) {
  // Emptied before the title is updated, so that the update no longer finds the last game's
  // subtitle.
  LiveStateBlock.gameSubtitle[0] = '\0';
  UpdateWindowTitle();
}

void InitLocalBanks(const GameSystemArgs&) {
  InitLocalVars();
  ResetAllocFlagBanks();
  // The sizes come from the members themselves, so bankL and bankK must stay arrays: with a
  // pointer there, sizeof would give only the size of the pointer.
  std::memset(LiveStateBlock.bankL, 0, sizeof LiveStateBlock.bankL);
  std::memset(LiveStateBlock.bankK, 0, sizeof LiveStateBlock.bankK);
  SpecialCallActive = 0;
  InitSpecialCallCommands();
}

void InitObjects(const GameSystemArgs&) {
  InitObjSide(0);
  InitObjSide(1);
  // objectMax comes from the configuration, so it is bounded before it is used as a length. A
  // value of -1 becomes 0 and nothing is filled; one above kObjectCount is cut to kObjectCount.
  // Entries from count upwards are not touched.
  const int count = std::clamp(Gameexe.tables.objectMax, 0, kObjectCount);
  std::fill_n(LiveStateBlock.objKeepMode, count, 0);
  InitObjSnapshot();
  InitBtnObjGroups();
  AnmInit();
}

// Most of what is set up here is freed in ReleaseObjectsAndImages, including the copies kept for
// excall. A new kind of image or buffer needs a line in both.
void InitImagesAndEffects(const GameSystemArgs&) {
  G00FsInit();
  GanFsInit();
  InitModeIcons();
  HaikeiBufInitAll();
  HaikeiBufInitExcallCopies();
  G00BufInit();
  InitPcmBuffers();
  InitPcmEvents();
  HaikeiInitSlots();
  HaikeiInitExcallCopies();
  SerialPdtInitFrames();
  SerialPdtInitChannels();
  InitWind();
}

void InitChoices(const GameSystemArgs&) {
  InitSelLists();
  // The live record and the kept one are separate, and ReleaseChoices frees both; resetting just
  // one would carry a choice over from the last game.
  ResetSelBtnRecord(SelBtnLive);
  ResetSelBtnRecord(SelBtnKept);
}

void InitCursorAreaMaps(const GameSystemArgs&) { InitCursorAreas(); }

void InitEditBoxes(const GameSystemArgs&) { EditBoxInitAll(); }

void ResetTimers(const GameSystemArgs&) { ResetTimersAndCounters(); }

void InitScreenEffects(const GameSystemArgs&) {
  LayerShakeInitAll();
  LayerShakeInitExcallCopies();
  ScreenQuakeInit();
  QuakeClearExcallCopy();
  ScreenFilterInit();
}

// The player's keep-the-device switch reaches the sound system; no movie plays and no sound is
// requested.
void InitSound(const GameSystemArgs&) {
  // Whatever nonzero value the system save holds becomes 1. This is done before InitBgm, so the
  // sound set-up that follows already sees the player's choice.
  DsKeepPrimary = SystemSave.soundNoiseFix != 0 ? 1 : 0;
  ResetSoundRequest(BgmSoundRequest);
  std::fill(std::begin(BgmExtraState.switches), std::end(BgmExtraState.switches), 0);
  InitBgm();
  ResetPcmSoundRequests();
  ResetSoundRequest(SeSoundRequest);
  ResetSoundRequest(KoeSoundRequest);
  MovieRunState = {};
}

void InitGrpStack(const GameSystemArgs&) {
  GrpStackInit(0);
  InitMsgBk();
  InitFsMsgBk();
  ClearTransitionWorkFields();
}

void InitBanks(const GameSystemArgs& args) {
  // The flag must match the one given to the release before: freeing bank 0 with 1 and then
  // initialising with 0 would leave it without its screen-size block.
  BankInit(args.workBank);
  MaskBankInitAll();
  ClearCursorDrawImages();
}

void InitCursorDraw(const GameSystemArgs&) { ResetCursorDrawRecords(); }

void InitWindows(const GameSystemArgs&) {
  SysBtnInit();
  InitWakuImages();
  CheckFixedWakuSizes();
  LoadMsgBkWindow();
  ResetFsMsgBkView();
  LoadKoeReplayIcon();
  LoadTextCursors();
  for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
  InitMultiMsg();
  InitMultiMsgSaved();
  ResetCursorDisplay(KeyWaitCursor.disp);
  ResetCursorDisplay(SelCursor.disp);
}

void InitMenuBar(const GameSystemArgs&) { UpdateMainMenuTexts(); }

// Last in the table, so the debug windows are refreshed from a game that is completely set up.
// Outside debug mode the step does nothing.
void ReportInit(const GameSystemArgs&) {
  if (DebugModeFlag == 0) return;
  RefreshDebugWindows(1);
  RebuildReadFlagInfo(1);
  DebugMsgReport(kInitReport, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  ReportSeparatorLine(0);
}

// The order of the entries is the order of execution, so a new step must go below those whose
// results it uses. The names serve the report only and need not match the functions:
// "InterpContext" runs InitInterpreterPosition.
constexpr GameSystemStep kInitSteps[] = {
    {"DrawingTarget", InitDrawingTarget},
    {"SceneLocations", InitSceneLocations},
    {"ProcStates", InitProcStates},
    {"InterpContext", InitInterpreterPosition},
    {"ReadFlags", InitReadFlags},
    {"GlobalNames", InitNames},
    {"GlobalVars", InitGlobals},
    {"ErrorLatches", ClearErrorLatches},
    {"ResetGameState", RunResetGameState},
    {"Subtitle", InitSubtitle},
    {"LocalBanks", InitLocalBanks},
    {"Objects", InitObjects},
    {"ImagesAndEffects", InitImagesAndEffects},
    {"Choices", InitChoices},
    {"CursorAreas", InitCursorAreaMaps},
    {"EditBoxes", InitEditBoxes},
    {"TimersAndCounters", ResetTimers},
    {"ScreenEffects", InitScreenEffects},
    {"Sound", InitSound},
    {"GrpStack", InitGrpStack},
    {"Banks", InitBanks},
    {"CursorDraw", InitCursorDraw},
    {"Windows", InitWindows},
    {"MenuBar", InitMenuBar},
    {"InitReport", ReportInit},
};

// With the flag clear, as in a load, the index stays in memory and InitSceneLocations skips
// reading it.
void ReleaseSeenPackIndex(const GameSystemArgs&) {
  if (SeenPackReloadFlag != 0) FreeSeenPackIndex();
}

void ReleaseScene(const GameSystemArgs&) {
  ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
  ResetSavePointInfo();
  ReleaseThumbnailCapture();
}

// The global save and the read flags are written at every release, so a restart or a load keeps
// them.
void ReleaseVarBlocks(const GameSystemArgs&) {
  // Each write must stay above the frees: once FreeReadFlags has run, WriteReadFlagFile would have
  // no table left to write. The same order holds for the global save and FreeMStrVars.
  WriteGlobalSave();
  FreeMStrVars();
  WriteReadFlagFile();
  FreeReadFlags();
  FreeMsgBk();
  FreeFsMsgBk();
  FreeSStrVars();
  FreeAllocFlagBanks();
  WipeFreeWork();
}

void ReleaseBanks(const GameSystemArgs& args) {
  // With 0, bank 0 survives the release, and the next InitGameSystem must then be told not to
  // create it.
  BankFreeAll(args.workBank);
  BankFreeSavedCopies();
  MaskBankFreeAll();
  MaskBankFreeExcallCopies();
}

// The preload slots go after the file systems: their references are to slots already freed.
void ReleaseObjectsAndImages(const GameSystemArgs&) {
  ClearObjSide(0, 1);
  ClearObjSide(1, 1);
  FreeObjSnapshot();
  FreeObjWatchSnapshots();
  AnmReleaseAll();
  FreeModeIcons();
  G00FsFreeAll();
  GanFsFreeAll();
  HaikeiBufFreeAll();
  HaikeiBufFreeExcallCopies(1);
  G00BufFreeAll();
  FreeAllPcmBuffers();
  HaikeiFreeSlots();
  HaikeiFreeExcallCopies(1);
  SerialPdtFreeFrames();
  SerialPdtFreeFrameImages();
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    for (int side = 0; side < kSerialPdtSideCount; ++side) SerialPdtClearSide(channel, side);
  }
}

void ReleaseChoices(const GameSystemArgs&) {
  // The lists have no release function of their own; initialising them again empties them. The
  // button records do have one and are freed below.
  InitSelLists();
  FreeSelBtnRecord(SelBtnLive);
  FreeSelBtnRecord(SelBtnKept);
}

void ReleaseCursorAreas(const GameSystemArgs&) {
  FreeCursorArea();
  FreeKeptCursorArea();
}

// The boxes' texts go with the game; the IME closes once no box is left.
void ReleaseWindows(const GameSystemArgs&) {
  EditBoxDestroyAll();
  FreeCursorDrawImages();
  FreeAllMsgWins();
  FreeMultiMsg(LiveMultiMsg);
  FreeMultiMsgSaved();
  SysBtnFreeSet();
  FreeAllWakuImages();
  FreeTextCursors();
  FreeMsgBkWindow();
  ReleaseFsMsgBkImages();
  FreeKoeReplayIcon();
}

void ReleasePlugins(const GameSystemArgs&) { ResetPlugins(); }

void ReleaseScreenEffects(const GameSystemArgs&) {
  LayerShakeFreeAll();
  LayerShakeFreeExcallCopies();
  ScreenQuakeClear();
  QuakeClearExcallCopy();
  // The filter's initialisation serves as its release too, so it is called in both tables.
  ScreenFilterInit();
}

void ReportRelease(const GameSystemArgs&) {
  if (DebugModeFlag != 0) {
    DebugMsgReport(kReleaseReport, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  }
}

// This is not the init table reversed. VarBlocks stands near the top, so the save files are
// written before banks, images and windows go. ResetTimers appears in both tables, so timers and
// counters are reset at the end of the old game and again at the start of the new one.
constexpr GameSystemStep kReleaseSteps[] = {
    {"SeenPackIndex", ReleaseSeenPackIndex},
    {"SceneData", ReleaseScene},
    {"VarBlocks", ReleaseVarBlocks},
    {"Banks", ReleaseBanks},
    {"ObjectsAndImages", ReleaseObjectsAndImages},
    {"Choices", ReleaseChoices},
    {"CursorAreas", ReleaseCursorAreas},
    {"Windows", ReleaseWindows},
    {"Plugins", ReleasePlugins},
    {"TimersAndCounters", ResetTimers},
    {"ScreenEffects", ReleaseScreenEffects},
    {"ReleaseReport", ReportRelease},
};

// The auto parameter takes both tables, whose differing lengths make them different array types.
// Steps return nothing, so a failure inside one does not stop those after it.
void RunSteps(const auto& steps, const GameSystemArgs& args) {
  for (const GameSystemStep& step : steps) {
    ReportShellStep(step.name);
    step.run(args);
  }
}

}  // namespace

// When a game is already running, ReleaseGameSystem must come first. Without it the current
// variables and read flags would not be written, and the init steps would replace them with
// whatever the files last held.
void InitGameSystem(int createWorkBank, int keepCursorAndReason) {
  RunSteps(kInitSteps, {createWorkBank, keepCursorAndReason});
}

// The second value is 0 because no release step reads it.
void ReleaseGameSystem(int freeWorkBank) { RunSteps(kReleaseSteps, {freeWorkBank, 0}); }

// Passing 0 gives a fresh start; a nonzero value is for a load, which keeps the cursor number and
// the after-call reason.
void ResetGameState(int keepCursorAndReason) {
  // Requests and marks of the last game's frames must not carry into the new one.
  MsgKeyPhase = 0;
  InitMsgCmdState();
  AutoModeHold = 0;
  AutoTimerRestart = 0;
  TimerStartSyncFlag = 0;
  SpecialCallPending = 0;
  SpecialCallDeferred = 0;
  SpecialCallCode = 0;
  PendingSpecialCall = -1;
  InterruptCallActive = 0;
  // Not all idle values here are 0. InterruptSwitch, SkipInputsChanged and CgAutoMarkSwitch
  // restart at 1, while PendingSpecialCall, WindowMenuCallRequest and ExAfterReason use -1 for
  // none. Replacing these lines with one blanket clear would change how a game starts.
  InterruptSwitch = 1;
  InterruptedWaitKind = 0;
  WaitEndedThisFrame = 0;
  PopupDeferred = 0;
  SkipInputsChanged = 1;
  PopupFromLastFrame = 0;
  SkipStopMark = 0;
  WindowMenuCallRequest = -1;
  RightClickRequest = 0;
  if (keepCursorAndReason == 0) ExAfterReason = -1;
  // Must stay above the cursor calls, which read mouseCursorShown and mouseCursorNumber from the
  // block this resets.
  ResetSystemSettings(LiveStateBlock, keepCursorAndReason != 0 ? SettingsReset::kGameLoad
                                                               : SettingsReset::kGameStart);
  // The cursor follows the settings just reset: its confinement is dropped, its visibility is
  // the wanted one and, unless a load keeps it, the configured cursor is selected.
  ReleaseCursorClip();
  SetCursorVisible(LiveStateBlock.mouseCursorShown);
  if (keepCursorAndReason == 0) SelectMouseCursor(LiveStateBlock.mouseCursorNumber, 1);
  ScreenZoomReset();
  ToneCurveResetAssignments();
  GrpCommandsReset();
  ScreenCommandsReset();
  CgAutoMarkSwitch = 1;
  ExcallFreezeFlag = 0;
}

}  // namespace sf
