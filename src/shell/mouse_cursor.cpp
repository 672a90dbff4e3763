/*
 * Cuts each configured cursor picture into platform cursors, one colour and one mono per frame,
 * and keeps the right one on screen. Each update the hover and process state choose a cursor
 * number, SelectMouseCursor turns it into a running animation, and HandleSetCursor passes the
 * current frame's handle to the platform. LoadMouseCursors has to run first, because a number
 * without a loaded cursor falls back to cursor 0 and then to the arrow. The same run state feeds
 * the picture that captured frames draw, while hiding after rest and confinement to the clip
 * rectangle work from the input record and the live state block.
 */
#include "shell/mouse_cursor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_image.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "platform/window.h"
#include "render/render_hooks.h"
#include "shell/cursor_areas.h"
#include "shell/presentation.h"
#include "sysmenu/resolution_dialog.h"

namespace sf {

// A handle of 0 in the table means that no cursor was made for that frame.
MouseCursorRecord MouseCursorTable[kMouseCursors];
// Here current is the number in force and shown the one last set up by SelectMouseCursor; both are
// -1 for the arrow.
MouseCursorRunState MouseCursorRun;
CursorAutoHideState CursorAutoHide;

namespace {

constexpr int kCell = platform::kGameCursorSize;
constexpr int kCellPixels = kCell * kCell;
// One bit per pixel: a 32 by 32 cell has 1024 pixels and needs 128 bytes.
constexpr int kMaskBytes = kCellPixels / 8;
// Measured on WaitClock in UpdateCursorVisibility.
constexpr int kRestMs = 700;

// The cursor picture: frame k at (8 + 32k, 8), the hot-spot marker square at (8, 48), and the
// colour of the pixel at (0, 0) transparent.
constexpr int kFramesX = 8;
constexpr int kFramesY = 8;
constexpr int kMarkerX = 8;
constexpr int kMarkerY = 48;

// The arguments are the cursor number and then the configured name, in the order LoadMouseCursors
// passes them.
constexpr char kCursorMissing[] =
    "\x83\x7D\x83\x45\x83\x58\x83\x4A\x81\x5B\x83\x5C\x83\x8B\x82\xCC\x83\x74\x83\x40\x83\x43"
    "\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42"  // not found
    "\n<Gameexe.ini>\n#MOUSE_CURSOR.%03d.NAME=\"%s\"";

// The 32-bit pixels of a loaded picture; null for a picture kept in parts or a palette, which
// a cursor cannot be cut from.
const uint32_t* FlatPixels(const G00Image& image) {
  if (image.block.handle == 0 || image.width <= 0 || image.height <= 0) return nullptr;
  if (image.type != kG00ImageOpaque && image.type != kG00ImageAlpha) return nullptr;
  // Each pixel is read as four bytes, so a block shorter than that is refused; the 64-bit product
  // cannot overflow for large sizes.
  if (int64_t{image.width} * image.height * 4 > image.size) return nullptr;
  return image.block.As<const uint32_t>();
}

// The pixel at (x, y), or the transparent colour outside the picture.
uint32_t PixelAt(const uint32_t* pixels, const G00Image& image, int x, int y, uint32_t key) {
  // The marker square may reach beyond a small picture, so the coordinates are checked before they
  // become an index.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return key;
  return pixels[y * image.width + x];
}

// The first pixel of the marker square, row by row, brighter than 254 in blue + green + red.
void FindCursorHotSpot(const uint32_t* pixels, const G00Image& image, MouseCursorRecord* cursor) {
  const uint32_t key = pixels[0];
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      const uint32_t p = PixelAt(pixels, image, kMarkerX + x, kMarkerY + y, key);
      // Grey 85 in all three channels adds up to 255 and counts, grey 84 adds up to 252 and does
      // not. If no pixel qualifies, the hot spot keeps the (0, 0) that LoadMouseCursors set.
      if ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) > 254) {
        cursor->hotX = x;
        cursor->hotY = y;
        return;
      }
    }
  }
}

// Both cursors of every frame. A frame that lies partly outside the picture gets none.
void BuildCursorIcons(const uint32_t* pixels, const G00Image& image, MouseCursorRecord* cursor) {
  const uint32_t key = pixels[0];
  // The clamped count is written back, so later users of the record stay inside the handle arrays.
  // A count of 0 makes no cursor, and the entry then counts as not loaded.
  cursor->frameCount = std::clamp(cursor->frameCount, 0, kMouseCursorFrames);
  for (int k = 0; k < cursor->frameCount; ++k) {
    const int left = kFramesX + kCell * k;
    // With 32-pixel cells, frame 1 starts at x = 40 and needs a picture at least 72 wide and 40
    // high.
    if (left + kCell > image.width || kFramesY + kCell > image.height) continue;
    std::array<uint32_t, kCellPixels> colour{};
    std::array<uint8_t, kMaskBytes> andMask{};
    std::array<uint8_t, kMaskBytes> mono{};
    for (int i = 0; i < kCellPixels; ++i) {
      // The index i runs row by row through the cell: i = 33 is row 1, column 1.
      uint32_t p = pixels[(kFramesY + i / kCell) * image.width + left + i % kCell];
      // The transparent colour loses its alpha, every other pixel is opaque.
      p = (p & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : (p | 0xFF000000u);
      // The leftmost pixel is the highest bit: pixel 0 is 0x80 of byte 0, pixel 9 is 0x40 of byte
      // 1.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
      if ((p & 0x80000000u) == 0) {
        // A set AND bit with a clear bit in the second mask lets the screen show through; an
        // opaque pixel leaves the AND bit clear, and the second mask then picks black or white.
        andMask[i / 8] |= bit;
        p = 0;
      } else if (59 * (p >> 8 & 0xFF) + 30 * (p >> 16 & 0xFF) + 11 * (p & 0xFF) > 12699) {
        // The weights for green, red and blue add up to 100, so the limit lies between grey 126
        // (12600, black) and grey 127 (12700, white).
        mono[i / 8] |= bit;
      }
      colour[i] = p;
    }
    // The hot spot is fixed into the cursor here, which is why FindCursorHotSpot has to run before
    // this function.
    cursor->colour[k] = platform::CreateGameCursor(colour, cursor->hotX, cursor->hotY);
    cursor->mono[k] =
        platform::CreateGameCursorFromMasks(andMask, mono, cursor->hotX, cursor->hotY);
  }
}

// The handle of the current frame of the selected cursor in the player's set; 0 the arrow.
int CurrentCursorHandle() {
  const int n = MouseCursorRun.current;
  if (Input.cursorOutside != 0 || n < 0 || n >= kMouseCursors) return 0;
  const MouseCursorRecord& cursor = MouseCursorTable[n];
  const int frame = std::clamp(MouseCursorRun.frame, 0, kMouseCursorFrames - 1);
  return SystemSave.cursorSet == 1 ? cursor.mono[frame] : cursor.colour[frame];
}

void ShowSystemCursor() {
  // ShowCursor moves a counter and returns it, so one call may not be enough; the loop ends with
  // the counter at 1 or more.
  MarkSystemCursorShown(1);
  while (platform::ShowCursor(true) <= 0) {
  }
}

void HideSystemCursor() {
  // The counterpart of ShowSystemCursor: the counter has to fall below 0 before the cursor
  // disappears.
  MarkSystemCursorShown(0);
  while (platform::ShowCursor(false) >= 0) {
  }
}

// The clip in client pixels: the game rectangle cut to the screen, then placed through the
// picture's placement, so that a scaled or bordered picture confines the same game area.
bool ClipClientRect(platform::Rect* out) {
  const int32_t(&clip)[4] = LiveStateBlock.cursorClip;
  const int64_t width = Gameexe.early.screenWidth, height = Gameexe.early.screenHeight;
  const int64_t left = std::max<int64_t>(clip[0], 0), top = std::max<int64_t>(clip[1], 0);
  // The stored edges are inclusive, so 1 is added to get exclusive ones: 0 to 639 becomes 0 to
  // 640. Widening to 64 bits first keeps the addition from overflowing.
  const int64_t right = std::min<int64_t>(int64_t{clip[2]} + 1, width);
  const int64_t bottom = std::min<int64_t>(int64_t{clip[3]} + 1, height);
  if (left > right || top > bottom || width <= 0 || height <= 0) return false;
  const PicturePlacement placement = CurrentPlacement();
  const platform::Rect& source = placement.source;
  const platform::Rect& target = placement.target;
  // The mappings below divide by the source size, so an empty source must not get past this point.
  if (source.Empty() || target.Empty()) return false;
  // Multiplying before dividing keeps the precision. With a 640-wide source at 0 shown 1280 wide
  // at 0, game columns 100 to 199 become the edges 200 and 400, a width of 200.
  const auto mapX = [&](int64_t x) {
    return static_cast<int>(target.x + (x - source.x) * target.width / source.width);
  };
  const auto mapY = [&](int64_t y) {
    return static_cast<int>(target.y + (y - source.y) * target.height / source.height);
  };
  out->x = mapX(left);
  out->y = mapY(top);
  // Both edges are mapped and then subtracted, so the size agrees with the rounded positions; the
  // minimum of 1 covers an area that shrinks to nothing.
  out->width = std::max(mapX(right) - out->x, 1);
  out->height = std::max(mapY(bottom) - out->y, 1);
  return true;
}

// Only four values of -1 together mean no clip; a single -1 is an ordinary edge, which
// ClipClientRect cuts to the screen.
bool ClipSet() {
  const int32_t(&clip)[4] = LiveStateBlock.cursorClip;
  return !(clip[0] == -1 && clip[1] == -1 && clip[2] == -1 && clip[3] == -1);
}

// Forgets the stored rectangle as well as releasing the mouse, so RefreshCursorClip does not set
// it up again.
void DropClip() {
  for (int32_t& edge : LiveStateBlock.cursorClip) edge = -1;
  platform::ReleaseCursorConfinement();
}

// The prepared pictures captured frames draw the cursor from: a cursor's picture cut into its
// frames with the hot spot as their origin, or the arrow.
struct CursorDrawImageRecord {
  G00Image image;
  // 1 when the image is the built arrow, which has a single pattern whatever the cursor's frame
  // is.
  int arrow = 0;
};
// The last slot also holds the arrow for the case that no cursor is selected.
CursorDrawImageRecord CursorDrawImages[kMouseCursors];

// A plain arrow, white inside a black edge, its tip at (1, 1); the first pixel's colour around
// it becomes transparent.
void BuildArrowPicture(G00Image* image) {
  MemAlloc(image->block, kCellPixels * 4, "VYK_CAPTURE_MOUSE_CURSOR_ARROW");
  // Without memory the image stays empty, and PrepareCursorDraw then turns the drawn cursor off.
  if (image->block.handle == 0) return;
  uint32_t* pixels = image->block.As<uint32_t>();
  std::fill_n(pixels, kCellPixels, 0xFFFF00FFu);
  for (int row = 0; row < 18; ++row) {
    // Rows 0 to 11 widen from 1 to 12 pixels; rows 12 to 17 narrow from 6 to 1.
    const int width = row < 12 ? row + 1 : 18 - row;
    for (int column = 0; column < width; ++column) {
      const bool edge = column == 0 || column == width - 1 || row == 17;
      // The offset of one row and one column leaves pixel (0, 0) in the background colour, which
      // is read below as the transparent one.
      pixels[(row + 1) * kCell + column + 1] = edge ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  const uint32_t key = pixels[0];
  for (int i = 0; i < kCellPixels; ++i) {
    pixels[i] = pixels[i] == key ? (pixels[i] & 0x00FFFFFFu) : (pixels[i] | 0xFF000000u);
  }
  image->width = image->height = kCell;
  image->size = kCellPixels * 4;
  image->type = kG00ImageAlpha;
}

// Prepares a slot on first use and keeps it until the draw images are cleared or freed. A number
// outside the table, such as -1, gets the arrow in the last slot.
void EnsureCursorDrawImage(int n) {
  if (n < 0 || n >= kMouseCursors) {
    CursorDrawImageRecord& arrow = CursorDrawImages[kMouseCursors - 1];
    if (arrow.image.block.handle == 0) {
      BuildArrowPicture(&arrow.image);
      arrow.arrow = 1;
    }
    return;
  }
  CursorDrawImageRecord& record = CursorDrawImages[n];
  if (record.image.block.handle != 0 || IsMouseCursorLoaded(n) == 0) return;
  const MouseCursorRecord& cursor = MouseCursorTable[n];
  // LoadMouseCursors frees its picture once the cursors are cut, so the picture is loaded again
  // here.
  if (ImageLoadByName(Gameexe.program.mouseCursors[n].name, &record.image, nullptr, -1, false, true,
                      false, false, false) != 0) {
    G00CutIntoCells(&record.image, 1, std::max(cursor.frameCount, 1), kFramesX, kFramesY, kCell,
                    kCell, cursor.hotX, cursor.hotY, 1);
    record.arrow = 0;
  } else {
    // The block is freed before the record is overwritten, since its handle would be lost
    // otherwise. The arrow then fills the slot, so a failed load is not repeated at every draw.
    MemFree(record.image.block);
    record.image = G00Image{};
    BuildArrowPicture(&record.image);
    record.arrow = 1;
  }
}

// A table entry of a cursor number: 255 (the byte form of -1) keeps the default.
int Configured(int value, int fallback) { return value < 0 || value == 255 ? fallback : value; }

}  // namespace

// Returns 2 for a number outside the table, otherwise the result of the file check, of which
// LoadMouseCursors accepts only 1.
int CheckMouseCursorFile(int n, char* nameOut) {
  if (n < 0 || n >= kMouseCursors) return 2;
  return ImageFileCheck(Gameexe.program.mouseCursors[n].name, nameOut);
}

// Only zeroes the handles and destroys nothing, so cursors that exist have to go through
// FreeMouseCursorIcons.
void ClearMouseCursorIcons() {
  for (MouseCursorRecord& cursor : MouseCursorTable) {
    std::fill(std::begin(cursor.colour), std::end(cursor.colour), 0);
    std::fill(std::begin(cursor.mono), std::end(cursor.mono), 0);
  }
}

void FreeMouseCursorIcons() {
  // The arrow is set first, so that no cursor is destroyed while it is the one in use.
  platform::SetGameCursor(0);
  for (MouseCursorRecord& cursor : MouseCursorTable) {
    for (int k = 0; k < kMouseCursorFrames; ++k) {
      platform::DestroyGameCursor(cursor.colour[k]);
      platform::DestroyGameCursor(cursor.mono[k]);
    }
  }
  ClearMouseCursorIcons();
}

// Overwrites the handles in the table, so FreeMouseCursorIcons has to come before a second load.
// An entry without a name is skipped, and one that fails does not stop the others.
void LoadMouseCursors() {
  for (int n = 0; n < kMouseCursors; ++n) {
    const MouseCursorSetting& setting = Gameexe.program.mouseCursors[n];
    if (setting.name[0] == '\0') continue;
    if (CheckMouseCursorFile(n, nullptr) != 1) {
      if (DebugModeFlag == 0) {
        FormatString(SharedTextBuffer, kCursorMissing, n, setting.name);
        ShowFileErrorBox();
      }
      continue;
    }
    G00Image image;
    if (ImageLoadByName(setting.name, &image, nullptr, -1, false, true, false, false, false) == 0) {
      continue;
    }
    MouseCursorRecord& cursor = MouseCursorTable[n];
    cursor.frameCount = setting.frameCount;
    cursor.speed = setting.speed;
    // FindCursorHotSpot writes only when it finds a marker, so the default has to be set before
    // it.
    cursor.hotX = cursor.hotY = 0;
    if (const uint32_t* pixels = FlatPixels(image)) {
      FindCursorHotSpot(pixels, image, &cursor);
      BuildCursorIcons(pixels, image, &cursor);
    }
    MemFree(image.block);
  }
}

// The colour handle of frame 0 stands for the whole cursor, in the mono set too.
int IsMouseCursorLoaded(int n) {
  return n >= 0 && n < kMouseCursors && MouseCursorTable[n].colour[0] != 0 ? 1 : 0;
}

void ResetMouseCursorState() {
  MouseCursorRun = MouseCursorRunState{};
  CursorAutoHide = CursorAutoHideState{};
}

// If cursor 5 is not loaded, cursor 0 takes its place, and if that is missing too, the arrow does;
// a negative number goes straight to the arrow.
void SelectMouseCursor(int n, int force) {
  if (n > kMouseCursors - 1) n = 0;
  if (n >= 0 && IsMouseCursorLoaded(n) == 0) n = 0;
  if (n < 0 || IsMouseCursorLoaded(n) == 0) {
    MouseCursorRun.current = -1;
    // Only the change to the arrow reaches the platform, not each repeated request for it.
    if (MouseCursorRun.shown != -1) {
      MouseCursorRun.shown = -1;
      HandleSetCursor();
    }
    return;
  }
  MouseCursorRun.current = n;
  // UpdateMouseCursorChoice asks for the same cursor again and again; without this return its
  // animation would start over each time. A nonzero force restarts it on purpose.
  if (force == 0 && MouseCursorRun.shown == n) return;
  MouseCursorRun.shown = n;
  const MouseCursorRecord& cursor = MouseCursorTable[n];
  const int count = std::max(cursor.frameCount, 1);
  // The value runs over the frame numbers, 0 to 3 for four frames; a single frame has nothing to
  // loop over.
  AnimValueSet(MouseCursorRun.anim, 0, count - 1, kAnimOnFaderClock, std::abs(cursor.speed), 0,
               count != 1 ? kAnimLoop : kAnimLinear);
  MouseCursorRun.frame = 0;
  MouseCursorRun.refresh = 1;
  HandleSetCursor();
}

void HandleSetCursor() {
  // At 3 the mouse is over another window, whose cursor is left alone.
  if (Input.cursorOutside == 3) return;
  const int handle = CurrentCursorHandle();
  if (handle != platform::CurrentGameCursor()) platform::SetGameCursor(handle);
}

void StepMouseCursorAnim() {
  if (MouseCursorRun.current < 0) return;
  AnimValue& anim = MouseCursorRun.anim;
  if (AnimTypeOf(anim) != kAnimStopped) {
    AnimValueStep(anim);
    const int frame = anim.current;
    if (frame != MouseCursorRun.frame) {
      MouseCursorRun.frame = frame;
      MouseCursorRun.refresh = 1;
    }
  }
  // Outside the animation test, so that a refresh requested by SelectMouseCursor is also served
  // when the animation has stopped.
  if (MouseCursorRun.refresh == 0) return;
  MouseCursorRun.refresh = 0;
  HandleSetCursor();
}

// A window being moved outranks whatever is hovered, and a hover outranks the script's cursor
// number, which is also the fallback for entries that are not configured.
void UpdateMouseCursorChoice() {
  if (CurrentProcState() != kProcSelBtnObj) SelBtnObjInput();
  UpdateCursorArea();
  const int fallback = LiveStateBlock.mouseCursorNumber;
  int n = fallback;
  if (Input.cursorOutside == 0) {
    const auto& buttons = Gameexe.choices.windowButtonCursor;
    // The window button table is used for indices 0 to 15 only; other ids keep the fallback.
    const auto button = [&](int index) {
      return index >= 0 && index <= 15 ? Configured(buttons[index], fallback) : fallback;
    };
    const int state = CurrentProcState();
    if (state == kProcMessWindMove) {
      n = button(0);
    } else if (state == kProcMessWindMsgBkMove) {
      n = Configured(Gameexe.program.mouseCursorMessageBackMove, fallback);
    } else {
      switch (Hover.kind) {
        case kHoverSysBtn:
        case kHoverFrameBtn:
          n = button(Hover.id);
          break;
        case kHoverBacklogWindow:
          n = Hover.id == 0   ? Configured(Gameexe.program.mouseCursorMessageBackLeft, fallback)
              : Hover.id == 1 ? Configured(Gameexe.program.mouseCursorMessageBackRight, fallback)
              : Hover.id == 2 ? Configured(Gameexe.program.mouseCursorMessageBackMove, fallback)
                              : fallback;
          break;
        case kHoverCursorArea:
          n = Configured(CursorAreaMap.cursor, fallback);
          break;
        case kHoverKoeIcon:
          n = Configured(Gameexe.choices.koeReplayIcon.mouseCursorNo, fallback);
          break;
        case kHoverBtnObj:  // the id is the hovered choice's set
          n = Hover.id >= 0 && Hover.id < kSelBtnCount
                  ? Configured(Gameexe.choices.selBtn[Hover.id].mouseCursorNo, fallback)
                  : fallback;
          break;
        default:
          break;
      }
    }
  }
  // A configured number beyond the table returns to the fallback, whereas SelectMouseCursor alone
  // would turn it into cursor 0.
  if (n < 0 || n >= kMouseCursors) n = fallback;
  SelectMouseCursor(n, 0);
}

// While the cursor is hidden for rest, only the wish is stored; UpdateCursorVisibility applies it
// once the rest ends.
void SetCursorVisible(int visible) {
  if (CursorAutoHide.hidden == 0) {
    if (visible != 0) {
      ShowSystemCursor();
    } else {
      HideSystemCursor();
    }
  }
  LiveStateBlock.mouseCursorShown = visible;
}

// Takes effect at the next UpdateCursorVisibility, which stamps the time anew.
void RestartCursorIdleTime() { CursorAutoHide.restart = 1; }

// First decides whether the mouse counts as resting, then shows or hides the cursor to match. A
// mouse outside the picture, a modal box or the resolution dialog always shows it, ahead of rest
// and of the script's setting.
void UpdateCursorVisibility() {
  CursorAutoHideState& h = CursorAutoHide;
  const int x = Input.gameMouseX, y = Input.gameMouseY;
  // The hide mark holds only while the mouse stays where the mark was recorded.
  if (Input.cursorHideMark != 0 && (x != Input.cursorHideX || y != Input.cursorHideY)) {
    ClearCursorHideMark();
  }
  if ((SystemSave.autoMode == 0 && Input.cursorHideMark == 0) || SpecialCallActive != 0) {
    // Keeps the restart pending, so the rest is timed from the moment this state ends and not from
    // an old stamp.
    h.restart = 1;
    h.hidden = 0;
    ClearCursorHideRequest();
  } else if (x != h.idleX || y != h.idleY || h.restart != 0) {
    h.idleX = x;
    h.idleY = y;
    h.stamp = WaitClock;
    h.restart = 0;
    h.hidden = 0;
    ClearCursorHideRequest();
  } else if (h.hidden == 0 &&
             (static_cast<uint32_t>(WaitClock - h.stamp) >= kRestMs || Input.cursorHideMark != 0)) {
    // With a stamp of 1000 the rest is reached at 1700; a hide mark needs no waiting time.
    h.hidden = 1;
  }
  const auto show = [&] {
    // A cursor that is already shown is left alone, unless force says the last hide came from the
    // rest; then the call goes through whatever the shown flag says.
    if (Input.systemCursorShown != 0 && h.force == 0) return;
    ShowSystemCursor();
    h.force = 0;
  };
  const auto hide = [&](int force) {
    if (Input.systemCursorShown == 0 && h.force == 0) return;
    HideSystemCursor();
    h.force = force;
  };
  if (Input.cursorOutside != 0 || Input.modalBoxFlags[0] != 0 || ResolutionDlgIsOpen() != 0) {
    show();
  } else if (h.hidden != 0) {
    // The rest alone changes nothing: the cursor goes with the next printed text.
    if (Input.cursorHideRequest != 0) {
      // The request is used up here, so one printed text hides the cursor once.
      hide(1);
      ClearCursorHideRequest();
    }
  } else if (LiveStateBlock.mouseCursorShown == 1) {
    show();
  } else {
    hide(0);
  }
}

// Four values of -1 select the whole game screen, which is still a clip; ClearCursorClipRect is
// the way to have none.
void SetCursorClipRect(int x1, int y1, int x2, int y2) {
  int32_t(&clip)[4] = LiveStateBlock.cursorClip;
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    clip[0] = clip[1] = 0;
    clip[2] = Gameexe.early.screenWidth - 1;
    clip[3] = Gameexe.early.screenHeight - 1;
  } else {
    clip[0] = x1;
    clip[1] = y1;
    clip[2] = x2;
    clip[3] = y2;
  }
  ApplyCursorClip();
}

void ClearCursorClipRect() { DropClip(); }

// Frees the mouse but keeps the stored rectangle, so RefreshCursorClip confines it again while the
// window has the focus.
void ReleaseCursorClip() { platform::ReleaseCursorConfinement(); }

void ApplyCursorClip() {
  if (!platform::IsMainWindowFocused() || !ClipSet()) return;
  platform::Rect rect;
  // A rectangle that cannot be mapped or confined is forgotten.
  if (!ClipClientRect(&rect) || !platform::ConfineCursor(rect)) DropClip();
}

// Compares the confinement in force with the one wanted, so that a moved or rescaled picture, or a
// lost confinement, is corrected and an unchanged one costs no new call. Without focus or a clip,
// an active confinement is released.
void RefreshCursorClip() {
  platform::Rect active;
  const bool confined = platform::GetCursorConfinement(&active);
  if (platform::IsMainWindowFocused() && ClipSet()) {
    platform::Rect wanted;
    if (!ClipClientRect(&wanted)) return;
    if (!confined || active.x != wanted.x || active.y != wanted.y || active.width != wanted.width ||
        active.height != wanted.height) {
      ApplyCursorClip();
    }
  } else if (confined) {
    platform::ReleaseCursorConfinement();
  }
}

void PrepareCursorDraw() {
  EnsureCursorDrawImage(MouseCursorRun.current);
  // As an unsigned number -1 is the largest value, so the minimum picks the last slot, where
  // EnsureCursorDrawImage put the arrow.
  const CursorDrawImageRecord& record = CursorDrawImages[std::min(
      static_cast<unsigned>(MouseCursorRun.current), static_cast<unsigned>(kMouseCursors - 1))];
  const bool picture = record.image.block.handle != 0;
  CursorDraw.image = picture ? &record.image : nullptr;
  CursorDraw.current.pattern = record.arrow != 0 ? 0 : MouseCursorRun.frame;
  CursorDraw.current.x = Input.gameMouseX;
  CursorDraw.current.y = Input.gameMouseY;
  // Without a picture nothing is drawn; otherwise the captured cursor follows the visibility of
  // the system cursor.
  CursorDraw.current.show = picture ? Input.systemCursorShown : 0;
}

// Drops the records without freeing their blocks; FreeCursorDrawImages is the one to use while
// they still own memory.
void ClearCursorDrawImages() {
  for (CursorDrawImageRecord& record : CursorDrawImages) record = CursorDrawImageRecord{};
}

void FreeCursorDrawImages() {
  for (CursorDrawImageRecord& record : CursorDrawImages) {
    MemFree(record.image.block);
    record = CursorDrawImageRecord{};
  }
}

void ResetCursorDrawRecords() {
  // The draw images are freed at each release, so the record lets go of its image as well;
  // PrepareCursorDraw points it again before the cursor is drawn.
  CursorDraw.image = nullptr;
  // Both records are reset alike, so no values from before the reset remain in the previous one.
  for (DisplayParams* record : {&CursorDraw.current, &CursorDraw.previous}) {
    *record = {};
    DisplayParamsReset(record, 1, nullptr);
  }
}

}  // namespace sf
