// After the program's own start-up every member of every hook record answers with the engine's
// own function, not the neutral answer it had before: a member that start-up forgets leaves a
// feature that only unit tests, which install their own hooks, ever reach.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "audio/sound_hooks.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/modal_box.h"
#include "debugger/host/debugger_shell.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/pattern_anime.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "objects/obj_hooks.h"
#include "render/render_hooks.h"
#include "support/game_folder.h"
#include "sysmenu/sysmenu_hooks.h"
#include "text/msg_win_hooks.h"
#include "whole_run.h"

namespace sf {
namespace {

using Slot = void (*)();

// A hook record as a row of function pointers: its live instance and a copy of it taken before
// any start-up ran (every record is constant-initialised, so this file's static initialisation
// sees its neutral answers).
struct Record {
  const char* name;
  void* live;
  std::vector<Slot> neutral;
  std::size_t size;
};

template <typename Hooks>
Record Row(const char* name, Hooks& live) {
  static_assert(std::is_trivially_copyable_v<Hooks> && sizeof(Hooks) % sizeof(Slot) == 0);
  std::vector<Slot> slots(sizeof(Hooks) / sizeof(Slot));
  std::memcpy(slots.data(), &live, sizeof(Hooks));
  return {name, &live, slots, sizeof(Hooks)};
}

// Every hook record of the engine; a new record is one more row.
const std::vector<Record> kRecords = {
    Row("DebugMsgEngine", DebugMsgEngine),
    Row("ModalBoxFrame", ModalBoxFrame),
    Row("KeyInputEngine", KeyInputEngine),
    Row("ImageLoadEngine", ImageLoadEngine),
    Row("G00FsEngine", G00FsEngine),
    Row("FileSetEngine", FileSetEngine),
    Row("ImageBankEngine", ImageBankEngine),
    Row("GrpBankOpsEngine", GrpBankOpsEngine),
    Row("GrpStackEngine", GrpStackEngine),
    Row("PatAnimEngine", PatAnimEngine),
    Row("SoundEngine", SoundEngine),
    Row("ObjEngine", ObjEngine),
    Row("MsgWinEngine", MsgWinEngine),
    Row("RenderEngine", RenderEngine),
    Row("InterpreterShell", InterpreterShell),
    Row("SysMenuShell", SysMenuShell),
    Row("DebuggerShell", DebuggerShell),
    Row("InterpreterSysMenu", InterpreterSysMenu),
    Row("InterpreterDebugger", InterpreterDebugger),
};

// Members whose answer before start-up is already the one the program runs with, and why.
struct LeftAsTheyAre {
  const char* record;
  std::size_t first;  // byte offsets of the members, [first, end)
  std::size_t end;
  const char* why;
};
const LeftAsTheyAre kLeftAsTheyAre[] = {
    {"RenderEngine", offsetof(RenderHooks, updateObjSide), sizeof(RenderHooks),
     "the objects, windows and overlays below the render are called as they are"},
    {"GrpStackEngine", offsetof(GrpStackHooks, bankCopy), offsetof(GrpStackHooks, maskBankLoadFile),
     "the bank operations below the stack are called as they are"},
};

bool LeftOnPurpose(const Record& record, std::size_t offset) {
  for (const LeftAsTheyAre& left : kLeftAsTheyAre) {
    if (record.name == std::string(left.record) && offset >= left.first && offset < left.end) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> neutralAfterStartUp;

void WalkRecords(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  for (const Record& record : kRecords) {
    std::vector<Slot> live(record.neutral.size());
    std::memcpy(live.data(), record.live, record.size);
    for (std::size_t i = 0; i < live.size(); ++i) {
      const std::size_t offset = i * sizeof(Slot);
      if (live[i] == record.neutral[i] && !LeftOnPurpose(record, offset)) {
        neutralAfterStartUp.push_back(std::string(record.name) + " member " + std::to_string(i));
      }
    }
  }
}

TEST(HookRecordsRun, StartUpInstallsEveryMember) {
  test::GameFolder game;
  game.WriteGameexe({"#CAPTION=\"HOOKS\"", "#SEEN_START=1"});
  test::AddWaitingScene(game);
  neutralAfterStartUp.clear();
  // What earlier tests installed must not count as start-up's.
  for (const Record& record : kRecords)
    std::memcpy(record.live, record.neutral.data(), record.size);
  EXPECT_EQ(test::RunWholeProgram(game, 20, WalkRecords), 0);
  test::EndWholeRuns();
  EXPECT_EQ(neutralAfterStartUp, std::vector<std::string>{});
}

}  // namespace
}  // namespace sf
