/*
 * Checks how a tone curve number is read from a text and how a missing one is filled in from the
 * live save state. The parser cases run through one table of texts and expected values. The suffix
 * cases use a fixture that clears LiveStateBlock around each test, because the split falls back on
 * the assignments held there. Teardown also puts Gameexe back to its defaults, since one test
 * changes the object count.
 */
#include "interpreter/system_commands/tone_curve_option.h"

#include <gtest/gtest.h>

#include <string>

#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {
namespace {

int32_t Parse(const char* text) {
  int32_t value = 0;
  ParseToneCurveOption(text, &value);
  return value;
}

TEST(ToneCurveOption, LastNumberWinsAndFlagsStandOnItOrOnAThousand) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Without a usable number the result is -1, but a flag letter still needs a base and then stands
  // on 1000: "1200" gives -1, while "1200M" gives 1000 + kToneCurveMFlag.
  const Case cases[] = {
      {"", -1},
      {"12", 12},
      {"R", 1000 + kToneCurveRFlag},
      {"m5", 5 + kToneCurveMFlag},
      {"1200", -1},
      {"1200M", 1000 + kToneCurveMFlag},
      {"3 7", 7},
      {"99999999999999999999", -1},  // saturates instead of overflowing
      {"\x82\x52"
       "4",
       4},  // a double-byte digit is no number
      {"x", -1},
      {"-1", -1},  // a sign belongs to the number after it
      {"-1M", 1000 + kToneCurveMFlag},
      {"-0", 0},
      {"-5", -1},
      {"-99999999999999999999", -1},
      {"7-", 7},
      {"- 7", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.value) << c.text;
}

class ToneCurveSuffixTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSaveStateBlock(LiveStateBlock); }
  void TearDown() override {
    ClearSaveStateBlock(LiveStateBlock);
    GameexeSetDefaults();
  }
  static int32_t Split(std::string& name, int kind, int object = 0) {
    int32_t value = 0;
    SplitToneCurveSuffix(name.data(), &value, kind, object);
    // The option is cut off inside the string's own buffer, which leaves the std::string's length
    // as it was. Without the resize to the first NUL, "BG01?12" would still compare as seven
    // characters.
    name.resize(std::char_traits<char>::length(name.c_str()));
    return value;
  }
};

TEST_F(ToneCurveSuffixTest, AnOptionIsCutOffAndABareNameTakesTheKindsDefault) {
  // The first cell marks the kind as assigned, the second holds its curve.
  LiveStateBlock.toneCurveAssign[0][0] = 1;
  LiveStateBlock.toneCurveAssign[0][1] = 40;
  std::string name = "BG01?12";
  EXPECT_EQ(Split(name, kToneCurveBackground), 12);
  EXPECT_EQ(name, "BG01");
  EXPECT_EQ(Split(name, kToneCurveBackground), 40);
  EXPECT_EQ(Split(name, kToneCurveForeground), -1);  // not assigned
  EXPECT_EQ(Split(name, 9), -1);

  // "？" is 0x81 0x48: its second byte is no question mark.
  std::string wide =
      "\x81\x48"
      "A";
  EXPECT_EQ(Split(wide, kToneCurveBackground), 40);
  EXPECT_EQ(wide,
            "\x81\x48"
            "A");
}

TEST_F(ToneCurveSuffixTest, ObjectsTakeTheirOwnCurveBeforeTheOneOfAllObjects) {
  Gameexe.tables.objectMax = 8;
  LiveStateBlock.toneCurveAssign[4][0] = 1;
  LiveStateBlock.toneCurveAssign[4][1] = 7;
  LiveStateBlock.objToneCurveSet[3] = 1;
  LiveStateBlock.objToneCurve[3] = 21;
  // Object 9 has both its flag and a curve, so only the objectMax of 8 keeps its 22 from being
  // used.
  LiveStateBlock.objToneCurveSet[9] = 1;
  LiveStateBlock.objToneCurve[9] = 22;
  std::string name = "OBJ";
  EXPECT_EQ(Split(name, kToneCurveObject, 3), 21);
  EXPECT_EQ(Split(name, kToneCurveObject, 2), 7);  // its flag unset
  EXPECT_EQ(Split(name, kToneCurveObject, 9), 7);  // past the configured count
  EXPECT_EQ(Split(name, kToneCurveObject, -1), 7);
}

}  // namespace
}  // namespace sf
