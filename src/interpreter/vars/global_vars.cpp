/*
 * Keeps the player-wide variables in one live record, fills them from the configuration and
 * carries them to and from the global save file. The M strings live in separate memory blocks, so
 * they are packed into the record before it is compressed and unpacked after it is read back. A
 * loaded body is decoded and checked in a temporary block first and reaches the live record just
 * when its size is right. Writing and reading both do nothing while saving is disabled.
 */
#include "interpreter/vars/global_vars.h"

#include <cstring>
#include <span>

#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/lzss.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

// These bytes are the body of the save file as they stand, so changing the record's layout changes
// the file format.
GlobalVarBlock LiveGlobalVars;

namespace {

constexpr char kGlobalSaveName[] = "save999.sav";
constexpr char kGlobalSaveTag[] = "VYK_GLOBAL_SAVE";
constexpr char kTagM[] = "VYK_M";
constexpr int kGlobalSaveHeaderSize = static_cast<int>(sizeof(GlobalSaveHeader));
constexpr int kGlobalBodySize = static_cast<int>(sizeof(GlobalVarBlock));
constexpr int kInitBankG = 6;  // G, then Z, after A to F in the initial-value table
constexpr int kInitBankZ = 7;

// With a size of 0 the M strings are neither packed nor unpacked, and the packed area is saved
// with whatever it holds.
bool HasMStrings() { return VarBankSizes[kVarBankM] > 0; }

// Unpacks the body of a global save into the record; false unless the header is this format and
// the body gives exactly the record's size.
bool TakeGlobalSave(const uint8_t* file, int size) {
  if (size < kGlobalSaveHeaderSize) return false;
  GlobalSaveHeader header;
  std::memcpy(&header, file, sizeof header);
  // A damaged tag might have no NUL; ending it here keeps the comparison inside the field.
  header.tag[sizeof header.tag - 1] = '\0';
  // The body offset must lie past the header and inside the file, so the length computed below is
  // at least 1. The version counts by its last two digits: 102 would pass, 103 would not.
  if (StrCompare(header.tag, kGlobalSaveTag) != 0 || header.headerSize != kGlobalSaveHeaderSize ||
      header.bodyRawSize != kGlobalBodySize || header.version % 100 != 2 ||
      header.bodyOffset < kGlobalSaveHeaderSize || header.bodyOffset >= size) {
    return false;
  }
  MemBlock body;
  int error = 0;
  const int got = DecodeLzssBytesChecked(
      {file + header.bodyOffset, static_cast<size_t>(size - header.bodyOffset)}, body, error);
  // Decoding goes to a separate block, so a damaged body leaves the live variables as they were.
  const bool good = got == kGlobalBodySize && error == 0;
  if (good) std::memcpy(&LiveGlobalVars, body.data, sizeof LiveGlobalVars);
  MemFreeUntracked(body);
  return good;
}

}  // namespace

void InitGlobalVars() {
  std::memcpy(LiveGlobalVars.bankG, Gameexe.init.initVarValues[kInitBankG],
              sizeof LiveGlobalVars.bankG);
  std::memcpy(LiveGlobalVars.bankZ, Gameexe.init.initVarValues[kInitBankZ],
              sizeof LiveGlobalVars.bankZ);
  const int size = VarBankSizes[kVarBankM];
  // Runs over the whole bank and not just its configured size, so old strings in slots past the
  // size are freed too. Configured texts for those slots are ignored, with a report in debug mode.
  for (int i = 0; i < kStrBankSize; ++i) {
    MemFree(MStrVars[i]);
    const MemBlock& initial = Gameexe.init.initStrValues[kInitStrBankM][i];
    if (initial.handle == 0 || initial.As<const char>()[0] == '\0') continue;
    if (i >= size) {
      if (DebugModeFlag != 0) ReportStrVarBadIndex(i, kVarBankM);
      continue;
    }
    StrDupToBlock(MStrVars[i], initial.As<const char>(), kTagM);
    if (DebugModeFlag != 0) CheckStrBankTotal(kVarBankM);
  }
}

void FreeMStrVars() {
  for (MemBlock& slot : MStrVars) MemFree(slot);
}

void WriteGlobalSave() {
  if (SaveEnabledFlag == 0) return;
  // Must come before the compression below, which takes the record as it is at that moment.
  if (HasMStrings()) {
    const int packed =
        PackStrings(LiveGlobalVars.packedMStrings, MStrVars, kStrBankSize, kPackedStrLimit);
    if (packed < kStrBankSize && DebugModeFlag != 0) CheckStrBankTotal(kVarBankM);
  }
  GlobalSaveHeader header;
  // Clears the bytes that no assignment below sets, so the file carries no leftover stack
  // contents.
  std::memset(&header, 0, sizeof header);
  header.headerSize = kGlobalSaveHeaderSize;
  header.version = kSaveFileVersion;
  header.time = platform::GetLocalTime();
  StrCopy(header.tag, kGlobalSaveTag, sizeof header.tag);
  header.bodyOffset = kGlobalSaveHeaderSize;
  header.bodyRawSize = kGlobalBodySize;
  MemBlock body;
  header.bodyPackedSize = EncodeLzssBytes(
      {reinterpret_cast<const uint8_t*>(&LiveGlobalVars), sizeof LiveGlobalVars}, body);
  // SaveBuilder is emptied first so that the header lands at its start, with the packed body right
  // behind it.
  FreeSaveBytes();
  // The file is written only if compression and both appends succeed; otherwise the save step is
  // skipped.
  if (header.bodyPackedSize > 0 && AppendSaveBytes(&header, sizeof header) &&
      AppendSaveBytes(body.data, header.bodyPackedSize)) {
    SafetySaveFileRetry(kGlobalSaveName, SaveBuilder.block.data, SaveBuilder.used);
  }
  MemFreeUntracked(body);
  FreeSaveBytes();
}

void ReadGlobalSave() {
  if (SaveEnabledFlag == 0) return;
  MemBlock file;
  const int size =
      ReadWholeFile(kGlobalSaveName, file, kBaseSlotSave, kKindSlotSaveData, "VYK_G_TMP");
  // The order matters: TakeGlobalSave fills packedMStrings, which UnpackStrings then reads. A
  // missing or rejected file leaves the M strings alone.
  if (size > 0 && TakeGlobalSave(file.As<const uint8_t>(), size) && HasMStrings()) {
    UnpackStrings(LiveGlobalVars.packedMStrings, MStrVars, kStrBankSize, kPackedStrLimit, kTagM);
  }
  MemFree(file);
}

}  // namespace sf
