// The frame step's work on the message windows, for tests that drive scenes without the main
// loop: a scene's text waits while a window opens, closes or clears its page, and the frame step
// is what opens, closes and clears them.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

namespace test {

// The windows' frame work of one frame with every open and close animation run to its end:
// pending page clears, the open and close requests, the MESSWIND_ANM wait until it leaves.
void FinishMsgWinOpenClose();

// Runs the scene as the main loop would: whenever the run leaves for a window's animation, the
// frame's window work runs and the scene goes on (a few frames at most, so a window that never
// opens fails the test rather than hanging it).
void RunScriptOpeningWindows(InterpContext& ctx, SceneRecord& rec);

}  // namespace test
}  // namespace sf
