// The scenario's 16 PCM channels (output buffers 32-47), each with its request, and the 8
// automatic channels (48-55), taken as they come free and kept by no request.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kPcmAutoChannelCount = 8;
constexpr int kPcmNameBytes = 36;

// What the debugger shows of a channel: the sound it last started and the one before.
struct PcmChannelHistory {
  char name[kPcmNameBytes];
  int32_t playCount;
  char previousName[kPcmNameBytes];
  int32_t previousPlayCount;
};
extern PcmChannelHistory PcmNumberedHistory[16];
extern PcmChannelHistory PcmAutoHistory[kPcmAutoChannelCount];

// "ＰＣＭファイルエラー" boxes shown this run (debug mode); at most five are.
extern int PcmFileErrorBoxCount;

// Plays name on channel 0..15, or -1 for an automatic channel: an in-memory PCM buffer of that
// name first, else the sound file. playCount 0 loops. A missing file or a switched-off kind still
// registers the numbered channel's request, so a replay can find it.
void PlayPcm(const char* name, int channel, int playCount, int fadeIn, int callerTag);
// Channel 0..15 fades out over ms (0 at once) and its request is cleared; -1 the automatic
// channels, -2 the 16 numbered ones, -3 both.
void StopPcm(int ms, int channel);
// A channel outside 0..15 answers 0 and changes nothing.
int IsPcmPlaying(int channel);
int IsPcmFading(int channel);
void SetPcmLoop(int channel, int count);
void SetPcmVolume(int channel, int volume, int ms);
// The player's switch of the channel's volume group (music, voice not text-only, PCM, system
// sound effects); a channel outside 0..15 follows the PCM switch.
int IsPcmChannelSwitchOn(int channel);
// Whether PCMPLAYWAIT and PCMFADEWAIT go on (the interpreter pops when they do not).
int StepPcmPlayWait(int channel);
int StepPcmFadeWait(int channel);
// After a load: each numbered channel whose request still loops plays again from its start.
void ReplayLoopingPcm();

}  // namespace sf
