#include "interpreter/save_files.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "base/file_access.h"
#include "base/folders.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace sf {

SaveFileBuilder SaveBuilder;

namespace {

constexpr int kSaveBuilderStep = 1024 * 1024;
constexpr uint32_t kSafetySaveRetryDelayMs = 500;

SafetySaveWrittenHook safetySaveWrittenHook = nullptr;

// "<base>_tmp.<ext>" of a name: the extension is the text after the last "." of the file part.
// A name without one gets "_tmp" appended.
std::string SafetySaveTmpName(const char* name) {
  const std::string full(name);
  const size_t filePart = full.find_last_of("\\/");
  const size_t dot = full.rfind('.');
  if (dot == std::string::npos || (filePart != std::string::npos && dot < filePart)) {
    return full + "_tmp";
  }
  return full.substr(0, dot) + "_tmp" + full.substr(dot);
}

bool SaveFolderFilePath(char (&path)[kPathSize], const char* name) {
  return BuildPath(path, kBaseSlotSave, kKindSlotSaveData, name) == 1;
}

// Writes the bytes to a new file and flushes them to the disk.
bool WriteAndSync(const char* path, const void* data, int size) {
  platform::File file(path, platform::OpenMode::kCreate);
  if (!file.IsOpen()) return false;
  if (size > 0 && !file.Write(data, static_cast<size_t>(size))) return false;
  return file.Sync();
}

// True when the file holds exactly the size bytes of data.
bool ReadsBackEqual(const char* tmpName, const void* data, int size) {
  MemBlock back;
  const int got =
      ReadWholeFile(tmpName, back, kBaseSlotSave, kKindSlotSaveData, "VykSafetySaveComp");
  const bool equal = got == size && (size == 0 || std::memcmp(back.data, data, size) == 0);
  if (back.handle != 0) MemFree(back);
  return equal;
}

}  // namespace

bool SafetySaveFile(const char* name, const void* data, int size) {
  if (name == nullptr || size < 0 || (data == nullptr && size > 0)) return false;
  const std::string tmpName = SafetySaveTmpName(name);
  char tmpPath[kPathSize];
  char targetPath[kPathSize];
  if (!SaveFolderFilePath(tmpPath, tmpName.c_str()) || !SaveFolderFilePath(targetPath, name)) {
    return false;
  }
  if (!WriteAndSync(tmpPath, data, size)) return false;
  if (safetySaveWrittenHook != nullptr) safetySaveWrittenHook(tmpPath);
  if (!ReadsBackEqual(tmpName.c_str(), data, size)) return false;
  // The rename replaces the target in one step, so there is no moment without a save file.
  return platform::ReplaceFile(tmpPath, targetPath);
}

bool SafetySaveFileRetry(const char* name, const void* data, int size) {
  if (SafetySaveFile(name, data, size)) return true;
  platform::Sleep(kSafetySaveRetryDelayMs);
  return SafetySaveFile(name, data, size);
}

void SetSafetySaveWrittenHook(SafetySaveWrittenHook hook) { safetySaveWrittenHook = hook; }

bool AppendSaveBytes(const void* data, int size) {
  if (data == nullptr || size <= 0) return true;
  SaveFileBuilder& builder = SaveBuilder;
  if (builder.capacity <= builder.used + size) {
    const int64_t grown = static_cast<int64_t>(builder.capacity) + size + kSaveBuilderStep;
    if (grown > INT32_MAX) return false;
    if (builder.block.handle == 0) {
      MemAlloc(builder.block, static_cast<int>(grown), "vyk_save_stack");
      if (builder.block.handle == 0) return false;
    } else if (!MemRealloc(builder.block, static_cast<int>(grown))) {
      return false;
    }
    builder.capacity = static_cast<int>(grown);
  }
  std::memcpy(builder.block.As<uint8_t>() + builder.used, data, static_cast<size_t>(size));
  builder.used += size;
  return true;
}

void FreeSaveBytes() {
  if (SaveBuilder.block.handle != 0) MemFree(SaveBuilder.block);
  SaveBuilder.used = 0;
  SaveBuilder.capacity = 0;
}

void ClearSaveHeaderCache() {}

int LoadSaveSlotState(int, int, int, int) { return 0; }  // Stand-in: loading a save slot

}  // namespace sf
