#include "interpreter/system_commands/system_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "config/gameexe_config.h"
#include "interpreter/waits/waits.h"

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

#define AT(field) static_cast<int>(offsetof(SaveStateBlock, field))

const GameexeProgramConfig& Program() { return Gameexe.program; }
const GameexeChoiceConfig& Choices() { return Gameexe.choices; }

constexpr SettingsRow kSettingsRows[] = {
    {AT(specialCallTrigger), 1, Config([](int) { return Program().cancelCallMod; }), kKeep},
    {AT(mouseActionAreaEnabled), 8,
     Config([](int i) { return Program().mouseActionAreas[i].mode; }), kKeep},
    {AT(savePointsEnabled), 1, Const(1), Const(0)},  // automatic save points
    {AT(autoChoicePointSwitch), 1, Config([](int) { return Program().initSelPointUse; }), Const(0)},
    {AT(frameRenderSwitch), 1, Const(0), Const(0)},
    {AT(displayUpdateMode), 1, Config([](int) { return Program().graphicDispMode; }), Const(0)},
    {AT(koeCommands), 12, Const(-1), kKeep},  // the voice commands' record
    {AT(koeLayout), 1, Config([](int) { return Program().koeFileMod; }),
     Config([](int) { return Program().koeFileMod; }, true)},
    {AT(savedKoe), 1, Const(-1), kKeep},
    {AT(switch1200), 2, Const(0), Const(0)},
    {AT(readTextState), 2, Const(0), kKeep},
    {AT(modeIcon0), 2, Const(0), Const(0)},
    {AT(switch1224), 1, Const(1), Const(1)},
    {AT(smoothRotate), 2, Const(0), Const(0)},
    {AT(textWaitCharTime), 1, Const(70), Const(70)},     // ms per character
    {AT(textWaitExtraTime), 1, Const(300), Const(300)},  // extra text wait, ms
    {AT(skipNoClickCancel), 1, Const(0), Const(0)},
    {AT(sysComUse), 1, Config([](int) { return Gameexe.tables.sysComUse; }), kKeep},
    {AT(sysComState), kSysComCount,
     Config([](int i) { return Gameexe.tables.sysComItem[i].state; }), kKeep},
    {AT(settingEffect), 7, Const(1), Const(1)},
    {AT(selWindowClose), 1, Config([](int) { return Choices().selWindowClose; }), Const(1)},
    {AT(selWindowClear), 1, Config([](int) { return Choices().selWindowClear; }), Const(1)},
    {AT(selMouseSet), 1, Config([](int) { return Choices().selMouseSet; }),
     Config([](int) { return Choices().selMouseSet; })},
    {AT(selFlushUse), 1, Config([](int) { return Choices().selFlushUse; }),
     Config([](int) { return Choices().selFlushUse; })},
    {AT(selWaitUse), 1, Config([](int) { return Choices().selWaitUse; }),
     Config([](int) { return Choices().selWaitUse; })},
    {AT(mouseMove), 1, Config([](int) { return Program().mouseMove; }), Const(1)},
    {AT(mouseCursorShown), 1, Config([](int) { return Program().mouseDisp; }),
     Const(1)},                                 // cursor shown
    {AT(cursorClip), 4, Const(-1), Const(-1)},  // no cursor clip
    {AT(returnCursorDisp), 1, Config([](int) { return Program().returnCursorDisp; }), Const(1)},
    {AT(keyWaitRCursor), 1, Config([](int) { return Program().keyWaitRCursor; }),
     Config([](int) { return Program().keyWaitRCursor; })},
    {AT(keyWaitPCursor), 1, Config([](int) { return Program().keyWaitPCursor; }),
     Config([](int) { return Program().keyWaitPCursor; })},
    {AT(selCursor), 1, Config([](int) { return Choices().selCursor; }),
     Config([](int) { return Choices().selCursor; })},
    {AT(skipAllowed), 1, Config([](int) { return Program().ctrlUse; }), Const(1)},
    {AT(keyboardMenuAllowed), 1, Const(1), Const(1)},
    {AT(keyWaitTimeOutOn), 1, Config([](int) { return Program().messageKeyWaitUse; }), Const(0)},
    {AT(keyWaitTimeOut), 1, Config([](int) { return Program().messageKeyWaitTime; }), Const(0)},
    {AT(waipWindowClose), 1, Config([](int) { return Program().waipWindowClose; }), Const(1)},
    {AT(grpComWindowClose), 1, Config([](int) { return Program().grpComWindowClose; }), Const(1)},
    {AT(msgBkCollect), 1, Config([](int) { return Choices().msgBkBackup[0]; }), Const(0)},
    {AT(msgBkOpen), 1, Const(1), Const(0)},
    {AT(switch1576), 1, Const(1), Const(1)},
    {AT(lastBgName), 1, ConstByte(0), ConstByte(0)},
    {AT(lastBgTone), 1, Const(-1), Const(-1)},
    {AT(lastHaikeiName), 1, ConstByte(0), ConstByte(0)},
    {AT(lastHaikeiTone), 1, Const(-1), Const(-1)},
    {AT(switch1660), 1, Const(0), Const(0)},
    {AT(exCallInProgress), 1, Const(0), kKeep},
    {AT(debugMsgSuppression), 2, Const(0), Const(0)},
    {AT(titleDisplay), 1, Const(1), Const(1)},  // scenario title switch
    {AT(titleDisplay) + 4, 1, Const(0), Const(0)},
    {AT(interpreterSwitches), 1, Const(0),
     kKeep},  // the interrupt call; a special call's rule is below
    {AT(interpreterSwitches) + 4, 1, Const(9999), kKeep},
    {AT(interpreterSwitches) + 8, 2, Const(0), kKeep},
    {AT(interpreterSwitches) + 16, 2, Const(1), kKeep},
    {AT(interpreterSwitches) + 24, 1, Const(1), Const(1)},
    {AT(grpKeepMark), 1, Const(-1), kKeep},
    {AT(pendingGlobalWrite), 3, Const(0), kKeep},  // no pending global write
};
#undef AT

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
  SkipInputsChanged = 1;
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
    block.mouseCursorNumber = Gameexe.program.mouseCursor;
  }
  // A special call keeps the interrupt call enabled only while the fourth switch asks for that.
  if (specialCall && block.interpreterSwitches[3] == 0) block.interpreterSwitches[0] = 0;
  // The window-button tables: the configured enable bytes, every extra button in mode 0.
  if (!specialCall) {
    std::copy(Gameexe.choices.windowButtonUse.begin(), Gameexe.choices.windowButtonUse.end(),
              block.windowButtonUse);
    std::fill(std::begin(block.windowButtonMode), std::end(block.windowButtonMode), 0);
  }
}

}  // namespace sf
