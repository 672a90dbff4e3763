/*
 * Writes, checks and reads the numbered save slots, each file being a header, an optional packed
 * thumbnail and the packed state image. SaveToSlot gathers these parts in SaveBuilder and hands
 * them to the safety write, which replaces a file only after its temporary copy has been read back
 * and compared. Loading runs CheckSaveHeader before anything is unpacked. Title edits, copies,
 * swaps, deletions and the sorting by time work on SaveHeaderCache, so each change to a slot's
 * file has to be followed there.
 */
#include "interpreter/saves/save_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/lzss.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace sf {

int SaveEnabledFlag = 0;
int LoadCameFromChoice = -1;

// One buffer shared by all appends. It must be emptied with FreeSaveBytes after a save, or the
// next file would start with the old bytes.
SaveFileBuilder SaveBuilder;
// An entry's header counts only while its loaded mark is set. GetSaveHeader hands out pointers
// into this table, so a later edit, copy or swap changes what they show.
SaveHeaderCacheEntry SaveHeaderCache[kSaveSlotCount];

namespace {

// Whether an entry of the cache was marked loaded since it was last cleared.
bool headerLoadedSinceClear = false;

constexpr int kSaveBuilderStep = 1024 * 1024;
constexpr uint32_t kSafetySaveRetryDelayMs = 500;

SafetySaveWrittenHook safetySaveWrittenHook = nullptr;

// "<base>_tmp.<ext>" of a name: the extension is the text after the last "." of the file part.
// A name without one gets "_tmp" appended.
std::string SafetySaveTmpName(const char* name) {
  const std::string full(name);
  const size_t filePart = full.find_last_of("\\/");
  const size_t dot = full.rfind('.');
  // A dot ahead of the last separator belongs to a folder, not to an extension. "save001.sav"
  // becomes "save001_tmp.sav", while "a.b/save" becomes "a.b/save_tmp".
  if (dot == std::string::npos || (filePart != std::string::npos && dot < filePart)) {
    return full + "_tmp";
  }
  return full.substr(0, dot) + "_tmp" + full.substr(dot);
}

bool SaveFolderFilePath(char (&path)[kPathSize], const char* name) {
  return BuildPath(path, kBaseSlotSave, kKindSlotSaveData, name) == 1;
}

// Writes the bytes to a new file and flushes them to the disk. Whatever had the name (a link to
// a file elsewhere too) is removed first, and the file is made anew, never written through.
bool WriteAndSync(const char* path, const void* data, int size) {
  platform::DeleteFile(path);
  platform::File file(path, platform::OpenMode::kCreateNew);
  if (!file.IsOpen()) return false;
  if (size > 0 && !file.Write(data, static_cast<size_t>(size))) return false;
  // The data must reach the disk before the caller renames the file; otherwise a power loss could
  // leave the new name on incomplete contents.
  return file.Sync();
}

// True when the file holds exactly the size bytes of data.
bool ReadsBackEqual(const char* tmpName, const void* data, int size) {
  MemBlock back;
  const int got =
      ReadWholeFile(tmpName, back, kBaseSlotSave, kKindSlotSaveData, "VykSafetySaveComp");
  // The length is compared first so that memcmp stays inside the block read. For size 0 the
  // contents are not touched, as there may be no data pointer.
  const bool equal = got == size && (size == 0 || std::memcmp(back.data, data, size) == 0);
  if (back.handle != 0) MemFree(back);
  return equal;
}

}  // namespace

// Writes a temporary file next to the target, reads it back and only then renames it over the
// target. On any failure the target keeps its previous contents and false is returned. Size 0 is
// valid and gives an empty file.
bool SafetySaveFile(const char* name, const void* data, int size) {
  if (name == nullptr || size < 0 || (data == nullptr && size > 0)) return false;
  const std::string tmpName = SafetySaveTmpName(name);
  char tmpPath[kPathSize];
  char targetPath[kPathSize];
  if (!SaveFolderFilePath(tmpPath, tmpName.c_str()) || !SaveFolderFilePath(targetPath, name)) {
    return false;
  }
  bool written = WriteAndSync(tmpPath, data, size);
  // Runs before the read-back, so whatever the hook does to the temporary file is seen by the
  // comparison.
  if (written && safetySaveWrittenHook != nullptr) safetySaveWrittenHook(tmpPath);
  // The rename replaces the target in one step, so there is no moment without a save file.
  written = written && ReadsBackEqual(tmpName.c_str(), data, size) &&
            platform::ReplaceFile(tmpPath, targetPath);
  // A part-written copy would keep a full disk full: nothing stays behind a failure.
  if (!written) platform::DeleteFile(tmpPath);
  return written;
}

// Makes a second and last attempt after half a second, which blocks the calling thread. Invalid
// arguments also go through the wait, since the first failure's cause is not known here.
bool SafetySaveFileRetry(const char* name, const void* data, int size) {
  if (SafetySaveFile(name, data, size)) return true;
  platform::Sleep(kSafetySaveRetryDelayMs);
  return SafetySaveFile(name, data, size);
}

void SetSafetySaveWrittenHook(SafetySaveWrittenHook hook) { safetySaveWrittenHook = hook; }

// Adds bytes to the end of SaveBuilder. Empty input counts as success, which lets SaveToSlot
// append a missing thumbnail without a special case.
bool AppendSaveBytes(const void* data, int size) {
  if (data == nullptr || size <= 0) return true;
  SaveFileBuilder& builder = SaveBuilder;
  if (builder.capacity <= builder.used + size) {
    // Grows by the request plus 1 MB, so that several small appends share one allocation. The
    // first append of 1000 bytes reserves 1049576. The sum is 64-bit so that the limit test below
    // sees the true value.
    const int64_t grown = static_cast<int64_t>(builder.capacity) + size + kSaveBuilderStep;
    if (grown > INT32_MAX) return false;
    if (builder.block.handle == 0) {
      MemAlloc(builder.block, static_cast<int>(grown), "vyk_save_stack");
      if (builder.block.handle == 0) return false;
    } else if (!MemRealloc(builder.block, static_cast<int>(grown))) {
      // used and capacity have not changed yet, so after a failure they still describe what was
      // appended before.
      return false;
    }
    builder.capacity = static_cast<int>(grown);
  }
  std::memcpy(builder.block.As<uint8_t>() + builder.used, data, static_cast<size_t>(size));
  builder.used += size;
  return true;
}

// Resets the counters along with the block; a stale used would make the next append start at an
// old offset.
void FreeSaveBytes() {
  if (SaveBuilder.block.handle != 0) MemFree(SaveBuilder.block);
  SaveBuilder.used = 0;
  SaveBuilder.capacity = 0;
}

namespace {

constexpr const char* kSaveNoteExclusive =
    "\x83\x5A\x81\x5B\x83\x75\x81\x69\x81\x9A\x90\xEA\x97\x70\x83\x54\x83\x80\x83\x6C\x83\x43\x83"
    "\x8B\x8E\x67\x97\x70\x81\x6A";  // セーブ（★専用サムネイル使用）
constexpr const char* kSaveNoteCaptured =
    "\x83\x5A\x81\x5B\x83\x75\x81\x69\x81\x99\x83\x54\x83\x80\x83\x6C\x83\x43\x83\x8B\x97\x4C\x82"
    "\xE8\x81\x6A";  // セーブ（☆サムネイル有り）
constexpr const char* kSaveNote = "\x83\x5A\x81\x5B\x83\x75";  // セーブ
// ■ＥＲＲ：セーブ (with the file name): nothing was saved.
constexpr char kSaveFailedText[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "F\x83\x5A\x81\x5B\x83\x75";

// The header's game identifier, which a file need not terminate, against "#CAPTION=".
bool IsThisGame(const char (&gameId)[128]) {
  // One byte longer than the field, so an identifier that fills all 128 bytes still gets a
  // terminator.
  char id[sizeof gameId + 1];
  std::memcpy(id, gameId, sizeof gameId);
  id[sizeof gameId] = '\0';
  return StrCompare(id, Gameexe.program.caption) == 0;
}

// The raw body size has to match exactly because the unpacked bytes are copied as a whole over the
// state image. Of the version only the last two digits matter: 102 passes, 103 does not.
bool AcceptSaveHeader(const SaveHeader& header) {
  return header.headerSize == kSaveHeaderSize && header.bodyRawSize == kSaveBodyRawSize &&
         header.version % 100 == 2 && IsThisGame(header.gameId);
}

int ReadSaveFile(const char* name, MemBlock& block, const char* tag) {
  // Turns a negative failure result into 0, so callers need only one size comparison.
  return std::max(ReadWholeFile(name, block, kBaseSlotSave, kKindSlotSaveData, tag), 0);
}

void FreeIfHeld(MemBlock& block) {
  if (block.handle != 0) MemFree(block);
}

// Unpacks the body of a file that CheckSaveHeader found good; false unless it gives exactly the
// image's size without a decoding error.
bool UnpackSaveBody(const uint8_t* file, int size, void* dst) {
  SaveHeader header;
  std::memcpy(&header, file, sizeof header);
  // Relies on CheckSaveHeader having placed bodyOffset inside the file; otherwise the subtraction
  // could go negative and become a huge length.
  const std::span<const uint8_t> packed(file + header.bodyOffset,
                                        static_cast<size_t>(size - header.bodyOffset));
  MemBlock body;
  int error = 0;
  const bool good = DecodeLzssBytesChecked(packed, body, error) == kSaveBodyRawSize && error == 0;
  // dst is written only after the complete body has decoded to the right size, so a damaged save
  // leaves the caller's image as it was.
  if (good) std::memcpy(dst, body.data, kSaveBodyRawSize);
  MemFreeUntracked(body);
  return good;
}

// Replaces the header at the start of the slot's file through the safety write and sets the
// file's times back, so that an edit does not make a save look newer. 1 written, 0 failed, -1
// no file (none is created).
int RewriteSaveHeader(int slot, const SaveHeader& header) {
  char name[16];
  SaveFileName(name, slot);
  platform::FileTime lastAccess = 0;
  platform::FileTime lastWrite = 0;
  // The times must be read before the rewrite, because the replaced file gets new ones.
  if (GetFileTimes(name, kBaseSlotSave, kKindSlotSaveData, nullptr, &lastAccess, &lastWrite) == 0) {
    return -1;
  }
  MemBlock file;
  const int size = ReadSaveFile(name, file, "VykSaveHeaderEdit");
  bool written = false;
  if (size >= kSaveHeaderSize) {
    std::memcpy(file.data, &header, sizeof header);
    written = SafetySaveFileRetry(name, file.data, size);
    if (written) SaveFolderSetFileTimes(name, nullptr, &lastAccess, &lastWrite);
  }
  FreeIfHeld(file);
  return written ? 1 : 0;
}

// Applies edit to a copy of the slot's header; when it changed something the file's header is
// rewritten and the cache follows. False without a header or when the rewrite failed.
template <typename Edit>
bool EditSaveHeader(int slot, Edit edit) {
  const SaveHeader* cached = GetSaveHeader(slot);
  if (cached == nullptr) return false;
  // Works on a copy, so the cached header stays in step with the file when the rewrite fails.
  SaveHeader edited = *cached;
  if (!edit(edited)) return true;
  // Only 0 is a failure. With -1 there is no file to rewrite, and the edit goes into the cached
  // header alone.
  if (RewriteSaveHeader(slot, edited) == 0) return false;
  SaveHeaderCache[slot].header = edited;
  return true;
}

bool SetSaveTitle(int slot, int which, const char* text) {
  return EditSaveHeader(slot, [which, text](SaveHeader& header) {
    // Zero-filled because the whole field is compared and stored: leftover bytes behind the
    // terminator would make equal titles look different and cause a needless rewrite.
    char wanted[kSaveTitleSize] = {};
    StrCopy(wanted, text != nullptr ? text : "", kSaveTitleSize);
    if (std::memcmp(wanted, header.titles[which], kSaveTitleSize) == 0) return false;
    std::memcpy(header.titles[which], wanted, kSaveTitleSize);
    return true;
  });
}

// Keeps a configured count from running past the header cache, and turns a negative one into no
// slots.
int OrdinarySlotCount() { return std::clamp(Gameexe.program.saveCnt, 0, kSaveSlotCount); }

}  // namespace

void ClearSaveHeaderCache() {
  // Only a header read or written marks an entry loaded (copies and swaps move marks that exist);
  // without one since the last clear there is nothing to clear, and the table's 500 KB stay
  // untouched, as at start-up.
  if (!headerLoadedSinceClear) return;
  for (SaveHeaderCacheEntry& entry : SaveHeaderCache) entry.loaded = 0;
  headerLoadedSinceClear = false;
}

bool IsSaveSlot(int slot) { return slot >= 0 && slot < kSaveSlotCount; }

void SaveFileName(char (&name)[16], int slot) {
  // Slot 7 gives "save007.sav". Callers check the slot first, so three digits and the terminator
  // fit the 16 bytes.
  std::snprintf(name, sizeof name, "save%03d.sav", slot);
}

// Returns the cached header, reading it from the file on first use, or null for a bad slot or an
// unusable header. A miss is not remembered, so an empty slot is looked up on disk at each call.
// The pointer belongs to the cache and must not be freed.
const SaveHeader* GetSaveHeader(int slot) {
  if (!IsSaveSlot(slot)) return nullptr;
  SaveHeaderCacheEntry& entry = SaveHeaderCache[slot];
  if (entry.loaded != 0) return &entry.header;
  char name[16];
  SaveFileName(name, slot);
  MemBlock block;
  const int got = ReadFileRange(name, block, 0, kSaveHeaderSize, kBaseSlotSave, kKindSlotSaveData,
                                "VYK_SAVE_HEADER_TMP");
  // File size 0 asks for the header checks only, since the rest of the file was not read. A slot
  // with a damaged body can therefore still have a cached header.
  if (got == kSaveHeaderSize && CheckSaveHeader(0, block.data) == 1) {
    std::memcpy(&entry.header, block.data, sizeof entry.header);
    entry.loaded = 1;
    headerLoadedSinceClear = true;
  }
  FreeIfHeld(block);
  return entry.loaded != 0 ? &entry.header : nullptr;
}

// Returns 0 when the header is not acceptable for this game, 1 when it is good and 2 when the
// header fits but the parts do not lie properly in the file. fileSize 0 means that only the header
// is at hand and ends the check early.
int CheckSaveHeader(int fileSize, const void* file) {
  if (file == nullptr || fileSize < 0 || (fileSize != 0 && fileSize < kSaveHeaderSize)) return 0;
  SaveHeader header;
  std::memcpy(&header, file, sizeof header);
  if (!AcceptSaveHeader(header)) return 0;
  if (fileSize == 0) return 1;
  // Every part must lie inside the file: the thumbnail between the header and the body, the
  // packed body from its offset to the end of the file, which its first int gives.
  const int64_t bodyOffset = header.bodyOffset;
  if (bodyOffset < kSaveHeaderSize || bodyOffset + 4 > fileSize) return 2;
  // A packed size of 0 means no thumbnail, and its offset is then ignored. The sum is 64-bit so
  // that large values from the file cannot wrap below bodyOffset.
  if (header.thumbnailPackedSize < 0 ||
      (header.thumbnailPackedSize > 0 &&
       (header.thumbnailOffset < kSaveHeaderSize ||
        static_cast<int64_t>(header.thumbnailOffset) + header.thumbnailPackedSize > bodyOffset))) {
    return 2;
  }
  int32_t packedSize = 0;
  std::memcpy(&packedSize, static_cast<const uint8_t*>(file) + bodyOffset, sizeof packedSize);
  // The int at the body's start counts the whole packed body, itself included: with 2000 bytes
  // from bodyOffset to the end it must read 2000. A truncated or lengthened file is caught here
  // without unpacking.
  return fileSize - bodyOffset == packedSize ? 1 : 2;
}

// Saves the image taken at the last save point, not the state at the moment of the call. Returns 1
// once the file is in place and 0 when the slot is bad, the player declines, no save point exists
// or the write fails.
int SaveToSlot(int slot, bool playSound, bool confirm) {
  if (!IsSaveSlot(slot)) return 0;
  char name[16];
  SaveFileName(name, slot);
  if (!ConfirmSaveOrLoad(slot, confirm, false)) return 0;
  if (SavePointExists == 0) return 0;
  // Played after the checks that can refuse the save, so a refusal stays silent; a write failure
  // comes later and does not.
  if (playSound) PlaySystemSe(4);

  SaveHeader header;
  // The header goes to disk byte for byte, so unused fields and padding need a fixed value. Zero
  // thumbnail sizes also mark a save without a picture.
  std::memset(&header, 0, sizeof header);
  header.headerSize = kSaveHeaderSize;
  header.version = kSaveFileVersion;
  header.time = platform::GetLocalTime();
  StrCopy(header.gameId, Gameexe.program.caption, sizeof header.gameId);
  std::memcpy(header.subtitle, SavePointImage.gameSubtitle, sizeof header.subtitle);
  header.savePointInfo = SavePointImage.savePointInfo;
  header.thumbnailOffset = kSaveHeaderSize;

  const SaveThumbnail thumbnail = PrepareSaveThumbnail();
  MemBlock packedThumbnail;
  int thumbnailSize = 0;
  if (thumbnail.pixels != nullptr) {
    const size_t count = static_cast<size_t>(thumbnail.width) * thumbnail.height;
    thumbnailSize = EncodeLzssPixels({thumbnail.pixels, count}, packedThumbnail);
    // When packing fails the sizes stay 0 and the game is still saved, only without its thumbnail.
    if (thumbnailSize > 0) {
      header.thumbnailWidth = thumbnail.width;
      header.thumbnailHeight = thumbnail.height;
      header.thumbnailRawSize = static_cast<int32_t>(count * 4);
      header.thumbnailPackedSize = thumbnailSize;
    }
  }
  MemBlock packedBody;
  const int bodySize = EncodeLzssBytes(
      {reinterpret_cast<const uint8_t*>(&SavePointImage), sizeof SavePointImage}, packedBody);
  bool written = false;
  if (bodySize > 0) {
    // With no thumbnail the body follows the header directly. CheckSaveHeader depends on the body
    // being the last part, as it measures from here to the end of the file.
    header.bodyOffset = kSaveHeaderSize + thumbnailSize;
    header.bodyRawSize = kSaveBodyRawSize;
    header.bodyPackedSize = bodySize;
    // The order of the appends is the file layout, and && stops at the first failure so that no
    // incomplete file is written.
    written = AppendSaveBytes(&header, sizeof header) &&
              AppendSaveBytes(packedThumbnail.data, thumbnailSize) &&
              AppendSaveBytes(packedBody.data, bodySize) &&
              SafetySaveFileRetry(name, SaveBuilder.block.data, SaveBuilder.used);
  }
  MemFreeUntracked(packedThumbnail);
  MemFreeUntracked(packedBody);
  FreeSaveBytes();
  // The cache follows the file: a failed write leaves the slot's previous save in both.
  if (written) {
    SaveHeaderCache[slot].header = header;
    SaveHeaderCache[slot].loaded = 1;
    headerLoadedSinceClear = true;
  }

  // The system save, the read flags and the global variables are written even when the slot itself
  // failed, because they do not depend on it.
  if (InterpreterShell.writeSystemSave != nullptr) InterpreterShell.writeSystemSave();
  WriteReadFlagFile();
  WriteGlobalSave();
  FinishSaveThumbnail(thumbnail.kind);
  if (!written) {
    DebugMsgReport(kSaveFailedText, name, kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  const char* note = thumbnail.kind == kExclusiveThumbnail  ? kSaveNoteExclusive
                     : thumbnail.kind == kCapturedThumbnail ? kSaveNoteCaptured
                                                            : kSaveNote;
  DebugMsgReport(note, nullptr, kDebugMsgNote, kDebugMsgSavePoint);
  return 1;
}

// Loads a slot's state image into dst, which must have room for kSaveBodyRawSize bytes. On false
// dst is unchanged.
bool LoadSaveBody(void* dst, int slot) {
  if (dst == nullptr || !IsSaveSlot(slot)) return false;
  char name[16];
  SaveFileName(name, slot);
  MemBlock file;
  const int size = ReadSaveFile(name, file, "VYK_LOAD_TMP");
  const bool loaded = size > 0 && CheckSaveHeader(size, file.data) == 1 &&
                      UnpackSaveBody(file.As<uint8_t>(), size, dst);
  FreeIfHeld(file);
  return loaded;
}

// Returns true when the action may go ahead, which includes each case where no question is asked:
// confirm not wanted, the player's setting off, or no message configured.
bool ConfirmSaveOrLoad(int slot, bool confirm, bool load) {
  char name[16];
  SaveFileName(name, slot);
  const GameexeSystemTexts& texts = Gameexe.init.texts;
  if (!confirm || SystemSave.confirmSaveLoad == 0 || texts.saveLoadMessage[0] == '\0') {
    return true;
  }
  // An empty slot or one with an unusable header has nothing to overwrite or load, so the player
  // is not asked.
  if (FileExists(name, kBaseSlotSave, kKindSlotSaveData) != 1 || GetSaveHeader(slot) == nullptr) {
    return true;
  }
  const char* mess = load ? texts.loadMess : texts.saveMess;
  const char* mess2 = load ? texts.loadMess2 : texts.saveMess2;
  std::string text = mess;
  if (mess2[0] != '\0') text = text + "\n\n" + mess2;
  // Must be paired with the end call after the box, so there can be no return between the two.
  ModalBoxFrame.begin();
  const platform::MessageBoxAnswer answer = platform::ShowMessageBox(
      platform::MessageBoxOwner::kMainWindow, text, load ? texts.loadTitle : texts.saveTitle,
      platform::MessageBoxKind::kYesNo);
  ModalBoxFrame.end();
  return answer == platform::MessageBoxAnswer::kYes;
}

// Like LoadSaveBody, but tells the failures apart with CheckSaveHeader's codes; a body that does
// not unpack also counts as 2. With a null dst the file is only checked, not unpacked.
int ReadSaveSlotImage(int slot, void* dst) {
  if (!IsSaveSlot(slot)) return 0;
  char name[16];
  SaveFileName(name, slot);
  MemBlock file;
  const int size = ReadSaveFile(name, file, "VYK_LOAD_TMP");
  int result = size > 0 ? CheckSaveHeader(size, file.data) : 0;
  if (result == 1 && dst != nullptr && !UnpackSaveBody(file.As<uint8_t>(), size, dst)) result = 2;
  FreeIfHeld(file);
  return result;
}

bool LoadSaveThumbnail(int slot, int* width, int* height, MemBlock* pixels,
                       platform::LocalTime* time) {
  const SaveHeader* header = GetSaveHeader(slot);
  if (header == nullptr || header->thumbnailPackedSize <= 0) return false;
  // The configured thumbnail size bounds what a file may ask to be unpacked.
  int maxWidth = 0;
  int maxHeight = 0;
  const int w = header->thumbnailWidth;
  const int h = header->thumbnailHeight;
  // The limits are tested before the product is used. A 160 x 120 picture must state a raw size of
  // 76800, four bytes per pixel.
  if (!GetThumbnailSize(&maxWidth, &maxHeight) || w <= 0 || h <= 0 || w > maxWidth ||
      h > maxHeight || header->thumbnailRawSize != w * h * 4) {
    return false;
  }
  char name[16];
  SaveFileName(name, slot);
  MemBlock packed;
  const int got = ReadFileRange(name, packed, header->thumbnailOffset, header->thumbnailPackedSize,
                                kBaseSlotSave, kKindSlotSaveData, "VYK_ARC_THUMBNAIL");
  MemBlock image;
  // Starts as a failure, so a short read falls through to the common clean-up below without
  // decoding anything.
  int error = 1;
  if (got == header->thumbnailPackedSize) {
    const int unpacked = DecodeLzssPixelsChecked(
        {packed.As<const uint8_t>(), static_cast<size_t>(got)}, image, error);
    if (unpacked != header->thumbnailRawSize) error = 1;
  }
  FreeIfHeld(packed);
  if (error != 0) {
    MemFreeUntracked(image);
    return false;
  }
  // The caller receives the pixels only in an empty block and then owns them. Otherwise the image
  // is freed, but size and time are still reported, so a caller can pass null to ask for those
  // alone.
  if (pixels != nullptr && pixels->handle == 0) {
    // The decoder's block is untracked until it is registered here. The registered size includes
    // the decoder's slack after the pixels.
    MemRegister(image.handle, header->thumbnailRawSize + static_cast<int>(kLzssOutputSlack),
                "VYK_GET_THUMBNAIL");
    *pixels = image;
  } else {
    MemFreeUntracked(image);
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (time != nullptr) *time = header->time;
  return true;
}

bool SetSaveTitle1(int slot, const char* text) { return SetSaveTitle(slot, 0, text); }
bool SetSaveTitle2(int slot, const char* text) { return SetSaveTitle(slot, 1, text); }
bool SetSaveTitle3(int slot, const char* text) { return SetSaveTitle(slot, 2, text); }

bool GetSaveUserValues(int* dst, int count, int slot) {
  const SaveHeader* header = GetSaveHeader(slot);
  if (header == nullptr || dst == nullptr || count <= 0) return false;
  // Copies at most kSaveUserValueCount values; when count is larger, the rest of dst is left
  // alone.
  std::copy_n(header->userValues, std::min(count, kSaveUserValueCount), dst);
  return true;
}

bool SetSaveUserValues(const int* src, int count, int slot) {
  const int used = std::clamp(count, 0, kSaveUserValueCount);
  return EditSaveHeader(slot, [src, used](SaveHeader& header) {
    int32_t wanted[kSaveUserValueCount];
    std::copy_n(header.userValues, kSaveUserValueCount, wanted);
    // A null src zeroes the first used values. Values from used onwards keep what the header had,
    // so a count of 2 touches only the first two.
    for (int i = 0; i < used; ++i) wanted[i] = src != nullptr ? src[i] : 0;
    if (std::equal(wanted, wanted + kSaveUserValueCount, header.userValues)) return false;
    std::copy_n(wanted, kSaveUserValueCount, header.userValues);
    return true;
  });
}

void DeleteSaveSlot(int slot) {
  if (!IsSaveSlot(slot)) return;
  char name[16];
  SaveFileName(name, slot);
  DeleteFileInSlots(name, kBaseSlotSave, kKindSlotSaveData);
  // Done whatever the deletion returned: the next GetSaveHeader looks at the disk and finds out.
  SaveHeaderCache[slot].loaded = 0;
}

void CopySaveSlot(int from, int to) {
  if (!IsSaveSlot(from) || !IsSaveSlot(to) || from == to) return;
  char fromName[16];
  char toName[16];
  SaveFileName(fromName, from);
  SaveFileName(toName, to);
  MemBlock file;
  const int size = ReadSaveFile(fromName, file, "VykSaveDataCopy");
  if (size >= kSaveHeaderSize) {
    SaveHeader header;
    std::memcpy(&header, file.data, sizeof header);
    // The copy keeps the original's save time, so the counter is what tells them apart:
    // CompareSaveTime ranks the lower one, the original, as newer.
    ++header.copyCounter;
    std::memcpy(file.data, &header, sizeof header);
    if (SafetySaveFileRetry(toName, file.data, size)) {
      // If the source was not cached, the target becomes unloaded too and is read from its new
      // file on next use. If it was, the counter is raised to match the file.
      SaveHeaderCache[to] = SaveHeaderCache[from];
      ++SaveHeaderCache[to].header.copyCounter;
    }
  }
  FreeIfHeld(file);
}

void SwapSaveSlots(int a, int b) {
  if (!IsSaveSlot(a) || !IsSaveSlot(b) || a == b) return;
  char nameA[16];
  char nameB[16];
  SaveFileName(nameA, a);
  SaveFileName(nameB, b);
  // The exchange goes through the temporary name of the second slot's file.
  if (SaveFolderSwapFiles(nameB, nameA) == 1) std::swap(SaveHeaderCache[a], SaveHeaderCache[b]);
}

// Returns 1 when the candidate is newer than the best so far. The arrays compare from the year
// down to the milliseconds; at equal times the lower copy counter wins. A full tie returns 0, so
// the earlier entry stays.
int CompareSaveTime(const platform::LocalTime& bestTime, int bestCounter,
                    const platform::LocalTime& candidateTime, int candidateCounter) {
  const auto key = [](const platform::LocalTime& t) {
    return std::array<int, 7>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
  };
  const auto best = key(bestTime);
  const auto candidate = key(candidateTime);
  if (best != candidate) return candidate > best ? 1 : 0;
  return candidateCounter < bestCounter ? 1 : 0;
}

// Returns -1 when no slot has a usable header. Holding bestHeader across calls works because it
// points into the cache table, and loading other slots fills other entries.
int FindNewestSaveSlot(bool withQuickSlot) {
  int best = -1;
  const SaveHeader* bestHeader = nullptr;
  const auto consider = [&](int slot) {
    const SaveHeader* header = GetSaveHeader(slot);
    if (header == nullptr) return;
    if (bestHeader == nullptr || CompareSaveTime(bestHeader->time, bestHeader->copyCounter,
                                                 header->time, header->copyCounter) != 0) {
      best = slot;
      bestHeader = header;
    }
  };
  for (int slot = 0; slot < OrdinarySlotCount(); ++slot) consider(slot);
  if (withQuickSlot) consider(Gameexe.program.quickSaveSlot);
  return best;
}

// Writes count slot numbers, newest first, to consecutive variables from index on, with -1 for
// places without a save. The result is the number of saves listed, at most count.
int ListSaveSlotsByTime(int bank, int index, int count, bool withQuickSlot) {
  if (count < 1) return 0;
  count = std::min(count, kSaveSlotCount);
  int result[kSaveSlotCount];
  std::fill_n(result, kSaveSlotCount, -1);
  int listed = 0;
  if (FindNewestSaveSlot(withQuickSlot) != -1) {
    struct Listed {
      int slot;
      const SaveHeader* header;
    };
    // One place more than there are slots, for the quick slot collected after the ordinary ones.
    Listed found[kSaveSlotCount + 1];
    int collected = 0;
    const auto collect = [&](int slot) {
      if (const SaveHeader* header = GetSaveHeader(slot)) found[collected++] = {slot, header};
    };
    for (int slot = 0; slot < OrdinarySlotCount(); ++slot) collect(slot);
    if (withQuickSlot) collect(Gameexe.program.quickSaveSlot);
    // Exchange sort: after each outer pass the newest of the remaining saves stands at i. The
    // headers are pointed to, so swapping moves only small pairs.
    for (int i = 0; i < collected; ++i) {
      for (int j = i + 1; j < collected; ++j) {
        if (CompareSaveTime(found[i].header->time, found[i].header->copyCounter,
                            found[j].header->time, found[j].header->copyCounter) != 0) {
          std::swap(found[i], found[j]);
        }
      }
    }
    listed = std::min(collected, count);
    for (int i = 0; i < listed; ++i) result[i] = found[i].slot;
  }
  // The list stops at the bank's end: one bad start is reported, not every element past it.
  for (int i = 0; i < count; ++i) {
    if (i > 0 && IsVarRefValid(bank, index + i) == 0) break;
    WriteIntVar(LiveStateBlock.localVars, result[i], index + i, bank);
  }
  return listed;
}

}  // namespace sf
