// Tables of configuration texts for tests: each text is read on fresh defaults and the ints it
// leaves behind are compared.
#pragma once

#include <string>
#include <vector>

namespace sf::test {

// A text and what it leaves in the ints from field on: the walk's result, and the values.
struct GameexeCase {
  std::string file;
  int result;
  const int* field;
  std::vector<int> values;
};

// Checks each case on a configuration that reset has just given its defaults.
void ExpectGameexeCases(const std::vector<GameexeCase>& cases, void (*reset)());

}  // namespace sf::test
