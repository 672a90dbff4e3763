/*
 * Takes the process from its entry to the message loop and through shutdown. StartUpApp derives
 * folder slots and names from the program file's path; InitInstance then reads the early
 * configuration, claims the single instance by window class name and creates the window, so each
 * step relies on the one before. A second start passes its request on and ends, and the running
 * instance collects it in TakeForwardedRequests. The shared state is one private record that other
 * code reads through AppStart and changes through the small functions here.
 */
#include "shell/startup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "base/format.h"
#include "base/maths.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_menu.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/command_line.h"
#include "shell/devices.h"
#include "shell/engine_hooks.h"
#include "shell/frame_driver.h"
#include "shell/game_system.h"
#include "shell/system_frame_step.h"
#include "shell/window_proc.h"

namespace sf {

namespace {

// The only writable copy; other code sees it through the const reference AppStart below.
AppStartState appStart;

// The program name when the program file's path holds no folder.
constexpr char kNamelessProgram[] = "MOLVANE";
constexpr char kClassNamePrefix[] = "Trovanbeck_Ostrevale_%s";
constexpr char kOwnProgramName[] = "SUNFABLOR";
constexpr char kOwnClassName[] = "Trovanbeck_Ostrevale_Sunfablor";
// Data sub-folders of the program folder, in the order they are looked for.
constexpr const char* kDataSubFolders[] = {"TARVOSKDATA", "SUNFABLEDATA"};
// "アプリケーションの起動に失敗しました。"
constexpr char kStartFailedText[] =
    "\x83\x41\x83\x76\x83\x8A\x83\x50\x81\x5B\x83\x56\x83\x87\x83\x93\x82\xCC\x8B\x4E\x93\xAE"
    "\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";

// Offset of the last single-byte folder separator ("\" or "/") in text, -1 when none.
int LastSeparator(const char* text) {
  const int backslash = StrFindLastChar('\\', text);
  const int slash = StrFindLastChar('/', text);
  return backslash > slash ? backslash : slash;
}

// Cuts text at its first single-byte ".".
void CutAtFirstDot(char* text) {
  for (int i = 0; text[i] != '\0'; i += StrCharBytes(text + i)) {
    if (text[i] == '.') {
      text[i] = '\0';
      return;
    }
  }
}

void CopySlot(int to, int from) { StrCopy(BaseFolderTable[to], BaseFolderTable[from], kPathSize); }

// Slot 0 becomes its data sub-folder when one exists as a folder.
void ChooseDataFolder() {
  for (const char* subFolder : kDataSubFolders) {
    if (FileExists(subFolder, 0, -1) != 2) continue;
    // The path is built in a local buffer because BuildPath reads slot 0, the slot being replaced.
    char path[kPathSize];
    if (BuildPath(path, 0, -1, subFolder) != 0) StrCopy(BaseFolderTable[0], path, kPathSize);
    return;
  }
}

// The program name, the program folder in slots 0 and 2, and the names formed from them.
void TakeProgramName(const char* modulePath) {
  StrCopy(appStart.modulePath, modulePath, kPathSize);
  StrCopy(BaseFolderTable[0], appStart.modulePath, kPathSize);
  const int separator = LastSeparator(BaseFolderTable[0]);
  if (separator < 0) {
    StrCopy(ProgramName, kNamelessProgram, kProgramNameSize);
  } else {
    StrCopyBounded(BaseFolderTable[0] + separator + 1, ProgramName, kProgramNameSize);
    BaseFolderTable[0][separator] = '\0';
    CutAtFirstDot(ProgramName);
  }
  // Slot 2 is taken before ChooseDataFolder can move slot 0, so it keeps the program folder
  // itself.
  CopySlot(2, 0);
  StrChangeCase(ProgramName, true);
  if (StrCompare(ProgramName, kOwnProgramName) == 0) {
    StrCopy(appStart.windowClassName, kOwnClassName, kWindowClassNameSize);
  } else {
    FormatString(appStart.windowClassName, kClassNamePrefix, ProgramName);
  }
}

CommandLineSwitches ParsedCommandLine() {
  CommandLineSwitches switches;
  // A local copy receives the window start, so parsing here does not change
  // CommandLineWindowStart.
  int windowStart = CommandLineWindowStart;
  ParseCommandLine(appStart.commandLine, &switches, &windowStart);
  return switches;
}

}  // namespace

const AppStartState& AppStart = appStart;

int PackForwardedScene(int startSceneGiven, int startScene, int startEntry) {
  if (!startSceneGiven) return kForwardedNoScene;
  // Each number keeps its low 16 bits. Entry 3 and scene 120 give 3 * 65536 + 120 = 196728.
  return ((startEntry & 0xFFFF) << 16) | (startScene & 0xFFFF);
}

void ResetAppStart() { appStart = {}; }

void TakeCommandLine(const char* commandLine, int showCommand) {
  appStart.commandLine = commandLine;
  appStart.showCommand = showCommand;
}

void ChooseMainMenu(int menuId) { appStart.mainMenuId = menuId; }

void MarkMainWindowRunning() { appStart.running = 1; }

void MarkMainWindowDestroyed() {
  appStart.mainWindowExists = 0;
  appStart.running = 0;
}

void MarkShutdownDone() { appStart.shutdownDone = 1; }

void EndRunAtStart(const char* reason) {
  std::fprintf(stderr, "sunfable: %s: %s\n", platform::ResolvePath(BaseFolderTable[0]).c_str(),
               reason);
  appStart.startFailed = 1;
  SaveEnabledFlag = 0;
  // The test keeps a second destroy message from being posted when one is already on its way.
  if (!MainWindowDestroyPosted()) PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
}

void StartUpApp(const char* modulePath, const char* commandLine, int showCommand) {
  TakeCommandLine(commandLine, showCommand);
  InstallEngineHooks();
  MemStartUp();
  appStart.shutdownDone = 0;
  appStart.startFailed = 0;
  GameStarted = 0;
  SeenPackReloadFlag = 1;

  // Must come before the title, the registry root and the folder copies below, which all use
  // ProgramName or slot 0.
  TakeProgramName(modulePath);
  PackCloseAll();
  CopySlot(11, 0);
  StrCopy(appStart.windowTitle, ProgramName, kPathSize);
  const std::string current = platform::CurrentFolder();
  // A current folder too long for a slot is left out rather than cut into another folder.
  StrCopy(BaseFolderTable[1], current.size() < kPathSize ? current.c_str() : "", kPathSize);
  CopySlot(3, 0);
  // Slots 2 and 3 already hold the program folder; from here slot 0 may be the data sub-folder.
  ChooseDataFolder();
  // Slots 4 to 11 follow the data folder, then 4 and 10 go back to the program folder. With a
  // sub-folder TARVOSKDATA in C:\GAME, slots 5 to 9 and 11 end as C:\GAME\TARVOSKDATA and slots 4
  // and 10 as C:\GAME.
  for (int slot = 4; slot <= 11; ++slot) CopySlot(slot, 0);
  CopySlot(4, 2);
  CopySlot(10, 2);
  FormatString(appStart.registryRoot, "SoftWare\\%s", ProgramName);
  appStart.running = 0;

  GetRandom(0);
  LoadKindFolderDefaults();
  StartClocks();
  ClearBlendTablePointers();
}

void PreReadGameexe() {
  // The clocks live in the block and were started already: they keep their start values and
  // their bookkeeping.
  const ClockState clocks = LiveStateBlock.clockState;
  // Clearing wipes the whole block, so the clocks are saved before it and put back after it.
  ClearSaveStateBlock(LiveStateBlock);
  LiveStateBlock.clockState = clocks;

  DebugLock = 0;
  // Every scene kind starts with the pack slot of its own number; the bound is inclusive, so
  // kScenePackKind gets one too.
  for (int kind = 0; kind <= kScenePackKind; ++kind) KindPackSlot[kind] = kind;
  // Set ahead of the read, so that the configuration can still replace it.
  Gameexe.early.d3dEnable = 1;
  int mode = 0;
  int width = 640;
  int height = 480;
  MemBlock text;
  int textSize = 0;
  if (GameexeLoadText(&textSize, &text, platform::MessageBoxOwner::kNone) != 0) {
    mode = GameexeReadEarlyKeys(text.As<const char>(), &width, &height);
  }
  MemFree(text);
  appStart.screenSizeMode = mode;
  // Mode 1 means 800 by 600 and 999 keeps the width and height read from the configuration. Any
  // other mode, including the 0 left when the text cannot be loaded, gives 640 by 480.
  if (mode == 1) {
    width = 800;
    height = 600;
  } else if (mode != 999) {
    width = 640;
    height = 480;
  }
  Gameexe.early.screenWidth = width;
  Gameexe.early.screenHeight = height;
  // No Direct3D drawing plug-in exists on this system.
  Gameexe.early.direct3dWanted = 0;
  LoadFolderIcon();
}

void LoadFolderIcon() {
  // Cleared first, so every early way out leaves "no icon".
  appStart.windowIconPath[0] = '\0';
  const std::vector<platform::FolderEntry> icons =
      platform::ListFolder(BaseFolderTable[0], "*.ico");
  // Only the first match is considered; if it is a folder, no later file is tried.
  if (icons.empty() || icons.front().kind != platform::PathKind::kFile) return;
  char path[kPathSize];
  if (BuildPath(path, 0, -1, icons.front().name.c_str()) != 0) {
    StrCopy(appStart.windowIconPath, path, kPathSize);
  }
}

// Needs the class name from StartUpApp. Any claim result other than kRunning lets this process go
// on.
int FindRunningInstance() {
  return platform::ClaimInstance(appStart.windowClassName) == platform::InstanceClaim::kRunning ? 0
                                                                                                : 1;
}

void ForwardCommandToInstance() {
  const CommandLineSwitches switches = ParsedCommandLine();
  platform::InstanceRequest request;
  // "/END" wins when both switches are given; with neither, nothing is sent and this start simply
  // ends.
  if (switches.end) {
    request = {platform::InstanceRequestKind::kEnd, 0};
  } else if (switches.restart) {
    request = {platform::InstanceRequestKind::kRestart,
               static_cast<std::uint32_t>(PackForwardedScene(
                   switches.startSceneGiven, switches.startScene, switches.startEntry))};
  } else {
    return;
  }
  platform::SendInstanceRequest(appStart.windowClassName, request);
}

int CommandLineHasEnd() { return ParsedCommandLine().end; }

int CreateMainWindow() {
  ChooseMainMenu(kMainMenuId);
  appStart.fullScreenStyleOn = 0;
  if (!platform::CreateMainWindow(Gameexe.early.screenWidth, Gameexe.early.screenHeight,
                                  appStart.windowTitle)) {
    return 0;
  }
  // Set before the create message is handled, so the device set-up run by it already finds the
  // window marked as existing.
  appStart.mainWindowExists = 1;
  MainWndProc(WindowMessage::kCreate, 0, 0);
  return 1;
}

int InitInstance() {
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  PreReadGameexe();
  // Comes before the window is made, so a second start ends without showing one.
  if (FindRunningInstance() == 0) {
    ForwardCommandToInstance();
    return 0;
  }
  // No other instance runs at this point, so "/END" has nothing to end and this start stops as
  // well.
  if (CommandLineHasEnd() == 1) return 0;
  MemTracking = 0;
  if (CreateMainWindow() == 0) {
    platform::ShowMessageBox(platform::MessageBoxOwner::kNone, kStartFailedText, "Error",
                             platform::MessageBoxKind::kOk);
    return 0;
  }
  MarkMainWindowRunning();
  return 1;
}

void TakeForwardedRequests() {
  // An end signal ends the program as the player's confirmed close does, without asking.
  if (platform::TakeEndSignal()) {
    MainWndProc(WindowMessage::kDestroy, 0, 0);
    // Once the shutdown has run, no request may be handled any more; the same test follows the end
    // request below. If the shutdown did not happen, the loop goes on with the next request.
    if (appStart.shutdownDone != 0) return;
  }
  platform::InstanceRequest request;
  while (platform::TakeInstanceRequest(&request)) {
    if (platform::MainWindowExists()) platform::ShowMainWindow(true);
    if (request.kind == platform::InstanceRequestKind::kRestart) {
      HandleDebugMenuCommand(kRestartCommand, request.value);
    } else {
      // Every kind other than a restart is taken as an end request; kEndRequest sets it apart from
      // the end signal above, which passes 0.
      MainWndProc(WindowMessage::kDestroy, 0, kEndRequest);
      if (appStart.shutdownDone != 0) return;
    }
  }
}

int WinMain(const char* modulePath, const char* commandLine, int showCommand) {
  platform::CatchEndSignals();
  // What earlier runs killed before their shutdown left behind.
  platform::RemoveStaleInstanceSockets();
  platform::RemoveStaleTemporaryStores();
  StartUpApp(modulePath, commandLine, showCommand);
  int exitCode = 0;
  if (InitInstance() == 1) exitCode = RunMessageLoop();
  // Covers the runs that never reached the loop as well as a loop that ended without the shutdown;
  // the flag prevents a second one.
  if (appStart.shutdownDone == 0) ShutdownApp();
  // Released last, so a new start cannot become the running instance while this one is still
  // shutting down.
  platform::ReleaseInstance();
  return exitCode;
}

}  // namespace sf
