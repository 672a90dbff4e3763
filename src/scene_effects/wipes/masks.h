// Masks from files and images: the m00 mask file, the loaders that make an m00, g00 or pdt file
// into a mask (of a mask-file transition or of a mask slot), the grey mask of an image rectangle,
// the start-up test of the mask names, and the four mask slots that the graphics commands fill
// and the masked copies, fills and filters read, kept aside over an EX call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/lzss.h"
#include "graphics/grp_bank_ops.h"

namespace sf {

struct WipeWorkRecord;

// The m00 mask file: its header, then the byte-LZSS groups of width x height levels, row after
// row. The block header's packed size is not read.
struct M00File {
  std::uint16_t width;
  std::uint16_t height;
  LzssBlock block;
};
static_assert(sizeof(M00File) == 12);
static_assert(offsetof(M00File, height) == 2);
static_assert(offsetof(M00File, block) == 4);
static_assert(offsetof(M00File, block) + offsetof(LzssBlock, unpackedSize) == 8);

// Unpacks an m00 file held in memory into the empty mask under "VYKMASK". The file is refused
// (0, the mask left empty with width and height 0) when a side is 0, the unpacked size is not
// width x height, or the data cannot produce it; else 1.
int DecodeM00(std::span<const std::uint8_t> file, MaskSlotRecord& mask);

// 2 for a null or empty name; 1 when the mask exists as an m00 image (M00 folder, then M00 pack),
// else as a g00 (G00 folder, pack), else as a pdt (PDT folder, pack); otherwise 0, with the name
// copied into notFoundName (kPathSize bytes) when it is given.
int MaskFileExists(const char* name, char* notFoundName);

// The mask of a mask-file transition: the record's origin set, then its mask made from the m00
// (folder or pack), else a loose g00, else the pdt (folder or pack) of the name, any extension
// replaced. A file missing or unreadable is reported and leaves the mask empty.
void MaskLoadForWipe(WipeWorkRecord& record, const char* name, int originX, int originY);

// The mask of an image rectangle (corners in any order, four -1 for the whole image): each byte
// the grey level of the pixel at its place, in a fresh block tagged "VYKMASK". 0, and no block,
// when the rectangle misses the image or the block could not be allocated.
int MaskFromImageRect(MaskSlotRecord& mask, const std::uint32_t* pixels, int width, int height,
                      int x1, int y1, int x2, int y2);

// Frees the mask's block and gives it width x height zero bytes under tag; the mask stays empty
// (0 x 0) when a side is 0 or less, the size leaves the int range or the block cannot be had.
void MaskImageAlloc(MaskSlotRecord& mask, int width, int height, const char* tag);

// The four mask slots emptied at the game's start, and their pixel blocks freed at its release.
void MaskBankInitAll();
void MaskBankFreeAll();
// Empties the slot and gives it width x height zero bytes; nothing at all for a slot outside
// 0..3, a side of 0 or less, or one above 6 screens' width or height.
void MaskBankAlloc(int slot, int width, int height);
// Frees the slot's pixels; slots outside 0..3 are ignored.
void MaskBankFreeSlot(int slot);
// PDTEXPANDMASK: the named mask file into the slot, emptied first (the m00 in its folder or
// pack, else a loose g00 by grey levels or alpha, else the pdt's mask plane); a missing or
// unreadable file is reported and leaves the slot empty. Slots outside 0..3 do nothing.
void MaskBankLoadFile(const char* name, int slot);
// MASKBANKCOPY: the alpha bytes of an image bank into the slot at the bank's size; nothing for
// a bank outside 0..32 or without an image, or a slot outside 0..3.
void MaskBankCopyFromBank(int bank, int slot);
// The slots kept aside over an EX call: moved out (live slots left empty) at its start, and
// back at its return (the slots filled inside freed); the kept copies freed at the release.
void MaskBankSaveForExcall();
void MaskBankRestoreAfterExcall();
void MaskBankFreeExcallCopies();

}  // namespace sf
