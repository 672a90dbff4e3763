// The message-window command module (0:3): the current window, line breaks, key waits at a line
// or page end, clears and closes, colours, sizes, speeds, the no-wait switches, ruby, the text
// position, faces, store counts and the design-set overrides of the system buttons and the
// full-screen backlog. A command that needs the current window and finds none stops the scene.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The handler of module 0:3.
void ExecMsgCmd(InterpContext& ctx, SceneRecord& rec, int side);

// The key wait with a page clear of module 0:4's commands 48 (pageForm 0) and 163 (pageForm 1).
void MsgPageKeyWait(InterpContext& ctx, int pageForm);

// Game-system initialisation: the no-wait switches and the speed off, the overrides from the
// configuration.
void InitMsgCmdState();

}  // namespace sf
