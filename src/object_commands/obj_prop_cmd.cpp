#include "object_commands/obj_prop_cmd.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "object_commands/obj_cmd_params.h"
#include "objects/children/obj_child_effects.h"
#include "objects/children/obj_child_params.h"
#include "objects/children/obj_children.h"
#include "objects/obj_effects.h"
#include "objects/obj_keep_mode.h"
#include "objects/obj_params.h"
#include "objects/obj_records.h"

namespace sf {

namespace {

// The addressing form a module selects.
enum class PropForm { kNone, kOne, kGet, kAdd, kRange, kAddRange };

PropForm FormOfModule(int module) {
  switch (module) {
    case 81:
    case 82:
      return PropForm::kOne;
    case 84:
    case 85:
      return PropForm::kGet;
    case 87:
    case 88:
      return PropForm::kAdd;
    case 90:
    case 91:
      return PropForm::kRange;
    case 93:
    case 94:
      return PropForm::kAddRange;
    default:
      return PropForm::kNone;
  }
}

// The values of a set or add: the slot, the channel's values and how many the overload gave, the
// motion's timing, the text of a text set, and the lower end of the addressed objects (the
// object itself for the one-object forms), from which a button range counts its numbers.
struct PropValues {
  int slot = 0;
  int v[7] = {};
  int given = 0;
  int time = 0, delay = 0, ease = 0;
  const char* text = "";
  int first = 0;
};

using ObjSetFn = void (*)(int object, int side, const PropValues& p);
using ChildSetFn = void (*)(int parent, int side, int child, const PropValues& p);
// The stored values of a record (null: a bad number, which gives the channel's defaults).
using ReadFn = void (*)(const ObjectRecord* record, int slot, int* out);

enum class PropSpecial {
  kNone,
  kDisp,
  kDispAreaCorners,
  kDispAreaSize,
  kDispRectCorners,
  kDispRectSize,
  kText,
  kTextStyle,
  kPatQuery,
  kWeather,
  kSkip
};

// One property channel: its value count k (of the get and of the fullest set), slot, busy code
// (-1 for a plain channel, which does not look at the variant), how its set reads its values
// (timed: overload 0 or 1 with time, delay and easing; by overload: the count each listed
// overload reads; else k values whatever the overload), the unit its values are given in (set
// multiplies, get divides), and the members of each form it offers (null: not offered).
struct PropChannel {
  int ch;
  int k = 1;
  bool slot = false;
  int busyCode = -1;
  bool timed = false;
  int overloads = 0;
  int8_t overloadValues[3] = {};
  int unit = 1;
  ObjSetFn set = nullptr;
  ObjSetFn add = nullptr;
  ReadFn read = nullptr;
  ChildSetFn childSet = nullptr;
  ChildSetFn childAdd = nullptr;
  PropSpecial special = PropSpecial::kNone;
};

bool SlotOk(int slot) { return slot >= 0 && slot < kObjRepSlots; }

// The members' argument shapes after the object (or parent and child) and side: the values
// alone, or with the slot first, and with time, delay and easing after them.
enum SetShape { kPlain = 0, kTimed = 1, kSlot = 2, kSlotTimed = 3 };

template <typename F>
struct ParamCount;
template <typename... A>
struct ParamCount<void (*)(A...)> {
  static constexpr int n = sizeof...(A);
};

template <int K, int Shape, typename Call>
void CallWithValues(Call call, const PropValues& p) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    if constexpr (Shape == kSlotTimed) {
      call(p.slot, p.v[I]..., p.time, p.delay, p.ease);
    } else if constexpr (Shape == kSlot) {
      call(p.slot, p.v[I]...);
    } else if constexpr (Shape == kTimed) {
      call(p.v[I]..., p.time, p.delay, p.ease);
    } else {
      call(p.v[I]...);
    }
  }
  (std::make_index_sequence<static_cast<size_t>(K)>{});
}

constexpr int ShapeArgs(int shape) {
  return ((shape & kSlot) ? 1 : 0) + ((shape & kTimed) ? 3 : 0);
}

// An object member called with a row's values.
template <auto Fn, int Shape = kPlain>
void Obj(int object, int side, const PropValues& p) {
  constexpr int k = ParamCount<decltype(Fn)>::n - 2 - ShapeArgs(Shape);
  CallWithValues<k, Shape>([&](auto... a) { Fn(object, side, a...); }, p);
}

// A child member called with a row's values.
template <auto Fn, int Shape = kPlain>
void Child(int parent, int side, int child, const PropValues& p) {
  constexpr int k = ParamCount<decltype(Fn)>::n - 3 - ShapeArgs(Shape);
  CallWithValues<k, Shape>([&](auto... a) { Fn(parent, side, child, a...); }, p);
}

// A field of the parameter block; 0 for a bad number.
template <auto Field>
void ReadParam(const ObjectRecord* r, int, int* out) {
  out[0] = r ? r->params.*Field : 0;
}
template <auto Field1, auto Field2>
void ReadParams(const ObjectRecord* r, int, int* out) {
  out[0] = r ? r->params.*Field1 : 0;
  out[1] = r ? r->params.*Field2 : 0;
}

// a + b - 1 as the 32-bit words of the records wrap.
int32_t LastOf(int32_t first, int32_t size) {
  return static_cast<int32_t>(static_cast<int64_t>(first) + size - 1);
}

// The filter rectangle of a set: the whole screen when the overload gives none, else the
// corners, or x, y, width and height.
void FilterRectOf(const PropValues& p, bool sizeForm, int* r) {
  if (p.given == 0) {
    r[0] = r[1] = 0;
    r[2] = Gameexe.early.screenWidth - 1;
    r[3] = Gameexe.early.screenHeight - 1;
    return;
  }
  for (int i = 0; i < 4; ++i) r[i] = p.v[i];
  if (sizeForm) {
    r[2] = LastOf(r[0], r[2]);
    r[3] = LastOf(r[1], r[3]);
  }
}

template <bool SizeForm>
void SetFilterRect(int o, int s, const PropValues& p) {
  int r[4];
  FilterRectOf(p, SizeForm, r);
  ObjSetFilterRect(o, s, r[0], r[1], r[2], r[3]);
}
template <bool SizeForm>
void ChildSetFilterRect(int o, int s, int c, const PropValues& p) {
  int r[4];
  FilterRectOf(p, SizeForm, r);
  ObjChildSetFilterRect(o, s, c, r[0], r[1], r[2], r[3]);
}
// The ordered corners, or x, y, width and height; -1 in all four corners for a bad number.
template <bool SizeForm>
void ReadFilterRect(const ObjectRecord* r, int, int* out) {
  for (int i = 0; i < 4; ++i) out[i] = r ? r->filterRect[i] : -1;
  if (SizeForm) {
    out[2] = static_cast<int32_t>(static_cast<int64_t>(out[2]) - out[0] + 1);
    out[3] = static_cast<int32_t>(static_cast<int64_t>(out[3]) - out[1] + 1);
  }
}

// The text style: overload 0 gives six words, the shadow mode then follows the message text.
int ShadowModeOf(const PropValues& p) { return p.given == 6 ? -1 : p.v[6]; }

// The button words an overload leaves out: Act, SE and GpNo 0, BtnNo the object's (or child's)
// own number; a given BtnNo counts up from the lower end of a range.
struct ButtonWords {
  int act, se, gpNo, btnNo;
};
ButtonWords ButtonWordsOf(int n, const PropValues& p) {
  ButtonWords b{0, 0, 0, n};
  if (p.given >= 2) {
    b.act = p.v[0];
    b.se = p.v[1];
  }
  if (p.given >= 4) {
    b.gpNo = p.v[2];
    b.btnNo = static_cast<int32_t>(static_cast<int64_t>(p.v[3]) + n - p.first);
  }
  return b;
}

// The channels 0 to 79 and the queries 100 to 102 (31, 56, 57 and 59 are the weather's).
const PropChannel kPropChannels[] = {
    {.ch = 0,
     .k = 2,
     .busyCode = kMotionPos,
     .timed = true,
     .set = Obj<ObjSetPos, kTimed>,
     .add = Obj<ObjAddPos>,
     .read = ReadParams<&ObjParamBlock::posX, &ObjParamBlock::posY>,
     .childSet = Child<ObjChildSetPos, kTimed>,
     .childAdd = Child<ObjChildAddPos>},
    {.ch = 1,
     .busyCode = kMotionPos,
     .timed = true,
     .set = Obj<ObjSetPosX, kTimed>,
     .add = Obj<ObjAddPosX>,
     .read = ReadParam<&ObjParamBlock::posX>,
     .childSet = Child<ObjChildSetPosX, kTimed>,
     .childAdd = Child<ObjChildAddPosX>},
    {.ch = 2,
     .busyCode = kMotionPos,
     .timed = true,
     .set = Obj<ObjSetPosY, kTimed>,
     .add = Obj<ObjAddPosY>,
     .read = ReadParam<&ObjParamBlock::posY>,
     .childSet = Child<ObjChildSetPosY, kTimed>,
     .childAdd = Child<ObjChildAddPosY>},
    {.ch = 3,
     .busyCode = kMotionTr,
     .timed = true,
     .set = Obj<ObjSetTr, kTimed>,
     .read = ReadParam<&ObjParamBlock::tr>,
     .childSet = Child<ObjChildSetTr, kTimed>},
    {.ch = 4,
     .busyCode = kBusyDisp,
     .read = ReadParam<&ObjParamBlock::disp>,
     .special = PropSpecial::kDisp},
    {.ch = 5, .k = 4, .busyCode = kMotionDispArea, .special = PropSpecial::kDispAreaCorners},
    {.ch = 6,
     .k = 2,
     .slot = true,
     .busyCode = kMotionRepPos,
     .timed = true,
     .set = Obj<ObjSetRepPos, kSlotTimed>,
     .add = Obj<ObjAddRepPos, kSlot>,
     .read =
         [](const ObjectRecord* r, int slot, int* out) {
           const bool ok = r && SlotOk(slot);
           out[0] = ok ? r->params.repPosX[slot] : 0;
           out[1] = ok ? r->params.repPosY[slot] : 0;
         },
     .childSet = Child<ObjChildSetRepPos, kSlotTimed>,
     .childAdd = Child<ObjChildAddRepPos, kSlot>},
    {.ch = 7,
     .slot = true,
     .busyCode = kMotionRepPos,
     .timed = true,
     .set = Obj<ObjSetRepPosX, kSlotTimed>,
     .add = Obj<ObjAddRepPosX, kSlot>,
     .read = [](const ObjectRecord* r, int slot,
                int* out) { out[0] = r && SlotOk(slot) ? r->params.repPosX[slot] : 0; },
     .childSet = Child<ObjChildSetRepPosX, kSlotTimed>,
     .childAdd = Child<ObjChildAddRepPosX, kSlot>},
    {.ch = 8,
     .slot = true,
     .busyCode = kMotionRepPos,
     .timed = true,
     .set = Obj<ObjSetRepPosY, kSlotTimed>,
     .add = Obj<ObjAddRepPosY, kSlot>,
     .read = [](const ObjectRecord* r, int slot,
                int* out) { out[0] = r && SlotOk(slot) ? r->params.repPosY[slot] : 0; },
     .childSet = Child<ObjChildSetRepPosY, kSlotTimed>,
     .childAdd = Child<ObjChildAddRepPosY, kSlot>},
    {.ch = 9,
     .busyCode = kMotionMono,
     .timed = true,
     .set = Obj<ObjSetMono, kTimed>,
     .read = ReadParam<&ObjParamBlock::mono>,
     .childSet = Child<ObjChildSetMono, kTimed>},
    // Colour: the four tone channels share one busy code, so do the four tint channels and the
    // tint amount.
    {.ch = 10,
     .busyCode = kMotionReverse,
     .timed = true,
     .set = Obj<ObjSetReverse, kTimed>,
     .read = ReadParam<&ObjParamBlock::reverse>,
     .childSet = Child<ObjChildSetReverse, kTimed>},
    {.ch = 11,
     .busyCode = kMotionBright,
     .timed = true,
     .set = Obj<ObjSetBright, kTimed>,
     .read = ReadParam<&ObjParamBlock::bright>,
     .childSet = Child<ObjChildSetBright, kTimed>},
    {.ch = 12,
     .k = 3,
     .busyCode = kMotionPal,
     .timed = true,
     .set = Obj<ObjSetPal, kTimed>,
     .read =
         [](const ObjectRecord* r, int, int* out) {
           out[0] = r ? r->params.palR : 0;
           out[1] = r ? r->params.palG : 0;
           out[2] = r ? r->params.palB : 0;
         },
     .childSet = Child<ObjChildSetPal, kTimed>},
    {.ch = 13,
     .busyCode = kMotionPal,
     .timed = true,
     .set = Obj<ObjSetPalR, kTimed>,
     .read = ReadParam<&ObjParamBlock::palR>,
     .childSet = Child<ObjChildSetPalR, kTimed>},
    {.ch = 14,
     .busyCode = kMotionPal,
     .timed = true,
     .set = Obj<ObjSetPalG, kTimed>,
     .read = ReadParam<&ObjParamBlock::palG>,
     .childSet = Child<ObjChildSetPalG, kTimed>},
    {.ch = 15,
     .busyCode = kMotionPal,
     .timed = true,
     .set = Obj<ObjSetPalB, kTimed>,
     .read = ReadParam<&ObjParamBlock::palB>,
     .childSet = Child<ObjChildSetPalB, kTimed>},
    {.ch = 16,
     .k = 4,
     .busyCode = kMotionCol,
     .timed = true,
     .set = Obj<ObjSetCol, kTimed>,
     .read =
         [](const ObjectRecord* r, int, int* out) {
           out[0] = r ? r->params.colR : 0;
           out[1] = r ? r->params.colG : 0;
           out[2] = r ? r->params.colB : 0;
           out[3] = r ? r->params.colRate : 0;
         },
     .childSet = Child<ObjChildSetCol, kTimed>},
    {.ch = 17,
     .busyCode = kMotionCol,
     .timed = true,
     .set = Obj<ObjSetColR, kTimed>,
     .read = ReadParam<&ObjParamBlock::colR>,
     .childSet = Child<ObjChildSetColR, kTimed>},
    {.ch = 18,
     .busyCode = kMotionCol,
     .timed = true,
     .set = Obj<ObjSetColG, kTimed>,
     .read = ReadParam<&ObjParamBlock::colG>,
     .childSet = Child<ObjChildSetColG, kTimed>},
    {.ch = 19,
     .busyCode = kMotionCol,
     .timed = true,
     .set = Obj<ObjSetColB, kTimed>,
     .read = ReadParam<&ObjParamBlock::colB>,
     .childSet = Child<ObjChildSetColB, kTimed>},
    {.ch = 20,
     .busyCode = kMotionCol,
     .timed = true,
     .set = Obj<ObjSetColRate, kTimed>,
     .read = ReadParam<&ObjParamBlock::colRate>,
     .childSet = Child<ObjChildSetColRate, kTimed>},
    // The blend mode is set without motion but waits for any motion or effect of the object.
    {.ch = 21,
     .busyCode = kBusyAll,
     .set = Obj<ObjSetDispMod>,
     .read = ReadParam<&ObjParamBlock::dispMod>,
     .childSet = Child<ObjChildSetDispMod>},
    {.ch = 22,
     .k = 4,
     .overloads = 2,
     .overloadValues = {0, 4},
     .set = SetFilterRect<false>,
     .read = ReadFilterRect<false>,
     .childSet = ChildSetFilterRect<false>},
    {.ch = 23,
     .k = 4,
     .overloads = 2,
     .overloadValues = {0, 4},
     .set = SetFilterRect<true>,
     .read = ReadFilterRect<true>,
     .childSet = ChildSetFilterRect<true>},
    {.ch = 24,
     .k = 0,
     .set = [](int o, int s, const PropValues& p) { ObjSetText(o, s, p.text); },
     .childSet = [](int o, int s, int c, const PropValues& p) { ObjChildSetText(o, s, c, p.text); },
     .special = PropSpecial::kText},
    {.ch = 25,
     .k = 7,
     .overloads = 2,
     .overloadValues = {6, 7},
     .set =
         [](int o, int s, const PropValues& p) {
           ObjSetTextStyle(o, s, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], ShadowModeOf(p));
         },
     .read =
         [](const ObjectRecord* r, int, int* out) {
           const ObjTextFormat none{};
           const ObjTextFormat& f = r ? r->textFormat : none;
           const int words[7] = {f.size,  f.xSpace,      f.ySpace,    f.lineChars,
                                 f.color, f.shadowColor, f.shadowMode};
           for (int i = 0; i < 7; ++i) out[i] = words[i];
         },
     .childSet =
         [](int o, int s, int c, const PropValues& p) {
           ObjChildSetTextStyle(o, s, c, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5],
                                ShadowModeOf(p));
         },
     .special = PropSpecial::kTextStyle},
    {.ch = 26,
     .set = Obj<ObjSetLayer>,
     .read = ReadParam<&ObjParamBlock::layer>,
     .childSet = Child<ObjChildSetLayer>},
    {.ch = 27,
     .set = Obj<ObjSetDepth>,
     .read = ReadParam<&ObjParamBlock::depth>,
     .childSet = Child<ObjChildSetDepth>},
    {.ch = 28,
     .k = 2,
     .set = Obj<ObjSetScrollRate>,
     .read = ReadParams<&ObjParamBlock::scrollRateX, &ObjParamBlock::scrollRateY>,
     .childSet = Child<ObjChildSetScrollRate>},
    {.ch = 29,
     .set = Obj<ObjSetScrollRateX>,
     .read = ReadParam<&ObjParamBlock::scrollRateX>,
     .childSet = Child<ObjChildSetScrollRateX>},
    {.ch = 30,
     .set = Obj<ObjSetScrollRateY>,
     .read = ReadParam<&ObjParamBlock::scrollRateY>,
     .childSet = Child<ObjChildSetScrollRateY>},
    // The weather parameters all at once.
    {.ch = 31, .k = 0, .special = PropSpecial::kWeather},
    {.ch = 32,
     .set = Obj<ObjSetOrder>,
     .read = ReadParam<&ObjParamBlock::order>,
     .childSet = Child<ObjChildSetOrder>},
    {.ch = 33,
     .set = Obj<ObjSetQView>,
     .read = ReadParam<&ObjParamBlock::qView>,
     .childSet = Child<ObjChildSetQView>},
    {.ch = 34, .k = 4, .busyCode = kMotionDispArea, .special = PropSpecial::kDispAreaSize},
    {.ch = 35, .k = 4, .busyCode = kMotionDispArea, .special = PropSpecial::kDispAreaCorners},
    {.ch = 36,
     .busyCode = kMotionHeight,
     .timed = true,
     .set = Obj<ObjSetHeight, kTimed>,
     .add = Obj<ObjAddHeight>,
     .read = ReadParam<&ObjParamBlock::height>,
     .childSet = Child<ObjChildSetHeight, kTimed>,
     .childAdd = Child<ObjChildAddHeight>},
    {.ch = 37,
     .set = Obj<ObjSetNumber>,
     .read = [](const ObjectRecord* r, int,
                int* out) { out[0] = r ? r->numberFormat.numValue : 0; },
     .childSet = Child<ObjChildSetNumber>},
    {.ch = 38,
     .k = 5,
     .set = Obj<ObjSetNumberStyle>,
     .read =
         [](const ObjectRecord* r, int, int* out) {
           const ObjNumberFormat none{};
           const ObjNumberFormat& f = r ? r->numberFormat : none;
           out[0] = f.numWidth;
           out[1] = f.numZeroPad;
           out[2] = f.numSignMode;
           out[3] = f.numSignAdjacent;
           out[4] = f.numSpacing;
         },
     .childSet = Child<ObjChildSetNumberStyle>},
    {.ch = 39,
     .set = Obj<ObjSetPatNo>,
     .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.patNo : -1; },
     .childSet = Child<ObjChildSetPatNo>},
    {.ch = 40,
     .slot = true,
     .busyCode = kMotionRepTr,
     .timed = true,
     .set = Obj<ObjSetRepTr, kSlotTimed>,
     .read = [](const ObjectRecord* r, int slot,
                int* out) { out[0] = r && SlotOk(slot) ? r->params.repTr[slot] : 0; },
     .childSet = Child<ObjChildSetRepTr, kSlotTimed>},
    {.ch = 41, .k = 2, .set = Obj<ObjFillRepPos>, .childSet = Child<ObjChildFillRepPos>},
    {.ch = 42, .set = Obj<ObjFillRepPosX>, .childSet = Child<ObjChildFillRepPosX>},
    {.ch = 43, .set = Obj<ObjFillRepPosY>, .childSet = Child<ObjChildFillRepPosY>},
    {.ch = 44, .set = Obj<ObjFillRepTr>, .childSet = Child<ObjChildFillRepTr>},
    {.ch = 45,
     .k = 2,
     .set = Obj<ObjSetGanPat>,
     .read =
         [](const ObjectRecord* r, int, int* out) {
           out[0] = r ? r->anime.ganSet : -1;
           out[1] = r ? r->anime.ganPattern : -1;
         },
     .childSet = Child<ObjChildSetGanPat>},
    // The scale in percent: the same fields as channels 61 to 63, which take the stored unit.
    {.ch = 46,
     .k = 2,
     .busyCode = kMotionScale,
     .timed = true,
     .unit = 10,
     .set = Obj<ObjSetScale, kTimed>,
     .read = ReadParams<&ObjParamBlock::scaleX, &ObjParamBlock::scaleY>,
     .childSet = Child<ObjChildSetScale, kTimed>},
    {.ch = 47,
     .busyCode = kMotionScale,
     .timed = true,
     .unit = 10,
     .set = Obj<ObjSetScaleX, kTimed>,
     .read = ReadParam<&ObjParamBlock::scaleX>,
     .childSet = Child<ObjChildSetScaleX, kTimed>},
    {.ch = 48,
     .busyCode = kMotionScale,
     .timed = true,
     .unit = 10,
     .set = Obj<ObjSetScaleY, kTimed>,
     .read = ReadParam<&ObjParamBlock::scaleY>,
     .childSet = Child<ObjChildSetScaleY, kTimed>},
    {.ch = 49,
     .busyCode = kMotionRotate,
     .timed = true,
     .set = Obj<ObjSetRotate, kTimed>,
     .read = ReadParam<&ObjParamBlock::rotate>,
     .childSet = Child<ObjChildSetRotate, kTimed>},
    {.ch = 50,
     .k = 2,
     .busyCode = kMotionCenterRep,
     .timed = true,
     .set = Obj<ObjSetCenterRep, kTimed>,
     .read = ReadParams<&ObjParamBlock::centerRepX, &ObjParamBlock::centerRepY>,
     .childSet = Child<ObjChildSetCenterRep, kTimed>},
    {.ch = 51,
     .busyCode = kMotionCenterRep,
     .timed = true,
     .set = Obj<ObjSetCenterRepX, kTimed>,
     .read = ReadParam<&ObjParamBlock::centerRepX>,
     .childSet = Child<ObjChildSetCenterRepX, kTimed>},
    {.ch = 52,
     .busyCode = kMotionCenterRep,
     .timed = true,
     .set = Obj<ObjSetCenterRepY, kTimed>,
     .read = ReadParam<&ObjParamBlock::centerRepY>,
     .childSet = Child<ObjChildSetCenterRepY, kTimed>},
    {.ch = 53,
     .k = 2,
     .busyCode = kMotionCenterPos,
     .timed = true,
     .set = Obj<ObjSetCenterPos, kTimed>,
     .read = ReadParams<&ObjParamBlock::centerPosX, &ObjParamBlock::centerPosY>,
     .childSet = Child<ObjChildSetCenterPos, kTimed>},
    {.ch = 54,
     .busyCode = kMotionCenterPos,
     .timed = true,
     .set = Obj<ObjSetCenterPosX, kTimed>,
     .read = ReadParam<&ObjParamBlock::centerPosX>,
     .childSet = Child<ObjChildSetCenterPosX, kTimed>},
    {.ch = 55,
     .busyCode = kMotionCenterPos,
     .timed = true,
     .set = Obj<ObjSetCenterPosY, kTimed>,
     .read = ReadParam<&ObjParamBlock::centerPosY>,
     .childSet = Child<ObjChildSetCenterPosY, kTimed>},
    // Weather parameters.
    {.ch = 56, .k = 0, .special = PropSpecial::kWeather},
    {.ch = 57, .k = 0, .special = PropSpecial::kWeather},
    // Overload 0 gives no value: RepPatNo 0.
    {.ch = 58,
     .overloads = 2,
     .overloadValues = {0, 1},
     .set = Obj<ObjSetRepPatNo>,
     .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->repPatNo : 0; },
     .childSet = Child<ObjChildSetRepPatNo>},
    {.ch = 59, .k = 0, .special = PropSpecial::kWeather},
    // Whether the object takes the player's window-background colour.
    {.ch = 60,
     .set = Obj<ObjSetFilterLink>,
     .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->winBgColour : 0; },
     .childSet = Child<ObjChildSetFilterLink>},
    {.ch = 61,
     .k = 2,
     .busyCode = kMotionScale,
     .timed = true,
     .set = Obj<ObjSetScale, kTimed>,
     .read = ReadParams<&ObjParamBlock::scaleX, &ObjParamBlock::scaleY>,
     .childSet = Child<ObjChildSetScale, kTimed>},
    {.ch = 62,
     .busyCode = kMotionScale,
     .timed = true,
     .set = Obj<ObjSetScaleX, kTimed>,
     .read = ReadParam<&ObjParamBlock::scaleX>,
     .childSet = Child<ObjChildSetScaleX, kTimed>},
    {.ch = 63,
     .busyCode = kMotionScale,
     .timed = true,
     .set = Obj<ObjSetScaleY, kTimed>,
     .read = ReadParam<&ObjParamBlock::scaleY>,
     .childSet = Child<ObjChildSetScaleY, kTimed>},
    // The button words: overload 0 none of them, 1 Act and SE, 2 all four.
    {.ch = 64,
     .k = 4,
     .overloads = 3,
     .overloadValues = {0, 2, 4},
     .set =
         [](int o, int s, const PropValues& p) {
           const ButtonWords b = ButtonWordsOf(o, p);
           ObjSetButton(o, s, b.act, b.se, b.gpNo, b.btnNo);
         },
     .read =
         [](const ObjectRecord* r, int, int* out) {
           out[0] = r ? r->button.act : -1;
           out[1] = r ? r->button.se : -1;
           out[2] = r ? r->button.gpNo : -1;
           out[3] = r ? r->button.btnNo : -1;
         },
     .childSet =
         [](int o, int s, int c, const PropValues& p) {
           const ButtonWords b = ButtonWordsOf(c, p);
           ObjChildSetButton(o, s, c, b.act, b.se, b.gpNo, b.btnNo);
         }},
    {.ch = 65, .k = 0, .set = Obj<ObjResetButton>, .childSet = Child<ObjChildResetButton>},
    {.ch = 66,
     .set = Obj<ObjSetButtonState>,
     .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->button.state : -1; },
     .childSet = Child<ObjChildSetButtonState>},
    {.ch = 67,
     .set = Obj<ObjSetButtonHold>,
     .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->button.pushHold : -1; },
     .childSet = Child<ObjChildSetButtonHold>},
    {.ch = 68, .set = Obj<ObjSetButtonAct>, .childSet = Child<ObjChildSetButtonAct>},
    {.ch = 70, .k = 4, .busyCode = kMotionDispRect, .special = PropSpecial::kDispRectCorners},
    {.ch = 71, .k = 4, .busyCode = kMotionDispRect, .special = PropSpecial::kDispRectSize},
    {.ch = 72, .k = 4, .busyCode = kMotionDispRect, .special = PropSpecial::kDispRectCorners},
    // Overload 0 gives no value: off.
    {.ch = 73,
     .overloads = 2,
     .overloadValues = {0, 1},
     .set = Obj<ObjSetMmx>,
     .read = ReadParam<&ObjParamBlock::mmx>,
     .childSet = Child<ObjChildSetMmx>},
    {.ch = 74,
     .overloads = 2,
     .overloadValues = {0, 1},
     .set = Obj<ObjSetQuake>,
     .read = ReadParam<&ObjParamBlock::quake>,
     .childSet = Child<ObjChildSetQuake>},
    // The queries answer through the get modules only.
    {.ch = 100, .k = 2, .special = PropSpecial::kPatQuery},
    {.ch = 101, .read = [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->type : 0; }},
    {.ch = 102, .k = 2, .special = PropSpecial::kPatQuery},
};

const PropChannel* FindPropChannel(int ch) {
  for (const PropChannel& c : kPropChannels) {
    if (c.ch == ch) return &c;
  }
  return nullptr;
}

int Param(int slot) { return CommandParams[slot].value; }

// The child's record after the checks of parent, table and child number, which report.
const ObjectRecord* ChildRecordOrReport(int parent, int side, int child) {
  const ObjectWork* work = GetObjWork(parent, side);
  if (work == nullptr || work->children.count <= 0 || child < 0 || child >= work->children.count ||
      ObjChildren(work->children) == nullptr) {
    ReportObjChildError(parent, side, child);
    return nullptr;
  }
  return &ObjChildren(work->children)[child].record;
}

// The objects (or children of one parent) a command addresses: one, or an ordered range that
// lies inside them. A child range of a bad parent or one without children is reported.
struct PropTargets {
  bool child = false;
  int parent = 0;
  int first = 0, last = 0;
  bool ok = true;
};

PropTargets ReadTargets(bool child, bool range, int side) {
  PropTargets t;
  t.child = child;
  int at = 0;
  if (child) t.parent = Param(at++);
  t.first = t.last = Param(at++);
  if (!range) return t;
  t.last = Param(at);
  int count = 0;
  if (!child) {
    t.ok = OrderObjRange(&t.first, &t.last, &count) != 0;
  } else if (ObjChildRangeCount(&t.first, &t.last, t.parent, side, &count) == 0) {
    t.ok = false;
    const ObjectWork* work = GetObjWork(t.parent, side);
    if (work == nullptr || work->children.count <= 0) ReportObjChildError(t.parent, side, 0);
  }
  return t;
}

template <typename Fn>
void ForEachTarget(const PropTargets& t, Fn fn) {
  if (!t.ok) return;
  for (int n = t.first; n <= t.last; ++n) fn(n);
}

int LeadCount(bool child, bool range) { return (child ? 1 : 0) + (range ? 2 : 1); }

// A signature of integers, then variables, then a tail of other letters, built without
// allocating.
class Signature {
 public:
  Signature(int integers, int variables = 0, const char* tail = "") {
    for (int i = 0; i < integers && n_ < kMax; ++i) text_[n_++] = '$';
    for (int i = 0; i < variables && n_ < kMax; ++i) text_[n_++] = '%';
    for (; *tail != '\0' && n_ < kMax; ++tail) text_[n_++] = *tail;
    text_[n_] = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  static constexpr int kMax = 31;
  char text_[kMax + 1];
  int n_ = 0;
};

// The stored values in the unit the channel's commands use.
int32_t ToStoredUnit(int32_t value, int unit) {
  return static_cast<int32_t>(static_cast<int64_t>(value) * unit);
}

void WriteIntVars(int first, const int* values, int n) {
  for (int i = 0; i < n; ++i) {
    WriteIntVar(LiveLocalVars(), values[i], CommandParams[first + i].index,
                CommandParams[first + i].bank);
  }
}

// Set or add: the addressing, the slot, count values (or the text) and, with timing, time, delay
// and easing.
void RunSet(const PropChannel& c, bool child, bool range, bool add, int count, bool timed, int side,
            SceneRecord& rec) {
  const int lead = LeadCount(child, range);
  const bool text = c.special == PropSpecial::kText;
  ReadObjCmdParams(
      rec,
      Signature(lead + (c.slot ? 1 : 0) + count + (timed ? 3 : 0), 0, text ? "S" : "").c_str());
  PropValues p;
  int at = lead;
  if (c.slot) p.slot = Param(at++);
  p.given = count;
  for (int i = 0; i < count; ++i) p.v[i] = ToStoredUnit(Param(at++), c.unit);
  if (timed) {
    p.time = Param(at);
    p.delay = Param(at + 1);
    p.ease = Param(at + 2);
  }
  if (text) p.text = CommandParams[at].Text();
  const PropTargets t = ReadTargets(child, range, side);
  p.first = t.first;
  ForEachTarget(t, [&](int n) {
    if (child) {
      (add ? c.childAdd : c.childSet)(t.parent, side, n, p);
    } else {
      (add ? c.add : c.set)(n, side, p);
    }
  });
}

// The record a get reads: the object's, or the child's after the checks that report.
const ObjectRecord* GetRecordOf(bool child, int side) {
  return child ? ChildRecordOrReport(Param(0), side, Param(1)) : GetObjRecord(Param(0), side);
}

// Get: one value into the result register, several into "%" variables in order. The text style
// writes six words under overload 0 and all seven under overload 1.
void RunGet(const PropChannel& c, bool child, int side, SceneRecord& rec) {
  int n = c.k;
  if (c.special == PropSpecial::kTextStyle) {
    const int overload = CommandHeader.overload;
    if (overload >= c.overloads) {
      SkipObjCmdParams(rec);
      return;
    }
    n = c.overloadValues[overload];
  }
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead + (c.slot ? 1 : 0), n >= 2 ? n : 0).c_str());
  const int slot = c.slot ? Param(lead) : 0;
  int out[7] = {};
  c.read(GetRecordOf(child, side), slot, out);
  for (int i = 0; i < n; ++i) out[i] /= c.unit;
  if (n < 2) {
    SetStoreRegister(out[0]);
    return;
  }
  WriteIntVars(lead + (c.slot ? 1 : 0), out, n);
}

// The text into the "&" variable through a temporary copy; no text empties the variable.
void GetText(bool child, int side, SceneRecord& rec) {
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead, 0, "&").c_str());
  MemBlock copy;
  if (child) {
    ObjChildGetText(Param(0), side, Param(1), &copy);
  } else {
    ObjGetText(Param(0), side, &copy);
  }
  const CommandParam& variable = CommandParams[lead];
  WriteStrVar(variable.index, copy.data != nullptr ? copy.As<const char>() : "", variable.bank);
  MemFree(copy);
}

// The size (ch 100) or origin (ch 102) of a pattern into two variables; overload 0 asks for the
// pattern shown, overload 1 names it after the variables.
void GetPatQuery(const PropChannel& c, bool child, int side, SceneRecord& rec) {
  const int overload = CommandHeader.overload;
  if (overload > 1) {
    SkipObjCmdParams(rec);
    return;
  }
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead, 2, overload == 1 ? "$" : "").c_str());
  const int pattern = overload == 1 ? Param(lead + 2) : -1;
  const bool size = c.ch == 100;
  int out[2] = {};
  if (child) {
    (size ? ObjChildGetPatSize : ObjChildGetPatOrigin)(Param(0), side, Param(1), pattern, &out[0],
                                                       &out[1]);
  } else {
    (size ? ObjGetPatSize : ObjGetPatOrigin)(Param(0), side, pattern, &out[0], &out[1]);
  }
  WriteIntVars(lead, out, 2);
}

// Variants 3 to 6 with a busy code; the slot, when the channel has one, is the sub-index.
void RunBusy(int code, bool slotted, int variant, bool child, PropForm form, int side,
             SceneRecord& rec) {
  const bool all = form == PropForm::kGet;
  const bool range = form == PropForm::kRange;
  const int lead = all ? (child ? 1 : 0) : LeadCount(child, range);
  const int count = lead + (slotted ? 1 : 0) + (variant == 6 ? 1 : 0);
  ReadObjCmdParams(rec, Signature(count).c_str());
  const int sub = slotted ? Param(lead) : 0;
  const int speed = variant == 6 ? Param(count - 1) : 0;
  const int parent = child ? Param(0) : 0;
  int first = -1, last = -1;
  if (!all) {
    first = Param(child ? 1 : 0);
    last = range ? Param(child ? 2 : 1) : first;
  }
  switch (variant) {
    case 3: {
      int busy = 0;
      if (child) {
        busy = all     ? ObjChildCheckEventAll(parent, side, code, sub)
               : range ? ObjChildCheckEventRange(parent, side, first, last, code, sub)
                       : ObjChildCheckEvent(parent, side, first, code, sub);
      } else {
        busy = all     ? ObjCheckEventAll(side, code, sub)
               : range ? ObjCheckEventRange(first, last, side, code, sub)
                       : ObjCheckEvent(first, side, code, sub);
      }
      SetStoreRegister(busy);
      return;
    }
    case 4:
    case 5:
      if (child) {
        SetObjChildEveWait(code, sub, parent, side, first, last, variant == 5 ? 1 : 0);
      } else {
        SetObjEveWait(code, sub, first, last, side, variant == 5 ? 1 : 0);
      }
      // A key pressed before the command must not end the wait.
      if (variant == 5) RequestKeyResetFromInterpreter();
      return;
    default:
      if (child) {
        if (all) {
          ObjChildFinishEventAll(parent, side, code, sub, speed);
        } else if (range) {
          ObjChildFinishEventRange(parent, side, first, last, code, sub, speed);
        } else {
          ObjChildFinishEvent(parent, side, first, code, sub, speed);
        }
      } else if (all) {
        ObjFinishEventAll(side, code, sub, speed);
      } else if (range) {
        ObjFinishEventRange(first, last, side, code, sub, speed);
      } else {
        ObjFinishEvent(first, side, code, sub, speed);
      }
      return;
  }
}

// The two clip rectangles that share the clip-rectangle form.
struct ClipRect {
  int none;
  void (*set)(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
              int ease);
  void (*childSet)(int parent, int side, int child, int x1, int y1, int x2, int y2, int duration,
                   int delay, int ease);
  int32_t (ObjParamBlock::*stored)[4];
};
const ClipRect kClipRects[] = {
    {-1, ObjSetDispArea, ObjChildSetDispArea, &ObjParamBlock::dispArea},
    {kDispRectNone, ObjSetDispRect, ObjChildSetDispRect, &ObjParamBlock::dispRect},
};
const ClipRect& ClipRectOf(ClipRectKind kind) {
  return kClipRects[kind == ClipRectKind::kDispRect ? 1 : 0];
}

void SetDispByOverload(int side, SceneRecord& rec, bool child, bool range);
void SetClipRectByOverload(int side, SceneRecord& rec, bool child, bool range, int sizeForm,
                           const ClipRect& clip);
void GetClipRect(int side, SceneRecord& rec, bool child, int sizeForm, const ClipRect& clip);

// The clip rectangle a channel sets, with its form; null for the other channels.
const ClipRect* ClipRectOfChannel(const PropChannel& c, int* sizeForm) {
  *sizeForm = c.special == PropSpecial::kDispAreaSize || c.special == PropSpecial::kDispRectSize;
  switch (c.special) {
    case PropSpecial::kDispAreaCorners:
    case PropSpecial::kDispAreaSize:
      return &ClipRectOf(ClipRectKind::kDispArea);
    case PropSpecial::kDispRectCorners:
    case PropSpecial::kDispRectSize:
      return &ClipRectOf(ClipRectKind::kDispRect);
    default:
      return nullptr;
  }
}

// The values a set reads under the running overload (and whether it is timed); -1 for an
// overload the channel does not list.
int SetValueCount(const PropChannel& c, bool* timed) {
  const int overload = CommandHeader.overload;
  *timed = false;
  if (c.timed) {
    if (overload > 1) return -1;
    *timed = overload == 1;
    return c.k;
  }
  if (c.overloads > 0) return overload < c.overloads ? c.overloadValues[overload] : -1;
  return c.k;
}

// The weather channels, plain and for one object or a range only: 31 all words of kind 0, 59
// all words of kind 1, 56 the alpha group, each rebuilding the particles, and 57 the shown count.
void RunWeatherSet(int ch, bool range, int side, SceneRecord& rec) {
  const int lead = range ? 2 : 1;
  const int count = ch == 31 ? 15 : ch == 59 ? 17 : ch == 56 ? 5 : 1;
  ReadObjCmdParams(rec, Signature(lead + count).c_str());
  const int object1 = Param(0), object2 = range ? Param(1) : object1;
  const auto v = [&](int i) { return Param(lead + i); };
  const auto each = [&](auto one, auto ranged, auto... values) {
    if (range) {
      ranged(object1, object2, side, values...);
    } else {
      one(object1, side, values...);
    }
  };
  if (ch == 57) {
    each(ObjSetWeatherDispCnt, ObjSetWeatherDispCntRange, v(0));
    return;
  }
  if (ch == 56) {
    each(ObjSetWeatherTr, ObjSetWeatherTrRange, v(0), v(1), v(2), v(3), v(4));
  } else {
    each(ObjSetWeatherType, ObjSetWeatherTypeRange, ch == 31 ? 0 : 1);
    each(ObjSetWeatherDispCnt, ObjSetWeatherDispCntRange, v(0));
    each(ObjSetWeatherPat, ObjSetWeatherPatRange, v(1), v(2), v(3), v(4));
    each(ObjSetWeatherMove, ObjSetWeatherMoveRange, v(5), v(6), v(7));
    each(ObjSetWeatherTr, ObjSetWeatherTrRange, 0, 255, 0, 0, 0);
    int area = 11;
    if (ch == 31) {
      each(ObjSetWeatherWords17, ObjSetWeatherWords17Range, v(8), v(9), v(10));
    } else {
      each(ObjSetWeatherWords25, ObjSetWeatherWords25Range, v(8), v(9));
      each(ObjSetWeatherWords27, ObjSetWeatherWords27Range, v(10), v(11));
      each(ObjSetWeatherWord29, ObjSetWeatherWord29Range, v(12));
      area = 13;
    }
    each(ObjSetWeatherArea, ObjSetWeatherAreaRange, v(area), v(area + 1), v(area + 2), v(area + 3));
  }
  each(ObjRestartWeather, ObjRestartWeatherRange);
}

// One channel by the scheme: the module's form, then the variant.
void RunPropChannel(const PropChannel& c, int variant, bool child, int side, SceneRecord& rec) {
  const PropForm form = FormOfModule(CommandHeader.module);
  const bool plain = c.busyCode < 0;
  const bool addForm = form == PropForm::kAdd || form == PropForm::kAddRange;
  if (form == PropForm::kNone || c.special == PropSpecial::kSkip || (addForm && c.add == nullptr)) {
    SkipObjCmdParams(rec);
    return;
  }
  if (c.special == PropSpecial::kWeather) {
    if (form == PropForm::kOne || form == PropForm::kRange) {
      RunWeatherSet(c.ch, form == PropForm::kRange, side, rec);
    } else {
      SkipObjCmdParams(rec);
    }
    return;
  }
  if (addForm) {
    RunSet(c, child, form == PropForm::kAddRange, true, c.k, false, side, rec);
    return;
  }
  if (!plain && variant >= 3 && variant <= 6) {
    RunBusy(c.busyCode, c.slot, variant, child, form, side, rec);
    return;
  }
  if (!plain && variant > 6) {
    SkipObjCmdParams(rec);
    return;
  }
  const bool range = form == PropForm::kRange;
  int sizeForm = 0;
  const ClipRect* clip = ClipRectOfChannel(c, &sizeForm);
  if (form == PropForm::kGet) {
    if (clip != nullptr) {
      GetClipRect(side, rec, child, sizeForm, *clip);
    } else if (c.special == PropSpecial::kText) {
      GetText(child, side, rec);
    } else if (c.special == PropSpecial::kPatQuery) {
      GetPatQuery(c, child, side, rec);
    } else if (c.read != nullptr) {
      RunGet(c, child, side, rec);
    } else {
      SkipObjCmdParams(rec);
    }
    return;
  }
  if (clip != nullptr) {
    SetClipRectByOverload(side, rec, child, range, sizeForm, *clip);
    return;
  }
  if (c.special == PropSpecial::kDisp) {
    SetDispByOverload(side, rec, child, range);
    return;
  }
  bool timed = false;
  const int count = SetValueCount(c, &timed);
  if (c.set == nullptr || count < 0) {
    SkipObjCmdParams(rec);
    return;
  }
  RunSet(c, child, range, false, count, timed, side, rec);
}

// A group of channels: its own channels by the table; the channels it does not serve (and the
// weather channels for children) raise the unhandled flag.
void RunPropGroup(int variant, int ch, int side, bool child, SceneRecord& rec) {
  const PropChannel* c = FindPropChannel(ch);
  if (c == nullptr || (child && (ch == 31 || ch == 56 || ch == 57))) {
    UnhandledCommandFlag = 1;
    return;
  }
  RunPropChannel(*c, variant, child, side, rec);
}

using PropGroupHandler = void (*)(int variant, int ch, int side, SceneRecord& rec);

// ---- The effect channels 200 to 222 ----

enum class EffectGroup { kWave, kFlash, kColWave, kCycle, kTrBlink };

// Where one value of the group's setter comes from: a start parameter (counted after the object
// numbers) times a factor, or a fixed value.
struct EffectValue {
  int param;  // -1: the fixed value
  int factor = 1;
  int fixed = 0;
};
constexpr EffectValue P(int param, int factor = 1) { return {param, factor, 0}; }
constexpr EffectValue C(int value) { return {-1, 1, value}; }

// One effect channel: its group and channel in it, the start parameters it reads and
// the values it hands to the group's setter; the second start form of a cycle channel (218 to 221)
// serves only the one-object and range modules.
struct EffectChannel {
  int ch;
  EffectGroup group;
  int channel;
  int params;
  EffectValue values[8];
  bool startOnly = false;
};

// The setters' values: wave period, delay, amplitudes x and y, count, type, shape; flash half
// period, delay, r, g, b, count, fade, random mode; colour wave period, delay, r, g, b, count;
// cycle period, delay, start x, y, end x, y, count; blink delay, start state, five phases, count.
const EffectChannel kEffectChannels[] = {
    // A bounce upward by the height, half a sine.
    {200, EffectGroup::kWave, 0, 5, {P(0), P(1), C(0), P(2, -1), P(3), P(4), C(2)}},
    {201, EffectGroup::kWave, 1, 7, {P(0), P(1), P(2), P(3), P(4), P(5), P(6)}},
    {202, EffectGroup::kWave, 2, 7, {P(0), P(1), P(2), P(3), P(4), P(5), P(6)}},
    {203, EffectGroup::kWave, 3, 7, {P(0), P(1), P(2, 10), P(3, 10), P(4), P(5), P(6)}},
    {204, EffectGroup::kWave, 3, 7, {P(0), P(1), P(2), P(3), P(4), P(5), P(6)}},
    {205, EffectGroup::kWave, 4, 6, {P(0), P(1), P(2), C(0), P(3), P(4), P(5)}},
    {206, EffectGroup::kFlash, 0, 8, {P(0), P(1), P(2), P(3), P(4), P(5), P(6), P(7)}},
    {207, EffectGroup::kFlash, 1, 8, {P(0), P(1), P(2), P(3), P(4), P(5), P(6), P(7)}},
    {208, EffectGroup::kFlash, 2, 4, {P(0), P(1), C(0), C(0), C(0), P(2), P(3), C(0)}},
    {209, EffectGroup::kFlash, 3, 5, {P(0), P(1), P(2), C(0), C(0), P(3), P(4), C(0)}},
    {210, EffectGroup::kColWave, 0, 6, {P(0), P(1), P(2), P(3), P(4), P(5)}},
    {211, EffectGroup::kColWave, 1, 6, {P(0), P(1), P(2), P(3), P(4), P(5)}},
    {212, EffectGroup::kColWave, 2, 3, {P(0), P(1), C(0), C(0), C(0), P(2)}},
    {213, EffectGroup::kColWave, 3, 4, {P(0), P(1), P(2), C(0), C(0), P(3)}},
    // Cycles from the rest values: position (0, 0), rotation 0, scale (1000, 1000).
    {214, EffectGroup::kCycle, 0, 5, {P(0), P(1), C(0), C(0), P(2), P(3), P(4)}},
    {215, EffectGroup::kCycle, 1, 4, {P(0), P(1), C(0), C(0), P(2), C(0), P(3)}},
    {216, EffectGroup::kCycle, 2, 5, {P(0), P(1), C(1000), C(1000), P(2, 10), P(3, 10), P(4)}},
    {217, EffectGroup::kCycle, 2, 5, {P(0), P(1), C(1000), C(1000), P(2), P(3), P(4)}},
    {218, EffectGroup::kCycle, 0, 7, {P(0), P(1), P(2), P(3), P(4), P(5), P(6)}, true},
    {219, EffectGroup::kCycle, 1, 5, {P(0), P(1), P(2), C(0), P(3), C(0), P(4)}, true},
    {220,
     EffectGroup::kCycle,
     2,
     7,
     {P(0), P(1), P(2, 10), P(3, 10), P(4, 10), P(5, 10), P(6)},
     true},
    {221, EffectGroup::kCycle, 2, 7, {P(0), P(1), P(2), P(3), P(4), P(5), P(6)}, true},
    {222, EffectGroup::kTrBlink, 0, 8, {P(0), P(1), P(2), P(3), P(4), P(5), P(6), P(7)}},
};

// The busy codes number the channels in group order.
int EffectBusyCode(const EffectChannel& e) {
  static constexpr int kFirst[] = {kBusyWaveFirst, kBusyFlashFirst, kBusyColWaveFirst,
                                   kBusyCycleFirst, kBusyTrBlink};
  return kFirst[static_cast<int>(e.group)] + e.channel;
}

const EffectChannel* FindEffectChannel(int ch) {
  for (const EffectChannel& e : kEffectChannels) {
    if (e.ch == ch) return &e;
  }
  return nullptr;
}

// Starts the channel on one object (or child) with the setter's values.
void StartEffect(const EffectChannel& e, bool child, int parent, int n, int side, const int* v) {
  const int c = e.channel;
  switch (e.group) {
    case EffectGroup::kWave:
      if (child) {
        ObjChildSetWave(parent, side, n, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      } else {
        ObjSetWave(n, side, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      }
      return;
    case EffectGroup::kFlash:
      if (child) {
        ObjChildSetFlash(parent, side, n, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      } else {
        ObjSetFlash(n, side, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      }
      return;
    case EffectGroup::kColWave:
      if (child) {
        ObjChildSetColWave(parent, side, n, c, v[0], v[1], v[2], v[3], v[4], v[5]);
      } else {
        ObjSetColWave(n, side, c, v[0], v[1], v[2], v[3], v[4], v[5]);
      }
      return;
    case EffectGroup::kCycle:
      if (child) {
        ObjChildSetCycle(parent, side, n, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      } else {
        ObjSetCycle(n, side, c, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      }
      return;
    case EffectGroup::kTrBlink:
      if (child) {
        ObjChildSetTrBlink(parent, side, n, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      } else {
        ObjSetTrBlink(n, side, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      }
      return;
  }
}

// The count form: the waves take a count and a type, the flashes a count and a fade time, the
// others a count.
int EffectCountParams(const EffectChannel& e) {
  return e.group == EffectGroup::kWave || e.group == EffectGroup::kFlash ? 2 : 1;
}

void LimitEffect(const EffectChannel& e, bool child, int parent, int n, int side, const int* v) {
  const int c = e.channel;
  switch (e.group) {
    case EffectGroup::kWave:
      if (child) {
        ObjChildStopWave(parent, side, n, c, v[0], v[1]);
      } else {
        ObjStopWave(n, side, c, v[0], v[1]);
      }
      return;
    case EffectGroup::kFlash:
      if (child) {
        ObjChildStopFlash(parent, side, n, c, v[0], v[1]);
      } else {
        ObjStopFlash(n, side, c, v[0], v[1]);
      }
      return;
    case EffectGroup::kColWave:
      if (child) {
        ObjChildStopColWave(parent, side, n, c, v[0]);
      } else {
        ObjStopColWave(n, side, c, v[0]);
      }
      return;
    case EffectGroup::kCycle:
      if (child) {
        ObjChildStopCycle(parent, side, n, c, v[0]);
      } else {
        ObjStopCycle(n, side, c, v[0]);
      }
      return;
    case EffectGroup::kTrBlink:
      if (child) {
        ObjChildStopTrBlink(parent, side, n, v[0]);
      } else {
        ObjStopTrBlink(n, side, v[0]);
      }
      return;
  }
}

// A start (or, with count, the count form) on one object or a range.
void RunEffectSet(const EffectChannel& e, bool child, bool range, bool count, int side,
                  SceneRecord& rec) {
  const int lead = LeadCount(child, range);
  const int n = count ? EffectCountParams(e) : e.params;
  ReadObjCmdParams(rec, Signature(lead + n).c_str());
  int v[8] = {};
  if (count) {
    for (int i = 0; i < n; ++i) v[i] = Param(lead + i);
  } else {
    for (int i = 0; i < 8; ++i) {
      const EffectValue& from = e.values[i];
      v[i] = from.param < 0 ? from.fixed : ToStoredUnit(Param(lead + from.param), from.factor);
    }
  }
  const PropTargets t = ReadTargets(child, range, side);
  ForEachTarget(t, [&](int object) {
    if (count) {
      LimitEffect(e, child, t.parent, object, side, v);
    } else {
      StartEffect(e, child, t.parent, object, side, v);
    }
  });
}

// One effect channel: starts on modules 81/82 and 90/91, the count on 87/88 and 93/94 (variants
// 1 and 2 only), the busy variants on one object, every object or a range.
void RunEffectChannel(const EffectChannel& e, int variant, bool child, int side, SceneRecord& rec) {
  const PropForm form = FormOfModule(CommandHeader.module);
  const bool startForm = form == PropForm::kOne || form == PropForm::kRange;
  const bool served = startForm || (!e.startOnly && form != PropForm::kNone);
  if (!served || variant > 6) {
    SkipObjCmdParams(rec);
    return;
  }
  const bool range = form == PropForm::kRange || form == PropForm::kAddRange;
  if (variant >= 3) {
    if (form == PropForm::kAdd || form == PropForm::kAddRange) {
      SkipObjCmdParams(rec);
      return;
    }
    RunBusy(EffectBusyCode(e), false, variant, child, form, side, rec);
    return;
  }
  if (form == PropForm::kGet) {
    SkipObjCmdParams(rec);
    return;
  }
  RunEffectSet(e, child, range, !startForm, side, rec);
}

void RunEffectGroup(int variant, int ch, int side, bool child, SceneRecord& rec) {
  const EffectChannel* e = FindEffectChannel(ch);
  if (e == nullptr) {
    UnhandledCommandFlag = 1;
    return;
  }
  RunEffectChannel(*e, variant, child, side, rec);
}

// The handler of a channel's group; null for a channel no group serves.
PropGroupHandler FindPropGroup(int ch, bool child) {
  struct Group {
    int first, last;
    PropGroupHandler object, child;
  };
  static constexpr Group kGroups[] = {
      {0, 9, ExecObjPropCmd0, ExecObjChildPropCmd0},
      {10, 19, ExecObjPropCmd10, ExecObjChildPropCmd10},
      {20, 29, ExecObjPropCmd20, ExecObjChildPropCmd20},
      {30, 39, ExecObjPropCmd30, ExecObjChildPropCmd30},
      {40, 49, ExecObjPropCmd40, ExecObjChildPropCmd40},
      {50, 59, ExecObjPropCmd50, ExecObjChildPropCmd50},
      {60, 68, ExecObjPropCmd60, ExecObjChildPropCmd60},
      {70, 79, ExecObjPropCmd70, ExecObjChildPropCmd70},
      {100, 109, ExecObjPropCmd100, ExecObjChildPropCmd100},
      {200, 209, ExecObjPropCmd200, ExecObjChildPropCmd200},
      {210, 219, ExecObjPropCmd210, ExecObjChildPropCmd210},
      {220, 229, ExecObjPropCmd220, ExecObjChildPropCmd220},
  };
  if (child && ch == 59) return nullptr;
  for (const Group& g : kGroups) {
    if (ch >= g.first && ch <= g.last) return child ? g.child : g.object;
  }
  return nullptr;
}

void RunPropCommand(SceneRecord& rec, int side, bool child) {
  const int opcode = CommandHeader.opcode;
  const PropGroupHandler group = opcode < 1000 ? nullptr : FindPropGroup(opcode % 1000, child);
  if (group == nullptr) {
    UnhandledCommandFlag = 1;
    return;
  }
  group(opcode / 1000, opcode % 1000, side, rec);
}

// The fourteen show/hide effect values of a "#OBJDISP." preset: bytes as 0..255, value 7 signed,
// the scales (values 9 and 11) from percent.
void ReadDispPreset(int n, int* values) {
  const ObjDispPreset& p = Gameexe.tables.objDispPreset[static_cast<size_t>(n)];
  const int read[kObjDispPresetValues] = {
      p.v0, p.v1,      p.v2, p.v3,       p.v4,  p.v5,  static_cast<int8_t>(p.v6),
      p.v7, p.v8 * 10, p.v9, p.v10 * 10, p.v11, p.v12, p.v13};
  for (int i = 0; i < kObjDispPresetValues; ++i) values[i] = read[i];
}

void SetDispByOverload(int side, SceneRecord& rec, bool child, bool range) {
  static constexpr int kCounts[] = {1, 4, 8, 17};
  const int overload = CommandHeader.overload;
  if (overload > 3) {
    SkipObjCmdParams(rec);
    return;
  }
  const int lead = LeadCount(child, range);
  ReadObjCmdParams(rec, Signature(lead + kCounts[overload]).c_str());
  const int flag = Param(lead);
  int time = 0, delay = 0;
  int values[kObjDispPresetValues] = {};
  if (overload >= 1) {
    time = Param(lead + 1);
    delay = Param(lead + 2);
  }
  if (overload == 1) {
    const int n = Param(lead + 3);
    if (n >= 0 && n < kObjDispPresetCount) {
      ReadDispPreset(n, values);
    } else {
      time = delay = 0;
    }
  } else if (overload >= 2) {
    const int given = overload == 2 ? 5 : kObjDispPresetValues;
    for (int i = 0; i < given; ++i) values[i] = Param(lead + 3 + i);
    values[8] = ToStoredUnit(values[8], 10);
    values[10] = ToStoredUnit(values[10], 10);
  }
  const int* v = values;
  const PropTargets t = ReadTargets(child, range, side);
  ForEachTarget(t, [&](int n) {
    if (child) {
      ObjChildSetDisp(t.parent, side, n, flag, v[0], time, delay, v[1], v[2], v[3], v[4], v[5],
                      v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
    } else {
      ObjSetDisp(n, side, flag, v[0], time, delay, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                 v[9], v[10], v[11], v[12], v[13]);
    }
  });
}

void SetClipRectByOverload(int side, SceneRecord& rec, bool child, bool range, int sizeForm,
                           const ClipRect& clip) {
  static constexpr int kCounts[] = {0, 4, 3, 7};
  const int overload = CommandHeader.overload;
  if (overload > 3) {
    SkipObjCmdParams(rec);
    return;
  }
  const int lead = LeadCount(child, range);
  ReadObjCmdParams(rec, Signature(lead + kCounts[overload]).c_str());
  int r[4] = {clip.none, clip.none, clip.none, clip.none};
  const bool given = overload == 1 || overload == 3;
  if (given) {
    for (int i = 0; i < 4; ++i) r[i] = Param(lead + i);
    if (sizeForm != 0) {
      r[2] = r[2] > 0 ? LastOf(r[0], r[2]) : LastOf(r[0], 0);
      r[3] = r[3] > 0 ? LastOf(r[1], r[3]) : LastOf(r[1], 0);
    }
  }
  int time = 0, delay = 0, ease = 0;
  if (overload >= 2) {
    const int at = lead + (given ? 4 : 0);
    time = Param(at);
    delay = Param(at + 1);
    ease = Param(at + 2);
  }
  const PropTargets t = ReadTargets(child, range, side);
  ForEachTarget(t, [&](int n) {
    if (child) {
      clip.childSet(t.parent, side, n, r[0], r[1], r[2], r[3], time, delay, ease);
    } else {
      clip.set(n, side, r[0], r[1], r[2], r[3], time, delay, ease);
    }
  });
}

// The corners, or x, y, width and height (a corner left of or above the first one gives the
// width or height less 2); a bad number reads the none value.
void GetClipRect(int side, SceneRecord& rec, bool child, int sizeForm, const ClipRect& clip) {
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead, 4).c_str());
  const ObjectRecord* record = GetRecordOf(child, side);
  int r[4] = {clip.none, clip.none, clip.none, clip.none};
  if (record != nullptr) {
    for (int i = 0; i < 4; ++i) r[i] = (record->params.*clip.stored)[i];
  }
  if (sizeForm != 0) {
    for (int i = 2; i < 4; ++i) {
      const int64_t d = static_cast<int64_t>(r[i]) - r[i - 2];
      r[i] = static_cast<int32_t>(d >= 0 ? d + 1 : d - 1);
    }
  }
  WriteIntVars(lead, r, 4);
}

}  // namespace

void ExecObjPropCmd(InterpContext&, SceneRecord& rec, int side) {
  RunPropCommand(rec, side, false);
}
void ExecObjChildPropCmd(InterpContext&, SceneRecord& rec, int side) {
  RunPropCommand(rec, side, true);
}

// Every group runs its channels by the one table.
#define SF_PROP_GROUP(first)                                                         \
  void ExecObjPropCmd##first(int variant, int ch, int side, SceneRecord& rec) {      \
    RunPropGroup(variant, ch, side, false, rec);                                     \
  }                                                                                  \
  void ExecObjChildPropCmd##first(int variant, int ch, int side, SceneRecord& rec) { \
    RunPropGroup(variant, ch, side, true, rec);                                      \
  }
SF_PROP_GROUP(0)
SF_PROP_GROUP(10)
SF_PROP_GROUP(20)
SF_PROP_GROUP(30)
SF_PROP_GROUP(40)
SF_PROP_GROUP(50)
SF_PROP_GROUP(60)
SF_PROP_GROUP(70)
SF_PROP_GROUP(100)
#undef SF_PROP_GROUP

#define SF_EFFECT_GROUP(first)                                                       \
  void ExecObjPropCmd##first(int variant, int ch, int side, SceneRecord& rec) {      \
    RunEffectGroup(variant, ch, side, false, rec);                                   \
  }                                                                                  \
  void ExecObjChildPropCmd##first(int variant, int ch, int side, SceneRecord& rec) { \
    RunEffectGroup(variant, ch, side, true, rec);                                    \
  }
SF_EFFECT_GROUP(200)
SF_EFFECT_GROUP(210)
SF_EFFECT_GROUP(220)
#undef SF_EFFECT_GROUP

void ExecObjSetDispCmd(int side, SceneRecord& rec) { SetDispByOverload(side, rec, false, false); }
void ExecObjSetDispRangeCmd(int side, SceneRecord& rec) {
  SetDispByOverload(side, rec, false, true);
}
void ExecObjChildSetDispCmd(int side, SceneRecord& rec) {
  SetDispByOverload(side, rec, true, false);
}
void ExecObjChildSetDispRangeCmd(int side, SceneRecord& rec) {
  SetDispByOverload(side, rec, true, true);
}

void ExecObjSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  SetClipRectByOverload(side, rec, false, false, sizeForm, ClipRectOf(kind));
}
void ExecObjSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  SetClipRectByOverload(side, rec, false, true, sizeForm, ClipRectOf(kind));
}
void ExecObjGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  GetClipRect(side, rec, false, sizeForm, ClipRectOf(kind));
}
void ExecObjChildSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  SetClipRectByOverload(side, rec, true, false, sizeForm, ClipRectOf(kind));
}
void ExecObjChildSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  SetClipRectByOverload(side, rec, true, true, sizeForm, ClipRectOf(kind));
}
void ExecObjChildGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind) {
  GetClipRect(side, rec, true, sizeForm, ClipRectOf(kind));
}

}  // namespace sf
