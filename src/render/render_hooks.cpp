/*
 * Holds the table of function pointers through which the frame render reaches its neighbours, and
 * the storage of the plain records it shares with them. The default table binds the layers below
 * to their real functions and fills the layers above with empty functions, so a call through any
 * entry is valid even before start-up has installed the rest. RenderEngine begins as a copy of
 * that constant table; later code overwrites entries in the copy, and a reset assigns the constant
 * again.
 */
#include "render/render_hooks.h"

#include "base/system_save_record.h"
#include "graphics/draw_surface.h"
#include "objects/obj_debug_overlay.h"
#include "objects/obj_display.h"
#include "objects/obj_hooks.h"
#include "objects/wind.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/sel_btn.h"

namespace sf {

// Static storage starts every field at 0, so before the first transition srcBank is 0, which is
// not the "nothing is copied" of a value below 0.
WipeParamsRecord WipeParams;
// Zero in both layers until the quake step writes, which means no shift of the picture.
QuakeOffsetsRecord QuakeOffsets;
// The image pointer starts as null, so there is no cursor to draw until the shell prepares one.
CursorDrawRecord CursorDraw;

namespace {

// Neutral defaults until start-up installs the owners' answers and drawers: nothing to draw
// (no serial animation side, no slot), nothing shown.
void None() {}
// Serves the background entries that take one int, whether the table calls it a side or a slot.
void NoneSide(int) {}
// As frameStateKind this answers kRenderStateOther, and as specialCallRuns it answers no, so with
// the defaults ScreenFilterRestore runs a flash to its normal end.
int Zero() { return 0; }
// For haikeiSlotInUse: each background slot counts as unused.
int ZeroSide(int) { return 0; }
void NoneSerial(int, int, int, int) {}
void NoneSlots(int, int) {}

// Over the whole composed picture, each overlay under its switch: the button-object areas and
// the object display rectangles of the system save, and the object debugger's selection.
void DrawDebugObjOverlays() {
  // The clip is shared by all drawers and inclusive, hence the -1: a surface 1280 wide gives x2 =
  // 1279. It is widened first because the overlays cover the whole picture, and it stays that way
  // on return, so whoever draws next must set its own.
  DrawClip = {0, 0, DrawSurface.width - 1, DrawSurface.height - 1};
  if (SystemSave.debugOverlayFlags[5] != 0) DrawButtonDebugRects();
  if (SystemSave.debugOverlayFlags[6] != 0) DrawShownDebugRects();
  // Only the returned flag is used here. The two numbers exist because the query needs somewhere
  // to write, and the drawer takes no argument.
  int object = -1, child = -1;
  if (ObjEngine.debugSelection(&object, &child) != 0) DrawSelectedObjDebugRect();
}

// The entries are matched to the fields of RenderHooks by position alone, so a field added or
// moved there must be added or moved here too. Many neighbours share a signature: swapping
// MarkSelBtnRedraw and DrawSelBtn would still compile, and an entry left out at the end would
// become a null pointer. The comments at the right stand on the last entry of their group.
constexpr RenderHooks kDefaultRenderHooks = {Zero,
                                             Zero,  // interpreter
                                             None,
                                             None,
                                             None,
                                             None,
                                             NoneSerial,
                                             ZeroSide,
                                             NoneSide,  // transitions
                                             NoneSide,
                                             NoneSlots,
                                             NoneSlots,
                                             NoneSide,
                                             NoneSide,  // backgrounds
                                             None,
                                             Zero,
                                             None,
                                             None,
                                             None,  // system buttons
                                             Zero,
                                             None,
                                             Zero,
                                             None,
                                             None,  // shell, debugger
                                             Zero,
                                             None,  // capture cursor
                                             UpdateObjSide,
                                             MarkObjSideRedraw,
                                             SaveObjSideDrawState,
                                             DrawObjSideLevel,
                                             PrepareObjSideDraw,
                                             EndObjSideDraw,
                                             IsAnyFrontObjShown,
                                             StepWind,
                                             TakeDebugObjOverlayRequest,
                                             DrawDebugObjOverlays,
                                             UpdateMsgWins,
                                             BuildMsgWinOrder,
                                             IsAnyMsgWinVisible,
                                             MarkMsgWinRedraw,
                                             DrawMsgWins,
                                             DrawMsgWinTextsLate,
                                             CommitMsgWinRedraw,
                                             ResetVoiceReplayParts,
                                             MarkVoiceReplayIcons,
                                             CommitVoiceReplayIcons,
                                             StepMsgCursorAnims,
                                             EndMsgPrinterFrame,
                                             UpdateSelBtn,
                                             IsSelBtnLive,
                                             MarkSelBtnRedraw,
                                             DrawSelBtn,
                                             CommitSelBtnRedraw,
                                             UpdateModeIcons,
                                             IsAnyModeIconShown,
                                             MarkModeIconsRedraw,
                                             DrawModeIcons,
                                             CommitModeIcons,
                                             MarkMsgBkWindowRedraw,
                                             DrawMsgBkWindow,
                                             CommitMsgBkWindow,
                                             MarkFsMsgBkRedraw,
                                             DrawFsMsgBk,
                                             CommitFsMsgBkRedraw};

}  // namespace

// Constant-initialised, so the table is complete before any start-up code runs.
RenderHooks RenderEngine = kDefaultRenderHooks;

// Replaces the whole table, so entries installed at start-up are lost as well and must be
// installed again. The wipe, quake and cursor records keep their values.
void ResetRenderHooks() { RenderEngine = kDefaultRenderHooks; }

}  // namespace sf
