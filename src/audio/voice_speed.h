// Voices spoken faster without a change of pitch: 16-bit mono PCM is cut into segments of 1/80 s,
// a stretch proportional to the speed-up is skipped after each, every new segment starts where it
// continues the waveform and ends at a quiet sample, and each seam is smoothed and cross-faded
// over about 1/110 s on either side.
#pragma once

#include <cstdint>

#include "audio/pcm_stream.h"
#include "base/memory.h"

namespace sf {

// Writes the sped-up source into destination, which holds bytes bytes (the source's size), and
// returns the bytes produced (never more than bytes). speed is clamped to 100..400. Anything but
// 16-bit mono of at least a tenth of a second is copied unchanged. bytes <= 0 returns bytes.
int ChangeVoiceSpeed(int speed, int bytes, int sampleRate, uint8_t* destination,
                     const uint8_t* source, int channels, int bits);

// The same on a block, which is replaced by a new block (tag "RateChage") of the new size.
// Returns the new size.
int ChangeVoiceSpeedBlock(MemBlock& block, int bytes, int sampleRate, int channels, int bits,
                          int speed);

// The same on an in-memory stream's data, with its sizes and counts set from the new size. 0 and
// the stream unchanged when it is not in memory or holds no data.
int ChangeVoiceSpeedStream(PcmStream& stream, int speed);

// The steps, on samples.

// +1 when at least three more of the up to 10 samples before index lie above it than below
// (counted from the nearest), -1 for three more below, else 0.
int ClassifyExtremum(const int16_t* samples, int index);

// From position, by direction (-1 or +1) for up to steps samples inside 0..count, the sample that
// best matches target for the slope class; the number of steps to it, or -1.
int FindMatchingSample(const int16_t* samples, int count, int position, int direction, int steps,
                       int target, int slopeClass);

// Moves sourcePos so that the next segment continues the last sample written to output.
int AlignSourcePosition(const int16_t* source, int sourceCount, int sourcePos,
                        const int16_t* output, int outputPos, int window);

// The length of a segment of segment samples at position, moved to end at a quiet sample.
int FindCutLength(const int16_t* source, int sourceCount, int position, int segment);

// Smooths the seam at outputPos between the previous segment and the new one; returns the step.
int SmoothJoinStep(int16_t* output, int outputPos, int previousLength, int length);

// Cross-fades the seam at outputPos with the history (pre samples before the new segment's start,
// then the continuation of the previous segment).
void BlendSeam(int16_t* output, int outputPos, int written, int16_t* history, int pre, int preCount,
               int postCount, int step);

}  // namespace sf
