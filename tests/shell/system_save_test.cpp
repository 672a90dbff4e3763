/*
 * Checks the system save on its way to disk and back: live settings are packed into SystemSave,
 * the record is written as one raw image, and reading checks the file before it replaces the
 * record and unpacks it. The fixture provides a save folder, a zeroed record with its start values
 * and a debug log to count in. A restart is imitated by wiping the record, filling in the start
 * values and then reading, in that order. The settings are process globals, so they are put back
 * for the tests that follow.
 */
#include "shell/system_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_files.h"
#include "platform/files.h"
#include "shell/frame_driver.h"
#include "shell/setup_info.h"
#include "shell/shell_records.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr char kFileName[] = "SFTEST.sav";

// Damages the temporary file of every safety write, so that each write fails.
void CorruptTmpFile(const char* tmpPath) {
  // Opening with in as well as out keeps the existing content, and the put then replaces only the
  // first byte, so the length stays right.
  std::ofstream out(platform::ResolvePath(tmpPath), std::ios::binary | std::ios::in);
  out.put('X');
}

class SystemSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    StrCopy(ProgramName, "SFTEST", kProgramNameSize);
    SaveEnabledFlag = 1;
    DebugModeFlag = 1;
    kept_ = SystemSave;
    std::memset(&SystemSave, 0, sizeof SystemSave);
    InitSystemSaveDefaults();
    ResetDisplay();              // whatever an earlier test left, the machine id included
    test::RestoreWindowMode(0);  // as the window's creation leaves it
    SetupInfo = {};              // nor a full-screen size that an earlier test named
  }
  // The write hook is global and would spoil later saves if it stayed. Rebuilding the program and
  // init configuration undoes the values a test changed there. The leak report comes last, once
  // the save bytes and the log ring are freed.
  void TearDown() override {
    SetSafetySaveWrittenHook(nullptr);
    FreeSaveBytes();
    SystemSave = kept_;
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    ProgramName[0] = '\0';
    SaveEnabledFlag = 0;
    DebugModeFlag = 0;
    ResetDisplay();
    SetupInfo = {};
    DebugMsgRingFree();
    MemReportLeaks();
  }

  // A file that does not exist reads as an empty string, which the tests take as the sign that
  // nothing was written.
  std::string FileBytes() const {
    std::ifstream in(game_.SavePath(kFileName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFileBytes(const std::string& bytes) const {
    std::ofstream(game_.SavePath(kFileName), std::ios::binary | std::ios::trunc) << bytes;
  }

  int LogCount() const { return DebugMsgRing.count; }

  test::GameFolder game_;
  test::VirtualClock clock_;
  // The record as the process had it, with its debug filter, put back afterwards.
  SystemSaveRecord kept_;
};

TEST_F(SystemSaveTest, WriteThenReadBringsBackEveryField) {
  // Every byte outside the header and the packed settings gets a value of its own.
  auto* bytes = reinterpret_cast<uint8_t*>(&SystemSave);
  // Neighbouring bytes differ by 31, and as 31 is odd the pattern repeats only after 256 bytes, so
  // a field read from a slightly shifted place shows up.
  for (int i = offsetof(SystemSaveRecord, debugOverlayFlags); i < kSystemSaveSize; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  }
  // Reading refuses a file with an unterminated debug path, so the last byte of each path is set
  // to zero.
  for (auto& path : SystemSave.debugPaths) path[kDebugPathSize - 1] = '\0';
  // The debugger's fields within their ranges, which reading would mend.
  SanitizeDebuggerSystemSave(SystemSave);
  SystemSave.bankViewerUpdateMode = 2;
  ChooseProcessPriority(0);
  ChooseCpuLoadLevel(7);
  ScreenSettings screen = {};
  screen.windowMode = 3;
  screen.fullScreenWidth = 1024;
  screen.fullScreenHeight = 768;
  screen.resolutionDlgSwitches[1] = 1;
  screen.fitMode = 4;
  screen.customHeightPercent = 80;
  screen.customWidthPercent = 90;
  screen.offsetXPercent = 5;
  screen.offsetYPercent = 6;
  RestoreDisplaySettings(screen, 1);
  SoundOutputFormat = 64;
  MessageSpeed = 12;
  MessageSpeedMode = 1;
  StrCopy(FontSettings.face, "\x82l\x82r \x96\xBE\x92\xA9", kFontFaceSize);
  FontSettings.weight = 1;
  FrameClocks.animClock = 12345;

  WriteSystemSave();
  const std::string written = FileBytes();
  ASSERT_EQ(written.size(), static_cast<size_t>(kSystemSaveSize));
  EXPECT_EQ(std::memcmp(written.data(), &SystemSave, kSystemSaveSize), 0);
  EXPECT_STREQ(SystemSave.tag, "VYK_SYSTEM_SAVE");
  EXPECT_EQ(SystemSave.version, 10002);

  // The live settings are cleared along with the record, so the live values checked below have to
  // come from the file.
  std::memset(&SystemSave, 0, sizeof SystemSave);
  InitSystemSaveDefaults();
  ResetDisplay();
  ChooseCpuLoadLevel(0);
  FontSettings.face[0] = '\0';
  FrameClocks.animClock = 0;
  MessageSpeed = 0;
  ReadSystemSave();
  // Equal bytes show that the record came back; the live variables show that reading also unpacked
  // it. The full-screen size returns as a pending one.
  EXPECT_EQ(std::memcmp(written.data(), &SystemSave, kSystemSaveSize), 0);
  EXPECT_EQ(FramePacing.cpuLoadLevel, 7);
  EXPECT_EQ(Display.windowMode, 3);
  EXPECT_EQ(Display.pendingFullScreenWidth, 1024);
  EXPECT_EQ(Display.fitMode, 4);
  EXPECT_EQ(Display.offsetYPercent, 6);
  EXPECT_EQ(Display.resolutionDlgSwitches[1], 1);
  EXPECT_EQ(MessageSpeed, 12);
  EXPECT_STREQ(FontSettings.face, "\x82l\x82r \x96\xBE\x92\xA9");
  EXPECT_EQ(FrameClocks.animClock, 12345);
  EXPECT_EQ(SystemSave.bankViewerUpdateMode, 2);
  ResetFramePacing();
  FontSettings = {};
  SoundOutputFormat = 0;
  MessageSpeedMode = 0;
  FrameClocks = {};
}

TEST_F(SystemSaveTest, StartValuesFollowTheConfiguration) {
  Gameexe.program.bgmKoeFadeVol = 77;
  Gameexe.program.initWeatherOnOffMod = 0;
  Gameexe.program.initObject1OnOffMod = 3;
  Gameexe.program.initOriginalSeting2Mod = 5;
  Gameexe.program.koeOnOff[4].on = 0;
  Gameexe.init.initKoeMode = 2;
  Gameexe.init.bgmMode = 1;
  // SetUp has already filled the record once, so this second call must replace those start values
  // with the configured ones.
  InitSystemSaveDefaults();
  const SystemSaveRecord& save = SystemSave;
  EXPECT_EQ(save.bgmKoeFadeVolume, 77);
  EXPECT_EQ(save.koeMode, 2);
  EXPECT_EQ(save.bgmFromCd, 1);
  EXPECT_EQ(save.shownSwitches[0], 1);
  EXPECT_EQ(save.shownSwitches[1], 0);
  EXPECT_EQ(save.originalSettings[1], 5);
  EXPECT_EQ(save.koeOnOff[4], 0);
  EXPECT_EQ(save.koeOnOff[5], 1);
  EXPECT_EQ(save.windowPos[0], -1);
  EXPECT_EQ(save.soundVolumes[3], 255);
  EXPECT_EQ(save.koeVolume[63], 255);
  EXPECT_EQ(save.confirmSaveLoad, 1);
  EXPECT_EQ(save.voiceSpeed, 200);
  EXPECT_EQ(save.autoModeCharTime, 70);
  EXPECT_EQ(save.soundFormatSet, 1);
  EXPECT_EQ(PlayerSupportSettings[kSupportD3dUse], -1);
}

TEST_F(SystemSaveTest, FilesThatDoNotFitAreRefusedAndLogged) {
  WriteSystemSave();
  const std::string good = FileBytes();
  ASSERT_EQ(good.size(), static_cast<size_t>(kSystemSaveSize));
  auto withInt = [&](size_t offset, int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  std::string unterminatedFace = good;
  // The packed settings start at byte 152 and the face 64 bytes into them, at 216. Filling all 32
  // bytes leaves no terminating zero.
  std::memset(unterminatedFace.data() + 152 + 64, 'A', 32);
  std::string unterminatedPath = good;
  // The paths take 520 bytes each from byte 524, so this fills the second one, from byte 1044, to
  // its end.
  std::memset(unterminatedPath.data() + 524 + 520, 'B', 520);
  std::string wrongTag = good;
  wrongTag[24] = 'X';
  // Version 20002 passes although the write stores 10002, while 10003 is refused, so the check is
  // neither plain equality nor an upper limit. The 1000-byte case keeps a size field that claims
  // the whole record, so the real length has to be checked too.
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"short", good.substr(0, kSystemSaveSize - 1), false},
      {"size field says whole but file short", good.substr(0, 1000), false},
      {"over-long", good + "x", false},
      {"wrong tag", wrongTag, false},
      {"size field", withInt(0, 24875), false},
      {"version 10003", withInt(4, 10003), false},
      {"version -98", withInt(4, -98), false},
      {"version 20002", withInt(4, 20002), true},
      {"fit mode 5", withInt(152 + 32, 5), false},
      {"window mode 8", withInt(152 + 16, 8), false},
      {"CPU level 13", withInt(152 + 4, 13), false},
      {"CPU level -1", withInt(152 + 4, -1), false},
      {"font face", unterminatedFace, false},
      {"debug path", unterminatedPath, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(c.bytes);
    std::memset(&SystemSave, 0, sizeof SystemSave);
    InitSystemSaveDefaults();
    SystemSave.koeVolume[0] = 99;  // a start value the file would overwrite
    const int logged = LogCount();
    ReadSystemSave();
    // The good file holds 255 here, so 99 means that a refused file left this field untouched. A
    // refusal adds exactly one log line.
    EXPECT_EQ(SystemSave.koeVolume[0], c.accepted ? 255 : 99);
    EXPECT_EQ(LogCount(), logged + (c.accepted ? 0 : 1));
  }
  // A missing file is the normal first run: nothing to report.
  std::remove(game_.SavePath(kFileName).c_str());
  const int logged = LogCount();
  ReadSystemSave();
  EXPECT_EQ(LogCount(), logged);
}

TEST_F(SystemSaveTest, DebugFilterSurvivesARestart) {
  for (int i = 0; i < kDebugMsgFilterInts; ++i) DebugMsgFilter[i] = 1;
  DebugMsgFilter[kDebugMsgChoice] = 0;
  DebugMsgFilter[kDebugMsgErrorsOnly] = 1;
  WriteSystemSave();
  // DebugMsgFilter is storage inside the record, as the address check below shows, so this wipe
  // clears the filter too.
  std::memset(&SystemSave, 0, sizeof SystemSave);
  InitSystemSaveDefaults();
  ReadSystemSave();
  EXPECT_EQ(DebugMsgFilter[kDebugMsgChoice], 0);
  EXPECT_EQ(DebugMsgFilter[kDebugMsgErrorsOnly], 1);
  EXPECT_EQ(DebugMsgFilter[kDebugMsgSavePoint], 1);
  EXPECT_EQ(&DebugMsgFilter[0], &SystemSave.debugMsgFilter[0]);
}

TEST_F(SystemSaveTest, DebugWindowPlacesSurviveARestartAndOddDebugFieldsTakeDefaults) {
  DebugWindowPlacement& placement = SystemSave.debugWindowPlacements[12];
  placement = {0, 1, 30, 40, 500, 300, 4, 6, {90, 120}};
  SystemSave.debugWindowsHidden = 1;
  SystemSave.sceneChoice[0] = 120;
  SystemSave.sceneChoice[1] = 5;
  WriteSystemSave();
  std::string bytes = FileBytes();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kSystemSaveSize));
  auto put = [&](size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
  };
  put(21512, 7);                  // the bank window's update mode
  put(24852, 100);                // the scene choice's entry
  // A slot takes 288 bytes, so slot 12 starts at 3016 + 3456 = 6472. Eight integers come before
  // the widths, which puts columnWidths[1] 36 bytes in, at 6508.
  put(3016 + 12 * 288 + 36, -3);  // column 1 of slot 12
  WriteFileBytes(bytes);
  std::memset(&SystemSave, 0, sizeof SystemSave);
  InitSystemSaveDefaults();
  SystemSave.koeVolume[0] = 99;
  ReadSystemSave();
  // The file is taken, the player's settings with it.
  EXPECT_EQ(SystemSave.koeVolume[0], 255);
  const DebugWindowPlacement& read = SystemSave.debugWindowPlacements[12];
  EXPECT_EQ(read.notStored, 0);
  EXPECT_EQ(read.reopen, 1);
  EXPECT_EQ(read.left, 30);
  EXPECT_EQ(read.height, 300);
  EXPECT_EQ(read.selectedRow, 6);
  EXPECT_EQ(read.columnWidths[0], 90);
  // The stored -3 is replaced by 6, while column 0 keeps the width that was saved.
  EXPECT_EQ(read.columnWidths[1], 6);
  EXPECT_EQ(SystemSave.debugWindowsHidden, 1);
  EXPECT_EQ(SystemSave.bankViewerUpdateMode, 0);
  // The entry of 100 does not fit, and the pair is dropped as a whole, the 120 included.
  EXPECT_EQ(SystemSave.sceneChoice[0], -1);
  EXPECT_EQ(SystemSave.sceneChoice[1], -1);
}

// A run that ends before any window mode was set writes a file the next start still accepts.
TEST_F(SystemSaveTest, ARunEndedBeforeAWindowModeKeepsTheStoredOne) {
  // A live mode of -1 stands for none set yet. The write then leaves the record's 2 alone instead
  // of packing -1 over it, and the next start applies 2.
  SystemSave.screen.windowMode = 2;
  test::RestoreWindowMode(-1);
  WriteSystemSave();
  std::memset(&SystemSave, 0, sizeof SystemSave);
  InitSystemSaveDefaults();
  ReadSystemSave();
  EXPECT_EQ(SystemSave.screen.windowMode, 2);
  EXPECT_EQ(Display.windowMode, 2);
}

TEST_F(SystemSaveTest, AFailedWriteGoesOnlyToTheDebugLog) {
  // The damage is done after the temporary file is written and before it becomes the real one,
  // which therefore never appears.
  SetSafetySaveWrittenHook(CorruptTmpFile);
  const int logged = LogCount();
  WriteSystemSave();
  EXPECT_EQ(LogCount(), logged + 1);
  EXPECT_TRUE(FileBytes().empty());
}

TEST_F(SystemSaveTest, FullScreenSizeComesBackOnlyOnTheSameComputer) {
  // A storedId of 0 matches the id that ResetDisplay leaves, and 5 does not; a set-up size of -1
  // means none. In the third case the set-up's 1280 x 720 equals the stored size, so it is no
  // obstacle.
  struct Case {
    int storedId, setupWidth, setupHeight, storedWidth;
    int expectedWidth;
  } cases[] = {
      {0, -1, -1, 1280, 1280},  // same computer, no set-up size
      {5, -1, -1, 1280, 640},   // another computer keeps its own
      {0, 1280, 720, 1280, 1280},
      {0, 800, 600, 1280, 640},  // the set-up names another size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.storedId << " " << c.setupWidth);
    ScreenSettings stored = {};
    stored.machineId = c.storedId;
    stored.fullScreenWidth = c.storedWidth;
    stored.fullScreenHeight = 720;
    stored.fitMode = 2;
    ResetDisplay();  // this computer; full screen at 640 x 480
    SetupInfo.fullScreenWidth = c.setupWidth;
    SetupInfo.fullScreenHeight = c.setupHeight;
    // With 640 as the width after the reset, 1280 shows that the stored size was taken and 640
    // that it was passed over.
    UnpackScreenSettings(&stored);
    EXPECT_EQ(Display.pendingFullScreenWidth, c.expectedWidth);
    EXPECT_EQ(Display.fitMode, 2);  // the rest comes back in every case
  }
  ResetFramePacing();
  FontSettings = {};
  SoundOutputFormat = 0;
  MessageSpeed = MessageSpeedMode = 0;
  FrameClocks = {};
}

TEST_F(SystemSaveTest, NothingIsReadOrWrittenWithSavingOff) {
  SaveEnabledFlag = 0;
  WriteSystemSave();
  EXPECT_TRUE(FileBytes().empty());
}

}  // namespace
}  // namespace sf
