/*
 * Plays sounds through a fixed set of channels, each pairing a PCM source with a ring buffer of
 * the device. A channel first gets a source, from a file or as a view of shared data, and is then
 * started, which works out the pass bounds, fills the ring and starts the buffer. After that the
 * stream pass follows the play cursor, refills what has been heard and frees finished channels,
 * while the fader step moves the volume layers. The channels are shared between these paths under
 * DsLock; freeing a channel, applying its volume and starting its fade take no lock themselves and
 * rely on the caller's.
 */
#include "audio/ds_channels.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "audio/dshow_channels.h"
#include "audio/sound_locks.h"
#include "base/maths.h"
#include "base/untouched_pages.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace sf {

DsChannel DsChannels[kDsChannelCount];
// Stream storage by channel number. A channel's source pointer leads here both for a file of its
// own and for a view of shared data.
PcmStream DsChannelStreams[kDsChannelCount];
int SoundOutputFormat = 128;
std::atomic<int> DsKeepPrimary{0};

namespace {

// Empty channels to compare with, their padding zero as the initial image's.
const DsChannel kEmptyChannel{};
const PcmStream kEmptyStream{};

struct QualityCode {
  int code;
  platform::AudioFormat format;
};
// The start value 128 has no row; it gets its format from the fallback in SoundQualityFormat.
constexpr QualityCode kQualityCodes[] = {
    {1, {11025, 8, 1}},        {2, {11025, 8, 2}},       {4, {11025, 16, 1}},
    {8, {11025, 16, 2}},       {16, {22050, 8, 1}},      {32, {22050, 8, 2}},
    {64, {22050, 16, 1}},      {256, {44100, 8, 1}},     {512, {44100, 8, 2}},
    {1024, {44100, 16, 1}},    {2048, {44100, 16, 2}},   {1000000, {48000, 16, 2}},
    {1000001, {48000, 16, 1}}, {1000002, {48000, 8, 2}}, {1000003, {48000, 8, 1}},
};

// idleSince has a meaning only while idle is set; together they time how long nothing has played,
// so that the stream pass can pause the device.
struct DeviceState {
  bool exists = false;
  bool idle = false;
  uint32_t idleSince = 0;
  SoundThreadMode mode = SoundThreadMode::kFollowBackend;
};
DeviceState device;

bool ValidChannel(int channel) { return channel >= 0 && channel < kDsChannelCount; }

// Between opening and starting, a channel has a source but no buffer; calls that test this treat
// it as not playing.
bool Playable(const DsChannel& ch) { return ch.buffer != 0 && ch.source != nullptr; }

// Positions and counts are in sample units, one sample of one side, so a 16-bit stereo frame is
// two units and four bytes. Any depth other than 8 counts as 16 bits.
int UnitBytes(const PcmStream& s) { return s.format.bitsPerSample == 8 ? 1 : 2; }

int Channels(const PcmStream& s) { return s.format.channels == 2 ? 2 : 1; }

platform::AudioFormat SourceFormat(const PcmStream& s) {
  return {static_cast<int>(s.format.sampleRate), UnitBytes(s) * 8, Channels(s)};
}

// Whole frames: an odd unit count in stereo swaps the sides, an odd byte count breaks 16 bits.
int32_t FrameFloor(int32_t units, int channels) { return units - units % channels; }

// The first channel without a buffer in the choice code's range; -1 when all are taken.
int ChooseChannel(int code) {
  int first = 0, last = 0;
  DsChoiceRange(code, &first, &last);
  for (int c = first; c <= last; ++c) {
    // A channel with a source but no buffer is taken as well: it has been opened and waits for its
    // start.
    if (DsChannels[c].buffer == 0 && DsChannels[c].source == nullptr) return c;
  }
  return -1;
}

// A choice code's free channel, or the fixed channel freed for its new source; -1 when none is
// free. The caller holds DsLock.
int TakeChannel(int channel) {
  if (channel < 0) return ChooseChannel(channel);
  // The stream storage belongs to the channel number, so the old sound has to let go of it before
  // a new source moves in.
  FreeDsChannel(channel);
  return channel;
}

// A block that crosses the end of the ring goes to the device in one call, and the offset wraps
// here: in a ring of 1000 bytes, 300 bytes written at 900 leave the offset at 200.
void RingWrite(DsChannel& ch, const uint8_t* bytes, int count) {
  if (count <= 0) return;
  platform::AudioBufferWrite(ch.buffer, ch.writeOffset, bytes, count);
  ch.writeOffset = (ch.writeOffset + count) % ch.ringBytes;
}

// Refills n bytes at the write offset: from the source while passes remain, else what is left
// of the last pass and silence after it.
void DsRefillChannel(DsChannel& ch, int n) {
  if (n <= 0) return;
  PcmStream& src = *ch.source;
  const int unit = UnitBytes(src);
  int fromSource = n;
  // With no passes to come, nothing past endPos may be read. For 16-bit data with endPos 1000 and
  // position 900, a refill of 512 bytes takes 200 from the source and 312 of silence. The 64-bit
  // product cannot overflow before the clamp.
  if (src.loopsLeft == 0) {
    const int64_t left = (static_cast<int64_t>(src.endPos) - src.position) * unit;
    fromSource = static_cast<int>(std::clamp<int64_t>(left, 0, n));
  }
  if (fromSource > 0) {
    // A resident sound already lies whole in the ring, so the read gets no target and nothing is
    // written; the offset just moves over data that is in place.
    if (src.resident != 0) {
      PcmStreamRead(src, fromSource, nullptr);
      ch.writeOffset = (ch.writeOffset + fromSource) % ch.ringBytes;
    } else {
      // Whatever the read does not fill then plays as silence instead of bytes left from an
      // earlier refill.
      FillPcmSilence(ch.scratch.data(), fromSource, src.format.bitsPerSample);
      PcmStreamRead(src, fromSource, ch.scratch.data());
      RingWrite(ch, ch.scratch.data(), fromSource);
    }
  }
  // Taken before the silence is written, so endOffset marks the border between data and silence.
  // The ended flag keeps later refills, which add more silence, from moving that mark.
  if (ch.ended == 0 && src.loopsLeft == 0 && src.position >= static_cast<uint32_t>(src.endPos)) {
    ch.endOffset = ch.writeOffset;
    ch.ended = 1;
  }
  RingWrite(ch, nullptr, n - fromSource);
}

void DsTrackPlayPosition(DsChannel& ch) {
  const PcmStream& src = *ch.source;
  const int cursor = platform::AudioBufferPosition(ch.buffer);
  if (cursor < 0) return;
  // The cursor wraps with the ring: from 900 to 100 in a ring of 1000 bytes it has moved 200.
  // Whole extra turns do not show in the two cursor values, so calls have to come more often than
  // once per turn.
  const int moved = cursor >= ch.lastPlayCursor ? cursor - ch.lastPlayCursor
                                                : ch.ringBytes - ch.lastPlayCursor + cursor;
  ch.lastPlayCursor = cursor;
  ch.playedSamples += moved / UnitBytes(src);
  // The first pass may begin before or after the loop start, so it has its own length. With a
  // first pass of 1000, a loop of 400 and 1900 units played, 900 remain after the first pass and
  // 100 after two loops, and passesBegun rises by 3. The tests for a positive length keep the
  // loops from spinning forever.
  while (ch.inLoop == 0 && src.firstPassSamples > 0 && ch.playedSamples >= src.firstPassSamples) {
    ch.playedSamples -= src.firstPassSamples;
    ch.inLoop = 1;
    ++ch.passesBegun;
  }
  while (ch.inLoop != 0 && src.loopSamples > 0 && ch.playedSamples >= src.loopSamples) {
    ch.playedSamples -= src.loopSamples;
    ++ch.passesBegun;
  }
  ch.playPosition = (ch.inLoop != 0 ? src.loopStartPos : src.startPos) + ch.playedSamples;
}

// Ended, and the ring from the write offset to where the data ended holds only silence.
bool DsCheckFinished(const DsChannel& ch) {
  if (ch.ended == 0) return false;
  // Refills overwrite just the part of the ring the cursor has passed, so once this stretch is
  // silent the sound's data have been heard.
  return platform::AudioBufferIsSilent(ch.buffer, ch.writeOffset, ch.endOffset);
}

void ReleaseSource(int channel) {
  DsChannel& ch = DsChannels[channel];
  PcmStream& own = DsChannelStreams[channel];
  // A view borrows its blocks, so it is overwritten instead of freed; freeing it would take the
  // data away from the owner.
  if (ch.sourceIsView) {
    own = PcmStream{};
  } else {
    PcmStreamFree(own);
  }
  ch.source = nullptr;
  ch.sourceIsView = false;
}

// The stream's description as a view of its data: the blocks stay with their owner.
void CopyStreamView(PcmStream& view, const PcmStream& from) {
  // The bounds, position and pass count are not copied, so several channels can play the same data
  // at different places.
  view = PcmStream{};
  view.kind = from.kind;
  view.inMemory = 1;
  view.dataBlock.data = from.dataBlock.data;
  view.data = from.data;
  view.loadedBytes = from.loadedBytes;
  view.dataBytes = from.dataBytes;
  view.sampleCount = from.sampleCount;
  view.dataOffset = from.dataOffset;
  view.format = from.format;
  view.tableBlock.data = from.tableBlock.data;
}

void StopDevice() { platform::AudioPause(true); }

void EnsureDevicePlaying() {
  // Clearing the flag also restarts the idle time, so the next stream pass does not pause the
  // device on account of an earlier silence.
  device.idle = false;
  if (platform::AudioIsPaused()) platform::AudioPause(false);
}

}  // namespace

platform::AudioFormat SoundQualityFormat(int code) {
  for (const QualityCode& q : kQualityCodes) {
    if (q.code == code) return q.format;
  }
  return {22050, 16, 2};
}

void SetSoundThreadMode(SoundThreadMode mode) { device.mode = mode; }

bool SoundThreadsRun() {
  switch (device.mode) {
    case SoundThreadMode::kThreads:
      return true;
    case SoundThreadMode::kPerFrame:
      return false;
    default:
      return platform::ActiveBackend() == platform::Backend::kSdl;
  }
}

bool DsDeviceExists() { return device.exists; }

void WakeSoundDevice() {
  if (!device.exists) return;
  std::lock_guard hold(DsLock);
  EnsureDevicePlaying();
}

void InitDirectSound() {
  {
    std::lock_guard hold(DsLock);
    for (int c = 0; c < kDsChannelCount; ++c) {
      // On a repeated start the old buffers have to be freed first; clearing the records alone
      // would lose their handles.
      if (device.exists) FreeDsChannel(c);
      // At the start the channels are still the initial image: its pages stay unwritten.
      ClearIfChanged(DsChannels[c], kEmptyChannel);
      ClearIfChanged(DsChannelStreams[c], kEmptyStream);
    }
  }
  device.exists = platform::AudioOpen(SoundQualityFormat(SoundOutputFormat));
  device.idle = false;
}

void ReleaseDirectSound() {
  {
    std::lock_guard hold(DsLock);
    // The buffers are freed while the device is still open.
    for (int c = 0; c < kDsChannelCount; ++c) FreeDsChannel(c);
  }
  platform::AudioClose();
  device.exists = false;
}

namespace {
constexpr int kSoundOutputFormats[] = {2, 8, 32, 128, 512, 2048, 1000002, 1000000};
// This is also the number of format 2048, so a format outside the list turns into that one on the
// way back: 64 gives 5, and 5 gives 2048.
constexpr int kUnknownFormatCode = 5;
}  // namespace

int SoundFormatOfCode(int code) {
  return code >= 0 && code < static_cast<int>(std::size(kSoundOutputFormats))
             ? kSoundOutputFormats[code]
             : -1;
}

int SoundFormatCode(int format) {
  for (int code = 0; code < static_cast<int>(std::size(kSoundOutputFormats)); ++code) {
    if (kSoundOutputFormats[code] == format) return code;
  }
  return kUnknownFormatCode;
}

void SetSoundOutputFormat(int code) {
  // The code is kept even without a device, so a later InitDirectSound opens with it. A code of 0
  // applies the present format again.
  if (code != 0) SoundOutputFormat = code;
  if (!device.exists) return;
  std::lock_guard hold(DsLock);
  platform::AudioSetFormat(SoundQualityFormat(SoundOutputFormat));
  // The device may be closed after the change, and the other calls have to see that.
  device.exists = platform::AudioIsOpen();
}

int OpenDsChannelFile(int channel, const char* fileName, uint32_t fileOffset, int readSize,
                      int kind, int length) {
  if (channel < -5 || channel >= kDsChannelCount) return -4;
  if (!device.exists) return -3;
  std::lock_guard hold(DsLock);
  channel = TakeChannel(channel);
  if (channel < 0) return -1;
  PcmStream& own = DsChannelStreams[channel];
  // A fixed channel has already been freed by now, so its old sound stops even when the open
  // fails. The source pointer stays null then, which leaves the channel free for the next choice.
  if (PcmStreamOpen(own, fileName, fileOffset, 0, kind, length, readSize) == 0) return -2;
  DsChannels[channel].source = &own;
  DsChannels[channel].sourceIsView = false;
  return channel;
}

int AttachDsChannelSource(int channel, const PcmStream& stream) {
  if (channel < -5 || channel >= kDsChannelCount || !device.exists || stream.inMemory == 0) {
    return -1;
  }
  std::lock_guard hold(DsLock);
  channel = TakeChannel(channel);
  if (channel < 0) return -1;
  // The data must outlive this view: the owner calls DetachDsChannelsReading before it frees them.
  CopyStreamView(DsChannelStreams[channel], stream);
  DsChannels[channel].source = &DsChannelStreams[channel];
  DsChannels[channel].sourceIsView = true;
  return channel;
}

void PlayDsChannel(int channel, int startByte, int loopStartByte, int endByte, int playCount,
                   int fadeInMs, int fadeFromVolume) {
  if (!ValidChannel(channel) || !device.exists) return;
  std::lock_guard hold(DsLock);
  DsChannel& ch = DsChannels[channel];
  if (ch.source == nullptr) return;
  PcmStream& src = *ch.source;
  if (src.dataBytes == 0) {
    ReleaseSource(channel);
    return;
  }
  EnsureDevicePlaying();
  // Restarting a channel that already plays drops its buffer but keeps its source.
  if (ch.buffer != 0) platform::AudioBufferFree(ch.buffer);
  ch.buffer = 0;
  ch.streaming = 0;
  ch.ended = 0;
  ch.lastPassOnce = false;

  const int unit = UnitBytes(src);
  const int channels = Channels(src);
  // Bytes become sample units on a frame border: in 16-bit stereo, byte 1003 is unit 501, rounded
  // down to 500. Negative values pass through unchanged as marks for the defaults chosen below.
  const int32_t start = startByte < 0 ? startByte : FrameFloor(startByte / unit, channels);
  const int32_t loopStart =
      loopStartByte < 0 ? loopStartByte : FrameFloor(loopStartByte / unit, channels);
  const int32_t end = endByte <= 0 ? endByte : FrameFloor(endByte / unit, channels);
  const int32_t count = FrameFloor(src.sampleCount, channels);
  // The end is settled first because the other two are checked against it, and the loop start
  // comes last because it falls back to the start. With 1000 units, an end of 2000, a start of 200
  // and a loop start of -1, the sound plays 200 to 1000 and loops from 200.
  src.endPos = end <= 0 || end > count ? count : end;
  src.startPos = start < 0 || start > src.endPos ? 0 : start;
  src.loopStartPos = loopStart < 0 || loopStart > src.endPos ? src.startPos : loopStart;
  // A loop of no length would never end: the sound plays once.
  if (src.loopStartPos == src.endPos) playCount = 1;
  ch.playPosition = src.startPos;
  ch.inLoop = 0;
  ch.lastPlayCursor = 0;
  ch.playedSamples = 0;
  ch.passes = playCount > 0 ? playCount : 0;
  // The first pass counts as begun from the start, so a sound of three passes is in its last one
  // when this reaches 3.
  ch.passesBegun = 1;
  src.firstPassSamples = src.endPos - src.startPos;
  src.loopSamples = src.endPos - src.loopStartPos;
  src.firstPassBytes = src.firstPassSamples * unit;
  src.loopBytes = src.loopSamples * unit;
  if (src.firstPassSamples <= 0) {
    ReleaseSource(channel);
    return;
  }

  const int rate = static_cast<int>(src.format.sampleRate);
  // The factor grows with the rate so that the cap stays at several seconds of sound: 44,100 Hz
  // 16-bit stereo gets 786,432 bytes, about 4.5 seconds. A shorter sound gets a ring of its longer
  // pass instead, and a longer one is streamed through the capped ring.
  const int factor = rate <= 11025 ? 1 : rate <= 22050 ? 2 : rate <= 48000 ? 4 : 8;
  const int cap = channels * unit * factor * 49152;
  const int ringBytes = std::min(std::max(src.firstPassBytes, src.loopBytes), cap);
  if (ringBytes <= 0) {
    ReleaseSource(channel);
    return;
  }
  ch.buffer = platform::AudioBufferCreate(SourceFormat(src), ringBytes);
  try {
    // No refill asks for more than the ring holds, so this size is enough for the first fill and
    // for the later ones.
    ch.scratch.assign(static_cast<size_t>(ringBytes), 0);
  } catch (const std::exception&) {
    ch.scratch = {};
    FreeDsChannel(channel);
    return;
  }
  if (ch.buffer == 0) {
    FreeDsChannel(channel);
    return;
  }
  ch.ringBytes = ringBytes;
  ch.writeOffset = 0;
  src.position = static_cast<uint32_t>(src.startPos);
  // The first fill runs as if this pass were the only one: not resident, so data are really
  // written, and with no loops left, so reading stops at endPos. The true values are set after it.
  src.loopsLeft = 0;
  src.resident = 0;
  DsRefillChannel(ch, std::min(src.firstPassBytes, cap));
  ch.writeOffset = src.firstPassBytes < ringBytes ? src.firstPassBytes : 0;
  // The fill may have set this, as it saw no passes to come; the stream pass has to decide again
  // with the true count.
  ch.ended = 0;
  // Counts the passes after the first: 3 gives 2, 1 gives 0, and 0 or less gives -1 for endless.
  src.loopsLeft = playCount > 0 ? playCount - 1 : -1;
  // When the fill reached the end and the loop covers the same stretch as the first pass, the ring
  // is exactly one pass long, so the device can repeat it without new data.
  if (src.startPos == src.loopStartPos && src.position == static_cast<uint32_t>(src.endPos)) {
    src.resident = 1;
  }
  ch.fadeState[kLayerFade] = kDsNoFade;
  // Set before the buffer plays, so the sound does not begin at full volume ahead of its fade-in.
  if (fadeFromVolume >= 0) ch.layer[kLayerFade] = std::min(fadeFromVolume, 255);
  ApplyDsChannelVolume(channel);
  // A resident sound of one pass stops by itself at the end of the ring, and the stream pass frees
  // it when it finds it stopped. Any other sound needs the buffer to loop, since the ring is
  // reused or repeated.
  const bool once = src.loopsLeft == 0 && src.resident != 0;
  platform::AudioBufferPlay(ch.buffer, !once);
  ch.lastPassOnce = once;
  ch.streaming = 1;
  // Also runs without a start volume when the layer was set below 255 between opening and
  // starting.
  if (ch.layer[kLayerFade] != 255) StartDsChannelFade(channel, kLayerFade, -1, 255, fadeInMs);
}

void StopDsChannel(int channel, int fadeMs) {
  if (!ValidChannel(channel) || !device.exists) return;
  std::lock_guard hold(DsLock);
  DsChannel& ch = DsChannels[channel];
  // A channel that was opened but not started has nothing to fade, so it is freed at once.
  if (fadeMs == 0 || !Playable(ch)) {
    FreeDsChannel(channel);
    return;
  }
  // Starting the fade again on each repeated request would keep putting off its end.
  if (ch.fadeState[kLayerFade] == kDsFadingToStop) return;
  StartDsChannelFade(channel, kLayerFade, -1, 0, fadeMs);
  // Set after the call, which itself leaves the state at kDsFading.
  ch.fadeState[kLayerFade] = kDsFadingToStop;
}

void StopAutoPcmChannels(int fadeMs) {
  for (int c = kDsAutoPcmChannel; c < kDsAutoPcmChannel + 8; ++c) {
    StopDsChannel(c, SaturatingAbs(fadeMs));
  }
}

void FreeDsChannel(int channel) {
  if (!ValidChannel(channel)) return;
  DsChannel& ch = DsChannels[channel];
  if (ch.buffer != 0) platform::AudioBufferFree(ch.buffer);
  ch.buffer = 0;
  // A view must be dropped before the stream is freed below, or that free would reach the owner's
  // blocks.
  if (ch.source != nullptr || ch.sourceIsView) ReleaseSource(channel);
  PcmStreamFree(DsChannelStreams[channel]);
  ch.streaming = 0;
  ch.ended = 0;
  ch.lastPassOnce = false;
  // The layers return to full volume here. Opening a fixed channel passes through this too, so its
  // layers have to be set after opening, not before.
  for (int i = 0; i < kDsLayerCount; ++i) {
    ch.fadeState[i] = kDsNoFade;
    ch.layer[i] = 255;
  }
}

void FreeDsChannelLocked(int channel) {
  std::lock_guard hold(DsLock);
  FreeDsChannel(channel);
}

void DetachDsChannelsReading(const PcmStream& owner) {
  // Without data there is nothing to read, and a null pointer must not count as a match between
  // streams.
  if (owner.dataBlock.data == nullptr) return;
  std::lock_guard hold(DsLock);
  for (int c = 0; c < kDsChannelCount; ++c) {
    const DsChannel& ch = DsChannels[c];
    // A view keeps no link to its owner, so the shared data pointer identifies it.
    if (ch.sourceIsView && ch.source != nullptr &&
        ch.source->dataBlock.data == owner.dataBlock.data) {
      FreeDsChannel(c);
    }
  }
}

int ReopenDsChannelSource(int channel, const char* fileName, int kind) {
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  DsChannel& ch = DsChannels[channel];
  if (!Playable(ch) || ch.sourceIsView) return 0;
  PcmStream& src = *ch.source;
  const int32_t oldCount = src.sampleCount;
  const bool inMemory = src.inMemory != 0;
  // The play state carries over to the new file.
  const PcmStream kept = [&] {
    PcmStream state;
    state.startPos = src.startPos;
    state.loopStartPos = src.loopStartPos;
    state.endPos = src.endPos;
    state.firstPassSamples = src.firstPassSamples;
    state.firstPassBytes = src.firstPassBytes;
    state.loopSamples = src.loopSamples;
    state.loopBytes = src.loopBytes;
    state.resident = src.resident;
    state.loopsLeft = src.loopsLeft;
    state.position = src.position;
    return state;
  }();
  // Opening replaces the stream's fields, hence the saved state. The sample count has to match
  // because the bounds, pass lengths and ring size were worked out from the old file.
  if (PcmStreamOpen(src, fileName, 0, inMemory ? 1 : 0, kind, -1, -1) == 0 ||
      src.sampleCount != oldCount) {
    FreeDsChannel(channel);
    return 0;
  }
  src.startPos = kept.startPos;
  src.loopStartPos = kept.loopStartPos;
  src.endPos = kept.endPos;
  src.firstPassSamples = kept.firstPassSamples;
  src.firstPassBytes = kept.firstPassBytes;
  src.loopSamples = kept.loopSamples;
  src.loopBytes = kept.loopBytes;
  src.resident = kept.resident;
  src.loopsLeft = kept.loopsLeft;
  src.position = kept.position;
  // Makes the next read go to the restored position in the new file. A streamed sound first plays
  // out what the ring holds of the old one.
  src.seekPending = 1;
  if (src.resident != 0) {
    // The ring holds the whole sound from its start: rewrite it from the new file so the change
    // is heard, then carry on skipping as before.
    const uint32_t position = src.position;
    const int32_t loopsLeft = src.loopsLeft;
    // Turned off for this one read, so that it delivers real data of a single pass from the start;
    // the saved values return after the write.
    src.resident = 0;
    src.loopsLeft = 0;
    src.position = static_cast<uint32_t>(src.startPos);
    src.seekPending = 1;
    const int bytes = std::min(src.firstPassBytes, ch.ringBytes);
    FillPcmSilence(ch.scratch.data(), bytes, src.format.bitsPerSample);
    PcmStreamRead(src, bytes, ch.scratch.data());
    // Written straight to offset 0 and not through RingWrite, so the write offset stays in step
    // with the play cursor.
    platform::AudioBufferWrite(ch.buffer, 0, ch.scratch.data(), bytes);
    src.resident = 1;
    src.loopsLeft = loopsLeft;
    src.position = position;
  }
  return 1;
}

int IsDsChannelActive(int channel) {
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  return Playable(DsChannels[channel]) ? 1 : 0;
}

void SetDsChannelLoopsLeft(int channel, int count) {
  if (!ValidChannel(channel) || !device.exists) return;
  std::lock_guard hold(DsLock);
  DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return;
  PcmStream& src = *ch.source;
  src.loopsLeft = count < 0 ? -1 : count;
  if (src.resident == 0) return;
  // A sound held whole in the ring loops in the device: its passes are counted from the cursor.
  const bool once = count == 0;
  // This total includes the passes already begun: with 2 begun and 3 still to come it becomes 5.
  // An endless sound is stored as 0.
  ch.passes = count < 0 ? 0 : ch.passesBegun + count;
  platform::AudioBufferSetLooping(ch.buffer, !once);
  // Cleared when passes remain, so the stream pass can still switch looping off once the last one
  // begins.
  ch.lastPassOnce = once;
}

int IsDsChannelFading(int channel) {
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  const DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return 0;
  for (int32_t state : ch.fadeState) {
    if (state != kDsNoFade) return 1;
  }
  return 0;
}

int GetDsChannelPosBytes(int channel) {
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  const DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return 0;
  return ch.playPosition * UnitBytes(*ch.source);
}

int GetDsChannelPosMs(int channel) {
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  const DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return 0;
  const int64_t u = static_cast<int64_t>(Channels(*ch.source)) * ch.source->format.sampleRate;
  if (u <= 0) return 0;
  // u is sample units per second. Whole seconds and the rest are converted apart, which keeps the
  // milliseconds: in 44,100 Hz stereo, position 132300 is one second plus 44100 units, giving
  // 1500.
  return static_cast<int>((ch.playPosition / u) * 1000 + (ch.playPosition % u) * 1000 / u);
}

int GetDsChannelRate(int channel, int* rate) {
  *rate = 22050;
  if (!ValidChannel(channel) || !device.exists) return 0;
  std::lock_guard hold(DsLock);
  const DsChannel& ch = DsChannels[channel];
  // A source is enough here, so the rate is known between opening and starting a channel.
  if (ch.source == nullptr) return 0;
  *rate = static_cast<int>(ch.source->format.sampleRate);
  return 1;
}

bool GetDsChannelFormat(int channel, DsChannelFormat* format) {
  if (!ValidChannel(channel) || !device.exists) return false;
  std::lock_guard hold(DsLock);
  const DsChannel& ch = DsChannels[channel];
  if (ch.source == nullptr) return false;
  *format = {Channels(*ch.source), UnitBytes(*ch.source) * 8,
             static_cast<int>(ch.source->format.sampleRate)};
  return true;
}

void SetDsChannelLayer(int channel, int layer, int value, int apply) {
  if (!ValidChannel(channel) || layer < 0 || layer >= kDsLayerCount || !device.exists) return;
  std::lock_guard hold(DsLock);
  DsChannels[channel].layer[layer] = std::clamp(value, 0, 255);
  // Without apply the value is just stored and takes effect the next time the volume is worked
  // out, at the latest when the channel starts.
  if (apply != 0) ApplyDsChannelVolume(channel);
}

int DsVolumeOfLayers(const int32_t (&layers)[kDsLayerCount]) {
  // Each layer scales what the earlier ones left, with the fraction dropped: one layer at 128 and
  // the rest at 255 gives 1505, so the result is -1495. All layers at 255 give 0.
  int v = 3000;
  for (int32_t layer : layers) v = v * layer / 255;
  int c = 3000 - v;
  // Beyond 2500 the curve turns steep, meeting the straight part at 2500 without a jump. Any layer
  // at 0 gives c 3000, which becomes 11000 and is cut to 10000.
  if (c > 2500) c = std::min(17 * c - 40000, 10000);
  return -c;
}

void ApplyDsChannelVolume(int channel) {
  if (!ValidChannel(channel)) return;
  DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return;
  ch.attenuation = DsVolumeOfLayers(ch.layer);
  platform::AudioBufferSetVolume(ch.buffer, ch.attenuation);
}

void StartDsChannelFade(int channel, int layer, int fromVolume, int toVolume, int durationMs) {
  if (!ValidChannel(channel) || layer < 0 || layer >= kDsLayerCount) return;
  DsChannel& ch = DsChannels[channel];
  if (!Playable(ch)) return;
  StartDsLayerFade(ch.fadeState[layer], ch.layer[layer], ch.fade[layer], fromVolume, toVolume,
                   durationMs);
}

void StartDsLayerFade(int32_t& fadeState, int32_t& layer, AnimValue& fade, int fromVolume,
                      int toVolume, int durationMs) {
  if (fromVolume >= 0) layer = std::min(fromVolume, 255);
  // The fade starts from the layer's present value, so one that replaces a running fade goes on
  // without a jump.
  AnimValueSet(fade, layer, std::clamp(toVolume, 0, 255), kAnimOnFaderClock,
               SaturatingAbs(durationMs), 0, kAnimLinear);
  fadeState = kDsFading;
}

bool StepDsLayerFades(int32_t (&fadeState)[kDsLayerCount], int32_t (&layer)[kDsLayerCount],
                      AnimValue (&fades)[kDsLayerCount], bool* stopAfter) {
  bool fading = false;
  *stopAfter = false;
  for (int i = 0; i < kDsLayerCount; ++i) {
    if (fadeState[i] == kDsNoFade) continue;
    // Stays true in the step where the last fade ends, so the caller still applies the final
    // volume.
    fading = true;
    AnimValue& fade = fades[i];
    if (AnimTypeOf(fade) != kAnimStopped) AnimValueStep(fade);
    // The end is recognised by value, so a fade whose start equals its end finishes in its first
    // step.
    if (fade.current == fade.end) {
      layer[i] = fade.end;
      fadeState[i] = kDsNoFade;
      // Holds for any fade of this layer that ends at 0, not just one begun by StopDsChannel.
      if (i == kLayerFade && fade.end == 0) *stopAfter = true;
    } else {
      layer[i] = fade.current;
    }
  }
  return fading;
}

void StartDsChannelFadeLocked(int channel, int layer, int fromVolume, int toVolume,
                              int durationMs) {
  // FadeLock comes before DsLock, the same order as in the fader step; the reverse order could
  // deadlock the two threads.
  std::lock_guard fading(FadeLock);
  std::lock_guard hold(DsLock);
  StartDsChannelFade(channel, layer, fromVolume, toVolume, durationMs);
}

void StepDsFades() {
  if (!device.exists) return;
  std::lock_guard hold(DsLock);
  for (int c = 0; c < kDsChannelCount; ++c) {
    DsChannel& ch = DsChannels[c];
    if (!Playable(ch)) continue;
    bool stop = false;
    if (StepDsLayerFades(ch.fadeState, ch.layer, ch.fade, &stop)) ApplyDsChannelVolume(c);
    if (stop) FreeDsChannel(c);
  }
}

void DsChoiceRange(int code, int* first, int* last) {
  *first = 32;
  *last = 63;
  switch (code) {
    case -2:
      *last = 39;
      break;
    case -3:
      *first = 40;
      *last = 47;
      break;
    case -4:
      *first = 48;
      *last = 55;
      break;
    // The last channel stays 63, so this range includes the movie's channel.
    case -5:
      *first = 56;
      break;
    default:
      break;
  }
}

bool DsStreamPass() {
  if (!device.exists) return false;
  std::lock_guard hold(DsLock);
  bool active = false;
  for (int c = 0; c < kDsChannelCount; ++c) {
    DsChannel& ch = DsChannels[c];
    if (!Playable(ch) || ch.streaming == 0) continue;
    // One-shot buffers stop by themselves at their end, and this is where their channels are
    // freed.
    if (!platform::AudioBufferIsPlaying(ch.buffer)) {
      FreeDsChannel(c);
      continue;
    }
    DsTrackPlayPosition(ch);
    const int cursor = platform::AudioBufferPosition(ch.buffer);
    int space = 0;
    // The space runs from the write offset forward to the cursor: in a ring of 1000 bytes, offset
    // 900 and cursor 100 leave 200. Equal values count as a full ring, with nothing to write.
    if (ch.writeOffset < cursor) {
      space = cursor - ch.writeOffset;
    } else if (ch.writeOffset > cursor) {
      space = ch.ringBytes - ch.writeOffset + cursor;
    }
    PcmStream& src = *ch.source;
    // A streamed sound waits until an eighth of the ring is free, which avoids many tiny reads. A
    // resident one moves on at once, as it needs no data written.
    if (src.resident != 0 || space >= ch.ringBytes / 8) DsRefillChannel(ch, space);
    // A sound held whole in the ring plays its last pass once, so it ends after exactly its
    // passes (the ring is the whole sound, so its end is the pass's end).
    if (src.resident != 0 && ch.passes > 1 && ch.passesBegun >= ch.passes && !ch.lastPassOnce) {
      platform::AudioBufferSetLooping(ch.buffer, false);
      ch.lastPassOnce = true;
    }
    if (DsCheckFinished(ch)) {
      FreeDsChannel(c);
    } else {
      active = true;
    }
  }
  // The media channels play through the same device.
  if (active || DshowActiveFlag.load() != 0) {
    device.idle = false;
  } else {
    const uint32_t now = platform::TimeGetTime();
    if (!device.idle) {
      device.idle = true;
      device.idleSince = now;
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 it is 512
    // ms.
    if (now - device.idleSince >= 1000 && DsKeepPrimary == 0) StopDevice();
  }
  return active;
}

}  // namespace sf
