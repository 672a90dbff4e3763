/*
 * Finds out whether a wipe mask exists under a name, and turns an image rectangle into a block of
 * grey bytes. The lookup only answers and loads nothing. A built mask owns its block, which
 * MaskBankFreeAll releases for masks held in the bank.
 */
#include "scene_effects/masks.h"

#include "base/file_access.h"
#include "base/folders.h"
#include "base/image_decoders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "graphics/draw_surface.h"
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
    // The name is copied afresh on each pass, because SetPathExt changed the buffer on the pass
    // before.
    StrCopy(file, name, kPathSize);
    SetPathExt(file, source.extension);
    if (FileExists(file, kBaseSlotData, source.kindSlot) == 1) return 1;
    if (PackEntryExists(file, KindPackSlot[source.foldNameKind]) != 0) return 1;
  }
  if (notFoundName != nullptr) StrCopy(notFoundName, name, kPathSize);
  return 0;
}

int MaskFromImageRect(MaskSlotRecord& mask, const std::uint32_t* pixels, int width, int height,
                      int x1, int y1, int x2, int y2) {
  // Zeroed before the checks, so each return of 0 leaves a mask without size.
  mask.width = mask.height = 0;
  if (pixels == nullptr || width <= 0 || height <= 0) return 0;
  NormalizeClipRect(x1, y1, x2, y2, width, height);
  if (x1 > x2 || y1 > y2) return 0;
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  MemAlloc(mask.block, w * h, "VYKMASK");
  if (mask.block.data == nullptr) return 0;
  mask.width = w;
  mask.height = h;
  auto* out = mask.block.As<std::uint8_t>();
  for (int y = 0; y < h; ++y) {
    // Mask rows are packed at w bytes, image rows lie width pixels apart: with width 640, x1 10
    // and y1 2, row 0 starts at pixel 1290.
    ConvertToGreyMask(out + static_cast<std::size_t>(y) * w,
                      pixels + static_cast<std::size_t>(y1 + y) * width + x1, w, 1);
  }
  return 1;
}

void MaskBankInitAll() {
  // Drops block pointers without freeing them, so no slot may own a block here.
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
