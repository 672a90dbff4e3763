// The per-frame object update: each object of a side steps its file set and animation, composes
// its draw descriptor from its parameters, motions, effects, button look, scroll and quake,
// decides whether and where it is shown, and computes its hit rectangles.
#pragma once

#include <cstdint>

#include "config/gameexe_tables.h"
#include "objects/obj_records.h"

namespace sf {

// The object (or child) being stepped; valid only during UpdateObjSide.
struct ObjStepContext {
  int side;
  int childIndex;  // -1 while stepping an object
  ObjChildRecord* child;
  int object;
  int32_t now;  // AnimClock taken for each object
  ObjectRecord* record;
  ObjectWork* work;
  const ObjectSettings* settings;
  int hidden;           // the object's hide byte under its switch
  int32_t quake[8];     // the side's layer quake offsets
  int backgroundInUse;  // the side's background slot
  int32_t backgroundX, backgroundY;
};
extern ObjStepContext ObjStep;

// The fields of a record that its pattern and GAN animations write.
ObjAnimeTarget ObjRecAnimeTarget(ObjectRecord* record);

// Composes the descriptor of the context object, or of the context child when there is one.
void ComposeObjDisp();
// Mode 100 or 101 with the player's window-background colour.
void ApplyWindowBgColour(DisplayParams* d);
void StepObjPatAnime();
void StepObjGanAnime();
void StepObjAnmAnime();
void StepObjBustShot();
void StepObjChildren();
void UpdateObjHitRects();
void UpdateChildHitRects();

}  // namespace sf
