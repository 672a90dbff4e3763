// Command module 1:13: the full-screen quake's set-ups, stop and waits.
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/quakes/full_quake.h"

namespace sf {

namespace {

constexpr int kSetupBase = 1000;

int P(int n) { return CommandParams[n].value; }

// The thousands digit of a set-up opcode picks the wait: 3 waits, 4 waits with a key press able to
// end it, others go straight on.
void Wait(int d) {
  if (d == 3) FullQuakeWait(0);
  if (d == 4) FullQuakeWait(1);
}

// False for an overload it does not have, whose parameters are stepped over.
bool SetupZoom(SceneRecord& rec) {
  const int overload = CommandHeader.overload;
  if (overload > 1) {
    SkipGrpCommandParams(rec);
    return false;
  }
  // The zoom is centred on the screen unless overload 1 gives a point as its fifth and sixth
  // parameters.
  int centreX = Gameexe.early.screenWidth / 2;
  int centreY = Gameexe.early.screenHeight / 2;
  ReadGrpCommandParams(rec, overload == 0 ? "$$$$" : "$$$$$$");
  if (overload == 1) {
    centreX = P(4);
    centreY = P(5);
  }
  FullQuakeSetZoom(P(0), P(1), P(2), P(3), centreX, centreY);
  return true;
}

// Splits the opcode: 3102 gives d 3 and r 102, a wave of type 2 with separate axes, followed by a
// wait. False means r is unknown and no parameters were read.
bool ExecSetup(SceneRecord& rec, int opcode) {
  const int d = opcode / kSetupBase;
  const int r = opcode % kSetupBase;
  if (r == 100 || r == 101 || (r >= 200 && r <= 207)) {
    ReadGrpCommandParams(rec, "$$$$");
    // r 100 and 101 become types 0 and 1, r 200 to 207 types 4 to 11; one amplitude and period
    // serve both axes.
    FullQuakeSetWave(r < 200 ? r - 100 : r - 196, P(0), P(1), P(0), P(1), P(2), P(3));
  } else if (r == 102 || r == 103) {
    ReadGrpCommandParams(rec, "$$$$$$");
    FullQuakeSetWave(r - 100, P(0), P(1), P(2), P(3), P(4), P(5));
  } else if (r == 300) {
    ReadGrpCommandParams(rec, "$$$");
    FullQuakeSetPattern(P(0), P(1), P(2));
  } else if (r == 400) {
    // Still counts as handled, but with no quake set up the wait is skipped.
    if (!SetupZoom(rec)) return true;
  } else {
    return false;
  }
  // Must follow the set-up, since FullQuakeWait looks at the quake now running.
  Wait(d);
  return true;
}

}  // namespace

void ExecFullQuakeCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 0:
      if (CommandHeader.overload == 0) {
        ReadGrpCommandParams(rec, "$");
        FullQuakeStop(P(0));
        return;
      }
      SkipGrpCommandParams(rec);
      if (CommandHeader.overload == 1) FullQuakeStop(0);
      return;
    case 10:
    case 12:
      SkipGrpCommandParams(rec);
      FullQuakeWait(opcode == 12 ? 1 : 0);
      return;
    default:
      break;
  }
  if (opcode < kSetupBase || !ExecSetup(rec, opcode)) UnhandledCommandFlag = 1;
}

}  // namespace sf
