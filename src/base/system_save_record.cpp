#include "base/system_save_record.h"

namespace sf {

namespace {

// Before start-up sets them, the debug message filter shows every class but the scenario's
// suppressed notes and the errors-only switch, as the debug log expects.
constexpr SystemSaveRecord InitialSystemSave() {
  SystemSaveRecord record{};
  constexpr int32_t kFilter[] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 16; ++i) record.debugMsgFilter[i] = kFilter[i];
  return record;
}

}  // namespace

constinit SystemSaveRecord SystemSave = InitialSystemSave();

}  // namespace sf
