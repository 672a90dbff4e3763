/*
 * Shortens a voice by copying segments of the source and leaving out a stretch between them. Each
 * round of ChangeVoiceSpeed aligns the source position to the waveform already written, picks a
 * cut length, copies, levels the jump at the seam and cross-fades it with a history buffer. The
 * order matters: the fade needs the levelling step, and must use the continuation saved in the
 * round before, ahead of its replacement. Seam work changes only the output and the history, so
 * the source stays intact for later rounds. The block and stream versions swap in the new buffer.
 */
#include "audio/voice_speed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sf {
namespace {

constexpr int kClassLookBack = 10;
constexpr int kClassScore = 3;
constexpr int kGoodEnough = 100;  // a match this close ends the search
constexpr int kQuietLookBack = 10;
constexpr int kFadeSamples = 100;
constexpr int kSeamLimit = 32760;

int16_t ClampSeam(double value) {
  return static_cast<int16_t>(std::clamp(value, double{-kSeamLimit}, double{kSeamLimit}));
}

// The nearest same-signed sample of smallest magnitude within window samples from position by
// direction, stopping at a sample of the other sign or a zero; best starts at the seam's own
// magnitude, so only a smaller one counts. Returns the distance (0 for none).
int QuietestSameSign(const int16_t* source, int count, int position, int direction, int window,
                     int sign, int& best) {
  int distance = 0;
  for (int i = 0; i < window; ++i) {
    const int at = position + direction * i;
    if (at < 0 || at >= count) break;
    const int value = source[at];
    if (value == 0 || (value > 0) != (sign > 0)) break;
    if (std::abs(value) < best) {
      best = std::abs(value);
      distance = i + 1;
    }
  }
  return distance;
}

}  // namespace

// Class 1 means the waveform comes down to the sample, -1 that it climbs to it: 40, 30, 20 before
// a 10 score +3 and give 1. Equal samples score nothing, and an index below 3 gives 0.
int ClassifyExtremum(const int16_t* samples, int index) {
  const int x = samples[index];
  int score = 0;
  for (int i = 1; i <= kClassLookBack && index - i >= 0; ++i) {
    const int before = samples[index - i];
    score += before > x ? 1 : before < x ? -1 : 0;
    if (score >= kClassScore) return 1;
    if (score <= -kClassScore) return -1;
  }
  return 0;
}

int FindMatchingSample(const int16_t* samples, int count, int position, int direction, int steps,
                       int target, int slopeClass) {
  int best = -1;
  int bestDifference = 0;
  bool bestPreferred = false;
  for (int s = 0; s < steps; ++s) {
    const int at = position + direction * s;
    if (at < 0 || at >= count) break;
    const int x = samples[at];
    if (slopeClass != 0 && ClassifyExtremum(samples, at) != slopeClass) continue;
    const int difference = std::abs(target - x);
    // A rising class prefers samples at or below the target, a falling one at or above.
    const bool preferred = slopeClass > 0 ? x <= target : slopeClass < 0 ? x >= target : true;
    // The preferred side outranks closeness: for class 1 and target 500, a sample of 300 replaces
    // one of 650 although it is farther off. Ties keep the sample nearest to position.
    const bool better = best < 0 || (preferred && !bestPreferred) ||
                        (preferred == bestPreferred && difference < bestDifference);
    if (better) {
      best = s;
      bestDifference = difference;
      bestPreferred = preferred;
    }
    if (best >= 0 && bestDifference <= kGoodEnough) break;
  }
  return best;
}

int AlignSourcePosition(const int16_t* source, int sourceCount, int sourcePos,
                        const int16_t* output, int outputPos, int window) {
  if (window <= 0) return sourcePos;
  int target = 0;
  int slopeClass = 0;
  if (outputPos > 0) {
    target = output[outputPos - 1];
    slopeClass = ClassifyExtremum(output, outputPos - 1);
  }
  // A sample of the same slope first, then the nearest value of any slope.
  for (const int cls : {slopeClass, 0}) {
    // A backward hit is taken without comparing the forward side. With any slope allowed, the
    // sample at sourcePos itself qualifies, so that pass ends here whenever sourcePos lies inside
    // the source.
    const int back = FindMatchingSample(source, sourceCount, sourcePos, -1, window, target, cls);
    if (back >= 0) return sourcePos - back;
    const int forward = FindMatchingSample(source, sourceCount, sourcePos, 1, window, target, cls);
    if (forward >= 0) return sourcePos + forward;
    if (cls == 0) break;
  }
  return sourcePos;
}

// Picks the end in two stages: the quietest among the segment's last samples, then, within a
// quarter of the length to either side, a still quieter one of the same sign. A rest no longer
// than segment is taken whole.
int FindCutLength(const int16_t* source, int sourceCount, int position, int segment) {
  const int left = sourceCount - position;
  if (left <= segment) return std::max(left, 0);
  // End at the quietest of the segment's last samples (the latest on ties).
  int end = position + segment - 1;
  for (int i = 1; i <= kQuietLookBack && position + segment - 1 - i >= position; ++i) {
    const int at = position + segment - 1 - i;
    if (std::abs(source[at]) < std::abs(source[end])) end = at;
  }
  int length = end - position + 1;
  const int s = source[end];
  if (s == 0) return length;
  const int window = length * 2 / 8;
  int forwardBest = std::abs(s);
  const int forward = QuietestSameSign(source, sourceCount, end + 1, 1, window, s, forwardBest);
  int backwardBest = std::abs(s);
  const int backward = QuietestSameSign(source, sourceCount, end - 1, -1, window, s, backwardBest);
  // Backward wins only when strictly quieter. From a cut at 50, a 20 three samples ahead beats a
  // 30 two samples back and the length grows by 3, so the result can exceed segment.
  if (backward > 0 && backwardBest < forwardBest) {
    length -= backward;
  } else {
    length += forward;
  }
  return std::clamp(length, 1, left);
}

// Splits the jump between both sides, each share fading linearly over its own segment. For 100
// followed by 160 the step is 30 and both become 130; a jump of -5 floors to -3, turning 10, 5
// into 7, 8. outputPos must be at least 1.
int SmoothJoinStep(int16_t* output, int outputPos, int previousLength, int length) {
  const int difference = output[outputPos] - output[outputPos - 1];
  const int step = static_cast<int>(std::floor(difference / 2.0));
  for (int k = previousLength, at = outputPos - 1; k > 0 && at >= 0; --k, --at) {
    const int correction = static_cast<int>(static_cast<double>(step) / previousLength * k);
    if (correction == 0) break;
    output[at] = ClampSeam(output[at] + correction);
  }
  for (int k = length, at = outputPos; k > 0; --k, ++at) {
    const int correction = static_cast<int>(static_cast<double>(step) / length * k);
    if (correction == 0) break;
    output[at] = ClampSeam(output[at] - correction);
  }
  return step;
}

void BlendSeam(int16_t* output, int outputPos, int written, int16_t* history, int pre, int preCount,
               int postCount, int step) {
  const int b = std::min(preCount, outputPos);
  const int n = std::min(postCount, written - outputPos);
  if (step != 0) {
    // The lead-in gets the shift of the new segment and the continuation that of the previous one,
    // so each still joins its own segment.
    for (int i = pre - preCount; i < pre; ++i) history[i] = ClampSeam(history[i] - step);
    for (int i = pre; i < pre + postCount; ++i) history[i] = ClampSeam(history[i] + step);
  }
  // The previous segment's continuation goes into the output, the new segment's start into the
  // history, which then runs on from the new segment's lead-in without a gap.
  for (int i = 0; i < n; ++i) std::swap(output[outputPos + i], history[pre + i]);
  const int total = b + n;
  if (total < 2) return;
  const double span = total - 1;
  int16_t* region = output + outputPos - b;
  const int16_t* incoming = history + pre - b;
  for (int i = 0; i < total; ++i) {
    // Weights run from all outgoing at i = 0 to all incoming at the last i. With 200 samples on
    // each side span is 399, and i = 100 mixes 100/399 incoming with 299/399 outgoing.
    region[i] = ClampSeam(std::trunc(incoming[i] / span * i + region[i] / span * (span - i)));
  }
}

// source and destination must not overlap, since the source is still read while output is written.
int ChangeVoiceSpeed(int speed, int bytes, int sampleRate, uint8_t* destination,
                     const uint8_t* source, int channels, int bits) {
  if (bytes <= 0) return bytes;
  if (channels != 1 || bits != 16 || sampleRate <= 0 || bytes < sampleRate / 10 * 2) {
    std::memcpy(destination, source, static_cast<size_t>(bytes));
    return bytes;
  }
  speed = std::clamp(speed, 100, 400);
  // At 22050 Hz a segment is 275 samples and the fade takes up to 200 on either side. Speed 200
  // skips another 275 after each segment, leaving about half the voice.
  const int segment = sampleRate / 80;
  const int skip = segment * (speed - 100) / 100;
  const int pre = sampleRate / 110;
  const int post = pre;
  const int count = bytes / 2;
  const int16_t* src = reinterpret_cast<const int16_t*>(source);
  int16_t* out = reinterpret_cast<int16_t*>(destination);
  MemBlock historyBlock;
  // Without this block history is null, and seams are levelled but not cross-faded.
  if (pre + post > 0) MemAlloc(historyBlock, (pre + post) * 2, "KRCgousei");
  int16_t* history = historyBlock.As<int16_t>();

  int outPos = 0;
  int srcPos = 0;
  int previousLength = 0;
  int previousPost = 0;
  bool first = true;
  while (srcPos < count && outPos < count) {
    if (!first) srcPos = AlignSourcePosition(src, count, srcPos, out, outPos, segment / 4);
    if (srcPos >= count) break;
    // The output has the source's size; alignment can move back further than the skip moves on.
    const int length = std::min(FindCutLength(src, count, srcPos, segment), count - outPos);
    const int preCount = history != nullptr ? std::min(pre, srcPos) : 0;
    // The lead-in is packed against pre, so a short one still ends right where the new segment
    // begins.
    if (preCount > 0) std::memcpy(history + pre - preCount, src + srcPos - preCount, preCount * 2);
    std::memcpy(out + outPos, src + srcPos, static_cast<size_t>(length) * 2);
    const int step = first ? 0 : SmoothJoinStep(out, outPos, previousLength, length);
    if (history != nullptr && (preCount > 0 || previousPost > 0)) {
      BlendSeam(out, outPos, outPos + length, history, pre, preCount, previousPost, step);
    }
    const int after = srcPos + length;
    previousPost = history != nullptr ? std::clamp(count - after, 0, post) : 0;
    // Kept for the next seam: the source samples that would have followed this segment without the
    // cut.
    if (previousPost > 0) std::memcpy(history + pre, src + after, previousPost * 2);
    outPos += length;
    previousLength = length;
    srcPos = after + skip;
    first = false;
  }
  if (historyBlock.handle != 0) MemFree(historyBlock);
  // The factor falls from 100/100 to 1/100, so the voice does not break off at full level.
  for (int i = std::max(outPos - kFadeSamples, 0); i < outPos; ++i) {
    out[i] = static_cast<int16_t>(out[i] * (outPos - i) / kFadeSamples);
  }
  return outPos * 2;
}

// The old block is freed even when the data was merely copied, so pointers into it end here. If
// the new block cannot be allocated, the old one stays and bytes is returned.
int ChangeVoiceSpeedBlock(MemBlock& block, int bytes, int sampleRate, int channels, int bits,
                          int speed) {
  if (block.handle == 0 || bytes <= 0) return bytes;
  MemBlock output;
  MemAlloc(output, bytes, "RateChage");
  if (output.handle == 0) return bytes;
  const int produced = ChangeVoiceSpeed(speed, bytes, sampleRate, output.As<uint8_t>(),
                                        block.As<const uint8_t>(), channels, bits);
  if (produced > 0) MemRealloc(output, produced);
  MemFree(block);
  block = output;
  return produced;
}

// A failed allocation also returns 0 and leaves the stream as it was.
int ChangeVoiceSpeedStream(PcmStream& stream, int speed) {
  if (stream.inMemory == 0 || stream.data == nullptr || stream.dataBytes == 0) return 0;
  const int bytes = static_cast<int>(stream.dataBytes);
  MemBlock output;
  MemAlloc(output, bytes, "RateChage");
  if (output.handle == 0) return 0;
  const int produced = ChangeVoiceSpeed(speed, bytes, static_cast<int>(stream.format.sampleRate),
                                        output.As<uint8_t>(), stream.data, stream.format.channels,
                                        stream.format.bitsPerSample);
  if (produced > 0) MemRealloc(output, produced);
  MemFree(stream.dataBlock);
  stream.dataBlock = output;
  stream.data = output.As<uint8_t>();
  stream.loadedBytes = produced;
  stream.dataBytes = static_cast<uint32_t>(produced);
  stream.format.dataBytes = stream.dataBytes;
  // Counts single samples, not frames: 4410 bytes of 16-bit data give 2205 for any number of
  // channels.
  stream.sampleCount = produced / (stream.format.bitsPerSample == 8 ? 1 : 2);
  stream.format.sampleCount = static_cast<uint32_t>(stream.sampleCount);
  return produced;
}

}  // namespace sf
