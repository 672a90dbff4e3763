#include "interpreter/system_settings.h"

#include <cstddef>
#include <cstring>

#include "config/gameexe_config.h"

namespace sf {

static_assert(offsetof(SaveStateBlock, localVars) == kSystemSettingsOffset + kSystemSettingsSize);

namespace {

// What one reset writes into a row: nothing, a constant, or a configuration value (the index is
// the int's place in the row); an int, or only its low byte.
struct SettingValue {
  enum Kind : uint8_t { kKeep, kConstant, kConfig };
  Kind kind = kKeep;
  bool lowByte = false;
  int32_t constant = 0;
  int32_t (*config)(int index) = nullptr;
};

constexpr SettingValue kKeep{};
constexpr SettingValue Const(int32_t value) { return {SettingValue::kConstant, false, value}; }
constexpr SettingValue ConstByte(int32_t value) { return {SettingValue::kConstant, true, value}; }
constexpr SettingValue Config(int32_t (*read)(int), bool lowByte = false) {
  return {SettingValue::kConfig, lowByte, 0, read};
}

// A run of count ints from offset, with its value at a game start (and a load) and at the start
// of a special call.
struct SettingsRow {
  int offset;
  int count;
  SettingValue atGameStart;
  SettingValue inSpecialCall;
};

const GameexeProgramConfig& Program() { return Gameexe.program; }
const GameexeChoiceConfig& Choices() { return Gameexe.choices; }

constexpr SettingsRow kSettingsRows[] = {
    {992, 1, Config([](int) { return Program().cancelCallMod; }), kKeep},
    {996, 8, Config([](int i) { return Program().mouseActionAreas[i].mode; }), kKeep},
    {1032, 1, Const(1), Const(0)},  // automatic save points
    {1036, 1, Config([](int) { return Program().initSelPointUse; }), Const(0)},
    {1040, 1, Const(0), Const(0)},
    {1044, 1, Config([](int) { return Program().graphicDispMode; }), Const(0)},
    {1132, 12, Const(-1), kKeep},  // voice module settings
    {1180, 1, Config([](int) { return Program().koeFileMod; }),
     Config([](int) { return Program().koeFileMod; }, true)},
    {1184, 1, Const(-1), kKeep},
    {1200, 2, Const(0), Const(0)},
    {1208, 2, Const(0), kKeep},
    {1216, 2, Const(0), Const(0)},
    {1224, 1, Const(1), Const(1)},
    {1228, 2, Const(0), Const(0)},
    {1236, 1, Const(70), Const(70)},    // ms per character
    {1240, 1, Const(300), Const(300)},  // extra text wait, ms
    {1244, 1, Const(0), Const(0)},
    {1256, 1, Config([](int) { return Gameexe.tables.sysComUse; }), kKeep},
    {1260, kSysComCount, Config([](int i) { return Gameexe.tables.sysComItem[i].state; }), kKeep},
    {1388, 7, Const(1), Const(1)},
    {1480, 1, Config([](int) { return Choices().selWindowClose; }), Const(1)},
    {1484, 1, Config([](int) { return Choices().selWindowClear; }), Const(1)},
    {1488, 1, Config([](int) { return Choices().selMouseSet; }),
     Config([](int) { return Choices().selMouseSet; })},
    {1492, 1, Config([](int) { return Choices().selFlushUse; }),
     Config([](int) { return Choices().selFlushUse; })},
    {1496, 1, Config([](int) { return Choices().selWaitUse; }),
     Config([](int) { return Choices().selWaitUse; })},
    {1500, 1, Config([](int) { return Program().mouseMove; }), Const(1)},
    {1504, 1, Config([](int) { return Program().mouseDisp; }), Const(1)},  // cursor shown
    {1512, 4, Const(-1), Const(-1)},                                       // no cursor clip
    {1528, 1, Config([](int) { return Program().returnCursorDisp; }), Const(1)},
    {1532, 1, Config([](int) { return Program().keyWaitRCursor; }),
     Config([](int) { return Program().keyWaitRCursor; })},
    {1536, 1, Config([](int) { return Program().keyWaitPCursor; }),
     Config([](int) { return Program().keyWaitPCursor; })},
    {1540, 1, Config([](int) { return Choices().selCursor; }),
     Config([](int) { return Choices().selCursor; })},
    {1544, 1, Config([](int) { return Program().ctrlUse; }), Const(1)},
    {1548, 1, Const(1), Const(1)},
    {1552, 1, Config([](int) { return Program().messageKeyWaitUse; }), Const(0)},
    {1556, 1, Config([](int) { return Program().messageKeyWaitTime; }), Const(0)},
    {1560, 1, Config([](int) { return Program().waipWindowClose; }), Const(1)},
    {1564, 1, Config([](int) { return Program().grpComWindowClose; }), Const(1)},
    {1568, 1, Config([](int) { return Choices().msgBkBackup[0]; }), Const(0)},
    {1572, 1, Const(1), Const(0)},
    {1576, 1, Const(1), Const(1)},
    {1580, 1, ConstByte(0), ConstByte(0)},
    {1616, 1, Const(-1), Const(-1)},
    {1620, 1, ConstByte(0), ConstByte(0)},
    {1656, 1, Const(-1), Const(-1)},
    {1660, 1, Const(0), Const(0)},
    {1664, 1, Const(0), kKeep},
    {5804, 2, Const(0), Const(0)},
    {5812, 1, Const(1), Const(1)},  // scenario title switch
    {5816, 1, Const(0), Const(0)},
    {5820, 1, Const(0), kKeep},  // the interrupt call; a special call's rule is below
    {5824, 1, Const(9999), kKeep},
    {5828, 2, Const(0), kKeep},
    {5836, 2, Const(1), kKeep},
    {5844, 1, Const(1), Const(1)},
    {2209600, 1, Const(-1), kKeep},
    {2570624, 3, Const(0), kKeep},  // no pending global write
};

void WriteSetting(SaveStateBlock& block, int offset, const SettingValue& value, int index) {
  const int32_t v = value.kind == SettingValue::kConfig ? value.config(index) : value.constant;
  if (value.lowByte) {
    reinterpret_cast<uint8_t*>(&block)[offset] = static_cast<uint8_t>(v);
  } else {
    WriteBlockInt(block, offset, v);
  }
}

}  // namespace

int32_t ReadBlockInt(const SaveStateBlock& block, int offset) {
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&block) + offset, sizeof value);
  return value;
}

void WriteBlockInt(SaveStateBlock& block, int offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&block) + offset, &value, sizeof value);
}

void ResetSystemSettings(SaveStateBlock& block, SettingsReset reset) {
  const bool specialCall = reset == SettingsReset::kSpecialCall;
  for (const SettingsRow& row : kSettingsRows) {
    const SettingValue& value = specialCall ? row.inSpecialCall : row.atGameStart;
    if (value.kind == SettingValue::kKeep) continue;
    for (int i = 0; i < row.count; ++i) WriteSetting(block, row.offset + 4 * i, value, i);
  }
  // The mouse cursor number: a load keeps the saved one; a special call takes the configured one
  // only when the configuration asks for the reset.
  const int mouseCursorReset = Gameexe.program.mouseCursorReset;
  if (reset == SettingsReset::kGameStart || (specialCall && mouseCursorReset != 0)) {
    WriteBlockInt(block, 1508, Gameexe.program.mouseCursor);
  }
  // A special call keeps the interrupt call enabled only while offset 5832 asks for that.
  if (specialCall && ReadBlockInt(block, 5832) == 0) WriteBlockInt(block, 5820, 0);
}

}  // namespace sf
