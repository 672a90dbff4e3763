// sunfable [engine switches starting with '/'] [GAME_FOLDER]
//
// The game folder takes the place of the program folder. Without one, the current folder is
// used when it holds "Gameexe.ini" (in any case), else the demo folder of the source tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;
namespace platform = sf::platform;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// A headless run without SUNFABLE_HEADLESS_FRAMES ends after this many frames.
constexpr int kDefaultHeadlessFrames = 120;

// The game folder from the command line. An argument that names a folder is the game folder
// (Linux paths may begin with '/' too); any other argument beginning with '/' is one of the
// engine's own switches, which are accepted as they are.
bool FindGameFolder(int argc, char** argv, fs::path* folder) {
  folder->clear();
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (fs::is_directory(argv[i], error)) {
      *folder = argv[i];
    } else if (argv[i][0] != '/') {
      std::fprintf(stderr, "sunfable: game folder not found: %s\n", argv[i]);
      return false;
    }
  }
  if (folder->empty()) {
    bool currentHoldsGame = platform::GetPathKind(platform::CurrentFolder() + "/Gameexe.ini") ==
                            platform::PathKind::kFile;
    *folder = currentHoldsGame ? fs::path(".") : fs::path(SUNFABLE_SOURCE_DIR) / "demo";
  }
  return true;
}

// Runs frames until the window is closed; returns how many were presented.
int RunEventLoop() {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 0x60;  // blue
    pixels[i + 1] = 0x30;
    pixels[i + 2] = 0x18;
    pixels[i + 3] = 0xFF;
  }
  const platform::FrameView frame{pixels.data(), kScreenWidth, kScreenHeight, kScreenWidth * 4};
  int frames = 0;
  for (;;) {
    platform::PumpEvents();
    bool closing = false;
    platform::Event event;
    while (platform::PollEvent(&event)) {
      if (event.type == platform::EventType::kClose) closing = true;
    }
    if (closing) return frames;
    // The picture never changes after the first frame, which takes it whole.
    platform::PresentFrame(frame, {});
    ++frames;
    platform::Sleep(1);  // leaves the processor to others between frames
  }
}

void ReportHeadlessRun(const fs::path& gameFolder, int frames) {
  const std::string path = std::string(SUNFABLE_BINARY_DIR) + "/last_frame.png";
  std::printf("sunfable: ran %d frames headless on %s\n", frames,
              fs::absolute(gameFolder).lexically_normal().string().c_str());
  if (platform::WritePngFile(path, platform::headless::LastFrameView())) {
    std::printf("sunfable: last frame written to %s\n", path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path gameFolder;
  if (!FindGameFolder(argc, argv, &gameFolder)) return 1;
  const bool headless = platform::SelectBackend() == platform::Backend::kHeadless;
  if (!platform::CreateMainWindow(kScreenWidth, kScreenHeight, "Sunfable")) return 1;
  if (headless && std::getenv("SUNFABLE_HEADLESS_FRAMES") == nullptr) {
    platform::headless::CloseAfterPolls(kDefaultHeadlessFrames);
  }
  platform::ShowMainWindow(true);
  int frames = RunEventLoop();
  if (headless) ReportHeadlessRun(gameFolder, frames);
  platform::DestroyMainWindow();
  return 0;
}
