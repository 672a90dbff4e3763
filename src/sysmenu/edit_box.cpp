#include "sysmenu/edit_box.h"

namespace sf {

int EditBoxIsCursorOver() { return 0; }  // Stand-in: text input boxes
int EditBoxHasFocus() { return 0; }      // Stand-in: text input boxes
int IsAnyEditBoxOpen() { return 0; }     // Stand-in: text input boxes
void EditBoxRecreateAll() {}             // Stand-in: text input boxes
void EditBoxStoreTexts() {}              // Stand-in: text input boxes
void EditBoxDestroy(int, int) {}         // Stand-in: text input boxes
void EditBoxImeOffIfUnused() {}          // Stand-in: text input boxes
void EditBoxRecreateKeepText() {}        // Stand-in: text input boxes
void EditBoxCreate(int, int, int, int, int, int, int, int, int, int, int, int) {
  // Stand-in: text input boxes
}
void EditBoxSetFocus(int) {}              // Stand-in: text input boxes
void EditBoxSetText(int, const char*) {}  // Stand-in: text input boxes

void EditBoxGetText(int box, char* buffer, int size) {
  if (box < 0 || box >= kEditBoxCount || buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';  // Stand-in: text input boxes
}

EditBoxEventMarkers EditBoxMarkers;

void ResetEditBoxEventMarkers() { EditBoxMarkers = {}; }

void EditBoxInitAll() {
  ResetEditBoxEventMarkers();  // Stand-in: text input boxes (their records)
}

void EditBoxDestroyAll() {
  for (int box = 0; box < kEditBoxCount; ++box) EditBoxDestroy(box, 0);
  EditBoxImeOffIfUnused();
}

}  // namespace sf
