#include "objects/anm_anime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/offset_table.h"
#include "base/pack_archive.h"
#include "graphics/chip_data.h"
#include "graphics/g00_draw.h"
#include "platform/memory_pages.h"

namespace sf {

// Zero from the start, without a constructor run over the table.
constinit AnmSlot AnmSlots[kAnmSlotCount] = {};

namespace {

constexpr char kConvertTag[] = "VYK_OLDANM_CONVERT_DATA";
constexpr int kFoldNameAnm = 2;
// More steps than any set has frames: every walk over a set ends within it.
constexpr int kWalkLimit = kAnmSetSequences * (kAnmSequenceFrames + 1) + 2;

bool ValidSlot(int slot) {
  return slot >= 0 && slot < kAnmSlotCount && AnmSlots[slot].refCount > 0 &&
         AnmSlots[slot].header != nullptr;
}

const AnmFileSet* SetOf(int slot, int set) {
  if (!ValidSlot(slot) || set < 0 || set >= AnmSlots[slot].header->setCount) return nullptr;
  return &AnmSlots[slot].sets[set];
}

// ASCII a-z upper-cased; two-byte characters kept whole.
void UpperCopy(const char* source, char* out, size_t size) {
  size_t i = 0;
  for (; i + 1 < size && source[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(source[i]);
    out[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (c >= 0x80 && c <= 0xFD && source[i + 1] != '\0' && i + 2 < size) {
      ++i;
      out[i] = source[i];
    }
  }
  out[i] = '\0';
}

// A place in a set: the sequence position s and the frame position f.
struct AnmPlace {
  int s, f;
  bool ended, shown;
};

// Where the animation stands at (s, f): the end of a sequence moves on to the next one, the end
// of the set is reported; a zero-wait frame is shown only as the last of its sequence. Repeat
// (mode 7) stays in the set's restart sequence.
AnmPlace Resolve(int slot, const AnmFileSet& set, int mode, int s, int f) {
  AnmPlace p{s, f, false, true};
  if (mode == kAnimeRepeat) p.s = set.restart;
  if (p.s < 0 || p.s >= set.count) {
    p.ended = true;
    if (mode != kAnimeRepeat) p.s = 0;
    p.f = 0;
    return p;
  }
  const AnmFileSequence& seq = AnmSlots[slot].sequences[set.sequences[p.s]];
  if (p.f < 0 || p.f >= seq.count) {
    p.f = 0;
    if (mode != kAnimeRepeat && ++p.s >= set.count) {
      p.ended = true;
      p.s = 0;
    }
    return p;
  }
  p.shown = AnmSlots[slot].frames[seq.frames[p.f]].wait != 0 || p.f == seq.count - 1;
  return p;
}

// The frame at a place, or null when the place holds none.
const AnmFileFrame* FrameAt(int slot, const AnmFileSet& set, const AnmPlace& p) {
  if (p.s < 0 || p.s >= set.count) return nullptr;
  const AnmFileSequence& seq = AnmSlots[slot].sequences[set.sequences[p.s]];
  if (p.f < 0 || p.f >= seq.count) return nullptr;
  return &AnmSlots[slot].frames[seq.frames[p.f]];
}

// The place of the frame shown now, moving over the zero-wait frames before it; each frame on
// the way, that one included, goes to visit.
template <class F>
AnmPlace WalkToShown(int slot, const AnmFileSet& set, int mode, int s, int f, F&& visit) {
  AnmPlace p = Resolve(slot, set, mode, s, f);
  for (int i = 0; i < kWalkLimit; ++i) {
    if (const AnmFileFrame* frame = FrameAt(slot, set, p)) visit(*frame);
    if (p.shown || p.ended) break;
    p = Resolve(slot, set, mode, p.s, p.f + 1);
  }
  return p;
}

// The set being played; a slot, set or position outside the file's tables (a damaged save) is an
// error.
const AnmFileSet* PlayingSet(int slot, ObjAnimeState* state) {
  const AnmFileSet* set = SetOf(slot, state->anmSet);
  if (set == nullptr || state->anmSeqPos < 0 || state->anmSeqPos >= std::max(set->count, 1) ||
      state->anmFramePos < 0 || state->anmFramePos > kAnmSequenceFrames) {
    state->animeMode = kAnimeError;
    return nullptr;
  }
  return set;
}

void ReportBadAnm(const char* name, const char* why) {
  if (DebugModeFlag == 0) return;
  char detail[160];
  std::snprintf(detail, sizeof detail, "%.40s.anm: %s", name, why);
  DebugMsgReport("Bad anm file", detail, kDebugMsgError, kDebugMsgNoCategory);
}

// The converted parts may hold this many times the source image's pixel bytes: real files cut
// each rectangle once or a few times, while a hostile one could ask for gigabytes.
constexpr int64_t kAnmPartBytesPerImageByte = 16;

struct AnmRect {
  int32_t x1, y1, x2, y2;
  auto operator<=>(const AnmRect&) const = default;
};

// Cuts each frame's rectangle out of the source image into the slot's part image; equal
// rectangles share a part, empty ones and those outside the image get none. False, with nothing
// converted, when the distinct rectangles would exceed the parts' bound.
bool ConvertAnmFrames(AnmSlot& a, const G00Image& source) {
  const int count = a.header->frameCount;
  std::map<AnmRect, int> firstOf;  // each distinct rectangle's first frame
  int64_t partBytes = 0;
  const int64_t limit = kAnmPartBytesPerImageByte * 4 * int64_t{source.width} * source.height;
  for (int i = 0; i < count; ++i) {
    AnmFileFrame& f = a.frames[i];
    f.part = -1;
    if (f.x1 == 0 && f.y1 == 0 && f.x2 == 0 && f.y2 == 0) continue;
    if (f.x1 < 0 || f.y1 < 0 || f.x1 > f.x2 || f.y1 > f.y2 || f.x2 >= source.width ||
        f.y2 >= source.height) {
      continue;
    }
    if (!firstOf.try_emplace(AnmRect{f.x1, f.y1, f.x2, f.y2}, i).second) continue;
    partBytes += 4 * (int64_t{f.x2} - f.x1 + 1) * (int64_t{f.y2} - f.y1 + 1);
    if (partBytes > limit) return false;
  }
  const auto* pixels = source.block.As<uint32_t>();
  int parts = 0;
  int tableSize = 0;
  for (int i = 0; i < count; ++i) {
    AnmFileFrame& f = a.frames[i];
    const auto first = firstOf.find(AnmRect{f.x1, f.y1, f.x2, f.y2});
    if (first == firstOf.end()) continue;
    if (first->second != i) {
      f.part = a.frames[first->second].part;
      continue;
    }
    MemBlock part;
    const int size = ConvertToChipData(f.x1, f.y1, f.x2, f.y2, pixels, source.width, source.height,
                                       true, 0, 0, part);
    if (size > 0) {
      const int appended = OffsetTableAppend(a.image.block, count, kConvertTag, part.data, size);
      if (appended > 0) {
        tableSize = appended;
        f.part = parts++;
      }
    }
    MemFree(part);
  }
  a.image.size = tableSize;
  a.image.width = source.width;
  a.image.height = source.height;
  a.image.type = kG00ImageParts;
  return true;
}

}  // namespace

const char* AnmCheckFile(AnmSlot& a, int64_t size) {
  uint8_t* bytes = a.file.As<uint8_t>();
  if (size < static_cast<int64_t>(sizeof(AnmFileHeader))) return "shorter than its header";
  auto* header = reinterpret_cast<AnmFileHeader*>(bytes);
  if (std::memcmp(header->magic, "ANM32", 5) != 0) return "no ANM32 magic";
  if (header->version != 256) return "not version 256";
  const int64_t frames = header->frameCount;
  const int64_t sequences = header->sequenceCount;
  const int64_t sets = header->setCount;
  if (frames < 0 || sequences < 0 || sets < 0) return "a negative count";
  const int64_t frameAt = sizeof(AnmFileHeader);
  const int64_t sequenceAt = frameAt + frames * int64_t{sizeof(AnmFileFrame)};
  const int64_t setAt = sequenceAt + sequences * int64_t{sizeof(AnmFileSequence)};
  if (setAt + sets * int64_t{sizeof(AnmFileSet)} > size) return "a table past the end";
  a.header = header;
  a.frames = reinterpret_cast<AnmFileFrame*>(bytes + frameAt);
  a.sequences = reinterpret_cast<AnmFileSequence*>(bytes + sequenceAt);
  a.sets = reinterpret_cast<AnmFileSet*>(bytes + setAt);
  for (int64_t i = 0; i < sequences; ++i) {
    AnmFileSequence& seq = a.sequences[i];
    seq.count = std::clamp(seq.count, 0, kAnmSequenceFrames);
    for (int k = 0; k < seq.count; ++k) {
      if (seq.frames[k] == -1) {
        seq.count = k;
      } else if (seq.frames[k] < 0 || seq.frames[k] >= frames) {
        return "a frame number past the frame table";
      }
    }
  }
  for (int64_t i = 0; i < sets; ++i) {
    AnmFileSet& set = a.sets[i];
    set.count = std::clamp(set.count, 0, kAnmSetSequences);
    for (int k = 0; k < set.count; ++k) {
      if (set.sequences[k] == -1) {
        set.count = k;
      } else if (set.sequences[k] < 0 || set.sequences[k] >= sequences) {
        return "a sequence number past the sequence table";
      }
    }
    set.restart = set.count > 0 ? std::clamp(set.restart, 0, set.count - 1) : 0;
  }
  // A negative wait would compare as about 49 days: it steps as a zero wait does.
  for (int64_t i = 0; i < frames; ++i) a.frames[i].wait = std::max(a.frames[i].wait, 0);
  header->sourceName[kAnmSourceNameSize - 1] = '\0';
  return nullptr;
}

void AnmSlotClear(int slot) {
  if (slot < 0 || slot >= kAnmSlotCount) return;
  AnmSlot& a = AnmSlots[slot];
  MemFree(a.file);
  MemFree(a.image.block);
  a = AnmSlot{};
}

// An empty slot is all zero, so the table's pages that a start has not written stay untouched.
void AnmInit() { platform::ZeroFill(AnmSlots, sizeof AnmSlots); }

void AnmReleaseAll() {
  for (int slot = 0; slot < kAnmSlotCount; ++slot) AnmRelease(slot, 1);
}

int AnmCountUsed() {
  return static_cast<int>(std::count_if(std::begin(AnmSlots), std::end(AnmSlots),
                                        [](const AnmSlot& a) { return a.refCount > 0; }));
}

int AnmFindSlot(const char* name, int noRef) {
  if (name == nullptr) return -1;
  char wanted[kAnmNameSize];
  UpperCopy(name, wanted, sizeof wanted);
  for (int slot = 0; slot < kAnmSlotCount; ++slot) {
    AnmSlot& a = AnmSlots[slot];
    if (a.refCount == 0) continue;
    char held[kAnmNameSize];
    UpperCopy(a.name, held, sizeof held);
    if (std::strcmp(held, wanted) != 0) continue;
    if (noRef == 0) ++a.refCount;
    return slot;
  }
  return -1;
}

void AnmRelease(int slot, int force) {
  if (slot < 0 || slot >= kAnmSlotCount) return;
  AnmSlot& a = AnmSlots[slot];
  if (a.refCount > 0) --a.refCount;
  if (force == 0 && a.refCount > 0) return;
  AnmSlotClear(slot);
}

int AnmLoad(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  const int found = AnmFindSlot(name, 0);
  if (found >= 0) return found;
  int slot = 0;
  while (slot < kAnmSlotCount && AnmSlots[slot].refCount != 0) ++slot;
  if (slot == kAnmSlotCount) return -1;
  AnmSlot& a = AnmSlots[slot];
  char file[kAnmNameSize + 8];
  std::snprintf(file, sizeof file, "%s.anm", name);
  const int size =
      LoadFileOrPackEntry(file, a.file, FoldNameKindSlot[kFoldNameAnm], KindPackSlot[kFoldNameAnm]);
  if (size <= 0) {
    AnmSlotClear(slot);
    return -1;
  }
  if (const char* why = AnmCheckFile(a, size)) {
    ReportBadAnm(name, why);
    AnmSlotClear(slot);
    return -1;
  }
  const char* source = a.header->sourceName;
  G00Image image;
  if (source[0] == '\0' || source[0] == '*' || source[0] == '?' ||
      ImageLoadByName(source, &image, nullptr, -1, false, true, false, false, false) == 0 ||
      image.block.handle == 0 || image.type == kG00ImageParts ||
      image.type == kG00ImagePalettised) {
    MemFree(image.block);
    AnmSlotClear(slot);
    return -1;
  }
  if (image.type == kG00ImageOpaque) {
    // An opaque picture keeps no alpha; its frames are cut as fully visible.
    auto* pixels = image.block.As<uint32_t>();
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  }
  const bool converted = ConvertAnmFrames(a, image);
  MemFree(image.block);
  if (!converted) {
    ReportBadAnm(name, "frames that would copy far more than the source image");
    AnmSlotClear(slot);
    return -1;
  }
  a.refCount = 1;
  std::snprintf(a.name, sizeof a.name, "%s", name);
  return slot;
}

void AnmStart(const ObjAnimeTarget& t, int slot, int set, int objType, int mode) {
  if (objType != 2 || SetOf(slot, set) == nullptr) return;
  ResetAnimeForStart(t, mode);
  ObjAnimeState& s = *t.state;
  s.anmSet = set;
  s.anmSeqPos = 0;
  s.anmFramePos = 0;
  if (mode == kAnimeEyeBlink || mode == kAnimeMouthFlap) AnmFinish(slot, &s);
}

int AnmStep(ObjAnimeState* state, int slot) {
  const AnmFileSet* set = PlayingSet(slot, state);
  if (set == nullptr) return 1;
  const int mode = state->animeMode;
  const AnmPlace now =
      WalkToShown(slot, *set, mode, state->anmSeqPos, state->anmFramePos, [](auto&) {});
  const AnmPlace next = Resolve(slot, *set, mode, now.s, now.f + 1);
  if (!next.ended) {
    state->anmSeqPos = next.s;
    state->anmFramePos = next.f;
    state->blinkOpening = 0;
    return 0;
  }
  // A loaded count may stand anywhere: it stops at the top instead of wrapping.
  if (state->endCount < INT32_MAX) ++state->endCount;
  const auto restart = [&] {
    state->anmSeqPos = set->restart;
    state->anmFramePos = next.f;
  };
  switch (mode) {
    case kAnimeOneShot:
      state->animeMode = kAnimeStopped;
      return 1;
    case kAnimeLoop:
      state->anmSeqPos = next.s;
      state->anmFramePos = next.f;
      break;
    case kAnimeOneShotRepeat:
      state->animeMode = kAnimeRepeat;
      restart();
      break;
    case kAnimeRepeat:
      restart();
      break;
    case kAnimeOneShotRelease:
      state->deleteRequest = 1;
      break;
    case kAnimeEyeBlink:
      if (state->blinkOpening == 0) {
        state->lastBlinkWait = PickBlinkWait(state->lastBlinkWait);
        state->pendingWait = state->lastBlinkWait;
        state->blinkOpening = 1;
      } else {
        restart();
      }
      break;
    case kAnimeMouthFlap:
      switch (PatAnimEngine.koeSyncMouth()) {
        case 0:
          state->pendingWait = 100;
          state->frameHeld = 1;
          state->mouthState = 0;
          break;
        case 1:
          restart();
          state->mouthState = 0;
          break;
        default:
          if (state->mouthState == 0) {
            AnmFinish(slot, state);
            state->mouthState = 1;
          } else {
            state->frameHeld = 1;
          }
          break;
      }
      break;
    default:
      break;
  }
  return 0;
}

void AnmFinish(int slot, ObjAnimeState* state) {
  const AnmFileSet* set = PlayingSet(slot, state);
  if (set == nullptr) return;
  const int mode = state->animeMode;
  int s = state->anmSeqPos;
  int f = state->anmFramePos;
  AnmPlace run{s, f, false, true};
  AnmPlace best = run;
  bool newRun = true;
  for (int i = 0; i < kWalkLimit; ++i) {
    const AnmPlace p = Resolve(slot, *set, mode, s, f);
    if (p.ended) break;
    if (newRun) run = p;
    newRun = p.shown;
    if (p.shown) best = run;
    s = p.s;
    f = p.f + 1;
  }
  state->anmSeqPos = best.s;
  state->anmFramePos = best.f;
}

void AnmLoadWait(int slot, ObjAnimeState* state) {
  const AnmFileSet* set = PlayingSet(slot, state);
  if (set == nullptr) return;
  int wait = 0;
  WalkToShown(slot, *set, state->animeMode, state->anmSeqPos, state->anmFramePos,
              [&](const AnmFileFrame& frame) { wait = frame.wait; });
  state->waitTime = wait != 0 ? wait : 100;
}

namespace {

// The frames drawn now, in order: anmFrame under owner control, else the shown frame with the
// zero-wait frames before it. Nothing for a bad slot, set or frame.
template <class F>
void ForDrawnFrames(int slot, const ObjAnimeState& state, F&& visit) {
  if (!ValidSlot(slot)) return;
  const AnmSlot& a = AnmSlots[slot];
  if (state.animeMode == kAnimeOwnerControl) {
    if (state.anmFrame >= 0 && state.anmFrame < a.header->frameCount) {
      visit(a.frames[state.anmFrame]);
    }
    return;
  }
  const AnmFileSet* set = SetOf(slot, state.anmSet);
  if (set == nullptr) return;
  WalkToShown(slot, *set, state.animeMode, state.anmSeqPos, state.anmFramePos, visit);
}

}  // namespace

void AnmDraw(int slot, const DisplayParams& d, const ObjAnimeState& state) {
  if (d.show == 0 || d.alpha == 0) return;
  ForDrawnFrames(slot, state, [&](const AnmFileFrame& frame) {
    if (frame.part >= 0) G00Draw(&AnmSlots[slot].image, &d, 0, frame.part, frame.dx, frame.dy);
  });
}

void AnmCalcPartRects(int slot, DisplayPartList* parts, const DisplayParams& d,
                      const ObjAnimeState& state) {
  parts->count = 0;
  ForDrawnFrames(slot, state, [&](const AnmFileFrame& frame) {
    if (frame.part < 0 || parts->count >= kDisplayPartMax) return;
    if (G00ImageCalcPartRect(&AnmSlots[slot].image, &d, parts, parts->count, frame.part, frame.dx,
                             frame.dy)) {
      ++parts->count;
    }
  });
}

void AnmGetFrameSize(int slot, int frame, int* width, int* height) {
  *width = -1;
  *height = -1;
  if (!ValidSlot(slot) || frame < 0 || frame >= AnmSlots[slot].header->frameCount) return;
  const AnmFileFrame& f = AnmSlots[slot].frames[frame];
  if (f.part < 0) return;
  *width = f.x2 - f.x1;
  *height = f.y2 - f.y1;
}

}  // namespace sf
