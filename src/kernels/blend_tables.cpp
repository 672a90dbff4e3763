#include "kernels/blend_tables.h"

#include <algorithm>

namespace sf {

MemBlock BlendTableBlocks[kBlendTableSlotCount];

namespace {

template <typename Entry>
constexpr ProductTable MakeProductTable(Entry entry) {
  ProductTable table{};
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) table[a][b] = entry(a, b);
  }
  return table;
}

constexpr ProductTableRows RowsOf(const ProductTable& table) {
  ProductTableRows rows{};
  for (int a = 0; a < 256; ++a) rows[a] = table[a].data();
  return rows;
}

}  // namespace

constexpr ProductTable ScreenTable =
    MakeProductTable([](int a, int b) { return a + b - a * b / 255; });
constexpr ProductTable DestWeightTable =
    MakeProductTable([](int a, int b) { return (255 - a) * b; });
constexpr ProductTable SourceWeightTable =
    MakeProductTable([](int a, int b) { return 255 * a * b; });
constexpr ProductTableRows ScreenTableAdr = RowsOf(ScreenTable);
constexpr ProductTableRows DestWeightTableAdr = RowsOf(DestWeightTable);
constexpr ProductTableRows SourceWeightTableAdr = RowsOf(SourceWeightTable);

namespace {

constexpr int kMonoWeights[3] = {7680, 15104, 2816};  // 30 %, 59 %, 11 % of 256, for R, G, B

// out[j] = trunc(step * (first + j) / divisor) for j = 0..count-1, by a running product; the
// division truncates toward zero on both sides of 0.
constexpr void FillScaled(int32_t* out, int first, int count, int step, int divisor) {
  int product = first * step;
  for (int i = 0; i < count; ++i, product += step) out[i] = product / divisor;
}

constexpr ClrTableData MakeClrTable() {
  ClrTableData table{};
  for (int r = 0; r < 256; ++r) FillScaled(table[r].data(), -255, kClrRowLength, r, 255);
  return table;
}

constexpr ChannelWeightTable MakeChannelWeightTable(int channel) {
  ChannelWeightTable table{};
  FillScaled(table.data(), 0, 256, kMonoWeights[channel], 100);
  return table;
}

constexpr ClrTableData ClrTable = MakeClrTable();

constexpr ClrTableRows MakeClrRows() {
  ClrTableRows rows{};
  for (int r = 0; r < 256; ++r) rows[r] = ClrTable[r].data() + 255;
  return rows;
}

// k = -255..255 picks row 255 - |k|; k = 256..510 picks row 0, as 255 does.
constexpr RgbFilterRows MakeRgbFilterRows(const ClrTableRows& clrRows) {
  RgbFilterRows rows{};
  for (int position = 0; position < 255; ++position) rows[position] = clrRows[position];
  for (int k = 0; k <= 510; ++k) rows[255 + k] = clrRows[k <= 255 ? 255 - k : 0];
  return rows;
}

}  // namespace

constexpr ClrTableRows ClrTableAdrRows = MakeClrRows();
constexpr ChannelWeightTable MonoTables[3] = {MakeChannelWeightTable(0), MakeChannelWeightTable(1),
                                              MakeChannelWeightTable(2)};
constexpr RgbFilterRows RgbFilterTableAdr = MakeRgbFilterRows(ClrTableAdrRows);
constexpr const int32_t* const* RgbFilterCentre = RgbFilterTableAdr.data() + 255;

namespace {

constexpr int kSatRows = 201;       // s = 0..200
constexpr int kSatRowLength = 510;  // d = -255..254; the block is sized for 511 per row

constexpr const char* kBlendTableTags[kBlendTableSlotCount] = {
    "256_TABLE",   "256_TABLE_ADR", "SAT_TABLE_R",    "SAT_TABLE_G",
    "SAT_TABLE_B", "SAT_TABLE_S",   "SAT_TABLE_S_ADR"};

bool IsBuilt(BlendTableSlot slot) { return BlendTableBlocks[slot].handle != 0; }

// The memory manager zero-fills the block, which the saturation table's unused tail relies on.
// A failed allocation is latched by the manager; the table is then left unfilled, and a block
// already there is kept, so that a group failed part way is completed by its next build.
bool AllocTableBlock(BlendTableSlot slot, size_t bytes) {
  if (IsBuilt(slot)) return true;
  MemAlloc(BlendTableBlocks[slot], static_cast<int>(bytes), kBlendTableTags[slot]);
  return IsBuilt(slot);
}

// The saturation group's copies of the grey level's weight tables.
bool BuildChannelWeightTables(const BlendTableSlot (&slots)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!AllocTableBlock(slots[i], sizeof(ChannelWeightTable))) return false;
    std::copy(MonoTables[i].begin(), MonoTables[i].end(), BlendTableData<int32_t>(slots[i]));
  }
  return true;
}

void BuildTable256() {
  if (!AllocTableBlock(kTable256, 256 * 256 * sizeof(int32_t)) ||
      !AllocTableBlock(kTable256Adr, 256 * sizeof(int32_t*))) {
    return;
  }
  auto* table = BlendTableData<int32_t>(kTable256);
  auto* rows = BlendTableData<int32_t*>(kTable256Adr);
  for (int a = 0, running = 0; a < 256; ++a, running += 255) {
    int32_t* row = table + a * 256;
    row[0] = 0;
    for (int i = 1; i < 256; ++i) row[i] = running / i;
    rows[a] = row;
  }
}

void BuildSatTables() {
  if (!BuildChannelWeightTables({kSatTableR, kSatTableG, kSatTableB}) ||
      !AllocTableBlock(kSatTableS, kSatRows * kClrRowLength * sizeof(int32_t)) ||
      !AllocTableBlock(kSatTableSAdr, kSatRows * sizeof(int32_t*))) {
    return;
  }
  // Rows of 510 entries lie end to end; the tail of the block stays zero.
  auto* table = BlendTableData<int32_t>(kSatTableS);
  auto* rows = BlendTableData<int32_t*>(kSatTableSAdr);
  for (int s = 0; s < kSatRows; ++s) {
    int32_t* row = table + s * kSatRowLength;
    FillScaled(row, -255, kSatRowLength, s, 100);
    rows[s] = row + 255;
  }
}

// Each group is complete once its last block is there.
template <typename T>
T* SatTableData(BlendTableSlot slot) {
  if (!IsBuilt(kSatTableSAdr)) BuildSatTables();
  return BlendTableData<T>(slot);
}

}  // namespace

void ClearBlendTablePointers() {
  for (MemBlock& block : BlendTableBlocks) block = MemBlock{};
}

void BuildBlendTables() {
  if (!IsBuilt(kTable256Adr)) BuildTable256();
  if (!IsBuilt(kSatTableSAdr)) BuildSatTables();
}

const int32_t* const* Table256Adr() {
  if (!IsBuilt(kTable256Adr)) BuildTable256();
  return BlendTableData<const int32_t*>(kTable256Adr);
}

const int32_t* SatTableR() { return SatTableData<const int32_t>(kSatTableR); }
const int32_t* SatTableG() { return SatTableData<const int32_t>(kSatTableG); }
const int32_t* SatTableB() { return SatTableData<const int32_t>(kSatTableB); }
const int32_t* const* SatTableSAdr() { return SatTableData<const int32_t*>(kSatTableSAdr); }

void FreeBlendTables() {
  for (MemBlock& block : BlendTableBlocks) MemFree(block);
}

}  // namespace sf
