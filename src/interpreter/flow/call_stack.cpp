/*
 * Keeps the interpreter's call stack and finds a saved position again in changed bytecode. A push
 * stores the caller's position, marker and locals in the slot at depth and clears the locals for
 * the callee; PopCallFrame hands all of that back, while PopFrames and TruncateCallStack only drop
 * frames and take over the call kind and type. The slot at depth doubles as the note of the
 * current position, so a dropped frame's data must be read before that slot is written again.
 * Changes to the stack are also passed to the debugger through TellDebugger.
 */
#include "interpreter/flow/call_stack.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

// Number of entries of kWarnDepths already reported, 0 to 3. Popping frames does not lower it, so
// a stack that swings around a threshold warns once; ClearCallStack sets it back to 0.
int CallDepthWarningLevel = 0;

namespace {

// "■ＥＲＲ：ＣＡＬＬスタックが%!d回を超えました。"
constexpr char kStackFullText[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46\x82\x62\x82\x60\x82\x6B\x82\x6B\x83\x58\x83\x5E"
    "\x83\x62\x83\x4E\x82\xAA%!d\x89\xF1\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "コール数が%!d回を超えました。現在のコール数は%!d回です。"
#define SF_DEPTH_TEXT                                                                           \
  "\x83\x52\x81\x5B\x83\x8B\x90\x94\x82\xAA%!d\x89\xF1\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5" \
  "\x82\xBD\x81\x42\x8C\xBB\x8D\xDD\x82\xCC\x83\x52\x81\x5B\x83\x8B\x90\x94\x82\xCD%!d\x89\xF1" \
  "\x82\xC5\x82\xB7\x81\x42"
constexpr char kDepthBoxText[] = SF_DEPTH_TEXT;
constexpr char kDepthWarningText[] = "\x81\x9A\x8C\x78\x8D\x90\x81\x46" SF_DEPTH_TEXT;  // "★警告："
#undef SF_DEPTH_TEXT
// "（意図的なものであれば、問題ないです）"
constexpr char kIntendedComment[] =
    "\x81\x69\x88\xD3\x90\x7D\x93\x49\x82\xC8\x82\xE0\x82\xCC\x82\xC5\x82\xA0\x82\xEA\x82\xCE\x81"
    "\x41\x96\xE2\x91\xE8\x82\xC8\x82\xA2\x82\xC5\x82\xB7\x81\x6A";
// "　　※FARRETURN (RETURN) しなければ、コール数は増加し続けます。"
constexpr char kReturnNote[] =
    "\x81\x40\x81\x40\x81\xA6"
    "FARRETURN (RETURN) \x82\xB5\x82\xC8\x82\xAF\x82\xEA\x82\xCE\x81\x41\x83\x52\x81\x5B\x83\x8B"
    "\x90\x94\x82\xCD\x91\x9D\x89\xC1\x82\xB5\x91\xB1\x82\xAF\x82\xDC\x82\xB7\x81\x42";
// "%!d回以上コールした時点で問題となります。"
constexpr char kReturnComment[] =
    "%!d\x89\xF1\x88\xC8\x8F\xE3\x83\x52\x81\x5B\x83\x8B\x82\xB5\x82\xBD\x8E\x9E\x93\x5F\x82\xC5"
    "\x96\xE2\x91\xE8\x82\xC6\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81\x42";
// "　　※コールスタック用の命令で 削除 / 初期化 することもできます。"
constexpr char kCommandsNote[] =
    "\x81\x40\x81\x40\x81\xA6\x83\x52\x81\x5B\x83\x8B\x83\x58\x83\x5E\x83\x62\x83\x4E\x97\x70\x82"
    "\xCC\x96\xBD\x97\xDF\x82\xC5 \x8D\xED\x8F\x9C / \x8F\x89\x8A\xFA\x89\xBB \x82\xB7\x82\xE9\x82"
    "\xB1\x82\xC6\x82\xE0\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81\x42";
// "削除(SUB_CALLSTACK)  初期化(INIT_CALLSTACK)"
constexpr char kCommandsComment[] =
    "\x8D\xED\x8F\x9C(SUB_CALLSTACK)  \x8F\x89\x8A\xFA\x89\xBB(INIT_CALLSTACK)";
// "　　※コールスタック情報は、ｳｨﾝﾄﾞｳ → ｺｰﾙｽﾀｯｸ で確認できます。"
constexpr char kWindowNote[] =
    "\x81\x40\x81\x40\x81\xA6\x83\x52\x81\x5B\x83\x8B\x83\x58\x83\x5E\x83\x62\x83\x4E\x8F\xEE\x95"
    "\xF1\x82\xCD\x81\x41\xB3\xA8\xDD\xC4\xDE\xB3 \x81\xA8 \xBA\xB0\xD9\xBD\xC0\xAF\xB8 \x82\xC5"
    "\x8A\x6D\x94\x46\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81\x42";
constexpr char kWarningCaption[] = "\x8C\x78\x8D\x90";  // "警告"
// "CALLｽﾀｯｸ 初期化"
constexpr char kClearedNote[] = "CALL\xBD\xC0\xAF\xB8 \x8F\x89\x8A\xFA\x89\xBB";
// "■ＥＲＲ：シーンアドレス"
#define SF_SCENE_ADDRESS                                                                         \
  "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46\x83\x56\x81\x5B\x83\x93\x83\x41\x83\x68\x83\x8C\x83" \
  "\x58"
constexpr char kNoBytecodeText[] = SF_SCENE_ADDRESS "(NULL)";
constexpr char kShortBytecodeText[] = SF_SCENE_ADDRESS "(Size)";
constexpr char kNotFoundText[] = SF_SCENE_ADDRESS;
#undef SF_SCENE_ADDRESS
// "★警告：シーンアドレス修正(%d byte)"
constexpr char kMovedText[] =
    "\x81\x9A\x8C\x78\x8D\x90\x81\x46\x83\x56\x81\x5B\x83\x93\x83\x41\x83\x68\x83\x8C\x83\x58\x8F"
    "\x43\x90\xB3(%d byte)";
// "ＯＲＧスクリプトの修正でアドレスに誤差が生じたものと思われます。"
constexpr char kMovedComment[] =
    "\x82\x6E\x82\x71\x82\x66\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67\x82\xCC\x8F\x43\x90\xB3\x82"
    "\xC5\x83\x41\x83\x68\x83\x8C\x83\x58\x82\xC9\x8C\xEB\x8D\xB7\x82\xAA\x90\xB6\x82\xB6\x82\xBD"
    "\x82\xE0\x82\xCC\x82\xC6\x8E\x76\x82\xED\x82\xEA\x82\xDC\x82\xB7\x81\x42";
// "ＯＲＧスクリプトの修正でアドレスに誤差修正範囲を超えました。"
constexpr char kNotFoundComment[] =
    "\x82\x6E\x82\x71\x82\x66\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67\x82\xCC\x8F\x43\x90\xB3\x82"
    "\xC5\x83\x41\x83\x68\x83\x8C\x83\x58\x82\xC9\x8C\xEB\x8D\xB7\x8F\x43\x90\xB3\x94\xCD\x88\xCD"
    "\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD\x81\x42";

constexpr int kWarnDepths[] = {8, 16, 32};
// Steps tried in each direction, the saved offset itself being step 0, so code that moved by up to
// 1023 bytes is found.
constexpr int kMaxMarkerSearch = 1024;

// Must run before the banks are cleared for the callee, or the caller's values are lost.
void SaveCallerLocals(CallStackFrame& frame) {
  std::memcpy(frame.savedL, LiveStateBlock.bankL, sizeof frame.savedL);
  std::memcpy(frame.savedK, LiveStateBlock.bankK, sizeof frame.savedK);
}

// Tells the developer once per level when the stack grows deep (debug mode).
void WarnCallDepth(int depth) {
  int level = CallDepthWarningLevel;
  // One pass can climb several levels: from level 0, depth 20 passes 8 and 16 and ends at level 2,
  // and only the threshold 16 is reported.
  for (int i = 0; i < 3; ++i) {
    if (level == i && depth >= kWarnDepths[i]) level = i + 1;
  }
  if (level == CallDepthWarningLevel) return;
  CallDepthWarningLevel = level;
  // The level has just risen, so it is at least 1 and the index is valid.
  const int threshold = kWarnDepths[level - 1];
  FormatString(SharedTextBuffer, kDepthWarningText, threshold, depth);
  DebugMsgReport(SharedTextBuffer, kIntendedComment, kDebugMsgWarning, kDebugMsgNoCategory);
  // The shared buffer is used again here, so the warning above has to be reported before this text
  // is formatted.
  FormatString(SharedTextBuffer, kReturnComment, kCallStackSize);
  DebugMsgReport(kReturnNote, SharedTextBuffer, kDebugMsgNote, kDebugMsgNoCategory);
  DebugMsgReport(kCommandsNote, kCommandsComment, kDebugMsgNote, kDebugMsgNoCategory);
  DebugMsgReport(kWindowNote, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  // Only the last threshold, 32, also stops the developer with a modal box.
  if (level == 3) {
    FormatString(SharedTextBuffer, kDepthBoxText, threshold, depth);
    ShowModalOkBox(SharedTextBuffer, kWarningCaption);
  }
}

// Needs depth above 0. The frame's contents stay in the slot, now at index depth, where the
// callers read them after the call.
void PopTopFrame(InterpContext& ctx) {
  TellDebugger(InterpreterDebugger.clearCallStackRow, ctx.depth - 1);
  --ctx.depth;
  TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth, ctx.frames[ctx.depth], true);
  TellDebugger(InterpreterDebugger.selectCallStackRow, ctx.depth);
}

}  // namespace

// Leaves the context's own position, call kind and type alone; moving to the callee is up to the
// caller. The marker must provide kPosMarkerSize bytes.
int PushCallFrame(InterpContext& ctx, const CallPosition& caller, const uint8_t* marker, int line,
                  const CallPosition& callee) {
  // Depth 63 still takes a frame and becomes 64; at 64 the push is refused before anything has
  // changed.
  if (ctx.depth < 0 || ctx.depth >= kCallStackSize) {
    FormatString(SharedTextBuffer, kStackFullText, kCallStackSize);
    DebugMsgReport(SharedTextBuffer, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  CallStackFrame& frame = ctx.frames[ctx.depth];
  frame.callerScene = caller.scene;
  frame.callerEntry = caller.entry;
  frame.callerOffset = caller.offset;
  frame.callerKind = caller.kind;
  frame.callerType = caller.type;
  frame.callerLine = line;
  std::memcpy(frame.marker, marker, kPosMarkerSize);
  frame.calleeScene = callee.scene;
  frame.calleeEntry = callee.entry;
  frame.calleeOffset = callee.offset;
  frame.calleeKind = callee.kind;
  frame.calleeType = callee.type;
  SaveCallerLocals(frame);
  // The debugger rows use the index of the new frame, so they are sent before depth goes up.
  TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth, frame, false);
  TellDebugger(InterpreterDebugger.selectCallStackRow, ctx.depth);
  ++ctx.depth;
  // The callee starts with zeroed locals; the caller's copies are already in the frame.
  std::memset(LiveStateBlock.bankL, 0, sizeof LiveStateBlock.bankL);
  std::memset(LiveStateBlock.bankK, 0, sizeof LiveStateBlock.bankK);
  // Depth already includes the new frame, so the eighth nested call is the first to reach the
  // threshold of 8.
  if (DebugModeFlag != 0) WarnCallDepth(ctx.depth);
  return 1;
}

// The caller's position goes to the out parameters, not into the context, which still holds the
// callee's position afterwards. With an empty stack the result is 0 and the outputs and locals
// stay as they were.
int PopCallFrame(InterpContext& ctx, CallPosition* caller, uint8_t* marker, int* line) {
  if (ctx.depth <= 0) return 0;
  PopTopFrame(ctx);
  const CallStackFrame& frame = ctx.frames[ctx.depth];
  // The callee's locals are overwritten here, so a result it left in them must be taken before the
  // pop.
  std::memcpy(LiveStateBlock.bankL, frame.savedL, sizeof frame.savedL);
  std::memcpy(LiveStateBlock.bankK, frame.savedK, sizeof frame.savedK);
  *caller = {frame.callerScene, frame.callerEntry, frame.callerOffset, frame.callerKind,
             frame.callerType};
  std::memcpy(marker, frame.marker, kPosMarkerSize);
  *line = frame.callerLine;
  return 1;
}

// Only the depth is reset: old frame contents stay in their slots, and the current locals and call
// kind are not touched.
void ClearCallStack(InterpContext& ctx) {
  ctx.depth = 0;
  DebugMsgReport(kClearedNote, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  TellDebugger(InterpreterDebugger.refreshCallStackFromDepth, 0);
  CallDepthWarningLevel = 0;
}

void NoteCurrentPosition(InterpContext& ctx, int scene, int entry) {
  // A full stack of 64 frames has no slot above the top, so the note is dropped.
  if (ctx.depth < 0 || ctx.depth >= kCallStackSize) return;
  // Only scene and entry are written; the other fields keep what an earlier frame left there. For
  // a frame just popped, this replaces its caller scene and entry.
  ctx.frames[ctx.depth].callerScene = scene;
  ctx.frames[ctx.depth].callerEntry = entry;
  TellDebugger(InterpreterDebugger.setCallStackRow, ctx.depth, ctx.frames[ctx.depth], true);
}

int PushDummyFrames(InterpContext& ctx, int count) {
  int pushed = 0;
  for (; pushed < count; ++pushed) {
    // Only the first frame records the real call kind and type, the later ones record a dummy.
    // After three pushes, popping them one by one gives dummy, dummy and then the real kind again.
    const CallPosition caller = {ctx.scene, ctx.entry, ctx.offset,
                                 pushed == 0 ? ctx.callKind : kCallDummy,
                                 pushed == 0 ? ctx.farCallType : 0};
    const CallPosition callee = {ctx.scene, ctx.entry, ctx.offset, kCallDummy, 0};
    // A full stack ends the loop early; the frames pushed so far stay, and one is enough for
    // success. A push also clears the locals, so a second dummy frame saves zeros.
    if (!PushCallFrame(ctx, caller, ctx.marker, ctx.line, callee)) break;
  }
  if (pushed == 0) return 0;
  ctx.callKind = kCallDummy;
  ctx.farCallType = 0;
  NoteCurrentPosition(ctx, ctx.scene, ctx.entry);
  return 1;
}

// Drops frames without returning: position and locals stay as they are, and the kind and type end
// up as those recorded in the lowest frame removed.
int PopFrames(InterpContext& ctx, int count) {
  int popped = 0;
  // A count above the depth empties the stack; a count of 0 or less removes nothing and returns 0.
  for (; popped < count && ctx.depth > 0; ++popped) {
    PopTopFrame(ctx);
    ctx.callKind = ctx.frames[ctx.depth].callerKind;
    ctx.farCallType = ctx.frames[ctx.depth].callerType;
  }
  if (popped == 0) return 0;
  NoteCurrentPosition(ctx, ctx.scene, ctx.entry);
  return 1;
}

void TruncateCallStack(InterpContext& ctx, int newDepth) {
  // The stack can only shrink here; an equal or larger depth is ignored.
  if (newDepth < 0 || newDepth >= ctx.depth) return;
  ctx.depth = newDepth;
  TellDebugger(InterpreterDebugger.refreshCallStackFromDepth, newDepth);
  // The slot at newDepth is the lowest frame dropped, and its caller ran with newDepth frames
  // below it. Cutting from 5 to 2 drops frames 2 to 4 and takes the kind and type from frame 2.
  ctx.callKind = ctx.frames[newDepth].callerKind;
  ctx.farCallType = ctx.frames[newDepth].callerType;
  NoteCurrentPosition(ctx, ctx.scene, ctx.entry);
}

int CorrectSavedPosition(int32_t* offset, int size, const uint8_t* bytecode,
                         const uint8_t* marker) {
  if (bytecode == nullptr || size <= 0) {
    DebugMsgReport(bytecode == nullptr ? kNoBytecodeText : kShortBytecodeText, nullptr,
                   kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  // The blanking is done on a copy, so the saved marker stays intact. Both sides are blanked
  // alike, which keeps differences in the blanked bytes from spoiling a match.
  uint8_t wanted[kPosMarkerSize];
  std::memcpy(wanted, marker, kPosMarkerSize);
  BlankMarkerOperands(wanted);
  // A candidate near the scene's end is padded with zeros as the marker taken there was, so a
  // position in the last 32 bytes, the scene's end included, is found again.
  auto matches = [&](int64_t candidate) {
    uint8_t found[kPosMarkerSize];
    CopyPosMarker(bytecode, size, static_cast<int>(candidate), found);
    BlankMarkerOperands(found);
    return std::memcmp(found, wanted, kPosMarkerSize) == 0;
  };
  // 64-bit arithmetic keeps start plus or minus step from overflowing for any saved offset.
  const int64_t start = *offset;
  // The search spreads outward, forward first: from 100 it tries 100, 101, 99, 102, 98. The
  // nearest match wins, and at equal distance the later one. A start beyond the end can still
  // succeed: with size 500 and offset 600, backward enters the range at step 100.
  for (int64_t step = 0; step < kMaxMarkerSearch; ++step) {
    const int64_t forward = start + step;
    const int64_t backward = start - step;
    const bool forwardOk = forward >= 0 && forward <= size;
    const bool backwardOk = backward >= 0 && backward <= size;
    if (forward > size && backward < 0) break;  // both directions are spent
    int64_t hit = -1;
    if (forwardOk && matches(forward)) {
      hit = forward;
    } else if (backwardOk && matches(backward)) {
      hit = backward;
    }
    if (hit >= 0) {
      *offset = static_cast<int32_t>(hit);
      // An exact hit is silent; only a moved position is reported, with its distance in bytes.
      if (step > 0) {
        FormatString(SharedTextBuffer, kMovedText, static_cast<int>(step));
        DebugMsgReport(SharedTextBuffer, kMovedComment, kDebugMsgWarning, kDebugMsgNoCategory);
      }
      return 1;
    }
  }
  // The offset has not been changed at this point, so the caller still holds the saved value.
  DebugMsgReport(kNotFoundText, kNotFoundComment, kDebugMsgError, kDebugMsgNoCategory);
  return 0;
}

void InitInterpContext() {
  // The cached images belong to the game system being released; forget them without freeing.
  for (SceneCacheEntry& entry : SceneCache) entry.block = MemBlock{};
  InterpContext& ctx = LiveStateBlock.interpContext;
  ctx.scene = -1;
  ctx.offset = 0;
  // Goes together with the emptied block below: a scene number kept here would claim an image that
  // the record no longer holds.
  ctx.loadedScene = -1;
  ClearCallStack(ctx);
  ctx.msgWindow = 0;
  ctx.line = 0;
  SceneRecord& rec = LiveSceneRecord;
  rec.stop = 0;
  rec.block = MemBlock{};
  // The position pointers are cleared along with their blocks, so neither is left pointing into
  // memory of the old game system.
  rec.cur = nullptr;
  rec.inQuote = 0;
  rec.queuedText = MemBlock{};
  rec.queuedTextPos = nullptr;
}

}  // namespace sf
