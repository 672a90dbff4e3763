/*
 * Runs the two background slots, 0 shown and 1 coming next, and the buffers that preload hiks.
 * What a save must keep (names, places, scrolls) lives in LiveStateBlock; images and parsed hiks
 * live in work records here and are reloaded by name after a load. HaikeiShow fills slot 1 and
 * starts a wipe, and HaikeiCommitNext later moves slot 1 into slot 0. In a frame, HaikeiUpdate
 * places the picture, HaikeiInvalidateChanged compares it with the previous frame, HaikeiDraw
 * paints and HaikeiCommitFrame remembers it. Images are reference counted, so each copied record
 * needs its own references.
 */
#include "scene_effects/backgrounds/backgrounds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/maths.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/file_set.h"
#include "graphics/fill_rect.h"
#include "graphics/g00_fs.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "objects/bust_shots.h"
#include "objects/obj_wipe.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/screen_commands.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {

// The image half of each slot; the same index in LiveStateBlock.haikeiSlotSettings holds the saved
// half. The two must be cleared, moved and restored together.
HaikeiSlotWork HaikeiWork[kHaikeiSlotCount];
// Counted in debug mode by HaikeiBufClear. A load goes through that function too, so it raises the
// count as well.
std::int32_t HaikeiBufChanges[kHaikeiBufCount] = {};
// The background last asked for, not the one fully on screen: HaikeiShow sets it as the wipe
// starts, before HaikeiCommitNext. An empty name goes with tone -1. The comparison in HaikeiShow
// turns it to upper case in place.
char HaikeiShownName[kHaikeiNameSize] = {};
std::int32_t HaikeiShownTone = -1;

namespace {

// The range HaikeiShow clamps effect.last to before using it as a level: 20 becomes 11 and -5
// becomes -1.
constexpr int kLevelMin = -1;
constexpr int kLevelMax = 11;
// The quake target of the background layer.
constexpr int kQuakeTargetBackground = 2;

// A place a scene or a save gives: kept as far out as a background may reach, so that the
// placement's sums with the background's size stay in int.
int BoundPlace(std::int64_t value) {
  // Clamped while still 64 bits wide; casting first could wrap a far value to the opposite side.
  return static_cast<int>(std::clamp<std::int64_t>(value, -kHikMaxExtent, kHikMaxExtent));
}

// The slots as an EX call set them aside.
struct HaikeiExcallCopy {
  // While false, a restore leaves the slot cleared and a release has nothing to give back.
  bool held = false;
  HaikeiSlotSettings settings;
  HaikeiSlotWork work;
};
// One copy per slot and no stack: a second save drops the first together with its image
// references.
HaikeiExcallCopy ExcallCopies[kHaikeiSlotCount];

// The preload buffers' parsed hiks (not saved), and what an EX call sets aside of them.
HikData BufData[kHaikeiBufCount];
// While held, the copy owns its own layers and its own cell references, apart from the live
// buffer's.
struct HaikeiBufExcallCopy {
  bool held = false;
  HaikeiBufRecord record;
  HikData data;
};
HaikeiBufExcallCopy BufCopies[kHaikeiBufCount];

bool ValidBuf(int buf) { return buf >= 0 && buf < kHaikeiBufCount; }
// Does no range check. Callers test ValidBuf first or loop below kHaikeiBufCount.
HaikeiBufRecord& BufRecord(int buf) { return LiveStateBlock.haikeiBufs[buf]; }

// Cells are given back while the record still has its layers, and the record is cleared last, so
// it can be filled again.
void ReleaseHik(HikData* hik) {
  HikReleaseAllCells(hik);
  HikFreeLayers(hik);
  HikClearRecord(hik);
}

// Reads and parses the hik of the name (the extension becomes "hik") from the HIK folder or
// pack; false when there is none or it cannot be read. The caller tests the record's state.
bool ReadHikFile(const char* name, HikData* hik) {
  // Works on a copy, since the extension is replaced and the caller's name must stay as it is.
  char hikName[kPathSize];
  StrCopy(hikName, name, kPathSize);
  SetPathExt(hikName, "hik");
  const int kindSlot = FoldNameKindSlot[kFoldNameHik];
  const int packSlot = KindPackSlot[kFoldNameHik];
  if (FileOrPackEntryExists(hikName, kBaseSlotData, kindSlot, packSlot) == 0) return false;
  MemBlock file;
  const int bytes = LoadFileOrPackEntry(hikName, file, kindSlot, packSlot);
  if (bytes > 0) {
    // Set before parsing, which receives the record. A true result means bytes were read, not that
    // the hik is usable, so callers also reject state 0.
    hik->state = 1;
    HikParse(file.As<const std::uint8_t>(), bytes, hik, hikName);
  }
  // Reached with or without bytes, so the block is freed on a failed read too.
  MemFree(file);
  return bytes > 0;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kHaikeiSlotCount; }
// A reference straight into the block that gets saved, without a range check; writes through it
// change the saved state at once.
HaikeiSlotSettings& SettingsOf(int slot) { return LiveStateBlock.haikeiSlotSettings[slot]; }
int ScreenW() { return Gameexe.early.screenWidth; }
int ScreenH() { return Gameexe.early.screenHeight; }

void CopyName(char (&to)[kHaikeiNameSize], const char* from) {
  StrCopy(to, from != nullptr ? from : "", kHaikeiNameSize);
}

// The head of a work record: no image, screen-sized (the file set is kept).
void ResetWorkHead(HaikeiSlotWork* work) {
  // Drops the handles without releasing them. The images must already be released or have moved to
  // another record, as in HaikeiCommitNext.
  work->kind = kHaikeiEmpty;
  // Must be -1, not 0: HaikeiReleaseWork releases any index from 0 up.
  work->g00 = -1;
  HikClearRecord(&work->hik);
}

// For a record that owns no images, or at the start; like ResetWorkHead it releases nothing.
void ResetWork(HaikeiSlotWork* work) {
  ResetWorkHead(work);
  work->fileSet = -1;
  work->selector = -1;
  DisplayParamsReset(&work->display, 0, nullptr);
  DisplayParamsReset(&work->previous, 0, nullptr);
}

// The image's top-left on the screen: the base and scroll positions moved by the layer's shake.
void ScreenPosOf(int slot, int* px, int* py) {
  // A position counts into the image, so it moves the image the other way: base 100, scroll 20 and
  // shake 3 put the left edge at 3 - 100 - 20 = -117.
  const HaikeiSlotSettings& s = SettingsOf(slot);
  int shakeX = 0, shakeY = 0;
  LayerQuakeOffsets(slot, kQuakeTargetBackground, &shakeX, &shakeY);
  *px = shakeX - s.baseX - s.x;
  *py = shakeY - s.baseY - s.y;
}

void ShakeOf(int slot, int* x, int* y) { LayerQuakeOffsets(slot, kQuakeTargetBackground, x, y); }

// The shown record follows slot 0 after a load or an EX call's return.
void ShownFromSlot0() {
  const HaikeiSlotSettings& s = SettingsOf(0);
  // A slot can be in use without a name, as a background of no image; that counts as nothing
  // shown.
  if (s.inUse != 0 && s.name[0] != '\0') {
    CopyName(HaikeiShownName, s.name);
    HaikeiShownTone = s.tone;
  } else {
    HaikeiShownName[0] = '\0';
    HaikeiShownTone = -1;
  }
}

// The note of a show skipped because the background is already on screen.
void NoteRepeatedHaikei() {
  if (DebugModeFlag == 0) return;
  char text[160];
  if (HaikeiShownTone >= 0) {
    char label[32];
    ToneCurveFormatLabel(HaikeiShownTone, label, sizeof label);
    std::snprintf(text, sizeof text, "HAIKEI ( %s (%s) )", HaikeiShownName, label);
  } else {
    std::snprintf(text, sizeof text, "HAIKEI ( %s )", HaikeiShownName);
  }
  // "すでに表示されている HAIKEI なので無視しました。"
  DebugMsgReport(text,
                 "\x82\xb7\x82\xc5\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9"
                 " HAIKEI \x82\xc8\x82\xcc\x82\xc5\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
                 "\x81\x42",
                 kDebugMsgNote, kDebugMsgNoCategory);
}

// The scroll's from, to and easing for a slot; to takes the current position where not given.
void SetScrollEnds(HaikeiSlotSettings& s, int toX, int toY, int xGiven, int yGiven, int type) {
  // A scroll starts from where the slot stands now. An axis that is not given gets the same start
  // and end and so holds still: from 50, 80 with just x given as 200, the run goes to 200, 80.
  s.scrollFromX = s.x;
  s.scrollFromY = s.y;
  s.scrollToX = xGiven != 0 ? BoundPlace(toX) : s.x;
  s.scrollToY = yGiven != 0 ? BoundPlace(toY) : s.y;
  // Type 1 slows down towards the end, type 2 speeds up, and any other value is linear.
  s.scrollEasing = static_cast<std::uint8_t>(type == 1   ? kAnimQuarticDecelerate
                                             : type == 2 ? kAnimQuarticAccelerate
                                                         : kAnimLinear);
}

// Evaluates one axis through a temporary AnimValue that starts at clock 0, so the elapsed time
// serves as the clock. A linear run from 0 to 200 over 1000 gives 50 at 250.
int ScrollAt(int from, int to, int easing, int duration, int elapsed) {
  if (easing == kAnimStopped) return from;
  AnimValue v{};
  AnimValueSet(v, from, to, kAnimOnAnimClock, duration, 0, easing);
  return AnimValueEval(v, static_cast<std::uint32_t>(elapsed));
}

// A work record copied for another holder: its images referenced once more.
void AddRefs(HaikeiSlotWork& work) {
  // A plain record copy duplicates handles, not references; without this, releasing one holder
  // would take the image from the other. For a hik the layers are copied before this is called.
  if (work.kind == kHaikeiG00 && work.g00 >= 0) G00FsAddRef(work.g00);
  if (work.kind == kHaikeiHik) HikAddCellRefs(&work.hik);
}

// A hik whose picture moves: a started layer playing an animated pattern that does not hold, or
// an auto-scroll or path layer with a period.
bool HikAnimates(const HikData& hik) {
  for (int l = 0; l < hik.layerCount; ++l) {
    const HikLayer& layer = HikLayersOf(&hik)[l];
    if (layer.started == 0) continue;
    // The range test comes first because the pattern number indexes the layer's patterns.
    const bool animated = layer.pattern >= 0 && layer.pattern < layer.patternCount &&
                          HikPatternsOf(&layer)[layer.pattern].kind == 1 && layer.hold == 0;
    const bool scrolled =
        layer.autoScroll != 0 && (layer.scrollXPeriod > 0 || layer.scrollYPeriod > 0);
    const bool moved = layer.path != 0 && layer.pathPeriod > 0;
    if (animated || scrolled || moved) return true;
  }
  return false;
}

// With images, the copy's references are given back. Without, they have already passed to the live
// slot, and just the copy's own layers are freed.
void FreeExcallCopy(HaikeiExcallCopy& copy, bool withImages) {
  if (copy.held && withImages) HaikeiReleaseWork(&copy.work);
  if (copy.held && !withImages && copy.work.kind == kHaikeiHik) HikFreeLayers(&copy.work.hik);
  copy = HaikeiExcallCopy{};
}

// A loaded record may hold anything: names terminated, kinds and easings known, times not
// negative, places within a background's reach.
void RepairSettings(HaikeiSlotSettings& s) {
  s.name[kHaikeiNameSize - 1] = '\0';
  s.fileSetName[kHaikeiNameSize - 1] = '\0';
  // A value past the last known kind is dropped, so HaikeiSetSlot does not act on a scroll that
  // was never prepared.
  if (s.pendingScroll > kHaikeiScrollCarried) s.pendingScroll = kHaikeiScrollNone;
  if (s.scrollEasing != kAnimLinear && s.scrollEasing != kAnimQuarticAccelerate &&
      s.scrollEasing != kAnimQuarticDecelerate) {
    s.scrollEasing = kAnimLinear;
  }
  s.scrollDuration = std::max(s.scrollDuration, 0);
  s.scrollElapsed = std::max(s.scrollElapsed, 0);
  for (std::int32_t* place : {&s.x, &s.y, &s.baseX, &s.baseY, &s.scrollFromX, &s.scrollFromY,
                              &s.scrollToX, &s.scrollToY}) {
    *place = BoundPlace(*place);
  }
}

}  // namespace

// Overwrites the records without releasing anything, so it suits buffers that hold no hik yet.
// HaikeiBufFreeAll is the one that gives images back.
void HaikeiBufInitAll() {
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) {
    BufRecord(buf).name[0] = '\0';
    BufRecord(buf).tone = -1;
    HikClearRecord(&BufData[buf]);
  }
}

void HaikeiBufInitExcallCopies() {
  for (HaikeiBufExcallCopy& copy : BufCopies) copy = HaikeiBufExcallCopy{};
}

// Returns 0 for an index out of range, and 1 otherwise, even when the buffer was already empty.
// The tone is left in place; an empty name is what marks a buffer unused.
int HaikeiBufClear(int buf) {
  if (!ValidBuf(buf)) return 0;
  BufRecord(buf).name[0] = '\0';
  ReleaseHik(&BufData[buf]);
  if (DebugModeFlag != 0) ++HaikeiBufChanges[buf];
  return 1;
}

void HaikeiBufFreeAll() {
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) HaikeiBufClear(buf);
}

// The old content goes first, so an empty name or a failed load leaves the buffer empty. The name
// is written last, after success. It must not point into the buffer's own record, whose name is
// cleared before it is read.
void HaikeiBufLoad(int buf, const char* name, int tone) {
  if (!ValidBuf(buf)) return;
  HaikeiBufClear(buf);
  if (name == nullptr || name[0] == '\0') return;
  HikData& hik = BufData[buf];
  // The file may be read and still parse to state 0; both cases give back whatever the record
  // holds.
  if (!ReadHikFile(name, &hik) || hik.state == 0) {
    ReleaseHik(&hik);
    return;
  }
  // Decoded now and never started: a background of the same hik finds its images ready.
  HikLoadCells(&hik, -1, tone, 0);
  StrCopy(BufRecord(buf).name, name, kHaikeiNameSize);
  BufRecord(buf).tone = tone;
}

void HaikeiBufImageTotals(int buf, int* count, int* bytes) {
  const bool used = ValidBuf(buf) && BufRecord(buf).name[0] != '\0';
  *count = used ? BufData[buf].imageCount : 0;
  *bytes = used ? BufData[buf].imageBytes : 0;
}

int HaikeiBufCount() {
  int count = 0;
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) count += BufRecord(buf).name[0] != '\0' ? 1 : 0;
  return count;
}

void HaikeiBufReloadAll() {
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) {
    // A copy is needed because HaikeiBufLoad empties the live name before it reads its argument.
    // If the file cannot be loaded, the buffer stays empty.
    HaikeiBufRecord saved = BufRecord(buf);
    // A loaded record may hold anything: its name ends inside its field.
    saved.name[kHaikeiNameSize - 1] = '\0';
    HaikeiBufLoad(buf, saved.name, saved.tone);
  }
}

// After a restore withData is 0, since the cell references now belong to the live buffers. The
// copies' layers are freed either way, because the restore gave the live buffers their own.
void HaikeiBufFreeExcallCopies(int withData) {
  for (HaikeiBufExcallCopy& copy : BufCopies) {
    if (copy.held && withData != 0) HikReleaseAllCells(&copy.data);
    if (copy.held) HikFreeLayers(&copy.data);
    copy = HaikeiBufExcallCopy{};
  }
}

// Unlike the slots, the live buffers are left empty here. Copies from an earlier save are released
// first, so they do not leak.
void HaikeiBufSaveForExcall() {
  HaikeiBufFreeExcallCopies(1);
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) {
    HaikeiBufExcallCopy& copy = BufCopies[buf];
    copy.held = true;
    copy.record = BufRecord(buf);
    copy.data = BufData[buf];
    // The assignment above still shares the layers with the live buffer. The copy gets its own
    // layers, then its own references, and just then is the live buffer cleared; clearing earlier
    // could drop images to no holder.
    HikCopyLayers(&copy.data, &BufData[buf]);
    HikAddCellRefs(&copy.data);
    HaikeiBufClear(buf);
  }
}

// Whatever was loaded during the call is released first. A buffer without a held copy then stays
// empty.
void HaikeiBufRestoreAfterExcall() {
  for (int buf = 0; buf < kHaikeiBufCount; ++buf) {
    HaikeiBufClear(buf);
    const HaikeiBufExcallCopy& copy = BufCopies[buf];
    if (!copy.held) continue;
    BufRecord(buf) = copy.record;
    BufData[buf] = copy.data;
    HikCopyLayers(&BufData[buf], &copy.data);
  }
  // The live buffers now hold the copies' references.
  HaikeiBufFreeExcallCopies(0);
}

// A scroll or an animation moves the picture, so a still screen must not sleep through it.
int HaikeiSlotRunning(int slot) {
  if (HaikeiIsScrolling(slot) != 0) return 1;
  return ValidSlot(slot) && HaikeiWork[slot].kind == kHaikeiHik && HikAnimates(HaikeiWork[slot].hik)
             ? 1
             : 0;
}

// Counted in the saved settings and in the running hik alike, so that a load can start the hik at
// the step it had reached.
void HaikeiRaiseTargetStep(int slot) {
  if (!ValidSlot(slot)) return;
  ++SettingsOf(slot).targetStep;
  if (HaikeiWork[slot].kind == kHaikeiHik) ++HaikeiWork[slot].hik.targetStep;
}

int HaikeiIsAnimWaiting(int slot) {
  return ValidSlot(slot) && HaikeiWork[slot].kind == kHaikeiHik
             ? HikIsAnimWaiting(&HaikeiWork[slot].hik)
             : 0;
}

// Resets without releasing images, so the slots must own none; HaikeiFreeSlots does the release.
void HaikeiInitSlots() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    HaikeiClearSettings(&SettingsOf(slot), &HaikeiWork[slot]);
    ResetWork(&HaikeiWork[slot]);
  }
  HaikeiShownName[0] = '\0';
  HaikeiShownTone = -1;
}

void HaikeiFreeSlots() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    HaikeiClearSettings(&SettingsOf(slot), &HaikeiWork[slot]);
    HaikeiReleaseWork(&HaikeiWork[slot]);
  }
}

// Touches no image. Scroll ends, easing, stamp and elapsed time are left as they are, and
// HaikeiSetSlot depends on that to keep a pending scroll. The cleared duration is what stops a
// scroll.
void HaikeiClearSettings(HaikeiSlotSettings* settings, HaikeiSlotWork* work) {
  HaikeiSlotSettings& s = *settings;
  s.inUse = 0;
  s.name[0] = '\0';
  s.fileSetName[0] = '\0';
  s.x = s.y = s.baseX = s.baseY = 0;
  s.scrollDuration = 0;
  s.pendingScroll = kHaikeiScrollNone;
  work->fileSet = -1;
  work->selector = -1;
}

// Leaves the record empty, so a second call releases nothing. File set, selector and display
// counters survive, which HaikeiRecheckFileSet needs when it swaps the image.
void HaikeiReleaseWork(HaikeiSlotWork* work) {
  if (work->g00 >= 0) G00FsRelease(work->g00);
  if (work->kind == kHaikeiHik) {
    HikReleaseAllCells(&work->hik);
    HikFreeLayers(&work->hik);
  }
  ResetWorkHead(work);
}

// The name must not point into this slot's own settings: they are cleared before it is used, so
// HaikeiRestoreAfterLoad passes a copy.
void HaikeiSetSlot(const char* name, const char* fileSetName, int slot, int tone, int targetStep,
                   int x, int y, int baseX, int baseY) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotSettings& s = SettingsOf(slot);
  HaikeiSlotWork& work = HaikeiWork[slot];
  // Read before HaikeiClearSettings wipes them. Slot 0 ignores a pending scroll, as pending
  // scrolls are meant for the next background.
  const int pending = slot == 1 ? int{s.pendingScroll} : int{kHaikeiScrollNone};
  const int pendingDuration = s.scrollDuration;
  HaikeiClearSettings(&s, &work);
  HaikeiReleaseWork(&work);
  char chosen[kHaikeiNameSize] = {};
  char setName[kHaikeiNameSize] = {};
  int set = -1, selector = -1;
  // No name still makes a slot in use: it has no image and the size of the screen, so its position
  // clamps to 0.
  if (name == nullptr) {
    work.hik.width = ScreenW();
    work.hik.height = ScreenH();
  } else {
    CopyName(setName, fileSetName != nullptr && fileSetName[0] != '\0' ? fileSetName : name);
    set = FileSetFind(setName, kFileSetBackground);
    // Any failure here means the name is not a usable file set, and it is loaded as a plain file
    // instead.
    if (set < 0 || FileSetSelectIndex(set, &selector) == 0 ||
        FileSetGetFileName(set, chosen, kHaikeiNameSize) == 0) {
      set = -1;
      selector = -1;
    }
    HaikeiLoadFile(&work, set >= 0 ? chosen : name, &s, tone, targetStep);
  }
  s.x = BoundPlace(x);
  s.y = BoundPlace(y);
  s.baseX = BoundPlace(baseX);
  s.baseY = BoundPlace(baseY);
  // Comes after the load, because the limits depend on the size of the new image.
  HaikeiClampPos(&s, &work);
  s.inUse = 1;
  if (set >= 0) {
    // The chosen file and the set are kept apart, so after a load the set can be looked up and
    // choose again.
    CopyName(s.name, chosen);
    CopyName(s.fileSetName, setName);
    work.fileSet = set;
    work.selector = selector;
  } else {
    CopyName(s.name, name);
  }
  s.tone = tone;
  if (pending != kHaikeiScrollNone) {
    s.pendingScroll = kHaikeiScrollNone;
    s.scrollDuration = pendingDuration;
    // A prepared scroll starts its time now. A carried one keeps the elapsed time and stamp copied
    // from slot 0: at 400 of 1000 it goes on from 400.
    if (pending == kHaikeiScrollPrepared) {
      s.scrollElapsed = 0;
      s.scrollStamp = AnimClock;
    }
  }
  ++work.display.changeCount;
}

// Tries the hik first and the g00 of the same name second. The record must already be released,
// since its handles are overwritten. When neither loads, the kind stays empty and the size is the
// screen's.
void HaikeiLoadFile(HaikeiSlotWork* work, const char* name, HaikeiSlotSettings* settings, int tone,
                    int targetStep) {
  if (name == nullptr) return;
  if (ReadHikFile(name, &work->hik)) {
    if (CgAutoMarkSwitch != 0) CgTableSetFlagByName(1, name);
    if (work->hik.state != 0) {
      HikPrepareSteps(&work->hik);
      HikStart(&work->hik, targetStep);
      HikLoadCells(&work->hik, targetStep, tone, 1);
      settings->targetStep = targetStep;
      work->kind = kHaikeiHik;
      return;
    }
  }
  // A hik that cannot be used leaves the g00 of the same name to be tried.
  HikClearRecord(&work->hik);
  const int g00 = G00FsLoad(name, tone, 0, 1, 0, 1, 1);
  if (g00 < 0) {
    work->hik.width = ScreenW();
    work->hik.height = ScreenH();
    return;
  }
  work->kind = kHaikeiG00;
  work->g00 = g00;
  int w = 0, h = 0;
  G00FsGetCellSize(g00, 0, &w, &h);
  // The hik record's size serves as the slot's size for a g00 too. It is never below the screen,
  // so HaikeiClampPos gets no negative room: an image 320 wide on a 640 screen counts as 640 and
  // cannot scroll.
  work->hik.width = std::max(w, ScreenW());
  work->hik.height = std::max(h, ScreenH());
}

void HaikeiShow(const char* name, const WipeEffectEntry& effect, int x, int y, int baseX, int baseY,
                int checkSame, int forceShow) {
  const HaikeiSlotSettings& shown = SettingsOf(0);
  int tone = -1;
  int sameBackground = 1;
  // -1 keeps the shown background's value, so -1 itself cannot be asked for as a position.
  if (x == -1) x = shown.x;
  if (y == -1) y = shown.y;
  if (baseX == -1) baseX = shown.baseX;
  if (baseY == -1) baseY = shown.baseY;
  char bare[kHaikeiNameSize] = {};
  bool named = false;
  if (name != nullptr && name[0] != '\0') {
    // Three question marks repeat the last background with its tone. Any other name starting with
    // a question mark, like an empty name, shows no background.
    if (std::strncmp(name, "???", 3) == 0) {
      CopyName(bare, LiveStateBlock.lastHaikeiName);
      tone = LiveStateBlock.lastHaikeiTone;
      named = bare[0] != '\0';
      if (!named) tone = -1;
    } else if (name[0] != '?') {
      CopyName(bare, name);
      SplitToneCurveSuffix(bare, &tone, kToneCurveBackground, -1);
      named = true;
    }
  }
  const int level = std::clamp(effect.last, kLevelMin, kLevelMax);
  bool skip = GrpTransitionSkipFlag != 0;
  if (named && checkSame != 0) {
    StrChangeCase(HaikeiShownName, true);
    char upper[kHaikeiNameSize];
    std::memcpy(upper, bare, sizeof upper);
    StrChangeCase(upper, true);
    if (std::strcmp(HaikeiShownName, upper) == 0 && HaikeiShownTone == tone) {
      sameBackground = 2;
      // Skipping needs the same name and tone, the same place, no force, no blocked save point and
      // no object change at this level. Otherwise the wipe runs with sameBackground at 2.
      skip = skip ||
             (forceShow == 0 && ScreenSavePointBlocked() == 0 && x == shown.x && y == shown.y &&
              baseX == shown.baseX && baseY == shown.baseY && CheckObjWipeChange(level) == 0);
    }
  }
  if (skip) {
    GrpTransitionSkipFlag = 1;
    NoteRepeatedHaikei();
    return;
  }
  SerialPdtNoteScreenChange(1);
  // The new picture goes into slot 1, so slot 0 keeps showing until HaikeiCommitNext. The names
  // recorded below already describe the new one.
  HaikeiSetSlot(named ? bare : nullptr, nullptr, 1, tone, 0, x, y, baseX, baseY);
  GrpStackInit(1);
  CopyName(HaikeiShownName, named ? bare : "");
  HaikeiShownTone = named ? tone : -1;
  CopyName(LiveStateBlock.lastHaikeiName, named ? bare : "");
  LiveStateBlock.lastHaikeiTone = named ? tone : -1;
  WipeStart(0, 0, ScreenW() - 1, ScreenH() - 1, 0, 0, kBankScreenCopy, kBankScreen,
            std::max(effect.time, 0), effect.displayNo, effect.effect[0], effect.effect[1],
            effect.effect[2], effect.effect[3], effect.effect[4], effect.effect[5], level,
            sameBackground, 0, 1);
}

void HaikeiShowByEffectNo(int effectNo, int time, const char* name, int x, int y, int baseX,
                          int baseY, int checkSame, int forceShow) {
  WipeEffectEntry effect;
  GetWipeEffectEntry(effectNo, &effect);
  // A negative time keeps the one from the effect's entry; 0 replaces it.
  if (time >= 0) effect.time = time;
  HaikeiShow(name, effect, x, y, baseX, baseY, checkSame, forceShow);
}

void HaikeiCommitNext() {
  HaikeiClearSettings(&SettingsOf(0), &HaikeiWork[0]);
  HaikeiReleaseWork(&HaikeiWork[0]);
  // The images' references move with the records; the redraw counter stays the shown slot's.
  const std::int32_t changes = HaikeiWork[0].display.changeCount + 1;
  // Plain assignment moves the images from slot 1 to slot 0 without changing reference counts.
  // Slot 0 was released above, and slot 1 is then reset, not released, or the picture now shown
  // would lose its image.
  SettingsOf(0) = SettingsOf(1);
  HaikeiWork[0] = HaikeiWork[1];
  HaikeiWork[0].display.changeCount = changes;
  HaikeiSlotWork& next = HaikeiWork[1];
  HaikeiClearSettings(&SettingsOf(1), &next);
  ResetWorkHead(&next);
  DisplayParamsReset(&next.display, 0, nullptr);
}

void HaikeiRestoreAfterLoad() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    HaikeiSlotSettings& s = SettingsOf(slot);
    RepairSettings(s);
    if (s.inUse == 0) continue;
    // HaikeiSetSlot clears the live settings first, so the arguments come from a copy.
    const HaikeiSlotSettings saved = s;
    const bool named = saved.name[0] != '\0';
    HaikeiSetSlot(named ? saved.name : nullptr, saved.fileSetName, slot, named ? saved.tone : -1,
                  saved.targetStep, saved.x, saved.y, saved.baseX, saved.baseY);
    // HaikeiSetSlot zeroed the duration; the ends and easing were left in the settings, so putting
    // it back lets the scroll go on.
    s.scrollDuration = saved.scrollDuration;
  }
  ShownFromSlot0();
}

void HaikeiInitExcallCopies() {
  for (HaikeiExcallCopy& copy : ExcallCopies) copy = HaikeiExcallCopy{};
}

void HaikeiFreeExcallCopies(int withImages) {
  for (HaikeiExcallCopy& copy : ExcallCopies) FreeExcallCopy(copy, withImages != 0);
}

// The live slots keep their picture, so each image has two holders during the call. The layers are
// copied before AddRefs, so that the references are added for the copy's own layers.
void HaikeiSaveForExcall() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    HaikeiExcallCopy& copy = ExcallCopies[slot];
    FreeExcallCopy(copy, true);
    copy.held = true;
    copy.settings = SettingsOf(slot);
    copy.work = HaikeiWork[slot];
    if (copy.work.kind == kHaikeiHik) HikCopyLayers(&copy.work.hik, &HaikeiWork[slot].hik);
    AddRefs(copy.work);
  }
}

void HaikeiRestoreAfterExcall() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    HaikeiExcallCopy& copy = ExcallCopies[slot];
    HaikeiClearSettings(&SettingsOf(slot), &HaikeiWork[slot]);
    HaikeiReleaseWork(&HaikeiWork[slot]);
    if (!copy.held) continue;
    // The counter goes on from the live slot's value instead of returning to the copied one, so
    // the restored picture counts as a change.
    const std::int32_t changes = HaikeiWork[slot].display.changeCount + 1;
    SettingsOf(slot) = copy.settings;
    HaikeiWork[slot] = copy.work;
    if (copy.work.kind == kHaikeiHik) HikCopyLayers(&HaikeiWork[slot].hik, &copy.work.hik);
    HaikeiWork[slot].display.changeCount = changes;
  }
  RebaseHaikeiAnimClocks();
  ShownFromSlot0();
  // The live slots now hold the copies' references.
  HaikeiFreeExcallCopies(0);
}

// Keeps the elapsed time and moves the stamp to now, so time spent in the call does not count: a
// scroll at 300 of 1000 resumes at 300 however long the call took.
void RebaseHaikeiAnimClocks() {
  for (int slot = 0; slot < kHaikeiSlotCount; ++slot) {
    SettingsOf(slot).scrollStamp = AnimClock;
    if (HaikeiWork[slot].kind == kHaikeiHik) HikRestampClock(&HaikeiWork[slot].hik, AnimClock);
  }
}

const char* HaikeiFindThumbnailName(int slot) {
  if (!ValidSlot(slot)) return nullptr;
  const HaikeiSlotWork& work = HaikeiWork[slot];
  if (work.kind == kHaikeiG00 && work.g00 >= 0) {
    return LookupThumbnailName(G00FsTable[work.g00].name, true);
  }
  if (work.kind == kHaikeiHik) return HikFindThumbnailCell(&work.hik);
  return nullptr;
}

// Looks for a bust shot, then a hik, then a g00, each under the name without its extension.
// Nothing is loaded.
int HaikeiFileExists(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, nullptr);
  if (FindBustShot(file) >= 0) return 1;
  SetPathExt(file, "hik");
  if (FileOrPackEntryExists(file, kBaseSlotData, FoldNameKindSlot[kFoldNameHik],
                            KindPackSlot[kFoldNameHik]) != 0) {
    return 1;
  }
  SetPathExt(file, "g00");
  return FileOrPackEntryExists(file, kBaseSlotData, FoldNameKindSlot[kFoldNameG00],
                               KindPackSlot[kFoldNameG00]) != 0
             ? 1
             : 0;
}

// Limits the base first, then the scroll so that both together stay inside the image. With an
// image 1000 wide, a 640 screen and origin 0, the room mx is 360; base 300 stays, and scroll 100
// would reach 400, so it becomes 60. The origin is added for the test and taken off the base
// again.
void HaikeiClampPos(HaikeiSlotSettings* settings, const HaikeiSlotWork* work) {
  HaikeiSlotSettings& s = *settings;
  int ox = 0, oy = 0;
  if (work->kind == kHaikeiG00) G00FsGetPatternOrigin(work->g00, 0, &ox, &oy);
  const int mx = work->hik.width - ScreenW();
  const int my = work->hik.height - ScreenH();
  const int e = s.baseX + ox;
  const int d = e > mx ? mx : std::max(e, 0);
  s.baseX = d - ox;
  const int f = s.baseY + oy;
  const int h = f > my ? my : std::max(f, 0);
  s.baseY = h - oy;
  const int m = s.x + d;
  s.x = (m > mx ? mx : std::max(m, 0)) - d;
  const int o = s.y + h;
  s.y = (o > my ? my : std::max(o, 0)) - h;
}

void HaikeiGetPos(int slot, int* x, int* y) {
  if (!ValidSlot(slot)) return;
  *x = SettingsOf(slot).x;
  *y = SettingsOf(slot).y;
}

void HaikeiGetBase(int slot, int* x, int* y) {
  if (!ValidSlot(slot)) return;
  *x = SettingsOf(slot).baseX;
  *y = SettingsOf(slot).baseY;
}

void HaikeiGetOrigin(int slot, int* x, int* y) {
  if (!ValidSlot(slot)) return;
  *x = *y = 0;
  const HaikeiSlotWork& work = HaikeiWork[slot];
  if (work.kind != kHaikeiG00) return;
  G00FsGet(work.g00, 0);
  G00FsGetPatternOrigin(work.g00, 0, x, y);
}

void HaikeiGetOriginBase(int slot, int* x, int* y) {
  if (!ValidSlot(slot)) return;
  HaikeiGetOrigin(slot, x, y);
  *x += SettingsOf(slot).baseX;
  *y += SettingsOf(slot).baseY;
}

void HaikeiGetSize(int slot, int* width, int* height) {
  if (!ValidSlot(slot)) return;
  *width = HaikeiWork[slot].hik.width;
  *height = HaikeiWork[slot].hik.height;
}

// The clamp runs on the whole placement, so the position read back may be smaller than the one
// asked for.
void HaikeiSetPos(int slot, int x, int y) {
  if (!ValidSlot(slot)) return;
  SettingsOf(slot).x = BoundPlace(x);
  SettingsOf(slot).y = BoundPlace(y);
  HaikeiClampPos(&SettingsOf(slot), &HaikeiWork[slot]);
}

void HaikeiSetPosX(int slot, int x) {
  if (ValidSlot(slot)) HaikeiSetPos(slot, x, SettingsOf(slot).y);
}

void HaikeiSetPosY(int slot, int y) {
  if (ValidSlot(slot)) HaikeiSetPos(slot, SettingsOf(slot).x, y);
}

void HaikeiAddPos(int slot, int dx, int dy) {
  if (!ValidSlot(slot)) return;
  // Added in 64 bits, as position plus a large step could overflow int.
  HaikeiSetPos(slot, BoundPlace(std::int64_t{SettingsOf(slot).x} + dx),
               BoundPlace(std::int64_t{SettingsOf(slot).y} + dy));
}

void HaikeiAddPosX(int slot, int dx) { HaikeiAddPos(slot, dx, 0); }
void HaikeiAddPosY(int slot, int dy) { HaikeiAddPos(slot, 0, dy); }

// A positive duration starts a run that HaikeiStepScroll advances; zero or less jumps to the end
// at once. A slot not in use is ignored.
void HaikeiStartScroll(int slot, int duration, int toX, int toY, int xGiven, int yGiven, int type,
                       int wait) {
  if (!ValidSlot(slot) || SettingsOf(slot).inUse == 0) return;
  HaikeiSlotSettings& s = SettingsOf(slot);
  SetScrollEnds(s, toX, toY, xGiven, yGiven, type);
  if (duration > 0) {
    s.scrollDuration = duration;
    s.scrollStamp = AnimClock;
    s.scrollElapsed = 0;
    if (wait != 0) {
      const ProcParams cleared{};
      // The current state is pushed before the scroll state replaces it, so it can be returned to.
      PushCurrentProcState();
      SetProcState(kProcHikScroll, &cleared);
    }
    return;
  }
  s.scrollDuration = 0;
  HaikeiSetPos(slot, s.scrollToX, s.scrollToY);
}

// Leaves its run for HaikeiSetSlot to start when slot 1 is filled, so the slot need not be in use
// yet. Zero or less cancels the pending scroll and moves nothing.
void HaikeiPrepareScroll(int slot, int duration, int toX, int toY, int xGiven, int yGiven,
                         int type) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotSettings& s = SettingsOf(slot);
  SetScrollEnds(s, toX, toY, xGiven, yGiven, type);
  if (duration > 0) {
    s.scrollDuration = duration;
    s.scrollStamp = AnimClock;
    s.scrollElapsed = 0;
    s.pendingScroll = kHaikeiScrollPrepared;
  } else {
    s.scrollDuration = 0;
    s.pendingScroll = kHaikeiScrollNone;
  }
}

// Hands the shown slot's run to the next background, stamp and elapsed time included, so the
// motion does not restart at the change. With no scroll running, the copied duration is 0 and
// nothing moves.
void HaikeiCarryScroll() {
  const HaikeiSlotSettings& from = SettingsOf(0);
  HaikeiSlotSettings& to = SettingsOf(1);
  to.scrollFromX = from.scrollFromX;
  to.scrollToX = from.scrollToX;
  to.scrollFromY = from.scrollFromY;
  to.scrollToY = from.scrollToY;
  to.scrollEasing = from.scrollEasing;
  to.scrollStamp = from.scrollStamp;
  to.scrollDuration = from.scrollDuration;
  to.scrollElapsed = from.scrollElapsed;
  to.pendingScroll = kHaikeiScrollCarried;
}

void HaikeiStepScroll(int slot) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotSettings& s = SettingsOf(slot);
  if (s.inUse == 0 || s.scrollDuration == 0) return;
  // Adds the time since the last step with wrapping arithmetic, so a clock that wraps still gives
  // the right difference: stamp 1000 and clock 1016 add 16.
  s.scrollElapsed = WrapAdd(s.scrollElapsed, WrapSub(AnimClock, s.scrollStamp));
  s.scrollStamp = AnimClock;
  if (static_cast<std::uint32_t>(s.scrollElapsed) >= static_cast<std::uint32_t>(s.scrollDuration)) {
    // The end is set directly, so the last step lands on the target however far the time overshot.
    s.scrollDuration = 0;
    HaikeiSetPos(slot, s.scrollToX, s.scrollToY);
    return;
  }
  HaikeiSetPos(
      slot, ScrollAt(s.scrollFromX, s.scrollToX, s.scrollEasing, s.scrollDuration, s.scrollElapsed),
      ScrollAt(s.scrollFromY, s.scrollToY, s.scrollEasing, s.scrollDuration, s.scrollElapsed));
}

int HaikeiIsScrolling(int slot) {
  if (!ValidSlot(slot)) return 0;
  const HaikeiSlotSettings& s = SettingsOf(slot);
  // A run whose position already equals its target does not count as scrolling, even with time
  // left.
  return s.inUse != 0 && s.scrollDuration != 0 && (s.scrollToX != s.x || s.scrollToY != s.y) ? 1
                                                                                             : 0;
}

void HaikeiStopScroll(int slot) {
  if (ValidSlot(slot)) SettingsOf(slot).scrollDuration = 0;
}

const G00Image* HaikeiSlotG00Image(int slot) {
  if (!ValidSlot(slot) || HaikeiWork[slot].kind != kHaikeiG00) return nullptr;
  const int g00 = HaikeiWork[slot].g00;
  G00FsGet(g00, 0);
  const G00Image& image = G00FsTable[g00].image;
  return image.block.data != nullptr ? &image : nullptr;
}

int HaikeiSlotInUse(int slot) { return ValidSlot(slot) ? SettingsOf(slot).inUse : 0; }

void HaikeiUpdate(int slot, int step) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotWork& work = HaikeiWork[slot];
  // Done before placing, so a changed file set choice is laid out in this same update.
  HaikeiRecheckFileSet(&work, &SettingsOf(slot));
  int px = 0, py = 0;
  ScreenPosOf(slot, &px, &py);
  if (work.kind == kHaikeiG00) {
    work.display.show = 1;
    work.display.x = px;
    work.display.y = py;
  } else if (work.kind == kHaikeiHik) {
    // A freezing EX call holds the animation's time.
    if (ExcallFreezeFlag == 1) work.hik.clock = AnimClock;
    // With step 0 the layers are still laid out, but the animation does not advance.
    if (step != 0) HikAnimStep(&work.hik, AnimClock);
    HikResetLayerRects(&work.hik);
    HikLayoutLayers(&work.hik, px, py, ScreenW(), ScreenH());
    HikReleasePassedCells(&work.hik);
  }
}

// Reloads the image when the file set now selects another file. If the set or its file name cannot
// be resolved, fileSet becomes -1, which ends these checks and keeps the current image.
void HaikeiRecheckFileSet(HaikeiSlotWork* work, HaikeiSlotSettings* settings) {
  if (work->fileSet < 0) return;
  int selector = -1;
  if (FileSetSelectIndex(work->fileSet, &selector) == 0) {
    work->fileSet = -1;
    return;
  }
  if (selector == work->selector) return;
  work->selector = selector;
  char chosen[kHaikeiNameSize] = {};
  if (FileSetGetFileName(work->fileSet, chosen, kHaikeiNameSize) == 0) {
    work->fileSet = -1;
    return;
  }
  // The old image is released after the new name is known, so a failed lookup does not blank the
  // slot.
  HaikeiReleaseWork(work);
  HaikeiLoadFile(work, chosen, settings, settings->tone, settings->targetStep);
  ++work->display.changeCount;
}

// For a g00, the current display is compared with the one HaikeiCommitFrame stored, so
// HaikeiUpdate must have placed it first.
void HaikeiInvalidateChanged(int slot) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotWork& work = HaikeiWork[slot];
  if (work.kind == kHaikeiG00) {
    G00FsGet(work.g00, 0);
    G00FsCalcRect(work.g00, &work.display, nullptr);
    DisplayParamsInvalidate(&work.display, &work.previous, nullptr, nullptr);
  } else if (work.kind == kHaikeiHik) {
    HikInvalidate(&work.hik);
  }
}

void HaikeiDraw(int slot) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotWork& work = HaikeiWork[slot];
  int width = work.hik.width, height = work.hik.height;
  if (work.kind == kHaikeiG00) {
    G00FsDraw(work.g00, &work.display);
    // The image's real size replaces the slot's, which may have been widened to the screen, so the
    // bands below start at the true edge.
    G00FsGetCellSize(work.g00, 0, &width, &height);
  } else if (work.kind == kHaikeiHik) {
    HikDrawLayers(&work.hik);
  }
  int shakeX = 0, shakeY = 0;
  ShakeOf(slot, &shakeX, &shakeY);
  // The black bands cover what a shake uncovers around the image; without a shake they are
  // skipped.
  if (shakeX == 0 && shakeY == 0) return;
  int px = 0, py = 0;
  ScreenPosOf(slot, &px, &py);
  BorderRects bands;
  ComputeBorderRects(&bands, py, width, height, px);
  FillBorderRectsBlack(bands);
}

// Makes this frame the previous one. Run before HaikeiInvalidateChanged, it would hide the change
// and the old area would not be redrawn.
void HaikeiCommitFrame(int slot) {
  if (!ValidSlot(slot)) return;
  HaikeiSlotWork& work = HaikeiWork[slot];
  if (work.kind == kHaikeiG00) DisplayParamsCopy(&work.display, &work.previous, nullptr, nullptr);
  if (work.kind == kHaikeiHik) HikEndFrameRects(&work.hik);
}

}  // namespace sf
