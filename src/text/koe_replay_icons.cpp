/*
 * Puts replay icons beside voiced text in the message windows and plays the voice of a chosen one.
 * A single loaded image serves a list of entries, each holding its window, its place in the text
 * and its voice. In each frame the part list is emptied, the windows add their icon rectangles,
 * the result is compared with the last frame for redrawing, the icons are drawn and the state is
 * committed. Marking, drawing and hit testing share one position calculation, so they agree apart
 * from the quake shift. Hovering yields a list index, which is what playing takes.
 */
#include "text/koe_replay_icons.h"

#include "audio/koe_player.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {

// One list serves all message windows, so the functions that work for one window pick out its
// entries by their window number.
KoeReplayIconList KoeReplayIcons;

namespace {

// "声再生アイコンのファイルが見つかりません。\n<Gameexe.ini>\n#KOEREPLAYICON.NAME=\"%s\""
constexpr char kIconMissing[] =
    "\x90\xBA\x8D\xC4\x90\xB6\x83"
    "A\x83"
    "C\x83R\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\n<Gameexe.ini>\n#KOEREPLAYICON.NAME=\"%s\"";

const KoeReplayIconConfig& Config() { return Gameexe.choices.koeReplayIcon; }

bool ValidWindow(int window) { return window >= 0 && window < kMsgWinCount; }

// Without a loaded image no icon is added, marked, drawn, hovered or played, so a game that
// configures none needs no other switch.
bool HasIcon() { return KoeReplayIcons.image.block.handle != 0; }

void FreeIconImages() {
  KoeReplayIconList& list = KoeReplayIcons;
  MemFree(list.image.block);
  MemFree(list.half.block);
  list.image = {};
  list.half = {};
  // With a width and height of 0 the hit test cannot match.
  list.width = list.height = list.halfWidth = list.halfHeight = 0;
}

// The window's quake moves what is drawn and marked; the hit test keeps the still place.
void ShiftByQuake(int window, int pair, int* x, int* y) {
  *x += MsgWinWorks[window].quake[pair][0];
  *y += MsgWinWorks[window].quake[pair][1];
}

}  // namespace

// Turns a plain picture into an image with one cell covering all of it, so it can be drawn and
// measured by cell number. Images of other types stay as they are; the backlog's icon goes through
// here too.
void MakeOnePartImage(G00Image* image) {
  if (image == nullptr || image->block.handle == 0) return;
  if (image->type != kG00ImageOpaque && image->type != kG00ImageAlpha) return;
  if (image->width <= 0 && image->height <= 0) return;
  G00CutIntoCells(image, 0, 1, 0, 0, image->width, image->height, 0, 0, 1);
}

int CheckKoeReplayIconFile(char* nameOut) { return ImageFileCheck(Config().name, nameOut); }

// Also empties the list and the hover, so entries have to be added after loading. When the name is
// empty or the file is missing, the image stays empty.
void LoadKoeReplayIcon() {
  KoeReplayIconList& list = KoeReplayIcons;
  FreeIconImages();
  DisplayParamsReset(&list.disp, 1, &list.parts);
  DisplayParamsReset(&list.dispPrevious, 1, &list.partsPrevious);
  list.hovered = -1;
  list.count = 0;
  if (Config().name[0] == '\0') return;
  if (CheckKoeReplayIconFile(nullptr) != 1) {
    // In debug mode the start-up file report names it.
    if (DebugModeFlag == 0) {
      FormatString(SharedTextBuffer, kIconMissing, Config().name);
      ShowFileErrorBox();
    }
    return;
  }
  if (ImageLoadByName(Config().name, &list.image, nullptr, -1, false, true, false, false, false) ==
      0) {
    return;
  }
  MakeOnePartImage(&list.image);
  // Cell 0 is the whole picture after the cut above; the half-size copy is measured separately
  // instead of dividing.
  G00ImageGetCellSize(&list.image, 0, &list.width, &list.height);
  G00MakeHalfSize(&list.image, &list.half);
  G00ImageGetCellSize(&list.half, 0, &list.halfWidth, &list.halfHeight);
}

void FreeKoeReplayIcon() {
  FreeIconImages();
  KoeReplayIcons.count = 0;
  KoeReplayIcons.hovered = -1;
}

// The image stays loaded, and later additions overwrite the old entries from the start.
void ClearKoeReplayIcons() { KoeReplayIcons.count = 0; }

void AddKoeReplayIcon(int window, int x, int y, int voice, int layout) {
  KoeReplayIconList& list = KoeReplayIcons;
  // Without an image or with a full list the icon is dropped silently; the text itself is not
  // affected.
  if (!HasIcon() || list.count >= kKoeReplayIconMax) return;
  list.entries[list.count++] = {window, x, y, voice, static_cast<std::uint8_t>(layout)};
}

// Expects an entry with a valid window number, since it is used as an index unchecked; the callers
// here compare it with a window they have checked. quakePair tells which of the window's two
// shifts applies: 0 for a place tied to the box, 1 for one tied to the text.
void KoeReplayIconPos(const KoeReplayIconEntry& entry, int* x, int* y, int* quakePair) {
  const MsgWinWork& work = MsgWinWorks[entry.window];
  const int set = Gameexe.windows.msgWin[entry.window].wakuSetNo;
  const int* pos = set >= 0 && set < kWakuSetCount
                       ? Gameexe.windows.waku[set][GetMsgWinFrameNo(entry.window)].koeReplayIconPos
                       : nullptr;
  // A window without a valid frame set counts as mode 0 and uses the general offset.
  const int mode = pos != nullptr ? pos[0] : 0;
  if (mode == 2) {
    // Every icon of the window at one place beside its box.
    *x = work.layout.frame.outer.x + pos[1];
    *y = work.layout.frame.outer.y + pos[2];
    *quakePair = 0;
    return;
  }
  // Mode 1 takes the frame set's own offset. With a text origin of 100, an entry at 40 and an
  // offset of 6, the icon's x is 146.
  const int* offset = mode == 1 ? pos + 1 : Config().repPos;
  *x = work.layout.textOriginX + entry.x + offset[0];
  *y = work.layout.textOriginY + entry.y + offset[1];
  *quakePair = 1;
}

void MarkKoeReplayIconRects(int window) {
  KoeReplayIconList& list = KoeReplayIcons;
  if (!ValidWindow(window) || !HasIcon() || list.count == 0) return;
  DisplayPartList& parts = list.parts;
  // The part list collects the icons of several windows in one frame, so the limit applies to
  // their total.
  for (int i = 0; i < list.count && parts.count < kDisplayPartMax; ++i) {
    if (list.entries[i].window != window) continue;
    int x = 0, y = 0, pair = 0;
    KoeReplayIconPos(list.entries[i], &x, &y, &pair);
    ShiftByQuake(window, pair, &x, &y);
    parts.x1[parts.count] = x;
    parts.y1[parts.count] = y;
    // Edges are inclusive: an icon 24 wide at x = 50 ends at 73.
    parts.x2[parts.count] = x + list.width - 1;
    parts.y2[parts.count] = y + list.height - 1;
    ++parts.count;
  }
}

void DrawKoeReplayIcons(int window) {
  const KoeReplayIconList& list = KoeReplayIcons;
  if (!ValidWindow(window) || !HasIcon() || list.count == 0) return;
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i].window != window) continue;
    // A copy for each icon, so the position does not get into the shared parameters that marking
    // and commit compare.
    DisplayParams at = list.disp;
    int pair = 0;
    KoeReplayIconPos(list.entries[i], &at.x, &at.y, &pair);
    ShiftByQuake(window, pair, &at.x, &at.y);
    G00Draw(&list.image, &at, 0, 0, 0, 0);
  }
}

// The result is an index into the whole list, not a count within the window; where icons overlap,
// the one added first wins.
int HitTestWinKoeReplayIcons(int window) {
  const KoeReplayIconList& list = KoeReplayIcons;
  if (!ValidWindow(window) || list.count == 0) return -1;
  const int mx = Input.gameMouseX, my = Input.gameMouseY;
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i].window != window) continue;
    int x = 0, y = 0, pair = 0;
    KoeReplayIconPos(list.entries[i], &x, &y, &pair);
    if (mx >= x && mx <= x + list.width - 1 && my >= y && my <= y + list.height - 1) return i;
  }
  return -1;
}

int HoverKoeReplayIcon(int mouseTaken) {
  KoeReplayIconList& list = KoeReplayIcons;
  list.hovered = -1;
  if (!HasIcon() || mouseTaken != 0) return -1;
  // Searched from the end of the window order, so the window latest in it wins where several lie
  // under the mouse. Hidden windows are passed over.
  for (int p = kMsgWinCount - 1; p >= 0; --p) {
    const int window = MsgWinOrder[p];
    if (!ValidWindow(window) || MsgWinWorks[window].wakuDisp.show == 0) continue;
    const int hit = HitTestWinKoeReplayIcons(window);
    if (hit >= 0) {
      list.hovered = hit;
      break;
    }
  }
  return list.hovered;
}

void PlayKoeReplayIcon(int n) {
  const KoeReplayIconList& list = KoeReplayIcons;
  // The index is checked against the current count, as the list may have been emptied since the
  // hover.
  if (!HasIcon() || n < 0 || n >= list.count) return;
  ReplayKoe(list.entries[n].voice, list.entries[n].layout, kKoeReplayContext);
}

// Has to run before the windows mark their icons for a frame, or the new rectangles would be added
// behind the old ones.
void ResetVoiceReplayParts() { KoeReplayIcons.parts.count = 0; }

// Belongs after all windows have added their rectangles, because it compares the complete part
// list with the committed one.
void MarkVoiceReplayIcons() {
  KoeReplayIconList& list = KoeReplayIcons;
  if (!HasIcon()) return;
  DisplayParamsInvalidate(&list.disp, &list.dispPrevious, &list.parts, &list.partsPrevious);
}

void CommitVoiceReplayIcons() {
  KoeReplayIconList& list = KoeReplayIcons;
  if (!HasIcon()) return;
  DisplayParamsCopy(&list.disp, &list.dispPrevious, &list.parts, &list.partsPrevious);
}

}  // namespace sf
