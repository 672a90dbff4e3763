/*
 * Closes an output whose byte position stands still, scales saved device volumes by the layers,
 * and appends recorded blocks to a file whose size fields are patched afterwards. InitWaveOut,
 * CloseWaveOut, WatchWaveOut and StepWaveOutFades take WaveOutLock themselves, while the recording
 * functions take no lock. Both close paths first move the device out of the shared state, so a
 * null pointer there means closed.
 */
#include "audio/wave_out.h"

#include <cstring>
#include <mutex>

#include "audio/sound_fader.h"
#include "base/clocks.h"

namespace sf {

WaveOutState WaveOut;
WaveInState WaveIn;
std::binary_semaphore WaveOutLock{1};

namespace {

// The semaphore is not recursive: a second hold on the same thread would block forever, so code
// already holding it calls CloseWaveOutHeld, not CloseWaveOut.
struct WaveOutLockHold {
  WaveOutLockHold() { WaveOutLock.acquire(); }
  ~WaveOutLockHold() { WaveOutLock.release(); }
  WaveOutLockHold(const WaveOutLockHold&) = delete;
  WaveOutLockHold& operator=(const WaveOutLockHold&) = delete;
};

// Each layer scales both halves by layer/255, rounding down each time. With one layer at 128 and
// the rest at 255, a left half of 16384 becomes 8224.
uint32_t ScaleVolume(uint32_t volume, const int32_t (&layers)[kDsLayerCount]) {
  uint32_t left = volume & 0xFFFF;
  uint32_t right = volume >> 16;
  for (int32_t layer : layers) {
    left = left * static_cast<uint32_t>(layer) / 255;
    right = right * static_cast<uint32_t>(layer) / 255;
  }
  return right << 16 | left;
}

void ResetLayers(WaveOutState& w) {
  for (int i = 0; i < kDsLayerCount; ++i) {
    w.fadeState[i] = kDsNoFade;
    w.layer[i] = 255;
  }
}

// The caller holds the wave-out lock.
void CloseWaveOutHeld() {
  WaveOutState& w = WaveOut;
  if (w.device == nullptr) return;
  const std::unique_ptr<WaveOutDevice> device = std::move(w.device);
  device->Reset();
  for (int h = 0; h < kWaveOutHeaders; ++h) {
    if (w.headerBlocks[h].empty()) continue;
    device->Unprepare(h);
    w.headerBlocks[h] = {};
  }
  device->Close();
  // The loop needs savedCount, so the count is cleared only after the unscaled volumes are back.
  for (int i = 0; i < w.savedCount; ++i) device->SetVolume(w.savedDevice[i], w.savedVolume[i]);
  ResetLayers(w);
  w.savedCount = 0;
}

void PutLe32(platform::File& file, int64_t offset, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  // If the seek lands elsewhere nothing is written, so other bytes of the file are not
  // overwritten.
  if (file.Seek(offset, platform::SeekFrom::kBegin) == offset) file.Write(bytes, sizeof bytes);
}

}  // namespace

void InitWaveOut() {
  WaveOutLockHold hold;
  WaveOutState& w = WaveOut;
  w.device.reset();
  for (auto& block : w.headerBlocks) block = {};
  w.savedCount = 0;
  ResetLayers(w);
}

void ResetWaveIn() {
  WaveInState& r = WaveIn;
  r.device.reset();
  for (auto& block : r.headerBlocks) block = {};
  r.file.Close();
  r.recording = 0;
}

void CloseWaveOut() {
  WaveOutLockHold hold;
  CloseWaveOutHeld();
}

void WatchWaveOut() {
  WaveOutLockHold hold;
  WaveOutState& w = WaveOut;
  if (FaderClockSince(w.lastCheck) < kWaveOutWatchMs) return;
  w.lastCheck = FaderClock.load();
  if (w.device == nullptr) return;
  uint32_t bytes = 0;
  if (w.device->GetBytePosition(&bytes) == WaveResult::kFailed) return;
  const int32_t position = static_cast<int32_t>(bytes);
  // Position 0 counts as movement. With checks 200 ms apart, a stall first seen at 1000 is 200 ms
  // old at 1200 and closes the output at 1400.
  if (position != 0 && position == w.lastPosition) {
    if (w.stalled == 0) {
      w.stalled = 1;
      w.stallStart = FaderClock.load();
    } else if (FaderClockSince(w.stallStart) >= kWaveOutStallCloseMs) {
      CloseWaveOutHeld();
    }
    return;
  }
  w.stalled = 0;
  w.lastPosition = position;
}

// Takes no lock itself; StepWaveOutFades calls it with the lock held. Scaling starts from the
// saved volume each time, so rounding does not build up over repeated calls.
void ApplyWaveOutVolume(int apply) {
  WaveOutState& w = WaveOut;
  if (w.device == nullptr) return;
  for (int i = 0; i < w.savedCount; ++i) {
    w.device->SetVolume(w.savedDevice[i],
                        apply != 0 ? ScaleVolume(w.savedVolume[i], w.layer) : w.savedVolume[i]);
  }
}

void StepWaveOutFades() {
  WaveOutLockHold hold;
  WaveOutState& w = WaveOut;
  bool close = false;
  if (StepDsLayerFades(w.fadeState, w.layer, w.fade, &close)) ApplyWaveOutVolume(1);
  if (close) CloseWaveOutHeld();
}

void FlushWaveIn() {
  WaveInState& r = WaveIn;
  for (int n = 0; n < kWaveInHeaders; ++n) {
    const int h = r.oldest;
    const uint32_t count = r.bytesRecorded[h];
    if (count != 0) {
      r.total += count;
      if (r.file.IsOpen()) {
        const uint32_t size = std::min<uint32_t>(count, r.headerBlocks[h].size());
        r.file.Seek(0, platform::SeekFrom::kEnd);
        r.file.Write(r.headerBlocks[h].data(), size);
      }
      // Written once: a later flush must not put the same sound into the file again.
      r.bytesRecorded[h] = 0;
    }
    // After a full round of all headers, oldest is back at the value it started from.
    r.oldest = (r.oldest + 1) % kWaveInHeaders;
  }
  if (!r.file.IsOpen()) return;
  // The RIFF size leaves out the file's first 8 bytes: 1000 data bytes after a 46-byte header give
  // 1038.
  const uint64_t riff = r.total + 38;
  if (riff <= UINT32_MAX) {
    PutLe32(r.file, 4, static_cast<uint32_t>(riff));
    PutLe32(r.file, 42, static_cast<uint32_t>(r.total));
  }
}

void CloseWaveIn() {
  WaveInState& r = WaveIn;
  if (r.device == nullptr) return;
  const std::unique_ptr<WaveInDevice> device = std::move(r.device);
  device->Stop();
  // The flush must come before the blocks are released and the file is closed, or the last sound
  // would be lost.
  FlushWaveIn();
  device->Reset();
  for (int h = 0; h < kWaveInHeaders; ++h) {
    if (r.headerBlocks[h].empty()) continue;
    device->Unprepare(h);
    r.headerBlocks[h] = {};
  }
  device->Close();
  r.file.Close();
  r.recording = 0;
}

}  // namespace sf
