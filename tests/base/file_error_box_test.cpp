/*
 * Raises eight file errors with debug mode off and then on, and checks the number of boxes and the
 * content of the first one. The counter and the mode flag are globals, so each pass sets both
 * before its first call, and they are cleared at the end for other tests.
 */
#include "base/file_error_box.h"

#include <gtest/gtest.h>

#include "base/debug_mode.h"
#include "base/format.h"
#include "platform/headless/headless.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Eight missing files: the first six are shown outside debug mode, all eight in debug mode.
TEST(FileErrorBox, SixBoxesPerRunOutsideDebugModeAndAllInDebugMode) {
  for (int debugMode : {0, 1}) {
    test::HeadlessSession session;
    FileErrorBoxCount = 0;
    DebugModeFlag = debugMode;
    int shown = 0;
    for (int i = 0; i < 8; ++i) {
      FormatString(SharedTextBuffer, "missing %d", i);
      shown += ShowFileErrorBox();
    }
    const auto& boxes = platform::headless::MessageBoxes();
    const size_t expected = debugMode ? 8 : 6;
    EXPECT_EQ(shown, static_cast<int>(expected));
    // Stops the test on a mismatch, since boxes[0] below needs at least one box.
    ASSERT_EQ(boxes.size(), expected);
    EXPECT_EQ(boxes[0].textSjis, "missing 0");
    EXPECT_EQ(boxes[0].captionSjis, "\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x47\x83\x89\x81\x5B");
    EXPECT_EQ(boxes[0].owner, platform::MessageBoxOwner::kMainWindow);
    EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::kOk);
    EXPECT_EQ(FileErrorBoxCount, static_cast<int>(expected));
  }
  DebugModeFlag = 0;
  FileErrorBoxCount = 0;
}

}  // namespace
}  // namespace sf
