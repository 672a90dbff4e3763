// Image files into image banks: a g00 file, else a pdt file, found by name in its folder or
// archive and decoded into a bank sized by the bank size rule, with a tone curve applied; the
// rectangle loads through scratch bank 28; the size and type of an image file without decoding
// it; and the report of a missing or unreadable image.
#pragma once

#include <cstdint>

#include "base/folders.h"

namespace sf {

// Where the named image lives: its file name with the extension that was found (g00 before
// pdt), and whether it is a pdt. found is FileOrPackEntryExists's answer: 0 for neither.
struct ImageFileLocation {
  char file[kPathSize];
  int found;
  bool pdt;
};
// Looks for the name as a g00 in the G00 folder or archive, then (with pdtToo) as a pdt in the
// PDT folder or archive. The name's extension is replaced, or added when it has none.
ImageFileLocation FindImageFile(const char* name, bool pdtToo = true);

// Report kinds of ReportImageFileError.
enum ImageFileErrorKind : int {
  kImageFileNotFound = 0,
  kImageFileG00Unreadable = 1,
  kImageFilePdtUnreadable = 2,
};

// The type (g00: 0, 1 or 2; pdt: its mask indicator), width and height of the named image (a
// type-2 g00 whose regions are equal cells gives its grid's size). Returns 1 when found and its
// header read, else 0 after a report; the outs are 0 until filled.
int ImageFileGetInfo(const char* name, int* type, int* width, int* height);

// Decodes a g00 (pdtFlag 0) or pdt (pdtFlag 1) file held in memory into the bank, sized by the
// bank size rule first; an image smaller than the bank lands at its top-left. tone is a tone
// value or -1; name is for the decoder's reports (may be null).
void BankExpandImage(int bank, const std::uint8_t* data, int size, int tone, int pdtFlag,
                     const char* name);

// Reports a missing (kind 0) or unreadable g00 (1) or pdt (2) image by its name without the
// extension; the caller's name is left as it is.
void ReportImageFileError(const char* name, int kind);

// Loads the named image whole into the bank; banks outside 0 to 32 do nothing at all.
void BankLoadImage(int bank, const char* name, int tone);

// Loads the named image into bank 28, copies its rectangle to (dx, dy) of the destination with
// the copy type and alpha, and empties bank 28.
void BankLoadImageRect(const char* name, int destinationBank, int sx1, int sy1, int sx2, int sy2,
                       int dx, int dy, int alpha, int copyType, int tone);

}  // namespace sf
