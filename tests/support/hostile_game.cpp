/*
 * Builds a complete small game in a GameFolder: configuration, pictures, hik, movie and a compiled
 * scene pack. Scenes 1 and 3 share one script body and differ in their endings, so the pack's
 * source is joined from string pieces. In that body G[0] is set between the save and the load, so
 * that a run resumed from the save jumps to "loaded" instead of loading again. WriteHostileGameexe
 * can be called again later to swap the keys and start scene while the other files stay.
 */
#include "support/hostile_game.h"

#include "support/image_writers.h"
#include "support/media_writers.h"
#include "support/scene_source.h"

namespace sf::test {
namespace {

constexpr int kW = 640, kH = 480;

// Scenes 1 and 3 play the same game through; 1 ends at a button choice, 3 at a choice in a
// window of its own. The face shows from the first line, whose page waits with the key-wait
// cursor until the configured time-out.
constexpr char kPlayedThrough[] = R"(
  cmd 1:40:10:1 "haikei" 0
  cmd 0:3:400:1
  cmd 1:26:2 "clip" 0 0 319 239
  cmd 1:71:1200:1 5 "もじのオブジェクト" 1
  cmd 0:3:1000:0 "face"
  text "【なまえ】あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
  pause
  cmd 1:4:3104 1
  if G[0] == 1 goto loaded
  set G[0] = 1
  cmd 1:4:3108 1
label loaded
  set A[4] = 7
  text "まだまだつづくながいぎょうがここにあります、あいうえおかきくけこ"
  set A[3] = -99
)";

// Closes scene 1, holds the whole of scene 2 and ends with the heading of scene 3, so the shared
// body must follow it directly.
constexpr char kEnds[] = R"(
  choice A[3] button 0
    "やまへ"
    "うみへ"
  end
  keywait
scene 2
  cmd 1:4:3108 1
  keywait
scene 3
)";

constexpr char kWindowChoice[] = R"(
  choice A[3]
    "やまへ"
    "うみへ"
  end
  keywait
)";

// The picture names and cell sizes here have to agree with the files WriteHostileGame makes:
// "btn", "panel", "sysbtn" and "keycur", the last with 4 cells of 16 by 16.
constexpr char kGameexe[] =
    "#SCREENSIZE_MOD=0\r\n"
    "#INIT_SCREENMODE=1\r\n"
    "#INIT_FONT_TYPE=0\r\n"
    "#WINDOW.000.MOJI_SIZE=24\r\n"
    "#WINDOW.000.MOJI_CNT=20,6\r\n"
    "#WINDOW.000.POS=0:40,240\r\n"
    "#WINDOW.000.WAKU_SETNO=-1\r\n"
    "#DEFAULT_SEL_WINDOW=0\r\n"
    "#SEL.000=0,0,639,479,0,0,0,50,0,0,0,0,0,0,255,0\r\n"
    "#SELBTN.000.NAME=\"btn\"\r\n"
    "#SELBTN.000.BASEPOS=0,150\r\n"
    "#SELBTN.000.REPPOS=0,60\r\n"
    "#SELBTN.000.CENTERING=1,0\r\n"
    "#SELBTN.000.MOJIPOSREP=0,12\r\n"
    "#SELBTN.000.MOJIPOSMOD=1\r\n"
    "#SYSBTN.000.NAME=\"panel\"\r\n"
    "#SYSBTN.000.BTN=\"sysbtn\"\r\n"
    "#SYSBTN.000.POS=3:0,8\r\n"
    "#SYSBTN.000.READJUMP_BOX=U:36,4,16,16\r\n"
    "#CURSOR.000.NAME=\"keycur\"\r\n"
    "#CURSOR.000.CONT=4\r\n"
    "#CURSOR.000.SPEED=400\r\n"
    "#CURSOR.000.SIZE=16,16\r\n"
    "#KEYWAIT_P_CURSOR=0\r\n"
    "#KEYWAIT_R_CURSOR=0\r\n"
    "#MESSAGE_KEY_WAIT_USE=1\r\n"
    "#MESSAGE_KEY_WAIT_TIME=200\r\n";

std::vector<std::uint32_t> Plain(int width, int height, std::uint32_t colour) {
  return std::vector<std::uint32_t>(static_cast<size_t>(width) * height, colour);
}

Bytes Cells(int count, int width, int height) {
  std::vector<ChipChunkSpec> cells;
  for (int i = 0; i < count; ++i) {
    // Adding i gives each cell a colour of its own. With the largest count used, 128, the low byte
    // goes from 0x60 to 0xDF and doesn't carry into the next one.
    cells.push_back({0, 0, 1, width, height, Plain(width, height, 0xFF203060u + i)});
  }
  return G00CellsFile(cells);
}

}  // namespace

std::vector<std::uint8_t> HostileGameHik(const std::vector<HikTag>& header) {
  HikCellSpec cell;
  cell.name = "bg";
  HikLayerSpec layer;
  // One pattern with a single tag and one cell, which keeps the default time and pattern of
  // HikCellSpec.
  layer.patterns.push_back({{{30100, 0}}, {cell}});
  return HikFile(header, {layer});
}

void WriteHostileGameexe(GameFolder& game, const std::string& extraKeys, int startScene) {
  game.AddFile("Gameexe.ini", std::string("#CAPTION=\"") + kHostileGameCaption + "\"\r\n" +
                                  "#SEEN_START=" + std::to_string(startScene) + "\r\n" + kGameexe +
                                  extraKeys);
}

bool WriteHostileGame(GameFolder& game, const std::string& extraKeys,
                      const std::vector<std::uint8_t>& hik, int startScene) {
  WriteHostileGameexe(game, extraKeys, startScene);
  game.AddFile("g00/bg.g00", G00Type0File(kW, kH, Plain(kW, kH, 0xFF304050u)));
  game.AddFile("g00/btn.g00", Cells(4, 200, 48));
  game.AddFile("g00/panel.g00", G00Type0File(64, 24, Plain(64, 24, 0xFFE0E0E0u)));
  game.AddFile("g00/sysbtn.g00", Cells(128, 16, 16));
  game.AddFile("g00/keycur.g00", Cells(4, 16, 16));
  game.AddFile("g00/face.g00", G00Type0File(96, 96, Plain(96, 96, 0xFFC08060u)));
  game.AddFile("hik/haikei.hik", hik);
  // The movie is written straight to a disk path rather than through AddFile, so its folder has to
  // be made first.
  game.AddFolder("MOV");
  if (!WriteMediaFile(game.PathOf("MOV/clip.mpg"), {.kind = MediaKind::kMpeg, .seconds = 0.4})) {
    return false;
  }
  // The order of the pieces matters: "scene 1", body, endings up to "scene 3", the body again,
  // then the window choice.
  const SceneSourceResult scene = CompileSceneSource(std::string("scene 1") + kPlayedThrough +
                                                     kEnds + kPlayedThrough + kWindowChoice);
  // By now the other files are on disk; a failure leaves them there, without Seen.txt.
  if (!scene.error.empty()) return false;
  game.AddFile("Seen.txt", scene.pack);
  return true;
}

}  // namespace sf::test
