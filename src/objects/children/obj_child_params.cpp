/*
 * Sets and reads the parameters of children by number. A setter finds its child through
 * ForObjChild and hands the child's record, or the part concerned, to the record-level setter. The
 * Range form repeats the one-child setter through CallObjChildRange, so both forms follow the same
 * rules. A getter as a rule first writes a default, then overwrites it with the stored value if
 * GetObjChild finds the child. The functions at the end do more than copy a field: they number
 * buttons, ask the image for cell sizes and origins, copy names out and check ranges.
 */
#include "objects/children/obj_child_params.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/str_block.h"
#include "graphics/g00_fs.h"
#include "objects/children/obj_child_effects.h"
#include "objects/children/obj_children.h"
#include "objects/obj_params.h"

namespace sf {
namespace {

// The one-child member run for each child of a valid range, from the smaller number up.
template <typename... Params, typename... Args>
void CallObjChildRange(int parent, int side, int child1, int child2,
                       void (*member)(int, int, int, Params...), Args... args) {
  // GetObjChildRange may rewrite both ends through the pointers, so the loop must use the values
  // as they are after the call. If it refuses the range, no child is touched, not even those whose
  // numbers would be good.
  if (GetObjChildRange(parent, side, &child1, &child2)) {
    // The arguments are passed plainly and not forwarded, because they are used again for the next
    // child. The member looks its child up anew in each round, so no record pointer is kept from
    // one round to the next.
    for (int i = child1; i <= child2; ++i) member(parent, side, i, args...);
  }
}

// Guards the calls into the G00 image store: the child must be of a type drawn from image cells,
// and its slot must lie in 0..kG00FsSlotCount - 1. A negative slot, or a text child, fails here
// and never reaches the store.
bool HasPatterns(const ObjChildRecord& c) {
  const int type = c.record.type;
  return (type == kObjImage || type == kObjNumber || type == kObjThumbnail) && c.imageSlot >= 0 &&
         c.imageSlot < kG00FsSlotCount;
}

void CopyNameOut(const char (&field)[kObjNameSize], MemBlock* out, const char* tag) {
  // The work is done on a local copy, since the field belongs to a const record and must not be
  // changed to end the string.
  char name[kObjNameSize];
  std::memcpy(name, field, kObjNameSize);
  // A name that fills the field completely may have no terminator. Forcing the last byte to zero
  // keeps the copy below from reading past the array, and limits the result to kObjNameSize - 1
  // characters.
  name[kObjNameSize - 1] = '\0';
  StrDupToBlock(*out, name, tag);
}

}  // namespace

// This is the pattern for the setters that follow: the lambda carries the values, ForObjChild
// supplies the child, and the rules for the value itself lie in the record-level function.
void ObjChildSetPatNo(int parent, int side, int child, int pattern) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecPatNo(&c->record, pattern); });
}
void ObjChildSetPatNoRange(int parent, int side, int child1, int child2, int pattern) {
  // Params is deduced from the setter and Args from the values, as two separate packs. A setter
  // passed here must take parent, side and child first, and its name must not be overloaded, or
  // the deduction becomes ambiguous.
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPatNo, pattern);
}
// Both axes share one duration, delay and ease. To move them with different timing,
// ObjChildSetPosX and ObjChildSetPosY are called separately.
void ObjChildSetPos(int parent, int side, int child, int x, int y, int duration, int delay,
                    int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPos(&c->record, x, y, duration, delay, ease); });
}
// The whole range is sent to the same x and y, so the children end on one spot. To shift a group
// and leave its members apart, ObjChildAddPosRange is the one to use.
void ObjChildSetPosRange(int parent, int side, int child1, int child2, int x, int y, int duration,
                         int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPos, x, y, duration, delay, ease);
}
// Takes a difference and no timing values, unlike ObjChildSetPos, so no timed motion can be asked
// for through it.
void ObjChildAddPos(int parent, int side, int child, int dx, int dy) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecPos(&c->record, dx, dy); });
}
// The same dx and dy are applied to the record of each child in turn, so the children are shifted
// by equal amounts from wherever they stand.
void ObjChildAddPosRange(int parent, int side, int child1, int child2, int dx, int dy) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddPos, dx, dy);
}
// Concerns x alone; y and its timing are not part of the call.
void ObjChildSetPosX(int parent, int side, int child, int x, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPosX(&c->record, x, duration, delay, ease); });
}
void ObjChildSetPosXRange(int parent, int side, int child1, int child2, int x, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPosX, x, duration, delay, ease);
}
void ObjChildAddPosX(int parent, int side, int child, int dx) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecPosX(&c->record, dx); });
}
// With dx 5 and the range 2..4, ObjChildAddPosX runs three times, once for each of 2, 3 and 4,
// with 5 each time.
void ObjChildAddPosXRange(int parent, int side, int child1, int child2, int dx) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddPosX, dx);
}
void ObjChildSetPosY(int parent, int side, int child, int y, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPosY(&c->record, y, duration, delay, ease); });
}
void ObjChildSetPosYRange(int parent, int side, int child1, int child2, int y, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPosY, y, duration, delay, ease);
}
void ObjChildAddPosY(int parent, int side, int child, int dy) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecPosY(&c->record, dy); });
}
void ObjChildAddPosYRange(int parent, int side, int child1, int child2, int dy) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddPosY, dy);
}
// The slot chooses one of the child's additional positions, kept in arrays beside the main
// position. The slot goes down unchecked from here, as its range is a matter for the record level.
void ObjChildSetRepPos(int parent, int side, int child, int slot, int x, int y, int duration,
                       int delay, int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecRepPos(&c->record, slot, x, y, duration, delay, ease);
  });
}
// One slot number serves the whole range: slot 1 of the first child, slot 1 of the next, and so
// on.
void ObjChildSetRepPosRange(int parent, int side, int child1, int child2, int slot, int x, int y,
                            int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRepPos, slot, x, y, duration, delay,
                    ease);
}
// The difference goes to a single slot, and like ObjChildAddPos it comes without duration, delay
// or ease.
void ObjChildAddRepPos(int parent, int side, int child, int slot, int dx, int dy) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { AddRecRepPos(&c->record, slot, dx, dy); });
}
void ObjChildAddRepPosRange(int parent, int side, int child1, int child2, int slot, int dx,
                            int dy) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddRepPos, slot, dx, dy);
}
// Has no slot argument, in contrast to ObjChildSetRepPos, and no timing: the values are filled in
// for the slots together.
void ObjChildFillRepPos(int parent, int side, int child, int x, int y) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { FillRecRepPos(&c->record, x, y); });
}
void ObjChildFillRepPosRange(int parent, int side, int child1, int child2, int x, int y) {
  CallObjChildRange(parent, side, child1, child2, ObjChildFillRepPos, x, y);
}
// The x half of ObjChildSetRepPos, so that the two axes of a slot can have different durations and
// eases.
void ObjChildSetRepPosX(int parent, int side, int child, int slot, int x, int duration, int delay,
                        int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecRepPosX(&c->record, slot, x, duration, delay, ease);
  });
}
void ObjChildSetRepPosXRange(int parent, int side, int child1, int child2, int slot, int x,
                             int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRepPosX, slot, x, duration, delay,
                    ease);
}
void ObjChildAddRepPosX(int parent, int side, int child, int slot, int dx) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecRepPosX(&c->record, slot, dx); });
}
void ObjChildAddRepPosXRange(int parent, int side, int child1, int child2, int slot, int dx) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddRepPosX, slot, dx);
}
// Fills x alone, so y values set for the slots earlier are not mentioned in the call.
void ObjChildFillRepPosX(int parent, int side, int child, int x) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { FillRecRepPosX(&c->record, x); });
}
void ObjChildFillRepPosXRange(int parent, int side, int child1, int child2, int x) {
  CallObjChildRange(parent, side, child1, child2, ObjChildFillRepPosX, x);
}
void ObjChildSetRepPosY(int parent, int side, int child, int slot, int y, int duration, int delay,
                        int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecRepPosY(&c->record, slot, y, duration, delay, ease);
  });
}
void ObjChildSetRepPosYRange(int parent, int side, int child1, int child2, int slot, int y,
                             int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRepPosY, slot, y, duration, delay,
                    ease);
}
void ObjChildAddRepPosY(int parent, int side, int child, int slot, int dy) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecRepPosY(&c->record, slot, dy); });
}
void ObjChildAddRepPosYRange(int parent, int side, int child1, int child2, int slot, int dy) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddRepPosY, slot, dy);
}
void ObjChildFillRepPosY(int parent, int side, int child, int y) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { FillRecRepPosY(&c->record, y); });
}
void ObjChildFillRepPosYRange(int parent, int side, int child1, int child2, int y) {
  CallObjChildRange(parent, side, child1, child2, ObjChildFillRepPosY, y);
}
// Height is a timed value of its own, separate from x and y, and follows the same order of
// arguments: target, duration, delay, ease.
void ObjChildSetHeight(int parent, int side, int child, int height, int duration, int delay,
                       int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecHeight(&c->record, height, duration, delay, ease); });
}
void ObjChildSetHeightRange(int parent, int side, int child1, int child2, int height, int duration,
                            int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetHeight, height, duration, delay, ease);
}
// The untimed counterpart of ObjChildSetHeight, taking a difference instead of a target.
void ObjChildAddHeight(int parent, int side, int child, int delta) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { AddRecHeight(&c->record, delta); });
}
void ObjChildAddHeightRange(int parent, int side, int child1, int child2, int delta) {
  CallObjChildRange(parent, side, child1, child2, ObjChildAddHeight, delta);
}
// Sets a pattern number distinct from that of ObjChildSetPatNo; the two are stored in different
// fields, as their getters show.
void ObjChildSetRepPatNo(int parent, int side, int child, int pattern) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecRepPatNo(&c->record, pattern); });
}
void ObjChildSetRepPatNoRange(int parent, int side, int child1, int child2, int pattern) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRepPatNo, pattern);
}
void ObjChildSetMmx(int parent, int side, int child, int mmx) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecMmx(&c->record, mmx); });
}
void ObjChildSetMmxRange(int parent, int side, int child1, int child2, int mmx) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetMmx, mmx);
}
void ObjChildSetQuake(int parent, int side, int child, int quake) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecQuake(&c->record, quake); });
}
void ObjChildSetQuakeRange(int parent, int side, int child1, int child2, int quake) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetQuake, quake);
}
// Scroll rates are set without duration, delay or ease, so a gradual change needs repeated calls.
void ObjChildSetScrollRate(int parent, int side, int child, int x, int y) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecScrollRate(&c->record, x, y); });
}
// Children given the same rates through a range scroll alike; layers moving at different speeds
// need one call per group.
void ObjChildSetScrollRateRange(int parent, int side, int child1, int child2, int x, int y) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScrollRate, x, y);
}
void ObjChildSetScrollRateX(int parent, int side, int child, int x) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecScrollRateX(&c->record, x); });
}
void ObjChildSetScrollRateXRange(int parent, int side, int child1, int child2, int x) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScrollRateX, x);
}
void ObjChildSetScrollRateY(int parent, int side, int child, int y) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecScrollRateY(&c->record, y); });
}
void ObjChildSetScrollRateYRange(int parent, int side, int child1, int child2, int y) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScrollRateY, y);
}
// The repeat centre and the centre position set further down are two separate pairs of values,
// each with its own setters and getters, so setting one does not replace the other.
void ObjChildSetCenterRep(int parent, int side, int child, int x, int y, int duration, int delay,
                          int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterRep(&c->record, x, y, duration, delay, ease); });
}
void ObjChildSetCenterRepRange(int parent, int side, int child1, int child2, int x, int y,
                               int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterRep, x, y, duration, delay,
                    ease);
}
void ObjChildSetCenterRepX(int parent, int side, int child, int x, int duration, int delay,
                           int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterRepX(&c->record, x, duration, delay, ease); });
}
void ObjChildSetCenterRepXRange(int parent, int side, int child1, int child2, int x, int duration,
                                int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterRepX, x, duration, delay, ease);
}
void ObjChildSetCenterRepY(int parent, int side, int child, int y, int duration, int delay,
                           int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterRepY(&c->record, y, duration, delay, ease); });
}
void ObjChildSetCenterRepYRange(int parent, int side, int child1, int child2, int y, int duration,
                                int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterRepY, y, duration, delay, ease);
}
// Takes the same arguments as ObjChildSetCenterRep. Because both are plain ints throughout,
// calling the wrong one of the two compiles without complaint.
void ObjChildSetCenterPos(int parent, int side, int child, int x, int y, int duration, int delay,
                          int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterPos(&c->record, x, y, duration, delay, ease); });
}
void ObjChildSetCenterPosRange(int parent, int side, int child1, int child2, int x, int y,
                               int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterPos, x, y, duration, delay,
                    ease);
}
void ObjChildSetCenterPosX(int parent, int side, int child, int x, int duration, int delay,
                           int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterPosX(&c->record, x, duration, delay, ease); });
}
void ObjChildSetCenterPosXRange(int parent, int side, int child1, int child2, int x, int duration,
                                int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterPosX, x, duration, delay, ease);
}
void ObjChildSetCenterPosY(int parent, int side, int child, int y, int duration, int delay,
                           int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecCenterPosY(&c->record, y, duration, delay, ease); });
}
void ObjChildSetCenterPosYRange(int parent, int side, int child1, int child2, int y, int duration,
                                int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCenterPosY, y, duration, delay, ease);
}
// The GAN slot comes from the child itself and not from its record, so it has to be passed along;
// the record-level setter cannot reach it from the record alone.
void ObjChildSetGanPat(int parent, int side, int child, int set, int pattern) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecGanPat(&c->record, c->ganSlot, set, pattern); });
}
// Since ganSlot is read anew for each child, the same set and pattern numbers may mean different
// cells for children with different GAN files.
void ObjChildSetGanPatRange(int parent, int side, int child1, int child2, int set, int pattern) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetGanPat, set, pattern);
}
// Scale is held as two values, so a proportional change needs the same number for x and y.
void ObjChildSetScale(int parent, int side, int child, int x, int y, int duration, int delay,
                      int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecScale(&c->record, x, y, duration, delay, ease); });
}
void ObjChildSetScaleRange(int parent, int side, int child1, int child2, int x, int y, int duration,
                           int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScale, x, y, duration, delay, ease);
}
void ObjChildSetScaleX(int parent, int side, int child, int x, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecScaleX(&c->record, x, duration, delay, ease); });
}
void ObjChildSetScaleXRange(int parent, int side, int child1, int child2, int x, int duration,
                            int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScaleX, x, duration, delay, ease);
}
void ObjChildSetScaleY(int parent, int side, int child, int y, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecScaleY(&c->record, y, duration, delay, ease); });
}
void ObjChildSetScaleYRange(int parent, int side, int child1, int child2, int y, int duration,
                            int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetScaleY, y, duration, delay, ease);
}
// Rotation has one value, and so no separate forms for axes. The number is handed down as given,
// without being wrapped or limited here.
void ObjChildSetRotate(int parent, int side, int child, int rotate, int duration, int delay,
                       int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecRotate(&c->record, rotate, duration, delay, ease); });
}
void ObjChildSetRotateRange(int parent, int side, int child1, int child2, int rotate, int duration,
                            int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRotate, rotate, duration, delay, ease);
}
// The three colour parts share one duration, delay and ease. The forms for R, G and B below allow
// one part to be timed apart from the others.
void ObjChildSetPal(int parent, int side, int child, int r, int g, int b, int duration, int delay,
                    int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPal(&c->record, r, g, b, duration, delay, ease); });
}
void ObjChildSetPalRange(int parent, int side, int child1, int child2, int r, int g, int b,
                         int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPal, r, g, b, duration, delay, ease);
}
// Sets one part and leaves the call silent about the other two, so a caller need not read them
// first in order to keep them.
void ObjChildSetPalR(int parent, int side, int child, int r, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPalR(&c->record, r, duration, delay, ease); });
}
void ObjChildSetPalRRange(int parent, int side, int child1, int child2, int r, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPalR, r, duration, delay, ease);
}
void ObjChildSetPalG(int parent, int side, int child, int g, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPalG(&c->record, g, duration, delay, ease); });
}
void ObjChildSetPalGRange(int parent, int side, int child1, int child2, int g, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPalG, g, duration, delay, ease);
}
void ObjChildSetPalB(int parent, int side, int child, int b, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecPalB(&c->record, b, duration, delay, ease); });
}
void ObjChildSetPalBRange(int parent, int side, int child1, int child2, int b, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetPalB, b, duration, delay, ease);
}
// Besides the colour this takes rate, a fourth timed value. The forms for one colour part below
// leave it out, and ObjChildSetColRate sets it alone.
void ObjChildSetCol(int parent, int side, int child, int r, int g, int b, int rate, int duration,
                    int delay, int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecCol(&c->record, r, g, b, rate, duration, delay, ease);
  });
}
void ObjChildSetColRange(int parent, int side, int child1, int child2, int r, int g, int b,
                         int rate, int duration, int delay, int ease) {
  // The arguments must be listed in exactly the order of ObjChildSetCol. A swap, say of rate and
  // duration, would still compile, as all of them are int.
  CallObjChildRange(parent, side, child1, child2, ObjChildSetCol, r, g, b, rate, duration, delay,
                    ease);
}
void ObjChildSetColR(int parent, int side, int child, int r, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecColR(&c->record, r, duration, delay, ease); });
}
void ObjChildSetColRRange(int parent, int side, int child1, int child2, int r, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetColR, r, duration, delay, ease);
}
void ObjChildSetColG(int parent, int side, int child, int g, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecColG(&c->record, g, duration, delay, ease); });
}
void ObjChildSetColGRange(int parent, int side, int child1, int child2, int g, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetColG, g, duration, delay, ease);
}
void ObjChildSetColB(int parent, int side, int child, int b, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecColB(&c->record, b, duration, delay, ease); });
}
void ObjChildSetColBRange(int parent, int side, int child1, int child2, int b, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetColB, b, duration, delay, ease);
}
// Changes how strongly the stored colour counts without naming the colour again, so colour and
// rate can be timed apart.
void ObjChildSetColRate(int parent, int side, int child, int rate, int duration, int delay,
                        int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecColRate(&c->record, rate, duration, delay, ease); });
}
void ObjChildSetColRateRange(int parent, int side, int child1, int child2, int rate, int duration,
                             int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetColRate, rate, duration, delay, ease);
}
// The alpha is kept in the parameter tr, which is where ObjChildGetTr reads it back.
void ObjChildSetTr(int parent, int side, int child, int alpha, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecTr(&c->record, alpha, duration, delay, ease); });
}
void ObjChildSetTrRange(int parent, int side, int child1, int child2, int alpha, int duration,
                        int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetTr, alpha, duration, delay, ease);
}
// Grey, reverse and brightness each have their own value and timing, so a later call for one of
// them does not name the others.
void ObjChildSetMono(int parent, int side, int child, int grey, int duration, int delay, int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecMono(&c->record, grey, duration, delay, ease); });
}
void ObjChildSetMonoRange(int parent, int side, int child1, int child2, int grey, int duration,
                          int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetMono, grey, duration, delay, ease);
}
void ObjChildSetReverse(int parent, int side, int child, int reverse, int duration, int delay,
                        int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecReverse(&c->record, reverse, duration, delay, ease);
  });
}
void ObjChildSetReverseRange(int parent, int side, int child1, int child2, int reverse,
                             int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetReverse, reverse, duration, delay,
                    ease);
}
void ObjChildSetBright(int parent, int side, int child, int bright, int duration, int delay,
                       int ease) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecBright(&c->record, bright, duration, delay, ease); });
}
void ObjChildSetBrightRange(int parent, int side, int child1, int child2, int bright, int duration,
                            int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetBright, bright, duration, delay, ease);
}
// Each slot has its own alpha in addition to the child's main one, chosen with the same kind of
// slot number as the additional positions.
void ObjChildSetRepTr(int parent, int side, int child, int slot, int alpha, int duration, int delay,
                      int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecRepTr(&c->record, slot, alpha, duration, delay, ease);
  });
}
void ObjChildSetRepTrRange(int parent, int side, int child1, int child2, int slot, int alpha,
                           int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetRepTr, slot, alpha, duration, delay,
                    ease);
}
// The form without a slot, as with ObjChildFillRepPos; it takes no timing either.
void ObjChildFillRepTr(int parent, int side, int child, int alpha) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { FillRecRepTr(&c->record, alpha); });
}
void ObjChildFillRepTrRange(int parent, int side, int child1, int child2, int alpha) {
  CallObjChildRange(parent, side, child1, child2, ObjChildFillRepTr, alpha);
}
// Showing or hiding comes with a full description of its effect: fade, slide, spin, zoom for each
// axis and circle. The 17 values after child are all int, so a misplaced one is not caught by the
// compiler and must be checked by eye against the record-level setter.
void ObjChildSetDisp(int parent, int side, int child, int disp, int instant, int duration,
                     int delay, int fade, int slideMode, int slideX, int slideY, int spinEasing,
                     int spinTurns, int zoomModeX, int zoomStartX, int zoomModeY, int zoomStartY,
                     int circleMode, int circleRadius, int circleTurns) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecDisp(&c->record, disp, instant, duration, delay, fade, slideMode, slideX, slideY,
               spinEasing, spinTurns, zoomModeX, zoomStartX, zoomModeY, zoomStartY, circleMode,
               circleRadius, circleTurns);
  });
}
void ObjChildSetDispRange(int parent, int side, int child1, int child2, int disp, int instant,
                          int duration, int delay, int fade, int slideMode, int slideX, int slideY,
                          int spinEasing, int spinTurns, int zoomModeX, int zoomStartX,
                          int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                          int circleTurns) {
  // This list must stay in step with ObjChildSetDisp whenever an argument is added or moved there.
  // The compiler notices a wrong count, but not a wrong order.
  CallObjChildRange(parent, side, child1, child2, ObjChildSetDisp, disp, instant, duration, delay,
                    fade, slideMode, slideX, slideY, spinEasing, spinTurns, zoomModeX, zoomStartX,
                    zoomModeY, zoomStartY, circleMode, circleRadius, circleTurns);
}
// A value apart from disp itself, with its own getter. It is set at once, without any of the
// effect values of ObjChildSetDisp.
void ObjChildSetDispMod(int parent, int side, int child, int dispMod) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecDispMod(&c->record, dispMod); });
}
void ObjChildSetDispModRange(int parent, int side, int child1, int child2, int dispMod) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetDispMod, dispMod);
}
void ObjChildSetQView(int parent, int side, int child, int qView) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecQView(&c->record, qView); });
}
void ObjChildSetQViewRange(int parent, int side, int child1, int child2, int qView) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetQView, qView);
}
// The four edges share one timing, so a moving area keeps its sides in step.
void ObjChildSetDispArea(int parent, int side, int child, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecDispArea(&c->record, x1, y1, x2, y2, duration, delay, ease);
  });
}
void ObjChildSetDispAreaRange(int parent, int side, int child1, int child2, int x1, int y1, int x2,
                              int y2, int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetDispArea, x1, y1, x2, y2, duration,
                    delay, ease);
}
// Takes the same arguments as ObjChildSetDispArea but stores to another rectangle. The two also
// differ in what their getters give for a missing child: -1 there, kDispRectNone here.
void ObjChildSetDispRect(int parent, int side, int child, int x1, int y1, int x2, int y2,
                         int duration, int delay, int ease) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecDispRect(&c->record, x1, y1, x2, y2, duration, delay, ease);
  });
}
void ObjChildSetDispRectRange(int parent, int side, int child1, int child2, int x1, int y1, int x2,
                              int y2, int duration, int delay, int ease) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetDispRect, x1, y1, x2, y2, duration,
                    delay, ease);
}
// Order, layer and depth need the child's disp beside its record, unlike position or colour,
// because the setter works on both.
void ObjChildSetOrder(int parent, int side, int child, int order) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecOrder(&c->record, &c->disp, order); });
}
// The children of the range receive equal order values, so this call alone does not rank them
// among each other.
void ObjChildSetOrderRange(int parent, int side, int child1, int child2, int order) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetOrder, order);
}
void ObjChildSetLayer(int parent, int side, int child, int layer) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecLayer(&c->record, &c->disp, layer); });
}
void ObjChildSetLayerRange(int parent, int side, int child1, int child2, int layer) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetLayer, layer);
}
void ObjChildSetDepth(int parent, int side, int child, int depth) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecDepth(&c->record, &c->disp, depth); });
}
void ObjChildSetDepthRange(int parent, int side, int child1, int child2, int depth) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetDepth, depth);
}
// The corners are set at once; there is no timing here, unlike the display area and rectangle.
void ObjChildSetFilterRect(int parent, int side, int child, int x1, int y1, int x2, int y2) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecFilterRect(&c->record, x1, y1, x2, y2); });
}
void ObjChildSetFilterRectRange(int parent, int side, int child1, int child2, int x1, int y1,
                                int x2, int y2) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetFilterRect, x1, y1, x2, y2);
}
void ObjChildSetFilterLink(int parent, int side, int child, int link) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { SetRecFilterLink(&c->record, link); });
}
void ObjChildSetFilterLinkRange(int parent, int side, int child1, int child2, int link) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetFilterLink, link);
}
// The text, its format and the display side are three separate parts of the child, so the three
// are passed one by one instead of the record alone.
void ObjChildSetText(int parent, int side, int child, const char* text) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecText(&c->text, &c->record.textFormat, &c->disp, text, "objmoji09");
  });
}
// The one string pointer is used again for each child, so it must stay readable until the whole
// range is done.
void ObjChildSetTextRange(int parent, int side, int child1, int child2, const char* text) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetText, text);
}
void ObjChildSetTextStyle(int parent, int side, int child, int size, int xSpace, int ySpace,
                          int lineChars, int color, int shadowColor, int shadowMode) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    // The layout was made with the old size, spacing and line length. When the setter reports that
    // it must go, it is released so that the text is not drawn with the old arrangement; on a zero
    // answer it is kept, which saves laying the text out again.
    if (SetRecTextStyle(&c->record.textFormat, &c->disp, size, xSpace, ySpace, lineChars, color,
                        shadowColor, shadowMode)) {
      ReleaseChildTextLayout(c);
    };
  });
}
// The style test is made for each child on its own, so within one range some layouts may be
// released and others kept.
void ObjChildSetTextStyleRange(int parent, int side, int child1, int child2, int size, int xSpace,
                               int ySpace, int lineChars, int color, int shadowColor,
                               int shadowMode) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetTextStyle, size, xSpace, ySpace,
                    lineChars, color, shadowColor, shadowMode);
}
// Takes disp along with the record, since a new value changes the digits that are shown.
void ObjChildSetNumber(int parent, int side, int child, int value) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecNumber(&c->record, &c->disp, value); });
}
void ObjChildSetNumberRange(int parent, int side, int child1, int child2, int value) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetNumber, value);
}
// Sets how a number is written and not the number itself, so value and style can be changed in
// either order. ObjChildGetNumberStyle returns the five values in this same order.
void ObjChildSetNumberStyle(int parent, int side, int child, int width, int zeroPad, int signMode,
                            int signAdjacent, int spacing) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) {
    SetRecNumberStyle(&c->record, &c->disp, width, zeroPad, signMode, signAdjacent, spacing);
  });
}
void ObjChildSetNumberStyleRange(int parent, int side, int child1, int child2, int width,
                                 int zeroPad, int signMode, int signAdjacent, int spacing) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetNumberStyle, width, zeroPad, signMode,
                    signAdjacent, spacing);
}
// The button setters get just the button part of the record, so they cannot alter position, image
// or other parameters.
void ObjChildSetButton(int parent, int side, int child, int act, int se, int gpNo, int btnNo) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecButton(&c->record.button, act, se, gpNo, btnNo); });
}
void ObjChildResetButton(int parent, int side, int child) {
  ForObjChild(parent, side, child, [&](ObjChildRecord* c) { ResetRecButton(&c->record.button); });
}
void ObjChildResetButtonRange(int parent, int side, int child1, int child2) {
  // The setter has no further arguments, so both packs are empty and the loop simply calls it with
  // parent, side and child number.
  CallObjChildRange(parent, side, child1, child2, ObjChildResetButton);
}
// Changes act alone, so a button keeps its sound, group and number arguments out of the call;
// ObjChildSetButton gives all four together.
void ObjChildSetButtonAct(int parent, int side, int child, int act) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecButtonAct(&c->record.button, act); });
}
void ObjChildSetButtonActRange(int parent, int side, int child1, int child2, int act) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetButtonAct, act);
}
// State and hold are kept apart from the four values of ObjChildSetButton and have their own
// getters.
void ObjChildSetButtonState(int parent, int side, int child, int state) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecButtonState(&c->record.button, state); });
}
void ObjChildSetButtonStateRange(int parent, int side, int child1, int child2, int state) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetButtonState, state);
}
void ObjChildSetButtonHold(int parent, int side, int child, int hold) {
  ForObjChild(parent, side, child,
              [&](ObjChildRecord* c) { SetRecButtonHold(&c->record.button, hold); });
}
void ObjChildSetButtonHoldRange(int parent, int side, int child1, int child2, int hold) {
  CallObjChildRange(parent, side, child1, child2, ObjChildSetButtonHold, hold);
}
// The default is -1 here and not 0, because 0 is a usable pattern number and would look like a
// real answer.
void ObjChildGetPatNo(int parent, int side, int child, int* pattern) {
  *pattern = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *pattern = c->record.params.patNo;
  }
}
// The output is written before the lookup, so a caller can use it without testing for failure. A
// child standing at 0, 0 and a missing child give the same answer.
void ObjChildGetPos(int parent, int side, int child, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.posX;
    *y = c->record.params.posY;
  }
}
// Reads the same stored field as ObjChildGetPos, so the two cannot disagree.
void ObjChildGetPosX(int parent, int side, int child, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.posX;
  }
}
void ObjChildGetPosY(int parent, int side, int child, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *y = c->record.params.posY;
  }
}
// There are two ways to fail, a missing child and a slot outside the arrays, and both leave 0 in x
// and y.
void ObjChildGetRepPos(int parent, int side, int child, int slot, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    // The slot must be in 0..kObjRepSlots - 1. Without this test a wrong number from the caller
    // would read beyond the arrays.
    if (slot < 0 || slot >= kObjRepSlots) return;
    *x = c->record.params.repPosX[slot];
    *y = c->record.params.repPosY[slot];
  }
}
void ObjChildGetRepPosX(int parent, int side, int child, int slot, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    // The bound is tested in the same condition as the read, so a bad slot leaves the 0 set above.
    if (slot >= 0 && slot < kObjRepSlots) *x = c->record.params.repPosX[slot];
  }
}
void ObjChildGetRepPosY(int parent, int side, int child, int slot, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    if (slot >= 0 && slot < kObjRepSlots) *y = c->record.params.repPosY[slot];
  }
}
void ObjChildGetHeight(int parent, int side, int child, int* height) {
  *height = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *height = c->record.params.height;
  }
}
// Read from the record itself and not from params, where the main pattern number lies. Its default
// is 0, while ObjChildGetPatNo uses -1.
void ObjChildGetRepPatNo(int parent, int side, int child, int* pattern) {
  *pattern = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *pattern = c->record.repPatNo;
  }
}
void ObjChildGetMmx(int parent, int side, int child, int* mmx) {
  *mmx = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *mmx = c->record.params.mmx;
  }
}
// Returns the stored setting, so a 0 can mean either that none is set or that the child was not
// found.
void ObjChildGetQuake(int parent, int side, int child, int* quake) {
  *quake = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *quake = c->record.params.quake;
  }
}
// Both rates come from one lookup, so a bad child number is dealt with once and not once per axis.
void ObjChildGetScrollRate(int parent, int side, int child, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.scrollRateX;
    *y = c->record.params.scrollRateY;
  }
}
void ObjChildGetScrollRateX(int parent, int side, int child, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.scrollRateX;
  }
}
void ObjChildGetScrollRateY(int parent, int side, int child, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *y = c->record.params.scrollRateY;
  }
}
// Reads the centerRep pair, which must not be confused with the centerPos pair read by
// ObjChildGetCenterPos.
void ObjChildGetCenterRep(int parent, int side, int child, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.centerRepX;
    *y = c->record.params.centerRepY;
  }
}
void ObjChildGetCenterRepX(int parent, int side, int child, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.centerRepX;
  }
}
void ObjChildGetCenterRepY(int parent, int side, int child, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *y = c->record.params.centerRepY;
  }
}
void ObjChildGetCenterPos(int parent, int side, int child, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.centerPosX;
    *y = c->record.params.centerPosY;
  }
}
void ObjChildGetCenterPosX(int parent, int side, int child, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.centerPosX;
  }
}
void ObjChildGetCenterPosY(int parent, int side, int child, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *y = c->record.params.centerPosY;
  }
}
// Set and pattern are taken from the animation state of the record and not from params, unlike the
// pattern number of ObjChildGetPatNo.
void ObjChildGetGanPat(int parent, int side, int child, int* set, int* pattern) {
  *pattern = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *set = c->record.anime.ganSet;
    *pattern = c->record.anime.ganPattern;
  }
}
// A missing child gives a scale of 0, not the size of an unscaled image, so a caller that
// multiplies by the answer gets 0.
void ObjChildGetScale(int parent, int side, int child, int* x, int* y) {
  *x = *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.scaleX;
    *y = c->record.params.scaleY;
  }
}
void ObjChildGetScaleX(int parent, int side, int child, int* x) {
  *x = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x = c->record.params.scaleX;
  }
}
void ObjChildGetScaleY(int parent, int side, int child, int* y) {
  *y = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *y = c->record.params.scaleY;
  }
}
void ObjChildGetRotate(int parent, int side, int child, int* rotate) {
  *rotate = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *rotate = c->record.params.rotate;
  }
}
// The three parts are read together after one lookup, in the argument order that ObjChildSetPal
// uses.
void ObjChildGetPal(int parent, int side, int child, int* r, int* g, int* b) {
  *r = *g = *b = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *r = c->record.params.palR;
    *g = c->record.params.palG;
    *b = c->record.params.palB;
  }
}
void ObjChildGetPalR(int parent, int side, int child, int* r) {
  *r = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *r = c->record.params.palR;
  }
}
void ObjChildGetPalG(int parent, int side, int child, int* g) {
  *g = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *g = c->record.params.palG;
  }
}
void ObjChildGetPalB(int parent, int side, int child, int* b) {
  *b = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *b = c->record.params.palB;
  }
}
// Returns the rate as the fourth value, matching ObjChildSetCol, so what was read can be passed
// back in the same order.
void ObjChildGetCol(int parent, int side, int child, int* r, int* g, int* b, int* rate) {
  *r = *g = *b = *rate = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *r = c->record.params.colR;
    *g = c->record.params.colG;
    *b = c->record.params.colB;
    *rate = c->record.params.colRate;
  }
}
void ObjChildGetColR(int parent, int side, int child, int* r) {
  *r = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *r = c->record.params.colR;
  }
}
void ObjChildGetColG(int parent, int side, int child, int* g) {
  *g = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *g = c->record.params.colG;
  }
}
void ObjChildGetColB(int parent, int side, int child, int* b) {
  *b = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *b = c->record.params.colB;
  }
}
void ObjChildGetColRate(int parent, int side, int child, int* rate) {
  *rate = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *rate = c->record.params.colRate;
  }
}
// An alpha of 0 is also what a missing child gives, so the answer alone does not show that a child
// exists; ObjChildRangeCount can be asked for that.
void ObjChildGetTr(int parent, int side, int child, int* alpha) {
  *alpha = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *alpha = c->record.params.tr;
  }
}
void ObjChildGetMono(int parent, int side, int child, int* grey) {
  *grey = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *grey = c->record.params.mono;
  }
}
void ObjChildGetReverse(int parent, int side, int child, int* reverse) {
  *reverse = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *reverse = c->record.params.reverse;
  }
}
void ObjChildGetBright(int parent, int side, int child, int* bright) {
  *bright = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *bright = c->record.params.bright;
  }
}
// The same slot rule as for the additional positions: a slot below 0 or from kObjRepSlots on gives
// 0 and reads nothing.
void ObjChildGetRepTr(int parent, int side, int child, int slot, int* alpha) {
  *alpha = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    if (slot >= 0 && slot < kObjRepSlots) *alpha = c->record.params.repTr[slot];
  }
}
// Reads the stored disp value only. Whether a show or hide effect is still running is asked
// through the event checks of the children.
void ObjChildGetDisp(int parent, int side, int child, int* disp) {
  *disp = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *disp = c->record.params.disp;
  }
}
void ObjChildGetDispMod(int parent, int side, int child, int* dispMod) {
  *dispMod = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *dispMod = c->record.params.dispMod;
  }
}
void ObjChildGetQView(int parent, int side, int child, int* qView) {
  *qView = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *qView = c->record.params.qView;
  }
}
// The corners are stored as x1, y1, x2, y2 at indices 0 to 3. The default of -1 in all four sets a
// missing child apart from an area that begins at 0, 0.
void ObjChildGetDispArea(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2) {
  *x1 = *y1 = *x2 = *y2 = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x1 = c->record.params.dispArea[0];
    *y1 = c->record.params.dispArea[1];
    *x2 = c->record.params.dispArea[2];
    *y2 = c->record.params.dispArea[3];
  }
}
// Uses kDispRectNone as its default instead of -1, so a caller has to compare with that constant
// to see that no rectangle was read.
void ObjChildGetDispRect(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2) {
  *x1 = *y1 = *x2 = *y2 = kDispRectNone;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x1 = c->record.params.dispRect[0];
    *y1 = c->record.params.dispRect[1];
    *x2 = c->record.params.dispRect[2];
    *y2 = c->record.params.dispRect[3];
  }
}
void ObjChildGetOrder(int parent, int side, int child, int* order) {
  *order = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *order = c->record.params.order;
  }
}
void ObjChildGetLayer(int parent, int side, int child, int* layer) {
  *layer = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *layer = c->record.params.layer;
  }
}
void ObjChildGetDepth(int parent, int side, int child, int* depth) {
  *depth = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *depth = c->record.params.depth;
  }
}
// This rectangle lies in the record beside params, not inside it, in contrast to the display area
// and display rectangle.
void ObjChildGetFilterRect(int parent, int side, int child, int* x1, int* y1, int* x2, int* y2) {
  *x1 = *y1 = *x2 = *y2 = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *x1 = c->record.filterRect[0];
    *y1 = c->record.filterRect[1];
    *x2 = c->record.filterRect[2];
    *y2 = c->record.filterRect[3];
  }
}
// The link is read from the record's winBgColour field; there is no field named after the link to
// look for.
void ObjChildGetFilterLink(int parent, int side, int child, int* link) {
  *link = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *link = c->record.winBgColour;
  }
}
// The caller must supply room for seven ints, as the array is written in full whether or not the
// child exists.
void ObjChildGetTextStyle(int parent, int side, int child, int* out7) {
  std::fill_n(out7, 7, 0);
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    const ObjTextFormat& f = c->record.textFormat;
    // The order is that of the arguments of ObjChildSetTextStyle, from size to shadowMode. Callers
    // pick values by index, so index 3 has to stay lineChars and index 6 shadowMode.
    const int32_t words[7] = {f.size,  f.xSpace,      f.ySpace,    f.lineChars,
                              f.color, f.shadowColor, f.shadowMode};
    std::copy_n(words, 7, out7);
  }
}
void ObjChildGetNumber(int parent, int side, int child, int* value) {
  *value = 0;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *value = c->record.numberFormat.numValue;
  }
}
// Writes five ints in every case, so a shorter array would be overrun.
void ObjChildGetNumberStyle(int parent, int side, int child, int* out5) {
  std::fill_n(out5, 5, 0);
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    const ObjNumberFormat& n = c->record.numberFormat;
    // Same order as the arguments of ObjChildSetNumberStyle: index 0 is the width and index 4 the
    // spacing.
    const int32_t words[5] = {n.numWidth, n.numZeroPad, n.numSignMode, n.numSignAdjacent,
                              n.numSpacing};
    std::copy_n(words, 5, out5);
  }
}
// All four start at -1, so a missing child does not look like a button with number 0.
void ObjChildGetButton(int parent, int side, int child, int* act, int* se, int* gpNo, int* btnNo) {
  *act = *se = *gpNo = *btnNo = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    const ObjButton& b = c->record.button;
    *act = b.act;
    *se = b.se;
    *gpNo = b.gpNo;
    *btnNo = b.btnNo;
  }
}
void ObjChildGetButtonState(int parent, int side, int child, int* state) {
  *state = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *state = c->record.button.state;
  }
}
// The value is stored under the name pushHold, apart from the button's state.
void ObjChildGetButtonHold(int parent, int side, int child, int* hold) {
  *hold = -1;
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    *hold = c->record.button.pushHold;
  }
}

// The block is emptied first, so on a bad child the caller holds an empty block and gets 0 back.
// Otherwise the answer is that of GetRecText.
int ObjChildGetText(int parent, int side, int child, MemBlock* out) {
  *out = {};
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  return c ? GetRecText(&c->text, out) : 0;
}

// Not run through CallObjChildRange, because the button number differs from child to child while
// that helper passes equal values to all.
void ObjChildSetButtonRange(int parent, int side, int child1, int child2, int act, int se, int gpNo,
                            int btnNo) {
  if (!GetObjChildRange(parent, side, &child1, &child2)) return;
  for (int i = child1; i <= child2; ++i) {
    // Children are numbered upwards from btnNo, beginning with the lowest child. For children 3..5
    // and btnNo 10 they get 10, 11 and 12. The sum is formed in 64 bits so that a btnNo near the
    // largest int does not overflow in the addition.
    const int64_t number = static_cast<int64_t>(btnNo) + (i - child1);
    ObjChildSetButton(parent, side, i, act, se, gpNo, static_cast<int>(number));
  }
}

// Pattern -1 stands for the pattern the child is showing now. The answer stays 0 by 0 for a
// missing child, for one without image cells and for a cell without a usable size.
void ObjChildGetPatSize(int parent, int side, int child, int pattern, int* width, int* height) {
  *width = *height = 0;
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  if (!c || !HasPatterns(*c)) return;
  // The size is taken into locals first, so the caller never sees half an answer: a cell reported
  // as 32 by 0 fails the test below and leaves 0 by 0.
  int w = 0;
  int h = 0;
  G00FsGetCellSize(c->imageSlot, pattern == -1 ? c->record.params.patNo : pattern, &w, &h);
  if (w <= 0 || h <= 0) return;
  *width = w;
  *height = h;
}

// Follows ObjChildGetPatSize in its checks and in the meaning of pattern -1.
void ObjChildGetPatOrigin(int parent, int side, int child, int pattern, int* x, int* y) {
  *x = *y = 0;
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  if (!c || !HasPatterns(*c)) return;
  // The outputs are passed straight to the image store, without a test of the values as made for
  // the size: a coordinate of 0 is a proper origin, while a width of 0 is no proper size.
  G00FsGetPatternOrigin(c->imageSlot, pattern == -1 ? c->record.params.patNo : pattern, x, y);
}

// The name is copied into the caller's block, so it does not depend on the child keeping its file
// afterwards. The block is written only if the child is found.
void ObjChildGetFileName(int parent, int side, int child, MemBlock* out) {
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    CopyNameOut(c->record.fileName, out, "objchild_get_filename");
  }
}

// The same copy for the GAN file's name, which is kept in a field of its own beside the image
// file's name.
void ObjChildGetGanFileName(int parent, int side, int child, MemBlock* out) {
  if (const ObjChildRecord* c = GetObjChild(parent, side, child)) {
    CopyNameOut(c->record.ganFileName, out, "objchild_get_gan_filename");
  }
}

// The answer 0 covers two cases, a number that finds no child and a child whose type is 0.
int ObjChildGetType(int parent, int side, int child) {
  const ObjChildRecord* c = GetObjChild(parent, side, child);
  return c ? c->record.type : 0;
}

// Side is fixed at 0, so children of the other side cannot be asked about here. The -1 for a
// missing child agrees with the default of ObjChildGetButton.
int GetObjChildBtnNo(int parent, int child) {
  const ObjChildRecord* c = GetObjChild(parent, 0, child);
  return c ? c->record.button.btnNo : -1;
}

// Returns whether the range is good and gives its size through count. The caller's two numbers are
// put in order in place, and this happens even if the range is then refused.
int ObjChildRangeCount(int* child1, int* child2, int parent, int side, int* count) {
  if (*child1 > *child2) std::swap(*child1, *child2);
  const ObjectWork* work = GetObjWork(parent, side);
  // A parent that does not exist and one without children are treated alike: the answer is 0 and
  // count keeps the value the caller gave it.
  if (work == nullptr || work->children.count <= 0) return 0;
  // Both ends belong to the range, hence the + 1 in the size. With 10 children, 7 and 4 become 4
  // and 7 and give a count of 4; 4 and 10 are refused, as the last child is number 9.
  if (*child1 < 0 || *child2 >= work->children.count) return 0;
  *count = *child2 - *child1 + 1;
  return 1;
}

}  // namespace sf
