// The message windows drawn onto a small screen: backgrounds, frames, faces, texts and the
// choice highlight, compared pixel for pixel.
#include "text/msg_win_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/g00_fs.h"
#include "msg_win_fixture.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/koe_replay_icons.h"
#include "text/msg_backlog.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr int kW = 320, kH = 240;
constexpr int kA = 0x82A0;  // あ
constexpr std::uint32_t kBackdrop = 0xFF406080u;

// A 112 x 64 frame image whose pixels tell where they came from: red x, green y, blue 0x80.
test::Bytes MarkedFrame(int width, int height) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(0xFF000080u | static_cast<std::uint32_t>(x * 2) << 16 |
                       static_cast<std::uint32_t>(y * 3) << 8);
    }
  }
  return test::G00Type0File(width, height, pixels);
}

test::Bytes Solid(int width, int height, std::uint32_t pixel) {
  return test::G00Type0File(width, height,
                            std::vector<std::uint32_t>(static_cast<size_t>(width) * height, pixel));
}

// A nine-part image, each part w x h in its own colour.
test::Bytes NineParts(int w, int h) {
  std::vector<test::Bytes> parts;
  std::vector<G00Region> regions;
  for (int i = 0; i < 9; ++i) {
    const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(i * 28) << 16 |
                                 static_cast<std::uint32_t>(255 - i * 28) << 8 | 0x40u;
    test::Bytes part = test::ChipPartBytes(
        {{0, 0, 1, w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, colour)}});
    ChipPartHeader header;
    std::memcpy(&header, part.data(), sizeof header);
    header.boxWidth = header.cellWidth = w;
    header.boxHeight = header.cellHeight = h;
    std::memcpy(part.data(), &header, sizeof header);
    parts.push_back(part);
    regions.push_back({0, 0, w - 1, h - 1, 0, 0});
  }
  return test::G00Type2File(w, h, regions, test::OffsetTableBytes(parts));
}

class MsgWinDrawTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    G00FsInit();
    InitWakuImages();
    Gameexe.early.screenWidth = kW;
    Gameexe.early.screenHeight = kH;
    GameexeResetWindows(kW, kH);
    Gameexe.derived.objectLevel8 = 0;
    // Every character is a solid 8 x 8 block.
    platform::headless::ScriptedGlyph block;
    block.width = block.height = 8;
    block.pixels.assign(64, 1);
    platform::headless::GlyphScript script;
    script.glyphs[kA] = block;
    platform::headless::SetGlyphScript(script);
    canvas_.assign(kW * kH, kBackdrop);
    DrawSurface = {canvas_.data(), kW, kH};
    DrawClip = {0, 0, kW - 1, kH - 1};
  }
  void TearDown() override {
    FreeAllMsgWins();
    FreeAllWakuImages();
    G00FsFreeAll();
    platform::headless::ClearGlyphScript();
    Gameexe.derived.objectLevel8 = 0;
    SystemSave.windowAttr[0] = SystemSave.windowAttr[1] = SystemSave.windowAttr[2] = 0;
    SystemSave.windowAttr[3] = SystemSave.windowAttr[4] = 0;
    MsgWinMapRects = {};
    MsgWinFixture::TearDown();
  }

  // A window without a frame: its text origin at x, y, its background the rectangle.
  static void Plain(int window, int x, int y, int x1, int y1, int x2, int y2) {
    MsgWinSettings& s = Settings(window);
    s.configured = 1;
    s.wakuSetNo = -1;
    s.pos[0] = x;
    s.pos[1] = y;
    s.anchor[0] = s.anchor[1] = 0;
    s.mojiSize = 8;
    s.mojiCnt[0] = 4;
    s.mojiCnt[1] = 1;
    s.openAnmMod = s.closeAnmMod = 0;
    s.novelBack[0] = x1;
    s.novelBack[1] = y1;
    s.novelBack[2] = x2;
    s.novelBack[3] = y2;
  }
  // Every window is set up, as the game does, so that the priorities order all 64.
  static void Open(std::initializer_list<int> windows) {
    InitAll();
    for (int window : windows) ShowMsgWin(window);
    StepMsgWinOpenClose();
    StepMsgWinAnimState();
  }
  static void Print(int window, int count) {
    for (int i = 0; i < count; ++i) PutMsgWinChar(window, kA, 0, 0, -1, 0, 1, 1);
  }
  // One composed frame: the windows brought up to date and drawn over the backdrop.
  void Frame() {
    UpdateAllMsgWinGeometry();
    UpdateAllMsgWins();
    BuildMsgWinOrder();
    canvas_.assign(kW * kH, kBackdrop);
    DrawAllMsgWins();
    if (Gameexe.derived.objectLevel8 != 0) DrawAllMsgWinTexts();
    CommitAllMsgWins();
  }
  std::uint32_t Px(int x, int y) const { return canvas_[static_cast<size_t>(y) * kW + x]; }
  ::testing::AssertionResult Golden(const std::string& name) const {
    return test::MatchesGoldenPicture(name, canvas_.data(), kW, kH);
  }
  static void Name(char (&field)[kImageNameSize], const char* name) {
    StrCopy(field, name, kImageNameSize);
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  std::vector<std::uint32_t> canvas_;
};

// Fill mode: brighter by 64 or darker by 50, clamped; tone mode: the colour less 255, 191 or
// 305; the alpha always scaled by the window's.
TEST(MsgWinAttrColour, FillAndToneFollowTheHighlight) {
  const struct {
    int mode, highlight, r, g, b, a, windowAlpha;
    int out[4];
  } cases[] = {
      {1, 0, 10, 200, 255, 255, 255, {10, 200, 255, 255}},
      {1, 1, 10, 200, 255, 255, 255, {74, 255, 255, 255}},
      {1, 2, 10, 200, 255, 200, 255, {0, 150, 205, 200}},
      {1, 0, 10, 20, 30, 200, 128, {10, 20, 30, 100}},
      {0, 0, 100, 100, 160, 200, 255, {-155, -155, -95, 200}},
      {0, 1, 100, 100, 160, 200, 255, {-91, -91, -31, 200}},
      {2, 2, 100, 100, 160, 200, 255, {-205, -205, -145, 200}},
  };
  for (const auto& c : cases) {
    int out[4];
    ComputeAttrColor(c.r, c.g, c.b, c.a, c.windowAlpha, c.mode, c.highlight, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(c.out, c.out + 4))
        << "mode " << c.mode << " highlight " << c.highlight;
  }
}

// ATTR_MOD 0 takes the player's colour, 1 the window's own (a fill in mode 1, a tone
// otherwise), any other value no background at all.
TEST_F(MsgWinDrawTest, BackgroundsFollowTheirAttrMod) {
  SystemSave.windowAttr[0] = 200;
  SystemSave.windowAttr[1] = 40;
  SystemSave.windowAttr[2] = 40;
  SystemSave.windowAttr[3] = 255;
  SystemSave.windowAttr[4] = 1;
  Plain(0, 10, 10, 4, 4, 73, 43);
  Plain(1, 90, 10, 84, 4, 153, 43);
  Plain(2, 170, 10, 164, 4, 233, 43);
  Plain(3, 250, 10, 244, 4, 313, 43);
  Open({0, 1, 2, 3});
  MsgWinStates[0].attrMod = 0;
  MsgWinStates[1].attrMod = 1;
  SetMsgWinAttr(1, 20, 220, 60, 255, 1);
  MsgWinStates[2].attrMod = 1;
  SetMsgWinAttr(2, 255, 128, 0, 255, 0);
  MsgWinStates[3].attrMod = 2;
  Frame();
  EXPECT_EQ(Px(40, 40), 0xFFC82828u);
  EXPECT_EQ(Px(120, 40), 0xFF14DC3Cu);
  // Toned toward the colour: red kept, blue gone.
  EXPECT_EQ(Px(200, 40) & 0xFFFF00FFu, 0xFF400000u);
  EXPECT_EQ(Px(280, 40), kBackdrop);
  EXPECT_EQ(Px(2, 2), kBackdrop);
  EXPECT_TRUE(Golden("msgwin_attr_modes"));
}

// A hovered frame button (BOX_HIT_MODE 2) brightens a fill by 64 and tones by 191 in place of
// 255; the backlog darkens a fill by 50 and tones by 305. The top row is drawn hovered, the
// bottom row in the backlog; the left window of each row fills, the right one tones.
TEST_F(MsgWinDrawTest, HighlightsBrightenOrDarkenFillsAndTones) {
  Plain(0, 20, 20, 10, 10, 150, 100);
  Plain(1, 180, 20, 170, 10, 310, 100);
  Plain(2, 20, 140, 10, 130, 150, 220);
  Plain(3, 180, 140, 170, 130, 310, 220);
  Open({0, 1, 2, 3});
  for (int window : {0, 2}) {
    MsgWinStates[window].attrMod = 1;
    SetMsgWinAttr(window, 200, 100, 30, 255, 1);
  }
  for (int window : {1, 3}) {
    MsgWinStates[window].attrMod = 1;
    SetMsgWinAttr(window, 250, 180, 120, 255, 0);
  }
  Gameexe.choices.boxHitMode = 2;
  MsgWinEngine.mouseOnFrameButton = [] { return 1; };
  Frame();
  const std::vector<std::uint32_t> hovered = canvas_;
  MsgWinEngine.mouseOnFrameButton = [] { return 0; };
  MsgWinEngine.inBacklog = [] { return 1; };
  Frame();
  std::copy(hovered.begin(), hovered.begin() + kW * kH / 2, canvas_.begin());
  MsgWinEngine.inBacklog = [] { return 0; };
  Gameexe.choices.boxHitMode = 0;
  EXPECT_EQ(Px(80, 60), 0xFFFFA45Eu);   // 200 + 64 clamped, 100 + 64, 30 + 64
  EXPECT_EQ(Px(80, 180), 0xFF963200u);  // less 50, 0 at the least
  // The backdrop 0x40, 0x60, 0x80 toned by (250 - 191, 180 - 191, 120 - 191): red up, blue down;
  // by (250 - 305, 180 - 305, 120 - 305): all three down.
  EXPECT_GT(Px(240, 60) >> 16 & 0xFFu, 0x40u);
  EXPECT_LT(Px(240, 60) & 0xFFu, 0x80u);
  EXPECT_LT(Px(240, 180) >> 16 & 0xFFu, 0x40u);
  EXPECT_LT(Px(240, 180) >> 8 & 0xFFu, 0x60u);
  EXPECT_TRUE(Golden("msgwin_highlights"));
}

// A 12-part frame around the window with its repeated edges, and a 9-part one around another.
TEST_F(MsgWinDrawTest, TwelveAndNinePartFramesAreLaidOutFromTheirParts) {
  folder_.AddFile("G00/frame0.g00", MarkedFrame(112, 64));
  folder_.AddFile("G00/nine.g00", NineParts(8, 6));
  Gameexe.windows.wakuType[1] = 0;
  Gameexe.windows.wakuType[2] = 0;
  Name(Gameexe.windows.waku[1][0].name, "frame0");
  Name(Gameexe.windows.waku[2][0].name, "nine");
  LoadWakuImage(1, 0);
  LoadWakuImage(2, 0);
  Plain(0, 20, 20, 0, 0, 0, 0);
  Settings(0).wakuSetNo = 1;
  Settings(0).mojiCnt[0] = 12;
  Settings(0).mojiCnt[1] = 3;
  Plain(1, 40, 150, 0, 0, 0, 0);
  Settings(1).wakuSetNo = 2;
  Open({0, 1});
  for (int window : {0, 1}) MsgWinStates[window].attrMod = 2;
  Frame();
  EXPECT_TRUE(Golden("msgwin_frames_12_and_9"));
  // The edges came from the cache: a second frame draws the same.
  const std::vector<std::uint32_t> first = canvas_;
  MsgWinCountChange(0);
  Frame();
  EXPECT_EQ(canvas_, first);
}

// The frame's buttons are drawn in their fixed order, later ones over earlier ones: each is placed
// one step further down the stair by its rank, so that the picture shows every button whole on top
// of the one drawn before it.
TEST_F(MsgWinDrawTest, FrameButtonsAreDrawnInTheirFixedOrder) {
  constexpr int kDrawOrder[] = {
      kWindowButtonMove,         kWindowButtonExtra0 + 7,  kWindowButtonExtra0 + 6,
      kWindowButtonExtra0 + 5,   kWindowButtonExtra0 + 4,  kWindowButtonExtra0 + 3,
      kWindowButtonExtra0 + 2,   kWindowButtonExtra0 + 1,  kWindowButtonExtra0,
      kWindowButtonBacklogRight, kWindowButtonBacklogLeft, kWindowButtonBacklog,
      kWindowButtonAutoMode,     kWindowButtonReadJump,    kWindowButtonClear,
      kWindowButtonVoiceReplay};
  // The shared button image: the eight patterns of button b are cells 8b to 8b + 7, all in the
  // button's own colour.
  auto colour = [](int b) {
    constexpr std::uint32_t kColours[16] = {0xFFE6194Bu, 0xFF3CB44Bu, 0xFFFFE119u, 0xFF4363D8u,
                                            0xFFF58231u, 0xFF911EB4u, 0xFF46F0F0u, 0xFFF032E6u,
                                            0xFFBCF60Cu, 0xFFFABEBEu, 0xFF008080u, 0xFFE6BEFFu,
                                            0xFF9A6324u, 0xFFFFFAC8u, 0xFF800000u, 0xFF000075u};
    return kColours[b];
  };
  std::vector<test::ChipChunkSpec> cells;
  for (int b = 0; b < 16; ++b) {
    for (int pattern = 0; pattern < 8; ++pattern) {
      cells.push_back({0, 0, 1, 16, 16, std::vector<std::uint32_t>(256, colour(b))});
    }
  }
  folder_.AddFile("G00/frame0.g00", MarkedFrame(112, 64));
  folder_.AddFile("G00/btns.g00", test::G00CellsFile(cells));
  Gameexe.windows.wakuType[1] = 0;
  WakuConfig& config = Gameexe.windows.waku[1][0];
  Name(config.name, "frame0");
  Name(config.btn, "btns");
  Plain(0, 20, 20, 0, 0, 0, 0);
  Settings(0).wakuSetNo = 1;
  Settings(0).mojiCnt[0] = 24;
  Settings(0).mojiCnt[1] = 6;
  for (int rank = 0; rank < 16; ++rank) {
    const int b = kDrawOrder[rank];
    Settings(0).buttonUse[b] = 1;
    config.buttons.boxes[b] = {0, {6 + rank * 9, 6 + rank * 3, 16, 16}};
  }
  LoadWakuImage(1, 0);
  Open({0});
  MsgWinStates[0].attrMod = 2;
  Frame();
  const MsgWinRectXYWH& outer = MsgWinWorks[0].layout.frame.outer;
  for (int rank = 0; rank < 16; ++rank) {
    // The bottom left corner, which the next button up the stair does not reach but which
    // covers the one before.
    const int x = outer.x + 6 + rank * 9, y = outer.y + 6 + rank * 3;
    EXPECT_EQ(Px(x + 4, y + 15), colour(kDrawOrder[rank])) << "rank " << rank;
  }
  EXPECT_TRUE(Golden("msgwin_button_order"));
}

// A fixed-size frame is one image: window 0 draws its BACK image tinted under the frame image,
// window 1 without a BACK image draws the frame image alone.
TEST_F(MsgWinDrawTest, AFixedSizeFrameIsOneImage) {
  // A 4-pixel ring of the marked frame around a transparent middle.
  std::vector<std::uint32_t> ring;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 96; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 92 || y >= 44;
      ring.push_back(edge ? 0xFF000080u | static_cast<std::uint32_t>(x * 2) << 16 |
                                static_cast<std::uint32_t>(y * 3) << 8
                          : 0u);
    }
  }
  test::Bytes part = test::ChipPartBytes({{0, 0, 1, 96, 48, ring}});
  ChipPartHeader header;
  std::memcpy(&header, part.data(), sizeof header);
  header.boxWidth = header.cellWidth = 96;
  header.boxHeight = header.cellHeight = 48;
  std::memcpy(part.data(), &header, sizeof header);
  const std::vector<G00Region> regions = {{0, 0, 95, 47, 0, 0}};
  folder_.AddFile("G00/fixed.g00",
                  test::G00Type2File(96, 48, regions, test::OffsetTableBytes({part})));
  folder_.AddFile("G00/fixback.g00", Solid(96, 48, 0x80E0E020u));
  for (int set : {1, 2}) {
    Gameexe.windows.wakuType[set] = 5;
    Name(Gameexe.windows.waku[set][0].name, "fixed");
  }
  Name(Gameexe.windows.waku[1][0].back, "fixback");
  CheckFixedWakuSizes();
  LoadWakuImage(1, 0);
  LoadWakuImage(2, 0);
  Plain(0, 20, 20, 0, 0, 0, 0);
  Settings(0).wakuSetNo = 1;
  Plain(1, 150, 120, 0, 0, 0, 0);
  Settings(1).wakuSetNo = 2;
  Open({0, 1});
  // The BACK image is toned by the window's colour less 255: white leaves it as it is.
  MsgWinStates[0].attrMod = 1;
  SetMsgWinAttr(0, 255, 255, 255, 255, 1);
  MsgWinStates[1].attrMod = 2;
  Frame();
  const MsgWinRectXYWH& back = MsgWinWorks[0].layout.frame.outer;
  const MsgWinRectXYWH& bare = MsgWinWorks[1].layout.frame.outer;
  EXPECT_EQ(back.w, 96);
  EXPECT_EQ(back.h, 48);
  EXPECT_EQ(Px(bare.x + 2, bare.y + 2), 0xFF040680u);
  EXPECT_EQ(Px(bare.x + 10, bare.y + 10), kBackdrop);
  EXPECT_EQ(Px(back.x + 10, back.y + 10), 0xFFE0E020u);
  EXPECT_TRUE(Golden("msgwin_fixed_frame"));
}

// Faces of layer 1 lie under the frame, those of layer 0 and -1 over it.
TEST_F(MsgWinDrawTest, FaceLayersAroundTheFrame) {
  folder_.AddFile("G00/frame0.g00", MarkedFrame(112, 64));
  folder_.AddFile("G00/red.g00", Solid(24, 24, 0xFFE02020u));
  folder_.AddFile("G00/green.g00", Solid(24, 24, 0xFF20E020u));
  Gameexe.windows.wakuType[1] = 0;
  Name(Gameexe.windows.waku[1][0].name, "frame0");
  LoadWakuImage(1, 0);
  Plain(0, 40, 40, 0, 0, 0, 0);
  Settings(0).wakuSetNo = 1;
  Settings(0).face[0].values[0] = -8;  // over the top-left corner, under the frame
  Settings(0).face[0].values[1] = -8;
  Settings(0).face[0].values[2] = 1;
  Settings(0).face[1].values[0] = 60;  // over the top edge, above the frame
  Settings(0).face[1].values[1] = -8;
  Settings(0).face[1].values[2] = 0;
  Open({0});
  MsgWinStates[0].attrMod = 2;
  SetMsgWinFace(0, 0, "RED", 0, 1, 0);
  SetMsgWinFace(1, 0, "GREEN", 0, 1, 0);
  Frame();
  const MsgWinRectXYWH& outer = MsgWinWorks[0].layout.frame.outer;
  EXPECT_NE(Px(outer.x + 2, outer.y + 2), 0xFFE02020u) << "the frame covers the layer-1 face";
  EXPECT_EQ(Px(outer.x + 62, outer.y + 2), 0xFF20E020u) << "the layer-0 face covers the frame";
  EXPECT_TRUE(Golden("msgwin_face_layers"));
}

// Drawn window by window, a front box covers the text of a window behind it; with the texts in
// their own pass after all boxes, no window's box hides another window's text.
TEST_F(MsgWinDrawTest, AFrontBoxHidesABackTextUnlessTheTextsHaveTheirOwnPass) {
  Plain(0, 20, 20, 10, 10, 120, 60);
  Plain(1, 40, 20, 30, 15, 150, 70);
  Open({0, 1});
  SetMsgWinPriority(0, 10);
  SetMsgWinPriority(1, 20);
  MsgWinStates[0].attrMod = MsgWinStates[1].attrMod = 1;
  SetMsgWinAttr(0, 0, 0, 255, 255, 1);
  SetMsgWinAttr(1, 0, 160, 0, 255, 1);
  Print(0, 4);
  // The back window's text that lies under the front window's green box.
  auto inkUnderFront = [this] {
    int ink = 0;
    for (int y = 15; y <= 70; ++y) {
      for (int x = 30; x <= 150; ++x) ink += Px(x, y) == 0xFFFFFF00u ? 1 : 0;
    }
    return ink;
  };
  // Each glyph record inked whole in yellow, so that the pixels are ours alone.
  ASSERT_EQ(MsgWinWorks[0].glyphs.count, 4);
  for (int offset = 0; MojiGlyph* glyph = MojiGlyphAt(MsgWinWorks[0].glyphs, offset);
       offset += glyph->size) {
    std::fill(MojiGlyphPlane(glyph), MojiGlyphPlane(glyph) + glyph->w * glyph->h, 0xFFFFFF00u);
  }
  MsgWinCountChange(0);
  Frame();
  EXPECT_EQ(inkUnderFront(), 0);
  EXPECT_EQ(Px(35, 17), 0xFF00A000u);
  EXPECT_EQ(Px(15, 17), 0xFFFFFF00u) << "the back text outside the front box";
  Gameexe.derived.objectLevel8 = 1;
  MsgWinCountChange(0);
  Frame();
  EXPECT_GT(inkUnderFront(), 0);
  EXPECT_TRUE(Golden("msgwin_text_pass"));
}

// The item under the cursor is inverted where the window shows it.
TEST_F(MsgWinDrawTest, TheChoiceHighlightInvertsTheItemBox) {
  Plain(0, 20, 20, 10, 10, 120, 60);
  Open({0});
  MsgWinStates[0].attrMod = 1;
  SetMsgWinAttr(0, 30, 60, 90, 255, 1);
  MsgWinEngine.selHoveredItem = [](int window, MsgWinSelItem* item) {
    if (window != 0) return 0;
    *item = {{0, 0, 15, 7}, -2, -2};
    return 1;
  };
  // With the player's font shadow and the window's MOJI_SHADOW both on, the box is inverted one
  // pixel lower.
  const struct {
    int fontShadow, mojiShadow, drop;
  } cases[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {2, 1, 1}};
  const int savedShadow = FontSettings.shadow;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fontShadow * 10 + c.mojiShadow);
    FontSettings.shadow = c.fontShadow;
    Gameexe.windows.msgWin[0].mojiShadow = c.mojiShadow;
    Frame();
    const int x = MsgWinWorks[0].layout.textOriginX;
    const int y = MsgWinWorks[0].layout.textOriginY + c.drop;
    EXPECT_EQ(Px(x, y), 0xFFE1C3A5u);
    EXPECT_EQ(Px(x + 15, y + 7), 0xFFE1C3A5u);
    EXPECT_EQ(Px(x + 16, y + 7), 0xFF1E3C5Au);
    EXPECT_EQ(Px(x, y + 8), 0xFF1E3C5Au);
    if (c.drop != 0) {
      EXPECT_EQ(Px(x, y - 1), 0xFF1E3C5Au);
    }
  }
  FontSettings.shadow = savedShadow;
  Gameexe.windows.msgWin[0].mojiShadow = 1;
}

// The zoom mapping widens the box about its centre by zoom / 2 x (4 x screen / 128) a side; a
// box shrunk to nothing is not drawn.
TEST_F(MsgWinDrawTest, TheZoomMappingStretchesAboutTheBox) {
  MsgWinWork work;
  work.layout.frame.outer = {100, 50, 60, 40};
  work.anmValues[kMsgWinAnmZoomX].current = 10;
  work.anmValues[kMsgWinAnmZoomY].current = -2;
  ASSERT_EQ(SetMsgWinZoomMapping(work), 1);
  // 320 x 240: 10 steps a side across, 7 down.
  EXPECT_EQ(MsgWinMapRects.active, 1);
  EXPECT_EQ(MsgWinMapRects.dstX1, 100 - 50);
  EXPECT_EQ(MsgWinMapRects.dstX2, 159 + 50);
  EXPECT_EQ(MsgWinMapRects.dstY1, 50 + 7);
  EXPECT_EQ(MsgWinMapRects.dstY2, 89 - 7);
  EXPECT_EQ(MsgWinMapRects.srcX2, 159);
  work.anmValues[kMsgWinAnmZoomY].current = -128;
  EXPECT_EQ(SetMsgWinZoomMapping(work), 0);
  work.anmValues[kMsgWinAnmZoomX].current = work.anmValues[kMsgWinAnmZoomY].current = 0;
  EXPECT_EQ(SetMsgWinZoomMapping(work), 1);
  EXPECT_EQ(MsgWinMapRects.active, 0);
}

// A window closing with a zoom is drawn shrunk into its box's centre.
TEST_F(MsgWinDrawTest, AZoomingWindowIsDrawnStretched) {
  Plain(0, 20, 20, 40, 40, 199, 139);
  Open({0});
  MsgWinStates[0].attrMod = 1;
  SetMsgWinAttr(0, 250, 250, 250, 255, 1);
  UpdateAllMsgWinGeometry();
  MsgWinWorks[0].layout.frame.outer = {40, 40, 160, 100};
  MsgWinWorks[0].anmValues[kMsgWinAnmZoomX].current = -4;
  MsgWinWorks[0].anmValues[kMsgWinAnmZoomY].current = -4;
  UpdateAllMsgWins();
  BuildMsgWinOrder();
  canvas_.assign(kW * kH, kBackdrop);
  DrawAllMsgWins();
  // Shrunk by 20 across and 14 down on each side.
  EXPECT_EQ(Px(59, 90), kBackdrop);
  EXPECT_EQ(Px(61, 90), 0xFFFAFAFAu);
  EXPECT_EQ(Px(120, 53), kBackdrop);
  EXPECT_EQ(Px(120, 55), 0xFFFAFAFAu);
  MsgWinWorks[0].anmValues[kMsgWinAnmZoomX] = MsgWinWorks[0].anmValues[kMsgWinAnmZoomY] = {};
}

// A backlog page with two voiced lines: each gets the replay icon left of its first glyph,
// drawn over the box and under the text.
TEST_F(MsgWinDrawTest, ABacklogPageShowsAReplayIconAtEachVoicedLine) {
  folder_.AddFile("G00/koeicon.g00", Solid(6, 6, 0xFFF0D000u));
  KoeReplayIconConfig& icon = Gameexe.choices.koeReplayIcon;
  StrCopy(icon.name, "koeicon", kImageNameSize);
  icon.repPos[0] = -8;
  icon.repPos[1] = 1;
  LoadKoeReplayIcon();
  InitMsgBk();
  Plain(0, 20, 20, 14, 10, 100, 40);
  Settings(0).mojiCnt[1] = 2;
  Open({0});
  MsgWinStates[0].attrMod = 1;
  SetMsgWinAttr(0, 40, 40, 120, 255, 1);
  UpdateAllMsgWinGeometry();
  Print(0, 2);
  BreakMsgWinLine(0, 0, 0);
  Print(0, 3);
  MsgStoreRecord* records = MsgWinWorks[0].msgStore.records.As<MsgStoreRecord>();
  records[0].voice = 100;
  records[2].voice = 101;
  MsgBkStoreAll(0);
  ClearKoeReplayIcons();
  RedrawAllMsgWinText(0, 1, 1, 1);
  ASSERT_EQ(KoeReplayIcons.count, 2);
  // The glyphs inked white, so that the picture shows where the text lies.
  for (int offset = 0; MojiGlyph* glyph = MojiGlyphAt(MsgWinWorks[0].glyphs, offset);
       offset += glyph->size) {
    std::fill(MojiGlyphPlane(glyph), MojiGlyphPlane(glyph) + glyph->w * glyph->h, 0xFFFFFFFFu);
  }
  ResetVoiceReplayParts();
  Frame();
  EXPECT_EQ(KoeReplayIcons.parts.count, 2);
  // Text origin (14, 10), the lines 8 pixels apart, REPPOS (-8, 1).
  EXPECT_EQ(Px(6, 11), 0xFFF0D000u);
  EXPECT_EQ(Px(11, 24), 0xFFF0D000u);
  EXPECT_EQ(Px(5, 11), 0xFF406080u);
  EXPECT_TRUE(Golden("msgwin_backlog_replay_icons"));
  FreeMsgBk();
  FreeKoeReplayIcon();
  icon = {};
}

}  // namespace
}  // namespace sf
