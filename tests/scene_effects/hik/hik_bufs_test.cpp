#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "graphics/g00_fs.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/effects_fixture.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using test::HikCellSpec;
using test::HikFile;
using test::HikLayerSpec;
using test::HikPatternSpec;

constexpr int kW = 64;
constexpr int kH = 48;

class HikBufsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    std::uint32_t seed = 1;
    for (const char* name : {"cell_a", "cell_b"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(8, 6, test::Picture(8, 6, seed++)));
    }
    const HikCellSpec a{"cell_a", -1, 100, {}}, b{"cell_b", -1, 100, {}};
    folder_.AddFile("HIK/anim.hik", HikFile({}, {HikLayerSpec{"", {}, {HikPatternSpec{{}, {a, b}}}},
                                                 HikLayerSpec{"", {}, {HikPatternSpec{{}, {a}}}}}));
    StartScreen(kW, kH);
    HaikeiBufInitAll();
    HaikeiBufInitExcallCopies();
  }
  void TearDown() override {
    HaikeiBufFreeAll();
    HaikeiBufFreeExcallCopies(1);
    EffectsScreenTest::TearDown();
  }
  static int RefsOf(const char* name) {
    const int slot = G00FsFind(name, -1, 1, 1, 0);
    return slot < 0 ? 0 : G00FsTable[slot].refCount;
  }
  static bool Decoded(const char* name) {
    const int slot = G00FsFind(name, -1, 1, 1, 0);
    return slot >= 0 && G00FsTable[slot].image.block.handle != 0;
  }
};

// A buffer holds the hik's cells decoded, and a background of the same hik shares them; clearing
// releases them; numbers outside 0..31 and a missing hik (without a message) leave nothing.
TEST_F(HikBufsTest, LoadShareClearAndBadNumbers) {
  DebugModeFlag = 1;
  HaikeiBufLoad(3, "anim", 5);
  EXPECT_STREQ(LiveStateBlock.haikeiBufs[3].name, "anim");
  EXPECT_EQ(LiveStateBlock.haikeiBufs[3].tone, 5);
  EXPECT_EQ(HaikeiBufCount(), 1);
  const int slot = G00FsFind("cell_a", 5, 1, 1, 0);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);  // decoded at once

  HaikeiSetSlot("anim", nullptr, 0, 5, 0, 0, 0, 0, 0);
  ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
  EXPECT_EQ(G00FsTable[slot].refCount, 4);  // the background reuses the buffer's slot
  HaikeiSetSlot(nullptr, nullptr, 0, -1, 0, 0, 0, 0, 0);

  const int changes = HaikeiBufChanges[3];
  EXPECT_EQ(HaikeiBufClear(3), 1);
  EXPECT_EQ(HaikeiBufChanges[3], changes + 1);
  EXPECT_EQ(G00FsTable[slot].refCount, 0);
  EXPECT_EQ(HaikeiBufCount(), 0);

  const int written = DebugMsgRing.writePosition;
  for (int buf : {32, -1}) {
    HaikeiBufLoad(buf, "anim", -1);
    EXPECT_EQ(HaikeiBufClear(buf), 0);
  }
  HaikeiBufLoad(4, "gone", -1);
  EXPECT_EQ(HaikeiBufCount(), 0);
  EXPECT_EQ(LiveStateBlock.haikeiBufs[4].name[0], '\0');
  EXPECT_EQ(DebugMsgRing.writePosition, written);
  EXPECT_EQ(RefsOf("cell_a"), 0);
}

// Over an EX call the buffers are empty in the called scene, their images kept, and come back
// with the same references after its return.
TEST_F(HikBufsTest, ExcallSetsTheBuffersAside) {
  HaikeiBufLoad(0, "anim", -1);
  HaikeiBufLoad(31, "anim", -1);
  EXPECT_EQ(RefsOf("cell_a"), 4);
  HaikeiBufSaveForExcall();
  EXPECT_EQ(HaikeiBufCount(), 0);
  EXPECT_EQ(RefsOf("cell_a"), 4);
  EXPECT_TRUE(Decoded("cell_a"));
  HaikeiBufLoad(5, "anim", -1);  // the called scene's own
  EXPECT_EQ(RefsOf("cell_a"), 6);
  HaikeiBufRestoreAfterExcall();
  EXPECT_EQ(HaikeiBufCount(), 2);
  EXPECT_STREQ(LiveStateBlock.haikeiBufs[31].name, "anim");
  EXPECT_EQ(RefsOf("cell_a"), 4);
  EXPECT_EQ(RefsOf("cell_b"), 2);
  HaikeiBufFreeAll();
  EXPECT_EQ(RefsOf("cell_a"), 0);
}

// After a load every named buffer is loaded again; a name that fills its field to the end is cut
// inside it.
TEST_F(HikBufsTest, ReloadAfterALoadKeepsInsideTheNames) {
  HaikeiBufRecord& r = LiveStateBlock.haikeiBufs[7];
  std::strcpy(r.name, "anim");
  r.tone = 3;
  std::memset(LiveStateBlock.haikeiBufs[8].name, 'A', kHaikeiNameSize);
  LiveStateBlock.haikeiBufs[8].tone = 2;
  HaikeiBufReloadAll();
  EXPECT_EQ(HaikeiBufCount(), 1);
  EXPECT_STREQ(LiveStateBlock.haikeiBufs[7].name, "anim");
  EXPECT_EQ(LiveStateBlock.haikeiBufs[7].tone, 3);
  EXPECT_EQ(LiveStateBlock.haikeiBufs[8].name[0], '\0');
  EXPECT_GE(G00FsFind("cell_a", 3, 1, 1, 0), 0);
}

}  // namespace
}  // namespace sf
