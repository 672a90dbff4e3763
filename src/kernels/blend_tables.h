// Integer lookup tables that every weighting, tint, grey and tone of the drawing code goes
// through, so that the pixel loops never multiply or divide. The tables that every picture reads
// are made by the compiler, so a start builds nothing and touches only the rows it reads; the
// division table and the saturation group, which only some images read, are allocated at their
// first use and released at shutdown.
#pragma once

#include <array>
#include <cstdint>

#include "base/memory.h"

namespace sf {

// The allocated blocks, in the order in which they are built and released.
enum BlendTableSlot : int {
  kTable256,
  kTable256Adr,
  kSatTableR,
  kSatTableG,
  kSatTableB,
  kSatTableS,
  kSatTableSAdr,
  kBlendTableSlotCount
};

// Written by the builds and FreeBlendTables only.
extern MemBlock BlendTableBlocks[kBlendTableSlotCount];

// Static 256 x 256 product tables of the over-compositing blend, with their row pointers. They
// are made by the compiler, so a start builds nothing and touches only the rows a blend reads.
using ProductTable = std::array<std::array<int32_t, 256>, 256>;
using ProductTableRows = std::array<const int32_t*, 256>;
extern const ProductTable ScreenTable;        // a + b - trunc(a * b / 255)
extern const ProductTable DestWeightTable;    // (255 - a) * b
extern const ProductTable SourceWeightTable;  // 255 * a * b
extern const ProductTableRows ScreenTableAdr;
extern const ProductTableRows DestWeightTableAdr;
extern const ProductTableRows SourceWeightTableAdr;

// "CLR_TABLE" rows r = 0..255 of d = -255..255, the row pointers each at its entry d = 0.
constexpr int kClrRowLength = 511;
using ClrTableData = std::array<std::array<int32_t, kClrRowLength>, 256>;
using ClrTableRows = std::array<const int32_t*, 256>;
extern const ClrTableRows ClrTableAdrRows;
// "MONO_TABLE_R", "_G", "_B": the grey level's weight of each channel value.
using ChannelWeightTable = std::array<int32_t, 256>;
extern const ChannelWeightTable MonoTables[3];
// "RGBFILTER_TABLE_ADR": CLR_TABLE rows by source channel + tone, -255..510.
using RgbFilterRows = std::array<const int32_t*, 766>;
extern const RgbFilterRows RgbFilterTableAdr;
// Its position 255, so that -255..510 index it.
extern const int32_t* const* const RgbFilterCentre;

void ClearBlendTablePointers();
// Builds each missing group of allocated tables at once, for callers that draw without a start.
void BuildBlendTables();
void FreeBlendTables();

template <typename T>
inline T* BlendTableData(BlendTableSlot slot) {
  return static_cast<T*>(BlendTableBlocks[slot].data);
}

// "256_TABLE" rows: [a][i] = trunc(a * 255 / i), [a][0] = 0. Built at the first call; null while
// its allocation fails.
const int32_t* const* Table256Adr();
// "CLR_TABLE" rows, each pointing at its entry d = 0: row r, entry d = trunc(r * d / 255).
inline const int32_t* const* ClrTableAdr() { return ClrTableAdrRows.data(); }
inline const int32_t* ClrRow(int r) { return ClrTableAdrRows[r]; }
inline const int32_t* MonoTableR() { return MonoTables[0].data(); }
inline const int32_t* MonoTableG() { return MonoTables[1].data(); }
inline const int32_t* MonoTableB() { return MonoTables[2].data(); }
// The saturation group is built at the first call of any of these; null while its allocation
// fails.
const int32_t* SatTableR();
const int32_t* SatTableG();
const int32_t* SatTableB();
// "SAT_TABLE_S" rows s = 0..200, each pointing at d = 0: entry d = trunc(s * d / 100).
const int32_t* const* SatTableSAdr();

// Moves channel c toward target k by n/255 through a row taken as ClrRow(255 - n).
inline int MixToward(int c, int k, const int32_t* mixRow) { return k + mixRow[c - k]; }
inline int MixToward(int c, int k, int n) { return MixToward(c, k, ClrRow(255 - n)); }

// Luminance 0..254 of a B, G, R, A pixel given as its bytes.
inline int GreyLevel(const uint8_t* pixel) {
  return static_cast<int>(static_cast<uint32_t>(MonoTableB()[pixel[0]] + MonoTableG()[pixel[1]] +
                                                MonoTableR()[pixel[2]]) >>
                          8);
}

}  // namespace sf
