// P_A_C_K archives: the data files of a kind packed into one file with a sorted index. Up to 32
// archives stay open in slots with their index in memory; loaders take a data file from its loose
// file when there is one and from the kind's archive otherwise.
//
// Archive file (little-endian): the index length L, the index, then the file data. The index is
// 12 bytes (the entry count at byte 4) followed by count PackEntry records sorted by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/folders.h"
#include "base/memory.h"

namespace sf {

struct PackEntry {
  char name[40];    // upper-case ASCII letters, terminated unless it fills all 40 bytes
  uint32_t size;    // bytes of data
  uint32_t offset;  // in the file: the data starts at offset + L; absolute once opened
  uint8_t unused[12];
};
static_assert(sizeof(PackEntry) == 60);
static_assert(offsetof(PackEntry, size) == 40);
static_assert(offsetof(PackEntry, offset) == 44);
static_assert(offsetof(PackEntry, unused) == 48);

constexpr int kPackSlots = 32;
constexpr int kPackIndexHeaderBytes = 12;
constexpr int kPackIndexCountAt = 4;

// One archive slot: the index as read from the file (tag "P_A_C_K"), its entry count, and the
// archive's file name as given to PackOpen. A slot without an index finds nothing.
struct PackSlotRecord {
  MemBlock index;
  int count = 0;
  char name[kPathSize] = {};
};
extern PackSlotRecord PackSlot[kPackSlots];

// The pack slot of each FOLDNAME kind (the order of FoldNameKindSlot), and last the slot the scene
// pack is looked for in as an archive entry; -1 for none. Start-up sets entry n to n; every loader
// passes its kind's entry.
constexpr int kScenePackKind = kFoldNameKinds;
extern int KindPackSlot[kFoldNameKinds + 1];

// Opens the archive of that name in base folder 0 into the slot, replacing what the slot held.
// The slot keeps the name even when the file is missing or its index is refused (corrupt: an
// entry count or an entry that does not fit the index or the file); it then finds nothing. A null
// name leaves the slot empty; slots outside 0-31 are ignored.
void PackOpen(int slot, const char* archiveName);

// Frees every slot's index and clears its name.
void PackCloseAll();

// The entry of the name, compared with ASCII letters upper-cased, or null (also for a slot outside
// 0-31 or one without entries). When found and archiveName is not null, it receives the slot's
// archive name (kPathSize bytes).
const PackEntry* PackFindEntry(const char* name, char* archiveName, int slot);

// 1 when the slot holds the name; 0 for slot -1 or when not found.
int PackEntryExists(const char* name, int slot);

// 1 when the name in the kind folder of the base folder is a file (not a folder); else 2 when the
// pack slot (not -1) holds the name; else 0.
int FileOrPackEntryExists(const char* name, int baseSlot, int kindSlot, int packSlot);

// Finds the name and gives what a streaming player needs to open its range itself: the archive's
// path ("%s\%s" of the base folder and the archive name, the bare archive name for base -1;
// kPathSize bytes), the entry's size and its absolute data offset. Out-arguments may be null.
// 1 when found; 0 for slot -1 or when not found.
int PackLocateEntry(const char* name, int slot, int baseSlot, char* path, int* size,
                    uint32_t* offset);

// Loads a whole data file into block, the name serving as the memory tag: the loose file in kind
// folder of base folder 5 when it can be opened (an empty one gives 0 without consulting the
// archive), else the archive entry. Entry data is read from the archive file whose index was read.
// When block already holds memory, blockSize is its capacity and no more is read. Returns the bytes
// read; 0 when neither could be read.
int LoadFileOrPackEntry(const char* name, MemBlock& block, int kindSlot, int packSlot,
                        int blockSize = 0);

// The same for the first n bytes (file headers); an entry shorter than n gives all of it, and n of
// 0 or less reads the whole file or entry.
int LoadFileOrPackEntryHead(const char* name, MemBlock& block, int kindSlot, int packSlot, int n,
                            int blockSize = 0);

}  // namespace sf
