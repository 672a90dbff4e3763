// Process start-up: the process-wide state before any window exists, the early read of the
// configuration, one running instance per program name, and the main window.
#pragma once

#include "base/folders.h"

namespace sf {

// "Trovanbeck_Ostrevale_" and a program name.
constexpr int kWindowClassNameSize = kPathSize + 32;
// "SoftWare\" and a program name.
constexpr int kRegistryRootSize = kPathSize + 16;
// The menu the main window carries.
constexpr int kMainMenuId = 201;

// The process: what start-up took from the program file and the command line, and the life of
// the main window. Written only by the start-up; the device set-up and shutdown go through the
// functions below.
struct AppStartState {
  const char* commandLine = nullptr;  // the engine switches, kept alive by the entry
  int showCommand = 0;                // kept, not used
  char modulePath[kPathSize] = {};    // the program file: the game folder and the file's name
  char windowClassName[kWindowClassNameSize] = {};  // names the single running instance
  char windowTitle[kPathSize] = {};                 // the program name until the caption
  char registryRoot[kRegistryRootSize] = {};        // "SoftWare\<program name>"
  // The screen size the early read chose is Gameexe.early's. (The program name is ProgramName
  // of base/sjis_string.h.)
  int screenSizeMode = 0;               // "#SCREENSIZE_MOD=" as the early read gave it
  char windowIconPath[kPathSize] = {};  // the first "*.ico" of the data folder, or ""
  int fullScreenStyleOn = 0;            // 0 at creation
  int mainMenuId = 0;                   // kMainMenuId once the window class is made
  int mainWindowExists = 0;             // the window was created
  int running = 0;                      // frames run only while 1
  int shutdownDone = 0;                 // set by the ordered shutdown
  int startFailed = 0;                  // the game could not start: the program ends with 1
};
extern const AppStartState& AppStart;

// Back to the state before start-up, for a new run of the shell in the same process.
void ResetAppStart();
// Keeps the engine switches of this start (alive as long as the process) and the show command.
void TakeCommandLine(const char* commandLine, int showCommand);
// The menu the main window carries; 0 none.
void ChooseMainMenu(int menuId);
// The main window exists and shows: frames may run.
void MarkMainWindowRunning();
// The main window is gone: no frame runs any more.
void MarkMainWindowDestroyed();
// The ordered shutdown has run; it does not run again.
void MarkShutdownDone();
// Ends a run whose game cannot start (no configuration, no scenes, no start scene): says why on
// stderr with the game folder, turns saving off so that nothing is written into the folder, and
// destroys the main window; the program's exit status is then 1.
void EndRunAtStart(const char* reason);

// The packed scene of a forwarded restart that names no scene.
constexpr int kForwardedNoScene = 10000;

// The whole process: start-up, the message loop while the window runs, the ordered shutdown.
// modulePath is the program file as the game folder and the file's name (its name up to the
// first "." names the program); commandLine holds the engine switches. Returns the loop's exit
// code, or 0 when no loop ran.
int WinMain(const char* modulePath, const char* commandLine, int showCommand);

// Memory tracking, the program's folders, name, class name and registry root, the random
// generator, the game clocks and the blend tables.
void StartUpApp(const char* modulePath, const char* commandLine, int showCommand);

// 1 when the main window exists and the loop may run; 0 when the process must end (another
// instance runs and got this start's request, "/END" was given, or no window could be made).
int InitInstance();

// Clears the save state block (keeping the clocks) and reads the screen size, caption, debug
// lock and Direct3D switch of the configuration; finds the window icon.
void PreReadGameexe();

// 0 when an instance of this program already runs, 1 when none does (this process is then the
// running instance).
int FindRunningInstance();

// Hands "/END", else "/RESTART" with its scene, to the running instance.
void ForwardCommandToInstance();

// 1 when the command line holds "/END".
int CommandLineHasEnd();

// The first "*.ico" file of the data folder becomes the window icon.
void LoadFolderIcon();

// Makes the main window at the pre-read size; its creation runs the device set-up. 1 on success.
int CreateMainWindow();

// The running instance: takes the requests of later starts, raising the window for each. The end
// request shuts down and ends the loop unless a modal box is open; a restart goes to the menu
// command kRestartCommand with its packed scene.
void TakeForwardedRequests();
constexpr int kRestartCommand = 10041;

// The packed scene of a forwarded restart: entry * 65536 + scene, or kForwardedNoScene.
int PackForwardedScene(int startSceneGiven, int startScene, int startEntry);

}  // namespace sf
