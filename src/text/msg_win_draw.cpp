// The message windows' drawing: boxes and texts back to front of the drawing order, every pixel
// through the blitters onto the DrawSurface within the DrawClip.
#include "text/msg_win_draw.h"

#include <algorithm>
#include <cstdint>

#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "graphics/stretch_blit.h"
#include "text/koe_replay_icons.h"
#include "text/msg_win_hooks.h"
#include "text/text_images.h"
#include "text/text_resources.h"

namespace sf {

namespace {

// The blend mode of an image background whose attribute mode is 0; other attribute modes draw the
// image with blend mode 0.
constexpr int kScreenBlend = 4;
// The attribute mode that paints a colour over the area. In the other modes FillMsgWinAttr tones
// the pixels already there.
constexpr int kFillMode = 1;
// The buttons back to front: later ones are drawn over earlier ones.
constexpr int kButtonOrder[] = {
    kWindowButtonMove,         kWindowButtonExtra0 + 7,  kWindowButtonExtra0 + 6,
    kWindowButtonExtra0 + 5,   kWindowButtonExtra0 + 4,  kWindowButtonExtra0 + 3,
    kWindowButtonExtra0 + 2,   kWindowButtonExtra0 + 1,  kWindowButtonExtra0,
    kWindowButtonBacklogRight, kWindowButtonBacklogLeft, kWindowButtonBacklog,
    kWindowButtonAutoMode,     kWindowButtonReadJump,    kWindowButtonClear,
    kWindowButtonVoiceReplay};
// The frame-part caches of a window: its frame and its name box's.
constexpr int kWindowFrameCache = 0;
constexpr int kNameFrameCache = 1;

// True between SetMsgWinZoomMapping and the reset at the end of a box or text. Parts, tiles,
// faces, fills and glyphs all choose their stretched path by it.
bool Mapping() { return MsgWinMapRects.active != 0; }

bool Dragged(const MsgWinWork& work) { return work.dragState != 0; }

// Turns every number outside the table into -1, so callers have one value to test before they
// index with it.
int FrameSet(int set) { return set >= 0 && set < kWakuSetCount ? set : -1; }

const WakuImageRecord* LoadedFrame(int set, int frame) {
  const WakuImageRecord* record = WakuImageOf(set, frame);
  return record != nullptr && record->loaded != 0 ? record : nullptr;
}

bool HasImage(const G00Image& image) { return image.block.handle != 0; }

// A ready-made tile onto the surface at x, y with the display values, or through the mapping.
void DrawTile(const WakuPartTile& tile, int x, int y, const DisplayParams& disp) {
  const auto* pixels = tile.pixels.As<const std::uint32_t>();
  if (Mapping()) {
    const MsgWinMapRectsRecord& m = MsgWinMapRects;
    // The source and destination rectangles are those of the whole window, and the area fields say
    // where this tile lies inside it. Every tile is thus stretched by the same mapping and
    // neighbours keep meeting.
    StretchBlitRecord r{};
    r.dstPixels = DrawSurface.pixels;
    r.dstWidth = DrawSurface.width;
    r.dstHeight = DrawSurface.height;
    r.dstX1 = m.dstX1;
    r.dstY1 = m.dstY1;
    r.dstX2 = m.dstX2;
    r.dstY2 = m.dstY2;
    r.srcPixels = pixels;
    // Both corners belong to the rectangle, hence the +1; the lower limit keeps the size from
    // being zero or negative.
    r.srcWidth = std::max(1, m.srcX2 - m.srcX1 + 1);
    r.srcHeight = std::max(1, m.srcY2 - m.srcY1 + 1);
    r.useSrcAlpha = 1;
    r.srcX1 = m.srcX1;
    r.srcY1 = m.srcY1;
    r.srcX2 = m.srcX2;
    r.srcY2 = m.srcY2;
    r.areaX = x;
    r.areaY = y;
    r.areaWidth = tile.width;
    r.areaHeight = tile.height;
    r.clipX1 = DrawClip.x1;
    r.clipY1 = DrawClip.y1;
    r.clipX2 = DrawClip.x2;
    r.clipY2 = DrawClip.y2;
    r.reverse = disp.reverse;
    r.toneR = disp.toneR;
    r.toneG = disp.toneG;
    r.toneB = disp.toneB;
    r.brightness = disp.brightness;
    r.alpha = disp.alpha;
    r.blendMode = disp.blendMode;
    StretchBlit(r);
    return;
  }
  // The row goes into the record here, while the column is handed to FullBlit itself.
  FullBlitRecord r = DrawSurfaceBlit<FullBlitRecord>(pixels, tile.width, tile.height, y, DrawClip);
  r.grey = disp.grey;
  r.reverse = disp.reverse;
  r.toneR = disp.toneR;
  r.toneG = disp.toneG;
  r.toneB = disp.toneB;
  r.brightness = disp.brightness;
  r.alpha = disp.alpha;
  r.blendMode = disp.blendMode;
  FullBlit(x, r);
}

// A repeated edge: the cached tile of count parts, or the part drawn count times.
void DrawRepeated(const G00Image& image, int part, int x, int y, int countX, int countY, int stepX,
                  int stepY, int set, int frame, WakuPartTile (*cache)[kWakuPartTiles], int entry,
                  const DisplayParams& disp) {
  // A box no larger than its corners gives a count of zero or less, and then there is no edge to
  // draw.
  if (countX <= 0 || countY <= 0) return;
  // With no cache, or when it yields no tile, the parts are drawn singly below at the same place.
  if (cache != nullptr) {
    if (const WakuPartTile* tile =
            GetWakuPartTile(*cache, entry, set, frame, part, countX, countY)) {
      DrawTile(*tile, x, y, disp);
      return;
    }
  }
  for (int row = 0; row < countY; ++row) {
    for (int col = 0; col < countX; ++col) {
      DrawWakuPart(image, part, x + col * stepX, y + row * stepY, disp);
    }
  }
}

// Parts 0 to 2 form the top row, 3 to 5 the left column, 6 to 8 the right column and 9 to 11 the
// bottom row. The middle part of each group is repeated, and the end parts are drawn once.
void DrawWakuParts12(const G00Image& image, const WakuPartSizes& p, const MsgWinRectXYWH& at,
                     int set, int frame, WakuPartTile (*cache)[kWakuPartTiles],
                     const DisplayParams& disp) {
  // A missing part has size 0 and would divide by zero below, so the repeat units are at least 1.
  const int w1 = std::max(p.widths[1], 1), w10 = std::max(p.widths[10], 1);
  const int h4 = std::max(p.heights[4], 1), h7 = std::max(p.heights[7], 1);
  // The division rounds down: a width of 300 with corners of 20 and a unit of 50 gives 260 / 50,
  // or 5 repeats. The repeats therefore never run into the right corner, which is placed from the
  // right edge.
  const int countTop = (at.w - p.widths[0] - p.widths[2]) / w1;
  const int countBottom = (at.w - p.widths[9] - p.widths[11]) / w10;
  // The columns run between the top and bottom rows: their end parts, the middle repeated.
  const int columnTop = at.y + p.heights[0];
  const int span = at.h - p.heights[0] - p.heights[9];
  const int countLeft = (span - p.heights[3] - p.heights[5]) / h4;
  const int countRight = (span - p.heights[6] - p.heights[8]) / h7;
  // The whole right column is aligned by the width of part 6, so parts 7 and 8 start at the same
  // x.
  const int right = at.x + at.w - p.widths[6];
  const int bottom = at.y + at.h - p.heights[9];
  DrawWakuPart(image, 0, at.x, at.y, disp);
  // The number after the cache is the tile's entry. Each repeated edge of a frame has its own, 0
  // to 3 here, and two edges sharing one would compete for the same tile.
  DrawRepeated(image, 1, at.x + p.widths[0], at.y, countTop, 1, w1, 0, set, frame, cache, 0, disp);
  DrawWakuPart(image, 2, at.x + at.w - p.widths[2], at.y, disp);
  DrawWakuPart(image, 3, at.x, columnTop, disp);
  DrawRepeated(image, 4, at.x, columnTop + p.heights[3], 1, countLeft, 0, h4, set, frame, cache, 1,
               disp);
  DrawWakuPart(image, 5, at.x, columnTop + span - p.heights[5], disp);
  DrawWakuPart(image, 6, right, columnTop, disp);
  DrawRepeated(image, 7, right, columnTop + p.heights[6], 1, countRight, 0, h7, set, frame, cache,
               2, disp);
  DrawWakuPart(image, 8, right, columnTop + span - p.heights[8], disp);
  DrawWakuPart(image, 9, at.x, bottom, disp);
  DrawRepeated(image, 10, at.x + p.widths[9], bottom, countBottom, 1, w10, 0, set, frame, cache, 3,
               disp);
  DrawWakuPart(image, 11, at.x + at.w - p.widths[11], bottom, disp);
}

// The parts are three rows of three. Part 4 fills the middle in both directions, so this layout
// has five repeated areas and uses cache entries 0 to 4.
void DrawWakuParts9(const G00Image& image, const WakuPartSizes& p, const MsgWinRectXYWH& at,
                    int set, int frame, WakuPartTile (*cache)[kWakuPartTiles],
                    const DisplayParams& disp) {
  // The whole grid takes its horizontal unit from part 1 and its vertical unit from part 3, so the
  // middle parts of opposite edges are expected to match them in size.
  const int unitX = std::max(p.widths[1], 1), unitY = std::max(p.heights[3], 1);
  const int countX = (at.w - p.widths[0] - p.widths[2]) / unitX;
  const int countY = (at.h - p.heights[0] - p.heights[6]) / unitY;
  const int middleX = at.x + p.widths[0], rightX = at.x + at.w - p.widths[2];
  const int middleY = at.y + p.heights[0], bottomY = at.y + at.h - p.heights[6];
  DrawWakuPart(image, 0, at.x, at.y, disp);
  DrawRepeated(image, 1, middleX, at.y, countX, 1, unitX, 0, set, frame, cache, 0, disp);
  DrawWakuPart(image, 2, rightX, at.y, disp);
  DrawRepeated(image, 3, at.x, middleY, 1, countY, 0, unitY, set, frame, cache, 1, disp);
  DrawRepeated(image, 4, middleX, middleY, countX, countY, unitX, unitY, set, frame, cache, 2,
               disp);
  DrawRepeated(image, 5, rightX, middleY, 1, countY, 0, unitY, set, frame, cache, 3, disp);
  DrawWakuPart(image, 6, at.x, bottomY, disp);
  DrawRepeated(image, 7, middleX, bottomY, countX, 1, unitX, 0, set, frame, cache, 4, disp);
  DrawWakuPart(image, 8, rightX, bottomY, disp);
}

// The whole image at x, y (a fixed-size frame).
void DrawWakuImage(const G00Image& image, int x, int y, const DisplayParams& disp) {
  DrawWakuPart(image, 0, x, y, disp);
}

// The display values of a background drawn from an image: the window's, tinted by the colour.
DisplayParams TintedDisp(const DisplayParams& disp, const MsgWinDrawInfo& info, int alpha) {
  int colour[4];
  // Fill mode is passed on as mode 0 because an image needs tone offsets, not a colour to paint. A
  // red of 200 thus becomes -55 when nothing is highlighted.
  ComputeAttrColor(info.attr[0], info.attr[1], info.attr[2], info.attr[3], alpha,
                   info.attr[4] == kFillMode ? 0 : info.attr[4], info.highlightType, colour);
  DisplayParams tinted = disp;
  tinted.toneR = colour[0];
  tinted.toneG = colour[1];
  tinted.toneB = colour[2];
  tinted.alpha = static_cast<std::uint8_t>(colour[3]);
  tinted.brightness = 0;
  // Tests the configured mode, not the replaced one, so a background in fill mode is not screened.
  tinted.blendMode = info.attr[4] == 0 ? kScreenBlend : 0;
  return tinted;
}

// A background part by part (a nine-part image laid like a frame), without the cache.
void DrawWakuTinted(const G00Image& image, const WakuPartSizes& parts, const MsgWinRectXYWH& at,
                    const DisplayParams& tinted) {
  if (parts.nineCut != 0) {
    // With a null cache DrawRepeated never looks at the set and frame numbers, so -1 will do for
    // both.
    DrawWakuParts9(image, parts, at, -1, -1, nullptr, tinted);
  } else {
    DrawWakuImage(image, at.x, at.y, tinted);
  }
}

MsgWinRectXYWH Shifted(MsgWinRectXYWH r, const int (&quake)[2]) {
  r.x += quake[0];
  r.y += quake[1];
  return r;
}

// The background of a box: the frame's image tinted, or its rectangle filled or toned.
void DrawBoxBackground(const MsgWinDrawInfo& info, int type, int set, int ownBack,
                       const MsgWinFrameRects& frame, const MsgWinRectXYWH& plain,
                       const DisplayParams& disp, const int (&quake)[2]) {
  // An image is used for a fixed-size frame or for a frame with its own background picture.
  // Everything else, a frame that is not loaded included, falls to the rectangle below.
  const WakuImageRecord* record = set >= 0 ? LoadedFrame(set, info.wakuNo) : nullptr;
  if (record != nullptr && (type == kWakuTypeFixed || ownBack != 0)) {
    const DisplayParams tinted = TintedDisp(disp, info, disp.alpha);
    const MsgWinRectXYWH at = Shifted(frame.outer, quake);
    if (type == kWakuTypeFixed) {
      // Without a background picture the frame's own picture is tinted, and DrawBoxFrame then
      // draws it again over this in its normal colours.
      DrawWakuImage(HasImage(record->back) ? record->back : record->frame, at.x, at.y, tinted);
    } else {
      DrawWakuTinted(record->back, record->backParts, at, tinted);
    }
    return;
  }
  // With a frame set only the area inside the frame is coloured; without one the caller's plain
  // rectangle is.
  const MsgWinRectXYWH r = Shifted(set >= 0 ? frame.inner : plain, quake);
  if (r.w <= 0 || r.h <= 0) return;
  int colour[4];
  // The window's alpha is already multiplied into colour[3], so the background fades along with an
  // open or close.
  ComputeAttrColor(info.attr[0], info.attr[1], info.attr[2], info.attr[3], disp.alpha, info.attr[4],
                   info.highlightType, colour);
  FillMsgWinAttr(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, colour, info.attr[4]);
}

void DrawBoxFrame(int type, int set, int frameNo, const MsgWinFrameRects& frame,
                  const DisplayParams& disp, const int (&quake)[2],
                  WakuPartTile (*cache)[kWakuPartTiles]) {
  // A frame that is not loaded or has no picture is passed over silently, and the background stays
  // as drawn.
  const WakuImageRecord* record = LoadedFrame(set, frameNo);
  if (record == nullptr || !HasImage(record->frame)) return;
  const MsgWinRectXYWH at = Shifted(frame.outer, quake);
  if (type == kWakuTypeFixed) {
    DrawWakuImage(record->frame, at.x, at.y, disp);
  } else {
    DrawWakuByLayout(record->frame, record->frameParts, at, set, frameNo, cache, disp);
  }
}

// The setting holds two inclusive corners: 10 and 629 give a width of 620.
MsgWinRectXYWH NovelBack(const MsgWinSettings& settings) {
  return {settings.novelBack[0], settings.novelBack[1],
          settings.novelBack[2] - settings.novelBack[0] + 1,
          settings.novelBack[3] - settings.novelBack[1] + 1};
}

void DrawMsgWinBackground(const MsgWinWork& work, const MsgWinDrawInfo& info,
                          const MsgWinSettings& settings) {
  // The box shakes by quake[0], whereas the selection highlight follows the text's quake[1], so
  // box and text can move apart.
  DrawBoxBackground(info, info.wakuType, FrameSet(settings.wakuSetNo), info.wakuBack,
                    work.layout.frame, NovelBack(settings), work.wakuDisp, work.quake[0]);
}

void DrawMsgWinNameBackground(const MsgWinWork& work, const MsgWinDrawInfo& info,
                              const MsgWinSettings& settings) {
  if (work.nameBoxUsed == 0 || info.wakuType == -1) return;
  // A fixed-size window frame without a name frame has no name background.
  if (info.wakuType == kWakuTypeFixed && info.nameWakuType == -1) return;
  // The name box has no separate plain rectangle, so its outer rectangle is coloured when there is
  // no frame set.
  DrawBoxBackground(info, info.nameWakuType, FrameSet(settings.nameWakuSetNo), info.nameWakuBack,
                    work.nameFrame, work.nameFrame.outer, work.nameDisp, work.quake[0]);
}

void DrawMsgWinFrame(MsgWinWork& work, const MsgWinDrawInfo& info, const MsgWinSettings& settings) {
  // In move mode 0 a dragged window is only an inverted outline, and the frame picture is left
  // out.
  if (Dragged(work) && Gameexe.choices.moveMode == 0) {
    const MsgWinRectXYWH at = Shifted(work.layout.frame.outer, work.quake[0]);
    DrawInvertRectOutline(at.x, at.y, at.x + at.w - 1, at.y + at.h - 1);
    return;
  }
  if (info.wakuType == -1 || info.wakuNo < 0 || info.wakuNo >= kWakuFrameCount) return;
  DrawBoxFrame(info.wakuType, FrameSet(settings.wakuSetNo), info.wakuNo, work.layout.frame,
               work.wakuDisp, work.quake[0], &work.wakuTiles[kWindowFrameCache]);
}

void DrawMsgWinNameFrame(MsgWinWork& work, const MsgWinDrawInfo& info,
                         const MsgWinSettings& settings) {
  if (info.wakuType == -1 || info.nameWakuType == -1) return;
  // The name frame uses the window's frame number but its own set, so it needs a separate tile
  // cache.
  DrawBoxFrame(info.nameWakuType, FrameSet(settings.nameWakuSetNo), info.wakuNo, work.nameFrame,
               work.nameDisp, work.quake[0], &work.wakuTiles[kNameFrameCache]);
}

// Draws the faces of one layer. DrawMsgWinBox calls it three times: layer 1 lies behind the
// background, 0 over the frame and -1 over the name box.
void DrawMsgWinFaces(const MsgWinWork& work, const MsgWinState& state, int layer) {
  if (Dragged(work) && Gameexe.choices.moveMode <= 1) return;
  for (int f = 0; f < kMsgWinFaceCount; ++f) {
    const MsgWinFaceWork& face = work.faces[f];
    // The third configured value of a face is its layer.
    if (face.slot < 0 || state.faces[f].values[2] != layer) continue;
    if (Mapping()) {
      G00FsDrawStretched(face.slot, &face.disp);
    } else {
      G00FsDraw(face.slot, &face.disp);
    }
  }
}

void DrawMsgWinButtons(const MsgWinWork& work, const MsgWinSettings& settings) {
  for (int b : kButtonOrder) {
    const MsgWinButton& button = work.buttons[b];
    // A button has to be enabled in the settings, hold an image slot and be shown at present;
    // failing one of these it is skipped.
    if (settings.buttonUse[b] == 0 || button.slot < 0 || button.disp.show == 0) continue;
    G00FsDraw(button.slot, &button.disp);
  }
}

// Full reverse at full alpha inverts what is already on the surface, so it must run after the
// things it is to mark.
void InvertRect(int x1, int y1, int x2, int y2) {
  FilterRectRecord r = DrawSurfaceFilter(x1, y1, y2, DrawClip);
  r.reverse = 255;
  r.alpha = 255;
  FilterRectInPlace(x2, r);
}

// Needs a window with a valid frame set, because the set number is used as an index without a
// test. DrawMsgWinBox sees to that by checking wakuType first.
void DrawMsgWinButtonAreas(const MsgWinWork& work, int window, const MsgWinSettings& settings) {
  const int frameNo = GetMsgWinFrameNo(window);
  const WakuConfig& config = Gameexe.windows.waku[FrameSet(settings.wakuSetNo)][frameNo];
  for (int b = 0; b < kMsgWinButtonCount; ++b) {
    if (settings.buttonUse[b] == 0) continue;
    const ButtonBox& box = config.buttons.boxes[b];
    MsgWinRectXYWH at;
    if (AnchorRectToCorner(box.mode, box.rect[0], box.rect[1], box.rect[2], box.rect[3],
                           work.layout.frame.outer, &at, 1) == 0) {
      continue;
    }
    InvertRect(at.x, at.y, at.x + at.w - 1, at.y + at.h - 1);
  }
}

void DrawMsgWinGlyphs(const MsgWinWork& work, int window, const MsgWinSettings& settings) {
  // A dragged window keeps its text only from move mode 3 on, while its faces already appear from
  // mode 2.
  if (Dragged(work) && Gameexe.choices.moveMode < 3) return;
  // A window without a frame set shows its text only once the animation wait begun by the frame
  // step is over.
  if (FrameSet(settings.wakuSetNo) == -1 && MsgWinAnmFromFrameStep() != 0) return;
  (void)window;
  if (Mapping()) {
    const MsgWinMapRectsRecord& m = MsgWinMapRects;
    const int dst[4] = {m.dstX1, m.dstY1, m.dstX2, m.dstY2};
    const int src[4] = {m.srcX1, m.srcY1, m.srcX2, m.srcY2};
    // Both sets of shadows come before both sets of glyphs, so no shadow of the text can fall on
    // the letters of the name or the other way round.
    if (work.nameBoxUsed != 0) DrawMojiGlyphShadowsStretched(work.nameGlyphs, dst, src);
    DrawMojiGlyphShadowsStretched(work.glyphs, dst, src);
    if (work.nameBoxUsed != 0) DrawMojiGlyphsStretched(work.nameGlyphs, dst, src);
    DrawMojiGlyphsStretched(work.glyphs, dst, src);
    return;
  }
  if (work.nameBoxUsed != 0) DrawMojiGlyphShadows(work.nameGlyphs);
  DrawMojiGlyphShadows(work.glyphs);
  if (work.nameBoxUsed != 0) DrawMojiGlyphs(work.nameGlyphs);
  DrawMojiGlyphs(work.glyphs);
}

// Marks the hovered choice with the selection cursor's image when that is loaded and belongs to
// this window, and otherwise by inverting the item's rectangle.
void DrawSelHighlight(const MsgWinWork& work, int window) {
  MsgWinSelItem item;
  if (MsgWinEngine.selHoveredItem(window, &item) == 0) return;
  // The range tests must stand first, as they keep a bad image number from reaching the table.
  if (SelCursor.image >= 0 && SelCursor.image < kTextCursors &&
      IsTextCursorLoaded(SelCursor.image) != 0 && SelCursor.window == window) {
    G00Draw(&TextCursorImage[SelCursor.image].image, &SelCursor.disp, 0, -1, 0, 0);
    return;
  }
  int rect[4];
  SelHighlightRect(work, window, item, rect);
  InvertRect(rect[0], rect[1], rect[2], rect[3]);
}

void DrawKeyWaitCursor(int window) {
  const KeyWaitCursorRecord& cursor = KeyWaitCursor;
  // One cursor record serves all windows, so only the window it names draws it, and only while a
  // key is awaited.
  if (cursor.window != window || cursor.shown == 0 || MsgWinEngine.msgKeyWaiting() == 0) return;
  const int n = MsgWinEngine.keyWaitCursorNo(cursor.kind);
  if (n < 0 || n >= kTextCursors || IsTextCursorLoaded(n) == 0) return;
  G00Draw(&TextCursorImage[n].image, &cursor.disp, 0, cursor.frame.current, 0, 0);
}

// The windows are drawn for every redrawn rectangle: those resting closed are passed by unread.
bool WindowDrawn(int window, std::uint64_t closed) {
  // The range test has to precede the shift, which is undefined for a negative number or one of 64
  // and above.
  return window >= 0 && window < kMsgWinCount && (closed >> window & 1) == 0 &&
         IsMsgWinVisible(window, 0) == 1;
}

}  // namespace

// The item's box is relative to the text origin, so the highlight follows the text when it shakes.
void SelHighlightRect(const MsgWinWork& work, int window, const MsgWinSelItem& item,
                      int (&rect)[4]) {
  const int x = work.layout.textOriginX + work.quake[1][0];
  const int y = work.layout.textOriginY + work.quake[1][1];
  // Text drawn with shadows is inverted one pixel lower, over the text and its shadow.
  const int shadowDrop =
      FontSettings.shadow != 0 && Gameexe.windows.msgWin[window].mojiShadow != 0 ? 1 : 0;
  rect[0] = x + item.box[0];
  rect[1] = y + item.box[1] + shadowDrop;
  rect[2] = x + item.box[2];
  rect[3] = y + item.box[3] + shadowDrop;
}

// The meaning of the first three results depends on the mode: colours from 0 to 255 in fill mode,
// otherwise signed tone offsets. The result must be used with the same mode it was computed for.
void ComputeAttrColor(int red, int green, int blue, int alpha, int windowAlpha, int mode,
                      int highlightType, int (&out)[4]) {
  // An attribute alpha of 200 in a window faded to 128 gives 200 * 128 / 255, or 100.
  out[3] = std::clamp(alpha * windowAlpha / 255, 0, 255);
  const int rgb[3] = {red, green, blue};
  if (mode == kFillMode) {
    const int shift = highlightType == 1 ? 64 : highlightType == 2 ? -50 : 0;
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(rgb[i] + shift, 0, 255);
    return;
  }
  // These offsets are 255 less the shifts used for filling: 255 - 191 is 64 brighter and 255 - 305
  // is 50 darker. An unhighlighted 255 gives 0, which changes nothing.
  const int offset = highlightType == 1 ? 191 : highlightType == 2 ? 305 : 255;
  for (int i = 0; i < 3; ++i) out[i] = rgb[i] - offset;
}

void FillMsgWinAttr(int x1, int y1, int x2, int y2, const int (&colour)[4], int mode) {
  // Under a zoom the rectangle is mapped before either way of colouring, so the background keeps
  // to the stretched frame.
  if (Mapping()) MapPointBetweenRects(x1, y1, x2, y2);
  if (mode == kFillMode) {
    FillRectRecord r = DrawSurfaceFill(x1, y1, x2, y2, DrawClip);
    r.red = colour[0];
    r.green = colour[1];
    r.blue = colour[2];
    r.alpha = colour[3];
    FillRectColor(r);
    return;
  }
  FilterRectRecord r = DrawSurfaceFilter(x1, y1, y2, DrawClip);
  r.toneR = colour[0];
  r.toneG = colour[1];
  r.toneB = colour[2];
  r.alpha = colour[3];
  FilterRectInPlace(x2, r);
}

// Sets up the stretching of one window from its zoom values. Returns 0 when nothing of it is to be
// drawn, and 1 otherwise, with or without a zoom. After a 1 the caller must clear active when it
// has finished drawing.
int SetMsgWinZoomMapping(const MsgWinWork& work) {
  MsgWinMapRectsRecord& m = MsgWinMapRects;
  const int zoomX = work.anmValues[kMsgWinAnmZoomX].current;
  const int zoomY = work.anmValues[kMsgWinAnmZoomY].current;
  // Cleared before the early returns, so a window without zoom, or shrunk to nothing, leaves no
  // mapping behind.
  m.active = 0;
  if (zoomX == 0 && zoomY == 0) return 1;
  const MsgWinRectXYWH& box = work.layout.frame.outer;
  // Each side moves by half the zoom value times a thirty-second of the screen. At a width of 640
  // the factor is 20, so -20 takes 200 from both sides and a box 500 wide becomes 100; 384 adds
  // 3840 to each side.
  const std::int64_t growX = std::int64_t{zoomX} / 2 * (4 * Gameexe.early.screenWidth / 128);
  const std::int64_t growY = std::int64_t{zoomY} / 2 * (4 * Gameexe.early.screenHeight / 128);
  const std::int64_t x1 = box.x - growX, x2 = std::int64_t{box.x} + box.w - 1 + growX;
  const std::int64_t y1 = box.y - growY, y2 = std::int64_t{box.y} + box.h - 1 + growY;
  // Shrunk to nothing or past it: nothing of the window is drawn this frame.
  if (x2 < x1 || y2 < y1 || box.w <= 0 || box.h <= 0) return 0;
  m.srcX1 = box.x;
  m.srcX2 = box.x + box.w - 1;
  m.srcY1 = box.y;
  m.srcY2 = box.y + box.h - 1;
  // Limited to half the 32-bit range, so that the difference of two mapped coordinates still fits
  // in 32 bits.
  auto fit = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  m.dstX1 = fit(x1);
  m.dstX2 = fit(x2);
  m.dstY1 = fit(y1);
  m.dstY2 = fit(y2);
  m.active = 1;
  return 1;
}

void DrawWakuPart(const G00Image& image, int part, int x, int y, const DisplayParams& disp) {
  // The position and part go into a copy, so the window's own display values stay as they are for
  // the next part.
  DisplayParams at = disp;
  at.x = x;
  at.y = y;
  // The stretched call has no part argument and finds the part only here.
  at.pattern = part;
  if (Mapping()) {
    const MsgWinMapRectsRecord& m = MsgWinMapRects;
    G00DrawStretched(&image, &at, m.srcX1, m.srcY1, m.srcX2, m.srcY2, m.dstX1, m.dstY1, m.dstX2,
                     m.dstY2);
    return;
  }
  G00Draw(&image, &at, 0, part, 0, 0);
}

void DrawWakuByLayout(const G00Image& image, const WakuPartSizes& parts, const MsgWinRectXYWH& at,
                      int set, int frame, WakuPartTile (*cache)[kWakuPartTiles],
                      const DisplayParams& disp) {
  if (parts.nineCut != 0) {
    DrawWakuParts9(image, parts, at, set, frame, cache, disp);
  } else {
    DrawWakuParts12(image, parts, at, set, frame, cache, disp);
  }
}

void PrepareMsgWinDraw(const MsgWinWork& work, int window, const MsgWinState& state,
                       const MsgWinSettings& settings, MsgWinDrawInfo* info) {
  *info = {};
  info->inBacklog = MsgWinEngine.inBacklog() != 0 ? 1 : 0;
  const int set = FrameSet(settings.wakuSetNo), nameSet = FrameSet(settings.nameWakuSetNo);
  info->wakuType = set >= 0 ? Gameexe.windows.wakuType[set] : -1;
  info->nameWakuType = nameSet >= 0 ? Gameexe.windows.wakuType[nameSet] : -1;
  info->wakuNo = GetMsgWinFrameNo(window);
  // A fixed-size frame reports 0 even when it has a background picture, since DrawBoxBackground
  // recognises it by its type.
  auto ownBack = [&](int s, int type) {
    if (s < 0 || type == kWakuTypeFixed) return 0;
    const WakuImageRecord* record = LoadedFrame(s, info->wakuNo);
    return record != nullptr && HasImage(record->back) ? 1 : 0;
  };
  info->wakuBack = ownBack(set, info->wakuType);
  info->nameWakuBack = ownBack(nameSet, info->nameWakuType);
  // In hit mode 2 dragging or pointing at a frame button brightens the window, and this takes
  // precedence over the darkening in the backlog.
  if (Gameexe.choices.boxHitMode == 2 &&
      (Dragged(work) || MsgWinEngine.mouseOnFrameButton() != 0)) {
    info->highlightType = 1;
  } else if (info->inBacklog != 0) {
    info->highlightType = 2;
  }
  // Leaving here keeps hasAttr at 0, so a window dragged in move mode 0 or 1 has no background for
  // itself or its name box.
  if (Dragged(work) && Gameexe.choices.moveMode <= 1) return;
  // Mode 0 takes the colours from the system save and mode 1 the window's own. With another value
  // hasAttr stays 0 and no background is drawn.
  if (state.attrMod == 0) {
    for (int i = 0; i < 5; ++i) info->attr[i] = SystemSave.windowAttr[i];
    info->hasAttr = 1;
  } else if (state.attrMod == 1) {
    for (int i = 0; i < 4; ++i) info->attr[i] = state.attr[i];
    info->attr[4] = state.attrMode;
    info->hasAttr = 1;
  }
}

// The calls run from back to front, so their order is the stacking of the box. The name box comes
// after the window's frame and can overlap it.
void DrawMsgWinBox(MsgWinWork& work, int window, const MsgWinState& state,
                   const MsgWinSettings& settings) {
  MsgWinDrawInfo info;
  PrepareMsgWinDraw(work, window, state, settings, &info);
  if (SetMsgWinZoomMapping(work) == 0) return;
  DrawMsgWinFaces(work, state, 1);
  if (info.hasAttr != 0) DrawMsgWinBackground(work, info, settings);
  DrawMsgWinFrame(work, info, settings);
  DrawMsgWinFaces(work, state, 0);
  if (info.hasAttr != 0) DrawMsgWinNameBackground(work, info, settings);
  if (work.nameBoxUsed != 0) DrawMsgWinNameFrame(work, info, settings);
  DrawMsgWinFaces(work, state, -1);
  if (info.wakuType != -1 && !(Dragged(work) && Gameexe.choices.moveMode == 0)) {
    DrawMsgWinButtons(work, settings);
  }
  if (DebugModeFlag != 0 && info.wakuType != -1 && MsgWinEngine.showButtonAreas() != 0) {
    DrawMsgWinButtonAreas(work, window, settings);
  }
  // Left active, the mapping would also stretch whatever is drawn next. The text pass sets it up
  // anew from the same zoom values.
  MsgWinMapRects.active = 0;
}

void DrawMsgWinText(const MsgWinState& state, MsgWinWork& work, int window,
                    const MsgWinSettings& settings) {
  MsgWinDrawInfo info;
  PrepareMsgWinDraw(work, window, state, settings, &info);
  if (SetMsgWinZoomMapping(work) == 0) return;
  DrawKeyWaitCursor(window);
  DrawKoeReplayIcons(window);
  DrawMsgWinGlyphs(work, window, settings);
  // Comes last because inverting has to take in the glyphs already drawn.
  DrawSelHighlight(work, window);
  MsgWinMapRects.active = 0;
}

void DrawAllMsgWins() {
  // Normally each text follows its own box, so a window further forward covers it. When
  // objectLevel8 is set the texts are left out here, and DrawAllMsgWinTexts can draw them over all
  // the boxes.
  const bool texts = Gameexe.derived.objectLevel8 == 0;
  const std::uint64_t closed = ClosedMsgWins();
  for (int window : MsgWinOrder) {
    if (!WindowDrawn(window, closed)) continue;
    MsgWinWork& work = MsgWinWorks[window];
    const MsgWinSettings& settings = Gameexe.windows.msgWin[window];
    DrawMsgWinBox(work, window, MsgWinStates[window], settings);
    if (texts) DrawMsgWinText(MsgWinStates[window], work, window, settings);
  }
}

// Follows the same order and the same visibility test as DrawAllMsgWins, so a text appears only
// where its box does.
void DrawAllMsgWinTexts() {
  const std::uint64_t closed = ClosedMsgWins();
  for (int window : MsgWinOrder) {
    if (!WindowDrawn(window, closed)) continue;
    DrawMsgWinText(MsgWinStates[window], MsgWinWorks[window], window,
                   Gameexe.windows.msgWin[window]);
  }
}

}  // namespace sf
