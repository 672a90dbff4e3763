/*
 * Runs the debugger's screen capture over a small made-up frame buffer and checks which images it
 * writes, when they fall due and what they show. Commands go directly to the window procedure,
 * while Frame() advances the clocks, paints a picture that encodes the game time and calls the
 * capture; the images are then read back from a temporary folder. CaptureState, SystemSave,
 * FrameBuffer and the live clock state are shared globals, reset around each test. A run needs its
 * window opened and its settings entered before Start(), and frames only after that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/pictures/debug_capture.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "render/render_frame.h"
#include "shell/engine_hooks.h"
#include "shell/frame_driver.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

constexpr int kSlot = kDebugWindowSlotCapture;
constexpr int kPrefix = 20053;
constexpr int kFolder = 20064;
constexpr int kStart = 20065;
constexpr int kFrames = 20055;
constexpr int kStartStop = 20067;
// Eight pixels of three bytes make 24 bytes a row, already a multiple of four, so the rows of a
// written bitmap need no padding and ReadImage() can index them directly. The 48 pixel numbers
// also fit in one colour byte.
constexpr int kW = 8, kH = 6;

// An image the capture wrote: its number, the game time it was due at and the time it showed.
struct Written {
  int number;
  int due;
  int shown;
};

class CaptureWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
  void SetUp() override {
    InstallEngineHooks();
    DebugMsgRingInit();
    kept_ = SystemSave;
    ResetDebugWindowPlacements();
    DebugModeFlag = 1;
    ClearSaveStateBlock(LiveStateBlock);
    ResetFramePacing();
    FrameClocks.clockAdvanceValid = 1;
    MemAlloc(FrameBuffer.block, kW * kH * 4, "MEMWIN");
    FrameBuffer.width = kW;
    FrameBuffer.height = kH;
    // This points into FrameBuffer's block, so TearDown clears it before the block is freed.
    PresentedBuffer = FrameBuffer.Pixels();
    folder_.AddFolder("caps");
  }
  void TearDown() override {
    // Closing the window ends a capture still running, so it has to come before CaptureState and
    // the clocks are reset.
    CloseAllDebugWindows();
    DrawDebugWindows();
    PresentedBuffer = nullptr;
    MemFree(FrameBuffer.block);
    FrameBuffer.width = FrameBuffer.height = 0;
    PresentedShakeZoom = {};
    CaptureState = {};
    MinTimeWait = MsgKeyWaitRelease = DebugCaptureFrameFlag = 0;
    ClearSaveStateBlock(LiveStateBlock);
    SystemSave = kept_;
    DebugModeFlag = 0;
    DebugMsgRingFree();
  }

  static platform::DialogControl* Control(int id) {
    return platform::FindDialogControl(*DebugWindowSpec(kSlot), id);
  }
  static void Command(int id, int code) {
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kCommand;
    event.control = id;
    event.code = code;
    CaptureWindowProc(kSlot, event);
  }
  static void Edit(int id, const std::string& text) {
    // The event carries no text of its own, so the control must hold the new text before the
    // change is announced.
    Control(id)->textSjis = text;
    Command(id, kEnChange);
  }
  // Opens the window and sets the folder, the frames per second, the threshold and the start.
  void Open(int fps, int threshold, int start = 0) {
    // A toggle, so the window must be closed when this is called. Folder, frame rate and start
    // number go in as if typed, while the threshold is written directly to the settings.
    ToggleDebugWindow(kSlot);
    ASSERT_NE(IsDebugWindowOpen(kSlot), 0);
    Edit(kFolder, Folder());
    Edit(kFrames, std::to_string(fps));
    Edit(kStart, std::to_string(start));
    SystemSave.captureSettings.threshold = threshold;
  }
  std::string Folder() const { return folder_.PathOf("caps"); }
  static void Start() { Command(kStartStop, kBnClicked); }

  // One frame: the driver's clocks, a picture of the game time, then the capture.
  void Frame() {
    AdvanceFrameClocks();
    // Game time counted from the start of the capture. It fills the low 16 bits of each pixel,
    // with the pixel's number in the red byte, so an image shows both its moment and any misplaced
    // pixel.
    const int time = AnimClock - CaptureState.startClock;
    auto* pixels = reinterpret_cast<std::uint32_t*>(FrameBuffer.Pixels());
    for (int i = 0; i < kW * kH; ++i) {
      pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i) << 16 | (time & 0xFFFF);
    }
    DebugCaptureFrameFlag = 1;
    // Both are read before the capture, which moves them on to the next image. An advance of the
    // number is what counts as written here, even if the file itself could not be saved.
    const int due = CaptureState.dueTime, number = CaptureState.nextNumber;
    CaptureFrame();
    if (CaptureState.nextNumber != number) written_.push_back({number, due, time});
  }

  // The pixels of a written image, top row first.
  std::vector<std::uint32_t> ReadImage(int number) const {
    char name[32];
    FormatString(name, "caps/cap%05d.bmp", number);
    std::ifstream in(folder_.PathOf(name), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::uint32_t> pixels;
    // A 54-byte header and three bytes for each of 48 pixels make 198 bytes. A missing file reads
    // as no bytes, so it gives the same empty result as one of the wrong size.
    if (bytes.size() != 54u + kW * kH * 3) return pixels;
    // The bitmap stores its bottom row first, so the rows are walked backwards to give the top one
    // first.
    for (int y = kH - 1; y >= 0; --y) {
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t* p = bytes.data() + 54 + (y * kW + x) * 3;
        // The file holds blue, green, red and no alpha; full alpha is added so that the result can
        // be compared with Picture().
        pixels.push_back(0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]);
      }
    }
    return pixels;
  }
  // Must use the same formula as Frame(), or no image would match.
  static std::vector<std::uint32_t> Picture(int time) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < kW * kH; ++i) {
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i) << 16 | (time & 0xFFFF));
    }
    return pixels;
  }
  // The list of boxes keeps growing during a test, so callers compare with a count taken earlier.
  static std::size_t Boxes() { return platform::headless::MessageBoxes().size(); }
  static std::string LastBox() { return platform::headless::MessageBoxes().back().textSjis; }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  SystemSaveRecord kept_;
  std::vector<Written> written_;
};

TEST_F(CaptureWindowTest, ImagesFallDueExactlyInGameTimeAndShowTheirFrame) {
  const struct {
    // Image k is due at k * 1000 / fps, rounded down: at 30 a second, image 2 at 66 and image 3 at
    // 100, where repeatedly adding 33 would give 99. One image more than the rate puts the last at
    // exactly 1000.
    int fps;
    int images;
    std::vector<int> due;
  } cases[] = {
      {30, 31, {0, 33, 66, 100, 133, 166, 200}},
      {7, 8, {0, 142, 285, 428, 571, 714, 857, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    ResetDebugWindowPlacements();
    written_.clear();
    Open(c.fps, 4);
    Start();
    ASSERT_EQ(CaptureState.running, 1);
    // The threshold, one image interval rounded down and 2 more: 4 + 33 + 2 = 39 at 30 a second, 4
    // + 142 + 2 = 148 at 7.
    EXPECT_EQ(MinTimeWait, 4 + 1000 / c.fps + 2);
    // At 4 a frame, 400 frames cover 1600 of game time, more than the 1000 needed; the limit only
    // ends the loop if images stop coming.
    for (int frame = 0; frame < 400 && static_cast<int>(written_.size()) < c.images; ++frame) {
      Frame();
    }
    ASSERT_EQ(static_cast<int>(written_.size()), c.images);
    for (std::size_t i = 0; i < c.due.size(); ++i) EXPECT_EQ(written_[i].due, c.due[i]) << i;
    EXPECT_EQ(written_.back().due, 1000);
    for (const Written& w : written_) {
      // Each rendered frame moves game time by the threshold: the image is the first frame at or
      // after its due time.
      EXPECT_GE(w.shown, w.due);
      EXPECT_LT(w.shown, w.due + 4);
      EXPECT_EQ(ReadImage(w.number), Picture(w.shown)) << w.number;
    }
    CloseDebugWindow(kSlot, 0);
    EXPECT_EQ(CaptureState.running, 0);
    EXPECT_EQ(LiveStateBlock.clockState.clockOverride, 0);
  }
}

TEST_F(CaptureWindowTest, NumbersRunOutAtTheLastAndCountDown) {
  Open(30, 4, 29999);
  Start();
  const std::size_t boxes = Boxes();
  Frame();
  // Two frames at threshold 4 stay well short of the next due time, 33, so the run stops because
  // the numbers are used up and not because another image is due.
  Frame();
  EXPECT_EQ(CaptureState.running, 0);
  ASSERT_EQ(written_.size(), 1u);
  EXPECT_EQ(ReadImage(29999).size(), static_cast<std::size_t>(kW * kH));
  ASSERT_EQ(Boxes(), boxes + 1);
  EXPECT_EQ(LastBox(), platform::Utf8ToSjis("ファイル番号が２９９９９を超えました。\n"
                                            "キャプチャー処理を停止します。"));

  // Counting down from start number 5.
  CloseDebugWindow(kSlot, 0);
  Open(30, 4, 5);
  Control(20063)->value = 1;
  Command(20063, kBnClicked);
  EXPECT_EQ(Control(20063)->textSjis, platform::Utf8ToSjis("ファイルを 29994 から逆順に作成する"));
  Start();
  // Ten frames cover about 40 of game time, enough for the images due at 0 and 33 and no more:
  // 29999 - 5 = 29994 and then 29993. Number 5 itself must not appear.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(ReadImage(29999 - 5).empty());
  EXPECT_FALSE(ReadImage(29999 - 6).empty());
  EXPECT_TRUE(ReadImage(5).empty());
}

TEST_F(CaptureWindowTest, StartChecksTheSettingsInOrder) {
  // A double-byte character takes two bytes in Shift-JIS, so eight make 16, the longest prefix
  // accepted, and nine make 18. The limit counts bytes, not characters.
  const std::string eight = platform::Utf8ToSjis("あいうえおかきく");
  const std::string nine = platform::Utf8ToSjis("あいうえおかきくけ");
  const struct {
    const char* name;
    std::string folder;
    std::string prefix;
    int start;
    int fps;
    const char* box;  // null: the capture starts
  } cases[] = {
      {"eight double-byte characters", "", eight, 0, 30, nullptr},
      {"nine double-byte characters", "", nine, 0, 30,
       "ファイル頭名は１文字以上１６文字以下にして下さい。"},
      {"an empty prefix", "", "", 0, 30, "ファイル頭名は１文字以上１６文字以下にして下さい。"},
      {"no such folder", "missing", "cap", 0, 30, "出力フォルダが見つかりません。"},
      {"start number beyond the last", "", "cap", 30000, 30,
       "開始ファイル番号は０以上２９９９９以下にして下さい。"},
      {"no frames per second", "", "cap", 0, 0, "秒間フレーム数は１以上１００以下にして下さい。"},
      {"101 frames per second", "", "cap", 0, 101,
       "秒間フレーム数は１以上１００以下にして下さい。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDebugWindowPlacements();
    Open(c.fps, 4, c.start);
    // An empty folder in the table means the existing one that Open() entered stays in place.
    if (!c.folder.empty()) Edit(kFolder, folder_.PathOf(c.folder));
    Edit(kPrefix, c.prefix);
    const std::size_t boxes = Boxes();
    Start();
    if (c.box == nullptr) {
      EXPECT_EQ(CaptureState.running, 1);
      EXPECT_EQ(Boxes(), boxes);
      EXPECT_FALSE(Control(kFolder)->enabled);
    } else {
      EXPECT_EQ(CaptureState.running, 0);
      ASSERT_EQ(Boxes(), boxes + 1);
      EXPECT_EQ(LastBox(), platform::Utf8ToSjis(c.box));
    }
    // Ends the capture that a valid case started, and leaves the window closed so that the next
    // Open() opens it.
    CloseDebugWindow(kSlot, 0);
  }
}

TEST_F(CaptureWindowTest, StartingDuringAMessageKeyWaitLetsTheMessageGoOnOnce) {
  Open(30, 4);
  // The wait has to be in force before the start, since it is the start that looks for it and
  // raises the release.
  SetProcState(kProcMsgKeyWait, nullptr);
  Start();
  EXPECT_EQ(MsgKeyWaitRelease, 1);
  // The clocks stand still until the first captured frame.
  EXPECT_EQ(LiveStateBlock.clockState.clockOverride, -1);
  Frame();
  EXPECT_EQ(MsgKeyWaitRelease, 0);
  // The same button stops a running capture. With the wait gone, the second start must leave the
  // release at 0.
  Command(kStartStop, kBnClicked);
  SetProcState(0, nullptr);
  Start();
  EXPECT_EQ(MsgKeyWaitRelease, 0);
}

TEST_F(CaptureWindowTest, FolderDropsAndReopeningKeepTheSettings) {
  Open(12, 7, 42);
  folder_.AddFile("caps/file.txt", "x");
  DebugWindowEvent drop;
  drop.message = DebugWindowMsg::kDropFile;
  drop.control = kFolder;
  drop.text = folder_.PathOf("caps/file.txt");
  CaptureWindowProc(kSlot, drop);
  // Dropping a file selects the folder it lies in; dropping a folder, as below, selects that
  // folder itself.
  EXPECT_STREQ(SystemSave.captureSettings.folder, Folder().c_str());
  folder_.AddFolder("other");
  drop.text = folder_.PathOf("other");
  CaptureWindowProc(kSlot, drop);
  EXPECT_STREQ(SystemSave.captureSettings.folder, folder_.PathOf("other").c_str());
  EXPECT_EQ(Control(kFolder)->textSjis, folder_.PathOf("other"));

  CloseDebugWindow(kSlot, 0);
  ToggleDebugWindow(kSlot);
  EXPECT_EQ(Control(kFolder)->textSjis, folder_.PathOf("other"));
  EXPECT_EQ(Control(kStart)->textSjis, "42");
  EXPECT_EQ(Control(kFrames)->textSjis, "12");
  // The threshold went into the settings after the window had opened, so these two controls show 7
  // only because reopening reads it from there, once as a value and once as text.
  EXPECT_EQ(Control(20059)->value, 7);
  EXPECT_EQ(Control(20060)->textSjis, "7");
}

TEST_F(CaptureWindowTest, AZoomedAndShakenScreenIsCapturedAsPresented) {
  Open(30, 4);
  Start();
  PresentedShakeZoom = {1, 2, 64, 3, 2};
  Frame();
  ASSERT_EQ(written_.size(), 1u);
  std::vector<std::uint32_t> expected(kW * kH);
  // Drawn from the frame buffer that still holds the captured frame, with the same shake and zoom,
  // so it is the view the image should hold.
  ASSERT_TRUE(DrawPresentedView(expected.data()));
  for (std::uint32_t& pixel : expected) pixel |= 0xFF000000u;
  // Makes sure the shake and zoom really change the picture; otherwise the comparison below would
  // also pass for an image of the plain frame.
  EXPECT_NE(expected, Picture(written_[0].shown));
  EXPECT_EQ(ReadImage(0), expected);
}

TEST_F(CaptureWindowTest, AFolderRemovedDuringTheRunIsReportedOnce) {
  // At 100 images a second one falls due every 10, which is also the threshold, so each frame
  // brings exactly one image: one before the folder goes and five after it.
  Open(100, 10);
  Start();
  Frame();
  ASSERT_EQ(written_.size(), 1u);
  // Counted after a successful image, so the single message added later can only come from the
  // five frames without a folder.
  const int messages = DebugMsgRing.count;
  std::filesystem::remove_all(Folder());
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(written_.size(), 6u);  // the numbers still advance
  EXPECT_EQ(DebugMsgRing.count, messages + 1);
}

}  // namespace
}  // namespace sf
