/*
 * Reads a choice block from the bytecode into a list of items, going over the same bytes twice.
 * ParseSelList first runs ParseSelPass without storage to count the items, allocates the array at
 * exactly that size, rewinds the cursor and runs the pass again to fill it. For each item
 * ParseSelItem takes the optional condition list, the text and the line number, then settles the
 * item's state and number. The readers share one cursor that they move forward, and a false from
 * one of them ends the pass. Conditions and colour expressions are therefore evaluated twice and
 * must give the same answer both times.
 */
#include <cstring>

#include "base/memory.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "text/text_codes.h"
#include "text_commands/sel_cmd.h"
#include "text_commands/speaker_names.h"

namespace sf {

namespace {

constexpr char kSelListTag[] = "VYK_SEL";
constexpr char kSelTextTag[] = "VYK_SELMESS_TMP";
constexpr char kSelRawTextTag[] = "SEL_STR";
// The item text's work buffer grows by a step whenever less than the reserve is left.
constexpr int kSelTextStep = 4096;
constexpr int kSelTextReserve = 2048;
constexpr char kPrintEscape[] = "###PRINT(";
// Nine characters: the "(" is included and the terminating zero is not.
constexpr int kPrintEscapeLength = sizeof(kPrintEscape) - 1;
constexpr int kSelCursorImages = 32;

bool IsLead(int byte) { return byte >= 0x80 && byte <= 0xFD; }

// An item's text as it is copied out of the block.
class SelTextBuffer {
 public:
  ~SelTextBuffer() { MemFree(block_); }
  bool Put(const uint8_t* bytes, int count) {
    // The second size test leaves a byte for the terminator written below. With a capacity of
    // 4096, a length of 2048 still passes the reserve test, and at 2049 the buffer grows to 8192.
    while (block_.data == nullptr || capacity_ - length_ < kSelTextReserve ||
           capacity_ - length_ <= count) {
      if (!Grow()) return false;
    }
    std::memcpy(block_.As<uint8_t>() + length_, bytes, static_cast<size_t>(count));
    length_ += count;
    block_.As<char>()[length_] = '\0';
    return true;
  }
  int Length() const { return length_; }
  // Nothing is allocated until the first Put, so an item without text reads as an empty string.
  const char* Text() const { return block_.data != nullptr ? block_.As<const char>() : ""; }

 private:
  // The first call allocates and later ones extend; capacity_ goes up only once the memory is
  // there.
  bool Grow() {
    if (block_.data == nullptr) {
      MemAlloc(block_, kSelTextStep, kSelTextTag);
    } else if (!MemRealloc(block_, capacity_ + kSelTextStep)) {
      return false;
    }
    if (block_.data == nullptr) return false;
    capacity_ += kSelTextStep;
    return true;
  }
  MemBlock block_;
  int capacity_ = 0;
  int length_ = 0;
};

// One item as the block gives it.
struct ParsedSelItem {
  int kind = -1;  // no kind code
  int colour = 0;
  // -2 means no cursor code applied, while -1 means one applied with a number out of range.
  int cursorNo = -2;
  int number = 0;
  int hasText = 0;
};

bool ReadLine(CodeCursor& at, InterpContext& ctx) {
  if (at.end - at.pos < 2) return false;
  ctx.line = at.pos[0] | at.pos[1] << 8;
  at.pos += 2;
  return true;
}

// The condition list after "(": entries up to ")" separated by ",". Later entries override
// earlier ones; the expressions are read whether the condition holds or not.
bool ParseSelConditions(CodeCursor& at, ParsedSelItem& item, int* hasCursorCodes) {
  ++at.pos;
  for (;;) {
    const int next = at.Peek();
    if (next < 0) return false;
    if (next == ')') {
      ++at.pos;
      return true;
    }
    // Commas are simply stepped over, so empty entries are accepted.
    if (next == ',') {
      ++at.pos;
      continue;
    }
    bool applies = true;
    if (next == '(') {
      ++at.pos;
      int holds = 0;
      if (EvalCondition(at, &holds) == 0 || at.Peek() != ')') return false;
      ++at.pos;
      applies = holds != 0;
    }
    // At the end of the code Peek is negative, so the digit is too and the range test below
    // rejects it.
    const int digit = at.Peek() - '0';
    if (digit < 0 || digit > 9) return false;
    ++at.pos;
    if (digit == 0 || digit == 1 || digit == 4) {
      // The value is read before applies is consulted, because only reading it moves the cursor
      // past it.
      int32_t value = 0;
      if (EvalExpression(at, &value) == 0) return false;
      if (digit == 4) {
        *hasCursorCodes = 1;
        // Numbers 0 to 31 are kept and others, such as 32, become -1. The flag above is set even
        // if the condition fails, so the indent it leads to does not depend on conditions.
        if (applies) item.cursorNo = value >= 0 && value < kSelCursorImages ? value : -1;
      } else if (applies) {
        // The digits 0 and 1 are used directly as item states, so they must keep matching the
        // state constants.
        item.kind = digit;
        item.colour = value;
      }
    } else if (applies) {
      item.kind = digit == kSelItemBlank ? kSelItemBlank : kSelItemHidden;
    }
  }
}

// The text up to "\n": pairs whole, print escapes unchanged, quoted sections without their quotes
// (a backslash before a backslash or a quote gives that character).
bool ParseSelText(CodeCursor& at, SelTextBuffer& text) {
  for (;;) {
    const int byte = at.Peek();
    if (byte < 0) return false;
    // The line feed is left for ParseSelItem to step over.
    if (byte == '\n') return true;
    int count = 1;
    // Pairs are taken first, so that a second byte is not examined as a character of its own.
    if (IsLead(byte) && at.Peek(1) >= 0) {
      count = 2;
    } else if (at.end - at.pos >= kPrintEscapeLength &&
               std::memcmp(at.pos, kPrintEscape, kPrintEscapeLength) == 0) {
      // The escape is copied as written; its variable is resolved later, when the finished text is
      // expanded.
      count = SkipSelPrintEscape(at);
    } else if (byte == '"') {
      ++at.pos;
      for (;;) {
        const int inner = at.Peek();
        if (inner < 0) return false;
        ++at.pos;
        if (inner == '"') break;
        int innerCount = 1;
        const uint8_t* from = at.pos - 1;
        // A backslash before other characters is kept as text. Pairs are stepped over whole below,
        // so a second byte equal to a backslash does not get here.
        if (inner == '\\' && (at.Peek() == '\\' || at.Peek() == '"')) {
          from = at.pos;
          ++at.pos;
        } else if (IsLead(inner) && at.Peek() >= 0) {
          innerCount = 2;
          ++at.pos;
        }
        if (!text.Put(from, innerCount)) return false;
      }
      // Back to the unquoted rules: text may go on after the closing quote, and another quoted
      // section may follow.
      continue;
    }
    if (!text.Put(at.pos, count)) return false;
    at.pos += count;
  }
}

// One item; the storing pass (item non-null) fills it. numberCounter counts the items with text.
bool ParseSelItem(CodeCursor& at, InterpContext& ctx, int defaultColour, int expand,
                  int* numberCounter, int* hasCursorCodes, ParsedSelItem& parsed, SelItem* item) {
  parsed = {};
  parsed.colour = defaultColour;
  if (at.Peek() == '(' && !ParseSelConditions(at, parsed, hasCursorCodes)) return false;
  SelTextBuffer text;
  if (!ParseSelText(at, text)) return false;
  ++at.pos;
  if (!ReadLine(at, ctx)) return false;
  parsed.hasText = text.Length() > 0 ? 1 : 0;
  if (parsed.hasText != 0) {
    // Hidden and dark items with text are numbered as well, so conditions do not shift the
    // script's results. Of three items with the second hidden, the third still has number 2 when
    // counting starts at 0.
    parsed.number = (*numberCounter)++;
    if (parsed.kind < 0) parsed.kind = kSelItemSelectable;
  } else if (parsed.kind < 0) {
    parsed.kind = kSelItemBlank;
  }
  // The counting pass stops here, after the state is settled, so both passes count alike.
  if (item == nullptr) return true;
  *item = {};
  item->colour = parsed.colour;
  item->state = parsed.kind;
  item->cursorNo = parsed.cursorNo;
  item->value = parsed.number;
  if (parsed.hasText == 0) return true;
  if (expand != 0) {
    // The width is measured on the expanded text, since that is what gets printed.
    item->text = ExpandTextEscapes(text.Text());
    item->width = item->text.data != nullptr ? CountTextBytes(item->text.As<const char>()) : 0;
  } else {
    StrDupToBlock(item->text, text.Text(), kSelRawTextTag);
    item->width = text.Length() + 1;
  }
  return true;
}

// One pass over the block from its "{"; items null counts only.
bool ParseSelPass(CodeCursor& at, InterpContext& ctx, int defaultColour, int expand, SelItem* items,
                  int* count, int* selectable, int* hasCursorCodes) {
  if (at.Peek() != '{') return false;
  ++at.pos;
  if (at.Peek() == '\n') {
    ++at.pos;
    if (!ReadLine(at, ctx)) return false;
  }
  // With systemFlagSelRetMod set, the first item with text is number 1 instead of 0.
  int numberCounter = Gameexe.program.systemFlagSelRetMod != 0 ? 1 : 0;
  *count = *selectable = 0;
  for (;;) {
    const int next = at.Peek();
    if (next < 0) return false;
    if (next == '}') {
      ++at.pos;
      return true;
    }
    ParsedSelItem parsed;
    // The index is not checked: the array has exactly as many slots as the first pass counted.
    SelItem* item = items != nullptr ? &items[*count] : nullptr;
    if (!ParseSelItem(at, ctx, defaultColour, expand, &numberCounter, hasCursorCodes, parsed,
                      item)) {
      // The failing item is not in *count yet, so its text is released here and not with the list.
      if (item != nullptr) MemFree(item->text);
      return false;
    }
    if (parsed.kind == kSelItemSelectable) ++*selectable;
    ++*count;
  }
}

}  // namespace

// The cursor is a copy, so the caller's position stays put and only the length comes back. The
// parameter is really read and then freed, because its length is not known beforehand.
int SkipSelPrintEscape(CodeCursor at) {
  const uint8_t* start = at.pos;
  at.pos += kPrintEscapeLength - 1;  // at the "(" the parameter reader steps over
  CommandParam slot[1];
  ReadCommandParams(slot, at, CheckStrVarParam(at) == 0 ? "&" : "$");
  FreeCommandParams(1, slot);
  return static_cast<int>(at.pos - start);
}

int ParseSelList(SelList* list, CodeCursor& at, InterpContext& ctx, int window, int defaultColour,
                 int expand, int* hasCursorCodes) {
  *hasCursorCodes = 0;
  const CodeCursor start = at;
  int count = 0, selectable = 0;
  if (!ParseSelPass(at, ctx, defaultColour, expand, nullptr, &count, &selectable, hasCursorCodes)) {
    return kSelParseBad;
  }
  // The whole block has been read by now, so the cursor stands after "}" and the script can go on.
  if (selectable == 0) return kSelParseNone;
  const CodeCursor end = at;
  MemAlloc(list->items, count * static_cast<int>(sizeof(SelItem)), kSelListTag);
  if (list->items.data == nullptr) return kSelParseNone;
  // The count stays 0 while the slots are being filled, and takes the full number only when the
  // second pass succeeds.
  list->count = 0;
  list->window = window;
  at = start;
  int stored = 0;
  if (!ParseSelPass(at, ctx, defaultColour, expand, list->Items(), &stored, &selectable,
                    hasCursorCodes) ||
      stored != count) {
    // The two passes read the same bytes; only the expressions could differ, and they do not
    // change anything between the passes.
    list->count = stored;
    // The count now covers just the completed items, and the cursor goes back to the end that the
    // first pass found.
    FreeSelList(list);
    at = end;
    return kSelParseBad;
  }
  list->count = count;
  return kSelParseBuilt;
}

}  // namespace sf
