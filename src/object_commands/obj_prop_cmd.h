// The object property modules 1:80 to 1:94 and the child-object property modules 2:80 to 2:94.
// The opcode is 1000 x variant + channel; the module names the side and the form (81/82 one
// object, 84/85 get or every object, 87/88 add, 90/91 range, 93/94 add range; 80, 83, 86, 89 and
// 92 nothing); variants 1 and 2 set (or get, or add), 3 checks whether the objects are busy with
// the channel's motion or effect, 4 and 5 wait for them (5 also ends on the decide key) and 6
// finishes them. Each channel is a row of data (values, slot, busy code, forms, its members), so
// that the signatures of every form come from one rule.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

void ExecObjPropCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecObjChildPropCmd(InterpContext& ctx, SceneRecord& rec, int side);

// The handlers of ten channels each, by the first channel of their group (60 to 68, 70 to 79, the
// queries 100 to 109, and the effect channels 200 to 222, which start, limit, test, wait for and
// finish the object's repeating effects).
void ExecObjPropCmd0(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd10(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd20(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd30(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd40(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd50(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd60(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd70(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd100(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd200(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd210(int variant, int ch, int side, SceneRecord& rec);
void ExecObjPropCmd220(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd0(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd10(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd20(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd30(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd40(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd50(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd60(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd70(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd100(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd200(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd210(int variant, int ch, int side, SceneRecord& rec);
void ExecObjChildPropCmd220(int variant, int ch, int side, SceneRecord& rec);

// Disp (channel 4) with its show/hide effect, read by overload: 0 the flag alone, 1 a preset of
// "#OBJDISP.", 2 five effect values, 3 all fourteen; from 4 nothing.
void ExecObjSetDispCmd(int side, SceneRecord& rec);
void ExecObjSetDispRangeCmd(int side, SceneRecord& rec);
void ExecObjChildSetDispCmd(int side, SceneRecord& rec);
void ExecObjChildSetDispRangeCmd(int side, SceneRecord& rec);

// The clip rectangle a clip-rectangle form sets: DispArea in screen coordinates (none: all four
// -1, the whole screen) or DispRect relative to the object (none: all four -999999).
enum class ClipRectKind { kDispArea, kDispRect };

// The clip-rectangle forms: by corners, or by x, y, width and height (sizeForm). Overload 0
// none, 1 a rectangle, 2 none in time, 3 a rectangle in time; from 4 nothing.
void ExecObjSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);
void ExecObjSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);
void ExecObjGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);
void ExecObjChildSetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);
void ExecObjChildSetDispAreaRangeCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);
void ExecObjChildGetDispAreaCmd(int side, SceneRecord& rec, int sizeForm, ClipRectKind kind);

}  // namespace sf
