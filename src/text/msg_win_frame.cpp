// The windows' per-frame update the compositor runs before it draws: display values of the frame,
// the name box, the faces and the frame buttons, the placement of the glyphs, the key-wait cursor
// and the choice cursor, and the marking of what changed; the commit after the frame; and whether
// a window is drawn at all.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "text/koe_replay_icons.h"
#include "text/msg_win_draw.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"
#include "text/text_images.h"
#include "text/waku_images.h"

namespace sf {

namespace {

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

const MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }

constexpr int kHighlight = 64;
constexpr int kBoxMargin = 4;
// The name's glyphs are placed this far up and left of the name box's text origin.
constexpr int kNameGlyphInset = 6;

// The patterns of a frame button over its base: hovered, pressed, disabled and the second state.
constexpr int kPatternHover = 1;
constexpr int kPatternPressed = 2;
constexpr int kPatternDisabled = 3;
constexpr int kPatternSecond = 4;

bool BacklogButton(int button) {
  return button == kWindowButtonBacklog || button == kWindowButtonBacklogLeft ||
         button == kWindowButtonBacklogRight;
}

bool HasPattern(int slot, int pattern) { return pattern < G00FsGetPatternCount(slot); }

// The image a button shows: its own (the second one of READJUMP while read text is skipped and of
// AUTOMODE while the auto mode is on; the extra buttons' one of their state), else the frame's
// shared image at the button's base pattern. Sets *shared for the shared image.
int ButtonImage(const WakuImageRecord& images, int button, int* base, int* shared) {
  int own = -1;
  if (button >= kWindowButtonExtra0 && button < kWindowButtonExtra0 + kWindowButtonExtraCount) {
    const int extra = button - kWindowButtonExtra0;
    const int state = std::clamp(MsgWinEngine.extraButtonState(extra), 0, 7);
    own = images.exBtnSlots[extra * kExtraButtonImageCount + state];
  } else if (button == kWindowButtonReadJump) {
    own = images.namedBtnSlots[MsgWinEngine.readSkipping() != 0 ? 6 : 5];
  } else if (button == kWindowButtonAutoMode) {
    own = images.namedBtnSlots[SystemSave.autoMode != 0 ? 8 : 7];
  } else if (button <= kWindowButtonBacklogRight) {
    own = images.namedBtnSlots[button];
  } else if (button == kWindowButtonVoiceReplay) {
    own = images.namedBtnSlots[9];
  }
  *shared = own < 0 ? 1 : 0;
  *base = own < 0 ? button * 8 : 0;
  return own >= 0 ? own : images.btnSlot;
}

int ButtonPattern(int window, int button, int slot, int base, int shared) {
  if (MsgWinEngine.buttonSwitchOn(button) == 0) return base + kPatternDisabled;
  switch (MsgWinEngine.buttonUsable(button, window)) {
    case 1: {
      const int mouse = MsgWinEngine.frameButtonMouse(window, button);
      if (mouse == 2) return base + kPatternPressed;
      if (mouse == 1) return base + kPatternHover;
      const bool second = (button == kWindowButtonReadJump && MsgWinEngine.readSkipping() != 0) ||
                          (button == kWindowButtonAutoMode && SystemSave.autoMode != 0);
      if (shared != 0 && second && HasPattern(slot, base + kPatternSecond)) {
        return base + kPatternSecond;
      }
      return base;
    }
    case 2:
      if (button == kWindowButtonReadJump) {
        const int second = base + kPatternSecond + shared;
        if (HasPattern(slot, second)) return second;
      }
      return base + kPatternDisabled;
    default:
      if (BacklogButton(button) && MsgWinEngine.inBacklog() == 0 &&
          Gameexe.program.msgBkButtonDispMode == 0) {
        return base;
      }
      return base + kPatternDisabled;
  }
}

// The box a window or name box covers on the screen: its frame rectangles' union with a margin,
// shaken by the first quake pair.
void SetBoxRect(DisplayParams& disp, const MsgWinFrameRects& frame, int framed,
                const MsgWinRectXYWH& plain, const int (&quake)[2]) {
  int x1 = plain.x, y1 = plain.y, x2 = plain.x + plain.w - 1, y2 = plain.y + plain.h - 1;
  if (framed != 0) {
    x1 = std::min(frame.outer.x, frame.inner.x) - kBoxMargin;
    y1 = std::min(frame.outer.y, frame.inner.y) - kBoxMargin;
    x2 = std::max(frame.outer.x + frame.outer.w, frame.inner.x + frame.inner.w) - 1 + kBoxMargin;
    y2 = std::max(frame.outer.y + frame.outer.h, frame.inner.y + frame.inner.h) - 1 + kBoxMargin;
  }
  disp.drawnX1 = x1 + quake[0];
  disp.drawnY1 = y1 + quake[1];
  disp.drawnX2 = x2 + quake[0];
  disp.drawnY2 = y2 + quake[1];
}

void TakeWindowLook(DisplayParams& disp, const DisplayParams& window, bool changed) {
  disp.alpha = window.alpha;
  disp.show = window.show;
  disp.brightness = window.brightness;
  if (changed) ++disp.changeCount;
}

// The screen rectangle of an image at its display values, -1 when it has none.
void SetImageRect(DisplayParams& disp, int slot) {
  disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
  if (slot >= 0) G00FsCalcRect(slot, &disp, nullptr);
}

void PlaceButtons(int window, bool changed) {
  MsgWinWork& work = MsgWinWorks[window];
  const MsgWinSettings& settings = Settings(window);
  const int frame = GetMsgWinFrameNo(window);
  const WakuConfig& config = Gameexe.windows.waku[settings.wakuSetNo][frame];
  const WakuImageRecord* images = WakuImageOf(settings.wakuSetNo, frame);
  for (int b = 0; b < kMsgWinButtonCount; ++b) {
    if (settings.buttonUse[b] == 0) continue;
    MsgWinButton& button = work.buttons[b];
    const ButtonPlace& place = config.buttons.places[b];
    MsgWinRectXYWH at;
    if (place.mode == -1) {
      const ButtonBox& box = config.buttons.boxes[b];
      if (AnchorRectToCorner(box.mode, box.rect[0], box.rect[1], box.rect[2], box.rect[3],
                             work.layout.frame.outer, &at, 1) == 0) {
        continue;
      }
    } else if (AnchorRectToCorner(place.mode, place.pos[0], place.pos[1], place.size[0],
                                  place.size[1], work.layout.frame.outer, &at, 0) == 0) {
      continue;
    }
    button.x = at.x;
    button.y = at.y;
    TakeWindowLook(button.disp, work.wakuDisp, changed);
    if (images == nullptr) continue;
    int base = 0, shared = 0;
    const int slot = ButtonImage(*images, b, &base, &shared);
    if (slot < 0) continue;
    button.slot = slot;
    button.disp.pattern = ButtonPattern(window, b, slot, base, shared);
  }
}

// While a window is dragged as an outline only the four one-pixel edges of its old and new box
// are redrawn.
void MarkBoxEdges(const DisplayParams& disp) {
  if (disp.drawnX1 < 0 && disp.drawnX2 < 0) return;
  const int x1 = disp.drawnX1, y1 = disp.drawnY1, x2 = disp.drawnX2, y2 = disp.drawnY2;
  RedrawMarkRect(x1, y1, x2, y1);
  RedrawMarkRect(x1, y2, x2, y2);
  RedrawMarkRect(x1, y1, x1, y2);
  RedrawMarkRect(x2, y1, x2, y2);
}

// The key-wait cursor as the last frame drew it.
DisplayParams keyWaitCursorPrevious = [] {
  DisplayParams disp;
  DisplayParamsReset(&disp, 0, nullptr);
  return disp;
}();

// The key-wait cursor is drawn while its window is drawn and the interpreter waits for the key;
// a new cell, a move and its end are marked for redrawing.
void MarkKeyWaitCursor() {
  DisplayParams& disp = KeyWaitCursor.disp;
  const int n = MsgWinEngine.keyWaitCursorNo(KeyWaitCursor.kind);
  const bool drawn = KeyWaitCursor.shown != 0 && IsTextCursorLoaded(n) != 0 &&
                     MsgWinEngine.msgKeyWaiting() != 0 &&
                     IsMsgWinVisible(KeyWaitCursor.window, 0) == 1;
  disp.show = drawn ? 1 : 0;
  disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
  if (drawn) G00ImageCalcRect(&TextCursorImage[n].image, &disp);
  DisplayParamsInvalidate(&disp, &keyWaitCursorPrevious, nullptr, nullptr);
}

// The choice cursor as the last frame drew it for a window, whether the windows compared it this
// frame (a button choice places it for no window), and the window that placed it this frame.
DisplayParams selCursorPrevious = [] {
  DisplayParams disp;
  DisplayParamsReset(&disp, 0, nullptr);
  return disp;
}();
bool selCursorCompared = false;
int selCursorPlacedIn = -1;

// The choice cursor of an item: its own, or for a negative value other than -1 the choice's;
// -2 none.
int SelItemCursor(const MsgWinSelItem& item) {
  const int n = item.cursorNo < -1 ? item.choiceCursorNo : item.cursorNo;
  return n >= 0 ? n : -2;
}

// The choice cursor beside the item under the pointer: another number shows that cursor or hides
// it. It sits at the item's left edge centred on the item's height; one narrower than the item is
// high is centred in a square of that height.
void PlaceSelCursor(int window, const MsgWinWork& work, const MsgWinSelItem& item) {
  const int n = SelItemCursor(item);
  if (n != SelCursor.image) {
    if (n >= 0) {
      ShowSelCursor(n, window);
    } else {
      HideSelCursor();
    }
  }
  if (SelCursor.window != window || IsTextCursorLoaded(SelCursor.image) == 0) return;
  const TextCursorImageRecord& cursor = TextCursorImage[SelCursor.image];
  const int height = item.box[3] - item.box[1] + 1;
  const int x = item.box[0] + (cursor.width < height ? (height - cursor.width) / 2 : 0);
  const int y = item.box[1] + (height - cursor.height) / 2;
  SelCursor.shown = 1;
  SelCursor.disp.x = work.layout.textOriginX + x + work.quake[1][0];
  SelCursor.disp.y = work.layout.textOriginY + y + work.quake[1][1];
  selCursorPlacedIn = window;
}

// The choice cursor is drawn while the window that placed it this frame is drawn, or beside a
// button that placed it; it is compared while it belongs to a window or a button, and once more
// when it leaves, so that the last drawing is erased.
void MarkSelCursor() {
  const int window = SelCursor.window;
  const bool byButtons = SelBtnPlacedSelCursor() != 0;
  selCursorCompared = ValidWindow(window) || byButtons || selCursorPrevious.show != 0;
  if (!selCursorCompared) return;
  DisplayParams& disp = SelCursor.disp;
  const bool drawn = byButtons ? SelCursor.shown != 0 && IsTextCursorLoaded(SelCursor.image) != 0
                               : ValidWindow(window) && selCursorPlacedIn == window &&
                                     SelCursor.shown != 0 && IsMsgWinVisible(window, 0) == 1;
  disp.show = drawn ? 1 : 0;
  disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
  if (drawn) G00ImageCalcRect(&TextCursorImage[SelCursor.image].image, &disp);
  DisplayParamsInvalidate(&disp, &selCursorPrevious, nullptr, nullptr);
}

// The box of the item under the pointer is redrawn where it was and where it is when it moved to
// another item, another place or away.
void MarkSelItemRect(int (&marked)[4], const int (&now)[4]) {
  if (std::equal(std::begin(now), std::end(now), std::begin(marked))) return;
  if (marked[0] != -1 || marked[2] != -1)
    RedrawMarkRect(marked[0], marked[1], marked[2], marked[3]);
  if (now[0] != -1 || now[2] != -1) RedrawMarkRect(now[0], now[1], now[2], now[3]);
  std::copy(std::begin(now), std::end(now), std::begin(marked));
}

void MarkOldRect(std::uint8_t& redraw, int (&rect)[4]) {
  if (redraw == 0) return;
  RedrawMarkRect(rect[0], rect[1], rect[2], rect[3]);
  redraw = 0;
  std::fill(std::begin(rect), std::end(rect), -1);
}

bool Hidden(const MsgWinWork& work) { return work.wakuDisp.show == 0 || work.wakuDisp.alpha == 0; }

bool Undrawn(const DisplayParams& disp) {
  return disp.drawnX1 == -1 && disp.drawnY1 == -1 && disp.drawnX2 == -1 && disp.drawnY2 == -1;
}

// What can start a hidden window's marking again without going through its update: showing it,
// a drag, an animation, a freed glyph buffer's old rectangle.
bool Quiet(const MsgWinWork& work) {
  return Hidden(work) && work.dragState == 0 && work.oldRectRedraw == 0 &&
         work.oldRect2Redraw == 0 &&
         std::all_of(std::begin(work.anmValues), std::end(work.anmValues),
                     [](const AnimValue& value) { return value.current == 0; }) &&
         Undrawn(work.wakuDispPrevious) && Undrawn(work.nameDispPrevious);
}

// Bit w is set while window w rests: its last committed frame was hidden and left nothing drawn
// to erase (no box, face, button, glyph or choice box), and no writer has woken it since. While it
// stays quiet its update would mark nothing, and what it would set is set again before the window
// is next drawn, so the update, the commit and the drawing pass it by without reading its record.
// Most windows rest all the time.
std::uint64_t restingWindows = 0;
// Of those, the windows whose frame is closed, not only transparent.
std::uint64_t closedWindows = 0;
// The windows this frame's update passed by, which its commit passes by too.
std::uint64_t passedWindows = 0;

std::uint64_t WindowBit(int window) { return std::uint64_t{1} << window; }

#ifndef NDEBUG
// A writer that skipped WakeMsgWin would leave a window that opens, fades or drags undrawn.
void CheckRestingWindows() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    const MsgWinWork& work = MsgWinWorks[window];
    if (((restingWindows & WindowBit(window)) != 0 && !Quiet(work)) ||
        ((closedWindows & WindowBit(window)) != 0 && work.wakuDisp.show != 0)) {
      std::fprintf(stderr, "sunfable: message window %d woke unnoted\n", window);
      std::abort();
    }
  }
}
#endif

bool RestsAfterCommit(int window) {
  MsgWinWork& work = MsgWinWorks[window];
  if (!Quiet(work) || !std::all_of(std::begin(work.selItemRect), std::end(work.selItemRect),
                                   [](int v) { return v == -1; })) {
    return false;
  }
  for (const MsgWinFaceWork& face : work.faces) {
    if (!Undrawn(face.dispPrevious)) return false;
  }
  for (int b = 0; b < kMsgWinButtonCount; ++b) {
    if (Settings(window).buttonUse[b] != 0 && !Undrawn(work.buttons[b].dispPrevious)) return false;
  }
  int rect[4] = {-1, -1, -1, -1};
  return UnionMojiGlyphRects(work.glyphs, rect) == 0 &&
         UnionMojiGlyphRects(work.nameGlyphs, rect) == 0;
}

}  // namespace

void MarkMsgWinOutlines(MsgWinWork& work) {
  const int window = static_cast<int>(&work - MsgWinWorks);
  const MsgWinSettings& settings = Settings(window);
  const int framed = settings.wakuSetNo >= 0 && settings.wakuSetNo < kWakuSetCount ? 1 : 0;
  const MsgWinRectXYWH plain = {settings.novelBack[0], settings.novelBack[1],
                                settings.novelBack[2] - settings.novelBack[0] + 1,
                                settings.novelBack[3] - settings.novelBack[1] + 1};
  SetBoxRect(work.wakuDisp, work.layout.frame, framed, plain, work.quake[0]);
  if (!(work.wakuDisp == work.wakuDispPrevious)) {
    MarkBoxEdges(work.wakuDisp);
    MarkBoxEdges(work.wakuDispPrevious);
  }
  if (work.nameBoxUsed == 0) return;
  SetBoxRect(work.nameDisp, work.nameFrame, 1, work.nameFrame.outer, work.quake[0]);
  if (!(work.nameDisp == work.nameDispPrevious)) {
    MarkBoxEdges(work.nameDisp);
    MarkBoxEdges(work.nameDispPrevious);
  }
}

void UpdateMsgWinFrame(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Settings(window);
  if (work.layout.bufWidth < 0 || work.layout.bufHeight < 0) return;
  for (MsgWinButton& button : work.buttons) {
    button.slot = -1;
    button.disp.show = 0;
  }
  if (work.dragState == 2 && Gameexe.choices.moveMode == 0) {
    MarkMsgWinOutlines(work);
    return;
  }
  if (work.dragState == 1) work.dragState = 2;

  work.highlight = Gameexe.choices.boxHitMode != 0 &&
                           (work.dragState != 0 || MsgWinEngine.mouseOnFrameButton() != 0)
                       ? kHighlight
                       : 0;
  work.wakuDisp.brightness = work.highlight;
  const bool changed = work.wakuDisp.changeCount != work.wakuDispPrevious.changeCount;
  const DisplayParams look = work.wakuDisp;
  TakeWindowLook(work.nameDisp, look, changed);
  for (int f = 0; f < kMsgWinFaceCount; ++f) {
    MsgWinFaceWork& face = work.faces[f];
    TakeWindowLook(face.disp, look, changed);
    face.disp.x = work.layout.frame.outer.x + state.faces[f].values[0];
    face.disp.y = work.layout.frame.outer.y + state.faces[f].values[1];
  }
  const bool framed = settings.wakuSetNo >= 0 && settings.wakuSetNo < kWakuSetCount;
  if (framed) PlaceButtons(window, changed);

  work.wakuDisp.drawnX1 = work.wakuDisp.drawnY1 = work.wakuDisp.drawnX2 = -1;
  work.wakuDisp.drawnY2 = -1;
  work.nameDisp.drawnX1 = work.nameDisp.drawnY1 = work.nameDisp.drawnX2 = -1;
  work.nameDisp.drawnY2 = -1;
  int itemRect[4] = {-1, -1, -1, -1};
  if (work.wakuDisp.show != 0 && work.wakuDisp.alpha != 0) {
    const MsgWinRectXYWH plain = {settings.novelBack[0], settings.novelBack[1],
                                  settings.novelBack[2] - settings.novelBack[0] + 1,
                                  settings.novelBack[3] - settings.novelBack[1] + 1};
    SetBoxRect(work.wakuDisp, work.layout.frame, framed ? 1 : 0, plain, work.quake[0]);
    if (work.nameBoxUsed != 0) {
      SetBoxRect(work.nameDisp, work.nameFrame, 1, work.nameFrame.outer, work.quake[0]);
    }
    // Choice items other than the one under the cursor are drawn darker.
    const int group = settings.selComMojiDark == 0 || MsgWinEngine.inBacklog() != 0
                          ? -1
                          : MsgWinEngine.choiceDimGroup(window);
    PlaceMojiGlyphs(work.layout.textOriginY + work.quake[1][1], work.glyphs,
                    work.layout.textOriginX + work.quake[1][0], work.wakuDisp.alpha, group);
    PlaceMojiGlyphs(work.nameTextY + settings.nameMojiPos[1] + work.quake[0][1] - kNameGlyphInset,
                    work.nameGlyphs,
                    work.nameTextX + settings.nameMojiPos[0] + work.quake[0][0] - kNameGlyphInset,
                    work.wakuDisp.alpha, -1);
    for (MsgWinFaceWork& face : work.faces) {
      face.disp.x += work.quake[0][0];
      face.disp.y += work.quake[0][1];
      SetImageRect(face.disp, face.slot);
    }
    for (MsgWinButton& button : work.buttons) {
      if (button.slot < 0) continue;
      button.disp.show = work.wakuDisp.show;
      button.disp.x = button.x + work.quake[0][0];
      button.disp.y = button.y + work.quake[0][1];
      SetImageRect(button.disp, button.slot);
    }
    if (KeyWaitCursor.window == window && KeyWaitCursor.shown != 0) {
      KeyWaitCursor.disp.x = work.layout.textOriginX + KeyWaitCursor.x + work.quake[1][0];
      KeyWaitCursor.disp.y = work.layout.textOriginY + KeyWaitCursor.y + work.quake[1][1];
    }
    MsgWinSelItem item;
    if (MsgWinEngine.selHoveredItem(window, &item) != 0) {
      PlaceSelCursor(window, work, item);
      SelHighlightRect(work, window, item, itemRect);
    }
    MarkKoeReplayIconRects(window);
  } else {
    for (MsgWinFaceWork& face : work.faces) SetImageRect(face.disp, -1);
  }
  for (const AnimValue& value : work.anmValues) {
    if (value.current != 0) {
      RedrawMarkRect(0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1);
      break;
    }
  }

  DisplayParamsInvalidate(&work.wakuDisp, &work.wakuDispPrevious, nullptr, nullptr);
  DisplayParamsInvalidate(&work.nameDisp, &work.nameDispPrevious, nullptr, nullptr);
  MarkMojiGlyphRedraw(work.glyphs);
  MarkMojiGlyphRedraw(work.nameGlyphs);
  for (MsgWinFaceWork& face : work.faces) {
    DisplayParamsInvalidate(&face.disp, &face.dispPrevious, nullptr, nullptr);
  }
  for (int b = 0; b < kMsgWinButtonCount; ++b) {
    MsgWinButton& button = work.buttons[b];
    if (settings.buttonUse[b] != 0) {
      DisplayParamsInvalidate(&button.disp, &button.dispPrevious, nullptr, nullptr);
    }
  }
  MarkOldRect(work.oldRectRedraw, work.oldRect);
  MarkOldRect(work.oldRect2Redraw, work.oldRect2);
  MarkSelItemRect(work.selItemRect, itemRect);
}

void UpdateAllMsgWins() {
  selCursorPlacedIn = -1;
#ifndef NDEBUG
  CheckRestingWindows();
#endif
  passedWindows = restingWindows;
  for (std::uint64_t left = kAllMsgWinBits & ~restingWindows; left != 0; left &= left - 1) {
    const int window = std::countr_zero(left);
    if (Settings(window).configured == 2) continue;
    UpdateMsgWinFrame(window);
  }
  MarkKeyWaitCursor();
  MarkSelCursor();
}

void CommitAllMsgWins() {
  // Every window the update compares is committed: one left out (no key of its own in the
  // configuration) would be found changed, and marked, in every frame. A window the update just
  // passed by, and not woken since, is passed by again.
  const std::uint64_t passed = passedWindows & restingWindows;
  passedWindows = 0;
  restingWindows = passed;
  closedWindows &= passed;
  for (std::uint64_t left = kAllMsgWinBits & ~passed; left != 0; left &= left - 1) {
    const int window = std::countr_zero(left);
    if (Settings(window).configured == 2) continue;
    MsgWinWork& work = MsgWinWorks[window];
    DisplayParamsCopy(&work.wakuDisp, &work.wakuDispPrevious, nullptr, nullptr);
    DisplayParamsCopy(&work.nameDisp, &work.nameDispPrevious, nullptr, nullptr);
    for (MsgWinFaceWork& face : work.faces) {
      DisplayParamsCopy(&face.disp, &face.dispPrevious, nullptr, nullptr);
    }
    for (int b = 0; b < kMsgWinButtonCount; ++b) {
      MsgWinButton& button = work.buttons[b];
      if (Settings(window).buttonUse[b] == 0) continue;
      DisplayParamsCopy(&button.disp, &button.dispPrevious, nullptr, nullptr);
      button.previousSlot = button.slot;
    }
    CommitMojiGlyphs(work.glyphs);
    CommitMojiGlyphs(work.nameGlyphs);
    if (RestsAfterCommit(window)) {
      restingWindows |= WindowBit(window);
      if (work.wakuDisp.show == 0) closedWindows |= WindowBit(window);
    }
  }
  DisplayParamsCopy(&KeyWaitCursor.disp, &keyWaitCursorPrevious, nullptr, nullptr);
  if (selCursorCompared) DisplayParamsCopy(&SelCursor.disp, &selCursorPrevious, nullptr, nullptr);
}

void WakeMsgWin(MsgWinWork& work) {
  const std::uint64_t bit = WindowBit(static_cast<int>(&work - MsgWinWorks));
  if ((closedWindows & bit) != 0) TakeMsgWinQuake(work);
  restingWindows &= ~bit;
  closedWindows &= ~bit;
}

std::uint64_t ClosedMsgWins() {
#ifndef NDEBUG
  CheckRestingWindows();
#endif
  return closedWindows;
}

int IsMsgWinVisible(int window, int configuredOnly) {
  if (!ValidWindow(window) || Settings(window).configured == 2) return -1;
  if (configuredOnly != 0 && Settings(window).configured == 0) return -1;
  const MsgWinWork& work = MsgWinWorks[window];
  if (MsgWinEngine.windowsPutAway() != 0 || MsgWinEngine.fullScreenBacklogShown() != 0 ||
      MsgWinHiddenFlag != 0 || MsgWinStates[window].dispSwitch == 0 || work.wakuDisp.show == 0 ||
      work.wakuDisp.alpha == 0 || MsgWinEngine.hiddenForSpecialCall(window) != 0) {
    return 0;
  }
  return 1;
}

}  // namespace sf
