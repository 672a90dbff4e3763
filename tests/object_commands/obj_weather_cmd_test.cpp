// The weather channels of the property modules (31, 56, 57, 59), run as commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/flow/dispatch.h"
#include "object_commands/obj_cmd_fixture.h"
#include "objects/obj_test_fixture.h"
#include "support/blit_reference.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;

// Sends weather commands through Exec and reads back the weatherParams words of objects 1 and 2,
// which are weather objects, and of object 3, an image. Weather builds the command text with
// values counting up from 100, so a stored number tells which parameter it came from, and Words
// copies out a stretch of the array for comparison. The first test carries its state from one
// command to the next, so its checks depend on the order of the commands. The second covers
// commands that must leave the words alone.
class ObjWeatherCmdTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    test::EnsureBlendTables();
    for (int object : {1, 2}) {
      Rec(object).type = kObjWeather;
      ResetWeatherParams(Rec(object).weatherParams);
      // Words 17 to 29 start as 7, a value no command here sends, so a group that a command skips
      // can be told from one it wrote.
      std::fill_n(Rec(object).weatherParams + 17, 13, 7);
    }
    Rec(3).type = kObjImage;
  }
  void TearDown() override {
    UnhandledCommandFlag = 0;
    ObjCmdTest::TearDown();
  }
  // The command with obj (or two ends) followed by the values 100, 101, ...; the area's four
  // words are given by the caller.
  static std::string Weather(int module, int ch, std::vector<int> lead, int values,
                             std::vector<int> tail = {}, int type = 1) {
    // With lead {1}, 11 values and a tail of four, the list is 1, then 100 to 110, then the tail:
    // 16 parameters, and that size goes into the command.
    std::vector<std::string> params;
    for (int v : lead) params.push_back(Lit(v));
    for (int i = 0; i < values; ++i) params.push_back(Lit(100 + i));
    for (int v : tail) params.push_back(Lit(v));
    return test::Cmd8(type, module, 1000 + ch, static_cast<int>(params.size()), 0) +
           test::ParamList(params);
  }
  static std::vector<int32_t> Words(int object, int first, int count) {
    const int32_t* w = Rec(object).weatherParams + first;
    return {w, w + count};
  }
};

TEST_F(ObjWeatherCmdTest, TheChannelsWriteTheirWordsInOrder) {
  using List = std::vector<int32_t>;
  // ch 31: shown 100, pattern 101..104, move 105..107, kind-0 words 108..110, the area.
  Exec(Weather(81, 31, {1}, 11, {-1, 5, -1, 60}));
  EXPECT_EQ(Words(1, 0, 1), List{0});
  EXPECT_EQ(Words(1, 2, 1), List{100});
  EXPECT_EQ(Words(1, 4, 4), (List{0, 102, 103, 104}));  // mode 101 is stored as 0
  EXPECT_EQ(Words(1, 8, 6), (List{1, 0, -1, 5, -1, 60}));
  EXPECT_EQ(Words(1, 14, 6), (List{105, 106, 107, 108, 109, 110}));
  EXPECT_EQ(Words(1, 20, 5), (List{0, 255, 0, 0, 0}));
  EXPECT_EQ(Words(1, 25, 5), (List{7, 7, 7, 7, 7}));
  EXPECT_EQ(Work(1).weather.count, 128);  // rebuilt

  // ch 59 on the range 1..2: kind 1, words 25..29 from 108..112, 17..19 left.
  Exec(Weather(90, 59, {2, 1}, 13, {0, 0, 50, 40}));
  // The range was given as 2, 1, and both objects must still be written.
  for (int object : {1, 2}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(Words(object, 0, 1), List{1});
    EXPECT_EQ(Words(object, 25, 5), (List{108, 109, 110, 111, 112}));
    EXPECT_EQ(Words(object, 8, 6), (List{0, 0, 0, 0, 50, 40}));
    EXPECT_EQ(Words(object, 20, 5), (List{0, 255, 0, 0, 0}));
    EXPECT_EQ(Work(object).weather.words[0], 1);
  }
  // Object 1 keeps what channel 31 wrote here and object 2 keeps its planted 7s, so a kind 1
  // command leaves the kind 0 words alone.
  EXPECT_EQ(Words(1, 17, 3), (List{108, 109, 110}));
  EXPECT_EQ(Words(2, 17, 3), (List{7, 7, 7}));

  // ch 57 with -1 shows all, without a rebuild.
  Work(1).weather.words[3] = 99;
  Exec(Weather(81, 57, {1}, 0, {-1}));
  EXPECT_EQ(Words(1, 2, 1), List{-1});
  // The record keeps the -1, while the working copy holds the resolved number, weather.count.
  EXPECT_EQ(Work(1).weather.words[2], Work(1).weather.count);
  EXPECT_EQ(Work(1).weather.words[3], 99);

  // ch 56 on an image object writes the alpha group and rebuilds nothing.
  Exec(Weather(81, 56, {3}, 5));
  EXPECT_EQ(Words(3, 20, 5), (List{100, 101, 102, 103, 104}));
  EXPECT_EQ(Work(3).weather.count, 0);
  EXPECT_EQ(Work(3).weather.particles.handle, 0u);
  EXPECT_EQ(UnhandledCommandFlag, 0);
}

TEST_F(ObjWeatherCmdTest, OtherModulesAndChildrenDoNothing) {
  const std::vector<int32_t> before = Words(1, 0, kWeatherParamCount);
  for (int module : {80, 84, 85, 87, 93}) {
    for (int ch : {31, 56, 57, 59}) {
      SCOPED_TRACE(std::to_string(module) + " ch " + std::to_string(ch));
      UnhandledCommandFlag = 0;
      Exec(Weather(module, ch, {1}, 3));
      // These modules must not raise the flag, whereas the type 2 form below must; the words stay
      // as they were in both cases.
      EXPECT_EQ(UnhandledCommandFlag, 0);
      EXPECT_EQ(Words(1, 0, kWeatherParamCount), before);
    }
  }
  for (int ch : {31, 56, 57, 59}) {
    UnhandledCommandFlag = 0;
    Exec(Weather(81, ch, {1, 0}, 3, {}, 2), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << ch;
  }
  EXPECT_EQ(Words(1, 0, kWeatherParamCount), before);
}

}  // namespace
}  // namespace sf
