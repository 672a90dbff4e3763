/*
 * Runs the object animation commands; both entry points pass through RunAnmCommand, which reads
 * the running command's parameters into the shared CommandParams slots and acts on them. Opcodes 0
 * to 6 and 100 to 106 go to RunControl, 1000 sets a pattern, and StartSeries sorts the rest into
 * three kinds of start. The parameters have to be read before a slot is used, and the same read
 * moves the scene past the list. An opcode in no series raises UnhandledCommandFlag with its list
 * unread.
 */
#include "object_commands/obj_anm_cmd.h"

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/vars/int_var_banks.h"
#include "object_commands/obj_cmd_params.h"
#include "objects/children/obj_child_params.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_params.h"

namespace sf {

namespace {

// Pattern animations without a frame time of their own: 80 ms per frame, 60 for the eye blink.
constexpr int kAnmFrameTime = 80;
constexpr int kBlinkFrameTime = 60;
constexpr int kPartNone = -1;

// The mode of a start opcode's last digit (0: none), and whether it waits for the one shot.
constexpr int kModeByDigit[10] = {0, 5, 7, 4, 6, 8, 4, 8, 9, 10};
// Digits 6 and 7 start the same modes as 3 and 5 (4 and 8); the wait is what sets them apart.
bool WaitsByDigit(int digit) { return digit == 6 || digit == 7; }

int Param(int slot) { return CommandParams[slot].value; }

// The addressed object (or parent and child); the child is -1 for the all forms.
struct AnmTarget {
  bool child;
  int object;
  int childNo;
  int side;
};

void Stop(const AnmTarget& t, bool all) {
  if (!t.child) {
    all ? ObjStopAnimeAll(t.side) : ObjStopAnime(t.object, t.side);
  } else {
    all ? ObjChildStopAnimeAll(t.object, t.side) : ObjChildStopAnime(t.object, t.side, t.childNo);
  }
}

// A wait on all is recorded with -1 in place of the object number, or of the child number under a
// parent.
void Wait(const AnmTarget& t, bool all) {
  if (t.child) {
    SetObjChildAnmWait(t.object, t.side, all ? -1 : t.childNo);
  } else {
    SetProcState2(all ? -1 : t.object, t.side, kProcObjAnmWait);
  }
}

// Opcodes 0 to 6 on one object (child), 100 to 106 on all of a side (of a parent).
void RunControl(const AnmTarget& t, int what, bool all) {
  switch (what) {
    case 0:
      Stop(t, all);
      return;
    case 1:
      if (t.child) {
        all ? ObjChildEndAnimeAll(t.object, t.side) : ObjChildEndAnime(t.object, t.side, t.childNo);
      } else {
        all ? ObjEndAnimeAll(t.side) : ObjEndAnime(t.object, t.side);
      }
      return;
    case 2:
      if (t.child) {
        all ? ObjChildRewindAnimeAll(t.object, t.side)
            : ObjChildRewindAnime(t.object, t.side, t.childNo);
      } else {
        all ? ObjRewindAnimeAll(t.side) : ObjRewindAnime(t.object, t.side);
      }
      return;
    case 3:
      if (t.child) {
        SetStoreRegister(all ? ObjChildCheckAnimeAll(t.object, t.side)
                             : ObjChildCheckAnime(t.object, t.side, t.childNo));
      } else {
        SetStoreRegister(all ? ObjCheckAnimeAll(t.side) : ObjCheckAnime(t.object, t.side));
      }
      return;
    case 4:
      Wait(t, all);
      return;
    case 5:
      if (t.child) {
        all ? ObjChildSaveGanAnimeAll(t.object, t.side)
            : ObjChildSaveGanAnime(t.object, t.side, t.childNo);
      } else {
        all ? ObjSaveGanAnimeAll(t.side) : ObjSaveGanAnime(t.object, t.side);
      }
      return;
    // Opcodes 6 and 106 arrive here, since the caller passes the remainder by 100.
    default:
      if (t.child) {
        all ? ObjChildRestoreGanAnimeAll(t.object, t.side)
            : ObjChildRestoreGanAnime(t.object, t.side, t.childNo);
      } else {
        all ? ObjRestoreGanAnimeAll(t.side) : ObjRestoreGanAnime(t.object, t.side);
      }
      return;
  }
}

// A child's start takes no anm, so the number of series 1 reaches a child as ganSet alone.
void Start(const AnmTarget& t, int mode, int anm, int wait, int ganSet, int ganFirst, int queue,
           int part, int restoreSaved) {
  if (t.child) {
    ObjChildStartAnime(t.object, t.side, t.childNo, mode, wait, ganSet, ganFirst, queue, part,
                       restoreSaved);
  } else {
    ObjStartAnime(t.object, t.side, mode, anm, wait, ganSet, ganFirst, queue, part, restoreSaved);
  }
}

// The series of an opcode: 1 (number), 2 (frame time), 3 (GAN, with 3050 and 3051 and the queued
// 3100 forms), 0 none.
int StartSeries(int opcode, bool child) {
  const int digit = opcode % 10;
  int series = 0;
  if (opcode >= 1001 && opcode <= 1009) series = 1;
  if (opcode >= 2001 && opcode <= 2009) series = 2;
  // Digits 2 and 4 have no GAN form: 3002, 3004, 3102 and 3104 stay at series 0 and end as
  // unhandled.
  if (((opcode >= 3001 && opcode <= 3009) || (opcode >= 3101 && opcode <= 3109)) && digit != 2 &&
      digit != 4) {
    series = 3;
  }
  // These two lie outside the ranges above, and their last digits, 0 and 1, say nothing about the
  // mode.
  if (opcode == 3050 || opcode == 3051) return 3;
  // Children have no eye blink or mouth flap.
  if (child && (digit == 8 || digit == 9)) return 0;
  return series;
}

void RunAnmCommand(SceneRecord& rec, int side, bool child) {
  const int opcode = CommandHeader.opcode;
  // The slot of the first parameter after the object, or after the parent and child.
  const int lead = child ? 2 : 1;
  AnmTarget t{child, 0, -1, side};
  if (opcode <= 6 || (opcode >= 100 && opcode <= 106)) {
    const bool all = opcode >= 100;
    // The all forms drop the last number: 3 on a child reads parent and child, 103 reads the
    // parent alone and leaves childNo at -1. For objects 103 reads nothing, and the object number
    // is not used.
    ReadObjCmdParams(rec, all ? (child ? "$" : "") : (child ? "$$" : "$"));
    if (child || !all) t.object = Param(0);
    if (child && !all) t.childNo = Param(1);
    RunControl(t, opcode % 100, all);
    return;
  }
  if (opcode == 1000) {
    ReadObjCmdParams(rec, child ? "$$$" : "$$");
    t.object = Param(0);
    if (child) {
      ObjChildSetPatNo(t.object, side, Param(1), Param(2));
      ObjChildSetDisp(t.object, side, Param(1), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    } else {
      ObjSetPatNo(t.object, side, Param(1));
      ObjSetDisp(t.object, side, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    return;
  }
  const int series = StartSeries(opcode, child);
  if (series == 0) {
    UnhandledCommandFlag = 1;
    return;
  }
  // 3050 counts as digit 3 and 3051 as digit 6: both play in mode 4, and 3051 then waits.
  const int digit = opcode == 3050 || opcode == 3051 ? (opcode == 3050 ? 3 : 6) : opcode % 10;
  const int mode = kModeByDigit[digit];
  const int frameTime = digit == 8 ? kBlinkFrameTime : kAnmFrameTime;
  if (series == 3) {
    const int overload = CommandHeader.overload;
    // The form tables end at overload 2. A higher one is stepped over and starts nothing, so it
    // must not reach the wait at the end either.
    if (overload > 2) {
      SkipObjCmdParams(rec);
      return;
    }
    static constexpr const char* kObjForms[] = {"$$", "$$$", "$$$$"};
    static constexpr const char* kChildForms[] = {"$$$", "$$$$", "$$$$$"};
    ReadObjCmdParams(rec, (child ? kChildForms : kObjForms)[overload]);
    t.object = Param(0);
    if (child) t.childNo = Param(1);
    const int ganSet = Param(lead);
    const int first = overload >= 1 ? Param(lead + 1) : 0;
    const int part = overload == 2 ? Param(lead + 2) : kPartNone;
    // 3103 differs from 3003 just by this flag.
    const int queue = opcode >= 3100 ? 1 : 0;
    const int restoreSaved = opcode == 3050 || opcode == 3051 ? 1 : 0;
    Start(t, mode, -1, frameTime, ganSet, first, queue, part, restoreSaved);
  } else {
    ReadObjCmdParams(rec, child ? "$$$" : "$$");
    t.object = Param(0);
    if (child) t.childNo = Param(1);
    const int number = Param(lead);
    if (series == 1) {
      Start(t, mode, number, frameTime, number, 0, 0, 0, 0);
    } else {
      // A frame time of its own; a GAN starts at set 0 and ANM objects are not started.
      Start(t, mode, -1, number, 0, 0, 0, 0, 0);
    }
  }
  // The wait names the one object or child that was just started, so it follows the start in all
  // three series.
  if (WaitsByDigit(digit)) Wait(t, false);
}

}  // namespace

void ExecObjAnmCmd(InterpContext&, SceneRecord& rec, int side) { RunAnmCommand(rec, side, false); }

void ExecObjChildAnmCmd(InterpContext&, SceneRecord& rec, int side) {
  RunAnmCommand(rec, side, true);
}

}  // namespace sf
