/*
 * Takes a run from start-up to its first scene: it writes the start-up report, checks the
 * configured data files, resets the game system and loads the start scene. StartGameFirstFrame
 * fixes that order, and a failed load ends the run there. The start-up lines pass the debug log's
 * filter, while the file-check lines go round it. The file checks are driven by a table: each
 * group function asks about its files and hands the answers to one shared FileCheckReport, which
 * alone decides when headlines and separators appear.
 */
#include "shell/first_frame.h"

#include <cstring>
#include <iterator>

#include "audio/system_se.h"
#include "base/dat_files.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "graphics/file_set.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/plugins.h"
#include "objects/bust_shots.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "scene_effects/wipes/masks.h"
#include "shell/bgm_tracks.h"
#include "shell/game_system.h"
#include "shell/key_input.h"
#include "shell/mouse_cursor.h"
#include "shell/setup_info.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "sysmenu/sys_btns.h"
#include "text/msg_windows.h"
#include "text/pictographs.h"
#include "text/sel_btn.h"
#include "text/text_images.h"
#include "text/text_resources.h"
#include "text/waku_images.h"

namespace sf {
namespace {

// The literals are cut wherever a byte escape is followed by a letter that is also a hex digit.
// Written as one piece, "\x81" and "B" would be read as the single escape \x81B, which does not
// fit a char. The l after \x82 needs no cut, because l is not a hex digit. Keep the cuts when
// editing any of these texts.
constexpr char kMmxOn[] =
    "\x82l\x82l\x82w \x8B@\x94\\\x82\xCD\x97L\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kMmxOff[] =
    "\x82l\x82l\x82w \x8B@\x94\\\x82\xCD\x96\xB3\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
// The comment texts go with the message as a second string; ReportSettingLines picks both by the
// same flag, so a message and its comment have to stay in matching pairs.
constexpr char kMmxOnComment[] = "Gameexe.ini #MMX_ENABLE=1";
constexpr char kMmxOffComment[] =
    "Gameexe.ini #MMX_ENABLE=0 \x81i\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x96\xA2\x92\xE8\x8B`\x81j";
constexpr char kD3dOn[] =
    "Direct3D \x8B@\x94\\\x82\xCD\x97L\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kD3dOff[] =
    "Direct3D \x8B@\x94\\\x82\xCD\x96\xB3\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kD3dOnComment[] = "Gameexe.ini #D3D_ENABLE=1";
constexpr char kD3dOffComment[] =
    "Gameexe.ini #D3D_ENABLE=0 \x81i\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x96\xA2\x92\xE8\x8B`\x81j";

// This text and kSetupMissing share one FormatString call, so both must take exactly one string
// argument.
constexpr char kSetupFound[] =
    "\x83Z\x83"
    "b\x83g\x83"
    "A\x83"
    "b\x83v\x8F\xEE\x95\xF1\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\x81i %s \x81j";
constexpr char kSetupMissing[] =
    "\x83Z\x83"
    "b\x83g\x83"
    "A\x83"
    "b\x83v\x8F\xEE\x95\xF1\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81i %s \x81j";
// Takes a drive letter as a character, not a drive number; ReportSetupLines does the conversion.
constexpr char kSaveOnCdDrive[] =
    "\x83Z\x81[\x83u\x8F\xEA\x8F\x8A\x82\xAA\x82"
    "b\x82"
    "c\x83h\x83\x89\x83"
    "C\x83u\x82\xC8\x82\xCC\x82\xC5\x81"
    "A\x83Z\x81[\x83u\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B ( %c : )";
constexpr char kSaveFolderMade[] =
    "\x83Z\x81[\x83u\x83t\x83H\x83\x8B\x83_"
    "\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B ( savedata )";
constexpr char kSeenPackInBase[] =
    "\x90i\x93W\x83"
    "e\x83L\x83X\x83g ( %s ) "
    "\x82\xAA\x8BN\x93\xAE\x8F\xEA\x8F\x8A\x82\xC9\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B";
constexpr char kLooseSeenInBase[] =
    "\x92P\x91\xCC\x82\xCC\x90i\x93W\x83"
    "e\x83L\x83X\x83g ( Seen%04d.txt ) "
    "\x82\xAA\x8BN\x93\xAE\x8F\xEA\x8F\x8A\x82\xC9\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B";
// Serves as the comment for both kinds of scene file note, the pack and the loose files, so it
// must not name either.
constexpr char kSeenPreferred[] =
    "\x82\xB1\x82\xCC\x90i\x93W\x83"
    "e\x83L\x83X\x83g\x82\xF0\x97"
    "D\x90\xE6\x82\xB5\x82\xDC\x82\xB7\x81"
    "B";

constexpr char kMouseCursorHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83}\x83"
    "E\x83X\x83J\x81[\x83\\\x83\x8B\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81i\x81\xA6\x82o\x82"
    "c\x82s\x89\xE6\x91\x9C\x82\xC9\x82\xB5\x82\xA9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B\x81j";
// The detail texts are format patterns. The arguments given to FileCheckReport::Item must match
// the pattern in number, type and order, so a change here needs the same change in the check
// function that uses it.
constexpr char kMouseCursorDetail[] = "\x81@#MOUSE_CURSOR.%03d.NAME=\"%s\"";
constexpr char kTextCursorHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83J\x81[\x83\\\x83\x8B\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81i\x81\xA6\x82o\x82"
    "c\x82s\x89\xE6\x91\x9C\x82\xC9\x82\xB5\x82\xA9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B\x81j";
constexpr char kTextCursorDetail[] = "\x81@#CURSOR.%03d.NAME=\"%s\"";
constexpr char kEmojiHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x8AG\x95\xB6\x8E\x9A\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81i\x81\xA6\x82o\x82"
    "c\x82s\x89\xE6\x91\x9C\x82\xC9\x82\xB5\x82\xA9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B\x81j";
constexpr char kEmojiDetail[] = "\x81@#E_MOJI.%03d=\"%s\"";
constexpr char kKoeSyncHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x90\xBA\x83"
    "A\x83j\x83\x81\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kKoeSyncDetail[] = "\x81@#KOESYNC_FILENAME=\"%s\"";
constexpr char kCgTableHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x82"
    "b\x82"
    "f\x83"
    "e\x81[\x83u\x83\x8B\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kCgTableDetail[] = "\x81@#CGTABLE_FILENAME=\"%s\"";
constexpr char kThumbnailTableHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83T\x83\x80\x83l\x83"
    "C\x83\x8B\x83"
    "e\x81[\x83u\x83\x8B\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kThumbnailTableDetail[] = "\x81@#THUMBNAILTABLE_FILENAME=\"%s\"";
constexpr char kFileSetHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83t\x83@\x83"
    "C\x83\x8B\x83Z\x83"
    "b\x83g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kFileSetDetail[] = "\x81@#FILESET_FILENAME=\"%s\"";
constexpr char kToneCurveHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83g\x81[\x83\x93\x83J\x81[\x83u\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kToneCurveDetail[] = "\x81@#TONECURVE_FILENAME=\"%s\"";
constexpr char kBustShotHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83o\x83X\x83g\x83V\x83\x87\x83"
    "b\x83g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kBustShotDetail[] = "\x81@#BUSTSHOT_FILENAME=\"%s\"";
constexpr char kDatabaseHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83"
    "f\x81[\x83^\x83x\x81[\x83X\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kDatabaseDetail[] = "\x81@#DATABASE_FILENAME.%03d=\"%s\"";
constexpr char kMsgBkWindowHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83\x81\x83"
    "b\x83Z\x81[\x83W\x93\xC7\x82\xDD\x95\xD4\x82\xB5\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kMsgBkWindowDetail[] = "\x81@#MSGBK_WINDOW.NAME=\"%s\"";
constexpr char kSysBtnHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83V\x83X\x83"
    "e\x83\x80\x83{\x83^\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kSysBtnNameDetail[] = "\x81@#SYSBTN.%03d.NAME=\"%s\"";
constexpr char kSysBtnBtnDetail[] = "\x81@#SYSBTN.%03d.BTN=\"%s\"";
// The second argument is a key from kButtonImageKeys, so this one pattern covers all the named
// button images of a set.
constexpr char kSysBtnNamedDetail[] = "\x81@#SYSBTN.%03d.%s=\"%s\"";
// The numbers are set, extra button and image, in that order: set 1, button 2, image 0 gives
// #SYSBTN.001.EXBTN_002_BTN.000.
constexpr char kSysBtnExDetail[] = "\x81@#SYSBTN.%03d.EXBTN_%03d_BTN.%03d=\"%s\"";
constexpr char kFsMsgBkHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x91S\x89\xE6\x96\xCA\x97p\x82\xCC\x83\x81\x83"
    "b\x83Z\x81[\x83W\x93\xC7\x82\xDD\x95\xD4\x82\xB5\x97p\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kFsMsgBkKoeIconDetail[] = "\x81@#FULLSCREEN_MSGBK_KOEICON=\"%s\"";
constexpr char kFsMsgBkItemDetail[] = "\x81@#FULLSCREEN_MSGBK.%3d.ITEM.%s.FILENAME=\"%s\"";
constexpr char kKoeReplayIconHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x90\xBA\x8D\xC4\x90\xB6\x83"
    "A\x83"
    "C\x83R\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kKoeReplayIconDetail[] = "\x81@#KOEREPLAYICON.NAME=\"%s\"";
constexpr char kWakuHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x98g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kWakuNameDetail[] = "\x81@#WAKU.%03d.%03d.NAME=\"%s\"";
constexpr char kWakuBackDetail[] = "\x81@#WAKU.%03d.%03d.BACK=\"%s\"";
constexpr char kWakuBtnDetail[] = "\x81@#WAKU.%03d.%03d.BTN=\"%s\"";
constexpr char kWakuNamedDetail[] = "\x81@#WAKU.%03d.%03d.%s=\"%s\"";
// Has one number more than the system button pattern, since a frame stands between set and button:
// set 3, frame 1, button 2, image 0 gives #WAKU.003.001.EXBTN_002_BTN.000.
constexpr char kWakuExDetail[] = "\x81@#WAKU.%03d.%03d.EXBTN_%03d_BTN.%03d=\"%s\"";
constexpr char kSelBtnHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83{\x83^\x83\x93\x91I\x91\xF0\x8E\x88\x97p\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81i\x81\xA6\x82"
    "f\x82O\x82O\x89\xE6\x91\x9C\x82\xC9\x82\xB5\x82\xA9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x81j";
constexpr char kSelBtnNameDetail[] = "\x81@#SELBTN.%03d.NAME=\"%s\"";
constexpr char kSelBtnBackDetail[] = "\x81@#SELBTN.%03d.BACK=\"%s\"";
constexpr char kSeHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x82r\x82"
    "d\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kSeDetail[] = "\x81@#SE.%03d=\"%s\"";
constexpr char kMaskHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83}\x83X\x83N\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kMaskDetail[] = "\x81@#MASK.%03d=\"%s\"";
constexpr char kPluginHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x82"
    "c\x82k\x82k\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kPluginDetail[] = "\x81@#DLL.%03d=\"%s\"";
constexpr char kAutoModeHintHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83I\x81[\x83g\x83\x82\x81[\x83h\x83q\x83\x93\x83g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kAutoModeHintDetail[] = "\x81@#HINT.AUTOMODE.G00NAME=\"%s\"";
constexpr char kReadJumpHintHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x8A\xF9\x93\xC7\x82\xF0\x91\x81\x91\x97\x82\xE8\x83q\x83\x93\x83g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kReadJumpHintDetail[] = "\x81@#HINT.READJUMP.G00NAME=\"%s\"";

// The items of a full-screen backlog design, as their keys name them.
constexpr const char* kFsMsgBkItems[] = {"SLIDER_BASE",    "SLIDER_BTN",   "BTN_CLOSE",
                                         "BTN_MSG_UP",     "BTN_MSG_DOWN", "BTN_MOJI_LARGE",
                                         "BTN_MOJI_SMALL", "BTN_NAME_MOD"};
// CheckFsMsgBk uses one index both for the file check and for this table, so a missing entry would
// make it read past the end. The assertion guards the count only; the order has to be kept by
// hand.
static_assert(std::size(kFsMsgBkItems) == kFsMsgBkItemCount);

// A separator line: 40 thin or 45 thick rules.
void SeparatorText(bool thick, char (&line)[2 * 45 + 1]) {
  // A rule is one two-byte character, hence the 2 * 45 + 1 bytes of the buffer: 45 rules fill 90
  // bytes and leave one for the terminator. The 40 thin rules end at byte 80, and the memset has
  // already put the zero there.
  const char* rule = thick ? "\x84\xAA" : "\x84\x9F";
  const int count = thick ? 45 : 40;
  std::memset(line, 0, sizeof line);
  for (int i = 0; i < count; ++i) std::memcpy(line + 2 * i, rule, 2);
}

// Sends a start-up line as a note without a category, leaving it to DebugMsgReport whether the
// line is written. comment may be null when there is no second text.
void ReportFiltered(const char* message, const char* comment) {
  DebugMsgReport(message, comment, kDebugMsgNote, kDebugMsgNoCategory);
}

// The file-check lines pass no filter: they go to the ring, the window and the log file.
void ReportUnfiltered(const char* message) {
  int scene = -1;
  int line = 0;
  DebugMsgEngine.currentPosition(&scene, &line);
  DebugMsgAdd(scene, line, message, nullptr);
  DebugMsgShow(scene, line, message, nullptr);
  DebugMsgLog(message, nullptr, scene, line);
}

// Writes the lines of the file checks: a group's headline before its first missing file, a
// detail line per missing file, a thin separator between groups with missing files.
class FileCheckReport {
 public:
  // Only the pointer is kept, so the headline must outlive the group; the constants in the table
  // do. A separator still owed by an earlier group is deliberately left standing.
  void BeginGroup(const char* headline) {
    headline_ = headline;
    groupMissing_ = false;
  }
  // The separator is only noted here and written by the next missing file, in whichever group that
  // is. With two files missing in the first group, none in the second and one in the third, the
  // log gets headline, two details, separator, headline, detail. No thin line is left hanging
  // after the last group.
  void EndGroup() {
    if (groupMissing_) separatorPending_ = true;
  }
  // found is the check's result: 0 missing, 1 found, 2 nothing to check.
  template <typename... Args>
  void Item(int found, const char* detail, const Args&... args) {
    // Both 1 and 2 end here, so a name with nothing to check counts neither as missing nor as a
    // reason for a headline.
    if (found != 0) return;
    // Has room for a full path plus 128 bytes for the key text and numbers of the pattern around
    // it.
    char line[kPathSize + 128];
    if (separatorPending_) {
      // Built here instead of through ReportSeparatorLine, because that one passes the filter and
      // the separator could then be dropped while the lines around it stay.
      char separator[2 * 45 + 1];
      SeparatorText(false, separator);
      ReportUnfiltered(separator);
      separatorPending_ = false;
    }
    if (!groupMissing_) ReportUnfiltered(headline_);
    // groupMissing_ is cleared again for the next group, but anyMissing_ stays set for the whole
    // run of checks and decides on the closing thick line.
    groupMissing_ = anyMissing_ = true;
    // The name argument is a pointer to the caller's buffer. The check that fills the buffer is
    // itself an argument of the Item call, so it has finished before the text is read here,
    // whatever order the arguments are evaluated in.
    FormatString(line, detail, args...);
    ReportUnfiltered(line);
  }
  bool AnyMissing() const { return anyMissing_; }

 private:
  const char* headline_ = "";
  bool groupMissing_ = false;
  bool separatorPending_ = false;
  bool anyMissing_ = false;
};

// Each group's items; name receives the configured name of a missing file.
using FileCheckItems = void (*)(FileCheckReport& report, char* name);

// Ties a headline to the function that checks its files. Plain function pointers keep the table a
// compile-time constant; the state of the checks lives in the report and buffer handed in.
struct FileCheckGroup {
  const char* headline;
  FileCheckItems items;
};

// This is the pattern the other group functions follow: walk the slots, let the owning module
// check one, and pass its answer on unseen. The function itself never tests the result.
void CheckMouseCursors(FileCheckReport& report, char* name) {
  for (int n = 0; n < kMouseCursors; ++n) {
    report.Item(CheckMouseCursorFile(n, name), kMouseCursorDetail, n, name);
  }
}

void CheckTextCursors(FileCheckReport& report, char* name) {
  for (int n = 0; n < kTextCursors; ++n) {
    report.Item(CheckTextCursorFile(n, name), kTextCursorDetail, n, name);
  }
}

void CheckEmojis(FileCheckReport& report, char* name) {
  for (int n = 0; n < kEmojiCount; ++n) report.Item(CheckEmojiFile(n, name), kEmojiDetail, n, name);
}

void CheckKoeSync(FileCheckReport& report, char* name) {
  // The configured name is read straight from the configuration here, while groups such as the
  // thumbnail table leave finding the name to their module and pass only the buffer.
  report.Item(DatFileCheck(Gameexe.program.koeSyncFileName, name), kKoeSyncDetail, name);
}

void CheckCgTable(FileCheckReport& report, char* name) {
  report.Item(DatFileCheck(Gameexe.program.cgTableFileName, name), kCgTableDetail, name);
}

void CheckThumbnailTable(FileCheckReport& report, char* name) {
  report.Item(CheckThumbnailTableFile(name), kThumbnailTableDetail, name);
}

void CheckFileSet(FileCheckReport& report, char* name) {
  report.Item(FileSetCheckFile(name), kFileSetDetail, name);
}

void CheckToneCurve(FileCheckReport& report, char* name) {
  report.Item(ToneCurveFileExists(name), kToneCurveDetail, name);
}

void CheckBustShots(FileCheckReport& report, char* name) {
  report.Item(CheckBustShotFile(name), kBustShotDetail, name);
}

void CheckDatabases(FileCheckReport& report, char* name) {
  for (int n = 0; n < kDatabaseFiles; ++n) {
    report.Item(DatFileCheck(Gameexe.program.databaseFileNames[n], name), kDatabaseDetail, n, name);
  }
}

void CheckMsgBkWindow(FileCheckReport& report, char* name) {
  report.Item(CheckMsgBkWindowFile(name), kMsgBkWindowDetail, name);
}

// Goes through a set completely before the next one: name image, button image, named images, then
// the extra buttons with their images. A set therefore costs 2 + kButtonImageCount +
// kWindowButtonExtraCount * kExtraButtonImageCount checks, and its missing files stand together in
// the log.
void CheckSysBtns(FileCheckReport& report, char* name) {
  for (int set = 0; set < kSysBtnSetCount; ++set) {
    report.Item(SysBtnFileExists(set, name), kSysBtnNameDetail, set, name);
    report.Item(SysBtnBtnFileExists(set, name), kSysBtnBtnDetail, set, name);
    for (int b = 0; b < kButtonImageCount; ++b) {
      report.Item(SysBtnNamedFileExists(set, b, name), kSysBtnNamedDetail, set, kButtonImageKeys[b],
                  name);
    }
    for (int k = 0; k < kWindowButtonExtraCount; ++k) {
      for (int m = 0; m < kExtraButtonImageCount; ++m) {
        report.Item(SysBtnExFileExists(set, k, m, name), kSysBtnExDetail, set, k, m, name);
      }
    }
  }
}

void CheckFsMsgBk(FileCheckReport& report, char* name) {
  for (int set = 0; set < kFsMsgBkDesignCount; ++set) {
    report.Item(CheckFsMsgBkKoeIconFile(set, name), kFsMsgBkKoeIconDetail, name);
    for (int item = 0; item < kFsMsgBkItemCount; ++item) {
      // The item number selects the file, but the log shows the key name of that number, so the
      // line can be matched with the configuration entry.
      report.Item(CheckFsMsgBkItemFile(set, item, name), kFsMsgBkItemDetail, set,
                  kFsMsgBkItems[item], name);
    }
  }
}

void CheckKoeReplayIcon(FileCheckReport& report, char* name) {
  report.Item(CheckKoeReplayIconFile(name), kKoeReplayIconDetail, name);
}

// Built like CheckSysBtns with one more level: the checks are repeated for each frame of each set,
// and a back image is checked besides the name and button images.
void CheckWakus(FileCheckReport& report, char* name) {
  for (int set = 0; set < kWakuSetCount; ++set) {
    for (int f = 0; f < kWakuFrameCount; ++f) {
      report.Item(CheckWakuNameFile(set, f, name), kWakuNameDetail, set, f, name);
      report.Item(CheckWakuBackFile(set, f, name), kWakuBackDetail, set, f, name);
      report.Item(CheckWakuBtnFile(set, f, name), kWakuBtnDetail, set, f, name);
      for (int b = 0; b < kButtonImageCount; ++b) {
        report.Item(CheckWakuNamedBtnFile(set, f, b, name), kWakuNamedDetail, set, f,
                    kButtonImageKeys[b], name);
      }
      for (int k = 0; k < kWindowButtonExtraCount; ++k) {
        for (int m = 0; m < kExtraButtonImageCount; ++m) {
          report.Item(CheckWakuExBtnFile(set, f, k, m, name), kWakuExDetail, set, f, k, m, name);
        }
      }
    }
  }
}

void CheckSelBtns(FileCheckReport& report, char* name) {
  for (int n = 0; n < kSelBtnCount; ++n) {
    report.Item(CheckSelBtnNameFile(n, name), kSelBtnNameDetail, n, name);
    report.Item(CheckSelBtnBackFile(n, name), kSelBtnBackDetail, n, name);
  }
}

// CheckSystemSeFile takes the buffer before the number, as CheckPluginFile does, while most checks
// here take the number first. The detail pattern still wants number, then name.
void CheckSystemSe(FileCheckReport& report, char* name) {
  for (int n = 0; n < kSystemSeCount; ++n)
    report.Item(CheckSystemSeFile(name, n), kSeDetail, n, name);
}

void CheckMasks(FileCheckReport& report, char* name) {
  // The limit comes from the configuration table itself, so the loop follows when the table
  // changes size.
  for (int n = 0; n < static_cast<int>(std::size(Gameexe.tables.maskFileNames)); ++n) {
    report.Item(MaskFileExists(Gameexe.tables.maskFileNames[n], name), kMaskDetail, n, name);
  }
}

void CheckPlugins(FileCheckReport& report, char* name) {
  for (int n = 0; n < kPluginSlotCount; ++n) {
    report.Item(CheckPluginFile(name, n), kPluginDetail, n, name);
  }
}

void CheckAutoModeHint(FileCheckReport& report, char* name) {
  // The first argument picks the mode: 0 belongs to the auto mode key and 1 to the read jump key,
  // so the number and the detail text have to be changed together.
  report.Item(CheckModeIconFiles(0, name), kAutoModeHintDetail, name);
}

void CheckReadJumpHint(FileCheckReport& report, char* name) {
  report.Item(CheckModeIconFiles(1, name), kReadJumpHintDetail, name);
}

// The order here is the order of the groups in the log. A new check needs a headline and a
// function in this table and nothing else; ReportMissingDataFiles walks whatever is listed.
constexpr FileCheckGroup kFileCheckGroups[] = {
    {kMouseCursorHeadline, CheckMouseCursors},
    {kTextCursorHeadline, CheckTextCursors},
    {kEmojiHeadline, CheckEmojis},
    {kKoeSyncHeadline, CheckKoeSync},
    {kCgTableHeadline, CheckCgTable},
    {kThumbnailTableHeadline, CheckThumbnailTable},
    {kFileSetHeadline, CheckFileSet},
    {kToneCurveHeadline, CheckToneCurve},
    {kBustShotHeadline, CheckBustShots},
    {kDatabaseHeadline, CheckDatabases},
    {kMsgBkWindowHeadline, CheckMsgBkWindow},
    {kSysBtnHeadline, CheckSysBtns},
    {kFsMsgBkHeadline, CheckFsMsgBk},
    {kKoeReplayIconHeadline, CheckKoeReplayIcon},
    {kWakuHeadline, CheckWakus},
    {kSelBtnHeadline, CheckSelBtns},
    {kSeHeadline, CheckSystemSe},
    {kMaskHeadline, CheckMasks},
    {kPluginHeadline, CheckPlugins},
    {kAutoModeHintHeadline, CheckAutoModeHint},
    {kReadJumpHintHeadline, CheckReadJumpHint},
};

// The main window goes back to its stored place when the whole window fits on the screen. The
// place where a start without the menu bar centred it (the last run was not in debug mode) stands
// for the centre: the window, taller by the bar, is centred there.
void RestoreWindowPlace() {
  const int x = SystemSave.windowPos[0];
  const int y = SystemSave.windowPos[1];
  // A negative coordinate is not restored, and the window stays where it is.
  if (x < 0 || y < 0) return;
  const platform::WindowSize window = platform::GetClientSize();
  const platform::WindowSize screen = platform::GetDesktopSize();
  // Compares the last pixel covered, so a window that ends exactly at the screen edge still fits.
  // On a screen 1920 wide, a window of 1280 may start at x 640 (last pixel 1919) but not at 641.
  if (x + window.width - 1 >= screen.width || y + window.height - 1 >= screen.height) return;
  const int centredX = (screen.width - window.width) / 2;
  // The test repeats the centring with the same integer division, so it needs an exact match. On a
  // 1920 by 1080 screen, a 1280 by 720 window is centred at 320, 180; with a menu bar of 20 that
  // place becomes 320, 170.
  if (x == centredX && y == (screen.height - window.height) / 2) {
    platform::MoveMainWindow(centredX,
                             (screen.height - window.height - platform::MenuBarHeight()) / 2);
    return;
  }
  platform::MoveMainWindow(x, y);
}

void ReportSetupLines() {
  char line[kPathSize + 128];
  FormatString(line, SetupInfo.keyExists != 0 ? kSetupFound : kSetupMissing,
               Gameexe.program.regName);
  ReportFiltered(line, nullptr);
  // The drive is a number counted from A, with -1 for no such drive: 3 becomes D.
  if (SaveFolderCdDrive != -1) {
    FormatString(line, kSaveOnCdDrive, 'A' + SaveFolderCdDrive);
    ReportFiltered(line, nullptr);
  }
  // Only the value 2 brings out this line; any other state of the folder is passed over in
  // silence.
  if (SetupInfo.setupFolderPresent[kSetupSav] == 2) ReportFiltered(kSaveFolderMade, nullptr);
  ReportSeparatorLine(0);
}

void ReportSettingLines() {
  // Any value but zero counts as on. The flag is reduced once and then picks message and comment
  // together, so the two cannot disagree.
  const int mmx = Gameexe.program.mmxEnable != 0;
  ReportFiltered(mmx ? kMmxOn : kMmxOff, mmx ? kMmxOnComment : kMmxOffComment);
  // The picture is presented by the program itself, so the drawing plug-in is never missing.
  const int d3d = Gameexe.early.d3dEnable != 0;
  ReportFiltered(d3d ? kD3dOn : kD3dOff, d3d ? kD3dOnComment : kD3dOffComment);
  ReportSeparatorLine(0);
}

void ReportBgmLines() {
  ReportBgmRegistration();
  ReportSeparatorLine(0);
  // Not a report line but a lasting effect, so this call has to stay even if the lines around it
  // are dropped. ReportStartUpLines reports the BGM errors only after it.
  SettleBgmSource();
}

// Scene files in the program's own folder take the place of the data folder's.
void ReportSeenNotes() {
  // With this setting on, no note is written, neither for the pack nor for loose files.
  if (Gameexe.program.seenTextCurent != 0) return;
  // Lets the first note, of either kind, bring the separator with it. Further notes follow without
  // one, and with no notes there is no separator at all.
  bool separated = false;
  char line[kPathSize + 128];
  if (SeenPackInBaseFolder == 1) {
    ReportSeparatorLine(0);
    separated = true;
    FormatString(line, kSeenPackInBase, Gameexe.program.foldNameTable[0].pack);
    ReportFiltered(line, kSeenPreferred);
  }
  for (int scene = 0; scene < kSceneCount; ++scene) {
    if (SeenLocationTable[scene] != 2) continue;  // a loose file in the program's folder
    if (!separated) ReportSeparatorLine(0);
    separated = true;
    // The scene number is padded to four digits, so scene 12 is reported as Seen0012.txt.
    FormatString(line, kLooseSeenInBase, scene);
    ReportFiltered(line, kSeenPreferred);
  }
}

}  // namespace

// The window is moved in debug mode only and needs its own test for that. The report functions
// below are called in every mode, because one of them does more than report.
void ReportStartUpLines() {
  if (DebugModeFlag != 0) RestoreWindowPlace();
  ReportSetupLines();
  ReportSettingLines();
  ReportBgmLines();
  ReportSeenNotes();
  ReportSeparatorLine(1);
  ReportBgmErrors();
}

// Takes 0 for the thin line and any other value for the thick one. The line goes through the
// filter like the start-up lines it divides.
void ReportSeparatorLine(int thick) {
  char line[2 * 45 + 1];
  SeparatorText(thick != 0, line);
  ReportFiltered(line, nullptr);
}

// Outside debug mode this returns before the first check, so a normal start does not spend time
// looking for the files.
void ReportMissingDataFiles() {
  if (DebugModeFlag == 0) return;
  FileCheckReport report;
  // One buffer serves all the checks and is never cleared. That works because Item reads it only
  // after a result of 0, so a check that reports a missing file must have written the name first.
  char name[kPathSize];
  for (const FileCheckGroup& group : kFileCheckGroups) {
    // Has to come before the items: it sets the headline they may print and forgets the missing
    // files of the group before.
    report.BeginGroup(group.headline);
    group.items(report, name);
    report.EndGroup();
  }
  // The thick line closes the list only when something was listed; with no file missing the checks
  // leave no trace in the log.
  if (report.AnyMissing()) {
    char separator[2 * 45 + 1];
    SeparatorText(true, separator);
    ReportUnfiltered(separator);
  }
}

// A scene given by the start-up switches wins over the configured one and brings its own entry.
// The configured scene starts at entry 0. Both outputs are written on either path.
void FirstFrameStartScene(int* scene, int* entry) {
  if (StartUpSwitches.startSceneGiven != 0) {
    *scene = StartUpSwitches.startScene;
    *entry = StartUpSwitches.startEntry;
  } else {
    *scene = Gameexe.program.seenStart;
    *entry = 0;
  }
}

// The order matters here: game system first, then the scene load, then the start position, then
// the save point. A return in the middle leaves the later steps undone.
void StartGameFirstFrame() {
  // The report's lines are written in debug mode only, but the BGM source among them is settled
  // in every mode.
  ReportStartUpLines();
  ReportMissingDataFiles();

  ChoicePointExists = 0;
  ClearModalBoxMark();
  InitGameSystem(1, 0);

  int scene = 0;
  int entry = 0;
  FirstFrameStartScene(&scene, &entry);
  // A reference, not a copy: the load and the position calls below work on the live state itself.
  InterpContext& ctx = LiveStateBlock.interpContext;
  // The load has reported why in debug mode; a game that cannot start ends instead of showing a
  // black window.
  if (LoadSeen(ctx, LiveSceneRecord, scene, 0) == 0) {
    // The text with the longest int, 11 characters, takes 44 bytes and the terminator, so 64 are
    // enough.
    char reason[64];
    FormatString(reason, "the start scene %d cannot be loaded", scene);
    EndRunAtStart(reason);
    // Without this return, the code below would set a position and a save point for a scene that
    // was not loaded.
    return;
  }
  SetSeenStartPos(ctx, scene, entry, LiveSceneRecord);
  SetScenePosition(LiveSceneRecord, ctx);
  // The save point is given the context and the scene record, so it comes after the calls that put
  // the start position into place.
  SetSavePoint(&ctx, &LiveSceneRecord, -1, static_cast<int>(SavePointKind::kSceneChange), nullptr,
               nullptr);
  // Reopening the debug windows comes last and needs both debug mode and a stored setting that
  // does not hide them; a run that failed to load its start scene never gets here.
  if (DebugModeFlag != 0 && SystemSave.debugWindowsHidden == 0) ReopenDebugWindows();
}

}  // namespace sf
