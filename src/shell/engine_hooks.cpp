/*
 * Connects the lower layers to the shell, the debugger and the system menu without those layers
 * including them. Each layer owns a table of function pointers, and InstallEngineHooks fills these
 * tables with functions or small lambdas. The lambdas read the live globals at the moment of the
 * call, so nothing is copied at installation and a hook answers with the present state. Many only
 * translate: they turn a state into a small code, check an index or bring a flag to 0 or 1. The
 * installation has to come before a layer calls through its table.
 */
#include "shell/engine_hooks.h"

#include <cstring>
#include <string>
#include <string_view>

#include "audio/koe_player.h"
#include "audio/sound_hooks.h"
#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/modal_box.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/flags/flag_windows.h"
#include "debugger/flags/position_windows.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/host/debugger_shell.h"
#include "debugger/objects/obj_info_windows.h"
#include "debugger/pictures/bank_preview.h"
#include "debugger/pictures/debug_capture.h"
#include "debugger/pictures/grp_stack_window.h"
#include "debugger/source/source_debugger.h"
#include "debugger/state/call_stack_window.h"
#include "debugger/state/count_info.h"
#include "debugger/state/debug_msg_window.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/pattern_anime.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_hooks.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/backgrounds/frame_layers.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "shell/bgm_tracks.h"
#include "shell/cursor_areas.h"
#include "shell/debug_frame.h"
#include "shell/devices.h"
#include "shell/frame_driver.h"
#include "shell/game_control.h"
#include "shell/game_system.h"
#include "shell/key_input.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/setup_info.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/message_settings.h"
#include "sysmenu/name_entry_dialog.h"
#include "sysmenu/resolution_dialog.h"
#include "sysmenu/sys_btns.h"
#include "sysmenu/sys_com.h"
#include "sysmenu/sys_com_menu.h"
#include "sysmenu/sysmenu_hooks.h"
#include "sysmenu/system_settings.h"
#include "sysmenu/tone_curve_assign.h"
#include "text/bitmap_text.h"
#include "text/fonts.h"
#include "text/koe_sync.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"
#include "text/text_resources.h"
#include "text_commands/speaker_names.h"

namespace sf {
namespace {

// The sound hooks and the system menu hooks share this function, so movies and menus are given the
// same picture rectangle.
void PictureRectOfPresentation(int* x, int* y, int* width, int* height) {
  *x = Presentation.pictureLeft;
  *y = Presentation.pictureTop;
  *width = Presentation.pictureWidth;
  *height = Presentation.pictureHeight;
}

// Gives the debug messages the scene and line of the interpreter at the moment of the report.
void InterpreterPosition(int* scene, int* line) {
  *scene = LiveStateBlock.interpContext.scene;
  *line = LiveStateBlock.interpContext.line;
}

// Either of the two suppression flags is enough to silence the notes.
bool ScenarioSuppressesNotes() {
  return LiveStateBlock.debugMsgSuppression[0] != 0 || LiveStateBlock.debugMsgSuppression[1] != 0;
}

bool SpecialCallRuns() { return SpecialCallActive != 0; }
bool InterruptCallRuns() { return InterruptCallActive != 0; }
int LogKeepCount() { return Gameexe.debug.messageLog; }
bool CgAutoMarkOn() { return CgAutoMarkSwitch != 0; }
void CgMarkSeen(const char* name) { CgTableSetFlagByName(1, name); }

// A file set's selector variable; an index outside its bank reads as no value.
bool ReadSelectorVar(int bank, int index, int* value) {
  *value = 0;
  // The index is checked against the size of its own bank before the read; a bank of 2000
  // variables accepts 0 to 1999. The bank number itself must already be a valid index of
  // VarBankSizes.
  if (index < 0 || index >= VarBankSizes[bank]) return false;
  int32_t read = 0;
  // The read goes through an int32_t, the type ReadIntVar fills, and is then copied to the
  // caller's int. On failure the caller still gets a defined value.
  const int ok = ReadIntVar(LiveLocalVars(), index, bank, &read);
  *value = read;
  return ok != 0;
}
// The game-specific settings 1 and 2 of the system save.
int GeneralSetting(int which) { return SystemSave.originalSettings[which == 1 ? 0 : 1]; }

bool MessageWindowOpen() { return DebugWindowTable[kDebugWindowSlotMessages] != 0; }

const uint32_t* PresentedFrameBuffer(int* width, int* height) {
  *width = FrameBuffer.width;
  *height = FrameBuffer.height;
  // The pixels still belong to FrameBuffer. The pointer is good until ReleaseFrameBuffer frees the
  // block, so a caller should ask again and not keep it.
  return FrameBuffer.block.As<const uint32_t>();
}

// Called by the key input layer through KeyInputEngine. The deferred popup is dropped and the skip
// inputs are marked as changed in one go.
void DropPendingPopupCall() {
  PopupDeferred = 0;
  SkipInputsChanged = 1;
}

// Puts the cursor back as the state block describes it: shown or hidden, its number, then its
// clip. It serves scenario changes directly and restored saves through ApplyRestoredShellState.
void ApplyScenarioCursor() {
  SetCursorVisible(LiveStateBlock.mouseCursorShown);
  SelectMouseCursor(LiveStateBlock.mouseCursorNumber, 1);
  ApplyCursorClip();
}

void ApplyRestoredShellState() {
  UpdateWindowTitle();
  ApplyScenarioCursor();
}

// A box the desktop refused was answered by its default button; the developer hears of it.
void ReportMessageBoxFailure(std::string_view captionSjis, std::string_view reason) {
  // The views need not end in a zero byte, while DebugMsgReport takes C strings, so both texts are
  // copied into strings that live until the call returns.
  const std::string message = "Message box not shown: " + std::string(captionSjis);
  const std::string comment(reason);
  DebugMsgReport(message.c_str(), comment.c_str(), kDebugMsgWarning, kDebugMsgNoCategory);
}

// A save's identity is its time stamp: a save written again is another thumbnail.
static_assert(sizeof(platform::LocalTime) == kSaveIdentitySize);

// Writes kSaveIdentitySize bytes, the save's time stamp, into the caller's buffer. Without a
// header for the slot it returns 0 and leaves the buffer untouched.
int SaveIdentity(int slot, uint8_t* identity) {
  const SaveHeader* header = GetSaveHeader(slot);
  if (!header) return 0;
  std::memcpy(identity, &header->time, kSaveIdentitySize);
  return 1;
}

// Loads a slot's thumbnail straight into the image's block and fills in the image's description
// around it. On failure the size is 0, and the identity and the image's dimensions are not
// written.
int SaveThumbnailIntoImage(uint8_t* identity, int slot, G00Image* image, int* size) {
  *size = 0;
  platform::LocalTime time{};
  int width = 0;
  int height = 0;
  if (!LoadSaveThumbnail(slot, &width, &height, &image->block, &time)) return 0;
  // The identity comes from the stamp loaded along with the pixels and has the same form as the
  // one SaveIdentity gives, so the two can be compared byte by byte.
  std::memcpy(identity, &time, kSaveIdentitySize);
  image->width = width;
  image->height = height;
  image->type = kG00ImageOpaque;
  // Four bytes per pixel, stored in the image and returned to the caller alike: 160 by 120 gives
  // 76,800.
  image->size = *size = width * height * 4;
  return 1;
}

// Gives the bank operations the bare pixels. The null says that the time stamp is not wanted.
int SaveThumbnailPixels(int slot, int* width, int* height, MemBlock* pixels) {
  return LoadSaveThumbnail(slot, width, height, pixels, nullptr) ? 1 : 0;
}

// Folds the interpreter's many states into the four kinds the renderer tells apart. Both wipe
// states count as a transition and all three backlog states as backlog. A new state falls under
// kRenderStateOther until it gets a case here.
int FrameStateKind() {
  switch (CurrentProcState()) {
    case kProcWaipDisp:
    case kProcWaip:
      return kRenderStateTransition;
    case kProcMessWindMsgBk:
    case kProcMessWindMsgBkMove:
    case kProcFullScreenMsgBk:
      return kRenderStateBacklog;
    case kProcMovPlayReady:
      return kRenderStateMovieReady;
    default:
      return kRenderStateOther;
  }
}
int SpecialCallFlag() { return SpecialCallActive; }

// Copies the setup record into the debugger's own structure, so the debugger needs no knowledge of
// SetupInfo. The report is cleared first, which gives anything not set below a value of zero.
void ReportSetupInfo(DebugSetupReport* out) {
  const SetupInfoRecord& info = SetupInfo;
  *out = {};
  out->read = info.keyExists;
  out->inUse = info.useSetupFolders;
  out->savFolder = info.savFolder;
  out->datFolder = info.datFolder;
  out->bgmFolder = info.bgmFolder;
  out->koeFolder = info.koeFolder;
  out->movFolder = info.movFolder;
  out->cdDrive = info.cdDrive;
  out->datExist = info.datExist;
  out->bgmExist = info.bgmExist;
  out->koeExist = info.koeExist;
  out->movExist = info.movExist;
  // The loop stops at the smaller of the two counts, so neither array is overrun. Places of the
  // report beyond the known settings keep their zeros.
  for (int i = 0; i < kDebugSetupSettings && i < kSupportSettingCount; ++i) {
    out->values[i] = ResolvedSettings[i].value;
    out->sources[i] = ResolvedSettings[i].source;
  }
}

// The decide key's release latch, which also ends the key time waits.
int WaitSkipKeyLatched() { return KeyState[kKeyDecide].releasedLatch != 0 ? 1 : 0; }

// The debugger's switches of the system save that the layers below draw by: the redraw mask
// (F4), the object display level and the windows' button areas.
constexpr int kOverlayRedrawMask = 0;
// Index 2 is absent from this list because it is the F2 debug switch, which debug_frame.cpp reads
// and toggles.
constexpr int kOverlayObjectLevel = 1;
constexpr int kOverlayButtonAreas = 3;
// Returns the stored value as it is, because the object level is more than an on or off switch.
// Hooks that need a plain switch compare the result with 0 themselves.
int DebugOverlay(int flag) { return SystemSave.debugOverlayFlags[flag]; }

// Sets the renderer's hooks one by one, so a hook not named here keeps the value it had.
void InstallRenderHooks() {
  RenderHooks& r = RenderEngine;
  r.frameStateKind = FrameStateKind;
  r.specialCallRuns = SpecialCallFlag;
  r.wipePrepareFrame = WipePrepareFrame;
  r.wipeDraw = [] { WipeDraw(); };
  r.layerQuakeStepAll = LayerQuakeStepAll;
  r.fullQuakeStep = FullQuakeStep;
  r.serialPdtDrawSide = SerialPdtDrawSide;
  r.haikeiSlotInUse = HaikeiSlotInUse;
  r.haikeiInvalidateChanged = HaikeiInvalidateChanged;
  r.haikeiDraw = HaikeiDraw;
  r.haikeiUpdate = HaikeiUpdate;
  r.hikCopyAnimState = HikCopyAnimState;
  r.haikeiStepScroll = HaikeiStepScroll;
  r.haikeiCommitFrame = HaikeiCommitFrame;
  r.sysBtnUpdate = SysBtnUpdate;
  r.isSysBtnPanelShown = IsSysBtnPanelShown;
  // SysBtnUpdateButtons serves the redraw marks and SysBtnUpdate the update hook above. The names
  // are close, but the two must not be swapped.
  r.markSysBtnRedraw = SysBtnUpdateButtons;
  r.drawSysBtns = SysBtnDraw;
  r.commitSysBtnRedraw = SysBtnCommit;
  r.updateMouseActionAreaMarks = UpdateMouseActionAreaMarks;
  r.drawMouseActionAreaMarks = DrawMouseActionAreaMarks;
  r.redrawMaskOverlayOn = [] { return DebugOverlay(kOverlayRedrawMask) != 0 ? 1 : 0; };
  r.drawDebugRedrawMask = DrawRedrawMaskOverlay;
  r.captureShowsCursor = DebugCaptureShowsCursor;
  r.updateDebugObjectSelection = UpdateDebugObjectSelection;
  r.prepareCursorDraw = PrepareCursorDraw;
}

}  // namespace

namespace {

// The debugger's view of the shell: the restart and its kept point (the command line's scene,
// which F1 reads too), the main window, and the player's Direct3D and MMX choices.
void SetPlayerSupportSetting(int setting, int use) {
  // Both records are written. One keeps the player's own choice, the other is the value in force
  // together with its source. Writing only the first would leave readers of ResolvedSettings with
  // the old value.
  PlayerSupportSettings[setting] = use;
  ResolvedSettings[setting] = {use, kSettingPlayer};
}
// Reads the value in force, which may come from another source when the player has chosen nothing.
int PlayerD3dUse() { return ResolvedSettings[kSupportD3dUse].value; }
void SetPlayerD3dUse(int use) { SetPlayerSupportSetting(kSupportD3dUse, use); }
int PlayerMmxUse() { return ResolvedSettings[kSupportMmxUse].value; }
void SetPlayerMmxUse(int use) {
  SetPlayerSupportSetting(kSupportMmxUse, use);
  // Besides the two records, the MMX choice has a working switch of its own and is written out at
  // once, so all of them change together.
  MmxUseSetting = use;
  WriteMmxUseSetting(use);
}

// The resolution dialog's view of the display and of the screen settings it edits.
void InstallResolutionDlgShell() {
  // Lists the modes anew at each call and returns a pointer to the one shared list. A pointer kept
  // from an earlier call shows the new contents.
  SysMenuShell.listDisplayModes = [] {
    ListDisplayModes();
    return &DisplayModeList();
  };
  SysMenuShell.currentDisplaySize = GetCurrentDisplaySize;
  // Hands over two sizes: the full-screen size that is wanted and the one already confirmed.
  SysMenuShell.fullScreenSizes = [](int* wantedWidth, int* wantedHeight, int* confirmedWidth,
                                    int* confirmedHeight) {
    *wantedWidth = Display.pendingFullScreenWidth;
    *wantedHeight = Display.pendingFullScreenHeight;
    *confirmedWidth = Display.confirmedFullScreenWidth;
    *confirmedHeight = Display.confirmedFullScreenHeight;
  };
  SysMenuShell.fitWindowScale = FitWindowScale;
  SysMenuShell.resolutionRequestPending = [] { return Display.resolutionChoiceInUse; };
  SysMenuShell.setWindowMode = [](int mode) { SetWindowMode(mode, 0); };
  SysMenuShell.switchToFullScreen = [](int width, int height) {
    // The size is chosen before mode 0, the full screen, is set, so that the switch already finds
    // the new size.
    ChooseFullScreenSize(width, height);
    SetWindowMode(0, 0);
  };
  // In both percent pairs the height or vertical value comes first and the width or horizontal one
  // second, the reverse of the usual order.
  SysMenuShell.resolutionSettings = [](ResolutionDlgSettings* settings) {
    *settings = {Display.fitMode,
                 {Display.customHeightPercent, Display.customWidthPercent},
                 {Display.offsetYPercent, Display.offsetXPercent},
                 Display.resolutionDlgSwitches[0],
                 Display.resolutionDlgSwitches[1],
                 Display.syncScale};
  };
  SysMenuShell.storeResolutionSettings = [](const ResolutionDlgSettings& settings) {
    // The pairs are turned round on the way back. A height of 90 and a width of 120 arrive as {90,
    // 120} and are passed on as 120, 90. This must stay in step with the order used in
    // resolutionSettings.
    ChoosePictureFit(settings.fitMode, settings.scale[1], settings.scale[0], settings.shift[1],
                     settings.shift[0]);
    ChooseResolutionDlgSwitches(settings.showChangeMessage, settings.closeOnAltEnter,
                                settings.syncScale);
  };
  SysMenuShell.markResolutionDlgOpened = MarkResolutionDlgOpened;
}

void InstallDebuggerShell() {
  DebuggerShell.restartFromSeen = RestartFromSeen;
  // The scene and entry are filled in even when no point is kept; the returned flag says whether
  // they count.
  DebuggerShell.keptRestartPoint = [](int* scene, int* entry) {
    *scene = StartUpSwitches.startScene;
    *entry = StartUpSwitches.startEntry;
    return StartUpSwitches.startSceneGiven;
  };
  DebuggerShell.keepRestartPoint = [](int valid, int scene, int entry) {
    StartUpSwitches.startSceneGiven = valid;
    // Dropping the point does not leave the old numbers behind: scene and entry go back to 1 and
    // 0.
    StartUpSwitches.startScene = valid != 0 ? scene : 1;
    StartUpSwitches.startEntry = valid != 0 ? entry : 0;
  };
  // This is the start scene from the game's configuration, apart from the kept restart point
  // above.
  DebuggerShell.startScene = [] { return Gameexe.program.seenStart; };
  DebuggerShell.shuttingDown = [] { return ShuttingDownFlag; };
  // Without a menu on the window the id is reported as 0, even if one was chosen at creation.
  DebuggerShell.mainMenuId = [] { return Display.menuPresent != 0 ? AppStart.mainMenuId : 0; };
  DebuggerShell.mainWindowRect = [] {
    const platform::Point at = platform::GetMainWindowPosition();
    const platform::WindowSize size = platform::GetClientSize();
    // The corner is the window's position but the extent is the client area. A window at 100, 50
    // with a client area of 640 by 480 gives 100, 50, 740, 530.
    return WinRect{at.x, at.y, at.x + size.width, at.y + size.height};
  };
  DebuggerShell.moveMainWindow = [](const WinRect& rect) {
    // Only the left and top edges are used; the window keeps its size whatever the rectangle's
    // other edges say.
    platform::MoveMainWindow(rect.left, rect.top);
  };
  DebuggerShell.d3dUse = PlayerD3dUse;
  DebuggerShell.setD3dUse = SetPlayerD3dUse;
  DebuggerShell.mmxUse = PlayerMmxUse;
  DebuggerShell.setMmxUse = SetPlayerMmxUse;
  DebuggerShell.fullRedraw = [] { FullRedrawFlag = 1; };
  DebuggerShell.setupReport = ReportSetupInfo;
  DebuggerShell.d3dState = [](DebugD3dState* out) {
    // The presenter lives in the program: trying to make its device is its loading.
    out->loaded = Display.pluginLoaded != 0 || Display.d3dDeviceResult != 0 ? 1 : 0;
    // Only a result of 1 counts as a device made. Any other nonzero result still reports the
    // presenter as loaded, since the attempt was made: a result of -1 gives loaded 1 and created
    // 0.
    out->created = Display.d3dDeviceResult == 1 ? 1 : 0;
    out->drawing = Display.d3dDrawing;
  };
  DebuggerShell.mouseButtons = [](DebugMouseButtons* out) {
    out->mouseX = Input.gameMouseX;
    out->mouseY = Input.gameMouseY;
    // Index 0 is the left button and 1 the right, matching MouseButtons. The held state comes from
    // Input, while the press and release points come from the button records.
    const int held[2] = {Input.leftHeld, Input.rightHeld};
    for (int b = 0; b < 2; ++b) {
      out->pressX[b] = MouseButtons[b].pressX;
      out->pressY[b] = MouseButtons[b].pressY;
      out->releaseX[b] = MouseButtons[b].releaseX;
      out->releaseY[b] = MouseButtons[b].releaseY;
      out->held[b] = held[b];
    }
  };
  DebuggerShell.postMenuCommand = [](int id) {
    // The command is posted and not run on the spot, so it is handled with the window's other
    // messages after the debugger's own handler has returned.
    PostMainWindowMessage(WindowMessage::kCommand, static_cast<std::uint32_t>(id), 0);
  };
}

}  // namespace

// The whole table is assigned at once. Named initialisers have to follow the order of the
// structure's members, and a member left out here becomes null even if it was set before.
void InstallInterpreterSysMenuHooks() {
  InterpreterSysMenu = {
      .sysComShowPopup = SysComShowPopup,
      .saveSlotPopup = SaveSlotPopup,
      .sysComFillWindowMenu = SysComFillWindowMenu,
      .sysComFillWindowSettingsMenu = SysComFillWindowSettingsMenu,
      .sysComExecute = SysComExecute,
      .sysComGetState = SysComGetState,
      .sysComGetValue = SysComGetValue,
      .sysComSetWindowFrame = SysComSetWindowFrame,
      .resolutionDlgOpen = ResolutionDlgOpen,
      .mmxDlgShow = MmxDlgShow,
      .movieMethodDlgShow = MovieMethodDlgShow,
      .windowBackSampleMake = WindowBackSampleMake,
      .windowBackSampleFree = WindowBackSampleFree,
      .nameEntryDlgSetEntry = NameEntryDlgSetEntry,
      .nameEntryDlgShow = NameEntryDlgShow,
      .nameEntryDlgGetResult = NameEntryDlgGetResult,
      .editBoxCreate = EditBoxCreate,
      .editBoxDestroy = EditBoxDestroy,
      .editBoxDestroyAll = EditBoxDestroyAll,
      .editBoxSetFocus = EditBoxSetFocus,
      .editBoxSetText = EditBoxSetText,
      .editBoxGetText = EditBoxGetText,
      .editBoxStoreTexts = EditBoxStoreTexts,
      .editBoxRecreateAll = EditBoxRecreateAll,
      .isAnyEditBoxOpen = IsAnyEditBoxOpen,
      .windowExBtnStartOpenClose = WindowExBtnStartOpenClose,
      .isSysBtnShown = IsSysBtnShown,
      .sysBtnCurrentSet = SysBtnCurrentSet,
      .sysBtnHitTest = SysBtnHitTest,
      .toneCurveResetAssignments = ToneCurveResetAssignments,
  };
}

// Works like the system menu table: one assignment replaces all entries, so a hook set earlier
// from somewhere else would be lost.
void InstallInterpreterDebuggerHooks() {
  InterpreterDebugger = {
      .showSourceDebuggerLine = ShowSourceDebuggerLine,
      .refreshCallVarInfo = RefreshCallVarInfo,
      .refreshAllFlagWindows = RefreshAllFlagWindows,
      .refreshDebugWindows = RefreshDebugWindows,
      .refreshSavePointHistory = RefreshSavePointHistory,
      .setCallStackRow = SetCallStackRow,
      .clearCallStackRow = ClearCallStackRow,
      .refreshCallStackFromDepth = RefreshCallStackFromDepth,
      .selectCallStackRow = SelectCallStackRow,
      .noteCountInfoUse = NoteCountInfoUse,
      .noteExCountInfoUse = NoteExCountInfoUse,
      .noteFrameInfoChange = NoteFrameInfoChange,
      .noteExFrameInfoChange = NoteExFrameInfoChange,
      .markFlagIniAllocBanksDirty = MarkFlagIniAllocBanksDirty,
      .showReadFlagInfoPosition = ShowReadFlagInfoPosition,
      .setReadFlagInfoPosition = SetReadFlagInfoPosition,
      .captureFrame = CaptureFrame,
      .runDebugDialog = RunDebugDialog,
  };
}

// Fills the tables in one pass at start-up. Tables given in braces are replaced whole, while those
// written member by member, such as InterpreterShell and MsgWinEngine, are filled through lines
// spread over the function.
void InstallEngineHooks() {
  // These entries go by position. Some neighbours have the same signature, as SpecialCallRuns and
  // InterruptCallRuns do, so swapping them would still compile and give wrong answers.
  DebugMsgEngine = {
      InterpreterPosition, ScenarioSuppressesNotes, SpecialCallRuns,      InterruptCallRuns,
      LogKeepCount,        MessageWindowOpen,       DebugMsgWindowAddRow, PlaySystemSe};
  ImageLoadEngine = {CgAutoMarkOn, CgMarkSeen};
  G00FsEngine = {SaveThumbnailIntoImage, SaveIdentity};
  FileSetEngine = {ReadSelectorVar, GeneralSetting};
  // The same pair frames the restart question in debug_frame.cpp, so boxes raised by the lower
  // layers are treated alike.
  ModalBoxFrame = {BeginModalBox, EndModalBox};
  InstallDebuggerShell();
  InstallInterpreterSysMenuHooks();
  InstallInterpreterDebuggerHooks();
  ImageBankEngine = {NoteDebugBankChange};
  GrpBankOpsEngine = {SetTextFont, DrawGlyph, ConvertNumberToDigits, SaveThumbnailPixels};
  InterpreterShell.frameBuffer = PresentedFrameBuffer;
  InterpreterShell.updateWindowTitle = UpdateWindowTitle;
  InterpreterShell.requestFrameWait = RequestFrameWait;
  InterpreterShell.writeSystemSave = WriteSystemSave;
  // From here on a message box that could not be shown turns up as a warning among the debug
  // messages.
  platform::SetMessageBoxFailureReporter(ReportMessageBoxFailure);
  InterpreterShell.requestKeyReset = RequestKeyReset;
  SysMenuShell.bgmCdChoice = [] { return static_cast<int>(BgmStartUp.cdChoice); };
  SysMenuShell.movieFolderExists = [] { return SetupInfo.setupFolderPresent[kSetupMov]; };
  // These are the very functions the debugger's table uses, so a choice made in a menu dialog and
  // one made in the debugger change the same records.
  SysMenuShell.mmxUse = PlayerMmxUse;
  SysMenuShell.setMmxUse = SetPlayerMmxUse;
  SysMenuShell.d3dUse = PlayerD3dUse;
  SysMenuShell.setD3dUse = SetPlayerD3dUse;
  SysMenuShell.moviePlayType = [] { return ResolvedSettings[kSupportMoviePlayType].value; };
  SysMenuShell.setMoviePlayType = ChooseMoviePlayType;
  InstallResolutionDlgShell();
  // RunDebugHoldLoop returns an int that the hook has no use for; the lambda drops it.
  InterpreterShell.runDebugHoldLoop = [] { RunDebugHoldLoop(); };
  InterpreterShell.pumpDebugMessages = [] { PumpDebugMessages(); };
  InterpreterShell.setMousePos = SetMousePos;
  KeyInputEngine = {DropPendingPopupCall, ResetEditBoxEventMarkers};
  InstallRenderHooks();
  SoundEngine.skipThisFrame = [] { return SkipSoundWaits; };
  // The mask keeps the index within 0 to 31, so 33 reads entry 1 and no number reaches past the
  // 32nd entry.
  SoundEngine.sysComState = [](int n) { return LiveStateBlock.sysComState[n & 31]; };
  SoundEngine.debugCaptureRunning = [] {
    // A capture counts only in debug mode; outside it the answer is 0 whatever CaptureState holds.
    return DebugModeFlag != 0 && CaptureState.running != 0 ? 1 : 0;
  };
  SoundEngine.moviePlayType = [] { return ResolvedSettings[kSupportMoviePlayType].value; };
  SoundEngine.movieFailedDlgShow = MovieFailedDlgShow;
  SoundEngine.movieMethodDlgShow = MovieMethodDlgShow;
  SoundEngine.pictureRect = PictureRectOfPresentation;
  SysMenuShell.pictureRect = PictureRectOfPresentation;
  ObjEngine.waitSkipKey = WaitSkipKeyLatched;
  ObjEngine.wipeObjectLevel = [] { return WipeParams.level; };
  ObjEngine.voiceCharacter = [] { return KoePlayer.current.speaker; };
  ObjEngine.backgroundSlot = [](int side, int* x, int* y) {
    // Only the lowest bit of the side counts, so the index is 0 or 1. The position is filled in
    // even for a slot not in use, and the return value tells the two cases apart.
    const HaikeiSlotSettings& slot = LiveStateBlock.haikeiSlotSettings[side & 1];
    *x = slot.x;
    *y = slot.y;
    return slot.inUse;
  };
  // The objects' eight quake words are the four targets' x, y pairs.
  ObjEngine.layerQuakeOffsets = [](int side, int32_t* words) {
    for (int target = 0; target < 4; ++target) {
      int x = 0, y = 0;
      LayerQuakeOffsets(side, target, &x, &y);
      // Target 0 fills words 0 and 1, target 3 fills words 6 and 7. The caller's array must have
      // room for all eight.
      words[target * 2] = x;
      words[target * 2 + 1] = y;
    }
  };
  // An object's call switch hides it only while the special call that set it runs.
  ObjEngine.objectHidden = [](int object) {
    // The range is tested before the switch is read. An object beyond kCallObjectSwitches has no
    // switch and is never hidden this way.
    return SpecialCallActive != 0 && object >= 0 && object < kCallObjectSwitches &&
                   CallSwitches.objects[object] != 0
               ? 1
               : 0;
  };
  ObjEngine.textSkip = [] { return SkipActive; };
  // The windows put away by the player, by the full-screen backlog or by the hide flag of the
  // special calls and the EX call.
  ObjEngine.windowsPutAway = [] {
    return MsgWinsHidden != 0 || CurrentProcState() == kProcFullScreenMsgBk || MsgWinHiddenFlag != 0
               ? 1
               : 0;
  };
  ObjEngine.animationFrozen = [] { return ExcallFreezeFlag; };
  ObjEngine.watchedChildParent = WatchedObjChildParent;
  ObjEngine.debugSelection = OutlinedDebugObjectSelection;
  ObjEngine.debugDisplayLevel = [] { return DebugOverlay(kOverlayObjectLevel); };
  ObjEngine.lookupThumbnailName = [](const char* name) { return LookupThumbnailName(name, true); };
  // Groups 1 and 2 follow the player's object switches only while the scenario lets those
  // switches take effect.
  ObjEngine.switchGroupFlag = [](int group) {
    // Group 1 reads entry 0 and group 2 entry 1. Other groups have no such entry and get 0.
    return group == 1 || group == 2 ? LiveStateBlock.settingEffect[group - 1] : 0;
  };
  ObjEngine.expandText = [](const char* text, MemBlock* out) {
    *out = ExpandTextEscapes(text);
    // Success is judged by the data pointer, so the caller has to look at the return value before
    // it uses the block.
    return out->data != nullptr ? 1 : 0;
  };
  PatAnimEngine.restoreGanAnime = RestoreGanAnimeOf;
  PatAnimEngine.koeSyncMouth = GetKoeSyncMouth;
  MsgWinEngine.textSkip = [] { return SkipActive; };
  MsgWinEngine.specialCallActive = [] { return SpecialCallActive; };
  // This hook reports the player's hiding alone, while the objects' hook of the same name also
  // covers the backlog and the hide flag. The message windows ask for the backlog through the next
  // hook.
  MsgWinEngine.windowsPutAway = [] { return MsgWinsHidden; };
  MsgWinEngine.fullScreenBacklogShown = [] {
    return CurrentProcState() == kProcFullScreenMsgBk ? 1 : 0;
  };
  MsgWinEngine.layerQuakeOffsets = LayerQuakeOffsets;
  MsgWinEngine.cursorOutsidePicture = IsCursorOutsidePicture;
  MsgWinEngine.enterAnmState = [](int opened, int waitsForSysBtns) {
    // The current state is pushed before the animation state replaces it, and leaveAnmState pops
    // it again. The other way round, the animation would return to itself. Every enter needs its
    // leave.
    PushCurrentProcState();
    SetProcState2(opened, waitsForSysBtns, kProcMessWindAnm);
  };
  MsgWinEngine.leaveAnmState = PopProcStateEx;
  MsgWinEngine.skipKeyHeld = WaitSkipKeyLatched;
  MsgWinEngine.clearSkipKeyLatch = [] { SkipStopMark = 0; };
  MsgWinEngine.instantAnimations = [] { return SkipUiAnim; };
  // The skip key held: every window, those around an EX call too, opens and closes at once.
  MsgWinEngine.noFadeSkip = [] { return SkipSwitches.ctrlSkip != 0 ? 1 : 0; };
  // During a special call the scenario hides single windows by their call switches.
  MsgWinEngine.hiddenForSpecialCall = [](int window) {
    // A window number outside 0 to kMsgWinCount - 1 is answered with 0 before the switch array is
    // touched.
    return SpecialCallActive != 0 && window >= 0 && window < kMsgWinCount &&
                   CallSwitches.msgWin[window] != 0
               ? 1
               : 0;
  };
  MsgWinEngine.msgKeyWaiting = [] { return CurrentProcState() == kProcMsgKeyWait ? 1 : 0; };
  MsgWinEngine.showButtonAreas = [] { return DebugOverlay(kOverlayButtonAreas) != 0 ? 1 : 0; };
  MsgWinEngine.selHoveredItem = [](int window, MsgWinSelItem* hovered) {
    const int state = CurrentProcState();
    const SelList& list = CurrentSelList;
    // All of this must hold before an item is read: a choice is running, it belongs to this
    // window, the highlight lies inside the list and the list has its memory. On a return of 0 the
    // caller's record is left unwritten.
    if ((state != kProcSel && state != kProcSelFlush) || list.window != window ||
        list.highlight < 0 || list.highlight >= list.count || list.items.handle == 0) {
      return 0;
    }
    const SelItem& item = list.Items()[list.highlight];
    // An item that is shown but cannot be chosen counts as no item.
    if (item.state != kSelItemSelectable) return 0;
    for (int i = 0; i < 4; ++i) hovered->box[i] = item.rect[i];
    hovered->cursorNo = item.cursorNo;
    // The cursor of the whole choice goes along with the item's own, so the caller can decide
    // between the two.
    hovered->choiceCursorNo = list.cursorNo;
    return 1;
  };
  // The item under the pointer of the choice shown in the window keeps its brightness; once the
  // choice has ended, the chosen item of the list the window keeps.
  MsgWinEngine.choiceDimGroup = [](int window) {
    // The running choice is asked first, so it wins when both lists belong to the window. With
    // neither, the result is -1.
    for (const SelList* list : {&CurrentSelList, &LastSelList}) {
      if (list->items.handle != 0 && list->window == window) return list->highlight;
    }
    return -1;
  };
  MsgWinEngine.sysBtnStartOpenClose = SysBtnStartOpenClose;
  MsgWinEngine.sysBtnFading = IsSysBtnFading;
  MsgWinEngine.releaseLastSelList = [] {
    if (LastSelList.items.handle == 0) return;
    // The list's window number is needed here, so this comes before FreeSelList. Only a window
    // that is open gets the change.
    if (MsgWinIsOpen(LastSelList.window) != 0) MsgWinCountChange(LastSelList.window);
    FreeSelList(&LastSelList);
  };
  // The scenario's switches and extra-button states, which start as configured.
  MsgWinEngine.buttonSwitchOn = [](int button) {
    return button >= 0 && button < kWindowButtonSlots && LiveStateBlock.windowButtonUse[button] != 0
               ? 1
               : 0;
  };
  MsgWinEngine.extraButtonState = [](int extra) {
    // Extra button 0 sits at kWindowButtonExtra0 in the common array. The braces of int{} admit
    // only a conversion that cannot lose a value.
    return extra >= 0 && extra < kWindowButtonExtraCount
               ? int{LiveStateBlock.windowButtonMode[kWindowButtonExtra0 + extra]}
               : 0;
  };
  MsgWinEngine.buttonUsable = IsMsgWinBtnUsable;
  MsgWinEngine.keyWaitCursorNo = [](int page) {
    // A nonzero page picks the P cursor, zero the R cursor.
    return int{page != 0 ? LiveStateBlock.keyWaitPCursor : LiveStateBlock.keyWaitRCursor};
  };
  MsgWinEngine.frameButtonMouse = [](int window, int button) {
    if (Hover.kind != kHoverFrameBtn || Hover.id != button || Hover.window != window) return 0;
    // The result is 0 when the pointer is not on this button, 1 when it is, and 2 when the press
    // also began on it. A press that began here but has been dragged off reads as 0.
    return ButtonSets[1].pressStart == button ? 2 : 1;
  };
  MsgWinEngine.mouseOnFrameButton = IsMouseOnFrameBtn;
  MsgWinEngine.readSkipping = [] { return SkipActive; };
  MsgWinEngine.inBacklog = [] { return IsBacklogProcState(CurrentProcState()) ? 1 : 0; };
  MsgWinEngine.msgBkCollect = [] { return LiveStateBlock.msgBkCollect != 0 ? 1 : 0; };
  // Tells the two message-window backlog states apart: 1 while it stands, 2 while it moves. The
  // full-screen backlog gives 0 and has its own hook.
  MsgWinEngine.msgBkState = [] {
    const int state = CurrentProcState();
    if (state == kProcMessWindMsgBk) return 1;
    return state == kProcMessWindMsgBkMove ? 2 : 0;
  };
  MsgWinEngine.activeSelWindow = [] { return CurrentSelList.window; };
  MsgWinEngine.selHoveredPressed = [](int* hovered, int* pressed) {
    const SelList& list = CurrentSelList;
    // Turns a place in the list into the item's value. With the second item's value at 5, a
    // highlight of 1 is reported as 5. A place outside the list is passed through unchanged, so -1
    // stays -1.
    auto number = [&](int item) {
      return item >= 0 && item < list.count && list.items.data != nullptr ? list.Items()[item].value
                                                                          : item;
    };
    *hovered = number(list.highlight);
    *pressed = number(list.pressed);
  };
  MsgWinEngine.btnChoiceWait = [] {
    // Only button choices count. For them the result is 1 while the choice waits and 2 while the
    // chosen button plays its animation.
    if (SelCmdKind != kSelCmdButton) return 0;
    const int state = CurrentProcState();
    return state == kProcSel ? 1 : state == kProcBtnSelDesideAnm ? 2 : 0;
  };
  MsgWinEngine.backlogDistance = [] { return MsgBkBrowse.position; };
  MsgWinEngine.choicesHiddenForCall = [] { return static_cast<int>(CallSwitches.selBtn); };
  GrpStackEngine.maskBankLoadFile = MaskBankLoadFile;
  GrpStackEngine.maskBankCopyFromBank = MaskBankCopyFromBank;
  GrpStackEngine.serialPdtReplay = SerialPdtReplayGrpStack;
  MsgWinEngine.msgBkRepeat = [] { return MsgBkBrowse.repeat; };
  MsgWinEngine.leaveFsMsgBk = LeaveFsMsgBkState;
  MsgWinEngine.modeIconSwitch = [](int icon) {
    // Icon 0 reads the first switch, and any other number reads the second.
    return (icon == 0 ? LiveStateBlock.modeIcon0 : LiveStateBlock.modeIcon1) != 0 ? 1 : 0;
  };
  GrpStackEngine.clearShownBackground = GrpForgetShownBg;
  GrpStackEngine.stackWindowOpen = IsGrpStackWindowOpen;
  GrpStackEngine.setStackRow = SetGrpStackRow;
  GrpStackEngine.blankStackRow = BlankGrpStackRow;
  GrpStackEngine.clearStackRowsFrom = ClearGrpStackRowsFrom;
  GrpStackEngine.refreshStackWindow = RefreshGrpStackWindow;
  InterpreterShell.applyRestoredShellState = ApplyRestoredShellState;
  InterpreterShell.applyScenarioCursor = ApplyScenarioCursor;
  InterpreterShell.checkMouseActionAreas = CheckMouseActionAreas;
  InterpreterShell.saveCursorAreaForCall = SaveCursorAreaForCall;
  InterpreterShell.restoreCursorAreaAfterCall = RestoreCursorAreaAfterCall;
  InterpreterShell.reloadCursorArea = LoadCursorArea;
  InterpreterShell.freeCursorArea = FreeCursorArea;
  InterpreterShell.cursorAreaAt = [](int x, int y) {
    int area = 0;
    int cursor = 0;
    // Both outputs are needed for the call, but only the area is returned. They start at 0, so an
    // untouched output gives area 0.
    GetCursorAreaAt(x, y, &area, &cursor);
    return area;
  };
  InterpreterShell.restartCursorIdleTime = RestartCursorIdleTime;
  InterpreterShell.releaseGameSystem = ReleaseGameSystem;
  InterpreterShell.initGameSystem = InitGameSystem;
  InterpreterShell.resetPresentationOffsets = ResetPresentationOffsets;
  InterpreterShell.returnToMenu = ReturnToMenu;
  InterpreterShell.returnToPrevSel = ReturnToPrevSel;
  InterpreterShell.quitGame = QuitGame;
  InterpreterShell.setCursorVisible = SetCursorVisible;
  InterpreterShell.selectMouseCursor = SelectMouseCursor;
  InterpreterShell.setCursorClipRect = SetCursorClipRect;
  InterpreterShell.clearCursorClipRect = ClearCursorClipRect;
  InterpreterShell.wheelDirection = [] { return Wheel.direction; };
  InterpreterShell.wheelCount = [] { return Wheel.position; };
  InterpreterShell.computeMachineId = ComputeMachineId;
  InterpreterShell.normalizeWindowModeCode = NormalizeWindowModeCode;
  InterpreterShell.getWindowModeCode = GetWindowModeCode;
  InterpreterShell.fitWindowScale = FitWindowScale;
  // The interpreter supplies both arguments itself here, unlike the resolution dialog's hook of
  // the same name, which fixes the second one at 0.
  InterpreterShell.setWindowMode = SetWindowMode;
  InterpreterShell.processPriority = [] { return FramePacing.processPriority; };
  InterpreterShell.chooseProcessPriority = ChooseProcessPriority;
}

}  // namespace sf
