// The wave-out stream and the wave-in recording. Nothing in the program opens either device or
// queues data on it; what the rest of the system calls on them is here: the reset at start-up,
// the per-frame watch of the output, its volume layers and fades, and the flush and close of the
// recording. Every operation acts only while a device is open. The devices are the interfaces
// below, which tests fill with fakes. Lock order: FadeLock before WaveOutLock.
#pragma once

#include <cstdint>
#include <memory>
#include <semaphore>
#include <vector>

#include "audio/ds_channels.h"
#include "base/anim_value.h"
#include "platform/files.h"

namespace sf {

constexpr int kWaveOutHeaders = 4;
constexpr int kWaveInHeaders = 96;
constexpr int kWaveOutMaxSaved = 32;
constexpr int kWaveOutWatchMs = 200;
constexpr int kWaveOutStallCloseMs = 300;
// The recording file's header: the RIFF size at 4, the data size at 42, the data from 46 on.
constexpr int kWaveInFileHeaderBytes = 46;

// How a position reading went.
enum class WaveResult { kOk, kBusy, kFailed };

class WaveOutDevice {
 public:
  virtual ~WaveOutDevice() = default;
  virtual WaveResult GetBytePosition(uint32_t* bytes) = 0;
  virtual void Reset() = 0;
  virtual void Unprepare(int header) = 0;
  virtual void Close() = 0;
  // volume: left in the low 16 bits, right in the high 16 bits.
  virtual void SetVolume(int32_t deviceId, uint32_t volume) = 0;
};

class WaveInDevice {
 public:
  virtual ~WaveInDevice() = default;
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual void Unprepare(int header) = 0;
  virtual void Close() = 0;
};

struct WaveOutState {
  std::unique_ptr<WaveOutDevice> device;               // null when closed
  std::vector<uint8_t> headerBlocks[kWaveOutHeaders];  // empty: not prepared
  int32_t savedCount = 0;
  int32_t savedDevice[kWaveOutMaxSaved] = {};
  uint32_t savedVolume[kWaveOutMaxSaved] = {};
  int32_t layer[kDsLayerCount] = {255, 255, 255, 255, 255, 255, 255};
  int32_t fadeState[kDsLayerCount] = {};
  AnimValue fade[kDsLayerCount] = {};
  int32_t lastCheck = 0;
  int32_t lastPosition = 0;
  uint8_t stalled = 0;
  int32_t stallStart = 0;
};

struct WaveInState {
  std::unique_ptr<WaveInDevice> device;  // null when closed
  uint32_t bytesRecorded[kWaveInHeaders] = {};
  std::vector<uint8_t> headerBlocks[kWaveInHeaders];  // empty: not prepared
  int32_t oldest = 0;
  uint64_t total = 0;
  platform::File file;  // closed when none
  int32_t recording = 0;
};

extern WaveOutState WaveOut;
extern WaveInState WaveIn;
extern std::binary_semaphore WaveOutLock;

// Window creation: closed, layers 255.
void InitWaveOut();
// Window creation: the recording closed and without a file.
void ResetWaveIn();
void CloseWaveOut();
// Per frame: closes an output whose position has stood still for 300 ms.
void WatchWaveOut();
void ApplyWaveOutVolume(int apply);
// One fader step (the fader thread, under FadeLock).
void StepWaveOutFades();
// Appends what the headers hold, oldest first, and patches the file's two sizes.
void FlushWaveIn();
void CloseWaveIn();

}  // namespace sf
