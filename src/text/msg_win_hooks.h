// What the message windows ask of the layers above them: the skip mode, the special call, the
// player's put-away windows, the full-screen backlog and the printer's and interpreter's marks a
// page clear resets. Every member has a neutral answer until start-up installs the engine's own
// (InstallEngineHooks of the shell); a test may replace one.
#pragma once

namespace sf {

struct MsgWinHooks {
  // Text is being skipped: glyphs are drawn without their shadow.
  int (*textSkip)();
  // A special call runs: no page goes to the backlog.
  int (*specialCallActive)();
  // The player has put the windows away (MESSWIND_ERASE), or the full-screen backlog shows.
  int (*windowsPutAway)();
  int (*fullScreenBacklogShown)();
  // A page clear drops the skip key's latch and the printer's last speaker name.
  void (*clearSkipKeyLatch)();
  void (*clearLastSpeakerName)();
  // The layer quake's offset of target 0 or 1 (the windows' two drawing origins) on a side this
  // frame.
  void (*layerQuakeOffsets)(int side, int target, int* x, int* y);
};
extern MsgWinHooks MsgWinEngine;

// Puts every hook back to its neutral answer.
void ResetMsgWinHooks();

}  // namespace sf
