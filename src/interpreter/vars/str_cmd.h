// Command module 1:10, the scenario's string library: copying, clearing and appending string
// variables, lengths, comparison, sub-strings, searches, case and width conversion, number
// formatting and parsing, and queuing text for the message printer. Texts are Shift-JIS and
// are counted and cut by whole characters. Results built in the module's 512-byte work buffer
// are cut on a character boundary when they would not fit.
#pragma once

#include <cstdint>

namespace sf {

struct InterpContext;
struct SceneRecord;

// The module's handler: rec.cur is at the first operand byte, CommandHeader names the command.
void ExecStrCmd(InterpContext& ctx, SceneRecord& rec, int side);

// The decimal digits of abs(n), at least min.
int DigitCount(std::int32_t n, int min);

}  // namespace sf
