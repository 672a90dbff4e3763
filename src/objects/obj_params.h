// The object parameter family: the small operations through which the commands set an object's
// scripted parameters, at once or as a timed motion. Not built yet: the members the creation
// commands need are stand-ins that store their values at once.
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

}  // namespace sf
