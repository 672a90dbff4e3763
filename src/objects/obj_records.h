// The graphic objects' records over a game: every object exists on two sides (0 front, shown now;
// 1 back, what the next transition shows), each side a saved ObjectRecord and a run-time
// ObjectWork with the same (object, side) index. This is where objects are initialised, reset,
// released and cleared, and where the button-object groups and the other whole-set services live.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/memory.h"
#include "graphics/display_params.h"
#include "objects/obj_record.h"

namespace sf {

// The particles of a weather object and the values validated from its words
// (objects/weather.h).
constexpr int kWeatherSpreadTables = 6;
constexpr int kWeatherSpreadSlots = 8;
struct WeatherParticleSet {
  int32_t count;
  MemBlock particles;  // "weather_sub": count WeatherParticle
  int32_t words[kWeatherParamCount];
  int32_t x1, y1, x2, y2;  // the area
  int32_t width, height;
  int32_t patternCount;
  int32_t backwards;  // the path runs from its end to its start
  int32_t moveTime;
  int32_t clip[4];  // the area on the screen this frame, all -1 = none
  int32_t scrollX, scrollY, scrollRemainder;
  // Start x, start y, pattern phase, move phase, sway phase and blink wait.
  int32_t spread[kWeatherSpreadTables][kWeatherSpreadSlots];
  int32_t spreadStep[kWeatherSpreadTables];
  // The pattern interval's, move time's, sway period's and sway divisor's.
  int32_t jitter[4];
  int32_t spawnCounter;
  int32_t lastStep;  // AnimClock
};

// The three images of a bust shot (base, eye, mouth): their patterns, the patterns drawn last
// frame and their change counters now and when last drawn; the eye's and the mouth's waits and
// the AnimClock times they began.
struct BustShotPartState {
  int32_t pattern[3];
  int32_t prevPattern[3];
  int32_t changeCount[3];
  int32_t prevChangeCount[3];
  int32_t eyeWait, mouthWait;
  int32_t eyeStart, mouthStart;
};

// The text of a text object or child: the raw text, its expansion and the laid-out image.
struct ObjTextWork {
  MemBlock text;      // "objmoji06"
  MemBlock expanded;  // "ObjectStr"
  MemBlock laidOut;   // "ObjectStrMem": width x height 32-bit pixels
  int32_t width;
  int32_t height;
};

// The digits of a number object this frame.
struct ObjDigits {
  uint8_t digits[16];
  int32_t count;
};

struct ObjChildTable {
  int32_t count;
  MemBlock block;  // "CHILD": count ObjChildRecord
};

// Run-time part of an object; never saved. Every slot holds one reference on the slot it names.
struct ObjectWork {
  int32_t imageSlot;  // G00 slot, or the ANM cache slot of a type 2 object
  int32_t ganSlot;
  int32_t fileSetIndex;
  int32_t fileSetEntry;
  int32_t bustShotRecord;
  int32_t bustPartImages[3];  // G00 slots of the base, eye and mouth images
  int32_t baseX, baseY;       // base position this frame; children are placed from it
  int32_t effectX, effectY;   // position offsets of the effect channels this frame
  int32_t heightOffset;       // the Height motion's offset this frame
  ObjTextWork text;
  ObjDigits digits;
  int32_t hitRect[4];    // at the base position plus the type's extent
  int32_t shownRect[4];  // at the drawn position
  WeatherParticleSet weather;
  BustShotPartState bustParts;
  ObjChildTable children;
  DisplayParams disp;
  DisplayParams dispPrev;
  DisplayPartList partList;
  DisplayPartList partListPrev;
};

// One child of a parent object: its work part, then a complete object record.
struct ObjChildRecord {
  int32_t imageSlot;
  int32_t ganSlot;
  int32_t fileSetIndex;
  int32_t fileSetEntry;
  int32_t baseX, baseY;
  ObjTextWork text;
  ObjDigits digits;
  int32_t hitRect[4];
  int32_t shownRect[4];
  DisplayParams disp;
  DisplayParams dispPrev;
  ObjectRecord record;
};

// The number of objects N ("#OBJECT_MAX=", 1..512).
int ObjCount();
// The records of (object, side); null outside 0..N-1 or sides 0 and 1. Every object operation
// goes through them. Both leave the record's settled mark, since the caller may write.
ObjectRecord* GetObjRecord(int object, int side);
ObjectWork* GetObjWork(int object, int side);
// The work for reading only: it leaves the record's settled mark.
const ObjectWork* ReadObjWork(int object, int side);
// Bit object % 64 of word object / 64 is set while a frame found the record and its work settled;
// GetObjRecord and GetObjWork clear it, NoteObjSettled sets it.
extern std::uint64_t ObjSettledWork[2][kObjMaxCount / 64];
// An empty record that a frame left settled and that nothing has taken for writing since, nor its
// work: nothing of it is or was drawn, so the frame's step, marking and commit leave it as it is
// and pass it by without reading it. Most records are such. A whole replacement of the saved
// state writes the records without the accessor, so it forgets the marks.
inline bool ObjSettledEmpty(int object, int side) {
  if (object < 0 || object >= kObjMaxCount || (side != 0 && side != 1)) return false;
  return (ObjSettledWork[side][object / 64] >> (object % 64) & 1) != 0;
}
// The first object from `from` on, below count (at most kObjMaxCount), that is not settled empty;
// count when there is none. The marks are read at each call, so a walk sees those its own steps
// clear.
inline int NextUnsettledObj(int side, int from, int count) {
  if (side != 0 && side != 1) return count;
  for (int i = from; i < count; i = (i / 64 + 1) * 64) {
    const std::uint64_t open = ~ObjSettledWork[side][i / 64] >> (i % 64);
    if (open != 0) return std::min(count, i + std::countr_zero(open));
  }
  return count;
}
// After the frame's work on a record: marks it settled when it is.
void NoteObjSettled(int object, int side);
// Every record's mark cleared, after the records were written as bytes (a save-point restore).
void ForgetObjSettledMarks();
// The children of a parent's table, null when it has none.
ObjChildRecord* ObjChildren(const ObjChildTable& table);

// Resets of a record's groups.
void ResetObjParamBlock(ObjParamBlock* block);
void ResetObjRepSlots(ObjParamBlock* block);
void ResetObjGanOffsets(ObjectRecord* record);
void ResetObjEffects(ObjectRecord* record);
void ResetObjAnimeDefaults(ObjAnimeState* state);
void ResetObjButton(ObjButton* button);
void ResetObjRecordParams(ObjectRecord* record);
void ResetObjTypeParams(ObjectRecord* record);
void ResetWeatherParams(int32_t* params);

// The same by object number and side; nothing outside 0..N-1.
void ResetObjParams(int object, int side);
void ResetObjParamsBothSides(int object);
void ResetObjSideParams(int side);
void ResetObjRepParams(int object, int side);
void ResetObjRepParamsBothSides(int object);
void ResetObjSideRepParams(int side);

// The file and type fields to none (the draw descriptor reset, its change counter kept); the
// image form keeps the GAN, the file set and the descriptor.
void ResetObjFileSlots(ObjectRecord* record, ObjectWork* work);
void ResetObjImageSlots(ObjectRecord* record, ObjectWork* work);
// Text, particle, child and bust-shot work to empty without freeing; the freeing form first.
void ResetObjWorkState(ObjectWork* work);
void FreeObjWorkMemory(ObjectWork* work);
// Drops the references the work holds (the image form keeps the GAN); slot numbers outside their
// tables are ignored. The slot numbers themselves stay until the reset that follows.
void ReleaseObjFiles(const ObjectRecord* record, const ObjectWork* work);
void ReleaseObjImages(const ObjectRecord* record, const ObjectWork* work);
// Back to defaults; without full the parameters, animation state and per-type parameters stay.
void ResetObjRecordAndWork(ObjectRecord* record, ObjectWork* work, int full);
void ReleaseAndResetObj(ObjectRecord* record, ObjectWork* work, int full);

// The clear rule: full when the object's InitMod is set, the caller asks, or its keep mode is 2.
// A weather or parent object asks for a whole-screen redraw.
void ClearObj(int object, int side, int full);
void ClearObjBothSides(int object, int full);
void ClearObjSide(int side, int full);
void ClearAllObjs(int full);

// Game-system initialisation of a side: everything to its defaults without freeing.
void InitObjSide(int side);
// The same for one record and its work (ObjKeepMode is left alone).
void InitObjRecordAndWork(ObjectRecord* record, ObjectWork* work);

// The children of a table released (references, texts) and the array freed.
void FreeObjChildTable(ObjChildTable* table);
// The object's children freed and, for n above 0, n fresh children given (objects outside
// 0..N-1 are ignored).
void SetObjChildCount(int object, int side, int n);

// Puts two object numbers in ascending order; 1 with the count when both lie in 0..N-1.
int OrderObjRange(int* object1, int* object2, int* count);

// The animation clocks of every object restart now (return from a special call).
void ResetObjAnimeStartTimes();

// A loaded block is outside input: names terminated inside their fields and button-object
// groups within their ranges. Runs before the objects are re-created after a load.
void RepairLoadedObjRecords();

// 1 while a record's one-shot, loop or repeat animation runs (not ended).
int IsRecAnimating(const ObjectRecord& record);
// 1 while a front object animates: an image or ANM animation, any weather object, or an
// animated image child of a parent.
int IsAnyObjAnimating();

// The object snapshot emptied without releasing (start-up, and once restored), respectively
// released (game-system release); objects/obj_snapshot.cpp.
void InitObjSnapshot();
void FreeObjSnapshot();

}  // namespace sf
