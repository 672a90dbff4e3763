// The child parameter family: the twins of the object parameter members, setting, adding to,
// filling and reading one parameter of one child, or of a range of children, of a parent on the
// front or back side. Each member runs the object's record-level worker on the child's own record,
// motion queue and change counter. Unlike objects, bad parent and child numbers are reported
// (ReportObjChildError), and so is a range that does not lie among the children (with child 0);
// the getters then give their failure values. Slots outside 0..7 and out-of-range button values
// do nothing, without a report, as for objects.
#pragma once

#include "base/memory.h"
#include "objects/obj_records.h"

namespace sf {

// A child is named by parent, side and an index from 0 to one less than the count, so a parent
// with 5 children takes 0 to 4. SetObjChildCount must have given the parent its table first; until
// then GetObjChild answers null whatever the index.
void ObjChildSetPatNo(int parent, int side, int child, int pattern);
// Both ends belong to the range. GetObjChildRange swaps ends given the wrong way round, so 6 and 2
// mean 2 to 6. It refuses a range as a whole: with 5 children, 3 to 5 yields no table, so children
// 3 and 4 stay as they were too.
void ObjChildSetPatNoRange(int parent, int side, int child1, int child2, int pattern);
// The motion belongs to this one child, so two children of one parent can be sent to different
// places with different durations without one call disturbing the other.
void ObjChildSetPos(int parent, int side, int child, int x, int y, int duration, int delay,
                    int ease);
// The whole range gets one absolute target: children at (10, 0) and (30, 0) both end at (50, 0)
// when that is the position given. To move a group and keep its spacing, use ObjChildAddPosRange.
void ObjChildSetPosRange(int parent, int side, int child1, int child2, int x, int y, int duration,
                         int delay, int ease);
// The change is relative, so calling twice counts twice: dx 3 given two times moves the child by
// 6. There are no timing words; a move spread over time needs ObjChildSetPos.
void ObjChildAddPos(int parent, int side, int child, int dx, int dy);
// The same offset goes to the whole range, which keeps the distances between the children.
void ObjChildAddPosRange(int parent, int side, int child1, int child2, int dx, int dy);
// With no y to pass, this is the form for giving the axes different timings: one call here and one
// to ObjChildSetPosY. ObjChildSetPos ties both axes to one duration, delay and ease.
void ObjChildSetPosX(int parent, int side, int child, int x, int duration, int delay, int ease);
void ObjChildSetPosXRange(int parent, int side, int child1, int child2, int x, int duration,
                          int delay, int ease);
void ObjChildAddPosX(int parent, int side, int child, int dx);
// Children at x 10 and 30 with dx 5 end at 15 and 35, where ObjChildSetPosXRange would put both on
// the same x.
void ObjChildAddPosXRange(int parent, int side, int child1, int child2, int dx);
void ObjChildSetPosY(int parent, int side, int child, int y, int duration, int delay, int ease);
void ObjChildSetPosYRange(int parent, int side, int child1, int child2, int y, int duration,
                          int delay, int ease);
void ObjChildAddPosY(int parent, int side, int child, int dy);
void ObjChildAddPosYRange(int parent, int side, int child1, int child2, int dy);
// The slot picks one of eight position pairs kept in the child's parameter block. A wrong slot is
// skipped in silence while a wrong child is reported, so a missing report does not prove that the
// call took effect.
void ObjChildSetRepPos(int parent, int side, int child, int slot, int x, int y, int duration,
                       int delay, int ease);
// The slot means the same number in each child: range 2 to 4 with slot 1 touches slot 1 of
// children 2, 3 and 4, three pairs in total.
void ObjChildSetRepPosRange(int parent, int side, int child1, int child2, int slot, int x, int y,
                            int duration, int delay, int ease);
// Like the other adding forms this builds on the value already in the slot, so the result depends
// on earlier calls. ObjChildResetRepParams-style resets live apart, in ResetObjChildRepParams,
// which puts the slots back to their defaults.
void ObjChildAddRepPos(int parent, int side, int child, int slot, int dx, int dy);
void ObjChildAddRepPosRange(int parent, int side, int child1, int child2, int slot, int dx, int dy);
// There is no slot argument because the one pair is written to the eight slots alike, replacing
// differences set slot by slot before. Fill first and then set the slots that should differ.
void ObjChildFillRepPos(int parent, int side, int child, int x, int y);
// The fill runs over children and slots together: a range of 3 children means 3 times 8, or 24
// pairs written.
void ObjChildFillRepPosRange(int parent, int side, int child1, int child2, int x, int y);
void ObjChildSetRepPosX(int parent, int side, int child, int slot, int x, int duration, int delay,
                        int ease);
void ObjChildSetRepPosXRange(int parent, int side, int child1, int child2, int slot, int x,
                             int duration, int delay, int ease);
void ObjChildAddRepPosX(int parent, int side, int child, int slot, int dx);
// One slot of each child in the range is shifted by dx; the other seven slots of those children
// are not addressed.
void ObjChildAddRepPosXRange(int parent, int side, int child1, int child2, int slot, int dx);
// Fills the x parts and takes no y, so a column of slots can be lined up on one x while their y
// values stay different.
void ObjChildFillRepPosX(int parent, int side, int child, int x);
void ObjChildFillRepPosXRange(int parent, int side, int child1, int child2, int x);
void ObjChildSetRepPosY(int parent, int side, int child, int slot, int y, int duration, int delay,
                        int ease);
void ObjChildSetRepPosYRange(int parent, int side, int child1, int child2, int slot, int y,
                             int duration, int delay, int ease);
void ObjChildAddRepPosY(int parent, int side, int child, int slot, int dy);
void ObjChildAddRepPosYRange(int parent, int side, int child1, int child2, int slot, int dy);
// The counterpart for y: it lines the slots up in a row and takes no x.
void ObjChildFillRepPosY(int parent, int side, int child, int y);
void ObjChildFillRepPosYRange(int parent, int side, int child1, int child2, int y);
// Loading a file into a child passes through ClearObjChild with full 0, which leaves the record's
// parameter block alone unless the parent's initMod setting is non-zero. Values in that block
// outlive such a load; with initMod set they return to defaults and must be given again.
void ObjChildSetHeight(int parent, int side, int child, int height, int duration, int delay,
                       int ease);
void ObjChildSetHeightRange(int parent, int side, int child1, int child2, int height, int duration,
                            int delay, int ease);
// Relative and without timing, as with ObjChildAddPos: a delta of 4 followed by one of -4 brings
// the height back to where it was.
void ObjChildAddHeight(int parent, int side, int child, int delta);
void ObjChildAddHeightRange(int parent, int side, int child1, int child2, int delta);
// This word also marks a border in the record: copying a child loads its files anew for the words
// before repPatNo and takes everything from repPatNo onward byte for byte.
void ObjChildSetRepPatNo(int parent, int side, int child, int pattern);
void ObjChildSetRepPatNoRange(int parent, int side, int child1, int child2, int pattern);
// No timing words here, so the value is simply replaced rather than moved towards.
void ObjChildSetMmx(int parent, int side, int child, int mmx);
void ObjChildSetMmxRange(int parent, int side, int child1, int child2, int mmx);
void ObjChildSetQuake(int parent, int side, int child, int quake);
void ObjChildSetQuakeRange(int parent, int side, int child1, int child2, int quake);
// The two rates are given together and without timing. The X and Y forms below serve callers who
// know just one of them and would otherwise have to read the other back first.
void ObjChildSetScrollRate(int parent, int side, int child, int x, int y);
void ObjChildSetScrollRateRange(int parent, int side, int child1, int child2, int x, int y);
void ObjChildSetScrollRateX(int parent, int side, int child, int x);
void ObjChildSetScrollRateXRange(int parent, int side, int child1, int child2, int x);
void ObjChildSetScrollRateY(int parent, int side, int child, int y);
void ObjChildSetScrollRateYRange(int parent, int side, int child1, int child2, int y);
// x and y share one duration, delay and ease; separate timings for the two take the X and Y forms.
void ObjChildSetCenterRep(int parent, int side, int child, int x, int y, int duration, int delay,
                          int ease);
void ObjChildSetCenterRepRange(int parent, int side, int child1, int child2, int x, int y,
                               int duration, int delay, int ease);
void ObjChildSetCenterRepX(int parent, int side, int child, int x, int duration, int delay,
                           int ease);
void ObjChildSetCenterRepXRange(int parent, int side, int child1, int child2, int x, int duration,
                                int delay, int ease);
void ObjChildSetCenterRepY(int parent, int side, int child, int y, int duration, int delay,
                           int ease);
void ObjChildSetCenterRepYRange(int parent, int side, int child1, int child2, int y, int duration,
                                int delay, int ease);
// This pair has its own setters and getters, apart from those of ObjChildSetCenterRep, so reading
// back must use ObjChildGetCenterPos.
void ObjChildSetCenterPos(int parent, int side, int child, int x, int y, int duration, int delay,
                          int ease);
void ObjChildSetCenterPosRange(int parent, int side, int child1, int child2, int x, int y,
                               int duration, int delay, int ease);
void ObjChildSetCenterPosX(int parent, int side, int child, int x, int duration, int delay,
                           int ease);
void ObjChildSetCenterPosXRange(int parent, int side, int child1, int child2, int x, int duration,
                                int delay, int ease);
void ObjChildSetCenterPosY(int parent, int side, int child, int y, int duration, int delay,
                           int ease);
void ObjChildSetCenterPosYRange(int parent, int side, int child1, int child2, int y, int duration,
                                int delay, int ease);
// Only an image child with a GAN; others are left alone without a report.
void ObjChildSetGanPat(int parent, int side, int child, int set, int pattern);
// A range may mix children with and without a GAN. The GAN is the one in the child's ganSlot,
// which a load or the shared parent image fills and a clear sets to -1, so choose the pattern
// after loading.
void ObjChildSetGanPatRange(int parent, int side, int child1, int child2, int set, int pattern);
void ObjChildSetScale(int parent, int side, int child, int x, int y, int duration, int delay,
                      int ease);
// The children are given the same scale value, not the same ratio: two children at different
// scales end equal.
void ObjChildSetScaleRange(int parent, int side, int child1, int child2, int x, int y, int duration,
                           int delay, int ease);
void ObjChildSetScaleX(int parent, int side, int child, int x, int duration, int delay, int ease);
void ObjChildSetScaleXRange(int parent, int side, int child1, int child2, int x, int duration,
                            int delay, int ease);
void ObjChildSetScaleY(int parent, int side, int child, int y, int duration, int delay, int ease);
void ObjChildSetScaleYRange(int parent, int side, int child1, int child2, int y, int duration,
                            int delay, int ease);
// The target is an absolute value and there is no adding form for rotation; to turn a child
// further, read the value with ObjChildGetRotate and set the sum.
void ObjChildSetRotate(int parent, int side, int child, int rotate, int duration, int delay,
                       int ease);
void ObjChildSetRotateRange(int parent, int side, int child1, int child2, int rotate, int duration,
                            int delay, int ease);
// One duration, delay and ease cover r, g and b. For a fade where, say, red runs over 500 and blue
// over 1000, call the single-component forms with their own timings.
void ObjChildSetPal(int parent, int side, int child, int r, int g, int b, int duration, int delay,
                    int ease);
void ObjChildSetPalRange(int parent, int side, int child1, int child2, int r, int g, int b,
                         int duration, int delay, int ease);
void ObjChildSetPalR(int parent, int side, int child, int r, int duration, int delay, int ease);
void ObjChildSetPalRRange(int parent, int side, int child1, int child2, int r, int duration,
                          int delay, int ease);
void ObjChildSetPalG(int parent, int side, int child, int g, int duration, int delay, int ease);
void ObjChildSetPalGRange(int parent, int side, int child1, int child2, int g, int duration,
                          int delay, int ease);
void ObjChildSetPalB(int parent, int side, int child, int b, int duration, int delay, int ease);
void ObjChildSetPalBRange(int parent, int side, int child1, int child2, int b, int duration,
                          int delay, int ease);
// The rate goes along with the colour under the same timing. A caller who wants to change the
// strength alone uses ObjChildSetColRate and need not know the colour.
void ObjChildSetCol(int parent, int side, int child, int r, int g, int b, int rate, int duration,
                    int delay, int ease);
void ObjChildSetColRange(int parent, int side, int child1, int child2, int r, int g, int b,
                         int rate, int duration, int delay, int ease);
void ObjChildSetColR(int parent, int side, int child, int r, int duration, int delay, int ease);
void ObjChildSetColRRange(int parent, int side, int child1, int child2, int r, int duration,
                          int delay, int ease);
void ObjChildSetColG(int parent, int side, int child, int g, int duration, int delay, int ease);
void ObjChildSetColGRange(int parent, int side, int child1, int child2, int g, int duration,
                          int delay, int ease);
void ObjChildSetColB(int parent, int side, int child, int b, int duration, int delay, int ease);
void ObjChildSetColBRange(int parent, int side, int child1, int child2, int b, int duration,
                          int delay, int ease);
// Sets the rate without naming a colour, so r, g and b do not have to be read and passed back.
void ObjChildSetColRate(int parent, int side, int child, int rate, int duration, int delay,
                        int ease);
void ObjChildSetColRateRange(int parent, int side, int child1, int child2, int rate, int duration,
                             int delay, int ease);
// This is the alpha of the child as a whole; ObjChildSetRepTr works on one slot instead.
void ObjChildSetTr(int parent, int side, int child, int alpha, int duration, int delay, int ease);
void ObjChildSetTrRange(int parent, int side, int child1, int child2, int alpha, int duration,
                        int delay, int ease);
void ObjChildSetMono(int parent, int side, int child, int grey, int duration, int delay, int ease);
void ObjChildSetMonoRange(int parent, int side, int child1, int child2, int grey, int duration,
                          int delay, int ease);
void ObjChildSetReverse(int parent, int side, int child, int reverse, int duration, int delay,
                        int ease);
void ObjChildSetReverseRange(int parent, int side, int child1, int child2, int reverse,
                             int duration, int delay, int ease);
void ObjChildSetBright(int parent, int side, int child, int bright, int duration, int delay,
                       int ease);
void ObjChildSetBrightRange(int parent, int side, int child1, int child2, int bright, int duration,
                            int delay, int ease);
// Addresses one of the eight slots, so the slots of one child can be faded apart from each other
// with different timings.
void ObjChildSetRepTr(int parent, int side, int child, int slot, int alpha, int duration, int delay,
                      int ease);
void ObjChildSetRepTrRange(int parent, int side, int child1, int child2, int slot, int alpha,
                           int duration, int delay, int ease);
// Writes one alpha to the eight slots without timing; a gradual change needs ObjChildSetRepTr for
// each slot.
void ObjChildFillRepTr(int parent, int side, int child, int alpha);
void ObjChildFillRepTrRange(int parent, int side, int child1, int child2, int alpha);
// Disp 0 or 1; a change arms the show/hide effect with its values, or switches it off
// when instant is -1 or neither a duration nor a delay is given.
void ObjChildSetDisp(int parent, int side, int child, int disp, int instant, int duration,
                     int delay, int fade, int slideMode, int slideX, int slideY, int spinEasing,
                     int spinTurns, int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY,
                     int circleMode, int circleRadius, int circleTurns);
// One set of effect values serves the range, so the children appear or vanish in step. For a
// staggered entrance, call the single form per child with growing delays, such as 0, 100 and 200.
void ObjChildSetDispRange(int parent, int side, int child1, int child2, int disp, int instant,
                          int duration, int delay, int fade, int slideMode, int slideX, int slideY,
                          int spinEasing, int spinTurns, int zoomModeX, int zoomStartX,
                          int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                          int circleTurns);
void ObjChildSetDispMod(int parent, int side, int child, int dispMod);
void ObjChildSetDispModRange(int parent, int side, int child1, int child2, int dispMod);
void ObjChildSetQView(int parent, int side, int child, int qView);
void ObjChildSetQViewRange(int parent, int side, int child1, int child2, int qView);
// The clip rectangle; all four -1 is the whole screen (also what a bad child gives).
void ObjChildSetDispArea(int parent, int side, int child, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease);
// The same rectangle is given to each child, not a rectangle shifted by the child's place in the
// range.
void ObjChildSetDispAreaRange(int parent, int side, int child1, int child2, int x1, int y1, int x2,
                              int y2, int duration, int delay, int ease);
// The shown rectangle; all four kDispRectNone is none (also what a bad child gives).
void ObjChildSetDispRect(int parent, int side, int child, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease);
// As with the clip area, one rectangle and one timing serve the whole range.
void ObjChildSetDispRectRange(int parent, int side, int child1, int child2, int x1, int y1, int x2,
                              int y2, int duration, int delay, int ease);
// Order, layer and depth take no timing words; a gradual change has to be stepped by the caller.
void ObjChildSetOrder(int parent, int side, int child, int order);
void ObjChildSetOrderRange(int parent, int side, int child1, int child2, int order);
void ObjChildSetLayer(int parent, int side, int child, int layer);
void ObjChildSetLayerRange(int parent, int side, int child1, int child2, int layer);
void ObjChildSetDepth(int parent, int side, int child, int depth);
void ObjChildSetDepthRange(int parent, int side, int child1, int child2, int depth);
// The filter rectangle with its corners ordered; -1 in all four for a bad child.
void ObjChildSetFilterRect(int parent, int side, int child, int x1, int y1, int x2, int y2);
// A filter child is made through CreateObjChildOfType, which clears the child first, so create it
// before giving it what it should keep.
void ObjChildSetFilterRectRange(int parent, int side, int child1, int child2, int x1, int y1,
                                int x2, int y2);
void ObjChildSetFilterLink(int parent, int side, int child, int link);
void ObjChildSetFilterLinkRange(int parent, int side, int child1, int child2, int link);
// A copy of the text becomes the child's text, laid out anew.
void ObjChildSetText(int parent, int side, int child, const char* text);
// Each child owns its text blocks and frees them when it is cleared, so the children need separate
// copies and the caller keeps its string.
void ObjChildSetTextRange(int parent, int side, int child1, int child2, const char* text);
// Size 4..64, colour 0..255 (else 0), shadow colour -1..255, shadow mode -1..2 (else 0); a
// changed word lays the text out anew.
void ObjChildSetTextStyle(int parent, int side, int child, int size, int xSpace, int ySpace,
                          int lineChars, int color, int shadowColor, int shadowMode);
// The seven words are set as one group. To change one of them, read the group with
// ObjChildGetTextStyle, alter the entry and pass the seven back.
void ObjChildSetTextStyleRange(int parent, int side, int child1, int child2, int size, int xSpace,
                               int ySpace, int lineChars, int color, int shadowColor,
                               int shadowMode);
// Takes the value alone; how it is written out is set apart, by ObjChildSetNumberStyle.
void ObjChildSetNumber(int parent, int side, int child, int value);
void ObjChildSetNumberRange(int parent, int side, int child1, int child2, int value);
void ObjChildSetNumberStyle(int parent, int side, int child, int width, int zeroPad, int signMode,
                            int signAdjacent, int spacing);
void ObjChildSetNumberStyleRange(int parent, int side, int child1, int child2, int width,
                                 int zeroPad, int signMode, int signAdjacent, int spacing);
// Act 0..255, SE -1..255 and GpNo 0..9, else nothing changes; the range form numbers its
// buttons upward from btnNo.
void ObjChildSetButton(int parent, int side, int child, int act, int se, int gpNo, int btnNo);
// Clearing a child resets its button words as well, even with full 0. A file load, a new type or a
// thumbnail clears the child, so button settings belong after those calls.
void ObjChildResetButton(int parent, int side, int child);
void ObjChildResetButtonRange(int parent, int side, int child1, int child2);
// Changes the act alone, without the SE, GpNo and BtnNo that ObjChildSetButton wants together.
void ObjChildSetButtonAct(int parent, int side, int child, int act);
void ObjChildSetButtonActRange(int parent, int side, int child1, int child2, int act);
void ObjChildSetButtonState(int parent, int side, int child, int state);
void ObjChildSetButtonStateRange(int parent, int side, int child1, int child2, int state);
void ObjChildSetButtonHold(int parent, int side, int child, int hold);
void ObjChildSetButtonHoldRange(int parent, int side, int child1, int child2, int hold);
// The getters return nothing, so the value written is the caller's sign of failure. They have no
// range form, as the result is that of one child; loop over the indexes to read several. With
// debug mode off a bad number is still refused, but no report appears.
void ObjChildGetPatNo(int parent, int side, int child, int* pattern);
void ObjChildGetPos(int parent, int side, int child, int* x, int* y);
void ObjChildGetPosX(int parent, int side, int child, int* x);
void ObjChildGetPosY(int parent, int side, int child, int* y);
// Reads one slot; there is no counterpart to the fill forms, since the eight slots may differ.
void ObjChildGetRepPos(int parent, int side, int child, int slot, int* x, int* y);
void ObjChildGetRepPosX(int parent, int side, int child, int slot, int* x);
void ObjChildGetRepPosY(int parent, int side, int child, int slot, int* y);
void ObjChildGetHeight(int parent, int side, int child, int* height);
void ObjChildGetRepPatNo(int parent, int side, int child, int* pattern);
void ObjChildGetMmx(int parent, int side, int child, int* mmx);
void ObjChildGetQuake(int parent, int side, int child, int* quake);
void ObjChildGetScrollRate(int parent, int side, int child, int* x, int* y);
void ObjChildGetScrollRateX(int parent, int side, int child, int* x);
void ObjChildGetScrollRateY(int parent, int side, int child, int* y);
void ObjChildGetCenterRep(int parent, int side, int child, int* x, int* y);
void ObjChildGetCenterRepX(int parent, int side, int child, int* x);
void ObjChildGetCenterRepY(int parent, int side, int child, int* y);
void ObjChildGetCenterPos(int parent, int side, int child, int* x, int* y);
void ObjChildGetCenterPosX(int parent, int side, int child, int* x);
void ObjChildGetCenterPosY(int parent, int side, int child, int* y);
// A bad child gives pattern -1 and leaves the set as it was.
void ObjChildGetGanPat(int parent, int side, int child, int* set, int* pattern);
// Reads both parts in one call; the X and Y forms spare a caller the second pointer.
void ObjChildGetScale(int parent, int side, int child, int* x, int* y);
void ObjChildGetScaleX(int parent, int side, int child, int* x);
void ObjChildGetScaleY(int parent, int side, int child, int* y);
void ObjChildGetRotate(int parent, int side, int child, int* rotate);
void ObjChildGetPal(int parent, int side, int child, int* r, int* g, int* b);
void ObjChildGetPalR(int parent, int side, int child, int* r);
void ObjChildGetPalG(int parent, int side, int child, int* g);
void ObjChildGetPalB(int parent, int side, int child, int* b);
void ObjChildGetCol(int parent, int side, int child, int* r, int* g, int* b, int* rate);
void ObjChildGetColR(int parent, int side, int child, int* r);
void ObjChildGetColG(int parent, int side, int child, int* g);
void ObjChildGetColB(int parent, int side, int child, int* b);
void ObjChildGetColRate(int parent, int side, int child, int* rate);
void ObjChildGetTr(int parent, int side, int child, int* alpha);
void ObjChildGetMono(int parent, int side, int child, int* grey);
void ObjChildGetReverse(int parent, int side, int child, int* reverse);
void ObjChildGetBright(int parent, int side, int child, int* bright);
void ObjChildGetRepTr(int parent, int side, int child, int slot, int* alpha);
void ObjChildGetDisp(int parent, int side, int child, int* disp);
void ObjChildGetDispMod(int parent, int side, int child, int* dispMod);
void ObjChildGetQView(int parent, int side, int child, int* qView);
void ObjChildGetDispArea(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2);
void ObjChildGetDispRect(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2);
void ObjChildGetOrder(int parent, int side, int child, int* order);
void ObjChildGetLayer(int parent, int side, int child, int* layer);
void ObjChildGetDepth(int parent, int side, int child, int* depth);
void ObjChildGetFilterRect(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2);
void ObjChildGetFilterLink(int parent, int side, int child, int* link);
// Size, XSpace, YSpace, LineChars, Color, ShadowColor, ShadowMode; 0 in all for a bad child.
void ObjChildGetTextStyle(int parent, int side, int child, int* out7);
// The number comes back as a value, without the width, padding or sign settings applied.
void ObjChildGetNumber(int parent, int side, int child, int* value);
// Width, zero padding, sign mode, sign adjacency and spacing; 0 in all for a bad child.
void ObjChildGetNumberStyle(int parent, int side, int child, int* out5);
// Act, SE, GpNo, BtnNo; -1 in all four for a bad child.
void ObjChildGetButton(int parent, int side, int child, int* act, int* se, int* gpNo, int* btnNo);
void ObjChildGetButtonState(int parent, int side, int child, int* state);
void ObjChildGetButtonHold(int parent, int side, int child, int* hold);
// A copy of the child's text under "objmojiget" into out (the caller frees it); 0, and no
// block, when there is none or the numbers are bad.
int ObjChildGetText(int parent, int side, int child, MemBlock* out);
// Act, SE and GpNo are shared while the numbers run on: children 3 to 6 with btnNo 10 become
// buttons 10, 11, 12 and 13. Leave that many numbers free after btnNo, or the buttons will share
// numbers with others.
void ObjChildSetButtonRange(int parent, int side, int child1, int child2, int act, int se, int gpNo,
                            int btnNo);

// The cell size and origin of a pattern of an image, number or thumbnail child's image (pattern
// -1: its PatNo); 0, 0 for other children, empty cells and bad numbers.
void ObjChildGetPatSize(int parent, int side, int child, int pattern, int* width, int* height);
// Chooses the pattern as ObjChildGetPatSize does. A result of 0, 0 can be a real origin, so it
// does not by itself show a failure.
void ObjChildGetPatOrigin(int parent, int side, int child, int pattern, int* x, int* y);
// A copy of the child's file or GAN name in a new block the caller frees; none for bad numbers.
void ObjChildGetFileName(int parent, int side, int child, MemBlock* out);
// A child that shares its parent's image also carries copies of the parent's names, and with them
// the GAN name if the parent has a GAN. A child loaded without a GAN keeps an empty one.
void ObjChildGetGanFileName(int parent, int side, int child, MemBlock* out);
// The child's type; 0 for bad numbers.
int ObjChildGetType(int parent, int side, int child);
// The BtnNo of a child of the front parent; -1 for bad numbers (reported as side 0).
int GetObjChildBtnNo(int parent, int child);
// Orders c1 and c2; 1 with the number of children between them when the parent has children and
// both lie among them, else 0 without a report.
int ObjChildRangeCount(int* child1, int* child2, int parent, int side, int* count);

}  // namespace sf
