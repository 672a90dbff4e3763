/*
 * Loads shared libraries named in the game configuration, gives them pointers into the
 * interpreter's live data and lets scenes call them by slot number. InitPluginInterface fills one
 * shared record with variable banks, image banks, folder paths and allocated banks; LoadPlugins
 * then opens each configured file and passes that record to its load entry. Scene commands reach a
 * library through ExecPluginCallCmd, and its result goes to the store register. Entry points are
 * looked up by name at each use, and a library lacking one is simply not called there. The record
 * must be filled before loading.
 */
#include "interpreter/system_commands/plugins.h"

#include <cstring>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/dynlib.h"

namespace sf {
namespace {

using LoadEntry = void (*)(PluginInterface*, int);
using PlainEntry = void (*)();
using CallEntry = int (*)(int, int, int, int, int);

constexpr char kLoadEntryName[] = "sunfable_dll_func_load";
constexpr char kInitEntryName[] = "sunfable_dll_func_init";
constexpr char kFreeEntryName[] = "sunfable_dll_func_free";
constexpr char kCallEntryName[] = "sunfable_dll_func_call";

// "ＤＬＬファイルが見つかりません。\n（※ＤＬＬはSunfabel.exeと同じ場所に無くてはなりません。）\n
// <Gameexe.ini>\n#DLL.%03d="%s""
constexpr char kPluginMissing[] =
    "\x82\x63\x82\x6b\x82\x6b\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9"
    "\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\n"
    "\x81\x69\x81\xa6\x82\x63\x82\x6b\x82\x6b\x82\xcd"
    "Sunfabel.exe"
    "\x82\xc6\x93\xaf\x82\xb6\x8f\xea\x8f\x8a\x82\xc9\x96\xb3\x82\xad\x82\xc4\x82\xcd\x82\xc8"
    "\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\x81\x6a\n<Gameexe.ini>\n#DLL.%03d=\"%s\"";

platform::DynLib Modules[kPluginSlotCount] = {};
// Static storage, as are the path buffers: plug-ins receive the address of this record, and its
// folder fields point into Paths.
PluginInterface Record{};
char Paths[6][kPluginPathSize] = {};

// Null covers both a slot out of range and a slot with an empty name, so callers need one test.
const char* ConfiguredName(int slot) {
  if (slot < 0 || slot >= kPluginSlotCount) return nullptr;
  const char* name = Gameexe.tables.pluginFileNames[slot];
  return name[0] != '\0' ? name : nullptr;
}

// A configured name may only name a file of the base folder itself: a name with a folder
// separator or a ".." anywhere could otherwise load code from outside the game.
bool IsPlainFileName(const char* name) {
  if (std::strstr(name, "..") != nullptr) return false;
  // Steps by whole characters because the second byte of a Shift-JIS character can equal a
  // backslash, as in 0x95 0x5C. A plain byte scan would refuse such names.
  for (const char* p = name; *p != '\0'; p += StrCharBytes(p)) {
    if (StrCharBytes(p) == 1 && (*p == '/' || *p == '\\')) return false;
  }
  return true;
}

// The plug-in's path in the base folder with the extension forced to "so"; false for a name
// that is refused or a path that does not fit.
bool PluginPath(const char* name, char (&path)[kPathSize]) {
  // The name is tested before any path is built from it. A configured "foo.dll" is looked for as
  // "foo.so".
  return IsPlainFileName(name) && BuildPath(path, 0, -1, name) != 0 && SetPathExt(path, "so") != 0;
}

// The file exists as a regular file inside the base folder.
bool PluginFileFound(const char* name, char (&path)[kPathSize]) {
  return PluginPath(name, path) && platform::IsFileInsideFolder(path, BaseFolderTable[0]);
}

template <typename Entry>
Entry FindEntry(int slot, const char* name) {
  // Callers test the result for null, since a library need not export each entry. The Entry type
  // must match the exported function's real signature; the cast checks nothing.
  return reinterpret_cast<Entry>(platform::FindDynLibSymbol(Modules[slot], name));
}

void FormatPaths() {
  struct PathSource {
    int baseSlot;
    int kindSlot;
  };
  // The base, save, BGM, voice, movie and data folders.
  constexpr PathSource kSources[6] = {
      {0, -1}, {kBaseSlotSave, kKindSlotSaveData}, {6, 26}, {7, 10}, {8, 32}, {kBaseSlotData, -1}};
  for (int i = 0; i < 6; ++i) {
    const PathSource& s = kSources[i];
    // A kindSlot of -1 means the base folder is used as it stands; otherwise the kind folder is
    // appended to it.
    if (s.kindSlot < 0) {
      FormatString(Paths[i], "%s", BaseFolderTable[s.baseSlot]);
    } else {
      FormatString(Paths[i], "%s\\%s", BaseFolderTable[s.baseSlot], KindFolderTable[s.kindSlot]);
    }
  }
}

}  // namespace

const PluginInterface& PluginRecord() { return Record; }

void InitPluginInterface() {
  // The handles are cleared without being closed, so this has to run before LoadPlugins, or after
  // FreePlugins if libraries are open.
  for (platform::DynLib& module : Modules) module = nullptr;
  Record = PluginInterface{};
  Record.size = static_cast<int32_t>(sizeof(PluginInterface));
  LocalVarArea& local = LiveLocalVars();
  for (int bank = 0; bank < kLocalIntBankCount; ++bank)
    Record.intBanks[bank] = local.intBanks[bank];
  Record.bankG = LiveGlobalVars.bankG;
  Record.bankZ = LiveGlobalVars.bankZ;
  Record.strBankS = SStrVars;
  Record.strBankM = MStrVars;
  for (int n = 0; n < kPluginImageBanks; ++n) {
    // Addresses of the bank's own fields are stored, not their present values, so a plug-in sees
    // the current data and size after an image is replaced. The allocated banks below work the
    // same way.
    Record.imageBanks[n] = {&ImageBank[n].block.data, &ImageBank[n].width, &ImageBank[n].height};
  }
  FormatPaths();
  const char** paths[6] = {&Record.baseFolder, &Record.saveFolder,  &Record.bgmFolder,
                           &Record.koeFolder,  &Record.movieFolder, &Record.dataFolder};
  for (int i = 0; i < 6; ++i) *paths[i] = Paths[i];
  for (int k = 0; k < kAllocFlagBankCount; ++k) {
    Record.allocBanks[k] = {&AllocFlagBanks[k].block.data, &AllocFlagBanks[k].count};
  }
}

void LoadPlugins() {
  for (int slot = 0; slot < kPluginSlotCount; ++slot) {
    const char* name = ConfiguredName(slot);
    if (name == nullptr) continue;
    char path[kPathSize];
    if (!PluginFileFound(name, path)) {
      // The missing-file box appears outside debug mode only. In both cases the loop goes on to
      // the next slot.
      if (DebugModeFlag == 0) {
        FormatString(SharedTextBuffer, kPluginMissing, slot, name);
        ShowFileErrorBox();
      }
      continue;
    }
    // Closes a library left in this slot by an earlier load before its handle is overwritten.
    FreePluginSlot(slot);
    Modules[slot] = platform::OpenDynLibInFolder(path, BaseFolderTable[0]);
    if (Modules[slot] == nullptr) continue;
    if (LoadEntry load = FindEntry<LoadEntry>(slot, kLoadEntryName)) {
      load(&Record, Record.size);
    }
  }
}

int FreePluginSlot(int slot) {
  if (slot < 0 || slot >= kPluginSlotCount || Modules[slot] == nullptr) return 0;
  // The free entry runs while the library is still mapped. Clearing the handle afterwards makes a
  // second call return 0 and keeps later lookups off a closed library.
  if (PlainEntry freeEntry = FindEntry<PlainEntry>(slot, kFreeEntryName)) freeEntry();
  platform::CloseDynLib(Modules[slot]);
  Modules[slot] = nullptr;
  return 1;
}

void FreePlugins() {
  for (int slot = 0; slot < kPluginSlotCount; ++slot) FreePluginSlot(slot);
}

void ResetPlugins() {
  for (int slot = 0; slot < kPluginSlotCount; ++slot) {
    if (Modules[slot] == nullptr) continue;
    if (PlainEntry init = FindEntry<PlainEntry>(slot, kInitEntryName)) init();
  }
}

// Returns 2 when no name is configured, 1 when the file is found and 0 when it is missing. nameOut
// is written only for 0 and must have room for kPathSize bytes.
int CheckPluginFile(char* nameOut, int slot) {
  const char* name = ConfiguredName(slot);
  if (name == nullptr) return 2;
  char path[kPathSize];
  if (PluginFileFound(name, path)) return 1;
  StrCopy(nameOut, name, kPathSize);
  return 0;
}

void ExecPluginCallCmd(InterpContext&, SceneRecord& rec, int) {
  static constexpr const char* kSignatures[] = {"$", "$$", "$$$", "$$$$", "$$$$$", "$$$$$$"};
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 5) {
    // Not a form the compiler makes: its list is stepped over and the scene stops as unhandled.
    CodeCursor at{rec.cur, rec.bytecode + rec.size};
    SkipCommandParams(at, CommandHeader.argCount);
    rec.cur = at.pos;
    UnhandledCommandFlag = 1;
    return;
  }
  ReadSysCmdParams(rec, kSignatures[overload]);
  int p[5] = {};
  // The overload equals the number of arguments after the slot. Overload 2 reads three values: the
  // slot, then p[0] and p[1]; p[2] to p[4] stay 0, because the entry takes five arguments every
  // time.
  for (int i = 0; i < overload; ++i) p[i] = CommandParams[1 + i].value;
  const int slot = CommandParams[0].value;
  CallEntry call = slot >= 0 && slot < kPluginSlotCount && Modules[slot] != nullptr
                       ? FindEntry<CallEntry>(slot, kCallEntryName)
                       : nullptr;
  // A bad slot, an empty one or a library without the call entry gives 0, which a scene cannot
  // tell from a plug-in that returned 0.
  SetStoreRegister(call != nullptr ? call(p[0], p[1], p[2], p[3], p[4]) : 0);
}

}  // namespace sf
