// The display sort of 512 shown objects (DispSort 1 with random Order, Layer and Depth, 64 of
// them in quarter view), beside std::stable_sort of the same entries with the same comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>

#include "config/gameexe_config.h"
#include "objects/obj_records.h"
#include "objects/obj_sort.h"

namespace {

// Times the ordering of one side's objects by the engine's own routine and by the standard stable
// sort. Both benchmarks call this set-up first, and the fixed seed gives them the same keys.
// Order, layer and depth take only the values 0 to 7, so equal keys are to be expected and the
// comparison has to look past the first one.
void SetUpObjects() {
  sf::Gameexe.tables.objectMax = sf::kObjMaxCount;
  sf::InitObjSide(0);
  std::mt19937 random(7);
  for (int i = 0; i < sf::kObjMaxCount; ++i) {
    sf::ObjectRecord& r = *sf::GetObjRecord(i, 0);
    sf::ObjectWork& w = *sf::GetObjWork(i, 0);
    r.type = sf::kObjFilter;
    r.params.order = static_cast<int>(random() % 8);
    r.params.layer = static_cast<int>(random() % 8);
    r.params.depth = static_cast<int>(random() % 8);
    r.params.qView = i % 8 == 0 ? 1 : 0;
    w.disp.show = 1;
    w.disp.alpha = 255;
    w.baseX = static_cast<int>(random() % 1280);
    w.baseY = static_cast<int>(random() % 720);
    sf::Gameexe.tables.objectSettings[i].dispSort = 1;
  }
}

void BM_ObjDispSort512(benchmark::State& state) {
  SetUpObjects();
  for (auto _ : state) {
    sf::BuildObjDispOrder(0);
    benchmark::DoNotOptimize(sf::ObjDispOrder[0].order);
  }
  state.SetItemsProcessed(state.iterations() * sf::kObjMaxCount);
}
BENCHMARK(BM_ObjDispSort512);

void BM_StableSortReference512(benchmark::State& state) {
  SetUpObjects();
  int32_t list[sf::kObjMaxCount];
  for (auto _ : state) {
    // The list is put back to 0, 1, 2 and so on in each pass, or later passes would sort a list
    // already in order.
    std::iota(list, list + sf::kObjMaxCount, 0);
    // The arguments are swapped: p goes before q when the comparison of q with p is not zero.
    std::stable_sort(list, list + sf::kObjMaxCount,
                     [](int p, int q) { return sf::CompareObjDispSort(0, q, p) != 0; });
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * sf::kObjMaxCount);
}
BENCHMARK(BM_StableSortReference512);

}  // namespace
