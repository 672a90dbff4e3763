// Small builders for tests of the platform's dialog toolkit and of the dialogs built on it.
#pragma once

#include <vector>

#include "platform/ui.h"

namespace sf::test {

// A control of that id and kind, its text given as UTF-8.
platform::DialogControl DialogControlOf(int id, platform::DialogControlKind kind,
                                        const char* textUtf8 = "", int value = 0);

// A dialog handler that keeps every event it hears.
struct HeardDialogEvents {
  std::vector<platform::DialogEvent> events;
  platform::DialogChange Handler();
};

}  // namespace sf::test
