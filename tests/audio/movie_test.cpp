/*
 * Checks which file a movie name leads to, which playback method takes it, where its picture
 * lands, and what remains when it ends, is missing or is restarted from a saved record. The tests
 * work on the program's global movie state, so the fixture resets it around each test and replaces
 * the engine hooks with ones that log to a shared list. Time moves by running sound passes on the
 * virtual clock, and a poll then notices a finished movie. A marker file carries the outcome on:
 * it holds 0 while a movie plays and 1 when the player must be asked first.
 */
#include "audio/movie.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/dshow_channels.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/sound_passes.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
constexpr int kBaseSlotMovie = 8;

// What the hooks were asked, in order, and how the two dialogs answer.
std::vector<std::string> asked;
// 1 refuses the movie at once; 0 goes on to the method dialog.
int failedAnswer = 0;
// 0 confirms a method and lets the movie play; 1 cancels it.
int methodAnswer = 0;
// The hook reads this on each call, so a test can switch methods between two movies without
// installing the hook again.
int playType = 1;

// One-second movies of each kind made once; each test gets a game folder whose movie folder
// holds the ones it names, a save folder, a 640 x 480 game screen and the headless sound device
// on the virtual clock.
class MovieTest : public testing::Test {
 protected:
  // The files are written once for the suite and copied into each test's own folder, so a test may
  // delete its copies without spoiling the sources.
  static void SetUpTestSuite() {
    sources_ = new test::GameFolder();
    const struct {
      const char* name;
      test::MediaKind kind;
    } files[] = {{"src.mpg", test::MediaKind::kMpeg},
                 {"src.wmv", test::MediaKind::kAsf},
                 {"src.avi", test::MediaKind::kAvi}};
    for (const auto& f : files) {
      ASSERT_TRUE(test::WriteMediaFile(sources_->PathOf(f.name), {.kind = f.kind, .audio = false}));
    }
  }
  static void TearDownTestSuite() {
    delete sources_;
    sources_ = nullptr;
  }

  void SetUp() override {
    // Gameexe is global, so the old settings are kept here and put back in TearDown for the tests
    // that follow.
    savedEarly_ = Gameexe.early;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    test::StartHeadlessSound();
    folder_.UseAsDataFolder();
    folder_.UseAsSaveFolder();
    // Together with the kind folder used in AddMovie this makes up the place where the movie
    // lookup searches.
    StrCopy(BaseFolderTable[kBaseSlotMovie], folder_.Path().c_str(), kPathSize);
    // The saved record and the run state are both cleared, so that no movie counts as open; an
    // open one would suppress the dialogs that some tests expect.
    SavedMovieState = {};
    InitMovie();
    asked.clear();
    failedAnswer = methodAnswer = 0;
    playType = 1;
    SoundEngine.moviePlayType = [] { return playType; };
    SoundEngine.movieFailedDlgShow = [] {
      asked.push_back("failed");
      return failedAnswer;
    };
    // The mode is logged with the call, so a test can compare "method 1" and see the argument as
    // well as the order.
    SoundEngine.movieMethodDlgShow = [](int askMode) {
      asked.push_back("method " + std::to_string(askMode));
      return methodAnswer;
    };
    // The modal frame is logged too, which lets a test prove that the dialogs appear between its
    // begin and its end.
    ModalBoxFrame = {[] { asked.push_back("begin"); }, [] { asked.push_back("end"); }};
  }
  void TearDown() override {
    // The movie ends while the sound device and the hooks are still in place; only then are they
    // taken down.
    EndMovie(1);
    test::StopHeadlessSound();
    ResetSoundHooks();
    ModalBoxFrame = {[] {}, [] {}};
    SavedMovieState = {};
    InitMovie();
    Gameexe.early = savedEarly_;
  }

  // Puts a movie of the kind of `source` ("src.mpg") into the movie folder under `name`.
  void AddMovie(const std::string& name, const char* source) {
    const std::string folder = folder_.PathOf(KindFolderTable[32]);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(sources_->PathOf(source), folder + "/" + name);
  }
  // Turns milliseconds into frames, so 1500 gives 66,150. The product is formed in int before the
  // division, which limits ms to 48,695.
  void Run(int ms) { test::RunSoundPasses(clock_, kRate * ms / 1000, kRate); }

  // The marker's value, or -1 when there is none.
  int Marker() {
    MemBlock block;
    const int size =
        ReadWholeFile(kMoviePlayCheckName, block, kBaseSlotSave, kKindSlotSaveData, "test");
    if (size < 0) return -1;
    std::int32_t value = -2;
    if (size == 4) std::memcpy(&value, block.data, 4);
    if (block.data != nullptr) MemFree(block);
    return value;
  }
  // The open device and the playing flag are the movie code's own view; the video check asks the
  // channel, so all three must agree.
  bool MoviePlays() const {
    return MovieRunState.deviceId == kMovieOpenId && MovieRunState.playing == 1 &&
           IsDshowVideoShown(kMovieChannel) == 1;
  }
  // Six characters are just enough for names such as "op.wmv", which keeps the temporary folder
  // out of the comparison. The path must be at least that long.
  std::string ChannelFile() const {
    const std::string file = DshowChannels[kMovieChannel].fileName;
    return file.substr(file.size() - 6);
  }

  test::GameFolder folder_;
  test::VirtualClock clock_;
  GameexeEarlyConfig savedEarly_;
  static test::GameFolder* sources_;
};

test::GameFolder* MovieTest::sources_ = nullptr;

// The first three cases take files away from the front of the search order: wmv wins over mpg, and
// mpg over avi. A name with a usable extension stands even beside a wmv, while "op.dat" falls back
// to the search under "op".
TEST_F(MovieTest, ANameIsFoundAsItStandsOrAsWmvMpgAviInTurn) {
  struct Case {
    const char* asked;
    std::vector<const char*> files;  // name, source
    const char* played;              // the end of the path played
  } cases[] = {
      {"op", {"op.avi", "src.avi", "op.mpg", "src.mpg", "op.wmv", "src.wmv"}, "op.wmv"},
      {"op", {"op.avi", "src.avi", "op.mpg", "src.mpg"}, "op.mpg"},
      {"OP", {"op.avi", "src.avi"}, "OP.avi"},  // the file is found whatever its case
      {"op.mpg", {"op.mpg", "src.mpg", "op.wmv", "src.wmv"}, "op.mpg"},
      {"op.dat", {"op.avi", "src.avi"}, "op.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Files of the case before must go, or its op.wmv would win in the second case, which expects
    // op.mpg.
    std::filesystem::remove_all(folder_.PathOf(KindFolderTable[32]));
    // The list holds pairs, a target name followed by its source, hence the step of two.
    for (size_t i = 0; i < c.files.size(); i += 2) AddMovie(c.files[i], c.files[i + 1]);
    PlayMovie(c.asked, -1, -1, -1, -1, 0);
    ASSERT_TRUE(MoviePlays());
    EXPECT_EQ(ChannelFile(), c.played);
    // The record keeps the name as it was asked for, "op" and not "op.wmv", so a restart after a
    // load searches again.
    EXPECT_STREQ(SavedMovieState.name, c.asked);
    EndMovie(1);
  }
}

// The failure must come before any state is changed: no device is open, no marker is written, and
// the saved name stays empty.
TEST_F(MovieTest, AMissingMovieShowsTheFileErrorAndPlaysNothing) {
  PlayMovie("nothing", -1, -1, -1, -1, 0);
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // "nothing が見つかりません。", "ムービーファイルエラー"
  EXPECT_EQ(boxes[0].textSjis,
            "nothing \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42");
  EXPECT_EQ(boxes[0].captionSjis,
            "\x83\x80\x81\x5b\x83\x72\x81\x5b\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x47\x83\x89\x81"
            "\x5b");
  EXPECT_EQ(MovieRunState.deviceId, -1);
  EXPECT_EQ(Marker(), -1);
  EXPECT_EQ(SavedMovieState.name[0], '\0');
}

// Play type 0 means MCI, but the wmv in the first case goes to DirectShow instead. The cases run
// without ending the movie between them, so each call must also replace the open one, whatever its
// method.
TEST_F(MovieTest, TheChosenMethodPlaysOnTheMovieChannelAndAWmvNeverGoesToMci) {
  AddMovie("a.wmv", "src.wmv");
  AddMovie("b.mpg", "src.mpg");
  struct Case {
    int playType;
    const char* name;
    int method;
  } cases[] = {
      {0, "a", kMovieMethodDshow},
      {0, "b", kMovieMethodMci},
      {1, "b", kMovieMethodDshow},
      {2, "a", kMovieMethodWmp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playType << " " << c.name);
    playType = c.playType;
    PlayMovie(c.name, -1, -1, -1, -1, 0);
    ASSERT_TRUE(MoviePlays());
    EXPECT_EQ(MovieRunState.method, c.method);
    // A device type of 1 belongs to MCI alone; the other methods leave it at -1.
    EXPECT_EQ(MovieRunState.deviceType, c.method == kMovieMethodMci ? 1 : -1);
    EXPECT_EQ(WmpPlayerExists(), c.method == kMovieMethodWmp ? 1 : 0);
  }
  // The control's volume scales the movie's sound and is kept for the next movie.
  SetWmpVolume(50);
  // The percentage is scaled to 0..255 and rounded down: 50 × 255 / 100 is 127.5, stored as 127.
  EXPECT_EQ(DshowChannels[kMovieChannel].layer[kLayerRequest], 127);
  SetWmpVolume(140);
  // 140 is clamped to 100 percent, which gives 255.
  EXPECT_EQ(DshowChannels[kMovieChannel].layer[kLayerRequest], 255);
  SetWmpVolume(20);
  playType = 1;
  PlayMovie("b", -1, -1, -1, -1, 0);
  // The DirectShow movie starts at full level although the control was left at 20.
  EXPECT_EQ(DshowChannels[kMovieChannel].layer[kLayerRequest], 255);
  EXPECT_EQ(WmpPlayerExists(), 0);
  playType = 2;
  PlayMovie("b", -1, -1, -1, -1, 0);
  // Back on the control, the kept 20 applies again: 20 × 255 / 100 = 51.
  EXPECT_EQ(DshowChannels[kMovieChannel].layer[kLayerRequest], 51);
}

TEST_F(MovieTest, TheMarkerHoldsZeroDuringPlayAndIsGoneAfterANormalEnd) {
  AddMovie("op.mpg", "src.mpg");
  // The corners are inclusive, so 0 to 319 and 0 to 239 cover 320 × 240 pixels.
  PlayMovie("op", 0, 0, 319, 239, 0);
  ASSERT_TRUE(MoviePlays());
  EXPECT_EQ(Marker(), 0);
  // The video fills its rectangle of the picture.
  EXPECT_EQ(platform::MediaVideoRect(DshowChannels[kMovieChannel].player),
            (platform::Rect{0, 0, 320, 240}));
  // Half a second more than the one-second movie, so its end has passed when the poll looks.
  Run(1500);
  PollMovie();
  EXPECT_EQ(MovieRunState.playing, 0);
  // The poll stops the playback and releases the video but leaves the movie open; closing it is a
  // separate step.
  EXPECT_EQ(MovieRunState.deviceId, kMovieOpenId);
  EXPECT_EQ(DshowChannels[kMovieChannel].state, kDshowEmpty) << "the video is released";
  // The movie wait ends it as a normal end.
  ClearMoviePlayCheckFile();
  EXPECT_EQ(Marker(), -1);
  EXPECT_TRUE(asked.empty());
}

// A refusal at either dialog leaves the marker at 1. A confirmed method starts the movie, which
// rewrites the marker to 0, and so the clearing that follows can remove it.
TEST_F(MovieTest, AMarkerLeftByACrashMakesThePlayerAnswerBeforeTheNextMovie) {
  AddMovie("op.mpg", "src.mpg");
  struct Case {
    int failed, method;
    std::vector<std::string> asked;
    bool plays;
  } cases[] = {
      {1, 0, {"begin", "failed", "end"}, false},              // do not play
      {0, 1, {"begin", "failed", "method 1", "end"}, false},  // the method dialog cancelled
      {0, 0, {"begin", "failed", "method 1", "end"}, true},   // a method confirmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.size());
    WriteMoviePlayCheck(1);  // as the start-up leaves a marker found there
    failedAnswer = c.failed;
    methodAnswer = c.method;
    asked.clear();
    PlayMovie("op", -1, -1, -1, -1, 0);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(MoviePlays(), c.plays);
    EXPECT_EQ(Marker(), c.plays ? 0 : 1);
    // A marker of 1 stays through the clearing that stops do; the next movie asks again.
    ClearMoviePlayCheckFile();
    EXPECT_EQ(Marker(), c.plays ? -1 : 1);
    // The movie must be closed before the next case, since an open one keeps the dialogs away.
    EndMovie(1);
  }
  // With a movie open the next one does not ask.
  PlayMovie("op", -1, -1, -1, -1, 0);
  // Puts a marker in place while the movie is open, so the empty list below isn't merely the
  // result of a missing file.
  WriteMoviePlayCheck(0);
  asked.clear();
  PlayMovie("op", -1, -1, -1, -1, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(MoviePlays());
}

// The whole 32-bit value counts: the last case sets only the top bit, which reads as a negative
// number and is kept. Three bytes starting with 1 are too short to be a value and are removed.
TEST_F(MovieTest, ClearingTheMarkerKeepsOnlyAValueOtherThanZero) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool kept;
  } cases[] = {
      {{}, false},           {{1, 0, 0}, false},  // shorter than a value: 0
      {{0, 0, 0, 0}, false}, {{1, 0, 0, 0}, true}, {{0, 0, 0, 0x80}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    folder_.AddFile(std::string(KindFolderTable[kKindSlotSaveData]) + "/" + kMoviePlayCheckName,
                    c.bytes);
    ClearMoviePlayCheckFile();
    EXPECT_EQ(FileExists(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData), c.kept ? 1 : 0);
  }
}

TEST_F(MovieTest, ScaleMovieRectMapsAFullRectangleExactlyAndScalesOthers) {
  // A picture of 1000 × 700 at (10, 20) differs from the 640 × 480 screen in both scale and
  // offset, so a mix-up of either shows.
  SoundEngine.pictureRect = [](int* x, int* y, int* width, int* height) {
    *x = 10;
    *y = 20;
    *width = 1000;
    *height = 700;
  };
  // Corners scale by 1000/640 and 700/480, rounded down: x 100 gives 156 and y 149 gives 217. A
  // full width is set exactly instead, because scaling 639 would give 998 and miss the last column
  // at 999.
  struct Case {
    int in[4];
    MovieRect out;
  } cases[] = {
      {{0, 0, 639, 479}, {10, 20, 1009, 719}},
      {{100, 50, 299, 149}, {10 + 156, 20 + 72, 10 + 467, 20 + 217}},
      {{0, 240, 639, 479}, {10, 20 + 350, 1009, 20 + 698}},  // full width, half height
      {{5, 0, 644, 479}, {15, 20, 1009, 719}},  // as wide, moved: still the picture's width
      // Corners far outside (a damaged save) stay a picture's size around the picture.
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {10 - 1000, 20 - 700, 10 + 2000, 20 + 1400}},
      {{INT_MAX, 0, INT_MIN, 479}, {10 + 2000, 20, 10 - 1000, 719}},
  };
  // The corners aren't put in order: the last case expects a right edge left of its left edge.
  for (const Case& c : cases) {
    const MovieRect r = ScaleMovieRect(c.in[0], c.in[1], c.in[2], c.in[3]);
    EXPECT_EQ(r.left, c.out.left) << c.in[0];
    EXPECT_EQ(r.top, c.out.top) << c.in[1];
    EXPECT_EQ(r.right, c.out.right) << c.in[2];
    EXPECT_EQ(r.bottom, c.out.bottom) << c.in[3];
  }
}

TEST_F(MovieTest, ALoopingMoviePlaysOnAndRestartsAfterALoadAOneShotDoesNot) {
  AddMovie("op.mpg", "src.mpg");
  PlayMovie("op", 0, 0, 639, 479, 1);
  // Two and a half lengths of the movie, so it must have started over at least twice.
  Run(2500);
  PollMovie();
  EXPECT_TRUE(MoviePlays());
  EXPECT_EQ(MovieRunState.loop, 1);

  // After a load: the saved record alone says what plays.
  for (int loop : {1, 0}) {
    SCOPED_TRACE(loop);
    // Closes the running movie before the record is filled in, so that whatever plays afterwards
    // was started from the record.
    EndMovie(1);
    std::strcpy(SavedMovieState.name, "op");
    SavedMovieState.loop = loop;
    SavedMovieState.x1 = 0;
    SavedMovieState.y1 = 0;
    SavedMovieState.x2 = 319;
    SavedMovieState.y2 = 239;
    RestartLoopingMovie();
    EXPECT_EQ(MoviePlays(), loop == 1);
    if (loop == 1) {
      EXPECT_EQ(platform::MediaVideoRect(DshowChannels[kMovieChannel].player),
                (platform::Rect{0, 0, 320, 240}));
    }
  }
}

// The saved name must go as well, or a later load could start the stopped loop again.
TEST_F(MovieTest, StopAllSoundEndsTheMovieAndClearsTheMarker) {
  AddMovie("op.mpg", "src.mpg");
  PlayMovie("op", -1, -1, -1, -1, 1);
  ASSERT_TRUE(MoviePlays());
  StopAllSound();
  EXPECT_EQ(MovieRunState.deviceId, -1);
  EXPECT_EQ(MovieRunState.playing, 0);
  EXPECT_EQ(DshowChannels[kMovieChannel].state, kDshowEmpty);
  EXPECT_EQ(Marker(), -1);
  EXPECT_EQ(SavedMovieState.name[0], '\0');
}

}  // namespace
}  // namespace sf
