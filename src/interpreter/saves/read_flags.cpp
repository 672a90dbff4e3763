/*
 * Holds the per-scene read bits in memory and moves them to and from the player's file.
 * AllocReadFlags sizes the shared ReadFlags table and must run before ReadReadFlagFile, which
 * fills in bits only for scenes whose size still matches. Between load and WriteReadFlagFile,
 * single flags are tested, set and cleared in place, with TestReadFlag as the common range check.
 * The remaining functions count, search, snapshot and restore the same bits, or attach each
 * scene's information block.
 */
#include "interpreter/saves/read_flags.h"

#include <bit>
#include <cstring>
#include <vector>

#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/saves/save_files.h"
#include "platform/memory_pages.h"

namespace sf {

// Constant-initialised (every field zero), so the 640 KB table is left in untouched zero pages
// at start-up instead of being written by a constructor before the program runs.
constinit ReadFlagRecord ReadFlags[kSceneCount] = {};

namespace {

// The scenes that AllocReadFlags gave bits, in scene order: counting visits only these, so that
// the pages of the empty records are never read.
std::vector<int> flaggedScenes;

constexpr char kReadFlagFileName[] = "read.sav";
// Covers only the fields ahead of byteSizes, not the whole 40152-byte head. Writer and reader both
// use it, so it serves as a format mark rather than as an offset to the first scene's bits.
constexpr int kReadFlagHeaderSize = 152;
// A count beyond this (8 MB of bytecode in read markers alone) comes from a damaged header.
constexpr int kMaxReadFlagCount = 1 << 23;

// The range test comes first because scene indexes the table right after it. A zero handle covers
// both a scene without flags and a failed allocation.
bool HasBits(int scene) {
  return scene >= 0 && scene < kSceneCount && ReadFlags[scene].bits.handle != 0;
}

// Does no range check, so callers must have tested index against count. Index 13, for example,
// reads byte 1, bit 5.
int FlagAt(const ReadFlagRecord& record, int index) {
  return (record.bits.As<const uint8_t>()[index >> 3] >> (index & 7)) & 1;
}

// Also writes the unused high bits of a scene's last byte. They do no harm because lookups stop at
// count and CountReadFlags takes the last partial byte bit by bit.
void FillAllBits(uint8_t value) {
  for (ReadFlagRecord& record : ReadFlags) {
    if (record.bits.handle != 0) std::memset(record.bits.data, value, record.byteSize);
  }
}

// Reads the bits of every scene from the file image whose head was accepted; a scene's bits are
// taken when its stored count is its current one. Stops where the file ends.
void TakeStoredBits(const uint8_t* file, int size) {
  ReadFlagFileHead head;
  std::memcpy(&head, file, sizeof head);
  // 64 bits wide, so adding a size taken from the file cannot wrap before it is compared with the
  // file size.
  int64_t pos = sizeof head;
  for (int scene = 0; scene < kSceneCount; ++scene) {
    const int byteSize = head.byteSizes[scene];
    if (byteSize == 0) continue;
    // Records carry no marker of their own, so one bad size would misplace all that follow. Scenes
    // taken before this point keep their bits.
    if (byteSize < 0 || pos + 4 + byteSize > size) return;
    int32_t count = 0;
    std::memcpy(&count, file + pos, sizeof count);
    ReadFlagRecord& record = ReadFlags[scene];
    // The byte size alone would miss a changed scene: 9 and 10 flags both need 2 bytes. Equal
    // sizes also keep the copy inside the allocated block.
    if (record.bits.handle != 0 && count == record.count && byteSize == record.byteSize) {
      std::memcpy(record.bits.data, file + pos + 4, byteSize);
    }
    // A scene that was not taken still has to be stepped over, or the next one would be read from
    // the wrong place.
    pos += 4 + byteSize;
  }
}

}  // namespace

// Without info only the scene header is asked for, which keeps counting cheap. The count is
// returned even when the information block fails its bounds checks, so a positive result does not
// mean that info was filled.
int ReadSeenReadFlagInfo(int scene, MemBlock* info, platform::File* pack, int* infoSize) {
  char path[kPathSize];
  const int location = LocateSeen(scene, path);
  if (location <= 0) return 0;
  MemBlock file;
  const int size =
      ReadLocatedSeen(scene, location, path, file,
                      info != nullptr ? -1 : static_cast<int>(sizeof(SeenHeader)), pack);
  int count = 0;
  if (size >= static_cast<int>(sizeof(SeenHeader))) {
    SeenHeader header;
    std::memcpy(&header, file.data, sizeof header);
    if (IsSupportedVersion(header.compileVersion) && header.readFlagCount > 0) {
      count = header.readFlagCount;
      const int64_t infoEnd =
          static_cast<int64_t>(header.readFlagInfoOffset) + header.readFlagInfoSize;
      if (info != nullptr && header.readFlagInfoOffset >= 0 && header.readFlagInfoSize > 0 &&
          infoEnd <= size) {
        MemAlloc(*info, header.readFlagInfoSize, "VYK_READ_FLAG_C");
        if (info->handle != 0) {
          std::memcpy(info->data, file.As<uint8_t>() + header.readFlagInfoOffset,
                      static_cast<size_t>(header.readFlagInfoSize));
          if (infoSize != nullptr) *infoSize = header.readFlagInfoSize;
        }
      }
    }
  }
  MemFree(file);
  return count;
}

// Wipes the records, handles included, without freeing anything, so blocks still held must go
// through FreeReadFlags first.
void AllocReadFlags() {
  const bool fromTable = ReadFlagTable.handle != 0;
  platform::File pack;
  if (!fromTable) pack = OpenSeenPack();
  // Every record starts empty; pages never written since the start are neither read nor
  // written for it.
  platform::ZeroFill(ReadFlags, sizeof ReadFlags);
  flaggedScenes.clear();
  for (int scene = 0; scene < kSceneCount; ++scene) {
    ReadFlagRecord& record = ReadFlags[scene];
    int count = fromTable ? ReadFlagTable.As<const int32_t>()[scene]
                          : ReadSeenReadFlagInfo(scene, nullptr, &pack);
    if (count < 0 || count > kMaxReadFlagCount) count = 0;
    if (count == 0) continue;
    record.count = count;
    // Rounds up to whole bytes: 17 flags give 24 / 8 = 3 bytes.
    record.byteSize = (count + 7) / 8;
    char tag[32];
    FormatString(tag, fromTable ? "READFLAG_SEEN%04d" : "READFLAG_XXX_SEEN%04d", scene);
    MemAlloc(record.bits, record.byteSize, tag);
    flaggedScenes.push_back(scene);
  }
}

// Leaves count and setCount as they are; AllocReadFlags zeroes them.
void FreeReadFlags() {
  flaggedScenes.clear();
  for (ReadFlagRecord& record : ReadFlags) {
    MemFree(record.bits);
    MemFree(record.pushed);
    MemFree(record.info);
    record.infoSize = 0;
    record.byteSize = 0;
  }
}

void WriteReadFlagFile() {
  if (SaveEnabledFlag == 0) return;
  int64_t sum = 0;
  for (const ReadFlagRecord& record : ReadFlags) {
    // The 4 extra bytes hold the scene's count. Scenes with 10 and 3 flags add 6 and 5 bytes,
    // giving a file of 40163. The fill loop below must skip the same scenes as this test, or it
    // would outrun the block.
    if (record.bits.handle != 0 && record.byteSize > 0) sum += record.byteSize + 4;
  }
  if (sum == 0 || sum > INT32_MAX - static_cast<int64_t>(sizeof(ReadFlagFileHead))) return;
  const int size = static_cast<int>(sum + sizeof(ReadFlagFileHead));
  MemBlock file;
  MemAlloc(file, size, "VYK_READ_INI_HED");
  if (file.handle == 0) return;
  ReadFlagFileHead& head = *file.As<ReadFlagFileHead>();
  head.headerSize = kReadFlagHeaderSize;
  head.version = kSaveFileVersion;
  head.time = platform::GetLocalTime();
  StrCopy(head.gameId, Gameexe.program.caption, sizeof head.gameId);
  uint8_t* pos = file.As<uint8_t>() + sizeof head;
  for (int scene = 0; scene < kSceneCount; ++scene) {
    const ReadFlagRecord& record = ReadFlags[scene];
    if (record.bits.handle == 0 || record.byteSize <= 0) continue;
    head.byteSizes[scene] = record.byteSize;
    const int32_t count = record.count;
    std::memcpy(pos, &count, sizeof count);
    std::memcpy(pos + 4, record.bits.data, record.byteSize);
    pos += 4 + record.byteSize;
  }
  SafetySaveFileRetry(kReadFlagFileName, file.data, size);
  MemFree(file);
}

void ReadReadFlagFile() {
  if (SaveEnabledFlag == 0) return;
  MemBlock file;
  const int size =
      ReadWholeFile(kReadFlagFileName, file, kBaseSlotSave, kKindSlotSaveData, "VYK_READ_INI_LOAD");
  if (size >= static_cast<int>(sizeof(ReadFlagFileHead))) {
    ReadFlagFileHead& head = *file.As<ReadFlagFileHead>();
    // The file need not hold a terminator, and the comparison below would otherwise run on into
    // the size table.
    head.gameId[sizeof head.gameId - 1] = '\0';
    if (head.headerSize == kReadFlagHeaderSize && head.version % 100 == 2 &&
        StrCompare(head.gameId, Gameexe.program.caption) == 0) {
      TakeStoredBits(file.As<const uint8_t>(), size);
    }
  }
  MemFree(file);
}

int TestReadFlag(int scene, int index) {
  if (!HasBits(scene) || index < 0 || index >= ReadFlags[scene].count) return 2;
  return FlagAt(ReadFlags[scene], index);
}

void SetReadFlag(int scene, int index) {
  // Serves as the existence check; 2 means there is no such bit to write.
  if (TestReadFlag(scene, index) == 2) return;
  ReadFlags[scene].bits.As<uint8_t>()[index >> 3] |= static_cast<uint8_t>(1u << (index & 7));
}

void ClearReadFlag(int index) {
  const int scene = ReadFlagStatusShownScene;
  if (TestReadFlag(scene, index) == 2) return;
  ReadFlags[scene].bits.As<uint8_t>()[index >> 3] &= static_cast<uint8_t>(~(1u << (index & 7)));
}

void SetAllReadFlags() { FillAllBits(0xFF); }

void ClearAllReadFlags() { FillAllBits(0); }

void CountReadFlags() {
  for (const int scene : flaggedScenes) {
    ReadFlagRecord& record = ReadFlags[scene];
    record.setCount = 0;
    if (record.bits.handle == 0) continue;
    const uint8_t* bits = record.bits.As<const uint8_t>();
    // With 20 flags, two whole bytes are counted at once and flags 16 to 19 singly.
    const int whole = record.count / 8;
    for (int i = 0; i < whole; ++i) record.setCount += std::popcount(bits[i]);
    for (int i = whole * 8; i < record.count; ++i) record.setCount += FlagAt(record, i);
  }
}

// A run starts at an unread flag whose predecessor is read. With flags 1 1 0 0 1 0 and start 3,
// searching forwards gives 5 and searching backwards gives 2. The loop visits each flag at most
// once, so it ends even when none qualifies.
int FindUnreadStart(int scene, int start, bool backwards) {
  if (!HasBits(scene) || ReadFlags[scene].count <= 0) return -1;
  const ReadFlagRecord& record = ReadFlags[scene];
  const int count = record.count;
  int pos = start < 0 ? count - 1 : start >= count ? 0 : start;
  for (int visited = 0; visited < count; ++visited) {
    if (FlagAt(record, pos) == 0) {
      // Flag 0 has no predecessor, so it starts a run whatever the last flag holds.
      if (pos == 0) return 0;
      if (FlagAt(record, pos - 1) != 0) return pos;
    }
    pos = backwards ? (pos == 0 ? count - 1 : pos - 1) : (pos + 1 == count ? 0 : pos + 1);
  }
  return -1;
}

void LoadAllReadFlagInfo() {
  platform::File pack;
  bool packTried = false;
  for (int scene = 0; scene < kSceneCount; ++scene) {
    if (ReadFlags[scene].info.handle != 0) continue;
    if (!packTried) {
      // The pack is opened at most once per call, and not at all when every scene already has its
      // block.
      packTried = true;
      pack = OpenSeenPack();
      if (!pack.IsOpen() && SeenPackMode() == 1) return;
    }
    ReadSeenReadFlagInfo(scene, &ReadFlags[scene].info, &pack, &ReadFlags[scene].infoSize);
  }
}

void PushReadFlags() {
  for (int scene = 0; scene < kSceneCount; ++scene) {
    ReadFlagRecord& record = ReadFlags[scene];
    if (record.bits.handle == 0) continue;
    MemFree(record.pushed);
    MemAlloc(record.pushed, record.byteSize, "VYK_READ_FLAG_PUSH");
    if (record.pushed.handle != 0)
      std::memcpy(record.pushed.data, record.bits.data, record.byteSize);
  }
}

// The copies stay allocated, so the same snapshot can be put back again until FreePushedReadFlags
// runs.
void PopReadFlags() {
  for (int scene = 0; scene < kSceneCount; ++scene) {
    ReadFlagRecord& record = ReadFlags[scene];
    if (record.bits.handle != 0 && record.pushed.handle != 0) {
      std::memcpy(record.bits.data, record.pushed.data, record.byteSize);
    }
  }
}

void FreePushedReadFlags() {
  for (ReadFlagRecord& record : ReadFlags) MemFree(record.pushed);
}

}  // namespace sf
