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
  // The movie method the player chose (the registry's MoviePlayType): 0, 1 or 2.
  int (*moviePlayType)();
  // The two questions asked when the last movie did not end (inside the modal frame): the
  // failed-movie dialog, 1 for "do not play", 0 for "change the method"; then the movie-method
  // dialog in its asking mode, 1 when cancelled, 0 once a method is confirmed.
  int (*movieFailedDlgShow)();
  int (*movieMethodDlgShow)(int askMode);
  // Where the game picture sits in the client area: left, top, width, height.
  void (*pictureRect)(int* x, int* y, int* width, int* height);
};
extern SoundHooks SoundEngine;

// Puts every hook back to its neutral answer.
void ResetSoundHooks();

}  // namespace sf
