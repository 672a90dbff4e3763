// Starting, stopping, ending, rewinding, testing, saving and restoring the animations of objects
// and of the children of a parent. Not built yet: stand-ins that do nothing and answer 0 (the
// child forms are built, in objects/children/obj_child_anime.h).
#pragma once

#include "objects/children/obj_child_anime.h"

namespace sf {

// Disp := 1, then by type: a pattern animation (frame time wait), a GAN animation (set, first
// frame, part slot, queue and restore flags) or an ANM animation (number anm, -1 none).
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
