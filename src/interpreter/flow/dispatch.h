// Command headers and dispatch. Every command begins with a header naming a type, a module and an
// opcode, in one of two forms the scene record names:
//   8-byte:  "#" type module opcode(2) count(2) overload
//   10-byte: "#" x x type module opcode(2) count(2) overload   (bytes 1 and 2 are not used)
// All numbers little-endian; the parameters follow the header. DispatchCommand keeps the fields
// in CommandHeader for the handlers, prepares text commands and calls the handler of the type and
// module; a command without a handler raises UnhandledCommandFlag.
#pragma once

#include <cstdint>

namespace sf {

struct InterpContext;
struct SceneRecord;

// The fields of the last decoded header; handlers read them.
struct CommandHeaderRecord {
  int type;
  int module;
  int opcode;    // 0..65535
  int argCount;  // sign-extended
  int overload;  // 0..255
};
extern CommandHeaderRecord CommandHeader;

// Raised for a type and module without a handler, and by handlers for an opcode or overload they
// do not handle.
extern int UnhandledCommandFlag;

constexpr int kShortHeaderSize = 8;
constexpr int kLongHeaderSize = 10;
// The scene record's headerForm value of the 10-byte form.
constexpr int kLongHeaderForm = 1;

// Decodes the header at pos (form as in the scene record) into header. 0 when it does not fit
// before end; else the header's size.
int DecodeCommandHeader(const uint8_t* pos, const uint8_t* end, int headerForm,
                        CommandHeaderRecord* header);

// A command handler: side is 0 for the front set of objects and 1 for the back set.
using CommandHandler = void (*)(InterpContext& ctx, SceneRecord& rec, int side);

// The handler of a decoded header and the side it gets; null for a command without one.
CommandHandler FindCommandHandler(const CommandHeaderRecord& header, int* side);

// The handler slot of a type (0..2) and module; module 1:4 and 2:1 choose by opcode and have no
// slot. Command modules fill their slots as they are built; tests put recorders in them.
CommandHandler& CommandHandlerSlot(int type, int module);

// Runs the command at the scene's position (its "#"), leaving the position after it.
void DispatchCommand(InterpContext& ctx, SceneRecord& rec);

}  // namespace sf
