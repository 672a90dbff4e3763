/*
 * Draws the current frame of an animation side into an image bank or the buffer the frame is
 * composed into, and records and replays such draws through the graphics stack. A side's draw
 * finds the frame's slot, then goes to the plain, stretched or tiled drawer, which clips, blits
 * and marks the changed area. The drawing step stores the last drawn frame in the side, and the
 * stack entry is built from it, so a side must be drawn before it is pushed. Replay needs no slot:
 * it reads and decodes the image file again by name.
 */
#include "scene_effects/frame_anims/frame_anim_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/memory.h"
#include "base/sjis_string.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/palettized_blit.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "interpreter/flow/proc_state.h"
#include "render/render_frame.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"

namespace sf {

namespace {

constexpr char kReplayTag[] = "SERIALPDT_EXPAND";
constexpr int kScreenTargetBank = 33;
// These values are written into stack entries by the push and compared by the replay, so both must
// use the same set.
constexpr int kOpcodePlain = 2000;
constexpr int kOpcodeStretch = 2001;
constexpr int kOpcodeScroll = 2002;

// A view of the target that owns nothing; the default, with null pixels, means that the bank
// number names no target.
struct DrawTarget {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// Banks 0..32, or 33 for the buffer the frame is composed into.
DrawTarget TargetOf(int bank) {
  if (bank >= 0 && bank < kImageBankCount) {
    const ImageBankRecord& b = ImageBank[bank];
    return {b.Pixels(), b.width, b.height};
  }
  if (bank == kScreenTargetBank)
    return {ScreenTarget.pixels, ScreenTarget.width, ScreenTarget.height};
  return {};
}

bool Usable(const DrawTarget& t) { return t.pixels != nullptr && t.width > 0 && t.height > 0; }

// The screen buffer, 33, is not an image bank and is left out here.
void NoteChange(int bank) {
  if (bank >= 0 && bank < kImageBankCount) ImageBankEngine.noteDebugBankChange(bank);
}

// The corners are inclusive and the bank is not looked at; the drawers call this only when their
// mark argument is not 0.
void Mark(int x1, int y1, int x2, int y2) {
  RedrawMarkRect(x1, y1, x2, y2);
  GrpForgetShownBg();
}

// The source rectangle put in order, -1 four times being the whole image; false when it lies
// wholly outside the image.
bool SourceRect(const int32_t in[4], int width, int height, int32_t out[4]) {
  // For a 640x480 image, four times -1 gives 0, 0, 639, 479, and 100, 50, 20, 10 becomes 20, 10,
  // 100, 50. The result is ordered but not clamped, so it may still reach past the image on some
  // edges.
  if (in[0] == -1 && in[1] == -1 && in[2] == -1 && in[3] == -1) {
    out[0] = out[1] = 0;
    out[2] = width - 1;
    out[3] = height - 1;
  } else {
    out[0] = std::min(in[0], in[2]);
    out[1] = std::min(in[1], in[3]);
    out[2] = std::max(in[0], in[2]);
    out[3] = std::max(in[1], in[3]);
  }
  return out[0] < width && out[2] >= 0 && out[1] < height && out[3] >= 0;
}

// The palette of an 8-bit image: its entry count, the entries, then the index bytes.
struct Palettised {
  const uint32_t* palette;
  int count;
  const uint8_t* indices;
};
// The entries take 4 bytes each after the 2-byte count, so with 256 entries the index bytes start
// at 1026. The returned pointers lead into the image and last only as long as it does.
Palettised SplitPalettised(const uint8_t* pixels) {
  uint16_t count = 0;
  std::memcpy(&count, pixels, 2);
  return {reinterpret_cast<const uint32_t*>(pixels + 2), count, pixels + 2 + count * 4};
}

// The entry's slot, or one found or loaded by its name for this draw (temporary is then set).
int ResolveEntrySlot(const SerialPdtFrameEntry& e, bool* temporary) {
  *temporary = false;
  // A slot owned by the entry leaves temporary false, which tells the caller not to release it.
  // The failing returns leave it false as well.
  if (e.slot != -1) return e.slot;
  if (e.name[0] == '\0') return -1;
  char name[kSerialPdtNameSize];
  StrCopy(name, e.name, kSerialPdtNameSize);
  int slot = SerialPdtFindSlot(name, 0);
  if (slot < 0) slot = SerialPdtFindSlot(name, 1);
  if (slot < 0) {
    slot = SerialPdtFirstFreeSlot();
    if (slot < 0) return -1;
    // The mark is made only on this path, where the image has to be loaded; a slot found by name
    // skips it.
    if (CgAutoMarkSwitch != 0) CgTableSetFlagByName(1, name);
    if (SerialPdtLoadSlotFile(slot, name, 0) == 0) return -1;
  }
  *temporary = true;
  return slot;
}

// The whole image drawn the way the side's mode draws its frames.
void DrawFrameImage(const SerialPdtSide& s, int bank, const uint8_t* pixels, int width, int height,
                    int kind) {
  // Plain frames keep their own size and use only the first corner of dest; stretched ones fill
  // the whole rectangle. Scrolling sides do not come here, as the side's draw handles them itself.
  static const int32_t kWhole[4] = {-1, -1, -1, -1};
  if (s.mode == kSerialPdtPlainOnce || s.mode == kSerialPdtPlainLoop) {
    SerialPdtDrawPlain(bank, s.dest[0], s.dest[1], kWhole, pixels, width, height, kind, 1);
  } else {
    SerialPdtDrawStretch(bank, s.dest, kWhole, pixels, width, height, kind, 1);
  }
}

void DrawFrameSlot(const SerialPdtSide& s, int slot, int bank) {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0, kind = 0;
  // 1 means that the slot has pixels ready to draw, and 2 that its image must be decoded for this
  // draw. Any other result draws nothing.
  const int held = SerialPdtGetSlotImage(slot, &pixels, &width, &height, &kind);
  if (held == 1) {
    DrawFrameImage(s, bank, pixels, width, height, kind);
  } else if (held == 2) {
    MemBlock decoded;
    const int size = SerialPdtDecodeSlotTemp(slot, decoded, &width, &height, &kind);
    if (size <= 0) return;
    // The bank takes the block only when it holds exactly the bank's picture; anything else is
    // copied, so a short decode can never become a bank's pixels.
    const bool whole = int64_t{size} == int64_t{width} * height * 4;
    // A 640x480 picture must be exactly 1228800 bytes to be offered. After a successful swap the
    // bank owns the block, so it is freed here only when it was copied.
    if (!whole || SerialPdtSwapIntoBank(s, decoded, width, height, bank, kind) == 0) {
      DrawFrameImage(s, bank, decoded.As<const uint8_t>(), width, height, kind);
      MemFree(decoded);
    }
  }
}

bool TransitionRunning() {
  const int state = CurrentProcState();
  return state >= kProcWaipReady && state <= kProcWaip;
}

}  // namespace

void SerialPdtDrawPlain(int bank, int destX, int destY, const int32_t source[4],
                        const uint8_t* pixels, int width, int height, int kind, int mark) {
  const DrawTarget t = TargetOf(bank);
  if (!Usable(t) || pixels == nullptr) return;
  int32_t src[4];
  if (!SourceRect(source, width, height, src)) return;
  // Edges are inclusive: destX 600 with source columns 0 to 99 ends at 699. The sums are 64-bit so
  // that a far-off position from the scenario cannot overflow.
  const int64_t x2 = int64_t{destX} + src[2] - src[0];
  const int64_t y2 = int64_t{destY} + src[3] - src[1];
  // The clip is the destination rectangle inside the bank.
  const int64_t cx1 = std::max<int64_t>(destX, 0), cy1 = std::max<int64_t>(destY, 0);
  // In a bank 640 wide, a picture spanning 600 to 699 is clipped to 600 to 639. An empty overlap
  // ends the draw before anything is marked.
  const int64_t cx2 = std::min<int64_t>(x2, t.width - 1), cy2 = std::min<int64_t>(y2, t.height - 1);
  if (cx1 > cx2 || cy1 > cy2) return;
  const int32_t clip[4] = {static_cast<int32_t>(cx1), static_cast<int32_t>(cy1),
                           static_cast<int32_t>(cx2), static_cast<int32_t>(cy2)};
  // The blitters get the unclipped position together with the clip, so cutting the left or top
  // edge does not shift the picture.
  if (kind == kSerialPdtKindOpaque || kind == kSerialPdtKindAlpha) {
    SimpleBlit(destX, {t.pixels, t.width, t.height, reinterpret_cast<const uint32_t*>(pixels),
                       width, height, src[0], src[1], kind == kSerialPdtKindAlpha ? 1 : 0, destY,
                       clip[0], clip[1], clip[2], clip[3], 255});
  } else if (kind == kSerialPdtKindPalettised) {
    const Palettised p = SplitPalettised(pixels);
    BlitPalettized(destX, {t.pixels, t.width, t.height, p.indices, width, height, src[0], src[1],
                           p.palette, p.count, destY, 255, clip[0], clip[1], clip[2], clip[3]});
  } else {
    // An unknown kind leaves the bank untouched, so neither the change note nor the redraw mark is
    // made.
    return;
  }
  NoteChange(bank);
  if (mark != 0) Mark(clip[0], clip[1], clip[2], clip[3]);
}

void SerialPdtDrawStretch(int bank, const int32_t dest[4], const int32_t source[4],
                          const uint8_t* pixels, int width, int height, int kind, int mark) {
  const DrawTarget t = TargetOf(bank);
  if (!Usable(t) || pixels == nullptr || width <= 0 || height <= 0) return;
  // Corners may come in either order: 300, 200, 100, 50 becomes 100, 50, 300, 200 and draws the
  // same picture, not a mirrored one.
  int32_t d[4] = {std::min(dest[0], dest[2]), std::min(dest[1], dest[3]),
                  std::max(dest[0], dest[2]), std::max(dest[1], dest[3])};
  if (d[0] >= t.width || d[2] < 0 || d[1] >= t.height || d[3] < 0) return;
  d[0] = std::max(d[0], 0);
  d[1] = std::max(d[1], 0);
  d[2] = std::min(d[2], t.width - 1);
  d[3] = std::min(d[3], t.height - 1);
  int32_t s[4];
  if (!SourceRect(source, width, height, s)) return;
  // The source is known to overlap the image by now, so clamping cannot turn the rectangle inside
  // out.
  s[0] = std::max(s[0], 0);
  s[1] = std::max(s[1], 0);
  s[2] = std::min(s[2], width - 1);
  s[3] = std::min(s[3], height - 1);
  if (kind == kSerialPdtKindOpaque || kind == kSerialPdtKindAlpha) {
    // Stretched frames are drawn opaque even when the image has alpha.
    StretchBlit({t.pixels, t.width, t.height, d[0],
                 d[1],     d[2],    d[3],     reinterpret_cast<const uint32_t*>(pixels),
                 width,    height,  0,        s[0],
                 s[1],     s[2],    s[3],     0,
                 0,        width,   height,   -1,
                 -1,       -1,      -1,       0,
                 0,        0,       0,        0,
                 255,      0});
  } else if (kind == kSerialPdtKindPalettised) {
    const Palettised p = SplitPalettised(pixels);
    StretchBlitPalettized({t.pixels, t.width,   t.height, d[0], d[1], d[2], d[3], p.indices, width,
                           height,   p.palette, p.count,  s[0], s[1], s[2], s[3], 0,         0,
                           width,    height,    -1,       -1,   -1,   -1,   255});
  } else {
    return;
  }
  NoteChange(bank);
  if (mark != 0) Mark(d[0], d[1], d[2], d[3]);
}

void SerialPdtDrawTiled(const int32_t dest[4], int bank, int imageX, int imageY,
                        const uint8_t* pixels, int width, int height, int kind, int mark) {
  const DrawTarget t = TargetOf(bank);
  if (!Usable(t) || pixels == nullptr || width <= 0 || height <= 0) return;
  // Reversed corners draw nothing here, unlike in the stretched drawer, which puts them in order.
  if (dest[2] < dest[0] || dest[3] < dest[1]) return;
  // Cut to the bank first, the image phase carried to the cut edge, so that a huge rectangle
  // costs no more pieces than the bank holds.
  const int64_t x1 = std::max<int64_t>(dest[0], 0), y1 = std::max<int64_t>(dest[1], 0);
  const int64_t x2 = std::min<int64_t>(dest[2], t.width - 1);
  const int64_t y2 = std::min<int64_t>(dest[3], t.height - 1);
  if (x1 > x2 || y1 > y2) return;
  // Gives the image column or row at the cut edge, from 0 to size - 1. With dest[0] at -30, imageX
  // 10 and width 100, 30 columns are skipped and the phase is 40. A start of -10 with nothing
  // skipped leaves remainder -10, which becomes 90.
  const auto phase = [](int64_t start, int64_t skipped, int size) {
    const int64_t p = (start + skipped) % size;
    return static_cast<int32_t>(p < 0 ? p + size : p);
  };
  const int32_t firstX = phase(imageX, x1 - dest[0], width);
  int32_t ty = phase(imageY, y1 - dest[1], height);
  for (int64_t y = y1; y <= y2;) {
    // The phase is below the image size, so each piece has at least one row and one column and
    // both loops advance. From phase 40 in a width of 100, the first piece covers 60 columns and
    // the following ones start at image column 0.
    const int32_t rows = static_cast<int32_t>(std::min<int64_t>(height - ty, y2 - y + 1));
    int32_t tx = firstX;
    for (int64_t x = x1; x <= x2;) {
      const int32_t columns = static_cast<int32_t>(std::min<int64_t>(width - tx, x2 - x + 1));
      const int32_t piece[4] = {tx, ty, tx + columns - 1, ty + rows - 1};
      SerialPdtDrawPlain(bank, static_cast<int>(x), static_cast<int>(y), piece, pixels, width,
                         height, kind, mark);
      x += columns;
      tx = 0;
    }
    y += rows;
    ty = 0;
  }
}

// Hands a decoded block to the bank instead of copying it. This needs a plain side at 0, 0, an
// opaque image and a bank picture of the same size, so that the block replaces every pixel. On 1
// the bank owns the block and the caller's handle is emptied; on 0 nothing has changed and the
// caller must still free it.
int SerialPdtSwapIntoBank(const SerialPdtSide& side, MemBlock& block, int width, int height,
                          int bank, int kind) {
  if (side.mode != kSerialPdtPlainOnce && side.mode != kSerialPdtPlainLoop) return 0;
  if (side.dest[0] != 0 || side.dest[1] != 0 || kind != kSerialPdtKindOpaque) return 0;
  if (bank < 0 || bank >= kImageBankCount || block.handle == 0) return 0;
  ImageBankRecord& b = ImageBank[bank];
  if (b.block.handle == 0 || b.width != width || b.height != height) return 0;
  RedrawMarkRect(0, 0, width - 1, height - 1);
  // The old picture is freed here, so pixel pointers taken from this bank earlier are no longer
  // valid.
  MemFree(b.block);
  MemRenameToSerialPdtSwap(block.handle);
  b.block = block;
  block = {};
  NoteChange(bank);
  return 1;
}

// Draws a side only when its redraw flag is set, and clears the flag at the end. The early returns
// leave it set, so a later call tries again.
void SerialPdtDrawSide(int channel, int side, int finalFlag, int bank) {
  if (channel < 0 || channel >= kSerialPdtChannelCount || side < 0 || side >= kSerialPdtSideCount) {
    return;
  }
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  SerialPdtSideWork& work = SerialPdtWork[channel][side];
  if (s.mode == kSerialPdtEmpty || work.redraw == 0) return;
  const int frame = finalFlag != 0 ? s.lastDrawn : s.current;
  // With the final flag, a negative lastDrawn ends the draw here.
  if (frame < 0 || frame >= kSerialPdtFrameLimit) return;
  const SerialPdtFrameEntry& entry = s.frames[frame];
  if (s.mode == kSerialPdtScrollOnce || s.mode == kSerialPdtScrollLoop) {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, kind = 0;
    // Tiles are cut straight from the slot's pixels, so only result 1 will do; a slot that would
    // need decoding is not drawn.
    if (SerialPdtGetSlotImage(entry.slot, &pixels, &width, &height, &kind) != 1) return;
    SerialPdtDrawTiled(s.dest, bank, s.scrollPos[0], s.scrollPos[1], pixels, width, height, kind,
                       1);
  } else {
    bool temporary = false;
    const int slot = ResolveEntrySlot(entry, &temporary);
    if (slot >= 0) DrawFrameSlot(s, slot, bank);
    // A slot resolved by name serves this one draw and is given back at once.
    if (temporary) SerialPdtReleaseSlot(slot, 0);
  }
  s.lastDrawn = frame;
  s.lastDrawnPos[0] = s.scrollPos[0];
  s.lastDrawnPos[1] = s.scrollPos[1];
  work.redraw = 0;
}

void SerialPdtPushGrpStack(int channel, int side) {
  if (channel < 0 || channel >= kSerialPdtChannelCount || side < 0 || side >= kSerialPdtSideCount) {
    return;
  }
  const SerialPdtSide& s = SerialPdtSideOf(channel, side);
  if (s.mode == kSerialPdtEmpty || s.survives == 0 || s.lastDrawn < 0 ||
      s.lastDrawn >= kSerialPdtFrameLimit) {
    return;
  }
  const SerialPdtFrameEntry& entry = s.frames[s.lastDrawn];
  GrpStackEntry e{};
  // Outside a transition the side number is also the bank number: 0 for the front, 1 for the back.
  // While one runs, both sides are recorded for bank 0.
  e.dstBank = TransitionRunning() ? 0 : side;
  // This writes four values from dstX on, so the destination fields of the entry must stay
  // adjacent and in the order of dest.
  std::copy_n(s.dest, 4, &e.dstX);
  if (s.mode == kSerialPdtScrollOnce || s.mode == kSerialPdtScrollLoop) {
    if (SerialPdtGetSlotImage(entry.slot, nullptr, nullptr, nullptr, nullptr) != 1) return;
    e.opcode = kOpcodeScroll;
    StrCopy(e.text1, entry.name, kSerialPdtNameSize);
    // A scroll entry keeps the scroll position in the source corner instead of a rectangle; the
    // replay passes it on as the tile phase.
    e.srcX1 = s.scrollPos[0];
    e.srcY1 = s.scrollPos[1];
    GrpStackPush(e);
    return;
  }
  if (entry.name[0] == '\0') return;
  bool temporary = false;
  const int slot = ResolveEntrySlot(entry, &temporary);
  int width = 0, height = 0;
  // Only the size is needed, so a slot whose image is not decoded also serves.
  if (SerialPdtGetSlotImage(slot, nullptr, &width, &height, nullptr) != 0) {
    e.opcode = s.mode <= kSerialPdtPlainLoop ? kOpcodePlain : kOpcodeStretch;
    StrCopy(e.text1, entry.name, kSerialPdtNameSize);
    // The entry was zeroed, so with srcX1 and srcY1 at 0 this names the whole image: 0, 0, 639,
    // 479 for a 640x480 one.
    e.srcX2 = width - 1;
    e.srcY2 = height - 1;
    GrpStackPush(e);
  }
  if (temporary) SerialPdtReleaseSlot(slot, 0);
}

// Redraws one recorded entry. The opcode decides how the numbers are read: plain uses only the
// first destination corner, stretch both rectangles, and scroll takes sx1 and sy1 as the image
// phase. Mark is 0 throughout, so the caller has to see to any redraw marking.
void SerialPdtReplayGrpStack(const char* name, int sx1, int sy1, int sx2, int sy2, int bank, int x1,
                             int y1, int x2, int y2, int opcode) {
  if (name == nullptr) return;
  char bare[kSerialPdtNameSize];
  StrCopy(bare, name, kSerialPdtNameSize);
  MemBlock bytes;
  int pdt = 0;
  const int size = SerialPdtReadFrameFile(bare, bytes, &pdt);
  if (size <= 0) return;
  MemBlock decoded;
  int width = 0, height = 0, kind = 0;
  SerialPdtDecodeFrameBytes({bytes.As<const uint8_t>(), static_cast<size_t>(size)}, pdt, kReplayTag,
                            bare, decoded, &width, &height, &kind);
  // The file bytes are not needed after decoding, so they are freed before the result is checked
  // and a failed decode does not leak them.
  MemFree(bytes);
  if (decoded.handle == 0) return;
  const uint8_t* pixels = decoded.As<const uint8_t>();
  const int32_t source[4] = {sx1, sy1, sx2, sy2};
  const int32_t dest[4] = {x1, y1, x2, y2};
  if (opcode == kOpcodePlain) {
    SerialPdtDrawPlain(bank, x1, y1, source, pixels, width, height, kind, 0);
  } else if (opcode == kOpcodeStretch) {
    SerialPdtDrawStretch(bank, dest, source, pixels, width, height, kind, 0);
  } else if (opcode == kOpcodeScroll) {
    SerialPdtDrawTiled(dest, bank, sx1, sy1, pixels, width, height, kind, 0);
  }
  MemFree(decoded);
}

}  // namespace sf
