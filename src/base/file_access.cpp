/*
 * Turns a name and two folder slots into a path with BuildPath, then reads, writes, tests, times,
 * renames or deletes what is there through the platform layer. The slot-based readers share
 * OpenAndRead, which opens the file and hands it to ReadIntoBlock; ReadFromHandle enters at
 * ReadIntoBlock with a file the caller already opened. ReadIntoBlock settles size and memory, and
 * YieldingRead does the reading, sharing FileReadYield with the other threads. Save-folder renames
 * pass through a replaceable function pointer, and a swap that cannot be done in one step leaves a
 * temporary name that RepairSaveFolderSwaps can later resolve from the name alone.
 */
#include "base/file_access.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/sjis_string.h"
#include "platform/file_attributes.h"

namespace sf {

FileReadYieldCounters FileReadYield;

namespace {

void ZeroSleep() { platform::Sleep(0); }

// Atomic because a setter may run while another thread reads a file or renames. The setters store
// the default in place of null, so the callers need no null test.
std::atomic<FileYieldFunction> yieldFunction{ZeroSleep};
std::atomic<FileMoveFunction> moveFunction{platform::MovePath};
std::atomic<FileMoveFunction> exchangeFunction{platform::ExchangeFiles};

// The swap's temporary: the first slot's name, this, the second slot's name.
constexpr char kSwapInfix[] = "_swap_";

void Yield() { yieldFunction.load()(); }

// The path of name in the slots; false for a null name or a path that does not fit.
bool SlotPath(char (&path)[kPathSize], const char* name, int baseSlot, int kindSlot) {
  // The null test comes first, so BuildPath is not reached without a name.
  return name != nullptr && BuildPath(path, baseSlot, kindSlot, name) == 1;
}

bool SaveFolderPath(char (&path)[kPathSize], const char* name) {
  return SlotPath(path, name, kBaseSlotSave, kKindSlotSaveData);
}

platform::PathKind KindOf(const char* path) { return platform::GetPathKind(path); }

// Reads size bytes in pieces of 2 MB while more than that remains, then the rest at once,
// yielding the processor as the shared counters say. Returns the bytes read; a short read ends
// the reading.
int YieldingRead(platform::File& file, uint8_t* data, int size) {
  int total = 0;
  // The comparison is strict, so a remainder of exactly 2 MB goes to the final read. A 5 MB read
  // takes 2 MB and 2 MB here and leaves 1 MB for below.
  while (size - total > kFileReadPiece) {
    // With bytes already counted the yield comes before the piece, and the counters then restart
    // with this piece alone. With a zero count the yield comes after the piece instead, and the
    // counters stay as they are. Either way each full piece costs one yield.
    if (FileReadYield.bytes.load() != 0) Yield();
    const int64_t got = file.Read(data + total, kFileReadPiece);
    // A negative result counts as zero bytes, so an error cannot lower the total; the test below
    // then ends the reading as for any short read.
    total += static_cast<int>(std::max<int64_t>(got, 0));
    if (FileReadYield.bytes.load() != 0) {
      FileReadYield.bytes = kFileReadPiece;
      FileReadYield.reads = 1;
    } else {
      Yield();
    }
    if (got < kFileReadPiece) return total;
  }
  const int rest = size - total;
  // fetch_add returns the value before the addition, so adding the same amount again gives the
  // count including this read. With 1.5 MB counted, a rest of 1 MB makes 2.5 MB and yields before
  // reading; so does the 50th small read, however few bytes were counted.
  const int reads = FileReadYield.reads.fetch_add(1) + 1;
  const int bytes = FileReadYield.bytes.fetch_add(rest) + rest;
  const bool yield = bytes >= kFileReadPiece || reads >= kFileReadsPerYield;
  if (yield) Yield();
  const int64_t got = file.Read(data + total, rest);
  // After a yield the counters restart with this read, not at zero, since it happens after the
  // yield.
  if (yield) {
    FileReadYield.bytes = rest;
    FileReadYield.reads = 1;
  }
  return total + static_cast<int>(std::max<int64_t>(got, 0));
}

// The common body of the three read routines, on an open file.
int ReadIntoBlock(platform::File& file, int64_t offset, int size, MemBlock& block, const char* tag,
                  int blockSize) {
  const int64_t fileSize = file.Size();
  if (fileSize < 0) return -1;
  // The size taken is that of the whole file even when offset is not 0; the read then comes up
  // short at the end of the file and the smaller count is returned.
  if (size == -1) {
    // The 15 spare bytes are added to an int below, so a size that would overflow it is refused
    // here, and again further down for a size the caller gave.
    if (fileSize > INT_MAX - 15) return 0;
    size = static_cast<int>(fileSize);
  }
  if (size <= 0 || offset < 0 || file.Seek(offset, platform::SeekFrom::kBegin) < 0) return 0;
  // Must be noted before MemAlloc fills the handle: it also decides at the end whether the block
  // is ours to free.
  const bool allocate = block.handle == 0;
  // For a block the caller supplies, the smaller of the two limits holds: size 1000 with blockSize
  // 256 reads 256 bytes. With the default blockSize of 0 nothing is read and the result is 0.
  int capacity = std::min(size, blockSize);
  if (allocate) {
    if (size > INT_MAX - 15) return 0;
    MemAlloc(block, size + 15, tag);
    if (block.handle == 0) return 0;
    capacity = size;
  }
  if (capacity <= 0) return 0;
  const int got = YieldingRead(file, block.As<uint8_t>(), capacity);
  // A block allocated here is dropped when nothing was read; a block the caller brought is kept
  // even then.
  if (allocate && got == 0) MemFree(block);
  return got;
}

int OpenAndRead(const char* name, int baseSlot, int kindSlot, int64_t offset, int size,
                MemBlock& block, const char* tag, int blockSize) {
  // Tested apart from SlotPath because a null name answers 0, while a path that does not fit
  // answers -1 like a file that cannot be opened.
  if (name == nullptr) return 0;
  char path[kPathSize];
  if (!SlotPath(path, name, baseSlot, kindSlot)) return -1;
  platform::File file = OpenFileRead(path);
  if (!file.IsOpen()) return -1;
  return ReadIntoBlock(file, offset, size, block, tag, blockSize);
}

bool MoveInSaveFolder(const char* from, const char* to) {
  char fromPath[kPathSize];
  char toPath[kPathSize];
  return SaveFolderPath(fromPath, from) && SaveFolderPath(toPath, to) &&
         moveFunction.load()(fromPath, toPath);
}

// A folder of that name counts as well, since it occupies the name just as a file does. A null
// name or a path that does not fit gives false.
bool SaveFileExists(const char* name) {
  char path[kPathSize];
  return SaveFolderPath(path, name) && KindOf(path) != platform::PathKind::kNone;
}

// True when the file carried the mark.
bool ClearReadOnlyAt(const char* path) {
  return platform::IsReadOnly(path) && platform::ClearReadOnlyMark(path);
}

// size includes the terminator, so the copy is a complete string before StrChangeCase works on it
// in place.
void CopyWithCase(char* destination, const char* source, int size, bool toUpper) {
  std::memcpy(destination, source, size);
  StrChangeCase(destination, toUpper);
}

}  // namespace

void SetFileReadYieldFunction(FileYieldFunction yield) {
  yieldFunction = yield != nullptr ? yield : ZeroSleep;
}

void SetSaveFolderMoveFunction(FileMoveFunction move) {
  moveFunction = move != nullptr ? move : platform::MovePath;
}

void SetSaveFolderExchangeFunction(FileMoveFunction exchange) {
  exchangeFunction = exchange != nullptr ? exchange : platform::ExchangeFiles;
}

int FileExists(const char* name, int baseSlot, int kindSlot) {
  char path[kPathSize];
  if (!SlotPath(path, name, baseSlot, kindSlot)) return 0;
  switch (KindOf(path)) {
    case platform::PathKind::kFile:
      return 1;
    case platform::PathKind::kFolder:
      return 2;
    default:
      return 0;
  }
}

int GetFileTimes(const char* name, int baseSlot, int kindSlot, platform::FileTime* creation,
                 platform::FileTime* lastAccess, platform::FileTime* lastWrite) {
  // Returns before the out-arguments are touched; the failures below zero them instead.
  if (name == nullptr) return 0;
  char path[kPathSize];
  platform::FileInfo info;
  const bool ok = SlotPath(path, name, baseSlot, kindSlot) && platform::GetFileInfo(path, &info) &&
                  info.kind == platform::PathKind::kFile;
  // GetFileInfo may have succeeded on a folder, so the record is cleared to keep a folder's times
  // from reaching the caller.
  if (!ok) info = {};
  if (creation != nullptr) *creation = info.creation;
  if (lastAccess != nullptr) *lastAccess = info.lastAccess;
  if (lastWrite != nullptr) *lastWrite = info.lastWrite;
  return ok ? 1 : 0;
}

int GetFileLocalTime(const char* name, int baseSlot, int kindSlot, platform::LocalTime* time) {
  platform::FileTime lastWrite = 0;
  const int result = GetFileTimes(name, baseSlot, kindSlot, nullptr, nullptr, &lastWrite);
  // Written on failure too: lastWrite is then still 0 or was zeroed, and the caller gets the
  // conversion of time zero. The result tells the two cases apart.
  if (time != nullptr) *time = platform::FileTimeToLocalTime(lastWrite);
  return result;
}

int64_t WavFileSize(const char* name) {
  char path[kPathSize];
  platform::FileInfo info;
  if (!SlotPath(path, name, kBaseSlotData, kKindSlotWav) || !platform::GetFileInfo(path, &info) ||
      info.kind != platform::PathKind::kFile) {
    return 0;
  }
  return static_cast<int64_t>(info.size);
}

int ReadWholeFile(const char* name, MemBlock& block, int baseSlot, int kindSlot, const char* tag,
                  int blockSize) {
  return OpenAndRead(name, baseSlot, kindSlot, 0, -1, block, tag, blockSize);
}

int ReadFileRange(const char* name, MemBlock& block, int64_t offset, int size, int baseSlot,
                  int kindSlot, const char* tag, int blockSize) {
  return OpenAndRead(name, baseSlot, kindSlot, offset, size, block, tag, blockSize);
}

int ReadFromHandle(platform::File* file, int size, MemBlock& block, const char* tag, int64_t offset,
                   int blockSize) {
  if (file == nullptr || !file->IsOpen()) return -1;
  return ReadIntoBlock(*file, offset, size, block, tag, blockSize);
}

platform::File OpenFileRead(const char* path) {
  platform::File file;
  if (path != nullptr) file.Open(path, platform::OpenMode::kRead);
  return file;
}

int WriteWholeFile(const char* name, int baseSlot, int kindSlot, const void* data, int size) {
  char path[kPathSize];
  if (!SlotPath(path, name, baseSlot, kindSlot)) return 0;
  // A negative size must become 0 before the conversion, as size_t would turn it into a huge
  // count. The file is still created or emptied when there are no bytes to write.
  const size_t bytes = data != nullptr && size > 0 ? static_cast<size_t>(size) : 0;
  return platform::WriteWholeFile(path, data, bytes) ? 1 : 0;
}

int SaveFolderWriteHeader(const char* name, const void* header) {
  char path[kPathSize];
  if (!SaveFolderPath(path, name)) return 0;
  platform::File file(path, platform::OpenMode::kOpenAlways);
  if (!file.IsOpen()) return 0;
  // The file has been opened or created by now, so a null header still leaves a file behind and
  // counts as success.
  if (header == nullptr) return 1;
  return file.Write(header, kSaveHeaderBytes) ? 1 : 0;
}

bool OpenDebugLogFile(platform::File& file, const char* path) {
  return path != nullptr && file.Open(path, platform::OpenMode::kAppend);
}

void AppendToDebugLogFile(platform::File& file, const char* text) {
  if (text == nullptr || text[0] == '\0' || !file.IsOpen()) return;
  file.Write(text, std::strlen(text));
}

int SaveFolderMoveFile(const char* from, const char* to) {
  // A target whose path does not fit passes as absent here, but MoveInSaveFolder fails to build it
  // and the result is still 0.
  if (!SaveFileExists(from) || to == nullptr || SaveFileExists(to)) return 0;
  return MoveInSaveFolder(from, to) ? 1 : 0;
}

int SaveFolderSwapFiles(const char* first, const char* second) {
  // Names that differ only in case reach the same file, so there would be nothing to exchange.
  if (first == nullptr || second == nullptr || StrCompareNoCase(first, second) == 0) return 0;
  const bool firstExists = SaveFileExists(first);
  const bool secondExists = SaveFileExists(second);
  if (!firstExists && !secondExists) return 1;
  if (!secondExists) return SaveFolderMoveFile(first, second);
  if (!firstExists) return SaveFolderMoveFile(second, first);
  char firstPath[kPathSize];
  char secondPath[kPathSize];
  if (!SaveFolderPath(firstPath, first) || !SaveFolderPath(secondPath, second)) return 0;
  // In one step where the file system can, so that no moment leaves a slot without its file.
  if (exchangeFunction.load()(firstPath, secondPath)) return 1;

  // The temporary names both slots, so that a start after a cut-off swap can finish or undo it.
  const std::string swap = std::string(first) + kSwapInfix + second;
  char swapPath[kPathSize];
  // The joined name can be too long even when both single names fit. This is found out before the
  // first rename, so both files are still in place.
  if (!SaveFolderPath(swapPath, swap.c_str())) return 0;
  if (KindOf(swapPath) != platform::PathKind::kNone) {
    ClearReadOnlyAt(swapPath);
    platform::DeleteFile(swapPath);
  }
  // Three renames, each into a name just vacated. For 1.sav and 2.sav: 1.sav becomes
  // 1.sav_swap_2.sav, 2.sav becomes 1.sav, and the temporary becomes 2.sav. Another order would
  // need a name that is still occupied.
  if (!MoveInSaveFolder(first, swap.c_str())) return 0;
  if (!MoveInSaveFolder(second, first)) {
    MoveInSaveFolder(swap.c_str(), first);
    return 0;
  }
  if (!MoveInSaveFolder(swap.c_str(), second)) {
    // Undone in reverse: first now holds second's save and has to go back before the temporary can
    // return to first.
    MoveInSaveFolder(first, second);
    MoveInSaveFolder(swap.c_str(), first);
    return 0;
  }
  return 1;
}

int SaveFolderSetFileTimes(const char* name, const platform::FileTime*,
                           const platform::FileTime* lastAccess,
                           const platform::FileTime* lastWrite) {
  char path[kPathSize];
  if (!SaveFolderPath(path, name) || KindOf(path) != platform::PathKind::kFile) return 0;
  return platform::SetFileTimes(path, lastAccess, lastWrite) ? 1 : 0;
}

int DeleteFileInSlots(const char* name, int baseSlot, int kindSlot) {
  char path[kPathSize];
  return SlotPath(path, name, baseSlot, kindSlot) && platform::DeleteFile(path) ? 1 : 0;
}

int ClearReadOnly(const char* name, int baseSlot, int kindSlot) {
  char path[kPathSize];
  return SlotPath(path, name, baseSlot, kindSlot) && ClearReadOnlyAt(path) ? 1 : 0;
}

int RepairSaveFolderSwaps(const char* folder) {
  if (folder == nullptr) return 0;
  constexpr std::string_view kSwapEnd = "_swap";
  int repaired = 0;
  // first + kSwapInfix + second holds first's save: with first missing the swap had moved nothing
  // into first yet (back to first); with second missing second's save had moved into first (on to
  // second). With both present it is left alone.
  const std::string pattern = std::string("*") + kSwapInfix + "*";
  for (const platform::FolderEntry& entry : platform::ListFolder(folder, pattern.c_str())) {
    // The name splits at the first infix. In 1.sav_swap_2.sav it is found at 5, so the first name
    // is the 5 characters before it and the second starts at 5 + 6 = 11. An infix at 0 would leave
    // no first name and is skipped.
    const size_t infix = entry.name.find(kSwapInfix);
    if (entry.kind != platform::PathKind::kFile || infix == std::string::npos || infix == 0)
      continue;
    const std::string base = std::string(folder) + "\\";
    const std::string swapPath = base + entry.name;
    const std::string firstPath = base + entry.name.substr(0, infix);
    const std::string secondPath = base + entry.name.substr(infix + std::strlen(kSwapInfix));
    if (platform::GetPathKind(firstPath) == platform::PathKind::kNone) {
      if (moveFunction.load()(swapPath, firstPath)) ++repaired;
    } else if (platform::GetPathKind(secondPath) == platform::PathKind::kNone) {
      if (moveFunction.load()(swapPath, secondPath)) ++repaired;
    }
  }
  // This form of the temporary carries one name, so the save can just go back to it, and stays
  // untouched when that name is taken. The length test skips an entry called exactly _swap, which
  // would leave an empty name.
  for (const platform::FolderEntry& entry : platform::ListFolder(folder, "*_swap")) {
    const std::string_view name = entry.name;
    if (entry.kind != platform::PathKind::kFile || name.size() <= kSwapEnd.size()) continue;
    const std::string swapPath = std::string(folder) + "\\" + entry.name;
    const std::string slotPath = swapPath.substr(0, swapPath.size() - kSwapEnd.size());
    if (platform::GetPathKind(slotPath) != platform::PathKind::kNone) continue;
    if (moveFunction.load()(swapPath, slotPath)) ++repaired;
  }
  return repaired;
}

int ClearReadOnlyInFolder(const char* folder) {
  if (folder == nullptr) return 0;
  int cleared = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(folder, "*.sav")) {
    if (entry.kind != platform::PathKind::kFile) continue;
    const std::string path = std::string(folder) + "\\" + entry.name;
    // Counts files whose mark was present and was cleared, so a file without the mark adds
    // nothing.
    if (ClearReadOnlyAt(path.c_str())) ++cleared;
  }
  return cleared;
}

int FileListDebugLogs(FileList& list, const char* folder) {
  // The old blocks go before the folder is looked at, so a null folder or one without matches also
  // leaves the list empty.
  MemFree(list.items);
  MemFree(list.names);
  list.count = 0;
  if (folder == nullptr) return 0;
  std::vector<std::string> names;
  int textSize = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(folder, "DB????_??????.txt")) {
    if (entry.kind != platform::PathKind::kFile) continue;
    // Room for three copies of the name, each with its terminator: a 17-character name takes 3 *
    // 18 = 54 bytes.
    textSize += 3 * (static_cast<int>(entry.name.size()) + 1);
    names.push_back(entry.name);
  }
  if (names.empty()) return 0;
  MemAlloc(list.names, textSize, "FILELIST_NAMEBUF");
  MemAlloc(list.items, static_cast<int>(names.size() * sizeof(FileListItem)), "FILELIST");
  // The records are useless without the text they point into, so if either allocation fails both
  // blocks are released and count stays 0.
  if (list.names.handle == 0 || list.items.handle == 0) {
    MemFree(list.items);
    MemFree(list.names);
    return 0;
  }
  char* text = list.names.As<char>();
  FileListItem* items = list.items.As<FileListItem>();
  for (const std::string& name : names) {
    const int size = static_cast<int>(name.size()) + 1;
    FileListItem& item = items[list.count++];
    // The three copies lie end to end in the names block, size bytes apart. The records hold
    // pointers into that block, so it must live as long as the items are used.
    item = {size, text, text + size, text + 2 * size};
    std::memcpy(item.name, name.c_str(), size);
    CopyWithCase(item.lower, item.name, size, false);
    CopyWithCase(item.upper, item.name, size, true);
    text += 3 * size;
  }
  // Sorting moves the records alone; the text stays where it is and the pointers remain valid.
  std::sort(items, items + list.count, [](const FileListItem& a, const FileListItem& b) {
    return StrCompare(a.lower, b.lower) < 0;
  });
  return list.count;
}

}  // namespace sf
