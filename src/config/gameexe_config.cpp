#include "config/gameexe_config.h"

namespace sf {

GameexeConfig Gameexe;

}  // namespace sf
