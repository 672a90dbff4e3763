#include "scene_effects/masks.h"

#include "base/file_access.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "graphics/grp_bank_ops.h"

namespace sf {
namespace {

struct MaskSource {
  const char* extension;
  int kindSlot;
  int foldNameKind;
};
constexpr MaskSource kMaskSources[] = {
    {"m00", kKindSlotM00, kFoldNameM00},
    {"g00", kKindSlotG00, kFoldNameG00},
    {"pdt", kKindSlotPdt, kFoldNamePdt},
};

}  // namespace

int MaskFileExists(const char* name, char* notFoundName) {
  if (name == nullptr || name[0] == '\0') return 2;
  char file[kPathSize];
  for (const MaskSource& source : kMaskSources) {
    StrCopy(file, name, kPathSize);
    SetPathExt(file, source.extension);
    if (FileExists(file, kBaseSlotData, source.kindSlot) == 1) return 1;
    if (PackEntryExists(file, KindPackSlot[source.foldNameKind]) != 0) return 1;
  }
  if (notFoundName != nullptr) StrCopy(notFoundName, name, kPathSize);
  return 0;
}

void MaskBankInitAll() {
  for (MaskSlotRecord& slot : MaskBank) slot = {};
}

void MaskBankFreeAll() {
  for (MaskSlotRecord& slot : MaskBank) {
    MemFree(slot.block);
    slot = {};
  }
}

void MaskBankFreeExcallCopies() {}  // Stand-in: masks kept across special calls

}  // namespace sf
