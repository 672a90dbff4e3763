// Scene files and the scene pack. Each scene of the scenario is a file "Seen%04d.txt", loose in
// the data folder or the TXT folder, or an entry of the scene pack "Seen.txt". Loading a scene
// checks its compile version, unscrambles and expands its body and makes it the current scene;
// scenes left by a far call stay decoded in a small cache so that returning to them is free.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/folders.h"
#include "base/memory.h"
#include "config/gameexe_tables.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace sf {

struct InterpContext;

static_assert(std::endian::native == std::endian::little,
              "scene images are read in place as little-endian records");

constexpr int kSceneCount = 10000;  // scenes 0 to 9999
constexpr int kSceneEntryPoints = 100;

// The header at the start of a scene file: 116 little-endian ints.
struct SeenHeader {
  int32_t unused0;
  int32_t compileVersion;      // accepted when % 100 == 2; see SceneHeaderForm and SceneIsKeyed
  int32_t readFlagInfoOffset;  // from the start of the file
  int32_t readFlagCount;
  int32_t readFlagInfoSize;
  int32_t nameListOffset;  // records {int32 length; that many bytes}
  int32_t nameCount;
  int32_t unused7;
  int32_t bodyOffset;      // the packed body; the bytes before it stay in front of the bytecode
  int32_t bytecodeSize;    // expanded
  int32_t packedBodySize;  // an LzssBlock after unscrambling
  int32_t specialEntryOffset[2];           // entries -1 and -2
  int32_t entryOffset[kSceneEntryPoints];  // #Z00 to #Z99
  // Save-point switches of the scene: 0 follow the configuration, 1 on, 2 off.
  int32_t messageSavePoint;
  int32_t choiceSavePoint;
  int32_t sceneTopSavePoint;
};
static_assert(sizeof(SeenHeader) == 464);
static_assert(offsetof(SeenHeader, compileVersion) == 4);
static_assert(offsetof(SeenHeader, readFlagInfoOffset) == 8);
static_assert(offsetof(SeenHeader, nameListOffset) == 20);
static_assert(offsetof(SeenHeader, bodyOffset) == 32);
static_assert(offsetof(SeenHeader, bytecodeSize) == 36);
static_assert(offsetof(SeenHeader, packedBodySize) == 40);
static_assert(offsetof(SeenHeader, specialEntryOffset) == 44);
static_assert(offsetof(SeenHeader, entryOffset) == 52);
static_assert(offsetof(SeenHeader, sceneTopSavePoint) == 460);

// One record of the scene pack's index; offset 0 or size 0: the scene is not in the pack.
struct SeenPackRecord {
  int32_t offset;  // from the start of the pack
  int32_t size;
};
static_assert(sizeof(SeenPackRecord) == 8);
constexpr int kSeenPackIndexBytes = kSceneCount * static_cast<int>(sizeof(SeenPackRecord));

// The executing scene.
struct SceneRecord {
  int stop = 0;    // 1 after a failed call or return: the bytecode loop does not run
  MemBlock block;  // the image: the file's header area, then the expanded bytecode
  const SeenHeader* header = nullptr;
  int headerForm = 0;  // 1: 10-byte command headers, 2: 8-byte command headers
  const uint8_t* readFlagInfo = nullptr;
  const uint8_t* bytecode = nullptr;
  int size = 0;                  // bytes of bytecode
  const uint8_t* cur = nullptr;  // the read position; null when there is none
  int inQuote = 0;
  MemBlock queuedText;  // text queued by the string commands, read before the bytecode
  const char* queuedTextPos = nullptr;
  // What the choice command's preparation read before its choice block: the window (or the
  // button set), x and y.
  int cmdWindow = 0;
  int cmdX = -1;
  int cmdY = -1;
};

// The scene the interpreter runs.
extern SceneRecord LiveSceneRecord;

// A scene left by a far call. An entry without a block is empty.
struct SceneCacheEntry {
  MemBlock block;
  int scene = 0;
  platform::LocalTime fileTime{};  // kept in debug mode
};
constexpr int kSceneCacheEntries = 32;
// Most recently left first.
extern SceneCacheEntry SceneCache[kSceneCacheEntries];

// Per scene: 0 no loose file, 1 base 5 \ TXT folder \ "Seen%04d.txt", 2 base 0 \ "Seen%04d.txt".
extern uint8_t SeenLocationTable[kSceneCount];

// The scene pack's index (tag "SEEN_PACK_HEADER"); a block means the index is loaded.
extern MemBlock SeenPackIndex;
// The read-flag count of each scene as int32s (tag "ReadFlagTable"); 0 for a missing scene.
extern MemBlock ReadFlagTable;

// Where the scene pack lies, decided by the start-up (which writes them): 1 when it is in the data
// folder (base 0) rather than the TXT folder, and its offset inside the scene pack's archive slot
// when it was found there as an entry (else 0).
extern int SeenPackInBaseFolder;
extern int SeenPackBaseOffset;

// Last-write times for the debugger: of the current scene's file and of the scene pack.
extern platform::LocalTime CurrentSceneFileTime;
extern platform::LocalTime SeenPackFileTime;

// The speaker names the scenes declare, as "#NAMAE=" entries (tag "NAMAE_CONTROL").
extern MemBlock NamaeControl;
extern int NamaeControlCount;

// The mode of the TXT folder: 0 loose files only, 1 the pack only (loose files of the TXT folder
// are not looked for), 2 loose files and the pack.
int SeenPackMode();

// Fills SeenLocationTable from the folders; a scene in both places resolves to the data folder.
void BuildSeenLocationTable();

// Where scene n is: -1 for n outside 0 to 9999, 1 a loose file, 2 in the pack, 0 nowhere. path,
// when given (kPathSize bytes), is emptied and receives the file's or the pack's path.
int LocateSeen(int n, char* path);

// Reads the file of scene n as LocateSeen found it (location 1 or 2, path as it gave it) into the
// empty block (tag "SEEN_DATA"): the whole file, or its first maxBytes when maxBytes >= 0. A scene
// of the pack is read through pack when that is open. The bytes read; 0 (and no block) when the
// file or the pack's range cannot be read in full.
int ReadLocatedSeen(int n, int location, const char* path, MemBlock& block, int maxBytes,
                    platform::File* pack);

// Makes scene n the current scene of rec (taking it from the cache when it is there), or with
// headerOnly only checks that it can be loaded. rec must hold no image. 1 done, 0 failed
// (reported in debug mode). The position is not set: the caller sets ctx and rec.cur.
int LoadSeen(InterpContext& ctx, SceneRecord& rec, int n, int headerOnly);

// Moves the current scene's image to the front of the cache; the oldest cached image is freed.
void CacheCurrentSeen(InterpContext& ctx, SceneRecord& rec);

// Moves the current scene to the cache and makes scene n current; when n cannot be loaded the
// previous scene is current again (its position as ctx gives it). 1 done, 0 failed (reported).
int SwitchToSeen(InterpContext& ctx, SceneRecord& rec, int n);

// Caches the current scene, then frees the queued text and every cached image.
void ReleaseSceneData(InterpContext& ctx, SceneRecord& rec);

void FreeQueuedText(SceneRecord& rec);

// The bytecode offset of entry point `entry` of rec's scene: 0-99, or -1 and -2 for the special
// entries; 0 for any other entry or without an image.
int SceneEntryOffset(const SceneRecord& rec, int entry);

// Sets ctx to the start of entry point `entry` of scene n (0-99, or -1 and -2 for the special
// entries) as rec's header gives it.
void SetSeenStartPos(InterpContext& ctx, int n, int entry, SceneRecord& rec);

// Points rec.cur at ctx's offset: 1 when the scene can run there (1 to 9999, image loaded, offset
// inside the bytecode), else cur is null and 0.
int SetScenePosition(SceneRecord& rec, const InterpContext& ctx);

// Compile versions (and save versions) whose remainder by 100 is 2.
bool IsSupportedVersion(int version);

// The scene pack opened for reading, or a closed file when there is none.
platform::File OpenSeenPack();

// Reads the scene pack's index and builds ReadFlagTable. 1 done (also without a pack when the
// mode allows it), 0 when the pack is required and missing.
int LoadSeenPackIndex();

// Frees the pack index and the read-flag table (the game-system release does so before a
// restart, which reads them again).
void FreeSeenPackIndex();

// Collects the names every scene declares into NamaeControl and marks the "#NAMAE=" entries that
// are declared (and the declared names that are registered) as used.
void BuildNamaeControl();
// Whether two speaker names are the same: sizes (the NUL counted) equal and within the field,
// bytes equal.
bool SameNamaeName(const NamaeEntry& a, const NamaeEntry& b);

}  // namespace sf
