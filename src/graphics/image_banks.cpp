#include "graphics/image_banks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/debug_log.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "graphics/full_blit.h"
#include "graphics/grp_stack.h"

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

}  // namespace

ImageBankRecord ImageBank[kImageBankCount];
ImageBankHooks ImageBankEngine = kNeutralHooks;

void ResetImageBankHooks() { ImageBankEngine = kNeutralHooks; }

void BankEnsureSize(int bank, int width, int height) {
  ImageBankRecord& b = ImageBank[bank];
  if (b.block.handle != 0 && b.width == width && b.height == height) return;
  MemFree(b.block);
  if (!SizeAllowed(width, height)) {
    ReportOversize(bank, width, height);
    b.width = b.height = 0;
  } else {
    if (width > 0 && height > 0) MemAlloc(b.block, ImageBytes(width, height), kBankTag);
    b.width = width;
    b.height = height;
  }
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

  // The cut is made in a block of its own before the destination is freed, so that a bank cut
  // into itself still reads its own pixels.
  MemBlock cut;
  MemAlloc(cut, ImageBytes(w, h), kBankTag);
  if (cut.handle != 0 && s.block.handle != 0) {
    FullBlitRecord r{};
    r.dstPixels = cut.As<std::uint32_t>();
    r.dstWidth = w;
    r.dstHeight = h;
    r.srcPixels = s.Pixels();
    r.srcWidth = s.width;
    r.srcHeight = s.height;
    r.originX = x1;
    r.originY = y1;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = 255;
    r.blendMode = kBlendNormal;
    FullBlit(0, r);
  }
  BankFree(destination);
  ImageBankRecord& d = ImageBank[destination];
  d.block = cut;
  d.width = w;
  d.height = h;
  NoteChange(destination);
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
