// BGCHR, BGCHRDC and BGCHRKEEP: a background (an image file, another bank or the GRPKEEP copy)
// and up to 20 character images composed in bank 1 and shown with one transition. The scene is
// recorded as the command's own entry, one PDTEXPANDCHR per character and a closing BOXCOPY, so
// that a replay rebuilds banks 1 and 0 without knowing the command.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

// Timed opcodes sit ten above their untimed forms, so a timed 65 is recorded in its stack entry as
// 55.
constexpr int kTimedOffset = 10;
constexpr int kItemMax = 20;
constexpr int kPdtExpandChr = 71;
constexpr int kBoxCopy = 100;
// The names the entries keep: at most 35 bytes and the NUL.
constexpr int kEntryNameSize = 36;
constexpr char kChrNameTag[] = "chr_name";

enum class BgChrKind { kBgChr, kDc, kKeep };

// 5, 7 and 8 in the last digit: BGCHR, BGCHRDC, BGCHRKEEP; 65..68 and 85..88 carry a time.
BgChrKind KindOf(int base) {
  // Digits other than 5 and 7 all fall to kKeep, so this relies on being given only opcodes of
  // this family.
  return base % 10 == 5 ? BgChrKind::kBgChr : base % 10 == 7 ? BgChrKind::kDc : BgChrKind::kKeep;
}
// An even tens digit means timed: 65 / 10 = 6 is timed, 75 / 10 = 7 is not.
bool IsTimed(int base) { return (base / 10) % 2 == 0; }

// The character forms 0..4.
constexpr std::array<const char*, 5> kItemSignatures = {"S", "S$", "S$$", "S$$$$$$", "S$$$$$$$"};

int ScreenW() { return Gameexe.early.screenWidth; }
int ScreenH() { return Gameexe.early.screenHeight; }

// Where a character lands and how strongly, by its form.
struct ChrPlacement {
  // The source rectangle in bank 28, the destination in bank 1, and the item's own alpha before
  // the command's alpha is applied.
  int x1, y1, x2, y2, dx, dy, alpha;
};

// The name must already be free of its tone curve suffix; only form 0 uses it, to take the
// rectangle from the image file itself. Forms 1 and 2 take a numbered effect entry, forms 3 and 4
// carry their own coordinates.
ChrPlacement PlacementOf(const CommandItem& item, const char* bareName) {
  const CommandParam* v = item.params;
  ChrPlacement p{};
  p.alpha = 255;
  switch (item.kind) {
    case 0:
      GrpRectOfImageFile(bareName, p.x1, p.y1, p.x2, p.y2, &p.dx, &p.dy);
      break;
    case 1:
    case 2: {
      WipeEffectEntry entry;
      GetWipeEffectEntry(v[1].value, &entry);
      p = {entry.rect[0],  entry.rect[1],  entry.rect[2], entry.rect[3],
           entry.delta[0], entry.delta[1], entry.alpha};
      // Form 2 is form 1 with the entry's alpha replaced by the item's last number.
      if (item.kind == 2) p.alpha = v[2].value;
      break;
    }
    default:
      p = {v[1].value, v[2].value, v[3].value, v[4].value, v[5].value, v[6].value, 255};
      GrpRectFromSize(p.x1, p.y1, p.x2, p.y2);
      if (item.kind == 4) p.alpha = v[7].value;
      break;
  }
  return p;
}

// The background of bank 1 and what its entry records.
struct Background {
  GrpStackEntry entry;
  // Non-zero only when a file was loaded opaquely and covers the whole screen; it decides whether
  // the stack is re-initialised and the name remembered.
  int newBackground = 0;
  char upperName[kEntryNameSize] = {};
};

void PrepareBgChr(const char* given, const WipeEffectEntry& r, Background* bg) {
  char name[kEntryNameSize];
  StrCopy(name, given, sizeof name);
  int tone = -1;
  bool load = false;
  if (std::strcmp(name, "???") == 0 && LiveStateBlock.lastBgName[0] != '\0') {
    StrCopy(name, LiveStateBlock.lastBgName, sizeof name);
    tone = LiveStateBlock.lastBgTone;
    bg->entry.repeatFlag = 1;
    load = true;
  } else if (name[0] != '?' && name[0] != '\0') {
    SplitToneCurveSuffix(name, &tone, kToneCurveBackground, -1);
    load = true;
  }
  bg->entry.tone = tone;
  StrCopy(bg->entry.text1, name, kEntryNameSize);
  if (!load) return;
  // Only 1 to 254 counts as translucent; 0 and 255 both load the image opaquely.
  if (r.alpha < 1 || r.alpha > 254) {
    BankLoadImage(kBankScreenCopy, name, tone);
    bg->entry.wholeFlag = 1;
    bg->newBackground = GrpCoversWholeScreen(r.rect[0], r.rect[1], r.rect[2], r.rect[3], r.alpha,
                                             r.delta[0], r.delta[1]);
  } else {
    // A translucent background is blended over what the screen shows.
    BankCopy(kBankScreen, kBankScreenCopy);
    BankLoadImageRect(name, kBankScreenCopy, 0, 0, ScreenW() - 1, ScreenH() - 1, 0, 0, r.alpha, 0,
                      tone);
  }
  std::memcpy(bg->upperName, name, sizeof name);
  StrChangeCase(bg->upperName, true);
}

// Draws the characters into bank 1 and notes their PDTEXPANDCHR entries. A "?" item repeats the
// latest character that named a file, from bank 28 as it was loaded; before one it is dropped.
void DrawCharacters(std::span<const CommandItem> items, int commandAlpha,
                    std::vector<GrpStackEntry>* entries) {
  // Holds the latest name as given, suffix included, so that a repeat splits it again and gets the
  // same tone. The block is owned here and freed at the next name or after the loop.
  MemBlock previous;
  for (const CommandItem& item : items) {
    if (item.kind < 0 || item.kind >= static_cast<int>(kItemSignatures.size())) continue;
    const char* given = item.params[0].Text();
    const bool repeat = given[0] == '?';
    if (repeat && previous.data == nullptr) continue;
    if (!repeat) {
      if (previous.handle != 0) MemFree(previous);
      previous = MemBlock{};
      const int size = static_cast<int>(std::strlen(given)) + 1;
      MemAlloc(previous, size, kChrNameTag);
      // The block stays empty after a failed allocation, so "?" items that follow are dropped too.
      if (previous.data == nullptr) continue;
      std::memcpy(previous.data, given, static_cast<size_t>(size));
    }
    char name[kPathSize];
    StrCopy(name, previous.As<const char>(), sizeof name);
    int tone = -1;
    SplitToneCurveSuffix(name, &tone, kToneCurveForeground, -1);
    // Placement comes from the item itself, so a repeat can put the same image elsewhere with
    // another alpha.
    ChrPlacement p = PlacementOf(item, name);
    if (p.alpha < 1 || p.alpha > 255) p.alpha = 255;
    // Scales the item's alpha by the command's, rounding down: 128 under a command alpha of 200
    // gives 25600 / 255 = 100. The entry below records this result, so a replay needs no second
    // scaling.
    p.alpha = p.alpha * commandAlpha / 255;
    if (!repeat) {
      BankFree(kBankCutScratch);
      BankLoadImage(kBankCutScratch, name, tone);
    }
    GrpCopy(p.x1, p.y1, p.x2, p.y2, kBankCutScratch, p.dx, p.dy, kBankScreenCopy, -1, 0, 8, 0, 0, 0,
            1, 0, 0, 0, 0, p.alpha);
    GrpStackEntry e = GrpStackEntryFor(kPdtExpandChr);
    StrCopy(e.text1, name, kEntryNameSize);
    e.srcX1 = p.x1;
    e.srcY1 = p.y1;
    e.srcX2 = p.x2;
    e.srcY2 = p.y2;
    e.dstBank = kBankScreenCopy;
    e.dstX = p.dx;
    e.dstY = p.dy;
    e.alpha = p.alpha;
    e.tone = tone;
    // Collected rather than pushed, because the stack may still be re-initialised and the
    // command's own entry has to come first.
    entries->push_back(e);
  }
  BankFree(kBankCutScratch);
  if (previous.handle != 0) MemFree(previous);
}

}  // namespace

// Composes everything in bank 1 first, then starts the transition to bank 0, and records the
// entries last.
void ExecGrpBgChrCmd(InterpContext&, SceneRecord& rec) {
  const int overload = CommandHeader.overload;
  int opcode = CommandHeader.opcode;
  // Opcodes from 1000 up behave as their base, but the recorded opcode keeps the 1000: 1065 is
  // stored as 1055.
  const int base = opcode >= 1000 ? opcode - 1000 : opcode;
  const bool timed = IsTimed(base);
  const BgChrKind kind = KindOf(base);
  if (overload < 0 || overload > 4) {
    SkipGrpCommandParams(rec);
    return;
  }
  // The leading parameter is a file name for BGCHR, a bank number for BGCHRDC and absent for
  // BGCHRKEEP, which is why the effect parameters start at index 0 or 1 below.
  const char* head = kind == BgChrKind::kBgChr ? "S" : kind == BgChrKind::kDc ? "$" : "";
  char signature[24];
  GrpEffectSignature(head, overload, timed, signature);
  const int count = CommandHeader.argCount;
  if (count != 0) std::strcat(signature, "@");
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  std::array<CommandItem, kItemMax> items;
  if (count != 0) ReadCommandItems(items, at, count, kItemSignatures);
  // The cursor is handed back only after the item list, so that the scene continues behind the
  // whole command.
  rec.cur = at.pos;
  if (timed) opcode -= kTimedOffset;

  WipeEffectEntry r;
  GrpBuildEffect(kind == BgChrKind::kKeep ? 0 : 1, overload, timed, &r);
  Background bg{GrpStackEntryFor(opcode)};
  GrpStackEntry& own = bg.entry;
  own.tone = -1;
  switch (kind) {
    case BgChrKind::kBgChr:
      PrepareBgChr(CommandParams[0].Text(), r, &bg);
      own.srcBank = kBankScreenCopy;
      break;
    case BgChrKind::kDc:
      // A bank the table does not have is ignored by the copy: bank 1 keeps what it holds.
      own.srcBank = CommandParams[0].value;
      // Bank 1 as its own source needs no copy.
      if (own.srcBank != kBankScreenCopy) BankCopy(own.srcBank, kBankScreenCopy);
      break;
    case BgChrKind::kKeep:
      // Gives the keep bank a screen-sized image when it has none, so that the copy has a source.
      if (ImageBank[kBankGrpKeep].block.data == nullptr) {
        BankEnsureSize(kBankGrpKeep, ScreenW(), ScreenH());
      }
      own.srcBank = kBankGrpKeep;
      BankCopy(kBankGrpKeep, kBankScreenCopy);
      break;
  }
  const int covers = GrpCoversWholeScreen(r.rect[0], r.rect[1], r.rect[2], r.rect[3], r.alpha,
                                          r.delta[0], r.delta[1]);
  std::vector<GrpStackEntry> chrEntries;
  // The count comes from the scene, so it is clamped to keep the span within the 20 items.
  DrawCharacters(std::span<const CommandItem>(items.data(), std::clamp(count, 0, kItemMax)),
                 r.alpha, &chrEntries);
  // The items' texts are read while drawing, so they are released only now.
  FreeCommandItems(items);

  SerialPdtNoteScreenChange(covers);
  // Has to precede the pushes below, so that this command's entries go onto the re-initialised
  // stack.
  if (bg.newBackground != 0) GrpStackInit(1);
  WipeStart(r.rect[0], r.rect[1], r.rect[2], r.rect[3], r.delta[0], r.delta[1], kBankScreenCopy,
            kBankScreen, r.time, r.displayNo, r.effect[0], r.effect[1], r.effect[2], r.effect[3],
            r.effect[4], r.effect[5], r.last, 0, 0, 1);
  if (bg.newBackground != 0) {
    std::memcpy(LiveStateBlock.lastBgName, bg.upperName, kGrpBgNameSize);
    LiveStateBlock.lastBgTone = own.tone;
  }
  own.srcX1 = r.rect[0];
  own.srcY1 = r.rect[1];
  own.srcX2 = r.rect[2];
  own.srcY2 = r.rect[3];
  own.dstBank = kBankScreen;
  own.dstX = r.delta[0];
  own.dstY = r.delta[1];
  own.alpha = r.alpha;
  GrpStackPush(own);
  for (const GrpStackEntry& e : chrEntries) GrpStackPush(e);
  // Keeps the command's rectangle and destination but reads bank 1, whatever the background's
  // source was. Alpha is 255 because the character entries already carry the command's alpha.
  GrpStackEntry boxCopy = own;
  boxCopy.opcode = kBoxCopy;
  boxCopy.srcBank = kBankScreenCopy;
  boxCopy.alpha = 255;
  GrpStackPush(boxCopy);
}

}  // namespace sf
