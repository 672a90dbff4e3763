#include <algorithm>
#include <cstdint>

#include "audio/bgm.h"
#include "audio/sound_requests.h"
#include "base/debug_mode.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "sound_commands/sound_cmd_params.h"
#include "sound_commands/sound_cmds.h"

namespace sf {

namespace {

// The forms of a play: name, then the fade-in and the cross-fade.
bool ReadPlay(SceneRecord& rec) { return ReadSoundCmdParams(rec, {"S", "S$", "S$$"}); }
// The forms of a play from a position: name and position, then the fade-in and the cross-fade.
bool ReadPlayAt(SceneRecord& rec) { return ReadSoundCmdParams(rec, {"S$", "S$$", "S$$$"}); }
// A command without parameters.
bool ReadNone(SceneRecord& rec) { return ReadSoundCmdParams(rec, {""}); }

void SetMPlayWait() { SetProcState(kProcMPlayWait, nullptr); }

// 13 and 14: the volume to level over ms (overload 0) or at once (overload 1).
void VolumeTo(SceneRecord& rec, int level) {
  if (ReadSoundCmdParams(rec, {"$", ""})) SetBgmVolume(level, SoundParam(0));
}

// 106: a fade-out to wait for.
void FadeOutAndWait(SceneRecord& rec) {
  if (!ReadSoundCmdParams(rec, {"$", ""})) return;
  if (CommandHeader.overload == 0) {
    const int ms = SkipSoundWaits != 0 ? 0 : SoundParam(0);
    FadeOutBgm(ms);
    if (ms > 0) SetProcState(kProcMFadeWait, nullptr);
  } else if (SkipSoundWaits == 0 && IsBgmFading() != 0) {
    SetProcState(kProcMFadeWait, nullptr);
  } else {
    FadeOutBgm(0);
  }
}

// 1000 to 3002: plays from a position, in debug mode only (elsewhere the parameters are read and
// nothing happens). The thousands give the unit (1 ms, 2 seconds, 3 sample frames), the last
// digit the form (0 looping, 1 once and wait, 2 once).
void PlayAtPosition(SceneRecord& rec, int opcode) {
  if (!ReadPlayAt(rec) || DebugModeFlag == 0) return;
  const int unit = opcode / 1000;
  const int form = opcode % 1000;
  const int pos = SoundParam(1);
  // Seconds past the range of milliseconds stop at its end.
  const int64_t ms = unit == 2 ? int64_t{pos} * 1000 : pos;
  const int startMs =
      unit == 3 ? -1 : static_cast<int>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
  const int startSamples = unit == 3 ? pos : -1;
  PlayBgm(SoundParamText(0), form == 0 ? 0 : 1, SoundParam(2), SoundParam(3), startMs,
          startSamples);
  if (form == 1) SetMPlayWait();
}

int PlayingState() {
  if (IsBgmPlaying() == 0) return 0;
  return IsBgmFading() != 0 ? 2 : 1;
}

}  // namespace

void ExecBgmCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 1:
    case 2:
      if (!ReadPlay(rec)) return;
      PlayBgm(SoundParamText(0), 1, SoundParam(1), SoundParam(2), -1, -1);
      if (opcode == 1) SetMPlayWait();
      return;
    case 3:
      if (ReadNone(rec)) SetMPlayWait();
      return;
    case 4:
      if (ReadNone(rec)) SetStoreRegister(PlayingState() == 1 ? 1 : 0);
      return;
    case 5:
    case 6:
      if (ReadNone(rec)) FadeOutBgm(0);
      return;
    case 7:
    case 107:
      if (ReadNone(rec)) SetStoreRegister(PlayingState());
      return;
    case 8:
      if (ReadNone(rec)) ReplayBgm();
      return;
    case 9:
      if (ReadNone(rec)) PauseBgm();
      return;
    case 10:
      if (ReadNone(rec)) ResumeBgm();
      return;
    case 11:
      if (ReadNone(rec)) SetStoreRegister(BgmSoundRequest.volume);
      return;
    case 12:
      if (ReadSoundCmdParams(rec, {"$", "$$"})) SetBgmVolume(SoundParam(0), SoundParam(1));
      return;
    case 13:
      VolumeTo(rec, 255);
      return;
    case 14:
      VolumeTo(rec, 0);
      return;
    case 15:
    case 16:
      if (ReadNone(rec)) SetBgmLoop(opcode == 15 ? -1 : 0);
      return;
    case 105:
      if (ReadSoundCmdParams(rec, {"$"})) FadeOutBgm(SoundParam(0));
      return;
    case 106:
      FadeOutAndWait(rec);
      return;
    case 200:
      if (ReadNone(rec)) SetStoreRegister(GetBgmPosition());
      return;
    case 300:
      if (ReadSoundCmdParams(rec, {"S"})) ChangeBgm(SoundParamText(0));
      return;
    case 1000:
    case 1001:
    case 1002:
    case 2000:
    case 2001:
    case 2002:
    case 3000:
    case 3001:
    case 3002:
      PlayAtPosition(rec, opcode);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
