// PCM stream sources: one source of 16-bit or 8-bit PCM (a WAV, NWA or Ogg Vorbis file region,
// or PCM already in memory) that the output back ends read piece by piece at its position,
// applying its loop rule. Streams live in fixed arrays of their users (the DirectSound channels,
// the PCM buffers, the system sounds, the two voices); only their blocks are on the heap.
//
// Positions and lengths of the play state count sample values of all channels together (sample
// units): a 16-bit stereo frame is two units and four bytes.
#pragma once

#include <cstdint>

#include "audio/nwa_codec.h"
#include "base/memory.h"
#include "platform/files.h"

namespace sf {

// The byte range of a file that the Ogg Vorbis decoder reads through the engine's file layer.
struct OggRange {
  platform::File file;
  int64_t base = 0;  // where the stream begins in the file
  int64_t end = -1;  // where it ends; -1 the end of the file
  int spare = 0;
};

// Room for libvorbisfile's decoder record, which only pcm_stream.cpp sees.
constexpr int kOggDecoderBytes = 1024;

enum PcmKind : int32_t {
  kPcmRaw = 0,  // WAV data, NWA stored uncompressed, or Ogg decoded whole into memory
  kPcmNwa = 1,
  kPcmOgg = 2,  // Ogg Vorbis decoded on demand
};

struct PcmStream {
  int32_t kind = kPcmRaw;
  int32_t inMemory = 0;  // 1: the whole source lies in dataBlock
  // Tag "PCMstruct": the head of the file (on demand) or the whole file region (in memory); for
  // Ogg in memory the decoded PCM (tag "OggVorbis").
  MemBlock dataBlock;
  uint8_t* data = nullptr;  // the first PCM byte (raw kinds) or the NWA file image (NWA in memory)
  int32_t loadedBytes = 0;  // bytes held in dataBlock from the file
  uint32_t dataBytes = 0;   // PCM size in bytes (for NWA and Ogg the decoded size)
  int32_t sampleCount = 0;  // dataBytes / (bits / 8)
  MemBlock nameBlock;       // tag "WAVE_NAME": the full path, to reopen the file
  platform::File file;      // closed after an in-memory load
  uint32_t dataOffset = 0;  // file offset of the PCM data, the NWA file or the Ogg stream
  // For NWA a copy of the file's header; for every kind channels, bitsPerSample, sampleRate and
  // sampleCount are set.
  NwaHeader format = {};
  MemBlock tableBlock;  // tag "NWAtable": the NWA block offsets
  int32_t oggOpen = 0;  // 1: oggDecoder holds an open decoder
  alignas(8) unsigned char oggDecoder[kOggDecoderBytes] = {};
  int32_t seekPending = 0;  // 1: the next Ogg read seeks the decoder to position first
  OggRange oggRange;

  // The play state, set by the channel that plays the stream and advanced by the readers.
  int32_t startPos = 0;
  int32_t loopStartPos = 0;
  int32_t endPos = 0;  // every pass ends here (exclusive)
  int32_t firstPassSamples = 0;
  int32_t firstPassBytes = 0;
  int32_t loopSamples = 0;
  int32_t loopBytes = 0;
  int32_t resident = 0;   // 1: the whole sound fits the output ring; reads only move position
  int32_t loopsLeft = 0;  // further passes: -1 endless, 0 none
  uint32_t position = 0;  // next sample unit to deliver
};

// Opens the stream on fileOffset.. of the file (length -1: to its end), freeing what it held.
// kind 0 WAV, 1 NWA, 2 Ogg. inMemory loads readSize bytes (-1: the size of the file) and closes
// the file; otherwise only the head is read and the rest on demand. 1 opened; 0 with the stream
// freed for a missing file or one whose head does not hold.
int PcmStreamOpen(PcmStream& stream, const char* fileName, uint32_t fileOffset, int inMemory,
                  int kind, int length, int readSize);

// Parses the head bytes read into dataBlock for the kind; sets kind, data, dataBytes, dataOffset
// and the format. 1 when it holds.
int PcmStreamParseHead(PcmStream& stream, const char* fileName, uint32_t fileOffset, int kind,
                       int length, int headBytes);

// Makes the stream a raw in-memory stream over block, which it now owns. Returns the sample count.
int PcmStreamFromMemory(PcmStream& stream, MemBlock& block, int bytes, int channels, int bits,
                        int rate);

// Frees the blocks, closes the file and the Ogg decoder, and clears the record.
void PcmStreamFree(PcmStream& stream);

// Fills bytes at destination from position with the loop rule and advances position. A resident
// stream only moves position (destination may then be null).
void PcmStreamRead(PcmStream& stream, int bytes, uint8_t* destination);

// The readers of each kind and the resident skip.
void PcmReadRaw(PcmStream& stream, int bytes, uint8_t* destination);
void PcmReadNwa(PcmStream& stream, int bytes, uint8_t* destination);
void PcmReadOgg(PcmStream& stream, int bytes, uint8_t* destination);
void PcmSkipResident(PcmStream& stream, int bytes);

// The format's silence: 0 for 16-bit data, 0x80 for 8-bit data.
void FillPcmSilence(uint8_t* destination, int bytes, int bits);

// A whole Ogg Vorbis stream decoded into memory.
struct OggDecoded {
  MemBlock block;  // tag "OggVorbis", 16-bit signed little-endian, owned by the caller
  int bytes = 0;
  int channels = 0;
  int bits = 0;
  int rate = 0;
  int samples = 0;  // frames × channels
};

// Decodes the Ogg Vorbis stream in offset.. of the file (length -1: to its end). frames <= 0 takes
// every frame of the stream; a positive value sizes the output to that many frames. 1 on
// success; 0 with nothing allocated for a missing file, a stream the decoder rejects, more than
// two channels or more than kMaxDecodedPcmBytes.
int OggDecodeToMemory(const char* fileName, int64_t offset, int length, int frames,
                      OggDecoded& out);

// How many non-fatal decoder errors in a row a read accepts before it gives the rest as silence.
constexpr int kOggReadRetries = 8;

}  // namespace sf
