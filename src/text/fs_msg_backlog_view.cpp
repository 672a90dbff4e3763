// The full-screen backlog's view: its design set (area, colours, voice icon, items), the frame's
// marking, drawing and commit, and the close.
#include <algorithm>
#include <cstring>

#include "audio/koe_player.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/g00_draw.h"
#include "graphics/simple_blit.h"
#include "text/fs_msg_backlog.h"
#include "text/koe_replay_icons.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {

// The one record that loading, marking, drawing and closing all work on. Its set is -1 while no
// design set is loaded, and hoverEntry and hoverVoice are -1 while nothing is hovered.
FsMsgBkViewRecord FsMsgBkView;

namespace {

// "全画面用のメッセージ読み返し用のファイルが見つかりません。"
#define SF_FS_MSGBK_MISSING                                                                      \
  "\x91\x53\x89\xe6\x96\xca\x97\x70\x82\xcc\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x93\xc7\x82" \
  "\xdd\x95\xd4\x82\xb5\x97\x70\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2" \
  "\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42"
constexpr char kKoeIconMissing[] =
    SF_FS_MSGBK_MISSING "\n<Gameexe.ini>\n#FULLSCREEN_MSGBK_KOEICON=\"%s\"";
constexpr char kItemMissing[] =
    SF_FS_MSGBK_MISSING "\n<Gameexe.ini>\n#FULLSCREEN_MSGBK.%03d.ITEM.%s.FILENAME=\"%s\"";
#undef SF_FS_MSGBK_MISSING

// Indexed by item number, so the order has to agree with kSliderBase, kSliderButton and the items
// of the design set. The names go into the missing-file message.
constexpr const char* kItemNames[kFsMsgBkItems] = {
    "SLIDER_BASE",  "SLIDER_BTN",     "BTN_CLOSE",      "BTN_MSG_UP",
    "BTN_MSG_DOWN", "BTN_MOJI_LARGE", "BTN_MOJI_SMALL", "BTN_NAME_MOD",
};
constexpr int kSliderBase = 0;
constexpr int kSliderButton = 1;
// The fifth backdrop attribute picks the method: this value paints a plain colour, any other value
// filters the picture already on the surface.
constexpr int kFillMode = 1;
// A hovered voice outside the colour table shows in this colour.
constexpr std::uint8_t kHitFallback[3] = {0xFF, 0x40, 0xFF};

// An index outside the table takes the fallback when one is given; otherwise it is clamped to the
// nearer end, so -1 without a fallback gives the colour of entry 0.
void ResolveColour(int index, std::uint8_t (&out)[3], const std::uint8_t* fallback = nullptr) {
  if ((index < 0 || index >= kColorTableSize) && fallback != nullptr) {
    std::memcpy(out, fallback, 3);
    return;
  }
  std::memcpy(out, Gameexe.tables.colorTable[std::clamp(index, 0, kColorTableSize - 1)].component,
              3);
}

// Clearing the whole record after the free makes HasImage report false and lets a second call pass
// without freeing again.
void FreeImage(G00Image& image) {
  if (image.block.handle != 0) MemFree(image.block);
  image = {};
}

bool HasImage(const G00Image& image) { return image.block.handle != 0; }

// Expects both icon images to be released already, as LoadFsMsgBkSet does. An empty name or a file
// that fails the check leaves them empty.
void LoadKoeIcon(int set) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const char* name = FsMsgBkDesign(set).koeIcon;
  if (name[0] == '\0') return;
  if (CheckFsMsgBkKoeIconFile(set, nullptr) != 1) {
    // In debug mode the start-up file report names it.
    if (DebugModeFlag == 0) {
      FormatString(SharedTextBuffer, kKoeIconMissing, name);
      ShowFileErrorBox();
    }
    return;
  }
  if (ImageLoadByName(name, &v.icon, nullptr, -1, false, true, false, false, false) == 0) return;
  // The cut comes before the halving, so the half-size copy is made from the image already cut
  // into its single cell.
  MakeOnePartImage(&v.icon);
  G00MakeHalfSize(&v.icon, &v.iconHalf);
}

// Relies on MarkFsMsgBkRedraw having put the item's position into disp this frame. An item without
// an image is skipped.
void DrawItem(int item) {
  FsMsgBkItemView& it = FsMsgBkView.items[item];
  if (!HasImage(it.image)) return;
  G00Draw(&it.image, &it.disp, 0, it.pattern, 0, 0);
}

void FillBackdrop() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  const FsMsgBkConfig& design = FsMsgBkDesign(v.set);
  int attr[5];
  // The design's own attributes count only when backgroundColorMod is set; otherwise the backdrop
  // follows the message windows' general attributes.
  const auto& source =
      design.backgroundColorMod != 0 ? design.backgroundAttr : Gameexe.choices.windowAttr;
  std::copy(source.begin(), source.end(), attr);
  const int mode = attr[4];
  // Mode 0 keeps its values as configured, because 255 is taken off them below and a value above
  // 255 then gives a positive tone.
  if (mode != 0) {
    for (int i = 0; i < 4; ++i) attr[i] = std::clamp(attr[i], 0, 255);
  }
  // The far edges are inclusive: a surface 1280 wide gives x2 = 1279.
  const int x2 = DrawSurface.width - 1, y2 = DrawSurface.height - 1;
  if (mode == kFillMode) {
    FillRectRecord r = DrawSurfaceFill(0, 0, x2, y2, DrawClip);
    r.red = attr[0];
    r.green = attr[1];
    r.blue = attr[2];
    r.alpha = attr[3];
    FillRectColor(r);
    return;
  }
  // In mode 0 the colours count down from 255: 255 becomes tone 0 and 100 becomes -155. In the
  // remaining modes the clamped value is the tone itself, 0 to 255.
  const int reduce = mode == 0 ? 255 : 0;
  FilterRectRecord r = DrawSurfaceFilter(0, 0, y2, DrawClip);
  r.toneR = attr[0] - reduce;
  r.toneG = attr[1] - reduce;
  r.toneB = attr[2] - reduce;
  r.alpha = attr[3];
  FilterRectInPlace(x2, r);
}

// One glyph plane at its place on the screen, copied as rendered or tinted; only its box of
// pixels with alpha is blended.
void DrawGlyphPlane(const FsMsgBkGlyph& glyph, int plane, const std::uint32_t* pixels, int x, int y,
                    const std::uint8_t* tint) {
  const std::int16_t* ink = glyph.ink[plane];
  DrawClipRect clip = DrawClip;
  NormalizeClipRect(clip.x1, clip.y1, clip.x2, clip.y2, DrawSurface.width, DrawSurface.height);
  // The ink box is relative to the plane and inclusive on both ends. With x = 100 and ink from 3
  // to 20, the blit is limited to columns 103 to 120, further cut by the draw clip.
  clip = {std::max(clip.x1, x + ink[0]), std::max(clip.y1, y + ink[1]),
          std::min(clip.x2, x + ink[2]), std::min(clip.y2, y + ink[3])};
  // A plane scrolled off the screen, or one whose ink box is empty, ends up with reversed edges
  // and has nothing to blit.
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  if (tint == nullptr) {
    SimpleBlitRecord r = DrawSurfaceBlit<SimpleBlitRecord>(pixels, glyph.w, glyph.h, y, clip);
    r.alpha = 255;
    SimpleBlit(x, r);
    return;
  }
  FullBlitRecord r = DrawSurfaceBlit<FullBlitRecord>(pixels, glyph.w, glyph.h, y, clip);
  r.alpha = 255;
  r.colourR = tint[0];
  r.colourG = tint[1];
  r.colourB = tint[2];
  r.colourAmount = 255;
  FullBlit(x, r);
}

// Shadows (plane 1) or glyphs (plane 0) of one entry.
void DrawEntryPlanes(int index, int plane) {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  int count = 0;
  // The glyph records of an entry lie in one run, each with its header first; null means there is
  // nothing to draw for this entry.
  FsMsgBkGlyph* glyph = FsMsgBkGlyphs(v.positions[index], &count);
  if (glyph == nullptr) return;
  for (int i = 0; i < count; ++i) {
    // The glyph plane starts right behind the header, while the shadow plane is found by its byte
    // offset from the start of the record. A record without a shadow gives null and is passed
    // over.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(glyph + 1);
    if (plane == 1) {
      pixels = glyph->shadow != 0
                   ? reinterpret_cast<const std::uint32_t*>(
                         reinterpret_cast<const std::uint8_t*>(glyph) + glyph->shadowOffset)
                   : nullptr;
    }
    if (pixels != nullptr) {
      const std::uint8_t* tint = nullptr;
      // Only glyphs that belong to a voice and have no colour of their own are tinted; all others
      // keep the colours they were rendered in.
      if (glyph->voice != -1 && glyph->ownColour == 0) {
        // Entry, voice and layout must all match, so the same voice number in another entry does
        // not light up along with the hovered one.
        const bool hit = index == v.hoverEntry && glyph->voice == v.hoverVoice &&
                         glyph->voiceLayout == v.hoverLayout;
        tint = plane == 0 ? (hit ? v.hitKoeColour : v.koeColour)
                          : (hit ? v.hitKoeShadow : v.koeShadow);
      }
      // Glyph positions count from the top of the whole backlog, and the scroll brings them onto
      // the screen: with areaY 0, y 500 and scroll 480 the plane is drawn at 20.
      DrawGlyphPlane(*glyph, plane, pixels, v.areaX + glyph->x, v.areaY + glyph->y - v.scroll,
                     tint);
    }
    // Records differ in length, so the step goes by the record's own size in bytes, also when its
    // plane was skipped.
    glyph = reinterpret_cast<FsMsgBkGlyph*>(reinterpret_cast<std::uint8_t*>(glyph) + glyph->size);
  }
}

void DrawEntryIcon(int index) {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  FsMsgBkEntryView e;
  if (v.layoutIcon == nullptr || GetFsMsgBkEntry(v.positions[index], &e) == 0) return;
  // The icon is drawn here only for an entry whose iconShown is 0.
  if (e.entry->iconShown != 0) return;
  DisplayParams d;
  DisplayParamsReset(&d, 1, nullptr);
  d.x = v.areaX + e.entry->iconX;
  // iconY counts from the entry's renderY, whereas iconX counts directly from the left edge of the
  // area.
  d.y = v.areaY + e.entry->renderY + e.entry->iconY - v.scroll;
  G00Draw(v.layoutIcon, &d, 0, 0, 0, 0);
}

void OutlineCurrentEntry() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  const int index = CurrentFsMsgBkEntry();
  FsMsgBkEntryView e;
  if (index < 0 || GetFsMsgBkEntry(v.positions[index], &e) == 0) return;
  const int x1 = v.areaX, x2 = v.areaX + v.areaWidth - 1;
  // The entry's bottom is exclusive, hence the -1: top 40, bottom 100 and scroll 30 give the lines
  // y = 10 and y = 69.
  const int y1 = v.areaY + e.entry->top - v.scroll, y2 = v.areaY + e.entry->bottom - 1 - v.scroll;
  const int sides[4][4] = {{x1, y1, x2, y1}, {x1, y2, x2, y2}, {x1, y1, x1, y2}, {x2, y1, x2, y2}};
  for (const auto& side : sides) {
    FillRectRecord r = DrawSurfaceFill(side[0], side[1], side[2], side[3], DrawClip);
    r.red = 255;
    r.alpha = 255;
    FillRectColor(r);
  }
}

}  // namespace

const FsMsgBkConfig& FsMsgBkDesign(int set) {
  // An unknown set falls back to design 0, so the -1 of an unloaded view also yields a valid
  // design.
  if (set < 0 || set >= kFsMsgBkDesignCount) set = 0;
  return Gameexe.choices.fsMsgBkDesign[set];
}

int CheckFsMsgBkKoeIconFile(int set, char* nameOut) {
  return ImageFileCheck(FsMsgBkDesign(set).koeIcon, nameOut);
}

int CheckFsMsgBkItemFile(int set, int item, char* nameOut) {
  // LoadFsMsgBkItem loads a file only on the result 1, so the 2 for an item number out of range
  // counts as no usable file.
  if (item < 0 || item >= kFsMsgBkItems) return 2;
  return ImageFileCheck(FsMsgBkDesign(set).items[item].name, nameOut);
}

void ResetFsMsgBkView() {
  ReleaseFsMsgBkImages();
  FsMsgBkViewRecord& v = FsMsgBkView;
  const int changeCount = v.changeCount;
  v.set = -1;
  v.shown = 0;
  v.entryCount = 0;
  v.scroll = v.scrollMin = v.scrollMax = 0;
  v.hoverEntry = v.hoverVoice = -1;
  v.layoutIcon = nullptr;
  // The count moves on instead of starting over, so the state after the reset does not share a
  // count with the one before it.
  v.changeCount = changeCount + 1;
  ResetFsMsgBkInput();
  DisplayParamsReset(&v.backdrop, 0, nullptr);
  DisplayParamsReset(&v.backdropPrevious, 0, nullptr);
  for (FsMsgBkItemView& item : v.items) {
    DisplayParamsReset(&item.disp, 0, nullptr);
    DisplayParamsReset(&item.dispPrevious, 0, nullptr);
  }
}

void ReleaseFsMsgBkImages() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  FreeImage(v.icon);
  FreeImage(v.iconHalf);
  for (FsMsgBkItemView& item : v.items) FreeImage(item.image);
  v.layoutIcon = nullptr;
  // Without this, LoadFsMsgBkSet would take the same set for loaded and return early, leaving the
  // view without its images.
  v.set = -1;
}

void LoadFsMsgBkItem(int item, int set) {
  if (item < 0 || item >= kFsMsgBkItems) return;
  FsMsgBkItemView& it = FsMsgBkView.items[item];
  const FsMsgBkItem& config = FsMsgBkDesign(set).items[item];
  // The old image goes first, so an empty name or a missing file leaves the item without a picture
  // instead of with the previous set's. The position is taken over either way.
  FreeImage(it.image);
  it.x = config.pos[0];
  it.y = config.pos[1];
  it.pattern = 0;
  if (config.name[0] == '\0') return;
  if (CheckFsMsgBkItemFile(set, item, nullptr) != 1) {
    if (DebugModeFlag == 0) {
      FormatString(SharedTextBuffer, kItemMissing, std::clamp(set, 0, kFsMsgBkDesignCount - 1),
                   kItemNames[item], config.name);
      ShowFileErrorBox();
    }
    return;
  }
  ImageLoadByName(config.name, &it.image, nullptr, -1, false, true, false, false, false);
}

void LoadFsMsgBkSet(int set) {
  if (set < 0 || set >= kFsMsgBkDesignCount) set = 0;
  FsMsgBkViewRecord& v = FsMsgBkView;
  // Asking again for the loaded set costs nothing; to force a reload, the images have to be
  // released first.
  if (v.set == set) return;
  ReleaseFsMsgBkImages();
  // Set after the release, which puts it back to -1.
  v.set = set;
  const FsMsgBkConfig& design = FsMsgBkDesign(set);
  const int screenWidth = Gameexe.early.screenWidth;
  v.areaWidth = design.msgAreaWidth;
  // An x of -1 centres the area: a screen of 1280 and a width of 800 give 240.
  v.areaX = design.msgAreaX == -1 ? (screenWidth - v.areaWidth) / 2 : design.msgAreaX;
  v.areaY = 0;
  v.areaHeight = Gameexe.early.screenHeight;
  ResolveColour(design.mojiColor, v.mojiColour);
  ResolveColour(design.mojiShadow, v.mojiShadow);
  ResolveColour(design.koeMojiColor, v.koeColour);
  ResolveColour(design.koeMojiShadow, v.koeShadow);
  // Only the hovered glyph colour has a fallback, so an index of -1 shows the special colour here
  // but table entry 0 for the others.
  ResolveColour(design.hitKoeMojiColor, v.hitKoeColour, kHitFallback);
  ResolveColour(design.hitKoeMojiShadow, v.hitKoeShadow);
  LoadKoeIcon(set);
  for (int item = 0; item < kFsMsgBkItems; ++item) LoadFsMsgBkItem(item, set);
}

void MarkFsMsgBkRedraw() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  // This step can only take shown away, when the engine no longer has the backlog open; it does
  // not set it.
  v.shown = MsgWinEngine.fullScreenBacklogShown() != 0 ? v.shown : 0;
  DisplayParams& d = v.backdrop;
  d.show = v.shown;
  // The backdrop's rectangle is the whole screen every time, so the count is what sets a frame
  // with changed content apart from the last one.
  d.changeCount = v.changeCount;
  if (v.shown != 0) {
    d.drawnX1 = 0;
    d.drawnY1 = 0;
    d.drawnX2 = Gameexe.early.screenWidth - 1;
    d.drawnY2 = Gameexe.early.screenHeight - 1;
  }
  DisplayParamsInvalidate(&d, &v.backdropPrevious, nullptr, nullptr);
  for (FsMsgBkItemView& item : v.items) {
    DisplayParams& id = item.disp;
    id.show = v.shown != 0 && HasImage(item.image) ? 1 : 0;
    id.x = item.x;
    id.y = item.y;
    id.pattern = item.pattern;
    if (id.show != 0) {
      // Position and pattern are filled in above because the rectangle is worked out from them.
      G00ImageGetPatternRect(&item.image, &id, &id.drawnX1, &id.drawnY1, &id.drawnX2, &id.drawnY2);
    }
    DisplayParamsInvalidate(&id, &item.dispPrevious, nullptr, nullptr);
  }
}

void DrawFsMsgBk() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  if (v.shown == 0) return;
  FillBackdrop();
  DrawItem(kSliderBase);
  // Entries lie apart, so each one's shadows, glyphs and icon are drawn while its part of the
  // screen is still in the cache.
  for (int i = 0; i < v.entryCount; ++i) {
    // All shadows of an entry come before its glyphs, so a shadow does not fall over a
    // neighbouring character.
    DrawEntryPlanes(i, 1);
    DrawEntryPlanes(i, 0);
    DrawEntryIcon(i);
  }
  if (DebugModeFlag != 0) OutlineCurrentEntry();
  // The remaining items come last, so the slider button and the other buttons lie over the text.
  for (int item = kSliderButton; item < kFsMsgBkItems; ++item) DrawItem(item);
}

void CommitFsMsgBkRedraw() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  // To be run once the frame is drawn: the next marking compares against these copies, and copying
  // earlier would hide the change from it.
  DisplayParamsCopy(&v.backdrop, &v.backdropPrevious, nullptr, nullptr);
  for (FsMsgBkItemView& item : v.items) {
    DisplayParamsCopy(&item.disp, &item.dispPrevious, nullptr, nullptr);
  }
}

// Hands the screen back to the message windows: the view's state and glyphs are dropped first,
// then the windows are shown and their text redrawn.
void CloseFsMsgBk() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  MsgWinEngine.leaveFsMsgBk();
  v.shown = 0;
  v.hoverEntry = v.hoverVoice = -1;
  ++v.changeCount;
  ResetFsMsgBkInput();
  FreeAllFsMsgBkGlyphs();
  ShowUsedMsgWinsAtOnce();
  RedrawAllMsgWinText(1, 0, 2, 0);
  // Only a voice replayed from the backlog is cut off; with replayed at 0, one that is still
  // playing goes on.
  if (v.replayed != 0 && IsKoePlaying() != 0) StopKoe(0, 1);
  v.replayed = 0;
}

}  // namespace sf
