// Recording fakes of calls that the interpreter makes into the layers below it. The test program
// is linked so that these calls come here first; a fake hands on to the real function unless the
// test gives an answer.
#pragma once

#include <string>
#include <vector>

namespace sf::test {

struct InterpreterFakeRecord {
  int msgWinAnimating = -1;  // IsMsgWinAnimating's answer; -1: the real one answers
  int msgWinAnimatingCalls = 0;
  int btnObjSelInput = -1;  // BtnObjSelInput's answer; -1: the real one answers
  // The quake owner's "is timed" answers and the stops, the movie's clean-up, the sound settings
  // carried over to the playing sounds and the voice stops and replays, as called.
  // The name-entry dialog and the text input boxes are noted too.
  int quakeTimed = 0;
  std::vector<std::string> calls;
  std::string editBoxText;  // the text every box holds
};
extern InterpreterFakeRecord InterpreterFakes;

}  // namespace sf::test
