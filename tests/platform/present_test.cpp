#include "platform/present.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/gpu_present.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/window.h"
#include "support/headless_session.h"
#include "support/x_client.h"

namespace sf::platform {
namespace {

// A frame whose pixels all differ, in rows padded beyond the picture.
struct TestFrame {
  TestFrame(int width, int height, std::uint8_t seed) : width(width), height(height) {
    pitch = width * 4 + 12;
    bytes.resize(static_cast<size_t>(pitch) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &bytes[static_cast<size_t>(y) * pitch + x * 4];
        p[0] = static_cast<std::uint8_t>(seed + x);
        p[1] = static_cast<std::uint8_t>(seed + y);
        p[2] = static_cast<std::uint8_t>(seed ^ (x * 7 + y * 3));
        p[3] = 0;
      }
    }
  }
  FrameView View() const { return {bytes.data(), width, height, pitch}; }
  const std::uint8_t* Pixel(int x, int y) const {
    return &bytes[static_cast<size_t>(y) * pitch + x * 4];
  }

  int width, height, pitch;
  std::vector<std::uint8_t> bytes;
};

bool StoredPixelIs(int x, int y, const TestFrame& frame) {
  const headless::StoredFrame& stored = headless::LastFrame();
  const std::uint8_t* p = &stored.pixels[(static_cast<size_t>(y) * stored.width + x) * 4];
  return std::equal(p, p + 4, frame.Pixel(x, y));
}

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("sunfable_present_test_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(Letterbox, FitsTheFrameCentredWithItsAspectRatio) {
  struct Case {
    int clientW, clientH, frameW, frameH;
    Rect expected;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},     // exact
      {1024, 768, 800, 600, {0, 0, 1024, 768}},   // same aspect, larger
      {1280, 720, 640, 480, {160, 0, 960, 720}},  // bars left and right
      {1281, 720, 640, 480, {160, 0, 960, 720}},  // odd margin: half truncated
      {800, 800, 640, 480, {0, 100, 800, 600}},   // bars above and below
      {320, 240, 640, 480, {0, 0, 320, 240}},     // smaller than the frame
      {641, 480, 640, 480, {0, 0, 641, 480}},     // the truncated height still fits
      {100000, 1, 640, 480, {49999, 0, 1, 1}},
      {0, 480, 640, 480, {}},
      {640, 480, 0, 480, {}},
      {-5, 480, 640, 480, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxRect(c.clientW, c.clientH, c.frameW, c.frameH), c.expected)
        << c.clientW << "x" << c.clientH << " for " << c.frameW << "x" << c.frameH;
  }
}

TEST(Letterbox, ClipsDirtyRectanglesToTheFrame) {
  struct Case {
    Rect rect, expected;
  } cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},
      {{-5, -5, 10, 10}, {0, 0, 5, 5}},
      {{630, 470, 100, 100}, {630, 470, 10, 10}},
      {{640, 0, 10, 10}, {}},
      {{0, 0, 0, 10}, {}},
      {{5, 5, -3, 4}, {}},
      {{2147483000, 0, 2147483000, 10}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipToFrame(c.rect, 640, 480), c.expected) << c.rect.x << "," << c.rect.y;
  }
}

TEST(HeadlessPresent, TakesOnlyDirtyRectanglesUntilTheSizeChanges) {
  test::HeadlessSession session;
  TestFrame first(64, 48, 1), second(64, 48, 100);
  ASSERT_TRUE(PresentFrame(first.View(), {}));  // a new size is taken whole
  const Rect dirty[] = {{10, 10, 4, 4}, {-5, -5, 7, 7}, {60, 44, 100, 100}, {70, 0, 5, 5}};
  ASSERT_TRUE(PresentFrame(second.View(), dirty));
  EXPECT_EQ(headless::LastFrame().presentCount, 2);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool inDirty =
          (x >= 10 && x < 14 && y >= 10 && y < 14) || (x < 2 && y < 2) || (x >= 60 && y >= 44);
      ASSERT_TRUE(StoredPixelIs(x, y, inDirty ? second : first)) << x << "," << y;
    }
  }
  TestFrame larger(65, 48, 7);
  ASSERT_TRUE(PresentFrame(larger.View(), {}));
  EXPECT_EQ(headless::LastFrame().width, 65);
  EXPECT_TRUE(StoredPixelIs(64, 47, larger) && StoredPixelIs(0, 0, larger));
}

TEST(HeadlessPresent, RefusesBadFramesAndMissingWindows) {
  TestFrame frame(8, 8, 0);
  FrameView shortPitch = frame.View();
  shortPitch.pitch = 8 * 4 - 1;
  FrameView noPixels = frame.View();
  noPixels.pixels = nullptr;
  {
    test::HeadlessSession session;
    EXPECT_FALSE(PresentFrame(shortPitch, {}));
    EXPECT_FALSE(PresentFrame(noPixels, {}));
    EXPECT_FALSE(PresentFrame({frame.bytes.data(), 0, 8, 32}, {}));
    EXPECT_EQ(headless::LastFrame().presentCount, 0);
  }
  EXPECT_FALSE(PresentFrame(frame.View(), {}));
}

TEST(HeadlessPresent, PlacesTheSourcePartOverTheTargetCuttingItToTheFrame) {
  test::HeadlessSession session;
  TestFrame frame(100, 50, 3);
  struct Case {
    Rect source, target, shownSource, shownTarget;
  } cases[] = {
      {{0, 0, 100, 50}, {10, 20, 200, 100}, {0, 0, 100, 50}, {10, 20, 200, 100}},
      {{-50, 0, 200, 50}, {0, 0, 400, 100}, {0, 0, 100, 50}, {100, 0, 200, 100}},
      {{50, 25, 100, 50}, {0, 0, 100, 50}, {50, 25, 50, 25}, {0, 0, 50, 25}},
      {{100, 0, 10, 10}, {0, 0, 100, 50}, {}, {}},  // nothing of the frame: all black
      {{0, 0, 100, 50}, {0, 0, 0, 50}, {}, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PresentFrameAt(frame.View(), {}, c.source, c.target));
    EXPECT_EQ(headless::LastFrame().source, c.shownSource) << c.source.x << "," << c.source.y;
    EXPECT_EQ(headless::LastFrame().target, c.shownTarget) << c.source.x << "," << c.source.y;
  }
  ASSERT_TRUE(PresentFrame(frame.View(), {}));  // letterboxed in the 640 x 480 client area
  EXPECT_EQ(headless::LastFrame().target, (Rect{0, 80, 640, 320}));
}

TEST(HeadlessCapture, WritesTheFrameOfEachListedPollAsPng) {
  TempDir dir;
  test::HeadlessSession session;
  headless::SetCapture(dir.Path(), {2, 4});
  TestFrame frame(37, 21, 9);  // odd sizes and padded rows
  for (int poll = 1; poll <= 3; ++poll) {
    session.NextPoll();
    ASSERT_TRUE(PresentFrame(frame.View(), {}));
  }
  EXPECT_FALSE(std::filesystem::exists(headless::CapturePath(dir.Path(), 1)));
  EXPECT_FALSE(std::filesystem::exists(headless::CapturePath(dir.Path(), 3)));
  // Poll 4 presents nothing of its own: its capture is the picture left standing when it ends.
  session.NextPoll();
  EXPECT_FALSE(std::filesystem::exists(headless::CapturePath(dir.Path(), 4)));
  session.NextPoll();
  EXPECT_TRUE(std::filesystem::exists(headless::CapturePath(dir.Path(), 4)));
  PngPicture picture;
  ASSERT_TRUE(ReadPngFile(headless::CapturePath(dir.Path(), 2), &picture));
  ASSERT_EQ(picture.width, 37);
  ASSERT_EQ(picture.height, 21);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 37; ++x) {
      const std::uint8_t* got = &picture.pixels[(static_cast<size_t>(y) * 37 + x) * 4];
      const std::uint8_t* want = frame.Pixel(x, y);
      ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && got[3] == 255)
          << x << "," << y;
    }
  }
}

// A zero-filled block as the allocator gives it: a large one is fresh pages nobody wrote.
struct ZeroBlock {
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  explicit ZeroBlock(int width, int height)
      : width(width),
        height(height),
        bytes(static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(width) * height, 4))) {}
  FrameView View() const { return {bytes.get(), width, height, width * 4}; }

  int width, height;
  std::unique_ptr<std::uint8_t[], Free> bytes;
};

// Whether the window shows the picture (null: black) pixel for pixel.
bool WindowShows(const std::uint8_t* picture) {
  std::vector<std::uint8_t> shown;
  int width = 0, height = 0;
  if (!ReadBackClient(&shown, &width, &height) || width != 640 || height != 480) return false;
  for (size_t i = 0; i < shown.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (shown[i + c] != (picture != nullptr ? picture[i + c] : 0)) return false;
    }
  }
  return true;
}

// Runs on the real back end under Xvfb only (the xvfb-run test of CMakeLists.txt sets
// SUNFABLE_XVFB_TEST); elsewhere it is skipped.
TEST(PresentXvfb, ABlackPictureShowsBlackAndTheNextPictureIsTakenWhole) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  ForceBackend(Backend::kSdl);
  ASSERT_TRUE(CreateMainWindow(640, 480, "present test"));
  const Rect whole{0, 0, 640, 480}, corner{0, 0, 8, 8};
  ZeroBlock screen(640, 480);
  ASSERT_NE(screen.bytes, nullptr);
  ASSERT_TRUE(PresentFrame(screen.View(), {&whole, 1}));
  EXPECT_TRUE(WindowShows(nullptr));
  // Drawn after it was allocated: the whole picture is taken though only a corner changed.
  for (size_t i = 0; i < 640 * 480 * 4; ++i) screen.bytes[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(PresentFrame(screen.View(), {&corner, 1}));
  EXPECT_TRUE(WindowShows(screen.bytes.get()));
  // A black picture of another size, then the first size again: the picture is taken whole.
  ZeroBlock smaller(320, 240);
  ASSERT_TRUE(PresentFrameAt(smaller.View(), {}, {0, 0, 320, 240}, whole));
  EXPECT_TRUE(WindowShows(nullptr));
  ASSERT_TRUE(PresentFrame(screen.View(), {&corner, 1}));
  EXPECT_TRUE(WindowShows(screen.bytes.get()));
  DestroyMainWindow();
  ForceBackend(Backend::kHeadless);
}

// The screen as the X server holds it, read by a client of the test's own: what the window was
// last given, where a read-back of the window would draw the picture again.
class ScreenReader {
 public:
  bool Ready() const {
    return x_.Ready() && getImage_ != nullptr && getPixel_ != nullptr && destroyImage_ != nullptr;
  }

  // Whether the screen shows the frame's pixels at the main window's client area.
  bool Shows(const TestFrame& frame) {
    const Point at = GetMainWindowPosition();
    constexpr unsigned long kAllPlanes = ~0UL;
    constexpr int kZPixmap = 2;
    void* image = getImage_(x_.Display(), x_.RootWindow(), at.x, at.y, frame.width, frame.height,
                            kAllPlanes, kZPixmap);
    if (image == nullptr) return false;
    bool same = true;
    for (int y = 0; y < frame.height && same; ++y) {
      for (int x = 0; x < frame.width && same; ++x) {
        const std::uint8_t* p = frame.Pixel(x, y);
        same = getPixel_(image, x, y) == (p[2] * 0x10000UL | p[1] * 0x100UL | p[0]);
      }
    }
    destroyImage_(image);
    return same;
  }

 private:
  using GetImage = void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long,
                             int);
  using GetPixel = unsigned long (*)(void*, int, int);
  using DestroyImage = int (*)(void*);
  test::XClient x_;
  GetImage getImage_ = x_.Function<GetImage>("XGetImage");
  GetPixel getPixel_ = x_.Function<GetPixel>("XGetPixel");
  DestroyImage destroyImage_ = x_.Function<DestroyImage>("XDestroyImage");
};

// A present that takes only a few changed parts shows the same screen as one that took the whole
// picture, at the window's origin and shifted as a shake places it, with a part reaching past
// the frame.
TEST(PresentXvfb, APictureWithChangedPartsShowsAsTheWholePictureWould) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  ScreenReader screen;
  ASSERT_TRUE(screen.Ready());
  ForceBackend(Backend::kSdl);
  ASSERT_TRUE(CreateMainWindow(640, 480, "present test"));
  ShowMainWindow(true);
  TestFrame frame(640, 480, 1);
  const Rect whole{0, 0, 640, 480};
  // The window shows what it is given once it is mapped.
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    PumpEvents();
    Event event;
    while (PollEvent(&event)) {
    }
    ASSERT_TRUE(PresentFrame(frame.View(), {&whole, 1}));
    shown = screen.Shows(frame);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(shown);
  const Rect parts[] = {{5, 7, 16, 16}, {600, 450, 40, 30}, {630, -4, 20, 10}};
  const Rect shifts[] = {whole, {3, -2, 640, 480}};
  std::uint8_t seed = 2;
  for (const Rect& target : shifts) {
    ASSERT_TRUE(PresentFrameAt(frame.View(), {}, whole, target));
    for (const Rect& part : parts) {
      const Rect cut = ClipToFrame(part, frame.width, frame.height);
      for (int y = cut.y; y < cut.y + cut.height; ++y) {
        for (int x = cut.x; x < cut.x + cut.width; ++x) {
          frame.bytes[static_cast<size_t>(y) * frame.pitch + x * 4] ^= ++seed;
        }
      }
    }
    ASSERT_TRUE(PresentFrameAt(frame.View(), parts, whole, target));
    TestFrame shifted(640, 480, 0);
    std::fill(shifted.bytes.begin(), shifted.bytes.end(), 0);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int fromX = x - target.x, fromY = y - target.y;
        if (fromX < 0 || fromY < 0 || fromX >= 640 || fromY >= 480) continue;
        std::copy_n(frame.Pixel(fromX, fromY), 4,
                    &shifted.bytes[static_cast<size_t>(y) * shifted.pitch + x * 4]);
      }
    }
    EXPECT_TRUE(screen.Shows(shifted)) << target.x << "," << target.y;
  }
  DestroyMainWindow();
  ForceBackend(Backend::kHeadless);
}

TEST(PngFile, ReportsFilesItCannotReadOrWrite) {
  TempDir dir;
  PngPicture picture;
  EXPECT_FALSE(ReadPngFile(dir.Path() + "/missing.png", &picture));
  std::string notPng = dir.Path() + "/not.png";
  std::ofstream(notPng) << "\x89PNG\r\n\x1a\n but nothing after the signature";
  EXPECT_FALSE(ReadPngFile(notPng, &picture));
  EXPECT_EQ(picture.width, 0);
  TestFrame frame(4, 4, 0);
  EXPECT_FALSE(WritePngFile(dir.Path() + "/no/such/folder/x.png", frame.View()));
}

}  // namespace
}  // namespace sf::platform
