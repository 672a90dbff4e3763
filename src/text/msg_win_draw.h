// The message windows drawn into the DrawSurface within the DrawClip: each window's box
// (background colour or tinted background, frame, faces, name box, buttons) and its text
// (key-wait cursor, glyphs, choice highlight), back to front; and the zoom mapping of the open
// and close animations.
#pragma once

#include "config/gameexe_windows.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/waku_images.h"

namespace sf {

// What one window's drawing is decided by this frame.
struct MsgWinDrawInfo {
  int inBacklog = 0;
  int wakuType = -1, nameWakuType = -1;  // the frame sets' types, -1 without a set
  int wakuNo = 0;
  int wakuBack = 0, nameWakuBack = 0;  // the frame has a background image of its own
  int highlightType = 0;               // 1 dragged or a frame button hovered, 2 in the backlog
  int hasAttr = 0;
  int attr[5] = {};  // red, green, blue, alpha, mode
};

// Every window drawn this frame, back to front: its box, and its text unless the texts are drawn
// in their own pass (some object sits at level 8 between the two).
void DrawAllMsgWins();
// The texts' own pass.
void DrawAllMsgWinTexts();
void DrawMsgWinBox(MsgWinWork& work, int window, const MsgWinState& state,
                   const MsgWinSettings& settings);
void DrawMsgWinText(const MsgWinState& state, MsgWinWork& work, int window,
                    const MsgWinSettings& settings);
void PrepareMsgWinDraw(const MsgWinWork& work, int window, const MsgWinState& state,
                       const MsgWinSettings& settings, MsgWinDrawInfo* info);

// The screen box a hovered choice item's highlight inverts: the item's box from the window's
// text origin with the text quake, one pixel lower when the player's font setting and the window
// draw shadows.
void SelHighlightRect(const MsgWinWork& work, int window, const MsgWinSelItem& item,
                      int (&rect)[4]);

// The colour (mode 1: a fill, brighter by 64 for highlight 1, darker by 50 for 2) or the tone
// offsets (other modes: each component - 255, - 191 for highlight 1, - 305 for 2) and the alpha
// (scaled by the window's): red, green, blue, alpha.
void ComputeAttrColor(int red, int green, int blue, int alpha, int windowAlpha, int mode,
                      int highlightType, int (&out)[4]);
// Fills (mode 1) or tones the rectangle (x1, y1, x2, y2), through the zoom mapping while it is
// on.
void FillMsgWinAttr(int x1, int y1, int x2, int y2, const int (&colour)[4], int mode);

// The zoom mapping of the window's open or close animation: off when both zoom values are 0.
// 0 when the window is stretched to nothing this frame (it is not drawn).
int SetMsgWinZoomMapping(const MsgWinWork& work);

// One frame image part at x, y with the display values (through the zoom mapping while on).
void DrawWakuPart(const G00Image& image, int part, int x, int y, const DisplayParams& disp);
// A frame drawn part by part over the rectangle: 12 parts (corners, repeated edges) or 9 (three
// rows, the middle one repeated); repeated edges come from the cache when it has them.
void DrawWakuByLayout(const G00Image& image, const WakuPartSizes& parts, const MsgWinRectXYWH& at,
                      int set, int frame, WakuPartTile (*cache)[kWakuPartTiles],
                      const DisplayParams& disp);

}  // namespace sf
