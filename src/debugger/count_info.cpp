#include "debugger/count_info.h"

namespace sf {

void NoteCountInfoUse(int) {}       // Stand-in: the count-information windows
void NoteExCountInfoUse(int) {}     // Stand-in: the count-information windows
void NoteFrameInfoChange(int) {}    // Stand-in: the frame-information windows
void NoteExFrameInfoChange(int) {}  // Stand-in: the frame-information windows

}  // namespace sf
