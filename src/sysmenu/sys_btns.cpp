/*
 * Runs a panel of system buttons. Each frame SysBtnUpdate picks and loads the wanted set and works
 * out the panel's place, opacity and clickability from two fades and a slide; SysBtnUpdateButtons
 * turns that into display values and asks for redraws; SysBtnDraw draws them; SysBtnCommit keeps
 * them as the values the next frame compares with. The calls depend on each other in that order.
 * The state sits in work, except the scenario's choice of set and its fade, which are kept in
 * LiveStateBlock.
 */
#include "sysmenu/sys_btns.h"

#include <algorithm>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/display_params.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "platform/ui.h"
#include "text/msg_windows.h"

namespace sf {

int SysBtnExBoxCount = 0;

namespace {

constexpr int kWindowFadeMs = 150;
// The images of a set: the panel, the common button image, the named and the extra images.
constexpr int kExtraImageCount = kWindowButtonExtraCount * kExtraButtonImageCount;
// The setting-effect switch through which the scenario allows the slide (opcodes 2404 and 2504).
constexpr int kSlideSettingEffect = 4;
// The debug overlay that shows the button boxes inverted.
constexpr int kButtonBoxOverlay = 3;

// Patterns of a button over its base.
constexpr int kPatternHover = 1;
constexpr int kPatternPressed = 2;
constexpr int kPatternDisabled = 3;
constexpr int kPatternSecond = 4;

// "■FileErr：" and "　" (the detail line's indent).
constexpr char kFileErrHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F";
constexpr char kDetailIndent[] = "\x81@";
// "システムボタン本体のファイルが見つかりません。"
constexpr char kPanelMissing[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x83{\x83^\x83\x93\x96{\x91\xCC\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "システムボタンのファイルが見つかりません。"
constexpr char kButtonMissing[] =
    "\x83V\x83X\x83"
    "e\x83\x80\x83{\x83^\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "ファイルエラー"
constexpr char kFileErrorCaption[] =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83G\x83\x89\x81[";

struct ButtonWork {
  ButtonWork() {
    DisplayParamsReset(&current, 0, nullptr);
    DisplayParamsReset(&previous, 0, nullptr);
  }
  DisplayParams current;
  DisplayParams previous;
  int slot = -1;  // the image shown this frame and the last
  int lastSlot = -1;
  int loadMark = 0;    // the set's load counter when this button last looked
  int extraImage = 0;  // the extra image the scenario chose last (0..7)
};

// The slide: direction 1 showing, 0 hiding; progress 0..the duration last used.
struct SlideState {
  int direction = 1;
  int clock = 0;
  int progress = 0;
  int duration = 0;
};

struct SysBtnWork {
  // Empty before the first game start too: a render before it must release nobody's image.
  SysBtnWork() {
    std::fill(std::begin(namedSlots), std::end(namedSlots), -1);
    std::fill(std::begin(exSlots), std::end(exSlots), -1);
    DisplayParamsReset(&panel, 0, nullptr);
    DisplayParamsReset(&panelPrevious, 0, nullptr);
  }
  int set = -1;
  // 1 only when the panel image was loaded with a size; set may name a set while this is 0.
  int loaded = 0;
  int clickable = 0;
  int visible = 0;
  int panelSlot = -1;
  int btnSlot = -1;
  int namedSlots[kButtonImageCount];
  int exSlots[kExtraImageCount];
  DisplayParams panel;
  DisplayParams panelPrevious;
  // The panel's place at rest; drawnX and drawnY add the slide to it. The mouse tests use the
  // place at rest.
  int baseX = 0, baseY = 0;
  int rect[4] = {-1, -1, -1, -1};
  int drawnX = 0, drawnY = 0;
  int alpha = 0;
  ButtonWork buttons[kSysBtnButtonCount];
  // Goes up with each successful load, so the buttons and the panel notice a new set even when its
  // image has the old slot number.
  int loadCounter = 0;
  int panelLoadMark = 0;
  SysBtnFade windowFade = {1, 0, 0, 0};
  SlideState slide;
};

SysBtnWork work;

SysBtnGameState& Game() { return LiveStateBlock.specialCallMenuValues.sysBtn; }

const SysBtnSetConfig& SetConfig(int set) { return Gameexe.windows.sysBtn[set]; }

bool ValidSet(int set) { return set >= 0 && set < kSysBtnSetCount; }
bool ValidButton(int id) { return id >= 0 && id < kSysBtnButtonCount; }
bool BoxInUse(const SysBtnSetConfig& config, int id) { return config.buttons.boxes[id].mode != 0; }

bool InBacklog() {
  const int state = CurrentProcState();
  return state == kProcMessWindMsgBk || state == kProcMessWindMsgBkMove ||
         state == kProcFullScreenMsgBk;
}

void ResetDisplay(DisplayParams& current, DisplayParams& previous) {
  DisplayParamsReset(&current, 0, nullptr);
  DisplayParamsReset(&previous, 0, nullptr);
}

void ClearSlots() {
  work.panelSlot = work.btnSlot = -1;
  std::fill(std::begin(work.namedSlots), std::end(work.namedSlots), -1);
  std::fill(std::begin(work.exSlots), std::end(work.exSlots), -1);
}

// A saved fade may hold anything: a direction other than 1 counts as closed, a negative duration
// as none, the progress is kept within the duration.
void SanitiseFade(SysBtnFade& fade) {
  if (fade.direction != 1) fade.direction = 0;
  // The duration is mended before the progress, since std::clamp needs its upper bound to be no
  // less than 0.
  fade.duration = std::max(fade.duration, 0);
  fade.progress = std::clamp(fade.progress, 0, fade.duration);
}

// The value of an easing from start to end at progress of duration (duration > 0).
int EaseAt(int start, int end, int progress, int duration, int type) {
  AnimValue value;
  AnimValueSet(value, start, end, kAnimOnAnimClock, duration, end, type);
  return AnimValueEval(value, static_cast<std::uint32_t>(std::max(progress, 0)));
}

int64_t Elapsed(int now, int last) {
  // The subtraction is done in 32 unsigned bits and widened afterwards, so it survives the clock's
  // wrap: from 0xFFFFFFF0 to 0x10 is 32.
  return static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(last);
}

// One frame of a fade on the animation clock; its opacity 0..255.
int StepFade(SysBtnFade& fade, int now) {
  SanitiseFade(fade);
  const int64_t elapsed = Elapsed(now, fade.clock);
  fade.clock = now;
  const bool instant = SkipButtonAnim != 0 || fade.duration == 0;
  if (fade.direction == 1) {
    const int64_t progress = fade.progress + elapsed;
    fade.progress =
        instant || progress > fade.duration ? fade.duration : static_cast<int>(progress);
  } else {
    const int64_t progress = fade.progress - elapsed;
    fade.progress = instant || progress < 0 ? 0 : static_cast<int>(progress);
  }
  if (fade.duration > 0) return EaseAt(0, 255, fade.progress, fade.duration, kAnimLinear);
  return fade.direction == 1 ? 255 : 0;
}

// A new duration keeps the fade's share of the way done; without an old duration it stands at
// the end its direction reached.
int RescaledProgress(const SysBtnFade& fade, int duration) {
  // 75 of 150 becomes 150 of 300. The product is taken in 64 bits so that it cannot overflow.
  if (fade.duration > 0) {
    return static_cast<int>(int64_t{fade.progress} * duration / fade.duration);
  }
  return fade.direction == 1 ? duration : 0;
}

// Starts a fade toward direction over duration (immediate when not positive). The panel's visible
// flag follows an immediate fade at once.
void StartFade(SysBtnFade& fade, int direction, int duration, bool immediate) {
  SanitiseFade(fade);
  // A fade turned round midway goes on from where it stands: closing at 50 of 150 counts down from
  // 50 and does not jump to fully open first.
  fade.progress = RescaledProgress(fade, std::max(duration, 0));
  if (immediate || duration <= 0) {
    // Progress and duration both 0 is the form of a finished fade: FadeRuns says no and StepFade
    // goes by the direction alone.
    fade.progress = 0;
    duration = 0;
    work.visible = direction == 1 ? 1 : 0;
  }
  fade.direction = direction == 1 ? 1 : 0;
  // The clock starts at now, or the next StepFade would count the time since the fade last ran.
  fade.clock = AnimClock;
  fade.duration = duration;
}

bool FadeRuns(const SysBtnFade& fade) {
  return fade.direction == 1 ? fade.progress < fade.duration : fade.progress > 0;
}

// --- Loading -------------------------------------------------------------------------------

// 2 for an empty name, 1 when found, else 0 with the name copied out.
int ImageExists(const char* name, bool pdtToo, char* nameOut) {
  if (name[0] == '\0') return 2;
  if (FindImageFile(name, pdtToo).found != 0) return 1;
  if (nameOut != nullptr) StrCopy(nameOut, name, kImageNameSize);
  return 0;
}

// A missing image: in debug mode the log's headline and key line; outside it the file-error box,
// for the extra images a box of their own, at most six a run.
void ReportMissing(const char* message, const char* keyLine, bool extra) {
  if (DebugModeFlag != 0) {
    char headline[128];
    char detail[160];
    FormatString(headline, "%s%s", kFileErrHeadline, message);
    FormatString(detail, "%s%s", kDetailIndent, keyLine);
    DebugMsgReport(headline, detail, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  FormatString(SharedTextBuffer, "%s\n<Gameexe.ini>\n%s", message, keyLine);
  if (!extra) {
    ShowFileErrorBox();
    return;
  }
  if (SysBtnExBoxCount >= kSysBtnExBoxLimit) return;
  ++SysBtnExBoxCount;
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, SharedTextBuffer,
                           kFileErrorCaption, platform::MessageBoxKind::kOk);
}

// One image into a slot: a held slot or an empty name stays; a missing file is reported.
void LoadImage(int& slot, int found, const char* name, bool pdtToo, const char* message,
               const char* keyLine, bool extra) {
  // A slot that stays -1 after a failure marks the image as absent for OwnImage and UpdateButton;
  // the loading of the others goes on.
  if (slot != -1 || found == 2) return;
  if (found == 0) {
    ReportMissing(message, keyLine, extra);
    return;
  }
  slot = G00FsLoad(name, -1, 0, 1, pdtToo ? 0 : 1, 0, 0);
}

void LoadSetImages(int set) {
  const SysBtnSetConfig& config = SetConfig(set);
  // The key line is written in the form of Gameexe.ini for the error report: set 3 gives
  // #SYSBTN.003.NAME for its panel.
  char key[96];
  FormatString(key, "#SYSBTN.%03d.NAME=\"%s\"", set, config.name);
  LoadImage(work.panelSlot, SysBtnFileExists(set, nullptr), config.name, true, kPanelMissing, key,
            false);
  FormatString(key, "#SYSBTN.%03d.BTN=\"%s\"", set, config.btn);
  LoadImage(work.btnSlot, SysBtnBtnFileExists(set, nullptr), config.btn, false, kButtonMissing, key,
            false);
  for (int k = 0; k < kButtonImageCount; ++k) {
    const char* name = config.buttons.images[k];
    FormatString(key, "#SYSBTN.%03d.%s=\"%s\"", set, kButtonImageKeys[k], name);
    LoadImage(work.namedSlots[k], SysBtnNamedFileExists(set, k, nullptr), name, false,
              kButtonMissing, key, false);
  }
  for (int n = 0; n < kWindowButtonExtraCount; ++n) {
    for (int m = 0; m < kExtraButtonImageCount; ++m) {
      const char* name = config.buttons.extraImages[n][m];
      FormatString(key, "#SYSBTN.%03d.EXBTN_%03d_BTN.%03d=\"%s\"", set, n, m, name);
      // The images of all extra buttons lie in one flat array, button by button; OwnImage has to
      // use the same formula.
      LoadImage(work.exSlots[n * kExtraButtonImageCount + m],
                SysBtnExFileExists(set, n, m, nullptr), name, false, kButtonMissing, key, true);
    }
  }
}

// The panel's place by its anchor: 0 top, 1 bottom, 2 left, 3 right edge.
void PlacePanel(const SysBtnSetConfig& config, int width, int height) {
  // Only the anchored axis is overwritten; the other keeps its configured offset. Bottom with a
  // 480 high screen and a 40 high panel gives y 440 and a last row of 479. An anchor outside 1 to
  // 3 counts as top.
  int x = config.pos[1], y = config.pos[2];
  switch (config.pos[0]) {
    case 1:
      y = Gameexe.early.screenHeight - height;
      break;
    case 2:
      x = 0;
      break;
    case 3:
      x = Gameexe.early.screenWidth - width;
      break;
    default:
      y = 0;
      break;
  }
  work.baseX = x;
  work.baseY = y;
  work.rect[0] = x;
  work.rect[1] = y;
  work.rect[2] = x + width - 1;
  work.rect[3] = y + height - 1;
}

// --- The frame ------------------------------------------------------------------------------

int WantedSet() {
  const SysBtnGameState& game = Game();
  // The scenario's set wins while patMod is not 0, otherwise the player's frame type is used. An
  // unknown number falls back to set 0, so SysBtnUpdate asks for a valid one.
  const int set = game.patMod != 0 ? game.patNo : SystemSave.windowFrameType;
  return ValidSet(set) ? set : 0;
}

bool MouseOnPanel() {
  // The rectangle is that of the panel at rest, not where the slide has moved it, so a hidden
  // panel comes back when the mouse enters its place.
  const int x = Input.gameMouseX, y = Input.gameMouseY;
  return x >= work.rect[0] && x <= work.rect[2] && y >= work.rect[1] && y <= work.rect[3];
}

bool SlideHides() {
  // All of these must agree: the configuration and the player's option allow hiding, the
  // scenario's switch is on, the backlog was not opened from the panel and the mouse is elsewhere.
  return Gameexe.windows.sysBtnHideUse != 0 && SystemSave.autoHideSysBtn != 0 &&
         LiveStateBlock.settingEffect[kSlideSettingEffect] != 0 &&
         MsgBkBrowse.openedBySysBtn == 0 && !MouseOnPanel();
}

// A changed duration keeps the slide's share of the way done.
void RescaleSlide(int duration) {
  SlideState& s = work.slide;
  if (duration == s.duration) return;
  if (duration <= 0) {
    s.progress = 0;
  } else if (s.duration > 0) {
    s.progress = static_cast<int>(int64_t{s.progress} * duration / s.duration);
  } else {
    // Without an old duration the slide stands at the end its direction names, which after
    // SysBtnInit is fully shown.
    s.progress = s.direction == 1 ? duration : 0;
  }
  s.duration = duration;
}

// The slide's progress this frame; the frame that turns it adds nothing.
void StepSlide(int now) {
  SlideState& s = work.slide;
  const int64_t elapsed = Elapsed(now, s.clock);
  s.clock = now;
  const bool instant = SkipButtonAnim != 0 || s.duration <= 0;
  const int direction = SlideHides() ? 0 : 1;
  // The time that passed before the turn belongs to the old direction. After SysBtnInit, which
  // leaves the slide's clock at 0, a first frame that hides could otherwise jump straight to
  // hidden.
  const int64_t step = direction == s.direction ? elapsed : 0;
  s.direction = direction;
  if (direction == 0) {
    const int64_t progress = s.progress - step;
    s.progress = instant || progress < 0 ? 0 : static_cast<int>(progress);
  } else {
    const int64_t progress = s.progress + step;
    // A configured duration may be negative, hence the floor of 0.
    s.progress =
        instant || progress > s.duration ? std::max(s.duration, 0) : static_cast<int>(progress);
  }
}

// The slide's offsets and opacity: from the hidden ones at progress 0 to none at the duration.
void SlideOffsets(const SysBtnSetConfig& config, int* x, int* y, int* alpha) {
  const SlideState& s = work.slide;
  // With a hidden offset of -40 the panel is 40 pixels off its place at progress 0 and reaches it
  // at the full duration; the offsets slow down toward that end while the opacity changes evenly.
  const int hiddenX = config.hideParam[1], hiddenY = config.hideParam[2];
  const int hiddenAlpha = config.hideAlpha;
  if (s.duration > 0) {
    *x = EaseAt(hiddenX, 0, s.progress, s.duration, kAnimQuarticDecelerate);
    *y = EaseAt(hiddenY, 0, s.progress, s.duration, kAnimQuarticDecelerate);
    *alpha = EaseAt(hiddenAlpha, 255, s.progress, s.duration, kAnimLinear);
    return;
  }
  const bool shown = s.direction == 1;
  *x = shown ? 0 : hiddenX;
  *y = shown ? 0 : hiddenY;
  *alpha = shown ? 255 : hiddenAlpha;
}

bool PanelHiddenByOthers() {
  return MsgWinsHidden != 0 || CurrentProcState() == kProcFullScreenMsgBk ||
         MsgWinHiddenFlag != 0 || (SpecialCallActive != 0 && CallSwitches.sysBtn != 0);
}

// --- The buttons ----------------------------------------------------------------------------

// The button's own image, -1 when it has none.
int OwnImage(int id, ButtonWork& button) {
  if (id >= kWindowButtonExtra0 && id < kWindowButtonExtra0 + kWindowButtonExtraCount) {
    const int chosen = LiveStateBlock.windowButtonMode[id];
    // A number out of range leaves the last valid choice in force, so the button keeps its image.
    if (chosen >= 0 && chosen < kExtraButtonImageCount) button.extraImage = chosen;
    return work.exSlots[(id - kWindowButtonExtra0) * kExtraButtonImageCount + button.extraImage];
  }
  switch (id) {
    case kWindowButtonReadJump:
      // The entries follow the order of kButtonImageKeys, by which LoadSetImages fills them: 5 and
      // 6 are read jump off and on, 7 and 8 auto mode off and on, 9 voice replay. The remaining
      // ids index the array directly.
      return work.namedSlots[SkipSwitches.readSkipMode != 0 ? 6 : 5];
    case kWindowButtonAutoMode:
      return work.namedSlots[SystemSave.autoMode != 0 ? 8 : 7];
    case kWindowButtonVoiceReplay:
      return work.namedSlots[9];
    default:
      return work.namedSlots[id];
  }
}

bool HasPattern(int slot, int pattern) { return pattern < G00FsGetPatternCount(slot); }

bool BacklogButton(int id) {
  return id == kWindowButtonBacklog || id == kWindowButtonBacklogLeft ||
         id == kWindowButtonBacklogRight;
}

int MouseState(int id) {
  if (Hover.kind != kHoverSysBtn || Hover.id != id) return 0;
  // Pressed needs both the press to have started on this button and the mouse to be still over it;
  // dragged off, it returns to its plain look.
  return ButtonSets[0].pressStart == id ? kPatternPressed : kPatternHover;
}

int ButtonPattern(int id, int slot, int base, bool common) {
  if (LiveStateBlock.windowButtonUse[id] == 0) return base + kPatternDisabled;
  const bool backlog = InBacklog();
  const int window = id == kWindowButtonVoiceReplay && backlog ? FindFrontMsgWin() : -1;
  switch (IsMsgWinBtnUsable(id, window)) {
    case 1: {
      const int mouse = MouseState(id);
      if (mouse != 0) return base + mouse;
      const bool second = (id == kWindowButtonReadJump && SkipSwitches.readSkipMode != 0) ||
                          (id == kWindowButtonAutoMode && SystemSave.autoMode != 0);
      // Read jump and auto mode show their on state by another slot when they have own images (see
      // OwnImage), so only the common image needs this pattern, and only if it has one.
      if (common && second && HasPattern(slot, base + kPatternSecond)) {
        return base + kPatternSecond;
      }
      return base;
    }
    case 2:
      if (id == kWindowButtonReadJump) {
        // The common image keeps its fifth pattern for this look, an own image its fourth.
        const int look = base + kPatternSecond + (common ? 1 : 0);
        if (HasPattern(slot, look)) return look;
      }
      return base + kPatternDisabled;
    default:
      // With msgBkButtonDispMode 0 these buttons keep their plain look outside the backlog even
      // when the window reports them as not usable.
      if (BacklogButton(id) && !backlog && Gameexe.program.msgBkButtonDispMode == 0) return base;
      return base + kPatternDisabled;
  }
}

// The drawn rectangle of an image at its display values (none without an image), and the redraw
// of where it was and is when they changed. Values equal to the last frame's land where those
// did and need no redraw: another image raises the change count.
void PlaceImage(DisplayParams& disp, const DisplayParams& previous, int slot) {
  // The old rectangle is taken over first, because an unchanged image returns early and must keep
  // it for a later frame's redraw.
  disp.drawnX1 = previous.drawnX1;
  disp.drawnY1 = previous.drawnY1;
  disp.drawnX2 = previous.drawnX2;
  disp.drawnY2 = previous.drawnY2;
  if (disp == previous) return;
  disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
  if (slot >= 0 && disp.show != 0) G00FsCalcRect(slot, &disp, nullptr);
  DisplayParamsInvalidate(&disp, &previous, nullptr, nullptr);
}

void UpdateButton(const SysBtnSetConfig& config, int id) {
  ButtonWork& button = work.buttons[id];
  DisplayParams& disp = button.current;
  // Cleared first, with no early return: a button whose box went out of use still passes through
  // PlaceImage below, which redraws the spot it left.
  button.slot = -1;
  disp.show = 0;
  if (BoxInUse(config, id)) {
    const ButtonPlace& place = config.buttons.places[id];
    const ButtonBox& box = config.buttons.boxes[id];
    // A place of its own moves the picture only; SysBtnHitTest goes on using the box. Both are
    // relative to the panel.
    disp.x = (place.mode != 0 ? place.pos[0] : box.rect[0]) + work.drawnX;
    disp.y = (place.mode != 0 ? place.pos[1] : box.rect[1]) + work.drawnY;
    disp.show = work.visible;
    disp.alpha = static_cast<std::uint8_t>(work.alpha);
    const int own = OwnImage(id, button);
    const bool common = own < 0;
    // The common image holds eight patterns per button id: button 3 starts at 24, hover is 25,
    // pressed 26, disabled 27. An image of its own starts at 0.
    const int base = common ? id * 8 : 0;
    button.slot = common ? work.btnSlot : own;
    if (button.slot >= 0) disp.pattern = ButtonPattern(id, button.slot, base, common);
  }
  // The other display values would not show that the pixels behind them changed, so a new slot or
  // a newly loaded set raises the change count.
  if (button.slot != button.lastSlot || button.loadMark != work.loadCounter) ++disp.changeCount;
  button.lastSlot = button.slot;
  button.loadMark = work.loadCounter;
  PlaceImage(disp, button.previous, button.slot);
}

void InvertBox(int x1, int y1, int x2, int y2) {
  FilterRectRecord r = DrawSurfaceFilter(x1, y1, y2, DrawClip);
  r.reverse = 255;
  r.alpha = 255;
  FilterRectInPlace(x2, r);
}

}  // namespace

void SysBtnInit() {
  SysBtnGameState& game = Game();
  game.patMod = Gameexe.windows.sysBtnPatMod;
  game.patNo = Gameexe.windows.sysBtnPatNo;
  // Direction 0 with no duration gives opacity 0 in StepFade, so the panel starts out unseen.
  game.commandFade = {0, 0, 0, 0};
  work.set = -1;
  work.loaded = work.clickable = work.visible = 0;
  ClearSlots();
  ResetDisplay(work.panel, work.panelPrevious);
  for (ButtonWork& button : work.buttons) {
    ResetDisplay(button.current, button.previous);
    button.slot = button.lastSlot = -1;
    button.extraImage = 0;
  }
  work.windowFade = {1, 0, AnimClock, 0};
  work.slide = {};
}

void SysBtnFreeSet() {
  G00FsRelease(work.panelSlot);
  G00FsRelease(work.btnSlot);
  for (int slot : work.namedSlots) G00FsRelease(slot);
  for (int slot : work.exSlots) G00FsRelease(slot);
  // After the release the numbers have to go, since LoadImage skips a slot that is not -1.
  ClearSlots();
  work.set = -1;
  work.loaded = 0;
  work.clickable = 0;
}

void SysBtnLoadSet(int set) {
  if (set == work.set) return;
  const bool hadPanel = work.loaded != 0;
  SysBtnFreeSet();
  // The number is noted even when loading fails, so a set with a missing panel is reported once
  // and not on each frame.
  work.set = set;
  if (ValidSet(set)) {
    LoadSetImages(set);
    int width = 0, height = 0;
    if (work.panelSlot >= 0) G00FsGetPatternSize(work.panelSlot, 0, &width, &height);
    // A panel of no size would give an inverted rectangle: such a set is not loaded.
    if (width > 0 && height > 0) {
      work.loaded = 1;
      ++work.loadCounter;
      PlacePanel(SetConfig(set), width, height);
    }
  }
  // With nothing loaded, SysBtnUpdateButtons returns at once and asks for no redraw, so the old
  // panel has to be cleared by a full one.
  if (work.loaded == 0 && hadPanel) RequestFullRedraw();
}

void SysBtnUpdate() {
  SysBtnLoadSet(WantedSet());
  if (work.loaded == 0) return;
  work.clickable = work.visible = 0;
  const int now = AnimClock;
  // The fades and the slide advance even while the panel is hidden by others, so they do not catch
  // up in a jump when it returns.
  const int windowAlpha = StepFade(work.windowFade, now);
  SysBtnFade& command = Game().commandFade;
  const int commandAlpha = StepFade(command, now);
  const SysBtnSetConfig& config = SetConfig(work.set);
  RescaleSlide(config.hideParam[0]);
  StepSlide(now);
  int offsetX = 0, offsetY = 0, slideAlpha = 255;
  SlideOffsets(config, &offsetX, &offsetY, &slideAlpha);
  work.drawnX = work.baseX + offsetX;
  work.drawnY = work.baseY + offsetY;
  // The factors multiply with 255 counting as one: 128, 255 and 128 give 128, then 16384 / 255 =
  // 64.
  work.alpha = windowAlpha * commandAlpha / 255 * slideAlpha / 255;
  if (PanelHiddenByOthers()) return;
  const SysBtnFade& window = work.windowFade;
  // Clicks stop as soon as either fade turns to closing, while the panel stays visible until that
  // fade has run out.
  work.clickable = window.direction == 1 && command.direction == 1 ? 1 : 0;
  work.visible = (window.direction == 1 || window.progress > 0) &&
                         (command.direction == 1 || command.progress > 0)
                     ? 1
                     : 0;
}

void SysBtnUpdateButtons() {
  if (work.loaded == 0) return;
  const SysBtnSetConfig& config = SetConfig(work.set);
  DisplayParams& panel = work.panel;
  panel.x = work.drawnX;
  panel.y = work.drawnY;
  panel.pattern = 0;
  panel.show = work.visible;
  panel.alpha = static_cast<std::uint8_t>(work.alpha);
  if (work.panelLoadMark != work.loadCounter) ++panel.changeCount;
  work.panelLoadMark = work.loadCounter;
  PlaceImage(panel, work.panelPrevious, work.panelSlot);
  for (int id = 0; id < kSysBtnButtonCount; ++id) UpdateButton(config, id);
}

void SysBtnDraw() {
  if (work.loaded == 0 || !ValidSet(work.set)) return;
  const SysBtnSetConfig& config = SetConfig(work.set);
  if (work.panel.show != 0 && work.panel.alpha != 0) G00FsDraw(work.panelSlot, &work.panel);
  for (int id = 0; id < kSysBtnButtonCount; ++id) {
    const ButtonWork& button = work.buttons[id];
    if (!BoxInUse(config, id) || button.slot < 0) continue;
    if (button.current.show == 0 || button.current.alpha == 0) continue;
    G00FsDraw(button.slot, &button.current);
  }
  if (DebugModeFlag == 0 || SystemSave.debugOverlayFlags[kButtonBoxOverlay] == 0) return;
  for (int id = 0; id < kSysBtnButtonCount; ++id) {
    const ButtonBox& box = config.buttons.boxes[id];
    if (box.mode == 0 || box.rect[2] <= 0 || box.rect[3] <= 0) continue;
    // The overlay shows the areas SysBtnHitTest checks, at the panel's place at rest, and not the
    // pictures.
    const int x = work.baseX + box.rect[0], y = work.baseY + box.rect[1];
    InvertBox(x, y, x + box.rect[2] - 1, y + box.rect[3] - 1);
  }
}

void SysBtnCommit() {
  // Belongs after the drawing: once the values are copied, the next frame sees only new changes.
  // Left out, PlaceImage would go on comparing with an old frame.
  DisplayParamsCopy(&work.panel, &work.panelPrevious, nullptr, nullptr);
  for (ButtonWork& button : work.buttons) {
    DisplayParamsCopy(&button.current, &button.previous, nullptr, nullptr);
  }
}

int IsSysBtnPanelShown() { return work.loaded != 0 && work.visible != 0 ? 1 : 0; }

int IsSysBtnShown() { return IsSysBtnPanelShown(); }

int SysBtnCurrentSet() { return work.set; }

int SysBtnHitTest(int id) {
  if (work.loaded == 0 || work.clickable == 0 || !ValidButton(id) || !ValidSet(work.set)) return 0;
  const ButtonBox& box = SetConfig(work.set).buttons.boxes[id];
  if (box.mode == 0 || box.rect[2] <= 0 || box.rect[3] <= 0) return 0;
  const int x1 = work.baseX + box.rect[0], y1 = work.baseY + box.rect[1];
  const int x = Input.gameMouseX, y = Input.gameMouseY;
  // The last pixel is included, so 1 is taken off the size: a box at 10 of width 20 takes x 10 to
  // 29.
  return x >= x1 && x <= x1 + box.rect[2] - 1 && y >= y1 && y <= y1 + box.rect[3] - 1 ? 1 : 0;
}

int SysBtnStartOpenClose(int direction, int mode) {
  StartFade(work.windowFade, direction, kWindowFadeMs,
            SkipButtonAnim != 0 || mode == 0 || mode == -1);
  // The fade is started with or without a loaded set, but the result is 1 only when there is a
  // panel whose fade is still to run.
  return work.loaded != 0 && FadeRuns(work.windowFade) ? 1 : 0;
}

int IsSysBtnFading() { return work.loaded != 0 && FadeRuns(work.windowFade) ? 1 : 0; }

void WindowExBtnStartOpenClose(int direction, int mode, int duration) {
  // Unlike in the window's fade, mode 0 does not make this one immediate; a duration of 0 or less
  // does.
  StartFade(Game().commandFade, direction, duration, SkipButtonAnim != 0 || mode == -1);
}

int SysBtnFileExists(int set, char* nameOut) {
  // A number out of range counts as found, so it is not reported as a missing file.
  if (!ValidSet(set)) return 1;
  return ImageExists(SetConfig(set).name, true, nameOut);
}

int SysBtnBtnFileExists(int set, char* nameOut) {
  if (!ValidSet(set)) return 1;
  return ImageExists(SetConfig(set).btn, false, nameOut);
}

int SysBtnNamedFileExists(int set, int image, char* nameOut) {
  if (!ValidSet(set) || image < 0 || image >= kButtonImageCount) return 1;
  return ImageExists(SetConfig(set).buttons.images[image], false, nameOut);
}

int SysBtnExFileExists(int set, int extra, int image, char* nameOut) {
  if (!ValidSet(set) || extra < 0 || extra >= kWindowButtonExtraCount || image < 0 ||
      image >= kExtraButtonImageCount) {
    return 1;
  }
  return ImageExists(SetConfig(set).buttons.extraImages[extra][image], false, nameOut);
}

}  // namespace sf
