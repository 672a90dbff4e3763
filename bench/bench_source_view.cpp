// The source view while Auto trace follows execution: every executed line repaints the view, so
// a step one line down (the kept lines moved, the exposed line and the two changed bands painted)
// is measured beside memmove of the kept part of the same picture, its floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/system_save_record.h"
#include "debugger/source/source_view.h"

namespace {

constexpr int kWidth = 640;
constexpr int kVisibleLines = 60;
constexpr int kFontSize = 12;
constexpr int kLineHeight = kFontSize + 2;
constexpr int kHeight = kVisibleLines * kLineHeight;
constexpr int kSourceLines = 2000;

sf::platform::DialogControl view;
sf::platform::DialogControl scrollBar;
sf::SourceViewControls Controls() { return {&view, &scrollBar}; }

// A source of ordinary lines in the temporary folder, made the sources folder.
void SetUpSource() {
  std::string text;
  for (int line = 1; line <= kSourceLines; ++line) {
    text += "\tif (flag[" + std::to_string(line) + "] == 1) goto label_" + std::to_string(line) +
            "; // \x83\x65\x83\x58\x83\x67\r\n";
  }
  const std::filesystem::path folderPath =
      std::filesystem::temp_directory_path() / "sunfable_bench_source_view";
  std::filesystem::create_directories(folderPath);
  const std::string folder = folderPath.string();
  if (FILE* file = std::fopen((folder + "/Seen0001.org").c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  sf::FormatString(sf::SystemSave.debugPaths[0], sf::kDebugPathSize, "%s", folder.c_str());
  view.kind = sf::platform::DialogControlKind::kImage;
  view.rect = {0, 0, kWidth, kHeight};
  sf::SetSourceViewControlsFinder(Controls);
  sf::SetSourceViewFont(kFontSize);
}

void SourceViewStep(benchmark::State& state) {
  SetUpSource();
  int line = 100;
  sf::DrawSourceView(1, line, 0, {}, {}, 1, {1, line});
  for (auto _ : state) {
    if (++line > kSourceLines - kVisibleLines) line = 100;
    sf::DrawSourceView(1, line, 0, {}, {}, 1, {1, line});
    benchmark::DoNotOptimize(view.image.data());
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  sf::ReleaseSourceViewBitmap();
  sf::ReleaseSourceViewFont();
  sf::FreeSourceFileCache();
}
BENCHMARK(SourceViewStep);

void MemmoveSourceView(benchmark::State& state) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight, 0xFFFFFFFFu);
  const std::size_t shift = static_cast<std::size_t>(kWidth) * kLineHeight;
  for (auto _ : state) {
    std::memmove(picture.data(), picture.data() + shift, (picture.size() - shift) * 4);
    benchmark::DoNotOptimize(picture.data());
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MemmoveSourceView);

}  // namespace
