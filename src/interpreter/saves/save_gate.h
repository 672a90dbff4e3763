// The save-point gate and the time waits that the commands share. A save point may be taken only
// when the whole game can be rebuilt from the save state block; the gate decides whether the
// configuration and the scene want an automatic one, tests what refuses one, and prepares the
// message windows around it.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// Enters a time wait of ms (0 or less waits 1 ms) in the given wait state on wait timer 0; the
// current state is remembered, so that the wait's end returns to it.
void SetTimeWait(int ms, int state);
// The wait after the text just printed: it ends TextWaitExtraTime ms after the later of now and
// the moment the text would have been read at TextWaitCharTime per character (at least 7 counted
// once anything was printed). Clears the printed-character count.
void SetTextWait(int state);

// What refuses a save point, in the order the gate tests it.
enum SavePointRefusal : int {
  kSavePointAllowed = 0,
  kRefusedMsgWinOpen,
  kRefusedSpecialCall,
  kRefusedCapture,
  kRefusedThumbnailBank,
  kRefusedAllocBanks,
  kRefusedGrpStackFull,
  kRefusedChildObject,
  kRefusedThumbnailObject,
};
// Whether the configuration and rec's scene want a save point of the kind: the SAVEPOINT and
// DATASAVE commands always; the others only with SavePointsEnabled and a loaded scene whose
// switch (messages, choices, scene top) does not turn the configured default off, or turns an
// off default on.
bool SavePointWanted(int kind, const SceneRecord& rec);
// The first refusal that holds (for a choice only windows with text that are not closing count).
int FindSavePointRefusal(int kind);
// The refusal's report in debug mode with the error beep, under the headline of the DATASAVE
// command for kind 1 and of SAVEPOINT otherwise.
void ReportSavePointRefusal(int kind, int refusal);

// Takes a save point of the kind (SavePointKind) at rec's position when the configuration and
// the scene want one and nothing refuses it. window is the message window concerned (-1 none),
// multiWindowSet the windows of a multi-message command (null otherwise), text the save point's
// message text.
void SetSavePoint(InterpContext* ctx, SceneRecord* rec, int window, int kind,
                  const char* multiWindowSet, const char* text);

// GET_SAVE_FLAG (1:4 opcode 1414): copies variables of a saved game, items of integer or string
// ranges from A to F and S, into live variables without loading it. The StoreRegister is 1 when
// the save was read.
void ExecGetSaveFlag(SceneRecord& rec);
// GET_SAVE_VALUE and SET_SAVE_VALUE (opcodes 1470, 1471): up to 32 user values of a save header
// read into, or written from, a range of integer variables.
void ExecSaveValue(SceneRecord& rec, bool set);

}  // namespace sf
