// Far calls and the special calls started from menus, buttons and mouse areas. Not built yet:
// FarCall is a stand-in.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// 1 from entering a special call until leaving it; special calls do not nest.
extern int SpecialCallActive;

// Who made a far call; the return must name the same type.
enum FarCallType : int {
  kFarCallScenario = 0,
  kFarCallWindowButton = 1,
  kFarCallCancel = 2,
  kFarCallSystem = 3,
  kFarCallInterrupt = 4,
  kFarCallAfterLoad = 5,
  kFarCallMouseAction = 6,
  kFarCallExAfter = 7,
  kFarCallUnknown = 8,
};

// Calls entry of scene from the current position. 1 done, 2 done without the save-point check,
// 0 failed (the scene record's stop flag is set).
int FarCall(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int savePointMode,
            int type);

// Leaves the special call: what was set aside comes back.
void LeaveSpecialCall();
// The special call stays entered after an EX call returns.
extern int SpecialCallKeepFlag;

}  // namespace sf
