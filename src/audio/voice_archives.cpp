/*
 * Looks up numbered voices in koe, nwk and ovk archives and decodes one whole to PCM. Each format
 * keeps one cache with the entry table of its last archive, and OpenCached decides whether that
 * table is read again. A lookup scans the table for the number; a load then opens the file anew
 * and reads just that entry's bytes, at offsets counted from the archive's base. koe blocks are
 * decoded here, while NWA images and Ogg streams go to their own decoders. A successful load hands
 * its PCM block to the caller.
 */
#include "audio/voice_archives.h"

#include <array>
#include <climits>
#include <cstring>

#include "audio/nwa_codec.h"
#include "audio/pcm_stream.h"
#include "base/byte_ops.h"
#include "base/file_access.h"
#include "base/sjis_string.h"
#include "platform/files.h"

namespace sf {
namespace {

constexpr int kKoeDefaultRate = 22050;
constexpr int kKoeRawBlockBytes = 1024;  // a block of this size holds one table index per sample

// Even index 2k holds k and odd index 2k + 1 holds 255 - k, which modulo 256 is -(k + 1).
// Subtracting entry 3, 254, thus raises the running value by 2 and entry 4 lowers it by 2, so
// small moves either way fit a single 4-bit code.
constexpr std::array<uint8_t, 256> kKoeSteps = [] {
  std::array<uint8_t, 256> d{};
  for (int k = 0; k < 128; ++k) {
    d[2 * k] = static_cast<uint8_t>(k);
    d[2 * k + 1] = static_cast<uint8_t>(255 - k);
  }
  return d;
}();

// Value 128 is the zero sample, and a value k away from it maps to 2 * k * k - 1 with the sign of
// its side: 138 gives 199 and 118 gives -199. The two ends are set to full scale after the loop.
constexpr std::array<int16_t, 256> kKoeSamples = [] {
  std::array<int16_t, 256> t{};
  for (int k = 1; k <= 127; ++k) {
    if (k <= 126) t[128 + k] = static_cast<int16_t>(2 * k * k - 1);
    t[128 - k] = static_cast<int16_t>(-(2 * k * k - 1));
  }
  t[255] = 32767;
  t[0] = -32768;
  return t;
}();
static_assert(kKoeSamples[128] == 0 && kKoeSamples[255] == 32767 && kKoeSamples[0] == -32768);
static_assert(kKoeSamples[254] == 31751 && kKoeSamples[1] == -32257);
static_assert(kKoeSteps[0] == 0 && kKoeSteps[1] == 255 && kKoeSteps[254] == 127 &&
              kKoeSteps[255] == 128);

VoiceArchiveCache koeCache;
VoiceArchiveCache nwkCache;
VoiceArchiveCache ovkCache;

// An archive file open for its reads, with the bytes from its base to the end of the file.
struct ArchiveFile {
  platform::File file;
  int64_t base = 0;
  int64_t bytes = 0;

  // A null path, a negative base or a failed open leaves bytes at 0, so Read then refuses every
  // request. A base past the end of the file makes bytes negative, with the same effect.
  ArchiveFile(const char* path, int64_t baseOffset) : base(baseOffset) {
    if (path != nullptr && baseOffset >= 0 && file.Open(path, platform::OpenMode::kRead)) {
      bytes = file.Size() - baseOffset;
    }
  }
  // True when offset..offset + size of the archive lies inside the file.
  bool Holds(int64_t offset, int64_t size) const {
    return offset >= 0 && size >= 0 && offset + size <= bytes;
  }
  // Reads exactly size bytes at offset of the archive into a new block.
  bool Read(int64_t offset, int64_t size, MemBlock& block, const char* tag) {
    if (!Holds(offset, size) || size <= 0 || size > INT_MAX - 15) return false;
    const int got = ReadFromHandle(&file, static_cast<int>(size), block, tag, base + offset);
    if (got == size) return true;
    // Callers return on false without freeing, so a short read must not leave its block behind.
    if (block.handle != 0) MemFree(block);
    return false;
  }
};

// Reads the entry table of count entries of entryBytes at tableAt, its count a u32 at countAt
// (koe also takes its rate from the header).
bool LoadIndex(VoiceArchiveCache& cache, const char* path, int64_t baseOffset, int countAt,
               int tableAt, int entryBytes, const char* countTag, const char* tableTag) {
  ArchiveFile archive(path, baseOffset);
  MemBlock head;
  if (!archive.Read(0, tableAt, head, countTag)) return false;
  const uint32_t count = ReadU32(head.As<uint8_t>() + countAt);
  // Only koe has its table at 32, nwk and ovk have theirs at 4, so tableAt also tells the format.
  if (tableAt == static_cast<int>(sizeof(KoePackHeader))) {
    const uint32_t rate = ReadU32(head.As<uint8_t>() + offsetof(KoePackHeader, sampleRate));
    cache.rate = rate == 0 ? kKoeDefaultRate : static_cast<int>(rate);
  }
  MemFree(head);
  // Read's size limit bounds count too: with entries of at least 8 bytes, a table that loads has
  // fewer than 2^28 of them, so count fits an int.
  if (count == 0 || !archive.Read(tableAt, int64_t{count} * entryBytes, cache.table, tableTag)) {
    return false;
  }
  cache.count = static_cast<int>(count);
  return true;
}

// Opens the archive through its cache; reloadWithoutTable says whether a cache that holds no
// table reads the index again.
VoiceArchiveCache* OpenCached(VoiceArchiveCache& cache, const char* path, int64_t baseOffset,
                              bool reloadWithoutTable, int countAt, int tableAt, int entryBytes,
                              const char* countTag, const char* tableTag) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  char upper[kPathSize];
  StrCopy(upper, path, kPathSize);
  StrChangeCase(upper, true);
  // The base offset is part of the key because archives in one pack share its path. While koe or
  // nwk holds no table, each call tries the index again; a failed ovk index is remembered through
  // valid = 0 until the path or base changes or the caches are freed.
  const bool reload = cache.baseOffset != baseOffset || StrCompare(upper, cache.path) != 0 ||
                      (reloadWithoutTable && cache.table.handle == 0);
  if (reload) {
    // Table pointers handed out by an earlier open end here.
    if (cache.table.handle != 0) MemFree(cache.table);
    cache.count = 0;
    cache.valid =
        LoadIndex(cache, path, baseOffset, countAt, tableAt, entryBytes, countTag, tableTag) ? 1
                                                                                             : 0;
    StrCopy(cache.path, upper, kPathSize);
    cache.baseOffset = baseOffset;
  }
  return cache.valid != 0 ? &cache : nullptr;
}

VoiceArchiveCache* OpenKoe(const char* path, int64_t baseOffset) {
  return OpenCached(koeCache, path, baseOffset, true, offsetof(KoePackHeader, entryCount),
                    sizeof(KoePackHeader), sizeof(KoePackEntry), "KOEPACHEADER", "KOEPACFACT");
}
VoiceArchiveCache* OpenNwk(const char* path, int64_t baseOffset) {
  return OpenCached(nwkCache, path, baseOffset, true, 0, 4, sizeof(NwkPackEntry), "NWKCNT",
                    "NWKPACKHEADER");
}
VoiceArchiveCache* OpenOvk(const char* path, int64_t baseOffset) {
  return OpenCached(ovkCache, path, baseOffset, false, 0, 4, sizeof(OvkPackEntry), "OVKCNT",
                    "OVKPACKHEADER");
}

// The first entry with the number. Entries are read by copy: the table's bytes need
// not be aligned for the record.
template <typename Entry>
bool FindEntry(const VoiceArchiveCache* cache, int voiceNo, Entry& found) {
  if (cache == nullptr) return false;
  const uint8_t* table = cache->table.As<const uint8_t>();
  for (int i = 0; i < cache->count; ++i) {
    Entry entry;
    std::memcpy(&entry, table + i * sizeof(Entry), sizeof(Entry));
    // koe's 16-bit numbers meet the whole number; nwk and ovk compare 32 bits.
    bool match;
    if constexpr (sizeof(entry.voiceNo) == 2) {
      // The u16 widens to int, so asking for 65537 does not find entry 1, and a negative number
      // finds nothing.
      match = entry.voiceNo == voiceNo;
    } else {
      match = entry.voiceNo == static_cast<uint32_t>(voiceNo);
    }
    if (match) {
      found = entry;
      return true;
    }
  }
  return false;
}

// 4-bit codes, low half of each byte first; out of codes once the block's bytes are read.
class KoeNibbles {
 public:
  // Each byte yields two codes: 0x21 gives 1, then 2.
  KoeNibbles(const uint8_t* data, int size) : data_(data), count_(size * 2) {}
  bool Next(int& code) {
    if (at_ >= count_) return false;
    const uint8_t byte = data_[at_ / 2];
    code = (at_ & 1) != 0 ? byte >> 4 : byte & 0x0F;
    ++at_;
    return true;
  }

 private:
  const uint8_t* data_;
  int count_;
  int at_ = 0;
};

// The coded size picks the form: 0 writes nothing, 1024 is one table index per byte, and any other
// size is a run of 4-bit codes that move a running value. That value restarts at 0 in each block,
// so no block depends on the one before it.
void DecodeKoeBlock(const uint8_t* coded, int size, int16_t* out) {
  if (size == 0) return;  // silent
  if (size == kKoeRawBlockBytes) {
    for (int i = 0; i < kKoeBlockSamples; ++i) out[i] = kKoeSamples[coded[i]];
    return;
  }
  KoeNibbles codes(coded, size);
  int value = 0;
  int i = 0;
  for (; i < kKoeBlockSamples; ++i) {
    int index;
    if (!codes.Next(index)) break;
    // Code 15 is an escape: the next two codes form an 8-bit index, low half first. Codes 15, 15,
    // 15 at the start of a block give index 255, step 128 and value (0 - 128) & 0xFF = 128, the
    // sample 0.
    if (index == 15) {
      int low, high;
      if (!codes.Next(low) || !codes.Next(high)) break;
      index = low | high << 4;
    }
    // The mask keeps the table index in 0..255 and makes large steps act as increases: 0 - 255
    // becomes 1.
    value = (value - kKoeSteps[index]) & 0xFF;
    out[i] = kKoeSamples[value];
  }
  // A block that runs out of codes holds its last value.
  for (; i < kKoeBlockSamples; ++i) out[i] = kKoeSamples[value];
}

// Moves ownership of the block into out and clears the source, so one owner is left to free it.
bool TakeDecoded(VoicePcm& out, MemBlock& block, int bytes, int channels, int bits, int rate) {
  out.block = block;
  block = {};
  out.bytes = bytes;
  out.channels = channels;
  out.bits = bits;
  out.rate = rate;
  return true;
}

}  // namespace

uint8_t KoeStep(int index) { return kKoeSteps[index & 0xFF]; }
int16_t KoeSample(int value) { return kKoeSamples[value & 0xFF]; }

// The table pointer is lent from the cache: it holds until another koe archive is opened or the
// caches are freed, and the caller must not free it. The nwk and ovk versions lend theirs the same
// way.
int KoeOpenArchive(const char* path, int64_t baseOffset, int* count, const KoePackEntry** table,
                   int* rate) {
  const VoiceArchiveCache* cache = OpenKoe(path, baseOffset);
  if (cache == nullptr) return 0;
  if (count != nullptr) *count = cache->count;
  if (table != nullptr) *table = cache->table.As<const KoePackEntry>();
  if (rate != nullptr) *rate = cache->rate;
  return 1;
}

int NwkOpenArchive(const char* path, int64_t baseOffset, int* count, const NwkPackEntry** table) {
  const VoiceArchiveCache* cache = OpenNwk(path, baseOffset);
  if (cache == nullptr) return 0;
  if (count != nullptr) *count = cache->count;
  if (table != nullptr) *table = cache->table.As<const NwkPackEntry>();
  return 1;
}

int OvkOpenArchive(const char* path, int64_t baseOffset, int* count, const OvkPackEntry** table) {
  const VoiceArchiveCache* cache = OpenOvk(path, baseOffset);
  if (cache == nullptr) return 0;
  if (count != nullptr) *count = cache->count;
  if (table != nullptr) *table = cache->table.As<const OvkPackEntry>();
  return 1;
}

int KoeHasVoice(const char* path, int64_t baseOffset, int voiceNo) {
  KoePackEntry entry;
  return FindEntry(OpenKoe(path, baseOffset), voiceNo, entry) ? 1 : 0;
}

int NwkHasVoice(const char* path, int64_t baseOffset, int voiceNo) {
  NwkPackEntry entry;
  return FindEntry(OpenNwk(path, baseOffset), voiceNo, entry) ? 1 : 0;
}

int OvkHasVoice(const char* path, int64_t baseOffset, int voiceNo) {
  OvkPackEntry entry;
  return FindEntry(OpenOvk(path, baseOffset), voiceNo, entry) ? 1 : 0;
}

// Sums the block sizes to learn how much coded data follows them, reads it in one piece and
// decodes block by block. blockCount is 16-bit, so the output is at most 65535 * 2048 = 134215680
// bytes and fits an int; the sum of the sizes may not, hence its 64 bits.
int KoeDecodeEntry(const char* path, int64_t baseOffset, const KoePackEntry& entry, int rate,
                   VoicePcm& out) {
  out = {};
  if (entry.blockCount == 0) return 0;
  ArchiveFile archive(path, baseOffset);
  MemBlock sizes;
  const int64_t sizesBytes = int64_t{entry.blockCount} * 2;
  if (!archive.Read(entry.dataOffset, sizesBytes, sizes, "KOESIZE")) return 0;
  int64_t sourceBytes = 0;
  for (int i = 0; i < entry.blockCount; ++i) sourceBytes += ReadU16(sizes.As<uint8_t>() + i * 2);
  MemBlock source;
  const int64_t sourceAt = int64_t{entry.dataOffset} + sizesBytes;
  // Read refuses a size of 0, so when all blocks are empty the read is skipped and source stays
  // unused.
  if (sourceBytes > 0 && !archive.Read(sourceAt, sourceBytes, source, "KOESRC")) {
    MemFree(sizes);
    return 0;
  }
  MemBlock output;
  const int outputBytes = entry.blockCount * kKoeBlockSamples * 2;
  MemAlloc(output, outputBytes, "KOEDST");
  if (output.handle != 0) {
    const uint8_t* coded = source.As<const uint8_t>();
    for (int i = 0; i < entry.blockCount; ++i) {
      const int size = ReadU16(sizes.As<uint8_t>() + i * 2);
      DecodeKoeBlock(coded, size, output.As<int16_t>() + i * kKoeBlockSamples);
      coded += size;
    }
  }
  MemFree(sizes);
  if (source.handle != 0) MemFree(source);
  if (output.handle == 0) return 0;
  return TakeDecoded(out, output, outputBytes, 1, 16, rate) ? 1 : 0;
}

int KoeLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out) {
  out = {};
  const VoiceArchiveCache* cache = OpenKoe(path, baseOffset);
  KoePackEntry entry;
  if (!FindEntry(cache, voiceNo, entry)) return 0;
  // cache cannot be null here, because FindEntry fails on a null cache.
  return KoeDecodeEntry(path, baseOffset, entry, cache->rate, out);
}

int NwkLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out) {
  out = {};
  NwkPackEntry entry;
  if (!FindEntry(OpenNwk(path, baseOffset), voiceNo, entry)) return 0;
  ArchiveFile archive(path, baseOffset);
  MemBlock image;
  if (!archive.Read(entry.offset, entry.size, image, "NWKDATA")) return 0;
  NwaDecoded decoded;
  const int ok = NwaDecodeWhole(image.As<uint8_t>(), entry.size, decoded);
  // Freed before the result is tested, so success and failure both release the image.
  MemFree(image);
  if (ok == 0) return 0;
  return TakeDecoded(out, decoded.block, decoded.bytes, decoded.channels, decoded.bits,
                     decoded.rate)
             ? 1
             : 0;
}

int OvkLoadVoice(const char* path, int64_t baseOffset, int voiceNo, VoicePcm& out) {
  out = {};
  OvkPackEntry entry;
  if (!FindEntry(OpenOvk(path, baseOffset), voiceNo, entry)) return 0;
  if (entry.size == 0 || entry.sampleCount <= 0) return 0;
  // The temporary only checks the range against the file. The decoder gets the path itself, so its
  // offset counts from the start of the file, hence baseOffset + entry.offset. The INT_MAX test
  // keeps the cast of the size exact.
  if (!ArchiveFile(path, baseOffset).Holds(entry.offset, entry.size) || entry.size > INT_MAX) {
    return 0;
  }
  OggDecoded decoded;
  if (OggDecodeToMemory(path, baseOffset + entry.offset, static_cast<int>(entry.size),
                        entry.sampleCount, decoded) == 0) {
    return 0;
  }
  return TakeDecoded(out, decoded.block, decoded.bytes, decoded.channels, decoded.bits,
                     decoded.rate)
             ? 1
             : 0;
}

// The reset puts baseOffset back to -1, so the next open at an offset of 0 or more reads its index
// again. Table pointers handed out earlier end here.
void FreeVoiceArchiveCaches() {
  for (VoiceArchiveCache* cache : {&koeCache, &nwkCache, &ovkCache}) {
    if (cache->table.handle != 0) MemFree(cache->table);
    *cache = VoiceArchiveCache{};
  }
}

}  // namespace sf
