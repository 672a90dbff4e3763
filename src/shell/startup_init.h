// The start-up system initialisation: run once when the main window is created, it turns the
// command line, the configuration, the set-up information and the data files of the game folder
// into the engine's fixed start-up state, and ShutdownSystem undoes it at the end of the process.
#pragma once

#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "interpreter/saves/save_files.h"
#include "shell/command_line.h"

namespace sf {

// The switches of the command line as the start-up read them.
extern CommandLineSwitches StartUpSwitches;

// -1, or the drive index of a save folder on a CD-ROM drive (none on this system).
extern int SaveFolderCdDrive;

// 1 from the first step of ShutdownSystem: the restart command is ignored from then on.
extern int ShuttingDownFlag;

// Runs the whole start-up sequence; returns 0, or 1 when a folder without a configuration or
// without scenes ended the run (EndRunAtStart).
int InitSystemAtStartUp();

// The steps of the sequence that the tests reach on their own.
void OpenKindArchives();
void PrepareSaveFolder();
void CheckSeenPack();
void InitDebugLogSettings();
void InitEnvironmentDefaults();
void ApplyInitialFontSettings();
void InitRedrawMapAndRuntime();
void LoadStartUpDataFiles();

// Releases what the data-file step loaded; run by ShutdownSystem.
void FreeStartUpData();
// The end-of-process release, right after the system save is written.
void ShutdownSystem();

}  // namespace sf
