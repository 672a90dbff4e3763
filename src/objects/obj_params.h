// The object parameter family: the small operations through which the commands set an object's
// scripted parameters, at once or as a timed motion. Not built yet: the members the commands
// need are stand-ins that store their values at once, without motion.
#pragma once

namespace sf {

// Puts the animation under owner control and sets PatNo (the ANM frame of an ANM object).
void ObjSetPatNo(int object, int side, int pattern);
// Pos, moved over duration ms after delay with the script's easing; duration 0 sets at once.
void ObjSetPos(int object, int side, int x, int y, int duration, int delay, int ease);
// The percent of the background scroll the object follows.
void ObjSetScrollRate(int object, int side, int x, int y);
// The filter rectangle with its corners ordered.
void ObjSetFilterRect(int object, int side, int x1, int y1, int x2, int y2);
// A copy of the text becomes the object's text, laid out anew.
void ObjSetText(int object, int side, const char* text);
// A weather object's particles rebuilt from its parameters; other types are left alone.
void ObjRestartWeather(int object, int side);

// The timed setters take the duration, delay and the script's easing last; a slot outside 0..7
// changes nothing. The adders add at once without motion.
void ObjSetPosX(int object, int side, int x, int duration, int delay, int ease);
void ObjSetPosY(int object, int side, int y, int duration, int delay, int ease);
void ObjAddPos(int object, int side, int dx, int dy);
void ObjAddPosX(int object, int side, int dx);
void ObjAddPosY(int object, int side, int dy);
void ObjSetRepPos(int object, int side, int slot, int x, int y, int duration, int delay, int ease);
void ObjSetRepPosX(int object, int side, int slot, int x, int duration, int delay, int ease);
void ObjSetRepPosY(int object, int side, int slot, int y, int duration, int delay, int ease);
void ObjAddRepPos(int object, int side, int slot, int dx, int dy);
void ObjAddRepPosX(int object, int side, int slot, int dx);
void ObjAddRepPosY(int object, int side, int slot, int dy);
void ObjSetTr(int object, int side, int alpha, int duration, int delay, int ease);
void ObjSetMono(int object, int side, int grey, int duration, int delay, int ease);
// Disp 0 or 1; a change restarts the show/hide effect with its values, or switches it off when
// instant is -1 or neither a duration nor a delay is given.
void ObjSetDisp(int object, int side, int disp, int instant, int duration, int delay, int fade,
                int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
                int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                int circleTurns);
// The clip rectangle; all four -1 is the whole screen.
void ObjSetDispArea(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease);
void ObjSetScrollRateY(int object, int side, int y);
void ObjSetOrder(int object, int side, int order);
void ObjSetQView(int object, int side, int qView);
void ObjSetHeight(int object, int side, int height, int duration, int delay, int ease);
void ObjAddHeight(int object, int side, int delta);
void ObjSetNumber(int object, int side, int value);
void ObjSetNumberStyle(int object, int side, int width, int zeroPad, int signMode, int signAdjacent,
                       int spacing);

}  // namespace sf
