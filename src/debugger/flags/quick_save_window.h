// The quick save/load window (slot 30, template 323): save slots 0 to 4 saved and loaded with one
// click and no question, each save button behind a switch of its own that the system save keeps,
// the time of each slot's file with the newest two marked, and five jumps in the game.
#pragma once

#include "debugger/host/debug_window.h"

namespace sf {

constexpr int kQuickSaveSlots = 5;

int QuickSaveWindowProc(int slot, const DebugWindowEvent& event);

// Saves the save-point image into the slot as a save does, without its question and sound;
// nothing before the first save point.
void QuickSave(int slot);
// Loads the slot without sound or fade when its file is loadable; otherwise nothing.
void QuickLoad(int slot);
// The labels: the time of each slot's file, the newest marked ★ and the one before ☆.
void RefreshQuickSaveLabels();
// The switches and load buttons follow enable; a save button also its switch.
void EnableQuickButtons(int enable);

}  // namespace sf
