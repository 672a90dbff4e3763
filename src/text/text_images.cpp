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
// Stand-in: window frames. Every part 1 x 1, as an unloaded frame reports them.
const WakuPartSizes& WakuFramePartSizes(int, int) {
  static const WakuPartSizes unloaded = [] {
    WakuPartSizes sizes;
    for (int i = 0; i < kWakuPartMax; ++i) sizes.widths[i] = sizes.heights[i] = 1;
    return sizes;
  }();
  return unloaded;
}
// Stand-in: window frames (measured at start-up).
std::array<std::array<int, 2>, kWakuSetCount> WakuFixedSize = [] {
  std::array<std::array<int, 2>, kWakuSetCount> sizes;
  for (auto& size : sizes) size = {-1, -1};
  return sizes;
}();
void LoadTextCursors() {}                          // Stand-in: text cursors
int CheckTextCursorFile(int, char*) { return 2; }  // Stand-in: text cursors
int IsTextCursorLoaded(int) { return 0; }          // Stand-in: text cursors
void ResetTextCursorAnim(int) {}                   // Stand-in: text cursors
void InitModeIcons() {}                            // Stand-in: mode icons
void FreeModeIcons() {}                            // Stand-in: mode icons
int CheckModeIconFiles(int, char*) { return 2; }   // Stand-in: mode icons
void LoadMsgBkWindow() {}                          // Stand-in: the backlog window
void FreeMsgBkWindow() {}                          // Stand-in: the backlog window
int CheckMsgBkWindowFile(char*) { return 2; }      // Stand-in: the backlog window
void LoadKoeReplayIcon() {}                        // Stand-in: the voice replay icon
void FreeKoeReplayIcon() {}                        // Stand-in: the voice replay icon
int CheckKoeReplayIconFile(char*) { return 2; }    // Stand-in: the voice replay icon

}  // namespace sf
