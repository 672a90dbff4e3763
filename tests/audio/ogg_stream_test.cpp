/*
 * Checks that an Ogg stream gives the same samples however it is read: decoded whole, in pieces on
 * demand, after a seek, across a loop, or from a range inside an archive. The fixture encodes one
 * stereo tone and decodes it whole, and that result is the reference for the other reads, since
 * the encoding is lossy and the original tone would not match. Positions count single samples over
 * both channels, so a position is half its byte offset. After a stream is opened, its end, loop
 * count and position must be set before reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/pcm_stream.h"
#include "base/pack_archive.h"
#include "support/game_folder.h"
#include "support/pack_archive_writer.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

// In stereo 16-bit this makes 40,000 samples or 80,000 bytes.
constexpr int kFrames = 20000;

class OggStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    ogg = test::EncodeOgg(2, 22050, test::TestTone(kFrames, 2, 22050));
    ASSERT_FALSE(ogg.empty());
    folder.AddFile("tone.ogg", ogg);
    path = folder.PathOf("tone.ogg");
    // The length of -1 leaves the range open to the end of the file, and a frame count of 0
    // decodes everything.
    ASSERT_EQ(OggDecodeToMemory(path.c_str(), 0, -1, 0, whole), 1);
  }
  void TearDown() override {
    PcmStreamFree(stream);
    MemFree(whole.block);
  }

  // Both arguments are in bytes, and the range must lie inside the decoded block, as nothing here
  // checks it.
  std::vector<uint8_t> Whole(int fromByte, int bytes) const {
    const uint8_t* p = whole.block.As<uint8_t>() + fromByte;
    return {p, p + bytes};
  }

  std::vector<uint8_t> Read(int bytes, int piece) {
    // The filler differs from silence, so bytes that a read leaves unwritten show up in the
    // comparison.
    std::vector<uint8_t> out(static_cast<size_t>(bytes), 0xEE);
    for (int at = 0; at < bytes; at += piece) {
      // The last piece is cut to what is left, so the buffer isn't overrun when piece does not
      // divide bytes.
      PcmStreamRead(stream, std::min(piece, bytes - at), out.data() + at);
    }
    return out;
  }

  void PlayWhole() {
    // The end is exclusive and counted in samples, so the sample count itself plays the stream to
    // its last value.
    stream.endPos = stream.sampleCount;
    stream.loopsLeft = 0;
    stream.position = 0;
  }

  test::GameFolder folder;
  std::vector<uint8_t> ogg;
  std::string path;
  OggDecoded whole;
  PcmStream stream;
};

TEST_F(OggStreamTest, WholeDecodeEqualsOnDemandPieces) {
  EXPECT_EQ(whole.channels, 2);
  EXPECT_EQ(whole.bits, 16);
  EXPECT_EQ(whole.rate, 22050);
  EXPECT_EQ(whole.samples, kFrames * 2);
  EXPECT_EQ(whole.bytes, kFrames * 4);

  ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, 0, 2, -1, -1), 1);
  EXPECT_EQ(stream.kind, kPcmOgg);
  EXPECT_EQ(stream.sampleCount, kFrames * 2);
  EXPECT_EQ(stream.dataBytes, static_cast<uint32_t>(kFrames * 4));
  PlayWhole();
  // Asks for 400 bytes more than there are, which must come back as zeros. The piece size doesn't
  // divide 80,000, so the end falls inside a read.
  EXPECT_EQ(Read(whole.bytes + 400, 2204), [&] {
    std::vector<uint8_t> expected = Whole(0, whole.bytes);
    expected.resize(expected.size() + 400, 0);
    return expected;
  }());

  // Loaded whole, the stream is raw PCM of the same bytes.
  ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, 1, 2, -1, -1), 1);
  EXPECT_EQ(stream.kind, kPcmRaw);
  PlayWhole();
  EXPECT_EQ(Read(whole.bytes, 8192), Whole(0, whole.bytes));
}

TEST_F(OggStreamTest, SeeksByFramesAndAgainAfterEachLoop) {
  ASSERT_EQ(PcmStreamOpen(stream, path.c_str(), 0, 0, 2, -1, -1), 1);
  // Unit 1000 of a stereo stream is frame 500.
  stream.endPos = 9000;
  // The play runs from sample 1000 to 9000, which is byte 2000 for 16,000 bytes, then once from
  // 4000 to 9000, which is byte 8000 for 10,000 bytes. Silence follows.
  stream.loopStartPos = 4000;
  stream.loopsLeft = 1;
  stream.position = 1000;
  std::vector<uint8_t> expected = Whole(2000, 16000);
  const std::vector<uint8_t> loop = Whole(8000, 10000);
  expected.insert(expected.end(), loop.begin(), loop.end());
  expected.resize(expected.size() + 1000, 0);
  // With reads of 3000 bytes the jump at 16,000 falls inside the sixth read and the end at 26,000
  // inside the ninth, so one read must join both sides.
  EXPECT_EQ(Read(static_cast<int>(expected.size()), 3000), expected);
}

TEST_F(OggStreamTest, StreamInsideAnArchiveDecodesLikeTheFile) {
  // The next entry is another Ogg stream: the range keeps the decoder from reading on into it.
  const std::vector<uint8_t> other = test::EncodeOgg(1, 11025, test::TestTone(3000, 1, 11025));
  folder.AddFile("sound.pak",
                 test::PackArchiveWriter().Add("A.OGG", ogg).Add("B.OGG", other).Build());
  folder.UseAsDataFolder();
  PackOpen(3, "sound.pak");
  char archive[kPathSize];
  int size = 0;
  uint32_t offset = 0;
  ASSERT_EQ(PackLocateEntry("A.OGG", 3, 0, archive, &size, &offset), 1);
  // The path, offset and size found above are all that the decoder needs; the archive set need not
  // stay open.
  PackCloseAll();
  ASSERT_EQ(size, static_cast<int>(ogg.size()));

  OggDecoded entry;
  ASSERT_EQ(OggDecodeToMemory(archive, offset, size, 0, entry), 1);
  EXPECT_EQ(entry.bytes, whole.bytes);
  EXPECT_EQ(std::memcmp(entry.block.data, whole.block.data, static_cast<size_t>(whole.bytes)), 0);
  MemFree(entry.block);

  ASSERT_EQ(PcmStreamOpen(stream, archive, offset, 0, 2, size, -1), 1);
  EXPECT_EQ(stream.sampleCount, kFrames * 2);
  PlayWhole();
  EXPECT_EQ(Read(whole.bytes, 4408), Whole(0, whole.bytes));

  // A positive frame count sizes the output.
  ASSERT_EQ(OggDecodeToMemory(archive, offset, size, 100, entry), 1);
  // 100 frames × 2 channels × 2 bytes.
  EXPECT_EQ(entry.bytes, 400);
  EXPECT_EQ(std::memcmp(entry.block.data, whole.block.data, 400), 0);
  MemFree(entry.block);
}

TEST_F(OggStreamTest, DamagedAndRefusedStreams) {
  // A page damaged in the middle: the reads return, and what lies before it is intact.
  std::vector<uint8_t> damaged = ogg;
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5A;
  folder.AddFile("damaged.ogg", damaged);
  const std::string damagedPath = folder.PathOf("damaged.ogg");
  OggDecoded decoded;
  // The decoder may refuse the damaged file or accept it; both are allowed, and only an accepted
  // one is compared.
  if (OggDecodeToMemory(damagedPath.c_str(), 0, -1, 0, decoded) == 1) {
    EXPECT_EQ(std::memcmp(decoded.block.data, whole.block.data, 4000), 0);
    MemFree(decoded.block);
  }
  if (PcmStreamOpen(stream, damagedPath.c_str(), 0, 0, 2, -1, -1) == 1) {
    PlayWhole();
    EXPECT_EQ(Read(4000, 4000), Whole(0, 4000));
    // Asks for as many bytes as the whole stream has although 4000 were already read, so it runs
    // into the end.
    Read(stream.sampleCount * 2, 4410);
    EXPECT_EQ(stream.position, static_cast<uint32_t>(stream.endPos));
  }

  // Six channels, a stream that is not Ogg, a range that cuts the headers, and a missing file.
  folder.AddFile("six.ogg", test::EncodeOgg(6, 22050, test::TestTone(2000, 6, 22050)));
  folder.AddFile("noise.ogg", std::vector<uint8_t>(5000, 0x33));
  const std::string six = folder.PathOf("six.ogg");
  const std::string noise = folder.PathOf("noise.ogg");
  const std::string missing = folder.PathOf("missing.ogg");
  struct Case {
    const std::string* file;
    int length;
  };
  // The third case is the good file limited to 40 bytes, so the refusal comes from the range and
  // not from the contents.
  for (const Case c : {Case{&six, -1}, Case{&noise, -1}, Case{&path, 40}, Case{&missing, -1}}) {
    SCOPED_TRACE(*c.file);
    EXPECT_EQ(OggDecodeToMemory(c.file->c_str(), 0, c.length, 0, decoded), 0);
    EXPECT_EQ(decoded.block.handle, 0u);
    for (int inMemory : {0, 1}) {
      EXPECT_EQ(PcmStreamOpen(stream, c.file->c_str(), 0, inMemory, 2, c.length, -1), 0);
      // A refused open must leave neither an open decoder nor a data block, whichever way it was
      // to be loaded.
      EXPECT_EQ(stream.oggOpen, 0);
      EXPECT_EQ(stream.dataBlock.handle, 0u);
    }
  }
}

}  // namespace
}  // namespace sf
