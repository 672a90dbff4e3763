// Voice archives: many voices to a file, in three formats. koe holds the engine's own 1024-sample
// block coding of 16-bit mono speech, nwk a table of NWA images, ovk a table of Ogg Vorbis
// streams. The voice player names an archive by its path and the byte offset at which it begins
// (0 for an archive file of its own, else a pack entry's offset) and asks for a voice number;
// each format keeps the index of the archive it read last. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/folders.h"
#include "base/memory.h"
#include "base/record_layout.h"

namespace sf {

struct KoePackHeader {
  uint8_t unused0[16];
  uint32_t entryCount;
  uint32_t unused20;
  uint32_t sampleRate;  // 0 means 22050
  uint32_t unused28;
};
static_assert(sizeof(KoePackHeader) == 32);
SF_REGION(KoePackHeader, entryCount, 16, 4);
SF_REGION(KoePackHeader, sampleRate, 24, 4);

// At dataOffset lie blockCount u16 coded block sizes, then the coded blocks.
struct KoePackEntry {
  uint16_t voiceNo;
  uint16_t blockCount;
  uint32_t dataOffset;
};
static_assert(sizeof(KoePackEntry) == 8);
SF_REGION(KoePackEntry, voiceNo, 0, 2);
SF_REGION(KoePackEntry, blockCount, 2, 2);
SF_REGION(KoePackEntry, dataOffset, 4, 4);

// An entry's bytes are a whole NWA file.
struct NwkPackEntry {
  uint32_t size;
  uint32_t offset;
  uint32_t voiceNo;
};
static_assert(sizeof(NwkPackEntry) == 12);
SF_REGION(NwkPackEntry, size, 0, 4);
SF_REGION(NwkPackEntry, offset, 4, 4);
SF_REGION(NwkPackEntry, voiceNo, 8, 4);

// An entry's bytes are an Ogg Vorbis stream of sampleCount frames.
struct OvkPackEntry {
  uint32_t size;
  uint32_t offset;
  uint32_t voiceNo;
  int32_t sampleCount;
};
static_assert(sizeof(OvkPackEntry) == 16);
SF_REGION(OvkPackEntry, size, 0, 4);
SF_REGION(OvkPackEntry, offset, 4, 4);
SF_REGION(OvkPackEntry, voiceNo, 8, 4);
SF_REGION(OvkPackEntry, sampleCount, 12, 4);

// The index of the archive a format read last.
struct VoiceArchiveCache {
  char path[kPathSize] = {};  // upper-cased
  int64_t baseOffset = -1;
  MemBlock table;  // the entries as read
  int count = 0;
  int rate = 0;  // koe only
  int valid = 0;
};

// A voice decoded whole; the caller owns the block.
struct VoicePcm {
  MemBlock block;
  int bytes = 0;
  int channels = 0;
  int bits = 0;
  int rate = 0;
};

// The koe tables: subtracting D[i] moves the running value by 0, +1, -1, +2, -2, ... for i = 0,
// 1, 2, ...; T maps it to a sample, denser near 0.
constexpr int kKoeBlockSamples = 1024;
uint8_t KoeStep(int index);
int16_t KoeSample(int value);

// Open through the cache: 1 with the entry count, table (and koe rate) when the index is valid.
// Out-arguments may be null.
int KoeOpenArchive(const char* path, int64_t baseOffset, int* count, const KoePackEntry** table,
                   int* rate);
int NwkOpenArchive(const char* path, int64_t baseOffset, int* count, const NwkPackEntry** table);
int OvkOpenArchive(const char* path, int64_t baseOffset, int* count, const OvkPackEntry** table);

// 1 when an entry has the number (koe compares its 16-bit numbers with the whole number).
int KoeHasVoice(const char* path, int64_t baseOffset, int voiceNo);
int NwkHasVoice(const char* path, int64_t baseOffset, int voiceNo);
int OvkHasVoice(const char* path, int64_t baseOffset, int voiceNo);

// The first entry with the number decoded whole: 1 with the PCM, 0 with nothing allocated.
int KoeLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out);
int NwkLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out);
int OvkLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out);

// Decodes one koe entry of the archive at baseOffset (tag "KOEDST", 2048 bytes per block).
int KoeDecodeEntry(const char* path, int64_t baseOffset, const KoePackEntry& entry, int rate,
                   VoicePcm& out);

// Frees the three entry tables and forgets the cached archives (shutdown; also the state at
// start).
void FreeVoiceArchiveCaches();

}  // namespace sf
