// ExpandDatabase of a 1 MB table image (unscrambling, LZSS decoding and the two tile-selected
// passes each way) beside DecodeLzssBytes alone on the same packed image, in image bytes per
// second: the unscrambling keeps the whole within twice the decode.
#include <benchmark/benchmark.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/lzss.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "interpreter/vars/databases.h"
#include "support/database_writer.h"
#include "support/lzss_builder.h"

namespace {

// About 1 MB of image: 19,500 rows of four integer columns and three text columns.
const sf::test::DatabaseSpec& Table() {
  static const sf::test::DatabaseSpec spec = [] {
    sf::test::DatabaseSpec s;
    s.columns = {{1, 'V'}, {2, 'S'}, {3, 'V'}, {4, 'V'}, {5, 'S'}, {6, 'V'}, {7, 'S'}};
    for (int r = 0; r < 19500; ++r) {
      s.rowIds.push_back(1000 + r);
      s.cells.push_back({std::to_string(r * 7), "item_" + std::to_string(r % 500),
                         std::to_string(r % 13), std::to_string(-r), "\x82\xa0\x82\xa2",
                         std::to_string(r * r), "note " + std::to_string(r % 97)});
    }
    return s;
  }();
  return spec;
}

void BM_ExpandDatabase(benchmark::State& state) {
  sf::MemStartUp();
  const std::vector<uint8_t> file = sf::test::DatabaseFile(Table());
  std::vector<uint8_t> work(file.size());
  int32_t size = 0;
  for (auto _ : state) {
    std::memcpy(work.data(), file.data(), file.size());
    sf::MemBlock out;
    sf::ExpandDatabase(work, out, &size);
    benchmark::DoNotOptimize(out.data);
    sf::MemFree(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["image_bytes"] = size;
}
BENCHMARK(BM_ExpandDatabase)->Unit(benchmark::kMicrosecond);

// The packed block of the same file, its words already unscrambled.
void BM_DecodeLzssBytesSameFile(benchmark::State& state) {
  sf::MemStartUp();
  std::vector<uint8_t> file = sf::test::DatabaseFile(Table());
  for (size_t at = 4; at + 4 <= file.size(); at += 4) {
    uint32_t word;
    std::memcpy(&word, file.data() + at, 4);
    word ^= sf::kDatabaseFileKey;
    std::memcpy(file.data() + at, &word, 4);
  }
  const std::span<const uint8_t> packed(file.data() + 4, file.size() - 4);
  int size = 0;
  for (auto _ : state) {
    sf::MemBlock out;
    size = sf::DecodeLzssBytes(packed, out);
    benchmark::DoNotOptimize(out.data);
    sf::MemFreeUntracked(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_DecodeLzssBytesSameFile)->Unit(benchmark::kMicrosecond);

}  // namespace
