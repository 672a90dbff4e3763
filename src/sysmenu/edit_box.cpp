#include "sysmenu/edit_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/text_fields.h"
#include "sysmenu/sysmenu_hooks.h"
#include "text/fonts.h"

namespace sf {

EditBoxWindow EditBoxWindows[kEditBoxCount];

namespace {

// What the field takes: the text without its terminator.
constexpr int kEditBoxTextLimit = kEditBoxTextSize - 1;
// The boxes' smallest size and font height in window pixels.
constexpr int kMinBoxPixels = 6;
constexpr int kMinFontPixels = 4;

bool IsBox(int box) { return box >= 0 && box < kEditBoxCount; }

EditBoxSettings& Record(int box) { return LiveStateBlock.editBoxSettings[box]; }

bool InUse(int box) { return IsBox(box) && Record(box).inUse != 0; }

bool HasWindow(int box) { return InUse(box) && EditBoxWindows[box].field != 0; }

// The box of a field in use, -1 none.
int BoxOfField(int field) {
  const int box = field - kEditBoxControlBase;
  return HasWindow(box) && EditBoxWindows[box].field == field ? box : -1;
}

uint32_t Rgb(int red, int green, int blue) {
  return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue);
}

EditBoxStyle BoxStyle(int box) {
  const EditBoxSettings& r = Record(box);
  EditBoxStyle style;
  style.textColour = Rgb(r.textRed, r.textGreen, r.textBlue);
  style.backColour = Rgb(r.backRed, r.backGreen, r.backBlue);
  int height = EditBoxWindows[box].fontHeight;
  if (height <= 0) height = 16;
  style.fontHeight = std::clamp(height, 8, 256);
  // The message font made current at that height, with the font system's fall-backs.
  SetTextFont(-1, style.fontHeight, -1, -1, 0);
  if (CurrentFont.handle != nullptr) style.fontFamily = InstalledFamily(CurrentFont.face);
  return style;
}

// The next box in use with a field after box (step 1) or before it (step -1), cyclically over
// the 15 others; -1 none.
int NextBoxWithWindow(int box, int step) {
  for (int tries = 1; tries < kEditBoxCount; ++tries) {
    const int other = ((box + step * tries) % kEditBoxCount + kEditBoxCount) % kEditBoxCount;
    if (HasWindow(other)) return other;
  }
  return -1;
}

bool IsOtherBoxField(int field, int box) {
  const int other = BoxOfField(field);
  return other >= 0 && other != box;
}

void ImeOn() { platform::SetInputMethodOpen(true); }

void ImeOff() { platform::SetInputMethodOpen(false); }

// What a box's field tells: the markers, the input method and the focus moving with Tab.
void OnFieldEvent(const platform::TextFieldEvent& event) {
  const int box = BoxOfField(event.id);
  if (box < 0) return;
  EditBoxWindow& window = EditBoxWindows[box];
  using Kind = platform::TextFieldEventKind;
  switch (event.kind) {
    case Kind::kFocusGained:
      EditBoxMarkers.focusGained = box;
      window.hasFocus = 1;
      if (!IsOtherBoxField(event.otherId, box)) ImeOn();
      break;
    case Kind::kFocusLost:
      EditBoxMarkers.focusLost = box;
      window.hasFocus = 0;
      if (!IsOtherBoxField(event.otherId, box)) ImeOff();
      break;
    case Kind::kKeyDown:
      if (event.key == platform::kVkTab) {
        const int next = NextBoxWithWindow(box, event.shift ? -1 : 1);
        if (next >= 0) platform::FocusTextField(EditBoxWindows[next].field);
      } else if (event.key == platform::kVkReturn && !event.repeat) {
        EditBoxMarkers.enter = box;
      } else if (event.key == platform::kVkEscape && !event.repeat) {
        EditBoxMarkers.escape = box;
      }
      break;
    case Kind::kRightButtonDown:
      if (window.hasFocus == 0) platform::FocusTextField(window.field);
      break;
    case Kind::kMouseMove:
      // The move also reaches the main window, so the game mouse follows the cursor by itself.
      break;
  }
}

// Where the game picture sits in the client area.
void PictureRect(int* x, int* y, int* width, int* height) {
  if (SysMenuShell.pictureRect != nullptr) {
    SysMenuShell.pictureRect(x, y, width, height);
    return;
  }
  *x = 0;
  *y = 0;
  *width = Gameexe.early.screenWidth;
  *height = Gameexe.early.screenHeight;
}

// Game units scaled to the picture: v * picture / screen, in 64 bits.
int Scale(int64_t v, int picture, int screen) {
  return screen > 0 ? static_cast<int>(v * picture / screen) : static_cast<int>(v);
}

// The settings and text of a box, taken before its creation clears them.
struct BoxCopy {
  EditBoxSettings settings;
  std::string text;
};

BoxCopy CopyOf(int box, std::string text) { return {Record(box), std::move(text)}; }

void CreateFromCopy(int box, const BoxCopy& copy) {
  const EditBoxSettings& s = copy.settings;
  EditBoxCreate(box, s.x, s.y, s.width, s.height, s.fontSize, s.textRed, s.textGreen, s.textBlue,
                s.backRed, s.backGreen, s.backBlue);
  EditBoxSetText(box, copy.text.c_str());
}

// The field's text, or the empty text for a box without one.
std::string FieldText(int box) {
  return HasWindow(box) ? platform::TextFieldText(EditBoxWindows[box].field) : std::string();
}

}  // namespace

void EditBoxInitAll() {
  LiveStateBlock.focusedEditBox = -1;
  ResetEditBoxEventMarkers();
  for (int box = 0; box < kEditBoxCount; ++box) {
    if (EditBoxWindows[box].field != 0) platform::DestroyTextField(EditBoxWindows[box].field);
    EditBoxWindows[box] = {};
    Record(box).inUse = 0;
    Record(box).text[0] = '\0';
  }
  platform::SetTextFieldHandler(OnFieldEvent);
}

void EditBoxCreate(int box, int x, int y, int width, int height, int fontSize, int textRed,
                   int textGreen, int textBlue, int backRed, int backGreen, int backBlue) {
  ResetEditBoxEventMarkers();
  if (!IsBox(box)) return;
  if (InUse(box)) EditBoxDestroy(box, 1);
  if (width < 0 || height < 0) return;
  EditBoxSettings& r = Record(box);
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  r.fontSize = fontSize;
  r.textRed = std::clamp(textRed, 0, 255);
  r.textGreen = std::clamp(textGreen, 0, 255);
  r.textBlue = std::clamp(textBlue, 0, 255);
  r.backRed = std::clamp(backRed, 0, 255);
  r.backGreen = std::clamp(backGreen, 0, 255);
  r.backBlue = std::clamp(backBlue, 0, 255);

  // The fit into the game screen, in 64 bits: a scenario's x near the int limit plus its width
  // must not wrap.
  const int64_t screenWidth = Gameexe.early.screenWidth;
  const int64_t screenHeight = Gameexe.early.screenHeight;
  int64_t left = std::max(x, 0);
  int64_t top = std::max(y, 0);
  int64_t right = left + width - 1;
  int64_t bottom = top + height - 1;
  if (right >= screenWidth) {
    const int64_t shift = right - screenWidth + 1;
    left -= shift;
    right -= shift;
  }
  if (bottom >= screenHeight) {
    const int64_t shift = bottom - screenHeight + 1;
    top -= shift;
    bottom -= shift;
  }
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  const int64_t fitWidth = right - left + 1;
  const int64_t fitHeight = bottom - top + 1;
  const int64_t font = std::min<int64_t>(fontSize, fitHeight - 2);

  int pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
  PictureRect(&pictureLeft, &pictureTop, &pictureWidth, &pictureHeight);
  const int sw = static_cast<int>(screenWidth), sh = static_cast<int>(screenHeight);
  platform::TextFieldSpec spec;
  spec.rect.x = Scale(left, pictureWidth, sw) + pictureLeft;
  spec.rect.y = Scale(top, pictureHeight, sh) + pictureTop;
  spec.rect.width = std::max(Scale(fitWidth, pictureWidth, sw), kMinBoxPixels);
  spec.rect.height = std::max(Scale(fitHeight, pictureHeight, sh), kMinBoxPixels);
  EditBoxWindow& window = EditBoxWindows[box];
  window = {};
  window.fontHeight = std::max(Scale(font, pictureWidth, sw), kMinFontPixels);

  const EditBoxStyle style = BoxStyle(box);
  spec.fontFamilySjis = style.fontFamily;
  spec.fontPixels = style.fontHeight;
  spec.textColour = style.textColour;
  spec.backColour = style.backColour;
  spec.limit = kEditBoxTextLimit;
  const int field = kEditBoxControlBase + box;
  if (!platform::CreateTextField(field, spec)) return;
  window.field = field;
  ImeOn();
  r.inUse = 1;
}

void EditBoxDestroy(int box, int imeOff) {
  if (!IsBox(box)) return;
  ResetEditBoxEventMarkers();
  if (InUse(box)) {
    if (EditBoxWindows[box].field != 0) platform::DestroyTextField(EditBoxWindows[box].field);
    EditBoxWindows[box] = {};
    Record(box).inUse = 0;
    Record(box).text[0] = '\0';
  }
  if (imeOff != 0) EditBoxImeOffIfUnused();
}

void EditBoxDestroyAll() {
  for (int box = 0; box < kEditBoxCount; ++box) EditBoxDestroy(box, 0);
  EditBoxImeOffIfUnused();
}

void EditBoxImeOffIfUnused() {
  if (IsAnyEditBoxOpen() == 0) ImeOff();
}

void EditBoxSetText(int box, const char* text) {
  if (!HasWindow(box)) return;
  platform::SetTextFieldText(EditBoxWindows[box].field, text != nullptr ? text : "");
}

void EditBoxGetText(int box, char* buffer, int size) {
  if (!IsBox(box) || buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (HasWindow(box)) StrCopy(buffer, FieldText(box).c_str(), size);
}

void EditBoxSetFocus(int box) {
  if (!IsBox(box)) return;
  const int target = HasWindow(box) ? box : NextBoxWithWindow(box, 1);
  if (target >= 0) platform::FocusTextField(EditBoxWindows[target].field);
}

void EditBoxStoreTexts() {
  LiveStateBlock.focusedEditBox = -1;
  for (int box = 0; box < kEditBoxCount; ++box) {
    if (!InUse(box)) continue;
    if (HasWindow(box)) StrCopy(Record(box).text, FieldText(box).c_str(), kEditBoxTextSize);
    if (EditBoxWindows[box].hasFocus != 0) LiveStateBlock.focusedEditBox = box;
  }
}

void EditBoxRecreateAll() {
  // The loaded block's records are outside data: a focus outside the boxes is none, and a text
  // is read within its record.
  int focused = LiveStateBlock.focusedEditBox;
  if (focused < -1 || focused >= kEditBoxCount) focused = -1;
  for (int box = 0; box < kEditBoxCount; ++box) {
    if (!InUse(box)) continue;
    const char* text = Record(box).text;
    CreateFromCopy(box, CopyOf(box, std::string(text, strnlen(text, kEditBoxTextSize))));
  }
  if (focused != -1) EditBoxSetFocus(focused);
}

void EditBoxRecreateKeepText() {
  int focused = -1;
  for (int box = 0; box < kEditBoxCount; ++box) {
    // A box of a load still waiting for its fade-in keeps its stored text until then.
    if (!HasWindow(box)) continue;
    if (EditBoxWindows[box].hasFocus != 0) focused = box;
    CreateFromCopy(box, CopyOf(box, FieldText(box)));
  }
  if (focused != -1) EditBoxSetFocus(focused);
}

int EditBoxOnCtlColor(int field, EditBoxStyle* style) {
  const int box = BoxOfField(field);
  if (box < 0 || style == nullptr) return 0;
  *style = BoxStyle(box);
  return 1;
}

int EditBoxIsCursorOver() {
  return BoxOfField(platform::TextFieldAt(platform::GetCursorPosition())) >= 0 ? 1 : 0;
}

int EditBoxIsOwnWindow(int field) { return BoxOfField(field) >= 0 ? 1 : 0; }

int EditBoxHasFocus() { return BoxOfField(platform::FocusedTextField()) >= 0 ? 1 : 0; }

int IsAnyEditBoxOpen() {
  for (int box = 0; box < kEditBoxCount; ++box) {
    if (InUse(box)) return 1;
  }
  return 0;
}

}  // namespace sf
