/*
 * Runs small on-screen icons that show while a mode is on, deriving a display record for each from
 * an object's parameters once per update. UpdateModeIcons steps the loop animation, settles the
 * open or closed state, composes the look and only then applies the open or close animation, which
 * alters the look just composed. Marking for redraw, drawing and committing work on that result,
 * and the committed copy is what the next frame is compared with. Image and gan files are held as
 * slot numbers, -1 for none, which have to be released.
 */
#include "text/mode_icons.h"

#include <algorithm>
#include <cstdlib>

#include "audio/movie.h"
#include "base/clip_geometry.h"
#include "base/clocks.h"
#include "base/folders.h"
#include "base/maths.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/pattern_anime.h"
#include "objects/obj_effects.h"
#include "objects/obj_update.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {

ModeIcon ModeIcons[kModeIconCount];

namespace {

bool ValidIcon(int icon) { return icon >= 0 && icon < kModeIconCount; }

const ModeIconConfig& Config(int icon) { return Gameexe.init.modeIcon[icon]; }

// A negative time runs for its magnitude, as the windows' animations do.
int AnimeTime(const int (&anime)[5]) {
  const int time = anime[kIconAnimeTime];
  // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX instead of
  // overflowing.
  return time < 0 ? (time == INT32_MIN ? INT32_MAX : -time) : time;
}

void ReleaseFiles(ModeIcon& icon) {
  if (icon.g00Slot >= 0) G00FsRelease(icon.g00Slot);
  if (icon.ganSlot >= 0) GanFsRelease(icon.ganSlot);
  // Back to -1, so that a second release does nothing.
  icon.g00Slot = icon.ganSlot = -1;
}

bool FileExists(const char* name, const char* extension, int kindSlot, int fold) {
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  SetPathExt(file, extension);
  return FileOrPackEntryExists(file, kBaseSlotData, kindSlot, KindPackSlot[fold]) != 0;
}

// The loop animation of the gan or of the image's patterns: it steps only in loop mode.
void StepIconAnime(ModeIcon& icon, std::int32_t now) {
  ObjectRecord& r = icon.object;
  ObjAnimeState& s = r.anime;
  if (s.animeMode != kAnimeLoop || icon.g00Slot < 0) return;
  const ObjAnimeTarget t = ObjRecAnimeTarget(&r);
  const bool gan = icon.ganSlot >= 0;
  const auto step = [&] {
    if (gan) {
      GanAnimStep(t, kObjImage, icon.ganSlot, 0);
    } else {
      G00PatAnimStep(t, icon.g00Slot);
    }
  };
  // A restart takes two updates: request 1 rewinds, request 2 starts the clock and drops the
  // carried time. The first wait therefore counts from the update after the rewind, and no old
  // time shortens it.
  if (s.restartRequest == 1) {
    s.restartRequest = 2;
    if (gan) {
      GanAnimRewind(t, icon.ganSlot, 0);
    } else {
      G00PatAnimRewind(t, kAnimeLoop);
    }
    ++icon.changeCount;
    return;
  }
  if (s.restartRequest == 2) {
    s.startTime = now;
    s.carryTime = 0;
    s.restartRequest = 0;
    return;
  }
  std::uint32_t elapsed = static_cast<std::uint32_t>(s.carryTime) +
                          static_cast<std::uint32_t>(WrapSub(now, s.startTime));
  if (elapsed < static_cast<std::uint32_t>(s.waitTime)) return;
  // Frames missed by a slow frame are caught up; a wait of 10 ms or less steps once.
  do {
    // The remainder becomes the carry, so the speed holds at an uneven frame rate: with a steady
    // wait of 50 and 120 ms elapsed it steps twice and keeps 20. A short wait keeps nothing, which
    // also ends the loop.
    elapsed = s.waitTime <= 10 ? 0 : elapsed - static_cast<std::uint32_t>(s.waitTime);
    step();
  } while (s.waitTime > 10 && s.animeMode == kAnimeLoop &&
           elapsed >= static_cast<std::uint32_t>(s.waitTime));
  s.startTime = now;
  s.carryTime = static_cast<std::int32_t>(elapsed);
}

// The open and close state; then the switches that hide the icon whatever its state.
void StepOpenState(ModeIcon& icon, int index, std::int32_t now) {
  std::int32_t& disp = icon.object.params.disp;
  const bool on = IsModeIconOn(index) != 0;
  // Only a change of the mode sets start; while the mode stays as it is, start is left alone and
  // the animation's progress keeps growing.
  if (icon.open != 0 && !on) {
    icon.open = icon.opening = 0;
    icon.closing = 1;
    icon.start = now;
  } else if (icon.open == 0 && on) {
    icon.open = icon.opening = 1;
    icon.closing = 0;
    icon.start = now;
  }
  // A closing icon stays visible until StepOpenCloseAnime clears closing; as that runs later in
  // the same update, the icon is hidden from the next update on.
  disp = icon.open != 0 || icon.closing != 0 ? 1 : 0;
  // These switches change disp alone. The open state and its clock run on underneath, so once they
  // lift, the icon appears in the state it has reached by then rather than opening anew.
  if (MsgWinEngine.modeIconSwitch(index) == 0 || MsgWinEngine.windowsPutAway() != 0 ||
      MsgWinEngine.inBacklog() != 0 || MsgWinHiddenFlag != 0 ||
      (MovieRunState.deviceId != -1 && MovieRunState.playing != 0) ||
      MsgWinEngine.specialCallActive() != 0) {
    disp = 0;
  }
}

bool ClipOffScreen(const std::int32_t (&c)[4]) {
  const int w = Gameexe.early.screenWidth, h = Gameexe.early.screenHeight;
  // An inverted rectangle, which is what an empty reveal produces, counts as off screen too.
  return c[0] > c[2] || c[1] > c[3] || c[0] > w || c[1] > h || c[2] < 0 || c[3] < 0;
}

void SetClip(DisplayParams& d, const std::int32_t (&c)[4]) {
  d.clipX1 = c[0];
  d.clipY1 = c[1];
  d.clipX2 = c[2];
  d.clipY2 = c[3];
}

// The icon's look composed as an object's without motions and effects.
void ComposeIcon(ModeIcon& icon) {
  ObjectRecord& r = icon.object;
  const ObjParamBlock& p = r.params;
  DisplayParams& d = icon.disp;
  d.changeCount = icon.changeCount;
  d.show = p.disp;
  d.pattern = p.patNo;
  d.blendMode = p.dispMod;
  d.grey = p.mono;
  d.reverse = p.reverse;
  d.colourR = p.colR;
  d.colourG = p.colG;
  d.colourB = p.colB;
  d.colourAmount = p.colRate;
  d.toneR = p.palR;
  d.toneG = p.palG;
  d.toneB = p.palB;
  d.brightness = p.bright;
  // Summed in 64 bits and narrowed only at the end, so large values that cancel out still give the
  // right place.
  std::int64_t x = int64_t{p.posX} + r.ganPosX + r.savedGanFrame.x - p.centerPosX;
  std::int64_t y = int64_t{p.posY} + p.height + r.ganPosY + r.savedGanFrame.y - p.centerPosY;
  for (int k = 0; k < kObjRepSlots; ++k) {
    x += p.repPosX[k];
    y += p.repPosY[k];
  }
  d.x = ClampCoord(x);
  d.y = ClampCoord(y);
  CalcObjTotalTr(&d.alpha, r, nullptr, 0);
  d.centreX = ClampCoord(int64_t{p.centerPosX} + p.centerRepX);
  d.centreY = ClampCoord(int64_t{p.centerPosY} + p.centerRepY);
  d.zoomX = p.scaleX;
  d.zoomY = p.scaleY;
  d.angle = p.rotate;
  std::int32_t clip[4] = {0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1};
  // Only four values of -1 together mean that no display area is set; a single -1 among others is
  // taken as a coordinate.
  if (!std::all_of(p.dispArea, p.dispArea + 4, [](std::int32_t v) { return v == -1; })) {
    std::copy_n(p.dispArea, 4, clip);
  }
  SetClip(d, clip);
  if (ClipOffScreen(clip)) d.show = 0;
}

// The reveal of modes 2 to 5: the part of the cell shown after t of time, in image coordinates.
void RevealRect(int mode, std::int64_t t, std::int64_t time, int w, int h, std::int64_t (&r)[4]) {
  // Both corners are inclusive, so the whole cell ends at w - 1 and h - 1; the mode then moves one
  // edge. The division needs a time other than 0, which ApplyIconAnime makes sure of.
  r[0] = r[1] = 0;
  r[2] = w - 1;
  r[3] = h - 1;
  switch (mode) {
    case 2:
      // With h 40, time 200 and t 50, ten rows show, 0 to 9. At t 0 the bottom is -1, an empty
      // rectangle that hides the icon.
      r[3] = t * h / time - 1;
      break;
    case 3:
      // With the same numbers the top is 40 - 10 = 30, so rows 30 to 39 show.
      r[1] = h - t * h / time;
      break;
    case 4:
      r[2] = t * w / time - 1;
      break;
    default:
      r[0] = w - t * w / time;
      break;
  }
}

// An open or close animation at progress t (0 closed .. its time open).
void ApplyIconAnime(ModeIcon& icon, const int (&anime)[5], int t) {
  const int mode = anime[kIconAnimeMode];
  const int time = AnimeTime(anime);
  // Without a mode or a time the composed look stands, and the fade flag has no effect either.
  // This also keeps the divisions below from dividing by 0.
  if (mode == 0 || time == 0) return;
  DisplayParams& d = icon.disp;
  if (mode == 1) {
    // The offset shrinks as t grows: with an offset of 100, a time of 200 and t at 50, the icon
    // stands 75 away from its place, and at t 200 exactly on it. A closing icon runs t downward
    // and so moves out to the offset.
    const std::int64_t rest = std::int64_t{time} - t;
    d.x = ClampCoord(d.x + rest * anime[kIconAnimeX] / time);
    d.y = ClampCoord(d.y + rest * anime[kIconAnimeY] / time);
  } else if (mode >= 2 && mode <= 5) {
    int w = 0, h = 0;
    G00FsGetCellSize(icon.g00Slot, d.pattern, &w, &h);
    std::int64_t r[4];
    RevealRect(mode, t, time, w, h, r);
    const ObjParamBlock& p = icon.object.params;
    // ComposeIcon took the centre off d.x and d.y; it is added back here to place the cell's
    // rectangle.
    const std::int64_t ox = std::int64_t{d.x} + p.centerPosX, oy = std::int64_t{d.y} + p.centerPosY;
    const std::int32_t shown[4] = {ClampCoord(r[0] + ox), ClampCoord(r[1] + oy),
                                   ClampCoord(r[2] + ox), ClampCoord(r[3] + oy)};
    // The reveal may only narrow the clip set by ComposeIcon, so a display area of the icon's own
    // still holds. If nothing remains of the two, the icon is hidden.
    const std::int32_t cut[4] = {std::max(d.clipX1, shown[0]), std::max(d.clipY1, shown[1]),
                                 std::min(d.clipX2, shown[2]), std::min(d.clipY2, shown[3])};
    if (d.show != 0 && !ClipOffScreen(shown) && cut[0] <= cut[2] && cut[1] <= cut[3]) {
      SetClip(d, cut);
    } else {
      d.show = 0;
    }
  }
  if (anime[kIconAnimeFade] == 1) {
    // An alpha of 200 halfway through gives 200 * 127 / 255 = 99; at the full time the factor is
    // 255 and alpha is unchanged.
    d.alpha = static_cast<std::uint8_t>(d.alpha * (std::int64_t{t} * 255 / time) / 255);
  }
}

void StepOpenCloseAnime(ModeIcon& icon, std::int32_t now) {
  // Taken as unsigned, a difference beyond INT32_MAX counts as long past and is capped at the full
  // time instead of turning negative.
  const std::uint32_t since = static_cast<std::uint32_t>(WrapSub(now, icon.start));
  if (icon.opening != 0) {
    const int time = AnimeTime(icon.openAnime);
    const int t =
        static_cast<int>(std::min<std::uint32_t>(since, static_cast<std::uint32_t>(time)));
    // The flag drops in the update that reaches the full time, and that update still applies t
    // equal to time, which is the resting look.
    if (t >= time) icon.opening = 0;
    ApplyIconAnime(icon, icon.openAnime, t);
  } else if (icon.closing != 0) {
    const int time = AnimeTime(icon.closeAnime);
    const int e =
        static_cast<int>(std::min<std::uint32_t>(since, static_cast<std::uint32_t>(time)));
    if (e >= time) icon.closing = 0;
    // Closing runs the progress backward, from the full time to 0, so that the same code serves
    // both directions.
    ApplyIconAnime(icon, icon.closeAnime, time - e);
  }
}

bool Drawn(const ModeIcon& icon) { return icon.disp.show != 0 && icon.disp.alpha != 0; }

}  // namespace

void InitModeIcons() {
  for (int index = 0; index < kModeIconCount; ++index) {
    ModeIcon& icon = ModeIcons[index];
    // Set before LoadModeIconFiles, which releases any slot of 0 or more. Files still held from an
    // earlier run would be lost here, so FreeModeIcons has to come before another call.
    icon.g00Slot = icon.ganSlot = -1;
    icon.changeCount = 0;
    icon.object = {};
    ResetObjRecordParams(&icon.object);
    // Only a value equal to kAnimeLoop makes StepIconAnime do anything; the restart request then
    // rewinds the animation at the first update.
    icon.object.anime.animeMode = Config(index).fixed;
    icon.object.anime.restartRequest = 1;
    DisplayParamsReset(&icon.disp, 0, nullptr);
    DisplayParamsReset(&icon.dispPrevious, 0, nullptr);
    LoadModeIconFiles(index);
    ApplyModeIconConfig(index);
    icon.open = icon.opening = icon.closing = 0;
    icon.start = 0;
  }
}

void FreeModeIcons() {
  for (ModeIcon& icon : ModeIcons) ReleaseFiles(icon);
}

void LoadModeIconFiles(int index) {
  if (!ValidIcon(index)) return;
  ModeIcon& icon = ModeIcons[index];
  const ModeIconConfig& config = Config(index);
  // An empty name leaves its slot untouched, so a file loaded earlier stays in use.
  if (config.ganFile[0] != '\0') {
    if (icon.ganSlot >= 0) GanFsRelease(icon.ganSlot);
    icon.ganSlot = GanFsLoad(config.ganFile);
  }
  if (config.g00File[0] != '\0') {
    if (icon.g00Slot >= 0) G00FsRelease(icon.g00Slot);
    icon.g00Slot = G00FsLoad(config.g00File, -1, 0, 1, 0, 0, 0);
  }
  ++icon.changeCount;
}

void ApplyModeIconConfig(int index) {
  if (!ValidIcon(index)) return;
  ModeIcon& icon = ModeIcons[index];
  const ModeIconConfig& config = Config(index);
  icon.object.params.posX = config.x;
  icon.object.params.posY = config.y;
  icon.object.params.disp = 0;
  std::copy_n(config.openAnime, 5, icon.openAnime);
  std::copy_n(config.closeAnime, 5, icon.closeAnime);
  icon.object.anime.waitSpeed = std::max(config.speed, 1);
}

int IsModeIconOn(int icon) {
  if (icon == kModeIconAutoMode) return SystemSave.autoMode != 0 ? 1 : 0;
  if (icon == kModeIconReadJump) return MsgWinEngine.readSkipping() != 0 ? 1 : 0;
  return 0;
}

int CheckModeIconFiles(int index, char* nameOut) {
  // 1 means nothing is missing, which includes an index out of range and empty names. The gan is
  // checked first and only one name is reported; nameOut needs room for kPathSize bytes.
  if (!ValidIcon(index)) return 1;
  const ModeIconConfig& config = Config(index);
  const char* missing = nullptr;
  if (config.ganFile[0] != '\0' &&
      !FileExists(config.ganFile, "GAN", FoldNameKindSlot[kFoldNameGan], kFoldNameGan)) {
    missing = config.ganFile;
  } else if (config.g00File[0] != '\0' &&
             !FileExists(config.g00File, "g00", kKindSlotG00, kFoldNameG00)) {
    missing = config.g00File;
  }
  if (missing == nullptr) return 1;
  if (nameOut != nullptr) StrCopy(nameOut, missing, kPathSize);
  return 0;
}

void UpdateModeIcons() {
  const std::int32_t now = WaitClock;
  for (int index = 0; index < kModeIconCount; ++index) {
    ModeIcon& icon = ModeIcons[index];
    StepIconAnime(icon, now);
    StepOpenState(icon, index, now);
    // Position, clip and visibility are set afresh from the parameters here, so the offsets and
    // cuts of the animation step below never add up from frame to frame.
    ComposeIcon(icon);
    StepOpenCloseAnime(icon, now);
  }
}

int IsAnyModeIconShown() {
  for (const ModeIcon& icon : ModeIcons) {
    // Alpha is not looked at, unlike in Drawn: an icon faded to nothing still counts as shown.
    if (icon.g00Slot >= 0 && icon.disp.show == 1) return 1;
  }
  return 0;
}

void MarkModeIconsRedraw() {
  for (ModeIcon& icon : ModeIcons) {
    if (Drawn(icon)) G00FsCalcRect(icon.g00Slot, &icon.disp, nullptr);
    // Called for hidden icons as well, because one that was visible in the last frame leaves a
    // place to redraw.
    DisplayParamsInvalidate(&icon.disp, &icon.dispPrevious, nullptr, nullptr);
  }
}

void DrawModeIcons() {
  for (const ModeIcon& icon : ModeIcons) {
    if (Drawn(icon) && icon.g00Slot >= 0) G00FsDraw(icon.g00Slot, &icon.disp);
  }
}

void CommitModeIcons() {
  for (ModeIcon& icon : ModeIcons) {
    // Has to follow MarkModeIconsRedraw: copied earlier, the two records would be equal and no
    // change would be found.
    DisplayParamsCopy(&icon.disp, &icon.dispPrevious, nullptr, nullptr);
  }
}

}  // namespace sf
