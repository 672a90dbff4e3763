/*
 * Runs the one full-screen quake and writes its result into the presented shake and zoom. A set-up
 * clears the running quake, fills the record and starts the work; FullQuakeStep then advances both
 * each frame and lays the output over the screen zoom. The record sits in the live state block,
 * while the work and the last clock reading stay in FullQuakeModule, so a load has to rebuild
 * them.
 */
#include "scene_effects/quakes/full_quake.h"

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

FullQuakeModuleRecord FullQuakeModule;

namespace {

constexpr int kFullZoom = 255;

QuakeRecord& Record() { return LiveStateBlock.screenQuakeRecord; }
QuakeWork& Work() { return FullQuakeModule.work; }

void ClearIfRunning() {
  if (Record().state != kQuakeOff) QuakeClear(Record(), Work());
}

void StartIfRunning(int fadeIn) {
  if (Record().state != kQuakeOff) QuakeStartFadeIn(Work(), fadeIn);
}

// The zoom quake's output x (0..255) moves the screen zoom's level that part of the way to full
// zoom, and its centre that part of the way to the quake's centre.
void PresentZoomQuake(int x) {
  PresentedShakeZoomRecord& p = PresentedShakeZoom;
  const QuakeRecord& r = Record();
  // Without a screen zoom there is no centre to blend from, so the quake's own centre and level
  // are taken whole.
  if (p.zoom == 0) {
    p.zoomCentreX = r.centreX;
    p.zoomCentreY = r.centreY;
    p.zoom = x;
    return;
  }
  // Integer blend by x / 255: with x 51, a centre of 320 moves towards 420 by 100 * 51 / 255 = 20,
  // to 340, and a zoom of 100 rises by 155 * 51 / 255 = 31, to 131.
  p.zoomCentreX += (r.centreX - p.zoomCentreX) * x / kFullZoom;
  p.zoomCentreY += (r.centreY - p.zoomCentreY) * x / kFullZoom;
  p.zoom += (p.zoom >= 0 ? kFullZoom - p.zoom : p.zoom + kFullZoom) * x / kFullZoom;
}

}  // namespace

void FullQuakeSetWave(int type, int ampX, int periodX, int ampY, int periodY, int count, int fade) {
  ClearIfRunning();
  // The set-up runs as the argument, so StartIfRunning tests the new state, not the one just
  // cleared. QuakeSetupWave takes both amplitudes before both periods, unlike this function.
  StartIfRunning(QuakeSetupWave(Record(), ampX, ampY, periodX, periodY, count, fade, type));
}

void FullQuakeSetPattern(int pattern, int count, int fade) {
  ClearIfRunning();
  StartIfRunning(QuakeSetupPattern(Record(), pattern, count, fade));
}

void FullQuakeSetZoom(int amp, int period, int count, int fade, int centreX, int centreY) {
  ClearIfRunning();
  StartIfRunning(QuakeSetupZoom(Record(), amp, period, count, fade, centreX, centreY));
}

void FullQuakeStop(int time) { QuakeStop(Record(), Work(), time); }

int FullQuakeIsTimed() { return QuakeIsTimed(Record()) ? 1 : 0; }

void FullQuakeEndTimed() {
  if (QuakeIsTimed(Record())) QuakeClear(Record(), Work());
}

void FullQuakeWait(int key) {
  // An endless quake never finishes by itself, so waiting for it would hang the script.
  if (FullQuakeIsTimed() == 0) return;
  if (key != 0) RequestKeyResetFromInterpreter();
  SetProcState2(key, 0, kProcFullQuakeWait);
}

void FullQuakeStep() {
  // Stepped before the shake check below, so the quake's time runs on even while the shake state
  // owns the presented values.
  QuakeStep(Record(), Work(), QuakeFrameDelta(FullQuakeModule.previousTime), false,
            CallSwitches.shake2 != 0);
  FullQuakeModule.previousTime = AnimClock;
  // The shake state drives the presented values itself while it runs.
  if (CurrentProcState() == kProcGrpShake) return;
  PresentedShakeZoomRecord& p = PresentedShakeZoom;
  const int level = ScreenZoomState.level.current;
  // Rebuilt from the screen zoom each frame, so offsets and blends don't pile up; PresentZoomQuake
  // relies on this base being set first.
  p.shakeX = p.shakeY = 0;
  p.zoom = level;
  // Without zoom the centre means nothing; 0 keeps the redraw decision's comparison still.
  p.zoomCentreX = level != 0 ? ScreenZoomState.centreX.current : 0;
  p.zoomCentreY = level != 0 ? ScreenZoomState.centreY.current : 0;
  switch (Record().state) {
    case kQuakeWave:
    case kQuakeCircle:
    case kQuakePattern:
      p.shakeX = Work().x.output;
      p.shakeY = Work().y.output;
      break;
    case kQuakeZoom:
      PresentZoomQuake(Work().x.output);
      break;
    default:
      break;
  }
}

void ScreenQuakeInit() {
  Record() = {};
  Work() = {};
  FullQuakeModule.previousTime = AnimClock;
}

void ScreenQuakeClear() { QuakeClear(Record(), Work()); }

void QuakeClearExcallCopy() {
  FullQuakeModule.excallRecord = {};
  FullQuakeModule.excallWork = {};
}

void QuakeSaveForExcall() {
  QuakeClearExcallCopy();
  FullQuakeModule.excallRecord = Record();
  // Both halves are copied before the live quake is cleared, as the work is needed to resume at
  // the same point.
  FullQuakeModule.excallWork = Work();
  QuakeClear(Record(), Work());
}

void QuakeRestoreAfterExcall() {
  Record() = FullQuakeModule.excallRecord;
  Work() = FullQuakeModule.excallWork;
  QuakeClearExcallCopy();
  QuakeRestoreCheck(Record(), Work());
}

void FullQuakeRestoreAfterLoad() {
  // The work belongs to the game before the load.
  RepairLoadedQuakeRecord(Record());
  Work() = {};
  QuakeRestoreCheck(Record(), Work());
  // Time is measured from the load on, so the first step doesn't count the time since the earlier
  // game's last frame.
  FullQuakeModule.previousTime = AnimClock;
}

}  // namespace sf
