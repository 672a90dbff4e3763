// What the interpreter waits for on objects: animations and events. Not built yet: every step
// here is a stand-in.
#pragma once

namespace sf {

void StepObjAnmWait(int object, int side);
void StepObjChildAnmWait(int object, int child, int side);
// The event waits give the value the scenario reads from the result register.
int StepObjEveWait(int w0, int w1, int w2, int w3, int w4, int w5);
int StepObjChildEveWait(int w0, int w1, int w2, int w3, int w4, int w5, int w6);

// Whether an object refuses a save point: 0 none, 1 a child object, 2 a save thumbnail.
int CheckObjChildOrThumb();

// The objects kept aside by an EX call come back; their clocks restart.
void RestoreObjSnapshot();
void RebaseObjClocks();

}  // namespace sf
