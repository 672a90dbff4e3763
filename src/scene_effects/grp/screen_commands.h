// Command module 1:30, the screen commands: the graphics stack and the screen update mode under
// the scenario's control, bank sizes and pixels, redraw requests, captures and save thumbnails
// into banks (which refuse save points until the stack is initialised) and the screen zoom.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The handler of module 1:30 in the dispatch table.
void ExecScreenCommand(InterpContext& ctx, SceneRecord& rec, int side);

// 1 while the screen commands hide the message windows for the display commands of this frame.
int ScreenWindowHideFlag();
// 1 while a capture or a save thumbnail drawn into a bank refuses save points (until the graphics
// stack is initialised); a background shown again then still counts as a change.
int ScreenSavePointBlocked();
// The frame step lifts the window hiding before every interpreter step: it serves one frame.
void ClearScreenWindowHideFlag();
// The game reset: no window hiding, no save-point block.
void ScreenCommandsReset();

}  // namespace sf
