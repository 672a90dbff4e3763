#include "interpreter/system_settings.h"

#include <cstddef>
#include <cstring>

#include "config/gameexe_config.h"

namespace sf {

static_assert(offsetof(SaveStateBlock, localVars) == kSystemSettingsOffset + kSystemSettingsSize);

namespace {

// A run of ints from offset that all take value.
struct IntReset {
  int offset;
  int count;
  int32_t value;
};

constexpr IntReset kIntResets[] = {
    {1032, 4, 0},  // save points off, implicit SELPOINT, frame render, display update mode
    {1200, 2, 0},   {1216, 2, 0},  {1224, 1, 1}, {1228, 2, 0}, {1236, 1, 70},  // ms per character
    {1240, 1, 300},                                                           // extra text wait, ms
    {1244, 1, 0},   {1388, 7, 1},  {1480, 2, 1}, {1500, 1, 1}, {1504, 1, 1},  // cursor shown
    {1512, 4, -1},                                                            // no cursor clip
    {1528, 1, 1},   {1544, 2, 1},  {1552, 2, 0}, {1560, 2, 1}, {1568, 2, 0},  {1576, 1, 1},
    {1616, 1, -1},  {1656, 1, -1}, {1660, 1, 0}, {5804, 2, 0}, {5812, 1, 1},  // title switch
    {5816, 1, 0},   {5844, 1, 1},
};

// Byte fields that go back to 0.
constexpr int kByteResets[] = {1580, 1620};

}  // namespace

int32_t ReadBlockInt(const SaveStateBlock& block, int offset) {
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&block) + offset, sizeof value);
  return value;
}

void WriteBlockInt(SaveStateBlock& block, int offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&block) + offset, &value, sizeof value);
}

void ResetSystemSettings(SaveStateBlock& block) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  for (const IntReset& reset : kIntResets) {
    for (int i = 0; i < reset.count; ++i) WriteBlockInt(block, reset.offset + 4 * i, reset.value);
  }
  for (int offset : kByteResets) bytes[offset] = 0;
  const GameexeProgramConfig& program = Gameexe.program;
  const GameexeChoiceConfig& choices = Gameexe.choices;
  bytes[1180] = static_cast<uint8_t>(program.koeFileMod);  // voice file layout
  WriteBlockInt(block, 1488, choices.selMouseSet);
  WriteBlockInt(block, 1492, choices.selFlushUse);
  WriteBlockInt(block, 1496, choices.selWaitUse);
  if (program.mouseCursorReset != 0) WriteBlockInt(block, 1508, program.mouseCursor);
  WriteBlockInt(block, 1532, program.keyWaitRCursor);
  WriteBlockInt(block, 1536, program.keyWaitPCursor);
  WriteBlockInt(block, 1540, choices.selCursor);
  if (ReadBlockInt(block, 5832) == 0) WriteBlockInt(block, 5820, 0);
}

}  // namespace sf
