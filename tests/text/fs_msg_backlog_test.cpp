// The full-screen backlog: the page collection and its ring, the layout of names, narration and
// brackets, the glyph blocks of the entries in view, and a drawn page.
#include "text/fs_msg_backlog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/koe_player.h"
#include "audio/voice_search.h"
#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "msg_win_fixture.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/key_frames.h"
#include "support/sound_writers.h"
#include "text/fonts.h"
#include "text/msg_backlog.h"
#include "text/msg_store.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr int kW = 320, kH = 240;
constexpr int kA = 0x82A0;  // あ
constexpr int kI = 0x82A2;  // い
constexpr int kOpenQuote = 0x8175;
constexpr int kCloseQuote = 0x8176;
constexpr int kWideSpace = 0x8140;
// The worked numbers in these tests follow from 16: a line is 16 + 2 = 18 high, a half-width
// letter is 8 wide, and the gap between two entries of one kind is 8 + 4 = 12.
constexpr int kS = 16;  // the character size the layouts use
constexpr int kLine = kS + kS / 8;
constexpr std::uint32_t kBackdrop = 0xFF406080u;

// Fixture for a headless view of 320 x 240. Tests fill the global page through Page or the append
// calls, lay the ring out through Layout, and then read FsMsgBkView, the glyph blocks or the
// canvas. Page, ring, view and configuration are all globals, so whatever SetUp changes has to be
// undone in TearDown.
class FsMsgBkTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    // Saved before the first change below. TearDown puts the whole structure back, so a test may
    // overwrite any part of these settings without restoring it.
    choices_ = Gameexe.choices;
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    G00FsInit();
    Gameexe.early.screenWidth = kW;
    Gameexe.early.screenHeight = kH;
    GameexeResetWindows(kW, kH);
    // Both switches are on so that pages are collected by default. The second one matters outside
    // debug mode only, which the collection test checks by clearing it.
    Gameexe.choices.msgBkBackup[0] = 1;
    Gameexe.choices.msgBkBackup[1] = 1;
    // With 36 pixels of margin on either side, 320 leaves 248 for text. Tests about wrapping set a
    // narrower area themselves.
    for (FsMsgBkConfig& design : Gameexe.choices.fsMsgBkDesign) design.msgAreaWidth = kW;
    InitAll();
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    InitFsMsgBk();
    ResetFsMsgBkView();
    // Every character a solid block of its width, the brackets hollow; drawn at four times the
    // size and reduced.
    platform::headless::GlyphScript script;
    // A full-width block is 4 * 14 = 56 units wide and a half-width one 4 * 6 = 24, both 56 high,
    // so they come out as 14 or 6 pixels after the reduction. The gap of two pixels keeps
    // neighbouring blocks apart in a picture.
    for (int code : {kA, kI, kOpenQuote, kCloseQuote, 0x8179, 0x817A, static_cast<int>('N')}) {
      platform::headless::ScriptedGlyph block;
      block.width = 4 * (code < 0x100 ? kS / 2 - 2 : kS - 2);
      block.height = 4 * (kS - 2);
      block.originX = 4;
      block.originY = 4 * (kS - 2);
      block.pixels.assign(static_cast<size_t>(block.width) * block.height, 1);
      // The range takes in the four bracket codes and leaves out あ and い, which start at 0x82A0.
      // The frame of 8 units that stays set is 2 pixels thick once reduced.
      if (code >= 0x8170 && code < 0x8200) {
        for (int y = 8; y < block.height - 8; ++y) {
          for (int x = 8; x < block.width - 8; ++x) block.pixels[y * block.width + x] = 0;
        }
      }
      script.glyphs[code] = block;
    }
    platform::headless::SetGlyphScript(script);
    canvas_.assign(kW * kH, kBackdrop);
    // The surface borrows the vector's storage. Filling the canvas again with the same number of
    // pixels keeps the pointer valid, but growing it would leave DrawSurface pointing at freed
    // memory.
    DrawSurface = {canvas_.data(), kW, kH};
    DrawClip = {0, 0, kW - 1, kH - 1};
  }
  void TearDown() override {
    // The pages go before the view is reset and before the images and fonts they were laid out
    // with are released.
    FreeFsMsgBk();
    ResetFsMsgBkView();
    G00FsFreeAll();
    platform::headless::ClearGlyphScript();
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    DrawSurface = {};
    Gameexe.choices = choices_;
    // The voice waiting to be attached to the next character lives in the player, not in the page,
    // so freeing the backlog would leave it for a later test.
    KoePlayer.textCopies[kKoeFsMsgBkCopy] = {};
    MsgWinFixture::TearDown();
  }

  // A page of characters, with a shown name when given, committed to the ring.
  static void Page(const std::vector<int>& codes, const char* name = nullptr, int voice = -1) {
    for (int code : codes) FsMsgBkAppendChar(0, kS, code, 0);
    // Written straight into the first character, so no archive has to hold the voice. The page
    // needs at least one code for this, and the handle is resolved again here because appending
    // may have moved the block.
    if (voice != -1) FsMsgBkPage.chars.As<FsMsgBkChar>()[0].voice = voice;
    if (name != nullptr) FsMsgBkSetNameOfWin(0, name);
    // With 0 the page is closed and the next character starts a new one. With 1, as some tests
    // pass, the page is stored but goes on being collected.
    CommitFsMsgBkPage(0);
  }
  static std::vector<int> Repeat(int code, int count) { return std::vector<int>(count, code); }
  // Loads design 0, computes the places, then builds the glyph blocks of the entries in view. The
  // last step is needed because Places and GlyphBlocks read those blocks, not the layout.
  static void Layout(int nameMode = 0) {
    LoadFsMsgBkSet(0);
    LayoutFsMsgBk(kS, nameMode);
    RenderVisibleFsMsgBk();
  }
  // Takes an index in display order, 0 being the oldest, and maps it through positions to a slot
  // of the ring. The reference points into the ring's own entry, so it must not be kept across a
  // free.
  static const FsMsgBkEntry& Entry(int index) {
    FsMsgBkEntryView view{};
    EXPECT_EQ(GetFsMsgBkEntry(FsMsgBkView.positions[index], &view), 1);
    return *view.entry;
  }
  // The places of an entry's glyphs.
  struct Place {
    int x, y;
    bool operator==(const Place&) const = default;
  };
  static std::vector<Place> Places(int index) {
    std::vector<Place> places;
    int count = 0;
    const FsMsgBkGlyph* glyph = FsMsgBkGlyphs(FsMsgBkView.positions[index], &count);
    for (int i = 0; i < count; ++i) {
      // Glyph records vary in length because their pixels follow them, so the walk advances by the
      // size stored in each record. Indexing the pointer as an array would land inside the pixels.
      places.push_back({glyph->x, glyph->y});
      glyph = reinterpret_cast<const FsMsgBkGlyph*>(reinterpret_cast<const std::uint8_t*>(glyph) +
                                                    glyph->size);
    }
    return places;
  }
  // Counts over the whole ring rather than the entries of the view, so a block left behind on an
  // entry that scrolled out is counted as well.
  static int GlyphBlocks() {
    int blocks = 0;
    for (int position = 0; position < kFsMsgBkRingSize; ++position) {
      const FsMsgBkSlot* slot = FsMsgBkSlotAt(position);
      if (slot == nullptr || slot->glyphs.handle == 0) continue;
      char tag[64];
      // The tag tells a glyph block from another allocation, so a stale handle whose memory was
      // reused for something else does not count.
      MemGetTag(slot->glyphs.handle, tag, sizeof tag);
      blocks += std::string(tag) == "FULLSCREEN_MSGBK_MOJI_DATA" ? 1 : 0;
    }
    return blocks;
  }

  GameexeChoiceConfig choices_;
  test::HeadlessSession session_;
  test::GameFolder folder_;
  std::vector<std::uint32_t> canvas_;
};

// Takes a ring position, unlike Entry, which takes a display index. An absent or empty entry gives
// -1, which no page in these tests uses as a code.
int FirstCode(int position) {
  FsMsgBkEntryView view{};
  if (GetFsMsgBkEntry(position, &view) == 0 || view.count == 0) return -1;
  return view.chars[0].code;
}

TEST_F(FsMsgBkTest, AFullRingMovesItsOldestWithTheWritePositionAndShowsTheStoredPageNewest) {
  // Page n holds the single code n, so a slot's first code tells which page it holds. After 1000
  // pages the write position has wrapped to 0, where page 1 still sits as the oldest.
  for (int page = 1; page <= kFsMsgBkRingSize; ++page) Page({page});
  EXPECT_EQ(FsMsgBkRing.count, 1000);
  EXPECT_EQ(FsMsgBkRing.position, 0);
  EXPECT_EQ(FsMsgBkRing.oldest, FsMsgBkRing.position);
  EXPECT_EQ(MsgBkCounts.fsEntries, 1000);
  Page({1001});
  EXPECT_EQ(FsMsgBkRing.position, 1);
  EXPECT_EQ(FsMsgBkRing.oldest, 1);
  // Page 1001 replaced page 1 in slot 0, which makes slot 1, holding page 2, the oldest.
  EXPECT_EQ(FirstCode(0), 1001);
  // Entering the view stores the page shown now over the oldest and keeps collecting it.
  FsMsgBkAppendChar(0, kS, 2000, 0);
  CommitFsMsgBkPage(1);
  // The write position stays at 1, so the finished page will later replace its own provisional
  // copy there instead of taking a second slot.
  EXPECT_EQ(FsMsgBkRing.position, 1);
  EXPECT_EQ(FsMsgBkRing.oldest, 2);
  EXPECT_EQ(FsMsgBkPage.count, 1);
  Layout();
  ASSERT_EQ(FsMsgBkView.entryCount, 1000);
  // Slot 0 holds 1001 and slot 1 holds 2000, so pages 1 and 2 are gone: pages 3 to 1000 are 998
  // entries, and the two new ones make 1000.
  EXPECT_EQ(FirstCode(FsMsgBkView.positions[0]), 3);
  EXPECT_EQ(FirstCode(FsMsgBkView.positions[999]), 2000);

  // Before the ring is full the stored page is one more entry, the newest.
  FreeFsMsgBk();
  // The free also emptied the page that was still collecting 2000. Otherwise this code would be
  // appended to it and the first code would be wrong.
  Page({1});
  Page({2});
  FsMsgBkAppendChar(0, kS, 3, 0);
  CommitFsMsgBkPage(1);
  // The count leaves out the provisional copy while the view shows it, hence 2 here and 3 entries
  // after the layout.
  EXPECT_EQ(FsMsgBkRing.count, 2);
  ResetFsMsgBkView();
  Layout();
  ASSERT_EQ(FsMsgBkView.entryCount, 3);
  EXPECT_EQ(FirstCode(FsMsgBkView.positions[2]), 3);
}

TEST_F(FsMsgBkTest, OnlyPagesOfRecordingWindowsOutsideSpecialCallsAreCollected) {
  struct Case {
    const char* what;
    std::function<void()> set;
    int window;
    int collected;
  };
  // Each row departs from the collecting state in one condition, apart from the debug row, which
  // needs the switch off as well to show that debug mode overrides it.
  const Case cases[] = {
      {"window 0", [] {}, 0, 1},
      {"window 64", [] {}, 64, 0},
      {"the run-time switch off", [] { MsgWinEngine.msgBkCollect = [] { return 0; }; }, 0, 0},
      {"the window's MSGBK_BACKUP 0", [] { Settings(0).msgBkBackup = 0; }, 0, 0},
      {"the window backlog outside debug mode", [] { Gameexe.choices.msgBkBackup[1] = 0; }, 0, 0},
      {"the window backlog in debug mode",
       [] {
         Gameexe.choices.msgBkBackup[1] = 0;
         DebugModeFlag = 1;
       },
       0, 1},
      {"a special call", [] { MsgWinEngine.specialCallActive = [] { return 1; }; }, 0, 0},
  };
  for (const Case& c : cases) {
    c.set();
    FsMsgBkAppendCharOfWin(c.window, kS, kA, 0, 0);
    FsMsgBkSetNameOfWin(c.window, "N");
    EXPECT_EQ(FsMsgBkPage.count, c.collected) << c.what;
    // The name goes through the same gate as the characters. A page with a name but no text would
    // otherwise remain from a window that does not record.
    EXPECT_EQ(FsMsgBkPage.name.data != nullptr ? 1 : 0, c.collected) << c.what;
    FreeFsMsgBk();
    // Puts back the collect and special-call hooks a row may have replaced. Together with the
    // three assignments below it returns every condition to its collecting state for the next row.
    ResetMsgWinHooks();
    Settings(0).msgBkBackup = 1;
    Gameexe.choices.msgBkBackup[1] = 1;
    DebugModeFlag = 0;
  }
}

TEST_F(FsMsgBkTest, TheNameTakesItsSizeAndShowFlagFromTheWindowsNameSettings) {
  struct Case {
    int nameMod, wakuSetNo;
    int size, shown;
  };
  // With nameMod 0 the name is part of the text and takes the window's current size, 20. The other
  // modes take the name's own size, 28, and of these the name is shown only for mode 1 with a
  // frame set, so -1 hides it.
  const Case cases[] = {{0, -1, 20, 1}, {1, 0, 28, 1}, {1, -1, 28, 0}, {2, 0, 28, 0}};
  MsgWinStates[0].mojiSize = 20;
  Settings(0).nameMojiSize = 28;
  for (const Case& c : cases) {
    Settings(0).nameMod = c.nameMod;
    Settings(0).wakuSetNo = c.wakuSetNo;
    FsMsgBkSetNameOfWin(0, "N");
    EXPECT_EQ(FsMsgBkPage.nameSize, c.size) << c.nameMod << " " << c.wakuSetNo;
    EXPECT_EQ(FsMsgBkPage.nameShown, c.shown) << c.nameMod << " " << c.wakuSetNo;
  }
}

TEST_F(FsMsgBkTest, AVoiceIsAttachedOnlyWhenItExists) {
  StrCopy(BaseFolderTable[7], folder_.Path().c_str(), kPathSize);
  // Dropped before the archive is written, so that a lookup made by an earlier test cannot answer
  // for this folder.
  FreeVoiceArchiveCaches();
  std::vector<int16_t> decoded;
  folder_.AddFile("KOE/Z001.koe",
                  test::BuildKoeArchive(
                      {{5, test::EncodeKoeBlocks(test::TestTone(256, 1, 22050), decoded)}}, 22050));
  // The waiting voice that the next appended character picks up. Voice 10005 is found as entry 5
  // of Z001, while 10006 has no entry there.
  KoeVoice& copy = KoePlayer.textCopies[kKoeFsMsgBkCopy];
  copy = {10006, -1, 0};
  FsMsgBkAppendChar(0, kS, kA, 0);
  copy = {10005, -1, 0};
  FsMsgBkAppendChar(3, kS, 0, 0);  // a line break leaves it to the next character
  FsMsgBkAppendChar(0, kS, kI, 0);
  const FsMsgBkChar* chars = FsMsgBkPage.chars.As<FsMsgBkChar>();
  EXPECT_EQ(chars[0].voice, -1);
  EXPECT_EQ(chars[1].voice, -1);
  EXPECT_EQ(chars[2].voice, 10005);
  // Taking the voice clears the waiting copy, so it is attached to one character and the ones
  // after it stay silent.
  EXPECT_EQ(copy.number, -1);
  FreeVoiceArchiveCaches();
  BaseFolderTable[7][0] = '\0';
}

TEST_F(FsMsgBkTest, EntriesAreLaidOutByNameNarrationAndBrackets) {
  // The left margin of the text column. Every x in the table counts from here.
  const int x0 = 36;
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<int> codes;
    const char* name;
    int nameMode;
    std::vector<Place> first;  // the places of the first glyphs
  };
  const Case cases[] = {
      {"narration opens with a full-width space",
       [] {},
       {kA, kI},
       nullptr,
       0,
       {{x0, 0}, {x0 + kS, 0}, {x0 + 2 * kS, 0}}},
      {"a full-width space already there serves",
       [] {},
       {kWideSpace, kA},
       nullptr,
       0,
       {{x0, 0}, {x0 + kS, 0}}},
      {"TOGAKI_TOP_SPACE_MOD 1 adds none",
       [] { Gameexe.choices.fsMsgBk.togakiTopSpaceMod = 1; },
       {kA, kI},
       nullptr,
       0,
       {{x0, 0}, {x0 + kS, 0}}},
      {"an opening bracket without a name is no narration",
       [] {},
       {kOpenQuote, kA},
       nullptr,
       0,
       {{x0, 0}, {x0 + kS, 0}}},
      // "【N】" is 40 wide in a column of 64: centred, the text after the column.
      {"a short name centred in its column",
       [] {},
       {kA},
       "N",
       0,
       {{x0, 0}, {x0 + kS + 12, 0}, {x0 + 64 - kS, 0}, {x0 + 64, 0}}},
      {"name mode 1 puts the name on its own line",
       [] {},
       {kA},
       "N",
       1,
       {{x0, 0}, {x0 + kS, 0}, {x0 + kS + kS / 2, 0}, {x0 + kS, kLine}}},
      {"a name reaching RETURN_NAME_MOJI_CNT takes its own line",
       [] { Gameexe.choices.fsMsgBk.returnNameMojiCnt = 5; },
       {kA},
       "NNNNNNNNNN",
       0,
       {{x0, 0}}},
  };
  for (const Case& c : cases) {
    FreeFsMsgBk();
    ResetFsMsgBkView();
    // Cleared before the row's own change, since a row that sets togakiTopSpaceMod or
    // returnNameMojiCnt would otherwise alter the rows after it.
    Gameexe.choices.fsMsgBk = {};
    c.set();
    Page(c.codes, c.name);
    Layout(c.nameMode);
    const std::vector<Place> places = Places(0);
    // Must stop the test when it fails, because the range built below would run past the end of a
    // shorter list.
    ASSERT_GE(places.size(), c.first.size()) << c.what;
    // Compares just the leading glyphs, so a row lists no more than the places that show its rule.
    // For the centred name the spare 64 - 40 = 24 is split into 12 on either side of the N, which
    // puts it at 16 + 12 = 28.
    EXPECT_EQ(std::vector<Place>(places.begin(), places.begin() + c.first.size()), c.first)
        << c.what;
  }
  // The long name's text starts one character in on the next line.
  EXPECT_EQ(Places(0).back(), (Place{x0 + kS, kLine}));
}

TEST_F(FsMsgBkTest, WrappedLinesKeepTheirIndentsAndALineTakesAtLeastOneCharacter) {
  Gameexe.choices.fsMsgBk = {};
  // A text area of 6 characters after the margin: 36 + 96 + 36.
  for (FsMsgBkConfig& design : Gameexe.choices.fsMsgBkDesign) design.msgAreaWidth = 168;
  std::vector<int> speech = {kOpenQuote};
  for (int i = 0; i < 7; ++i) speech.push_back(kA);
  speech.push_back(kCloseQuote);
  Page(speech);
  Layout();
  const std::vector<Place> places = Places(0);
  // Nine glyphs for nine codes: speech that opens with a bracket gets no added space.
  ASSERT_EQ(places.size(), speech.size());
  // A character needs room for one more after it: five on the first line, then under the "あ"
  // that follows the bracket.
  EXPECT_EQ(places[4], (Place{36 + 4 * kS, 0}));
  EXPECT_EQ(places[5], (Place{36 + kS, kLine}));

  // No room for even two characters: a character a line (after the opening space) instead of
  // wrapping for ever.
  FreeFsMsgBk();
  ResetFsMsgBkView();
  for (FsMsgBkConfig& design : Gameexe.choices.fsMsgBkDesign) design.msgAreaWidth = 0;
  // The opening space and the first character share a line, because the space alone does not
  // satisfy the rule of one character a line. The two others then take a line each at the same
  // indent.
  Page({kA, kA, kA});
  Layout();
  EXPECT_EQ(Places(0),
            (std::vector<Place>{{36, 0}, {36 + kS, 0}, {36 + kS, kLine}, {36 + kS, 2 * kLine}}));
}

TEST_F(FsMsgBkTest, APageOfMoreThan511GlyphsShowsTheFirst511) {
  Gameexe.choices.fsMsgBk = {};
  for (FsMsgBkConfig& design : Gameexe.choices.fsMsgBkDesign) design.msgAreaWidth = kW;
  Gameexe.early.screenHeight = 2000;
  // The 600 characters exceed the limit on their own, so the result does not depend on how many
  // glyphs the name adds.
  Page(Repeat(kA, 600), "N");
  Layout();
  EXPECT_EQ(Places(0).size(), 511u);
  Gameexe.early.screenHeight = kH;
}

TEST_F(FsMsgBkTest, EntriesAreSpacedAndTheNarrationChangeAddsHalfACharacter) {
  Gameexe.choices.fsMsgBk = {};
  Page({kA});
  Page({kI});
  Page({kOpenQuote, kA, kCloseQuote});
  Layout();
  ASSERT_EQ(FsMsgBkView.entryCount, 3);
  // Two narrations in a row are 8 + 4 = 12 apart. The step from narration to speech below adds
  // another 8, giving 20.
  EXPECT_EQ(Entry(1).renderY, Entry(0).nextY + kS / 2 + kS / 4);
  EXPECT_EQ(Entry(2).renderY, Entry(1).nextY + kS / 2 + kS / 4 + kS / 2);
  EXPECT_EQ(Entry(2).narration, 0);
  // The limits: from half a screen above the column to the newest entry's bottom half a screen
  // up; the view starts at the entry before the newest.
  EXPECT_EQ(FsMsgBkView.scrollMin, -kH / 2);
  EXPECT_EQ(FsMsgBkView.scrollMax, Entry(2).bottom - kH / 2);
  EXPECT_EQ(FsMsgBkView.scroll, Entry(1).top - kH / 2);
}

TEST_F(FsMsgBkTest, AVoicedEntryHasItsIconBesideItsFirstLine) {
  Gameexe.choices.fsMsgBk = {};
  StrCopy(Gameexe.choices.fsMsgBkDesign[0].koeIcon, "koe", kImageNameSize);
  folder_.AddFile("g00/koe.g00",
                  test::G00Type0File(12, 12, std::vector<std::uint32_t>(144, 0xFFFFD000u)));
  // Voice 77 has no archive behind it. The layout goes by the number stored with the character and
  // does not look the voice up again.
  Page({kA}, nullptr, 77);
  Page({kI});
  Layout();
  EXPECT_EQ(Entry(0).voice, 77);
  EXPECT_EQ(Entry(0).iconShown, 0);
  // The icon ends 4 pixels left of the margin, 36 - 12 - 4 = 20, and is centred on the 18-pixel
  // line, (18 - 12) / 2 = 3.
  EXPECT_EQ(Entry(0).iconX, 36 - 12 - 4);
  EXPECT_EQ(Entry(0).iconY, (kLine - 12) / 2);
  // An entry without a voice has -1 here, whereas 0 on the voiced one is a valid value. Testing
  // this field for non-zero would turn the two round.
  EXPECT_EQ(Entry(1).iconShown, -1);
}

TEST_F(FsMsgBkTest, OnlyEntriesInViewHoldGlyphBlocks) {
  Gameexe.choices.fsMsgBk = {};
  for (int page = 0; page < 40; ++page) Page(Repeat(kA, 60));
  Layout();
  // Works out the overlap from the layout alone, as a second opinion on which entries should hold
  // blocks. It reads the current scroll at every call, so it can be repeated after the view moves.
  auto inView = [] {
    int count = 0;
    for (int i = 0; i < FsMsgBkView.entryCount; ++i) {
      const FsMsgBkEntry& e = Entry(i);
      if (e.top < FsMsgBkView.scroll + FsMsgBkView.areaHeight - 1 &&
          e.bottom >= FsMsgBkView.scroll) {
        ++count;
      }
    }
    return count;
  };
  // Together with the next check this makes sure that some entries are in view and some are not.
  // Without both, the comparison of counts could pass for code that builds every block or none.
  ASSERT_GT(inView(), 0);
  EXPECT_LT(inView(), 40);
  EXPECT_EQ(GlyphBlocks(), inView());
  FsMsgBkView.scroll = FsMsgBkView.scrollMin;
  // One step after the jump must both build the blocks of the entries now in view and free those
  // of the entries left behind. Either half missing would make the counts differ.
  StepFsMsgBk();
  EXPECT_EQ(GlyphBlocks(), inView());
  // Discards the glyph blocks but not the layout, so the next step can build them again without a
  // new call of LayoutFsMsgBk.
  DiscardFsMsgBkTextImages();
  EXPECT_EQ(GlyphBlocks(), 0);
  StepFsMsgBk();
  EXPECT_EQ(GlyphBlocks(), inView());
}

TEST_F(FsMsgBkTest, APageIsDrawnOverTheFilteredScreenWithItsNameVoiceTintAndIcon) {
  Gameexe.choices.fsMsgBk = {};
  FsMsgBkConfig& design = Gameexe.choices.fsMsgBkDesign[0];
  design.backgroundColorMod = 1;
  design.backgroundAttr = {0, 0, 64, 160, 0};
  design.koeMojiColor = 3;
  StrCopy(design.koeIcon, "koe", kImageNameSize);
  folder_.AddFile("g00/koe.g00",
                  test::G00Type0File(12, 12, std::vector<std::uint32_t>(144, 0xFFFFD000u)));
  // The three pages differ in what the picture must show: a named page without a voice, a named
  // voiced page that gets tint and icon, and narration with neither.
  Page({kA, kI}, "N");
  Page({kOpenQuote, kA, kI, kCloseQuote}, "N", 5);
  Page({kI, kA});
  Layout();
  FsMsgBkView.shown = 1;
  MsgWinEngine.fullScreenBacklogShown = [] { return 1; };
  MarkFsMsgBkRedraw();
  DrawFsMsgBk();
  CommitFsMsgBkRedraw();
  EXPECT_TRUE(test::MatchesGoldenPicture("fs_msgbk_page", canvas_.data(), kW, kH));
}

// The current text the debugger copies is the middle entry's name and characters, with its scene
// and line answered as the shown position while the full-screen backlog is open.
TEST_F(FsMsgBkTest, TheCurrentTextIsTheMiddleEntrysNameAndCharactersWithItsPlace) {
  for (int code : {kA, kI}) FsMsgBkAppendChar(0, kS, code, 0);
  FsMsgBkSetNameOfWin(0, "N");
  // Set on the page before it is committed, since the commit is what carries scene and line over
  // to the entry.
  FsMsgBkPage.scene = 12;
  FsMsgBkPage.line = 345;
  CommitFsMsgBkPage(0);
  Layout();
  BuildCurrentTextFromFsMsgBk();
  // The bytes are the Shift-JIS codes of 【, N, 】, a line break, then あ and い. The letter N can
  // follow \x79 directly because it is no hexadecimal digit and so ends the escape.
  EXPECT_STREQ(CurrentMsgText.text, "\x81\x79N\x81\x7a\r\n\x82\xa0\x82\xa2");
  int scene = -1, line = -1;
  MsgBkShownPosition(&scene, &line);
  // No hook reports a backlog as open yet, so the call must leave the caller's values untouched.
  EXPECT_EQ(scene, -1) << "answered outside the backlogs";
  MsgWinEngine.fullScreenBacklogShown = [] { return 1; };
  MsgBkShownPosition(&scene, &line);
  EXPECT_EQ(scene, 12);
  EXPECT_EQ(line, 345);
}

// The controls over a long backlog: 40 named pages of four lines each, with the eight items as
// 16 x 16 squares: the knob travels down the right edge, the scroll buttons sit below it, the
// close button above it, and the size and name buttons at the top left, outside the text.
class FsMsgBkControlTest : public FsMsgBkTest {
 protected:
  // Indexed by item number, as are the constants kSlider to kNameMode. Index 0 is never placed,
  // because SetUp starts at item 1.
  static constexpr int kItemX[kFsMsgBkItems] = {300, 300, 300, 300, 300, 0, 0, 0};
  static constexpr int kItemY[kFsMsgBkItems] = {200, 20, 0, 200, 220, 0, 20, 40};
  static constexpr int kKnobBottom = 180;

  void SetUp() override {
    // Has to come first: it creates the data folder and the empty ring that the image and the
    // forty pages below go into.
    FsMsgBkTest::SetUp();
    Gameexe.choices.fsMsgBk = {};
    folder_.AddFile("g00/btn.g00",
                    test::G00Type0File(16, 16, std::vector<std::uint32_t>(256, 0xFFC0C0C0u)));
    FsMsgBkConfig& design = Gameexe.choices.fsMsgBkDesign[0];
    for (int item = 1; item < kFsMsgBkItems; ++item) {
      StrCopy(design.items[item].name, "btn", kImageNameSize);
      design.items[item].pos[0] = kItemX[item];
      design.items[item].pos[1] = kItemY[item];
    }
    // The second position is the lower end of the knob's travel, so the knob covers 180 - 20 = 160
    // pixels for the whole scroll range.
    design.items[kSlider].pos2[0] = kItemX[kSlider];
    design.items[kSlider].pos2[1] = kKnobBottom;
    for (int page = 0; page < 40; ++page) Page(Repeat(kA, 60), "N");
    Layout();
    FsMsgBkView.shown = 1;
    leaves_ = 0;
    // The counter is a static member because the hook's lambda captures nothing. SetUp clears it
    // since it outlives the fixture object.
    MsgWinEngine.leaveFsMsgBk = [] { ++leaves_; };
    // Starts halfway between the limits, so that a test can scroll either way without being
    // stopped at an end.
    FsMsgBkView.scroll = (FsMsgBkView.scrollMin + FsMsgBkView.scrollMax) / 2;
    // One idle frame lets the view take up the new scroll, so the knob is where the tests expect
    // it before the first press.
    Mouse(test::KeyFrame::kUp, kAway, kAway);
  }
  void TearDown() override {
    // Keys and modifiers are global input state, and a button left held would reach the next
    // test's first frame.
    test::PlantKeys({});
    TakeModifierKeys(0, 0);
    FsMsgBkTest::TearDown();
  }

  static constexpr int kSlider = 1, kClose = 2, kUp = 3, kLarger = 5, kSmaller = 6, kNameMode = 7;
  // Over the text, on no glyph of a voice and no item.
  static constexpr int kAway = 150;
  // 16 + 8 = 24 pixels, the distance of one wheel notch and of one frame on a scroll button.
  static constexpr int kStep = kS + kS / 2;

  // One frame of the view with the keys in their states, the mouse at x, y, wheel notches
  // (positive up) and Ctrl.
  static void Frame(const std::vector<test::KeyPlant>& keys, int x, int y, int wheel = 0,
                    bool ctrl = false) {
    test::PlantKeys(keys);
    TakeCursorPosition(x, y, x, y);
    for (int i = 0; i < std::abs(wheel); ++i) CountWheelNotch(wheel > 0 ? 1 : 0);
    TakeModifierKeys(ctrl ? 1 : 0, 0);
    StepFsMsgBk();
    // Notches add up until they are cleared, so without this the next frame would scroll by the
    // same turn again.
    ClearWheelCounts();
  }
  static void Mouse(test::KeyFrame left, int x, int y) { Frame({{kKeyLeftButton, left}}, x, y); }
  // Press and release are two separate frames at one point, 4 pixels inside the item's square, so
  // the movement between them is nil and cannot pass for a drag.
  static void Click(int item) {
    const int x = kItemX[item] + 4, y = kItemY[item] + 4;
    Mouse(test::KeyFrame::kPressed, x, y);
    Mouse(test::KeyFrame::kReleased, x, y);
  }
  // The middle entry's top, relative to the middle of the screen.
  static int MiddleOffset(int entry) { return Entry(entry).top - FsMsgBkView.scroll - kH / 2; }

  // A drag moves the text with the mouse; its release throws it by 28 times the last movement
  // sample, easing out by the fourth power of the time left. Returns the scroll at the release.
  static int Throw() {
    const int pressScroll = FsMsgBkView.scroll;
    constexpr int kAt = kAway;
    WaitClock = 1000;
    Frame({{kKeyLeftButton, test::KeyFrame::kPressed}}, kAt, 120);
    WaitClock = 1030;
    // The 10 pixels moved here become the last sample, since 30 ms have passed since the press.
    // The throw will therefore cover 28 * 10 = 280 pixels.
    Frame({{kKeyLeftButton, test::KeyFrame::kHeld}}, kAt, 110);
    EXPECT_EQ(FsMsgBkView.scroll, pressScroll + 10);
    // Within 25 ms of the sample: followed, not sampled.
    WaitClock = 1040;
    // Only 10 ms after the sample, the text still follows the mouse to a total of 30. Had these 20
    // pixels been sampled, the throw would be 560 long.
    Frame({{kKeyLeftButton, test::KeyFrame::kHeld}}, kAt, 90);
    EXPECT_EQ(FsMsgBkView.scroll, pressScroll + 30);
    Frame({{kKeyLeftButton, test::KeyFrame::kReleased}}, kAt, 90);
    return pressScroll + 30;
  }

  static inline int leaves_ = 0;
};

TEST_F(FsMsgBkControlTest, TheTextSizeStepsByTwoWithinItsLimitsKeepingTheMiddleEntryInPlace) {
  Gameexe.choices.fsMsgBk.minMojiSize = 12;
  Gameexe.choices.fsMsgBk.maxMojiSize = 20;
  auto ctrlWheel = [](int notches) {
    // Ctrl turns the wheel from scrolling to changing the size. The notch count is captured by
    // value because the step runs later, from the table.
    return [notches] { Frame({}, kAway, kAway, notches, true); };
  };
  struct Case {
    const char* input;
    std::function<void()> step;
    int size;
  };
  const Case cases[] = {
      {"Ctrl and wheel up", ctrlWheel(1), 18},
      {"Ctrl and wheel up", ctrlWheel(1), 20},
      {"Ctrl and wheel up at the largest", ctrlWheel(1), 20},
      {"larger button at the largest", [] { Click(kLarger); }, 20},
      {"smaller button", [] { Click(kSmaller); }, 18},
      {"Ctrl and wheel down", ctrlWheel(-1), 16},
      {"Ctrl and wheel down", ctrlWheel(-1), 14},
      {"larger button", [] { Click(kLarger); }, 16},
      {"smaller button", [] { Click(kSmaller); }, 14},
      {"Ctrl and wheel down", ctrlWheel(-1), 12},
      {"smaller button at the smallest", [] { Click(kSmaller); }, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Taken before the step, because a new size moves every entry and the same scroll would then
    // show different text.
    const int middle = CurrentFsMsgBkEntry();
    const int size = FsMsgBkView.size, scroll = FsMsgBkView.scroll;
    c.step();
    EXPECT_EQ(FsMsgBkView.size, c.size);
    // At a limit nothing may be laid out afresh: even the scroll stays. After a real change the
    // middle entry's top is brought exactly to the middle of the screen, even if it was off it
    // before.
    if (c.size == size) {
      EXPECT_EQ(FsMsgBkView.scroll, scroll);
    } else {
      EXPECT_EQ(MiddleOffset(middle), 0);
      EXPECT_EQ(CurrentFsMsgBkEntry(), middle);
    }
  }
}

TEST_F(FsMsgBkControlTest, AThrowEasesOutToTwentyEightTimesTheLastSample) {
  const int start = Throw();
  // 280 x (1 - ((4900 - t) / 4900)^4), cut toward the start; 4900^4 needs more than 32 bits.
  const struct {
    // At 2450 ms half the time is left and (1/2)^4 = 1/16, so 280 / 16 = 17.5 pixels remain. That
    // is cut to 17, which gives 263 moved.
    int ms, moved;
  } rows[] = {{0, 0}, {1000, 168}, {2450, 263}, {4899, 280}, {4900, 280}, {6000, 280}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ms);
    // Throw releases at 1040, so the elapsed time counts from there.
    WaitClock = 1040 + row.ms;
    // The first row runs no frame of its own and so checks that the release itself did not move
    // the text.
    if (row.ms != 0) Frame({}, kAway, 90);
    EXPECT_EQ(FsMsgBkView.scroll, start + row.moved);
  }
  EXPECT_EQ(FsMsgBkView.inertia, 0);
}

TEST_F(FsMsgBkControlTest, AWheelTurnStopsAThrowAtOnce) {
  const int start = Throw();
  WaitClock = 2040;
  Frame({}, kAway, 90);
  ASSERT_EQ(FsMsgBkView.scroll, start + 168);
  // The clock stands still for this frame, so the change is the wheel's 24 pixels alone. The later
  // frame at 4000 lies inside the throw's 4900 ms and would move the text if the throw were still
  // running.
  Frame({}, kAway, 90, 1);
  EXPECT_EQ(FsMsgBkView.scroll, start + 168 - kStep);
  WaitClock = 4000;
  Frame({}, kAway, 90);
  EXPECT_EQ(FsMsgBkView.scroll, start + 168 - kStep);
}

TEST_F(FsMsgBkControlTest, TheKnobsEndsGiveTheScrollLimitsAndATravelOfNoLengthMovesNothing) {
  const int x = kItemX[kSlider] + 4;
  Mouse(test::KeyFrame::kPressed, x, FsMsgBkView.items[kSlider].y + 4);
  // Far beyond the travel on purpose: the knob stops at its end and the scroll lands exactly on
  // the limit, with no rounding left over.
  Mouse(test::KeyFrame::kHeld, x, -500);
  EXPECT_EQ(FsMsgBkView.scroll, FsMsgBkView.scrollMin);
  EXPECT_EQ(FsMsgBkView.items[kSlider].y, kItemY[kSlider]);
  Mouse(test::KeyFrame::kHeld, x, 1000);
  EXPECT_EQ(FsMsgBkView.scroll, FsMsgBkView.scrollMax);
  EXPECT_EQ(FsMsgBkView.items[kSlider].y, kKnobBottom);
  Mouse(test::KeyFrame::kReleased, x, 1000);

  // Both ends of the travel now coincide, so the knob's place gives no fraction to turn into a
  // scroll, and a division by the length has to be avoided.
  Gameexe.choices.fsMsgBkDesign[0].items[kSlider].pos2[1] = kItemY[kSlider];
  FsMsgBkView.scroll = (FsMsgBkView.scrollMin + FsMsgBkView.scrollMax) / 2;
  Mouse(test::KeyFrame::kUp, kAway, kAway);
  // Read after the idle frame, so the comparison covers the drag alone.
  const int scroll = FsMsgBkView.scroll;
  Mouse(test::KeyFrame::kPressed, x, kItemY[kSlider] + 4);
  Mouse(test::KeyFrame::kHeld, x, 1000);
  EXPECT_EQ(FsMsgBkView.scroll, scroll);
}

TEST_F(FsMsgBkControlTest, AHeldScrollButtonScrollsEachFrameOnlyWhileHovered) {
  const int x = kItemX[kUp] + 4, y = kItemY[kUp] + 4;
  const int scroll = FsMsgBkView.scroll;
  // The moved column is the total since the start, not the step of one frame. Leaving the button
  // pauses the scrolling without ending the hold, and the release adds nothing.
  const struct {
    test::KeyFrame left;
    bool on;
    int moved;
  } frames[] = {{test::KeyFrame::kPressed, true, kStep},
                {test::KeyFrame::kHeld, true, 2 * kStep},
                {test::KeyFrame::kHeld, false, 2 * kStep},
                {test::KeyFrame::kHeld, true, 3 * kStep},
                {test::KeyFrame::kReleased, true, 3 * kStep}};
  for (const auto& frame : frames) {
    Mouse(frame.left, frame.on ? x : kAway, frame.on ? y : kAway);
    EXPECT_EQ(FsMsgBkView.scroll, scroll - frame.moved);
  }
}

TEST_F(FsMsgBkControlTest, TheNameButtonPutsNamesOnTheirOwnLinesAndBack) {
  for (int mode : {1, 0}) {
    Click(kNameMode);
    EXPECT_EQ(FsMsgBkView.nameMode, mode);
    // Looked up again after the click, because changing the mode lays all entries out anew and the
    // middle one may be another.
    const int middle = CurrentFsMsgBkEntry();
    const std::vector<Place> places = Places(middle);
    ASSERT_GT(places.size(), 3u);
    // The brackets and the name, then the text's first character.
    EXPECT_EQ(places[3].y, places[0].y + (mode == 1 ? kLine : 0));
    // On its own line the text starts one character in from the margin, at 52. Otherwise it
    // follows straight after the closing bracket.
    EXPECT_EQ(places[3].x, mode == 1 ? 36 + kS : places[2].x + kS);
  }
}

TEST_F(FsMsgBkControlTest, TheCloseButtonClosesAsTheCancelKeyDoes) {
  const std::function<void()> closes[] = {
      [] { Click(kClose); },
      [] {
        // The cancel key acts on its release, so a single frame is enough here while the button
        // needs a whole click.
        Frame({{kKeyCancel, test::KeyFrame::kReleased}}, kAway, kAway);
      }};
  for (const auto& close : closes) {
    leaves_ = 0;
    FsMsgBkView.shown = 1;
    // The close before this one freed the blocks. They are built again so that the zero expected
    // below shows the second way of closing frees them too.
    RenderVisibleFsMsgBk();
    ASSERT_GT(GlyphBlocks(), 0);
    close();
    EXPECT_EQ(leaves_, 1);
    EXPECT_EQ(FsMsgBkView.shown, 0);
    EXPECT_EQ(GlyphBlocks(), 0);
  }
}

// A voiced glyph under the mouse is drawn in the hit colour (by default FF40FF) and a release on
// it replays its voice with its layout byte; a release that ends a drag replays nothing.
TEST_F(FsMsgBkTest, TheVoiceUnderTheMouseIsTintedAndAReleaseOnItReplaysIt) {
  Gameexe.choices.fsMsgBk = {};
  // The replay changes the global player, so the whole state is kept and put back at the end.
  const KoePlayerState player = KoePlayer;
  Page({kA, kI});
  // Built by hand because Page puts a voice on the first character. Here it must sit on the
  // second, to show that its neighbour does not react.
  for (int code : {kA, kI, kA}) FsMsgBkAppendChar(0, kS, code, 0);
  FsMsgBkPage.chars.As<FsMsgBkChar>()[1].voice = 5;
  FsMsgBkPage.chars.As<FsMsgBkChar>()[1].voiceLayout = 2;
  CommitFsMsgBkPage(0);
  Layout();
  FsMsgBkView.shown = 1;
  MsgWinEngine.fullScreenBacklogShown = [] { return 1; };
  auto frame = [](test::KeyFrame left, int x, int y) {
    test::PlantKeys({{kKeyLeftButton, left}});
    TakeCursorPosition(x, y, x, y);
    StepFsMsgBk();
  };
  auto hitPixels = [this] {
    // Starts from a fresh backdrop so that tinted pixels of the previous drawing are not counted
    // again. The comparison ignores the alpha byte.
    canvas_.assign(kW * kH, kBackdrop);
    DrawFsMsgBk();
    return std::count_if(canvas_.begin(), canvas_.end(),
                         [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0xFF40FFu; });
  };
  const std::vector<Place> places = Places(1);
  ASSERT_EQ(places.size(), 4u);  // the narration's space and the three characters
  // The second character carries the voice, the first one does not.
  const int y = places[2].y - FsMsgBkView.scroll + kS / 2;
  const int voiced = places[2].x + kS / 2, plain = places[1].x + kS / 2;

  frame(test::KeyFrame::kUp, plain, y);
  EXPECT_EQ(FsMsgBkView.hoverVoice, -1);
  EXPECT_EQ(hitPixels(), 0);
  const int changes = FsMsgBkView.changeCount;
  frame(test::KeyFrame::kUp, voiced, y);
  EXPECT_EQ(FsMsgBkView.hoverEntry, 1);
  EXPECT_EQ(FsMsgBkView.hoverVoice, 5);
  EXPECT_EQ(FsMsgBkView.hoverLayout, 2);
  // The tint is visible only after a redraw, so a change of the hovered voice has to raise the
  // change count.
  EXPECT_GT(FsMsgBkView.changeCount, changes);
  EXPECT_GT(hitPixels(), 0);

  frame(test::KeyFrame::kPressed, voiced, y);
  // Three pixels are already enough to make this a drag, although the mouse stays on the voiced
  // glyph throughout.
  frame(test::KeyFrame::kHeld, voiced, y + 3);
  frame(test::KeyFrame::kReleased, voiced, y + 3);
  EXPECT_EQ(KoePlayer.current.number, player.current.number) << "a drag replayed the voice";

  // The text followed the mouse by three pixels, and y lay about eight into the glyph, so the same
  // point still meets it.
  frame(test::KeyFrame::kPressed, voiced, y);
  frame(test::KeyFrame::kReleased, voiced, y);
  EXPECT_EQ(KoePlayer.current.number, 5);
  EXPECT_EQ(KoePlayer.current.layout, 2);
  test::PlantKeys({});
  KoePlayer = player;
}

}  // namespace
}  // namespace sf
