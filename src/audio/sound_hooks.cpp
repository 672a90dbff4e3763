#include "audio/sound_hooks.h"

namespace sf {
namespace {

int NotSkipping() { return 0; }
int CommandOff(int) { return 0; }
int NoCapture() { return 0; }

}  // namespace

SoundHooks SoundEngine = {NotSkipping, CommandOff, NoCapture};

void ResetSoundHooks() { SoundEngine = {NotSkipping, CommandOff, NoCapture}; }

}  // namespace sf
