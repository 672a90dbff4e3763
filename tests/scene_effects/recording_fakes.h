// Recording fakes of the calls a transition's finish makes into its neighbours. The test program
// is linked so that these calls come here first; each fake notes the call while a test records
// and then hands on to the real function. The questions the display commands ask before they
// take a background for one already shown can be answered 1 here.
#pragma once

#include <string>
#include <vector>

#include "graphics/g00_image.h"

namespace sf::test {

struct SceneEffectsFakeRecord {
  bool recording = false;
  std::vector<std::string> calls;  // in the order made, with what each call saw
  // 1: the question answers 1; 0: the real answer.
  int savePointBlocked = 0;
  int windowHide = 0;
  int serialLive = 0;
  int objWipeChange = 0;
  const G00Image* nextBackground = nullptr;  // the g00 the next background slot answers with
  // The background layer's shake offset, for both sides.
  int backgroundShakeX = 0;
  int backgroundShakeY = 0;
};
extern SceneEffectsFakeRecord SceneEffectsFakes;

}  // namespace sf::test
