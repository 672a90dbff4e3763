// The object parameter family: the small operations through which the commands set, add to, fill
// or read an object's scripted parameters, at once or as a timed motion.
//
// Each parameter word has a record-level worker (SetRec..., AddRec..., FillRec...) that stores,
// clamps, queues the motion and bumps the change counter on any record, so that children and mode
// icons call the same workers on their own records. The object members (Obj...) address one
// object of a side and do nothing outside 0..N-1; the Range members take the two ends in either
// order and do nothing at all unless both lie in 0..N-1, visiting the objects upward.
//
// Timed members end with duration (ms; 0 or less sets at once), delay (ms; a negative delay
// starts the motion that far into its course) and the script's easing number (1 decelerating,
// 2 accelerating, anything else linear). Members with a RepPos or RepTr slot do nothing for a slot
// outside 0..7. Byte words (Mono, Reverse, Col, Tr, RepTr) keep the low 8 bits.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "graphics/display_params.h"
#include "objects/obj_records.h"

namespace sf {

// Queues old - new as a motion of (id, sub) in the first slot that is free or already holds that
// parameter; nothing when duration <= 0, all deltas are 0 or no slot is usable.
void PushObjMotion(ObjMotion* queue, int duration, int delay, int ease, int id, int sub, int32_t d0,
                   int32_t d1, int32_t d2, int32_t d3);

// ---- Record-level workers ----

// Puts the record's animation under owner control: mode 3, a rewind requested, the frame values
// reset.
void SetPatNoOwnerControl(ObjectRecord* record);
// Owner control, then PatNo (the ANM frame of an ANM record).
void SetRecPatNo(ObjectRecord* record, int pattern);
// Owner control and the frame of a GAN set applied at once; only an image record with a GAN.
void SetRecGanPat(ObjectRecord* record, int ganSlot, int set, int pattern);
void SetRecPos(ObjectRecord* record, int x, int y, int duration, int delay, int ease);
void SetRecPosX(ObjectRecord* record, int x, int duration, int delay, int ease);
void SetRecPosY(ObjectRecord* record, int y, int duration, int delay, int ease);
void AddRecPos(ObjectRecord* record, int dx, int dy);
void AddRecPosX(ObjectRecord* record, int dx);
void AddRecPosY(ObjectRecord* record, int dy);
void SetRecRepPos(ObjectRecord* record, int slot, int x, int y, int duration, int delay, int ease);
void SetRecRepPosX(ObjectRecord* record, int slot, int x, int duration, int delay, int ease);
void SetRecRepPosY(ObjectRecord* record, int slot, int y, int duration, int delay, int ease);
void AddRecRepPos(ObjectRecord* record, int slot, int dx, int dy);
void AddRecRepPosX(ObjectRecord* record, int slot, int dx);
void AddRecRepPosY(ObjectRecord* record, int slot, int dy);
void FillRecRepPos(ObjectRecord* record, int x, int y);
void FillRecRepPosX(ObjectRecord* record, int x);
void FillRecRepPosY(ObjectRecord* record, int y);
void SetRecHeight(ObjectRecord* record, int height, int duration, int delay, int ease);
void AddRecHeight(ObjectRecord* record, int delta);
void SetRecRepPatNo(ObjectRecord* record, int pattern);
void SetRecMmx(ObjectRecord* record, int mmx);
void SetRecQuake(ObjectRecord* record, int quake);
void SetRecScrollRate(ObjectRecord* record, int x, int y);
void SetRecScrollRateX(ObjectRecord* record, int x);
void SetRecScrollRateY(ObjectRecord* record, int y);
void SetRecCenterRep(ObjectRecord* record, int x, int y, int duration, int delay, int ease);
void SetRecCenterRepX(ObjectRecord* record, int x, int duration, int delay, int ease);
void SetRecCenterRepY(ObjectRecord* record, int y, int duration, int delay, int ease);
void SetRecCenterPos(ObjectRecord* record, int x, int y, int duration, int delay, int ease);
void SetRecCenterPosX(ObjectRecord* record, int x, int duration, int delay, int ease);
void SetRecCenterPosY(ObjectRecord* record, int y, int duration, int delay, int ease);
void SetRecScale(ObjectRecord* record, int x, int y, int duration, int delay, int ease);
void SetRecScaleX(ObjectRecord* record, int x, int duration, int delay, int ease);
void SetRecScaleY(ObjectRecord* record, int y, int duration, int delay, int ease);
void SetRecRotate(ObjectRecord* record, int rotate, int duration, int delay, int ease);
void SetRecPal(ObjectRecord* record, int r, int g, int b, int duration, int delay, int ease);
void SetRecPalR(ObjectRecord* record, int r, int duration, int delay, int ease);
void SetRecPalG(ObjectRecord* record, int g, int duration, int delay, int ease);
void SetRecPalB(ObjectRecord* record, int b, int duration, int delay, int ease);
void SetRecCol(ObjectRecord* record, int r, int g, int b, int rate, int duration, int delay,
               int ease);
void SetRecColR(ObjectRecord* record, int r, int duration, int delay, int ease);
void SetRecColG(ObjectRecord* record, int g, int duration, int delay, int ease);
void SetRecColB(ObjectRecord* record, int b, int duration, int delay, int ease);
void SetRecColRate(ObjectRecord* record, int rate, int duration, int delay, int ease);
void SetRecTr(ObjectRecord* record, int alpha, int duration, int delay, int ease);
void SetRecMono(ObjectRecord* record, int grey, int duration, int delay, int ease);
void SetRecReverse(ObjectRecord* record, int reverse, int duration, int delay, int ease);
void SetRecBright(ObjectRecord* record, int bright, int duration, int delay, int ease);
void SetRecRepTr(ObjectRecord* record, int slot, int alpha, int duration, int delay, int ease);
void FillRecRepTr(ObjectRecord* record, int alpha);
// Disp 0 or 1; a change arms the show/hide effect with the given values (switched off when
// instant is -1 or neither a duration nor a delay is given). 1 when Disp changed.
int SetRecDisp(ObjectRecord* record, int disp, int instant, int duration, int delay, int fade,
               int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
               int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
               int circleTurns);
// 0, 1 or 2; any other value is stored as 0.
void SetRecDispMod(ObjectRecord* record, int dispMod);
void SetRecQView(ObjectRecord* record, int qView);
// All four -1 is the whole screen; the motion runs toward or from the whole screen's corners.
void SetRecDispArea(ObjectRecord* record, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease);
// All four kDispRectNone is none; the motion treats none as a rectangle just covering the screen.
void SetRecDispRect(ObjectRecord* record, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease);
// A change bumps the counter of d.
void SetRecOrder(ObjectRecord* record, DisplayParams* d, int order);
void SetRecLayer(ObjectRecord* record, DisplayParams* d, int layer);
void SetRecDepth(ObjectRecord* record, DisplayParams* d, int depth);
// Stored with the smaller x and y first.
void SetRecFilterRect(ObjectRecord* record, int x1, int y1, int x2, int y2);
void SetRecFilterLink(ObjectRecord* record, int link);
// A copy of text (none for null) under tag becomes the text; both change counters move.
void SetRecText(ObjTextWork* text, ObjTextFormat* format, DisplayParams* d, const char* source,
                const char* tag);
// A copy of the text under "objmojiget" into out, which the caller frees; 0 when there is none.
int GetRecText(const ObjTextWork* text, MemBlock* out);
// Clamps and stores the style words; 1 when one of them changed (the laid-out text is then
// stale). Bumps the counter of d.
int SetRecTextStyle(ObjTextFormat* format, DisplayParams* d, int size, int xSpace, int ySpace,
                    int lineChars, int color, int shadowColor, int shadowMode);
// A change bumps the counter of d.
void SetRecNumber(ObjectRecord* record, DisplayParams* d, int value);
void SetRecNumberStyle(ObjectRecord* record, DisplayParams* d, int width, int zeroPad, int signMode,
                       int signAdjacent, int spacing);
// Act 0..255, SE -1..255 and GpNo 0..9, or nothing is stored; 1 when stored.
int SetRecButton(ObjButton* button, int act, int se, int gpNo, int btnNo);
void ResetRecButton(ObjButton* button);
void SetRecButtonAct(ObjButton* button, int act);
void SetRecButtonState(ObjButton* button, int state);
void SetRecButtonHold(ObjButton* button, int hold);

// ---- Object members ----

void ObjSetPatNo(int object, int side, int pattern);
void ObjSetPatNoRange(int object1, int object2, int side, int pattern);
void ObjSetPos(int object, int side, int x, int y, int duration, int delay, int ease);
void ObjSetPosRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                    int ease);
void ObjAddPos(int object, int side, int dx, int dy);
void ObjAddPosRange(int object1, int object2, int side, int dx, int dy);
void ObjSetPosX(int object, int side, int x, int duration, int delay, int ease);
void ObjSetPosXRange(int object1, int object2, int side, int x, int duration, int delay, int ease);
void ObjAddPosX(int object, int side, int dx);
void ObjAddPosXRange(int object1, int object2, int side, int dx);
void ObjSetPosY(int object, int side, int y, int duration, int delay, int ease);
void ObjSetPosYRange(int object1, int object2, int side, int y, int duration, int delay, int ease);
void ObjAddPosY(int object, int side, int dy);
void ObjAddPosYRange(int object1, int object2, int side, int dy);

void ObjSetRepPos(int object, int side, int slot, int x, int y, int duration, int delay, int ease);
void ObjSetRepPosRange(int object1, int object2, int side, int slot, int x, int y, int duration,
                       int delay, int ease);
void ObjAddRepPos(int object, int side, int slot, int dx, int dy);
void ObjAddRepPosRange(int object1, int object2, int side, int slot, int dx, int dy);
// The stored x and y of a slot; 0, 0 for a bad object or slot.
void ObjGetRepPos(int object, int side, int slot, int* x, int* y);
void ObjFillRepPos(int object, int side, int x, int y);
void ObjFillRepPosRange(int object1, int object2, int side, int x, int y);
void ObjSetRepPosX(int object, int side, int slot, int x, int duration, int delay, int ease);
void ObjSetRepPosXRange(int object1, int object2, int side, int slot, int x, int duration,
                        int delay, int ease);
void ObjAddRepPosX(int object, int side, int slot, int dx);
void ObjAddRepPosXRange(int object1, int object2, int side, int slot, int dx);
void ObjFillRepPosX(int object, int side, int x);
void ObjFillRepPosXRange(int object1, int object2, int side, int x);
void ObjSetRepPosY(int object, int side, int slot, int y, int duration, int delay, int ease);
void ObjSetRepPosYRange(int object1, int object2, int side, int slot, int y, int duration,
                        int delay, int ease);
void ObjAddRepPosY(int object, int side, int slot, int dy);
void ObjAddRepPosYRange(int object1, int object2, int side, int slot, int dy);
void ObjFillRepPosY(int object, int side, int y);
void ObjFillRepPosYRange(int object1, int object2, int side, int y);

void ObjSetHeight(int object, int side, int height, int duration, int delay, int ease);
void ObjSetHeightRange(int object1, int object2, int side, int height, int duration, int delay,
                       int ease);
void ObjAddHeight(int object, int side, int delta);
void ObjAddHeightRange(int object1, int object2, int side, int delta);
void ObjSetRepPatNo(int object, int side, int pattern);
void ObjSetRepPatNoRange(int object1, int object2, int side, int pattern);
void ObjSetMmx(int object, int side, int mmx);
void ObjSetMmxRange(int object1, int object2, int side, int mmx);
void ObjSetQuake(int object, int side, int quake);
void ObjSetQuakeRange(int object1, int object2, int side, int quake);
// The percent of the background scroll the object follows.
void ObjSetScrollRate(int object, int side, int x, int y);
void ObjSetScrollRateRange(int object1, int object2, int side, int x, int y);
void ObjSetScrollRateX(int object, int side, int x);
void ObjSetScrollRateXRange(int object1, int object2, int side, int x);
void ObjSetScrollRateY(int object, int side, int y);
void ObjSetScrollRateYRange(int object1, int object2, int side, int y);

void ObjSetCenterRep(int object, int side, int x, int y, int duration, int delay, int ease);
void ObjSetCenterRepRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                          int ease);
void ObjSetCenterRepX(int object, int side, int x, int duration, int delay, int ease);
void ObjSetCenterRepXRange(int object1, int object2, int side, int x, int duration, int delay,
                           int ease);
void ObjSetCenterRepY(int object, int side, int y, int duration, int delay, int ease);
void ObjSetCenterRepYRange(int object1, int object2, int side, int y, int duration, int delay,
                           int ease);
void ObjSetCenterPos(int object, int side, int x, int y, int duration, int delay, int ease);
void ObjSetCenterPosRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                          int ease);
void ObjSetCenterPosX(int object, int side, int x, int duration, int delay, int ease);
void ObjSetCenterPosXRange(int object1, int object2, int side, int x, int duration, int delay,
                           int ease);
void ObjSetCenterPosY(int object, int side, int y, int duration, int delay, int ease);
void ObjSetCenterPosYRange(int object1, int object2, int side, int y, int duration, int delay,
                           int ease);

// Only image objects with a GAN loaded.
void ObjSetGanPat(int object, int side, int set, int pattern);
void ObjSetGanPatRange(int object1, int object2, int side, int set, int pattern);

void ObjSetScale(int object, int side, int x, int y, int duration, int delay, int ease);
void ObjSetScaleRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                      int ease);
void ObjGetScale(int object, int side, int* x, int* y);
void ObjSetScaleX(int object, int side, int x, int duration, int delay, int ease);
void ObjSetScaleXRange(int object1, int object2, int side, int x, int duration, int delay,
                       int ease);
void ObjGetScaleX(int object, int side, int* x);
void ObjSetScaleY(int object, int side, int y, int duration, int delay, int ease);
void ObjSetScaleYRange(int object1, int object2, int side, int y, int duration, int delay,
                       int ease);
void ObjGetScaleY(int object, int side, int* y);
void ObjSetRotate(int object, int side, int rotate, int duration, int delay, int ease);
void ObjSetRotateRange(int object1, int object2, int side, int rotate, int duration, int delay,
                       int ease);

void ObjSetPal(int object, int side, int r, int g, int b, int duration, int delay, int ease);
void ObjSetPalRange(int object1, int object2, int side, int r, int g, int b, int duration,
                    int delay, int ease);
void ObjGetPal(int object, int side, int* r, int* g, int* b);
void ObjSetPalR(int object, int side, int r, int duration, int delay, int ease);
void ObjSetPalRRange(int object1, int object2, int side, int r, int duration, int delay, int ease);
void ObjSetPalG(int object, int side, int g, int duration, int delay, int ease);
void ObjSetPalGRange(int object1, int object2, int side, int g, int duration, int delay, int ease);
void ObjSetPalB(int object, int side, int b, int duration, int delay, int ease);
void ObjSetPalBRange(int object1, int object2, int side, int b, int duration, int delay, int ease);
void ObjSetCol(int object, int side, int r, int g, int b, int rate, int duration, int delay,
               int ease);
void ObjSetColRange(int object1, int object2, int side, int r, int g, int b, int rate, int duration,
                    int delay, int ease);
void ObjGetCol(int object, int side, int* r, int* g, int* b, int* rate);
void ObjSetColR(int object, int side, int r, int duration, int delay, int ease);
void ObjSetColRRange(int object1, int object2, int side, int r, int duration, int delay, int ease);
void ObjSetColG(int object, int side, int g, int duration, int delay, int ease);
void ObjSetColGRange(int object1, int object2, int side, int g, int duration, int delay, int ease);
void ObjSetColB(int object, int side, int b, int duration, int delay, int ease);
void ObjSetColBRange(int object1, int object2, int side, int b, int duration, int delay, int ease);
void ObjSetColRate(int object, int side, int rate, int duration, int delay, int ease);
void ObjSetColRateRange(int object1, int object2, int side, int rate, int duration, int delay,
                        int ease);

void ObjSetTr(int object, int side, int alpha, int duration, int delay, int ease);
void ObjSetTrRange(int object1, int object2, int side, int alpha, int duration, int delay,
                   int ease);
void ObjSetMono(int object, int side, int grey, int duration, int delay, int ease);
void ObjSetMonoRange(int object1, int object2, int side, int grey, int duration, int delay,
                     int ease);
void ObjSetReverse(int object, int side, int reverse, int duration, int delay, int ease);
void ObjSetReverseRange(int object1, int object2, int side, int reverse, int duration, int delay,
                        int ease);
void ObjSetBright(int object, int side, int bright, int duration, int delay, int ease);
void ObjSetBrightRange(int object1, int object2, int side, int bright, int duration, int delay,
                       int ease);
void ObjSetRepTr(int object, int side, int slot, int alpha, int duration, int delay, int ease);
void ObjSetRepTrRange(int object1, int object2, int side, int slot, int alpha, int duration,
                      int delay, int ease);
void ObjFillRepTr(int object, int side, int alpha);
void ObjFillRepTrRange(int object1, int object2, int side, int alpha);

// Disp 0 or 1; a change arms the show/hide effect with its values, or switches it off when
// instant is -1 or neither a duration nor a delay is given.
void ObjSetDisp(int object, int side, int disp, int instant, int duration, int delay, int fade,
                int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
                int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                int circleTurns);
void ObjSetDispRange(int object1, int object2, int side, int disp, int instant, int duration,
                     int delay, int fade, int slideMode, int slideX, int slideY, int spinEasing,
                     int spinTurns, int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY,
                     int circleMode, int circleRadius, int circleTurns);
void ObjSetDispMod(int object, int side, int dispMod);
void ObjSetDispModRange(int object1, int object2, int side, int dispMod);
void ObjSetQView(int object, int side, int qView);
void ObjSetQViewRange(int object1, int object2, int side, int qView);
// The clip rectangle; all four -1 is the whole screen.
void ObjSetDispArea(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease);
void ObjSetDispAreaRange(int object1, int object2, int side, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease);
void ObjSetDispRect(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease);
void ObjSetDispRectRange(int object1, int object2, int side, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease);
void ObjSetOrder(int object, int side, int order);
void ObjSetOrderRange(int object1, int object2, int side, int order);
void ObjSetLayer(int object, int side, int layer);
void ObjSetLayerRange(int object1, int object2, int side, int layer);
void ObjSetDepth(int object, int side, int depth);
void ObjSetDepthRange(int object1, int object2, int side, int depth);

// The filter rectangle with its corners ordered; the getter gives -1 in all four for a bad
// object.
void ObjSetFilterRect(int object, int side, int x1, int y1, int x2, int y2);
void ObjSetFilterRectRange(int object1, int object2, int side, int x1, int y1, int x2, int y2);
void ObjGetFilterRect(int object, int side, int* x1, int* y1, int* x2, int* y2);
// Whether a filter takes the player's window-background colour (0 or 1).
void ObjSetFilterLink(int object, int side, int link);
void ObjSetFilterLinkRange(int object1, int object2, int side, int link);

// A copy of the text becomes the object's text, laid out anew.
void ObjSetText(int object, int side, const char* text);
void ObjSetTextRange(int object1, int object2, int side, const char* text);
// A copy of the object's text under "objmojiget" into out (the caller frees it); 0 when none.
int ObjGetText(int object, int side, MemBlock* out);
// Size 4..64, colour 0..255 (else 0), shadow colour -1..255, shadow mode -1..2 (else 0).
void ObjSetTextStyle(int object, int side, int size, int xSpace, int ySpace, int lineChars,
                     int color, int shadowColor, int shadowMode);
void ObjSetTextStyleRange(int object1, int object2, int side, int size, int xSpace, int ySpace,
                          int lineChars, int color, int shadowColor, int shadowMode);
// Size, XSpace, YSpace, LineChars, Color, ShadowColor, ShadowMode; 0 in all for a bad object.
void ObjGetTextStyle(int object, int side, int* out7);

// The weather words; none checks the type or rebuilds the particles except the restart.
void ObjSetWeatherType(int object, int side, int type);
void ObjSetWeatherTypeRange(int object1, int object2, int side, int type);
void ObjSetWeatherDispCnt(int object, int side, int count);
void ObjSetWeatherDispCntRange(int object1, int object2, int side, int count);
void ObjSetWeatherPat(int object, int side, int mode, int first, int last, int interval);
void ObjSetWeatherPatRange(int object1, int object2, int side, int mode, int first, int last,
                           int interval);
void ObjSetWeatherArea(int object, int side, int x1, int y1, int x2, int y2);
void ObjSetWeatherAreaRange(int object1, int object2, int side, int x1, int y1, int x2, int y2);
void ObjSetWeatherMove(int object, int side, int time, int swayPeriod, int swayDivisor);
void ObjSetWeatherMoveRange(int object1, int object2, int side, int time, int swayPeriod,
                            int swayDivisor);
void ObjSetWeatherTr(int object, int side, int alphaA, int alphaB, int transition, int wait,
                     int waitMode);
void ObjSetWeatherTrRange(int object1, int object2, int side, int alphaA, int alphaB,
                          int transition, int wait, int waitMode);
void ObjSetWeatherWords17(int object, int side, int w17, int w18, int w19);
void ObjSetWeatherWords17Range(int object1, int object2, int side, int w17, int w18, int w19);
void ObjSetWeatherWords25(int object, int side, int w25, int w26);
void ObjSetWeatherWords25Range(int object1, int object2, int side, int w25, int w26);
void ObjSetWeatherWords27(int object, int side, int w27, int w28);
void ObjSetWeatherWords27Range(int object1, int object2, int side, int w27, int w28);
void ObjSetWeatherWord29(int object, int side, int w29);
void ObjSetWeatherWord29Range(int object1, int object2, int side, int w29);
// A weather object's particles rebuilt from its parameters; other types are left alone.
void ObjRestartWeather(int object, int side);
void ObjRestartWeatherRange(int object1, int object2, int side);

void ObjSetNumber(int object, int side, int value);
void ObjSetNumberRange(int object1, int object2, int side, int value);
void ObjSetNumberStyle(int object, int side, int width, int zeroPad, int signMode, int signAdjacent,
                       int spacing);
void ObjSetNumberStyleRange(int object1, int object2, int side, int width, int zeroPad,
                            int signMode, int signAdjacent, int spacing);
// Width, zero padding, sign mode, sign adjacency and spacing; 0 in all for a bad object.
void ObjGetNumberStyle(int object, int side, int* out5);

// Act 0..255, SE -1..255 and GpNo 0..9, else nothing changes; the range form numbers its buttons
// upward from btnNo.
void ObjSetButton(int object, int side, int act, int se, int gpNo, int btnNo);
void ObjSetButtonRange(int object1, int object2, int side, int act, int se, int gpNo, int btnNo);
void ObjResetButton(int object, int side);
void ObjResetButtonRange(int object1, int object2, int side);
// Act, SE, GpNo, BtnNo; -1 in all four for a bad object.
void ObjGetButton(int object, int side, int* act, int* se, int* gpNo, int* btnNo);
void ObjSetButtonAct(int object, int side, int act);
void ObjSetButtonActRange(int object1, int object2, int side, int act);
void ObjSetButtonState(int object, int side, int state);
void ObjSetButtonStateRange(int object1, int object2, int side, int state);
void ObjSetButtonHold(int object, int side, int hold);
void ObjSetButtonHoldRange(int object1, int object2, int side, int hold);

}  // namespace sf
