// The database tables of the scenario: up to 8 grids of integers and texts, named by the
// configuration's "#DATABASE_FILENAME" keys, read once at start-up from the DAT folder or its
// archive, and looked up by the scenario's own row and column numbers (module 1:11).
//
// A file is one word, then an LZSS block of the table image, scrambled with the engine's keys
// (base/scramble_tables.h). The image: word 1 rows, word 2 columns, then the byte offsets of the
// row numbers (rows ints), the column definitions (columns pairs {number, type 'V' or 'S'}), the
// cells (rows x columns ints, row after row: the value, or the text's offset in the string area)
// and the string area (NUL-terminated Shift-JIS texts).
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"

namespace sf {

constexpr int kDatabaseCount = 8;
constexpr int32_t kDatabaseIntColumn = 'V';
constexpr int32_t kDatabaseStrColumn = 'S';

// One table; a record whose block holds no data is not loaded. The pointers lie inside the
// block, checked when it was set up.
struct DatabaseRecord {
  int32_t rows = 0;
  int32_t columns = 0;
  MemBlock block;
  int32_t size = 0;  // bytes of the image
  const uint8_t* rowIds = nullptr;
  const uint8_t* columnDefs = nullptr;
  const uint8_t* cells = nullptr;
  const char* strings = nullptr;
};
extern DatabaseRecord DatabaseTable[kDatabaseCount];

// Zeroes the records (their blocks must be freed first).
void ClearDatabases();
// Frees the images, then loads every configured file and sets the tables up. A missing file is
// shown in the file-error box outside debug mode; a damaged one is left unloaded with a note.
void LoadDatabases();
// Frees the eight images.
void FreeDatabases();

// Unscrambles (in place) and expands a database file into out (an empty block, tag of the final
// image); returns 1, or 0 when nothing came out or the packed block ends early. Only whole 64-byte
// rows of the image are carried: the bytes after the last one stay 0. `size` receives the image's
// size.
int ExpandDatabase(std::span<uint8_t> file, MemBlock& out, int32_t* size);

// Fills rows, columns and the pointers of every loaded record from its image; a record whose
// offsets, sizes or texts do not lie inside its image is freed (a note in debug mode).
void SetUpDatabaseTables();

// The queries. db is clamped to 0..7; a table that is not loaded answers "not found". Row and
// column numbers are looked up, the first match winning.
int32_t GetDatabaseInt(int db, int row, int column);      // 0 unless an integer cell
const char* GetDatabaseStr(int db, int row, int column);  // null unless a text cell
int HasDatabaseRow(int db, int row);
int GetDatabaseColumnType(int db, int column);                // 1 integer, 2 text, 0 missing
int FindDatabaseRowByInt(int db, int column, int32_t value);  // the row number or -1
int FindDatabaseRowByStr(int db, int column, const char* text, int ignoreCase);

}  // namespace sf
