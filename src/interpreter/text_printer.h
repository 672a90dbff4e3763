// The text printer: one message character per bytecode step into the current window, speaker
// names, name references, queued text and the multi-message record. Not built yet: every
// function here is a stand-in (the character printer only steps over its character).
#pragma once

#include <cstdint>

namespace sf {

struct InterpContext;
struct SceneRecord;

enum PrintMode : int {
  kPrintTwoByte = 0,
  kPrintOneByte = 1,
  kPrintEscaped = 2,  // the printer skips the backslash and prints the next byte
};

// Prints one character at the scene's position into the current window and advances the
// position; may set a text-speed wait.
void PrintMessageText(InterpContext& ctx, SceneRecord& rec, int mode, int flags);
// The next character of the current window's pending speaker name.
void PrintPendingNameText(InterpContext& ctx, SceneRecord& rec);
// The next character of the scene's queued text; frees the block at its end.
void PrintPendingSceneText(InterpContext& ctx, SceneRecord& rec);
// Not 0 when the bytes at the position were a speaker name or a name reference, now consumed.
int HandleSpeakerName(InterpContext& ctx, SceneRecord& rec);
int ExpandNameRefText(InterpContext& ctx, SceneRecord& rec);
// Tests and sets the read flag of a marker ("!" kind 1, "@" kind 0).
void OnReadMarker(int marker, int scene, int kind);

// Puts text into the scene's queued text block (the old block freed), which RunScript prints
// before the bytecode goes on; a null or empty text queues nothing.
void QueueSceneText(SceneRecord& rec, const char* text);
// Queues text with its print escapes and name references expanded.
void ExpandTextEscapes(SceneRecord& rec, const char* text);
// Queues a number in half-width digits.
void QueueNumberText(SceneRecord& rec, int32_t value);

// The multi-message record of MULTI_MESSAGE; its preparation takes the position after the header.
int IsMultiMsgActive();
void PrepareMultiMsg(const uint8_t* pos, InterpContext& ctx, SceneRecord& rec);
// One step; 0 when finished.
int StepMultiMsg(SceneRecord& rec);
void FreeMultiMsg();
// The live record and the copy kept across special calls reset at the game's start; the copy
// freed at its release.
void InitMultiMsg();
void InitMultiMsgSaved();
// A special call keeps the live record aside (the old kept one freed, the live one cleared) and
// puts it back (the call's own freed).
void SetAsideMultiMsg();
void PutBackMultiMsg();
void FreeMultiMsgSaved();

// The choice heads of module 0:2 (opcodes 0/10 A, 1/11 B, 2/3/12/13 C, 4/14 D): what the opcode
// carries before its parameters; each returns the position after it.
const uint8_t* ReadSelHeadA(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadB(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadC(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadD(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);

}  // namespace sf
