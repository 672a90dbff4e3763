// What the object command modules share: reading a command's parameters from the scene, and
// stepping over the list of a command they serve but leave alone, so that the scene reader stays
// in step.
#pragma once

namespace sf {

struct SceneRecord;

// Reads the running command's parameters by signature into the command slots.
void ReadObjCmdParams(SceneRecord& rec, const char* signature);
// Steps over the running command's whole parameter list by its header's count.
void SkipObjCmdParams(SceneRecord& rec);

}  // namespace sf
