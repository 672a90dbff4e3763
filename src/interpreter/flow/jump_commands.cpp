/*
 * Executes the jump, call and return commands of the scene bytecode. ExecJumpCmd reads a command's
 * operands through a cursor that starts at rec.cur, then moves ctx and rec to the new position
 * through JumpTo, GosubTo, JumpToScene or the far-call functions. Operands must be read before the
 * move, because the return position of a call is where they end and because a move can replace the
 * loaded scene. Call arguments wait in callArgs while the callee's frame is pushed, then go into
 * its L and K variables. A refused move sets rec.stop; operands that cannot be read end in
 * StopAtSceneEnd.
 */
#include "interpreter/flow/jump_commands.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/expressions.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

// Call depth at which NoteJumpInCall last reported a JUMP inside a call, so that a repeat at the
// same depth stays silent. The start value -1 equals no depth that gets as far as the comparison.
int JumpInCallNotedDepth = -1;

namespace {

// ■ＥＲＲ：JUMP, ■ＥＲＲ：RETURN, ■ＥＲＲ：実行位置
constexpr char kJumpError[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FJUMP";
// The literals are split wherever a hex digit follows an escape: written in one piece, "\x82" and
// "d" would be read as the single escape \x82d instead of two characters. Keep the splits when
// editing these texts.
constexpr char kReturnError[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FRETURN";
constexpr char kBadTargetError[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x8E\xC0\x8Ds\x88\xCA\x92u";
constexpr char kJumpNote[] = "Seen%04d \x81\xA8 Seen%04d";               // →
constexpr char kJumpEntryNote[] = "Seen%04d \x81\xA8 Seen%04d(#Z%02d)";  // →
// ◆確認：コール中に JUMP しました。現在のコール数は%!d回です。
constexpr char kJumpInCallNote[] =
    "\x81\x9F\x8Am\x94"
    "F\x81"
    "F\x83R\x81[\x83\x8B\x92\x86\x82\xC9 JUMP \x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B\x8C\xBB\x8D\xDD\x82\xCC\x83R\x81[\x83\x8B\x90\x94\x82\xCD%!d\x89\xF1\x82\xC5"
    "\x82\xB7\x81"
    "B";
// （意図的なものであれば、問題ないです）
constexpr char kIntendedComment[] =
    "\x81i\x88\xD3\x90}\x93I\x82\xC8\x82\xE0\x82\xCC\x82\xC5\x82\xA0\x82\xEA\x82\xCE\x81"
    "A\x96\xE2"
    "\x91\xE8\x82\xC8\x82\xA2\x82\xC5\x82\xB7\x81j";
// 　　※FARRETURN (RETURN) しなければ、コール数は増加し続けます。 /
// %!d回以上コールした時点で問題となります。
constexpr char kGrowNote[] =
    "\x81@\x81@\x81\xA6"
    "FARRETURN (RETURN) \x82\xB5\x82\xC8\x82\xAF\x82\xEA\x82\xCE\x81"
    "A\x83R"
    "\x81[\x83\x8B\x90\x94\x82\xCD\x91\x9D\x89\xC1\x82\xB5\x91\xB1\x82\xAF\x82\xDC\x82\xB7\x81"
    "B";
// The number filled in is kCallStackSize, the depth at which the stack has no room left.
constexpr char kGrowComment[] =
    "%!d\x89\xF1\x88\xC8\x8F\xE3\x83R\x81[\x83\x8B\x82\xB5\x82\xBD\x8E\x9E\x93_\x82\xC5\x96\xE2\x91"
    "\xE8\x82\xC6\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";
// 　　※不要なコールスタックを削ったり、クリアする命令もあります。 / 削除(SUB_CALLSTACK)
// 初期化(INIT_CALLSTACK)
constexpr char kTrimNote[] =
    "\x81@\x81@\x81\xA6\x95s\x97v\x82\xC8\x83R\x81[\x83\x8B\x83X\x83^\x83"
    "b\x83N\x82\xF0\x8D\xED"
    "\x82\xC1\x82\xBD\x82\xE8\x81"
    "A\x83N\x83\x8A\x83"
    "A\x82\xB7\x82\xE9\x96\xBD\x97\xDF\x82\xE0"
    "\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B";
constexpr char kTrimComment[] =
    "\x8D\xED\x8F\x9C(SUB_CALLSTACK)  \x8F\x89\x8A\xFA\x89\xBB(INIT_CALLSTACK)";
// 　　※コールスタック情報は、ｳｨﾝﾄﾞｳ → ｺｰﾙｽﾀｯｸ で確認できます。
constexpr char kWindowNote[] =
    "\x81@\x81@\x81\xA6\x83R\x81[\x83\x8B\x83X\x83^\x83"
    "b\x83N\x8F\xEE\x95\xF1\x82\xCD\x81"
    "A\xB3"
    "\xA8\xDD\xC4\xDE\xB3 \x81\xA8 \xBA\xB0\xD9\xBD\xC0\xAF\xB8 \x82\xC5\x8Am\x94"
    "F\x82\xC5\x82"
    "\xAB\x82\xDC\x82\xB7\x81"
    "B";

// Opcodes of the module.
enum JumpOpcode : int {
  // These values are compared with the opcode in CommandHeader, so they belong to the bytecode
  // format and cannot be renumbered. A value without a name here, such as 14, reaches the default
  // branch of ExecJumpCmd.
  kGotoIf = 0,
  kGoto = 1,
  kGotoUnless = 2,
  kGotoOn = 3,
  kGotoCase = 4,
  kGosub = 5,
  kGosubIf = 6,
  kGosubUnless = 7,
  kGosubOn = 8,
  kGosubCase = 9,
  kReturn = 10,
  kJump = 11,
  kFarCall = 12,
  kFarReturn = 13,
  kGosubWith = 16,
  kReturnWith = 17,
  kFarCallWith = 18,
  kFarReturnWith = 19,
  kReturnLSet = 100,
  kReturnKSet = 101,
  kReturnLSetMany = 102,
  kReturnKSetMany = 103,
};

// Call arguments: the first 56 are kept, integers as values and strings cut to 62 bytes.
constexpr int kKeptCallArgs = 56;
constexpr int kCallArgTextSize = 64;
// The copy size counts the terminating zero: 63 leaves 62 bytes of text.
constexpr int kCallArgCopySize = 63;
struct CallArg {
  bool isString;
  int32_t value;
  char text[kCallArgTextSize];
};
// Holds the arguments between ReadCallArgs, which evaluates them while the caller is still
// current, and ApplyCallArgs, which runs once the callee is.
CallArg callArgs[kKeptCallArgs];
int callArgCount = 0;

// Compares the distance to the end instead of advancing first, so the cursor never passes the end;
// on failure it stays where it was.
bool Skip(CodeCursor& at, int bytes) {
  if (at.end - at.pos < bytes) return false;
  at.pos += bytes;
  return true;
}

// Reads a little-endian 32-bit offset from the start of the bytecode: the bytes 10 01 00 00 (hex)
// give 0x110, or 272. The top byte is widened to unsigned before its shift, since shifting a set
// high bit into the sign of an int is not well defined. With fewer than four bytes left nothing is
// read.
bool ReadTarget(CodeCursor& at, int32_t* target) {
  if (at.end - at.pos < 4) return false;
  *target = static_cast<int32_t>(at.pos[0] | at.pos[1] << 8 | at.pos[2] << 16 |
                                 static_cast<uint32_t>(at.pos[3]) << 24);
  at.pos += 4;
  return true;
}

// A condition between two skipped bytes.
bool ReadCondition(CodeCursor& at, int* result) {
  return Skip(at, 1) && EvalCondition(at, result) != 0 && Skip(at, 1);
}

// An index or case value: a skipped byte, the expression, two skipped bytes.
bool ReadSelector(CodeCursor& at, int32_t* value) {
  return Skip(at, 1) && EvalExpression(at, value) != 0 && Skip(at, 2);
}

// argc targets and the closing byte; *chosen gets entry `index` when it is in range.
bool ReadTargetTable(CodeCursor& at, int argc, int32_t index, int32_t* chosen, bool* found) {
  *found = false;
  // The loop goes on after the match, since the cursor must end behind the whole table: GOSUB
  // takes its return position from there. With three targets, index 2 picks the last one, while 3
  // or -1 picks none and leaves *found false.
  for (int i = 0; i < argc; ++i) {
    int32_t target = 0;
    if (!ReadTarget(at, &target)) return false;
    if (i == index) {
      *chosen = target;
      *found = true;
    }
  }
  return Skip(at, 1);
}

// argc - 1 cases {byte, value, byte, target}, the default {two bytes, target}, the closing byte;
// *chosen gets the first case equal to value, else the default.
bool ReadCaseTable(CodeCursor& at, int argc, int32_t value, int32_t* chosen) {
  bool matched = false;
  // Case expressions are evaluated even after a match, because only evaluating them moves the
  // cursor to the next case. With argc 3 there are two cases and the default; if both cases equal
  // the value, the first one's target is kept.
  for (int i = 0; i < argc - 1; ++i) {
    int32_t caseValue = 0;
    int32_t target = 0;
    if (!Skip(at, 1) || EvalExpression(at, &caseValue) == 0 || !Skip(at, 1) ||
        !ReadTarget(at, &target)) {
      return false;
    }
    if (!matched && caseValue == value) {
      *chosen = target;
      matched = true;
    }
  }
  int32_t fallback = 0;
  if (!Skip(at, 2) || !ReadTarget(at, &fallback) || !Skip(at, 1)) return false;
  if (!matched) *chosen = fallback;
  return true;
}

// A target outside the bytecode is not followed: the scene stops at the command.
bool TargetInScene(const SceneRecord& rec, int32_t target) {
  // An offset equal to the size passes, as the position just behind the last byte: a scene of 100
  // bytes accepts 0 to 100 and refuses -1 and 101.
  if (target >= 0 && target <= rec.size) return true;
  DebugMsgReport(kBadTargetError, nullptr, kDebugMsgError, kDebugMsgNoCategory);
  return false;
}

void JumpTo(InterpContext& ctx, SceneRecord& rec, int32_t target) {
  if (!TargetInScene(rec, target)) {
    rec.stop = 1;
    return;
  }
  ctx.offset = target;
  SetScenePosition(rec, ctx);
}

// Calls the target in this scene; the return position is where the operands end.
void GosubTo(InterpContext& ctx, SceneRecord& rec, const CodeCursor& after, int32_t target) {
  if (!TargetInScene(rec, target)) {
    rec.stop = 1;
    return;
  }
  // The return offset and its marker must be in ctx before the push, which saves the caller's
  // position from there. The marker lets ReturnFromGosub find the place again.
  ctx.offset = static_cast<int32_t>(after.pos - rec.bytecode);
  CopyPosMarker(rec.bytecode, rec.size, ctx.offset, ctx.marker);
  if (PushFarCallFrame(ctx, rec, ctx.scene, ctx.entry, target, kCallGosub, 0) == 0) rec.stop = 1;
}

// RETURN of a GOSUB: back to the caller's scene (a JUMP may have left it) and its position,
// found again by its marker.
void ReturnFromGosub(InterpContext& ctx, SceneRecord& rec) {
  // The order of the three steps matters: the pop brings back the caller's scene number, the
  // switch loads that scene if another is loaded, and only then do rec.bytecode and rec.size
  // belong to the scene in which the marker is searched. The first step that fails skips the rest.
  const bool returned = ReturnFromCall(kCallGosub, 0, ctx, rec) != 0 &&
                        (ctx.loadedScene == ctx.scene || SwitchToSeen(ctx, rec, ctx.scene) != 0) &&
                        CorrectSavedPosition(&ctx.offset, rec.size, rec.bytecode, ctx.marker) != 0;
  if (!returned) {
    DebugMsgReport(kReturnError, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  SetScenePosition(rec, ctx);
}

// Reads the call arguments of GOSUB and FARCALL with arguments; beyond 56 they are dropped.
bool ReadCallArgs(CodeCursor& at, int argc) {
  callArgCount = 0;
  if (!Skip(at, 1)) return false;
  for (int i = 0; i < argc; ++i) {
    // Each argument starts with a skipped byte and a type byte, non-zero for a string; the check
    // for the end guards the read of the type byte.
    if (!Skip(at, 1) || at.AtEnd()) return false;
    const bool isString = *at.pos++ != 0;
    CommandParam param;
    ReadMoreCommandParams({&param, 1}, at, isString ? "S@" : "$@");
    // Arguments past the limit are still read and freed, so that the cursor reaches the closing
    // byte and, for GOSUB, the target behind it.
    if (callArgCount < kKeptCallArgs) {
      CallArg& arg = callArgs[callArgCount++];
      arg.isString = isString;
      arg.value = param.value;
      std::memset(arg.text, 0, sizeof arg.text);
      // The text must be copied before FreeCommandParams releases the parameter.
      if (isString) StrCopyBounded(param.Text(), arg.text, kCallArgCopySize);
    }
    FreeCommandParams(1, &param);
  }
  return Skip(at, 1);
}

// Gives the arguments to the callee, whose L and K the push has just cleared: integers to L and
// strings to K in order, as far as the banks reach.
void ApplyCallArgs(const InterpContext& ctx) {
  // Integers and strings are counted separately, so their order among each other does not matter:
  // the arguments 5, "a", 7 give L[0] = 5, K[0] = "a" and L[1] = 7.
  int ints = 0;
  int strings = 0;
  for (int i = 0; i < callArgCount; ++i) {
    const CallArg& arg = callArgs[i];
    if (!arg.isString) {
      if (ints < kBankLSize) LiveStateBlock.bankL[ints++] = arg.value;
      continue;
    }
    // Goes on instead of leaving the loop, since integers that still fit into L may follow.
    if (strings >= kBankKSize) continue;
    char* cell = LiveStateBlock.bankK[strings++];
    std::memset(cell, 0, kBankKCellSize);
    if (arg.text[0] == '\0') continue;
    StrCopyBounded(arg.text, cell, kBankKCellSize);
    // The copy above has already been bounded by the cell; this only reports, in debug mode, a
    // text that was too long for it.
    const int length = GetStrSize(arg.text) - 1;
    if (DebugModeFlag != 0 && length > kBankKCellSize - 1) {
      ReportStrVarOverflow(kVarBankK, kBankKCellSize - 1, length);
    }
  }
  // The row shown for the top frame is depth - 1, so depth 0 has no row and must not index frames.
  if (ctx.depth >= 1 && ctx.depth <= kCallStackSize) {
    TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth - 1, ctx.frames[ctx.depth - 1],
                 false);
  }
}

void NoteJumpInCall(const InterpContext& ctx) {
  // Only the last noted depth is remembered: jumps at depths 2, 2, 3 are noted at the first and
  // third, and a later one at depth 2 is noted again.
  if (DebugModeFlag == 0 || ctx.depth <= 0 || ctx.depth == JumpInCallNotedDepth) return;
  JumpInCallNotedDepth = ctx.depth;
  char text[256];
  FormatString(text, kJumpInCallNote, ctx.depth);
  DebugMsgReport(text, kIntendedComment, kDebugMsgNote, kDebugMsgNoCategory);
  FormatString(text, kGrowComment, kCallStackSize);
  DebugMsgReport(kGrowNote, text, kDebugMsgNote, kDebugMsgNoCategory);
  DebugMsgReport(kTrimNote, kTrimComment, kDebugMsgNote, kDebugMsgNoCategory);
  DebugMsgReport(kWindowNote, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
}

// JUMP to the start of another scene (entry 0, or the given entry); the call stack stays.
void JumpToScene(InterpContext& ctx, SceneRecord& rec, CodeCursor& at) {
  const bool withEntry = CommandHeader.overload == 1;
  ReadCommandParams(CommandParams, at, withEntry ? "$$" : "$");
  // Moves the scene's position behind the operands before the switch, while rec still describes
  // the scene that at points into.
  rec.cur = at.pos;
  const int scene = CommandParams[0].value;
  const int entry = withEntry ? CommandParams[1].value : 0;
  // The note has to be made before SwitchToSeen, while ctx.scene still names the scene being left.
  if (DebugModeFlag != 0) {
    char note[64];
    if (withEntry) {
      FormatString(note, kJumpEntryNote, ctx.scene, scene, entry);
    } else {
      FormatString(note, kJumpNote, ctx.scene, scene);
    }
    DebugMsgReport("JUMP", note, kDebugMsgNote, kDebugMsgNoCategory);
  }
  NoteJumpInCall(ctx);
  const int keptKind = ctx.callKind;
  const int keptType = ctx.farCallType;
  if (SwitchToSeen(ctx, rec, scene) == 0) {
    DebugMsgReport(kJumpError, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  SetSeenStartPos(ctx, scene, entry, rec);
  // Inside a call the waiting frame outlives the jump, so the kind and type of that call are put
  // back over whatever the switch and the new start position left in ctx. At depth 0 no call is
  // waiting and the new values stand.
  if (ctx.depth > 0) {
    ctx.callKind = keptKind;
    ctx.farCallType = keptType;
  }
  if (SetScenePosition(rec, ctx) == 0) {
    DebugMsgReport(kJumpError, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    rec.stop = 1;
    return;
  }
  // Taken last, when the position in the new scene is set.
  TakeSceneTopSavePoint(ctx, rec);
}

// RETURN_L_FLAG_SET / RETURN_K_FLAG_SET for argc pairs between two skipped bytes.
bool SetCallerLocals(InterpContext& ctx, CodeCursor& at, int argc, bool strings) {
  if (!Skip(at, 1)) return false;
  for (int i = 0; i < argc; ++i) {
    ReadMoreCommandParams({CommandParams, 2}, at, strings ? "$S@" : "$$@");
    // Only the last pair asks for a refresh, so the call-stack window is updated once for the
    // whole list.
    const bool last = i == argc - 1;
    if (strings) {
      SetCallerLocalStr(ctx, CommandParams[0].value, CommandParams[1].Text(), last);
    } else {
      SetCallerLocalInt(ctx, CommandParams[0].value, CommandParams[1].value, last);
    }
    FreeCommandParams(2, CommandParams);
  }
  return Skip(at, 1);
}

// The value of RETURN and FARRETURN with a value: overload 0 reads it, overload 1 has none.
int32_t ReadReturnValue(CodeCursor& at) {
  if (CommandHeader.overload != 0) return 0;
  ReadCommandParams(CommandParams, at, "$");
  return CommandParams[0].value;
}

}  // namespace

// Each case reads its operands with a copy of the position and stores it in rec.cur where
// execution may go on behind the command. The value `read` turns false when an operand could not
// be read, and the case then ends without a move.
void ExecJumpCmd(InterpContext& ctx, SceneRecord& rec, int) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  const int argc = CommandHeader.argCount;
  int condition = 0;
  int32_t selector = 0;
  int32_t target = 0;
  bool found = false;
  bool read = true;
  switch (CommandHeader.opcode) {
    case kGotoIf:
    case kGotoUnless:
      read = ReadCondition(at, &condition) && ReadTarget(at, &target);
      if (!read) break;
      rec.cur = at.pos;
      // One comparison serves both opcodes: kGotoIf jumps on a non-zero condition, kGotoUnless on
      // zero. With condition 0 and kGotoUnless both sides are false, thus equal, and the jump is
      // made. Otherwise execution goes on at rec.cur, behind the operands.
      if ((condition != 0) == (CommandHeader.opcode == kGotoIf)) JumpTo(ctx, rec, target);
      break;
    case kGoto:
      read = ReadTarget(at, &target);
      if (read) JumpTo(ctx, rec, target);
      break;
    case kGotoOn:
      read = ReadSelector(at, &selector) && ReadTargetTable(at, argc, selector, &target, &found);
      if (!read) break;
      rec.cur = at.pos;
      // An index outside the table is no error: the scene goes on with the next command.
      if (found) JumpTo(ctx, rec, target);
      break;
    case kGotoCase:
      read = ReadSelector(at, &selector) && ReadCaseTable(at, argc, selector, &target);
      // No test for a match is needed, as the default target stands in when no case equals the
      // value.
      if (read) JumpTo(ctx, rec, target);
      break;
    case kGosub:
      read = ReadTarget(at, &target);
      if (read) GosubTo(ctx, rec, at, target);
      break;
    case kGosubIf:
    case kGosubUnless:
      read = ReadCondition(at, &condition) && ReadTarget(at, &target);
      if (!read) break;
      rec.cur = at.pos;
      if ((condition != 0) == (CommandHeader.opcode == kGosubIf)) GosubTo(ctx, rec, at, target);
      break;
    case kGosubOn:
      read = ReadSelector(at, &selector) && ReadTargetTable(at, argc, selector, &target, &found);
      if (!read) break;
      rec.cur = at.pos;
      if (found) GosubTo(ctx, rec, at, target);
      break;
    case kGosubCase:
      read = ReadSelector(at, &selector) && ReadCaseTable(at, argc, selector, &target);
      if (read) GosubTo(ctx, rec, at, target);
      break;
    case kReturn:
      rec.cur = at.pos;
      ReturnFromGosub(ctx, rec);
      // Set after the return, so that the caller finds 0 as the result of a RETURN without a
      // value.
      SetStoreRegister(0);
      break;
    case kJump:
      JumpToScene(ctx, rec, at);
      break;
    case kFarCall: {
      const bool withEntry = CommandHeader.overload == 1;
      ReadCommandParams(CommandParams, at, withEntry ? "$$" : "$");
      rec.cur = at.pos;
      // Without an entry operand -1 is passed as the entry, unlike JUMP, which uses entry 0.
      FarCall(ctx, rec, CommandParams[0].value, withEntry ? CommandParams[1].value : -1, 1,
              kFarCallScenario);
      break;
    }
    case kFarReturn:
      rec.cur = at.pos;
      FarReturn(kFarCallScenario, ctx, rec);
      SetStoreRegister(0);
      break;
    case kGosubWith:
      read = (argc <= 0 || ReadCallArgs(at, argc)) && ReadTarget(at, &target);
      if (!read) break;
      GosubTo(ctx, rec, at, target);
      // GosubTo returns nothing, so rec.stop tells whether the call was made. After a refusal the
      // caller is still current, and the arguments would overwrite its own L and K.
      if (rec.stop == 0) ApplyCallArgs(ctx);
      break;
    case kReturnWith: {
      // The value is evaluated before the return, while the callee's L and K are still in place;
      // the return brings back the caller's.
      const int32_t value = ReadReturnValue(at);
      rec.cur = at.pos;
      ReturnFromGosub(ctx, rec);
      SetStoreRegister(value);
      break;
    }
    case kFarCallWith: {
      ReadCommandParams(CommandParams, at, "$$@");
      const int scene = CommandParams[0].value;
      const int entry = CommandParams[1].value;
      read = argc <= 0 || ReadCallArgs(at, argc);
      if (!read) break;
      rec.cur = at.pos;
      // Mode 2 makes FarCall leave out the save point, because the callee's variables are still
      // without their arguments at that moment. A refused call leaves the caller current, so
      // nothing may be written to its variables.
      if (FarCall(ctx, rec, scene, entry, 2, kFarCallScenario) == 0) break;
      ApplyCallArgs(ctx);
      // The scene-top save point holds the arguments.
      TakeSceneTopSavePoint(ctx, rec);
      break;
    }
    case kFarReturnWith: {
      // As with RETURN, the value is read while the called scene's variables and bytecode are
      // current, and stored once the caller is back.
      const int32_t value = ReadReturnValue(at);
      rec.cur = at.pos;
      FarReturn(kFarCallScenario, ctx, rec);
      SetStoreRegister(value);
      break;
    }
    case kReturnLSet:
    case kReturnKSet: {
      const bool strings = CommandHeader.opcode == kReturnKSet;
      ReadCommandParams(CommandParams, at, strings ? "$S" : "$$");
      rec.cur = at.pos;
      if (strings) {
        SetCallerLocalStr(ctx, CommandParams[0].value, CommandParams[1].Text(), true);
      } else {
        SetCallerLocalInt(ctx, CommandParams[0].value, CommandParams[1].value, true);
      }
      break;
    }
    case kReturnLSetMany:
    case kReturnKSetMany:
      // These two only write variables, so execution goes on behind the list; rec.cur moves only
      // when the list was read to its closing byte.
      read = SetCallerLocals(ctx, at, argc, CommandHeader.opcode == kReturnKSetMany);
      if (read) rec.cur = at.pos;
      break;
    default:
      UnhandledCommandFlag = 1;
      break;
  }
  // Common end for operands that could not be read: the scene is stopped instead of running on
  // from a position inside a damaged or cut-off command.
  if (!read) StopAtSceneEnd(rec);
}

}  // namespace sf
