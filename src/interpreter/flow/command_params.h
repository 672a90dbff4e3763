// The parameters of a command: a bracketed list after its header that a handler reads with a
// signature of letters, one slot per letter:
//   "$", "N"  an integer expression (value)
//   "%"       an integer variable reference (bank, index and its current value)
//   "&"       a string variable reference (bank, index and a copy of its text)
//   "S"       a string: a string variable, a quoted literal or a bare token of capitals
//   "@"       stop; ReadMoreCommandParams goes on from there with the next free slot
// Any other letter reads nothing and only takes its slot. Parameters are never reported: a bad
// expression reads 0 and the handler runs with what was read.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"
#include "interpreter/flow/expressions.h"

namespace sf {

struct CommandParam {
  int32_t value = 0;
  MemBlock str;      // NUL-terminated Shift-JIS, empty when the parameter has no string
  int32_t bank = 0;  // VarBankId of a variable reference
  int32_t index = 0;

  // The string, "" when the slot holds none.
  const char* Text() const { return str.data != nullptr ? str.As<const char>() : ""; }
};

constexpr int kCommandParamCount = 80;
// The slots of the running command; RunScript frees them after every command.
extern CommandParam CommandParams[kCommandParamCount];

// Skips the byte that opens the list (whatever it is), then reads by signature into slots. A
// signature longer than the slots reads its extra parameters and drops them. at ends after the
// closing byte, or at the parameter after an "@".
void ReadCommandParams(std::span<CommandParam> slots, CodeCursor& at, const char* signature);

// The same from the cursor as it stands, for the slots after an "@".
void ReadMoreCommandParams(std::span<CommandParam> slots, CodeCursor& at, const char* signature);

// Steps over a list of count parameters of any kind (its opening byte, the parameters, the
// closing byte), for a command whose handler reads none of them; a count of 0 or below reads
// nothing, as a command without a list has none.
void SkipCommandParams(CodeCursor& at, int count);

// Steps over the "," and " " between parameters, and over line markers (with their line numbers)
// where a list runs over several lines.
void SkipParamSeparators(CodeCursor& at);
void SkipLineMarkers(CodeCursor& at);

// 0 when the parameter after the opening byte is a string variable reference, 1 otherwise.
int CheckStrVarParam(CodeCursor at);

// Frees the strings of the first count slots.
void FreeCommandParams(int count, CommandParam* slots);

// The item list some commands give after an "@": count items, each a byte stepped over, its kind
// byte and the kind's bracketed parameters (a kind without a signature reads none), with
// separators after it; then one byte ends the list. Items past the span are read and dropped.
constexpr int kCommandItemSlots = 10;
struct CommandItem {
  int kind = -1;  // -1 when the item was not read
  CommandParam params[kCommandItemSlots];
};
void ReadCommandItems(std::span<CommandItem> items, CodeCursor& at, int count,
                      std::span<const char* const> signatures);
// Frees the items' strings; they read as not read afterwards.
void FreeCommandItems(std::span<CommandItem> items);

}  // namespace sf
