/*
 * Tells whether a speaker's mouth is open right now from a per-voice bit string in a file held
 * whole in memory. TakeKoeSyncFile adopts the block and bounds its entry table, StartKoeSync picks
 * the voice's entry and notes the clock, and a read turns the time since then into a bit index.
 * All of it works on the one KoeSync record, so taking or freeing a file also ends the running
 * lip-sync.
 */
#include "text/koe_sync.h"

#include "audio/koe_player.h"
#include "base/byte_ops.h"
#include "base/clocks.h"
#include "base/dat_files.h"
#include "config/gameexe_config.h"

namespace sf {

KoeSyncData KoeSync;

namespace {

constexpr int kHeaderSize = 32;
constexpr int kCountAt = 16;
constexpr int kStringsAt = 20;
constexpr int kEntrySize = 12;
// 2048 samples times 1000 ms: divided by the rate it gives the time of one bit, 92 ms at 22050 Hz.
constexpr std::uint32_t kSamplesPerBitMs = 2048000;

// "声アニメのファイルが見つかりません。\n<Gameexe.ini>\n#KOESYNC_FILENAME=\"%s\""
constexpr char kMissingFormat[] =
    "\x90\xBA\x83"
    "A\x83j\x83\x81\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\n<Gameexe.ini>\n#KOESYNC_FILENAME=\"%s\"";

const std::uint8_t* Bytes() { return KoeSync.file.As<const std::uint8_t>(); }

const std::uint8_t* EntryAt(int index) { return Bytes() + kHeaderSize + kEntrySize * index; }

// The bit string of an entry when it lies wholly inside the file, else null (that voice has no
// lip-sync).
const std::uint8_t* BitsOf(int index, std::uint32_t* byteCount) {
  const std::uint8_t* entry = EntryAt(index);
  const std::uint64_t count = ReadU32(entry + 4);
  // Added in 64 bits, so a huge offset cannot wrap around and pass the check below.
  const std::uint64_t begin = std::uint64_t{KoeSync.strings} + ReadU32(entry + 8);
  if (begin + count > static_cast<std::uint64_t>(KoeSync.size)) return nullptr;
  *byteCount = static_cast<std::uint32_t>(count);
  return Bytes() + begin;
}

}  // namespace

void LoadKoeSyncFile() {
  FreeKoeSyncFile();
  MemBlock file;
  const int size = DatFileLoad(Gameexe.program.koeSyncFileName, kMissingFormat, file);
  if (file.data != nullptr) TakeKoeSyncFile(file, size);
}

void TakeKoeSyncFile(MemBlock& file, int size) {
  FreeKoeSyncFile();
  KoeSync.file = file;
  // With the caller's block emptied, KoeSync alone is left to release the memory.
  file = {};
  KoeSync.size = size;
  if (size < kHeaderSize) return;
  // Only the entries that lie inside the file are listed, whatever the count says.
  const std::uint32_t count = ReadU32(Bytes() + kCountAt);
  // A file of 100 bytes has room for (100 - 32) / 12 = 5 entries.
  const std::uint32_t room = static_cast<std::uint32_t>(size - kHeaderSize) / kEntrySize;
  KoeSync.count = static_cast<int>(count < room ? count : room);
  KoeSync.strings = ReadU32(Bytes() + kStringsAt);
}

void FreeKoeSyncFile() {
  if (KoeSync.file.handle != 0) MemFree(KoeSync.file);
  KoeSync = KoeSyncData{};
}

void StartKoeSync(int voice, int rate) {
  if (KoeSync.file.data == nullptr) return;
  // Dropped before the search, so a voice without usable bits does not go on with the previous
  // voice's.
  KoeSync.current = -1;
  if (rate <= 0) return;
  for (int i = 0; i < KoeSync.count; ++i) {
    std::uint32_t bytes = 0;
    if (ReadU32(EntryAt(i)) != static_cast<std::uint32_t>(voice) || BitsOf(i, &bytes) == nullptr) {
      continue;
    }
    KoeSync.current = i;
    KoeSync.msPerBit = kSamplesPerBitMs / static_cast<std::uint32_t>(rate);
    KoeSync.start = FaderClock;
    return;
  }
}

void ClearKoeSync() { KoeSync.current = -1; }

int GetKoeSyncMouth() { return IsKoePlaying() != 0 ? ReadKoeSyncMouth() : 2; }

int ReadKoeSyncMouth() {
  if (KoeSync.file.data == nullptr || KoeSync.current < 0) return 2;
  std::uint32_t bytes = 0;
  const std::uint8_t* bits = BitsOf(KoeSync.current, &bytes);
  // A rate above 2,048,000 Hz would give no time per bit: every read is then the first bit.
  const std::uint32_t msPerBit = KoeSync.msPerBit > 0 ? KoeSync.msPerBit : 1;
  const std::uint32_t i = static_cast<std::uint32_t>(FaderClock - KoeSync.start) / msPerBit;
  // The lowest bit of a byte comes first: 500 ms in at 46 ms per bit, i is 10, which is bit 2 of
  // byte 1.
  if (bits != nullptr && i / 8 < bytes) return bits[i / 8] >> (i % 8) & 1;
  // Past the end the entry is dropped, so later reads return 2 at once.
  KoeSync.current = -1;
  return 2;
}

}  // namespace sf
