/*
 * Runs the commands of the PCM channels, their buffers and the PCM events. Most cases of
 * ExecPcmCmd read the parameters into the shared CommandParams slots, check the channel and then
 * call the sound code, so a refused command has still moved the scene past its parameters.
 * DefinePcmEvent is the exception: it walks the bytecode with its own cursor, since its list can
 * have any number of entries. Commands that wait make a wait state current as their last step, and
 * the per-frame steps end it.
 */
#include <span>

#include "audio/ds_channels.h"
#include "audio/pcm_buffers.h"
#include "audio/pcm_channels.h"
#include "audio/pcm_events.h"
#include "audio/sound_requests.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "sound_commands/sound_cmd_params.h"
#include "sound_commands/sound_cmds.h"

namespace sf {

namespace {

constexpr int kPcmBufferBase = 32;  // output buffer of PCM channel 0
constexpr int kListClose = ')';

bool ValidChannel(int channel) { return channel >= 0 && channel < kPcmChannelCount; }

// A command on one channel, its parameters read first; false for an unlisted overload or a
// channel outside 0..15.
bool ReadForChannel(SceneRecord& rec, std::initializer_list<const char*> byOverload) {
  // The order of the two tests matters: slot 0 holds this command's channel only after a
  // successful read.
  return ReadSoundCmdParams(rec, byOverload) && ValidChannel(SoundParam(0));
}
bool ReadChannel(SceneRecord& rec) { return ReadForChannel(rec, {"$"}); }

void SetPcmPlayWait(int channel, int keyFlag) { SetProcState2(channel, keyFlag, kProcPcmPlayWait); }

// 1, 201 and 2: file, channel and the fade-in; playCount 1 waits, 0 loops.
void Play(SceneRecord& rec, int playCount, int waitKeyFlag) {
  if (!ReadSoundCmdParams(rec, {"S$", "S$$"})) return;
  const int channel = SoundParam(1);
  if (!ValidChannel(channel)) return;
  PlayPcm(SoundParamText(0), channel, playCount, SoundParam(2), 0);
  // A waitKeyFlag of -1 means no wait; 0 and 1 are handed on as the wait's key flag.
  if (waitKeyFlag >= 0) SetPcmPlayWait(channel, waitKeyFlag);
}

// 0 is silent, 1 playing, 2 playing with a fade under way. Opcode 4 accepts only 1, so a fading
// channel answers 0 there but 2 to opcodes 7 and 107.
int PlayingState(int channel) {
  if (IsPcmPlaying(channel) == 0) return 0;
  return IsPcmFading(channel) != 0 ? 2 : 1;
}

void SetAllVolumes(int volume, int ms) {
  for (int channel = 0; channel < kPcmChannelCount; ++channel) SetPcmVolume(channel, volume, ms);
}

// 106: a stop to wait for.
void StopAndWait(SceneRecord& rec) {
  if (!ReadForChannel(rec, {"$", "$$"})) return;
  const int channel = SoundParam(0);
  if (CommandHeader.overload == 1) {
    // While the interpreter skips, a fade of 500 ms becomes 0: the channel stops at once and no
    // wait is set up.
    const int ms = SkipSoundWaits != 0 ? 0 : SoundParam(1);
    StopPcm(ms, channel);
    if (ms >= 1) SetProcState1(channel, kProcPcmFadeWait);
  } else if (SkipSoundWaits == 0 && IsPcmFading(channel) != 0) {
    // Without a time given, a fade already under way is left to run and is waited for; in the
    // remaining cases the channel stops at once.
    SetProcState1(channel, kProcPcmFadeWait);
  } else {
    StopPcm(0, channel);
  }
}

}  // namespace

void DefinePcmEvent(SceneRecord& rec, int opcode) {
  const int overload = CommandHeader.overload;
  if (overload > 1) {
    // With an empty list no overload counts as a form, so this call only steps over the
    // parameters.
    ReadSoundCmdParams(rec, {});
    return;
  }
  // The reading below moves this cursor and not rec.cur, which is set once at the end.
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, overload == 0 ? "$@" : "$$@");
  const int ev = SoundParam(0);
  const int channel = overload == 0 ? -1 : SoundParam(1);
  // For an event number out of range the whole list is still read, with nothing stored, so that
  // the scene goes on at the right byte.
  const bool known = ev >= 0 && ev < kPcmEventCount;
  // Opcodes 40, 41 and 42 become 1, 2 and 3.
  if (known) StartPcmEvent(ev, channel, opcode - 39);
  const bool weighted = opcode == 41;
  // The header's count is trusted only as far as the list goes: a damaged count stops at the
  // list's closing byte.
  for (int k = 0; k < CommandHeader.argCount && !at.AtEnd(); ++k) {
    // Line markers may stand before an entry or before the closing byte, so they are skipped
    // before the byte is tested.
    SkipLineMarkers(at);
    if (at.AtEnd() || at.Peek() == kListClose) break;
    CommandParam entry[4];
    ReadCommandParams(entry, at, weighted ? "S$$$" : "S$$");
    const int weight = weighted ? entry[1].value : 0;
    // The weight takes slot 1 and pushes the two numbers back by one: opcode 41 finds them in
    // slots 2 and 3, 40 and 42 in slots 1 and 2.
    const int first = weighted ? 2 : 1;
    if (known) {
      AppendPcmEventEntry(ev, entry[0].Text(), weight, entry[first].value, entry[first + 1].value);
    }
    // The entry's parameters are local to this round and are freed in it, after the event has been
    // given the text.
    FreeCommandParams(4, entry);
    SkipParamSeparators(at);
  }
  SkipLineMarkers(at);
  // This steps over the list's closing byte; at the end of the bytecode there is none left to step
  // over.
  if (!at.AtEnd()) ++at.pos;
  rec.cur = at.pos;
}

void SetPcmEventWait(int ev) { SetProcState1(ev, kProcPcmEventWait); }

void ExecPcmCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 1:
      Play(rec, 1, 0);
      return;
    case 201:
      // The reset is requested before the parameters are read, so it happens even if the play is
      // then refused. Opcode 203 requests it only once the channel has passed the check.
      RequestKeyResetFromInterpreter();
      Play(rec, 1, 1);
      return;
    case 2:
      Play(rec, 0, -1);
      return;
    case 3:
      if (ReadChannel(rec)) SetPcmPlayWait(SoundParam(0), 0);
      return;
    case 203:
      if (!ReadChannel(rec)) return;
      RequestKeyResetFromInterpreter();
      SetPcmPlayWait(SoundParam(0), 1);
      return;
    case 4:
      if (ReadChannel(rec)) SetStoreRegister(PlayingState(SoundParam(0)) == 1 ? 1 : 0);
      return;
    case 5:
      if (!ReadSoundCmdParams(rec, {"$", ""})) return;
      if (CommandHeader.overload == 1) {
        // Negative values in the channel's place, here -3, bypass ValidChannel on purpose: they go
        // straight to StopPcm and are never used as an index in this code.
        StopPcm(0, -3);
      } else if (ValidChannel(SoundParam(0))) {
        StopPcm(0, SoundParam(0));
      }
      return;
    case 20:
    case 21:
      if (ReadSoundCmdParams(rec, {""})) StopPcm(0, opcode == 20 ? -3 : -2);
      return;
    case 22:
      if (ReadSoundCmdParams(rec, {""})) StopAutoPcmChannels(0);
      return;
    case 7:
    case 107:
      if (ReadChannel(rec)) SetStoreRegister(PlayingState(SoundParam(0)));
      return;
    case 8:
    case 9:
    case 10: {
      if (!ReadChannel(rec)) return;
      const int channel = SoundParam(0);
      // ReadChannel has already bounded the index to 0..15. The output buffer follows from it:
      // channel 3 uses buffer 35.
      SoundRequest& request = PcmSoundRequests[channel];
      const int buffer = kPcmBufferBase + channel;
      if (opcode == 8) ReplaySound(buffer, IsPcmChannelSwitchOn(channel), request);
      if (opcode == 9) PauseSound(request, buffer);
      if (opcode == 10) ResumeSound(IsPcmChannelSwitchOn(channel), request, buffer);
      return;
    }
    case 11:
      if (!ReadSoundCmdParams(rec, {"$"})) return;
      // A channel out of range answers 0, so the store register doesn't keep an older command's
      // result.
      SetStoreRegister(ValidChannel(SoundParam(0)) ? PcmSoundRequests[SoundParam(0)].volume : 0);
      return;
    case 12:
      if (ReadForChannel(rec, {"$$", "$$$"})) {
        SetPcmVolume(SoundParam(0), SoundParam(1), SoundParam(2));
      }
      return;
    case 13:
    case 14:
      if (ReadForChannel(rec, {"$", "$$"})) {
        SetPcmVolume(SoundParam(0), opcode == 13 ? 255 : 0, SoundParam(1));
      }
      return;
    case 15:
    case 16:
      if (ReadChannel(rec)) SetPcmLoop(SoundParam(0), opcode == 15 ? -1 : 0);
      return;
    case 32:
      if (ReadSoundCmdParams(rec, {"$", "$$"})) SetAllVolumes(SoundParam(0), SoundParam(1));
      return;
    case 33:
    case 34:
      if (ReadSoundCmdParams(rec, {"$", ""})) SetAllVolumes(opcode == 33 ? 255 : 0, SoundParam(0));
      return;
    case 40:
    case 41:
    case 42:
      DefinePcmEvent(rec, opcode);
      return;
    case 50:
      if (ReadSoundCmdParams(rec, {"$$"})) StopPcmEvent(SoundParam(0), SoundParam(1));
      return;
    case 51:
      if (ReadSoundCmdParams(rec, {"$"})) StopAllPcmEvents(SoundParam(0));
      return;
    case 52:
      if (ReadSoundCmdParams(rec, {"$"})) SetStoreRegister(IsPcmEventActive(SoundParam(0)));
      return;
    case 53:
      if (ReadSoundCmdParams(rec, {"$"})) SetPcmEventWait(SoundParam(0));
      return;
    case 105:
      // The scene gives the channel first and the time second; StopPcm takes them the other way
      // round.
      if (ReadForChannel(rec, {"$$"})) StopPcm(SoundParam(1), SoundParam(0));
      return;
    case 106:
      StopAndWait(rec);
      return;
    case 1000:
      if (!ReadSoundCmdParams(rec, {"$S"})) return;
      // The stop of opcode 20 comes before the buffer is loaded; 1001 and 1002 keep the same order
      // before they free buffers.
      StopPcm(0, -3);
      LoadPcmBuffer(SoundParam(0), SoundParamText(1));
      return;
    case 1001:
      if (!ReadSoundCmdParams(rec, {"$"})) return;
      StopPcm(0, -3);
      FreePcmBuffer(SoundParam(0));
      return;
    case 1002:
      if (!ReadSoundCmdParams(rec, {""})) return;
      StopPcm(0, -3);
      FreeAllPcmBuffers();
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
