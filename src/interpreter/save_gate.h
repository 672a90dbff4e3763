// The save-point gate and the time waits that the commands share. Not built yet: the gate and its
// refusal report are stand-ins.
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
// Tells the developer that an object (CheckObjChildOrThumb 1 or 2) refused a save point.
void ReportObjSavePointRefusal(int kind, int reason);

// Takes a save point of the kind (SavePointKind) at rec's position when the configuration and
// the scene want one and nothing refuses it. window is the message window concerned (-1 none),
// multiWindowSet the windows of a multi-message command (null otherwise), text the save point's
// message text.
void SetSavePoint(InterpContext* ctx, SceneRecord* rec, int window, int kind,
                  const char* multiWindowSet, const char* text);

}  // namespace sf
