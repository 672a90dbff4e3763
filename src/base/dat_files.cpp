/*
 * Checks for and loads named data files, with one existence test shared by both paths.
 */
#include "base/dat_files.h"

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"

namespace sf {
namespace {

int DatFileExists(const char* name) {
  return FileOrPackEntryExists(name, kBaseSlotData, kKindSlotDat, KindPackSlot[kFoldNameDat]);
}

}  // namespace

// Returns 2 for a null or empty name, 1 when found and 0 when missing; only a missing name is
// copied to nameOut.
int DatFileCheck(const char* name, char* nameOut) {
  if (!name || name[0] == '\0') return 2;
  if (DatFileExists(name) != 0) return 1;
  if (nameOut) StrCopy(nameOut, name, kPathSize);
  return 0;
}

int DatFileLoad(const char* name, const char* missingFormat, MemBlock& block) {
  if (!name || name[0] == '\0') return 0;
  if (DatFileExists(name) == 0) {
    if (DebugModeFlag == 0) {
      // The box takes no arguments, so its text must be in the shared buffer first.
      FormatString(SharedTextBuffer, missingFormat, name);
      ShowFileErrorBox();
    }
    return 0;
  }
  return LoadFileOrPackEntry(name, block, kKindSlotDat, KindPackSlot[kFoldNameDat]);
}

}  // namespace sf
