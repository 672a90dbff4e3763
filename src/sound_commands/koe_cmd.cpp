/*
 * Runs the system sound effect and voice commands. Both entry points switch on the opcode in
 * CommandHeader, read the parameters and then call the sound code; what they don't handle
 * themselves goes to RunVolumeOpcode, and UnhandledCommandFlag is set only when that declines too.
 * A voice play takes its layout from the low byte of LiveStateBlock.koeLayout, which opcode 100
 * writes, so a layout change counts for the plays after it. Plays below opcode 15 are also
 * recorded in LiveStateBlock.koeCommands.
 */
#include "audio/koe_player.h"
#include "audio/sound_requests.h"
#include "audio/system_se.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "sound_commands/sound_cmd_params.h"
#include "sound_commands/sound_cmds.h"

namespace sf {

namespace {

// The kinds of KoeCommandRecord.
constexpr int kKoeAnyForm = 0;
constexpr int kKoeWithSwitches = 1;
constexpr int kKoeWithoutSwitches = 2;

// 11 to 14 of the system sound effects and of the voices: the request volume, a volume at once
// or over ms, and the volume to 255 or 0.
bool RunVolumeOpcode(SceneRecord& rec, int opcode, const SoundRequest& request,
                     void (*setVolume)(int volume, int ms)) {
  // True means the opcode belongs to this group, even when its overload was not a listed form and
  // nothing was set. The callers raise UnhandledCommandFlag on false alone.
  switch (opcode) {
    case 11:
      if (ReadSoundCmdParams(rec, {""})) SetStoreRegister(request.volume);
      return true;
    case 12:
      if (ReadSoundCmdParams(rec, {"$", "$$"})) setVolume(SoundParam(0), SoundParam(1));
      return true;
    case 13:
    case 14:
      // The empty form leaves slot 0 at 0, so 13 without parameters becomes setVolume(255, 0).
      if (ReadSoundCmdParams(rec, {"$", ""})) setVolume(opcode == 13 ? 255 : 0, SoundParam(0));
      return true;
    default:
      return false;
  }
}

void RecordPair(int kind, int copy, int number, int second) {
  int32_t(&pair)[2] = LiveStateBlock.koeCommands.pairs[kind][copy];
  pair[0] = number;
  pair[1] = second;
}

// What the voice commands record: the any-form pair and the pair of the form, in copy 1 always
// and in copy 0 outside an EX call.
void RecordKoeCommand(int kind, int number, int second) {
  // Copy 1 has to come first: the break below ends the loop, so with the order 0, 1 an EX call
  // would record nothing.
  for (int copy : {1, 0}) {
    if (copy == 0 && ExCallMark != 0) break;
    RecordPair(kKoeAnyForm, copy, number, second);
    RecordPair(kind, copy, number, second);
  }
}

int KoeLayout() { return LiveStateBlock.koeLayout & 0xFF; }

// The voice commands 0, 1, 7 to 10 and 15 to 20: voice, then the speaker (-1 without one).
void PlayVoice(SceneRecord& rec, int opcode) {
  if (!ReadSoundCmdParams(rec, {"$", "$$"})) return;
  const int voice = SoundParam(0);
  const bool withSpeaker = CommandHeader.overload == 1;
  const int speaker = withSpeaker ? SoundParam(1) : -1;
  // 0, 1, 7 and 15 to 17 pass 1; 8 to 10 and 18 to 20 pass 0. The test opcode <= 7 relies on the
  // caller's case list, which lets no other low opcode through.
  const bool applySwitches = opcode <= 7 || (opcode >= 15 && opcode <= 17);
  PlayMessageKoe(voice, speaker, KoeLayout(), applySwitches ? 1 : 0);
  // 15 to 20 play without leaving a record. A missing speaker is recorded as 0, while the play
  // itself gets -1.
  if (opcode < 15) {
    RecordKoeCommand(applySwitches ? kKoeWithSwitches : kKoeWithoutSwitches, voice,
                     withSpeaker ? SoundParam(1) : 0);
  }
  // 1 and 9 wait with key flag 0, 7 and 10 with key flag 1; the other opcodes return with the
  // voice running.
  if (opcode == 1 || opcode == 9) SetKoePlayWait(0);
  if (opcode == 7 || opcode == 10) SetKoePlayWait(1);
}

}  // namespace

void SetKoePlayWait(int keyFlag) {
  SetProcState1(keyFlag, kProcKoePlayWait);
  VoiceOnlyLine = 0;
  KoeOnlyMark = 0;
}

void ExecSeCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode == 0) {
    if (ReadSoundCmdParams(rec, {"$"})) PlaySystemSe(SoundParam(0));
    return;
  }
  if (!RunVolumeOpcode(rec, opcode, SeSoundRequest, SetSystemSeVolume)) UnhandledCommandFlag = 1;
}

void ExecKoeCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 0:
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      PlayVoice(rec, opcode);
      return;
    case 3:
    case 6:
      if (ReadSoundCmdParams(rec, {""})) SetKoePlayWait(opcode == 3 ? 0 : 1);
      return;
    case 4:
      if (ReadSoundCmdParams(rec, {""})) SetStoreRegister(IsKoePlaying());
      return;
    case 5:
      if (ReadSoundCmdParams(rec, {""})) StopKoe(1, 1);
      return;
    case 100:
      if (!ReadSoundCmdParams(rec, {"$", ""})) return;
      {
        const int layout = CommandHeader.overload == 0 ? SoundParam(0) : Gameexe.program.koeFileMod;
        // Only the low byte changes. With koeLayout 0x1203 and a layout of 0x105 the result is
        // 0x1205.
        LiveStateBlock.koeLayout = (LiveStateBlock.koeLayout & ~0xFF) | (layout & 0xFF);
      }
      return;
    case 101:
      if (ReadSoundCmdParams(rec, {""})) ForgetKoe();
      return;
    default:
      if (!RunVolumeOpcode(rec, opcode, KoeSoundRequest, SetKoeVolume)) UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
