/*
 * Runs the life of the graphic objects' records: lazily filled run-time works, layered resets to
 * defaults, the release of image, ANM and GAN slots, and the clear calls built from these.
 * InitObjSide writes a side's saved records at once but only flags the works, and WorkOf copies
 * the shared fresh work in on first access. The accessors that hand out something writable drop
 * the settled mark, and NoteObjSettled sets it again once nothing is shown or held. Clearing must
 * go release, free, reset, because the resets overwrite the slot numbers and the type that the
 * release steps read.
 */
#include "objects/obj_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/redraw_map.h"
#include "objects/anm_anime.h"
#include "objects/obj_hooks.h"
#include "objects/obj_params.h"
#include "objects/obj_waits.h"

namespace sf {
namespace {

// Value-initialised, so the array starts as zero pages rather than being written at load.
ObjectWork ObjWorks[kObjMaxCount][2]{};
// The work the game-system initialisation gives every object.
ObjectWork FreshObjWork{};
// Bit object % 64 of word object / 64 is set while the work has not been used since the
// game-system initialisation: its first use gives it the fresh work, so that a start writes only
// the works it uses.
std::uint64_t ObjFreshWork[2][kObjMaxCount / 64] = {};

// Object 70 is bit 6 of word 1. The constant has to be 64 bits wide because the shift reaches 63.
std::uint64_t ObjBit(int object) { return std::uint64_t{1} << (object % 64); }

// While the fresh bit is set, the contents of the array element mean nothing, so run-time works
// are reached through here and not by indexing ObjWorks. The indices are not checked; callers do
// that first.
ObjectWork& WorkOf(int object, int side) {
  ObjectWork& work = ObjWorks[object][side];
  std::uint64_t& fresh = ObjFreshWork[side][object / 64];
  if ((fresh & ObjBit(object)) != 0) {
    fresh &= ~ObjBit(object);
    work = FreshObjWork;
  }
  return work;
}

// Then the frame's step sets nothing new, the marking finds nothing changed and the commit copies
// equal records.
bool IsSettled(const ObjectRecord& record, const ObjectWork& work) {
  const auto unplaced = [](const int32_t(&rect)[4]) {
    return rect[0] == -1 && rect[1] == -1 && rect[2] == -1 && rect[3] == -1;
  };
  const DisplayParams& d = work.disp;
  // A settled object is passed over by later frames, so every trace of an earlier drawing has to
  // be gone, last frame's part list and parameters included. Script parameters, effects and
  // motions are not tested: an empty object may carry them and still be settled.
  return record.type == kObjNone && record.anime.deleteRequest == 0 && work.fileSetIndex == -1 &&
         d.show == 0 && d.drawnX1 == -1 && d.drawnY1 == -1 && d.drawnX2 == -1 && d.drawnY2 == -1 &&
         work.partList.count == 0 && work.partListPrev.count == 0 && unplaced(work.hitRect) &&
         unplaced(work.shownRect) && d == work.dispPrev;
}

bool ValidSide(int side) { return side == 0 || side == 1; }

int ScreenW() { return Gameexe.early.screenWidth; }
int ScreenH() { return Gameexe.early.screenHeight; }

void ReleaseG00Slot(int slot) {
  if (slot >= 0 && slot < kG00FsSlotCount) G00FsRelease(slot);
}

// The type decides which cache the slot number belongs to, so this has to run while the record
// still has the type its image was loaded under.
void ReleaseImageSlot(const ObjectRecord* record, int slot) {
  if (slot < 0) return;
  if (record->type == kObjAnm) {
    if (slot < kAnmSlotCount) AnmRelease(slot, 0);
    return;
  }
  ReleaseG00Slot(slot);
}

void ReleaseBustParts(const ObjectWork* work) {
  for (int p : work->bustPartImages) ReleaseG00Slot(p);
}

void ReleaseGanSlot(int slot) {
  if (slot >= 0 && slot < kG00FsSlotCount) GanFsRelease(slot);
}

void FreeTextWork(ObjTextWork* text) {
  MemFree(text->text);
  MemFree(text->expanded);
  MemFree(text->laidOut);
  *text = {};
}

// The fourth value is the alpha. A saved frame's offset and alpha keep applying, so the neutral
// frame needs 255 there and not 0.
void ResetSavedGanFrame(ObjSavedGanFrame* frame) { *frame = {0, 0, 0, 255, 0}; }

int InitModOf(int object) { return Gameexe.tables.objectSettings[object].initMod; }

// The first step of the clear rule, shared by every caller that drops an object.
void RequestRedrawForUntracked(const ObjectRecord* record) {
  if (record->type == kObjWeather || record->type == kObjParent) RequestFullRedraw();
}

// Cuts a name so that it ends inside its field on a character boundary; true when cut.
bool TerminateName(char (&name)[kObjNameSize]) {
  // The last usable text position is 34, with the terminator at 35. A two-byte character starting
  // at 34 would end at 36, so the name is cut at 34; a single byte there still fits. A field
  // without a terminator is cut at 35 at the latest, so the scan never reads past it.
  int i = 0;
  while (name[i] != '\0') {
    // A lead byte directly before the terminator counts as one byte; counting two would step over
    // the terminator.
    const int bytes = IsStrLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < kObjNameSize &&
                              name[i + 1] != '\0'
                          ? 2
                          : 1;
    if (i + bytes > kObjNameSize - 1) {
      name[i] = '\0';
      return true;
    }
    i += bytes;
  }
  return false;
}

// Both fields may be -1. If either is out of range the whole pair is dropped, so a child number is
// not left behind with a replaced object.
bool RepairPair(BtnObjPair* pair) {
  if (pair->object >= -1 && pair->object < ObjCount() && pair->child >= -1) return false;
  *pair = {-1, -1};
  return true;
}

// Neutral answers of the hooks.
int NoBackground(int, int* x, int* y) {
  *x = *y = 0;
  return 0;
}
void NoQuake(int, int32_t* words) { std::fill_n(words, 8, 0); }
int Off() { return 0; }
int OffFor(int) { return 0; }
int NoExpansion(const char*, MemBlock*) { return 0; }
int NoWipeLevel() { return -1; }
int NoVoice() { return -1; }
int NoWatchedParent(int*, int*) { return 0; }
int NoSelection(int*, int*) { return 0; }
const char* NoThumbnail(const char*) { return nullptr; }

// Filled by position, so the entries have to follow the field order of ObjHooks.
constexpr ObjHooks kNeutralObjHooks = {
    NoBackground, NoQuake,     Off, OffFor,      OffFor,          Off,         Off,        NoVoice,
    Off,          NoExpansion, Off, NoWipeLevel, NoWatchedParent, NoSelection, NoThumbnail};

}  // namespace

std::uint64_t ObjSettledWork[2][kObjMaxCount / 64] = {};
ObjHooks ObjEngine = kNeutralObjHooks;
void ResetObjHooks() { ObjEngine = kNeutralObjHooks; }

// A configured 0 gives 1 and 600 gives 512, so loops up to this count stay inside the record
// arrays.
int ObjCount() { return std::clamp(Gameexe.tables.objectMax, 1, kObjMaxCount); }

ObjectRecord* GetObjRecord(int object, int side) {
  if (object < 0 || object >= ObjCount() || !ValidSide(side)) return nullptr;
  // The mark goes when the pointer is handed out, not when something is written. A pointer kept
  // past a later NoteObjSettled could change a record that the frames then pass by, so fetch it
  // anew.
  ObjSettledWork[side][object / 64] &= ~ObjBit(object);
  return &ObjRecords[object][side];
}

ObjectWork* GetObjWork(int object, int side) {
  if (object < 0 || object >= ObjCount() || !ValidSide(side)) return nullptr;
  ObjSettledWork[side][object / 64] &= ~ObjBit(object);
  return &WorkOf(object, side);
}

const ObjectWork* ReadObjWork(int object, int side) {
  if (object < 0 || object >= ObjCount() || !ValidSide(side)) return nullptr;
  // Reading can still trigger the first-use copy of the fresh work; only the settled mark is left
  // alone.
  return &WorkOf(object, side);
}

void NoteObjSettled(int object, int side) {
  if (object < 0 || object >= ObjCount() || !ValidSide(side)) return;
  // Only sets the mark. A record that is not settled keeps whatever mark it has, as clearing is
  // left to the accessors.
  if (IsSettled(ObjRecords[object][side], WorkOf(object, side))) {
    ObjSettledWork[side][object / 64] |= ObjBit(object);
  }
}

void ForgetObjSettledMarks() {
  for (auto& words : ObjSettledWork) std::fill(std::begin(words), std::end(words), 0);
}

ObjChildRecord* ObjChildren(const ObjChildTable& table) {
  return table.count > 0 ? table.block.As<ObjChildRecord>() : nullptr;
}

void ResetObjRepSlots(ObjParamBlock* block) {
  std::fill_n(block->repPosX, kObjRepSlots, 0);
  std::fill_n(block->repPosY, kObjRepSlots, 0);
  std::fill_n(block->repTr, kObjRepSlots, uint8_t{255});
}

// Zeroes everything, then sets the fields whose neutral value is not 0, such as scale 1000 and a
// display area of -1 for the whole screen. A new parameter with a non-zero default needs its line
// here.
void ResetObjParamBlock(ObjParamBlock* block) {
  *block = {};
  block->tr = 255;
  std::fill_n(block->dispArea, 4, -1);
  std::fill_n(block->dispRect, 4, kDispRectNone);
  block->mmx = 1;
  block->quake = 1;
  block->scaleX = block->scaleY = 1000;
  ResetObjRepSlots(block);
}

void ResetObjGanOffsets(ObjectRecord* record) {
  record->ganPosX = record->ganPosY = 0;
  record->ganTr = 255;
  record->ganExtra = 0;
}

// Length 0 turns each channel off and frees each motion slot. A motion stores its target value
// when it starts, so dropping it midway leaves the parameter at the target.
void ResetObjEffects(ObjectRecord* record) {
  record->effects = {};
  std::fill_n(record->motions, kObjMotionSlots, ObjMotion{});
}

// Sets single fields instead of zeroing the state, so those not listed, such as startTime, keep
// their values.
void ResetObjAnimeDefaults(ObjAnimeState* s) {
  s->animeMode = kAnimeNone;
  s->restartRequest = 1;
  s->frameHeld = 0;
  s->ended = 0;
  s->deleteRequest = 0;
  s->endCount = 0;
  s->pendingWait = -1;
  s->lastBlinkWait = -1;
  s->blinkOpening = 0;
  s->mouthState = 0;
  s->ganPart = -1;
  s->queuedGanMode = -1;
  s->ganRestoreSaved = 0;
  s->savedGanMode = -1;
}

void ResetObjButton(ObjButton* button) { *button = {-1, -1, -1, -1, 0, 0}; }

// Leaves the type, the file names and the work alone, so the object keeps its image and its slot
// references.
void ResetObjRecordParams(ObjectRecord* record) {
  ResetObjAnimeDefaults(&record->anime);
  ResetObjParamBlock(&record->params);
  ResetObjGanOffsets(record);
  ResetSavedGanFrame(&record->savedGanFrame);
  ResetObjEffects(record);
  ResetObjButton(&record->button);
}

void ResetWeatherParams(int32_t* p) {
  // A list shorter than kWeatherParamCount would still compile, with zeros at its end, so extend
  // it whenever the count grows.
  static constexpr int32_t kDefaults[kWeatherParamCount] = {
      0,    128,  -1, 0, 0,    0, 0,   1000, 1, 1, 0, 0, 0, 0,   3000,
      3000, 1000, 2,  4, 8000, 0, 255, 0,    0, 0, 0, 0, 0, 200, 70};
  std::copy_n(kDefaults, kWeatherParamCount, p);
}

void ResetObjTypeParams(ObjectRecord* record) {
  record->filterRect[0] = record->filterRect[1] = 0;
  // The corners are inclusive: a screen 640 wide gives 639.
  record->filterRect[2] = ScreenW() - 1;
  record->filterRect[3] = ScreenH() - 1;
  record->winBgColour = 0;
  // Fields not assigned here, such as changeCount, keep their values.
  ObjTextFormat& text = record->textFormat;
  text.size = 16;
  text.xSpace = text.ySpace = text.lineChars = text.color = 0;
  text.shadowColor = 255;
  record->numberFormat = {0, 0, 0, 0, 1, 0};
  record->repPatNo = 0;
  ResetWeatherParams(record->weatherParams);
}

void ResetObjParams(int object, int side) {
  if (ObjectRecord* record = GetObjRecord(object, side)) ResetObjRecordParams(record);
}

void ResetObjParamsBothSides(int object) {
  ResetObjParams(object, 0);
  ResetObjParams(object, 1);
}

void ResetObjSideParams(int side) {
  for (int i = 0; i < ObjCount(); ++i) ResetObjParams(i, side);
}

void ResetObjRepParams(int object, int side) {
  if (ObjectRecord* record = GetObjRecord(object, side)) ResetObjRepSlots(&record->params);
}

void ResetObjRepParamsBothSides(int object) {
  ResetObjRepParams(object, 0);
  ResetObjRepParams(object, 1);
}

void ResetObjSideRepParams(int side) {
  for (int i = 0; i < ObjCount(); ++i) ResetObjRepParams(i, side);
}

// Overwrites slot numbers without dropping their references, so release the images first or those
// references are lost.
void ResetObjImageSlots(ObjectRecord* record, ObjectWork* work) {
  record->requestedType = kObjNone;
  record->type = kObjNone;
  record->fileName[0] = '\0';
  record->toneCurve = -1;
  record->thumbnailNo = -1;
  work->imageSlot = -1;
  work->bustShotRecord = -1;
  std::fill_n(work->bustPartImages, 3, -1);
}

void ResetObjFileSlots(ObjectRecord* record, ObjectWork* work) {
  ResetObjImageSlots(record, work);
  record->ganFileName[0] = '\0';
  record->fileSetName[0] = '\0';
  work->ganSlot = -1;
  work->fileSetIndex = -1;
  work->fileSetEntry = -1;
  DisplayParamsReset(&work->disp, 0, &work->partList);
}

void ResetObjWorkState(ObjectWork* work) {
  work->text = {};
  work->weather = {};
  work->children = {};
  work->bustParts = {};
  // -1 stands for no pattern drawn last frame; the zero left by the line above would read as
  // pattern 0.
  std::fill_n(work->bustParts.prevPattern, 3, -1);
}

// A child record has no child table of its own, so one pass over the array reaches everything
// held. The block is freed last because the children live in it.
void FreeObjChildTable(ObjChildTable* table) {
  if (ObjChildRecord* children = ObjChildren(*table)) {
    for (int i = 0; i < table->count; ++i) {
      ObjChildRecord& child = children[i];
      ReleaseG00Slot(child.imageSlot);
      ReleaseGanSlot(child.ganSlot);
      FreeTextWork(&child.text);
    }
  }
  MemFree(table->block);
  *table = {};
}

void FreeObjWorkMemory(ObjectWork* work) {
  MemFree(work->text.text);
  MemFree(work->text.expanded);
  MemFree(work->text.laidOut);
  MemFree(work->weather.particles);
  FreeObjChildTable(&work->children);
  // The sizes and counts that described the freed blocks, such as the particle count, have to go
  // to zero with them.
  ResetObjWorkState(work);
}

void ReleaseObjImages(const ObjectRecord* record, const ObjectWork* work) {
  ReleaseImageSlot(record, work->imageSlot);
  ReleaseBustParts(work);
}

// Nothing is marked as released, so a second call before the reset would drop the same references
// twice.
void ReleaseObjFiles(const ObjectRecord* record, const ObjectWork* work) {
  ReleaseObjImages(record, work);
  ReleaseGanSlot(work->ganSlot);
}

// The files, GAN offsets, effects, motions and button go back to defaults in either form; full
// adds the animation state, the parameters and the per-type values.
void ResetObjRecordAndWork(ObjectRecord* record, ObjectWork* work, int full) {
  ResetObjFileSlots(record, work);
  record->waipCopy = 0;
  record->saveChild = 0;
  if (full) {
    ResetObjAnimeDefaults(&record->anime);
    ResetObjParamBlock(&record->params);
  }
  // Without full the animation state survives, but the saved GAN frame is reset below, so the mode
  // saved along with it must go too.
  record->anime.savedGanMode = -1;
  ResetObjGanOffsets(record);
  ResetSavedGanFrame(&record->savedGanFrame);
  ResetObjEffects(record);
  ResetObjButton(&record->button);
  if (full) ResetObjTypeParams(record);
  ResetObjWorkState(work);
}

void ReleaseAndResetObj(ObjectRecord* record, ObjectWork* work, int full) {
  ReleaseObjFiles(record, work);
  FreeObjWorkMemory(work);
  ResetObjRecordAndWork(record, work, full);
}

void ClearObj(int object, int side, int full) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (!record) return;
  RequestRedrawForUntracked(record);
  // The null check above also proves the object number in range for these two table lookups.
  const int whole = InitModOf(object) != 0 || full != 0 || ObjKeepMode[object] == 2;
  ReleaseAndResetObj(record, GetObjWork(object, side), whole);
}

void ClearObjBothSides(int object, int full) {
  ClearObj(object, 0, full);
  ClearObj(object, 1, full);
}

void ClearObjSide(int side, int full) {
  for (int i = 0; i < ObjCount(); ++i) ClearObj(i, side, full);
}

void ClearAllObjs(int full) {
  ClearObjSide(0, full);
  ClearObjSide(1, full);
}

// Overwrites the work without freeing or releasing, so it is for works that hold nothing;
// ReleaseAndResetObj is the form for one in use.
void InitObjRecordAndWork(ObjectRecord* record, ObjectWork* work) {
  *work = {};
  ResetObjFileSlots(record, work);
  record->waipCopy = 0;
  record->saveChild = 0;
  ResetObjRecordParams(record);
  ResetObjTypeParams(record);
  ResetObjWorkState(work);
  // Reset the same way as disp, since IsSettled requires the two to be equal.
  DisplayParamsReset(&work->dispPrev, 0, &work->partListPrev);
  // Unplaced, as every frame leaves an object without anything.
  std::fill_n(work->hitRect, 4, -1);
  std::fill_n(work->shownRect, 4, -1);
}

void InitObjSide(int side) {
  if (!ValidSide(side)) return;
  for (int i = 0; i < ObjCount(); ++i) {
    // The keep mode has no side, so initialising either side resets it for both.
    ObjKeepMode[i] = 0;
    ObjectRecord& record = ObjRecords[i][side];
    InitObjRecordAndWork(&record, &FreshObjWork);
    // The old work is neither read nor freed: its first use overwrites it. Blocks and references
    // it holds must be given up before this call.
    ObjFreshWork[side][i / 64] |= ObjBit(i);
    // A fresh object is settled, so the frames pass it by until it is used.
    if (IsSettled(record, FreshObjWork)) {
      ObjSettledWork[side][i / 64] |= ObjBit(i);
    } else {
      ObjSettledWork[side][i / 64] &= ~ObjBit(i);
    }
  }
}

// Given 7 and 3, it leaves 3 and 7 with a count of 5. The swap stays even when 0 is returned,
// while the count is then not written.
int OrderObjRange(int* object1, int* object2, int* count) {
  if (*object1 > *object2) std::swap(*object1, *object2);
  if (*object1 < 0 || *object2 >= ObjCount()) return 0;
  *count = *object2 - *object1 + 1;
  return 1;
}

void ResetObjAnimeStartTimes() {
  const int32_t now = AnimClock;
  // Written past the accessor, so settled marks stay; that is fine because IsSettled does not look
  // at startTime.
  for (int i = 0; i < ObjCount(); ++i) {
    ObjRecords[i][0].anime.startTime = now;
    ObjRecords[i][1].anime.startTime = now;
  }
}

// The first match in object order decides, front side before back, so an answer of 1 does not rule
// out a thumbnail further on.
int CheckObjChildOrThumb() {
  for (int i = 0; i < ObjCount(); ++i) {
    for (const ObjectRecord& record : ObjRecords[i]) {
      if (record.type == kObjParent && record.saveChild == 0) return 1;
      if (record.type == kObjThumbnail) return 2;
    }
  }
  return 0;
}

void RepairLoadedObjRecords() {
  int names = 0;
  int styles = 0;
  // Scratch display parameters for the style call below, so the objects' own are not touched.
  DisplayParams unshown = {};
  for (int i = 0; i < ObjCount(); ++i) {
    for (ObjectRecord& record : ObjRecords[i]) {
      names += TerminateName(record.fileName);
      names += TerminateName(record.ganFileName);
      names += TerminateName(record.fileSetName);
      // The text style held as the text commands hold it: the layout sums its size.
      const ObjTextFormat f = record.textFormat;
      const int held = SetRecTextStyle(&record.textFormat, &unshown, f.size, f.xSpace, f.ySpace,
                                       f.lineChars, f.color, f.shadowColor, f.shadowMode);
      // The style is held for every record, but only text objects count towards the report.
      if (record.type == kObjText) styles += held;
    }
  }
  BtnObjGroup& groups = LiveBtnObjGroup;
  int buttons = 0;
  // The groups run from 0 to 9, so 10 is already outside; -1 stays as the value for none.
  if (groups.current < -1 || groups.current >= kBtnObjGroupCount) {
    groups.current = -1;
    ++buttons;
  }
  for (BtnObjGroupEntry& group : groups.groups) {
    for (BtnObjPair* pair :
         {&group.hit, &group.pushed, &group.decided, &group.pushedRight, &group.decidedRight}) {
      buttons += RepairPair(pair);
    }
  }
  if (names == 0 && buttons == 0 && styles == 0) return;
  char detail[128];
  std::snprintf(detail, sizeof detail,
                "names cut: %d, button-object group values reset: %d, text styles held: %d", names,
                buttons, styles);
  DebugMsgReport("Loaded object records repaired", detail, kDebugMsgWarning, kDebugMsgNoCategory);
}

namespace {

// "未処理のオブジェクトアニメです。" and "未処理のオブジェクトタイプです。"; one box per run for
// both.
constexpr char kUnknownAnimeText[] =
    "\x96\xA2\x8F\x88\x97\x9D\x82\xCC\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4E"
    "\x83\x67\x83\x41\x83\x6A\x83\x81\x82\xC5\x82\xB7\x81\x42";
constexpr char kUnknownTypeText[] =
    "\x96\xA2\x8F\x88\x97\x9D\x82\xCC\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4E"
    "\x83\x67\x83\x5E\x83\x43\x83\x76\x82\xC5\x82\xB7\x81\x42";
int UnknownObjBoxShown = 0;

void ReportUnknownObj(const char* text) {
  if (DebugModeFlag == 0 || UnknownObjBoxShown != 0) return;
  // Set before the box opens, so that a call arriving while it is up cannot open a second one.
  UnknownObjBoxShown = 1;
  ShowModalOkBox(text, "ERR");
}

}  // namespace

int IsRecAnimating(const ObjectRecord& record) {
  const ObjAnimeState& s = record.anime;
  if (s.animeMode > kAnimeMouthFlap) ReportUnknownObj(kUnknownAnimeText);
  // A range test on the enum, so the modes from kAnimeOneShot to kAnimeOneShotRelease have to stay
  // adjacent.
  return s.animeMode >= kAnimeOneShot && s.animeMode <= kAnimeOneShotRelease && !s.ended ? 1 : 0;
}

int IsAnyObjAnimating() {
  for (int i = 0; i < ObjCount(); ++i) {
    const ObjectRecord& r = ObjRecords[i][0];
    switch (r.type) {
      case kObjImage:
      case kObjAnm:
        if (IsRecAnimating(r)) return 1;
        break;
      case kObjWeather:
        return 1;
      case kObjParent: {
        // Taking the work clears the settled mark, which costs nothing here: a parent has a type,
        // so it is never settled.
        const ObjChildTable& table = GetObjWork(i, 0)->children;
        const ObjChildRecord* children = ObjChildren(table);
        for (int c = 0; children && c < table.count; ++c) {
          // Only image children are examined; a child of another type does not make the parent
          // count as animating.
          if (children[c].record.type == kObjImage && IsRecAnimating(children[c].record)) return 1;
        }
        break;
      }
      default:
        // Known types without an animation of their own, such as text (4), pass silently; a value
        // such as 10 or -1 is reported and the scan goes on.
        if (r.type > kObjThumbnail || r.type < 0) ReportUnknownObj(kUnknownTypeText);
        break;
    }
  }
  return 0;
}

}  // namespace sf
