/*
 * Carries out the script commands that open documents, programs and local pages and that test for
 * files. ExecShellCmd picks a branch by opcode, reads the operands into CommandParams and hands
 * the text to a helper; file tests and the machine identifier answer through SetStoreRegister.
 * FileIn is the shared gate that turns down empty or non-relative names before the disk is asked.
 * A command or overload not listed ends at the bottom of the handler, where UnhandledCommandFlag
 * is raised.
 */
#include "interpreter/system_commands/shell_cmd.h"

#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "base/shell_open.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/process.h"

namespace sf {

namespace {

// ローカルＨＴＭＬオープンエラー
constexpr char kLocalHtmlErrorCaption[] =
    "\x83\x8d\x81\x5b\x83\x4a\x83\x8b\x82\x67\x82\x73\x82\x6c\x82\x6b\x83\x49\x81\x5b\x83\x76"
    "\x83\x93\x83\x47\x83\x89\x81\x5b";

constexpr int kBaseSlotGame = 0;
constexpr int kSetupBgmSlot = 6;
constexpr int kSetupVoiceSlot = 7;
constexpr int kSetupMovieSlot = 8;

bool IsEmpty(const char* name) { return name == nullptr || name[0] == '\0'; }

// A name that is not relative would reach outside the game's folders (BuildPath already refuses
// ".." steps).
bool IsRelativeName(const char* name) { return PathIsRoot(name) == 2; }

// 1 when name is an existing file (not a folder) in the base folder, under the kind folder when
// one is given.
int FileIn(const char* name, int baseSlot, int kindSlot = -1) {
  if (IsEmpty(name) || !IsRelativeName(name)) return 0;
  // Every result of FileExists other than 1 becomes 0, so a script sees just 0 or 1.
  return FileExists(name, baseSlot, kindSlot) == 1 ? 1 : 0;
}

// The box names the path under kBaseSlotGame, although its callers have also tried kBaseSlotData
// by then.
void ShowNotFoundBox(const char* name, const char* caption) {
  char path[kPathSize];
  JoinPath(path, BaseFolderTable[kBaseSlotGame], name);
  char text[kFileNotFoundTextSize];
  FormatString(text, kFileNotFoundText, path);
  ShowModalOkBox(text, caption);
}

void ShellOpenInGameFolder(const char* name, const char* parameters) {
  if (IsEmpty(name)) return;
  // The order matters: when both folders hold the name, the one in kBaseSlotGame is opened.
  for (int slot : {kBaseSlotGame, kBaseSlotData}) {
    if (FileIn(name, slot) == 1) {
      ShellOpenFile(BaseFolderTable[slot], name, parameters);
      return;
    }
  }
  ShowNotFoundBox(name, kShellOpenErrorCaption);
}

// A web address goes as it is; a file name is taken in the game's data folder, the folder the
// game was made to run from.
void RunGameProgram(const char* name) {
  if (IsEmpty(name)) return;
  // Tested before the path is built, because BuildPath would treat the address as a file name
  // under the folder.
  if (platform::IsWebAddress(name)) {
    RunProgram(name);
    return;
  }
  char path[kPathSize];
  // A refused name ends the command silently; there is no existence test or message box here,
  // unlike in the two openers.
  if (!IsRelativeName(name) || BuildPath(path, kBaseSlotGame, -1, name) == 0) return;
  RunProgram(path);
}

void OpenLocalHtml(const char* name) {
  if (IsEmpty(name)) return;
  for (int slot : {kBaseSlotGame, kBaseSlotData}) {
    char path[kPathSize];
    // BuildPath runs only once the file is found, and a 0 from it moves the search on to the next
    // folder.
    if (FileIn(name, slot) == 1 && BuildPath(path, slot, -1, name) != 0) {
      OpenInBrowser(path);
      return;
    }
  }
  ShowNotFoundBox(name, kLocalHtmlErrorCaption);
}

int ComputeMachineIdFromShell() {
  // Without an installed hook the answer is 0.
  return InterpreterShell.computeMachineId != nullptr ? InterpreterShell.computeMachineId() : 0;
}

}  // namespace

void ExecShellCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  switch (opcode) {
    case 0:
      // Overloads are checked before any operand is read, so an unlisted one leaves rec.cur
      // untouched.
      if (overload > 1) break;
      ReadSysCmdParams(rec, overload == 1 ? "SS" : "S");
      ShellOpenInGameFolder(CommandParams[0].Text(),
                            overload == 1 ? CommandParams[1].Text() : nullptr);
      return;
    case 10:
    case 20:
    case 100:
    case 101:
    case 102:
    case 103:
    case 105:
      if (overload != 0) break;
      ReadSysCmdParams(rec, "S");
      if (opcode == 10) {
        RunGameProgram(CommandParams[0].Text());
      } else if (opcode == 20) {
        OpenLocalHtml(CommandParams[0].Text());
      } else {
        const char* name = CommandParams[0].Text();
        // Opcodes 101 to 103 add a kind folder: 102, for example, looks in base slot 7 under the
        // kGoe kind slot's folder. 100 and 105 leave kindSlot at -1, and the last branch is 103.
        const int found =
            opcode == 100   ? FileIn(name, kBaseSlotData)
            : opcode == 105 ? FileIn(name, kBaseSlotGame)
            : opcode == 101 ? FileIn(name, kSetupBgmSlot, FoldNameKindSlot[kFoldNameBgm])
            : opcode == 102 ? FileIn(name, kSetupVoiceSlot, FoldNameKindSlot[kFoldNameKoe])
                            : FileIn(name, kSetupMovieSlot, FoldNameKindSlot[kFoldNameMov]);
        SetStoreRegister(found);
      }
      return;
    case 120:
      if (overload != 0) break;
      SetStoreRegister(ComputeMachineIdFromShell());
      return;
    // Accepted with no effect: nothing is read and the flag stays clear.
    case 1000:
      return;
    default:
      break;
  }
  UnhandledCommandFlag = 1;
}

}  // namespace sf
