#include "support/msg_win_frames.h"

#include "interpreter/flow/run_script.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf::test {

void FinishMsgWinOpenClose() {
  CommitPendingPageClears(0);
  StepMsgWinOpenClose();
  if (MsgWinAnmFromFrameStep() != 0) {
    // The skip key finishes every animation in one step, as a player holding it would.
    const auto skipKeyHeld = MsgWinEngine.skipKeyHeld;
    MsgWinEngine.skipKeyHeld = [] { return 1; };
    StepMsgWinAnimState();
    MsgWinEngine.skipKeyHeld = skipKeyHeld;
  }
  CommitPendingPageClears(1);
}

void RunScriptOpeningWindows(InterpContext& ctx, SceneRecord& rec) {
  constexpr int kMaxFrames = 8;
  // Every run starts from the exit code the caller left, so a run that sets none shows it.
  const int exitCode = Gvyk_event_loop_out_mod;
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    Gvyk_event_loop_out_mod = exitCode;
    RunScript(ctx, rec);
    if (Gvyk_event_loop_out_mod != kExitMsgWinAnimating) return;
    FinishMsgWinOpenClose();
    // Nothing the frame step could open or clear: the scene waits on.
    if (IsMsgWinAnimating() != 0) return;
  }
}

}  // namespace sf::test
