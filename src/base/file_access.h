// Files named by a base folder slot, a kind folder slot and a name (BuildPath): tests and times,
// whole-file and range reads into memory blocks, writes, the save folder's file operations and
// the list of debug log files. Names are Shift-JIS; the file system is reached through the
// platform layer, which finds game file names without regard to letter case. Slot -1 means no
// slot; with both slots -1 the name is the whole path.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "base/memory.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace sf {

// 0 nothing there (or a null name), 1 a file, 2 a folder.
int FileExists(const char* name, int baseSlot, int kindSlot);

// Fills the three times of a file (each out-argument may be null) and returns 1. When the file
// cannot be opened the non-null out-arguments are zeroed and 0 is returned; a null name returns
// 0 and touches nothing.
int GetFileTimes(const char* name, int baseSlot, int kindSlot, platform::FileTime* creation,
                 platform::FileTime* lastAccess, platform::FileTime* lastWrite);

// The last-write time in local time; returns what GetFileTimes returns.
int GetFileLocalTime(const char* name, int baseSlot, int kindSlot, platform::LocalTime* time);

// Size of base 5 \ kind WAV \ name; 0 when it cannot be opened or the name is null.
int64_t WavFileSize(const char* name);

// Reads yield the processor after every 2 MB or 50 reads; all threads share the counters, whose
// exact values only decide when to yield.
constexpr int kFileReadPiece = 2 * 1024 * 1024;
constexpr int kFileReadsPerYield = 50;
struct FileReadYieldCounters {
  std::atomic<int> bytes{0};  // read since the last yield
  std::atomic<int> reads{0};  // reads since the last yield
};
extern FileReadYieldCounters FileReadYield;

// Replaces the yield (by default a zero sleep) so that tests can count yields; null restores it.
using FileYieldFunction = void (*)();
void SetFileReadYieldFunction(FileYieldFunction yield);

// The read routines return the bytes read, 0 for a null name, and -1 when the file cannot be
// opened. When block is empty they allocate the size read plus 15 zero bytes under tag (so a
// text read is terminated); when the read yields nothing, no block is kept. When block already
// holds memory, blockSize gives its capacity and no more than that is read into it.

// The whole file. An empty file gives 0 and no block.
int ReadWholeFile(const char* name, MemBlock& block, int baseSlot, int kindSlot, const char* tag,
                  int blockSize = 0);

// size bytes from offset; size -1 takes the file's whole size (the block is then that size plus
// 15 and the read stops at the end of the file). size 0 gives 0 and no block.
int ReadFileRange(const char* name, MemBlock& block, int64_t offset, int size, int baseSlot,
                  int kindSlot, const char* tag, int blockSize = 0);

// The same from a file the caller keeps open; a null or closed file gives -1.
int ReadFromHandle(platform::File* file, int size, MemBlock& block, const char* tag, int64_t offset,
                   int blockSize = 0);

// Opens a file by its whole path for reading; the result is not open for a null path or a
// missing file.
platform::File OpenFileRead(const char* path);

// Creates or empties the file and writes size bytes (nothing with null data or size 0). 1 on
// success; 0 for a null name or when the file cannot be created or written in full.
int WriteWholeFile(const char* name, int baseSlot, int kindSlot, const void* data, int size);

// Bytes of the header at the start of a save file.
constexpr int kSaveHeaderBytes = 2024;

// Opens or creates save folder \ name and writes kSaveHeaderBytes of header at its start,
// leaving the rest of the file as it was (a null header writes nothing). 1 on success; 0 when
// the file cannot be opened or the write fails.
int SaveFolderWriteHeader(const char* name, const void* header);

// The debug message log file, kept open by the debug log: opened or created for appending.
bool OpenDebugLogFile(platform::File& file, const char* path);
// Appends text without its terminator; nothing for a null or empty text or a closed file.
void AppendToDebugLogFile(platform::File& file, const char* text);

// Save folder operations (base 4 \ kind SAVEDATA).

// Renames from to to when from exists and to does not: 1 when the rename succeeds, else 0.
int SaveFolderMoveFile(const char* from, const char* to);

// Exchanges two files; names that differ only in letter case are refused (0). Neither present:
// 1. One present: it moves to the other name. Both: in one step of the file system where it can
// exchange names, else through "<first>_swap"; a failed rename puts back what was moved, so
// both files stay as they were, and gives 0.
int SaveFolderSwapFiles(const char* first, const char* second);
// At start-up: a "<name>_swap" left by a swap that was cut off after its first rename goes back
// to its name when that name is missing. Returns how many were put back.
int RepairSaveFolderSwaps(const char* folder);

// Sets the times of an existing file (creation cannot be set on this system and is ignored).
// 1 on success, 0 for a null name or a missing file.
int SaveFolderSetFileTimes(const char* name, const platform::FileTime* creation,
                           const platform::FileTime* lastAccess,
                           const platform::FileTime* lastWrite);

// The renames of the save folder go through this (platform::MovePath unless a test injects a
// failing one); null restores it.
using FileMoveFunction = bool (*)(std::string_view from, std::string_view to);
void SetSaveFolderMoveFunction(FileMoveFunction move);
// The one-step exchange of the swap (platform::ExchangeFiles unless a test injects one); null
// restores it.
void SetSaveFolderExchangeFunction(FileMoveFunction exchange);

// 1 when the file was deleted; nothing for a null name.
int DeleteFileInSlots(const char* name, int baseSlot, int kindSlot);

// Clears the read-only mark of the file: 1 when it carried one, else 0 (also for a null name).
int ClearReadOnly(const char* name, int baseSlot, int kindSlot);

// Clears the read-only mark of every "*.sav" file (not folder) in the folder; returns how many
// carried one.
int ClearReadOnlyInFolder(const char* folder);

// One name of a FileList: its size with the terminator, and three copies in the list's name
// text: as found, ASCII letters lowered, and raised (two-byte characters untouched).
struct FileListItem {
  int size;
  char* name;
  char* lower;
  char* upper;
};

// The caller owns both blocks and frees them with MemFree.
struct FileList {
  MemBlock items;  // count FileListItem records, tag "FILELIST"
  int count = 0;
  MemBlock names;  // tag "FILELIST_NAMEBUF"
};

// Lists the files "DB????_??????.txt" in the folder, sorted by the lowered name; returns the
// count. Blocks the list held before are freed first; with no file both stay empty.
int FileListDebugLogs(FileList& list, const char* folder);

}  // namespace sf
