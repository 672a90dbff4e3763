// The input records of the game: 300 key records (logical inputs and the 256 virtual keys) with
// their edges, latches, repeat and click state, and the pointer and key state of the frame. The
// shell's input update steps them once per frame through the functions here; every subsystem
// that reacts to input reads them through key numbers. They live this low so that the
// interpreter, the message windows and the objects can read what the shell above them hands in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/input.h"

namespace sf {

// One input record. Byte fields are 0 or 1 unless noted.
struct KeyStateRecord {
  uint8_t phase;  // 0 ignored until released, 1 up, 2 down (first 150 ms), 3 held (repeat phase)
  uint8_t padding1[3];
  int32_t stamp;  // WaitClock at the press, then at the start of the repeat phase
  uint8_t held;   // held this frame
  uint8_t pressedEdge;
  uint8_t releasedEdge;
  uint8_t padding11;
  int32_t heldTime;      // ms held in the repeat phase
  uint8_t pressedLatch;  // kept until the record is cleared
  uint8_t releasedLatch;
  uint8_t messageCount;  // key or button messages since the last update
  uint8_t clearRequest;
  uint8_t doubleClickLatch;
  uint8_t clickPhase;  // 0 none, 1 pressed, 2 released at the press position
  uint8_t padding22[2];
  int32_t pressX;  // game position and WaitClock at the press of the click
  int32_t pressY;
  int32_t pressTime;
};
static_assert(sizeof(KeyStateRecord) == 36);
static_assert(offsetof(KeyStateRecord, stamp) == 4 && offsetof(KeyStateRecord, held) == 8);
static_assert(offsetof(KeyStateRecord, heldTime) == 12 &&
              offsetof(KeyStateRecord, pressedLatch) == 16);
static_assert(offsetof(KeyStateRecord, clickPhase) == 21 && offsetof(KeyStateRecord, pressX) == 24);
static_assert(offsetof(KeyStateRecord, pressTime) == 32);

constexpr int kKeyRecordCount = 300;

// Record numbers of the logical inputs; virtual key v has record kKeyVirtual + v.
enum KeyRecordId : int {
  kKeyUp = 0,
  kKeyRight = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyCancel = 4,
  kKeyDecide = 5,
  kKeyLeftButton = 6,
  kKeyRightButton = 7,
  kKeySpace = 8,
  kKeyPageUp = 9,
  kKeyPageDown = 10,
  kKeyVirtual = 32,
};

// The minimum hold of a press before its repeat phase, and the longest pause between the two
// presses of a double click, ms.
constexpr int kKeyRepeatDelay = 150;
constexpr int kDoubleClickTime = 350;

// Written only here: stepped by the shell's input update, cleared through ClearKeyInput and
// RequestKeyReset.
extern const KeyStateRecord (&KeyState)[kKeyRecordCount];

// The pointer and key state of the frame: modifier keys, the cursor in client and game
// coordinates, wheel notches and the requests and latches the window hands to the input update.
// Written only here, through the functions below that the frame driver's input steps, the window
// procedure and the device set-up call.
struct InputState {
  int keyFullResetRequest = 0;
  int clickResetRequest = 0;  // clears the click and double-click state of every record
  int wheelResetRequest = 0;
  int numLockOn = 0;
  int keyReleaseLatches[5] = {};  // Enter, first Z/X key, Escape, Backspace, second Z/X key
  int leftHeld = 0;               // a mouse button is down this frame
  int rightHeld = 0;
  int ctrlState = 0;  // 0 up, 1 pressed this frame, 2 held
  int shiftDown = 0;
  int cursorOutside = 0;      // 0 inside, 1 just left, 2 stays outside, 3 over another window
  int modalBoxFlags[2] = {};  // both 1 while the shell shows a modal box
  int systemCursorShown = 1;
  int clientX = 0;  // the cursor in client coordinates, this frame
  int clientY = 0;
  int gameMouseX = 0;  // the cursor in game-screen coordinates
  int gameMouseY = 0;
  int wheelUpCount = 0;  // notches the window procedure counted this frame
  int wheelDownCount = 0;
  // A wait ended by the Enter key hides the mouse cursor until it leaves this game position.
  int cursorHideMark = 0;
  int cursorHideX = 0;
  int cursorHideY = 0;
  // The message printer printed text: a resting cursor in auto mode hides now.
  int cursorHideRequest = 0;
};
extern const InputState& Input;

// Both records back to their values at process start, for a new run in the same process.
void ResetInput();
// A new main window: every key and the wheel are forgotten at the first update and the release
// latches close.
void StartInputState(int numLockOn);

// The input update, once per frame. It begins with the num-lock state, both mouse buttons up and
// the resets and clear requests asked for since the last update; returns 1 when the wheel was
// reset, so that the caller forgets its own wheel state too.
int BeginKeyUpdate(int numLockOn);
// The keys of latchKeys (Enter, first Z/X key, Escape, Backspace, second Z/X key; 0 none) read as
// up while their latch is closed; a latch opens once its key is seen up.
void ApplyKeyReleaseLatches(const int (&latchKeys)[5], bool (&down)[platform::kKeyCount]);
// The record's press and release of this frame do not count (a key held with another one).
void DropKeyEdges(int record);
// The record's key counts as released this frame (Enter in a debug window stands for it).
void SetKeyReleasedEdge(int record);
// A record is made to wait for a release and forgets its messages.
void WaitForKeyRelease(int record);
void TakeMouseButtonsHeld(int left, int right);
// Every record's held state, edges, repeat and clicks from what is held this frame at the
// WaitClock time now; the counted messages are used up.
void StepKeyRecords(const bool (&held)[kKeyRecordCount], std::uint32_t now);

// A key or button message on a record, for the next update.
void CountKeyMessage(int record);
// A click closes the release latches: the keys that are down stay hidden until released.
void CloseKeyReleaseLatches();
// Wheel notches of this frame, up or down.
void CountWheelNotch(int up);
void ClearWheelCounts();

// Control goes from up to pressed this frame to held; shift follows the key.
void TakeModifierKeys(int ctrlDown, int shiftDown);
// The cursor inside the client area, or just left or still outside it.
void StepCursorOutside(int inside);
void MarkCursorOverOtherWindow();
// The cursor in client and game coordinates this frame.
void TakeCursorPosition(int clientX, int clientY, int gameX, int gameY);
// The cursor was moved to a game position.
void PlaceGameCursor(int x, int y);
void MarkSystemCursorShown(int shown);
// The mark of a wait ended with Enter goes (the mouse left its place); the hide request of the
// printer is raised and taken.
void ClearCursorHideMark();
void RequestCursorHide();
void ClearCursorHideRequest();
// Both modal-box flags while the shell shows a modal box.
void MarkModalBoxOpen(int open);
// A game's start forgets the flag a modal box of the last game left.
void ClearModalBoxMark();
// Hides the mouse cursor until it leaves its present game position.
void MarkCursorHideHere();

// What a key reset does beyond the records, in the layers above; start-up installs the entries,
// an empty one does nothing.
struct KeyInputHooks {
  void (*dropPendingPopupCall)();  // the popup call that the special-call trigger put off
  void (*resetEditBoxMarkers)();   // the text input boxes' Enter, Escape and focus markers
};
extern KeyInputHooks KeyInputEngine;

// The scenario's key numbers: the valid ones name the record of the same number, the others none.
constexpr int kNoKeyRecord = 10000;
// Key number -> record number, or kNoKeyRecord.
extern int KeyIndexMap[kKeyRecordCount];
void BuildKeyIndexMap();

// A key number's state. Mode 0: while held 1 when its press was latched, else 0; while not held
// 2 when its release was latched, else 1 when its press was, else 0. Other modes: the held byte.
// 0 for a number without a record.
int GetKeyInput(int key, int mode);

// Asks the next input update to forget every key and the wheel: a key held now gives no press
// until it has been released once.
void RequestKeyReset();
// Asks the next input update to forget only the wheel, or only the clicks and double clicks.
void RequestWheelReset();
void RequestClickReset();
// A key number's record (or with -1 every record whose release was latched) is cleared at the
// next input update; a value below -1 does a whole key reset.
void ClearKeyInput(int key);

}  // namespace sf
