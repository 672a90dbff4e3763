/*
 * Turns a scene number into bytecode that can run, and keeps the tables needed to find it.
 * LocateSeen picks a loose file or the scene pack from SeenLocationTable and SeenPackIndex, so
 * both are to be filled before a scene is looked up. ReadLocatedSeen then fetches the raw bytes,
 * and LoadSeen checks the header, expands the body and points the SceneRecord at the new image. An
 * image has one owner at a time: CacheCurrentSeen hands it from the record to SceneCache, and
 * TakeFromCache hands it back. The list of declared names is gathered through the same locate and
 * read steps.
 */
#include "interpreter/flow/scene_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "base/byte_ops.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/lzss.h"
#include "base/pack_archive.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/saves/read_flags.h"

namespace sf {

SceneRecord LiveSceneRecord;
SceneCacheEntry SceneCache[kSceneCacheEntries];
// One byte per scene number: 0 when no loose file was found, otherwise one of the kLooseIn values
// below.
uint8_t SeenLocationTable[kSceneCount];
// An array of SeenPackRecord indexed directly by scene number. A zero handle means that no scene
// can come from the pack.
MemBlock SeenPackIndex;
MemBlock ReadFlagTable;
int SeenPackInBaseFolder = 0;
// Where the pack begins inside the file that holds it. It is added to record offsets when reading,
// and a nonzero value means that the pack is itself an entry of an archive.
int SeenPackBaseOffset = 0;
platform::LocalTime CurrentSceneFileTime{};
platform::LocalTime SeenPackFileTime{};
// Room for kNamaeCount entries, of which the first NamaeControlCount are filled.
MemBlock NamaeControl;
int NamaeControlCount = 0;

namespace {

constexpr char kSceneDataTag[] = "SEEN_DATA";
constexpr int kLooseInTxtFolder = 1;
constexpr int kLooseInDataFolder = 2;

// ■ＥＲＲ：シーン番号の指定が異常です。(Seen%04d)
constexpr char kBadSceneNumber[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x94\xD4\x8D\x86\x82\xCC\x8Ew\x92\xE8\x82"
    "\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B(Seen%04d)";
// ■ＥＲＲ：シーンが見つかりませんでした。(Seen%04d)
constexpr char kSceneNotFound[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B(Seen%04d)";
// ■ＥＲＲ：シーンが読み込めませんでした。(Seen%04d)
constexpr char kSceneUnreadable[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF"
    "\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B(Seen%04d)";
// ■ＥＲＲ：シーンのコンパイルバージョンが違います(Seen%04d)。または Sunfable を起動し直して下さい。
constexpr char kWrongVersion[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x82\xCC\x83R\x83\x93\x83p\x83"
    "C\x83\x8B"
    "\x83o\x81[\x83W\x83\x87\x83\x93\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82\xB7(Seen%04d)\x81"
    "B\x82"
    "\xDC\x82\xBD\x82\xCD Sunfable \x82\xF0\x8BN\x93\xAE\x82\xB5\x92\xBC\x82\xB5\x82\xC4\x89\xBA"
    "\x82\xB3\x82\xA2\x81"
    "B";
// ｹﾞｰﾑEXEﾊﾞｰｼﾞｮﾝ:%03d  ｺﾝﾊﾟｲﾙﾊﾞｰｼﾞｮﾝ:%03d
constexpr char kVersionDetail[] =
    "\xB9\xDE\xB0\xD1"
    "EXE\xCA\xDE\xB0\xBC\xDE\xAE\xDD:%03d  \xBA\xDD\xCA\xDF\xB2\xD9\xCA\xDE\xB0"
    "\xBC\xDE\xAE\xDD:%03d";
// ■ＥＲＲ：進展テキスト(Seen.txt)が見つかりませんでした。
constexpr char kPackNotFound[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x90i\x93W\x83"
    "e\x83L\x83X\x83g(Seen.txt)\x82\xAA\x8C\xA9"
    "\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B";

// The program's own compile version, shown beside a scene's when they differ.
constexpr int kEngineCompileVersion = 2;
// Bytes of the bytecode that a keyed scene scrambles with SceneKey, both ends included.
constexpr int kKeyedFirst = 384;
constexpr int kKeyedLast = 640;

// Bytes of the scene pack as the index records measure it; 0 while no index is loaded.
int64_t seenPackSize = 0;

void ReportSceneError(const char* format, int scene) {
  FormatString(SharedTextBuffer, format, scene);
  DebugMsgReport(SharedTextBuffer, nullptr, kDebugMsgError, kDebugMsgNoCategory);
}

const char* ScenePackName() { return Gameexe.program.foldNameTable[0].pack; }
int TxtKindSlot() { return FoldNameKindSlot[0]; }

// The archive the scene pack was found in as an entry: the archive of its pack slot.
const char* ScenePackArchiveName() {
  // The slot number comes from a table, so its range is checked before it indexes PackSlot.
  const int slot = KindPackSlot[kScenePackKind];
  return slot >= 0 && slot < kPackSlots ? PackSlot[slot].name : "";
}

// The scene pack's path: in the TXT folder, in the data folder, or its archive in the data folder.
// A name that would leave the game folder gives an empty path: the pack is missing.
void BuildSeenPackPath(char* path) {
  if (SeenPackInBaseFolder == 0) {
    BuildPath(path, kBaseSlotData, TxtKindSlot(), ScenePackName(), kPathSize);
  } else {
    BuildPath(path, 0, -1, SeenPackBaseOffset != 0 ? ScenePackArchiveName() : ScenePackName(),
              kPathSize);
  }
}

// Record n sits at byte n * sizeof record, with no search. Nothing is checked here: n must be in
// range and the index loaded, which LocateSeen makes sure of first. The copy avoids relying on the
// block's alignment.
SeenPackRecord PackRecordOf(int n) {
  SeenPackRecord record;
  std::memcpy(&record, SeenPackIndex.As<const uint8_t>() + n * sizeof record, sizeof record);
  return record;
}

// A record names a part of the pack behind the index.
bool PackRecordValid(const SeenPackRecord& record) {
  // The sum is taken in 64 bits: an offset of 2,000,000,000 with a size of 1,000,000,000 would
  // overflow an int. While seenPackSize is 0, no record passes.
  return record.offset > 0 && record.size > 0 &&
         static_cast<int64_t>(record.offset) + record.size <= seenPackSize;
}

// The header ints that the loader follows all lie inside the file: the packed body, and the
// read-flag information inside the header area in front of it.
bool HeaderFits(const SeenHeader& header, int fileSize) {
  // Both ends are 64-bit, so large header values cannot wrap round and slip under the limits.
  const int64_t bodyEnd = static_cast<int64_t>(header.bodyOffset) + header.packedBodySize;
  const int64_t infoEnd = static_cast<int64_t>(header.readFlagInfoOffset) + header.readFlagInfoSize;
  // The body must at least hold an LzssBlock, because ExpandSceneImage reads unpackedSize from it
  // before decoding. The read-flag information must end before the body, since of the raw file
  // only the area in front of the body is copied into the image, and rec.readFlagInfo points
  // there.
  return header.bodyOffset >= static_cast<int>(sizeof(SeenHeader)) &&
         header.packedBodySize >= static_cast<int>(sizeof(LzssBlock)) && bodyEnd <= fileSize &&
         header.bytecodeSize > 0 &&
         static_cast<uint32_t>(header.bytecodeSize) <= kLzssMaxUnpackedSize &&
         header.readFlagCount >= 0 && header.readFlagInfoOffset >= 0 &&
         header.readFlagInfoSize >= 0 && infoEnd <= header.bodyOffset;
}

// 1 for 10-byte command headers (ten-thousands digit 2), else 2 for the 8-byte form.
int HeaderFormOf(int version) { return version / 10000 % 10 == 2 ? 1 : 2; }
// Tests the millions digit: 1010002 gives 1 and is keyed, 10002 gives 0 and is not.
bool IsKeyedVersion(int version) { return version / 1000000 % 10 != 0; }

// Unscrambles and expands the packed body behind the header area into a new image; the expanded
// bytecode must be exactly the size the header declares. An empty image when it is not.
MemBlock ExpandSceneImage(uint8_t* file, const SeenHeader& header) {
  std::span<uint8_t> body(file + header.bodyOffset, static_cast<size_t>(header.packedBodySize));
  // Changes the file buffer in place, repeating the table as often as needed. The LzssBlock at the
  // front is scrambled too, so this has to come before unpackedSize is read.
  for (size_t i = 0; i < body.size(); ++i) body[i] ^= SeenBodyTable[i % sizeof SeenBodyTable];
  MemBlock image;
  if (ReadU32(body.data() + offsetof(LzssBlock, unpackedSize)) !=
      static_cast<uint32_t>(header.bytecodeSize)) {
    return image;
  }
  // One block holds the header area followed by the bytecode: a bodyOffset of 1000 and a
  // bytecodeSize of 5000 make 6000 bytes. The header's own offsets therefore stay valid inside the
  // image.
  MemAlloc(image, header.bodyOffset + header.bytecodeSize, kSceneDataTag);
  if (image.handle == 0) return image;
  std::memcpy(image.data, file, static_cast<size_t>(header.bodyOffset));
  // The decoder writes straight behind the header area, bounded by the declared size.
  MemBlock bytecode{image.handle, image.As<uint8_t>() + header.bodyOffset};
  // The bytecode block borrows the image's handle with a shifted data pointer, so it is not freed
  // separately.
  int error = 0;
  const int expanded =
      DecodeLzssBytesChecked(body, bytecode, error, static_cast<size_t>(header.bytecodeSize));
  // A short result counts as a failure as well. The caller recognises either by the image's zero
  // handle.
  if (error != 0 || expanded != header.bytecodeSize) MemFree(image);
  return image;
}

// Works on expanded bytecode, with the key starting at byte 384. A size of 500 changes bytes 384
// to 499; a size of 300 gives a last index of 299, so the loop does not run.
void ApplySceneKey(uint8_t* bytecode, int size) {
  const int last = std::min(kKeyedLast, size - 1);
  for (int i = kKeyedFirst; i <= last; ++i) {
    bytecode[i] ^= SceneKey[(i - kKeyedFirst) % sizeof SceneKey];
  }
}

// Points rec at a loaded image.
void AttachImage(InterpContext& ctx, SceneRecord& rec, MemBlock image, int n) {
  const auto* bytes = image.As<const uint8_t>();
  // The record takes over the block, and the pointers set below lead into it. rec.cur is not set
  // here: SetScenePosition works it out from ctx.offset.
  rec.block = image;
  rec.header = reinterpret_cast<const SeenHeader*>(bytes);
  rec.headerForm = HeaderFormOf(rec.header->compileVersion);
  rec.readFlagInfo = bytes + rec.header->readFlagInfoOffset;
  rec.bytecode = bytes + rec.header->bodyOffset;
  rec.size = rec.header->bytecodeSize;
  ctx.loadedScene = n;
}

// Takes scene n out of the cache into rec; false when it is not cached.
bool TakeFromCache(InterpContext& ctx, SceneRecord& rec, int n, int headerOnly) {
  // The handle is tested along with the number, because an empty entry also carries some scene
  // number.
  const auto hit =
      std::find_if(std::begin(SceneCache), std::end(SceneCache),
                   [n](const SceneCacheEntry& e) { return e.block.handle != 0 && e.scene == n; });
  if (hit == std::end(SceneCache)) return false;
  // Being cached is answer enough for a header check; the entry stays where it is and rec is not
  // touched.
  if (headerOnly != 0) return true;
  AttachImage(ctx, rec, hit->block, n);
  if (DebugModeFlag != 0) CurrentSceneFileTime = hit->fileTime;
  // Closes the gap and keeps the newest-first order: with a hit at index 1, entry 2 moves to 1,
  // entry 3 to 2, and so on.
  std::move(hit + 1, std::end(SceneCache), hit);
  // The last entry would otherwise still name a block that belongs to its neighbour or, when the
  // hit was the last one, to rec. It would then be freed twice.
  SceneCache[kSceneCacheEntries - 1] = SceneCacheEntry{};
  return true;
}

// Marks in SeenLocationTable every scene file "SeenNNNN.txt" of the folder.
void MarkLooseScenes(const char* folder, uint8_t location) {
  for (const platform::FolderEntry& entry : platform::ListFolder(folder, "Seen????.txt")) {
    if (entry.kind != platform::PathKind::kFile) continue;
    const char* digits = entry.name.c_str() + 4;
    // The wildcard also matches names such as "SeenABCD.txt", so the four characters after "Seen"
    // are checked. "Seen0123.txt" then marks entry 123.
    if (!std::all_of(digits, digits + 4, [](char c) { return c >= '0' && c <= '9'; })) continue;
    SeenLocationTable[std::atoi(std::string(digits, 4).c_str())] = location;
  }
}

// The pack's length as its records count it: the file, or its entry in the archive.
int64_t SeenPackLength(const char* path) {
  // Inside an archive the file's own length says nothing about the pack, so the entry's length is
  // used.
  if (SeenPackBaseOffset != 0) {
    int size = 0;
    PackLocateEntry(ScenePackName(), KindPackSlot[kScenePackKind], 0, nullptr, &size, nullptr);
    return size;
  }
  platform::FileInfo info;
  return platform::GetFileInfo(path, &info) ? static_cast<int64_t>(info.size) : 0;
}

// Appends a declared name to NamaeControl unless it is there already. Names longer than the
// entry's field are cut on a character boundary.
void AddDeclaredName(const uint8_t* bytes, int length) {
  auto* entries = NamaeControl.As<NamaeEntry>();
  int kept = 0;
  // Steps by whole characters, so a two-byte character that would cross the limit is left out
  // entirely. One byte of the field is kept back, as nameSize counts one more than the bytes kept:
  // a six-byte name has nameSize 7.
  while (kept < length) {
    const int step = IsStrLeadByte(bytes[kept]) && kept + 1 < length ? 2 : 1;
    if (kept + step > kNamaeNameSize - 1) break;
    kept += step;
  }
  // The comparison uses the cut length, so long names that differ only behind the cut become one
  // entry.
  for (int i = 0; i < NamaeControlCount; ++i) {
    if (entries[i].nameSize == kept + 1 && std::memcmp(entries[i].name, bytes, kept) == 0) return;
  }
  // There is no bounds check here; the loop in CollectDeclaredNames stops once kNamaeCount entries
  // are filled.
  NamaeEntry& entry = entries[NamaeControlCount++];
  std::memcpy(entry.name, bytes, static_cast<size_t>(kept));
  entry.nameSize = kept + 1;
}

// Walks the name list of a scene file, bounded by the bytes read.
void CollectDeclaredNames(const uint8_t* file, int fileSize) {
  // The caller must have made sure that the file holds a whole SeenHeader.
  SeenHeader header;
  std::memcpy(&header, file, sizeof header);
  if (!IsSupportedVersion(header.compileVersion) || header.nameCount <= 0) return;
  // The list is a chain of a 4-byte length followed by that many bytes: a name of length 6 at
  // offset 100 puts the next one at 110. A length that is negative or runs past the file ends the
  // walk, and names already added stay.
  int64_t at = header.nameListOffset;
  for (int i = 0; i < header.nameCount && NamaeControlCount < kNamaeCount; ++i) {
    if (at < 0 || at + 4 > fileSize) return;
    const int32_t length = static_cast<int32_t>(ReadU32(file + at));
    if (length < 0 || at + 4 + length > fileSize) return;
    AddDeclaredName(file + at + 4, length);
    at += 4 + length;
  }
}

}  // namespace

// 0 means loose files without a pack. 1 means that the pack is required and loose files in the TXT
// folder are ignored. With other values both are used, and a loose file wins over the pack.
int SeenPackMode() { return Gameexe.program.foldNameTable[0].mode; }

// The last two decimal digits must be 02: 10002 is accepted, 10003 is refused.
bool IsSupportedVersion(int version) { return version % 100 == 2; }

void BuildSeenLocationTable() {
  std::memset(SeenLocationTable, 0, sizeof SeenLocationTable);
  char folder[kPathSize];
  if (SeenPackMode() != 1) {
    FormatString(folder, "%s\\%s", BaseFolderTable[kBaseSlotData], KindFolderTable[TxtKindSlot()]);
    MarkLooseScenes(folder, kLooseInTxtFolder);
  }
  // Runs second, so a scene present in both folders is taken from this one. This folder is
  // searched in every pack mode.
  MarkLooseScenes(BaseFolderTable[0], kLooseInDataFolder);
}

// Returns -1 for a number out of range, 0 when the scene is not found, 1 for a loose file and 2
// for the pack. The path may be null when just the answer is wanted; for -1 and 0 it is left
// empty.
int LocateSeen(int n, char* path) {
  if (path != nullptr) path[0] = '\0';
  if (n < 0 || n >= kSceneCount) return -1;
  char scratch[kPathSize];
  char* out = path != nullptr ? path : scratch;
  switch (SeenLocationTable[n]) {
    case kLooseInTxtFolder:
      FormatString(out, kPathSize, "%s\\%s\\Seen%04d.txt", BaseFolderTable[kBaseSlotData],
                   KindFolderTable[TxtKindSlot()], n);
      return 1;
    case kLooseInDataFolder:
      FormatString(out, kPathSize, "%s\\Seen%04d.txt", BaseFolderTable[0], n);
      return 1;
    default:
      break;
  }
  // The handle is tested before PackRecordOf, which reads from the index block without looking.
  if (SeenPackMode() == 0 || SeenPackIndex.handle == 0 || !PackRecordValid(PackRecordOf(n))) {
    return 0;
  }
  BuildSeenPackPath(out);
  return 2;
}

// Takes the location and path that LocateSeen gave for n. A negative maxBytes reads the whole
// scene. An open pack handle replaces the path for pack scenes, which spares reopening the file
// when many are read in a row.
int ReadLocatedSeen(int n, int location, const char* path, MemBlock& block, int maxBytes,
                    platform::File* pack) {
  if (location == 1) {
    return maxBytes < 0 ? ReadWholeFile(path, block, -1, -1, kSceneDataTag)
                        : ReadFileRange(path, block, 0, maxBytes, -1, -1, kSceneDataTag);
  }
  if (location != 2) return 0;
  const SeenPackRecord record = PackRecordOf(n);
  const int size = maxBytes < 0 ? record.size : std::min(maxBytes, record.size);
  // A record offset of 5000 in a pack that begins at 200000 in its archive reads from 205000.
  const int64_t offset = static_cast<int64_t>(record.offset) + SeenPackBaseOffset;
  const int read = pack != nullptr && pack->IsOpen()
                       ? ReadFromHandle(pack, size, block, kSceneDataTag, offset)
                       : ReadFileRange(path, block, offset, size, -1, -1, kSceneDataTag);
  // A pack read is all or nothing: a short one is dropped and reported as 0. For a loose file the
  // count read is passed on as it is.
  if (read == size) return read;
  MemFree(block);
  return 0;
}

// Returns 1 on success, and on failure reports the error and returns 0 with rec unchanged.
// AttachImage overwrites rec.block without freeing it, so an image still held must be put away
// first, as SwitchToSeen does.
int LoadSeen(InterpContext& ctx, SceneRecord& rec, int n, int headerOnly) {
  if (TakeFromCache(ctx, rec, n, headerOnly)) return 1;
  char path[kPathSize];
  const int location = LocateSeen(n, path);
  if (location <= 0) {
    ReportSceneError(location < 0 ? kBadSceneNumber : kSceneNotFound, n);
    return 0;
  }
  MemBlock file;
  const int fileSize = ReadLocatedSeen(n, location, path, file, -1, nullptr);
  if (fileSize < static_cast<int>(sizeof(SeenHeader))) {
    MemFree(file);
    ReportSceneError(kSceneUnreadable, n);
    return 0;
  }
  if (DebugModeFlag != 0 && path[0] != '\0') {
    GetFileLocalTime(path, -1, -1, &CurrentSceneFileTime);
  }
  auto* bytes = file.As<uint8_t>();
  SeenHeader header;
  // A copy, because the header is still consulted after the file block has been freed.
  std::memcpy(&header, bytes, sizeof header);
  if (!IsSupportedVersion(header.compileVersion)) {
    MemFree(file);
    FormatString(SharedTextBuffer, kWrongVersion, n);
    char detail[128];
    FormatString(detail, kVersionDetail, kEngineCompileVersion, header.compileVersion % 100);
    DebugMsgReport(SharedTextBuffer, detail, kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  // Has to pass before ExpandSceneImage, which follows the header's offsets and sizes without
  // checking them.
  if (!HeaderFits(header, fileSize)) {
    MemFree(file);
    ReportSceneError(kSceneUnreadable, n);
    return 0;
  }
  // The version and layout have been checked by now, but the body has not been expanded, so a 1
  // here does not promise that a full load succeeds.
  if (headerOnly != 0) {
    MemFree(file);
    return 1;
  }
  MemBlock image = ExpandSceneImage(bytes, header);
  MemFree(file);
  if (image.handle == 0) {
    ReportSceneError(kSceneUnreadable, n);
    return 0;
  }
  // Done once, before the image can reach the cache. Applying the XOR again to a cached image
  // would scramble it, which is why TakeFromCache leaves the bytes alone.
  if (IsKeyedVersion(header.compileVersion)) {
    ApplySceneKey(image.As<uint8_t>() + header.bodyOffset, header.bytecodeSize);
  }
  AttachImage(ctx, rec, image, n);
  return 1;
}

void CacheCurrentSeen(InterpContext& ctx, SceneRecord& rec) {
  if (rec.block.handle == 0) return;
  // The oldest image gives way. The others then move back by one, and slot 0 takes over the
  // record's block.
  MemFree(SceneCache[kSceneCacheEntries - 1].block);
  std::move_backward(std::begin(SceneCache), std::end(SceneCache) - 1, std::end(SceneCache));
  SceneCache[0] = {rec.block, ctx.loadedScene, CurrentSceneFileTime};
  // The record points into the image no more: the cache may free it.
  rec.block = {};
  rec.header = nullptr;
  rec.readFlagInfo = nullptr;
  rec.bytecode = nullptr;
  rec.cur = nullptr;
  rec.size = 0;
  ctx.loadedScene = -1;
}

// Returns 1 with scene n attached but rec.cur still null, so the caller has to set the position.
// On failure it returns 0 and tries to bring the previous scene back. Asking for the scene already
// loaded works too: it goes into the cache and comes straight out again.
int SwitchToSeen(InterpContext& ctx, SceneRecord& rec, int n) {
  const int previous = rec.block.handle != 0 ? ctx.loadedScene : -1;
  CacheCurrentSeen(ctx, rec);
  if (LoadSeen(ctx, rec, n, 0) != 0) return 1;
  // ctx.offset still belongs to the previous scene, so its position can be restored from it.
  if (previous >= 0 && LoadSeen(ctx, rec, previous, 0) != 0) SetScenePosition(rec, ctx);
  return 0;
}

void FreeQueuedText(SceneRecord& rec) {
  // RunScript treats a nonzero queuedText handle as text still to be printed, so freeing it also
  // cancels that text.
  MemFree(rec.queuedText);
  rec.queuedTextPos = nullptr;
}

void ReleaseSceneData(InterpContext& ctx, SceneRecord& rec) {
  // Moving the current image into the cache first lets the loop below free it with the others.
  CacheCurrentSeen(ctx, rec);
  FreeQueuedText(rec);
  for (SceneCacheEntry& entry : SceneCache) {
    MemFree(entry.block);
    entry = SceneCacheEntry{};
  }
}

int SceneEntryOffset(const SceneRecord& rec, int entry) {
  if (rec.block.handle == 0) return 0;
  // Entry -1 reads specialEntryOffset[0] and -2 reads specialEntryOffset[1]. Numbers that fit
  // neither table give 0, the start of the bytecode.
  if (entry == -1 || entry == -2) return rec.header->specialEntryOffset[-entry - 1];
  if (entry >= 0 && entry < kSceneEntryPoints) return rec.header->entryOffset[entry];
  return 0;
}

// rec must already hold scene n, since the offset comes from its header. Only the context changes
// here; rec.cur follows when SetScenePosition runs, which RunScript does at its start.
void SetSeenStartPos(InterpContext& ctx, int n, int entry, SceneRecord& rec) {
  ctx.scene = n;
  ctx.entry = entry;
  ctx.offset = SceneEntryOffset(rec, entry);
  ctx.callKind = 0;
  ctx.farCallType = 0;
  NoteCurrentPosition(ctx, n, entry);
}

int SetScenePosition(SceneRecord& rec, const InterpContext& ctx) {
  // Scene 0 is refused. An offset equal to the size is allowed and points just past the bytecode,
  // which RunScript reports as the scene's end; a refused position leaves rec.cur null, which it
  // reports as a missing position.
  if (ctx.scene > 0 && ctx.scene < kSceneCount && rec.block.handle != 0 && ctx.offset >= 0 &&
      ctx.offset <= rec.size) {
    rec.cur = rec.bytecode + ctx.offset;
    return 1;
  }
  rec.cur = nullptr;
  return 0;
}

platform::File OpenSeenPack() {
  char path[kPathSize];
  BuildSeenPackPath(path);
  return OpenFileRead(path);
}

// Returns 0 just when the pack is required and its index could not be read. In the other modes a
// missing pack is no error, and loose scenes still get their read-flag counts.
int LoadSeenPackIndex() {
  FreeSeenPackIndex();
  const int mode = SeenPackMode();
  if (mode == 0) return 1;
  char path[kPathSize];
  BuildSeenPackPath(path);
  if (FileExists(path, -1, -1) == 1 &&
      ReadFileRange(path, SeenPackIndex, SeenPackBaseOffset, kSeenPackIndexBytes, -1, -1,
                    "SEEN_PACK_HEADER") != kSeenPackIndexBytes) {
    MemFree(SeenPackIndex);
  }
  int result = 1;
  if (SeenPackIndex.handle != 0) {
    // Needed before scenes are looked up below, because PackRecordValid rejects every record while
    // the size is 0.
    seenPackSize = SeenPackLength(path);
    // For a pack inside an archive the file's time would be the archive's, so it is not taken.
    if (SeenPackBaseOffset == 0) GetFileLocalTime(path, -1, -1, &SeenPackFileTime);
  } else if (mode == 1) {
    DebugMsgReport(kPackNotFound, nullptr, kDebugMsgError, kDebugMsgNoCategory);
    result = 0;
  }
  MemAlloc(ReadFlagTable, kSceneCount * static_cast<int>(sizeof(int32_t)), "ReadFlagTable");
  if (ReadFlagTable.handle == 0) return result;
  // Opened once and shared by the whole loop instead of once per scene.
  platform::File pack = OpenSeenPack();
  auto* counts = ReadFlagTable.As<int32_t>();
  for (int n = 0; n < kSceneCount; ++n) counts[n] = ReadSeenReadFlagInfo(n, nullptr, &pack);
  return result;
}

void FreeSeenPackIndex() {
  MemFree(SeenPackIndex);
  MemFree(ReadFlagTable);
  seenPackSize = 0;
}

bool SameNamaeName(const NamaeEntry& a, const NamaeEntry& b) {
  // The range is checked first because nameSize - 1 is the length compared. A nameSize of 0
  // matches nothing, not even another 0.
  return a.nameSize == b.nameSize && a.nameSize >= 1 && a.nameSize <= kNamaeNameSize &&
         std::memcmp(a.name, b.name, static_cast<size_t>(a.nameSize - 1)) == 0;
}

void BuildNamaeControl() {
  MemFree(NamaeControl);
  MemAlloc(NamaeControl, kNamaeCount * static_cast<int>(sizeof(NamaeEntry)), "NAMAE_CONTROL");
  NamaeControlCount = 0;
  if (NamaeControl.handle == 0) return;
  char path[kPathSize];
  for (int n = 0; n < kSceneCount; ++n) {
    const int location = LocateSeen(n, path);
    // Scene numbers without a file are normal here and are passed over without a report.
    if (location <= 0) continue;
    MemBlock file;
    const int size = ReadLocatedSeen(n, location, path, file, -1, nullptr);
    if (size >= static_cast<int>(sizeof(SeenHeader)))
      CollectDeclaredNames(file.As<uint8_t>(), size);
    MemFree(file);
  }
  auto* declared = NamaeControl.As<NamaeEntry>();
  auto& registered = Gameexe.tables.namae;
  // Clears the marks on both sides first, so that after the loops a used of 1 means the name is
  // both declared by a scene and registered in the configuration.
  for (int i = 0; i < kNamaeCount; ++i) declared[i].used = registered[i].used = 0;
  for (int i = 0; i < Gameexe.tables.namaeCount; ++i) {
    for (int j = 0; j < NamaeControlCount; ++j) {
      if (SameNamaeName(declared[j], registered[i])) {
        declared[j].used = registered[i].used = 1;
        // Declared names are unique, so there is no second match to look for.
        break;
      }
    }
  }
}

}  // namespace sf
