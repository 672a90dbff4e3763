/*
 * Runs the movie commands. A play does not start the movie here: it fills MovieCommand and makes
 * kProcMovPlayReady current, and the step of that state later reads the record, starts the movie
 * and sets up the wait if one was asked for. The record must therefore stay untouched until that
 * step has run.
 */
#include "audio/movie.h"
#include "audio/sound_system.h"
#include "base/sjis_string.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/vars/int_var_banks.h"
#include "sound_commands/sound_cmd_params.h"
#include "sound_commands/sound_cmds.h"

namespace sf {

namespace {

// 0, 1, 2 and 20: the movie is started after the frame's state step (MOVPLAYREADY), so the
// screen the scene drew so far is shown under it.
void StoreMovieStart(SceneRecord& rec, int loop, int waitMode) {
  ReadSoundCmdForm(rec, "S$$$$");
  StrCopy(MovieCommand.name, SoundParamText(0), sizeof MovieCommand.name);
  for (int i = 0; i < 4; ++i) MovieCommand.rect[i] = SoundParam(1 + i);
  MovieCommand.loop = loop;
  // 0 is no wait, 1 a wait that keys don't end, 2 a wait that the decide or cancel key ends.
  MovieCommand.waitMode = waitMode;
  SetProcState1(0, kProcMovPlayReady);
}

void SetMovPlayWait(int keyFlag) { SetProcState1(keyFlag, kProcMovPlayWait); }

}  // namespace

// Every opcode has one form, whatever the overload says.
void ExecMovieCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 0:
      StoreMovieStart(rec, 0, 0);
      return;
    case 1:
      StoreMovieStart(rec, 0, 1);
      return;
    case 2:
      StoreMovieStart(rec, 1, 0);
      return;
    case 20:
      StoreMovieStart(rec, 0, 2);
      return;
    case 3:
      ReadSoundCmdForm(rec, "");
      SetMovPlayWait(0);
      return;
    case 21:
      ReadSoundCmdForm(rec, "");
      // The reset is requested before the wait becomes current, because the wait's step looks at
      // latched key releases.
      RequestKeyResetFromInterpreter();
      SetMovPlayWait(1);
      return;
    case 4:
      ReadSoundCmdForm(rec, "");
      // A device id of -1 stands for no movie.
      SetStoreRegister(MovieRunState.deviceId != -1 ? 1 : 0);
      return;
    case 5:
      ReadSoundCmdForm(rec, "");
      EndMovie(0);
      SetProcState1(0, kProcDisp);
      return;
    case 1000:
      ReadSoundCmdForm(rec, "$");
      SetWmpVolume(SoundParam(0));
      return;
    case 1001:
      ReadSoundCmdForm(rec, "$");
      WmpKeepControl = SoundParam(0) != 0 ? 1 : 0;
      // Clearing the flag also closes a player that still exists; setting it closes nothing.
      if (WmpKeepControl == 0 && WmpPlayerExists() != 0) CloseWmpMovie(0);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
