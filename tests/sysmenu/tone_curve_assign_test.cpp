/*
 * Checks that ToneCurveResetAssignments clears all the global assignments but only those objects
 * that lie below the configured objectMax, by filling both with marker values first.
 */
#include "sysmenu/tone_curve_assign.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/gameexe_config.h"
#include "graphics/tone_curve.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {
namespace {

TEST(ToneCurveAssign, TheResetClearsTheGlobalsAndTheObjectsInUseOnly) {
  const int objectMax = Gameexe.tables.objectMax;
  Gameexe.tables.objectMax = 256;
  for (auto& assign : LiveStateBlock.toneCurveAssign) {
    assign[0] = 1;
    assign[1] = 7;
  }
  std::fill(std::begin(LiveStateBlock.objToneCurveSet), std::end(LiveStateBlock.objToneCurveSet),
            1);
  std::fill(std::begin(LiveStateBlock.objToneCurve), std::end(LiveStateBlock.objToneCurve), 7);
  ToneCurveResetAssignments();
  for (const auto& assign : LiveStateBlock.toneCurveAssign) {
    EXPECT_EQ(assign[0], 0);
    EXPECT_EQ(assign[1], kToneNone);
  }
  // The first and last index under the limit of 256, then two beyond it: 255 is reset, while 256
  // still holds 1 and 7.
  for (int obj : {0, 255, 256, 511}) {
    SCOPED_TRACE(obj);
    const bool reset = obj < 256;
    EXPECT_EQ(LiveStateBlock.objToneCurveSet[obj], reset ? 0 : 1);
    EXPECT_EQ(LiveStateBlock.objToneCurve[obj], reset ? kToneNone : 7);
  }
  // The config tables are global, so other tests would see the changed limit.
  Gameexe.tables.objectMax = objectMax;
  ClearSaveStateBlock(LiveStateBlock);
}

}  // namespace
}  // namespace sf
