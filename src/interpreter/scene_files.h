// Scene files and the scene pack.
#pragma once

namespace sf {

// Finds where each scene of the game is kept: loose files or the scene pack.
void BuildSeenLocationTable();

}  // namespace sf
