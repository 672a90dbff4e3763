// The debug message log. In debug mode every subsystem reports errors, warnings and notes to the
// developer here: a message is a headline and an optional comment, tagged with a scene and line.
// It goes into a ring of the last 256 messages, into the debug message window when that is open,
// and into the log file of the run when logging is configured. Outside debug mode nothing is
// recorded. Only the user-interface thread reports messages.
#pragma once

#include <cstdint>

#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"

namespace sf {

// A text of a ring entry in an untracked block (so that the messages stay out of the memory
// manager's own accounting). size is the block's size in bytes, 0 without a block.
struct DebugMsgText {
  MemBlock block;
  int size = 0;

  // The text, "" without a block.
  const char* Text() const { return block.handle != 0 ? block.As<const char>() : ""; }
};

struct DebugMsgEntry {
  int scene = 0;  // -1 for none
  int line = 0;
  DebugMsgText message;  // the headline
  DebugMsgText comment;
};

constexpr int kDebugMsgRingSize = 256;

struct DebugMsgRingState {
  DebugMsgEntry entries[kDebugMsgRingSize];
  int writePosition = 0;  // the entry the next message goes to
  int count = 0;          // 0 to 256
  int oldest = 0;         // 0 until the ring is full, then always the write position
};

// The ring lives from start-up to shutdown and survives game restarts.
extern DebugMsgRingState DebugMsgRing;

// The log file of this run; the start-up system initialisation forms it in debug mode from the
// debug-log base folder and the local time of the start.
extern char DebugLogFileName[kPathSize];

// The developer's output filter, kept in the system save and edited in the debugger's output
// settings dialog: sixteen ints of which the first nine are switches, 1 = shown. The index of a
// switch is the category a report gives. They are the system save's own ints, so the filter
// survives from run to run.
constexpr int kDebugMsgFilterInts = 16;
extern int32_t (&DebugMsgFilter)[kDebugMsgFilterInts];

enum DebugMsgCategory : int {
  kDebugMsgNoCategory = -1,
  kDebugMsgSavePoint = 0,
  kDebugMsgChoice = 1,
  kDebugMsgGrpStackInit = 2,
  kDebugMsgCgSeen = 3,
  kDebugMsgAtSpecialCall = 4,   // notes when a cancel or button call starts
  kDebugMsgInSpecialCall = 5,   // notes while a cancel or button call runs
  kDebugMsgShowSuppressed = 6,  // notes the scenario has suppressed are shown anyway
  kDebugMsgFarCall = 7,         // FARCALL and FARRETURN notes
  kDebugMsgErrorsOnly = 8,      // only errors and warnings are shown
};
constexpr int kDebugMsgFilterSwitches = 9;

// Kinds of DebugMsgReport; any other value is a warning as well.
enum DebugMsgKind : int { kDebugMsgNote = 0, kDebugMsgError = 1, kDebugMsgWarning = 2 };

// Start-up: every entry cleared (blocks still held are freed), write position, count and oldest
// index 0, the log file closed and the old-log trimming due again.
void DebugMsgRingInit();

// Shutdown: closes the log file and frees every text of the ring.
void DebugMsgRingFree();

// Stores a message in the ring, replacing the oldest once 256 are held; returns the new write
// position. message and comment may be null. A block that cannot be allocated is reported by the
// memory manager (tags "_DBMLOGM", "_DBMLOGC") and the entry keeps no text.
int DebugMsgAdd(int scene, int line, const char* message, const char* comment);

// Shows a message as the newest row of the debug message window when that window is open.
void DebugMsgShow(int scene, int line, const char* message, const char* comment);

// Appends a message to the log file of the run when logging is on.
void DebugMsgLog(const char* message, const char* comment, int scene, int line);

// The filtered front end: in debug mode, unless the developer's filter or the state of the game
// drops it, the message goes to DebugMsgAdd, DebugMsgShow and DebugMsgLog with the interpreter's
// current scene and line; an error then plays the error beep. kind is a DebugMsgKind, category a
// DebugMsgCategory (a value outside 0 to 8 counts as none).
void DebugMsgReport(const char* message, const char* comment, int kind, int category);

// "Seen%04d(%05d)" of scene and line; "" for scene -1.
constexpr int kDebugMsgHeadSize = 32;
void DebugMsgFormatHead(char (&out)[kDebugMsgHeadSize], int scene, int line);

// The log record of a message with CR LF line ends: the head (unless scene is -1), the message
// and the comment when given (present and not empty), each on its line, then an empty line.
// Texts that do not fit are cut on a character boundary; the line ends always stay. Returns the
// record's length, 0 (and "") when there is nothing to record.
constexpr int kDebugMsgRecordSize = 2048;
int DebugMsgFormatRecord(char (&record)[kDebugMsgRecordSize], const char* message,
                         const char* comment, int scene, int line);

// What the log asks of the engine above it. Every member has a neutral answer until start-up
// installs the engine's own (InstallEngineHooks of the shell); a test may replace one.
struct DebugMsgHooks {
  // The interpreter's current scene and line, which tag every reported message.
  void (*currentPosition)(int* scene, int* line);
  // The scenario's note suppression, and whether a special call or the interrupt call runs.
  bool (*scenarioSuppressesNotes)();
  bool (*specialCallActive)();
  bool (*interruptCallActive)();
  // How many log files of old runs to keep; 0 or less switches logging off.
  int (*logKeepCount)();
  // The debug message window: whether it is open, and its newest row.
  bool (*messageWindowOpen)();
  void (*messageWindowAddRow)(const char* head, const char* message, const char* comment);
  // The error beep (system sound effect number 3).
  int (*beep)(int number);
};
extern DebugMsgHooks DebugMsgEngine;

// Puts every hook back to its neutral answer.
void ResetDebugMsgHooks();

}  // namespace sf
