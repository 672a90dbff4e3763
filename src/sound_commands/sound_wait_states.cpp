/*
 * Advances the current sound or movie wait by one frame. Several steps first stop their sound when
 * SkipSoundWaits is set; then the sound code is asked whether the wait goes on, and a finished
 * wait is left through PopProcStateEx or EndWait. The voice and movie waits can also leave a
 * result in the store register for the scene. StepMovPlayReadyState differs: it starts the movie
 * stored in MovieCommand and may make a wait current.
 */
#include "sound_commands/sound_wait_states.h"

#include <mutex>

#include "audio/bgm.h"
#include "audio/koe_player.h"
#include "audio/movie.h"
#include "audio/pcm_channels.h"
#include "audio/pcm_events.h"
#include "audio/sound_requests.h"
#include "audio/sound_system.h"
#include "base/key_state.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"

namespace sf {

namespace {

bool Skipping() { return SkipSoundWaits != 0; }
bool DecideLatched() { return KeyState[kKeyDecide].releasedLatch != 0; }
bool CancelLatched() { return KeyState[kKeyCancel].releasedLatch != 0; }

}  // namespace

void StepMPlayWaitState() {
  if (StepBgmPlayWait() == 0) PopProcStateEx();
}

void StepMFadeWaitState() {
  if (Skipping()) FadeOutBgm(0);
  if (StepBgmFadeWait() == 0) PopProcStateEx();
}

void StepPcmPlayWaitState(int channel, int keyFlag) {
  if (Skipping()) StopPcm(0, channel);
  if (keyFlag != 0 && DecideLatched()) {
    // The key stops the channel, and the step below still runs in the same frame to decide whether
    // the state is popped.
    StopPcm(0, channel);
    EndWait(0, 0);  // the key press is taken by this wait
  }
  if (StepPcmPlayWait(channel) == 0) PopProcStateEx();
}

void StepPcmFadeWaitState(int channel) {
  if (Skipping()) StopPcm(0, channel);
  if (StepPcmFadeWait(channel) == 0) PopProcStateEx();
}

void StepKoePlayWaitState(int keyFlag) {
  if (Skipping()) StopKoe(1, 1);
  const bool key = DecideLatched() || CancelLatched();
  switch (StepKoePlayWait(keyFlag, key ? 1 : 0)) {
    case kKoeWaitVoiceEnded:
      LiveStateBlock.localVars.storeRegister = 0;
      EndWait(1, 0);
      return;
    case kKoeWaitKey:
      LiveStateBlock.localVars.storeRegister = 1;
      EndWait(1, 1);
      return;
    case kKoeWaitSkipped:
      // Unlike the two endings above, a skipped wait leaves the store register as it was.
      EndWait(1, 0);
      return;
    default:
      return;
  }
}

void StepPcmEventWaitState(int ev) {
  if (Skipping() && ev >= 0 && ev < kPcmEventCount) ResetPcmEventSlot(ev);
  if (StepPcmEventWait(ev) == 0) PopProcStateEx();
}

void StepMovPlayWaitState(int keyFlag) {
  if (MovieRunState.deviceId != -1 && MovieRunState.playing != 0) {
    // The wait is for the end: a looping movie plays its current pass to the end.
    MovieRunState.loop = 0;
    // The saved state is changed along with the running one, so both agree that the movie no
    // longer loops.
    SavedMovieState.loop = 0;
    if (keyFlag != 0 && (DecideLatched() || CancelLatched())) {
      // Decide wins when both keys are latched: 1 for decide, -1 for cancel alone.
      LiveStateBlock.localVars.storeRegister = DecideLatched() ? 1 : -1;
      ClearMoviePlayCheckFile();
      {
        // The inner block limits the lock to StopMovie; it is released before the wait is ended.
        const std::lock_guard<std::mutex> hold(MovieLock);
        StopMovie();
      }
      SavedMovieState = {};
      EndWait(1, 1);
    }
    return;
  }
  PopProcStateEx();
}

void StepMovPlayReadyState() {
  // The ready state is popped before anything else. Popped at the end, it would take away the play
  // wait set below.
  PopProcStateEx();
  const MovieCommandRecord& start = MovieCommand;
  PlayMovie(start.name, start.rect[0], start.rect[1], start.rect[2], start.rect[3], start.loop);
  if (start.waitMode == 1 || start.waitMode == 2) {
    RequestKeyResetFromInterpreter();
    // Wait mode 2 turns into key flag 1, mode 1 into 0; with mode 0 the scene goes on while the
    // movie plays.
    SetProcState1(start.waitMode == 2 ? 1 : 0, kProcMovPlayWait);
  }
}

}  // namespace sf
