/*
 * Loads, cuts, checks and frees the window frame images, one record per set and frame. A load
 * takes the names from the configuration, asks the matching check function whether the file is
 * there, brings in the frame, the background and the buttons in that order, and cuts the first two
 * into parts. Missing files are reported by message box or debug log and flagged in the record.
 * Freeing drops the images and slot references and then resets the record, which lets the same
 * frame be loaded again. The size check of the fixed-size sets stands apart: it reads image sizes
 * from the files and fills its own table.
 */
#include "text/waku_images.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/untouched_pages.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "platform/ui.h"
#include "text/msg_windows.h"

namespace sf {

WakuImageRecord WakuImage[kWakuImageCount];

// Filled by a lambda because plain zero-initialisation would read as a known size of 0 x 0;
// MatchFixedSize takes a set's size as unknown when both values are -1.
std::array<std::array<int, 2>, kWakuSetCount> WakuFixedSize = [] {
  std::array<std::array<int, 2>, kWakuSetCount> sizes;
  for (auto& size : sizes) size = {-1, -1};
  return sizes;
}();

// The parts of each type add up to its entry in WakuMinSize, so the two tables must be changed
// together. Type 0: 48 + 16 + 48 gives a width of 112, and 8 + 16 + 16 + 16 + 8 a height of 64.
// Type 3 has a middle part 2 high: 8 + 16 + 2 + 16 + 8 = 50.
const std::int32_t WakuCutTable[kWakuTypeFixed][kWakuCutParts][6] = {
    {{0, 0, 48, 8, 0, 0},
     {48, 0, 16, 8, 0, 0},
     {64, 0, 48, 8, 0, 0},
     {0, 8, 8, 16, 0, 0},
     {0, 24, 8, 16, 0, 0},
     {0, 40, 8, 16, 0, 0},
     {104, 8, 8, 16, 0, 0},
     {104, 24, 8, 16, 0, 0},
     {104, 40, 8, 16, 0, 0},
     {0, 56, 48, 8, 0, 0},
     {48, 56, 16, 8, 0, 0},
     {64, 56, 48, 8, 0, 0}},
    {{0, 0, 48, 16, 0, 0},
     {48, 0, 16, 16, 0, 0},
     {64, 0, 48, 16, 0, 0},
     {0, 16, 16, 16, 0, 0},
     {0, 32, 16, 16, 0, 0},
     {0, 48, 16, 16, 0, 0},
     {96, 16, 16, 16, 0, 0},
     {96, 32, 16, 16, 0, 0},
     {96, 48, 16, 16, 0, 0},
     {0, 64, 48, 16, 0, 0},
     {48, 64, 16, 16, 0, 0},
     {64, 64, 48, 16, 0, 0}},
    {{0, 0, 72, 24, 0, 0},
     {72, 0, 24, 24, 0, 0},
     {96, 0, 72, 24, 0, 0},
     {0, 24, 16, 24, 0, 0},
     {0, 48, 16, 24, 0, 0},
     {0, 72, 16, 24, 0, 0},
     {152, 24, 16, 24, 0, 0},
     {152, 48, 16, 24, 0, 0},
     {152, 72, 16, 24, 0, 0},
     {0, 96, 72, 24, 0, 0},
     {72, 96, 24, 24, 0, 0},
     {96, 96, 72, 24, 0, 0}},
    {{0, 0, 48, 8, 0, 0},
     {48, 0, 16, 8, 0, 0},
     {64, 0, 48, 8, 0, 0},
     {0, 8, 8, 16, 0, 0},
     {0, 24, 8, 2, 0, 0},
     {0, 26, 8, 16, 0, 0},
     {104, 8, 8, 16, 0, 0},
     {104, 24, 8, 2, 0, 0},
     {104, 26, 8, 16, 0, 0},
     {0, 42, 48, 8, 0, 0},
     {48, 42, 16, 8, 0, 0},
     {64, 42, 48, 8, 0, 0}},
    {{0, 0, 48, 8, 0, 0},
     {48, 0, 16, 8, 0, 0},
     {64, 0, 48, 8, 0, 0},
     {0, 8, 8, 8, 0, 0},
     {0, 16, 8, 2, 0, 0},
     {0, 18, 8, 8, 0, 0},
     {104, 8, 8, 8, 0, 0},
     {104, 16, 8, 2, 0, 0},
     {104, 18, 8, 8, 0, 0},
     {0, 26, 48, 8, 0, 0},
     {48, 26, 16, 8, 0, 0},
     {64, 26, 48, 8, 0, 0}},
};

const int WakuMinSize[kWakuTypeFixed][2] = {{112, 64}, {112, 80}, {168, 120}, {112, 50}, {112, 34}};

namespace {

// "サイズ可変のウィンドウ枠エラー", "サイズ固定のウィンドウ枠エラー"
constexpr char kVariableSizeCaption[] =
    "\x83T\x83"
    "C\x83Y\x89\xC2\x95\xCF\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x83G\x83\x89\x81[";
// The literals are split where a hex escape is followed by a character that is itself a hex digit.
// Joined, "\x83" and "C" would be read as the one escape \x83C, and the Shift-JIS text would be
// broken.
constexpr char kFixedSizeCaption[] =
    "\x83T\x83"
    "C\x83Y\x8C\xC5\x92\xE8\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x83G\x83\x89\x81[";
// "%s データサイズに問題があります。\n%s のサイズは %!d × %!d です。\n\nタイプ%!dの可変枠の画像
// サイズは %!d × %!d です。\n\n（※もしくは、パーツごとに切り出したカットデータの画像をご使用下さ
// い。）"
constexpr char kVariableSizeText[] =
    "%s \x83"
    "f\x81[\x83^\x83T\x83"
    "C\x83Y\x82\xC9\x96\xE2\x91\xE8\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\n%s \x82\xCC\x83T\x83"
    "C\x83Y\x82\xCD %!d \x81~ %!d \x82\xC5\x82\xB7\x81"
    "B\n\n\x83^\x83"
    "C\x83v%!d\x82\xCC\x89\xC2\x95\xCF\x98g\x82\xCC\x89\xE6\x91\x9C\x83T\x83"
    "C\x83Y\x82\xCD %!d \x81~ %!d \x82\xC5\x82\xB7\x81"
    "B\n\n\x81i\x81\xA6\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x81"
    "A\x83p\x81[\x83"
    "c\x82\xB2\x82\xC6\x82\xC9\x90\xD8\x82\xE8\x8Fo\x82\xB5\x82\xBD\x83J\x83"
    "b\x83g\x83"
    "f\x81[\x83^\x82\xCC\x89\xE6\x91\x9C\x82\xF0\x82\xB2\x8Eg\x97p\x89\xBA\x82\xB3\x82\xA2\x81"
    "B\x81j";
// "サイズ固定のウィンドウ枠は、同じセットの場合、同じ画像サイズにして下さい。"
constexpr char kFixedNameMismatch[] =
    "\x83T\x83"
    "C\x83Y\x8C\xC5\x92\xE8\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x82\xCD\x81"
    "A\x93\xAF\x82\xB6\x83Z\x83"
    "b\x83g\x82\xCC\x8F\xEA\x8D\x87\x81"
    "A\x93\xAF\x82\xB6\x89\xE6\x91\x9C\x83T\x83"
    "C\x83Y\x82\xC9\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
// "サイズ固定のウィンドウ枠の背景は、枠のサイズと、同じ画像サイズにして下さい。"
constexpr char kFixedBackMismatch[] =
    "\x83T\x83"
    "C\x83Y\x8C\xC5\x92\xE8\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x82\xCC\x94w\x8Ci\x82\xCD\x81"
    "A\x98g\x82\xCC\x83T\x83"
    "C\x83Y\x82\xC6\x81"
    "A\x93\xAF\x82\xB6\x89\xE6\x91\x9C\x83T\x83"
    "C\x83Y\x82\xC9\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
// "枠のファイルが見つかりません。"
constexpr char kNameMissing[] =
    "\x98g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "枠背景のファイルが見つかりません。"
constexpr char kBackMissing[] =
    "\x98g\x94w\x8Ci\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "ウィンドウボタンのファイルが見つかりません。"
constexpr char kButtonMissing[] =
    "\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x83{\x83^\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "可変枠の枠背景には９カットタイプのデータしか使用できません。"
constexpr char kBackNotNineCut[] =
    "\x89\xC2\x95\xCF\x98g\x82\xCC\x98g\x94w\x8Ci\x82\xC9\x82\xCD\x82X\x83J\x83"
    "b\x83g\x83^\x83"
    "C\x83v\x82\xCC\x83"
    "f\x81[\x83^\x82\xB5\x82\xA9\x8Eg\x97p\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "可変枠の枠背景を使用する場合は９カットタイプのデータしか使用できません。"
constexpr char kFrameNotNineCut[] =
    "\x89\xC2\x95\xCF\x98g\x82\xCC\x98g\x94w\x8Ci\x82\xF0\x8Eg\x97p\x82\xB7\x82\xE9\x8F\xEA\x8D"
    "\x87\x82\xCD\x82X\x83J\x83"
    "b\x83g\x83^\x83"
    "C\x83v\x82\xCC\x83"
    "f\x81[\x83^\x82\xB5\x82\xA9\x8Eg\x97p\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "■FileErr：" and "　" (the detail line's indent).
constexpr char kFileErrHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F";
constexpr char kDetailIndent[] = "\x81@";

// Room for the longest key built here: EXBTN_ and _BTN. with two three-digit numbers make 17
// characters and the terminator.
constexpr int kKeyNameSize = 32;

bool ValidPair(int set, int frame) {
  return set >= 0 && set < kWakuSetCount && frame >= 0 && frame < kWakuFrameCount;
}

// No range check here or in Config: callers have passed WakuImageOf or ValidPair first, or loop up
// to the table's own limits.
int SetType(int set) { return Gameexe.windows.wakuType[set]; }

const WakuConfig& Config(int set, int frame) { return Gameexe.windows.waku[set][frame]; }

// 2 for an empty name, 1 when the image is found, else 0 with the name copied out.
int CheckImageName(const char* name, bool pdtToo, char* nameOut) {
  // The two kinds of image take different checks: frames and backgrounds may be pdt files, while
  // the buttons are looked up without them.
  if (pdtToo) return ImageFileCheck(name, nameOut);
  if (name[0] == '\0') return 2;
  if (FindImageFile(name, false).found != 0) return 1;
  // Written only for a missing file, so nameOut is untouched for results 1 and 2 on this path. The
  // caller's buffer has to hold kImageNameSize bytes.
  if (nameOut != nullptr) StrCopy(nameOut, name, kImageNameSize);
  return 0;
}

// A frame file's report: outside debug mode the file-error box with the message, the key and
// the name; in debug mode the message under the headline with the key line, and the error beep.
void ReportWakuFile(const char* message, int set, int frame, const char* key, const char* name) {
  char keyLine[kKeyNameSize + 64];
  // Rebuilds the configuration line at fault: set 3, frame 1, key BTN and name abc give
  // #WAKU.003.001.BTN="abc".
  FormatString(keyLine, "#WAKU.%03d.%03d.%s=\"%s\"", set, frame, key, name);
  if (DebugModeFlag != 0) {
    char headline[256];
    char detail[sizeof keyLine + sizeof kDetailIndent];
    FormatString(headline, "%s%s", kFileErrHeadline, message);
    FormatString(detail, "%s%s", kDetailIndent, keyLine);
    DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  // ShowFileErrorBox takes no text of its own, so the message must be in the shared buffer before
  // the call.
  FormatString(SharedTextBuffer, "%s\n<Gameexe.ini>\n%s", message, keyLine);
  ShowFileErrorBox();
}

// Loads a NAME or BACK image; 1 when it came, 0 when missing (reported, error flag set).
int LoadWakuPicture(WakuImageRecord& record, G00Image* image, int found, const char* name,
                    const char* message, int set, int frame, const char* key) {
  // Only 0 needs handling: LoadWakuImage tests for an empty name before it asks for the check, so
  // 2 does not arrive here.
  if (found == 0) {
    ReportWakuFile(message, set, frame, key, name);
    record.errorReported = 1;
    return 0;
  }
  ImageLoadByName(name, image, nullptr, -1, false, true, false, false, false);
  // A file that was found but gave no memory block also returns 0; the caller then skips the cut,
  // and the error flag stays as it was.
  return image->block.handle != 0 ? 1 : 0;
}

// One button image into the g00 cache: a held or empty slot stays; a missing file is reported.
void LoadWakuButton(WakuImageRecord& record, int& slot, int found, const char* name, int set,
                    int frame, const char* key) {
  // A slot other than -1 already holds a reference. Loading over it would lose the number, and
  // that reference could no longer be released.
  if (found == 2 || slot != -1) return;
  if (found == 0) {
    ReportWakuFile(kButtonMissing, set, frame, key, name);
    record.errorReported = 1;
    return;
  }
  slot = G00FsLoad(name, -1, 0, 1, 1, 0, 0);
}

// Sets just the first count entries. After an image of 20 parts, a call with 12 leaves entries 12
// to 19 at their old sizes.
void ResetPartSizes(WakuPartSizes& parts, int count) {
  for (int i = 0; i < count; ++i) parts.widths[i] = parts.heights[i] = 1;
}

// Frees one record's images and slot references.
void ReleaseWakuRecord(WakuImageRecord& record) {
  MemFree(record.frame.block);
  MemFree(record.back.block);
  // Empty slots are passed on as -1. The loops below hand over copies, so the record still shows
  // the old numbers afterwards; the reset has to follow, or a second free would drop the same
  // references twice.
  G00FsRelease(record.btnSlot);
  for (int slot : record.namedBtnSlots) G00FsRelease(slot);
  for (int slot : record.exBtnSlots) G00FsRelease(slot);
}

void PrepareWakuImage(int set, G00Image* image, WakuPartSizes* parts, const char* name) {
  const int type = SetType(set);
  if (type != kWakuTypeFixed) {
    CutWakuImage(image, parts, type, name);
    return;
  }
  // Nothing to cut without a block, or when neither width nor height is positive.
  if (image->block.handle == 0 || (image->width <= 0 && image->height <= 0)) return;
  // An image that is already made of parts keeps its own division; only a plain picture is turned
  // into one cell.
  if (image->type != kG00ImageOpaque && image->type != kG00ImageAlpha) return;
  // One cell that covers the whole picture. The part sizes in parts are not written on the
  // fixed-size path, so the drawing size of such a frame cannot be read from them.
  G00CutIntoCells(image, 0, 1, 0, 0, image->width, image->height, 0, 0, 1);
}

// The common size of a fixed-size set: the first image found sets it; a different one shows
// the box. false when the check of the set ends.
bool MatchFixedSize(int set, const char* name, const char* mismatch) {
  // An unnamed or missing image counts as matching, as does one whose size cannot be read below,
  // so the check moves on to the next image instead of ending the set.
  if (CheckImageName(name, true, nullptr) != 1) return true;
  int type = 0, width = 0, height = 0;
  if (ImageFileGetInfo(name, &type, &width, &height) == 0) return true;
  auto& size = WakuFixedSize[set];
  // If the first image found is 600 x 150, that becomes the size of the set, and a later one of
  // 600 x 160 brings up the box and returns false.
  if (size[0] == -1 && size[1] == -1) {
    size = {width, height};
    return true;
  }
  if (size[0] == width && size[1] == height) return true;
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, mismatch, kFixedSizeCaption,
                           platform::MessageBoxKind::kOk);
  return false;
}

}  // namespace

WakuImageRecord* WakuImageOf(int set, int frame) {
  // Set 2, frame 3 is entry 2 x 8 + 3 = 19. Callers rely on the null result to ignore a pair
  // outside the table.
  return ValidPair(set, frame) ? &WakuImage[set * kWakuFrameCount + frame] : nullptr;
}

// Takes the frame first and the set second, the reverse of the other functions here; both are
// plain ints, so swapped arguments compile. It frees nothing: images and slot references must be
// released beforehand, or their handles are lost.
void ResetWakuImage(int frame, int set) {
  WakuImageRecord* record = WakuImageOf(set, frame);
  if (record == nullptr) return;
  // Made on a copy and written only where it differs: a record that is at rest already (every
  // record of the table's initial image) keeps its page unwritten.
  WakuImageRecord reset = *record;
  reset.errorReported = 0;
  reset.loaded = 0;
  reset.frame = {};
  reset.back = {};
  reset.btnSlot = -1;
  reset.namedBtnSlots.fill(-1);
  reset.exBtnSlots.fill(-1);
  // Every set type outside 0..4 counts as type 0 here, so twelve parts in all.
  ResetPartSizes(reset.frameParts, kWakuCutParts);
  ResetPartSizes(reset.backParts, kWakuCutParts);
  AssignIfChanged(*record, reset);
}

// Meant for a table that holds no images yet, since the reset overwrites handles and slots without
// releasing them.
void InitWakuImages() {
  for (int set = 0; set < kWakuSetCount; ++set) {
    for (int frame = 0; frame < kWakuFrameCount; ++frame) ResetWakuImage(frame, set);
  }
}

void LoadWakuImage(int set, int frame) {
  WakuImageRecord* record = WakuImageOf(set, frame);
  // Both flags are tested on entry alone, so a file found missing further down does not stop the
  // rest of the same call; it stops the next one.
  if (record == nullptr || record->errorReported != 0 || record->loaded != 0) return;
  const WakuConfig& config = Config(set, frame);
  if (config.name[0] != '\0' && record->frame.block.handle == 0) {
    const int found = CheckWakuNameFile(set, frame, nullptr);
    if (LoadWakuPicture(*record, &record->frame, found, config.name, kNameMissing, set, frame,
                        "NAME") != 0) {
      // The cut comes before the windows are invalidated, so that whatever redraws them afterwards
      // finds the parts and their sizes ready.
      PrepareWakuFrameImage(set, frame);
      InvalidateOpenMsgWins();
    }
  }
  if (config.back[0] != '\0' && record->back.block.handle == 0) {
    const int found = CheckWakuBackFile(set, frame, nullptr);
    if (LoadWakuPicture(*record, &record->back, found, config.back, kBackMissing, set, frame,
                        "BACK") != 0) {
      PrepareWakuBackImage(set, frame);
      InvalidateOpenMsgWins();
      // A stretched frame can carry a background only when both are nine-part images.
      if (SetType(set) != kWakuTypeFixed) {
        // The frame was loaded and cut above, so its nine-cut flag is settled here. The background
        // is judged first and at most one of the two messages appears. Neither sets the error flag
        // or drops an image, and a missing frame image is not held against the background.
        if (record->backParts.nineCut != 1) {
          ReportWakuFile(kBackNotNineCut, set, frame, "BACK", config.back);
        } else if (record->frame.block.handle != 0 && record->frameParts.nineCut != 1) {
          ReportWakuFile(kFrameNotNineCut, set, frame, "NAME", config.name);
        }
      }
    }
  }
  LoadWakuButton(*record, record->btnSlot, CheckWakuBtnFile(set, frame, nullptr), config.btn, set,
                 frame, "BTN");
  for (int b = 0; b < kButtonImageCount; ++b) {
    LoadWakuButton(*record, record->namedBtnSlots[b], CheckWakuNamedBtnFile(set, frame, b, nullptr),
                   config.buttons.images[b], set, frame, kButtonImageKeys[b]);
  }
  for (int n = 0; n < kWindowButtonExtraCount; ++n) {
    for (int m = 0; m < kExtraButtonImageCount; ++m) {
      char key[kKeyNameSize];
      // Extra button 2, image 1 gives the key EXBTN_002_BTN.001. The slots lie in one flat row per
      // extra button, hence n times the image count plus m.
      FormatString(key, "EXBTN_%03d_BTN.%03d", n, m);
      LoadWakuButton(*record, record->exBtnSlots[n * kExtraButtonImageCount + m],
                     CheckWakuExBtnFile(set, frame, n, m, nullptr),
                     config.buttons.extraImages[n][m], set, frame, key);
    }
  }
  // Set even when files were missing, because FreeWakuImage skips a record that is not marked
  // loaded, and the images that did come must still be released.
  record->loaded = 1;
}

void FreeWakuImage(int set, int frame) {
  WakuImageRecord* record = WakuImageOf(set, frame);
  // The loaded flag is cleared by the reset below, so freeing the same frame twice does nothing
  // the second time.
  if (record == nullptr || record->loaded == 0) return;
  ReleaseWakuRecord(*record);
  ResetWakuImage(frame, set);
}

void FreeAllWakuImages() {
  for (int set = 0; set < kWakuSetCount; ++set) {
    for (int frame = 0; frame < kWakuFrameCount; ++frame) FreeWakuImage(set, frame);
  }
}

void PrepareWakuFrameImage(int set, int frame) {
  WakuImageRecord* record = WakuImageOf(set, frame);
  if (record == nullptr) return;
  PrepareWakuImage(set, &record->frame, &record->frameParts, Config(set, frame).name);
}

void PrepareWakuBackImage(int set, int frame) {
  WakuImageRecord* record = WakuImageOf(set, frame);
  if (record == nullptr) return;
  PrepareWakuImage(set, &record->back, &record->backParts, Config(set, frame).back);
}

void CutWakuImage(G00Image* image, WakuPartSizes* parts, int type, const char* name) {
  // Keeps the index inside both tables: a type outside 0 to 4 is cut as type 0.
  if (type < 0 || type >= kWakuTypeFixed) type = 0;
  // An image that comes with several patterns carries its own layout, so the minimum size of the
  // table does not apply to it.
  const bool preCut = image->type == kG00ImageParts && G00ImageGetPatternCount(image) > 1;
  const int minWidth = WakuMinSize[type][0], minHeight = WakuMinSize[type][1];
  // The box is a warning and the cut goes on after it. For type 0 an image of 112 x 60 triggers
  // it, being under the height of 64.
  if (!preCut && (image->width < minWidth || image->height < minHeight)) {
    FormatString(SharedTextBuffer, kVariableSizeText, name, name, image->width, image->height, type,
                 minWidth, minHeight);
    platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, SharedTextBuffer,
                             kVariableSizeCaption, platform::MessageBoxKind::kOk);
  }
  // The table's sizes go in first as a fallback; they stand when the image ends up without parts
  // or a cell reports no size.
  for (int i = 0; i < kWakuCutParts; ++i) {
    parts->widths[i] = WakuCutTable[type][i][2];
    parts->heights[i] = WakuCutTable[type][i][3];
  }
  // The cutter gives a part outside the image as a transparent one, so a small image still
  // yields all twelve parts.
  G00CutByRects(image, kWakuCutParts, &WakuCutTable[type][0][0]);
  if (image->type != kG00ImageParts) return;
  const int count = G00ImageGetPatternCount(image);
  if (count == 0) return;
  // The sizes arrays hold 32 entries, so further patterns are left out. The nine-cut flag is taken
  // from the full count and needs exactly nine, so a twelve-part cut gives 0.
  parts->count = std::min(count, kWakuPartMax);
  parts->nineCut = count == 9 ? 1 : 0;
  for (int i = 0; i < parts->count; ++i) {
    int width = -1, height = -1;
    G00ImageGetCellSize(image, i, &width, &height);
    // Both values start at -1, so a cell whose size was not filled in keeps the entry already
    // there.
    if (width < 0 || height < 0) continue;
    parts->widths[i] = width;
    parts->heights[i] = height;
  }
}

void CheckFixedWakuSizes() {
  for (int set = 0; set < kWakuSetCount; ++set) {
    if (SetType(set) != kWakuTypeFixed) continue;
    // Back to unknown first, so that a repeated check measures the set afresh instead of comparing
    // with the last run.
    WakuFixedSize[set] = {-1, -1};
    for (int frame = 0; frame < kWakuFrameCount; ++frame) {
      const WakuConfig& config = Config(set, frame);
      // Leaves the frame loop alone: a set shows one box at most, and the next sets are still
      // checked. Within a frame the NAME image comes before BACK, so it gets to set the size
      // first.
      if (!MatchFixedSize(set, config.name, kFixedNameMismatch)) break;
      if (!MatchFixedSize(set, config.back, kFixedBackMismatch)) break;
    }
  }
}

int CheckWakuNameFile(int set, int frame, char* nameOut) {
  // A pair outside the table answers like a frame with no name, so a caller has no separate error
  // to handle. The other checks do the same, for button numbers too.
  if (!ValidPair(set, frame)) return 2;
  return CheckImageName(Config(set, frame).name, true, nameOut);
}

int CheckWakuBackFile(int set, int frame, char* nameOut) {
  if (!ValidPair(set, frame)) return 2;
  return CheckImageName(Config(set, frame).back, true, nameOut);
}

int CheckWakuBtnFile(int set, int frame, char* nameOut) {
  if (!ValidPair(set, frame)) return 2;
  return CheckImageName(Config(set, frame).btn, false, nameOut);
}

int CheckWakuNamedBtnFile(int set, int frame, int button, char* nameOut) {
  if (!ValidPair(set, frame) || button < 0 || button >= kButtonImageCount) return 2;
  return CheckImageName(Config(set, frame).buttons.images[button], false, nameOut);
}

int CheckWakuExBtnFile(int set, int frame, int n, int m, char* nameOut) {
  // All four numbers are tested before the configuration is indexed, since none of the arrays
  // checks for itself.
  if (!ValidPair(set, frame) || n < 0 || n >= kWindowButtonExtraCount || m < 0 ||
      m >= kExtraButtonImageCount) {
    return 2;
  }
  return CheckImageName(Config(set, frame).buttons.extraImages[n][m], false, nameOut);
}

}  // namespace sf
