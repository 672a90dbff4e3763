// Serial PDT frame animations: the 1024 frame slots that share frame files by reference count,
// the 8 channels with a front side (bank 0) and a back side (bank 1), their stepping once per
// frame, the animation wait, what screen changes and transitions do to them, and their restore
// after a load or an EX call. The slots and channels live in the save state block; the decoded
// images and the redraw flags are run-time state here.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"
#include "scene_effects/frame_anims/frame_anim_record.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// Keep modes of a loaded frame.
enum SerialPdtKeepMode : int {
  kSerialPdtKeepExpanded = 0,
  kSerialPdtKeepCompressed = 1,
  kSerialPdtKeepOnDemand = 2,
};

// Image kinds as the graphics core draws them.
enum SerialPdtImageKind : int32_t {
  kSerialPdtKindOpaque = 0,
  kSerialPdtKindAlpha = 1,
  kSerialPdtKindPalettised = 3,  // u16 count, the BGRA palette, one index byte per pixel
};

// The image of a slot: decoded pixels (expanded) or the file's bytes (compressed); the parked
// fields hold the image an EX call set aside.
struct SerialPdtFrameImage {
  MemBlock block;
  int32_t size = 0;  // bytes of the file held
  int32_t pdt = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t kind = 0;
  MemBlock parked;
  int32_t parkedSize = 0;
  int32_t parkedPdt = 0;
  int32_t parkedWidth = 0;
  int32_t parkedHeight = 0;
  int32_t parkedKind = 0;
};
extern SerialPdtFrameImage SerialPdtImages[kSerialPdtSlotCount];

// Per side, outside the save: the side must be drawn at the next render, and a counter the debug
// window watches. Written by this module and the drawing.
struct SerialPdtSideWork {
  int32_t redraw = 0;
  int32_t changes = 0;
};
extern SerialPdtSideWork SerialPdtWork[kSerialPdtChannelCount][kSerialPdtSideCount];
// Set when an EX call emptied the channels, so that the debug window refreshes.
extern int SerialPdtDebugRefresh;

// The live side record (channel 0..7, side 0..1).
SerialPdtSide& SerialPdtSideOf(int channel, int side);

// The debug window's words of a mode ("" outside 0..6).
const char* SerialPdtModeText(int mode);

// Frame store.
void SerialPdtLoadFrame(int channel, int side, int index, int keepMode, int wait, const char* name);
// A slot in use of that expanded flag and name (ASCII case ignored) with one reference more, or -1.
int SerialPdtFindSlot(const char* name, int expanded);
// The first slot without references, or -1 when all are in use.
int SerialPdtFirstFreeSlot();
// 0: no image; 1: pixels kept (pixels, size and kind given); 2: file bytes kept (size and kind).
int SerialPdtGetSlotImage(int slot, const uint8_t** pixels, int* width, int* height, int* kind);
// A fresh decoded copy of a compressed slot into the empty block, which the caller frees; the
// bytes decoded, or 0 and nothing for an expanded, empty or undecodable slot.
int SerialPdtDecodeSlotTemp(int slot, MemBlock& block, int* width, int* height, int* kind);
// One reference less; at 0 or below, or forced, the image is freed and the slot emptied.
void SerialPdtReleaseSlot(int slot, int force);
int SerialPdtCountUsedSlots();
// Reads the named frame file as the image loaders find it (a g00 from the G00 folder, else a pdt
// from the PDT folder or archive) into the empty block: its size, and pdt 1 for a pdt. A file
// that is missing, unreadable or fails its size check is reported and gives 0.
int SerialPdtReadFrameFile(const char* name, MemBlock& bytes, int* pdt);
// Decodes frame file bytes into the empty block (8-bit images kept as indices and palette): the
// bytes decoded, or 0 with nothing held.
int SerialPdtDecodeFrameBytes(std::span<const uint8_t> data, int pdt, const char* tag,
                              const char* name, MemBlock& block, int* width, int* height,
                              int* kind);
// Loads the named frame file into the free slot as the chosen kind of slot with one reference;
// a file that cannot be used is reported and leaves the slot empty. Returns 1 when loaded.
int SerialPdtLoadSlotFile(int slot, const char* name, int expanded);

// Channels. Channels outside 0..7 and sides outside 0..1 are ignored.
void SerialPdtStartSide(int channel, int side, int mode, int paused, int standby, int redraw,
                        const int32_t dest[4], const int32_t scrollLine[4], int frameCount,
                        int scrollTime);
void SerialPdtSetFrameCount(int channel, int side, int count);
// Index 0..255; a null name empties the entry's name.
void SerialPdtSetFrameEntry(int channel, int side, int index, int slot, int wait, const char* name);
// A loop becomes a one-shot that ends at the frame (the last when outside the frames); a scroll
// finishes at once.
void SerialPdtEndAtFrame(int side, int channel, int frame);
void SerialPdtClearSide(int channel, int side);
// Empties the side without releasing its frames (they went to the other side).
void SerialPdtResetSide(int channel, int side);
// Ends the animation now: its graphics-stack entry, its last draw, then cleared.
void SerialPdtFinishSide(int channel, int side);
void SerialPdtFinishAllSides(int side);
void SerialPdtMoveBackToFront(int channel);
void SerialPdtMoveAllBackToFront();
void SerialPdtDetachFront(int channel);
void SerialPdtDetachAllFronts();
// 1 when some channel's side of that number plays a one-shot unpaused.
int SerialPdtAnyOneShotRunning(int side);
int SerialPdtCountUsedSides();
// 1 while a side of the channel plays: a mode, not paused, not in standby.
int SerialPdtChannelRunning(int channel);

// Once per frame, before the interpreter's state step.
void SerialPdtStepAll();
// The step of SERIALPDTANMWAIT (channel or -1, side or -1): true when the wait ends.
bool SerialPdtWaitStep(int channel, int side);
// A new screen picture is loaded; coversScreen 1 when it covers the whole screen.
void SerialPdtNoteScreenChange(int coversScreen);
// 1 when some side has a mode and is not in standby or is detached.
int SerialPdtAnyLive();
// A transition committed its new screen: fronts that go are cleared, backs become fronts.
void SerialPdtCommitAfterWipe();
// After a load: the restored records made safe and the slot images loaded again; then the front
// sides that had drawn are marked to draw.
void SerialPdtReloadAfterLoad();
void SerialPdtMarkRedrawAfterLoad();
// An EX call parks the slots with their images and the channels; its return discards what the
// called scene made and brings them back with their clocks re-based.
void SerialPdtSlotsExcallPush();
void SerialPdtChannelsExcallPush();
void SerialPdtChannelsExcallPop();
void SerialPdtSlotsExcallPop();
void SerialPdtRebaseTimes();
// Command module 1:34.
void ExecSerialPdtCommand(InterpContext& ctx, SceneRecord& rec, int side);

// The thumbnail of the first front side's frame that has one, or null.
const char* SerialPdtFindThumbnailName();

// The game system's start: slots, the parked images' fields and channels emptied; its release:
// every slot image freed, then the parked EX-call images.
void SerialPdtInitFrames();
void SerialPdtInitChannels();
void SerialPdtFreeFrames();
void SerialPdtFreeFrameImages();

}  // namespace sf
