#include "shell/whole_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/waits/waits.h"
#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/single_instance.h"
#include "render/render_hooks.h"
#include "scene_effects/quakes/shaking.h"
#include "shell/command_line.h"
#include "shell/shell_records.h"
#include "shell/startup.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"

namespace sf::test {

namespace {

// The player's skip switch and the frame's skip live as long as the process: a run begins with
// them off, as a fresh program does, and leaves them off for the tests after it.
void ResetSkipState() {
  SkipSwitches = {};
  SkipActive = 0;
}

}  // namespace

std::vector<int> MixedSound::Peaks(int ms, size_t startMs) const {
  const auto count = [this](size_t span) {
    return static_cast<size_t>(rate) * span / 1000 * static_cast<size_t>(channels);
  };
  const size_t span = count(static_cast<size_t>(ms));
  std::vector<int> peaks;
  for (size_t at = count(startMs); span > 0 && at + span <= samples.size(); at += span) {
    int peak = 0;
    for (size_t i = at; i < at + span; ++i) peak = std::max(peak, std::abs(samples[i]));
    peaks.push_back(peak);
  }
  return peaks;
}

MixedSound TakeMixedSound() {
  const platform::AudioFormat format = platform::AudioDeviceFormat();
  return {platform::headless::AudioCaptureSamples(), format.rate, format.channels};
}

void CopyDemoGame(GameFolder& game) {
  const std::filesystem::path demo(SUNFABLE_DEMO_DIR);
  for (const char* file : {"Gameexe.ini", "Seen.txt"}) {
    std::filesystem::copy_file(demo / file, game.PathOf(file));
  }
  for (const char* folder : {"g00", "hik", "bgm", "wav", "org"}) {
    std::filesystem::copy(demo / folder, game.PathOf(folder));
  }
}

void AddWaitingScene(GameFolder& game) {
  const std::string wait = Cmd8(1, 4, 100, 1, 0) + "(" + Lit(600000) + ")";
  game.AddFile("SEEN.TXT",
               SeenPackWriter().Add(1, SeenFileBuilder().Bytecode(wait).Build()).Build());
}

int RunWholeProgram(const GameFolder& game, int polls, ShellStepObserver observer,
                    const char* commandLine) {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  platform::SetInstanceFolder(game.PathOf("instances"));
  ResetShellRecords();
  ResetSkipState();
  SetShellStepObserver(observer);
  platform::headless::CloseAfterPolls(polls);
  const std::string modulePath = game.Path() + "/game.exe";
  const int result = WinMain(modulePath.c_str(), commandLine, 0);
  SetShellStepObserver(nullptr);
  // The run's debug switches would set the next configuration's defaults, its window-start
  // switch (which the parser never clears) the next run's first window mode, and a quit the
  // scenario asked for would stop the next run's interpreter at once.
  CommandLineDebugOff = CommandLineDebugOn = CommandLineWindowStart = 0;
  QuitRequestFlag = 0;
  return result;
}

namespace {

struct ScriptedRun {
  std::string script;
  std::vector<int> captures;
  std::string captureDir;
  void (*atShutdown)() = nullptr;
} scriptedRun;

void ObserveScriptedRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    ScheduleInputScript(scriptedRun.script);
    platform::headless::SetCapture(scriptedRun.captureDir, scriptedRun.captures);
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0 && scriptedRun.atShutdown != nullptr) {
    scriptedRun.atShutdown();
  }
}

}  // namespace

void RunScriptedGame(GameFolder& game, const std::string& script, const std::vector<int>& captures,
                     int polls, void (*atShutdown)(), const char* commandLine) {
  scriptedRun = {script, captures, game.PathOf("frames"), atShutdown};
  game.AddFolder("frames");
  VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(RunWholeProgram(game, polls, ObserveScriptedRun, commandLine), 0);
  clock.StepPerRead(0);
  EndWholeRuns();
}

void EndWholeRuns() {
  platform::ReleaseInstance();
  platform::SetInstanceFolder("");
  platform::headless::Reset();
  MemStartUp();
  DebugModeFlag = 0;
  ResetSkipState();
  // An endless quake would go on shaking the next test's frames.
  LayerQuakeModule = {};
  QuakeOffsets = {};
}

}  // namespace sf::test
