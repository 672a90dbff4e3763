// BGCHR, BGCHRDC and BGCHRKEEP through module 1:33: the background of bank 1, the characters
// drawn over it, the recorded entries and their replay.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/recording_fakes.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;

constexpr int kW = 32;
constexpr int kH = 24;

// A character item: a byte stepped over, the form and its parameter list.
std::string Item(int form, const std::string& name, std::initializer_list<int> values) {
  std::vector<std::string> params = {Quoted(name)};
  for (int v : values) params.push_back(Lit(v));
  return "a" + std::string(1, static_cast<char>(form)) + test::ParamList(params);
}

class GrpBgChrTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    for (const char* name : {"bg_a", "bg_b"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(kW, kH, test::Picture(kW, kH, name[3] * 5)));
    }
    folder_.AddFile("G00/chr_a.g00", test::TranslucentG00(8, 6, 0x00C08040u));
    folder_.AddFile("G00/chr_b.g00", test::TranslucentG00(6, 8, 0x004080C0u));
    StartScreen(kW, kH);
    WipeEffectEntry& e = Gameexe.choices.wipe[7];
    e = WipeEffectEntry{};
    e.displayNo = 50;
    e.time = 100;
    e.rect[2] = kW - 1;
    e.rect[3] = kH - 1;
  }
  void TearDown() override {
    Gameexe.choices.wipe[7] = WipeEffectEntry{};
    EffectsScreenTest::TearDown();
  }

  // A command of module 1:33 with its main parameters and its character items.
  static void RunBgChr(int opcode, int overload, const std::vector<std::string>& main,
                       const std::vector<std::string>& items) {
    std::string list = "(";
    for (size_t i = 0; i < main.size(); ++i) list += (i == 0 ? "" : ",") + main[i];
    for (const std::string& item : items) list += "," + item;
    RunBytes(test::Cmd8(1, 33, opcode, static_cast<int>(items.size()), overload) + list + ")");
  }
  static std::vector<int> StackOpcodes() {
    std::vector<int> out;
    for (int i = 0; i < GrpStackCount; ++i) out.push_back(GrpStackEntries[i].opcode);
    return out;
  }
  static const GrpStackEntry& Entry(int i) { return GrpStackEntries[i]; }
  static void FillBank(int bank, std::uint32_t seed) {
    BankEnsureSize(bank, kW, kH);
    const std::vector<std::uint32_t> pixels = test::Picture(kW, kH, seed);
    std::memcpy(ImageBank[bank].Pixels(), pixels.data(), pixels.size() * 4);
  }
  static int Count(const std::string& call) {
    int n = 0;
    for (const std::string& c : test::SceneEffectsFakes.calls) n += c == call ? 1 : 0;
    return n;
  }
  // The replay of the whole stack into empty banks builds what the command and its transition
  // left in banks 1 and 0.
  static void ExpectReplayRebuildsBanks(const char* after) {
    const std::vector<std::uint32_t> screen = BankPixels(kBankScreen);
    const std::vector<std::uint32_t> composed = BankPixels(kBankScreenCopy);
    BankFreeAll(1);
    GrpStackReplay();
    EXPECT_EQ(BankPixels(kBankScreen), screen) << after;
    EXPECT_EQ(BankPixels(kBankScreenCopy), composed) << after;
  }
};

// "A", "?", "B": A is loaded once and drawn at the first two items' places, then B; each drawn
// item is recorded after the command's own entry, and a BOXCOPY closes the sequence.
TEST_F(GrpBgChrTest, RepeatedItemDrawsThePreviousImageAgain) {
  test::SceneEffectsFakes.recording = true;
  RunBgChr(75, 0, {Quoted("bg_a"), Lit(7)},
           {Item(3, "chr_a", {0, 0, 7, 5, 2, 3}), Item(3, "?", {0, 0, 3, 5, 12, 3}),
            Item(4, "chr_b", {0, 0, 5, 7, 20, 10, 128})});
  EXPECT_EQ(StackOpcodes(), std::vector<int>({75, 71, 71, 71, 100}));
  EXPECT_STREQ(Entry(0).text1, "bg_a");
  EXPECT_EQ(Entry(0).srcBank, kBankScreenCopy);
  EXPECT_EQ(Entry(0).wholeFlag, 1);
  struct Drawn {
    const char* name;
    int dx, x2, alpha;
  };
  const Drawn drawn[] = {{"chr_a", 2, 7, 255}, {"chr_a", 12, 3, 255}, {"chr_b", 20, 5, 128}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(Entry(i + 1).text1, drawn[i].name);
    EXPECT_EQ(Entry(i + 1).dstBank, kBankScreenCopy);
    EXPECT_EQ(Entry(i + 1).dstX, drawn[i].dx);
    EXPECT_EQ(Entry(i + 1).srcX2, drawn[i].x2);
    EXPECT_EQ(Entry(i + 1).alpha, drawn[i].alpha);
  }
  EXPECT_EQ(Entry(4).srcBank, kBankScreenCopy);
  EXPECT_EQ(Entry(4).alpha, 255);
  EXPECT_EQ(Count("GrpCopy 28->1"), 3);
  EXPECT_EQ(Count("BankFree 28"), 3);  // before A, before B and after the last
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_A");
  EXPECT_EQ(WipeParams.srcBank, kBankScreenCopy);
  test::SceneEffectsFakes.recording = false;
  Finish();
  EXPECT_TRUE(test::MatchesGoldenPicture("grp_bgchr_two_characters", Shown(), kW, kH));
  ExpectReplayRebuildsBanks("BGCHR");
}

// The character's alpha (outside 1..255 opaque) is scaled by the command's, truncated.
TEST_F(GrpBgChrTest, CharacterAlphaScalesWithTheCommands) {
  struct Case {
    int command, item, drawn;
  };
  for (const Case& c : {Case{128, 128, 64}, Case{255, 0, 255}, Case{255, 300, 255},
                        Case{100, 255, 100}, Case{3, 128, 1}}) {
    SCOPED_TRACE(c.item);
    RunBgChr(75, 1, {Quoted("bg_a"), Lit(7), Lit(c.command)},
             {Item(4, "chr_a", {0, 0, 7, 5, 1, 1, c.item})});
    EXPECT_EQ(Entry(GrpStackCount - 2).alpha, c.drawn);
    Finish();
  }
}

// Only an opaque BGCHR over the whole screen starts a new stack and becomes the last BG; a
// translucent one is blended over a copy of the screen. BGCHRDC and BGCHRKEEP tell the frame
// animations that the screen changes but keep the stack and the last BG.
TEST_F(GrpBgChrTest, BackgroundsOfTheThreeKinds) {
  RunBgChr(75, 0, {Quoted("bg_b"), Lit(7)}, {});  // count 0: no "@", no characters
  EXPECT_EQ(StackOpcodes(), std::vector<int>({75, 100}));
  Finish();
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_B");

  test::SceneEffectsFakes.recording = true;
  RunBgChr(75, 1, {Quoted("bg_a"), Lit(7), Lit(100)}, {});
  EXPECT_EQ(StackOpcodes(), std::vector<int>({75, 100, 75, 100}));
  EXPECT_EQ(Entry(2).wholeFlag, 0);
  EXPECT_EQ(Entry(2).alpha, 100);
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_B");
  EXPECT_EQ(Count("SerialPdtNoteScreenChange 0"), 1);
  Finish();
  ExpectReplayRebuildsBanks("a translucent BGCHR");

  FillBank(2, 40);
  RunBgChr(77, 0, {Lit(2), Lit(7)}, {Item(0, "chr_a", {})});
  EXPECT_EQ(Count("SerialPdtNoteScreenChange 1"), 1);
  EXPECT_EQ(GrpStackCount, 7);
  EXPECT_EQ(Entry(4).srcBank, 2);
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_B");
  Finish();

  // From bank 1 the characters go over what it holds.
  FillBank(kBankScreenCopy, 60);
  const std::vector<std::uint32_t> under = BankPixels(kBankScreenCopy);
  RunBgChr(87, 0, {Lit(1), Lit(7), Lit(-1)}, {Item(4, "chr_b", {0, 0, 5, 7, 10, 4, 255})});
  EXPECT_EQ(StackOpcodes().back(), 100);
  EXPECT_EQ(Entry(GrpStackCount - 3).opcode, 77);  // the time form recorded without its time
  const std::vector<std::uint32_t> composed = BankPixels(kBankScreenCopy);
  EXPECT_EQ(composed[0], under[0]);
  EXPECT_NE(composed[5 * kW + 15], under[5 * kW + 15]);
  Finish();

  BankFree(kBankGrpKeep);
  RunBgChr(78, 0, {Lit(7)}, {});
  EXPECT_EQ(ImageBank[kBankGrpKeep].width, kW);
  EXPECT_EQ(BankPixels(kBankScreenCopy), std::vector<std::uint32_t>(kW * kH, 0));
  EXPECT_EQ(Count("SerialPdtNoteScreenChange 1"), 3);
  EXPECT_EQ(Entry(GrpStackCount - 2).srcBank, kBankGrpKeep);
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_B");
  test::SceneEffectsFakes.recording = false;
  Finish();
}

// A "?" item before any named one is neither drawn nor recorded, a form above 4 reads nothing,
// the items past the 20th are read and dropped, and an overload above 4 only steps over its
// parameters.
TEST_F(GrpBgChrTest, ItemsBeyondTheirFormsAndCount) {
  std::vector<std::string> items = {Item(0, "?", {}), "a\x09"};
  for (int i = 2; i < 21; ++i) items.push_back(Item(3, "chr_a", {0, 0, 1, 1, i, 0}));
  RunBgChr(75, 0, {Quoted("bg_a"), Lit(7)}, items);
  ASSERT_EQ(GrpStackCount, 20);
  EXPECT_EQ(Entry(1).dstX, 2);
  EXPECT_EQ(Entry(18).dstX, 19);
  EXPECT_EQ(Entry(19).opcode, 100);
  Finish();
  const int before = GrpStackCount;
  Run(33, 75, 5, Named("bg_a", {7}));
  EXPECT_EQ(GrpStackCount, before);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

}  // namespace
}  // namespace sf
