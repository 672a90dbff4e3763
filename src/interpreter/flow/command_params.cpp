#include "interpreter/flow/command_params.h"

#include <algorithm>

#include "base/sjis_string.h"
#include "base/str_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

CommandParam CommandParams[kCommandParamCount];

namespace {

// Slots of CommandParams from this one on have held no string since they were last freed: only
// the readers of this file put strings into slots, and each notes its slot here first. The main
// loop frees the slots after every command, most of which read no string.
int commandParamsDirtyEnd = 0;

void NoteSlotWritten(const CommandParam& slot) {
  if (&slot < CommandParams || &slot >= CommandParams + kCommandParamCount) return;
  const int end = static_cast<int>(&slot - CommandParams) + 1;
  if (end > commandParamsDirtyEnd) commandParamsDirtyEnd = end;
}

constexpr char kParamStrTag[] = "VYK_STR_PARAM";
constexpr int kQuote = '"';
constexpr int kBackslash = '\\';
// A line marker inside a list: the byte and the 16-bit line number.
constexpr int kLineMarker = 0x0A;

// Parses "$" bank ["[" index "]"] into the slot. The value or text is left to the caller.
bool ReadVarRef(CodeCursor& at, CommandParam& slot, int* kind) {
  CodeCursor c = at;
  int bank = 0;
  int index = 0;
  *kind = ParseVarRef(c, &bank);
  if ((*kind != kVarRefInt && *kind != kVarRefStr) || !ParseVarIndex(c, bank, &index)) {
    return false;
  }
  slot.bank = bank;
  slot.index = index;
  at = c;
  return true;
}

// A quoted literal: a backslash before a backslash or a quote stands for that byte; any other
// backslash is kept. A literal that the bytecode ends inside runs to its end.
void ReadQuotedString(CodeCursor& at, CommandParam& slot) {
  ++at.pos;
  auto escaped = [](const CodeCursor& c) {
    return c.Peek() == kBackslash && (c.Peek(1) == kBackslash || c.Peek(1) == kQuote);
  };
  auto charBytes = [](const CodeCursor& c) {
    return IsStrLeadByte(static_cast<unsigned char>(c.Peek())) && c.Peek(1) >= 0 ? 2 : 1;
  };
  int length = 0;
  CodeCursor c = at;
  while (!c.AtEnd() && c.Peek() != kQuote) {
    const int bytes = escaped(c) ? 2 : charBytes(c);
    length += escaped(c) ? 1 : bytes;
    c.pos += bytes;
  }
  MemAlloc(slot.str, length + 1, kParamStrTag);
  char* out = slot.str.As<char>();
  for (int written = 0; !at.AtEnd() && at.Peek() != kQuote;) {
    if (escaped(at)) ++at.pos;
    const int bytes = charBytes(at);
    for (int i = 0; i < bytes; ++i, ++at.pos) {
      if (out != nullptr) out[written] = static_cast<char>(*at.pos);
      ++written;
    }
  }
  if (!at.AtEnd()) ++at.pos;
}

// A bare token: two-byte characters, capitals, digits, "_" and "?".
void ReadBareToken(CodeCursor& at, CommandParam& slot) {
  const uint8_t* start = at.pos;
  for (int byte; (byte = at.Peek()) >= 0;) {
    if (IsStrLeadByte(static_cast<unsigned char>(byte)) && at.Peek(1) >= 0) {
      at.pos += 2;
    } else if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_' ||
               byte == '?') {
      ++at.pos;
    } else {
      break;
    }
  }
  AllocParamString(slot.str, reinterpret_cast<const char*>(start),
                   static_cast<int>(at.pos - start));
}

void ReadParam(char letter, CodeCursor& at, CommandParam& slot) {
  NoteSlotWritten(slot);
  int kind = 0;
  switch (letter) {
    case '$':
    case 'N':
      EvalExpression(at, &slot.value);
      break;
    case '%':
      if (ReadVarRef(at, slot, &kind)) {
        ReadIntVar(LiveLocalVars(), slot.index, slot.bank, &slot.value);
      }
      break;
    case '&':
      if (ReadVarRef(at, slot, &kind)) ReadStrVar(slot.index, &slot.str, slot.bank);
      break;
    case 'S':
      if (at.Peek() == '$') {
        if (ReadVarRef(at, slot, &kind)) ReadStrVar(slot.index, &slot.str, slot.bank);
      } else if (at.Peek() == kQuote) {
        ReadQuotedString(at, slot);
      } else {
        ReadBareToken(at, slot);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void SkipParamSeparators(CodeCursor& at) {
  while (at.Peek() == ',' || at.Peek() == ' ') ++at.pos;
}

void SkipLineMarkers(CodeCursor& at) {
  while (at.Peek() == kLineMarker) at.pos += std::min<ptrdiff_t>(3, at.end - at.pos);
}

void ReadMoreCommandParams(std::span<CommandParam> slots, CodeCursor& at, const char* signature) {
  for (size_t slot = 0;; ++slot, ++signature) {
    SkipParamSeparators(at);
    if (*signature == '\0') {
      if (!at.AtEnd()) ++at.pos;  // the closing byte, taken unchecked
      return;
    }
    if (*signature == '@') return;
    CommandParam dropped;
    ReadParam(*signature, at, slot < slots.size() ? slots[slot] : dropped);
    FreeCommandParams(1, &dropped);
  }
}

void ReadCommandParams(std::span<CommandParam> slots, CodeCursor& at, const char* signature) {
  if (!at.AtEnd()) ++at.pos;
  ReadMoreCommandParams(slots, at, signature);
}

void SkipCommandParams(CodeCursor& at, int count) {
  if (count <= 0) return;
  if (!at.AtEnd()) ++at.pos;
  for (int i = 0; i < count && !at.AtEnd(); ++i) {
    SkipParamSeparators(at);
    CommandParam dropped;
    int kind = 0;
    CodeCursor probe = at;
    const int first = at.Peek();
    if (first == '$' && ReadVarRef(probe, dropped, &kind) && kind == kVarRefStr) {
      at = probe;  // a string variable is no expression
    } else if (first == '$' || first == '(' || first == '\\') {
      EvalExpression(at, &dropped.value);
    } else {
      ReadParam('S', at, dropped);
    }
    FreeCommandParams(1, &dropped);
  }
  SkipParamSeparators(at);
  if (!at.AtEnd()) ++at.pos;
}

int CheckStrVarParam(CodeCursor at) {
  if (!at.AtEnd()) ++at.pos;
  SkipParamSeparators(at);
  CommandParam slot;
  int kind = 0;
  return ReadVarRef(at, slot, &kind) && kind == kVarRefStr ? 0 : 1;
}

void FreeCommandParams(int count, CommandParam* slots) {
  if (slots == CommandParams) {
    // The slots past the dirty end hold no string: freeing them would change nothing.
    if (count >= commandParamsDirtyEnd) {
      count = commandParamsDirtyEnd;
      commandParamsDirtyEnd = 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    MemBlock& str = slots[i].str;
    if (str.handle == 0) {
      str.data = nullptr;
    } else {
      MemFree(str);
      str = MemBlock{};  // a block the manager refused is reported there and forgotten here
    }
  }
}

void ReadCommandItems(std::span<CommandItem> items, CodeCursor& at, int count,
                      std::span<const char* const> signatures) {
  auto stepOver = [&at] {
    if (!at.AtEnd()) ++at.pos;
  };
  for (int i = 0; i < count && !at.AtEnd(); ++i) {
    stepOver();
    const int kind = at.Peek();
    stepOver();
    CommandItem dropped;
    CommandItem& item = static_cast<size_t>(i) < items.size() ? items[i] : dropped;
    item.kind = kind;
    if (kind >= 0 && static_cast<size_t>(kind) < signatures.size() && signatures[kind] != nullptr) {
      ReadCommandParams(item.params, at, signatures[kind]);
    }
    SkipParamSeparators(at);
    FreeCommandItems({&dropped, 1});
  }
  stepOver();
}

void FreeCommandItems(std::span<CommandItem> items) {
  for (CommandItem& item : items) {
    FreeCommandParams(kCommandItemSlots, item.params);
    item = CommandItem{};
  }
}

}  // namespace sf
