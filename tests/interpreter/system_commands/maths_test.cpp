#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::BankA;
using test::Lit;
using test::Sr;
using test::Sys;

using SysCmdMathsTest = test::CommandTest;

std::string L(int value) { return Lit(value); }

// SR after one maths command with these values.
int32_t Maths(int opcode, const std::vector<int32_t>& values, int overload = 0) {
  std::string params;
  for (int32_t v : values) params += Lit(v);
  test::CommandTest::Exec(test::Cmd8(1, 4, opcode, static_cast<int>(values.size()), overload) +
                          "(" + params + ")");
  return Sr();
}

TEST_F(SysCmdMathsTest, IntegerResultsFollowTheirOwnRules) {
  struct Case {
    int opcode;
    int overload;
    std::vector<int32_t> values;
    int32_t sr;
  };
  const std::vector<Case> cases = {
      {1000, 0, {-3}, 0},
      {1000, 0, {0}, 0},
      {1001, 0, {50, 200}, 25},
      {1001, 0, {300, 200}, 100},
      {1001, 0, {-1, 5}, 0},
      {1001, 0, {2000000000, 2100000000}, 95},  // no overflow in a x 100
      {1002, 0, {-7}, 7},
      {1002, 0, {INT32_MIN}, INT32_MIN},
      {1003, 0, {-7}, 49},
      {1003, 1, {2, 10}, 1024},
      {1003, 1, {5, -1}, 0},
      {1003, 1, {9, 0}, 1},
      {1003, 1, {2, 40}, 0},                   // wraps as repeated multiplication does
      {1003, 1, {3, INT32_MAX}, -1431655765},  // and a huge power ends at once
      {1004, 0, {90}, 32640},
      {1004, 1, {90, 2}, 16320},
      {1004, 1, {90, -2}, 32640},
      {1010, 0, {0}, 32640},
      {1012, 0, {90, 100}, 100},  // 32640 / 326, kept within 100
      {1012, 0, {30, 0}, 0},
      {1013, 0, {180, 50}, -50},
      {1014, 0, {1}, 0},
      {1014, 0, {3}, 1},
      {1014, 0, {1024}, 10},
      {1014, 0, {0}, -1},
      {1005, 0, {0, 0, 3, 4}, 6},  // each off-axis difference counts one more
      {1005, 0, {0, 0, 0, 4}, 4},
      {1005, 0, {5, 2, -5, 2}, 10},
      {1006, 0, {0, 0, 0, -5}, 0},
      {1006, 0, {0, 0, 5, 0}, 90},
      {1006, 0, {0, 0, 0, 5}, 180},
      {1006, 0, {0, 0, -5, 0}, 270},
      {1006, 0, {0, 0, 1, -1}, 44},  // 90 - 45.02 with pi taken as 3.14
      {1006, 0, {3, 3, 3, 3}, 0},
      {1007, 0, {4, -2}, -2},
      {1008, 0, {4, -2}, 4},
      {1009, 0, {10, 15, 0}, 10},
      {1009, 0, {0, -3, 10}, 0},
      {1011, 0, {-9}, -1},
      {1011, 0, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opcode << " case " << (&c - cases.data()));
    EXPECT_EQ(Maths(c.opcode, c.values, c.overload), c.sr);
  }
}

TEST_F(SysCmdMathsTest, RandomNumbersStayInsideTheirBounds) {
  for (int i = 0; i < 200; ++i) {
    const int32_t n = Maths(1000, {6});
    EXPECT_TRUE(n >= 0 && n <= 6) << n;
    const int32_t r = Maths(1000, {10, -5}, 1);  // the bounds in either order
    EXPECT_TRUE(r >= -5 && r <= 10) << r;
    EXPECT_EQ(Maths(1000, {7, 7}, 1), 7);
  }
  Maths(1000, {INT32_MIN, INT32_MAX}, 1);  // the whole range: any value, no division by 0
}

TEST_F(SysCmdMathsTest, BitsOfAVariable) {
  const std::string a0 = test::Var(test::kBankA, L(0));
  Exec(Sys(1015, {a0, L(32)}));
  Exec(Sys(1015, {a0, L(1)}));
  Exec(Sys(1015, {a0, L(33)}));  // outside 1..32: unchanged
  EXPECT_EQ(static_cast<uint32_t>(BankA(0)), 0x80000001u);
  Exec(Sys(1016, {a0, L(1)}));
  EXPECT_EQ(static_cast<uint32_t>(BankA(0)), 0x80000000u);
  Exec(Sys(1017, {a0, L(32)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Sys(1017, {a0, L(0)}));
  EXPECT_EQ(Sr(), 0);
}

// An item of a time table: opener, kind byte, parameters.
std::string TimeItem(int kind, std::initializer_list<int> values) {
  std::string item = "{" + std::string(1, static_cast<char>(kind));
  for (int v : values) item += Lit(v);
  return item;
}
// An item of a keyframe list: opener, kind character, a further byte, the flag byte, parameters.
std::string KeyItem(char kind, std::initializer_list<int> values, char flag = 0) {
  std::string item = "{" + std::string(1, kind) + "x" + std::string(1, flag);
  for (int v : values) item += Lit(v);
  return item;
}

std::string TimedList(int opcode, std::initializer_list<int> fixed,
                      const std::vector<std::string>& items) {
  std::string bytes = test::Cmd8(1, 4, opcode, static_cast<int>(items.size()), 0) + "(";
  for (int v : fixed) bytes += Lit(v);
  for (const std::string& item : items) bytes += item + ",";
  return bytes + ")";
}

TEST_F(SysCmdMathsTest, TimeTableMovesFromSegmentToSegment) {
  // From 10, to 50 between 100 and 200, then to 0 between 300 and 400 (base 100 shifts them).
  const std::vector<std::string> items = {TimeItem(1, {0, 100, 50}), TimeItem(1, {200, 300, 0})};
  struct Case {
    int t;
    int32_t sr;
  };
  for (const Case& c : {Case{50, 10}, Case{150, 30}, Case{250, 50}, Case{350, 25}, Case{900, 0}}) {
    SCOPED_TRACE(c.t);
    Exec(TimedList(800, {c.t, 100, 10}, items));
    EXPECT_EQ(Sr(), c.sr);
  }
  // Relative ends; a value item takes effect only after a finished segment; a segment that ends
  // before it starts is skipped.
  const std::vector<std::string> relative = {TimeItem(0, {70}), TimeItem(2, {0, 100, 170, 0}),
                                             TimeItem(0, {5}), TimeItem(1, {300, -50, 0})};
  Exec(TimedList(801, {50, 0, 0}, relative));
  EXPECT_EQ(Sr(), 120);
  Exec(TimedList(801, {150, 0, 0}, relative));
  EXPECT_EQ(Sr(), 5);
}

TEST_F(SysCmdMathsTest, KeyframesOfEachKind) {
  struct Case {
    std::string item;
    int t;
    int32_t sr;
  };
  // Every segment starts at time 1000 and value 100, and lasts 1000 ms.
  const std::vector<Case> cases = {
      {KeyItem('0', {2000, 200}), 1500, 150},
      {KeyItem('0', {2000, 200, 1}, 1), 1500, 100 + 27},  // accelerating: (1.5^4 - 1) / 15
      {KeyItem('0', {2000, 200, 2}, 1), 1500, 100 + 94},  // decelerating: 1 - 0.5^4
      {KeyItem('2', {2000}), 1500, 100},
      {KeyItem('3', {2000, 200, 2}), 1250, 200},  // two trips: out at 250 ms
      {KeyItem('3', {2000, 200, 2}), 1500, 100},  // and back at 500 ms
      {KeyItem('3', {2000, 200, 2}), 1125, 150},
      {KeyItem('4', {2000, 200, 1}), 1500, 150},  // three half trips
      {KeyItem('5', {2000, 200, 4}), 1300, 120},  // four ramps
      {KeyItem('6', {2000, 200, 1}), 1250, 175},
      {KeyItem('7', {2000, 200}), 1999, 100},
      {KeyItem('7', {2000, 200}), 2000, 200},  // the step comes at the end
      {KeyItem('0', {2000, 200}), 999, 100},   // before the start: the start value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
    Exec(TimedList(810, {c.t, 0, 1000, 100}, {c.item}));
    EXPECT_EQ(Sr(), c.sr);
  }
  // Kind "1" sets the running value; relative ends run on from the last end.
  const std::vector<std::string> chain = {KeyItem('0', {500, 50}), KeyItem('1', {10}),
                                          KeyItem('0', {500, 20})};
  Exec(TimedList(811, {1750, 0, 1000, 0}, chain));
  EXPECT_EQ(Sr(), 15);
  Exec(TimedList(811, {5000, 0, 1000, 0}, chain));
  EXPECT_EQ(Sr(), 20);
  Exec(TimedList(811, {0, 0, 1000, 7}, {KeyItem('1', {9})}));
  EXPECT_EQ(Sr(), 9);  // no segment: the running value

  // A first segment of no length is chosen while t lies before its shifted end: it gives its
  // target rather than dividing by its length.
  Exec(TimedList(810, {1050, 100, 1000, 0}, {KeyItem('0', {1000, 50}), KeyItem('0', {2000, 80})}));
  EXPECT_EQ(Sr(), 50);
}

TEST_F(SysCmdMathsTest, OnlyTheFirst256ItemsTakePartAndAllAreRead) {
  std::vector<std::string> values;
  for (int i = 0; i < 300; ++i) values.push_back(TimeItem(0, {i}));
  Exec(TimedList(800, {0, 0, -1}, values));  // Exec checks the position after the list
  EXPECT_EQ(Sr(), 255);

  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(KeyItem('1', {i}));
  Exec(TimedList(810, {0, 0, 0, -1}, keys));
  EXPECT_EQ(Sr(), 255);
}

}  // namespace
}  // namespace sf
