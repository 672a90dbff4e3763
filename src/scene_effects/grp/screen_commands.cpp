/*
 * Carries out one screen command per call: the opcode is looked up among the capture forms first,
 * and otherwise a switch picks the case. The paths read or step over the command's parameters, so
 * that the script goes on behind them. Queries answer through the script's variables or the store
 * register. The window-hide flag and the save-point blocks outlast the command that sets them; the
 * small functions at the end report and clear them for other code.
 */
#include "scene_effects/grp/screen_commands.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/screen_state.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_records.h"
#include "render/render_frame.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/quakes/shaking.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

// Set to 1 by opcode 40 and back to 0 by either of the two clearing functions at the end.
int WindowHide = 0;

// "◆確認：セーブポイント不可（キャプチャー命令）"
const char kCaptureBlockNote[] =
    "\x81\x9F\x8A\x6D\x94\x46\x81\x46\x83\x5A\x81\x5B\x83\x75\x83\x7C\x83\x43\x83\x93\x83\x67\x95"
    "\x73\x89\xC2\x81\x69\x83\x4C\x83\x83\x83\x76\x83\x60\x83\x83\x81\x5B\x96\xBD\x97\xDF\x81\x6A";
// "◆確認：セーブポイント不可（サムネイルバンク展開）"
const char kThumbnailBlockNote[] =
    "\x81\x9F\x8A\x6D\x94\x46\x81\x46\x83\x5A\x81\x5B\x83\x75\x83\x7C\x83\x43\x83\x93\x83\x67\x95"
    "\x73\x89\xC2\x81\x69\x83\x54\x83\x80\x83\x6C\x83\x43\x83\x8B\x83\x6F\x83\x93\x83\x4E\x93\x57"
    "\x8A\x4A\x81\x6A";
// "※グラフィックスタックがクリアされるまでセーブポイントが設定されなくなりました。"
const char kBlockComment[] =
    "\x81\xA6\x83\x4F\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4E\x83\x58\x83\x5E\x83\x62\x83\x4E\x82"
    "\xAA\x83\x4E\x83\x8A\x83\x41\x82\xB3\x82\xEA\x82\xE9\x82\xDC\x82\xC5\x83\x5A\x81\x5B\x83\x75"
    "\x83\x7C\x83\x43\x83\x93\x83\x67\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA\x82\xC8\x82\xAD\x82"
    "\xC8\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42";

// What a capture renders besides the scene, and whether it then clears the screen.
struct CaptureForm {
  int opcode;
  // Besides choosing what is rendered, windows and systemButtons decide what a clearing form
  // closes afterwards.
  int windows;
  int systemButtons;
  bool clears;
};
// Opcodes 62, 63 and 65 render the same as 60, 61 and 64 but then clear the screen. They read no
// bank and capture into bank 0.
constexpr CaptureForm kCaptureForms[] = {
    {60, 0, 0, false}, {61, 1, 0, false}, {64, 1, 1, false},
    {62, 0, 0, true},  {63, 1, 0, true},  {65, 1, 1, true},
};

// Raising the flag is not enough: the parameters must be stepped over too, or the interpreter
// would run them as script.
void Unhandled(SceneRecord& rec) {
  UnhandledCommandFlag = 1;
  SkipGrpCommandParams(rec);
}

// slot counts all parameters of the signature, not just the variables: in "$%%" the variables are
// slots 1 and 2.
void StoreIntoVar(int slot, int value) {
  WriteIntVar(LiveLocalVars(), value, CommandParams[slot].index, CommandParams[slot].bank);
}

// The developer hears of a block once, when it is first set; an interrupt call's is not told.
void SetSavePointBlock(int& block, const char* note) {
  // The block is set even when no note is shown; debug mode and the interrupt call affect the
  // message alone.
  if (block != 0) return;
  block = 1;
  if (DebugModeFlag != 0 && InterruptCallActive == 0) {
    DebugMsgReport(note, kBlockComment, kDebugMsgNote, kDebugMsgNoCategory);
  }
}

// A bank number out of range or a bank without an image answers 0 and 0, so both variables are
// written in every case.
void QueryBankSize(SceneRecord& rec) {
  ReadGrpCommandParams(rec, "$%%");
  const int bank = GrpParamValue(0);
  int width = 0, height = 0;
  // Negative numbers too: they would index before the banks.
  if (bank >= 0 && bank < kImageBankCount && ImageBank[bank].block.handle != 0) {
    width = ImageBank[bank].width;
    height = ImageBank[bank].height;
  }
  StoreIntoVar(1, width);
  StoreIntoVar(2, height);
}

// Three values come first, so the colour variables start at slot 3; overload 1 has a fourth one
// for the alpha.
void QueryPixel(SceneRecord& rec) {
  const bool alpha = CommandHeader.overload == 1;
  ReadGrpCommandParams(rec, alpha ? "$$$%%%%" : "$$$%%%");
  // Zeroed, so that a component GrpPixelGet leaves alone is stored as 0.
  int rgba[4] = {};
  GrpPixelGet(GrpParamValue(2), GrpParamValue(0), GrpParamValue(1), &rgba[0], &rgba[1], &rgba[2],
              &rgba[3]);
  for (int i = 0; i < (alpha ? 4 : 3); ++i) StoreIntoVar(3 + i, rgba[i]);
}

// Overload 0 reads the rectangle, 1 takes bank 0's; opcode 51's is a width and height.
void InvalidateRect(SceneRecord& rec, int rectForm) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (CommandHeader.overload == 0) {
    ReadGrpValueParams(rec, 4);
    GrpValueCursor v;
    x1 = v.Next();
    y1 = v.Next();
    x2 = v.Next();
    y2 = v.Next();
  } else {
    SkipGrpCommandParams(rec);
    const ImageBankRecord& screen = ImageBank[kBankScreen];
    // With rectForm 0 the last corner is part of the rectangle: a screen 640 wide gives x2 = 639,
    // while the size form gives 640.
    x2 = rectForm != 0 ? screen.width : screen.width - 1;
    y2 = rectForm != 0 ? screen.height : screen.height - 1;
  }
  GrpInvalidateRect(x1, y1, x2, y2, rectForm);
}

// The message windows closed and emptied at once, their text log and counter as at a game start.
void CloseMsgWinsAtOnce() {
  ResetMsgWinNameState(-1);
  for (MsgWinWork& work : MsgWinWorks) work.used = 0;
  StartNewMsgPage(1, 1);
  ClearAllMsgWinShowRequests();
  MsgWinAnmSuppressFlags[0] = 1;
  ClearMsgTextLog();
  MsgPageCharCount = 0;
}

// After a capture into bank 0, bank 0 alone shows the captured picture: what was drawn over it
// goes, and one frame shows that before the script goes on.
void ClearScreenAfterCapture(const CaptureForm& form) {
  HaikeiSlotSettings& slot0 = LiveStateBlock.haikeiSlotSettings[0];
  // The settings and the work record of the slot are cleared together, so that neither is left
  // describing a background that is gone.
  if (slot0.inUse != 0) {
    HaikeiClearSettings(&slot0, &HaikeiWork[0]);
    HaikeiReleaseWork(&HaikeiWork[0]);
  }
  GrpForgetShownBg();
  GrpTransitionSkipFlag = 0;
  LayerQuakeClearAll();
  ClearObjSide(0, 0);
  SerialPdtFinishAllSides(0);
  // What the capture left out stays open: opcode 62 touches neither buttons nor windows, 63 closes
  // the windows, 65 both.
  if (form.systemButtons != 0) WindowExBtnStartOpenCloseFromInterpreter(0, -1, 0);
  if (form.windows != 0) CloseMsgWinsAtOnce();
  SetProcState2(0, 0, kProcDisp);
}

void Capture(SceneRecord& rec, const CaptureForm& form) {
  int bank = 0;
  if (form.clears) {
    SkipGrpCommandParams(rec);
  } else {
    ReadGrpValueParams(rec, 1);
    bank = GrpParamValue(0);
  }
  // A negative bank captures nothing, yet the command still sets the save-point block below.
  if (bank >= 0) CaptureScreenToBank(bank, form.windows, form.systemButtons);
  // The clearing must follow the capture, which would otherwise miss the very things being
  // removed.
  if (form.clears) ClearScreenAfterCapture(form);
  SetSavePointBlock(ScreenSavePointBlocks.capture, kCaptureBlockNote);
}

void DrawSaveThumbnail(SceneRecord& rec) {
  ReadGrpValueParams(rec, 4);
  GrpValueCursor v;
  // Separate declarators are evaluated from left to right, so the values arrive in script order.
  // As arguments of one call, the order of these Next calls would not be fixed.
  const int slot = v.Next(), bank = v.Next(), x = v.Next(), y = v.Next();
  BankLoadSaveThumbnail(slot, bank, x, y);
  SetSavePointBlock(ScreenSavePointBlocks.thumbnail, kThumbnailBlockNote);
}

// Overloads 0..2 add a time and then an easing to the values; others have no defined form.
bool ReadZoomParams(SceneRecord& rec, int values) {
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 2) {
    SkipGrpCommandParams(rec);
    return false;
  }
  // Opcode 80 with overload 2 reads 3 + 2 = 5 values. On true the caller can rely on the time and
  // easing its overload promises.
  ReadGrpValueParams(rec, values + overload);
  return true;
}

void Zoom(SceneRecord& rec, int opcode) {
  // Indexed by opcode - 80, so the caller must pass 80..83: percent with centre, percent, level,
  // centre.
  static constexpr int kValues[] = {3, 1, 1, 2};
  if (!ReadZoomParams(rec, kValues[opcode - 80])) return;
  const int overload = CommandHeader.overload;
  // The time sits right behind the command's own values: for opcode 83 these are parameters 0 and
  // 1, the time is 2 and the easing 3. Left out, both are 0.
  const int at = kValues[opcode - 80];
  const int time = overload >= 1 ? GrpParamValue(at) : 0;
  const int easing = overload >= 2 ? GrpParamValue(at + 1) : 0;
  switch (opcode) {
    case 80:
      // ScreenZoomSetPercent takes the easing first, the level and centre calls take it last; all
      // are plain integers, so a swap would still compile.
      ScreenZoomSetPercent(easing, GrpParamValue(0), time);
      ScreenZoomSetCentre(GrpParamValue(1), GrpParamValue(2), time, easing);
      break;
    case 81:
      ScreenZoomSetPercent(easing, GrpParamValue(0), time);
      break;
    case 82:
      ScreenZoomSetLevel(GrpParamValue(0), time, easing);
      break;
    default:
      ScreenZoomSetCentre(GrpParamValue(0), GrpParamValue(1), time, easing);
      break;
  }
}

// Opcodes 1 and 2: overload 0 reads the count, 1 means one entry; others do nothing.
void StackCount(SceneRecord& rec, void (*change)(int)) {
  switch (CommandHeader.overload) {
    case 0:
      ReadGrpValueParams(rec, 1);
      change(GrpParamValue(0));
      break;
    case 1:
      SkipGrpCommandParams(rec);
      change(1);
      break;
    default:
      SkipGrpCommandParams(rec);
      break;
  }
}

// Returns null for an opcode that is no capture, which sends the caller on to its switch.
const CaptureForm* FindCaptureForm(int opcode) {
  for (const CaptureForm& form : kCaptureForms) {
    if (form.opcode == opcode) return &form;
  }
  return nullptr;
}

}  // namespace

void ExecScreenCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  // Captures are settled here and need no case in the switch, where their opcodes would end as
  // unhandled.
  if (const CaptureForm* form = FindCaptureForm(opcode)) {
    Capture(rec, *form);
    return;
  }
  switch (opcode) {
    case 0:
      SkipGrpCommandParams(rec);
      GrpStackInit(0);
      break;
    case 1:
      StackCount(rec, GrpStackPushEmpty);
      break;
    case 2:
      StackCount(rec, GrpStackPop);
      break;
    case 3:
      SkipGrpCommandParams(rec);
      SetStoreRegister(GrpStackCount);
      break;
    case 4:
      ReadGrpValueParams(rec, 1);
      GrpStackTruncate(GrpParamValue(0));
      break;
    case 20:
    case 21:
    case 22:
      SkipGrpCommandParams(rec);
      // Opcodes 20, 21 and 22 store modes 0, 1 and 2.
      LiveStateBlock.displayUpdateMode = opcode - 20;
      break;
    case 30:
      QueryBankSize(rec);
      break;
    case 31:
      // Checked here because QueryPixel treats everything but overload 1 as the form without
      // alpha.
      if (CommandHeader.overload == 0 || CommandHeader.overload == 1) {
        QueryPixel(rec);
      } else {
        SkipGrpCommandParams(rec);
      }
      break;
    case 40:
      SkipGrpCommandParams(rec);
      WindowHide = 1;
      break;
    case 50:
    case 51:
      if (CommandHeader.overload == 0 || CommandHeader.overload == 1) {
        // Opcode 50 passes rectForm 0 for corners, 51 passes 1 for a size.
        InvalidateRect(rec, opcode - 50);
      } else {
        SkipGrpCommandParams(rec);
      }
      break;
    case 70:
      DrawSaveThumbnail(rec);
      break;
    case 80:
    case 81:
    case 82:
    case 83:
      Zoom(rec, opcode);
      break;
    case 84:
      SkipGrpCommandParams(rec);
      ScreenZoomReset();
      break;
    default:
      Unhandled(rec);
      break;
  }
}

int ScreenWindowHideFlag() { return WindowHide; }

// Either block is enough to refuse a save point; they are kept apart so that each gives its own
// note once.
int ScreenSavePointBlocked() {
  return ScreenSavePointBlocks.capture != 0 || ScreenSavePointBlocks.thumbnail != 0 ? 1 : 0;
}

void ClearScreenWindowHideFlag() { WindowHide = 0; }

// Drops the state these commands keep between calls, so that nothing from the previous run hides
// windows or blocks saving.
void ScreenCommandsReset() {
  WindowHide = 0;
  ClearScreenSavePointBlocks();
}

}  // namespace sf
