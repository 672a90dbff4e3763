// Tone curves: the game's tone-curve file (named by "#TONECURVE_FILENAME=") of numbered entries,
// three 256-value tables each and, for one entry type, a saturation level; and the tone pixel
// operations that image loads pass decoded pixels through.
//
// File (little-endian): i32 entry count, 4 bytes not read, then a u32 offset per entry (0 =
// empty). Entry: i32 type (0 curve, 1 curve and saturation), 60 bytes not read, the red, green
// and blue tables of 256 bytes each at 64, 320 and 576, and for type 1 an i32 saturation level
// at 832. An entry or count that does not fit the file counts as empty.
#pragma once

#include <cstdint>

namespace sf {

// A tone value: -1 none; else bits 0-15 the entry number, bit 16 mono, bit 17 reverse.
constexpr int kToneNone = -1;
constexpr int kToneEntryMask = 0xFFFF;
constexpr int kToneMonoFlag = 0x10000;
constexpr int kToneReverseFlag = 0x20000;

// (Re)loads the configured file from the DAT folder, else the DAT archive. A missing file leaves
// no tone curves and, outside debug mode, shows the file-error box.
void ToneCurveLoad();
void ToneCurveFree();

// 2 when no file is configured, 1 when it exists in the DAT folder or archive, else 0 with its
// name copied to nameOut (kPathSize bytes) when given.
int ToneCurveFileExists(char* nameOut);

// The red, green and blue tables and the saturation level of an entry; all null and 0 when there
// is no file or the entry is missing, empty, of another type or outside the file.
void ToneCurveGetTables(int entry, const uint8_t** red, const uint8_t** green, const uint8_t** blue,
                        int* saturation);

// The tone value's entry, mono and reverse flags applied to width x height pixels; nothing for
// -1 or null pixels.
void ToneCurveApplyToPixels(int tone, uint8_t* pixels, int width, int height);

// A short label of the tone value for the debug displays: "TC:MR%03d", "TC:M", "TC:%03d",
// "TC:Err" and so on, into a buffer of capacity bytes.
void ToneCurveFormatLabel(int tone, char* buffer, int capacity);

// Applies tables (or none), the mono level (0 to 255), reverse and the saturation level (-100
// to 100) to width x height pixels (bytes B, G, R, A): grey, then reverse, then the tables;
// saturation only without mono and reverse. Pixels of alpha 0 and every alpha byte are left.
void ApplyTonePixels(uint8_t* pixels, int width, int height, const uint8_t* red,
                     const uint8_t* green, const uint8_t* blue, int mono, int reverse,
                     int saturation);

}  // namespace sf
