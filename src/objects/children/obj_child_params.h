// The child parameter family: the twins of the object parameter members on a child's own record,
// which report bad parent and child numbers. Not built yet: stand-ins that do nothing.
#pragma once

#include "base/memory.h"

namespace sf {

void ObjChildSetPatNo(int parent, int side, int child, int pattern);
// Disp with the show/hide effect's values as the object's Disp takes them.
void ObjChildSetDisp(int parent, int side, int child, int disp, int instant, int duration,
                     int delay, int fade, int slideMode, int slideX, int slideY, int spinEasing,
                     int spinTurns, int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY,
                     int circleMode, int circleRadius, int circleTurns);
void ObjChildSetPos(int parent, int side, int child, int x, int y, int duration, int delay,
                    int ease);
void ObjChildSetScrollRate(int parent, int side, int child, int x, int y);
void ObjChildSetFilterRect(int parent, int side, int child, int x1, int y1, int x2, int y2);
void ObjChildSetText(int parent, int side, int child, const char* text);
void ObjChildSetPosX(int parent, int side, int child, int x, int duration, int delay, int ease);
void ObjChildSetPosY(int parent, int side, int child, int y, int duration, int delay, int ease);
void ObjChildAddPos(int parent, int side, int child, int dx, int dy);
void ObjChildAddPosX(int parent, int side, int child, int dx);
void ObjChildAddPosY(int parent, int side, int child, int dy);
void ObjChildSetRepPos(int parent, int side, int child, int slot, int x, int y, int duration,
                       int delay, int ease);
void ObjChildSetRepPosX(int parent, int side, int child, int slot, int x, int duration, int delay,
                        int ease);
void ObjChildSetRepPosY(int parent, int side, int child, int slot, int y, int duration, int delay,
                        int ease);
void ObjChildAddRepPos(int parent, int side, int child, int slot, int dx, int dy);
void ObjChildAddRepPosX(int parent, int side, int child, int slot, int dx);
void ObjChildAddRepPosY(int parent, int side, int child, int slot, int dy);
void ObjChildSetTr(int parent, int side, int child, int alpha, int duration, int delay, int ease);
void ObjChildSetMono(int parent, int side, int child, int grey, int duration, int delay, int ease);
void ObjChildSetDispArea(int parent, int side, int child, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease);
void ObjChildSetScrollRateY(int parent, int side, int child, int y);
void ObjChildSetOrder(int parent, int side, int child, int order);
void ObjChildSetQView(int parent, int side, int child, int qView);
void ObjChildSetHeight(int parent, int side, int child, int height, int duration, int delay,
                       int ease);
void ObjChildAddHeight(int parent, int side, int child, int delta);
void ObjChildSetNumber(int parent, int side, int child, int value);
void ObjChildSetNumberStyle(int parent, int side, int child, int width, int zeroPad, int signMode,
                            int signAdjacent, int spacing);
// A copy of the child's file or GAN name in a new block the caller frees; none for bad numbers.
void ObjChildGetFileName(int parent, int side, int child, MemBlock* out);
void ObjChildGetGanFileName(int parent, int side, int child, MemBlock* out);
// Orders c1 and c2; 1 with the number of children between them when the parent has children and
// both lie among them, else 0 without a report.
int ObjChildRangeCount(int* child1, int* child2, int parent, int side, int* count);

}  // namespace sf
