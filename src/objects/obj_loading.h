// Turning a scenario's name into an object: what kind of file the name denotes, loading it
// through the image file systems, binding the object to a file set and following the set's
// selector, file-less and thumbnail objects, replacing an object's file, and copying objects.
#pragma once

#include "base/folders.h"
#include "objects/obj_records.h"

namespace sf {

// Kinds of a plain name.
enum ObjFileKind : int {
  kObjFileMissing = 0,
  kObjFileImage = 1,
  kObjFileAnm = 2,
  kObjFileBustShot = 7,
};

// Slot results of LoadObjImageByKind besides a slot number.
constexpr int kObjSlotNone = -1;
constexpr int kObjSlotTypeOnly = -2;  // no name, a requested type
constexpr int kObjSlotBustShot = -3;
constexpr int kObjSlotNothing = -99;  // no name, no requested type

// What LoadObjImageByKind delivers.
struct ObjLoadedImage {
  int slot;
  int type;
  int bustRecord;
  int bustParts[3];
};

// The name without its folder part (up to the last "\" or "/") and its extension, into out;
// every test and error text uses it. A name from a scene or a save so never leaves the data
// folders.
void ObjBareName(const char* name, char (&out)[kPathSize]);

// The kind of a bare name in the fixed order (ANM cache, loaded G00 slot, bust shot, anm, g00,
// pdt); a missing name is reported. bustRecord gets the record of a bust shot.
int FindObjFileKind(const char* name, int tone, int* bustRecord);
// 1 when the image exists as a loaded slot, a g00 or a pdt (weather and parent objects); 0
// reported.
int CheckObjG00PdtFile(const char* name, int tone);
// 1 when the image exists as a loaded slot or a g00 (objects with a GAN); 0 reported.
int CheckObjG00File(const char* name, int tone);
// 1 when the GAN is loaded or its file exists; 0 reported.
int CheckObjGanFile(const char* name);

// Loads the image of a name for an object of the requested type; the result's slot is a slot
// number or one of the kObjSlot values above, its type the object's type.
ObjLoadedImage LoadObjImageByKind(const char* name, int requestedType, int tone, int ganFlag);
// The same for a child, which shows only g00 and pdt images (g00 only with a GAN).
ObjLoadedImage LoadObjChildImage(const char* name, int requestedType, int tone, int ganFlag);

// The file set a load binds an object or child to: its index, the entry selected now, that
// entry's file name and the name the set was found by.
struct ObjFileSetBinding {
  int index = -1;
  int entry = -1;
  char file[kPathSize] = {};
  char setName[kPathSize] = {};
};
// The image name and GAN of a load: "???" draws the g00 named inside the gan, any other name
// beginning with "?" the gan's own name; the GAN is loaded with one reference into ganSlot.
// false when the GAN cannot be had.
bool ResolveObjGanFile(const char* name, const char* ganName, char (&image)[kPathSize],
                       char (&gan)[kPathSize], int* ganSlot);
// The set of the set name, or of the image name when no set name is given (both without their
// folder and extension).
bool LookupObjFileSet(const char* setName, const char* imageName, ObjFileSetBinding* set);
// A replacing name is tried as a set name.
bool LookupObjFileSetForReplace(const char* name, ObjFileSetBinding* set);

// An object's three file names copied out of its record (before the record is reset).
struct ObjFileNames {
  char name[kObjNameSize];
  char ganName[kObjNameSize];
  char setName[kObjNameSize];
};
ObjFileNames CopyObjFileNames(const ObjectRecord& record);

// Loads a file into an object. reload 0 clears the object first; 1 (after a save load) resets
// only its file slots, so that the loaded parameters stay.
void LoadObjFile(int object, int side, int requestedType, const char* name, int tone,
                 const char* ganName, const char* setName, int reload);
// Replaces the image of an object of type 0, 1, 2, 5, 6, 7 or 8, keeping its parameters and its
// GAN; other types are left alone.
void ReplaceObjFile(const char* name, int side, int object, int tone);
// A file-less object (3 filter, 4 text).
void CreateObjOfType(int side, int object, int type, int reload);
// The thumbnail of save slot n (0..256); a missing save leaves the object cleared.
void CreateObjThumbnail(int object, int side, int requestedType, int saveSlot, int reload);
// The G00 slot of save n's thumbnail for a child, -1 when none.
int LoadChildThumbnailSlot(int saveSlot);

// Copies an object: re-created from the source's record unless noReload, then its parameters,
// animation, effects, motions, button, text and children. An object copied onto itself is left
// as it is.
void CopyObj(int source, int destination, int destinationSide, int sourceSide, int noReload);
// Every front object copied onto the back side of the same number.
void CopyAllObjsToBack();

// The file-set step of an object or child: 1 with the file name of the set's selected entry when
// that entry changed; a set that can no longer be read is let go (index -1).
int ReadChangedFileSetEntry(int32_t* index, int32_t* entry, char (&file)[kPathSize]);
// Per frame, for an object bound to a file set: follows the set's selector.
void StepObjFileSet(ObjectRecord* record, ObjectWork* work);
// 1 when the name is a bust-shot set or a g00 file (the debugger's file-set check).
int CheckObjImageFile(const char* name);

// The change counter of the descriptor set past last frame's, so that the object is redrawn.
void MarkObjChanged(ObjectWork* work);

}  // namespace sf
