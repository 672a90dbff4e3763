// Recording fakes of the calls a transition's finish makes into its neighbours. The test program
// is linked so that these calls come here first; each fake notes the call while a test records
// and then hands on to the real function.
#pragma once

#include <string>
#include <vector>

namespace sf::test {

struct SceneEffectsFakeRecord {
  bool recording = false;
  std::vector<std::string> calls;  // in the order made, with what each call saw
};
extern SceneEffectsFakeRecord SceneEffectsFakes;

}  // namespace sf::test
