// Module 1:4's game-function switches (300-381): the backlogs, read flags, call stack, skipping,
// the message key wait's time-out, the key-wait cursors, the mode icons and smooth rotation.

#include <algorithm>

#include "base/key_state.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

// Valid cursor numbers run from 0 to 31.
constexpr int kKeyWaitCursorCount = 32;

// Columns are on, off, set and get. For example, 343 stores 1 in keyWaitTimeOutOn, 344 stores 0
// and 342 reports it; smoothRotate has only a set (380) and a get (381).
constexpr SysCmdSwitch kSwitches[] = {
    {335, 336, -1, -1, &SaveStateBlock::skipNoClickCancel},
    {343, 344, -1, 342, &SaveStateBlock::keyWaitTimeOutOn},
    {361, 362, 367, 360, &SaveStateBlock::returnCursorDisp},
    {370, 371, 375, 374, &SaveStateBlock::modeIcon0},
    {372, 373, 377, 376, &SaveStateBlock::modeIcon1},
    {-1, -1, 380, 381, &SaveStateBlock::smoothRotate},
};

// 351, 352 and 356 to 359 end the run with a shown frame, during an interrupt call too.
void ShowFrame() { YieldSysCmdFrame(kProcDisp); }

// 321 and 322: overload 0 reads n, overload 1 means 1; false for any other overload.
bool ReadFrameCount(SceneRecord& rec, int* n) {
  if (CommandHeader.overload == 0) {
    ReadSysCmdParams(rec, "$");
    *n = CommandParams[0].value;
    return true;
  }
  *n = 1;
  // n is 1 for unlisted overloads too, but the false result makes the callers leave before using
  // it.
  return CommandHeader.overload == 1;
}

// The operand is consumed even when it is refused: 31 is stored, while 32 or -1 leaves the cursor
// as it was.
void SetKeyWaitCursor(SceneRecord& rec, int32_t* cursor) {
  ReadSysCmdParams(rec, "$");
  const int n = CommandParams[0].value;
  if (n >= 0 && n < kKeyWaitCursorCount) *cursor = n;
}

}  // namespace

// The plain on/off switches are tried first through kSwitches, and a match returns at once; the
// rest are handled one by one. Writes through block change LiveStateBlock directly. Cases that
// finish return, so reaching the end of the function means the opcode or its overload is not
// listed.
void ExecSysCmd300(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (RunSysCmdSwitch(rec, opcode, kSwitches)) return;
  SaveStateBlock& block = LiveStateBlock;
  int n = 0;
  switch (opcode) {
    case 300:
      FreeMsgBk();
      FreeFsMsgBk();
      return;
    case 301:
    case 302:
      block.msgBkCollect = block.msgBkOpen = opcode == 301 ? 1 : 0;
      return;
    case 310:
      SetAllReadFlags();
      return;
    case 311:
      ClearAllReadFlags();
      return;
    case 320:
      // Emptying the stack is not enough: the context's own call kind and far-call type are zeroed
      // as well, and the position is noted last, from the scene and entry held after the clear.
      ClearCallStack(ctx);
      ctx.callKind = 0;
      ctx.farCallType = 0;
      NoteCurrentPosition(ctx, ctx.scene, ctx.entry);
      return;
    case 321:
      if (!ReadFrameCount(rec, &n)) break;
      // This has to follow ReadFrameCount, which moves rec.cur past the operand. The offset then
      // points behind the whole command: with rec.cur 120 bytes into the bytecode it is 120. The
      // null tests guard the subtraction, and without a loaded scene the old offset and marker
      // stay.
      if (rec.cur != nullptr && rec.bytecode != nullptr) {
        ctx.offset = static_cast<int32_t>(rec.cur - rec.bytecode);
        CopyPosMarker(rec.bytecode, rec.size, ctx.offset, ctx.marker);
      }
      PushDummyFrames(ctx, n);
      return;
    case 322:
      if (!ReadFrameCount(rec, &n)) break;
      PopFrames(ctx, n);
      return;
    case 323:
      SetStoreRegister(ctx.depth);
      return;
    case 324:
      ReadSysCmdParams(rec, "$");
      TruncateCallStack(ctx, CommandParams[0].value);
      return;
    case 330:
      block.readSkipForbidden = 0;
      // Raised after each write to a skip setting in this function, so that a change does not go
      // unnoticed.
      SkipInputsChanged = 1;
      return;
    case 331:
      block.readSkipForbidden = 1;
      // Forbidding must also end a read skip in progress, since 333 tests the flag only when
      // turning the mode on. Opcode 330 lifts the ban but does not bring the mode back.
      SkipSwitches.readSkipMode = 0;
      SkipInputsChanged = 1;
      return;
    case 332:
      SetStoreRegister(SkipSwitches.readSkipMode);
      return;
    case 333:
      // A refused request leaves the mode as it is and raises no error; a script can read the
      // outcome with 332.
      if (block.readSkipForbidden == 0 && block.skipAllowed != 0) SkipSwitches.readSkipMode = 1;
      SkipInputsChanged = 1;
      return;
    case 334:
      SkipSwitches.readSkipMode = 0;
      SkipInputsChanged = 1;
      return;
    case 340:
      SetStoreRegister(block.keyWaitTimeOut);
      return;
    case 341:
      ReadSysCmdParams(rec, "$");
      // Negative times are stored as 0, so -250 reads back through 340 as 0.
      block.keyWaitTimeOut = std::max(CommandParams[0].value, 0);
      return;
    case 350:
      SetStoreRegister(block.skipAllowed);
      return;
    case 351:
    case 352:
      block.skipAllowed = opcode == 351 ? 1 : 0;
      RequestFullRedraw();
      // Cleared for 351 as well as 352: allowing skipping again does not resume an earlier read
      // skip.
      SkipSwitches.readSkipMode = 0;
      SkipInputsChanged = 1;
      // Comes last, so the new switch values are in place before the run yields.
      ShowFrame();
      return;
    case 353:
      SetStoreRegister(Input.ctrlState != 0 ? 1 : 0);
      return;
    case 354:
      SetStoreRegister(Input.shiftDown != 0 ? 1 : 0);
      return;
    case 355:
      // Reports whether skipping is active now, as opposed to the mode (332) or the permission
      // (350).
      SetStoreRegister(SkipActive != 0 ? 1 : 0);
      return;
    case 356:
    case 357:
      // Unlike 351 and 352, this leaves readSkipMode alone and asks for no full redraw.
      block.skipEnabled = opcode == 356 ? 1 : 0;
      SkipInputsChanged = 1;
      ShowFrame();
      return;
    case 358:
    case 359:
      block.ctrlSkipEnabled = opcode == 358 ? 1 : 0;
      SkipInputsChanged = 1;
      ShowFrame();
      return;
    case 363:
      SetStoreRegister(block.keyWaitRCursor);
      return;
    case 364:
      SetKeyWaitCursor(rec, &block.keyWaitRCursor);
      return;
    case 365:
      SetStoreRegister(block.keyWaitPCursor);
      return;
    case 366:
      SetKeyWaitCursor(rec, &block.keyWaitPCursor);
      return;
    default:
      break;
  }
  UnhandledCommandFlag = 1;
}

}  // namespace sf
