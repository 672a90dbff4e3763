/*
 * Moves the game to a new position, either from a save image or at the start of a scene.
 * RequestLoad prepares the state machine for a load. LoadSaveSlotState picks the image: the choice
 * point and the history image are already in memory, while a slot's image is read and validated
 * first. ApplyLoadedSave then resets the game system, copies the image into SavePointImage and
 * restores from there, ending in the fade-in or in the configured load call. StartSeenState does
 * the same reset but loads a scene instead of an image.
 */
#include "interpreter/saves/game_load.h"

#include <cstring>
#include <memory>

#include "audio/sound_system.h"
#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/modal_box.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/screen_fades.h"
#include "interpreter/waits/waits.h"
#include "platform/ui.h"

namespace sf {

// Written by each ApplyLoadedSave: 1 after a load from the choice point, 0 after the other loads.
int LoadFromChoicePoint = 0;

namespace {

// The literals are split where a letter such as f or B follows an escape, because \x takes in
// every hex digit after it and would swallow that letter.
constexpr char kDamagedCaption[] =
    "\x83Z\x81[\x83u\x83"
    "f\x81[\x83^\x83G\x83\x89\x81[";  // "セーブデータエラー"
constexpr char kDamagedText[] =
    "\x83Z\x81[\x83u\x83"
    "f\x81[\x83^\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n\x82\xb1\x82\xcc\x83Z\x81[\x83u\x83"
    "f\x81[\x83^\x82\xcd\x8eg\x97p\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";  // "セーブデータが壊れています。\nこのセーブデータは使用できません。"
constexpr char kLoadNote[] = "\x83\x8d\x81[\x83h";  // "ロード"

constexpr int kLoadSound = 5;

// The search stops at the field's size, so a field without a terminator is detected without
// reading past its end.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

template <size_t Rows, size_t Size>
bool AllTerminated(const char (&rows)[Rows][Size]) {
  for (const char* row : rows) {
    if (!Terminated(row, Size)) return false;
  }
  return true;
}

bool ValidScene(int scene) { return scene >= 0 && scene < kSceneCount; }
bool ValidState(int state) { return state >= 0 && state < kProcStateCount; }

bool ValidPositions(const InterpContext& ctx) {
  if (!ValidScene(ctx.scene) || ctx.offset < 0) return false;
  // A depth equal to kCallStackSize is a full stack and valid. The range check must come before
  // the loop below, which uses depth as its bound; frames at or above depth are not looked at.
  if (ctx.depth < 0 || ctx.depth > kCallStackSize) return false;
  if (ctx.msgWindow < 0 || ctx.msgWindow >= kMsgWinCount) return false;
  for (int i = 0; i < ctx.depth; ++i) {
    const CallStackFrame& frame = ctx.frames[i];
    if (!ValidScene(frame.callerScene) || !ValidScene(frame.calleeScene) ||
        frame.callerOffset < 0 || frame.calleeOffset < 0) {
      return false;
    }
  }
  return true;
}

void ShowDamagedSaveBox() {
  ModalBoxFrame.begin();
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, kDamagedText, kDamagedCaption,
                           platform::MessageBoxKind::kOk);
  ModalBoxFrame.end();
}

// The global write that a special call asked for before the load; done once.
void ApplyPendingGlobalWrite() {
  SaveStateBlock& block = LiveStateBlock;
  if (block.pendingGlobalWrite == 0) return;
  // The flag is cleared in the live block before the write, so a later call finds nothing pending.
  block.pendingGlobalWrite = 0;
  WriteIntVar(block.localVars, block.pendingGlobalWriteValue, block.pendingGlobalWriteIndex,
              kVarBankG);
}

ProcParams FadeParams(int fade) {
  ProcParams params{};
  params.words[0] = fade;
  return params;
}

// Releases before initialising, and skips whichever of the two hooks is not installed. The release
// argument reaches the release hook only.
void ResetGameSystem(int release, int keepCursorAndReason) {
  if (InterpreterShell.releaseGameSystem != nullptr) InterpreterShell.releaseGameSystem(release);
  if (InterpreterShell.initGameSystem != nullptr) {
    InterpreterShell.initGameSystem(1, keepCursorAndReason);
  }
}

}  // namespace

void RequestLoad(int slot, int fade, int soundSel, bool fadeOutFirst) {
  EditBoxDestroyAllFromInterpreter();
  StopAllSound();
  // Only the sign of soundSel counts: a negative value keeps the load silent. The sound starts
  // after StopAllSound, which would otherwise cut it off.
  if (soundSel >= 0) PlaySystemSe(kLoadSound);
  ProcParams params{};
  params.words[0] = slot;
  params.words[1] = fade;
  if (fadeOutFirst) {
    // The load waits on the process stack with its slot and fade while the fade-out runs as the
    // current state.
    PushProcState(kProcLoad, &params);
    SetProcState(kProcFadeOut, nullptr);
  } else {
    SetProcState(kProcLoad, &params);
  }
  if (InterpreterShell.resetPresentationOffsets != nullptr) {
    InterpreterShell.resetPresentationOffsets();
  }
}

// Returns 2 when the confirmation was declined, 1 when the image was applied or a check accepted
// it, and 0 when there was nothing usable to load.
int LoadSaveSlotState(int slot, bool checkOnly, bool confirm, int fade) {
  if (!ConfirmSaveOrLoad(slot, confirm, true)) return 2;
  // A restore point that was never kept loads nothing rather than an empty image.
  if (slot == kRestorePointChoice) {
    if (ChoicePointExists == 0) return 0;
    DebugMsgReport(kLoadNote, nullptr, kDebugMsgNote, kDebugMsgChoice);
    ApplyLoadedSave(&ChoicePointImage, fade, true);
    return 1;
  }
  if (slot == kRestorePointHistory) {
    if (SaveHistoryLoadReady == 0) return 0;
    DebugMsgReport(SaveHistoryLoadHeadline, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
    ApplyLoadedSave(&SaveHistoryLoadImage, fade, false);
    return 1;
  }
  // Even a check unpacks the image, so that what a check accepts the load accepts as well.
  auto image = std::make_unique<SaveStateBlock>();
  int result = ReadSaveSlotImage(slot, image.get());
  // An image that was read but fails validation is treated like a damaged file, so both show the
  // same box. Other read failures return 0 without a box.
  if (result == 1 && !ValidateLoadedState(*image)) result = 2;
  if (result == 2) ShowDamagedSaveBox();
  if (result != 1) return 0;
  if (checkOnly) return 1;
  DebugMsgReport(kLoadNote, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  ApplyLoadedSave(image.get(), fade, false);
  return 1;
}

bool ValidateLoadedState(const SaveStateBlock& image) {
  if (!ValidState(image.procState.state)) return false;
  const ProcStack& stack = image.procStack;
  // The count is checked before it bounds the loop; a damaged count would otherwise run the loop
  // past the end of states. A count of kProcStackSize is a full stack and passes.
  if (stack.count < 0 || stack.count > kProcStackSize) return false;
  for (int i = 0; i < stack.count; ++i) {
    if (!ValidState(stack.states[i])) return false;
  }
  if (!ValidPositions(image.interpContext)) return false;
  if (image.grpStackCount < 0 || image.grpStackCount > kGrpStackSize) return false;
  const SavePointInfo& info = image.savePointInfo;
  if (!Terminated(info.title, sizeof info.title) || !Terminated(info.text, sizeof info.text)) {
    return false;
  }
  // A packed area always ends in a zero: the packer never fills its last byte.
  if (image.packedSStrings[sizeof image.packedSStrings - 1] != 0 ||
      image.frontObjectTexts[sizeof image.frontObjectTexts - 1] != 0 ||
      image.backObjectTexts[sizeof image.backObjectTexts - 1] != 0) {
    return false;
  }
  return Terminated(image.gameSubtitle, sizeof image.gameSubtitle) &&
         Terminated(image.cursorAreaMapName, sizeof image.cursorAreaMapName) &&
         AllTerminated(image.bankK) && AllTerminated(image.localVars.names) &&
         AllTerminated(image.pcmBufferNames);
}

void ApplyLoadedSave(const SaveStateBlock* image, int fade, bool fromChoicePoint) {
  ResetGameSystem(1, 1);
  // The image may be SavePointImage itself, and memcpy must not be given overlapping memory.
  if (image != &SavePointImage) std::memcpy(&SavePointImage, image, sizeof SavePointImage);
  // The repair works on the copy, so the caller's image, such as the choice point, stays as it
  // was.
  RepairSoundRecords(SavePointImage);
  SavePointExists = 1;
  RestoreSavePoint();
  // The request is read from LiveStateBlock as it stands after the restore, so this call must not
  // move above it.
  ApplyPendingGlobalWrite();
  const ProcParams fadeIn = FadeParams(fade);
  SetProcState(kProcFadeIn, &fadeIn);
  LoadFromChoicePoint = fromChoicePoint ? 1 : 0;
  const GameexeProgramConfig& program = Gameexe.program;
  // Without a configured load call the fade-in set above is the state that runs next.
  if (program.loadCallMod == 0) return;
  // The load call runs first, not skipped; its return pops back into the fade-in.
  SkipSwitches.readSkipMode = 0;
  SkipInputsChanged = 1;
  FarCall(LiveStateBlock.interpContext, LiveSceneRecord, program.loadCall.scene,
          program.loadCall.entry, 0, kFarCallAfterLoad);
  // The fade-in gives way to kProcEvent, so it is pushed with the same parameters to keep the
  // caller's fade value.
  PushProcState(kProcFadeIn, &fadeIn);
  SetProcState(kProcEvent, nullptr);
}

void StartSeenState(int scene, int restart) {
  if (restart == 0) DrawBankToScreen(0);
  ResetGameSystem(restart, 0);
  InterpContext& ctx = LiveStateBlock.interpContext;
  SceneRecord& rec = LiveSceneRecord;
  // The reset has already happened here. A scene that fails to load sets no start position and
  // takes no save point.
  if (LoadSeen(ctx, rec, scene, 0) == 0) return;
  SetSeenStartPos(ctx, scene, 0, rec);
  SetScenePosition(rec, ctx);
  SceneTopFlag = 0;
  // The scene-top save point, without the gate's reports.
  const int kind = static_cast<int>(SavePointKind::kSceneChange);
  // The refusal is looked up only when a save point is wanted at all.
  if (SavePointWanted(kind, rec) && FindSavePointRefusal(kind) == kSavePointAllowed) {
    TakeSavePoint(kind, nullptr);
  }
}

}  // namespace sf
