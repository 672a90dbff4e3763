// Module 1:4's player settings (2000-2700): the switches and values of the settings dialogs that a
// scenario reads and changes to build its own settings screens, the configured start values of
// those settings, and the five switches that let the player's settings take effect. The settings
// live in the system save (and, for the screen settings, with their owners), so that they outlast
// the run and no game save carries them.

#include <algorithm>
#include <cstring>

#include "audio/ds_channels.h"
#include "audio/sound_settings.h"
#include "base/key_state.h"
#include "base/system_save_record.h"
#include "base/text_refresh.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"

namespace sf {

namespace {

void Unhandled() { UnhandledCommandFlag = 1; }

// Overwrites CommandParams, so a command calls it once and works on the returned value.
int ReadOne(SceneRecord& rec) {
  ReadSysCmdParams(rec, "$");
  return CommandParams[0].value;
}

// Both ends are included, so array checks pass the size less one as high.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// A switch of the system save with its read and write opcodes; after runs once a value was
// stored.
struct SettingSwitch {
  int get, set;
  int32_t* field;
  // Null when storing the value is enough. It runs on every write, even one that stores the value
  // already there.
  void (*after)();
};

void ApplyPcmSwitches() { PcmApplySwitches(); }
void ApplyBgmAndPcmSwitches() {
  BgmApplySwitch();
  PcmApplySwitches();
}
// The stream keeps the device running through silences, which some sound hardware needs.
void ApplyNoiseFix() { DsKeepPrimary = SystemSave.soundNoiseFix; }

// A reference, not a copy: the addresses in the table below point into the live record, so both
// reads and writes go straight to it.
SystemSaveRecord& S = SystemSave;
// Write opcodes are the read opcode plus 50 in the 2000 group and less 100 in the 2300 group.
// Pairs that need more than a 0 or 1 stored in an int32_t field, such as 2002 and 2341, have their
// own cases in RunSetting. An opcode listed here never reaches those cases.
const SettingSwitch kSwitches[] = {
    {2000, 2050, &S.cursorSet, nullptr},
    {2001, 2051, &S.noDimAnimation, nullptr},
    {2003, 2053, &S.confirmSaveLoad, nullptr},
    {2004, 2054, &S.soundNoiseFix, ApplyNoiseFix},
    {2005, 2055, &S.wheelDownReads, nullptr},
    {2006, 2056, &S.clickSkipsDim, nullptr},
    {2007, 2057, &S.keepVoiceOnRead, nullptr},
    {2010, 2060, &S.skipUnread, nullptr},
    {2011, 2061, &S.autoHideSysBtn, nullptr},
    {2350, 2250, &S.autoMode, nullptr},
    {2380, 2280, &S.autoReadSkip, nullptr},
    {2381, 2281, &S.voiceSpeedUp[0], nullptr},
    {2382, 2282, &S.voiceSpeedUp[1], nullptr},
    {2383, 2283, &S.voiceSpeedUp[2], nullptr},
    {2370, 2270, &S.shownSwitches[kShownObject1], nullptr},
    {2371, 2271, &S.shownSwitches[kShownObject2], nullptr},
    {2372, 2272, &S.shownSwitches[kShownWeather], nullptr},
    {2373, 2273, &S.shownSwitches[kShownExColor], nullptr},
    {2327, 2227, &S.bgmKoeFadeUse, nullptr},
    {2340, 2240, &S.soundOn[0], ApplyBgmAndPcmSwitches},
    {2342, 2242, &S.soundOn[1], ApplyPcmSwitches},
    {2343, 2243, &S.soundOn[2], ApplyPcmSwitches},
};

bool RunSettingSwitch(SceneRecord& rec, int opcode) {
  for (const SettingSwitch& s : kSwitches) {
    if (opcode == s.get) {
      SetStoreRegister(*s.field);
    } else if (opcode == s.set) {
      *s.field = ReadOne(rec) != 0 ? 1 : 0;
      // Must follow the store, since a handler may read the field: ApplyNoiseFix copies the new
      // value from SystemSave.
      if (s.after != nullptr) s.after();
    } else {
      // Goes on to the next row, so the return below is reached only after a match.
      continue;
    }
    return true;
  }
  return false;
}

// The process priority switch of the screen settings holds the negation of "yield to other
// programs".
int ProcessPriority() {
  // Without a shell hook the priority counts as 1, so command 2002 answers 0.
  return InterpreterShell.processPriority != nullptr ? InterpreterShell.processPriority() : 1;
}
void ChooseProcessPriority(int priority) {
  // Without the hook the choice is dropped and nothing is stored here.
  if (InterpreterShell.chooseProcessPriority != nullptr) {
    InterpreterShell.chooseProcessPriority(priority);
  }
}

// A font setting: values outside 0..high store fallback; a change redraws every text at the
// next system frame step.
void SetFontSetting(int& setting, int v, int high, int fallback) {
  // Bad values are replaced, not clamped: a weight of 5 stores 1, and a quality of -1 stores 2,
  // not 0.
  const int value = InRange(v, 0, high) ? v : fallback;
  // Storing the same value again returns before the refresh, so a settings screen may write its
  // values repeatedly without causing redraws.
  if (value == setting) return;
  setting = value;
  RequestTextRefresh();
}

// Values first.. of the system window attribute from the parameters (clamped), the switch as
// (n != 0) when the signature reaches it; the open windows are drawn again.
void SetWindowAttr(SceneRecord& rec, const char* signature, int first) {
  ReadSysCmdParams(rec, signature);
  // Each signature character stands for one parameter, so its length is also the number of values
  // to store.
  const int count = static_cast<int>(std::strlen(signature));
  for (int i = 0; i < count; ++i) {
    // Slots 0 to 3 hold 0 to 255 and slot 4 is the switch. Command 2263 with 300 stores 255 in
    // slot 3; 2264 with 7 has first = 4 and stores 1. first plus the signature's length must not
    // exceed 5.
    const int slot = first + i;
    const int v = CommandParams[i].value;
    S.windowAttr[slot] = slot == 4 ? (v != 0 ? 1 : 0) : std::clamp(v, 0, 255);
  }
  // Called once after the loop, so the windows are invalidated with all the new values in place.
  InvalidateOpenMsgWins();
}

void WriteVars(SceneRecord& rec, const char* signature, const int32_t* values) {
  // The signature holds only "%", which gives each parameter as a bank and index to write to.
  // values must have at least as many elements as the signature has characters: "%%%%" copies
  // values[0] to values[3].
  ReadSysCmdParams(rec, signature);
  const int count = static_cast<int>(std::strlen(signature));
  for (int i = 0; i < count; ++i) {
    WriteIntVar(LiveLocalVars(), values[i], CommandParams[i].index, CommandParams[i].bank);
  }
}

// "#KOEONOFF_MENU_MOD=" 1 makes byte 0 of the voice switches the only switch; otherwise each
// character has its own.
bool SingleVoiceSwitch() { return Gameexe.program.koeOnOffMenuMod == 1; }

// 2374 and 2628: overload 0 reads byte c in the per-character mode, overload 1 byte 0 in the
// single-switch mode; the other form gives 0.
void GetVoiceSwitch(SceneRecord& rec, int (*byteOf)(int)) {
  // The caller has already refused overloads above 1, so the else branch is overload 1, which has
  // no parameter.
  if (CommandHeader.overload == 0) {
    const int c = ReadOne(rec);
    // The range test stands before the call because byteOf indexes its array unchecked. A
    // character outside the range answers 0, as does any character in the single-switch mode.
    SetStoreRegister(!SingleVoiceSwitch() && InRange(c, 0, kKoeCharacters - 1) ? byteOf(c) : 0);
  } else {
    SetStoreRegister(SingleVoiceSwitch() ? byteOf(0) : 0);
  }
}

void SetVoiceSwitch(SceneRecord& rec) {
  // The overloads are numbered the other way round from GetVoiceSwitch: here 0 is the single
  // switch with one value, and 1 takes a character and a value.
  if (CommandHeader.overload == 0) {
    const int n = ReadOne(rec);
    // In the per-character mode the value has been read but is ignored.
    if (SingleVoiceSwitch()) S.koeOnOff[0] = n != 0 ? 1 : 0;
    return;
  }
  ReadSysCmdParams(rec, "$$");
  const int c = CommandParams[0].value;
  // A write in the wrong mode or for an unknown character is dropped without a report; the command
  // still counts as handled.
  if (!SingleVoiceSwitch() && InRange(c, 0, kKoeCharacters - 1)) {
    S.koeOnOff[c] = CommandParams[1].value != 0 ? 1 : 0;
  }
}

int WindowModeCode(int mode) {
  // Without a shell hook every mode becomes 1, the plain window.
  return InterpreterShell.normalizeWindowModeCode != nullptr
             ? InterpreterShell.normalizeWindowModeCode(mode)
             : 1;
}

// 1 when the window mode fits the desktop: a scaled mode when the fitting gives it back, and
// the plain window.
int WindowModeFits(int mode) {
  const int code = WindowModeCode(mode);
  // Codes 2 to 5 are the scaled windows. The hook takes the code less one but answers with a code:
  // for 3 it is called with 2 and must give back 3. Any other answer, or no hook, means the mode
  // does not fit.
  if (InRange(code, 2, 5)) {
    return InterpreterShell.fitWindowScale != nullptr &&
                   InterpreterShell.fitWindowScale(code - 1) == code
               ? 1
               : 0;
  }
  // A normalised code outside 1 to 5 answers 0.
  return code == 1 ? 1 : 0;
}

// The configured start values (2600-2671) that are a number without parameters; -1 for the
// others.
bool StartValue(int opcode, int32_t* value) {
  // On false *value is left untouched and RunSetting goes on to its own cases, which answer the
  // start values that take parameters, such as 2615 to 2617 and 2639.
  const GameexeProgramConfig& program = Gameexe.program;
  const GameexeInitConfig& init = Gameexe.init;
  // The configuration value is inverted: 0 means shown and answers 1, anything else answers 0.
  const auto shownAtStart = [](int onOffMod) { return onOffMod == 0 ? 1 : 0; };
  switch (opcode) {
    case 2600:
      *value = init.initMessageSpeed;
      return true;
    case 2601:
      *value = init.initMessageSpeedMod;
      return true;
    case 2602:
      *value = program.bgmKoeFadeVol;
      return true;
    case 2603:
      *value = program.bgmKoeFadeUse;
      return true;
    case 2605:
      *value = kStartAutoModeCharTime;
      return true;
    case 2606:
      *value = kStartAutoModeBaseTime;
      return true;
    // The five opcodes map to elements 0 to 4, so 2613 answers windowAttr[3].
    case 2610:
    case 2611:
    case 2612:
    case 2613:
    case 2614:
      *value = Gameexe.choices.windowAttr[opcode - 2610];
      return true;
    case 2620:
      *value = program.initOriginalSeting1Mod;
      return true;
    case 2621:
      *value = program.initOriginalSeting2Mod;
      return true;
    case 2622:
      *value = shownAtStart(program.initObject1OnOffMod);
      return true;
    case 2623:
      *value = shownAtStart(program.initObject2OnOffMod);
      return true;
    case 2624:
      *value = shownAtStart(program.initWeatherOnOffMod);
      return true;
    case 2625:
      *value = shownAtStart(program.initExColorOnOffMod);
      return true;
    case 2626:
      *value = init.initScreenMode;
      return true;
    case 2629:
      *value = init.initKoeMode;
      return true;
    case 2630:
    case 2631:
    case 2632:
    case 2633:
      *value = kStartVolume;
      return true;
    case 2634:
    case 2635:
    case 2636:
    case 2637:
    case 2663:
      *value = 1;
      return true;
    case 2643:
      *value = kStartVoiceSpeed;
      return true;
    case 2650:
      *value = init.initFontQuality;
      return true;
    case 2651:
      *value = init.initFontWeight;
      return true;
    case 2652:
      *value = init.initFontShadow;
      return true;
    // The configured code is turned into a format and back, so the answer is in the same coding as
    // 2009 gives for the current format, and the two can be compared.
    case 2666:
      *value = SoundFormatCode(SoundFormatOfCode(program.soundDefault));
      return true;
    // The auto mode starts off: no key of the configuration sets it.
    case 2604:
    case 2627:
    case 2640:
    case 2641:
    case 2642:
    case 2660:
    case 2661:
    case 2662:
    case 2664:
    case 2665:
    case 2667:
    case 2668:
    case 2670:
    case 2671:
      *value = 0;
      return true;
    default:
      return false;
  }
}

// The rows that take overload 0 only; 2274, 2374 and 2628 take 0 and 1.
bool RunSetting(SceneRecord& rec, int opcode) {
  // The tables are tried before the switch below. An opcode added to either of them would hide a
  // case of the same number here.
  if (RunSettingSwitch(rec, opcode)) return true;
  int32_t start = 0;
  if (StartValue(opcode, &start)) {
    SetStoreRegister(start);
    return true;
  }
  switch (opcode) {
    case 2002:
      // Inverted on reading and on writing: priority 0 answers 1 here, and 2052 with 0 chooses
      // priority 1. This and the shell hook keep the pair out of the switch table.
      SetStoreRegister(ProcessPriority() == 0 ? 1 : 0);
      return true;
    case 2052:
      ChooseProcessPriority(ReadOne(rec) == 0 ? 1 : 0);
      return true;
    case 2009:
      SetStoreRegister(SoundFormatCode(SoundOutputFormat));
      return true;
    case 2059: {
      const int format = SoundFormatOfCode(ReadOne(rec));
      // A code that yields no positive format leaves the current output format in place.
      if (format > 0) SetSoundOutputFormat(format);
      return true;
    }
    case 2221:
    case 2222:
      // The two original settings are stored exactly as given, without a range or a conversion to
      // 0 or 1.
      S.originalSettings[opcode - 2221] = ReadOne(rec);
      return true;
    case 2321:
    case 2322:
      SetStoreRegister(S.originalSettings[opcode - 2321]);
      return true;
    case 2223:
      // Clamped, not refused: 5 stores 10 and 250 stores 100.
      MessageSpeed = std::clamp(ReadOne(rec), 10, 100);
      return true;
    case 2323:
      SetStoreRegister(MessageSpeed);
      return true;
    case 2224:
    case 2225: {
      const int v = ReadOne(rec);
      // A mode outside 0 to 2 is ignored and the old one stays, unlike the clamped speed above.
      // The conditional picks the variable to assign to, which works only while both have the same
      // type.
      if (InRange(v, 0, 2)) (opcode == 2224 ? MessageSpeedMode : S.koeMode) = v;
      return true;
    }
    case 2324:
      SetStoreRegister(MessageSpeedMode);
      return true;
    case 2325:
      SetStoreRegister(S.koeMode);
      return true;
    case 2241:
      // Voice off is the text-only mode; voice on leaves the voice-only mode as it is.
      if (ReadOne(rec) == 0) {
        S.koeMode = kKoeModeTextOnly;
      } else if (S.koeMode == kKoeModeTextOnly) {
        // Only the text-only mode is changed to 0, so switching the voice on twice does not
        // disturb another mode.
        S.koeMode = 0;
      }
      PcmApplySwitches();
      return true;
    case 2341:
      // Both other modes count as voice on, so this can answer 1 while 2325 answers 0 or the
      // voice-only mode.
      SetStoreRegister(S.koeMode != kKoeModeTextOnly ? 1 : 0);
      return true;
    case 2226:
      SetBgmKoeFadeLevel(ReadOne(rec));
      return true;
    case 2326:
      SetStoreRegister(S.bgmKoeFadeVolume);
      return true;
    case 2230:
    case 2231:
    case 2232:
    case 2233: {
      const int group = opcode - 2230;
      // The clamped value is stored first and then passed on from the record, so the mixer and the
      // setting agree. 2232 with 300 gives group 2 the volume 255.
      S.soundVolumes[group] = std::clamp(ReadOne(rec), 0, 255);
      SoundSetGroupVolume(group, S.soundVolumes[group]);
      return true;
    }
    case 2330:
    case 2331:
    case 2332:
    case 2333:
      SetStoreRegister(S.soundVolumes[opcode - 2330]);
      return true;
    case 2239:
      ReadSysCmdParams(rec, "$$");
      // The character is checked before it is used as an index; an unknown one changes nothing.
      if (InRange(CommandParams[0].value, 0, kKoeCharacters - 1)) {
        S.koeVolume[CommandParams[0].value] = std::clamp(CommandParams[1].value, 0, 255);
      }
      return true;
    case 2339: {
      const int c = ReadOne(rec);
      // An unknown character answers 255, the highest volume that 2239 can store.
      SetStoreRegister(InRange(c, 0, kKoeCharacters - 1) ? S.koeVolume[c] : 255);
      return true;
    }
    case 2251:
      // The time is quantised before it is stored, so 2351 may answer a different number from the
      // one written here.
      SetAutoModeCharTime(ReadOne(rec));
      return true;
    case 2351:
      SetStoreRegister(S.autoModeCharTime);
      return true;
    case 2252:
      SetAutoModeBaseTime(ReadOne(rec));
      return true;
    case 2352:
      SetStoreRegister(S.autoModeBaseTime);
      return true;
    case 2284:
      // The speed is held to 100 to 300: 50 stores 100 and 400 stores 300.
      S.voiceSpeed = std::clamp(ReadOne(rec), 100, 300);
      return true;
    case 2384:
      SetStoreRegister(S.voiceSpeed);
      return true;
    case 2255:
      // The last two arguments are the highest allowed value and the fallback. They differ per
      // setting: shadow allows 0 to 2 but falls back to 1.
      SetFontSetting(FontSettings.quality, ReadOne(rec), 2, 2);
      return true;
    case 2256:
      SetFontSetting(FontSettings.weight, ReadOne(rec), 1, 1);
      return true;
    case 2257:
      SetFontSetting(FontSettings.shadow, ReadOne(rec), 2, 1);
      return true;
    case 2355:
      SetStoreRegister(FontSettings.quality);
      return true;
    case 2356:
      SetStoreRegister(FontSettings.weight);
      return true;
    case 2357:
      SetStoreRegister(FontSettings.shadow);
      return true;
    case 2260:
    case 2261:
    case 2262:
    case 2263:
    case 2264:
      SetWindowAttr(rec, "$", opcode - 2260);
      // One value at a time: the opcode gives the slot, so 2262 changes slot 2 and leaves the
      // other four alone.
      return true;
    case 2265:
      // This and the next two write from slot 0 on. Three or four values leave the switch in slot
      // 4 as it is; only the five-value form reaches it.
      SetWindowAttr(rec, "$$$", 0);
      return true;
    case 2266:
      SetWindowAttr(rec, "$$$$", 0);
      return true;
    case 2267:
      SetWindowAttr(rec, "$$$$$", 0);
      return true;
    case 2360:
    case 2361:
    case 2362:
    case 2363:
    case 2364:
      SetStoreRegister(S.windowAttr[opcode - 2360]);
      return true;
    case 2365:
      // The counterpart of 2265: the same slots in the same order, so a scenario can keep the
      // values in variables and restore them later.
      WriteVars(rec, "%%%", S.windowAttr);
      return true;
    case 2366:
      WriteVars(rec, "%%%%", S.windowAttr);
      return true;
    case 2367:
      WriteVars(rec, "%%%%%", S.windowAttr);
      return true;
    case 2615:
    case 2616:
    case 2617:
      // These give the configured colours and switch in the same layout as 2365 to 2367, so a
      // scenario can pass them to 2265 to 2267 to return to the start values.
      WriteVars(rec,
                opcode == 2615   ? "%%%"
                : opcode == 2616 ? "%%%%"
                                 : "%%%%%",
                Gameexe.choices.windowAttr.data());
      return true;
    case 2639:
      // The character is read but not used: the start volume is the same for each of them.
      ReadOne(rec);
      SetStoreRegister(kStartVolume);
      return true;
    case 2275: {
      // The mode is normalised before the hook sees it. The key reset is requested even when no
      // hook is set.
      const int mode = WindowModeCode(ReadOne(rec));
      if (InterpreterShell.setWindowMode != nullptr) InterpreterShell.setWindowMode(mode, 1);
      RequestKeyResetFromInterpreter();
      return true;
    }
    case 2375:
      // Without a hook the answer is 1, the plain window, in line with WindowModeCode's own
      // fallback.
      SetStoreRegister(
          InterpreterShell.getWindowModeCode != nullptr ? InterpreterShell.getWindowModeCode() : 1);
      return true;
    case 2276:
      SysComSetWindowFrameFromInterpreter(ReadOne(rec));
      return true;
    case 2376:
      SetStoreRegister(S.windowFrameType);
      return true;
    case 2700:
      SetStoreRegister(WindowModeFits(ReadOne(rec)));
      return true;
    case 2400:
    case 2401:
    case 2402:
    case 2403:
    case 2404:
      // These switches take no parameter, the opcode says it all: 2402 sets element 2 and 2502
      // clears it. They are kept in the live state block, not in the system save with the settings
      // themselves.
      LiveStateBlock.settingEffect[opcode - 2400] = 1;
      return true;
    case 2500:
    case 2501:
    case 2502:
    case 2503:
    case 2504:
      LiveStateBlock.settingEffect[opcode - 2500] = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Writers should come through here and not set the field directly, so that the stored time stays
// quantised; command 2251 does so too.
void SetAutoModeCharTime(int ms) { SystemSave.autoModeCharTime = QuantizeCharTime(ms); }

void SetAutoModeBaseTime(int ms) { SystemSave.autoModeBaseTime = QuantizeExtraTime(ms); }

void ExecSysCmd2000(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  // These three are taken out first because they accept overload 1, which the general rule at the
  // end refuses. They therefore have no case in RunSetting.
  if (opcode == 2274 || opcode == 2374 || opcode == 2628) {
    if (overload > 1) {
      Unhandled();
    } else if (opcode == 2274) {
      SetVoiceSwitch(rec);
    } else if (opcode == 2374) {
      // The live switches of the system save; 2628 uses the same function on the configured start
      // values, so both follow the same rules on mode and range.
      GetVoiceSwitch(rec, [](int c) { return static_cast<int>(SystemSave.koeOnOff[c]); });
    } else {
      GetVoiceSwitch(rec, [](int c) { return static_cast<int>(Gameexe.program.koeOnOff[c].on); });
    }
    return;
  }
  // The overload is tested first, so a refused form neither reads parameters nor changes a setting
  // before it is marked unhandled.
  if (overload != 0 || !RunSetting(rec, opcode)) Unhandled();
}

}  // namespace sf
