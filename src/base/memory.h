// The tagged memory manager: every heap block of the engine lives in a caller-owned MemBlock and
// carries a tag naming its use. While tracking is on, the manager counts blocks and their total,
// warns once past the warning size, latches the first error for the frame driver to show, and
// lists the blocks still held at exit.
#pragma once

#include <atomic>
#include <cstdint>

namespace sf {

// Opaque identity of a block; 0 marks an empty slot.
using MemHandle = std::uintptr_t;

// A block held by its caller: the handle (must be 0 before MemAlloc) and the data pointer.
struct MemBlock {
  MemHandle handle = 0;
  void* data = nullptr;

  template <typename T>
  T* As() const {
    return static_cast<T*>(data);
  }
};

// Tracked blocks. Allocation failure leaves the handle 0 and latches an error; nothing throws.

// Allocates a zero-filled block of size bytes (three attempts). A slot that still holds a block
// is reported as a double allocation and that block is left as it is (listed at exit).
void MemAlloc(MemBlock& block, int size, const char* tag);

// Frees the block and clears both slots. A block the table does not hold is reported and kept,
// with both slots unchanged.
void MemFree(MemBlock& block);

// Resizes the block; bytes beyond the old size are not zero-filled. On failure the block, its
// handle and its pointer stay as they were, the error is latched and false is returned.
bool MemRealloc(MemBlock& block, int newSize);

// Enters a block made by MemAllocUntracked so that MemFree can later free it.
void MemRegister(MemHandle handle, int size, const char* tag);

// Copies the tag of a tracked block into out (capacity bytes, always terminated); "" when
// tracking is off or the block is unknown or untagged.
void MemGetTag(MemHandle handle, char* out, int capacity);

// Retags a tracked block as an image bank whose block was exchanged with another bank's.
void MemRenameToSerialPdtSwap(MemHandle handle);

// Untracked blocks (glyph cache, debug message ring, save history): one zero-filled attempt,
// nothing entered in the table.
void MemAllocUntracked(MemBlock& block, int size, const char* tag);
// Frees and clears both slots; does nothing at all when the handle is 0.
void MemFreeUntracked(MemBlock& block);

constexpr int64_t kMemBaseTotal = 12 * 1024 * 1024;
constexpr int64_t kMemDefaultWarningSize = 64 * 1024 * 1024;

// Figures of the tracking table, read as one consistent copy.
struct MemStats {
  int64_t currentTotal = kMemBaseTotal;  // the fixed base plus the sizes of all live blocks
  int liveCount = 0;
  int peakCount = 0;
  int64_t peakTotal = 0;
  int64_t warningSize = kMemDefaultWarningSize;
  int warningState = 0;  // 0 not passed, 1 passed and not yet shown, 2 shown
};

MemStats MemReadStats();

// Tracking switch: on from process start-up, then set to debug mode by the start-up system
// initialisation, and not changed again. Entries made while it was on stay in the table. Atomic
// because the sound threads already run when it is set.
extern std::atomic<int> MemTracking;

// Process start-up: empty table, cleared figures and latch, 64 MB warning size, tracking on.
void MemStartUp();

// Set from "#DEBUG_MEMORY_WARNING_SIZE=" (bytes) at start-up.
void MemSetWarningSize(int64_t bytes);

// Frame driver: returns 1 once when the warning size was passed (the state becomes "shown").
int MemTakeWarning();

// Frame driver: when an error is latched, copies its text and caption, clears the latch and
// returns 1; else 0. The next error can then be latched.
constexpr int kMemErrorTextSize = 1024;
constexpr int kMemErrorCaptionSize = 256;
int MemTakeError(char (&text)[kMemErrorTextSize], char (&caption)[kMemErrorCaptionSize]);

// Shutdown: one message box per block still held (with tracking on), then releases the table.
// Nothing of the manager may be used after it except MemStartUp.
void MemReportLeaks();

// Makes the next count raw allocations and resizes fail, so that tests reach the failure paths.
void MemInjectFailures(int count);

}  // namespace sf
