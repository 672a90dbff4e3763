// Three small command modules: 1:14 preloads images into the g00 preload buffers, 1:31 shows the
// screen for a frame, returns from an interrupt call or ends the frame's script pass, and 1:41
// flashes the screen or a rectangle of it with a colour through the screen colour filter.
#include "scene_effects/grp/small_screen_cmds.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "graphics/g00_buf.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "interpreter/vars/int_var_banks.h"
#include "render/screen_filter.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {
namespace {

// The flash groups: shown 100 ms without a fade, or 80 ms with a fade of 500 ms; one flash or a
// count of them.
constexpr int kPlainShowTime = 100;
constexpr int kFadedShowTime = 80;
constexpr int kFadeTime = 500;

void Unhandled(SceneRecord& rec) {
  UnhandledCommandFlag = 1;
  SkipGrpCommandParams(rec);
}

void PreloadG00(SceneRecord& rec) {
  ReadGrpCommandParams(rec, "$S");
  std::string name = CommandParams[1].Text();
  std::int32_t tone = -1;
  char* option = FindToneCurveOption(name.data());
  if (option != nullptr) {
    ParseToneCurveOption(option + 1, &tone);
    name.resize(static_cast<size_t>(option - name.data()));
  }
  G00BufLoad(GrpParamValue(0), name.c_str(), tone);
}

// Opcodes 0..33: the group (tens) chooses the times and whether a count is given, the last digit
// the rectangle's form (1 and 3 x, y, width, height) and the wait (0 and 1).
void StartFlash(SceneRecord& rec, int opcode) {
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 3) {
    // An overload that reads nothing would flash an undefined colour.
    SkipGrpCommandParams(rec);
    return;
  }
  const int group = opcode / 10, digit = opcode % 10;
  const bool rect = overload >= 2, value = overload % 2 == 1;
  const bool counted = group >= 2, faded = group % 2 == 1;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + 3 + (counted ? 1 : 0) + (value ? 1 : 0));
  GrpValueCursor v;
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  if (rect) {
    x1 = v.Next();
    y1 = v.Next();
    x2 = v.Next();
    y2 = v.Next();
    if (digit % 2 == 1) {
      x2 = static_cast<int>(
          std::clamp<std::int64_t>(std::int64_t{x1} + x2 - 1, INT32_MIN, INT32_MAX));
      y2 = static_cast<int>(
          std::clamp<std::int64_t>(std::int64_t{y1} + y2 - 1, INT32_MIN, INT32_MAX));
    }
  }
  const int red = v.Next(), green = v.Next(), blue = v.Next();
  const int count = counted ? std::max(v.Next(), 1) : 1;
  int showTime = faded ? kFadedShowTime : kPlainShowTime;
  int fadeTime = faded ? kFadeTime : 0;
  if (value) (faded ? fadeTime : showTime) = v.Next();
  ScreenFilterSet(x1, y1, x2, y2, red, green, blue, count, showTime, fadeTime);
  if (digit <= 1) SetProcState2(0, 0, kProcEffectFlush);
}

}  // namespace

void ExecG00BufCommand(InterpContext&, SceneRecord& rec, int) {
  switch (CommandHeader.opcode) {
    case 1000:
      PreloadG00(rec);
      break;
    case 1001:
      ReadGrpValueParams(rec, 1);
      G00BufFree(GrpParamValue(0));
      break;
    case 1002:
      SkipGrpCommandParams(rec);
      G00BufFreeAll();
      break;
    default:
      Unhandled(rec);
      break;
  }
}

void ExecDisplayCommand(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode != 0 && opcode != 1) {
    Unhandled(rec);
    return;
  }
  SkipGrpCommandParams(rec);
  if (opcode == 1) {
    // The pass ends here, and the window update around script passes waits for the next one.
    NopRequestFlag = 1;
    SetProcState(kProcNop, nullptr);
  } else if (InterruptCallActive != 0) {
    ReturnFromInterruptCall(ctx, rec);
  } else {
    SetProcState(kProcDisp, nullptr);
  }
}

void ExecFlashCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode >= 0 && opcode <= 33 && opcode % 10 <= 3) {
    StartFlash(rec, opcode);
    return;
  }
  switch (opcode) {
    case 100:
    case 110:
      SkipGrpCommandParams(rec);
      ScreenFilterState.on = 0;
      break;
    case 101:
    case 111:
      SkipGrpCommandParams(rec);
      if (ScreenFilterState.on != 0) SetProcState2(0, 0, kProcEffectFlush);
      break;
    case 102:
    case 112:
      SkipGrpCommandParams(rec);
      LiveLocalVars().storeRegister = ScreenFilterState.on != 0 ? 1 : 0;
      break;
    default:
      Unhandled(rec);
      break;
  }
}

}  // namespace sf
