/*
 * Loads the configured CG list, indexes it, and reads and writes the seen flags that belong to its
 * entries. Decoding fills one shared state in a fixed order: the records and name index first,
 * then the sorted list, then the group tree built over that list. Look-ups by name, flag number or
 * group path end in an entry index, and the index-based functions turn the -1 of a failed search
 * into a 0 result. The flags themselves live in the integer variable bank, so releasing or
 * reloading the table leaves them as they are.
 */
#include "scene_effects/backgrounds/cg_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/dat_files.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/lzss.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

int CgAutoMarkSwitch = 1;

namespace {

constexpr char kCgTableTag[] = "VykCgTable";
constexpr char kSortTag[] = "VykCgTable_sort";
constexpr char kGroupTag[] = "CGTABLE_CODE_GROUPE";
constexpr int kLastLevel = kCgCodeLevels - 1;
constexpr char kKind2[] = "CGTABLE2";
constexpr char kKind1[] = "CGTABLE";
constexpr int kBankZb = kVarBank1BitView + kVarBankZ;

// "The CG table file is missing." with the key it came from.
constexpr char kMissingText[] =
    "\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82"
    "\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\n<Gameexe.ini>\n"
    "#CGTABLE_FILENAME=\"%s\"";

// Names are looked up as they stand in a buffer, without a string made for each look-up.
struct NameHash {
  using is_transparent = void;
  // Look-up by string_view needs both this functor and std::equal_to<> to be transparent. It works
  // because the standard gives equal hashes to a std::string and a string_view of the same text.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A count above 0 means that block holds that many records. It does not promise the sorted list or
// the tree, whose allocations can fail separately.
struct CgTableState {
  MemBlock block;  // count entries
  int count = 0;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName;  // upper-cased -> first
  MemBlock sorted;  // count CgTableSortRecords
  CgTableGroupNode root{};
};
CgTableState Table;

CgTableEntry* Entries() { return Table.block.As<CgTableEntry>(); }
CgTableSortRecord* Sorted() { return Table.sorted.As<CgTableSortRecord>(); }
CgTableGroupNode* Children(const CgTableGroupNode& node) {
  return node.children.As<CgTableGroupNode>();
}

int BankOfFlags() { return Gameexe.program.cgTableMod != 0 ? kBankZb : kVarBankZ; }

// Leaves *value untouched when the read fails, so callers that use the value set it beforehand or
// test the result.
int ReadFlag(int flagNo, int* value) {
  std::int32_t v = 0;
  if (ReadIntVar(LiveLocalVars(), flagNo, BankOfFlags(), &v) == 0) return 0;
  *value = v;
  return 1;
}

int WriteFlag(int flagNo, int value) {
  // The 1-bit view holds just 0 or 1, so a value of 5 is written as 1 there, while the plain bank
  // is given the 5 itself.
  if (Gameexe.program.cgTableMod != 0) value = value != 0 ? 1 : 0;
  return WriteIntVar(LiveLocalVars(), value, flagNo, BankOfFlags()) != 0 ? 1 : 0;
}

// The detail of a flag report: the name and the flag number in the bank's form.
void FormatFlag(char (&out)[96], const char* name, int flagNo) {
  // Flag 12 is shown as Z[00012] in the 1-bit view and as Z[0012] in the plain bank. A long name
  // is cut to the buffer.
  std::snprintf(out, sizeof out, Gameexe.program.cgTableMod != 0 ? "%s : Z[%05d]" : "%s : Z[%04d]",
                name, flagNo);
}

// A null name or a failed copy gives an empty key rather than a partial one, so a cut name cannot
// match some other entry.
void Upper(const char* name, char (&out)[kCgNameSize]) {
  out[0] = '\0';
  if (name != nullptr && !StrCopyUpperWhole(name, out, kCgNameSize)) out[0] = '\0';
}

// Takes the unpacked records: widened from 36 bytes when needed, names cut inside their field
// and upper-cased, and the name index built.
void TakeRecords(const std::uint8_t* records, int count, int recordSize) {
  MemAlloc(Table.block, count * static_cast<int>(sizeof(CgTableEntry)), kCgTableTag);
  // The count stays 0 on this path, which is how CgTableDecode learns that nothing was taken.
  if (Table.block.handle == 0) return;
  Table.count = count;
  for (int i = 0; i < count; ++i) {
    CgTableEntry& e = Entries()[i];
    // A 36-byte record fills just the name and flag number (32 + 4 bytes), so this clearing is
    // what gives its five codes and the reserved field the value 0.
    e = {};
    const std::uint8_t* r = records + static_cast<size_t>(i) * recordSize;
    std::memcpy(&e, r, recordSize == kCgTableOldRecordSize ? kCgTableOldRecordSize : sizeof e);
    // A name in the file may fill all 32 bytes. The end must be set before the case change and the
    // index treat the field as a C string.
    e.name[kCgNameSize - 1] = '\0';
    StrChangeCase(e.name, true);
    // emplace keeps a key that is already there, so of several entries with one name the lowest
    // index is found.
    Table.byName.emplace(e.name, i);
  }
}

// Whether record r starts a new group at depth d: its code there differs from the record
// before's; at the last depth every record is a group of its own.
bool StartsGroup(const CgTableSortRecord* r, int first, int at, int depth) {
  // The test for the first record comes first, so r[at - 1] is not read from outside the range.
  // Codes 1, 1, 2 start groups at the first and third records. At the last depth even equal codes
  // are split, which keeps entries with identical codes separately selectable.
  return at == first || depth == kLastLevel || r[at].code[depth] != r[at - 1].code[depth];
}

// Builds node's sub-groups from the records [first, end), which share their codes above depth.
void CgTableBuildGroup(CgTableGroupNode& node, int first, int end, int depth) {
  CgTableSortRecord* r = Sorted();
  node.firstEntry = r[first].index;
  int groups = 0;
  // Counting beforehand lets the children be allocated as one array of the exact size.
  for (int at = first; at < end; ++at) groups += StartsGroup(r, first, at, depth) ? 1 : 0;
  MemAlloc(node.children, groups * static_cast<int>(sizeof(CgTableGroupNode)), kGroupTag);
  if (node.children.handle == 0) return;
  // Set only once the array exists, so a failed allocation leaves a node without children, and
  // walks over the tree stop there.
  node.childCount = groups;
  int group = -1;
  for (int at = first; at < end;) {
    ++group;
    int next = at + 1;
    while (next < end && !StartsGroup(r, first, next, depth)) ++next;
    for (int k = at; k < next; ++k) r[k].group[depth] = group;
    CgTableGroupNode& child = Children(node)[group];
    child.firstEntry = r[at].index;
    if (depth < kLastLevel) CgTableBuildGroup(child, at, next, depth + 1);
    at = next;
  }
}

// Goes depth first because the children's own handles are stored in the array released here.
// Clearing the node afterwards makes a second call find nothing to release.
void FreeGroup(CgTableGroupNode& node) {
  for (int i = 0; i < node.childCount; ++i) FreeGroup(Children(node)[i]);
  if (node.children.handle != 0) MemFree(node.children);
  node = {};
}

void BuildSortListAndTree() {
  MemAlloc(Table.sorted, Table.count * static_cast<int>(sizeof(CgTableSortRecord)), kSortTag);
  // The root then stays childless, and of the group paths only the empty one still selects
  // something.
  if (Table.sorted.handle == 0) return;
  CgTableSortRecord* r = Sorted();
  for (int i = 0; i < Table.count; ++i) {
    r[i].index = i;
    std::copy_n(Entries()[i].code, kCgCodeLevels, r[i].code);
    std::fill_n(r[i].group, kCgCodeLevels, -1);
  }
  // std::sort does not keep equal elements in order, so the index decides between entries with the
  // same five codes and they stay in file order.
  std::sort(r, r + Table.count, [](const CgTableSortRecord& a, const CgTableSortRecord& b) {
    return std::lexicographical_compare(a.code, a.code + kCgCodeLevels, b.code,
                                        b.code + kCgCodeLevels) ||
           (std::equal(a.code, a.code + kCgCodeLevels, b.code) && a.index < b.index);
  });
  // The caller has made sure that the count is above 0, as the build requires.
  CgTableBuildGroup(Table.root, 0, Table.count, 0);
}

// The group a path selects; null when none.
const CgTableGroupNode* FindGroup(const CgTablePath path) {
  if (Table.count == 0 || path == nullptr) return nullptr;
  const CgTableGroupNode* node = &Table.root;
  for (int level = 0; level < kCgCodeLevels && path[level] != -1; ++level) {
    // -1 has already ended the loop, so this refuses other negative numbers as well as positions
    // past the last sibling.
    if (path[level] < 0 || path[level] >= node->childCount) return nullptr;
    node = &Children(*node)[path[level]];
  }
  return node;
}

int CountSeenUnder(const CgTableGroupNode& node) {
  // The walk stops here even when a lone child splits further down, so such a node adds 0 or 1. A
  // flag that cannot be read counts as unseen.
  if (node.childCount <= 1) {
    int value = 0;
    return ReadFlag(Entries()[node.firstEntry].flagNo, &value) != 0 && value != 0 ? 1 : 0;
  }
  int seen = 0;
  for (int i = 0; i < node.childCount; ++i) seen += CountSeenUnder(Children(node)[i]);
  return seen;
}

bool SetFlagsUnder(const CgTableGroupNode& node, int value) {
  if (node.childCount <= 1) return WriteFlag(Entries()[node.firstEntry].flagNo, value) != 0;
  bool all = true;
  // The recursive call stands left of && so that it runs even after an earlier failure. The other
  // way round, one bad flag number would leave the remaining entries unwritten.
  for (int i = 0; i < node.childCount; ++i) all = SetFlagsUnder(Children(node)[i], value) && all;
  return all;
}

void CopyName(int index, char (&out)[kCgNameSize]) {
  std::memcpy(out, Entries()[index].name, kCgNameSize);
  out[kCgNameSize - 1] = '\0';
}

int CopyCodes(int index, int (&codes)[kCgCodeLevels]) {
  // Takes search results directly: -1 fails here, and codes keeps its former content.
  if (index < 0 || index >= Table.count) return 0;
  std::copy_n(Entries()[index].code, kCgCodeLevels, codes);
  return 1;
}

}  // namespace

// With the count back at 0, searches, index checks and group paths all answer none. Pointers
// handed out by CgTableEntryAt and CgTableSortList end here.
void CgTableFree() {
  FreeGroup(Table.root);
  if (Table.sorted.handle != 0) MemFree(Table.sorted);
  MemFree(Table.block);
  Table.block = MemBlock{};
  Table.count = 0;
  Table.byName.clear();
}

void CgTableLoad() {
  // Comes before the name check, so a configuration without a file name also drops the former
  // table.
  CgTableFree();
  const char* name = Gameexe.program.cgTableFileName;
  if (name[0] == '\0') return;
  MemBlock file;
  const int size = DatFileLoad(name, kMissingText, file);
  // Decoding copies what it keeps, which is why the file's memory can be released straight
  // afterwards.
  if (size > 0) CgTableDecode(size, file.As<std::uint8_t>());
  MemFree(file);
}

int CgTableDecode(int length, std::uint8_t* fileBytes) {
  CgTableFree();
  if (fileBytes == nullptr || length < kCgTableBodyAt) return 0;
  // The extra zero byte ends the text even when the kind fills all 16 bytes.
  char kind[kCgTableKindSize + 1] = {};
  std::memcpy(kind, fileBytes, kCgTableKindSize);
  std::int32_t count = 0;
  std::memcpy(&count, fileBytes + kCgTableCountAt, 4);
  for (int i = kCgTableBodyAt; i < length; ++i) {
    // The 256-byte key restarts with the body: file bytes 32 and 288 both use key byte 0. XOR
    // undoes itself, so decoding the same buffer a second time would scramble it again.
    fileBytes[i] ^= FileSetTable[(i - kCgTableBodyAt) % 256];
  }
  const std::span<const std::uint8_t> body{fileBytes + kCgTableBodyAt,
                                           static_cast<size_t>(length - kCgTableBodyAt)};
  const bool wide = std::strcmp(kind, kKind2) == 0;
  const bool lzss = wide || std::strcmp(kind, kKind1) == 0;
  const int recordSize = wide ? static_cast<int>(sizeof(CgTableEntry)) : kCgTableOldRecordSize;
  MemBlock unpacked;
  int error = 0;
  const int size =
      lzss ? DecodeLzssBytesChecked(body, unpacked, error) : DecodePackBlock(body, unpacked);
  // The count is the file's word: the records must lie inside what the body unpacked to.
  const bool fits = count > 0 && error == 0 && int64_t{count} * recordSize <= size;
  // The product is taken in 64 bits because a large count would overflow int: 100,000,000 records
  // of 60 bytes make 6,000,000,000. On the PACK path error stays 0, so the size alone decides.
  if (fits) TakeRecords(unpacked.As<const std::uint8_t>(), count, recordSize);
  MemFreeUntracked(unpacked);
  if (Table.count > 0) BuildSortListAndTree();
  // The count is tested again because the allocation in TakeRecords can fail after the size check
  // has passed. A missing sorted list or tree does not change the result.
  return fits && Table.count > 0 ? 1 : 0;
}

int CgTableCount() { return Table.count; }

// The pointer leads into the table's own block and holds until the next load, decode or release.
const CgTableEntry* CgTableEntryAt(int index) {
  return index >= 0 && index < Table.count ? &Entries()[index] : nullptr;
}

int CgTableFindByName(const char* name) {
  if (Table.count == 0) return -1;
  char wanted[kCgNameSize];
  Upper(name, wanted);
  const auto found = Table.byName.find(std::string_view(wanted));
  return found != Table.byName.end() ? found->second : -1;
}

// A linear scan from the start, so of entries sharing a flag number the lowest index is returned.
int CgTableFindByFlagNo(int flagNo) {
  for (int i = 0; i < Table.count; ++i) {
    if (Entries()[i].flagNo == flagNo) return i;
  }
  return -1;
}

int CgTableCountSeen() {
  int seen = 0;
  for (int i = 0; i < Table.count; ++i) {
    int value = 0;
    // Counts entries, not distinct flags: two entries with the same flag number add 2 once it is
    // set.
    if (ReadFlag(Entries()[i].flagNo, &value) != 0 && value != 0) ++seen;
  }
  return seen;
}

void CgTableSetAllFlags(int value) {
  // Write results are ignored, so a bad flag number neither stops the loop nor is reported.
  for (int i = 0; i < Table.count; ++i) WriteFlag(Entries()[i].flagNo, value);
}

int CgTableSetFlagByName(int value, const char* name) {
  const int index = CgTableFindByName(name);
  // An unknown name ends quietly here, unlike a bad flag number, which is reported in debug mode.
  if (index < 0) return 0;
  const int flagNo = Entries()[index].flagNo;
  if (value != 0 && DebugModeFlag != 0) {
    int current = 0;
    // The flag must be read before the write below, or the note could not tell a first viewing
    // from a repeated one.
    if (ReadFlag(flagNo, &current) == 0) {
      CgTableReportBadFlag(flagNo, name);
      return 0;
    }
    char detail[96];
    FormatFlag(detail, name, flagNo);
    // "CG flag checked (already seen)" / "CG flag set (seen for the first time)".
    DebugMsgReport(detail,
                   current != 0 ? "\x82\x62\x82\x66\x83\x74\x83\x89\x83\x4f\x82\xf0\x83\x60\x83\x46"
                                  "\x83\x62\x83\x4e\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x69"
                                  "\x81\xa6\x82\xb7\x82\xc5\x82\xc9\x8c\xa9\x82\xc4\x82\xa2\x82\xdc"
                                  "\x82\xb7\x81\x6a"
                                : "\x82\x62\x82\x66\x83\x74\x83\x89\x83\x4f\x82\xf0\x83\x5a\x83\x62"
                                  "\x83\x67\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x69\x81\xa6"
                                  "\x8f\x89\x82\xdf\x82\xc4\x8c\xa9\x82\xdc\x82\xb7\x81\x6a",
                   kDebugMsgNote, kDebugMsgCgSeen);
  }
  // Clearing a flag, or marking one outside debug mode, comes here directly, so this result is
  // then the only check of the flag number.
  if (WriteFlag(flagNo, value) != 0) return 1;
  CgTableReportBadFlag(flagNo, name);
  return 0;
}

int CgTableSetFlagByIndex(int index, int value) {
  if (index < 0 || index >= Table.count) return 0;
  if (WriteFlag(Entries()[index].flagNo, value) != 0) return 1;
  // With no name given, the report looks for the first owner of the flag number, which may be
  // another entry that shares it.
  CgTableReportBadFlag(Entries()[index].flagNo, nullptr);
  return 0;
}

int CgTableSetFlagByFlagNo(int flagNo, int value) {
  return CgTableSetFlagByIndex(CgTableFindByFlagNo(flagNo), value);
}

int CgTableGetFlagByIndex(int index, int* value) {
  if (index < 0 || index >= Table.count) return 0;
  return ReadFlag(Entries()[index].flagNo, value);
}

int CgTableGetFlagByName(const char* name, int* value) {
  return CgTableGetFlagByIndex(CgTableFindByName(name), value);
}

int CgTableGetFlagByFlagNo(int flagNo, int* value) {
  return CgTableGetFlagByIndex(CgTableFindByFlagNo(flagNo), value);
}

int CgTableFindByCode(const CgTablePath path) {
  const CgTableGroupNode* node = FindGroup(path);
  // First means first in code order: if entry 7 sorts ahead of entry 2, the empty path gives 7.
  return node != nullptr ? node->firstEntry : -1;
}

int CgTableSetFlagByCode(const CgTablePath path, int value) {
  // Writes the group's first entry alone, whereas CgTableGroupSetFlags reaches through its
  // sub-groups.
  return CgTableSetFlagByIndex(CgTableFindByCode(path), value);
}

int CgTableGetFlagByCode(const CgTablePath path, int* value) {
  return CgTableGetFlagByIndex(CgTableFindByCode(path), value);
}

int CgTableGetNameByIndex(int index, char (&out)[kCgNameSize]) {
  if (index < 0 || index >= Table.count) return 0;
  CopyName(index, out);
  return 1;
}

int CgTableGetNameByFlagNo(int flagNo, char (&out)[kCgNameSize]) {
  return CgTableGetNameByIndex(CgTableFindByFlagNo(flagNo), out);
}

int CgTableGetNameByCode(const CgTablePath path, char (&out)[kCgNameSize]) {
  return CgTableGetNameByIndex(CgTableFindByCode(path), out);
}

int CgTableGetFlagNoByIndex(int index, int* value) {
  if (index < 0 || index >= Table.count) return 0;
  *value = Entries()[index].flagNo;
  return 1;
}

int CgTableGetFlagNoByCode(const CgTablePath path, int* value) {
  return CgTableGetFlagNoByIndex(CgTableFindByCode(path), value);
}

int CgTableGetCodeByIndex(int level, int index, int* value) {
  if (level < 0 || level >= kCgCodeLevels || index < 0 || index >= Table.count) return 0;
  *value = Entries()[index].code[level];
  return 1;
}

int CgTableGetCodesByName(const char* name, int (&codes)[kCgCodeLevels]) {
  return CopyCodes(CgTableFindByName(name), codes);
}

int CgTableGetCodesByIndex(int index, int (&codes)[kCgCodeLevels]) {
  return CopyCodes(index, codes);
}

int CgTableGetCodesByFlagNo(int flagNo, int (&codes)[kCgCodeLevels]) {
  return CopyCodes(CgTableFindByFlagNo(flagNo), codes);
}

int CgTableGetCodesByCode(const CgTablePath path, int (&codes)[kCgCodeLevels]) {
  return CopyCodes(CgTableFindByCode(path), codes);
}

int CgTableGroupCount(const CgTablePath path) {
  const CgTableGroupNode* node = FindGroup(path);
  return node != nullptr ? node->childCount : 0;
}

int CgTableGroupCountSeen(const CgTablePath path) {
  const CgTableGroupNode* node = FindGroup(path);
  if (node == nullptr) return 0;
  int seen = 0;
  // Starts at the children, so a selected group with a single child still looks one level down.
  // Three childless sub-groups with two flags set give 2, and a group at the last depth gives 0.
  for (int i = 0; i < node->childCount; ++i) seen += CountSeenUnder(Children(*node)[i]);
  return seen;
}

int CgTableGroupSetFlags(const CgTablePath path, int value) {
  const CgTableGroupNode* node = FindGroup(path);
  if (node == nullptr || node->childCount == 0) return 0;
  bool all = true;
  for (int i = 0; i < node->childCount; ++i) {
    // As in SetFlagsUnder, the write comes before the && so that a failure does not skip the later
    // sub-groups.
    all = SetFlagsUnder(Children(*node)[i], value) && all;
  }
  return all ? 1 : 0;
}

const CgTableSortRecord* CgTableSortList() { return Table.count > 0 ? Sorted() : nullptr; }

void CgTableReportBadFlag(int flagNo, const char* name) {
  // Failed writes therefore show outside debug mode only in the callers' 0 result.
  if (DebugModeFlag == 0) return;
  if (name == nullptr) {
    const int owner = CgTableFindByFlagNo(flagNo);
    name = owner >= 0 ? Entries()[owner].name : "UnKnownName";
  }
  char detail[96];
  FormatFlag(detail, name, flagNo);
  // "ERR: the CG table's flag number is wrong."
  DebugMsgReport(
      "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75"
      "\x83\x8b\x82\xcc\x83\x74\x83\x89\x83\x4f\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed"
      "\x82\xc5\x82\xb7\x81\x42",
      detail, kDebugMsgError, kDebugMsgNoCategory);
}

}  // namespace sf
