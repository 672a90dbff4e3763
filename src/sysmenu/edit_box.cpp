#include "sysmenu/edit_box.h"

namespace sf {

int EditBoxIsCursorOver() { return 0; }  // Stand-in: text input boxes
int EditBoxHasFocus() { return 0; }      // Stand-in: text input boxes
int IsAnyEditBoxOpen() { return 0; }     // Stand-in: text input boxes
void ResetEditBoxEventMarkers() {}       // Stand-in: text input boxes
void EditBoxRecreateAll() {}             // Stand-in: text input boxes
void EditBoxStoreTexts() {}              // Stand-in: text input boxes
void EditBoxDestroy(int, int) {}         // Stand-in: text input boxes
void EditBoxImeOffIfUnused() {}          // Stand-in: text input boxes
void EditBoxInitAll() {}                 // Stand-in: text input boxes
void EditBoxRecreateKeepText() {}        // Stand-in: text input boxes

void EditBoxDestroyAll() {
  for (int box = 0; box < kEditBoxCount; ++box) EditBoxDestroy(box, 0);
  EditBoxImeOffIfUnused();
}

}  // namespace sf
