/*
 * Keeps the graphics commands that built the current picture as a bounded list of entries and runs
 * them again to rebuild it. Commands are added and removed by the push, pop and truncate calls,
 * which first forget the shown background and bring the count and keep mark into range. Replay
 * walks the entries from oldest to newest, looks up each opcode's form in a table and calls the
 * drawing hooks with the entry's fields. The keep mark remembers a place in the list together with
 * a copy of the screen, so later entries can be dropped again. The list can also be set aside and
 * put back as a whole, and searched for the thumbnail of its first file-loading entry.
 */
#include "graphics/grp_stack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/clip_geometry.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "graphics/screen_state.h"

namespace sf {

// With null entries or a count of 0 there is no table, and GrpStackFindThumbnail answers null.
// Each record is kThumbnailEntrySize bytes: the image name in the first kThumbnailNameSize, the
// thumbnail text in the rest.
ThumbnailTableView ThumbnailTable = {nullptr, 0};

namespace {

// The stack set aside over an EX call.
struct GrpStackCopy {
  GrpStackEntry entries[kGrpStackSize];
  std::int32_t count;
  std::int32_t keepMark;
};
// Holds one level only: a second GrpStackSave before the restore replaces what the first one set
// aside.
GrpStackCopy ExCallCopy;

// Neutral defaults for the layers above, which start-up installs: until then there is no shown
// background to forget and no graphics-stack window to refresh or ask about.
void None() {}
// As the default of stackWindowOpen this answer keeps ShowRow and GrpStackPop from calling the row
// hooks.
int Zero() { return 0; }
// The mask slots' loads and copies and the frame animations' replay belong to the scene effects;
// before start-up installs them there is nothing to load, copy or replay (neutral defaults).
void NoMaskLoad(const char*, int) {}
void NoMaskCopy(int, int) {}
void NoSerialReplay(const char*, int, int, int, int, int, int, int, int, int, int) {}
// The graphics-stack window's rows belong to the debugger's window; with no window installed
// there is no row to write or blank (neutral defaults).
void NoRow(const GrpStackEntry&, int) {}
void NoRowIndex(int) {}

// The initialisers are matched by position, so their order must follow the members of
// GrpStackHooks. Neighbours of one signature, such as the two NoRowIndex entries, could be swapped
// without a compile error.
constexpr GrpStackHooks kDefaultGrpStackHooks = {BankCopy,
                                                 GrpBankAlloc,
                                                 GrpBankFree,
                                                 GrpBankBank,
                                                 GrpDrawText,
                                                 GrpFill,
                                                 GrpPixelPut,
                                                 GrpPixelSet,
                                                 BankLoadImage,
                                                 BankLoadImageRect,
                                                 GrpCopy,
                                                 GrpRotateCopy,
                                                 GrpFilter,
                                                 GrpExchange,
                                                 GrpStretch,
                                                 GrpDrawNumber,
                                                 GrpCopyColorKey,
                                                 GrpCopyAndOr,
                                                 NoMaskLoad,
                                                 NoMaskCopy,
                                                 NoSerialReplay,
                                                 None,
                                                 Zero,
                                                 NoRow,
                                                 NoRowIndex,
                                                 NoRowIndex,
                                                 None};

// "GRPｽﾀｯｸ 初期化"
const char kInitNote[] = "GRP\xBD\xC0\xAF\xB8 \x8F\x89\x8A\xFA\x89\xBB";
// "未処理のグラフィックコマンドです。"
const char kUnknownOpcodeText[] =
    "\x96\xA2\x8F\x88\x97\x9D\x82\xCC\x83\x4F\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4E\x83\x52"
    "\x83\x7D\x83\x93\x83\x68\x82\xC5\x82\xB7\x81\x42";
const char kUnknownOpcodeCaption[] = "GRPSTACK";
constexpr int kGrpKeepOpcode = 10;

// A loaded stack may hold anything: the count and the mark are kept inside the stack.
void ClampCountAndMark() {
  // The count is clamped first because it is the mark's upper limit. A count of 500 becomes
  // kGrpStackSize, and a mark of 500 then follows it down; -1 stays as "no mark".
  GrpStackCount = std::clamp(GrpStackCount, 0, kGrpStackSize);
  GrpKeepMark = std::clamp(GrpKeepMark, -1, GrpStackCount);
}

// Clears the two text fields only; the opcode and the numbers of the entry keep their old values.
void ClearTexts(GrpStackEntry& e) {
  std::memset(e.text1, 0, kGrpFileNameSize);
  std::memset(e.text2, 0, kGrpFileNameSize);
}

// Each stack change makes the next background command draw, even a repeat of the one shown.
void BeginChange() {
  GrpStackEngine.clearShownBackground();
  // After this the count is between 0 and kGrpStackSize, which the callers rely on when they use
  // it as an index.
  ClampCountAndMark();
}

// Takes the index of an entry that is already written; the push calls use it before raising the
// count, while the count is still that index.
void ShowRow(int row) {
  if (GrpStackEngine.stackWindowOpen() != 0) {
    GrpStackEngine.setStackRow(GrpStackEntries[row], row);
  }
}

// A text field read within its own bytes, whatever a save holds there.
struct FieldText {
  char text[kGrpTextSize + 1];
  // The array reference accepts only a field of exactly kGrpTextSize bytes. The extra byte ends
  // the string even when the field is full and has no terminator of its own.
  explicit FieldText(const char (&field)[kGrpTextSize]) {
    std::memcpy(text, field, kGrpTextSize);
    text[kGrpTextSize] = '\0';
  }
};

// How an entry is replayed; the rows of kReplayRows give each opcode its form.
enum class ReplayForm {
  kNop,
  kKeep,
  kBankAlloc,
  kBankFree,
  kBankBank,
  kMaskLoad,
  kMaskCopy,
  kText,
  kFill,
  kPixelPut,
  kPixelSet,
  kLoad,     // the whole file into the bank, or a rectangle of it (copy type 0)
  kLoadChr,  // a rectangle of the file with copy type 1
  kWaip,
  kBgGrp,
  kChr,
  kBgChr,
  kBgChrDc,
  kBgChrKeep,
  kCopy,
  kRotate,
  kFilter,
  kExchange,
  kStretch,
  kFade,
  kScroll,
  kShift,
  kNumber,
  kColorKey,
  kAndOr,
  kSerial,
};

// Opcodes from first to last; the RECT forms (opcode + 1000) are listed where they exist. What
// a command records is what its row's replay reads.
struct ReplayRow {
  int first, last;
  ReplayForm form;
};
// Both ends of a row are included and no two rows overlap, so their order does not matter. An
// opcode between rows is unknown: 102 replays as a copy, 103 has no row.
constexpr ReplayRow kReplayRows[] = {
    {0, 0, ReplayForm::kNop},           {kGrpKeepOpcode, kGrpKeepOpcode, ReplayForm::kKeep},
    {15, 15, ReplayForm::kBankAlloc},   {16, 16, ReplayForm::kBankFree},
    {17, 17, ReplayForm::kBankBank},    {20, 20, ReplayForm::kMaskLoad},
    {21, 21, ReplayForm::kMaskCopy},    {30, 30, ReplayForm::kText},
    {31, 31, ReplayForm::kFill},        {34, 34, ReplayForm::kPixelPut},
    {35, 35, ReplayForm::kPixelSet},    {50, 50, ReplayForm::kLoad},
    {70, 70, ReplayForm::kLoad},        {1050, 1050, ReplayForm::kLoad},
    {51, 51, ReplayForm::kLoadChr},     {71, 71, ReplayForm::kLoadChr},
    {1051, 1051, ReplayForm::kLoadChr}, {52, 52, ReplayForm::kWaip},
    {72, 72, ReplayForm::kWaip},        {1052, 1052, ReplayForm::kWaip},
    {53, 53, ReplayForm::kBgGrp},       {56, 56, ReplayForm::kBgGrp},
    {73, 73, ReplayForm::kBgGrp},       {76, 76, ReplayForm::kBgGrp},
    {1053, 1053, ReplayForm::kBgGrp},   {1056, 1056, ReplayForm::kBgGrp},
    {54, 54, ReplayForm::kChr},         {74, 74, ReplayForm::kChr},
    {1054, 1054, ReplayForm::kChr},     {55, 55, ReplayForm::kBgChr},
    {75, 75, ReplayForm::kBgChr},       {1055, 1055, ReplayForm::kBgChr},
    {57, 57, ReplayForm::kBgChrDc},     {77, 77, ReplayForm::kBgChrDc},
    {1057, 1057, ReplayForm::kBgChrDc}, {58, 58, ReplayForm::kBgChrKeep},
    {78, 78, ReplayForm::kBgChrKeep},   {1058, 1058, ReplayForm::kBgChrKeep},
    {100, 102, ReplayForm::kCopy},      {120, 121, ReplayForm::kCopy},
    {140, 141, ReplayForm::kCopy},      {600, 601, ReplayForm::kCopy},
    {620, 621, ReplayForm::kCopy},      {640, 641, ReplayForm::kCopy},
    {700, 701, ReplayForm::kCopy},      {720, 721, ReplayForm::kCopy},
    {740, 741, ReplayForm::kCopy},      {1100, 1102, ReplayForm::kCopy},
    {1120, 1121, ReplayForm::kCopy},    {1140, 1141, ReplayForm::kCopy},
    {1600, 1601, ReplayForm::kCopy},    {1620, 1621, ReplayForm::kCopy},
    {1640, 1641, ReplayForm::kCopy},    {1700, 1701, ReplayForm::kCopy},
    {1720, 1721, ReplayForm::kCopy},    {1740, 1741, ReplayForm::kCopy},
    {160, 165, ReplayForm::kRotate},    {1160, 1165, ReplayForm::kRotate},
    {200, 201, ReplayForm::kFill},      {220, 221, ReplayForm::kFill},
    {240, 241, ReplayForm::kFill},      {1200, 1201, ReplayForm::kFill},
    {1220, 1221, ReplayForm::kFill},    {1240, 1241, ReplayForm::kFill},
    {300, 303, ReplayForm::kFilter},    {320, 323, ReplayForm::kFilter},
    {340, 343, ReplayForm::kFilter},    {1300, 1303, ReplayForm::kFilter},
    {1320, 1323, ReplayForm::kFilter},  {1340, 1343, ReplayForm::kFilter},
    {400, 400, ReplayForm::kExchange},  {1400, 1400, ReplayForm::kExchange},
    {401, 402, ReplayForm::kStretch},   {409, 409, ReplayForm::kStretch},
    {1401, 1402, ReplayForm::kStretch}, {1409, 1409, ReplayForm::kStretch},
    {403, 403, ReplayForm::kFade},      {1403, 1403, ReplayForm::kFade},
    {406, 406, ReplayForm::kScroll},    {408, 408, ReplayForm::kScroll},
    {1406, 1406, ReplayForm::kScroll},  {1408, 1408, ReplayForm::kScroll},
    {407, 407, ReplayForm::kShift},     {1407, 1407, ReplayForm::kShift},
    {410, 411, ReplayForm::kNumber},    {1410, 1411, ReplayForm::kNumber},
    {500, 500, ReplayForm::kColorKey},  {1500, 1500, ReplayForm::kColorKey},
    {501, 502, ReplayForm::kAndOr},     {1501, 1502, ReplayForm::kAndOr},
    {2000, 2002, ReplayForm::kSerial},
};

// Gives the form of the first row that holds the opcode, for example 1121 from the row 1120 to
// 1121. When it returns false, form is left unset and must not be read.
bool FindForm(int opcode, ReplayForm* form) {
  for (const ReplayRow& row : kReplayRows) {
    if (opcode >= row.first && opcode <= row.last) {
      *form = row.form;
      return true;
    }
  }
  return false;
}

// A plain copy without mask or tint at full alpha.
void PlainCopy(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy, int bank,
               int copyType, int alpha) {
  // Mask slot -1 is no mask, with shift 8 and offset 0 as the neutral mask values; the four zeros
  // before alpha are the tint colour and its amount.
  GrpStackEngine.copy(sx1, sy1, sx2, sy2, sourceBank, dx, dy, bank, -1, 0, 8, 0, 0, 0, copyType, 0,
                      0, 0, 0, alpha);
}

// The copy that ends the background, scroll and shift commands.
void FinalCopy(const GrpStackEntry& e, int copyType) {
  // A negative source bank marks an entry that has no closing copy.
  if (e.srcBank < 0) return;
  PlainCopy(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank, copyType,
            255);
}

void LoadRectIntoBank1(const GrpStackEntry& e, const char* name, int copyType) {
  // The file's rectangle comes from the rect2 fields, because the src fields describe the closing
  // copy of the same entry. Both steps share dstX and dstY.
  GrpStackEngine.loadImageRect(name, kBankScreenCopy, e.rect2X1, e.rect2Y1, e.rect2X2, e.rect2Y2,
                               e.dstX, e.dstY, e.alpha, copyType, e.tone);
}

// Serves the plain fill and the masked fill opcodes alike; the entry's kind chooses outline or
// solid. Colours, alpha and mask shift are cut to their low byte, so a stored 256 counts as 0.
void FillOf(const GrpStackEntry& e) {
  if (e.dstBank < 0) return;
  GrpStackEngine.fill(e.maskSlot, e.dstX, e.dstY, e.dstX2, e.dstY2, e.dstBank, e.maskInvert,
                      e.maskOriginX, e.maskOriginY, e.maskOffset, e.kind, e.colourR & 0xFF,
                      e.colourG & 0xFF, e.colourB & 0xFF, e.alpha & 0xFF, e.maskShift & 0xFF);
}

// The shifted area moves by the strip's size before the new strip is put in place.
void ShiftStep(const GrpStackEntry& e) {
  // Moves the area given by rect2 within the destination bank, by the height or width of the src
  // rectangle. Angle 0 moves it down, 1 up, 2 right and any other value left.
  if (e.dstBank < 0) return;
  // Places this far out would overflow the sizes below; such a step moves nothing.
  for (const int v :
       {e.rect2X1, e.rect2Y1, e.rect2X2, e.rect2Y2, e.srcX1, e.srcY1, e.srcX2, e.srcY2}) {
    // Widening to 64 bits before abs matters for the lowest int value, whose positive counterpart
    // does not fit an int.
    if (std::abs(int64_t{v}) >= kCoordLimit) return;
  }
  // The corners may be stored in either order, while the copies below need the low and the high
  // edge.
  const int ax1 = std::min(e.rect2X1, e.rect2X2), ax2 = std::max(e.rect2X1, e.rect2X2);
  const int ay1 = std::min(e.rect2Y1, e.rect2Y2), ay2 = std::max(e.rect2Y1, e.rect2Y2);
  // Corners are inclusive, hence the + 1: an area from 0 to 479 is 480 high.
  const int aw = ax2 - ax1 + 1, ah = ay2 - ay1 + 1;
  const int sw = std::abs(e.srcX2 - e.srcX1) + 1, sh = std::abs(e.srcY2 - e.srcY1) + 1;
  const int b = e.dstBank;
  // For an area of rows 0 to 479 and a strip 32 high, angle 0 copies rows 0 to 447 to row 32 and
  // leaves rows 0 to 31 for the strip. The size tests are needed because with a strip as large as
  // the area the end corner would fall one before the start, and a copy taking corners in either
  // order would still move pixels.
  switch (e.angle) {
    case 0:
      if (sh < ah) PlainCopy(ax1, ay1, ax2, ay2 - sh, b, ax1, ay1 + sh, b, 0, 255);
      break;
    case 1:
      if (sh < ah) PlainCopy(ax1, ay1 + sh, ax2, ay2, b, ax1, ay1, b, 0, 255);
      break;
    case 2:
      if (sw < aw) PlainCopy(ax1, ay1, ax2 - sw, ay2, b, ax1 + sw, ay1, b, 0, 255);
      break;
    default:
      if (sw < aw) PlainCopy(ax1 + sw, ay1, ax2, ay2, b, ax1, ay1, b, 0, 255);
      break;
  }
}

// Runs one entry through the hooks. Which fields are read, and what they mean, depends on the
// form, so a command must record its values in the fields its form reads here.
void ReplayEntry(const GrpStackEntry& e, ReplayForm form) {
  const GrpStackHooks& op = GrpStackEngine;
  const FieldText name(e.text1);
  // A name starting with '?' skips the load and works with what the earlier entries left in
  // kBankScreenCopy.
  const bool repeat = name.text[0] == '?';
  switch (form) {
    case ReplayForm::kNop:
      break;
    case ReplayForm::kKeep:
      // Makes the kept picture again at this point of the replay, so that GrpStackRecallKept finds
      // it afterwards.
      op.bankCopy(kBankScreen, kBankGrpKeep);
      break;
    case ReplayForm::kBankAlloc:
      op.bankAlloc(e.dstBank, e.dstX, e.dstY);
      break;
    case ReplayForm::kBankFree:
      op.bankFree(e.dstBank);
      break;
    case ReplayForm::kBankBank:
      op.bankBank(e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.dstBank, e.wholeFlag);
      break;
    case ReplayForm::kMaskLoad:
      op.maskBankLoadFile(name.text, e.dstBank);
      break;
    case ReplayForm::kMaskCopy:
      op.maskBankCopyFromBank(e.srcBank, e.dstBank);
      break;
    case ReplayForm::kText: {
      // The two parts joined, each read within its field.
      char text[2 * kGrpTextSize + 1];
      const FieldText second(e.text2);
      FormatString(text, sizeof text, "%s%s", name.text, second.text);
      // The hook moves the position on past each character; working on copies leaves the entry's
      // start point as recorded for the next replay.
      int x = e.dstX, y = e.dstY;
      op.drawText(text, e.dstBank, &x, &y, e.fontSize, e.colourR, e.colourG, e.colourB, e.alpha,
                  e.shadowR, e.shadowG, e.shadowB, e.shadowAlpha, e.shadowFlag);
      break;
    }
    case ReplayForm::kFill:
      FillOf(e);
      break;
    case ReplayForm::kPixelPut:
      op.pixelPut(e.dstBank, e.dstX, e.dstY, e.colourR, e.colourG, e.colourB, e.alpha);
      break;
    case ReplayForm::kPixelSet:
      op.pixelSet(e.dstBank, e.dstX, e.dstY, e.colourR, e.colourG, e.colourB, e.alpha);
      break;
    case ReplayForm::kLoad:
    case ReplayForm::kLoadChr:
      // Only kLoad has a whole-file variant; kLoadChr takes the rectangle path whatever its
      // wholeFlag says.
      if (form == ReplayForm::kLoad && e.wholeFlag != 0) {
        if (e.dstBank >= 0) op.loadImage(e.dstBank, name.text, e.tone);
      } else {
        op.loadImageRect(name.text, e.dstBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.dstX, e.dstY,
                         e.alpha, form == ReplayForm::kLoad ? 0 : 1, e.tone);
      }
      break;
    case ReplayForm::kWaip:
      // With wholeFlag clear the picture is composed first: the screen goes to kBankScreenCopy and
      // waipBank, unless negative, is drawn over it. With the flag set, only the closing copy
      // runs.
      if (e.wholeFlag == 0) {
        op.bankCopy(kBankScreen, kBankScreenCopy);
        if (e.waipBank >= 0) {
          PlainCopy(e.rect2X1, e.rect2Y1, e.rect2X2, e.rect2Y2, e.waipBank, e.dstX, e.dstY,
                    kBankScreenCopy, 0, e.alpha);
        }
      }
      FinalCopy(e, e.kind);
      break;
    case ReplayForm::kBgGrp:
      if (!repeat) {
        // A whole image fills the work bank by itself. A rectangle needs the screen copied there
        // first, so the area around it shows the current picture.
        if (e.wholeFlag != 0) {
          op.loadImage(kBankScreenCopy, name.text, e.tone);
        } else {
          op.bankCopy(kBankScreen, kBankScreenCopy);
          LoadRectIntoBank1(e, name.text, 0);
        }
      }
      FinalCopy(e, e.kind);
      break;
    case ReplayForm::kChr:
      if (!repeat) {
        // The screen is the backdrop here, and the image goes over it with copy type 1 rather than
        // the 0 of the background forms.
        op.bankCopy(kBankScreen, kBankScreenCopy);
        LoadRectIntoBank1(e, name.text, 1);
      }
      FinalCopy(e, e.kind);
      break;
    case ReplayForm::kBgChr:
      // This form has no closing copy: it only prepares kBankScreenCopy, so a repeat has nothing
      // to do.
      if (repeat) break;
      if (e.wholeFlag != 0) {
        op.loadImage(kBankScreenCopy, name.text, e.tone);
      } else {
        op.bankCopy(kBankScreen, kBankScreenCopy);
        // Corners are inclusive, so the last column and row are the screen size less one.
        op.loadImageRect(name.text, kBankScreenCopy, 0, 0, Gameexe.early.screenWidth - 1,
                         Gameexe.early.screenHeight - 1, 0, 0, e.alpha, 0, e.tone);
      }
      break;
    case ReplayForm::kBgChrDc:
    case ReplayForm::kBgChrKeep:
      // Bank 1 onto itself would copy nothing; a saved entry that asks for it is refused.
      if (e.srcBank != kBankScreenCopy) op.bankCopy(e.srcBank, kBankScreenCopy);
      break;
    case ReplayForm::kCopy:
      if (e.srcBank < 0) break;
      op.copy(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank, e.maskSlot,
              e.maskInvert, e.maskShift, e.maskOriginX, e.maskOriginY, e.maskOffset, e.kind, 0, 0,
              0, 0, e.alpha & 0xFF);
      break;
    case ReplayForm::kRotate:
      // The dst corners serve as the clip rectangle here, since the target position is given by
      // the destination centre. The null out-places mean the covered rectangle is not wanted.
      op.rotateCopy(e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcCentreX, e.srcCentreY,
                    e.dstBank, e.dstCentreX, e.dstCentreY, e.dstX, e.dstY, e.dstX2, e.dstY2,
                    e.angle, e.zoomX, e.zoomY, e.alpha & 0xFF, e.blendMode, nullptr, nullptr,
                    nullptr, nullptr, 0);
      break;
    case ReplayForm::kFilter:
      if (e.dstBank < 0) break;
      op.filter(e.maskSlot, e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2, e.toneR, e.toneG, e.toneB,
                e.maskInvert, e.maskOriginX, e.maskOriginY, e.maskOffset, e.reverse & 0xFF,
                e.grey & 0xFF, e.maskShift & 0xFF);
      break;
    case ReplayForm::kExchange:
      op.exchange(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank);
      break;
    case ReplayForm::kStretch:
      // The kind field carries the source-alpha switch in this form.
      op.stretch(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstX2, e.dstY2,
                 e.dstBank, e.alpha, e.kind);
      break;
    case ReplayForm::kFade:
      // The end state of the fade: the rectangle of bank 0 in the colour.
      op.fill(-1, e.dstX, e.dstY, e.dstX2, e.dstY2, kBankScreen, 0, 0, 0, 0, 1, e.colourR,
              e.colourG, e.colourB, 255, 8);
      break;
    case ReplayForm::kScroll:
      FinalCopy(e, 0);
      break;
    case ReplayForm::kShift:
      // The area has to move before the strip is drawn, or the strip would cover pixels that still
      // have to be moved.
      ShiftStep(e);
      FinalCopy(e, 0);
      break;
    case ReplayForm::kNumber:
      // Fields are reused with other meanings: zoomX and zoomY are the digit cell's width and
      // height, srcCentreX and srcCentreY the step between cells in the source, dstCentreX and
      // dstCentreY the step between places drawn.
      op.drawNumber(e.number, e.digitWidth, e.zeroPad, e.signForm, e.srcX1, e.srcY1, e.zoomX,
                    e.zoomY, e.srcCentreX, e.srcCentreY, e.srcBank, e.dstX, e.dstY, e.dstCentreX,
                    e.dstCentreY, e.dstBank, e.alpha, e.kind);
      break;
    case ReplayForm::kColorKey:
      op.copyColorKey(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank,
                      e.colourR, e.colourG, e.colourB, e.alpha);
      break;
    case ReplayForm::kAndOr:
      // The kind field is the operation: 0 for AND, any other value for OR.
      op.copyAndOr(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank,
                   e.kind);
      break;
    case ReplayForm::kSerial:
      // The opcode goes along because 2000 to 2002 share this form and the replay hook gets no
      // other sign of which one it was.
      op.serialPdtReplay(name.text, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.dstBank, e.dstX, e.dstY,
                         e.dstX2, e.dstY2, e.opcode);
      break;
  }
}

// Must agree with kReplayRows: these are the opcodes of the forms that hand a file name to a load
// hook, the mask load and the serial replay included. Opcodes 52 and 72 are left out since that
// form draws from a bank. A new loading opcode has to be added in both places.
bool LoadsAFile(int opcode) {
  return opcode == 20 || opcode == 50 || opcode == 51 || (opcode >= 53 && opcode <= 56) ||
         opcode == 70 || opcode == 71 || (opcode >= 73 && opcode <= 76) || opcode == 1050 ||
         opcode == 1051 || (opcode >= 1053 && opcode <= 1056) || (opcode >= 2000 && opcode <= 2002);
}

// A name of the thumbnail table, read within its 64 bytes.
struct TableName {
  char text[kThumbnailNameSize + 1];
  explicit TableName(const std::uint8_t* field) {
    std::memcpy(text, field, kThumbnailNameSize);
    text[kThumbnailNameSize] = '\0';
  }
};

}  // namespace

GrpStackHooks GrpStackEngine = kDefaultGrpStackHooks;

void ResetGrpStackHooks() { GrpStackEngine = kDefaultGrpStackHooks; }

void GrpStackInit(int reportFlag) {
  GrpStackEngine.clearShownBackground();
  GrpStackCount = 0;
  // Clears the texts of the whole array, not just of the entries in use, so no old file name stays
  // behind.
  for (GrpStackEntry& e : GrpStackEntries) ClearTexts(e);
  ClearScreenSavePointBlocks();
  if (DebugModeFlag != 0) {
    DebugMsgReport(kInitNote, nullptr, kDebugMsgNote,
                   reportFlag != 0 ? kDebugMsgGrpStackInit : kDebugMsgNoCategory);
  }
  // A slot without a block counts as no mask, and its size is zeroed to match.
  for (MaskSlotRecord& slot : MaskBank) {
    MemFree(slot.block);
    slot.width = slot.height = 0;
  }
  BankFreeWork();
  GrpStackEngine.clearStackRowsFrom(0);
}

// The entry is copied into the stack. On a full stack it is dropped without a message, though the
// shown background has been forgotten by then.
void GrpStackPush(const GrpStackEntry& entry) {
  BeginChange();
  if (GrpStackCount >= kGrpStackSize) return;
  GrpStackEntries[GrpStackCount] = entry;
  ShowRow(GrpStackCount);
  ++GrpStackCount;
}

// Adds up to n entries that replay as nothing, stopping when the stack is full. Only the opcode
// and texts are set; the numbers left from earlier use do not matter, because opcode 0 reads none
// of them.
void GrpStackPushEmpty(int n) {
  BeginChange();
  for (int i = 0; i < n && GrpStackCount < kGrpStackSize; ++i) {
    GrpStackEntry& e = GrpStackEntries[GrpStackCount];
    e.opcode = 0;
    ClearTexts(e);
    ShowRow(GrpStackCount);
    ++GrpStackCount;
  }
}

// Removes up to n entries from the top and stops at an empty stack. The keep mark may stand above
// the new count until the next clamp lowers it.
void GrpStackPop(int n) {
  BeginChange();
  for (int i = 0; i < n && GrpStackCount > 0; ++i) {
    // Lowering the count first makes it the index of the entry being removed, for the window row
    // and the text clearing below.
    --GrpStackCount;
    if (GrpStackEngine.stackWindowOpen() != 0) GrpStackEngine.blankStackRow(GrpStackCount);
    ClearTexts(GrpStackEntries[GrpStackCount]);
  }
}

// Can only shorten the stack: with 6 entries, n of 10 leaves 6, n of 4 leaves 4 and a negative n
// leaves none.
void GrpStackTruncate(int n) {
  BeginChange();
  GrpStackCount = std::clamp(n, 0, GrpStackCount);
  // The mark must not point past the end, or entries pushed later would fall below it and survive
  // a recall.
  GrpKeepMark = std::min(GrpKeepMark, GrpStackCount);
  GrpStackEngine.clearStackRowsFrom(GrpStackCount);
}

void GrpStackSave() {
  // A raw byte copy, so GrpStackEntry has to stay plain data without members that own memory.
  std::memcpy(ExCallCopy.entries, GrpStackEntries, sizeof ExCallCopy.entries);
  ExCallCopy.count = GrpStackCount;
  ExCallCopy.keepMark = GrpKeepMark;
}

// Puts back what GrpStackSave set aside and uses it up: the copy's count is zeroed, so a second
// restore without a new save gives an empty stack.
void GrpStackRestore() {
  std::memcpy(GrpStackEntries, ExCallCopy.entries, sizeof ExCallCopy.entries);
  GrpStackCount = ExCallCopy.count;
  GrpKeepMark = ExCallCopy.keepMark;
  ExCallCopy.count = 0;
  ExCallCopy.keepMark = 0;
  ClampCountAndMark();
  if (DebugModeFlag != 0) GrpStackEngine.refreshStackWindow();
}

// Tells whether a copy of this rectangle to (dx, dy) hides the whole screen. On a 640 by 480
// screen, (0,0)-(639,479) drawn at (0,0) gives 1; at dx 1 it gives 0, as column 0 stays visible.
int GrpCoversWholeScreen(int x1, int y1, int x2, int y2, int alpha, int dx, int dy) {
  // The 64-bit difference cannot overflow for far-apart corners, and abs accepts them in either
  // order.
  const long long width = std::abs(static_cast<long long>(x2) - x1) + 1;
  const long long height = std::abs(static_cast<long long>(y2) - y1) + 1;
  // An alpha of 0 or less counts as opaque, like 255 and above; only 1 to 254 let the old picture
  // show through.
  const bool opaque = alpha <= 0 || alpha >= 255;
  return opaque && dx <= 0 && dx + width >= Gameexe.early.screenWidth && dy <= 0 &&
                 dy + height >= Gameexe.early.screenHeight
             ? 1
             : 0;
}

// Gives commands a start entry with neutral values: no mask, shift 8 to use mask values as they
// are, and full alpha. A command then sets just the fields its form needs.
GrpStackEntry GrpStackEntryFor(int opcode) {
  GrpStackEntry e{};
  e.opcode = opcode;
  e.maskSlot = -1;
  e.maskShift = 8;
  e.alpha = 255;
  return e;
}

void GrpStackKeep() {
  GrpStackEngine.bankCopy(kBankScreen, kBankGrpKeep);
  GrpStackPush(GrpStackEntryFor(kGrpKeepOpcode));
  // Taken after the push, so the keep entry itself lies below the mark. With 5 entries before, the
  // keep entry has index 5, the mark becomes 6, and a recall leaves those 6.
  GrpKeepMark = GrpStackCount;
}

// Brings the kept picture into kBankScreenCopy, not onto the screen, and drops the entries
// recorded since the keep. A mark of -1 means nothing was kept and nothing happens.
void GrpStackRecallKept() {
  if (GrpKeepMark < 0) return;
  GrpStackEngine.bankCopy(kBankGrpKeep, kBankScreenCopy);
  GrpStackTruncate(GrpKeepMark);
}

// Order matters, since an entry may draw from banks that earlier ones filled. The loop reads the
// live stack, so a hook that pushes or pops would change the replay under way.
void GrpStackReplay() {
  ClampCountAndMark();
  bool unknownShown = false;
  for (int i = 0; i < GrpStackCount; ++i) {
    const GrpStackEntry& e = GrpStackEntries[i];
    ReplayForm form;
    if (FindForm(e.opcode, &form)) {
      ReplayEntry(e, form);
      continue;
    }
    // A damaged save could hold 128 unknown entries: one box, the rest in the log.
    if (!unknownShown) {
      ShowModalOkBox(kUnknownOpcodeText, kUnknownOpcodeCaption);
      unknownShown = true;
    } else {
      FormatString(SharedTextBuffer, "%s (%d)", kUnknownOpcodeText, e.opcode);
      DebugMsgReport(SharedTextBuffer, kUnknownOpcodeCaption, kDebugMsgError, kDebugMsgNoCategory);
    }
  }
}

// Looks only at the first entry that loads a file; when its name is empty or not in the table the
// answer is null, and later entries are not tried.
const char* GrpStackFindThumbnail() {
  ClampCountAndMark();
  const GrpStackEntry* found = nullptr;
  for (int i = 0; i < GrpStackCount && found == nullptr; ++i) {
    if (LoadsAFile(GrpStackEntries[i].opcode)) found = &GrpStackEntries[i];
  }
  if (found == nullptr || ThumbnailTable.entries == nullptr || ThumbnailTable.count <= 0) {
    return nullptr;
  }
  FieldText name(found->text1);
  if (name.text[0] == '\0') return nullptr;
  // Only the searched name changes case, so the table's names must already be in that case to
  // match.
  StrChangeCase(name.text, true);
  // The result lives in this one buffer: it stays valid until the next successful call overwrites
  // it, and the caller must not free it.
  static char thumbnail[kThumbnailEntrySize - kThumbnailNameSize + 1];
  for (int i = 0; i < ThumbnailTable.count; ++i) {
    const std::uint8_t* entry =
        ThumbnailTable.entries + static_cast<long long>(i) * kThumbnailEntrySize;
    // The first record with an equal name wins; a later duplicate is not reached.
    if (StrCompare(name.text, TableName(entry).text) != 0) continue;
    std::memcpy(thumbnail, entry + kThumbnailNameSize, kThumbnailEntrySize - kThumbnailNameSize);
    thumbnail[kThumbnailEntrySize - kThumbnailNameSize] = '\0';
    return thumbnail;
  }
  return nullptr;
}

}  // namespace sf
