/*
 * Defines the three save-state images and clears a block by zeroing its bytes.
 */
#include "interpreter/save_state_block.h"

#include <cstring>

namespace sf {

SaveStateBlock LiveStateBlock;
SaveStateBlock SavePointImage;
SaveStateBlock ChoicePointImage;

void ClearSaveStateBlock(SaveStateBlock& block) { std::memset(&block, 0, sizeof block); }

}  // namespace sf
