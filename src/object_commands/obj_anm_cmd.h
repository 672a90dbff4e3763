// The object animation modules 1:73 (front) and 1:74 (back), and 2:73, 2:74 for the children of a
// parent: stop, end, rewind, test, wait for, save and restore animations; set a pattern under
// owner control; start pattern, GAN and ANM animations with the mode of the opcode's last digit.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

void ExecObjAnmCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecObjChildAnmCmd(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
