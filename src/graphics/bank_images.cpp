/*
 * Turns an image name into pixels in a bank in stages: the search settles on a g00 or a pdt, the
 * loader reads that file whole into memory, and the expander sizes the bank and decodes into it.
 * The extension that was found decides the folder, archive slot and decoder used from then on. A
 * rectangle load runs the same path into a scratch bank and copies from there. A missing or
 * unreadable file is reported to the user, and the load functions return nothing, so callers see
 * the outcome only in the bank.
 */
#include "graphics/bank_images.h"

#include <span>

#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/image_decoders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_state.h"
#include "graphics/tone_curve.h"

namespace sf {
namespace {

constexpr int kPdtHeadBytes = 64;

// "%s.g00 ( pdt ) が見つかりません。", "%s.g00 が読み込めません。", "%s.pdt が読み込めません。"
constexpr const char* kImageFileErrorTexts[] = {
    "%s.g00 ( pdt ) \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42",
    "%s.g00 \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42",
    "%s.pdt \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42",
};

bool ValidBank(int bank) { return bank >= 0 && bank < kImageBankCount; }

// Decodes the file into block, which holds a width x height image or nothing (then the decoder
// makes one of the image's size).
void DecodeInto(std::span<const std::uint8_t> file, int pdtFlag, MemBlock& block, int width,
                int height, const char* tag, const char* name) {
  int outWidth = 0, outHeight = 0, outType = 0;
  if (pdtFlag == 0) {
    G00DecodeToBuffer(file, block, width, height, &outWidth, &outHeight, &outType, tag, false,
                      name);
  } else {
    // The pdt decoder is told the room in bytes, 4 per pixel: a 640 x 480 block gives 1228800. An
    // empty block gives 0, as there is no buffer to fill yet.
    const size_t capacity =
        block.handle != 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    DecodePdtImage(file, block, capacity, &outType, false, &outWidth, &outHeight);
  }
}

// Runs after failed loads too, since the bank may have been touched; for the screen bank it asks
// for a full redraw.
void FinishLoad(int bank) {
  if (bank == kBankScreen) {
    FullRedrawFlag = 1;
    Bank0ChangedFlag = 1;
  }
  ImageBankEngine.noteDebugBankChange(bank);
}

}  // namespace

ImageFileLocation FindImageFile(const char* name, bool pdtToo) {
  ImageFileLocation at{};
  StrCopy(at.file, name, kPathSize);
  SetPathExt(at.file, "g00");
  at.found =
      FileOrPackEntryExists(at.file, kBaseSlotData, kKindSlotG00, KindPackSlot[kFoldNameG00]);
  // When the g00 is missing and no pdt is wanted, file keeps its g00 name; when both are missing
  // it ends with the pdt name.
  if (at.found != 0 || !pdtToo) return at;
  SetPathExt(at.file, "pdt");
  at.found =
      FileOrPackEntryExists(at.file, kBaseSlotData, kKindSlotPdt, KindPackSlot[kFoldNamePdt]);
  at.pdt = at.found != 0;
  return at;
}

void ReportImageFileError(const char* name, int kind) {
  // The kind indexes the text table, so values outside 0 to 2 must stop here.
  if (kind < kImageFileNotFound || kind > kImageFilePdtUnreadable) return;
  // The name is cut at its extension in a copy: callers pass names they keep using.
  char bare[kPathSize];
  StrCopy(bare, name != nullptr ? name : "", kPathSize);
  SetPathExt(bare, nullptr);
  // The report takes its text from the shared buffer, so the formatting has to come directly
  // before it.
  FormatString(SharedTextBuffer, kImageFileErrorTexts[kind], bare);
  ReportFileError();
}

int ImageFileGetInfo(const char* name, int* type, int* width, int* height) {
  *type = *width = *height = 0;
  // A null name returns 0 without a report, unlike a file that isn't found.
  if (name == nullptr) return 0;
  const ImageFileLocation at = FindImageFile(name);
  if (at.found == 0) {
    ReportImageFileError(name, kImageFileNotFound);
    return 0;
  }
  MemBlock head;
  if (!at.pdt) {
    const int bytes = G00ReadFileHeader(at.file, head, at.found);
    G00HeaderFields fields;
    // The byte count is tested first: a negative one cast to size_t would make a huge span.
    if (bytes <= 0 ||
        !G00ReadHeader({head.As<const std::uint8_t>(), static_cast<size_t>(bytes)}, &fields)) {
      MemFree(head);
      ReportImageFileError(name, kImageFileG00Unreadable);
      return 0;
    }
    // The region table of a type-2 file gives the grid's size to the header first.
    if (fields.type == 2) {
      G00PrepareRegionTable({head.As<std::uint8_t>(), static_cast<size_t>(bytes)});
      // The first read filled the fields before the table was prepared, so the header is read
      // again for the final size.
      G00ReadHeader({head.As<const std::uint8_t>(), static_cast<size_t>(bytes)}, &fields);
    }
    MemFree(head);
    *type = fields.type;
    *width = fields.width;
    *height = fields.height;
    return 1;
  }
  // Only the first 64 bytes are asked for, as the size and type stand in the header.
  const int bytes = LoadFileOrPackEntryHead(at.file, head, kKindSlotPdt, KindPackSlot[kFoldNamePdt],
                                            kPdtHeadBytes);
  if (bytes <= 0) {
    MemFree(head);
    ReportImageFileError(name, kImageFilePdtUnreadable);
    return 0;
  }
  GetPdtInfo({head.As<const std::uint8_t>(), static_cast<size_t>(bytes)}, width, height, type);
  MemFree(head);
  return 1;
}

// The header is read before the pixels because the bank must have its final size before decoding.
// The bank's resulting size then picks the path: an exact match decodes straight into the bank's
// block, anything else goes through a temporary image.
void BankExpandImage(int bank, const std::uint8_t* data, int size, int tone, int pdtFlag,
                     const char* name) {
  if (!ValidBank(bank)) return;
  // Null data or a size of 0 or less becomes an empty span, so the readers below never see a bad
  // length.
  const std::span<const std::uint8_t> file(data, data != nullptr && size > 0 ? size : 0);
  int width = 0, height = 0;
  if (pdtFlag == 0) {
    G00HeaderFields fields;
    if (G00ReadHeader(file, &fields)) {
      width = fields.width;
      height = fields.height;
    }
  } else {
    GetPdtInfo(file, &width, &height, nullptr);
  }
  BankResizeByRule(bank, width, height);
  ImageBankRecord& b = ImageBank[bank];
  // The resize rule may leave the bank at a size other than the image's, so the result is compared
  // and not assumed.
  if (b.width == width && b.height == height) {
    DecodeInto(file, pdtFlag, b.block, width, height, "VYK_BANK", name);
    if (b.block.handle != 0)
      ToneCurveApplyToPixels(tone, b.block.As<std::uint8_t>(), width, height);
    return;
  }
  // Bank 0 and a bank 1 larger than the image: the image is decoded apart and placed top-left.
  MemBlock decoded;
  DecodeInto(file, pdtFlag, decoded, width, height, "VYK_G00_EXPAND_TMP", name);
  // Without a decoded image nothing is put, and the bank keeps what the resize left.
  if (decoded.handle == 0) return;
  ToneCurveApplyToPixels(tone, decoded.As<std::uint8_t>(), width, height);
  BankPutImage(bank, decoded.As<const std::uint32_t>(), width, height, 0, 0);
  MemFree(decoded);
}

void BankLoadImage(int bank, const char* name, int tone) {
  if (!ValidBank(bank) || name == nullptr) return;
  // Comes before the file search, so the mark depends on the name alone and not on a successful
  // load.
  if (ImageLoadEngine.cgAutoMarkOn()) ImageLoadEngine.cgMarkSeen(name);
  const ImageFileLocation at = FindImageFile(name);
  if (at.found == 0) {
    ReportImageFileError(name, kImageFileNotFound);
  } else {
    const int kind = at.pdt ? kKindSlotPdt : kKindSlotG00;
    const int pack = KindPackSlot[at.pdt ? kFoldNamePdt : kFoldNameG00];
    MemBlock file;
    const int bytes = LoadFileOrPackEntry(at.file, file, kind, pack);
    if (bytes <= 0) {
      ReportImageFileError(name, at.pdt ? kImageFilePdtUnreadable : kImageFileG00Unreadable);
    } else if (at.pdt) {
      BankExpandImage(bank, file.As<const std::uint8_t>(), bytes, tone, 1, nullptr);
    } else {
      const std::span<std::uint8_t> data(file.As<std::uint8_t>(), static_cast<size_t>(bytes));
      // The first byte is the g00 type. A type-2 table has to be prepared here, while the data is
      // still writable: the expander takes it as const and reads the size from it. The test on
      // bytes above guarantees that this byte exists.
      if (data[0] == 2) G00PrepareRegionTable(data);
      if (G00CheckFileSize(data, at.file)) {
        BankExpandImage(bank, data.data(), bytes, tone, 0, at.file);
      }
    }
    MemFree(file);
  }
  // Reached on every path past the first check, including a missing file.
  FinishLoad(bank);
}

void BankLoadImageRect(const char* name, int destinationBank, int sx1, int sy1, int sx2, int sy2,
                       int dx, int dy, int alpha, int copyType, int tone) {
  // Whatever bank 28 held before is lost, so callers can't keep anything in it across this call.
  BankLoadImage(kBankCutScratch, name, tone);
  // A failed load leaves bank 28 empty: the copy then has no pixels to draw.
  if (ImageBank[kBankCutScratch].block.handle != 0) {
    GrpCopy(sx1, sy1, sx2, sy2, kBankCutScratch, dx, dy, destinationBank, -1, 0, 8, 0, 0, 0,
            copyType, 0, 0, 0, 0, alpha);
  }
  BankFree(kBankCutScratch);
}

}  // namespace sf
