#include "audio/movie.h"

namespace sf {

MovieRunStateRecord MovieRunState;
std::mutex MovieLock;

void PollMovie() {}  // Stand-in: movie playback

MovieCommandRecord MovieCommand;

void PlayMovie(const char*, const int (&)[4]) {}  // Stand-in: movie playback
void MoveMovieWindow(int, int) {}                 // Stand-in: movie playback
void RestartLoopingMovie() {}                     // Stand-in: movie playback

void StepDshowFades() {}           // Stand-in: movie playback
void ClearMoviePlayCheckFile() {}  // Stand-in: movie playback

}  // namespace sf
