// Composition of each frame: the per-frame updates of everything that moves by itself, the choice
// of the buffer presented this frame, and the composition of the changed screen areas from their
// layers (base image, objects by level, transition frame, screen filter, message windows,
// choices, system buttons, icons, backlog). When nothing but bank 0 is on the screen, bank 0
// itself is presented and nothing is composed. Also renders whole frames into buffers and banks
// for thumbnails and screen captures.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "platform/present.h"

namespace sf {

// The frame the game is composed into: width x height 32-bit pixels, rows top-down, in one block
// tagged "MEMWIN". The shell makes it with the main window at the screen size.
struct FrameBufferRecord {
  MemBlock block;
  int width = 0;
  int height = 0;

  std::uint8_t* Pixels() const { return block.As<std::uint8_t>(); }
  platform::FrameView View() const { return {Pixels(), width, height, width * 4}; }
};
extern FrameBufferRecord FrameBuffer;

// The buffer the current frame is composed into; always of the frame size.
struct ScreenTargetRecord {
  std::uint32_t* pixels;
  std::int32_t width;
  std::int32_t height;
};
extern ScreenTargetRecord ScreenTarget;
// The caller's buffer that a whole-frame render (target 99) draws into.
extern ScreenTargetRecord CaptureTarget;

// The screen-sized picture that the presentation paints: the frame buffer's, bank 0's, or bank
// 30's during a fade-in. LastPresentedBuffer is the one of the previous frame, which the shell
// keeps after each frame; a change makes the next frame recompose everything.
extern const std::uint8_t* PresentedBuffer;
extern const std::uint8_t* LastPresentedBuffer;

enum ScreenTargetModeValue : int {
  kTargetFrameBuffer = 0,  // the frame is composed in the frame buffer
  kTargetBank0 = 1,        // bank 0 is presented directly
  kTargetTransition = 2,   // a transition frame is composed in the frame buffer
};
extern int ScreenTargetMode;
// 1 after a frame that needed the frame buffer: one more composed frame comes before bank 0 is
// presented directly.
extern int DirectPresentDelay;
// Set when a frame was produced (999: paint the whole picture); the shell reads and resets it.
extern int FrameRenderedFlag;

// Chooses the buffer of this frame: 0 the frame buffer, 1 bank 0, 2 the frame buffer for a
// transition, 3 bank 0 when it has pixels (else as 0).
void SelectScreenTarget(int code);

// One composition of a set of layers into one target, inside the redraw rectangles.
struct ComposePass {
  int target;           // 0 the screen target, 1 bank 26, 2 bank 27, 99 the capture target
  int level;            // the transition's object level L
  int baseKind;         // what FrameDrawBaseBank draws first (0 to 4)
  int side;             // 0 front objects, 1 back objects (and that side's background)
  int mode;             // object selection 0 to 4
  int transitionLevel;  // the level before whose objects the transition frame is drawn
  int overlayPass;      // 0 objects only, 1 with the overlays, 2 also mark and commit them
  int listKind;         // 0 the map, 1 the map outside the transition rectangle, 2 that rectangle
  int backgroundFlag;   // mark and commit the side's background slot
  int sysBtnFlag;
  int modeIconFlag;
  int normalPass;  // 0 for a thumbnail, which leaves out the objects excluded from thumbnails
};
constexpr int kNoTransitionLevel = -1000;
void ComposeLayers(const ComposePass& pass);

// Renders the current frame (once per frame, from the interpreter's state step).
void RenderFrame();

// The compositor's base layer inside the DrawClip: 0 the transition's starting screen, 1 the
// picture it goes to (at its rectangle), 2 bank 26, 3 nothing, 4 bank 0; with the quake offsets
// the screen around the placed picture is black.
void FrameDrawBaseBank(int kind);

// Composes the whole current frame into a caller's buffer of the frame size, without the mode
// icons and without the objects excluded from thumbnails.
void FrameRenderToBuffer(std::uint32_t* pixels, int width, int height, int overlays,
                         int systemButtons);
// The whole frame in a new block (tag "disp_memory") that the caller frees; all outputs 0 when
// there is no frame or no memory.
void CaptureScreen(MemBlock& block, std::uint32_t** pixels, int* width, int* height, int overlays,
                   int systemButtons);
// The whole frame into a bank (0 to 32), which takes the frame size unless it is bank 0.
void CaptureScreenToBank(int bank, int overlays, int systemButtons);

// The picture as the player sees it, zoomed and shaken by PresentedShakeZoom: the part of the
// presented buffer that keeps the zoom centre in place, stretched (nearest pixel) over a buffer
// of the frame size, black where it shows nothing. Frame captures take it while the screen is
// zoomed or shaken. False, with the buffer all black, when nothing is shown (a zoom of -255 or
// beyond); false, untouched, without a frame or a buffer.
bool DrawPresentedView(std::uint32_t* pixels);

}  // namespace sf
