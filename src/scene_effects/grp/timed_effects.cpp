#include "scene_effects/grp/timed_effects.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/waits/effect_waits.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {

GrpStretchMoveStateRecord GrpStretchMoveState;
GrpFadeStateRecord GrpFadeState;
GrpFadeStateRecord GrpFlashState;
GrpFlashRepeatStateRecord GrpFlashRepeatState;
GrpScrollStateRecord GrpScrollState;
GrpShiftStateRecord GrpShiftState;
GrpShiftStateRecord GrpSlideState;
GrpShakeStateRecord GrpShakeState;

namespace {

constexpr int kSavedBank = 16;
constexpr int kFlashTime = 100;

std::int32_t NonNegative(int value) { return std::max(value, 0); }

// A coordinate taken within the int range.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void OrderRect(EffectRect& r) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
}

// The whole of bank 0, or of the screen while bank 0 holds nothing.
EffectRect WholeScreenBank() {
  EffectRect r{};
  GrpRectOfBank(kBankScreen, r.x1, r.y1, r.x2, r.y2);
  return r;
}

// A rectangle partly outside bank 0 keeps its part inside, so that the picture saved from it
// goes back to the same place; one wholly outside stays as it is and draws nothing.
void ClipToScreenBank(EffectRect& r) {
  const EffectRect bank = WholeScreenBank();
  if (r.x2 < bank.x1 || r.x1 > bank.x2 || r.y2 < bank.y1 || r.y1 > bank.y2) return;
  r.x1 = std::max(r.x1, bank.x1);
  r.y1 = std::max(r.y1, bank.y1);
  r.x2 = std::min(r.x2, bank.x2);
  r.y2 = std::min(r.y2, bank.y2);
}

EffectRect ReadRect(GrpValueCursor& v) {
  EffectRect r{};
  v.Rect(r.x1, r.y1, r.x2, r.y2);
  return r;
}

// The rectangle of a fade or flash: given and ordered, or the whole screen bank; then clipped.
EffectRect EffectArea(GrpValueCursor& v, bool given) {
  EffectRect r = given ? ReadRect(v) : WholeScreenBank();
  OrderRect(r);
  ClipToScreenBank(r);
  return r;
}

struct Colour {
  int red, green, blue;
};
Colour ReadColour(GrpValueCursor& v) {
  Colour c{};
  c.red = v.Next();
  c.green = v.Next();
  c.blue = v.Next();
  return c;
}
// A colour of the "#COLOR_TABLE." entries; numbers past either end take the end's entry.
Colour TableColour(int number) {
  const ColorTableEntry& e = Gameexe.tables.colorTable[std::clamp(number, 0, kColorTableSize - 1)];
  return {e.component[0], e.component[1], e.component[2]};
}

void FillScreenRect(const EffectRect& r, const Colour& c) {
  GrpFill(-1, r.x1, r.y1, r.x2, r.y2, kBankScreen, 0, 0, 0, 0, 1, c.red, c.green, c.blue, 255, 8);
}

void SaveScreenRect(const EffectRect& r) {
  BankCutRect(kBankScreen, r.x1, r.y1, r.x2, r.y2, kSavedBank);
}

// An overload outside 0..last would read nothing and run its parameters as scene text.
bool ListedOverload(SceneRecord& rec, int last) {
  const int overload = CommandHeader.overload;
  if (overload >= 0 && overload <= last) return true;
  SkipGrpCommandParams(rec);
  return false;
}

// The effects that move a picture of the scene's banks hold the scenario until they end.
void EnterEffectState(int state) { SetProcState2(0, 0, state); }

// The entry of an effect whose final picture is a copy of the source part into bank 0 at (x, y).
GrpStackEntry FinalCopyEntry(int sourceBank, const EffectRect& source, int x, int y) {
  GrpStackEntry e = GrpStackEntryFor(CommandHeader.opcode);
  e.srcBank = sourceBank;
  e.srcX1 = source.x1;
  e.srcY1 = source.y1;
  e.srcX2 = source.x2;
  e.srcY2 = source.y2;
  e.dstBank = kBankScreen;
  e.dstX = x;
  e.dstY = y;
  return e;
}

void ShiftOrSlide(SceneRecord& rec, bool shift) {
  ReadGrpValueParams(rec, 11);
  GrpValueCursor v;
  GrpShiftStateRecord s{};
  s.src = ReadRect(v);
  s.newBank = v.Next();
  s.dst = ReadRect(v);
  s.direction = v.Next();
  s.duration = NonNegative(v.Next());
  if (!GrpIsUserBank(s.newBank)) return;
  OrderRect(s.src);
  OrderRect(s.dst);
  s.dstBank = kBankScreen;
  s.oldBank = -1;
  if (shift) {
    // The old picture is saved from the bank's edge, so a rectangle that begins before it
    // begins there too.
    if (s.dst.x2 >= 0) s.dst.x1 = std::max(s.dst.x1, 0);
    if (s.dst.y2 >= 0) s.dst.y1 = std::max(s.dst.y1, 0);
    SaveScreenRect(s.dst);
    s.oldBank = kSavedBank;
  }
  s.startTime = AnimClock;
  const ShiftFrame last = ShiftFrameAt(s, static_cast<std::uint32_t>(s.duration));
  GrpStackEntry e = FinalCopyEntry(s.newBank, last.part, last.partX, last.partY);
  e.rect2X1 = s.dst.x1;
  e.rect2Y1 = s.dst.y1;
  e.rect2X2 = s.dst.x2;
  e.rect2Y2 = s.dst.y2;
  e.angle = s.direction;
  (shift ? GrpShiftState : GrpSlideState) = s;
  EnterEffectState(shift ? kProcGrpShift : kProcGrpSlide);
  GrpStackPush(e);
}

}  // namespace

void ExecGrpStretchMoveCmd(InterpContext&, SceneRecord& rec) {
  ReadGrpValueParams(rec, 14);
  GrpValueCursor v;
  GrpStretchMoveStateRecord s{};
  s.srcStart = ReadRect(v);
  s.srcEnd = ReadRect(v);
  s.srcBank = v.Next();
  s.dstStart = s.dstEnd = ReadRect(v);
  s.duration = NonNegative(v.Next());
  if (!GrpIsUserBank(s.srcBank)) return;
  s.dstBank = kBankScreen;
  s.startTime = AnimClock;
  GrpStretchMoveState = s;
  EnterEffectState(kProcGrpStretchMove);
  // The replay stretches the end rectangle once.
  GrpStackEntry e = FinalCopyEntry(s.srcBank, s.srcEnd, s.dstEnd.x1, s.dstEnd.y1);
  e.dstX2 = s.dstEnd.x2;
  e.dstY2 = s.dstEnd.y2;
  GrpStackPush(e);
}

void ExecGrpFadeCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 7)) return;
  const int overload = CommandHeader.overload;
  const bool rect = overload >= 4, rgb = overload / 2 % 2 == 1, timed = overload % 2 == 1;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + (rgb ? 3 : 1) + (timed ? 1 : 0));
  GrpValueCursor v;
  const EffectRect r = EffectArea(v, rect);
  const Colour c = rgb ? ReadColour(v) : TableColour(v.Next());
  const int time = timed ? NonNegative(v.Next()) : 0;
  if (time > 0) {
    SaveScreenRect(r);
    GrpFadeState = {AnimClock, time, r, kBankScreen, kSavedBank, c.red, c.green, c.blue};
    EnterEffectState(kProcGrpFade);
  } else {
    FillScreenRect(r, c);
  }
  GrpStackEntry e = GrpStackEntryFor(CommandHeader.opcode);
  e.dstBank = kBankScreen;
  e.dstX = r.x1;
  e.dstY = r.y1;
  e.dstX2 = r.x2;
  e.dstY2 = r.y2;
  e.colourR = c.red;
  e.colourG = c.green;
  e.colourB = c.blue;
  e.kind = 1;
  GrpStackPush(e);
}

void ExecGrpFlashCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 3)) return;
  const int overload = CommandHeader.overload;
  const bool rect = overload >= 2, timed = overload % 2 == 1;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + 3 + (timed ? 1 : 0));
  GrpValueCursor v;
  const EffectRect r = EffectArea(v, rect);
  const Colour c = ReadColour(v);
  const int time = timed ? NonNegative(v.Next()) : kFlashTime;
  SaveScreenRect(r);
  FillScreenRect(r, c);
  GrpFlashState = {AnimClock, time, r, kBankScreen, kSavedBank, c.red, c.green, c.blue};
  EnterEffectState(kProcGrpFlushOld);
}

void ExecGrpFlashRepeatCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 3)) return;
  const int overload = CommandHeader.overload;
  const bool rect = overload >= 2, timed = overload % 2 == 1;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + 4 + (timed ? 1 : 0));
  GrpValueCursor v;
  const EffectRect r = EffectArea(v, rect);
  const Colour c = ReadColour(v);
  const int count = v.Next();
  const int interval = timed ? NonNegative(v.Next()) : kFlashTime;
  SaveScreenRect(r);
  FillScreenRect(r, c);
  GrpFlashRepeatState = {AnimClock, interval, r,      kBankScreen,        kSavedBank,
                         c.red,     c.green,  c.blue, std::max(count, 1), kGrpBlinkRestore};
  EnterEffectState(kProcGrpBlinkOld);
}

void ExecGrpScrollCmd(InterpContext&, SceneRecord& rec) {
  ReadGrpValueParams(rec, 10);
  GrpValueCursor v;
  const int startX = v.Next(), startY = v.Next(), endX = v.Next(), endY = v.Next();
  GrpScrollStateRecord s{};
  s.srcBank = v.Next();
  EffectRect dst = ReadRect(v);
  s.duration = NonNegative(v.Next());
  if (!GrpIsUserBank(s.srcBank)) return;
  OrderRect(dst);
  const std::int64_t w = std::int64_t{dst.x2} - dst.x1, h = std::int64_t{dst.y2} - dst.y1;
  s.srcStart = {startX, startY, Clamped(startX + w), Clamped(startY + h)};
  s.srcEnd = {endX, endY, Clamped(endX + w), Clamped(endY + h)};
  s.dstStartX = s.dstEndX = dst.x1;
  s.dstStartY = s.dstEndY = dst.y1;
  s.dstBank = kBankScreen;
  s.startTime = AnimClock;
  GrpScrollState = s;
  EnterEffectState(kProcGrpScroll);
  GrpStackPush(FinalCopyEntry(s.srcBank, s.srcEnd, dst.x1, dst.y1));
}

void ExecGrpShiftCmd(InterpContext&, SceneRecord& rec) { ShiftOrSlide(rec, true); }

void ExecGrpSlideCmd(InterpContext&, SceneRecord& rec) { ShiftOrSlide(rec, false); }

}  // namespace sf
