/*
 * Builds graphics stack entries by hand, replays them and compares the drawing operations they
 * trigger with expected text. The fixture swaps the bank operations for recorders that append a
 * name and its arguments to Calls, so nothing is drawn and both order and argument positions can
 * be checked. Other tests drive push, pop, keep, recall, save and restore directly and read the
 * shared GrpStackCount, GrpKeepMark and GrpStackEntries. Those are globals, so the fixture resets
 * the count and the mark before and after each test. Pushing an entry is recorded too, so a test
 * that wants only the replay clears Calls between the two.
 */
#include "graphics/grp_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Log of recorded operations in the order they ran. It is a global because the recording lambdas
// capture nothing.
std::vector<std::string> Calls;

// Puts a space before each value, the first included, so the result can follow a name directly:
// Join({5, 6}) gives " 5 6".
std::string Join(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += " " + std::to_string(v);
  return s;
}
void Note(const std::string& s) { Calls.push_back(s); }

// Every bank operation of the replay records its name and arguments instead of drawing.
void InstallRecordingOps() {
  GrpStackHooks& h = GrpStackEngine;
  h.bankCopy = [](int s, int d) { Note("BankCopy" + Join({s, d})); };
  h.bankAlloc = [](int b, int w, int hh) { Note("GrpBankAlloc" + Join({b, w, hh})); };
  h.bankFree = [](int b) { Note("GrpBankFree" + Join({b})); };
  h.bankBank = [](int s, int x1, int y1, int x2, int y2, int d, int whole) {
    Note("GrpBankBank" + Join({s, x1, y1, x2, y2, d, whole}));
  };
  // The position arrives by pointer. The recorder reads both values and leaves them unchanged.
  h.drawText = [](const char* text, int bank, int* x, int* y, int size, int r, int g, int b, int a,
                  int sr, int sg, int sb, int sa, int shadow) {
    Note("GrpDrawText " + std::string(text) +
         Join({bank, *x, *y, size, r, g, b, a, sr, sg, sb, sa, shadow}));
  };
  h.fill = [](int m, int x1, int y1, int x2, int y2, int bank, int inv, int ox, int oy, int off,
              int kind, int r, int g, int b, int a, int shift) {
    Note("GrpFill" + Join({m, x1, y1, x2, y2, bank, inv, ox, oy, off, kind, r, g, b, a, shift}));
  };
  h.pixelPut = [](int bank, int x, int y, int r, int g, int b, int a) {
    Note("GrpPixelPut" + Join({bank, x, y, r, g, b, a}));
  };
  h.pixelSet = [](int bank, int x, int y, int r, int g, int b, int a) {
    Note("GrpPixelSet" + Join({bank, x, y, r, g, b, a}));
  };
  h.loadImage = [](int bank, const char* name, int tone) {
    Note("BankLoadImage " + std::string(name) + Join({bank, tone}));
  };
  h.loadImageRect = [](const char* name, int d, int x1, int y1, int x2, int y2, int dx, int dy,
                       int a, int type, int tone) {
    Note("BankLoadImageRect " + std::string(name) +
         Join({d, x1, y1, x2, y2, dx, dy, a, type, tone}));
  };
  // The four unnamed integers are not logged, so a GrpCopy line holds sixteen numbers, the last
  // being the alpha, and the tests say nothing about those four.
  h.copy = [](int x1, int y1, int x2, int y2, int s, int dx, int dy, int d, int m, int inv,
              int shift, int ox, int oy, int off, int type, int, int, int, int, int a) {
    Note("GrpCopy" + Join({x1, y1, x2, y2, s, dx, dy, d, m, inv, shift, ox, oy, off, type, a}));
  };
  // The four pointers and the last integer are left out of the log and are not dereferenced.
  h.rotateCopy = [](int s, int x1, int y1, int x2, int y2, int cx, int cy, int d, int dcx, int dcy,
                    int c1, int c2, int c3, int c4, int angle, int zx, int zy, int a, int mode,
                    int*, int*, int*, int*, int) {
    Note("GrpRotateCopy" +
         Join({s, x1, y1, x2, y2, cx, cy, d, dcx, dcy, c1, c2, c3, c4, angle, zx, zy, a, mode}));
  };
  h.filter = [](int m, int bank, int x1, int y1, int x2, int y2, int tr, int tg, int tb, int inv,
                int ox, int oy, int off, int rev, int grey, int shift) {
    Note("GrpFilter" +
         Join({m, bank, x1, y1, x2, y2, tr, tg, tb, inv, ox, oy, off, rev, grey, shift}));
  };
  h.exchange = [](int x1, int y1, int x2, int y2, int a, int dx, int dy, int b) {
    Note("GrpExchange" + Join({x1, y1, x2, y2, a, dx, dy, b}));
  };
  h.stretch = [](int x1, int y1, int x2, int y2, int s, int dx1, int dy1, int dx2, int dy2, int d,
                 int a, int sa) {
    Note("GrpStretch" + Join({x1, y1, x2, y2, s, dx1, dy1, dx2, dy2, d, a, sa}));
  };
  h.drawNumber = [](int n, int w, int z, int sign, int sx, int sy, int cw, int ch, int csx, int csy,
                    int s, int dx, int dy, int stx, int sty, int d, int a, int type) {
    Note("GrpDrawNumber" +
         Join({n, w, z, sign, sx, sy, cw, ch, csx, csy, s, dx, dy, stx, sty, d, a, type}));
  };
  h.copyColorKey = [](int x1, int y1, int x2, int y2, int s, int dx, int dy, int d, int r, int g,
                      int b, int a) {
    Note("GrpCopyColorKey" + Join({x1, y1, x2, y2, s, dx, dy, d, r, g, b, a}));
  };
  h.copyAndOr = [](int x1, int y1, int x2, int y2, int s, int dx, int dy, int d, int op) {
    Note("GrpCopyAndOr" + Join({x1, y1, x2, y2, s, dx, dy, d, op}));
  };
  h.maskBankLoadFile = [](const char* name, int slot) {
    Note("MaskBankLoadFile " + std::string(name) + Join({slot}));
  };
  h.maskBankCopyFromBank = [](int bank, int slot) {
    Note("MaskBankCopyFromBank" + Join({bank, slot}));
  };
  h.serialPdtReplay = [](const char* name, int x1, int y1, int x2, int y2, int bank, int x, int y,
                         int x2b, int y2b, int opcode) {
    Note("SerialPdtReplay " + std::string(name) +
         Join({x1, y1, x2, y2, bank, x, y, x2b, y2b, opcode}));
  };
  h.clearShownBackground = [] { Note("ClearShownBackground"); };
}

// An entry as a command fills it: zero, then the defaults, then its own fields.
GrpStackEntry Entry(int opcode) {
  // Value-initialisation zeroes every field, so flags, colours and text2 start at zero and a test
  // sets only what it wants to differ. The coordinates below run from 1 to 13 without repeats,
  // which makes a swapped argument visible in the recorded line.
  GrpStackEntry e{};
  e.opcode = opcode;
  e.maskSlot = -1;
  e.maskShift = 8;
  e.alpha = 255;
  e.srcBank = 2;
  e.srcX1 = 1;
  e.srcY1 = 2;
  e.srcX2 = 3;
  e.srcY2 = 4;
  e.dstBank = 5;
  e.dstX = 6;
  e.dstY = 7;
  e.dstX2 = 8;
  e.dstY2 = 9;
  e.rect2X1 = 10;
  e.rect2Y1 = 11;
  e.rect2X2 = 12;
  e.rect2Y2 = 13;
  e.tone = -1;
  std::strcpy(e.text1, "BG01");
  return e;
}

class GrpStackTest : public ::testing::Test {
 protected:
  // The reset has to come before the recorders are installed, or it would remove them again. The
  // log is cleared last so that each test starts with it empty.
  void SetUp() override {
    Gameexe.early = GameexeEarlyConfig{};  // 640 x 480
    ResetGrpStackHooks();
    InstallRecordingOps();
    GrpStackCount = 0;
    GrpKeepMark = -1;
    Calls.clear();
  }
  void TearDown() override {
    ResetGrpStackHooks();
    GrpStackCount = 0;
    GrpKeepMark = -1;
    // A test may point this table at a local vector, so the pointer must not outlive that test.
    ThumbnailTable = {nullptr, 0};
  }
  // Replays one entry on its own and returns what it recorded. The log is cleared after the push
  // because the push itself records ClearShownBackground.
  static std::vector<std::string> ReplayOf(const GrpStackEntry& e) {
    GrpStackCount = 0;
    GrpStackPush(e);
    Calls.clear();
    GrpStackReplay();
    return Calls;
  }
  test::HeadlessSession session_;
};

TEST_F(GrpStackTest, EntriesAndStackLieAtTheirSavedOffsets) {
  // The three fields are contiguous: 2116924 + 92672 = 2209596 for the count, and four bytes later
  // comes the mark. With 128 entries, each takes 92672 / 128 = 724 bytes. Changing the entry
  // layout moves these offsets and breaks the saved format.
  EXPECT_EQ(offsetof(SaveStateBlock, grpStackEntries), 2116924u);
  EXPECT_EQ(sizeof(LiveStateBlock.grpStackEntries), 92672u);
  EXPECT_EQ(offsetof(SaveStateBlock, grpStackCount), 2209596u);
  EXPECT_EQ(offsetof(SaveStateBlock, grpKeepMark), 2209600u);
  // Equal addresses show that the short names refer to the save block itself, so there is no
  // second copy to keep in step.
  EXPECT_EQ(&GrpStackCount, &LiveStateBlock.grpStackCount);
  EXPECT_EQ(&GrpStackEntries[0], &LiveStateBlock.grpStackEntries[0]);
}

TEST_F(GrpStackTest, PushPopAndTruncateStayInsideTheStack) {
  // Two pushes more than the stack holds; the count must stop at 128.
  for (int i = 0; i < 130; ++i) GrpStackPush(Entry(100 + i % 2));
  EXPECT_EQ(GrpStackCount, 128);
  GrpStackTruncate(5);
  EXPECT_EQ(GrpStackCount, 5);
  // Marks the last of the five remaining entries, so the check after the pop can tell that removed
  // entries are wiped and not just left behind the count.
  std::strcpy(GrpStackEntries[4].text1, "NAME");
  GrpStackPop(200);
  EXPECT_EQ(GrpStackCount, 0);
  EXPECT_EQ(GrpStackEntries[4].text1[0], '\0');

  GrpStackPushEmpty(10);
  EXPECT_EQ(GrpStackCount, 10);
  EXPECT_EQ(GrpStackEntries[9].opcode, 0);
  // Truncating only shortens: a target above the count leaves it at 10, and a negative one empties
  // the stack.
  GrpStackTruncate(500);
  EXPECT_EQ(GrpStackCount, 10);
  GrpStackTruncate(-3);
  EXPECT_EQ(GrpStackCount, 0);
  GrpStackPushEmpty(200);
  EXPECT_EQ(GrpStackCount, 128);
  // Every change forgets the background shown, so a repeated background draws again.
  EXPECT_EQ(Calls.front(), "ClearShownBackground");
}

TEST_F(GrpStackTest, CoversWholeScreenOnlyWhenOpaqueAndCovering) {
  const struct {
    // Corners are inclusive and may come in either order. Alpha 0, 255 and 300 count as opaque
    // here while 128 does not. Shifting by 1 uncovers column 0, but a 660-wide area shifted by -10
    // spans columns -10 to 649 and still covers 0 to 639.
    int x1, y1, x2, y2, alpha, dx, dy, covers;
  } cases[] = {
      {0, 0, 639, 479, 255, 0, 0, 1},   {0, 0, 639, 479, 128, 0, 0, 0},
      {0, 0, 639, 479, 0, 0, 0, 1},     {0, 0, 639, 479, 255, 1, 0, 0},
      {0, 0, 659, 479, 255, -10, 0, 1}, {639, 479, 0, 0, 300, 0, 0, 1},
      {0, 0, 639, 478, 255, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GrpCoversWholeScreen(c.x1, c.y1, c.x2, c.y2, c.alpha, c.dx, c.dy), c.covers)
        << c.x2 << " " << c.alpha << " " << c.dx;
  }
}

TEST_F(GrpStackTest, EachOpcodeRowReplaysItsOperations) {
  using Calls_ = std::vector<std::string>;
  const std::string rect = " 1 2 3 4";
  // The closing copy shared by many rows: bank 2 to bank 5 at 6, 7, with mask slot -1, shift 8 and
  // alpha 255.
  const std::string final0 = "GrpCopy" + rect + " 2 6 7 5 -1 0 8 0 0 0 0 255";
  struct Case {
    int opcode;
    void (*tweak)(GrpStackEntry&);
    Calls_ expected;
  };
  // Several opcodes build a picture in bank 1 before the closing copy. Row 52 copies bank 0 to
  // bank 1, lays the second rectangle of bank 3 over it, then runs final0. Row 76 with wholeFlag
  // loads the whole image into bank 1 and skips the copy of bank 0. A name made of question marks
  // suppresses the load and that copy, and rows 57, 1057, 78 and 58 copy to bank 1 only if the
  // source is another bank.
  const Case cases[] = {
      {0, nullptr, {}},
      {10, nullptr, {"BankCopy 0 32"}},
      {15, nullptr, {"GrpBankAlloc 5 6 7"}},
      {16, nullptr, {"GrpBankFree 5"}},
      {17, nullptr, {"GrpBankBank 2 1 2 3 4 5 0"}},
      {20, nullptr, {"MaskBankLoadFile BG01 5"}},
      {21, nullptr, {"MaskBankCopyFromBank 2 5"}},
      {30,
       [](GrpStackEntry& e) { std::strcpy(e.text2, "TAIL"); },
       {"GrpDrawText BG01TAIL 5 6 7 0 0 0 0 255 0 0 0 0 0"}},
      {31, nullptr, {"GrpFill -1 6 7 8 9 5 0 0 0 0 0 0 0 0 255 8"}},
      {31, [](GrpStackEntry& e) { e.dstBank = -1; }, {}},
      {34, nullptr, {"GrpPixelPut 5 6 7 0 0 0 255"}},
      {35, nullptr, {"GrpPixelSet 5 6 7 0 0 0 255"}},
      {50, [](GrpStackEntry& e) { e.wholeFlag = 1; }, {"BankLoadImage BG01 5 -1"}},
      {70, nullptr, {"BankLoadImageRect BG01 5" + rect + " 6 7 255 0 -1"}},
      {1051, nullptr, {"BankLoadImageRect BG01 5" + rect + " 6 7 255 1 -1"}},
      {52,
       [](GrpStackEntry& e) { e.waipBank = 3; },
       {"BankCopy 0 1", "GrpCopy 10 11 12 13 3 6 7 1 -1 0 8 0 0 0 0 255", final0}},
      {72, [](GrpStackEntry& e) { e.wholeFlag = 1; }, {final0}},
      {53, nullptr, {"BankCopy 0 1", "BankLoadImageRect BG01 1 10 11 12 13 6 7 255 0 -1", final0}},
      {76, [](GrpStackEntry& e) { e.wholeFlag = 1; }, {"BankLoadImage BG01 1 -1", final0}},
      {1053, [](GrpStackEntry& e) { std::strcpy(e.text1, "???"); }, {final0}},
      {54, nullptr, {"BankCopy 0 1", "BankLoadImageRect BG01 1 10 11 12 13 6 7 255 1 -1", final0}},
      {55, nullptr, {"BankCopy 0 1", "BankLoadImageRect BG01 1 0 0 639 479 0 0 255 0 -1"}},
      {75, [](GrpStackEntry& e) { std::strcpy(e.text1, "?"); }, {}},
      {57, nullptr, {"BankCopy 2 1"}},
      {1057, [](GrpStackEntry& e) { e.srcBank = 1; }, {}},
      {78, nullptr, {"BankCopy 2 1"}},
      {58, [](GrpStackEntry& e) { e.srcBank = 1; }, {}},
      {641,
       [](GrpStackEntry& e) {
         e.kind = 4;
         e.maskInvert = 1;
         e.maskSlot = 2;
         // Only the low byte is used: 0x1C0 is 448, and its low byte 0xC0 is the 192 that ends the
         // expected line.
         e.alpha = 0x1C0;
       },
       {"GrpCopy" + rect + " 2 6 7 5 2 1 8 0 0 0 4 192"}},
      {100, [](GrpStackEntry& e) { e.srcBank = -1; }, {}},
      {1163,
       [](GrpStackEntry& e) {
         // The angle reaches the operation as 450, without being reduced to one turn.
         e.angle = 450;
         e.zoomX = 50;
         e.zoomY = 200;
       },
       {"GrpRotateCopy 2" + rect + " 0 0 5 0 0 6 7 8 9 450 50 200 255 0"}},
      {1341,
       [](GrpStackEntry& e) {
         // 0x1FF is cut to its low byte, so 255 is recorded.
         e.grey = 0x1FF;
         e.maskInvert = 1;
       },
       {"GrpFilter -1 5 6 7 8 9 0 0 0 1 0 0 0 0 255 8"}},
      {400, nullptr, {"GrpExchange" + rect + " 2 6 7 5"}},
      {1409, [](GrpStackEntry& e) { e.kind = 1; }, {"GrpStretch" + rect + " 2 6 7 8 9 5 255 1"}},
      {403,
       [](GrpStackEntry& e) { e.colourR = 9; },
       {"GrpFill -1 6 7 8 9 0 0 0 0 0 1 9 0 0 255 8"}},
      {1406, nullptr, {final0}},
      {407, [](GrpStackEntry& e) { e.angle = 2; }, {final0}},  // the strip is as wide as the area
      {407,
       [](GrpStackEntry& e) {
         // With angle 2 the second rectangle moves right by the source width, 3 - 1 + 1 = 3.
         // Columns 10 to 20 lose their last three, so 10 to 17 are copied to start at 13 before
         // the closing copy. With angle 0, as in the row ending at 30, the move is downward by the
         // source height: rows 11 to 27 go to 14.
         e.angle = 2;
         e.rect2X2 = 20;
       },
       {"GrpCopy 10 11 17 13 5 13 11 5 -1 0 8 0 0 0 0 255", final0}},
      // A shifted area 2^30 or more out (a damaged save) moves nothing.
      {1407, [](GrpStackEntry& e) { e.rect2Y1 = -2147483000; }, {final0}},
      {1407,
       [](GrpStackEntry& e) { e.rect2Y2 = 30; },
       {"GrpCopy 10 11 12 27 5 10 14 5 -1 0 8 0 0 0 0 255", final0}},
      {410,
       [](GrpStackEntry& e) {
         // Only the first source corner, 1 and 2, is passed on; the second corner does not appear
         // in the expected line.
         e.number = 42;
         e.digitWidth = 3;
       },
       {"GrpDrawNumber 42 3 0 0 1 2 0 0 0 0 2 6 7 0 0 5 255 0"}},
      {1500, nullptr, {"GrpCopyColorKey" + rect + " 2 6 7 5 0 0 0 255"}},
      {502, [](GrpStackEntry& e) { e.kind = 1; }, {"GrpCopyAndOr" + rect + " 2 6 7 5 1"}},
      {2001, nullptr, {"SerialPdtReplay BG01" + rect + " 5 6 7 8 9 2001"}},
  };
  // Each row starts from a fresh entry, so one tweak cannot affect the next row.
  for (const Case& c : cases) {
    GrpStackEntry e = Entry(c.opcode);
    if (c.tweak != nullptr) c.tweak(e);
    EXPECT_EQ(ReplayOf(e), c.expected) << c.opcode;
  }
}

TEST_F(GrpStackTest, UnknownOpcodesShowOneBoxPerReplay) {
  platform::headless::Reset();
  // Two unknown opcodes, one of them negative, share a single message box, and neither stops the
  // replay before the known entry behind them.
  GrpStackPush(Entry(9999));
  GrpStackPush(Entry(-5));
  GrpStackPush(Entry(100));
  Calls.clear();
  GrpStackReplay();
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(Calls.size(), 1u);  // the known entry still replays
}

TEST_F(GrpStackTest, LoadedStackIsReadWithinItsFields) {
  GrpStackEntry e = Entry(30);
  std::memset(e.text1, 'A', sizeof e.text1);  // no terminator in either text
  std::memset(e.text2, 'B', sizeof e.text2);
  // Writes the slot directly, bypassing the push, to imitate a stack that came from a loaded save
  // with a count and mark far out of range.
  GrpStackEntries[0] = e;
  GrpStackCount = 100000;
  GrpKeepMark = 77777;
  Calls.clear();
  GrpStackReplay();
  EXPECT_EQ(GrpStackCount, 128);
  EXPECT_EQ(GrpKeepMark, 128);
  ASSERT_FALSE(Calls.empty());
  // The prefix "GrpDrawText " has 12 characters and each text field gives 38, so index 88 must be
  // the space before the first number. More than that would mean reading past a field. Only the
  // first call is compared, because the other 127 slots hold whatever earlier use left there.
  EXPECT_EQ(Calls[0].substr(0, 12 + 76),
            "GrpDrawText " + std::string(38, 'A') + std::string(38, 'B'));
  EXPECT_EQ(Calls[0][12 + 76], ' ');
  // Negative values are corrected as well: the count becomes 0 and the mark becomes -1, which
  // means no kept screen.
  GrpStackCount = -4;
  GrpKeepMark = -9;
  GrpStackReplay();
  EXPECT_EQ(GrpStackCount, 0);
  EXPECT_EQ(GrpKeepMark, -1);
}

TEST_F(GrpStackTest, ThumbnailComesFromTheFirstLoadingEntryOnly) {
  std::vector<std::uint8_t> table(3 * kThumbnailEntrySize, 0);
  // Copies both strings without their terminators and relies on the zero-filled table to end them.
  auto put = [&](int i, const char* name, const char* thumb) {
    std::memcpy(&table[i * kThumbnailEntrySize], name, std::strlen(name));
    std::memcpy(&table[i * kThumbnailEntrySize + kThumbnailNameSize], thumb, std::strlen(thumb));
  };
  put(0, "BG01", "THUMB_BG01");
  put(1, "MASK1", "THUMB_MASK1");
  std::memset(&table[2 * kThumbnailEntrySize], 'X', kThumbnailEntrySize);  // no terminators
  ThumbnailTable = {table.data(), 3};

  EXPECT_EQ(GrpStackFindThumbnail(), nullptr);  // empty stack
  GrpStackPush(Entry(100));
  // The entry with opcode 100 loads no file and is passed over, so this mask is the first loading
  // entry. Its lower-case name still finds MASK1, which shows that case is ignored, and the later
  // BG01 entry is not considered.
  GrpStackEntry mask = Entry(20);
  std::strcpy(mask.text1, "mask1");
  GrpStackPush(mask);
  GrpStackPush(Entry(53));
  const char* found = GrpStackFindThumbnail();
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found, "THUMB_MASK1");

  GrpStackCount = 0;
  GrpStackEntry odd = Entry(70);
  std::memset(odd.text1, 'X', sizeof odd.text1);
  GrpStackPush(odd);
  EXPECT_EQ(GrpStackFindThumbnail(), nullptr);  // 38 X's never equal 64 X's
  // An empty name finds nothing.
  GrpStackEntries[0].text1[0] = '\0';
  EXPECT_EQ(GrpStackFindThumbnail(), nullptr);
}

TEST_F(GrpStackTest, CommandsRecordThroughThePushRules) {
  const GrpStackEntry fresh = GrpStackEntryFor(201);
  EXPECT_EQ(fresh.maskSlot, -1);
  EXPECT_EQ(fresh.maskShift, 8);
  EXPECT_EQ(fresh.alpha, 255);
  EXPECT_EQ(fresh.srcBank, 0);

  GrpStackPush(Entry(100));
  // Keeping the screen pushes an entry with opcode 10, which replays as a copy of bank 0 to bank
  // 32. The mark is the count after that push, so a later truncation to it retains the entry.
  GrpStackKeep();
  EXPECT_EQ(GrpStackCount, 2);
  EXPECT_EQ(GrpKeepMark, 2);
  EXPECT_EQ(GrpStackEntries[1].opcode, 10);
  GrpStackPush(Entry(100));
  GrpStackPush(Entry(201));
  Calls.clear();
  // Recalling drops the two entries pushed since the mark and copies bank 32 to bank 1. The log is
  // searched, not compared whole, since other calls may be recorded beside the copy.
  GrpStackRecallKept();
  EXPECT_EQ(GrpStackCount, 2);
  EXPECT_NE(std::find(Calls.begin(), Calls.end(), "BankCopy 32 1"), Calls.end());

  // Reinitialising also forgets the mark, which makes the next recall do nothing.
  GrpStackInit(0);
  GrpStackPush(Entry(100));
  Calls.clear();
  GrpStackRecallKept();  // no kept screen: nothing
  EXPECT_EQ(GrpStackCount, 1);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(GrpStackTest, ExCallSetsTheStackAsideAndPutsItBack) {
  GrpStackPush(Entry(100));
  GrpStackPush(Entry(10));
  GrpKeepMark = 2;
  GrpStackPush(Entry(201));
  // The save has to precede the initialisation, which empties the stack and clears the mark. The
  // restore then discards the entry pushed in between and brings back all three earlier ones with
  // the mark at 2.
  GrpStackSave();
  GrpStackInit(1);
  EXPECT_EQ(GrpStackCount, 0);
  EXPECT_EQ(GrpKeepMark, -1);
  GrpStackPush(Entry(400));
  GrpStackRestore();
  EXPECT_EQ(GrpStackCount, 3);
  EXPECT_EQ(GrpKeepMark, 2);
  EXPECT_EQ(GrpStackEntries[2].opcode, 201);
  EXPECT_STREQ(GrpStackEntries[0].text1, "BG01");
}

}  // namespace
}  // namespace sf
