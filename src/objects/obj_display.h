// What the frame compositor asks of the graphic objects: their per-frame update, the marking and
// commit of their display records, and their drawing level by level (the debug overlays are in
// objects/obj_debug_overlay.h, the weather wind in objects/wind.h).
#pragma once

namespace sf {

// Per-frame update of every object of a side (0 front, 1 back): steps, motions, effects, display
// record and display order.
void UpdateObjSide(int side);
// Marks the changed display records of the objects that pass the level rules: level at least
// lower and, on the front side, level at most upper or a back object or a keep mode; with the
// transition flag, no back object and keep mode 0.
void MarkObjSideRedraw(int side, int lower, int upper, int transition);
// Commits the same objects' display records after the frame.
void SaveObjSideDrawState(int side, int lower, int upper, int transition);
// Draws, in the side's display order, the objects of this level that pass the same rules; a
// thumbnail pass (normalPass 0) leaves out the objects excluded from thumbnails.
void DrawObjSideLevel(int side, int level, int lower, int upper, int transition, int normalPass);
// Takes, once for the drawing of one pass, the objects that DrawObjSideLevel draws with these
// rules and the area each can write, so that each redraw rectangle visits only its level's
// objects that reach into it; until EndObjSideDraw. Returns 1 when every drawer of the levels -1
// to topLevel writes each pixel from that pixel alone inside the DrawClip, so that those levels
// may be drawn band by band.
int PrepareObjSideDraw(int side, int lower, int upper, int transition, int normalPass,
                       int topLevel);
void EndObjSideDraw();
// 1 when a front-side object exists and is shown or its show/hide effect runs.
int IsAnyFrontObjShown();

}  // namespace sf
