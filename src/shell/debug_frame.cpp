/*
 * Does the debugger's share of a frame and the waiting around it. RunFirstDebugBlock and
 * RunSecondDebugBlock enclose the game step: the first files finished sounds and takes the object
 * snapshots, the second compares them, refreshes the debug windows and then reads the keys.
 * SourceDebuggerHold ties the parts together: while it is nonzero in debug mode, RunDebugHoldLoop
 * handles events and runs frames, and StepHoldRelease in the second block writes the 0 that lets
 * the loop end. The hot keys share DebugSoundRecords and the live state block, from which they
 * build the report, find the source line or replay a voice.
 */
#include "shell/debug_frame.h"

#include <cstring>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/koe_player.h"
#include "audio/pcm_channels.h"
#include "base/debug_mode.h"
#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/host/editor_launch.h"
#include "debugger/pictures/bank_preview.h"
#include "debugger/source/source_debugger.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/debug_commands.h"
#include "interpreter/waits/msg_key_wait.h"
#include "objects/obj_wipe.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/first_frame.h"
#include "shell/frame_driver.h"
#include "shell/game_control.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/resolution_dialog.h"
#include "text/fs_msg_backlog.h"
#include "text/msg_store.h"

namespace sf {

namespace {

DebugFrameStateRecord state;

// DebugOverlayFlags of the system save: [0] the redraw mask (F4), [2] the debug switch (F2).
constexpr int kOverlayRedrawMask = 0;
constexpr int kOverlayDebugSwitch = 2;

// Debug window slots the frame looks at.
constexpr int kSlotObjWatch = 23;
constexpr int kSlotObjChildWatch = 45;

// For the digit row the virtual key code equals the character code, so the character can be passed
// to IsKeyDown as it is.
constexpr int kStepKey = '1';
constexpr int kKoeReplayDebugContext = 99;

// "■" fifty times, the head of both report forms.
#define SF_REPORT_RULE                                                               \
  "\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1" \
  "\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1" \
  "\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1" \
  "\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1" \
  "\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1\x81\xa1" \
  "\r\n"
// "%s：%s" and the times and memory line.
#define SF_REPORT_HEAD                                                                   \
  SF_REPORT_RULE                                                                         \
  "%s\x81\x46%s\r\n"                                                                     \
  "DebugTime[%d/%d(%d:%d)]  CompileTime[%d/%d(%d:%d)]  MemMax[%dMB(%dKB)]  MemNow[%dMB(" \
  "%dKB)]\r\n"

// "※メッセージ読み返し中" while the backlog is read.
constexpr char kBacklogReportFormat[] = SF_REPORT_HEAD
    "Seen%04d(%05d)  \x81\xa6\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x93\xc7\x82"
    "\xdd\x95\xd4\x82\xb5\x92\x86\r\n%s\r\n";
// The arguments must follow this order: caption, subtitle, four parts of the present time, four of
// the compile time, MB and KB of the peak, MB and KB of the present use, then scene, line, call
// depth, stack count, the four names, speaker and text. No break stands between the last two
// fields because kSpeakerFormat brings its own, so a message without a speaker leaves no blank
// line.
constexpr char kReportFormat[] = SF_REPORT_HEAD
    "Seen%04d(%05d)  CALL(%d)  GRP(%d)  BG[%s]  HIK[%s]  BGM[%s]  KOE[%s]\r\n%s%s\r\n";
#undef SF_REPORT_HEAD
#undef SF_REPORT_RULE

// "≪メッセージなし≫"
constexpr char kNoMessage[] =
    "\x81\xe1\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x82\xc8\x82\xb5\x81\xe2";
// "【%s】\r\n"
constexpr char kSpeakerFormat[] = "\x81\x79%s\x81\x7a\r\n";
// "最初からはじめますか？", "確認" and "最初から"
constexpr char kRestartQuestion[] =
    "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x82\xcd\x82\xb6\x82\xdf\x82\xdc\x82\xb7\x82\xa9\x81\x48";
constexpr char kRestartCaption[] = "\x8a\x6d\x94\x46";
constexpr char kRestartHeadline[] = "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7";

// A name field of the state block or a sound record, terminated within its size.
template <std::size_t N>
void CopyNameField(char (&out)[N], const char (&field)[N]) {
  // Takes N - 1 bytes whatever they hold and then sets the last one to zero, so a field that fills
  // its whole size cannot make a later %s read on into its neighbour. A 32-byte field gives at
  // most 31 characters.
  std::memcpy(out, field, N - 1);
  out[N - 1] = '\0';
}

// Keyboard keys start at kKeyVirtual in the key table, so a virtual key code needs that offset
// here and in DropKeyEdges alike. The hot keys act on the release edge, so holding a key down does
// not repeat them.
bool KeyReleasedThisFrame(int vk) { return KeyState[kKeyVirtual + vk].releasedEdge != 0; }

// A voice number split by its layout: layout 2 has four digits of group and five of number,
// layout 1 three and five, layout 0 three and four.
struct VoiceParts {
  int group;
  int number;
  // The two widths matter only for printing: they choose between three and four digits of group,
  // and between four and five digits of number.
  bool wideGroup;
  bool wideNumber;
};
// Voice 1200345 shows the difference. Layout 2 gives group 12 and number 345, printed as 0012 and
// 00345; layout 1 gives the same values, printed as 012 and 00345; layout 0 gives group 120 and
// number 345, printed as 120 and 0345. A layout other than 1 or 2 is split as layout 0.
VoiceParts SplitVoice(int voice, int layout) {
  if (layout == 1 || layout == 2) return {voice / 100000, voice % 100000, layout == 2, true};
  return {voice / 10000, voice % 10000, false, false};
}

// Moves each pending record to its last-played place once its channel is silent. The last records
// therefore name finished sounds, and the voice that the report, the replay key and the voice tool
// use is the last one that ended, not one still sounding. An empty pending record leaves the older
// last record in place.
void MoveSoundRecords() {
  DebugSoundRecordsState& records = DebugSoundRecords;
  if (IsBgmPlaying() == 0 && records.pendingBgm[0] != '\0') {
    std::memcpy(records.lastBgm, records.pendingBgm, sizeof records.lastBgm);
    records.lastBgmStamp = records.pendingBgmStamp;
    // Emptiness is judged by the first character, so clearing that one byte is enough and keeps
    // the record from being moved again next frame.
    records.pendingBgm[0] = '\0';
  }
  if (IsKoePlaying() == 0 && records.pendingKoe != -1) {
    records.lastKoe = records.pendingKoe;
    // The layout has to travel with the number, since SplitVoice cannot tell from the number alone
    // where the group ends.
    records.lastKoeLayout = records.pendingKoeLayout;
    records.pendingKoe = -1;
  }
  for (int i = 0; i < kDebugPcmChannels; ++i) {
    if (IsPcmPlaying(i) != 0 || records.pendingPcm[i][0] == '\0') continue;
    std::memcpy(records.lastPcm[i], records.pendingPcm[i], sizeof records.lastPcm[i]);
    records.lastPcmValue[i] = records.pendingPcmValue[i];
    records.pendingPcm[i][0] = '\0';
  }
  // Both loops below ask DirectSound buffers for their state. Without a device they are skipped
  // and the pending effect records stay as they are.
  if (!DsDeviceExists()) return;
  for (int i = 0; i < kDebugSeChannels; ++i) {
    // Record i belongs to buffer kDebugSeFirstBuffer + i; the system effects below have a first
    // buffer of their own.
    if (IsDsChannelActive(kDebugSeFirstBuffer + i) != 0 || records.pendingSe[i][0] == '\0') {
      continue;
    }
    std::memcpy(records.lastSe[i], records.pendingSe[i], sizeof records.lastSe[i]);
    records.pendingSe[i][0] = '\0';
  }
  for (int i = 0; i < kDebugSysSeChannels; ++i) {
    if (IsDsChannelActive(kDebugSysSeFirstBuffer + i) != 0 || records.pendingSysSe[i] == -1) {
      continue;
    }
    records.lastSysSe[i] = records.pendingSysSe[i];
    records.pendingSysSe[i] = -1;
  }
}

// Decides whether the user asks the held interpreter to go on. The hold is changed through a
// reference, so each hold = 0 below releases SourceDebuggerHold itself. Enter and the mouse button
// release it when they go up, Ctrl and the step key while they are down.
void StepHoldRelease() {
  int& hold = SourceDebuggerHold;
  // Values other than 1 mean there is nothing to release here. The notes are cleared so that a
  // press seen before a hold cannot end it, and the step key starts afresh when a call finds no
  // hold.
  if (hold != 1) {
    state.clickEnterNote = state.sourceEnterNote = state.debugEnterNote = 0;
    state.stepKeyPhase = 0;
    return;
  }
  const bool gameFocused = IsGameWindowFocused() != 0;
  const bool enterDown = platform::IsKeyDown(platform::kVkReturn);
  if (SystemSave.sourceDebuggerOptions.clickAdvances != 0 && gameFocused) {
    const bool down = enterDown || platform::IsKeyDown(platform::kVkLButton);
    // A release needs a note from an earlier call: the call that sees the press stores 1, a later
    // one that finds everything up drops the hold.
    if (!down && state.clickEnterNote == 1) hold = 0;
    state.clickEnterNote = down ? 1 : 0;
  }
  // Enter in the source window does not depend on the clickAdvances option. When the window is no
  // longer active its note is dropped, so an Enter released elsewhere does not count.
  if (IsDebugWindowSlotActive(kDebugWindowSlotSource) != 0) {
    if (enterDown) {
      state.sourceEnterNote = 1;
    } else {
      if (state.sourceEnterNote == 1) hold = 0;
      state.sourceEnterNote = 0;
    }
  } else {
    state.sourceEnterNote = 0;
  }
  // Ctrl and the step key count only while the game, a debug window or the resolution dialog is
  // active. Resetting the phase makes a key still held on return act like a new press.
  if (!(gameFocused || IsDebugWindowActive() != 0 || ResolutionDlgIsActive() != 0)) {
    state.stepKeyPhase = 0;
    return;
  }
  // Ctrl lets the game run line after line for as long as it is held.
  if (platform::IsKeyDown(platform::kVkControl)) hold = 0;
  if (!platform::IsKeyDown(kStepKey)) {
    state.stepKeyPhase = 0;
    return;
  }
  const std::uint32_t now = platform::TimeGetTime();
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
  // gives 32.
  const std::uint32_t since = now - state.stepKeyTime;
  // A press steps at once and enters phase 1. Held on, it steps again after 200 ms, enters phase
  // 2, and then steps every 50 ms, so at about 0, 200, 250 and 300 ms. Each wait counts from the
  // frame that made the step, so slow frames stretch it.
  if (state.stepKeyPhase == 0 || (state.stepKeyPhase == 1 && since >= kStepKeyFirstRepeat) ||
      (state.stepKeyPhase == 2 && since >= kStepKeyRepeat)) {
    state.stepKeyPhase = state.stepKeyPhase == 0 ? 1 : 2;
    state.stepKeyTime = now;
    hold = 0;
  }
}

// Any nonzero value turns to 0 and 0 turns to 1. The full redraw is needed because the overlay may
// cover parts of the picture that nothing else has marked as changed.
void ToggleOverlay(int flag) {
  SystemSave.debugOverlayFlags[flag] = SystemSave.debugOverlayFlags[flag] != 0 ? 0 : 1;
  FullRedrawFlag = 1;
}

// Opens the line the interpreter stands on, or, while a backlog is read, the line of the message
// shown there: MsgBkShownPosition then overwrites both values.
void OpenSourceAtCurrentPosition() {
  const int procState = CurrentProcState();
  if (procState == kProcFullScreenMsgBk) BuildCurrentTextFromFsMsgBk();
  int scene = LiveStateBlock.interpContext.scene;
  int line = LiveStateBlock.interpContext.line;
  if (IsBacklogProcState(procState)) MsgBkShownPosition(&scene, &line);
  OpenSceneSourceInEditor(scene, line);
}

// The tests are independent, so several keys released in one frame all act, in this order. Any
// nonzero lock stops them, while ApplyDebugClockSpeeds lets lock value 2 through.
void RunHotKeys() {
  if (DebugHotKeyLock() != 0 || IsGameWindowFocused() == 0) return;
  if (KeyReleasedThisFrame('P')) CopyDebugReport();
  if (KeyReleasedThisFrame('O')) OpenSourceAtCurrentPosition();
  if (KeyReleasedThisFrame('I')) RunVoiceTool();
  if (KeyReleasedThisFrame('K') && DebugSoundRecords.lastKoe != -1) {
    ReplayKoe(DebugSoundRecords.lastKoe, DebugSoundRecords.lastKoeLayout, kKoeReplayDebugContext);
  }
  if (KeyReleasedThisFrame(platform::kVkF1)) AskRestartFromStart();
  // The function keys have consecutive virtual codes, so kVkF1 + 1 is F2 and kVkF1 + 8 is F9.
  if (KeyReleasedThisFrame(platform::kVkF1 + 1)) ToggleOverlay(kOverlayDebugSwitch);
  if (KeyReleasedThisFrame(platform::kVkF1 + 2)) {
    ToggleSourceDebuggerBreak();
    // The edge is dropped right after the toggle, so a later check cannot take the same release
    // for a second one and undo the break.
    DropKeyEdges(kKeyVirtual + platform::kVkF1 + 2);
  }
  if (KeyReleasedThisFrame(platform::kVkF1 + 3)) ToggleOverlay(kOverlayRedrawMask);
  if (KeyReleasedThisFrame(platform::kVkF1 + 4)) FlagStatusDlgShow();
  if (KeyReleasedThisFrame(platform::kVkF1 + 5)) OpenReadFlagStatus();
  if (KeyReleasedThisFrame(platform::kVkF1 + 6)) ToggleBankWindow();
  if (KeyReleasedThisFrame(platform::kVkF1 + 7)) ToggleDebugMessageWindow();
  if (KeyReleasedThisFrame(platform::kVkF1 + 8)) ToggleDebugWindowsHidden();
}

// Home and End slow both clocks (both together stop them), Insert and Delete speed them up; the
// pacing clears the ratios after the frame.
void ApplyDebugClockSpeeds() {
  const int keyInputOff = DebugHotKeyLock();
  if ((keyInputOff != 0 && keyInputOff != 2) || IsGameWindowFocused() == 0) return;
  const bool home = platform::IsKeyDown(platform::kVkHome);
  const bool end = platform::IsKeyDown(platform::kVkEnd);
  const bool insert = platform::IsKeyDown(platform::kVkInsert);
  const bool del = platform::IsKeyDown(platform::kVkDelete);
  if (home || end) {
    // Home alone gives 4, End alone 16, and both together -1, the value that stops the clocks.
    const int divisor = home && end ? -1 : home ? 4 : 16;
    FrameClocks.waitClockDivisor = FrameClocks.animClockDivisor = divisor;
  }
  if (insert || del) {
    // Insert alone gives 8, Delete alone 4, both together 32. This is set apart from the divisor,
    // so Home with Insert leaves a divisor of 4 and a multiplier of 8.
    const int multiplier = insert && del ? 32 : insert ? 8 : 4;
    FrameClocks.waitClockMultiplier = FrameClocks.animClockMultiplier = multiplier;
  }
}

// A close of the main window, or an end signal, ends the hold and is left for the message loop.
bool HoldEndsForClose() {
  if (!MainWindowDestroyPosted() && !platform::EndSignalPending()) return false;
  ToggleSourceDebuggerBreak();
  return true;
}

// Handles the waiting events; false when a close ends the hold.
bool HandleWaitingEvents() {
  // The close is looked for before the pump and again after each event, since handling an event
  // can post it. Events behind it then stay in the queue, and the posted messages are not
  // dispatched here.
  if (HoldEndsForClose()) return false;
  platform::PumpEvents();
  platform::Event event;
  while (platform::PollEvent(&event)) {
    MainWndProc(event);
    if (HoldEndsForClose()) return false;
  }
  DispatchPostedMessages();
  return true;
}

// The longest wait for an event while the game does not run.
constexpr std::uint32_t kHoldIdleWait = 20;

}  // namespace

// A const view of the file's own record: readers elsewhere see the live values but cannot change
// them.
const DebugFrameStateRecord& DebugFrameState = state;

void ResetDebugFrameState() { state = {}; }

// The watch calls with 0 pair with the calls with 1 in RunSecondDebugBlock. What the game step
// changes lies between the two, so both blocks have to stay on their sides of it.
void RunFirstDebugBlock() {
  // The switch is brought to 0 or 1 and handed over at the start of the frame; F2 is read in the
  // second block, so a toggle arrives here with the next call.
  TakeF2Switch(SystemSave.debugOverlayFlags[kOverlayDebugSwitch] != 0 ? 1 : 0);
  // Enter in a debug window goes on to the next message as the decide key would.
  if (IsDebugWindowActive() != 0 && CurrentProcState() == kProcMsgKeyWait) {
    if (platform::IsKeyDown(platform::kVkReturn)) {
      state.debugEnterNote = 1;
    } else {
      if (state.debugEnterNote == 1) SetKeyReleasedEdge(kKeyDecide);
      state.debugEnterNote = 0;
    }
  } else {
    state.debugEnterNote = 0;
  }
  MoveSoundRecords();
  if (DebugWindowTable[kSlotObjWatch] != 0) WatchObjChanges(0);
  if (DebugWindowTable[kSlotObjChildWatch] != 0) WatchObjChildChanges(0);
}

// The hold release comes before the hot keys, so a hold that F3 starts is first examined by the
// next frame's release check and cannot end in the frame that began it.
void RunSecondDebugBlock() {
  DragDebugBankPreview();
  if (DebugWindowTable[kDebugWindowSlotBanks] != 0 && SystemSave.bankViewerUpdateMode == 1) {
    RedrawDebugBankPreview(0);
  }
  if (DebugWindowTable[kSlotObjWatch] != 0) WatchObjChanges(1);
  if (DebugWindowTable[kSlotObjChildWatch] != 0) WatchObjChildChanges(1);
  RefreshDebugWindows(0);
  StepSourceDebugger();
  DrawDebugWindows();
  StepHoldRelease();
  RunHotKeys();
  RefreshDebugTitle();
  ApplyDebugClockSpeeds();
}

// Events come first in each pass, because the keys and clicks that StepHoldRelease waits for
// arrive through them or beside them. Leaving debug mode ends the loop as well as a cleared hold
// does.
int RunDebugHoldLoop() {
  while (DebugModeFlag != 0 && SourceDebuggerHold != 0) {
    if (!HandleWaitingEvents()) return 0;
    if (AppStart.running != 0 && platform::MainWindowExists()) {
      RunFrame();
    } else {
      // With no frame to run, the bounded wait keeps the loop from spinning and still lets it look
      // at the hold and the debug flag again every 20 ms or so.
      platform::WaitForEvents(kHoldIdleWait);
    }
  }
  return 0;
}

int PumpDebugMessages() {
  if (DebugModeFlag != 0) {
    HandleWaitingEvents();
    DrawDebugWindows();
  }
  return 0;
}

// Gathers the position, message, memory, names and last voice into one text for the clipboard.
// While a backlog is read, the position and text are those of the message shown there, not of the
// running scene.
void CopyDebugReport() {
  const MemStats memory = MemReadStats();
  // One is added after the division, so the figure is never 0 and a part of a KB counts as a whole
  // one. 5,000,000 bytes give 4882 + 1 = 4883 KB.
  const std::int64_t maxKb = memory.peakTotal / 1024 + 1;
  const std::int64_t nowKb = memory.currentTotal / 1024 + 1;
  const int procState = CurrentProcState();
  const bool backlog = IsBacklogProcState(procState);
  // The full-screen backlog's text has to be built before CurrentMsgText is read below.
  if (procState == kProcFullScreenMsgBk) BuildCurrentTextFromFsMsgBk();
  const InterpContext& ctx = LiveStateBlock.interpContext;
  int scene = ctx.scene, line = ctx.line;
  const char* text = MsgTextLog.text;
  if (backlog) {
    text = CurrentMsgText.text;
    MsgBkShownPosition(&scene, &line);
  }
  if (text[0] == '\0') text = kNoMessage;
  // The subtitle comes from save files too: it is taken within its field.
  char subtitle[sizeof LiveStateBlock.gameSubtitle];
  CopyNameField(subtitle, LiveStateBlock.gameSubtitle);
  const platform::LocalTime now = platform::GetLocalTime();
  const platform::LocalTime& built = CurrentSceneFileTime;

  char voice[32] = "";
  if (DebugSoundRecords.lastKoe != -1) {
    const VoiceParts parts = SplitVoice(DebugSoundRecords.lastKoe, DebugSoundRecords.lastKoeLayout);
    FormatString(voice,
                 parts.wideGroup    ? "z%04d %05d"
                 : parts.wideNumber ? "z%03d %05d"
                                    : "z%03d %04d",
                 parts.group, parts.number);
  }
  // The 16 spare bytes hold the two double-byte brackets, the line break and the terminator, seven
  // bytes in all.
  char speaker[kDebugSpeakerNameSize + 16] = "";
  if (DebugSpeakerName[0] != '\0') FormatString(speaker, kSpeakerFormat, DebugSpeakerName);
  char bg[sizeof LiveStateBlock.lastBgName];
  char hik[sizeof LiveStateBlock.lastHaikeiName];
  char bgm[sizeof BgmState.name];
  CopyNameField(bg, LiveStateBlock.lastBgName);
  CopyNameField(hik, LiveStateBlock.lastHaikeiName);
  CopyNameField(bgm, BgmState.name);

  // The text may fill the whole log; the report has room for it and its head.
  std::vector<char> report(kMsgTextLogSize + 4096);
  const int headArgs[] = {static_cast<int>(now.month),   static_cast<int>(now.day),
                          static_cast<int>(now.hour),    static_cast<int>(now.minute),
                          static_cast<int>(built.month), static_cast<int>(built.day),
                          static_cast<int>(built.hour),  static_cast<int>(built.minute)};
  // The MB figure is rounded in the same way from the KB one: 4883 KB give 4 + 1 = 5 MB.
  const int maxMb = static_cast<int>(maxKb / 1024 + 1), nowMb = static_cast<int>(nowKb / 1024 + 1);
  if (backlog) {
    FormatString(report.data(), report.size(), kBacklogReportFormat, Gameexe.program.caption,
                 subtitle, headArgs[0], headArgs[1], headArgs[2], headArgs[3], headArgs[4],
                 headArgs[5], headArgs[6], headArgs[7], maxMb, static_cast<int>(maxKb), nowMb,
                 static_cast<int>(nowKb), scene, line, text);
  } else {
    FormatString(report.data(), report.size(), kReportFormat, Gameexe.program.caption, subtitle,
                 headArgs[0], headArgs[1], headArgs[2], headArgs[3], headArgs[4], headArgs[5],
                 headArgs[6], headArgs[7], maxMb, static_cast<int>(maxKb), nowMb,
                 static_cast<int>(nowKb), scene, line, ctx.depth, LiveStateBlock.grpStackCount, bg,
                 hik, bgm, voice, speaker, text);
  }
  CopyTextToClipboard(report.data());
  AutoModeHold = 1;
}

// Builds the raw file's path from the last finished voice. Voice 1200345 in layout 1 under folder
// D:\raw gives D:\raw\012\z01200345.wav. With no folder, no tool or no finished voice it quietly
// does nothing.
void RunVoiceTool() {
  const char* folder = SystemSave.debugPaths[kDebugPathRawVoice];
  const char* tool = SystemSave.debugPaths[kDebugPathTool];
  if (folder[0] == '\0' || tool[0] == '\0' || DebugSoundRecords.lastKoe == -1) return;
  const VoiceParts parts = SplitVoice(DebugSoundRecords.lastKoe, DebugSoundRecords.lastKoeLayout);
  char file[32];
  FormatString(file,
               parts.wideGroup    ? "z%04d%05d.wav"
               : parts.wideNumber ? "z%03d%05d.wav"
                                  : "z%03d%04d.wav",
               parts.group, parts.number);
  char group[16];
  // The subfolder repeats the group with the same width as in the file name, so the two formats
  // must change together.
  FormatString(group, parts.wideGroup ? "%04d" : "%03d", parts.group);
  char path[kDebugPathSize * 2];
  FormatString(path, "%s\\%s\\%s", folder, group, file);
  RunProgramOnFile(tool, path);
}

void AskRestartFromStart() {
  BeginModalBox();
  const platform::MessageBoxAnswer answer =
      platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, kRestartQuestion,
                               kRestartCaption, platform::MessageBoxKind::kYesNo);
  // The modal state ends before the answer is looked at, so the No path leaves it balanced too.
  EndModalBox();
  if (answer != platform::MessageBoxAnswer::kYes) return;
  int scene = 0, entry = 0;
  FirstFrameStartScene(&scene, &entry);
  RestartFromSeen(kRestartHeadline, scene, entry, nullptr);
}

void ToggleBankWindow() { ToggleDebugWindow(kDebugWindowSlotBanks); }

void ToggleDebugMessageWindow() { ToggleDebugWindow(kDebugWindowSlotMessages); }

}  // namespace sf
