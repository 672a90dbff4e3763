/*
 * Copies the live save state block into an image, puts it back, and gathers the short description
 * that belongs to the image. Taking a save point first packs what lives outside the block (string
 * variables, object texts, the fader clock) into it, then copies it whole; restoring copies it
 * back and runs a fixed table of steps that unpack and reload in order. After a save point, the
 * name, character and choice hooks write into the image's info, where the titleTaken and
 * textClosed flags decide who may still add. SetSelPoint copies the image on as the restore point
 * of the previous choice.
 */
#include "interpreter/saves/save_points.h"

#include <cstring>

#include "audio/koe_player.h"
#include "audio/pcm_buffers.h"
#include "audio/pcm_events.h"
#include "audio/sound_system.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "graphics/g00_buf.h"
#include "graphics/grp_stack.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "text/msg_windows.h"

namespace sf {

int ChoicePointPending = 0;
int KeepChoicePointOnReset = 0;
MemBlock SelBtnObjMessage;

namespace {

constexpr char kSelBtnObjMessageTag[] = "SELBTNOBJ_MESSAGE_STR";
constexpr char kSStringTag[] = "VYK_S";
constexpr int kObjTextLimit = 5000;

// The text holds at most 511 bytes: a pair goes in while fewer than 510 are held (through the
// per-character hook the limits count the NUL as well).
constexpr int kPairLimit = 510;
constexpr int kByteLimit = 511;

constexpr char kSavePointNote[] = "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4";  // "ｾｰﾌﾞﾎﾟｲﾝﾄ"
constexpr char kKindSavePoint[] = "SAVEPOINT \x96\xbd\x97\xdf";            // "SAVEPOINT 命令"
constexpr char kKindDataSave[] = "DATASAVE \x96\xbd\x97\xdf";              // "DATASAVE 命令"
constexpr char kKindChoice[] = "\x91I\x91\xf0\x8e\x88";                    // "選択肢"
constexpr char kKindPrint[] = "PRINT \x96\xbd\x97\xdf";                    // "PRINT 命令"
constexpr char kKindPage[] = "R / PP \x96\xbd\x97\xdf";                    // "R / PP 命令"
constexpr char kKindSceneIni[] =
    "\x83V\x81[\x83\x93\x95\xcf\x8dX\x81iGameexe.ini "
    "#SAVEPOINT_SEENTOP=1\x81j";  // "シーン変更（Gameexe.ini #SAVEPOINT_SEENTOP=1）"
constexpr char kKindSceneOrg[] =
    "\x83V\x81[\x83\x93\x95\xcf\x8dX\x81iORG "
    "#SAVEPOINT_SEENTOP_YES\x81j";  // "シーン変更（ORG #SAVEPOINT_SEENTOP_YES）"
constexpr char kKindMultiMessage[] = "MULTI_MESSAGE \x96\xbd\x97\xdf";  // "MULTI_MESSAGE 命令"
constexpr char kKindUnknown[] = "\x96\xa2\x92\xe8\x8b`";                // "未定義"
constexpr char kChoiceTitle[] = "\x91I\x91\xf0\x8e\x88";                // "選択肢"
constexpr char kChoiceTitleFormat[] = "\x81\x9a%s\x81@";                // "★%s　"
constexpr char kTitleFormat[] = "\x81y%s\x81z";                         // "【%s】"
constexpr char kLoadHeadline[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x83\x8d\x81[\x83h";  // "■ＥＲＲ：ロード"
constexpr char kMarkerLost[] =
    "\x83Z\x81[\x83u\x88\xca\x92u\x82\xcc\x83"
    "A\x83h\x83\x8c\x83X\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81"
    "B";  // "セーブ位置のアドレスが見つかりませんでした。"
constexpr char kSelPointHeadline[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSELPOINT";  // "■ＥＲＲ：SELPOINT"
constexpr char kSelPointInCall[] =
    "\x93\xc1\x8e\xea\x83R\x81[\x83\x8b\x92\x86\x82\xc5\x82\xb7\x81"
    "B\x91I\x91\xf0\x8e\x88\x96\xdf\x82\xe9\xce\xdf\xb2\xdd\xc4\x82\xcc\x90\xdd\x92u\x82\xc9\x8e"
    "\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "特殊コール中です。選択肢戻るﾎﾟｲﾝﾄの設置に失敗しました。"
constexpr char kSelPointNoSavePoint[] =
    "\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xaa\x90\xdd\x92u\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1"
    "\x81"
    "B\x91I\x91\xf0\x8e\x88\x96\xdf\x82\xe9\xce\xdf\xb2\xdd\xc4\x82\xcc\x90\xdd\x92u\x82\xc9\x8e"
    "\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // "セーブポイントが設置されていません。選択肢戻るﾎﾟｲﾝﾄの設置に失敗しました。"
constexpr char kSelPointNote[] =
    "\x91I\x91\xf0\x8e\x88\x96\xdf\x82\xe9\xce\xdf\xb2\xdd\xc4";  // "選択肢戻るﾎﾟｲﾝﾄ"
constexpr char kSelPointExplicit[] = "SELPOINT \x96\xbd\x97\xdf";      // "SELPOINT 命令"
constexpr char kSelPointImplicit[] = "SEL / SELMSG \x96\xbd\x97\xdf";  // "SEL / SELMSG 命令"

RestoreStepObserver restoreObserver = nullptr;

const char* KindName(int kind) {
  switch (kind) {
    case static_cast<int>(SavePointKind::kSavePointCommand):
      return kKindSavePoint;
    case static_cast<int>(SavePointKind::kDataSaveCommand):
      return kKindDataSave;
    case static_cast<int>(SavePointKind::kChoice):
      return kKindChoice;
    case static_cast<int>(SavePointKind::kPrintCommand):
      return kKindPrint;
    case static_cast<int>(SavePointKind::kPageCommand):
      return kKindPage;
    case static_cast<int>(SavePointKind::kSceneChange):
      return Gameexe.program.savePointSeenTop != 0 ? kKindSceneIni : kKindSceneOrg;
    case static_cast<int>(SavePointKind::kMultiMessageCommand):
      return kKindMultiMessage;
    default:
      return kKindUnknown;
  }
}

// Bytes of text held, from the stored length when it is plausible, else from the text itself (a
// loaded file may carry any length).
int HeldTextBytes(const SavePointInfo& info) {
  // textLength counts the NUL: "AB" is held as 3 with text[2] zero, which returns 2. The range
  // test comes first, so that a length of 0 or a huge one never indexes the array.
  if (info.textLength >= 1 && info.textLength <= kByteLimit + 1 &&
      info.text[info.textLength - 1] == '\0') {
    return info.textLength - 1;
  }
  // The search stays inside the array; a text without any NUL counts as empty, so that the next
  // append starts over at byte 0.
  const void* end = std::memchr(info.text, 0, sizeof info.text);
  return end != nullptr ? static_cast<int>(static_cast<const char*>(end) - info.text) : 0;
}

// The caller must already have tested that held + count leaves room for the NUL. Writing the NUL
// and the new length together lets HeldTextBytes trust the stored length next time.
void AppendBytes(SavePointInfo& info, int held, const char* bytes, int count) {
  std::memcpy(info.text + held, bytes, static_cast<size_t>(count));
  info.text[held + count] = '\0';
  info.textLength = held + count + 1;
}

// The choice hooks share their tests: the save point is described by the first choice after it,
// unless a title or text came first.
bool ChoiceMayDescribe(SavePointInfo& info) {
  if (SpecialCallActive != 0) return false;
  if (info.titleTaken != 0) {
    info.textClosed = 1;
    return false;
  }
  // Taken before the text is looked at, so a choice turned away here because text came first still
  // keeps a later speaker name from becoming the title.
  info.titleTaken = 1;
  if (info.textClosed != 0) return false;
  if (info.textLength > 1) {
    info.textClosed = 1;
    return false;
  }
  return true;
}

void PackSStrings(SaveStateBlock& block) {
  // Clamped to the smaller of the bank's configured size and its array size; UnpackSStrings
  // computes its count the same way, so both directions cover the same strings.
  const int size = VarBankSizes[kVarBankS] < kStrBankSize ? VarBankSizes[kVarBankS] : kStrBankSize;
  if (size <= 0) return;
  const int packed = PackStrings(block.packedSStrings, SStrVars, size, kPackedStrLimit);
  if (packed < size) CheckStrBankTotal(kVarBankS);
}

void NoteSavePoint(int kind) {
  if (DebugModeFlag == 0) return;
  const int category = kind == static_cast<int>(SavePointKind::kChoice) ? kDebugMsgChoice
                       : IsMessageSavePointKind(kind)                   ? kDebugMsgSavePoint
                                                                        : kDebugMsgNoCategory;
  DebugMsgReport(kSavePointNote, KindName(kind), kDebugMsgNote, category);
}

// The steps of RestoreSavePoint, in their order.

void CopyImageToBlock() {
  // The scene image goes to the cache under the scene it holds, before the block's context names
  // the restored one.
  CacheCurrentSeen(LiveStateBlock.interpContext, LiveSceneRecord);
  std::memcpy(&LiveStateBlock, &SavePointImage, sizeof LiveStateBlock);
  ForgetObjSettledMarks();
  SkipInputsChanged = 1;
  // The copied context carries the loadedScene of the moment the save point was taken, which says
  // nothing about the scene in memory now; -1 marks none as loaded before LoadSavedScene asks for
  // the saved scene.
  LiveStateBlock.interpContext.loadedScene = -1;
}

void UnpackSStrings() {
  const int size = VarBankSizes[kVarBankS] < kStrBankSize ? VarBankSizes[kVarBankS] : kStrBankSize;
  if (size > 0) {
    UnpackStrings(LiveStateBlock.packedSStrings, SStrVars, size, kPackedStrLimit, kSStringTag);
  }
}

void ApplyShellState() {
  if (InterpreterShell.applyRestoredShellState != nullptr) {
    InterpreterShell.applyRestoredShellState();
  }
}

// The saved position is found again by its marker; where it is gone the interpreter must not run
// on from a wrong place.
void LoadSavedScene() {
  InterpContext& ctx = LiveStateBlock.interpContext;
  SceneRecord& rec = LiveSceneRecord;
  int found = LoadSeen(ctx, rec, ctx.scene, 0) != 0 ? 1 : 0;
  // The marker search needs the bytecode, so it runs only after a successful load. It gets the
  // address of ctx.offset and so can move it; SetScenePosition then works from that context.
  if (found != 0) found = CorrectSavedPosition(&ctx.offset, rec.size, rec.bytecode, ctx.marker);
  if (found == 0) {
    DebugMsgReport(kLoadHeadline, kMarkerLost, kDebugMsgError, kDebugMsgNoCategory);
    // Only this step ends here: the stop flag halts the scene, while RestoreSavePoint goes on with
    // the steps that follow.
    rec.stop = 1;
    return;
  }
  SetScenePosition(rec, ctx);
}

void RebuildMsgWins() {
  // The records may come from a loaded file, so they are repaired before metrics and faces are
  // derived from them.
  RepairLoadedMsgWinStates();
  for (int window = 0; window < kMsgWinCount; ++window) UpdateMsgWinTextMetrics(window);
  ReloadAllMsgWinFaces();
}

void RebuildObjects() {
  ReloadAllObjFiles();
  UnpackObjTexts(0, LiveStateBlock.frontObjectTexts, kObjTextLimit);
  UnpackObjTexts(1, LiveStateBlock.backObjectTexts, kObjTextLimit);
}

void ReloadImagesAndBuffers() {
  GrpCommandsRepairLoaded(LiveStateBlock);
  SerialPdtReloadAfterLoad();
  SerialPdtMarkRedrawAfterLoad();
  HaikeiRestoreAfterLoad();
  HaikeiBufReloadAll();
  G00BufReloadAll();
  ReloadPcmBuffers();
}

void StopEventsAndShakes() {
  ResumePcmEventsAfterLoad();
  LayerQuakeRestoreAfterLoad();
  FullQuakeRestoreAfterLoad();
}

void ReloadCursorArea() {
  char name[sizeof LiveStateBlock.cursorAreaMapName];
  // The name is copied out because the hook may write to the block it would otherwise be reading
  // from, and ended by force because a saved array may hold no NUL. The enabled switch is kept
  // aside and put back for a like reason: the reload must not change the saved setting.
  std::memcpy(name, LiveStateBlock.cursorAreaMapName, sizeof name);
  name[sizeof name - 1] = '\0';
  if (name[0] == '\0' || InterpreterShell.reloadCursorArea == nullptr) return;
  const int32_t enabled = LiveStateBlock.cursorAreaEnabled;
  InterpreterShell.reloadCursorArea(name);
  LiveStateBlock.cursorAreaEnabled = enabled;
}

void RefreshDebugger() {
  if (DebugModeFlag != 0) TellDebugger(InterpreterDebugger.refreshDebugWindows, 1);
}

// The clocks came back with the block; the first frame after the restore must not advance
// AnimClock by the time the load took.
void HoldClockAdvance() { LiveStateBlock.clockState.clockAdvanceValid = 0; }

struct RestoreStep {
  const char* name;
  void (*run)();
};

// The order matters: CopyImage fills the block that the unpacking and reloading steps read,
// LoadSeen works on the restored context, and Clocks comes last so that it covers the time spent
// in the steps before it.
constexpr RestoreStep kRestoreSteps[] = {
    {"CopyImage", CopyImageToBlock},
    {"UnpackSStrings", UnpackSStrings},
    {"ShellState", ApplyShellState},
    {"LoadSeen", LoadSavedScene},
    {"MsgWins", RebuildMsgWins},
    {"Objects", RebuildObjects},
    {"ImagesAndBuffers", ReloadImagesAndBuffers},
    {"StopEventsAndShakes", StopEventsAndShakes},
    {"CursorArea", ReloadCursorArea},
    {"GrpStackReplay", GrpStackReplay},
    {"Sound", ReplaySavedSoundRequests},
    {"DebugWindows", RefreshDebugger},
    {"Clocks", HoldClockAdvance},
};

}  // namespace

bool IsMessageSavePointKind(int kind) {
  return kind == static_cast<int>(SavePointKind::kMessage) ||
         kind == static_cast<int>(SavePointKind::kPrintCommand) ||
         kind == static_cast<int>(SavePointKind::kPageCommand) ||
         kind == static_cast<int>(SavePointKind::kMultiMessageCommand);
}

void TakeSavePoint(int kind, const char* text) {
  SaveStateBlock& block = LiveStateBlock;
  InterpContext& ctx = block.interpContext;
  // The marker is taken from the bytecode at ctx.offset, so the caller's offset must be set by
  // now; LoadSavedScene hands it to CorrectSavedPosition to find the place again.
  CopyPosMarker(LiveSceneRecord.bytecode, LiveSceneRecord.size, ctx.offset, ctx.marker);
  block.clockState.faderClock = FaderClock.load(std::memory_order_relaxed);
  block.savePointKind = kind;
  PackSStrings(block);
  PackObjTexts(0, block.frontObjectTexts, kObjTextLimit);
  PackObjTexts(1, block.backObjectTexts, kObjTextLimit);
  EditBoxStoreTextsFromInterpreter();
  ForgetThumbnailCapture();
  std::memcpy(&SavePointImage, &block, sizeof block);
  SavePointExists = 1;
  // Only the image's info is emptied, because the hooks collect the description there and not in
  // the live block.
  ClearSavePointInfo(&SavePointImage.savePointInfo);
  if (text != nullptr && text[0] != '\0') {
    SetSavePointMessageText(&SavePointImage.savePointInfo, text);
  }
  if (DebugModeFlag != 0) PushSaveHistory(&SavePointImage);
  if (kind == static_cast<int>(SavePointKind::kChoice)) ChoicePointPending = 1;
  // The text at the save point counts as read once the game is loaded there.
  if (IsMessageSavePointKind(kind)) SavePointImage.readTextState = 1;
  NoteSavePoint(kind);
}

void RestoreSavePoint() {
  for (const RestoreStep& step : kRestoreSteps) {
    if (restoreObserver != nullptr) restoreObserver(step.name);
    step.run();
  }
}

void SetRestoreStepObserver(RestoreStepObserver observer) { restoreObserver = observer; }

void ClearSavePointInfo(SavePointInfo* info) {
  std::memset(info, 0, sizeof *info);
  info->textLength = 1;
}

void InitSavePoints() {
  SavePointExists = 0;
  ChoicePointPending = 0;
  if (KeepChoicePointOnReset == 0) ChoicePointExists = 0;
  KeepChoicePointOnReset = 0;
  ResetSavePointInfo();
}

void ResetSavePointInfo() {
  ClearSavePointInfo(&LiveStateBlock.savePointInfo);
  ClearSavePointInfo(&SavePointImage.savePointInfo);
  if (SelBtnObjMessage.handle != 0) MemFree(SelBtnObjMessage);
  SelBtnObjMessage = {};
}

void SetSavePointTitle(SavePointInfo* info, const char* title) {
  std::memset(info->title, 0, sizeof info->title);
  if (title != nullptr) StrCopyBounded(title, info->title, sizeof info->title);
}

void SetSavePointTitleOnce(const char* title) {
  SavePointInfo& info = SavePointImage.savePointInfo;
  if (SpecialCallActive != 0 || info.titleTaken != 0) return;
  SetSavePointTitle(&info, title);
  // Set even when title was null or empty: such a name uses up the chance, and a later one is
  // ignored.
  info.titleTaken = 1;
}

void AddSavePointMessageChar(int code) {
  if (SpecialCallActive != 0) return;
  SavePointInfo& info = SavePointImage.savePointInfo;
  // Any printed character ends the wait for a name, even when the text is already closed and the
  // character itself is dropped.
  info.titleTaken = 1;
  if (info.textClosed == 0) AppendSavePointChar(&info, code);
}

// The high byte decides the size: 0x82A0 has a lead byte and goes in as two bytes, 0x0041 has none
// and adds only 0x41. The tests use the length with the NUL, so with 509 bytes held a pair is
// dropped here (510 < 510 fails), while AppendSavePointText would still take it.
void AppendSavePointChar(SavePointInfo* info, int code) {
  const int held = HeldTextBytes(*info);
  const int length = held + 1;
  const char bytes[2] = {static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
  if (IsStrLeadByte(static_cast<unsigned char>(bytes[0]))) {
    if (length < kPairLimit) AppendBytes(*info, held, bytes, 2);
  } else if (length < kByteLimit) {
    AppendBytes(*info, held, bytes + 1, 1);
  }
}

void AppendSavePointText(SavePointInfo* info, const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  int held = HeldTextBytes(*info);
  for (const char* p = text; *p != '\0';) {
    const int bytes = StrCharBytes(p);
    // Stops instead of skipping, so no later character is joined to the cut: with 510 bytes held a
    // pair ends the loop although a single byte would fit. The fullest text is 509 + 2 = 511 bytes
    // and its NUL.
    if (held >= (bytes == 2 ? kPairLimit : kByteLimit)) break;
    std::memcpy(info->text + held, p, static_cast<size_t>(bytes));
    held += bytes;
    p += bytes;
  }
  info->text[held] = '\0';
  info->textLength = held + 1;
}

void SetSavePointText(SavePointInfo* info, const char* text) {
  std::memset(info->text, 0, sizeof info->text);
  const int written = StrCopyBounded(text, info->text, sizeof info->text);
  // The length must never be 0, since 1 stands for an empty text with its NUL.
  info->textLength = written > 0 ? written : 1;
}

// An empty title with titleTaken set makes the formatter print no brackets and
// SetSavePointTitleOnce refuse later names; textClosed makes AddSavePointMessageChar drop what is
// printed next. During a special call the info stays as it was.
void SetSavePointMessageText(SavePointInfo* info, const char* text) {
  if (SpecialCallActive != 0) return;
  std::memset(info->title, 0, sizeof info->title);
  SetSavePointText(info, text);
  info->textSource = 3;
  info->textClosed = 1;
  info->titleTaken = 1;
}

bool SetSavePointChoiceText(SavePointInfo* info, const char* text) {
  if (!ChoiceMayDescribe(*info)) return false;
  SetSavePointTitle(info, kChoiceTitle);
  SetSavePointText(info, text);
  info->textSource = 1;
  info->textClosed = 1;
  return true;
}

void SetSelBtnObjMessage(const char* text) {
  if (SelBtnObjMessage.handle != 0) MemFree(SelBtnObjMessage);
  if (text != nullptr && text[0] != '\0') {
    StrDupToBlock(SelBtnObjMessage, text, kSelBtnObjMessageTag);
  }
}

bool SetSavePointSelBtnObjText(SavePointInfo* info) {
  if (!ChoiceMayDescribe(*info)) return false;
  SetSavePointTitle(info, nullptr);
  // Without a message the choice still describes the save point, with an empty text and closed to
  // what follows.
  SetSavePointText(info, SelBtnObjMessage.handle != 0 ? SelBtnObjMessage.As<const char>() : "");
  info->textSource = 2;
  info->textClosed = 1;
  return true;
}

// Title and text are first copied with a bound, because a loaded record may lack a NUL. The
// brackets add four bytes: title AB gives 6, GetStrSize returns 7 with the NUL, and used = 6 lets
// the text overwrite that NUL.
void FormatSavePointInfoText(const SavePointInfo* info, char (&out)[kSavePointInfoTextSize]) {
  out[0] = '\0';
  int used = 0;
  char title[sizeof info->title];
  StrCopyBounded(info->title, title, sizeof title);
  if (info->titleTaken != 0 && title[0] != '\0') {
    FormatString(out, info->textSource == 1 ? kChoiceTitleFormat : kTitleFormat, title);
    used = GetStrSize(out) - 1;
  }
  if (info->textLength > 1) {
    char text[sizeof info->text];
    StrCopyBounded(info->text, text, sizeof text);
    StrCopyBounded(text, out + used, kSavePointInfoTextSize - used);
  }
}

// Either form uses up the pending mark, also when the point is then refused or the automatic
// switch is off, so one choice save point gives at most one implicit restore point. Only the
// command reports a refusal; the implicit form returns silently.
void SetSelPoint(bool explicitCommand) {
  if (!explicitCommand) {
    if (ChoicePointPending == 0) return;
    ChoicePointPending = 0;
    if (LiveStateBlock.autoChoicePointSwitch == 0) return;
  } else {
    ChoicePointPending = 0;
  }
  const char* refusal = SpecialCallActive != 0 ? kSelPointInCall
                        : SavePointExists == 0 ? kSelPointNoSavePoint
                                               : nullptr;
  if (refusal != nullptr) {
    if (explicitCommand) {
      DebugMsgReport(kSelPointHeadline, refusal, kDebugMsgError, kDebugMsgNoCategory);
    }
    return;
  }
  // The copy is whole, description included, so later save points overwrite SavePointImage without
  // touching this restore point.
  std::memcpy(&ChoicePointImage, &SavePointImage, sizeof ChoicePointImage);
  ChoicePointExists = 1;
  if (DebugModeFlag != 0) {
    DebugMsgReport(kSelPointNote, explicitCommand ? kSelPointExplicit : kSelPointImplicit,
                   kDebugMsgNote, explicitCommand ? kDebugMsgNoCategory : kDebugMsgChoice);
  }
}

}  // namespace sf
