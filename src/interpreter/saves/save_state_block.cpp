/*
 * Defines the live save state block, its two saved copies, and names through which other code
 * reaches parts of the live one. The names are references to members, so reading or writing one
 * works directly on the block, and a copy over the block changes what they show without rebinding
 * them. Whatever such a name refers to is therefore captured by a save point and replaced by a
 * restore. Two helpers empty a block and repair the sound records of one.
 */
#include "interpreter/saves/save_state_block.h"

#include "base/clocks.h"
#include "graphics/g00_buf.h"
#include "graphics/grp_stack.h"
#include "graphics/rotate_blit.h"
#include "platform/memory_pages.h"

namespace sf {

SaveStateBlock LiveStateBlock;
SaveStateBlock SavePointImage;
SaveStateBlock ChoicePointImage;
// These flags, not the contents of the images, tell whether a save point or a previous-choice
// restore point exists.
int SavePointExists = 0;
int ChoicePointExists = 0;

// The regions of the live block that the lower layers read and write through their own names.
std::int32_t& WaitClock = LiveStateBlock.clockState.waitClock;
std::int32_t& AnimClock = LiveStateBlock.clockState.animClock;
TimerTable& LiveTimerTable = LiveStateBlock.timerTable;
CounterTable& LiveCounterTable = LiveStateBlock.counterTable;
std::int32_t& GrpKeepMark = LiveStateBlock.grpKeepMark;
G00BufSlot (&G00BufSlots)[kG00BufSlotCount] = LiveStateBlock.g00BufSlots;
GrpStackEntry (&GrpStackEntries)[kGrpStackSize] = LiveStateBlock.grpStackEntries;
std::int32_t& GrpStackCount = LiveStateBlock.grpStackCount;
ScreenZoomStateRecord& ScreenZoomState = LiveStateBlock.screenZoomState;
ObjectRecord (&ObjRecords)[kObjMaxCount][2] = LiveStateBlock.objectRecords;
int32_t (&ObjKeepMode)[kObjMaxCount] = LiveStateBlock.objKeepMode;
BtnObjGroup& LiveBtnObjGroup = LiveStateBlock.btnObjGroup;
SoundRequest& BgmSoundRequest = LiveStateBlock.bgmSoundRequest;
BgmExtras& BgmExtraState = LiveStateBlock.bgmExtras;
SoundRequest (&PcmSoundRequests)[kPcmChannelCount] = LiveStateBlock.pcmSoundRequests;
SoundRequest& SeSoundRequest = LiveStateBlock.seSoundRequest;
SoundRequest& KoeSoundRequest = LiveStateBlock.voiceSoundRequest;
PcmEventSlot (&PcmEventSlots)[kPcmEventCount] = LiveStateBlock.pcmEventSlots;
MovieState& SavedMovieState = LiveStateBlock.movieState;
char (&PcmBufferNames)[kPcmBufferCount][kPcmBufferNameBytes] = LiveStateBlock.pcmBufferNames;
SavedKoeRecord& SavedKoe = LiveStateBlock.savedKoe;
MsgWinState (&MsgWinStates)[kMsgWinCount] = LiveStateBlock.msgWinStates;
std::int32_t& SmoothRotateSwitch = LiveStateBlock.smoothRotate;
MsgCmdSavedState& MsgCmdSaved = LiveStateBlock.msgCmdState;
// This and the names below it point into the record that MsgCmdSaved already covers, so a write
// through either is seen through the other.
std::int32_t& MsgNoWaitOnce = LiveStateBlock.msgCmdState.msgNoWaitOnce;
std::int32_t& MsgNoWaitHold = LiveStateBlock.msgCmdState.msgNoWaitHold;
MsgSpeedOverrideRecord& MsgSpeedOverride = LiveStateBlock.msgCmdState.msgSpeedOverride;
std::int32_t& SelCmdKind = LiveStateBlock.msgCmdState.selCmdKind;
std::int32_t& SelCancelAllowed = LiveStateBlock.msgCmdState.selCancelAllowed;
std::int32_t& SelRightDecides = LiveStateBlock.msgCmdState.selRightDecides;

// The blocks are static: at start-up the live block's 2.5 MB are still the zero pages the program
// started with, and are left untouched.
void ClearSaveStateBlock(SaveStateBlock& block) { platform::ZeroFill(&block, sizeof block); }

void RepairSoundRecords(SaveStateBlock& block) {
  RepairSoundRequest(block.bgmSoundRequest);
  // The name gets a NUL in its last byte whatever is there, so one filling the whole array loses
  // its last character; shorter ones read the same.
  block.bgmExtras.cdPause.name[sizeof block.bgmExtras.cdPause.name - 1] = '\0';
  for (SoundRequest& request : block.pcmSoundRequests) RepairSoundRequest(request);
  RepairSoundRequest(block.seSoundRequest);
  RepairSoundRequest(block.voiceSoundRequest);
  for (PcmEventSlot& slot : block.pcmEventSlots) RepairPcmEventSlot(slot);
  RepairMovieState(block.movieState);
}

}  // namespace sf
