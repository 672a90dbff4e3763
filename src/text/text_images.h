// The images the message windows load for each game: the text cursors, the mode icons, the
// backlog window and the voice replay icon (the frames are in waku_images.h); each with the
// existence check that the start-up report uses (2 no name configured, 1 found, 0 missing with
// the configured name copied to nameOut when given). The other operations of the mode icons and
// the voice replay icon are in mode_icons.h and koe_replay_icons.h.
#pragma once

#include "config/gameexe_program.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"

namespace sf {

// The text cursors: the images named by "#CURSOR." n, each cut into its animation cells. The
// cell count and size start from the configuration and become what the cut gave; 0 cells and a
// 0 x 0 cell when no image is held.
struct TextCursorImageRecord {
  G00Image image;
  int count = 0;
  int width = 0;
  int height = 0;
  int speed = 0;  // ms per cell
};
extern TextCursorImageRecord TextCursorImage[kTextCursors];

// Game-system start: every cursor loaded and cut; a missing file is reported once.
void LoadTextCursors();
// Frees the cursors' images (game-system release).
void FreeTextCursors();
int CheckTextCursorFile(int n, char* nameOut);
// Cuts the entry's image into its cells, left to right when more fit across than down; the
// count is cut to the cells that fit.
void CutTextCursorImage(TextCursorImageRecord& entry);
// 1 when text cursor n (0 to 31) holds its image.
int IsTextCursorLoaded(int n);
// A cursor display's drawing record back to its start (its change counter kept).
void ResetCursorDisplay(DisplayParams& display);

// The two mode icons (auto mode, read skip): reset from their configuration, released; the check
// covers the gan and the g00 file.
void InitModeIcons();
void FreeModeIcons();
int CheckModeIconFiles(int icon, char* nameOut);

// The backlog window image ("#MSGBK_WINDOW.", msg_backlog_window.cpp) and the voice replay icon
// with its half-size copy.
void LoadMsgBkWindow();
void FreeMsgBkWindow();
int CheckMsgBkWindowFile(char* nameOut);
void LoadKoeReplayIcon();
void FreeKoeReplayIcon();
int CheckKoeReplayIconFile(char* nameOut);

}  // namespace sf
