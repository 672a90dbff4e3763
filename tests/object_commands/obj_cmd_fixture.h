// The fixture of the object command tests: the objects' fixture (eight objects on a 640 x 480
// screen over a game folder) with a live state block, and one command at a time run through the
// dispatch from a scene image. Calls into the child objects, which only record what they were
// asked, come here first (the program is linked with their names wrapped).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "objects/obj_test_fixture.h"

namespace sf::test {

// The child-object calls the commands made, one line each ("clear 3 0 2 0").
extern std::vector<std::string> ChildCalls;
// While set, the recorded animation starts also run the real start.
extern bool ForwardAnimeStarts;

class ObjCmdTest : public ObjTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A command with its parameter list; the argument count is the number of parameters.
  static std::string Command(int type, int module, int opcode,
                             std::initializer_list<std::string_view> params, int overload = 0);
  // Runs the command as the main loop does; the position must end after it unless the command
  // is one that stops the scene as unhandled.
  static void Exec(const std::string& bytes, bool readsAll = true);
  // A 2 x 2 g00 image of that name in the game folder.
  void AddImage(const char* name);
};

}  // namespace sf::test
