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
  void (*stepWipeFrame)();
  void (*wipeDraw)();
  void (*stepLayerQuakes)();
  void (*stepScreenQuakeZoom)();
  void (*stepSerialPdtChannel)(int channel, int side, int flag);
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
  void (*commitObjSideRedraw)(int side, int lower, int upper, int transition);
  void (*drawObjLevel)(int side, int level, int lower, int upper, int transition, int normalPass);
  int (*isAnyFrontObjShown)();
  void (*stepWeatherShared)();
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

// The running transition's parameters, written by the transitions.
struct WipeParamsRecord {
  std::int32_t objLevel;  // the object level before whose objects the frame is drawn, -1 to 11
  std::int32_t x1, y1, x2, y2;  // the transition rectangle
  std::int32_t noCommit;        // the transition draws without committing the scene
  std::int32_t sameBackground;  // 2: the incoming background slot follows the outgoing one
  std::int32_t fromBank;        // the screen it starts from
  std::int32_t toBank;          // the picture it goes to
  std::int32_t toSourceX;       // the top-left of the picture's source rectangle
  std::int32_t toSourceY;
  std::int32_t toDestX;  // where that corner lands on the screen
  std::int32_t toDestY;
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
