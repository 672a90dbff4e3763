// The saved values of the message-window and choice command modules: the no-wait switches, the
// scenario's text speed, the design-set overrides of the system buttons and the full-screen
// backlog, and what kind of choice runs. They live in the save state block (a region of 2,128
// bytes that nothing else uses), so a saved game brings them back.
#pragma once

#include <cstdint>

#include "base/record_layout.h"

namespace sf {

// The scenario's speed for the current text (0 none), and whether it wins over the player's.
struct MsgSpeedOverrideRecord {
  std::int32_t ms;
  std::int32_t force;
  std::int32_t reserved;
};
static_assert(sizeof(MsgSpeedOverrideRecord) == 12);

// What kind of choice the choice command started (SelCmdKind).
enum SelCmdKindCode : int {
  kSelCmdOwnWindow = 0,  // a text choice in its own window
  kSelCmdCurWindow = 1,  // a text choice in the current window; the text stays after it
  kSelCmdButton = 2,     // an image-button choice
  kSelCmdBtnObj = 3,     // a choice over button objects
};

// A design set chosen by the scenario in place of the configured one, while the flag is set.
struct MsgSetOverride {
  std::int32_t flag;
  std::int32_t set;  // 0..7
};

struct MsgCmdSavedState {
  std::int32_t msgNoWaitOnce;  // the next text goes out without waiting, once
  std::int32_t msgNoWaitHold;  // all text goes out without waiting until switched off
  MsgSpeedOverrideRecord msgSpeedOverride;
  // The design sets of the system buttons and of the full-screen backlog.
  MsgSetOverride sysBtnSetOverride;
  MsgSetOverride fsMsgBkSetOverride;
  std::int32_t selCmdKind;        // SelCmdKindCode of the running choice
  std::int32_t selCancelAllowed;  // the choice may be cancelled with the right button
  std::int32_t selRightDecides;   // the button-object group's right button decides
  std::uint8_t pad48[2080];
};
SF_REGION(MsgCmdSavedState, msgNoWaitOnce, 0, 4);
SF_REGION(MsgCmdSavedState, msgNoWaitHold, 4, 4);
SF_REGION(MsgCmdSavedState, msgSpeedOverride, 8, 12);
SF_REGION(MsgCmdSavedState, sysBtnSetOverride, 20, 8);
SF_REGION(MsgCmdSavedState, fsMsgBkSetOverride, 28, 8);
SF_REGION(MsgCmdSavedState, selCmdKind, 36, 4);
SF_REGION(MsgCmdSavedState, selCancelAllowed, 40, 4);
SF_REGION(MsgCmdSavedState, selRightDecides, 44, 4);
SF_REGION(MsgCmdSavedState, pad48, 48, 2080);
static_assert(sizeof(MsgCmdSavedState) == 2128);

// The live values, bound to the save state block.
extern MsgCmdSavedState& MsgCmdSaved;
extern std::int32_t& MsgNoWaitOnce;
extern std::int32_t& MsgNoWaitHold;
extern MsgSpeedOverrideRecord& MsgSpeedOverride;
extern std::int32_t& SelCmdKind;
extern std::int32_t& SelCancelAllowed;
extern std::int32_t& SelRightDecides;

}  // namespace sf
