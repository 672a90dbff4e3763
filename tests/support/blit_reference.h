// A plain, slow model of the full-feature blit, written from the drawing rules with ordinary
// arithmetic instead of the lookup tables, to check every generated loop pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/full_blit.h"

namespace sf::test {

// Draws what FullBlit draws for blend modes 0, 1, 2 and the raw copy of mode 99; every other
// mode draws nothing here.
void ReferenceFullBlit(int32_t destX, const FullBlitRecord& record);

// trunc(a * x / 255), truncating toward zero.
int Mul255(int a, int x);

std::vector<uint32_t> RandomPixels(std::mt19937& rng, int count);

// Source alpha bytes drawn mostly from 0, 255 and a few values, so that every weight path runs.
std::vector<uint32_t> RandomSpritePixels(std::mt19937& rng, int count);

// Builds the blend tables once for the test program.
void EnsureBlendTables();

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

}  // namespace sf::test
