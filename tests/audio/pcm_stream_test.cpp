/*
 * Checks that a PCM stream delivers the right bytes from WAV and NWA sounds, whether they are read
 * on demand from a file or held in memory. The tests build sound files from generated tones, open
 * a stream on them, set its play fields directly and read in pieces. The bytes are then compared
 * with the source tone or with a small model of the loop rule. Play fields and sampleCount count
 * samples, while reads and dataBytes count bytes. Each test reuses one stream for several opens,
 * so an open has to replace what the stream held before.
 */
#include "audio/pcm_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "support/game_folder.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

using test::PcmBytes;

// Sets the play state as a channel does: the whole sound from start, with loops.
void Play(PcmStream& stream, int start, int loopStart, int end, int loops) {
  // Positions are in samples, with the two channels of a stereo sound counted separately. A
  // negative loops value means endless, 0 means play once.
  stream.startPos = start;
  stream.loopStartPos = loopStart;
  stream.endPos = end;
  stream.loopsLeft = loops;
  stream.position = static_cast<uint32_t>(start);
}

// Needs a stream that is already open, because the end comes from its sampleCount.
void PlayWhole(PcmStream& stream, int loops = 0) { Play(stream, 0, 0, stream.sampleCount, loops); }

// Reads total bytes in pieces of the given size.
std::vector<uint8_t> ReadAll(PcmStream& stream, int total, int piece) {
  // The 0xEE fill makes bytes that a read failed to write show up in the comparison.
  std::vector<uint8_t> out(static_cast<size_t>(total), 0xEE);
  for (int at = 0; at < total; at += piece) {
    // The last piece is shortened so that a read never runs past the buffer: 1000 bytes in pieces
    // of 300 are read as 300, 300, 300 and 100.
    PcmStreamRead(stream, std::min(piece, total - at), out.data() + at);
  }
  return out;
}

// The bytes a stream over pcm must deliver with the loop rule applied, unit by unit.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& pcm, int unit, int start, int loopStart,
                              int end, int loops, int total, uint8_t silence = 0) {
  std::vector<uint8_t> out;
  int64_t position = start;
  while (static_cast<int>(out.size()) < total) {
    // The end is tested before each unit, so a loop of no length uses up its loops without output.
    // A negative count is never lowered, so the caller must not pass endless loops with loopStart
    // at or past end: this would spin forever.
    if (position >= end) {
      if (loops == 0) {
        out.push_back(silence);
        continue;
      }
      position = loopStart;
      if (loops > 0) --loops;
      continue;
    }
    // With start 0, loopStart 20, end 60 and 2 loops, 60 + 40 + 40 = 140 units are copied before
    // silence begins.
    for (int b = 0; b < unit; ++b) out.push_back(pcm[position * unit + b]);
    ++position;
  }
  out.resize(static_cast<size_t>(total));
  return out;
}

class PcmStreamTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the stream gives up its file and blocks while the
  // folder still exists.
  void TearDown() override { PcmStreamFree(stream); }

  // Writes bytes as name and returns its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    folder.AddFile(name, bytes);
    return folder.PathOf(name);
  }

  test::GameFolder folder;
  PcmStream stream;
};

TEST_F(PcmStreamTest, WavChunkWalk) {
  const std::vector<uint8_t> pcm = PcmBytes(test::TestTone(300, 1, 22050));  // 600 bytes
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint32_t dataBytes;  // 0: the open fails
  };
  // Cut to 1003 bytes below, this tells rounding to 4 bytes, which gives 1000, from rounding to
  // whole 16-bit samples, which would give 1002.
  const std::vector<uint8_t> longPcm = PcmBytes(test::TestTone(502, 1, 22050));  // 1004 bytes
  // Each refused file differs from a playable one in one respect. The skipped short fmt holds
  // another channel count, sample size and rate, so using it by mistake would break the format
  // checks below.
  const Case cases[] = {
      {"plain", test::MakeWav(1, 16, 22050, pcm), 600},
      {"fmt after data",
       test::BuildRiff({test::WavDataChunk(pcm), test::WavFmtChunk(1, 16, 22050)}), 600},
      {"a short fmt is skipped",
       test::BuildRiff({test::WavFmtChunk(2, 8, 11025, 1, 12), test::WavFmtChunk(1, 16, 22050),
                        test::WavDataChunk(pcm)}),
       600},
      {"data cut to a multiple of 4",
       test::BuildRiff({test::WavFmtChunk(1, 16, 22050),
                        test::WavDataChunk({longPcm.begin(), longPcm.begin() + 1003})}),
       1000},
      {"an odd chunk is padded",
       test::BuildRiff(
           {{"LIST", {1, 2, 3}}, test::WavFmtChunk(1, 16, 22050), test::WavDataChunk(pcm)}),
       600},
      {"not PCM", test::BuildRiff({test::WavFmtChunk(1, 16, 22050, 3), test::WavDataChunk(pcm)}),
       0},
      {"not RIFF",
       test::BuildRiff({test::WavFmtChunk(1, 16, 22050), test::WavDataChunk(pcm)}, "AVI "), 0},
      {"no fmt", test::BuildRiff({test::WavDataChunk(pcm)}), 0},
      {"a 14-byte fmt lacks its bits",
       test::BuildRiff({test::WavFmtChunk(1, 16, 22050, 1, 14), test::WavDataChunk(pcm)}), 0},
      {"a 14-byte fmt at the end",
       test::BuildRiff({test::WavDataChunk(pcm), test::WavFmtChunk(1, 16, 22050, 1, 14)}), 0},
      {"three channels",
       test::BuildRiff({test::WavFmtChunk(3, 16, 22050), test::WavDataChunk(pcm)}), 0},
      {"12 bits", test::BuildRiff({test::WavFmtChunk(1, 12, 22050), test::WavDataChunk(pcm)}), 0},
      {"rate 0", test::BuildRiff({test::WavFmtChunk(1, 16, 0), test::WavDataChunk(pcm)}), 0},
      {"a chunk size past the file",
       test::BuildRiff({test::WavFmtChunk(1, 16, 22050),
                        {"JUNK", {0, 0}, 0x7FFFFFF0},
                        test::WavDataChunk(pcm)}),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("a.wav", c.file);
    // The in-memory open comes last, so the stream no longer holds a.wav open when the next case
    // rewrites it.
    for (int inMemory : {0, 1}) {
      ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, inMemory, 0, -1, -1), c.dataBytes ? 1 : 0);
      if (c.dataBytes == 0) {
        // A failed open must leave nothing behind, including what an earlier successful case had
        // put in the stream.
        EXPECT_EQ(stream.dataBlock.handle, 0u);
        EXPECT_EQ(stream.nameBlock.handle, 0u);
        EXPECT_FALSE(stream.file.IsOpen());
        continue;
      }
      EXPECT_EQ(stream.dataBytes, c.dataBytes);
      EXPECT_EQ(stream.sampleCount, static_cast<int>(c.dataBytes / 2));
      EXPECT_EQ(stream.format.channels, 1);
      EXPECT_EQ(stream.format.sampleRate, 22050u);
      EXPECT_EQ(stream.file.IsOpen(), inMemory == 0);
      PlayWhole(stream);
      const std::vector<uint8_t> got = ReadAll(stream, static_cast<int>(c.dataBytes), 256);
      const std::vector<uint8_t>& source = c.dataBytes == 1000 ? longPcm : pcm;
      EXPECT_EQ(got, std::vector<uint8_t>(source.begin(), source.begin() + c.dataBytes));
    }
  }
}

TEST_F(PcmStreamTest, InMemoryWavAndRawNwaPlayOnlyTheBytesPresent) {
  const std::vector<uint8_t> pcm = PcmBytes(test::TestTone(500, 1, 22050));
  // The data chunk claims 4000 bytes but only 1000 follow, so the sizes must come from what was
  // loaded.
  std::vector<uint8_t> file =
      test::BuildRiff({test::WavFmtChunk(1, 16, 22050), test::WavDataChunk(pcm, 4000)});
  ASSERT_EQ(PcmStreamOpen(stream, Write("cut.wav", file).c_str(), 0, 1, 0, -1, -1), 1);
  EXPECT_EQ(stream.dataBytes, 1000u);
  EXPECT_EQ(stream.sampleCount, 500);

  // A level -1 NWA is plain PCM from byte 44, on demand or loaded, whole or cut.
  test::NwaSpec raw;
  raw.level = -1;
  std::vector<uint8_t> nwa = test::EncodeNwa(raw, test::TestTone(500, 1, 22050)).file;
  const std::string path = Write("raw.nwa", nwa);
  for (int inMemory : {0, 1}) {
    ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, inMemory, 1, -1, -1), 1);
    EXPECT_EQ(stream.kind, kPcmRaw);
    EXPECT_EQ(stream.dataOffset, 44u);
    PlayWhole(stream);
    EXPECT_EQ(ReadAll(stream, 1000, 300), pcm);
  }
  // Keeps the 44-byte header unchanged, still describing 500 samples, but leaves only 600 bytes of
  // PCM after it.
  nwa.resize(44 + 600);
  ASSERT_EQ(PcmStreamOpen(stream, Write("short.nwa", nwa).c_str(), 0, 1, 1, -1, -1), 1);
  EXPECT_EQ(stream.dataBytes, 600u);
}

TEST_F(PcmStreamTest, LoopRule) {
  const std::vector<uint8_t> pcm = PcmBytes(test::TestTone(100, 1, 22050));
  struct Case {
    const char* what;
    int start, loopStart, end, loops, total;
    int positionAfter, loopsAfter;
  };
  // Totals are in bytes and positions in samples. In the endless case 1000 bytes are 500 samples:
  // 60 up to the end, then 440 in a loop of 40. As 440 % 40 is 0, the expected position is 20, so
  // the stream must wrap as soon as it reaches the end, not at the next read.
  const Case cases[] = {
      {"no loops: silence after the end", 10, 0, 50, 0, 400, 50, 0},
      {"endless loops wrap", 0, 20, 60, -1, 1000, 60 - 40 + (500 - 60) % 40, -1},
      {"counted loops", 0, 20, 60, 2, 400, 60, 0},
      {"a loop of no length spends its loops", 0, 60, 60, 3, 400, 60, 0},
      {"an endless loop of no length plays once", 0, 60, 60, -1, 400, 60, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemBlock block;
    MemAlloc(block, static_cast<int>(pcm.size()), "test");
    std::memcpy(block.data, pcm.data(), pcm.size());
    ASSERT_EQ(PcmStreamFromMemory(stream, block, static_cast<int>(pcm.size()), 1, 16, 22050), 100);
    // The stream has taken over the block and cleared the caller's handle, so the test must not
    // free it.
    EXPECT_EQ(block.handle, 0u);
    Play(stream, c.start, c.loopStart, c.end, c.loops);
    // The model would never finish an endless loop of no length, so it is given 0 loops, which
    // yields the same single pass and then silence.
    const int loopsExpected = c.loopStart >= c.end && c.loops < 0 ? 0 : c.loops;
    // Pieces of 38 bytes are 19 samples, so the loop ends at 50 and 60 fall inside a piece.
    EXPECT_EQ(ReadAll(stream, c.total, 38),
              Expected(pcm, 2, c.start, c.loopStart, c.end, loopsExpected, c.total));
    EXPECT_EQ(stream.position, static_cast<uint32_t>(c.positionAfter));
    EXPECT_EQ(stream.loopsLeft, c.loopsAfter);
  }

  // 8-bit silence is the centre value.
  MemBlock block;
  MemAlloc(block, 10, "test");
  std::memset(block.data, 0x90, 10);
  PcmStreamFromMemory(stream, block, 10, 1, 8, 11025);
  Play(stream, 0, 0, 10, 0);
  EXPECT_EQ(ReadAll(stream, 16, 16),
            (std::vector<uint8_t>{0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x80,
                                  0x80, 0x80, 0x80, 0x80, 0x80}));

  // A resident sound only moves its position, with the same rule.
  Play(stream, 0, 4, 10, 1);
  stream.resident = 1;
  // With no buffer to fill, 12 samples run 10 to the end, spend the one loop, and go 2 past
  // loopStart 4, giving 6. The next 12 stop at the end.
  PcmStreamRead(stream, 12, nullptr);
  EXPECT_EQ(stream.position, 6u);
  EXPECT_EQ(stream.loopsLeft, 0);
  PcmStreamRead(stream, 12, nullptr);
  EXPECT_EQ(stream.position, 10u);
}

// NWA and raw sounds at an offset inside a bigger file read the same on demand as in memory,
// across blocks, batches and loops.
TEST_F(PcmStreamTest, OnDemandReadsEqualInMemoryReadsAtAnArchiveOffset) {
  test::NwaSpec spec;
  spec.channels = 2;
  spec.level = 3;
  spec.runLength = true;
  spec.blockSamples = 64;  // 470 blocks: on-demand batches stop at 200 blocks
  const test::NwaFixture nwa = test::EncodeNwa(spec, test::TestTone(15000, 2, 22050));
  const std::vector<uint8_t> wav = test::MakeWav(2, 16, 22050, PcmBytes(nwa.decoded));
  // The filler before and after the sounds would show up in the output if a read used a wrong
  // offset or ran past its range.
  std::vector<uint8_t> archive(333, 0xAB);
  const uint32_t nwaAt = static_cast<uint32_t>(archive.size());
  archive.insert(archive.end(), nwa.file.begin(), nwa.file.end());
  const uint32_t wavAt = static_cast<uint32_t>(archive.size());
  archive.insert(archive.end(), wav.begin(), wav.end());
  archive.insert(archive.end(), 100, 0xCD);
  const std::string path = Write("SOUND.PAK", archive);
  const std::vector<uint8_t> pcm = PcmBytes(nwa.decoded);
  // Counts the values of both channels, each two bytes long.
  const int units = static_cast<int>(nwa.decoded.size());

  struct Source {
    int kind;
    uint32_t offset;
    int length;
  };
  for (const Source s : {Source{1, nwaAt, static_cast<int>(nwa.file.size())},
                         Source{0, wavAt, static_cast<int>(wav.size())}}) {
    for (int inMemory : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << s.kind << " in memory " << inMemory);
      ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), s.offset, inMemory, s.kind, s.length, s.length),
                1);
      ASSERT_EQ(stream.sampleCount, units);
      PlayWhole(stream);
      // A piece of 30004 bytes is 15002 samples, over 234 blocks of 64, so one read has to go
      // through more than one batch.
      EXPECT_EQ(ReadAll(stream, units * 2, 30004), pcm);
      // Start 1001 and loop start 777 both lie inside a block, so decoding has to begin partway
      // through one.
      Play(stream, 1001, 777, units - 3, 2);
      // The sound with its two loops gives 3 * units - 2564 samples, so the last 2564 of the total
      // check the silence after the end.
      const int total = units * 2 * 3;
      EXPECT_EQ(ReadAll(stream, total, 3000), Expected(pcm, 2, 1001, 777, units - 3, 2, total));
    }
  }
}

TEST_F(PcmStreamTest, MissingAndVanishingFiles) {
  EXPECT_EQ(PcmStreamOpen(stream, folder.PathOf("none.nwa").c_str(), 0, 0, 1, -1, -1), 0);
  EXPECT_EQ(stream.nameBlock.handle, 0u);
  EXPECT_EQ(PcmStreamOpen(stream, nullptr, 0, 0, 1, -1, -1), 0);

  test::NwaSpec spec;
  const test::NwaFixture nwa = test::EncodeNwa(spec, test::TestTone(4000, 1, 22050));
  const std::vector<uint8_t> pcm = PcmBytes(nwa.decoded);
  for (int kind : {1, 0}) {
    const std::string path =
        Write("gone.snd", kind == 1 ? nwa.file : test::MakeWav(1, 16, 22050, pcm));
    ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, 0, kind, -1, -1), 1);
    PlayWhole(stream);
    // The fill is neither silence nor left over from a good read, so untouched bytes can be told
    // from zeroed ones.
    std::vector<uint8_t> out(2000, 0x55);
    PcmStreamRead(stream, 2000, out.data());
    EXPECT_EQ(out, std::vector<uint8_t>(pcm.begin(), pcm.begin() + 2000));
    // Closing the handle as well as removing the file leaves the next read no way to reach the
    // data.
    stream.file.Close();
    std::remove(path.c_str());
    std::fill(out.begin(), out.end(), 0x55);
    PcmStreamRead(stream, 2000, out.data());
    // The NWA reader gives silence; the raw reader leaves the piece as it was.
    EXPECT_EQ(out, std::vector<uint8_t>(2000, kind == 1 ? 0 : 0x55));
    // The first read moved both kinds to sample 1000. The failed read leaves the NWA position
    // there, but the raw position still advances by the 1000 samples asked for.
    EXPECT_EQ(stream.position, kind == 1 ? 1000u : 2000u);
  }
}

TEST_F(PcmStreamTest, HostileNwaHeadersDoNotOpen) {
  test::NwaSpec spec;
  // The 1000 samples make four blocks, the last one holding 232.
  spec.blockSamples = 256;
  const test::NwaFixture good = test::EncodeNwa(spec, test::TestTone(1000, 1, 22050));
  // Overwrites four bytes in a fresh copy, lowest byte first, so each patched file has just one
  // change: 1 | 8 << 16 is stored as 1, 0, 8, 0.
  auto patched = [&](int at, uint32_t value) {
    std::vector<uint8_t> file = good.file;
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return file;
  };
  const std::vector<uint8_t> bad[] = {
      patched(32, 0),
      patched(16, 0x3FFFFFFF),
      patched(48, 0xFFFFFF00),
      patched(0, 1 | 8 << 16),
      patched(0, 6),
      patched(8, 9),
      patched(52, 50),  // offsets that go back
      std::vector<uint8_t>(good.file.begin(), good.file.begin() + 60),
  };
  const std::string goodPath = Write("good.nwa", good.file);
  for (int inMemory : {0, 1}) {
    // Shows that the unpatched file opens in this mode, so the refusals below come from the
    // changes, and gives the first bad open a loaded stream to clear.
    ASSERT_EQ(PcmStreamOpen(stream, goodPath.c_str(), 0, inMemory, 1, -1, -1), 1);
    for (const std::vector<uint8_t>& file : bad) {
      EXPECT_EQ(PcmStreamOpen(stream, Write("bad.nwa", file).c_str(), 0, inMemory, 1, -1, -1), 0);
      EXPECT_EQ(stream.tableBlock.handle, 0u);
      EXPECT_EQ(stream.dataBlock.handle, 0u);
    }
    // The same good file, given a range that cuts its last block, is refused too.
    EXPECT_EQ(PcmStreamOpen(stream, goodPath.c_str(), 0, inMemory, 1,
                            static_cast<int>(good.file.size()) - 1, -1),
              0);
  }
}

}  // namespace
}  // namespace sf
