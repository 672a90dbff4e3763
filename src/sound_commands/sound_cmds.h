// The scenario's sound and movie commands: module 1:20 background music, 1:21 PCM channels,
// buffers and events, 1:22 system sound effects, 1:23 voices and 1:26 movies. Each reads its
// parameters by the overload, calls the sound code, writes results to the store register and
// makes a wait state current where the command waits.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

void ExecBgmCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecPcmCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSeCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecKoeCmd(InterpContext& ctx, SceneRecord& rec, int side);
void ExecMovieCmd(InterpContext& ctx, SceneRecord& rec, int side);

// Opcodes 40 to 42 of 1:21: a PCM event and its list of sounds, read from the scene.
void DefinePcmEvent(SceneRecord& rec, int opcode);
// PCMEVENTWAIT on event ev.
void SetPcmEventWait(int ev);
// KOEPLAYWAIT; with keyFlag a key ends the wait. The voice-only marks are cleared.
void SetKoePlayWait(int keyFlag);

}  // namespace sf
