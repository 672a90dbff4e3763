/*
 * Runs the serial PDT frame animations: keeps a table of shared, reference-counted frame images,
 * steps each channel's front and back side by the animation clock and flags sides for redraw.
 * Frames are entered into a side before it is started, since starting measures the first one. A
 * step advances a frame or a scroll position, and a one-shot that ends is pushed to the graphics
 * stack, drawn a last time and cleared, which releases its slots. Transitions move back sides to
 * the front, EX calls park and restore the whole state, and a load rebuilds the images from the
 * saved names.
 */
#include "scene_effects/frame_anims/frame_anims.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "audio/system_se.h"
#include "base/clip_geometry.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/image_decoders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/g00_image.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/waits/waits.h"
#include "platform/memory_pages.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"

namespace sf {

// Runs parallel to the saved slot table by index: the saved slot holds name and count, this holds
// the memory block, which cannot be saved and is read again from the file after a load.
SerialPdtFrameImage SerialPdtImages[kSerialPdtSlotCount];
// Per-side state outside the save block. The redraw flag asks for a draw, and the changes counter
// goes up whenever a side is started, cleared, reset or restored from an EX call.
SerialPdtSideWork SerialPdtWork[kSerialPdtChannelCount][kSerialPdtSideCount];
int SerialPdtDebugRefresh = 0;

namespace {

constexpr char kExpandTag[] = "SERIALPDT_EXPAND";
constexpr char kExpandOneTag[] = "SERIALPDT_EXPAND_ONE";
constexpr int kErrorBeep = 3;
// "ERR: more than %d serial PDT animation frames."
constexpr char kTooManyFramesText[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82"
    "\x73\x82\xcc\x83\x41\x83\x6a\x83\x81\x96\x87\x90\x94\x82\xaa%$d\x96\x87\x82\xf0\x92\xb4\x82"
    "\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42";

// What an EX call parks: the slot table, the channels and their redraw flags.
struct SerialPdtParked {
  SerialPdtFrameSlot slots[kSerialPdtSlotCount];
  SerialPdtChannel channels[kSerialPdtChannelCount];
  int32_t redraw[kSerialPdtChannelCount][kSerialPdtSideCount];
};
// There is a single parking place, so EX pushes do not nest: a second push before the pop
// overwrites what the first one parked.
SerialPdtParked Parked{};

bool ValidChannel(int channel) { return channel >= 0 && channel < kSerialPdtChannelCount; }
bool ValidSide(int side) { return side >= 0 && side < kSerialPdtSideCount; }
bool ValidSlot(int slot) { return slot >= 0 && slot < kSerialPdtSlotCount; }

SerialPdtFrameSlot* Slots() { return LiveStateBlock.serialPdtFrameSlots; }

bool IsOneShot(int mode) {
  return mode == kSerialPdtPlainOnce || mode == kSerialPdtStretchOnce ||
         mode == kSerialPdtScrollOnce;
}
bool IsScroll(int mode) { return mode == kSerialPdtScrollOnce || mode == kSerialPdtScrollLoop; }
// A paused one-shot does not block, because it is not stepped and a wait on it could not end.
bool BlocksWait(const SerialPdtSide& s) { return IsOneShot(s.mode) && s.paused == 0; }

void CopyName(char* out, const char* name) {
  if (name == nullptr) {
    std::memset(out, 0, kSerialPdtNameSize);
    return;
  }
  StrCopy(out, name, kSerialPdtNameSize);
}

// Clears the saved record and frees the image together, so that a free slot does not keep a block
// that the next load would overwrite.
void EmptySlot(int slot) {
  std::memset(&Slots()[slot], 0, sizeof(SerialPdtFrameSlot));
  SerialPdtFrameImage& image = SerialPdtImages[slot];
  MemFree(image.block);
  image.size = image.pdt = image.width = image.height = image.kind = 0;
}

// An empty side record: no frames, nothing drawn, surviving the next transition.
void EmptySideRecord(SerialPdtSide& s) {
  std::memset(&s, 0, sizeof s);
  s.survives = 1;
  // Zero is a valid slot and frame index, so after the zero fill these fields need -1 to mean
  // none. No slot reference is released here: the caller must have released them or handed them
  // on.
  for (SerialPdtFrameEntry& e : s.frames) e.slot = -1;
  s.current = s.last = s.timeBase = s.lastDrawn = -1;
  s.lastDrawnPos[0] = s.lastDrawnPos[1] = -1;
}

// A debug-mode error past the log's filter, with the error beep.
void ReportError(const char* message) {
  int scene = -1;
  int line = 0;
  DebugMsgEngine.currentPosition(&scene, &line);
  DebugMsgAdd(scene, line, message, nullptr);
  DebugMsgShow(scene, line, message, nullptr);
  DebugMsgLog(message, nullptr, scene, line);
  PlaySystemSe(kErrorBeep);
}

// Brings a count into 0..256, so 300 becomes 256 and -5 becomes 0. Only the excess is reported,
// and only in debug mode, through the shared text buffer.
int ClampFrameCount(int count) {
  if (count > kSerialPdtFrameLimit) {
    if (DebugModeFlag != 0) {
      FormatString(SharedTextBuffer, kTooManyFramesText, kSerialPdtFrameLimit);
      ReportError(SharedTextBuffer);
    }
    return kSerialPdtFrameLimit;
  }
  return std::max(count, 0);
}

int G00Kind(int type) {
  if (type == 1) return kSerialPdtKindPalettised;
  if (type == 2) return kSerialPdtKindAlpha;
  return kSerialPdtKindOpaque;
}

int PdtKind(int mask) {
  if (mask == kPdt11Mask) return kSerialPdtKindPalettised;
  return mask != 0 ? kSerialPdtKindAlpha : kSerialPdtKindOpaque;
}

// Starts the count at 1, the reference of the caller who asked for the load. A reload that serves
// several entries has to put the real count back afterwards.
void RegisterSlot(int slot, const char* name, int expanded) {
  SerialPdtFrameSlot& s = Slots()[slot];
  s.expanded = expanded != 0 ? 1 : 0;
  s.refCount = 1;
  CopyName(s.name, name);
}

// The header's size and kind of a file that SerialPdtReadFrameFile accepted.
void FileImageInfo(std::span<const uint8_t> data, int pdt, int* width, int* height, int* kind) {
  if (pdt == 0) {
    G00HeaderFields header;
    G00ReadHeader(data, &header);
    *width = header.width;
    *height = header.height;
    *kind = G00Kind(header.type);
    return;
  }
  int mask = 0;
  GetPdtInfo(data, width, height, &mask);
  *kind = PdtKind(mask);
}

// The side's clock restarts: a frame its wait, a scroll its phase.
void RebaseSide(SerialPdtSide& s) { s.timeBase = AnimClock - s.phase; }

// Used when the clock has moved on without the animations. With the clock at 5000 and a scroll
// phase of 1200 the base becomes 3800, so the next step goes on from 1200 ms. Plain frames have
// phase 0 and begin their wait again.
void RebaseAllSides() {
  for (SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (SerialPdtSide& s : c.sides) RebaseSide(s);
  }
}

// An animation is hurried while skipping, unless the config setting is nonzero, or when the
// channel's own config value is set and the saved display switch is off. The channel indexes a
// table unchecked, so it must be valid.
bool FastMode(int channel) {
  if (Gameexe.program.animeHispeedMode == 0 && SkipActive != 0) return true;
  return Gameexe.tables.serialPdt[channel].value[0] != 0 &&
         SystemSave.shownSwitches[kShownWeather] == 0;
}

// Moves a frame animation on by at most one frame per call, however much time has passed, so a
// slow step delays frames but does not leave them out.
void StepFrames(int channel, int side, SerialPdtSide& s, int32_t now, bool fast) {
  SerialPdtSideWork& work = SerialPdtWork[channel][side];
  const bool oneShot = IsOneShot(s.mode);
  if (fast) {
    if (oneShot) {
      // The final draw uses the last drawn frame, so naming the last frame here makes a hurried
      // one-shot end on its closing picture without showing those between.
      s.current = s.lastDrawn = s.last;
      work.redraw = 1;
      SerialPdtFinishSide(channel, side);
      return;
    }
    // A hurried loop holds the frame it already shows and keeps its base at the present, so no
    // time builds up for when the hurry ends. One that has drawn nothing steps on normally.
    if (s.lastDrawn != -1) {
      s.timeBase = now;
      return;
    }
  }
  // Without frames a one-shot ends at once and a loop has nothing to show.
  if (s.frameCount <= 0 || s.current < 0 || s.current >= s.frameCount) {
    if (oneShot) SerialPdtFinishSide(channel, side);
    return;
  }
  // Unsigned subtraction keeps the elapsed time right when the clock wraps past the largest int32.
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(s.timeBase);
  const uint32_t wait = static_cast<uint32_t>(std::max(s.frames[s.current].wait, 0));
  if (elapsed < wait) return;
  work.redraw = 1;
  ++s.current;
  // Tested before the wrap to 0 below: with 10 frames and last 9, current reaches 10 here and the
  // one-shot ends instead of starting over. The index past the end does no harm, because the final
  // draw takes lastDrawn.
  if (oneShot && s.current == s.last + 1) {
    SerialPdtFinishSide(channel, side);
    return;
  }
  if (s.current >= s.frameCount) s.current = 0;
  const uint32_t next = static_cast<uint32_t>(std::max(s.frames[s.current].wait, 0));
  // The overshoot counts towards the next frame, but no further than its wait. With waits of 100
  // and then 50, 130 ms elapsed puts the base 30 ms back; 400 ms elapsed puts it 50 ms back, so
  // the next step moves on at once and the rest of the delay is dropped.
  s.timeBase = static_cast<int32_t>(static_cast<uint32_t>(now) - std::min(elapsed - wait, next));
}

void EndScroll(int channel, int side, SerialPdtSide& s) {
  // Sets up what the final draw needs: a frame to draw even if none was drawn before, the exact
  // end point, and the redraw flag without which nothing is drawn.
  s.lastDrawn = s.current;
  s.scrollPos[0] = s.scrollLine[2];
  s.scrollPos[1] = s.scrollLine[3];
  SerialPdtWork[channel][side].redraw = 1;
  SerialPdtFinishSide(channel, side);
}

// Turns elapsed time into a point on the scroll line. Unlike a frame animation it can jump several
// pixels in one step, since the position is computed from the phase and not counted up.
void StepScroll(int channel, int side, SerialPdtSide& s, int32_t now, bool fast) {
  const bool oneShot = s.mode == kSerialPdtScrollOnce;
  if (fast) {
    if (oneShot) {
      EndScroll(channel, side, s);
      return;
    }
    if (s.lastDrawn != -1) {
      // Moves the base along with the clock so that the phase stands still and the loop goes on
      // from the same point once the hurry ends.
      RebaseSide(s);
      return;
    }
  }
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(s.timeBase);
  const uint32_t time = static_cast<uint32_t>(std::max(s.scrollTime, 0));
  // A one-shot with a time of 0 ends on this first measured step, since any elapsed time is at
  // least 0.
  if (oneShot) {
    if (elapsed >= time) {
      EndScroll(channel, side, s);
      return;
    }
    s.phase = static_cast<int32_t>(elapsed);
  } else if (time == 0) {
    // A loop without a time stays at its start point.
    s.phase = 0;
  } else {
    const uint32_t phase = elapsed % time;
    // Takes whole cycles out of the elapsed time: with a time of 1000 and 2300 ms elapsed, the
    // base moves on by 2000 and the phase is 300.
    if (elapsed >= time) s.timeBase = static_cast<int32_t>(s.timeBase + (elapsed - phase));
    s.phase = static_cast<int32_t>(phase);
  }
  // The longer axis sets the number of steps. A line from (0, 0) to (99, 0) has extent 100, so
  // phase 250 of 1000 gives step 25 and phase 999 gives step 99, the end point.
  const int64_t extent = std::max(s.lineExtent[0], s.lineExtent[1]);
  // The product needs 64 bits: an extent of 2000 at a phase of 2000000 ms is already 4000000000. A
  // loop without a time would divide by zero, hence the test.
  const int64_t steps = time == 0 ? 0 : extent * s.phase / static_cast<int64_t>(time);
  int32_t x = 0, y = 0;
  StepAlongLine(s.scrollLine[0], s.scrollLine[1], s.scrollLine[2], s.scrollLine[3],
                static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX)), &x, &y);
  // A slow scroll often stays on the same pixel between steps, and then no redraw is asked for.
  if (x != s.scrollPos[0] || y != s.scrollPos[1]) {
    s.scrollPos[0] = x;
    s.scrollPos[1] = y;
    SerialPdtWork[channel][side].redraw = 1;
  }
}

void StepSide(int channel, int side) {
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  if (s.mode == kSerialPdtEmpty || s.paused != 0) return;
  const int32_t now = AnimClock;
  // The first step after a start only takes the clock, so time between set-up and this step does
  // not count against the first frame or the scroll.
  if (s.timeBase == -1) {
    s.timeBase = now;
    return;
  }
  const bool fast = FastMode(channel);
  if (IsScroll(s.mode)) {
    StepScroll(channel, side, s, now, fast);
  } else {
    StepFrames(channel, side, s, now, fast);
  }
}

bool SideBlocks(int channel, int side) { return BlocksWait(SerialPdtSideOf(channel, side)); }

// Side -1 stands for either side of the channel. Other values outside the range do not block.
bool ChannelBlocks(int channel, int side) {
  if (side == -1) return SideBlocks(channel, 0) || SideBlocks(channel, 1);
  return ValidSide(side) && SideBlocks(channel, side);
}

// With a count of 0 both bounds are -1, so an empty side gets no index.
int ClampIndex(int value, int count) { return std::clamp(value, -1, count - 1); }

// A loaded save is outside input: names end inside their fields, counts and indexes stay inside
// the tables, and the reference counts are those of the entries that name each slot.
void RepairLoadedRecords() {
  SerialPdtFrameSlot* slots = Slots();
  for (int i = 0; i < kSerialPdtSlotCount; ++i) {
    slots[i].name[kSerialPdtNameSize - 1] = '\0';
    slots[i].expanded = slots[i].expanded != 0 ? 1 : 0;
  }
  // Static, so the counts of an earlier load must be cleared before they are built up again.
  static int32_t refs[kSerialPdtSlotCount];
  std::fill(std::begin(refs), std::end(refs), 0);
  for (SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (SerialPdtSide& s : c.sides) {
      // Done before the entries are counted, because a side with an unknown mode is emptied and
      // must not hold references.
      if (s.mode < kSerialPdtEmpty || s.mode > kSerialPdtScrollLoop) EmptySideRecord(s);
      s.frameCount = std::clamp(s.frameCount, 0, kSerialPdtFrameLimit);
      s.current = ClampIndex(s.current, s.frameCount);
      s.last = ClampIndex(s.last, s.frameCount);
      s.lastDrawn = ClampIndex(s.lastDrawn, s.frameCount);
      // Goes through all 256 entries and not just frameCount of them, because clearing a side
      // releases each entry that has a slot, whatever the count says.
      for (SerialPdtFrameEntry& e : s.frames) {
        e.name[kSerialPdtNameSize - 1] = '\0';
        if (!ValidSlot(e.slot) || slots[e.slot].refCount <= 0) e.slot = -1;
        if (e.slot != -1) ++refs[e.slot];
      }
    }
  }
  for (int i = 0; i < kSerialPdtSlotCount; ++i) {
    // The saved count only decides whether a slot was in use. One saved with 5 but named by two
    // entries gets 2, and one that no entry names is freed, as nothing would ever release it.
    if (refs[i] == 0) {
      std::memset(&slots[i], 0, sizeof slots[i]);
    } else {
      slots[i].refCount = refs[i];
    }
  }
}

void FreeImage(SerialPdtFrameImage& image) {
  MemFree(image.block);
  image.size = image.pdt = image.width = image.height = image.kind = 0;
}

void FreeParked(SerialPdtFrameImage& image) {
  MemFree(image.parked);
  image.parkedSize = image.parkedPdt = image.parkedWidth = image.parkedHeight = 0;
  image.parkedKind = 0;
}

// The size goes with the image: a compressed g00 is decoded from its bytes after the return.
void SwapWithParked(SerialPdtFrameImage& image) {
  std::swap(image.block, image.parked);
  std::swap(image.size, image.parkedSize);
  std::swap(image.pdt, image.parkedPdt);
  std::swap(image.width, image.parkedWidth);
  std::swap(image.height, image.parkedHeight);
  std::swap(image.kind, image.parkedKind);
}

}  // namespace

// Checks no range, so callers must validate channel and side first.
SerialPdtSide& SerialPdtSideOf(int channel, int side) {
  return LiveStateBlock.serialPdtChannels[channel].sides[side];
}

// The texts stand in the order of the mode values, which serve as index. A new mode needs its text
// at the same place and a wider range test.
const char* SerialPdtModeText(int mode) {
  static const char* const kTexts[] = {
      "\x96\xa2\x8e\x67\x97\x70",                                // unused
      "\x83\x41\x83\x6a\x83\x81(\xdc\xdd\xbc\xae\xaf\xc4)",      // frames once
      "\x83\x41\x83\x6a\x83\x81(\xd9\xb0\xcc\xdf)",              // frames looping
      "\x95\xcf\x8c\x60\xb1\xc6\xd2(\xdc\xdd\xbc\xae\xaf\xc4)",  // stretched once
      "\x95\xcf\x8c\x60\xb1\xc6\xd2(\xd9\xb0\xcc\xdf)",          // stretched looping
      "\xbd\xb8\xdb\xb0\xd9(\xdc\xdd\xbc\xae\xaf\xc4)",          // scroll once
      "\xbd\xb8\xdb\xb0\xd9(\xd9\xb0\xcc\xdf)",                  // scroll looping
  };
  if (mode < kSerialPdtEmpty || mode > kSerialPdtScrollLoop) return "";
  return kTexts[mode];
}

// A hit adds a reference that the caller then owns and must store in an entry or release. Names
// compare without regard to case, and the expanded flag must match, so one file can fill two
// slots, decoded and as file bytes.
int SerialPdtFindSlot(const char* name, int expanded) {
  if (name == nullptr) return -1;
  char key[kSerialPdtNameSize];
  StrCopy(key, name, kSerialPdtNameSize);
  StrChangeCase(key, true);
  SerialPdtFrameSlot* slots = Slots();
  for (int i = 0; i < kSerialPdtSlotCount; ++i) {
    SerialPdtFrameSlot& s = slots[i];
    if (s.refCount <= 0 || s.expanded != expanded) continue;
    StrChangeCase(s.name, true);
    if (std::strcmp(s.name, key) == 0) {
      ++s.refCount;
      return i;
    }
  }
  return -1;
}

// Returns the byte size and leaves the block to the caller, who must free it or store it. On
// failure it returns 0 with nothing left to free. The pdt flag tells which decoder the bytes need.
int SerialPdtReadFrameFile(const char* name, MemBlock& bytes, int* pdt) {
  *pdt = 0;
  const ImageFileLocation at = FindImageFile(name);
  if (at.found == 0) {
    ReportImageFileError(name, kImageFileNotFound);
    return 0;
  }
  if (!at.pdt) {
    // A g00 the folder lacks is not read from the archive.
    const int size = at.found == 1 ? LoadFileOrPackEntry(at.file, bytes, kKindSlotG00,
                                                         KindPackSlot[kFoldNameG00])
                                   : 0;
    G00HeaderFields header;
    // The size is tested first, so the header is not read from an empty block.
    if (size <= 0 ||
        !G00ReadHeader({bytes.As<const uint8_t>(), static_cast<size_t>(size)}, &header)) {
      MemFree(bytes);
      ReportImageFileError(name, kImageFileG00Unreadable);
      return 0;
    }
    const std::span<uint8_t> data(bytes.As<uint8_t>(), static_cast<size_t>(size));
    // Runs on the bytes in place, which is why the span is writable, and before the caller can
    // keep or decode them.
    if (data[0] == 2) G00PrepareRegionTable(data);
    if (G00CheckFileSize(data, at.file) == 0) {
      MemFree(bytes);
      return 0;
    }
    return size;
  }
  const int size = LoadFileOrPackEntry(at.file, bytes, kKindSlotPdt, KindPackSlot[kFoldNamePdt]);
  int width = 0;
  // A file that is no pdt is as unreadable as an empty one.
  if (size > 0) {
    GetPdtInfo({bytes.As<const uint8_t>(), static_cast<size_t>(size)}, &width, nullptr, nullptr);
  }
  // The width doubles as the validity test: it stays 0 when nothing was read or the header reader
  // set none.
  if (width <= 0) {
    MemFree(bytes);
    ReportImageFileError(name, kImageFilePdtUnreadable);
    return 0;
  }
  *pdt = 1;
  return size;
}

// Success is judged by the block and not by the decoder's result: without a handle the size
// returned is 0. The caller owns the block.
int SerialPdtDecodeFrameBytes(std::span<const uint8_t> data, int pdt, const char* tag,
                              const char* name, MemBlock& block, int* width, int* height,
                              int* kind) {
  *width = *height = *kind = 0;
  if (pdt == 0) {
    const int size = G00DecodeToBuffer(data, block, 0, 0, width, height, kind, tag, true, name);
    return block.handle != 0 ? size : 0;
  }
  int mask = 0;
  const int size = DecodePdtImage(data, block, 0, &mask, true, width, height);
  *kind = PdtKind(mask);
  return block.handle != 0 ? size : 0;
}

// Returns 1 once the file is read and the slot registered with one reference; a failed read leaves
// the slot empty. The slot's image must already be free, because the compressed path stores its
// block over the old one.
int SerialPdtLoadSlotFile(int slot, const char* name, int expanded) {
  if (!ValidSlot(slot) || name == nullptr) return 0;
  MemBlock bytes;
  int pdt = 0;
  const int size = SerialPdtReadFrameFile(name, bytes, &pdt);
  if (size <= 0) {
    EmptySlot(slot);
    return 0;
  }
  const std::span<const uint8_t> data(bytes.As<const uint8_t>(), static_cast<size_t>(size));
  RegisterSlot(slot, name, expanded);
  SerialPdtFrameImage& image = SerialPdtImages[slot];
  image.pdt = pdt;
  FileImageInfo(data, pdt, &image.width, &image.height, &image.kind);
  if (expanded == 0) {
    // The file's block passes to the slot here, so this path must not free it, while the expanded
    // path below frees the bytes once they are decoded.
    image.block = bytes;
    image.size = size;
    return 1;
  }
  SerialPdtDecodeFrameBytes(data, pdt, kExpandTag, name, image.block, &image.width, &image.height,
                            &image.kind);
  MemFree(bytes);
  return 1;
}

// Fills one frame entry according to the keep mode: on demand stores just the name, the two kept
// modes find or load a slot, and any other value stores an entry with neither, which draws
// nothing.
void SerialPdtLoadFrame(int channel, int side, int index, int keepMode, int wait,
                        const char* name) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  if (index < 0 || index >= kSerialPdtFrameLimit) return;
  if (keepMode == kSerialPdtKeepOnDemand) {
    SerialPdtSetFrameEntry(channel, side, index, -1, wait, name);
    return;
  }
  if (keepMode != kSerialPdtKeepExpanded && keepMode != kSerialPdtKeepCompressed) {
    SerialPdtSetFrameEntry(channel, side, index, -1, wait, nullptr);
    return;
  }
  const int expanded = keepMode == kSerialPdtKeepExpanded ? 1 : 0;
  // A found slot has already gained the reference for this entry. A newly loaded one gets its
  // single reference from the registration, so neither case counts again here.
  int slot = SerialPdtFindSlot(name, expanded);
  const bool shared = slot >= 0;
  if (!shared) slot = SerialPdtFirstFreeSlot();
  if (CgAutoMarkSwitch != 0 && name != nullptr) CgTableSetFlagByName(1, name);
  // With no free slot or an unreadable file the entry goes in with slot -1 but keeps its name, so
  // it is treated like a frame drawn by name.
  if (!shared && slot >= 0 && SerialPdtLoadSlotFile(slot, name, expanded) == 0) slot = -1;
  SerialPdtSetFrameEntry(channel, side, index, slot, wait, name);
}

int SerialPdtFirstFreeSlot() {
  const SerialPdtFrameSlot* slots = Slots();
  for (int i = 0; i < kSerialPdtSlotCount; ++i) {
    if (slots[i].refCount == 0) return i;
  }
  return -1;
}

// Returns 0 without an image, 1 with decoded pixels and 2 when the slot holds file bytes. For 2
// the pixel pointer is left unset and the caller has to decode. Outputs the caller does not want
// may be null.
int SerialPdtGetSlotImage(int slot, const uint8_t** pixels, int* width, int* height, int* kind) {
  if (!ValidSlot(slot) || Slots()[slot].refCount <= 0) return 0;
  const SerialPdtFrameImage& image = SerialPdtImages[slot];
  // A slot can be in use without a block, as when its file was read but the decode gave none.
  if (image.block.handle == 0) return 0;
  if (width != nullptr) *width = image.width;
  if (height != nullptr) *height = image.height;
  if (kind != nullptr) *kind = image.kind;
  if (Slots()[slot].expanded == 0) return 2;
  if (pixels != nullptr) *pixels = image.block.As<const uint8_t>();
  return 1;
}

// Serves only slots that hold file bytes. The result is not kept in the slot, so it is decoded
// anew on each call and the caller frees the block.
int SerialPdtDecodeSlotTemp(int slot, MemBlock& block, int* width, int* height, int* kind) {
  if (SerialPdtGetSlotImage(slot, nullptr, nullptr, nullptr, nullptr) != 2) return 0;
  const SerialPdtFrameImage& image = SerialPdtImages[slot];
  const std::span<const uint8_t> file(image.block.As<const uint8_t>(),
                                      static_cast<size_t>(image.size));
  return SerialPdtDecodeFrameBytes(file, image.pdt, kExpandOneTag, Slots()[slot].name, block, width,
                                   height, kind);
}

// Gives back one reference; the image goes with the last one. A nonzero force empties the slot at
// once, even if other entries still name it.
void SerialPdtReleaseSlot(int slot, int force) {
  if (!ValidSlot(slot)) return;
  SerialPdtFrameSlot& s = Slots()[slot];
  --s.refCount;
  if (s.refCount <= 0 || force != 0) EmptySlot(slot);
}

int SerialPdtCountUsedSlots() {
  int used = 0;
  for (int i = 0; i < kSerialPdtSlotCount; ++i) used += Slots()[i].refCount > 0 ? 1 : 0;
  return used;
}

// Overwrites the entry without releasing the slot it named before, so that reference must already
// be gone. The reference to the new slot passes to the entry.
void SerialPdtSetFrameEntry(int channel, int side, int index, int slot, int wait,
                            const char* name) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  if (index < 0 || index >= kSerialPdtFrameLimit) return;
  SerialPdtFrameEntry& e = SerialPdtSideOf(channel, side).frames[index];
  e.slot = slot;
  e.wait = wait;
  CopyName(e.name, name);
}

// Starts a side on frames already entered: it reads the size of frame 0 from its slot and leaves
// the entries alone. It also does not clear an animation that was there, so the caller must do
// that before entering frames.
void SerialPdtStartSide(int channel, int side, int mode, int paused, int standby, int redraw,
                        const int32_t dest[4], const int32_t scrollLine[4], int frameCount,
                        int scrollTime) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  s.mode = mode;
  s.paused = paused;
  s.standby = standby;
  s.survives = 1;
  s.detached = 0;
  std::copy_n(dest, 4, s.dest);
  int width = 0, height = 0;
  SerialPdtGetSlotImage(s.frames[0].slot, nullptr, &width, &height, nullptr);
  // Without a first image the line shrinks to (0, 0).
  const int maxX = std::max(width - 1, 0);
  const int maxY = std::max(height - 1, 0);
  // Keeps both ends of the line inside the first image: at a width of 640 an end x of 700 becomes
  // 639.
  s.scrollLine[0] = std::clamp(scrollLine[0], 0, maxX);
  s.scrollLine[1] = std::clamp(scrollLine[1], 0, maxY);
  s.scrollLine[2] = std::clamp(scrollLine[2], 0, maxX);
  s.scrollLine[3] = std::clamp(scrollLine[3], 0, maxY);
  s.scrollPos[0] = s.scrollLine[0];
  s.scrollPos[1] = s.scrollLine[1];
  // Counts both end pixels, so a line that stays on one pixel has extent 1 and not 0.
  s.lineExtent[0] = std::abs(s.scrollLine[2] - s.scrollLine[0]) + 1;
  s.lineExtent[1] = std::abs(s.scrollLine[3] - s.scrollLine[1]) + 1;
  s.firstSize[0] = width;
  s.firstSize[1] = height;
  s.scrollTime = scrollTime;
  s.phase = 0;
  s.frameCount = ClampFrameCount(frameCount);
  s.current = s.frameCount > 0 ? 0 : -1;
  s.last = s.frameCount - 1;
  s.timeBase = -1;
  s.lastDrawn = -1;
  s.lastDrawnPos[0] = s.lastDrawnPos[1] = -1;
  SerialPdtWork[channel][side].redraw = redraw;
  ++SerialPdtWork[channel][side].changes;
}

void SerialPdtSetFrameCount(int channel, int side, int count) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  s.frameCount = ClampFrameCount(count);
  s.last = s.frameCount - 1;
}

// Takes the side before the channel, the other way round from the functions around it.
void SerialPdtEndAtFrame(int side, int channel, int frame) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  if (s.mode == kSerialPdtEmpty) return;
  // A scroll has no frame to end at, so it finishes where it stands, without the jump to the end
  // point that a completed scroll makes.
  if (IsScroll(s.mode)) {
    SerialPdtFinishSide(channel, side);
    return;
  }
  if (s.mode == kSerialPdtPlainLoop) s.mode = kSerialPdtPlainOnce;
  if (s.mode == kSerialPdtStretchLoop) s.mode = kSerialPdtStretchOnce;
  // An end frame already passed is reached by wrapping: with 10 frames, current 7 and last 3, it
  // plays 7, 8, 9, 0, 1, 2, 3 and then ends. A frame out of range means the last one.
  s.last = frame >= 0 && frame < s.frameCount ? frame : s.frameCount - 1;
}

// Ends a side without drawing and gives back its slots. A side already empty only has its change
// counted.
void SerialPdtClearSide(int channel, int side) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  ++SerialPdtWork[channel][side].changes;
  if (s.mode == kSerialPdtEmpty) return;
  s.mode = kSerialPdtEmpty;
  for (SerialPdtFrameEntry& e : s.frames) {
    if (e.slot != -1) SerialPdtReleaseSlot(e.slot, 0);
    // Dropping the slot number right after the release keeps a later clear from releasing the same
    // reference twice.
    e.slot = -1;
    std::memset(e.name, 0, sizeof e.name);
  }
  s.survives = 1;
  s.detached = 0;
}

// Blanks the record without releasing slots, for cases where another copy of it has taken over the
// references. To drop an animation, clear the side instead.
void SerialPdtResetSide(int channel, int side) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  EmptySideRecord(SerialPdtSideOf(channel, side));
  SerialPdtWork[channel][side].redraw = 0;
  ++SerialPdtWork[channel][side].changes;
}

void SerialPdtFinishSide(int channel, int side) {
  if (!ValidChannel(channel) || !ValidSide(side)) return;
  // The order matters: the stack entry and the final draw both need the side's frames, and the
  // clear at the end releases them. The side number is also the number of the bank drawn into.
  SerialPdtPushGrpStack(channel, side);
  SerialPdtDrawSide(channel, side, 1, side);
  SerialPdtClearSide(channel, side);
}

void SerialPdtFinishAllSides(int side) {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    SerialPdtFinishSide(channel, side);
  }
}

void SerialPdtMoveBackToFront(int channel) {
  if (!ValidChannel(channel)) return;
  SerialPdtClearSide(channel, 0);
  SerialPdtChannel& c = LiveStateBlock.serialPdtChannels[channel];
  // The references move with the copied record, which is why the back side is reset and not
  // cleared. An image both sides shared had two references, lost one when the front was cleared
  // and stays loaded.
  c.sides[0] = c.sides[1];
  SerialPdtWork[channel][0].redraw = SerialPdtWork[channel][1].redraw;
  SerialPdtResetSide(channel, 1);
}

void SerialPdtMoveAllBackToFront() {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    SerialPdtMoveBackToFront(channel);
  }
}

void SerialPdtDetachFront(int channel) {
  if (!ValidChannel(channel)) return;
  SerialPdtSide& s = SerialPdtSideOf(channel, 0);
  // The mark makes the next screen change drop the side whatever the new picture covers. Standby
  // must go as well, because the commit after a transition passes over sides on standby.
  s.detached = 1;
  s.standby = 0;
}

void SerialPdtDetachAllFronts() {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    SerialPdtDetachFront(channel);
  }
}

int SerialPdtAnyOneShotRunning(int side) {
  if (!ValidSide(side)) return 0;
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    if (SideBlocks(channel, side)) return 1;
  }
  return 0;
}

int SerialPdtCountUsedSides() {
  int used = 0;
  for (const SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (const SerialPdtSide& s : c.sides) used += s.mode != kSerialPdtEmpty ? 1 : 0;
  }
  return used;
}

// Counts a side only if it is neither empty, paused nor on standby, and accepts loops, unlike the
// wait tests, which look for one-shots.
int SerialPdtChannelRunning(int channel) {
  if (!ValidChannel(channel)) return 0;
  for (const SerialPdtSide& s : LiveStateBlock.serialPdtChannels[channel].sides) {
    if (s.mode != kSerialPdtEmpty && s.paused == 0 && s.standby == 0) return 1;
  }
  return 0;
}

void SerialPdtStepAll() {
  // Nothing moves during an EX call; the pop rebases the clocks, so the time spent there is not
  // made up.
  if (LiveStateBlock.exCallInProgress != 0) return;
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    for (int side = 0; side < kSerialPdtSideCount; ++side) StepSide(channel, side);
  }
}

// True means the wait is over. Channel -1 asks for every channel and side -1 for both sides. A
// channel or side out of range counts as over, so it cannot hang the script.
bool SerialPdtWaitStep(int channel, int side) {
  if (channel == -1) {
    for (int c = 0; c < kSerialPdtChannelCount; ++c) {
      if (ChannelBlocks(c, side)) return false;
    }
    return true;
  }
  if (!ValidChannel(channel)) return true;
  return !ChannelBlocks(channel, side);
}

void SerialPdtNoteScreenChange(int coversScreen) {
  for (SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    SerialPdtSide& front = c.sides[0];
    const SerialPdtSide& back = c.sides[1];
    // A front side is marked to go if a started back side will replace it, if it was detached, or
    // if it is started and the new picture covers the screen. The drop itself waits for the
    // commit, so the side lives through the transition.
    if ((back.mode != kSerialPdtEmpty && back.standby == 0) || front.detached != 0 ||
        (coversScreen == 1 && front.standby == 0)) {
      front.survives = 0;
    }
  }
}

int SerialPdtAnyLive() {
  for (const SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (const SerialPdtSide& s : c.sides) {
      if (s.mode != kSerialPdtEmpty && (s.standby == 0 || s.detached != 0)) return 1;
    }
  }
  return 0;
}

void SerialPdtCommitAfterWipe() {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    const SerialPdtSide& front = SerialPdtSideOf(channel, 0);
    if (front.mode != kSerialPdtEmpty && front.standby == 0) {
      if (front.survives == 0) {
        SerialPdtClearSide(channel, 0);
      } else if (front.lastDrawn != -1) {
        // A surviving side that has already drawn is drawn again, since its next frame change may
        // be far off.
        SerialPdtWork[channel][0].redraw = 1;
      }
    }
    const SerialPdtSide& back = SerialPdtSideOf(channel, 1);
    if (back.mode != kSerialPdtEmpty && back.standby == 0) SerialPdtMoveBackToFront(channel);
  }
  // The marks hold for one transition only, so they return to their defaults, also on sides that
  // kept their place.
  for (SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (SerialPdtSide& s : c.sides) {
      s.survives = 1;
      s.detached = 0;
    }
  }
}

void SerialPdtReloadAfterLoad() {
  // The images belong to the slots the load replaced.
  for (SerialPdtFrameImage& image : SerialPdtImages) FreeImage(image);
  for (auto& channel : SerialPdtWork) {
    for (SerialPdtSideWork& work : channel) work.redraw = 0;
  }
  // Must come before the files are read: the loop below relies on names that end inside their
  // fields and on counts that match the entries.
  RepairLoadedRecords();
  SerialPdtFrameSlot* slots = Slots();
  static bool lost[kSerialPdtSlotCount];
  for (int i = 0; i < kSerialPdtSlotCount; ++i) {
    lost[i] = false;
    if (slots[i].refCount == 0) continue;
    if (CgAutoMarkSwitch != 0) CgTableSetFlagByName(1, slots[i].name);
    const int32_t refs = slots[i].refCount;
    // The name is copied out because the load rewrites the slot, and clears it on failure, while
    // still using the name it was given.
    char name[kSerialPdtNameSize];
    StrCopy(name, slots[i].name, kSerialPdtNameSize);
    if (SerialPdtLoadSlotFile(i, name, slots[i].expanded) != 0) {
      // Registering the slot set its count to 1. Without putting the real count back, the first of
      // several entries to be released would free the image for the others.
      slots[i].refCount = refs;
    } else {
      lost[i] = true;
    }
  }
  // The entries of a slot that could not be loaded keep their names but not the slot, which a
  // later frame may take: releasing it then would free that frame's image.
  for (SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    for (SerialPdtSide& s : c.sides) {
      for (SerialPdtFrameEntry& e : s.frames) {
        if (e.slot != -1 && lost[e.slot]) e.slot = -1;
      }
    }
  }
}

// Asks for a redraw only of front sides that had drawn before the save; the others draw when their
// first step flags them.
void SerialPdtMarkRedrawAfterLoad() {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    const SerialPdtSide& front = SerialPdtSideOf(channel, 0);
    if (front.mode != kSerialPdtEmpty && front.lastDrawn != -1) {
      SerialPdtWork[channel][0].redraw = 1;
    }
  }
}

void SerialPdtSlotsExcallPush() {
  // Leftovers of an earlier push must go first, or the swap below would bring them back as live
  // images.
  for (SerialPdtFrameImage& image : SerialPdtImages) FreeParked(image);
  std::memcpy(Parked.slots, Slots(), sizeof Parked.slots);
  // After the swap the live images are empty, matching the slot table that is zeroed next, so the
  // EX call starts with free slots.
  for (SerialPdtFrameImage& image : SerialPdtImages) SwapWithParked(image);
  std::memset(Slots(), 0, sizeof Parked.slots);
}

void SerialPdtChannelsExcallPush() {
  std::memcpy(Parked.channels, LiveStateBlock.serialPdtChannels, sizeof Parked.channels);
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    for (int side = 0; side < kSerialPdtSideCount; ++side) {
      // Read before the reset, which sets the flag to 0.
      Parked.redraw[channel][side] = SerialPdtWork[channel][side].redraw;
      // A reset and not a clear: the parked records still hold their references, and releasing
      // them would free images needed after the call.
      SerialPdtResetSide(channel, side);
    }
  }
  if (DebugModeFlag != 0) SerialPdtDebugRefresh = 1;
}

void SerialPdtChannelsExcallPop() {
  // Overwrites the sides of the EX call without releasing their slots; the slot pop empties the
  // whole live table anyway.
  std::memcpy(LiveStateBlock.serialPdtChannels, Parked.channels, sizeof Parked.channels);
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    for (int side = 0; side < kSerialPdtSideCount; ++side) {
      SerialPdtWork[channel][side].redraw = Parked.redraw[channel][side];
      ++SerialPdtWork[channel][side].changes;
    }
  }
  RebaseAllSides();
}

void SerialPdtSlotsExcallPop() {
  // The slots of the EX call are emptied before the parked ones return. Doing it after the copy
  // would wipe the restored names and counts and free the restored images.
  for (int slot = 0; slot < kSerialPdtSlotCount; ++slot) EmptySlot(slot);
  for (SerialPdtFrameImage& image : SerialPdtImages) SwapWithParked(image);
  std::memcpy(Slots(), Parked.slots, sizeof Parked.slots);
}

void SerialPdtRebaseTimes() { RebaseAllSides(); }

// Returns the first frame name with a known thumbnail, going through the front sides in channel
// order. All entries are searched, including those without a slot, since the name is enough.
const char* SerialPdtFindThumbnailName() {
  for (const SerialPdtChannel& c : LiveStateBlock.serialPdtChannels) {
    const SerialPdtSide& front = c.sides[0];
    if (front.mode == kSerialPdtEmpty) continue;
    for (const SerialPdtFrameEntry& e : front.frames) {
      if (e.name[0] == '\0') continue;
      if (const char* found = LookupThumbnailName(e.name, true)) return found;
    }
  }
  return nullptr;
}

// Both tables start all zero: the pages a start has not written yet stay untouched.
void SerialPdtInitFrames() {
  // Nothing is freed here, so this belongs before the first frame is loaded; later it would lose
  // the blocks the image table holds.
  platform::ZeroFill(Slots(), sizeof Parked.slots);
  platform::ZeroFill(SerialPdtImages, sizeof SerialPdtImages);
}

// Also sets the change counters back to 0 and releases no slots, so it is meant for a start and
// not for dropping running animations.
void SerialPdtInitChannels() {
  for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
    for (int side = 0; side < kSerialPdtSideCount; ++side) {
      EmptySideRecord(SerialPdtSideOf(channel, side));
      SerialPdtWork[channel][side] = {};
    }
  }
  SerialPdtDebugRefresh = 0;
}

void SerialPdtFreeFrames() {
  for (int slot = 0; slot < kSerialPdtSlotCount; ++slot) EmptySlot(slot);
}

// Frees only the images parked by an EX push; the live ones go with the slots in
// SerialPdtFreeFrames.
void SerialPdtFreeFrameImages() {
  for (SerialPdtFrameImage& image : SerialPdtImages) FreeParked(image);
}

}  // namespace sf
