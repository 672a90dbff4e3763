// The object management modules: 1:60 acts on both sides of objects, 1:61 and 1:62 on the front
// and the back side (clears, parameter resets, copies, the keep mode, the WaipCopy and SaveChild
// flags and the file-name getters); 1:63 and 1:64 take the same opcodes and do nothing. 2:61 and
// 2:62 clear, reset and copy the children of a parent.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

void ExecObjMgmtCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecObjChildMgmtCmd(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
