// What the frame render asks each frame of the backgrounds.
#pragma once

namespace sf {

// While the same background is shown again, slot 1's hik animation takes slot 0's state.
void HikCopyAnimState(int from, int to);

}  // namespace sf
