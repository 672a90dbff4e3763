// The windows' geometry, brought up to date each frame by the interpreter's state step: frame
// rectangles, the drag by the move button, keeping the window on the screen at its anchored
// position, and the text origin.
#include <algorithm>
#include <cstdint>

#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/waku_images.h"

namespace sf {

namespace {

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

const MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }

// "あ": the name box is sized for one character.
constexpr char kOneCharName[] = "\x82\xA0";

// On each axis the window is anchored to the far edge when it lies inside the screen nearer to
// that edge, with that distance; else to the near edge with its coordinate.
// Positions and sizes may come from a damaged save: the sums are taken in 64 bits.
int AnchorAxis(int first, int size, int screen, int* value) {
  const int64_t last = int64_t{first} + size - 1;
  const int64_t farDistance = int64_t{screen} - 1 - last;
  if (first >= 0 && last < screen && farDistance < first) {
    *value = static_cast<int>(farDistance);
    return 1;
  }
  *value = first;
  return 0;
}

// The move that brings one axis back inside the screen: the far edge onto the last pixel, a
// negative near edge onto 0.
int IntoScreen(int first, int size, int screen) {
  int64_t delta = 0;
  if (int64_t{first} + size - 1 >= screen) delta = int64_t{screen} - size - first;
  if (first + delta < 0) delta = -int64_t{first};
  return static_cast<int>(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX));
}

MsgWinChangeSnapshot TakeChangeSnapshot(int window) {
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinWork& work = MsgWinWorks[window];
  const MsgWinLayoutValues& layout = work.layout;
  return {work.requested,   state.curXAnchor, state.curYAnchor,  state.curX,
          state.curY,       layout.width,     layout.height,     layout.bufWidth,
          layout.bufHeight, layout.textWidth, layout.textHeight, state.priority};
}

}  // namespace

void SetupMsgWinNameArea(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  SetMsgWinName(kOneCharName, window);
  work.nameAreaWidth = work.nameTextWidth;
  work.nameAreaHeight = work.nameTextHeight;
  const int set = Settings(window).nameWakuSetNo;
  if (set >= 0 && set < kWakuSetCount) {
    const auto& fixed = WakuFixedSize[set];
    if (Gameexe.windows.wakuType[set] == 5) {
      if (fixed[0] != -1 && fixed[1] != -1) {
        work.nameAreaWidth = fixed[0];
        work.nameAreaHeight = fixed[1];
      }
    } else {
      const MsgWinFrameRects rects = ComputeWakuRects(0, 0, set, GetMsgWinFrameNo(window),
                                                      work.nameTextWidth, work.nameTextHeight);
      work.nameAreaWidth = rects.inner.w;
      work.nameAreaHeight = rects.inner.h;
    }
  }
  ClearMsgWinName(work);
}

void StartMsgWinDrag(int window, int mouseX, int mouseY) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  work.dragState = 1;
  WakeMsgWin(work);
  work.grabMouseX = mouseX;
  work.grabMouseY = mouseY;
  work.grabWinX = MsgWinStates[window].moveX;
  work.grabWinY = MsgWinStates[window].moveY;
}

void DragMsgWin(int window, int* backToBase) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  if (Input.leftHeld == 0 && Input.rightHeld == 0) {
    work.dragState = 0;
    MsgWinCountChange(window);
    return;
  }
  // A cursor that left the game's picture drops the window back where it belongs.
  if ((Input.cursorOutside >= 1 && Input.cursorOutside <= 3) ||
      MsgWinEngine.cursorOutsidePicture() != 0) {
    *backToBase = 1;
    return;
  }
  const MsgWinState& state = MsgWinStates[window];
  MoveMsgWin(window, work.grabWinX + Input.gameMouseX - work.grabMouseX - state.moveX,
             work.grabWinY + Input.gameMouseY - work.grabMouseY - state.moveY, 0);
}

void ApplyMsgWinBasePos(int window) {
  if (!ValidWindow(window)) return;
  ResetMsgWinMovePos(window);
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinRectXYWH& outer = MsgWinWorks[window].layout.frame.outer;
  if (state.curLeft == outer.x && state.curTop == outer.y) return;
  MoveMsgWin(window, state.curLeft - outer.x, state.curTop - outer.y, 1);
}

void RecordMsgWinMovePos(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinRectXYWH& outer = MsgWinWorks[window].layout.frame.outer;
  int x = 0, y = 0;
  const int xAnchor = AnchorAxis(outer.x, outer.w, Gameexe.early.screenWidth, &x);
  const int yAnchor = AnchorAxis(outer.y, outer.h, Gameexe.early.screenHeight, &y);
  SetMsgWinMoveAxes(window, x, xAnchor, yAnchor, y);
}

void UpdateMsgWinGeometry(int window, int initial) {
  if (!ValidWindow(window) || Settings(window).configured == 2) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Settings(window);
  ComputeMsgWinFrameRects(window);
  if (work.dragState != 0) DragMsgWin(window, &initial);
  if (initial != 0) ApplyMsgWinBasePos(window);
  const MsgWinRectXYWH& outer = work.layout.frame.outer;
  const int screenW = Gameexe.early.screenWidth, screenH = Gameexe.early.screenHeight;
  if (settings.wakuSetNo < 0 || settings.wakuSetNo >= kWakuSetCount) {
    // A window without a frame stays at its novel-mode origin.
    MoveMsgWin(window, 0, 0, 0);
    ComputeMsgWinFrameRects(window);
  } else {
    MoveMsgWin(window, IntoScreen(outer.x, outer.w, screenW), IntoScreen(outer.y, outer.h, screenH),
               0);
  }
  if (work.dragState != 0) {
    RecordMsgWinMovePos(window);
  } else {
    // The recorded anchored position, measured again with the window's present size.
    SetMsgWinMoveAxes(window, state.curX, state.curXAnchor, state.curYAnchor, state.curY);
    if (state.curLeft != outer.x || state.curTop != outer.y) {
      MoveMsgWin(window, state.curLeft - outer.x, state.curTop - outer.y, 1);
    }
  }
  const MsgWinChangeSnapshot snapshot = TakeChangeSnapshot(window);
  if (!(snapshot == work.changeSnapshot)) {
    work.changeSnapshot = snapshot;
    MsgWinCountChange(window);
  }
  // The store keeps the layout its page is replayed with.
  SnapshotMsgWinLayout(window);
  work.layout.textOriginX = state.moveX + work.layout.frame.offsetX + settings.mojiPos[2];
  work.layout.textOriginY = state.moveY + work.layout.frame.offsetY + settings.mojiPos[0];
  if (work.nameBoxUsed != 0) UpdateMsgWinNameBoxRect(window);
}

void UpdateMsgWinGeometryNow(int window, int flag) { UpdateMsgWinGeometry(window, flag); }

void UpdateAllMsgWinGeometry() {
  for (int window = 0; window < kMsgWinCount; ++window) UpdateMsgWinGeometry(window, 0);
}

}  // namespace sf
