// The media player: mp3 music and movies (asf/wmv, mpeg and avi), decoded with ffmpeg's libraries.
// A player opens one file and plays it from a position; its sound is decoded ahead into a
// bounded queue that the sound mixer plays as one more source, and its clock is the sound it has
// played (or the millisecond counter while no sound device plays it). The latest video frame due
// by that clock is converted to the engine's pixel format on request.
//
// With the SDL back end each running player decodes on a thread of its own; headless, nothing
// decodes ahead: the sound is decoded when the mix asks for it, so captures are exact.
//
// Media files are outside input: only the four demuxers are tried, a picture larger than
// kMaxMediaVideoSide on a side or a file without a decodable stream is refused at open, and an
// error while playing becomes the abort event.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/present.h"

namespace sf::platform {

// A player's handle: 1..kMaxMediaPlayers; 0 is none.
using MediaPlayer = int;
inline constexpr int kMaxMediaPlayers = 64;
inline constexpr int kMaxMediaVideoSide = 4096;

enum class MediaEvent { kNone, kComplete, kAbort };

// Opens a game path (resolved as files.h does); 0 when the file is missing, not one of the four
// formats, has no decodable stream, has too large a picture, or 64 players are open.
MediaPlayer MediaOpen(std::string_view path);
// Stops and frees the player; an unknown handle does nothing.
void MediaClose(MediaPlayer player);
// Closes every player (the sound device's close and the tests' reset).
void MediaCloseAll();

// The file's duration in seconds (0 when the file does not say).
double MediaDuration(MediaPlayer player);
bool MediaHasVideo(MediaPlayer player);
bool MediaHasAudio(MediaPlayer player);

// Moves to sec (clamped to 0..duration), dropping the events not yet taken; a running player
// plays on from there. False for an unknown player or a file that cannot seek.
bool MediaSeek(MediaPlayer player, double sec);
// Plays from the position; false for an unknown player.
bool MediaRun(MediaPlayer player);
// Stops where the position stands.
void MediaStop(MediaPlayer player);
bool MediaIsRunning(MediaPlayer player);
// The position in seconds; -1 for an unknown player.
double MediaPosition(MediaPlayer player);
// The oldest event not yet taken: kComplete once when a running player reaches the end (it then
// stands at the end, still running, until it seeks or stops), kAbort when a read or decode error
// stopped it.
MediaEvent MediaPollEvent(MediaPlayer player);
// kAudioVolumeSilent..0 hundredths of a decibel; values outside are clamped.
void MediaSetVolume(MediaPlayer player, int hundredthsDb);

// The rectangle of the presented picture that the video is drawn into; empty for none.
void MediaSetVideoRect(MediaPlayer player, const Rect& rect);
Rect MediaVideoRect(MediaPlayer player);
// The time in ms on the millisecond counter until the next video frame is due, for the frame
// pacing; -1 when no running player shows video.
int MediaNextVideoFrameMs();

// A frame of pixels to write: 4 bytes per pixel, blue, green, red, unused.
struct MutableFrameView {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};
// Converts the latest video frame due by the player's clock to the size of `into` and writes it
// there. False (nothing written) for a player without video or before its first frame.
bool MediaTakeVideoFrame(MediaPlayer player, const MutableFrameView& into);
// Draws the latest frame of every running player with a video rectangle into that rectangle of
// the picture (cut to it).
void DrawMediaVideo(const MutableFrameView& picture);
// Whether some running player has video and a video rectangle (DrawMediaVideo would draw).
bool MediaVideoShown();

}  // namespace sf::platform
