// The save-point gate and the time waits that the save commands share. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// Enters a time wait of ms in the given wait state.
void SetTimeWait(int ms, int state);
// Tells the developer that an object (CheckObjChildOrThumb 1 or 2) refused a save point.
void ReportObjSavePointRefusal(int kind, int reason);

// Takes a save point of the kind (SavePointKind) at rec's position when the configuration and
// the scene want one and nothing refuses it. window is the message window concerned (-1 none),
// multiWindowSet the windows of a multi-message command (null otherwise), text the save point's
// message text.
void SetSavePoint(InterpContext* ctx, SceneRecord* rec, int window, int kind,
                  const char* multiWindowSet, const char* text);

}  // namespace sf
