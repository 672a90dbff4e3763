// Shared test support library; fixture builders live beside this file. It also holds the main of
// every test program, so that a test program run by hand or by CTest sees the same environment.
#include <gtest/gtest.h>

#include <cstdlib>

namespace sf::test {
const char* SourceDir() { return SUNFABLE_SOURCE_DIR; }
}  // namespace sf::test

int main(int argc, char** argv) {
  // The headless back end, and a registry store of the process's own: no test touches the
  // player's display or settings. A variable set from outside wins.
  setenv("SUNFABLE_BACKEND", "headless", 0);
  setenv("SUNFABLE_REGISTRY", "temporary", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
