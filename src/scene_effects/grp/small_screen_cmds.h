// The small screen command modules of the dispatch table: 1:14 the g00 preload buffers, 1:31
// one-frame shows, interrupt returns and the end of a script pass, 1:41 colour flashes of the
// screen.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// 1000 loads a buffer ("name?option" with a tone-curve option), 1001 frees one, 1002 all.
void ExecG00BufCommand(InterpContext& ctx, SceneRecord& rec, int side);
// 0 shows one frame, or inside an interrupt call returns from it; 1 ends the frame's pass.
void ExecDisplayCommand(InterpContext& ctx, SceneRecord& rec, int side);
// 0..33 flash with or without a fade, once or a count of times, over the screen or a rectangle,
// waiting or not; 100/110 stop, 101/111 wait for the flash, 102/112 whether one runs.
void ExecFlashCommand(InterpContext& ctx, SceneRecord& rec, int side);

}  // namespace sf
