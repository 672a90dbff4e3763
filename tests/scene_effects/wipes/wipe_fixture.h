// The fixture of the transition style tests: two small distinct pictures on a headless screen,
// a transition of the whole screen walked to its first animated frame, its frame drawn alone
// within a clip, and the checks the families share (partial redraws, golden sheets).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "kernels/blend_vector.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/wipes/wipe.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"

namespace sf::test {

constexpr int kW = 64, kH = 48;
constexpr int kTime = 400;
constexpr std::uint32_t kUntouched = 0x00ABCDEF;

struct Effects {
  int e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0;
};

class WipeStyleTest : public EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    StartScreen(kW, kH);
    savedSmoothing_ = MmxUseSetting;
    MmxUseSetting = 0;  // exact pictures
  }
  void TearDown() override {
    MmxUseSetting = savedSmoothing_;
    FreeRotationRowBuffer();  // the rotation's buffers, freed at shutdown
    EffectsScreenTest::TearDown();
  }
  // The transition of the whole screen (or of its top-left w x h pixels), walked to the frame whose
  // clock starts its animations.
  static void Begin(int type, const Effects& e, int time = kTime, int h = kH, int w = kW) {
    FillTransitionPictures(ImageBank[kBankScreen].Pixels(), ImageBank[kBankScreenCopy].Pixels(), kW,
                           kH);
    FullRedrawFlag = 1;
    WipeStart(0, 0, w - 1, h - 1, 0, 0, kBankScreenCopy, kBankScreen, time, type, e.e1, e.e2, e.e3,
              e.e4, e.e5, e.e6, 11, 0, 0, 1);
    Frame();
    Frame();
    Frame();
  }
  // The transition frame as it stands, drawn alone within the clip onto untouched pixels.
  static std::vector<std::uint32_t> Draw(int x1 = 0, int y1 = 0, int x2 = kW - 1, int y2 = kH - 1) {
    std::vector<std::uint32_t> frame(kW * kH, kUntouched);
    const DrawSurfaceRecord surface = DrawSurface;
    const DrawClipRect clip = DrawClip;
    DrawSurface = {frame.data(), kW, kH};
    DrawClip = {x1, y1, x2, y2};
    WipeDraw();
    DrawSurface = surface;
    DrawClip = clip;
    return frame;
  }
  // The frame the slots give even once the transition is done.
  static std::vector<std::uint32_t> DrawStyle() {
    const int done = WipeParams.done;
    WipeParams.done = 0;
    std::vector<std::uint32_t> frame = Draw();
    WipeParams.done = done;
    return frame;
  }
  static std::uint32_t Old(int x, int y) { return ImageBank[26].Pixels()[y * kW + x]; }
  static std::uint32_t New(int x, int y) { return ImageBank[27].Pixels()[y * kW + x]; }
  static bool IsOldPixel(std::uint32_t p) {
    return (p & 0xFF) == 0x30 && (p >> 16 & 0xFF) % 4 == 0 && (p >> 8 & 0xFF) % 5 == 0;
  }
  static bool IsNewPixel(std::uint32_t p) {
    return (p >> 16 & 0xFF) == 0x20 && (p & 0xFF) % 4 == 0 && (255 - (p >> 8 & 0xFF)) % 5 == 0;
  }
  static void ExpectPicture(const std::vector<std::uint32_t>& frame,
                            std::uint32_t (*picture)(int, int)) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) ASSERT_EQ(frame[y * kW + x], picture(x, y)) << x << " " << y;
    }
  }
  // Two frames of the style, a partial redraw drawing the whole frame's pixels in its clip and
  // nothing outside it.
  static void ExpectPartialRedrawsMatch(int type, const Effects& effects) {
    SCOPED_TRACE(type);
    Begin(type, effects);
    for (int step = 0; step < 2; ++step) {
      Frame(kTime * 3 / 8);
      const std::vector<std::uint32_t> whole = Draw();
      const std::vector<std::uint32_t> part = Draw(10, 7, 10 + kW / 2 - 1, 7 + kH / 2 - 1);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= 10 && x < 10 + kW / 2 && y >= 7 && y < 7 + kH / 2;
          ASSERT_EQ(part[y * kW + x], inside ? whole[y * kW + x] : kUntouched) << x << " " << y;
        }
      }
    }
    Finish();
  }
  // A frame sheet: one row per style, a column at each quarter of the time.
  static void ExpectSheet(const char* name, const std::vector<std::pair<int, Effects>>& rows) {
    constexpr int kColumns = 3;
    const int count = static_cast<int>(rows.size());
    std::vector<std::uint32_t> sheet(static_cast<size_t>(kW) * kColumns * kH * count);
    for (int r = 0; r < count; ++r) {
      SCOPED_TRACE(rows[r].first);
      Begin(rows[r].first, rows[r].second);
      for (int c = 0; c < kColumns; ++c) {
        Frame(kTime / 4);
        for (int y = 0; y < kH; ++y) {
          std::memcpy(&sheet[(static_cast<size_t>(r) * kH + y) * kW * kColumns + c * kW],
                      Shown() + y * kW, kW * 4);
        }
      }
      Finish();
    }
    EXPECT_TRUE(MatchesGoldenPicture(name, sheet.data(), kW * kColumns, kH * count));
  }
  // The same sheet at every vector level the processor runs.
  // start, where given, runs before each level's sheet (a seed for random draws).
  static void ExpectSheetAtEveryLevel(const char* name,
                                      const std::vector<std::pair<int, Effects>>& rows,
                                      void (*start)() = nullptr) {
    for (const BlendVectorLevel level : VectorLevelsHere()) {
      SCOPED_TRACE(static_cast<int>(level));
      SetBlendVectorLevel(level);
      if (start != nullptr) start();
      ExpectSheet(name, rows);
    }
    SetBlendVectorLevel(BestBlendVectorLevel());
  }

 private:
  int savedSmoothing_ = 0;
};

}  // namespace sf::test
