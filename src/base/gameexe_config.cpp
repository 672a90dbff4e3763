#include "base/gameexe_config.h"

namespace sf {

GameexeConfig Gameexe;

}  // namespace sf
