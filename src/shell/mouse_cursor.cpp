#include "shell/mouse_cursor.h"

#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "interpreter/save_state_block.h"
#include "render/render_hooks.h"
#include "shell/cursor_areas.h"

namespace sf {

void SetCursorClipRect(int x1, int y1, int x2, int y2) {
  int32_t(&clip)[4] = LiveStateBlock.cursorClip;
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    clip[0] = clip[1] = 0;
    clip[2] = Gameexe.early.screenWidth - 1;
    clip[3] = Gameexe.early.screenHeight - 1;
  } else {
    clip[0] = x1;
    clip[1] = y1;
    clip[2] = x2;
    clip[3] = y2;
  }
  ApplyCursorClip();
}

void ClearCursorClipRect() {
  for (int32_t& edge : LiveStateBlock.cursorClip) edge = -1;
  ReleaseCursorClip();
}

void HandleSetCursor() {}                           // Stand-in: game mouse cursors
void ReleaseCursorClip() {}                         // Stand-in: game mouse cursors
void ResetMouseCursorState() {}                     // Stand-in: game mouse cursors
void ClearMouseCursorIcons() {}                     // Stand-in: game mouse cursors
void LoadMouseCursors() {}                          // Stand-in: game mouse cursors
void FreeMouseCursorIcons() {}                      // Stand-in: game mouse cursors
void SetCursorVisible(int) {}                       // Stand-in: game mouse cursors
void SelectMouseCursor(int, int) {}                 // Stand-in: game mouse cursors
void ApplyCursorClip() {}                           // Stand-in: game mouse cursors
int CheckMouseCursorFile(int, char*) { return 2; }  // Stand-in: game mouse cursors
void RefreshCursorClip() {}                         // Stand-in: game mouse cursors
// Stand-in: game mouse cursors (the button-object step, the hover kinds' cursors); the cursor
// area under the mouse is already its own step.
void UpdateMouseCursorChoice() { UpdateCursorArea(); }
int IsMouseCursorLoaded(int) { return 0; }  // Stand-in: game mouse cursors
void RestartCursorIdleTime() {}             // Stand-in: game mouse cursors
void UpdateCursorVisibility() {}            // Stand-in: game mouse cursors
void StepMouseCursorAnim() {}               // Stand-in: game mouse cursors
void PrepareCursorDraw() {}                 // Stand-in: game mouse cursors
void ClearCursorDrawImages() {}             // Stand-in: game mouse cursors
void FreeCursorDrawImages() {}              // Stand-in: game mouse cursors

void ResetCursorDrawRecords() {
  // The draw images are freed at each release, so the record lets go of its image as well;
  // PrepareCursorDraw points it again before the cursor is drawn.
  CursorDraw.image = nullptr;
  for (DisplayParams* record : {&CursorDraw.current, &CursorDraw.previous}) {
    *record = {};
    DisplayParamsReset(record, 1, nullptr);
  }
}

}  // namespace sf
