#include "shell/system_frame_step.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "audio/bgm.h"
#include "audio/ds_channels.h"
#include "audio/koe_player.h"
#include "audio/movie.h"
#include "audio/pcm_events.h"
#include "audio/sound_fader.h"
#include "audio/sound_requests.h"
#include "audio/sound_system.h"
#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/maths.h"
#include "base/system_save_record.h"
#include "base/text_refresh.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "debugger/source/source_debugger.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/waits/effect_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_records.h"
#include "objects/obj_text.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/screen_commands.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/wipe.h"
#include "shell/debug_frame.h"
#include "shell/devices.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/gpu_drawing.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/resolution_dialog.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

int GameStarted = 0;
int LastAppliedMmxUse = 1;
SystemStepState SystemStep;

namespace {

// After a voice ends: the music comes back to full volume after this pause, over this fade.
constexpr int kKoeVolumeReturnDelay = 1500;
constexpr int kKoeVolumeReturnFade = 5000;
// Skipping runs the animation clock this many times as fast.
constexpr int kSkipAnimMultiplier = 24;
// The longest a still waiting screen sleeps while something may change on its own (a window
// animation, a voice or its after-waits, sound events, stepped sound, the debugger) or while its
// wait has no end of its own: one frame of a 60 Hz display. Input ends every sleep at once.
constexpr int kIdleFrameWait = 16;

// The NOP states skip the common work of the states and go straight to the state step.
bool IsNopState(int state) {
  return state == kProcNop || state == kProcNopStartTime || state == kProcNopMessWaitStartTime;
}

// The player's own input modes and the choices take the read-skip keys themselves.
bool KeysMayCancelReadSkip(int state) {
  switch (state) {
    case kProcMessWindMsgBk:
    case kProcMessWindMsgBkMove:
    case kProcFullScreenMsgBk:
    case kProcSel:
    case kProcSelBtnObj:
    case kProcDontJumpTimeWaitKey:
    case kProcMessWindMove:
    case kProcMessWindErase:
      return false;
    default:
      return true;
  }
}

// The waits during which a still screen may sleep.
bool IsIdleWaitState(int state) {
  return (state >= kProcTimeWait && state <= kProcMsgKeyWait) || state == kProcSel ||
         state == kProcSelBtnObj;
}

bool AnythingMoves() {
  if (HaikeiSlotRunning(0) != 0 || HaikeiSlotRunning(1) != 0) return true;
  if (IsAnyObjAnimating() != 0 || IsAnyShakeRunning() != 0) return true;
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    if (SerialPdtChannelRunning(channel) != 0) return true;
  }
  return false;
}

// Milliseconds of the wait clock until wait timer `id` reaches its target (the clock wraps).
int WaitTimerLeft(WaitTimerId id) {
  const WaitTimer& timer = ActiveWaitTimers.timers[id];
  const uint32_t done = static_cast<uint32_t>(timer.elapsed) +
                        static_cast<uint32_t>(WrapSub(WaitClock, timer.lastClock));
  const uint32_t target = static_cast<uint32_t>(timer.target);
  return done >= target ? 0 : static_cast<int>(std::min<uint32_t>(target - done, INT32_MAX));
}

// Milliseconds until the next step of the waits after a voice; INT32_MAX when both are over.
int KoeEndWaitsLeft() {
  const KoeEndWaitRecord& waits = KoeEndWaits;
  if (waits.volumePhase == 0 || waits.keyWaitPhase == 0) return 0;
  int left = INT32_MAX;
  if (waits.volumePhase == 1) {
    left = std::max(kKoeVolumeReturnDelay - WrapSub(WaitClock, waits.volumeTime), 0);
  }
  if (waits.keyWaitPhase == 1) {
    const int keyLeft = Gameexe.program.koeWaitTime - WrapSub(WaitClock, waits.keyWaitTime);
    left = std::min(left, std::max(keyLeft, 0));
  }
  return left;
}

// Whether something may change before the wait ends without the frame looking at it.
bool SomethingMayChange() {
  // Debug mode changes nothing by itself: its windows show what the frames change, and the
  // toolkit keeps the rest short while it has frames to draw.
  if (IsMsgWinAnimating() != 0 || IsKoePlaying() != 0) return true;
  // The interrupt scene runs in every frame of a wait.
  if (LiveStateBlock.interpreterSwitches[0] != 0) return true;
  // A key or button in motion gives its next edge in the next frame, with no event to wake it.
  for (const KeyStateRecord& key : KeyState) {
    if (key.held != 0 || key.pressedEdge != 0 || key.releasedEdge != 0 || key.messageCount != 0 ||
        key.phase >= 2) {
      return true;
    }
  }
  for (const PcmEventSlot& slot : PcmEventSlots) {
    if (slot.mode != 0) return true;
  }
  // Without the sound threads the frame steps the streams and fades itself.
  if (!SoundFaderThreadRunning()) {
    for (int channel = 0; channel < kDsChannelCount; ++channel) {
      if (IsDsChannelActive(channel) != 0) return true;
    }
  }
  return false;
}

// Milliseconds of the animation clock until a cursor shows its next cell: the key-wait cursor's
// and the mouse cursor's, as far as one frame's step of the clock takes them; INT32_MAX when
// neither moves.
int CursorCellLeft() {
  std::uint32_t left = kAnimValueNeverChanges;
  if (KeyWaitCursor.shown != 0) left = AnimValueTimeToChange(KeyWaitCursor.frame);
  if (MouseCursorRun.current >= 0) {
    left = std::min(left, AnimValueTimeToChange(MouseCursorRun.anim));
  }
  if (left == kAnimValueNeverChanges) return INT32_MAX;
  if (FrameClocks.animClockStepCap > 0) {
    left = std::min(left, static_cast<std::uint32_t>(FrameClocks.animClockStepCap));
  }
  return static_cast<int>(std::min<std::uint32_t>(left, INT32_MAX));
}

// How long a message key wait with a still screen sleeps: until a cursor's next cell or the
// wait's time limit, while the clocks run at their own speed and auto mode, which watches the
// mouse rest, is off; -1 otherwise.
int MsgKeyWaitLeft() {
  if (FrameClocks.clockOverride != 0 || FrameClocks.animClockMultiplier != 0 ||
      FrameClocks.animClockDivisor != 0 || FrameClocks.waitClockMultiplier != 0 ||
      FrameClocks.waitClockDivisor != 0 || SystemSave.autoMode != 0 || SomethingMayChange()) {
    return -1;
  }
  int left = CursorCellLeft();
  const SaveStateBlock& block = LiveStateBlock;
  if (block.keyWaitTimeOutOn != 0 && block.keyWaitTimeOut != 0 &&
      ActiveWaitTimers.timers[kMessageKeyLimitTimer].target > 0) {
    left = std::min(left, WaitTimerLeft(kMessageKeyLimitTimer));
  }
  return left;
}

// How long a still waiting screen in `state` sleeps: until its wait's end, or for a message key
// wait until the next thing it shows, when nothing else is due before (*atWaitsEnd then); else a
// display frame at most.
int IdleFrameWait(int state, bool* atWaitsEnd) {
  int left = kIdleFrameWait;
  *atWaitsEnd = false;
  const bool timed = state == kProcTimeWait || state == kProcDontJumpTimeWait ||
                     ((state == kProcTimeWaitKey || state == kProcDontJumpTimeWaitKey) &&
                      ActiveWaitTimers.timers[kTimeWaitTimer].target > 0);
  if (timed && !SomethingMayChange()) {
    left = WaitTimerLeft(kTimeWaitTimer);
    *atWaitsEnd = true;
  }
  if (state == kProcMsgKeyWait) {
    const int keyLeft = MsgKeyWaitLeft();
    *atWaitsEnd = keyLeft >= 0;
    left = *atWaitsEnd ? keyLeft : kIdleFrameWait;
  }
  const int voiceLeft = KoeEndWaitsLeft();
  if (voiceLeft < left) {
    left = voiceLeft;
    *atWaitsEnd = false;
  }
  // The clocks take the time since the last frame boundary (the last rest among it) only when
  // this frame is paced.
  const auto pending =
      static_cast<std::int32_t>(platform::TimeGetTime() - FramePacing.lastFrameBoundary);
  return std::max(left - std::clamp(pending, 0, left), 1);
}

// A moved or resized picture takes the text input boxes and the movie window with it.
void FollowPicture() {
  const int picture[4] = {Presentation.pictureWidth, Presentation.pictureHeight,
                          Presentation.pictureLeft, Presentation.pictureBottom};
  int(&last)[4] = SystemStep.lastPicture;
  if (picture[0] == last[0] && picture[1] == last[1] && picture[2] == last[2] &&
      picture[3] == last[3]) {
    return;
  }
  EditBoxRecreateKeepText();
  RelayoutMovie();
  for (int i = 0; i < 4; ++i) last[i] = picture[i];
}

// The waits after a voice run only while no voice plays; a new voice re-arms them.
void StepKoeEndWaits() {
  if (IsKoePlaying() != 0) return;
  KoeEndWaitRecord& waits = KoeEndWaits;
  const int now = WaitClock;
  if (waits.volumePhase == 0) {
    waits.volumeTime = now;
    waits.volumePhase = 1;
  } else if (waits.volumePhase == 1 && WrapSub(now, waits.volumeTime) >= kKoeVolumeReturnDelay) {
    FadeBgmKoeVolume(kKoeVolumeReturnFade, 255);
    waits.volumePhase = 2;
  }
  if (waits.keyWaitPhase == 0) {
    waits.keyWaitTime = now;
    waits.keyWaitPhase = 1;
  } else if (waits.keyWaitPhase == 1 &&
             WrapSub(now, waits.keyWaitTime) >= Gameexe.program.koeWaitTime) {
    waits.keyWaitPhase = 2;
    KoeHoldFlag = 0;
  }
}

// While Alt is held, Enter is not the decide key; Alt and Enter pressed together make one edge.
void StepAltEnterEdge() {
  const bool altDown = platform::IsKeyDown(platform::kVkMenu);
  const bool enterDown = platform::IsKeyDown(platform::kVkReturn);
  if (Gameexe.program.altEnterUse == 0 || IsGameWindowActive() == 0 || !altDown) {
    SystemStep.altEnterEdge = 0;
    return;
  }
  DropKeyEdges(kKeyDecide);
  if (!enterDown) {
    SystemStep.altEnterEdge = 0;
  } else if (SystemStep.altEnterEdge == 0) {
    SystemStep.altEnterEdge = 1;
  }
}

// The message key is pressed, then released, away from every button.
void StepMsgKeyPhase() {
  const bool offButtons = Hover.kind == kHoverNone;
  if (KeyState[kKeyDecide].pressedEdge != 0) {
    if (MsgKeyPhase == 0 && offButtons) MsgKeyPhase = 1;
  } else if (KeyState[kKeyDecide].releasedEdge != 0 && MsgKeyPhase == 1) {
    MsgKeyPhase = offButtons ? 2 : 0;
  }
  SkipInputsChanged = 1;
}

// Text goes out again in its new form after a font change or a change of the fast-text form;
// choice buttons and object texts are rendered again.
void RefreshTexts(int state) {
  const int request = TakeTextRefreshRequest();
  if (request == 0 && SkipFastText == SystemStep.lastFastText) return;
  SystemStep.lastFastText = SkipFastText;
  UpdateSkipFlags();
  if (state == kProcMessWindMsgBk) {
    // The windows show the backlog entry being read, when one is shown.
    if (request != 0 && MsgBkBrowse.position >= 0) {
      RedrawAllMsgWinText(0, MsgBkBrowse.position, 1, 1);
    }
  } else if (state == kProcFullScreenMsgBk) {
    if (request != 0) DiscardFsMsgBkTextImages();
  } else {
    RedrawAllMsgWinText(1, 0, 0, 0);
  }
  DiscardSelBtnTextImages();
  ReleaseObjTextImages();
}

void StepMsgWins() {
  if (CurrentProcState() == kProcMessWindAnm) return;
  CommitPendingPageClears(0);
  if (CurrentProcState() == kProcMessWindAnm) return;
  StepMsgWinOpenClose();
  if (CurrentProcState() == kProcMessWindAnm) return;
  CommitPendingPageClears(1);
}

// The common work of the states: skip flags, message key, read-skip cancel, sound, message
// windows, timers and counters, the idle rest and the window frames in use.
void StepStateCommon(int state) {
  const SaveStateBlock& block = LiveStateBlock;
  SkipSwitches.ctrlSkip =
      block.skipAllowed != 0 && block.ctrlSkipEnabled != 0 ? Input.ctrlState : 0;
  SkipInputsChanged = 1;
  RefreshTexts(state);
  StepMsgKeyPhase();
  // A moving window keeps the mouse; otherwise each frame finds what is under it anew.
  if (state != kProcMessWindMove) Hover = HoverRecord{};
  if (block.skipNoClickCancel == 0 && KeysMayCancelReadSkip(state)) CancelReadSkipOnInput();
  MoveCursorByKeys();
  UpdateSkipFlags();
  if (SkipActive != 0 && state != kProcFullScreenMsgBk && state != kProcSel &&
      state != kProcSelBtnObj) {
    FrameClocks.animClockMultiplier = Input.shiftDown != 0 ? 0 : kSkipAnimMultiplier;
  }
  StepPcmEvents();
  StepMsgWins();
  // The timer commands act at once from a NOP_STARTTIME frame until a frame in another state.
  if (CurrentProcState() != kProcEvent) TimerStartSyncFlag = 0;
  StepTimers();
  StepCounters();
  ScreenUpdateRequest = 0;
  if (IsIdleWaitState(CurrentProcState()) && !AnythingMoves()) {
    // A rest to the wait's own next moment is taken before the clocks, so that the frame that
    // wakes shows it; a display frame's rest keeps the pacing's order.
    bool atWaitsEnd = false;
    const int rest = IdleFrameWait(CurrentProcState(), &atWaitsEnd);
    if (atWaitsEnd) {
      RequestFrameRest(rest);
    } else {
      RequestFrameWait(rest);
    }
  }
  LoadUsedWakuSets();
}

void GameStep() {
  const int state = CurrentProcState();
  if (state == kProcNopStartTime) TimerStartSyncFlag = 1;
  if (!IsNopState(state)) StepStateCommon(state);
  SerialPdtStepAll();
  ClearScreenWindowHideFlag();
  if (SpecialCallPending == 0) StepProcState();
  // The next frame's render recomposes everything when it presents another buffer.
  LastPresentedBuffer = PresentedBuffer;
  FreeUnusedWakuSets();
  StepSpecialCallTriggers();
}

// Alt+Enter switches between full screen and a window, or opens the resolution dialog where the
// screen size leaves the player a choice.
void ActOnAltEnter() {
  if (Gameexe.program.altEnterUse == 0) return;
  const int mode = FullScreenUsesResolutionChoice() != 0 ? 2 : Gameexe.program.altEnterUse;
  if (Display.pendingWindowMode != -1 || SystemStep.altEnterEdge != 1) return;
  SystemStep.altEnterEdge = 2;
  if (mode == 2 && ResolutionDlgIsOpen() == 0) {
    ResolutionDlgOpen();
  } else {
    if (mode == 2 && Display.resolutionDlgSwitches[1] != 0) CloseResolutionDialog();
    SetWindowMode(Display.windowMode == 0 ? 1 : 0, 1);
  }
  RequestKeyReset();
}

}  // namespace

void SystemFrameStep() {
  ScreenTarget = {reinterpret_cast<uint32_t*>(FrameBuffer.Pixels()), Display.screenWidth,
                  Display.screenHeight};
  PresentedBuffer = FrameBuffer.Pixels();
  if (GameStarted == 0) {
    StartGameFirstFrame();
    GameStarted = 1;
  }
  SetUpD3dDrawing();
  if (MmxUseSetting != LastAppliedMmxUse) {
    LastAppliedMmxUse = MmxUseSetting;
    FullRedrawFlag = 1;
  }
  CloseEndedMovie();
  FollowPicture();
  if (DebugModeFlag != 0) {
    RunFirstDebugBlock();
  } else {
    TakeF2Switch(0);
  }
  StepKoeEndWaits();
  StepAltEnterEdge();
  RefreshCursorClip();
  // While the source debugger holds the interpreter the game does not step; outside debug mode a
  // clock override lasts one frame.
  const bool held = DebugModeFlag != 0 && SourceDebuggerHold != 0;
  if (DebugModeFlag == 0) {
    FrameClocks.clockOverride = 0;
    SourceDebuggerHold = 0;
  }
  if (!held) GameStep();
  UpdateMouseCursorChoice();
  UpdateCursorVisibility();
  StepMouseCursorAnim();
  ActOnAltEnter();
  if (DebugModeFlag != 0) RunSecondDebugBlock();
}

}  // namespace sf
