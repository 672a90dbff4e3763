// The button-choice record: its reset, free and copy, the set's image files, and building the
// buttons of a choice (configuration, captions, layout).
#include "text/sel_btn.h"

#include <algorithm>
#include <cstring>

#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "config/gameexe_coords.h"
#include "graphics/bank_images.h"
#include "graphics/g00_fs.h"
#include "text/bitmap_text.h"
#include "text/msg_win_hooks.h"
#include "text/text_resources.h"

namespace sf {

SelBtnRecord SelBtnLive;
// In this file only SetAsideSelBtnRecord and PutBackSelBtnRecord touch it; the building functions
// work on SelBtnLive.
SelBtnRecord SelBtnKept;

namespace {

constexpr char kTextTag[] = "BTNSELSTR";
constexpr char kImageTag[] = "BTNSELSTRMEM";
constexpr char kShadowTag[] = "BTNSELSTRSHADOWMEM";
constexpr char kCopyTextTag[] = "BTNSEL_STR";

// "■FileErr：ボタン選択肢用のファイルが見つかりません。", its message alone, and "　" (the
// detail line's indent).
constexpr char kFileErrHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F";
constexpr char kMissingMessage[] =
    "\x83{\x83^\x83\x93\x91I\x91\xF0\x8E\x88\x97p\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kDetailIndent[] = "\x81@";
constexpr int kErrorBeep = 3;

constexpr int kCaptionShadowColour = 255;

bool ValidSet(int set) { return set >= 0 && set < kSelBtnCount; }

const SelBtnConfig& Config(int set) { return Gameexe.choices.selBtn[set]; }

// The block is emptied after the free, so no stale handle is left to be freed again.
void FreeBlock(MemBlock& block) {
  if (block.handle != 0) MemFree(block);
  block = {};
}

void FreeCaptionImages(SelBtnButton& button) {
  FreeBlock(button.image);
  FreeBlock(button.shadow);
}

void ResetButton(SelBtnButton& button) {
  const int imageChanges = button.imageDisp.changeCount;
  const int captionChanges = button.captionDisp.changeCount;
  const DisplayParams imagePrevious = button.imageDispPrevious;
  const DisplayParams captionPrevious = button.captionDispPrevious;
  // This overwrites the text and caption blocks without freeing them, so their memory must have
  // been released before, as FreeSelBtnRecord does.
  button = SelBtnButton{};
  DisplayParamsReset(&button.imageDisp, 0, nullptr);
  DisplayParamsReset(&button.captionDisp, 0, nullptr);
  DisplayParamsReset(&button.backDisp, 0, nullptr);
  // The counts carry on from their old values; restarting them could bring back a value that the
  // kept previous records already hold.
  button.imageDisp.changeCount = imageChanges;
  button.captionDisp.changeCount = captionChanges;
  // What the last frame drew stays known, so that the next marking erases it.
  button.imageDispPrevious = imagePrevious;
  button.captionDispPrevious = captionPrevious;
}

// 2 for an empty name, 1 when it is a g00 in the G00 folder or archive, else 0 with the name
// copied out.
int CheckG00Name(const char* name, char* nameOut) {
  if (name[0] == '\0') return 2;
  if (FindImageFile(name, false).found != 0) return 1;
  if (nameOut != nullptr) StrCopy(nameOut, name, kImageNameSize);
  return 0;
}

// Outside debug mode the file-error box; in debug mode the key line under the headline, and the
// error beep.
void ReportMissing(int set, const char* key, const char* name) {
  char keyLine[kImageNameSize + 64];
  FormatString(keyLine, "#SELBTN.%03d.%s=\"%s\"", set, key, name);
  if (DebugModeFlag != 0) {
    char headline[256];
    char detail[sizeof keyLine + sizeof kDetailIndent];
    FormatString(headline, "%s%s", kFileErrHeadline, kMissingMessage);
    FormatString(detail, "%s%s", kDetailIndent, keyLine);
    DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
    PlaySystemSe(kErrorBeep);
    return;
  }
  FormatString(SharedTextBuffer, "%s\n<Gameexe.ini>\n%s", kMissingMessage, keyLine);
  ShowFileErrorBox();
}

// One image into its slot; 1 when the file was missing.
int LoadImage(int found, const char* name, int& slot) {
  // An image that is not configured is no error: the slot keeps its value and nothing is reported.
  if (found == 2) return 0;
  if (found == 0) return 1;
  // The slot number is overwritten without a release, so the slot must not hold a reference at
  // this point.
  slot = G00FsLoad(name, -1, 0, 1, 1, 0, 0);
  return 0;
}

// A caption's look: the set's MOJISIZE with the button's colour.
TextBitmapCall CaptionCall(const SelBtnConfig& config, const char* text, int colour) {
  TextBitmapCall call;
  call.style.size = config.mojiSize[0];
  call.style.spacing = config.mojiSize[1];
  call.style.lineSpacing = config.mojiSize[2];
  call.style.charsPerLine = config.mojiSize[3];
  call.style.colour = colour;
  call.style.shadowColour = kCaptionShadowColour;
  call.text = text;
  call.shadowMode = config.mojiShadow != 0 ? -1 : 0;
  // The caption and its shadow go to separate planes, which SetUpSelBtnSlot backs with the
  // button's image and shadow blocks.
  call.split = 1;
  return call;
}

// The caption's place inside the cell: centred (1) or against the right (2) of the cell less
// MOJIPOSREP x.
int CaptionOffsetX(const SelBtnConfig& config, int cellWidth, int width) {
  if (cellWidth <= 0) return 0;
  const int room = cellWidth - config.mojiPosRep[0];
  if (config.mojiPosMod == 1) return width < room ? (room - width) / 2 : 0;
  if (config.mojiPosMod == 2) return room - width;
  return 0;
}

// MOJIPOSREP x as the caption's rectangle and drawing take it: right-aligned captions count it
// from the right.
int RepX(const SelBtnConfig& config) {
  return config.mojiPosMod == 2 ? -config.mojiPosRep[0] : config.mojiPosRep[0];
}

// Axis 0 is x and 1 is y. A rect is x1, y1, x2, y2, so axis and axis + 2 are the two edges on that
// axis. Empty slots move too.
void ShiftAll(SelBtnRecord& record, int axis, int by) {
  for (SelBtnButton& button : record.buttons) {
    (axis == 0 ? button.x : button.y) += by;
    button.rect[axis] += by;
    button.rect[axis + 2] += by;
  }
}

}  // namespace

// Nothing is released here: the slot numbers and block handles are simply lost. For a record that
// still owns something, use FreeSelBtnRecord.
void ResetSelBtnRecord(SelBtnRecord& record) {
  record.set = -1;
  record.x = record.y = -1;
  record.openRequested = record.openShown = record.freeAfterClose = record.decided = 0;
  record.decidedNumber = -1;
  record.animType = -1;
  record.imageSlot = record.backSlot = -1;
  record.cellWidth = record.cellHeight = 0;
  record.cursorPlacement = 0;
  for (SelBtnButton& button : record.buttons) ResetButton(button);
}

// The releases come before the reset, which wipes the slot numbers and handles they need.
void FreeSelBtnRecord(SelBtnRecord& record) {
  G00FsRelease(record.imageSlot);
  G00FsRelease(record.backSlot);
  for (SelBtnButton& button : record.buttons) {
    FreeBlock(button.text);
    FreeCaptionImages(button);
  }
  ResetSelBtnRecord(record);
}

void FreeSelBtn() { FreeSelBtnRecord(SelBtnLive); }

// The two must be different records, since dst is freed before src is read.
void CopySelBtnRecord(SelBtnRecord& dst, const SelBtnRecord& src) {
  FreeSelBtnRecord(dst);
  // This copies slot numbers and block handles as they are. The steps below add a reference for
  // each image and replace the handles, so that either record can be freed without harming the
  // other.
  dst = src;
  if (dst.imageSlot >= 0) G00FsAddRef(dst.imageSlot);
  if (dst.backSlot >= 0) G00FsAddRef(dst.backSlot);
  for (int slot = 0; slot < kSelBtnSlots; ++slot) {
    SelBtnButton& button = dst.buttons[slot];
    // The copy owns nothing of the source's: its own text, and captions rendered when shown.
    button.text = {};
    button.image = {};
    button.shadow = {};
    const MemBlock& text = src.buttons[slot].text;
    if (text.data != nullptr) StrDupToBlock(button.text, text.As<const char>(), kCopyTextTag);
  }
}

// The live record is left as it was; emptying it takes a separate FreeSelBtn.
void SetAsideSelBtnRecord() { CopySelBtnRecord(SelBtnKept, SelBtnLive); }

void PutBackSelBtnRecord() {
  FreeSelBtnRecord(SelBtnLive);
  CopySelBtnRecord(SelBtnLive, SelBtnKept);
  // Freed last: the live copy has taken its own image references by now, so the images stay
  // referenced all the way through.
  FreeSelBtnRecord(SelBtnKept);
}

int CheckSelBtnNameFile(int set, char* nameOut) {
  return ValidSet(set) ? CheckG00Name(Config(set).name, nameOut) : 2;
}

int CheckSelBtnBackFile(int set, char* nameOut) {
  return ValidSet(set) ? CheckG00Name(Config(set).back, nameOut) : 2;
}

void LoadSelBtnImages(int set) {
  if (!ValidSet(set)) return;
  SelBtnConfig& config = Gameexe.choices.selBtn[set];
  const bool name =
      LoadImage(CheckSelBtnNameFile(set, nullptr), config.name, SelBtnLive.imageSlot) != 0;
  if (name && config.errorReported == 0) ReportMissing(set, "NAME", config.name);
  const bool back =
      LoadImage(CheckSelBtnBackFile(set, nullptr), config.back, SelBtnLive.backSlot) != 0;
  if (back && config.errorReported == 0) ReportMissing(set, "BACK", config.back);
  // One flag serves both images. It is set only after both were tried, so a set missing both gets
  // two reports the first time and none later.
  if (name || back) config.errorReported = 1;
}

// The first step of building a choice: SetUpSelBtnSlot needs the set and the cell width found
// here, and LayoutSelBtns then needs the captions rendered by SetUpSelBtnSlot.
void ConfigureSelBtn(int set, int x, int y) {
  SelBtnRecord& record = SelBtnLive;
  if (!ValidSet(set)) set = 0;
  record.set = set;
  // A scene's place is bounded as a configured one (-1, -1 still asks for the set's place).
  record.x = std::clamp(x, -kGameexeCoordLimit, kGameexeCoordLimit);
  record.y = std::clamp(y, -kGameexeCoordLimit, kGameexeCoordLimit);
  // Until openShown matches this request, IsSelBtnAnimating answers 1.
  record.openRequested = 1;
  if (Config(set).name[0] != '\0') LoadSelBtnImages(set);
  record.cellWidth = record.cellHeight = 0;
  // The button image decides the cell size, and the background serves only when there is none.
  // With neither, the cell stays 0 and LayoutSelBtns sizes each button by its caption.
  const int slot = record.imageSlot >= 0 ? record.imageSlot : record.backSlot;
  if (slot >= 0) G00FsGetCellSize(slot, 0, &record.cellWidth, &record.cellHeight);
}

void SetUpSelBtnSlot(int slot, int cursorNo, int kind, const char* text, int number, int colour) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || slot < 0 || slot >= kSelBtnSlots) return;
  const SelBtnConfig& config = Config(record.set);
  SelBtnButton& button = record.buttons[slot];
  button.number = number;
  button.kind = kind;
  button.cursorNo = cursorNo;
  button.colour = colour;
  FreeBlock(button.text);
  FreeCaptionImages(button);
  // The size stays 0 unless a caption is really rendered below, so an empty text or a failed
  // allocation leaves no old size behind.
  button.width = button.height = 0;
  if (text != nullptr && text[0] != '\0') {
    StrDupToBlock(button.text, text, kTextTag);
    TextBitmapCall call = CaptionCall(config, text, colour);
    // The first call has no planes and serves to measure the text; the second draws into blocks of
    // exactly that size.
    DrawTextToBitmap(call);
    const int width = call.extentWidth, height = call.extentHeight;
    if (width > 0 && height > 0) {
      // Four bytes a pixel: a caption of 120 x 24 takes 11520 bytes.
      const int size = width * height * 4;
      MemAlloc(button.image, size, kImageTag);
      // A shadow needs the set's and the player's setting both on and no text skip running;
      // otherwise the block stays empty.
      if (config.mojiShadow != 0 && FontSettings.shadow != 0 && MsgWinEngine.textSkip() == 0) {
        MemAlloc(button.shadow, size, kShadowTag);
      }
      if (button.image.data != nullptr) {
        button.width = width;
        button.height = height;
        call.plane1 = button.image.As<std::uint32_t>();
        call.plane2 = button.shadow.As<std::uint32_t>();
        call.planeWidth = width;
        call.planeHeight = height;
        DrawTextToBitmap(call);
      } else {
        // Without the caption's pixels the shadow has no use. The button keeps its text, but
        // LayoutSelBtns passes over it.
        FreeBlock(button.shadow);
      }
    }
  }
  button.captionY = 0;
  // Worked out after the rendering, because centring and right alignment need the final width.
  button.captionX = CaptionOffsetX(config, record.cellWidth, button.width);
  ++button.imageDisp.changeCount;
  ++button.captionDisp.changeCount;
}

void LayoutSelBtns() {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return;
  const SelBtnConfig& config = Config(record.set);
  // Only the pair -1, -1 asks for the set's place; with -1, 50 the x of -1 is taken literally.
  const bool given = record.x != -1 || record.y != -1;
  int x = record.x, y = record.y;
  if (!given) {
    // A centred axis is laid out from 0 and shifted at the end, once the extent of the buttons is
    // known.
    x = config.centering[0] != 0 ? 0 : config.basePos[0];
    y = config.centering[1] != 0 ? 0 : config.basePos[1];
  }
  const int screenW = Gameexe.early.screenWidth, screenH = Gameexe.early.screenHeight;
  // The bounds start inside out, so the first captioned button sets all four.
  int minX = screenW - 1, minY = screenH - 1, maxX = 0, maxY = 0;
  for (SelBtnButton& button : record.buttons) {
    button.x = x;
    button.y = y;
    // Only buttons with a text and a rendered caption get a rectangle and count towards the
    // bounds.
    if (button.text.data != nullptr && button.image.data != nullptr) {
      int* r = button.rect;
      // Without a cell the caption itself is the button's area, moved by MOJIPOSREP; with one, the
      // whole cell is, so x 100 and a width of 200 end at 299.
      if (record.cellWidth < 1) {
        r[0] = x + button.captionX + RepX(config);
        r[1] = y + button.captionY + config.mojiPosRep[1];
        r[2] = r[0] + button.width - 1;
        r[3] = r[1] + button.height - 1;
      } else {
        r[0] = x;
        r[1] = y;
        r[2] = x + record.cellWidth - 1;
        r[3] = y + record.cellHeight - 1;
      }
      minX = std::min(minX, r[0]);
      minY = std::min(minY, r[1]);
      maxX = std::max(maxX, r[2]);
      maxY = std::max(maxY, r[3]);
    }
    // Empty slots advance the place as well, so a button's position depends on its slot: with a
    // step of 40, slot 2 lies 80 further on.
    x += config.repPos[0];
    y += config.repPos[1];
  }
  if (given) return;
  const int width = maxX - minX + 1, height = maxY - minY + 1;
  // Buttons spanning 0 to 199 on a screen 640 wide move by (640 - 200) / 2 = 220. A group as wide
  // as the screen or wider is not shifted.
  if (config.centering[0] != 0 && width < screenW) ShiftAll(record, 0, (screenW - width) / 2);
  if (config.centering[1] != 0 && height < screenH) ShiftAll(record, 1, (screenH - height) / 2);
}

int FindSelBtnSlot(int number) {
  // Empty slots carry -1 as their number, so without this test the search would return one of
  // them.
  if (number == -1) return -1;
  for (int slot = 0; slot < kSelBtnSlots; ++slot) {
    if (SelBtnLive.buttons[slot].number == number) return slot;
  }
  return -1;
}

// The texts, sizes and rectangles stay, so the captions can be rendered again from them; the
// raised counts mark both display records as changed.
void DiscardSelBtnTextImages() {
  if (SelBtnLive.set < 0) return;
  for (SelBtnButton& button : SelBtnLive.buttons) {
    FreeCaptionImages(button);
    ++button.imageDisp.changeCount;
    ++button.captionDisp.changeCount;
  }
}

int IsSelBtnLive() { return SelBtnLive.set >= 0 ? 1 : 0; }

}  // namespace sf
