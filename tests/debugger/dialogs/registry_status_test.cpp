/*
 * Opens the registry status dialog on the headless platform and compares the text of its rows or,
 * after a change of size, the rectangles of its controls. What the dialog reports about the set-up
 * comes through the hook DebuggerShell.setupReport, which one test fills with its own values and
 * the others leave as reset. An answer has to be queued before OpenRegistryStatus is called, since
 * it supplies the steps and the way the dialog ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/folders.h"
#include "base/memory.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debugger_shell.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "support/headless_session.h"

namespace sf {
namespace {

class RegistryStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ResetDebuggerShellHooks();
    LoadKindFolderDefaults();
  }
  void TearDown() override {
    // The hooks are global, so a report installed by one test would otherwise reach the next.
    ResetDebuggerShellHooks();
    DebugMsgRingFree();
  }

  // Opens the dialog (closed by OK) and reads the rows.
  static std::vector<std::pair<int, std::string>> Rows(const std::vector<int>& ids) {
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}});
    OpenRegistryStatus();
    std::vector<std::pair<int, std::string>> rows;
    for (int id : ids) {
      const platform::DialogControl* control =
          platform::FindDialogControl(platform::headless::Dialogs().back(), id);
      // A missing control yields "?", so the comparison names the row instead of the test
      // following a null pointer.
      rows.emplace_back(id, control != nullptr ? platform::SjisToUtf8(control->textSjis) : "?");
    }
    return rows;
  }

  test::HeadlessSession session_;
};

// Without set-up information every registry row says so; the settings are the defaults.
TEST_F(RegistryStatusTest, WithoutSetUpInformationTheRowsSayThereIsNone) {
  const std::vector<std::pair<int, std::string>> expected = {
      {20265, "　セットアップ情報が見つかりません"},
      {20392, "　なし"},
      {20369, "　※レジストリ情報がありません。"},
      {20200, "　※レジストリ情報がありません。"},
      {20198, "×"},
      {20068, "　なし"},
      {20069, "　音楽トラックは見つかりません"},
      {20073, "　初期設定"},
      {20074, "　0 = フェードアウトする"},
      {20071, "　0 = ＣＤオーディオ接続（初期設定）"},
      {20295, "　0 = ＭＣＩ"},
      {20285, "　1 = 使用する"},
      {20072, "　ＣＤドライブがありません"},
  };
  // The ids are taken from the expected rows, so both lists have the same order and can be
  // compared whole.
  std::vector<int> ids;
  for (const auto& row : expected) ids.push_back(row.first);
  EXPECT_EQ(Rows(ids), expected);
}

// The shell's values with their sources; a CD_DRIVE of 3 is drive D.
TEST_F(RegistryStatusTest, TheSetUpValuesShowWithTheirSources) {
  DebuggerShell.setupReport = [](DebugSetupReport* out) {
    *out = {};
    out->read = 1;
    out->inUse = 1;
    out->savFolder = "C:\\GAME";
    out->bgmFolder = "D:\\MUSIC";
    out->bgmExist = 1;
    out->cdDrive = "3";
    // Entry i of both arrays describes the same setting. The last one has value 7 and source 9:
    // the value is shown as 7 with the text for in use, and the source, which is none of the known
    // ones, as the default setting. Both arrays hold five entries, so kDebugSetupSettings must not
    // exceed five.
    const int values[] = {1, 2, 1, 0, 7};
    const int sources[] = {0, 1, 2, 3, 9};
    for (int i = 0; i < kDebugSetupSettings; ++i) {
      out->values[i] = values[i];
      out->sources[i] = sources[i];
    }
  };
  const std::vector<std::pair<int, std::string>> expected = {
      {20265, "　セットアップされています"},
      {20369, "　C:\\GAME\\SAVEDATA"},
      {20047, "　D:\\MUSIC\\BGM"},
      {20045, "〇"},
      {20073, "　レジストリ"},
      {20074, "　1 = フェードアウトしない"},
      {20070, "　Sunfable"},
      {20071, "　2 = デジタル接続"},
      {20294, "　Gameexe.ini"},
      {20295, "　1 = DirectShow"},
      {20284, "　Support.ini"},
      {20285, "　0 = 使用しない"},
      {20195, "　初期設定"},
      {20196, "　7 = 使用する"},
      {20072, "　D :"},
  };
  std::vector<int> ids;
  for (const auto& row : expected) ids.push_back(row.first);
  EXPECT_EQ(Rows(ids), expected);
}

// Sized 100 wider and 50 taller: OK keeps its distances to the bottom right corner, the values
// widen and their labels stay as they were.
TEST_F(RegistryStatusTest, ASizedDialogKeepsOkInTheCornerAndWidensTheValues) {
  std::vector<platform::headless::DialogStep> steps;
  ASSERT_TRUE(platform::headless::ParseDialogSteps("size 0 0 0 740 630 8", &steps));
  platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}, steps});
  OpenRegistryStatus();
  // The rectangles are read from the dialog as it ended, after the size step has moved the
  // controls.
  const platform::DialogSpec& ended = platform::headless::EndedDialogs().back();
  const auto rect = [&ended](int id) { return platform::FindDialogControl(ended, id)->rect; };
  EXPECT_EQ(rect(20303), (platform::Rect{108, 566, 80, 24}));
  // The value now ends at 176 + 556 = 732, which is 8 short of the new width of 740.
  EXPECT_EQ(rect(20363), (platform::Rect{176, 8, 556, 20}));
  EXPECT_EQ(rect(20072), (platform::Rect{176, 488, 556, 20}));
  EXPECT_EQ(ended.controls.front().rect, (platform::Rect{8, 8, 160, 20}));
}

}  // namespace
}  // namespace sf
