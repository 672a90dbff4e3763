/*
 * Keeps one tone-curve file in memory and recolours 32-bit pixels through its tables.
 * ToneCurveLoad fills ToneCurves, ToneCurveGetTables checks an entry and hands out pointers into
 * the loaded block, and ApplyTonePixels picks a pixel loop built for the effects asked for.
 * ToneCurveApplyToPixels joins the last two for a packed tone value. The pointers hold only until
 * the next load or free, since both release the block. Without a file the tables are null, yet
 * mono and reverse still work.
 */
#include "graphics/tone_curve.h"

#include <algorithm>
#include <cstddef>

#include "base/byte_ops.h"
#include "base/dat_files.h"
#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "kernels/blend_tables.h"

namespace sf {
namespace {

// The loaded file, read in place; table is its data while a file is loaded.
struct ToneCurveTable {
  MemBlock block;
  int size = 0;
  const uint8_t* table = nullptr;
};
ToneCurveTable ToneCurves;

// The tables lie end to end, 256 bytes each: 64 + 256 = 320, then 576, then 832. The saturation
// offset is therefore also the smallest size of an entry.
constexpr int kToneEntryRedAt = 64;
constexpr int kToneEntryGreenAt = 320;
constexpr int kToneEntryBlueAt = 576;
constexpr int kToneEntrySaturationAt = 832;

// "トーンカーブのファイルが見つかりません。\n<Gameexe.ini>\n#TONECURVE_FILENAME=\"%s\""
constexpr char kMissingText[] =
    "\x83g\x81[\x83\x93\x83J\x81[\x83u\x82\xCC\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2"
    "\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n<Gameexe.ini>\n#TONECURVE_FILENAME=\"%s\"";

// Each colour byte through the member's steps: grey (mixed toward the pixel's grey level by the
// mono row) or saturation, then reverse, then the channel's table. tables are B, G, R.
template <bool kMono, bool kReverse, bool kSaturation, bool kTables>
void TonePixelsLoop(uint8_t* pixels, size_t count, const uint8_t* const* tables,
                    const int32_t* scaleRow) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + 4 * i;
    if (p[3] == 0) continue;
    // The grey and saturation weights hold the same values, so one grey level serves both.
    const int grey = kMono || kSaturation ? GreyLevel(p) : 0;
    for (int channel = 0; channel < 3; ++channel) {
      int v = p[channel];
      if constexpr (kMono) v = MixToward(v, grey, scaleRow);
      // The index is negative for a channel darker than the grey, so scaleRow must point at the
      // middle of its row: v 40 with grey 100 reads scaleRow[-60]. The clamp keeps the sum a valid
      // table index.
      if constexpr (kSaturation) v = std::clamp(grey + scaleRow[v - grey], 0, 255);
      // The table sees the reversed value: 40 becomes 215 and reads position 215.
      if constexpr (kReverse) v = 255 - v;
      if constexpr (kTables) v = tables[channel][v];
      p[channel] = static_cast<uint8_t>(v);
    }
  }
}

// Settles hasTables once per call, so the pixel loop doesn't test it and the version without
// tables never indexes the null pointers.
template <bool kMono, bool kReverse, bool kSaturation>
void RunTonePixels(uint8_t* pixels, size_t count, const uint8_t* const* tables, bool hasTables,
                   const int32_t* scaleRow) {
  if (hasTables) {
    TonePixelsLoop<kMono, kReverse, kSaturation, true>(pixels, count, tables, scaleRow);
  } else {
    TonePixelsLoop<kMono, kReverse, kSaturation, false>(pixels, count, tables, scaleRow);
  }
}

}  // namespace

void ToneCurveFree() {
  MemFree(ToneCurves.block);
  // Clears the size and table pointer along with the block, so later lookups find no file instead
  // of released memory.
  ToneCurves = {};
}

void ToneCurveLoad() {
  // The old file goes first, so a failed load leaves no curves rather than the previous ones.
  ToneCurveFree();
  const int size = DatFileLoad(Gameexe.program.toneCurveFileName, kMissingText, ToneCurves.block);
  if (size > 0 && ToneCurves.block.handle != 0) {
    ToneCurves.size = size;
    ToneCurves.table = ToneCurves.block.As<uint8_t>();
  }
}

int ToneCurveFileExists(char* nameOut) {
  return DatFileCheck(Gameexe.program.toneCurveFileName, nameOut);
}

void ToneCurveGetTables(int entry, const uint8_t** red, const uint8_t** green, const uint8_t** blue,
                        int* saturation) {
  *red = *green = *blue = nullptr;
  *saturation = 0;
  const uint8_t* file = ToneCurves.table;
  const int64_t size = ToneCurves.size;
  if (!file || size < 8 || entry < 0) return;
  const int64_t count = static_cast<int32_t>(ReadU32(file));
  // The offsets of every counted entry must lie inside the file.
  if (count <= 0 || count > (size - 8) / 4 || entry >= count) return;
  // Offsets count from the start of the file; the one for entry 3 is read at byte 20. Held in 64
  // bits, the sums below cannot wrap.
  const int64_t at = ReadU32(file + 8 + 4 * static_cast<size_t>(entry));
  if (at == 0 || at + kToneEntrySaturationAt > size) return;
  const int32_t type = static_cast<int32_t>(ReadU32(file + at));
  if (type != 0 && type != 1) return;
  // Type 1 needs four more bytes: at offset 100 a type 0 entry fits a file of 932 bytes, a type 1
  // entry needs 936.
  if (type == 1 && at + kToneEntrySaturationAt + 4 > size) return;
  *red = file + at + kToneEntryRedAt;
  *green = file + at + kToneEntryGreenAt;
  *blue = file + at + kToneEntryBlueAt;
  if (type == 1) *saturation = static_cast<int32_t>(ReadU32(file + at + kToneEntrySaturationAt));
}

void ToneCurveApplyToPixels(int tone, uint8_t* pixels, int width, int height) {
  if (tone == kToneNone || !pixels) return;
  const uint8_t* red = nullptr;
  const uint8_t* green = nullptr;
  const uint8_t* blue = nullptr;
  int saturation = 0;
  // A tone of 0x20005 is entry 5 with reverse and no mono. A missing entry gives null tables, and
  // the flags still apply.
  ToneCurveGetTables(tone & kToneEntryMask, &red, &green, &blue, &saturation);
  ApplyTonePixels(pixels, width, height, red, green, blue, (tone & kToneMonoFlag) ? 255 : 0,
                  (tone & kToneReverseFlag) ? 255 : 0, saturation);
}

void ToneCurveFormatLabel(int tone, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  buffer[0] = '\0';
  if (tone == kToneNone) {
    FormatString(buffer, static_cast<size_t>(capacity), "TC:Err");
    return;
  }
  const int entry = tone & kToneEntryMask;
  const uint8_t* red = nullptr;
  const uint8_t* green = nullptr;
  const uint8_t* blue = nullptr;
  int saturation = 0;
  ToneCurveGetTables(entry, &red, &green, &blue, &saturation);
  const bool mono = (tone & kToneMonoFlag) != 0;
  const bool reverse = (tone & kToneReverseFlag) != 0;
  const char* prefix = mono && reverse ? "TC:MR" : mono ? "TC:M" : reverse ? "TC:R" : "TC:";
  // Tone 0x10007 reads "TC:M007" when entry 7 has tables and "TC:M" when it doesn't; without flags
  // a missing entry reads "TC:Err".
  if (red) {
    FormatString(buffer, static_cast<size_t>(capacity), "%s%03d", prefix, entry);
  } else {
    FormatString(buffer, static_cast<size_t>(capacity), "%s", mono || reverse ? prefix : "TC:Err");
  }
}

void ApplyTonePixels(uint8_t* pixels, int width, int height, const uint8_t* red,
                     const uint8_t* green, const uint8_t* blue, int mono, int reverse,
                     int saturation) {
  if (!pixels || width <= 0 || height <= 0) return;
  mono = std::clamp(mono, 0, 255);
  // The limits keep saturation + 100 within rows 0 to 200 below.
  saturation = std::clamp(saturation, -100, 100);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const uint8_t* const tables[3] = {blue, green, red};
  // The three tables come together; the red one stands for them.
  const bool hasTables = red != nullptr;
  if (mono != 0) {
    // The row is chosen by what mono leaves of 255: mono 255 takes row 0, mono 55 takes row 200.
    const int32_t* row = ClrRow(255 - mono);
    if (reverse != 0) {
      RunTonePixels<true, true, false>(pixels, count, tables, hasTables, row);
    } else {
      RunTonePixels<true, false, false>(pixels, count, tables, hasTables, row);
    }
  } else if (reverse != 0) {
    RunTonePixels<false, true, false>(pixels, count, tables, hasTables, nullptr);
  } else if (saturation != 0) {
    RunTonePixels<false, false, true>(pixels, count, tables, hasTables,
                                      SatTableSAdr()[saturation + 100]);
  } else if (hasTables) {
    // With no effect and no tables the pixels are left untouched.
    TonePixelsLoop<false, false, false, true>(pixels, count, tables, nullptr);
  }
}

}  // namespace sf
