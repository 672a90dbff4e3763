// The backlog window: a small image with an older and a newer button, dragged by its move box,
// shown over the windows while the backlog is read.
#include <algorithm>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/filter_rect.h"
#include "graphics/g00_draw.h"
#include "text/msg_backlog.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {

// Turns the engine's backlog state and the mouse position into hover flags, a window position and
// four drawn cells, all kept in MsgBkWindow. Loading resets that record, then reads and cuts the
// image; without a usable image the hit search goes to the frame buttons of the message windows.
// In a frame the input pass sets the flags and moves a dragged window, the redraw pass turns them
// into cells and display values, drawing uses those cells, and the commit keeps the values for the
// next comparison. A hit is only reported to the caller: nothing here pages through the backlog.
MsgBkWindowRecord MsgBkWindow;

namespace {

// "メッセージ読み返しウィンドウのファイルが見つかりません。\n<Gameexe.ini>\n#MSGBK_WINDOW.NAME=\"%s\""
constexpr char kWindowMissing[] =
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x93\xc7\x82\xdd\x95\xd4\x82\xb5\x83\x45\x83\x42\x83"
    "\x93\x83\x68\x83\x45\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9"
    "\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\n<Gameexe.ini>\n#MSGBK_WINDOW.NAME=\"%s\"";

constexpr int kCellCount = 8;
constexpr int kBodyCell = 0;
constexpr int kShadowCell = 1;
constexpr int kOlderCell = 2;  // then hovered +2, disabled +4; the newer button one further
constexpr int kNewerCell = 3;
constexpr int kMoveBrightness = 64;
constexpr int kSubtractiveBlend = 2;
// The frame buttons that serve the backlog without its window: older, newer, voice replay.
constexpr int kBacklogButtons[] = {3, 4, 15};

const BacklogWindowConfig& Config() { return Gameexe.choices.backlogWindow; }

// The width stays 0 until the cut has succeeded, so a loaded but uncut image does not count.
bool HasImage() { return MsgBkWindow.image.block.handle != 0 && MsgBkWindow.cellWidth > 0; }

int Distance() { return MsgWinEngine.backlogDistance(); }
// Paging ends at the last entry, or at distance 999 when the ring is full: its 1000 positions give
// the distances 0 to 999, so a count of 1000 could not be reached by the first test.
bool AtOldest() {
  const int distance = Distance();
  return distance == MsgBkCounts.entries || distance == kMsgBkRingSize - 1;
}
bool AtNewest() { return Distance() == 0; }

// Disabled wins over hovered: at the oldest page this is cell 6 even under the mouse, otherwise 4
// when hovered and 2 when not.
int OlderCell() {
  if (AtOldest()) return kOlderCell + 4;
  return MsgBkWindow.flags[kMsgBkOlderHovered] != 0 ? kOlderCell + 2 : kOlderCell;
}
int NewerCell() {
  if (AtNewest()) return kNewerCell + 4;
  return MsgBkWindow.flags[kMsgBkNewerHovered] != 0 ? kNewerCell + 2 : kNewerCell;
}

// The four parts in drawing order: shadow, body, older button, newer button.
struct WindowPart {
  int cell;
  int dx;
  int dy;
};
// The order is also the index into the record's cells and part list, so the redraw and the drawing
// must both take it from here.
void WindowParts(WindowPart (&parts)[4]) {
  const BacklogWindowConfig& c = Config();
  parts[0] = {kShadowCell, c.kagePos[0], c.kagePos[1]};
  parts[1] = {kBodyCell, 0, 0};
  parts[2] = {OlderCell(), c.leftPos[0], c.leftPos[1]};
  parts[3] = {NewerCell(), c.rightPos[0], c.rightPos[1]};
}

// A box (x, y, w, h relative to the window) under the mouse; an empty box never is.
bool MouseInBox(const int* box) {
  if (box[2] <= 0 || box[3] <= 0) return false;
  const int x = MsgBkWindow.x + box[0], y = MsgBkWindow.y + box[1];
  const int mx = Input.gameMouseX, my = Input.gameMouseY;
  // The last pixel is included: with the window at x 100, a box at 10 with width 20 is hit from
  // 110 to 129.
  return mx >= x && mx <= x + box[2] - 1 && my >= y && my <= y + box[3] - 1;
}

// Writes the hit only on success, so the caller's -1 values survive a miss.
bool FrameButtonHit(int window, MsgBkWindowHit* hit) {
  for (int id : kBacklogButtons) {
    if (MsgWinEngine.buttonSwitchOn(id) == 0) continue;
    if (Gameexe.windows.msgWin[window].buttonUse[id] == 0) continue;
    if (HitTestMsgWinButton(window, id) == 0) continue;
    *hit = {1, id, window};
    return true;
  }
  return false;
}

bool Framed(int window) {
  const int set = Gameexe.windows.msgWin[window].wakuSetNo;
  return set >= 0 && set < kWakuSetCount;
}

// The front-most framed window's buttons first, then those of the open windows front to back.
MsgBkWindowHit FindFrameButton() {
  MsgBkWindowHit hit;
  // The order must be rebuilt before it is read; its last element is the front-most window.
  BuildMsgWinOrder();
  for (int i = kMsgWinCount - 1; i >= 0; --i) {
    const int window = MsgWinOrder[i];
    if (!Framed(window) || MsgWinIsOpen(window) == 0) continue;
    if (FrameButtonHit(window, &hit)) return hit;
    // Only the front-most open framed window gets this precedence. When its buttons miss, the
    // second pass goes over the open windows, unframed ones included.
    break;
  }
  for (int i = kMsgWinCount - 1; i >= 0; --i) {
    const int window = MsgWinOrder[i];
    if (MsgWinIsOpen(window) != 0 && FrameButtonHit(window, &hit)) return hit;
  }
  return hit;
}

// The position comes from the start of the drag plus the mouse's whole travel, not from the last
// frame. Start 100, mouse from 300 to 350 gives 150, and a mouse returning from beyond the screen
// edge meets the window at the same grip point.
void DragMsgBkWindow() {
  MsgBkWindowRecord& w = MsgBkWindow;
  // A cell wider or higher than the screen keeps its axis at 0.
  const int maxX = std::max(Gameexe.early.screenWidth - w.cellWidth - 1, 0);
  // The lower bound of 0 is needed by std::clamp, whose upper limit must not lie below its lower
  // one. A screen 600 high and a cell 100 high give 499.
  const int maxY = std::max(Gameexe.early.screenHeight - w.cellHeight - 1, 0);
  w.x = std::clamp(w.dragStartX + Input.gameMouseX - w.dragMouseX, 0, maxX);
  w.y = std::clamp(w.dragStartY + Input.gameMouseY - w.dragMouseY, 0, maxY);
}

// Uses the same corner and the same last row and column as MouseInBox, so the marked area is the
// one the mouse test accepts.
void MarkHitBox(const int* box) {
  if (box[2] <= 0 || box[3] <= 0) return;
  const int x1 = MsgBkWindow.x + box[0], y1 = MsgBkWindow.y + box[1];
  FilterRectRecord r = DrawSurfaceFilter(x1, y1, y1 + box[3] - 1, DrawClip);
  r.colourR = 255;
  r.colourAmount = 128;
  r.alpha = 255;
  FilterRectInPlace(x1 + box[2] - 1, r);
}

}  // namespace

int CheckMsgBkWindowFile(char* nameOut) { return ImageFileCheck(Config().name, nameOut); }

void CutMsgBkWindowImage() {
  MsgBkWindowRecord& w = MsgBkWindow;
  G00Image& image = w.image;
  // Cleared before the early exits, so that each of them leaves HasImage false.
  w.cellWidth = w.cellHeight = 0;
  if (image.block.handle == 0) return;
  const int* size = Config().size;
  const int width = std::min(size[0], image.width);
  // The eight cells share the image's height: with a configured height of 100 an image 780 high is
  // too short for 800, so each cell gets 97.
  const int height = image.height < kCellCount * size[1] ? image.height / kCellCount : size[1];
  // Too small for a cell: no window, the frame buttons serve.
  if (width <= 0 || height <= 0) {
    MemFree(image.block);
    image = {};
    return;
  }
  G00CutIntoCells(&image, 0, kCellCount, 0, 0, width, height, 0, 0, 0);
  w.cellWidth = width;
  w.cellHeight = height;
}

void LoadMsgBkWindow() {
  MsgBkWindowRecord& w = MsgBkWindow;
  // The block must be freed before the record is reset, which would lose its handle. The change
  // count is carried over and raised, so it does not start again at a value already used.
  MemFree(w.image.block);
  const int changeCount = w.changeCount;
  w = {};
  w.changeCount = changeCount + 1;
  DisplayParamsReset(&w.disp, 1, &w.parts);
  DisplayParamsReset(&w.dispPrevious, 1, &w.partsPrevious);
  w.x = Config().pos[0];
  w.y = Config().pos[1];
  if (Config().name[0] == '\0') return;
  if (CheckMsgBkWindowFile(nullptr) == 0) {
    // In debug mode the start-up file report names it.
    if (DebugModeFlag == 0) {
      FormatString(SharedTextBuffer, kWindowMissing, Config().name);
      ShowFileErrorBox();
    }
    return;
  }
  ImageLoadByName(Config().name, &w.image, nullptr, -1, false, true, false, false, false);
  CutMsgBkWindowImage();
}

// Position, flags and change count stay; only the image and the cell size go.
void FreeMsgBkWindow() {
  MemFree(MsgBkWindow.image.block);
  MsgBkWindow.image = {};
  MsgBkWindow.cellWidth = MsgBkWindow.cellHeight = 0;
}

// Both origins are taken together and stay fixed during the drag, as DragMsgBkWindow measures from
// them.
void StartMsgBkWindowDrag(int mouseX, int mouseY) {
  MsgBkWindowRecord& w = MsgBkWindow;
  w.dragMouseX = mouseX;
  w.dragMouseY = mouseY;
  w.dragStartX = w.x;
  w.dragStartY = w.y;
}

MsgBkWindowHit ProcessMsgBkWindowHits() {
  MsgBkWindowRecord& w = MsgBkWindow;
  std::copy(std::begin(w.flags), std::end(w.flags), std::begin(w.flagsPrevious));
  std::fill(std::begin(w.flags), std::end(w.flags), 0);
  MsgBkWindowHit hit;
  const int state = MsgWinEngine.msgBkState();
  // State 2 is the drag: no hit is looked for, so the hover flags stay 0 and the answer is -1.
  if (state == 2 && HasImage()) DragMsgBkWindow();
  if (state == 1) {
    if (HasImage()) {
      const BacklogWindowConfig& c = Config();
      const int* boxes[3] = {c.leftBox, c.rightBox, c.moveBox};
      constexpr int kFlags[3] = {kMsgBkOlderHovered, kMsgBkNewerHovered, kMsgBkMoveHovered};
      // The first box hit wins, so a button lying inside the move box is found before it.
      for (int id = 0; id < 3; ++id) {
        if (!MouseInBox(boxes[id])) continue;
        w.flags[kFlags[id]] = 1;
        hit = {2, id, -1};
        break;
      }
    }
    if (hit.kind == -1) hit = FindFrameButton();
  }
  // Set in every state, since the distance can change without the mouse moving.
  w.flags[kMsgBkOlderDisabled] = AtOldest() ? 1 : 0;
  w.flags[kMsgBkNewerDisabled] = AtNewest() ? 1 : 0;
  // One step however many of the five flags differ; the redraw pass hands the count on to the
  // display values.
  if (!std::equal(std::begin(w.flags), std::end(w.flags), std::begin(w.flagsPrevious))) {
    ++w.changeCount;
  }
  return hit;
}

void MarkMsgBkWindowRedraw() {
  MsgBkWindowRecord& w = MsgBkWindow;
  if (w.image.block.handle == 0) return;
  w.shown = MsgWinEngine.msgBkState() != 0 ? 1 : 0;
  DisplayParams& d = w.disp;
  d.show = w.shown;
  d.x = w.x;
  d.y = w.y;
  d.brightness = w.flags[kMsgBkMoveHovered] != 0 ? kMoveBrightness : 0;
  d.changeCount = w.changeCount;
  WindowPart parts[4];
  WindowParts(parts);
  w.parts.count = 4;
  for (int i = 0; i < 4; ++i) {
    // Kept for DrawMsgBkWindow, so that it draws the very cells whose rectangles are calculated
    // here.
    w.cells[i] = parts[i].cell;
    G00ImageCalcPartRect(&w.image, &d, &w.parts, i, parts[i].cell, parts[i].dx, parts[i].dy);
  }
  DisplayParamsInvalidate(&d, &w.dispPrevious, &w.parts, &w.partsPrevious);
}

void DrawMsgBkWindow() {
  MsgBkWindowRecord& w = MsgBkWindow;
  if (!HasImage() || w.shown == 0) return;
  WindowPart parts[4];
  WindowParts(parts);
  // The shadow darkens what lies under the window.
  DisplayParams shadow = w.disp;
  // Set on a copy, because the body and the buttons are drawn with the original values.
  shadow.blendMode = kSubtractiveBlend;
  G00Draw(&w.image, &shadow, 0, w.cells[0], parts[0].dx, parts[0].dy);
  for (int i = 1; i < 4; ++i) G00Draw(&w.image, &w.disp, 0, w.cells[i], parts[i].dx, parts[i].dy);
  if (DebugModeFlag != 0 && MsgWinEngine.showButtonAreas() != 0) {
    const BacklogWindowConfig& c = Config();
    MarkHitBox(c.leftBox);
    MarkHitBox(c.rightBox);
    MarkHitBox(c.moveBox);
  }
}

// Must follow MarkMsgBkWindowRedraw in a frame: copied earlier, the new values would be compared
// with themselves.
void CommitMsgBkWindow() {
  MsgBkWindowRecord& w = MsgBkWindow;
  DisplayParamsCopy(&w.disp, &w.dispPrevious, &w.parts, &w.partsPrevious);
}

}  // namespace sf
