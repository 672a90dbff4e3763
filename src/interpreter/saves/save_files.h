// Save files and the save-header cache, and the safety write through which every file of the
// save family (game saves, "read.sav", the global save and the system save) reaches the disk.
//
// A game save "save%03d.sav" (slots 0 to 256) is a SaveHeader, the thumbnail packed with the
// pixel LZSS coder at the thumbnail offset when there is one, and the save-point image packed
// with the byte LZSS coder at the body offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"

namespace sf {

constexpr int kSaveSlotCount = 257;  // slots 0 to 256
constexpr int kSaveHeaderSize = 2024;
constexpr int kSaveFileVersion = 10002;
constexpr int kSaveBodyRawSize = static_cast<int>(sizeof(SaveStateBlock));
constexpr int kSaveTitleSize = 257;
constexpr int kSaveUserValueCount = 32;

struct SaveHeader {
  int32_t headerSize;  // kSaveHeaderSize
  int32_t version;     // accepted when % 100 is 2
  platform::LocalTime time;
  int32_t copyCounter;  // 0 when saved, +1 with each copy to another slot
  char gameId[128];     // "#CAPTION=" of the game that wrote it
  char subtitle[128];
  char titles[3][kSaveTitleSize];
  uint8_t padding1055;
  SavePointInfo savePointInfo;
  int32_t userValues[kSaveUserValueCount];
  int32_t thumbnailOffset;
  int32_t thumbnailWidth;
  int32_t thumbnailHeight;
  int32_t thumbnailRawSize;     // width * height * 4
  int32_t thumbnailPackedSize;  // 0 without a thumbnail
  int32_t bodyOffset;           // kSaveHeaderSize + thumbnailPackedSize
  int32_t bodyRawSize;          // kSaveBodyRawSize
  int32_t bodyPackedSize;
};
static_assert(offsetof(SaveHeader, time) == 8);
static_assert(offsetof(SaveHeader, copyCounter) == 24);
static_assert(offsetof(SaveHeader, gameId) == 28);
static_assert(offsetof(SaveHeader, subtitle) == 156);
static_assert(offsetof(SaveHeader, titles) == 284);
static_assert(offsetof(SaveHeader, savePointInfo) == 1056);
static_assert(offsetof(SaveHeader, userValues) == 1864);
static_assert(offsetof(SaveHeader, thumbnailOffset) == 1992);
static_assert(offsetof(SaveHeader, bodyOffset) == 2012);
static_assert(offsetof(SaveHeader, bodyPackedSize) == 2020);
static_assert(sizeof(SaveHeader) == kSaveHeaderSize);

// Saving allowed: 0 until the last step of the start-up initialisation. No save file of any
// kind is written while it is 0 (nor are read flags or the global save read).
extern int SaveEnabledFlag;

// Whether the game loaded last came from a choice's restore point (the value the load handed on;
// -1 after the call that follows a load returns).
extern int LoadCameFromChoice;

// Writes data over save folder \ name so that a crash or a full disk at any moment leaves either
// the old file or the complete new one. The bytes go to "<base>_tmp.<ext>", reach the disk and
// are read back and compared; only then is the temporary file renamed over the target and the
// folder flushed. On failure the target is untouched and false is returned.
bool SafetySaveFile(const char* name, const void* data, int size);
// SafetySaveFile, and once more after 500 ms when the first write fails.
bool SafetySaveFileRetry(const char* name, const void* data, int size);
// Tests reach the read-back check through this: called with the temporary file's path after it
// was written and before it is read back. Null removes it.
using SafetySaveWrittenHook = void (*)(const char* tmpPath);
void SetSafetySaveWrittenHook(SafetySaveWrittenHook hook);

// The save-file builder: the bytes of one file, appended part by part before the safety write.
struct SaveFileBuilder {
  MemBlock block;  // tag "vyk_save_stack"
  int used = 0;
  int capacity = 0;
};
extern SaveFileBuilder SaveBuilder;
// Appends size bytes, growing the block by the size and 1 MB at a time; null data or size <= 0
// appends nothing. False when the block cannot grow (nothing is appended then).
bool AppendSaveBytes(const void* data, int size);
// Frees the builder's block; the next append starts a new file.
void FreeSaveBytes();

// The headers of the slots, read once per run; an entry is loaded when its header was read and
// accepted or written by this run.
struct SaveHeaderCacheEntry {
  SaveHeader header;
  int loaded;
};
extern SaveHeaderCacheEntry SaveHeaderCache[kSaveSlotCount];
// Empties the 257 entries of the save-header cache.
void ClearSaveHeaderCache();

// A game-save slot: 0 to 256.
bool IsSaveSlot(int slot);

// "save%03d.sav" of a slot (or of 999, the global save) into name (16 bytes).
void SaveFileName(char (&name)[16], int slot);

// The accepted header of a slot, from the cache or read from its file; null for a slot outside
// 0 to 256, a missing or short file, or a header of another format or game.
const SaveHeader* GetSaveHeader(int slot);
// 0 when the header is not acceptable, 1 good, 2 damaged. fileSize 0 checks the header alone;
// otherwise file holds fileSize bytes, and the packed body must lie inside it and reach its end.
int CheckSaveHeader(int fileSize, const void* file);

// Saves the save-point image into a slot with its header and thumbnail, then the system save,
// "read.sav" and the global save. 1 saved; 0 when declined, without a save point, or when the
// file could not be written (the slot then keeps its previous file and cached header).
int SaveToSlot(int slot, bool playSound, bool confirm);
// Unpacks the saved image of a slot into dst (kSaveBodyRawSize bytes); false for a missing,
// refused or damaged file (dst untouched).
bool LoadSaveBody(void* dst, int slot);
// Reads a slot's file whole: 0 missing or not acceptable, 2 damaged, 1 good. With a dst, a good
// file's body is unpacked into it (kSaveBodyRawSize bytes); a body that does not unpack counts as
// damaged.
int ReadSaveSlotImage(int slot, void* dst);
// The player's answer when the save (or load) confirmation is due: the option is on, confirm is
// asked and the slot holds an accepted save. True when no confirmation is due.
bool ConfirmSaveOrLoad(int slot, bool confirm, bool load);
// The slot's thumbnail pixels in a new block tagged "VYK_GET_THUMBNAIL" that the caller frees;
// every output is optional. False without a thumbnail or when it cannot be read.
bool LoadSaveThumbnail(int slot, int* width, int* height, MemBlock* pixels,
                       platform::LocalTime* time);

// Header edits rewrite the header through the safety write and keep the file's times; nothing is
// written when the value stays the same. False when the slot has no header.
bool SetSaveTitle1(int slot, const char* text);
bool SetSaveTitle2(int slot, const char* text);
bool SetSaveTitle3(int slot, const char* text);
bool GetSaveUserValues(int* dst, int count, int slot);
// A null source sets zeros.
bool SetSaveUserValues(const int* src, int count, int slot);

void DeleteSaveSlot(int slot);
// The source is read whole before the target is replaced; the copy's counter is one higher.
void CopySaveSlot(int from, int to);
void SwapSaveSlots(int a, int b);

// 1 when the candidate is newer: the first differing field of the times from the year to the
// milliseconds decides (not the day of the week); equal times favour the smaller copy counter.
int CompareSaveTime(const platform::LocalTime& bestTime, int bestCounter,
                    const platform::LocalTime& candidateTime, int candidateCounter);
// The slot of the newest save among the ordinary slots (and the quick-save slot), -1 for none.
int FindNewestSaveSlot(bool withQuickSlot);
// Writes count slot numbers, newest first and -1 after the last save, into bank[index...],
// stopping at the bank's end; returns how many saves were listed.
int ListSaveSlotsByTime(int bank, int index, int count, bool withQuickSlot);

}  // namespace sf
