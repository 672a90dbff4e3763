/*
 * Moves execution between scenes through the call stack in the interpreter context, and swaps the
 * game's running state aside for calls such as menus, cancel and mouse actions. A plain far call
 * records the caller's position, loads the target scene and pushes a frame; the matching return
 * pops the frame and loads the caller's scene again. A special call surrounds that pair with two
 * step tables: EnterSpecialCall fills the one shared backup record before the push, and
 * LeaveSpecialCall empties it back into the live state before the pop. Because there is a single
 * backup, special calls do not nest, and entering and leaving must be paired.
 */
#include "interpreter/flow/far_call.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_state.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/btn_objects.h"
#include "objects/obj_waits.h"
#include "text/msg_windows.h"
#include "text_commands/multi_msg.h"

namespace sf {

// 1 from the moment the system settings are set aside until they are put back. It guards the
// backup: a second set-aside would replace the game's settings with those of the call.
int SpecialCallActive = 0;
// Which starter made the running special call: 1 window button, 2 cancel, 3 system, 4 mouse
// action; 0 after the return.
int SpecialCallCode = 0;
// Why the call after a special call is running, see ExAfterReasonOf; -1 when there is none.
int ExAfterReason = -1;
// Nonzero makes the last step of an EX return skip LeaveSpecialCall, so that the backup stays set
// aside.
int SpecialCallKeepFlag = 0;
// The call that StartCancelOrSystemCall is to start: 0 cancel, 1 load, 2 save, 3 system, -1 none.
// It keeps its value during the call, because the reason for the following call is derived from it
// on return.
int PendingSpecialCall = -1;
// Where the mouse stood, in game coordinates, when a special call was last left.
MousePosition MouseActionReturnPos;

namespace {

// Names by type 0 to 8, then GOSUB and RETURN at index 9.
constexpr int kGosubNameIndex = 9;
constexpr const char* kCallNames[] = {
    "FARCALL",
    "FARCALL (\xCE\xDE\xC0\xDD\xBA\xB0\xD9)",                  // ﾎﾞﾀﾝｺｰﾙ
    "FARCALL (\xB7\xAC\xDD\xBE\xD9\xBA\xB0\xD9)",              // ｷｬﾝｾﾙｺｰﾙ
    "FARCALL (\xBC\xBD\xC3\xD1\xBA\xB0\xD9)",                  // ｼｽﾃﾑｺｰﾙ
    "FARCALL (\x8A\x84\x82\xE8\x8D\x9E\x82\xDD\xBA\xB0\xD9)",  // 割り込みｺｰﾙ
    "FARCALL (\xDB\xB0\xC4\xDE\x92\xBC\x8C\xE3\xBA\xB0\xD9)",  // ﾛｰﾄﾞ直後ｺｰﾙ
    "FARCALL (\xCF\xB3\xBD\xB1\xB8\xBC\xAE\xDD\xBA\xB0\xD9)",  // ﾏｳｽｱｸｼｮﾝｺｰﾙ
    "FARCALL (EX\xD8\xC0\xB0\xDD\x92\xBC\x8C\xE3\xBA\xB0\xD9)",  // EXﾘﾀｰﾝ直後ｺｰﾙ
    "FARCALL (\x96\xA2\x92\xE8\x8B`)",                           // 未定義
    "GOSUB",
};
// Parallel to kCallNames: an index must name a call and its own return in the two tables, since
// the refusal messages pair them. A new type needs an entry in both, before the GOSUB and RETURN
// pair.
constexpr const char* kReturnNames[] = {
    "FARRETURN",
    "WBCALL_FARRETURN (\xCE\xDE\xC0\xDD\xBA\xB0\xD9)",
    "CANCELCALL_FARRETURN (\xB7\xAC\xDD\xBE\xD9\xBA\xB0\xD9)",
    "SYSTEMCALL_FARRETURN (\xBC\xBD\xC3\xD1\xBA\xB0\xD9)",
    "INTERRUPT_FARRETURN (\x8A\x84\x82\xE8\x8D\x9E\x82\xDD\xBA\xB0\xD9)",
    "LOADCALL_FARRETURN (\xDB\xB0\xC4\xDE\x92\xBC\x8C\xE3\xBA\xB0\xD9)",
    "MOUSEACTIONCALL_FARRETURN (\xCF\xB3\xBD\xB1\xB8\xBC\xAE\xDD\xBA\xB0\xD9)",
    "EXAFTERCALL_FARRETURN (EX\xD8\xC0\xB0\xDD\x92\xBC\x8C\xE3\xBA\xB0\xD9)",
    "UnKnown_FARRETURN (\x96\xA2\x92\xE8\x8B`)",
    "RETURN",
};

// ■ＥＲＲ：%s
constexpr char kErrorHeadline[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F%s";
// 一度も %s されていません。
constexpr char kNeverCalled[] =
    "\x88\xEA\x93x\x82\xE0 %s \x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// ◆確認：ダミーコール %s
constexpr char kDummyNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "F\x83_\x83~\x81[\x83R\x81[\x83\x8B %s";
// ダミーコールの設置場所に戻ります。
constexpr char kDummyComment[] =
    "\x83_\x83~\x81[\x83R\x81[\x83\x8B\x82\xCC\x90\xDD\x92u\x8F\xEA\x8F\x8A\x82\xC9\x96\xDF\x82\xE8"
    "\x82\xDC\x82\xB7\x81"
    "B";
// %s は %s で戻って下さい。
constexpr char kReturnWith[] =
    "%s \x82\xCD %s \x82\xC5\x96\xDF\x82\xC1\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
constexpr char kCallNote[] = "Seen%04d \x81\xA8 Seen%04d";               // →
constexpr char kCallEntryNote[] = "Seen%04d \x81\xA8 Seen%04d(#Z%02d)";  // →
constexpr char kReturnNote[] = "Seen%04d \x81\xA9 Seen%04d";             // ←
// ■ＥＲＲ：RETURN_L_FLAG_SET, ■ＥＲＲ：RETURN_K_FLAG_SET
constexpr char kSetLHeadline[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FRETURN_L_FLAG_SET";
// The literals are split where a letter from A to F follows a hex escape. Written together, \x82d
// would be read as one longer escape instead of the byte 0x82 and the letter d.
constexpr char kSetKHeadline[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FRETURN_K_FLAG_SET";
// パラメータが異常です。Ｌ変数は 000 ～ %03d です。 (and Ｋ)
constexpr char kSetLDetail[] =
    "\x83p\x83\x89\x83\x81\x81[\x83^\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B\x82k\x95\xCF"
    "\x90\x94\x82\xCD 000 \x81` %03d \x82\xC5\x82\xB7\x81"
    "B";
constexpr char kSetKDetail[] =
    "\x83p\x83\x89\x83\x81\x81[\x83^\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B\x82j\x95\xCF"
    "\x90\x94\x82\xCD 000 \x81` %03d \x82\xC5\x82\xB7\x81"
    "B";

// Longest text a bank K cell holds, with one byte left for the terminator.
constexpr int kBankKCellTextLimit = kBankKCellSize - 1;

// Folds types outside the known range, negative ones included, onto kFarCallUnknown, so that the
// name tables are not read out of bounds: -1 gives the undefined entry, not the one before the
// table.
int NameIndex(int type) { return type >= 0 && type < kFarCallUnknown ? type : kFarCallUnknown; }

// The debug-message filter class of the type's call and return notes.
int FilterClassOf(int type) {
  // Scenario calls have a filter class of their own; the other known types share one, and an
  // unknown type is reported without a category.
  if (type == kFarCallScenario) return kDebugMsgFarCall;
  return NameIndex(type) == kFarCallUnknown ? kDebugMsgNoCategory : kDebugMsgAtSpecialCall;
}

// "■ＥＲＲ：<name>" with an optional detail, and the scene stops.
void ReportRefusal(SceneRecord& rec, const char* name, const char* detail) {
  char headline[128];
  FormatString(headline, kErrorHeadline, name);
  DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
  rec.stop = 1;
}

CallPosition CurrentPosition(const InterpContext& ctx) {
  return {ctx.scene, ctx.entry, ctx.offset, ctx.callKind, ctx.farCallType};
}

// Pops the top frame and makes the caller it describes current in ctx. The marker is popped
// straight into ctx.marker, where FarReturn needs it to check the offset. Only the context moves
// here: the scene record still holds the callee's bytecode, so a return to another scene must
// switch the record afterwards.
int PopIntoContext(InterpContext& ctx) {
  CallPosition caller;
  int line = 0;
  if (PopCallFrame(ctx, &caller, ctx.marker, &line) == 0) return 0;
  ctx.scene = caller.scene;
  ctx.entry = caller.entry;
  ctx.offset = caller.offset;
  ctx.callKind = caller.kind;
  ctx.farCallType = caller.type;
  ctx.line = line;
  return 1;
}

// ■ＥＲＲ：特殊コール中にウィンドウボタンコールしました。
constexpr char kButtonCallInCall[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x92\x86\x82\xC9\x83"
    "E"
    "\x83"
    "B\x83\x93\x83h\x83"
    "E\x83{\x83^\x83\x93\x83R\x81[\x83\x8B\x82\xB5\x82\xDC\x82\xB5\x82"
    "\xBD\x81"
    "B";
// ■ＥＲＲ：特殊コール中にマウスアクションコールしました。
constexpr char kMouseCallInCall[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x92\x86\x82\xC9\x83}"
    "\x83"
    "E\x83X\x83"
    "A\x83N\x83V\x83\x87\x83\x93\x83R\x81[\x83\x8B\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B";
// ■ＥＲＲ：特殊コール中に特殊コールしました。
constexpr char kSpecialCallInCall[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x92\x86\x82\xC9\x93"
    "\xC1\x8E\xEA\x83R\x81[\x83\x8B\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// ■ＥＲＲ：未定義の特殊コールです。
constexpr char kUndefinedSpecialCall[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x96\xA2\x92\xE8\x8B`\x82\xCC\x93\xC1\x8E\xEA\x83R\x81["
    "\x83\x8B\x82\xC5\x82\xB7\x81"
    "B";
// ※システムバグの可能性があります。
constexpr char kSystemBugComment[] =
    "\x81\xA6\x83V\x83X\x83"
    "e\x83\x80\x83o\x83O\x82\xCC\x89\xC2\x94\\\x90\xAB\x82\xAA\x82\xA0"
    "\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";

// What a special call sets aside, outside the save state block.
struct SpecialCallBackupRecord {
  uint8_t systemSettings[kSystemSettingsSize];
  int savePointExists;
  int choicePointPending;
  int choicePointExists;
  int inQuote;
  // Owned by the backup while the call runs. The block is handed over, not duplicated, so the live
  // record has to be emptied when it comes here and the backup emptied when it goes back.
  MemBlock queuedText;
  const char* queuedTextPos;
  int msgKeyPhase;
  int msgNoWaitOnce;
  ProcStateRecord procState;
  ProcStack procStack;
  SpecialCallMenuValues menuValues;
  BtnObjGroup btnObjGroup;
};
// The single backup. It is filled by the enter steps and read by the leave steps, with no stack
// behind it.
SpecialCallBackupRecord SpecialCallBackup;

// The settings are one run of raw bytes inside the save state block, kSystemSettingsSize long, and
// are moved with memcpy. Whatever is placed in that run is therefore saved and restored without
// further code, but must be plain data that owns nothing.
uint8_t* SystemSettingsArea() {
  return reinterpret_cast<uint8_t*>(&LiveStateBlock) + kSystemSettingsOffset;
}

// The system settings go aside with what the menu reads of the game during the call; the call
// starts with the start-of-game settings.
void SetAsideSystemState(SceneRecord& rec) {
  if (SpecialCallActive != 0) return;
  SpecialCallBackupRecord& backup = SpecialCallBackup;
  std::memcpy(backup.systemSettings, SystemSettingsArea(), kSystemSettingsSize);
  backup.savePointExists = SavePointExists;
  backup.choicePointPending = ChoicePointPending;
  backup.choicePointExists = ChoicePointExists;
  // Has to come before ClearCallSwitches and ResetSystemSettings below, while the live values are
  // still those of the game.
  KeepSpecialCallValues();
  backup.inQuote = rec.inQuote;
  backup.queuedText = rec.queuedText;
  backup.queuedTextPos = rec.queuedTextPos;
  // The record must let go of the text just handed to the backup. Otherwise the call would go on
  // reading the game's message, and freeing the call's text would free the block that the backup
  // still holds.
  rec.inQuote = 0;
  rec.queuedText = {};
  rec.queuedTextPos = nullptr;
  backup.msgKeyPhase = MsgKeyPhase;
  backup.msgNoWaitOnce = MsgNoWaitOnce;
  MsgKeyPhase = 0;
  MsgNoWaitOnce = 0;
  SkipInputsChanged = 1;
  // Requests left from an earlier call are dropped, so that what is carried out on leaving was
  // asked for during this one.
  SpecialCallRequests = {};
  const int window = LiveStateBlock.interpContext.msgWindow;
  // The current window number may lie outside the window table or name an unused window, so both
  // are checked before it is used.
  if (window >= 0 && window < kMsgWinCount && MsgWinIsUsed(window) != 0) {
    MsgWinCountChange(window);
  }
  ResetSelCursor();
  SpecialCallActive = 1;
  ClearCallSwitches();
  SetAsideMultiMsg();
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  ScreenZoomReset();
  ToneCurveResetAssignmentsFromInterpreter();
  if (InterpreterShell.applyScenarioCursor != nullptr) InterpreterShell.applyScenarioCursor();
}

void PutBackSystemState(SceneRecord& rec) {
  if (SpecialCallActive == 0) return;
  SpecialCallBackupRecord& backup = SpecialCallBackup;
  std::memcpy(SystemSettingsArea(), backup.systemSettings, kSystemSettingsSize);
  // The time the call took is not played back into the game's clocks.
  LiveStateBlock.clockState.clockAdvanceValid = 0;
  SavePointExists = backup.savePointExists;
  ChoicePointPending = backup.choicePointPending;
  ChoicePointExists = backup.choicePointExists;
  // Frees text the call itself left queued. This must precede the assignments below, which
  // overwrite the record's block and would lose it.
  FreeQueuedText(rec);
  rec.inQuote = backup.inQuote;
  rec.queuedText = backup.queuedText;
  rec.queuedTextPos = backup.queuedTextPos;
  // The record owns the block again, so the backup gives up its copy of the pointer.
  backup.queuedText = {};
  backup.queuedTextPos = nullptr;
  MsgKeyPhase = backup.msgKeyPhase;
  MsgNoWaitOnce = backup.msgNoWaitOnce;
  SkipInputsChanged = 1;
  SpecialCallActive = 0;
  PutBackMultiMsg();
  if (InterpreterShell.applyRestoredShellState != nullptr)
    InterpreterShell.applyRestoredShellState();
  if (DebugModeFlag != 0) TellDebugger(InterpreterDebugger.refreshDebugWindows, 1);
}

// The button-object groups go aside with the pairs of the current group cleared; the call starts
// without a current group.
void SaveBtnObjGroupsForCall() {
  // Done before the copy, so that the group that comes back after the call has its pairs cleared
  // too.
  ResetCurBtnObjGroup();
  SpecialCallBackup.btnObjGroup = LiveStateBlock.btnObjGroup;
  ClearBtnObjGroup();
}

// What the call asked to happen after it: the windows erased (the state pushed under the erase
// state) or the message backlog opened.
void CarryOutAfterCallRequests() {
  if (SpecialCallRequests.eraseWindows != 0) EnterMsgWinErase();
  if (SpecialCallRequests.openBacklog != 0) EnterConfiguredMsgBk();
  // Only these two requests are cleared. The skip switch request stays, because the SkipSwitch
  // step that follows still reads it.
  SpecialCallRequests.eraseWindows = 0;
  SpecialCallRequests.openBacklog = 0;
}

struct CallStep {
  const char* name;
  void (*run)();
};

// The call starts in the event state on an empty state stack, so that pops made during it cannot
// reach the states of the game that were waiting underneath.
void EnterProcState() {
  SpecialCallBackupRecord& backup = SpecialCallBackup;
  backup.procState = LiveStateBlock.procState;
  backup.procStack = LiveStateBlock.procStack;
  LiveStateBlock.procState.state = kProcEvent;
  LiveStateBlock.procState.params = {};
  LiveStateBlock.procState.subStep = 0;
  LiveStateBlock.procStack.count = 0;
}

void LeaveProcState() {
  SpecialCallBackupRecord& backup = SpecialCallBackup;
  LiveStateBlock.procState = backup.procState;
  LiveStateBlock.procStack = backup.procStack;
  // The backup is left as an empty event state, so that old states do not linger in it.
  backup.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
  backup.procStack.count = 0;
}

void EnterTimersAndAreas() {
  SaveWaitTimers();
  if (InterpreterShell.saveCursorAreaForCall != nullptr) InterpreterShell.saveCursorAreaForCall();
  SaveBtnObjGroupsForCall();
}

void LeaveTimersAndAreas() {
  RestoreWaitTimers();
  if (InterpreterShell.restoreCursorAreaAfterCall != nullptr) {
    InterpreterShell.restoreCursorAreaAfterCall();
  }
  LiveStateBlock.btnObjGroup = SpecialCallBackup.btnObjGroup;
}

// The live values are copied but not reset: the call starts with those of the game, and its
// changes to them are undone on leaving.
void EnterMenuValues() { SpecialCallBackup.menuValues = LiveStateBlock.specialCallMenuValues; }

void LeaveMenuValues() { LiveStateBlock.specialCallMenuValues = SpecialCallBackup.menuValues; }

void HideMsgWinsForCall() { SetMsgWinHiddenFlag(1); }
void EnterSystemState() { SetAsideSystemState(LiveSceneRecord); }
void LeaveWindowsAndSystemState() {
  SetMsgWinHiddenFlag(0);
  PutBackSystemState(LiveSceneRecord);
}
void PutBackChoicesAfterCall() { PutBackChoices(1); }

// The next frame redraws everything and chooses the mouse cursor again.
void RefreshAfterCall() {
  FullRedrawFlag = 1;
  MouseActionReturnPos = {Input.gameMouseX, Input.gameMouseY};
  if (InterpreterShell.applyScenarioCursor != nullptr) InterpreterShell.applyScenarioCursor();
}

// Run from first to last. The settings step comes early and sets SpecialCallActive, so the steps
// after it already run as part of the call.
constexpr CallStep kEnterSteps[] = {
    {"HideMsgWins", HideMsgWinsForCall},    {"SystemState", EnterSystemState},
    {"MsgWinWork", StashMsgWinPendingText}, {"LocalVars", SetAsideLocalVars},
    {"ProcState", EnterProcState},          {"TimersAndAreas", EnterTimersAndAreas},
    {"MenuValues", EnterMenuValues},        {"Choices", SetAsideChoices},
};

// Not the reverse of the enter order. ProcState has to precede AfterCallRequests, since the
// requests push states that a later restore of the state stack would wipe out. SkipSwitch follows
// AfterCallRequests and reads the request which that step leaves standing. Refresh is last, so the
// redraw flag and the cursor are set on the restored state.
constexpr CallStep kLeaveSteps[] = {
    {"SystemState", LeaveWindowsAndSystemState},
    {"MsgWinWork", RestoreMsgWinPendingText},
    {"LocalVars", PutBackLocalVars},
    {"ProcState", LeaveProcState},
    {"TimersAndAreas", LeaveTimersAndAreas},
    {"MenuValues", LeaveMenuValues},
    {"Choices", PutBackChoicesAfterCall},
    {"AfterCallRequests", CarryOutAfterCallRequests},
    {"SkipSwitch", ApplySkipSwitchAfterCall},
    {"Refresh", RefreshAfterCall},
};

SpecialCallStepObserver callStepObserver = nullptr;

// The observer, if one is set, is given the step's name before the step runs, so the last name it
// received is the step in progress.
void RunCallSteps(const CallStep* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (callStepObserver != nullptr) callStepObserver(steps[i].name);
    steps[i].run();
  }
}

// The call after a special call returns: why it is made, from the returning call's type.
int ExAfterReasonOf(int type, int pending) {
  switch (type) {
    case kFarCallWindowButton:
      return 1;
    case kFarCallCancel:
      return 0;
    case kFarCallMouseAction:
      return 2;
    default:
      return pending == 1 ? 4 : pending == 2 ? 3 : pending == 3 ? 5 : 0;
  }
}

}  // namespace

// Raw bytes of the game's settings during a special call, laid out as in SystemSettingsArea. They
// are not cleared on leaving, so outside a call they are those of the last one.
uint8_t* SpecialCallBackupSettings() { return SpecialCallBackup.systemSettings; }

const char* FarCallName(int type) { return kCallNames[NameIndex(type)]; }
const char* FarReturnName(int type) { return kReturnNames[NameIndex(type)]; }

// The push reads the caller from ctx, so the callee's values are written into ctx only after it
// has succeeded. The scene record must already hold the callee's scene, because its read position
// is set from the new offset at the end. Returns 0 when the push fails.
int PushFarCallFrame(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int offset,
                     int kind, int type) {
  const CallPosition callee{scene, entry, offset, kind, type};
  if (PushCallFrame(ctx, CurrentPosition(ctx), ctx.marker, ctx.line, callee) == 0) return 0;
  ctx.offset = offset;
  ctx.farCallType = type;
  ctx.scene = scene;
  ctx.entry = entry;
  ctx.callKind = kind;
  NoteCurrentPosition(ctx, scene, entry);
  SetScenePosition(rec, ctx);
  return 1;
}

// Calls an entry of another scene. Returns 0 when the call is refused, with the scene stopped, and
// 1 when it is made. Returns 2 for a scenario call whose savePointMode is neither 0 nor 1: the
// call is made, but the save point is not taken here.
int FarCall(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int savePointMode,
            int type) {
  if (DebugModeFlag != 0 && type != kFarCallInterrupt) {
    char note[64];
    // From scene 12 to entry 5 of scene 300 the note ends in Seen0300(#Z05); entry -1 leaves out
    // the bracketed part.
    if (entry == -1) {
      FormatString(note, kCallNote, ctx.scene, scene);
    } else {
      FormatString(note, kCallEntryNote, ctx.scene, scene, entry);
    }
    DebugMsgReport(FarCallName(type), note, kDebugMsgNote, FilterClassOf(type));
  }
  // The context holds a stale offset while a scene runs, so the true one is derived from the read
  // pointer: 40 bytes into the bytecode gives 40. The marker taken at that place goes into the
  // frame with it and is used to check the offset on return. Both must be set before the scene is
  // switched, which changes the bytecode.
  if (rec.cur != nullptr && rec.bytecode != nullptr) {
    ctx.offset = static_cast<int32_t>(rec.cur - rec.bytecode);
    CopyPosMarker(rec.bytecode, rec.size, ctx.offset, ctx.marker);
  }
  // A full stack refuses the call before anything moves: the push reports it.
  if (ctx.depth >= kCallStackSize) {
    // Made for its report alone: with the stack full this push cannot succeed, and the scene
    // record has not been switched yet.
    PushCallFrame(ctx, CurrentPosition(ctx), ctx.marker, ctx.line,
                  {scene, entry, 0, kCallFar, type});
    rec.stop = 1;
    return 0;
  }
  // Kept because a bad entry is only found once the record already holds the callee's scene, and
  // the way back needs the caller's number.
  const int callerScene = ctx.scene;
  if (SwitchToSeen(ctx, rec, scene) == 0) {
    ReportRefusal(rec, FarCallName(type), nullptr);
    return 0;
  }
  const int offset = SceneEntryOffset(rec, entry);
  // An offset equal to the size is accepted: in a scene of 100 bytes 0 to 100 pass, and 100 stands
  // at the end of the bytecode.
  if (offset < 0 || offset > rec.size ||
      PushFarCallFrame(ctx, rec, scene, entry, offset, kCallFar, type) == 0) {
    // An entry outside the scene is not followed: the caller is current again.
    if (SwitchToSeen(ctx, rec, callerScene) != 0) SetScenePosition(rec, ctx);
    ReportRefusal(rec, FarCallName(type), nullptr);
    return 0;
  }
  // Save points belong to scenario calls; for the other types the mode is ignored.
  if (savePointMode == 0 || type != kFarCallScenario) return 1;
  if (savePointMode != 1) return 2;
  TakeSceneTopSavePoint(ctx, rec);
  return 1;
}

void TakeSceneTopSavePoint(InterpContext& ctx, SceneRecord& rec) {
  SetSavePoint(&ctx, &rec, -1, static_cast<int>(SavePointKind::kSceneChange), nullptr, nullptr);
}

// Checks that the return fits the call being left and pops its frame. A GOSUB return has to match
// in kind, a far return in kind and type. A mismatch stops the scene with the frame still on the
// stack, and the message names the right pair. Only ctx changes on success; switching the scene
// record is left to the caller.
int ReturnFromCall(int kind, int type, InterpContext& ctx, SceneRecord& rec) {
  const int nameIndex = kind == kCallGosub ? kGosubNameIndex : NameIndex(type);
  if (ctx.depth <= 0) {
    char detail[128];
    FormatString(detail, kNeverCalled, kCallNames[nameIndex]);
    ReportRefusal(rec, kReturnNames[nameIndex], detail);
    return 0;
  }
  // A dummy call accepts a return of whatever kind or type, and leaves a note in place of an
  // error.
  if (ctx.callKind == kCallDummy) {
    char note[128];
    FormatString(note, kDummyNote, kReturnNames[nameIndex]);
    DebugMsgReport(note, kDummyComment, kDebugMsgNote, kDebugMsgNoCategory);
    return PopIntoContext(ctx);
  }
  if (ctx.callKind == kind && (kind == kCallGosub || ctx.farCallType == type)) {
    return PopIntoContext(ctx);
  }
  char detail[256];
  // The running call is a far call here: a GOSUB return inside a GOSUB has already matched above.
  // The remaining case is a far return inside a GOSUB, for which the message asks for RETURN.
  if (kind == kCallGosub || ctx.callKind == kCallFar) {
    FormatString(detail, kReturnWith, FarCallName(ctx.farCallType), FarReturnName(ctx.farCallType));
  } else {
    FormatString(detail, kReturnWith, kCallNames[kGosubNameIndex], kReturnNames[kGosubNameIndex]);
  }
  ReportRefusal(rec, kReturnNames[nameIndex], detail);
  return 0;
}

int FarReturn(int type, InterpContext& ctx, SceneRecord& rec) {
  // Read before the pop overwrites ctx.scene with the caller's; the debug note needs both numbers.
  const int calleeScene = ctx.scene;
  if (ReturnFromCall(kCallFar, type, ctx, rec) == 0) return 0;
  // After the pop ctx names the caller while the record still holds the callee. The scene must be
  // switched first, because the saved offset is then checked against the caller's bytecode with
  // the marker stored at the call.
  if (SwitchToSeen(ctx, rec, ctx.scene) == 0 ||
      CorrectSavedPosition(&ctx.offset, rec.size, rec.bytecode, ctx.marker) == 0) {
    ReportRefusal(rec, FarReturnName(type), nullptr);
    return 0;
  }
  SetScenePosition(rec, ctx);
  if (DebugModeFlag != 0 && type != kFarCallInterrupt) {
    char note[64];
    FormatString(note, kReturnNote, ctx.scene, calleeScene);
    DebugMsgReport(FarReturnName(type), note, kDebugMsgNote, FilterClassOf(type));
  }
  return 1;
}

// The result of the interrupt reaches the scenario through the store register. The flags below are
// reset without looking at the outcome of the return, so the interrupt counts as over even when
// the return was refused.
void ReturnFromInterruptCall(InterpContext& ctx, SceneRecord& rec) {
  LiveLocalVars().storeRegister = InterruptReturnValue;
  FarReturn(kFarCallInterrupt, ctx, rec);
  InterruptCallActive = 0;
  SkipInputsChanged = 1;
  ScriptStopRequest = 1;
  Bank0ChangedFlag = 0;
}

void ReturnFromLoadCall(InterpContext& ctx, SceneRecord& rec) {
  FarReturn(kFarCallAfterLoad, ctx, rec);
  LoadCameFromChoice = -1;
  PopProcStateEx();
}

void ReturnFromExAfterCall(InterpContext& ctx, SceneRecord& rec) {
  FarReturn(kFarCallExAfter, ctx, rec);
  ExAfterReason = -1;
  PopProcStateEx();
}

// Run before the call's frame is pushed. Apart from the system settings the steps have no guard
// against running twice, so a LeaveSpecialCall has to come before the next entry.
void EnterSpecialCall() { RunCallSteps(kEnterSteps, std::size(kEnterSteps)); }

void LeaveSpecialCall() { RunCallSteps(kLeaveSteps, std::size(kLeaveSteps)); }

void SetSpecialCallStepObserver(SpecialCallStepObserver observer) { callStepObserver = observer; }

// Decides the read-skip mode after a call. A request made during the call wins: 1 turns it on, 2
// turns it off. Without one the kept switch decides, either by flipping the present mode or by
// giving the mode directly. With no request and a kept value of 1, the mode becomes 1.
void ApplySkipSwitchAfterCall() {
  int& mode = SkipSwitches.readSkipMode;
  if (SpecialCallRequests.skipSwitch == 1) {
    mode = 1;
  } else if (SpecialCallRequests.skipSwitch == 2) {
    mode = 0;
  } else if (SpecialCallKept.skipSwitch == kSkipSwitchToggle) {
    mode = mode != 0 ? 0 : 1;
  } else {
    mode = SpecialCallKept.skipSwitch;
  }
  // Turning the mode off also turns off the automatic skip held in the system save.
  if (mode == 0) SystemSave.autoReadSkip = 0;
}

// The common path of the special calls. The state is set aside first, so that the callee's frame
// is pushed with the call's own settings in force. Save point mode 0 means the call takes no save
// point of its own, and the result is 0 or 1.
int StartSpecialCall(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int type,
                     int code) {
  CaptureThumbnailAtSpecialCall();  // the screen before the menu covers it
  EnterSpecialCall();
  const int result = FarCall(ctx, rec, scene, entry, 0, type);
  SpecialCallCode = code;
  return result;
}

void StartWindowButtonCall(int button, InterpContext& ctx, SceneRecord& rec) {
  if (SpecialCallActive != 0) {
    DebugMsgReport(kButtonCallInCall, kSystemBugComment, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  if (button < 0 || button >= kWindowButtonSlots) return;
  const WindowButtonCall& calls = Gameexe.program.windowButtonCall;
  // Scene 0 marks a button without a call, which is passed over silently.
  if (calls.scene[button] == 0) return;
  StartSpecialCall(ctx, rec, calls.scene[button], calls.entry[button], kFarCallWindowButton, 1);
}

void StartMouseActionCall(int area, InterpContext& ctx, SceneRecord& rec) {
  if (area < 0 || area >= kMouseActionAreas) return;
  if (SpecialCallActive != 0) {
    DebugMsgReport(kMouseCallInCall, kSystemBugComment, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  const MouseActionArea& target = Gameexe.program.mouseActionAreas[area];
  // Mode 0 switches the area off.
  if (target.mode == 0) return;
  StartSpecialCall(ctx, rec, target.scene, target.entry, kFarCallMouseAction, 4);
}

void StartCancelOrSystemCall(InterpContext& ctx, SceneRecord& rec) {
  if (SpecialCallActive != 0) {
    DebugMsgReport(kSpecialCallInCall, kSystemBugComment, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  const GameexeProgramConfig& program = Gameexe.program;
  // The order is that of the pending numbers 1 to 3, so number 2 takes the entry at index 1, the
  // save call.
  const SceneCall* const systemCalls[] = {&program.systemCallLoad, &program.systemCallSave,
                                          &program.systemCallSystem};
  if (PendingSpecialCall == 0) {
    StartSpecialCall(ctx, rec, program.cancelCall.scene, program.cancelCall.entry, kFarCallCancel,
                     2);
  } else if (PendingSpecialCall >= 1 && PendingSpecialCall <= 3) {
    const SceneCall& call = *systemCalls[PendingSpecialCall - 1];
    StartSpecialCall(ctx, rec, call.scene, call.entry, kFarCallSystem, 3);
  } else {
    DebugMsgReport(kUndefinedSpecialCall, kSystemBugComment, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
  }
}

// Undoes StartSpecialCall in the order state, then frame: the game's state is live again before
// the caller's scene is made current. If the configuration asks for it, a further scenario call is
// then started from the caller's position.
void ReturnFromSpecialCall(int type, InterpContext& ctx, SceneRecord& rec) {
  LeaveSpecialCall();
  // Copied before it is cleared, since ExAfterReasonOf needs it further down.
  const int pending = PendingSpecialCall;
  SpecialCallCode = 0;
  PendingSpecialCall = -1;
  FarReturn(type, ctx, rec);
  ResetThumbnailCapture();
  if (DebugModeFlag != 0) ShowSourceDebuggerLineFromInterpreter(1);
  const GameexeProgramConfig& program = Gameexe.program;
  if (program.exAfterCallMod == 0) return;
  ExAfterReason = ExAfterReasonOf(type, pending);
  SetScenePosition(rec, ctx);
  FarCall(ctx, rec, program.exAfterCall.scene, program.exAfterCall.entry, 0, kFarCallExAfter);
  // The game's state waits on the stack while the call runs in the event state;
  // ReturnFromExAfterCall pops it back.
  PushCurrentProcState();
  SetProcState(kProcEvent, nullptr);
}

// Writes to the L variables kept in the top frame, those of the caller, and leaves the L variables
// of the running scene as they are. At depth 3 that is frame 2. A bad index is reported without
// stopping the scene; with no caller on the stack nothing happens.
void SetCallerLocalInt(InterpContext& ctx, int index, int value, bool refresh) {
  if (index < 0 || index >= kBankLSize) {
    char detail[128];
    FormatString(detail, kSetLDetail, kBankLSize);
    DebugMsgReport(kSetLHeadline, detail, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  if (ctx.depth < 1 || ctx.depth > kCallStackSize) return;
  CallStackFrame& frame = ctx.frames[ctx.depth - 1];
  frame.savedL[index] = value;
  if (DebugModeFlag != 0 && refresh) {
    TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth - 1, frame, false);
  }
}

void SetCallerLocalStr(InterpContext& ctx, int index, const char* text, bool refresh) {
  if (index < 0 || index >= kBankKSize) {
    char detail[128];
    FormatString(detail, kSetKDetail, kBankKSize);
    DebugMsgReport(kSetKHeadline, detail, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  if (ctx.depth < 1 || ctx.depth > kCallStackSize) return;
  CallStackFrame& frame = ctx.frames[ctx.depth - 1];
  char* cell = frame.savedK[index];
  // Clearing the whole cell first means that a null or empty text stores an empty string, and that
  // no bytes of a longer old text remain behind a shorter one.
  std::memset(cell, 0, kBankKCellSize);
  if (text != nullptr && text[0] != '\0') {
    StrCopyBounded(text, cell, kBankKCellSize);
    // The length is taken from the source text, not from the cell, so a text cut by the bounded
    // copy can be reported with its full length.
    const int length = GetStrSize(text) - 1;
    if (DebugModeFlag != 0 && length > kBankKCellTextLimit) {
      ReportStrVarOverflow(kVarBankK, kBankKCellTextLimit, length);
    }
  }
  if (DebugModeFlag != 0 && refresh) {
    TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth - 1, frame, false);
  }
}

}  // namespace sf
