// The scripted state of a graphic object, saved with the game: ObjectRecord for every object and
// side, the per-object keep mode and the button-object groups. The save state block holds the
// live records; its region offsets and the record's total size are a file format, while the
// offsets inside a record are ours (natural alignment, field order as stored).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/pattern_anime.h"

namespace sf {

constexpr int kObjMaxCount = 512;
constexpr int kObjNameSize = 36;
constexpr int kObjMotionSlots = 8;
constexpr int kWeatherParamCount = 30;
constexpr int kBtnObjGroupCount = 10;
constexpr int kBtnObjPairCount = 5;

// Every effect channel starts with these five fields: first-frame flag, length (duration or
// period, 0 = off), delay, elapsed and speed multiplier. They are written out in each channel so
// that the channel keeps its stored size.
#define SF_OBJ_CHANNEL_HEADER \
  uint8_t firstFrame;         \
  int32_t length;             \
  int32_t delay;              \
  int32_t elapsed;            \
  uint8_t speed

// The show/hide effect.
struct DispEffect {
  SF_OBJ_CHANNEL_HEADER;
  uint8_t instant;
  uint8_t fade;
  uint8_t slideMode;
  int16_t slideX, slideY;
  uint8_t spinEasing;
  int8_t spinTurns;
  uint8_t zoomModeX;
  int16_t zoomStartX;
  uint8_t zoomModeY;
  int16_t zoomStartY;
  uint8_t circleMode;
  int16_t circleRadius;
  uint8_t circleTurns;
};

// Channels 0 to 2 move the object, 3 scales it, 4 turns it.
struct WaveEffect {
  SF_OBJ_CHANNEL_HEADER;
  int16_t amplitudeX, amplitudeY;
  int16_t repeatCount;
  uint8_t waveType;
  uint8_t waveShape;
};

// Channels: 0 tone, 1 colour, 2 reverse, 3 alpha; the length is the half period.
struct FlashEffect {
  SF_OBJ_CHANNEL_HEADER;
  int16_t r, g, b;
  int16_t pulseCount;
  int32_t fadeOut;
  uint8_t randomMode;
  uint8_t lastPhase;  // 99 after arming
};

struct ColWaveEffect {
  SF_OBJ_CHANNEL_HEADER;
  int16_t r, g, b;
  int16_t repeatCount;
};

// Channels: 0 position, 1 rotation, 2 scale.
struct CycleEffect {
  SF_OBJ_CHANNEL_HEADER;
  int32_t startX, startY;
  int32_t endX, endY;
  int16_t repeatCount;
};

// The length is the whole period, the sum of the five phases.
struct TrBlinkEffect {
  SF_OBJ_CHANNEL_HEADER;
  uint8_t startShown;
  int32_t phase[5];
  int16_t repeatCount;
};

#undef SF_OBJ_CHANNEL_HEADER

struct ObjEffects {
  DispEffect disp;
  WaveEffect wave[5];
  FlashEffect flash[4];
  ColWaveEffect colWave[4];
  CycleEffect cycle[3];
  TrBlinkEffect trBlink;
};

// Motion parameter ids.
enum ObjMotionId : uint8_t {
  kMotionPos = 100,
  kMotionRepPos = 101,
  kMotionHeight = 102,
  kMotionScale = 103,
  kMotionRotate = 104,
  kMotionPal = 105,
  kMotionCol = 106,
  kMotionTr = 107,
  kMotionMono = 108,
  kMotionReverse = 109,
  kMotionBright = 110,
  kMotionRepTr = 111,
  kMotionDispArea = 112,
  kMotionDispRect = 113,
  kMotionCenterRep = 114,
  kMotionCenterPos = 115,
};

// One timed motion: the value was stored at once, delta (old - new) decays to 0.
struct ObjMotion {
  uint8_t firstFrame;
  int32_t length;  // duration in ms, 0 = slot free
  int32_t delay;
  int32_t elapsed;
  uint8_t speed;
  uint8_t easing;
  uint8_t id;        // ObjMotionId
  uint8_t subIndex;  // the RepPos/RepTr slot
  int32_t delta[4];
};

// The script parameters of an object.
struct ObjParamBlock {
  int32_t patNo;
  int32_t posX, posY;
  int32_t dispMod;
  uint8_t mono;
  uint8_t reverse;
  uint8_t colR, colG, colB, colRate;
  int32_t palR, palG, palB;
  int32_t bright;
  uint8_t tr;
  int32_t disp;
  int32_t dispArea[4];  // all -1 = whole screen
  int32_t dispRect[4];  // all kDispRectNone = none
  int32_t scrollRateX, scrollRateY;
  int32_t height;
  int32_t order, layer, depth;
  int32_t mmx;
  int32_t quake;
  int32_t qView;
  int32_t centerPosX, centerPosY;
  int32_t centerRepX, centerRepY;
  int32_t scaleX, scaleY;
  int32_t rotate;
  int32_t repPosX[kObjRepSlots];
  int32_t repPosY[kObjRepSlots];
  uint8_t repTr[kObjRepSlots];
};
constexpr int32_t kDispRectNone = -999999;

// Text object format; the first six after the counter form the text style.
struct ObjTextFormat {
  int32_t changeCount;
  int32_t size;
  int32_t xSpace, ySpace;
  int32_t lineChars;
  int32_t color;
  int32_t shadowColor;
  int32_t shadowMode;  // -1 the configured default
};

struct ObjNumberFormat {
  int32_t numValue;
  int32_t numWidth;
  int32_t numZeroPad;
  int32_t numSignMode;
  int32_t numSignAdjacent;
  int32_t numSpacing;  // 0 each digit's own width, 99999 no advance, else a fixed advance
};

// The GAN frame kept while a GAN animation is saved; x, y and alpha keep applying.
struct ObjSavedGanFrame {
  int32_t pattern;
  int32_t x, y;
  uint8_t alpha;
  int32_t extra;
};

struct ObjButton {
  int32_t act;  // -1 not a button
  int32_t se;
  int32_t gpNo;
  int32_t btnNo;
  int32_t state;
  int32_t pushHold;
};

// Object types.
enum ObjType : int32_t {
  kObjNone = 0,
  kObjImage = 1,
  kObjAnm = 2,
  kObjFilter = 3,
  kObjText = 4,
  kObjWeather = 5,
  kObjNumber = 6,
  kObjBustShot = 7,
  kObjParent = 8,
  kObjThumbnail = 9,
};

struct ObjectRecord {
  int32_t waipCopy;
  int32_t saveChild;
  int32_t requestedType;
  int32_t type;  // ObjType
  char fileName[kObjNameSize];
  char ganFileName[kObjNameSize];
  char fileSetName[kObjNameSize];
  int32_t toneCurve;
  int32_t thumbnailNo;
  int32_t repPatNo;
  int32_t filterRect[4];
  int32_t winBgColour;
  ObjTextFormat textFormat;
  ObjNumberFormat numberFormat;
  int32_t weatherParams[kWeatherParamCount];
  ObjParamBlock params;
  int32_t ganPosX, ganPosY;
  uint8_t ganTr;
  int32_t ganExtra;
  ObjSavedGanFrame savedGanFrame;
  ObjAnimeState anime;
  ObjEffects effects;
  ObjMotion motions[kObjMotionSlots];
  ObjButton button;
};

static_assert(sizeof(DispEffect) == 40);
static_assert(sizeof(WaveEffect) == 28);
static_assert(sizeof(FlashEffect) == 36);
static_assert(sizeof(ColWaveEffect) == 28);
static_assert(sizeof(CycleEffect) == 40);
static_assert(sizeof(TrBlinkEffect) == 44);
static_assert(sizeof(ObjMotion) == 36);
static_assert(sizeof(ObjParamBlock) == 216);
static_assert(offsetof(ObjParamBlock, palR) == 24 && offsetof(ObjParamBlock, disp) == 44);
static_assert(offsetof(ObjParamBlock, repTr) == 208);
static_assert(offsetof(ObjEffects, wave) == 40 && offsetof(ObjEffects, flash) == 180 &&
              offsetof(ObjEffects, colWave) == 324 && offsetof(ObjEffects, cycle) == 436 &&
              offsetof(ObjEffects, trBlink) == 556 && sizeof(ObjEffects) == 600);
static_assert(offsetof(ObjectRecord, fileName) == 16 && offsetof(ObjectRecord, toneCurve) == 124);
static_assert(offsetof(ObjectRecord, textFormat) == 156);
static_assert(offsetof(ObjectRecord, numberFormat) == 188);
static_assert(offsetof(ObjectRecord, weatherParams) == 212);
static_assert(offsetof(ObjectRecord, params) == 332);
static_assert(offsetof(ObjectRecord, ganPosX) == 548 && offsetof(ObjectRecord, ganExtra) == 560);
static_assert(offsetof(ObjectRecord, savedGanFrame) == 564);
static_assert(offsetof(ObjectRecord, anime) == 584);
static_assert(offsetof(ObjectRecord, effects) == 704);
static_assert(offsetof(ObjectRecord, motions) == 1304);
static_assert(offsetof(ObjectRecord, button) == 1592);
static_assert(sizeof(ObjectRecord) == 1616);
static_assert(std::is_standard_layout_v<ObjectRecord> &&
              std::is_trivially_copyable_v<ObjectRecord>);

// An (object, child) pair of a button-object group: child -1 = the object itself, object -1 =
// none.
struct BtnObjPair {
  int32_t object;
  int32_t child;
};

struct BtnObjGroupEntry {
  int32_t cancelSe;   // written only by the choice commands
  BtnObjPair hit;     // under the cursor
  BtnObjPair pushed;  // held down with the left button
  BtnObjPair decided;
  BtnObjPair pushedRight;
  BtnObjPair decidedRight;
  int32_t flag;  // while set the choice answers no decision
};

struct BtnObjGroup {
  int32_t current;  // -1 none, else 0..9
  BtnObjGroupEntry groups[kBtnObjGroupCount];
};
static_assert(sizeof(BtnObjGroupEntry) == 48 && sizeof(BtnObjGroup) == 484);
static_assert(std::is_standard_layout_v<BtnObjGroup>);

// The live records inside the save state block, bound there.
extern ObjectRecord (&ObjRecords)[kObjMaxCount][2];
extern int32_t (&ObjKeepMode)[kObjMaxCount];
extern BtnObjGroup& LiveBtnObjGroup;

}  // namespace sf
