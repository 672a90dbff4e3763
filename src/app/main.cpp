// sunfable [engine switches starting with '/'] [GAME_FOLDER]
//
// The game folder takes the place of the program folder. Without one, the current folder is
// used when it holds "Gameexe.ini" (in any case), else the demo folder that comes with the
// program: beside it (the build copies it there) or in the installed data folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/folders.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;
namespace platform = sf::platform;

// A headless run without SUNFABLE_HEADLESS_FRAMES ends at the game's first key wait, so that its
// last frame shows the first page of text, or after this much game time, or these many frames
// when its clock stands still.
constexpr std::uint32_t kDefaultHeadlessMs = 10000;
constexpr int kDefaultHeadlessFrames = 3000;
// ... with the clock moving this many ms at each read (SUNFABLE_HEADLESS_CLOCK_STEP overrides it).
constexpr std::uint32_t kDefaultHeadlessClockStep = 5;

bool reachedKeyWait = false;

bool FirstPageShownOrTimeUp() {
  reachedKeyWait = sf::LiveStateBlock.procState.state == sf::kProcMsgKeyWait;
  return reachedKeyWait || platform::VirtualTime() >= kDefaultHeadlessMs;
}

// The demo game that comes with the program, found from the program file so that the program
// can be moved or installed: "demo" beside it, else "../share/sunfable/demo".
fs::path DemoFolder() {
  std::error_code error;
  const std::string programFolder = platform::ProgramFolder();
  const fs::path folder = programFolder.empty() ? fs::current_path(error) : fs::path(programFolder);
  for (const fs::path& demo : {folder / "demo", folder / ".." / "share" / "sunfable" / "demo"}) {
    if (fs::is_directory(demo, error)) return demo.lexically_normal();
  }
  return folder / "demo";
}

// The game folder from the command line. An argument that names a folder is the game folder
// (Linux paths may begin with '/' too); the engine's own switches are collected into switches;
// anything else is an error.
bool FindGameFolder(int argc, char** argv, fs::path* folder, std::vector<const char*>* switches) {
  folder->clear();
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (fs::is_directory(argv[i], error)) {
      *folder = argv[i];
    } else if (sf::IsCommandLineSwitch(argv[i])) {
      switches->push_back(argv[i]);
    } else {
      std::fprintf(stderr, "sunfable: %s is neither a game folder nor a switch\n", argv[i]);
      return false;
    }
  }
  if (folder->empty()) {
    bool currentHoldsGame = platform::GetPathKind(platform::CurrentFolder() + "/Gameexe.ini") ==
                            platform::PathKind::kFile;
    *folder = currentHoldsGame ? fs::path(".") : DemoFolder();
  }
  return true;
}

// The program file as the engine names it: the game folder and the name this program was
// started by, so that a link named after a game gives the game's program name.
// A folder whose path Shift-JIS cannot hold, or a very long one, is named by the game root.
std::string ModulePath(const fs::path& gameFolder, const char* argv0) {
  const std::string folder =
      platform::GamePathOfFolder(fs::absolute(gameFolder).lexically_normal().string());
  const std::string name = platform::Utf8ToSjis(fs::path(argv0).filename().string());
  return (folder.ends_with('/') ? folder : folder + "/") + name;
}

// The last frame of a headless run goes to the capture folder when one is set, else to the
// current folder; the path is printed.
void ReportHeadlessRun(const fs::path& gameFolder, int frames) {
  const char* capture = std::getenv("SUNFABLE_CAPTURE");
  const fs::path folder =
      capture != nullptr && capture[0] != '\0' ? fs::path(capture) : fs::path(".");
  const std::string path = fs::absolute(folder / "last_frame.png").lexically_normal().string();
  std::printf("sunfable: ran %d frames headless on %s%s\n", frames,
              fs::absolute(gameFolder).lexically_normal().string().c_str(),
              reachedKeyWait ? ", up to the game's first key wait" : "");
  if (platform::WritePngFile(path, platform::headless::LastFrameView())) {
    std::printf("sunfable: last frame written to %s\n", path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path gameFolder;
  std::vector<const char*> switches;
  // Bad start-up input (arguments, environment controls) ends the program with status 2.
  if (!FindGameFolder(argc, argv, &gameFolder, &switches)) return 2;
  const bool headless = platform::SelectBackend() == platform::Backend::kHeadless;
  if (headless && std::getenv("SUNFABLE_HEADLESS_FRAMES") == nullptr) {
    platform::headless::CloseAfterPolls(kDefaultHeadlessFrames);
    platform::headless::CloseWhen(FirstPageShownOrTimeUp);
    // The paced frames alone move the virtual clock a few ms each; text and fades want more.
    platform::SetVirtualTimeStepPerRead(kDefaultHeadlessClockStep);
  }
  if (headless && !platform::headless::ConfigureFromEnvironment()) return 2;
  const std::string commandLine = sf::JoinCommandLine(switches);
  const std::string modulePath = ModulePath(gameFolder, argv[0]);
  // The engine's paths hold kPathSize bytes; a cut path would name another folder.
  if (modulePath.size() >= static_cast<size_t>(sf::kPathSize)) {
    std::fprintf(stderr, "sunfable: the game folder's path is too long\n");
    return 1;
  }
  const int exitCode = sf::WinMain(modulePath.c_str(), commandLine.c_str(), 0);
  // Every poll but the one that brought the close ran a frame.
  if (headless && exitCode == 0)
    ReportHeadlessRun(gameFolder, std::max(platform::headless::PollCount() - 1, 0));
  return exitCode;
}
