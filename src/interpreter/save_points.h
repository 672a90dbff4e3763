// Save points: the live state copied into the save-point image. Not built yet: TakeSavePoint is
// a stand-in.
#pragma once

namespace sf {

// Takes a save point of the kind (SavePointKind) at the position stored in the context.
void TakeSavePoint(int kind);

}  // namespace sf
