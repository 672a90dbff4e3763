// The full-screen backlog: the printer collects every page's characters, each finished page
// becomes one entry of a ring of 1000, and the view lays all entries out as one scrolling column
// over the whole screen with speaker names and voice icons. Memory only: a load or a restart
// empties it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "config/gameexe_choices.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"

namespace sf {

constexpr int kFsMsgBkRingSize = 1000;
constexpr int kFsMsgBkWorkSlotSize = 3072;
constexpr int kFsMsgBkMaxGlyphs = 511;
constexpr int kFsMsgBkPageStep = 256;

// One collected character. kind: 0 a character, 1 and 2 a pictograph (2 coloured like text), 3 a
// line break.
struct FsMsgBkChar {
  std::uint8_t kind;
  std::uint8_t pad1[3];
  std::int32_t size;  // low byte used
  std::uint16_t code;
  std::uint8_t picto;
  std::uint8_t pad11;
  std::int32_t voice;  // -1 none
  std::uint8_t voiceLayout;
  std::uint8_t pad17[3];
};
static_assert(sizeof(FsMsgBkChar) == 20);
static_assert(offsetof(FsMsgBkChar, size) == 4 && offsetof(FsMsgBkChar, code) == 8 &&
              offsetof(FsMsgBkChar, picto) == 10 && offsetof(FsMsgBkChar, voice) == 12 &&
              offsetof(FsMsgBkChar, voiceLayout) == 16);

// One stored page: this header, then the characters and the name with its NUL, in one block.
// Offsets count from the block's start, 0 for none. The layout fields are the view's; the
// rendered glyphs live in the ring slot beside the entry.
struct FsMsgBkEntry {
  std::uint32_t charsOffset;
  std::int32_t count;
  std::uint32_t nameOffset;
  std::int32_t nameSize;
  std::int32_t nameShown;
  std::int32_t scene;
  std::int32_t line;
  std::int32_t top;
  std::int32_t bottom;
  std::int32_t renderY;
  std::int32_t nextY;
  std::int32_t narration;
  std::int32_t voice;
  std::int32_t voiceLayout;
  std::int32_t iconShown;  // 0 yes, -1 no
  std::int32_t iconX;      // relative to the area
  std::int32_t iconY;      // below renderY
  std::int32_t glyphBytes;
  std::int32_t glyphCount;
  std::int32_t reserved[2];
};
static_assert(sizeof(FsMsgBkEntry) == 84);
static_assert(offsetof(FsMsgBkEntry, nameOffset) == 8 && offsetof(FsMsgBkEntry, scene) == 20 &&
              offsetof(FsMsgBkEntry, top) == 28 && offsetof(FsMsgBkEntry, narration) == 44 &&
              offsetof(FsMsgBkEntry, voice) == 48 && offsetof(FsMsgBkEntry, iconShown) == 56 &&
              offsetof(FsMsgBkEntry, iconY) == 64 && offsetof(FsMsgBkEntry, glyphBytes) == 68);

// A ring slot: the entry in an own block ("FSC_MSGBK_ONE", handle set) or in its work slot
// (handle 0), and its rendered glyphs while it is in view.
struct FsMsgBkSlot {
  MemBlock block;
  std::int32_t size;
  MemBlock glyphs;  // "FULLSCREEN_MSGBK_MOJI_DATA"
};

// The page being collected.
struct FsMsgBkPageRecord {
  MemBlock chars;  // FsMsgBkChar records
  int count = 0;
  int capacity = 0;
  MemBlock name;  // NUL-terminated
  int nameSize = 0;
  int nameShown = 0;
  int scene = 0;
  int line = 0;
};

struct FsMsgBkRingRecord {
  MemBlock slots;  // kFsMsgBkRingSize FsMsgBkSlots, "FULLSCREEN_MSGBK_HANDLE_BUF"
  MemBlock work;   // slot p of 3,072 bytes belongs to position p, "FULLSCREEN_MSGBK_WORK_MEMORY"
  int position = 0;
  int oldest = 0;
  int count = 0;
};

extern FsMsgBkPageRecord FsMsgBkPage;
extern FsMsgBkRingRecord FsMsgBkRing;

// One rendered glyph; its pixels (w x h 32-bit) follow, then its shadow pixels when it has them.
struct FsMsgBkGlyph {
  std::int32_t size;  // bytes of the whole record
  std::int32_t w, h;
  std::int32_t x, y;  // x in the area, y in the column
  std::int32_t advance;
  std::int32_t lineHeight;
  std::int32_t voice;
  std::uint8_t voiceLayout;
  std::uint8_t shadow;
  std::uint8_t ownColour;
  std::uint8_t pad;
  std::int32_t shadowOffset;
  // Per plane (0 the glyph, 1 its shadow) the box x1, y1, x2, y2 of its pixels with alpha, x1 > x2
  // when it has none: the rest blends to nothing, so drawing skips it.
  std::int16_t ink[2][4];
};

// Collection.
void FsMsgBkAppendChar(int kind, int size, int code, int picto);
// The entry at ring position p; 1 when there is one whose parts lie inside its block.
struct FsMsgBkEntryView {
  FsMsgBkEntry* entry;
  const FsMsgBkChar* chars;
  int count;
  const char* name;  // null none
};
int GetFsMsgBkEntry(int position, FsMsgBkEntryView* view);
FsMsgBkSlot* FsMsgBkSlotAt(int position);
// Stores the page at ring position p; 1 when stored.
int FsMsgBkStoreEntry(int position);

// The view.
constexpr int kFsMsgBkItems = 8;
struct FsMsgBkItemView {
  G00Image image;
  DisplayParams disp = {};
  DisplayParams dispPrevious = {};
  int x = 0, y = 0;
  int pattern = 0;
};

struct FsMsgBkViewRecord {
  int set = -1;
  int shown = 0;
  DisplayParams backdrop = {};
  DisplayParams backdropPrevious = {};
  int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
  // Three bytes R, G, B each.
  std::uint8_t mojiColour[3] = {}, mojiShadow[3] = {};
  std::uint8_t koeColour[3] = {}, koeShadow[3] = {};
  std::uint8_t hitKoeColour[3] = {}, hitKoeShadow[3] = {};
  G00Image icon;
  G00Image iconHalf;
  FsMsgBkItemView items[kFsMsgBkItems];
  int size = 0;
  int nameMode = 0;
  int leftMargin = 0;
  int textWidth = 0;
  int totalHeight = 0;
  int scroll = 0, scrollMin = 0, scrollMax = 0;
  int renderedScroll = 0;
  int renderPending = 0;
  int entryCount = 0;
  int positions[kFsMsgBkRingSize] = {};  // laid-out entries, oldest first
  // The icon laid out now: the set's, or the global replay icon, or its half-size copy.
  const G00Image* layoutIcon = nullptr;
  int iconWidth = 0, iconHeight = 0;
  // The hovered voice: entry (its index in positions), voice and layout byte.
  int hoverEntry = -1, hoverVoice = -1, hoverLayout = 0;
  int changeCount = 0;
  int replayed = 0;  // a voice was replayed from the view
  // The items under the mouse and pressed (-1 none); the knob's y and the mouse's at its press.
  int hoveredItem = -1, pressedItem = -1;
  int knobPressY = 0, knobMouseY = 0;
  // The touch drag: the press, whether the mouse moved since, and the last movement sample.
  int dragging = 0, dragMoved = 0;
  int dragPressY = 0, dragPressScroll = 0;
  int sampleY = 0, sampleDelta = 0;
  std::int32_t sampleTime = 0;
  // The inertial scroll after a drag.
  int inertia = 0, inertiaStart = 0, inertiaTarget = 0;
  std::int32_t inertiaTime = 0;
};
extern FsMsgBkViewRecord FsMsgBkView;

// The design set's keys; a set outside 0..7 reads set 0.
const FsMsgBkConfig& FsMsgBkDesign(int set);
// Lays one entry out from start y (measuring, or building its glyph records); the y where the
// next entry starts.
int LayoutFsMsgBkEntry(int index, int render, int startY, int previousNarration, int first);
// The laid-out entry at the middle of the view (the first whose bottom is half a screen below the
// scroll), -1 none.
int CurrentFsMsgBkEntry();
// The entry's glyph records, null none.
FsMsgBkGlyph* FsMsgBkGlyphs(int position, int* count);
void CloseFsMsgBk();
// The items, the drag and the inertial scroll let go.
void ResetFsMsgBkInput();
void LoadFsMsgBkItem(int item, int set);
// Lays the text out again at a size and name mode, the entry at the middle of the screen keeping
// its top there.
void RelayoutFsMsgBk(int size, int nameMode);
// The current-message text and the shown scene and line from the entry at the middle of the view,
// for the debugger.
void BuildCurrentTextFromFsMsgBk();

}  // namespace sf
