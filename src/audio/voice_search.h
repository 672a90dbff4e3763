// Where the voice of a number lies: the number splits into an archive and an entry by the voice
// layout, and the archive "Z%03d" or "Z%04d" is looked for as ovk, nwk and koe in the voice folder,
// then as entries of the KOE pack, in that order.
#pragma once

#include <cstdint>

#include "audio/voice_archives.h"
#include "base/folders.h"

namespace sf {

// The archive number, entry and archive file name (extension "koe") of a voice number.
struct KoeSplit {
  int archive = 0;
  int entry = 0;
  char fileName[16] = {};
};
KoeSplit SplitKoeNumber(int voiceNo, int layout);

enum KoeArchiveFormat { kKoeOvk = 0, kKoeNwk = 1, kKoeKoe = 2 };

// A found voice: its archive's format, path and base offset, and its entry number.
struct KoeLocation {
  int format = kKoeOvk;
  char path[kPathSize] = {};
  int64_t baseOffset = 0;
  int entry = 0;
};

// Searches the voice folder (base slot 7, kind KOE) and then the KOE pack; 1 with where it lies.
int FindKoeVoice(int voiceNo, int layout, KoeLocation& where);

// Decodes a found voice whole.
int LoadKoeVoice(const KoeLocation& where, VoicePcm& out);

// 1 when the voice exists.
int IsKoeAvailable(int voiceNo, int layout);

}  // namespace sf
