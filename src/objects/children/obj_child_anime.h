// Animation control of children: starting, stopping, ending, rewinding, testing, saving and
// restoring the pattern and GAN animations of one child or of every child of a parent. Bad
// numbers are reported as for every child operation.
#pragma once

#include "objects/obj_records.h"

namespace sf {

// The child becomes an image shown at once; a pattern animation runs over its image's cells
// (frame time wait), or with a GAN the set ganSet from ganFirst (part slot, queue and restore
// flags as for an object).
void ObjChildStartAnime(int parent, int side, int child, int mode, int wait, int ganSet,
                        int ganFirst, int queue, int part, int restoreSaved);
void ObjChildStopAnime(int parent, int side, int child);
void ObjChildStopAnimeAll(int parent, int side);
void ObjChildEndAnime(int parent, int side, int child);
void ObjChildEndAnimeAll(int parent, int side);
void ObjChildRewindAnime(int parent, int side, int child);
void ObjChildRewindAnimeAll(int parent, int side);
// 1 while an image child plays a one shot (or one-shot release); the All form at the first.
int ObjChildCheckAnime(int parent, int side, int child);
int ObjChildCheckAnimeAll(int parent, int side);
void ObjChildSaveGanAnime(int parent, int side, int child);
void ObjChildSaveGanAnimeAll(int parent, int side);
void ObjChildRestoreGanAnime(int parent, int side, int child);
void ObjChildRestoreGanAnimeAll(int parent, int side);

// Record level, also used by the objects' All members for the children of parents.
void StartChildRecAnime(ObjChildRecord* child, int mode, int wait, int ganSet, int ganFirst,
                        int queue, int part, int restoreSaved);
// Any mode but 0..3 becomes owner control (a child is never merely stopped).
void StopChildRecAnime(ObjChildRecord* child);
// Nothing once ended; an eye blink or mouth flap closes at once; then ended.
void EndChildRecAnime(ObjChildRecord* child);
int IsChildRecOneShot(const ObjChildRecord& child);
// An image child with a GAN and nothing saved keeps its running GAN animation and frame.
void SaveChildRecGanAnime(ObjChildRecord* child);
// The saved GAN animation started again with its frame, then forgotten.
void RestoreChildRecGanAnime(ObjChildRecord* child);

}  // namespace sf
