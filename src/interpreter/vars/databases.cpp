/*
 * Decodes the database files named in the configuration and answers lookups by table, row number
 * and column number. LoadDatabases frees the old tables, has ExpandDatabase unscramble and unpack
 * each file into its record, then calls SetUpDatabaseTables, which checks the images and points
 * the record fields into them. The lookups share DatabaseTable and rely on those checks instead of
 * repeating them. A table that does not pass is reset to an empty record, for which lookups give
 * their not-found answer.
 */
#include "interpreter/vars/databases.h"

#include <algorithm>
#include <cstring>

#include "base/byte_ops.h"
#include "base/dat_files.h"
#include "base/debug_log.h"
#include "base/format.h"
#include "base/lzss.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"

namespace sf {

DatabaseRecord DatabaseTable[kDatabaseCount];

namespace {

// "データベースのファイルが見つかりません。\n<Gameexe.ini>\n#DATABASE_FILENAME="%s""
constexpr char kDatabaseMissing[] =
    "\x83\x66\x81\x5b\x83\x5e\x83\x78\x81\x5b\x83\x58\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b"
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\n<Gameexe.ini>\n"
    "#DATABASE_FILENAME=\"%s\"";
constexpr char kDatabaseDamaged[] = "#DATABASE_FILENAME.%03d: the table does not fit its file";

constexpr int kRowBytes = 64;
constexpr int kRowUnits = kRowBytes / 4;
static_assert(kRowUnits == kDatabaseTileWidth);
constexpr int kHeaderBytes = 28;

// The unit masks of the tile pattern: all ones where a unit belongs to the first half.
struct TileMasks {
  uint32_t rows[kDatabaseTileHeight][kRowUnits];
};
TileMasks MakeTileMasks() {
  TileMasks masks;
  for (int y = 0; y < kDatabaseTileHeight; ++y) {
    for (int x = 0; x < kRowUnits; ++x) {
      masks.rows[y][x] = DatabaseTilePattern[y * kDatabaseTileWidth + x] != 0 ? 0xFFFFFFFFu : 0;
    }
  }
  return masks;
}
const TileMasks kTileMasks = MakeTileMasks();

// The split of the first `rows` whole rows by the pattern: each unit into its half, XORed there
// with that half's key. The units a half does not take are never read back, so they are left as
// they are. The choice is a mask, not a branch: the pattern follows no order a branch could learn.
void SplitByTile(const uint32_t* image, uint32_t* first, uint32_t* second, int rows) {
  for (int y = 0; y < rows; ++y) {
    // The pattern repeats down the image every kDatabaseTileHeight rows; MergeByTile must pick its
    // mask the same way to find each unit in the right half.
    const uint32_t* mask = kTileMasks.rows[y % kDatabaseTileHeight];
    const size_t at = static_cast<size_t>(y) * kRowUnits;
    for (int x = 0; x < kRowUnits; ++x) {
      // Where the mask is all ones, first gets the unit XORed with its key and second gets 0;
      // where it is 0, the roles swap.
      first[at + x] = (image[at + x] ^ kDatabaseFirstHalfKey) & mask[x];
      second[at + x] = (image[at + x] ^ kDatabaseSecondHalfKey) & ~mask[x];
    }
  }
}

// The two halves put back together, each unit from the half that took it.
void MergeByTile(const uint32_t* first, const uint32_t* second, uint32_t* image, int rows) {
  for (int y = 0; y < rows; ++y) {
    const uint32_t* mask = kTileMasks.rows[y % kDatabaseTileHeight];
    const size_t at = static_cast<size_t>(y) * kRowUnits;
    for (int x = 0; x < kRowUnits; ++x) {
      image[at + x] = (first[at + x] & mask[x]) | (second[at + x] & ~mask[x]);
    }
  }
}

const DatabaseRecord* LoadedTable(int db) {
  // An out-of-range number is clamped, not refused: -1 reads table 0, and a number past the end
  // reads the last table.
  const DatabaseRecord& table = DatabaseTable[std::clamp(db, 0, kDatabaseCount - 1)];
  return table.block.data != nullptr ? &table : nullptr;
}

int32_t Word(const uint8_t* base, int64_t index) {
  return static_cast<int32_t>(ReadU32(base + 4 * index));
}

// The position of the row number, -1 when missing.
int FindRowIndex(const DatabaseRecord& t, int row) {
  // The search is linear and the first match wins, so a repeated row number hides the later rows.
  for (int r = 0; r < t.rows; ++r) {
    if (Word(t.rowIds, r) == row) return r;
  }
  return -1;
}

// The position of the column number and its type, -1 when missing.
int FindColumnIndex(const DatabaseRecord& t, int column, int32_t* type) {
  for (int c = 0; c < t.columns; ++c) {
    // Each column definition is two words, the column number and then its type, hence the step of
    // 2.
    if (Word(t.columnDefs, 2 * c) == column) {
      *type = Word(t.columnDefs, 2 * c + 1);
      return c;
    }
  }
  return -1;
}

int32_t Cell(const DatabaseRecord& t, int r, int c) {
  // Cells are stored row by row. The row is widened before multiplying, since the product may pass
  // the int range: 50,000 rows of 50,000 columns would.
  return Word(t.cells, static_cast<int64_t>(r) * t.columns + c);
}

// A text cell holds a byte offset into the string area. SetUpTable checks these offsets just for
// text columns, so the column type must be tested before calling this.
const char* CellText(const DatabaseRecord& t, int r, int c) { return t.strings + Cell(t, r, c); }

// Sets the record's fields when every part of the table lies inside its image and every text of
// a text column starts inside the string area and ends before the image does.
bool SetUpTable(DatabaseRecord& t) {
  const auto* image = t.block.As<const uint8_t>();
  const int64_t size = t.size;
  if (size < kHeaderBytes) return false;
  const int32_t rows = Word(image, 1);
  const int32_t columns = Word(image, 2);
  if (rows < 0 || columns < 0) return false;
  // The offsets are read as unsigned, so a negative word becomes a huge value and fails the size
  // test below.
  const int64_t offsets[4] = {
      static_cast<uint32_t>(Word(image, 3)), static_cast<uint32_t>(Word(image, 4)),
      static_cast<uint32_t>(Word(image, 5)), static_cast<uint32_t>(Word(image, 6))};
  // Element counts and sizes: the cell count fits 62 bits, its byte size is compared by count.
  const int64_t counts[4] = {rows, columns, int64_t{rows} * columns, 0};
  const int64_t elementBytes[4] = {4, 8, 4, 1};
  for (int i = 0; i < 4; ++i) {
    // The offset test comes first so that the subtraction cannot go negative. With 1000 bytes and
    // cells at 200, (1000 - 200) / 4 = 200 cells fit: 10 rows of 20 columns pass, 11 rows do not.
    if (offsets[i] > size || counts[i] > (size - offsets[i]) / elementBytes[i]) return false;
  }
  // The fields are set before the text check because Cell reads through them. They stay set when
  // that check fails, so the caller has to reset the record.
  t.rows = rows;
  t.columns = columns;
  t.rowIds = image + offsets[0];
  t.columnDefs = image + offsets[1];
  t.cells = image + offsets[2];
  t.strings = reinterpret_cast<const char*>(image + offsets[3]);
  const int64_t stringBytes = size - offsets[3];
  for (int c = 0; c < columns; ++c) {
    if (Word(t.columnDefs, 2 * c + 1) != kDatabaseStrColumn) continue;
    for (int r = 0; r < rows; ++r) {
      const int64_t at = Cell(t, r, c);
      if (at < 0 || at >= stringBytes ||
          std::memchr(t.strings + at, '\0', static_cast<size_t>(stringBytes - at)) == nullptr) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Overwrites the records without freeing their blocks, so FreeDatabases has to run first.
void ClearDatabases() {
  for (DatabaseRecord& t : DatabaseTable) t = DatabaseRecord{};
}

// Frees the blocks but leaves the row counts and the pointers into them; ClearDatabases must
// follow before another lookup.
void FreeDatabases() {
  for (DatabaseRecord& t : DatabaseTable) {
    if (t.block.handle != 0) MemFree(t.block);
  }
}

// Returns 1 with the image in out and its length in size, or 0 with size 0. The file buffer is
// unscrambled in place, so its contents cannot be expanded a second time.
int ExpandDatabase(std::span<uint8_t> file, MemBlock& out, int32_t* size) {
  *size = 0;
  if (file.size() < 4) return 0;
  // The first 4 bytes are skipped and whole words are XORed. In an 11-byte file the word at 4
  // changes, while bytes 8 to 10 stay as they are.
  for (size_t at = 4; at + 4 <= file.size(); at += 4) {
    uint32_t word;
    std::memcpy(&word, file.data() + at, 4);
    word ^= kDatabaseFileKey;
    std::memcpy(file.data() + at, &word, 4);
  }
  MemBlock expanded;
  int truncated = 0;
  const int n = DecodeLzssBytesChecked(file.subspan(4), expanded, truncated);
  // A truncated stream is refused even when it produced some bytes, so a partly decoded table
  // never reaches the setup.
  if (n <= 0 || truncated != 0) {
    MemFreeUntracked(expanded);
    return 0;
  }
  const int rows = n / kRowBytes;
  MemBlock firstHalf;
  MemBlock secondHalf;
  MemAlloc(firstHalf, n, "vyk_database_expand temp_map_a");
  MemAlloc(secondHalf, n, "vyk_database_expand temp_map_b");
  MemAlloc(out, n, "vyk_database_expand src_map");
  const bool allocated =
      firstHalf.data != nullptr && secondHalf.data != nullptr && out.data != nullptr;
  if (allocated) {
    // Splitting and merging together XOR each unit with the key of the half the pattern assigns it
    // to. Both calls need the same row count.
    SplitByTile(expanded.As<const uint32_t>(), firstHalf.As<uint32_t>(), secondHalf.As<uint32_t>(),
                rows);
    MergeByTile(firstHalf.As<const uint32_t>(), secondHalf.As<const uint32_t>(), out.As<uint32_t>(),
                rows);
    *size = n;
  } else if (out.handle != 0) {
    MemFree(out);
  }
  MemFreeUntracked(expanded);
  // The handles are tested one by one because either allocation may have failed without the other.
  if (firstHalf.handle != 0) MemFree(firstHalf);
  if (secondHalf.handle != 0) MemFree(secondHalf);
  return allocated ? 1 : 0;
}

void SetUpDatabaseTables() {
  for (int n = 0; n < kDatabaseCount; ++n) {
    DatabaseRecord& t = DatabaseTable[n];
    // Empty slots are skipped, and a table that passes is left in place with its fields set by
    // SetUpTable.
    if (t.block.data == nullptr || SetUpTable(t)) continue;
    MemFree(t.block);
    // The reset also drops the pointers SetUpTable may have set into the block just freed.
    t = DatabaseRecord{};
    char note[96];
    FormatString(note, kDatabaseDamaged, n);
    DebugMsgReport(note, Gameexe.program.databaseFileNames[n], kDebugMsgWarning,
                   kDebugMsgNoCategory);
  }
}

void LoadDatabases() {
  // The order matters: clearing first would lose the handles needed to free the blocks.
  FreeDatabases();
  ClearDatabases();
  for (int n = 0; n < kDatabaseCount; ++n) {
    MemBlock file;
    const int size = DatFileLoad(Gameexe.program.databaseFileNames[n], kDatabaseMissing, file);
    if (size > 0) {
      DatabaseRecord& t = DatabaseTable[n];
      // The result needs no test here, as a failed expansion leaves the size at 0.
      ExpandDatabase({file.As<uint8_t>(), static_cast<size_t>(size)}, t.block, &t.size);
    }
    if (file.handle != 0) MemFree(file);
  }
  SetUpDatabaseTables();
}

// Returns 0 for a missing table, row or column and for a column of another type, so a stored 0
// looks the same; HasDatabaseRow and GetDatabaseColumnType can tell them apart.
int32_t GetDatabaseInt(int db, int row, int column) {
  const DatabaseRecord* t = LoadedTable(db);
  int32_t type = 0;
  const int r = t != nullptr ? FindRowIndex(*t, row) : -1;
  const int c = r >= 0 ? FindColumnIndex(*t, column, &type) : -1;
  return c >= 0 && type == kDatabaseIntColumn ? Cell(*t, r, c) : 0;
}

// The returned text lies inside the table's own block, so it must not be used after FreeDatabases
// or a new LoadDatabases. Null means not found or not a text column.
const char* GetDatabaseStr(int db, int row, int column) {
  const DatabaseRecord* t = LoadedTable(db);
  int32_t type = 0;
  const int r = t != nullptr ? FindRowIndex(*t, row) : -1;
  const int c = r >= 0 ? FindColumnIndex(*t, column, &type) : -1;
  return c >= 0 && type == kDatabaseStrColumn ? CellText(*t, r, c) : nullptr;
}

int HasDatabaseRow(int db, int row) {
  const DatabaseRecord* t = LoadedTable(db);
  return t != nullptr && FindRowIndex(*t, row) >= 0 ? 1 : 0;
}

// Returns 1 for an int column, 2 for a text column, and 0 for a missing column or another type.
int GetDatabaseColumnType(int db, int column) {
  const DatabaseRecord* t = LoadedTable(db);
  int32_t type = 0;
  if (t == nullptr || FindColumnIndex(*t, column, &type) < 0) return 0;
  return type == kDatabaseIntColumn ? 1 : type == kDatabaseStrColumn ? 2 : 0;
}

int FindDatabaseRowByInt(int db, int column, int32_t value) {
  const DatabaseRecord* t = LoadedTable(db);
  int32_t type = 0;
  const int c = t != nullptr ? FindColumnIndex(*t, column, &type) : -1;
  if (c < 0 || type != kDatabaseIntColumn) return -1;
  for (int r = 0; r < t->rows; ++r) {
    // The answer is the row number stored in the table, not the position r, so it can be passed to
    // the other lookups.
    if (Cell(*t, r, c) == value) return Word(t->rowIds, r);
  }
  return -1;
}

int FindDatabaseRowByStr(int db, int column, const char* text, int ignoreCase) {
  const DatabaseRecord* t = LoadedTable(db);
  int32_t type = 0;
  const int c = t != nullptr ? FindColumnIndex(*t, column, &type) : -1;
  if (c < 0 || type != kDatabaseStrColumn || text == nullptr) return -1;
  for (int r = 0; r < t->rows; ++r) {
    // Reading the cell as a string relies on SetUpTable having found a terminator for it inside
    // the image.
    const char* cell = CellText(*t, r, c);
    const int order = ignoreCase != 0 ? StrCompareNoCase(cell, text) : StrCompare(cell, text);
    if (order == 0) return Word(t->rowIds, r);
  }
  return -1;
}

}  // namespace sf
