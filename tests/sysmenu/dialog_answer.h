// The next dialog's scripted answer, written as the input script's dialog line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"

namespace sf::test {

// Queues the steps; the dialog then ends as end says.
inline void AnswerDialog(const std::string& steps,
                         platform::DialogEnd end = platform::DialogEnd::kOk) {
  std::vector<platform::headless::DialogStep> parsed;
  if (!steps.empty()) {
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
  }
  platform::headless::QueueDialogAnswer({end, {}, parsed});
}

}  // namespace sf::test
