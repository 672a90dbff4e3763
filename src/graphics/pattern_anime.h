// Pattern animations of image objects: a pattern animation steps through the patterns of the
// object's G00 slot at a fixed speed; a gan animation plays one set of a gan file, whose frames
// choose the pattern, move the object (or one of its repeat positions), set its alpha and an
// extra value, each with its own wait. Both share the modes: one shot, loop, repeat, one shot
// with release, eye blink with random waits and mouth flap driven by the voice being played.
// The object update calls the step whenever the current wait has run out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

enum AnimeMode : int32_t {
  kAnimeNone = 0,
  kAnimeError = 1,
  kAnimeStopped = 2,
  kAnimeOwnerControl = 3,  // the pattern is set from outside; one shots end here
  kAnimeOneShot = 4,
  kAnimeLoop = 5,
  kAnimeOneShotRepeat = 6,
  kAnimeRepeat = 7,
  kAnimeOneShotRelease = 8,  // at its end the object is deleted
  kAnimeEyeBlink = 9,
  kAnimeMouthFlap = 10,
};

// The animation state of an object side, saved with the object record.
struct ObjAnimeState {
  int32_t animeMode;       // AnimeMode
  int32_t restartRequest;  // 1 rewind at the next step, 2 restart the timing
  int32_t frameHeld;
  int32_t ended;          // while set the animation does not advance
  int32_t deleteRequest;  // a one-shot-release animation ended: the object goes
  int32_t endCount;
  int32_t startTime;  // AnimClock at the start of the current wait
  int32_t carryTime;
  int32_t waitTime;  // the current wait in milliseconds
  int32_t pendingWait;
  int32_t lastBlinkWait;  // -1 none
  int32_t blinkOpening;   // eye blink: 0 closing (pattern rising), 1 opening
  int32_t mouthState;     // mouth flap: the open pattern + 1 aimed at, 0 closing, -1 draw one
  int32_t anmSet, anmSeqPos, anmFramePos, anmFrame;
  int32_t ganSet;
  int32_t ganPattern;     // the current frame of the gan set
  int32_t ganPart;        // repeat position 0..7 a gan frame drives, -1 the whole object
  int32_t queuedGanMode;  // -1 none
  int32_t queuedGanSet, queuedGanFrame, queuedGanPart;
  int32_t ganRestoreSaved;  // the one shot restores the saved gan animation at its end
  int32_t savedGanMode;     // -1 none
  int32_t savedGanSet, savedGanPattern, savedGanPart;
  int32_t waitSpeed;  // pattern animation: milliseconds per pattern
};
static_assert(sizeof(ObjAnimeState) == 120);
static_assert(offsetof(ObjAnimeState, waitTime) == 32);
static_assert(offsetof(ObjAnimeState, ganSet) == 68);
static_assert(offsetof(ObjAnimeState, waitSpeed) == 116);

constexpr int kObjRepSlots = 8;

// The object fields an animation writes: its state, "PatNo", the eight "RepPos" and "RepTr"
// values, the gan frame values ("GanPos", "GanTr", the extra value), and the object itself,
// handed to the restore hook. The object code points them at its own records.
struct ObjAnimeTarget {
  ObjAnimeState* state;
  int32_t* patNo;
  int32_t* repPosX;  // kObjRepSlots each
  int32_t* repPosY;
  uint8_t* repTr;
  int32_t* ganPosX;
  int32_t* ganPosY;
  uint8_t* ganTr;
  int32_t* ganExtra;
  void* object;
};

// What the animations ask of the layers above graphics. Every member has a neutral answer (no
// voice, nothing to restore) until start-up installs the engine's own; a test may replace one.
struct PatAnimHooks {
  // The mouth of the voice being played: 0 closed, 1 open, 2 no lip-sync data or no voice.
  int (*koeSyncMouth)();
  // Restarts the object's saved gan animation and restores its frame values.
  void (*restoreGanAnime)(void* object);
};
extern PatAnimHooks PatAnimEngine;
void ResetPatAnimHooks();

// Resets the state for a new animation in mode and the gan frame values to none.
void ResetAnimeForStart(const ObjAnimeTarget& target, int mode);

// A random wait in milliseconds before the next eye blink, given the previous one.
int PickBlinkWait(int previous);

// The turns of an eye blink and of a mouth flap over n patterns, shared by the pattern animations
// and the bust shots; a move leaves wait alone, reaching a turn sets the short rest of 10 ms, and
// a pattern outside 0..n-1 becomes 0. The eye rises to n-1 while opening is 0, sets it there,
// and falls back to 0: 1 when a step at 0 ends the blink (the caller starts the next one).
int BlinkTurnStep(int n, int32_t* pattern, int32_t* opening, int32_t* wait);
// While the voice's mouth is open: toward the target state - 1 (-1 draws a target: n on an odd
// draw, else 2..n), state 0 at the top, back down to 0, then a new target.
void MouthOpenStep(int n, int32_t* pattern, int32_t* state, int32_t* wait);

// Pattern animations over the patterns of a G00 slot; nothing unless the object is an image
// (type 1).
void G00PatAnimStart(const ObjAnimeTarget& target, int objType, int g00Slot, int mode, int speed);
void G00PatAnimRewind(const ObjAnimeTarget& target, int mode);
void G00PatAnimStep(const ObjAnimeTarget& target, int g00Slot);
void G00PatAnimFinish(const ObjAnimeTarget& target, int g00Slot);

// Gan animations: set `set` of the gan slot, each frame's pattern added to basePattern. A start
// with queue on a running one shot (modes 4 to 8) waits for its end; firstFrame -1 keeps the
// current frame.
void GanAnimStart(const ObjAnimeTarget& target, int objType, int ganSlot, int basePattern, int mode,
                  int set, int queue, int partSlot, int restore, int firstFrame);
void GanAnimApplyFrame(const ObjAnimeTarget& target, int ganSlot, int basePattern);
void GanAnimRewind(const ObjAnimeTarget& target, int ganSlot, int basePattern);
void GanAnimStep(const ObjAnimeTarget& target, int objType, int ganSlot, int basePattern);
void GanAnimFinish(const ObjAnimeTarget& target, int ganSlot, int basePattern);

}  // namespace sf
