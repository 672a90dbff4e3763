/*
 * Moves a running game elsewhere by rewriting the interpreter's live state. RestartFromSeen does
 * everything at once: it releases and rebuilds the game system, then enters the scene. The other
 * moves only leave work behind: ReturnToMenu loads the menu scene and queues PROC states,
 * ReturnToPrevSel files a load request, and QuitGame posts a window message. Failures are reported
 * through the shared text buffer, which the caller fills before the report is made.
 */
#include "shell/game_control.h"

#include "audio/sound_system.h"
#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/input.h"
#include "shell/game_system.h"
#include "shell/presentation.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"

namespace sf {
namespace {

constexpr int kMenuReturnSound = 6;
constexpr int kPrevSelLoadSound = 7;

// The bytes are Shift-JIS. The literals are cut into pieces because a hex escape swallows each hex
// digit that follows it: "\x82" joined directly to "d" would be read as the single escape \x82d.
constexpr char kMenuLoadFailedFormat[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F%s\x81iSeen%04d\x81j";                                // "■ＥＲＲ：%s（Seen%04d）"
constexpr char kMenuNoteFormat[] = "%s\x81iSeen%04d\x81j";  // "%s（Seen%04d）"
constexpr char kLoadFailedDetail[] =
    "\x83\x8d\x81[\x83h\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\x83"
    "f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
    "B";  // "ロードに失敗しました。データが異常です。"
constexpr char kErrorFormat[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F%s";  // "■ＥＲＲ：%s"
constexpr char kNoChoicePointDetail[] =
    "\x91O\x82\xcc\x91I\x91\xf0\x8e\x88\x82\xc9\x96\xdf\x82\xe9\x82\xbd\x82\xdf\x82\xcc\x83|\x83"
    "C\x83\x93\x83g\x82\xaa\x8bL\x89\xaf\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1"
    "\x81"
    "B";  // "前の選択肢に戻るためのポイントが記憶されていません。"

void Note(const char* headline, const char* detail) {
  DebugMsgReport(headline, detail, kDebugMsgNote, kDebugMsgNoCategory);
}

// Errors of these operations reach the log (with the error beep) in debug mode only.
void ReportError(const char* detail) {
  // The headline is whatever SharedTextBuffer holds, so callers must format it there first.
  DebugMsgReport(SharedTextBuffer, detail, kDebugMsgError, kDebugMsgNoCategory);
}

}  // namespace

void RestartFromSeen(const char* headline, int scene, int entry, const char* detail) {
  if (headline != nullptr) Note(headline, detail);
  StopAllSound();
  // Must be set before the release: the release step frees the pack index only while this is 1,
  // and the initialisation then reads the index again and clears the flag.
  SeenPackReloadFlag = 1;
  ReleaseGameSystem(1);
  InitGameSystem(1, 0);
  InterpContext& ctx = LiveStateBlock.interpContext;
  SceneRecord& rec = LiveSceneRecord;
  // Without an image the entry offset is 0, the scene does not run and no save point is taken.
  LoadSeen(ctx, rec, scene, 0);
  // No PROC state is set here, because InitGameSystem has just left the interpreter in EVENT with
  // an empty stack.
  SetSeenStartPos(ctx, scene, entry, rec);
  SetScenePosition(rec, ctx);
  TakeSceneTopSavePoint(ctx, rec);
}

void ReturnToMenu(const char* headline, int fade, int playSound) {
  const int menu = Gameexe.program.seenMenu;
  InterpContext& ctx = LiveStateBlock.interpContext;
  // The load is tried before the edit boxes and sounds are touched, so the early return leaves
  // them as they were.
  if (LoadSeen(ctx, LiveSceneRecord, menu, 1) == 0) {
    FormatString(SharedTextBuffer, kMenuLoadFailedFormat, headline, menu);
    ReportError(kLoadFailedDetail);
    return;
  }
  FormatString(SharedTextBuffer, kMenuNoteFormat, headline, menu);
  Note(SharedTextBuffer, nullptr);
  EditBoxDestroyAll();
  StopAllSound();
  if (playSound != 0) PlaySystemSe(kMenuReturnSound);
  // With a fade, the menu start is pushed first and the fade-out is set after it, so the scene
  // starts behind the fade. Without one, the scene start becomes the state directly.
  if (fade != 0) {
    ProcParams params{};
    params.words[0] = menu;
    params.words[1] = 1;
    PushProcState(kProcSeenStart, &params);
    ResetPresentationOffsets();
    SetProcState(kProcFadeOut, nullptr);
  } else {
    SetProcState2(menu, 0, kProcSeenStart);
  }
}

void ReturnToPrevSel(int playSound, const char* headline) {
  if (ChoicePointExists != 0) {
    // -1 stands for no sound.
    RequestLoad(kRestorePointChoice, 1, playSound != 0 ? kPrevSelLoadSound : -1, true);
    return;
  }
  FormatString(SharedTextBuffer, kErrorFormat, headline);
  ReportError(kNoChoicePointDetail);
}

int QuitGame() {
  // The end goes through the message queue, so the frame in progress finishes first.
  PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
  // The window message is handled later, so the NOP state keeps the interpreter from running
  // script commands until then.
  SetProcState(kProcNop, nullptr);
  QuitRequestFlag = 1;
  return 1;
}

// With pictureLeft 100 and pictureRight 740, a cursor at x 740 gives 0 and one at 741 gives 1.
int IsCursorOutsidePicture() {
  const platform::Point cursor = platform::GetCursorPosition();
  return cursor.x < Presentation.pictureLeft || cursor.x > Presentation.pictureRight ||
                 cursor.y < Presentation.pictureTop || cursor.y > Presentation.pictureBottom
             ? 1
             : 0;
}

}  // namespace sf
