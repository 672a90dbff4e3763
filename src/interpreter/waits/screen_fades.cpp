#include "interpreter/waits/screen_fades.h"

#include <cstdint>

#include "audio/koe_player.h"
#include "audio/movie.h"
#include "base/clocks.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_frame.h"

namespace sf {
namespace {

constexpr int kFadeMs = 500;

ProcStateRecord& Current() { return LiveStateBlock.procState; }

// The fade's start time is kept in the state's own word beside its parameters.
std::uint32_t Elapsed() {
  return static_cast<std::uint32_t>(AnimClock) -
         static_cast<std::uint32_t>(Current().graphicsValue);
}

// A whole picture at (0, 0) of a destination, opaque, at a brightness (0 unchanged).
void BlitWhole(const std::uint32_t* source, int sourceWidth, int sourceHeight,
               std::uint32_t* destination, int width, int height, int brightness) {
  FullBlitRecord blit{};
  blit.dstPixels = destination;
  blit.dstWidth = width;
  blit.dstHeight = height;
  blit.srcPixels = source;
  blit.srcWidth = sourceWidth;
  blit.srcHeight = sourceHeight;
  blit.clipX1 = blit.clipY1 = blit.clipX2 = blit.clipY2 = -1;
  blit.brightness = brightness;
  blit.alpha = 255;
  FullBlit(0, blit);
}

// The presented picture is always of the frame size.
void BlitScreen(const std::uint32_t* source, std::uint32_t* destination, int width, int height,
                int brightness) {
  BlitWhole(source, FrameBuffer.width, FrameBuffer.height, destination, width, height, brightness);
}

const std::uint32_t* Presented() { return reinterpret_cast<const std::uint32_t*>(PresentedBuffer); }

void MarkFrameDone() {
  FrameRenderedFlag = 1;
  RequestFullRedraw();
}

// Bank 30 holds the darkened copy of the frame just rendered, and is what is presented.
void DrawFadeInFrame(int brightness) {
  ImageBankRecord& bank = ImageBank[kBankFadeIn];
  if (bank.block.handle != 0 && Presented() != nullptr) {
    BlitScreen(Presented(), bank.Pixels(), bank.width, bank.height, brightness);
    PresentedBuffer = reinterpret_cast<const std::uint8_t*>(bank.Pixels());
  }
  RequestFullRedraw();
}

}  // namespace

void DrawBankToScreen(int bank) {
  if (bank < 0 || bank >= kImageBankCount) return;
  const ImageBankRecord& image = ImageBank[bank];
  if (image.block.handle == 0 || FrameBuffer.block.handle == 0) return;
  BlitWhole(image.Pixels(), image.width, image.height, FrameBuffer.block.As<std::uint32_t>(),
            FrameBuffer.width, FrameBuffer.height, 0);
}

void StepFadeOutState() {
  ProcStateRecord& state = Current();
  ImageBankRecord& bank0 = ImageBank[0];
  switch (state.subStep) {
    case 0:
      if (bank0.block.handle == 0) {
        state.subStep = 2;
        return;
      }
      state.graphicsValue = AnimClock;
      // Bank 0 takes everything that is on the screen now, the picture that then darkens.
      if (Presented() != nullptr) {
        BlitScreen(Presented(), bank0.Pixels(), bank0.width, bank0.height, 0);
      }
      MarkFrameDone();
      state.subStep = 1;
      return;
    case 1: {
      const std::uint32_t e = Elapsed();
      const int b = e >= kFadeMs ? -255 : -static_cast<int>(e * 255 / kFadeMs);
      SelectScreenTarget(0);
      BlitWhole(bank0.Pixels(), bank0.width, bank0.height, ScreenTarget.pixels, ScreenTarget.width,
                ScreenTarget.height, b);
      MarkFrameDone();
      if (e >= kFadeMs) state.subStep = 2;
      return;
    }
    default:
      PopProcStateEx();
      return;
  }
}

void StepFadeInState(int fade) {
  ProcStateRecord& state = Current();
  if (fade == 0) state.subStep = 2;
  switch (state.subStep) {
    case 0:
      state.graphicsValue = AnimClock;
      RenderFrame();
      BankEnsureSize(kBankFadeIn, FrameBuffer.width, FrameBuffer.height);
      DrawFadeInFrame(-255);
      state.subStep = 1;
      return;
    case 1: {
      RenderFrame();
      const std::uint32_t e = Elapsed();
      DrawFadeInFrame(e >= kFadeMs ? 0 : static_cast<int>(e * 255 / kFadeMs) - 255);
      if (e >= kFadeMs) state.subStep = 2;
      return;
    }
    default:
      // The presented picture leaves bank 30 before the bank is freed, so that no paint in
      // between reads freed pixels.
      SelectScreenTarget(ScreenTargetMode == kTargetBank0 ? 3 : 0);
      BankFree(kBankFadeIn);
      RequestFullRedraw();
      RestartMessageKoe();
      EditBoxRecreateAllFromInterpreter();
      RestartLoopingMovie();
      // The restored game stands where its save point was taken: nothing has run there yet.
      SceneTopFlag = 1;
      PopProcStateEx();
      return;
  }
}

}  // namespace sf
