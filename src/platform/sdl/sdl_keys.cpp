/*
 * Turns an SDL key into a virtual-key code through constant tables and arithmetic on runs of
 * consecutive codes, keeping no state between calls. VirtualKeyFromSdl tries the layout's letter
 * first, then the keypad table, and leaves what remains to VirtualKeyFromScancode, which knows
 * only the key's position. The first match wins, and 0 comes back when no step knows the key.
 * NumLock is passed in by the caller, not read here.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/input.h"

namespace sf::platform {
namespace {

// Keypad keys: the code with NumLock on, then with it off.
struct KeypadKey {
  SDL_Scancode scancode;
  int withNumLock;
  int withoutNumLock;
};

// Only keys whose meaning NumLock changes belong here; the keypad's Enter and operators have one
// code each and stand in kScancodeKeys.
constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, kVkNumpad0 + 0, kVkInsert},  {SDL_SCANCODE_KP_1, kVkNumpad0 + 1, kVkEnd},
    {SDL_SCANCODE_KP_2, kVkNumpad0 + 2, kVkDown},    {SDL_SCANCODE_KP_3, kVkNumpad0 + 3, kVkNext},
    {SDL_SCANCODE_KP_4, kVkNumpad0 + 4, kVkLeft},    {SDL_SCANCODE_KP_5, kVkNumpad0 + 5, kVkClear},
    {SDL_SCANCODE_KP_6, kVkNumpad0 + 6, kVkRight},   {SDL_SCANCODE_KP_7, kVkNumpad0 + 7, kVkHome},
    {SDL_SCANCODE_KP_8, kVkNumpad0 + 8, kVkUp},      {SDL_SCANCODE_KP_9, kVkNumpad0 + 9, kVkPrior},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal, kVkDelete},
};

struct ScancodeKey {
  SDL_Scancode scancode;
  int vk;
};

// Several positions may share one code, as Return and keypad Enter do, so the table cannot be read
// backwards to find a key.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, kVkOem4},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOem6},
    {SDL_SCANCODE_BACKSLASH, kVkOem5},
    {SDL_SCANCODE_NONUSHASH, kVkOem5},
    {SDL_SCANCODE_SEMICOLON, kVkOem1},
    {SDL_SCANCODE_APOSTROPHE, kVkOem7},
    {SDL_SCANCODE_GRAVE, kVkOem3},
    {SDL_SCANCODE_COMMA, kVkOemComma},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod},
    {SDL_SCANCODE_SLASH, kVkOem2},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    {SDL_SCANCODE_INTERNATIONAL1, kVkOem102},  // ro
    {SDL_SCANCODE_INTERNATIONAL2, kVkKana},
    {SDL_SCANCODE_INTERNATIONAL3, kVkOem5},  // yen
    {SDL_SCANCODE_INTERNATIONAL4, kVkConvert},
    {SDL_SCANCODE_INTERNATIONAL5, kVkNonConvert},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
    {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_INSERT, kVkInsert},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_PAGEUP, kVkPrior},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_APPLICATION, kVkApps},
    {SDL_SCANCODE_LCTRL, kVkLControl},
    {SDL_SCANCODE_LSHIFT, kVkLShift},
    {SDL_SCANCODE_LALT, kVkLMenu},
    {SDL_SCANCODE_LGUI, kVkLWin},
    {SDL_SCANCODE_RCTRL, kVkRControl},
    {SDL_SCANCODE_RSHIFT, kVkRShift},
    {SDL_SCANCODE_RALT, kVkRMenu},
    {SDL_SCANCODE_RGUI, kVkRWin},
};

// The ranges below and the table have no scancode in common, so their order does not affect the
// result.
int VirtualKeyFromScancode(SDL_Scancode scancode) {
  // Reached when the layout gives no Latin letter, as on a Cyrillic one: the position of C, two
  // past A, still gives 'C'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return 'A' + (scancode - SDL_SCANCODE_A);
  }
  // SDL numbers the 0 key after 9, so it falls outside this run and has its own table row.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return '1' + (scancode - SDL_SCANCODE_1);
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return kVkF1 + (scancode - SDL_SCANCODE_F1);
  }
  // SDL's F13 does not follow its F12, while the virtual-key codes run on: F14 gives kVkF1 + 12 +
  // 1.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return kVkF1 + 12 + (scancode - SDL_SCANCODE_F13);
  }
  for (const ScancodeKey& key : kScancodeKeys) {
    if (key.scancode == scancode) return key.vk;
  }
  return 0;
}

}  // namespace

int VirtualKeyFromSdl(const SDL_Keysym& keysym, bool numLock) {
  // Comes before any lookup by position: on a French layout the key at the US Q position has the
  // symbol a and must give 'A', not 'Q'.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return 'A' + (keysym.sym - SDLK_a);
  // Keypad 7 gives kVkNumpad0 + 7 with NumLock on and kVkHome with it off. VirtualKeyFromScancode
  // has no entry for these keys and would return 0.
  for (const KeypadKey& key : kKeypadKeys) {
    if (key.scancode == keysym.scancode) return numLock ? key.withNumLock : key.withoutNumLock;
  }
  return VirtualKeyFromScancode(keysym.scancode);
}

}  // namespace sf::platform
