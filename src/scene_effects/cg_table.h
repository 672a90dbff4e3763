// The CG table: the game's event pictures by image name, each with its seen flag, an element of
// bank Z (or a bit of its 1-bit view when "#CGTABLE_MOD=" is not 0), so the flags are saved with
// the global variables. The file named by "#CGTABLE_FILENAME=" is read at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

// One CG: the record of a "CGTABLE2" file and of the table in memory. Names are upper-cased on
// load (two-byte characters kept whole); 36-byte records of the older kinds are widened.
constexpr int kCgNameSize = 32;
constexpr int kCgCodeLevels = 5;
struct CgTableEntry {
  char name[kCgNameSize];
  std::int32_t flagNo;
  std::int32_t code[kCgCodeLevels];  // group codes of levels 0..4
  std::int32_t reserved;
};
static_assert(sizeof(CgTableEntry) == 60);
static_assert(offsetof(CgTableEntry, flagNo) == 32 && offsetof(CgTableEntry, code) == 36 &&
              offsetof(CgTableEntry, reserved) == 56);

// The file: a kind text ("CGTABLE2", "CGTABLE" or another), the count at 16, and from byte 32 a
// body scrambled with the file sets' table: an LZSS block of 60-byte records, of 36-byte records
// (name, flag number), or a PACK block of 36-byte records for any other kind.
constexpr int kCgTableKindSize = 16;
constexpr int kCgTableCountAt = 16;
constexpr int kCgTableBodyAt = 32;
constexpr int kCgTableOldRecordSize = 36;

// Start-up: the configured table read (a missing file outside debug mode raises the file-error
// box) and decoded; its release.
void CgTableLoad();
void CgTableFree();
// Decodes a whole file held in memory (unscrambled in place); 1 when the table was taken. A
// count that the unpacked body cannot hold leaves the table empty.
int CgTableDecode(int length, std::uint8_t* fileBytes);
int CgTableCount();
const CgTableEntry* CgTableEntryAt(int index);

// The entry index of the upper-cased name, or of the first owner of a flag number; -1 none.
int CgTableFindByName(const char* name);
int CgTableFindByFlagNo(int flagNo);
// The number of entries whose flag reads as not 0; every entry's flag written.
int CgTableCountSeen();
void CgTableSetAllFlags(int value);
// Marks the CG of that name (1: seen); 1 when written. In debug mode a mark is noted in the
// CG-seen category. Nothing when the name is not in the table.
int CgTableSetFlagByName(int value, const char* name);
int CgTableSetFlagByIndex(int index, int value);
int CgTableSetFlagByFlagNo(int flagNo, int value);
// 1 and the flag when the entry exists and its flag reads.
int CgTableGetFlagByName(const char* name, int* value);
int CgTableGetFlagByIndex(int index, int* value);
int CgTableGetFlagByFlagNo(int flagNo, int* value);
// The debug-mode error of a flag number outside the bank, with the name given, or the first
// owner's, or "UnKnownName".
void CgTableReportBadFlag(int flagNo, const char* name);

// Whether image loads asked to mark CGs do so: set by the CG-table commands, turned on by the
// reset of the game state.
extern int CgAutoMarkSwitch;

}  // namespace sf
