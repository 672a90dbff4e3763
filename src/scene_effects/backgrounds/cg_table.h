// The CG table: the game's event pictures by image name, each with its seen flag, an element of
// bank Z (or a bit of its 1-bit view when "#CGTABLE_MOD=" is not 0), so the flags are saved with
// the global variables. The file named by "#CGTABLE_FILENAME=" is read at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"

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

// One per entry in the sorted list: sorted by code[0..4], then by entry index. group[d] is the
// entry's group index at depth d (its position among its siblings), -1 until the tree is built.
struct CgTableSortRecord {
  std::int32_t index;
  std::int32_t code[kCgCodeLevels];
  std::int32_t group[kCgCodeLevels];
};

// A group of the gallery tree: its sub-groups in code order and the first of its entries in sort
// order. The root is the whole table; at depth 4 every entry is a group of its own, without
// children.
struct CgTableGroupNode {
  int childCount;
  MemBlock children;  // CgTableGroupNode[childCount]
  int firstEntry;
};

// A group path: five group indices by level, the first -1 ending it (an empty path selects the
// root).
using CgTablePath = std::int32_t[kCgCodeLevels];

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
// The first entry of the group a path selects; -1 none.
int CgTableFindByCode(const CgTablePath path);
int CgTableSetFlagByCode(const CgTablePath path, int value);
int CgTableGetFlagByCode(const CgTablePath path, int* value);
// 1 and the entry's name (at most 31 bytes and the NUL) when it exists.
int CgTableGetNameByIndex(int index, char (&out)[kCgNameSize]);
int CgTableGetNameByFlagNo(int flagNo, char (&out)[kCgNameSize]);
int CgTableGetNameByCode(const CgTablePath path, char (&out)[kCgNameSize]);
int CgTableGetFlagNoByIndex(int index, int* value);
int CgTableGetFlagNoByCode(const CgTablePath path, int* value);
// 1 and code[level] of the entry; a level outside 0..4 gives 0.
int CgTableGetCodeByIndex(int level, int index, int* value);
// 1 and the entry's five codes.
int CgTableGetCodesByName(const char* name, int (&codes)[kCgCodeLevels]);
int CgTableGetCodesByIndex(int index, int (&codes)[kCgCodeLevels]);
int CgTableGetCodesByFlagNo(int flagNo, int (&codes)[kCgCodeLevels]);
int CgTableGetCodesByCode(const CgTablePath path, int (&codes)[kCgCodeLevels]);
// The sub-groups of the selected group; 0 when none or not found.
int CgTableGroupCount(const CgTablePath path);
// Seen entries and flag writes under the selected group: a group with at most one sub-group
// stands for its first entry. 0 when the group has no sub-groups; the setter gives 1 only when
// every write succeeded.
int CgTableGroupCountSeen(const CgTablePath path);
int CgTableGroupSetFlags(const CgTablePath path, int value);
// The sorted list, for the gallery's debug view and tests; null when no table is loaded.
const CgTableSortRecord* CgTableSortList();

// The debug-mode error of a flag number outside the bank, with the name given, or the first
// owner's, or "UnKnownName".
void CgTableReportBadFlag(int flagNo, const char* name);

// Whether image loads asked to mark CGs do so: set by the CG-table commands, turned on by the
// reset of the game state.
extern int CgAutoMarkSwitch;

}  // namespace sf
