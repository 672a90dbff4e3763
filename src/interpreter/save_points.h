// Save points: the live state copied into the save-point image. Not built yet: TakeSavePoint is
// a stand-in.
#pragma once

namespace sf {

// Takes a save point of the kind (SavePointKind) at the position stored in the context.
void TakeSavePoint(int kind);

// Keeps the save-point image as the restore point of "return to the previous choice"; explicit
// for the SELPOINT command, implicit at a choice.
void SetSelPoint(bool explicitCommand);

}  // namespace sf
