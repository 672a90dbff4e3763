// The folder slots every file name is joined with, and the helpers that build and take apart
// paths. A path is Shift-JIS text; "\" separates its elements ("/" is accepted as well, since
// folders found on this system are written with it), and no routine splits a two-byte character.
#pragma once

namespace sf {

// Every path buffer of the engine holds this many bytes, the terminator included.
constexpr int kPathSize = 520;

constexpr int kBaseFolderSlots = 12;
constexpr int kKindFolderSlots = 36;

// Base folders without a trailing separator. Process start-up fills them; the set-up
// information replaces some during the start-up system initialisation; later code only reads.
// Roles: 0 the data folder, 1 the current folder at start, 2 and 3 the program folder, 4 the save
// base, 5 the base of data files read by kind, 6-9 and 11 set-up folders, 10 the debug-log base.
extern char BaseFolderTable[kBaseFolderSlots][kPathSize];

// One folder name per data kind (no separators). Start-up fills it from kKindFolderDefaults;
// the "FOLDNAME." keys of the configuration replace the slots of their kinds.
extern char KindFolderTable[kKindFolderSlots][kPathSize];

constexpr int kKindSlotSaveData = 30;
constexpr int kBaseSlotSave = 4;
constexpr int kBaseSlotData = 5;
constexpr int kBaseSlotDebugLog = 10;
constexpr int kKindSlotWav = 27;
constexpr int kBaseSlotBgm = 6;
constexpr int kKindSlotBgm = 26;
constexpr int kKindSlotG00 = 13;
constexpr int kKindSlotDat = 24;
constexpr int kKindSlotPdt = 25;
constexpr int kKindSlotM00 = 14;
constexpr int kKindSlotArd = 31;
constexpr int kBaseSlotMovie = 8;
constexpr int kKindSlotMovie = 32;

extern const char* const kKindFolderDefaults[kKindFolderSlots];

// KindFolderTable slots of the FOLDNAME kinds in the order TXT, DAT, ANM, ARD, HIK, GAN, PDT,
// G00, IMG, M00, WAV, BGM, KOE, MOV.
constexpr int kFoldNameKinds = 14;
extern const int FoldNameKindSlot[kFoldNameKinds];
// Positions of kinds in that order (and in KindPackSlot).
constexpr int kFoldNameDat = 1;
constexpr int kFoldNameArd = 3;
constexpr int kFoldNameHik = 4;
constexpr int kFoldNameGan = 5;
constexpr int kFoldNamePdt = 6;
constexpr int kFoldNameG00 = 7;
constexpr int kFoldNameM00 = 9;
constexpr int kFoldNameWav = 10;
constexpr int kFoldNameBgm = 11;
constexpr int kFoldNameKoe = 12;
constexpr int kFoldNameMov = 13;

// Copies the default kind folder names into KindFolderTable.
void LoadKindFolderDefaults();

// Joins the base folder of baseSlot, the kind folder of kindSlot and name with "\", leaving out
// what is absent (slot -1, or a null name); with all three absent destination is unchanged. A
// kind slot holding "" still takes its place. Slots outside the tables count as absent.
// destination holds capacity bytes; a path that would not fit leaves "" there and returns 0.
// Returns 1 otherwise. name may point into destination.
int BuildPath(char* destination, int baseSlot, int kindSlot, const char* name,
              int capacity = kPathSize);

// first "\" second; "" and false when it would not fit, since a cut path could name another
// file, folder or registry key.
bool JoinPath(char (&destination)[kPathSize], const char* first, const char* second);

// 1 for a root ("C:", "C:\", "\\server", "\\server\share" with or without a trailing
// separator, and "/"), 0 for a path below such a root (or below "/"), 2 for a relative path.
int PathIsRoot(const char* path);

// Compares the extension of the last path element (case-sensitive): 3 for a null path, 2 when
// the element has no ".", 0 when the text after its last "." equals extension, else 1.
int ComparePathExt(const char* path, const char* extension);

// In place: replaces the extension of the last path element with "." and extension, or appends
// them when there is none; a null extension removes the extension and its dot. path holds
// capacity bytes; when the result would not fit path stays as it was and 0 is returned. A null
// path does nothing. Returns 1 otherwise.
int SetPathExt(char* path, const char* extension, int capacity = kPathSize);

// Creates every missing folder along the path. An element holding a "." at the end of the path
// is a file name and is not created. 1 when the path exists or was made (a null path gives 0),
// 0 when a folder cannot be created.
int CreateFolderPath(const char* path);

}  // namespace sf
