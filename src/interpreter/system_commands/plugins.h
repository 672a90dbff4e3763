// Scenario plug-ins: up to 16 shared objects in the game folder, named by the configuration's
// "#DLL.nnn" slots. Each loaded plug-in receives the PluginInterface, through which it reads and
// writes the variable banks, the first 16 image banks and the allocatable banks and finds the
// game's folders; the scenario calls it by slot with up to five integers (module 2:1 opcode 12).
//
// A plug-in exports, with C linkage:
//   void sunfable_dll_func_load(PluginInterface* record, int size);  once after loading
//   void sunfable_dll_func_init();                                   at every game-system release
//   void sunfable_dll_func_free();                                   before it is unloaded
//   int sunfable_dll_func_call(int p1, int p2, int p3, int p4, int p5);
// An entry a plug-in does not export is not called.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

constexpr int kPluginSlotCount = 16;
constexpr int kPluginImageBanks = 16;
constexpr int kPluginPathSize = 520;

// The record a plug-in receives, filled once at start-up; its fields keep their order on every
// platform, pointers at their native size. The pointers to the string tables, the image banks'
// pixels and the H, I and J data change as the engine reallocates: a plug-in reads through them
// at each use.
struct PluginInterface {
  int32_t size;  // sizeof(PluginInterface)
  int32_t padding4;
  void* mainWindow;      // always null: the window is not the plug-in's to touch
  int32_t* intBanks[6];  // A to F, 2000 ints each, part of the saved game
  int32_t* bankG;        // 2000 ints, global
  int32_t* bankZ;        // 2000 ints, global
  MemBlock* strBankS;    // 2000 records each; a text is NUL-terminated Shift-JIS at .data (null:
  MemBlock* strBankM;    // empty); the engine alone writes them
  struct ImageBankFields {
    void** pixels;  // 32-bit B, G, R, A pixels, rows top-down; null while empty
    int32_t* width;
    int32_t* height;
  } imageBanks[kPluginImageBanks];
  // Game paths (Shift-JIS, "\" between folders) of the base folder, the save folder, the BGM,
  // voice and movie folders and the data folder.
  const char* baseFolder;
  const char* saveFolder;
  const char* bgmFolder;
  const char* koeFolder;
  const char* movieFolder;
  const char* dataFolder;
  struct AllocBankFields {
    void** data;     // count ints; null while unallocated
    int32_t* count;  // 0 while unallocated
  } allocBanks[3];   // H, I, J
};
static_assert(sizeof(void*) == 8, "the plug-in record is laid out for 64-bit pointers");
static_assert(offsetof(PluginInterface, mainWindow) == 8);
static_assert(offsetof(PluginInterface, intBanks) == 16);
static_assert(offsetof(PluginInterface, bankG) == 64);
static_assert(offsetof(PluginInterface, strBankS) == 80);
static_assert(offsetof(PluginInterface, imageBanks) == 96);
static_assert(offsetof(PluginInterface, baseFolder) == 480);
static_assert(offsetof(PluginInterface, dataFolder) == 520);
static_assert(offsetof(PluginInterface, allocBanks) == 528);
static_assert(sizeof(PluginInterface) == 576);

// Start-up: clears the slots and fills the record and its six paths.
void InitPluginInterface();
// Start-up: loads every configured slot; a missing or refused file is reported as missing.
void LoadPlugins();
// Shutdown: every loaded plug-in's free entry, then the library is closed.
void FreePlugins();
// At the game's release: every loaded plug-in's initialisation entry runs again, in slot order.
void ResetPlugins();
// For a loaded slot 0 to 15: its free entry, the library closed; 1 then, else 0.
int FreePluginSlot(int slot);
// 2 when the slot is above 15 or not configured, 1 when its file exists, 0 with the configured
// name copied to nameOut (kPathSize bytes).
int CheckPluginFile(char* nameOut, int slot);

// Module 2:1 opcode 12: the slot and up to five integers (overloads 0 to 5, missing ones 0);
// the plug-in's result, or 0 for an empty slot, goes to the StoreRegister.
void ExecPluginCallCmd(InterpContext& ctx, SceneRecord& rec, int side);

// The record as filled by InitPluginInterface.
const PluginInterface& PluginRecord();

}  // namespace sf
