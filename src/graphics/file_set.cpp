/*
 * Keeps one unpacked table of file sets in memory and answers lookups straight from its bytes.
 * FileSetLoad reads the configured file and FileSetParse unscrambles, expands and checks it before
 * the table becomes visible. A caller then turns a name into a set number with FileSetFind and
 * passes that to FileSetGetFileName, which asks the hooks in FileSetEngine which file applies at
 * that moment. Set numbers and the name pointers handed out belong to the current table and end
 * with the next load, parse or free.
 */
#include "graphics/file_set.h"

#include <cstring>

#include "base/byte_ops.h"
#include "base/dat_files.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/lzss.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_image.h"

namespace sf {
namespace {

// The expanded block, read in place; offsets inside it stay offsets.
struct FileSetTableState {
  MemBlock block;
  // Unpacked length in bytes, the limit that every offset taken from the file is checked against.
  int size = 0;
  int count = 0;  // 0: no file sets
};
FileSetTableState FileSets;

constexpr char kFileSetTag[] = "VykFileSet";
constexpr char kMagic[] = "FILESET";
constexpr int kLoadTypeAt = 4;
constexpr int kDefinitionModeAt = 8;
constexpr int kNameAt = 32;
constexpr int kSelectorBankAt = 64;
constexpr int kSelectorIndexAt = 68;
constexpr int kFileCountAt = 92;
constexpr int kFileTableAt = 96;
constexpr int kVarBanks = 26;  // A to Z

// "ファイルセットのファイルが見つかりません。\n<Gameexe.ini>\n#FILESET_FILENAME=\"%s\""
constexpr char kMissingText[] =
    "\x83t\x83@\x83\x43\x83\x8B\x83Z\x83\x62\x83g\x82\xCC\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8C\xA9"
    "\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\n<Gameexe.ini>\n"
    "#FILESET_FILENAME=\"%s\"";
// "ファイルセットＥＲＲ：ロードタイプが違います。\n\n　%s\n\n" and the three endings: the type
// asked for is unknown; the record's type is unknown (then the asked type's name); the record is
// of the other type (its name, then the asked type's name).
#define SF_FILESET_ERR_HEAD                                                                       \
  "\x83t\x83@\x83\x43\x83\x8B\x83Z\x83\x62\x83g\x82\x64\x82q\x82q\x81\x46\x83\x8D\x81[\x83h\x83^" \
  "\x83\x43\x83v\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82\xB7\x81\x42\n\n\x81@%s\n\n"
constexpr char kAskedTypeUnknownText[] = SF_FILESET_ERR_HEAD
    "\x96\xA2\x92\xE8\x8B`\x82\xCC\x83\x8D\x81[\x83h\x83^\x83\x43\x83v\x82\xC5\x82\xB7\x81\x42\x81i"
    "\x83v\x83\x8D\x83O\x83\x89\x83\x80\x83o\x83O\x81j";
constexpr char kRecordTypeUnknownText[] = SF_FILESET_ERR_HEAD
    "\x96\xA2\x92m\x82\xCC\x83\x8D\x81[\x83h\x83^\x83\x43\x83v\x82\xC8\x82\xCC\x82\xC5\x81\x41%s"
    "\x82\xC9\x82\xCD\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42\x81i\x83v"
    "\x83\x8D\x83O\x83\x89\x83\x80\x83o\x83O\x81j";
constexpr char kOtherTypeText[] = SF_FILESET_ERR_HEAD
    "%s\x97p\x82\xCC\x93o\x98^\x82\xC8\x82\xCC\x82\xC5\x81\x41%s\x82\xC9\x82\xCD\x93\xC7\x82\xDD"
    "\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42";
#undef SF_FILESET_ERR_HEAD
// "オブジェクト" and "背景"
constexpr const char* kLoadTypeNames[2] = {"\x83I\x83u\x83W\x83\x46\x83N\x83g", "\x94w\x8Ci"};

// Stands in until the engine installs its own hooks: with value 0, a set's selector picks its
// first file.
bool NoVar(int, int, int* value) {
  *value = 0;
  return false;
}
int NoSetting(int) { return 0; }

// Does no range check, so callers must have tested set against FileSets.count first.
const uint8_t* Record(int set) {
  return FileSets.block.As<uint8_t>() + static_cast<size_t>(set) * kFileSetRecordBytes;
}

int32_t RecordInt(int set, int at) { return static_cast<int32_t>(ReadU32(Record(set) + at)); }

// True when a text starting at offset ends inside the block.
bool TextInBlock(int64_t offset) {
  if (offset < 0 || offset >= FileSets.size) return false;
  const auto* at = FileSets.block.As<const uint8_t>() + offset;
  // The search is limited to the bytes left in the block, so a name without a terminator is
  // refused instead of being read past the end.
  return std::memchr(at, 0, static_cast<size_t>(FileSets.size - offset)) != nullptr;
}

// The name of file i of the set, inside the block; null when the table or the entry is not.
const char* SetFileName(int set, int i) {
  // Read as unsigned and added in 64 bits, so a huge offset fails the bound check below instead of
  // wrapping into range. With the table at 200, the entry offset of file 2 is read at 208.
  const int64_t table = static_cast<uint32_t>(RecordInt(set, kFileTableAt));
  const int64_t entryAt = table + 4 * int64_t{i};
  if (entryAt + 4 > FileSets.size) return nullptr;
  const int64_t entry = ReadU32(FileSets.block.As<uint8_t>() + entryAt);
  if (entry + 4 > FileSets.size) return nullptr;
  // The name offset is signed and counts from the entry itself: an entry at 300 holding 8 has its
  // name at 308. A sum that falls before the block is refused by TextInBlock.
  const int64_t name = entry + static_cast<int32_t>(ReadU32(FileSets.block.As<uint8_t>() + entry));
  return TextInBlock(name) ? FileSets.block.As<const char>() + name : nullptr;
}

// Upper-cases ASCII letters, two-byte characters passed over whole.
void UpperCase(char* text) { StrChangeCase(text, true); }

}  // namespace

FileSetHooks FileSetEngine = {NoVar, NoSetting};

void ResetFileSetHooks() { FileSetEngine = {NoVar, NoSetting}; }

int FileSetCheckFile(char* nameOut) {
  return DatFileCheck(Gameexe.program.fileSetFileName, nameOut);
}

void FileSetFree() {
  MemFree(FileSets.block);
  // Clearing the count as well makes the lookups refuse every set number until a new table is
  // parsed.
  FileSets = {};
}

void FileSetLoad() {
  FileSetFree();
  MemBlock file;
  const int size = DatFileLoad(Gameexe.program.fileSetFileName, kMissingText, file);
  // The table was already emptied above, so a failed load leaves no sets. The parser expands into
  // a block of its own, which is why the file buffer can be freed right after.
  if (size > 0) FileSetParse(size, file.As<uint8_t>());
  MemFree(file);
}

void FileSetParse(int size, uint8_t* data) {
  FileSetFree();
  if (!data || size < kFileSetBodyAt) return;
  const int32_t count = static_cast<int32_t>(ReadU32(data + kFileSetCountAt));
  // The table index restarts at the body, so bytes 36 and 292 both use entry 0. This changes the
  // caller's buffer, and a second pass over the same buffer would scramble it again. The header,
  // with the count read above, is not touched.
  for (int i = kFileSetBodyAt; i < size; ++i) data[i] ^= FileSetTable[(i - kFileSetBodyAt) % 256];
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || count <= 0) return;
  MemBlock body;
  int error = 0;
  const int unpacked = DecodeLzssBytesChecked(
      {data + kFileSetBodyAt, static_cast<size_t>(size - kFileSetBodyAt)}, body, error);
  // The records must fit the block; anything else gives no sets and keeps no block.
  if (body.handle == 0 || error || int64_t{count} * kFileSetRecordBytes > unpacked) {
    // The block is not registered until the checks have passed, hence the untracked free here.
    MemFreeUntracked(body);
    return;
  }
  MemRegister(body.handle, unpacked, kFileSetTag);
  FileSets.block = body;
  FileSets.size = unpacked;
  FileSets.count = count;
  for (int set = 0; set < count; ++set) {
    char* name =
        FileSets.block.As<char>() + static_cast<size_t>(set) * kFileSetRecordBytes + kNameAt;
    // Ends a name that fills all 32 bytes, so that the upper-casing here and the later comparisons
    // stop inside the field.
    name[kFileSetNameBytes - 1] = '\0';
    UpperCase(name);
  }
}

// Searches in table order and lets the first record of the name decide: if its type does not fit,
// the result is -1 and later records of the same name are not tried.
int FileSetFind(const char* name, int loadType) {
  if (FileSets.count == 0 || !name || name[0] == '\0') return -1;
  // Works on a copy, since cutting the extension and upper-casing would change the caller's text;
  // the CG mark below still gets the name as passed.
  char wanted[kPathSize];
  StrCopy(wanted, name, kPathSize);
  SetPathExt(wanted, nullptr);
  UpperCase(wanted);
  for (int set = 0; set < FileSets.count; ++set) {
    const char* setName = reinterpret_cast<const char*>(Record(set)) + kNameAt;
    if (StrCompare(wanted, setName) != 0) continue;
    const int recordType = RecordInt(set, kLoadTypeAt);
    const bool knownAsked = loadType == kFileSetObject || loadType == kFileSetBackground;
    const bool knownRecord = recordType == kFileSetObject || recordType == kFileSetBackground;
    if (recordType == loadType && knownAsked) {
      if (ImageLoadEngine.cgAutoMarkOn()) ImageLoadEngine.cgMarkSeen(name);
      return set;
    }
    if (DebugModeFlag != 0) {
      // The order of these tests guards kLoadTypeNames: the asked type indexes it only once known
      // to be 0 or 1, and the record's type only in the last branch, where both are known.
      if (!knownAsked) {
        FormatString(SharedTextBuffer, kAskedTypeUnknownText, wanted);
      } else if (!knownRecord) {
        FormatString(SharedTextBuffer, kRecordTypeUnknownText, wanted, kLoadTypeNames[loadType]);
      } else {
        FormatString(SharedTextBuffer, kOtherTypeText, wanted, kLoadTypeNames[recordType],
                     kLoadTypeNames[loadType]);
      }
      ShowFileErrorBox();
    }
    return -1;
  }
  return -1;
}

int FileSetSelectIndex(int set, int* index) {
  if (set < 0 || set >= FileSets.count) return 0;
  const int files = RecordInt(set, kFileCountAt);
  // A set without files names no file.
  if (files <= 0) return 0;
  // Banks 0 to 25 read a variable, while -1 and -2 become general settings 1 and 2. Any other
  // bank, or a failed read, leaves 0 and so the first file.
  const int bank = RecordInt(set, kSelectorBankAt);
  int value = 0;
  if (bank >= 0 && bank < kVarBanks) {
    if (!FileSetEngine.readIntVar(bank, RecordInt(set, kSelectorIndexAt), &value)) value = 0;
  } else if (bank == -1 || bank == -2) {
    value = FileSetEngine.generalSetting(-bank);
  }
  *index = value < 0 ? 0 : value >= files ? files - 1 : value;
  return 1;
}

int FileSetCount() { return FileSets.count; }

bool FileSetDescribe(int set, FileSetInfo* out) {
  if (set < 0 || set >= FileSets.count) return false;
  out->loadType = RecordInt(set, kLoadTypeAt);
  out->definitionMode = RecordInt(set, kDefinitionModeAt);
  // Points into the loaded block, so it must not be kept across a reload.
  out->name = reinterpret_cast<const char*>(Record(set)) + kNameAt;
  out->selectorBank = RecordInt(set, kSelectorBankAt);
  out->selectorIndex = RecordInt(set, kSelectorIndexAt);
  out->fileCount = RecordInt(set, kFileCountAt);
  return true;
}

const char* FileSetFileName(int set, int i) {
  if (set < 0 || set >= FileSets.count || i < 0) return nullptr;
  return SetFileName(set, i);
}

// On a 0 result the caller's buffer is left as it was.
int FileSetGetFileName(int set, char* name, int capacity) {
  int index = 0;
  if (!name || FileSetSelectIndex(set, &index) == 0) return 0;
  const char* file = SetFileName(set, index);
  if (!file) return 0;
  StrCopy(name, file, capacity);
  return 1;
}

}  // namespace sf
