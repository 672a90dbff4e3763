/*
 * Runs each table row through ParseGameexeText on fresh defaults.
 */
#include "support/gameexe_cases.h"

#include <gtest/gtest.h>

#include "support/gameexe_text.h"

namespace sf::test {

void ExpectGameexeCases(const std::vector<GameexeCase>& cases, void (*reset)()) {
  for (const GameexeCase& c : cases) {
    SCOPED_TRACE(c.file);
    reset();
    EXPECT_EQ(ParseGameexeText(c.file), c.result);
    // field must point at no fewer ints than values holds.
    EXPECT_EQ(std::vector<int>(c.field, c.field + c.values.size()), c.values);
  }
}

}  // namespace sf::test
