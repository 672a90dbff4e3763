#include "scene_effects/grp_groups.h"

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"

namespace sf {

void SkipGrpCommandParams(SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  SkipCommandParams(at, CommandHeader.argCount);
  rec.cur = at.pos;
}

void ReadGrpCommandParams(SceneRecord& rec, const char* signature) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  rec.cur = at.pos;
}

// Stand-in: bank, mask, clear, pixel and shake commands
void ExecGrpBankCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: copy, fill and colour filter commands
void ExecGrpCopyCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: copy, fill and colour filter commands
void ExecGrpFillCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: copy, fill and colour filter commands
void ExecGrpFilterCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpRotateCopyCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpStretchCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpExchangeCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpNumberCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpCopyEasyCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: rotate, stretch, exchange, number and special copies
void ExecGrpCopyAndOrCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpStretchMoveCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpFadeCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpFlashCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpFlashRepeatCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpScrollCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpShiftCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }
// Stand-in: timed screen effects
void ExecGrpSlideCmd(InterpContext&, SceneRecord& rec) { SkipGrpCommandParams(rec); }

}  // namespace sf
