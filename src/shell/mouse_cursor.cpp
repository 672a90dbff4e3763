#include "shell/mouse_cursor.h"

namespace sf {

void HandleSetCursor() {}                           // Stand-in: game mouse cursors
void ReleaseCursorClip() {}                         // Stand-in: game mouse cursors
void ResetMouseCursorState() {}                     // Stand-in: game mouse cursors
void ClearMouseCursorIcons() {}                     // Stand-in: game mouse cursors
void LoadMouseCursors() {}                          // Stand-in: game mouse cursors
void FreeMouseCursorIcons() {}                      // Stand-in: game mouse cursors
void SetCursorVisible(int) {}                       // Stand-in: game mouse cursors
void SelectMouseCursor(int, int) {}                 // Stand-in: game mouse cursors
void ApplyCursorClip() {}                           // Stand-in: game mouse cursors
void LoadCursorArea(const char*) {}                 // Stand-in: cursor areas
void InitCursorAreas() {}                           // Stand-in: cursor areas
void FreeCursorArea() {}                            // Stand-in: cursor areas
void FreeKeptCursorArea() {}                        // Stand-in: cursor areas
int CheckMouseCursorFile(int, char*) { return 2; }  // Stand-in: game mouse cursors
void ResetCursorDrawRecords() {}                    // Stand-in: game mouse cursors
void RefreshCursorClip() {}                         // Stand-in: game mouse cursors
void UpdateMouseCursorChoice() {}                   // Stand-in: game mouse cursors
void UpdateCursorVisibility() {}                    // Stand-in: game mouse cursors
void StepMouseCursorAnim() {}                       // Stand-in: game mouse cursors

}  // namespace sf
