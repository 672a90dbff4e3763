/*
 * Opens WAV, NWA and Ogg Vorbis sounds and delivers their PCM piece by piece, from a block in
 * memory or from the file on demand. PcmStreamOpen reads a head, lets the parser for the kind fill
 * in format, data start and stream kind, and then limits the sample count to what is really there.
 * PcmStreamRead sends each request to the reader for that stream kind, and the readers share one
 * loop rule that moves position between loopStartPos and endPos. Positions are counted in single
 * samples, not frames or bytes. Calls into libvorbisfile are serialized by VorbisLock, and
 * PcmStreamFree releases whatever a stream holds, including after a failed open.
 */
#include "audio/pcm_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/sound_system.h"
#include "base/byte_ops.h"
#include "base/file_access.h"
#include "base/str_block.h"

namespace sf {
namespace {

// The decoder lives in a plain byte array inside PcmStream, so the build must stop if the
// library's struct outgrows that storage or needs stricter alignment.
static_assert(sizeof(OggVorbis_File) <= kOggDecoderBytes && alignof(OggVorbis_File) <= 8);

// Head bytes read when a stream is opened on demand, by kind.
constexpr int kWavHeadBytes = 10240;
constexpr int kNwaHeadBytes = 76;
// For Ogg the head only proves that some bytes can be read; the decoder opens the file again and
// parses the headers itself.
constexpr int kOggHeadBytes = 32;
// Consecutive NWA blocks fetched with one file read.
constexpr int kNwaBatchBlocks = 200;
// The file layer reads into a caller's buffer when the block slot already holds a handle.
constexpr MemHandle kCallerBufferHandle = 9999;

// Every libvorbisfile call is made while holding this.
class VorbisGuard {
 public:
  // Helpers such as OggReadInto take no lock of their own and rely on the guard of their caller.
  VorbisGuard() { VorbisLock.acquire(); }
  ~VorbisGuard() { VorbisLock.release(); }
  VorbisGuard(const VorbisGuard&) = delete;
  VorbisGuard& operator=(const VorbisGuard&) = delete;
};

// Meaningful only while oggOpen is set; before that the bytes hold no decoder.
OggVorbis_File& Decoder(PcmStream& stream) {
  return *reinterpret_cast<OggVorbis_File*>(stream.oggDecoder);
}

// A unit is one sample of one channel, so a 16-bit stereo frame is two units and four bytes.
int BytesPerUnit(const PcmStream& stream) { return stream.format.bitsPerSample == 8 ? 1 : 2; }

// The decoder's callbacks over an OggRange: reads stop at the range's end, so a stream inside an
// archive never runs into the next entry.
size_t RangeRead(void* buffer, size_t size, size_t count, void* source) {
  auto* range = static_cast<OggRange*>(source);
  if (size == 0 || count == 0) return 0;
  int64_t want = static_cast<int64_t>(size * count);
  if (range->end >= 0) {
    // A seek by 0 from the current place just reports the position. With the end at 5000 and the
    // position at 4900, a request for 4096 bytes is cut to 100; at the end itself 0 tells the
    // decoder that the stream is over.
    const int64_t at = range->file.Seek(0, platform::SeekFrom::kCurrent);
    if (at < 0 || at >= range->end) return 0;
    want = std::min(want, range->end - at);
  }
  const int64_t got = range->file.Read(buffer, static_cast<size_t>(want));
  return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int RangeSeek(void* source, ogg_int64_t offset, int whence) {
  auto* range = static_cast<OggRange*>(source);
  int64_t target;
  switch (whence) {
    case SEEK_SET:
      // The decoder sees the range as a file that starts at 0: with base 1000, its offset 20 is
      // byte 1020 of the real file.
      target = range->base + offset;
      break;
    case SEEK_CUR: {
      const int64_t at = range->file.Seek(0, platform::SeekFrom::kCurrent);
      if (at < 0) return -1;
      target = at + offset;
      break;
    }
    case SEEK_END:
      // An end of -1 means the range runs to the end of the file, so the file's size stands in for
      // it.
      target = (range->end >= 0 ? range->end : range->file.Size()) + offset;
      break;
    default:
      return -1;
  }
  if (target < 0) return -1;
  return range->file.Seek(target, platform::SeekFrom::kBegin) < 0 ? -1 : 0;
}

int RangeClose(void* source) {
  auto* range = static_cast<OggRange*>(source);
  if (!range->file.IsOpen()) return -1;
  range->file.Close();
  return 0;
}

long RangeTell(void* source) {
  auto* range = static_cast<OggRange*>(source);
  const int64_t at = range->file.Seek(0, platform::SeekFrom::kCurrent);
  // Reported relative to base, to match what RangeSeek accepts; mixing the two would put the
  // decoder's own seeks in the wrong place.
  return at < 0 ? -1 : static_cast<long>(at - range->base);
}

constexpr ov_callbacks kRangeCallbacks = {RangeRead, RangeSeek, RangeClose, RangeTell};

// Frames count one sample per channel, so the stream's unit count is frames times channels.
struct OggInfo {
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
};

// Opens the decoder on the range of the open file (call under the VorbisLock). Refuses a stream
// that is not seekable, has more than two channels, or decodes to more than the cap; on failure
// the file is closed.
bool OggOpenRange(OggRange& range, OggVorbis_File& decoder, int64_t offset, int length,
                  OggInfo& info) {
  if (offset < 0 || range.file.Seek(offset, platform::SeekFrom::kBegin) < 0) {
    range.file.Close();
    return false;
  }
  range.base = offset;
  range.end = length < 0 ? -1 : offset + length;
  range.spare = 0;
  // When the open fails the library does not call the close callback, so the file is closed here.
  // After a successful open, ov_clear does it.
  if (ov_open_callbacks(&range, &decoder, nullptr, 0, kRangeCallbacks) != 0) {
    range.file.Close();
    return false;
  }
  const vorbis_info* vi = ov_info(&decoder, -1);
  const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
  // The tests run left to right: the null check guards the fields, and the channel limit comes
  // before the size product. The callers' later casts of byte counts to 32 bits rely on the cap.
  const bool ok = ov_seekable(&decoder) != 0 && vi != nullptr && vi->channels >= 1 &&
                  vi->channels <= 2 && vi->rate > 0 && frames >= 0 &&
                  frames * vi->channels * 2 <= kMaxDecodedPcmBytes;
  if (!ok) {
    ov_clear(&decoder);  // closes the file
    return false;
  }
  info.channels = vi->channels;
  info.rate = static_cast<int>(vi->rate);
  info.frames = frames;
  return true;
}

bool OggErrorIsFatal(long result) {
  // Errors not listed, such as OV_HOLE for a gap in the data, can be followed by good data, so the
  // reader tries again after them.
  switch (result) {
    case OV_EREAD:
    case OV_EFAULT:
    case OV_EINVAL:
    case OV_ENOTVORBIS:
    case OV_EBADHEADER:
    case OV_EVERSION:
    case OV_EBADLINK:
      return true;
    default:
      return false;
  }
}

// Fills size bytes with 16-bit little-endian PCM from the decoder (under the VorbisLock). The end
// of the stream, a fatal error or too many other errors in a row leave the rest silent.
void OggReadInto(OggVorbis_File& decoder, uint8_t* destination, int size) {
  int filled = 0;
  int retries = 0;
  int section = 0;
  while (filled < size) {
    // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. One call may return
    // far less than was asked for, hence the loop.
    const long got = ov_read(&decoder, reinterpret_cast<char*>(destination + filled), size - filled,
                             0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      // Only errors in a row count, since a successful read sets retries back to 0; this keeps a
      // damaged stream from holding the loop forever.
      if (OggErrorIsFatal(got) || ++retries > kOggReadRetries) break;
      continue;
    }
    retries = 0;
    filled += static_cast<int>(got);
  }
  std::memset(destination + filled, 0, static_cast<size_t>(size - filled));
}

// The loop rule: while position is at or past endPos, another pass (endless or counted) moves it
// back by the loop's length; with none left position stays at endPos and false is returned. A
// loop of no length never repeats endlessly: it would never leave the rule.
bool ApplyLoopRule(PcmStream& stream, bool& wrapped) {
  // With a loop start of 100, an end of 1000 and a position of 1050, the position becomes 1050 +
  // 100 - 1000 = 150. The overshoot of 50 is kept, so the loop does not drift. The sum is taken in
  // 64 bits, where the negative step is harmless.
  const int64_t loopStart = std::max(stream.loopStartPos, 0);
  int64_t position = stream.position;
  while (position >= stream.endPos) {
    // A counted loop of no length still finishes, because each pass lowers loopsLeft until it
    // reaches 0.
    const bool endless = stream.loopsLeft == -1 && loopStart < stream.endPos;
    if (!endless && stream.loopsLeft <= 0) {
      stream.position = static_cast<uint32_t>(std::max(stream.endPos, 0));
      return false;
    }
    position += loopStart - stream.endPos;
    if (stream.loopsLeft > 0) --stream.loopsLeft;
    wrapped = true;
  }
  stream.position = static_cast<uint32_t>(position);
  return true;
}

// For callers that have no decoder to reposition and so need not know whether the position jumped
// back.
bool ApplyLoopRule(PcmStream& stream) {
  bool wrapped = false;
  return ApplyLoopRule(stream, wrapped);
}

// Runs the loop rule before each piece and after the last one; when no pass is left the rest of
// the request becomes silence. True while there is a piece to deliver.
bool NextPiece(PcmStream& stream, bool& wrapped, uint8_t* destination, int remaining) {
  // Running the rule once more after the last piece leaves position already wrapped when a request
  // ends exactly at endPos, so the next request starts inside the loop.
  if (!ApplyLoopRule(stream, wrapped)) {
    FillPcmSilence(destination, remaining * BytesPerUnit(stream), stream.format.bitsPerSample);
    return false;
  }
  return remaining > 0;
}

// Here units is how many samples were delivered and unit is the bytes in each; position and
// remaining move in samples, the pointer in bytes.
void Advance(PcmStream& stream, int units, uint8_t*& destination, int& remaining, int unit) {
  stream.position += static_cast<uint32_t>(units);
  destination += units * unit;
  remaining -= units;
}

// Greater than 0 once ApplyLoopRule has returned true, which is why the readers call NextPiece
// before using it.
int UnitsToEnd(const PcmStream& stream) {
  return static_cast<int>(stream.endPos - static_cast<int64_t>(stream.position));
}

// Lets a streamed sound go on after its file handle was closed. A stream without a stored name
// cannot be reopened.
bool ReopenByName(PcmStream& stream) {
  if (stream.file.IsOpen()) return true;
  if (stream.nameBlock.handle == 0) return false;
  stream.file = OpenFileRead(stream.nameBlock.As<const char>());
  return stream.file.IsOpen();
}

// Where NWA block b lies (offset from the image start), its compressed bytes and its samples.
struct NwaBlockSpan {
  uint32_t offset;
  uint32_t bytes;
  int samples;
};

NwaBlockSpan BlockSpan(const PcmStream& stream, int b) {
  const uint8_t* table = stream.tableBlock.As<const uint8_t>();
  const bool last = b == stream.format.blockCount - 1;
  // The table holds start offsets only, so a block's size is the next start minus its own: starts
  // 800 and 1300 give 500 bytes. The last block has no successor and takes its sizes from the
  // header.
  const uint32_t offset = ReadU32(table + b * 4);
  return {offset, last ? stream.format.lastBlockBytes : ReadU32(table + (b + 1) * 4) - offset,
          static_cast<int>(last ? stream.format.lastBlockSamples : stream.format.blockSamples)};
}

int DecodeNwa(const PcmStream& stream, const uint8_t* block, int64_t blockBytes, int samples,
              int skip, int limit, uint8_t* destination) {
  // The callers advance by the returned number of samples. A negative byte count, which a
  // truncated file can produce, is passed on as 0.
  return NwaDecodeBlock(16, stream.format.channels, stream.format.compressionLevel, block,
                        static_cast<int>(std::max<int64_t>(blockBytes, 0)), samples,
                        stream.format.runLength, skip, limit,
                        reinterpret_cast<int16_t*>(destination));
}

// The WAV chunk walk over the head: the first "fmt " of at least 14 bytes and the first "data".
// Every field read lies inside the bytes read and inside its chunk.
bool ParseWavHead(PcmStream& stream, uint32_t fileOffset, int headBytes) {
  const uint8_t* head = stream.dataBlock.As<const uint8_t>();
  if (headBytes < 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    return false;
  }
  int64_t fmtBody = -1;
  int64_t fmtSize = 0;
  int64_t dataBody = -1;
  uint32_t dataBytes = 0;
  // Only a chunk's 8-byte header has to lie within the head, so a long data chunk may run past it.
  // The offset is 64-bit so that a huge chunk size ends the walk instead of wrapping around.
  for (int64_t at = 12; at + 8 <= headBytes;) {
    const uint8_t* chunk = head + at;
    const uint32_t size = ReadU32(chunk + 4);
    const int64_t body = at + 8;
    if (fmtBody < 0 && std::memcmp(chunk, "fmt ", 4) == 0 && size >= 14) {
      // Format tag 1 is plain integer PCM; a file with any other tag is refused.
      if (body + 2 > headBytes || ReadU16(head + body) != 1) return false;
      fmtBody = body;
      fmtSize = size;
    } else if (dataBody < 0 && std::memcmp(chunk, "data", 4) == 0) {
      dataBody = body;
      // Rounded down to a multiple of 4, the size of a 16-bit stereo frame: 1003 bytes become
      // 1000.
      dataBytes = size & ~3u;
    }
    if (fmtBody >= 0 && dataBody >= 0 && dataBytes != 0) {
      // The bit depth sits at bytes 14 and 15 of the chunk, so a 14-byte "fmt " gets past the
      // first test but is refused here.
      if (fmtSize < 16 || fmtBody + 16 > headBytes) return false;
      const int channels = ReadU16(head + fmtBody + 2);
      const uint32_t rate = ReadU32(head + fmtBody + 4);
      const int bits = ReadU16(head + fmtBody + 14);
      if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate == 0) return false;
      stream.format.channels = static_cast<uint16_t>(channels);
      stream.format.bitsPerSample = static_cast<uint16_t>(bits);
      stream.format.sampleRate = rate;
      stream.format.sampleCount = dataBytes / (bits / 8);
      stream.dataBytes = dataBytes;
      stream.data = stream.dataBlock.As<uint8_t>() + dataBody;
      stream.dataOffset = static_cast<uint32_t>(fileOffset + dataBody);
      stream.kind = kPcmRaw;
      return true;
    }
    // RIFF pads chunks to an even length, so a chunk of 5 bytes is followed by one filler byte.
    at = body + size + (size & 1);
  }
  return false;
}

bool ParseNwaHead(PcmStream& stream, uint32_t fileOffset, int headBytes, int64_t rangeBytes) {
  if (headBytes < kNwaHeaderBytes) return false;
  std::memcpy(&stream.format, stream.dataBlock.data, kNwaHeaderBytes);
  if (!NwaHeaderValid(stream.format, rangeBytes)) return false;
  stream.dataBytes = stream.format.dataBytes;
  // Level -1 means the samples follow the header uncompressed, so the raw reader can take over.
  // Otherwise data and dataOffset stay at the start of the image, because the block table's
  // offsets count from there.
  if (stream.format.compressionLevel == -1) {
    stream.kind = kPcmRaw;
    stream.data = stream.dataBlock.As<uint8_t>() + kNwaHeaderBytes;
    stream.dataOffset = fileOffset + kNwaHeaderBytes;
  } else {
    stream.kind = kPcmNwa;
    stream.data = stream.dataBlock.As<uint8_t>();
    stream.dataOffset = fileOffset;
  }
  return true;
}

bool ParseOggOnDemand(PcmStream& stream, const char* fileName, uint32_t fileOffset, int length) {
  // The decoder gets a handle of its own, apart from stream.file, so reads through one do not move
  // the other.
  if (!stream.oggRange.file.Open(fileName, platform::OpenMode::kRead)) return false;
  OggInfo info;
  {
    VorbisGuard guard;
    // The decoder keeps the address of oggRange, which lies inside the stream, so the stream must
    // not be copied or moved elsewhere while it is open.
    if (!OggOpenRange(stream.oggRange, Decoder(stream), fileOffset, length, info)) return false;
  }
  // Set only after success; PcmStreamFree uses it to decide whether there is a decoder to clear.
  stream.oggOpen = 1;
  stream.kind = kPcmOgg;
  stream.dataBytes = static_cast<uint32_t>(info.frames * info.channels * 2);
  stream.format.channels = static_cast<uint16_t>(info.channels);
  stream.format.bitsPerSample = 16;
  stream.format.sampleRate = static_cast<uint32_t>(info.rate);
  stream.format.sampleCount = static_cast<uint32_t>(info.frames * info.channels);
  // Makes the first read seek to whatever position the stream has been given by then.
  stream.seekPending = 1;
  return true;
}

// The whole stream decoded into the data block, which then holds raw PCM.
bool PcmStreamLoadOgg(PcmStream& stream, const char* fileName, uint32_t fileOffset, int length) {
  // The head bytes are no longer needed, and the block is about to be replaced by the decoded one,
  // which the stream then owns.
  MemFree(stream.dataBlock);
  OggDecoded decoded;
  if (OggDecodeToMemory(fileName, fileOffset, length, 0, decoded) == 0) return false;
  stream.dataBlock = decoded.block;
  stream.data = stream.dataBlock.As<uint8_t>();
  stream.loadedBytes = decoded.bytes;
  stream.kind = kPcmRaw;
  stream.dataBytes = static_cast<uint32_t>(decoded.bytes);
  stream.format.channels = static_cast<uint16_t>(decoded.channels);
  stream.format.bitsPerSample = 16;
  stream.format.sampleRate = static_cast<uint32_t>(decoded.rate);
  stream.format.sampleCount = static_cast<uint32_t>(decoded.samples);
  return true;
}

// The bytes of the sound's region that the file holds.
int64_t RangeBytes(PcmStream& stream, uint32_t fileOffset, int length) {
  // An offset past the end of the file gives 0 rather than a negative size. A file of 10000 bytes,
  // offset 9000 and length 4000 give 1000.
  const int64_t inFile = std::max<int64_t>(stream.file.Size() - fileOffset, 0);
  return length < 0 ? inFile : std::min<int64_t>(length, inFile);
}

bool ReadNwaTable(PcmStream& stream, int64_t rangeBytes) {
  const int tableBytes = stream.format.blockCount * 4;
  // The table lies right after the header, so ParseNwaHead must have set dataOffset and format
  // first. A short read fails the open, since later reads index the table without checking.
  const int got = ReadFromHandle(&stream.file, tableBytes, stream.tableBlock, "NWAtable",
                                 int64_t{stream.dataOffset} + kNwaHeaderBytes);
  return got == tableBytes &&
         NwaTableValid(stream.format, stream.tableBlock.As<const uint8_t>(), rangeBytes);
}

}  // namespace

void FillPcmSilence(uint8_t* destination, int bytes, int bits) {
  if (destination == nullptr || bytes <= 0) return;
  // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed around 0.
  std::memset(destination, bits == 8 ? 0x80 : 0, static_cast<size_t>(bytes));
}

int PcmStreamParseHead(PcmStream& stream, const char* fileName, uint32_t fileOffset, int kind,
                       int length, int headBytes) {
  switch (kind) {
    case 0:
      return ParseWavHead(stream, fileOffset, headBytes) ? 1 : 0;
    // The NWA check needs the size of the region, so stream.file has to be open at this point.
    case 1:
      return ParseNwaHead(stream, fileOffset, headBytes, RangeBytes(stream, fileOffset, length))
                 ? 1
                 : 0;
    case 2:
      if (stream.inMemory != 0) return PcmStreamLoadOgg(stream, fileName, fileOffset, length);
      return ParseOggOnDemand(stream, fileName, fileOffset, length) ? 1 : 0;
    default:
      return 0;
  }
}

int PcmStreamOpen(PcmStream& stream, const char* fileName, uint32_t fileOffset, int inMemory,
                  int kind, int length, int readSize) {
  if (fileName == nullptr) return 0;
  PcmStreamFree(stream);
  int headBytes = readSize;
  // A sound loaded whole takes readSize bytes in one read, while Ogg takes just a short head
  // either way because its decoder reads the file separately.
  if (inMemory == 0 || kind == 2) {
    headBytes = kind == 0 ? kWavHeadBytes : kind == 1 ? kNwaHeadBytes : kOggHeadBytes;
  }
  stream.file = OpenFileRead(fileName);
  if (!stream.file.IsOpen()) return 0;
  stream.inMemory = inMemory != 0 ? 1 : 0;
  const int got =
      ReadFromHandle(&stream.file, headBytes, stream.dataBlock, "PCMstruct", fileOffset);
  stream.loadedBytes = std::max(got, 0);
  // The order matters: the table read depends on the kind and format that the head parser has set.
  // Any failure frees what was gathered so far.
  if (got <= 0 || PcmStreamParseHead(stream, fileName, fileOffset, kind, length, got) == 0 ||
      StrDupToBlock(stream.nameBlock, fileName, "WAVE_NAME") == 0 ||
      (stream.kind == kPcmNwa && !ReadNwaTable(stream, RangeBytes(stream, fileOffset, length)))) {
    PcmStreamFree(stream);
    return 0;
  }
  // A sound plays only the bytes that are there: loaded whole, those read; streamed, those its
  // file or archive entry holds after the data start.
  if (stream.kind == kPcmRaw && kind != 2) {
    const int64_t present =
        stream.inMemory != 0
            ? stream.loadedBytes - (stream.data - stream.dataBlock.As<uint8_t>())
            : RangeBytes(stream, fileOffset, length) - (int64_t{stream.dataOffset} - fileOffset);
    // With 5000 bytes loaded and the samples starting at 44, at most 4956 bytes count, whatever
    // the header claims.
    if (present < stream.dataBytes)
      stream.dataBytes = static_cast<uint32_t>(std::max<int64_t>(present, 0));
  }
  // Byte counts of the samples are kept in an int.
  const uint32_t unit = static_cast<uint32_t>(BytesPerUnit(stream));
  // The division is done on both sides, so the sample count times the unit still fits in an int.
  stream.sampleCount = static_cast<int32_t>(std::min(stream.dataBytes / unit, INT32_MAX / unit));
  if (stream.kind == kPcmRaw) stream.format.sampleCount = static_cast<uint32_t>(stream.sampleCount);
  if (stream.inMemory != 0) stream.file.Close();
  return 1;
}

int PcmStreamFromMemory(PcmStream& stream, MemBlock& block, int bytes, int channels, int bits,
                        int rate) {
  PcmStreamFree(stream);
  stream.kind = kPcmRaw;
  stream.inMemory = 1;
  // Ownership moves to the stream and the caller's block is emptied, so the memory is freed once.
  // The block must not be the stream's own dataBlock, which was released just above.
  stream.dataBlock = block;
  block = {};
  stream.data = stream.dataBlock.As<uint8_t>();
  stream.dataBytes = static_cast<uint32_t>(std::max(bytes, 0));
  stream.loadedBytes = static_cast<int32_t>(stream.dataBytes);
  stream.dataOffset = 0;
  stream.format.channels = static_cast<uint16_t>(channels);
  stream.format.bitsPerSample = static_cast<uint16_t>(bits);
  stream.format.sampleRate = static_cast<uint32_t>(rate);
  stream.sampleCount = static_cast<int32_t>(stream.dataBytes / (bits == 8 ? 1 : 2));
  stream.format.sampleCount = static_cast<uint32_t>(stream.sampleCount);
  return stream.sampleCount;
}

void PcmStreamFree(PcmStream& stream) {
  // The decoder goes first, because clearing it still calls back into oggRange, which the reset
  // further down wipes.
  if (stream.oggOpen != 0) {
    VorbisGuard guard;
    ov_clear(&Decoder(stream));  // closes the range's file
  }
  stream.oggRange.file.Close();
  if (stream.dataBlock.handle != 0) MemFree(stream.dataBlock);
  if (stream.nameBlock.handle != 0) MemFree(stream.nameBlock);
  if (stream.tableBlock.handle != 0) MemFree(stream.tableBlock);
  stream.file.Close();
  // A stream that holds nothing already is left unwritten: the stream tables start as the
  // program's image of empty streams, whose pages a write would copy.
  static const PcmStream kEmpty;
  if (std::memcmp(static_cast<const void*>(&stream), &kEmpty, sizeof stream) != 0) {
    stream = PcmStream{};
  }
}

void PcmStreamRead(PcmStream& stream, int bytes, uint8_t* destination) {
  if (bytes <= 0) return;
  // A resident stream needs no data from here, just its position kept up to date, so this comes
  // before the destination check and a null destination is fine for it.
  if (stream.resident != 0) {
    PcmSkipResident(stream, bytes);
    return;
  }
  if (destination == nullptr) return;
  switch (stream.kind) {
    case kPcmNwa:
      PcmReadNwa(stream, bytes, destination);
      break;
    case kPcmOgg:
      PcmReadOgg(stream, bytes, destination);
      break;
    default:
      PcmReadRaw(stream, bytes, destination);
      break;
  }
}

void PcmReadRaw(PcmStream& stream, int bytes, uint8_t* destination) {
  const int unit = BytesPerUnit(stream);
  const int bits = stream.format.bitsPerSample;
  const bool readable = stream.inMemory != 0 || ReopenByName(stream);
  int remaining = bytes / unit;
  // A 16-bit request with an odd byte count cannot be filled by whole samples; the odd last byte
  // is set to silence.
  FillPcmSilence(destination + remaining * unit, bytes % unit, bits);
  const int64_t available = stream.dataBytes / unit;
  bool wrapped = false;
  while (NextPiece(stream, wrapped, destination, remaining)) {
    const int piece = std::min(UnitsToEnd(stream), remaining);
    if (stream.inMemory != 0) {
      // endPos may lie beyond the data held in memory. The clamp copies what exists, possibly
      // nothing, and the rest of the piece becomes silence.
      const int64_t copy = std::clamp<int64_t>(available - stream.position, 0, piece);
      if (copy > 0) {
        std::memcpy(destination, stream.data + int64_t{stream.position} * unit,
                    static_cast<size_t>(copy * unit));
      }
      FillPcmSilence(destination + copy * unit, static_cast<int>((piece - copy) * unit), bits);
    } else if (readable) {
      MemBlock caller{kCallerBufferHandle, destination};
      // With the data at 44 and 16-bit samples, position 1000 is read from byte 2044. The read
      // goes straight into the output because the block already carries a handle.
      ReadFromHandle(&stream.file, piece * unit, caller, "DAMY",
                     int64_t{stream.dataOffset} + int64_t{stream.position} * unit, piece * unit);
    }
    // The position moves by the whole piece even if part of it was silence, so loop points still
    // fall at the right time.
    Advance(stream, piece, destination, remaining, unit);
  }
}

void PcmReadNwa(PcmStream& stream, int bytes, uint8_t* destination) {
  const int64_t blockSamples = stream.format.blockSamples;
  int remaining = bytes / 2;
  FillPcmSilence(destination + remaining * 2, bytes % 2, 16);
  const bool readable = stream.inMemory != 0 || ReopenByName(stream);
  bool wrapped = false;
  while (readable && blockSamples > 0 && NextPiece(stream, wrapped, destination, remaining)) {
    // Blocks decode as a unit, so reading starts at the block that holds the position and skips
    // samples inside it. With 1024 samples a block, position 2500 is block 2 with 452 to skip.
    const int first = static_cast<int>(stream.position / blockSamples);
    if (first >= stream.format.blockCount) break;
    int skip = static_cast<int>(stream.position % blockSamples);
    int produced = 0;
    if (stream.inMemory != 0) {
      const NwaBlockSpan span = BlockSpan(stream, first);
      produced =
          DecodeNwa(stream, stream.data + span.offset,
                    std::min<int64_t>(span.bytes, stream.loadedBytes - int64_t{span.offset}),
                    span.samples, skip, std::min(UnitsToEnd(stream), remaining), destination);
      Advance(stream, produced, destination, remaining, 2);
    } else {
      // A batch of consecutive blocks that covers the request, fetched with one file read.
      int last = first;
      int64_t planned = 0;
      for (int b = first; b < stream.format.blockCount && b - first < kNwaBatchBlocks; ++b) {
        last = b;
        // The first block counts without its skipped samples. Asking for 2000 samples in that
        // example plans 572, then 1596, then 2620, so three blocks are read.
        planned += BlockSpan(stream, b).samples - (b == first ? skip : 0);
        if (planned >= remaining) break;
      }
      const NwaBlockSpan firstSpan = BlockSpan(stream, first);
      const NwaBlockSpan lastSpan = BlockSpan(stream, last);
      // Runs from the start of the first block to the end of the last, so blocks that follow one
      // another in the file need a single read.
      const int64_t batchBytes = int64_t{lastSpan.offset} + lastSpan.bytes - firstSpan.offset;
      MemBlock batch;
      const int got = ReadFromHandle(&stream.file, static_cast<int>(batchBytes), batch,
                                     "NWAEXPANDTMP", int64_t{stream.dataOffset} + firstSpan.offset);
      if (got <= 0) break;
      for (int b = first; b <= last && remaining > 0 && UnitsToEnd(stream) > 0; ++b) {
        const NwaBlockSpan span = BlockSpan(stream, b);
        const int64_t at = int64_t{span.offset} - firstSpan.offset;
        // After a short read, got - at is what remains for this block; zero or less gives the
        // decoder no input.
        const int n =
            DecodeNwa(stream, batch.As<uint8_t>() + at, std::min<int64_t>(span.bytes, got - at),
                      span.samples, skip, std::min(UnitsToEnd(stream), remaining), destination);
        // Later blocks of the batch are decoded from their beginning.
        skip = 0;
        if (n == 0) break;
        Advance(stream, n, destination, remaining, 2);
        produced += n;
      }
      MemFree(batch);
    }
    // Without progress the outer loop would repeat the same block forever, so it stops and the
    // remainder is filled with silence.
    if (produced == 0) break;
  }
  FillPcmSilence(destination, remaining * 2, 16);
}

void PcmReadOgg(PcmStream& stream, int bytes, uint8_t* destination) {
  if (stream.oggOpen == 0) return;
  VorbisGuard guard;
  OggVorbis_File& decoder = Decoder(stream);
  int remaining = bytes / 2;
  FillPcmSilence(destination + remaining * 2, bytes % 2, 16);
  bool wrapped = false;
  while (NextPiece(stream, wrapped, destination, remaining)) {
    // Jumping back changes position alone; the decoder has to be told. While nothing wraps it
    // simply reads on, which avoids a costly seek for each request.
    if (wrapped) stream.seekPending = 1;
    wrapped = false;
    if (stream.seekPending != 0) {
      // The decoder counts frames.
      ov_pcm_seek(&decoder, stream.format.channels == 2 ? stream.position / 2 : stream.position);
      stream.seekPending = 0;
    }
    const int piece = std::min(UnitsToEnd(stream), remaining);
    // Fills the full piece, with silence if the decoder runs short, so advancing by the whole
    // piece is right.
    OggReadInto(decoder, destination, piece * 2);
    Advance(stream, piece, destination, remaining, 2);
  }
  // A wrap found after the last piece has had no seek yet, so it is carried over to the next
  // request.
  if (wrapped) stream.seekPending = 1;
}

void PcmSkipResident(PcmStream& stream, int bytes) {
  stream.position += static_cast<uint32_t>(bytes / BytesPerUnit(stream));
  // Lets a resident sound loop or end at the same sample as one that is really read.
  ApplyLoopRule(stream);
}

int OggDecodeToMemory(const char* fileName, int64_t offset, int length, int frames,
                      OggDecoded& out) {
  out = {};
  if (fileName == nullptr) return 0;
  OggRange range;
  if (!range.file.Open(fileName, platform::OpenMode::kRead)) return 0;
  OggVorbis_File decoder;
  OggInfo info;
  {
    VorbisGuard guard;
    if (!OggOpenRange(range, decoder, std::max<int64_t>(offset, 0), length, info)) return 0;
  }
  // A positive frames sets the length of the result: a longer one than the stream is padded with
  // silence, a shorter one cuts it off.
  const int64_t wanted = frames > 0 ? frames : info.frames;
  const int64_t bytes = wanted * info.channels * 2;
  // An empty or oversized result allocates nothing, and the missing handle then leads to the
  // failure return below.
  if (bytes > 0 && bytes <= kMaxDecodedPcmBytes) {
    MemAlloc(out.block, static_cast<int>(bytes), "OggVorbis");
  }
  // The lock is let go during the allocation and taken again here, since both the decoding and
  // ov_clear need it. ov_clear also closes the file, on success and on failure alike.
  VorbisGuard guard;
  if (out.block.handle == 0) {
    ov_clear(&decoder);
    return 0;
  }
  OggReadInto(decoder, out.block.As<uint8_t>(), static_cast<int>(bytes));
  ov_clear(&decoder);
  out.bytes = static_cast<int>(bytes);
  out.channels = info.channels;
  out.bits = 16;
  out.rate = info.rate;
  // 1000 stereo frames give 2000 samples and 4000 bytes. The block in out now belongs to the
  // caller.
  out.samples = static_cast<int>(wanted * info.channels);
  return 1;
}

}  // namespace sf
