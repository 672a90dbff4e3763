// The neighbours that the frame render calls, in one table: the objects, message windows and
// overlays below it are called through it as they are, the layers above it (the interpreter's
// state, the transitions and backgrounds, the system buttons, the shell's marks) are installed
// at start-up (InstallEngineHooks of the shell). Tests replace entries with recording fakes.
// Also the plain records that the transitions and quakes write for the compositor's base layer.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "graphics/g00_image.h"

namespace sf {

// What the interpreter's current state means for the render.
enum RenderStateKind : int {
  kRenderStateOther = 0,
  kRenderStateTransition = 1,  // WAIP_DISP or WAIP: a transition is shown
  kRenderStateBacklog = 2,     // MESSWIND_MSGBK, MESSWIND_MSGBKMOVE or FULLSCREEN_MSGBK
  kRenderStateMovieReady = 3,  // MOVPLAYREADY
};

struct RenderHooks {
  // The interpreter.
  int (*frameStateKind)();
  int (*specialCallRuns)();
  // Transitions, quakes, serial images and backgrounds.
  void (*wipePrepareFrame)();
  void (*wipeDraw)();
  void (*layerQuakeStepAll)();
  void (*fullQuakeStep)();
  // Draws a serial PDT side into a bank when it has a frame to show.
  void (*serialPdtDrawSide)(int channel, int side, int finalFlag, int bank);
  int (*haikeiSlotInUse)(int slot);
  void (*haikeiInvalidateChanged)(int side);
  void (*haikeiDraw)(int side);
  void (*haikeiUpdate)(int slot, int flag);
  void (*hikCopyAnimState)(int from, int to);
  void (*haikeiStepScroll)(int slot);
  void (*haikeiCommitFrame)(int side);
  // The system buttons.
  void (*sysBtnUpdate)();
  int (*isSysBtnPanelShown)();
  void (*markSysBtnRedraw)();
  void (*drawSysBtns)();
  void (*commitSysBtnRedraw)();
  // The shell's mouse-action area marks and the debugger.
  int (*updateMouseActionAreaMarks)();
  void (*drawMouseActionAreaMarks)();
  int (*redrawMaskOverlayOn)();
  void (*drawDebugRedrawMask)();
  void (*updateDebugObjectSelection)();
  // In debug mode while a frame capture that shows the mouse cursor runs: 1, and the cursor is
  // prepared each frame (the shell fills CursorDraw) and drawn into the picture.
  int (*captureShowsCursor)();
  void (*prepareCursorDraw)();
  // Graphic objects.
  void (*updateObjSide)(int side);
  void (*markObjSideRedraw)(int side, int lower, int upper, int transition);
  void (*saveObjSideDrawState)(int side, int lower, int upper, int transition);
  void (*drawObjSideLevel)(int side, int level, int lower, int upper, int transition,
                           int normalPass);
  // Around the drawing of a pass: the objects taken once for it, and whether the levels up to
  // topLevel may be drawn band by band (drawObjSideLevel's drawers clip to the DrawClip and
  // write each pixel from that pixel alone).
  int (*prepareObjSideDraw)(int side, int lower, int upper, int transition, int normalPass,
                            int topLevel);
  void (*endObjSideDraw)();
  int (*isAnyFrontObjShown)();
  void (*stepWind)();  // the weather wind, after both object sides
  int (*takeDebugObjOverlayRequest)();
  void (*drawDebugObjOverlays)();
  // Message windows, button choices, mode icons and backlog windows.
  void (*updateMsgWins)();
  void (*buildMsgWinOrder)();
  int (*isAnyMsgWinVisible)();
  void (*markMsgWinRedraw)();
  void (*drawMsgWins)();
  void (*drawMsgWinTextsLate)();
  void (*commitMsgWinRedraw)();
  void (*resetVoiceReplayParts)();
  void (*markVoiceReplayIcons)();
  void (*commitVoiceReplayIcons)();
  void (*stepMsgCursorAnims)();
  void (*endMsgPrinterFrame)();
  void (*updateSelBtn)();
  int (*isSelBtnActive)();
  void (*markSelBtnRedraw)();
  void (*drawSelBtn)();
  void (*commitSelBtnRedraw)();
  void (*updateModeIcons)();
  int (*isAnyModeIconShown)();
  void (*markModeIconsRedraw)();
  void (*drawModeIcons)();
  void (*commitModeIcons)();
  void (*markMsgBkWindowRedraw)();
  void (*drawMsgBkWindow)();
  void (*commitMsgBkWindow)();
  void (*markFsMsgBkRedraw)();
  void (*drawFsMsgBk)();
  void (*commitFsMsgBkRedraw)();
};
extern RenderHooks RenderEngine;

// Points the table at the layers below and at empty entries for the layers above.
void ResetRenderHooks();

// The one running screen transition, written only by the transitions (scene_effects/wipe.cpp);
// the compositor reads its level, rectangles and banks. All fields in the transitions' order.
struct WipeParamsRecord {
  std::int32_t type;                        // the display number (WipeType)
  std::int32_t effect[6];                   // E1 to E6, by display number
  std::int32_t srcX1, srcY1, srcX2, srcY2;  // in the source bank, normalised, inclusive
  std::int32_t dstX, dstY;                  // where the source's top-left lands
  std::int32_t srcBank;                     // the new picture; below 0 nothing is copied
  std::int32_t newX1, newY1, newX2, newY2;  // the destination rectangle as read in bank 27
  std::int32_t dstBank;                     // receives the new picture at the finish
  std::int32_t oldX1, oldY1, oldX2, oldY2;  // as read in bank 26 and on the screen
  std::int32_t width, height;
  std::int32_t time;            // ms
  std::int32_t level;           // the object level before whose objects the frame is drawn
  std::int32_t sameBackground;  // 1 a background show; 2 its repeat: slot 1 follows slot 0
  std::int32_t noCommit;        // the finish copies and commits nothing
  std::int32_t done;            // 1 once the transition reached its end or was skipped
};
extern WipeParamsRecord WipeParams;

// The per-frame offsets of the two screen quake layers, written by the quake step.
struct QuakeOffsetsRecord {
  std::int32_t x[2];
  std::int32_t y[2];
};
extern QuakeOffsetsRecord QuakeOffsets;

// The mouse cursor as a capture draws it into the picture: the cursor image prepared by the
// shell (null: none) with this frame's look (pattern = animation frame, position, show) and the
// previous frame's, which mark where the cursor must be redrawn.
struct CursorDrawRecord {
  const G00Image* image;
  DisplayParams current;
  DisplayParams previous;
};
extern CursorDrawRecord CursorDraw;

}  // namespace sf
