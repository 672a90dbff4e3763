// WAIP, BG, CHR and GRP: bank 1 is prepared from a bank or an image file and handed to a screen
// transition, which leaves the picture in bank 0 at its end.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/sjis_string.h"
#include "config/gameexe_choices.h"
#include "graphics/bank_images.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "objects/obj_wipe.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/grp/screen_commands.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

constexpr int kTimedOffset = 10;
constexpr int kUserBankLast = 15;

enum class DisplayKind { kWaip, kBg, kChr, kGrp };

// Kind and time form of an opcode the dispatch gave this group (52..56, 62..66, 72..76, 82..86
// and their size forms).
DisplayKind KindOf(int base) { return static_cast<DisplayKind>(std::min(base % 10 - 2, 3)); }
bool IsTimed(int base) { return (base / 10) % 2 == 0; }

bool UserBank(int bank) { return bank >= 0 && bank <= kUserBankLast; }

// Parameter i of the running command.
int Value(int i) { return CommandParams[i].value; }

// What the transition shows: a rectangle of a bank placed at dx, dy.
struct Shown {
  int bank = kBankScreenCopy;
  int x1, y1, x2, y2;
};

// The rectangle as it lands in bank 1 at dx, dy, for a picture composed over a copy of the screen.
void Place(const WipeEffectEntry& r, Shown* shown) {
  shown->x1 = r.delta[0];
  shown->y1 = r.delta[1];
  shown->x2 = r.delta[0] + std::abs(r.rect[2] - r.rect[0]);
  shown->y2 = r.delta[1] + std::abs(r.rect[3] - r.rect[1]);
}

// The shown background is compared by its upper-cased name and tone curve; a capture, a window
// hide, a running serial animation or an object the transition would change make it new.
bool RepeatsShownBg(const char* upperName, int tone, int level) {
  return std::strcmp(GrpShownBgName, upperName) == 0 && GrpShownBgTone == tone &&
         ScreenSavePointBlocked() == 0 && ScreenWindowHideFlag() == 0 && SerialPdtAnyLive() == 0 &&
         CheckObjWipeChange(level) == 0;
}

}  // namespace

void GrpBuildEffect(int first, int overload, bool timed, WipeEffectEntry* r) {
  auto alphaOf = [](int alpha) { return alpha >= 1 && alpha <= 254 ? alpha : 255; };
  auto rectFrom = [r](int at) {
    const auto bounded = [](int v) { return std::clamp(v, -kWipeCoordLimit, kWipeCoordLimit); };
    int x1 = bounded(Value(at)), y1 = bounded(Value(at + 1));
    int x2 = bounded(Value(at + 2)), y2 = bounded(Value(at + 3));
    GrpRectFromSize(x1, y1, x2, y2);
    r->rect[0] = x1;
    r->rect[1] = y1;
    r->rect[2] = x2;
    r->rect[3] = y2;
    r->delta[0] = bounded(Value(at + 4));
    r->delta[1] = bounded(Value(at + 5));
  };
  if (overload == 4) {
    *r = WipeEffectEntry{};
    rectFrom(first);
    r->time = std::max(Value(first + 6), 0);
    r->displayNo = Value(first + 7);
    for (int i = 0; i < 6; ++i) r->effect[i] = Value(first + 8 + i);
    r->alpha = alphaOf(Value(first + 14));
    r->last = Value(first + 15);
    return;
  }
  GetWipeEffectEntry(Value(first), r);
  int next = first + 1;
  if (timed) {
    if (Value(next) >= 0) r->time = Value(next);
    ++next;
  }
  if (overload >= 2) {
    rectFrom(next);
    next += 6;
  }
  if (overload == 1 || overload == 3) r->alpha = alphaOf(Value(next));
}

void GrpEffectSignature(const char* head, int overload, bool timed, char (&out)[24]) {
  static constexpr const char* kTails[] = {"", "$", "$$$$$$", "$$$$$$$"};
  StrCopy(out, head, sizeof out);
  if (overload == 4) {
    std::strcat(out, "$$$$$$$$$$$$$$$$");
    return;
  }
  std::strcat(out, timed ? "$$" : "$");
  std::strcat(out, kTails[overload]);
}

void ExecGrpDisplayCmd(InterpContext&, SceneRecord& rec) {
  const int overload = CommandHeader.overload;
  int opcode = CommandHeader.opcode;
  const int size = opcode >= 1000 ? 1000 : 0;
  const bool timed = IsTimed(opcode - size);
  const DisplayKind kind = KindOf(opcode - size);
  if (overload < 0 || overload > 4) {
    // An overload without parameters of its own would run on an all-zero set: nothing to show.
    SkipGrpCommandParams(rec);
    return;
  }
  char signature[24];
  GrpEffectSignature(kind == DisplayKind::kWaip ? "$" : "S", overload, timed, signature);
  ReadGrpCommandParams(rec, signature);
  if (timed) opcode -= kTimedOffset;

  WipeEffectEntry r;
  GrpBuildEffect(1, overload, timed, &r);
  GrpStackEntry entry = GrpStackEntryFor(opcode);
  entry.tone = -1;
  entry.rect2X1 = r.rect[0];
  entry.rect2Y1 = r.rect[1];
  entry.rect2X2 = r.rect[2];
  entry.rect2Y2 = r.rect[3];
  Shown shown{kBankScreenCopy, r.rect[0], r.rect[1], r.rect[2], r.rect[3]};
  int covers = 0;
  bool rememberBg = false;
  char name[kGrpFileNameSize] = {};

  if (kind == DisplayKind::kWaip) {
    const int source = Value(0);
    entry.waipBank = source;
    // A bank past the user banks would be read outside the bank table.
    if (!UserBank(source)) return;
    if (r.alpha < 1 || r.alpha > 254 || source == kBankScreenCopy) {
      shown.bank = source;
      entry.wholeFlag = 1;
      r.alpha = 255;
      covers =
          GrpCoversWholeScreen(shown.x1, shown.y1, shown.x2, shown.y2, 255, r.delta[0], r.delta[1]);
    } else {
      BankCopy(kBankScreen, kBankScreenCopy);
      GrpCopy(r.rect[0], r.rect[1], r.rect[2], r.rect[3], source, r.delta[0], r.delta[1],
              kBankScreenCopy, -1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, r.alpha);
      Place(r, &shown);
    }
  } else {
    StrCopy(name, CommandParams[0].Text(), kGrpFileNameSize);
    int tone = -1;
    bool load = name[0] != '\0';
    if (name[0] == '?') {
      load = false;
      if (kind != DisplayKind::kChr && std::strcmp(name, "???") == 0 &&
          LiveStateBlock.lastBgName[0] != '\0') {
        StrCopy(name, LiveStateBlock.lastBgName, kGrpFileNameSize);
        tone = LiveStateBlock.lastBgTone;
        entry.repeatFlag = 1;
        load = true;
      }
    } else if (load) {
      SplitToneCurveSuffix(
          name, &tone, kind == DisplayKind::kChr ? kToneCurveForeground : kToneCurveBackground, -1);
    }
    entry.tone = tone;
    if (load && kind != DisplayKind::kChr &&
        GrpCoversWholeScreen(r.rect[0], r.rect[1], r.rect[2], r.rect[3], r.alpha, r.delta[0],
                             r.delta[1]) != 0) {
      BankLoadImage(kBankScreenCopy, name, tone);
      entry.wholeFlag = 1;
      rememberBg = kind == DisplayKind::kBg;
    } else if (load) {
      BankCopy(kBankScreen, kBankScreenCopy);
      BankLoadImageRect(name, kBankScreenCopy, r.rect[0], r.rect[1], r.rect[2], r.rect[3],
                        r.delta[0], r.delta[1], r.alpha, kind == DisplayKind::kChr ? 1 : 0, tone);
      Place(r, &shown);
    }
    if (kind != DisplayKind::kChr) {
      covers = GrpCoversWholeScreen(shown.x1, shown.y1, shown.x2, shown.y2, r.alpha, r.delta[0],
                                    r.delta[1]);
    }
  }
  if (!UserBank(shown.bank)) return;
  SerialPdtNoteScreenChange(covers);
  char upperName[kGrpFileNameSize];
  std::memcpy(upperName, name, sizeof upperName);
  StrChangeCase(upperName, true);
  if (rememberBg) {
    if (RepeatsShownBg(upperName, entry.tone, r.last)) GrpTransitionSkipFlag = 1;
    GrpStackInit(1);
  }
  WipeStart(shown.x1, shown.y1, shown.x2, shown.y2, r.delta[0], r.delta[1], shown.bank, kBankScreen,
            r.time, r.displayNo, r.effect[0], r.effect[1], r.effect[2], r.effect[3], r.effect[4],
            r.effect[5], r.last, 0, 0, 1);
  entry.srcBank = shown.bank;
  entry.srcX1 = shown.x1;
  entry.srcY1 = shown.y1;
  entry.srcX2 = shown.x2;
  entry.srcY2 = shown.y2;
  entry.dstBank = kBankScreen;
  entry.dstX = r.delta[0];
  entry.dstY = r.delta[1];
  entry.alpha = r.alpha;
  std::memcpy(entry.text1, name, sizeof name);
  GrpStackPush(entry);
  if (rememberBg) {
    std::memcpy(GrpShownBgName, upperName, kGrpBgNameSize);
    GrpShownBgTone = entry.tone;
    std::memcpy(LiveStateBlock.lastBgName, upperName, kGrpBgNameSize);
    LiveStateBlock.lastBgTone = entry.tone;
  }
}

}  // namespace sf
