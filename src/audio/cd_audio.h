// CD-audio playback as the user-interface thread sees it.
#pragma once

#include <atomic>
#include <semaphore>

namespace sf {

// The sound fader thread writes kCdCloseRequested when a CD fade has ended and the device is to
// be closed; the frame driver closes it on the user-interface thread under CdLock.
constexpr int kCdCloseRequested = 123456;
extern std::atomic<int> CdCloseRequest;
extern std::binary_semaphore CdLock;

// Not built yet: these keep their callers correct until CD audio lands.
// True while a CD-audio device is open.
bool CdAudioIsOpen();
// Stops and closes the CD-audio device.
void CloseCdAudio();
// Per frame: restarts a looping track that has ended.
void PollCdAudio();
// One fader step of the CD fades; no CD plays yet, so nothing fades.
void StepCdFades();

}  // namespace sf
