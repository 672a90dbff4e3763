/*
 * Checks how the keys of Gameexe.program are read: which values are clamped, replaced or cut, and
 * which ones stop the walk. A parse returns 1 when it gets through the text and 0 when it stops.
 * Several tables put a known good key behind the line under test, so that its field tells whether
 * the walk got that far. The results live in the global configuration, and a table row that needs
 * a fresh start calls Reset before it parses. The last test also needs a headless session, whose
 * recorded message boxes it inspects.
 */
#include "config/gameexe_program.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "shell/startup_init.h"
#include "support/gameexe_text.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Gives read-only access to the live global, so checks see the result of the latest parse or
// reset.
const GameexeProgramConfig& P() { return Gameexe.program; }

class GameexeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // Static and separate from SetUp so that table rows can start over within one test. The initial
  // strings are released before the rebuild, while the configuration still refers to them.
  // DebugModeFlag is a global of its own and is cleared here because a test below raises it.
  static void Reset() {
    GameexeFreeInitStrings();
    GameexeRebuild(Gameexe);
    DebugModeFlag = 0;
  }
};

TEST_F(GameexeProgramTest, ValuesAreClampedOrRuledWithoutStopping) {
  struct Case {
    const char* file;
    // A lambda without captures converts to this pointer. It lets one table read array elements
    // and nested fields as int, which a plain member pointer could not reach.
    int (*field)();
    int expected;
  };
  // Rows with the same key twice tell a reset from a refusal: after 7, cursor 32 leaves
  // KEYWAIT_R_CURSOR at 0, but after 5, window 64 leaves DEFAULT_SEL_WINDOW at 5. They also show
  // that a key may follow another without a line break. SAVE_CNT turns -5 into 1 yet accepts 0,
  // and the quick save slot follows the clamped count. KOEFILE_MOD keeps the low byte: 259 - 256 =
  // 3, and -1 gives 255. SAVE_CNT_X is not SAVE_CNT, so the count stays at 16.
  const Case cases[] = {
      {"#SAVE_CNT=-5", [] { return P().saveCnt; }, 1},
      {"#SAVE_CNT=-5", [] { return P().quickSaveSlot; }, 1},
      {"#SAVE_CNT=999", [] { return P().saveCnt; }, 256},
      {"#SAVE_CNT=999", [] { return P().quickSaveSlot; }, 256},
      {"#SAVE_CNT=0", [] { return P().saveCnt; }, 0},
      {"#SAVE_CNT=40", [] { return P().quickSaveSlot; }, 40},
      {"#SAVE_FORMAT=9", [] { return P().saveFormat; }, 3},
      {"#SAVE_FORMAT=-1", [] { return P().saveFormat; }, 0},
      {"#SAVE_USE=0", [] { return P().saveUse; }, 0},
      {"#BGM_KOEFADE_VOL=300", [] { return P().bgmKoeFadeVol; }, 255},
      {"#BGM_KOEFADE_VOL=-4", [] { return P().bgmKoeFadeVol; }, 0},
      {"#MESSAGE_KEY_WAIT_TIME=-7", [] { return P().messageKeyWaitTime; }, 0},
      {"#KEYWAIT_R_CURSOR=31", [] { return P().keyWaitRCursor; }, 31},
      {"#KEYWAIT_R_CURSOR=7#KEYWAIT_R_CURSOR=32", [] { return P().keyWaitRCursor; }, 0},
      {"#KEYWAIT_P_CURSOR=7#KEYWAIT_P_CURSOR=-1", [] { return P().keyWaitPCursor; }, 0},
      {"#DEFAULT_SEL_WINDOW=0", [] { return P().defaultSelWindow; }, 0},
      {"#DEFAULT_SEL_WINDOW=5#DEFAULT_SEL_WINDOW=64", [] { return P().defaultSelWindow; }, 5},
      {"#DEFAULT_SEL_WINDOW=5#DEFAULT_SEL_WINDOW=-1", [] { return P().defaultSelWindow; }, 5},
      {"#MOUSE_CURSOR_RESET=7", [] { return P().mouseCursorReset; }, 1},
      {"#MOUSE_CURSOR_RESET=0", [] { return P().mouseCursorReset; }, 0},
      {"#KOEFILE_MOD=259", [] { return P().koeFileMod; }, 3},
      {"#KOEFILE_MOD=-1", [] { return P().koeFileMod; }, 255},
      {"#MOUSE_CURSOR=4", [] { return P().mouseCursor; }, 4},
      {"#MOUSE_CURSOR_MESSAGEBACK_RIGHT=3", [] { return P().mouseCursorMessageBackRight; }, 3},
      {"#SEEN_TEXT_CURENT=4", [] { return P().seenTextCurent; }, 4},
      {"#WINDOWMENU.SYSTEM=0", [] { return P().windowMenuSystem; }, 0},
      {"#WINDOWMENU_USE=1", [] { return P().windowMenuUse; }, 1},
      {"#KOEONOFF_MENU_MOD=2", [] { return P().koeOnOffMenuMod; }, 2},
      {"#E_MOJI_KINSOKU=0", [] { return P().eMojiKinsoku; }, 0},
      {"#CURSOR.5.CONT=99", [] { return P().textCursors[5].frameCount; }, 32},
      {"#CURSOR.5.CONT=0", [] { return P().textCursors[5].frameCount; }, 1},
      {"#CURSOR.31.SPEED=-3", [] { return P().textCursors[31].speed; }, 0},
      {"#CURSOR.2.SIZE=0,9999", [] { return P().textCursors[2].width; }, 1},
      {"#CURSOR.2.SIZE=0,9999", [] { return P().textCursors[2].height; }, 480},
      {"#CURSOR.2.SIZE=700,5", [] { return P().textCursors[2].width; }, 640},
      {"#MOUSE_CURSOR.63.CONT=40", [] { return P().mouseCursors[63].frameCount; }, 32},
      {"#MOUSE_CURSOR.0.SPEED=-1", [] { return P().mouseCursors[0].speed; }, 0},
      {"#MOUSEACTIONCALL.7.MOD=2", [] { return P().mouseActionAreas[7].mode; }, 2},
      // Text behind "#SAVE_" or "#MOUSE_CURSOR_MESSAGEBACK_" that names no key is passed over,
      // and keys inside it are read.
      {"#SAVE_X#SEEN_MENU=4", [] { return P().seenMenu; }, 4},
      {"#MOUSE_CURSOR_MESSAGEBACK_UP=1#SEEN_MENU=4", [] { return P().seenMenu; }, 4},
      {"#SAVE_CNT_X=5", [] { return P().saveCnt; }, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Reset();
    EXPECT_EQ(test::ParseGameexeText(c.file), 1);
    EXPECT_EQ(c.field(), c.expected);
  }
}

TEST_F(GameexeProgramTest, CursorSizeIsBoundByTheEarlyReadScreen) {
  // The upper bounds come from the early screen size, not from constants: with this screen a width
  // of 900 becomes 800, where the table above gets 640 from 700. The size has to be in place
  // before the parse.
  Gameexe.early.screenWidth = 800;
  Gameexe.early.screenHeight = 600;
  EXPECT_EQ(test::ParseGameexeText("#CURSOR.0.SIZE=900,5"), 1);
  EXPECT_EQ(P().textCursors[0].width, 800);
  EXPECT_EQ(P().textCursors[0].height, 5);
}

// Each line is followed by a key the walk reaches only when the line did not stop it.
TEST_F(GameexeProgramTest, BadValuesStopTheWalk) {
  struct Case {
    const char* line;
    // True when the line ends the walk, so that the sound key behind it goes unread.
    bool stops;
  };
  // Rows come in pairs around a limit where there is one: WBCALL takes 7 but not 8,
  // QUARTERVIEW_SIZE takes 999 and 0 but not 1000 or -1, a database name may have 35 characters
  // but not 36, and a voice switch name 16 but not 17. An unknown SEEN_ or WINDOWMENU. key stops
  // the walk, while an unknown SAVE_ key is passed over. Surplus numbers, as in
  // BGM_KOEFADE_TIME=1,2,3, do no harm.
  const Case cases[] = {
      {"#SEEN_FOO=1", true},
      {"#SAVE_FOO=1", false},
      {"#MOUSE_CURSOR_MESSAGEBACK_FOO=1", false},
      {"#WINDOWMENU.EDIT=1", true},
      {"#WBCALL.8=1,2", true},
      {"#WBCALL.-1=1,2", true},
      {"#WBCALL.7=1,2", false},
      {"#WBCALL.7", true},
      {"#MOUSEACTIONCALL.8.MOD=1", true},
      {"#MOUSEACTIONCALL.1.FOO=1", true},
      {"#MOUSEACTIONCALL.1MOD=1", true},
      {"#QUARTERVIEW_SIZE=1000,40", true},
      {"#QUARTERVIEW_SIZE=10,-1", true},
      {"#QUARTERVIEW_SIZE=999,0", false},
      {"#CANCELCALL=x", true},
      {"#SCREENSIZE_MOD=x", true},
      {"#BGM_KOEFADE_TIME=x", true},
      {"#BGM_KOEFADE_TIME=1,2,3", false},
      {"#CURSOR.32.CONT=1", true},
      {"#CURSOR.1.FOO=1", true},
      {"#CURSOR.1.NAME=x", true},
      {"#MOUSE_CURSOR.64.SPEED=1", true},
      {"#MOUSE_CURSOR.1.SIZE=1,1", true},
      {"#E_MOJI.8=\"x\"", true},
      {"#E_MOJI.7=\"x\"", false},
      {"#DATABASE_FILENAME.1=\"12345678901234567890123456789012345\"", false},
      {"#DATABASE_FILENAME.1=\"123456789012345678901234567890123456\"", true},
      {"#KOEONOFF.64.1.ON=\"a\"", true},
      {"#KOEONOFF.1.1.MAYBE=\"a\"", true},
      {"#KOEONOFF.1.1.ON=\"12345678901234567\"", true},
      {"#KOEONOFF.1.1.ON=\"1234567890123456\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without a fresh start, the 9 stored by an earlier row would hide a later stop.
    Reset();
    EXPECT_EQ(test::ParseGameexeText(std::string(c.line) + "\r\n#SOUND_DEFAULT=9\r\n"),
              c.stops ? 0 : 1);
    // 5 is the default, seen when the walk ended before the sound key; 9 shows that the key was
    // read.
    EXPECT_EQ(P().soundDefault, c.stops ? 5 : 9);
  }
}

// The walk offers a position only to the parsers whose keys may begin with its first bytes: a
// bad value behind every key of the family stops the walk, so each key reaches its parser.
TEST_F(GameexeProgramTest, EveryKeyReachesItsParser) {
  // The last character of an entry chooses its bad value: a key ending in a quote gets an overlong
  // text, the others get a letter where a number or a known name is due. A key added to the parser
  // belongs here too, written up to the point where its value or index begins.
  const char* const keys[] = {
      "#SYSTEM_FLAG_SEL_RET_MOD=",
      "#WINDOWMENU_USE=",
      "#SUBTITLE=",
      "#DEMONSTRATION=",
      "#ALT_ENTER_USE=",
      "#CTRL_USE=",
      "#X_Z_KEY_MOD=",
      "#GRAPHIC_DISP_MODE=",
      "#ANIME_HISPEED_MODE=",
      "#MMX_ENABLE=",
      "#SUPPORT_CDDA_VOL_FADE=",
      "#SUPPORT_CDDA_DEVICE_TYPE=",
      "#SUPPORT_MOVIE_PLAY_TYPE=",
      "#SUPPORT_MMX_USE=",
      "#SUPPORT_D3D_USE=",
      "#CDDA_DAT_SETUP_NEED=",
      "#CDDA_BGM_SETUP_NEED=",
      "#CDDA_KOE_SETUP_NEED=",
      "#CDDA_MOV_SETUP_NEED=",
      "#MOUSE_MOVE=",
      "#MOUSE_DISP=",
      "#MOUSE_CURSOR=",
      "#MESSAGE_KEY_WAIT_USE=",
      "#MESSAGE_KEY_WAIT_TIME=",
      "#RETURN_CURSOR_DISP=",
      "#MSGBK_BUTTON_DISP_MODE=",
      "#WAIP_WINDOWCLOSE=",
      "#GRPCOM_WINDOWCLOSE=",
      "#CANCELCALL_MOD=",
      "#SYSTEMCALL_LOAD_MOD=",
      "#SYSTEMCALL_SAVE_MOD=",
      "#SYSTEMCALL_SYSTEM_MOD=",
      "#LOADCALL_MOD=",
      "#EXAFTERCALL_MOD=",
      "#INIT_SELPOINT_USE=",
      "#READJUMP_SYSTEM_USE=",
      "#SAVEPOINT_MESSAGE=",
      "#SAVEPOINT_SELCOM=",
      "#SAVEPOINT_SEENTOP=",
      "#KOEWAIT_TIME=",
      "#KOEONOFF_MENU_MOD=",
      "#BGM_KOEFADE_USE=",
      "#BGM_KOEFADE_VOL=",
      "#SOUND_DEFAULT=",
      "#INIT_WEATHER_ONOFF_MOD=",
      "#INIT_OBJECT1_ONOFF_MOD=",
      "#INIT_OBJECT2_ONOFF_MOD=",
      "#INIT_EXCOLOR_ONOFF_MOD=",
      "#INIT_ORIGINALSETING1_MOD=",
      "#INIT_ORIGINALSETING2_MOD=",
      "#CGTABLE_MOD=",
      "#E_MOJI_KINSOKU=",
      "#E_MOJI_MSGBK_MOD=",
      "#MOUSE_CURSOR_RESET=",
      "#KEYWAIT_R_CURSOR=",
      "#KEYWAIT_P_CURSOR=",
      "#DEFAULT_SEL_WINDOW=",
      "#KOEFILE_MOD=",
      "#VERSION_STR=\"",
      "#CAPTION=\"",
      "#REGNAME=\"",
      "#MANUAL_PATH=\"",
      "#KOESYNC_FILENAME=\"",
      "#CGTABLE_FILENAME=\"",
      "#THUMBNAILTABLE_FILENAME=\"",
      "#FILESET_FILENAME=\"",
      "#TONECURVE_FILENAME=\"",
      "#BUSTSHOT_FILENAME=\"",
      "#SCREENSIZE_MOD=",
      "#BGM_KOEFADE_TIME=",
      "#QUARTERVIEW_SIZE=",
      "#CANCELCALL=",
      "#SYSTEMCALL_LOAD=",
      "#SYSTEMCALL_SAVE=",
      "#SYSTEMCALL_SYSTEM=",
      "#LOADCALL=",
      "#EXAFTERCALL=",
      "#SEEN_START=",
      "#SEEN_MENU=",
      "#SEEN_TEXT_CURENT=",
      "#WINDOWMENU.FILE=",
      "#WINDOWMENU.SYSTEM=",
      "#SAVE_USE=",
      "#SAVE_FORMAT=",
      "#SAVE_INDEX=",
      "#SAVE_TITLE=\"",
      "#SAVE_NODATA=\"",
      "#SAVE_THUMBNAIL=",
      "#SAVE_CNT=",
      "#MOUSE_CURSOR_MESSAGEBACK_LEFT=",
      "#MOUSE_CURSOR_MESSAGEBACK_RIGHT=",
      "#MOUSE_CURSOR_MESSAGEBACK_MOVE=",
      "#WBCALL.",
      "#MOUSEACTIONCALL.",
      "#DATABASE_FILENAME.",
      "#E_MOJI.",
      "FOLDNAME.",
      "#CURSOR.",
      "#MOUSE_CURSOR.",
      "#KOEONOFF.",
  };
  // Too long for any quoted value; no number for the others.
  const std::string tooLong = std::string(5000, 'a') + "\"";
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    Reset();
    const std::string_view literal(key);
    const std::string line = std::string(literal) + (literal.ends_with('"') ? tooLong : "x");
    // A key passed over as plain text would let the walk reach the sound key and return 1, so 0
    // shows that a parser took the key and refused its value.
    EXPECT_EQ(test::ParseGameexeText(line + "\r\n#SOUND_DEFAULT=9\r\n"), 0);
  }
}

TEST_F(GameexeProgramTest, BadValuesLeaveTheirFields) {
  // The first number is valid and only the second is too large. Neither is stored, so both
  // defaults remain and no half-updated pair is left behind.
  EXPECT_EQ(test::ParseGameexeText("#QUARTERVIEW_SIZE=10,1000"), 0);
  EXPECT_EQ(P().quarterViewSize[0], 120);
  EXPECT_EQ(P().quarterViewSize[1], 40);
  // The first key stores a name, and the second, one character over the limit, stops the walk. The
  // earlier name must survive the refusal.
  EXPECT_EQ(test::ParseGameexeText("#DATABASE_FILENAME.2=\"db\"#DATABASE_FILENAME.2=\"" +
                                   std::string(36, 'n') + "\""),
            0);
  EXPECT_STREQ(P().databaseFileNames[2], "db");
}

TEST_F(GameexeProgramTest, CallsAndListsZeroFillWhatTheyLeaveOut) {
  // CANCELCALL appears twice on purpose: the second line has no entry number, and the 6 from the
  // first must not remain.
  EXPECT_EQ(test::ParseGameexeText("#CANCELCALL=5,6\r\n#CANCELCALL=12\r\n"
                                   "#LOADCALL=1,2,3\r\n"
                                   "#WBCALL.2=10,3\r\n"
                                   "#MOUSEACTIONCALL.3.SEEN=20,4\r\n"
                                   "#MOUSEACTIONCALL.3.AREA=1,2\r\n"
                                   "#SAVE_THUMBNAIL=4\r\n"
                                   "#QUARTERVIEW_SIZE=30\r\n"),
            1);
  EXPECT_EQ(P().cancelCall.scene, 12);
  EXPECT_EQ(P().cancelCall.entry, 0);
  // The third number of LOADCALL has no field and is ignored.
  EXPECT_EQ(P().loadCall.scene, 1);
  EXPECT_EQ(P().loadCall.entry, 2);
  // The number in the key is not the array index: WBCALL.2 fills slot 7 of both arrays.
  EXPECT_EQ(P().windowButtonCall.scene[7], 10);
  EXPECT_EQ(P().windowButtonCall.entry[7], 3);
  EXPECT_EQ(P().windowButtonCall.scene[5], 0);
  const MouseActionArea& area = P().mouseActionAreas[3];
  EXPECT_EQ(area.scene, 20);
  EXPECT_EQ(area.entry, 4);
  EXPECT_EQ(area.x1, 1);
  EXPECT_EQ(area.y1, 2);
  // AREA gave two of four coordinates, and the missing ones become 0. An area that no line names
  // has -1 in x1, as the check on area 2 shows.
  EXPECT_EQ(area.x2, 0);
  EXPECT_EQ(area.y2, 0);
  EXPECT_EQ(P().mouseActionAreas[2].x1, -1);
  EXPECT_EQ(P().saveThumbnail[0], 4);
  EXPECT_EQ(P().saveThumbnail[2], 0);
  EXPECT_EQ(P().quarterViewSize[0], 30);
  // The left-out height becomes 0 instead of keeping its default of 40.
  EXPECT_EQ(P().quarterViewSize[1], 0);
}

TEST_F(GameexeProgramTest, QuotedValuesAreCutToTheirFields) {
  // At 40 characters this is too long for the CGTABLE_FILENAME field but short enough for a quoted
  // value, so it is cut to 35 and the walk goes on. A database name of 36 characters stops the
  // walk instead.
  const std::string longName(40, 'n');
  EXPECT_EQ(test::ParseGameexeText("#CAPTION=\"a;b c\"\r\n"
                                   "#SAVE_NODATA=\"\"\r\n"
                                   "#REGNAME=\"Q\\R\"\r\n"
                                   "#CGTABLE_FILENAME=\"" +
                                   longName +
                                   "\"\r\n"
                                   "#E_MOJI.3=\"emoji\"\r\n"
                                   "#MOUSE_CURSOR.9.NAME=\"arrow\"\r\n"
                                   "#DATABASE_FILENAME.12=\"last\"\r\n"
                                   "#DATABASE_FILENAME.-4=\"first\"\r\n"),
            1);
  EXPECT_STREQ(P().caption, "a;b c");
  // Empty quotes are a valid value and store an empty text.
  EXPECT_STREQ(P().saveNoData, "");
  // The backslash is an ordinary character in the file, not an escape; the doubled one is C++
  // notation.
  EXPECT_STREQ(P().regName, "Q\\R");
  EXPECT_EQ(std::string(P().cgTableFileName), longName.substr(0, 35));
  EXPECT_STREQ(P().pictographFileNames[3], "emoji");
  EXPECT_STREQ(P().mouseCursors[9].name, "arrow");
  // Database indices are clamped rather than refused: 12 goes to the last slot, 7, and -4 goes to
  // slot 0. E_MOJI, by contrast, stops at index 8.
  EXPECT_STREQ(P().databaseFileNames[7], "last");
  EXPECT_STREQ(P().databaseFileNames[0], "first");
}

TEST_F(GameexeProgramTest, FolderKeys) {
  const std::string longName(40, 'f');
  struct Case {
    // Owns its text because one row is put together at run time from longName.
    std::string line;
    int result;
    // Index of the entry in foldNameTable that the row checks. For a misspelt key it names an
    // entry that must stay untouched.
    int kind;
    const char* folder;
    const char* pack;
    int mode;
  };
  // The form is folder name, equals sign, mode, colon, pack name, with both names in quotes.
  // Nothing is stored until all the parts have been read, so the rows with result 0 expect the
  // defaults of their entry. A folder name that is too long is cut and does not stop the walk.
  const Case cases[] = {
      {"FOLDNAME.G00=\"GRP\"=1:\"GRP.PAK\"", 1, 7, "GRP", "GRP.PAK", 1},
      // A "#" in front is passed over.
      {"#FOLDNAME.MOV=\"MOVIE\"=2:\"M.PAK\"", 1, 13, "MOVIE", "M.PAK", 2},
      // Empty names change only the mode.
      {"FOLDNAME.TXT=\"\"=2:\"\"", 1, 0, "TXT", "SEEN.TXT", 2},
      {"FOLDNAME.KOE=\"" + longName + "\"=0:\"p\"", 1, 12, "fffffffffffffffffffffffffffffffffff",
       "p", 0},
      // A missing part stops the walk and changes nothing.
      {"FOLDNAME.G00=\"GRP\"=1", 0, 7, "G00", "G00.PAK", 0},
      {"FOLDNAME.G00=\"GRP\":\"GRP.PAK\"", 0, 7, "G00", "G00.PAK", 0},
      {"FOLDNAME.G00=1:\"GRP.PAK\"", 0, 7, "G00", "G00.PAK", 0},
      {"FOLDNAME.XYZ=\"a\"=1:\"b\"", 0, 7, "G00", "G00.PAK", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Reset();
    EXPECT_EQ(test::ParseGameexeText(c.line), c.result);
    const FoldNameEntry& entry = P().foldNameTable[c.kind];
    EXPECT_STREQ(entry.folder, c.folder);
    EXPECT_STREQ(entry.pack, c.pack);
    EXPECT_EQ(entry.mode, c.mode);
  }
}

TEST_F(GameexeProgramTest, VoiceSwitchForms) {
  // The control number may be a bracketed list or a single number, and ON or OFF after it sets the
  // switch. The name of entry 4 is given as raw bytes because it must come back byte for byte,
  // without conversion.
  EXPECT_EQ(test::ParseGameexeText("#KOEONOFF.3.(1,2,5).OFF=\"x\"\r\n"
                                   "#KOEONOFF.4.7.ON=\"\x8E\xE5\x90\x6C\x8C\xF6\"\r\n"
                                   "#KOEONOFF.5.300.OFF=\"\"\r\n"),
            1);
  const KoeOnOffEntry& listed = P().koeOnOff[3];
  EXPECT_EQ(listed.count, 3);
  EXPECT_EQ(listed.numbers[0], 1);
  EXPECT_EQ(listed.numbers[1], 2);
  EXPECT_EQ(listed.numbers[2], 5);
  EXPECT_EQ(listed.on, 0);
  EXPECT_STREQ(listed.name, "x");
  const KoeOnOffEntry& single = P().koeOnOff[4];
  EXPECT_EQ(single.count, 1);
  EXPECT_EQ(single.numbers[0], 7);
  EXPECT_EQ(single.on, 1);
  EXPECT_STREQ(single.name, "\x8E\xE5\x90\x6C\x8C\xF6");
  // Numbers are stored in one byte, so 300 becomes 300 - 256 = 44 without stopping the walk.
  EXPECT_EQ(P().koeOnOff[5].numbers[0], 300 & 0xFF);

  // A list longer than the entry keeps its first 64 numbers.
  std::string numbers;
  // Builds the list 1,2,...,70, so that slot i holds i + 1 and slot 63 must hold 64.
  for (int i = 1; i <= 70; ++i) numbers += (i > 1 ? "," : "") + std::to_string(i);
  EXPECT_EQ(test::ParseGameexeText("#KOEONOFF.6.(" + numbers + ").ON=\"n\""), 1);
  EXPECT_EQ(P().koeOnOff[6].count, 64);
  EXPECT_EQ(P().koeOnOff[6].numbers[63], 64);
}

TEST_F(GameexeProgramTest, VoiceSwitchStopsKeepTheNumbersAlreadyRead) {
  struct Case {
    const char* line;
    // What the first number slot holds after the stop: 9 where a number had been read, 0 where
    // none was.
    int firstNumber;
  };
  // The rows stop at successive points: before any number, inside the list, at an empty list, at a
  // name that is too long, and at a missing value.
  const Case cases[] = {
      {"#KOEONOFF.3.ON=\"x\"", 0},       // the older form, without numbers
      {"#KOEONOFF.3.(9,8.ON=\"x\"", 9},  // no ")"
      {"#KOEONOFF.3.().ON=\"x\"", 0},   {"#KOEONOFF.3.(9,8).ON=\"12345678901234567\"", 9},
      {"#KOEONOFF.3.9.ON", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Reset();
    EXPECT_EQ(test::ParseGameexeText(c.line), 0);
    const KoeOnOffEntry& entry = P().koeOnOff[3];
    EXPECT_EQ(entry.numbers[0], c.firstNumber);
    // Numbers go into the entry as they are read, but count, switch and name are set only once the
    // whole line is good. A count of 0 therefore marks the leftover numbers as not valid.
    EXPECT_EQ(entry.count, 0);
    EXPECT_EQ(entry.on, 1);
    EXPECT_STREQ(entry.name, "");
  }
}

TEST_F(GameexeProgramTest, OldVoiceSwitchFormShowsTheCorrectionBoxInDebugModeOnly) {
  test::HeadlessSession session;
  // Refers to the session's live list, so its size grows with each parse and the later checks
  // count boxes from all the calls before them.
  const auto& boxes = platform::headless::MessageBoxes();
  const std::string oldForm = "#KOEONOFF.000.ON=\"x\"";
  constexpr auto kWindow = platform::MessageBoxOwner::kMainWindow;
  EXPECT_EQ(test::ParseGameexeText(oldForm, kWindow), 0);
  DebugModeFlag = 1;
  // One condition is missing in each of the first two parses: debug mode in the first, an owner
  // window in the second. Neither shows a box, not even the one for the stop, though both return
  // 0.
  EXPECT_EQ(test::ParseGameexeText(oldForm, platform::MessageBoxOwner::kNone), 0);
  EXPECT_TRUE(boxes.empty());

  EXPECT_EQ(test::ParseGameexeText(oldForm, kWindow), 0);
  // An assertion rather than an expectation, since the checks after it index both boxes.
  ASSERT_EQ(boxes.size(), 2u);  // the correction, then the stop
  EXPECT_EQ(boxes[0].captionSjis, platform::Utf8ToSjis("修正警告"));
  // Boxes record Shift_JIS text while this source holds UTF-8, so the expected text is converted
  // before the comparison.
  EXPECT_EQ(boxes[0].textSjis,
            platform::Utf8ToSjis(
                "Gameexe.ini の設定が変更になりました。\n声ＯＮ／ＯＦＦの「名前登録」の設定\n\n"
                "　　#KOEONOFF.000.xxx.ON=\"主人公\"　　←(.xxx)が追加されました。\n"
                "　　追加されたのは制御番号です。\n\n"
                "（※一度、最新バージョンの Gameexe.ini をご確認ください。）"));
  EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::kOk);
  EXPECT_EQ(boxes[1].captionSjis, "Gameexe.ini Err");

  // A bad name is no sign of the old form.
  EXPECT_EQ(test::ParseGameexeText("#KOEONOFF.0.1.ON=\"12345678901234567\"", kWindow), 0);
  // Only the box for the stop is added to the two from before; a second correction would make it
  // 4.
  EXPECT_EQ(boxes.size(), 3u);
}

}  // namespace
}  // namespace sf
