/*
 * Builds dialog controls from UTF-8 text and records the events a dialog sends.
 */
#include "support/dialog_fixtures.h"

#include "platform/text_encoding.h"

namespace sf::test {

platform::DialogControl DialogControlOf(int id, platform::DialogControlKind kind,
                                        const char* textUtf8, int value) {
  platform::DialogControl control;
  control.id = id;
  control.kind = kind;
  control.textSjis = platform::Utf8ToSjis(textUtf8);
  control.value = value;
  return control;
}

platform::DialogChange HeardDialogEvents::Handler() {
  // The handler holds a pointer to this object, so the object must stay in place and outlive it.
  return [this](platform::DialogSpec&, const platform::DialogEvent& event) {
    events.push_back(event);
  };
}

}  // namespace sf::test
