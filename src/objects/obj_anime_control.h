// Starting, stopping, ending, rewinding, testing, saving and restoring the animations of objects
// and of the children of a parent (the child forms are in objects/children/obj_child_anime.h).
// The record-level forms take the record's image and GAN slots and its descriptor, so that other
// owners of a record call the same code.
#pragma once

#include "graphics/display_params.h"
#include "objects/children/obj_child_anime.h"
#include "objects/obj_record.h"

namespace sf {

// Disp := 1 with the show/hide effect off, then by type: the pattern animation of the image
// (wait ms per pattern), its GAN animation, or ANM animation anm of the slot (-1 none).
void StartRecAnime(ObjectRecord* record, int imageSlot, int ganSlot, int mode, int anm, int wait,
                   int ganSet, int ganFirst, int queue, int part, int restoreSaved);
// Image records go to owner control, ANM records stop; modes 1 to 3 stay.
void StopRecAnime(ObjectRecord* record);
// Blinks and mouths jump to their end state; the animation then stays where it is.
void EndRecAnime(ObjectRecord* record, int imageSlot, int ganSlot, DisplayParams* d);
// The running GAN animation and frame kept (never over one kept already), and brought back.
void SaveRecGanAnime(ObjectRecord* record, int ganSlot);
void RestoreRecGanAnime(ObjectRecord* record, int ganSlot);
void RestoreGanAnime(ObjectRecord* record, int ganSlot);
// The hook form for a one-shot GAN with its restore flag: finds the record's GAN slot among the
// objects and children.
void RestoreGanAnimeOf(void* record);

// The object forms; a parent passes every member but the start on to its children.
void ObjStartAnime(int object, int side, int mode, int anm, int wait, int ganSet, int ganFirst,
                   int queue, int part, int restoreSaved);
void ObjStopAnime(int object, int side);
void ObjStopAnimeAll(int side);
void ObjEndAnime(int object, int side);
void ObjEndAnimeAll(int side);
void ObjRewindAnime(int object, int side);
void ObjRewindAnimeAll(int side);
// 1 while a one shot (or one-shot release) plays, also on a parent's child.
int ObjCheckAnime(int object, int side);
int ObjCheckAnimeAll(int side);
void ObjSaveGanAnime(int object, int side);
void ObjSaveGanAnimeAll(int side);
void ObjRestoreGanAnime(int object, int side);
void ObjRestoreGanAnimeAll(int side);

}  // namespace sf
