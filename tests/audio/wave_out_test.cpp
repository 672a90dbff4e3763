/*
 * Runs the wave output watch and the wave input flush against fake devices, without sound
 * hardware. Tests put a fake into the global WaveOut or WaveIn state; the output tests then move a
 * virtual clock, step the fader and call WatchWaveOut, which decides whether the device is closed.
 * The fakes answer from and write to a DeviceLog, so a test can still read what happened after the
 * device is gone. SetUp and TearDown reset the shared state, because it would otherwise carry over
 * between tests.
 */
#include "audio/wave_out.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/sound_fader.h"
#include "platform/files.h"
#include "support/sound_passes.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// What the fake devices were asked, shared so that it outlives a closed device.
struct DeviceLog {
  // The tests set position and result for GetBytePosition to hand back; the fakes fill in the
  // other fields.
  uint32_t position = 0;
  WaveResult result = WaveResult::kOk;
  bool closed = false;
  int stops = 0;
  std::vector<std::pair<int32_t, uint32_t>> volumes;
};

class FakeWaveOut : public WaveOutDevice {
 public:
  explicit FakeWaveOut(DeviceLog* log) : log_(log) {}
  WaveResult GetBytePosition(uint32_t* bytes) override {
    *bytes = log_->position;
    return log_->result;
  }
  void Reset() override {}
  void Unprepare(int) override {}
  void Close() override { log_->closed = true; }
  void SetVolume(int32_t device, uint32_t volume) override {
    log_->volumes.emplace_back(device, volume);
  }

 private:
  DeviceLog* log_;
};

class FakeWaveIn : public WaveInDevice {
 public:
  explicit FakeWaveIn(DeviceLog* log) : log_(log) {}
  void Stop() override { ++log_->stops; }
  void Reset() override {}
  void Unprepare(int) override {}
  void Close() override { log_->closed = true; }

 private:
  DeviceLog* log_;
};

class WaveOutTest : public testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadlessSound();
    InitWaveOut();
    ResetWaveIn();
    // The watch's last check starts at the present fader clock, so the first interval is not
    // measured from an earlier test.
    WaveOut.lastCheck = FaderClock.load();
  }
  void TearDown() override {
    CloseWaveOut();
    CloseWaveIn();
    WaveIn = WaveInState{};
    test::StopHeadlessSound();
  }

  void OpenOut() {
    WaveOut.device = std::make_unique<FakeWaveOut>(&log_);
    WaveOut.savedCount = 1;
    WaveOut.savedDevice[0] = 7;
    // The two 16-bit halves differ, 0xFFFF low and 0x8000 high, so a test can tell whether each is
    // scaled and restored on its own.
    WaveOut.savedVolume[0] = 0x8000FFFF;
  }

  // The fader clock follows the virtual clock at the fader's step.
  void Pass(int ms) {
    clock_.Advance(ms);
    SoundFaderStep();
  }

  // The frame's watch and the fader step every 100 ms of the virtual clock.
  void Run(int ms) {
    // Time goes in whole steps of 100 ms, so a value between them is rounded up.
    for (; ms > 0; ms -= 100) {
      clock_.Advance(100);
      SoundFaderStep();
      WatchWaveOut();
    }
  }

  test::VirtualClock clock_;
  DeviceLog log_;
};

TEST_F(WaveOutTest, WithNoDeviceNothingChanges) {
  StartDsLayerFade(WaveOut.fadeState[kLayerFade], WaveOut.layer[kLayerFade],
                   WaveOut.fade[kLayerFade], 255, 0, 100);
  Run(400);
  CloseWaveOut();
  CloseWaveIn();
  EXPECT_EQ(WaveOut.device, nullptr);
  EXPECT_TRUE(log_.volumes.empty());
  EXPECT_EQ(WaveIn.total, 0u);
}

TEST_F(WaveOutTest, AStandingPositionClosesAfterThreeHundredMilliseconds) {
  struct Case {
    int standMs;
    bool closed;
  };
  for (const Case c : {Case{250, false}, Case{300, true}}) {
    SCOPED_TRACE(c.standMs);
    log_ = DeviceLog{};
    OpenOut();
    log_.position = 1000;
    log_.result = WaveResult::kBusy;  // a busy device's reading counts
    Pass(200);
    WatchWaveOut();
    ASSERT_EQ(WaveOut.lastPosition, 1000);
    Pass(200);
    WatchWaveOut();
    ASSERT_EQ(WaveOut.stalled, 1);
    // Checks at 200 and 400 ms have found the same position; the wait before the third decides,
    // 250 ms keeping the device and 300 ms closing it.
    Pass(c.standMs);
    WatchWaveOut();
    EXPECT_EQ(WaveOut.device == nullptr, c.closed);
    EXPECT_EQ(log_.closed, c.closed);
    CloseWaveOut();
  }
}

TEST_F(WaveOutTest, TheFadeLayerFadingToZeroClosesAndGivesTheVolumesBack) {
  OpenOut();
  StartDsLayerFade(WaveOut.fadeState[kLayerFade], WaveOut.layer[kLayerFade],
                   WaveOut.fade[kLayerFade], 255, 0, 500);
  Run(300);
  ASSERT_NE(WaveOut.device, nullptr);
  ASSERT_FALSE(log_.volumes.empty());
  const uint32_t scaled = log_.volumes.back().second;
  EXPECT_LT(scaled & 0xFFFF, 0xFFFFu);
  EXPECT_LT(scaled >> 16, 0x8000u);
  Run(300);
  EXPECT_EQ(WaveOut.device, nullptr);
  EXPECT_EQ(log_.volumes.back(), std::make_pair(7, 0x8000FFFFu));
  // The layer returns to full level and is not left at the zero that the fade reached.
  EXPECT_EQ(WaveOut.layer[kLayerFade], 255);
}

TEST_F(WaveOutTest, FlushWritesTheHeadersInRingOrderOnceWithBothSizes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "sunfable_wave_in_flush.wav").string();
  std::vector<uint8_t> header(kWaveInFileHeaderBytes, 0);
  ASSERT_TRUE(platform::WriteWholeFile(path, header.data(), header.size()));
  ASSERT_TRUE(WaveIn.file.OpenNative(path, platform::OpenMode::kReadWrite));
  DeviceLog log;
  WaveIn.device = std::make_unique<FakeWaveIn>(&log);
  // Three recorded headers; the oldest is 50, so 95 and 3 follow it in that order.
  const int order[] = {50, 95, 3};
  for (int i = 0; i < 3; ++i) {
    WaveIn.headerBlocks[order[i]] = std::vector<uint8_t>(8, static_cast<uint8_t>('a' + i));
    WaveIn.bytesRecorded[order[i]] = 3 + i;
  }
  WaveIn.oldest = 50;
  FlushWaveIn();
  EXPECT_EQ(WaveIn.oldest, 50);
  CloseWaveIn();  // flushes again: nothing more
  EXPECT_EQ(log.stops, 1);
  EXPECT_TRUE(log.closed);

  std::vector<uint8_t> file;
  ASSERT_TRUE(platform::ReadWholeFile(path, &file));
  std::filesystem::remove(path);
  const std::string data(file.begin() + kWaveInFileHeaderBytes, file.end());
  EXPECT_EQ(data, "aaabbbbccccc");
  uint32_t riff = 0, size = 0;
  std::memcpy(&riff, file.data() + 4, 4);
  std::memcpy(&size, file.data() + 42, 4);
  // 3 + 4 + 5 = 12 data bytes. The RIFF size leaves out the first 8 bytes of the file: 46 + 12 - 8
  // = 50.
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(riff, 50u);
}

}  // namespace
}  // namespace sf
