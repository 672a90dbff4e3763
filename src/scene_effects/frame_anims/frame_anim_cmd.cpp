// Command module 1:34: the scenario creates frame animations on the front or back side of a
// channel, appends frames, starts, pauses, finishes, queries and waits for them, and moves back
// sides to the front.
#include <span>

#include "base/clocks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {

namespace {

// The base picks the sides and the offset from it, 0 to 49, picks the action, so 2851 and 3851 are
// the same wait command on the front and on the back side.
constexpr int kFrontBase = 2850;
constexpr int kBackBase = 3850;
constexpr int kBothBase = 2000;
constexpr int kAllChannels = 20;  // the control commands of every channel, above their base

bool ValidChannel(int channel) { return channel >= 0 && channel < kSerialPdtChannelCount; }

int P(int n) { return CommandParams[n].value; }

// The frame pairs after the fixed parameters: one (name, wait) per argument, each handed on as
// it is read; then the list's closing byte.
template <typename Each>
void ReadFramePairs(CodeCursor& at, Each each) {
  // Each pair is released as soon as the callback returns, so a callback must use the name at once
  // and not keep its pointer. The end check stops the loop when the bytecode runs out before the
  // announced count.
  for (int i = 0; i < CommandHeader.argCount && !at.AtEnd(); ++i) {
    CommandParam pair[2];
    ReadMoreCommandParams(pair, at, "S$@");
    each(i, pair[0].Text(), pair[1].value);
    FreeCommandParams(2, pair);
  }
  ReadMoreCommandParams({}, at, "");
}

// Clears paused and standby, restarts the clock from the phase and asks for a draw.
void StartSide(int channel, int side) {
  SerialPdtSide& s = SerialPdtSideOf(channel, side);
  s.paused = 0;
  s.standby = 0;
  // Setting the base back by the phase makes the side resume where it stood: with the clock at
  // 10000 and a phase of 300 the base becomes 9700, so clock minus base is 300 again.
  s.timeBase = AnimClock - s.phase;
  SerialPdtWork[channel][side].redraw = 1;
}

void PauseSide(int channel, int side) { SerialPdtSideOf(channel, side).paused = 1; }

// Looping modes and paused sides give false, so the query command stores 0 for them.
bool SidePlaysOnce(int channel, int side) {
  const SerialPdtSide& s = SerialPdtSideOf(channel, side);
  return (s.mode == kSerialPdtPlainOnce || s.mode == kSerialPdtStretchOnce ||
          s.mode == kSerialPdtScrollOnce) &&
         s.paused == 0;
}

// Creates an animation from the split opcode digits. Opcode 2215 arrives as side 0, hold 2, kind 1
// and units 5, which gives keep 1, play 2 and mode 1 * 2 + 2 = 4. Kind 2 is the scrolling form
// with a single image; the other kinds take a list of frames.
void ExecSerialPdtCreateCmd(SceneRecord& rec, int side, int hold, int kind, int units) {
  const int keep = units / 3;
  const int play = units % 3;
  const int mode = kind * 2 + (play == 2 ? 2 : 1);
  // Hold 1 runs at once. Hold 2 is paused on standby without a draw, the state in which frames can
  // still be appended. Hold 3 is paused too, but asks for a draw.
  const int paused = hold == 1 ? 0 : 1;
  const int standby = hold == 2 ? 1 : 0;
  const int redraw = hold == 2 ? 0 : 1;
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  int32_t dest[4] = {};
  int32_t line[4] = {};
  int count = 1;
  int time = 0;
  int channel = -1;
  if (kind == 2) {
    // The order is channel, four destination values, image name, four line values, then the time;
    // count stays 1.
    ReadCommandParams(CommandParams, at, "$$$$$S$$$$$");
    channel = P(0);
    for (int i = 0; i < 4; ++i) {
      dest[i] = P(1 + i);
      line[i] = P(6 + i);
    }
    time = P(10);
    if (ValidChannel(channel)) {
      // The side's previous animation is finished before the new frame is loaded over its entries.
      SerialPdtFinishSide(channel, side);
      SerialPdtLoadFrame(channel, side, 0, keep, time, CommandParams[5].Text());
    }
  } else {
    ReadCommandParams(CommandParams, at, kind == 0 ? "$$$@" : "$$$$$@");
    channel = P(0);
    // A plain animation is given only a position, so dest[2] and dest[3] stay 0; a stretched one
    // gives a full rectangle.
    const int corners = kind == 0 ? 2 : 4;
    for (int i = 0; i < corners; ++i) dest[i] = P(1 + i);
    if (ValidChannel(channel)) SerialPdtFinishSide(channel, side);
    // The pairs are read even for a channel out of range, because the cursor has to get past them;
    // only the loading is skipped.
    ReadFramePairs(at, [&](int i, const char* name, int wait) {
      if (ValidChannel(channel)) SerialPdtLoadFrame(channel, side, i, keep, wait, name);
    });
    count = CommandHeader.argCount;
  }
  // The position is stored before the channel check, so a command with a bad channel is still
  // consumed whole.
  rec.cur = at.pos;
  if (!ValidChannel(channel)) return;
  SerialPdtStartSide(channel, side, mode, paused, standby, redraw, dest, line, count, time);
  // Play 1 also makes the scenario wait for the side it has just started.
  if (play == 1) SetProcState2(channel, side, kProcSerialPdtAnmWait);
}

// Appends frames to a plain or stretched side on standby; for any other side the pairs are read
// and dropped. With 3 frames present, two new pairs go to entries 3 and 4 and the count becomes 5.
void ExecSerialPdtAddFramesCmd(SceneRecord& rec, int side, int keep) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, "$@");
  const int channel = P(0);
  bool adds = false;
  int count = 0;
  if (ValidChannel(channel)) {
    const SerialPdtSide& s = SerialPdtSideOf(channel, side);
    adds = s.mode >= kSerialPdtPlainOnce && s.mode <= kSerialPdtStretchLoop && s.standby != 0;
    count = s.frameCount;
  }
  ReadFramePairs(at, [&](int i, const char* name, int wait) {
    if (adds) SerialPdtLoadFrame(channel, side, count + i, keep, wait, name);
  });
  rec.cur = at.pos;
  if (adds) SerialPdtSetFrameCount(channel, side, count + CommandHeader.argCount);
}

// The control commands of one channel (r 0..4) or of all channels (r 20..24) on the sides.
bool ExecControl(SceneRecord& rec, int r, std::span<const int> sides) {
  // False means that the offset is not a control command and that no parameters were read, so the
  // caller can report it as unhandled.
  if (r >= 0 && r <= 4) {
    if (r == 0 && CommandHeader.overload > 1) {
      SkipGrpCommandParams(rec);
      return true;
    }
    ReadGrpCommandParams(rec, r == 0 && CommandHeader.overload == 1 ? "$$" : "$");
    const int channel = P(0);
    if (r == 1) {
      // Side -1 stands for both sides.
      SetProcState2(channel, sides.size() == 1 ? sides[0] : -1, kProcSerialPdtAnmWait);
      return true;
    }
    if (r == 2) {
      bool plays = false;
      for (int side : sides)
        plays = plays || (ValidChannel(channel) && SidePlaysOnce(channel, side));
      // The query is answered before the channel check below, so a channel out of range stores 0
      // instead of leaving an old result in the register.
      LiveStateBlock.localVars.storeRegister = plays ? 1 : 0;
      return true;
    }
    if (!ValidChannel(channel)) return true;
    for (int side : sides) {
      if (r == 0 && CommandHeader.overload == 1) {
        SerialPdtEndAtFrame(side, channel, P(1));
      } else if (r == 0) {
        SerialPdtFinishSide(channel, side);
      } else if (r == 3) {
        PauseSide(channel, side);
      } else {
        StartSide(channel, side);
      }
    }
    return true;
  }
  if (r < kAllChannels || r > kAllChannels + 4) return false;
  SkipGrpCommandParams(rec);
  switch (r - kAllChannels) {
    case 0:
      for (int side : sides) SerialPdtFinishAllSides(side);
      break;
    case 1:
      // Channel -1 stands for every channel here.
      SetProcState2(-1, sides.size() == 1 ? sides[0] : -1, kProcSerialPdtAnmWait);
      break;
    case 2: {
      int plays = 0;
      for (int side : sides) plays |= SerialPdtAnyOneShotRunning(side);
      LiveStateBlock.localVars.storeRegister = plays;
      break;
    }
    default:
      // Offsets 23 and 24 share this loop: 2873 is 2850 + 23 and pauses the front side of all
      // channels, while 2874 starts them.
      for (int channel = 0; channel < kSerialPdtChannelCount; ++channel) {
        for (int side : sides) {
          if (r == kAllChannels + 3) {
            PauseSide(channel, side);
          } else {
            StartSide(channel, side);
          }
        }
      }
      break;
  }
  return true;
}

// These opcodes lie just above the both-sides range 2000 to 2049, so they cannot collide with its
// control commands.
bool ExecMoves(SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 2050:
      ReadGrpCommandParams(rec, "$");
      SerialPdtDetachFront(P(0));
      return true;
    case 2054:
      SkipGrpCommandParams(rec);
      SerialPdtDetachAllFronts();
      return true;
    case 2055:
      ReadGrpCommandParams(rec, "$");
      SerialPdtMoveBackToFront(P(0));
      return true;
    case 2056:
      SkipGrpCommandParams(rec);
      SerialPdtMoveAllBackToFront();
      return true;
    default:
      return false;
  }
}

// 2051 to 2053 and 2800 to 2802 do the same work on the front side; the offset in each range is
// the keep value, 0 to 2.
bool ExecAddFrames(SceneRecord& rec, int opcode) {
  if (opcode >= 2051 && opcode <= 2053) {
    ExecSerialPdtAddFramesCmd(rec, 0, opcode - 2051);
  } else if (opcode >= 2800 && opcode <= 2802) {
    ExecSerialPdtAddFramesCmd(rec, 0, opcode - 2800);
  } else if (opcode >= 3800 && opcode <= 3802) {
    ExecSerialPdtAddFramesCmd(rec, 1, opcode - 3800);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Creation opcodes are recognised by their digits, then the single opcodes, then the control
// ranges. An opcode that none of them serves leaves the record's position alone and raises the
// unhandled flag.
void ExecSerialPdtCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int thousands = opcode / 1000, hundreds = opcode / 100 % 10, tens = opcode / 10 % 10;
  if ((thousands == 2 || thousands == 3) && hundreds >= 1 && hundreds <= 3 && tens <= 2) {
    ExecSerialPdtCreateCmd(rec, thousands - 2, hundreds, tens, opcode % 10);
    return;
  }
  if (ExecMoves(rec, opcode) || ExecAddFrames(rec, opcode)) return;
  static constexpr int kBoth[] = {0, 1};
  static constexpr int kFront[] = {0};
  static constexpr int kBack[] = {1};
  bool served = false;
  if (opcode >= kBothBase && opcode < kBothBase + 50) {
    served = ExecControl(rec, opcode - kBothBase, kBoth);
  } else if (opcode >= kFrontBase && opcode < kFrontBase + 50) {
    served = ExecControl(rec, opcode - kFrontBase, kFront);
  } else if (opcode >= kBackBase && opcode < kBackBase + 50) {
    served = ExecControl(rec, opcode - kBackBase, kBack);
  }
  if (!served) UnhandledCommandFlag = 1;
}

}  // namespace sf
