/*
 * Loads wipe masks from m00, g00 and pdt files or makes them from image pixels, and manages the
 * slots of MaskBank. A wipe's own mask and a bank slot share one search, LoadMaskFile, which
 * writes through a MaskTarget that knows how its destination is allocated. A record owns its
 * block, so the loaders empty it before filling it, and a failed load leaves it empty with size 0.
 * The slots can also be moved to a second array and back with MaskBankSaveForExcall and
 * MaskBankRestoreAfterExcall.
 */
#include "scene_effects/wipes/masks.h"

#include <climits>

#include "base/byte_ops.h"
#include "base/file_access.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/image_decoders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

// The places to look for one file type: kindSlot is used for loose files, while foldNameKind
// indexes KindPackSlot to find the pack.
struct MaskSource {
  const char* extension;
  int kindSlot;
  int foldNameKind;
};
constexpr MaskSource kM00Source = {"m00", kKindSlotM00, kFoldNameM00};
constexpr MaskSource kG00Source = {"g00", kKindSlotG00, kFoldNameG00};
constexpr MaskSource kPdtSource = {"pdt", kKindSlotPdt, kFoldNamePdt};
// The order matters to MaskFileExists, which stops at the first match, and it agrees with the
// order in LoadMaskFile.
constexpr MaskSource kMaskSources[] = {kM00Source, kG00Source, kPdtSource};

constexpr char kWipeMaskTag[] = "VYKMASK";
constexpr char kBankSlotTag[] = "VYK_MASK_BANK";
// Applied to each side separately: a screen width of 640 allows masks up to 3840 pixels wide.
constexpr int kBankScreenLimit = 6;

// "%s.m00 が読み込めません。"
constexpr char kM00UnreadableText[] =
    "%s.m00 \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "%s.g00 ( pdt ) ( m00 ) が見つかりません。"
constexpr char kBankMaskNotFoundText[] =
    "%s.g00 ( pdt ) ( m00 ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "\x42";

// Owns the blocks moved out of MaskBank until they are moved back or freed.
MaskSlotRecord MaskBankExcall[kMaskSlotCount];

// The cast turns a negative slot into a large number, so one comparison rejects both ends.
bool ValidSlot(int slot) { return static_cast<unsigned>(slot) < kMaskSlotCount; }

// Clears the whole record after the free, so no stale pointer or size survives the block.
void EmptyMask(MaskSlotRecord& mask) {
  MemFree(mask.block);
  mask = {};
}

// The messages of the mask loaders name the file without its extension.
void ReportMaskFileError(const char* name, const char* format) {
  char bare[kPathSize];
  StrCopy(bare, name, kPathSize);
  SetPathExt(bare, nullptr);
  // The text must be in SharedTextBuffer before ReportFileError is called, as that call receives
  // no message of its own.
  FormatString(SharedTextBuffer, format, bare);
  ReportFileError();
}

// The name with the source's extension in place of its own; false when it does not fit.
bool NameWithExtension(const char* name, const MaskSource& source, char (&file)[kPathSize]) {
  StrCopy(file, name, kPathSize);
  return SetPathExt(file, source.extension) != 0;
}

int PackSlotOf(const MaskSource& source) { return KindPackSlot[source.foldNameKind]; }

bool LooseFileExists(const char* file, const MaskSource& source) {
  return FileExists(file, kBaseSlotData, source.kindSlot) == 1;
}

// The whole file into block (loose file first, the pack's entry when packToo); the bytes read.
std::span<std::uint8_t> ReadMaskFile(const char* file, const MaskSource& source, bool packToo,
                                     MemBlock& block) {
  // A pack slot of -1 leaves the pack out of the search. The returned span points into block, so
  // it is valid until the caller frees the block, which the loaders do on their failure paths too.
  const int bytes =
      LoadFileOrPackEntry(file, block, source.kindSlot, packToo ? PackSlotOf(source) : -1);
  if (bytes <= 0 || block.data == nullptr) return {};
  return {block.As<std::uint8_t>(), static_cast<size_t>(bytes)};
}

// How a loader makes the mask it fills: a bank slot keeps to the 6-screen limit.
struct MaskTarget {
  // For a bank slot this must refer to MaskBank[slot]: Alloc fills the slot by its number, while
  // the loaders read the result through this reference.
  MaskSlotRecord& mask;
  int slot;  // -1: the wipe mask, without a size limit
  const char* expandTag;
  // Reports no failure itself; the caller has to check whether the mask holds a block afterwards.
  void Alloc(int width, int height) const {
    if (slot >= 0) {
      MaskBankAlloc(slot, width, height);
    } else {
      MaskImageAlloc(mask, width, height, kWipeMaskTag);
    }
  }
};

void LoadM00(const char* file, const MaskTarget& target) {
  MemBlock data;
  const std::span<const std::uint8_t> bytes = ReadMaskFile(file, kM00Source, true, data);
  // An unreadable file arrives as an empty span, which DecodeM00 rejects, so it gets the same
  // message as a damaged one. DecodeM00 hands over its own block, so target.Alloc is not needed
  // here.
  if (DecodeM00(bytes, target.mask) == 0) ReportMaskFileError(file, kM00UnreadableText);
  MemFree(data);
}

// A loose g00: grey levels of types 0 and 1, the alpha bytes of type 2.
void LoadG00(const char* file, const MaskTarget& target) {
  MemBlock data;
  const std::span<std::uint8_t> bytes = ReadMaskFile(file, kG00Source, false, data);
  if (bytes.empty()) {
    ReportImageFileError(file, kImageFileG00Unreadable);
    MemFree(data);
    return;
  }
  const int type = bytes[0];
  if (type == kG00ImageParts) G00PrepareRegionTable(bytes);
  if (G00CheckFileSize(bytes, file) != 0) {
    MemBlock pixels;
    int width = 0, height = 0, outType = 0;
    // Decodes into a temporary 32-bit image first, because the mask keeps one byte per pixel and
    // its size is known only after decoding.
    G00DecodeToBuffer(bytes, pixels, 0, 0, &width, &height, &outType, target.expandTag, false,
                      file);
    if (pixels.handle != 0) {
      target.Alloc(width, height);
      // Null when the target refused the size or the allocation failed; the conversion is then
      // skipped and the mask stays empty.
      auto* out = target.mask.block.As<std::uint8_t>();
      if (out != nullptr && type == kG00ImageParts) {
        ExtractAlphaMask(out, width, height, pixels.As<const std::uint32_t>(), width, height);
      } else if (out != nullptr) {
        ConvertToGreyMask(out, pixels.As<const std::uint32_t>(), width, height);
      }
    }
    MemFree(pixels);
  }
  MemFree(data);
}

// The pdt's mask plane (or grey levels) at the size its header gives.
void LoadPdt(const char* file, const MaskTarget& target) {
  MemBlock data;
  const std::span<const std::uint8_t> bytes = ReadMaskFile(file, kPdtSource, true, data);
  if (bytes.empty()) {
    ReportImageFileError(file, kImageFilePdtUnreadable);
    MemFree(data);
    return;
  }
  int width = 0, height = 0;
  GetPdtInfo(bytes, &width, &height, nullptr);
  target.Alloc(width, height);
  MaskSlotRecord& mask = target.mask;
  if (mask.block.handle != 0) {
    // Passes the size of the allocated mask as the limit for the decoder's output.
    const size_t capacity = static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
    DecodePdtMask(bytes, mask.block, capacity, nullptr, nullptr, nullptr);
  }
  MemFree(data);
}

// The search both loaders share: the m00 (folder or pack), a g00 only as a loose file (one only
// in the pack is unreadable), the pdt (folder or pack). 0 when none of them exists.
int LoadMaskFile(const char* name, const MaskTarget& target) {
  char file[kPathSize];
  if (NameWithExtension(name, kM00Source, file) &&
      (LooseFileExists(file, kM00Source) ||
       PackFindEntry(file, nullptr, PackSlotOf(kM00Source)) != nullptr)) {
    LoadM00(file, target);
    // Returns 1 because the file was found, even if loading it failed. The loader has already
    // reported that, and a damaged m00 does not fall through to the g00 or pdt.
    return 1;
  }
  if (NameWithExtension(name, kG00Source, file)) {
    if (LooseFileExists(file, kG00Source)) {
      LoadG00(file, target);
      return 1;
    }
    if (PackEntryExists(file, PackSlotOf(kG00Source)) != 0) {
      ReportImageFileError(file, kImageFileG00Unreadable);
      return 1;
    }
  }
  if (NameWithExtension(name, kPdtSource, file) &&
      FileOrPackEntryExists(file, kBaseSlotData, kPdtSource.kindSlot, PackSlotOf(kPdtSource)) !=
          0) {
    LoadPdt(file, target);
    return 1;
  }
  return 0;
}

}  // namespace

int DecodeM00(std::span<const std::uint8_t> file, MaskSlotRecord& mask) {
  // Emptied before any check, so every return of 0 leaves the record without a block.
  EmptyMask(mask);
  if (file.size() < sizeof(M00File)) return 0;
  const int width = ReadU16(file.data() + offsetof(M00File, width));
  const int height = ReadU16(file.data() + offsetof(M00File, height));
  const std::uint32_t unpacked =
      ReadU32(file.data() + offsetof(M00File, block) + offsetof(LzssBlock, unpackedSize));
  if (width == 0 || height == 0) return 0;
  // The packed data must hold exactly one byte per pixel: a 640 x 480 mask needs an unpacked size
  // of 307200. The product is taken in 64 bits because two 16-bit sides can exceed a signed int.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) != unpacked) return 0;
  MemBlock levels;
  int damaged = 0;
  const int size = DecodeLzssBytesChecked(file.subspan(offsetof(M00File, block)), levels, damaged);
  if (levels.handle == 0) return 0;
  if (damaged != 0 || static_cast<std::uint32_t>(size) != unpacked) {
    // The block is not registered until MemRegister below, so it is released here with the
    // untracked free.
    MemFreeUntracked(levels);
    return 0;
  }
  MemRegister(levels.handle, static_cast<int>(unpacked + kLzssOutputSlack), kWipeMaskTag);
  mask.block = levels;
  mask.width = width;
  mask.height = height;
  return 1;
}

// Returns 2 for a null or empty name, 1 when a file or pack entry exists and 0 otherwise. In the
// last case the name is copied to notFoundName, whose buffer must hold kPathSize characters.
int MaskFileExists(const char* name, char* notFoundName) {
  if (name == nullptr || name[0] == '\0') return 2;
  char file[kPathSize];
  for (const MaskSource& source : kMaskSources) {
    StrCopy(file, name, kPathSize);
    SetPathExt(file, source.extension);
    if (LooseFileExists(file, source)) return 1;
    if (PackEntryExists(file, PackSlotOf(source)) != 0) return 1;
  }
  if (notFoundName != nullptr) StrCopy(notFoundName, name, kPathSize);
  return 0;
}

// The origin is stored and the old mask dropped even when name is null, so a null name leaves the
// wipe without a mask.
void MaskLoadForWipe(WipeWorkRecord& record, const char* name, int originX, int originY) {
  record.maskOriginX = originX;
  record.maskOriginY = originY;
  EmptyMask(record.mask);
  if (name == nullptr) return;
  if (LoadMaskFile(name, {record.mask, -1, "VYK_MASK_EXPAND_TMP"}) == 0) {
    ReportImageFileError(name, kImageFileNotFound);
  }
}

int MaskFromImageRect(MaskSlotRecord& mask, const std::uint32_t* pixels, int width, int height,
                      int x1, int y1, int x2, int y2) {
  EmptyMask(mask);
  if (pixels == nullptr || width <= 0 || height <= 0) return 0;
  NormalizeClipRect(x1, y1, x2, y2, width, height);
  if (x1 > x2 || y1 > y2) return 0;
  // The corners are inclusive, so x1 = 10 and x2 = 19 give a width of 10.
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  MaskImageAlloc(mask, w, h, kWipeMaskTag);
  if (mask.block.data == nullptr) return 0;
  auto* out = mask.block.As<std::uint8_t>();
  for (int y = 0; y < h; ++y) {
    // Converted row by row because the source advances by the full image width while the mask's
    // rows are packed at w bytes.
    ConvertToGreyMask(out + static_cast<std::size_t>(y) * w,
                      pixels + static_cast<std::size_t>(y1 + y) * width + x1, w, 1);
  }
  return 1;
}

void MaskImageAlloc(MaskSlotRecord& mask, int width, int height, const char* tag) {
  EmptyMask(mask);
  if (width <= 0 || height <= 0) return;
  // Multiplied in 64 bits so that the limit test sees the true size before it is narrowed to the
  // int that MemAlloc takes.
  const std::int64_t bytes = static_cast<std::int64_t>(width) * height;
  if (bytes > INT_MAX) return;
  MemAlloc(mask.block, static_cast<int>(bytes), tag);
  if (mask.block.handle == 0) return;
  mask.width = width;
  mask.height = height;
}

// Clears the records without freeing, so blocks still held by the slots would be lost;
// MaskBankFreeAll is the one that releases them.
void MaskBankInitAll() {
  for (MaskSlotRecord& slot : MaskBank) slot = {};
}

void MaskBankFreeAll() {
  for (MaskSlotRecord& slot : MaskBank) EmptyMask(slot);
}

void MaskBankAlloc(int slot, int width, int height) {
  if (!ValidSlot(slot) || width <= 0 || height <= 0) return;
  const std::int64_t limitW =
      static_cast<std::int64_t>(Gameexe.early.screenWidth) * kBankScreenLimit;
  const std::int64_t limitH =
      static_cast<std::int64_t>(Gameexe.early.screenHeight) * kBankScreenLimit;
  // A refused size returns before MaskImageAlloc empties the slot, so the previous mask stays in
  // place unless the caller freed it first.
  if (width > limitW || height > limitH) return;
  MaskImageAlloc(MaskBank[slot], width, height, kBankSlotTag);
}

void MaskBankFreeSlot(int slot) {
  if (ValidSlot(slot)) EmptyMask(MaskBank[slot]);
}

void MaskBankLoadFile(const char* name, int slot) {
  if (!ValidSlot(slot)) return;
  MaskBankFreeSlot(slot);
  if (name == nullptr) return;
  if (LoadMaskFile(name, {MaskBank[slot], slot, "VYK_G00_EXPAND_TMP"}) == 0) {
    ReportMaskFileError(name, kBankMaskNotFoundText);
  }
}

void MaskBankCopyFromBank(int bank, int slot) {
  if (bank < 0 || bank >= kImageBankCount || !ValidSlot(slot)) return;
  const ImageBankRecord& image = ImageBank[bank];
  if (image.block.data == nullptr) return;
  // Freed explicitly because MaskBankAlloc leaves the slot alone when it refuses a size. Without
  // this the old mask would pass the check below and be overwritten with the new image's alpha.
  MaskBankFreeSlot(slot);
  MaskBankAlloc(slot, image.width, image.height);
  MaskSlotRecord& mask = MaskBank[slot];
  if (mask.block.data == nullptr) return;
  ExtractAlphaMask(mask.block.As<std::uint8_t>(), mask.width, mask.height, image.Pixels(),
                   image.width, image.height);
}

void MaskBankSaveForExcall() {
  // Copies left from an earlier save are freed first, since overwriting their records would lose
  // the blocks.
  MaskBankFreeExcallCopies();
  for (int i = 0; i < kMaskSlotCount; ++i) {
    MaskBankExcall[i] = MaskBank[i];
    // Clearing the source completes the move, so a block has one owner and is not freed twice.
    MaskBank[i] = {};
  }
}

void MaskBankRestoreAfterExcall() {
  for (int i = 0; i < kMaskSlotCount; ++i) {
    // Masks loaded since the save are freed before the saved ones return. Without a preceding save
    // the copies are empty, and this empties the bank.
    EmptyMask(MaskBank[i]);
    MaskBank[i] = MaskBankExcall[i];
    MaskBankExcall[i] = {};
  }
}

void MaskBankFreeExcallCopies() {
  for (MaskSlotRecord& copy : MaskBankExcall) EmptyMask(copy);
}

}  // namespace sf
