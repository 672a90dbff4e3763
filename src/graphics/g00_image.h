// g00 images of the graphics core: the decoded image record that every cache, drawer and
// conversion works on, the checks and the grid layout of type-2 region tables, decoding a file
// held in memory, and loading an image by name (a g00 from the G00 folder or archive, else a pdt
// from the PDT folder or archive), with the tone curve applied afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/image_decoders.h"
#include "base/memory.h"

namespace sf {

// What a G00Image's data holds.
enum G00ImageType : int32_t {
  kG00ImageOpaque = 0,      // width x height 32-bit pixels, drawn without their alpha
  kG00ImageAlpha = 1,       // width x height 32-bit pixels with alpha
  kG00ImageParts = 2,       // an offset table of ChipData parts, one per pattern
  kG00ImagePalettised = 3,  // u16 count, count B, G, R, A colours, width x height indices
};

// A decoded image. It owns its block; a handle of 0 holds no image (a header-only load fills
// width, height and type and leaves it 0).
struct G00Image {
  MemBlock block;
  int32_t size = 0;  // bytes of data
  int32_t width = 0;
  int32_t height = 0;
  int32_t type = kG00ImageOpaque;
};

// The grid a type-2 region table is laid out in when its regions are equal cells at (0, 0):
// gives the index of the first non-empty region and the grid's width and height, or -1 when the
// regions do not form equal cells (or the grid would not fit a g00 header).
int G00LayoutRegionGrid(int count, const G00Region* regions, int screenWidth, int* width,
                        int* height);

// Rewrites the header and region table of a type-2 file in place when its regions are equal
// cells: the grid's size into the header, the non-empty regions into consecutive cells row by
// row. Other files are left as they are.
void G00PrepareRegionTable(std::span<uint8_t> file);

// 1 when the type is 0, 1 or 2 and the data block's packed size equals the bytes from the block
// to the end of the file; else 0, reported as a damaged file when a name is given (an unknown
// type is refused silently).
int G00CheckFileSize(std::span<const uint8_t> file, const char* name);

// Decodes into the empty image (type 1 kept palettised as type 3 when accept8Bit is set), the
// block registered under tag. Returns the unpacked size, also when the data proved damaged (the
// image keeps what was decoded; reported when a name is given); 0 for an unknown type or an
// image that is not empty.
int G00DecodeToImage(std::span<const uint8_t> file, bool accept8Bit, const char* tag,
                     G00Image* image, const char* name);

// Decodes into a flat block: the caller's block of targetWidth x targetHeight pixels when it
// holds one, else a new block under tag. Type 2 is composed into one 32-bit image (out type 1);
// type 1 gives out type 3 only with accept8Bit and an empty target, else 0; type 0 out type 0.
// Returns the unpacked size.
int G00DecodeToBuffer(std::span<const uint8_t> file, MemBlock& target, int targetWidth,
                      int targetHeight, int* outWidth, int* outHeight, int* outType,
                      const char* tag, bool accept8Bit, const char* name);

// Reads the head of a g00 file (its name with the extension) from the G00 folder or archive:
// 16 bytes, and for type 2 the region table with them. foundWhere is what FileOrPackEntryExists
// said of it (0 nothing is read). Returns the bytes read.
int G00ReadFileHeader(const char* name, MemBlock& block, int foundWhere);

// Loads the named image into the empty record. decodedSize (may be null) receives the decoded
// size; tone is a tone value or -1. Without decodeNow only the header is read (the callers then
// also pass noPdt). hikTried only changes the not-found text. Returns 1 when an image (or its
// header) was loaded, else 0.
int ImageLoadByName(const char* name, G00Image* image, int* decodedSize, int tone, bool accept8Bit,
                    bool decodeNow, bool noPdt, bool markCg, bool hikTried);

// Whether a named image can be loaded: 2 for a null or empty name; 1 when it exists as a g00 (G00
// folder, then its archive) or else as a pdt (PDT folder, archive); otherwise 0, with the name
// copied into nameOut (kPathSize bytes) when given.
int ImageFileCheck(const char* name, char* nameOut);

// Applies the tone value's entry, mono and reverse flags to the image's pixels; nothing for -1
// or an image without data.
void ToneCurveApplyToG00(int tone, G00Image* image);

// Hands tone tables (or none), mono, reverse and saturation to the tone pixel operation for
// every pixel block of the image: types 0 and 1 the whole image, type 2 each chunk of every
// owning table entry, type 3 the palette.
void G00ApplyToneCurve(G00Image* image, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, int mono, int reverse, int saturation);

// What image loading asks of the layers above graphics. Every member has a neutral answer until
// start-up installs the engine's own (InstallEngineHooks of the shell); a test may replace one.
struct ImageLoadHooks {
  // The scenario's switch of automatic CG marking (CgAutoMarkSwitch).
  bool (*cgAutoMarkOn)();
  // Marks the image of that name as a seen CG (CgTableSetFlagByName of the CG table).
  void (*cgMarkSeen)(const char* name);
};
extern ImageLoadHooks ImageLoadEngine;

// Puts every hook back to its neutral answer.
void ResetImageLoadHooks();

}  // namespace sf
