#include "audio/koe_player.h"

namespace sf {

PcmStream KoeStreams[2];

}  // namespace sf
