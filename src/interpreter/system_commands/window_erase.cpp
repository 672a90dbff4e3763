// Module 1:4's window-erase, backlog and voice-record rows (746-797): the read-jump and
// window-erase queries, the commands that hide the windows or open the backlog, the voices the
// voice commands remembered and the replay voice.

#include <cstdint>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"

namespace sf {

namespace {

// ■ＥＲＲ：MESSAGE_ERASE and ■ＥＲＲ：MSGBK_START, with the commands a special call uses instead.
constexpr char kEraseRefused[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FMESSAGE_ERASE";
constexpr char kEraseHint[] =
    "\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x92\x86\x82\xCD CCOM_MESSAGE_ERASE_READY \x82\xF0\x82\xB2"
    "\x97\x98\x97p\x89\xBA\x82\xB3\x82\xA2";
constexpr char kBacklogRefused[] =
    "\x81\xA1\x82"
    "d\x82q\x82q\x81"
    "FMSGBK_START";
constexpr char kBacklogHint[] =
    "\x93\xC1\x8E\xEA\x83R\x81[\x83\x8B\x92\x86\x82\xCD CCOM_MSGBK_START_READY \x82\xF0\x82\xB2"
    "\x97\x98\x97p\x89\xBA\x82\xB3\x82\xA2";

constexpr int kKoeKinds = 3;

int P(int i) { return CommandParams[i].value; }

void WriteVar(int i, int32_t value) {
  WriteIntVar(LiveLocalVars(), value, CommandParams[i].index, CommandParams[i].bank);
}

// 750 and 755 leave the scenario's flow, which a special call may not: debug mode says so.
bool RefusedInSpecialCall(const char* message, const char* hint) {
  if (SpecialCallActive == 0) return false;
  DebugMsgReport(message, hint, kDebugMsgError, kDebugMsgNoCategory);
  return true;
}

// The pair of the kind (1 and 2 their own, any other kind 0) and copy (1 its own, else 0).
int KoeKind(int kind) { return kind == 1 || kind == 2 ? kind : 0; }
int KoeCopy(int copy) { return copy == 1 ? 1 : 0; }

// 780: overload 0 kind 0 copy 0, 1 the kind, 2 the kind and copy.
void GetKoeRecord(SceneRecord& rec, int overload) {
  static constexpr const char* kSignatures[] = {"%%", "%%$", "%%$$"};
  ReadSysCmdParams(rec, kSignatures[overload]);
  const int kind = overload >= 1 ? KoeKind(P(2)) : 0;
  const int copy = overload == 2 ? KoeCopy(P(3)) : 0;
  const int32_t(&pair)[2] = LiveStateBlock.koeCommands.pairs[kind][copy];
  WriteVar(0, pair[0]);
  WriteVar(1, pair[1]);
  SetStoreRegister(pair[0] != -1 ? 1 : 0);
}

// 781: kind -1 sets every kind, copy -1 both copies.
void SetKoeRecord(SceneRecord& rec, int overload) {
  static constexpr const char* kSignatures[] = {"$$", "$$$", "$$$$"};
  ReadSysCmdParams(rec, kSignatures[overload]);
  const int kind = overload >= 1 ? P(2) : 0;
  const int copy = overload == 2 ? P(3) : 0;
  for (int k = 0; k < kKoeKinds; ++k) {
    if (kind != -1 && k != KoeKind(kind)) continue;
    for (int c = 0; c < 2; ++c) {
      if (copy != -1 && c != KoeCopy(copy)) continue;
      LiveStateBlock.koeCommands.pairs[k][c][0] = P(0);
      LiveStateBlock.koeCommands.pairs[k][c][1] = P(1);
    }
  }
}

// 797: the replay voice's number and speaker, -1 both without one.
void GetReplayKoe(SceneRecord& rec) {
  ReadSysCmdParams(rec, "%%");
  const bool kept = SpecialCallActive != 0;
  const int number = kept ? SpecialCallKept.koeNumber : SavedKoe.number;
  const int speaker = kept ? SpecialCallKept.koeSpeaker : SavedKoe.speaker;
  WriteVar(0, number);
  WriteVar(1, number != -1 ? speaker : -1);
  SetStoreRegister(number != -1 ? 1 : 0);
}

}  // namespace

void ExecWindowEraseCmd(SceneRecord& rec, int opcode) {
  const int overload = CommandHeader.overload;
  const bool voiceRecord = opcode == 780 || opcode == 781;
  if (overload > (voiceRecord ? 2 : 0)) {
    UnhandledCommandFlag = 1;
    return;
  }
  const SaveStateBlock& block = LiveStateBlock;
  switch (opcode) {
    case 746: {
      const int item = block.sysComState[kSysComReadJump];
      if (item == 0) {
        SetStoreRegister(0);
      } else {
        SetStoreRegister(SpecialCallActive != 0 ? SpecialCallKept.readJumpMode
                                                : KeptReadJumpMode(item));
      }
      return;
    }
    case 750:
      if (RefusedInSpecialCall(kEraseRefused, kEraseHint)) return;
      if (block.sysComState[kSysComWindowErase] != 0) EnterMsgWinErase();
      return;
    case 751:
      SetStoreRegister(SpecialCallActive != 0
                           ? SpecialCallKept.windowEraseMode
                           : WindowEraseModeNow(block.sysComState[kSysComWindowErase]));
      return;
    case 755:
      if (RefusedInSpecialCall(kBacklogRefused, kBacklogHint)) return;
      if (IsMsgBkAvailable() != 0) EnterConfiguredMsgBk();
      return;
    case 756:
      SetStoreRegister(IsMsgBkAvailable());
      return;
    case 780:
      GetKoeRecord(rec, overload);
      return;
    case 781:
      SetKoeRecord(rec, overload);
      return;
    case 795:
      ReplayCurrentKoe();
      return;
    case 796:
      SetStoreRegister(IsKoeReplayable());
      return;
    case 797:
      GetReplayKoe(rec);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
