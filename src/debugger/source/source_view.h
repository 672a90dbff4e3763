// The source debugger's drawing half: the sources of scenes ("Seen%04d.org" in the developer's
// sources folder) kept in a cache of 256 with their line starts, and a window of lines of one of
// them painted into the picture of the page's view control. Painting is incremental: lines that
// only moved are moved inside the picture, and only exposed lines and changed bands are painted.
#pragma once

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "platform/fonts.h"
#include "platform/ui.h"

namespace sf {

constexpr int kSourceCacheEntries = 256;
// A source is indexed this many bytes a frame, and the lines of a drawing are read from a stretch
// of the file at most kSourceWindowBytes long: a source of any size never holds a frame long, and
// the memory it takes stays bounded.
constexpr int kSourceIndexBytesPerStep = 1 << 20;
constexpr int kSourceWindowBytes = 1 << 20;

// A line's number and where it starts in the file.
struct SourceLineMark {
  int line = 1;
  std::int64_t offset = 0;
};

struct SourceFileCacheEntry {
  MemBlock text;        // the lines read for the last drawing, zero-terminated; empty when none
  MemBlock lineStarts;  // int32 offsets into text of those lines' starts, the last one its end
  int firstLine = 1;    // the line text starts with
  int textLines = 0;    // the lines text holds
  int offsetCount = 0;  // lines indexed so far + 1 (all the lines + 1 once complete)
  int useCount = 0;     // drawings while following execution; the smallest is replaced
  int scene = -1;       // -1 free
  // The index, built a step a frame: a mark every few lines or bytes, so that a line is found by
  // reading a short stretch of the file.
  std::vector<SourceLineMark> marks;
  std::int64_t indexed = 0;    // bytes of the file scanned
  std::int64_t lastStart = 0;  // where the last line found starts
  int linesEnded = 0;          // lines ended by a line break so far
  bool afterLead = false;      // the last byte scanned was a lead byte
  bool complete = false;
};

// A scene and a line; -1/-1 none.
struct SourcePosition {
  int scene = -1;
  int line = -1;
  bool operator==(const SourcePosition&) const = default;
};

// A glyph of the view font, one byte per pixel (1 ink).
struct SourceGlyph {
  platform::GlyphBox box;
  std::vector<std::uint8_t> ink;
  bool rendered = false;
};

// Pixel rows [top, bottom) of the picture.
struct SourceRowSpan {
  int top = 0;
  int bottom = 0;
};

struct SourceViewState {
  bool made = false;  // the picture exists at width x height
  int width = 0;
  int height = 0;
  int lineHeight = 14;
  int charCell = 14;
  int fontSize = 12;
  platform::FontFace* font = nullptr;
  SourceGlyph singleByteGlyphs[256];
  std::vector<std::pair<int, SourceGlyph>> doubleByteGlyphs;  // sorted by code
  int lastTab = -1;
  int lastScene = -1;
  int lastTop = -99999;
  int lastBottom = -99999;
  int lastOffsetCount = 0;
  int lastFollow = -1;
  int gutterPainted = 0;
  int markerY = -1;
  int greyShown = 0;
  SourcePosition paintedCurrent;
  SourcePosition paintedSelection;
  SourcePosition paintedExit;
  // The rows of the text area that the last drawing wrote, for the developer's checks of the
  // incremental painting; empty when it wrote none.
  SourceRowSpan paintedRows;
};

extern SourceFileCacheEntry SourceFileCache[kSourceCacheEntries];
extern SourceViewState SourceView;

// The view control (an image) and the vertical scroll bar the view paints into and sets up. The
// source debugger's page gives its own; a test or benchmark may install others.
struct SourceViewControls {
  platform::DialogControl* view = nullptr;
  platform::DialogControl* scrollBar = nullptr;
};
using SourceViewControlsFinder = SourceViewControls (*)();
void SetSourceViewControlsFinder(SourceViewControlsFinder finder);  // null: the page's

// The scene's entry, found in the sources folder when it is not cached and indexed a first step,
// its first lines read; its text is empty when no source could be read, and such a scene keeps no
// entry.
SourceFileCacheEntry& GetSourceFile(int scene);
// Each frame: the source being indexed a step further; a drawing that waited for its lines is
// made once they are known. 1 when it made one.
int StepSourceFiles();
// The line starts of a text of size bytes (a zero byte also ends it): offset 0, the offset behind
// each CR LF or LF, and the text's end unless it ends with a line break.
std::vector<std::int32_t> SourceLineStarts(const char* text, int size);
// Marks every entry free without freeing (the window opens) / frees them all (it closes).
void ClearSourceFileCache();
void FreeSourceFileCache();

// Draws the view of the scene. follow 1: line is the line being executed and the view scrolls to
// keep it in sight; follow 0: line is the top line. The selected and exit pairs come from the
// tab's record. The current position is marked where it lies in the lines drawn.
void DrawSourceView(int scene, int line, int tab, SourcePosition selected, SourcePosition exit,
                    int follow, SourcePosition current);
// Forgets the last drawing, so that the next one repaints everything.
void ResetSourceView();
// Drops the picture.
void ReleaseSourceViewBitmap();
// The view font at size (line height and character cell size + 2); ReleaseSourceViewFont
// closes it.
void SetSourceViewFont(int size);
void ReleaseSourceViewFont();

}  // namespace sf
