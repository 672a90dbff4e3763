#include "objects/obj_params.h"

#include <algorithm>

#include "base/str_block.h"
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

}  // namespace sf
