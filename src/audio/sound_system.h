// The sound subsystem as the shell drives it: the sound, movie and CD back ends started when the
// main window is created and stopped at shutdown, the player's sound output format, the system
// sound buffers and the shared locks.
#pragma once

#include <semaphore>

#include "audio/ds_channels.h"
#include "audio/sound_requests.h"

namespace sf {

// Serialises the Vorbis decoder between the user-interface thread and the sound threads.
extern std::binary_semaphore VorbisLock;

// Start at window creation (the wave-out, wave-in and CD starts are in wave_out.h and
// cd_audio.h). Clears the 64 media channels, whose monitor pass the sound thread runs
// (dshow_channels.cpp).
void InitDirectShow();

// Stop at shutdown, after the sound thread ended: stops and releases every media channel.
void ReleaseDirectShow();

// The CD-audio device type the set-up settled, and the fade switch: 1 fades CD audio by the
// mixer volume.
extern int CdAudioDeviceType;
extern int CdAudioFadeSwitch;

// The two waits after a voice ends, run by the system step: the music's volume comes back, and
// the message key wait's voice hold ends. Phase 0 armed (the voice player sets it when a voice
// starts), 1 waiting since time (WaitClock), 2 done.
struct KoeEndWaitRecord {
  int volumePhase = 0;
  int volumeTime = 0;
  int keyWaitPhase = 0;
  int keyWaitTime = 0;
};
extern KoeEndWaitRecord KoeEndWaits;
// After a load: the saved movie record repaired, and the music and the PCM channels that the
// restored requests still loop started again.
void ReplaySavedSoundRequests();

}  // namespace sf
