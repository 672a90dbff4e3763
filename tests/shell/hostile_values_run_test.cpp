// Whole headless runs of the hostile game (support/hostile_game.h) fed values at the ends of an
// int through its configuration, its hik file and a damaged save. The sanitizers watch every
// frame; each game must reach its button choice after its load, the movie playing.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/movie.h"
#include "base/image_decoders.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "objects/obj_records.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/hik_writer.h"
#include "support/hostile_game.h"
#include "support/image_writers.h"
#include "support/save_file_reader.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

struct AtShutdown {
  int procState = -1;
  int afterLoad = -1;  // A[4]
  int selBtnSet = -2;
  int moviePlaying = 0;
  int textObjectType = -1;
} seen;

void NoteShutdown() {
  seen.procState = CurrentProcState();
  seen.afterLoad = LiveStateBlock.localVars.intBanks[0][4];
  seen.selBtnSet = SelBtnLive.set;
  seen.moviePlaying = MovieRunState.deviceId != -1 ? 1 : 0;
  if (const ObjectRecord* text = GetObjRecord(5, 0)) seen.textObjectType = text->type;
}

constexpr int kPolls = 900;

// The game reached its choice after the load, with the movie restarted: the button choice, or
// the window choice of scene 3.
void ExpectAtTheChoice(bool button = true) {
  EXPECT_EQ(seen.afterLoad, 7) << "the game did not get past its load";
  EXPECT_EQ(seen.procState, kProcSel);
  EXPECT_EQ(seen.selBtnSet, button ? 0 : -1);
  EXPECT_EQ(seen.moviePlaying, 1);
  EXPECT_EQ(seen.textObjectType, kObjText);
}

// Keys a line each, CR LF ended.
std::string Lines(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += key + "\r\n";
  return text;
}

void PlayGame(test::GameFolder& game) {
  seen = {};
  test::RunScriptedGame(game, "", {}, kPolls, NoteShutdown);
}

TEST(HostileValuesRun, ConfiguredValuesAtTheEndsOfAnIntStillReachTheChoice) {
  const std::vector<std::vector<std::string>> cases = {
      // A pitch below one pixel: the line must still end.
      {"#WINDOW.000.MOJI_REP=-25,0"},
      {"#WINDOW.000.MOJI_REP=-256,0"},
      {"#SELBTN.000.BASEPOS=2147483647,-2147483648"},
      {"#SELBTN.000.REPPOS=2147483647,2147483647"},
      {"#SELBTN.000.CENTERING=2147483647,-2147483648", "#SELBTN.000.BASEPOS=-2147483648,0",
       "#SELBTN.000.REPPOS=-2147483648,-2147483648"},
      {"#SELBTN.000.MOJIPOSREP=2147483647,-2147483648"},
      {"#SELBTN.000.MOJIPOSMOD=2", "#SELBTN.000.MOJIPOSREP=-2147483648,2147483647"},
      {"#SELBTN.000.NORMAL=0,2147483647,-2147483648,255,0",
       "#SELBTN.000.SELECT=1,-2147483648,2147483647,255,0",
       "#SELBTN.000.PUSH=2,2147483647,2147483647,255,0",
       "#SELBTN.000.DONTSEL=3,-2147483648,-2147483648,255,0"},
      {"#SELBTN.000.MOJISIZE=24,2147483647,2147483647,0"},
      {"#SELBTN.000.MOJISIZE=24,-2147483648,-2147483648,5"},
      {"#SELBTN.000.SELECTCURSORNO=0,2147483647,-2147483648"},
      {"#SYSBTN.000.READJUMP_BOX=U:2147483647,2147483647,2147483647,2147483647"},
      {"#SYSBTN.000.MOVE_BOX=U:-2147483648,-2147483648,2147483647,2147483647"},
      {"#SYSBTN.000.EXBTN_000_BOX=U:2147483647,-2147483648,16,16",
       "#SYSBTN.000.EXBTN_000_POS=U:-2147483648,2147483647"},
      // A line pitch and a name pitch below one pixel.
      {"#WINDOW.000.MOJI_REP=0,-256"},
      {"#WINDOW.000.NAME_MOJI_REP=-256", "#WINDOW.000.NAME_MOD=0"},
      {"#WINDOW.000.NAME_MOJI_REP=-256", "#WINDOW.000.NAME_MOD=1", "#WINDOW.000.WAKU_SETNO=0",
       "#WINDOW.000.NAME_WAKU_SETNO=0"},
      {"#WINDOW.000.NAME_MOD=1", "#WINDOW.000.WAKU_SETNO=0", "#WINDOW.000.NAME_WAKU_SETNO=0",
       "#WINDOW.000.NAME_POS=2147483647,-2147483648"},
      {"#WINDOW.000.NAME_MOD=0", "#WINDOW.000.NAME_POS=-2147483648,2147483647"},
      // A framed window whose frame gives far places to the text, its area and the voice icon.
      {"#WINDOW.000.WAKU_SETNO=0", "#WAKU.000.000.REP_MOJI_POS=2147483647,-2147483648"},
      {"#WINDOW.000.WAKU_SETNO=0",
       "#WAKU.000.000.AREA=2147483647,-2147483648,2147483647,2147483647"},
      {"#WINDOW.000.WAKU_SETNO=0",
       "#WAKU.000.000.AREA=-2147483648,-2147483648,-2147483648,2147483647"},
      {"#WINDOW.000.WAKU_SETNO=0", "#WAKU.000.000.KOEREPLAYICON_POS=1:2147483647,-2147483648"},
      // The key-wait cursor at a configured place and the face's place, added to a framed
      // window's text origin and place.
      {"#WINDOW.000.KEYCUR_MOD=2:2147483647,-2147483648", "#WINDOW.000.WAKU_SETNO=0",
       "#WINDOW.000.MOJI_POS=20,22,24,8"},
      {"#WINDOW.000.KEYCUR_MOD=2:-2147483648,2147483647", "#WINDOW.000.WAKU_SETNO=0",
       "#WINDOW.000.MOJI_POS=20,22,24,8"},
      {"#WINDOW.000.FACE.000=2147483647,-2147483648,0,0,1", "#WINDOW.000.WAKU_SETNO=0"},
      {"#WINDOW.000.FACE.000=-2147483648,2147483647,1,0,1", "#WINDOW.000.WAKU_SETNO=0"},
      // A plain window's back at the ends of an int, its corners in order and reversed, and a
      // name box as wide as an int allows.
      {"#WINDOW.000.NOVELBACK=-2147483648,-2147483648,2147483647,2147483647"},
      {"#WINDOW.000.NOVELBACK=2147483647,2147483647,-2147483648,-2147483648"},
      {"#WINDOW.000.NAME_MOJI_MIN=2147483647", "#WINDOW.000.NAME_MOD=1"},
      {"#WINDOW.000.NAME_MOJI_MIN=2147483647", "#WINDOW.000.NAME_MOD=0"},
  };
  for (const std::vector<std::string>& keys : cases) {
    SCOPED_TRACE(keys.front());
    test::GameFolder game;
    ASSERT_TRUE(test::WriteHostileGame(game, Lines(keys), test::HostileGameHik()));
    PlayGame(game);
    ExpectAtTheChoice();
  }
  // The window choice's place, from either edge of the screen, for a framed window that moves.
  const std::vector<std::string> windowChoiceCases[] = {
      {"#WINDOW.000.SELCOM_SETPOS=2,3,2147483647,-2147483648", "#WINDOW.000.WAKU_SETNO=0"},
      {"#WINDOW.000.SELCOM_SETPOS=3,2,-2147483648,2147483647", "#WINDOW.000.WAKU_SETNO=0"},
      {"#WINDOW.000.SELCOM_SETPOS=3,3,2147483647,2147483647", "#WINDOW.000.WAKU_SETNO=0"},
  };
  for (const std::vector<std::string>& keys : windowChoiceCases) {
    SCOPED_TRACE(keys.front());
    test::GameFolder game;
    ASSERT_TRUE(test::WriteHostileGame(game, Lines(keys), test::HostileGameHik(), 3));
    PlayGame(game);
    ExpectAtTheChoice(false);
  }
}

TEST(HostileValuesRun, AHikSizeAtTheEndsOfAnIntStillReachesTheChoice) {
  const std::vector<test::HikTag> headers[] = {
      {{10103, INT_MAX, INT_MAX}},
      {{10103, INT_MIN, INT_MIN}},
      {{10103, INT_MAX, INT_MIN}},
  };
  for (const std::vector<test::HikTag>& header : headers) {
    SCOPED_TRACE(header[0][1]);
    test::GameFolder game;
    ASSERT_TRUE(test::WriteHostileGame(game, "", test::HostileGameHik(header)));
    PlayGame(game);
    ExpectAtTheChoice();
  }
}

// The background a g00 of the hik's name, its one pattern's origin far out.
TEST(HostileValuesRun, AG00PatternOriginAtTheEndsOfAnIntStillReachesTheChoice) {
  const std::int32_t origins[][2] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}};
  for (const auto& origin : origins) {
    SCOPED_TRACE(origin[0]);
    test::GameFolder game;
    ASSERT_TRUE(test::WriteHostileGame(game, "", {}));
    std::filesystem::remove(game.PathOf("hik/haikei.hik"));
    std::vector<std::uint8_t> part =
        test::ChipPartBytes({{0, 0, 0, 64, 48, std::vector<std::uint32_t>(64 * 48, 0xFF405060u)}});
    ChipPartHeader header;
    std::memcpy(&header, part.data(), sizeof header);
    header.boxWidth = header.cellWidth = 64;
    header.boxHeight = header.cellHeight = 48;
    header.originX = origin[0];
    header.originY = origin[1];
    std::memcpy(part.data(), &header, sizeof header);
    const G00Region region{0, 0, 63, 47, 0, 0};
    game.AddFile("g00/haikei.g00",
                 test::G00Type2File(64, 48, {&region, 1}, test::OffsetTableBytes({part})));
    PlayGame(game);
    ExpectAtTheChoice();
  }
}

// A save of the plain game, damaged in one field, loaded by the next run.
TEST(HostileValuesRun, ADamagedSaveStillReachesTheChoice) {
  constexpr size_t kMovie = offsetof(SaveStateBlock, movieState);
  constexpr size_t kCorners = kMovie + offsetof(MovieState, x1);
  constexpr size_t kPitch =
      offsetof(SaveStateBlock, msgWinStates) + offsetof(MsgWinState, mojiRepX);
  constexpr size_t kTextStyle = offsetof(SaveStateBlock, objectRecords) +
                                5 * 2 * sizeof(ObjectRecord) + offsetof(ObjectRecord, textFormat) +
                                offsetof(ObjTextFormat, size);
  constexpr size_t kSecondBackground = offsetof(SaveStateBlock, haikeiSlotSettings) +
                                       sizeof(HaikeiSlotSettings) + offsetof(HaikeiSlotSettings, x);
  const struct {
    const char* what;
    size_t at;
    std::vector<std::int32_t> values;
  } cases[] = {
      {"movie corners outward", kCorners, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"movie corners inverted", kCorners, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
      {"movie width past an int", kCorners, {INT_MIN, 0, INT_MAX, 239}},
      {"movie height past an int", kCorners, {0, INT_MAX, 319, INT_MIN}},
      {"negative pitch", kPitch, {-256}},
      {"negative line pitch", kPitch, {0, -256}},
      {"text object's size and spacings", kTextStyle, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {"text object's negative size", kTextStyle, {INT_MIN, INT_MIN, INT_MIN, 1}},
      {"second background's places", kSecondBackground, {INT_MAX, INT_MIN, INT_MIN, INT_MAX}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameFolder game;
    ASSERT_TRUE(test::WriteHostileGame(game, "", test::HostileGameHik()));
    PlayGame(game);
    ExpectAtTheChoice();
    ASSERT_EQ(
        test::PatchSaveFileBody(game.PathOf("SAVEDATA/save001.sav"), test::kHostileGameCaption,
                                [&c](std::vector<std::uint8_t>& body) {
                                  std::memcpy(body.data() + c.at, c.values.data(),
                                              c.values.size() * sizeof(std::int32_t));
                                }),
        "");
    test::WriteHostileGameexe(game, "", 2);
    PlayGame(game);
    ExpectAtTheChoice();
  }
}

}  // namespace
}  // namespace sf
