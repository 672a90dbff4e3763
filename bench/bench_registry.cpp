// Starting with a large settings store: reading 16,000 values from a store file that has not
// been read yet. The target is well under 100 ms for the whole start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/files.h"
#include "platform/registry.h"

namespace {

constexpr int kKeys = 160;
constexpr int kValuesPerKey = 100;

std::string KeyPath(int key) { return "Software\\Maker\\Game" + std::to_string(key); }
std::string ValueName(int value) { return "Value" + std::to_string(value); }

// A store folder of its own with every value written into one file.
std::string MakeStore() {
  std::string folder = "/tmp/sunfable-bench-registry-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return {};
  std::string text = "; sunfable registry\n";
  for (int key = 0; key < kKeys; ++key) {
    text += "[" + KeyPath(key) + "]\n";
    for (int value = 0; value < kValuesPerKey; ++value) {
      text +=
          ValueName(value) + (value % 2 ? "=dword:" + std::to_string(value) : "=sz:text") + "\n";
    }
  }
  sf::platform::WriteWholeFile(folder + "/registry.txt", text.data(), text.size());
  return folder;
}

void BM_RegistryStartWith16000Values(benchmark::State& state) {
  const std::string folder = MakeStore();
  const std::string other = folder + "/other";
  for (auto _ : state) {
    // Pointing elsewhere and back makes the next read start from the file.
    sf::platform::SetRegistryFolder(other);
    sf::platform::RegistryValueExists("x", "x");
    sf::platform::SetRegistryFolder(folder);
    int found = 0;
    for (int key = 0; key < kKeys; ++key) {
      const std::string path = KeyPath(key);
      for (int value = 0; value < kValuesPerKey; ++value) {
        found += sf::platform::RegistryValueExists(path, ValueName(value)) ? 1 : 0;
      }
    }
    if (found != kKeys * kValuesPerKey) state.SkipWithError("values missing");
  }
  sf::platform::SetRegistryFolder("");
  sf::platform::DeleteFile(folder + "/registry.txt");
  sf::platform::DeleteFolder(folder);
}
BENCHMARK(BM_RegistryStartWith16000Values)->Unit(benchmark::kMillisecond);

}  // namespace
