/*
 * Decides whether a save point may be taken and takes it, arms the timed waits, and runs the
 * script commands that exchange variables with save slots. SetSavePoint leads the first part:
 * SavePointWanted weighs the configuration against the scene header, FindSavePointRefusal looks
 * for an obstacle, and TakeSavePoint runs only when the point is wanted and nothing stands in the
 * way. Around that it turns the message page and restores the windows' show requests. SetTextWait
 * works out a reading time and passes it to SetTimeWait, so both share one timer. The two command
 * handlers check variable ranges before they copy and answer the script through the store
 * register.
 */
#include "interpreter/saves/save_gate.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "audio/koe_player.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/maths.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/screen_state.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "objects/obj_waits.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

// A short text still counts as this many characters, so that it stays on screen long enough to
// be read.
constexpr int kTextWaitMinChars = 7;

// The literals are cut where a hex escape meets a letter that is itself a hex digit. An escape
// takes in every hex digit after it, so "\x82d" would be one value too large for a char; the "d"
// has to begin a new literal.
constexpr char kHeadSavePoint[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSAVEPOINT";  // "■ＥＲＲ：SAVEPOINT"
constexpr char kHeadDataSave[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FDATASAVE_SAVEPOINT";  // "■ＥＲＲ：DATASAVE_SAVEPOINT"
constexpr char kR1[] =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xaa\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\x90\xe6\x82\xc9 CLOSEALL\x96\xbd\x97\xdf \x82\xc5\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";  // "メッセージウィンドウが表示されています。先に CLOSEALL命令
          // でウィンドウを閉じて下さい。"
constexpr char kR2[] =
    "\x93\xc1\x8e\xea\x83R\x81[\x83\x8b\x92\x86\x82\xc5\x82\xb7\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "特殊コール中です。セーブポイントの設定に失敗しました。"
constexpr char kR3[] =
    "\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x95s\x89\xc2\x81i\x83L\x83\x83\x83v\x83`\x83\x83\x81[\x96\xbd\x97\xdf\x81j\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "セーブポイント不可（キャプチャー命令）。セーブポイントの設定に失敗しました。"
constexpr char kR4[] =
    "\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x95s\x89\xc2\x81i\x83T\x83\x80\x83l\x83"
    "C\x83\x8b\x83o\x83\x93\x83N\x93W\x8aJ\x81j\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "セーブポイント不可（サムネイルバンク展開）。セーブポイントの設定に失敗しました。"
constexpr char kR5[] =
    "\x8am\x95\xdb\x8c^"
    "\x95\xcf\x90\x94\x82\xaa\x8am\x95\xdb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "確保型変数が確保されている。セーブポイントの設定に失敗しました。"
constexpr char kR6[] =
    "\x83O\x83\x89\x83t\x83"
    "B\x83"
    "b\x83N\x83X\x83^\x83"
    "b\x83N\x83I\x81[\x83o\x81[\x82\xc5\x82\xb7\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "グラフィックスタックオーバーです。セーブポイントの設定に失敗しました。"
constexpr char kR7[] =
    "\x8eq\x8e\x9d\x82\xbf\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xc4\x82\xa2\x82\xe9\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "子持ちオブジェクトが存在している。セーブポイントの設定に失敗しました。"
constexpr char kR8[] =
    "\x83T\x83\x80\x83l\x83"
    "C\x83\x8b\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xc4\x82\xa2\x82\xe9\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";  // "サムネイルオブジェクトが存在している。セーブポイントの設定に失敗しました。"

constexpr char kGsfHead[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FGET_SAVE_FLAG";  // "■ＥＲＲ：GET_SAVE_FLAG"
constexpr char kGsfNoSave[] =
    "%!d\x94\xd4\x82\xcc\x83Z\x81[\x83u\x83"
    "f\x81[\x83^\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x82\xdc\x82\xbd\x82\xcd\x81"
    "A\x8eg\x97p\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";  // "%!d番のセーブデータはありません。または、使用できません。"
constexpr char kGsfRange[] =
    "%!d\x8c\xc2\x96\xda\x82\xcc\x8e\xe6\x93\xbe\x83p\x83\x89\x83\x81\x81[\x83^\x82\xaa\x94"
    "\xcd\x88\xcd\x8aO\x82\xcc\x83t\x83\x89\x83O\x82\xf0\x8eg\x97p\x82\xb5\x82\xc4\x82\xa2\x82"
    "\xdc\x82\xb7\x81"
    "B";  // "%!d個目の取得パラメータが範囲外のフラグを使用しています。"
constexpr char kGsvHead[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FGET_SAVE_VALUE";  // "■ＥＲＲ：GET_SAVE_VALUE"
constexpr char kSsvHead[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSET_SAVE_VALUE";  // "■ＥＲＲ：SET_SAVE_VALUE"
constexpr char kRange[] =
    "\x94\xcd\x88\xcd\x8aO\x82\xcc\x83t\x83\x89\x83O\x82\xf0\x8eg\x97p\x82\xb5\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb7\x81"
    "B";  // "範囲外のフラグを使用しています。"
// Items past this limit are still parsed and freed by ExecGetSaveFlag, so the cursor stays in
// step, but nothing is copied for them and no error is shown.
constexpr int kSaveFlagItemLimit = 32;

// The refusal code is the index, so the order here must follow the kRefused values. The leading
// null is not printed, because ReportSavePointRefusal returns for kSavePointAllowed before it
// reads the table.
constexpr const char* kRefusalTexts[] = {nullptr, kR1, kR2, kR3, kR4, kR5, kR6, kR7, kR8};

// The windows a save point concerns: the given one (0..63) and those a multi-message command
// marks in its 64-byte set.
struct MsgWinSet {
  // Only the first count entries are ever written; the rest are uninitialised. begin and end keep
  // a range-for inside the filled part.
  int list[kMsgWinCount];
  int count = 0;
  const int* begin() const { return list; }
  const int* end() const { return list + count; }
};

// Visiting each window number once keeps the list ascending and free of duplicates, so it cannot
// outgrow the array. Window 3 with a set that marks 1 and 3 gives {1, 3} and a count of 2. A
// window outside the range with a null set gives an empty list, and the loops over it then do
// nothing.
MsgWinSet WindowsOf(int window, const char* multiWindowSet) {
  MsgWinSet set;
  for (int w = 0; w < kMsgWinCount; ++w) {
    if (w == window || (multiWindowSet != nullptr && multiWindowSet[w] != 0))
      set.list[set.count++] = w;
  }
  return set;
}

// The bank number is tested before it indexes VarBankSizes, and the size is compared by
// subtraction so that a huge index plus count cannot overflow. With 2000 variables and index 1990,
// a count of 10 passes and 11 fails. The count has no lower limit here, so callers must rule out
// zero and negative counts first.
bool RangeInBank(int bank, int index, int count) {
  return bank >= 0 && bank < kVarBankIdCount && VarBankSizes[bank] > 0 && index >= 0 &&
         count <= VarBankSizes[bank] - index;
}

void ReportSaveCommand(const char* headline, const char* detail) {
  DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
}

// One item of GET_SAVE_FLAG: count values from the saved image's source variables into the live
// destination variables.
void CopySavedItem(const SaveStateBlock& image, bool strings, const CommandParam& source,
                   const CommandParam& destination, int count) {
  for (int k = 0; k < count; ++k) {
    if (strings) {
      // Strings lie packed in the image, so each one is looked up by its number in bank S. The
      // destination may be another string bank.
      const char* text = FindPackedString(kVarBankS, image.packedSStrings, source.index + k);
      WriteStrVar(destination.index + k, text, destination.bank);
    } else {
      int32_t value = 0;
      // The same kind of bank number means the saved variables here and the live ones in the write
      // below; the area passed first decides which.
      ReadIntVar(image.localVars, source.index + k, source.bank, &value);
      WriteIntVar(LiveLocalVars(), value, destination.index + k, destination.bank);
    }
  }
}

}  // namespace

// Does not block: it arms the timer, pushes the current procedure state and switches to the given
// one. There is a single timer slot for this, so a new wait replaces the values of the previous
// one.
void SetTimeWait(int ms, int state) {
  ms = std::max(ms, 1);
  // Captured frames are spaced by the capture; a shorter wait would leave no frame of its own.
  if (DebugModeFlag != 0 && CaptureState.running != 0) ms = std::max(ms, MinTimeWait);
  ActiveWaitTimers.timers[kTimeWaitTimer] = {WaitClock, ms, 0};
  // The push has to come before SetProcState, which would otherwise replace the state that is to
  // be saved.
  PushCurrentProcState();
  SetProcState(state, nullptr);
}

// The wait is the reading time plus an extra time, counted from when the text started. With 3
// characters printed, 50 ms per character and 500 ms extra, 3 counts as 7, the reading time is 350
// ms and the whole wait 850 ms. If 200 ms have already passed, 650 ms remain; once 350 ms have
// passed, only the extra 500 ms are waited from now.
void SetTextWait(int state) {
  const int printed = MsgPageCharCount;
  // Nothing printed counts as 0 and not as the minimum, which makes the reading time 0 and leads
  // to the branch with the extra time alone.
  const int counted = printed <= 0 ? 0 : std::max(printed, kTextWaitMinChars);
  const std::int32_t readTime = WrapMul(counted, LiveStateBlock.textWaitCharTime);
  const std::int32_t extra = LiveStateBlock.textWaitExtraTime;
  // The unsigned difference keeps the elapsed time right when WaitClock wraps around between the
  // two readings.
  if (static_cast<std::uint32_t>(WrapSub(WaitClock, MsgTextStartTime)) <
      static_cast<std::uint32_t>(readTime)) {
    SetTimeWait(WrapAdd(readTime, extra), state);
    // Must follow SetTimeWait, which has just started the timer at the present clock. Moving the
    // start back takes the time already spent reading off the wait.
    ActiveWaitTimers.timers[kTimeWaitTimer].lastClock = MsgTextStartTime;
  } else {
    SetTimeWait(extra, state);
  }
  // The next text wait then counts only characters printed after this one.
  MsgPageCharCount = 0;
}

// The two explicit commands want a save point even when save points are switched off or no scene
// is loaded. The automatic kinds need both, and then depend on the configuration and the scene
// header.
bool SavePointWanted(int kind, const SceneRecord& rec) {
  if (kind == static_cast<int>(SavePointKind::kSavePointCommand) ||
      kind == static_cast<int>(SavePointKind::kDataSaveCommand)) {
    return true;
  }
  if (LiveStateBlock.savePointsEnabled == 0 || rec.block.handle == 0 || rec.header == nullptr) {
    return false;
  }
  const GameexeProgramConfig& program = Gameexe.program;
  int configured = 0;
  int scene = 0;
  if (kind == static_cast<int>(SavePointKind::kChoice)) {
    configured = program.savePointSelCom;
    scene = rec.header->choiceSavePoint;
  } else if (kind == static_cast<int>(SavePointKind::kSceneChange)) {
    configured = program.savePointSeenTop;
    scene = rec.header->sceneTopSavePoint;
  } else if (IsMessageSavePointKind(kind)) {
    configured = program.savePointMessage;
    scene = rec.header->messageSavePoint;
  } else {
    return false;
  }
  // The scene overrides the configuration: 1 turns the point on, 2 turns it off, and other values
  // follow the configuration. Configured 1 with scene 0 gives true, configured 0 with scene 0
  // gives false, and scene 2 gives false either way.
  return configured != 0 ? scene != 2 : scene == 1;
}

// Returns the first obstacle found, so the order decides which one is reported. The open-window
// test has to stay in front, because SetSavePoint reacts to that refusal in a special way and a
// different reason would hide it.
int FindSavePointRefusal(int kind) {
  const bool choice = kind == static_cast<int>(SavePointKind::kChoice);
  if (IsAnyMsgWinOpen(choice ? 1 : 0) != 0) return kRefusedMsgWinOpen;
  if (SpecialCallActive != 0) return kRefusedSpecialCall;
  if (IsScreenCaptureHeld() != 0) return kRefusedCapture;
  if (IsThumbnailBankExpanded() != 0) return kRefusedThumbnailBank;
  for (const AllocFlagBank& bank : AllocFlagBanks) {
    if (bank.count > 0) return kRefusedAllocBanks;
  }
  if (LiveStateBlock.grpStackCount >= kGrpStackSize) return kRefusedGrpStackFull;
  switch (CheckObjChildOrThumb()) {
    case 0:
      return kSavePointAllowed;
    case 1:
      return kRefusedChildObject;
    default:
      return kRefusedThumbnailObject;
  }
}

void ReportSavePointRefusal(int kind, int refusal) {
  // Keeps the index inside kRefusalTexts; an allowed point or an unknown code reports nothing.
  if (refusal <= kSavePointAllowed || refusal > kRefusedThumbnailObject) return;
  const char* headline =
      kind == static_cast<int>(SavePointKind::kDataSaveCommand) ? kHeadDataSave : kHeadSavePoint;
  DebugMsgReport(headline, kRefusalTexts[refusal], kDebugMsgError, kDebugMsgNoCategory);
}

// The order matters: requests are noted, the page is turned, requests are made again, the point is
// taken, and only then are windows marked and shown. Since an open message window refuses a save
// point, the final showing comes after the attempt.
void SetSavePoint(InterpContext* ctx, SceneRecord* rec, int window, int kind,
                  const char* multiWindowSet, const char* text) {
  SceneTopFlag = 0;
  const bool wanted = SavePointWanted(kind, *rec);
  const bool choice = kind == static_cast<int>(SavePointKind::kChoice);
  const bool message = IsMessageSavePointKind(kind);
  const MsgWinSet windows = WindowsOf(window, multiWindowSet);
  if (message) {
    for (int w : windows) MsgWinDropClearMark(w);
  }
  bool showAgain[kMsgWinCount] = {};
  // Noted before the page change and DropUnusedShowRequests below, so that the requests can be
  // made again afterwards whatever those calls did to them.
  for (int w : windows) showAgain[w] = MsgWinHasShowRequest(w) != 0 && VoiceOnlyHideText == 0;
  if (choice || message) {
    StartNewMsgPage(0, 1);
    DropUnusedShowRequests();
    if (VoiceOnlyHideText == 0) ShowUsedMsgWins();
  }
  for (int w : windows) {
    if (!showAgain[w]) continue;
    if (MsgWinIsUsed(w) == 0) MsgWinOpenWait = 1;
    MsgWinRequestShow(w);
  }
  // Cleared in one case only: a message save point that was wanted but refused because a message
  // window is open.
  bool marks = true;
  if (wanted) {
    const int refusal = FindSavePointRefusal(kind);
    if (refusal == kSavePointAllowed) {
      // Kept as a distance from the start of the bytecode, not as a pointer, and set before
      // TakeSavePoint runs. A cursor 288 bytes into the scene gives 288; no cursor gives 0.
      ctx->offset = rec->cur != nullptr ? static_cast<int32_t>(rec->cur - rec->bytecode) : 0;
      TakeSavePoint(kind, text);
    } else {
      // Only points the script asked for by command report a refusal; automatic ones are passed
      // over silently.
      if (kind == static_cast<int>(SavePointKind::kSavePointCommand) ||
          kind == static_cast<int>(SavePointKind::kDataSaveCommand)) {
        ReportSavePointRefusal(kind, refusal);
      }
      // The choice's SELPOINT then keeps the previous save point as the restore point.
      if (refusal == kRefusedMsgWinOpen && choice) ChoicePointPending = 1;
      if (refusal == kRefusedMsgWinOpen && message) marks = false;
    }
  }
  // The explicit commands and the scene change end here, with no window marked or shown beyond the
  // repeated requests above.
  if (!(choice || message)) return;
  if (marks) {
    for (int w : windows) MsgWinMarkHoldsText(w);
  }
  // A choice shows its windows even while VoiceOnlyHideText is set. The page command does not show
  // them, and the other message kinds do so only while that flag is 0.
  const bool show =
      choice || (kind != static_cast<int>(SavePointKind::kPageCommand) && VoiceOnlyHideText == 0);
  if (show) {
    for (int w : windows) ShowMsgWin(w);
  }
}

// The store register is 0 from the start and becomes 1 when the slot's image was loaded, even if
// single items were refused for their range.
void ExecGetSaveFlag(SceneRecord& rec) {
  LocalVarArea& live = LiveLocalVars();
  live.storeRegister = 0;
  // Parsing uses its own cursor, and rec.cur moves only once the whole command has been read.
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, "$@");
  const int slot = CommandParams[0].value;
  auto image = std::make_unique<SaveStateBlock>();
  const bool loaded = LoadSaveBody(image.get(), slot);
  if (!loaded) {
    char detail[128];
    FormatString(detail, kGsfNoSave, slot);
    ReportSaveCommand(kGsfHead, detail);
  }
  // The items are parsed even when the load failed, since the cursor must still end up behind the
  // command for the script to go on correctly.
  for (int item = 0; item < CommandHeader.argCount && !at.AtEnd(); ++item) {
    // Each item opens with a type byte, 0 for integers and anything else for strings, which
    // selects how its two variable parameters are read.
    const bool strings = *at.pos++ != 0;
    CommandParam params[3];
    ReadMoreCommandParams(params, at, strings ? "&&$@" : "%%$@");
    const int count = params[2].value;
    if (loaded && item < kSaveFlagItemLimit && count > 0) {
      // A source in a local bank with variables (A to F or S; RangeInBank refuses the empty ones).
      const bool good = VarBankKind(params[0].bank) == kClassLocal &&
                        (!strings || params[0].bank == kVarBankS) &&
                        RangeInBank(params[0].bank, params[0].index, count) &&
                        RangeInBank(params[1].bank, params[1].index, count);
      if (good) {
        CopySavedItem(*image, strings, params[0], params[1], count);
      } else {
        char detail[128];
        // The message counts items from 1, so the third item, with item equal to 2, is reported as
        // 3.
        FormatString(detail, kGsfRange, item + 1);
        ReportSaveCommand(kGsfHead, detail);
      }
    }
    // Reached for skipped and refused items as well, so each set of parameters that was read is
    // released.
    FreeCommandParams(3, params);
  }
  ReadMoreCommandParams({}, at, "");
  rec.cur = at.pos;
  if (loaded) live.storeRegister = 1;
}

// One handler for both directions: set writes live variables into the slot's header, otherwise the
// header's values go into live variables. Only the reading direction touches the store register.
void ExecSaveValue(SceneRecord& rec, bool set) {
  ReadSysCmdParams(rec, "$%$");
  LocalVarArea& live = LiveLocalVars();
  const int slot = CommandParams[0].value;
  const int bank = CommandParams[1].bank;
  const int index = CommandParams[1].index;
  int count = CommandParams[2].value;
  if (!set) live.storeRegister = 0;
  // Has to come before RangeInBank, which would let a negative count through.
  if (count <= 0) return;
  // Cut before the range check, so a count of 40 becomes 32 and only those 32 variables must fit
  // in the bank.
  count = std::min(count, kSaveUserValueCount);
  if (!RangeInBank(bank, index, count)) {
    ReportSaveCommand(set ? kSsvHead : kGsvHead, kRange);
    return;
  }
  int values[kSaveUserValueCount] = {};
  if (!set) {
    // The destination is zeroed first, so a slot that cannot be read leaves zeros there and not
    // the previous contents, with the store register still 0.
    for (int k = 0; k < count; ++k) WriteIntVar(live, 0, index + k, bank);
    if (!GetSaveUserValues(values, count, slot)) return;
    for (int k = 0; k < count; ++k) WriteIntVar(live, values[k], index + k, bank);
    live.storeRegister = 1;
    return;
  }
  for (int k = 0; k < count; ++k) {
    int32_t value = 0;
    ReadIntVar(live, index + k, bank, &value);
    values[k] = value;
  }
  SetSaveUserValues(values, count, slot);
}

}  // namespace sf
