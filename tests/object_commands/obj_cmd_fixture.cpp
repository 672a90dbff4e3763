/*
 * Prepares a clean scene state around each object command test, builds command bytes and hands
 * them to the dispatch, and catches the calls that would reach animation starts and child objects.
 * The linker sends those calls to the __wrap_ functions at the end, which turn their arguments
 * into lines of ChildCalls. Tests run a command with Exec and then compare the lines, the object
 * records or the live state block.
 */
#include "obj_cmd_fixture.h"

#include <cstddef>

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf::test {

std::vector<std::string> ChildCalls;
// SetUp leaves this flag alone, so a fixture that raises it has to lower it again in its own
// TearDown.
bool ForwardAnimeStarts = false;

namespace {

// Joins the name and the numbers with single spaces: "count" with {4, 0, 1} becomes "count 4 0 1".
// Tests compare whole lines, so a change of format or argument order breaks their expectations.
void Record(const char* what, std::initializer_list<int> values) {
  std::string line = what;
  for (int v : values) line += " " + std::to_string(v);
  ChildCalls.push_back(line);
}

}  // namespace

void ObjCmdTest::SetUp() {
  ObjTest::SetUp();
  MemStartUp();
  ClearSaveStateBlock(LiveStateBlock);
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
  // Set after the block has been cleared and the settings reset, so that each test starts in
  // kProcEvent and a wait shows as a change from it.
  LiveStateBlock.procState.state = kProcEvent;
  UnhandledCommandFlag = 0;
  ChildCalls.clear();
}

void ObjCmdTest::TearDown() {
  ReleaseSceneImage();
  ClearSaveStateBlock(LiveStateBlock);
  UnhandledCommandFlag = 0;
  ObjTest::TearDown();
}

std::string ObjCmdTest::Command(int type, int module, int opcode,
                                std::initializer_list<std::string_view> params, int overload) {
  // The header carries the parameter count even when it is 0, but an empty list adds no bytes
  // after it.
  return Cmd8(type, module, opcode, static_cast<int>(params.size()), overload) +
         (params.size() == 0 ? std::string() : ParamList(params));
}

void ObjCmdTest::Exec(const std::string& bytes, bool readsAll) {
  DispatchCommandImage(bytes, readsAll);
}

void ObjCmdTest::AddImage(const char* name) {
  const std::vector<uint32_t> pixels(4, 0xFF102030u);
  folder_.AddFile(std::string("G00/") + name + ".g00", G00Type0File(2, 2, pixels));
}

}  // namespace sf::test

// The wrapped child-object calls.
extern "C" {
// With symbol wrapping the linker binds this __real_ name to the wrapped function itself. The rest
// of the name is the mangled signature, ten ints here, so a change to the parameters of
// ObjStartAnime needs new names here and in the link options.
void __real__ZN2sf13ObjStartAnimeEiiiiiiiiii(int object, int side, int mode, int anm, int wait,
                                             int ganSet, int ganFirst, int queue, int part,
                                             int restoreSaved);
// Only records, so the child count of the object stays as it was and a test that needs children
// sets the count itself.
void __wrap__ZN2sf16SetObjChildCountEiii(int object, int side, int n) {
  sf::test::Record("count", {object, side, n});
}
void __wrap__ZN2sf19ReportObjChildErrorEiii(int parent, int side, int child) {
  sf::test::Record("report", {parent, side, child});
}
void __wrap__ZN2sf13ObjStartAnimeEiiiiiiiiii(int object, int side, int mode, int anm, int wait,
                                             int ganSet, int ganFirst, int queue, int part,
                                             int restoreSaved) {
  sf::test::Record("start",
                   {object, side, mode, anm, wait, ganSet, ganFirst, queue, part, restoreSaved});
  // The line is recorded first in either case; forwarding lets the frame tests watch the animation
  // run.
  if (sf::test::ForwardAnimeStarts) {
    __real__ZN2sf13ObjStartAnimeEiiiiiiiiii(object, side, mode, anm, wait, ganSet, ganFirst, queue,
                                            part, restoreSaved);
  }
}
// Child starts are not forwarded, whatever ForwardAnimeStarts says.
void __wrap__ZN2sf18ObjChildStartAnimeEiiiiiiiiii(int parent, int side, int child, int mode,
                                                  int wait, int ganSet, int ganFirst, int queue,
                                                  int part, int restoreSaved) {
  sf::test::Record("child start",
                   {parent, side, child, mode, wait, ganSet, ganFirst, queue, part, restoreSaved});
}
void __wrap__ZN2sf13ClearObjChildEiiii(int parent, int side, int child, int full) {
  sf::test::Record("clear", {parent, side, child, full});
}
void __wrap__ZN2sf16LoadObjChildFileEiiiiPKciS1_S1_(int parent, int side, int child, int type,
                                                    const char* name, int tone, const char* gan,
                                                    const char*) {
  sf::test::Record("load", {parent, side, child, type, tone});
  // Record takes integers only, so the names are added to the line it has just pushed. A null name
  // becomes "(none)", which also keeps a null pointer out of the string.
  sf::test::ChildCalls.back() +=
      std::string(" ") + (name ? name : "(none)") + " " + (gan ? gan : "(none)");
}
}
