#include "audio/movie.h"

namespace sf {

MovieRunStateRecord MovieRunState;
std::mutex MovieLock;

void PollMovie() {}  // Stand-in: movie playback

MovieCommandRecord MovieCommand;

int WmpKeepControl = 0;

void PlayMovie(const char*, int, int, int, int, int) {}  // Stand-in: movie playback
void EndMovie(int) {}                                    // Stand-in: movie playback
void SetWmpVolume(int) {}                                // Stand-in: movie playback
int WmpPlayerExists() { return 0; }                      // Stand-in: movie playback
void MoveMovieWindow(int, int) {}                        // Stand-in: movie playback
void RestartLoopingMovie() {}                            // Stand-in: movie playback

void ClearMoviePlayCheckFile() {}  // Stand-in: movie playback

}  // namespace sf
