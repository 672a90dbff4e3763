/*
 * Holds the message windows' work records and does the operations that initialise, lay out, move,
 * keep and repair them. Character size and spacing give a pitch, the pitch and the column and row
 * counts give the layout's sizes, and the frame rectangles are built around those sizes at the
 * window's move position, so a change early in that chain needs the later steps run again. A show
 * request is written to the work and then noted as a transition. Around a special call all windows
 * are copied into one set of slots and copied back afterwards, with the image references counted
 * on both sides.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "base/system_save_record.h"
#include "base/untouched_pages.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "text/msg_windows.h"
#include "text/waku_images.h"

namespace sf {

MsgWinWork MsgWinWorks[kMsgWinCount];
// One bit per window, bit n for window n. A set bit only says that the window may be concerned, so
// whoever walks the mask still tests the work itself.
std::uint64_t MsgWinMayHoldText = 0;
std::uint64_t MsgWinMayBeRequested = 0;

namespace {

// Finds the window from the address of one of its fields: the byte offset into the array divided
// by the size of a work. A field of MsgWinWorks[3] lies between three and four sizes from the
// start and sets bit 3. An address outside the array marks nothing, so a work that lives elsewhere
// leaves the mask alone.
void MarkMsgWinOf(std::uint64_t& windows, const void* field) {
  const auto at = reinterpret_cast<std::uintptr_t>(field);
  const auto first = reinterpret_cast<std::uintptr_t>(&MsgWinWorks[0]);
  if (at < first || at >= first + sizeof MsgWinWorks) return;
  windows |= std::uint64_t{1} << ((at - first) / sizeof(MsgWinWork));
}

}  // namespace

void MarkMsgWinMayHoldText(const void* field) { MarkMsgWinOf(MsgWinMayHoldText, field); }
void MarkMsgWinMayBeRequested(const void* field) { MarkMsgWinOf(MsgWinMayBeRequested, field); }

KeyWaitCursorRecord KeyWaitCursor;
SelCursorRecord SelCursor;
// Set to 1 when a window that was not in use is shown; kept and put back around a special call.
int MsgWinOpenWait = 0;
// While this is not 0, MsgWinMaskGetRequested reports every selected window as not requested.
int VoiceOnlyHideText = 0;

namespace {

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }

// A negative configured size counts as 0, so the first text line never starts above the text area.
int LubySize(int window) { return Settings(window).lubySize > 0 ? Settings(window).lubySize : 0; }

int ClampMojiSize(int size) { return std::clamp(size, kMsgWinMinMojiSize, kMsgWinMaxMojiSize); }

// The configured spacings for the window's character size: the pitch stays at least one pixel,
// or a line would never fill.
void TakeConfiguredMojiRep(MsgWinState& state, const MsgWinSettings& settings) {
  // With a size of 24 and a configured spacing of -30 the larger of -30 and -23 is taken, which
  // leaves a pitch of 24 - 23 = 1.
  state.mojiRepX = std::max(settings.mojiRep[0], 1 - state.mojiSize);
  state.mojiRepY = settings.mojiRep[1];
}

// What a special call keeps of one window.
struct MsgWinCallSlot {
  MsgWinLayoutValues layout;
  // The stores are the slot's own copies, made by CopyMsgStore and given up in FreeMsgWinCallSlot.
  MsgStore store;
  MsgStore nameStore;
  MsgWinState state;
  // No image held until a call keeps the faces: 0 is a cache slot like any other, and releasing
  // it would free an image someone else holds.
  int faceSlots[kMsgWinFaceCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int shown = 0;
};
// The initialiser of faceSlots lists eight values. With a larger count the added entries would
// start as 0, which is a real cache slot, so the list must grow with the count.
static_assert(kMsgWinFaceCount == 8);

// The call slots and the window-wide values kept with them.
struct MsgWinCallKeep {
  // 1 from a save until a restore that frees the slots. RestoreAllMsgWin does nothing while it is
  // 0.
  int held = 0;
  MsgWinCallSlot slots[kMsgWinCount] = {};
  KeyWaitCursorRecord keyWait;
  SelCursorRecord sel;
  int openWait = 0;
  MsgTextLogRecord log = {};
  char speakerName[kDebugSpeakerNameSize] = {};
};
MsgWinCallKeep CallKeep;

// Empty values to compare with, whose padding is zero like the initial image's.
constexpr MsgWinLayoutValues kNoLayout = {};
constexpr MsgWinState kNoState = {};
constexpr WakuPartTile kNoTile = {};
constexpr AnimValue kNoAnim = {};
constexpr MemBlock kNoBlock = {};
constexpr MsgStore kNoStore = {};

// Gives up what the slot owns: both stores and one reference per face image. Each face number
// becomes -1 after its release, so a second call cannot give up the same reference again. The
// layout, the state and the shown value stay as they were.
void FreeMsgWinCallSlot(MsgWinCallSlot& slot) {
  FreeMsgStore(slot.store);
  FreeMsgStore(slot.nameStore);
  for (int& face : slot.faceSlots) {
    G00FsRelease(face);
    SetIfChanged(face, -1);
  }
}

// Also clears the plain values, writing only those that differ, so a slot that was never filled is
// not written to.
void ResetMsgWinCallSlot(int window) {
  MsgWinCallSlot& slot = CallKeep.slots[window];
  FreeMsgWinCallSlot(slot);
  AssignIfChanged(slot.layout, kNoLayout);
  AssignIfChanged(slot.state, kNoState);
  SetIfChanged(slot.shown, 0);
}

// Forgets the image numbers without releasing them, so the button must not hold a reference of its
// own at this point.
void ResetMsgWinButton(MsgWinButton& button) {
  SetIfChanged(button.slot, -1);
  SetIfChanged(button.previousSlot, -1);
  DisplayParamsResetIfChanged(&button.disp);
  DisplayParamsResetIfChanged(&button.dispPrevious);
  SetIfChanged(button.x, 0);
  SetIfChanged(button.y, 0);
}

// Cuts a face name to its field on a character boundary and terminates it.
void TerminateFaceName(char (&name)[kFaceNameSize]) {
  // Counts the bytes of whole characters that fit before the last byte of the field, which is
  // reserved for the terminator.
  int end = 0;
  while (end < kFaceNameSize - 1 && name[end] != 0) {
    const auto lead = static_cast<unsigned char>(name[end]);
    const int width = lead >= 0x80 && lead <= 0xFD ? 2 : 1;
    // A two-byte character whose second byte would fall on the terminator's place is dropped
    // whole, so the name does not end in half a character.
    if (end + width > kFaceNameSize - 1) break;
    end += width;
  }
  // Clears everything behind the name, not just one byte, so no leftover of a longer or damaged
  // name stays in the field. At least one byte is left to clear, because end never passes the last
  // index.
  std::memset(name + end, 0, kFaceNameSize - end);
}

// -1 passes as a valid value beside the indices 0 to 255. A loaded 300 with a configured 7 becomes
// 7.
int RepairColour(int value, int configured) {
  return value >= -1 && value <= 255 ? value : configured;
}

// The frame set the window is drawn in, -1 none.
int WakuSetOf(int set) { return set >= 0 && set < kWakuSetCount ? set : -1; }

// Without a frame the content is the whole window, so the outer and the inner rectangle are the
// same.
MsgWinFrameRects PlainFrame(int x, int y, int width, int height) {
  MsgWinFrameRects rects;
  rects.outer = {x, y, width, height};
  rects.inner = rects.outer;
  return rects;
}

// The frame of a set around content of the given size at x, y.
MsgWinFrameRects FrameAround(int x, int y, int set, int frame, int width, int height) {
  // A set of type 5 takes its outer size from WakuFixedSize instead of from tiles, and -1 on an
  // axis means the content's own size. A fixed size of 640 and -1 around content of 500 by 120
  // gives an outer rectangle of 640 by 120, while the inner one stays 500 by 120.
  if (Gameexe.windows.wakuType[set] == 5) {
    const auto& fixed = WakuFixedSize[set];
    MsgWinFrameRects rects = PlainFrame(x, y, width, height);
    rects.outer.w = fixed[0] == -1 ? width : fixed[0];
    rects.outer.h = fixed[1] == -1 ? height : fixed[1];
    return rects;
  }
  return ComputeWakuRects(x, y, set, frame, width, height);
}

}  // namespace

// Overwrites the entries without freeing their pixels, so it is only for a cache that owns none.
// FreeWakuPartCache is the one that frees.
void InitWakuPartCache(WakuPartTile (&cache)[kWakuPartTiles]) {
  for (WakuPartTile& tile : cache) AssignIfChanged(tile, kNoTile);
}

void FreeWakuPartCache(WakuPartTile (&cache)[kWakuPartTiles]) {
  for (WakuPartTile& tile : cache) {
    MemFree(tile.pixels);
    tile = {};
  }
}

// Returns the part repeated countX by countY times as one image, built on the first request and
// reused while set, frame, part and both counts stay the same. The caller picks the entry, and a
// request with other values replaces what it held, so an earlier pointer must not be used after
// that. Null means that there is nothing to draw: no image, an empty count or part, a tile too
// large, or no memory.
const WakuPartTile* GetWakuPartTile(WakuPartTile (&cache)[kWakuPartTiles], int entry, int set,
                                    int frame, int part, int countX, int countY) {
  if (entry < 0 || entry >= kWakuPartTiles) return nullptr;
  WakuPartTile& tile = cache[entry];
  if (tile.pixels.handle != 0 && tile.keyA == set && tile.keyB == frame && tile.part == part &&
      tile.countX == countX && tile.countY == countY) {
    return &tile;
  }
  MemFree(tile.pixels);
  // The entry is emptied before the checks that can fail. A failed build therefore leaves no pixel
  // handle, cannot be taken for a match later, and is tried again on the next request.
  tile = {};
  const WakuImageRecord* record = WakuImageOf(set, frame);
  if (record == nullptr || record->frame.block.handle == 0 || countX <= 0 || countY <= 0) {
    return nullptr;
  }
  int partWidth = 0, partHeight = 0;
  G00ImageGetCellSize(&record->frame, part, &partWidth, &partHeight);
  if (partWidth <= 0 || partHeight <= 0) return nullptr;
  // A tile is at most a little larger than the screen it repeats over.
  const std::int64_t width = std::int64_t{countX} * partWidth;
  // The products are taken in 64 bits, so that a large count is caught by the limit below instead
  // of wrapping around.
  const std::int64_t height = std::int64_t{countY} * partHeight;
  // The limit is three screens on each axis. On a screen 640 wide, 59 parts of 32 pixels make 1888
  // and pass, while 60 make 1920 and are refused.
  if (width >= 3 * std::int64_t{Gameexe.early.screenWidth} ||
      height >= 3 * std::int64_t{Gameexe.early.screenHeight}) {
    return nullptr;
  }
  MemAlloc(tile.pixels, static_cast<int>(width * height * 4), "waku_parts");
  if (tile.pixels.handle == 0) return nullptr;
  auto* pixels = tile.pixels.As<std::uint32_t>();
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // Only the first band, one part high, is drawn through the image code; the bands below are plain
  // copies of it. A part of 16 by 8 repeated 3 by 4 times gives a band of 48 by 8, that is 384
  // pixels or 1536 bytes, copied three times to fill 48 by 32.
  G00DrawPatternRepeated(&record->frame, part, pixels, w, partHeight, countX);
  const std::size_t band = static_cast<std::size_t>(w) * partHeight;
  for (int row = 1; row < countY; ++row) std::memcpy(pixels + band * row, pixels, band * 4);
  // The keys are written once the pixels are complete, so a matching entry can be drawn as it is.
  tile.keyA = set;
  tile.keyB = frame;
  tile.part = part;
  tile.countX = countX;
  tile.countY = countY;
  tile.width = w;
  tile.height = h;
  return &tile;
}

// Gives up the window's reference to the face image and clears the name and mode in the state. A
// name still pending in the work is left alone, unlike in ResetMsgWinFace.
void ReleaseMsgWinFace(int window, int face) {
  if (!ValidWindow(window) || face < 0 || face >= kMsgWinFaceCount) return;
  MsgWinFaceWork& work = MsgWinWorks[window].faces[face];
  MsgWinFaceState& state = MsgWinStates[window].faces[face];
  G00FsRelease(work.slot);
  work.slot = -1;
  std::memset(state.name, 0, sizeof state.name);
  state.mode = -1;
}

void ReleaseMsgWinFaces(int window) {
  for (int face = 0; face < kMsgWinFaceCount; ++face) ReleaseMsgWinFace(window, face);
}

// Puts a face back to its configured start. The image number is dropped without a release, so a
// face that still holds an image has to go through ReleaseMsgWinFace first.
void ResetMsgWinFace(int window, int face) {
  if (!ValidWindow(window) || face < 0 || face >= kMsgWinFaceCount) return;
  MsgWinFaceWork& work = MsgWinWorks[window].faces[face];
  MsgWinFaceState& state = MsgWinStates[window].faces[face];
  SetIfChanged(work.slot, -1);
  FillIfChanged(work.pendingName, '\0');
  SetIfChanged(work.pendingMode, -1);
  SetIfChanged(work.releaseFlag, 0);
  DisplayParamsResetIfChanged(&work.disp);
  std::memset(state.name, 0, sizeof state.name);
  state.mode = -1;
  state.reserved = 0;
  std::copy(std::begin(Settings(window).face[face].values),
            std::end(Settings(window).face[face].values), state.values);
}

// Has to run after each change of the character size or spacing, because the line tests and the
// layout read the pitch and not the size. A size of 24 with spacings 2 and 6 and a lubySize of 10
// gives a pitch of 26 by 40.
void UpdateMsgWinTextMetrics(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Settings(window);
  MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  const int advance = state.mojiSize + state.mojiRepX;
  layout.pitchX = advance;
  layout.pitchY =
      state.mojiSize + state.mojiRepY + (settings.lubySize != 0 ? settings.lubySize : 0);
  // Three alternatives for the space to the right of the text, of which LayoutMsgWinText picks
  // one. With a pitch of 26 and mojiPos[3] of 8 the first is 26 + 13 + 8 = 47 and the second 34.
  layout.allowance[0] = advance + advance / 2 + settings.mojiPos[3];
  layout.allowance[1] = settings.mojiPos[3] + advance;
  layout.allowance[2] = std::max(settings.mojiPos[2], settings.mojiPos[3]);
}

// Bit 0 of mode anchors x to the right edge and bit 1 anchors y to the bottom; anything above 3
// counts as both. Only the base is recorded here. The window moves when ResetMsgWinMovePos or
// ApplyMsgWinBasePos takes the base over.
void SetMsgWinBasePos(int window, int x, int y, int mode) {
  if (!ValidWindow(window)) return;
  if (mode > 3) mode = 3;
  MsgWinState& state = MsgWinStates[window];
  state.baseX = x;
  state.baseY = y;
  state.baseXAnchor = (mode & 1) != 0 ? 1 : 0;
  state.baseYAnchor = (mode & 2) != 0 ? 1 : 0;
}

// -1 asks for the configured size. The spacings are taken from the configuration each time, so
// values set for the window before are lost. The pitch follows at once, but the buffer size and
// the window size stay until the text is laid out again.
void SetMsgWinMojiSize(int window, int size) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  state.mojiSize = ClampMojiSize(size == -1 ? Settings(window).mojiSize : size);
  TakeConfiguredMojiRep(state, Settings(window));
  UpdateMsgWinTextMetrics(window);
}

void SetMsgWinMojiSizeAll(int size) {
  for (int window = 0; window < kMsgWinCount; ++window) SetMsgWinMojiSize(window, size);
}

// -1 means the defaults, 0 for the text and 255 for the shadow. Another value outside 0 to 255
// leaves that colour as it is.
void SetMsgWinColorsAll(int text, int shadow) {
  for (MsgWinState& state : MsgWinStates) {
    if (text == -1) {
      state.mojiColor = 0;
    } else if (text >= 0 && text <= 255) {
      state.mojiColor = text;
    }
    if (shadow == -1) {
      state.shadowColor = 255;
    } else if (shadow >= 0 && shadow <= 255) {
      state.shadowColor = shadow;
    }
  }
}

// Takes back one direction's configured mode and time, the closing one when close is not 0. Either
// call also switches the window's animations on again.
void ResetMsgWinAnm(int window, int close) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Settings(window);
  state.anmUse = 1;
  if (close == 0) {
    state.openAnmMod = settings.openAnmMod;
    state.openAnmTime = settings.openAnmTime;
  } else {
    state.closeAnmMod = settings.closeAnmMod;
    state.closeAnmTime = settings.closeAnmTime;
  }
}

void ResetMsgWinAnmAll(int close) {
  for (int window = 0; window < kMsgWinCount; ++window) ResetMsgWinAnm(window, close);
}

// Moves the writing position to the start of the first line. The indent survives only while
// lineKeepIndent is set, and textY leaves lubySize pixels free above the line.
void ResetMsgWinTextPos(int window) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  if (MsgWinWorks[window].lineKeepIndent == 0) state.lineStartX = 0;
  state.textX = state.lineStartX;
  state.textY = LubySize(window);
}

// The type tells how much must fit: 0 two cells, 1 one cell, 2 half a cell. Other types always
// fit.
int FitsOnMsgWinLine(int window, int type) {
  if (!ValidWindow(window)) return 0;
  const MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  int width = 0;
  switch (type) {
    case 0:
      width = 2 * layout.pitchX;
      break;
    case 1:
      width = layout.pitchX;
      break;
    case 2:
      width = layout.pitchX / 2;
      break;
    default:
      return 1;
  }
  // With a pitch of 26 and 20 columns laid out with both flags 0, bufWidth is 554. After 20
  // characters textX is 520: one more cell ends at 546 and fits, two cells end at 572 and do not.
  return MsgWinStates[window].textX + width <= layout.bufWidth ? 1 : 0;
}

int FitsNextMsgWinLine(int window) {
  if (!ValidWindow(window)) return 0;
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  // With a size of 24, a pitchY of 40, a lubySize of 10 and 3 rows, bufHeight is 116. From textY
  // 10 the sum is 74 and from 50 it is 114, so both have a next line; from 90 it is 154, and the
  // page is full.
  return layout.pitchY + state.textY + state.mojiSize <= layout.bufHeight ? 1 : 0;
}

// Answers 2 when text can go on, on this line or the next, 1 when the page has to end, and 0 when
// there is no usable window or buffer. A forced page end counts before any free space.
int CheckMsgWinRoom(int window, int type) {
  if (!ValidWindow(window)) return 0;
  const MsgWinWork& work = MsgWinWorks[window];
  if (work.layout.bufWidth < 0 || work.layout.bufHeight < 0) return 0;
  if (work.forcePageEnd != 0) return 1;
  // Outside mode 2 the cursor needs a cell of its own at the line's end.
  const int fitType = Settings(window).keyCurMod == 2 ? type : 0;
  if (FitsOnMsgWinLine(window, fitType) != 0) return 2;
  return FitsNextMsgWinLine(window) != 0 ? 2 : 1;
}

// The glyphs are emptied before their block is freed, because the area they covered is worked out
// from the buffer.
void FreeMsgWinGlyphs(MsgWinWork& work) {
  EmptyMsgWinGlyphs(work);
  MemFree(work.glyphs.block);
  AssignIfChanged(work.glyphs, kNoMojiBuffer);
}

// The area covered by the old glyphs is added to oldRect before they go, and the window is woken
// so that this area is drawn anew. An empty buffer causes neither.
void EmptyMsgWinGlyphs(MsgWinWork& work) {
  if (UnionMojiGlyphRects(work.glyphs, work.oldRect) != 0) {
    work.oldRectRedraw = 1;
    WakeMsgWin(work);
  }
  EmptyMojiBuffer(work.glyphs);
}

// Brings a window to its configured start. The order matters: the work and state values first,
// then size and pitch, then the layout built from them, then the base position, and last the
// geometry, which reads all of these.
void InitMsgWin(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  MsgWinSettings& settings = Settings(window);

  // A value the work already holds is not written again: at the start every work still holds
  // its initial value, and its pages stay unwritten.
  for (int* zero :
       {&work.shown, &work.dragState, &work.highlight, &work.pendingPos, &work.lineRestarted,
        &work.lineKeepIndent, &work.stashPendingPos, &work.stashLineRestarted,
        &work.stashLineKeepIndent, &work.layout.hasText, &work.clearState, &work.cleared,
        &work.keyWaited, &work.overflowWaitSuppressed, &work.kindBreakRequest, &work.msgKind,
        &work.msgKindPrevious, &work.forcePageEnd}) {
    SetIfChanged(*zero, 0);
  }
  if (work.used != 0) work.used = 0;
  if (work.requested != 0) work.requested = 0;
  NoteMsgWinTransition(work);
  WakeMsgWin(work);
  // From here on, buffers, tiles, stores and image numbers are overwritten or cleared as if
  // nothing were held. A window that has been in use must have been released with FreeAllMsgWins
  // before.
  AssignIfChanged(work.glyphs, kNoMojiBuffer);
  FillIfChanged(work.contentValues, 0);
  DisplayParamsResetIfChanged(&work.wakuDisp);
  DisplayParamsResetIfChanged(&work.nameDisp);
  SetIfChanged(work.anmKind, -1);
  AssignIfChanged(work.anmTime, kNoAnim);
  SetIfChanged(work.changeSnapshot, MsgWinChangeSnapshot{});
  FillIfChanged(work.selItemRect, -1);
  for (auto& pair : work.quake) FillIfChanged(pair, 0);
  for (AnimValue& value : work.anmValues) AssignIfChanged(value, kNoAnim);
  AssignIfChanged(work.pendingText, kNoBlock);
  SetIfChanged(work.layout.nameState, 2);
  SetIfChanged(work.oldRectRedraw, std::uint8_t{0});
  SetIfChanged(work.oldRect2Redraw, std::uint8_t{0});
  FillIfChanged(work.oldRect, -1);
  FillIfChanged(work.oldRect2, -1);
  SetIfChanged(work.namaeIndex, -1);

  // The window's own number as priority gives each window a different one, so BuildMsgWinOrder
  // finds no gaps at the start.
  state.priority = window;
  state.anmUse = 1;
  state.openAnmMod = settings.openAnmMod;
  state.openAnmTime = settings.openAnmTime;
  state.closeAnmMod = settings.closeAnmMod;
  state.closeAnmTime = settings.closeAnmTime;
  state.wakuNo = settings.wakuNo;
  state.wakuMod = settings.wakuMod;
  state.attrMod = settings.attrMod;
  for (int i = 0; i < 4; ++i) state.attr[i] = static_cast<std::uint8_t>(settings.attr[i]);
  state.attrMode = settings.attr[4];
  state.pageEndPending = 0;
  state.clearMode = 0;
  state.excluded = 0;
  state.reshow = 0;

  for (auto& cache : work.wakuTiles) InitWakuPartCache(cache);
  ClearIfChanged(work.msgStore, kNoStore);
  ClearIfChanged(work.nameStore, kNoStore);
  for (int face = 0; face < kMsgWinFaceCount; ++face) ResetMsgWinFace(window, face);
  state.textContentValue = 0;
  for (MsgWinButton& button : work.buttons) ResetMsgWinButton(button);
  ResetMsgWinCallSlot(window);

  state.lineStartX = 0;
  state.textX = state.lineStartX;
  state.textY = LubySize(window);

  // The limited size is written back into the configuration, because LayoutMsgWinText and
  // RelayoutMsgWinIfResized copy it from there into the state without checking it again.
  settings.mojiSize = ClampMojiSize(settings.mojiSize);
  state.mojiSize = settings.mojiSize;
  TakeConfiguredMojiRep(state, settings);
  UpdateMsgWinTextMetrics(window);
  // -1 is no table index and stands for the window's own colour.
  state.speakerColor = state.speakerShadowColor = -1;
  state.mojiColor = settings.colorIndices[0];
  state.shadowColor = settings.colorIndices[1];

  LayoutMsgWinText(window, settings.mojiCnt[0], settings.mojiCnt[1], 0, 0);
  SetMsgWinBasePos(window, settings.pos[0], settings.pos[1],
                   (settings.anchor[0] != 0 ? 1 : 0) | (settings.anchor[1] != 0 ? 2 : 0));

  // The current position starts as a copy of the base. The edges are placeholders until the
  // geometry update at the end works them out from the anchors and the frame's size.
  state.moveX = state.moveY = 0;
  state.curXAnchor = state.baseXAnchor;
  state.curYAnchor = state.baseYAnchor;
  state.curX = state.baseX;
  state.curY = state.baseY;
  state.curLeft = state.curTop = state.curRight = state.curBottom = 0;
  state.dispSwitch = 1;
  SetupMsgWinNameArea(window);
  // The 1 asks for the base position, so the window stands at its configured place before its
  // first frame.
  UpdateMsgWinGeometry(window, 1);
}

// Releases what each window and its call slot own and leaves the windows closed. The kept call is
// dropped as well, so a later RestoreAllMsgWin does nothing.
void FreeAllMsgWins() {
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinWork& work = MsgWinWorks[window];
    FreeMsgStore(work.msgStore);
    FreeMsgStore(work.nameStore);
    FreeMsgWinGlyphs(work);
    MemFree(work.pendingText);
    work.pendingPos = 0;
    ClearMsgWinName(work);
    for (auto& cache : work.wakuTiles) FreeWakuPartCache(cache);
    for (int face = 0; face < kMsgWinFaceCount; ++face) {
      ReleaseMsgWinFace(window, face);
      work.faces[face].slot = -1;
    }
    FreeMsgWinCallSlot(CallKeep.slots[window]);
    // A released window is closed, with nothing left to animate or clear.
    work.shown = work.requested = 0;
    work.used = 0;
    work.anmKind = -1;
    work.clearState = 0;
    // Comes after shown, requested, anmKind and clearState are set, so the transition is noted
    // from the closed values.
    NoteMsgWinTransition(work);
  }
  DebugSpeakerName[0] = 0;
  CallKeep.held = 0;
}

// Builds the text area for a grid of cols by rows and the window size around it. A count of 0 or
// less leaves the old layout standing. The glyph buffer is freed and the writing position goes
// back to the start, so text on show has to be drawn again by the caller. Size and spacings return
// to the configured ones.
void LayoutMsgWinText(int window, int cols, int rows, int f1, int f2) {
  if (!ValidWindow(window) || cols <= 0 || rows <= 0) return;
  MsgWinWork& work = MsgWinWorks[window];
  MsgWinState& state = MsgWinStates[window];
  const MsgWinSettings& settings = Settings(window);
  MsgWinLayoutValues& layout = work.layout;
  FreeMsgWinGlyphs(work);
  ResetMsgWinTextPos(window);
  state.mojiSize = settings.mojiSize;
  TakeConfiguredMojiRep(state, settings);
  UpdateMsgWinTextMetrics(window);

  const int luby = LubySize(window);
  // With a pitch of 26 by 40, a lubySize of 10, 20 columns and 3 rows, the text measures 520 by
  // 90. The height reaches the top of the last line; the height of its characters is added where
  // it is needed below.
  layout.textWidth = layout.pitchX * cols;
  layout.textHeight = layout.pitchY * (rows - 1) + luby;
  // Normally the buffer has one column more than the text, and a quarter cell on top when f1 is 0.
  // For 20 columns at a pitch of 26 bufWidth is 546 + 6 + 2 = 554 with f1 0, 522 with only f1 set,
  // and 548 with both set.
  int areaWidth = f1 != 0 && f2 == 0 ? layout.pitchX * cols : layout.pitchX * (cols + 1);
  if (f1 == 0) areaWidth += layout.pitchX >> 2;
  layout.bufWidth = areaWidth + 2;
  layout.bufHeight = state.mojiSize + layout.pitchY * (rows - 1) + luby + 2;
  const int allowance = f1 == 0   ? layout.allowance[0]
                        : f2 != 0 ? layout.allowance[1]
                                  : layout.allowance[2];
  // mojiPos[2] is the left margin and the allowance the right one. With both mojiPos[2] and
  // mojiPos[3] at 8, a pitch of 26 and f1 0, a text 520 wide makes a window of 47 + 8 + 520 = 575.
  layout.width = allowance + settings.mojiPos[2] + layout.textWidth;
  layout.height = settings.mojiPos[0] + settings.mojiPos[1] + state.mojiSize +
                  layout.pitchY * (rows - 1) + luby;
  layout.cols = cols;
  layout.rows = rows;
}

void RelayoutMsgWinIfResized(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinSettings& settings = Settings(window);
  const MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  // An unchanged grid ends here and keeps its glyphs, which LayoutMsgWinText would free.
  if (layout.cols == settings.mojiCnt[0] && layout.rows == settings.mojiCnt[1]) return;
  LayoutMsgWinText(window, settings.mojiCnt[0], settings.mojiCnt[1], 0, 0);
  ResetMsgWinTextPos(window);
  MsgWinState& state = MsgWinStates[window];
  state.mojiSize = settings.mojiSize;
  TakeConfiguredMojiRep(state, settings);
  UpdateMsgWinTextMetrics(window);
  // The frame and the anchored position are measured with the new size at once, not only at the
  // next frame's update.
  UpdateMsgWinGeometryNow(window, 0);
}

// With wakuMod set the window uses its own frame number, else the one from the system save. A
// number out of range gives frame 0, so the result can be used as an index directly.
int GetMsgWinFrameNo(int window) {
  if (!ValidWindow(window)) return 0;
  const MsgWinState& state = MsgWinStates[window];
  const int frame = state.wakuMod != 0 ? state.wakuNo : SystemSave.windowFrameType;
  return frame >= 0 && frame < kWakuFrameCount ? frame : 0;
}

// moveX and moveY are what the frame is rebuilt from later. The outer rectangle and the text
// origin are shifted by the same amount, so code that reads them before the next rebuild already
// sees the new place.
void MoveMsgWin(int window, int dx, int dy, int clamp) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  const MsgWinSettings& settings = Settings(window);
  // Such a window ignores dx and dy and is put at the configured novelBack position. Its
  // rectangles are not touched here, so the caller computes them again.
  if (settings.wakuSetNo == -1) {
    state.moveX = settings.novelBack[0];
    state.moveY = settings.novelBack[1];
    return;
  }
  MsgWinRectXYWH& outer = layout.frame.outer;
  // A move that would leave the screen is dropped for that axis, not shortened, and the other axis
  // still moves. On a screen 640 wide, a window 600 wide at 20 asked to go 30 right would end at
  // pixel 649, so dx becomes 0.
  if (clamp != 0) {
    const int left = outer.x + dx;
    if (left < 0 || left + outer.w - 1 >= Gameexe.early.screenWidth) dx = 0;
    const int top = outer.y + dy;
    if (top < 0 || top + outer.h - 1 >= Gameexe.early.screenHeight) dy = 0;
  }
  state.moveX += dx;
  state.moveY += dy;
  outer.x += dx;
  outer.y += dy;
  layout.textOriginX += dx;
  layout.textOriginY += dy;
}

// Works out how many whole edge parts are needed so that the frame encloses the content, and the
// margins that result. The area values let the content reach into the border by that many pixels
// on the left, right, top and bottom.
WakuMeasure MeasureWakuTiles(int set, int frame, int width, int height, const int (&area)[4]) {
  const WakuImageRecord* record = WakuImageOf(set, frame);
  if (record == nullptr) return {};
  const WakuPartSizes& parts = record->frameParts;
  // Parts in the order top-left, top, top-right, then the left, right and bottom rows of three.
  const int left = parts.widths[3], right = parts.widths[6];
  const int top = parts.heights[1], bottom = parts.heights[10];
  const int cornersX = parts.widths[0] + parts.widths[2];
  const int cornersY = parts.heights[0] + parts.heights[9];
  // An edge part without a size counts as one pixel, which keeps the divisions below from dividing
  // by zero.
  const int unitX = std::max(parts.widths[1], 1);
  const int unitY = std::max(parts.heights[4], 1);
  WakuMeasure measure;
  // A frame has at least its corners and one edge part on each axis, however small the content is.
  const int wanted[2] = {std::max(width + left + right - area[0] - area[1], cornersX + unitX),
                         std::max(height + top + bottom - area[2] - area[3], cornersY + unitY)};
  // Rounds up to whole parts. With corners and sides of 16, an edge part of 8, no area and content
  // 100 wide, 132 is wanted: (132 - 32 + 7) / 8 = 13 parts, which makes the frame 136 wide. The
  // extra 4 pixels give margins of 18 on both sides.
  measure.unitsX = (wanted[0] - cornersX + unitX - 1) / unitX;
  measure.unitsY = (wanted[1] - cornersY + unitY - 1) / unitY;
  measure.width = cornersX + measure.unitsX * unitX;
  measure.height = cornersY + measure.unitsY * unitY;
  // What the rounding added is shared between the two sides, the odd pixel to the right.
  const int extraX = measure.width - wanted[0];
  const int extraY = measure.height - wanted[1];
  measure.marginLeft = left - area[0] + extraX / 2;
  measure.marginRight = right - area[1] + extraX - extraX / 2;
  measure.marginTop = top - area[2] + extraY / 2;
  measure.marginBottom = bottom - area[3] + extraY - extraY / 2;
  return measure;
}

// Centres the measured frame on the content rectangle. Content 100 wide at x 200 in a frame of 136
// gives an outer x of 182, and with a left margin of 18 the inner rectangle starts at 200 again
// and is 100 wide. The set and frame are used as indices unchecked, so callers pass valid ones.
MsgWinFrameRects ComputeWakuRects(int x, int y, int set, int frame, int width, int height) {
  const WakuConfig& config = Gameexe.windows.waku[set][frame];
  const WakuMeasure measure = MeasureWakuTiles(set, frame, width, height, config.area);
  MsgWinFrameRects rects;
  rects.tilesX = measure.unitsX;
  rects.tilesY = measure.unitsY;
  rects.outer = {x - (measure.width - width) / 2, y - (measure.height - height) / 2, measure.width,
                 measure.height};
  rects.inner = {rects.outer.x + measure.marginLeft, rects.outer.y + measure.marginTop,
                 measure.width - measure.marginLeft - measure.marginRight,
                 measure.height - measure.marginTop - measure.marginBottom};
  rects.offsetX = config.repMojiPos[0];
  rects.offsetY = config.repMojiPos[1];
  return rects;
}

// Builds the frame from moveX, moveY and the layout's size alone, so repeated calls do not shift
// the window. It is needed again after a change of the size, the position or the frame number.
void ComputeMsgWinFrameRects(int window) {
  if (!ValidWindow(window)) return;
  const MsgWinState& state = MsgWinStates[window];
  MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
  const int set = WakuSetOf(Settings(window).wakuSetNo);
  if (set == -1) {
    layout.frame = PlainFrame(state.moveX, state.moveY, layout.width, layout.height);
    return;
  }
  layout.frame = FrameAround(state.moveX, state.moveY, set, GetMsgWinFrameNo(window), layout.width,
                             layout.height);
}

// The box is first built at the window's move position to learn its size, then shifted to its
// place. Its left edge lies namePos[0] from the window's left, and its bottom lies namePos[1] from
// the window's top. For a window at 40, 300, a namePos of 10, -4 and a box 30 high, the box goes
// to 50, 266.
void UpdateMsgWinNameBoxRect(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  if (work.nameBoxUsed == 0) return;
  const MsgWinSettings& settings = Settings(window);
  const MsgWinState& state = MsgWinStates[window];
  const int set = WakuSetOf(settings.nameWakuSetNo);
  MsgWinFrameRects box =
      set == -1 ? PlainFrame(state.moveX, state.moveY, work.nameTextWidth, work.nameTextHeight)
                : FrameAround(state.moveX, state.moveY, set, GetMsgWinFrameNo(window),
                              work.nameTextWidth, work.nameTextHeight);
  const MsgWinRectXYWH& windowOuter = work.layout.frame.outer;
  int dx = windowOuter.x + settings.namePos[0] - box.outer.x;
  const int dy = windowOuter.y + settings.namePos[1] - (box.outer.y + box.outer.h);
  const bool fixed = set != -1 && Gameexe.windows.wakuType[set] == 5;
  // With nameWakuDir set, a box wider than the name area grows to the left and keeps its right
  // edge. A box of 120 over an area of 60 moves 60 pixels left. A fixed-size frame does not grow
  // with the name, so it is left out.
  if (settings.nameWakuDir != 0 && !fixed && box.outer.w > work.nameAreaWidth) {
    dx -= box.outer.w - work.nameAreaWidth;
  }
  box.outer.x += dx;
  box.outer.y += dy;
  box.inner.x += dx;
  box.inner.y += dy;
  work.nameFrame = box;
  work.nameTextX = box.inner.x + box.offsetX;
  work.nameTextY = box.inner.y + box.offsetY;
}

// x and y count inward from the chosen corner: 0 top left, 1 top right, 2 bottom left, 3 bottom
// right. In a base 100 wide at 0, corner 1 with x 5 and w 20 covers pixels 75 to 94 and leaves 5
// free at the right. When 0 is returned, out is not written.
int AnchorRectToCorner(int corner, int x, int y, int w, int h, const MsgWinRectXYWH& base,
                       MsgWinRectXYWH* out, int skipEmpty) {
  if (skipEmpty != 0 && (w == 0 || h == 0)) return 0;
  const int right = base.x + base.w - 1 - x;
  const int bottom = base.y + base.h - 1 - y;
  switch (corner) {
    case 0:
      *out = {base.x + x, base.y + y, w, h};
      break;
    case 1:
      *out = {right - w + 1, base.y + y, w, h};
      break;
    case 2:
      *out = {base.x + x, bottom - h + 1, w, h};
      break;
    case 3:
      *out = {right - w + 1, bottom - h + 1, w, h};
      break;
    default:
      return 0;
  }
  return 1;
}

// Does for each window selected in the mask what MsgWinDropClearMark does for one: a pending page
// end becomes clear mode 2 and the line marks go.
void MsgWinMaskStartPage(const std::uint8_t* mask) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinState& state = MsgWinStates[window];
    if (mask[window] == 0 || state.pageEndPending == 0) continue;
    state.pageEndPending = 0;
    state.clearMode = 2;
    MsgWinWorks[window].lineRestarted = MsgWinWorks[window].lineKeepIndent = 0;
  }
}

// The mask has two halves of kMsgWinCount bytes: the first selects windows and the second receives
// the answers. Answers of windows that are not selected are not written, which does no harm
// because MsgWinMaskShowRequested tests both halves.
void MsgWinMaskGetRequested(std::uint8_t* mask) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (mask[window] == 0) continue;
    mask[kMsgWinCount + window] =
        MsgWinWorks[window].requested != 0 && VoiceOnlyHideText == 0 ? 1 : 0;
  }
}

namespace {

void ShowMasked(int window) {
  MsgWinWork& work = MsgWinWorks[window];
  work.requested = 1;
  NoteMsgWinTransition(work);
  // Tested before used is set, since only a window that was not in use counts as opening now.
  if (work.used == 0) MsgWinOpenWait = 1;
  work.used = 1;
}

}  // namespace

void MsgWinMaskShowRequested(const std::uint8_t* mask) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (mask[window] != 0 && mask[kMsgWinCount + window] != 0) ShowMasked(window);
  }
}

void MsgWinMaskMarkHasText(const std::uint8_t* mask) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (mask[window] != 0) MsgWinWorks[window].layout.hasText = 1;
  }
}

void MsgWinMaskShow(const std::uint8_t* mask) {
  for (int window = 0; window < kMsgWinCount; ++window) {
    if (mask[window] != 0) ShowMasked(window);
  }
}

// Sets the positions aside and starts from 0, while the pending text itself stays in place. There
// is one stash per window, so a second call before the restore replaces the first one's values.
void StashMsgWinPendingText() {
  for (MsgWinWork& work : MsgWinWorks) {
    work.stashPendingPos = work.pendingPos;
    work.stashLineRestarted = work.lineRestarted;
    work.stashLineKeepIndent = work.lineKeepIndent;
    work.pendingPos = 0;
    work.lineRestarted = work.lineKeepIndent = 0;
  }
}

void RestoreMsgWinPendingText() {
  for (MsgWinWork& work : MsgWinWorks) {
    // A window without a text buffer has nothing that a position could refer to, so its values are
    // left alone.
    if (work.pendingText.data == nullptr) continue;
    work.pendingPos = work.stashPendingPos;
    work.lineRestarted = work.stashLineRestarted;
    work.lineKeepIndent = work.stashLineKeepIndent;
  }
}

// Keeps all windows and then gives the call the default sizes, colours and animations. There is
// one set of slots, so a save made while another is held replaces it.
void SaveAllMsgWinsForCall() {
  MsgWinCallKeep& keep = CallKeep;
  keep.keyWait = KeyWaitCursor;
  keep.sel = SelCursor;
  keep.openWait = MsgWinOpenWait;
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinWork& work = MsgWinWorks[window];
    MsgWinCallSlot& slot = keep.slots[window];
    // Stores and image references from an earlier save are given up before the slot is filled
    // again, or they would be lost.
    FreeMsgWinCallSlot(slot);
    slot.layout = work.layout;
    CopyMsgStore(slot.store, work.msgStore);
    CopyMsgStore(slot.nameStore, work.nameStore);
    slot.state = MsgWinStates[window];
    for (int face = 0; face < kMsgWinFaceCount; ++face) {
      slot.faceSlots[face] = work.faces[face].slot;
      // The slot takes its own reference, so the image stays loaded even if the call releases the
      // window's face.
      G00FsAddRef(slot.faceSlots[face]);
    }
    slot.shown = work.shown;
  }
  // The defaults are set only after every window is copied, so they do not get into the kept
  // states and layouts.
  SetMsgWinMojiSizeAll(-1);
  SetMsgWinColorsAll(-1, -1);
  ResetMsgWinAnmAll(0);
  ResetMsgWinAnmAll(1);
  keep.log = MsgTextLog;
  std::memcpy(keep.speakerName, DebugSpeakerName, sizeof keep.speakerName);
  keep.held = 1;
}

// Puts back what the last save kept. With freeSlots 0 the slots stay filled and the same save can
// be restored again.
void RestoreAllMsgWin(int freeSlots) {
  MsgWinCallKeep& keep = CallKeep;
  if (keep.held == 0) return;
  KeyWaitCursor = keep.keyWait;
  SelCursor = keep.sel;
  MsgWinOpenWait = keep.openWait;
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinWork& work = MsgWinWorks[window];
    MsgWinCallSlot& slot = keep.slots[window];
    // Has to come before the state is copied back: releasing a face also clears its name and mode
    // in the state and would wipe the restored ones.
    ReleaseMsgWinFaces(window);
    MsgWinStates[window] = slot.state;
    work.layout = slot.layout;
    CopyMsgStore(work.msgStore, slot.store);
    CopyMsgStore(work.nameStore, slot.nameStore);
    for (int face = 0; face < kMsgWinFaceCount; ++face) {
      work.faces[face].slot = slot.faceSlots[face];
      // The window takes a reference beside the slot's own, so freeing the slot afterwards does
      // not unload the face.
      G00FsAddRef(work.faces[face].slot);
    }
    work.shown = slot.shown;
    NoteMsgWinTransition(work);
  }
  // The cursors and the text follow the loop, when every window has its own layout and stores
  // again.
  if (KeyWaitCursor.shown != 0) PlaceKeyWaitCursor(KeyWaitCursor.kind, KeyWaitCursor.window);
  ShowSelCursor(SelCursor.image, SelCursor.window);
  RedrawAllMsgWinText(1, 0, 2, 0);
  if (freeSlots != 0) {
    for (MsgWinCallSlot& slot : keep.slots) FreeMsgWinCallSlot(slot);
    keep.held = 0;
  }
  // The log and the speaker name are copied back last, so nothing the redraw may do to them
  // remains.
  MsgTextLog = keep.log;
  std::memcpy(DebugSpeakerName, keep.speakerName, sizeof DebugSpeakerName);
}

// The shown value outlives the freeing of the slots. It describes a running call only while
// MsgWinCallSlotsHeld is not 0.
int MsgWinCallSlotShown(int window) {
  return ValidWindow(window) && CallKeep.slots[window].shown != 0 ? 1 : 0;
}

int MsgWinCallSlotsHeld() { return CallKeep.held; }

namespace {

// The farthest a loaded text position may lie from the text area's origin: beyond any area the
// bounded sizes, counts and margins make, with the layout's sums still in int.
constexpr int kMaxLoadedTextOffset =
    2 * kMsgWinMaxMojiSize * kMsgWinMaxMojiCnt + 2 * kMsgWinMaxMojiPos;

int TextOffset(int value) { return std::clamp(value, -kMaxLoadedTextOffset, kMaxLoadedTextOffset); }

// A loaded place on the screen: within a screen's size around the screen.
int AroundScreen(int value, int screen) {
  // On a screen 640 wide the values allowed are -640 to 1280. A size of at least 1 keeps the lower
  // bound below the upper one.
  const int size = std::max(screen, 1);
  return std::clamp(value, -size, 2 * size);
}

// The positions a damaged save could push past what the frame's sums hold.
void RepairLoadedMsgWinPlaces(MsgWinState& state) {
  for (int* x : {&state.textX, &state.lineStartX, &state.rubyFirstStartX, &state.rubyFirstEndX,
                 &state.rubySecondStartX, &state.rubySecondEndX, &state.textY, &state.rubyFirstY,
                 &state.rubySecondY}) {
    *x = TextOffset(*x);
  }
  const int w = Gameexe.early.screenWidth, h = Gameexe.early.screenHeight;
  for (int* x : {&state.baseX, &state.curX, &state.curLeft, &state.curRight, &state.moveX}) {
    *x = AroundScreen(*x, w);
  }
  for (int* y : {&state.baseY, &state.curY, &state.curTop, &state.curBottom, &state.moveY}) {
    *y = AroundScreen(*y, h);
  }
  // Only the first two face values are screen places; the others are left as loaded.
  for (MsgWinFaceState& face : state.faces) {
    face.values[0] = AroundScreen(face.values[0], w);
    face.values[1] = AroundScreen(face.values[1], h);
  }
}

}  // namespace

// Brings loaded states into the ranges the layout and the drawing rely on, and makes the
// priorities a permutation again if a value is out of range or used twice.
void RepairLoadedMsgWinStates() {
  bool seen[kMsgWinCount] = {};
  bool permutation = true;
  for (int window = 0; window < kMsgWinCount; ++window) {
    MsgWinState& state = MsgWinStates[window];
    const MsgWinSettings& settings = Settings(window);
    state.mojiColor = RepairColour(state.mojiColor, settings.colorIndices[0]);
    state.shadowColor = RepairColour(state.shadowColor, settings.colorIndices[1]);
    state.speakerColor = RepairColour(state.speakerColor, -1);
    state.speakerShadowColor = RepairColour(state.speakerShadowColor, -1);
    // The size is limited first, because the lowest spacing allowed below depends on it.
    state.mojiSize = ClampMojiSize(state.mojiSize);
    // The character pitch is summed into the layout's allowances, and a line fills only when
    // it is at least one pixel.
    state.mojiRepX = std::clamp(state.mojiRepX, 1 - state.mojiSize, kMsgWinMaxMojiSize);
    state.mojiRepY = std::clamp(state.mojiRepY, -kMsgWinMaxMojiSize, kMsgWinMaxMojiSize);
    state.wakuNo = std::clamp(state.wakuNo, 0, kWakuFrameCount - 1);
    for (MsgWinFaceState& face : state.faces) TerminateFaceName(face.name);
    RepairLoadedMsgWinPlaces(state);
    const int p = state.priority;
    if (p < 0 || p >= kMsgWinCount || seen[p]) {
      permutation = false;
    } else {
      seen[p] = true;
    }
  }
  if (permutation) return;
  // The stored order is kept as far as it goes: by priority, ties by window number.
  int order[kMsgWinCount];
  for (int window = 0; window < kMsgWinCount; ++window) order[window] = window;
  // Priorities 2, 0, 2 of windows 0, 1, 2 sort to the window order 1, 0, 2, so the new priorities
  // are 1, 0, 2.
  std::stable_sort(std::begin(order), std::end(order), [](int a, int b) {
    return MsgWinStates[a].priority < MsgWinStates[b].priority;
  });
  // Written only after the sort, whose comparison reads these same priorities.
  for (int p = 0; p < kMsgWinCount; ++p) MsgWinStates[order[p]].priority = p;
}

// The marks the interpreter's text preparation reads and sets.
int MsgWinIsExcluded(int window) {
  return ValidWindow(window) && MsgWinStates[window].excluded != 0 ? 1 : 0;
}

// Lets an excluded window take part again, with reshow at 2 and without the indent of the line it
// was on.
void MsgWinReinclude(int window) {
  if (!ValidWindow(window)) return;
  MsgWinStates[window].excluded = 0;
  MsgWinStates[window].reshow = 2;
  MsgWinWorks[window].lineRestarted = MsgWinWorks[window].lineKeepIndent = 0;
}

int MsgWinHasShowRequest(int window) {
  return ValidWindow(window) && MsgWinWorks[window].requested != 0 ? 1 : 0;
}

// Does not set MsgWinOpenWait, unlike ShowMasked. ShowMsgWin sets it before it calls here.
void MsgWinRequestShow(int window) {
  if (!ValidWindow(window)) return;
  MsgWinWork& work = MsgWinWorks[window];
  // Every character asks this of a window that mostly stands requested and used already. Then
  // nothing changes: a request keeps its mark (the pass that drops the mark drops the request),
  // and its transition was noted when it was written.
  if (work.requested == 1 && work.used != 0) return;
  work.requested = 1;
  NoteMsgWinTransition(work);
  work.used = 1;
}

int MsgWinIsUsed(int window) {
  return ValidWindow(window) && MsgWinWorks[window].used != 0 ? 1 : 0;
}

void DropUnusedShowRequests() {
  // Every text asks this: only windows that may hold a request are looked at, and only a request
  // that goes changes a transition.
  for (std::uint64_t left = MsgWinMayBeRequested; left != 0; left &= left - 1) {
    const int window = std::countr_zero(left);
    MsgWinWork& work = MsgWinWorks[window];
    // A request stands only while its window is in use and not being cleared. Such a window keeps
    // its bit and is looked at again next time. The loop walks a copy of the mask, so clearing a
    // bit in the original does not disturb it.
    if (work.requested != 0 && work.used != 0 && work.clearState == 0) continue;
    MsgWinMayBeRequested &= ~(std::uint64_t{1} << window);
    if (work.requested == 0) continue;
    work.requested = 0;
    NoteMsgWinTransition(work);
  }
}

void MsgWinDropClearMark(int window) {
  if (!ValidWindow(window)) return;
  MsgWinState& state = MsgWinStates[window];
  if (state.pageEndPending == 0) return;
  state.pageEndPending = 0;
  state.clearMode = 2;
  MsgWinWorks[window].lineRestarted = MsgWinWorks[window].lineKeepIndent = 0;
}

void MsgWinMarkHoldsText(int window) {
  if (ValidWindow(window)) MsgWinWorks[window].layout.hasText = 1;
}

// Answers from what is on display, not from the request: a window may be requested and not yet
// open.
int MsgWinIsOpen(int window) {
  return ValidWindow(window) && MsgWinWorks[window].wakuDisp.show != 0 ? 1 : 0;
}

void MsgWinCountChange(int window) {
  if (ValidWindow(window)) ++MsgWinWorks[window].wakuDisp.changeCount;
}

}  // namespace sf
