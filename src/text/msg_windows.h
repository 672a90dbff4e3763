// The 64 message windows: their saved state (MsgWinState, inside the save state block) and
// working state (MsgWinWork, never saved), their initialisation and release, text-area layout,
// frame geometry, the mask operations of the multi-message command and the keeping of all
// windows across scenario and special calls.
#pragma once

#include <cstdint>

#include "base/anim_value.h"
#include "base/memory.h"
#include "base/record_layout.h"
#include "config/gameexe_windows.h"
#include "graphics/display_params.h"
#include "text/glyph_buffer.h"
#include "text/msg_cmd_state.h"
#include "text/msg_store.h"

namespace sf {

constexpr int kMsgWinFaceCount = 8;
constexpr int kMsgWinButtonCount = 16;
constexpr int kFaceNameSize = 36;

// The saved part of a face slot.
struct MsgWinFaceState {
  char name[kFaceNameSize];  // upper case, NUL-terminated; empty = no face
  std::int32_t mode;         // load mode, -1 none
  std::int32_t reserved;     // cleared on reset
  std::int32_t values[5];    // "FACE." n; the fourth keeps the face across pages
};
static_assert(sizeof(MsgWinFaceState) == 64);

// The saved state of one window (720 bytes of the save state block each). Our own layout: the
// format fixes only the size, so every offset is pinned below.
struct MsgWinState {
  std::int32_t mojiSize;  // 8..256
  std::int32_t mojiRepX;
  std::int32_t mojiRepY;
  std::int32_t mojiColor;    // colour-table index
  std::int32_t shadowColor;  // colour-table index
  std::int32_t anmUse;       // 0: opens and closes are instant
  std::int32_t openAnmMod;
  std::int32_t openAnmTime;  // ms
  std::int32_t closeAnmMod;
  std::int32_t closeAnmTime;
  std::int32_t speakerColor;  // -1 none
  std::int32_t speakerShadowColor;
  std::int32_t textX;  // the next character's place in the text area
  std::int32_t textY;
  std::int32_t lineStartX;      // moved by indentation
  std::int32_t pageEndPending;  // the next text turns it into a page clear
  std::int32_t clearMode;       // 0 none, 1 overflow clear, 2 new page
  std::int32_t textContentValue;
  MsgWinFaceState faces[kMsgWinFaceCount];
  std::int32_t dispSwitch;
  std::int32_t priority;  // 0..63, 63 front-most; the 64 form a permutation
  // The base position from "POS" and the current one with its screen rectangle (inclusive).
  std::int32_t baseX, baseY, baseXAnchor, baseYAnchor;
  std::int32_t curXAnchor, curYAnchor, curX, curY;
  std::int32_t curLeft, curTop, curRight, curBottom;
  std::int32_t moveX;  // the drawing position
  std::int32_t moveY;
  std::int32_t wakuNo;
  std::int32_t wakuMod;  // 0: the player's frame choice
  std::int32_t attrMod;
  std::uint8_t attr[4];  // red, green, blue, alpha
  std::int32_t attrMode;
  // Ruby: mode (0 none, 1 base text, 2 base closed), line-break flag, the two segments' flags,
  // then start x, end x and y of each segment.
  std::int32_t rubyMode, rubyLineBreak, rubyFirst, rubySecond;
  std::int32_t rubyFirstStartX, rubyFirstEndX, rubyFirstY;
  std::int32_t rubySecondStartX, rubySecondEndX, rubySecondY;
  std::int32_t excluded;  // lifted before text, which sets reshow to 2
  std::int32_t reshow;
  std::uint8_t pad716[4];
};
SF_REGION(MsgWinState, mojiSize, 0, 4);
SF_REGION(MsgWinState, mojiRepX, 4, 4);
SF_REGION(MsgWinState, mojiRepY, 8, 4);
SF_REGION(MsgWinState, mojiColor, 12, 4);
SF_REGION(MsgWinState, shadowColor, 16, 4);
SF_REGION(MsgWinState, anmUse, 20, 4);
SF_REGION(MsgWinState, openAnmMod, 24, 4);
SF_REGION(MsgWinState, openAnmTime, 28, 4);
SF_REGION(MsgWinState, closeAnmMod, 32, 4);
SF_REGION(MsgWinState, closeAnmTime, 36, 4);
SF_REGION(MsgWinState, speakerColor, 40, 4);
SF_REGION(MsgWinState, speakerShadowColor, 44, 4);
SF_REGION(MsgWinState, textX, 48, 4);
SF_REGION(MsgWinState, textY, 52, 4);
SF_REGION(MsgWinState, lineStartX, 56, 4);
SF_REGION(MsgWinState, pageEndPending, 60, 4);
SF_REGION(MsgWinState, clearMode, 64, 4);
SF_REGION(MsgWinState, textContentValue, 68, 4);
SF_REGION(MsgWinState, faces, 72, 512);
SF_REGION(MsgWinState, dispSwitch, 584, 4);
SF_REGION(MsgWinState, priority, 588, 4);
SF_REGION(MsgWinState, baseX, 592, 4);
SF_REGION(MsgWinState, baseY, 596, 4);
SF_REGION(MsgWinState, baseXAnchor, 600, 4);
SF_REGION(MsgWinState, baseYAnchor, 604, 4);
SF_REGION(MsgWinState, curXAnchor, 608, 4);
SF_REGION(MsgWinState, curYAnchor, 612, 4);
SF_REGION(MsgWinState, curX, 616, 4);
SF_REGION(MsgWinState, curY, 620, 4);
SF_REGION(MsgWinState, curLeft, 624, 4);
SF_REGION(MsgWinState, curTop, 628, 4);
SF_REGION(MsgWinState, curRight, 632, 4);
SF_REGION(MsgWinState, curBottom, 636, 4);
SF_REGION(MsgWinState, moveX, 640, 4);
SF_REGION(MsgWinState, moveY, 644, 4);
SF_REGION(MsgWinState, wakuNo, 648, 4);
SF_REGION(MsgWinState, wakuMod, 652, 4);
SF_REGION(MsgWinState, attrMod, 656, 4);
SF_REGION(MsgWinState, attr, 660, 4);
SF_REGION(MsgWinState, attrMode, 664, 4);
SF_REGION(MsgWinState, rubyMode, 668, 4);
SF_REGION(MsgWinState, rubyLineBreak, 672, 4);
SF_REGION(MsgWinState, rubyFirst, 676, 4);
SF_REGION(MsgWinState, rubySecond, 680, 4);
SF_REGION(MsgWinState, rubyFirstStartX, 684, 4);
SF_REGION(MsgWinState, rubyFirstEndX, 688, 4);
SF_REGION(MsgWinState, rubyFirstY, 692, 4);
SF_REGION(MsgWinState, rubySecondStartX, 696, 4);
SF_REGION(MsgWinState, rubySecondEndX, 700, 4);
SF_REGION(MsgWinState, rubySecondY, 704, 4);
SF_REGION(MsgWinState, excluded, 708, 4);
SF_REGION(MsgWinState, reshow, 712, 4);
SF_REGION(MsgWinState, pad716, 716, 4);
static_assert(sizeof(MsgWinState) == 720);

// The 64 records live in the save state block, which binds this reference.
extern MsgWinState (&MsgWinStates)[kMsgWinCount];

// A rectangle as x, y, width, height.
struct MsgWinRectXYWH {
  int x = 0, y = 0, w = 0, h = 0;
};

// The frame around a window or name box: tile counts across and down, the outer and the inner
// rectangle, and the frame set's offset of the text origin.
struct MsgWinFrameRects {
  int tilesX = 0, tilesY = 0;
  MsgWinRectXYWH outer;
  MsgWinRectXYWH inner;
  int offsetX = 0, offsetY = 0;
};

struct MsgWinButton {
  int slot = -1;  // g00 cache slot of its image
  int previousSlot = -1;
  DisplayParams disp = kResetDisplayParams;
  DisplayParams dispPrevious = kResetDisplayParams;
  int x = 0, y = 0;
};

// A cached frame-part tile: keys (-1 = empty), counts and its pixels.
struct WakuPartTile {
  int keyA = -1, keyB = -1, part = -1;
  int countX = 0, countY = 0;
  MemBlock pixels;
  int width = 0, height = 0;
};
constexpr int kWakuPartCaches = 4;
constexpr int kWakuPartTiles = 5;

struct MsgWinFaceWork {
  int slot = -1;  // g00 cache slot, one reference held
  DisplayParams disp = kResetDisplayParams;
  DisplayParams dispPrevious = {};
  int changeCount = 0;
  int releaseFlag = 0;
  char pendingName[kFaceNameSize] = {};
  int pendingMode = -1;  // -1 none
};

// The values whose change redraws a window, as the geometry step last took them: the show
// request, the current anchors and distances, the window and text area sizes, the text size and
// the priority.
struct MsgWinChangeSnapshot {
  int requested = 0;
  int xAnchor = 0, yAnchor = 0, x = 0, y = 0;
  int width = 0, height = 0;
  int bufWidth = 0, bufHeight = 0;
  int textWidth = 0, textHeight = 0;
  int priority = 0;
  friend bool operator==(const MsgWinChangeSnapshot&, const MsgWinChangeSnapshot&) = default;
};

// The animated values of a window's open or close beside its time value.
enum MsgWinAnmValue : int { kMsgWinAnmAngle = 0, kMsgWinAnmZoomX = 1, kMsgWinAnmZoomY = 2 };

// The layout values a special call keeps for each window with its state.
struct MsgWinLayoutValues {
  int cols = 0, rows = 0;
  int width = 0, height = 0;        // the content area
  int bufWidth = 0, bufHeight = 0;  // the text area
  int textWidth = 0, textHeight = 0;
  int pitchX = 0, pitchY = 0;
  // Right-side allowances: the reserved line end, the line-end margin, the larger margin.
  int allowance[3] = {};
  int textEndX = 0, textEndY = 0;
  int textOriginX = 0, textOriginY = 0;
  MsgWinFrameRects frame;
  int hasText = 0;
  int nameState = 2;
};

// The working state of one window, never saved. Its initial value is what the initialisation
// gives a window apart from the values taken from the settings. Those values and the page state
// that the first frames change come first, together, so that a start writes few pages of the 64
// works.
struct MsgWinWork {
  MsgWinLayoutValues layout;
  MsgStore msgStore;  // its snapshot holds the layout the page is replayed with
  // The values whose change redraws the window, as the geometry step last took them.
  MsgWinChangeSnapshot changeSnapshot;
  // The name text area: the name box's size for one character, or its frame's inner size.
  int nameAreaWidth = 0, nameAreaHeight = 0;
  // The name box: the name text's size, whether the box is in use, its image size.
  int nameTextWidth = 0, nameTextHeight = 0;
  std::uint8_t nameBoxUsed = 0;
  int nameImageWidth = 0, nameImageHeight = 0;
  // The printer's page state, which a page clear resets: its page-break flag (the text position
  // stays), the overflow-wait suppression, the message-kind state (break-per-kind request, kind,
  // previous kind) and the deferred line break the interpreter completes at its next step.
  int pageBreak = 0;
  int overflowWaitSuppressed = 0;
  int kindBreakRequest = 0, msgKind = 0, msgKindPrevious = 0;
  int deferredLineBreak = 0;
  // The speaker name was set on this page (a full clear then keeps it in the store).
  int nameSetThisPage = 0;
  int shown = 0;  // the state the window has reached
  // Asked to be shown; a nonzero write marks the window in MsgWinMayBeRequested.
  MsgWinMarkedValue<int, MarkMsgWinMayBeRequested> requested;
  int forcePageEnd = 0;  // the page counts as full: the next character starts a new one
  // Set by the key-wait commands: the window has waited for a key since its last character (the
  // next overflow then starts its page without a key wait).
  int keyWaited = 0;
  int clearState = 0;  // 1 or 2 while the text is being cleared
  int cleared = 0;
  MsgWinStoreFlag<std::uint8_t> used;  // used since last closed
  // The rectangles last covered by freed glyph buffers (-1 = none) and their redraw bytes.
  std::uint8_t oldRectRedraw = 0;
  int oldRect[4] = {-1, -1, -1, -1};
  std::uint8_t oldRect2Redraw = 0;
  int oldRect2[4] = {-1, -1, -1, -1};
  // Set by an overflow: the pending text was restarted; the new page keeps the indentation.
  int lineRestarted = 0;
  int lineKeepIndent = 0;
  // The page began with the speaker name and holds no scene character yet.
  int nameOnlyPage = 0;
  // The frame's record: alpha = opacity, show = open, changeCount = the window's.
  DisplayParams wakuDisp = kResetDisplayParams;
  DisplayParams nameDisp = kResetDisplayParams;
  DisplayParams wakuDispPrevious = {};
  DisplayParams nameDispPrevious = {};
  MojiBuffer glyphs;
  int contentValues[5] = {};
  // The name box's frame and text origin.
  MsgWinFrameRects nameFrame;
  int nameTextX = 0, nameTextY = 0;
  MojiBuffer nameGlyphs;
  WakuPartTile wakuTiles[kWakuPartCaches][kWakuPartTiles];
  // The front layer's quake offsets this frame (x, y): pair 0 shakes the box, the name and the
  // faces, pair 1 the text and the cursors.
  int quake[2][2] = {};
  // The drag by the move button: 0 none, 1 started, 2 dragging; the mouse and window position it
  // began at.
  int dragState = 0;
  int grabMouseX = 0, grabMouseY = 0, grabWinX = 0, grabWinY = 0;
  int highlight = 0;  // 64 while the frame is highlighted: its brightness
  // The screen box of the choice item under the pointer as the last frame marked it, -1 none.
  int selItemRect[4] = {-1, -1, -1, -1};
  MsgWinButton buttons[kMsgWinButtonCount];
  int anmKind = -1;             // -1 none, 0..16, +1000 closing
  AnimValue anmTime = {};       // 0..255: the window's alpha while it animates
  AnimValue anmValues[4] = {};  // by MsgWinAnmValue
  // A slide's offset this frame, and where it runs from and to (x, y).
  int slide[2] = {}, slideFrom[2] = {}, slideTo[2] = {};
  MemBlock pendingText;  // text the window still prints
  int pendingPos = 0;    // read position in it, 0 = none
  // pendingPos and the line state, moved aside over a scenario call.
  int stashPendingPos = 0;
  int stashLineRestarted = 0;
  int stashLineKeepIndent = 0;
  int namaeIndex = -1;
  MsgWinFaceWork faces[kMsgWinFaceCount];
  MsgStore nameStore;  // the copy of msgStore the multi-message printing returns to
};
extern MsgWinWork MsgWinWorks[kMsgWinCount];
// Bit w is set while window w's `used` or store open flag may be nonzero: every nonzero write
// sets it (MsgWinStoreFlag); only the backlog's store clears it, on seeing both at 0.
extern std::uint64_t MsgWinMayHoldText;
// Bit w is set while window w's `requested` may be nonzero: every nonzero write sets it; only
// DropUnusedShowRequests clears it, on seeing the request at 0.
extern std::uint64_t MsgWinMayBeRequested;
static_assert(kMsgWinCount <= 64);
constexpr std::uint64_t kAllMsgWinBits =
    kMsgWinCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kMsgWinCount) - 1;

// The key-wait cursor and the choice cursor, one each for all windows.
struct KeyWaitCursorRecord {
  int window = -1;
  int kind = 0;  // 0 line end, 1 page end
  int x = 0, y = 0;
  int shown = 0;
  int changeCount = 0;
  AnimValue frame = {};
  DisplayParams disp = {};
};
extern KeyWaitCursorRecord KeyWaitCursor;
struct SelCursorRecord {
  int image = -2;  // -2 hidden
  int window = -1;
  int shown = 0;
  int alpha = 255;
  int changeCount = 0;
  AnimValue frame = {};
  DisplayParams disp = {};
};
extern SelCursorRecord SelCursor;

// The printer's open wait: 0 none; 1 a window must open (or the timing restart) before the next
// character; 2 the printer has waited once.
extern int MsgWinOpenWait;
// 1 while the player's voice-only mode hides the text.
extern int VoiceOnlyHideText;

// Initialises window n from its settings (called for every window at game-system start).
void InitMsgWin(int window);
// Releases all 64 windows (game-system release).
void FreeAllMsgWins();
// Lays out the text area for cols x rows; f1 and f2 choose the right allowance.
void LayoutMsgWinText(int window, int cols, int rows, int f1, int f2);
// Lays the window out again when its configured MOJI_CNT changed since.
void RelayoutMsgWinIfResized(int window);
// Frees the window's glyph buffer, marking what it covered for redraw.
void FreeMsgWinGlyphs(MsgWinWork& work);
// Drops the glyphs the same way but keeps the buffer's memory for the next page.
void EmptyMsgWinGlyphs(MsgWinWork& work);
void MoveMsgWin(int window, int dx, int dy, int clamp);
// The frame number 0..7: the window's own, or the player's choice.
int GetMsgWinFrameNo(int window);

// Frame geometry.
struct WakuMeasure {
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  int unitsX = 0, unitsY = 0;
  int width = 0, height = 0;
};
WakuMeasure MeasureWakuTiles(int set, int frame, int width, int height, const int (&area)[4]);
MsgWinFrameRects ComputeWakuRects(int x, int y, int set, int frame, int width, int height);
void ComputeMsgWinFrameRects(int window);
void UpdateMsgWinNameBoxRect(int window);
// Places a w x h rectangle at (x, y) from corner 0..3 (top-left, top-right, bottom-left,
// bottom-right) of base; with skipEmpty an empty size places nothing. 1 when placed.
int AnchorRectToCorner(int corner, int x, int y, int w, int h, const MsgWinRectXYWH& base,
                       MsgWinRectXYWH* out, int skipEmpty);

// The multi-message command's operations over a 64-byte mask (non-zero = included);
// MsgWinMaskGetRequested writes bytes 64..127.
void MsgWinMaskStartPage(const std::uint8_t* mask);
void MsgWinMaskGetRequested(std::uint8_t* mask);
void MsgWinMaskShowRequested(const std::uint8_t* mask);
void MsgWinMaskMarkHasText(const std::uint8_t* mask);
void MsgWinMaskShow(const std::uint8_t* mask);

// Around a call: every window's pending-text position and line state moved aside, and back.
void StashMsgWinPendingText();
void RestoreMsgWinPendingText();
// Around a special call: every window kept in its call slot, the text settings reset; and
// restored (with freeSlots the slots are released).
void SaveAllMsgWinsForCall();
void RestoreAllMsgWin(int freeSlots);
// 1 while the windows are kept for a special call.
int MsgWinCallSlotsHeld();

// A loaded state is outside input: colours, sizes, frame numbers, face names and priorities
// brought back into their ranges.
void RepairLoadedMsgWinStates();

// Properties used by the lifecycle.
void UpdateMsgWinTextMetrics(int window);
void SetMsgWinBasePos(int window, int x, int y, int mode);
// The character size of one window or of all: -1 the configured size, else clamped to 8..256;
// the configured spacing, the text metrics recomputed.
void SetMsgWinMojiSize(int window, int size);
void SetMsgWinMojiSizeAll(int size);
void SetMsgWinColorsAll(int text, int shadow);
void ResetMsgWinAnm(int window, int close);
void ResetMsgWinAnmAll(int close);
// A new page's text position.
void ResetMsgWinTextPos(int window);
// Room checks of the text area: type 0 one character and the key-wait cursor, 1 one character,
// 2 half a character, any other type fits; the next line below the current one; and the room for
// the next character: 0 no text area, 1 the page is full, 2 it goes on.
int FitsOnMsgWinLine(int window, int type);
int FitsNextMsgWinLine(int window);
int CheckMsgWinRoom(int window, int type);
void ResetMsgWinFace(int window, int face);
void ReleaseMsgWinFace(int window, int face);
void ReleaseMsgWinFaces(int window);
void InitWakuPartCache(WakuPartTile (&cache)[kWakuPartTiles]);
void FreeWakuPartCache(WakuPartTile (&cache)[kWakuPartTiles]);
// The tile of part `part` of frame (set, frame) repeated countX times across and countY times
// down, kept in entry `entry` of the cache and built again when its key changes; null when the
// frame has no image, a count is below 1 or the tile would pass 3 screens in a direction.
const WakuPartTile* GetWakuPartTile(WakuPartTile (&cache)[kWakuPartTiles], int entry, int set,
                                    int frame, int part, int countX, int countY);

// The geometry step of every available window (the interpreter's state step) and of one: frame
// rectangles, the drag, the base position (initial), keeping on the screen and the anchored
// place, the text origin.
void UpdateAllMsgWinGeometry();
void UpdateMsgWinGeometry(int window, int initial);
void UpdateMsgWinGeometryNow(int window, int flag);
// Sizes the name text area for one character (initialisation).
void SetupMsgWinNameArea(int window);
// One drag step: ends with both mouse buttons up; sets *backToBase when the cursor left the
// game's picture; else the window keeps its offset to the mouse.
void DragMsgWin(int window, int* backToBase);
// The base position becomes the current one and the window moves there (clamped).
void ApplyMsgWinBasePos(int window);
// The window's place recorded as its current position, anchored to the nearer edge.
void RecordMsgWinMovePos(int window);
// The per-frame update of every window the compositor runs before drawing, and of one: display
// values, button images and patterns, glyph and cursor placement, and the redraw marking.
void UpdateAllMsgWins();
void UpdateMsgWinFrame(int window);
// While a window is dragged as an outline: only the edges of its old and new box are marked.
void MarkMsgWinOutlines(MsgWinWork& work);
// After the frame is drawn: the current display values become the previous ones.
void CommitAllMsgWins();
// Every write of a window's frame show or alpha, drag state, animation values or freed glyph
// rectangles, outside the frame's update and commit, is followed by this call: a window found at
// rest is passed by until something wakes it.
void WakeMsgWin(MsgWinWork& work);
// Bit w set while window w rests closed: its frame is not shown and nothing of it is drawn.
std::uint64_t ClosedMsgWins();
// -1 for a bad or unavailable window (with configuredOnly, also one not configured); 1 when it
// is drawn this frame; else 0.
int IsMsgWinVisible(int window, int configuredOnly);
// The open and close animations. Per frame (the shell's frame step): every window whose request
// changed starts its animation and the interpreter enters MESSWIND_ANM; 1 while something
// animates or a page is being cleared.
int StepMsgWinOpenClose();
// Starts one window's animation over |ms| of kind 0..16 (other kinds at once); 255 when there
// is nothing to animate.
int AnimateMsgWinOpenClose(int ms, int window, int open, int kind);
// One step (finish: at once); 1 while it runs.
int StepMsgWinAnim(MsgWinWork& work, int finish);
// The step of MESSWIND_ANM: pops when every animation (and, after a close-all or reopen, the
// system buttons' fade) has ended.
void StepMsgWinAnimState();
// The start offset of a slide of kind 2..8 from the window's outer rectangle.
void ComputeSlideOffset(const MsgWinWork& work, int kind, int* dx, int* dy);
// Every shown window closed over 150 ms with the system buttons; the windows shown when the
// special call began closed, and reopened (kind -1 none).
void CloseAllMsgWins(int kind);
void CloseSavedMsgWins(int kind);
void ReopenSavedMsgWins(int kind);
// 1 while the interpreter waits in MESSWIND_ANM entered by the per-frame step (not by closing or
// reopening every window).
int MsgWinAnmFromFrameStep();
// 1 when the window was shown when its call slot was filled.
int MsgWinCallSlotShown(int window);

// Hides the windows until the next text: the next character clears it and redraws them.
extern int MsgWinHiddenFlag;
// Sets the flag (special calls hide the windows with it); a change redraws the open windows.
void SetMsgWinHiddenFlag(int hidden);

// Characters and lines. A character goes to the window's text position: drawn into its glyph
// buffer (draw), kept in its message store (store) and the full-screen backlog's page
// (toBackPage); x then moves by the character advance, or half of it.
void PutMsgWinChar(int window, int code, int half, int toBackPage, int group, int dim, int draw,
                   int store);
// A pictograph in the text colour (coloured) or its own; a full advance.
void PutMsgWinPicto(int window, int number, int coloured, int toBackPage, int group, int dim,
                    int draw, int store);
// Draws one glyph at the text position into the window's glyph buffer.
void DrawMsgWinGlyph(int window, int code, int group, int dim);
// x back to the indentation, y one line down; with record, in debug mode, a line-break record.
void BreakMsgWinLine(int window, int toBackPage, int record);

// The speaker-name box.
void ClearMsgWinName(MsgWinWork& work);
// Sizes the box for the name (none for an empty name).
void SetMsgWinName(const char* name, int window);
// Sizes the box, draws the name into it and keeps it in the store.
void PrintMsgWinName(int window, const char* name);
void DiscardMsgWinName(int window);
// The window's current speaker forgotten (-1: all windows).
void ResetMsgWinNameState(int window);

// Ruby over a span of base text.
void TrackMsgWinRubyBase(int window);
void BreakMsgWinRubyLine(int window);
void CloseMsgWinRuby(int window);
void PrintMsgWinRuby(int window, const char* text);
void DrawMsgWinRuby(int window, int endX, const char* text, int count, int size, int startX,
                    int baseY);

// Faces: set (name null or empty releases; while a page clear is requested only remembered,
// unless now), the pending ones applied at a page clear, all loaded again after a load.
void SetMsgWinFace(int face, int window, const char* name, int mode, int now, int updateStore);
void ApplyPendingMsgWinFaces(int window, int keep);
void ReloadAllMsgWinFaces();

// Pages.
void StartMsgWinPage(int window, int clearAll, int storeInBacklog);
void RequestClearAllMsgWins();
// Carries out the pending page clears of the windows not shown (force: of every window).
void CommitPendingPageClears(int force);
void ClearMsgWinPage(int window, int full, int keepPos);
void InvalidateUnframedMsgWins();

// The key-wait cursor at the line or page end of the window; the choice cursor.
void PlaceKeyWaitCursor(int page, int window);
void ShowSelCursor(int image, int window);

// Store access of one window.
void AppendMsgStoreOfWin(int window, int kind, int x, int y, int size, int code, int picto,
                         int colour, int shadow, int group, int dim);
void SetMsgStoreNameOfWin(int window, const char* name, int colour, int shadow, int flag);
void UpdateMsgStoreFacesOfWin(int window);
// The records of all 64 stores.
int CountMsgStoreRecords();

// Every window's page stored in the backlog at its ring position; with force the position stays
// (the current page, shown at distance 0).
void MsgBkStoreAll(int force);
// The full-screen backlog's page: a character, pictograph or line break of a window's text, and
// the speaker name, sized and shown by the window's name settings.
void FsMsgBkAppendCharOfWin(int window, int size, int code, int kind, int picto);
void FsMsgBkSetNameOfWin(int window, const char* name);

// Set by the text printers when a bytecode run printed text; read by the EVENT step.
extern int MsgTextChanged;
// Characters printed since the current message began (0: the next is its first), and the
// WaitClock at the first of them; the text waits measure from them.
extern int MsgPageCharCount;
extern std::int32_t MsgTextStartTime;
// The message key's phase: 0 idle, 2 pressed and released.
extern int MsgKeyPhase;
// The next text goes out without waiting, once (MsgNoWaitOnce of text/msg_cmd_state.h); every
// end of a wait clears it.

constexpr int kMsgWinFrontPriority = 63;

// 1 while any window's shown state differs from the requested one or a page is being cleared:
// the text waits until the frame step has opened or cleared them.
int IsMsgWinAnimating();
// Every write of a window's shown, requested or clearState is followed by this call, which keeps
// the set of windows in transition that IsMsgWinAnimating answers from at every bytecode step.
void NoteMsgWinTransition(const MsgWinWork& work);
// With 0: not 0 when any window is open or holds text; with 1 only windows with text that are
// not closing count.
int IsAnyMsgWinOpen(int textOnly);
// The speaker's text and shadow colour indices (outside 0..255: the window's own colours).
void SetMsgWinTextColor(int window, int color, int shadowColor);
// Moves the window in the drawing order (63 front); the 64 priorities stay a permutation.
void SetMsgWinPriority(int window, int priority);
// Rebuilds MsgWinOrder from the priorities: entry p the (lowest-numbered) window of priority p,
// entry 63 the front-most. In debug mode a window met twice shows one box per run
// (MsgWinPriorityBoxShown; a test may clear it).
void BuildMsgWinOrder();
extern int MsgWinOrder[kMsgWinCount];
extern int MsgWinPriorityBoxShown;
// Two switches that make every window open and close at once: one set by the graphics
// commands, one by the frame step.
extern int MsgWinAnmSuppressFlags[2];
// Completes the window's deferred line break, when it has one.
void MsgWinDeferredLineBreak(int window);
// Starts a new text page: with storeInBacklog the page first goes to the backlog; then the text
// of the windows flagged for clearing (all windows with allWindows) is cleared.
void StartNewMsgPage(int allWindows, int storeInBacklog);
// Whether any window is flagged for clearing, which a new page would act on.
bool AnyMsgWinClearMode();
// Requests showing of every window that holds text and is not hidden.
void ShowUsedMsgWins();
// Requests that the window be shown and marks it used; a window not used before clears the
// skip-key latch and is presented before the next character.
void ShowMsgWin(int window);
// Every used window without a pending page clear shown at once, without its open animation.
void ShowUsedMsgWinsAtOnce();
// The window's own background colour (components cut to their low byte) and mode.
void SetMsgWinAttr(int window, int red, int green, int blue, int alpha, int mode);
// The open and close animations of every window on or off.
void SetMsgWinAnmOverrideAll(int on);
// Base position: back to the configured "POS"; read as anchor mode (1 x from the right, 2 y
// from the bottom), x and y.
void ResetMsgWinBasePos(int window);
void GetMsgWinBasePos(int window, int* mode, int* x, int* y);
// The current position and its screen rectangle, from the edges the mode anchors to; by axes
// (an anchor other than 0 or 1 leaves its axis); back to the base position; read back.
void SetMsgWinMovePos(int mode, int window, int x, int y);
void SetMsgWinMoveAxes(int window, int x, int xAnchor, int yAnchor, int y);
void ResetMsgWinMovePos(int window);
void GetMsgWinMovePos(int window, int* mode, int* x, int* y);
// A window whose display switch is 0 is not drawn; a change redraws it.
void SetMsgWinDispSwitch(int window, int on);
void SetMsgWinDispSwitchAll(int on);
// Each frame: the front layer's quake offsets taken into every window but those resting closed.
void ApplyQuakeToMsgWins();
// The offsets the last ApplyQuakeToMsgWins took, into one window.
void TakeMsgWinQuake(MsgWinWork& work);

// The marks of a window's state that the text preparation reads and sets.
int MsgWinIsExcluded(int window);
// Lifts the window's excluded mark before text.
void MsgWinReinclude(int window);
int MsgWinHasShowRequest(int window);
// Before a message save point: a window whose text was to be cleared at the next text keeps it,
// and its two text counters start again.
void MsgWinDropClearMark(int window);
int MsgWinIsUsed(int window);
// Marks the window used with a show request.
void MsgWinRequestShow(int window);
// Every window that is not in use or is being cleared loses its show request.
void DropUnusedShowRequests();
void MsgWinMarkHoldsText(int window);
// Inline: the main loop asks after every command.
inline int MsgWinHasPendingName(int window) {
  if (window < 0 || window >= kMsgWinCount) return 0;
  const MsgWinWork& work = MsgWinWorks[window];
  return work.pendingText.data != nullptr && work.pendingPos != 0 ? 1 : 0;
}

// The step of FULLSCREEN_MSGBK: pops when the backlog closes.
void StepFsMsgBk();

void HideSelCursor();
// The backlog across an EX call: whether it was open when the call began (kept then), the answer
// whether it is to open again (open at the call, or a reopen pending), the request that leaves
// the reopen pending, and the backlog's opening taking it (1 when one was pending).
void KeepMsgBkOpenAtCall(int open);
int BacklogReopenWanted();
void RequestBacklogReopen();
int TakeBacklogReopen();

// The message windows during special and EX calls: the interrupt display switch (the setter
// gives 1 when it changed, and the open windows are redrawn); one more change counted for a window
// in use.
extern int MsgWinInterruptSwitch;
int SetMsgWinInterruptSwitch(int on);
void MsgWinCountChange(int window);

// The choice cursor goes back to none (image -2, window -1, its parameters cleared).
void ResetSelCursor();
// The window's text origin on the screen, which the hit rectangles of its choices are relative
// to.
void MsgWinScreenPos(int window, int* x, int* y);
// Clears the windows' marks of text waiting to be shown.
void ClearMsgWinPendingText();

// The message windows as the window buttons and the backlog see them.
int MsgWinIsOpen(int window);
// 1 when the game mouse is on frame button id (0..15) of the window, placed from its corner of
// the window's outer rectangle.
int HitTestMsgWinButton(int window, int id);
// The first voice of the window's page as last replayed in the backlog's style (-1 none), and its
// layout byte.
int MsgWinKoeNumber(int window);
int MsgWinKoeLayout(int window);
// The window follows the mouse from the game position where its drag began.
void StartMsgWinDrag(int window, int mouseX, int mouseY);
// The key-wait cursor of the message key wait is no longer wanted.
void ClearKeyWaitCursorMark();
// Every open window is drawn again.
void InvalidateOpenMsgWins();
// Every window's message store copied into its copy (nameStore), and back.
void CopyAllMsgStoresToCopies();
void CopyAllMsgStoresFromCopies();
// Every window's text drawn again: live from its message store (its stored layout and name,
// faces from the window's state with facesMode 2, from the store's copy with 1), or from the
// backlog entry at distance, in the backlog's colours with backlogStyle. A distance beyond the
// backlog changes nothing; skipped text is drawn without shadows.
void RedrawAllMsgWinText(int live, int distance, int facesMode, int backlogStyle);
// The store's layout snapshot taken from the window as it is now.
void SnapshotMsgWinLayout(int window);
// The window backlog's and the full-screen backlog's entry counts, and whether the backlog
// opens full screen ("#WINDOW_MSGBK_BACKUP=2", taken at game-system start); kept by the
// backlogs.
struct MsgBkCountRecord {
  int entries = 0;
  int fsEntries = 0;
  int fsMode = 0;
};
extern MsgBkCountRecord MsgBkCounts;
// The voice the backlog's voice button replays on the page at position, -1 none.
int MsgBkEntryKoe(int position);
// The full-screen backlog: the collected page committed to the ring (storeOnly: stored at the
// write position and kept, as the view's newest entry), the design set loaded, laid out at a
// character size and name mode, the entries in view rendered.
void CommitFsMsgBkPage(int storeOnly);
// The page being collected, with the ring's positions, copied aside and back (a multi-message
// feeds its page again at every step).
void BackupFsMsgBkPage();
void RestoreFsMsgBkPage();
void LoadFsMsgBkSet(int set);
void LayoutFsMsgBk(int size, int nameMode);
void RenderVisibleFsMsgBk();
// The backlog's 64 per-window rings and counters cleared (nothing freed); the backlog emptied.
void InitMsgBk();
void FreeMsgBk();
// The full-screen backlog: its collection state reset, emptied, its view reset, its images
// released, its rendered text images dropped; and its files' checks (voice icon, item i of set
// n) for the start-up report.
void InitFsMsgBk();
void FreeFsMsgBk();
void ResetFsMsgBkView();
void ReleaseFsMsgBkImages();
void DiscardFsMsgBkTextImages();
void FreeAllFsMsgBkGlyphs();
int CheckFsMsgBkKoeIconFile(int set, char* nameOut);
int CheckFsMsgBkItemFile(int set, int item, char* nameOut);

}  // namespace sf
