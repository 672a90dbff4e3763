// The graphics command stack: the scenario's graphics commands kept for replay after a load.
// Not built yet: the kept-screen mark that the bank store resets is declared, GrpStackRestore is
// a stand-in.
#pragma once

#include <cstdint>

namespace sf {

// The stack count at the last GRPKEEP (bank 32 holds that screen); -1 when no screen is kept.
// Lives in the save state block, which binds this reference to its field.
extern std::int32_t& GrpKeepMark;

// Puts back the stack set aside by an EX call.
void GrpStackRestore();

}  // namespace sf
