/*
 * Displays the script line being executed in a tabbed source window and can hold execution there.
 * ShowSourceDebuggerLine takes the interpreter's position, draws it in tab 0 and moves the scene
 * that was left into the history tabs behind it. Scrolling, marking a line or picking a history
 * tab instead changes that tab's record and redraws from it. DrawSourceView leaves what it drew in
 * SourceView, and the code reads the top line, scene and tab back from there, so a drawing must
 * come before its result is stored. Nothing is followed until InitWindow has set pageOpen.
 */
#include "debugger/source/source_debugger.h"

#include <algorithm>

#include "base/debug_mode.h"
#include "base/dialog_utils.h"
#include "base/file_access.h"
#include "base/format.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/editor_launch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/saves/save_state_block.h"
#include "resources/menus.h"

namespace sf {

SourceDebuggerStateRecord SourceDebuggerState;
// Mirrors the Break check box. The code tests this value rather than the control, so the two must
// be changed together.
int SourceDebuggerBreakRequested = 0;
// Lets one call of ShowSourceDebuggerLine draw even with tracing off or the position unchanged. It
// stays set until a call gets past all the tests there.
int SourceDebuggerForceShow = 0;

namespace {

constexpr int kSlot = kDebugWindowSlotSource;
constexpr int kTabBarId = 20451;
constexpr int kBreakId = 20051;
constexpr int kNextId = 20437;
constexpr int kAutoTraceId = 20495;
constexpr int kClickAdvanceId = 20273;
constexpr int kStatusId = 50000;
constexpr int kViewId = 20449;
constexpr int kVScrollId = 20452;
constexpr int kHScrollId = 20450;
// The nine commands stand for the even sizes 8 to 24: 10095 is 8, 10097 is 8 + 2 * 2 = 12 and
// 10103 is 24.
constexpr int kFirstFontCommand = 10095;
constexpr int kLastFontCommand = 10103;
// The distance from this command is the tabHistoryMode value: 0 here, 1 for the next one.
constexpr int kHistoryAllCommand = 10104;
constexpr int kHistoryOnceCommand = 10105;
constexpr int kDefaultFontSize = 12;
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 24;
constexpr int kWheelNotch = 120;
constexpr int kWheelLines = 3;

constexpr char kBreakOffCaption[] = "\x83u\x83\x8c\x81[\x83N (F3)";  // ブレーク (F3)
// ﾌﾞﾚｰｸ 解除 (F3)
constexpr char kBreakOnCaption[] = "\xcc\xde\xda\xb0\xb8 \x89\xf0\x8f\x9c (F3)";
constexpr char kTabCaptionFormat[] = "%04d";
constexpr char kNoSceneCaption[] = "????";

// Where each control stays when the window is sized.
struct AnchoredControl {
  int id;
  int type;
};
constexpr AnchoredControl kAnchored[] = {
    {kTabBarId, 3},    {kViewId, 2},         {kVScrollId, 7}, {kHScrollId, 6}, {kBreakId, 0},
    {kAutoTraceId, 0}, {kClickAdvanceId, 0}, {kNextId, 1},    {kStatusId, 6},
};
// Entry i belongs to kAnchored[i]; InitWindow fills them and OnSize applies them.
ControlAnchor anchors[std::size(kAnchored)];

// The options live in the system save record, so a write through this reference changes that
// record at once.
SourceDebuggerOptions& Options() { return SystemSave.sourceDebuggerOptions; }

platform::DialogControl* Control(int id) {
  platform::DialogSpec* spec = DebugWindowSpec(kSlot);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

// Reads as unchecked when the window or the control does not exist.
int Checked(int id) {
  const platform::DialogControl* control = Control(id);
  return control != nullptr ? control->value & 1 : 0;
}

void SetChecked(int id, int value) {
  if (platform::DialogControl* control = Control(id)) control->value = value;
}

// Follows the flag, not the check box, so it has to be called after the flag has its new value.
void SetBreakCaption() {
  if (platform::DialogControl* control = Control(kBreakId)) {
    control->textSjis = SourceDebuggerBreakRequested != 0 ? kBreakOnCaption : kBreakOffCaption;
  }
}

// Every item is set, not just the new choice, which also removes the mark from the previous one.
void UpdateMenuChecks() {
  platform::DialogSpec* spec = DebugWindowSpec(kSlot);
  if (spec == nullptr) return;
  for (int command = kFirstFontCommand; command <= kLastFontCommand; ++command) {
    if (platform::MenuItem* item = FindMenuItemById(spec->tool.menu, command)) {
      item->checked = Options().fontSize == kMinFontSize + 2 * (command - kFirstFontCommand);
    }
  }
  for (int command : {kHistoryAllCommand, kHistoryOnceCommand}) {
    if (platform::MenuItem* item = FindMenuItemById(spec->tool.menu, command)) {
      item->checked = Options().tabHistoryMode == command - kHistoryAllCommand;
    }
  }
}

SourceTabRecord& SelectedTab() { return SourceDebuggerState.tabs[SourceDebuggerState.selectedTab]; }

// The selected tab from its record, not following execution.
void RedrawSelectedTab() {
  const SourceDebuggerStateRecord& state = SourceDebuggerState;
  const SourceTabRecord& tab = state.tabs[state.selectedTab];
  // The 0 marks a drawing that does not follow execution; ShowSourceDebuggerLine passes 1 in its
  // place.
  DrawSourceView(tab.scene, tab.top, state.selectedTab, tab.selected, tab.exit, 0, state.shown);
}

// Rewrites only captions whose scene differs from the one they were written for. Scene 12 gives
// 0012, and -1, a tab without a scene, gives the question marks.
void UpdateTabCaptions() {
  platform::DialogControl* bar = Control(kTabBarId);
  if (bar == nullptr) return;
  bar->itemsSjis.resize(kSourceTabs);
  for (int i = 0; i < kSourceTabs; ++i) {
    SourceTabRecord& tab = SourceDebuggerState.tabs[i];
    if (tab.scene == tab.captionScene) continue;
    char caption[16];
    if (tab.scene == -1) {
      FormatString(caption, "%s", kNoSceneCaption);
    } else {
      FormatString(caption, kTabCaptionFormat, tab.scene);
    }
    bar->itemsSjis[i] = caption;
    tab.captionScene = tab.scene;
  }
}

void MoveTab(int from, int to) {
  SourceTabRecord& target = SourceDebuggerState.tabs[to];
  // captionScene describes the text now on the target's tab, not the record moving in. Keeping it
  // lets UpdateTabCaptions see that the caption is out of date.
  const int caption = target.captionScene;
  target = SourceDebuggerState.tabs[from];
  target.captionScene = caption;
}

// Tab 0 (still the scene shown before) goes into the history.
void PushHistory(int scene) {
  SourceTabRecord* tabs = SourceDebuggerState.tabs;
  // With no earlier scene, or while execution stays in the same scene, there is nothing to move.
  if (tabs[0].scene == -1 || tabs[0].scene == scene) return;
  int last = kSourceTabs - 1;
  // In mode 1 a scene already in the history gives up its old place, so it is not listed twice.
  // With tabs 10, 20, 30, 40 and scene 30 entered, last is 2 and the shift gives 10, 10, 20, 40;
  // the caller then puts 30 into tab 0. In mode 0 every tab shifts and the oldest drops out.
  if (Options().tabHistoryMode == 1) {
    for (int i = 1; i < kSourceTabs; ++i) {
      if (tabs[i].scene == scene) {
        last = i;
        break;
      }
    }
  }
  // Runs from the back so that each record is copied on before it is overwritten.
  for (int i = last; i >= 1; --i) MoveTab(i - 1, i);
}

enum class TabLookup { kEmpty, kSame, kInHistory, kNotFound };

// Finds the marks to show for a scene about to be drawn; both come back cleared unless a tab
// supplies them. It must run before PushHistory, which can overwrite the tab found here.
TabLookup LookUpTab(int scene, SourcePosition* selected, SourcePosition* exit) {
  const SourceTabRecord* tabs = SourceDebuggerState.tabs;
  *selected = *exit = {};
  if (tabs[0].scene == -1) return TabLookup::kEmpty;
  if (tabs[0].scene == scene) {
    *selected = tabs[0].selected;
    *exit = tabs[0].exit;
    return TabLookup::kSame;
  }
  // Only mode 1 takes marks back from the history; in mode 0 a scene entered again starts without
  // them.
  if (Options().tabHistoryMode == 1) {
    for (int i = 1; i < kSourceTabs; ++i) {
      if (tabs[i].scene != scene) continue;
      *selected = tabs[i].selected;
      *exit = tabs[i].exit;
      return TabLookup::kInHistory;
    }
  }
  return TabLookup::kNotFound;
}

// The scroll bar's new top for a scroll code, clamped to its range; false when it cannot move.
bool ScrolledTop(int code, int trackPosition, int* top) {
  // The track position counts only for the two thumb codes. True is returned even if the top stays
  // where it was; false means a missing bar or an unknown code.
  const platform::DialogControl* bar = Control(kVScrollId);
  if (bar == nullptr) return false;
  const int minimum = bar->minimum;
  // The last top that still fills a page: with a maximum of 99 and a page of 20 it is 80. If the
  // text is shorter than a page this falls below the minimum, and the final clamp then gives the
  // minimum.
  const int last = bar->maximum - bar->page + 1;
  const int position = bar->value;
  int next = position;
  switch (code) {
    case platform::kSbLineUp:
      if (position > minimum) next = position - 1;
      break;
    case platform::kSbLineDown:
      if (position < last) next = position + 1;
      break;
    case platform::kSbPageUp:
      next = position - bar->page;
      break;
    case platform::kSbPageDown:
      next = position + bar->page;
      break;
    case platform::kSbThumbPosition:
    case platform::kSbThumbTrack:
      next = trackPosition;
      break;
    case platform::kSbTop:
      next = minimum;
      break;
    case platform::kSbBottom:
      next = last;
      break;
    default:
      return false;
  }
  *top = std::max(minimum, std::min(next, last));
  return true;
}

// The new top must be in the tab's record before the redraw, which takes it from there.
void ScrollTo(int code, int trackPosition) {
  int top = 0;
  if (!ScrolledTop(code, trackPosition, &top)) return;
  if (platform::DialogControl* bar = Control(kVScrollId)) bar->value = top;
  SelectedTab().top = top;
  RedrawSelectedTab();
}

// Maps keys to scroll codes that ignore the track position, hence the zeros.
void ScrollByKey(int key) {
  switch (key) {
    case platform::kVkUp:
      ScrollTo(platform::kSbLineUp, 0);
      break;
    case platform::kVkDown:
      ScrollTo(platform::kSbLineDown, 0);
      break;
    case platform::kVkPrior:
      ScrollTo(platform::kSbPageUp, 0);
      break;
    case platform::kVkNext:
      ScrollTo(platform::kSbPageDown, 0);
      break;
    case platform::kVkHome:
      ScrollTo(platform::kSbTop, 0);
      break;
    case platform::kVkEnd:
      ScrollTo(platform::kSbBottom, 0);
      break;
    default:
      break;
  }
}

void ScrollByWheel(int delta) {
  const platform::DialogControl* bar = Control(kVScrollId);
  if (bar == nullptr || delta == 0) return;
  int notches = delta / kWheelNotch;
  // A turn smaller than one notch still counts as a whole one, so fine wheels move the view too. A
  // delta of 240 scrolls 2 * 3 = 6 lines up, and -30 scrolls 3 lines down.
  if (notches == 0) notches = delta > 0 ? 1 : -1;
  ScrollTo(platform::kSbThumbPosition, bar->value - notches * kWheelLines);
}

// The line under a point of the view.
int LineAt(int y) { return y / SourceView.lineHeight + SourceView.lastTop; }

// The left button marks the line under the pointer and the right button removes the mark.
void OnViewMouse(const DebugWindowEvent& event) {
  const auto mouse = static_cast<platform::ImageMouse>(event.code);
  if (mouse == platform::ImageMouse::kLeftDown) {
    SelectedTab().selected = {SourceView.lastScene, LineAt(event.y)};
    RedrawSelectedTab();
  } else if (mouse == platform::ImageMouse::kRightDown) {
    SelectedTab().selected = {};
    RedrawSelectedTab();
  }
}

void OnCommand(int control) {
  switch (control) {
    case kBreakId:
      SourceDebuggerBreakRequested = Checked(kBreakId);
      if (SourceDebuggerBreakRequested != 0) {
        // The argument 1 says the request comes from the window, so the current line is shown
        // without setting the hold; the next new line reached by execution sets it.
        ShowSourceDebuggerLine(1);
      } else {
        // Switching Break off must also release a hold already in force.
        SourceDebuggerHold = 0;
      }
      SetBreakCaption();
      break;
    case kClickAdvanceId:
      Options().clickAdvances = Checked(kClickAdvanceId);
      break;
    case kNextId:
      // Break stays requested, so the hold returns at the next line shown for execution.
      SourceDebuggerHold = 0;
      break;
    case kAutoTraceId:
      Options().autoTrace = Checked(kAutoTraceId);
      if (Options().autoTrace != 0) {
        // The current position may equal the one last shown, and without this flag it would not be
        // drawn.
        SourceDebuggerForceShow = 1;
        ShowSourceDebuggerLine(1);
      }
      break;
    default:
      break;
  }
}

void OnMenu(int command) {
  if (command >= kFirstFontCommand && command <= kLastFontCommand) {
    // The 1 asks for a redraw, as the window already has contents. Command 10099 gives size 8 + 2
    // * 4 = 16.
    SetSourceDebuggerFontSize(kMinFontSize + 2 * (command - kFirstFontCommand), 1);
  } else if (command == kHistoryAllCommand || command == kHistoryOnceCommand) {
    Options().tabHistoryMode = command - kHistoryAllCommand;
    UpdateMenuChecks();
  }
}

void OnTabChange(int tab) {
  if (tab < 0 || tab >= kSourceTabs) return;
  // Must be set before the call below, since ShowSourceDebuggerLine does nothing unless tab 0 is
  // selected.
  SourceDebuggerState.selectedTab = tab;
  if (tab == 0) {
    ShowSourceDebuggerLine(1);
  } else {
    RedrawSelectedTab();
  }
}

// Brings the window to a fresh state: the view, file cache, tabs, flags and last shown position
// are all reset, while the options survive if a window placement was stored.
void InitWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  if (FileExists(SceneSourcesFolder(), -1, -1) != 2) DebugSettingsDlgShow();
  SourceDebuggerStateRecord& state = SourceDebuggerState;
  state.shown = {};
  SourceDebuggerBreakRequested = 0;
  SourceDebuggerHold = 0;
  ReleaseSourceViewBitmap();
  ReleaseSourceViewFont();
  ResetSourceView();
  ClearSourceFileCache();
  // Without a stored placement the options start from font size 12 and zeros.
  if (DebugPlacementOf(slot).notStored != 0) Options() = {0, 0, kDefaultFontSize, 0};
  DialogModel* model = DebugWindowModel(slot);
  for (std::size_t i = 0; i < std::size(kAnchored); ++i) {
    ControlAnchorInit(model, &anchors[i], kAnchored[i].id, 2, kAnchored[i].type);
  }
  if (platform::DialogSpec* spec = DebugWindowSpec(slot)) {
    spec->tool.menu = LoadMenuResource(kMenuSourceDebugger);
  }
  UpdateMenuChecks();
  // No redraw yet, because the tab records are cleared only on the next line.
  SetSourceDebuggerFontSize(Options().fontSize, 0);
  for (SourceTabRecord& tab : state.tabs) tab = {};
  if (platform::DialogControl* bar = Control(kTabBarId)) {
    // Written here directly, because UpdateTabCaptions passes over tabs whose scene and
    // captionScene agree.
    bar->itemsSjis.assign(kSourceTabs, kNoSceneCaption);
    bar->value = 0;
  }
  state.selectedTab = 0;
  SetChecked(kAutoTraceId, Options().autoTrace);
  SetChecked(kClickAdvanceId, Options().clickAdvances);
  SetChecked(kBreakId, SourceDebuggerBreakRequested);
  SetBreakCaption();
  if (platform::DialogControl* bar = Control(kVScrollId)) bar->vertical = true;
  // Set last: until then ShowSourceDebuggerLine returns at once and cannot draw into a
  // half-prepared window.
  state.pageOpen = 1;
}

// The controls are placed and the layout applied before the redraw, so that the text is drawn for
// the new size.
void OnSize(int slot, const DebugWindowEvent& event) {
  for (const ControlAnchor& anchor : anchors) {
    ControlAnchorApply(anchor, event.width, event.height);
  }
  ApplyDebugWindowModel(slot);
  RedrawSelectedTab();
}

// The controls on which the arrow, page, Home and End keys scroll the source view.
bool IsScrollKeyControl(int control) {
  return control == kBreakId || control == kAutoTraceId || control == kClickAdvanceId ||
         control == kNextId;
}

}  // namespace

// Returns 1 only when a line was drawn. The argument is 0 for a call made by execution and nonzero
// for one made by the window; only the former can set the hold.
int ShowSourceDebuggerLine(int fromUserInterface) {
  SourceDebuggerStateRecord& state = SourceDebuggerState;
  if (DebugModeFlag == 0 || SpecialCallActive != 0 || DebugWindowTable[kSlot] == 0 ||
      state.pageOpen == 0) {
    return 0;
  }
  // Something has to ask for the line: Break, automatic tracing or a forced show.
  if (SourceDebuggerBreakRequested == 0 && Options().autoTrace == 0 &&
      SourceDebuggerForceShow == 0) {
    return 0;
  }
  // While a history tab is selected its view is left undisturbed; this also returns before the
  // hold would be set.
  if (state.selectedTab != 0) return 0;
  const SourcePosition current{LiveStateBlock.interpContext.scene,
                               LiveStateBlock.interpContext.line};
  // An unchanged position is skipped only if tab 0's following view was the last thing drawn.
  // After a scroll or another tab it is drawn again.
  if (current == state.shown && SourceView.lastTab == 0 && SourceView.lastFollow == 1 &&
      SourceDebuggerForceShow == 0) {
    return 0;
  }
  SourceDebuggerForceShow = 0;
  if (fromUserInterface == 0 && SourceDebuggerBreakRequested != 0) {
    // The hold is set before the other debug windows are refreshed for the stopping point.
    SourceDebuggerHold = 1;
    RefreshDebugWindowsKeepObjects();
  }
  SourcePosition selected, exit;
  if (LookUpTab(current.scene, &selected, &exit) != TabLookup::kSame) {
    // Execution has left tab 0's scene, and state.shown is still the last line shown there. With
    // {12, 340} shown and {15, 1} current, tab 0 gets {12, 340} as its exit and PushHistory
    // carries it into tab 1. Both shown and tab 0 must therefore be overwritten later than this.
    state.tabs[0].exit = state.shown;
  }
  state.shown = current;
  DrawSourceView(current.scene, current.line, 0, selected, exit, 1, current);
  // Comes before tab 0 is filled, since it reads the previous scene from that tab.
  PushHistory(current.scene);
  SourceTabRecord& tab = state.tabs[0];
  tab.scene = current.scene;
  // The drawing above chose the top line itself, so it is read back here for later redraws and
  // scrolling.
  tab.top = SourceView.lastTop;
  tab.selected = selected;
  // The exit position is filled in only when execution leaves this scene.
  tab.exit = {};
  UpdateTabCaptions();
  return 1;
}

// Flips Break from the check box state, opening the window first if necessary. It repeats the flag
// and hold handling of OnCommand, so a change to one usually belongs in the other.
void ToggleSourceDebuggerBreak() {
  if (DebugWindowTable[kSlot] == 0) {
    DebugWindowTable[kSlot] = CreateDebugWindow(kSlot);
    if (SystemSave.debugWindowsHidden == 1) {
      ReopenDebugWindows();
      SystemSave.debugWindowsHidden = 0;
    }
  }
  // Without its window Break cannot be shown switched on: it stays off.
  if (DebugWindowTable[kSlot] == 0 || Checked(kBreakId) != 0) {
    SetChecked(kBreakId, 0);
    SourceDebuggerBreakRequested = 0;
    SourceDebuggerHold = 0;
  } else {
    SetChecked(kBreakId, 1);
    SourceDebuggerBreakRequested = 1;
    ShowSourceDebuggerLine(1);
  }
  SetBreakCaption();
}

// ShowSourceDebuggerLine stored lastTop straight after its call. If the drawing was finished only
// here, the value must be fetched again, or the next redraw from the record would start at an old
// line.
void StepSourceDebugger() {
  if (DebugWindowTable[kDebugWindowSlotSource] == 0 || StepSourceFiles() == 0) return;
  // Tab 0's drawing that waited follows execution: its top is the tab's.
  if (SourceView.lastTab == 0 && SourceView.lastFollow == 1) {
    SourceDebuggerState.tabs[0].top = SourceView.lastTop;
  }
}

void CloseSourceDebugger(int) {
  ReleaseSourceViewBitmap();
  ReleaseSourceViewFont();
  FreeSourceFileCache();
  // Keeps ShowSourceDebuggerLine from drawing with the released bitmap and font until InitWindow
  // has run again.
  SourceDebuggerState.pageOpen = 0;
}

// Returns 1 for the opening and 0 for the other messages handled here; the rest go to the common
// DebugWindowMessage.
int SourceDebuggerProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitWindow(slot);
      return 1;
    case DebugWindowMsg::kCommand:
      if (event.code == kBnClicked) OnCommand(event.control);
      return 0;
    case DebugWindowMsg::kMenu:
      OnMenu(event.code);
      return 0;
    case DebugWindowMsg::kNotify:
      if (event.control == kTabBarId && event.code == kTcnSelChange) OnTabChange(event.position);
      if (event.control == kViewId && event.code == kNmDblClk) {
        // Like a mark, the double click refers to the scene and top line last drawn, which need
        // not be where execution is.
        OpenSceneSourceInEditor(SourceView.lastScene, LineAt(event.y));
      }
      return 0;
    case DebugWindowMsg::kMouse:
      if (event.control == kViewId) OnViewMouse(event);
      return 0;
    case DebugWindowMsg::kVScroll:
      if (event.control == kVScrollId) ScrollTo(event.code, event.position);
      return 0;
    case DebugWindowMsg::kKey:
      if (event.down && IsScrollKeyControl(event.control)) ScrollByKey(event.key);
      return 0;
    case DebugWindowMsg::kWheel:
      ScrollByWheel(event.delta);
      return 0;
    case DebugWindowMsg::kSize:
      OnSize(slot, event);
      return 0;
    default:
      return DebugWindowMessage(slot, event);
  }
}

// Takes the size as given; the range is checked in SanitizeSourceDebuggerOptions. A zero redraw
// serves InitWindow, where no tab is ready to be drawn.
void SetSourceDebuggerFontSize(int size, int redraw) {
  Options().fontSize = size;
  SetSourceViewFont(size);
  UpdateMenuChecks();
  if (redraw == 0) return;
  ResetSourceView();
  RedrawSelectedTab();
}

// Checks each option by itself, so one bad value does not cost the others. Only the sizes the menu
// offers are kept: 13 and 26 both become 12, while 8 and 24 stay.
void SanitizeSourceDebuggerOptions(SourceDebuggerOptions& options) {
  if (options.autoTrace != 0 && options.autoTrace != 1) options.autoTrace = 0;
  if (options.clickAdvances != 0 && options.clickAdvances != 1) options.clickAdvances = 0;
  if (options.fontSize < kMinFontSize || options.fontSize > kMaxFontSize ||
      options.fontSize % 2 != 0) {
    options.fontSize = kDefaultFontSize;
  }
  if (options.tabHistoryMode != 0 && options.tabHistoryMode != 1) options.tabHistoryMode = 0;
}

}  // namespace sf
