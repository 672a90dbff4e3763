#include "support/key_frames.h"

#include <cstdint>

#include "base/clocks.h"
#include "base/key_state.h"

namespace sf::test {
namespace {

KeyFrame FrameOf(const std::vector<KeyPlant>& plants, int record) {
  KeyFrame frame = KeyFrame::kUp;
  for (const KeyPlant& plant : plants) {
    if (plant.record == record) frame = plant.frame;
  }
  return frame;
}

void Update(const bool (&held)[kKeyRecordCount]) {
  BeginKeyUpdate(Input.numLockOn);
  StepKeyRecords(held, static_cast<std::uint32_t>(WaitClock));
}

}  // namespace

void PlantKeys(const std::vector<KeyPlant>& plants) {
  RequestKeyReset();
  // Forgotten records wait for a release; the first update sees every key up.
  bool held[kKeyRecordCount] = {};
  Update(held);
  // Records that end held or released are pressed first; a latched release lets go at once.
  for (int pass = 0; pass < 2; ++pass) {
    for (int record = 0; record < kKeyRecordCount; ++record) {
      const KeyFrame frame = FrameOf(plants, record);
      held[record] = frame == KeyFrame::kHeld || frame == KeyFrame::kReleased ||
                     (frame == KeyFrame::kReleaseLatched && pass == 0);
    }
    Update(held);
  }
  for (int record = 0; record < kKeyRecordCount; ++record) {
    const KeyFrame frame = FrameOf(plants, record);
    held[record] = frame == KeyFrame::kPressed || frame == KeyFrame::kHeld;
    if (frame == KeyFrame::kClicked) {
      CountKeyMessage(record);
      CountKeyMessage(record);
    }
  }
  Update(held);
}

}  // namespace sf::test
