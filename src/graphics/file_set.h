// File sets: one image name in the scenario standing for several files, of which the set's
// selector (an integer variable or a player setting) picks one at run time. The table of all sets
// is one file named by "#FILESET_FILENAME=", loaded once at start-up.
//
// File (little-endian): "FILESET" and a 0 byte, the record count (i32) at 20, and from 36 the
// body, scrambled with FileSetTable and then an LZSS byte block. Unpacked: the 100-byte records
// (load type at 4, name at 32, selector bank at 64 and index at 68, file count at 92, offset of
// the file table at 96), then the tables, file entries and names, all by offsets from the start
// of the unpacked block; a file entry's first i32 is its name's offset from the entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

constexpr int kFileSetRecordBytes = 100;
constexpr int kFileSetNameBytes = 32;
constexpr int kFileSetBodyAt = 36;
constexpr int kFileSetCountAt = 20;

// Load types of a set.
enum FileSetLoadType : int { kFileSetObject = 0, kFileSetBackground = 1 };

// 2 when no file is configured, 1 when it exists in the DAT folder or archive, else 0 with its
// name copied to nameOut (kPathSize bytes) when given.
int FileSetCheckFile(char* nameOut);

// Frees the sets held and loads the configured file; a missing one shows the file-error box
// outside debug mode.
void FileSetLoad();
void FileSetFree();

// Checks, unscrambles (in place) and expands a file-set file. A file whose text is not
// "FILESET", whose body does not expand, or whose records do not fit their block gives no sets.
void FileSetParse(int size, uint8_t* data);

// The number of the set of that name (extension cut, letters upper-cased) for the load type, or
// -1; a set of the name registered for the other type is reported in debug mode.
int FileSetFind(const char* name, int loadType);

// 1 with the index of the file the set's selector picks now; 0 when there is none.
int FileSetSelectIndex(int set, int* index);

// 1 with the picked file's name copied into name (capacity bytes); 0 when none is picked.
int FileSetGetFileName(int set, char* name, int capacity);

// A loaded set as the debugger lists it: its load type, the definition mode its list shows as a
// letter, its name, selector (a bank 0 to 25 and an index, or -1 and -2 for the player's general
// settings 1 and 2) and file count.
struct FileSetInfo {
  int loadType = 0;
  int definitionMode = 0;
  const char* name = nullptr;
  int selectorBank = 0;
  int selectorIndex = 0;
  int fileCount = 0;
};
int FileSetCount();
// False, and out untouched, for a set number outside the table.
bool FileSetDescribe(int set, FileSetInfo* out);
// File i of the set; null when its entry or name lies outside the loaded block.
const char* FileSetFileName(int set, int i);

// What file sets ask of the layers above graphics; start-up installs the engine's answers.
struct FileSetHooks {
  // The value of the live integer variable of bank 0 to 25 (A to Z); false when the index lies
  // outside the bank.
  bool (*readIntVar)(int bank, int index, int* value);
  // The player's general setting 1 or 2.
  int (*generalSetting)(int which);
};
extern FileSetHooks FileSetEngine;
void ResetFileSetHooks();

}  // namespace sf
