// Movie playback: a wmv, mpg or avi file of the movie folder shown over a rectangle of the game
// picture. The player chooses one of three methods (the registry's MoviePlayType); here all three
// play through the media channel 63 with its video drawn into the presented picture, and keep
// what the player can see of them: the method stored, the media-player control's volume and
// keep setting. A crash marker in the save folder is written before each movie and removed when
// it ends normally; found before the next movie, it makes the engine ask the player first.
#pragma once

#include <mutex>

namespace sf {

// Serialises the movie's start, poll, relayout and stops (DshowLock is taken inside it).
extern std::mutex MovieLock;

enum MovieMethod : int { kMovieMethodMci = 0, kMovieMethodDshow = 1, kMovieMethodWmp = 2 };
// The media channel every movie plays on, and the open id of a movie that plays there.
constexpr int kMovieChannel = 63;
constexpr int kMovieOpenId = 99999;
// The crash marker of the save folder.
constexpr char kMoviePlayCheckName[] = "MoviePlayCheck.sav";

// The movie as it runs (not saved; MovieState is the saved record).
struct MovieRunStateRecord {
  int deviceId = -1;  // -1: no movie open; kMovieOpenId while one is
  int playing = 0;
  int loop = 0;
  int method = kMovieMethodMci;
  int deviceType = -1;         // the MCI method's device: 0 "avivideo", 1 "MPEGVideo"; -1 none
  int windowShown = 0;         // the movie window stands over the picture
  int rect[6] = {0, 0, 0, 0};  // the window in client coordinates: left, top, right, bottom,
                               // width, height
  int lastPollTime = 0;        // FaderClock at the last status refresh
};
extern MovieRunStateRecord MovieRunState;

// At window creation: the run-time state and the media-player control reset, the window
// rectangle the whole game screen.
void InitMovie();
// Per frame (the input poll): every 200 ms of the fader clock, the movie's end is acted on (a
// looping movie is closed to be started again, another one stops playing).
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

// Starts a movie in the rectangle of the game screen (inclusive; -1, -1, -1, -1 the whole
// screen): the file found as named or as wmv, mpg, avi; the crash marker checked (the player may
// refuse it); the old movie stopped and closed.
void PlayMovie(const char* name, int x1, int y1, int x2, int y2, int loop);
// Under MovieLock: stops and closes the current movie and starts path by the method in the
// window rectangle (client coordinates).
void StartMoviePlayback(int x1, int y1, int x2, int y2, const char* path, int loop, int method);
// Stop, close: callers hold MovieLock.
void StopMovie();
void CloseMovie();
// Clears the crash marker, stops the movie (and closes it with close) and empties the saved
// movie.
void EndMovie(int close);
// The game rectangle (inclusive) as the window rectangle over the picture in the client area.
struct MovieRect {
  int left, top, right, bottom;
};
MovieRect ScaleMovieRect(int x1, int y1, int x2, int y2);
// After the picture moved or was resized in the window: the movie window follows it.
void RelayoutMovie();
// Moves the open movie's window (client coordinates) under MovieLock.
void MoveMovie(int x1, int y1, int x2, int y2);

// Deletes the crash marker unless it holds a value other than 0 (a file shorter than 4 bytes
// holds 0).
void ClearMoviePlayCheckFile();
// Creates or empties the crash marker and writes the value; a failure is ignored.
void WriteMoviePlayCheck(int value);

// The media-player control: its volume 0..100 (kept between movies; it scales the movie's
// sound), whether it is kept between movies, and whether one exists.
void SetWmpVolume(int volume);
extern int WmpKeepControl;
int WmpPlayerExists();
// Stops the control's movie; keep 0 or the keep setting off also releases the control.
void CloseWmpMovie(int keep);
int IsWmpMoviePlaying();

// Brings a loaded save's movie within reach: its name ended, its corners within a screen's size
// around the screen.
void RepairLoadedMovieState();
// Starts again, in its rectangle, a movie that was playing in its looping mode (after a load).
void RestartLoopingMovie();

}  // namespace sf
