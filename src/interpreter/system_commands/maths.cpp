// The maths commands of module 1:4: random numbers, integer maths, the sine table, distance and
// bearing, bits of variables (1000 to 1017), and the time tables and keyframes that give a value
// at a time from a list of timed segments (800 to 811). Results go to the StoreRegister; the
// arithmetic is 32-bit with wrap-around, and no command divides by zero.
#include "base/maths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

namespace {

enum MathsOpcode : int {
  kRandom = 1000,
  kPercent = 1001,
  kAbs = 1002,
  kPower = 1003,
  kSin = 1004,
  kDistance = 1005,
  kBearing = 1006,
  kMin = 1007,
  kMax = 1008,
  kClamp = 1009,
  kCos = 1010,
  kSign = 1011,
  kSinScaled = 1012,
  kCosScaled = 1013,
  kLog2 = 1014,
  kBitSet = 1015,
  kBitClear = 1016,
  kBitTest = 1017,
};

enum TimedValueOpcode : int {
  kTimeTable = 800,
  kTimeTableRelative = 801,
  kKeyframes = 810,
  kKeyframesRelative = 811,
};

// 1.0 of the sine table.
constexpr std::int32_t kSineOne = 32640;
// The items of a time table or keyframe list that take part; later ones are read and ignored.
constexpr int kMaxTimedItems = 256;

std::int32_t Param(int n) { return CommandParams[n].value; }

// a / b truncating, with the two quotients that do not exist answered: by 0 gives 0, and the
// one that overflows wraps.
std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapSub(0, a);
  return a / b;
}

std::int32_t Abs(std::int32_t a) { return a < 0 ? WrapSub(0, a) : a; }

// a to the power n as repeated multiplication would give it modulo 2^32, by squaring, so that a
// huge n does not loop for ever.
std::int32_t Power(std::int32_t a, std::int32_t n) {
  if (n < 0) return 0;
  std::uint32_t result = 1;
  std::uint32_t base = static_cast<std::uint32_t>(a);
  for (auto e = static_cast<std::uint32_t>(n); e != 0; e >>= 1) {
    if ((e & 1) != 0) result *= base;
    base *= base;
  }
  return static_cast<std::int32_t>(result);
}

std::int32_t Random(int overload) {
  if (overload == 0) {
    const std::int32_t n = Param(0);
    if (n < 0) return 0;
    return static_cast<std::int32_t>(GetRandom(2) % (static_cast<std::uint32_t>(n) + 1));
  }
  const std::int32_t lo = std::min(Param(0), Param(1));
  const std::int32_t hi = std::max(Param(0), Param(1));
  const std::uint32_t span = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1;
  // The whole 32-bit range wraps the span to 0: every value is in it.
  const std::uint32_t offset = span == 0 ? GetRandom(2) : GetRandom(2) % span;
  return WrapAdd(lo, static_cast<std::int32_t>(offset));
}

// Straight along an axis the plain difference; otherwise each difference counts one more.
std::int32_t Distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const double dx = std::abs(static_cast<double>(x2) - x1);
  const double dy = std::abs(static_cast<double>(y2) - y1);
  if (x1 == x2) return static_cast<std::int32_t>(std::min(dy, 2147483647.0));
  if (y1 == y2) return static_cast<std::int32_t>(std::min(dx, 2147483647.0));
  const double d = std::sqrt((dx + 1) * (dx + 1) + (dy + 1) * (dy + 1));
  return static_cast<std::int32_t>(std::min(d, 2147483647.0));
}

// Degrees clockwise from up; the conversion uses 3.14 for pi, as the scenarios expect.
std::int32_t Bearing(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x1 == x2 && y1 == y2) return 0;
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y1) - y2;
  const double theta = dx == 0 ? std::copysign(std::acos(0.0), dy) : std::atan(dy / dx);
  const double degrees = theta * 180 / 3.14;
  return static_cast<std::int32_t>(dx >= 0 ? 90 - degrees : 270 - degrees);
}

// The sine or cosine scaled to n: the table value divided by 32640 / n, kept within [-n, n].
std::int32_t ScaledWave(std::int32_t wave, std::int32_t n) {
  if (n <= 0) return 0;
  const std::int32_t q = kSineOne / n;
  if (q > 0) wave /= q;
  return std::clamp(wave, -n, n);
}

std::int32_t Log2(std::int32_t a) {
  if (a <= 0) return -1;
  int log = 0;
  while ((a >>= 1) != 0) ++log;
  return log;
}

// Bit k (1..32) of a variable; a k outside leaves it alone.
void ChangeBit(int opcode) {
  const std::int32_t k = Param(1);
  const CommandParam& var = CommandParams[0];
  const bool inRange = k >= 1 && k <= 32;
  const std::uint32_t bit = inRange ? std::uint32_t{1} << (k - 1) : 0;
  const auto value = static_cast<std::uint32_t>(var.value);
  if (opcode == kBitTest) {
    SetStoreRegister(inRange && (value & bit) != 0 ? 1 : 0);
    return;
  }
  if (!inRange) return;
  const std::uint32_t changed = opcode == kBitSet ? value | bit : value & ~bit;
  WriteIntVar(LiveLocalVars(), static_cast<std::int32_t>(changed), var.index, var.bank);
}

// The opcodes whose second overload reads one more parameter.
bool TwoOverloads(int opcode) {
  return opcode == kRandom || opcode == kPower || opcode == kSin || opcode == kCos;
}

const char* MathsSignature(int opcode, int overload) {
  switch (opcode) {
    case kAbs:
    case kSign:
    case kLog2:
      return "$";
    case kDistance:
    case kBearing:
      return "$$$$";
    case kClamp:
      return "$$$";
    case kBitSet:
    case kBitClear:
    case kBitTest:
      return "%$";
    default:
      return TwoOverloads(opcode) && overload == 0 ? "$" : "$$";
  }
}

// The items of a time table or keyframe list, one after another between the list's brackets.
class TimedItems {
 public:
  explicit TimedItems(CodeCursor& at) : at_(at) {}

  // Steps over line markers and the item's opener; false at the bytecode's end.
  bool Open() {
    while (at_.Peek() == '\n') at_.pos += std::min<std::ptrdiff_t>(3, at_.end - at_.pos);
    if (at_.AtEnd()) return false;
    ++at_.pos;
    return true;
  }
  // The next byte of the item's head; -1 at the end.
  int Byte() {
    const int byte = at_.Peek();
    if (byte >= 0) ++at_.pos;
    return byte;
  }
  // The item's parameters into CommandParams; the separators after it are skipped.
  void Read(const char* signature) {
    FreeCommandParams(4, CommandParams);
    ReadMoreCommandParams({CommandParams, 4}, at_, signature);
  }
  // The list's closing byte.
  void Close() { ReadMoreCommandParams({}, at_, ""); }

 private:
  CodeCursor& at_;
};

// An AnimValue of the easing type from 0 to distance over duration ms, at elapsed.
std::int32_t EaseAt(std::int32_t easing, std::int32_t distance, std::int32_t duration,
                    std::int32_t elapsed) {
  std::int32_t type = easing == 1   ? kAnimQuarticAccelerate
                      : easing == 2 ? kAnimQuarticDecelerate
                                    : easing;
  const std::int32_t low = type & 0xFF;
  if (low == kAnimLoop || low == kAnimBackAndForth) type = kAnimLinear;
  AnimValue curve{};
  AnimValueSet(curve, 0, distance, kAnimOnWaitClock, duration, 0, type);
  return AnimValueEval(curve, static_cast<std::uint32_t>(elapsed));
}

}  // namespace

std::int32_t EvalTimeTable(SceneRecord& rec, bool relativeEnds) {
  ReadSysCmdParams(rec, "$$$@");
  const std::int32_t t = Param(0), base = Param(1);
  std::int32_t b = Param(2);
  bool previousDone = true;
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  TimedItems items(at);
  for (int i = 0; i < CommandHeader.argCount && items.Open(); ++i) {
    const int kind = items.Byte();
    items.Read(kind == 0 ? "$@" : kind == 1 ? "$$$@" : kind == 2 ? "$$$$@" : "@");
    if (i >= kMaxTimedItems) continue;
    if (kind == 0) {
      if (previousDone) b = Param(0);
      continue;
    }
    if (kind != 1 && kind != 2) continue;
    const std::int32_t start = Param(0), target = Param(2);
    const std::int32_t end = relativeEnds ? WrapAdd(start, Param(1)) : Param(1);
    const std::int32_t s = WrapAdd(start, base), e = WrapAdd(end, base);
    previousDone = false;
    if (s > e || t < s) continue;
    if (t >= e) {
      previousDone = true;
      b = target;
      continue;
    }
    const std::int32_t l = WrapSub(t, s), d = WrapSub(e, s);
    if (l <= 0 || d <= 0) continue;
    const std::int32_t moved = EaseAt(kind == 2 ? Param(3) : 0, Abs(WrapSub(target, b)), d, l);
    b = target < b ? WrapSub(b, moved) : WrapAdd(b, moved);
  }
  FreeCommandParams(4, CommandParams);
  items.Close();
  rec.cur = at.pos;
  return b;
}

namespace {

struct Keyframe {
  int kind;
  std::int32_t start, end;
  std::int32_t startValue, target;
  std::int32_t count, mode;
};

double RoundHalfAway(double v) { return std::round(v); }

std::int32_t ClampToInt(double v) {
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The movement of a segment at e ms into it (0 <= e before its end, as the caller chose it).
std::int32_t KeyframeOffset(const Keyframe& k, std::int32_t e) {
  const std::int32_t d = WrapSub(k.target, k.startValue);
  const std::int32_t span = WrapSub(k.end, k.start);
  switch (k.kind) {
    case '0': {
      if (k.mode == 0) return span <= 0 ? d : Div(WrapMul(e, d), span);
      if (d == 0) return 0;
      if (span <= 0 || e < 0 || e >= span) return d;
      const double dd = d, te = e, tt = span;
      if (k.mode == 1) {
        return ClampToInt(
            RoundHalfAway(dd * std::pow(te + tt, 4) / (15 * std::pow(tt, 4)) - dd / 15));
      }
      return ClampToInt(RoundHalfAway(dd - dd * std::pow(te - tt, 4) / std::pow(tt, 4)));
    }
    case '3':
    case '4': {
      const std::int32_t halves =
          k.kind == '3' ? 2 * std::max(k.count, 1) : 2 * std::max(k.count, 0) + 1;
      const std::int32_t p = std::max(Div(span, halves), 1);
      const std::int32_t q = e / p, r = e % p;
      const std::int32_t part = Div(WrapMul(r, d), p);
      return q % 2 == 0 ? part : WrapSub(d, part);
    }
    case '5': {
      const std::int32_t p = std::max(Div(span, std::max(k.count, 1)), 1);
      return Div(WrapMul(e % p, d), p);
    }
    case '6': {
      const std::int32_t p = std::max(Div(span, WrapMul(2, std::max(k.count, 1))), 1);
      const std::int32_t q = e / p, r = e % p;
      const double dd = d, pp = p;
      const double x = q % 2 == 0 ? r - pp : static_cast<double>(r);
      return ClampToInt(std::trunc(dd - dd * x * x / (pp * pp)));
    }
    default:  // "2" holds (its target is its start), "7" steps only at the end
      return 0;
  }
}

}  // namespace

std::int32_t EvalKeyframes(SceneRecord& rec, bool relativeEnds) {
  ReadSysCmdParams(rec, "$$$$@");
  const std::int32_t t = Param(0), base = Param(1), tstart = Param(2), vstart = Param(3);
  std::int32_t runningEnd = tstart, runningValue = vstart;
  Keyframe frames[kMaxTimedItems];
  int count = 0;
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  TimedItems items(at);
  for (int i = 0; i < CommandHeader.argCount && items.Open(); ++i) {
    const int kind = items.Byte();
    items.Byte();
    const int flag = items.Byte();
    const char* signature = "@";
    if (kind == '0') {
      signature = flag > 0 ? "$$$@" : "$$@";
    } else if (kind == '1' || kind == '2') {
      signature = "$@";
    } else if (kind >= '3' && kind <= '6') {
      signature = "$$$@";
    } else if (kind == '7') {
      signature = "$$@";
    }
    items.Read(signature);
    if (i >= kMaxTimedItems) continue;
    if (kind == '1') {
      runningValue = Param(0);
      continue;
    }
    Keyframe& k = frames[count++];
    const bool holds = kind == '2' || kind == '3' || kind == '6' || kind < '0' || kind > '7';
    k = {kind,
         runningEnd,
         relativeEnds ? WrapAdd(Param(0), runningEnd) : Param(0),
         runningValue,
         kind == '2' ? runningValue : Param(1),
         kind >= '3' && kind <= '6' ? Param(2) : 0,
         kind == '0' && flag > 0 ? Param(2) : 0};
    runningEnd = k.end;
    runningValue = holds ? k.startValue : k.target;
  }
  FreeCommandParams(4, CommandParams);
  items.Close();
  rec.cur = at.pos;

  if (count == 0) return runningValue;
  for (int i = 0; i < count; ++i) {
    frames[i].start = WrapAdd(frames[i].start, base);
    frames[i].end = WrapAdd(frames[i].end, base);
  }
  if (t < tstart) return vstart;
  if (t >= runningEnd) return runningValue;
  const Keyframe* chosen = &frames[0];
  for (int i = 0; i < count; ++i) {
    if (frames[i].end > t) {
      chosen = &frames[i];
      break;
    }
  }
  return WrapAdd(chosen->startValue, KeyframeOffset(*chosen, WrapSub(t, chosen->start)));
}

void ExecSysCmd800(InterpContext&, SceneRecord& rec, int) {
  switch (CommandHeader.opcode) {
    case kTimeTable:
    case kTimeTableRelative:
      SetStoreRegister(EvalTimeTable(rec, CommandHeader.opcode == kTimeTableRelative));
      break;
    case kKeyframes:
    case kKeyframesRelative:
      SetStoreRegister(EvalKeyframes(rec, CommandHeader.opcode == kKeyframesRelative));
      break;
    default:
      UnhandledCommandFlag = 1;
      break;
  }
}

void ExecSysCmd1000(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  if (opcode > kBitTest || (TwoOverloads(opcode) && overload != 0 && overload != 1)) {
    UnhandledCommandFlag = 1;
    return;
  }
  ReadSysCmdParams(rec, MathsSignature(opcode, overload));
  const std::int32_t a = Param(0), b = Param(1);
  switch (opcode) {
    case kRandom:
      SetStoreRegister(Random(overload));
      break;
    case kPercent:
      // a < b here, so b is above 0.
      SetStoreRegister(a < 0   ? 0
                       : a < b ? static_cast<std::int32_t>(std::int64_t{a} * 100 / b)
                               : 100);
      break;
    case kAbs:
      SetStoreRegister(Abs(a));
      break;
    case kPower:
      SetStoreRegister(overload == 0 ? WrapMul(a, a) : Power(a, b));
      break;
    case kSin:
    case kCos: {
      const std::int32_t wave = opcode == kSin ? SinDeg(a) : CosDeg(a);
      SetStoreRegister(overload == 1 && b > 0 ? wave / b : wave);
      break;
    }
    case kDistance:
      SetStoreRegister(Distance(a, b, Param(2), Param(3)));
      break;
    case kBearing:
      SetStoreRegister(Bearing(a, b, Param(2), Param(3)));
      break;
    case kMin:
      SetStoreRegister(std::min(a, b));
      break;
    case kMax:
      SetStoreRegister(std::max(a, b));
      break;
    case kClamp:
      SetStoreRegister(std::clamp(b, std::min(a, Param(2)), std::max(a, Param(2))));
      break;
    case kSign:
      SetStoreRegister(a > 0 ? 1 : a < 0 ? -1 : 0);
      break;
    case kSinScaled:
      SetStoreRegister(ScaledWave(SinDeg(a), b));
      break;
    case kCosScaled:
      SetStoreRegister(ScaledWave(CosDeg(a), b));
      break;
    case kLog2:
      SetStoreRegister(Log2(a));
      break;
    case kBitSet:
    case kBitClear:
    case kBitTest:
      ChangeBit(opcode);
      break;
    default:
      UnhandledCommandFlag = 1;
      break;
  }
}

}  // namespace sf
