/*
 * Parses gan animation data into frame lists and shares the results through a fixed table of
 * reference-counted slots. GanFsLoad looks the upper-cased name up, else takes the first free slot
 * and has GanLoadFile read the file into a temporary block, which GanParseFile walks as a stream
 * of 32-bit words. One GanReader runs through header, sets and frames, so each parser starts where
 * the one before it stopped. A refCount of 0 marks a slot as free; the blocks it owns must be
 * freed by GanFreeData before GanFsClearEntry forgets them.
 */
#include "graphics/gan_files.h"

#include <algorithm>
#include <cstring>

#include "base/byte_ops.h"
#include "base/debug_log.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "platform/memory_pages.h"

namespace sf {

// Constant-initialised (all zero), so no constructor writes the table before main.
constinit GanFsEntry GanFsTable[kGanFsSlotCount] = {};

namespace {

// "■ＥＲＲ：ＧＡＮファイルシステムは、これ以上データを読み込めません。"
constexpr char kFullHeadline[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x82\x66\x82\x60\x82\x6d\x83\x74\x83\x40\x83\x43\x83"
    "\x8b\x83\x56\x83\x58\x83\x65\x83\x80\x82\xcd\x81\x41\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x83\x66"
    "\x81\x5b\x83\x5e\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81\x42";
constexpr char kNoMagicNote[] = "gan: no 10000 10000 header, read as a gan without sets";

// The smallest set is its 30000 and its frame count; the smallest frame its 999999.
constexpr uint64_t kMinSetBytes = 8;
constexpr uint64_t kMinFrameBytes = 4;

bool InRange(int slot) { return slot >= 0 && slot < kGanFsSlotCount; }

// A read position inside the file; every read checks the bytes left.
struct GanReader {
  std::span<const uint8_t> file;
  uint64_t at = 0;

  uint64_t Left() const { return at < file.size() ? file.size() - at : 0; }
  bool Word(uint32_t* value) {
    if (Left() < 4) return false;
    *value = ReadU32(file.data() + at);
    at += 4;
    return true;
  }
  bool Skip(uint64_t bytes) {
    if (Left() < bytes) return false;
    at += bytes;
    return true;
  }
};

// The g00 name of a 10100 tag: at most 35 bytes and the terminator, cut on a character
// boundary; all L bytes are passed over.
bool ReadG00Name(GanReader& r, char (&name)[kGanNameSize]) {
  uint32_t length = 0;
  if (!r.Word(&length)) return false;
  // One byte more than fits, so that a pair reaching past the field is cut whole.
  char text[kGanNameSize + 1] = {};
  // At most 36 bytes go into the 37-byte buffer, so its last byte stays 0 and the text ends even
  // when the file's name has no terminator.
  std::memcpy(text, r.file.data() + r.at, std::min<uint64_t>({length, r.Left(), kGanNameSize}));
  StrCopy(name, text, kGanNameSize);
  // The full L counts here, not the bytes kept: a length of 50 stores at most 35 but moves on by
  // 50. An L beyond the end of the file fails, with the name already filled in.
  return r.Skip(length);
}

// Reads tags up to 999999 into the frame, which holds the defaults; any other tag is one word.
void GanParseFrame(GanReader& r, GanFrame* frame) {
  uint32_t tag = 0;
  while (r.Word(&tag) && tag != kGanTagFrameEnd) {
    uint32_t value = 0;
    // This first switch only decides whether a value word follows the tag; the second stores it,
    // so a repeated tag overwrites the earlier value.
    switch (tag) {
      case kGanTagPattern:
      case kGanTagX:
      case kGanTagY:
      case kGanTagWait:
      case kGanTagAlpha:
      case kGanTagExtra:
        if (!r.Word(&value)) return;
        break;
      default:
        continue;
    }
    const int32_t v = static_cast<int32_t>(value);
    switch (tag) {
      case kGanTagPattern:
        frame->pattern = v;
        break;
      case kGanTagX:
        frame->x = v;
        break;
      case kGanTagY:
        frame->y = v;
        break;
      case kGanTagWait:
        // A negative wait would compare as about 49 days: it steps at once.
        frame->wait = std::max(v, 0);
        break;
      case kGanTagAlpha:
        // Only the low byte is kept: 256 reads as 0.
        frame->alpha = static_cast<uint8_t>(value);
        break;
      default:
        frame->extra = v;
        break;
    }
  }
}

// Fills one zeroed set from the next 30000 on. An early return writes nothing, so a set with a
// count of 0 or no memory stays empty, and the reader goes on from there.
void GanParseSet(GanReader& r, GanAnimSet* set) {
  uint32_t word = 0;
  while (r.Word(&word) && word != kGanTagSet) {
  }
  uint32_t count = 0;
  if (!r.Word(&count) || static_cast<int32_t>(count) <= 0) return;
  // Caps the count by what the file can still hold: 1000 frames claimed with 400 bytes left gives
  // 400 / 4 = 100.
  const uint64_t frames = std::min<uint64_t>(count, r.Left() / kMinFrameBytes);
  if (frames == 0) return;
  MemAlloc(set->frames, static_cast<int>(frames * sizeof(GanFrame)), "G00ANIME_PAT");
  if (set->frames.handle == 0) return;
  set->frameCount = static_cast<int32_t>(frames);
  GanFrame* out = set->frames.As<GanFrame>();
  for (uint64_t i = 0; i < frames; ++i) {
    // Defaults go in first, so frames reached after the file has run out still hold valid values
    // and show nothing.
    out[i] = kGanFrameDefaults;
    GanParseFrame(r, &out[i]);
  }
}

}  // namespace

int GanParseFile(GanData* data, std::span<const uint8_t> file) {
  GanReader r{file};
  uint32_t first = 0;
  uint32_t second = 0;
  if (!r.Word(&first) || !r.Word(&second) || first != kGanMagic || second != kGanMagic) {
    DebugMsgReport(kNoMagicNote, nullptr, kDebugMsgNote, kDebugMsgNoCategory);
    return 1;
  }
  uint32_t tag = 0;
  while (r.Word(&tag) && tag != kGanTagSetCount) {
    if (tag == kGanTagG00Name && !ReadG00Name(r, data->g00Name)) return 1;
  }
  uint32_t count = 0;
  // A failed read leaves tag unchanged, so this test tells a found 20000 from a file that ended
  // without one.
  if (tag != kGanTagSetCount || !r.Word(&count) || static_cast<int32_t>(count) <= 0) return 1;
  const uint64_t sets = std::min<uint64_t>(count, r.Left() / kMinSetBytes);
  if (sets == 0) return 1;
  MemAlloc(data->sets, static_cast<int>(sets * sizeof(GanAnimSet)), "G00ANM_SET");
  if (data->sets.handle == 0) return 1;
  data->setCount = static_cast<int32_t>(sets);
  GanAnimSet* out = data->sets.As<GanAnimSet>();
  for (uint64_t i = 0; i < sets; ++i) {
    // The record must be empty before parsing, since GanParseSet may leave it untouched and
    // GanFreeSet later goes by its handle.
    out[i] = GanAnimSet{};
    GanParseSet(r, &out[i]);
  }
  return 1;
}

void GanFreeSet(GanAnimSet* set) {
  if (set->frames.handle != 0) {
    GanFrame* frames = set->frames.As<GanFrame>();
    std::fill_n(frames, set->frameCount, kGanFrameDefaults);
    MemFree(set->frames);
  }
  set->frameCount = 0;
}

void GanFreeData(GanData* data) {
  if (data->sets.handle != 0) {
    GanAnimSet* sets = data->sets.As<GanAnimSet>();
    // The frame blocks go first, because their handles live inside the sets block.
    for (int i = 0; i < data->setCount; ++i) GanFreeSet(&sets[i]);
    MemFree(data->sets);
  }
  data->setCount = 0;
  data->g00Name[0] = '\0';
}

int GanLoadFile(const char* name, GanData* data) {
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, "gan");
  const int kindSlot = FoldNameKindSlot[kFoldNameGan];
  const int packSlot = KindPackSlot[kFoldNameGan];
  if (!FileOrPackEntryExists(file, kBaseSlotData, kindSlot, packSlot)) return 0;
  MemBlock block;
  const int bytes = LoadFileOrPackEntry(file, block, kindSlot, packSlot);
  if (bytes <= 0 || block.handle == 0) {
    if (block.handle != 0) MemFree(block);
    return 0;
  }
  // The parser copies what it needs into blocks owned by data, so the file's block can go right
  // after.
  const int result = GanParseFile(data, {block.As<const uint8_t>(), static_cast<size_t>(bytes)});
  MemFree(block);
  return result;
}

// A cleared slot is all zero, so the table's pages that a start has not written stay untouched.
void GanFsInit() { platform::ZeroFill(GanFsTable, sizeof GanFsTable); }

// Frees each slot whatever its reference count, so no frame pointer taken earlier may be used
// afterwards.
void GanFsFreeAll() {
  for (int i = 0; i < kGanFsSlotCount; ++i) {
    GanFreeData(&GanFsTable[i].data);
    GanFsClearEntry(i);
  }
}

// Drops the handle of the sets without freeing it; callers run GanFreeData first or the block is
// lost.
void GanFsClearEntry(int slot) {
  if (!InRange(slot)) return;
  GanFsEntry& e = GanFsTable[slot];
  std::memset(e.name, 0, sizeof e.name);
  e.refCount = 0;
  e.data.sets = MemBlock{};
  e.data.setCount = 0;
}

int GanFsFind(const char* name, int lookOnly) {
  char upper[kGanNameSize];
  if (!StrCopyUpperWhole(name, upper, kGanNameSize)) return -1;
  for (int i = 0; i < kGanFsSlotCount; ++i) {
    if (GanFsTable[i].refCount != 0 && StrCompare(GanFsTable[i].name, upper) == 0) {
      if (!lookOnly) ++GanFsTable[i].refCount;
      return i;
    }
  }
  return -1;
}

int GanFsLoad(const char* name) {
  char upper[kGanNameSize];
  if (!StrCopyUpperWhole(name, upper, kGanNameSize)) return -1;
  // A hit already took the caller's reference, since lookOnly is 0.
  int slot = GanFsFind(name, 0);
  if (slot >= 0) return slot;
  for (slot = 0; slot < kGanFsSlotCount && GanFsTable[slot].refCount != 0; ++slot) {
  }
  if (slot == kGanFsSlotCount) {
    DebugMsgReport(kFullHeadline, name, kDebugMsgError, kDebugMsgNoCategory);
    return -1;
  }
  GanFsEntry& e = GanFsTable[slot];
  if (!GanLoadFile(name, &e.data)) {
    GanFreeData(&e.data);
    GanFsClearEntry(slot);
    return -1;
  }
  // Set only after the load succeeded; until then the slot still counts as free.
  e.refCount = 1;
  std::memcpy(e.name, upper, sizeof e.name);
  return slot;
}

void GanFsAddRef(int slot) {
  if (InRange(slot)) ++GanFsTable[slot].refCount;
}

void GanFsRelease(int slot) {
  if (!InRange(slot)) return;
  if (--GanFsTable[slot].refCount <= 0) {
    GanFreeData(&GanFsTable[slot].data);
    GanFsClearEntry(slot);
  }
}

int GanFsCountUsed() {
  return static_cast<int>(std::count_if(std::begin(GanFsTable), std::end(GanFsTable),
                                        [](const GanFsEntry& e) { return e.refCount > 0; }));
}

// The pointer reaches into the slot's own block and holds only until the last reference is
// released.
const GanAnimSet* GanFsSets(int slot, int* count) {
  *count = 0;
  if (!InRange(slot)) return nullptr;
  const GanData& data = GanFsTable[slot].data;
  if (data.sets.handle == 0 || data.setCount <= 0) return nullptr;
  *count = data.setCount;
  return data.sets.As<const GanAnimSet>();
}

const GanFrame* GanFsFrames(int slot, int set, int* count) {
  int sets = 0;
  const GanAnimSet* all = GanFsSets(slot, &sets);
  *count = 0;
  if (!all || set < 0 || set >= sets || all[set].frames.handle == 0) return nullptr;
  *count = all[set].frameCount;
  return all[set].frames.As<const GanFrame>();
}

}  // namespace sf
