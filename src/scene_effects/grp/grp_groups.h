// The command groups of module 1:33, each reading its own parameters: the bank commands
// (grp_bank_cmds.cpp), the display commands (grp_display.cpp), the backgrounds with characters
// (grp_bgchr.cpp), the loads and text (grp_loads.cpp), the copies, fills and filters
// (grp_copies.cpp), the transforming copies (grp_transform_copies.cpp) and the timed screen effects
// (timed_effects.cpp).
#pragma once

#include <cstdint>

#include "config/gameexe_choices.h"

namespace sf {

struct InterpContext;
struct SceneRecord;
struct GrpStackEntry;

// GRPKEEP and its recall, bank sizing and copying, mask loads, GCLS, pixels and shakes.
void ExecGrpBankCmd(InterpContext& ctx, SceneRecord& rec);
// WAIP, BG, CHR and GRP with their time and size forms.
void ExecGrpDisplayCmd(InterpContext& ctx, SceneRecord& rec);
// BGCHR and its DC and KEEP forms.
void ExecGrpBgChrCmd(InterpContext& ctx, SceneRecord& rec);
// PDTEXPAND and PDTEXPANDCHR with their corner and size forms; KANJI.
void ExecGrpPdtExpandCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpKanjiCmd(InterpContext& ctx, SceneRecord& rec);
// Copies, fills and colour filters.
void ExecGrpCopyCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpFillCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpFilterCmd(InterpContext& ctx, SceneRecord& rec);
// Rotate copies, stretches, exchange, numbers, colour-key and AND/OR copies.
void ExecGrpRotateCopyCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpStretchCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpExchangeCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpNumberCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpCopyEasyCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpCopyAndOrCmd(InterpContext& ctx, SceneRecord& rec);
// The timed screen effects.
void ExecGrpStretchMoveCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpFadeCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpFlashCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpFlashRepeatCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpScrollCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpShiftCmd(InterpContext& ctx, SceneRecord& rec);
void ExecGrpSlideCmd(InterpContext& ctx, SceneRecord& rec);

// The effect record R of the display commands, from the parameters read: the entry numbered by
// parameter first (outside 0..999 entry 0) with what the overload replaces (the time after the
// number in the timed forms, the rectangle and destination, the alpha, clamped to 1..254 else
// 255), or for overload 4 all sixteen values from parameter first on.
void GrpBuildEffect(int first, int overload, bool timed, WipeEffectEntry* r);
// Its signature (overload 0..4): head (the bank or name before the entry number), the entry
// number, the time of the timed forms and what the overload adds.
void GrpEffectSignature(const char* head, int overload, bool timed, char (&out)[24]);

// Steps over the parameters of the running command by its header's argument count.
void SkipGrpCommandParams(SceneRecord& rec);
// Reads the running command's parameters by the signature into CommandParams; the scene's
// position moves past them.
void ReadGrpCommandParams(SceneRecord& rec, const char* signature);
// Reads count integer parameters ("$" each) of the running command.
void ReadGrpValueParams(SceneRecord& rec, int count);
// Parameter i of the running command as an integer.
int GrpParamValue(int i);
// The banks the scenario draws into or reads from: 0..15.
bool GrpIsUserBank(int bank);
// The corner form of an opcode: a size form (1000 and above) less 1000.
int GrpBaseOpcode(int opcode);

// Takes the running command's integer parameters in order, from the first.
class GrpValueCursor {
 public:
  int Next();
  // x1, y1, x2, y2 as corners: a size form's converted.
  void Rect(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);
  // The same, but four -1 stay as they are: they stand for the whole bank.
  void RectOrWhole(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);
  // The copies' two forms: source bank and destination bank, the whole source to 0, 0; or x1,
  // y1, x2, y2, source bank, dx, dy, destination bank.
  void CopyPlaces(bool rect, GrpStackEntry& e);

 private:
  int next_ = 0;
};

}  // namespace sf
