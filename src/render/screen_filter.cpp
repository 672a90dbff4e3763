/*
 * Runs a single screen flash as a small state machine timed by AnimClock. Setting it stores the
 * parameters and shows it at full strength, the per-frame step moves it through hold, fade or
 * blink, and drawing reads only the display record, the colour and the clip. The step must run
 * before the draw, since it copies the rectangle into that record.
 */
#include "render/screen_filter.h"

#include <algorithm>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"
#include "render/render_hooks.h"

namespace sf {

ScreenFilterStateRecord ScreenFilterState;

namespace {

// The fade length of every flash but the last: the filter drops to about a quarter and the next
// flash begins.
constexpr int kRepeatFadeMs = 80;

// The cast keeps the low 8 bits, so callers must stay within 0 to 255; 256 would turn into 0.
void SetStrength(ScreenFilterStateRecord& f, int strength) {
  f.current.alpha = static_cast<std::uint8_t>(strength);
}

}  // namespace

void ScreenFilterInit() {
  ScreenFilterState.on = 0;
  DisplayParamsReset(&ScreenFilterState.current, 0, nullptr);
  DisplayParamsReset(&ScreenFilterState.previous, 0, nullptr);
}

// Replaces a flash that is still running. A count of 0 or 1 gives one flash, because the count is
// lowered before it is tested.
void ScreenFilterSet(int x1, int y1, int x2, int y2, int red, int green, int blue, int count,
                     int holdTime, int fadeTime) {
  ScreenFilterStateRecord& f = ScreenFilterState;
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    x1 = 0;
    y1 = 0;
    x2 = Gameexe.early.screenWidth - 1;
    y2 = Gameexe.early.screenHeight - 1;
  }
  f.x1 = x1;
  f.y1 = y1;
  f.x2 = x2;
  f.y2 = y2;
  f.red = red;
  f.green = green;
  f.blue = blue;
  f.count = count;
  f.holdTime = holdTime;
  f.fadeTime = fadeTime;
  f.startTime = AnimClock;
  f.offPhase = 0;
  f.current.show = 1;
  SetStrength(f, 255);
  f.on = 1;
}

void ScreenFilterRestore() {
  ScreenFilterStateRecord& f = ScreenFilterState;
  if (f.on == 0) {
    f.current.show = 0;
    return;
  }
  // A backlog or a special call ends the flash for good.
  if (RenderEngine.frameStateKind() == kRenderStateBacklog || RenderEngine.specialCallRuns() != 0) {
    // The show flag is left alone here; the next step clears it in the branch above.
    f.on = 0;
    return;
  }
  f.current.drawnX1 = f.x1;
  f.current.drawnY1 = f.y1;
  f.current.drawnX2 = f.x2;
  f.current.drawnY2 = f.y2;
  const std::int32_t now = AnimClock;
  // Unsigned subtraction keeps the elapsed time right when the signed clock wraps around.
  const std::uint32_t e = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(f.startTime);
  const std::uint32_t hold = static_cast<std::uint32_t>(f.holdTime);
  if (e < hold) return;
  // A hidden phase lasts as long as a visible one. With holdTime 100 and count 2: shown for 100
  // ms, hidden for 100, shown for 100, then off.
  if (f.offPhase != 0) {
    f.startTime = now;
    f.offPhase = 0;
    f.current.show = 1;
    return;
  }
  if (f.fadeTime == 0) {
    if (--f.count <= 0) f.on = 0;
    f.current.show = 0;
    f.offPhase = 1;
    f.startTime = now;
    return;
  }
  // The count includes the current flash, so count 3 means two short fades and then one of
  // fadeTime.
  const bool repeat = f.count > 1;
  const std::int64_t fade = repeat ? kRepeatFadeMs : f.fadeTime;
  const std::int64_t end = std::int64_t{hold} + fade;
  if (e < end) {
    const std::int64_t r = end - e;
    f.current.show = 1;
    // A repeating fade falls from 255 towards 63: with 40 of 80 ms left, 40 * 192 / 80 + 63 = 159.
    // The last one falls towards 0: 250 of 500 ms left gives 127.
    SetStrength(f, static_cast<int>(repeat ? r * 192 / fade + 63 : r * 255 / fade));
    return;
  }
  f.startTime = now;
  if (--f.count <= 0) {
    f.on = 0;
    f.current.show = 0;
  } else {
    f.current.show = 1;
    SetStrength(f, 255);
  }
}

void ScreenFilterDraw() {
  const DisplayParams& d = ScreenFilterState.current;
  if (d.show == 0 || d.alpha == 0) return;
  DrawClipRect clip = DrawClip;
  if (!(d.clipX1 == -1 && d.clipY1 == -1 && d.clipX2 == -1 && d.clipY2 == -1)) {
    // The corners may come in either order, so they are sorted before being intersected with the
    // clip.
    clip.x1 = std::max(clip.x1, std::min(d.clipX1, d.clipX2));
    clip.y1 = std::max(clip.y1, std::min(d.clipY1, d.clipY2));
    clip.x2 = std::min(clip.x2, std::max(d.clipX1, d.clipX2));
    clip.y2 = std::min(clip.y2, std::max(d.clipY1, d.clipY2));
  }
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  const int x1 = std::min(d.drawnX1, d.drawnX2), x2 = std::max(d.drawnX1, d.drawnX2);
  const int y1 = std::min(d.drawnY1, d.drawnY2), y2 = std::max(d.drawnY1, d.drawnY2);
  // When reversing, the strength goes into reverse and alpha stays at 255.
  if (ScreenFilterState.red == -1) {
    FilterRectRecord r = DrawSurfaceFilter(x1, y1, y2, clip);
    r.reverse = d.alpha;
    r.alpha = 255;
    FilterRectInPlace(x2, r);
    return;
  }
  FillRectRecord r = DrawSurfaceFill(x1, y1, x2, y2, clip);
  r.red = ScreenFilterState.red;
  r.green = ScreenFilterState.green;
  r.blue = ScreenFilterState.blue;
  r.alpha = d.alpha;
  FillRectColor(r);
}

}  // namespace sf
