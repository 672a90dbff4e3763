#include "objects/btn_objects.h"

#include "audio/system_se.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "objects/obj_records.h"
#include "objects/obj_sort.h"

namespace sf {

namespace {

// The choice input results this side gives (the interpreter's SelInputResult values).
enum : int {
  kNothing = 0,
  kDecided = 1,
  kCancelled = 2,
  kMoved = 3,
  kPressHeld = 4,
  kReleasedOff = 5,
  kPressed = 6,
  kRightOffset = 100,  // the right button's codes are the left's plus 100
};

// The three sounds of a button's set.
enum : int { kSeHit = 0, kSePush = 1, kSeDecide = 2 };

constexpr BtnObjPair kNoPair{-1, -1};

bool SamePair(const BtnObjPair& a, const BtnObjPair& b) {
  return a.object == b.object && a.child == b.child;
}

void ClearGroupPairs(BtnObjGroupEntry& group) {
  group.hit = group.pushed = group.decided = group.pushedRight = group.decidedRight = kNoPair;
  group.flag = 0;
}

BtnObjGroupEntry* CurrentGroup() {
  const int current = LiveBtnObjGroup.current;
  if (current < 0 || current >= kBtnObjGroupCount) return nullptr;
  return &LiveBtnObjGroup.groups[current];
}

// What the hit test reads of a front object or child.
struct ButtonView {
  const ObjectRecord* record;
  const int32_t* hitRect;
  int shown;
};

bool ViewOf(const BtnObjPair& pair, ButtonView* view) {
  const ObjectRecord* record = GetObjRecord(pair.object, 0);
  if (!record) return false;
  const ObjectWork& work = *ReadObjWork(pair.object, 0);
  if (pair.child < 0) {
    *view = {record, work.hitRect, work.disp.show};
    return true;
  }
  ObjChildRecord* children = ObjChildren(work.children);
  if (!children || pair.child >= work.children.count) return false;
  const ObjChildRecord& c = children[pair.child];
  *view = {&c.record, c.hitRect, c.disp.show};
  return true;
}

// An inclusive rectangle; one with x2 < x1 or y2 < y1 holds nothing.
bool Holds(const int32_t* rect, int x, int y) {
  return x >= rect[0] && x <= rect[2] && y >= rect[1] && y <= rect[3];
}

bool IsGroupButtonAt(const BtnObjPair& pair, int group, int x, int y) {
  ButtonView v;
  if (!ViewOf(pair, &v) || v.record->type == kObjNone) return false;
  const ObjButton& b = v.record->button;
  return b.act >= 0 && b.act < kBtnObjCount && b.gpNo == group && v.shown != 0 &&
         Holds(v.hitRect, x, y);
}

// 1 when button a is drawn after (over) button b: objects by the display sort of the front
// side, a parent's children over the parent and among themselves by the children's sort.
bool DrawnOver(const BtnObjPair& a, const BtnObjPair& b) {
  if (a.object != b.object) return CompareObjDispSort(0, a.object, b.object) != 0;
  if (a.child < 0) return false;
  if (b.child < 0) return true;
  return CompareObjChildDispSort(ReadObjWork(a.object, 0)->children,
                                 Gameexe.tables.objectSettings[a.object], a.child, b.child) != 0;
}

// The topmost button of the group under (x, y).
BtnObjPair TopmostButtonAt(int group, int x, int y) {
  BtnObjPair top = kNoPair;
  const auto consider = [&](const BtnObjPair& pair) {
    if (!IsGroupButtonAt(pair, group, x, y)) return;
    if (top.object < 0 || DrawnOver(pair, top)) top = pair;
  };
  for (int i = 0; i < ObjCount(); ++i) {
    consider({i, -1});
    const ObjChildTable& table = ReadObjWork(i, 0)->children;
    if (!ObjChildren(table)) continue;
    for (int c = 0; c < table.count; ++c) consider({i, c});
  }
  return top;
}

// Plays sound `which` of the button's set; a set outside the table or a sound of -1 plays
// nothing.
void PlayButtonSe(const BtnObjPair& pair, int which) {
  ButtonView v;
  if (!ViewOf(pair, &v)) return;
  const int set = v.record->button.se;
  if (set < 0 || set >= kBtnObjCount) return;
  const int sound = Gameexe.init.btnObjSe[set].sound[which];
  if (sound != -1) PlaySystemSe(sound);
}

// One mouse button's press, hold and release over the hit button: the pressed pair begins on a
// button, a release on it decides when allowed, a release elsewhere only ends the press.
int StepMouseButton(const KeyStateRecord& key, const BtnObjPair& hit, BtnObjPair& pushed,
                    BtnObjPair& decided, int decisionAllowed) {
  if (key.pressedEdge != 0 && hit.object >= 0) {
    pushed = hit;
    PlayButtonSe(hit, kSePush);
    return kPressed;
  }
  if (key.releasedEdge != 0 && pushed.object >= 0) {
    const BtnObjPair was = pushed;
    pushed = kNoPair;
    if (decisionAllowed == 0 || !SamePair(hit, was)) return kReleasedOff;
    decided = was;
    PlayButtonSe(was, kSeDecide);
    return kDecided;
  }
  return kNothing;
}

}  // namespace

void InitBtnObjGroups() {
  BtnObjGroup& groups = LiveBtnObjGroup;
  groups.current = -1;
  for (BtnObjGroupEntry& group : groups.groups) {
    group.cancelSe = -1;
    ClearGroupPairs(group);
  }
}

void ResetBtnObjGroups() {
  for (BtnObjGroupEntry& group : LiveBtnObjGroup.groups) ClearGroupPairs(group);
}

void ResetBtnObjGroup(int group) {
  if (group < 0 || group >= kBtnObjGroupCount) return;
  ClearGroupPairs(LiveBtnObjGroup.groups[group]);
}

void ResetCurBtnObjGroup() {
  if (BtnObjGroupEntry* group = CurrentGroup()) ClearGroupPairs(*group);
}

int GetObjBtnNo(int object, int child) {
  const ObjectRecord* record = GetObjRecord(object, 0);
  if (!record) return -1;
  if (child < 0) return record->button.btnNo;
  const ObjChildTable& table = ReadObjWork(object, 0)->children;
  ObjChildRecord* children = ObjChildren(table);
  if (!children || child >= table.count) return -1;
  return children[child].record.button.btnNo;
}

int GetBtnObjPushNo() {
  const BtnObjGroupEntry* group = CurrentGroup();
  return group ? GetObjBtnNo(group->pushed.object, group->pushed.child) : -1;
}

int GetBtnObjDecideNo() {
  const BtnObjGroupEntry* group = CurrentGroup();
  return group ? GetObjBtnNo(group->decided.object, group->decided.child) : -1;
}

int GetBtnObjGroupFlag() {
  const BtnObjGroupEntry* group = CurrentGroup();
  return group ? group->flag : -1;
}

int BtnObjSelInput(int groupIndex, int decisionAllowed, int cancelAllowed) {
  if (groupIndex < 0 || groupIndex >= kBtnObjGroupCount) return kNothing;
  BtnObjGroupEntry& group = LiveBtnObjGroup.groups[groupIndex];
  const KeyStateRecord& left = KeyState[kKeyDecide];
  const KeyStateRecord& right = KeyState[kKeyRightButton];
  const int x = Input.gameMouseX, y = Input.gameMouseY;

  // While a press is held only the pressed button can be hit.
  const BtnObjPair previous = group.hit;
  if (left.held != 0 && group.pushed.object >= 0) {
    group.hit = IsGroupButtonAt(group.pushed, groupIndex, x, y) ? group.pushed : kNoPair;
  } else if (right.held != 0 && group.pushedRight.object >= 0) {
    group.hit = IsGroupButtonAt(group.pushedRight, groupIndex, x, y) ? group.pushedRight : kNoPair;
  } else {
    group.hit = TopmostButtonAt(groupIndex, x, y);
  }
  const BtnObjPair hit = group.hit;

  int result = StepMouseButton(left, hit, group.pushed, group.decided, decisionAllowed);
  if (result == kNothing) {
    result = StepMouseButton(right, hit, group.pushedRight, group.decidedRight, decisionAllowed);
    if (result != kNothing) result += kRightOffset;
  }
  if (result == kNothing && KeyState[kKeyCancel].pressedEdge != 0 && cancelAllowed != 0 &&
      decisionAllowed != 0) {
    if (group.cancelSe != -1) PlaySystemSe(group.cancelSe);
    ClearGroupPairs(group);
    // The mark lets a scenario that polls the decide queries outside a choice see the cancel.
    group.flag = 1;
    return kCancelled;
  }
  if (result == kNothing && hit.object >= 0 && !SamePair(hit, previous)) {
    PlayButtonSe(hit, kSeHit);
    result = kMoved;
  }
  if (left.held == 0) group.pushed = kNoPair;
  if (right.held == 0) group.pushedRight = kNoPair;
  if (result == kNothing || result == kMoved) {
    if (group.pushed.object >= 0) {
      result = kPressHeld;
    } else if (group.pushedRight.object >= 0) {
      result = kPressHeld + kRightOffset;
    }
  }
  return result;
}

}  // namespace sf
