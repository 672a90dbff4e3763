/*
 * Checks that the live sound records sit at fixed byte positions inside LiveStateBlock, and that
 * the repair functions bring junk-filled records back into range. The first test writes through
 * the named references and reads the raw bytes back. It works on the one global block, so it
 * copies the block first and puts it back last. The second test repairs records of its own and
 * leaves the live block alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "audio/sound_requests.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {
namespace {

// The live sound records are the block's bytes at their stored places: a request written through
// its reference is found, bit for bit, where a save file keeps it.
TEST(SoundRecords, TheLiveRecordsAreTheBlocksBytes) {
  // The block is over 2.5 million bytes long, so the copy goes on the heap and not on the stack.
  const auto saved = std::make_unique<SaveStateBlock>(LiveStateBlock);
  SoundRequestEntry& entry = PcmSoundRequests[3].replay;
  entry.streamStart = 1.0 / 3.0;
  entry.savedStreamPosition = -2.5e-7;
  std::strcpy(entry.name, "BGM01");
  PcmEventSlots[15].entries[31].maxInterval = 12345;
  SavedMovieState.y2 = -7;

  const auto* bytes = reinterpret_cast<const uint8_t*>(&LiveStateBlock);
  // Skips three requests of 1928 bytes, then 640 bytes to the replay entry: 2262976 + 5784 + 640 =
  // 2269400.
  const size_t request = 2262976 + 3 * 1928 + 640;
  double streamStart, saved2;
  std::memcpy(&streamStart, bytes + request + 592, 8);
  std::memcpy(&saved2, bytes + request + 616, 8);
  EXPECT_EQ(streamStart, 1.0 / 3.0);
  EXPECT_EQ(saved2, -2.5e-7);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + request), "BGM01");
  int32_t value;
  // Entry 31 is the last of its slot: 28 + 32 * 532 = 17052, the size of a slot.
  std::memcpy(&value, bytes + 2297680 + 15 * 17052 + 28 + 31 * 532 + 528, 4);
  EXPECT_EQ(value, 12345);
  std::memcpy(&value, bytes + 2570512 + 52, 4);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(&BgmSoundRequest, &LiveStateBlock.bgmSoundRequest);
  EXPECT_EQ(&KoeSoundRequest, &LiveStateBlock.voiceSoundRequest);
  EXPECT_EQ(&SeSoundRequest, &LiveStateBlock.seSoundRequest);
  EXPECT_EQ(&BgmExtraState, &LiveStateBlock.bgmExtras);
  LiveStateBlock = *saved;
}

TEST(SoundRecords, AHostileLoadedRegionIsRepaired) {
  auto request = std::make_unique<SoundRequest>();
  std::memset(request.get(), 'x', sizeof *request);  // no terminator anywhere
  request->current.packSlot = 900;
  request->current.baseSlot = 5;
  request->current.kindSlot = 27;
  request->current.streamStart = std::nan("");
  request->current.savedStreamPosition = -INFINITY;
  request->current.streamEnd = 12.25;
  request->replay.packSlot = 31;
  request->replay.baseSlot = 12;  // outside the 12 base folders
  request->replay.kindSlot = 0;
  request->paused.packSlot = -1;
  request->paused.baseSlot = 0;
  request->paused.kindSlot = -3;
  RepairSoundRequest(*request);
  EXPECT_EQ(request->current.name[35], '\0');
  EXPECT_EQ(request->current.file[519], '\0');
  EXPECT_EQ(request->current.packSlot, -1);
  EXPECT_EQ(request->current.streamStart, -1.0);
  EXPECT_EQ(request->current.savedStreamPosition, -1.0);
  EXPECT_EQ(request->current.streamEnd, 12.25);
  EXPECT_EQ(request->replay.file[0], '\0');
  EXPECT_EQ(request->replay.packSlot, -1);
  EXPECT_EQ(request->replay.baseSlot, 0);
  EXPECT_EQ(request->paused.file[0], '\0');

  struct Case {
    int32_t channel, mode, count, current;
    bool kept;
  };
  // Each rejected row breaks one field alone: channel 16, mode 4, count 99, current 3 with a count
  // of 3, count -1, channel -2. The second row holds edge values that pass, -1 for channel and
  // current with all 32 entries in use.
  const Case cases[] = {{0, 1, 3, 2, true},    {-1, 3, 32, -1, true}, {16, 1, 3, 0, false},
                        {0, 4, 3, 0, false},   {0, 1, 99, 0, false},  {0, 1, 3, 3, false},
                        {0, 2, -1, -1, false}, {-2, 1, 1, 0, false}};
  auto slot = std::make_unique<PcmEventSlot>();
  for (const Case& c : cases) {
    std::memset(slot.get(), 'y', sizeof *slot);
    slot->channel = c.channel;
    slot->mode = c.mode;
    slot->count = c.count;
    slot->current = c.current;
    RepairPcmEventSlot(*slot);
    EXPECT_EQ(slot->entries[31].file[519], '\0');
    EXPECT_EQ(slot->count == c.count, c.kept) << c.channel << " " << c.mode << " " << c.count;
    EXPECT_GE(slot->count, 0);
    EXPECT_LE(slot->count, kPcmEventEntryCount);
  }
  MovieState movie;
  std::memset(&movie, 'z', sizeof movie);
  RepairMovieState(movie);
  // The terminator went into the last of 36 bytes, and the text before it was kept.
  EXPECT_EQ(std::strlen(movie.name), 35u);
}

}  // namespace
}  // namespace sf
