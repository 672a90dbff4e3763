// Single-line text fields over the game picture: drawn on the persistent dialog layer at every
// present, typed into through the desktop's input method. Texts are Shift-JIS; a typed character
// without a Shift-JIS form, or one that would pass the field's limit, is refused, as in the
// dialogs' edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/input.h"
#include "platform/present.h"

namespace sf::platform {

struct TextFieldSpec {
  Rect rect;                            // in the main window's client area
  std::string fontFamilySjis;           // the face the text is drawn in
  int fontPixels = 16;                  // its cell height
  std::uint32_t textColour = 0x000000;  // 0xRRGGBB
  std::uint32_t backColour = 0xFFFFFF;
  int limit = 0;  // Shift-JIS bytes the text may hold; 0: no limit
};

// What a field tells its owner. Tab, Enter and Escape are heard here and never reach the text;
// otherId is the field the focus came from or went to (0: not a field, the main window).
enum class TextFieldEventKind { kKeyDown, kFocusGained, kFocusLost, kRightButtonDown, kMouseMove };
struct TextFieldEvent {
  TextFieldEventKind kind = TextFieldEventKind::kKeyDown;
  int id = 0;
  int key = 0;  // kKeyDown: kVkTab, kVkReturn or kVkEscape
  bool repeat = false;
  bool shift = false;  // Shift was held when the key came
  int otherId = 0;
};
using TextFieldHandler = void (*)(const TextFieldEvent& event);
// The owner's handler (null: nobody hears the fields).
void SetTextFieldHandler(TextFieldHandler handler);

// Makes field id (not 0) with an empty text, replacing one of that id; false when it cannot be
// made.
bool CreateTextField(int id, const TextFieldSpec& spec);
// Removes the field silently; the focus it had returns to the main window.
void DestroyTextField(int id);
bool TextFieldExists(int id);
// Sets the text, cut to the limit without splitting a two-byte character.
void SetTextFieldText(int id, std::string_view sjis);
// The text, "" without such a field.
std::string TextFieldText(int id);
// Gives the keyboard focus to the field (0: back to the main window); the field that loses it and
// the one that gains it are heard, in that order.
void FocusTextField(int id);
// The field that has the focus, 0 none.
int FocusedTextField();
// The field under a client point, edges included; 0 none.
int TextFieldAt(Point clientPoint);
// The desktop's input method for the fields: open while set and a field has the focus.
void SetInputMethodOpen(bool open);
bool InputMethodOpen();

// A field as recorded (tests, and the back ends' drawing).
struct TextFieldRecord {
  int id = 0;
  TextFieldSpec spec;
  std::string textSjis;
};
// The fields in the order they were made.
const std::vector<TextFieldRecord>& TextFields();

// For the back ends: a key event while a field has the focus is the field's (true): Tab, Enter
// and Escape pressed are heard by the owner, Back Space takes the text's last character when
// eraseBack is set (a back end that edits the text itself passes false). Modifiers and releases
// still reach the key state.
bool RouteKeyToTextField(const Event& event, bool eraseBack);
// Types UTF-8 text at the end of the focused field's text; the characters taken.
int TypeIntoFocusedTextField(std::string_view utf8);
// Hands a right-button press or a mouse move over a field to the owner.
void NoteTextFieldMouse(int id, TextFieldEventKind kind);
// Forgets every field, the focus, the input method and the handler (a headless reset).
void ResetTextFields();

}  // namespace sf::platform
