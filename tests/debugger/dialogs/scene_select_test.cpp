#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_window.h"
#include "interpreter/flow/scene_files.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "shell/engine_hooks.h"
#include "support/headless_session.h"
#include "support/seen_files.h"

namespace sf {
namespace {

using test::SeenFileBuilder;

constexpr int kSceneList = 20274;
constexpr int kEntryList = 20275;

// A scene whose entries beyond 0 are those given, each at its own offset.
std::vector<uint8_t> SceneWithEntries(std::initializer_list<int> entries) {
  SeenFileBuilder builder;
  builder.Bytecode(std::string(64, ','));
  for (int entry : entries) builder.Entry(entry, entry * 4);
  return builder.Build();
}

class SceneSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    InstallEngineHooks();
    keptSave_ = SystemSave;
    ResetDebugWindowPlacements();
    SystemSave.sceneChoice[0] = SystemSave.sceneChoice[1] = -1;
  }
  void TearDown() override {
    FreeSeenPackIndex();
    SystemSave = keptSave_;
    GameexeRebuild(Gameexe.program);
    DebugMsgRingFree();
    MemReportLeaks();
  }

  // Scene 1 loose with entries 0, 2 and 7; scene 5 packed with entries 0 and 3; scene 9999 loose
  // with entry 0 only.
  void WriteScenes() {
    scenes_.WriteData(1, SceneWithEntries({0, 2, 7}));
    scenes_.WritePack(test::SeenPackWriter().Add(5, SceneWithEntries({0, 3})).Build());
    scenes_.WriteTxt(9999, SceneWithEntries({0}));
    BuildSeenLocationTable();
    LoadSeenPackIndex();
  }

  // Runs the dialog with the steps; its answer, and the dialog as it opened.
  static int Open(const std::string& steps, platform::DialogEnd end = platform::DialogEnd::kOk) {
    std::vector<platform::headless::DialogStep> parsed;
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed));
    platform::headless::QueueDialogAnswer({end, {}, parsed});
    return OpenSceneSelect();
  }
  static const platform::DialogControl& Opened(int id) {
    return *platform::FindDialogControl(platform::headless::Dialogs().back(), id);
  }
  static const platform::DialogControl& Ended(int id) {
    return *platform::FindDialogControl(platform::headless::EndedDialogs().back(), id);
  }

  test::HeadlessSession session_;
  test::SceneFolder scenes_;
  SystemSaveRecord keptSave_;
};

TEST_F(SceneSelectTest, ListsExistingScenesAndTheEntriesOfTheSelectedOne) {
  WriteScenes();
  // The stored choice opens on its scene and entry; another scene selects its first entry.
  SystemSave.sceneChoice[0] = 5;
  SystemSave.sceneChoice[1] = 3;
  EXPECT_EQ(Open("select 20274 0; end 20303"), 1);
  EXPECT_EQ(Opened(kSceneList).itemsSjis,
            (std::vector<std::string>{"Seen0001", "Seen0005", "Seen9999"}));
  EXPECT_EQ(Opened(kSceneList).value, 1);
  EXPECT_EQ(Opened(kEntryList).itemsSjis, (std::vector<std::string>{"#Z00", "#Z03"}));
  EXPECT_EQ(Opened(kEntryList).value, 1);
  EXPECT_EQ(Ended(kEntryList).itemsSjis, (std::vector<std::string>{"#Z00", "#Z02", "#Z07"}));
  EXPECT_EQ(SystemSave.sceneChoice[0], 1);
  EXPECT_EQ(SystemSave.sceneChoice[1], 0);

  // A double click on an entry accepts it; cancelling keeps the choice.
  EXPECT_EQ(Open("dblclick 20275 2"), 1);
  EXPECT_EQ(SystemSave.sceneChoice[1], 7);
  EXPECT_EQ(Open("select 20274 2; end 20052"), 0);
  EXPECT_EQ(SystemSave.sceneChoice[0], 1);
  EXPECT_EQ(SystemSave.sceneChoice[1], 7);
  // A double click on a scene takes it with its first entry.
  EXPECT_EQ(Open("dblclick 20274 2"), 1);
  EXPECT_EQ(SystemSave.sceneChoice[0], 9999);
  EXPECT_EQ(SystemSave.sceneChoice[1], 0);
}

// A scene that cannot be read up to its entry table, or of another version, lists no entries;
// OK on it starts the scene at entry 0.
TEST_F(SceneSelectTest, UnreadableScenesListNoEntriesAndStartAtTheirTop) {
  std::vector<uint8_t> truncated = SceneWithEntries({0, 4});
  truncated.resize(100);
  scenes_.WriteData(2, truncated);
  scenes_.WriteData(3, SeenFileBuilder().Version(10003).Bytecode(",").Entry(4, 0).Build());
  BuildSeenLocationTable();
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    SystemSave.sceneChoice[0] = 2 + row;
    SystemSave.sceneChoice[1] = 4;
    EXPECT_EQ(Open("end 20303"), 1);
    EXPECT_TRUE(Opened(kEntryList).itemsSjis.empty());
    EXPECT_EQ(SystemSave.sceneChoice[0], 2 + row);
    EXPECT_EQ(SystemSave.sceneChoice[1], 0);
  }
}

// Without any scene the dialog does not open; a stored choice outside the scenes opens on the
// first row.
TEST_F(SceneSelectTest, NoSceneOpensNothingAndAStrayChoiceOpensOnTheFirstRow) {
  BuildSeenLocationTable();
  const size_t dialogs = platform::headless::Dialogs().size();
  EXPECT_EQ(OpenSceneSelect(), 0);
  EXPECT_EQ(platform::headless::Dialogs().size(), dialogs);

  WriteScenes();
  SystemSave.sceneChoice[0] = 12345;
  SystemSave.sceneChoice[1] = 77;
  EXPECT_EQ(Open("end cancel"), 0);
  EXPECT_EQ(Opened(kSceneList).value, 0);
  EXPECT_EQ(Opened(kEntryList).value, 0);
  EXPECT_EQ(SystemSave.sceneChoice[0], 12345);
  // The placement is stored at the end.
  EXPECT_EQ(SystemSave.sceneSelectPlacement.notStored, 0);
}

// Sized 100 wider and 60 taller: OK and 取消 keep their distances to the bottom right corner, the
// scene list grows down and the entry list both ways.
TEST_F(SceneSelectTest, ASizedDialogKeepsItsControlsToItsEdges) {
  WriteScenes();
  EXPECT_EQ(Open("size 0 0 0 340 400 8; end cancel"), 0);
  const auto rect = [](int id) { return Ended(id).rect; };
  EXPECT_EQ(rect(20303), (platform::Rect{108, 332, 80, 24}));
  EXPECT_EQ(rect(20052), (platform::Rect{196, 332, 80, 24}));
  EXPECT_EQ(rect(kSceneList), (platform::Rect{8, 8, 120, 316}));
  EXPECT_EQ(rect(kEntryList), (platform::Rect{136, 8, 196, 316}));
  // The dialog never gets smaller than it opened.
  EXPECT_EQ(Open("size 0 0 0 100 100 8; end cancel"), 0);
  EXPECT_EQ(rect(20303), (platform::Rect{8, 272, 80, 24}));
}

}  // namespace
}  // namespace sf
