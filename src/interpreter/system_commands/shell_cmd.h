// Command module 1:5: opening a document or program of the game with the desktop, showing a local
// page in the web browser, testing whether files exist in the game's folders, and the machine
// identifier. Names are relative to the game's folders: an absolute name or one with a ".." step
// is refused, as a file that is not there.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The module's handler: rec.cur is at the first operand byte, CommandHeader names the command.
void ExecShellCmd(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
