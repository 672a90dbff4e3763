#include "sound_commands/sound_cmd_params.h"

#include "interpreter/flow/dispatch.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {

namespace {

// The most parameters a sound command's form takes.
constexpr int kSoundParamSlots = 6;

}  // namespace

void ReadSoundCmdForm(SceneRecord& rec, const char* signature) {
  for (int i = 0; i < kSoundParamSlots; ++i) CommandParams[i].value = 0;
  // A form without parameters may stand without a list.
  if (signature[0] == '\0') {
    SkipGrpCommandParams(rec);
  } else {
    ReadGrpCommandParams(rec, signature);
  }
}

bool ReadSoundCmdParams(SceneRecord& rec, std::initializer_list<const char*> byOverload) {
  const int overload = CommandHeader.overload;
  if (overload >= static_cast<int>(byOverload.size())) {
    SkipGrpCommandParams(rec);
    return false;
  }
  ReadSoundCmdForm(rec, byOverload.begin()[overload]);
  return true;
}

}  // namespace sf
