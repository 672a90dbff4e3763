// Command module 0:6: jumps inside the scene (plain, conditional, by index, by case), GOSUB and
// RETURN (also with arguments and a value), JUMP to another scene, FARCALL and FARRETURN, and the
// commands that write into the caller's local variables before a return.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The module's handler: rec.cur is at the first operand byte, CommandHeader names the command.
void ExecJumpCmd(InterpContext& ctx, SceneRecord& rec, int side);

// The call depth at which a JUMP inside a call was last noted in debug mode (-1 none); the
// game-system initialisation resets it.
extern int JumpInCallNotedDepth;

}  // namespace sf
