// What the sound command modules share: their parameters read by the overload's signature.
#pragma once

#include <initializer_list>

#include "interpreter/flow/command_params.h"

namespace sf {

struct SceneRecord;

// Reads the running command's parameters with the signature of its overload (the list's place
// is the overload). An overload past the list is not one of the command's forms: its parameters
// are stepped over and the answer is false. Slots the signature leaves out read 0.
bool ReadSoundCmdParams(SceneRecord& rec, std::initializer_list<const char*> byOverload);
// Reads the running command's parameters with one signature, whatever the overload.
void ReadSoundCmdForm(SceneRecord& rec, const char* signature);

inline int SoundParam(int slot) { return CommandParams[slot].value; }
inline const char* SoundParamText(int slot) { return CommandParams[slot].Text(); }

}  // namespace sf
