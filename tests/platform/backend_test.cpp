/*
 * Checks that a forced backend is what both selection and the active query answer.
 */
#include "platform/backend.h"

#include <gtest/gtest.h>

namespace sf::platform {
namespace {

TEST(Backend, ForcedBackendStays) {
  ForceBackend(Backend::kHeadless);
  EXPECT_EQ(SelectBackend(), Backend::kHeadless);
  EXPECT_EQ(ActiveBackend(), Backend::kHeadless);
}

}  // namespace
}  // namespace sf::platform
