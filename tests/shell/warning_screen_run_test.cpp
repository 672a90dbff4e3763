// A whole headless run of a game that has the start-up warning images: before the scenario's
// first step the warning comes in through its transition as the background and is shown whole
// while the program waits for a key; the black image follows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// The polls whose pictures are written: every other one of a span well around the warning's
// wait for a key (about polls 68 to 73 with the clock's step), which lasts a few polls.
constexpr int kFirstCapture = 40;
constexpr int kLastCapture = 110;
constexpr int kPolls = 200;
std::string captureDir;

// What the run held when the shutdown began.
struct AtShutdown {
  int stage = -1;
  std::string background;
} seen;

void ObserveRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    std::vector<int> polls;
    for (int poll = kFirstCapture; poll <= kLastCapture; poll += 2) polls.push_back(poll);
    platform::headless::SetCapture(captureDir, polls);
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.stage = WarningImageSequence.stage;
  seen.background = LiveStateBlock.haikeiSlotSettings[0].name;
}

std::vector<std::uint32_t> WarningPicture() {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      pixels[y * kW + x] = 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF);
    }
  }
  return pixels;
}

TEST(WarningScreenRun, TheWarningImageIsShownWholeThenTheBlackOne) {
  test::GameFolder game;
  const std::vector<std::uint32_t> warning = WarningPicture();
  game.AddFile("G00/___syseve_warning.g00", test::G00Type0File(kW, kH, warning));
  game.AddFile("G00/___syseve_black.g00",
               test::G00Type0File(kW, kH, std::vector<std::uint32_t>(kW * kH, 0xFF000000u)));
  // A key wait without a time limit holds the scene once the warnings are over.
  game.AddFile("SEEN.TXT",
               test::SeenPackWriter()
                   .Add(1, test::SeenFileBuilder().Bytecode(test::Cmd8(1, 4, 106, 0, 0)).Build())
                   .Build());
  game.WriteGameexe({"#SEEN_START=1"});
  WarningImageSequence = {0, 0};
  seen = {};
  captureDir = game.PathOf("frames");
  game.AddFolder("frames");
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, kPolls, ObserveRun), 0);
  clock.StepPerRead(0);

  // The sequence went through: the black image came after the warning, and the scenario runs.
  EXPECT_EQ(seen.stage, 4);
  EXPECT_EQ(seen.background, "___syseve_black.g00");
  // Some poll showed the warning image whole, pixel for pixel.
  int shownAt = -1;
  for (int poll = kFirstCapture; poll <= kLastCapture && shownAt < 0; poll += 2) {
    platform::PngPicture picture;
    if (!platform::ReadPngFile(platform::headless::CapturePath(captureDir, poll), &picture) ||
        picture.width != kW || picture.height != kH) {
      continue;
    }
    bool same = true;
    for (size_t i = 0; i < warning.size() && same; ++i) {
      std::uint32_t bgr;
      std::memcpy(&bgr, picture.pixels.data() + i * 4, 4);
      same = (bgr & 0xFFFFFFu) == (warning[i] & 0xFFFFFFu);
    }
    if (same) shownAt = poll;
  }
  EXPECT_GE(shownAt, 0) << "no captured poll showed the warning image";
  test::EndWholeRuns();
}

}  // namespace
}  // namespace sf
