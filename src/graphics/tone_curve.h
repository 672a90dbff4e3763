// Tone curves: the game's tone-curve file of numbered entries (three 256-value tables and a
// saturation level each) and the tone pixel operations that image loads pass pixels through.
// Not built yet: the entries and the pixel operations are stand-ins.
#pragma once

#include <cstdint>

namespace sf {

// A tone value: -1 none; else bits 0-15 the entry number, bit 16 mono, bit 17 reverse.
constexpr int kToneNone = -1;
constexpr int kToneEntryMask = 0xFFFF;
constexpr int kToneMonoFlag = 0x10000;
constexpr int kToneReverseFlag = 0x20000;

// The red, green and blue tables and the saturation level of an entry; all null and 0 when the
// entry does not exist.
void ToneCurveGetTables(int entry, const uint8_t** red, const uint8_t** green, const uint8_t** blue,
                        int* saturation);

// Applies tables (or none), the mono level, reverse and saturation to width x height pixels
// (bytes B, G, R, A); pixels of alpha 0 are left as they are.
void ApplyTonePixels(uint8_t* pixels, int width, int height, const uint8_t* red,
                     const uint8_t* green, const uint8_t* blue, int mono, int reverse,
                     int saturation);

}  // namespace sf
