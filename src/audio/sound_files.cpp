/*
 * Finds which form of a sound exists by trying extensions on the caller's buffer, and answers with
 * a code for both the format and the place.
 */
#include "audio/sound_files.h"

#include "base/file_access.h"
#include "base/folders.h"
#include "base/pack_archive.h"

namespace sf {
namespace {

struct SoundExtension {
  const char* extension;
  int looseResult;
};
constexpr SoundExtension kSoundExtensions[] = {{"nwa", 1}, {"ogg", 2}, {"wav", 0}};
// A file found in the pack answers its loose code plus this.
constexpr int kPackResultOffset = 10;

}  // namespace

int FindSoundFile(char* name) {
  if (name == nullptr || name[0] == '\0') return -2;
  for (const SoundExtension& e : kSoundExtensions) {
    SetPathExt(name, e.extension);
    if (FileExists(name, kBaseSlotData, kKindSlotWav) == 1) return e.looseResult;
  }
  // The pack is asked only after every loose try failed, so a loose wav wins over a packed nwa. A
  // packed ogg gives 2 + 10 = 12.
  for (const SoundExtension& e : kSoundExtensions) {
    SetPathExt(name, e.extension);
    if (PackEntryExists(name, KindPackSlot[kFoldNameWav]) != 0) {
      return e.looseResult + kPackResultOffset;
    }
  }
  return -1;
}

}  // namespace sf
