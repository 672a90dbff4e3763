// A 64 x 48 screen with its frame buffer, redraw map and bank 0, the blend tables, and the render's
// neighbours replaced by fakes that record what the compositor asks of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "render/screen_filter.h"
#include "support/blit_reference.h"

namespace sf::test {

// What the fakes answer and what they saw, in order.
struct RenderFakes {
  int stateKind = kRenderStateOther;
  int specialCall = 0;
  int msgWinVisible = 0;
  std::vector<std::string> calls;
  // Called for each drawObjSideLevel, so that a test can draw objects.
  void (*drawObj)(int side, int level, int normalPass) = nullptr;
};
inline RenderFakes Fakes;

inline void Note(const std::string& what) { Fakes.calls.push_back(what); }

inline std::string Args(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
  return s;
}

// The target a drawing went to: "screen", "bank26", "bank27" or "capture".
inline std::string SurfaceName() {
  if (DrawSurface.pixels == ImageBank[26].Pixels()) return "bank26";
  if (DrawSurface.pixels == ImageBank[27].Pixels()) return "bank27";
  if (DrawSurface.pixels == reinterpret_cast<std::uint32_t*>(FrameBuffer.Pixels())) return "screen";
  if (DrawSurface.pixels == CaptureTarget.pixels) return "capture";
  return "other";
}

inline void InstallRecordingFakes() {
  RenderHooks& r = RenderEngine;
  r.frameStateKind = [] { return Fakes.stateKind; };
  r.specialCallRuns = [] { return Fakes.specialCall; };
  r.isAnyMsgWinVisible = [] { return Fakes.msgWinVisible; };
  r.wipeDraw = [] { Note("wipe"); };
  r.markObjSideRedraw = [](int side, int lo, int up, int f) {
    Note("mark " + SurfaceName() + " " + Args({side, lo, up, f}));
  };
  r.saveObjSideDrawState = [](int side, int lo, int up, int f) {
    Note("commit " + Args({side, lo, up, f}));
  };
  r.drawObjSideLevel = [](int side, int level, int, int, int, int normalPass) {
    Note("obj" + std::to_string(level));
    if (Fakes.drawObj != nullptr) Fakes.drawObj(side, level, normalPass);
  };
  // The fake levels are drawn whole, rectangle by rectangle.
  r.prepareObjSideDraw = [](int, int, int, int, int, int) { return 0; };
  r.drawMsgWins = [] { Note("wins"); };
  r.drawMsgWinTextsLate = [] { Note("texts"); };
  r.drawSelBtn = [] { Note("sel"); };
  r.drawSysBtns = [] { Note("sysbtns"); };
  r.drawModeIcons = [] { Note("icons"); };
}

// The screen of a frame test: its size, frame buffer, redraw map and banks, the blend tables,
// and the engine's own render hooks, which a test may then replace.
inline void SetUpRenderScreen(int width, int height) {
  EnsureBlendTables();
  Gameexe.early.screenWidth = width;
  Gameexe.early.screenHeight = height;
  MemAlloc(FrameBuffer.block, width * height * 4, "MEMWIN");
  FrameBuffer.width = width;
  FrameBuffer.height = height;
  RedrawMapCreate(width, height);
  BankInit(1);
  ResetRenderHooks();
}

// The screen of a frame that the engine's own layers draw (objects, windows): the render screen
// with the screen filter and zoom reset and the presented buffer on the frame buffer; its
// release puts the render hooks back.
inline void SetUpEngineFrameScreen(int width, int height) {
  SetUpRenderScreen(width, height);
  ScreenFilterInit();
  ScreenZoomReset();
  PresentedBuffer = LastPresentedBuffer = FrameBuffer.Pixels();
  DebugModeFlag = 0;
}
inline void TearDownEngineFrameScreen() {
  BankFreeAll(1);
  RedrawMapFree();
  MemFree(FrameBuffer.block);
  FrameBuffer = {};
  PresentedBuffer = LastPresentedBuffer = nullptr;
  ResetRenderHooks();
  ScreenFilterInit();
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    SetUpRenderScreen(kWidth, kHeight);
    Fakes = RenderFakes{};
    InstallRecordingFakes();
    ScreenFilterInit();
    ScreenZoomReset();
    WipeParams = {};
    QuakeOffsets = {};
    PresentedBuffer = LastPresentedBuffer = FrameBuffer.Pixels();
    ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
    FullRedrawFlag = 0;
    DebugModeFlag = 0;
    AnimClock = WaitClock = 0;
    AnimClockCompanion = WaitClockCompanion = 0;
  }
  void TearDown() override {
    BankFreeAll(1);
    RedrawMapFree();
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    MemFree(FrameBuffer.block);
    FrameBuffer = {};
    PresentedBuffer = LastPresentedBuffer = nullptr;
    ScreenTarget = {};
    CaptureTarget = {};
    ResetRenderHooks();
    ScreenFilterInit();
    WipeParams = {};
    FullRedrawFlag = 0;
    Gameexe.early = GameexeEarlyConfig{};
  }

  // One frame as the shell runs it: the render, then the presented buffer kept for the next.
  static void Frame() {
    RenderFrame();
    LastPresentedBuffer = PresentedBuffer;
  }
  static void Fill(int bank, std::uint32_t pixel) {
    ImageBankRecord& b = ImageBank[bank];
    for (int i = 0; i < b.width * b.height; ++i) b.Pixels()[i] = pixel;
  }
  static std::uint32_t ScreenPixel(int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(PresentedBuffer)[y * kWidth + x];
  }
};

}  // namespace sf::test
