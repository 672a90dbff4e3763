// The media player's output channels: mp3 streams and movies, numbered as the sound output
// channels (0, 1 music, 2, 3 voices, 32-63 the scenario's and automatic channels, 63 the movie).
// Not built yet: no stream channel plays until movie playback lands, so every channel answers
// "not playing" and the operations do nothing.
#pragma once

namespace sf {

// Starts fileName on the channel (-1 the first free of 32-63) with playCount passes (0 endless),
// layer 5 fading up from fadeFromVolume over fadeInMs, between the stream positions in seconds
// (-1.0 none). The channel used, or -1.
int PlayDshowChannel(int channel, const char* fileName, int playCount, int fadeInMs,
                     int fadeFromVolume, double startSec, double loopStartSec, double endSec);
// fadeMs 0 stops at once; otherwise fades layer 5 to 0 and stops at the end.
void StopDshowChannel(int channel, int fadeMs);
// Stops the channel at once.
void StopDshowChannelNow(int channel);
// The position in seconds of a playing channel, else 0.
double GetDshowChannelPos(int channel);
void SetDshowChannelPlayCount(int channel, int count);
// In use and not finished.
int IsDshowChannelPlaying(int channel);
// In use, not finished, and a fade runs.
int IsDshowChannelFading(int channel);
// Sets a volume layer (clamped to 0..255) and applies the channel's volume.
void SetDshowChannelLayer(int channel, int layer, int value);
// Under FadeLock: fades the layer from its value (or fromVolume >= 0) to toVolume over |ms|.
void StartDshowChannelFade(int channel, int layer, int fromVolume, int toVolume, int durationMs);

}  // namespace sf
