// Command module 1:12: the layer quakes' set-ups, stops, copies, carry flags and waits.
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/quakes/shaking.h"

namespace sf {

namespace {

constexpr int kSetupBase = 1000;

int P(int n) { return CommandParams[n].value; }

// The signature of an overload from 0 up; an overload past the list is not one.
const char* Overload(std::initializer_list<const char*> signatures) {
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload >= static_cast<int>(signatures.size())) return nullptr;
  return signatures.begin()[overload];
}

// Reads the overload's parameters into the slots (the ones it leaves out read 0); false for an
// overload the command does not have, whose parameters are stepped over.
bool ReadOverload(SceneRecord& rec, std::initializer_list<const char*> signatures) {
  const char* signature = Overload(signatures);
  if (signature == nullptr) {
    SkipGrpCommandParams(rec);
    return false;
  }
  for (int i = 0; i < 12; ++i) CommandParams[i].value = 0;
  if (signature[0] == '\0') {
    SkipGrpCommandParams(rec);
  } else {
    ReadGrpCommandParams(rec, signature);
  }
  return true;
}

void Wait(int d, int channel) {
  if (d == 3) LayerQuakeWaitChannel(0, channel);
  if (d == 4) LayerQuakeWaitChannel(1, channel);
}

// r 100, 101 and 200..207: one amplitude and period for both axes.
void SetupOneAxis(SceneRecord& rec, int d, int type) {
  if (!ReadOverload(rec, {"$$$$$$$$", "$$$$$$$$$", "$$$$$$$$$$"})) return;
  const int targets[4] = {P(4), P(5), P(6), P(7)};
  LayerQuakeSetWave(P(8), d == 2 ? 1 : 0, P(9), P(2), P(3), type, P(0), P(1), P(0), P(1), targets);
  Wait(d, P(8));
}

// r 102, 103: X and Y given apart.
void SetupTwoAxes(SceneRecord& rec, int d, int type) {
  if (!ReadOverload(rec, {"$$$$$$$$$$", "$$$$$$$$$$$", "$$$$$$$$$$$$"})) return;
  const int targets[4] = {P(6), P(7), P(8), P(9)};
  LayerQuakeSetWave(P(10), d == 2 ? 1 : 0, P(11), P(4), P(5), type, P(0), P(1), P(2), P(3),
                    targets);
  Wait(d, P(10));
}

void SetupPattern(SceneRecord& rec, int d) {
  if (!ReadOverload(rec, {"$$$$$$$", "$$$$$$$$", "$$$$$$$$$"})) return;
  const int targets[4] = {P(3), P(4), P(5), P(6)};
  LayerQuakeSetPattern(P(7), d == 2 ? 1 : 0, P(8), P(0), P(1), P(2), targets);
  Wait(d, P(7));
}

bool ExecSetup(SceneRecord& rec, int opcode) {
  const int d = opcode / kSetupBase;
  const int r = opcode % kSetupBase;
  if (r == 100 || r == 101) {
    SetupOneAxis(rec, d, r - 100);
  } else if (r >= 200 && r <= 207) {
    SetupOneAxis(rec, d, r - 196);
  } else if (r == 102 || r == 103) {
    SetupTwoAxes(rec, d, r - 100);
  } else if (r == 300) {
    SetupPattern(rec, d);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ExecQuakeCommand(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 0:
      if (ReadOverload(rec, {"$", "$$", ""})) LayerQuakeStopSide(P(1), 0, P(0));
      return;
    case 1:
      if (ReadOverload(rec, {"$", ""})) LayerQuakeStopAll(P(0));
      return;
    case 2:
      if (ReadOverload(rec, {"$", ""})) LayerQuakeCopyFrontToBack(P(0));
      return;
    case 4:
      if (ReadOverload(rec, {"$", ""})) LayerQuakeClearCarry(P(0));
      return;
    case 10:
    case 12:
      if (ReadOverload(rec, {"$", ""})) LayerQuakeWaitChannel(opcode == 12 ? 1 : 0, P(0));
      return;
    case 3:
    case 5:
    case 11:
    case 13:
      SkipGrpCommandParams(rec);
      if (opcode == 3) LayerQuakeCopyFrontToBack(-1);
      if (opcode == 5) LayerQuakeClearCarry(-1);
      if (opcode == 11 || opcode == 13) LayerQuakeWaitAll(opcode == 13 ? 1 : 0);
      return;
    default:
      break;
  }
  if (opcode < kSetupBase || !ExecSetup(rec, opcode)) UnhandledCommandFlag = 1;
}

}  // namespace sf
