// Command module 1:40: backgrounds shown through a transition (alone or with character objects),
// the hik animation's target step and its wait, slot 0's positions and timed scrolls, and the hik
// preload buffers.
#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_record.h"
#include "objects/obj_records.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {

namespace {

constexpr int kShownSlot = 0;
constexpr int kNextSlot = 1;
constexpr int kBackSide = 1;
constexpr int kFrontSide = 0;
constexpr int kChrEntryMax = 20;
constexpr int kChrPositionCount = 256;
constexpr int kChrPositionKeep = -1;
constexpr int kChrPositionCopyFront = -2;

int P(int n) { return CommandParams[n].value; }
const char* S(int n) { return CommandParams[n].Text(); }

void StoreIntoVar(int slot, int value) {
  WriteIntVar(LiveLocalVars(), value, CommandParams[slot].index, CommandParams[slot].bank);
}

// ---- Shows ----

// What a show command gives; omitted positions are 0, an omitted time keeps the entry's.
struct ShowParams {
  const char* name = nullptr;
  int effectNo = 0;
  int time = -1;
  int x = 0, y = 0, baseX = 0, baseY = 0;
};

// The parameters of 10, 11, 100 (timed false) and 20, 21, 101 (timed true) by overload 0..3.
ShowParams ReadShowParams(int overload, bool timed) {
  ShowParams p;
  int n = 0;
  if (overload >= 1) p.name = S(n++);
  p.effectNo = P(n++);
  if (timed) p.time = P(n++);
  if (overload >= 2) {
    p.x = P(n++);
    p.y = P(n++);
  }
  if (overload >= 3) {
    p.baseX = P(n++);
    p.baseY = P(n++);
  }
  return p;
}

// The repeat check and the forced show: 10, 20, 30 show unless it would change nothing; 11, 21,
// 31 show again whatever is shown; with character objects the objects change, so both are on.
struct ShowFlags {
  int checkSame, forceShow;
};
ShowFlags ShowFlagsOf(int opcode) {
  if (opcode == 100 || opcode == 101) return {1, 1};
  if (opcode == 11 || opcode == 21 || opcode == 31) return {0, 1};
  return {1, 0};
}

void ShowByEffectNo(const ShowParams& p, int opcode) {
  const ShowFlags f = ShowFlagsOf(opcode);
  HaikeiShowByEffectNo(p.effectNo, p.time, p.name, p.x, p.y, p.baseX, p.baseY, f.checkSame,
                       f.forceShow);
  HaikeiWindowCloseAfterShow();
}

bool Timed(int opcode) { return opcode == 20 || opcode == 21 || opcode == 101; }

void RunShow(int opcode) {
  ShowByEffectNo(ReadShowParams(CommandHeader.overload, Timed(opcode)), opcode);
}

// An overload the table does not list shows an empty background through entry 0.
void RunUnlistedShow(int opcode) { ShowByEffectNo(ShowParams{}, opcode); }

void RunShowWithEffect(int opcode) {
  WipeEffectEntry effect;
  GetWipeEffectEntry(0, &effect);
  effect.time = P(5);
  effect.displayNo = P(6);
  for (int i = 0; i < 6; ++i) effect.effect[i] = P(7 + i);
  effect.alpha = P(13);
  effect.last = P(14);
  const ShowFlags f = ShowFlagsOf(opcode);
  HaikeiShow(S(0), effect, P(1), P(2), P(3), P(4), f.checkSame, f.forceShow);
  HaikeiWindowCloseAfterShow();
}

// ---- Character objects ----

// The kinds of entry: 0 "S", 1 "$S", 2 "S$", 3 "$S$", 4 "S$$", 5 "$S$$".
constexpr std::array<const char*, 6> kChrSignatures = {"S", "$S", "S$", "$S$", "S$$", "$S$$"};

// Where an entry puts its object: a position table entry, x and y, or the front side's.
struct ChrEntry {
  int object = -1;
  const char* name = "";
  bool tablePosition = false;
  int position = kChrPositionKeep;  // a table entry, kChrPositionKeep or kChrPositionCopyFront
  bool xyGiven = false;
  int x = 0, y = 0;
};

ChrEntry EntryOf(const CommandItem& item, int index) {
  const CommandParam* v = item.params;
  const int next = Gameexe.tables.haikeiChrBufNo + index;
  const bool ownObject = item.kind == 1 || item.kind == 3 || item.kind == 5;
  ChrEntry e;
  if (item.kind < 0 || item.kind >= static_cast<int>(kChrSignatures.size())) return e;
  const int first = ownObject ? 1 : 0;
  e.object = ownObject ? v[0].value : next;
  e.name = v[first].Text();
  switch (item.kind) {
    case 0:
    case 1:
      e.position = 0;
      break;
    case 2:
    case 3:
      e.position = v[first + 1].value;
      break;
    default:
      e.xyGiven = true;
      e.x = v[first + 1].value;
      e.y = v[first + 2].value;
      break;
  }
  e.tablePosition = e.position >= 0 && e.position < kChrPositionCount;
  return e;
}

// The entry's object loaded onto the back side, shown at once there, placed and layered, so that
// the transition brings it onto the screen with the background.
void PrepareChrObject(const ChrEntry& e, int layer) {
  char name[kPathSize];
  StrCopy(name, e.name, kPathSize);
  int32_t tone = -1;
  SplitToneCurveSuffix(name, &tone, kToneCurveForeground, -1);
  if (tone == -1) SplitToneCurveSuffix(name, &tone, kToneCurveObject, e.object);
  LoadObjFile(e.object, kBackSide, kObjNone, name, tone, nullptr, nullptr, 0);
  if (e.position == kChrPositionCopyFront) CopyObj(e.object, e.object, kBackSide, kFrontSide, 1);
  if (e.object < 0 || e.object >= ObjCount()) return;
  ObjSetDisp(e.object, kBackSide, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (e.tablePosition) {
    const int(&at)[2] = Gameexe.tables.haikeiChrParam[e.position];
    ObjSetPos(e.object, kBackSide, at[0], at[1], 0, 0, 0);
  } else if (e.xyGiven) {
    ObjSetPos(e.object, kBackSide, e.x, e.y, 0, 0, 0);
  }
  ObjSetLayer(e.object, kBackSide, layer);
}

void RunShowWithChrs(int opcode, std::span<const CommandItem> items) {
  const ShowParams show = ReadShowParams(CommandHeader.overload, Timed(opcode));
  const int firstLayer = Gameexe.tables.haikeiChrLayer[0];
  const int layerStep = Gameexe.tables.haikeiChrLayer[1];
  for (size_t i = 0; i < items.size(); ++i) {
    const ChrEntry e = EntryOf(items[i], static_cast<int>(i));
    if (e.name[0] == '\0' || e.name[0] == '?') continue;
    PrepareChrObject(e, firstLayer + layerStep * static_cast<int>(i));
  }
  ShowByEffectNo(show, opcode);
}

// ---- Hik steps, positions and queries ----

void RunRaiseTargetStep(int) { HaikeiRaiseTargetStep(kShownSlot); }

void RunAnimWait(int) {
  const ProcParams cleared{};
  SetProcState(kProcHaikeiAnmWait, &cleared);
}

void RunAnimWaiting(int) { SetStoreRegister(HaikeiIsAnimWaiting(kShownSlot)); }

// Opcodes base (both into two variables), base + 1 (x) and base + 2 (y) of one getter.
struct HaikeiQuery {
  int base;
  void (*get)(int slot, int* x, int* y);
};
constexpr HaikeiQuery kQueries[] = {
    {1100, HaikeiGetPos},        {1130, HaikeiGetBase}, {1140, HaikeiGetOrigin},
    {1150, HaikeiGetOriginBase}, {1160, HaikeiGetSize},
};

void RunQuery(int opcode) {
  for (const HaikeiQuery& q : kQueries) {
    if (opcode < q.base || opcode > q.base + 2) continue;
    int x = 0, y = 0;
    q.get(kShownSlot, &x, &y);
    if (opcode == q.base) {
      StoreIntoVar(0, x);
      StoreIntoVar(1, y);
    } else {
      SetStoreRegister(opcode == q.base + 1 ? x : y);
    }
    return;
  }
}

// Every setter stops the timed scroll first: the position it sets would be overrun.
void RunSetter(int opcode) {
  HaikeiStopScroll(kShownSlot);
  switch (opcode) {
    case 1103:
      HaikeiSetPos(kShownSlot, P(0), P(1));
      break;
    case 1104:
      HaikeiSetPosX(kShownSlot, P(0));
      break;
    case 1105:
      HaikeiSetPosY(kShownSlot, P(0));
      break;
    case 1106:
      HaikeiAddPos(kShownSlot, P(0), P(1));
      break;
    case 1107:
      HaikeiAddPosX(kShownSlot, P(0));
      break;
    default:
      HaikeiAddPosY(kShownSlot, P(0));
      break;
  }
}

// ---- Preload buffers ----

void RunBufLoad(int) {
  char name[kPathSize];
  StrCopy(name, S(1), kPathSize);
  int32_t tone = -1;
  // Kind 0 has no assigned curve: a name without an option gives -1.
  SplitToneCurveSuffix(name, &tone, 0, -1);
  HaikeiBufLoad(P(0), name, tone);
}

void RunBufClear(int) { HaikeiBufClear(P(0)); }
void RunBufFreeAll(int) { HaikeiBufFreeAll(); }

// ---- Scrolls ----

// 3000..3002 (with wait), 3003..3005 (without) and 3006..3008 (for slot 1): x and y, x only,
// y only; overload 1 adds the type.
void RunScroll(int opcode) {
  const int which = (opcode - 3000) % 3;
  const bool xGiven = which != 2;
  const bool yGiven = which != 1;
  const int timeSlot = which == 0 ? 2 : 1;
  const int toX = xGiven ? P(0) : 0;
  const int toY = which == 0 ? P(1) : (yGiven ? P(0) : 0);
  const int type = CommandHeader.overload == 1 ? P(timeSlot + 1) : 0;
  if (opcode >= 3006) {
    HaikeiPrepareScroll(kNextSlot, P(timeSlot), toX, toY, xGiven ? 1 : 0, yGiven ? 1 : 0, type);
    return;
  }
  const bool wait = opcode <= 3002;
  HaikeiStartScroll(kShownSlot, P(timeSlot), toX, toY, xGiven ? 1 : 0, yGiven ? 1 : 0, type,
                    wait ? 1 : 0);
  if (wait) HaikeiWindowCloseAfterScroll();
}

void RunCarryScroll(int) { HaikeiCarryScroll(); }

void RunScrollWait(int) {
  const HaikeiSlotSettings& s = LiveStateBlock.haikeiSlotSettings[kShownSlot];
  if (s.inUse == 0 || s.scrollDuration == 0 || (s.scrollToX == s.x && s.scrollToY == s.y)) return;
  const ProcParams cleared{};
  PushCurrentProcState();
  SetProcState(kProcHikScroll, &cleared);
}

void RunIsScrolling(int) { SetStoreRegister(HaikeiIsScrolling(kShownSlot) != 0 ? 1 : 0); }
void RunStopScroll(int) { HaikeiStopScroll(kShownSlot); }

// ---- The table ----

// An opcode range, its parameters by overload 0..3 (null past the listed ones; all null: the
// command has no parameters) or the same for every overload, and what it does. A listed
// overload's parameters are read before run; an unlisted one's are stepped over by the header's
// argument count, then unlisted runs when there is one.
struct HaikeiOpcodeRow {
  int first, last;
  std::array<const char*, 4> signatures;
  bool anyOverload;
  bool chrItems;  // with an argument count above 0 the signature ends in "@" and items follow
  void (*run)(int opcode);
  void (*unlisted)(int opcode);
};

constexpr HaikeiOpcodeRow kHaikeiOpcodes[] = {
    {10, 11, {"$", "S$", "S$$$", "S$$$$$"}, false, false, RunShow, RunUnlistedShow},
    {20, 21, {"$$", "S$$", "S$$$$", "S$$$$$$"}, false, false, RunShow, RunUnlistedShow},
    {30, 31, {"S$$$$$$$$$$$$$$"}, true, false, RunShowWithEffect, nullptr},
    {100, 100, {"$", "S$", "S$$$", "S$$$$$"}, false, true, nullptr, RunUnlistedShow},
    {101, 101, {"$$", "S$$", "S$$$$", "S$$$$$$"}, false, true, nullptr, RunUnlistedShow},
    {1000, 1000, {}, true, false, RunRaiseTargetStep, nullptr},
    {1001, 1001, {}, true, false, RunAnimWait, nullptr},
    {1002, 1002, {}, true, false, RunAnimWaiting, nullptr},
    {1100, 1100, {"%%"}, true, false, RunQuery, nullptr},
    {1101, 1102, {}, true, false, RunQuery, nullptr},
    {1103, 1103, {"$$"}, true, false, RunSetter, nullptr},
    {1104, 1105, {"$"}, true, false, RunSetter, nullptr},
    {1106, 1106, {"$$"}, true, false, RunSetter, nullptr},
    {1107, 1108, {"$"}, true, false, RunSetter, nullptr},
    {1130, 1130, {"%%"}, true, false, RunQuery, nullptr},
    {1131, 1132, {}, true, false, RunQuery, nullptr},
    {1140, 1140, {"%%"}, true, false, RunQuery, nullptr},
    {1141, 1142, {}, true, false, RunQuery, nullptr},
    {1150, 1150, {"%%"}, true, false, RunQuery, nullptr},
    {1151, 1152, {}, true, false, RunQuery, nullptr},
    {1160, 1160, {"%%"}, true, false, RunQuery, nullptr},
    {1161, 1162, {}, true, false, RunQuery, nullptr},
    {2000, 2000, {"$S"}, true, false, RunBufLoad, nullptr},
    {2001, 2001, {"$"}, true, false, RunBufClear, nullptr},
    {2002, 2002, {}, true, false, RunBufFreeAll, nullptr},
    {3000, 3000, {"$$$", "$$$$"}, false, false, RunScroll, nullptr},
    {3001, 3002, {"$$", "$$$"}, false, false, RunScroll, nullptr},
    {3003, 3003, {"$$$", "$$$$"}, false, false, RunScroll, nullptr},
    {3004, 3005, {"$$", "$$$"}, false, false, RunScroll, nullptr},
    {3006, 3006, {"$$$", "$$$$"}, false, false, RunScroll, nullptr},
    {3007, 3008, {"$$", "$$$"}, false, false, RunScroll, nullptr},
    {3009, 3009, {}, true, false, RunCarryScroll, nullptr},
    {3100, 3100, {}, true, false, RunScrollWait, nullptr},
    {3101, 3101, {}, true, false, RunIsScrolling, nullptr},
    {3102, 3102, {}, true, false, RunStopScroll, nullptr},
};

const HaikeiOpcodeRow* FindHaikeiOpcode(int opcode) {
  for (const HaikeiOpcodeRow& row : kHaikeiOpcodes) {
    if (opcode >= row.first && opcode <= row.last) return &row;
  }
  return nullptr;
}

// The background parameters with "@", then the entries (those past the 20th dropped), and the
// show with the objects.
void ExecShowWithChrs(SceneRecord& rec, int opcode, const char* signature) {
  char withItems[16];
  std::snprintf(withItems, sizeof withItems, "%s@", signature);
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, withItems);
  std::array<CommandItem, kChrEntryMax> items;
  const int count = CommandHeader.argCount;
  ReadCommandItems(items, at, count, kChrSignatures);
  rec.cur = at.pos;
  RunShowWithChrs(opcode, std::span<const CommandItem>(
                              items.data(), static_cast<size_t>(std::min(count, kChrEntryMax))));
  FreeCommandItems(items);
}

}  // namespace

void ExecHaikeiCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const HaikeiOpcodeRow* row = FindHaikeiOpcode(opcode);
  if (row == nullptr) {
    UnhandledCommandFlag = 1;
    return;
  }
  const int overload = CommandHeader.overload;
  const char* signature =
      row->anyOverload ? row->signatures[0]
                       : (overload >= 0 && overload < 4 ? row->signatures[overload] : nullptr);
  const bool listed = row->anyOverload || signature != nullptr;
  if (!listed) {
    SkipGrpCommandParams(rec);
    if (row->unlisted != nullptr) row->unlisted(opcode);
    return;
  }
  if (row->chrItems && CommandHeader.argCount > 0) {
    ExecShowWithChrs(rec, opcode, signature);
    return;
  }
  if (signature != nullptr) {
    ReadGrpCommandParams(rec, signature);
  } else {
    SkipGrpCommandParams(rec);
  }
  if (row->run != nullptr) {
    row->run(opcode);
  } else {
    RunShowWithChrs(opcode, {});
  }
}

}  // namespace sf
