// A whole headless run in debug mode with the object information window: opened from the menu bar
// it lists the scene's two image objects, follows the move of one of them, and the row the
// developer selects becomes the selection the frame outlines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/objects/obj_info_windows.h"
#include "objects/obj_hooks.h"
#include "platform/text_encoding.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

constexpr int kObjSlot = kDebugWindowSlotObjects;
constexpr int kPosColumn = 15;  // every column is shown at the first opening

// Objects 0 and 1 shown, then object 1 moved.
constexpr char kScene[] = R"(
scene 1
  cmd 1:71:1000:2 0 "card" 1 100 100
  cmd 1:71:1000:2 1 "card" 1 300 100
  wait 100
  cmd 1:81:1000 1 320 140
  keywait
)";
constexpr char kScript[] = "20 bar 10013\n150 tool 23 20274 select 1\n";

struct Seen {
  bool open = false;
  std::vector<std::string> labels;
  std::string movedPos;
  DebugObjectSelectionRecord selection{-1, -1, -1};
  int outlined = 0;
  int outlinedObject = -1;
  int outlinedChild = -2;
} seen;

void Observe(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) test::ScheduleInputScript(kScript);
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.open = DebugWindowTable[kObjSlot] != 0;
  if (const platform::ListViewData* list = DebugWindowList(kObjSlot, kDebugListId)) {
    for (const std::vector<std::string>& row : list->rows) {
      seen.labels.push_back(row.empty() ? "" : platform::SjisToUtf8(row[0]));
    }
    if (list->rows.size() > 1 && list->rows[1].size() > kPosColumn) {
      seen.movedPos = list->rows[1][kPosColumn];
    }
  }
  seen.selection = DebugObjectSelection;
  seen.outlined = ObjEngine.debugSelection(&seen.outlinedObject, &seen.outlinedChild);
}

TEST(ObjInfoRun, TheObjectWindowFollowsTheSceneAndItsSelectionIsOutlined) {
  test::GameFolder game;
  game.WriteGameexe(
      {"#CAPTION=\"OBJECT WINDOW\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0", "#INIT_SCREENMODE=1"});
  game.AddFile("g00/card.g00",
               test::G00Type0File(20, 16, std::vector<std::uint32_t>(20 * 16, 0xFF80A0C0u)));
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  seen = {};
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 240, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  ASSERT_TRUE(seen.open);
  EXPECT_EQ(seen.labels, (std::vector<std::string>{"000 前", "001 前"}));
  EXPECT_EQ(seen.movedPos, "320, 140");
  EXPECT_EQ(seen.selection.object, 1);
  EXPECT_EQ(seen.selection.side, 0);
  EXPECT_EQ(seen.selection.child, -1);
  EXPECT_EQ(seen.outlined, 1);
  EXPECT_EQ(seen.outlinedObject, 1);
  EXPECT_EQ(seen.outlinedChild, -1);
}

}  // namespace
}  // namespace sf
