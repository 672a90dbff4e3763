// What the interpreter waits for on objects: animations and events.
#pragma once

namespace sf {

// The animation waits: 1 when no one shot plays any more on the object (-1 all objects; side -1
// the front, then the back once the front is idle), respectively on the parent's child (-1 all).
int StepObjAnmWait(int side, int object);
int StepObjChildAnmWait(int parent, int side, int child);
// The event waits: 1 when the wait ends, with the value for the result register (1 ended by
// the skip key when the key flag is set, 0 when the objects stopped). Objects obj1 and obj2 both
// -1 (children c1 and c2 both -1) mean all; side -1 asks both sides.
int StepObjEveWait(int obj1, int obj2, int side, int code, int sub, int key, int* result);
int StepObjChildEveWait(int parent, int side, int child1, int child2, int code, int sub, int key,
                        int* result);

// Whether an object refuses a save point: 0 none, 1 a child object, 2 a save thumbnail.
int CheckObjChildOrThumb();

// 1 when an object that hides with the windows (the space key) is shown or runs its show or hide
// effect.
int IsObjSpaceKeyShown();

// After a load: the restored records repaired, then every object of both sides re-created
// from its record.
void ReloadAllObjFiles();
// The objects set aside at an EX call's start, and brought back by its end.
void SaveObjSnapshot();
void RestoreObjSnapshot();

}  // namespace sf
