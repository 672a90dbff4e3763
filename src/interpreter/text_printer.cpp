#include "interpreter/text_printer.h"

#include "base/format.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "interpreter/read_flags.h"
#include "interpreter/scene_files.h"

namespace sf {

namespace {

constexpr char kQueuedTextTag[] = "QUEUED_TEXT";

}  // namespace

// Stand-in: the text printer. Steps over the character, never past the bytecode's end.
void PrintMessageText(InterpContext&, SceneRecord& rec, int mode, int) {
  const int length = mode == kPrintOneByte ? 1 : 2;
  const uint8_t* end = rec.bytecode + rec.size;
  rec.cur = end - rec.cur > length ? rec.cur + length : end;
}
void PrintPendingNameText(InterpContext&, SceneRecord&) {}             // Stand-in: speaker names
int HandleSpeakerName(InterpContext&, SceneRecord&) { return 0; }      // Stand-in: speaker names
int ExpandNameRefText(InterpContext&, SceneRecord&) { return 0; }      // Stand-in: name references
int IsMultiMsgActive() { return 0; }                                   // Stand-in: multi-message
void PrepareMultiMsg(const uint8_t*, InterpContext&, SceneRecord&) {}  // Stand-in: multi-message
int StepMultiMsg(SceneRecord&) { return 0; }                           // Stand-in: multi-message
void FreeMultiMsg() {}                                                 // Stand-in: multi-message
void InitMultiMsg() {}                                                 // Stand-in: multi-message
void InitMultiMsgSaved() {}                                            // Stand-in: multi-message
void SetAsideMultiMsg() {}                                             // Stand-in: multi-message
void PutBackMultiMsg() {}                                              // Stand-in: multi-message
void FreeMultiMsgSaved() {}                                            // Stand-in: multi-message

// Stand-in: the text printer. Steps over the queued character and frees the block at its end.
void PrintPendingSceneText(InterpContext&, SceneRecord& rec) {
  if (rec.queuedTextPos != nullptr && *rec.queuedTextPos != '\0') {
    rec.queuedTextPos += StrCharBytes(rec.queuedTextPos);
  }
  if (rec.queuedTextPos == nullptr || *rec.queuedTextPos == '\0') FreeQueuedText(rec);
}

void QueueSceneText(SceneRecord& rec, const char* text) {
  FreeQueuedText(rec);
  if (text == nullptr || text[0] == '\0') return;
  if (StrDupToBlock(rec.queuedText, text, kQueuedTextTag) <= 0) return;
  rec.queuedTextPos = rec.queuedText.As<const char>();
}

// Stand-in: print escapes and name references; the text is queued as it is.
void ExpandTextEscapes(SceneRecord& rec, const char* text) { QueueSceneText(rec, text); }

void QueueNumberText(SceneRecord& rec, int32_t value) {
  char text[16];
  FormatString(text, "%$d", value);
  QueueSceneText(rec, text);
}

// Stand-in: the choice heads; they read nothing yet.
const uint8_t* ReadSelHeadA(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadB(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadC(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadD(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }

// The marker's flag is set when it is clear; the debugger's read-flag window, which follows each
// marker, is not built yet.
void OnReadMarker(int marker, int scene, int) {
  if (TestReadFlag(scene, marker) == 0) SetReadFlag(scene, marker);
}

}  // namespace sf
