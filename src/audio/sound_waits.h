// The sound waits of the interpreter and the stops that skipping applies. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

void StepBgmPlayWait();
void StepBgmFadeWait();
void StopBgmFade(int mode);
void StepPcmPlayWait(int channel);
void StepPcmFadeWait(int channel);
void StopPcmChannel(int channel, int fadeMs);
void StepKoePlayWait(int keyEnds);
void StopKoe(int mode, int now);
// Plays the voice of the current message line again when it has one on record (after a load).
void RestartMessageKoe();
void StepPcmEventWait(int slot);
void StopPcmEvent(int slot);

// The current line is voice only: its text is not shown.
extern unsigned char VoiceOnlyLine;

// The voice player's marks for the message key wait: a message voice or replay holds the auto
// mode until "#KOEWAIT_TIME=" ms after it ended, and the voice of a voice-only line was started.
extern int KoeHoldFlag;
extern int KoeOnlyMark;
// The voice last started, -1 none; replaying a voice number.
int CurrentKoeNumber();
void ReplayKoe(int koe);

}  // namespace sf
