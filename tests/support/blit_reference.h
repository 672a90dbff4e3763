// A plain, slow model of the full-feature blit, written from the drawing rules with ordinary
// arithmetic instead of the lookup tables, to check every generated loop pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "graphics/stretch_blit.h"
#include "kernels/blend_vector.h"

namespace sf::test {

// The effects of one blit as plain values: low bytes taken, tones clamped with the brightness
// folded in (and negated for mode 2).
struct PixelEffects {
  int mode;
  bool srcAlpha;
  int alpha;
  int grey, reverse, tintAmount;
  int tint[3];   // B, G, R
  int tones[3];  // B, G, R
  bool hasTone;
};

PixelEffects EffectsOf(int mode, int useSrcAlpha, int alpha, int grey, int reverse, int colourR,
                       int colourG, int colourB, int colourAmount, int toneR, int toneG, int toneB,
                       int brightness);

// Draws source pixel s onto d in blend mode 0, 1, 2 or 4 with mask weight v (-1 = no mask).
void ReferencePixel(const PixelEffects& e, const uint8_t* s, uint8_t* d, int v);

// Draws what FullBlit draws in every mode.
void ReferenceFullBlit(int32_t destX, const FullBlitRecord& record);

// Changes what FilterRectInPlace changes.
void ReferenceFilterRect(int32_t x2, const FilterRectRecord& record);

// Draws what StretchBlit draws: each destination pixel k of the destination rectangle takes
// source pixel k, floor(k S / D) or ceil(k S / D) of the source rectangle, computed anew.
void ReferenceStretchBlit(const StretchBlitRecord& record);

// trunc(a * x / 255), truncating toward zero.
int Mul255(int a, int x);

std::vector<uint32_t> RandomPixels(std::mt19937& rng, int count);

// Source alpha bytes drawn mostly from 0, 255 and a few values, so that every weight path runs.
std::vector<uint32_t> RandomSpritePixels(std::mt19937& rng, int count);

// Builds the blend tables once for the test program.
void EnsureBlendTables();

// The vector levels this processor runs, the scalar one first.
std::vector<BlendVectorLevel> VectorLevelsHere();
std::string VectorLevelName(const ::testing::TestParamInfo<BlendVectorLevel>& info);

// Runs each test at every vector level the processor has, with the blend tables built.
class VectorLevelTest : public ::testing::TestWithParam<BlendVectorLevel> {
 protected:
  void SetUp() override {
    EnsureBlendTables();
    SetBlendVectorLevel(GetParam());
  }
  void TearDown() override { SetBlendVectorLevel(BestBlendVectorLevel()); }
};

// One blit with its own images. The record's pixel pointers are filled in when it is run.
struct BlitCase {
  std::vector<uint32_t> dst;
  std::vector<uint32_t> src;
  std::vector<uint8_t> mask;  // empty = no mask
  int32_t destX = 0;
  FullBlitRecord record{};
};

// Random sizes, position, clip, effects, mask and mode (valid and invalid ones alike).
BlitCase RandomBlitCase(std::mt19937& rng);

// Makes the case reach loop `index` of the family of `mode` with or without an active mask.
void ForceCombination(std::mt19937& rng, BlitCase& c, int mode, bool masked, int index);

// Runs FullBlit and the reference on copies of the destination and compares all bytes.
::testing::AssertionResult MatchesReference(const BlitCase& c);

// One in-place filter with its own image; the pointers are filled in when it is run.
struct FilterCase {
  std::vector<uint32_t> image;
  std::vector<uint8_t> mask;  // empty = no mask
  int32_t x2 = 0;
  FilterRectRecord record{};
};

// Random image, rectangle, clip, effects and mask.
FilterCase RandomFilterCase(std::mt19937& rng);

// Makes the case reach the loop of pipeline `index` (bits of constant alpha, tint, tone, grey,
// reverse) with or without an active mask.
void ForceFilterCombination(std::mt19937& rng, FilterCase& c, bool masked, int index);

// Runs FilterRectInPlace and the reference on copies of the image and compares all bytes.
::testing::AssertionResult MatchesFilterReference(const FilterCase& c);

// One stretch with its own destination and source block; the pointers are filled in when it is
// run.
struct StretchCase {
  std::vector<uint32_t> dst;
  std::vector<uint32_t> src;  // areaWidth x areaHeight pixels
  StretchBlitRecord record{};
};

// Random images, rectangles (either order, any sizes), area, clip, effects and mode.
StretchCase RandomStretchCase(std::mt19937& rng);

// Makes the case reach group `group` (source alpha 1, constant alpha below 255 2, tone 4,
// reverse 8) of `mode` with the x and y rules 0 equal, 1 enlarging, 2 reducing.
void ForceStretchGroup(std::mt19937& rng, StretchCase& c, int mode, int group, int xRule,
                       int yRule);

// Runs StretchBlit and the reference on copies of the destination and compares all bytes.
::testing::AssertionResult MatchesStretchReference(const StretchCase& c);

}  // namespace sf::test
