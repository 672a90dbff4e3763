// The full-screen backlog's layout: every entry measured into one column, names in their column
// or on their own line, narration and bracket indents, line-start rules; and the glyph records of
// the entries in view.
#include <algorithm>
#include <cstring>

#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "text/bitmap_text.h"
#include "text/fonts.h"
#include "text/fs_msg_backlog.h"
#include "text/koe_replay_icons.h"
#include "text/msg_windows.h"
#include "text/pictographs.h"

namespace sf {

namespace {

// Any kind other than this one and the line break is laid out and drawn as a pictograph.
constexpr int kCharKind = 0;
constexpr int kLineBreakKind = 3;
constexpr int kWideSpace = 0x8140;
constexpr int kNameOpen = 0x8179;   // "【"
constexpr int kNameClose = 0x817A;  // "】"
constexpr int kMinLeftMargin = 36;
constexpr int kRightMargin = 36;

// The opening brackets of speech and their closing ones: "「」", "『』", "（）".
constexpr int kOpenBrackets[] = {0x8175, 0x8177, 0x8169};
// The order must match kOpenBrackets, as a closing bracket is paired with its opening one by
// comparing indexes.
constexpr int kCloseBrackets[] = {0x8176, 0x8178, 0x816A};

int BracketKind(int code, const int (&brackets)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (brackets[i] == code) return i;
  }
  return -1;
}

bool IsSpace(int code) { return code == ' ' || code == kWideSpace; }
bool OneByte(int code) { return code < 0x100; }

const FsMsgBkSettings& Settings() { return Gameexe.choices.fsMsgBk; }

// A record is the header followed by one 32-bit plane, or two when the font has a shadow. Size 24
// gives a side of 26 and 2704 bytes a plane. Both passes must see the same size and shadow
// setting, or the measured block won't fit the glyphs.
int GlyphRecordBytes(int size) {
  const int side = size + 2;
  const int plane = side * side * 4;
  return static_cast<int>(sizeof(FsMsgBkGlyph)) + plane * (CurrentFont.shadow != 0 ? 2 : 1);
}

// The characters of a name as codes; the name stops at 64 characters.
int NameCodes(const char* name, int (&codes)[64]) {
  int count = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  while (*p != 0 && count < 64) {
    // A Shift-JIS lead byte takes the next byte with it. One that sits right before the terminator
    // is kept as a single code, so the pointer can't step over the end.
    const bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
    if (lead && p[1] != 0) {
      codes[count++] = *p << 8 | p[1];
      p += 2;
    } else {
      codes[count++] = *p++;
    }
  }
  return count;
}

// The box of a plane's pixels with alpha; x1 > x2 when none has.
void FindInk(const std::uint32_t* plane, int side, std::int16_t (&box)[4]) {
  // The box starts inverted, so a plane without ink comes out as (side, side, -1, -1).
  int x1 = side, y1 = side, x2 = -1, y2 = -1;
  for (int y = 0; y < side; ++y) {
    const std::uint32_t* row = plane + y * side;
    for (int x = 0; x < side; ++x) {
      if ((row[x] >> 24) == 0) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = y;
    }
  }
  box[0] = static_cast<std::int16_t>(x1);
  box[1] = static_cast<std::int16_t>(y1);
  box[2] = static_cast<std::int16_t>(x2);
  box[3] = static_cast<std::int16_t>(y2);
}

// Places the characters of one entry. Measuring counts glyphs and bytes; rendering writes each
// glyph record into the block the measuring sized, never past it.
struct EntryWalker {
  FsMsgBkViewRecord& view;
  int render;
  int count = 0;
  // When measuring this is the total so far; when rendering it is also the write offset of the
  // next record.
  int bytes = 0;
  std::uint8_t* block = nullptr;
  int capacity = 0;

  void Place(int kind, int code, int picto, int x, int y, int advance, int charVoice,
             int charLayout) {
    // The cap holds in both passes, so measuring and rendering stop at the same glyph.
    if (count >= kFsMsgBkMaxGlyphs) return;
    const int s = view.size;
    const int recordBytes = GlyphRecordBytes(s);
    if (render == 0) {
      ++count;
      bytes += recordBytes;
      return;
    }
    if (block == nullptr || bytes + recordBytes > capacity) return;
    auto* glyph = reinterpret_cast<FsMsgBkGlyph*>(block + bytes);
    // Clearing the planes too makes every undrawn pixel transparent, which FindInk relies on.
    std::memset(glyph, 0, recordBytes);
    const int side = s + 2;
    glyph->size = recordBytes;
    glyph->w = glyph->h = side;
    glyph->x = x;
    glyph->y = y;
    glyph->advance = advance;
    glyph->lineHeight = s + s / 8;
    glyph->voice = charVoice;
    glyph->voiceLayout = static_cast<std::uint8_t>(charLayout);
    glyph->shadow = CurrentFont.shadow != 0 ? 1 : 0;
    // Counted from the start of the record, not from the end of the header; without a shadow it
    // equals the record's size.
    glyph->shadowOffset = static_cast<int>(sizeof(FsMsgBkGlyph)) + side * side * 4;
    auto* plane = reinterpret_cast<std::uint32_t*>(glyph + 1);
    std::uint32_t* shadow = glyph->shadow != 0 ? plane + side * side : nullptr;
    if (kind == kCharKind) {
      DrawGlyph(plane, shadow, side, side, code, 0, 0, view.mojiColour, view.mojiShadow,
                view.mojiColour, view.mojiShadow, shadow != nullptr ? 1 : 0);
    } else {
      // Coloured pictographs are drawn in the text colour. The others get no colour and are marked
      // ownColour.
      const bool coloured = kind == 2 || Gameexe.program.eMojiMsgBkMod != 0;
      glyph->ownColour = coloured ? 0 : 1;
      EmojiDrawRecord record = EmojiRecordForPlanes(
          plane, shadow, side, side, picto, s, coloured ? view.mojiColour : nullptr,
          view.mojiShadow, shadow != nullptr ? 1 : 0, CurrentFont.shadow);
      DrawEmoji(-1, 0, 0, record);
    }
    FindInk(plane, side, glyph->ink[0]);
    if (shadow != nullptr) FindInk(shadow, side, glyph->ink[1]);
    ++count;
    bytes += recordBytes;
  }
};

int NameWidth(const int* codes, int count, int s) {
  int width = s * 2;  // the brackets
  for (int i = 0; i < count; ++i) width += OneByte(codes[i]) ? s / 2 : s;
  return width;
}

// The first character of the text that is not a line break, or 0.
int FirstCode(const FsMsgBkEntryView& e) {
  for (int i = 0; i < e.count; ++i) {
    if (e.chars[i].kind == kLineBreakKind) continue;
    // A leading pictograph gives -1, which is neither a space nor a bracket, so an entry without a
    // shown name then counts as narration.
    return e.chars[i].kind == kCharKind ? e.chars[i].code : -1;
  }
  return 0;
}

}  // namespace

// Runs in two passes over the same placement code. With render 0 it measures and stores the
// entry's position, extent and glyph bytes; otherwise it fills a block of that size from the
// stored position. startY, previousNarration and first affect only the measuring of a valid entry.
// Returns the y where the next entry starts, or startY unchanged for an entry it can't get.
int LayoutFsMsgBkEntry(int index, int render, int startY, int previousNarration, int first) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  if (index < 0 || index >= v.entryCount) return startY;
  const int position = v.positions[index];
  FsMsgBkEntryView e;
  if (GetFsMsgBkEntry(position, &e) == 0) return startY;
  FsMsgBkEntry& entry = *e.entry;
  const FsMsgBkSettings& settings = Settings();
  const int s = std::max(v.size, 1);
  const int lineHeight = s + s / 8;
  const int x0 = v.leftMargin;
  // Despite its name this is an x coordinate in the same space as x0, the right edge of the text,
  // not a width measured from x0.
  const int right = v.textWidth;
  // A name is drawn when there is one and the window showed it.
  int nameCodes[64];
  const int nameCount = e.name != nullptr && e.name[0] != '\0' && entry.nameShown != 0
                            ? NameCodes(e.name, nameCodes)
                            : 0;
  const bool hasName = nameCount > 0;
  const int firstCode = FirstCode(e);

  int y = startY;
  if (render == 0) {
    // Narration is an entry with no shown name whose text doesn't open with a speech bracket.
    entry.narration = !hasName && BracketKind(firstCode, kOpenBrackets) < 0 ? 1 : 0;
    if (first == 0) {
      // The gap above an entry is three quarters of a character, plus a half where speech and
      // narration meet: at size 24, 18 or 30 pixels.
      y += s / 2 + s / 4;
      if (entry.narration != previousNarration) y += s / 2;
    }
    entry.renderY = y;
  } else {
    y = entry.renderY;
  }

  // The entry's voice: its first voiced character's.
  entry.voice = -1;
  entry.voiceLayout = 0;
  for (int i = 0; i < e.count; ++i) {
    if (e.chars[i].voice == -1) continue;
    entry.voice = e.chars[i].voice;
    entry.voiceLayout = e.chars[i].voiceLayout;
    break;
  }

  EntryWalker walker{v, render};
  FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
  if (render != 0) {
    // The block's size comes from the measuring pass, so an entry that measured no glyphs has
    // nothing to render.
    if (slot == nullptr || entry.glyphBytes <= 0) return entry.nextY;
    if (slot->glyphs.data != nullptr) MemFree(slot->glyphs);
    MemAlloc(slot->glyphs, entry.glyphBytes, "FULLSCREEN_MSGBK_MOJI_DATA");
    walker.block = slot->glyphs.As<std::uint8_t>();
    // If the allocation yields no block, Place drops each glyph and the entry keeps a count of 0.
    walker.capacity = walker.block != nullptr ? entry.glyphBytes : 0;
  }

  const int firstLineY = y;
  int x = x0;
  int textStart = x0;
  int wrapStart = x0;
  if (hasName) {
    const int n = settings.indentNameMojiCnt * s;
    const int nameWidth = NameWidth(nameCodes, nameCount, s);
    const int half = (right - x0) / 2;
    const int limit = settings.returnNameMojiCnt > 0 ? settings.returnNameMojiCnt * s : half;
    // The name gets its own line when the mode asks for it, or when it reaches the configured
    // limit or half of the text column.
    const bool ownLine = v.nameMode != 0 || nameWidth >= limit || nameWidth >= half;
    // A name narrower than its column is centred in it, the closing bracket ending the column.
    const bool centred = !ownLine && nameWidth < n;
    // The spare width before the name is added to the opening bracket's advance. At size 24 with a
    // 7-character column, n is 168; a name of three full-width characters is 120 wide with its
    // brackets, so extra is 24.
    const int extra = centred ? (n - nameWidth) / 2 : 0;
    walker.Place(kCharKind, kNameOpen, 0, x, y, s + extra, entry.voice, entry.voiceLayout);
    x += s + extra;
    for (int i = 0; i < nameCount; ++i) {
      int advance = OneByte(nameCodes[i]) ? s / 2 : s;
      // The last character takes up what is left, odd pixel included. In that example, with x0 at
      // 36, it starts at 132 and advances 48, so the closing bracket runs from 180 to 204, which
      // is x0 + n.
      if (centred && i == nameCount - 1) advance = x0 + n - s - x;
      walker.Place(kCharKind, nameCodes[i], 0, x, y, advance, entry.voice, entry.voiceLayout);
      x += advance;
    }
    walker.Place(kCharKind, kNameClose, 0, x, y, s, entry.voice, entry.voiceLayout);
    x += s;
    if (ownLine) {
      y += lineHeight;
      textStart = x0 + s;
    } else {
      textStart = x;
    }
    x = textStart;
    // With -1 the wrapped lines return to the left margin; otherwise they align with the start of
    // the text.
    wrapStart = settings.serifuIndentUse == -1 ? x0 : textStart;
  } else if (entry.narration != 0 && settings.togakiTopSpaceMod == 0) {
    // Wrapped lines of narration line up with the first line, which starts with a full-width
    // space.
    wrapStart = x0 + s;
  }

  int lineStart = wrapStart;
  int bracket = -1;  // the kind of the opening bracket the wrapped lines start after
  int depth = 0;
  bool previousSpace = false;
  int placedText = 0;
  // A voice colours its character and the ones after it, up to the next voiced one.
  int voice = -1;
  int voiceLayout = 0;
  // A narration entry opens with a full-width space; one already there serves.
  if (entry.narration != 0 && settings.togakiTopSpaceMod != 1 && firstCode != kWideSpace) {
    walker.Place(kCharKind, kWideSpace, 0, x, y, s, -1, 0);
    x += s;
    // Makes the loop below skip any spaces that open the text, so the indent isn't doubled.
    previousSpace = true;
    ++placedText;
  }
  for (int i = 0; i < e.count; ++i) {
    const FsMsgBkChar& c = e.chars[i];
    // Stored line breaks are dropped; the entry is flowed again to this view's width.
    if (c.kind == kLineBreakKind) continue;
    const bool picto = c.kind != kCharKind;
    const int code = c.code;
    // Done before the space check, so a voice that starts on a skipped space still reaches the
    // characters after it.
    if (c.voice != -1) {
      voice = c.voice;
      voiceLayout = c.voiceLayout;
    }
    // A run of spaces, of either width, shrinks to its first one.
    if (!picto && IsSpace(code) && previousSpace) continue;
    const int width = !picto && OneByte(code) ? s / 2 : s;
    const bool alone = picto ? Gameexe.program.eMojiKinsoku != 0
                             : IsLineStartProhibited(code, OneByte(code) ? 1 : 0) != 0;
    // An ordinary character also needs a full character free after it, so that punctuation barred
    // from starting a line still fits. With size 24 and right at 764, a full-width one at 716 fits
    // exactly (764) but one at 740 wraps, while a barred one at 740 ends at 764 and stays.
    const int need = alone ? width : width + s;
    // A line always takes at least one character.
    const int lineBegin = placedText == 0 ? textStart : lineStart;
    if (x + need > right && x > lineBegin) {
      x = lineStart;
      y += lineHeight;
      // A full-width space that would open the wrapped line is dropped, as the break already
      // separates the text.
      if (!picto && code == kWideSpace) {
        previousSpace = false;
        continue;
      }
    }
    walker.Place(c.kind, code, c.picto, x, y, width, voice, voiceLayout);
    x += width;
    ++placedText;
    previousSpace = !picto && IsSpace(code);
    if (picto || settings.serifuIndentUse != 1) continue;
    // Only a bracket that is the first character placed sets the hanging indent: wrapped lines
    // then start just after it.
    if (placedText == 1 && BracketKind(code, kOpenBrackets) >= 0) {
      bracket = BracketKind(code, kOpenBrackets);
      depth = 1;
      lineStart = x;
    } else if (bracket >= 0 && depth > 0) {
      // Nested brackets of the same kind are counted, so only the one that closes the outermost
      // restores the normal line start.
      if (BracketKind(code, kOpenBrackets) == bracket) ++depth;
      if (BracketKind(code, kCloseBrackets) == bracket && --depth == 0) lineStart = wrapStart;
    }
  }

  if (render != 0) {
    entry.glyphCount = walker.count;
    return entry.nextY;
  }
  entry.glyphBytes = walker.bytes;
  entry.glyphCount = 0;
  entry.top = firstLineY;
  entry.bottom = y + lineHeight;
  entry.nextY = y + lineHeight;
  // 0 means the icon is shown and -1 that there is none; the search for the voice under the mouse
  // tests for 0.
  entry.iconShown = -1;
  if (entry.voice != -1 && v.layoutIcon != nullptr && v.iconWidth > 0) {
    entry.iconShown = 0;
    entry.iconX = x0 - v.iconWidth - 4;
    // Negative when the icon is taller than the line. top and bottom are then widened so the entry
    // counts as in view while its icon is, but nextY stays, so the spacing doesn't change.
    entry.iconY = (lineHeight - v.iconHeight) / 2;
    entry.top = std::min(entry.top, firstLineY + entry.iconY);
    entry.bottom = std::max(entry.bottom, firstLineY + entry.iconY + v.iconHeight);
  }
  return entry.nextY;
}

void LayoutFsMsgBk(int size, int nameMode) {
  FsMsgBkViewRecord& v = FsMsgBkView;
  const FsMsgBkRingRecord& ring = FsMsgBkRing;
  // RenderVisibleFsMsgBk skips entries that still hold a block, so glyphs of the old size have to
  // go first.
  FreeAllFsMsgBkGlyphs();
  v.size = std::max(size, 1);
  v.nameMode = nameMode;
  SetTextFont(-1, v.size, -1, -1, 1);
  // The ring's entries from the oldest, and the page stored on entering at the write position.
  int count = std::clamp(ring.count, 0, kFsMsgBkRingSize);
  // A ring that isn't full starts count places before the write position. The second modulo
  // handles a negative difference: in a ring of 10, position 3 with 5 entries gives -2, then 8.
  const int oldest =
      count >= kFsMsgBkRingSize
          ? ring.oldest
          : ((ring.position - count) % kFsMsgBkRingSize + kFsMsgBkRingSize) % kFsMsgBkRingSize;
  const FsMsgBkSlot* current = FsMsgBkSlotAt(ring.position);
  // A full ring isn't extended, as its entries already cover every position.
  if (count < kFsMsgBkRingSize && current != nullptr && current->block.data != nullptr) ++count;
  v.entryCount = 0;
  for (int i = 0; i < count; ++i) {
    const int position = (oldest + i) % kFsMsgBkRingSize;
    FsMsgBkEntryView e;
    if (GetFsMsgBkEntry(position, &e) != 0) v.positions[v.entryCount++] = position;
  }

  // The set's voice icon or the global one; its half-size copy when it is too tall for a line.
  const G00Image* icon = v.icon.block.handle != 0 ? &v.icon : &KoeReplayIcons.image;
  const G00Image* half = v.icon.block.handle != 0 ? &v.iconHalf : &KoeReplayIcons.half;
  v.layoutIcon = nullptr;
  v.iconWidth = v.iconHeight = 0;
  if (icon->block.handle != 0) {
    int width = 0, height = 0;
    G00ImageGetCellSize(icon, 0, &width, &height);
    // At size 24 the limit is 44 pixels; a taller icon gives way to its half-size copy if that is
    // loaded.
    if (height > v.size + v.size / 2 + v.size / 4 + 2 && half->block.handle != 0) {
      icon = half;
      G00ImageGetCellSize(icon, 0, &width, &height);
    }
    v.layoutIcon = icon;
    v.iconWidth = std::max(width, 0);
    v.iconHeight = std::max(height, 0);
  }
  // The icon sits 4 pixels left of the text, so the extra 8 leave at least 4 on its other side.
  v.leftMargin = std::max(kMinLeftMargin, v.iconWidth + 8);
  v.textWidth = v.areaWidth - kRightMargin;

  int y = 0;
  int narration = 0;
  for (int i = 0; i < v.entryCount; ++i) {
    y = LayoutFsMsgBkEntry(i, 0, y, narration, i == 0 ? 1 : 0);
    FsMsgBkEntryView e;
    if (GetFsMsgBkEntry(v.positions[i], &e) != 0) narration = e.entry->narration;
  }
  FsMsgBkEntryView newest = {}, before = {};
  const bool any = v.entryCount > 0 && GetFsMsgBkEntry(v.positions[v.entryCount - 1], &newest);
  const int half2 = v.areaHeight / 2;
  v.totalHeight = any ? newest.entry->bottom : 0;
  // The scroll range is set so that either end of the text can reach the middle of the view. With
  // a height of 600 and text 1000 high, scroll runs from -300 to 700.
  v.scrollMin = -half2;
  // Text shorter than half a screen keeps the maximum at the minimum.
  v.scrollMax = std::max(any ? newest.entry->bottom - half2 : v.scrollMin, v.scrollMin);
  int start = v.scrollMin;
  if (any) {
    // The view opens with the top of the second newest entry at its middle, or of the only entry
    // when there is just one.
    const int index = std::max(v.entryCount - 2, 0);
    if (GetFsMsgBkEntry(v.positions[index], &before) != 0) start = before.entry->top - half2;
  }
  v.scroll = std::max(start, v.scrollMin);
  // Forces a render on the next step even if the scroll position equals the one last rendered.
  v.renderPending = 1;
}

// Keeps glyph blocks only for entries in view: those that left are freed, those that came in are
// rendered, and those that stayed keep their block. The font is set as in LayoutFsMsgBk, since the
// blocks were sized under it.
void RenderVisibleFsMsgBk() {
  FsMsgBkViewRecord& v = FsMsgBkView;
  SetTextFont(-1, std::max(v.size, 1), -1, -1, 1);
  for (int i = 0; i < v.entryCount; ++i) {
    FsMsgBkEntryView e;
    if (GetFsMsgBkEntry(v.positions[i], &e) == 0) continue;
    FsMsgBkSlot* slot = FsMsgBkSlotAt(v.positions[i]);
    const bool out = e.entry->top >= v.scroll + v.areaHeight - 1 || e.entry->bottom < v.scroll;
    if (out) {
      if (slot->glyphs.data != nullptr) MemFree(slot->glyphs);
    } else if (slot->glyphs.data == nullptr) {
      LayoutFsMsgBkEntry(i, 1, e.entry->renderY, 0, 0);
    }
  }
  v.renderedScroll = v.scroll;
  v.renderPending = 0;
  ++v.changeCount;
}

// Drops only the glyphs; the measured layout and scroll stay valid, and the pending flag has the
// next step draw the visible entries again.
void DiscardFsMsgBkTextImages() {
  FreeAllFsMsgBkGlyphs();
  FsMsgBkView.renderPending = 1;
}

// Returns an index into the view's positions, not a ring position: the first entry whose bottom
// reaches the middle of the view. A middle that falls in a gap picks the entry below it, one past
// the end picks the last, and an empty backlog gives -1.
int CurrentFsMsgBkEntry() {
  const FsMsgBkViewRecord& v = FsMsgBkView;
  for (int i = 0; i < v.entryCount; ++i) {
    FsMsgBkEntryView e;
    if (GetFsMsgBkEntry(v.positions[i], &e) == 0) continue;
    if (e.entry->bottom >= v.scroll + v.areaHeight / 2) return i;
  }
  return v.entryCount > 0 ? v.entryCount - 1 : -1;
}

}  // namespace sf
