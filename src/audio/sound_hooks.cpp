#include "audio/sound_hooks.h"

#include "config/gameexe_config.h"

namespace sf {
namespace {

int NotSkipping() { return 0; }
int CommandOff(int) { return 0; }
int NoCapture() { return 0; }
int MciMethod() { return 0; }
// Until the dialogs answer, the player is taken to change the method and confirm it, so the
// movie plays.
int ChangeMethod() { return 0; }
int MethodConfirmed(int) { return 0; }
// The picture unscaled at the client's corner.
void PictureAtCorner(int* x, int* y, int* width, int* height) {
  *x = 0;
  *y = 0;
  *width = Gameexe.early.screenWidth;
  *height = Gameexe.early.screenHeight;
}

constexpr SoundHooks kNeutralHooks = {NotSkipping,  CommandOff,      NoCapture,      MciMethod,
                                      ChangeMethod, MethodConfirmed, PictureAtCorner};

}  // namespace

SoundHooks SoundEngine = kNeutralHooks;

void ResetSoundHooks() { SoundEngine = kNeutralHooks; }

}  // namespace sf
