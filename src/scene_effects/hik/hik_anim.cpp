// The hik animation: steps numbered over each layer's patterns, the layers moved toward the
// target step frame by frame, cells timed by fixed or random display times, random groups,
// play-once and chained patterns, and the images of what can no longer be shown released.
#include <algorithm>
#include <cstdint>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/maths.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "interpreter/waits/waits.h"
#include "scene_effects/hik/hik.h"

namespace sf {

namespace {

// Plays the layers of a hik over time: each frame it decides which pattern and cell every layer
// shows, and leaves positions and drawing to the layout. HikPrepareSteps must run first, since the
// moves rely on the step numbers and last steps it fills in; HikStart then places the layers, and
// HikAnimStep advances them through StepLayer. Changes of step go through MoveToStep, which resets
// the layer's timing state and selects a pattern, while TimeCells spends the elapsed time on
// cells. A raised redrawCount is how a change made here reaches HikInvalidate.
constexpr int kRandomDraw = 2;

bool ValidPattern(const HikLayer& layer) {
  return layer.pattern >= 0 && layer.pattern < layer.patternCount;
}

// Does no range check, so callers test ValidPattern or ValidCell first; pattern is -1 when no
// pattern was found for the step.
HikPattern& CurrentPattern(const HikLayer& layer) { return HikPatternsOf(&layer)[layer.pattern]; }

// Also false for a pattern without cells, because cell 0 is then already out of range.
bool ValidCell(const HikLayer& layer) {
  return ValidPattern(layer) && layer.cell >= 0 && layer.cell < CurrentPattern(layer).cellCount;
}

bool IsGroupMember(const HikPattern& p) { return p.kind == 1 && p.subKind == 1; }
// Kind 1 patterns of another known sub-kind, and kind 2, close a random group.
bool EndsGroup(const HikPattern& p) {
  return p.kind == 2 || (p.kind == 1 && (p.subKind == 0 || p.subKind == 2 || p.subKind == 3));
}
// Patterns of an unknown kind or sub-kind are given no step.
bool TakesStep(const HikPattern& p) {
  return p.kind == 0 || p.kind == 2 || (p.kind == 1 && p.subKind >= 0 && p.subKind <= 3);
}
// These patterns play to their last cell and then set hold, which is what HikIsAnimWaiting looks
// for.
bool WaitsToEnd(const HikPattern& p) { return p.kind == 1 && (p.subKind == 2 || p.subKind == 3); }
bool ChainFollows(const HikPattern& p) { return p.subKind == 3 && p.chainFollows != 0; }

// Weights from the file; a negative one counts as 0.
std::int64_t Weight(std::int32_t w) { return std::max<std::int64_t>(w, 0); }

// The members from j on share j as their group start and their count as the group size.
void HikFindRandomGroup(HikLayer* layer, int j) {
  HikPattern* patterns = HikPatternsOf(layer);
  int members = 0;
  // The first pass only counts, because each member must carry the size of the whole group, the
  // later members included.
  for (int k = j; k < layer->patternCount && patterns[k].kind != 0; ++k) {
    if (IsGroupMember(patterns[k])) {
      ++members;
    } else if (EndsGroup(patterns[k])) {
      break;
    }
  }
  if (members == 0) return;
  for (int k = j; k < layer->patternCount; ++k) {
    if (patterns[k].kind == 0 || EndsGroup(patterns[k])) break;
    if (!IsGroupMember(patterns[k])) continue;
    patterns[k].groupStart = j;
    patterns[k].groupSize = members;
  }
}

// Patterns sharing a step number are alternatives or links of one step. A still, two random
// members and a loop get 0, 1, 1, 2; two chained patterns followed by a play-once get 0, 0, 0, and
// the pattern after them gets 1.
void NumberLayerSteps(HikLayer* layer) {
  HikPattern* patterns = HikPatternsOf(layer);
  const int n = layer->patternCount;
  int count = 0;
  bool newGroup = true;
  for (int j = 0; j < n; ++j) {
    HikPattern& p = patterns[j];
    const HikPattern* next = j + 1 < n ? &patterns[j + 1] : nullptr;
    if (IsGroupMember(p)) {
      // Only the first member of a run looks for the group; doing it again at a later member would
      // move the group start past the earlier ones.
      if (newGroup) HikFindRandomGroup(layer, j);
      p.step = count;
      newGroup = true;
      if (next != nullptr && next->kind == 1 && next->subKind == 1) {
        newGroup = false;  // the group goes on at the same step
      } else {
        ++count;
      }
    } else if (p.kind == 1 && p.subKind == 3) {
      p.step = count;
      // The count is not raised while something follows, so the next pattern lands on the same
      // step and plays as the chain's continuation.
      p.chainFollows = next != nullptr ? 1 : 0;
      newGroup = true;
      if (next == nullptr) ++count;
    } else if (TakesStep(p)) {
      p.step = count;
      newGroup = true;
      ++count;
    }
  }
  layer->lastStep = n > 0 ? patterns[n - 1].step : 0;
  int value = 0;
  layer->lastStepFirst = 0;
  // Keeps the index of the latest change of step, which ends as the first pattern of the last
  // step: steps 0, 1, 1, 2, 2 give 3. When all steps are 0 it stays 0.
  for (int j = 0; j < n; ++j) {
    if (patterns[j].step == value) continue;
    value = patterns[j].step;
    layer->lastStepFirst = j;
  }
}

// Weighted draw over the group. Weights 10, 30, 60 sum to 100, so r of 0 to 9 picks the first
// member, 10 to 39 the second and 40 to 99 the third. The member now playing can be drawn again.
int HikPickRandomPattern(const HikLayer& layer, int p) {
  const HikPattern* patterns = HikPatternsOf(&layer);
  const int start = patterns[p].groupStart;
  const int size = std::min(patterns[p].groupSize, layer.patternCount - start);
  if (size <= 0) return start;
  std::int64_t sum = 0;
  for (int i = 0; i < size; ++i) sum += Weight(patterns[start + i].weight);
  // With no positive weight the modulo would divide by zero; r stays 0, no total exceeds it, and
  // the group's first member is returned.
  const std::int64_t r = sum > 0 ? GetRandom(kRandomDraw) % sum : 0;
  std::int64_t total = 0;
  for (int i = 0; i < size; ++i) {
    total += Weight(patterns[start + i].weight);
    if (total > r) return start + i;
  }
  return start;
}

void HikSelectPattern(HikLayer* layer) {
  if (layer->patternCount <= 0) {
    layer->pattern = -1;
    return;
  }
  const HikPattern* patterns = HikPatternsOf(layer);
  if (ValidPattern(*layer) && patterns[layer->pattern].step <= layer->step) return;
  int index = -1;
  if (layer->step > layer->lastStep) {
    index = layer->lastStepFirst;
    // DrawnCell returns null for a layer with this mark, so it is not drawn.
    layer->pastEnd = 1;
  } else {
    // When no pattern has the step, index stays -1 and the layer is left without a pattern;
    // StepLayer then tries again through MoveOnFromInvalid.
    for (int j = 0; j < layer->patternCount && index < 0; ++j) {
      if (TakesStep(patterns[j]) && patterns[j].step == layer->step) index = j;
    }
  }
  // The search finds the first member of a random group, so the weighted draw has to follow it.
  if (index >= 0 && IsGroupMember(patterns[index])) index = HikPickRandomPattern(*layer, index);
  layer->pattern = index;
  layer->timeInCell = 0;
  layer->cell = 0;
}

// Follows a chain inside one step: the step and hold stay as they are, unlike in MoveToStep. On
// the last pattern it does nothing.
void HikNextPattern(HikLayer* layer) {
  if (layer->pattern + 1 >= layer->patternCount) return;
  ++layer->pattern;
  layer->cell = 0;
  if (CurrentPattern(*layer).subKind == 1) {
    layer->pattern = HikPickRandomPattern(*layer, layer->pattern);
  }
  ++layer->redrawCount;
}

// Restarts the layer even when the step is the one it already has. Callers cap the step at
// lastStep.
void MoveToStep(HikLayer* layer, int step) {
  ++layer->redrawCount;
  layer->pastEnd = 0;
  layer->started = 1;
  layer->resetTime = 1;
  layer->hold = 0;
  layer->waitCached = 0;
  layer->step = step;
  // HikSelectPattern keeps a valid pattern whose step is not above the layer's, so without this a
  // move forward would go on showing the old one.
  layer->pattern = -1;
  HikSelectPattern(layer);
}

// Moves on by one step unless the layer is at its last; true when it moved.
bool MoveToNextStep(HikLayer* layer) {
  const int next = std::min(layer->step + 1, layer->lastStep);
  if (next == layer->step) return false;
  MoveToStep(layer, next);
  return true;
}

// The step an invalid pattern or cell moves to: the next below the target, else the same one.
void MoveOnFromInvalid(HikLayer* layer, int target) {
  MoveToStep(layer,
             std::min(layer->step < target ? layer->step + 1 : layer->step, layer->lastStep));
}

// Gives the display time of a cell. A random time is drawn once and kept in cachedWait until
// TimeCells passes the cell; a new draw each frame would keep shifting the end.
std::uint32_t HikCellWait(const HikCell& cell, HikLayer* layer) {
  if (cell.randomTime[0] == 0) {
    layer->waitCached = 0;
    // The time is compared unsigned, so -1 becomes 4294967295 ms, about 49 days, and in practice
    // the cell stays.
    return static_cast<std::uint32_t>(cell.time);
  }
  if (layer->waitCached != 0) return static_cast<std::uint32_t>(layer->cachedWait);
  const std::int32_t* ranges = &cell.randomTime[1];
  std::int64_t sum = 0;
  for (int i = 0; i < kHikRandomTimeRanges; ++i) sum += Weight(ranges[i * 3 + 2]);
  const std::int64_t r = sum > 0 ? GetRandom(kRandomDraw) % sum : 0;
  int range = 0;
  std::int64_t total = 0;
  for (int i = 0; i < kHikRandomTimeRanges; ++i) {
    total += Weight(ranges[i * 3 + 2]);
    if (total > r) {
      range = i;
      break;
    }
  }
  const auto a = static_cast<std::uint32_t>(ranges[range * 3]);
  const auto b = static_cast<std::uint32_t>(ranges[range * 3 + 1]);
  const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
  // 64 bits: the bounds 0 and 0xFFFFFFFF span 2^32 values.
  const std::uint64_t span = std::uint64_t{hi} - lo + 1;
  // Both bounds are included and may come in either order: 500 and 200 give a span of 301 and a
  // wait of 200 to 500 ms.
  const auto wait = static_cast<std::uint32_t>(lo + GetRandom(kRandomDraw) % span);
  layer->cachedWait = static_cast<std::int32_t>(wait);
  layer->waitCached = 1;
  return wait;
}

// After the last cell: 1 when the layer goes on with a pattern from cell 0.
int HikPatternEnd(const HikData* data, HikLayer* layer) {
  const HikPattern& p = CurrentPattern(*layer);
  if (layer->step < data->targetStep && !ChainFollows(p)) {
    // Returning 0 ends the layer's timing for this frame, so the new step starts at time 0 and the
    // leftover time is dropped.
    if (MoveToNextStep(layer)) return 0;
    // At the last step with the target beyond it: a waiting pattern holds as at the target, so
    // that a wait for it ends.
    if (p.subKind == 2 || p.subKind == 3) {
      layer->hold = 1;
      return 0;
    }
    // At the last step, loops and random groups fall through to the switch and keep playing
    // although the target lies further on.
    if (p.subKind != 0 && p.subKind != 1) return 0;
  }
  switch (p.subKind) {
    case 0:
      layer->cell = 0;
      ++layer->redrawCount;
      return 1;
    case 1:
      layer->cell = 0;
      layer->pattern = HikPickRandomPattern(*layer, layer->pattern);
      ++layer->redrawCount;
      return 1;
    case 2:
      layer->hold = 1;
      return 0;
    case 3:
      if (p.chainFollows != 0) {
        HikNextPattern(layer);
        return 1;
      }
      layer->hold = 1;
      return 0;
    default:
      return 0;
  }
}

// The cells a layer's patterns hold: the most one frame passes through, so that cells of no
// display time cannot hold the frame.
int CellsOfLayer(const HikLayer& layer) {
  // Patterns of 3 and 2 cells allow 5 passes in a frame; a layer without cells still gets 1.
  int cells = 0;
  for (int p = 0; p < layer.patternCount; ++p) cells += HikPatternsOf(&layer)[p].cellCount;
  return std::max(cells, 1);
}

// Skipping completes a play-once or a chain at once.
void CompleteWaitingPattern(HikLayer* layer, const HikData* data, int patternIndex) {
  // Below the target the layer first moves on one step, and it is the pattern found there that
  // gets completed.
  const bool moved = layer->step < data->targetStep && MoveToNextStep(layer);
  if (!moved) layer->pattern = patternIndex;
  if (!ValidPattern(*layer)) return;
  // A random pick inside the chain may lead back to its start: one pass over the patterns at most.
  for (int passed = 0;
       passed < layer->patternCount && ValidPattern(*layer) && ChainFollows(CurrentPattern(*layer));
       ++passed) {
    HikNextPattern(layer);
  }
  // For a pattern without cells this is -1, which ValidCell rejects in TimeCells.
  const int last = CurrentPattern(*layer).cellCount - 1;
  if (layer->cell != last) {
    layer->cell = last;
    ++layer->redrawCount;
  }
  // Set after the moves, because MoveToStep clears it.
  layer->hold = 1;
}

// With catchUp and three cells of 100 ms, timeInCell 80 plus t 150 gives 230: two cells pass and
// the third starts with 30 ms used. Without catchUp only one cell passes and the rest of the time
// is dropped.
void TimeCells(const HikData* data, HikLayer* layer, std::uint32_t t) {
  std::uint32_t acc = static_cast<std::uint32_t>(layer->timeInCell) + t;
  const int most = CellsOfLayer(*layer);
  for (int passed = 0; passed < most; ++passed) {
    if (!ValidCell(*layer)) break;
    const HikPattern& p = CurrentPattern(*layer);
    const std::uint32_t w = HikCellWait(HikCellsOf(&p)[layer->cell], layer);
    if (acc < w) {
      layer->timeInCell = static_cast<std::int32_t>(acc);
      return;
    }
    // The wait belonged to the cell just passed; the next cell must draw its own.
    layer->waitCached = 0;
    if (layer->cell < p.cellCount - 1) {
      ++layer->cell;
      ++layer->redrawCount;
    } else if (HikPatternEnd(data, layer) == 0) {
      break;
    }
    if (data->catchUp == 0) break;
    acc -= w;
  }
  layer->timeInCell = 0;
}

void StepLayer(const HikData* data, HikLayer* layer, bool skipping) {
  const int target = data->targetStep;
  // Going back or restarting jumps straight to the target, while going forward takes one step at a
  // time, so each step's pattern gets its turn.
  if (layer->step > target || data->restart != 0) {
    MoveToStep(layer, std::min(target, layer->lastStep));
    return;
  }
  if (!ValidPattern(*layer)) {
    MoveOnFromInvalid(layer, target);
    return;
  }
  if (layer->resetTime != 0) {
    layer->timeInCell = 0;
    layer->resetTime = 0;
  }
  const int patternIndex = layer->pattern;
  const HikPattern& p = CurrentPattern(*layer);
  // A still pattern has no display time to wait for, so below the target it gives way at once, one
  // step per frame. It shows only cell 0.
  if (p.kind == 0) {
    if (layer->step < target) {
      MoveToNextStep(layer);
    } else if (layer->cell != 0) {
      layer->cell = 0;
      ++layer->redrawCount;
    }
    return;
  }
  // The cell is left alone here, since PickCellByOffset chooses it during the layout.
  if (p.kind == 2) {
    if (layer->step < target) MoveToNextStep(layer);
    return;
  }
  if (p.kind != 1) return;
  if (!ValidCell(*layer)) {
    MoveOnFromInvalid(layer, target);
    return;
  }
  std::uint32_t t = static_cast<std::uint32_t>(data->elapsed);
  if (skipping) {
    t = 0;
    if (p.subKind == 2 || p.subKind == 3) {
      CompleteWaitingPattern(layer, data, patternIndex);
    } else if (layer->step < target) {
      // A loop or random group need not reach its last cell while skipping.
      MoveToNextStep(layer);
    }
  }
  TimeCells(data, layer, t);
}

}  // namespace

int HikIsSkipping(const HikData* data) {
  const bool hurried = Gameexe.program.animeHispeedMode == 0 && SkipActive != 0;
  const bool envOff = data->envEffect != 0 && SystemSave.shownSwitches[kShownWeather] == 0;
  return hurried || envOff ? 1 : 0;
}

void HikPrepareSteps(HikData* data) {
  data->maxLastStep = 0;
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer* layer = &HikLayersOf(data)[l];
    NumberLayerSteps(layer);
    // Layers may have different numbers of steps; this keeps the highest last step among them.
    data->maxLastStep = std::max(data->maxLastStep, layer->lastStep);
  }
  data->elapsed = 0;
  data->clock = AnimClock;
}

void HikStart(HikData* data, int targetStep) {
  // A damaged save's negative target would find no pattern of its step.
  data->targetStep = std::max(targetStep, 0);
  // Makes HikInvalidate treat every layer as changed until HikEndFrameRects clears it.
  data->redrawAll = 1;
  data->restart = 0;
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer* layer = &HikLayersOf(data)[l];
    HikRandomPhase(layer);
    // A layer with fewer steps starts at its own last one: target 5 with lastStep 2 starts at 2.
    MoveToStep(layer, std::min(data->targetStep, layer->lastStep));
  }
}

void HikAnimStep(HikData* data, int now) {
  // The layout reads the same elapsed time for scrolling and path motion, so this step belongs
  // before HikLayoutLayers in a frame.
  data->elapsed = now - data->clock;
  const bool skipping = HikIsSkipping(data) != 0;
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer* layer = &HikLayersOf(data)[l];
    if (layer->patternCount > 0) StepLayer(data, layer, skipping);
  }
  // Cleared only after the loop, so that every layer sees the restart.
  data->restart = 0;
  data->clock = now;
}

void HikRestampClock(HikData* data, int clock) { data->clock = clock; }

void HikReleasePassedCells(HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer& layer = HikLayersOf(data)[l];
    if (!ValidPattern(layer)) continue;
    const int current = layer.pattern;
    const HikPattern& cur = CurrentPattern(layer);
    for (int j = 0; j < layer.patternCount; ++j) {
      HikPattern& p = HikPatternsOf(&layer)[j];
      // Patterns of later steps are still to come and keep their images.
      if (p.step > layer.step) continue;
      if (p.step < layer.step && p.step != layer.lastStep) {
        HikReleasePatternCells(&p);
      } else if (j < current) {
        // Within the current step, earlier patterns are done with, except random members from the
        // current group start on, which HikPickRandomPattern may choose again.
        if (p.kind == 0 || p.kind == 2 ||
            (p.kind == 1 && !(p.subKind == 1 && j >= cur.groupStart))) {
          HikReleasePatternCells(&p);
        }
      } else if (j == current && WaitsToEnd(p)) {
        // A play-once or chained pattern runs forward through its cells, so those before the
        // current one can go; a loop returns to cell 0 and keeps them all.
        for (int c = 0; c < layer.cell && c < p.cellCount; ++c) {
          HikCell& cell = HikCellsOf(&p)[c];
          if (cell.image >= 0) G00FsRelease(cell.image);
          // Forgetting the slot keeps a later release from dropping the same reference twice, and
          // DrawnCell skips a cell with a negative image.
          cell.image = -1;
        }
      }
    }
  }
  if (DebugModeFlag != 0) HikCountImages(data);
}

int HikIsAnimWaiting(const HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) {
    const HikLayer& layer = HikLayersOf(data)[l];
    // One layer without its hold is enough; loops, random groups and still patterns do not count.
    if (layer.hold == 0 && ValidPattern(layer) && WaitsToEnd(CurrentPattern(layer))) return 1;
  }
  return 0;
}

void HikCopyAnimState(const HikData* src, HikData* dst) {
  // Layers are matched by index, so differing counts leave dst untouched.
  if (src->layerCount == 0 || src->layerCount != dst->layerCount) return;
  dst->maxLastStep = src->maxLastStep;
  dst->clock = src->clock;
  dst->elapsed = src->elapsed;
  dst->targetStep = src->targetStep;
  dst->restart = src->restart;
  dst->redrawAll = src->redrawAll;
  for (int l = 0; l < src->layerCount; ++l) {
    const HikLayer& from = HikLayersOf(src)[l];
    HikLayer& to = HikLayersOf(dst)[l];
    if (from.patternCount <= 0 || to.patternCount <= 0) continue;
    to.step = from.step;
    // An index beyond dst's patterns becomes -1, and the next StepLayer then selects a pattern for
    // the step again.
    to.pattern = from.pattern < to.patternCount ? from.pattern : -1;
    to.cell = from.cell;
    to.timeInCell = from.timeInCell;
    to.pastEnd = from.pastEnd;
    to.started = from.started;
    to.resetTime = from.resetTime;
    to.hold = from.hold;
    to.waitCached = from.waitCached;
    to.cachedWait = from.cachedWait;
    // Copying the phases lets scrolling and path motion carry on from the same place; the layout
    // works the offsets out from them.
    to.scrollPhaseX = from.scrollPhaseX;
    to.scrollPhaseY = from.scrollPhaseY;
    to.pathPhase = from.pathPhase;
    to.redrawCount = from.redrawCount;
    // Copied together with redrawCount, so the copy alone does not make the layer look changed to
    // HikInvalidate.
    to.prevRedrawCount = from.prevRedrawCount;
  }
}

}  // namespace sf
