/*
 * Decides which tone curve an image name asks for. SplitToneCurveSuffix looks for a question mark;
 * when there is one, the text after it is parsed and the name is cut in the caller's buffer,
 * otherwise the curve comes from the assignments in LiveStateBlock. An option replaces the
 * assignment even when its text is empty and gives -1.
 */
#include "interpreter/system_commands/tone_curve_option.h"

#include <algorithm>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

namespace {

constexpr int32_t kToneCurveMax = 999;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The scenario's assignment of a kind, -1 when it is not set.
int32_t AssignedCurve(int kind, int object) {
  const SaveStateBlock& b = LiveStateBlock;
  // Each slot holds a set flag, then the curve, so a cleared flag hides whatever curve is still
  // stored.
  auto global = [&](int slot) {
    return b.toneCurveAssign[slot][0] != 0 ? b.toneCurveAssign[slot][1] : -1;
  };
  switch (kind) {
    case kToneCurveBackground:
      return global(0);
    case kToneCurveForeground:
      return global(1);
    case kToneCurveExpand:
      return global(2);
    case kToneCurveFace:
      return global(3);
    case kToneCurveObject: {
      // The clamp keeps object inside the block's arrays whatever count is configured.
      const int count = std::clamp(Gameexe.tables.objectMax, 0, kObjectCount);
      if (object >= 0 && object < count && b.objToneCurveSet[object] != 0) {
        return b.objToneCurve[object];
      }
      return global(4);
    }
    default:
      return -1;
  }
}

}  // namespace

void ParseToneCurveOption(const char* text, int32_t* value) {
  if (text == nullptr || text[0] == '\0') {
    *value = -1;
    return;
  }
  int32_t number = -1;
  int32_t flags = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    // The second byte of a pair can equal M or R and would set a flag if read alone.
    if (IsStrLeadByte(*p)) {
      p += StrCharBytes(reinterpret_cast<const char*>(p));
    } else if (IsDigit(*p) || (*p == '-' && IsDigit(p[1]))) {
      const bool negative = *p == '-';
      if (negative) ++p;
      // A run too long for the curves saturates; it only has to stay outside the curves.
      int32_t run = 0;
      // Capping at 1000 after each digit also keeps run * 10 from overflowing.
      for (; IsDigit(*p); ++p) run = std::min(run * 10 + (*p - '0'), kToneCurveMax + 1);
      number = negative ? -run : run;
    } else {
      if (*p == 'M' || *p == 'm') flags |= kToneCurveMFlag;
      if (*p == 'R' || *p == 'r') flags |= kToneCurveRFlag;
      ++p;
    }
  }
  // For example, "m5" gives 5 + 65536 = 65541, while "R" leaves -1 and gives 1000 + 131072 =
  // 132072.
  if (number < -1 || number > kToneCurveMax) number = -1;
  *value = flags == 0 ? number : (number == -1 ? kToneCurveFlagsOnly : number) + flags;
}

char* FindToneCurveOption(char* name) {
  if (name == nullptr) return nullptr;
  for (char* p = name; *p != '\0';) {
    if (IsStrLeadByte(static_cast<unsigned char>(*p))) {
      p += StrCharBytes(p);
    } else if (*p == '?') {
      return p;
    } else {
      ++p;
    }
  }
  return nullptr;
}

void SplitToneCurveSuffix(char* name, int32_t* value, int kind, int object) {
  char* option = FindToneCurveOption(name);
  if (option != nullptr) {
    ParseToneCurveOption(option + 1, value);
    *option = '\0';
    return;
  }
  *value = AssignedCurve(kind, object);
}

}  // namespace sf
