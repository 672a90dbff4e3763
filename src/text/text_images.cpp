#include "text/text_images.h"

namespace sf {

void WakuInitAll() {}                                            // Stand-in: window frames
void WakuCheckFixedSize() {}                                     // Stand-in: window frames
void WakuFreeAll() {}                                            // Stand-in: window frames
int CheckWakuFile(int, int, char*) { return 2; }                 // Stand-in: window frames
int CheckWakuBackFile(int, int, char*) { return 2; }             // Stand-in: window frames
int CheckWakuBtnFile(int, int, char*) { return 2; }              // Stand-in: window frames
int CheckWakuNamedBtnFile(int, int, int, char*) { return 2; }    // Stand-in: window frames
int CheckWakuExBtnFile(int, int, int, int, char*) { return 2; }  // Stand-in: window frames
void LoadTextCursors() {}                                        // Stand-in: text cursors
int CheckTextCursorFile(int, char*) { return 2; }                // Stand-in: text cursors
void ResetTextCursorAnim(int) {}                                 // Stand-in: text cursors
void InitModeIcons() {}                                          // Stand-in: mode icons
void FreeModeIcons() {}                                          // Stand-in: mode icons
int CheckModeIconFiles(int, char*) { return 2; }                 // Stand-in: mode icons
void LoadMsgBkWindow() {}                                        // Stand-in: the backlog window
void FreeMsgBkWindow() {}                                        // Stand-in: the backlog window
int CheckMsgBkWindowFile(char*) { return 2; }                    // Stand-in: the backlog window
void LoadKoeReplayIcon() {}                                      // Stand-in: the voice replay icon
void FreeKoeReplayIcon() {}                                      // Stand-in: the voice replay icon
int CheckKoeReplayIconFile(char*) { return 2; }                  // Stand-in: the voice replay icon

}  // namespace sf
