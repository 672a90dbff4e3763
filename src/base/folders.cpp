/*
 * Joins file names from two tables of folder slots and takes paths apart, one Shift-JIS character
 * at a time. BuildPath reads both tables; LoadKindFolderDefaults has to fill KindFolderTable
 * first, as its slots are "" until then. The two extension routines share the same search for the
 * last element and its last dot. CreateFolderPath walks a path from the left and uses PathIsRoot
 * to leave roots alone.
 */
#include "base/folders.h"

#include <cstring>
#include <string>

#include "base/format.h"
#include "base/sjis_string.h"
#include "platform/files.h"

namespace sf {

char BaseFolderTable[kBaseFolderSlots][kPathSize];
char KindFolderTable[kKindFolderSlots][kPathSize];

// The position is the slot number, so an entry inserted in the middle would shift the kKindSlot
// constants and FoldNameKindSlot off their folders.
const char* const kKindFolderDefaults[kKindFolderSlots] = {
    "",        "",       "",       "",         "",        "TEMP", "TEST",   "DATA", "MUS",
    "PCM",     "KOE",    "TEXT",   "BMP",      "G00",     "M00",  "_DEBUG", "MASK", "SMP",
    "TCNTEMP", "NWAMUS", "NWAPCM", "NWAKOE",   "D3DDATA", "TXT",  "DAT",    "PDT",  "BGM",
    "WAV",     "WAVE",   "ANM",    "SAVEDATA", "ADR",     "MOV",  "HIK",    "GAN",  "IMG",
};

// Each value indexes KindFolderTable: the first kind, TXT, has slot 23, whose default is "TXT".
const int FoldNameKindSlot[kFoldNameKinds] = {23, 24, 29, 31, 33, 34, 25,
                                              13, 35, 14, 27, 26, 10, 32};

// Overwrites all slots, so names taken from the configuration have to be stored after this call.
void LoadKindFolderDefaults() {
  for (int slot = 0; slot < kKindFolderSlots; ++slot) {
    StrCopy(KindFolderTable[slot], kKindFolderDefaults[slot], kPathSize);
  }
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Null means absent, which BuildPath leaves out; a slot holding "" is a non-null pointer and still
// gets its separator.
const char* TableSlot(const char (*table)[kPathSize], int slots, int slot) {
  return slot >= 0 && slot < slots ? table[slot] : nullptr;
}

// Offset of the first byte of the last path element; a trail byte is never a separator.
int LastElementStart(const char* path) {
  int start = 0;
  for (int i = 0; path[i] != '\0'; i += StrCharBytes(path + i)) {
    // A path ending in a separator gives the index of its terminator, so its last element is empty
    // and has no extension.
    if (IsSeparator(path[i])) start = i + 1;
  }
  return start;
}

// Offset of the last single-byte "." at or after from, -1 when none.
int LastDotFrom(const char* path, int from) {
  int dot = -1;
  for (int i = from; path[i] != '\0'; i += StrCharBytes(path + i)) {
    if (path[i] == '.') dot = i;
  }
  return dot;
}

// Length of a run of characters that are neither separators nor the terminator.
int ElementLength(const char* text) {
  int i = 0;
  while (text[i] != '\0' && !IsSeparator(text[i])) i += StrCharBytes(text + i);
  return i;
}

// True when one element of the text, between "\\" or "/" separators, is "..".
bool HasParentElement(const char* text) {
  if (text == nullptr) return false;
  for (const char* at = text;;) {
    const int length = ElementLength(at);
    // Only the exact element counts: "a..b" and "..." pass.
    if (length == 2 && at[0] == '.' && at[1] == '.') return true;
    if (at[length] == '\0') return false;
    at += length + 1;
  }
}

// True when text is empty or one separator.
bool AtMostOneSeparator(const char* text) {
  return text[0] == '\0' || (IsSeparator(text[0]) && text[1] == '\0');
}

// Expects two leading separators, already checked by PathIsRoot. "\\server\share\x" gives 0, while
// a missing server or an empty share name gives 2.
int UncIsRoot(const char* path) {
  const char* server = path + 2;
  const int serverLength = ElementLength(server);
  if (serverLength == 0) return 2;
  const char* rest = server + serverLength;
  if (AtMostOneSeparator(rest)) return 1;
  const char* share = rest + 1;
  const int shareLength = ElementLength(share);
  if (shareLength == 0) return 2;
  return AtMostOneSeparator(share + shareLength) ? 1 : 0;
}

// Creates prefix as a folder unless it is short enough to be a drive, a root, or exists.
bool CreateMissingFolder(const std::string& prefix) {
  // The size test also covers the empty prefix that a leading separator produces.
  if (prefix.size() <= 2 || PathIsRoot(prefix.c_str()) == 1 ||
      platform::GetPathKind(prefix) != platform::PathKind::kNone) {
    return true;
  }
  return platform::CreateFolder(prefix);
}

}  // namespace

int BuildPath(char* destination, int baseSlot, int kindSlot, const char* name, int capacity) {
  const char* base = TableSlot(BaseFolderTable, kBaseFolderSlots, baseSlot);
  const char* kind = TableSlot(KindFolderTable, kKindFolderSlots, kindSlot);
  // A game's file and folder names stay inside the base folder: a ".." element is refused as a
  // name that is not there.
  if ((baseSlot >= 0 || kindSlot >= 0) && (HasParentElement(kind) || HasParentElement(name))) {
    if (capacity > 0) destination[0] = '\0';
    return 0;
  }
  // Built apart from destination because name may point into it.
  std::string path;
  bool any = false;
  // Base "C:\g", an absent kind and "a.txt" give "C:\g\a.txt"; a kind of "" gives "C:\g\\a.txt".
  for (const char* part : {base, kind, name}) {
    if (part == nullptr) continue;
    if (any) path += '\\';
    path += part;
    any = true;
  }
  if (!any) return 1;
  if (static_cast<int>(path.size()) + 1 > capacity) {
    if (capacity > 0) destination[0] = '\0';
    return 0;
  }
  std::memcpy(destination, path.c_str(), path.size() + 1);
  return 1;
}

bool JoinPath(char (&destination)[kPathSize], const char* first, const char* second) {
  // The two lengths and the separator may total 519 at most, leaving one byte for the terminator.
  if (std::strlen(first) + 1 + std::strlen(second) >= static_cast<size_t>(kPathSize)) {
    destination[0] = '\0';
    return false;
  }
  FormatString(destination, "%s\\%s", first, second);
  return true;
}

int PathIsRoot(const char* path) {
  if (path == nullptr) return 2;
  const unsigned char first = static_cast<unsigned char>(path[0]);
  const unsigned char upper = first >= 'a' && first <= 'z' ? first - 0x20 : first;
  if (upper >= 'A' && upper <= 'Z' && path[1] == ':') {
    return AtMostOneSeparator(path + 2) ? 1 : 0;
  }
  // Has to precede the single-separator test, which would report "\\server" as 0 instead of a
  // root.
  if (IsSeparator(path[0]) && IsSeparator(path[1])) return UncIsRoot(path);
  if (IsSeparator(path[0])) return path[1] == '\0' ? 1 : 0;
  return 2;
}

int ComparePathExt(const char* path, const char* extension) {
  if (path == nullptr) return 3;
  // Searching from the last element keeps the dot of a folder such as "v1.2\data" from counting.
  const int dot = LastDotFrom(path, LastElementStart(path));
  if (dot < 0) return 2;
  return StrCompare(path + dot + 1, extension) == 0 ? 0 : 1;
}

int SetPathExt(char* path, const char* extension, int capacity) {
  if (path == nullptr) return 1;
  const int length = static_cast<int>(std::strlen(path));
  const int dot = LastDotFrom(path, LastElementStart(path));
  // Where the new dot goes: the old dot, or the terminator when there is none.
  const int stem = dot < 0 ? length : dot;
  if (extension == nullptr) {
    path[stem] = '\0';
    return 1;
  }
  const int extensionLength = static_cast<int>(std::strlen(extension));
  // Stem, dot, extension and terminator: "a.txt" with "jpeg" needs 1 + 1 + 4 + 1 = 7 bytes.
  if (stem + 1 + extensionLength + 1 > capacity) return 0;
  path[stem] = '.';
  std::memcpy(path + stem + 1, extension, extensionLength + 1);
  return 1;
}

int CreateFolderPath(const char* path) {
  if (path == nullptr) return 0;
  if (platform::GetPathKind(path) != platform::PathKind::kNone) return 1;
  std::string prefix;
  bool fileName = false;
  for (int i = 0; path[i] != '\0';) {
    const int bytes = StrCharBytes(path + i);
    if (IsSeparator(path[i])) {
      // prefix does not hold this separator yet: "C:\a\b" tries "C:", then "C:\a", and the whole
      // path after the loop. Folders made before a failure stay.
      if (!CreateMissingFolder(prefix)) return 0;
      // Only dots after the last separator mark a file name, so a folder "v1.2" in the middle is
      // still created.
      fileName = false;
    } else if (path[i] == '.') {
      fileName = true;
    }
    prefix.append(path + i, bytes);
    i += bytes;
  }
  return fileName || CreateMissingFolder(prefix) ? 1 : 0;
}

}  // namespace sf
