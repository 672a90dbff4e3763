// The shell's side of the player's MMX, Direct3D and movie-method dialogs: what reaches the
// settings, the system save and the set-up key; and a whole run where a movie that did not end
// last time asks the player first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_requests.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/rotate_blit.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/registry.h"
#include "shell/engine_hooks.h"
#include "shell/gpu_drawing.h"
#include "shell/setup_info.h"
#include "shell/system_save.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/resolution_dialog.h"
#include "sysmenu/system_settings.h"

namespace sf {
namespace {

constexpr char kKey[] = "Software\\Maker\\Game";

// Drives the dialogs in the headless backend, with a registry kept in the test's own folder, and
// looks at the places a choice can reach: the resolved setting, PlayerSupportSettings and the
// set-up key.
class SystemSettingsShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ForceBackend(platform::Backend::kHeadless);
    platform::headless::Reset();
    platform::SetRegistryFolder(folder_.PathOf("registry"));
    Gameexe = {};
    StrCopy(Gameexe.program.regName, "Maker\\Game", kPathSize);
    for (int& value : PlayerSupportSettings) value = -1;
    InstallEngineHooks();
  }
  void TearDown() override {
    platform::SetRegistryFolder("");
    platform::headless::Reset();
    Gameexe = {};
    SetupInfo = {};
    for (int& value : PlayerSupportSettings) value = -1;
    // The resolved values are worked out again only after the configuration, the set-up data and
    // the player's choices are cleared, or the last test's choice would live on in them.
    ResolveMoviePlayType();
    ResolveMmxUse();
    ResolveD3dUse();
  }

  // A missing key and a missing value both read as "none", so a test can tell them from a stored
  // number.
  static std::string Stored(const char* name) {
    std::string value;
    if (!platform::RegistryReadString(kKey, name, &value)) return "none";
    return value;
  }
  // The answers have to be laid down first, because show is the call that runs the dialog.
  static void Choose(int (*show)(), const char* steps) {
    test::AnswerDialog(steps);
    show();
  }

  test::GameFolder folder_;
};

// Fits the dialog to the parameterless function pointer that Choose takes.
int MovieMethodFromMenu() { return MovieMethodDlgShow(0); }

TEST_F(SystemSettingsShellTest, TheMovieMethodWaitsForTheSetupKeyWithItsMarkSet) {
  // No key exists yet, so the choice counts for this run and goes into PlayerSupportSettings,
  // while moviePlayTypeChanged records that the key still lacks it.
  ReadSetupRegistry();
  Choose(MovieMethodFromMenu, "press 20339; press 20303");
  EXPECT_EQ(ResolvedSettings[kSupportMoviePlayType].value, 1);
  EXPECT_EQ(PlayerSupportSettings[kSupportMoviePlayType], 1);
  EXPECT_EQ(SetupInfo.moviePlayTypeChanged, 1);
  EXPECT_EQ(Stored("MoviePlayType"), "none");

  // Once the key exists, an accepted choice is written straight away and the mark is back at 0.
  ASSERT_TRUE(platform::RegistryCreateKey(kKey));
  ReadSetupRegistry();
  Choose(MovieMethodFromMenu, "press 20344; press 20303");
  EXPECT_EQ(Stored("MoviePlayType"), "2");
  EXPECT_EQ(SetupInfo.moviePlayTypeChanged, 0);
  // Cancel changes nothing.
  Choose(MovieMethodFromMenu, "press 20334; press 20052");
  EXPECT_EQ(ResolvedSettings[kSupportMoviePlayType].value, 2);
}

TEST_F(SystemSettingsShellTest, MmxIsWrittenOnceAndDirect3DAtShutdown) {
  // Writing a value also makes the key, and starting from 1 makes the change to 0 visible.
  ASSERT_TRUE(platform::RegistryWriteString(kKey, "MmxUse", "1"));
  ReadSetupRegistry();
  Choose(MmxDlgShow, "press 20339; press 20303");
  EXPECT_EQ(MmxUseSetting, 0);
  EXPECT_EQ(PlayerSupportSettings[kSupportMmxUse], 0);
  EXPECT_EQ(Stored("MmxUse"), "0");
  // The same value again writes nothing: another program's value stays.
  ASSERT_TRUE(platform::RegistryWriteString(kKey, "MmxUse", "9"));
  Choose(MmxDlgShow, "press 20339; press 20303");
  EXPECT_EQ(Stored("MmxUse"), "9");
  Choose(MmxDlgShow, "press 20334; press 20052");
  EXPECT_EQ(MmxUseSetting, 0);

  Choose(D3dDlgShow, "press 20339; press 20303");
  EXPECT_EQ(ResolvedSettings[kSupportD3dUse].value, 0);
  EXPECT_EQ(PlayerSupportSettings[kSupportD3dUse], 0);
  // The Direct3D choice counts at once in the resolved setting, yet nothing reaches the key until
  // D3dSaveUseSetting writes it.
  EXPECT_EQ(Stored("D3dUse"), "none");
  D3dSaveUseSetting();
  EXPECT_EQ(Stored("D3dUse"), "0");
}

// ---- A whole run: the movie's crash marker is there when the scene plays a movie.

struct MovieRunSeen {
  std::vector<std::string> captions;
  std::string played;
  int method = -1;
} seen;

void NoteMovieRun() {
  seen.captions.clear();
  for (const auto& dialog : platform::headless::Dialogs())
    seen.captions.push_back(dialog.captionSjis);
  seen.played = SavedMovieState.name;
  seen.method = ResolvedSettings[kSupportMoviePlayType].value;
}

// ムービー再生, ムービー再生方法の設定
const std::string kFailedCaption = "\x83\x80\x81[\x83r\x81[\x8D\xC4\x90\xB6";
// This caption begins with the whole of kFailedCaption, so the two have to be compared in full,
// not by their start.
const std::string kMethodCaption =
    "\x83\x80\x81[\x83r\x81[\x8D\xC4\x90\xB6\x95\xFB\x96\x40\x82\xCC\x90\xDD\x92\xE8";

// The first case declines the question: one dialog, no movie name, method 0. The second accepts
// it, gets the method dialog as well, picks the entry that yields 1, and the movie "op" plays.
TEST(SystemSettingsRun, AMovieThatFailedLastTimeAsksBeforeItPlays) {
  struct Case {
    const char* answers;
    std::vector<std::string> captions;
    const char* played;
    int method;
  } cases[] = {
      {"1 dialog press 20052\n", {kFailedCaption}, "", 0},
      {"1 dialog press 20303\n1 dialog press 20339; press 20303\n",
       {kFailedCaption, kMethodCaption},
       "op",
       1},
  };
  for (const Case& c : cases) {
    test::GameFolder game{"#CAPTION=\"MOVIE\"", "#SEEN_START=1"};
    // A looping movie over the whole picture, then a key wait that holds the scene.
    const std::string scene = test::Cmd8(1, 26, 2, 5, 3) +
                              test::ParamList({test::Quoted("op"), test::Lit(-1), test::Lit(-1),
                                               test::Lit(-1), test::Lit(-1)}) +
                              test::Cmd8(1, 4, 106, 0, 0);
    game.AddFile(
        "SEEN.TXT",
        test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(scene).Build()).Build());
    game.AddFolder("MOV");
    ASSERT_TRUE(test::WriteMediaFile(game.PathOf("MOV/op.mpg"),
                                     {.kind = test::MediaKind::kMpeg, .seconds = 1.0}));
    // The marker is a 32-bit 1 stored as its raw bytes. Each case makes a new folder with a new
    // marker, so whatever the first run does to the file cannot reach the second.
    const std::int32_t marker = 1;
    game.AddFile("SAVEDATA/MoviePlayCheck.sav",
                 std::string_view(reinterpret_cast<const char*>(&marker), sizeof marker));
    seen = {};
    test::RunScriptedGame(game, c.answers, {}, 40, NoteMovieRun);
    EXPECT_EQ(seen.captions, c.captions) << c.answers;
    EXPECT_EQ(seen.played, c.played) << c.answers;
    EXPECT_EQ(seen.method, c.method) << c.answers;
  }
}

// ---- A whole run: Alt+Enter opens the screen-mode dialog beside the running game.

struct ScreenModeRunSeen {
  std::vector<platform::headless::ModelessRecord> log;
  // A count of -1 is one no run can give, so the check fails if the hook was not called.
  int menus = -1;
  int dialogOpen = -1;
} screenModeSeen;

void NoteScreenModeRun() {
  screenModeSeen.log = platform::headless::ModelessLog();
  screenModeSeen.menus = static_cast<int>(platform::headless::Menus().size());
  screenModeSeen.dialogOpen = ResolutionDlgIsOpen();
}

// Both right clicks hit the same point, 320, 240: the one at poll 12 falls on the open dialog, the
// one at 25 on the game after the dialog has closed. That is why exactly one system menu is
// expected.
TEST(SystemSettingsRun, AltEnterOpensTheScreenModeDialogBesideTheGame) {
  test::GameFolder game{"#CAPTION=\"MODES\"", "#SEEN_START=1", "#ALT_ENTER_USE=2",
                        "#INIT_SCREENMODE=1"};
  test::AddWaitingScene(game);
  // Alt+Enter; a right click over the dialog; the advice dialog over it; its close button; a right
  // click at the same place, now over the game.
  const std::string script =
      "2 focus on\n5 keydown 0x12\n5 keydown 0x0D\n7 keyup 0x0D\n7 keyup 0x12\n"
      "12 down right 320 240\n13 up right 320 240\n"
      "16 modeless press 20188\n16 dialog press 20303\n"
      "20 modeless press 20180\n"
      "25 down right 320 240\n26 up right 320 240\n";
  screenModeSeen = {};
  test::RunScriptedGame(game, script, {}, 40, NoteScreenModeRun);
  using platform::headless::ModelessAction;
  std::vector<ModelessAction> actions;
  int openedAt = -1, closedAt = -1;
  // The kStepped records are left out, so the list holds only changes of state and can be compared
  // as an exact sequence.
  for (const auto& record : screenModeSeen.log) {
    if (record.action == ModelessAction::kStepped) continue;
    actions.push_back(record.action);
    if (record.action == ModelessAction::kOpened) openedAt = record.poll;
    if (record.action == ModelessAction::kClosed) closedAt = record.poll;
  }
  // Hidden around the advice dialog, and hidden as its close starts.
  EXPECT_EQ(actions, (std::vector<ModelessAction>{ModelessAction::kOpened, ModelessAction::kHidden,
                                                  ModelessAction::kShown, ModelessAction::kHidden,
                                                  ModelessAction::kClosed}));
  // The keys go down at poll 5, so the dialog cannot open earlier. Its close button is pressed at
  // 20, and closing by 22 leaves it gone before the click at 25.
  EXPECT_GE(openedAt, 5);
  EXPECT_LE(openedAt, 8);
  EXPECT_GE(closedAt, 20);
  EXPECT_LE(closedAt, 22);
  EXPECT_EQ(screenModeSeen.menus, 1) << "only the click over the game opens the system menu";
  EXPECT_EQ(screenModeSeen.dialogOpen, 0);
}

}  // namespace
}  // namespace sf
