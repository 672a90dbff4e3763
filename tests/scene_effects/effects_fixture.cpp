/*
 * Runs scene commands against a small in-memory screen without a window, and provides the test
 * pictures they draw. SetUp prepares memory, the message ring and a cleared state block; a test
 * then calls StartScreen before anything that draws. Run, RunValues and RunBytes write a command
 * as scene bytecode and dispatch it once, after which Frame, FrameThen, MsInState and Finish move
 * AnimClock forward by hand and step the proc state the command left behind. Nearly all of this
 * works on engine globals, so TearDown undoes them and ends with the leak report.
 */
#include "scene_effects/effects_fixture.h"

#include <cstring>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_records.h"
#include "platform/headless/headless.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/recording_fakes.h"
#include "scene_effects/wipes/wipe.h"
#include "shell/engine_hooks.h"
#include "support/blit_reference.h"
#include "support/image_writers.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf::test {

// The channels depend on x, on y and on their sum, so a shifted or swapped copy differs from the
// original. For seed 20 the pixel at x 1, y 2 has red 27, green 82 and blue 23; sums above 255
// wrap.
std::vector<std::uint32_t> Picture(int w, int h, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t r = (seed + x * 7) & 0xFF, g = (seed * 3 + y * 11) & 0xFF;
      pixels[y * w + x] = 0xFF000000u | r << 16 | g << 8 | ((x + y + seed) & 0xFF);
    }
  }
  return pixels;
}

// The two pictures vary in different channels, so a blend shows how much of each it took: old has
// its x ramp in red, next has it in blue, and their greens run in opposite directions. At x 10, y
// 4 old is 0xFF281430 and next is 0xFF20EB28.
void FillTransitionPictures(std::uint32_t* old, std::uint32_t* next, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      old[y * w + x] = 0xFF000000u | (x * 4 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | 0x30;
      next[y * w + x] = 0xFF000000u | 0x20 << 16 | ((255 - y * 5) & 0xFF) << 8 | (x * 4 & 0xFF);
    }
  }
}

// Gives each pixel a palette entry of its own, so w * h may not exceed 256, the range of a byte
// index. Alpha rises from 0 in the left column to 255 in the right one, which needs w of at least
// 2; with w 5 the second column has 63. From y 29 on, y * 9 would spill out of the blue byte.
std::vector<std::uint8_t> TranslucentG00(int w, int h, std::uint32_t tint) {
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      indices.push_back(static_cast<std::uint8_t>(palette.size()));
      palette.push_back(static_cast<std::uint32_t>(x * 255 / (w - 1)) << 24 | tint |
                        static_cast<std::uint32_t>(y * 9));
    }
  }
  return G00Type1File(w, h, palette, indices);
}

void EffectsScreenTest::SetUp() {
  MemStartUp();
  DebugMsgRingInit();
  platform::headless::Reset();
  EnsureBlendTables();
  ClearSaveStateBlock(LiveStateBlock);
  // Has to follow the clearing of the block, which holds the proc state. Finish and FrameThen
  // treat kProcEvent as the state in which nothing is pending.
  LiveStateBlock.procState.state = kProcEvent;
  folder_.UseAsDataFolder();
  GrpWindowEngine = {[](int, int) {}, [] {}};
}

void EffectsScreenTest::TearDown() {
  // The screen goes first, while the memory system and the message ring are still up;
  // MemReportLeaks comes last so that it sees only what nobody freed.
  StopScreen();
  // The rotate blit's row buffer lives for the run; each test gives it back.
  FreeRotationRowBuffer();
  // What the quake tests set: patterns, call switches, key presses.
  Gameexe.tables.shakePattern = {};
  ClearCallSwitches();
  SpecialCallActive = 0;
  UnhandledCommandFlag = 0;
  PlantKeys({});
  ResetGrpWindowCalls();
  SceneEffectsFakes = {};
  FreeRotationRowBuffer();  // a rotating transition's rows, kept by the blitter between frames
  ReleaseSceneImage();
  DebugModeFlag = 0;
  FileErrorBoxCount = 0;
  ClearSaveStateBlock(LiveStateBlock);
  DebugMsgRingFree();
  MemReportLeaks();
}

void EffectsScreenTest::StartScreen(int w, int h) {
  Gameexe.early.screenWidth = w;
  Gameexe.early.screenHeight = h;
  // Four bytes per pixel, rows without padding. The presented-buffer pointers set further down
  // point into this block, so it has to exist before them.
  MemAlloc(FrameBuffer.block, w * h * 4, "MEMWIN");
  FrameBuffer.width = w;
  FrameBuffer.height = h;
  RedrawMapCreate(w, h);
  BankInit(1);
  G00FsInit();
  // The objects' empty records hold no image, so the transition's flip releases none.
  InitObjSide(0);
  InitObjSide(1);
  InstallEngineHooks();
  GrpStackInit(0);
  HaikeiInitSlots();
  HaikeiInitExcallCopies();
  PresentedBuffer = LastPresentedBuffer = FrameBuffer.Pixels();
  ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
  FullRedrawFlag = 1;
  ClearTransitionWorkFields();
  GrpCommandsReset();
  // A fixed start value makes the times measured by the frame helpers the same on every run.
  AnimClock = 1000;
  SkipTransitions = ClickSkipTransition = 0;
}

void EffectsScreenTest::StopScreen() {
  // The background slots hold references to loaded images, so they are released before the image
  // table and the banks are freed.
  HaikeiFreeSlots();
  HaikeiFreeExcallCopies(1);
  G00FsFreeAll();
  ClearTransitionWorkFields();
  BankFreeAll(1);
  RedrawMapFree();
  if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
  RedrawRectList = {};
  MemFree(FrameBuffer.block);
  FrameBuffer = {};
  // Both pointed into the frame buffer just freed.
  PresentedBuffer = LastPresentedBuffer = nullptr;
  ScreenTarget = {};
  ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
  FullRedrawFlag = 0;
  ResetRenderHooks();
  ResetGrpStackHooks();
  ResetImageBankHooks();
  ResetGrpBankOpsHooks();
  ResetImageLoadHooks();
  ResetDebugMsgHooks();
  InterpreterShell = {};
  Gameexe.early = GameexeEarlyConfig{};
  SkipTransitions = ClickSkipTransition = 0;
  GrpCommandsReset();
}

void EffectsScreenTest::Run(int module, int opcode, int overload,
                            const std::vector<std::string>& params) {
  RunBytes(Cmd8(1, module, opcode, static_cast<int>(params.size()), overload) + ParamList(params));
}

void EffectsScreenTest::RunBytes(const std::string& bytes) {
  InstallSceneImage(1, bytes);
  // Dispatch reads from cur, so it is set to the first byte of the freshly installed scene.
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;
  DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
  FreeCommandParams(kCommandParamCount, CommandParams);
  // The cursor must stop exactly at the end of the bytes: a command that skips a parameter, or
  // reads one too many, fails here even if its effect looks right.
  EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode, static_cast<long>(bytes.size()))
      << "opcode " << CommandHeader.opcode << " left parameters unread";
}

void EffectsScreenTest::RunValues(int module, int opcode, int overload,
                                  const std::vector<int>& values) {
  if (!values.empty()) {
    std::vector<std::string> params;
    for (int v : values) params.push_back(Lit(v));
    Run(module, opcode, overload, params);
    return;
  }
  // Without values the command is its header alone, with no parameter list behind it, and the
  // cursor is not checked.
  InstallSceneImage(1, Cmd8(1, module, opcode, 0, overload));
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;
  DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
}

int EffectsScreenTest::FrameThen(void (*renderStep)(), int ms) {
  // In kProcEvent only the clock moves and StepProcState is not called, so a scroll that does not
  // hold the scene can still be advanced by renderStep.
  if (CurrentProcState() == kProcEvent) {
    AnimClock += ms;
  } else {
    Frame(ms);
  }
  renderStep();
  return CurrentProcState();
}

int EffectsScreenTest::MsInState(int state, void (*renderStep)(), int ms) {
  int elapsed = 0;
  // Returns the time in whole frames, including the one that left the state: with 20 ms frames,
  // leaving on the fifth gives 100. A state already left gives 0, and a stuck one ends the loop at
  // 2000 or just above. ms must be above 0, or that limit is never reached.
  while (CurrentProcState() == state && elapsed < 2000) {
    FrameThen(renderStep, ms);
    elapsed += ms;
  }
  return elapsed;
}

// Flattens the record into a list so that one EXPECT_EQ compares all these fields and prints them
// on failure.
std::vector<int> EffectsScreenTest::QuakeFields(const QuakeRecord& r) {
  return {r.state, r.ampX,  r.ampY,  r.periodX, r.periodY,
          r.modeX, r.modeY, r.count, r.fade,    r.pattern};
}

std::vector<std::string> EffectsScreenTest::Named(const char* name,
                                                  std::initializer_list<int> values) {
  std::vector<std::string> out = {Quoted(name)};
  for (int v : values) out.push_back(Lit(v));
  return out;
}

int EffectsScreenTest::Frame(int ms) {
  // The clock moves before the step, so the step already sees the new time.
  AnimClock += ms;
  StepProcState();
  LastPresentedBuffer = PresentedBuffer;
  return CurrentProcState();
}

int EffectsScreenTest::Finish() {
  int frames = 0;
  // Gives up after 100 frames without failing the test; a caller that must know the command ended
  // has to check the state or the returned count.
  while (CurrentProcState() != kProcEvent && frames < 100) {
    Frame();
    ++frames;
  }
  return frames;
}

std::vector<std::uint32_t> EffectsScreenTest::BankPixels(int bank) {
  const ImageBankRecord& b = ImageBank[bank];
  // A bank without memory gives an empty list. Otherwise the pixels are copied, so the result
  // outlives later changes to the bank.
  if (b.block.data == nullptr) return {};
  return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + b.width * b.height);
}

void EffectsScreenTest::FillBank(int bank, int w, int h, std::uint32_t seed) {
  BankEnsureSize(bank, w, h);
  const std::vector<std::uint32_t> pixels = Picture(w, h, seed);
  // Pixels() is asked for after the sizing, which may have replaced the bank's memory. The rows
  // are copied in one piece, so they must lie w pixels apart in the bank.
  std::memcpy(ImageBank[bank].Pixels(), pixels.data(), pixels.size() * 4);
}

// Points at the live buffer, not at a copy: later frames can change it, and it is null after
// StopScreen.
const std::uint32_t* EffectsScreenTest::Shown() {
  return reinterpret_cast<const std::uint32_t*>(PresentedBuffer);
}

}  // namespace sf::test
