/*
 * Prints characters, names, ruby and face images into message windows and checks what is left in
 * the window's state, its glyph buffers and its message store. Page clears take two steps:
 * StartNewMsgPage marks the windows and CommitPendingPageClears empties them. The cases at the end
 * have RedrawAllMsgWinText rebuild a printed page from what was stored. A case that writes a work
 * record's requested or shown field directly calls NoteMsgWinTransition afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "interpreter/saves/save_state_block.h"
#include "msg_win_fixture.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/fonts.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr int kA = 0x82A0;  // あ

// SetUp does not initialise the windows: cases that print first change the settings they need and
// then call InitAll themselves.
class MsgWinTextTest : public test::MsgWinFixture {
 protected:
  static const MsgStoreRecord& Record(int window, int index) {
    return MsgWinWorks[window].msgStore.records.As<const MsgStoreRecord>()[index];
  }
  // Glyphs vary in length, so a plain cast reaches only the first one, and the buffer must hold at
  // least that.
  static const MojiGlyph& FirstGlyph(const MojiBuffer& buffer) {
    return *buffer.block.As<const MojiGlyph>();
  }
};

TEST_F(MsgWinTextTest, CharactersTakeTheSpeakerColourOnlyWithThePlayersSwitch) {
  struct Case {
    int playerSwitch, speaker, speakerShadow, mojiShadow;
    int text, shadow;
  };
  const Case cases[] = {
      {1, 7, 8, 1, 7, 8},    // the speaker's pair
      {0, 7, 8, 1, 5, 6},    // switched off: the window's own
      {1, -1, -1, 1, 5, 6},  // no speaker colour
      {1, 7, -1, 1, 7, 6},   // each of the pair on its own
      {1, 7, 8, 0, 7, -1},   // no shadow without MOJI_SHADOW
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerSwitch << c.speaker << c.mojiShadow);
    Settings(0).mojiShadow = c.mojiShadow;
    InitAll();
    SystemSave.shownSwitches[3] = c.playerSwitch;
    MsgWinState& state = MsgWinStates[0];
    // Initialising sets the state up afresh, so the colours are written after InitAll, while the
    // MOJI_SHADOW setting is given before it.
    state.mojiColor = 5;
    state.shadowColor = 6;
    state.speakerColor = c.speaker;
    state.speakerShadowColor = c.speakerShadow;
    PutMsgWinChar(0, kA, 0, 0, 3, 40, 1, 1);
    ASSERT_EQ(MsgWinWorks[0].msgStore.count, 1);
    const MsgStoreRecord& record = Record(0, 0);
    EXPECT_EQ(record.colour, c.text);
    EXPECT_EQ(record.shadow, c.shadow);
    EXPECT_EQ(record.code, kA);
    EXPECT_EQ(record.group, 3);
    EXPECT_EQ(record.dim, 40);
    EXPECT_EQ(record.voice, -1);
    EXPECT_EQ(MsgWinWorks[0].glyphs.count, 1);
    FreeAllMsgWins();
  }
}

TEST_F(MsgWinTextTest, CharactersAdvanceByTheirWidthAndNeedATextArea) {
  Settings(0).mojiRep[0] = 1;  // an advance of 25
  InitAll();
  MsgWinState& state = MsgWinStates[0];
  // A full-width character of size 24 with 1 pixel of spacing advances 25; the half-width 'a' adds
  // 12, giving 37, and the next full-width one ends at 62. A record keeps the position from before
  // the advance.
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
  EXPECT_EQ(state.textX, 25);
  PutMsgWinChar(0, 'a', 1, 0, -1, 0, 1, 1);
  EXPECT_EQ(state.textX, 37);
  EXPECT_EQ(Record(0, 1).x, 25);
  // With both last arguments 0 the character takes its place on the line but is neither drawn nor
  // stored: both counts stay at 2.
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 0, 0);
  EXPECT_EQ(state.textX, 62);
  EXPECT_EQ(MsgWinWorks[0].glyphs.count, 2);

  // A negative text area takes nothing, not even a step of the position.
  MsgWinWorks[0].layout.bufWidth = -1;
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
  EXPECT_EQ(state.textX, 62);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 2);
  EXPECT_EQ(MsgWinWorks[0].glyphs.count, 2);
}

TEST_F(MsgWinTextTest, TheNextCharacterLiftsTheHiddenFlagAndRedrawsOpenWindows) {
  InitAll();
  MsgWinWorks[2].wakuDisp.show = 1;
  const int before = MsgWinWorks[2].wakuDisp.changeCount;
  MsgWinHiddenFlag = 1;
  EXPECT_EQ(IsAnyMsgWinVisible(), 0);
  // The character goes to window 0 and is not even drawn, yet window 2 is marked changed, because
  // the flag had hidden it too.
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 0, 0);
  EXPECT_EQ(MsgWinHiddenFlag, 0);
  EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 1);
  EXPECT_EQ(IsAnyMsgWinVisible(), 1);
  MsgWinEngine.windowsPutAway = [] { return 1; };
  EXPECT_EQ(IsAnyMsgWinVisible(), 0);
}

// The hidden flag and the interrupt display switch: each change redraws the open windows, setting
// the value a switch already holds does nothing.
TEST_F(MsgWinTextTest, SettingTheHiddenFlagOrTheInterruptSwitchRedrawsOpenWindowsOnlyOnAChange) {
  struct Switch {
    const char* name;
    int* value;
    void (*set)(int);
  };
  const Switch switches[] = {
      {"hidden flag", &MsgWinHiddenFlag, [](int on) { SetMsgWinHiddenFlag(on); }},
      {"interrupt switch", &MsgWinInterruptSwitch, [](int on) { SetMsgWinInterruptSwitch(on); }},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    InitAll();
    *s.value = 0;
    MsgWinWorks[2].wakuDisp.show = 1;
    const int before = MsgWinWorks[2].wakuDisp.changeCount;
    s.set(1);
    EXPECT_EQ(*s.value, 1);
    EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 1);
    s.set(1);
    EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 1);
    s.set(0);
    EXPECT_EQ(*s.value, 0);
    EXPECT_EQ(MsgWinWorks[2].wakuDisp.changeCount, before + 2);
  }
  // The setter answers whether the value changed. The switch is put back by hand because the
  // fixture's SetUp does not set it.
  EXPECT_EQ(SetMsgWinInterruptSwitch(1), 1);
  EXPECT_EQ(SetMsgWinInterruptSwitch(1), 0);
  MsgWinInterruptSwitch = 0;
}

TEST_F(MsgWinTextTest, ADeferredLineBreakMovesDownOrMarksThePageFull) {
  InitAll();
  MsgWinState& state = MsgWinStates[0];
  MsgWinWork& work = MsgWinWorks[0];
  state.lineStartX = 10;
  state.textX = 100;
  work.deferredLineBreak = 1;
  MsgWinDeferredLineBreak(0);
  EXPECT_EQ(state.textX, 10);
  EXPECT_EQ(state.textY, work.layout.pitchY);
  EXPECT_EQ(work.deferredLineBreak, 0);
  EXPECT_EQ(work.forcePageEnd, 0);

  // On the last line the break cannot happen: the next character needs a new page.
  state.textY = work.layout.bufHeight - state.mojiSize;
  state.textX = 100;
  work.deferredLineBreak = 1;
  // The text stands at the lowest place where a character still fits, so another line would leave
  // the area. The position stays, and forcePageEnd makes the room check answer 1 for the next
  // character.
  MsgWinDeferredLineBreak(0);
  EXPECT_EQ(state.textX, 100);
  EXPECT_EQ(work.forcePageEnd, 1);
  EXPECT_EQ(CheckMsgWinRoom(0, 1), 1);
}

TEST_F(MsgWinTextTest, TheNameBoxIsSizedForTheNameAndItsMinimum) {
  MsgWinSettings& settings = Settings(0);
  settings.nameMojiSize = 20;
  settings.nameMojiRep = 2;
  settings.nameMojiPos[0] = 3;
  settings.nameMojiPos[1] = 4;
  InitAll();
  MsgWinWork& work = MsgWinWorks[0];
  struct Case {
    const char* name;
    int minimum;
    int imageWidth, boxWidth;
  };
  // Each character takes 20 + 2 = 22. Five give 110; the box adds the offset of 3 on both sides
  // for 116, the image 6 on each side for 122. The minimum of three gives 66, 72 and 78.
  // Vertically 22 becomes 30 with twice the offset of 4, and 34 in the image.
  const Case cases[] = {
      {"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd", 1, 122, 116},  // five characters
      {"ab", 3, 78, 72},                                          // the minimum
      {"\x81\x94\x82\x60\x82\x4f\x82\x50x", 1, 56, 50},           // a pictograph is one character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.nameMojiMin = c.minimum;
    SetMsgWinName(c.name, 0);
    EXPECT_EQ(work.nameBoxUsed, 1);
    EXPECT_EQ(work.nameImageWidth, c.imageWidth);
    EXPECT_EQ(work.nameImageHeight, 34);
    EXPECT_EQ(work.nameTextWidth, c.boxWidth);
    EXPECT_EQ(work.nameTextHeight, 30);
  }
  const int changes = work.nameDisp.changeCount;
  SetMsgWinName("", 0);
  EXPECT_EQ(work.nameBoxUsed, 0);
  EXPECT_GT(work.nameDisp.changeCount, changes);
}

TEST_F(MsgWinTextTest, TheNameIsCentredOrRightAlignedWithTheFallback) {
  MsgWinSettings& settings = Settings(0);
  settings.nameMojiSize = 20;
  settings.nameMojiRep = 2;
  struct Case {
    const char* name;
    int minimum, centering;
    int x;
  };
  const char* wide = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
  // The image margin of 6 is also the left-aligned x and the smallest x allowed. The half-width
  // "ab" is 22 wide in an image of 78: centred it starts at (78 - 22) / 2 = 28, on the right at 78
  // - 22 - 8 = 48.
  const Case cases[] = {
      {"ab", 3, 0, 6}, {"ab", 3, 1, 28}, {"ab", 3, 2, 48}, {wide, 1, 1, 6},  // (122 - 110) / 2
      {wide, 1, 2, 6},  // 122 - 110 - 8 falls below the margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.centering);
    settings.nameMojiMin = c.minimum;
    settings.nameCentering = c.centering;
    InitAll();
    PrintMsgWinName(0, c.name);
    const MsgWinWork& work = MsgWinWorks[0];
    ASSERT_GT(work.nameGlyphs.count, 0);
    EXPECT_EQ(FirstGlyph(work.nameGlyphs).x, c.x);
    EXPECT_EQ(FirstGlyph(work.nameGlyphs).y, 6);
    EXPECT_EQ(work.nameSetThisPage, 1);
    ASSERT_NE(work.msgStore.name.data, nullptr);
    EXPECT_STREQ(work.msgStore.name.As<const char>(), c.name);
    EXPECT_EQ(work.msgStore.nameShown, 1);
    FreeAllMsgWins();
  }
}

TEST_F(MsgWinTextTest, RubySpreadsOverItsBaseSpan) {
  Settings(0).lubySize = 10;
  InitAll();
  struct Case {
    const char* ruby;
    int startX, endX;
    std::vector<int> xs;
  };
  // A letter takes 10 and the whole ruby 4 more, so "abc" needs 34 of the 100 pixels from 50 to
  // 149. The spare 66 gives 22 per letter, making the step 32, with half a share in front: 50 + 2
  // + 11 = 63. Ten letters leave 6, too little for gaps, so 3 goes in front: 55. A ruby wider than
  // its base keeps the step of 10 and overhangs evenly: 50 + 2 - 17 = 35.
  const Case cases[] = {
      {"abc", 50, 149, {63, 95, 127}},                          // spare 66, step 32
      {"abcdefghij", 50, 159, {55, 65, 75, 85, 95, 105, 115}},  // spare 6, step 10
      {"abcd", 50, 59, {35, 45, 55, 65}},                       // narrower than the ruby
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ruby);
    MsgWinState& state = MsgWinStates[0];
    FreeMsgStore(MsgWinWorks[0].msgStore);
    // The state is set by hand to a finished base waiting for its ruby, with one span and no line
    // break. The ruby stands its own size above the base: 40 - 10 = 30.
    state.rubyMode = 2;
    state.rubyFirst = 1;
    state.rubyLineBreak = 0;
    state.rubyFirstStartX = c.startX;
    state.rubyFirstEndX = c.endX;
    state.rubyFirstY = 40;
    PrintMsgWinRuby(0, c.ruby);
    EXPECT_EQ(state.rubyMode, 0);
    ASSERT_EQ(MsgWinWorks[0].msgStore.count, static_cast<int>(std::strlen(c.ruby)));
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(Record(0, static_cast<int>(i)).x, c.xs[i]);
      EXPECT_EQ(Record(0, static_cast<int>(i)).y, 30);
      EXPECT_EQ(Record(0, static_cast<int>(i)).size, 10);
    }
  }
}

TEST_F(MsgWinTextTest, RubyOverALineBreakIsDroppedWithAWarningOverTwoSilently) {
  Settings(0).lubySize = 10;
  DebugMsgRingInit();
  DebugModeFlag = 1;
  InitAll();
  // Base text with line breaks inside it; answers the warnings logged.
  const auto run = [](int breaks) {
    MsgWinState& state = MsgWinStates[0];
    FreeMsgStore(MsgWinWorks[0].msgStore);
    state.rubyMode = 1;
    state.rubyFirst = state.rubySecond = state.rubyLineBreak = 0;
    const int logged = DebugMsgRing.count;
    // One more character than breaks is printed. The tracking call comes before each character,
    // while the position is still where that character will stand.
    for (int i = 0; i <= breaks; ++i) {
      if (i > 0) BreakMsgWinLine(0, 0, 0);
      TrackMsgWinRubyBase(0);
      PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
    }
    CloseMsgWinRuby(0);
    PrintMsgWinRuby(0, "ab");
    return DebugMsgRing.count - logged;
  };
  EXPECT_EQ(run(0), 0);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 3);  // the base and its ruby
  // Two base characters are stored and the ruby's two are not. Two breaks likewise leave just
  // three base characters, so only the warning tells the two cases apart.
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 2);
  // The newest entry lies just before the write position; adding the ring's size first keeps the
  // index from going negative when that position is 0.
  EXPECT_STREQ(
      DebugMsgRing.entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize]
          .message.Text(),
      "\x81\x9a\x8c\x78\x8d\x90\x81\x46\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xcc\x93\x72"
      "\x92\x86\x82\xc5\x83\x8b\x83\x72\x82\xaa\x97\x88\x82\xbd\x82\xcc\x82\xc5\x96\xb3"
      "\x8e\x8b\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42");
  EXPECT_EQ(run(2), 0);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 3);
  DebugModeFlag = 0;
  DebugMsgRingFree();
}

class MsgWinFaceTest : public MsgWinTextTest {
 protected:
  void SetUp() override {
    MsgWinTextTest::SetUp();
    folder_.UseAsDataFolder();
    ResetG00FsHooks();
    G00FsInit();
    const std::vector<uint32_t> pixels(4, 0xFF102030u);
    folder_.AddFile("G00/face1.g00", test::G00Type0File(2, 2, pixels));
    folder_.AddFile("G00/face2.g00", test::G00Type0File(2, 2, pixels));
    InitAll();
  }
  void TearDown() override {
    FreeAllMsgWins();
    // This must come before G00FsFreeAll, which would hide an image still referenced. The base
    // teardown then frees the windows a second time, so freeing has to bear repeating.
    EXPECT_EQ(G00FsCountUsed(), 0);
    G00FsFreeAll();
    MsgWinTextTest::TearDown();
  }
  // The count belongs to the image slot, not to the face: two faces showing the same file share a
  // slot and both answer 2.
  static int Refs(int window, int face) {
    const int slot = MsgWinWorks[window].faces[face].slot;
    return slot == -1 ? 0 : G00FsTable[slot].refCount;
  }
  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST_F(MsgWinFaceTest, FacesWaitForThePageClearButGoAtOnce) {
  MsgWinState& state = MsgWinStates[0];
  SetMsgWinFace(1, 0, "face1", -1, 0, 1);
  // Names are kept in capitals, so "face1" and "FACE1" are the same face.
  EXPECT_STREQ(state.faces[1].name, "FACE1");
  EXPECT_EQ(Refs(0, 1), 1);
  EXPECT_NE(MsgWinWorks[0].msgStore.faces.data, nullptr);
  SetMsgWinFace(1, 0, "FACE1", -1, 0, 0);  // the same face again holds no second reference
  EXPECT_EQ(Refs(0, 1), 1);

  // While a page clear is asked for, a new face waits for it.
  state.clearMode = 2;
  SetMsgWinFace(1, 0, "face2", -1, 0, 0);
  EXPECT_STREQ(state.faces[1].name, "FACE1");
  // The clear puts the waiting face in and lets the old image go, so one image is in use
  // afterwards, not two.
  ClearMsgWinPage(0, 1, 0);
  EXPECT_STREQ(state.faces[1].name, "FACE2");
  EXPECT_EQ(Refs(0, 1), 1);
  EXPECT_EQ(G00FsCountUsed(), 1);

  // Taking a face away does not wait.
  state.clearMode = 2;
  SetMsgWinFace(1, 0, nullptr, -1, 0, 0);
  EXPECT_EQ(MsgWinWorks[0].faces[1].slot, -1);
  EXPECT_EQ(state.faces[1].name[0], 0);
  EXPECT_EQ(G00FsCountUsed(), 0);

  // A face without the keep switch goes with a full page clear, one with it stays.
  SetMsgWinFace(0, 0, "face1", -1, 1, 0);
  SetMsgWinFace(2, 0, "face2", -1, 1, 0);
  state.faces[2].values[3] = 1;
  ClearMsgWinPage(0, 1, 0);
  EXPECT_EQ(MsgWinWorks[0].faces[0].slot, -1);
  EXPECT_EQ(Refs(0, 2), 1);
}

TEST_F(MsgWinFaceTest, ALoadHoldsOneReferencePerFaceAndSkipsMissingFiles) {
  SetMsgWinFace(0, 0, "face1", -1, 1, 0);
  SetMsgWinFace(3, 0, "face1", -1, 1, 0);
  EXPECT_EQ(Refs(0, 0), 2);
  // A load: the game system is released and the saved state comes back with its names.
  const MsgWinState saved = MsgWinStates[0];
  FreeAllMsgWins();
  EXPECT_EQ(G00FsCountUsed(), 0);
  InitAll();
  // The saved state brings back the names only. The image slots live in the work records, so the
  // reload has to find each file again and take a new reference.
  MsgWinStates[0] = saved;
  std::memcpy(MsgWinStates[0].faces[5].name, "NOSUCHFACE", 11);
  // With no terminator in the field, the reload must stop at kFaceNameSize bytes; the face ends up
  // without an image.
  std::memset(MsgWinStates[0].faces[6].name, 'A', kFaceNameSize);  // unterminated
  ReloadAllMsgWinFaces();
  EXPECT_EQ(Refs(0, 0), 2);
  EXPECT_EQ(MsgWinWorks[0].faces[3].slot, MsgWinWorks[0].faces[0].slot);
  EXPECT_EQ(MsgWinWorks[0].faces[5].slot, -1);
  EXPECT_EQ(MsgWinStates[0].faces[5].name[0], 0);
  EXPECT_EQ(MsgWinWorks[0].faces[6].slot, -1);
  ReleaseMsgWinFaces(0);
  EXPECT_EQ(G00FsCountUsed(), 0);
}

TEST_F(MsgWinTextTest, PageClearsWaitForAShownWindowUntilTheForcedPass) {
  InitAll();
  for (int window : {0, 1}) {
    MsgWinWork& work = MsgWinWorks[window];
    work.layout.hasText = 1;
    work.used = 1;
    PutMsgWinChar(window, kA, 0, 0, -1, 0, 1, 1);
  }
  // Both windows have text, but only window 0 is on the screen, and that decides which clear goes
  // through in the unforced pass.
  MsgWinWorks[0].shown = 1;
  NoteMsgWinTransition(MsgWinWorks[0]);
  EXPECT_EQ(IsAnyMsgWinOpen(0), 1);
  EXPECT_EQ(IsAnyMsgWinOpen(1), 1);

  // The text position goes back to 0 at once, while glyphs and records stay until the commit.
  // Argument 1 of IsAnyMsgWinOpen leaves out windows that are being cleared.
  StartNewMsgPage(1, 0);
  EXPECT_EQ(MsgWinWorks[0].clearState, 2);
  EXPECT_EQ(MsgWinStates[0].textX, 0);
  EXPECT_EQ(MsgWinWorks[0].pageBreak, 1);
  EXPECT_EQ(IsAnyMsgWinOpen(0), 1);  // a pending clear still counts
  EXPECT_EQ(IsAnyMsgWinOpen(1), 0);  // a closing page does not

  CommitPendingPageClears(0);
  EXPECT_EQ(MsgWinWorks[0].clearState, 2);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 1);
  EXPECT_EQ(MsgWinWorks[1].clearState, 0);
  EXPECT_EQ(MsgWinWorks[1].layout.hasText, 0);
  EXPECT_EQ(MsgWinWorks[1].msgStore.count, 0);
  EXPECT_EQ(MsgWinWorks[1].glyphs.count, 0);
  EXPECT_EQ(MsgWinWorks[1].used, 0);

  CommitPendingPageClears(1);
  EXPECT_EQ(MsgWinWorks[0].clearState, 0);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 0);
  EXPECT_EQ(MsgWinStates[0].clearMode, 0);
  EXPECT_EQ(IsAnyMsgWinOpen(0), 0);

  // A window whose page ended waiting for the next text counts as empty.
  MsgWinWorks[2].layout.hasText = 1;
  MsgWinStates[2].pageEndPending = 1;
  EXPECT_EQ(IsAnyMsgWinOpen(0), 0);
}

TEST_F(MsgWinTextTest, ANewPageClearsExactlyTheWindowsWithAClearMode) {
  struct Case {
    int window, clearMode;
  };
  // Both ends of the table and a window in the middle are tried, so a scan that stops short would
  // show. The clear mode itself becomes the clear state.
  const Case cases[] = {{0, 1}, {1, 2}, {37, 1}, {kMsgWinCount - 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window);
    InitAll();
    MsgWinStates[c.window].clearMode = c.clearMode;
    StartNewMsgPage(0, 0);
    for (int window = 0; window < kMsgWinCount; ++window) {
      EXPECT_EQ(MsgWinWorks[window].clearState, window == c.window ? c.clearMode : 0) << window;
    }
    CommitPendingPageClears(1);
  }
  // Without a clear mode only a new page for all clears; every window then.
  InitAll();
  StartNewMsgPage(0, 0);
  EXPECT_EQ(IsMsgWinAnimating(), 0);
  StartNewMsgPage(1, 0);
  for (const MsgWinWork& work : MsgWinWorks) EXPECT_EQ(work.clearState, 2);
  CommitPendingPageClears(1);
}

TEST_F(MsgWinTextTest, AClearKeepingTheNameKeepsTheStoredName) {
  InitAll();
  PrintMsgWinName(0, "ab");
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
  MsgWinStates[0].clearMode = 1;
  StartNewMsgPage(0, 0);
  EXPECT_EQ(MsgWinWorks[0].clearState, 1);
  CommitPendingPageClears(1);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 0);
  EXPECT_NE(MsgWinWorks[0].msgStore.name.data, nullptr);

  // A full clear keeps a name set on the page, and drops one from an earlier page.
  ClearMsgWinPage(0, 1, 0);
  // The commit above ended the page on which the name was printed, so to this clear it is an
  // earlier page's name.
  EXPECT_EQ(MsgWinWorks[0].msgStore.name.data, nullptr);
  EXPECT_EQ(MsgWinWorks[0].nameBoxUsed, 0);
}

TEST_F(MsgWinTextTest, TheKeyWaitCursorSitsByItsMode) {
  // The fixture does not restore the program settings, so the case keeps a copy and puts it back.
  const GameexeProgramConfig program = Gameexe.program;
  struct Case {
    int mode, cell;
    int x, y;
  };
  // Characters are 24 at initialisation, and the current size is changed to 30 afterwards. Mode 0
  // centres a 16 cell at 100 + (24 - 16) / 2 = 104 and stands it on 40 + 24 - 16 = 48. Mode 1
  // gives 60 + 4 = 64 and, with the current size, 10 + 30 - 16 = 24. A 32 cell would give negative
  // offsets, which count as 0.
  const Case cases[] = {
      {0, 16, 104, 48},  // at the text end, centred and on the baseline
      {1, 16, 64, 24},   // at the text position, by the current character size
      {2, 16, 7, 9},     // where the key says
      {0, 32, 100, 40},  // a cell larger than the characters stays at the corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.cell);
    MsgWinSettings& settings = Settings(3);
    settings.keyCurMod = c.mode;
    settings.keyCurPos[0] = 7;
    settings.keyCurPos[1] = 9;
    Gameexe.program.textCursors[2].width = Gameexe.program.textCursors[2].height = c.cell;
    Gameexe.program.keyWaitPCursor = 2;
    InitMsgWin(3);
    MsgWinWorks[3].layout.textEndX = 100;
    MsgWinWorks[3].layout.textEndY = 40;
    MsgWinStates[3].textX = 60;
    MsgWinStates[3].textY = 10;
    MsgWinStates[3].mojiSize = 30;
    const int changes = KeyWaitCursor.changeCount;
    PlaceKeyWaitCursor(1, 3);
    EXPECT_EQ(KeyWaitCursor.window, 3);
    EXPECT_EQ(KeyWaitCursor.kind, 1);
    EXPECT_EQ(KeyWaitCursor.shown, 1);
    EXPECT_EQ(KeyWaitCursor.changeCount, changes + 1);
    EXPECT_EQ(KeyWaitCursor.x, c.x);
    EXPECT_EQ(KeyWaitCursor.y, c.y);
  }
  Gameexe.program.keyWaitRCursor = 40;
  PlaceKeyWaitCursor(0, 3);
  EXPECT_EQ(KeyWaitCursor.shown, 0);
  Gameexe.program = program;
}

TEST_F(MsgWinTextTest, AChoiceCursorWithoutItsImageIsHidden) {
  // The cursor number comes first, then the window. Cursor 4 has no image loaded, so the record
  // falls back to -2, hidden, and window -1.
  ShowSelCursor(4, 2);
  EXPECT_EQ(SelCursor.image, -2);
  EXPECT_EQ(SelCursor.window, -1);
  ShowSelCursor(40, 2);  // no such cursor: recorded, never shown
  EXPECT_EQ(SelCursor.image, 40);
  EXPECT_EQ(SelCursor.shown, 0);
  ResetSelCursor();
  EXPECT_EQ(SelCursor.image, -2);
}

// The glyphs of a buffer in order: x, y and whether each has its shadow plane.
std::vector<std::vector<int>> Glyphs(const MojiBuffer& buffer) {
  std::vector<std::vector<int>> glyphs;
  const auto* bytes = static_cast<const uint8_t*>(buffer.block.data);
  // A glyph's size covers its whole length in bytes, so it is the step to the next one; indexing
  // by the type would miss the later glyphs.
  for (int i = 0, at = 0; i < buffer.count; ++i) {
    const auto* glyph = reinterpret_cast<const MojiGlyph*>(bytes + at);
    glyphs.push_back({glyph->x, glyph->y, glyph->hasShadow});
    at += glyph->size;
  }
  return glyphs;
}

// Replays draw with real fonts.
class MsgWinRedrawTest : public MsgWinTextTest {
 protected:
  void SetUp() override {
    MsgWinTextTest::SetUp();
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    FontSettings.shadow = 1;
  }
  void TearDown() override {
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    MsgWinTextTest::TearDown();
  }
  test::HeadlessSession session_;
};

TEST_F(MsgWinRedrawTest, ALivePageIsDrawnAgainFromItsStoreWithoutShadowsWhileSkipping) {
  Settings(0).mojiShadow = 1;
  InitAll();
  DebugModeFlag = 1;
  MsgWinWorks[0].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[0]);
  PrintMsgWinName(0, "\x96\xbc");  // 名
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
  // The break is stored as a record of its own but has no glyph, hence three records and two
  // glyphs below.
  BreakMsgWinLine(0, 0, 1);
  PutMsgWinChar(0, 'a', 1, 0, -1, 0, 1, 1);
  const std::vector<std::vector<int>> printed = Glyphs(MsgWinWorks[0].glyphs);
  ASSERT_EQ(printed.size(), 2u);
  ASSERT_EQ(printed[0][2], 1);

  static int skipping = 0;
  MsgWinEngine.textSkip = [] { return skipping; };
  // Skipping comes first, so the second round shows that the replay without shadows left the store
  // intact and the shadows come back.
  for (int skip : {1, 0}) {
    SCOPED_TRACE(skip);
    skipping = skip;
    RedrawAllMsgWinText(1, 0, 0, 0);
    const std::vector<std::vector<int>> replayed = Glyphs(MsgWinWorks[0].glyphs);
    ASSERT_EQ(replayed.size(), printed.size());
    for (size_t i = 0; i < printed.size(); ++i) {
      EXPECT_EQ(replayed[i][0], printed[i][0]);
      EXPECT_EQ(replayed[i][1], printed[i][1]);
      EXPECT_EQ(replayed[i][2], skip == 0 ? 1 : 0);
    }
    EXPECT_EQ(MsgWinWorks[0].msgStore.count, 3);  // the replay stores nothing again
    EXPECT_EQ(MsgWinWorks[0].nameBoxUsed, 1);
    EXPECT_EQ(MsgWinWorks[0].requested, 1);
    // The page's plain text is rebuilt too: the name in its brackets, then the lines, separated by
    // CR LF.
    EXPECT_EQ(std::string(CurrentMsgText.text, CurrentMsgText.length),
              "\x81\x79\x96\xbc\x81\x7a\r\n\x82\xa0\r\na");
  }
}

TEST_F(MsgWinRedrawTest, ALivePageTakesItsStoredPlaceAndOpenFlagAgain) {
  InitAll();
  MsgWinState& state = MsgWinStates[0];
  MsgWinWork& work = MsgWinWorks[0];
  work.requested = 1;
  NoteMsgWinTransition(work);
  // The place is set before the character is printed, so 30 is what the page's stored layout
  // holds.
  state.curX = 30;
  PutMsgWinChar(0, kA, 0, 0, -1, 0, 1, 1);
  const int textEndX = work.layout.textEndX;
  // The backlog showed another page: the window moved away and was closed.
  state.curX = 200;
  work.layout.textEndX += 40;
  work.requested = 0;
  NoteMsgWinTransition(work);
  const int changes = work.wakuDisp.changeCount;
  RedrawAllMsgWinText(1, 0, 0, 0);
  EXPECT_EQ(state.curX, 30);
  EXPECT_EQ(work.layout.textEndX, textEndX);
  EXPECT_EQ(work.requested, 1);
  EXPECT_GT(work.wakuDisp.changeCount, changes);  // the frame is drawn again
  EXPECT_EQ(work.glyphs.count, 1);

  // A distance beyond the backlog's pages changes nothing.
  work.requested = 0;
  NoteMsgWinTransition(work);
  // One step past the last entry is refused before the window is touched, so the cleared request
  // stays 0.
  RedrawAllMsgWinText(0, MsgBkCounts.entries + 1, 1, 1);
  EXPECT_EQ(work.requested, 0);
  EXPECT_EQ(work.glyphs.count, 1);
}

TEST_F(MsgWinFaceTest, ALivePageTakesItsFacesFromTheStoreOrTheState) {
  SetMsgWinFace(2, 0, "face1", -1, 1, 1);
  // The backlog showed another face in the slot; the store still holds the page's own.
  SetMsgWinFace(2, 0, "face2", -1, 1, 0);
  // With the last argument 0, neither this face nor the one before it reaches the store, so the
  // replay must empty slot 4.
  SetMsgWinFace(4, 0, "face2", -1, 1, 0);
  RedrawAllMsgWinText(1, 0, 1, 0);
  EXPECT_STREQ(MsgWinStates[0].faces[2].name, "FACE1");
  EXPECT_EQ(MsgWinWorks[0].faces[4].slot, -1);
  EXPECT_EQ(Refs(0, 2), 1);
  // From the state, after a special call put the state back.
  RedrawAllMsgWinText(1, 0, 2, 0);
  // The first replay left FACE1 in the state, so this one reaches the same face by the other route
  // and still has a single image in use.
  EXPECT_STREQ(MsgWinStates[0].faces[2].name, "FACE1");
  EXPECT_EQ(G00FsCountUsed(), 1);
}

}  // namespace
}  // namespace sf
