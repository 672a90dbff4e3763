// Button objects: any object, or any child of a parent object, whose ObjButton Act names an
// action acts as a button of its group (0..9). The ten groups record which button the mouse is
// over, which one is held and which one was decided, with each mouse button; the button-object
// choice steps them once per frame, and the object update gives each button the look of its
// state from those records.
#pragma once

namespace sf {

// System initialisation: no current group, every pair and cancel sound -1, every flag 0.
void InitBtnObjGroups();
// Every pair -1 and every flag 0 of all groups, of one group (outside 0..9 ignored) or of the
// current one when one is selected. The current index and the cancel sounds stay.
void ResetBtnObjGroups();
void ResetBtnObjGroup(int group);
void ResetCurBtnObjGroup();

// The BtnNo of the front object (child < 0) or of a child of the front parent; -1 when none.
int GetObjBtnNo(int object, int child);
// The button numbers of the current group's left-pushed and left-decided pairs, and its flag;
// -1 without a current group.
int GetBtnObjPushNo();
int GetBtnObjDecideNo();
int GetBtnObjGroupFlag();

// The button-object choice of group 0..9 for this frame: the hit test of its buttons and their
// children, the left and right buttons and the cancel key, each with its button's sounds. Gives
// a choice input result (0 nothing, 1/101 decided, 2 cancelled, 3 moved, 4/104 press held,
// 5/105 released off, 6/106 press began); a decision or cancel is taken only when allowed.
int BtnObjSelInput(int group, int decisionAllowed, int cancelAllowed);

}  // namespace sf
