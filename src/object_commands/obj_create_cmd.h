// The object creation modules: 1:71 (front) and 1:72 (back) make an object of a kind from a
// file, a save thumbnail, a filter rectangle, a text, a weather or number file or a parent with
// children, optionally with its first Disp, Pos, PatNo and ScrollRate; 2:71 and 2:72 make a child
// of a parent the same way.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The first settings a creation command may carry, with whether the overload gave them.
struct ObjCreateOptions {
  int disp = 0;
  int x = 0, y = 0;
  int patNo = 0;
  int scrollX = 0, scrollY = 0;
  bool dispGiven = false;
  bool posGiven = false;
  bool patNoGiven = false;
  bool scrollGiven = false;
};

void ExecObjCreateCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecObjChildCreateCmd(InterpContext& ctx, SceneRecord& rec, int side);

// Applies the options to a made object: with the object's InitMod set, Disp, Pos and ScrollRate
// are written whether given or not (0 for what is missing); without it only what was given.
void ApplyObjCreateOptions(int object, int side, const ObjCreateOptions& options);
// The same on a child, by the parent's InitMod.
void ApplyObjChildCreateOptions(int parent, int side, int child, const ObjCreateOptions& options);

}  // namespace sf
