// The debugger's count- and frame-information windows, which show the timers and counters that
// the scenario uses. Not built yet: the notes are stand-ins.
#pragma once

namespace sf {

// A timer of set A / set B was used (n, or -1 for all of the set).
void NoteCountInfoUse(int n);
void NoteExCountInfoUse(int n);
// A counter of set A / set B changed (n, or -1 for all of the set).
void NoteFrameInfoChange(int n);
void NoteExFrameInfoChange(int n);

}  // namespace sf
