/*
 * Turns the names of an image, a GAN and a file set into loaded slots and stores them in an
 * object's record and work. A load by name has a fixed order: the GAN comes first because it may
 * supply the image name, then the file set because it may replace that name, then the image, and
 * only then is the object cleared and the result stored. The record keeps the names and the work
 * the slots, so a copy can be rebuilt from a record. StepObjFileSet later swaps the image when the
 * set's selection changes.
 */
#include "objects/obj_loading.h"

#include <cstring>

#include "base/file_access.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "graphics/gan_files.h"
#include "objects/anm_anime.h"
#include "objects/bust_shots.h"
#include "objects/children/obj_children.h"

namespace sf {

// The names are returned by value, so they outlive a clearing of the record. The last byte of each
// is forced to zero, so a field filled to its end still reads as a string, one character shorter.
ObjFileNames CopyObjFileNames(const ObjectRecord& record) {
  ObjFileNames names;
  std::memcpy(names.name, record.fileName, sizeof names.name);
  std::memcpy(names.ganName, record.ganFileName, sizeof names.ganName);
  std::memcpy(names.setName, record.fileSetName, sizeof names.setName);
  names.name[kObjNameSize - 1] = names.ganName[kObjNameSize - 1] = '\0';
  names.setName[kObjNameSize - 1] = '\0';
  return names;
}
namespace {

// An index into both FoldNameKindSlot and KindPackSlot, like the other kFoldName values.
constexpr int kFoldNameAnm = 2;
constexpr int kThumbnailSlotMax = 256;
constexpr int kObjLoadType = 0;  // the file sets' load type of objects

// "%s.g00 ( pdt ) ( anm ) ( ﾊﾞｽﾄｼｮｯﾄ ) が見つかりません。"
constexpr char kNoImageText[] =
    "%s.g00 ( pdt ) ( anm ) ( \xCA\xDE\xBD\xC4\xBC\xAE\xAF\xC4 ) "
    "\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "%s.g00 ( pdt ) が見つかりません。"
constexpr char kNoG00PdtText[] =
    "%s.g00 ( pdt ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "%s.g00 が見つかりません。"
constexpr char kNoG00Text[] =
    "%s.g00 \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "%s.gan が見つかりません。"
constexpr char kNoGanText[] =
    "%s.gan \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";

// A name with an extension exists in the folder of its kind or in the kind's archive.
bool KindFileExists(const char* name, const char* extension, int foldName) {
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, extension);
  return FileOrPackEntryExists(file, kBaseSlotData, FoldNameKindSlot[foldName],
                               KindPackSlot[foldName]) != 0;
}

// The tone is part of the lookup, so an image loaded with another tone curve does not count as
// loaded here.
bool G00Loaded(const char* name, int tone) { return G00FsFind(name, tone, 0, 1, 0) >= 0; }

// The message replaces whatever SharedTextBuffer held. The result is 0 on every call, so a check
// can report and fail in one statement.
int ReportMissing(const char* format, const char* name) {
  FormatString(SharedTextBuffer, format, name);
  ReportFileError();
  return 0;
}

void StoreName(char (&field)[kObjNameSize], const char* name) {
  StrCopyBounded(name, field, kObjNameSize);
}

// Clears the object before something new is stored in it, or after a save load only resets its
// file slots so that the loaded parameters stay.
void ClearForLoad(int object, int side, int reload) {
  if (reload) {
    ResetObjFileSlots(GetObjRecord(object, side), GetObjWork(object, side));
  } else {
    ClearObj(object, side, 0);
  }
}

// The GAN and file-set part of an object that was loaded or bound.
void StoreGanAndSet(ObjectRecord* record, ObjectWork* work, int ganSlot, const char* ganName,
                    const ObjFileSetBinding* set) {
  // The slot is stored even when negative, but the GAN name is then left as it was. A null set
  // leaves the binding untouched, which StepObjFileSet relies on to go on following its set.
  work->ganSlot = ganSlot;
  if (ganSlot >= 0) StoreName(record->ganFileName, ganName);
  if (set) {
    work->fileSetIndex = set->index;
    work->fileSetEntry = set->entry;
    StoreName(record->fileSetName, set->setName);
  }
}

// An object bound to a set whose entry names no file: a type, no image, still following the set.
void SetObjFileSetOnly(ObjectRecord* record, int requestedType, int tone) {
  // The requested type is kept as given, even 0, because the next load through the set starts from
  // it; only the shown type falls back to an image.
  record->requestedType = requestedType;
  record->type = requestedType != 0 ? requestedType : kObjImage;
  record->toneCurve = tone;
}

void SetObjLoadedImage(ObjectRecord* record, ObjectWork* work, int requestedType,
                       const ObjLoadedImage& loaded, const char* name, int tone) {
  record->requestedType = requestedType;
  record->type = loaded.type;
  // A negative slot is stored as -1, so imageSlot holds either an index or -1.
  work->imageSlot = loaded.slot >= 0 ? loaded.slot : -1;
  StoreName(record->fileName, name);
  record->toneCurve = tone;
}

void SetObjLoadedBustShot(ObjectRecord* record, ObjectWork* work, int requestedType,
                          const ObjLoadedImage& loaded, const char* name, int tone) {
  record->requestedType = requestedType;
  record->type = kObjBustShot;
  work->imageSlot = -1;
  work->bustShotRecord = loaded.bustRecord;
  std::memcpy(work->bustPartImages, loaded.bustParts, sizeof work->bustPartImages);
  StoreName(record->fileName, name);
  record->toneCurve = tone;
  // Started last, because it works on the record and work filled in above. The pictures are in
  // bustPartImages, which is why imageSlot stays -1.
  BustShotStart(record, work);
}

// Stores a load's result (slot other than -1) with its GAN and set.
void StoreLoaded(ObjectRecord* record, ObjectWork* work, int requestedType,
                 const ObjLoadedImage& loaded, const char* name, int tone, int ganSlot,
                 const char* ganName, const ObjFileSetBinding* set) {
  // With no image name only the two types are written; the file name and tone curve stay as the
  // caller's clearing left them. A GAN and a set can still be attached below.
  if (loaded.slot == kObjSlotTypeOnly) {
    record->requestedType = requestedType;
    record->type = loaded.type;
  } else if (loaded.slot == kObjSlotBustShot) {
    SetObjLoadedBustShot(record, work, requestedType, loaded, name, tone);
  } else {
    SetObjLoadedImage(record, work, requestedType, loaded, name, tone);
  }
  StoreGanAndSet(record, work, ganSlot, ganName, set);
  MarkObjChanged(work);
}

// The set is filled step by step, so after false it may be half written and must not be read;
// callers pass it on only when this returned true. A negative index is a failed search.
bool BindFileSet(int index, const char* setName, ObjFileSetBinding* set) {
  if (index < 0 || !FileSetSelectIndex(index, &set->entry)) return false;
  if (!FileSetGetFileName(index, set->file, kPathSize)) return false;
  set->index = index;
  StrCopy(set->setName, setName, kPathSize);
  return true;
}

void DropGan(int slot) {
  if (slot >= 0) GanFsRelease(slot);
}

// The end of a load into a cleared object: the image stored, or without one the set binding
// kept (so a later selection can load it), or else the GAN reference given back.
void StoreLoadResult(ObjectRecord* record, ObjectWork* work, int requestedType,
                     const ObjLoadedImage& loaded, const char* file, int tone, int ganSlot,
                     const char* gan, const ObjFileSetBinding* set) {
  // The caller's GAN reference ends here on every path: it moves into the work with the image or
  // the set binding, or it is dropped.
  if (loaded.slot != kObjSlotNone) {
    char stored[kPathSize];
    ObjBareName(file, stored);
    StoreLoaded(record, work, requestedType, loaded, stored, tone, ganSlot, gan, set);
  } else if (set) {
    SetObjFileSetOnly(record, requestedType, tone);
    StoreGanAndSet(record, work, ganSlot, gan, set);
    MarkObjChanged(work);
  } else {
    DropGan(ganSlot);
  }
}

// Copies what a copy carries from one record to another besides its file.
void CopyObjParams(const ObjectRecord& from, ObjectRecord* to) {
  // The types, file names, tone curve and thumbnail number are left out, so a copy without reload
  // keeps the destination's own file. This must follow any re-creation, whose clearing would undo
  // it.
  to->waipCopy = from.waipCopy;
  to->saveChild = from.saveChild;
  to->repPatNo = from.repPatNo;
  std::memcpy(to->filterRect, from.filterRect, sizeof to->filterRect);
  to->winBgColour = from.winBgColour;
  to->textFormat = from.textFormat;
  to->numberFormat = from.numberFormat;
  std::memcpy(to->weatherParams, from.weatherParams, sizeof to->weatherParams);
  to->params = from.params;
  to->ganPosX = from.ganPosX;
  to->ganPosY = from.ganPosY;
  to->ganTr = from.ganTr;
  to->ganExtra = from.ganExtra;
  to->savedGanFrame = from.savedGanFrame;
  to->anime = from.anime;
  to->effects = from.effects;
  std::memcpy(to->motions, from.motions, sizeof to->motions);
  to->button = from.button;
}

// Re-creates an object from another's record by its type.
void RecreateObjFrom(const ObjectRecord& from, int object, int side) {
  const ObjFileNames names = CopyObjFileNames(from);
  const char* name = names.name;
  const char* ganName = names.ganName;
  const char* setName = names.setName;
  // The default case also serves objects that never had an image: a parent with empty names finds
  // no set, gets the type-only result from the load and comes back as a parent without a picture.
  switch (from.type) {
    case kObjNone:
      ClearObj(object, side, 0);
      break;
    case kObjFilter:
    case kObjText:
      CreateObjOfType(side, object, from.requestedType, 0);
      break;
    case kObjThumbnail:
      CreateObjThumbnail(object, side, from.requestedType, from.thumbnailNo, 0);
      break;
    default:
      LoadObjFile(object, side, from.requestedType, name, from.toneCurve, ganName, setName, 0);
      break;
  }
}

void CopyObjWith(int source, int destination, int destinationSide, int sourceSide, int noReload,
                 const char* textTag) {
  const ObjectRecord* from = GetObjRecord(source, sourceSide);
  ObjectRecord* to = GetObjRecord(destination, destinationSide);
  if (!from || !to) return;
  if (!noReload) RecreateObjFrom(*from, destination, destinationSide);
  CopyObjParams(*from, to);
  ObjectWork* fromWork = GetObjWork(source, sourceSide);
  ObjectWork* toWork = GetObjWork(destination, destinationSide);
  // The old text is freed before the handle is replaced, also when the source has none, so the
  // destination never keeps text of its own.
  MemFree(toWork->text.text);
  if (fromWork->text.text.handle != 0) {
    StrDupToBlock(toWork->text.text, fromWork->text.text.As<const char>(), textTag);
  }
  // The destination's type decides, not the source's: if its image could not be loaded, or a copy
  // without reload went onto another type, no children are copied.
  if (to->type == kObjParent) {
    CopyObjChildTable(&fromWork->children, &toWork->children, destination, destinationSide);
  }
}

}  // namespace

bool ResolveObjGanFile(const char* name, const char* ganName, char (&image)[kPathSize],
                       char (&gan)[kPathSize], int* ganSlot) {
  *ganSlot = -1;
  gan[0] = '\0';
  StrCopy(image, name ? name : "", kPathSize);
  if (!ganName || ganName[0] == '\0') return true;
  ObjBareName(ganName, gan);
  if (!CheckObjGanFile(gan)) return false;
  *ganSlot = GanFsLoad(gan);
  if (*ganSlot < 0) return false;
  if (image[0] != '?') return true;
  const char* inside = GanFsTable[*ganSlot].data.g00Name;
  // A length equal to kGanNameSize means the field has no terminator; it is then not used as a
  // string, and the GAN's own name serves instead.
  const size_t insideLength = strnlen(inside, kGanNameSize);
  if (std::strcmp(image, "???") == 0 && insideLength > 0 && insideLength < kGanNameSize) {
    StrCopy(image, inside, kPathSize);
  } else {
    StrCopy(image, gan, kPathSize);
  }
  return true;
}

bool LookupObjFileSet(const char* setName, const char* imageName, ObjFileSetBinding* set) {
  char setBare[kPathSize];
  char imageBare[kPathSize];
  ObjBareName(setName, setBare);
  ObjBareName(imageName, imageBare);
  // A set name wins over the image name. Without one, an image name that is also a set's name
  // binds the object to that set. A set name that is not found is not retried with the image name.
  const char* search = setBare[0] != '\0' ? setBare : imageBare;
  if (search[0] == '\0') return false;
  return BindFileSet(FileSetFind(search, kObjLoadType), search, set);
}

bool LookupObjFileSetForReplace(const char* name, ObjFileSetBinding* set) {
  if (!name || name[0] == '\0') return false;
  return BindFileSet(FileSetFind(name, kObjLoadType), name, set);
}

// Counts from the previous frame's value, not from its own, so several marks in one frame give the
// same result: with 7 in dispPrev, disp becomes 8 however often this runs.
void MarkObjChanged(ObjectWork* work) { work->disp.changeCount = work->dispPrev.changeCount + 1; }

// Strips folder and extension: "bg/a.b.g00" gives "a.b", since only the last dot cuts. The dot is
// searched after the folder is gone, so "v1.0/face" gives "face". A null name gives an empty one.
// The output must not be the input's buffer, because it is emptied first.
void ObjBareName(const char* name, char (&out)[kPathSize]) {
  out[0] = '\0';
  if (!name) return;
  const int backslash = StrFindLastChar('\\', name);
  const int slash = StrFindLastChar('/', name);
  const int folderEnd = backslash > slash ? backslash : slash;
  StrCopy(out, name + folderEnd + 1, kPathSize);
  const int dot = StrFindLastChar('.', out);
  if (dot >= 0) out[dot] = '\0';
}

// The order decides between equal names: a loaded ANM, a loaded image, a bust shot, then the files
// as anm, g00 and pdt. So a bust shot hides a file of its name, but not one that is already
// loaded. The bust record is 0 or more only when the bust shot was chosen.
int FindObjFileKind(const char* name, int tone, int* bustRecord) {
  *bustRecord = -1;
  if (AnmFindSlot(name, 1) >= 0) return kObjFileAnm;
  if (G00Loaded(name, tone)) return kObjFileImage;
  *bustRecord = FindBustShot(name);
  if (*bustRecord >= 0) return kObjFileBustShot;
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, "anm");
  if (FileExists(file, kBaseSlotData, FoldNameKindSlot[kFoldNameAnm]) ||
      PackFindEntry(file, nullptr, KindPackSlot[kFoldNameAnm]) != nullptr) {
    return kObjFileAnm;
  }
  if (KindFileExists(name, "g00", kFoldNameG00)) return kObjFileImage;
  if (KindFileExists(name, "pdt", kFoldNamePdt)) return kObjFileImage;
  return ReportMissing(kNoImageText, name);
}

int CheckObjG00PdtFile(const char* name, int tone) {
  if (G00Loaded(name, tone) || KindFileExists(name, "g00", kFoldNameG00) ||
      KindFileExists(name, "pdt", kFoldNamePdt)) {
    return 1;
  }
  return ReportMissing(kNoG00PdtText, name);
}

int CheckObjG00File(const char* name, int tone) {
  if (G00Loaded(name, tone) || KindFileExists(name, "g00", kFoldNameG00)) return 1;
  return ReportMissing(kNoG00Text, name);
}

int CheckObjGanFile(const char* name) {
  if (GanFsFind(name, 1) >= 0 || KindFileExists(name, "gan", kFoldNameGan)) return 1;
  return ReportMissing(kNoGanText, name);
}

namespace {

// imageOnly: children show g00 and pdt images only, never an ANM or a bust shot.
ObjLoadedImage LoadImageWith(const char* given, int requestedType, int tone, int ganFlag,
                             bool imageOnly) {
  ObjLoadedImage loaded{kObjSlotNone, requestedType, -1, {-1, -1, -1}};
  char name[kPathSize];
  ObjBareName(given, name);
  if (name[0] == '\0') {
    // An empty name is not an error: nothing is reported, and the caller gets a type-only or an
    // empty result.
    loaded.slot = requestedType != 0 ? kObjSlotTypeOnly : kObjSlotNothing;
    return loaded;
  }
  // These two types keep their requested type whatever the file is, and their slot is read as a
  // G00Fs slot, so ANM files and bust shots are not considered for them.
  const bool wholeAreaType = requestedType == kObjWeather || requestedType == kObjParent;
  int kind = kObjFileMissing;
  if (ganFlag) {
    kind = CheckObjG00File(name, tone) ? kObjFileImage : kObjFileMissing;
  } else if (wholeAreaType || imageOnly) {
    kind = CheckObjG00PdtFile(name, tone) ? kObjFileImage : kObjFileMissing;
  } else {
    kind = FindObjFileKind(name, tone, &loaded.bustRecord);
  }
  if (kind == kObjFileImage) {
    loaded.slot = G00FsLoad(name, tone, 0, 0, ganFlag, 1, 0);
  } else if (kind == kObjFileAnm) {
    loaded.slot = AnmLoad(name);
  } else if (kind == kObjFileBustShot) {
    loaded.slot = kObjSlotBustShot;
    if (ImageLoadEngine.cgAutoMarkOn()) ImageLoadEngine.cgMarkSeen(name);
    // A part without an image name keeps the -1 it was initialised with.
    for (int part = 0; part < 3; ++part) {
      const char* image = BustShotImageName(loaded.bustRecord, part);
      if (image && image[0] != '\0') loaded.bustParts[part] = G00FsLoad(image, tone, 0, 0, 0, 1, 0);
    }
  }
  const bool typeKept = wholeAreaType || requestedType == kObjNumber;
  // The file kind is used directly as an object type, so the kObjFile values must stay equal to
  // the matching types. Asking for an image but naming an ANM file gives an ANM object, while a
  // number object stays a number.
  loaded.type = typeKept ? requestedType : kind;
  return loaded;
}

}  // namespace

ObjLoadedImage LoadObjImageByKind(const char* name, int requestedType, int tone, int ganFlag) {
  return LoadImageWith(name, requestedType, tone, ganFlag, false);
}

ObjLoadedImage LoadObjChildImage(const char* name, int requestedType, int tone, int ganFlag) {
  return LoadImageWith(name, requestedType, tone, ganFlag, true);
}

// The image name, GAN name and set name are in local buffers before the object is cleared, so they
// may point into its own record. If the GAN cannot be had, no image is loaded and the object is
// left cleared or reset.
void LoadObjFile(int object, int side, int requestedType, const char* name, int tone,
                 const char* ganName, const char* setName, int reload) {
  ObjectRecord* record = GetObjRecord(object, side);
  ObjectWork* work = GetObjWork(object, side);
  if (!record) return;
  char image[kPathSize];
  char gan[kPathSize];
  int ganSlot = -1;
  if (!ResolveObjGanFile(name, ganName, image, gan, &ganSlot)) {
    DropGan(ganSlot);
    ClearForLoad(object, side, reload);
    return;
  }
  ObjFileSetBinding set;
  const bool bound = LookupObjFileSet(setName, image, &set);
  // A set entry whose file starts with '?' names no image. The object keeps its type and binding,
  // so a later selection can still give it one.
  if (bound && set.file[0] == '?') {
    ClearForLoad(object, side, reload);
    SetObjFileSetOnly(record, requestedType, tone);
    StoreGanAndSet(record, work, ganSlot, gan, &set);
    MarkObjChanged(work);
    return;
  }
  const char* file = bound ? set.file : image;
  const ObjLoadedImage loaded = LoadObjImageByKind(file, requestedType, tone, ganSlot >= 0);
  ClearForLoad(object, side, reload);
  StoreLoadResult(record, work, requestedType, loaded, file, tone, ganSlot, gan,
                  bound ? &set : nullptr);
}

// Changes the file of an existing object and leaves its parameters, motions and effects, since
// only the file slots are released and reset. Types outside the list, such as text, filter and
// thumbnail, are left alone. The set is searched by the new name only, so an old binding does not
// carry over.
void ReplaceObjFile(const char* name, int side, int object, int tone) {
  ObjectRecord* record = GetObjRecord(object, side);
  ObjectWork* work = GetObjWork(object, side);
  if (!record) return;
  switch (record->type) {
    case kObjNone:
    case kObjImage:
    case kObjAnm:
    case kObjWeather:
    case kObjNumber:
    case kObjBustShot:
    case kObjParent:
      break;
    default:
      return;
  }
  // The GAN stays through the replacement: one more reference before the old ones go.
  const int ganSlot = work->ganSlot;
  // The name is copied out because the record's file fields are reset before it is stored again.
  char gan[kObjNameSize];
  std::memcpy(gan, record->ganFileName, sizeof gan);
  gan[kObjNameSize - 1] = '\0';
  if (ganSlot >= 0 && ganSlot < kGanFsSlotCount) GanFsAddRef(ganSlot);
  // Only a slot that got the extra reference is handed on; one outside 0..kGanFsSlotCount-1
  // becomes -1.
  const int keptGan = ganSlot >= 0 && ganSlot < kGanFsSlotCount ? ganSlot : -1;
  const int requestedType = record->requestedType;
  char bare[kPathSize];
  ObjBareName(name, bare);
  ObjFileSetBinding set;
  const bool bound = LookupObjFileSetForReplace(bare, &set);
  if (bound && set.file[0] == '?') {
    ReleaseObjFiles(record, work);
    ResetObjFileSlots(record, work);
    SetObjFileSetOnly(record, requestedType, tone);
    StoreGanAndSet(record, work, keptGan, gan, &set);
    MarkObjChanged(work);
    return;
  }
  const char* file = bound ? set.file : bare;
  const ObjLoadedImage loaded = LoadObjImageByKind(file, requestedType, tone, keptGan >= 0);
  // Releasing has to come before resetting, which wipes the slot numbers that say what to release.
  ReleaseObjFiles(record, work);
  ResetObjFileSlots(record, work);
  StoreLoadResult(record, work, requestedType, loaded, file, tone, keptGan, gan,
                  bound ? &set : nullptr);
}

// The side comes before the object number here, the reverse of LoadObjFile; both are plain ints,
// so a swapped call still compiles.
void CreateObjOfType(int side, int object, int type, int reload) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (!record) return;
  ClearForLoad(object, side, reload);
  record->requestedType = type;
  record->type = type;
  MarkObjChanged(GetObjWork(object, side));
}

void CreateObjThumbnail(int object, int side, int requestedType, int saveSlot, int reload) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (!record) return;
  // Cleared before the thumbnail is loaded, so a bad save slot leaves an empty object and not the
  // old picture.
  ClearForLoad(object, side, reload);
  const int slot = LoadChildThumbnailSlot(saveSlot);
  if (slot < 0) return;
  ObjectWork* work = GetObjWork(object, side);
  record->requestedType = requestedType;
  record->type = requestedType;
  work->imageSlot = slot;
  record->thumbnailNo = saveSlot;
  MarkObjChanged(work);
}

// Both ends of 0..kThumbnailSlotMax are accepted, so 256 is tried and 257 gives -1.
int LoadChildThumbnailSlot(int saveSlot) {
  if (saveSlot < 0 || saveSlot > kThumbnailSlotMax) return -1;
  return G00FsLoadThumbnail(saveSlot);
}

void CopyObj(int source, int destination, int destinationSide, int sourceSide, int noReload) {
  // Copying onto itself would clear the object before reading it.
  if (source == destination && sourceSide == destinationSide) return;
  CopyObjWith(source, destination, destinationSide, sourceSide, noReload, "objmoji00");
}

void CopyAllObjsToBack() {
  // Side 0 is the source and side 1 the destination, so an object is never copied onto itself and
  // needs no check for it.
  for (int i = 0; i < ObjCount(); ++i) CopyObjWith(i, i, 1, 0, 0, "objmoji01");
}

// Returns 1 only when the set's selection differs from the stored entry and names a file. With 2
// stored, selecting 2 gives 0; selecting 3 stores 3 and gives its file. A set that cannot be read
// sets the index to -1, which ends the following for good.
int ReadChangedFileSetEntry(int32_t* index, int32_t* entry, char (&file)[kPathSize]) {
  if (*index == -1) return 0;
  int selected = -1;
  if (!FileSetSelectIndex(*index, &selected)) {
    *index = -1;
    return 0;
  }
  // Stored before the file is loaded, so a file that fails is not tried again, nor reported again,
  // until the selection changes.
  if (selected == *entry) return 0;
  *entry = selected;
  if (!FileSetGetFileName(*index, file, kPathSize)) {
    *index = -1;
    return 0;
  }
  return 1;
}

void StepObjFileSet(ObjectRecord* record, ObjectWork* work) {
  char file[kPathSize];
  if (!ReadChangedFileSetEntry(&work->fileSetIndex, &work->fileSetEntry, file)) return;
  const int requestedType = record->requestedType;
  const int tone = record->toneCurve;
  if (file[0] == '?') {
    ReleaseObjImages(record, work);
    ResetObjImageSlots(record, work);
    SetObjFileSetOnly(record, requestedType, tone);
    MarkObjChanged(work);
    return;
  }
  const ObjLoadedImage loaded = LoadObjImageByKind(file, requestedType, tone, work->ganSlot >= 0);
  // Only the images go. The GAN slot and name are read again below, so these two calls must leave
  // them in place.
  ReleaseObjImages(record, work);
  ResetObjImageSlots(record, work);
  if (loaded.slot == kObjSlotNone) {
    SetObjFileSetOnly(record, requestedType, tone);
    MarkObjChanged(work);
    return;
  }
  char stored[kPathSize];
  ObjBareName(file, stored);
  char gan[kObjNameSize];
  std::memcpy(gan, record->ganFileName, sizeof gan);
  gan[kObjNameSize - 1] = '\0';
  // The set is null because the index and entry in the work are already up to date. The GAN name
  // goes through a local copy, as the record's field is the place it is written to.
  StoreLoaded(record, work, requestedType, loaded, stored, tone, work->ganSlot, gan, nullptr);
}

// Asks quietly, without the error box of the other checks. Only bust shots and g00 files count: a
// name that exists only as pdt or anm gives 0.
int CheckObjImageFile(const char* name) {
  char bare[kPathSize];
  ObjBareName(name, bare);
  if (FindBustShot(bare) >= 0) return 1;
  return KindFileExists(bare, "g00", kFoldNameG00) ? 1 : 0;
}

}  // namespace sf
