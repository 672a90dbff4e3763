#include "graphics/image_banks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/debug_log.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/simple_blit.h"

namespace sf {

namespace {

constexpr char kBankTag[] = "VYK_BANK";

void NoNote(int) {}
constexpr ImageBankHooks kNeutralHooks = {NoNote};

bool ValidBank(int bank) { return bank >= 0 && bank < kImageBankCount; }

int ScreenWidth() { return Gameexe.early.screenWidth; }
int ScreenHeight() { return Gameexe.early.screenHeight; }

void NoteChange(int bank) { ImageBankEngine.noteDebugBankChange(bank); }

// Bytes of a width x height image; only called with sides from 1 to kImageBankMaxSide.
int ImageBytes(int width, int height) {
  return static_cast<int>(static_cast<std::int64_t>(width) * height * 4);
}

bool SizeAllowed(int width, int height) {
  return width <= kImageBankMaxSide && height <= kImageBankMaxSide;
}

void ReportOversize(int bank, int width, int height) {
  // "■ＥＲＲ：" and the operation.
  static const char kHeadline[] =
      "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46"
      "BANK SIZE";
  char comment[256];
  FormatString(comment, "bank %d: %d x %d pixels exceed %d per side; the bank stays empty", bank,
               width, height, kImageBankMaxSide);
  DebugMsgReport(kHeadline, comment, kDebugMsgError, kDebugMsgNoCategory);
}

// A screen-size block for an empty bank that is about to be read.
void EnsurePixels(int bank) {
  if (ImageBank[bank].block.handle == 0) BankEnsureSize(bank, ScreenWidth(), ScreenHeight());
}

// Moves a bank's live image into its kept half and leaves the live half empty.
void MoveLiveToSaved(ImageBankRecord& b) {
  MemFree(b.saved);
  b.saved = std::exchange(b.block, {});
  b.savedWidth = std::exchange(b.width, 0);
  b.savedHeight = std::exchange(b.height, 0);
}

// Gives a bank that ends an EX call without pixels a fresh screen.
void AllocScreenBank(ImageBankRecord& b, const char* tag) {
  b.width = ScreenWidth();
  b.height = ScreenHeight();
  if (b.width > 0 && b.height > 0 && SizeAllowed(b.width, b.height)) {
    MemAlloc(b.block, ImageBytes(b.width, b.height), tag);
  }
}

// A zero-filled block for a width x height image under the bank tag; none for a side of 0 or
// less, nor (reported) for a side beyond kImageBankMaxSide.
MemBlock BankNewBlock(int bank, int width, int height) {
  MemBlock block;
  if (!SizeAllowed(width, height)) {
    ReportOversize(bank, width, height);
  } else if (width > 0 && height > 0) {
    MemAlloc(block, ImageBytes(width, height), kBankTag);
  }
  return block;
}

// Makes block (from BankNewBlock, or empty) the bank's width x height image.
void BankAdoptBlock(int bank, MemBlock block, int width, int height) {
  ImageBankRecord& b = ImageBank[bank];
  MemFree(b.block);
  b.block = block;
  b.width = SizeAllowed(width, height) ? width : 0;
  b.height = SizeAllowed(width, height) ? height : 0;
  NoteChange(bank);
}

}  // namespace

ImageBankRecord ImageBank[kImageBankCount];
ImageBankHooks ImageBankEngine = kNeutralHooks;

void ResetImageBankHooks() { ImageBankEngine = kNeutralHooks; }

void BankEnsureSize(int bank, int width, int height) {
  ImageBankRecord& b = ImageBank[bank];
  if (b.block.handle != 0 && b.width == width && b.height == height) return;
  MemFree(b.block);
  b.block = BankNewBlock(bank, width, height);
  // An image too large for a block leaves no size behind that later code could trust.
  b.width = SizeAllowed(width, height) ? width : 0;
  b.height = SizeAllowed(width, height) ? height : 0;
  NoteChange(bank);
}

void BankFree(int bank) {
  ImageBankRecord& b = ImageBank[bank];
  MemFree(b.block);
  b.width = b.height = 0;
  NoteChange(bank);
}

void BankResizeByRule(int bank, int width, int height) {
  if (!ValidBank(bank)) return;
  if (bank == kBankScreen) {
    width = ScreenWidth();
    height = ScreenHeight();
  } else if (bank == kBankScreenCopy) {
    width = std::max(width, ScreenWidth());
    height = std::max(height, ScreenHeight());
  }
  BankFree(bank);
  BankEnsureSize(bank, width, height);
}

void BankInit(int resetScreenBank) {
  for (int i = resetScreenBank != 0 ? 0 : 1; i < kImageBankCount; ++i) {
    ImageBankRecord& b = ImageBank[i];
    b.block = {};
    b.width = b.height = 0;
  }
  if (resetScreenBank != 0) BankEnsureSize(kBankScreen, ScreenWidth(), ScreenHeight());
  BankEnsureSize(kBankScreenCopy, ScreenWidth(), ScreenHeight());
}

void BankFreeAll(int includeScreenBank) {
  for (int i = includeScreenBank != 0 ? 0 : 1; i < kImageBankCount; ++i) BankFree(i);
}

void BankFreeWork() {
  for (int i = 2; i <= kBankExCallLast; ++i) BankFree(i);
  ImageBankRecord& keep = ImageBank[kBankGrpKeep];
  MemFree(keep.block);
  keep.width = keep.height = 0;
  GrpKeepMark = -1;
}

int BankCountUsed() {
  int used = 0;
  for (int i = 0; i <= kBankExCallLast; ++i) used += ImageBank[i].block.data != nullptr ? 1 : 0;
  return used;
}

void BankCopy(int source, int destination) {
  // A bank copied onto itself already holds the result; freeing the destination first would
  // lose the source.
  if (!ValidBank(source) || !ValidBank(destination) || source == destination) return;
  EnsurePixels(source);
  const ImageBankRecord& s = ImageBank[source];
  BankFree(destination);
  BankEnsureSize(destination, s.width, s.height);
  const ImageBankRecord& d = ImageBank[destination];
  if (s.block.handle != 0 && d.block.handle != 0) {
    std::memcpy(d.block.data, s.block.data, static_cast<size_t>(ImageBytes(s.width, s.height)));
  }
}

void BankCutRect(int source, int x1, int y1, int x2, int y2, int destination) {
  if (!ValidBank(source) || !ValidBank(destination)) return;
  EnsurePixels(source);
  const ImageBankRecord& s = ImageBank[source];
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= s.width || x2 < 0 || y1 >= s.height || y2 < 0) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, s.width - 1);
  y2 = std::min(y2, s.height - 1);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  if (w <= 0 || h <= 0) return;

  BankRecreateFrom(source, x1, y1, destination, w, h);
}

void BankRecreateFrom(int source, int x, int y, int destination, int width, int height) {
  const ImageBankRecord& s = ImageBank[source];
  MemBlock image = BankNewBlock(destination, width, height);
  if (image.handle != 0 && s.block.handle != 0) {
    SimpleBlitRecord r{};
    r.dstPixels = image.As<std::uint32_t>();
    r.dstWidth = width;
    r.dstHeight = height;
    r.srcPixels = s.Pixels();
    r.srcWidth = s.width;
    r.srcHeight = s.height;
    r.originX = x;
    r.originY = y;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = 255;
    SimpleBlit(0, r);
  }
  BankAdoptBlock(destination, image, width, height);
}

void BankSwap(int a, int b) {
  if (!ValidBank(a) || !ValidBank(b)) return;
  ImageBankRecord& ra = ImageBank[a];
  ImageBankRecord& rb = ImageBank[b];
  if (ra.block.handle == 0 || rb.block.handle == 0) return;
  // Only the live images change places: during an EX call each bank keeps its caller's image.
  std::swap(ra.block, rb.block);
  std::swap(ra.width, rb.width);
  std::swap(ra.height, rb.height);
}

void BankFreeSavedCopies() {
  for (ImageBankRecord& b : ImageBank) MemFree(b.saved);
}

void BankSaveForExCall(int bank) {
  ImageBankRecord& b = ImageBank[bank];
  if (bank == kBankScreen) {
    MemFree(b.saved);
    b.savedWidth = b.width;
    b.savedHeight = b.height;
    if (b.block.handle == 0 || b.width <= 0 || b.height <= 0) return;
    MemAlloc(b.saved, ImageBytes(b.width, b.height), "VYK_BANK_EXCALL_ZERO");
    if (b.saved.handle != 0) {
      std::memcpy(b.saved.data, b.block.data, static_cast<size_t>(ImageBytes(b.width, b.height)));
    }
    return;
  }
  MoveLiveToSaved(b);
  if (bank == kBankScreenCopy) AllocScreenBank(b, "VYK_BANK_EXCALL");
}

void BankSaveAllForExCall() {
  BankFreeSavedCopies();
  for (int i = 0; i <= kBankExCallLast; ++i) BankSaveForExCall(i);
  BankSaveForExCall(kBankGrpKeep);
}

void BankRestoreAfterExCall(int bank) {
  ImageBankRecord& b = ImageBank[bank];
  if (bank == kBankScreen) {
    // Bank 0 keeps its block; the caller's picture is copied back as far as both images reach.
    if (b.block.handle != 0 && b.saved.handle != 0 && b.width > 0 && b.height > 0 &&
        b.savedWidth > 0 && b.savedHeight > 0) {
      const int bytes =
          std::min(ImageBytes(b.width, b.height), ImageBytes(b.savedWidth, b.savedHeight));
      std::memcpy(b.block.data, b.saved.data, static_cast<size_t>(bytes));
    }
    MemFree(b.saved);
  } else {
    MemFree(b.block);
    b.block = std::exchange(b.saved, {});
    b.width = b.savedWidth;
    b.height = b.savedHeight;
  }
  if (bank <= kBankScreenCopy && b.block.handle == 0) AllocScreenBank(b, kBankTag);
}

void BankRestoreAllAfterExCall() {
  for (int i = 0; i <= kBankExCallLast; ++i) BankRestoreAfterExCall(i);
  BankRestoreAfterExCall(kBankGrpKeep);
  // The kept blocks now belong to the live halves.
  for (ImageBankRecord& b : ImageBank) b.saved = {};
}

}  // namespace sf
