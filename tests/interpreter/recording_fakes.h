// Recording fakes of calls that the interpreter makes into the layers below it. The test program
// is linked so that these calls come here first; a fake hands on to the real function unless the
// test gives an answer.
#pragma once

namespace sf::test {

struct InterpreterFakeRecord {
  int msgWinAnimating = -1;  // IsMsgWinAnimating's answer; -1: the real one answers
  int msgWinAnimatingCalls = 0;
  int btnObjSelInput = -1;  // BtnObjSelInput's answer; -1: the real one answers
};
extern InterpreterFakeRecord InterpreterFakes;

}  // namespace sf::test
