// The first frame of the process: the start-up report and the start of the game.
#pragma once

namespace sf {

// Runs once, on the first frame: the start-up report (debug mode), the data-file checks, the
// game-system initialisation, the start scene (the "/SEEN" one when given, else "#SEEN_START="
// at entry 0) and its first save point; the interpreter then runs the scene from EVENT.
void StartGameFirstFrame();

// The start scene and entry the first frame uses.
void FirstFrameStartScene(int* scene, int* entry);

// The start-up report's lines before the file checks, written in debug mode only: the window
// put back at its stored place (debug mode only), the set-up and save-folder notes, the MMX and
// drawing switches, the BGM lines with the settling of the BGM source (in every mode) and the
// scene files found in the program's folder.
void ReportStartUpLines();

// A separator line of the start-up report (filtered): 40 thin rules, or 45 thick ones.
void ReportSeparatorLine(int thick);

// Writes the data-file check lines of the start-up report (debug mode only).
void ReportMissingDataFiles();

}  // namespace sf
