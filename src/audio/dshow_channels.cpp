#include "audio/dshow_channels.h"

namespace sf {

int PlayDshowChannel(int, const char*, int, int, int, double, double, double) {
  return -1;  // Stand-in: movie playback
}
void StopDshowChannel(int, int) {}                      // Stand-in: movie playback
void StopDshowChannelNow(int) {}                        // Stand-in: movie playback
double GetDshowChannelPos(int) { return 0.0; }          // Stand-in: movie playback
void SetDshowChannelPlayCount(int, int) {}              // Stand-in: movie playback
int IsDshowChannelPlaying(int) { return 0; }            // Stand-in: movie playback
int IsDshowChannelFading(int) { return 0; }             // Stand-in: movie playback
void SetDshowChannelLayer(int, int, int) {}             // Stand-in: movie playback
void StartDshowChannelFade(int, int, int, int, int) {}  // Stand-in: movie playback

}  // namespace sf
