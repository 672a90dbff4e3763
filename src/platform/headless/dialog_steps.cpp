/*
 * Turns a text script into steps and plays them on a dialog as the player's actions.
 * ParseDialogSteps cuts the text at semicolons and ParseStep reads each part into a DialogStep.
 * ApplyDialogStep then finds the control the step names, has StepFits refuse what the control
 * cannot take, and changes the dialog or sends the handler an event. The handler runs in the
 * middle of a step and may change the dialog, so some cases look the control up again by its id.
 * Moves and sizes of windows go through ApplyWindowStep instead. RecordedDialog stands apart and
 * makes a copy that no longer needs its list sources.
 */
#include "platform/headless/dialog_steps.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"

namespace sf::platform::headless {
namespace {

// The rest of the step after one space, as typed.
bool ReadText(std::istringstream& in, std::string* text) {
  // ReadScriptNumber stops before the space that follows the id, and just that one is dropped: a
  // second space belongs to the text. An empty text fails the step.
  if (in.peek() == ' ') in.get();
  std::getline(in, *text);
  return !text->empty();
}

// A script word and the step it stands for. The tables group words by the arguments that follow
// them, so ParseStep needs one branch per table, and a new word with the same arguments needs only
// a new entry.
struct StepWord {
  const char* word;
  DialogStepKind kind;
};
// Words followed by an id and a value.
constexpr StepWord kIdValueSteps[] = {
    {"set", DialogStepKind::kSet},     {"keydown", DialogStepKind::kKeyDown},
    {"keyup", DialogStepKind::kKeyUp}, {"tab", DialogStepKind::kChooseTab},
    {"wheel", DialogStepKind::kWheel},
};
// Words followed by an id and a row.
constexpr StepWord kRowSteps[] = {
    {"select", DialogStepKind::kSelectRow},        {"click", DialogStepKind::kClickRow},
    {"dblclick", DialogStepKind::kDoubleClickRow}, {"rclick", DialogStepKind::kRightClickRow},
    {"check", DialogStepKind::kToggleRowCheck},
};
// Words followed by an id and a point, x then y.
constexpr StepWord kImageSteps[] = {
    {"ipress", DialogStepKind::kImagePress},       {"imove", DialogStepKind::kImageMove},
    {"irelease", DialogStepKind::kImageRelease},   {"idblclick", DialogStepKind::kImageDoubleClick},
    {"irpress", DialogStepKind::kImageRightPress},
};

// The table's length is deduced from the argument. The result points into the table, or is null
// for a word it does not hold, which sends ParseStep on to its next branch.
template <std::size_t N>
const StepWord* Find(const StepWord (&table)[N], const std::string& word) {
  for (const StepWord& entry : table) {
    if (word == entry.word) return &entry;
  }
  return nullptr;
}

// Reads one part of the script: the first word picks the branch, the branch reads its arguments in
// order. On failure *step may be half filled, so the caller must drop it. Whether the control
// exists or has such a row is not known here; StepFits checks that when the step is applied.
bool ParseStep(const std::string& text, DialogStep* step) {
  std::istringstream in(text);
  std::string word;
  if (!(in >> word)) return false;
  if (const StepWord* entry = Find(kIdValueSteps, word)) {
    step->kind = entry->kind;
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->value)) return false;
  } else if (const StepWord* row = Find(kRowSteps, word)) {
    step->kind = row->kind;
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->row)) return false;
    std::string modifier;
    // Only select reads a modifier. After click and the other row words a third word stays in the
    // stream and the check at the end refuses it. Without a modifier the read fails and kNone
    // stays.
    if (step->kind == DialogStepKind::kSelectRow && in >> modifier) {
      if (modifier == "shift") {
        step->modifier = RowModifier::kShift;
      } else if (modifier == "ctrl") {
        step->modifier = RowModifier::kCtrl;
      } else {
        return false;
      }
    }
  } else if (const StepWord* image = Find(kImageSteps, word)) {
    step->kind = image->kind;
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->x) ||
        !ReadScriptNumber(in, &step->y))
      return false;
  } else if (word == "type" || word == "drop") {
    step->kind = word == "type" ? DialogStepKind::kType : DialogStepKind::kDrop;
    // The text takes everything up to the end of the part, spaces included, so there are no
    // leftover words to check. It cannot hold a semicolon, as the script was already cut there.
    return ReadScriptNumber(in, &step->id) && ReadText(in, &step->textUtf8);
  } else if (word == "press") {
    step->kind = DialogStepKind::kPress;
    if (!ReadScriptNumber(in, &step->id)) return false;
  } else if (word == "wait") {
    step->kind = DialogStepKind::kWait;
    // A negative wait is refused here because ApplyDialogStep casts the value to unsigned, where
    // -1 would become a sleep of some 49 days.
    if (!ReadScriptNumber(in, &step->value) || step->value < 0) return false;
  } else if (word == "scroll") {
    step->kind = DialogStepKind::kScroll;
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->value) ||
        !ReadScriptNumber(in, &step->x)) {
      return false;
    }
  } else if (word == "colwidth") {
    step->kind = DialogStepKind::kColumnWidth;
    // The script gives the column before the width: "colwidth 5 2 80" puts 2 in x and 80 in value.
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->x) ||
        !ReadScriptNumber(in, &step->value) || step->value < 0) {
      return false;
    }
  } else if (word == "top") {
    step->kind = DialogStepKind::kListTop;
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &step->row)) return false;
  } else if (word == "move" || word == "size") {
    step->kind = word == "move" ? DialogStepKind::kMoveWindow : DialogStepKind::kSizeWindow;
    Rect& r = step->rect;
    // The id must be written, though ApplyWindowStep does not use it. A rectangle without width or
    // height is refused.
    if (!ReadScriptNumber(in, &step->id) || !ReadScriptNumber(in, &r.x) ||
        !ReadScriptNumber(in, &r.y) || !ReadScriptNumber(in, &r.width) ||
        !ReadScriptNumber(in, &r.height) || r.width <= 0 || r.height <= 0) {
      return false;
    }
    // A size needs a sixth number, the edge, within the range of sizing codes. A move reads none,
    // so a sixth number there is a leftover and fails at the end.
    if (step->kind == DialogStepKind::kSizeWindow &&
        (!ReadScriptNumber(in, &step->value) || step->value < kSizingLeft ||
         step->value > kSizingBottomRight)) {
      return false;
    }
  } else if (word == "end") {
    std::string how;
    if (!(in >> how)) return false;
    step->kind = DialogStepKind::kEnd;
    if (how == "ok" || how == "cancel") {
      step->end = how == "ok" ? DialogEnd::kOk : DialogEnd::kCancel;
    } else {
      // Anything but ok or cancel must be a button's id, so "end 7" becomes the same step as
      // "press 7". The word has left the main stream already and gets one of its own, which lets
      // ReadScriptNumber accept hexadecimal here too.
      std::istringstream number(how);
      step->kind = DialogStepKind::kPress;
      if (!ReadScriptNumber(number, &step->id)) return false;
    }
  } else {
    return false;
  }
  std::string rest;
  // A word left over fails the step, so "press 5 6" is refused rather than read as "press 5".
  return !(in >> rest);
}

bool IsKind(const DialogControl& control, std::initializer_list<DialogControlKind> kinds) {
  for (DialogControlKind kind : kinds) {
    if (control.kind == kind) return true;
  }
  return false;
}

// A list view counts its rows through its own data, which may come from a source; lists and tab
// bars count their items.
int RowsOf(const DialogControl& control) {
  return control.kind == DialogControlKind::kListView ? ListRowCount(control.listView)
                                                      : static_cast<int>(control.itemsSjis.size());
}

void Notify(DialogSpec& dialog, const DialogChange& onChange, DialogEvent event) {
  NotifyDialog(dialog, onChange, event);
}

// The fields not set here keep their defaults; callers fill in what their kind of event needs
// before sending it.
DialogEvent EventFor(DialogEventKind kind, int id) {
  DialogEvent event;
  event.kind = kind;
  event.id = id;
  return event;
}

// Lets the handler hear the key first and then does what the key does by itself: Back Space
// deletes, Return reports or presses, Escape closes. Releasing a key has no action of its own.
void ApplyKey(DialogSpec& dialog, const DialogChange& onChange, DialogControl& control, int vk,
              bool down) {
  const int id = control.id;
  const bool edit = control.kind == DialogControlKind::kEdit;
  const bool listView = control.kind == DialogControlKind::kListView;
  // A dialog that hears keys gets both presses and releases from any control. Otherwise only a
  // press on a list view is reported.
  if (dialog.hearKeys || (listView && down)) {
    DialogEvent event = EventFor(DialogEventKind::kKey, id);
    event.key = vk;
    event.down = down;
    Notify(dialog, onChange, event);
  }
  // The handler may have ended the dialog on hearing the key; a button must not be pressed after
  // that.
  if (!down || dialog.ended) return;
  if (vk == kVkBack && edit && !control.textSjis.empty()) {
    // Back Space takes the last character, both bytes of a double-byte one.
    std::size_t last = 0;
    // The scan runs from the front because a trail byte can have the value of a lead byte, so the
    // last byte alone does not tell where its character starts. For 41 82 A0 (hex), last goes 0,
    // then 1, at reaches 3, and the cut to 1 byte leaves 41. A lead byte with nothing after it
    // counts as one byte.
    for (std::size_t at = 0; at < control.textSjis.size();) {
      last = at;
      const auto byte = static_cast<unsigned char>(control.textSjis[at]);
      const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
      at += lead && at + 1 < control.textSjis.size() ? 2 : 1;
    }
    control.textSjis.resize(last);
    Notify(dialog, onChange, EventFor(DialogEventKind::kChanged, id));
  } else if (vk == kVkReturn && edit) {
    // Return in an edit is reported as the edit's own event and does not go on to press the
    // dialog's button.
    Notify(dialog, onChange, EventFor(DialogEventKind::kEnter, id));
  } else if (vk == kVkReturn && EnterButton(dialog, id) != 0) {
    if (DialogControl* button = FindDialogControl(dialog, EnterButton(dialog, id))) {
      PressDialogControl(dialog, *button, onChange);
    }
  } else if (vk == kVkEscape && dialog.closable) {
    // In a dialog that is not closable Escape does nothing and the step still succeeds, whereas
    // "end cancel" is refused with a reason.
    EndDialog(dialog, kIdCancel);
  }
}

// Turns a step on an image into one event at the step's point, unscaled. StepFits has already
// checked the control and, except for moves and releases, that the point lies in the picture.
void ApplyImage(DialogSpec& dialog, const DialogChange& onChange, const DialogStep& step) {
  DialogEvent event;
  event.id = step.id;
  event.x = step.x;
  event.y = step.y;
  event.kind = DialogEventKind::kMouse;
  switch (step.kind) {
    case DialogStepKind::kImagePress:
      event.mouse = ImageMouse::kLeftDown;
      break;
    case DialogStepKind::kImageMove:
      event.mouse = ImageMouse::kMove;
      break;
    case DialogStepKind::kImageRelease:
      event.mouse = ImageMouse::kLeftUp;
      break;
    case DialogStepKind::kImageRightPress:
      event.mouse = ImageMouse::kRightDown;
      break;
    default:
      // Of the kinds ApplyDialogStep sends here only the double click is left. It is an event kind
      // of its own and carries no mouse action.
      event.kind = DialogEventKind::kDoubleClick;
      break;
  }
  Notify(dialog, onChange, event);
}

using Kind = DialogControlKind;

// Whether the step fits the control it names; *error says why not.
bool StepFits(const DialogSpec& dialog, const DialogControl& control, const DialogStep& step,
              std::string* error) {
  // Returns false after writing the reason, so that a check can be written as the condition or
  // else the refusal.
  auto refuse = [&](const std::string& why) {
    *error = "control " + std::to_string(control.id) + ": " + why;
    return false;
  };
  switch (step.kind) {
    case DialogStepKind::kSet:
      // -1 stands for no selection and is allowed: with three items, -1 to 2 pass and 3 is
      // refused.
      if (IsKind(control, {Kind::kList, Kind::kListView, Kind::kTabBar}) &&
          (step.value < -1 || step.value >= RowsOf(control))) {
        return refuse("no item " + std::to_string(step.value));
      }
      if (IsKind(control, {Kind::kSlider, Kind::kUpDown, Kind::kScrollBar}) &&
          (step.value < control.minimum || step.value > control.maximum)) {
        return refuse(std::to_string(step.value) + " is out of its range");
      }
      // Kinds in none of the three lists, such as a check box, take any value.
      if (IsKind(control, {Kind::kStatic, Kind::kGroupBox, Kind::kGroupEnd, Kind::kImage,
                           Kind::kButton, Kind::kPushButton, Kind::kStatusGrip, Kind::kEdit})) {
        return refuse("it has no value to set");
      }
      return true;
    case DialogStepKind::kType:
      return control.kind == Kind::kEdit || refuse("it is not an edit");
    case DialogStepKind::kDrop:
      return (control.kind == Kind::kEdit && control.acceptsDrops) ||
             refuse("it takes no dropped files");
    case DialogStepKind::kPress:
      return IsKind(control, {Kind::kButton, Kind::kPushButton, Kind::kCheck, Kind::kRadio,
                              Kind::kPushCheck}) ||
             refuse("it cannot be pressed");
    case DialogStepKind::kSelectRow:
    case DialogStepKind::kClickRow:
    case DialogStepKind::kDoubleClickRow:
    case DialogStepKind::kRightClickRow:
    case DialogStepKind::kToggleRowCheck:
      if (!IsKind(control, {Kind::kList, Kind::kListView})) return refuse("it has no rows");
      if (step.kind == DialogStepKind::kToggleRowCheck &&
          (control.kind != Kind::kListView || !control.listView.checkBoxes)) {
        return refuse("its rows have no check boxes");
      }
      // A plain list has a click and a double click, but no right click.
      if (step.kind == DialogStepKind::kRightClickRow && control.kind != Kind::kListView) {
        return refuse("it is not a list view");
      }
      return (step.row >= 0 && step.row < RowsOf(control)) ||
             refuse("no row " + std::to_string(step.row));
    case DialogStepKind::kScroll:
      if (control.kind != Kind::kScrollBar) return refuse("it is not a scroll bar");
      // Both ends of the scroll codes and of the bar's range are allowed.
      return (step.value >= kSbLineUp && step.value <= kSbEndScroll && step.x >= control.minimum &&
              step.x <= control.maximum) ||
             refuse("bad scroll code or position");
    case DialogStepKind::kChooseTab:
      if (control.kind != Kind::kTabBar) return refuse("it is not a tab bar");
      // Unlike set, tab does not accept -1: the player can only choose a tab that is there.
      return (step.value >= 0 && step.value < RowsOf(control)) ||
             refuse("no tab " + std::to_string(step.value));
    case DialogStepKind::kImagePress:
    case DialogStepKind::kImageMove:
    case DialogStepKind::kImageRelease:
    case DialogStepKind::kImageDoubleClick:
    case DialogStepKind::kImageRightPress:
      if (control.kind != Kind::kImage) return refuse("it is not an image");
      // A move while held may leave the picture, as a captured mouse does.
      return step.kind == DialogStepKind::kImageMove ||
             step.kind == DialogStepKind::kImageRelease ||
             (step.x >= 0 && step.y >= 0 && step.x < control.imageWidth &&
              step.y < control.imageHeight) ||
             refuse("the point lies outside the picture");
    case DialogStepKind::kWheel:
      return control.kind == Kind::kImage || refuse("it is not an image");
    case DialogStepKind::kColumnWidth:
      if (control.kind != Kind::kListView) return refuse("it is not a list view");
      return (step.x >= 0 && step.x < static_cast<int>(control.listView.columns.size())) ||
             refuse("no column " + std::to_string(step.x));
    case DialogStepKind::kListTop:
      if (control.kind != Kind::kListView) return refuse("it is not a list view");
      return (step.row >= 0 && step.row < RowsOf(control)) ||
             refuse("no row " + std::to_string(step.row));
    default:
      (void)dialog;
      // Key presses and releases end up here: any control that is shown and enabled may get them.
      return true;
  }
}

}  // namespace

// Takes a whole word or nothing: "12a" fails because the parse must end at the word's end, "010"
// is 10 and "0x10" is 16. A sign before 0x is not read as hexadecimal, so "-0x10" fails. *value is
// left alone on failure.
bool ReadScriptNumber(std::istringstream& in, int* value) {
  std::string word;
  if (!(in >> word)) return false;
  // Decimal, or hexadecimal after 0x (a leading 0 does not mean octal here).
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  char* end = nullptr;
  const long parsed = std::strtol(word.c_str(), &end, hex ? 16 : 10);
  // The limits keep the result within an int where long is wider. They also refuse a number too
  // long for strtol, which then returns the largest or smallest long.
  if (end == word.c_str() || *end != '\0' || parsed < -1000000000L || parsed > 1000000000L) {
    return false;
  }
  *value = static_cast<int>(parsed);
  return true;
}

// Adds all the steps or none: they gather in a local list and reach *steps, after what it already
// holds, only when every part could be read.
bool ParseDialogSteps(std::string_view text, std::vector<DialogStep>* steps) {
  std::istringstream in{std::string(text)};
  std::string part;
  std::vector<DialogStep> parsed;
  while (std::getline(in, part, ';')) {
    // Blank parts are skipped, so a semicolon at the end or two in a row do no harm.
    if (part.find_first_not_of(" \t\r") == std::string::npos) continue;
    DialogStep step;
    if (!ParseStep(part, &step)) return false;
    parsed.push_back(step);
  }
  // A script with no step in it counts as unreadable, not as an empty success.
  if (parsed.empty()) return false;
  steps->insert(steps->end(), parsed.begin(), parsed.end());
  return true;
}

// Handles the steps that need no control first (wait, move, size, end), then finds and checks the
// control for the others. On true the step was carried out, which does not mean the handler heard
// an event: a column's width and a list's top row change silently.
bool ApplyDialogStep(DialogSpec& dialog, const DialogChange& onChange, const DialogStep& step,
                     std::string* error) {
  if (step.kind == DialogStepKind::kWait) {
    const std::uint32_t before = TimeGetTime();
    Sleep(static_cast<std::uint32_t>(step.value));
    DialogEvent tick = EventFor(DialogEventKind::kTick, 0);
    // The tick carries the time the clock moved during the sleep, not the time the script asked
    // for.
    tick.elapsedMs = TimeGetTime() - before;
    Notify(dialog, onChange, tick);
    return true;
  }
  if (step.kind == DialogStepKind::kMoveWindow || step.kind == DialogStepKind::kSizeWindow) {
    *error = "only a window of the debug window host is moved or sized";
    return false;
  }
  if (step.kind == DialogStepKind::kEnd) {
    // Only a cancel depends on closable; "end ok" ends any dialog.
    if (step.end == DialogEnd::kCancel && !dialog.closable) {
      *error = "the dialog cannot be closed, only ended by its buttons";
      return false;
    }
    EndDialog(dialog, step.end == DialogEnd::kOk ? kIdOk : kIdCancel);
    return true;
  }
  DialogControl* control = FindDialogControl(dialog, step.id);
  // A hidden control is treated as a missing one, since the player could not reach it.
  if (control == nullptr || !control->visible) {
    *error = "no control " + std::to_string(step.id) + " is shown";
    return false;
  }
  if (!control->enabled) {
    *error = "control " + std::to_string(step.id) + " is disabled";
    return false;
  }
  // The cases below index rows and columns without checking again, so they rely on this call
  // coming first.
  if (!StepFits(dialog, *control, step, error)) return false;
  // Kept as a copy because the type and row cases need it to find the control again after the
  // handler has run.
  const int id = control->id;
  switch (step.kind) {
    case DialogStepKind::kSet:
      if (control->kind == Kind::kList || control->kind == Kind::kListView) {
        // SelectListRow is given the handler, so no event is sent here for a row. For -1 there is
        // no row to select: the value is cleared and the change reported directly.
        if (step.value >= 0) {
          SelectListRow(dialog, *control, step.value, SelectMode::kOnly, onChange);
        } else {
          control->value = -1;
          Notify(dialog, onChange, EventFor(DialogEventKind::kChanged, id));
        }
      } else {
        // The value is set before the event, so the handler already finds the new one in the
        // dialog.
        SetDialogValue(dialog, id, step.value);
        Notify(dialog, onChange, EventFor(DialogEventKind::kChanged, id));
      }
      break;
    case DialogStepKind::kType: {
      const std::string& text = step.textUtf8;
      // Typed a character at a time, with a change event after each one the edit takes, as from a
      // keyboard. The minimum keeps a character cut off at the end of the text from reaching past
      // it.
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            std::min(Utf8CharacterLength(static_cast<unsigned char>(text[at])), text.size() - at);
        // Looked up for each character, because the handler of the previous one may have removed
        // the edit; the rest of the text is then dropped.
        DialogControl* edit = FindDialogControl(dialog, id);
        if (edit == nullptr) break;
        if (TypeIntoEdit(*edit, text.substr(at, length)) > 0) {
          Notify(dialog, onChange, EventFor(DialogEventKind::kChanged, id));
        }
        at += length;
      }
      break;
    }
    case DialogStepKind::kDrop: {
      DialogEvent event = EventFor(DialogEventKind::kDrop, id);
      // The edit's text is not changed here; what becomes of the path is up to the handler.
      // textLost tells it that the Shift-JIS form does not hold the path exactly.
      event.textSjis = Utf8ToSjis(step.textUtf8);
      event.textLost = !SjisHoldsExactly(step.textUtf8);
      Notify(dialog, onChange, event);
      break;
    }
    case DialogStepKind::kPress:
      PressDialogControl(dialog, *control, onChange);
      break;
    case DialogStepKind::kKeyDown:
    case DialogStepKind::kKeyUp:
      ApplyKey(dialog, onChange, *control, step.value, step.kind == DialogStepKind::kKeyDown);
      break;
    case DialogStepKind::kSelectRow:
    case DialogStepKind::kClickRow:
    case DialogStepKind::kDoubleClickRow:
    case DialogStepKind::kRightClickRow: {
      // Only select can carry a modifier, so the three clicks always select their row alone.
      const SelectMode mode = step.modifier == RowModifier::kShift  ? SelectMode::kRange
                              : step.modifier == RowModifier::kCtrl ? SelectMode::kToggle
                                                                    : SelectMode::kOnly;
      // The row is selected before the click is reported, so the handler of the click meets the
      // new selection.
      SelectListRow(dialog, *control, step.row, mode, onChange);
      DialogEvent event = EventFor(DialogEventKind::kClick, id);
      event.row = step.row;
      if (step.kind == DialogStepKind::kDoubleClickRow) event.kind = DialogEventKind::kDoubleClick;
      if (step.kind == DialogStepKind::kRightClickRow) event.kind = DialogEventKind::kRightClick;
      // Selecting may have run the handler, so the control is looked up again, and one that is
      // gone counts as no list view.
      const bool listView = FindDialogControl(dialog, id) != nullptr &&
                            FindDialogControl(dialog, id)->kind == Kind::kListView;
      // Select reports no click. On a list view all three clicks are reported, on a plain list
      // only the double click: there "click 5 2" amounts to "select 5 2".
      if (step.kind != DialogStepKind::kSelectRow &&
          (listView || event.kind == DialogEventKind::kDoubleClick)) {
        Notify(dialog, onChange, event);
      }
      break;
    }
    case DialogStepKind::kToggleRowCheck:
      ToggleListRowCheck(dialog, *control, step.row, onChange);
      break;
    case DialogStepKind::kScroll: {
      DialogEvent event = EventFor(DialogEventKind::kScroll, id);
      event.scrollCode = step.value;
      event.position = step.x;
      Notify(dialog, onChange, event);
      break;
    }
    case DialogStepKind::kChooseTab:
      SetDialogValue(dialog, id, step.value);
      Notify(dialog, onChange, EventFor(DialogEventKind::kChanged, id));
      break;
    case DialogStepKind::kWheel: {
      DialogEvent event = EventFor(DialogEventKind::kWheel, id);
      event.wheelDelta = step.value;
      Notify(dialog, onChange, event);
      break;
    }
    case DialogStepKind::kColumnWidth:
      // StepFits has checked the column. The width may be 0, and the handler hears nothing.
      control->listView.columns[static_cast<std::size_t>(step.x)].width = step.value;
      break;
    case DialogStepKind::kListTop:
      control->topIndex = step.row;
      break;
    default:
      // The five image steps are what is left here.
      ApplyImage(dialog, onChange, step);
      break;
  }
  return true;
}

// Works in a fixed order: raise the size to the minimum, store the proposal in the dialog, let the
// handler hear it, then pull the caption into the host.
void ApplyWindowStep(DialogSpec& dialog, const DialogChange& onChange, const DialogStep& step,
                     WindowSize host) {
  const bool sizing = step.kind == DialogStepKind::kSizeWindow;
  Rect proposed = step.rect;
  if (sizing) {
    // Only sizing is held to the minimum: with a minWidth of 200, a proposed 150 becomes 200. A
    // move keeps the script's size as given.
    proposed.width = std::max(proposed.width, dialog.minWidth);
    proposed.height = std::max(proposed.height, dialog.minHeight);
  }
  dialog.rect = proposed;
  DialogEvent event = EventFor(sizing ? DialogEventKind::kSizing : DialogEventKind::kMoving, 0);
  event.rect = proposed;
  event.edge = sizing ? step.value : 0;
  Notify(dialog, onChange, event);
  // Starts from dialog.rect and not from proposed, so what the handler changed is kept, yet is
  // held inside the host as well.
  dialog.rect = KeepCaptionInside(dialog.rect, host, kToolCaptionPixels);
}

DialogSpec RecordedDialog(const DialogSpec& dialog) {
  DialogSpec copy = dialog;
  for (DialogControl& control : copy.controls) {
    ListViewData& list = control.listView;
    // A list view without sources already holds its rows, and the plain copy is enough. One source
    // is reason enough to write out both texts and states.
    if (!list.cellSource && !list.rowStateSource) continue;
    const int rows = ListRowCount(list);
    // Gathered beside the list, because ListCellText and ListRowState still read from it until the
    // loop is done.
    std::vector<std::vector<std::string>> texts(static_cast<std::size_t>(rows));
    std::vector<std::uint32_t> states(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
        texts[static_cast<std::size_t>(row)].push_back(ListCellText(list, row, column));
      }
      states[static_cast<std::size_t>(row)] = ListRowState(list, row);
    }
    list.rows = std::move(texts);
    list.rowStates = std::move(states);
    // With the sources cleared, the copy shows the rows just written and no longer calls back into
    // the code that supplied them.
    list.cellSource = nullptr;
    list.rowStateSource = nullptr;
  }
  return copy;
}

}  // namespace sf::platform::headless
