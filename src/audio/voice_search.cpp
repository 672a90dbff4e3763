/*
 * Turns a voice number into an archive name and an entry, finds an archive that has the entry and
 * passes its location to the matching decoder. The search uses the cached index lookups, so a load
 * right after a hit reuses the index just read.
 */
#include "audio/voice_search.h"

#include <cstdio>

#include "base/file_access.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"

namespace sf {
namespace {

constexpr int kBaseSlotVoice = 7;
constexpr int kKindSlotKoe = 10;

// A kind's position in the table below is its KoeArchiveFormat value, which FindKoeVoice uses as
// the index, so the two orders must agree.
struct ArchiveKind {
  const char* extension;
  int (*has)(const char*, int64_t, int);
};
// The order of the search: ovk, nwk, koe.
constexpr ArchiveKind kArchiveKinds[] = {
    {"ovk", OvkHasVoice}, {"nwk", NwkHasVoice}, {"koe", KoeHasVoice}};

}  // namespace

// Voice 1234567 is entry 4567 of Z123.koe in layout 0, entry 34567 of Z012.koe in layout 1 and
// entry 34567 of Z0012.koe in layout 2.
KoeSplit SplitKoeNumber(int voiceNo, int layout) {
  KoeSplit split;
  const int divisor = layout == 0 ? 10000 : 100000;
  split.archive = voiceNo / divisor;
  split.entry = voiceNo % divisor;
  std::snprintf(split.fileName, sizeof split.fileName,
                layout == 0 || layout == 1 ? "Z%03d.koe" : "Z%04d.koe", split.archive);
  return split;
}

// An archive that exists but lacks the entry does not end the search. Candidates overwrite where
// as they are tried, so it is meaningful only after a return of 1.
int FindKoeVoice(int voiceNo, int layout, KoeLocation& where) {
  if (voiceNo < 0) return 0;
  const KoeSplit split = SplitKoeNumber(voiceNo, layout);
  char name[kPathSize];
  StrCopy(name, split.fileName, kPathSize);
  where.entry = split.entry;
  for (int format = kKoeOvk; format <= kKoeKoe; ++format) {
    SetPathExt(name, kArchiveKinds[format].extension);
    if (FileExists(name, kBaseSlotVoice, kKindSlotKoe) != 1 ||
        BuildPath(where.path, kBaseSlotVoice, kKindSlotKoe, name) != 1) {
      continue;
    }
    where.format = format;
    where.baseOffset = 0;
    if (kArchiveKinds[format].has(where.path, 0, split.entry) != 0) return 1;
  }
  for (int format = kKoeOvk; format <= kKoeKoe; ++format) {
    SetPathExt(name, kArchiveKinds[format].extension);
    uint32_t offset = 0;
    if (PackLocateEntry(name, KindPackSlot[kFoldNameKoe], kBaseSlotVoice, where.path, nullptr,
                        &offset) == 0) {
      continue;
    }
    where.format = format;
    where.baseOffset = offset;
    if (kArchiveKinds[format].has(where.path, offset, split.entry) != 0) return 1;
  }
  return 0;
}

int LoadKoeVoice(const KoeLocation& where, VoicePcm& out) {
  switch (where.format) {
    case kKoeOvk:
      return OvkLoadVoice(where.path, where.baseOffset, where.entry, out);
    case kKoeNwk:
      return NwkLoadVoice(where.path, where.baseOffset, where.entry, out);
    default:
      return KoeLoadVoice(where.path, where.baseOffset, where.entry, out);
  }
}

int IsKoeAvailable(int voiceNo, int layout) {
  KoeLocation where;
  return FindKoeVoice(voiceNo, layout, where);
}

}  // namespace sf
