// The full-screen backlog's controls: the items (slider, close, scroll, text size and name layout
// buttons), the touch drag with its inertial scroll, the wheel and keys, the voice under the
// mouse, and the text the debugger copies from the view.
#include <algorithm>
#include <cstdint>

#include "audio/koe_player.h"
#include "base/clocks.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "text/fs_msg_backlog.h"
#include "text/msg_backlog.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"

namespace sf {

namespace {

enum FsMsgBkItemId : int {
  kSliderButton = 1,
  kCloseButton = 2,
  kMsgUpButton = 3,
  kMsgDownButton = 4,
  kLargerButton = 5,
  kSmallerButton = 6,
  kNameModeButton = 7,
};

constexpr int kHoverPattern = 1;
constexpr int kPressPattern = 2;
constexpr std::int32_t kSampleInterval = 25;
constexpr std::int32_t kInertiaTime = 4900;
constexpr int kInertiaFactor = 28;

bool Repeats(int record) {
  return KeyState[record].pressedEdge != 0 ||
         (KeyState[record].held != 0 && KeyState[record].phase == 3);
}

bool HasImage(const G00Image& image) { return image.block.handle != 0; }

bool MouseOnItem(const FsMsgBkItemView& item) {
  if (!HasImage(item.image)) return false;
  DisplayParams d;
  DisplayParamsReset(&d, 1, nullptr);
  d.x = item.x;
  d.y = item.y;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (G00ImageGetPatternRect(&item.image, &d, &x1, &y1, &x2, &y2) == 0) return false;
  const int mx = Input.gameMouseX, my = Input.gameMouseY;
  return mx >= x1 && mx <= x2 && my >= y1 && my <= y2;
}

// The front-most item under the mouse, -1 none. A missing image is loaded when its file is
// there, so a missing file is reported once, when the set loads.
int HitTestItems() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  for (int item = 0; item < kFsMsgBkItems; ++item) {
    if (HasImage(v.items[item].image) || FsMsgBkDesign(v.set).items[item].name[0] == '\0') {
      continue;
    }
    if (CheckFsMsgBkItemFile(v.set, item, nullptr) == 1) LoadFsMsgBkItem(item, v.set);
  }
  for (int item = kFsMsgBkItems - 1; item >= 0; --item) {
    if (MouseOnItem(v.items[item])) return item;
  }
  return -1;
}

// A pattern the image lacks shows its first one.
void SetItemPatterns() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  for (int item = 0; item < kFsMsgBkItems; ++item) {
    FsMsgBkItemView& it = v.items[item];
    int pattern = item == v.pressedItem ? kPressPattern : item == v.hoveredItem ? kHoverPattern : 0;
    if (pattern >= G00ImageGetPatternCount(&it.image)) pattern = 0;
    it.pattern = pattern;
  }
}

// Step 1: the press and the click (a release on the item pressed); the click's item, -1 none.
int StepItems() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const KeyStateRecord& left = KeyState[kKeyLeftButton];
  v.hoveredItem = HitTestItems();
  int clicked = -1;
  if (left.pressedEdge != 0 && v.hoveredItem != -1 && v.dragging == 0) {
    v.pressedItem = v.hoveredItem;
    v.knobPressY = v.items[kSliderButton].y;
    v.knobMouseY = Input.gameMouseY;
  } else if (v.pressedItem != -1 && left.held == 0) {
    if (left.releasedEdge != 0 && v.pressedItem == v.hoveredItem) clicked = v.pressedItem;
    v.pressedItem = -1;
  }
  SetItemPatterns();
  return clicked;
}

void StopInertia() { FsMsgBkView.inertia = 0; }

// The inertial scroll eases out by the fourth power of the time left; the power is taken in
// floating point, as 4900 to the fourth exceeds 32 bits.
void StepInertia(std::int32_t now) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  if (v.inertia == 0) return;
  const std::int32_t t = now - v.inertiaTime;
  if (t >= kInertiaTime || t < 0) {
    v.scroll = v.inertiaTarget;
    StopInertia();
    return;
  }
  double left = static_cast<double>(kInertiaTime - t) / kInertiaTime;
  left *= left;
  v.scroll = v.inertiaTarget + static_cast<int>((v.inertiaStart - v.inertiaTarget) * left * left);
  if (v.scroll == v.inertiaTarget) StopInertia();
}

// Step 2: the text follows the pressed mouse; a release after a move throws it with the last
// movement sample. 1 when this frame's release ended a moving drag.
int StepTouchDrag(std::int32_t now) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const KeyStateRecord& left = KeyState[kKeyLeftButton];
  const int my = Input.gameMouseY;
  if (left.pressedEdge != 0 && v.dragging == 0) {
    StopInertia();
    v.dragging = 1;
    v.dragMoved = 0;
    v.dragPressY = my;
    v.dragPressScroll = v.scroll;
    v.sampleY = my;
    v.sampleDelta = 0;
    v.sampleTime = now;
  }
  if (v.dragging == 0) return 0;
  if (left.held != 0) {
    if (my != v.dragPressY) v.dragMoved = 1;
    if (v.dragMoved != 0) v.scroll = v.dragPressScroll + v.dragPressY - my;
    if (now - v.sampleTime >= kSampleInterval) {
      v.sampleDelta = v.sampleY - my;
      v.sampleY = my;
      v.sampleTime = now;
    }
    return 0;
  }
  v.dragging = 0;
  if (v.dragMoved == 0) return 0;
  v.dragMoved = 0;
  v.inertia = 1;
  v.inertiaStart = v.scroll;
  v.inertiaTarget = v.scroll + kInertiaFactor * v.sampleDelta;
  v.inertiaTime = now;
  return 1;
}

void ChangeSize(int size) {
  const FsMsgBkSettings& settings = Gameexe.choices.fsMsgBk;
  const FsMsgBkViewRecord& v = FsMsgBkView;
  size =
      std::clamp(size, settings.minMojiSize, std::max(settings.maxMojiSize, settings.minMojiSize));
  if (size != v.size) RelayoutFsMsgBk(size, v.nameMode);
}

// Step 4: the knob follows the mouse within its travel, the scroll follows the knob; a travel
// of no length moves nothing.
void DragKnob() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const FsMsgBkItem& item = FsMsgBkDesign(v.set).items[kSliderButton];
  const int top = item.pos[1], bottom = item.pos2[1];
  if (top == bottom) return;
  const int knob = std::clamp(v.knobPressY + Input.gameMouseY - v.knobMouseY, std::min(top, bottom),
                              std::max(top, bottom));
  v.scroll = v.scrollMin + static_cast<int>(std::int64_t{knob - top} * (v.scrollMax - v.scrollMin) /
                                            (bottom - top));
}

void StepHeldItem(int step) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  switch (v.pressedItem) {
    case kSliderButton:
      DragKnob();
      break;
    case kMsgUpButton:
    case kMsgDownButton:
      if (v.hoveredItem == v.pressedItem) v.scroll += v.pressedItem == kMsgUpButton ? -step : step;
      break;
    default:
      break;
  }
}

// The knob's place from the scroll position, between the two ends of its travel.
void PlaceSliderKnob() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const FsMsgBkItem& item = FsMsgBkDesign(v.set).items[kSliderButton];
  FsMsgBkItemView& knob = v.items[kSliderButton];
  knob.x = item.pos[0];
  knob.y = item.pos[1];
  const int range = v.scrollMax - v.scrollMin;
  if (range <= 0) return;
  knob.x = item.pos[0] + static_cast<int>(std::int64_t{v.scroll - v.scrollMin} *
                                          (item.pos2[0] - item.pos[0]) / range);
  knob.y = item.pos[1] + static_cast<int>(std::int64_t{v.scroll - v.scrollMin} *
                                          (item.pos2[1] - item.pos[1]) / range);
}

bool MouseIn(int x, int y, int w, int h) {
  const int mx = Input.gameMouseX, my = Input.gameMouseY;
  return w > 0 && h > 0 && mx >= x && mx < x + w && my >= y && my < y + h;
}

struct VoiceHit {
  int entry = -1, voice = -1, layout = 0;
};

// The voiced glyph or entry icon under the mouse, among the entries in view.
VoiceHit FindVoiceUnderMouse() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  for (int i = 0; i < v.entryCount; ++i) {
    FsMsgBkEntryView e;
    if (GetFsMsgBkEntry(v.positions[i], &e) == 0) continue;
    const FsMsgBkEntry& entry = *e.entry;
    if (entry.voice != -1 && entry.iconShown == 0 &&
        MouseIn(v.areaX + entry.iconX, v.areaY + entry.renderY + entry.iconY - v.scroll,
                v.iconWidth, v.iconHeight)) {
      return {i, entry.voice, entry.voiceLayout};
    }
    int count = 0;
    const FsMsgBkGlyph* glyph = FsMsgBkGlyphs(v.positions[i], &count);
    for (int g = 0; glyph != nullptr && g < count; ++g) {
      if (glyph->voice != -1 && MouseIn(v.areaX + glyph->x, v.areaY + glyph->y - v.scroll,
                                        glyph->advance, glyph->lineHeight)) {
        return {i, glyph->voice, glyph->voiceLayout};
      }
      glyph = reinterpret_cast<const FsMsgBkGlyph*>(reinterpret_cast<const std::uint8_t*>(glyph) +
                                                    glyph->size);
    }
  }
  return {};
}

// Step 8: the hovered voice, replayed by a release on it.
void StepVoiceHover(int released) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  if ((v.dragging != 0 && v.dragMoved != 0) || v.pressedItem != -1) return;
  const VoiceHit hit = FindVoiceUnderMouse();
  if (hit.entry != v.hoverEntry || hit.voice != v.hoverVoice || hit.layout != v.hoverLayout) {
    v.hoverEntry = hit.entry;
    v.hoverVoice = hit.voice;
    v.hoverLayout = hit.layout;
    ++v.changeCount;
  }
  if (released == 0 || v.hoverVoice == -1) return;
  ReplayKoe(v.hoverVoice, v.hoverLayout, kKoeReplayContext);
  v.replayed = 1;
}

}  // namespace

void ResetFsMsgBkInput() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  v.hoveredItem = v.pressedItem = -1;
  v.dragging = v.dragMoved = 0;
  v.inertia = 0;
}

void StepFsMsgBk() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const std::int32_t now = WaitClock;
  const int step = v.size + v.size / 2;
  const int clicked = StepItems();

  int threw = 0;
  if (v.pressedItem == -1 && clicked == -1) threw = StepTouchDrag(now);

  switch (clicked) {
    case kLargerButton:
      ChangeSize(v.size + 2);
      break;
    case kSmallerButton:
      ChangeSize(v.size - 2);
      break;
    case kNameModeButton:
      RelayoutFsMsgBk(v.size, v.nameMode != 0 ? 0 : 1);
      break;
    default:
      break;
  }

  if (v.pressedItem != -1) {
    StepHeldItem(step);
  } else {
    const int up = Input.wheelUpCount + (Repeats(kKeyUp) ? 1 : 0);
    const int down = Input.wheelDownCount + (Repeats(kKeyDown) ? 1 : 0);
    if (up != 0 || down != 0) {
      StopInertia();
      if (Input.ctrlState != 0) {
        ChangeSize(v.size + 2 * (up - down));
      } else {
        v.scroll += (down - up) * step;
      }
    }
  }
  StepInertia(now);

  if (clicked == kCloseButton || KeyState[kKeyCancel].releasedEdge != 0) {
    CloseFsMsgBk();
    return;
  }

  if (v.scroll < v.scrollMin || v.scroll > v.scrollMax) {
    v.scroll = std::clamp(v.scroll, v.scrollMin, v.scrollMax);
    StopInertia();
  }
  PlaceSliderKnob();
  if (v.scroll != v.renderedScroll || v.renderPending != 0) RenderVisibleFsMsgBk();

  const int released = KeyState[kKeyLeftButton].releasedEdge != 0 && clicked == -1 && threw == 0;
  StepVoiceHover(released);
}

void RelayoutFsMsgBk(int size, int nameMode) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const int middle = CurrentFsMsgBkEntry();
  StopInertia();
  LayoutFsMsgBk(size, nameMode);
  FsMsgBkEntryView e;
  if (middle < 0 || middle >= v.entryCount || GetFsMsgBkEntry(v.positions[middle], &e) == 0) return;
  v.scroll = std::clamp(e.entry->top - v.areaHeight / 2, v.scrollMin, v.scrollMax);
}

void BuildCurrentTextFromFsMsgBk() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  ClearCurrentMsgText();
  const int index = CurrentFsMsgBkEntry();
  FsMsgBkEntryView e;
  if (index < 0 || GetFsMsgBkEntry(v.positions[index], &e) == 0) return;
  if (e.name != nullptr && e.name[0] != '\0') AppendCurrentTextName(e.name);
  for (int i = 0; i < e.count; ++i) {
    AppendCurrentText(e.chars[i].kind, e.chars[i].picto, e.chars[i].code);
  }
  SetMsgBkShownPosition(e.entry->scene, e.entry->line);
}

}  // namespace sf
