// The buttons' open and close: started when the record's request changes or the windows close
// and reopen around a call, stepped while the interpreter waits in MESSWIND_ANM, and the state
// they leave.
#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

namespace {

constexpr int kClosing = 1000;
constexpr int kOpenAnm = 0;
constexpr int kCloseAnm = 2;

bool Instant() {
  return MsgWinEngine.instantAnimations() != 0 || MsgWinAnmSuppressFlags[0] != 0 ||
         MsgWinAnmSuppressFlags[1] != 0;
}

// Every button as an open or a close leaves it.
void FinishOpenClose(SelBtnRecord& record, bool opening) {
  for (SelBtnButton& button : record.buttons) {
    if (button.number == -1) continue;
    button.present = opening ? 1 : 0;
    button.alpha = 255;
    button.dx = button.dy = button.startX = button.startY = button.targetX = button.targetY = 0;
  }
  record.animType = -1;
  if (record.freeAfterClose != 0) {
    FreeSelBtnRecord(record);
    HideSelCursor();
  }
}

}  // namespace

int UpdateSelBtnOpenClose() {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || record.openRequested == record.openShown) return 0;
  int type = -1, ms = 0;
  if (!Instant()) {
    const SelBtnAnim& anim =
        Gameexe.choices.selBtn[record.set].anims[record.openRequested != 0 ? kOpenAnm : kCloseAnm];
    type = anim.values[0];
    ms = anim.values[1];
  }
  StartSelBtnOpenCloseAnime(ms, record.openRequested, type);
  record.openShown = record.openRequested;
  return 1;
}

void StartSelBtnOpenCloseAnime(int, int opening, int) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return;
  record.animStart = AnimClock;
  for (SelBtnButton& button : record.buttons) {
    button.present = button.number != -1 ? 1 : 0;
    if (button.number == -1) continue;
    button.alpha = 255;
    button.started = 1;
  }
  // Stand-in: the button-choice animations; every open and close ends at its first step.
  record.animType = opening != 0 ? 0 : kClosing;
}

int StepSelBtnOpenCloseAnime(int finish) {
  SelBtnRecord& record = SelBtnLive;
  const bool opening = record.animType < kClosing;
  if (finish != 0) {
    RedrawMarkRect(0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1);
  }
  FinishOpenClose(record, opening);
  return 0;
}

int IsSelBtnAnimating() {
  const SelBtnRecord& record = SelBtnLive;
  return record.set >= 0 && (record.openRequested != record.openShown || record.animType != -1) ? 1
                                                                                                : 0;
}

int CloseSelBtnWithWindows(int ms, int kind) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0 || record.openShown == 0) return 0;
  StartSelBtnOpenCloseAnime(ms, 0, kind);
  record.openRequested = record.openShown = 0;
  return 1;
}

int ReopenSelBtnWithWindows(int ms, int kind) {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return 0;
  StartSelBtnOpenCloseAnime(ms, 1, kind);
  record.openRequested = record.openShown = 1;
  return 1;
}

}  // namespace sf
