/*
 * Checks how a save thumbnail is sized, captured, stored and swapped for a named image. A fake
 * frame buffer supplies the screen: a capture reads it through the shell hook into the global
 * ThumbnailCapture, SaveToSlot writes it scaled into a slot, and LoadSaveThumbnail reads it back.
 * A name found in the thumbnail table puts a G00 image in place of the screen picture. This state
 * is global, so the fixture resets the thumbnail and save parts around each test, while tests that
 * touch object, stack or animation records undo that themselves.
 */
#include "interpreter/saves/thumbnails.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/lzss.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/grp_stack.h"
#include "graphics/image_scale.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_files.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/image_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 120;
std::vector<uint32_t> frame;

const uint32_t* FakeFrame(int* width, int* height) {
  *width = kScreenWidth;
  *height = kScreenHeight;
  return frame.data();
}

// The multiplication gives neighbouring pixels different values, and the XOR makes two different
// seeds differ at every pixel. A capture can therefore be matched to the one fill it was taken
// from.
void FillFrame(uint32_t seed) {
  frame.resize(kScreenWidth * kScreenHeight);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<uint32_t>(i * 2654435761u) ^ seed;
}

// The thumbnail table file: 8 bytes not read, the pair count, the LZSS-packed UTF-16LE names.
Bytes TableFile(int count, const std::u16string& names) {
  MemBlock packed;
  // The length is in bytes, twice the number of UTF-16 units, so zeros inside the string are
  // packed as well.
  const int size =
      EncodeLzssBytes({reinterpret_cast<const uint8_t*>(names.data()), names.size() * 2}, packed);
  // Bytes 0 to 7 stay zero and bytes 8 to 11 take the count, which need not agree with the pairs
  // really present in the names.
  Bytes file(12, 0);
  std::memcpy(file.data() + 8, &count, 4);
  file.insert(file.end(), packed.As<uint8_t>(), packed.As<uint8_t>() + size);
  // The packed bytes are already copied into the file here; freeing them before the insert would
  // make it read released memory.
  MemFreeUntracked(packed);
  return file;
}

class Thumbnails : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    test::EnsureBlendTables();
    game_.UseAsDataFolder();
    game_.UseAsSaveFolder();
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.early);
    Gameexe.early.screenWidth = kScreenWidth;
    Gameexe.early.screenHeight = kScreenHeight;
    // Type 3 halves the screen, so the 160x120 frame gives the 80x60 thumbnails the later tests
    // expect.
    Gameexe.program.saveThumbnail = {3, 0, 0};
    InterpreterShell.frameBuffer = FakeFrame;
    FillFrame(0);
    // A capture level left by an earlier test would keep a new level-0 capture from being taken.
    ReleaseThumbnailCapture();
    ClearSaveHeaderCache();
    SpecialCallActive = 0;
  }
  void TearDown() override {
    ReleaseThumbnailCapture();
    FreeThumbnailTable();
    InterpreterShell.frameBuffer = nullptr;
    SavePointExists = 0;
    SpecialCallActive = 0;
    ClearSaveHeaderCache();
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.early);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }
  // Reads as many pixels as the fake frame has, which fits because a capture holds the screen
  // unscaled. Without a capture the result is empty and so cannot equal a filled frame.
  std::vector<uint32_t> Screen() const {
    const auto* pixels = ThumbnailCapture.screen.As<const uint32_t>();
    return pixels == nullptr ? std::vector<uint32_t>{}
                             : std::vector<uint32_t>(pixels, pixels + frame.size());
  }

  test::GameFolder game_;
  test::VirtualClock clock_;
};

// Types 1 to 4 divide the screen by 8, 4, 2 and 1, so 800x600 gives 100x75 for type 1. Type 5
// takes its own width and height, limited to the screen: 1000x100 becomes 800x100. A zero width
// there turns thumbnails off, as do types 0 and 6.
TEST_F(Thumbnails, SizeFollowsTheTypeAndTheScreen) {
  Gameexe.early.screenWidth = 800;
  Gameexe.early.screenHeight = 600;
  struct Case {
    std::array<int, 3> setting;
    bool on;
    int width;
    int height;
  };
  for (const Case& c : {Case{{1, 0, 0}, true, 100, 75}, Case{{2, 0, 0}, true, 200, 150},
                        Case{{3, 0, 0}, true, 400, 300}, Case{{4, 0, 0}, true, 800, 600},
                        Case{{5, 1000, 100}, true, 800, 100}, Case{{5, 0, 100}, false, 0, 0},
                        Case{{0, 0, 0}, false, 0, 0}, Case{{6, 10, 10}, false, 0, 0}}) {
    Gameexe.program.saveThumbnail = c.setting;
    int width = 0;
    int height = 0;
    EXPECT_EQ(GetThumbnailSize(&width, &height), c.on) << c.setting[0];
    if (c.on) {
      EXPECT_EQ(width, c.width) << c.setting[0];
      EXPECT_EQ(height, c.height) << c.setting[0];
    }
  }
}

// A held capture gives way only to a higher level: the second fill is ignored at level 0 and taken
// at level 1. Level -1 stands for no capture.
TEST_F(Thumbnails, AHigherLevelReplacesTheSpecialCallCapture) {
  CaptureThumbnailAtSpecialCall();
  EXPECT_EQ(ThumbnailCapture.level, 0);
  EXPECT_EQ(Screen(), frame);
  // Copied because the next FillFrame overwrites the pixels the first capture was taken from.
  const std::vector<uint32_t> first = frame;

  FillFrame(7);
  CaptureThumbnail(nullptr, 0);
  CaptureThumbnailAtSpecialCall();
  EXPECT_EQ(Screen(), first);
  CaptureThumbnail(nullptr, 1);
  EXPECT_EQ(ThumbnailCapture.level, 1);
  EXPECT_EQ(Screen(), frame);

  ResetThumbnailCapture();  // only a level-0 capture is forgotten
  EXPECT_EQ(ThumbnailCapture.level, 1);
  ForgetThumbnailCapture();
  EXPECT_EQ(ThumbnailCapture.level, -1);

  // With thumbnails off, even a level-2 request leaves the level at -1.
  Gameexe.program.saveThumbnail = {0, 0, 0};
  CaptureThumbnail(nullptr, 2);
  EXPECT_EQ(ThumbnailCapture.level, -1);
}

TEST_F(Thumbnails, ASaveCarriesTheScaledCaptureTakenBeforeTheMenu) {
  SavePointExists = 1;
  CaptureThumbnailAtSpecialCall();
  const std::vector<uint32_t> beforeMenu = frame;
  // While a special call is active the save must use the capture made at its start, not the frame
  // as it looks now; the new seed below tells the two apart.
  SpecialCallActive = 1;
  FillFrame(99);  // the menu covers the screen
  ASSERT_EQ(SaveToSlot(1, false, false), 1);

  MemBlock expected;
  std::vector<uint32_t> source = beforeMenu;
  // The expected picture goes through the same scaler from the frame kept before the menu, so the
  // comparison covers all 80 * 60 * 4 = 19200 bytes.
  ScaleImageToSize(source.data(), kScreenWidth, kScreenHeight, 80, 60, expected, "TEST", true,
                   false);
  MemBlock pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadSaveThumbnail(1, &width, &height, &pixels, nullptr));
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(std::memcmp(pixels.data, expected.data, 80 * 60 * 4), 0);
  MemFree(pixels);
  MemFree(expected);
  EXPECT_EQ(ThumbnailCapture.level, 0);  // kept while the call runs

  G00Image image;
  int bytes = 0;
  ASSERT_TRUE(LoadSaveThumbnailImage(nullptr, 1, &image, &bytes));
  EXPECT_EQ(bytes, 80 * 60 * 4);
  MemFree(image.block);

  SpecialCallActive = 0;
  ASSERT_EQ(SaveToSlot(2, false, false), 1);  // outside a call: captured now, then forgotten
  EXPECT_EQ(ThumbnailCapture.level, -1);
  // Null output pointers are accepted, so the return value alone can tell that slot 2 has a
  // thumbnail.
  EXPECT_TRUE(LoadSaveThumbnail(2, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Thumbnails, TableNamesBecomeUpperCaseShiftJis) {
  Gameexe.program.thumbnailTableFileName[0] = '\0';
  std::strcpy(Gameexe.program.thumbnailTableFileName, "THUMBTBL.DAT");
  // The count claims three pairs, but the last one breaks off after "cut" without a terminator or
  // a second name.
  game_.AddFile("DAT/THUMBTBL.DAT", TableFile(3, u"bg01\0sm_bg01\0\u80CC\u666Fa\0sm_x\0cut"s));
  LoadThumbnailTable();
  ASSERT_EQ(ThumbnailTable.count, 2);  // the third pair is cut off
  EXPECT_STREQ(LookupThumbnailName("BG01", false), "SM_BG01");
  // Stored names are upper case, so a lower-case name is found only when the second argument is
  // true; with false the same spelling misses on the next line.
  EXPECT_STREQ(LookupThumbnailName("bg01", true), "SM_BG01");
  EXPECT_EQ(LookupThumbnailName("bg01", false), nullptr);
  // The literal is split before the A because a hex escape takes every hex digit that follows and
  // would swallow it.
  EXPECT_STREQ(LookupThumbnailName("\x94\x77\x8C\x69"
                                   "A",
                                   false),
               "SM_X");  // 背景A
  EXPECT_EQ(LookupThumbnailName("", true), nullptr);
  FreeThumbnailTable();
  EXPECT_EQ(LookupThumbnailName("BG01", false), nullptr);
}

// The 100x70 image is larger than the 80x60 thumbnail, and the result keeps the thumbnail's size.
// A missing image leaves a zero handle for the caller to test.
TEST_F(Thumbnails, AnExclusiveThumbnailIsDrawnAtTheThumbnailSize) {
  std::vector<uint32_t> pixels(100 * 70, 0xFF336699u);
  game_.AddFile("G00/SM_BG01.g00", test::G00Type0File(100, 70, pixels));
  MemBlock block;
  int width = 0;
  int height = 0;
  LoadExclusiveThumbnail("SM_BG01", &block, &width, &height);
  ASSERT_NE(block.handle, 0u);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 60);
  // Index 59 * 80 + 79 is the last pixel of the 80x60 block, and the mask leaves the top byte out
  // of the comparison.
  EXPECT_EQ(block.As<uint32_t>()[59 * 80 + 79] & 0xFFFFFF, 0x336699u);  // clipped
  MemFree(block);
  LoadExclusiveThumbnail("MISSING", &block, &width, &height);
  EXPECT_EQ(block.handle, 0u);

  SavePointExists = 1;
  // Writing the name directly skips the table lookup, so this part covers only what SaveToSlot
  // does with a name already chosen.
  std::strcpy(ThumbnailCapture.exclusiveName, "SM_BG01");
  ASSERT_EQ(SaveToSlot(4, false, false), 1);
  EXPECT_EQ(ThumbnailCapture.exclusive.handle, 0u);  // freed after the save
  EXPECT_EQ(GetSaveHeader(4)->thumbnailWidth, 80);
}

TEST_F(Thumbnails, ASaveAtASpecialCallCarriesTheFirstObjectImagesThumbnail) {
  std::strcpy(Gameexe.program.thumbnailTableFileName, "THUMBTBL.DAT");
  game_.AddFile("DAT/THUMBTBL.DAT", TableFile(2, u"objpic\0sm_obj\0bg01\0sm_bg01\0"s));
  LoadThumbnailTable();
  std::vector<uint32_t> pixels(100 * 70, 0xFF336699u);
  game_.AddFile("G00/SM_OBJ.g00", test::G00Type0File(100, 70, pixels));
  ObjEngine.lookupThumbnailName = [](const char* name) { return LookupThumbnailName(name, true); };
  constexpr int kSlot = 7;
  // The chain under test runs from object record to image slot 7, to that slot's name, and through
  // the table to SM_OBJ. Breaking any link would leave no exclusive name.
  std::strcpy(G00FsTable[kSlot].name, "OBJPIC");
  GetObjRecord(0, 0)->type = kObjImage;
  GetObjWork(0, 0)->imageSlot = kSlot;

  SavePointExists = 1;
  CaptureThumbnailAtSpecialCall();
  EXPECT_STREQ(ThumbnailCapture.exclusiveName, "SM_OBJ");
  SpecialCallActive = 1;
  ASSERT_EQ(SaveToSlot(3, false, false), 1);
  MemBlock saved;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadSaveThumbnail(3, &width, &height, &saved, nullptr));
  EXPECT_EQ(width, 80);
  // This colour fills SM_OBJ.g00, which shows that the save took the named image and not the
  // captured frame.
  EXPECT_EQ(saved.As<uint32_t>()[0] & 0xFFFFFF, 0x336699u);
  MemFree(saved);

  // TearDown does not touch these records or the lookup hook, so they are put back here for later
  // tests.
  GetObjRecord(0, 0)->type = kObjNone;
  GetObjWork(0, 0)->imageSlot = -1;
  G00FsTable[kSlot].name[0] = '\0';
  ResetObjHooks();
}

// The exclusive thumbnail is looked for in the first object's image, then the graphics stack,
// then the frames of the animations' front sides (beyond their frame count too, never a back).
TEST_F(Thumbnails, TheExclusiveThumbnailsOrderEndsWithTheAnimations) {
  std::strcpy(Gameexe.program.thumbnailTableFileName, "THUMBTBL.DAT");
  game_.AddFile("DAT/THUMBTBL.DAT",
                TableFile(4,
                          u"objpic\0sm_obj\0stackpic\0sm_stack\0animpic\0sm_anim\0"
                          u"backpic\0sm_back\0"s));
  LoadThumbnailTable();
  ObjEngine.lookupThumbnailName = [](const char* name) { return LookupThumbnailName(name, true); };
  GrpStackInit(0);
  SerialPdtInitChannels();
  // The back side has a table entry too, so choosing it would show up as SM_BACK in the first
  // step.
  SerialPdtSide& back = SerialPdtSideOf(1, 1);
  back.mode = kSerialPdtPlainLoop;
  std::strcpy(back.frames[0].name, "backpic");
  SerialPdtSide& front = SerialPdtSideOf(2, 0);
  front.mode = kSerialPdtPlainOnce;
  front.frameCount = 1;
  // Frame 7 lies beyond the frame count of 1 set above, yet its name must still be found.
  std::strcpy(front.frames[7].name, "animpic");
  constexpr int kSlot = 7;
  struct Step {
    std::function<void()> change;
    const char* expected;
  };
  // The steps add up: each one puts a source of higher priority in front of those already there,
  // so their order cannot be changed.
  const std::vector<Step> steps = {
      {[] {}, "SM_ANIM"},
      {[] {
         GrpStackEntry entry{};
         entry.opcode = 20;
         std::strcpy(entry.text1, "stackpic");
         GrpStackPush(entry);
       },
       "SM_STACK"},
      {[] {
         std::strcpy(G00FsTable[kSlot].name, "OBJPIC");
         GetObjRecord(0, 0)->type = kObjImage;
         GetObjWork(0, 0)->imageSlot = kSlot;
       },
       "SM_OBJ"},
  };
  for (const Step& step : steps) {
    step.change();
    // Cleared so that a name from the step before cannot pass for a new result. The call below
    // fills it again even though a level-0 capture is already held.
    ThumbnailCapture.exclusiveName[0] = '\0';
    CaptureThumbnailAtSpecialCall();
    EXPECT_STREQ(ThumbnailCapture.exclusiveName, step.expected);
  }
  GetObjRecord(0, 0)->type = kObjNone;
  GetObjWork(0, 0)->imageSlot = -1;
  G00FsTable[kSlot].name[0] = '\0';
  GrpStackInit(0);
  SerialPdtInitChannels();
  ResetObjHooks();
}

}  // namespace
}  // namespace sf
