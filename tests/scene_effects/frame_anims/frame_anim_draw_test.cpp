/*
 * Checks what frame animations leave in bank 0 by comparing its pixels with generated pictures
 * whose seeds tell the files apart. The first test hands decoded images straight to the draw
 * functions; the others start sides through Play or through command bytes, then move them with
 * Tick, which advances the clock, steps the sides and lets the wait or the front draws follow.
 * Bank 0, the graphics stack, the slot table and the clock are global, so the fixture rebuilds or
 * empties the animation state around each test. Live memory counts taken before and after a draw
 * show whether temporary images were released.
 */
#include "scene_effects/frame_anims/frame_anim_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/frame_anims/frame_anim_fixture.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using Pixels = std::vector<uint32_t>;
using Frames = std::vector<std::pair<const char*, int>>;
constexpr int kW = 32;
constexpr int kH = 24;
// As a source rectangle, four times -1 selects the whole image, whatever its size.
constexpr int32_t kWhole[4] = {-1, -1, -1, -1};

using test::FreeFrameAnims;
using test::InitFrameAnims;

// A frame whose alpha grows along its rows from 0 to 255.
Pixels AlphaRamp(int w, int h) {
  // The division below needs w to be at least 2. For w = 8 the alphas run 0, 36, 72, 109 and so on
  // to exactly 255 in the last column, which gives one fully transparent and one fully opaque
  // column to check.
  Pixels p = test::Picture(w, h, 60);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t a = static_cast<uint32_t>(x * 255 / (w - 1));
      p[y * w + x] = (p[y * w + x] & 0xFFFFFF) | a << 24;
    }
  }
  return p;
}

// Adds image files of several formats and a bank with known pixels to the screen fixture, plus
// helpers that play sides directly or by command and step them on the animation clock.
class FrameAnimDrawTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    // The seeds follow the list order: a is Picture seed 1, b is 2 and c is 3. A test that expects
    // Picture(8, 6, 3) therefore expects frame c.
    std::uint32_t seed = 1;
    for (const char* name : {"a", "b", "c"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(8, 6, test::Picture(8, 6, seed++)));
    }
    folder_.AddFile("G00/big.g00", test::G00Type0File(40, 30, test::Picture(40, 30, 5)));
    folder_.AddFile("G00/full.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 6)));
    folder_.AddFile("G00/full2.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 7)));
    folder_.AddFile("G00/wide.g00", test::G00Type0File(100, 2, test::Picture(100, 2, 9)));
    folder_.AddFile("G00/alpha.g00", test::G00CellsFile({{0, 0, 1, 8, 6, AlphaRamp(8, 6)}}));
    folder_.AddFile("G00/pal.g00", test::TranslucentG00(8, 6, 0x402000));
    // Pixel i gets palette index i % 5. As 5 does not divide the width of 8, the rows start at
    // indices 0, 3, 1, 4, 2, 0, so a wrong row offset shows up as wrong colours.
    std::vector<uint8_t> indices(8 * 6);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 5);
    folder_.AddFile("PDT/p11.pdt",
                    test::Pdt11File(8, 6, kPalette, test::Pdt11IndexStream(indices)));
    StartScreen(kW, kH);
    InitFrameAnims(0, 0);
    // Seed 77 is the background the tests draw over; refilling with the same seed brings back
    // identical pixels.
    FillBank(0, kW, kH, 77);
  }
  // The animations are released while the screen still exists. The shell hooks are emptied because
  // the save test installs its own, which would otherwise stay set for later tests.
  void TearDown() override {
    FreeFrameAnims();
    InterpreterShell = {};
    EffectsScreenTest::TearDown();
  }

  // The decoded image of a frame file, kept in a slot until the test ends.
  struct Image {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, kind = -1;
  };
  // Channel 7's back side only holds the frames; it is never started, so stepping and drawing
  // leave it alone. The static counter gives successive loads different frame entries, and the
  // slot is then looked up by name among the expanded ones. The returned pixel pointer belongs to
  // that slot and must not be used after the side is cleared.
  static Image Load(const char* name) {
    static int index = 0;
    SerialPdtLoadFrame(7, 1, index++ % kSerialPdtFrameLimit, kSerialPdtKeepExpanded, 0, name);
    Image image;
    SerialPdtGetSlotImage(SerialPdtFindSlot(name, 1), &image.pixels, &image.width, &image.height,
                          &image.kind);
    return image;
  }
  // Only for images stored as 32-bit pixels. A palettised image holds a count, a palette and index
  // bytes instead, so its size does not match this copy.
  static Pixels Decoded(const Image& image) {
    const auto* p = reinterpret_cast<const uint32_t*>(image.pixels);
    return Pixels(p, p + image.width * image.height);
  }
  static SerialPdtSide& Side(int c, int s) { return SerialPdtSideOf(c, s); }
  // Loads the frames into entries 0, 1, 2 and so on before starting the side, since the start is
  // given only their number. The side starts neither paused nor on standby, with its top left
  // corner at (x, y).
  static void Play(int c, int s, int mode, int keep, const Frames& frames, int x = 0, int y = 0) {
    for (size_t i = 0; i < frames.size(); ++i) {
      SerialPdtLoadFrame(c, s, static_cast<int>(i), keep, frames[i].second, frames[i].first);
    }
    const int32_t dest[4] = {x, y, 0, 0};
    SerialPdtStartSide(c, s, mode, 0, 0, 1, dest, dest, static_cast<int>(frames.size()), 0);
  }
  // A command of module 1:34: the fixed values, then one argument per frame pair.
  static void Command(int opcode, const std::vector<int>& values, const Frames& pairs = {},
                      int overload = 0) {
    std::vector<std::string> items;
    for (int v : values) items.push_back(test::Lit(v));
    for (const auto& [name, wait] : pairs) {
      items.push_back(test::Quoted(name));
      items.push_back(test::Lit(wait));
    }
    // The count in the command header is the number of pairs when there are any, not the number of
    // items. Three values with three pairs give a count of 3 although nine items follow; three
    // values alone also give 3.
    const int count =
        pairs.empty() ? static_cast<int>(values.size()) : static_cast<int>(pairs.size());
    RunBytes(test::Cmd8(1, 34, opcode, count, overload) +
             (items.empty() ? std::string() : test::ParamList(items)));
  }
  // A frame: the sides step, then the wait's step or the render of the front sides.
  static int Tick(int ms) {
    // The clock moves first, so the step sees the new time. The first Tick after a start only
    // begins the first frame's wait, which is why the tests open with 16 ms and then use the
    // frames' own waits.
    AnimClock += ms;
    SerialPdtStepAll();
    // Read after the sides have stepped: a one-shot that finishes in this Tick lets the wait end
    // in the same Tick.
    if (CurrentProcState() != kProcEvent) {
      StepProcState();
    } else {
      // Only side 0 of each channel is drawn, into bank 0. A back side advances here but leaves no
      // pixels until a commit makes it the front.
      for (int c = 0; c < kSerialPdtChannelCount; ++c) SerialPdtDrawSide(c, 0, 0, 0);
    }
    return CurrentProcState();
  }
  // The rectangle must lie inside the bank, and bank 0 must still be kW wide, because kW is used
  // as the row stride.
  static Pixels Region(int x, int y, int w, int h) {
    Pixels out;
    const Pixels bank = BankPixels(0);
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) out.push_back(bank[j * kW + i]);
    }
    return out;
  }
  // The busy-check command leaves its answer here.
  static int Register() { return LiveStateBlock.localVars.storeRegister; }

  // The alphas differ on purpose from entry to entry; the checks on this palette compare colours
  // only.
  static constexpr uint32_t kPalette[5] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0,
                                           0x40D0E0F0};
};

// The colours of pixels, without their alpha.
Pixels Rgb(Pixels p) {
  // The vector is taken by value, so the caller's pixels keep their alpha.
  for (uint32_t& v : p) v &= 0xFFFFFF;
  return p;
}

// Plain, stretched and tiled draws of each kind of image: clipped by the bank, nothing for a
// source outside the image, stretched frames opaque while plain ones blend, a scroll wrapping
// around the image's right edge.
TEST_F(FrameAnimDrawTest, DrawsOfEachKind) {
  // Serves as the old picture for all cases, because each one refills the bank with the same seed
  // before it draws.
  const Pixels before = BankPixels(0);
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::function<bool(int x, int y, uint32_t shown, uint32_t old)> expect;
  };
  const Image big = Load("big");
  const Image alpha = Load("alpha");
  const Image wide = Load("wide");
  const Image pal = Load("pal");
  const Image p11 = Load("p11");
  ASSERT_EQ(alpha.kind, kSerialPdtKindAlpha);
  ASSERT_EQ(pal.kind, kSerialPdtKindPalettised);
  ASSERT_EQ(p11.kind, kSerialPdtKindPalettised);
  // The cases capture these copies and the images by reference, so both must outlive the loop at
  // the end of the test.
  const Pixels bigPixels = Decoded(big), alphaPixels = Decoded(alpha), widePixels = Decoded(wide);
  const std::vector<Case> cases = {
      {"a frame larger than the bank is clipped at (0, 0)",
       [&] { SerialPdtDrawPlain(0, 0, 0, kWhole, big.pixels, 40, 30, big.kind, 1); },
       [&](int x, int y, uint32_t shown, uint32_t) { return shown == bigPixels[y * 40 + x]; }},
      {"a source outside the image draws nothing",
       [&] {
         // The source starts at column 40 of an image whose last column is 39. The second draw has
         // a valid source but lands just right of the bank.
         const int32_t outside[4] = {40, 0, 45, 5};
         SerialPdtDrawPlain(0, 0, 0, outside, big.pixels, 40, 30, big.kind, 1);
         SerialPdtDrawPlain(0, kW, 0, kWhole, big.pixels, 40, 30, big.kind, 1);
       },
       [&](int, int, uint32_t shown, uint32_t old) { return shown == old; }},
      {"a part of the image to a point",
       [&] {
         // The corners are given in reverse order and are inclusive: the part is columns 10 to 12
         // and rows 8 to 9. Drawn at (30, 22), its third column would fall on 32 and is clipped.
         const int32_t part[4] = {12, 9, 10, 8};
         SerialPdtDrawPlain(0, 30, 22, part, big.pixels, 40, 30, big.kind, 1);
       },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         // Bank pixel (30, 22) must show image pixel (10, 8), hence y - 14 and x - 20.
         return x >= 30 && y >= 22 ? shown == bigPixels[(y - 14) * 40 + x - 20] : shown == old;
       }},
      {"a stretched frame with alpha is drawn opaque",
       [&] {
         // Reversed corners again: the 8 x 6 target equals the image's size, and the picture must
         // come out unmirrored.
         const int32_t dest[4] = {7, 5, 0, 0};
         SerialPdtDrawStretch(0, dest, kWhole, alpha.pixels, 8, 6, alpha.kind, 1);
       },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         if (x >= 8 || y >= 6) return shown == old;
         return (shown & 0xFFFFFF) == (alphaPixels[y * 8 + x] & 0xFFFFFF);
       }},
      {"the same frame drawn plain blends",
       [&] { SerialPdtDrawPlain(0, 0, 0, kWhole, alpha.pixels, 8, 6, alpha.kind, 1); },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         // Column 0 has alpha 0 and leaves the old pixel, column 7 has alpha 255 and gives the
         // source colour. The columns between must match neither, which proves a real blend.
         if (x >= 8 || y >= 6 || x == 0) return shown == old;
         const uint32_t src = alphaPixels[y * 8 + x] & 0xFFFFFF;
         if (x == 7) return (shown & 0xFFFFFF) == src;
         return (shown & 0xFFFFFF) != src && (shown & 0xFFFFFF) != (old & 0xFFFFFF);
       }},
      {"a scroll from 10 columns before the right edge wraps to the left",
       [&] {
         // Inclusive corners, so 30 columns by 2 rows. With the phase at 90, bank columns 0 to 9
         // show image columns 90 to 99, and columns 10 to 29 show 0 to 19.
         const int32_t dest[4] = {0, 0, 29, 1};
         SerialPdtDrawTiled(dest, 0, 90, 0, wide.pixels, 100, 2, wide.kind, 1);
       },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         if (x >= 30 || y >= 2) return shown == old;
         return shown == widePixels[y * 100 + (x < 10 ? 90 + x : x - 10)];
       }},
      {"a tiled rectangle far beyond the bank keeps its phase at the cut edge",
       [&] {
         // The rectangle is 3000000008 columns wide, more than a 32-bit int holds. Cutting it at
         // the bank's left edge must advance the phase: column 0 shows (3 + 1000000007) % 100 =
         // 10.
         const int32_t dest[4] = {-1000000007, 0, 2000000000, 1};
         SerialPdtDrawTiled(dest, 0, 3, 0, wide.pixels, 100, 2, wide.kind, 1);
       },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         if (y >= 2) return shown == old;
         return shown == widePixels[y * 100 + (3 + 1000000007 + x) % 100];
       }},
      {"palettised g00 and PDT11 frames copy their palette entries",
       [&] {
         SerialPdtDrawPlain(0, 0, 0, kWhole, pal.pixels, 8, 6, pal.kind, 1);
         SerialPdtDrawPlain(0, 8, 0, kWhole, p11.pixels, 8, 6, p11.kind, 1);
       },
       [&](int x, int y, uint32_t shown, uint32_t old) {
         if (y >= 6 || x >= 16) return shown == old;
         if (x >= 8) return (shown & 0xFFFFFF) == (kPalette[(y * 8 + x - 8) % 5] & 0xFFFFFF);
         // A palettised image starts with a 16-bit entry count, then 4 bytes per entry, then one
         // index byte per pixel. The entries begin at offset 2, so they are copied out with memcpy
         // rather than read through a 32-bit pointer.
         uint16_t count = 0;
         std::memcpy(&count, pal.pixels, 2);
         uint32_t entry = 0;
         std::memcpy(&entry, pal.pixels + 2 + pal.pixels[2 + count * 4 + y * 8 + x] * 4, 4);
         return shown == entry;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBank(0, kW, kH, 77);
    c.draw();
    const Pixels shown = BankPixels(0);
    // Mismatches are counted so that a broken case gives one failure instead of up to 768.
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        wrong += c.expect(x, y, shown[y * kW + x], before[y * kW + x]) ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A compressed opaque full-screen frame at (0, 0) becomes bank 0's block; the next one frees it
// with the bank.
TEST_F(FrameAnimDrawTest, AFullScreenFrameIsSwappedIntoTheBank) {
  Play(0, 0, kSerialPdtPlainOnce, kSerialPdtKeepCompressed, {{"full", 20}, {"full2", 20}});
  // The handle is compared before and after the draw: a changed one means the bank took over
  // another block rather than having pixels copied into its own.
  const MemHandle old = ImageBank[0].block.handle;
  SerialPdtDrawSide(0, 0, 0, 0);
  ASSERT_NE(ImageBank[0].block.handle, old);
  char tag[32];
  MemGetTag(ImageBank[0].block.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "VYK_BANK_serialpdt_swap");
  EXPECT_EQ(Rgb(BankPixels(0)), Rgb(test::Picture(kW, kH, 6)));
  // Counted while the bank already owns a swapped-in block. The same count after the second frame
  // shows that the replaced block was freed.
  const int live = MemReadStats().liveCount;
  Tick(16);
  Tick(20);
  EXPECT_EQ(Rgb(BankPixels(0)), Rgb(test::Picture(kW, kH, 7)));
  EXPECT_EQ(MemReadStats().liveCount, live);
}

// An on-demand frame is read and released at each draw; another channel's compressed slot of the
// same file is lent to it instead.
TEST_F(FrameAnimDrawTest, OnDemandFramesLoadAtEachDrawOrBorrow) {
  Play(0, 0, kSerialPdtPlainLoop, kSerialPdtKeepOnDemand, {{"b", 20}}, 3, 4);
  // Taken before the first draw, so an image left over from that draw would raise the count.
  const int live = MemReadStats().liveCount;
  Tick(16);
  EXPECT_EQ(Rgb(Region(3, 4, 8, 6)), Rgb(test::Picture(8, 6, 2)));
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);
  EXPECT_EQ(MemReadStats().liveCount, live);

  Play(1, 1, kSerialPdtPlainLoop, kSerialPdtKeepCompressed, {{"b", 20}});
  const int slot = Side(1, 1).frames[0].slot;
  FillBank(0, kW, kH, 77);
  // The single frame has not changed, so the redraw mark is what makes the next Tick draw it over
  // the refilled bank.
  SerialPdtWork[0][0].redraw = 1;
  const int lent = MemReadStats().liveCount;
  Tick(0);
  EXPECT_EQ(Rgb(Region(3, 4, 8, 6)), Rgb(test::Picture(8, 6, 2)));
  // Still 1: only channel 1 holds the slot, and lending it adds no reference that would have to be
  // given back.
  EXPECT_EQ(LiveStateBlock.serialPdtFrameSlots[slot].refCount, 1);
  EXPECT_EQ(MemReadStats().liveCount, lent);
}

// A one-shot's last frame stays in bank 0 and in the graphics stack; after a save and a load the
// replay draws it into bank 0 again.
TEST_F(FrameAnimDrawTest, AFinishedFrameIsReplayedAfterALoad) {
  folder_.UseAsSaveFolder();
  ClearSaveHeaderCache();
  // The load runs these hooks to empty and set up the game system; here that means the frame
  // animations alone.
  InterpreterShell.releaseGameSystem = [](int) { FreeFrameAnims(); };
  InterpreterShell.initGameSystem = InitFrameAnims;
  Command(2101, {0, 4, 2}, {{"a", 30}, {"b", 30}, {"c", 30}});
  EXPECT_EQ(CurrentProcState(), kProcSerialPdtAnmWait);
  std::vector<int> states;
  // 16 ms starts frame a; each 30 ms then moves on, to b, to c and to the finish, which ends the
  // wait.
  for (int ms : {16, 30, 30, 30}) states.push_back(Tick(ms));
  EXPECT_EQ(states, (std::vector<int>{kProcSerialPdtAnmWait, kProcSerialPdtAnmWait,
                                      kProcSerialPdtAnmWait, kProcEvent}));
  EXPECT_EQ(Rgb(Region(4, 2, 8, 6)), Rgb(test::Picture(8, 6, 3)));
  ASSERT_EQ(GrpStackCount, 1);
  const GrpStackEntry& e = GrpStackEntries[0];
  // The entry carries opcode 2000 although the command was 2101, and names only the last frame.
  // Its source corner (7, 5) is the inclusive end of an 8 x 6 image.
  EXPECT_EQ(e.opcode, 2000);
  EXPECT_STREQ(e.text1, "c");
  EXPECT_EQ(std::vector<int>({e.srcX2, e.srcY2, e.dstBank, e.dstX, e.dstY}),
            std::vector<int>({7, 5, 0, 4, 2}));
  // No slot is left after the finish, so the replay has to get the image from its file again.
  EXPECT_EQ(SerialPdtCountUsedSlots(), 0);

  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  // Overwrites the finished frame, so that finding it after the load proves it was drawn again.
  FillBank(0, kW, kH, 99);
  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(Rgb(Region(4, 2, 8, 6)), Rgb(test::Picture(8, 6, 3)));

  // The replay itself redraws the bank only: the load decides what the screen shows again.
  FillBank(0, kW, kH, 99);
  // Removes the marks made so far; any mark found below then comes from the replay. The corners
  // are inclusive.
  RedrawClearRect(0, 0, kW - 1, kH - 1);
  FullRedrawFlag = 0;
  SerialPdtReplayGrpStack("c", 0, 0, 7, 5, 0, 4, 2, 0, 0, 2000);
  EXPECT_EQ(Rgb(Region(4, 2, 8, 6)), Rgb(test::Picture(8, 6, 3)));
  const auto* cells = RedrawMap.cells.As<const std::uint8_t>();
  EXPECT_EQ(std::count(cells, cells + RedrawMap.columns * RedrawMap.rows, 0),
            RedrawMap.columns * RedrawMap.rows);
  EXPECT_EQ(FullRedrawFlag, 0);
  // The save point is global and would otherwise outlive this test.
  SavePointExists = 0;
  ClearSaveHeaderCache();
}

// The module's commands: standby, appended frames and a start; a back-side loop that shows on
// the front after the next transition; the busy checks, an end at a frame, a create on a busy
// channel, an unhandled digit and a channel above 7.
TEST_F(FrameAnimDrawTest, TheCommandModule) {
  Command(2200, {1, 0, 0}, {{"a", 30}, {"b", 30}});
  Command(2800, {1}, {{"c", 30}});
  // Channel 5 was never created, so the append must not bring it to life, yet its parameters must
  // still be read.
  Command(2800, {5}, {{"c", 30}});
  EXPECT_EQ(Side(1, 0).frameCount, 3);
  EXPECT_EQ(Side(5, 0).mode, kSerialPdtEmpty);
  const Pixels start = BankPixels(0);
  Tick(16);
  EXPECT_EQ(BankPixels(0), start) << "standby draws nothing";
  Command(2854, {1});
  std::vector<int> shown;
  // Standby time did not count: after the start, 16 ms again only begins frame a. The -1 stands
  // for a side that has finished and been cleared.
  for (int ms : {16, 30, 30, 30}) {
    Tick(ms);
    shown.push_back(Side(1, 0).mode == kSerialPdtEmpty ? -1 : Side(1, 0).lastDrawn);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(Rgb(Region(0, 0, 8, 6)), Rgb(test::Picture(8, 6, 3)));

  FillBank(0, kW, kH, 77);
  const Pixels untouched = BankPixels(0);
  Command(3102, {2, 0, 0}, {{"a", 30}, {"b", 30}});
  Command(2002, {2});
  // The busy check ignores the loop, as it is still on the back side.
  EXPECT_EQ(Register(), 0);
  for (int ms : {16, 30}) Tick(ms);
  EXPECT_EQ(Side(2, 1).current, 1);
  EXPECT_EQ(BankPixels(0), untouched);
  SerialPdtCommitAfterWipe();
  EXPECT_EQ(Side(2, 0).mode, kSerialPdtPlainLoop);
  // The committed loop goes on from frame 1, so the next 30 ms wraps it to frame 0, which is a.
  Tick(30);
  EXPECT_EQ(Rgb(Region(0, 0, 8, 6)), Rgb(test::Picture(8, 6, 1)));

  // Asks the loop to end at frame 1. It stays busy meanwhile: one Tick reaches frame 1, the next
  // finishes it, and b stays in the bank.
  Command(2000, {2, 1}, {}, 1);
  Command(2002, {2});
  EXPECT_EQ(Register(), 1);
  for (int ms : {30, 30}) Tick(ms);
  Command(2002, {2});
  EXPECT_EQ(Register(), 0);
  EXPECT_EQ(Rgb(Region(0, 0, 8, 6)), Rgb(test::Picture(8, 6, 2)));

  // Earlier finishes have already pushed entries, so the checks are relative to this count.
  const int pushed = GrpStackCount;
  Command(2100, {6, 10, 10}, {{"a", 30}});
  Tick(16);
  // Creating on the busy channel finishes the running animation first, which pushes a, and then
  // the channel holds b.
  Command(2100, {6, 10, 10}, {{"b", 30}});
  EXPECT_EQ(GrpStackCount, pushed + 1);
  EXPECT_STREQ(GrpStackEntries[pushed].text1, "a");
  EXPECT_STREQ(Side(6, 0).frames[0].name, "b");

  RunBytes(test::Cmd8(1, 34, 2140, 0, 0));
  EXPECT_EQ(UnhandledCommandFlag, 1);
  UnhandledCommandFlag = 0;
  Command(3100, {8, 0, 0}, {{"a", 30}, {"b", 30}});
  // The one used side is channel 6's; the command for channel 8 added none.
  EXPECT_EQ(SerialPdtCountUsedSides(), 1);
}

}  // namespace
}  // namespace sf
