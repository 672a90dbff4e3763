// The windows' properties as the scenario sets them, their show requests, their drawing priority
// and order, the quake offsets they are drawn with and the hit test of their frame buttons.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/debug_mode.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "platform/ui.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf {

int MsgWinOrder[kMsgWinCount];
int MsgWinAnmSuppressFlags[2] = {};
int MsgWinPriorityBoxShown = 0;

namespace {

// The front layer's offsets the last ApplyQuakeToMsgWins took.
int appliedQuake[2][2] = {};

// "DEBUG", "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳ の ﾌﾟﾗｲｵﾘﾃｨｰ に問題が発生しました。"
constexpr char kDebugCaption[] = "DEBUG";
constexpr char kPriorityProblem[] =
    "\xD2\xAF\xBE\xB0\xBC\xDE\xB3\xA8\xDD\xC4\xDE\xB3 \x82\xCC "
    "\xCC\xDF\xD7\xB2\xB5\xD8\xC3\xA8\xB0 \x82\xC9\x96\xE2\x91\xE8\x82\xAA\x94\xAD\x90\xB6\x82"
    "\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

const MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }

int AnchorMode(int xAnchor, int yAnchor) { return (xAnchor != 0 ? 1 : 0) | (yAnchor != 0 ? 2 : 0); }

// One axis of the current position: from the near edge (anchor 0) or the far one. A distance
// that would take an edge outside the int range is brought onto the screen.
void PlaceAxis(int anchor, int value, int size, int screen, std::int32_t* nearEdge,
               std::int32_t* farEdge) {
  std::int64_t first = anchor == 0 ? value : std::int64_t{screen} - value - size;
  std::int64_t last = first + size - 1;
  if (first < INT_MIN || last > INT_MAX) {
    first = std::clamp<std::int64_t>(first, 0, std::max(screen - size, 0));
    last = first + size - 1;
  }
  *nearEdge = static_cast<std::int32_t>(first);
  *farEdge = static_cast<std::int32_t>(last);
}

}  // namespace

void ShowMsgWin(int window) {
  if (!ValidWindow(window)) return;
  if (MsgWinWorks[window].used == 0) {
    // A window opening now is presented before its first character.
    MsgWinEngine.clearSkipKeyLatch();
    MsgWinOpenWait = 1;
  }
  MsgWinRequestShow(window);
}

void ShowUsedMsgWins() {
  // Every text asks this: only used windows, which MsgWinMayHoldText holds, are looked at, and
  // only a new request changes a transition.
  for (std::uint64_t left = MsgWinMayHoldText; left != 0; left &= left - 1) {
    MsgWinWork& work = MsgWinWorks[std::countr_zero(left)];
    if (work.requested == 1 || work.used == 0 || work.clearState != 0) continue;
    work.requested = 1;
    NoteMsgWinTransition(work);
  }
}

void SetMsgWinTextColor(int window, int color, int shadowColor) {
  if (!ValidWindow(window)) return;
  // A colour index outside the table means the window's own colour.
  auto index = [](int value) { return value >= 0 && value <= 255 ? value : -1; };
  MsgWinStates[window].speakerColor = index(color);
  MsgWinStates[window].speakerShadowColor = index(shadowColor);
}

void SetMsgWinAttr(int window, int red, int green, int blue, int alpha, int mode) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  state.attr[0] = static_cast<std::uint8_t>(red);
  state.attr[1] = static_cast<std::uint8_t>(green);
  state.attr[2] = static_cast<std::uint8_t>(blue);
  state.attr[3] = static_cast<std::uint8_t>(alpha);
  state.attrMode = mode;
}

void SetMsgWinAnmOverrideAll(int on) {
  for (MsgWinState& state : MsgWinStates) state.anmUse = on;
}

void ResetMsgWinBasePos(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinSettings& settings = Settings(window);
  SetMsgWinBasePos(window, settings.pos[0], settings.pos[1],
                   AnchorMode(settings.anchor[0], settings.anchor[1]));
}

void GetMsgWinBasePos(int window, int* mode, int* x, int* y) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  *mode = AnchorMode(state.baseXAnchor, state.baseYAnchor);
  *x = state.baseX;
  *y = state.baseY;
}

void SetMsgWinMovePos(int mode, int window, int x, int y) {
  if (!ValidWindow(window)) return;
  mode = std::clamp(mode, 0, 3);
  SetMsgWinMoveAxes(window, x, mode & 1, (mode & 2) != 0 ? 1 : 0, y);
}

void SetMsgWinMoveAxes(int window, int x, int xAnchor, int yAnchor, int y) {
  if (!ValidWindow(window)) return;
  ComputeMsgWinFrameRects(window);
  MsgWinState& state = MsgWinStates[window];
  const MsgWinRectXYWH& outer = MsgWinWorks[window].layout.frame.outer;
  if (xAnchor == 0 || xAnchor == 1) {
    PlaceAxis(xAnchor, x, outer.w, Gameexe.early.screenWidth, &state.curLeft, &state.curRight);
    state.curXAnchor = xAnchor;
    state.curX = x;
  }
  if (yAnchor == 0 || yAnchor == 1) {
    PlaceAxis(yAnchor, y, outer.h, Gameexe.early.screenHeight, &state.curTop, &state.curBottom);
    state.curYAnchor = yAnchor;
    state.curY = y;
  }
}

void ResetMsgWinMovePos(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  SetMsgWinMovePos(AnchorMode(state.baseXAnchor, state.baseYAnchor), window, state.baseX,
                   state.baseY);
}

void GetMsgWinMovePos(int window, int* mode, int* x, int* y) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  *mode = AnchorMode(state.curXAnchor, state.curYAnchor);
  *x = state.curX;
  *y = state.curY;
}

void SetMsgWinDispSwitch(int window, int on) {
  if (!ValidWindow(window) || MsgWinStates[window].dispSwitch == on) return;
  MsgWinStates[window].dispSwitch = on;
  MsgWinCountChange(window);
}

void SetMsgWinDispSwitchAll(int on) {
  for (int window = 0; window < kMsgWinCount; ++window) SetMsgWinDispSwitch(window, on);
}

void SetMsgWinPriority(int window, int priority) {
  if (!ValidWindow(window) || priority < 0 || priority >= kMsgWinCount) return;
  const int current = MsgWinStates[window].priority;
  if (priority == current) return;
  for (MsgWinState& state : MsgWinStates) {
    if (priority < current && state.priority >= priority && state.priority < current) {
      ++state.priority;
    } else if (priority > current && state.priority > current && state.priority <= priority) {
      --state.priority;
    }
  }
  MsgWinStates[window].priority = priority;
  MsgWinCountChange(window);
}

void BuildMsgWinOrder() {
  bool placed[kMsgWinCount] = {};
  std::fill(std::begin(MsgWinOrder), std::end(MsgWinOrder), -1);
  // Each priority goes to the lowest-numbered window that holds it, in one pass over the windows.
  for (int window = 0; window < kMsgWinCount; ++window) {
    const int p = MsgWinStates[window].priority;
    if (p < 0 || p >= kMsgWinCount || MsgWinOrder[p] >= 0) continue;
    MsgWinOrder[p] = window;
    placed[window] = true;
  }
  if (std::find(std::begin(MsgWinOrder), std::end(MsgWinOrder), -1) == std::end(MsgWinOrder)) {
    return;
  }
  // A priority that two windows share (a window's priority put back from its page store) leaves
  // a gap: the windows left out fill the gaps in their order, so every window is drawn once.
  int next = 0;
  for (int& entry : MsgWinOrder) {
    if (entry >= 0) continue;
    while (placed[next]) ++next;
    entry = next;
    placed[next] = true;
  }
  if (DebugModeFlag == 0 || MsgWinPriorityBoxShown != 0) return;
  MsgWinPriorityBoxShown = 1;
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, kPriorityProblem, kDebugCaption,
                           platform::MessageBoxKind::kOk);
}

int HitTestMsgWinButton(int window, int button) {
  if (!ValidWindow(window) || button < 0 || button >= kMsgWinButtonCount) return 0;
  const int set = Settings(window).wakuSetNo;
  if (set < 0 || set >= kWakuSetCount) return 0;
  const ButtonPlace& place =
      Gameexe.windows.waku[set][GetMsgWinFrameNo(window)].buttons.places[button];
  const int bw = place.size[0], bh = place.size[1];
  if (bw <= 0 || bh <= 0 || place.mode < 0 || place.mode > 3) return 0;
  const MsgWinRectXYWH& r = MsgWinWorks[window].layout.frame.outer;
  const int left = (place.mode & 1) == 0 ? r.x + place.pos[0] : r.x + r.w - place.pos[0] - bw;
  const int top = (place.mode & 2) == 0 ? r.y + place.pos[1] : r.y + r.h - place.pos[1] - bh;
  const int mx = Input.gameMouseX, my = Input.gameMouseY;
  return mx >= left && mx <= left + bw - 1 && my >= top && my <= top + bh - 1 ? 1 : 0;
}

void ApplyQuakeToMsgWins() {
  // Quake targets 0 and 1 of the front side are the windows' two drawing origins.
  for (int pair = 0; pair < 2; ++pair) {
    MsgWinEngine.layerQuakeOffsets(0, pair, &appliedQuake[pair][0], &appliedQuake[pair][1]);
  }
  // A window resting closed reads no offsets; it takes them when it wakes.
  for (std::uint64_t left = kAllMsgWinBits & ~ClosedMsgWins(); left != 0; left &= left - 1) {
    TakeMsgWinQuake(MsgWinWorks[std::countr_zero(left)]);
  }
}

void TakeMsgWinQuake(MsgWinWork& work) {
  // Written only on a change: at rest the works' pages stay as they are.
  if (std::memcmp(work.quake, appliedQuake, sizeof appliedQuake) != 0) {
    std::memcpy(work.quake, appliedQuake, sizeof appliedQuake);
  }
}

void MsgWinScreenPos(int window, int* x, int* y) {
  *x = ValidWindow(window) ? MsgWinWorks[window].layout.textOriginX : 0;
  *y = ValidWindow(window) ? MsgWinWorks[window].layout.textOriginY : 0;
}

}  // namespace sf
