#include "object_commands/obj_prop_cmd.h"

#include "config/gameexe_config.h"
#include "interpreter/command_params.h"
#include "interpreter/dispatch.h"
#include "interpreter/int_var_banks.h"
#include "interpreter/proc_state.h"
#include "interpreter/shell_hooks.h"
#include "object_commands/obj_cmd_params.h"
#include "objects/children/obj_child_effects.h"
#include "objects/children/obj_child_params.h"
#include "objects/children/obj_children.h"
#include "objects/obj_effects.h"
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

// The values of a set or add: the slot, the channel's values, and the motion's timing.
struct PropValues {
  int slot = 0;
  int v[5] = {};
  int time = 0, delay = 0, ease = 0;
};

using ObjSetFn = void (*)(int object, int side, const PropValues& p);
using ChildSetFn = void (*)(int parent, int side, int child, const PropValues& p);
// The stored values of a record (null: a bad number, which gives the channel's defaults).
using ReadFn = void (*)(const ObjectRecord* record, int slot, int* out);

enum class PropSpecial { kNone, kDisp, kDispAreaCorners, kDispAreaSize, kSkip };

// One property channel: its value count, slot, busy code (-1 for a plain channel, which does not
// look at the variant), and the members of each form it offers (null: not offered).
struct PropChannel {
  int ch;
  int k;
  bool slot;
  int busyCode;
  ObjSetFn set;
  ObjSetFn add;
  ReadFn read;
  ChildSetFn childSet;
  ChildSetFn childAdd;
  PropSpecial special;
};

bool SlotOk(int slot) { return slot >= 0 && slot < kObjRepSlots; }

// The channels 0 to 9 and 30 to 39.
const PropChannel kPropChannels[] = {
    {0, 2, false, kMotionPos,
     [](int o, int s, const PropValues& p) {
       ObjSetPos(o, s, p.v[0], p.v[1], p.time, p.delay, p.ease);
     },
     [](int o, int s, const PropValues& p) { ObjAddPos(o, s, p.v[0], p.v[1]); },
     [](const ObjectRecord* r, int, int* out) {
       out[0] = r ? r->params.posX : 0;
       out[1] = r ? r->params.posY : 0;
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetPos(o, s, c, p.v[0], p.v[1], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddPos(o, s, c, p.v[0], p.v[1]); },
     PropSpecial::kNone},
    {1, 1, false, kMotionPos,
     [](int o, int s, const PropValues& p) { ObjSetPosX(o, s, p.v[0], p.time, p.delay, p.ease); },
     [](int o, int s, const PropValues& p) { ObjAddPosX(o, s, p.v[0]); },
     [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.posX : 0; },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetPosX(o, s, c, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddPosX(o, s, c, p.v[0]); },
     PropSpecial::kNone},
    {2, 1, false, kMotionPos,
     [](int o, int s, const PropValues& p) { ObjSetPosY(o, s, p.v[0], p.time, p.delay, p.ease); },
     [](int o, int s, const PropValues& p) { ObjAddPosY(o, s, p.v[0]); },
     [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.posY : 0; },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetPosY(o, s, c, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddPosY(o, s, c, p.v[0]); },
     PropSpecial::kNone},
    {3, 1, false, kMotionTr,
     [](int o, int s, const PropValues& p) { ObjSetTr(o, s, p.v[0], p.time, p.delay, p.ease); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.tr : 0; },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetTr(o, s, c, p.v[0], p.time, p.delay, p.ease);
     },
     nullptr, PropSpecial::kNone},
    {4, 1, false, kBusyDisp, nullptr, nullptr,
     [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.disp : 0; }, nullptr,
     nullptr, PropSpecial::kDisp},
    {5, 4, false, kMotionDispArea, nullptr, nullptr, nullptr, nullptr, nullptr,
     PropSpecial::kDispAreaCorners},
    {6, 2, true, kMotionRepPos,
     [](int o, int s, const PropValues& p) {
       ObjSetRepPos(o, s, p.slot, p.v[0], p.v[1], p.time, p.delay, p.ease);
     },
     [](int o, int s, const PropValues& p) { ObjAddRepPos(o, s, p.slot, p.v[0], p.v[1]); },
     [](const ObjectRecord* r, int slot, int* out) {
       const bool ok = r && SlotOk(slot);
       out[0] = ok ? r->params.repPosX[slot] : 0;
       out[1] = ok ? r->params.repPosY[slot] : 0;
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetRepPos(o, s, c, p.slot, p.v[0], p.v[1], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildAddRepPos(o, s, c, p.slot, p.v[0], p.v[1]);
     },
     PropSpecial::kNone},
    {7, 1, true, kMotionRepPos,
     [](int o, int s, const PropValues& p) {
       ObjSetRepPosX(o, s, p.slot, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, const PropValues& p) { ObjAddRepPosX(o, s, p.slot, p.v[0]); },
     [](const ObjectRecord* r, int slot, int* out) {
       out[0] = r && SlotOk(slot) ? r->params.repPosX[slot] : 0;
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetRepPosX(o, s, c, p.slot, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddRepPosX(o, s, c, p.slot, p.v[0]); },
     PropSpecial::kNone},
    {8, 1, true, kMotionRepPos,
     [](int o, int s, const PropValues& p) {
       ObjSetRepPosY(o, s, p.slot, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, const PropValues& p) { ObjAddRepPosY(o, s, p.slot, p.v[0]); },
     [](const ObjectRecord* r, int slot, int* out) {
       out[0] = r && SlotOk(slot) ? r->params.repPosY[slot] : 0;
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetRepPosY(o, s, c, p.slot, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddRepPosY(o, s, c, p.slot, p.v[0]); },
     PropSpecial::kNone},
    {9, 1, false, kMotionMono,
     [](int o, int s, const PropValues& p) { ObjSetMono(o, s, p.v[0], p.time, p.delay, p.ease); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.mono : 0; },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetMono(o, s, c, p.v[0], p.time, p.delay, p.ease);
     },
     nullptr, PropSpecial::kNone},
    {30, 1, false, -1, [](int o, int s, const PropValues& p) { ObjSetScrollRateY(o, s, p.v[0]); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.scrollRateY : 0; },
     [](int o, int s, int c, const PropValues& p) { ObjChildSetScrollRateY(o, s, c, p.v[0]); },
     nullptr, PropSpecial::kNone},
    // The weather parameters all at once; their commands are not built yet.
    {31, 0, false, -1, nullptr, nullptr, nullptr, nullptr, nullptr, PropSpecial::kSkip},
    {32, 1, false, -1, [](int o, int s, const PropValues& p) { ObjSetOrder(o, s, p.v[0]); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.order : 0; },
     [](int o, int s, int c, const PropValues& p) { ObjChildSetOrder(o, s, c, p.v[0]); }, nullptr,
     PropSpecial::kNone},
    {33, 1, false, -1, [](int o, int s, const PropValues& p) { ObjSetQView(o, s, p.v[0]); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.qView : 0; },
     [](int o, int s, int c, const PropValues& p) { ObjChildSetQView(o, s, c, p.v[0]); }, nullptr,
     PropSpecial::kNone},
    {34, 4, false, kMotionDispArea, nullptr, nullptr, nullptr, nullptr, nullptr,
     PropSpecial::kDispAreaSize},
    {35, 4, false, kMotionDispArea, nullptr, nullptr, nullptr, nullptr, nullptr,
     PropSpecial::kDispAreaCorners},
    {36, 1, false, kMotionHeight,
     [](int o, int s, const PropValues& p) { ObjSetHeight(o, s, p.v[0], p.time, p.delay, p.ease); },
     [](int o, int s, const PropValues& p) { ObjAddHeight(o, s, p.v[0]); },
     [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.height : 0; },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetHeight(o, s, c, p.v[0], p.time, p.delay, p.ease);
     },
     [](int o, int s, int c, const PropValues& p) { ObjChildAddHeight(o, s, c, p.v[0]); },
     PropSpecial::kNone},
    {37, 1, false, -1, [](int o, int s, const PropValues& p) { ObjSetNumber(o, s, p.v[0]); },
     nullptr,
     [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->numberFormat.numValue : 0; },
     [](int o, int s, int c, const PropValues& p) { ObjChildSetNumber(o, s, c, p.v[0]); }, nullptr,
     PropSpecial::kNone},
    {38, 5, false, -1,
     [](int o, int s, const PropValues& p) {
       ObjSetNumberStyle(o, s, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4]);
     },
     nullptr,
     [](const ObjectRecord* r, int, int* out) {
       const ObjNumberFormat none{};
       const ObjNumberFormat& f = r ? r->numberFormat : none;
       out[0] = f.numWidth;
       out[1] = f.numZeroPad;
       out[2] = f.numSignMode;
       out[3] = f.numSignAdjacent;
       out[4] = f.numSpacing;
     },
     [](int o, int s, int c, const PropValues& p) {
       ObjChildSetNumberStyle(o, s, c, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4]);
     },
     nullptr, PropSpecial::kNone},
    {39, 1, false, -1, [](int o, int s, const PropValues& p) { ObjSetPatNo(o, s, p.v[0]); },
     nullptr, [](const ObjectRecord* r, int, int* out) { out[0] = r ? r->params.patNo : -1; },
     [](int o, int s, int c, const PropValues& p) { ObjChildSetPatNo(o, s, c, p.v[0]); }, nullptr,
     PropSpecial::kNone},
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

// A signature of integers and then variables, built without allocating.
class Signature {
 public:
  Signature(int integers, int variables = 0) {
    for (int i = 0; i < integers && n_ < kMax; ++i) text_[n_++] = '$';
    for (int i = 0; i < variables && n_ < kMax; ++i) text_[n_++] = '%';
    text_[n_] = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  static constexpr int kMax = 31;
  char text_[kMax + 1];
  int n_ = 0;
};

// Set or add: the addressing, the slot, k values and, with timing, time, delay and easing.
void RunSet(const PropChannel& c, bool child, bool range, bool add, bool timed, int side,
            SceneRecord& rec) {
  const int lead = LeadCount(child, range);
  ReadObjCmdParams(rec, Signature(lead + (c.slot ? 1 : 0) + c.k + (timed ? 3 : 0)).c_str());
  PropValues p;
  int at = lead;
  if (c.slot) p.slot = Param(at++);
  for (int i = 0; i < c.k; ++i) p.v[i] = Param(at++);
  if (timed) {
    p.time = Param(at);
    p.delay = Param(at + 1);
    p.ease = Param(at + 2);
  }
  const PropTargets t = ReadTargets(child, range, side);
  ForEachTarget(t, [&](int n) {
    if (child) {
      (add ? c.childAdd : c.childSet)(t.parent, side, n, p);
    } else {
      (add ? c.add : c.set)(n, side, p);
    }
  });
}

// Get: one value into the result register, several into "%" variables in order.
void RunGet(const PropChannel& c, bool child, int side, SceneRecord& rec) {
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead + (c.slot ? 1 : 0), c.k >= 2 ? c.k : 0).c_str());
  const int slot = c.slot ? Param(lead) : 0;
  const ObjectRecord* record =
      child ? ChildRecordOrReport(Param(0), side, Param(1)) : GetObjRecord(Param(0), side);
  int out[5] = {};
  c.read(record, slot, out);
  if (c.k < 2) {
    SetStoreRegister(out[0]);
    return;
  }
  const int first = lead + (c.slot ? 1 : 0);
  for (int i = 0; i < c.k; ++i) {
    WriteIntVar(LiveLocalVars(), out[i], CommandParams[first + i].index,
                CommandParams[first + i].bank);
  }
}

// Variants 3 to 6 with the channel's busy code; the slot is the sub-index.
void RunBusy(const PropChannel& c, int variant, bool child, PropForm form, int side,
             SceneRecord& rec) {
  const bool all = form == PropForm::kGet;
  const bool range = form == PropForm::kRange;
  const int lead = all ? (child ? 1 : 0) : LeadCount(child, range);
  const int count = lead + (c.slot ? 1 : 0) + (variant == 6 ? 1 : 0);
  ReadObjCmdParams(rec, Signature(count).c_str());
  const int sub = c.slot ? Param(lead) : 0;
  const int speed = variant == 6 ? Param(count - 1) : 0;
  const int code = c.busyCode;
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

void SetDispByOverload(int side, SceneRecord& rec, bool child, bool range);
void SetDispAreaByOverload(int side, SceneRecord& rec, bool child, bool range, int sizeForm);
void GetDispArea(int side, SceneRecord& rec, bool child, int sizeForm);

// One channel by the scheme: the module's form, then the variant.
void RunPropChannel(const PropChannel& c, int variant, bool child, int side, SceneRecord& rec) {
  const PropForm form = FormOfModule(CommandHeader.module);
  const bool plain = c.busyCode < 0;
  const bool addForm = form == PropForm::kAdd || form == PropForm::kAddRange;
  if (form == PropForm::kNone || c.special == PropSpecial::kSkip || (addForm && c.add == nullptr)) {
    SkipObjCmdParams(rec);
    return;
  }
  if (addForm) {
    RunSet(c, child, form == PropForm::kAddRange, true, false, side, rec);
    return;
  }
  if (!plain && variant >= 3 && variant <= 6) {
    RunBusy(c, variant, child, form, side, rec);
    return;
  }
  if (!plain && variant > 6) {
    SkipObjCmdParams(rec);
    return;
  }
  const bool range = form == PropForm::kRange;
  const int sizeForm = c.special == PropSpecial::kDispAreaSize ? 1 : 0;
  if (form == PropForm::kGet) {
    if (c.special == PropSpecial::kDispAreaCorners || c.special == PropSpecial::kDispAreaSize) {
      GetDispArea(side, rec, child, sizeForm);
    } else {
      RunGet(c, child, side, rec);
    }
    return;
  }
  switch (c.special) {
    case PropSpecial::kDisp:
      SetDispByOverload(side, rec, child, range);
      return;
    case PropSpecial::kDispAreaCorners:
    case PropSpecial::kDispAreaSize:
      SetDispAreaByOverload(side, rec, child, range, sizeForm);
      return;
    default:
      break;
  }
  // A timed set takes overload 0 (at once) or 1 (with time, delay and easing); a plain one
  // reads its one list whatever the overload.
  const int overload = CommandHeader.overload;
  if (!plain && overload > 1) {
    SkipObjCmdParams(rec);
    return;
  }
  RunSet(c, child, range, false, !plain && overload == 1, side, rec);
}

// A group of channels: its own channels by the table, the channels it does not serve raise the
// unhandled flag.
void RunPropGroup(int variant, int ch, int side, bool child, SceneRecord& rec) {
  const PropChannel* c = FindPropChannel(ch);
  if (c == nullptr || (child && ch == 31)) {
    UnhandledCommandFlag = 1;
    return;
  }
  RunPropChannel(*c, variant, child, side, rec);
}

// A group whose channels are not built yet: the channels it does not serve raise the unhandled
// flag, the others step over their parameters.
void SkipUnbuiltPropGroup(int ch, bool child, SceneRecord& rec) {
  const bool unserved = (ch >= 75 && ch <= 79) || (ch >= 103 && ch <= 109) ||
                        (ch >= 223 && ch <= 229) || (child && (ch == 56 || ch == 57));
  if (unserved) {
    UnhandledCommandFlag = 1;
    return;
  }
  SkipObjCmdParams(rec);
}

using PropGroupHandler = void (*)(int variant, int ch, int side, SceneRecord& rec);

// Stand-in: the groups of channels 10 to 29, 40 to 79, 100 to 109 and 200 to 229
void SkipUnbuiltObjPropGroup(int, int ch, int, SceneRecord& rec) {
  SkipUnbuiltPropGroup(ch, false, rec);
}
// Stand-in: the groups of channels 10 to 29, 40 to 79, 100 to 109 and 200 to 229
void SkipUnbuiltChildPropGroup(int, int ch, int, SceneRecord& rec) {
  SkipUnbuiltPropGroup(ch, true, rec);
}

// The handler of a channel's group; null for a channel no group serves.
PropGroupHandler FindPropGroup(int ch, bool child) {
  const bool served = (ch >= 0 && ch <= 68) || (ch >= 70 && ch <= 79) || (ch >= 100 && ch <= 109) ||
                      (ch >= 200 && ch <= 229);
  if (!served || (child && ch == 59)) return nullptr;
  if (ch <= 9) return child ? ExecObjChildPropCmd0 : ExecObjPropCmd0;
  if (ch >= 30 && ch <= 39) return child ? ExecObjChildPropCmd30 : ExecObjPropCmd30;
  return child ? SkipUnbuiltChildPropGroup : SkipUnbuiltObjPropGroup;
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
    values[8] *= 10;
    values[10] *= 10;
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

constexpr int kDispAreaNone = -1;

void SetDispAreaByOverload(int side, SceneRecord& rec, bool child, bool range, int sizeForm) {
  static constexpr int kCounts[] = {0, 4, 3, 7};
  const int overload = CommandHeader.overload;
  if (overload > 3) {
    SkipObjCmdParams(rec);
    return;
  }
  const int lead = LeadCount(child, range);
  ReadObjCmdParams(rec, Signature(lead + kCounts[overload]).c_str());
  int r[4] = {kDispAreaNone, kDispAreaNone, kDispAreaNone, kDispAreaNone};
  const bool given = overload == 1 || overload == 3;
  if (given) {
    for (int i = 0; i < 4; ++i) r[i] = Param(lead + i);
    if (sizeForm != 0) {
      r[2] = r[2] > 0 ? r[0] + r[2] - 1 : r[0] - 1;
      r[3] = r[3] > 0 ? r[1] + r[3] - 1 : r[1] - 1;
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
      ObjChildSetDispArea(t.parent, side, n, r[0], r[1], r[2], r[3], time, delay, ease);
    } else {
      ObjSetDispArea(n, side, r[0], r[1], r[2], r[3], time, delay, ease);
    }
  });
}

void GetDispArea(int side, SceneRecord& rec, bool child, int sizeForm) {
  const int lead = LeadCount(child, false);
  ReadObjCmdParams(rec, Signature(lead, 4).c_str());
  const ObjectRecord* record =
      child ? ChildRecordOrReport(Param(0), side, Param(1)) : GetObjRecord(Param(0), side);
  int r[4] = {kDispAreaNone, kDispAreaNone, kDispAreaNone, kDispAreaNone};
  if (record != nullptr) {
    for (int i = 0; i < 4; ++i) r[i] = record->params.dispArea[i];
  }
  if (sizeForm != 0) {
    r[2] = r[2] >= r[0] ? r[2] - r[0] + 1 : r[2] - r[0] - 1;
    r[3] = r[3] >= r[1] ? r[3] - r[1] + 1 : r[3] - r[1] - 1;
  }
  for (int i = 0; i < 4; ++i) {
    WriteIntVar(LiveLocalVars(), r[i], CommandParams[lead + i].index, CommandParams[lead + i].bank);
  }
}

}  // namespace

void ExecObjPropCmd(InterpContext&, SceneRecord& rec, int side) {
  RunPropCommand(rec, side, false);
}
void ExecObjChildPropCmd(InterpContext&, SceneRecord& rec, int side) {
  RunPropCommand(rec, side, true);
}

void ExecObjPropCmd0(int variant, int ch, int side, SceneRecord& rec) {
  RunPropGroup(variant, ch, side, false, rec);
}
void ExecObjPropCmd30(int variant, int ch, int side, SceneRecord& rec) {
  RunPropGroup(variant, ch, side, false, rec);
}
void ExecObjChildPropCmd0(int variant, int ch, int side, SceneRecord& rec) {
  RunPropGroup(variant, ch, side, true, rec);
}
void ExecObjChildPropCmd30(int variant, int ch, int side, SceneRecord& rec) {
  RunPropGroup(variant, ch, side, true, rec);
}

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

void ExecObjSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm) {
  SetDispAreaByOverload(side, rec, false, false, sizeForm);
}
void ExecObjSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm) {
  SetDispAreaByOverload(side, rec, false, true, sizeForm);
}
void ExecObjGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm) {
  GetDispArea(side, rec, false, sizeForm);
}
void ExecObjChildSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm) {
  SetDispAreaByOverload(side, rec, true, false, sizeForm);
}
void ExecObjChildSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm) {
  SetDispAreaByOverload(side, rec, true, true, sizeForm);
}
void ExecObjChildGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm) {
  GetDispArea(side, rec, true, sizeForm);
}

}  // namespace sf
