/*
 * Paints a window of lines from one scene's source file into the picture of a view control and
 * indexes large files bit by bit. DrawSourceView gets the cache entry from GetSourceFile, chooses
 * the top line, has LoadLines read the stretch of file around it and hands the rows to PaintLines.
 * SourceView remembers what the last drawing left in the picture, and the next drawing relies on
 * it to repaint only the differences. A drawing whose lines are not indexed yet is kept in pending
 * and repeated by StepSourceFiles as the index grows. Without a font from SetSourceViewFont, bands
 * are painted but no characters.
 */
#include "debugger/source/source_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/file_access.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {

SourceFileCacheEntry SourceFileCache[kSourceCacheEntries];
SourceViewState SourceView;

namespace {

constexpr int kViewControlId = 20449;
constexpr int kScrollBarId = 20452;
constexpr char kSourcePathFormat[] = "%s\\Seen%04d.org";
constexpr char kTextTag[] = "SDBsource";
constexpr char kLineTag[] = "SDBsource_line";
// Stands for "no last drawing" in lastTop and lastBottom; 0 or -1 would not do, because following
// a line near the start gives tops below 1.
constexpr int kNoTop = -99999;
// The name added to the folder takes 13 characters for a four-digit scene (scene 7 gives
// \Seen0007.org), so 16 leaves room for the terminator as well.
constexpr int kSourcePathSize = kDebugPathSize + 16;
// A mark every this many lines, or at the first line start this many bytes after the last mark:
// the start of a line lies at most that far behind a mark.
constexpr int kMarkLines = 256;
constexpr std::int64_t kMarkBytes = 64 * 1024;
// The lines read with a source when it is first found.
constexpr int kFirstLinesRead = 128;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kLightGrey = 0xFFF0F0F0u;
constexpr std::uint32_t kGutterGrey = 0xFFDCDCDCu;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kLightRed = 0xFFFFA0A0u;
constexpr std::uint32_t kMissingGrey = 0xFF808080u;
// Leaves the top byte, the alpha, as it is and flips the three colour bytes.
constexpr std::uint32_t kInvertMask = 0x00FFFFFFu;
constexpr int kMarkerCode = 0x81E2;  // "≫"

// The controls are looked up again for each use and not kept. Both are null when the window has no
// spec, and DrawSourceView then returns before it touches any state.
SourceViewControls PageControls() {
  platform::DialogSpec* spec = DebugWindowSpec(kDebugWindowSlotSource);
  if (spec == nullptr) return {};
  return {platform::FindDialogControl(*spec, kViewControlId),
          platform::FindDialogControl(*spec, kScrollBarId)};
}
SourceViewControlsFinder controlsFinder = nullptr;

// ScanBytes, SourceLineStarts and LineText all use this test, so the index, the line offsets and
// the painting agree on which bytes form a pair. Changing the range in one place only would let
// them disagree about where lines start.
bool IsLeadByte(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xFD; }

// Drops the lines read but keeps the index, so other lines of the same source can be read without
// scanning it again. With textLines at 0, no line counts as loaded.
void FreeText(SourceFileCacheEntry& entry) {
  MemFree(entry.text);
  MemFree(entry.lineStarts);
  entry.firstLine = 1;
  entry.textLines = 0;
}

// The blocks are freed before the entry is overwritten, since the assignment would lose their
// handles. It also sets useCount to 0 and scene to -1.
void FreeEntry(SourceFileCacheEntry& entry) {
  FreeText(entry);
  entry = {};
}

// A slot is free at once only when it has neither a scene nor a text block. Slots that
// ClearSourceFileCache merely unmarked still hold their block, so they are reclaimed through the
// use count below, where FreeEntry releases it. On equal counts the lowest slot goes.
SourceFileCacheEntry& TakeEntry() {
  for (SourceFileCacheEntry& entry : SourceFileCache) {
    if (entry.scene == -1 && entry.text.handle == 0) return entry;
  }
  SourceFileCacheEntry* least = &SourceFileCache[0];
  for (SourceFileCacheEntry& entry : SourceFileCache) {
    if (entry.useCount < least->useCount) least = &entry;
  }
  FreeEntry(*least);
  return *least;
}

// ---- Painting ----

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
};

// Rectangles that do not meet give a result with left past right or top past bottom, which Empty
// reports and which the loops in Invert simply skip.
Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// One drawing: the picture and the damage rectangle (null clip: everything).
struct Painter {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  const Rect* clip = nullptr;

  void NoteRows(int right, int top, int bottom) const {
    SourceViewState& view = SourceView;
    // Writes that lie wholly in the gutter, which is lineHeight wide, are not counted as text
    // rows.
    if (right <= view.lineHeight || top >= bottom) return;
    SourceRowSpan& span = view.paintedRows;
    // An empty span is replaced, not widened; otherwise its top of 0 would stay in the result.
    if (span.top >= span.bottom) {
      span = {top, bottom};
    } else {
      span.top = std::min(span.top, top);
      span.bottom = std::max(span.bottom, bottom);
    }
  }

  void Fill(Rect rect, std::uint32_t colour, bool clipped) const {
    rect = Intersect(rect, {0, 0, width, height});
    if (clipped && clip != nullptr) rect = Intersect(rect, *clip);
    if (rect.Empty()) return;
    for (int y = rect.top; y < rect.bottom; ++y) {
      std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
      std::fill(row + rect.left, row + rect.right, colour);
    }
    NoteRows(rect.right, rect.top, rect.bottom);
  }

  // Ignores the clip and notes no rows: it is used on a band that was just filled without a clip,
  // and that fill has noted them.
  void Invert(Rect rect) const {
    rect = Intersect(rect, {0, 0, width, height});
    for (int y = rect.top; y < rect.bottom; ++y) {
      std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
      for (int x = rect.left; x < rect.right; ++x) row[x] ^= kInvertMask;
    }
  }

  void Glyph(int code, int x, int y, std::uint32_t colour) const;
  // Whether a character at x, y is drawn: left of the right edge and, clipped, its cell meeting
  // the clip.
  bool Meets(int x, int y, bool clipped) const {
    if (x >= width) return false;
    if (!clipped || clip == nullptr) return true;
    const SourceViewState& view = SourceView;
    // Testing only the edges of the cell is enough because a damage rectangle that is not empty
    // spans the picture's full width and is at least one line high, so it cannot lie inside a
    // cell. An empty one meets nothing.
    const auto inRows = [&](int row) { return row >= clip->top && row < clip->bottom; };
    const auto inColumns = [&](int column) { return column >= clip->left && column < clip->right; };
    // The character cell's first or last row and column.
    return (inRows(y) || inRows(y + view.lineHeight - 1)) &&
           (inColumns(x) || inColumns(x + view.charCell - 1));
  }
  void LineText(const char* text, int begin, int end, int y, bool clipped) const;
};

// Renders a glyph on first use and keeps it until the font is released. Inserting a double-byte
// glyph can move the others in the table, so the reference returned is good only until the next
// call.
const SourceGlyph& GlyphOf(int code) {
  SourceViewState& view = SourceView;
  SourceGlyph* glyph = nullptr;
  if (code < 256) {
    glyph = &view.singleByteGlyphs[code];
  } else {
    auto& table = view.doubleByteGlyphs;
    auto at = std::lower_bound(table.begin(), table.end(), code,
                               [](const auto& entry, int key) { return entry.first < key; });
    if (at == table.end() || at->first != code) at = table.insert(at, {code, SourceGlyph{}});
    glyph = &at->second;
  }
  if (!glyph->rendered && view.font != nullptr) {
    const std::size_t capacity = static_cast<std::size_t>(view.charCell) * view.charCell * 4;
    glyph->ink.assign(capacity, 0);
    if (platform::RenderGlyphBox(view.font, code, glyph->ink.data(), capacity, &glyph->box) !=
        platform::GlyphResult::kOk) {
      glyph->box = {};
    }
  }
  // Set after a failed rendering too, so that a character the font cannot give is not tried again
  // at each drawing.
  glyph->rendered = true;
  return *glyph;
}

// Writes only the ink pixels, so the band colour behind stays. The clip is not applied here: a
// character that Meets accepts is drawn whole, and where it reaches outside the damage it puts the
// same ink over itself.
void Painter::Glyph(int code, int x, int y, std::uint32_t colour) const {
  const SourceViewState& view = SourceView;
  if (view.font == nullptr) return;
  const SourceGlyph& glyph = GlyphOf(code);
  const int baseline = y + view.fontSize - platform::FontFaceDescent(view.font);
  const int left = x + glyph.box.originX;
  // originY is the height of the box's top above the baseline. With y 0, font size 12, a descent
  // of 2 and originY 9, the baseline is row 10 and the box starts at row 1.
  const int top = baseline - glyph.box.originY;
  int written = 0;
  for (int gy = 0; gy < glyph.box.height; ++gy) {
    const int py = top + gy;
    if (py < 0 || py >= height) continue;
    const std::uint8_t* ink = glyph.ink.data() + static_cast<std::size_t>(gy) * glyph.box.width;
    std::uint32_t* row = pixels + static_cast<std::size_t>(py) * width;
    for (int gx = 0; gx < glyph.box.width; ++gx) {
      const int px = left + gx;
      if (ink[gx] == 0 || px < 0 || px >= width) continue;
      row[px] = colour;
      ++written;
    }
  }
  if (written != 0) NoteRows(left + glyph.box.width, top, top + glyph.box.height);
}

// The text of one line from begin up to its line break or the text's end, black and transparent;
// a TAB goes on to the next multiple of 4 columns.
void Painter::LineText(const char* text, int begin, int end, int y, bool clipped) const {
  const SourceViewState& view = SourceView;
  const int half = view.charCell / 2;
  // The text starts right of the gutter, whose width equals the line height.
  int x = view.lineHeight;
  int column = 0;
  for (int at = begin; at < end;) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    // A CR ends the line only in front of an LF; alone it is handed to Glyph like any other byte,
    // just as SourceLineStarts does not break a line there.
    if (byte == 0 || byte == '\n' || (byte == '\r' && at + 1 < end && text[at + 1] == '\n')) {
      break;
    }
    if (IsLeadByte(byte) && at + 1 < end && text[at + 1] != 0) {
      if (Meets(x, y, clipped)) {
        Glyph(byte * 256 + static_cast<std::uint8_t>(text[at + 1]), x, y, kBlack);
      }
      x += view.charCell;
      column += 2;
      at += 2;
      continue;
    }
    if (byte == '\t') {
      // At column 5 the advance is 3, which leads to column 8; at column 8 it is 4. Double-byte
      // characters count as two columns, so tabs stay aligned behind them.
      const int advance = 4 - column % 4;
      x += advance * half;
      column += advance;
    } else {
      if (Meets(x, y, clipped)) Glyph(byte, x, y, kBlack);
      x += half;
      column += 1;
    }
    ++at;
  }
}

// The picture of the view control's size: true when it was made anew.
bool MakePicture(platform::DialogControl& view) {
  SourceViewState& state = SourceView;
  const int width = view.rect.width, height = view.rect.height;
  if (state.made && width == state.width && height == state.height) return false;
  state.made = width > 0 && height > 0;
  state.width = width;
  state.height = height;
  view.imageWidth = state.made ? width : 0;
  view.imageHeight = state.made ? height : 0;
  view.image.assign(state.made ? static_cast<std::size_t>(width) * height : 0, 0);
  state.greyShown = 0;
  return true;
}

int MarginOf(int visible) {
  if (visible < 10) return 4;
  if (visible < 12) return 5;
  if (visible < 14) return 6;
  if (visible < 16) return 7;
  return 8;
}

int TopLine(int line, int visible, int follow) {
  const SourceViewState& view = SourceView;
  if (follow == 0) return line;
  if (visible < 8 || view.lastTop == kNoTop) return line - visible / 2;
  const int margin = MarginOf(visible);
  const int upper = view.lastTop + margin;
  const int lower = view.lastBottom - margin;
  if (line < upper) return view.lastTop + (line - upper);
  if (line > lower) return view.lastTop + (line - lower);
  return view.lastTop;
}

// Moves the text area of the picture by lines (positive: up) and answers the exposed band.
Rect MoveKeptLines(const Painter& painter, int lines) {
  const int lineHeight = SourceView.lineHeight;
  const int shift = lines * lineHeight;
  const int width = painter.width, height = painter.height;
  const int kept = height - std::abs(shift);
  // Only the pixels right of the gutter are moved, 4 bytes each. The gutter stays put, and
  // PaintLines erases and redraws the marker itself.
  const std::size_t rowBytes = static_cast<std::size_t>(width - lineHeight) * 4;
  if (kept <= 0 || width <= lineHeight) return {0, 0, width, height};
  std::uint32_t* pixels = painter.pixels;
  auto row = [&](int y) { return pixels + static_cast<std::size_t>(y) * width + lineHeight; };
  // Moving up copies from the top row down and moving down from the bottom row up, so each row is
  // read before it is overwritten. At height 285 and line height 14, moving up one line keeps 271
  // rows and exposes 271 to 284, which includes the part of the last line that was cut off before.
  if (shift > 0) {
    for (int y = 0; y < kept; ++y) std::memmove(row(y), row(y + shift), rowBytes);
    return {0, kept, width, height};
  }
  for (int y = height - 1; y >= -shift; --y) std::memmove(row(y), row(y + shift), rowBytes);
  return {0, 0, width, -shift};
}

enum BandKind { kBandSelected, kBandCurrent, kBandExit, kBandKinds };

// Brings the picture from the last drawing to this one. Kept lines are moved and left alone, lines
// in the exposed band are painted through the clip, and lines that gain or lose a band are painted
// whole. When only the current line goes from 41 to 42, nothing moves, the damage is empty, and
// just those two rows and the marker change.
void PaintLines(const Painter& base, int scene, int tab, int top, int visible,
                const SourceFileCacheEntry& entry, SourcePosition selected, SourcePosition exit,
                SourcePosition current) {
  SourceViewState& view = SourceView;
  const int lineHeight = view.lineHeight;
  Painter painter = base;
  Rect damage;
  // Pixels can be reused only for the same tab and scene with some lines in common; otherwise the
  // clip stays null and everything is painted.
  const bool everything = !(tab == view.lastTab && scene == view.lastScene &&
                            view.lastTop != kNoTop && std::abs(top - view.lastTop) < visible);
  if (!everything) {
    // With the same top the damage is an empty rectangle, not a null clip: clipped painting then
    // writes nothing, while null would mean everything.
    damage = top != view.lastTop ? MoveKeptLines(painter, top - view.lastTop) : Rect{};
    painter.clip = &damage;
  }
  const int width = painter.width, height = painter.height;
  // The gutter is unpainted only after a reset, which also makes this a full drawing. Later the
  // old marker alone is erased, unclipped and before the loop draws the new one.
  if (view.gutterPainted == 0) {
    painter.Fill({0, 0, lineHeight, height}, kGutterGrey, true);
    view.gutterPainted = 1;
  } else if (view.markerY != -1) {
    painter.Fill({0, view.markerY, lineHeight, view.markerY + lineHeight}, kGutterGrey, false);
  }
  view.markerY = -1;
  // A band starts one pixel above its text row, which is why the loops here run while y - 1 is
  // inside the picture.
  const auto band = [&](int y) { return Rect{lineHeight, y - 1, width, y - 1 + lineHeight}; };
  int line = top;
  int y = 0;
  for (; line < 1 && y - 1 < height && line < entry.offsetCount; ++line, y += lineHeight) {
    painter.Fill(band(y), kLightGrey, true);
  }
  const char* text = entry.text.As<const char>();
  // Shifted so that starts can be indexed by line number: with firstLine 257, starts[256] is the
  // first offset read and starts[257] the end of that line.
  const auto* starts = entry.lineStarts.As<const std::int32_t>() - (entry.firstLine - 1);
  const int lineEnd = std::min(entry.offsetCount, entry.firstLine + entry.textLines);
  const SourcePosition painted[kBandKinds] = {view.paintedSelection, view.paintedCurrent,
                                              view.paintedExit};
  const std::uint32_t colours[kBandKinds] = {kYellow, kYellow, kLightRed};
  SourcePosition shown[kBandKinds];
  for (; y - 1 < height && line >= entry.firstLine && line < lineEnd; ++line, y += lineHeight) {
    const SourcePosition position{scene, line};
    if (position == current) {
      view.markerY = y;
      painter.Glyph(kMarkerCode, 0, y, kBlue);
    }
    const int begin = starts[line - 1];
    if (text[begin] == 0) break;
    const int end = starts[line];
    // A line gets one band only: selection goes before the current line, and that before the exit
    // line. The marker is drawn apart from this, so a current line that is also selected still
    // shows it.
    const int kind = position == selected  ? kBandSelected
                     : position == current ? kBandCurrent
                     : position == exit    ? kBandExit
                                           : kBandKinds;
    if (kind != kBandKinds) {
      // A band already in the picture has moved along with its line. A new one may lie in the kept
      // part, so it is painted without the clip.
      if (!(painted[kind] == position)) {
        painter.Fill(band(y), colours[kind], false);
        painter.LineText(text, begin, end, y, false);
        // Must follow the text: yellow 0xFFFFFF00 becomes blue 0xFF0000FF, and the black
        // characters become white.
        if (kind == kBandSelected) painter.Invert(band(y));
      }
      // A band at the bottom edge is not recorded as painted, so it is painted again next time,
      // when scrolling may have brought more of it into sight. At height 285 and line height 14,
      // this holds for the row at y 280.
      if (y + lineHeight < height) shown[kind] = position;
      continue;
    }
    // A line that has lost its band is repainted whole to remove the colour, even when it did not
    // move.
    const bool hadBand = std::any_of(std::begin(painted), std::end(painted),
                                     [&](const SourcePosition& p) { return p == position; });
    painter.Fill(band(y), kWhite, !hadBand);
    painter.LineText(text, begin, end, y, !hadBand);
  }
  view.paintedSelection = shown[kBandSelected];
  view.paintedCurrent = shown[kBandCurrent];
  view.paintedExit = shown[kBandExit];
  for (; y - 1 < height; y += lineHeight) painter.Fill(band(y), kLightGrey, true);
}

// Must run before DrawSourceView stores the new lastScene, lastTop and lastOffsetCount, because it
// compares against the old ones. For 300 lines with 20 visible, the range is -10 to 310, so tops
// that centre the first or last line fit. A new picture size resets lastScene and so sets the
// range again.
void SetUpScrollBar(platform::DialogControl* bar, const SourceFileCacheEntry& entry, int top,
                    int visible) {
  if (bar == nullptr) return;
  // The range grows with the index.
  if (entry.scene != SourceView.lastScene || entry.offsetCount != SourceView.lastOffsetCount) {
    bar->minimum = -(visible / 2);
    bar->maximum = entry.offsetCount + visible / 2 - 1;
    bar->page = visible;
    bar->value = top;
  }
  if (top != SourceView.lastTop) bar->value = top;
}

// A drawing whose lines are not indexed yet, made again as the index grows.
struct PendingDrawing {
  bool waiting = false;
  int scene = -1;
  int line = 0;
  int tab = 0;
  SourcePosition selected;
  SourcePosition exit;
  int follow = 0;
  SourcePosition current;
};
PendingDrawing pending;

// The bytes of one indexing step, kept between frames.
std::vector<char> stepBytes;

bool SourcePath(int scene, char (&path)[kSourcePathSize]) {
  const char* folder = SceneSourcesFolder();
  if (folder[0] == '\0') return false;
  FormatString(path, kSourcePathFormat, folder, scene);
  return true;
}

void NoteLineStart(SourceFileCacheEntry& entry, std::int64_t offset) {
  ++entry.linesEnded;
  entry.lastStart = offset;
  const SourceLineMark& mark = entry.marks.back();
  const int line = entry.linesEnded + 1;
  if (line - mark.line >= kMarkLines || offset - mark.offset >= kMarkBytes) {
    entry.marks.push_back({line, offset});
  }
}

// The lines known: those ended by a line break, and once complete the last one without.
int KnownLines(const SourceFileCacheEntry& entry) {
  if (!entry.complete) return entry.linesEnded;
  const bool open = entry.linesEnded == 0 || entry.lastStart != entry.indexed;
  return entry.linesEnded + (open ? 1 : 0);
}

// Scans the bytes as SourceLineStarts does, a lead byte's partner perhaps in the next step; a zero
// byte ends the text.
void ScanBytes(SourceFileCacheEntry& entry, const char* bytes, int count) {
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0) {
      // indexed then stands at the zero byte, so LoadLines never asks for bytes behind the end of
      // the text.
      entry.indexed += i;
      entry.complete = true;
      return;
    }
    // The flag lives in the entry because a pair may be split between two steps; its second byte
    // is skipped even when it looks like a line break.
    if (entry.afterLead) {
      entry.afterLead = false;
      continue;
    }
    if (IsLeadByte(byte)) {
      entry.afterLead = true;
    } else if (byte == '\n') {
      // indexed still counts from before this step, so the sum is an offset in the file, not in
      // the buffer.
      NoteLineStart(entry, entry.indexed + i + 1);
    }
  }
  entry.indexed += count;
}

void IndexStep(SourceFileCacheEntry& entry, const char* path) {
  if (entry.complete) return;
  platform::File file = OpenFileRead(path);
  stepBytes.resize(kSourceIndexBytesPerStep);
  const std::int64_t read =
      file.IsOpen() ? file.ReadAt(entry.indexed, stepBytes.data(), stepBytes.size()) : -1;
  if (read > 0) ScanBytes(entry, stepBytes.data(), static_cast<int>(read));
  // A short read marks the end, and so does a file that cannot be opened, which keeps
  // StepSourceFiles from retrying it forever. A file of exactly one step's size needs a second
  // step that reads nothing.
  if (read < static_cast<std::int64_t>(stepBytes.size())) entry.complete = true;
  entry.offsetCount = KnownLines(entry) + 1;
}

// Reads the stretch of the file that holds lines first..last (as far as the stretch reaches);
// false while they are not indexed yet.
bool LoadLines(SourceFileCacheEntry& entry, const char* path, int first, int last) {
  const int known = KnownLines(entry);
  // Tested before last is cut to the known lines: a request past the end is fine for a complete
  // index but has to wait while more lines may still come.
  if (!entry.complete && last > known) return false;
  first = std::max(first, 1);
  last = std::min(last, known);
  if (first > known) return true;
  if (entry.text.data != nullptr && first >= entry.firstLine &&
      last < entry.firstLine + entry.textLines) {
    return true;
  }
  const auto mark =
      std::prev(std::upper_bound(entry.marks.begin(), entry.marks.end(), first,
                                 [](int line, const SourceLineMark& m) { return line < m.line; }));
  const std::int64_t size =
      std::min<std::int64_t>(kSourceWindowBytes, entry.indexed - mark->offset);
  FreeText(entry);
  const int read =
      ReadFileRange(path, entry.text, mark->offset, static_cast<int>(size), -1, -1, kTextTag);
  if (entry.text.data == nullptr || read <= 0) return false;
  const std::vector<std::int32_t> starts = SourceLineStarts(entry.text.As<const char>(), read);
  MemAlloc(entry.lineStarts, static_cast<int>(starts.size() * sizeof(std::int32_t)), kLineTag);
  if (entry.lineStarts.data == nullptr) {
    FreeText(entry);
    return false;
  }
  std::memcpy(entry.lineStarts.data, starts.data(), starts.size() * sizeof(std::int32_t));
  entry.firstLine = mark->line;
  // One offset fewer than starts holds is the number of lines. The stretch may also contain the
  // beginning of a line not yet counted, so the known lines limit it: from mark 257 with 300
  // known, at most 44 are kept.
  entry.textLines = std::min(static_cast<int>(starts.size()) - 1, known - mark->line + 1);
  return true;
}

}  // namespace

void SetSourceViewControlsFinder(SourceViewControlsFinder finder) { controlsFinder = finder; }

// The result always has one entry more than there are lines: "ab\r\ncd" gives 0, 4, 6, "ab\n"
// gives 0, 3 and an empty text gives 0, 0. LoadLines takes its line count from this, and
// PaintLines uses the next start as a line's end.
std::vector<std::int32_t> SourceLineStarts(const char* text, int size) {
  std::vector<std::int32_t> starts{0};
  int at = 0;
  while (at < size && text[at] != 0) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    // A lead byte at the end of the text stands alone.
    if (IsLeadByte(byte)) {
      at += at + 1 < size && text[at + 1] != 0 ? 2 : 1;
    } else if (byte == '\r' && at + 1 < size && text[at + 1] == '\n') {
      at += 2;
      starts.push_back(at);
    } else {
      ++at;
      if (byte == '\n') starts.push_back(at);
    }
  }
  if (starts.size() == 1 || starts.back() != at) starts.push_back(at);
  return starts;
}

SourceFileCacheEntry& GetSourceFile(int scene) {
  // No scene (an empty history tab) has no source; free entries also hold -1.
  static SourceFileCacheEntry none;
  if (scene < 0) {
    none = {};
    return none;
  }
  for (SourceFileCacheEntry& entry : SourceFileCache) {
    if (entry.scene == scene) return entry;
  }
  SourceFileCacheEntry& entry = TakeEntry();
  FreeEntry(entry);
  char path[kSourcePathSize];
  // Until here the slot has no scene, so a source that is not found leaves it free and is looked
  // for again at the next call.
  if (!SourcePath(scene, path) || FileExists(path, -1, -1) != 1) return entry;
  entry.scene = scene;
  entry.marks.assign(1, SourceLineMark{});
  IndexStep(entry, path);
  // An empty source shows as none.
  if (entry.complete && entry.indexed == 0) {
    FreeEntry(entry);
    return entry;
  }
  // May fail when the first step found fewer lines than asked for; the result is not needed, as
  // DrawSourceView loads its own range and waits if it must.
  LoadLines(entry, path, 1, kFirstLinesRead);
  return entry;
}

// Advances one source per call, however many are unfinished. If a drawing waits for that source,
// it is tried again after every step and puts itself back into pending while its lines are still
// unknown.
int StepSourceFiles() {
  SourceFileCacheEntry* next = nullptr;
  for (SourceFileCacheEntry& entry : SourceFileCache) {
    if (entry.scene < 0 || entry.complete) continue;
    // The source a drawing waits for goes first.
    if (next == nullptr || (pending.waiting && entry.scene == pending.scene)) next = &entry;
  }
  if (next == nullptr) return 0;
  char path[kSourcePathSize];
  if (!SourcePath(next->scene, path)) {
    next->complete = true;
    return 0;
  }
  IndexStep(*next, path);
  if (!pending.waiting || pending.scene != next->scene) return 0;
  const PendingDrawing drawing = pending;
  DrawSourceView(drawing.scene, drawing.line, drawing.tab, drawing.selected, drawing.exit,
                 drawing.follow, drawing.current);
  return pending.waiting ? 0 : 1;
}

void ClearSourceFileCache() {
  for (SourceFileCacheEntry& entry : SourceFileCache) entry.scene = -1;
  pending = {};
}

void FreeSourceFileCache() {
  for (SourceFileCacheEntry& entry : SourceFileCache) FreeEntry(entry);
  pending = {};
}

// Leaves the picture, its size and greyShown alone. Clearing lastTop also makes the next drawing
// that follows execution centre its line.
void ResetSourceView() {
  SourceViewState& view = SourceView;
  view.lastTab = -1;
  view.lastScene = -1;
  view.lastTop = kNoTop;
  view.lastBottom = kNoTop;
  view.lastOffsetCount = 0;
  view.lastFollow = -1;
  view.gutterPainted = 0;
  view.markerY = -1;
  view.paintedCurrent = {};
  view.paintedSelection = {};
  view.paintedExit = {};
}

void ReleaseSourceViewBitmap() {
  SourceViewState& view = SourceView;
  view.made = false;
  view.width = view.height = 0;
  view.greyShown = 0;
  if (platform::DialogControl* control = (controlsFinder ? controlsFinder : PageControls)().view) {
    control->image.clear();
    control->imageWidth = control->imageHeight = 0;
  }
}

// Rendered glyphs belong to the old font, so they are dropped with it before the new size is set.
// The last drawing is not forgotten here; repainting at the new size needs ResetSourceView as
// well.
void SetSourceViewFont(int size) {
  ReleaseSourceViewFont();
  SourceViewState& view = SourceView;
  view.fontSize = size;
  view.lineHeight = view.charCell = size + 2;
  view.font = platform::OpenFontFace(InstalledFamily(kGothicFace), size);
}

void ReleaseSourceViewFont() {
  SourceViewState& view = SourceView;
  if (view.font != nullptr) platform::CloseFontFace(view.font);
  view.font = nullptr;
  for (SourceGlyph& glyph : view.singleByteGlyphs) glyph = {};
  view.doubleByteGlyphs.clear();
}

void DrawSourceView(int scene, int line, int tab, SourcePosition selected, SourcePosition exit,
                    int follow, SourcePosition current) {
  const SourceViewControls controls = (controlsFinder ? controlsFinder : PageControls)();
  if (controls.view == nullptr) return;
  SourceViewState& view = SourceView;
  view.paintedRows = {};
  const bool anew = MakePicture(*controls.view);
  // Has to come before TopLine, which would otherwise scroll relative to another tab's or scene's
  // lines.
  if (anew || tab != view.lastTab || scene != view.lastScene) ResetSourceView();
  if (!view.made) return;
  Painter painter{controls.view->image.data(), view.width, view.height, nullptr};
  const int visible = view.height / view.lineHeight;
  SourceFileCacheEntry& entry = GetSourceFile(scene);
  const int top = TopLine(line, visible, follow);
  const int bottom = top + visible - 1;
  char path[kSourcePathSize];
  const bool found = entry.scene >= 0 && view.lineHeight >= 8 && visible > 0;
  // One line more than fit whole is requested, because the strip below them shows the top of the
  // next line.
  const bool ready = found && SourcePath(scene, path) && LoadLines(entry, path, top, bottom + 1);
  // Each drawing that gets this far replaces the one waiting, so an older request cannot later
  // paint over a newer view. It waits only while the index can still grow; with a complete index
  // the grey view is final.
  pending = {};
  if (found && !ready && !entry.complete) {
    pending = {true, scene, line, tab, selected, exit, follow, current};
  }
  if (ready && entry.text.data != nullptr) {
    SetUpScrollBar(controls.scrollBar, entry, top, visible);
    // Only drawings that follow execution count as use, so sources merely looked at in the history
    // tabs are the first to lose their place in the cache.
    if (follow == 1) ++entry.useCount;
    PaintLines(painter, scene, tab, top, visible, entry, selected, exit, current);
    ++controls.view->imageChanges;
    view.lastScene = scene;
    view.lastTab = tab;
    view.lastTop = top;
    view.lastBottom = bottom;
    view.lastOffsetCount = entry.offsetCount;
    view.lastFollow = follow;
    view.greyShown = 0;
    return;
  }
  // The grey view is a drawing of this tab all the same: a line shown again is not shown twice.
  ResetSourceView();
  view.lastTab = tab;
  view.lastFollow = follow;
  // The grey is already in the picture; filling it again would only report an image change for the
  // same pixels.
  if (view.greyShown != 0) return;
  painter.Fill({0, 0, view.width, view.height}, kMissingGrey, false);
  ++controls.view->imageChanges;
  view.greyShown = 1;
}

}  // namespace sf
