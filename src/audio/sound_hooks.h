// What the sound code asks of the layers above it. Every member has a neutral answer until
// start-up installs the engine's own (InstallEngineHooks of the shell); a test may replace one.
#pragma once

namespace sf {

struct SoundHooks {
  // 1 while the interpreter skips this frame: voices are not started.
  int (*skipThisFrame)();
  // The live state of system command n (0 off, 1 usable, 2 grey).
  int (*sysComState)(int n);
  // 1 while the debugger's screen capture runs in debug mode: system sound effects are then read
  // from their files, so the capture's timing does not depend on what was preloaded.
  int (*debugCaptureRunning)();
};
extern SoundHooks SoundEngine;

// Puts every hook back to its neutral answer.
void ResetSoundHooks();

}  // namespace sf
