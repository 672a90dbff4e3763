/*
 * Sets and reads the parameters of objects, in two layers. The lower layer works on a record that
 * the caller already has; the upper layer finds the record and work by object number and side, and
 * its range functions run over a span of numbers. A timed setter stores the new value at once and
 * queues the difference from the old one as a motion, so the record holds the target while the
 * motion covers the way there. Settings with a change counter bump it in the object's work, beside
 * the record. Numbers with no record are skipped by the setters, and the getters then deliver
 * fixed defaults.
 */
#include "objects/obj_params.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "base/clocks.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_effects.h"
#include "objects/obj_text.h"
#include "objects/obj_update.h"
#include "objects/weather.h"

namespace sf {

namespace {

// Scenes may pass any int: sums and differences wrap as 32-bit two's complement.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// The difference is taken in 64 bits first, since a signed 32-bit overflow is undefined in C++.
// Sub(-2147483648, 1) comes out as 2147483647.
int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }
// Used for the relative setters and for the button numbers of a range. Add(2147483647, 1) gives
// -2147483648.
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }

// The script's easing number as the motion's easing.
uint8_t MotionEase(int ease) { return ease == 1 ? 4 : ease == 2 ? 3 : 0; }

// Guards the index into the per-slot arrays of the parameter block. The setters that take a slot
// return without a change or a motion when it fails.
bool ValidSlot(int slot) { return slot >= 0 && slot < kObjRepSlots; }

// Stores the values into fields (words or bytes) and queues old - new as deltas first..first+N-1
// of the motion (id, sub).
template <class T, size_t N>
void SetTimed(ObjectRecord* r, int id, int sub, int first, T* const (&fields)[N],
              const int (&values)[N], int duration, int delay, int ease) {
  // A motion carries four deltas. Those outside first..first+N-1 stay 0, so a setter for one
  // component leaves the others out of the motion. The caller must keep first + N at 4 or less.
  int32_t d[4] = {};
  T stored[N];
  for (size_t i = 0; i < N; ++i) {
    // The cast comes before the difference, so the delta refers to what the field will really
    // hold. A byte field at 10 that is given 300 stores 44, and its delta is 10 - 44 = -34.
    stored[i] = static_cast<T>(values[i]);
    // Must read the field before the last loop overwrites it. Going from 100 to 300 gives -200,
    // and 300 + (-200) is the old 100 again.
    d[first + i] = Sub(*fields[i], stored[i]);
  }
  // May queue nothing: without a positive duration, without a difference, or with no usable slot.
  // The new value is stored below in each of these cases, and the change is then immediate.
  PushObjMotion(r->motions, duration, delay, ease, id, sub, d[0], d[1], d[2], d[3]);
  for (size_t i = 0; i < N; ++i) *fields[i] = stored[i];
}

// For the fields whose change has to be counted. Writing the value that is already there leaves
// the counter alone, so a scene may repeat the same setting without causing a change.
void SetCounted(int32_t* field, DisplayParams* d, int value) {
  // The comparison has to come before the store, or old and new would be equal each time.
  if (*field != value) ++d->changeCount;
  *field = value;
}

// The markers of the whole screen (DispArea) and of none (DispRect) as the rectangles a motion
// runs toward or from.
void MotionRect(const int32_t* rect, int32_t marker, int32_t x1, int32_t y1, int32_t* out) {
  const int w = Gameexe.early.screenWidth;
  const int h = Gameexe.early.screenHeight;
  // All four words must equal the marker. A rectangle with the marker's value in one to three
  // places is taken as a real one and copied as it is.
  if (rect[0] == marker && rect[1] == marker && rect[2] == marker && rect[3] == marker) {
    // x1 and y1 are the caller's: 0 and 0 for the display area, 1 - width and 1 - height for the
    // display rectangle. The right and lower edges are inclusive, hence the - 1 below.
    out[0] = x1;
    out[1] = y1;
    out[2] = w - 1;
    out[3] = h - 1;
  } else {
    std::copy_n(rect, 4, out);
  }
}

// Sets a rectangle that may be a marker. Markers are expanded for the motion alone, since a
// difference to a marker's own number would make no sensible path. On an 800x600 screen, going
// from the whole area to (100, 50, 699, 549) expands the old one to (0, 0, 799, 599) and queues
// -100, -50, 100, 50.
void SetRect(int32_t* stored, int32_t marker, int32_t x1, int32_t y1, ObjectRecord* r, int id,
             const int32_t (&rect)[4], int duration, int delay, int ease) {
  int32_t from[4], to[4];
  // The old rectangle has to be expanded before the copy at the end replaces it.
  MotionRect(stored, marker, x1, y1, from);
  MotionRect(rect, marker, x1, y1, to);
  // Going from a marker to the rectangle it stands for gives four zero deltas, so no motion is
  // queued although the stored words change.
  PushObjMotion(r->motions, duration, delay, ease, id, 0, Sub(from[0], to[0]), Sub(from[1], to[1]),
                Sub(from[2], to[2]), Sub(from[3], to[3]));
  // The rectangle is stored as given, markers included, so the next call can still recognise the
  // marker.
  std::copy_n(rect, 4, stored);
}

// Runs a single-object function over an inclusive range of numbers. A is deduced from the
// function's signature and P from the arguments, so the two lists may differ in type as long as
// each argument converts. The function has to take the object and the side first.
template <class... A, class... P>
void ForObjRange(int object1, int object2, int side, void (*member)(int, int, A...), P... args) {
  // OrderObjRange wants a place for the count, but the loop below needs just the two bounds.
  int count = 0;
  // The bounds go in by address, so the loop has to use them as they are after this call. When the
  // range is refused, no object is touched.
  if (!OrderObjRange(&object1, &object2, &count)) return;
  for (int object = object1; object <= object2; ++object) member(object, side, args...);
}

// The record (and work) of an object, or nothing outside 0..N-1.
template <class F>
void WithObj(int object, int side, F&& f) {
  // The record decides: without one, f is not called. The work is handed on without a test of its
  // own, so a record and its work must exist for the same pair of number and side.
  if (ObjectRecord* r = GetObjRecord(object, side)) f(r, GetObjWork(object, side));
}

}  // namespace

// Queues a motion in the first slot that is free or already belongs to the same id and sub. When
// there is no such slot the motion is dropped, and the callers' stored value simply takes effect
// without a transition.
void PushObjMotion(ObjMotion* queue, int duration, int delay, int ease, int id, int sub, int32_t d0,
                   int32_t d1, int32_t d2, int32_t d3) {
  // A motion without length or difference would have nothing to do. Returning here does not clear
  // an entry that is already queued for the same id and sub; that one keeps its deltas.
  if (duration <= 0 || (d0 == 0 && d1 == 0 && d2 == 0 && d3 == 0)) return;
  for (int i = 0; i < kObjMotionSlots; ++i) {
    ObjMotion& m = queue[i];
    // Length 0 marks a free slot. A used one is passed over unless both id and sub match, so a new
    // motion for the same parameter takes the old one's place instead of adding to it.
    if (m.length != 0 && (m.id != id || m.subIndex != sub)) continue;
    m.firstFrame = 1;
    m.length = duration;
    // Only a positive delay is a wait. A negative one is turned into time already elapsed on the
    // next line.
    m.delay = delay >= 0 ? delay : 0;
    // With a duration of 1000 and a delay of -200 the motion gets delay 0 and elapsed 200, so it
    // starts a fifth of the way in. The negation is done in 64 bits because -(-2147483648) does
    // not fit an int.
    m.elapsed = delay >= 0 ? 0 : Wrap(-static_cast<int64_t>(delay));
    m.speed = 1;
    // Scene number 1 is stored as 4 and 2 as 3; any other number becomes 0.
    m.easing = MotionEase(ease);
    // Id and sub are kept as bytes while the search above compares them with the full ints. They
    // have to stay within 0..255, or an entry would not be found again.
    m.id = static_cast<uint8_t>(id);
    m.subIndex = static_cast<uint8_t>(sub);
    m.delta[0] = d0;
    m.delta[1] = d1;
    m.delta[2] = d2;
    m.delta[3] = d3;
    return;
  }
}

// ---- Record-level workers ----

void SetPatNoOwnerControl(ObjectRecord* r) {
  // Resets the animation state under owner control. Both pattern setters call it before they write
  // their pattern, so that the reset cannot undo what they store.
  ResetAnimeForStart(ObjRecAnimeTarget(r), kAnimeOwnerControl);
}

// The pattern has two homes: an ANM object keeps it in its animation state, the other types in the
// parameter block. Code that reads the pattern back has to make the same distinction.
void SetRecPatNo(ObjectRecord* r, int pattern) {
  SetPatNoOwnerControl(r);
  if (r->type == kObjAnm) {
    r->anime.anmFrame = pattern;
  } else {
    r->params.patNo = pattern;
  }
}

// Chooses a set and pattern of the object's GAN and puts that frame into effect at once.
void SetRecGanPat(ObjectRecord* r, int ganSlot, int set, int pattern) {
  // A GAN pattern makes sense for an image object with a GAN loaded; -1 means there is none.
  // Otherwise nothing changes, and a running animation is not reset either.
  if (r->type != kObjImage || ganSlot == -1) return;
  SetPatNoOwnerControl(r);
  r->anime.ganSet = set;
  r->anime.ganPattern = pattern;
  // Has to come last, as the set and pattern to apply are read from the animation target filled
  // just above. The record's own repPatNo goes along, so a value set earlier by SetRecRepPatNo
  // counts here.
  GanAnimApplyFrame(ObjRecAnimeTarget(r), ganSlot, r->repPatNo);
}

// x travels as delta 0 and y as delta 1 of one motion, so both axes share duration, delay and
// easing.
void SetRecPos(ObjectRecord* r, int x, int y, int duration, int delay, int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionPos, 0, 0, {&p.posX, &p.posY}, {x, y}, duration, delay, ease);
}
// Delta 1 stays 0, so y does not move. The id and sub are those of the two-axis setter, and a
// motion queued by it can be replaced by this one.
void SetRecPosX(ObjectRecord* r, int x, int duration, int delay, int ease) {
  SetTimed(r, kMotionPos, 0, 0, {&r->params.posX}, {x}, duration, delay, ease);
}
// Uses delta 1 but the same id and sub as the x setter. A timed x followed by a timed y can
// therefore replace the first motion, after which x stands at its target at once. To move both
// axes together, use SetRecPos.
void SetRecPosY(ObjectRecord* r, int y, int duration, int delay, int ease) {
  SetTimed(r, kMotionPos, 0, 1, {&r->params.posY}, {y}, duration, delay, ease);
}
// Shifts the stored position without a motion. Deltas already queued are not changed, so a motion
// under way keeps its length and ends at the shifted target.
void AddRecPos(ObjectRecord* r, int dx, int dy) {
  AddRecPosX(r, dx);
  AddRecPosY(r, dy);
}
// Wraps on overflow instead of stopping at the limit, as do the other relative setters.
void AddRecPosX(ObjectRecord* r, int dx) { r->params.posX = Add(r->params.posX, dx); }
void AddRecPosY(ObjectRecord* r, int dy) { r->params.posY = Add(r->params.posY, dy); }

// The slot doubles as the motion's sub index, so different slots can move at the same time, each
// with its own queue entry.
void SetRecRepPos(ObjectRecord* r, int slot, int x, int y, int duration, int delay, int ease) {
  if (!ValidSlot(slot)) return;
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionRepPos, slot, 0, {&p.repPosX[slot], &p.repPosY[slot]}, {x, y}, duration, delay,
           ease);
}
// The slot is tested before the address of its array element is formed; the order matters, since
// SetTimed reads through that address.
void SetRecRepPosX(ObjectRecord* r, int slot, int x, int duration, int delay, int ease) {
  if (!ValidSlot(slot)) return;
  SetTimed(r, kMotionRepPos, slot, 0, {&r->params.repPosX[slot]}, {x}, duration, delay, ease);
}
// Delta 1 belongs to y here as well. It shares the queue entry of the same slot with the x setter.
void SetRecRepPosY(ObjectRecord* r, int slot, int y, int duration, int delay, int ease) {
  if (!ValidSlot(slot)) return;
  SetTimed(r, kMotionRepPos, slot, 1, {&r->params.repPosY[slot]}, {y}, duration, delay, ease);
}
// No slot test is needed here because both halves make their own.
void AddRecRepPos(ObjectRecord* r, int slot, int dx, int dy) {
  AddRecRepPosX(r, slot, dx);
  AddRecRepPosY(r, slot, dy);
}
void AddRecRepPosX(ObjectRecord* r, int slot, int dx) {
  if (ValidSlot(slot)) r->params.repPosX[slot] = Add(r->params.repPosX[slot], dx);
}
void AddRecRepPosY(ObjectRecord* r, int slot, int dy) {
  if (ValidSlot(slot)) r->params.repPosY[slot] = Add(r->params.repPosY[slot], dy);
}
// Gives all slots the same offset at once, without motions. Motions still queued for single slots
// keep their deltas and run on against the new value.
void FillRecRepPos(ObjectRecord* r, int x, int y) {
  FillRecRepPosX(r, x);
  FillRecRepPosY(r, y);
}
void FillRecRepPosX(ObjectRecord* r, int x) { std::fill_n(r->params.repPosX, kObjRepSlots, x); }
void FillRecRepPosY(ObjectRecord* r, int y) { std::fill_n(r->params.repPosY, kObjRepSlots, y); }

// A parameter with a single component: its delta goes into word 0, and the other three stay 0.
void SetRecHeight(ObjectRecord* r, int height, int duration, int delay, int ease) {
  SetTimed(r, kMotionHeight, 0, 0, {&r->params.height}, {height}, duration, delay, ease);
}
void AddRecHeight(ObjectRecord* r, int delta) { r->params.height = Add(r->params.height, delta); }
// Merely stored; the current GAN frame is not applied again. SetRecGanPat passes the value on the
// next time it is called.
void SetRecRepPatNo(ObjectRecord* r, int pattern) { r->repPatNo = pattern; }
// This and the plain setters up to the scroll rates store the value as given: no range test, no
// motion and no change counter.
void SetRecMmx(ObjectRecord* r, int mmx) { r->params.mmx = mmx; }
void SetRecQuake(ObjectRecord* r, int quake) { r->params.quake = quake; }
void SetRecScrollRate(ObjectRecord* r, int x, int y) {
  r->params.scrollRateX = x;
  r->params.scrollRateY = y;
}
void SetRecScrollRateX(ObjectRecord* r, int x) { r->params.scrollRateX = x; }
void SetRecScrollRateY(ObjectRecord* r, int y) { r->params.scrollRateY = y; }

// Has a motion id apart from kMotionCenterPos, so the two kinds of centre can move at the same
// time without replacing each other's entry.
void SetRecCenterRep(ObjectRecord* r, int x, int y, int duration, int delay, int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionCenterRep, 0, 0, {&p.centerRepX, &p.centerRepY}, {x, y}, duration, delay,
           ease);
}
void SetRecCenterRepX(ObjectRecord* r, int x, int duration, int delay, int ease) {
  SetTimed(r, kMotionCenterRep, 0, 0, {&r->params.centerRepX}, {x}, duration, delay, ease);
}
void SetRecCenterRepY(ObjectRecord* r, int y, int duration, int delay, int ease) {
  SetTimed(r, kMotionCenterRep, 0, 1, {&r->params.centerRepY}, {y}, duration, delay, ease);
}
// Same pattern as the position: x in delta 0, y in delta 1, and the one-axis versions below share
// this queue entry.
void SetRecCenterPos(ObjectRecord* r, int x, int y, int duration, int delay, int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionCenterPos, 0, 0, {&p.centerPosX, &p.centerPosY}, {x, y}, duration, delay,
           ease);
}
void SetRecCenterPosX(ObjectRecord* r, int x, int duration, int delay, int ease) {
  SetTimed(r, kMotionCenterPos, 0, 0, {&r->params.centerPosX}, {x}, duration, delay, ease);
}
void SetRecCenterPosY(ObjectRecord* r, int y, int duration, int delay, int ease) {
  SetTimed(r, kMotionCenterPos, 0, 1, {&r->params.centerPosY}, {y}, duration, delay, ease);
}

// Both factors share one motion. The values are not limited, so zero and negative scales are
// stored as given.
void SetRecScale(ObjectRecord* r, int x, int y, int duration, int delay, int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionScale, 0, 0, {&p.scaleX, &p.scaleY}, {x, y}, duration, delay, ease);
}
void SetRecScaleX(ObjectRecord* r, int x, int duration, int delay, int ease) {
  SetTimed(r, kMotionScale, 0, 0, {&r->params.scaleX}, {x}, duration, delay, ease);
}
void SetRecScaleY(ObjectRecord* r, int y, int duration, int delay, int ease) {
  SetTimed(r, kMotionScale, 0, 1, {&r->params.scaleY}, {y}, duration, delay, ease);
}
// The angle is not brought into one turn. The motion covers the plain numeric difference, so going
// from 0 to twice a full turn queues both turns, not a standstill.
void SetRecRotate(ObjectRecord* r, int rotate, int duration, int delay, int ease) {
  SetTimed(r, kMotionRotate, 0, 0, {&r->params.rotate}, {rotate}, duration, delay, ease);
}

// Red, green and blue are deltas 0, 1 and 2; delta 3 stays 0. The single-colour versions below
// must use the same places.
void SetRecPal(ObjectRecord* r, int red, int green, int blue, int duration, int delay, int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionPal, 0, 0, {&p.palR, &p.palG, &p.palB}, {red, green, blue}, duration, delay,
           ease);
}
void SetRecPalR(ObjectRecord* r, int red, int duration, int delay, int ease) {
  SetTimed(r, kMotionPal, 0, 0, {&r->params.palR}, {red}, duration, delay, ease);
}
// Its place in the motion is 1, matching the order in SetRecPal. A wrong index here would make the
// motion change another colour than the one stored.
void SetRecPalG(ObjectRecord* r, int green, int duration, int delay, int ease) {
  SetTimed(r, kMotionPal, 0, 1, {&r->params.palG}, {green}, duration, delay, ease);
}
void SetRecPalB(ObjectRecord* r, int blue, int duration, int delay, int ease) {
  SetTimed(r, kMotionPal, 0, 2, {&r->params.palB}, {blue}, duration, delay, ease);
}
// The one colour motion that fills all four deltas: red, green, blue and, in the last place, the
// rate.
void SetRecCol(ObjectRecord* r, int red, int green, int blue, int rate, int duration, int delay,
               int ease) {
  ObjParamBlock& p = r->params;
  SetTimed(r, kMotionCol, 0, 0, {&p.colR, &p.colG, &p.colB, &p.colRate}, {red, green, blue, rate},
           duration, delay, ease);
}
void SetRecColR(ObjectRecord* r, int red, int duration, int delay, int ease) {
  SetTimed(r, kMotionCol, 0, 0, {&r->params.colR}, {red}, duration, delay, ease);
}
void SetRecColG(ObjectRecord* r, int green, int duration, int delay, int ease) {
  SetTimed(r, kMotionCol, 0, 1, {&r->params.colG}, {green}, duration, delay, ease);
}
void SetRecColB(ObjectRecord* r, int blue, int duration, int delay, int ease) {
  SetTimed(r, kMotionCol, 0, 2, {&r->params.colB}, {blue}, duration, delay, ease);
}
// Delta 3 is the rate's place in SetRecCol. Being one motion with the colours, a timed rate can
// replace a timed colour change that is still queued, and the colour is then at its target at
// once.
void SetRecColRate(ObjectRecord* r, int rate, int duration, int delay, int ease) {
  SetTimed(r, kMotionCol, 0, 3, {&r->params.colRate}, {rate}, duration, delay, ease);
}

// There is no clamping: a value that does not fit the field's type is cut by the cast in SetTimed,
// and the delta is worked out from the cut value.
void SetRecTr(ObjectRecord* r, int alpha, int duration, int delay, int ease) {
  SetTimed(r, kMotionTr, 0, 0, {&r->params.tr}, {alpha}, duration, delay, ease);
}
// Mono, reverse and bright have a motion id each, so they can change side by side with each other
// and with tr.
void SetRecMono(ObjectRecord* r, int grey, int duration, int delay, int ease) {
  SetTimed(r, kMotionMono, 0, 0, {&r->params.mono}, {grey}, duration, delay, ease);
}
void SetRecReverse(ObjectRecord* r, int reverse, int duration, int delay, int ease) {
  SetTimed(r, kMotionReverse, 0, 0, {&r->params.reverse}, {reverse}, duration, delay, ease);
}
void SetRecBright(ObjectRecord* r, int bright, int duration, int delay, int ease) {
  SetTimed(r, kMotionBright, 0, 0, {&r->params.bright}, {bright}, duration, delay, ease);
}
// One byte per slot, with the slot as sub index, so each slot can fade on its own.
void SetRecRepTr(ObjectRecord* r, int slot, int alpha, int duration, int delay, int ease) {
  if (!ValidSlot(slot)) return;
  SetTimed(r, kMotionRepTr, slot, 0, {&r->params.repTr[slot]}, {alpha}, duration, delay, ease);
}
// The value is cut to a byte before it is spread over the slots: 256 becomes 0 and -1 becomes 255.
// No motion is queued.
void FillRecRepTr(ObjectRecord* r, int alpha) {
  std::fill_n(r->params.repTr, kObjRepSlots, static_cast<uint8_t>(alpha));
}

// Shows or hides an object and starts the effect that goes with the switch. Gives 1 when the state
// really changed and 0 when there was nothing to do.
int SetRecDisp(ObjectRecord* r, int disp, int instant, int duration, int delay, int fade,
               int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
               int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
               int circleTurns) {
  // Any non-zero value counts as shown. Without this, a 5 on an object stored as 1 would look like
  // a change and start the effect again.
  const int flag = disp != 0 ? 1 : 0;
  // Repeating the current state leaves the effect alone, including one still running, and the
  // effect arguments of such a call are ignored.
  if (r->params.disp == flag) return 0;
  r->params.disp = flag;
  SetDispEffect(&r->effects.disp, instant, duration, delay, fade, slideMode, slideX, slideY,
                spinEasing, spinTurns, zoomModeX, zoomStartX, zoomModeY, zoomStartY, circleMode,
                circleRadius, circleTurns);
  return 1;
}
// Accepts 0 to 2; anything else, such as 3 or -1, is stored as 0 and does not keep the old value.
void SetRecDispMod(ObjectRecord* r, int dispMod) {
  r->params.dispMod = dispMod >= 0 && dispMod <= 2 ? dispMod : 0;
}
void SetRecQView(ObjectRecord* r, int qView) { r->params.qView = qView; }
// Four times -1 stands for the whole screen and is stored that way. For the motion it counts as
// (0, 0, width - 1, height - 1).
void SetRecDispArea(ObjectRecord* r, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease) {
  SetRect(r->params.dispArea, -1, 0, 0, r, kMotionDispArea, {x1, y1, x2, y2}, duration, delay,
          ease);
}
// Four times kDispRectNone stands for no rectangle.
void SetRecDispRect(ObjectRecord* r, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease) {
  // For the motion, none becomes a rectangle that reaches a screen to either side: at 800x600 it
  // is (-799, -599, 799, 599).
  SetRect(r->params.dispRect, kDispRectNone, 1 - Gameexe.early.screenWidth,
          1 - Gameexe.early.screenHeight, r, kMotionDispRect, {x1, y1, x2, y2}, duration, delay,
          ease);
}
// Order, layer and depth live in the record, their change counter in the work. That is why these
// setters need both, unlike the ones above.
void SetRecOrder(ObjectRecord* r, DisplayParams* d, int order) {
  SetCounted(&r->params.order, d, order);
}
void SetRecLayer(ObjectRecord* r, DisplayParams* d, int layer) {
  SetCounted(&r->params.layer, d, layer);
}
void SetRecDepth(ObjectRecord* r, DisplayParams* d, int depth) {
  SetCounted(&r->params.depth, d, depth);
}
// The corners may come in any order. (300, 200, 100, 50) is stored as (100, 50, 300, 200), so
// readers can rely on the first corner being the smaller one.
void SetRecFilterRect(ObjectRecord* r, int x1, int y1, int x2, int y2) {
  r->filterRect[0] = std::min(x1, x2);
  r->filterRect[1] = std::min(y1, y2);
  r->filterRect[2] = std::max(x1, x2);
  r->filterRect[3] = std::max(y1, y2);
}
// The link is kept in the record's winBgColour, reduced to 0 or 1.
void SetRecFilterLink(ObjectRecord* r, int link) { r->winBgColour = link != 0 ? 1 : 0; }

// Replaces the text. The tag is merely handed on to the string copy.
void SetRecText(ObjTextWork* text, ObjTextFormat* format, DisplayParams* d, const char* source,
                const char* tag) {
  // The old block goes first, so source must not point into this object's own text. A null source
  // ends here and leaves the object without a text.
  MemFree(text->text);
  if (source != nullptr) StrDupToBlock(text->text, source, tag);
  // Both counters rise even when the new text equals the old one; the contents are not compared.
  // One belongs to the text format in the record, the other to the drawing state in the work.
  ++format->changeCount;
  ++d->changeCount;
}
// Copies the text into the caller's block instead of lending out the object's own, which the next
// SetRecText frees. Without a text it gives 0 and does not touch out.
int GetRecText(const ObjTextWork* text, MemBlock* out) {
  if (text->text.data == nullptr) return 0;
  return StrDupToBlock(*out, text->text.As<char>(), "objmojiget") > 0 ? 1 : 0;
}
// Stores the seven style words and tells the caller whether they differ from before, so that it
// can drop a layout built with the old style.
int SetRecTextStyle(ObjTextFormat* f, DisplayParams* d, int size, int xSpace, int ySpace,
                    int lineChars, int color, int shadowColor, int shadowMode) {
  // Out-of-range values are handled in two ways. Size and shadow colour are pulled to the nearest
  // limit: size 100 becomes 64, shadow colour 300 becomes 255. Colour and shadow mode fall back to
  // 0: colour 300 becomes 0. The two spacings and the characters per line are kept as given.
  const int32_t words[7] = {std::clamp(size, 4, 64),
                            xSpace,
                            ySpace,
                            lineChars,
                            color >= 0 && color <= 255 ? color : 0,
                            std::clamp(shadowColor, -1, 255),
                            shadowMode >= -1 && shadowMode <= 2 ? shadowMode : 0};
  // The seven fields are treated as one run of words starting at size. The order of the array
  // above must match the order of the fields in the struct.
  int32_t* stored = &f->size;
  // Compares the corrected values, not the raw ones: size 70 followed by size 100 counts as
  // unchanged, as both become 64.
  const int changed = std::memcmp(stored, words, sizeof words) != 0 ? 1 : 0;
  std::copy_n(words, 7, stored);
  // Rises on each call, changed or not. Just the return value tells a real change.
  ++d->changeCount;
  return changed;
}
// Stops the build when shadowMode is no longer the seventh word from size. It does not notice two
// fields in between changing places.
static_assert(offsetof(ObjTextFormat, shadowMode) - offsetof(ObjTextFormat, size) == 6 * 4);

void SetRecNumber(ObjectRecord* r, DisplayParams* d, int value) {
  SetCounted(&r->numberFormat.numValue, d, value);
}
// Unlike the text style, this bumps the counter itself, and just when one of the five words
// differs. The values are not range-checked.
void SetRecNumberStyle(ObjectRecord* r, DisplayParams* d, int width, int zeroPad, int signMode,
                       int signAdjacent, int spacing) {
  // Same scheme as the text style: the order here has to follow the fields from numWidth to
  // numSpacing.
  const int32_t words[5] = {width, zeroPad, signMode, signAdjacent, spacing};
  int32_t* stored = &r->numberFormat.numWidth;
  if (std::memcmp(stored, words, sizeof words) != 0) ++d->changeCount;
  std::copy_n(words, 5, stored);
}
// Ensures that numSpacing is the fifth word from numWidth, which the block comparison, the copy
// and ObjGetNumberStyle depend on.
static_assert(offsetof(ObjNumberFormat, numSpacing) - offsetof(ObjNumberFormat, numWidth) == 4 * 4);

// Makes the object a button, or gives 0 and changes nothing when a value is out of range; there is
// no partial update. The button number is not tested, and the state and hold values stay as they
// were.
int SetRecButton(ObjButton* b, int act, int se, int gpNo, int btnNo) {
  // The sound number may be -1, while action and group must not be negative. Clearing a button is
  // therefore not possible through this function and needs ResetRecButton.
  if (act < 0 || act > 255 || se < -1 || se > 255 || gpNo < 0 || gpNo >= kBtnObjGroupCount) {
    return 0;
  }
  b->act = act;
  b->se = se;
  b->gpNo = gpNo;
  b->btnNo = btnNo;
  return 1;
}
// Four words get -1, a value that SetRecButton refuses for the action and group, so a reset button
// differs from any that it accepted. State and hold go back to 0.
void ResetRecButton(ObjButton* b) {
  b->act = b->se = b->gpNo = b->btnNo = -1;
  b->state = 0;
  b->pushHold = 0;
}
// An action out of 0..255 is ignored and the old one stays, in contrast to setters that fall back
// to 0.
void SetRecButtonAct(ObjButton* b, int act) {
  if (act >= 0 && act <= 255) b->act = act;
}
void SetRecButtonState(ObjButton* b, int state) { b->state = state; }
void SetRecButtonHold(ObjButton* b, int hold) { b->pushHold = hold; }

// ---- Object members ----

void ObjSetPatNo(int object, int side, int pattern) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecPatNo(r, pattern); });
}
// Hands the single version to ForObjRange as a function pointer, so the arguments have to be
// listed in that function's order after the side.
void ObjSetPatNoRange(int object1, int object2, int side, int pattern) {
  ForObjRange(object1, object2, side, ObjSetPatNo, pattern);
}

void ObjSetPos(int object, int side, int x, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPos(r, x, y, duration, delay, ease); });
}
void ObjSetPosRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                    int ease) {
  // Each object queues its own motion from its own old position. Objects that start at different
  // places thus arrive at the same target at the same time.
  ForObjRange(object1, object2, side, ObjSetPos, x, y, duration, delay, ease);
}
void ObjAddPos(int object, int side, int dx, int dy) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecPos(r, dx, dy); });
}
void ObjAddPosRange(int object1, int object2, int side, int dx, int dy) {
  // Moves the objects as a group: as each one is shifted by the same amount, their distances to
  // one another stay as they were.
  ForObjRange(object1, object2, side, ObjAddPos, dx, dy);
}
void ObjSetPosX(int object, int side, int x, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPosX(r, x, duration, delay, ease); });
}
void ObjSetPosXRange(int object1, int object2, int side, int x, int duration, int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetPosX, x, duration, delay, ease);
}
void ObjAddPosX(int object, int side, int dx) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecPosX(r, dx); });
}
void ObjAddPosXRange(int object1, int object2, int side, int dx) {
  ForObjRange(object1, object2, side, ObjAddPosX, dx);
}
void ObjSetPosY(int object, int side, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPosY(r, y, duration, delay, ease); });
}
void ObjSetPosYRange(int object1, int object2, int side, int y, int duration, int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetPosY, y, duration, delay, ease);
}
void ObjAddPosY(int object, int side, int dy) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecPosY(r, dy); });
}
void ObjAddPosYRange(int object1, int object2, int side, int dy) {
  ForObjRange(object1, object2, side, ObjAddPosY, dy);
}

// A slot out of range is caught in the worker, not here, so a bad slot is as harmless as a bad
// object number.
void ObjSetRepPos(int object, int side, int slot, int x, int y, int duration, int delay, int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecRepPos(r, slot, x, y, duration, delay, ease);
  });
}
void ObjSetRepPosRange(int object1, int object2, int side, int slot, int x, int y, int duration,
                       int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetRepPos, slot, x, y, duration, delay, ease);
}
void ObjAddRepPos(int object, int side, int slot, int dx, int dy) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecRepPos(r, slot, dx, dy); });
}
void ObjAddRepPosRange(int object1, int object2, int side, int slot, int dx, int dy) {
  ForObjRange(object1, object2, side, ObjAddRepPos, slot, dx, dy);
}
// Both results are set to 0 first, so a missing object or slot gives (0, 0). The caller cannot
// tell this from a slot that really stands at 0.
void ObjGetRepPos(int object, int side, int slot, int* x, int* y) {
  *x = 0;
  *y = 0;
  const ObjectRecord* r = GetObjRecord(object, side);
  if (r == nullptr || !ValidSlot(slot)) return;
  *x = r->params.repPosX[slot];
  *y = r->params.repPosY[slot];
}
// Covers the object's whole slot array, whereas the Set and Add versions address one slot.
void ObjFillRepPos(int object, int side, int x, int y) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { FillRecRepPos(r, x, y); });
}
void ObjFillRepPosRange(int object1, int object2, int side, int x, int y) {
  ForObjRange(object1, object2, side, ObjFillRepPos, x, y);
}
void ObjSetRepPosX(int object, int side, int slot, int x, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecRepPosX(r, slot, x, duration, delay, ease); });
}
void ObjSetRepPosXRange(int object1, int object2, int side, int slot, int x, int duration,
                        int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetRepPosX, slot, x, duration, delay, ease);
}
void ObjAddRepPosX(int object, int side, int slot, int dx) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecRepPosX(r, slot, dx); });
}
void ObjAddRepPosXRange(int object1, int object2, int side, int slot, int dx) {
  ForObjRange(object1, object2, side, ObjAddRepPosX, slot, dx);
}
void ObjFillRepPosX(int object, int side, int x) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { FillRecRepPosX(r, x); });
}
void ObjFillRepPosXRange(int object1, int object2, int side, int x) {
  ForObjRange(object1, object2, side, ObjFillRepPosX, x);
}
void ObjSetRepPosY(int object, int side, int slot, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecRepPosY(r, slot, y, duration, delay, ease); });
}
void ObjSetRepPosYRange(int object1, int object2, int side, int slot, int y, int duration,
                        int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetRepPosY, slot, y, duration, delay, ease);
}
void ObjAddRepPosY(int object, int side, int slot, int dy) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecRepPosY(r, slot, dy); });
}
void ObjAddRepPosYRange(int object1, int object2, int side, int slot, int dy) {
  ForObjRange(object1, object2, side, ObjAddRepPosY, slot, dy);
}
void ObjFillRepPosY(int object, int side, int y) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { FillRecRepPosY(r, y); });
}
void ObjFillRepPosYRange(int object1, int object2, int side, int y) {
  ForObjRange(object1, object2, side, ObjFillRepPosY, y);
}

void ObjSetHeight(int object, int side, int height, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecHeight(r, height, duration, delay, ease); });
}
void ObjSetHeightRange(int object1, int object2, int side, int height, int duration, int delay,
                       int ease) {
  ForObjRange(object1, object2, side, ObjSetHeight, height, duration, delay, ease);
}
void ObjAddHeight(int object, int side, int delta) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { AddRecHeight(r, delta); });
}
void ObjAddHeightRange(int object1, int object2, int side, int delta) {
  ForObjRange(object1, object2, side, ObjAddHeight, delta);
}
// Takes effect on the GAN frame with the next ObjSetGanPat, as nothing is applied here.
void ObjSetRepPatNo(int object, int side, int pattern) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecRepPatNo(r, pattern); });
}
void ObjSetRepPatNoRange(int object1, int object2, int side, int pattern) {
  ForObjRange(object1, object2, side, ObjSetRepPatNo, pattern);
}
void ObjSetMmx(int object, int side, int mmx) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecMmx(r, mmx); });
}
void ObjSetMmxRange(int object1, int object2, int side, int mmx) {
  ForObjRange(object1, object2, side, ObjSetMmx, mmx);
}
void ObjSetQuake(int object, int side, int quake) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecQuake(r, quake); });
}
void ObjSetQuakeRange(int object1, int object2, int side, int quake) {
  ForObjRange(object1, object2, side, ObjSetQuake, quake);
}
void ObjSetScrollRate(int object, int side, int x, int y) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecScrollRate(r, x, y); });
}
void ObjSetScrollRateRange(int object1, int object2, int side, int x, int y) {
  ForObjRange(object1, object2, side, ObjSetScrollRate, x, y);
}
void ObjSetScrollRateX(int object, int side, int x) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecScrollRateX(r, x); });
}
void ObjSetScrollRateXRange(int object1, int object2, int side, int x) {
  ForObjRange(object1, object2, side, ObjSetScrollRateX, x);
}
void ObjSetScrollRateY(int object, int side, int y) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecScrollRateY(r, y); });
}
void ObjSetScrollRateYRange(int object1, int object2, int side, int y) {
  ForObjRange(object1, object2, side, ObjSetScrollRateY, y);
}

void ObjSetCenterRep(int object, int side, int x, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterRep(r, x, y, duration, delay, ease); });
}
void ObjSetCenterRepRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                          int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterRep, x, y, duration, delay, ease);
}
void ObjSetCenterRepX(int object, int side, int x, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterRepX(r, x, duration, delay, ease); });
}
void ObjSetCenterRepXRange(int object1, int object2, int side, int x, int duration, int delay,
                           int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterRepX, x, duration, delay, ease);
}
void ObjSetCenterRepY(int object, int side, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterRepY(r, y, duration, delay, ease); });
}
void ObjSetCenterRepYRange(int object1, int object2, int side, int y, int duration, int delay,
                           int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterRepY, y, duration, delay, ease);
}
void ObjSetCenterPos(int object, int side, int x, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterPos(r, x, y, duration, delay, ease); });
}
void ObjSetCenterPosRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                          int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterPos, x, y, duration, delay, ease);
}
void ObjSetCenterPosX(int object, int side, int x, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterPosX(r, x, duration, delay, ease); });
}
void ObjSetCenterPosXRange(int object1, int object2, int side, int x, int duration, int delay,
                           int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterPosX, x, duration, delay, ease);
}
void ObjSetCenterPosY(int object, int side, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecCenterPosY(r, y, duration, delay, ease); });
}
void ObjSetCenterPosYRange(int object1, int object2, int side, int y, int duration, int delay,
                           int ease) {
  ForObjRange(object1, object2, side, ObjSetCenterPosY, y, duration, delay, ease);
}

// Needs the work as well: the GAN slot is kept there, while the chosen set and pattern go into the
// record.
void ObjSetGanPat(int object, int side, int set, int pattern) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork* w) { SetRecGanPat(r, w->ganSlot, set, pattern); });
}
void ObjSetGanPatRange(int object1, int object2, int side, int set, int pattern) {
  ForObjRange(object1, object2, side, ObjSetGanPat, set, pattern);
}

void ObjSetScale(int object, int side, int x, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecScale(r, x, y, duration, delay, ease); });
}
void ObjSetScaleRange(int object1, int object2, int side, int x, int y, int duration, int delay,
                      int ease) {
  ForObjRange(object1, object2, side, ObjSetScale, x, y, duration, delay, ease);
}
// Built from the two single getters, so a missing object gives 0 for both.
void ObjGetScale(int object, int side, int* x, int* y) {
  ObjGetScaleX(object, side, x);
  ObjGetScaleY(object, side, y);
}
void ObjSetScaleX(int object, int side, int x, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecScaleX(r, x, duration, delay, ease); });
}
void ObjSetScaleXRange(int object1, int object2, int side, int x, int duration, int delay,
                       int ease) {
  ForObjRange(object1, object2, side, ObjSetScaleX, x, duration, delay, ease);
}
// Reads the stored value. After a timed setting that is already the target, not the size reached
// so far in the motion.
void ObjGetScaleX(int object, int side, int* x) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *x = r != nullptr ? r->params.scaleX : 0;
}
void ObjSetScaleY(int object, int side, int y, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecScaleY(r, y, duration, delay, ease); });
}
void ObjSetScaleYRange(int object1, int object2, int side, int y, int duration, int delay,
                       int ease) {
  ForObjRange(object1, object2, side, ObjSetScaleY, y, duration, delay, ease);
}
void ObjGetScaleY(int object, int side, int* y) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *y = r != nullptr ? r->params.scaleY : 0;
}
void ObjSetRotate(int object, int side, int rotate, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecRotate(r, rotate, duration, delay, ease); });
}
void ObjSetRotateRange(int object1, int object2, int side, int rotate, int duration, int delay,
                       int ease) {
  ForObjRange(object1, object2, side, ObjSetRotate, rotate, duration, delay, ease);
}

void ObjSetPal(int object, int side, int red, int green, int blue, int duration, int delay,
               int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecPal(r, red, green, blue, duration, delay, ease);
  });
}
void ObjSetPalRange(int object1, int object2, int side, int red, int green, int blue, int duration,
                    int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetPal, red, green, blue, duration, delay, ease);
}
// A missing object gives 0 for the three colours, the same as an object without any palette
// change.
void ObjGetPal(int object, int side, int* red, int* green, int* blue) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *red = r != nullptr ? r->params.palR : 0;
  *green = r != nullptr ? r->params.palG : 0;
  *blue = r != nullptr ? r->params.palB : 0;
}
void ObjSetPalR(int object, int side, int red, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPalR(r, red, duration, delay, ease); });
}
void ObjSetPalRRange(int object1, int object2, int side, int red, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetPalR, red, duration, delay, ease);
}
void ObjSetPalG(int object, int side, int green, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPalG(r, green, duration, delay, ease); });
}
void ObjSetPalGRange(int object1, int object2, int side, int green, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetPalG, green, duration, delay, ease);
}
void ObjSetPalB(int object, int side, int blue, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecPalB(r, blue, duration, delay, ease); });
}
void ObjSetPalBRange(int object1, int object2, int side, int blue, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetPalB, blue, duration, delay, ease);
}
void ObjSetCol(int object, int side, int red, int green, int blue, int rate, int duration,
               int delay, int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecCol(r, red, green, blue, rate, duration, delay, ease);
  });
}
void ObjSetColRange(int object1, int object2, int side, int red, int green, int blue, int rate,
                    int duration, int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetCol, red, green, blue, rate, duration, delay, ease);
}
// Delivers the stored colour and rate, which during a motion are the target values.
void ObjGetCol(int object, int side, int* red, int* green, int* blue, int* rate) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *red = r != nullptr ? r->params.colR : 0;
  *green = r != nullptr ? r->params.colG : 0;
  *blue = r != nullptr ? r->params.colB : 0;
  *rate = r != nullptr ? r->params.colRate : 0;
}
void ObjSetColR(int object, int side, int red, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecColR(r, red, duration, delay, ease); });
}
void ObjSetColRRange(int object1, int object2, int side, int red, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetColR, red, duration, delay, ease);
}
void ObjSetColG(int object, int side, int green, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecColG(r, green, duration, delay, ease); });
}
void ObjSetColGRange(int object1, int object2, int side, int green, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetColG, green, duration, delay, ease);
}
void ObjSetColB(int object, int side, int blue, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecColB(r, blue, duration, delay, ease); });
}
void ObjSetColBRange(int object1, int object2, int side, int blue, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetColB, blue, duration, delay, ease);
}
void ObjSetColRate(int object, int side, int rate, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecColRate(r, rate, duration, delay, ease); });
}
void ObjSetColRateRange(int object1, int object2, int side, int rate, int duration, int delay,
                        int ease) {
  ForObjRange(object1, object2, side, ObjSetColRate, rate, duration, delay, ease);
}

void ObjSetTr(int object, int side, int alpha, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecTr(r, alpha, duration, delay, ease); });
}
void ObjSetTrRange(int object1, int object2, int side, int alpha, int duration, int delay,
                   int ease) {
  ForObjRange(object1, object2, side, ObjSetTr, alpha, duration, delay, ease);
}
void ObjSetMono(int object, int side, int grey, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecMono(r, grey, duration, delay, ease); });
}
void ObjSetMonoRange(int object1, int object2, int side, int grey, int duration, int delay,
                     int ease) {
  ForObjRange(object1, object2, side, ObjSetMono, grey, duration, delay, ease);
}
void ObjSetReverse(int object, int side, int reverse, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecReverse(r, reverse, duration, delay, ease); });
}
void ObjSetReverseRange(int object1, int object2, int side, int reverse, int duration, int delay,
                        int ease) {
  ForObjRange(object1, object2, side, ObjSetReverse, reverse, duration, delay, ease);
}
void ObjSetBright(int object, int side, int bright, int duration, int delay, int ease) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecBright(r, bright, duration, delay, ease); });
}
void ObjSetBrightRange(int object1, int object2, int side, int bright, int duration, int delay,
                       int ease) {
  ForObjRange(object1, object2, side, ObjSetBright, bright, duration, delay, ease);
}
// Alpha is cut to a byte by the worker; the slot is tested there too.
void ObjSetRepTr(int object, int side, int slot, int alpha, int duration, int delay, int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecRepTr(r, slot, alpha, duration, delay, ease);
  });
}
void ObjSetRepTrRange(int object1, int object2, int side, int slot, int alpha, int duration,
                      int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetRepTr, slot, alpha, duration, delay, ease);
}
void ObjFillRepTr(int object, int side, int alpha) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { FillRecRepTr(r, alpha); });
}
void ObjFillRepTrRange(int object1, int object2, int side, int alpha) {
  ForObjRange(object1, object2, side, ObjFillRepTr, alpha);
}

// The worker's result is dropped here, so a scene does not learn whether the state changed.
void ObjSetDisp(int object, int side, int disp, int instant, int duration, int delay, int fade,
                int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
                int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                int circleTurns) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecDisp(r, disp, instant, duration, delay, fade, slideMode, slideX, slideY, spinEasing,
               spinTurns, zoomModeX, zoomStartX, zoomModeY, zoomStartY, circleMode, circleRadius,
               circleTurns);
  });
}
// Each object is tested against its own state. In a range where some are shown already, showing it
// starts the effect just for the hidden ones.
void ObjSetDispRange(int object1, int object2, int side, int disp, int instant, int duration,
                     int delay, int fade, int slideMode, int slideX, int slideY, int spinEasing,
                     int spinTurns, int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY,
                     int circleMode, int circleRadius, int circleTurns) {
  ForObjRange(object1, object2, side, ObjSetDisp, disp, instant, duration, delay, fade, slideMode,
              slideX, slideY, spinEasing, spinTurns, zoomModeX, zoomStartX, zoomModeY, zoomStartY,
              circleMode, circleRadius, circleTurns);
}
void ObjSetDispMod(int object, int side, int dispMod) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecDispMod(r, dispMod); });
}
void ObjSetDispModRange(int object1, int object2, int side, int dispMod) {
  ForObjRange(object1, object2, side, ObjSetDispMod, dispMod);
}
void ObjSetQView(int object, int side, int qView) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecQView(r, qView); });
}
void ObjSetQViewRange(int object1, int object2, int side, int qView) {
  ForObjRange(object1, object2, side, ObjSetQView, qView);
}
// To go back to the whole screen, pass -1 for all four. With a duration the area then grows to the
// screen's edges.
void ObjSetDispArea(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecDispArea(r, x1, y1, x2, y2, duration, delay, ease);
  });
}
void ObjSetDispAreaRange(int object1, int object2, int side, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetDispArea, x1, y1, x2, y2, duration, delay, ease);
}
void ObjSetDispRect(int object, int side, int x1, int y1, int x2, int y2, int duration, int delay,
                    int ease) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) {
    SetRecDispRect(r, x1, y1, x2, y2, duration, delay, ease);
  });
}
void ObjSetDispRectRange(int object1, int object2, int side, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease) {
  ForObjRange(object1, object2, side, ObjSetDispRect, x1, y1, x2, y2, duration, delay, ease);
}
// The work supplies the display state with the change counter. Giving an object the order it
// already has does not count as a change.
void ObjSetOrder(int object, int side, int order) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) { SetRecOrder(r, &w->disp, order); });
}
void ObjSetOrderRange(int object1, int object2, int side, int order) {
  ForObjRange(object1, object2, side, ObjSetOrder, order);
}
void ObjSetLayer(int object, int side, int layer) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) { SetRecLayer(r, &w->disp, layer); });
}
void ObjSetLayerRange(int object1, int object2, int side, int layer) {
  ForObjRange(object1, object2, side, ObjSetLayer, layer);
}
void ObjSetDepth(int object, int side, int depth) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) { SetRecDepth(r, &w->disp, depth); });
}
void ObjSetDepthRange(int object1, int object2, int side, int depth) {
  ForObjRange(object1, object2, side, ObjSetDepth, depth);
}

void ObjSetFilterRect(int object, int side, int x1, int y1, int x2, int y2) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecFilterRect(r, x1, y1, x2, y2); });
}
void ObjSetFilterRectRange(int object1, int object2, int side, int x1, int y1, int x2, int y2) {
  ForObjRange(object1, object2, side, ObjSetFilterRect, x1, y1, x2, y2);
}
// A missing object gives -1 in all four places, unlike the getters above that deliver 0.
void ObjGetFilterRect(int object, int side, int* x1, int* y1, int* x2, int* y2) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *x1 = r != nullptr ? r->filterRect[0] : -1;
  *y1 = r != nullptr ? r->filterRect[1] : -1;
  *x2 = r != nullptr ? r->filterRect[2] : -1;
  *y2 = r != nullptr ? r->filterRect[3] : -1;
}
void ObjSetFilterLink(int object, int side, int link) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecFilterLink(r, link); });
}
void ObjSetFilterLinkRange(int object1, int object2, int side, int link) {
  ForObjRange(object1, object2, side, ObjSetFilterLink, link);
}

// Text lives in the work and its format in the record, so both are handed over together.
void ObjSetText(int object, int side, const char* text) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    SetRecText(&w->text, &r->textFormat, &w->disp, text, "objmoji06");
  });
}
// The same pointer is read again for each object. It must stay valid throughout and must not be
// the text of an object in the range, which is freed on the way.
void ObjSetTextRange(int object1, int object2, int side, const char* text) {
  ForObjRange(object1, object2, side, ObjSetText, text);
}
// Asks for the work directly, as the record is not needed. The result is 0 for a missing object as
// well as for one without a text.
int ObjGetText(int object, int side, MemBlock* out) {
  const ObjectWork* w = GetObjWork(object, side);
  return w != nullptr ? GetRecText(&w->text, out) : 0;
}
// The layout is released here and not in the worker because that takes the object's number and
// side, which the worker does not have.
void ObjSetTextStyle(int object, int side, int size, int xSpace, int ySpace, int lineChars,
                     int color, int shadowColor, int shadowMode) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    // The style is stored before the layout is let go. With an unchanged style the layout is kept,
    // which saves building it again.
    if (SetRecTextStyle(&r->textFormat, &w->disp, size, xSpace, ySpace, lineChars, color,
                        shadowColor, shadowMode)) {
      ReleaseObjTextLayout(object, side);
    }
  });
}
void ObjSetTextStyleRange(int object1, int object2, int side, int size, int xSpace, int ySpace,
                          int lineChars, int color, int shadowColor, int shadowMode) {
  ForObjRange(object1, object2, side, ObjSetTextStyle, size, xSpace, ySpace, lineChars, color,
              shadowColor, shadowMode);
}
// out7 must have room for seven ints. They come in the field order: size, the two spacings,
// characters per line, colour, shadow colour, shadow mode. A missing object gives zeros.
void ObjGetTextStyle(int object, int side, int* out7) {
  const ObjectRecord* r = GetObjRecord(object, side);
  // Steps through the fields as one run from size, which holds as long as the layout check above
  // does.
  for (int i = 0; i < 7; ++i) out7[i] = r != nullptr ? (&r->textFormat.size)[i] : 0;
}

namespace {

// Writes count weather words from first and bumps the change counter.
void SetWeatherWords(int object, int side, int first, std::initializer_list<int> words) {
  // The words are copied without a bounds test, so first plus the number of words must stay within
  // weatherParams. The counter rises even if the same values are written again.
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    std::copy(words.begin(), words.end(), r->weatherParams + first);
    ++w->disp.changeCount;
  });
}

}  // namespace

// Word 0 is stored, but the weather itself is not built again here; ObjRestartWeather does that
// from the words.
void ObjSetWeatherType(int object, int side, int type) { SetWeatherWords(object, side, 0, {type}); }
void ObjSetWeatherTypeRange(int object1, int object2, int side, int type) {
  ForObjRange(object1, object2, side, ObjSetWeatherType, type);
}
// Stores the wanted count and at once applies it to the weather in the work.
void ObjSetWeatherDispCnt(int object, int side, int count) {
  // Word 2 keeps the count as given, even if it is out of range. The limit is applied to the call
  // below alone.
  SetWeatherWords(object, side, 2, {count});
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    const int all = r->weatherParams[1];
    // A count from 0 up to one below the total is used; anything else means the total. With 50 in
    // word 1, a count of 20 shows 20, while -1 and 80 show 50. The side is reduced to 0 or 1.
    SetWeatherShownCount(&w->weather, count >= 0 && count < all ? count : all, side == 1 ? 1 : 0);
  });
}
void ObjSetWeatherDispCntRange(int object1, int object2, int side, int count) {
  ForObjRange(object1, object2, side, ObjSetWeatherDispCnt, count);
}
// Fills words 4 to 7. A mode outside 0..3 becomes 0, the rest is kept as given.
void ObjSetWeatherPat(int object, int side, int mode, int first, int last, int interval) {
  SetWeatherWords(object, side, 4, {mode >= 0 && mode <= 3 ? mode : 0, first, last, interval});
}
void ObjSetWeatherPatRange(int object1, int object2, int side, int mode, int first, int last,
                           int interval) {
  ForObjRange(object1, object2, side, ObjSetWeatherPat, mode, first, last, interval);
}
// Fills words 8 to 13: two flags, then the four coordinates.
void ObjSetWeatherArea(int object, int side, int x1, int y1, int x2, int y2) {
  // An axis gets its flag when both of its ends are -1; one alone is an ordinary coordinate. (-1,
  // 0, -1, 479) is stored as 1, 0, -1, 0, -1, 479: flagged in x, bounded in y.
  SetWeatherWords(object, side, 8,
                  {x1 == -1 && x2 == -1 ? 1 : 0, y1 == -1 && y2 == -1 ? 1 : 0, x1, y1, x2, y2});
}
void ObjSetWeatherAreaRange(int object1, int object2, int side, int x1, int y1, int x2, int y2) {
  ForObjRange(object1, object2, side, ObjSetWeatherArea, x1, y1, x2, y2);
}
// Fills words 14 to 16, right behind the area. A change in the number of words here would run into
// those of ObjSetWeatherWords17.
void ObjSetWeatherMove(int object, int side, int time, int swayPeriod, int swayDivisor) {
  SetWeatherWords(object, side, 14, {time, swayPeriod, swayDivisor});
}
void ObjSetWeatherMoveRange(int object1, int object2, int side, int time, int swayPeriod,
                            int swayDivisor) {
  ForObjRange(object1, object2, side, ObjSetWeatherMove, time, swayPeriod, swayDivisor);
}
// Fills words 20 to 24, between the groups that start at 17 and 25.
void ObjSetWeatherTr(int object, int side, int alphaA, int alphaB, int transition, int wait,
                     int waitMode) {
  SetWeatherWords(object, side, 20, {alphaA, alphaB, transition, wait, waitMode});
}
void ObjSetWeatherTrRange(int object1, int object2, int side, int alphaA, int alphaB,
                          int transition, int wait, int waitMode) {
  ForObjRange(object1, object2, side, ObjSetWeatherTr, alphaA, alphaB, transition, wait, waitMode);
}
// Words 17 to 19, the gap between the movement and the alpha group.
void ObjSetWeatherWords17(int object, int side, int w17, int w18, int w19) {
  SetWeatherWords(object, side, 17, {w17, w18, w19});
}
void ObjSetWeatherWords17Range(int object1, int object2, int side, int w17, int w18, int w19) {
  ForObjRange(object1, object2, side, ObjSetWeatherWords17, w17, w18, w19);
}
void ObjSetWeatherWords25(int object, int side, int w25, int w26) {
  SetWeatherWords(object, side, 25, {w25, w26});
}
void ObjSetWeatherWords25Range(int object1, int object2, int side, int w25, int w26) {
  ForObjRange(object1, object2, side, ObjSetWeatherWords25, w25, w26);
}
// Words 27 and 28; word 29 has a setter of its own below.
void ObjSetWeatherWords27(int object, int side, int w27, int w28) {
  SetWeatherWords(object, side, 27, {w27, w28});
}
void ObjSetWeatherWords27Range(int object1, int object2, int side, int w27, int w28) {
  ForObjRange(object1, object2, side, ObjSetWeatherWords27, w27, w28);
}
void ObjSetWeatherWord29(int object, int side, int w29) {
  SetWeatherWords(object, side, 29, {w29});
}
void ObjSetWeatherWord29Range(int object1, int object2, int side, int w29) {
  ForObjRange(object1, object2, side, ObjSetWeatherWord29, w29);
}
// Builds the weather anew from the words stored so far, so the setters for the words should be
// called before it.
void ObjRestartWeather(int object, int side) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    // Other types are left alone, even though the word setters above accept them.
    if (r->type != kObjWeather) return;
    // The current AnimClock is passed along with the words. The side goes in as 0 or 1, as for the
    // shown count.
    CreateWeather(r->weatherParams, &w->weather, AnimClock, side == 1 ? 1 : 0);
    ++w->disp.changeCount;
  });
}
void ObjRestartWeatherRange(int object1, int object2, int side) {
  ForObjRange(object1, object2, side, ObjRestartWeather);
}

// Setting the number already shown does not raise the counter, so a scene may set it each frame
// without cost to the drawing state.
void ObjSetNumber(int object, int side, int value) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) { SetRecNumber(r, &w->disp, value); });
}
void ObjSetNumberRange(int object1, int object2, int side, int value) {
  ForObjRange(object1, object2, side, ObjSetNumber, value);
}
void ObjSetNumberStyle(int object, int side, int width, int zeroPad, int signMode, int signAdjacent,
                       int spacing) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork* w) {
    SetRecNumberStyle(r, &w->disp, width, zeroPad, signMode, signAdjacent, spacing);
  });
}
void ObjSetNumberStyleRange(int object1, int object2, int side, int width, int zeroPad,
                            int signMode, int signAdjacent, int spacing) {
  ForObjRange(object1, object2, side, ObjSetNumberStyle, width, zeroPad, signMode, signAdjacent,
              spacing);
}
// out5 needs room for five ints, in the order width, zero padding, sign mode, sign adjacency,
// spacing. A missing object gives zeros.
void ObjGetNumberStyle(int object, int side, int* out5) {
  const ObjectRecord* r = GetObjRecord(object, side);
  for (int i = 0; i < 5; ++i) out5[i] = r != nullptr ? (&r->numberFormat.numWidth)[i] : 0;
}

// Whether the worker accepted the values is not passed on. When it refuses them the object keeps
// its former button.
void ObjSetButton(int object, int side, int act, int se, int gpNo, int btnNo) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecButton(&r->button, act, se, gpNo, btnNo); });
}
// Has its own loop because ForObjRange gives the same arguments to each object, while here the
// button number counts up.
void ObjSetButtonRange(int object1, int object2, int side, int act, int se, int gpNo, int btnNo) {
  int count = 0;
  if (!OrderObjRange(&object1, &object2, &count)) return;
  for (int object = object1; object <= object2; ++object) {
    // Counted from the first object of the ordered range: objects 10 to 12 with button number 5
    // get 5, 6 and 7. Add wraps the sum if it overflows.
    ObjSetButton(object, side, act, se, gpNo, Add(btnNo, object - object1));
  }
}
void ObjResetButton(int object, int side) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { ResetRecButton(&r->button); });
}
void ObjResetButtonRange(int object1, int object2, int side) {
  ForObjRange(object1, object2, side, ObjResetButton);
}
// A missing object gives -1 in all four, the same as a button that was reset, so a caller can
// treat both as no button.
void ObjGetButton(int object, int side, int* act, int* se, int* gpNo, int* btnNo) {
  const ObjectRecord* r = GetObjRecord(object, side);
  *act = r != nullptr ? r->button.act : -1;
  *se = r != nullptr ? r->button.se : -1;
  *gpNo = r != nullptr ? r->button.gpNo : -1;
  *btnNo = r != nullptr ? r->button.btnNo : -1;
}
// Changes the action alone, also on an object whose group is still -1; it does not turn that
// object into a complete button.
void ObjSetButtonAct(int object, int side, int act) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecButtonAct(&r->button, act); });
}
void ObjSetButtonActRange(int object1, int object2, int side, int act) {
  ForObjRange(object1, object2, side, ObjSetButtonAct, act);
}
// State and hold are stored unchecked, and ObjResetButton sets both back to 0.
void ObjSetButtonState(int object, int side, int state) {
  WithObj(object, side,
          [&](ObjectRecord* r, ObjectWork*) { SetRecButtonState(&r->button, state); });
}
void ObjSetButtonStateRange(int object1, int object2, int side, int state) {
  ForObjRange(object1, object2, side, ObjSetButtonState, state);
}
void ObjSetButtonHold(int object, int side, int hold) {
  WithObj(object, side, [&](ObjectRecord* r, ObjectWork*) { SetRecButtonHold(&r->button, hold); });
}
void ObjSetButtonHoldRange(int object1, int object2, int side, int hold) {
  ForObjRange(object1, object2, side, ObjSetButtonHold, hold);
}

}  // namespace sf
