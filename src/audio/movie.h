// Movie playback as the shell sees it.
#pragma once

#include <mutex>

namespace sf {

// Held while the movie is stopped or closed from the user-interface thread, so the player's own
// thread never sees it half closed.
extern std::mutex MovieLock;

// The movie device as it runs (not saved; MovieState is the saved record).
struct MovieRunStateRecord {
  int deviceId = -1;  // -1: no movie device open
  int playing = 0;
  int loop = 0;
};
extern MovieRunStateRecord MovieRunState;

// Per frame: updates the movie state from the player. Not built yet: a stand-in.
void PollMovie();

// What the movie command keeps for the frame after the screen is ready: the file (at most 35
// characters), the rectangle in game-screen coordinates, whether it loops, and the wait mode
// (1 wait, 2 wait until a key, else none).
struct MovieCommandRecord {
  char name[36];
  int rect[4];
  int loop;
  int waitMode;
};
extern MovieCommandRecord MovieCommand;

// Starts a movie in the rectangle (-1, -1, -1, -1 the whole screen). Not built yet: a stand-in.
void PlayMovie(const char* name, int x1, int y1, int x2, int y2, int loop);
// Stops the movie (and closes it with close), clears the crash marker and empties the saved
// movie. Not built yet: a stand-in.
void EndMovie(int close);
// The media-player control's volume, 0..100. Not built yet: a stand-in.
void SetWmpVolume(int volume);
// Whether the media-player control is kept between movies (the movie command's setting).
extern int WmpKeepControl;
// Whether a media-player control exists. Not built yet: a stand-in.
int WmpPlayerExists();
// Moves the open movie window with the picture's left and top edge. Not built yet: a stand-in.
void MoveMovieWindow(int left, int top);
// Starts again, in its rectangle, a movie that was playing in its looping mode (after a load).
// Not built yet: a stand-in.
void RestartLoopingMovie();
// Deletes the movie-play check file unless it holds a value other than 0. Not built yet: a
// stand-in.
void ClearMoviePlayCheckFile();

}  // namespace sf
