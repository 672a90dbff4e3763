// The images the message windows load for each game: the window frames, the text cursors, the
// mode icons, the backlog window and the voice replay icon; each with the existence check that
// the start-up report uses (2 no name configured, 1 found, 0 missing with the configured name
// copied to nameOut when given). Not built yet: every function here is a stand-in.
#pragma once

#include <array>

#include "config/gameexe_windows.h"

namespace sf {

// Window frames (64 sets x 8 frames): the loaded records emptied, the fixed-size frames checked
// against their windows, and their images released.
void WakuInitAll();
void WakuCheckFixedSize();
void WakuFreeAll();
// The frame image, back image and button image of a frame, a named button b (0 to 9) and extra
// button m of group k.
int CheckWakuFile(int set, int frame, char* nameOut);
int CheckWakuBackFile(int set, int frame, char* nameOut);
int CheckWakuBtnFile(int set, int frame, char* nameOut);
int CheckWakuNamedBtnFile(int set, int frame, int button, char* nameOut);
int CheckWakuExBtnFile(int set, int frame, int group, int button, char* nameOut);
// The part sizes of a loaded frame image: part count, whether it is a nine-part image, and each
// part's width and height (1 while the frame is not loaded).
constexpr int kWakuPartMax = 32;
struct WakuPartSizes {
  int count = 0;
  int nineCut = 0;
  int widths[kWakuPartMax] = {};
  int heights[kWakuPartMax] = {};
};
const WakuPartSizes& WakuFramePartSizes(int set, int frame);
// The common image size of each fixed-size frame set (type 5); -1 while unknown.
extern std::array<std::array<int, 2>, kWakuSetCount> WakuFixedSize;

// The 32 text cursors loaded at the game's start; the key-wait and choice cursors' animation
// records reset (their image slots stay).
void LoadTextCursors();
int CheckTextCursorFile(int n, char* nameOut);
// 1 when text cursor n (0 to 31) holds its image.
int IsTextCursorLoaded(int n);
constexpr int kKeyWaitCursorAnim = 0;
constexpr int kSelCursorAnim = 1;
void ResetTextCursorAnim(int which);

// The two mode icons (auto mode, read skip): reset from their configuration, released; the check
// covers the gan and the g00 file.
void InitModeIcons();
void FreeModeIcons();
int CheckModeIconFiles(int icon, char* nameOut);

// The backlog window image ("#MSGBK_WINDOW.") and the voice replay icon with its half-size copy.
void LoadMsgBkWindow();
void FreeMsgBkWindow();
int CheckMsgBkWindowFile(char* nameOut);
void LoadKoeReplayIcon();
void FreeKoeReplayIcon();
int CheckKoeReplayIconFile(char* nameOut);

}  // namespace sf
