/*
 * Both calls set a cursor at the record's current position, bounded by the end of its bytecode,
 * and write the position reached back to the record, so the next read starts behind the list.
 */
#include "object_commands/obj_cmd_params.h"

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"

namespace sf {

void ReadObjCmdParams(SceneRecord& rec, const char* signature) {
  // A form without parameters may stand without a list.
  if (signature[0] == '\0') {
    SkipObjCmdParams(rec);
    return;
  }
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  rec.cur = at.pos;
}

void SkipObjCmdParams(SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  SkipCommandParams(at, CommandHeader.argCount);
  rec.cur = at.pos;
}

}  // namespace sf
