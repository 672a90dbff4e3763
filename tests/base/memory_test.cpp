/*
 * Exercises the tracked allocator through its visible effects: the caller's MemBlock slot, the
 * statistics, the tags, the single latched error and the recorded leak boxes. A tracked allocation
 * enters a handle in a shared table, and later frees, resizes and tag lookups find it there; the
 * untracked calls go round the table, which is how the tests obtain handles it does not know. The
 * fixture restarts the allocator around each test. A test that provokes an error has to take it
 * before it can observe the next one.
 */
#include "base/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"

namespace sf {
namespace {

// Pieces of the Shift-JIS report texts.
// 開放されていません。
const std::string kNotReleased =
    "\x8A"
    "J\x95\xFA\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 初期化されていません。
const std::string kNotInitialised =
    "\x8F\x89\x8A\xFA\x89\xBB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// または
const std::string kOr = "\x82\xDC\x82\xBD\x82\xCD";
// 確保されていないメモリを解放しました。\nメモリ破壊の可能性があります。
const std::string kUnknownFree =
    "\x8Am\x95\xDB\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83\x81\x83\x82\x83\x8A\x82"
    "\xF0\x89\xF0\x95\xFA\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\x83\x81\x83\x82\x83\x8A\x94j\x89\xF3\x82\xCC\x89\xC2\x94\\\x90\xAB\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B";
// メモリの再確保に失敗しました。
const std::string kReallocFailed =
    "\x83\x81\x83\x82\x83\x8A\x82\xCC\x8D\xC4\x8Am\x95\xDB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC"
    "\x82\xB5\x82\xBD\x81"
    "B";
// メモリ警告
const std::string kLeakCaption = "\x83\x81\x83\x82\x83\x8A\x8Cx\x8D\x90";
// 　確保数：
const std::string kCapacityLabel =
    "\x81@\x8Am\x95\xDB\x90\x94\x81"
    "F";

// Both strings empty stands for no error, so tests compare the caption with "" to show that
// nothing was reported.
struct LatchedError {
  std::string text;
  std::string caption;
};

// The latched error, taken as the frame driver takes it; empty when none is latched.
LatchedError TakeError() {
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  // Taking an error also clears it. On 0 the buffers are not read, since nothing was latched.
  if (MemTakeError(text, caption) == 0) return {};
  return {text, caption};
}

// The texts of the leak boxes shown so far.
std::vector<std::string> LeakBoxTexts() {
  std::vector<std::string> texts;
  for (const platform::headless::RecordedMessageBox& box : platform::headless::MessageBoxes()) {
    // The caption and owner are checked here, so callers compare only the texts, in the order in
    // which the boxes were shown.
    EXPECT_EQ(box.captionSjis, kLeakCaption);
    EXPECT_EQ(box.owner, platform::MessageBoxOwner::kMainWindow);
    texts.push_back(box.textSjis);
  }
  return texts;
}

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    platform::headless::Reset();
  }
  void TearDown() override {
    // Injected failures that a test left unused must be cancelled first, or they would hit
    // allocations of a later test.
    MemInjectFailures(0);
    MemReportLeaks();
    MemStartUp();
  }
};

TEST_F(MemoryTest, BlocksAreZeroFilledAndCounted) {
  MemBlock a;
  MemAlloc(a, 256, "A");
  // Dirties the memory before it is freed, so that if the next block of this size reuses it, the
  // zero check on that block means something.
  std::memset(a.data, 0xEE, 256);
  MemFree(a);
  EXPECT_EQ(a.handle, 0u);
  EXPECT_EQ(a.data, nullptr);

  MemBlock b;
  MemAlloc(b, 256, "B");
  ASSERT_NE(b.handle, 0u);
  const std::vector<unsigned char> zeros(256, 0);
  EXPECT_EQ(std::memcmp(b.data, zeros.data(), 256), 0);
  MemBlock c;
  MemAlloc(c, 0, "EMPTY");
  // An empty block still gets a handle and counts as live, but adds nothing to the total.
  EXPECT_NE(c.handle, 0u);

  MemStats stats = MemReadStats();
  EXPECT_EQ(stats.currentTotal, kMemBaseTotal + 256);
  EXPECT_EQ(stats.liveCount, 2);
  EXPECT_EQ(stats.peakCount, 2);
  MemFree(b);
  MemFree(c);
  stats = MemReadStats();
  EXPECT_EQ(stats.currentTotal, kMemBaseTotal);
  EXPECT_EQ(stats.liveCount, 0);
  // The peaks outlast the frees. Block A was gone before B came, so the peak is 256 and not 512.
  EXPECT_EQ(stats.peakTotal, kMemBaseTotal + 256);
  EXPECT_EQ(TakeError().caption, "");

  char tag[16];
  MemAlloc(b, 8, "TAG_OF_B");
  MemGetTag(b.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "TAG_OF_B");
  // The size includes the terminator, so a buffer of 4 holds three characters.
  MemGetTag(b.handle, tag, 4);
  EXPECT_STREQ(tag, "TAG");
  MemRenameToSerialPdtSwap(b.handle);
  MemGetTag(b.handle, tag, sizeof tag);
  // The fixed new tag has 15 characters and fills the 16-byte buffer exactly with its terminator.
  EXPECT_STREQ(tag, "VYK_BANK_serial");
  MemFree(b);
}

TEST_F(MemoryTest, FreeingAnEmptyBlockClearsOnlyTheDataSlot) {
  int word = 0;
  // With handle 0 there is nothing to release, so the data pointer, here to a local variable, must
  // only be cleared and never freed.
  MemBlock block{0, &word};
  MemFree(block);
  EXPECT_EQ(block.handle, 0u);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_EQ(TakeError().caption, "");
}

TEST_F(MemoryTest, TheTableGrowsBy32AndReusesTheFirstFreeEntry) {
  std::vector<MemBlock> blocks(33);
  // The 33rd block no longer fits in 32 entries and makes the table grow to 64, the capacity the
  // error text shows below.
  for (MemBlock& block : blocks) MemAlloc(block, 16, "ROW");
  EXPECT_EQ(MemReadStats().liveCount, 33);

  // A failed allocation reports the table's capacity in entries.
  MemInjectFailures(3);
  MemBlock failed;
  MemAlloc(failed, 100, "BIG");
  EXPECT_EQ(failed.handle, 0u);
  const LatchedError error = TakeError();
  EXPECT_EQ(error.caption, "MEM_ERR");
  EXPECT_EQ(error.text.rfind("BIG\n\n", 0), 0u) << error.text;
  EXPECT_NE(error.text.find("100\n\n" + kCapacityLabel + "64"), std::string::npos) << error.text;

  for (MemBlock& block : blocks) MemFree(block);
  EXPECT_EQ(MemReadStats().liveCount, 0);
  // The failed allocation never became live, so the peak stays at 33.
  EXPECT_EQ(MemReadStats().peakCount, 33);
}

TEST_F(MemoryTest, ManyLiveBlocksStayFindableThroughFreesAndResizes) {
  constexpr int kCount = 3000;
  std::vector<MemBlock> blocks(kCount);
  std::vector<std::string> tags(kCount);
  for (int i = 0; i < kCount; ++i) {
    tags[i] = "B" + std::to_string(i);
    MemAlloc(blocks[i], 8, tags[i].c_str());
  }
  // Free in a scattered order, resize others so that they move, then allocate into the holes.
  for (int i = 0; i < kCount; i += 3) MemFree(blocks[(i * 7) % kCount]);
  for (int i = 1; i < kCount; i += 5) {
    // Skips the slots freed above, such as 6. Growing from 8 to 4096 bytes makes a move likely,
    // and a moved block has to stay findable under its new handle.
    if (blocks[i].handle != 0) MemRealloc(blocks[i], 4096);
  }
  for (int i = 0; i < kCount; ++i) {
    if (blocks[i].handle == 0) MemAlloc(blocks[i], 8, tags[i].c_str());
  }
  char tag[16];
  for (int i = 0; i < kCount; ++i) {
    MemGetTag(blocks[i].handle, tag, sizeof tag);
    // Refilled slots were given their old tag again, so one comparison covers kept, resized and
    // reallocated blocks alike.
    ASSERT_EQ(tag, tags[i]);
  }
  for (MemBlock& block : blocks) MemFree(block);
  EXPECT_EQ(TakeError().caption, "");
  EXPECT_EQ(MemReadStats().liveCount, 0);
  EXPECT_EQ(MemReadStats().currentTotal, kMemBaseTotal);
}

TEST_F(MemoryTest, LeaksAreListedInTableOrderWithFreedEntriesReusedFirst) {
  std::vector<MemBlock> blocks(33);
  for (size_t i = 0; i < blocks.size(); ++i) {
    MemAlloc(blocks[i], 8, ("L" + std::to_string(i)).c_str());
  }
  MemFree(blocks[0]);
  MemFree(blocks[5]);
  MemBlock reused;
  // Entries 0 and 5 are free now. This block takes entry 0, which leaves entry 5 for the next
  // allocation.
  MemAlloc(reused, 8, "REUSED");
  // A double allocation: the old block keeps its entry and the new one takes the next free.
  const MemBlock old = blocks[1];
  // L1 stays in entry 1 although its slot is overwritten, so AGAIN lands in entry 5, between L4
  // and L6. The copy in old is then the only way left to free L1.
  MemAlloc(blocks[1], 8, "AGAIN");
  EXPECT_NE(TakeError().caption, "");

  MemReportLeaks();
  std::vector<std::string> expected = {"REUSED", "L1", "L2", "L3", "L4", "AGAIN"};
  for (int i = 6; i < 33; ++i) expected.push_back("L" + std::to_string(i));
  for (std::string& text : expected) text += "\n\n" + kNotReleased;
  EXPECT_EQ(LeakBoxTexts(), expected);

  // The report leaves the blocks themselves to their owners.
  MemStartUp();
  // Slots 0 and 5 were emptied by MemFree, and slot 1 now holds AGAIN; L1 and REUSED are freed
  // separately below.
  for (MemBlock& block : blocks) MemFreeUntracked(block);
  MemBlock oldSlot = old;
  MemFreeUntracked(oldSlot);
  MemFreeUntracked(reused);
}

TEST_F(MemoryTest, DoubleAllocationReportsBothTagsAndKeepsTheOldBlock) {
  MemBlock block;
  MemAlloc(block, 10, "OLD_TAG");
  const MemBlock old = block;
  // The slot still holds a handle, which is what the allocator reports. It allocates all the same
  // and overwrites the slot.
  MemAlloc(block, 20, "NEW_TAG");
  EXPECT_NE(block.handle, 0u);
  EXPECT_NE(block.handle, old.handle);

  const LatchedError error = TakeError();
  EXPECT_EQ(error.caption, "MEM_ERR");
  EXPECT_EQ(error.text,
            "OLD_TAG\n\n" + kNotReleased + "\n\n" + kOr + "\nNEW_TAG\n" + kNotInitialised);
  // The old block is still held and counted.
  EXPECT_EQ(MemReadStats().liveCount, 2);
  EXPECT_EQ(MemReadStats().currentTotal, kMemBaseTotal + 30);
  MemFree(block);
  MemBlock oldSlot = old;
  MemFree(oldSlot);
  EXPECT_EQ(MemReadStats().liveCount, 0);

  // A slot with a handle the table never saw, and null tags: the "NoName" forms.
  MemBlock stray;
  MemAllocUntracked(stray, 4, "STRAY");
  MemBlock reused = stray;
  MemAlloc(reused, 4, nullptr);
  // No table entry means no old tag to name, so the text has only the part about the new block,
  // without the "not released" half.
  EXPECT_EQ(TakeError().text, "NoName\n\n" + kNotInitialised);
  char tag[16];
  MemGetTag(reused.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "NoName");
  // reused and stray began as copies of one slot but now hold different blocks, so each needs its
  // own free, tracked and untracked.
  MemFree(reused);
  MemFreeUntracked(stray);
}

TEST_F(MemoryTest, FreeingAnUnknownHandleReportsAndChangesNothing) {
  MemBlock tracked;
  MemAlloc(tracked, 8, "T");
  MemBlock stray;
  MemAllocUntracked(stray, 8, "STRAY");
  const MemBlock before = stray;

  MemFree(stray);
  // The slot must stay intact, because the block was not released and is still freed through it
  // below.
  EXPECT_EQ(stray.handle, before.handle);
  EXPECT_EQ(stray.data, before.data);
  const LatchedError error = TakeError();
  EXPECT_EQ(error.caption, "MEM_ERR");
  EXPECT_EQ(error.text, kUnknownFree);
  EXPECT_EQ(MemReadStats().liveCount, 1);

  MemFreeUntracked(stray);
  MemFree(tracked);
  EXPECT_EQ(TakeError().caption, "");
}

TEST_F(MemoryTest, OnlyTheFirstErrorIsKeptUntilTaken) {
  MemBlock stray;
  MemAllocUntracked(stray, 8, "STRAY");
  MemBlock copy = stray;
  MemFree(copy);
  // This handle is unknown to the table as well, but an error is already latched. The second
  // TakeError below comes back empty, so a later report is dropped and not queued.
  MemRealloc(copy, 16);
  EXPECT_EQ(TakeError().text, kUnknownFree);
  EXPECT_EQ(TakeError().caption, "");
  MemFreeUntracked(copy);
}

TEST_F(MemoryTest, TheWarningLatchesOnceEvenWhenTheTotalFallsAgain) {
  MemSetWarningSize(kMemBaseTotal + 1000);
  MemBlock a, b;
  MemAlloc(a, 500, "A");
  EXPECT_EQ(MemReadStats().warningState, 0);
  MemAlloc(b, 500, "B");
  // The total is now exactly the warning size: reaching it is enough, exceeding it is not needed.
  EXPECT_EQ(MemReadStats().warningState, 1);
  MemFree(a);
  MemFree(b);
  EXPECT_EQ(MemReadStats().warningState, 1);

  EXPECT_EQ(MemTakeWarning(), 1);
  EXPECT_EQ(MemTakeWarning(), 0);
  MemAlloc(a, 2000, "A");
  // State 0 means not reached, 1 waiting to be taken and 2 taken. From 2 a new excess raises no
  // second warning.
  EXPECT_EQ(MemReadStats().warningState, 2);
  EXPECT_EQ(MemTakeWarning(), 0);
  MemFree(a);
}

TEST_F(MemoryTest, ReallocKeepsContentsAndFollowsAMovedBlock) {
  MemBlock block;
  MemAlloc(block, 16, "GROW");
  std::memcpy(block.data, "0123456789abcdef", 16);
  MemRealloc(block, 1 << 20);
  ASSERT_NE(block.handle, 0u);
  EXPECT_EQ(std::memcmp(block.data, "0123456789abcdef", 16), 0);
  EXPECT_EQ(MemReadStats().currentTotal, kMemBaseTotal + (1 << 20));
  char tag[8];
  MemGetTag(block.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "GROW");
  MemFree(block);
  // A clean free shows that the table entry followed the block to its new handle; a stale entry
  // would report an unknown handle.
  EXPECT_EQ(TakeError().caption, "");
  EXPECT_EQ(MemReadStats().liveCount, 0);
}

TEST_F(MemoryTest, AFailedReallocKeepsTheOldBlockUsable) {
  MemBlock block;
  MemAlloc(block, 16, "KEEP");
  std::memcpy(block.data, "0123456789abcdef", 16);
  const MemBlock before = block;

  MemInjectFailures(1);
  MemRealloc(block, 4096);
  // Handle and pointer must both survive the failure, since the slot is the caller's only way to
  // reach the old block.
  EXPECT_EQ(block.handle, before.handle);
  EXPECT_EQ(block.data, before.data);
  EXPECT_EQ(std::memcmp(block.data, "0123456789abcdef", 16), 0);
  const LatchedError error = TakeError();
  EXPECT_EQ(error.caption, "MEM_ERR");
  EXPECT_EQ(error.text, kReallocFailed);
  EXPECT_EQ(MemReadStats().currentTotal, kMemBaseTotal + 16);

  MemFree(block);
  EXPECT_EQ(TakeError().caption, "");
  EXPECT_EQ(MemReadStats().liveCount, 0);
}

TEST_F(MemoryTest, WithTrackingOffNothingIsCheckedOrTagged) {
  MemBlock early;
  MemAlloc(early, 8, "EARLY");
  MemTracking = 0;

  MemBlock block;
  MemAlloc(block, 8, "LATE");
  // Starts non-empty, so the check shows that MemGetTag writes an empty string and does not merely
  // leave the buffer alone.
  char tag[8] = "x";
  MemGetTag(block.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "");
  MemGetTag(early.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "");
  MemBlock late = block;
  // With tracking on, a slot in use would latch an error here. The copy in late keeps the
  // overwritten block reachable for the free below.
  MemAlloc(block, 8, "AGAIN");
  EXPECT_EQ(TakeError().caption, "");
  // The one counted block is EARLY, entered before tracking went off; the two later ones were
  // never counted.
  EXPECT_EQ(MemReadStats().liveCount, 1);

  MemReportLeaks();
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  MemFreeUntracked(block);
  MemFreeUntracked(late);
  MemFreeUntracked(early);
}

TEST_F(MemoryTest, ThreadsShareTheTable) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) {
        // Each slot is local to one iteration, so the threads share only the allocator's own
        // table, counters and error latch.
        MemBlock block;
        MemAlloc(block, 32, "THREAD");
        MemRealloc(block, 64);
        MemFree(block);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Read only after all threads have joined. A lost update or a mixed-up entry among the 2000
  // rounds would show as a count other than 0 or as a latched error.
  EXPECT_EQ(MemReadStats().liveCount, 0);
  EXPECT_EQ(TakeError().caption, "");
}

}  // namespace
}  // namespace sf
