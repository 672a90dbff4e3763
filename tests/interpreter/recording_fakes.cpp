#include "recording_fakes.h"

extern "C" {
int __real__ZN2sf17IsMsgWinAnimatingEv();
int __real__ZN2sf14BtnObjSelInputEiii(int group, int decisionAllowed, int cancelAllowed);

int __wrap__ZN2sf17IsMsgWinAnimatingEv() {
  sf::test::InterpreterFakeRecord& fakes = sf::test::InterpreterFakes;
  ++fakes.msgWinAnimatingCalls;
  return fakes.msgWinAnimating >= 0 ? fakes.msgWinAnimating : __real__ZN2sf17IsMsgWinAnimatingEv();
}

int __wrap__ZN2sf14BtnObjSelInputEiii(int group, int decisionAllowed, int cancelAllowed) {
  const sf::test::InterpreterFakeRecord& fakes = sf::test::InterpreterFakes;
  if (fakes.btnObjSelInput >= 0) return fakes.btnObjSelInput;
  return __real__ZN2sf14BtnObjSelInputEiii(group, decisionAllowed, cancelAllowed);
}
}

namespace sf::test {

InterpreterFakeRecord InterpreterFakes;

}  // namespace sf::test
