#include "audio/movie.h"

namespace sf {

MovieStateRecord MovieState;

void PollMovie() {}

}  // namespace sf
