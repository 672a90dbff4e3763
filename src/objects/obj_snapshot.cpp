// Objects kept across a special call, and every object re-created from its record after a load.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/clocks.h"
#include "base/str_block.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "objects/anm_anime.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"

namespace sf {

namespace {

// A second set of every record and work, outside the save image.
struct ObjSnapshotSet {
  ObjectRecord records[kObjMaxCount][2];
  ObjectWork works[kObjMaxCount][2];
};
// Value-initialised, so the set starts as zero pages rather than being written at load; only the
// first readySlots objects hold records (reset, or kept by a save), made ready when a save or a
// restore first needs them, so a game that never keeps its objects never touches these pages.
ObjSnapshotSet ObjSnapshot{};
int readySlots = 0;

void ResetSlots(int first, int last) {
  for (int i = first; i < last; ++i) {
    for (int side = 0; side < 2; ++side) {
      InitObjRecordAndWork(&ObjSnapshot.records[i][side], &ObjSnapshot.works[i][side]);
    }
  }
}

// The objects of the game's count hold records, the later ones reset for the first time.
void MakeSlotsReady() {
  if (ObjCount() <= readySlots) return;
  ResetSlots(readySlots, ObjCount());
  readySlots = ObjCount();
}

static_assert(std::is_trivially_copyable_v<ObjChildRecord>);

void AddG00Ref(int slot) {
  if (slot >= 0 && slot < kG00FsSlotCount) G00FsAddRef(slot);
}
void AddGanRef(int slot) {
  if (slot >= 0 && slot < kGanFsSlotCount) GanFsAddRef(slot);
}
void AddImageRef(const ObjectRecord& record, int slot) {
  if (record.type != kObjAnm) {
    AddG00Ref(slot);
  } else if (slot >= 0 && slot < kAnmSlotCount && AnmSlots[slot].refCount > 0) {
    ++AnmSlots[slot].refCount;
  }
}

// A copy of a text block under tag; nothing for none.
void DupText(const MemBlock& from, MemBlock* to, const char* tag) {
  *to = {};
  if (from.data != nullptr) StrDupToBlock(*to, from.As<char>(), tag);
}

// The live work's children, with their texts and one more reference on their files, into the
// snapshot's work.
void KeepChildren(const ObjectWork& live, ObjectWork* kept) {
  const ObjChildRecord* children = ObjChildren(live.children);
  if (children == nullptr) return;
  const int count = live.children.count;
  MemAlloc(kept->children.block, static_cast<int>(sizeof(ObjChildRecord)) * count, "CHILD");
  auto* copies = kept->children.block.As<ObjChildRecord>();
  if (copies == nullptr) return;
  kept->children.count = count;
  std::memcpy(static_cast<void*>(copies), children, sizeof(ObjChildRecord) * count);
  for (int i = 0; i < count; ++i) {
    copies[i].text = {};
    DupText(children[i].text.text, &copies[i].text.text, "objmoji05");
    AddG00Ref(copies[i].imageSlot);
    AddGanRef(copies[i].ganSlot);
  }
}

}  // namespace

// Slots past readySlots own nothing; they are reset when next made ready.
void InitObjSnapshot() { readySlots = 0; }

void FreeObjSnapshot() {
  for (int i = 0; i < readySlots; ++i) {
    for (int side = 0; side < 2; ++side) {
      ReleaseAndResetObj(&ObjSnapshot.records[i][side], &ObjSnapshot.works[i][side], 1);
    }
  }
}

void SaveObjSnapshot() {
  FreeObjSnapshot();
  MakeSlotsReady();
  for (int i = 0; i < ObjCount(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const ObjectRecord& record = *GetObjRecord(i, side);
      const ObjectWork& live = *GetObjWork(i, side);
      ObjectWork& kept = ObjSnapshot.works[i][side];
      ObjSnapshot.records[i][side] = record;
      kept = live;
      ResetObjWorkState(&kept);
      std::fill_n(kept.bustParts.pattern, 3, 0);
      AddImageRef(record, kept.imageSlot);
      AddGanRef(kept.ganSlot);
      for (int part : kept.bustPartImages) AddG00Ref(part);
      DupText(live.text.text, &kept.text.text, "objmoji04");
      KeepChildren(live, &kept);
    }
  }
}

void RestoreObjSnapshot() {
  MakeSlotsReady();
  const int32_t now = AnimClock;
  for (int i = 0; i < ObjCount(); ++i) {
    for (int side = 0; side < 2; ++side) {
      ObjectRecord* record = GetObjRecord(i, side);
      ObjectWork* work = GetObjWork(i, side);
      ReleaseAndResetObj(record, work, 1);
      *record = ObjSnapshot.records[i][side];
      *work = ObjSnapshot.works[i][side];
      record->anime.startTime = now;
    }
  }
  // The references and blocks now belong to the live objects.
  InitObjSnapshot();
}

void ReloadAllObjFiles() {
  RepairLoadedObjRecords();
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < ObjCount(); ++i) {
      const ObjectRecord& record = *GetObjRecord(i, side);
      if (record.type == kObjNone) continue;
      const ObjFileNames names = CopyObjFileNames(record);
      switch (record.type) {
        case kObjFilter:
        case kObjText:
          CreateObjOfType(side, i, record.requestedType, 1);
          break;
        case kObjParent:
          ClearObj(i, side, 1);
          break;
        case kObjThumbnail:
          CreateObjThumbnail(i, side, record.requestedType, record.thumbnailNo, 1);
          break;
        default:
          LoadObjFile(i, side, record.requestedType, names.name, record.toneCurve, names.ganName,
                      names.setName, 1);
          break;
      }
    }
  }
}

}  // namespace sf
