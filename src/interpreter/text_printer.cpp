#include "interpreter/text_printer.h"

#include "interpreter/scene_files.h"

namespace sf {

// Stand-in: the text printer. Steps over the character, never past the bytecode's end.
void PrintMessageText(InterpContext&, SceneRecord& rec, int mode, int) {
  const int length = mode == kPrintOneByte ? 1 : 2;
  const uint8_t* end = rec.bytecode + rec.size;
  rec.cur = end - rec.cur > length ? rec.cur + length : end;
}
void PrintPendingNameText(InterpContext&, SceneRecord&) {}             // Stand-in: speaker names
void PrintPendingSceneText(InterpContext&, SceneRecord&) {}            // Stand-in: queued text
int HandleSpeakerName(InterpContext&, SceneRecord&) { return 0; }      // Stand-in: speaker names
int ExpandNameRefText(InterpContext&, SceneRecord&) { return 0; }      // Stand-in: name references
void OnReadMarker(int, int, int) {}                                    // Stand-in: read flags
int IsMultiMsgActive() { return 0; }                                   // Stand-in: multi-message
void PrepareMultiMsg(const uint8_t*, InterpContext&, SceneRecord&) {}  // Stand-in: multi-message
int StepMultiMsg(SceneRecord&) { return 0; }                           // Stand-in: multi-message
void FreeMultiMsg() {}                                                 // Stand-in: multi-message

// Stand-in: the choice heads; they read nothing yet.
const uint8_t* ReadSelHeadA(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadB(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadC(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }
const uint8_t* ReadSelHeadD(InterpContext&, const uint8_t* pos, SceneRecord&) { return pos; }

}  // namespace sf
