/*
 * Keeps the child tables of objects: it creates, looks up, loads, clears, copies and frees
 * children, and reports bad numbers. Work comes in by parent, side and index and goes through
 * GetObjChild or its table and range forms. Loads then resolve the GAN and file set, fetch the new
 * image, clear the child and finish in FinishChildLoad. A child holds references to its image and
 * GAN slots and owns its text blocks, so releasing must come before the resets that overwrite
 * them. Changes to what is drawn end in MarkObjChildChanged.
 */
#include "objects/children/obj_children.h"

#include <cstddef>
#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "objects/obj_loading.h"

namespace sf {

// Shared by both kinds of report: it holds the two box counters and the last pair reported.
ObjChildReportState ObjChildReports = kObjChildReportsAtStart;

namespace {

// Applies to the number errors and the missing-image boxes separately, each with its own counter.
constexpr int kReportLimit = 3;

// "子供オブジェクトエラー"
constexpr char kChildErrorCaption[] =
    "\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[";
// "■子供オブジェクトエラー"
constexpr char kChildErrorHeadline[] =
    "\x81\xA1\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[";
// "親のバッファ番号が異常です。"
constexpr char kBadParentShort[] =
    "\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B";
// The literals are broken up after some escapes because a hex escape in C++ takes in every hex
// digit that follows: \x83 directly before F would be read as one longer escape. Keep the breaks
// when editing these texts.
constexpr char kBadParentBox[] =
    "\x81\xA1\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[\n\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B\n\n\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86 = %$d";
// "親のバッファ番号を間違っているか、まだ子供が作成されていません。"
constexpr char kNoTableShort[] =
    "\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xF0\x8A\xD4\x88\xE1\x82\xC1\x82\xC4\x82\xA2\x82\xE9\x82\xA9"
    "\x81"
    "A\x82\xDC\x82\xBE\x8Eq\x8B\x9F\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kNoTableBox[] =
    "\x81\xA1\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[\n\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xF0\x8A\xD4\x88\xE1\x82\xC1\x82\xC4\x82\xA2\x82\xE9\x82\xA9"
    "\x81"
    "A\x82\xDC\x82\xBE\x8Eq\x8B\x9F\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B\n\n\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86 = %$d\n\n\x81\xE1\x8Eq\x8B\x9F\x8D\xEC\x90\xAC\x96\xBD\x97\xDF"
    "\x81\xE2\n\x81@OBJFRONTCHILD / OBJBACKCHILD";
// "子供のバッファ番号が異常です。"
constexpr char kBadChildShort[] =
    "\x8Eq\x8B\x9F\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B";
// Takes four numbers in this order: parent, count, count - 1, child. With 5 children and child 7
// asked for, the lower part shows 5, the range 0 to 4, and 7.
constexpr char kBadChildBox[] =
    "\x81\xA1\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[\n\x8Eq\x8B\x9F\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B\n\n\x90"
    "e\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86 = %$d\n\x8Eq\x8B\x9F\x82\xCC\x90\x94 = %$d ( 0 \x81` %$d )\n\n"
    "\x8Eq\x8B\x9F\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86 = %$d";
// "■ＥＲＲ：親オブジェクトに画像が読み込まれていません。"
constexpr char kNoParentImageHeadline[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x90"
    "e\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x82\xC9\x89\xE6\x91\x9C\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDC\x82\xEA\x82\xC4"
    "\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "オブジェクト番号: %03d  子供番号: %03d"
constexpr char kNoParentImageDetail[] =
    "\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x94\xD4\x8D\x86: %03d  \x8Eq\x8B\x9F\x94\xD4\x8D\x86: %03d";
// Takes the parent and then the child, the same two numbers as kNoParentImageDetail.
constexpr char kNoParentImageBox[] =
    "\x90"
    "e\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x82\xC9\x89\xE6\x91\x9C\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDC\x82\xEA\x82\xC4"
    "\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\n\x90"
    "e\x82\xA9\x8Eq\x8B\x9F\x82\xCC\x82\xC7\x82\xBF\x82\xE7\x82\xA9\x82\xC9\x93\xC7\x82\xDD\x8D\x9E"
    "\x82\xF1\x82\xC5\x89\xBA\x82\xB3\x82\xA2\x81"
    "B\n\n\x83t\x83@\x83"
    "C\x83\x8B\x83Z\x83"
    "b\x83g\x82\xF0\x8Eg\x97p\x82\xB7\x82\xE9\x8F\xEA\x8D\x87\x82\xCD\x81"
    "A\x8Eq\x8B\x9F\x82\xC9\x93\xC7\x82\xDD\x8D\x9E\x82\xF1\x82\xC5\x89\xBA\x82\xB3\x82\xA2\x81"
    "B\n\n\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x94\xD4\x8D\x86: %03d\n\x8Eq\x8B\x9F\x94\xD4\x8D\x86: %03d";

// Indexes the settings without a check, so parent must be valid. The callers ask once a child of
// that parent has been found.
int ParentInitMod(int parent) { return Gameexe.tables.objectSettings[parent].initMod; }

// A null name is stored as an empty one. Taking the field as an array reference ties the bound to
// the real field size, so a plain pointer cannot be passed by mistake.
void StoreName(char (&field)[kObjNameSize], const char* name) {
  StrCopyBounded(name ? name : "", field, kObjNameSize);
}

// A name field copied out, terminated even when a loaded record left it unterminated.
void CopyName(char (&out)[kObjNameSize], const char (&field)[kObjNameSize]) {
  std::memcpy(out, field, kObjNameSize);
  // Costs a name that fills the whole field its last character, in exchange for a string the
  // loaders can read.
  out[kObjNameSize - 1] = '\0';
}

// Accepts -1 and other numbers outside the slot range, so callers can pass a GAN slot along
// without first asking whether there is one.
void DropGan(int slot) {
  if (slot >= 0 && slot < kGanFsSlotCount) GanFsRelease(slot);
}

// The blocks are freed before the struct is emptied; emptied first, their handles would be lost.
// Afterwards the handles are zero, which CopyChildWith reads as no text.
void FreeChildText(ObjChildRecord* child) {
  MemFree(child->text.text);
  MemFree(child->text.expanded);
  MemFree(child->text.laidOut);
  child->text = {};
}

// The GAN and file set a load leaves the child with.
void StoreChildGanAndSet(ObjChildRecord* child, int ganSlot, const char* ganName,
                         const ObjFileSetBinding* set) {
  // The child takes over the caller's reference, so no second one is added here and the caller
  // must not release it. Without a set the binding stays at the -1 that the earlier reset wrote.
  child->ganSlot = ganSlot;
  if (ganSlot >= 0) SetObjChildGanName(child, ganName);
  if (set) {
    child->fileSetIndex = set->index;
    child->fileSetEntry = set->entry;
    SetObjChildFileSetName(child, set->setName);
  }
}

// The end of a load or replacement into a child whose work was cleared: the image stored, or
// the set followed without one, or the parent's image shared for an empty name; a GAN reference
// the child does not keep is given back.
void FinishChildLoad(int parent, int side, int index, ObjChildRecord* child, int requestedType,
                     const ObjLoadedImage& loaded, const char* file, int tone, int ganSlot,
                     const char* gan, const ObjFileSetBinding* set) {
  // No image came back at all. With a set the child keeps its kind, GAN and binding, so
  // StepObjChildFileSet can load an image once the entry changes. Without one it stays cleared,
  // and the GAN reference, having no owner, is given back.
  if (loaded.slot == kObjSlotNone) {
    if (set) {
      SetObjChildKind(child, requestedType, requestedType, tone);
      StoreChildGanAndSet(child, ganSlot, gan, set);
    } else {
      DropGan(ganSlot);
    }
    return;
  }
  char searched[kPathSize];
  ObjBareName(file, searched);
  // An empty bare name asks for the parent's picture, but just for the kinds none, image and
  // number; for other kinds the empty name goes on to the steps below.
  if (searched[0] == '\0' &&
      (requestedType == kObjNone || requestedType == kObjImage || requestedType == kObjNumber)) {
    // The GAN looked up for this load is dropped because TakeParentImage brings the parent's own
    // GAN, if it has one.
    DropGan(ganSlot);
    if (!TakeParentImage(requestedType, child, *GetObjRecord(parent, side),
                         *GetObjWork(parent, side))) {
      ClearObjChild(parent, side, index, 0);
      if (DebugModeFlag != 0) ReportObjChildNoParentImage(parent, index);
    }
    return;
  }
  // A negative slot other than kObjSlotNone means a kind that loaded without an image slot: the
  // types are recorded and the image slot stays -1.
  if (loaded.slot < 0) {
    child->record.requestedType = requestedType;
    child->record.type = loaded.type;
  } else {
    SetObjChildKindAndImage(requestedType, loaded.type, loaded.slot, child, searched, tone);
  }
  StoreChildGanAndSet(child, ganSlot, gan, set);
  MarkObjChildChanged(child);
}

// The copy of a child into the child of a destination table, the text under the tag given.
void CopyChildWith(int parent, int side, int index, ObjChildTable* destination,
                   const ObjChildTable* source, int sourceIndex, const char* textTag) {
  // Builds the child through the ordinary create and load calls, so that it gets its own
  // references, and then copies the parameters over it. Those calls find the child by parent, side
  // and index while the copy writes through destination, so destination must be that parent's own
  // table.
  ObjChildRecord* to = ObjChildren(*destination);
  const ObjChildRecord* from = ObjChildren(*source);
  if (!to || !from || index < 0 || index >= destination->count || sourceIndex < 0 ||
      sourceIndex >= source->count) {
    return;
  }
  to += index;
  from += sourceIndex;
  const ObjectRecord& f = from->record;
  // Branches on the type the source really has but creates with the type that was requested, so
  // the copy goes through the same choice of kind as the source did.
  switch (f.type) {
    case kObjNone:
      // An empty source still passes its parameters on below; the clear removes the old picture,
      // names and text.
      ClearObjChild(parent, side, index, 0);
      break;
    case kObjFilter:
    case kObjText:
      CreateObjChildOfType(parent, side, index, f.requestedType);
      break;
    case kObjThumbnail:
      // The picture is fetched again by save slot number. If that fails the child is left cleared,
      // yet it receives the parameters all the same.
      CreateObjChildThumbnail(parent, side, index, f.thumbnailNo, f.requestedType);
      break;
    default: {
      char name[kObjNameSize];
      char ganName[kObjNameSize];
      char setName[kObjNameSize];
      CopyName(name, f.fileName);
      CopyName(ganName, f.ganFileName);
      CopyName(setName, f.fileSetName);
      // Loads by the recorded names. A source that shares its parent's image has that file name in
      // its record, so the copy opens the file itself instead of depending on its new parent.
      LoadObjChildFile(parent, side, index, f.requestedType, name, f.toneCurve, ganName, setName);
      break;
    }
  }
  // Everything from RepPatNo to the end of the record: parameters, animation, effects, motions
  // and button words.
  constexpr size_t kFrom = offsetof(ObjectRecord, repPatNo);
  // Must come after the load, whose clear would reset the button and effect words again. The bytes
  // are taken as they are, so a field that holds a reference or owns memory must not stand behind
  // repPatNo.
  std::memcpy(reinterpret_cast<char*>(&to->record) + kFrom,
              reinterpret_cast<const char*>(&f) + kFrom, sizeof(ObjectRecord) - kFrom);
  // The source's text is duplicated because both children free their own. The laid-out and
  // expanded blocks are not copied, and a source without text leaves the destination without one.
  MemFree(to->text.text);
  if (from->text.text.handle != 0) {
    StrDupToBlock(to->text.text, from->text.text.As<const char>(), textTag);
  }
}

}  // namespace

// A parent without children counts as an error here, like a bad parent number, so callers get
// either a table with children or null.
ObjChildTable* GetObjChildTable(int parent, int side) {
  ObjectWork* work = GetObjWork(parent, side);
  if (!work || !ObjChildren(work->children)) {
    ReportObjChildError(parent, side, 0);
    return nullptr;
  }
  return &work->children;
}

// The pointer goes straight into the table. It stays good through clears and loads, which work in
// place, but not past SetObjChildCount or a table copy onto this parent, which free the block.
ObjChildRecord* GetObjChild(int parent, int side, int child) {
  ObjectWork* work = GetObjWork(parent, side);
  ObjChildRecord* children = work ? ObjChildren(work->children) : nullptr;
  if (!children || child < 0 || child >= work->children.count) {
    ReportObjChildError(parent, side, child);
    return nullptr;
  }
  return &children[child];
}

// The ordered ends are written back to the caller, who can then loop from child1 up to and
// including child2. The swap stays in place even when null is returned.
ObjChildTable* GetObjChildRange(int parent, int side, int* child1, int* child2) {
  if (*child1 > *child2) std::swap(*child1, *child2);
  ObjChildTable* table = GetObjChildTable(parent, side);
  if (!table) return nullptr;
  if (*child1 < 0 || *child2 >= table->count) {
    // Child 0 of this parent exists, so the report shows nothing but counts.
    ReportObjChildError(parent, side, 0);
    return nullptr;
  }
  return table;
}

void ReportObjChildError(int parent, int side, int child) {
  if (DebugModeFlag == 0) return;
  ObjChildReportState& s = ObjChildReports;
  // Silences the pair reported last until another one comes between: 3/7, 3/7, 4/0, 3/7 uses three
  // reports, not four. The side is not compared, so the same numbers on the other side are
  // silenced too.
  if (s.errorCount >= kReportLimit || (s.lastParent == parent && s.lastChild == child)) return;
  ++s.errorCount;
  s.lastParent = parent;
  s.lastChild = child;
  const ObjectWork* work = GetObjWork(parent, side);
  const char* shortText = nullptr;
  // Tests from the outside in: the count can be read only when the work exists, and the child
  // number means something only when there is a table. The case that holds fills the shared buffer
  // for the box and picks the short text for the message list.
  if (!work) {
    FormatString(SharedTextBuffer, kBadParentBox, parent);
    shortText = kBadParentShort;
  } else if (!ObjChildren(work->children)) {
    FormatString(SharedTextBuffer, kNoTableBox, parent);
    shortText = kNoTableShort;
  } else if (child < 0 || child >= work->children.count) {
    const int count = work->children.count;
    FormatString(SharedTextBuffer, kBadChildBox, parent, count, count - 1, child);
    shortText = kBadChildShort;
  } else {
    return;
  }
  ShowModalOkBox(SharedTextBuffer, kChildErrorCaption);
  DebugMsgReport(kChildErrorHeadline, shortText, kDebugMsgError, kDebugMsgNoCategory);
}

// Writes the message on each call but stops showing the box after the limit. Debug mode is not
// tested here; FinishChildLoad tests it before calling.
void ReportObjChildNoParentImage(int parent, int child) {
  char detail[96];
  FormatString(detail, kNoParentImageDetail, parent, child);
  DebugMsgReport(kNoParentImageHeadline, detail, kDebugMsgError, kDebugMsgNoCategory);
  if (ObjChildReports.noImageBoxes >= kReportLimit) return;
  FormatString(SharedTextBuffer, kNoParentImageBox, parent, child);
  ShowModalOkBox(SharedTextBuffer, kChildErrorCaption);
  ++ObjChildReports.noImageBoxes;
}

void MarkObjChildChanged(ObjChildRecord* child) {
  // Counts from the previous state's number rather than its own, so several marks before dispPrev
  // catches up give one and the same value: with 4 there, two calls both leave 5.
  child->disp.changeCount = child->dispPrev.changeCount + 1;
}

// Setting the slot to -1 makes a second call harmless, as the reference is then not given back
// twice.
void ReleaseObjChildImage(ObjChildRecord* child) {
  if (child->imageSlot >= 0 && child->imageSlot < kG00FsSlotCount) G00FsRelease(child->imageSlot);
  child->imageSlot = -1;
}

// Gives up the image and the GAN together. A file set step uses ReleaseObjChildImage instead,
// because its GAN has to stay.
void ReleaseObjChildFiles(ObjChildRecord* child) {
  ReleaseObjChildImage(child);
  DropGan(child->ganSlot);
  child->ganSlot = -1;
}

// Overwrites the slots without releasing them, so ReleaseObjChildFiles has to run first on a child
// in use. Parameters, text and button words are left alone, which is what a file replacement
// needs.
void ResetObjChildWork(ObjChildRecord* child) {
  ObjectRecord& r = child->record;
  r.requestedType = kObjNone;
  r.type = kObjNone;
  r.fileName[0] = r.ganFileName[0] = r.fileSetName[0] = '\0';
  r.toneCurve = -1;
  r.thumbnailNo = -1;
  child->imageSlot = child->ganSlot = -1;
  child->fileSetIndex = child->fileSetEntry = -1;
  DisplayParamsReset(&child->disp, 0, nullptr);
}

// Releases nothing, which lets AllocObjChildTable run it on fresh memory where the slots hold no
// real references. Without full the animation, parameter and type words survive; the GAN offsets,
// effects and button are reset either way.
void ResetObjChildRecord(ObjChildRecord* child, int full) {
  ResetObjChildWork(child);
  ObjectRecord& r = child->record;
  r.waipCopy = 0;
  r.saveChild = 0;
  if (full) {
    ResetObjAnimeDefaults(&r.anime);
    ResetObjParamBlock(&r.params);
    // A child never reads the weather words, which this reset gives their defaults as well.
    ResetObjTypeParams(&r);
  }
  r.anime.savedGanMode = -1;
  ResetObjGanOffsets(&r);
  r.savedGanFrame = {0, 0, 0, 255, 0};
  ResetObjEffects(&r);
  ResetObjButton(&r.button);
}

// The order matters: the reset writes -1 over the slots, after which their references could no
// longer be given back.
void ClearObjChildRecord(ObjChildRecord* child, int full) {
  ReleaseObjChildFiles(child);
  FreeChildText(child);
  ResetObjChildRecord(child, full);
}

void ClearObjChild(int parent, int side, int child, int full) {
  ObjChildRecord* c = GetObjChild(parent, side, child);
  // The parent's initMod setting can turn a light clear into a full one, but never a full one into
  // a light one.
  if (c) ClearObjChildRecord(c, ParentInitMod(parent) != 0 || full != 0);
}

void ClearObjChildAll(int parent, int side, int full) {
  ForEachObjChild(parent, side, [&](ObjChildRecord* c) {
    ClearObjChildRecord(c, ParentInitMod(parent) != 0 || full != 0);
  });
}

// Hands over the record alone, so the slots and text blocks kept beside it in the child are out of
// reach and the picture stays.
void ResetObjChildParams(int parent, int side, int child) {
  if (ObjChildRecord* c = GetObjChild(parent, side, child)) ResetObjRecordParams(&c->record);
}

void ResetObjChildParamsAll(int parent, int side) {
  ForEachObjChild(parent, side, [](ObjChildRecord* c) { ResetObjRecordParams(&c->record); });
}

// Touches the repeat slots of the parameter block and leaves the child's other settings to
// ResetObjChildParams.
void ResetObjChildRepParams(int parent, int side, int child) {
  if (ObjChildRecord* c = GetObjChild(parent, side, child)) ResetObjRepSlots(&c->record.params);
}

void ResetObjChildRepParamsAll(int parent, int side) {
  ForEachObjChild(parent, side, [](ObjChildRecord* c) { ResetObjRepSlots(&c->record.params); });
}

// Does not free what the table held, so the callers run FreeObjChildTable first. With n 0 or less
// there is no block, and lookups treat the parent as having no children.
void AllocObjChildTable(int n, ObjChildTable* table) {
  if (n <= 0) return;
  MemAlloc(table->block, n * static_cast<int>(sizeof(ObjChildRecord)), "CHILD");
  ObjChildRecord* children = table->block.As<ObjChildRecord>();
  if (!children) return;
  // Set after the block is known to exist, so a failed allocation does not announce children that
  // are not there.
  table->count = n;
  for (int i = 0; i < n; ++i) ResetObjChildRecord(&children[i], 1);
}

// Starts the children over even when n equals the old count: 5 set on a parent with 5 gives five
// fresh ones. A count of 0 removes them. Pointers from GetObjChild are stale afterwards.
void SetObjChildCount(int object, int side, int n) {
  ObjectWork* work = GetObjWork(object, side);
  if (!work) return;
  FreeObjChildTable(&work->children);
  AllocObjChildTable(n, &work->children);
}

int TakeParentImage(int type, ObjChildRecord* child, const ObjectRecord& parent,
                    const ObjectWork& parentWork) {
  // Refuses a parent without an image and one bound to a file set, and returns 0 before anything
  // in the child has changed.
  if (parentWork.imageSlot < 0 || parentWork.imageSlot >= kG00FsSlotCount ||
      parentWork.fileSetIndex != -1) {
    return 0;
  }
  ObjectRecord& r = child->record;
  r.type = type != kObjNone ? type : kObjImage;
  child->imageSlot = parentWork.imageSlot;
  // Parent and child each release the slot on their own, so the child needs its own reference;
  // without it the first clear would take the image from the other. The GAN below follows the same
  // rule.
  G00FsAddRef(child->imageSlot);
  std::memcpy(r.fileName, parent.fileName, kObjNameSize);
  r.fileName[kObjNameSize - 1] = '\0';
  r.toneCurve = parent.toneCurve;
  if (parentWork.ganSlot >= 0 && parentWork.ganSlot < kGanFsSlotCount) {
    child->ganSlot = parentWork.ganSlot;
    GanFsAddRef(child->ganSlot);
    std::memcpy(r.ganFileName, parent.ganFileName, kObjNameSize);
    r.ganFileName[kObjNameSize - 1] = '\0';
  }
  MarkObjChildChanged(child);
  return 1;
}

// Takes over the caller's reference to slot and does not release the slot it overwrites, so the
// child must have given up its old image before.
void SetObjChildKindAndImage(int requestedType, int type, int slot, ObjChildRecord* child,
                             const char* name, int tone) {
  ObjectRecord& r = child->record;
  r.requestedType = requestedType;
  r.type = type;
  child->imageSlot = slot;
  StoreName(r.fileName, name);
  r.toneCurve = tone;
  MarkObjChildChanged(child);
}

void SetObjChildKind(ObjChildRecord* child, int requestedType, int type, int tone) {
  ObjectRecord& r = child->record;
  r.requestedType = requestedType;
  // A child without a requested kind counts as an image. The image slot is not touched, so this
  // also serves a child that has no picture yet.
  r.type = type != kObjNone ? type : kObjImage;
  r.toneCurve = tone;
  MarkObjChildChanged(child);
}

void SetObjChildGanName(ObjChildRecord* child, const char* name) {
  StoreName(child->record.ganFileName, name);
  MarkObjChildChanged(child);
}

void SetObjChildFileSetName(ObjChildRecord* child, const char* name) {
  StoreName(child->record.fileSetName, name);
  MarkObjChildChanged(child);
}

// Forgets the image slot without releasing it, so ReleaseObjChildImage comes first. The GAN, its
// name and the set binding are kept, which is what a file set step relies on.
void ClearObjChildKind(ObjChildRecord* child) {
  ObjectRecord& r = child->record;
  r.requestedType = kObjNone;
  r.type = kObjNone;
  r.fileName[0] = '\0';
  r.toneCurve = -1;
  r.thumbnailNo = -1;
  child->imageSlot = -1;
}

void LoadObjChildFile(int parent, int side, int index, int requestedType, const char* name,
                      int tone, const char* ganName, const char* setName) {
  ObjChildRecord* child = GetObjChild(parent, side, index);
  if (!child) return;
  char image[kPathSize];
  char gan[kPathSize];
  int ganSlot = -1;
  // A failed lookup may still have handed back a GAN slot, so it is dropped before the child is
  // cleared.
  if (!ResolveObjGanFile(name, ganName, image, gan, &ganSlot)) {
    DropGan(ganSlot);
    ClearObjChild(parent, side, index, 0);
    return;
  }
  ObjFileSetBinding set;
  const bool bound = LookupObjFileSet(setName, image, &set);
  // An entry that starts with a question mark loads no file. The child takes the requested kind
  // and the binding, and StepObjChildFileSet fills in an image when the entry changes.
  if (bound && set.file[0] == '?') {
    ClearObjChild(parent, side, index, 0);
    SetObjChildKind(child, requestedType, requestedType, tone);
    StoreChildGanAndSet(child, ganSlot, gan, &set);
    return;
  }
  const char* file = bound ? set.file : image;
  // The new image is loaded before the clear drops the old one, so that reloading the same
  // file keeps its slot.
  const ObjLoadedImage loaded = LoadObjChildImage(file, requestedType, tone, ganSlot >= 0);
  ClearObjChild(parent, side, index, 0);
  // The child pointer from the start is still good, as the clear reset the record in place. The
  // GAN reference passes on to FinishChildLoad, which stores it or drops it.
  FinishChildLoad(parent, side, index, child, requestedType, loaded, file, tone, ganSlot, gan,
                  bound ? &set : nullptr);
}

// Swaps the file and keeps the parameters, text and button words by using ResetObjChildWork
// instead of a clear. The exception is an empty name with no parent image to share, where
// FinishChildLoad clears the child.
void ReplaceObjChildFile(int parent, int side, int index, const char* name, int tone) {
  ObjChildRecord* child = GetObjChild(parent, side, index);
  if (!child) return;
  ObjectRecord& r = child->record;
  // These kinds do not take their content from a named file, so there is nothing to replace.
  if (r.type == kObjFilter || r.type == kObjText || r.type == kObjThumbnail) return;
  // The GAN stays through the replacement: one more reference before the old ones go.
  const int keptGan = child->ganSlot >= 0 && child->ganSlot < kGanFsSlotCount ? child->ganSlot : -1;
  if (keptGan >= 0) GanFsAddRef(keptGan);
  char gan[kObjNameSize];
  // The GAN name and the requested type are copied out now because ResetObjChildWork blanks both
  // in the record.
  CopyName(gan, r.ganFileName);
  const int requestedType = r.requestedType;
  char bare[kPathSize];
  ObjBareName(name, bare);
  ObjFileSetBinding set;
  const bool bound = LookupObjFileSetForReplace(bare, &set);
  if (bound && set.file[0] == '?') {
    ReleaseObjChildFiles(child);
    ResetObjChildWork(child);
    SetObjChildKind(child, requestedType, requestedType, tone);
    StoreChildGanAndSet(child, keptGan, gan, &set);
    return;
  }
  const char* file = bound ? set.file : bare;
  // Loaded while the child still holds its old image, as in LoadObjChildFile, so replacing a file
  // by itself does not drop the slot in between.
  const ObjLoadedImage loaded = LoadObjChildImage(file, requestedType, tone, keptGan >= 0);
  ReleaseObjChildFiles(child);
  ResetObjChildWork(child);
  FinishChildLoad(parent, side, index, child, requestedType, loaded, file, tone, keptGan, gan,
                  bound ? &set : nullptr);
}

void CreateObjChildThumbnail(int parent, int side, int index, int saveSlot, int type) {
  ObjChildRecord* child = GetObjChild(parent, side, index);
  if (!child) return;
  // Also fetched before the clear. A failed load therefore still clears the child, which ends
  // empty and not with its former picture.
  const int slot = LoadChildThumbnailSlot(saveSlot);
  ClearObjChild(parent, side, index, 0);
  if (slot < 0) return;
  child->imageSlot = slot;
  child->record.requestedType = type;
  child->record.type = type;
  child->record.thumbnailNo = saveSlot;
  MarkObjChildChanged(child);
}

// For kinds that need no file: the clear gives up the old image, GAN and text, and then the type
// alone is set.
void CreateObjChildOfType(int parent, int side, int index, int type) {
  ObjChildRecord* child = GetObjChild(parent, side, index);
  if (!child) return;
  ClearObjChild(parent, side, index, 0);
  child->record.requestedType = type;
  child->record.type = type;
  MarkObjChildChanged(child);
}

void StepObjChildFileSet(ObjChildRecord* child) {
  char file[kPathSize];
  // Nothing happens while the bound entry is unchanged, so the steps below run for a real change
  // and not on each call.
  if (!ReadChangedFileSetEntry(&child->fileSetIndex, &child->fileSetEntry, file)) return;
  // Kind and tone are saved first, since ClearObjChildKind wipes them and each way out of this
  // method has to put the kind back.
  const int requestedType = child->record.requestedType;
  const int tone = child->record.toneCurve;
  if (file[0] == '?') {
    // The entry now names no file: the picture goes but the kind, GAN and binding stay, so a later
    // change can bring a picture back.
    ReleaseObjChildImage(child);
    ClearObjChildKind(child);
    SetObjChildKind(child, requestedType, requestedType, tone);
    return;
  }
  const ObjLoadedImage loaded =
      LoadObjChildImage(file, requestedType, tone, child->ganSlot >= 0 ? 1 : 0);
  // The old image goes after the new one is loaded, and by ReleaseObjChildImage alone, because the
  // GAN keeps running over the new picture.
  ReleaseObjChildImage(child);
  ClearObjChildKind(child);
  if (loaded.slot == kObjSlotNone) {
    SetObjChildKind(child, requestedType, requestedType, tone);
  } else if (loaded.slot < 0) {
    child->record.requestedType = requestedType;
    child->record.type = loaded.type;
    MarkObjChildChanged(child);
  } else {
    char stored[kPathSize];
    // The record keeps the bare name, the same form that FinishChildLoad stores.
    ObjBareName(file, stored);
    SetObjChildKindAndImage(requestedType, loaded.type, loaded.slot, child, stored, tone);
  }
}

void CopyObjChild(int parent, int side, int child, int sourceParent, int sourceSide,
                  int sourceChild) {
  // Copying onto itself would clear the child before reading it.
  if (parent == sourceParent && side == sourceSide && child == sourceChild) return;
  ObjectWork* to = GetObjWork(parent, side);
  const ObjectWork* from = GetObjWork(sourceParent, sourceSide);
  // Bad parents are passed over without a report here, since the works are fetched directly and
  // not through GetObjChild.
  if (!to || !from) return;
  CopyObjChildInto(parent, side, child, &to->children, &from->children, sourceChild);
}

void CopyObjChildInto(int parent, int side, int child, ObjChildTable* destination,
                      const ObjChildTable* source, int sourceChild) {
  // The text tag differs from the one CopyObjChildTable uses, which tells the blocks of the two
  // kinds of copy apart.
  CopyChildWith(parent, side, child, destination, source, sourceChild, "objmoji07");
}

void CopyObjChildTable(const ObjChildTable* source, ObjChildTable* destination, int parent,
                       int side) {
  // A table copied onto itself would be freed before it was read.
  if (source == destination) return;
  // Freed before the source is looked at, so copying from a parent without children leaves the
  // destination without children too.
  FreeObjChildTable(destination);
  if (!ObjChildren(*source)) return;
  // The fresh table has the source's count and defaults throughout, so index i of one matches
  // index i of the other in the loop.
  AllocObjChildTable(source->count, destination);
  for (int i = 0; i < destination->count; ++i) {
    CopyChildWith(parent, side, i, destination, source, i, "objmoji08");
  }
}

}  // namespace sf
