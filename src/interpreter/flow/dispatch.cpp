#include "interpreter/flow/dispatch.h"

#include <array>

#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/jump_commands.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/system_commands/debug_commands.h"
#include "interpreter/system_commands/plugins.h"
#include "interpreter/system_commands/shell_cmd.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/flag_array_cmd.h"
#include "interpreter/vars/str_cmd.h"
#include "object_commands/obj_anm_cmd.h"
#include "object_commands/obj_create_cmd.h"
#include "object_commands/obj_mgmt_cmd.h"
#include "object_commands/obj_prop_cmd.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/screen_commands.h"
#include "scene_effects/grp/small_screen_cmds.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"
#include "sound_commands/sound_cmds.h"
#include "text/msg_windows.h"
#include "text_commands/msg_cmd.h"
#include "text_commands/multi_msg.h"
#include "text_commands/sel_cmd.h"

namespace sf {

CommandHeaderRecord CommandHeader;
int UnhandledCommandFlag = 0;

namespace {

int ReadU16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// The handlers by type (0, 1, 2) and module: 0:2 ExecSelCmd, 0:3 ExecMsgCmd, 0:4
// ExecSpecialCallCmd, 0:6 ExecJumpCmd; 1:5 ExecShellCmd, 1:10 ExecStrCmd, 1:11 ExecFlagArrayCmd,
// 1:12 to 1:14 the quake and G00BUF commands, 1:20 to 1:26 sound and movies, 1:30 to 1:41 the
// screen, graphics and background commands, 1:60 to 1:94 the object commands, 1:255 the debug
// commands; 2:61 to 2:94 the child-object commands. A module without a handler (2:60, 2:63 and
// 2:64 among them) stops the scene as unhandled.
constexpr int kHandlerTypes = 3;
using HandlerTableType = std::array<std::array<CommandHandler, 256>, kHandlerTypes>;
constexpr HandlerTableType BuildHandlerTable() {
  HandlerTableType table{};
  table[0][2] = ExecSelCmd;
  table[0][3] = ExecMsgCmd;
  table[0][4] = ExecSpecialCallCmd;
  table[0][6] = ExecJumpCmd;
  table[1][5] = ExecShellCmd;
  table[1][10] = ExecStrCmd;
  table[1][11] = ExecFlagArrayCmd;
  table[1][12] = ExecQuakeCommand;
  table[1][13] = ExecFullQuakeCommand;
  table[1][14] = ExecG00BufCommand;
  table[1][30] = ExecScreenCommand;
  table[1][31] = ExecDisplayCommand;
  table[1][41] = ExecFlashCommand;
  table[1][20] = ExecBgmCmd;
  table[1][21] = ExecPcmCmd;
  table[1][22] = ExecSeCmd;
  table[1][23] = ExecKoeCmd;
  table[1][26] = ExecMovieCmd;
  table[1][33] = ExecGrpCommand;
  table[1][34] = ExecSerialPdtCommand;
  table[1][40] = ExecHaikeiCommand;
  table[1][255] = ExecDebugCmd;
  for (int module : {60, 61, 62, 63, 64}) table[1][module] = ExecObjMgmtCmd;
  table[1][71] = table[1][72] = ExecObjCreateCmd;
  table[2][61] = table[2][62] = ExecObjChildMgmtCmd;
  table[2][71] = table[2][72] = ExecObjChildCreateCmd;
  table[1][73] = table[1][74] = ExecObjAnmCmd;
  table[2][73] = table[2][74] = ExecObjChildAnmCmd;
  for (int module = 80; module <= 94; ++module) {
    table[1][module] = ExecObjPropCmd;
    table[2][module] = ExecObjChildPropCmd;
  }
  return table;
}
HandlerTableType HandlerTable = BuildHandlerTable();

// The 1-based modules after whose commands the text printer restarts its character timing:
// sound, graphics and object commands, also those without a handler.
bool RestartsTextTiming(int type, int module) {
  const bool objects = (module >= 60 && module <= 64) || (module >= 71 && module <= 74) ||
                       (module >= 80 && module <= 94);
  if (type == 1) return (module >= 20 && module <= 49) || objects;
  return type == 2 && objects;
}

// The object and child-object modules of the back set of objects; the others work on the front.
int ObjectSide(int module) {
  if (module == 62 || module == 64 || module == 72 || module == 74) return 1;
  return module >= 82 && module <= 94 && (module - 82) % 3 == 0 ? 1 : 0;
}

// Choice opcodes of module 0:2, prepared before their handler runs.
bool HasSelHead(int opcode) {
  return (opcode >= 0 && opcode <= 4) || (opcode >= 10 && opcode <= 14);
}

const uint8_t* PrepareSelCmd(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec, int opcode) {
  switch (opcode % 10) {
    case 0:
      return PrepareSelWinCmd(ctx, pos, rec);
    case 1:
      return PrepareSelCurWinCmd(ctx, pos, rec);
    case 2:
    case 3:
      return PrepareSelBtnCmd(ctx, pos, rec);
    default:
      return PrepareSelBtnObjCmd(ctx, pos, rec);
  }
}

}  // namespace

int DecodeCommandHeader(const uint8_t* pos, const uint8_t* end, int headerForm,
                        CommandHeaderRecord* header) {
  const int size = headerForm == kLongHeaderForm ? kLongHeaderSize : kShortHeaderSize;
  if (end - pos < size) return 0;
  const uint8_t* fields = headerForm == kLongHeaderForm ? pos + 3 : pos + 1;
  header->type = fields[0];
  header->module = fields[1];
  header->opcode = ReadU16(fields + 2);
  header->argCount = static_cast<int16_t>(ReadU16(fields + 4));
  header->overload = fields[6];
  return size;
}

CommandHandler FindCommandHandler(const CommandHeaderRecord& header, int* side) {
  *side = ObjectSide(header.module);
  if (header.type == 1 && header.module == 4) return FindSysCmdHandler(header.opcode);
  // 2:1 opcode 12 calls a scenario plug-in; the other opcodes of 2:1 have no handler.
  if (header.type == 2 && header.module == 1) {
    return header.opcode == 12 ? ExecPluginCallCmd : nullptr;
  }
  if (header.type < 0 || header.type >= kHandlerTypes) return nullptr;
  return HandlerTable[header.type][header.module & 0xFF];
}

CommandHandler& CommandHandlerSlot(int type, int module) {
  return HandlerTable[type][module & 0xFF];
}

// Flattened: the header's decoding and the handler's lookup run at every command of the main
// loop, and as calls they cost about as much as their work.
[[gnu::flatten]] void DispatchCommand(InterpContext& ctx, SceneRecord& rec) {
  const uint8_t* end = rec.bytecode + rec.size;
  const int headerSize = DecodeCommandHeader(rec.cur, end, rec.headerForm, &CommandHeader);
  if (headerSize == 0) {
    StopAtSceneEnd(rec);
    return;
  }
  const uint8_t* next = rec.cur + headerSize;
  const int type = CommandHeader.type, module = CommandHeader.module;
  const int opcode = CommandHeader.opcode;

  if (type == 0 && module == 2) {
    if (HasSelHead(opcode)) next = PrepareSelCmd(ctx, next, rec, opcode);
  } else if (!(type == 0 && module == 6)) {
    if (type == 0 && module == 3 && opcode == 112) {
      RunMultiMsgCommand(ctx, next, rec);
    } else if ((type == 0 && module == 3 && (opcode == 205 || opcode == 206)) ||
               (type == 0 && module == 4 && (opcode == 48 || opcode == 163))) {
      PrepareTextOutput(ctx, rec, kTextPrepareCommand);
    } else if (type == 1 && module == 10 && opcode == 100) {
      PrepareTextOutput(ctx, rec, kTextPreparePrint);
    }
    // While a window animates, every command but the jumps, calls and choices waits at its "#"
    // for a later run; RunScript ends this one.
    if (IsMsgWinAnimating() != 0) return;
  }

  rec.cur = next;
  if (RestartsTextTiming(type, module)) MsgWinOpenWait = 1;
  int side = 0;
  const CommandHandler handler = FindCommandHandler(CommandHeader, &side);
  if (handler == nullptr) {
    UnhandledCommandFlag = 1;
    return;
  }
  handler(ctx, rec, side);
}

}  // namespace sf
