#include "objects/obj_params.h"

#include <algorithm>

#include "base/str_block.h"
#include "objects/obj_effects.h"
#include "objects/obj_records.h"

namespace sf {

// Stand-in: the parameter family (owner control, motions, change counters)
void ObjSetPatNo(int object, int side, int pattern) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  record->anime.animeMode = 3;
  if (record->type == kObjAnm) {
    record->anime.anmFrame = pattern;
  } else {
    record->params.patNo = pattern;
  }
}

// Stand-in: the parameter family (owner control, motions, change counters)
void ObjSetPos(int object, int side, int x, int y, int, int, int) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  record->params.posX = x;
  record->params.posY = y;
}

// Stand-in: the parameter family (owner control, motions, change counters)
void ObjSetScrollRate(int object, int side, int x, int y) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  record->params.scrollRateX = x;
  record->params.scrollRateY = y;
}

// Stand-in: the parameter family (owner control, motions, change counters)
void ObjSetFilterRect(int object, int side, int x1, int y1, int x2, int y2) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  record->filterRect[0] = std::min(x1, x2);
  record->filterRect[1] = std::min(y1, y2);
  record->filterRect[2] = std::max(x1, x2);
  record->filterRect[3] = std::max(y1, y2);
}

// Stand-in: the parameter family (owner control, motions, change counters)
void ObjSetText(int object, int side, const char* text) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  ObjectWork* work = GetObjWork(object, side);
  MemFree(work->text.text);
  StrDupToBlock(work->text.text, text, "objmoji06");
  ++record->textFormat.changeCount;
}

void ObjRestartWeather(int, int) {}  // Stand-in: the weather particles

namespace {

// The record of a stand-in setter, null outside the objects or, with a slot, outside 0..7.
ObjectRecord* StandInRecord(int object, int side, int slot = 0) {
  if (slot < 0 || slot >= kObjRepSlots) return nullptr;
  return GetObjRecord(object, side);
}

}  // namespace

// Stand-in: the parameter family (motions, change counters)
void ObjSetPosX(int object, int side, int x, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.posX = x;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetPosY(int object, int side, int y, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.posY = y;
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddPos(int object, int side, int dx, int dy) {
  ObjAddPosX(object, side, dx);
  ObjAddPosY(object, side, dy);
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddPosX(int object, int side, int dx) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.posX += dx;
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddPosY(int object, int side, int dy) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.posY += dy;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetRepPos(int object, int side, int slot, int x, int y, int, int, int) {
  ObjSetRepPosX(object, side, slot, x, 0, 0, 0);
  ObjSetRepPosY(object, side, slot, y, 0, 0, 0);
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetRepPosX(int object, int side, int slot, int x, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side, slot)) r->params.repPosX[slot] = x;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetRepPosY(int object, int side, int slot, int y, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side, slot)) r->params.repPosY[slot] = y;
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddRepPos(int object, int side, int slot, int dx, int dy) {
  ObjAddRepPosX(object, side, slot, dx);
  ObjAddRepPosY(object, side, slot, dy);
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddRepPosX(int object, int side, int slot, int dx) {
  if (ObjectRecord* r = StandInRecord(object, side, slot)) r->params.repPosX[slot] += dx;
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddRepPosY(int object, int side, int slot, int dy) {
  if (ObjectRecord* r = StandInRecord(object, side, slot)) r->params.repPosY[slot] += dy;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetTr(int object, int side, int alpha, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.tr = static_cast<uint8_t>(alpha);
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetMono(int object, int side, int grey, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.mono = static_cast<uint8_t>(grey);
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetDisp(int object, int side, int disp, int instant, int duration, int delay, int fade,
                int slideMode, int slideX, int slideY, int spinEasing, int spinTurns, int zoomModeX,
                int zoomStartX, int zoomModeY, int zoomStartY, int circleMode, int circleRadius,
                int circleTurns) {
  ObjectRecord* r = StandInRecord(object, side);
  const int flag = disp != 0 ? 1 : 0;
  if (r == nullptr || r->params.disp == flag) return;
  r->params.disp = flag;
  if (instant == -1 || (duration <= 0 && delay <= 0)) {
    r->effects.disp.length = 0;
    return;
  }
  SetDispEffect(&r->effects.disp, instant, duration, delay, fade, slideMode, slideX, slideY,
                spinEasing, spinTurns, zoomModeX, zoomStartX, zoomModeY, zoomStartY, circleMode,
                circleRadius, circleTurns);
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetDispArea(int object, int side, int x1, int y1, int x2, int y2, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) {
    r->params.dispArea[0] = x1;
    r->params.dispArea[1] = y1;
    r->params.dispArea[2] = x2;
    r->params.dispArea[3] = y2;
  }
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetScrollRateY(int object, int side, int y) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.scrollRateY = y;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetOrder(int object, int side, int order) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.order = order;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetQView(int object, int side, int qView) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.qView = qView;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetHeight(int object, int side, int height, int, int, int) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.height = height;
}
// Stand-in: the parameter family (motions, change counters)
void ObjAddHeight(int object, int side, int delta) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->params.height += delta;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetNumber(int object, int side, int value) {
  if (ObjectRecord* r = StandInRecord(object, side)) r->numberFormat.numValue = value;
}
// Stand-in: the parameter family (motions, change counters)
void ObjSetNumberStyle(int object, int side, int width, int zeroPad, int signMode, int signAdjacent,
                       int spacing) {
  if (ObjectRecord* r = StandInRecord(object, side)) {
    r->numberFormat.numWidth = width;
    r->numberFormat.numZeroPad = zeroPad;
    r->numberFormat.numSignMode = signMode;
    r->numberFormat.numSignAdjacent = signAdjacent;
    r->numberFormat.numSpacing = spacing;
  }
}

}  // namespace sf
