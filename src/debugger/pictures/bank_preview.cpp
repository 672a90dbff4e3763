/*
 * Composes the picture in the preview control from the image banks, either four banks as quadrants
 * or one bank alone, and runs the buttons, scroll bars and mouse around it. Bank changes,
 * scrolling and dragging set marks in BankPreviewState, and RedrawDebugBankPreview turns marks
 * into drawing: it picks the group or single path, which ends in DrawBankPreviewImage, and then
 * clears the marks. The window's initialisation must come first, as it resets the state, makes the
 * placeholder and records the control anchors that a resize applies. View, size mode and update
 * mode live in the system save, everything else in BankPreviewState and a small work record.
 */
#include "debugger/pictures/bank_preview.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/debug_mode.h"
#include "base/dialog_utils.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "graphics/fill_rect.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/stretch_blit.h"

namespace sf {

BankPreviewStateRecord BankPreviewState;

namespace {

constexpr int kSlot = kDebugWindowSlotBanks;
constexpr int kHBarId = 20261;
constexpr int kVBarId = 20524;
constexpr int kRefreshId = 20358;
constexpr int kScreenSizeId = 20532;
// Splits the selector's values: below 1000 it is a group's first bank, from 1000 on it is 1000
// plus the bank shown alone, so 1005 means bank 5 alone and 4 means banks 4 to 7.
constexpr int kSingleBankBase = 1000;
constexpr int kGroupGap = 8;
constexpr int kViews = 20;
// The view buttons in view order: the four groups, then banks 0 to 15.
constexpr int kViewIds[kViews] = {20334, 20339, 20344, 20349, 20335, 20336, 20337,
                                  20338, 20340, 20341, 20342, 20343, 20345, 20346,
                                  20347, 20348, 20350, 20351, 20352, 20353};
// The order matters here and in kUpdateIds: a button's index is stored directly as the size mode
// or update mode in the system save.
constexpr int kSizeIds[3] = {20209, 20210, 20211};
constexpr int kUpdateIds[3] = {20359, 20360, 20361};
// Radio groups of the three button sets.
constexpr int kViewGroup = 1;
constexpr int kSizeGroup = 2;
constexpr int kUpdateGroup = 3;
constexpr std::uint32_t kButtonFace = 0xFFF0F0F0u;
constexpr std::uint32_t kCheckerGrey = 0xFF404040u;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr char kPlaceholderTag[] = "VYK_GRP_STATUS_TMP2";

// The placeholder's size, and the checkerboard picture under banks with transparency: kept while
// the window is open and grown for a larger bank, so that drawing one allocates nothing.
struct PreviewWork {
  // Both stay 0 when the placeholder could not be made, which is how drawing learns that there is
  // nothing to show for an unallocated bank.
  int placeholderWidth = 0;
  int placeholderHeight = 0;
  std::vector<std::uint32_t> checker;
};
PreviewWork work;

// One entry for each control that InitGrpBankWindow anchors: 20 view, 3 size and 3 update buttons,
// then refresh and screen size, then the two bars and the preview, 31 in all. OnSize applies the
// whole array, so a control added there needs room here.
ControlAnchor anchors[kViews + 3 + 3 + 2 + 3];

SystemSaveRecord& Settings() { return SystemSave; }

// Null when the window has no dialog specification or the control is not in it, so callers check
// the result before use.
platform::DialogControl* Control(int id) {
  platform::DialogSpec* spec = DebugWindowSpec(kSlot);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

int ScreenWidth() { return Gameexe.early.screenWidth; }
int ScreenHeight() { return Gameexe.early.screenHeight; }

// The preview's picture, made the control's size; a size change starts it cleared.
struct Picture {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};
Picture PreviewPicture() {
  platform::DialogControl* preview = Control(kBankPreviewId);
  if (preview == nullptr) return {};
  const int w = std::max(preview->rect.width, 0), h = std::max(preview->rect.height, 0);
  // The assignment may move the pixel storage, so a Picture taken before a size change must not be
  // used after it. Drawing code therefore asks for the picture again instead of keeping one.
  if (preview->imageWidth != w || preview->imageHeight != h) {
    preview->image.assign(static_cast<std::size_t>(w) * h, kButtonFace);
    preview->imageWidth = w;
    preview->imageHeight = h;
  }
  return {preview->image.data(), w, h};
}

// Shows or hides a bar; true when that changed it.
bool SetBarShown(int id, int& shown, int show) {
  // The flag decides, not the control: when the flag already has the wanted value the control is
  // left untouched, so the flags must agree with what the controls show.
  if (shown == show) return false;
  shown = show;
  if (platform::DialogControl* bar = Control(id)) bar->visible = show != 0;
  return true;
}

// Hides both bars (each one, not just the first); true when either was shown.
bool HideBars(BankPreviewStateRecord& state) {
  const bool horizontal = SetBarShown(kHBarId, state.hBarShown, 0);
  const bool vertical = SetBarShown(kVBarId, state.vBarShown, 0);
  return horizontal || vertical;
}

void SetBarPosition(int id, int position) {
  if (platform::DialogControl* bar = Control(id)) bar->value = position;
}

// Fills from the top left corner and cuts the size to the picture, which matters because
// RedrawDebugBankPreview passes a width and height one larger than the picture's.
void FillPicture(const Picture& picture, int width, int height, std::uint32_t colour) {
  width = std::min(width, picture.width);
  height = std::min(height, picture.height);
  for (int y = 0; y < height; ++y) {
    std::fill_n(picture.pixels + static_cast<std::size_t>(y) * picture.width, width, colour);
  }
}

// Alpha is the top byte of a pixel. The scan stops at the first pixel below 255, and an empty
// range counts as opaque.
bool AllOpaque(const std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if ((pixels[i] >> 24) != 0xFF) return false;
  }
  return true;
}

// The bank blended over the checkerboard of 8 x 8 grey squares on black.
const std::uint32_t* CheckerComposite(const ImageBankRecord& bank) {
  const std::size_t count = static_cast<std::size_t>(bank.width) * bank.height;
  // The buffer only grows, so it may hold more pixels than this bank needs. Rows are packed at the
  // bank's own width, not at the width of the largest bank seen.
  if (work.checker.size() < count) work.checker.resize(count);
  std::uint32_t* pixels = work.checker.data();
  for (int y = 0; y < bank.height; ++y) {
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * bank.width;
    const int band = (y >> 3) & 1;
    for (int x = 0; x < bank.width; ++x) {
      // The squares alternate by bit 3 of x and y: (0, 0) gives 0 ^ 0 and is grey, (8, 0) gives 1
      // ^ 0 and is black, (8, 8) gives 1 ^ 1 and is grey again. The board is written anew for each
      // call because the blend below overwrites it.
      row[x] = (((x >> 3) & 1) ^ band) == 0 ? kCheckerGrey : kOpaqueBlack;
    }
  }
  FullBlitRecord r{};
  r.dstPixels = pixels;
  r.dstWidth = bank.width;
  r.dstHeight = bank.height;
  r.srcPixels = bank.Pixels();
  r.srcWidth = bank.width;
  r.srcHeight = bank.height;
  r.useSrcAlpha = 1;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  FullBlit(0, r);
  return pixels;
}

// Scales the whole source into the given rectangle. The corner fields name the last pixel inside,
// hence the - 1: x 0 with width 320 ends at column 319.
void StretchInto(const Picture& picture, const std::uint32_t* source, int sourceWidth,
                 int sourceHeight, int x, int y, int width, int height) {
  StretchBlitRecord r{};
  r.dstPixels = picture.pixels;
  r.dstWidth = picture.width;
  r.dstHeight = picture.height;
  r.dstX1 = x;
  r.dstY1 = y;
  r.dstX2 = x + width - 1;
  r.dstY2 = y + height - 1;
  r.srcPixels = source;
  r.srcWidth = r.areaWidth = sourceWidth;
  r.srcHeight = r.areaHeight = sourceHeight;
  r.srcX2 = sourceWidth - 1;
  r.srcY2 = sourceHeight - 1;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  StretchBlit(r);
}

// The visible part from the scroll position, which is first brought inside the source: a bank
// may have shrunk since the scroll was set.
void CopyInto(const Picture& picture, const std::uint32_t* source, int sourceWidth,
              int sourceHeight, int x, int y, int width, int height) {
  const int copyWidth = std::min(width, sourceWidth);
  const int copyHeight = std::min(height, sourceHeight);
  // The upper limit cannot be negative because the copied size is at most the source's. With a
  // source 1000 wide, 641 visible and a stored scroll of 500, the copy starts at column 359. The
  // stored scroll itself is not changed.
  const int sx = std::clamp(BankPreviewState.scrollX, 0, sourceWidth - copyWidth);
  const int sy = std::clamp(BankPreviewState.scrollY, 0, sourceHeight - copyHeight);
  const int left = std::max(x, 0), top = std::max(y, 0);
  // The requested area may be one pixel wider and higher than the picture, so the copy ends at the
  // picture's edge; without this a row would run into the next one and the last row past the
  // buffer.
  const int right = std::min(x + copyWidth, picture.width);
  const int bottom = std::min(y + copyHeight, picture.height);
  for (int row = top; row < bottom; ++row) {
    const std::uint32_t* from =
        source + static_cast<std::size_t>(sy + row - y) * sourceWidth + (sx + left - x);
    std::copy_n(from, right - left,
                picture.pixels + static_cast<std::size_t>(row) * picture.width + left);
  }
}

// The size used for fitting and scrolling. An unallocated bank takes the placeholder's size, so it
// behaves like a bank as large as the screen.
void ContentSize(int bank, int* width, int* height) {
  const ImageBankRecord& record = ImageBank[bank];
  if (record.block.handle != 0) {
    *width = record.width;
    *height = record.height;
  } else {
    *width = work.placeholderWidth;
    *height = work.placeholderHeight;
  }
}

void MakePlaceholder() {
  BankPreviewStateRecord& state = BankPreviewState;
  if (state.placeholder.handle != 0) MemFree(state.placeholder);
  const int w = ScreenWidth(), h = ScreenHeight();
  // Cleared before the size check and the allocation, so that either early return leaves a size of
  // 0 and no drawing from a missing picture.
  work.placeholderWidth = work.placeholderHeight = 0;
  if (w <= 0 || h <= 0) return;
  MemAlloc(state.placeholder, w * h * 4, kPlaceholderTag);
  if (state.placeholder.handle == 0) return;
  work.placeholderWidth = w;
  work.placeholderHeight = h;
  std::uint32_t* pixels = state.placeholder.As<std::uint32_t>();
  std::fill_n(pixels, static_cast<std::size_t>(w) * h, kOpaqueBlack);
  LineRecord line{};
  line.pixels = pixels;
  line.width = w;
  line.height = h;
  line.red = 255;
  line.clipX1 = line.clipY1 = line.clipX2 = line.clipY2 = -1;
  line.alpha = 255;
  // Each diagonal nine pixels wide.
  for (int i = 0; i <= 8; ++i) {
    line.x1 = i;
    line.y1 = 0;
    // The end point shifts with the start, keeping the nine lines parallel. For i above 0 it lies
    // up to eight columns right of the picture, so the line drawing has to cut it off at the edge.
    line.x2 = w - 1 + i;
    line.y2 = h - 1;
    DrawLine(line);
    line.y1 = h - 1;
    line.y2 = 0;
    DrawLine(line);
  }
}

void ReleasePreview() {
  BankPreviewStateRecord& state = BankPreviewState;
  if (state.placeholder.handle != 0) MemFree(state.placeholder);
  // Assigning a fresh record also gives back the checkerboard's memory, which clearing the vector
  // would keep.
  work = {};
}

void SetAllMarks(int value) {
  std::fill(std::begin(BankPreviewState.changed), std::end(BankPreviewState.changed), value);
}

void DrawGroup(int w, int h) {
  BankPreviewStateRecord& state = BankPreviewState;
  if (HideBars(state)) return;
  // Two columns and two rows with a gap of 8 between them: a width of 648 gives cells 320 wide,
  // the second column starting at 328. Bit 0 of k picks the column and k from 2 on the lower row,
  // so in group 4 bank 6 is at the lower left.
  const int cw = (w - kGroupGap) / 2, ch = (h - kGroupGap) / 2;
  const int g = state.selector;
  for (int k = 0; k < 4; ++k) {
    if (state.changed[g + k] == 0) continue;
    DrawBankPreviewImage(g + k, (k & 1) != 0 ? cw + kGroupGap : 0, k >= 2 ? ch + kGroupGap : 0, cw,
                         ch, 0);
  }
}

void DrawSingle(int full, int w, int h, int barWidth, int barHeight) {
  BankPreviewStateRecord& state = BankPreviewState;
  const int bank = state.selector - kSingleBankBase;
  if (bank < 0 || bank >= kBankPreviewBanks || state.changed[bank] == 0) return;
  int bw = 0, bh = 0;
  ContentSize(bank, &bw, &bh);
  const int sizeMode = Settings().bankViewerSizeMode;
  if (sizeMode != 2) {
    // The size check also protects the divisions below, since a missing placeholder reports 0 x 0.
    if (HideBars(state) || bw <= 0 || bh <= 0) return;
    if (sizeMode == 1) {
      DrawBankPreviewImage(bank, 0, 0, w, h, 0);
      return;
    }
    // Fits to the full width first and, if that is too high, to the full height. A bank of 800 x
    // 600 in 641 x 401 would be 480 high, so it is drawn 534 x 401 instead, at the top left
    // corner. The products are taken in 64 bits so that large sizes do not overflow.
    const int fittedHeight = static_cast<int>(static_cast<std::int64_t>(bh) * w / bw);
    if (fittedHeight < h) {
      DrawBankPreviewImage(bank, 0, 0, w, fittedHeight, 0);
    } else {
      DrawBankPreviewImage(bank, 0, 0, static_cast<int>(static_cast<std::int64_t>(bw) * h / bh), h,
                           0);
    }
    return;
  }
  bool toggled = false;
  bool bars = true;
  int visibleWidth = w, visibleHeight = h;
  // A bar takes space from the other direction and can make the second bar necessary. With 641 x
  // 481 available, a bank of 700 x 470 and bars 17 thick, the horizontal bar leaves a height of
  // 464, so the vertical bar is needed as well and the visible width falls to 624.
  if (w < bw) {
    toggled |= SetBarShown(kHBarId, state.hBarShown, 1);
    visibleHeight = h - barHeight;
    const int vertical = visibleHeight < bh ? 1 : 0;
    toggled |= SetBarShown(kVBarId, state.vBarShown, vertical);
    visibleWidth = vertical != 0 ? w - barWidth : w;
  } else if (h < bh) {
    toggled |= SetBarShown(kVBarId, state.vBarShown, 1);
    visibleWidth = w - barWidth;
    const int horizontal = visibleWidth < bw ? 1 : 0;
    toggled |= SetBarShown(kHBarId, state.hBarShown, horizontal);
    visibleHeight = horizontal != 0 ? h - barHeight : h;
  } else {
    bars = false;
    toggled |= HideBars(state);
  }
  // Left out of partial redraws because setting the ranges ends a running drag, and a drag redraws
  // with full 0 on each step.
  if (bars && full != 0) SetBankPreviewScrollRanges(visibleWidth, bw, bh, visibleHeight);
  if (!toggled) DrawBankPreviewImage(bank, 0, 0, visibleWidth, visibleHeight, 1);
}

void CheckButton(int id) {
  if (platform::DialogSpec* spec = DebugWindowSpec(kSlot)) platform::SetDialogValue(*spec, id, 1);
}

void SetGroup(const int* ids, int count, int group) {
  for (int i = 0; i < count; ++i) {
    if (platform::DialogControl* button = Control(ids[i])) button->group = group;
  }
}

void InitGrpBankWindow(int slot) {
  BankPreviewStateRecord& state = BankPreviewState;
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  state = {};
  // The state is cleared before the placeholder is made, as the placeholder's handle is part of
  // it.
  work = {};
  MakePlaceholder();
  DialogModel* model = DebugWindowModel(slot);
  int n = 0;
  for (int id : kViewIds) ControlAnchorInit(model, &anchors[n++], id, 1, 1);
  for (int id : kSizeIds) ControlAnchorInit(model, &anchors[n++], id, 1, 1);
  for (int id : kUpdateIds) ControlAnchorInit(model, &anchors[n++], id, 1, 1);
  ControlAnchorInit(model, &anchors[n++], kRefreshId, 1, 1);
  ControlAnchorInit(model, &anchors[n++], kScreenSizeId, 1, 1);
  ControlAnchorInit(model, &anchors[n++], kHBarId, 1, 6);
  ControlAnchorInit(model, &anchors[n++], kVBarId, 1, 7);
  ControlAnchorInit(model, &anchors[n++], kBankPreviewId, 1, 2);
  SystemSaveRecord& settings = Settings();
  // Without a stored placement the three saved choices go back to 0: the first group, ratio kept,
  // update by hand.
  if (DebugPlacementOf(slot).notStored != 0) {
    settings.bankViewerView = settings.bankViewerSizeMode = settings.bankViewerUpdateMode = 0;
  }
  SetGroup(kViewIds, kViews, kViewGroup);
  SetGroup(kSizeIds, 3, kSizeGroup);
  SetGroup(kUpdateIds, 3, kUpdateGroup);
  // Saved values are brought into range before they index the button tables; SelectBankView then
  // writes the corrected view back to the system save.
  const int view = std::clamp(settings.bankViewerView, 0, kViews - 1);
  SelectBankView(view, 0);
  CheckButton(kViewIds[view]);
  CheckButton(kSizeIds[std::clamp(settings.bankViewerSizeMode, 0, 2)]);
  CheckButton(kUpdateIds[std::clamp(settings.bankViewerUpdateMode, 0, 2)]);
  EnableBankSizeButtons(0);
  state.fullClear = 0;
  // SetBarShown acts only on a difference, so both flags are set to shown first; otherwise the
  // cleared flags would make HideBars leave the controls as they are.
  state.hBarShown = state.vBarShown = 1;
  HideBars(state);
  if (platform::DialogControl* bar = Control(kVBarId)) bar->vertical = true;
  // The dialog's first paint draws the preview in full.
  RedrawDebugBankPreview(1);
}

void OnSize(int slot, const DebugWindowEvent& event) {
  // The controls have to be in their new places before the redraw below, which takes the picture's
  // size and the bars' thickness from their rectangles.
  for (const ControlAnchor& anchor : anchors) {
    ControlAnchorApply(anchor, event.width, event.height);
  }
  ApplyDebugWindowModel(slot);
  if (BankPreviewState.selector >= kSingleBankBase) ResetBankPreviewScroll();
  BankPreviewState.fullClear = 1;
  // The repaint after a resize.
  RedrawDebugBankPreview(1);
}

void OnScroll(const DebugWindowEvent& event) {
  BankPreviewStateRecord& state = BankPreviewState;
  const bool horizontal = event.message == DebugWindowMsg::kHScroll;
  const int id = horizontal ? kHBarId : kVBarId;
  if (event.control != id) return;
  const platform::DialogControl* bar = Control(id);
  if (bar == nullptr) return;
  const int minimum = bar->minimum;
  // The furthest position that still fills the view. The bar's maximum is the last content pixel,
  // so content of 1000 with a page of 641 gives 999 - 641 + 1 = 359.
  const int maximum = bar->maximum - bar->page + 1;
  const int page = horizontal ? state.hPage : state.vPage;
  int& stored = horizontal ? state.scrollX : state.scrollY;
  int position = stored;
  switch (event.code) {
    case platform::kSbLineUp:
      if (position > minimum) --position;
      break;
    case platform::kSbLineDown:
      if (position < maximum) ++position;
      break;
    case platform::kSbPageUp:
      if (position > minimum) position -= page;
      break;
    case platform::kSbPageDown:
      if (position < maximum) position += page;
      break;
    case platform::kSbTop:
      if (position > minimum) position = minimum;
      break;
    case platform::kSbBottom:
      if (position < maximum) position = maximum;
      break;
    case platform::kSbThumbPosition:
    case platform::kSbThumbTrack:
      position = event.position;
      break;
    default:
      break;
  }
  // Page steps may overshoot and thumb positions come from the event, so both are limited here.
  // Taking the minimum bound last means that content smaller than the page ends at the minimum.
  position = std::max(std::min(position, maximum), minimum);
  SetBarPosition(id, position);
  stored = position;
  if (state.selector >= kSingleBankBase) {
    // A partial redraw skips banks without a mark, so a scroll has to mark the bank although its
    // pixels did not change.
    state.changed[state.selector - kSingleBankBase] = 1;
    RedrawDebugBankPreview(0);
  }
}

// Only records the drag; DragDebugBankPreview does the scrolling later. Releasing the button
// leaves dragActive set, so that the last cursor position is still followed once.
void OnMouse(const DebugWindowEvent& event) {
  if (event.control != kBankPreviewId) return;
  BankPreviewStateRecord& state = BankPreviewState;
  switch (static_cast<platform::ImageMouse>(event.code)) {
    case platform::ImageMouse::kLeftDown:
      state.dragStartX = state.dragCursorX = event.x;
      state.dragStartY = state.dragCursorY = event.y;
      state.dragScrollX = state.scrollX;
      state.dragScrollY = state.scrollY;
      state.dragActive = 1;
      state.dragButtonDown = 1;
      break;
    case platform::ImageMouse::kMove:
      state.dragCursorX = event.x;
      state.dragCursorY = event.y;
      break;
    case platform::ImageMouse::kLeftUp:
      state.dragCursorX = event.x;
      state.dragCursorY = event.y;
      state.dragButtonDown = 0;
      break;
    default:
      break;
  }
}

// "640 x 480": the window grows or shrinks so that the preview is the screen's size plus 2.
void FitPreviewToScreen(int slot) {
  const platform::DialogControl* preview = Control(kBankPreviewId);
  if (preview == nullptr) return;
  const WinRect window = DebugWindowRect(slot);
  // The window changes by the difference between the wanted and the present preview size: with a
  // screen of 640, a preview of 500 and a window of 700 it becomes 842 wide, 142 more, and the
  // preview reaches 642 if it takes up the whole growth.
  const int width = ScreenWidth() - preview->rect.width + (window.right - window.left) + 2;
  const int height = ScreenHeight() - preview->rect.height + (window.bottom - window.top) + 2;
  MoveDebugWindow(slot, {window.left, window.top, window.left + width, window.top + height});
}

// A single bank is marked and so drawn again in any case; in a group the redraw covers the banks
// that were marked since the last one.
void PressRefresh() {
  BankPreviewStateRecord& state = BankPreviewState;
  if (state.selector >= kSingleBankBase) state.changed[state.selector - kSingleBankBase] = 1;
  RedrawDebugBankPreview(0);
}

int IndexOf(const int* ids, int count, int id) {
  for (int i = 0; i < count; ++i) {
    if (ids[i] == id) return i;
  }
  return -1;
}

// The button sets share no ids, so the first table that holds the control decides. A new update
// mode takes effect with the next reported change and redraws nothing itself.
void OnCommand(int slot, const DebugWindowEvent& event) {
  if (event.code != kBnClicked) return;
  if (const int size = IndexOf(kSizeIds, 3, event.control); size >= 0) {
    Settings().bankViewerSizeMode = size;
    RedrawDebugBankPreview(1);
  } else if (const int view = IndexOf(kViewIds, kViews, event.control); view >= 0) {
    SelectBankView(view, 1);
  } else if (const int update = IndexOf(kUpdateIds, 3, event.control); update >= 0) {
    Settings().bankViewerUpdateMode = update;
  } else if (event.control == kScreenSizeId) {
    FitPreviewToScreen(slot);
    PressRefresh();
  } else if (event.control == kRefreshId) {
    PressRefresh();
  }
}

}  // namespace

void NoteDebugBankChange(int bank) {
  if (DebugModeFlag == 0 || DebugWindowTable[kSlot] == 0) return;
  if (bank >= 0 && bank < kBankPreviewBanks) {
    // The mark is set in every update mode, so a change waits for the frame's redraw or the
    // refresh button when it is not drawn at once. Changes while the window is closed need no
    // mark, as opening it draws everything in view.
    BankPreviewState.changed[bank] = 1;
    if (Settings().bankViewerUpdateMode == 2) RedrawDebugBankPreview(0);
  } else if (bank == -1 && Settings().bankViewerUpdateMode == 1) {
    RedrawDebugBankPreview(0);
  }
}

void SelectBankView(int view, int apply) {
  BankPreviewStateRecord& state = BankPreviewState;
  Settings().bankViewerView = view;
  // View 2 gives selector 8, the group of banks 8 to 11; view 9 gives 1005, bank 5 alone. A view
  // outside 0 to 19 leaves the selector as it was.
  if (view >= 0 && view < 4) {
    state.selector = view * 4;
  } else if (view >= 4 && view < kViews) {
    state.selector = kSingleBankBase + view - 4;
  }
  // Without apply only the choice is stored, which the initialisation uses before the controls are
  // ready for a redraw.
  if (apply == 0) return;
  if (state.selector >= kSingleBankBase) {
    ResetBankPreviewScroll();
    EnableBankSizeButtons(1);
  } else {
    EnableBankSizeButtons(0);
  }
  RedrawDebugBankPreview(1);
}

void ResetBankPreviewScroll() { BankPreviewState.scrollX = BankPreviewState.scrollY = 0; }

// The size modes matter for a bank shown alone; a group stretches its banks into the cells
// whatever the mode.
void EnableBankSizeButtons(int enable) {
  for (int id : kSizeIds) {
    if (platform::DialogControl* button = Control(id)) button->enabled = enable != 0;
  }
}

void SetBankPreviewScrollRanges(int viewWidth, int contentWidth, int contentHeight,
                                int viewHeight) {
  BankPreviewStateRecord& state = BankPreviewState;
  const auto setUp = [](int id, int content, int view, int position) {
    if (platform::DialogControl* bar = Control(id)) {
      bar->minimum = 0;
      // The range counts content pixels inclusively and the page is the visible size, so the last
      // reachable position is content minus view; OnScroll works out its limit from these same
      // fields.
      bar->maximum = content - 1;
      bar->page = view;
      bar->value = position;
    }
  };
  if (contentWidth > viewWidth) {
    setUp(kHBarId, contentWidth, viewWidth, state.scrollX);
    state.hPage = viewWidth;
  }
  if (contentHeight > viewHeight) {
    setUp(kVBarId, contentHeight, viewHeight, state.scrollY);
    state.vPage = viewHeight;
  }
  // Recorded even for a direction that needs no bar, since the drag computes its limits from these
  // sizes and not from the bars.
  state.viewWidth = viewWidth;
  state.contentWidth = contentWidth;
  state.contentHeight = contentHeight;
  state.viewHeight = viewHeight;
  // A drag begun under the old ranges ends here, as its starting scroll position belongs to them.
  state.dragActive = 0;
  state.dragStartX = state.dragStartY = 0;
}

void RedrawDebugBankPreview(int full) {
  if (DebugWindowTable[kSlot] == 0) return;
  BankPreviewStateRecord& state = BankPreviewState;
  platform::DialogControl* preview = Control(kBankPreviewId);
  if (preview == nullptr) return;
  const Picture picture = PreviewPicture();
  const platform::Rect& area = preview->rect;
  const int w = area.width + 1, h = area.height + 1;
  const platform::DialogControl* hBar = Control(kHBarId);
  const platform::DialogControl* vBar = Control(kVBarId);
  // The strip from the bar's first row to the preview's lower edge, counted to match h, which is
  // one more than the height. With the preview at y 10 and 400 high and the bar at y 394 it is 17,
  // and h - 17 = 384 is exactly the height above the bar.
  const int barHeight = hBar != nullptr ? area.y + area.height - hBar->rect.y + 1 : 0;
  const int barWidth = vBar != nullptr ? area.x + area.width - vBar->rect.x + 1 : 0;
  if (full != 0 || state.fullClear != 0) {
    FillPicture(picture, w, h, kButtonFace);
    SetAllMarks(1);
    state.fullClear = 0;
  }
  if (state.selector < kSingleBankBase) {
    DrawGroup(w, h);
  } else {
    DrawSingle(full, w, h, barWidth, barHeight);
  }
  // Marks of banks outside the view are dropped too. Nothing is lost, as changing the view redraws
  // in full and marks every bank again.
  SetAllMarks(0);
  ++preview->imageChanges;
}

void DrawBankPreviewImage(int bank, int x, int y, int width, int height, int actual) {
  if (bank < 0 || bank >= kBankPreviewBanks || width <= 0 || height <= 0) return;
  BankPreviewStateRecord& state = BankPreviewState;
  const Picture picture = PreviewPicture();
  if (picture.pixels == nullptr) return;
  const ImageBankRecord& record = ImageBank[bank];
  const std::uint32_t* source = nullptr;
  int sourceWidth = 0, sourceHeight = 0;
  if (record.block.handle != 0) {
    source = record.Pixels();
    sourceWidth = record.width;
    sourceHeight = record.height;
    const std::size_t count = static_cast<std::size_t>(sourceWidth) * sourceHeight;
    // The scan reads up to every pixel of the bank, so its result is kept and repeated only while
    // the class is 0. Opaque banks are then drawn straight from their own pixels, the others
    // through the checkerboard.
    if (state.alphaClass[bank] == 0) state.alphaClass[bank] = AllOpaque(source, count) ? 1 : 2;
    if (state.alphaClass[bank] == 2) source = CheckerComposite(record);
  } else {
    source = state.placeholder.As<const std::uint32_t>();
    sourceWidth = work.placeholderWidth;
    sourceHeight = work.placeholderHeight;
  }
  if (source == nullptr || sourceWidth <= 0 || sourceHeight <= 0) return;
  if (actual != 0) {
    CopyInto(picture, source, sourceWidth, sourceHeight, x, y, width, height);
  } else {
    StretchInto(picture, source, sourceWidth, sourceHeight, x, y, width, height);
  }
}

void DragDebugBankPreview() {
  BankPreviewStateRecord& state = BankPreviewState;
  if (DebugModeFlag == 0 || DebugWindowTable[kSlot] == 0 || state.dragActive == 0 ||
      state.selector < kSingleBankBase) {
    return;
  }
  // Cleared before the last step is followed, so the movement up to the button's release still
  // counts and the next frame does nothing.
  if (state.dragButtonDown == 0) state.dragActive = 0;
  bool moved = false;
  const auto follow = [&moved](int shown, int id, int start, int click, int cursor, int content,
                               int view, int& stored) {
    if (shown == 0) return;
    // Counted from the click and not from the previous frame, so steps cut off at an edge do not
    // add up. A scroll of 100 at the click and a cursor moved from 300 to 280 give 100 + 2 * 20 =
    // 140.
    const int position = std::clamp(start + 2 * (click - cursor), 0, std::max(content - view, 0));
    const platform::DialogControl* bar = Control(id);
    // A cursor that rests, or pulls further against an edge, causes no redraw.
    if (bar != nullptr && bar->value == position) return;
    SetBarPosition(id, position);
    stored = position;
    moved = true;
  };
  follow(state.hBarShown, kHBarId, state.dragScrollX, state.dragStartX, state.dragCursorX,
         state.contentWidth, state.viewWidth, state.scrollX);
  follow(state.vBarShown, kVBarId, state.dragScrollY, state.dragStartY, state.dragCursorY,
         state.contentHeight, state.viewHeight, state.scrollY);
  if (moved) {
    state.changed[state.selector - kSingleBankBase] = 1;
    RedrawDebugBankPreview(0);
  }
}

// The messages handled here return 0; the rest go to the procedure shared by the debug windows.
int GrpBankWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitGrpBankWindow(slot);
      return 0;
    case DebugWindowMsg::kSize:
      OnSize(slot, event);
      return 0;
    case DebugWindowMsg::kHScroll:
    case DebugWindowMsg::kVScroll:
      OnScroll(event);
      return 0;
    case DebugWindowMsg::kMouse:
      OnMouse(event);
      return 0;
    case DebugWindowMsg::kCommand:
      OnCommand(slot, event);
      return 0;
    default:
      return DebugWindowMessage(slot, event);
  }
}

// Frees the pictures only; selector, scroll and marks keep their values until the next
// initialisation clears them.
void CloseGrpBankWindow(int) { ReleasePreview(); }

}  // namespace sf
