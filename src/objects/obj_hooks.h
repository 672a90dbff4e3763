// What the graphic objects read from the layers above them: the background scroll, the
// scenario's switches, the skip and wait keys, the window put-away state, the printer's text
// expansion, the running transition's level, the debugger's display level, watch and selection,
// and the save thumbnails' table. Every member has a neutral answer until start-up installs the
// engine's own (InstallEngineHooks of the shell); a test may replace one.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

struct ObjHooks {
  // The background slot of a side: 1 while in use, with its position, which objects follow
  // by their ScrollRate.
  int (*backgroundSlot)(int side, int* x, int* y);
  // The side's layer quake offsets (8 words: 4, 5 the background layer, 6, 7 the object layer).
  void (*layerQuakeOffsets)(int side, int32_t* words);
  // The animation freeze switch: while on, no object animation advances.
  int (*animationFrozen)();
  // The scenario's switch-group flags 1 and 2.
  int (*switchGroupFlag)(int group);
  // 1 when the scenario's hide bytes hide the object.
  int (*objectHidden)(int object);
  // The text skip runs.
  int (*textSkip)();
  // The player has put the message windows away (or the full-screen backlog shows).
  int (*windowsPutAway)();
  // The character number of the voice now playing (the bust shots' speaker column); -1 none.
  int (*voiceCharacter)();
  // The wait-skip key was pressed this frame.
  int (*waitSkipKey)();
  // Expands a text's escapes (variables, name references) into a new block ("FORMAT_STR") that
  // the caller frees; 1 when done.
  int (*expandText)(const char* text, MemBlock* out);
  // The debugger's object display level: 3 draws no object.
  int (*debugDisplayLevel)();
  // The running transition's object level (-1..11): objects at or below it take their back side
  // at its finish.
  int (*wipeObjectLevel)();
  // The parent (object, side) whose children the debugger watches; 0 when none.
  int (*watchedChildParent)(int* object, int* side);
  // The object debugger's switch that marks its selection: 1 while on, with the selected object
  // and child (-1 the object itself).
  int (*debugSelection)(int* object, int* child);
  // The thumbnail table's name for an image file name; null when the table has none.
  const char* (*lookupThumbnailName)(const char* name);
};
extern ObjHooks ObjEngine;

// Puts every hook back to its neutral answer.
void ResetObjHooks();

}  // namespace sf
